#include "frame/ExternalAppReview.h"

#include "platform/device/ReviewManager.h"

void ExternalAppReview::ShowReview() { RequestAndroid(); }

void ExternalAppReview::RequestAndroid()
{
    // The answer comes in a later frame, when this object may be long gone: the
    // continuation holds only its own manager.
    ReviewManager manager;
    manager.RequestReviewFlow([manager](const ReviewRequest& request) mutable {
        if (!request.IsSuccessful()) {
            return;
        }
        manager.LaunchReviewFlow(request.info);
    });
}
