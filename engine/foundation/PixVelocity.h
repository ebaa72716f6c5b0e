// Motion helpers: the velocity rule every moving object integrates with.
#pragma once

class PixVelocity {
public:
    PixVelocity() = delete;

    // The velocity after `elapsed` seconds: acceleration when it is non-zero,
    // otherwise drag towards 0 that never crosses 0; then limited to ±max
    // unless max or the result is 0. A NaN acceleration, drag or max counts as
    // non-zero.
    static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                  double elapsed);
};
