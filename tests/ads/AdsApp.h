#pragma once

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"
#include "tests/support/HeadlessApp.h"

// The whole program, past its start-up consent flow (consent not needed unless the
// test says otherwise), with the kit answering loads after half a second.
class AdsApp : public testing::Test {
protected:
    static constexpr double LATENCY = 0.5;

    void SetUp() override
    {
        setenv("BRIMVALE_ADS_LATENCY_SECONDS", "0.5", 1);
        setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0", 1);
        app = std::make_unique<HeadlessApp>();
        ASSERT_TRUE(
            app->RunUntil([] { return ConsentInformation::GetConsentStatus() != ConsentStatus::Unknown; }, 120));
        app->RunFrames(2);
    }

    // Starts the kit as a run with consent and an earlier result screen would.
    void StartKit()
    {
        MobileAds::Initialize(nullptr);
        ASSERT_TRUE(app->RunUntil([] { return MobileAds::IsInitialized(); }, 120));
    }

    // Long enough for any answer of the kit to have arrived and been handled.
    void Settle() { app->RunFor(LATENCY + 0.1); }

    std::unique_ptr<HeadlessApp> app;
};
