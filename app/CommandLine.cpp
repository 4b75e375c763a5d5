/*
 * Turns the program's arguments into a filled CommandLine and supplies the help text. Parse walks
 * the list once with a single index, and Value moves that same index past a flag's value, so the
 * loop goes on at the next flag. A bad argument throws std::invalid_argument, so the caller gets a
 * complete result or none. A flag given twice keeps its last value. Asking for help or the version
 * just sets a field, so a later mistake still throws.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The next argument is taken whatever it looks like, so "--from-notification -5" yields -5. The
// result refers into args and lives as long as that list does.
const std::string& Value(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size()) {
        throw std::invalid_argument(args[i] + " needs a value");
    }
    return args[++i];
}

// Large enough for any desktop; a bigger picture is a typing mistake, not a window.
constexpr int MAX_WINDOW_SIDE = 8192;

std::pair<int, int> WindowSize(const std::string& v)
{
    int width = 0, height = 0, used = 0;
    // sscanf alone is too lenient. %n gives the characters read, so "540x960px" stops at 7 of 9
    // and is refused; the five-digit limit keeps each number inside an int; the digit test turns
    // away blanks and signs that %d would accept, as in "+540x960".
    if (std::sscanf(v.c_str(), "%5dx%5d%n", &width, &height, &used) != 2 || used != static_cast<int>(v.size()) ||
        width < 1 || height < 1 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE ||
        v.find_first_not_of("0123456789x") != std::string::npos) {
        throw std::invalid_argument("--window-size needs WIDTHxHEIGHT in pixels (1 to " +
            std::to_string(MAX_WINDOW_SIDE) + " each), such as 1280x720, not \"" + v + "\"");
    }
    return {width, height};
}

} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args)
{
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--data-dir") {
            const auto& v = Value(args, i);
            if (v.empty()) {
                throw std::invalid_argument("--data-dir needs a folder, not an empty text");
            }
            c.dataDir = v;
        } else if (a == "--run-for") {
            const auto& v = Value(args, i);
            std::size_t used = 0;
            // Starting below zero catches an empty text: stod throws, used and the length are both
            // 0, and the negative seconds still refuse it. "10s" fails with 2 of 3 characters
            // used, and "inf", which stod reads, fails as not finite.
            double seconds = -1;
            try {
                seconds = std::stod(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != v.size() || !std::isfinite(seconds) || seconds < 0) {
                throw std::invalid_argument("--run-for needs a number of seconds, not \"" + v + "\"");
            }
            c.runFor = seconds;
        } else if (a == "--script") {
            const auto& v = Value(args, i);
            std::error_code ec;
            // A folder reads as an empty script, which would pass without running anything.
            if (v.empty() || std::filesystem::is_directory(v, ec)) {
                throw std::invalid_argument("--script needs a file, not \"" + v + "\"");
            }
            c.script = v;
        } else if (a == "--screenshot") {
            c.screenshot = Value(args, i);
        } else if (a == "--from-notification") {
            const auto& v = Value(args, i);
            std::size_t used = 0;
            int id = 0;
            try {
                id = std::stoi(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // An empty text leaves used equal to its length, both 0, so zero is tested on its own.
            if (used == 0 || used != v.size()) {
                throw std::invalid_argument("--from-notification needs a notification id, not \"" + v + "\"");
            }
            c.fromNotification = id;
        } else if (a == "--seed") {
            c.seed = Value(args, i);
        } else if (a == "--window-size") {
            c.windowSize = WindowSize(Value(args, i));
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\" (try --help)");
        }
    }
    return c;
}

// The default 540x960 repeats the width and height in AppOptions, so the two change together.
std::string CommandLine::Usage()
{
    return "Usage: brimvale [options]\n"
           "A dual n-back brain-training game.\n"
           "\n"
           "  --data-dir DIR       keep the player's data in DIR (default: ~/.local/share/brimvale)\n"
           "  --headless           run without a window or sound, on a virtual clock\n"
           "  --run-for SECONDS    quit after this much game time\n"
           "  --script FILE        drive the game from a script, one command a line\n"
           "  --screenshot FILE    write a PNG of the last frame on exit\n"
           "  --from-notification ID\n"
           "                       start as a tap on notification ID does\n"
           "  --seed FILE          fill the data folder from a JSON file before starting\n"
           "  --window-size WxH    open the window (headless: draw the picture) at W x H pixels\n"
           "                       (default 540x960)\n"
           "  --help               show this help\n"
           "  --version            show the version\n";
}
