#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Text;

// A notification shown inside the program when the desktop has no notification
// service: a card at the top that passes touches through.
class NotificationToast : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/NotificationToast";

    Handle<Text> title;
    Handle<Text> body;

    void Fill(const std::string& titleText, const std::string& bodyText);
};
