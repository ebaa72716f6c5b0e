// One finished press-and-release of a mouse button or a touch: where and when
// it was pressed and released, and which button or touch it was. The devices
// put their swipes into PixG::swipes for the step in which they are released.
#pragma once

#include <memory>
#include <string>

#include "PixPoint.h"
#include "PixReflectable.h"

class PixSwipe : public PixReflectable {
    PIX_CLASS(PixSwipe)
public:
    // -1, -2, -3 for the left, middle, right mouse button, else the touch point id.
    int ID = 0;
    // The device's own press-position point (shared, not a copy).
    std::shared_ptr<PixPoint> startPosition;
    // A pooled point for this swipe alone, unrounded.
    std::shared_ptr<PixPoint> endPosition;
    int _startTimeInTicks = 0;
    int _endTimeInTicks = 0;

    PixSwipe() = default;
    void init(int id, std::shared_ptr<PixPoint> startPosition, std::shared_ptr<PixPoint> endPosition,
              int startTimeInTicks);

    double get_distance() const;
    // Degrees from the start towards the end, 0 pointing up.
    double get_angle() const;
    // Seconds between press and release.
    double get_duration() const;

    std::string toString() const override;
};
