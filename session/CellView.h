#pragma once

#include "platform/core/Color32.h"
#include "platform/scene/Component.h"

class FieldReader;

// One cell of the grid: it lights and fades back by itself.
class CellView : public Component {
public:
    void ReadFields(FieldReader& fields);

    Color32 _originColor{217, 225, 234, 255};
    Color32 _targetColor{59, 130, 246, 255};

    // Lights at once and is back at rest just before the next trial.
    void ShowQuest();
};
