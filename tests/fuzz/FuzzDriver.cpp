// Runs a fuzz target where libFuzzer is not available (GCC builds): every input of the
// corpus, then random mutations of them for the time given. It takes libFuzzer's own
// flags (-max_total_time=, -runs=, -seed=, then folders or files), so one command line
// serves both. An input that crashes the target or stalls it for 10 seconds is written
// to crash-input in the working folder.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t MAX_INPUT = 1 << 16;
constexpr unsigned STALL_SECONDS = 10;

// The input being run, for the signal handler, which may only make plain system calls.
std::vector<std::uint8_t> g_current;

void SaveCurrentAndDie(int signal)
{
    int fd = ::open("crash-input", O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, g_current.data(), g_current.size());
        ::close(fd);
    }
    const char* what = signal == SIGALRM ? "fuzz: an input stalled; saved as crash-input\n"
                                         : "fuzz: an input crashed; saved as crash-input\n";
    (void)!::write(2, what, std::strlen(what));
    ::signal(signal, SIG_DFL);
    if (signal == SIGALRM) {
        ::_exit(1);
    }
    ::raise(signal);
}

void InstallHandlers()
{
    // A stack overflow needs a stack of its own to be reported on.
    static std::vector<char> altStack(1 << 16);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    ::sigaltstack(&ss, nullptr);
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM}) {
        struct sigaction sa {};
        sa.sa_handler = SaveCurrentAndDie;
        sa.sa_flags = SA_ONSTACK;
        ::sigaction(s, &sa, nullptr);
    }
}

void Run(const std::vector<std::uint8_t>& input)
{
    g_current = input;
    ::alarm(STALL_SECONDS);
    LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
    ::alarm(0);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pieces that the readers treat specially, so mutations reach past the first check.
const std::vector<std::string> TOKENS = {"[", "]", "{", "}", "\"", ":", ",", "1e400", "-1", "0.5",
    "18446744073709551616", "\t", "\n", "\r", "\\n", "null", "true", "\"m\"", "\"i\"", "\"t\"", "\"d\"", "<svg",
    " width=\"", " viewBox=\"", "\x89PNG\r\n\x1a\n", "IHDR", "\xff\xff\xff\xff"};

std::vector<std::uint8_t> Mutate(
    std::vector<std::uint8_t> data, const std::vector<std::vector<std::uint8_t>>& corpus, std::mt19937_64& random)
{
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    const int steps = 1 + static_cast<int>(pick(8));
    for (int step = 0; step < steps; ++step) {
        switch (pick(7)) {
        case 0: // flip a bit
            if (!data.empty()) {
                data[pick(data.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            }
            break;
        case 1: // a random byte
            data.insert(data.begin() + static_cast<long>(pick(data.size() + 1)), static_cast<std::uint8_t>(random()));
            break;
        case 2: { // drop a piece
            if (data.empty()) {
                break;
            }
            std::size_t at = pick(data.size());
            std::size_t n = 1 + pick(std::min<std::size_t>(data.size() - at, 16));
            data.erase(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
            break;
        }
        case 3: { // repeat a piece, many times: deep nesting and long runs
            if (data.empty()) {
                break;
            }
            std::size_t at = pick(data.size());
            std::size_t n = 1 + pick(std::min<std::size_t>(data.size() - at, 4));
            std::vector<std::uint8_t> piece(
                data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
            std::size_t times = 1 + pick(pick(2) ? 8 : 4000);
            for (std::size_t i = 0; i < times && data.size() < MAX_INPUT; ++i) {
                data.insert(data.begin() + static_cast<long>(at), piece.begin(), piece.end());
            }
            break;
        }
        case 4: { // a token
            const auto& t = TOKENS[pick(TOKENS.size())];
            data.insert(data.begin() + static_cast<long>(pick(data.size() + 1)), t.begin(), t.end());
            break;
        }
        case 5: { // splice in a piece of another input
            const auto& other = corpus[pick(corpus.size())];
            if (other.empty()) {
                break;
            }
            std::size_t at = pick(other.size());
            std::size_t n = 1 + pick(std::min<std::size_t>(other.size() - at, 64));
            data.insert(data.begin() + static_cast<long>(pick(data.size() + 1)), other.begin() + static_cast<long>(at),
                other.begin() + static_cast<long>(at + n));
            break;
        }
        default: // an interesting byte in place
            if (!data.empty()) {
                static const std::uint8_t INTERESTING[] = {0, 0x7f, 0x80, 0xff, '0', '9', '"', '\\'};
                data[pick(data.size())] = INTERESTING[pick(sizeof INTERESTING)];
            }
            break;
        }
        if (data.size() > MAX_INPUT) {
            data.resize(MAX_INPUT);
        }
    }
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 0;
    long long runs = -1;
    std::uint64_t seed = std::random_device{}();
    std::vector<std::vector<std::uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0) {
            seconds = std::atof(a.c_str() + 16);
        } else if (a.rfind("-runs=", 0) == 0) {
            runs = std::atoll(a.c_str() + 6);
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        } else if (a.rfind("-", 0) == 0) {
            // Other libFuzzer flags mean nothing here.
        } else if (std::filesystem::is_directory(a)) {
            for (const auto& entry : std::filesystem::directory_iterator(a)) {
                if (entry.is_regular_file()) {
                    corpus.push_back(ReadFile(entry.path()));
                }
            }
        } else {
            corpus.push_back(ReadFile(a));
        }
    }
    InstallHandlers();
    if (corpus.empty()) {
        corpus.emplace_back();
    }
    for (const auto& input : corpus) {
        Run(input);
    }
    std::mt19937_64 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long long done = 0;
    while ((runs < 0 && seconds > 0 && std::chrono::steady_clock::now() < end) || (runs >= 0 && done < runs)) {
        Run(Mutate(corpus[random() % corpus.size()], corpus, random));
        ++done;
    }
    std::printf("fuzz: %zu corpus inputs and %lld mutations passed (seed %llu)\n", corpus.size(), done,
        static_cast<unsigned long long>(seed));
    return 0;
}
