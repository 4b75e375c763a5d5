#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessApp.h"

// The whole program on a fresh data folder on Monday 2 March 2026, 10:00 universal time,
// with the home pieces placed on a canvas of their own, as the home screen places them.
class HomeApp : public testing::Test {
public:
    static constexpr const char* TODAY = "2026-03-02";
    static constexpr const char* CANVAS = "PieceCanvas";

protected:
    void SetUp() override
    {
        Set("TZ", "UTC");
        ::tzset();
        Set("BRIMVALE_CLOCK_START", "2026-03-02 10:00:00");
    }
    void TearDown() override
    {
        app.reset();
        for (const char* name : {"BRIMVALE_CLOCK_START", "BRIMVALE_CLOUD_LATENCY_SECONDS", "BRIMVALE_CLOUD_FAIL"}) {
            ::unsetenv(name);
        }
    }
    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

    void Boot(const std::string& seedJson = "{}")
    {
        app = std::make_unique<HeadlessApp>(seedJson, AppOptions{});
        ASSERT_TRUE(app->RunToFirstScreen());
    }

    // The piece's root, under the test's canvas, which stands for the home screen.
    GameObject* Place(const std::string& templatePath, Vector2 at = {0, 0})
    {
        GameObject* canvas = app->Find(CANVAS);
        if (!canvas) {
            canvas = GameObject::Create(CANVAS);
            canvas->AddComponent<Canvas>()->SetSortingOrder(50);
        }
        GameObject* piece = Templates::Instantiate(templatePath, canvas);
        piece->Transform()->SetAnchoredPosition(at);
        return piece;
    }
    void Leave(GameObject* piece)
    {
        GameObject::Destroy(piece);
        app->RunFrames(1);
    }

    static bool PopPlayed()
    {
        auto* sound = SoundManager::Instance();
        return sound && sound->sfxAudio && sound->sfxAudio->clip() == SoundManager::GetAudio("SfxPop");
    }
    static void ForgetSounds()
    {
        if (auto* sound = SoundManager::Instance(); sound && sound->sfxAudio) {
            sound->sfxAudio->SetClip(nullptr);
        }
    }

    std::unique_ptr<HeadlessApp> app;
};
