#include "session/RadialFill.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldReader.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"

void RadialFill::Init()
{
    if (fill) {
        TweenExtensions::Kill(fill.Get());
        fill->SetFillAmount(0);
    }
}

void RadialFill::Fill(float percent)
{
    Init();
    if (!fill) {
        return;
    }
    // A session without a decided match has no percentage: the gauge shows nothing.
    const float target = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    TweenExtensions::FillTo(fill.Get(), target, duration);
}

void RadialFill::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, duration, fill); }
