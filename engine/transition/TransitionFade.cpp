/*
 * Covers or uncovers the screen with one sprite, back, whose shape follows the signs of the
 * record's direction: a plain rectangle that changes alpha, a strip with one soft half that slides
 * along an axis, or a large bitmap with a diagonal soft edge that slides along both. init builds
 * the sprite; start works out two end points from its size, puts it at the first and tweens it to
 * the second. The end of the tween leads through finishTween to the base's timer and the finish
 * callback.
 */
#include "TransitionFade.h"

#include <cmath>

#include "GraphicDiagonalGradient.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGradient.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixTween.h"
#include "TransitionData.h"
#include "TweenOptions.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/bitmap/BitmapDataChannel.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Point.h"

using displaykit::BitmapData;

const PixClass& TransitionFade::staticClass() {
    static const PixClass& cls = PixClass::define<TransitionFade>("pix.addons.transition.TransitionFade")
                                     .extends<TransitionEffect>()
                                     .field("tweenStr", &TransitionFade::tweenStr)
                                     .field("tweenStr2", &TransitionFade::tweenStr2)
                                     .field("tweenValStart", &TransitionFade::tweenValStart)
                                     .field("tweenValStart2", &TransitionFade::tweenValStart2)
                                     .field("tweenValEnd", &TransitionFade::tweenValEnd)
                                     .field("tweenValEnd2", &TransitionFade::tweenValEnd2)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TransitionFade)

namespace {
// A side for the gradient helper, which takes no negative size.
uint32_t side(int value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

// A cache key of the wipes' own, apart from the keys of plain rectangles.
std::string wipeKey(int width, int height, PixColor color) {
    return "pix.addons.transition.TransitionFade:" + std::to_string(width) + "x" + std::to_string(height) +
           ":" + std::to_string(color.toInt());
}

void setProperty(PixSprite& sprite, const std::string& name, double value) {
    if (name == "alpha")
        sprite.set_alpha(value);
    else if (name == "x")
        sprite.set_x(value);
    else if (name == "y")
        sprite.set_y(value);
}
}  // namespace

void TransitionFade::init(std::shared_ptr<TransitionData> data) {
    tweenStr = "";
    tweenStr2 = "";
    tweenValStart = tweenValStart2 = tweenValEnd = tweenValEnd2 = 0;
    // Stores _data, which makeSprite reads, so it must come before the sprite is built.
    TransitionEffect::init(std::move(data));
    back = makeSprite(_data->direction->x, _data->direction->y, _data->region);
    back->scrollFactor->set(0, 0);
    add(back);
}

std::shared_ptr<PixSprite> TransitionFade::makeSprite(double dirX, double dirY,
                                                      const std::shared_ptr<PixRect>& region) {
    auto sprite = make<PixSprite>(region->x, region->y);
    const double W = region->width, H = region->height;
    const PixColor color = _data->color;
    const std::vector<PixColor> fall = {color, PixColor(0x00000000)};

    if (dirX == 0 && dirY == 0) {
        sprite->makeGraphic(PixNumber::toInt(W), PixNumber::toInt(H), color);
    } else if (dirX == 0 && std::abs(dirY) > 0) {
        // The wipe's own bitmap: half of it is rewritten below, which must
        // reach neither another wipe nor a solid rectangle of that size and colour.
        sprite->makeGraphic(1, PixNumber::toInt(2 * H), color, true,
                            wipeKey(1, PixNumber::toInt(2 * H), color));
        // With H = 720 the strip is 1440 high. For dirY > 0 the gradient replaces rows 720 to 1439
        // and rows 0 to 719 stay solid, so the soft edge leads as the strip moves down; for dirY <
        // 0 the gradient takes the upper half.
        auto gradient =
            PixGradient::createGradientBitmapData(1, side(PixNumber::toInt(H)), fall, 1, dirY > 0 ? 90 : 270);
        auto pixels = sprite->get_pixels();
        pixels->copyPixels(*gradient, gradient->get_rect(), displaykit::Point(0, dirY > 0 ? H : 0));
        sprite->set_pixels(pixels);
        // One pixel of width is enough because the colour does not vary across the strip; the
        // scale stretches it to the region.
        sprite->scale->set(W, 1.0);
        sprite->updateHitbox();
    } else if (std::abs(dirX) > 0 && dirY == 0) {
        sprite->makeGraphic(PixNumber::toInt(2 * W), 1, color, true,
                            wipeKey(PixNumber::toInt(2 * W), 1, color));
        auto gradient =
            PixGradient::createGradientBitmapData(side(PixNumber::toInt(W)), 1, fall, 1, dirX > 0 ? 0 : 180);
        auto pixels = sprite->get_pixels();
        pixels->copyPixels(*gradient, gradient->get_rect(), displaykit::Point(dirX > 0 ? W : 0, 0));
        sprite->set_pixels(pixels);
        sprite->scale->set(1.0, H);
        sprite->updateHitbox();
    } else if (std::abs(dirX) > 0 && std::abs(dirY) > 0) {
        sprite->loadGraphic(getGradient());
        sprite->set_flipX(dirX < 0);
        sprite->set_flipY(dirY < 0);
    }
    return sprite;
}

std::shared_ptr<BitmapData> TransitionFade::getGradient() {
    const int width = PixG::width, height = PixG::height;
    auto source = std::make_shared<GraphicDiagonalGradient>(0, 0);

    auto scaled = std::make_shared<BitmapData>(width * 2, height * 2, true, 0x00000000);
    displaykit::Matrix matrix;
    matrix.scale(static_cast<double>(scaled->get_width()) / GraphicDiagonalGradient::SIZE,
                 static_cast<double>(scaled->get_height()) / GraphicDiagonalGradient::SIZE);
    scaled->draw(*source, &matrix, nullptr, std::nullopt, nullptr, true);

    // In a 1280 × 720 game the result is 3840 × 2160 and the scaled gradient lands at (1280, 720).
    // The left and top thirds keep the plain colour, which gives the sprite a solid area of one
    // screen to end on; makeSprite flips the image for negative directions.
    auto result =
        std::make_shared<BitmapData>(width * 3, height * 3, true, static_cast<uint32_t>(_data->color));
    // The gradient's red becomes the alpha while the colour stays as filled: red 255 gives an
    // opaque pixel, red 0 a fully transparent one.
    result->copyChannel(*scaled, scaled->get_rect(),
                        displaykit::Point(result->get_width() - scaled->get_width(),
                                          result->get_height() - scaled->get_height()),
                        displaykit::BitmapDataChannel::RED, displaykit::BitmapDataChannel::ALPHA);

    source->dispose();
    scaled->dispose();
    return result;
}

void TransitionFade::setTweenValues(int status, double dirX, double dirY) {
    const double W = PixG::width, H = PixG::height;
    const double bw = back->get_width(), bh = back->get_height();
    const bool covering = status == EffectStatus::IN;
    // Here a is the value that leaves the screen clear and b the one that covers it. IN runs from
    // a to b, any other status from b back to a, so the sprite leaves towards the side it came
    // from.
    auto set = [covering](std::string& str, double& from, double& to, const char* name, double a, double b) {
        str = name;
        from = covering ? a : b;
        to = covering ? b : a;
    };

    if (dirX == 0 && dirY == 0) {
        set(tweenStr, tweenValStart, tweenValEnd, "alpha", 0, 1);
    } else if (std::abs(dirX) > 0 && dirY == 0) {
        // The strip is twice the region's width. With region and game both 1280 wide, bw is 2560:
        // dirX > 0 covers by going from -2560 to 0, which shows the solid left half, and dirX < 0
        // from 1280 to -1280, which shows the solid right half.
        if (dirX > 0)
            set(tweenStr, tweenValStart, tweenValEnd, "x", -bw, 0);
        else
            set(tweenStr, tweenValStart, tweenValEnd, "x", W, -bw * 0.5);
    } else if (dirX == 0 && std::abs(dirY) > 0) {
        if (dirY > 0)
            set(tweenStr, tweenValStart, tweenValEnd, "y", -bh, 0);
        else
            set(tweenStr, tweenValStart, tweenValEnd, "y", H, -bh * 0.5);
    } else if (std::abs(dirX) > 0 && std::abs(dirY) > 0) {
        const double twoThirds = 2.0 / 3.0;
        // Here back is three screens wide: at 1280, bw is 3840, so the covering position is 0 or
        // -2560, where a solid third fills the screen.
        if (dirX > 0)
            set(tweenStr, tweenValStart, tweenValEnd, "x", -bw, 0);
        else
            set(tweenStr, tweenValStart, tweenValEnd, "x", W, -bw * twoThirds);
        if (dirY > 0)
            set(tweenStr2, tweenValStart2, tweenValEnd2, "y", -bh, 0);
        else
            set(tweenStr2, tweenValStart2, tweenValEnd2, "y", H, -bh * twoThirds);
    }
}

void TransitionFade::start(int newStatus) {
    TransitionEffect::start(newStatus);
    setTweenValues(newStatus, _data->direction->x, _data->direction->y);
    // The fade inherits the empty setStatus, so its first look is set here, before the tween
    // exists. An empty tweenStr2 matches no name in setProperty and changes nothing.
    setProperty(*back, tweenStr, tweenValStart);
    setProperty(*back, tweenStr2, tweenValStart2);

    // A direction that matches no case (NaN) moves nothing, but the tween still
    // runs its course, so the transition ends.
    Dynamic values = Dynamic::record();
    if (!tweenStr.empty()) values.set(tweenStr, tweenValEnd);
    if (!tweenStr2.empty()) values.set(tweenStr2, tweenValEnd2);

    if (!_data->tweenOptions.isRecord()) _data->tweenOptions = Dynamic::record();
    // Overwritten on each start, since a shared record may still hold the callback of an earlier
    // fade.
    _data->tweenOptions.set("onComplete", TweenOptions::callbackValue(TweenCallback::bind(
                                              sharedAs<TransitionFade>(), &TransitionFade::finishTween)));
    PixTween::tween(Dynamic(back), values, _data->duration, _data->tweenOptions);
}

// The motion is over, but the finish callback still goes through the timer, even with
// _finalDelayTime at 0.
void TransitionFade::finishTween(std::shared_ptr<PixTween>) { delayThenFinish(); }

void TransitionFade::destroy() {
    TransitionEffect::destroy();
    back = nullptr;
}
