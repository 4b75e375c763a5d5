#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// How the player left the share sheet.
enum class ShareResult {
    Copied, // the text went to the clipboard
    OpenedFolder, // the picture's folder was handed to the desktop
    Dismissed, // closed without sharing
    Failed, // the sheet could not be shown
};

template <>
struct EnumNames<ShareResult> {
    static constexpr std::pair<ShareResult, std::string_view> Members[] = {
        {ShareResult::Copied, "copied"},
        {ShareResult::OpenedFolder, "opened_folder"},
        {ShareResult::Dismissed, "dismissed"},
        {ShareResult::Failed, "failed"},
    };
};
