#pragma once

#include <map>
#include <optional>
#include <string>

// A message as the push-messaging kit hands it over.
struct PushMessage {
    struct Notification {
        std::string title;
        std::string body;
    };

    std::string from;
    std::optional<Notification> notification;
    std::map<std::string, std::string> data;
};
