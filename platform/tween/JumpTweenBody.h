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
        : AccessorTweenBody<V>(std::move(getter), std::move(setter), duration), _start(end), _end(end),
          _power(jumpPower), _count(jumpCount < 1 ? 1 : jumpCount)
    {}

protected:
    void Startup() override { _start = this->Get(); }

    void Apply(double eased) override
    {
        if (eased == 0.0) {
            this->Set(_start);
            return;
        }
        if (eased == 1.0) {
            this->Set(_end);
            return;
        }
        const double hop = eased * _count;
        const double within = hop - std::floor(hop);
        const double lift = _power * 4 * within * (1 - within);
        V value = _start;
        value.x = static_cast<decltype(value.x)>(_start.x + (_end.x - _start.x) * eased);
        value.y = static_cast<decltype(value.y)>(_start.y + (_end.y - _start.y) * eased + lift);
        value.z = static_cast<decltype(value.z)>(_start.z + (_end.z - _start.z) * eased);
        this->Set(value);
    }

private:
    V _start;
    V _end;
    double _power;
    int _count;
};
