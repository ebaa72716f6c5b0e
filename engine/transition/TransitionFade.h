// The effect of a "fade" transition: one sprite of the transition colour,
// `back`, that fades in or out in place (no direction) or slides across the
// screen with a soft gradient edge, horizontally, vertically or diagonally.
// One tween over the record's duration moves it; the effect finishes when the
// tween completes.
#pragma once
#include <memory>
#include <string>

#include "TransitionEffect.h"

class PixRect;
class PixSprite;
class PixTween;
namespace displaykit {
class BitmapData;
}

class TransitionFade : public TransitionEffect {
    PIX_CLASS(TransitionFade)
public:
    // The moving or fading sprite; also a member of the effect.
    std::shared_ptr<PixSprite> back;
    // The tweened properties of back ("alpha", "x" or "y"; the second "y" or "").
    std::string tweenStr;
    std::string tweenStr2;
    double tweenValStart = 0;
    double tweenValStart2 = 0;
    double tweenValEnd = 0;
    double tweenValEnd2 = 0;

    TransitionFade() = default;
    void init(std::shared_ptr<TransitionData> data);

    // The sprite for the direction over the region: a solid rectangle, a
    // straight wipe (solid half and a fading half, one pixel thick and
    // stretched) or the diagonal gradient.
    std::shared_ptr<PixSprite> makeSprite(double dirX, double dirY, const std::shared_ptr<PixRect>& region);
    // The diagonal wipe's bitmap: three game areas by three in the record's
    // colour, its alpha following the gradient in the lower-right 2 × 2 block.
    std::shared_ptr<displaykit::BitmapData> getGradient();
    // Fills the tween fields for covering (status IN) or revealing (any other).
    void setTweenValues(int status, double dirX, double dirY);

    void start(int newStatus) override;
    void finishTween(std::shared_ptr<PixTween> tween);
    void destroy() override;
};
