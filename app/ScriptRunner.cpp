#include "app/ScriptRunner.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "app/InputDriver.h"
#include "platform/core/EngineTime.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

namespace {

constexpr int DRAG_STEPS = 8;

struct Syntax {
    const char* command;
    std::size_t args;
};

const Syntax COMMANDS[] = {{"tap", 1}, {"back", 0}, {"type", 1}, {"drag", 3}, {"wait", 1}, {"screenshot", 1},
    {"expect-text", 2}, {"expect-active", 1}, {"expect-inactive", 1}, {"pause", 0}, {"resume", 0}, {"key", 1}};

// The keys a script may press by name.
const std::pair<const char*, Key> KEYS[] = {{"A", Key::A}, {"L", Key::L}, {"Back", Key::Back}, {"Enter", Key::Enter}};

bool KeyNamed(const std::string& name, Key& key)
{
    for (const auto& [n, k] : KEYS) {
        if (name == n) {
            key = k;
            return true;
        }
    }
    return false;
}

bool Number(const std::string& text, double& out)
{
    std::size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && std::isfinite(out);
}

} // namespace

ScriptRunner ScriptRunner::Parse(const std::string& text, const std::string& file)
{
    ScriptRunner runner;
    // Editors on some systems start a text file with a byte order mark.
    const std::string_view BOM = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(BOM) ? text.substr(BOM.size()) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const auto start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') {
            continue;
        }
        Line line;
        line.number = number;
        line.text = raw.substr(start);
        std::istringstream words(line.text);
        words >> line.command;
        std::string word;
        while (words >> word) {
            line.args.push_back(word);
        }
        if (line.args.size() > 1) {
            // The text of "type" and "expect-text" keeps its inner spaces.
            const auto afterFirst = line.text.find(line.args[0], line.command.size()) + line.args[0].size();
            line.rest = line.text.substr(line.text.find_first_not_of(" \t", afterFirst));
        }
        const Syntax* syntax = nullptr;
        for (const auto& s : COMMANDS) {
            if (line.command == s.command) {
                syntax = &s;
            }
        }
        const std::string where = file + " line " + std::to_string(number) + ": " + line.text + ": ";
        if (!syntax) {
            throw std::runtime_error(where + "unknown command");
        }
        const bool textual = line.command == "type" || line.command == "expect-text";
        if (line.args.size() < syntax->args || (!textual && line.args.size() > syntax->args)) {
            throw std::runtime_error(where + "expected " + std::to_string(syntax->args) + " argument(s)");
        }
        double value = 0;
        if (line.command == "wait" && (!Number(line.args[0], value) || value < 0)) {
            throw std::runtime_error(where + "expected a number of seconds");
        }
        if (line.command == "drag" && (!Number(line.args[1], value) || !Number(line.args[2], value))) {
            throw std::runtime_error(where + "expected two distances");
        }
        Key key = Key::None;
        if (line.command == "key" && !KeyNamed(line.args[0], key)) {
            throw std::runtime_error(where + "expected one of the keys A, L, Back, Enter");
        }
        if (line.command == "type") {
            line.rest = line.text.substr(line.text.find_first_not_of(" \t", line.command.size()));
        }
        runner._lines.push_back(std::move(line));
    }
    return runner;
}

ScriptRunner ScriptRunner::Load(const std::filesystem::path& file)
{
    std::string text;
    try {
        text = Resources::ReadFile(file);
    } catch (const std::exception&) {
        throw std::runtime_error("cannot read the script " + file.string());
    }
    return Parse(text, file.string());
}

std::string ScriptRunner::Current() const
{
    if (_next >= _lines.size()) {
        return "";
    }
    return "line " + std::to_string(_lines[_next].number) + ": " + _lines[_next].text;
}

void ScriptRunner::Fail(const Line& line, const std::string& reason)
{
    _failure = "line " + std::to_string(line.number) + ": " + line.text + ": " + reason;
}

void ScriptRunner::Advance()
{
    ++_next;
    _phase = 0;
}

void ScriptRunner::Step()
{
    // A scene that is still to be built has nothing to tap.
    if (SceneManager::IsLoadPending()) {
        return;
    }
    while (!_failure && _next < _lines.size()) {
        const Line& line = _lines[_next];
        if (!RunCurrent(line)) {
            return;
        }
    }
}

bool ScriptRunner::RunCurrent(const Line& line)
{
    const std::string& c = line.command;
    std::string error;
    if (c == "tap" || c == "drag") {
        const int last = c == "tap" ? 1 : DRAG_STEPS + 1;
        if (_phase == 0) {
            GameObject* o = InputDriver::Resolve(line.args[0], error);
            if (!o) {
                Fail(line, error);
                return false;
            }
            _from = InputDriver::CentreOf(*o);
            if (c == "drag") {
                // Reference units, y up, into window pixels, y down.
                const float s = InputDriver::ScaleOf(*o);
                _by = {
                    static_cast<float>(std::stod(line.args[1])) * s, -static_cast<float>(std::stod(line.args[2])) * s};
            }
            InputDriver::PointerDown(_from);
        } else if (_phase < last) {
            const float t = static_cast<float>(_phase) / DRAG_STEPS;
            InputDriver::PointerMove(_from + _by * t);
        } else {
            InputDriver::PointerUp(c == "tap" ? _from : _from + _by);
            Advance();
            return false;
        }
        ++_phase;
        return false;
    }
    if (c == "back" || c == "pause" || c == "resume") {
        if (c == "back") {
            InputDriver::Back();
        } else if (c == "pause") {
            InputDriver::Pause();
        } else {
            InputDriver::Resume();
        }
        Advance();
        return false;
    }
    if (c == "type") {
        InputDriver::Type(line.rest);
        Advance();
        return false;
    }
    if (c == "key") {
        Key key = Key::None;
        KeyNamed(line.args[0], key);
        InputDriver::Press(key);
        Advance();
        return false;
    }
    if (c == "wait") {
        if (_phase == 0) {
            _until = EngineTime::Time() + std::stod(line.args[0]);
            _phase = 1;
        }
        if (EngineTime::Time() + EngineTime::EPSILON < _until) {
            return false;
        }
        Advance();
        return true;
    }
    if (c == "screenshot") {
        try {
            if (!_screenshot) {
                throw std::runtime_error("no picture to take");
            }
            _screenshot(line.args[0]);
        } catch (const std::exception& e) {
            Fail(line, e.what());
            return false;
        }
        Advance();
        return true;
    }
    if (c == "expect-active") {
        if (!InputDriver::Resolve(line.args[0], error)) {
            Fail(line, error);
            return false;
        }
        Advance();
        return true;
    }
    if (c == "expect-inactive") {
        // A closed popup is gone rather than hidden; both count as inactive.
        GameObject* o = SceneManager::Find(line.args[0]);
        if (o && o->ActiveInHierarchy()) {
            Fail(line, line.args[0] + " is active");
            return false;
        }
        Advance();
        return true;
    }
    if (c == "expect-text") {
        GameObject* o = SceneManager::Find(line.args[0]);
        auto* label = o ? o->GetComponent<Text>() : nullptr;
        if (!label) {
            Fail(line, o ? line.args[0] + " has no text label" : "no object at " + line.args[0]);
            return false;
        }
        if (label->GetText() != line.rest) {
            Fail(line, "the text is \"" + label->GetText() + "\"");
            return false;
        }
        Advance();
        return true;
    }
    Fail(line, "unknown command");
    return false;
}
