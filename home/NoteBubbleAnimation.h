#pragma once

#include "home/IAnimation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RectTransform.h"

class FieldReader;

// A speech bubble that pops in from nothing with a bounce and a pop sound.
class NoteBubbleAnimation : public Component, public IAnimation {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* POP_SOUND = "SfxPop";

    Handle<RectTransform> mainRect;
    float speed = 0.4f;

    // Restarts from scale 0 also when the bubble already shows. Throws when the bubble
    // has nothing to scale, so the caller knows it was never shown.
    void ShowAnimation() override;

protected:
    RectTransform& Rect() const;
    static void PlayPop();
};
