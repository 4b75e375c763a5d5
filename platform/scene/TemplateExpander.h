#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// Turns a template's JSON into the plain tree the builder reads: an object with
// "include" takes the root of another template under Prefabs/ with the overrides
// of the including object, and a text that is exactly "@name" becomes that entry
// of Prefabs/Palette.json ("@@x" stands for the text "@x").
//
// {"include": "Common/ButtonPrimary", "name": ..., "active": ..., "rect": {...},
//  "set": {"Label:Text.text": "OK", ":Image.color": "@accent"},
//  "add": {"Label": [{"type": "TextLocalizeController", "textName": "OK"}]},
//  "components": [...], "children": [...]}
//
// The name, the active flag and each rect key replace the included root's; each
// "set" key is "<path from the included root>:<component type>.<field>", or
// "<path>:rect.<key>" for a rect key of an object inside; "add" appends components
// to the object at each path, before the sets; components and children are appended
// to the root. Failures throw a TemplateError naming the file.
class TemplateExpander {
public:
    static constexpr int MAX_INCLUDE_DEPTH = 8;
    static constexpr int MAX_NESTING = 256;

    // `file` names the source ("assets/Prefabs/Screen/ScreenHomeView.json"). Includes
    // and the palette come from the packaged data folder.
    static nlohmann::json Expand(const nlohmann::json& root, const std::string& file);
    // The same from `folder`, read by nothing else: a worker may expand beside the main
    // thread.
    static nlohmann::json Expand(
        const nlohmann::json& root, const std::string& file, const std::filesystem::path& folder);
};
