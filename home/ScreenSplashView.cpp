/*
 * Start waits on a routine and then hands over to Check, which runs detached and holds the splash
 * only through a handle. Check reads the version note, lets MustUpdate judge it and opens either
 * the update dialog or home. A failed read leaves the verdict at false, so it leads to home like a
 * note that demands nothing.
 */
#include "home/ScreenSplashView.h"

#include <exception>

#include "frame/PopupConfirm.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "home/AppVersion.h"
#include "home/HomeLinks.h"
#include "online/ISettingsService.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Async.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"

void ScreenSplashView::Start()
{
    Handle<ScreenSplashView> self(this);
    Routine::Start(*this, [self](CancellationToken token) -> Task<void> {
        co_await Async::Delay(WAIT_SECONDS, token);
        // The object can go away during the wait, so both the handle and the token are tested
        // before the check begins.
        if (self && !token.IsCancellationRequested()) {
            CheckLatestVersion(self);
        }
    });
}

bool ScreenSplashView::MustUpdate(const DataMap& fields, const std::string& buildVersion)
{
    const auto version = fields.find("Version");
    const auto force = fields.find("IsForceUpdate");
    if (version == fields.end() || version->second.Type() != DocumentValueType::String) {
        Log::Write("Version check passed: the note has no version text");
        return false;
    }
    if (force == fields.end() || force->second.Type() != DocumentValueType::Boolean) {
        Log::Write("Version check passed: the note has no update flag");
        return false;
    }
    const auto latest = AppVersion::Parse(version->second.AsString());
    const auto current = AppVersion::Parse(buildVersion);
    if (!latest || !current) {
        // Names the text at fault: the build's version if the note's one parsed, otherwise the
        // note's, also when neither parses.
        Log::Write(
            "Version check passed: \"" + (latest ? buildVersion : version->second.AsString()) + "\" is no version");
        return false;
    }
    // Negative when the build is older. With a build of 0.1.0 and a note of 0.2.0 the player is
    // stopped only if the flag is also true; an equal or newer build passes whatever the flag
    // says.
    const int result = current->CompareTo(*latest);
    const bool isForceUpdate = force->second.AsBoolean();
    Log::Write("Latest App Version - " + latest->ToString());
    Log::Write("Current App Version - " + current->ToString());
    Log::Write("Version Result - " + std::to_string(result));
    Log::Write(std::string("Is Force Update - ") + (isForceUpdate ? "True" : "False"));
    return result < 0 && isForceUpdate;
}

void ScreenSplashView::CheckLatestVersion(Handle<ScreenSplashView> splash) { Check(std::move(splash)).Forget(); }

Task<void> ScreenSplashView::Check(Handle<ScreenSplashView> splash)
{
    bool mustUpdate = false;
    std::exception_ptr error;
    try {
        auto settings = ServiceManager::Resolve<ISettingsService>();
        if (!settings) {
            throw std::logic_error("no settings service is registered");
        }
        const DocumentSnapshot snapshot =
            co_await Async::Timeout(settings->GetLatestVersion(), VERSION_READ_LIMIT_SECONDS);
        if (snapshot.Exists()) {
            mustUpdate = MustUpdate(snapshot.ToDictionary(), AppInfo::Version());
        } else {
            Log::Write("Version check passed: there is no version note");
        }
    } catch (...) {
        // Kept for later, so that the splash is tested first: if it is gone, the failure is
        // neither logged nor followed by a change of screen.
        error = std::current_exception();
    }
    // A scene reload or a switch while the read was out has its own splash.
    if (!splash || splash->IsDestroyed()) {
        co_return;
    }
    if (error) {
        Log::Write("Version check passed: the version note could not be read: " + ExceptionText(error));
    }
    if (mustUpdate) {
        ShowForceUpdate();
    } else {
        ShowHome();
    }
}

void ScreenSplashView::ShowForceUpdate()
{
    auto* dialog = PopupManager::Show<PopupConfirm>("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    if (!dialog) {
        Log::Error("No update dialog " + std::string(PopupManager::CONFIRM_FOLDER) + "/ConfirmViewOk");
        return;
    }
    dialog->SetMessage(EnumLocalizeName::POPUP_FORCEUPDATE_TEXT);
    // Loading the main scene again brings back its splash, so a player who returns with the old
    // build goes through the version check once more.
    dialog->SetOkCallback([] {
        UrlOpener::OpenURL(HomeLinks::StorePage());
        SceneManager::LoadScene(MAIN_SCENE);
    });
}

void ScreenSplashView::ShowHome()
{
    if (auto* screens = ScreenManager::Instance()) {
        screens->ShowScreen(ScreenName::Home);
    }
}
