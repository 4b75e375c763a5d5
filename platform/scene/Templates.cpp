/*
 * Builds game objects from template JSON and attaches them where asked. Build takes the expanded
 * tree from a cache, reading it on a miss, and a Builder turns each node into an object with its
 * rect, components and children; work that the field readers queue in _pending runs once the whole
 * tree stands. Prepare does the reading ahead on a worker, then on the main thread caches the tree
 * and asks Sprite to decode its pictures. The cache and the set of running reads have no lock, so
 * the worker touches neither.
 */
#include "platform/scene/Templates.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReadAheadQueue.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/TemplateExpander.h"

using nlohmann::json;

namespace {

class Builder {
public:
    explicit Builder(std::string file) : _file(std::move(file)) {}

    // From the tree with its includes and palette names expanded.
    std::unique_ptr<GameObject> Build(const json& expanded)
    {
        auto root = BuildNode(expanded, "", nullptr);
        // Null until the whole tree is built, so lookups by path must wait for the loop below. Run
        // there, they find objects that come later in the template than the component naming them.
        _root = root.get();
        for (auto& resolve : _pending) {
            resolve();
        }
        return root;
    }

private:
    std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& parentPath, GameObject* parent)
    {
        std::string name = "GameObject";
        if (node.is_object() && node.contains("name") && node["name"].is_string()) {
            name = node["name"].get<std::string>();
        }
        // Serves only the messages, as in "Home/Buttons/Play".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = _file + ": " + path;
        if (!node.is_object()) {
            throw TemplateError(where + ": expected an object, got " + node.dump().substr(0, 40));
        }
        for (auto& [key, value] : node.items()) {
            // "include" is absent because the expander has already replaced such nodes. A misspelt
            // field fails here instead of being ignored.
            static const std::set<std::string> known{"name", "active", "rect", "components", "children"};
            if (!known.count(key)) {
                throw TemplateError(where + "." + key + ": unknown field");
            }
        }
        if (node.contains("name") && !node["name"].is_string()) {
            throw TemplateError(where + ".name: expected a text");
        }
        auto object = GameObject::CreateDetached(name);
        // Attach hands a child over to its parent, so from there on the object is reached through
        // this pointer. Only the root's return value is used by a caller; a child's is ignored.
        GameObject* o = object.get();
        if (parent) {
            // Attached at once so that paths resolve; the root is still detached, so
            // nothing wakes.
            GameObject::Attach(std::move(object), parent);
        }

        if (node.contains("active")) {
            if (!node["active"].is_boolean()) {
                throw TemplateError(where + ".active: expected true or false");
            }
            o->SetActive(node["active"].get<bool>());
        }
        if (node.contains("rect")) {
            ReadRect(node["rect"], *o->Transform(), where + ".rect");
        }
        if (node.contains("components")) {
            const auto& components = node["components"];
            if (!components.is_array()) {
                throw TemplateError(where + ".components: expected a list");
            }
            for (std::size_t i = 0; i < components.size(); ++i) {
                const auto& c = components[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    throw TemplateError(where + ".components[" + std::to_string(i) + "]: expected {\"type\": ...}");
                }
                const std::string type = c["type"].get<std::string>();
                const auto* factory = ComponentRegistry::Find(type);
                if (!factory) {
                    throw TemplateError(where + ": unknown component \"" + type + "\"");
                }
                // The lookup for this component's links: "./Icon" and "../Title" start at its own
                // object, "" and "." mean the template's root, and a path like "Panel/Icon" is
                // searched from that root. It reads _root when it is called, not when it is made.
                FieldReader fields(c, where + ": " + type, &_pending, [this, o](const std::string& p) {
                    return p.starts_with("./") || p.starts_with("../") ? FromOwn(o, p)
                        : p.empty() || p == "."                        ? _root
                                                                       : _root->Find(p);
                });
                try {
                    (*factory)(*o, fields);
                } catch (const TemplateError&) {
                    // Already names the file and the place, so it passes unchanged instead of
                    // getting the prefix twice.
                    throw;
                } catch (const std::exception& e) {
                    // A picture that will not load or a value a setter refuses still names the template.
                    throw TemplateError(where + ": " + type + ": " + e.what());
                }
                // Has to follow the factory, which reads the fields; before it, none would have
                // been read.
                fields.CheckAllRead();
            }
        }
        // Children are built after the components, so a factory runs before the objects below its
        // own exist. Links to them have to go through _pending.
        if (node.contains("children")) {
            const auto& children = node["children"];
            if (!children.is_array()) {
                throw TemplateError(where + ".children: expected a list");
            }
            for (const auto& child : children) {
                BuildNode(child, path, o);
            }
        }
        return object;
    }

    void ReadRect(const json& rect, RectTransform& t, const std::string& where)
    {
        if (!rect.is_object()) {
            throw TemplateError(where + ": expected an object, got " + rect.dump().substr(0, 40));
        }
        // A rect has numbers and vectors but no links, so the queue stays unused and there is no
        // lookup to pass.
        std::vector<std::function<void()>> none;
        FieldReader f(rect, where, &none, nullptr);
        // Each current value is passed as the fallback, so a key left out of the template keeps
        // what the new object started with.
        t.SetAnchorMin(f.Vector2("anchorMin", t.AnchorMin()));
        t.SetAnchorMax(f.Vector2("anchorMax", t.AnchorMax()));
        t.SetPivot(f.Vector2("pivot", t.Pivot()));
        t.SetAnchoredPosition(f.Vector2("anchoredPosition", t.AnchoredPosition()));
        t.SetSizeDelta(f.Vector2("sizeDelta", t.SizeDelta()));
        t.SetLocalScale(f.Vector3("scale", t.LocalScale()));
        t.SetLocalRotation(f.Float("rotation", t.LocalRotation()));
        f.CheckAllRead();
    }

    // A path from the component's own object: "./" stays there, each "../" goes one up.
    // This keeps a template's wiring whole wherever another template includes it.
    static GameObject* FromOwn(GameObject* own, std::string_view path)
    {
        GameObject* from = own;
        if (path.starts_with("./")) {
            path.remove_prefix(2);
        }
        // For "../../Title/Icon" this goes up twice and leaves "Title/Icon" to be found from
        // there. Climbing above the topmost object ends the loop with null, and "../" alone gives
        // the parent itself.
        while (from && path.starts_with("../")) {
            from = from->Parent();
            path.remove_prefix(3);
        }
        return !from || path.empty() ? from : from->Find(std::string(path));
    }

    std::string _file;
    GameObject* _root = nullptr;
    std::vector<std::function<void()>> _pending;
};

std::string FileName(std::string_view path) { return "assets/" + std::string(path) + ".json"; }

json ParseText(const std::string& text, const std::string& file)
{
    try {
        return JsonText::Parse(text);
    } catch (const JsonText::Error& e) {
        // Turned into a TemplateError so that callers get one kind of failure, with the file's
        // name in it.
        throw TemplateError(file + ": not valid JSON: " + e.what());
    }
}

// A template by packaged folder and path.
using Key = std::pair<std::string, std::string>;

// Read and expanded once per packaged folder: includes and palette names ask the file
// system for every file they name, which costs a popup's opening more than building its
// objects. Each instantiation builds fresh objects from the kept tree. Main thread only.
std::map<Key, json, std::less<>>& Cache()
{
    // Entries of a map do not move, so a tree being built from stays in place while others are
    // added.
    static std::map<Key, json, std::less<>> cache;
    return cache;
}

// Reads nothing but `folder`, so a worker may run it.
json ReadExpanded(const std::filesystem::path& folder, std::string_view path)
{
    const auto text = Resources::ReadFileIfPresent(folder / std::filesystem::path(std::string(path) + ".json"));
    if (!text) {
        throw TemplateError(FileName(path) + ": no such template");
    }
    return TemplateExpander::Expand(ParseText(*text, FileName(path)), FileName(path), folder);
}

const json& Expanded(std::string_view path)
{
    auto key = std::make_pair(Paths::PackagedDataPath().string(), std::string(path));
    if (auto it = Cache().find(key); it != Cache().end()) {
        return it->second;
    }
    // A failure throws before anything is kept, so the next call reads the file again.
    json expanded = ReadExpanded(key.first, path);
    return Cache().emplace(std::move(key), std::move(expanded)).first->second;
}

// The texts of the components' fields that name a packaged picture, as a picture field
// names it ("Sprites/Icons/Close" or {"path": ...}).
void CollectPictures(const json& node, const std::filesystem::path& folder, std::set<std::string>& pictures)
{
    if (node.is_string()) {
        const std::string text = node.get<std::string>();
        // Which fields hold pictures is known only to the component factories, so each text is
        // tried as a path. A label or a type name that matches no picture file drops out, and the
        // set removes repeats.
        if (!text.empty() && Resources::FindIn(folder, text, Sprite::EXTENSIONS)) {
            pictures.insert(text);
        }
    } else if (node.is_structured()) {
        // Iterating over an object gives its values, so field names are not tried.
        for (const auto& item : node) {
            CollectPictures(item, folder, pictures);
        }
    }
}

void CollectComponentPictures(const json& node, const std::filesystem::path& folder, std::set<std::string>& pictures)
{
    if (!node.is_object()) {
        return;
    }
    // Only what stands under "components" is searched; an object's own name is never taken for a
    // picture.
    if (auto it = node.find("components"); it != node.end()) {
        CollectPictures(*it, folder, pictures);
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const auto& child : *it) {
            CollectComponentPictures(child, folder, pictures);
        }
    }
}

// The templates a worker reads now, so that one asked for twice is read once.
std::set<Key>& Preparing()
{
    static std::set<Key> preparing;
    return preparing;
}

} // namespace

std::unique_ptr<GameObject> Templates::Build(std::string_view path)
{
    // A new Builder for each build, since _root and _pending belong to a single tree.
    return Builder(FileName(path)).Build(Expanded(path));
}

std::unique_ptr<GameObject> Templates::BuildFromText(const std::string& text, const std::string& file)
{
    // Not cached, as `file` only names the text in messages. Its includes and palette still come
    // from the packaged folder.
    return Builder(file).Build(TemplateExpander::Expand(ParseText(text, file), file));
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent)
{
    // The tree is complete and its links resolved before it is attached, so a template that fails
    // to build leaves the parent untouched.
    return GameObject::Attach(Build(path), parent);
}

bool Templates::Exists(std::string_view path) { return Resources::Find(std::string(path) + ".json", {}).has_value(); }

void Templates::Prepare(std::string_view path, std::function<void(const nlohmann::json& tree)> arrived)
{
    Key key{Paths::PackagedDataPath().string(), std::string(path)};
    // The insert is tried only when the tree is not cached. If it is cached, or is being read
    // already, this call ends here and its `arrived` is never called.
    if (Cache().contains(key) || !Preparing().insert(key).second) {
        return;
    }
    ReadAheadQueue::Get().Post([key, arrived = std::move(arrived)] {
        struct Prepared {
            json tree;
            std::set<std::string> pictures;
        };
        std::shared_ptr<Prepared> prepared;
        try {
            // Taken from the key, not asked of Paths again, so the worker reads the folder that
            // was current when Prepare was called.
            const std::filesystem::path folder = key.first;
            prepared = std::make_shared<Prepared>();
            prepared->tree = ReadExpanded(folder, key.second);
            CollectComponentPictures(prepared->tree, folder, prepared->pictures);
        } catch (const std::exception&) {
            // The build that needs it reads it again and reports what is wrong.
            prepared.reset();
        }
        MainThreadQueue::Post([key, prepared, arrived] {
            // Done first, so that a template whose reading failed can be prepared again.
            Preparing().erase(key);
            // A tree a build read meanwhile stays; the one read here is dropped. The
            // pictures are of its folder, which may no longer be the packaged one.
            if (!prepared) {
                return;
            }
            // Only the tree is moved out; the picture names are still needed below. A tree whose
            // folder is no longer the current one may be kept all the same, as the folder is part
            // of its key.
            const auto [kept, added] = Cache().try_emplace(key, std::move(prepared->tree));
            if (!added || Paths::PackagedDataPath().string() != key.first) {
                return;
            }
            for (const auto& picture : prepared->pictures) {
                Sprite::Prepare(picture);
            }
            // Called last, with the cached tree itself, so a build of this template started from
            // inside it finds the tree ready.
            if (arrived) {
                arrived(kept->second);
            }
        });
    });
}
