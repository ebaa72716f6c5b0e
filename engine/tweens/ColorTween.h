// Blends a 32-bit ARGB colour channel by channel, alpha included, from a
// start to an end colour, and writes it to a sprite's colour and alpha.
// Without a sprite it only keeps its own `color` current.
#pragma once
#include <memory>

#include "PixColor.h"
#include "PixTween.h"

class ColorTween : public PixTween {
    PIX_CLASS(ColorTween)
public:
    PixColor color = 0;
    PixColor startColor = 0;
    PixColor endColor = 0;
    std::shared_ptr<PixSprite> sprite;

    ColorTween() = default;

    // The set-up: duration, start and end colour and the sprite (or null),
    // which is first touched by the first update; starts the run.
    std::shared_ptr<ColorTween> tween(double duration, PixColor fromColor, PixColor toColor,
                                      std::shared_ptr<PixSprite> sprite = nullptr);

    // Runs on every update, also during a delay (with the scale left from
    // before): each channel is start + (end - start) * scale, truncated and
    // clamped to 0..255.
    void update(double elapsed) override;
    void destroy() override;
};
