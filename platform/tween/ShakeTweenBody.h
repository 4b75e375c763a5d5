#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/tween/ShakeMotion.h"
#include "platform/tween/AccessorTweenBody.h"
#include "platform/tween/TweenManager.h"

// Shakes a vector value (x, y, z members) about where it was when the shake began,
// and puts it back there exactly at the end.
template <typename V>
class ShakeTweenBody : public AccessorTweenBody<V> {
public:
    ShakeTweenBody(std::function<V()> getter, std::function<void(V)> setter, double duration,
                   ShakeMotion::Offset strength, int vibrato, double randomness, bool fadeOut)
        : AccessorTweenBody<V>(std::move(getter), std::move(setter), duration), strength_(strength),
          vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut)
    {
    }

protected:
    void Startup() override
    {
        origin_ = this->Get();
        motion_.emplace(strength_, this->Duration(), vibrato_, randomness_, fadeOut_, TweenManager::Random());
    }

    void Apply(double eased) override
    {
        if (eased <= 0.0 || eased >= 1.0) {
            this->Set(origin_);
            return;
        }
        const auto offset = motion_->At(eased);
        V value = origin_;
        value.x = static_cast<decltype(value.x)>(origin_.x + offset[0]);
        value.y = static_cast<decltype(value.y)>(origin_.y + offset[1]);
        value.z = static_cast<decltype(value.z)>(origin_.z + offset[2]);
        this->Set(value);
    }

private:
    ShakeMotion::Offset strength_;
    int vibrato_;
    double randomness_;
    bool fadeOut_;
    V origin_{};
    std::optional<ShakeMotion> motion_;
};
