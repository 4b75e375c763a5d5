#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class GameObject;

// Objects built from the JSON templates of the packaged data, by path without
// extension ("Prefabs/Screen/ScreenHomeView" is Prefabs/Screen/ScreenHomeView.json).
//
// A template is one object: {"name", "active", "rect": {"anchorMin", "anchorMax",
// "pivot", "anchoredPosition", "sizeDelta", "scale", "rotation"}, "components":
// [{"type": "Image", ...fields}], "children": [...]}. Every part but the name may be left out.
// The tree is built and its references resolved before any component wakes, so
// Awake sees its fields set. Failures throw a TemplateError naming the file and field.
class Templates {
public:
    // Builds the template under `parent`, or as a root of the active scene.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    // Builds it detached: nothing wakes until it is attached.
    static std::unique_ptr<GameObject> Build(std::string_view path);
    static bool Exists(std::string_view path);
    // Reads and expands the template on a worker, and has the pictures its components
    // name decoded, so that its first build finds them ready; nothing is built and nothing
    // wakes. The result comes back on the main thread through its queue; one that finds
    // the template read meanwhile changes nothing. `arrived` then gets the expanded tree,
    // once, on the main thread, when it came back to be kept: to warm what its first
    // drawing needs. Main thread only.
    static void Prepare(std::string_view path, std::function<void(const nlohmann::json& tree)> arrived = {});
    // Builds from JSON text; `file` names the source in errors.
    static std::unique_ptr<GameObject> BuildFromText(const std::string& text, const std::string& file);
};
