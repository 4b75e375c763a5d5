#pragma once

#include "platform/scene/Component.h"

// Invites the player to switch the daily reminder on, at each home entry: first once
// two sessions are done, then at every third session after that (5, 8, 11, ...),
// once per session total, and never while the reminder is on.
class HomeStartRemind : public Component {
public:
    static constexpr int FIRST_TOTAL = 2;
    static constexpr int EVERY = 3;

protected:
    void OnEnable() override;
};
