#pragma once

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

// One whole run of the program with these arguments, its error stream silenced: the
// seconds it took, or -1 when it failed.
inline double TimeProgramRun(std::vector<std::string> all)
{
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

// Times whole runs of the program with these arguments; a run that fails marks the
// benchmark with `failure`.
inline void TimeProgramRuns(benchmark::State& state, std::vector<std::string> all, const char* failure)
{
    for (auto _ : state) {
        const double took = TimeProgramRun(all);
        if (took < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(took);
    }
}
