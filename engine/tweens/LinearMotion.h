// A motion along the straight line from a start point to an end point.
#pragma once
#include <memory>

#include "Motion.h"

class LinearMotion : public Motion {
    PIX_CLASS(LinearMotion)
public:
    double _fromX = 0;
    double _fromY = 0;
    double _moveX = 0;
    double _moveY = 0;
    // The cached length; -1 until computed.
    double _distance = -1;

    LinearMotion() = default;

    // Start and end point, then the duration, or the speed in units per second
    // when useDuration is false; starts the run.
    std::shared_ptr<LinearMotion> setMotion(double fromX, double fromY, double toX, double toY,
                                            double durationOrSpeed, bool useDuration = true);
    double get_distance();

    void update(double elapsed) override;
};
