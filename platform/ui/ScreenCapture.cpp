#include "platform/ui/ScreenCapture.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/render/Pixels.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRuntime.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRenderer.h"

namespace {

// Writes a picture whole or not at all: a reader waiting for the file never sees half.
void WritePng(const Pixels& pixels, const std::filesystem::path& file)
{
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    // A name of its own: two captures of one file may be under way at once.
    static std::atomic<unsigned> captures{0};
    auto aside = file;
    aside += "." + std::to_string(::getpid()) + "-" + std::to_string(captures++) + ".part";
    pixels.SavePng(aside);
    std::error_code ec;
    std::filesystem::rename(aside, file, ec);
    if (ec) {
        std::filesystem::remove(aside, ec);
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Encoding a screen's picture takes several frames' time, so it runs here, one at a time.
BackgroundQueue& Writer()
{
    static BackgroundQueue* queue = new BackgroundQueue(1); // outlives the scene's last objects
    return *queue;
}

// A device of its own, apart from the window's, so the capture never disturbs what is
// shown. Kept between captures: a new one would prepare every texture of the screen
// again. Never destroyed, since its textures may go at exit after the renderer's end.
RenderDevice& CaptureDevice()
{
    static RenderDevice* device = nullptr;
    if (!device || device->Width() != Screen::Width() || device->Height() != Screen::Height()) {
        delete device;
        device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height()).release();
    }
    return *device;
}

RenderDevice*& FrameDevice()
{
    static RenderDevice* device = nullptr;
    return device;
}

// Encodes and writes the picture on the writer; failures come back to the log.
void WriteLater(const std::filesystem::path& file, FramePicture picture)
{
    try {
        SdlRuntime::EnsureImage(); // on the main thread, before the writer encodes
    } catch (const std::exception& e) {
        Log::Error(std::string("Screen capture failed: ") + e.what());
        return;
    }
    Writer().Post([file, picture = std::move(picture)]() mutable {
        std::string failure;
        try {
            // Let go at once: a frame may be waiting to draw over the picture lent.
            const Pixels pixels = std::exchange(picture, FramePicture()).ToPixels();
            WritePng(pixels, file);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        MainThreadQueue::Post([failure] {
            if (!failure.empty()) {
                Log::Error("Screen capture failed: " + failure);
            }
        });
    });
}

} // namespace

void ScreenCapture::SetFrameDevice(RenderDevice* device) { FrameDevice() = device; }

void ScreenCapture::Write(RenderDevice& device, const std::filesystem::path& file)
{
    device.BeginFrame(UiRenderer::BACKGROUND);
    UiRenderer::Draw(device);
    WritePng(device.ReadPixels(), file);
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName)
{
    const std::filesystem::path file = std::filesystem::path(fileName).is_absolute()
        ? std::filesystem::path(fileName)
        : Paths::PersistentDataPath() / fileName;
    if (RenderDevice* device = FrameDevice()) {
        // The frame is drawn anyway: its picture, copied at its end, is the capture.
        device->TakeNextFrame([file](FramePicture picture) {
            if (picture.IsEmpty()) {
                Log::Error("Screen capture failed: the frame could not be read");
                return;
            }
            WriteLater(file, std::move(picture));
        });
        return;
    }
    auto hook = std::make_shared<int>(0);
    *hook = FrameLoop::AddHook(FramePhase::Render, [file, hook] {
        FrameLoop::RemoveHook(*hook);
        FramePicture picture;
        try {
            // The picture is drawn in this frame and encoded off the main thread.
            RenderDevice& device = CaptureDevice();
            device.BeginFrame(UiRenderer::BACKGROUND);
            UiRenderer::Draw(device);
            picture = FramePicture::FromPixels(device.ReadPixels());
        } catch (const std::exception& e) {
            Log::Error(std::string("Screen capture failed: ") + e.what());
            return;
        }
        WriteLater(file, std::move(picture));
    });
}
