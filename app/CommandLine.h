#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The program's flags. Parse throws std::invalid_argument with one clear sentence.
struct CommandLine {
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<double> runFor;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> fromNotification;
    std::optional<std::filesystem::path> seed;
    // The window's (or, headless, the picture's) size in pixels, from "WIDTHxHEIGHT".
    std::optional<std::pair<int, int>> windowSize;
    bool help = false;
    bool version = false;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
