#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FieldReader;

// The small panel that explains the daily goal, opened and closed by the template's
// controls.
class PartHomeDailySessionInfoView : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr float OPEN_SCALE = 1.3f;
    static constexpr float OPEN_SECONDS = 0.1f;
    static constexpr float CLOSE_SECONDS = 0.05f;

    // Template content; the code leaves them as they are.
    std::vector<Handle<Text>> levelTexts;
    std::vector<Handle<Image>> checkImages;
    // The controls that toggle and close the panel.
    std::vector<Handle<Button>> toggleBtns;
    std::vector<Handle<Button>> hideBtns;

    void ToggleDailySessionInfo();
    void Hide();
    bool IsDailySessionInfoActive() const { return isActive; }

protected:
    void Awake() override;

private:
    void ScaleTo(float scale, float duration, Ease ease);

    bool isActive = false;
};
