/*
 * Checks which object receives pointer, text and key events, and in what order its callbacks fire.
 * Button listeners and the small handler components append words to one shared list, which the
 * tests compare with the expected sequence. Most tests hand events straight to the event system,
 * which acts on them at once; those about the Back key and pausing queue them and run a frame to
 * have them delivered. Pointer positions are window pixels, whereas objects are placed in
 * reference units.
 */
#include "platform/scene/Application.h"
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Application.h"
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/ITextInputHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Screen.h"

namespace {

// Shared by the listeners and handler components in this file, so its order is the order of
// delivery across objects. The fixture empties it before a test; tests with several steps also
// clear it in between.
std::vector<std::string> heard;

// The window is 540 x 960, so one reference unit is half a pixel.
class Dispatch : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        Screen::SetSize(540, 960);
        heard.clear();
        canvas = MakeCanvas("Canvas", 0);
    }

    // The canvas is made without a parent. With more than one of them, the sorting order decides
    // which is asked first for a tap.
    static GameObject* MakeCanvas(const std::string& name, int order)
    {
        auto* c = GameObject::Create(name);
        c->AddComponent<Canvas>()->SetSortingOrder(order);
        return c;
    }

    // A button centred at (x, y) reference units from the canvas centre.
    static Button* MakeButton(const std::string& name, GameObject* parent, float x = 0, float y = 0, float size = 200)
    {
        auto* o = GameObject::Create(name, parent);
        o->Transform()->SetAnchoredPosition({x, y});
        o->Transform()->SetSizeDelta({size, size});
        // The image is what a tap can hit; turning off its raycast flag, as one case below does,
        // makes the button transparent to taps.
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // name is captured by value because the listener runs long after this call has returned.
        // This listener is added first, so a click is recorded before a test's own listener acts
        // on it.
        b->OnClick().AddListener([name] { heard.push_back(name + ".click"); });
        b->OnPointerDownEvent().AddListener([name] { heard.push_back(name + ".down"); });
        b->OnPointerUpEvent().AddListener([name] { heard.push_back(name + ".up"); });
        return b;
    }

    static InputEvent Pointer(InputEventType type, Vector2 at)
    {
        InputEvent e;
        e.type = type;
        e.position = at;
        return e;
    }
    // ProcessEvent dispatches inside the call and no frame runs, so a test can check the result on
    // the next line.
    static void Down(Vector2 at) { EventSystem::ProcessEvent(Pointer(InputEventType::PointerDown, at)); }
    static void Move(Vector2 at) { EventSystem::ProcessEvent(Pointer(InputEventType::PointerMove, at)); }
    static void Up(Vector2 at) { EventSystem::ProcessEvent(Pointer(InputEventType::PointerUp, at)); }
    static void Tap(Vector2 at)
    {
        Down(at);
        Up(at);
    }

    // The middle of the 540 x 960 window, where a button with no offset lies. A 200-unit button
    // reaches 50 pixels from it to either side.
    static constexpr Vector2 CENTRE{270, 480};
    GameObject* canvas = nullptr;
};

using Strings = std::vector<std::string>;

struct Layering {
    const char* name;
    // Builds "Low" and "High" over the centre, "High" drawn later; may change things.
    std::function<void(GameObject* canvas, Button* low, Button* high)> arrange;
    // The full sequence of callbacks; an empty list means that the tap was swallowed without
    // reaching either button.
    Strings expected;
};

// Found by the test library through the argument's type, so a failing case prints its name and not
// the raw bytes of the struct.
void PrintTo(const Layering& l, std::ostream* os) { *os << l.name; }

class TopmostTarget : public Dispatch, public testing::WithParamInterface<Layering> {};

// Both buttons have the same size and place, so before arrange runs only the sibling order
// separates them. The tap comes after the change with no frame between, so the change must count
// at once.
TEST_P(TopmostTarget, TakesTheTap)
{
    auto* low = MakeButton("Low", canvas);
    auto* high = MakeButton("High", canvas);
    GetParam().arrange(canvas, low, high);
    Tap(CENTRE);
    EXPECT_EQ(heard, GetParam().expected);
}

// The expectations fall into three groups: High takes the tap, Low gets it because High is hidden,
// clipped, outranked or not a target, or nobody hears it because High still covers Low while
// refusing input.
INSTANTIATE_TEST_SUITE_P(Cases, TopmostTarget,
    testing::Values(
        Layering{"LaterSiblingIsOnTop", [](GameObject*, Button*, Button*) {}, {"High.down", "High.up", "High.click"}},
        Layering{"SiblingOrderDecides",
            [](GameObject*, Button* low, Button*) { low->GameObject()->SetAsLastSibling(); },
            {"Low.down", "Low.up", "Low.click"}},
        Layering{"InactiveIsIgnored", [](GameObject*, Button*, Button* high) { high->GameObject()->SetActive(false); },
            {"Low.down", "Low.up", "Low.click"}},
        Layering{"NotARaycastTarget",
            [](GameObject*, Button*, Button* high) { high->GetComponent<Image>()->SetRaycastTarget(false); },
            {"Low.down", "Low.up", "Low.click"}},
        Layering{"GroupThatDoesNotBlock",
            [](GameObject*, Button*, Button* high) {
                high->GameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
            },
            {"Low.down", "Low.up", "Low.click"}},
        // Fading in from alpha 0 must not let the first taps through to what lies below.
        Layering{"FullyTransparentGroupStillCatches",
            [](GameObject*, Button*, Button* high) { high->GameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
            {"High.down", "High.up", "High.click"}},
        Layering{"TransparentColourStillCatches",
            [](GameObject*, Button*, Button* high) { high->GetComponent<Image>()->SetColor(Color::Clear()); },
            {"High.down", "High.up", "High.click"}},
        // A button that takes no input still covers what lies below it.
        Layering{"NotInteractableBlocksButIsSilent",
            [](GameObject*, Button*, Button* high) { high->SetInteractable(false); }, {}},
        Layering{"GroupNotInteractable",
            [](GameObject*, Button*, Button* high) {
                high->GameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
            },
            {}},
        Layering{"DisabledButtonPassesToNothingAbove",
            [](GameObject*, Button*, Button* high) { high->SetEnabled(false); }, {}},
        Layering{"OutsideItsMask",
            [](GameObject* canvas, Button*, Button* high) {
                auto* mask = GameObject::Create("Mask", canvas);
                mask->AddComponent<RectMask2D>();
                mask->Transform()->SetAnchoredPosition({0, 400});
                high->GameObject()->SetParent(mask);
                // The offsets of 400 and -400 cancel, so High is still over the centre. Only the
                // mask, which now lies 400 units higher, keeps the tap from it.
                high->Transform()->SetAnchoredPosition({0, -400});
            },
            {"Low.down", "Low.up", "Low.click"}},
        Layering{"HigherCanvasOrderWins",
            [](GameObject*, Button* low, Button*) {
                auto* overlay = GameObject::Create("Overlay");
                overlay->AddComponent<Canvas>()->SetSortingOrder(5);
                // As first sibling the overlay would lose by hierarchy order; its sorting order of
                // 5 against 0 has to win.
                overlay->SetAsFirstSibling();
                low->GameObject()->SetParent(overlay);
            },
            {"Low.down", "Low.up", "Low.click"}},
        Layering{"CanvasBelowAPlainObject",
            [](GameObject*, Button* low, Button*) {
                auto* holder = GameObject::Create("Scene");
                // The offset is 150 pixels on this window, more than the button's half width of
                // 50. Low is still hit at the centre only if the canvas ignores where its plain
                // parent stands.
                holder->Transform()->SetAnchoredPosition({300, 300});
                auto* popups = GameObject::Create("Popups", holder);
                popups->AddComponent<Canvas>()->SetSortingOrder(1);
                low->GameObject()->SetParent(popups);
            },
            {"Low.down", "Low.up", "Low.click"}}),
    [](const testing::TestParamInfo<Layering>& info) { return std::string(info.param.name); });

TEST_F(Dispatch, ClickNeedsTheReleaseOverThePressedButton)
{
    MakeButton("A", canvas, -200, 0);
    MakeButton("B", canvas, 200, 0);
    // 200 units to either side of the centre is 100 pixels, hence 170 and 370; outside lies above
    // both buttons.
    const Vector2 a{170, 480}, b{370, 480}, outside{270, 100};

    Down(a);
    Up(b);
    // The release is reported to the button that was pressed, not to the one under the pointer,
    // and B hears nothing.
    EXPECT_EQ(heard, (Strings{"A.down", "A.up"})) << "released over another button";

    heard.clear();
    Down(a);
    Move(outside);
    // Leaving the button does not cancel the press; only the place of the release decides about
    // the click.
    Move(a);
    Up(a);
    EXPECT_EQ(heard, (Strings{"A.down", "A.up", "A.click"})) << "wandered off and came back";

    heard.clear();
    Down(outside);
    Up(a);
    EXPECT_TRUE(heard.empty()) << "pressed on nothing";

    heard.clear();
    Down(a);
    // A second press without a release first ends the old one: A gets its up but no click, and B
    // then starts afresh.
    Down(b);
    Up(b);
    EXPECT_EQ(heard, (Strings{"A.down", "A.up", "B.down", "B.up", "B.click"})) << "a lost release";
}

// Taps land where the button is now, after a frame that placed it elsewhere: its parent
// moved, then the window grew.
TEST_F(Dispatch, ATapFollowsAMovedParentAndAResizedWindow)
{
    auto* panel = GameObject::Create("Panel", canvas);
    panel->Transform()->SetSizeDelta({600, 600});
    MakeButton("A", panel);
    Tap(CENTRE);
    // Lets a frame place everything, so that the taps below would fail if they relied on positions
    // kept from it.
    FrameLoop::RunFrame();
    EXPECT_EQ(heard, (Strings{"A.down", "A.up", "A.click"}));

    heard.clear();
    panel->Transform()->SetAnchoredPosition({300, 0});
    Tap(CENTRE);
    EXPECT_TRUE(heard.empty()) << "the old place still took the tap";
    // 300 units are 150 pixels here, so the button's left edge is now 100 pixels right of the old
    // centre.
    Tap({CENTRE.x + 150, CENTRE.y});
    EXPECT_EQ(heard, (Strings{"A.down", "A.up", "A.click"}));

    // Twice the size: a reference unit is now a whole pixel.
    heard.clear();
    // No frame runs between the resize and the tap, so the new scale has to be applied when the
    // event is handled. The same 300 units now mean 300 pixels from the new centre at 540.
    Screen::SetSize(1080, 1920);
    Tap({540 + 300, 960});
    EXPECT_EQ(heard, (Strings{"A.down", "A.up", "A.click"}));
}

// A scroll view's stand-in: takes drags, records them.
class DragSink : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { heard.push_back("begin"); }
    // Records the vertical movement since the last pointer event, cut to whole pixels.
    void OnDrag(PointerEventData& e) override { heard.push_back("drag " + std::to_string(int(e.delta.y))); }
    void OnEndDrag(PointerEventData&) override { heard.push_back("end"); }
};

TEST_F(Dispatch, ADragGoesToTheNearestDragHandlerAndCancelsTheClick)
{
    auto* list = GameObject::Create("List", canvas);
    list->Transform()->SetSizeDelta({800, 800});
    list->AddComponent<DragSink>();
    // Row covers the middle of List and takes the press. It has no drag handler added to it, so
    // the drag is offered to its parent.
    MakeButton("Row", list);

    Down(CENTRE);
    Move({270, 484}); // under the threshold: still a press
    Move({270, 500});
    Move({270, 520});
    Up({270, 520});
    // The first drag reports 16, from 484 to 500, and not the 20 since the press. Row gets its up
    // as soon as the drag begins, which is why no click follows. The release sends one last drag
    // with no movement before the end.
    EXPECT_EQ(heard, (Strings{"Row.down", "begin", "Row.up", "drag 16", "drag 20", "drag 0", "end"}));

    heard.clear();
    Down(CENTRE);
    // Two pixels across and five down is a distance of about 5.4, still short of the drag
    // threshold.
    Move({272, 485});
    Up({272, 485});
    EXPECT_EQ(heard, (Strings{"Row.down", "Row.up", "Row.click"})) << "a small wobble is still a tap";
}

class Field : public Component, public ITextInputHandler {
public:
    std::string text;
    void OnTextInput(const std::string& t) override { text += t; }
    void OnKey(Key key) override
    {
        // pop_back on an empty string is undefined, so Backspace with nothing typed must do
        // nothing. It removes one byte, which is one character for the plain letters used here.
        if (key == Key::Backspace && !text.empty()) {
            text.pop_back();
        }
    }
    void OnDeselect() override { heard.push_back("deselect"); }
};

TEST_F(Dispatch, TextGoesToTheTappedFieldUntilATapElsewhere)
{
    auto* fieldObject = GameObject::Create("Field", canvas);
    fieldObject->Transform()->SetSizeDelta({400, 100});
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<Field>();

    InputEvent typed;
    typed.type = InputEventType::TextInput;
    typed.text = "ab";
    // Without a selected object the text is dropped, not kept for the field that is selected next.
    EventSystem::ProcessEvent(typed);
    EXPECT_EQ(field->text, "") << "nothing is selected yet";

    Tap(CENTRE);
    EXPECT_EQ(EventSystem::Selected(), fieldObject);
    EventSystem::ProcessEvent(typed);
    InputEvent backspace;
    backspace.type = InputEventType::KeyDown;
    backspace.key = Key::Backspace;
    EventSystem::ProcessEvent(backspace);
    // The tap selected the field, "ab" arrived and Backspace took the b.
    EXPECT_EQ(field->text, "a");

    // The field covers 200 x 50 pixels around the centre, so this corner tap hits nothing. That
    // clears the selection, tells the field once, and leaves later typing without a receiver.
    Tap({10, 10});
    EXPECT_EQ(EventSystem::Selected(), nullptr);
    EXPECT_EQ(heard, (Strings{"deselect"}));
    EventSystem::ProcessEvent(typed);
    EXPECT_EQ(field->text, "a");
}

TEST_F(Dispatch, BackKeyReadsDownForTheFrameThatDeliveredIt)
{
    std::vector<bool> seen;
    InputEvent back;
    back.type = InputEventType::KeyDown;
    back.key = Key::Back;
    // Samples the key in the Update phase. The first frame must therefore deliver the queued event
    // before Update, and the second must have cleared the down state again.
    int hook = FrameLoop::AddHook(FramePhase::Update, [&] { seen.push_back(Input::GetKeyDown(Key::Back)); });
    EventSystem::Enqueue(back);
    FrameLoop::RunFrames(2);
    // The hook refers to the local seen, so it has to go before the test returns.
    FrameLoop::RemoveHook(hook);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Dispatch, AClickThatDestroysItsScreenIsSafe)
{
    auto* screen = GameObject::Create("Screen", canvas);
    screen->Transform()->SetSizeDelta({1080, 1920});
    auto* b = MakeButton("Close", screen);
    // Destroys the button's own parent while the click is still being dispatched, so the event
    // system must not rely on the button after the listeners return.
    b->OnClick().AddListener([screen] { GameObject::Destroy(screen); });
    Tap(CENTRE);
    FrameLoop::RunFrame();
    EXPECT_EQ(canvas->ChildCount(), 0u);
    // The screen is gone after the frame, so this second tap adds nothing to the list.
    Tap(CENTRE);
    EXPECT_EQ(heard, (Strings{"Close.down", "Close.up", "Close.click"}));
}

} // namespace

// The frame loop has to go on delivering queued events while the application is paused, or the
// resume event would never arrive. The pause state belongs to the application and not to the
// fixture, so the test ends with it switched off again.
TEST_F(Dispatch, TheWindowGoingAwayPausesTheApplicationAndComingBackResumesIt)
{
    InputEvent paused;
    paused.type = InputEventType::Paused;
    InputEvent resumed;
    resumed.type = InputEventType::Resumed;
    EventSystem::Enqueue(paused);
    FrameLoop::RunFrame();
    EXPECT_TRUE(Application::IsPaused());
    EventSystem::Enqueue(resumed);
    FrameLoop::RunFrame();
    EXPECT_FALSE(Application::IsPaused());
}
