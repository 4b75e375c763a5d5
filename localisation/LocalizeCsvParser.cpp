/*
 * Loads the tab-separated text table and returns one of its columns as a dictionary keyed by id.
 * Parse does the work for both public methods: it splits the text into lines and fields, checks
 * each row and stops at the first bad one with an exception that names the line. No partial
 * dictionary is ever returned. The resource is loaded again on each call, and nothing is cached
 * here.
 */
#include "localisation/LocalizeCsvParser.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/Blank.h"
#include "platform/core/Resources.h"

namespace {

// Splits at LF, CR or CR LF. A single line break at the very end closes the last line
// and opens no new one; any further empty line is a line of its own.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        // CR LF counts as one break, so two characters are skipped: "a\r\nb\n" gives "a" and "b",
        // with no empty line between them.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Empty fields are kept so that column numbers stay right: "5", two tabs and "Hi" give three
// fields, the second empty. An empty line still gives one empty field. Quotes have no special
// meaning.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (true) {
        std::size_t tab = line.find('\t', pos);
        fields.push_back(line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos));
        if (tab == std::string_view::npos) {
            return fields;
        }
        pos = tab + 1;
    }
}

// A table row cannot hold a real line break, so a backslash followed by n stands for one. Any
// other backslash, also one at the very end, is copied as it is.
std::string WithLineBreaks(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += field[i];
        }
    }
    return text;
}

// A field as it may be shown on a terminal: a control byte or a byte outside ASCII
// in a damaged table would act on the terminal, so each is written as \xNN.
std::string Escaped(std::string_view field)
{
    static const char* HEX = "0123456789abcdef";
    std::string text;
    for (char c : field) {
        auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that one found in the field cannot be mistaken for the
        // start of an escape. A tab comes out as \x09.
        if (b >= 0x20 && b < 0x7f && b != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += HEX[b >> 4];
            text += HEX[b & 15];
        }
    }
    return text;
}

[[noreturn]] void Fail(std::size_t lineNumber, const std::string& what)
{
    throw std::runtime_error(std::string("The text table ") + LocalizeCsvParser::RESOURCE_PATH + ", line " +
        std::to_string(lineNumber) + ": " + what);
}

// Blanks around the number and one leading sign are accepted, so " +12 " gives 12. The error
// quotes the untrimmed field, as it stands in the table.
std::int32_t ParseId(std::string_view field, std::size_t lineNumber)
{
    std::string_view digits = Blank::Trim(field);
    if (digits.empty()) {
        Fail(lineNumber, field.empty() ? "the id is empty" : "the id is blank");
    }
    // from_chars takes a minus but not a plus.
    std::string_view number = digits.front() == '+' ? digits.substr(1) : digits;
    std::int32_t id = 0;
    const char* end = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(number.data(), end, id);
    // Without this test "+-5" would pass as -5, since the plus has already been cut off.
    bool signTwice = number.size() != digits.size() && !number.empty() && number.front() == '-';
    // A lone plus leaves nothing to read, a number beyond 32 bits sets ec, and "12a" stops before
    // the end; all of these are refused.
    if (number.empty() || signTwice || ec != std::errc() || ptr != end) {
        Fail(lineNumber, "the id \"" + Escaped(field) + "\" is not a number");
    }
    return id;
}

void RequireColumn(const std::vector<std::string_view>& fields, int index, std::size_t lineNumber)
{
    if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) {
        Fail(lineNumber,
            std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + ", but column " +
                std::to_string(index) + " is read");
    }
}

} // namespace

LocalizeCsvParser::Dictionary LocalizeCsvParser::GetTextDictionary(EnumLanguageSetting languageSetting) const
{
    switch (languageSetting) {
    case EnumLanguageSetting::Chinese: return Parse(CSV_INDEX_ID, CSV_INDEX_CN);
    case EnumLanguageSetting::Japanese: return Parse(CSV_INDEX_ID, CSV_INDEX_JP);
    // Covers English and any stored number that is no member.
    default: return Parse(CSV_INDEX_ID, CSV_INDEX_EN);
    }
}

LocalizeCsvParser::Dictionary LocalizeCsvParser::GetNameDictionary() const
{
    return Parse(CSV_INDEX_ID, CSV_INDEX_NAME);
}

LocalizeCsvParser::Dictionary LocalizeCsvParser::Parse(int keyIndex, int valueIndex) const
{
    std::optional<std::string> text = Resources::LoadText(RESOURCE_PATH);
    if (!text) {
        throw std::runtime_error(std::string("The text table ") + RESOURCE_PATH + " is missing");
    }
    // The lines and their fields are views into text, which therefore has to stay alive and
    // unchanged until the loop is done.
    std::vector<std::string_view> lines = SplitLines(*text);

    Dictionary dict;
    std::unordered_map<std::int32_t, std::size_t> lineOfId;
    // The header is line 1 and is never read as a row.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        std::vector<std::string_view> fields = SplitFields(lines[i]);
        if (lines[i].empty()) {
            Fail(lineNumber, "an empty line has no id");
        }
        RequireColumn(fields, keyIndex, lineNumber);
        std::int32_t id = ParseId(fields[keyIndex], lineNumber);
        // Checked after the id, so a row with a bad id is reported for that even if it is also too
        // short.
        RequireColumn(fields, valueIndex, lineNumber);
        // Remembers where each id was first seen. A repeated id is an error rather than an
        // overwrite, and the message can then name both lines.
        auto [it, added] = lineOfId.emplace(id, lineNumber);
        if (!added) {
            Fail(lineNumber,
                "the id " + std::to_string(id) + " occurs again (first on line " + std::to_string(it->second) + ")");
        }
        dict.emplace(id, WithLineBreaks(fields[valueIndex]));
    }
    return dict;
}
