#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/TempDir.h"

// A fresh packaged folder that holds a text table written by the test, a fresh
// persistent folder for the preferences, and an English system language.
class TextTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root / "assets" / "TextAsset");
        Paths::SetPackagedDataPath(root / "assets");
        Paths::SetPersistentDataPath(root / "data");
        DevicePrefs::Reload();
        SetSystemLocale("en_US.UTF-8");
    }

    static void SetSystemLocale(const char* locale) { setenv("LC_ALL", locale, 1); }

    void WriteTable(const std::string& content) const { std::ofstream(TablePath(), std::ios::binary) << content; }

    void RemoveTable() const { std::filesystem::remove(TablePath()); }

    std::filesystem::path TablePath() const { return root / "assets" / "TextAsset" / "LocalizeTsv.tsv"; }

    TempDir root;
};
