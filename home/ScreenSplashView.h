#pragma once

#include <string>

#include "platform/cloud/DocumentValue.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

// The first screen of the main scene. A second after it starts it reads the latest
// released version; an older build whose version note demands an update stops at a
// dialog that sends the player to the store, every other case goes on to home.
class ScreenSplashView : public Component {
public:
    static constexpr double WAIT_SECONDS = 1.0;
    // A server that never answers must not keep the player here.
    static constexpr double VERSION_READ_LIMIT_SECONDS = 5.0;
    static constexpr const char* MAIN_SCENE = "MainScene";

    // Whether the version note's fields stop a build of `buildVersion`. A note that
    // lacks a field, holds one of another type or a version that does not parse
    // stops nothing. Writes the comparison to the log when it can make one.
    static bool MustUpdate(const DataMap& fields, const std::string& buildVersion);

    // Never awaited: every way it ends leaves the player on home or at the dialog.
    static void CheckLatestVersion(Handle<ScreenSplashView> splash);

protected:
    void Start() override;

private:
    static Task<void> Check(Handle<ScreenSplashView> splash);
    static void ShowForceUpdate();
    static void ShowHome();
};
