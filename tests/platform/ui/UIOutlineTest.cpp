#include "platform/ui/UIOutline.h"

#include "platform/render/RenderDevice.h"
#include "platform/ui/UiRenderer.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace {

// A 400 x 200 box centred on the window (x 340 to 740, y 860 to 1060), ringed red.
class UIOutlineTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        outline = Box("Box", canvas, {400, 200}, {540, 960}, false)->AddComponent<UIOutline>();
        outline->SetColor({1, 0, 0, 1});
        outline->_outlineWidth = 20;
        outline->_cornerRadius = 40;
        outline->_cornerSegments = 8;
    }

    static bool IsRed(Color32 c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool IsBlack(Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40; }

    UIOutline* outline = nullptr;
};

} // namespace

TEST_F(UIOutlineTest, DrawsTheBandInsideTheRectangleWithRoundCorners)
{
    const Pixels p = RenderFrame();
    // The band lies inside the rectangle, on every side, and nothing outside it.
    EXPECT_TRUE(IsRed(p.At(540, 870)));
    EXPECT_TRUE(IsRed(p.At(540, 1050)));
    EXPECT_TRUE(IsRed(p.At(350, 960)));
    EXPECT_TRUE(IsRed(p.At(730, 960)));
    for (auto [x, y] : {std::pair{540, 857}, {540, 1063}, {337, 960}, {743, 960}}) {
        EXPECT_TRUE(IsBlack(p.At(x, y))) << x << ", " << y;
    }
    // Inside the band stays empty without the fill.
    EXPECT_TRUE(IsBlack(p.At(540, 960)));
    EXPECT_TRUE(IsBlack(p.At(540, 885)));
    // The corners are round, with the radius asked for on the outer edge.
    EXPECT_TRUE(IsBlack(p.At(343, 863)));
    EXPECT_TRUE(IsBlack(p.At(737, 1057)));
    EXPECT_TRUE(IsRed(p.At(340 + 12, 860 + 12)));
}

// An outlined box is as large as a filled one of the same rectangle and radius.
TEST_F(UIOutlineTest, OutlinedAndFilledBoxesOfOneRectangleShareTheirOuterEdge)
{
    const Pixels outlined = RenderFrame();
    outline->_outlineWidth = 0;
    outline->_fillCenter = true;
    const Pixels filled = RenderFrame();
    for (int y = 840; y < 1080; ++y) {
        for (int x = 320; x < 760; ++x) {
            const bool inside = !IsBlack(outlined.At(x, y));
            const bool filledHere = !IsBlack(filled.At(x, y));
            // The band lies within the filled shape, and its outer edge follows the shape's.
            if (inside) {
                ASSERT_TRUE(filledHere) << x << ", " << y;
            }
            if (filledHere && (x == 340 || x == 739 || y == 860 || y == 1059)) {
                EXPECT_FALSE(IsBlack(outlined.At(x, y))) << x << ", " << y;
            }
        }
    }
}

TEST_F(UIOutlineTest, FillCoversTheInside)
{
    outline->_fillCenter = true;
    const Pixels p = RenderFrame();
    EXPECT_TRUE(IsRed(p.At(540, 960)));
    EXPECT_TRUE(IsRed(p.At(345, 960)));
    EXPECT_TRUE(IsBlack(p.At(325, 845)));
}

TEST_F(UIOutlineTest, RebuildsOnlyAfterAChange)
{
    outline->Points();
    outline->Points();
    RenderFrame();
    EXPECT_EQ(outline->BuildCount(), 1);

    outline->Transform()->SetSizeDelta({500, 200});
    RenderFrame();
    EXPECT_EQ(outline->BuildCount(), 2);
    outline->_cornerSegments = 3;
    outline->Points();
    EXPECT_EQ(outline->BuildCount(), 3);
    EXPECT_EQ(outline->Points().size(), 8u * 4 + 2);
    outline->SetColor({0, 1, 0, 1});
    outline->Points();
    EXPECT_EQ(outline->BuildCount(), 4);
    // Moving the box leaves its own geometry as it was.
    outline->Transform()->SetAnchoredPosition({100, 0});
    outline->Points();
    EXPECT_EQ(outline->BuildCount(), 4);
}

TEST_F(UIOutlineTest, TextureDefaultsToPlainWhite)
{
    EXPECT_EQ(outline->mainTexture(), Texture::White());
    // A picture of two rows, blue above green: the band's outer edge shows the upper row,
    // and the fill, which lies on the inner edge's coordinate, the lower one.
    Pixels picture(4, 2, Color32{0, 0, 255, 255});
    for (int x = 0; x < 4; ++x) {
        picture.Set(x, 1, {0, 255, 0, 255});
    }
    outline->m_Texture = Texture::FromPixels(picture);
    outline->_fillCenter = true;
    outline->SetColor(Color::White());
    EXPECT_EQ(outline->mainTexture(), outline->m_Texture);
    const Pixels p = RenderFrame();
    EXPECT_GT(p.At(540, 862).b, 200);
    EXPECT_GT(p.At(540, 960).g, 200);
}

TEST_F(UIOutlineTest, TemplateValuesAreKeptWithinTheEditorRanges)
{
    WriteTemplate("Prefabs/Box", R"({"name": "Box", "components": [{"type": "UIOutline", "color": "#00FF00",
        "_outlineWidth": 900, "_cornerRadius": -3, "_cornerSegments": 40, "_mappingBias": 2, "_fillCenter": true}]})");
    auto* o = Templates::Instantiate("Prefabs/Box", canvas)->GetComponent<UIOutline>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->_outlineWidth, 500);
    EXPECT_EQ(o->_cornerRadius, 0);
    EXPECT_EQ(o->_cornerSegments, 20);
    EXPECT_EQ(o->_mappingBias, 1);
    EXPECT_TRUE(o->_fillCenter);
    EXPECT_EQ(o->GetColor(), (Color{0, 1, 0, 1}));
}
