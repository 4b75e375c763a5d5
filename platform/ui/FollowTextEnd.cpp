/*
 * Places its object after the last line of a label by measuring the label's text layout. Nothing
 * moves while the label is missing, empty or without a size.
 */
#include "platform/ui/FollowTextEnd.h"

#include <algorithm>

#include "platform/render/TextLayout.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"

void FollowTextEnd::Follow()
{
    if (!text || text->GetText().empty()) {
        return;
    }
    RectTransform* label = text->Transform();
    const float width = label->Size().x;
    const float pixels = text->Placement().rect.width;
    if (width <= 0 || pixels <= 0) {
        return;
    }
    // Laid out at the window's own scale, so the drawing's layout is the one measured.
    const float scale = pixels / width;
    const TextLayout& layout = text->Layout(scale);
    if (layout.Lines().empty()) {
        return;
    }
    const int last = static_cast<int>(layout.Lines().size()) - 1;
    float end = 0;
    // A line may consist of several runs, so the furthest right edge among them counts.
    for (const TextRun& run : layout.Runs()) {
        if (run.line == last) {
            end = std::max(end, run.x + run.width);
        }
    }
    RectTransform* self = Transform();
    Vector3 at = self->LocalPosition();
    // Run positions are in pixels, so they are divided by the scale. With the label at 0, RectMin
    // -100, an end of 300 at scale 2, gap 5, width 40 and pivot 0.5, x becomes 0 - 100 + 150 + 5 +
    // 20 = 75, which puts the left edge at 55.
    at.x = label->LocalPosition().x + label->RectMin().x + end / scale + gap + self->Pivot().x * self->Size().x;
    self->SetLocalPosition(at);
}
