/*
 * Supplies easing curves that map a progress t from 0 to 1 onto an eased progress, along with
 * access to them by name. Two tables drive the lookups: one points at the adjustable constants,
 * the other at the curve functions. The bounce, elastic and some sine curves read those constants
 * on each call, so a value changed through setStatic takes effect at once. toDynamic and
 * functionOf carry a curve into a Dynamic and back.
 */
#include "PixEase.h"

#include <cmath>
#include <memory>

#include "PixStartup.h"

namespace {
constexpr double PI = 3.141592653589793;

// Four parabolic arcs of factor 7.5625 that touch 1 at B1, B2, B4 and 1.
double bounce(double x) {
    // 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at B1. The later arcs dip to
    // 0.75, 0.9375 and 0.984375 at B3, B5 and B6; x = 0.5 lies on the second and gives 0.765625.
    if (x < PixEase::B1) return 7.5625 * x * x;
    if (x < PixEase::B2) {
        double d = x - PixEase::B3;
        return 7.5625 * d * d + 0.75;
    }
    if (x < PixEase::B4) {
        double d = x - PixEase::B5;
        return 7.5625 * d * d + 0.9375;
    }
    double d = x - PixEase::B6;
    return 7.5625 * d * d + 0.984375;
}

// The slope is 0 at both ends.
double smoothStep(double x) { return x * x * (3 - 2 * x); }
// Here the second derivative is 0 at both ends as well, so the start and stop are softer than with
// smoothStep.
double smootherStep(double x) { return x * x * x * (x * (6 * x - 15) + 10); }
// The phase shift that makes the elastic curves hit their end point exactly. Amplitude 1 gives a
// quarter period, 0.1 for a period of 0.4; an amplitude between 0 and 1 has no arcsine here and
// yields NaN.
double elasticShift(double amplitude, double period) { return period / (2 * PI) * std::asin(1 / amplitude); }

struct Constant {
    const char* name;
    double* value;
};
struct Function {
    const char* name;
    double (*fn)(double);
};

// Holds addresses, not values, so that getStatic reads the current number and setStatic can write
// it. A constant has to be listed here to be reachable by name.
const Constant kConstants[] = {
    {"PI2", &PixEase::PI2},
    {"B1", &PixEase::B1},
    {"B2", &PixEase::B2},
    {"B3", &PixEase::B3},
    {"B4", &PixEase::B4},
    {"B5", &PixEase::B5},
    {"B6", &PixEase::B6},
    {"ELASTIC_AMPLITUDE", &PixEase::ELASTIC_AMPLITUDE},
    {"ELASTIC_PERIOD", &PixEase::ELASTIC_PERIOD},
};

// Used by getStatic, byName and staticNames; a new curve needs an entry here for those to know it.
const Function kFunctions[] = {
    {"linear", &PixEase::linear},
    {"quadIn", &PixEase::quadIn},
    {"quadOut", &PixEase::quadOut},
    {"quadInOut", &PixEase::quadInOut},
    {"cubeIn", &PixEase::cubeIn},
    {"cubeOut", &PixEase::cubeOut},
    {"cubeInOut", &PixEase::cubeInOut},
    {"quartIn", &PixEase::quartIn},
    {"quartOut", &PixEase::quartOut},
    {"quartInOut", &PixEase::quartInOut},
    {"quintIn", &PixEase::quintIn},
    {"quintOut", &PixEase::quintOut},
    {"quintInOut", &PixEase::quintInOut},
    {"smoothStepIn", &PixEase::smoothStepIn},
    {"smoothStepOut", &PixEase::smoothStepOut},
    {"smoothStepInOut", &PixEase::smoothStepInOut},
    {"smootherStepIn", &PixEase::smootherStepIn},
    {"smootherStepOut", &PixEase::smootherStepOut},
    {"smootherStepInOut", &PixEase::smootherStepInOut},
    {"sineIn", &PixEase::sineIn},
    {"sineOut", &PixEase::sineOut},
    {"sineInOut", &PixEase::sineInOut},
    {"bounceIn", &PixEase::bounceIn},
    {"bounceOut", &PixEase::bounceOut},
    {"bounceInOut", &PixEase::bounceInOut},
    {"circIn", &PixEase::circIn},
    {"circOut", &PixEase::circOut},
    {"circInOut", &PixEase::circInOut},
    {"expoIn", &PixEase::expoIn},
    {"expoOut", &PixEase::expoOut},
    {"expoInOut", &PixEase::expoInOut},
    {"backIn", &PixEase::backIn},
    {"backOut", &PixEase::backOut},
    {"backInOut", &PixEase::backInOut},
    {"elasticIn", &PixEase::elasticIn},
    {"elasticOut", &PixEase::elasticOut},
    {"elasticInOut", &PixEase::elasticInOut},
};
}  // namespace

// Despite the digit this is half of pi, the quarter wave that sineIn and sineOut need.
double PixEase::PI2 = PI * 0.5;
double PixEase::B1 = 1 / 2.75;
double PixEase::B2 = 2 / 2.75;
double PixEase::B3 = 1.5 / 2.75;
double PixEase::B4 = 2.5 / 2.75;
double PixEase::B5 = 2.25 / 2.75;
double PixEase::B6 = 2.625 / 2.75;
double PixEase::ELASTIC_AMPLITUDE = 1;
double PixEase::ELASTIC_PERIOD = 0.4;

// Repeats the initial values above, so running it undoes any setStatic; the two lists have to stay
// equal.
void PixEase::initStatics() {
    PI2 = PI * 0.5;
    B1 = 1 / 2.75;
    B2 = 2 / 2.75;
    B3 = 1.5 / 2.75;
    B4 = 2.5 / 2.75;
    B5 = 2.25 / 2.75;
    B6 = 2.625 / 2.75;
    ELASTIC_AMPLITUDE = 1;
    ELASTIC_PERIOD = 0.4;
}
PIX_STARTUP(PixStartup::SOUND_TEXT_TWEENS, 10, "PixEase", PixEase::initStatics, nullptr)

double PixEase::linear(double t) { return t; }
double PixEase::quadIn(double t) { return t * t; }
// Equals 1 - (t - 1)², the mirror image of quadIn: 0.5 gives 0.75.
double PixEase::quadOut(double t) { return -t * (t - 2); }
double PixEase::quadInOut(double t) {
    // The InOut curves join a half-size In and a half-size Out at t = 0.5. Here 0.25 gives 0.125
    // and 0.75 gives 0.875.
    if (t <= 0.5) return 2 * t * t;
    double u = t - 1;
    return 1 - 2 * u * u;
}
double PixEase::cubeIn(double t) { return t * t * t; }
double PixEase::cubeOut(double t) {
    double u = t - 1;
    return u * u * u + 1;
}
double PixEase::cubeInOut(double t) {
    if (t <= 0.5) return 4 * t * t * t;
    double u = t - 1;
    return 4 * u * u * u + 1;
}
double PixEase::quartIn(double t) { return t * t * t * t; }
double PixEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double PixEase::quartInOut(double t) {
    if (t <= 0.5) return 8 * t * t * t * t;
    // Maps the second half onto -1 to 0: t = 0.75 gives u = -0.5 and a result of 0.96875.
    double u = 2 * t - 2;
    return 0.5 * (1 - u * u * u * u) + 0.5;
}
double PixEase::quintIn(double t) { return t * t * t * t * t; }
double PixEase::quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}
double PixEase::quintInOut(double t) {
    double u = 2 * t;
    if (u < 1) return 0.5 * u * u * u * u * u;
    double v = u - 2;
    return 0.5 * (v * v * v * v * v + 2);
}
// Stretches the lower half of the S-curve to full size, so the motion starts gently and ends at
// speed: 0.5 gives 2 * 0.15625 = 0.3125.
double PixEase::smoothStepIn(double t) { return 2 * smoothStep(t / 2); }
// The upper half of the same curve, stretched and moved down by 1: 0.5 gives 2 * 0.84375 - 1 =
// 0.6875.
double PixEase::smoothStepOut(double t) { return 2 * smoothStep(t / 2 + 0.5) - 1; }
double PixEase::smoothStepInOut(double t) { return smoothStep(t); }
double PixEase::smootherStepIn(double t) { return 2 * smootherStep(t / 2); }
double PixEase::smootherStepOut(double t) { return 2 * smootherStep(t / 2 + 0.5) - 1; }
double PixEase::smootherStepInOut(double t) { return smootherStep(t); }
double PixEase::sineIn(double t) { return 1 - std::cos(PI2 * t); }
double PixEase::sineOut(double t) { return std::sin(PI2 * t); }
double PixEase::sineInOut(double t) { return 0.5 - 0.5 * std::cos(PI * t); }
double PixEase::bounceIn(double t) { return 1 - bounce(1 - t); }
double PixEase::bounceOut(double t) { return bounce(t); }
double PixEase::bounceInOut(double t) {
    if (t < 0.5) return 0.5 * (1 - bounce(1 - 2 * t));
    return 0.5 * bounce(2 * t - 1) + 0.5;
}
// A quarter circle: 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the root's argument is negative and the
// result is NaN.
double PixEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double PixEase::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double PixEase::circInOut(double t) {
    if (t <= 0.5) return -0.5 * (std::sqrt(1 - 4 * t * t) - 1);
    double u = 2 * t - 2;
    return 0.5 * (std::sqrt(1 - u * u) + 1);
}
// Starts at 2^-10, about 0.001, and reaches exactly 1; expoOut mirrors this, starting at 0 and
// ending at about 0.999.
double PixEase::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double PixEase::expoOut(double t) { return 1 - std::pow(2, -10 * t); }
double PixEase::expoInOut(double t) {
    if (t < 0.5) return 0.5 * std::pow(2, 10 * (2 * t - 1));
    return 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
}
// The factors differ by 1, so the curve ends at 1, but it first pulls back below 0: 0.5 gives
// about -0.088. backOut mirrors this and overshoots to about 1.088.
double PixEase::backIn(double t) { return t * t * (2.70158 * t - 1.70158); }
double PixEase::backOut(double t) {
    double u = t - 1;
    return 1 - u * u * (-2.70158 * u - 1.70158);
}
double PixEase::backInOut(double t) {
    double u = 2 * t;
    if (u < 1) return 0.5 * u * u * (2.70158 * u - 1.70158);
    double v = u - 2;
    return 0.5 * (1 - v * v * (-2.70158 * v - 1.70158)) + 0.5;
}
double PixEase::elasticIn(double t) {
    double a = ELASTIC_AMPLITUDE, p = ELASTIC_PERIOD;
    double u = t - 1;
    // A sine wave whose swing grows by powers of two towards t = 1. There u is 0 and the shift
    // turns the sine into -1 / a, which makes the result exactly 1.
    return -(a * std::pow(2, 10 * u) * std::sin((u - elasticShift(a, p)) * (2 * PI) / p));
}
double PixEase::elasticOut(double t) {
    double a = ELASTIC_AMPLITUDE, p = ELASTIC_PERIOD;
    return a * std::pow(2, -10 * t) * std::sin((t - elasticShift(a, p)) * (2 * PI) / p) + 1;
}
double PixEase::elasticInOut(double t) {
    double p = ELASTIC_PERIOD;
    double u = t - 0.5;
    // Uses a fixed quarter-period shift, so ELASTIC_AMPLITUDE has no effect on this curve. At t =
    // 0.5 the sine is -1 and both branches give 0.5.
    double w = std::sin((u - p / 4) * (2 * PI) / p);
    if (t < 0.5) return -0.5 * std::pow(2, 10 * u) * w;
    return 0.5 * std::pow(2, -10 * u) * w + 1;
}

// A constant comes back as its current number and a curve as a newly wrapped function; an unknown
// name gives null.
Dynamic PixEase::getStatic(std::string_view name) {
    for (const auto& c : kConstants)
        if (name == c.name) return *c.value;
    for (const auto& f : kFunctions)
        if (name == f.name) return toDynamic(EaseFunction(f.fn));
    return nullptr;
}

bool PixEase::setStatic(std::string_view name, const Dynamic& value) {
    // Only numbers are accepted and only constants can be set, so naming a curve returns false
    // like an unknown name.
    if (!value.isNumber()) return false;
    for (const auto& c : kConstants) {
        if (name == c.name) {
            *c.value = value.asFloat();
            return true;
        }
    }
    return false;
}

EaseFunction PixEase::byName(std::string_view name) {
    for (const auto& f : kFunctions)
        if (name == f.name) return EaseFunction(f.fn);
    // An empty function marks an unknown name, and the names of constants count as unknown here.
    return nullptr;
}

std::vector<std::string> PixEase::staticNames() {
    std::vector<std::string> names;
    for (const auto& c : kConstants) names.emplace_back(c.name);
    for (const auto& f : kFunctions) names.emplace_back(f.name);
    return names;
}

Dynamic PixEase::toDynamic(const EaseFunction& ease) {
    // An empty function becomes a null Dynamic, which keeps callers from receiving a wrapper that
    // can't be called.
    if (!ease) return nullptr;
    return Dynamic::opaque(std::make_shared<EaseFunction>(ease));
}

EaseFunction PixEase::functionOf(const Dynamic& value) {
    // Undoes toDynamic by copying the wrapped function out; a value holding anything else gives an
    // empty function.
    if (auto fn = value.opaqueAs<EaseFunction>()) return *fn;
    return nullptr;
}
