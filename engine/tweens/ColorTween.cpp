/*
 * Blends two packed colours by splitting them into four channels, interpolating each one and
 * packing the results again. update takes the scale from the base tween and always blends from the
 * stored start colour, so truncation doesn't add up from one update to the next.
 */
#include "ColorTween.h"

#include "PixClass.h"
#include "PixNumber.h"
#include "PixSprite.h"

const PixClass& ColorTween::staticClass() {
    static const PixClass& cls =
        PixClass::define<ColorTween>("pix.tweens.misc.ColorTween")
            .extends<PixTween>()
            .custom(
                "color", [](const ColorTween& t) { return Dynamic(t.color.toInt()); }, nullptr)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(ColorTween)

std::shared_ptr<ColorTween> ColorTween::tween(double duration, PixColor fromColor, PixColor toColor,
                                              std::shared_ptr<PixSprite> sprite) {
    endColor = toColor;
    this->duration = duration;
    startColor = color = fromColor;
    this->sprite = std::move(sprite);
    start();
    return sharedAs<ColorTween>();
}

namespace {
// Blends one byte, picked by shift, in signed arithmetic so that a falling channel works too. From
// 0 to 255 at scale 0.5 it gives 127.5, truncated to 127.
uint32_t channel(PixColor from, PixColor to, int shift, double scale) {
    int s = static_cast<int>((static_cast<uint32_t>(from) >> shift) & 0xFF);
    int e = static_cast<int>((static_cast<uint32_t>(to) >> shift) & 0xFF);
    int v = PixNumber::toInt((e - s) * scale + s);
    // Eases such as backOut go past 1 and backIn goes below 0. Unclamped, a channel would spill
    // into its neighbours when the colour is packed.
    if (v > 255) v = 255;
    if (v < 0) v = 0;
    return static_cast<uint32_t>(v);
}
}  // namespace

void ColorTween::update(double elapsed) {
    PixTween::update(elapsed);
    uint32_t red = channel(startColor, endColor, 16, scale);
    uint32_t green = channel(startColor, endColor, 8, scale);
    uint32_t blue = channel(startColor, endColor, 0, scale);
    uint32_t alpha = channel(startColor, endColor, 24, scale);
    color = PixColor((alpha << 24) | (red << 16) | (green << 8) | blue);
    if (sprite) {
        sprite->set_color(color);
        // The sprite's alpha is a fraction, so the byte is divided by 255: 127 becomes about
        // 0.498.
        sprite->set_alpha(static_cast<double>(alpha) / 255);
    }
}

void ColorTween::destroy() {
    PixTween::destroy();
    sprite = nullptr;
}
