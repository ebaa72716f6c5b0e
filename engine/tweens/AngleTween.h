// Turns an angle in degrees from a start to an end value and writes it,
// reduced modulo 360, to a sprite's angle. Without a sprite it only keeps its
// own `angle` current.
#pragma once
#include <memory>

#include "PixTween.h"

class AngleTween : public PixTween {
    PIX_CLASS(AngleTween)
public:
    // The current angle, not reduced.
    double angle = 0;
    std::shared_ptr<PixSprite> sprite;
    double _start = 0;
    double _range = 0;

    AngleTween() = default;

    // The set-up: start and end angle, duration and the sprite (or null), whose
    // angle is set to the start at once; starts the run.
    std::shared_ptr<AngleTween> tween(double fromAngle, double toAngle, double duration,
                                      std::shared_ptr<PixSprite> sprite = nullptr);

    // Runs on every update, also during a delay (with the scale left from before).
    void update(double elapsed) override;
    void destroy() override;
};
