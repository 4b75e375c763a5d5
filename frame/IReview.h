#pragma once

// Asks the store for a rating.
class IReview {
public:
    virtual ~IReview() = default;
    virtual void ShowReview() = 0;
};
