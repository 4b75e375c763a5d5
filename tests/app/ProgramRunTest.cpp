#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/Pixels.h"
#include "tests/support/TempDir.h"

namespace {

// The program itself, as a player or a CI job starts it.
class ProgramRun : public testing::Test {
protected:
    static std::filesystem::path Program() { return BRIMVALE_PROGRAM; }

    // Runs the program with a script; returns its exit code and what it wrote to stderr.
    std::pair<int, std::string> Run(const std::string& script, const std::string& extra = "")
    {
        std::ofstream(dir / "script.txt") << script;
        const std::string command = Program().string() + " --headless --data-dir " + (dir / "data").string() +
            " --script " + (dir / "script.txt").string() + " " + extra + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        return {WEXITSTATUS(status), err};
    }

    // A returning player's data folder: the first-run questions are answered.
    std::string ReturningPlayer()
    {
        std::ofstream(dir / "seed.json") << R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}})";
        return "--seed " + (dir / "seed.json").string();
    }

    // The "time" of each line of a log in the data folder.
    std::vector<std::string> Stamps(const std::string& log)
    {
        std::vector<std::string> out;
        std::ifstream in(dir / "data" / log);
        for (std::string line; std::getline(in, line);) {
            out.push_back(nlohmann::json::parse(line).value("time", ""));
        }
        return out;
    }

    TempDir dir;
};

// A game left running on a data folder: started with its output on a pipe, and read
// until its main scene loads, by which time it holds the folder.
class RunningGame {
public:
    RunningGame(
        const std::filesystem::path& program, const std::filesystem::path& data, const std::filesystem::path& script)
    {
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string programText = program.string(), dataText = data.string(), scriptText = script.string();
        std::vector<char*> argv{const_cast<char*>(programText.c_str()), const_cast<char*>("--headless"),
            const_cast<char*>("--data-dir"), const_cast<char*>(dataText.c_str()), const_cast<char*>("--script"),
            const_cast<char*>(scriptText.c_str()), nullptr};
        if (posix_spawn(&_pid, programText.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        _out = ::fdopen(out[0], "r");
    }
    ~RunningGame()
    {
        Kill();
        if (_out) {
            std::fclose(_out);
        }
    }
    // Blocks on the game's own output; false when it ended first.
    bool WaitForLine(const std::string& text)
    {
        std::array<char, 512> line{};
        while (_out && std::fgets(line.data(), line.size(), _out)) {
            if (std::string(line.data()).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // As a crash or kill -9 ends it: nothing of its own runs on the way out.
    void Kill()
    {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
};

TEST_F(ProgramRun, ScriptTapsAndChecks)
{
    auto [code, err] = Run("# the splash screen, once the main scene has shown it\n"
                           "wait 0.1\n"
                           "expect-active ScreenCanvas/ScreenSplashView\n"
                           "expect-text ScreenCanvas/ScreenSplashView/Wordmark Brimvale\n"
                           "tap ScreenCanvas/ScreenSplashView/Wordmark\n"
                           "wait 0.25\n"
                           "drag ScreenCanvas/ScreenSplashView/Wordmark 0 400\n"
                           "back\n"
                           "pause\n"
                           "wait 0.1\n"
                           "resume\n"
                           "key A\n"
                           "key L\n"
                           "type nothing is focused\n"
                           "expect-active ScreenCanvas/ScreenSplashView\n"
                           "screenshot " +
        (dir / "shot.png").string() + "\n");
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(ProgramRun, AFailedLineExitsNonZeroNamingIt)
{
    struct Case {
        std::string script;
        std::string says;
    };
    const std::array<Case, 4> cases{{
        {"wait 0.1\nexpect-text ScreenCanvas/ScreenSplashView/Wordmark Never\n",
            "line 2: expect-text ScreenCanvas/ScreenSplashView/Wordmark Never: the text is \"Brimvale\""},
        {"\n# nothing yet\ntap Canvas/Nowhere\n", "line 3: tap Canvas/Nowhere: no object at Canvas/Nowhere"},
        {"jump\n", "line 1: jump: unknown command"},
        {"wait 10\n", "ended by --run-for at line 1: wait 10"},
    }};
    for (const auto& c : cases) {
        auto [code, err] = Run(c.script, "--run-for 2");
        EXPECT_NE(code, 0) << c.script;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(ProgramRun, AFolderForAScriptOrAnEmptyDataFolderIsABadArgument)
{
    for (const std::string& args : {"--script " + dir.Path().string(), std::string("--data-dir ''")}) {
        const std::string command =
            Program().string() + " --headless --run-for 1 " + args + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(WEXITSTATUS(status), 2) << args << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(ProgramRun, ScreenshotOnExit)
{
    auto [code, err] = Run("wait 0.1\n", "--screenshot " + (dir / "exit.png").string());
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(Pixels::Load(dir / "exit.png").Width(), 540);
}

TEST_F(ProgramRun, WhenTheGameQuitsItselfTheScriptSaysSo)
{
    // Back on the bare home screen quits, long before --run-for ends the run.
    auto [code, err] = Run("wait 3\nback\nwait 5\n", ReturningPlayer() + " --run-for 60");
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find("script ended by the game quitting at line 3: wait 5"), std::string::npos) << err;
    EXPECT_EQ(err.find("--run-for"), std::string::npos) << err;
}

TEST_F(ProgramRun, KitLogsStampTheConfiguredClock)
{
    ::setenv("TZ", "UTC", 1);
    ::setenv("BRIMVALE_CLOCK_START", "2026-03-02 06:59:00", 1);
    const std::string area = "ScreenCanvas/ScreenHomeView/SafeArea";
    auto [code, err] = Run("wait 3\n"
                           "tap " +
            area + "/Foot/HelpButton\n" +
            "wait 1\n"
            "tap PopupCanvas/PopUpHelpView/SafeArea/BackButton\n"
            "wait 10\n"
            "tap " +
            area + "/Foot/ContactButton\n" + "wait 0.5\n",
        ReturningPlayer());
    ::unsetenv("BRIMVALE_CLOCK_START");
    ::unsetenv("TZ");
    ASSERT_EQ(code, 0) << err;
    // The help tap at about 3 s of game time, the contact tap some 11 s later.
    const auto events = Stamps("analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 18), "2026-03-02T06:59:0") << events[0];
    const auto calls = Stamps("device.jsonl");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, 18), "2026-03-02T06:59:1") << calls[0];
}

TEST_F(ProgramRun, ASecondGameOnTheSameDataFolderExitsWithOneLineAndTheFirstIsLeftAlone)
{
    std::ofstream(dir / "long.txt") << "wait 100000\n";
    RunningGame first(Program(), dir / "data", dir / "long.txt");
    ASSERT_TRUE(first.WaitForLine("Loading scene MainScene"));

    auto [code, err] = Run("wait 0.1\n", "--run-for 1");
    EXPECT_EQ(code, 1) << err;
    EXPECT_EQ(err, "brimvale: cannot start: the game is already running on " + (dir / "data").string() + "\n");
    // A seed is a start too: it is refused before it writes anything.
    std::ofstream(dir / "seed.json") << R"({"prefs": {"name": "Second"}})";
    std::tie(code, err) = Run("wait 0.1\n", "--run-for 1 --seed " + (dir / "seed.json").string());
    EXPECT_EQ(code, 1) << err;
    std::ifstream prefs(dir / "data" / "prefs.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(prefs)), {}).find("Second"), std::string::npos);

    // The system lets go of the folder however the first game ends.
    first.Kill();
    std::tie(code, err) = Run("wait 0.1\n", "--run-for 1");
    EXPECT_EQ(code, 0) << err;
}

// In a window the sound device opens once the splash is up: the splash's switch sound is
// still heard from its start, at the volume the store holds. SDL's disk driver writes
// what the device was given to a file.
TEST_F(ProgramRun, InAWindowTheSplashSoundIsHeardAtTheStoredVolume)
{
    std::ofstream(dir / "script.txt") << "wait 0.6\n";
    const auto heard = [&](const std::string& volume) {
        const auto seed = dir / ("seed" + volume + ".json");
        std::ofstream(seed) << R"({"store": {"SettingTable": [{"Name": "sfx_volume", "Value": ")" << volume
                            << R"("}]}})";
        const auto sound = dir / ("sound" + volume + ".raw");
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + sound.string() +
            " " + Program().string() + " --data-dir " + (dir / ("data" + volume)).string() + " --seed " +
            seed.string() + " --script " + (dir / "script.txt").string() + " --run-for 5 2>/dev/null";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << volume;
        std::ifstream in(sound, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_FALSE(bytes.empty()) << "the sound device never opened";
        return std::count_if(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
    };
    EXPECT_GT(heard("1"), 0);
    EXPECT_EQ(heard("0"), 0);
}

TEST_F(ProgramRun, WithoutADisplayAWindowRunStopsAndPointsAtHeadless)
{
    // As over ssh: no display, and no video driver asked for. A runtime folder of its
    // own keeps the desktop libraries' probing quiet.
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + (dir / "runtime").string() + " " +
        Program().string() + " --run-for 1 --data-dir " + (dir / "data").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "err.txt");
    std::string err((std::istreambuf_iterator<char>(in)), {});
    if (WEXITSTATUS(status) == 0 && err.find("no display") == std::string::npos) {
        GTEST_SKIP() << "this machine has a display driver that needs no display server";
    }
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no display was found"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless runs without one"), std::string::npos) << err;
}

} // namespace

// The embedded board needs no PostgreSQL client: the program starts without loading it,
// nor the libraries it brings along, and opens it only for the shared board.
TEST_F(ProgramRun, StartsWithoutThePostgresClientLibrary)
{
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 " + Program().string() + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string loaded;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe)) {
        loaded += line.data();
    }
    pclose(pipe);
    EXPECT_NE(loaded.find("libSDL2"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("libpq"), std::string::npos) << loaded;
}
