#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/FilterBtn.h"
#include "frame/IToggleGroupData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Tween.h"

class FieldReader;

// A segmented control: the selector, itself a segment, stands over the chosen
// segment, which is hidden below it. Set chooses quietly; a tap notifies.
class FilterBtnGroup : public Component, public IToggleGroupData<FilterBtn, std::string> {
public:
    void ReadFields(FieldReader& fields);

    static constexpr float SLIDE_SECONDS = 0.15f;

    Handle<FilterBtn> toggleSelect;
    Handle<FilterBtn> toggleStart;
    std::vector<Handle<FilterBtn>> toggleBtns;

    // Chooses the first segment of that value without telling the listeners; an
    // unknown value keeps the earlier choice and draws it again.
    void Set(const std::string& value);
    void AddListener(std::function<void(FilterBtnGroup*, const std::string&)> listener);
    void Data(FilterBtn* next, std::string value) override;

protected:
    void Awake() override;

private:
    void ShowOnly(FilterBtn* hidden);
    void TakeLabel(const FilterBtn& segment);

    Handle<FilterBtn> prevToggle;
    Tween _slide;
    std::vector<std::function<void(FilterBtnGroup*, const std::string&)>> _listeners;
};
