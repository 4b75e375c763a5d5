/*
 * Ties one segment's value and looks to the group it reports to. The group calls SetToggleGroup on
 * its members as it wakes, passing itself and a lifetime token, and later drives the segment
 * through SetState and Value.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/IToggleGroupData.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class RectTransform;
class Text;

// One segment of a segmented control; a tap reports its value to the group.
class FilterBtn : public Component {
public:
    void ReadFields(FieldReader& fields);

    std::string value;
    // Index 0 at rest, 1 selected.
    std::vector<::Color> btnColorStates;
    std::vector<::Color> txtColorStates;
    Handle<Button> toggleBtn;
    Handle<Text> toggleTxt;
    // May be left unset; the group then moves or measures the segment's own transform.
    Handle<RectTransform> rect;

    const std::string& Value() const { return value; }
    void SetToggleGroup(IToggleGroupData<FilterBtn, std::string>* group, std::weak_ptr<const void> groupLifetime);
    void SetState(bool select);
    void SendData();

protected:
    void Awake() override;

private:
    // A raw pointer that does not keep the group alive; the token below expires with the group.
    IToggleGroupData<FilterBtn, std::string>* _toggleGroup = nullptr;
    std::weak_ptr<const void> _groupLifetime;
};
