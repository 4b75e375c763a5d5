#pragma once

#include <string>

#include "frame/MonoSingletonBase.h"
#include "platform/cloud/PushMessage.h"

// Listens to push messaging while reminders are on. The handlers run on the kit's
// thread and only write log lines.
class FirebaseMessagingManager : public MonoSingletonBase<FirebaseMessagingManager> {
public:
    bool init = false;

    // Attaches both handlers once, however often it is called.
    void InitFirebaseMessage();
    void UnInitFirebaseMessage();

    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const PushMessage& message);

private:
    int _tokenHandler = 0;
    int _messageHandler = 0;
};
