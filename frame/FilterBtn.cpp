/*
 * A filter button that reports its click to a toggle group and shows the state it is told. A click
 * plays a sound and passes the button and its value to the group; colours change only through
 * SetState, not by the click itself.
 */
#include "frame/FilterBtn.h"

#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void FilterBtn::Awake()
{
    if (toggleBtn) {
        toggleBtn->OnClick().AddListener([life = Lifetime(), this] {
            if (!life.expired()) {
                SendData();
            }
        });
    }
}

void FilterBtn::SetToggleGroup(IToggleGroupData<FilterBtn, std::string>* group, std::weak_ptr<const void> groupLifetime)
{
    // The group is held as a plain pointer, so its lifetime is kept beside it and checked before
    // each use.
    _toggleGroup = group;
    _groupLifetime = std::move(groupLifetime);
}

void FilterBtn::SetState(bool select)
{
    // Index 0 is the unselected colour and 1 the selected one; a list too short for the state
    // leaves that colour as it was.
    const std::size_t state = select ? 1 : 0;
    if (toggleBtn && state < btnColorStates.size()) {
        if (auto* image = toggleBtn->GetComponent<Image>()) {
            image->SetColor(btnColorStates[state]);
        }
    }
    if (toggleTxt && state < txtColorStates.size()) {
        toggleTxt->SetColor(txtColorStates[state]);
    }
}

void FilterBtn::SendData()
{
    SoundManager::Instance()->PlaySfx("SfxClick");
    if (_toggleGroup && !_groupLifetime.expired()) {
        _toggleGroup->Data(this, value);
    }
}

void FilterBtn::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, value, btnColorStates, txtColorStates, toggleBtn, toggleTxt, rect);
}
