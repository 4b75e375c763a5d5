/*
 * Keeps one program-wide list of top-level tweens and drives it from a frame loop hook. Add stamps
 * a tween with the current frame and appends it. Update advances the entries that are due, then
 * drops those that died or joined a sequence, and releases the dead ones last. Callbacks run in
 * the middle of these walks and may add or end tweens, so the loops work on copies or on a count
 * fixed beforehand.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenBody.h"

namespace {

struct ManagerState {
    std::vector<std::shared_ptr<TweenBody>> tweens;
    int hook = 0;
    std::mt19937 random{std::random_device{}()};
};

ManagerState& S()
{
    static ManagerState state;
    return state;
}

void EnsureHook()
{
    auto& s = S();
    // Zero means no hook was ever added. The HasHook test adds a fresh one if the frame loop has
    // since dropped the old id, and otherwise keeps a second hook from moving tweens twice a
    // frame.
    if (s.hook == 0 || !FrameLoop::HasHook(s.hook)) {
        s.hook = FrameLoop::AddHook(FramePhase::Tweens, [] { TweenManager::Update(EngineTime::DeltaTime()); });
    }
}

// A tween that joined a sequence counts as gone from this list although it may still be alive.
bool Gone(const std::shared_ptr<TweenBody>& tween) { return tween->IsDead() || tween->IsInSequence(); }

} // namespace

void TweenManager::Add(std::shared_ptr<TweenBody> tween)
{
    tween->createdFrame = EngineTime::FrameCount();
    S().tweens.push_back(std::move(tween));
    EnsureHook();
}

void TweenManager::Update(double deltaTime)
{
    auto& s = S();
    // A clock set back must not run tweens backwards.
    deltaTime = std::max(0.0, deltaTime);
    const auto frame = EngineTime::FrameCount();
    // Tweens made by callbacks below lie past `count` and wait for the next frame.
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween can reallocate the vector while
        // this one is advancing.
        auto tween = s.tweens[i];
        if (Gone(tween) || !tween->IsPlaying() || tween->createdFrame == frame) {
            continue;
        }
        try {
            tween->Advance(deltaTime);
        } catch (const std::exception& e) {
            // One faulty callback must not stop every animation of the program.
            Log::Error(std::string("A tween failed and was stopped: ") + e.what());
            try {
                tween->Kill();
            } catch (const std::exception& again) {
                Log::Error(std::string("A tween failed as it was stopped: ") + again.what());
            }
        }
    }

    std::vector<std::shared_ptr<TweenBody>> ended;
    std::erase_if(s.tweens, [&](const std::shared_ptr<TweenBody>& tween) {
        if (!Gone(tween)) {
            return false;
        }
        // A tween that left for a sequence is dropped without a release, since it is still in use
        // there.
        if (tween->IsDead() && !tween->IsInSequence()) {
            ended.push_back(tween);
        }
        return true;
    });
    // Released only once erase_if has finished, so nothing a release sets off can touch the list
    // while it is being compacted.
    for (auto& tween : ended) {
        tween->Release();
    }
}

int TweenManager::Kill(const void* target, bool complete)
{
    // Copied: completing a tween may start others.
    auto tweens = S().tweens;
    int count = 0;
    for (auto& tween : tweens) {
        // Tested at each step, because ending an earlier tween may have ended this one too.
        if (!Gone(tween)) {
            count += tween->KillTarget(target, complete);
        }
    }
    return count;
}

std::size_t TweenManager::Count()
{
    std::size_t count = 0;
    for (auto& tween : S().tweens) {
        count += Gone(tween) ? 0 : 1;
    }
    return count;
}

std::mt19937& TweenManager::Random() { return S().random; }

void TweenManager::SetRandomSeed(std::uint32_t seed) { S().random.seed(seed); }

void TweenManager::Clear()
{
    auto tweens = std::move(S().tweens);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    S().tweens.clear();
    for (auto& tween : tweens) {
        tween->Release();
        tween->Kill();
    }
}
