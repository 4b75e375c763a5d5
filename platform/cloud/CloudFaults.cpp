/*
 * Builds the fault settings from the configuration, with the list of failing operations turned
 * into a bit mask.
 */
#include "platform/cloud/CloudFaults.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/core/AppConfig.h"

unsigned CloudFaults::ParseOperations(const std::string& list)
{
    unsigned mask = 0;
    std::string word;
    // Takes the word gathered so far, drops its whitespace and lowers its case, so "Set, GET"
    // gives 1 | 8 = 9. An empty word is skipped, which lets an empty list mean no failures and
    // makes a trailing comma harmless.
    auto take = [&] {
        std::string w;
        for (char c : word) {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        word.clear();
        if (w.empty()) {
            return;
        }
        if (w == "all") {
            mask |= ALL_OPERATIONS;
        } else if (auto op = EnumFromName<CloudOperation>(w)) {
            mask |= static_cast<unsigned>(*op);
        } else {
            throw std::invalid_argument(
                "unknown cloud operation \"" + w + "\" (use set, update, add, get, query or all)");
        }
    };
    for (char c : list) {
        if (c == ',') {
            take();
        } else {
            word += c;
        }
    }
    // The last word has no comma after it, so it is taken here.
    take();
    return mask;
}

CloudFaults CloudFaults::FromConfig()
{
    CloudFaults f;
    // Infinite is allowed: a server that never answers.
    f.latencySeconds = AppConfig::GetDouble("cloud.latencySeconds", 0, 0, HUGE_VAL);
    f.failing = ParseOperations(AppConfig::GetString("cloud.fail", ""));
    f.unreachable = AppConfig::GetBool("cloud.unreachable", false);
    f.unreachableTimeoutSeconds = AppConfig::GetDouble("cloud.unreachableTimeoutSeconds", 10);
    return f;
}
