/*
 * Lets one consent dialog be open at a time, held with its callback in a shared state under a
 * mutex. The two entry points either post a reply without a dialog or open one through OpenDialog;
 * the canvas polls OpenForm to draw it and calls Answer with the player's choice. Answer records
 * the choice in ConsentInformation before Reply posts the callback, so the callback can read the
 * new status.
 */
#include "platform/ads/ConsentForm.h"

#include <mutex>
#include <string>

#include "platform/ads/AdsFaults.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/KitCanvas.h"
#include "platform/ads/KitLog.h"
#include "platform/ads/KitThread.h"

namespace {

struct FormState {
    std::mutex mutex;
    ConsentForm::Open open = ConsentForm::Open::None;
    ConsentForm::DismissedCallback onDismissed;
};

FormState& S()
{
    static FormState* s = new FormState();
    return *s;
}

// Dismiss leaves the stored answer and status as they were, so a status of Required still brings
// up the form at a later call.
void Record(ConsentForm::Choice choice)
{
    if (choice != ConsentForm::Choice::Dismiss) {
        ConsentInformation::RecordAnswer(choice == ConsentForm::Choice::Consent);
    }
}

// The status is read when the posted work runs, not when Reply is called. Just the pointer form is
// captured, so callers must pass text that outlives the delay, as string literals do.
void Reply(double delay, const char* form, std::optional<FormError> error, ConsentForm::DismissedCallback onDismissed)
{
    KitThread::Post(delay, [form, error, onDismissed = std::move(onDismissed)] {
        nlohmann::json details{{"form", form}, {"status", EnumToName(ConsentInformation::GetConsentStatus())}};
        if (error) {
            details["message"] = error->Message();
        }
        KitLog::Callback("consent", "Form.Dismissed", details);
        if (onDismissed) {
            onDismissed(error);
        }
    });
}

// Opens the dialog, or answers with an error when another one is on show.
void OpenDialog(ConsentForm::Open which, const char* form, ConsentForm::DismissedCallback onDismissed)
{
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.open == ConsentForm::Open::None) {
            s.open = which;
            s.onDismissed = std::move(onDismissed);
            return;
        }
    }
    Reply(0, form, FormError("another consent form is on show"), std::move(onDismissed));
}

} // namespace

void ConsentForm::LoadAndShowConsentFormIfRequired(DismissedCallback onDismissed)
{
    KitLog::Call("consent", "LoadAndShowConsentFormIfRequired");
    KitCanvas::Install();
    const auto faults = AdsFaults::FromConfig();
    if (faults.consentFormFails) {
        Reply(faults.consentLatencySeconds, "consent", FormError("the consent form could not be loaded"),
            std::move(onDismissed));
        return;
    }
    // A status other than Required, Unknown included, shows nothing and replies without an error.
    if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) {
        Reply(faults.consentLatencySeconds, "consent", std::nullopt, std::move(onDismissed));
        return;
    }
    if (!faults.consentFormAnswer.empty()) {
        // "decline" becomes Decline and records a refusal, while another text such as "later"
        // becomes Dismiss and records nothing.
        const auto choice = faults.consentFormAnswer == "consent" ? Choice::Consent
            : faults.consentFormAnswer == "decline"               ? Choice::Decline
                                                                  : Choice::Dismiss;
        KitLog::Call(
            "consent", "Form.Answer", {{"form", "consent"}, {"choice", EnumToName(choice)}, {"configured", true}});
        Record(choice);
        Reply(faults.consentLatencySeconds, "consent", std::nullopt, std::move(onDismissed));
        return;
    }
    OpenDialog(Open::Consent, "consent", std::move(onDismissed));
}

void ConsentForm::ShowPrivacyOptionsForm(DismissedCallback onDismissed)
{
    KitLog::Call("consent", "ShowPrivacyOptionsForm");
    KitCanvas::Install();
    // The privacy requirement is not stored in the file, so until an Update has succeeded in this
    // run it is Unknown and this replies with the error.
    if (ConsentInformation::GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        Reply(0, "privacyOptions", FormError("the privacy options are not required"), std::move(onDismissed));
        return;
    }
    OpenDialog(Open::PrivacyOptions, "privacyOptions", std::move(onDismissed));
}

ConsentForm::Open ConsentForm::OpenForm()
{
    std::lock_guard lock(S().mutex);
    return S().open;
}

void ConsentForm::Answer(Choice choice)
{
    auto& s = S();
    DismissedCallback onDismissed;
    Open was = Open::None;
    {
        std::lock_guard lock(s.mutex);
        was = s.open;
        if (was == Open::None) {
            return;
        }
        // Closing the dialog and taking its callback under one lock means a second answer finds
        // None and returns, so the callback is posted once. A moved-from std::function has an
        // unspecified value, hence the explicit nullptr.
        s.open = Open::None;
        onDismissed = std::move(s.onDismissed);
        s.onDismissed = nullptr;
    }
    const char* form = was == Open::Consent ? "consent" : "privacyOptions";
    KitLog::Call("consent", "Form.Answer", {{"form", form}, {"choice", EnumToName(choice)}});
    Record(choice);
    Reply(0, form, std::nullopt, std::move(onDismissed));
}
