#pragma once

#include <functional>
#include <utility>

#include "platform/tween/TweenBody.h"

// A tween that reaches its value of type V only through a getter and a setter.
template <typename V>
class AccessorTweenBody : public TweenBody {
public:
    AccessorTweenBody(std::function<V()> getter, std::function<void(V)> setter, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter))
    {
        duration_ = duration > 0 ? duration : 0;
    }

    void Release() override
    {
        TweenBody::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    V Get() const { return getter_ ? getter_() : V{}; }
    void Set(const V& value) const
    {
        if (setter_) {
            setter_(value);
        }
    }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
};
