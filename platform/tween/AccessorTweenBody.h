#pragma once

#include <functional>
#include <utility>

#include "platform/tween/TweenBody.h"

// A tween that reaches its value of type V only through a getter and a setter.
template <typename V>
class AccessorTweenBody : public TweenBody {
public:
    AccessorTweenBody(std::function<V()> getter, std::function<void(V)> setter, double duration)
        : _getter(std::move(getter)), _setter(std::move(setter))
    {
        _duration = duration > 0 ? duration : 0;
    }

    void Release() override
    {
        TweenBody::Release();
        _getter = nullptr;
        _setter = nullptr;
    }

protected:
    V Get() const { return _getter ? _getter() : V{}; }
    void Set(const V& value) const
    {
        if (_setter) {
            _setter(value);
        }
    }

private:
    std::function<V()> _getter;
    std::function<void(V)> _setter;
};
