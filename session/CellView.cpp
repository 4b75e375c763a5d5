#include "session/CellView.h"

#include <algorithm>

#include "engine/NBackSettings.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Graphic.h"

void CellView::ShowQuest()
{
    auto* image = GetComponent<Graphic>();
    if (!image) {
        return;
    }
    // A short interval leaves no time to fade: the cell is back at rest at once.
    const double fade = std::max(0.0, NBackSettings::Interval() - 0.5);
    TweenExtensions::ColorTo(image, Color::FromColor32(_targetColor), 0.1).SetEase(Ease::OutQuint);
    TweenExtensions::ColorTo(image, Color::FromColor32(_originColor), fade).SetEase(Ease::InQuad).SetDelay(0.4);
}

void CellView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, _originColor, _targetColor); }
