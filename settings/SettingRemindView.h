#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class FilterBtnGroup;
class GameObject;
class RemindStarter;
class Text;

// The reminder row: an on/off switch, and while it is on, the reminder time with a
// button to change it. The stored reminder status is the truth; the switch takes it
// over again when the app comes back to the foreground.
class SettingRemindView : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<::GameObject> timeGroup;
    Handle<FilterBtnGroup> btnGroup;
    Handle<Button> btnTimeEdit;
    Handle<Text> timeTxt;

    SettingRemindView();
    ~SettingRemindView() override;

    void Show();
    void UpdateTimeText(int hour, int minute);
    void Listen(FilterBtnGroup* group, const std::string& value);
    void ShowEditTime();
    void ShowEditTimeSelectedTime(int hour, int minute);

    // "07 : 05 AM"; an hour outside 0 to 23 shows as "--".
    static std::string TimeText(int hour, int minute);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowSwitch(bool enabled);

    std::unique_ptr<RemindStarter> _remindStarter;
    bool _currentEnable = false;
};
