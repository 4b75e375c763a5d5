/*
 * Runs the time picker on two wheels. OnCreate collects each wheel's items and listens for the
 * centred one; each report updates the chosen hour or minute and the colours. OK passes the last
 * reported pair to OnSelectedTime and hides the popup.
 */
#include "reminders/PopupTimerSimple.h"

#include "frame/PopupManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/SnapWheel.h"
#include "platform/ui/Text.h"
#include "reminders/TimeContent.h"

void PopupTimerSimple::ReadFields(FieldReader& fields)
{
    PopupBase::ReadFields(fields);
    BRIMVALE_FIELDS(fields, hourWheel, minuteWheel, selectedColor, defaultColor, meridiemText);
}

namespace {

std::vector<Handle<TimeContent>> TimeContentsOf(SnapWheel& wheel)
{
    std::vector<Handle<TimeContent>> contents;
    for (GameObject* item : wheel.Items()) {
        // An item without a TimeContent still takes its place in the list, so list positions keep
        // matching the wheel's indices; the users of the list test for the empty handle.
        contents.emplace_back(item->GetComponent<TimeContent>());
    }
    return contents;
}

} // namespace

void PopupTimerSimple::OnCreate()
{
    PopupBase::OnCreate();
    if (hourWheel) {
        hourTimeContents = TimeContentsOf(*hourWheel);
        hourWheel->onCentred.AddListener([this](int index) { OnHourCentred(index); });
    }
    if (minuteWheel) {
        minuteTimeContents = TimeContentsOf(*minuteWheel);
        minuteWheel->onCentred.AddListener([this](int index) { OnMinuteCentred(index); });
    }
}

void PopupTimerSimple::Show(int hour, int minute)
{
    if (hourWheel) {
        // Only places the wheel: _hour itself changes when the wheel reports a centred item.
        hourWheel->SetStartingItem(hour);
    }
    if (minuteWheel) {
        minuteWheel->SetStartingItem(minute);
    }
}

void PopupTimerSimple::OnClickOk()
{
    if (OnSelectedTime) {
        OnSelectedTime(_hour, _minute);
    }
    PopupManager::Hide();
}

void PopupTimerSimple::OnHourCentred(int index)
{
    // Ignores an index outside the list or an item without content, so the last good hour stays.
    if (index < 0 || index >= static_cast<int>(hourTimeContents.size()) || !hourTimeContents[index]) {
        return;
    }
    const auto& period = hourTimeContents[index]->timePeriod;
    // The hour comes from the item's value, and its AM or PM text from the same period.
    _hour = period.value;
    if (meridiemText) {
        meridiemText->SetText(period.GetMeridiem());
    }
    Recolour(hourTimeContents, index);
}

void PopupTimerSimple::OnMinuteCentred(int index)
{
    if (index < 0 || index >= static_cast<int>(minuteTimeContents.size()) || !minuteTimeContents[index]) {
        return;
    }
    _minute = minuteTimeContents[index]->timePeriod.value;
    Recolour(minuteTimeContents, index);
}

void PopupTimerSimple::Recolour(const std::vector<Handle<TimeContent>>& items, int index) const
{
    const int n = static_cast<int>(items.size());
    // The wheel is a ring, so neighbours wrap around: with 60 items, index 0 has neighbours 59 and
    // 1, and index 59 has 58 and 0.
    const int previous = index == 0 ? n - 1 : index - 1;
    const int next = index == n - 1 ? 0 : index + 1;
    auto paint = [&](int i, const Color& colour) {
        if (items[i] && items[i]->timeText) {
            items[i]->timeText->SetColor(colour);
        }
    };
    paint(previous, defaultColor);
    paint(next, defaultColor);
    // Painted last, because in a list of one item both neighbours are the item itself and would
    // otherwise leave it in the default colour.
    paint(index, selectedColor);
}
