/*
 * Attaches two logging handlers to push messaging and takes them off again. The init flag pairs
 * the two calls, so detaching without an earlier attach does nothing and attaching works again
 * afterwards.
 */
#include "reminders/FirebaseMessagingManager.h"

#include "platform/cloud/PushMessagingKit.h"
#include "platform/core/Log.h"

void FirebaseMessagingManager::InitFirebaseMessage()
{
    if (init) {
        return;
    }
    _tokenHandler = PushMessagingKit::AddTokenReceived(&FirebaseMessagingManager::OnTokenReceived);
    _messageHandler = PushMessagingKit::AddMessageReceived(&FirebaseMessagingManager::OnMessageReceived);
    init = true;
}

void FirebaseMessagingManager::UnInitFirebaseMessage()
{
    if (!init) {
        return;
    }
    // The numbers kept from attaching identify the handlers to remove.
    PushMessagingKit::RemoveTokenReceived(_tokenHandler);
    PushMessagingKit::RemoveMessageReceived(_messageHandler);
    _tokenHandler = _messageHandler = 0;
    init = false;
}

void FirebaseMessagingManager::OnTokenReceived(const std::string&)
{
    // The token is a credential of the install: it is not written anywhere.
    Log::Write("Received a registration token.");
}

void FirebaseMessagingManager::OnMessageReceived(const PushMessage& message)
{
    Log::Write("Received a new message from: " + message.from);
    // The notification part is optional: without it only the sender is logged.
    if (message.notification) {
        Log::Write("Message: " + message.notification->body);
    }
}
