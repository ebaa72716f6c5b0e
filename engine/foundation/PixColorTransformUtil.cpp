/*
 * Writes a transform's four multipliers or four offsets in place and tests them against the
 * identity values, 1 for a multiplier and 0 for an offset. Each setter returns the reference it
 * was given, so calls can be nested or chained, and neither group of fields is touched by the
 * other group's setter.
 */
#include "PixColorTransformUtil.h"

#include "displaykit/geom/ColorTransform.h"

using displaykit::ColorTransform;

ColorTransform& PixColorTransformUtil::setMultipliers(ColorTransform& transform, double red, double green,
                                                      double blue, double alpha) {
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

ColorTransform& PixColorTransformUtil::setOffsets(ColorTransform& transform, int red, int green, int blue,
                                                  int alpha) {
    transform.redOffset = red;
    transform.greenOffset = green;
    transform.blueOffset = blue;
    transform.alphaOffset = alpha;
    return transform;
}

bool PixColorTransformUtil::hasRGBMultipliers(const ColorTransform& transform) {
    return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
}

// Extends the RGB test: multipliers 1, 1, 1 with alpha 0.5 give false there but true here.
bool PixColorTransformUtil::hasRGBAMultipliers(const ColorTransform& transform) {
    return hasRGBMultipliers(transform) || transform.alphaMultiplier != 1;
}

bool PixColorTransformUtil::hasRGBOffsets(const ColorTransform& transform) {
    return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
}

bool PixColorTransformUtil::hasRGBAOffsets(const ColorTransform& transform) {
    return hasRGBOffsets(transform) || transform.alphaOffset != 0;
}
