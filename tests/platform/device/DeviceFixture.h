#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/device/DeviceLog.h"
#include "platform/render/Pixels.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessApp.h"

// The whole program, headless, with the device log recorded and the kits' settings
// set through their environment variables, as a player's machine would.
class DeviceFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SetLanguage("en_US.UTF-8");
        // Past the first-run questions, which would cover the game's button once home shows.
        app = std::make_unique<HeadlessApp>(
            R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}})", AppOptions{});
        ASSERT_TRUE(app->RunToFirstScreen());
        AddGameButton();
        sink = DeviceLog::AddSink([this](const nlohmann::json& line) { log.push_back(line); });
    }

    void TearDown() override
    {
        DeviceLog::RemoveSink(sink);
        app.reset();
        for (auto& name : variables) {
            unsetenv(name.c_str());
        }
    }

    void Set(const std::string& variable, const std::string& value)
    {
        setenv(variable.c_str(), value.c_str(), 1);
        variables.push_back(variable);
    }

    static void SetLanguage(const std::string& locale)
    {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", locale.c_str(), 1);
    }

    // The logged calls of one kit, as "call" or "call:result".
    std::vector<std::string> Calls(const std::string& kit) const
    {
        std::vector<std::string> out;
        for (auto& line : log) {
            if (line.value("kit", "") == kit) {
                std::string c = line.value("call", "");
                if (line.contains("result")) {
                    c += ":" + line["result"].get<std::string>();
                }
                out.push_back(c);
            }
        }
        return out;
    }

    // Presses the back key; true when the game heard it.
    bool BackReachesGame()
    {
        app->Back();
        return Input::GetKeyDown(Key::Back);
    }

    // A button of the game's own, under whatever the kits draw, that counts its taps.
    static constexpr const char* GAME_BUTTON = "GameProbe/Button";
    void AddGameButton()
    {
        auto* canvas = GameObject::Create("GameProbe");
        // Above the screens, which change under it, below the popups.
        canvas->AddComponent<Canvas>()->SetSortingOrder(50);
        auto* button = GameObject::Create("Button", canvas);
        button->Transform()->SetSizeDelta({600, 200});
        // Near the top, clear of the cards the kits draw in the middle.
        button->Transform()->SetAnchoredPosition({0, 800});
        button->AddComponent<Image>();
        button->AddComponent<Button>()->OnClick().AddListener([this] { ++gameTaps; });
        app->RunFrames(1);
    }

    Pixels Screenshot(const std::string& name)
    {
        const auto file = app->DataDir() / (name + ".png");
        app->Screenshot(file);
        if (const char* keep = std::getenv("BRIMVALE_KEEP_SCREENSHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(
                file, std::filesystem::path(keep) / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
        }
        return Pixels::Load(file);
    }

    std::unique_ptr<HeadlessApp> app;
    std::vector<nlohmann::json> log;
    int sink = 0;
    int gameTaps = 0;
    std::vector<std::string> variables;
};
