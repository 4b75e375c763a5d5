#pragma once

#include "localisation/ILocalizeObserver.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

class FieldReader;

// Rewrites the goal text in the new language; the first text comes from HomeSession.
class GoalBubbleView : public Component, public ILocalizeObserver {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> sessionGoalTxt;

    void OnUpdateLanguageSetting() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateSessionText();
};
