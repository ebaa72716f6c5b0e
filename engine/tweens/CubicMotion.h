// A motion along the cubic curve from a start point through the pull of two
// control points to an end point. It takes a duration only.
#pragma once
#include <memory>

#include "Motion.h"

class CubicMotion : public Motion {
    PIX_CLASS(CubicMotion)
public:
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _aX = 0;
    double _aY = 0;
    double _bX = 0;
    double _bY = 0;

    CubicMotion() = default;

    // Start, first and second control, end point and the duration; starts the run.
    std::shared_ptr<CubicMotion> setMotion(double fromX, double fromY, double aX, double aY, double bX,
                                           double bY, double toX, double toY, double duration);

    void update(double elapsed) override;
};
