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
        : AccessorTweenBody<T>(std::move(getter), std::move(setter), duration), _start(end), _end(std::move(end))
    {}

protected:
    void Startup() override { _start = this->Get(); }

    void Apply(double eased) override
    {
        // The ends are written exactly, never as a sum that drifts.
        if (eased == 0.0) {
            this->Set(_start);
        } else if (eased == 1.0) {
            this->Set(_end);
        } else {
            this->Set(TweenLerp<T>::Lerp(_start, _end, eased));
        }
    }

private:
    T _start;
    T _end;
};
