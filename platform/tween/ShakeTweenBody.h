/*
 * Adds offsets from a prepared path to a value read when the shake begins. Startup stores that
 * value as the origin and builds the path; Apply looks up the offset for each eased progress and
 * writes origin plus offset. Startup must run before Apply, which reads the motion without
 * checking that it is there.
 */
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/tween/AccessorTweenBody.h"
#include "platform/tween/ShakeMotion.h"
#include "platform/tween/TweenManager.h"

// Shakes a vector value (x, y, z members) about where it was when the shake began,
// and puts it back there exactly at the end.
template <typename V>
class ShakeTweenBody : public AccessorTweenBody<V> {
public:
    ShakeTweenBody(std::function<V()> getter, std::function<void(V)> setter, double duration,
        ShakeMotion::Offset strength, int vibrato, double randomness, bool fadeOut)
        : AccessorTweenBody<V>(std::move(getter), std::move(setter), duration), _strength(strength), _vibrato(vibrato),
          _randomness(randomness), _fadeOut(fadeOut)
    {}

protected:
    void Startup() override
    {
        _origin = this->Get();
        // Built once per tween, so further loops replay the same path.
        _motion.emplace(_strength, this->Duration(), _vibrato, _randomness, _fadeOut, TweenManager::Random());
    }

    void Apply(double eased) override
    {
        // At both ends, and for progress outside 0 to 1, the bare origin is written with no sum
        // that could round it.
        if (eased <= 0.0 || eased >= 1.0) {
            this->Set(_origin);
            return;
        }
        const auto offset = _motion->At(eased);
        V value = _origin;
        value.x = static_cast<decltype(value.x)>(_origin.x + offset[0]);
        value.y = static_cast<decltype(value.y)>(_origin.y + offset[1]);
        value.z = static_cast<decltype(value.z)>(_origin.z + offset[2]);
        this->Set(value);
    }

private:
    ShakeMotion::Offset _strength;
    int _vibrato;
    double _randomness;
    bool _fadeOut;
    V _origin{};
    std::optional<ShakeMotion> _motion;
};
