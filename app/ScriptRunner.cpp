/*
 * Turns script text into checked lines and plays them back across frames. Parse looks each command
 * up in one table, splits its arguments and converts them, so a bad script throws before a line
 * runs. Step then calls the handler of the line at _next: true lets the following line run in the
 * same frame, false ends the work for this frame, because input was queued, the line still waits
 * or it failed. Handlers share _next and _phase, which Advance changes together, and a set
 * _failure stops further lines.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "app/InputDriver.h"
#include "platform/core/EngineTime.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// One row per command: its arguments, how they are read and what runs them.
struct ScriptRunner::Command {
    const char* name;
    // Words the command takes; with `text`, a text follows them to the end of the line.
    std::size_t words;
    bool text;
    // Reads the arguments into the line; the reason they are wrong, or null.
    const char* (*read)(Line& line);
    bool (ScriptRunner::*run)(const Line& line);
};

namespace {

// A drag takes ten frames: one for the press, eight for moves, one for the release.
constexpr int DRAG_STEPS = 8;

// The keys a script may press.
constexpr Key SCRIPT_KEYS[] = {Key::A, Key::L, Key::Back, Key::Enter};

bool Number(const std::string& text, double& out)
{
    std::size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    // std::stod stops at the first character it cannot use, so "1.5s" reads 3 of 4 characters and
    // is refused here. It also accepts "inf" and "nan", which isfinite turns away.
    return used == text.size() && std::isfinite(out);
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    return at;
}

// The next word from `at`, where double quotes keep spaces inside a word and are dropped.
// False at the end of the text; throws for a quote left open.
bool NextWord(std::string_view text, std::size_t& at, std::string& word)
{
    at = SkipBlanks(text, at);
    if (at >= text.size()) {
        return false;
    }
    word.clear();
    bool quoted = false;
    // Quotes switch a state instead of ending the word, so Canvas/"Fill Area"/Fill gives the one
    // word Canvas/Fill Area/Fill. An empty pair of quotes gives an empty word that still counts as
    // an argument.
    for (; at < text.size() && (quoted || (text[at] != ' ' && text[at] != '\t')); ++at) {
        if (text[at] == '"') {
            quoted = !quoted;
        } else {
            word += text[at];
        }
    }
    if (quoted) {
        throw std::runtime_error("a quote is not closed");
    }
    return true;
}

// Parse calls the read functions only after checking the number of words, so they index args
// without a test.
const char* ReadSeconds(ScriptRunner::Line& line)
{
    if (!Number(line.args[0], line.seconds) || line.seconds < 0) {
        return "expected a number of seconds";
    }
    return nullptr;
}

const char* ReadDistances(ScriptRunner::Line& line)
{
    double dx = 0;
    double dy = 0;
    if (!Number(line.args[1], dx) || !Number(line.args[2], dy)) {
        return "expected two distances";
    }
    line.by = {static_cast<float>(dx), static_cast<float>(dy)};
    return nullptr;
}

const char* ReadKey(ScriptRunner::Line& line)
{
    const auto key = EnumFromName<Key>(line.args[0]);
    // A valid Key name that is not in SCRIPT_KEYS is refused too. The message below repeats the
    // list, so change both together.
    for (const Key allowed : SCRIPT_KEYS) {
        if (key == allowed) {
            line.key = allowed;
            return nullptr;
        }
    }
    return "expected one of the keys A, L, Back, Enter";
}

} // namespace

const ScriptRunner::Command* ScriptRunner::Find(const std::string& name)
{
    // Static because each Line keeps a pointer into this table after the call. A null reader means
    // the words need no conversion; tap and drag share a handler that tells them apart by their
    // number of arguments.
    static const Command COMMANDS[] = {
        {"tap", 1, false, nullptr, &ScriptRunner::RunPointer},
        {"drag", 3, false, &ReadDistances, &ScriptRunner::RunPointer},
        {"back", 0, false, nullptr, &ScriptRunner::RunBack},
        {"pause", 0, false, nullptr, &ScriptRunner::RunPause},
        {"resume", 0, false, nullptr, &ScriptRunner::RunResume},
        {"type", 0, true, nullptr, &ScriptRunner::RunType},
        {"key", 1, false, &ReadKey, &ScriptRunner::RunKey},
        {"wait", 1, false, &ReadSeconds, &ScriptRunner::RunWait},
        {"screenshot", 1, false, nullptr, &ScriptRunner::RunScreenshot},
        {"expect-text", 1, true, nullptr, &ScriptRunner::RunExpectText},
        {"expect-active", 1, false, nullptr, &ScriptRunner::RunExpectActive},
        {"expect-inactive", 1, false, nullptr, &ScriptRunner::RunExpectInactive},
        {"wait-visible", 1, false, nullptr, &ScriptRunner::RunWaitVisible},
    };
    for (const Command& command : COMMANDS) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

ScriptRunner ScriptRunner::Parse(const std::string& text, const std::string& file)
{
    ScriptRunner runner;
    // Editors on some systems start a text file with a byte order mark.
    const std::string_view BOM = "\xEF\xBB\xBF";
    std::string_view rest = text;
    if (rest.starts_with(BOM)) {
        rest.remove_prefix(BOM.size());
    }
    int number = 0;
    // Split by hand: a string stream's first use sets up the locales, which costs a
    // launch measured with a script more than the script's own lines.
    while (!rest.empty()) {
        // The last line may have no newline: npos makes substr take the remainder, and removing
        // all of it ends the loop.
        const auto end = rest.find('\n');
        std::string raw(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the file.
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
        const std::string where = file + " line " + std::to_string(number) + ": " + line.text + ": ";
        try {
            std::size_t at = 0;
            std::string word;
            // The result can be ignored, as line.text starts with a non-blank character and so
            // holds a word.
            NextWord(line.text, at, word);
            line.command = Find(word);
            if (!line.command) {
                throw std::runtime_error("unknown command");
            }
            const Command& command = *line.command;
            // A free text counts as one more argument: expect-text takes one word and a text, so
            // its message asks for 2.
            const std::string expected =
                "expected " + std::to_string(command.words + (command.text ? 1 : 0)) + " argument(s)";
            // The size is tested first, so that NextWord does not eat into a free text once the
            // words are read.
            while (line.args.size() < command.words && NextWord(line.text, at, word)) {
                line.args.push_back(word);
            }
            if (line.args.size() < command.words) {
                throw std::runtime_error(expected);
            }
            if (command.text) {
                // Copied unsplit, so an open quote is no error in a free text and blanks at its
                // end are kept.
                line.rest = line.text.substr(SkipBlanks(line.text, at));
                if (line.rest.empty()) {
                    throw std::runtime_error(expected);
                }
            } else if (NextWord(line.text, at, word)) {
                throw std::runtime_error(expected);
            }
            if (const char* wrong = command.read ? command.read(line) : nullptr) {
                throw std::runtime_error(wrong);
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(where + e.what());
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
    // _next stays on the failed line, so Current still reports it.
    _failure = "line " + std::to_string(line.number) + ": " + line.text + ": " + reason;
}

void ScriptRunner::Advance()
{
    // Handlers take phase 0 as their first call; a phase left over from the last line would make a
    // tap skip its press.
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
        if (!(this->*line.command->run)(line)) {
            return;
        }
    }
}

void ScriptRunner::AfterFrame()
{
    // Other commands are left to Step. The result is not used, so a line after this one starts in
    // the next Step.
    if (!_failure && _next < _lines.size() && _lines[_next].command->run == &ScriptRunner::RunWaitVisible) {
        RunWaitVisible(_lines[_next]);
    }
}

bool ScriptRunner::RunPointer(const Line& line)
{
    // A tap presses and releases in place; a drag moves in steps between.
    const int moves = line.args.size() > 1 ? DRAG_STEPS : 0;
    if (_phase == 0) {
        std::string error;
        GameObject* o = InputDriver::Resolve(line.args[0], error);
        if (!o) {
            Fail(line, error);
            return false;
        }
        // The object is looked up only at the press. Later phases use the stored _from and _by, so
        // the path stays the same if the object moves under the pointer.
        _from = InputDriver::CentreOf(*o);
        // Reference units, y up, into window pixels, y down.
        const float s = InputDriver::ScaleOf(*o);
        // At a scale of 2, a drag by 10, 5 units becomes 20, -10 pixels.
        _by = {line.by.x * s, -line.by.y * s};
        InputDriver::PointerDown(_from);
    } else if (_phase <= moves) {
        // Phase 1 goes an eighth of the way and phase 8 all of it, so the release in phase 9 lands
        // where the last move ended.
        const float t = static_cast<float>(_phase) / DRAG_STEPS;
        InputDriver::PointerMove(_from + _by * t);
    } else {
        InputDriver::PointerUp(_from + _by);
        Advance();
        return false;
    }
    ++_phase;
    return false;
}

bool ScriptRunner::RunBack(const Line&)
{
    InputDriver::Back();
    Advance();
    // The line is done, yet false is returned: the event is only queued, and the next line must
    // not look for its effect in this frame. The other handlers that queue input do the same.
    return false;
}

bool ScriptRunner::RunPause(const Line&)
{
    InputDriver::Pause();
    Advance();
    return false;
}

bool ScriptRunner::RunResume(const Line&)
{
    InputDriver::Resume();
    Advance();
    return false;
}

bool ScriptRunner::RunType(const Line& line)
{
    InputDriver::Type(line.rest);
    Advance();
    return false;
}

bool ScriptRunner::RunKey(const Line& line)
{
    InputDriver::Press(line.key);
    Advance();
    return false;
}

bool ScriptRunner::RunWait(const Line& line)
{
    if (_phase == 0) {
        _until = EngineTime::Time() + line.seconds;
        _phase = 1;
    }
    // EPSILON absorbs rounding, so a time that falls just short of the end does not cost another
    // frame.
    if (EngineTime::Time() + EngineTime::EPSILON < _until) {
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::RunScreenshot(const Line& line)
{
    try {
        // An unset callback takes the same way out as a failed capture: it fails this line instead
        // of throwing out of Step.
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

bool ScriptRunner::RunExpectActive(const Line& line)
{
    std::string error;
    // Tested once, without waiting, so a script must allow time for a change before this line.
    if (!InputDriver::Resolve(line.args[0], error)) {
        Fail(line, error);
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::RunExpectInactive(const Line& line)
{
    // A closed popup is gone rather than hidden; both count as inactive.
    GameObject* o = SceneManager::Find(line.args[0]);
    if (o && o->ActiveInHierarchy()) {
        Fail(line, line.args[0] + " is active");
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::RunWaitVisible(const Line& line)
{
    // What the last frame drew of it: its groups' alpha, and its own colour's.
    GameObject* o = SceneManager::Find(line.args[0]);
    // Not a failure: the line stays current and is tried again for as long as the object is
    // missing or inactive.
    if (!o || !o->ActiveInHierarchy()) {
        return false;
    }
    const float groups = CanvasGroup::EffectiveAlpha(o);
    auto* graphic = o->GetComponent<Graphic>();
    if ((graphic ? graphic->DrawColor(groups).a : groups) <= 0) {
        return false;
    }
    Advance();
    return true;
}

bool ScriptRunner::RunExpectText(const Line& line)
{
    GameObject* o = SceneManager::Find(line.args[0]);
    // Whether the object is active is not tested; only the label's presence and its exact text
    // count.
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
