#pragma once

#include <filesystem>
#include <optional>
#include <string>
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
    bool help = false;
    bool version = false;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
