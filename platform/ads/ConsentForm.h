#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/ads/FormError.h"
#include "platform/core/EnumNames.h"

// The consent kit's forms, drawn as a dialog on the kit's canvas: the consent form
// that a start shows while consent is needed, and the privacy options through which
// the player changes an earlier answer. Each answer comes on the kit thread once the
// dialog is gone.
class ConsentForm {
public:
    using DismissedCallback = std::function<void(std::optional<FormError>)>;

    enum class Choice {
        Consent,
        Decline,
        Dismiss
    };

    static void LoadAndShowConsentFormIfRequired(DismissedCallback onDismissed);
    static void ShowPrivacyOptionsForm(DismissedCallback onDismissed);

    // The dialog on show, for the kit's canvas: none, the consent form or the privacy options.
    enum class Open {
        None,
        Consent,
        PrivacyOptions
    };
    static Open OpenForm();
    // The player's answer to the open dialog; nothing when none is open.
    static void Answer(Choice choice);
};

template <>
struct EnumNames<ConsentForm::Choice> {
    static constexpr std::pair<ConsentForm::Choice, std::string_view> Members[] = {
        {ConsentForm::Choice::Consent, "consent"},
        {ConsentForm::Choice::Decline, "decline"},
        {ConsentForm::Choice::Dismiss, "dismiss"},
    };
};
