#pragma once

#include "reminders/PopupRemind.h"

// The first reminder prompt of the home screen.
class PopupRemindFirst : public PopupRemind {
public:
    static constexpr const char* TEMPLATE_NAME = "PopupRemindFirst";

    PopupRemindFirst() : PopupRemind("remind1_yes", "remind1_no") {}
};
