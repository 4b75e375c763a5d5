#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Templates.h"
#include "tests/support/HeadlessApp.h"

// The whole program on a fresh data folder on Monday 2 March 2026, 10:00 universal time.
// Each entry is a new home screen with the piece on it: the screen's own, or one placed
// by the test where the screen has none.
class HomeApp : public testing::Test {
public:
    static constexpr const char* TODAY = "2026-03-02";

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

    // A player who has answered the first-run questions and turned reminders on, so no
    // prompt covers home.
    void Boot(const std::string& seedJson = "{}")
    {
        auto seed = nlohmann::json::parse(seedJson);
        seed["store"]["SettingTable"].push_back({{"Name", "show_help"}, {"Value", "True"}});
        seed["store"]["KeyValueTable"].push_back({{"Key", "remind_notification_status"}, {"Value", "Enabled"}});
        app = std::make_unique<HeadlessApp>(seed.dump(), AppOptions{});
        ASSERT_TRUE(app->RunToFirstScreen());
    }

    // A new home screen; the piece of that template on it, e.g. "Home/DailyGoal".
    GameObject* EnterHome(const std::string& piece, Vector2 at = {0, 0})
    {
        return PieceOn(ScreenManager::Instance()->ShowScreen(ScreenName::Home), piece, at);
    }
    static GameObject* PieceOn(GameObject* screen, const std::string& piece, Vector2 at = {0, 0})
    {
        const std::string name = piece.substr(piece.rfind('/') + 1);
        if (GameObject* own = FindBelow(screen, name)) {
            return own;
        }
        GameObject* placed = Templates::Instantiate("Prefabs/" + piece, screen);
        placed->Transform()->SetAnchoredPosition(at);
        return placed;
    }
    void Leave(GameObject* piece)
    {
        GameObject::Destroy(piece);
        app->RunFrames(1);
    }

    // The path from the scene's root, for the app's taps and looks.
    static std::string PathOf(const GameObject* o, const std::string& below = "")
    {
        std::string path = o->Name();
        for (const GameObject* p = o->Parent(); p; p = p->Parent()) {
            path = p->Name() + "/" + path;
        }
        return below.empty() ? path : path + "/" + below;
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

private:
    static GameObject* FindBelow(GameObject* o, const std::string& name)
    {
        for (std::size_t i = 0; i < o->ChildCount(); ++i) {
            GameObject* child = o->Child(i);
            if (child->Name() == name) {
                return child;
            }
            if (GameObject* deeper = FindBelow(child, name)) {
                return deeper;
            }
        }
        return nullptr;
    }
};
