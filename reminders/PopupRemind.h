#pragma once

#include <memory>
#include <string>

#include "frame/PopupBase.h"
#include "platform/scene/Handle.h"
#include "reminders/RemindStarter.h"

class GameObject;

// A prompt that invites the player to switch the daily reminder on; accepting opens
// the time picker once the permission is settled. What runs after the prompt has
// closed holds its own starter, never the prompt.
class PopupRemind : public PopupBase {
public:
    static constexpr double PICKER_DELAY_SECONDS = 0.2;

    void OnClickOk() override;
    void OnClickNo() override;
    // Back declines, as the No button does.
    void OnBackKey() override { OnClickNo(); }
    void OnPermissionShow(bool accepted);
    void OnSelectedTime(int hour, int minute);

    // What these do once the prompt may be gone.
    // Opens nothing once `screen` is no longer the one shown.
    static void OpenPicker(std::shared_ptr<RemindStarter> starter, Handle<::GameObject> screen);
    static void StoreTime(RemindStarter& starter, int hour, int minute);

protected:
    PopupRemind(std::string yesEvent, std::string noEvent);

    std::shared_ptr<RemindStarter> _remindStarter;

private:
    std::string _yesEvent;
    std::string _noEvent;
};
