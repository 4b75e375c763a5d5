/*
 * Mirrors the kit's banners, interstitial and consent form into scene objects under one root
 * canvas. Install hooks Sync into the frame loop; while drawing works, each Sync polls LiveViews,
 * Showing and OpenForm, builds what is missing, destroys what has gone and settles who owns the
 * keyboard. Taps and the back key travel the other way, through Close and Answer, and the next
 * Sync picks up the change. The shared CanvasState has no lock and belongs to the main thread.
 */
#include "platform/ads/KitCanvas.h"

#include <map>
#include <memory>
#include <set>

#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentForm.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/AppInfo.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

namespace {

struct CanvasState {
    int hook = 0;
    Handle<GameObject> root;
    std::map<int, Handle<GameObject>> strips;
    Handle<GameObject> cover;
    int coverAd = 0;
    Handle<GameObject> form;
    ConsentForm::Open formKind = ConsentForm::Open::None;
    int keyOwner = 0; // while a cover or a form holds the keyboard
    bool failed = false; // a template would not build: said once, then nothing is drawn
};

CanvasState& S()
{
    static CanvasState s;
    return s;
}

// The kit's own words, in the phone's language as a kit would have them.
std::string Words(const std::string& key)
{
    struct Entry {
        const char* key;
        const char* en;
        const char* ja;
        const char* zh;
    };
    static const Entry entries[] = {
        {"testAd", "Test ad", "テスト広告", "测试广告"},
        {"interstitial", "Full-screen test ad", "全画面のテスト広告", "全屏测试广告"},
        {"close", "Close", "閉じる", "关闭"},
        {"consentTitle", "Your privacy", "プライバシーについて", "您的隐私"},
        {"privacyTitle", "Privacy options", "プライバシー設定", "隐私选项"},
        {"consentBody",
            "This app and its ad partners would like to use data from your device to show you ads. You can change "
            "your choice at any time in the privacy options.",
            "このアプリと広告パートナーは、広告を表示するために端末のデータを使用したいと考えています。選択はプライバシ"
            "ー設定からいつでも変更できます。",
            "本应用及其广告合作伙伴希望使用您设备上的数据来向您展示广告。您可以随时在隐私选项中更改您的选择。"},
        {"consent", "Consent", "同意する", "同意"},
        {"decline", "Do not consent", "同意しない", "不同意"},
        {"dismiss", "Not now", "後で", "以后再说"},
    };
    const auto language = AppInfo::GetSystemLanguage();
    // A known key in a language without a column of its own gets the English text, so "close"
    // gives "Close" in French; an unknown key comes back unchanged.
    for (const auto& e : entries) {
        if (key == e.key) {
            switch (language) {
            case SystemLanguage::Japanese: return e.ja;
            case SystemLanguage::Chinese:
            case SystemLanguage::ChineseSimplified:
            case SystemLanguage::ChineseTraditional: return e.zh;
            default: return e.en;
            }
        }
    }
    return key;
}

// A path or component missing from the template is skipped without an error, so a mistyped path
// shows up just as unchanged text.
void SetText(GameObject* object, const std::string& path, const std::string& text)
{
    if (GameObject* target = object->Find(path)) {
        if (auto* label = target->GetComponent<Text>()) {
            label->SetText(text);
        }
    }
}

void OnClick(GameObject* object, const std::string& path, std::function<void()> action)
{
    if (GameObject* target = object->Find(path)) {
        if (auto* button = target->GetComponent<Button>()) {
            button->OnClick().AddListener(std::move(action));
        }
    }
}

GameObject* EnsureRoot()
{
    auto& s = S();
    if (GameObject* root = s.root.Get(); root && !root->IsDestroyed()) {
        return root;
    }
    // The strips, cover and form hung below the lost root; forgetting them makes the Sync
    // functions build them again under the new one.
    s.strips.clear();
    s.cover = nullptr;
    s.form = nullptr;
    GameObject* root = GameObject::Create(KitCanvas::NAME);
    root->AddComponent<Canvas>()->SetSortingOrder(KitCanvas::SORTING_ORDER);
    GameObject::DontDestroyOnLoad(root);
    s.root = root;
    return root;
}

GameObject* Build(const char* path, const std::string& name)
{
    GameObject* object = Templates::Instantiate(path, EnsureRoot());
    object->SetName(name);
    return object;
}

void PlaceStrip(GameObject* strip, const BannerView& view)
{
    auto* rect = strip->Transform();
    const Vector2 size{static_cast<float>(view.Size().width), static_cast<float>(view.Size().height)};
    if (view.HasXY()) {
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        // Y counts down from the top edge but the canvas counts up, hence the minus: a view at 10,
        // 20 is placed at 10, -20 from the top-left corner.
        rect->SetAnchoredPosition({static_cast<float>(view.X()), -static_cast<float>(view.Y())});
    } else {
        // Starts at bottom centre, and the cases change what differs: TopRight gives 1, 1, and as
        // anchor and pivot are alike the strip's corner meets the canvas's corner.
        float x = 0.5f;
        float y = 0;
        switch (view.Position()) {
        case AdPosition::Top: y = 1; break;
        case AdPosition::Bottom: break;
        case AdPosition::TopLeft:
            x = 0;
            y = 1;
            break;
        case AdPosition::TopRight:
            x = 1;
            y = 1;
            break;
        case AdPosition::BottomLeft: x = 0; break;
        case AdPosition::BottomRight: x = 1; break;
        case AdPosition::Center: y = 0.5f; break;
        }
        rect->SetAnchorMin({x, y});
        rect->SetAnchorMax({x, y});
        rect->SetPivot({x, y});
        rect->SetAnchoredPosition({0, 0});
    }
    rect->SetSizeDelta(size);
}

void SyncBanners()
{
    auto& s = S();
    std::set<int> shown;
    for (const auto& view : BannerView::LiveViews()) {
        if (!view->IsShown()) {
            continue;
        }
        shown.insert(view->Id());
        auto found = s.strips.find(view->Id());
        if (found == s.strips.end() || !found->second) {
            // Built before the map is touched: a lost canvas is rebuilt, and its strips forgotten.
            GameObject* built = Build(KitCanvas::BANNER_TEMPLATE, "Banner" + std::to_string(view->Id()));
            // Filled once and not updated later, which is enough because a view's ad unit id, size
            // and place are const.
            SetText(built, "Badge/Label", Words("testAd"));
            SetText(built, "Unit", view->AdUnitId());
            PlaceStrip(built, *view);
            s.strips[view->Id()] = built;
        }
    }
    for (auto it = s.strips.begin(); it != s.strips.end();) {
        // With strips 1, 2 and 3 and views 1 and 3 shown, strip 2 is destroyed, whether its view
        // was hidden, destroyed or let go.
        if (!shown.count(it->first) || !it->second) {
            if (GameObject* strip = it->second.Get()) {
                GameObject::Destroy(strip);
            }
            it = s.strips.erase(it);
        } else {
            ++it;
        }
    }
}

void SyncCover()
{
    auto& s = S();
    auto ad = InterstitialAd::Showing();
    const int id = ad ? ad->Id() : 0;
    // An unchanged ad keeps its cover instead of having it rebuilt in each frame; a new id or a
    // lost object goes on to the rebuild.
    if (s.cover && s.coverAd == id) {
        return;
    }
    if (GameObject* old = s.cover.Get()) {
        GameObject::Destroy(old);
    }
    s.cover = nullptr;
    s.coverAd = id;
    if (!ad) {
        return;
    }
    GameObject* cover = Build(KitCanvas::INTERSTITIAL_TEMPLATE, "Interstitial");
    SetText(cover, "Card/Badge/Label", Words("testAd"));
    SetText(cover, "Card/Label", Words("interstitial"));
    SetText(cover, "Card/Unit", ad->AdUnitId());
    SetText(cover, "CloseButton/Label", Words("close"));
    // Weak, so that the button does not keep the ad alive after its owner lets go.
    std::weak_ptr<InterstitialAd> weak = ad;
    OnClick(cover, "CloseButton", [weak] {
        if (auto a = weak.lock()) {
            a->Close();
        }
    });
    // Stored last, since Build can go through EnsureRoot, which clears s.cover when the root was
    // lost.
    s.cover = cover;
}

void SyncForm()
{
    auto& s = S();
    const auto kind = ConsentForm::OpenForm();
    // Comparing the kind as well replaces the dialog if the other form has opened between two
    // frames.
    if (s.form && s.formKind == kind) {
        return;
    }
    if (GameObject* old = s.form.Get()) {
        GameObject::Destroy(old);
    }
    s.form = nullptr;
    s.formKind = kind;
    if (kind == ConsentForm::Open::None) {
        return;
    }
    GameObject* form = Build(KitCanvas::FORM_TEMPLATE, "ConsentForm");
    SetText(form, "Card/Title", Words(kind == ConsentForm::Open::Consent ? "consentTitle" : "privacyTitle"));
    SetText(form, "Card/Body", Words("consentBody"));
    SetText(form, "Card/ConsentButton/Label", Words("consent"));
    SetText(form, "Card/DeclineButton/Label", Words("decline"));
    SetText(form, "Card/DismissButton/Label", Words("dismiss"));
    OnClick(form, "Card/ConsentButton", [] { ConsentForm::Answer(ConsentForm::Choice::Consent); });
    OnClick(form, "Card/DeclineButton", [] { ConsentForm::Answer(ConsentForm::Choice::Decline); });
    OnClick(form, "Card/DismissButton", [] { ConsentForm::Answer(ConsentForm::Choice::Dismiss); });
    s.form = form;
}

// While a cover or a form is up, the back key is theirs: it closes the ad or puts the
// form away, and the game's own back handler never hears it.
void SyncKeys()
{
    auto& s = S();
    const bool wanted = s.cover || s.form;
    if (wanted && s.keyOwner == 0) {
        // Returning true takes the key, so the other keys stop here too. With an ad and a form
        // both up, the first Back closes the ad and the next dismisses the form.
        s.keyOwner = Input::AddKeyOwner([](Key key) {
            if (key != Key::Back) {
                return true;
            }
            if (auto ad = InterstitialAd::Showing()) {
                ad->Close();
            } else if (ConsentForm::OpenForm() != ConsentForm::Open::None) {
                ConsentForm::Answer(ConsentForm::Choice::Dismiss);
            }
            return true;
        });
    } else if (!wanted && s.keyOwner != 0) {
        Input::RemoveKeyOwner(s.keyOwner);
        s.keyOwner = 0;
    }
}

// What cannot be drawn cannot be closed by the player: it ends at once, so the game
// is never left waiting behind it.
void EndWhatCannotBeDrawn()
{
    if (auto ad = InterstitialAd::Showing()) {
        ad->Close();
    }
    // Answer returns at once when no form is open, so a failed canvas can come here in each Sync,
    // and a form opened after the failure is dismissed as well.
    ConsentForm::Answer(ConsentForm::Choice::Dismiss);
}

} // namespace

void KitCanvas::Install()
{
    auto& s = S();
    // A call from another thread does nothing, so the hook has to come from a call on the main
    // thread.
    if (!MainThreadQueue::IsMainThread()) {
        return;
    }
    // Asking the loop as well adds the hook again if it was dropped, and avoids a second one while
    // it is still there.
    if (!s.hook || !FrameLoop::HasHook(s.hook)) {
        s.hook = FrameLoop::AddHook(FramePhase::LateUpdate, Sync);
    }
}

void KitCanvas::Sync()
{
    auto& s = S();
    if (s.failed) {
        EndWhatCannotBeDrawn();
        return;
    }
    try {
        SyncBanners();
        SyncCover();
        SyncForm();
        // Comes after SyncCover and SyncForm because it reads the handles they set.
        SyncKeys();
        // The cover and the form lie above the strips.
        if (GameObject* cover = s.cover.Get()) {
            cover->SetAsLastSibling();
        }
        // Moved after the cover, so the form ends on top of it; both moves are repeated in each
        // Sync, since strips may have been added.
        if (GameObject* form = s.form.Get()) {
            form->SetAsLastSibling();
        }
    } catch (const std::exception& e) {
        // Stays set, as nothing here clears it. The three kinds share this one flag, so a banner
        // template that fails also ends the ad and the form.
        s.failed = true;
        Log::Error(std::string("The ads kit cannot draw: ") + e.what());
        EndWhatCannotBeDrawn();
    }
}

// Must match the names of the root and of the strips that SyncBanners builds: view 7 gives NAME
// followed by "/Banner7".
std::string KitCanvas::BannerPath(int viewId) { return std::string(NAME) + "/Banner" + std::to_string(viewId); }
