/*
 * Combines colour transforms and converts between RGB offsets and a packed 0xRRGGBB value. Offsets
 * stay unrounded and unclamped doubles; only get_color reduces them to bytes.
 */
#include "displaykit/geom/ColorTransform.h"

#include <cmath>

namespace displaykit {

namespace {
// Rounds first, halves away from zero, then clamps: 127.5 gives 128, -3 gives 0 and 300 gives 255.
uint32_t offsetByte(double v) {
    long i = std::lround(v);
    if (i < 0) i = 0;
    if (i > 255) i = 255;
    return static_cast<uint32_t>(i);
}
}  // namespace

uint32_t ColorTransform::get_color() const {
    return (offsetByte(redOffset) << 16) | (offsetByte(greenOffset) << 8) | offsetByte(blueOffset);
}

// The alpha multiplier and offset are left as they were.
void ColorTransform::set_color(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    // From (c · m1 + o1) · m2 + o2: multiplier 0.5 and offset 10, followed by 2 and 5, give
    // multiplier 1 and offset 25.
    redOffset = redOffset * s.redMultiplier + s.redOffset;
    greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
    blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
    alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::operator==(const ColorTransform& o) const {
    return redMultiplier == o.redMultiplier && greenMultiplier == o.greenMultiplier &&
           blueMultiplier == o.blueMultiplier && alphaMultiplier == o.alphaMultiplier &&
           redOffset == o.redOffset && greenOffset == o.greenOffset && blueOffset == o.blueOffset &&
           alphaOffset == o.alphaOffset;
}

}  // namespace displaykit
