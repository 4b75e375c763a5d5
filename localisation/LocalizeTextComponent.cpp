/*
 * Resolves the stored text name through LocalizeManager and passes the result to the widget hook
 * of the derived class.
 */
#include "localisation/LocalizeTextComponent.h"

#include "localisation/LocalizeManager.h"
#include "localisation/LocalizeNames.h"
#include "platform/scene/FieldReader.h"

void LocalizeTextComponent::ShowText() { SetWidgetText(LocalizeManager::GetText(std::string_view(textName))); }

void LocalizeTextComponent::ChangeTextName(const std::string& name)
{
    textName = name;
    ShowText();
}

void LocalizeTextComponent::ChangeTextName(EnumLocalizeName enumLocalizeName)
{
    // An id without a name becomes an empty textName, which the lookup answers with NO_ID_TEXT.
    ChangeTextName(std::string(LocalizeNames::Name(enumLocalizeName)));
}

void LocalizeTextComponent::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, textName); }
