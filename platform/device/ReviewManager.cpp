#include "platform/device/ReviewManager.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/AppConfig.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/DeviceTexts.h"
#include "platform/device/DeviceWidgets.h"
#include "platform/device/ReviewQuota.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

struct Card {
    std::unique_ptr<DeviceModal> modal;
    std::vector<ReviewManager::LaunchCallback> waiting;
    std::vector<Handle<Text>> stars;
    Handle<Button> submit;
    int chosen = 0;
};

struct PromptState {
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
    auto card = std::move(State().card);
    if (!card) {
        return;
    }
    if (card->chosen > 0 && std::string(how) == "submitted") {
        ReviewQuota quota = ReviewQuota::FromConfig();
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
    for (int i = 0; i < static_cast<int>(card->stars.size()); ++i) {
        if (Text* star = card->stars[i].Get()) {
            star->SetColor(i < stars ? DeviceWidgets::WARM : DeviceWidgets::LINE);
        }
    }
    if (Button* submit = card->submit.Get()) {
        submit->SetInteractable(true);
    }
}

void ShowCard(ReviewManager::LaunchCallback onComplete)
{
    auto card = std::make_unique<Card>();
    card->waiting.push_back(std::move(onComplete));
    card->modal = std::make_unique<DeviceModal>(ReviewManager::LAYER_NAME, [] { Close("dismissed"); });
    GameObject* box = DeviceWidgets::Card(card->modal->Layer(), "Card", {0, 0}, {920, 700});
    box->AddComponent<Button>(); // touches on the card stay on it

    GameObject* title = DeviceWidgets::Place(box, "Title", {0, 250}, {800, 100});
    DeviceWidgets::Label(title, "Text", DeviceTexts::Pick("Rate this app", "このアプリを評価", "为这款应用评分"), 60,
        DeviceWidgets::INK, true);
    GameObject* hint = DeviceWidgets::Place(box, "Hint", {0, 150}, {800, 80});
    DeviceWidgets::Label(hint, "Text",
        DeviceTexts::Pick("Tap a star to rate it.", "星をタップして評価してください。", "点按星星进行评分。"), 40,
        DeviceWidgets::INK_SOFT);

    for (int i = 1; i <= 5; ++i) {
        GameObject* star = DeviceWidgets::Place(box, "Star" + std::to_string(i), {(i - 3) * 150.0f, 10}, {140, 140});
        auto* text = DeviceWidgets::Label(star, "Text", "\u2605", 110, DeviceWidgets::LINE);
        star->AddComponent<Button>()->OnClick().AddListener([i] { Choose(i); });
        // The star itself must catch the touch: a button needs a graphic under the pointer.
        text->SetRaycastTarget(true);
        card->stars.emplace_back(text);
    }

    DeviceWidgets::PillButton(
        box, "NotNowButton", DeviceTexts::Pick("Not now", "今はしない", "以后再说"), {-210, -220}, {380, 130}, false)
        ->OnClick()
        .AddListener([] { Close("dismissed"); });
    Button* submit = DeviceWidgets::PillButton(
        box, "SubmitButton", DeviceTexts::Pick("Submit", "送信", "提交"), {210, -220}, {380, 130}, true);
    submit->SetInteractable(false);
    submit->OnClick().AddListener([] { Close("submitted"); });
    card->submit = submit;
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
    if (!info.IsValid() || s.issued.erase(info.Token()) == 0) {
        result = "invalid_info";
    } else if (s.card) {
        // One card at a time: a second launch waits for the card already shown.
        result = "already_shown";
        s.card->waiting.push_back(std::move(onComplete));
        onComplete = nullptr;
    } else {
        ReviewQuota quota = ReviewQuota::FromConfig();
        quota.Load(ReviewQuota::FilePath());
        const auto now = ReviewQuota::NowSeconds();
        if (!quota.Allows(now)) {
            result = "quota";
        } else {
            quota.RecordShown(now);
            quota.Save(ReviewQuota::FilePath());
            ShowCard(std::move(onComplete));
            onComplete = nullptr;
        }
    }
    DeviceLog::Write("review", "launch", {{"result", result}});
    if (onComplete) {
        DeviceAnswer::Later(0, std::move(onComplete));
    }
}

bool ReviewManager::IsShowing() { return State().card != nullptr; }
