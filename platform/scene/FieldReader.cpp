/*
 * Turns the JSON fields of one component into checked C++ values. The typed readers fetch their
 * value through Take, which records the key, so CheckAllRead can name the leftover fields once the
 * readers have run. A value of the wrong shape ends in Fail, which throws with the context and the
 * key in front of the problem. References to other objects are only queued in _pending, and their
 * targets are filled when the owner of that list runs it.
 */
#include "platform/scene/FieldReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Resources.h"
#include "platform/scene/Sprite.h"

using nlohmann::json;

// The JSON is held by reference and the pending list by pointer, so both must outlive the reader.
// The context and the resolver are its own copies.
FieldReader::FieldReader(
    const json& fields, std::string context, std::vector<std::function<void()>>* pending, Resolver resolver)
    : _fields(fields), _context(std::move(context)), _pending(pending), _resolver(std::move(resolver))
{}

// Asking does not mark the field as read: a field that is only tested with Has still fails in
// CheckAllRead.
bool FieldReader::Has(const std::string& key) const { return _fields.is_object() && _fields.contains(key); }

const json* FieldReader::Take(const std::string& key)
{
    // Recorded before the lookup, so a reader that goes on to reject the value has still claimed
    // the key.
    _read.insert(key);
    if (!_fields.is_object()) {
        return nullptr;
    }
    auto it = _fields.find(key);
    // The pointer leads into the template's own JSON, and null means only that the field was left
    // out. A field written as null comes back as a JSON null value.
    return it == _fields.end() ? nullptr : &*it;
}

// A number a float can hold: a wider one would turn into infinity, or worse.
static bool FitsFloat(const json& v)
{
    // Checked as a double, because 1e39 is finite there but lies above the float maximum of about
    // 3.4e38.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

const json* FieldReader::Raw(const std::string& key) { return Take(key); }

void FieldReader::Fail(const std::string& key, const std::string& problem) const
{
    throw TemplateError(_context + "." + key + ": " + problem);
}

std::string FieldReader::Describe(const json& value)
{
    std::string text = value.dump();
    // Keeps error messages short: a dump of 41 bytes or more becomes its first 37 and three dots,
    // 40 in all.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

std::string FieldReader::NextName(std::string_view& names)
{
    // From "a, b" the first call returns "a" and leaves " b". The second finds no comma, takes the
    // rest, trims it to "b" and leaves the view empty.
    const auto comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    const auto first = name.find_first_not_of(" \t\n");
    const auto last = name.find_last_not_of(" \t\n");
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first, last - first + 1));
}

std::string FieldReader::Required(std::string key) const
{
    // Only presence is checked here. The Read that receives the returned key checks the type.
    if (!Has(key)) {
        Fail(key, "missing: the component needs it");
    }
    return key;
}

void FieldReader::Read(const std::string& key, Color32& target)
{
    target = Color(key, ::Color::FromColor32(target)).ToColor32();
}

void FieldReader::Read(const std::string& key, std::vector<::Color>& target)
{
    // Left out, the component's own list stands.
    if (Has(key)) {
        // An explicit [] does get here and empties the list.
        target = Colors(key);
    }
}

bool FieldReader::ForEachPath(const std::string& key, const std::function<void(const std::string&)>& load)
{
    if (!Has(key)) {
        return false;
    }
    // Strings runs outside the try, so its own errors, which name the field already, are not
    // wrapped a second time.
    for (const auto& path : Strings(key)) {
        try {
            load(path);
        } catch (const std::exception& e) {
            Fail(key, e.what());
        }
    }
    return true;
}

void FieldReader::Read(const std::string& key, std::shared_ptr<Sprite>& target)
{
    // Tells a missing field from a null one, since SpriteAt returns null for both: missing keeps
    // the current picture, null clears it.
    if (Has(key)) {
        target = SpriteAt(key);
    }
}

void FieldReader::Read(const std::string& key, std::vector<std::shared_ptr<Sprite>>& target)
{
    // Loaded into a list of its own, so a path that fails halfway leaves the target as it was.
    std::vector<std::shared_ptr<Sprite>> loaded;
    if (ForEachPath(key, [&](const std::string& path) { loaded.push_back(Sprite::Load(path)); })) {
        target = std::move(loaded);
    }
}

void FieldReader::CheckAllRead() const
{
    if (!_fields.is_object()) {
        return;
    }
    for (auto& [key, value] : _fields.items()) {
        // The "type" entry is let through although no reader here takes it. Call this only after
        // all readers, or fields still to be read count as unknown.
        if (key != "type" && !_read.count(key)) {
            Fail(key, "unknown field");
        }
    }
}

bool FieldReader::Bool(const std::string& key, bool fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    if (!v->is_boolean()) {
        Fail(key, "expected true or false, got " + Describe(*v));
    }
    return v->get<bool>();
}

int FieldReader::Int(const std::string& key, int fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    // The JSON library keeps 3.0 as a floating number, so it is refused here although its value is
    // whole.
    if (!v->is_number_integer()) {
        Fail(key, "expected a whole number, got " + Describe(*v));
    }
    // Read wide first: a narrowing read would wrap a huge value into a plausible one.
    const bool tooBig = v->is_number_unsigned()
        ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
        : v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            v->get<std::int64_t>() > std::numeric_limits<int>::max();
    // 4294967297, for example, would wrap to 1 in a 32-bit int. Unsigned values are compared as
    // unsigned, since one above the signed 64-bit maximum would turn negative in the other branch.
    if (tooBig) {
        Fail(key, "expected a whole number in range, got " + Describe(*v));
    }
    return v->get<int>();
}

float FieldReader::Float(const std::string& key, float fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    if (!v->is_number()) {
        Fail(key, "expected a number, got " + Describe(*v));
    }
    if (!FitsFloat(*v)) {
        Fail(key, "expected a number in range, got " + Describe(*v));
    }
    return v->get<float>();
}

std::string FieldReader::String(const std::string& key, const std::string& fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    if (!v->is_string()) {
        Fail(key, "expected a text, got " + Describe(*v));
    }
    return v->get<std::string>();
}

// The caller's array needs room for maxCount floats. Places beyond the end of a shorter list keep
// what the caller put there, which is how optional last numbers get their default. After a false
// return the array may be partly overwritten.
static bool ReadNumbers(const json& v, std::size_t minCount, std::size_t maxCount, float* out)
{
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !FitsFloat(v[i])) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

static std::optional<Color> ReadColor(const json& v)
{
    if (v.is_string()) {
        return Color::Parse(v.get<std::string>());
    }
    // Alpha starts at 1, so [0.5, 0, 0] reads as an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (ReadNumbers(v, 3, 4, c)) {
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

Color FieldReader::Color(const std::string& key, const ::Color& fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    auto color = ReadColor(*v);
    if (!color) {
        Fail(key, "expected a colour (\"#RRGGBBAA\" or [r, g, b, a]), got " + Describe(*v));
    }
    return *color;
}

Vector2 FieldReader::Vector2(const std::string& key, const ::Vector2& fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    float c[2];
    if (!ReadNumbers(*v, 2, 2, c)) {
        Fail(key, "expected [x, y], got " + Describe(*v));
    }
    return {c[0], c[1]};
}

Vector3 FieldReader::Vector3(const std::string& key, const ::Vector3& fallback)
{
    const auto* v = Take(key);
    if (!v) {
        return fallback;
    }
    // With two numbers z comes from the fallback: [1, 2] over (0, 0, 5) gives (1, 2, 5).
    float c[3] = {0, 0, fallback.z};
    if (!ReadNumbers(*v, 2, 3, c)) {
        Fail(key, "expected [x, y] or [x, y, z], got " + Describe(*v));
    }
    return {c[0], c[1], c[2]};
}

// A missing field and an empty list both give an empty result, so a caller that must tell them
// apart asks Has first.
std::vector<std::string> FieldReader::Strings(const std::string& key)
{
    std::vector<std::string> out;
    const auto* v = Take(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        Fail(key, "expected a list of texts, got " + Describe(*v));
    }
    for (auto& item : *v) {
        if (!item.is_string()) {
            Fail(key, "expected a list of texts, got " + Describe(item) + " in it");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::vector<Color> FieldReader::Colors(const std::string& key)
{
    std::vector<::Color> out;
    const auto* v = Take(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        Fail(key, "expected a list of colours, got " + Describe(*v));
    }
    for (auto& item : *v) {
        // Items take the same two forms as a single colour, and one bad item fails the whole list.
        auto color = ReadColor(item);
        if (!color) {
            Fail(key, "expected a list of colours, got " + Describe(item) + " in it");
        }
        out.push_back(*color);
    }
    return out;
}

std::shared_ptr<Sprite> FieldReader::SpriteAt(const std::string& key)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return nullptr;
    }
    std::string path;
    std::optional<SliceBorder> border;
    if (v->is_string()) {
        path = v->get<std::string>();
    } else if (v->is_object() && v->contains("path") && (*v)["path"].is_string()) {
        path = (*v)["path"].get<std::string>();
        // CheckAllRead sees only the top level, so the keys inside the picture object are checked
        // here. A stray "size" under "icon" is reported as "icon.size".
        for (auto& [k, value] : v->items()) {
            if (k != "path" && k != "border") {
                Fail(key + "." + k, "unknown field");
            }
        }
        if (v->contains("border")) {
            float c[4];
            if (!ReadNumbers((*v)["border"], 4, 4, c)) {
                Fail(key + ".border", "expected [left, top, right, bottom], got " + Describe((*v)["border"]));
            }
            border = SliceBorder{c[0], c[1], c[2], c[3]};
        }
    } else {
        Fail(key, "expected a picture path, got " + Describe(*v));
    }
    try {
        auto sprite = Sprite::Load(path);
        return border ? Sprite::WithBorder(sprite, *border) : sprite;
    } catch (const TemplateError&) {
        // A TemplateError goes on unchanged, while other errors gain the context and the field's
        // name below.
        throw;
    } catch (const std::exception& e) {
        Fail(key, e.what());
    }
}

std::string FieldReader::TextAsset(const std::string& key)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return "";
    }
    if (!v->is_string()) {
        Fail(key, "expected a text asset path, got " + Describe(*v));
    }
    try {
        auto text = Resources::LoadText(v->get<std::string>());
        if (!text) {
            Fail(key, "no text asset " + v->get<std::string>());
        }
        return *text;
    } catch (const TemplateError&) {
        // The Fail above throws inside this try, and this handler lets its message out without a
        // second prefix.
        throw;
    } catch (const std::exception& e) {
        Fail(key, e.what());
    }
}

std::string FieldReader::TemplatePath(const std::string& key)
{
    const auto* v = Take(key);
    if (!v || v->is_null()) {
        return "";
    }
    if (!v->is_string()) {
        Fail(key, "expected a template path, got " + Describe(*v));
    }
    const std::string path = v->get<std::string>();
    if (!Resources::Find(path, {".json"})) {
        Fail(key, "no template " + path);
    }
    // Returns the path as the template wrote it, not what Find gave back.
    return path;
}

// Only queues the lookup. The target is kept by reference, so it must stay at its address until
// the pending list has run. A missing or null field queues nothing and leaves the handle alone.
void FieldReader::Object(const std::string& key, Handle<GameObject>& target) { Ref<GameObject>(key, target); }
