#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "localisation/LocalizeCsvParser.h"
#include "localisation/LocalizeNames.h"
#include "platform/core/Paths.h"

namespace {

// The committed table, not a copy of it.
void UseCommittedAssets()
{
    if (const char* source = std::getenv("BRIMVALE_TEST_SOURCE_DIR"); source && *source) {
        Paths::SetPackagedDataPath(std::filesystem::path(source) / "assets");
    }
}

// The ids that the program asks for by value rather than by name.
const std::vector<int> IDS_ASKED_FOR_BY_VALUE = {35, 40, 42, 43, 48, 49, 50, 52, 62, 63, 64, 65, 70, 79, 81, 86, 87, 88,
    89, 90, 92, 112, 113, 114, 115, 116, 117, 137, 182};

} // namespace

TEST(PackagedTextTable, LoadsInEveryLanguageWithATextForEveryIdAskedForByValue)
{
    UseCommittedAssets();
    LocalizeCsvParser parser;
    for (auto language : {EnumLanguageSetting::English, EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
        auto dict = parser.GetTextDictionary(language);
        for (int id : IDS_ASKED_FOR_BY_VALUE) {
            auto it = dict.find(id);
            ASSERT_NE(it, dict.end()) << "id " << id << ", language " << static_cast<int>(language);
            EXPECT_FALSE(it->second.empty()) << "id " << id << ", language " << static_cast<int>(language);
        }
    }
}

TEST(PackagedTextTable, RowsAndNamedIdsMatchOneToOne)
{
    UseCommittedAssets();
    auto names = LocalizeCsvParser().GetNameDictionary();
    for (const auto& [id, name] : names) {
        EXPECT_EQ(name, LocalizeNames::Name(static_cast<EnumLocalizeName>(id))) << "row " << id;
    }
    for (int id = 0; id <= 184; ++id) {
        if (!LocalizeNames::Name(static_cast<EnumLocalizeName>(id)).empty()) {
            EXPECT_TRUE(names.contains(id)) << "no row for " << LocalizeNames::Name(static_cast<EnumLocalizeName>(id));
        }
    }
}
