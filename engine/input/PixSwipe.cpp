/*
 * Keeps the two ends of a press-and-release and works out distance, angle and duration whenever
 * they are asked for. The device passes in both points and the press time, and init takes the
 * release time from the game clock, so a swipe has to be made at the moment of release. A touch
 * writes its next press into the same start point, so read distance and angle before that touch is
 * pressed again.
 */
#include "PixSwipe.h"

#include <cmath>

#include "LabelValuePair.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixStringUtil.h"

const PixClass& PixSwipe::staticClass() {
    static const PixClass& cls = PixClass::define<PixSwipe>("pix.input.PixSwipe")
                                     .field("ID", &PixSwipe::ID)
                                     .field("startPosition", &PixSwipe::startPosition)
                                     .field("endPosition", &PixSwipe::endPosition)
                                     .field("_startTimeInTicks", &PixSwipe::_startTimeInTicks)
                                     .field("_endTimeInTicks", &PixSwipe::_endTimeInTicks)
                                     .property("distance", &PixSwipe::get_distance)
                                     .property("angle", &PixSwipe::get_angle)
                                     .property("duration", &PixSwipe::get_duration)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSwipe)

void PixSwipe::init(int id, std::shared_ptr<PixPoint> start, std::shared_ptr<PixPoint> end,
                    int startTimeInTicks) {
    ID = id;
    startPosition = std::move(start);
    endPosition = std::move(end);
    _startTimeInTicks = startTimeInTicks;
    _endTimeInTicks = PixG::game->ticks;
}

// Straight-line length: from (10, 20) to (40, 60) the differences are 30 and 40, which gives 50.
// Both points must be set, so init has to come first.
double PixSwipe::get_distance() const {
    const double dx = endPosition->x - startPosition->x;
    const double dy = endPosition->y - startPosition->y;
    return std::sqrt(dx * dx + dy * dy);
}

double PixSwipe::get_angle() const { return startPosition->angleBetween(endPosition); }

// Ticks are milliseconds: 1250 to 1500 gives 0.25. The divisor is a double because an integer
// division would drop the fraction.
double PixSwipe::get_duration() const { return (_endTimeInTicks - _startTimeInTicks) / 1000.0; }

std::string PixSwipe::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("ID", ID),
        LabelValuePair::weak("start", Dynamic(startPosition ? startPosition->toString() : "null")),
        LabelValuePair::weak("end", Dynamic(endPosition ? endPosition->toString() : "null")),
        LabelValuePair::weak("distance", get_distance()),
        LabelValuePair::weak("angle", get_angle()),
        LabelValuePair::weak("duration", get_duration()),
    });
}
