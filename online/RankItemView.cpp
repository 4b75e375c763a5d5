/*
 * Draws one ranking row and opens its details. ShowRank keeps a pointer to the score, picks the
 * colours by whether the score is the player's, and writes the texts; a press of the button later
 * reads through the same pointer. Parts that are not set are skipped.
 */
#include "online/RankItemView.h"

#include "data/TableUser.h"
#include "frame/PopupManager.h"
#include "online/PopupScoreInfo.h"
#include "online/ScoreFormat.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void RankItemView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, showInfoBtn, states, txtStates, rankBg, lineBg, rankTxt, nameTxt, scoreTxt);
}

void RankItemView::Awake()
{
    if (showInfoBtn) {
        showInfoBtn->OnClick().AddListener([this, life = Lifetime()] {
            if (!life.expired()) {
                ShowScoreInfo();
            }
        });
    }
}

bool RankItemView::IsOwn(const Score& score) const
{
    // An id handed over by the list takes precedence; without one, the store is read for this row.
    // An empty id matches nobody, so a score whose Id is empty is not taken for the player's.
    if (_ownDocumentId) {
        return !_ownDocumentId->empty() && *_ownDocumentId == score.Id;
    }
    const std::string documentId = TableUser::Read().DocumentId;
    return !documentId.empty() && documentId == score.Id;
}

void RankItemView::ShowRank(int rank, const Score& score, ScoreType scoreType)
{
    _score = &score;
    const std::size_t state = IsOwn(score) ? 1 : 0;
    // A list that is too short leaves the colours as they are: with one entry, the player's own
    // row, state 1, is not recoloured.
    if (state < states.size()) {
        if (rankBg) {
            rankBg->SetColor(states[state]);
        }
        if (lineBg) {
            lineBg->SetColor(states[state]);
        }
    }
    if (state < txtStates.size()) {
        for (const auto& label : {rankTxt, nameTxt, scoreTxt}) {
            if (label) {
                label->SetColor(txtStates[state]);
            }
        }
    }
    if (rankTxt) {
        rankTxt->SetText(std::to_string(rank));
    }
    if (nameTxt) {
        nameTxt->SetPlayerText(score.Nickname);
    }
    if (scoreTxt) {
        scoreTxt->SetText(GetScore(score, scoreType));
    }
}

std::string RankItemView::GetScore(const Score& score, ScoreType scoreType)
{
    switch (scoreType) {
    case ScoreType::Points: return ScoreFormat::WholeNumber(score.Points);
    case ScoreType::Session: return ScoreFormat::Shortest(score.Session);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // figure is then blank.
    return "";
}

void RankItemView::ShowScoreInfo()
{
    if (!_score) {
        return;
    }
    if (auto* info =
            PopupManager::Instance()->ShowPopup<PopupScoreInfo>("PopupScoreInfo", PopupManager::POPUP_FOLDER)) {
        info->Init(*_score);
    }
}
