#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Key.h"
#include "platform/core/Vector2.h"

// Drives the program from a script, one command a line, one step per frame:
//   tap PATH              press and release at the centre of the object at PATH
//   back                  the back key
//   type TEXT             text into the selected field
//   drag PATH DX DY       press on the object, move by DX, DY reference units, release
//   wait SECONDS          let engine time pass
//   screenshot FILE       write a PNG of the current picture
//   expect-text PATH TEXT the label at PATH shows exactly TEXT
//   expect-active PATH    the object at PATH is active
//   expect-inactive PATH  the object at PATH is inactive or gone
//   wait-visible PATH     until the object at PATH is active and was drawn with some
//                         opacity (a fade-in under way counts, its first frame not);
//                         seen right after the frame that drew it
//   pause                 the application leaves the foreground
//   resume                the application comes back to the foreground
//   key NAME              a key press: A, L, Back or Enter
// Blank lines and lines starting with # are skipped. Paths run from the scene root
// ("Canvas/Home/PlayButton"); an argument in double quotes may hold spaces
// ("Canvas/Slider/Handle Slide Area/Handle"), and quotes may wrap part of one
// (Canvas/Slider/"Fill Area"/Fill).
class ScriptRunner {
public:
    struct Command;

    struct Line {
        int number = 0;
        std::string text;
        const Command* command = nullptr;
        std::vector<std::string> args;
        std::string rest; // the text of "type" and "expect-text", inner spaces and quotes kept
        double seconds = 0;
        Vector2 by; // a drag's distance in reference units, y up
        Key key = Key::None;
    };

    using Screenshot = std::function<void(const std::filesystem::path&)>;

    // Throws std::runtime_error naming the line for an unknown command or missing arguments.
    static ScriptRunner Parse(const std::string& text, const std::string& file);
    static ScriptRunner Load(const std::filesystem::path& file);

    void SetScreenshot(Screenshot screenshot) { _screenshot = std::move(screenshot); }

    // Runs in the input step of every frame; does nothing once finished or failed.
    void Step();
    // Runs after a frame was drawn: a wait-visible due now sees that very frame, so a
    // script that ends with it ends there, not a frame later.
    void AfterFrame();
    bool Finished() const { return _next >= _lines.size() && !_failure; }
    bool Failed() const { return _failure.has_value(); }
    // "line N: TEXT: reason".
    const std::string& Failure() const { return *_failure; }
    // The line in progress, for a run that ended before the script did.
    std::string Current() const;

private:
    // The command of that name, or null.
    static const Command* Find(const std::string& name);

    // Each returns true when the command is done and the next one may run in the same frame.
    bool RunPointer(const Line& line);
    bool RunBack(const Line& line);
    bool RunPause(const Line& line);
    bool RunResume(const Line& line);
    bool RunType(const Line& line);
    bool RunKey(const Line& line);
    bool RunWait(const Line& line);
    bool RunScreenshot(const Line& line);
    bool RunExpectActive(const Line& line);
    bool RunExpectInactive(const Line& line);
    bool RunWaitVisible(const Line& line);
    bool RunExpectText(const Line& line);

    void Fail(const Line& line, const std::string& reason);
    void Advance();

    std::vector<Line> _lines;
    std::size_t _next = 0;
    int _phase = 0;
    double _until = 0;
    Vector2 _from;
    Vector2 _by;
    std::optional<std::string> _failure;
    Screenshot _screenshot;
};
