/*
 * Draws small scenes into a headless device and judges them by single pixels, ink counts or
 * whole-picture comparisons. Each test builds objects under a canvas, calls Render and reads the
 * result; no frame loop runs, so a change shows only through the next Render. Sizes are given in
 * reference units and pixels are read at half that scale, so an object centred on the canvas with
 * width w covers x from 270 - w/4 to 270 + w/4. One test also checks pointer hits and another the
 * log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Font.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

const Color RED{1, 0, 0, 1};
const Color BLUE{0, 0, 1, 1};

// A 540 x 960 picture, where one reference unit is half a pixel.
class Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(540, 960);
        device = RenderDevice::CreateHeadless(540, 960);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // Position and size are in reference units, the position relative to the parent's centre.
    Image* Box(const std::string& name, GameObject* parent, Color color, Vector2 at, Vector2 size)
    {
        auto* o = GameObject::Create(name, parent);
        o->Transform()->SetAnchoredPosition(at);
        o->Transform()->SetSizeDelta(size);
        auto* image = o->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    Pixels Render()
    {
        device->BeginFrame(Color::White());
        UiRenderer::Draw(*device);
        return device->ReadPixels();
    }

    std::unique_ptr<RenderDevice> device;
    GameObject* canvas = nullptr;
};

TEST_F(Drawing, DrawsInSiblingOrderSkippingWhatIsInactive)
{
    Box("Under", canvas, RED, {0, 0}, {400, 400});
    auto* over = Box("Over", canvas, BLUE, {100, 0}, {200, 200});
    auto px = Render();
    // Under covers x 170 to 370 and Over 270 to 370: x 220 is in Under alone, x 330 in both.
    EXPECT_EQ(px.At(220, 480), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(px.At(330, 480), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(px.At(20, 20), (Color32{255, 255, 255, 255}));

    over->GameObject()->SetAsFirstSibling();
    EXPECT_EQ(Render().At(330, 480), (Color32{255, 0, 0, 255}));
    // Over goes back on top first, so that red at 330 can only come from its being inactive.
    over->GameObject()->SetAsLastSibling();
    over->GameObject()->SetActive(false);
    EXPECT_EQ(Render().At(330, 480), (Color32{255, 0, 0, 255}));
}

TEST_F(Drawing, GroupAlphaFadesTheSubtree)
{
    auto* box = Box("Box", canvas, RED, {0, 0}, {200, 200});
    box->GameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto c = Render().At(270, 480);
    EXPECT_EQ(c.r, 255);
    // Half red over white leaves green at about 255 * 0.5 = 128, while red is full in both.
    EXPECT_NEAR(c.g, 128, 2);
}

TEST_F(Drawing, MaskClipsItsChildren)
{
    auto* mask = GameObject::Create("Mask", canvas);
    mask->Transform()->SetSizeDelta({200, 200});
    mask->AddComponent<RectMask2D>();
    Box("Wide", mask, RED, {0, 0}, {800, 100});
    auto px = Render();
    EXPECT_EQ(px.At(270, 480), (Color32{255, 0, 0, 255}));
    // Wide reaches from x 70 to 470 but the mask only from 220 to 320, so x 400 is clipped.
    EXPECT_EQ(px.At(400, 480), (Color32{255, 255, 255, 255}));
}

TEST_F(Drawing, HorizontalFillCoversItsShare)
{
    auto* bar = Box("Bar", canvas, RED, {0, 0}, {400, 100});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    auto px = Render();
    // The bar covers x 170 to 370; a quarter of its 200 pixels ends at 220.
    EXPECT_EQ(px.At(175, 480), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(px.At(250, 480), (Color32{255, 255, 255, 255}));
}

TEST_F(Drawing, TextInkStaysInsideItsBox)
{
    auto* o = GameObject::Create("Label", canvas);
    o->Transform()->SetSizeDelta({600, 200});
    auto* text = o->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(80);
    text->SetColor(Color::Black());
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto px = Render();
    // In pixels the label's box is x 120 to 420 and y 430 to 530; every second pixel each way is
    // tested.
    int inside = 0, outside = 0;
    for (int y = 0; y < 960; y += 2) {
        for (int x = 0; x < 540; x += 2) {
            if (px.At(x, y).r < 128) {
                (x >= 120 && x < 420 && y >= 430 && y < 530 ? inside : outside)++;
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// A label made ready while its screen is still transparent: the frame that first shows
// it rasterises nothing more, at the window's scale and with bold and rich text.
TEST_F(Drawing, ALabelPreparedWhileTransparentShowsWithoutRasterisingAgain)
{
    auto* screen = GameObject::Create("Screen", canvas);
    auto* group = screen->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto* o = GameObject::Create("Label", screen);
    o->Transform()->SetSizeDelta({900, 200});
    auto* text = o->AddComponent<Text>();
    text->SetText("Ready <b>set</b> 始め");
    text->SetFontSize(77);
    text->SetFontStyle(FontStyle::Bold);
    text->SetColor(Color::Black());
    text->SetAlignment(TextAnchor::MiddleCenter);
    Render();
    // The default font may already hold runs from other tests, so only differences in its count
    // mean anything. It is read after the transparent frame, so Prepare has to add the runs
    // itself.
    const std::size_t before = Font::Default().CachedRunCount();
    text->Prepare(canvas->GetComponent<Canvas>()->ScaleFactor());
    const std::size_t prepared = Font::Default().CachedRunCount();
    EXPECT_GT(prepared, before);
    group->SetAlpha(1);
    auto px = Render();
    EXPECT_EQ(Font::Default().CachedRunCount(), prepared);
    int ink = 0;
    for (int x = 0; x < 540; ++x) {
        ink += px.At(x, 480).r < 128 ? 1 : 0;
    }
    // An unchanged count would also result from drawing nothing, so the label has to have left
    // ink.
    EXPECT_GT(ink, 0);
}

// A label changed after it was drawn draws as a label made with the new settings would,
// never the picture or layout kept from before: its text, size, style, colour or box.
TEST_F(Drawing, ALabelChangedAfterItsFirstFrameDrawsAsNew)
{
    struct Change {
        const char* what;
        std::function<void(Text&)> apply;
    };
    const Change changes[] = {
        {"text", [](Text& t) { t.SetText("Level 13 始め"); }},
        {"size", [](Text& t) { t.SetFontSize(61); }},
        {"style", [](Text& t) { t.SetFontStyle(FontStyle::Bold); }},
        {"colour", [](Text& t) { t.SetColor(Color::FromBytes(200, 30, 60, 200)); }},
        {"box width",
            [](Text& t) {
                t.GameObject()->Transform()->SetSizeDelta({300, 300});
            }},
    };
    // An empty change builds the label with the starting settings; a real one is applied before
    // the first draw, which gives the picture to compare with.
    const auto label = [this](const std::function<void(Text&)>& change) {
        auto* o = GameObject::Create("Label", canvas);
        o->Transform()->SetSizeDelta({700, 300});
        auto* text = o->AddComponent<Text>();
        text->SetText("Level 12 始め");
        text->SetFontSize(60);
        text->SetColor(Color::FromBytes(31, 41, 55));
        text->SetAlignment(TextAnchor::MiddleCenter);
        if (change) {
            change(*text);
        }
        return text;
    };
    for (const Change& change : changes) {
        Text* drawn = label(nullptr);
        // Drawing first fills whatever the label keeps between frames; without it the change would
        // have nothing stale to overcome.
        const Pixels before = Render();
        change.apply(*drawn);
        const Pixels changed = Render();
        // The changed label is hidden so that the fresh one stands alone in the next picture.
        drawn->GameObject()->SetActive(false);
        Text* fresh = label(change.apply);
        EXPECT_EQ(changed.Bytes(), Render().Bytes()) << change.what;
        // A change with no visible effect would pass the comparison above for nothing.
        EXPECT_NE(changed.Bytes(), before.Bytes()) << change.what;
        // Hiding takes both labels out of the picture at once, whenever Destroy takes effect.
        fresh->GameObject()->SetActive(false);
        GameObject::Destroy(drawn->GameObject());
        GameObject::Destroy(fresh->GameObject());
    }
}

TEST_F(Drawing, ASubtreeScaledToNothingShowsNothingAndTakesNoPointer)
{
    Box("Under", canvas, RED, {0, 0}, {600, 600});
    auto* panel = Box("Panel", canvas, BLUE, {0, 0}, {600, 200})->GameObject();
    auto* label = GameObject::Create("Label", panel);
    label->Transform()->SetSizeDelta({600, 200});
    auto* text = label->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(80);
    text->SetColor(Color::Black());
    text->SetAlignment(TextAnchor::MiddleCenter);
    // Before scaling the label takes the pointer, so the later hit on Under comes from the scale
    // alone.
    ASSERT_EQ(EventSystem::Raycast({270, 480})->Name(), "Label");

    panel->Transform()->SetLocalScale({0, 0, 0});
    auto px = Render();
    for (int y = 400; y < 560; y += 2) {
        for (int x = 140; x < 400; x += 2) {
            ASSERT_EQ(px.At(x, y), (Color32{255, 0, 0, 255})) << x << ", " << y;
        }
    }
    EXPECT_EQ(EventSystem::Raycast({270, 480})->Name(), "Under");
}

class Broken : public Graphic {
public:
    void Draw(GraphicDrawContext&) override { throw std::runtime_error("no picture"); }
};

TEST_F(Drawing, ABrokenGraphicIsLoggedOnceAndTheRestStillDraws)
{
    LogCapture log;
    Box("Box", canvas, RED, {0, 0}, {200, 200});
    GameObject::Create("Broken", canvas)->AddComponent<Broken>();
    EXPECT_EQ(Render().At(270, 480), (Color32{255, 0, 0, 255}));
    // The second frame throws again but must not add a second log line.
    Render();
    EXPECT_EQ(log.Count("Cannot draw Canvas/Broken: no picture"), 1);
}

} // namespace
