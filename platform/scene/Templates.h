#pragma once

#include <memory>
#include <string>
#include <string_view>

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
    // Builds from JSON text; `file` names the source in errors.
    static std::unique_ptr<GameObject> BuildFromText(const std::string& text, const std::string& file);
};
