/*
 * Passes a label's own text and its two translations through one language pick on waking.
 */
#include "platform/device/SystemText.h"

#include "platform/device/DeviceTexts.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Text.h"

void SystemText::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, ja, zh); }

void SystemText::Awake()
{
    if (auto* label = GetComponent<Text>()) {
        const std::string english = label->GetText();
        // An empty translation hands in the English text instead, so the label does not go blank.
        label->SetText(DeviceTexts::Pick(english, ja.empty() ? english : ja, zh.empty() ? english : zh));
    }
}
