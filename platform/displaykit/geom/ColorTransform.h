// Colour multipliers and offsets (offsets in 0–255 units) applied to every
// channel of a display object or a bitmap region: c' = c · multiplier + offset.
#pragma once
#include <cstdint>

namespace displaykit {

class ColorTransform {
public:
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am = 1, double ro = 0, double go = 0,
                   double bo = 0, double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    // The RGB offsets as a colour; setting it sets the offsets and zeroes the RGB multipliers.
    uint32_t get_color() const;
    void set_color(uint32_t rgb);
    // Appends `second`: the result applies this transform first, then `second`.
    void concat(const ColorTransform& second);

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // True when something other than the alpha multiplier differs from identity.
    bool hasColor() const {
        return redMultiplier != 1 || greenMultiplier != 1 || blueMultiplier != 1 || redOffset != 0 ||
               greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
    }
    bool operator==(const ColorTransform& o) const;
};

}  // namespace displaykit
