/*
 * Hands out single-use tokens for review flows and keeps at most one rating card up. A request
 * issues its token in the delayed answer; a launch spends it, asks the quota, and either shows the
 * card or completes without one. The card's buttons lead to Choose and Close, and Close answers
 * the launches gathered on the card. These steps share one PromptState, while the quota is read
 * afresh from its file each time.
 */
#include "platform/device/ReviewManager.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/ReviewCardView.h"
#include "platform/device/ReviewQuota.h"
#include "platform/ui/Button.h"

namespace {

struct Card {
    std::unique_ptr<DeviceModal> modal;
    std::vector<ReviewManager::LaunchCallback> waiting;
    Handle<ReviewCardView> view;
    int chosen = 0;
};

struct PromptState {
    // Starts at 1 because a token of 0 marks an invalid ReviewInfo.
    std::uint64_t nextToken = 1;
    std::set<std::uint64_t> issued;
    std::unique_ptr<Card> card;
};

PromptState& State()
{
    static PromptState* state = new PromptState(); // outlives the scene's last objects
    return *state;
}

void Close(const char* how)
{
    // Taking the card out of the state first makes a nested or repeated Close find nothing, so the
    // rating and the callbacks are handled once.
    auto card = std::move(State().card);
    if (!card) {
        return;
    }
    // Stars chosen and then dismissed are not recorded, so the quota may still allow another card
    // later.
    if (card->chosen > 0 && std::string(how) == "submitted") {
        ReviewQuota quota; // only the record: the limits play no part here
        quota.Load(ReviewQuota::FilePath());
        quota.RecordRated(card->chosen);
        quota.Save(ReviewQuota::FilePath());
    }
    DeviceLog::Write("review", "closed", {{"result", how}, {"stars", card->chosen}});
    auto waiting = std::move(card->waiting);
    card.reset();
    for (auto& callback : waiting) {
        if (callback) {
            DeviceAnswer::Later(0, std::move(callback));
        }
    }
}

void Choose(int stars)
{
    auto& card = State().card;
    if (!card) {
        return;
    }
    card->chosen = stars;
    if (ReviewCardView* view = card->view.Get()) {
        view->Light(stars);
        view->submitButton->SetInteractable(true);
    }
}

// Throws when the card cannot be built, and then shows nothing.
void ShowCard()
{
    auto card = std::make_unique<Card>();
    card->modal =
        std::make_unique<DeviceModal>(ReviewManager::LAYER_NAME, ReviewCardView::TEMPLATE, [] { Close("dismissed"); });
    auto& view = card->modal->View<ReviewCardView>();
    // Index 0 passes 1 to Choose, which leaves 0 to mean that nothing is chosen yet.
    for (std::size_t i = 0; i < view.stars.size(); ++i) {
        view.stars[i]->OnClick().AddListener([stars = static_cast<int>(i) + 1] { Choose(stars); });
    }
    view.notNowButton->OnClick().AddListener([] { Close("dismissed"); });
    view.submitButton->OnClick().AddListener([] { Close("submitted"); });
    card->view = &view;
    // Stored only once fully built: if a step above throws, the local pointer destroys the card
    // and the state stays empty.
    State().card = std::move(card);
}

} // namespace

void ReviewManager::RequestReviewFlow(RequestCallback onComplete)
{
    const bool fail = AppConfig::GetBool("device.review.fail", false);
    const double delay = AppConfig::GetDouble("device.review.delaySeconds", 0);
    DeviceLog::Write("review", "request", {{"result", fail ? "failed" : "ok"}});
    DeviceAnswer::Later(delay, [fail, onComplete = std::move(onComplete)] {
        ReviewRequest answer;
        if (fail) {
            answer.error = "The store could not be reached";
        } else {
            auto& s = State();
            answer.info = ReviewInfo(s.nextToken++);
            s.issued.insert(answer.info.Token());
        }
        if (onComplete) {
            onComplete(answer);
        }
    });
}

void ReviewManager::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback onComplete)
{
    auto& s = State();
    const char* result = "shown";
    // The erase gives 0 for a token never issued or already spent; otherwise it spends the token
    // here, even if the quota then refuses.
    if (!info.IsValid() || s.issued.erase(info.Token()) == 0) {
        result = "invalid_info";
    } else if (s.card) {
        // One card at a time: a second launch waits for the card already shown.
        result = "already_shown";
        s.card->waiting.push_back(std::move(onComplete));
        onComplete = nullptr;
    } else {
        // A limit out of range, or a card that cannot be built, shows nothing, as when the
        // store declines: the caller cannot tell, and the launch still completes.
        try {
            ReviewQuota quota = ReviewQuota::FromConfig();
            quota.Load(ReviewQuota::FilePath());
            const auto now = ReviewQuota::NowSeconds();
            if (!quota.Allows(now)) {
                result = "quota";
            } else {
                ShowCard();
                // The callback is handed over only after ShowCard succeeds, so a throw leaves it
                // here to be answered below. The show is recorded after that too, so a card that
                // failed to build uses up no quota.
                s.card->waiting.push_back(std::move(onComplete));
                onComplete = nullptr;
                quota.RecordShown(now);
                quota.Save(ReviewQuota::FilePath());
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("The review card cannot be shown: ") + e.what());
            result = "failed";
        }
    }
    DeviceLog::Write("review", "launch", {{"result", result}});
    // Still set only when no card took it over; the nullptr above is needed because a moved-from
    // std::function has no specified content.
    if (onComplete) {
        DeviceAnswer::Later(0, std::move(onComplete));
    }
}

bool ReviewManager::IsShowing() { return State().card != nullptr; }
