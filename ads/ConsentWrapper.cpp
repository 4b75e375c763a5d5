/*
 * Drives the consent kit as a small state machine. Run looks at the current status and either
 * updates it, shows the form or finishes; a successful update leads back into Run, while an
 * answered form goes straight to Finish. The state lives in a shared Flow that each pending kit
 * callback holds, so the wrapper itself can be a local variable. A flow that gets its answers ends
 * in either the failure callback or Finish, not both.
 */
#include "ads/ConsentWrapper.h"

#include "frame/MainThreadRunner.h"
#include "platform/ads/ConsentForm.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/core/Log.h"

// Must be owned by a shared_ptr, as the wrapper's constructor arranges, because Run calls
// shared_from_this.
struct ConsentWrapper::Flow : std::enable_shared_from_this<ConsentWrapper::Flow> {
    FinishedCallback finished;
    FailureCallback failure;
    PrivacyCallback privacy;
    int updates = 0;

    void Run(const ConsentRequestParameters& parameters)
    {
        Log::Write("Consent Information: LoadAndShowConsentIfRequired = " + EnumToName(CurrentState()));
        auto self = shared_from_this();
        switch (CurrentState()) {
        case ConsentStatus::Unknown:
            // A kit that keeps answering "unknown" would be asked forever.
            if (updates >= MAX_UPDATES) {
                Finish(false);
                return;
            }
            // Counted before the request. With a limit of 2, a status that stays unknown is
            // updated twice, and the third pass through Run finishes with false.
            ++updates;
            ConsentInformation::Update(parameters, [self](std::optional<FormError> error) {
                MainThreadRunner::RunMethod([self, error] { self->Updated(error); });
            });
            break;
        case ConsentStatus::Required:
            ConsentForm::LoadAndShowConsentFormIfRequired([self](std::optional<FormError> error) {
                MainThreadRunner::RunMethod([self, error] { self->Gathered(error); });
            });
            break;
        case ConsentStatus::NotRequired:
        // The kit is asked even here, because a settled status does not by itself say that ads are
        // allowed.
        case ConsentStatus::Obtained: Finish(ConsentInformation::CanRequestAds()); break;
        }
    }

    void Updated(const std::optional<FormError>& error)
    {
        Log::Write("Consent Information: ConsentInfoUpdated = " + EnumToName(CurrentState()));
        if (!Failed(error)) {
            Run(ConsentRequestParameters{});
        }
    }

    void Gathered(const std::optional<FormError>& error)
    {
        Log::Write("Consent Information: ConsentGathered = " + EnumToName(CurrentState()));
        if (!Failed(error)) {
            // The form is shown once per flow: whatever the status is now, the kit's own answer is
            // reported without another pass through Run.
            Finish(ConsentInformation::CanRequestAds());
        }
    }

    // An error ends the flow; the failure callback hears of it.
    bool Failed(const std::optional<FormError>& error)
    {
        // The callback is optional, but the result is not tied to it: an error stops the flow even
        // when nobody listens.
        if (error && failure) {
            failure(*error);
        }
        return error.has_value();
    }

    // The consent result is reported first, then whether privacy options are needed; either
    // callback may be null.
    void Finish(bool canRequestAds)
    {
        if (finished) {
            finished(canRequestAds);
        }
        if (privacy) {
            privacy(ShouldShowPrivacyOptions());
        }
    }
};

ConsentWrapper::ConsentWrapper(FinishedCallback consentFlowFinished, FailureCallback consentFlowFailure,
    PrivacyCallback consentShouldShowPrivacyOptions)
    : _flow(std::make_shared<Flow>())
{
    _flow->finished = std::move(consentFlowFinished);
    _flow->failure = std::move(consentFlowFailure);
    _flow->privacy = std::move(consentShouldShowPrivacyOptions);
}

ConsentStatus ConsentWrapper::CurrentState() { return ConsentInformation::GetConsentStatus(); }

PrivacyOptionsRequirementStatus ConsentWrapper::CurrentPrivacyOptions()
{
    return ConsentInformation::GetPrivacyOptionsRequirementStatus();
}

bool ConsentWrapper::ShouldShowPrivacyOptions()
{
    return CurrentPrivacyOptions() == PrivacyOptionsRequirementStatus::Required;
}

void ConsentWrapper::LoadAndShowConsentIfRequired() { LoadAndShowConsentIfRequired(ConsentRequestParameters{}); }

void ConsentWrapper::LoadAndShowConsentIfRequired(const ConsentRequestParameters& parameters)
{
    _flow->Run(parameters);
}

// Stands apart from the flow: it uses no Flow, calls none of the wrapper's callbacks, and an error
// is only logged.
void ConsentWrapper::ConsentShowPrivacyOptions()
{
    Log::Write("Consent Information: ConsentShowPrivacyOptions = " + EnumToName(CurrentState()));
    ConsentForm::ShowPrivacyOptionsForm([](std::optional<FormError> error) {
        if (error) {
            Log::Error("Error showing privacy options form with error: " + error->Message());
        }
    });
}
