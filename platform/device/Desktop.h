#pragma once

#include <filesystem>
#include <string>

// What the kits hand to the desktop around the program: addresses and folders to
// open, text for the clipboard. In a window they really go there (addresses and
// folders through xdg-open, started directly, never through a shell; the clipboard
// through the window system). Headless nothing leaves the program: the clipboard is
// kept in memory and the rest is only recorded by the kit that asked.
class Desktop {
public:
    // The program sets this once at start; headless is the default.
    static void SetHeadless(bool headless);
    static bool IsHeadless();

    // Starts the desktop's opener on the argument and returns at once; false when it
    // could not be started (headless: false, nothing is started).
    static bool Open(const std::string& target);
    static bool OpenFolder(const std::filesystem::path& folder);

    static void SetClipboardText(const std::string& text);
    static std::string GetClipboardText();
};
