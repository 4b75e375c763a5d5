#pragma once

#include <functional>
#include <utility>

#include "platform/tween/AccessorTweenBody.h"
#include "platform/tween/TweenLerp.h"

// A tween of one value through a getter and a setter, so it works on any target.
template <typename T>
class ValueTweenBody : public AccessorTweenBody<T> {
public:
    ValueTweenBody(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : AccessorTweenBody<T>(std::move(getter), std::move(setter), duration), start_(end), end_(std::move(end))
    {
    }

protected:
    void Startup() override { start_ = this->Get(); }

    void Apply(double eased) override
    {
        // The ends are written exactly, never as a sum that drifts.
        if (eased == 0.0) {
            this->Set(start_);
        } else if (eased == 1.0) {
            this->Set(end_);
        } else {
            this->Set(TweenLerp<T>::Lerp(start_, end_, eased));
        }
    }

private:
    T start_;
    T end_;
};
