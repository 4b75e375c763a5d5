#include "platform/ui/ScreenCapture.h"

#include <atomic>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRenderer.h"

void ScreenCapture::Write(RenderDevice& device, const std::filesystem::path& file)
{
    device.BeginFrame(UiRenderer::BACKGROUND);
    UiRenderer::Draw(device);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    // A name of its own: two captures of one file may be under way at once.
    static std::atomic<unsigned> captures{0};
    auto aside = file;
    aside += "." + std::to_string(::getpid()) + "-" + std::to_string(captures++) + ".part";
    device.SavePng(aside);
    std::error_code ec;
    std::filesystem::rename(aside, file, ec);
    if (ec) {
        std::filesystem::remove(aside, ec);
        throw std::runtime_error("cannot write " + file.string());
    }
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName)
{
    const std::filesystem::path file = std::filesystem::path(fileName).is_absolute()
        ? std::filesystem::path(fileName)
        : Paths::PersistentDataPath() / fileName;
    auto hook = std::make_shared<int>(0);
    *hook = FrameLoop::AddHook(FramePhase::Render, [file, hook] {
        FrameLoop::RemoveHook(*hook);
        try {
            // Drawn apart from the window, so the capture never disturbs what is shown.
            auto device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());
            Write(*device, file);
        } catch (const std::exception& e) {
            Log::Error(std::string("Screen capture failed: ") + e.what());
        }
    });
}
