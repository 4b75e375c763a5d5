/*
 * Turns the safe area into panel anchors, as fractions of the canvas, and repeats this when the
 * area changes. Apply works from the recorded area, not the live one, so Record or the assignment
 * in Update has to come first.
 */
#include "frame/SafeAreaSetter.h"

#include <cmath>

#include "platform/scene/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

void SafeAreaSetter::Awake()
{
    _mainCanvas = GetComponentInParent<Canvas>();
    _rectTransform = Transform();
    Record();
    Apply();
}

void SafeAreaSetter::Start()
{
    Record();
    Apply();
}

void SafeAreaSetter::Update()
{
    const RectF area = Screen::SafeArea();
    if (area.x != _prevSafeArea.x || area.y != _prevSafeArea.y || area.width != _prevSafeArea.width ||
        area.height != _prevSafeArea.height) {
        _prevSafeArea = area;
        Apply();
    }
    const Vector2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (std::fabs(size.x - _prevResolution.x) > 0.1f || std::fabs(size.y - _prevResolution.y) > 0.1f) {
        _prevResolution = size;
        // A new size alone moves no anchors; it only retries an Apply that was put off for a zero
        // size.
        if (_waitingForSize) {
            Apply();
        }
    }
}

void SafeAreaSetter::Record()
{
    _prevResolution = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    _prevSafeArea = Screen::SafeArea();
}

void SafeAreaSetter::Apply()
{
    if (!_mainCanvas || !_rectTransform) {
        return;
    }
    _waitingForSize = Screen::Width() <= 0 || Screen::Height() <= 0;
    if (_waitingForSize) {
        // Dividing by a zero size gives anchors that are not numbers; wait for a size.
        return;
    }
    // A wide window leaves bands beside the canvas; the panel stays on the canvas.
    const RectF canvas = Canvas::PixelRect();
    const RectF a = _prevSafeArea.Intersect(canvas);
    // For a canvas 1000 wide starting at x 200, a safe area from 240 to 1200 gives horizontal
    // anchors 0.04 and 1.
    _rectTransform->SetAnchorMin({(a.x - canvas.x) / canvas.width, (a.y - canvas.y) / canvas.height});
    _rectTransform->SetAnchorMax({(a.Right() - canvas.x) / canvas.width, (a.Bottom() - canvas.y) / canvas.height});
}
