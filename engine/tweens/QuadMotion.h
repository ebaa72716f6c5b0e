// A motion along the quadratic curve from a start point, pulled by a control
// point, to an end point. Its length has a closed form (also used by the
// quadratic path); straight configurations, where that form breaks down, get
// the length of the straight path travelled.
#pragma once
#include <memory>

#include "Motion.h"

class QuadMotion : public Motion {
    PIX_CLASS(QuadMotion)
public:
    // The cached length; -1 until computed.
    double _distance = -1;
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _controlX = 0;
    double _controlY = 0;

    QuadMotion() = default;

    // Start, control and end point, then the duration, or the speed in units
    // per second when useDuration is false; starts the run.
    std::shared_ptr<QuadMotion> setMotion(double fromX, double fromY, double controlX, double controlY,
                                          double toX, double toY, double durationOrSpeed,
                                          bool useDuration = true);
    double get_distance();

    void update(double elapsed) override;

    // The length of the quadratic curve from (x0, y0) through the pull of
    // (x1, y1) to (x2, y2).
    static double curveLength(double x0, double y0, double x1, double y1, double x2, double y2);
};
