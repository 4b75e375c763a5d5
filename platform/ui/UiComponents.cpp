/*
 * Ties component names in templates to their types and to the code that reads their fields.
 * Register hands the registry a reader for each type that has fields here, and the readers share
 * ReadGraphic for what graphics have in common. Most fields are read with the component's current
 * value as the fallback, so a template needs to state only what differs from the defaults in the
 * class.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetComponents.h"

namespace {

// Called first by the readers of graphics. Passing the current colour as fallback lets a label
// without a "color" field keep the dark grey its constructor sets.
void ReadGraphic(Graphic& g, FieldReader& f)
{
    g.SetColor(f.Color("color", g.GetColor()));
    g.SetRaycastTarget(f.Bool("raycastTarget", g.RaycastTarget()));
}

} // namespace

void UiComponents::ReadText(Text& t, FieldReader& f)
{
    ReadGraphic(t, f);
    t.SetText(f.String("text", t.GetText()));
    t.SetFontSize(f.Int("fontSize", t.FontSize()));
    t.SetFontStyle(f.Enum("fontStyle", t.GetFontStyle()));
    t.SetAlignment(f.Enum("alignment", t.Alignment()));
    t.SetLineSpacing(f.Float("lineSpacing", t.LineSpacing()));
    t.SetRichText(f.Bool("richText", t.RichText()));
    t.SetBestFit(f.Bool("bestFit", t.BestFit()));
    // The two limits are not compared here; Text::OwnLayout raises the maximum to the minimum when
    // it lays out.
    t.SetMinSize(f.Int("minSize", t.MinSize()));
    t.SetMaxSize(f.Int("maxSize", t.MaxSize()));
    t.SetWrap(f.Bool("wrap", t.Wrap()));
}

void UiComponents::Register()
{
    ComponentRegistry::Register<Canvas>(
        "Canvas", [](Canvas& c, FieldReader& f) { c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder())); });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& f) {
        g.SetAlpha(f.Float("alpha", g.Alpha()));
        g.SetInteractable(f.Bool("interactable", g.Interactable()));
        g.SetBlocksRaycasts(f.Bool("blocksRaycasts", g.BlocksRaycasts()));
    });
    ComponentRegistry::Register<Image>("Image", [](Image& i, FieldReader& f) {
        ReadGraphic(i, f);
        i.SetSprite(f.SpriteAt("sprite"));
        i.SetType(f.Enum("imageType", i.ImageType()));
        i.SetFillMethod(f.Enum("fillMethod", i.GetFillMethod()));
        i.SetFillOrigin(f.Enum("fillOrigin", i.GetFillOrigin()));
        i.SetFillAmount(f.Float("fillAmount", i.FillAmount()));
        i.SetPreserveAspect(f.Bool("preserveAspect", i.PreserveAspect()));
        i.SetPixelsPerUnitMultiplier(f.Float("pixelsPerUnitMultiplier", i.PixelsPerUnitMultiplier()));
    });
    ComponentRegistry::Register<RawImage>("RawImage", [](RawImage& r, FieldReader& f) {
        ReadGraphic(r, f);
        // Without this field the texture is left as it is, and a path is looked up only when one
        // is given.
        if (f.Has("texture")) {
            const std::string path = f.String("texture");
            auto file = Resources::Find(path, {".png", ".svg"});
            if (!file) {
                // The load below dereferences the file, so this relies on Fail not returning.
                f.Fail("texture", "no picture " + path + " (.png or .svg) in the packaged data");
            }
            r.SetTexture(Texture::Load(*file));
        }
        // Position and size are separate fields, each falling back to its half of the current
        // rectangle, so a template can give one and keep the other.
        const Vector2 uvPos = f.Vector2("uvPosition", {r.UvRect().x, r.UvRect().y});
        const Vector2 uvSize = f.Vector2("uvSize", {r.UvRect().width, r.UvRect().height});
        r.SetUvRect({uvPos.x, uvPos.y, uvSize.x, uvSize.y});
    });
    ComponentRegistry::Register<Text>("Text", ReadText);
    ComponentRegistry::Register<Button>("Button", [](Button& b, FieldReader& f) {
        b.SetInteractable(f.Bool("interactable", b.Interactable()));
        f.Ref("targetGraphic", b.TargetGraphicField());
        b.normalColor = f.Color("normalColor", b.normalColor);
        b.pressedColor = f.Color("pressedColor", b.pressedColor);
        b.disabledColor = f.Color("disabledColor", b.disabledColor);
    });
    ComponentRegistry::Register<Mask>(
        "Mask", [](Mask& m, FieldReader& f) { m.SetShowMaskGraphic(f.Bool("showMaskGraphic", m.ShowMaskGraphic())); });
    // Has no fields to read, so no reader is passed.
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    // The remaining widgets register themselves there, so this one call covers both sets.
    WidgetComponents::Register();
}
