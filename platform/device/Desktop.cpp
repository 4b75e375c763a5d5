#include "platform/device/Desktop.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.h"

extern char** environ;

namespace {

std::atomic<bool> headlessMode{true};

std::mutex& ClipboardMutex()
{
    static std::mutex m;
    return m;
}

std::string& HeadlessClipboard()
{
    static std::string text;
    return text;
}

} // namespace

void Desktop::SetHeadless(bool headless) { headlessMode = headless; }
bool Desktop::IsHeadless() { return headlessMode; }

bool Desktop::Open(const std::string& target)
{
    if (IsHeadless()) {
        return false;
    }
    // The target is one argument of the opener: no shell ever reads it.
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // The opener ends once it has handed over; reap it so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool Desktop::OpenFolder(const std::filesystem::path& folder)
{
    // Absolute, so a folder named like an option is never read as one.
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec);
    return Open((ec ? folder : absolute).string());
}

void Desktop::SetClipboardText(const std::string& text)
{
    if (IsHeadless()) {
        std::lock_guard lock(ClipboardMutex());
        HeadlessClipboard() = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Cannot set the clipboard: ") + SDL_GetError());
    }
}

std::string Desktop::GetClipboardText()
{
    if (IsHeadless()) {
        std::lock_guard lock(ClipboardMutex());
        return HeadlessClipboard();
    }
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}
