#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdBanner.h"
#include "ads/ConsentWrapper.h"
#include "app/App.h"
#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ads/KitRecords.h"

namespace {

const std::string FORM = "AdsKitCanvas/ConsentForm";

// The program from its start, with the consent kit's answers set by the test.
class StartUpConsent : public testing::Test {
protected:
    void Boot(bool consentRequired, int resultCount)
    {
        setenv("BRIMVALE_ADS_CONSENT_REQUIRED", consentRequired ? "1" : "0", 1);
        setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0.2", 1);
        app = std::make_unique<HeadlessApp>();
        // As if earlier runs had shown this many result screens.
        TableKeyValue::Update(KeyName::ResultCount, resultCount);
    }

    bool FormUp() const { return app->Find(FORM) != nullptr; }

    std::unique_ptr<HeadlessApp> app;
};

TEST_F(StartUpConsent, TheFormAppearsAtStartAndADeclineLeavesTheKitUnstarted)
{
    Boot(true, 2);
    app->RunFor(0.4);
    EXPECT_FALSE(FormUp()) << "the flow waits half a second";
    ASSERT_TRUE(app->RunUntil([this] { return FormUp(); }, 120));
    EXPECT_GE(EngineTime::Time(), 0.5);

    ASSERT_TRUE(app->Tap(FORM + "/Card/DeclineButton"));
    app->RunFor(2);
    EXPECT_TRUE(KitRecords::Calls("Initialize").empty());
    EXPECT_FALSE(MobileAds::IsInitialized());

    // Nothing is asked of the kit while consent forbids it.
    AdBanner banner;
    banner.RequestAd();
    app->RunFor(1);
    EXPECT_TRUE(KitRecords::Calls("BannerView.Create").empty());

    // The privacy options reopen the form, and a consent there allows ads.
    ConsentWrapper::ConsentShowPrivacyOptions();
    app->RunFrames(1);
    ASSERT_TRUE(FormUp());
    ASSERT_TRUE(app->Tap(FORM + "/Card/ConsentButton"));
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    banner.RequestAd();
    EXPECT_EQ(KitRecords::Calls("BannerView.Create").size(), 1u);
}

TEST_F(StartUpConsent, AConsentStartsTheKitOnceAlsoWhenTheMainSceneIsLoadedAgain)
{
    Boot(true, 2);
    ASSERT_TRUE(app->RunUntil([this] { return FormUp(); }, 120));
    ASSERT_TRUE(app->Tap(FORM + "/Card/ConsentButton"));
    ASSERT_TRUE(app->RunUntil([] { return MobileAds::IsInitialized(); }, 120));
    EXPECT_EQ(KitRecords::Calls("SetiOSAppPauseOnBackground").size(), 1u);
    const auto configuration = KitRecords::Calls("SetRequestConfiguration");
    ASSERT_EQ(configuration.size(), 1u);
    EXPECT_EQ(configuration[0]["details"]["tagForChildDirectedTreatment"], false);
    EXPECT_EQ(configuration[0]["details"]["tagForUnderAgeOfConsent"], false);

    SceneManager::LoadScene(App::MAIN_SCENE);
    app->RunFor(2);
    EXPECT_EQ(KitRecords::Calls("Initialize").size(), 1u);
}

TEST_F(StartUpConsent, BeforeAFirstResultScreenTheKitStaysUnstarted)
{
    struct Case {
        bool required;
        int resultCount;
        bool started;
    };
    // Each case is a fresh data folder; the run that starts the kit comes last, since
    // a started kit stays started for the process.
    const Case cases[] = {{false, 0, false}, {false, 1, false}, {true, 1, false}, {false, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultCount);
        app.reset();
        Boot(c.required, c.resultCount);
        app->RunFor(2);
        if (FormUp()) {
            ASSERT_TRUE(app->Tap(FORM + "/Card/ConsentButton"));
            app->RunFor(1);
        }
        EXPECT_EQ(KitRecords::Calls("Initialize").size(), c.started ? 1u : 0u);
    }
}

} // namespace
