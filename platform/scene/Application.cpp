/*
 * Merges two reasons to pause, being left and being covered, into one state and broadcasts only
 * when that merged state changes.
 */
#include "platform/scene/Application.h"

#include "platform/core/FrameLoop.h"
#include "platform/scene/Lifecycle.h"

namespace {
bool left = false;
bool covered = false;

void Change(bool& flag, bool value)
{
    const bool was = left || covered;
    flag = value;
    // With left already true, setting covered leaves now equal to was, so nothing is sent.
    if (const bool now = left || covered; now != was) {
        Lifecycle::BroadcastPause(now);
    }
}
} // namespace

void Application::SetPaused(bool value) { Change(left, value); }

void Application::SetCovered(bool value) { Change(covered, value); }

bool Application::IsPaused() { return left || covered; }

void Application::Quit() { FrameLoop::RequestQuit(0); }
