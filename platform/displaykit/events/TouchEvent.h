// Touch-point events on the stage: one id per finger for as long as it touches,
// positions in stage pixels.
#pragma once
#include "displaykit/events/Event.h"

namespace displaykit {

// Carries the state of one touch point to listeners as a plain value. Events of several fingers
// share the same type strings, so a listener tells them apart by touchPointID. The constructor
// sets every field declared here, and clone copies their current values.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_TAP = "touchTap";

    // The single position given is stored as both the local and the stage pair, so a caller that
    // needs them to differ assigns one pair afterwards.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0,
                        double sizeX = 0, double sizeY = 0, double pressure = 0)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint),
          localX(localX),
          localY(localY),
          stageX(localX),
          stageY(localY),
          sizeX(sizeX),
          sizeY(sizeY),
          pressure(pressure) {}

    int touchPointID;
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    double stageX;
    double stageY;
    double sizeX;
    double sizeY;
    double pressure;

    std::unique_ptr<Event> clone() const override { return std::make_unique<TouchEvent>(*this); }
};

}  // namespace displaykit
