// A motion of one full turn around a centre, clockwise or counter-clockwise
// on screen, from a start angle. Set up, it stands at its start point on the
// circle, so the first update already places the object there.
#pragma once
#include <memory>

#include "Motion.h"

class CircularMotion : public Motion {
    PIX_CLASS(CircularMotion)
public:
    // The current angle on the circle, in radians.
    double angle = 0;
    double _centerX = 0;
    double _centerY = 0;
    double _radius = 0;
    double _angleStart = 0;
    // The signed sweep: 2 pi clockwise, -2 pi counter-clockwise.
    double _angleFinish = 0;

    CircularMotion() = default;

    // Centre, radius, start angle in degrees (positive above the centre's
    // horizontal), direction, then the duration, or the speed in units per
    // second when useDuration is false; starts the run.
    std::shared_ptr<CircularMotion> setMotion(double centerX, double centerY, double radius, double angle,
                                              bool clockwise, double durationOrSpeed,
                                              bool useDuration = true);
    double get_circumference() const;

    void update(double elapsed) override;
};
