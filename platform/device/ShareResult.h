#pragma once

// How the player left the share sheet.
enum class ShareResult {
    Copied, // the text went to the clipboard
    OpenedFolder, // the picture's folder was handed to the desktop
    Dismissed, // closed without sharing
    Failed, // the sheet could not be shown
};
