#pragma once

#include "platform/core/RectF.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Canvas;
class RectTransform;

// Keeps its panel inside the screen's safe area by setting the panel's anchors. A
// desktop has no orientation, so only the safe area and the size are watched.
class SafeAreaSetter : public Component {
protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Record();
    void Apply();

    Vector2 _prevResolution{0, 0};
    RectF _prevSafeArea{};
    Handle<Canvas> _mainCanvas;
    RectTransform* _rectTransform = nullptr;
    bool _waitingForSize = false;
};
