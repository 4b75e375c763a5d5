#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/CancellationToken.h"
#include "platform/core/Task.h"

// Shares what is on screen: a fresh picture of it and a fixed text with the store
// link, handed to the share sheet. The capture runs on the persistent routine host, so
// a share survives a screen change. One share at a time per sharer.
class ShareMobile {
public:
    static constexpr const char* DEFAULT_SCREENSHOT_FILE_NAME = "ShareScreenShot.png";
    static constexpr const char* DEFAULT_SHARE_TEXT = "Brimvale!";
    static constexpr int WAIT_FRAME = 5000;
    // The configuration key of the store link that follows the text.
    static constexpr const char* STORE_LINK_KEY = "share.storeLink";

    // Ignored while this sharer's capture runs. `onFinish` runs one second after the
    // sheet was asked for, and not at all when no picture came.
    void ShareScreen(std::function<void()> onFinish = {});

    // "Brimvale!", a line break, the store link.
    static std::string ShareText();

private:
    static Task<void> Share(std::shared_ptr<bool> capturing, std::function<void()> onFinish, CancellationToken token);

    std::shared_ptr<bool> _capturingScreen = std::make_shared<bool>(false);
};
