#pragma once

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

// What one whole run of a program took: its wall seconds from the launch to its end, and
// the processor seconds it used (user and system, all its threads).
struct ProgramRun {
    double seconds = -1;
    double cpuSeconds = 0;
    bool Ok() const { return seconds >= 0; }
};

// Runs a program with these arguments to its end, its error stream silenced (and its
// output too when `quiet`); a run that failed to start or exited with another code than
// 0 is not Ok.
inline ProgramRun RunProgram(std::vector<std::string> all, bool quiet = false)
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
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProgramRun run;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

// One whole run's wall seconds, or -1 when it failed.
inline double TimeProgramRun(std::vector<std::string> all) { return RunProgram(std::move(all)).seconds; }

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
