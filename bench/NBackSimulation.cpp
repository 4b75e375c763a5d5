// Plays many sessions on the real trial generator and prints, per N and channel, how
// often a trial repeats the trial N back. A program of its own: its main replaces the
// benchmark runner's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ProgramIdentity.h"
#include "bench/BenchStore.h"
#include "data/TableSetting.h"
#include "engine/QuestManager.h"
#include "platform/core/Random.h"

namespace {

constexpr int TRIALS = 15;

// Matches are counted only on trials that have a trial N back, so matches and trialsWithTarget
// both stay within trials.
struct Tally {
    std::int64_t matches = 0;
    std::int64_t trials = 0;
    std::int64_t trialsWithTarget = 0;
};

} // namespace

int main(int argc, char** argv)
{
    ProgramIdentity::HandIn();
    // Text that does not start with a number parses as 0, so it ends at the usage message like 0
    // or a negative count.
    const long sessions = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    if (sessions <= 0) {
        std::fprintf(stderr, "usage: %s [sessions]\n", argv[0]);
        return 2;
    }
    BenchStore store;
    Random::InitState(20261227);
    // Seeded once for the whole run: each level goes on from where the one before stopped, so the
    // session count also changes which seeds later levels get.
    std::mt19937 seeds(42);

    std::printf(
        "%ld sessions of %d trials per N; a match repeats, on its channel, the trial N back\n\n", sessions, TRIALS);
    std::printf(
        "%-3s %-9s %16s %22s %20s\n", "N", "channel", "share of trials", "share of trials with", "matches per session");
    std::printf("%-3s %-9s %16s %22s %20s\n", "", "", "that match", "a trial N back", "(mean)");
    for (int n = 1; n <= 8; ++n) {
        // The manager is not handed n, so the level has to be in the settings before the first
        // manager of this level is built.
        TableSetting::Update(TableSetting::NLEVEL, std::to_string(n));
        Tally sound;
        Tally position;
        for (long s = 0; s < sessions; ++s) {
            // A new game screen per session, with fresh steps and generators.
            const std::uint32_t soundSeed = seeds();
            // Drawn in its own statement after the sound seed, because the order of two draws
            // inside one argument list would be unspecified.
            const std::uint32_t positionSeed = seeds();
            QuestManager manager(soundSeed, positionSeed, &Random::Value);
            manager.Init();
            std::vector<QuestPtr> trials;
            trials.reserve(TRIALS);
            for (int k = 1; k <= TRIALS; ++k) {
                QuestPtr quest = manager.GetNextQuest();
                // k counts from 1, so with n = 3 trials 1 to 3 have no target and 4 to 15 do, 12
                // per session.
                const bool hasTarget = k > n;
                for (auto [channel, tally] :
                    {std::pair{EnumQuestType::Sound, &sound}, {EnumQuestType::Position, &position}}) {
                    ++tally->trials;
                    if (hasTarget) {
                        ++tally->trialsWithTarget;
                        // The list holds only the k - 1 earlier trials here: k = 4 with n = 3
                        // gives index 0, the first trial.
                        tally->matches += trials[static_cast<std::size_t>(k - 1 - n)]->IsCorrect(channel, *quest);
                    }
                }
                // Added only after both channels are compared, since the move gives the quest
                // away.
                trials.push_back(std::move(quest));
            }
        }
        for (auto [name, tally] : {std::pair{"sound", &sound}, {"position", &position}}) {
            const double share = static_cast<double>(tally->matches) / static_cast<double>(tally->trials);
            // The zero case arises only if TRIALS is not above n.
            const double shareWithTarget = tally->trialsWithTarget
                ? static_cast<double>(tally->matches) / static_cast<double>(tally->trialsWithTarget)
                : 0.0;
            const double perSession = static_cast<double>(tally->matches) / static_cast<double>(sessions);
            std::printf(
                "%-3d %-9s %15.2f%% %21.2f%% %20.3f\n", n, name, 100 * share, 100 * shareWithTarget, perSession);
        }
    }
    return 0;
}
