// A gradient fill of Graphics: colours at ratios (0–255) along a gradient box
// (Matrix::createGradientBox maps the unit square of ±819.2 onto it).
#pragma once
#include <cstdint>
#include <vector>

#include "displaykit/geom/Matrix.h"

namespace displaykit {

struct GradientType {
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* RADIAL = "radial";
};
struct SpreadMethod {
    static constexpr const char* PAD = "pad";
    static constexpr const char* REFLECT = "reflect";
    static constexpr const char* REPEAT = "repeat";
};
struct InterpolationMethod {
    static constexpr const char* RGB = "rgb";
    static constexpr const char* LINEAR_RGB = "linearRGB";
};

struct GradientStyle {
    bool radial = false;
    std::vector<uint32_t> colors;  // 0xRRGGBB
    std::vector<double> alphas;    // 0–1
    std::vector<double> ratios;    // 0–255, ascending
    Matrix matrix;
    int spread = 0;  // 0 pad, 1 reflect, 2 repeat
    bool linearRGB = false;
    double focalPointRatio = 0;

    // The straight-alpha colour at a point of local space.
    void sample(double x, double y, float& r, float& g, float& b, float& a) const;
};

}  // namespace displaykit
