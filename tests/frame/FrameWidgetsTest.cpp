/*
 * Covers the small interface helpers: the switch, press feedback, fitting a picture to its parent,
 * task timeouts and activating components that may be gone. The fixture registers the component
 * types, which lets tests build widgets from JSON templates. Time moves only when a test runs the
 * frame loop, so each animation or timeout is checked by advancing past or partway through its
 * duration. The tests share no widgets, only the fixture's set-up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "frame/ComponentExtensions.h"
#include "frame/FrameComponents.h"
#include "frame/ImageExtensions.h"
#include "frame/SoundManager.h"
#include "frame/TaskExtensions.h"
#include "frame/ToggleButton.h"
#include "frame/TweenButton.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/render/Pixels.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiComponents.h"
#include "tests/data/StoreFixture.h"

namespace {

class FrameWidgetsTest : public StoreFixture {
protected:
    FrameWidgetsTest()
    {
        SQLiteDefault::Initialize();
        UiComponents::Register();
        FrameComponents::Register();
    }
    // Clears what is still animating, so no tween reaches into the next test.
    ~FrameWidgetsTest() override { TweenManager::Clear(); }
};

TEST_F(FrameWidgetsTest, ASwitchWithInitRaisesItsStateOnceAndMovesOnEachChange)
{
    auto built = Templates::BuildFromText(R"({"name": "Switch",
        "components": [{"type": "ToggleButton", "init": true, "isOn": true, "transitionSpeed": 0.2,
            "backgroundColorOff": "#D1D9E2", "backgroundColorOn": "#3B82F6",
            "transformPositionOff": "OffMark", "transformPositionOn": "OnMark",
            "backgroundImage": "", "toggleBtn": "", "toggleBtnTransform": "Knob"},
            {"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "OffMark", "rect": {"anchoredPosition": [-40, 0]}},
                     {"name": "OnMark", "rect": {"anchoredPosition": [40, 0]}},
                     {"name": "Knob", "rect": {"anchoredPosition": [-40, 0]}}]})",
        "switch.json");
    auto* toggle = built->GetComponent<ToggleButton>();
    std::vector<bool> raised;
    // Listening before it wakes, as the switch raises its event while waking.
    toggle->ToggleEvent.AddListener([&](bool on) { raised.push_back(on); });
    // Attaching wakes the switch. With init set and isOn true it raises true once, before any
    // frame has run.
    GameObject* root = GameObject::Attach(std::move(built));
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    // 0.3 seconds outlasts the transitionSpeed of 0.2, so the knob and colour are at their final
    // values.
    FrameLoop::RunFor(0.3);
    EXPECT_FLOAT_EQ(root->Find("Knob")->Transform()->AnchoredPosition().x, 40);
    EXPECT_EQ(root->GetComponent<Image>()->GetColor(), *Color::Parse("#3B82F6"));

    root->GetComponent<Button>()->OnClick().Invoke();
    // The click has already turned the switch off, so this sets the same value again. Neither the
    // raised list nor the final position may change because of it.
    toggle->SetValueWithoutNotify(false);
    FrameLoop::RunFor(0.3);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FLOAT_EQ(root->Find("Knob")->Transform()->AnchoredPosition().x, -40);
    EXPECT_EQ(root->GetComponent<Image>()->GetColor(), *Color::Parse("#D1D9E2"));
}

TEST_F(FrameWidgetsTest, PressFeedbackSwellsClicksAndSettlesOnlyWhileEnabled)
{
    GameObject* root = GameObject::Attach(Templates::BuildFromText(
        R"({"name": "Ok", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TweenButton"}]})",
        "ok.json"));
    auto* button = root->GetComponent<Button>();
    PointerEventData press;
    button->OnPointerDown(press);
    // Long enough for the press to swell the button to 1.1 times its size.
    FrameLoop::RunFor(0.15);
    EXPECT_NEAR(root->Transform()->LocalScale().x, 1.1, 1e-3);
    button->OnPointerUp(press);
    // The click sound is tied to the release, and the clip is compared before any further frame
    // runs.
    EXPECT_EQ(SoundManager::Instance()->sfxAudio->clip(), SoundManager::GetAudio("SfxClick"));
    FrameLoop::RunFor(0.25);
    EXPECT_NEAR(root->Transform()->LocalScale().x, 1.0, 1e-3);

    // Disabling the feedback component leaves the button itself pressable; only the scale must
    // stay at 1.
    root->GetComponent<TweenButton>()->SetEnabled(false);
    button->OnPointerDown(press);
    FrameLoop::RunFor(0.15);
    EXPECT_NEAR(root->Transform()->LocalScale().x, 1.0, 1e-3);
}

TEST_F(FrameWidgetsTest, SizeToParentFitsThePictureKeepingItsAspect)
{
    // The expected size is in the picture's own axes, before rotation is applied.
    struct Case {
        float parentW, parentH, rotation, padding;
        float expectedW, expectedH;
    };
    // The picture is 200 by 100, an aspect of 2. In a 300 by 300 parent, padding 0.1 leaves 270 by
    // 270, so the width bounds it: 270 by 135. In a 300 by 600 parent turned 90 degrees, the sides
    // swap to 600 by 300, padding leaves 540 by 270, and the picture fills both.
    const Case cases[] = {
        {300, 300, 0, 0.1f, 270, 135}, {300, 600, 90, 0.1f, 540, 270}, // on its side: the parent's sides swap
        {300, 600, -90, 0.1f, 540, 270}, // turned the other way, just as much on its side
        {300, 600, 180, 0.1f, 270, 135}, {1000, 100, 0, 0, 200, 100}, // the height bounds it
    };
    for (const auto& c : cases) {
        auto* parent = GameObject::Create("Frame");
        parent->Transform()->SetSizeDelta({c.parentW, c.parentH});
        auto* image = GameObject::Create("Picture", parent)->AddComponent<RawImage>();
        image->SetTexture(Texture::FromPixels(Pixels(200, 100, Color32{})));
        image->Transform()->SetLocalRotation(c.rotation);
        const Vector2 size = ImageExtensions::SizeToParent(image, c.padding);
        EXPECT_NEAR(size.x, c.expectedW, 0.01) << c.parentW << "x" << c.parentH << " @" << c.rotation;
        EXPECT_NEAR(size.y, c.expectedH, 0.01) << c.parentW << "x" << c.parentH << " @" << c.rotation;
        EXPECT_NEAR(image->Transform()->Size().x, c.expectedW, 0.01);
    }
    // Without a parent there is nothing to fit to, so the size set here comes back unchanged,
    // padding included.
    auto* alone = GameObject::Create("Alone")->AddComponent<RawImage>();
    alone->Transform()->SetSizeDelta({10, 20});
    alone->SetTexture(Texture::FromPixels(Pixels(200, 100, Color32{})));
    EXPECT_EQ(ImageExtensions::SizeToParent(alone, 0.1f), (Vector2{10, 20}));
}

TEST_F(FrameWidgetsTest, AttachTimeoutCallsBackOnceWhateverBecomesOfTheTask)
{
    // The timeout is 500 milliseconds and finishAfter is in seconds: 0.1 beats it and 1.0 misses
    // it. A failure in time still reports false.
    struct Case {
        const char* name;
        double finishAfter; // < 0: never
        bool fails;
        bool expected;
    };
    for (const Case& c : {Case{"in time", 0.1, false, true}, Case{"too late", 1.0, false, false},
             Case{"never", -1, false, false}, Case{"fails", 0.1, true, false}}) {
        auto tcs = std::make_shared<TaskCompletionSource<void>>();
        std::vector<bool> calls;
        TaskExtensions::AttachTimeout(tcs->GetTask(), 500, [&](bool ok) { calls.push_back(ok); });
        if (c.finishAfter >= 0) {
            // The timer holds the shared source, so it is still there to complete when the
            // callback fires.
            Timers::After(c.finishAfter, [tcs, fails = c.fails] {
                if (fails) {
                    tcs->TrySetException(std::make_exception_ptr(std::runtime_error("no network")));
                } else {
                    tcs->TrySetResult();
                }
            });
        }
        // Runs past the latest finish at 1.0 second, so a second callback from a late result would
        // show up in calls.
        FrameLoop::RunFor(1.5);
        EXPECT_EQ(calls, (std::vector<bool>{c.expected})) << c.name;
    }
    // Only one of the four cases fails, and its exception must reach the log exactly once.
    EXPECT_EQ(log.Count("no network"), 1);
}

TEST_F(FrameWidgetsTest, SetActiveOfAGoneComponentDoesNothing)
{
    auto* image = GameObject::Create("Picture")->AddComponent<Image>();
    // The handle empties when its component is destroyed, unlike the raw pointer, which must not
    // be used after the frame below.
    Handle<Image> handle = image;
    ComponentExtensions::SetActive(handle, false);
    EXPECT_FALSE(image->GameObject()->ActiveSelf());
    GameObject::Destroy(image->GameObject());
    FrameLoop::RunFrame();
    ASSERT_FALSE(handle);
    ComponentExtensions::SetActive(handle, true);
    ComponentExtensions::SetActive(static_cast<Component*>(nullptr), true);
    // Nothing was brought back or made in its place.
    EXPECT_EQ(SceneManager::Find("Picture"), nullptr);
}

} // namespace
