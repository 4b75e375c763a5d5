#include "platform/scene/Application.h"

#include "platform/core/FrameLoop.h"
#include "platform/scene/Lifecycle.h"

namespace {
bool paused = false;
}

void Application::SetPaused(bool value)
{
    if (paused == value) {
        return;
    }
    paused = value;
    Lifecycle::BroadcastPause(value);
}

bool Application::IsPaused() { return paused; }

void Application::Quit() { FrameLoop::RequestQuit(0); }
