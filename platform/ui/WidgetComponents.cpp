/*
 * Binds template type names to widget classes and, for widgets with settings, to a function that
 * moves fields from the reader into the component. Number and flag reads pass the component's
 * present value as the fallback, so a field the template leaves out keeps its default. References
 * to other objects go through Ref or RefList instead. Where fields depend on each other, the order
 * of the reads matters.
 */
#include "platform/ui/WidgetComponents.h"

#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasRichTextLabel.h"
#include "platform/ui/FollowTextEnd.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/RecyclingListRow.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SnapWheel.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/TextSizeGroup.h"
#include "platform/ui/UIOutline.h"
#include "platform/ui/UiComponents.h"

void WidgetComponents::Register()
{
    // The value is set last, so that the range and the whole-number setting from the template are
    // already in place when the slider receives it.
    ComponentRegistry::Register<Slider>("Slider", [](Slider& s, FieldReader& f) {
        s.interactable = f.Bool("interactable", s.interactable);
        s.SetMinValue(f.Float("minValue", s.MinValue()));
        s.SetMaxValue(f.Float("maxValue", s.MaxValue()));
        s.SetWholeNumbers(f.Bool("wholeNumbers", s.WholeNumbers()));
        s.SetValueWithoutNotify(f.Float("value", s.Value()));
        f.Ref("fillRect", s.fillRect);
        f.Ref("handleRect", s.handleRect);
    });
    ComponentRegistry::Register<InputField>("InputField", [](InputField& i, FieldReader& f) {
        i.interactable = f.Bool("interactable", i.interactable);
        i.characterLimit = f.Int("characterLimit", i.characterLimit);
        // Zero means no limit, so only negative numbers are reported as an error.
        if (i.characterLimit < 0) {
            f.Fail("characterLimit", "must be 0 (no limit) or more");
        }
        f.Ref("textComponent", i.textComponent);
        f.Ref("placeholder", i.placeholder);
        i.SetTextWithoutNotify(f.String("text", i.GetText()));
    });
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, FieldReader& f) {
        // p refers to the scroll rect's own physics object, so the assignments below change the
        // widget directly.
        ScrollPhysics& p = s.Physics();
        f.Ref("content", s.content);
        f.Ref("viewport", s.viewport);
        p.movementType = f.Enum("movementType", p.movementType);
        p.elasticity = f.Float("elasticity", p.elasticity);
        p.inertia = f.Bool("inertia", p.inertia);
        p.decelerationRate = f.Float("decelerationRate", p.decelerationRate);
        p.scrollSensitivity = f.Float("scrollSensitivity", p.scrollSensitivity);
    });
    ComponentRegistry::Register<RecyclingList>("RecyclingList", [](RecyclingList& l, FieldReader& f) {
        f.Ref("scrollRect", l.scrollRect);
        l.spacing = f.Float("spacing", l.spacing);
    });
    // Registered by name alone: no field reader is given for it here.
    ComponentRegistry::Register<RecyclingListRow>("RecyclingListRow");
    ComponentRegistry::Register<TextSizeGroup>(
        "TextSizeGroup", [](TextSizeGroup& g, FieldReader& f) { f.RefList("texts", g.texts); });
    ComponentRegistry::Register<FollowTextEnd>("FollowTextEnd", [](FollowTextEnd& t, FieldReader& f) {
        f.Ref("text", t.text);
        t.gap = f.Float("gap", t.gap);
    });
    ComponentRegistry::Register<SnapWheel>("SnapWheel");
    // The three label types share one reader, so a change to ReadText affects each of them.
    ComponentRegistry::Register<TextMesh>("TextMesh", UiComponents::ReadText);
    ComponentRegistry::Register<RichTextLabel>("RichTextLabel", UiComponents::ReadText);
    ComponentRegistry::Register<CanvasRichTextLabel>("CanvasRichTextLabel", UiComponents::ReadText);
    ComponentRegistry::Register<UIOutline>("UIOutline", [](UIOutline& o, FieldReader& f) {
        o.SetColor(f.Color("color", o.GetColor()));
        o.SetRaycastTarget(f.Bool("raycastTarget", o.RaycastTarget()));
        // A template without m_Texture skips the lookup and leaves the outline's present texture
        // alone.
        if (f.Has("m_Texture")) {
            const std::string path = f.String("m_Texture");
            // The path is given with its two accepted extensions, .png and .svg.
            auto file = Resources::Find(path, {".png", ".svg"});
            // The result is dereferenced below without another test, so this relies on Fail not
            // returning.
            if (!file) {
                f.Fail("m_Texture", "no picture " + path + " (.png or .svg) in the packaged data");
            }
            o.m_Texture = Texture::Load(*file);
        }
        o._outlineWidth = f.Float("_outlineWidth", o._outlineWidth);
        o._cornerRadius = f.Float("_cornerRadius", o._cornerRadius);
        o._cornerSegments = f.Int("_cornerSegments", o._cornerSegments);
        o._mappingBias = f.Float("_mappingBias", o._mappingBias);
        o._fillCenter = f.Bool("_fillCenter", o._fillCenter);
        // Runs after the last setting has been read, so the limits apply to the template's values
        // and not to the defaults they replaced.
        o.ClampSettings();
    });
}
