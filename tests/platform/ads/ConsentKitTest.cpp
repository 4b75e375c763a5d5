/*
 * Follows the consent kit from the status update through the form to the stored answer. A test
 * asks for the update, opens a form with a counting callback, and then taps, presses back or lets
 * the configuration answer. The status says whether an answer is needed or has been given; whether
 * ads may be requested is a separate question. The answer lives in a file, so tests can reload it
 * as a new start would, or delete it to begin afresh.
 */
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/ConsentForm.h"
#include "platform/ads/ConsentInformation.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ads/KitRecords.h"

namespace {

const std::string FORM = "AdsKitCanvas/ConsentForm";

class ConsentKit : public testing::Test {
protected:
    // Even with no latency an answer waits for a frame, so the tests run one before they look.
    ConsentKit() { setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0", 1); }

    // Runs the kit's update and returns its error, if any.
    std::optional<FormError> Update()
    {
        std::optional<FormError> error;
        std::atomic<bool> done{false};
        ConsentInformation::Update(ConsentRequestParameters{}, [&](std::optional<FormError> e) {
            error = e;
            // Raised last, so the error is in place when the waiting thread goes on.
            done = true;
        });
        EXPECT_TRUE(app.RunUntil([&] { return done.load(); }, 120));
        return error;
    }

    // Counts the dismissals of the forms opened through it.
    ConsentForm::DismissedCallback Counting()
    {
        // Counts a dismissal for each callback, also when no form was shown, and an error only
        // when the callback carries one. It captures the fixture, which must outlive the forms.
        return [this](std::optional<FormError> e) {
            ++dismissed;
            if (e) {
                ++errors;
            }
        };
    }

    HeadlessApp app;
    std::atomic<int> dismissed{0};
    std::atomic<int> errors{0};
};

TEST_F(ConsentKit, WhereConsentIsNeededTheFormAsksAndTheAnswerIsKept)
{
    setenv("BRIMVALE_ADS_CONSENT_REQUIRED", "true", 1);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(Update().has_value());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(ConsentInformation::GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
    // Required means that an answer is still owed, and until then no ads may be requested.
    EXPECT_FALSE(ConsentInformation::CanRequestAds());

    ConsentForm::LoadAndShowConsentFormIfRequired(Counting());
    app.RunFrames(1);
    ASSERT_NE(app.Find(FORM), nullptr);
    ASSERT_TRUE(app.Tap(FORM + "/Card/DeclineButton"));
    EXPECT_EQ(app.Find(FORM), nullptr);
    app.RunFrames(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    // Obtained tells that the player answered, not what the answer was: after a decline the status
    // is Obtained and ads stay off.
    EXPECT_FALSE(ConsentInformation::CanRequestAds());

    // A later start knows the answer and shows no form.
    ConsentInformation::Reload();
    // Checked before the next update, so the status can only come from the stored answer.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    Update();
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    ConsentForm::LoadAndShowConsentFormIfRequired(Counting());
    app.RunFrames(2);
    EXPECT_EQ(app.Find(FORM), nullptr);
    // No form was needed, yet the callback still came, so a caller that waits for it is not left
    // hanging.
    EXPECT_EQ(dismissed, 2);

    // The privacy options change the answer.
    ConsentForm::ShowPrivacyOptionsForm(Counting());
    app.RunFrames(1);
    ASSERT_TRUE(app.Tap(FORM + "/Card/ConsentButton"));
    app.RunFrames(1);
    EXPECT_EQ(dismissed, 3);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    EXPECT_TRUE(std::filesystem::exists(ConsentInformation::FilePath()));
    // The decline and the later consent; the call that showed no form adds no answer.
    EXPECT_EQ(KitRecords::Calls("Form.Answer").size(), 2u);
}

TEST_F(ConsentKit, TheBackKeyPutsTheFormAwayWithoutAnAnswer)
{
    setenv("BRIMVALE_ADS_CONSENT_REQUIRED", "true", 1);
    Update();
    ConsentForm::LoadAndShowConsentFormIfRequired(Counting());
    app.RunFrames(1);
    app.Back();
    app.RunFrames(1);
    EXPECT_EQ(app.Find(FORM), nullptr);
    EXPECT_EQ(dismissed, 1);
    // Dismissed but not answered: the status stays Required, so the question is still open.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentKit, WhereConsentIsNotNeededAdsMayBeRequestedAndThereAreNoPrivacyOptions)
{
    // The variable that requires consent is not set in this test, so the update finds that none is
    // needed.
    EXPECT_FALSE(Update().has_value());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    ConsentForm::ShowPrivacyOptionsForm(Counting());
    app.RunFrames(2);
    // With no options to offer, the callback comes with an error and no form opens.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(app.Find(FORM), nullptr);
}

TEST_F(ConsentKit, FaultsAndAnswersComeFromTheConfiguration)
{
    struct Case {
        const char* variable;
        const char* value;
        bool updateFails;
        ConsentStatus afterUpdate;
        bool formErrors;
        ConsentStatus afterForm;
    };
    // A failed update and a forced Unknown status both leave Unknown, and the form call then ends
    // without an error. A failing form reports one and keeps Required. A configured decline
    // answers in the player's place, which gives Obtained.
    const Case cases[] = {
        {"BRIMVALE_ADS_CONSENT_UPDATE_FAILS", "true", true, ConsentStatus::Unknown, false, ConsentStatus::Unknown},
        {"BRIMVALE_ADS_CONSENT_STATUS", "Unknown", false, ConsentStatus::Unknown, false, ConsentStatus::Unknown},
        {"BRIMVALE_ADS_CONSENT_FORM_FAILS", "true", false, ConsentStatus::Required, true, ConsentStatus::Required},
        {"BRIMVALE_ADS_CONSENT_FORM_ANSWER", "decline", false, ConsentStatus::Required, false, ConsentStatus::Obtained},
    };
    setenv("BRIMVALE_ADS_CONSENT_REQUIRED", "true", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        // The file goes before the reload, which would otherwise read the old answer back and
        // carry it into the next case.
        std::filesystem::remove(ConsentInformation::FilePath());
        ConsentInformation::Reload();
        setenv(c.variable, c.value, 1);
        // Only the errors are compared per case, so the dismissals may go on adding up.
        errors = 0;
        EXPECT_EQ(Update().has_value(), c.updateFails);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.afterUpdate);
        ConsentForm::LoadAndShowConsentFormIfRequired(Counting());
        app.RunFrames(2);
        EXPECT_EQ(app.Find(FORM), nullptr) << "no dialog waits for the player";
        EXPECT_EQ(errors > 0, c.formErrors);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.afterForm);
        unsetenv(c.variable);
    }
}

} // namespace
