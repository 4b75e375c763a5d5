#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Every packaged template, built with the program's own components: a field that no
// component binds, a reference that leads nowhere or a type that is not registered
// fails here, also for a template that no other test opens.
TEST(PackagedTemplates, EveryTemplateBuildsWithAllItsFieldsBound)
{
    HeadlessApp app;
    const auto prefabs = Paths::PackagedDataPath() / "Prefabs";
    std::vector<std::string> failures;
    int built = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefabs)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "Palette") {
            continue;
        }
        auto path = ("Prefabs" / std::filesystem::relative(entry.path(), prefabs)).replace_extension().string();
        try {
            EXPECT_NE(Templates::Build(path), nullptr) << path;
            ++built;
        } catch (const TemplateError& e) {
            failures.push_back(e.what());
        }
    }
    EXPECT_GT(built, 40);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}

// A misspelt field on one of the program's own components is an error that names it,
// not a value quietly left at its default.
TEST(PackagedTemplates, AnUnknownFieldOfAGameComponentFailsNamingIt)
{
    HeadlessApp app;
    for (const char* type : {"MainView", "PopupConfirm", "FilterBtn", "ProfileView"}) {
        const std::string text =
            R"({"name": "R", "components": [{"type": ")" + std::string(type) + R"(", "pauseBtnn": "R"}]})";
        try {
            Templates::BuildFromText(text, "Misspelt.json");
            ADD_FAILURE() << type << ": no error";
        } catch (const TemplateError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string(type) + ".pauseBtnn: unknown field"), std::string::npos) << message;
            EXPECT_NE(message.find("Misspelt.json"), std::string::npos) << message;
        }
    }
}

} // namespace
