#pragma once

#include <filesystem>
#include <optional>

// How the program runs; the command line fills it, whole-app tests too.
struct AppOptions {
    std::filesystem::path dataDir;
    bool headless = false;
    std::optional<double> runFor;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    // The notification whose tap started the program.
    std::optional<int> fromNotification;
    // Written into the data folder before the store opens (see DataSeed).
    std::optional<std::filesystem::path> seed;
    // Headless, every frame is drawn into the off-screen picture as a window draws it,
    // for measuring and testing the window's drawing without one.
    bool drawFrames = false;
    int width = 540;
    int height = 960;
};
