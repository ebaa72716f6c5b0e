// Sets and tests the multipliers and offsets of a display-kit colour
// transform. Sprites build their colour transform with it; cameras use the
// tests to learn whether a batch needs colour multipliers or offsets at all.
// The tests compare for inequality, so a NaN field counts as set.
#pragma once

namespace displaykit {
class ColorTransform;
}

class PixColorTransformUtil {
public:
    PixColorTransformUtil() = delete;

    static displaykit::ColorTransform& setMultipliers(displaykit::ColorTransform& transform, double red,
                                                      double green, double blue, double alpha);
    static displaykit::ColorTransform& setOffsets(displaykit::ColorTransform& transform, int red, int green,
                                                  int blue, int alpha);
    static bool hasRGBMultipliers(const displaykit::ColorTransform& transform);
    static bool hasRGBAMultipliers(const displaykit::ColorTransform& transform);
    static bool hasRGBOffsets(const displaykit::ColorTransform& transform);
    static bool hasRGBAOffsets(const displaykit::ColorTransform& transform);
};
