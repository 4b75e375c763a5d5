/*
 * Turns stored text into numbers and flags and back, independent of the process locale. The public
 * parsers trim the text and check its shape before they convert it. They return false for a wrong
 * format and leave the caller's value untouched; a number too large for its type throws instead.
 */
#include "data/ValueText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/Blank.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class I>
bool ParseInteger(std::string_view text, I& value)
{
    text = Blank::Trim(text);
    // from_chars takes no leading "+", so it is removed here. The check after it keeps "+-5" from
    // passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    const bool negative = text.front() == '-';
    auto digits = negative ? text.substr(1) : text;
    if (digits.empty()) {
        return false;
    }
    for (char c : digits) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    I parsed{};
    // Only an optional "-" and digits are left by now, so a failure here means overflow:
    // "2147483648" throws for a 32-bit value.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("\"" + std::string(text) + "\" is out of range");
    }
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// Checks the shape by hand, since from_chars also takes "inf" and "nan", then
// hands it the text without group separators.
template <class F>
bool ParseFloating(std::string_view text, F& value)
{
    text = Blank::Trim(text);
    std::string clean;
    clean.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            clean += '-';
        }
        ++i;
    }
    bool digits = false;
    // Separators are dropped wherever they stand before the point: "1,234.5" becomes "1234.5", and
    // "1,5" reads as 15.
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] != ',') {
            clean += text[i];
            digits = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            clean += text[i];
            digits = true;
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, while "." and
    // "," do not.
    if (!digits) {
        return false;
    }
    // Either letter is written as "e", so the range check below has one letter to search for.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            clean += text[i++];
        }
        bool exponentDigits = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            clean += text[i];
            exponentDigits = true;
        }
        if (!exponentDigits) {
            return false;
        }
    }
    // Leftover characters make the whole text invalid: "2.5s" is no number.
    if (i != text.size()) {
        return false;
    }
    F parsed{};
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is out of range.
        auto e = clean.find('e');
        // The minus is searched from the exponent on, so the number's own sign does not count. As
        // a float, "1e-50" gives 0, while "-1e50" throws.
        bool tiny = e != std::string::npos && clean.find('-', e) != std::string::npos;
        if (!tiny) {
            throw std::out_of_range("\"" + std::string(text) + "\" is out of range");
        }
        parsed = F{};
    } else if (ec != std::errc() || end != clean.data() + clean.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// Without a precision, to_chars writes the fewest digits that read back to the same value. It may
// choose exponent form, such as "1e+20", which ParseFloating accepts.
template <class F>
std::string Shortest(F value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buf, end);
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ValueText::FromFloat(float value) { return Shortest(value); }
std::string ValueText::FromDouble(double value) { return Shortest(value); }

std::string ValueText::OneDecimal(float value)
{
    char buf[64];
    // The buffer holds even the largest float in fixed form: a sign, 39 digits, the point and one
    // decimal make 42 characters.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    if (ec != std::errc()) {
        return "0.0";
    }
    return std::string(buf, end);
}

bool ValueText::TryParseBool(std::string_view text, bool& value)
{
    text = Blank::Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        value = false;
        return true;
    }
    // Other spellings, "1" and "yes" included, are a format error, which ChangeType turns into
    // false.
    return false;
}

bool ValueText::TryParseInt32(std::string_view text, std::int32_t& value) { return ParseInteger(text, value); }
bool ValueText::TryParseInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, value); }
bool ValueText::TryParseFloat(std::string_view text, float& value) { return ParseFloating(text, value); }
bool ValueText::TryParseDouble(std::string_view text, double& value) { return ParseFloating(text, value); }
