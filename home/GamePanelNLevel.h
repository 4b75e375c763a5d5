#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class Text;

// N on a minus/plus stepper, within 1 to 8, the same bounds as the home screen's.
class GamePanelNLevel : public Component {
public:
    static constexpr int MIN_LEVEL = 1;
    static constexpr int MAX_LEVEL = 8;

    Handle<Text> nLevelTxt;
    Handle<Button> prevBtn;
    Handle<Button> nextBtn;

    void Show();
    void SetPrevLevel();
    void SetNextLevel();
    void SetLevel(int addLevel);

protected:
    void Awake() override;
    // N may have changed elsewhere while the panel was hidden.
    void OnEnable() override { Show(); }
};
