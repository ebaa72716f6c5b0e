// The fill a Graphics path or mesh is drawn with: a solid colour, a bitmap
// (mapped by `matrix` from bitmap pixels to local space), or a shader.
#pragma once
#include <cstdint>
#include <memory>

#include "displaykit/graphics/GradientStyle.h"
#include "displaykit/geom/Matrix.h"

namespace displaykit {

class BitmapData;
class Shader;

struct FillStyle {
    enum class Kind { NONE, SOLID, BITMAP, SHADER, GRADIENT };
    Kind kind = Kind::NONE;
    uint32_t color = 0;  // SOLID: 0xRRGGBB
    double alpha = 1;    // SOLID: 0–1
    std::shared_ptr<BitmapData> bitmap;
    std::shared_ptr<Shader> shader;
    std::shared_ptr<const GradientStyle> gradient;  // GRADIENT
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;

    bool active() const { return kind != Kind::NONE; }
};

}  // namespace displaykit
