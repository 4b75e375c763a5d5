#pragma once

#include "reminders/PopupRemind.h"

// The later reminder prompt of the home screen.
class PopupRemindSubsequent : public PopupRemind {
public:
    static constexpr const char* TEMPLATE_NAME = "PopupRemindSubsequent";

    PopupRemindSubsequent() : PopupRemind("remind2_yes", "remind2_no") {}
};
