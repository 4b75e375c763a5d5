/*
 * Works out a picture's type from its extension and its size from the raw bytes, without decoding
 * a pixel. KindOf tells the caller which reader applies: PngSize takes two fixed header fields,
 * while SvgSize scans the root tag's attributes and converts their lengths. Either result is a
 * pair of doubles that CheckSize rounds and limits. Rejections go through Refuse, which throws
 * std::runtime_error with the path in its message.
 */
#include "platform/render/PictureFile.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The [[noreturn]] matters: KindOf ends on this call without returning a value, and SvgSize
// dereferences its optional straight after it.
[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& why)
{
    throw std::runtime_error("Could not load image " + path.string() + ": " + why);
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and a char holding a byte
        // above 0x7F may be negative, hence the inner cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attributes of the first <svg ...> element.
std::optional<std::map<std::string, std::string>> RootAttributes(std::string_view text)
{
    std::size_t at = 0;
    for (;;) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        // The character after "<svg" must end the tag name, so "<svgx" is passed over and the
        // search goes on from there.
        at += 4;
        if (at < text.size() && (IsSpace(text[at]) || text[at] == '>' || text[at] == '/')) {
            break;
        }
    }
    std::map<std::string, std::string> attributes;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        if (at >= text.size() || text[at] == '>' || text[at] == '/') {
            break;
        }
        std::size_t nameStart = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>') {
            ++at;
        }
        std::string name(text.substr(nameStart, at - nameStart));
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        // An attribute without a value is dropped; `at` already stands past its name, so the loop
        // still moves on.
        if (at >= text.size() || text[at] != '=') {
            continue;
        }
        ++at;
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        // An unquoted or unterminated value ends the scan, but the attributes gathered so far are
        // still returned.
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
            break;
        }
        const char quote = text[at++];
        std::size_t end = text.find(quote, at);
        if (end == std::string_view::npos) {
            break;
        }
        // A repeated name keeps its last value.
        attributes[name] = std::string(text.substr(at, end - at));
        at = end + 1;
    }
    return attributes;
}

// A length in pixels, or nothing for a relative or unreadable one.
std::optional<double> Length(const std::string& value)
{
    const char* start = value.c_str();
    char* end = nullptr;
    double number = std::strtod(start, &end);
    // strtod leaves `end` at `start` when it finds no number; it also accepts "inf" and "nan",
    // which isfinite turns away.
    if (end == start || !std::isfinite(number)) {
        return std::nullopt;
    }
    std::string unit = Lower(std::string(end));
    while (!unit.empty() && IsSpace(unit.back())) {
        unit.pop_back();
    }
    // "72pt" gives 72 * 96 / 72 = 96 pixels. Units such as "%" and "em" are not in the table, so
    // SvgSize falls back to the viewBox for them.
    static const std::map<std::string, double> PER_UNIT{
        {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    auto it = PER_UNIT.find(unit);
    if (it == PER_UNIT.end()) {
        return std::nullopt;
    }
    return number * it->second;
}

} // namespace

PictureFile::Kind PictureFile::KindOf(const std::filesystem::path& path)
{
    const std::string ext = Lower(path.extension().string());
    if (ext == ".png") {
        return Kind::Png;
    }
    if (ext == ".svg") {
        return Kind::Svg;
    }
    Refuse(path, "only .png and .svg pictures are read");
}

PictureFile::Size PictureFile::PngSize(std::string_view bytes, const std::filesystem::path& path)
{
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the header chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string_view(reinterpret_cast<const char*>(SIGNATURE), 8)) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        Refuse(path, "it is not a PNG file");
    }
    // Big-endian: the bytes 00 00 01 2C give 256 + 44 = 300. A double holds every unsigned 32-bit
    // value exactly, so a huge size reaches CheckSize without turning negative.
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return static_cast<double>(v);
    };
    return {word(16), word(20)};
}

PictureFile::Size PictureFile::SvgSize(std::string_view text, const std::filesystem::path& path)
{
    auto attributes = RootAttributes(text);
    if (!attributes) {
        Refuse(path, "it is not an SVG file");
    }
    Size size;
    double box[4] = {0, 0, 0, 0};
    bool hasBox = false;
    if (auto it = attributes->find("viewBox"); it != attributes->end()) {
        std::string list = it->second;
        for (char& c : list) {
            if (c == ',') {
                c = ' ';
            }
        }
        const char* p = list.c_str();
        hasBox = true;
        // All four numbers must be readable for the viewBox to count: "0,0,200,100" gives a 200 x
        // 100 box, while "0 0 200" leaves hasBox false.
        for (double& v : box) {
            char* end = nullptr;
            v = std::strtod(p, &end);
            if (end == p || !std::isfinite(v)) {
                hasBox = false;
                break;
            }
            p = end;
        }
    }
    // As the rasteriser reads them: each side from its attribute, else from the viewBox.
    auto side = [&](const char* name, double fromBox) {
        if (auto it = attributes->find(name); it != attributes->end()) {
            if (auto length = Length(it->second); length && *length > 0) {
                return *length;
            }
        }
        return hasBox ? fromBox : 0.0;
    };
    size.width = side("width", box[2]);
    size.height = side("height", box[3]);
    // A viewBox side that is zero or negative also ends here, so callers may divide by either side
    // of the result.
    if (!(size.width > 0 && size.height > 0)) {
        Refuse(path, "an SVG picture must declare its size (width and height, or a viewBox)");
    }
    return size;
}

PictureFile::Pixels PictureFile::CheckSize(Size size, const std::filesystem::path& path)
{
    auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
        return std::string(buffer);
    };
    // Rounding comes before the limits: 0.2 becomes 1 and passes, 8192.5 becomes 8193 and is
    // refused.
    const double width = std::ceil(size.width);
    const double height = std::ceil(size.height);
    if (!(width >= 1 && height >= 1)) {
        Refuse(path, "it has no pixels (" + text(size.width) + " x " + text(size.height) + ")");
    }
    // 8192 x 2048 is exactly MAX_PIXELS and passes; 8192 x 4096 fits both sides but not the total.
    // The product is taken in double, so it cannot overflow an int, and past this test both casts
    // below fit.
    if (width > MAX_SIDE || height > MAX_SIDE || width * height > static_cast<double>(MAX_PIXELS)) {
        Refuse(path,
            text(width) + " x " + text(height) + " pixels is too large (at most " + std::to_string(MAX_SIDE) +
                " a side and " + std::to_string(MAX_PIXELS) + " in all)");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}
