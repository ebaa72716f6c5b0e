// The engine's easing functions: each maps a tween run's linear progress
// (0 at its start, 1 at its end) to the eased progress the tween applies.
// A class of statics; never instantiated.
//
// The functions are plain values (EaseFunction, a comparable callback), put
// into a tween's options under "ease". The named constants are read at every
// call, so writing one (directly or through setStatic) changes the curves from
// the next call on. Every function and constant can be looked up by name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "PixCallback.h"

using EaseFunction = PixCallback<double(double)>;

class PixEase {
public:
    PixEase() = delete;

    // Named constants; their start values are set again by the start-up run.
    static double PI2;
    static double B1;
    static double B2;
    static double B3;
    static double B4;
    static double B5;
    static double B6;
    static double ELASTIC_AMPLITUDE;
    static double ELASTIC_PERIOD;

    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);
    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

    // The class's static lookup. getStatic gives a constant as a Float, a
    // function as an opaque EaseFunction (see functionOf), null for an unknown
    // name. setStatic writes a constant from a number and answers whether it
    // did; functions are read-only.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    // The easing function of that name; a null callback for an unknown name.
    static EaseFunction byName(std::string_view name);
    // Every static name: the constants, then the functions, in declaration order.
    static std::vector<std::string> staticNames();

    // Easing functions inside Dynamic values (tween options): wrap and unwrap.
    // functionOf gives a null callback for a value that holds no easing function.
    static Dynamic toDynamic(const EaseFunction& ease);
    static EaseFunction functionOf(const Dynamic& value);

    // Puts the constants at their start values.
    static void initStatics();
};
