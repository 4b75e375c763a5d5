/*
 * Runs the Python template formatter as a separate process on files in a temporary folder, then
 * checks its exit code, what it printed and the text left on disk. Each Run replaces output, so
 * check it before the next one. The tests expect 0 for success, 1 when --check finds a file that
 * differs and 2 for a template that cannot be formatted.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

class FormatTemplatesTest : public testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        const auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The tool's exit code; what it prints goes to `output`.
    int Run(const std::string& arguments)
    {
        // 2>&1 has to follow the file redirection, or error messages would miss out.txt.
        const std::string command = "python3 " BRIMVALE_TEST_SOURCE_DIR "/tools/format_templates.py " + arguments +
            " >" + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        output = Read(dir / "out.txt");
        // std::system returns a wait status, not the exit code itself: on Linux an exit with 2
        // arrives as 512. A run that did not exit normally gives -1, which matches no expected
        // code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir dir;
    std::string output;
};

} // namespace

TEST_F(FormatTemplatesTest, WritesTheOneLayoutKeepingOrderAndTextsAndAgainChangesNothing)
{
    // The line breaks inside sizeDelta and before children must not survive, while the Japanese
    // text must come back as it is, not as escapes.
    const auto file = Write("T.json",
        R"({"name":"Root","rect":{"sizeDelta":[
0,
0]},"components":[{"type":"Image","color":"@surface"},{"type":"Text","text":"見出し","fontSize":"@heading","color":"@ink","alignment":"MiddleCenter","bestFit":true,"minSize":"@headingMin","maxSize":"@heading"}],
"children":[{"include":"Common/Card","name":"Panel","set":{"Label:Text.text":"OK"}},{"name":"Leaf","active":false}]})");
    ASSERT_EQ(Run(file.string()), 0) << output;
    // Nodes one key a line, components one a line, children as nodes; a component too
    // long for a line is broken one key a line.
    EXPECT_EQ(Read(file), R"({
  "name": "Root",
  "rect": {"sizeDelta": [0, 0]},
  "components": [
    {"type": "Image", "color": "@surface"},
    {
      "type": "Text",
      "text": "見出し",
      "fontSize": "@heading",
      "color": "@ink",
      "alignment": "MiddleCenter",
      "bestFit": true,
      "minSize": "@headingMin",
      "maxSize": "@heading"
    }
  ],
  "children": [
    {
      "include": "Common/Card",
      "name": "Panel",
      "set": {"Label:Text.text": "OK"}
    },
    {
      "name": "Leaf",
      "active": false
    }
  ]
}
)");
    const std::string formatted = Read(file);
    // The tool's own output must pass the check, and a second formatting must leave it identical.
    EXPECT_EQ(Run("--check " + file.string()), 0) << output;
    EXPECT_EQ(Run(file.string()), 0) << output;
    EXPECT_EQ(Read(file), formatted);
}

TEST_F(FormatTemplatesTest, CheckNamesTheFilesThatDifferAndLeavesThem)
{
    const auto good = Write("Good.json", "{\n  \"name\": \"A\"\n}\n");
    const auto bad = Write("Bad.json", R"({"name": "B"})");
    EXPECT_EQ(Run("--check " + good.string() + " " + bad.string()), 1);
    // Exact equality also proves that the well-formatted file is not named and nothing else is
    // printed.
    EXPECT_EQ(output, bad.string() + "\n");
    EXPECT_EQ(Read(bad), R"({"name": "B"})");
}

TEST_F(FormatTemplatesTest, ATemplateThatWouldLoseSomethingFailsNamingItAndStaysAsItWas)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // A repeated key is valid to many JSON parsers, which silently keep one value, so formatting
    // would lose "A"; the trailing comma is a plain syntax error.
    for (const Case& c :
        {Case{R"({"name": "A", "name": "B"})", "\"name\" appears twice"}, Case{R"({"name": "A",})", "Expecting"}}) {
        SCOPED_TRACE(c.text);
        const auto file = Write("Broken.json", c.text);
        EXPECT_EQ(Run(file.string()), 2);
        EXPECT_NE(output.find(file.string()), std::string::npos) << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        // The failed run must not have emptied or partly rewritten the file.
        EXPECT_EQ(Read(file), c.text);
    }
}
