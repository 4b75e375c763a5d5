/*
 * Checks the packaged table and templates rather than ones that a test writes. The table is
 * compared with the ids and names compiled into the code, in both directions, and the scene
 * templates are then searched for English texts that would stay English in another language. The
 * tests only read the assets, but the packaged path is shared by the whole process, so each test
 * calls UseCommittedAssets before it reads anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/LocalizeCsvParser.h"
#include "localisation/LocalizeNames.h"
#include "platform/core/Paths.h"
#include "platform/scene/TemplateExpander.h"

namespace {

// The committed table, not a copy of it.
void UseCommittedAssets()
{
    // Without the variable, or with an empty one, the packaged path stays as it is.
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
            // Stops the test when the id is missing, because the next check reads through the
            // iterator.
            ASSERT_NE(it, dict.end()) << "id " << id << ", language " << static_cast<int>(language);
            EXPECT_FALSE(it->second.empty()) << "id " << id << ", language " << static_cast<int>(language);
        }
    }
}

TEST(PackagedTextTable, RowsAndNamedIdsMatchOneToOne)
{
    UseCommittedAssets();
    auto names = LocalizeCsvParser().GetNameDictionary();
    // First direction: a row whose id has no member, or a member of another name, fails here.
    for (const auto& [id, name] : names) {
        EXPECT_EQ(name, LocalizeNames::Name(static_cast<EnumLocalizeName>(id))) << "row " << id;
    }
    // Other direction: Name gives an empty string for a number without a member, so gaps in the
    // range are skipped and a member without a row is reported. Members above 184 are outside this
    // loop, so the limit has to grow with the enum.
    for (int id = 0; id <= 184; ++id) {
        if (!LocalizeNames::Name(static_cast<EnumLocalizeName>(id)).empty()) {
            EXPECT_TRUE(names.contains(id)) << "no row for " << LocalizeNames::Name(static_cast<EnumLocalizeName>(id));
        }
    }
}

namespace {

// Each Text of an expanded template whose literal text is the English wording of a text
// that reads otherwise in Japanese or Chinese, on an object that no localised-text
// component redraws: in those languages it would still show the English.
void FindEnglishLiterals(const nlohmann::json& node, const std::string& where,
    const std::map<std::string, std::string>& localised, std::vector<std::string>& found)
{
    const std::string path = where + "/" + node.value("name", "?");
    // The components are read to the end before anything is reported, because the one that redraws
    // the Text may come after it in the array.
    bool redrawn = false;
    std::vector<std::string> literals;
    for (const auto& component : node.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        // The kits' own views speak the system's language through SystemText.
        redrawn = redrawn || type.find("LocalizeController") != std::string::npos || type == "SystemText";
        if (type == "Text" && component.contains("text") && component["text"].is_string()) {
            literals.push_back(component["text"].get<std::string>());
        }
    }
    for (const std::string& literal : literals) {
        // The whole literal has to match, so a longer text that merely contains a known wording is
        // not reported.
        if (auto it = localised.find(literal); !redrawn && it != localised.end()) {
            found.push_back(path + ": \"" + literal + "\" has the text id " + it->second);
        }
    }
    // The redrawn flag is not passed down: a controller covers the Text on its own object, not
    // those of its children.
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        FindEnglishLiterals(child, path, localised, found);
    }
}

} // namespace

TEST(PackagedTextTable, NoTemplateWritesAnEnglishTextInPlaceOfItsTextId)
{
    UseCommittedAssets();
    LocalizeCsvParser parser;
    const auto english = parser.GetTextDictionary(EnumLanguageSetting::English);
    const auto japanese = parser.GetTextDictionary(EnumLanguageSetting::Japanese);
    const auto chinese = parser.GetTextDictionary(EnumLanguageSetting::Chinese);
    const auto names = parser.GetNameDictionary();
    // Maps an English wording to the name of its text. When several ids share a wording, the first
    // one put in stays, which is enough to report it.
    std::map<std::string, std::string> localised;
    for (const auto& [id, text] : english) {
        // A text that is the same in all three languages can't show the wrong one, so it is left
        // out. The at() calls throw if a language lacks the id.
        if (!text.empty() && (japanese.at(id) != text || chinese.at(id) != text)) {
            localised.emplace(text, names.at(id));
        }
    }

    const auto prefabs = Paths::PackagedDataPath() / "Prefabs";
    std::vector<std::string> found;
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefabs)) {
        // Palette files are left out of both the search and the count.
        if (entry.path().extension() != ".json" || entry.path().stem() == "Palette") {
            continue;
        }
        std::ifstream in(entry.path());
        const auto file = "assets/Prefabs/" + std::filesystem::relative(entry.path(), prefabs).string();
        // Expanding first lets the search see the tree that a template yields, not just what its
        // file spells out.
        const auto tree = TemplateExpander::Expand(nlohmann::json::parse(in), file);
        FindEnglishLiterals(tree, file, localised, found);
        ++templates;
    }
    // Guards against a wrong folder or filter: a search that read few or no templates would find
    // nothing and pass.
    EXPECT_GT(templates, 20);
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}
