#pragma once

#include <functional>
#include <string>

#include "platform/device/ReviewInfo.h"
#include "platform/device/ReviewRequest.h"

// The store's in-app review prompt. A request asks the store for a review flow; its
// answer comes in a later frame, after "device.review.delaySeconds", and fails when
// "device.review.fail" is set. Launching the flow shows the store's rating card,
// drawn in the program, when the store's quota allows it (ReviewQuota); otherwise it
// shows nothing, and the caller cannot tell the difference, as with a real store.
// Each request and launch is a line of the device log.
class ReviewManager {
public:
    using RequestCallback = std::function<void(const ReviewRequest&)>;
    using LaunchCallback = std::function<void()>;

    // `onComplete` runs once, on the main thread.
    void RequestReviewFlow(RequestCallback onComplete);
    // An info serves one launch. `onComplete` runs once the card is gone, or at once
    // (in a later frame) when nothing was shown.
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback onComplete = {});

    static bool IsShowing();
    static constexpr const char* LAYER_NAME = "ReviewPrompt";
};
