/*
 * Computes eased progress from plain progress. Evaluate settles the two ends first, then picks a
 * curve by enumerator. Nearly all families are written once as an in-curve, and Out and InOut
 * derive the other two by mirroring; bounce is written as its out-curve and mirrored the other
 * way.
 */
#include "platform/tween/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

// Four parabolas of the same steepness that meet at 1. The first gets there at t = 1/2.75, about
// 0.364; the next ones dip to 0.75, 0.9375 and 0.984375 before touching 1 again.
double OutBounce(double t)
{
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Elastic(double t)
{
    // The in-curve; the out and in-out curves mirror it.
    const double a = EaseCurves::ELASTIC_AMPLITUDE;
    const double p = EaseCurves::ELASTIC_PERIOD;
    // The phase shift that makes the curve end on 1. With amplitude 1 and period 0.3 it is 0.075,
    // a quarter period. An amplitude below 1 would put asin out of its domain and give NaN.
    const double s = p / (2 * PI) * std::asin(1 / a);
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * (2 * PI) / p));
}

double Back(double t)
{
    const double s = EaseCurves::BACK_OVERSHOOT;
    // Negative until t = s / (s + 1), about 0.63: at 0.5 it gives about -0.088.
    return t * t * ((s + 1) * t - s);
}

// Builds the out and in-out curves from an in-curve.
template <typename In>
double Out(In in, double t)
{
    return 1 - in(1 - t);
}

template <typename In>
double InOut(In in, double t)
{
    // Both halves meet at 0.5. With the square, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Power(double t, int n) { return std::pow(t, n); }

} // namespace

double EaseCurves::Evaluate(Ease ease, double t)
{
    // The formulas alone miss the ends slightly: the elastic in-curve would start near -0.0005.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    auto pow2 = [](double x) { return Power(x, 2); };
    auto pow3 = [](double x) { return Power(x, 3); };
    auto pow4 = [](double x) { return Power(x, 4); };
    auto pow5 = [](double x) { return Power(x, 5); };
    auto sine = [](double x) { return 1 - std::cos(x * PI / 2); };
    auto expo = [](double x) { return x <= 0 ? 0.0 : std::pow(2.0, 10 * (x - 1)); };
    auto circ = [](double x) { return 1 - std::sqrt(1 - x * x); };
    auto inBounce = [](double x) { return 1 - OutBounce(1 - x); };

    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return Out(sine, t);
    case Ease::InOutSine: return InOut(sine, t);
    case Ease::InQuad: return pow2(t);
    case Ease::OutQuad: return Out(pow2, t);
    case Ease::InOutQuad: return InOut(pow2, t);
    case Ease::InCubic: return pow3(t);
    case Ease::OutCubic: return Out(pow3, t);
    case Ease::InOutCubic: return InOut(pow3, t);
    case Ease::InQuart: return pow4(t);
    case Ease::OutQuart: return Out(pow4, t);
    case Ease::InOutQuart: return InOut(pow4, t);
    case Ease::InQuint: return pow5(t);
    case Ease::OutQuint: return Out(pow5, t);
    case Ease::InOutQuint: return InOut(pow5, t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return Out(expo, t);
    case Ease::InOutExpo: return InOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return Out(circ, t);
    case Ease::InOutCirc: return InOut(circ, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::InOutBack: return InOut(Back, t);
    case Ease::InElastic: return Elastic(t);
    case Ease::OutElastic: return Out(Elastic, t);
    case Ease::InOutElastic: return InOut(Elastic, t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(inBounce, t);
    // A quarter sine wave, steepest at the start: 0.5 gives about 0.707.
    case Ease::Flash: return std::sin(t * PI / 2);
    }
    // A value outside the enum runs as linear.
    return t;
}
