#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/device/ShareResult.h"

// The system share sheet for a text with one picture. Drawn in the program: a card
// with the picture and the text, whose targets copy the text to the clipboard or open
// the picture's folder on the desktop. It opens in a later frame, after the injected
// delay ("device.share.delaySeconds"), or fails ("device.share.fail"). A new share
// while the sheet is shown replaces it. Each call and each outcome is a line of the
// device log.
class ShareSheet {
public:
    using Callback = std::function<void(ShareResult)>;

    // `onClosed` runs once, on the main thread, when the sheet is left or has failed.
    static void Share(const std::string& text, const std::filesystem::path& picture, Callback onClosed = {});
    // Reads the sheet's template ahead on a worker, for a share about to be asked for, so
    // that the frame that opens the sheet finds it read. Nothing shows.
    static void Prepare();
    static bool IsShowing();
    // Leaves the sheet as if dismissed.
    static void Close();

    static constexpr const char* LAYER_NAME = "ShareSheet";
};
