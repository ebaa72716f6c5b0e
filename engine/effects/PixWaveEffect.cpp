/*
 * Renders each frame of the wave by copying the picture strip by strip onto a wider or taller
 * working bitmap. update advances a clock, and apply picks an amplitude for each strip from the
 * mode, scales it by the sine from calculateOffset and places the strip accordingly. The working
 * bitmap and the scratch point and rectangle persist between frames, so init must run before
 * apply. After destroy they are gone, and another init is needed before the next apply.
 */
#include "PixWaveEffect.h"

#include <cmath>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

const PixClass& PixWaveEffect::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixWaveEffect>("pix.addons.effects.chainable.PixWaveEffect")
            .implements<IPixEffect>()
            .field("active", &PixWaveEffect::active)
            .field("offset", &PixWaveEffect::offset)
            .custom(
                "mode", [](const PixWaveEffect& e) { return Dynamic(pixEnumName(e.mode)); },
                [](PixWaveEffect& e, const Dynamic& d) {
                    // A name that matches no enum value leaves the current mode as it was.
                    if (auto m = pixEnumFromName<PixWaveMode>(PixDynamicConvert<std::string>::from(d)))
                        e.mode = *m;
                })
            .field("speed", &PixWaveEffect::speed)
            .field("center", &PixWaveEffect::center)
            .custom(
                "direction", [](const PixWaveEffect& e) { return Dynamic(pixEnumName(e.direction)); },
                [](PixWaveEffect& e, const Dynamic& d) {
                    if (auto v = pixEnumFromName<PixWaveDirection>(PixDynamicConvert<std::string>::from(d)))
                        e.direction = *v;
                })
            .field("wavelength", &PixWaveEffect::wavelength)
            .field("strength", &PixWaveEffect::strength)
            .field("interlaceOffset", &PixWaveEffect::interlaceOffset, &PixWaveEffect::set_interlaceOffset)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixWaveEffect)

PixWaveEffect::PixWaveEffect() = default;
PixWaveEffect::~PixWaveEffect() = default;

void PixWaveEffect::init(std::optional<PixWaveMode> Mode, int Strength, double Center, double Speed,
                         int Wavelength, std::optional<PixWaveDirection> Direction, double InterlaceOffset) {
    strength = Strength;
    mode = Mode.value_or(PixWaveMode::ALL);
    speed = Speed;
    center = Center;
    direction = Direction.value_or(PixWaveDirection::HORIZONTAL);
    wavelength = Wavelength;
    // Goes through the setter so that a starting value outside 0..1 is clamped as well.
    set_interlaceOffset(InterlaceOffset);
    _flashRect = std::make_shared<displaykit::Rectangle>();
    _flashPoint = std::make_shared<displaykit::Point>();
    _time = 0;
    offset = PixPoint::get();
    active = true;
}

void PixWaveEffect::destroy() {
    _flashPoint = nullptr;
    _flashRect = nullptr;
    offset = PixDestroyUtil::put(offset);
    _pixels = PixDestroyUtil::dispose(_pixels);
}

// Speed scales each step instead of the total time, so changing it alters the pace from now on
// without making the wave jump.
void PixWaveEffect::update(double elapsed) { _time += elapsed * speed; }

IPixEffect::BitmapPtr PixWaveEffect::apply(BitmapPtr bitmap) {
    const int w = bitmap->get_width();
    const int h = bitmap->get_height();
    const bool horizontal = direction == PixWaveDirection::HORIZONTAL;
    const int offsetX = horizontal ? strength : 0;
    const int offsetY = horizontal ? 0 : strength;
    // The strips are drawn with a margin of strength in front of them; this negative offset
    // cancels that margin on screen.
    offset->set(-offsetX, -offsetY);

    const int neededWidth = w + 2 * offsetX;
    const int neededHeight = h + 2 * offsetY;
    // A reused bitmap still holds the previous frame, whose strips lay elsewhere, so it is cleared
    // before anything is copied.
    if (_pixels && _pixels->get_width() >= neededWidth && _pixels->get_height() >= neededHeight) {
        _pixels->fillRect(_pixels->get_rect(), 0);
    } else {
        if (_pixels) _pixels->dispose();
        _pixels = std::make_shared<displaykit::BitmapData>(neededWidth, neededHeight, true, 0);
    }

    const int length = horizontal ? h : w;
    const double c = center * length;
    int p = 0;
    while (p < length) {
        int s = 1;
        double a = 0;
        switch (mode) {
            case PixWaveMode::ALL:
                a = strength;
                break;
            case PixWaveMode::START:
                if (p <= c) {
                    // With length 10, center 0.5 and strength 10, c is 5: strip 0 gets amplitude
                    // 10, strip 4 gets 2 and strip 5 gets 0.
                    a = strength * (1 - p / c);
                } else {
                    a = 0;
                    // Past the center nothing bends, so all remaining strips are copied in one
                    // block and the walk ends.
                    s = length - p;
                }
                break;
            case PixWaveMode::END:
                if (p >= c) {
                    // Mirrors START: with length 10, center 0.5 and strength 10, strip 5 gets
                    // amplitude 0 and strip 9 gets 8.
                    a = strength * (1 - (1 - static_cast<double>(p) / length) / (1 - center));
                } else {
                    a = 0;
                    // The flat part goes in one block. Rounding up makes the next strip the first
                    // one at or past c: for c = 4.5 the block covers strips 0 to 4 and the walk
                    // goes on at 5.
                    s = PixNumber::ceilInt(c);
                }
                break;
        }
        // Adding strength keeps the destination from going negative: with strength 10 a sine of
        // -1, 0 or 1 gives a shift of about 0, 10 or 20, which fits the margins on both sides.
        const double shift = a * calculateOffset(p) + strength;
        if (horizontal) {
            _flashPoint->setTo(shift, p);
            _flashRect->setTo(0, p, w, s);
        } else {
            _flashPoint->setTo(p, shift);
            _flashRect->setTo(p, 0, s, h);
        }
        _pixels->copyPixels(*bitmap, *_flashRect, *_flashPoint, nullptr, nullptr, false);
        // A strip count below one (from a center that is not a number) would never end the walk.
        p += s > 0 ? s : 1;
    }

    bitmap->dispose();
    // The caller gets its own copy, because a later effect in the chain may dispose the bitmap it
    // receives while _pixels must survive for the next frame.
    return _pixels->clone();
}

double PixWaveEffect::calculateOffset(double p) const {
    double interlace = 0;
    // Offsets 0 and 1 are skipped since a whole cycle changes nothing. At 0.5 odd strips are half
    // a cycle off and move opposite to the sine they would otherwise follow.
    if (interlaceOffset != 0 && interlaceOffset != 1 && (PixNumber::toInt(p) & 1) != 0)
        interlace = 2 * M_PI * interlaceOffset;
    return PixMath::fastSin(p / wavelength + _time + interlace);
}

double PixWaveEffect::set_interlaceOffset(double value) {
    return interlaceOffset = PixMath::bound(value, 0.0, 1.0);
}
