#pragma once

#include <nlohmann/json_fwd.hpp>

// The labels a popup shows as it opens, laid out and rasterised ahead of its first
// opening: from its expanded template, the texts of the objects that start active, in
// the interface language, one label a frame on the main thread. Only the font's caches
// change, so what is drawn stays the same.
class PopupLabelWarmer {
public:
    static void WarmShown(const nlohmann::json& tree);
};
