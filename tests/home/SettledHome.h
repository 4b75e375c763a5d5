#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "frame/ScreenManager.h"
#include "tests/support/HeadlessApp.h"

namespace settled {

inline const std::string HOME = "ScreenCanvas/ScreenHomeView";

// A seed for a player past the first-run questions and the first reminder prompt,
// both of which would cover whatever the test opens over the home screen.
inline std::string Seed(const std::string& seed)
{
    auto json = nlohmann::json::parse(seed);
    auto& store = json["store"];
    store["SettingTable"].push_back({{"Name", "show_help"}, {"Value", "True"}});
    store["KeyValueTable"].push_back({{"Key", "remind_notification_home_first"}, {"Value", "True"}});
    return json.dump();
}

// Starts the program and runs it until the home screen has made its entrance.
inline std::unique_ptr<HeadlessApp> BootToHome(const std::string& seed = "{}")
{
    auto app = std::make_unique<HeadlessApp>(Seed(seed), AppOptions{});
    if (!app->RunUntil([&] { return app->IsActive(HOME); }, 600)) {
        ADD_FAILURE() << "the home screen never showed";
    }
    app->RunFor(0.5);
    return app;
}

} // namespace settled
