#pragma once

#include "platform/tween/Ease.h"

// The curves behind each ease: progress in 0..1 to eased progress. Every curve gives
// exactly 0 at 0 and exactly 1 at 1, so a finished tween lands on its end value.
class EaseCurves {
public:
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;
    // How far the back eases overshoot.
    static constexpr double BACK_OVERSHOOT = 1.70158;
    // Amplitude and period of the elastic eases, as fractions of the run.
    static constexpr double ELASTIC_AMPLITUDE = 1.0;
    static constexpr double ELASTIC_PERIOD = 0.3;

    static double Evaluate(Ease ease, double t);
};
