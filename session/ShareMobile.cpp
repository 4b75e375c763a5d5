#include "session/ShareMobile.h"

#include <filesystem>
#include <system_error>

#include "frame/RoutineHost.h"
#include "platform/core/AppConfig.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/ShareSheet.h"
#include "platform/scene/Routine.h"
#include "platform/ui/ScreenCapture.h"

namespace {

constexpr double FINISH_DELAY = 1.0;

} // namespace

std::string ShareMobile::ShareText()
{
    return std::string(DEFAULT_SHARE_TEXT) + "\n" + AppConfig::GetString(STORE_LINK_KEY, "");
}

void ShareMobile::ShareScreen(std::function<void()> onFinish)
{
    if (*_capturingScreen) {
        return;
    }
    *_capturingScreen = true;
    auto capturing = _capturingScreen;
    Routine::Start(*RoutineHost::Instance(), [capturing, onFinish = std::move(onFinish)](CancellationToken token) {
        return Share(capturing, onFinish, token);
    });
}

Task<void> ShareMobile::Share(std::shared_ptr<bool> capturing, std::function<void()> onFinish, CancellationToken token)
{
    const std::filesystem::path path = Paths::PersistentDataPath() / DEFAULT_SCREENSHOT_FILE_NAME;
    // The wait below only asks whether the file exists: the last share's picture must
    // go first, or it would be shared again in place of the new one.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("Share: cannot remove the last picture " + path.string() + ": " + ec.message());
        *capturing = false;
        co_return;
    }
    // The sheet is read while the picture is written, not in the frame that opens it.
    ShareSheet::Prepare();
    ScreenCapture::CaptureScreenshot(DEFAULT_SCREENSHOT_FILE_NAME);
    for (int counter = 0; !std::filesystem::exists(path, ec); ++counter) {
        if (counter >= WAIT_FRAME || token.IsCancellationRequested()) {
            *capturing = false;
            co_return;
        }
        co_await Async::NextFrame(token);
    }
    *capturing = false;
    ShareSheet::Share(ShareText(), path);
    co_await Async::Delay(FINISH_DELAY, token);
    if (onFinish && !token.IsCancellationRequested()) {
        onFinish();
    }
}
