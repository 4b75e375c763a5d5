#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Text;

// The N stepper of the home screen: minus and plus around the stored N, from 1 to 8.
// Both presses click, also at a bound.
class LevelChangerView : public Component {
public:
    static constexpr int MIN_LEVEL = 1;
    static constexpr int MAX_LEVEL = 8;

    Handle<Text> nLevelTxt;
    Handle<Button> prevBtn;
    Handle<Button> nextBtn;

    // Shows the stored N again, for a change made elsewhere.
    void Show();
    void SetPrevLevel();
    void SetNextLevel();

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetLevel(int addLevel);
    // Nothing for a stored number no integer holds.
    static std::optional<int> StoredLevel();
};
