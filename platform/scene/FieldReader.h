#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Vector2.h"
#include "platform/render/SliceBorder.h"
#include "platform/scene/AssetLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Vector3.h"

class Sprite;

// Binds members of the component whose ReadFields it stands in, each to the template
// field of its own name, so that a field is named once:
//     void PopupBase::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, okBtn, noBtn); }
#define BRIMVALE_FIELDS(fields, ...) (fields).ReadEach(#__VA_ARGS__, __VA_ARGS__)
// The same for the parts a component cannot do without: a template that leaves one
// out fails to build, naming the field.
#define BRIMVALE_REQUIRED_FIELDS(fields, ...) (fields).RequireEach(#__VA_ARGS__, __VA_ARGS__)

// Reads the fields of one component of a template, with their types checked. A
// missing field keeps the default; a field of the wrong type, a field nobody reads,
// or a path that leads nowhere fails with a TemplateError naming the file, the
// object and the field. References to other objects of the template are paths from
// the template's root ("" is the root), or from the component's own object when they
// start with "./" or "../", and are resolved once the whole tree stands.
class FieldReader {
public:
    using Resolver = std::function<GameObject*(const std::string& path)>;

    FieldReader(const nlohmann::json& fields, std::string context, std::vector<std::function<void()>>* pending,
        Resolver resolver);

    bool Has(const std::string& key) const;

    bool Bool(const std::string& key, bool fallback);
    int Int(const std::string& key, int fallback);
    float Float(const std::string& key, float fallback);
    std::string String(const std::string& key, const std::string& fallback = "");
    ::Color Color(const std::string& key, const ::Color& fallback);
    ::Vector2 Vector2(const std::string& key, const ::Vector2& fallback);
    ::Vector3 Vector3(const std::string& key, const ::Vector3& fallback);
    std::vector<std::string> Strings(const std::string& key);
    std::vector<::Color> Colors(const std::string& key);
    // One of the enumeration's names (its EnumNames table), as its member.
    template <NamedEnum E>
    E Enum(const std::string& key, E fallback);

    // A packaged picture by path ("Sprites/Box"), or {"path": ..., "border": [l, t, r, b]}.
    std::shared_ptr<Sprite> SpriteAt(const std::string& key);
    // The text of a packaged text asset by path.
    std::string TextAsset(const std::string& key);
    // Another template by path ("Prefabs/Rows/Row"), checked to exist.
    std::string TemplatePath(const std::string& key);
    // Any asset whose module installed an AssetLoader<T>.
    template <typename T>
    std::shared_ptr<T> Asset(const std::string& key);

    void Object(const std::string& key, Handle<GameObject>& target);
    template <typename T>
    void Ref(const std::string& key, Handle<T>& target);
    template <typename T>
    void Ref(const std::string& key, T*& target);
    template <typename T>
    void RefList(const std::string& key, std::vector<Handle<T>>& target);

    // A member, with the reader of its type; a field left out keeps the member's
    // value. A member of a type without a reader here does not compile.
    void Read(const std::string& key, bool& target) { target = Bool(key, target); }
    void Read(const std::string& key, int& target) { target = Int(key, target); }
    void Read(const std::string& key, float& target) { target = Float(key, target); }
    void Read(const std::string& key, std::string& target) { target = String(key, target); }
    void Read(const std::string& key, ::Color& target) { target = Color(key, target); }
    void Read(const std::string& key, Color32& target);
    void Read(const std::string& key, std::vector<::Color>& target);
    template <NamedEnum E>
    void Read(const std::string& key, E& target)
    {
        target = Enum(key, target);
    }
    template <typename T>
    void Read(const std::string& key, Handle<T>& target)
    {
        Ref(key, target);
    }
    template <typename T>
    void Read(const std::string& key, T*& target)
    {
        Ref(key, target);
    }
    template <typename T>
    void Read(const std::string& key, std::vector<Handle<T>>& target)
    {
        RefList(key, target);
    }
    // A packaged picture, as SpriteAt reads it.
    void Read(const std::string& key, std::shared_ptr<Sprite>& target);
    // Packaged assets by path: pictures, or what the module of T loads (clips).
    void Read(const std::string& key, std::vector<std::shared_ptr<Sprite>>& target);
    template <typename T>
    void Read(const std::string& key, std::vector<std::shared_ptr<T>>& target)
    {
        std::vector<std::shared_ptr<T>> loaded;
        if (ForEachPath(key, [&](const std::string& path) { loaded.push_back(AssetLoader<T>::Load(path)); })) {
            target = std::move(loaded);
        }
    }
    // Each target under its name in `names` ("a, b, c"), as BRIMVALE_FIELDS writes them.
    template <typename... T>
    void ReadEach(std::string_view names, T&... targets)
    {
        (Read(NextName(names), targets), ...);
    }
    template <typename... T>
    void RequireEach(std::string_view names, T&... targets)
    {
        (Read(Required(NextName(names)), targets), ...);
    }

    // The raw value, for readers with shapes of their own; marks the field as read.
    const nlohmann::json* Raw(const std::string& key);

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    // Fails on any field that no reader asked for: a misspelt field is an error.
    void CheckAllRead() const;

private:
    const nlohmann::json* Take(const std::string& key);
    template <typename T>
    void Resolve(const std::string& key, const std::string& path, std::function<void(T*)> store);
    static std::string Describe(const nlohmann::json& value);
    // Hands each path of a list field to `load`; what it throws fails naming the field.
    // False when the field is left out.
    bool ForEachPath(const std::string& key, const std::function<void(const std::string&)>& load);
    // The key, after failing when the template leaves it out.
    std::string Required(std::string key) const;
    // Takes the first name off a list of names parted by commas.
    static std::string NextName(std::string_view& names);

    const nlohmann::json& _fields;
    std::string _context;
    std::vector<std::function<void()>>* _pending;
    Resolver _resolver;
    std::set<std::string> _read;
};

template <NamedEnum E>
E FieldReader::Enum(const std::string& key, E fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    if (v->is_string()) {
        if (auto value = EnumFromName<E>(v->get<std::string>())) {
            return *value;
        }
    }
    std::string allowed;
    for (auto& [value, name] : EnumNames<E>::Members) {
        allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    }
    Fail(key, "expected one of " + allowed + ", got " + Describe(*v));
}

template <typename T>
std::shared_ptr<T> FieldReader::Asset(const std::string& key)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return nullptr;
    }
    if (!v->is_string()) {
        Fail(key, "expected a path, got " + Describe(*v));
    }
    try {
        return AssetLoader<T>::Load(v->get<std::string>());
    } catch (const std::exception& e) {
        Fail(key, e.what());
    }
}

template <typename T>
void FieldReader::Resolve(const std::string& key, const std::string& path, std::function<void(T*)> store)
{
    // Checked later, when every object of the template exists.
    _pending->push_back([this_context = _context, key, path, store, resolver = _resolver] {
        GameObject* o = resolver(path);
        if (!o) {
            throw TemplateError(this_context + "." + key + ": no object at \"" + path + "\"");
        }
        T* found = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            found = o;
        } else {
            found = o->GetComponent<T>();
        }
        if (!found) {
            throw TemplateError(this_context + "." + key + ": the object at \"" + path + "\" has no such component");
        }
        store(found);
    });
}

template <typename T>
void FieldReader::Ref(const std::string& key, Handle<T>& target)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return;
    }
    if (!v->is_string()) {
        Fail(key, "expected a path, got " + Describe(*v));
    }
    Resolve<T>(key, v->get<std::string>(), [&target](T* found) { target = Handle<T>(found); });
}

template <typename T>
void FieldReader::Ref(const std::string& key, T*& target)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return;
    }
    if (!v->is_string()) {
        Fail(key, "expected a path, got " + Describe(*v));
    }
    Resolve<T>(key, v->get<std::string>(), [&target](T* found) { target = found; });
}

template <typename T>
void FieldReader::RefList(const std::string& key, std::vector<Handle<T>>& target)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return;
    }
    if (!v->is_array()) {
        Fail(key, "expected a list of paths, got " + Describe(*v));
    }
    target.assign(v->size(), Handle<T>());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const auto& item = (*v)[i];
        if (!item.is_string()) {
            Fail(key, "expected a list of paths, got " + Describe(item) + " at " + std::to_string(i));
        }
        Resolve<T>(key + "[" + std::to_string(i) + "]", item.get<std::string>(),
            [&target, i](T* found) { target[i] = Handle<T>(found); });
    }
}
