#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class Image;

// A gauge that fills its image from empty to a share over `duration`.
class RadialFill : public Component {
public:
    void ReadFields(FieldReader& fields);

    float duration = 1.5f;
    Handle<Image> fill;

    // Empty at once.
    void Init();
    // Empty at once, then to `percent` (0..1); a share that is no number stays empty.
    void Fill(float percent);
};
