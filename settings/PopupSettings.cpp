/*
 * Runs the settings popup as a main list and a pane that slide past each other. Opening a panel
 * activates it, moves the list out to the left and brings the pane to zero; back reverses this, or
 * closes the popup when no panel is open. _isPanelOpen decides which, and _panelOpen remembers the
 * panel to turn off. Both slides are kept in members, so that a new move can finish the old ones
 * first.
 */
#include "settings/PopupSettings.h"

#include <memory>

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "frame/ComponentExtensions.h"
#include "frame/PopupManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"

void PopupSettings::Awake()
{
    if (backBtn) {
        backBtn->OnClick().AddListener([this] { OnClickBackBtn(); });
    }
    if (exitBtn) {
        exitBtn->OnClick().AddListener([this] { OnClickExitBtn(); });
    }
    if (gameBtn) {
        gameBtn->OnClick().AddListener([this] { OnClickGameBtn(); });
    }
    if (notificationBtn) {
        notificationBtn->OnClick().AddListener([this] { OnClickNotificationBtn(); });
    }
    if (ruleBtn) {
        ruleBtn->OnClick().AddListener([this] { OnClickRuleBtn(); });
    }
    ComponentExtensions::SetActive(mainBody, true);

    // The pool keeps the first banner under the key for the whole run.
    AdPool::instance().SetAd<BannerView>(AD_NAME, std::make_unique<AdBanner>());
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->RequestAd();
    }

    // The popup manager's back action takes the same path as the back button: an open panel goes
    // first, then the popup.
    PopupManager::SetBackAction(*this, [this] { OnClickBackBtn(); });
}

void PopupSettings::Start()
{
    // The pane waits one width to the right: a width of 1080 puts it at x 1080, from where
    // ShowPanel slides it in.
    if (mainPane) {
        const float w = mainPane->Size().x;
        _paneMove = TweenExtensions::LocalMoveTo(mainPane.Get(), {w, 0, 0}, SLIDE_SECONDS);
    }
}

// Only hides the banner; it stays in the pool for the next opening.
void PopupSettings::OnDisable()
{
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->HideAd();
    }
}

// Finishes running slides instead of dropping them, so their completion steps, such as turning a
// closed panel off, still happen.
void PopupSettings::EndMoves()
{
    _bodyMove.Kill(true);
    _paneMove.Kill(true);
}

void PopupSettings::OnClickGameBtn() { OpenPanel(gamePanel.Get()); }
void PopupSettings::OnClickNotificationBtn() { OpenPanel(notificationPanel.Get()); }
void PopupSettings::OnClickRuleBtn() { OpenPanel(rulePanel.Get()); }

void PopupSettings::OpenPanel(::GameObject* panel)
{
    // First, so that a slide back still running closes its panel before this one opens.
    EndMoves();
    _panelOpen = panel;
    if (panel) {
        panel->SetActive(true);
    }
    ShowPanel();
}

void PopupSettings::ShowPanel()
{
    EndMoves();
    _isPanelOpen = true;
    if (mainBody) {
        const float w = mainBody->Size().x;
        _bodyMove = TweenExtensions::LocalMoveTo(mainBody.Get(), {-(w + SLIDE_MARGIN), 0, 0}, SLIDE_SECONDS);
    }
    if (mainPane) {
        _paneMove = TweenExtensions::LocalMoveTo(mainPane.Get(), {0, 0, 0}, SLIDE_SECONDS);
        // The exit button appears once the pane has arrived.
        _paneMove.OnComplete([exit = exitBtn] { ComponentExtensions::SetActive(exit, true); });
    }
}

void PopupSettings::OnClickBackBtn()
{
    if (!_isPanelOpen) {
        Close();
        return;
    }
    // Must come before the exit button is hidden: finishing a slide in that still runs would turn
    // the button on again.
    EndMoves();
    ComponentExtensions::SetActive(exitBtn, false);
    if (mainBody) {
        _bodyMove = TweenExtensions::LocalMoveTo(mainBody.Get(), {0, 0, 0}, SLIDE_SECONDS);
    }
    if (mainPane) {
        const float w = mainPane->Size().x;
        _paneMove = TweenExtensions::LocalMoveTo(mainPane.Get(), {w, 0, 0}, SLIDE_SECONDS);
        // The panel this back closed, not whichever is open when the slide ends.
        // Only the panel this back closed, and only while it stays closed.
        _paneMove.OnComplete([this, closing = _panelOpen] {
            if (closing && !(_isPanelOpen && _panelOpen.Get() == closing.Get())) {
                closing->SetActive(false);
            }
        });
    } else if (_panelOpen) {
        _panelOpen->SetActive(false);
    }
    // From here the next back closes the popup, even while the slide still runs. _panelOpen keeps
    // its old value, so it alone does not tell that a panel is open.
    _isPanelOpen = false;
}

void PopupSettings::OnClickExitBtn() { Close(); }

// Shared by the exit button and by back on the main list; OnBackEvent is optional and runs after
// the hide call.
void PopupSettings::Close()
{
    PopupManager::Instance()->HidePopup();
    if (OnBackEvent) {
        OnBackEvent();
    }
}

void PopupSettings::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, backBtn, exitBtn, mainBody, mainPane, gameBtn, notificationBtn, ruleBtn, gamePanel,
        notificationPanel, rulePanel);
}
