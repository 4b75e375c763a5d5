#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "data/SQLiteDefault.h"
#include "platform/core/AppInfo.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"


int main(int argc, char** argv)
{
    CommandLine cmd;
    try {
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
    if (cmd.script || cmd.screenshot) {
        std::fprintf(stderr, "brimvale: --script and --screenshot need the interface, which this build does not have yet\n");
        return 2;
    }

    MainThreadQueue::SetMainThread();
    try {
        auto dataDir = cmd.dataDir ? *cmd.dataDir : Paths::DefaultPersistentDataPath();
        std::filesystem::create_directories(dataDir);
        Paths::SetPersistentDataPath(dataDir);
        Log::OpenFile(dataDir / "brimvale.log");
        if (!cmd.headless) {
            Log::Write("This build has no window yet; running headless.");
        }
        FrameLoop::UseVirtualClock();
        // Stands for the entry scene's first use of the store.
        SQLiteDefault::Initialize();


    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale: cannot start: %s\n", e.what());
        return 1;
    }
    return FrameLoop::Run(cmd.runFor ? *cmd.runFor : -1);
}
