#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class FilterBtnGroup;

// An ON/OFF switch over one setting stored as "True" or "False". It shows the stored
// value when created and stores each change of choice; opening it stores nothing.
class SettingOnOff : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* ON = "ON";
    static constexpr const char* OFF = "OFF";

    Handle<FilterBtnGroup> btnGroup;

    void Listen(FilterBtnGroup* group, const std::string& value);

protected:
    explicit SettingOnOff(std::string setting) : _setting(std::move(setting)) {}
    void Awake() override;
    // After "ON" has been stored.
    virtual void OnTurnedOn() {}

private:
    std::string _setting;
};
