#pragma once

#include "home/NoteBubbleAnimation.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

class FieldReader;

// Today's session count and goal on the home screen, by the server's date, with the
// goal bubble that pops in once per day and band.
class HomeSession : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> sessionTxt;
    Handle<Text> sessionGoalTxt;
    Handle<NoteBubbleAnimation> bubbleAnimation;

    Task<void> InitSession();

protected:
    void Start() override;

private:
    // True once one goal has waited for the server time in this process.
    static inline bool _isCheckServerTime = false;
};
