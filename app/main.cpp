/*
 * Runs the program from its command line and turns the outcome into an exit code: 2 for arguments
 * that cannot be parsed, 1 for a failed start, 0 after the help or version text, and otherwise
 * what App::Run returns. The identity goes in first, because the version text is read from
 * AppInfo.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/ProgramIdentity.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv)
{
    ProgramIdentity::HandIn();
    CommandLine cmd;
    try {
        // argv[0] is the program's own name, so parsing starts after it.
        cmd = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale: %s\n", e.what());
        return 2;
    }
    if (cmd.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("brimvale %s\n", AppInfo::Version().c_str());
        return 0;
    }

    AppOptions options;
    options.dataDir = cmd.dataDir ? *cmd.dataDir : Paths::DefaultPersistentDataPath();
    options.headless = cmd.headless;
    options.runFor = cmd.runFor;
    options.script = cmd.script;
    options.seed = cmd.seed;
    options.screenshot = cmd.screenshot;
    options.fromNotification = cmd.fromNotification;
    // Without a size the width and height keep the defaults of AppOptions.
    if (cmd.windowSize) {
        std::tie(options.width, options.height) = *cmd.windowSize;
    }
    App app(options);
    try {
        // The data store's start-up (SQLiteDefault::Initialize) runs inside, after
        // the data folder is set.
        app.Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale: cannot start: %s\n", e.what());
        return 1;
    }
    return app.Run();
}
