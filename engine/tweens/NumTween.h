// The number tween: animates one number from a start to an end value and
// hands each new value to a function (sound fades, sprite fades, the pauses
// of a chain's wait).
#pragma once
#include <memory>

#include "PixTween.h"

class NumTween : public PixTween {
    PIX_CLASS(NumTween)
public:
    double value = 0;
    NumFunction _tweenFunction;
    double _start = 0;
    double _range = 0;

    NumTween() = default;

    // The set-up: start and end values, duration and the function (or null);
    // starts the run.
    std::shared_ptr<NumTween> tween(double fromValue, double toValue, double duration,
                                    NumFunction tweenFunction = nullptr);

    // Runs on every update, also during a delay (with the scale left from before).
    void update(double elapsed) override;
    void destroy() override;
};
