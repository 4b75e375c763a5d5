#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "platform/tween/AccessorTweenBody.h"

// Moves a vector value (x, y, z members) to an end point in a number of hops: the
// straight path from start to end, lifted by an arc of `jumpPower` on y per hop. No
// component is rounded.
template <typename V>
class JumpTweenBody : public AccessorTweenBody<V> {
public:
    JumpTweenBody(std::function<V()> getter, std::function<void(V)> setter, V end, double jumpPower, int jumpCount,
                  double duration)
        : AccessorTweenBody<V>(std::move(getter), std::move(setter), duration), start_(end), end_(end),
          power_(jumpPower), count_(jumpCount < 1 ? 1 : jumpCount)
    {
    }

protected:
    void Startup() override { start_ = this->Get(); }

    void Apply(double eased) override
    {
        if (eased == 0.0) {
            this->Set(start_);
            return;
        }
        if (eased == 1.0) {
            this->Set(end_);
            return;
        }
        const double hop = eased * count_;
        const double within = hop - std::floor(hop);
        const double lift = power_ * 4 * within * (1 - within);
        V value = start_;
        value.x = static_cast<decltype(value.x)>(start_.x + (end_.x - start_.x) * eased);
        value.y = static_cast<decltype(value.y)>(start_.y + (end_.y - start_.y) * eased + lift);
        value.z = static_cast<decltype(value.z)>(start_.z + (end_.z - start_.z) * eased);
        this->Set(value);
    }

private:
    V start_;
    V end_;
    double power_;
    int count_;
};
