#pragma once

#include <functional>
#include <vector>

#include "frame/PopupBase.h"
#include "platform/core/Color.h"
#include "platform/scene/Handle.h"

class FieldReader;
class SnapWheel;
class Text;
class TimeContent;

// The reminder's time picker: an hour wheel in 12-hour form with its AM or PM, and a
// minute wheel. Item i of each wheel holds the value i; the wheels make their items
// from their ranges, and the picker takes them from there.
class PopupTimerSimple : public PopupBase {
public:
    static constexpr const char* TEMPLATE_NAME = "PopupTimerSimple";

    Handle<SnapWheel> hourWheel;
    Handle<SnapWheel> minuteWheel;
    std::vector<Handle<TimeContent>> hourTimeContents;
    std::vector<Handle<TimeContent>> minuteTimeContents;
    Color selectedColor;
    Color defaultColor;
    Handle<Text> meridiemText;
    std::function<void(int hour, int minute)> OnSelectedTime;

    void Show(int hour, int minute);
    void OnClickOk() override;

    int Hour() const { return _hour; }
    int Minute() const { return _minute; }

    void ReadFields(FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void OnHourCentred(int index);
    void OnMinuteCentred(int index);
    void Recolour(const std::vector<Handle<TimeContent>>& items, int index) const;

    int _hour = 0;
    int _minute = 0;
};
