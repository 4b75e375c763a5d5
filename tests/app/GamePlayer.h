#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Key.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PackagedOverlay.h"

class AnswerButton;
class AudioSource;
class MainView;

namespace game {

inline const std::string SCREEN = "ScreenCanvas/ScreenMainView";
inline const std::string AREA = SCREEN + "/SafeArea";
inline const std::string POSITION = AREA + "/PositionButton";
inline const std::string SOUND = AREA + "/SoundButton";
inline const std::string PAUSE = AREA + "/PauseButton";
inline const std::string POPUP = "PopupCanvas/PopupPauseView";

// One trial as a player takes it in: the cell that lit and the letter heard.
struct Seen {
    int cell = -1;
    std::string clip;
    // The engine time of the frame the trial began in, and how far into its clip the
    // letter was when the cell was first seen lit, in samples.
    double time = -1;
    int letterOffset = -1;
    int Letter() const { return clip.empty() ? -1 : clip.back() - '0'; }
};

// What is heard from one source through the mixer: the clip (of those given) whose
// samples the mixer puts out, found by rendering a short stretch with every other
// source muted. Empty when none of them sounds.
std::string Heard(AudioSource* source, const std::vector<std::string>& candidates, int* offset = nullptr);
std::vector<std::string> Letters();
// A key press through the window's event queue.
void Key(::Key key);
// The feedback effect on the effects source, or empty.
std::string HeardSfx();

class Player;

struct Tally {
    int hits = 0;
    int falseAlarms = 0;
    int unanswered = 0;
};

struct Played {
    Tally sound;
    Tally position;
    std::vector<Seen> trials;
};

// Plays `trials` trials as a player would: watches the grid, listens, and presses a
// channel's button on each match it was told to answer. `afterTrial` runs once each
// trial is answered, with its number from 1, for what happens to the world meanwhile.
Played Play(Player& player, int n, int trials, bool answer, const std::function<void(int)>& afterTrial = {});

// The program on a fresh data folder with a fixed trial seed, run to its first screen,
// then on to the game screen as the play button will take it there.
class Player {
public:
    // `before` runs once the packaged data can take templates of the test's own and
    // before the program starts.
    // `seedJson` fills the data folder first, as --seed does.
    explicit Player(const std::string& seed = "20240305", const std::function<void(PackagedOverlay&)>& before = {},
        const std::string& seedJson = "");
    ~Player();

    HeadlessApp& App() { return *_app; }
    PackagedOverlay& Overlay() { return *_overlay; }
    void Settings(int nLevel, int duration, const std::string& interval, const std::string& language = "En");
    // Shows the game screen and runs its first frame.
    void ShowGame();
    MainView* View() const;
    AnswerButton* Button(const std::string& path) const;
    bool Interactable(const std::string& path) const;

    // Runs frames until a cell begins to light; what lit and what sounded. A cell is
    // -1 when no trial came within `maxFrames`.
    Seen NextTrial(int maxFrames = 400);
    // The colour of a button's feedback background, as 0xRRGGBB, and its alpha.
    static unsigned BackgroundRgb(AnswerButton* button);
    static float BackgroundAlpha(AnswerButton* button);

    void AppPause();
    void AppResume();
    bool OnResultScreen() const;

private:
    std::unique_ptr<PackagedOverlay> _overlay;
    std::unique_ptr<HeadlessApp> _app;
    std::vector<float> _lit;
};

} // namespace game
