#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Ease.h"

class FieldReader;

// Press feedback for the button on its object: it swells while held, clicks and
// settles back when let go. Disabled, it gives none.
class TweenButton : public Component {
public:
    void ReadFields(FieldReader& fields);

    float pointerDownScaleDuration = 0.1f;
    float pointerUpScaleDuration = 0.2f;
    Ease pointerDownEase = Ease::OutBack;
    Ease pointerUpEase = Ease::OutBack;

    void OnPointerDown();
    void OnPointerUp();

protected:
    void Awake() override;

private:
    static constexpr Vector3 _pointerDownScale{1.1f, 1.1f, 1};
    static constexpr Vector3 _pointerUpScale{1, 1, 1};
};
