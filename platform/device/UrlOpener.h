#pragma once

#include <string>

// The system's "open this address": web pages in the browser, mail links in the mail
// program. Only http, https and mailto addresses are opened; anything else (a file,
// a custom scheme, an address with control characters) is refused and logged. In a
// window the desktop opens it; headless it is only recorded. Every call is one line
// of the device log ("open_url").
class UrlOpener {
public:
    // True when the address was handed on (headless: accepted and recorded).
    static bool OpenURL(const std::string& url);
    static bool IsAllowed(const std::string& url);
    // An allowed http or https address, a page a browser shows.
    static bool IsWebAddress(const std::string& url);
};
