/*
 * Sorts addresses by their scheme and hands the accepted ones to the desktop. OpenURL asks
 * IsAllowed before anything else, then applies the configured failure, then the headless case, so
 * a failure set in the configuration also shows in headless runs.
 */
#include "platform/device/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/device/Desktop.h"
#include "platform/device/DeviceLog.h"

namespace {

std::string LowerScheme(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos) {
        return "";
    }
    std::string scheme = url.substr(0, colon);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace

bool UrlOpener::IsAllowed(const std::string& url)
{
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return false;
    }
    const std::string scheme = LowerScheme(url);
    // The clamp covers an empty address, where scheme.size() + 1 is 1 and substr would throw past
    // the end. For "MAILTO:x" the scheme is "mailto" and the rest is "x".
    const std::string rest = url.substr(std::min(url.size(), scheme.size() + 1));
    if (scheme == "http" || scheme == "https") {
        // The rest needs a character other than a slash after its two slashes, so "//" and "///x"
        // are refused.
        return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
    }
    if (scheme == "mailto") {
        return !rest.empty();
    }
    return false;
}

bool UrlOpener::IsWebAddress(const std::string& url)
{
    const std::string scheme = LowerScheme(url);
    return IsAllowed(url) && (scheme == "http" || scheme == "https");
}

bool UrlOpener::OpenURL(const std::string& url)
{
    if (!IsAllowed(url)) {
        DeviceLog::Write("url", "open_url", {{"url", url}, {"result", "refused"}});
        // Quoted as JSON, so an address with line breaks cannot forge log lines.
        Log::Warning("Not opening the address " +
            nlohmann::json(url).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
            ": only http, https and mailto addresses open");
        return false;
    }
    if (AppConfig::GetBool("device.openUrl.fail", false)) {
        DeviceLog::Write("url", "open_url", {{"url", url}, {"result", "failed"}});
        return false;
    }
    if (Desktop::IsHeadless()) {
        DeviceLog::Write("url", "open_url", {{"url", url}, {"result", "recorded"}});
        return true;
    }
    const bool started = Desktop::Open(url);
    DeviceLog::Write("url", "open_url", {{"url", url}, {"result", started ? "opened" : "failed"}});
    return started;
}
