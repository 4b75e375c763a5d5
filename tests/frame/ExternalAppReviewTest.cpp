/*
 * Drives the review request through the device fixture and judges it by the recorded "review"
 * calls and by whether ReviewManager is showing a card. The card comes frames after the request,
 * so the app has to be advanced between the two.
 */
#include <memory>

#include "frame/ExternalAppReview.h"
#include "platform/device/ReviewManager.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/LogCapture.h"

using ExternalAppReviewTest = DeviceFixture;

TEST_F(ExternalAppReviewTest, TheStoresCardComesInALaterFrameAfterTheRequesterIsGone)
{
    {
        auto review = std::make_unique<ExternalAppReview>();
        review->ShowReview();
    }
    // No frame has run since the request, so nothing shows yet, and the requester is already
    // destroyed when the card comes.
    EXPECT_FALSE(ReviewManager::IsShowing());
    ASSERT_TRUE(app->RunUntil([] { return ReviewManager::IsShowing(); }, 10));
    ASSERT_TRUE(app->Tap("DeviceCanvas/ReviewPrompt/Card/Star5"));
    ASSERT_TRUE(app->Tap("DeviceCanvas/ReviewPrompt/Card/SubmitButton"));
    EXPECT_FALSE(ReviewManager::IsShowing());
    EXPECT_EQ(Calls("review"), (std::vector<std::string>{"request:ok", "launch:shown", "closed:submitted"}));
}

TEST_F(ExternalAppReviewTest, TwoPressesMakeTwoRequestsAndTheStoreShowsOneCard)
{
    ExternalAppReview().ShowReview();
    ExternalAppReview().RequestAndroid();
    // Both requests succeed, but the second launch finds the card up and is recorded as
    // already_shown.
    app->RunFrames(3);
    EXPECT_TRUE(ReviewManager::IsShowing());
    EXPECT_EQ(Calls("review"),
        (std::vector<std::string>{"request:ok", "request:ok", "launch:shown", "launch:already_shown"}));
}

TEST_F(ExternalAppReviewTest, AFailedRequestShowsAndReportsNothing)
{
    Set("BRIMVALE_DEVICE_REVIEW_FAIL", "true");
    Set("BRIMVALE_DEVICE_REVIEW_DELAY_SECONDS", "0.5");
    LogCapture captured;
    ExternalAppReview().ShowReview();
    // One second outlasts the 0.5 second delay, so the failure has arrived before the checks.
    app->RunFor(1);
    EXPECT_FALSE(ReviewManager::IsShowing());
    EXPECT_EQ(Calls("review"), std::vector<std::string>{"request:failed"});
    EXPECT_TRUE(captured.Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(captured.Errors().empty());
}
