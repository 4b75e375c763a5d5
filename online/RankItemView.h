#pragma once

#include <string>
#include <vector>

#include "data/ScoreType.h"
#include "online/Score.h"
#include "platform/core/Color.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RecyclingListRow.h"

class Button;
class FieldReader;
class Graphic;
class Text;

// One row of the leaderboard: rank, nickname and figure, in the player's colour on the
// player's own row. Its button opens the row's details.
class RankItemView : public RecyclingListRow {
public:
    Handle<Button> showInfoBtn;
    // Index 0 for other players, 1 for the player.
    std::vector<::Color> states;
    // The labels' colours in the same two states; may be empty.
    std::vector<::Color> txtStates;
    Handle<Graphic> rankBg;
    Handle<Graphic> lineBg;
    Handle<Text> rankTxt;
    Handle<Text> nameTxt;
    Handle<Text> scoreTxt;

    // The player's document id, which the list reads once per load rather than per
    // row, so scrolling reads nothing from the store.
    void SetOwnDocumentId(const std::string* documentId) { _ownDocumentId = documentId; }

    // `score` must outlive the row's showing of it.
    void ShowRank(int rank, const Score& score, ScoreType scoreType);
    static std::string GetScore(const Score& score, ScoreType scoreType);
    void ShowScoreInfo();

    // Null before the first ShowRank.
    const Score* Shown() const { return _score; }

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;

private:
    bool IsOwn(const Score& score) const;

    // Points into the list the popup shows, which outlives its rows: the popup clears
    // them before it takes another list. Copying a score would allocate on every bind.
    const Score* _score = nullptr;
    const std::string* _ownDocumentId = nullptr;
};
