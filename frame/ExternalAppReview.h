#pragma once

#include "frame/IReview.h"

// The store's in-app review prompt. Whether a form shows is the store's choice; a
// request that fails shows nothing and reports nothing. Make one per request: nothing
// is kept between requests, and the request goes on after this object is gone.
class ExternalAppReview : public IReview {
public:
    void ShowReview() override;
    void RequestAndroid();
};
