// The base of the motion tweens: keeps the current position (x, y), holds the
// moved object, makes it immovable while the motion is set up on it and
// places it at the position at every update. The kinds compute x and y from
// the progress after the base update, so during a run the object receives
// the position of the update before, and on the finishing update also the
// final one.
#pragma once
#include <memory>

#include "PixTween.h"

class Motion : public PixTween {
    PIX_CLASS(Motion)
public:
    double x = 0;
    double y = 0;
    // The moved object (not owned by the motion's logic; dropped by destroy).
    std::shared_ptr<PixObject> _object;
    bool _wasObjectImmovable = false;

    Motion() = default;

    void init(Dynamic options = nullptr, std::shared_ptr<PixTweenManager> manager = nullptr);

    // Saves the object's immovable flag and sets it; returns this motion.
    std::shared_ptr<Motion> setObject(std::shared_ptr<PixObject> object);
    // Places the object at (x, y).
    void postUpdate();

    void destroy() override;
    void update(double elapsed) override;
    // Gives the object its saved immovable flag back, then ends the tween.
    void onEnd() override;

protected:
    // Duration from a length: the value itself when useDuration, else length / speed.
    void setDurationFrom(double value, bool useDuration, double length);
};
