/*
 * Rewrites a template's JSON tree with its includes and palette names resolved. Expand starts an
 * Expander, whose ExpandFile puts the file on a stack and walks its nodes through ExpandNode. A
 * node with "include" goes to Include, which loads the named template, runs it through ExpandFile
 * in turn and lays the including node's overrides on the result. Substitute replaces "@name" texts
 * on the way. The stack serves to find include cycles and to limit their depth, and the parsed
 * files are shared between calls and threads.
 */
#include "platform/scene/TemplateExpander.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/scene/TemplateError.h"

using nlohmann::json;

namespace {

const std::string PALETTE = "Prefabs/Palette";
// In a "set" key this stands where a component type would, and means the object's rect.
const std::string RECT = "rect";

std::string FileOf(const std::string& path) { return "assets/" + path + ".json"; }

// Packaged files do not change while the program runs, so each is read once, and one
// read is not looked for again (the palette is named by every colour). The key is the
// file's place, so a test that moves the packaged folder reads afresh. A worker may
// expand beside the main thread: the cache is shared under a lock, and what it holds
// is never changed once kept.
const json* Load(const std::filesystem::path& folder, const std::string& path)
{
    // Kept to the end of the process, for a worker that may still expand then.
    static auto* mutex = new std::mutex;
    // A map's entries do not move when others are added, so the pointers returned stay good after
    // the lock is released.
    static auto* cache = new std::map<std::string, json>;
    const auto file = folder / std::filesystem::path(path + ".json");
    std::string key = file.string();
    {
        std::lock_guard lock(*mutex);
        if (auto it = cache->find(key); it != cache->end()) {
            return &it->second;
        }
    }
    // Read and parsed without the lock, so that a slow file does not hold up the other thread. A
    // missing file is not remembered and is looked for again at the next call.
    const auto text = Resources::ReadFileIfPresent(file);
    if (!text) {
        return nullptr;
    }
    json parsed;
    try {
        parsed = JsonText::Parse(*text);
    } catch (const JsonText::Error& e) {
        throw TemplateError(FileOf(path) + ": not valid JSON: " + e.what());
    }
    std::lock_guard lock(*mutex);
    // If two threads parsed the same file, emplace keeps the first result and both get a pointer
    // to that one.
    return &cache->emplace(std::move(key), std::move(parsed)).first->second;
}

class Expander {
public:
    explicit Expander(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // `nesting` carries on from the including node instead of starting again at 0, so the limit
    // holds for the whole expanded tree. The push and pop enclose the walk, so the stack lists
    // just the files open around the current node.
    json ExpandFile(const json& node, const std::string& file, int nesting)
    {
        _stack.push_back(file);
        json out = ExpandNode(node, file, NodeName(node), nesting);
        _stack.pop_back();
        return out;
    }

private:
    // Gives an unnamed node the same name the builder gives it, so paths in messages and in "set"
    // keys agree with the built objects.
    static std::string NodeName(const json& node)
    {
        if (node.is_object() && node.contains("name") && node["name"].is_string()) {
            return node["name"].get<std::string>();
        }
        return "GameObject";
    }

    json ExpandNode(const json& node, const std::string& file, const std::string& where, int nesting)
    {
        // The root is level 0, so with a limit of 256 an object 256 levels below it passes and one
        // at 257 throws.
        if (nesting > TemplateExpander::MAX_NESTING) {
            throw TemplateError(file + ": " + where + ": objects nested deeper than " +
                std::to_string(TemplateExpander::MAX_NESTING) + " levels");
        }
        if (!node.is_object()) {
            // The builder reports the wrong shape with its own wording.
            return node;
        }
        if (node.contains("include")) {
            return Include(node, file, where, nesting);
        }
        json out = json::object();
        for (auto& [key, value] : node.items()) {
            // Only a list is walked as nodes. Any other shape is passed on as a plain value, for
            // the builder to refuse.
            if (key == "children" && value.is_array()) {
                out[key] = ExpandChildren(value, file, where, nesting);
            } else {
                out[key] = Substitute(value, file, where + "." + key);
            }
        }
        return out;
    }

    json ExpandChildren(const json& children, const std::string& file, const std::string& where, int nesting)
    {
        json out = json::array();
        for (const auto& child : children) {
            out.push_back(ExpandNode(child, file, where + "/" + NodeName(child), nesting + 1));
        }
        return out;
    }

    json Include(const json& node, const std::string& file, const std::string& where, int nesting)
    {
        // Kept to the end of the process, as the cache above.
        static const auto* known =
            new std::set<std::string>{"include", "name", "active", "rect", "set", "add", "components", "children"};
        // A misspelt override would otherwise have no effect and no message, since the code below
        // asks only for the names it knows.
        for (auto& [key, value] : node.items()) {
            if (!known->count(key)) {
                throw TemplateError(file + ": " + where + "." + key + ": unknown field of an include");
            }
        }
        const auto& target = node["include"];
        if (!target.is_string() || target.get<std::string>().empty()) {
            throw TemplateError(file + ": " + where + ".include: expected a template path");
        }
        const std::string path = "Prefabs/" + target.get<std::string>();
        const std::string included = FileOf(path);
        // The stack holds names in this same "assets/Prefabs/X.json" form, so they compare
        // directly. A file is found here only while it is still open, so including one piece twice
        // side by side is allowed, while A including B including A throws with the chain A -> B ->
        // A.
        if (std::find(_stack.begin(), _stack.end(), included) != _stack.end()) {
            std::string chain;
            for (const auto& f : _stack) {
                chain += f + " -> ";
            }
            throw TemplateError(file + ": " + where + ".include: includes itself: " + chain + included);
        }
        // The stack counts the outermost file too: with a limit of 8, a size of 8 still lets the
        // eighth include in, and a size of 9 throws.
        if (static_cast<int>(_stack.size()) > TemplateExpander::MAX_INCLUDE_DEPTH) {
            throw TemplateError(file + ": " + where + ".include: includes nested deeper than " +
                std::to_string(TemplateExpander::MAX_INCLUDE_DEPTH) + " levels");
        }
        const json* source = Load(_folder, path);
        if (!source) {
            throw TemplateError(file + ": " + where + ".include: no template " + included);
        }
        if (!source->is_object()) {
            throw TemplateError(included + ": expected an object");
        }
        // The included tree is finished, its own overrides applied, before any of this node's are.
        // So the outermost include has the last word, and paths below can reach objects that came
        // from deeper includes.
        json root = ExpandFile(*source, included, nesting);

        // Overrides are resolved with the including file's name and place, since that is where a
        // wrong one has to be corrected.
        if (node.contains("name")) {
            root["name"] = Substitute(node["name"], file, where + ".name");
        }
        if (node.contains("active")) {
            root["active"] = Substitute(node["active"], file, where + ".active");
        }
        if (node.contains("rect")) {
            const auto& rect = node["rect"];
            if (!rect.is_object()) {
                throw TemplateError(file + ": " + where + ".rect: expected an object");
            }
            if (!root.contains("rect") || !root["rect"].is_object()) {
                root["rect"] = json::object();
            }
            // Merged key by key: an include that gives only "sizeDelta" keeps the anchors and
            // pivot of the included root.
            for (auto& [key, value] : rect.items()) {
                root["rect"][key] = Substitute(value, file, where + ".rect." + key);
            }
        }
        // Components and children are appended before "add" and "set" run, so those two can also
        // address what this include has just brought.
        if (node.contains("components")) {
            Append(root, "components", Substitute(node["components"], file, where + ".components"), file, where);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) {
                throw TemplateError(file + ": " + where + ".children: expected a list");
            }
            Append(root, "children", ExpandChildren(node["children"], file, where, nesting), file, where);
        }
        if (node.contains("add")) {
            AddComponents(root, node["add"], file, where);
        }
        if (node.contains("set")) {
            ApplySets(root, node["set"], file, where);
        }
        return root;
    }

    // New items go after the template's own. A list that is absent, or is some other value, is
    // started afresh as an empty one.
    static void Append(
        json& root, const std::string& key, const json& items, const std::string& file, const std::string& where)
    {
        if (!items.is_array()) {
            throw TemplateError(file + ": " + where + "." + key + ": expected a list");
        }
        if (!root.contains(key) || !root[key].is_array()) {
            root[key] = json::array();
        }
        for (const auto& item : items) {
            root[key].push_back(item);
        }
    }

    // Components for objects inside the included tree, appended to theirs, so that a
    // variant of a piece gives one of its parts a behaviour the piece leaves out.
    void AddComponents(json& root, const json& adds, const std::string& file, const std::string& where)
    {
        if (!adds.is_object()) {
            throw TemplateError(file + ": " + where + ".add: expected an object");
        }
        for (auto& [path, components] : adds.items()) {
            json* object = Child(root, path);
            if (!object) {
                throw TemplateError(file + ": " + where + ".add \"" + path + "\": no object at \"" + path + "\"");
            }
            Append(*object, "components", Substitute(components, file, where + ".add." + path), file,
                where + ".add \"" + path + "\"");
        }
    }

    void ApplySets(json& root, const json& sets, const std::string& file, const std::string& where)
    {
        if (!sets.is_object()) {
            throw TemplateError(file + ": " + where + ".set: expected an object");
        }
        for (auto& [key, value] : sets.items()) {
            const std::string at = file + ": " + where + ".set \"" + key + "\"";
            const auto colon = key.find(':');
            // For "Label:Text.text" the colon is at 5 and the dot at 10, giving the path "Label",
            // the type "Text" and the field "text". The dot is sought after the colon, so dots in
            // the path do no harm, and all that follows the first one is a single field name.
            const auto dot = colon == std::string::npos ? std::string::npos : key.find('.', colon);
            // The last two tests refuse an empty type, as in "Label:.text", and an empty field, as
            // in "Label:Text.".
            if (colon == std::string::npos || dot == std::string::npos || dot == colon + 1 || dot + 1 == key.size()) {
                throw TemplateError(at + ": expected \"<path>:<component>.<field>\"");
            }
            json* object = Child(root, key.substr(0, colon));
            if (!object) {
                throw TemplateError(at + ": no object at \"" + key.substr(0, colon) + "\"");
            }
            const std::string type = key.substr(colon + 1, dot - colon - 1);
            if (type == RECT) {
                // A piece placed in a narrower frame moves its own parts, not just its root.
                if (!object->contains(RECT) || !(*object)[RECT].is_object()) {
                    (*object)[RECT] = json::object();
                }
                (*object)[RECT][key.substr(dot + 1)] = Substitute(value, file, where + ".set." + key);
                continue;
            }
            json* component = nullptr;
            if (object->contains("components") && (*object)["components"].is_array()) {
                // The first component of the type is taken; a second one of the same type on the
                // object cannot be reached by a set.
                for (auto& c : (*object)["components"]) {
                    if (c.is_object() && c.value("type", "") == type) {
                        component = &c;
                        break;
                    }
                }
            }
            // A set changes components but does not create them; that is what "add" is for.
            if (!component) {
                throw TemplateError(at + ": the object has no component " + type);
            }
            (*component)[key.substr(dot + 1)] = Substitute(value, file, where + ".set." + key);
        }
    }

    // The object at a path of child names below `root`; "" is the root itself.
    static json* Child(json& root, const std::string& path)
    {
        json* at = &root;
        std::size_t start = 0;
        while (start < path.size()) {
            auto end = path.find('/', start);
            if (end == std::string::npos) {
                end = path.size();
            }
            const std::string name = path.substr(start, end - start);
            start = end + 1;
            // Empty and "." steps are skipped, so "./Label", "/Label" and "Label" lead to the same
            // object. There is no step upwards: ".." is looked for as a child's name.
            if (name.empty() || name == ".") {
                continue;
            }
            json* next = nullptr;
            if (at->contains("children") && (*at)["children"].is_array()) {
                for (auto& child : (*at)["children"]) {
                    // Among children of the same name the first is taken.
                    if (NodeName(child) == name) {
                        next = &child;
                        break;
                    }
                }
            }
            if (!next) {
                return nullptr;
            }
            at = next;
        }
        return at;
    }

    json Substitute(const json& value, const std::string& file, const std::string& where)
    {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            // A lone "@" is too short to name an entry and stays as it is. "@@x" drops one sign
            // and becomes "@x", while "@accent" looks up "accent".
            if (text.size() < 2 || text[0] != '@') {
                return value;
            }
            if (text[1] == '@') {
                return text.substr(1);
            }
            // The entry may be of any JSON type and is returned as it stands: an "@" text inside
            // the palette is not looked up again.
            return PaletteEntry(text.substr(1), file, where);
        }
        if (value.is_array()) {
            json out = json::array();
            for (std::size_t i = 0; i < value.size(); ++i) {
                out.push_back(Substitute(value[i], file, where + "[" + std::to_string(i) + "]"));
            }
            return out;
        }
        if (value.is_object()) {
            json out = json::object();
            // Only values are replaced; a key that begins with "@" is kept.
            for (auto& [key, item] : value.items()) {
                out[key] = Substitute(item, file, where + "." + key);
            }
            return out;
        }
        return value;
    }

    json PaletteEntry(const std::string& name, const std::string& file, const std::string& where) const
    {
        // A missing palette file ends in the same error as a missing entry, while one that is not
        // valid JSON throws from Load.
        const json* palette = Load(_folder, PALETTE);
        if (palette && palette->is_object()) {
            // The order matters for a name in both groups: the one in "colors" is used.
            for (const char* group : {"colors", "sizes"}) {
                if (palette->contains(group) && (*palette)[group].is_object() && (*palette)[group].contains(name)) {
                    return (*palette)[group][name];
                }
            }
        }
        throw TemplateError(file + ": " + where + ": no palette entry \"" + name + "\" in " + FileOf(PALETTE));
    }

    // Includes and palette are read from here alone, so a change of the packaged folder during a
    // walk cannot mix two sets of files.
    std::filesystem::path _folder;
    std::vector<std::string> _stack;
};

} // namespace

json TemplateExpander::Expand(const json& root, const std::string& file)
{
    return Expand(root, file, Paths::PackagedDataPath());
}

json TemplateExpander::Expand(const json& root, const std::string& file, const std::filesystem::path& folder)
{
    // Each call has an Expander, and so an include stack, of its own; calls on two threads share
    // no changing state but the locked cache.
    return Expander(folder).ExpandFile(root, file, 0);
}
