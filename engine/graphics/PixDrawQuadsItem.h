// The quad batch of a camera's draw stack in tile rendering: consecutive
// sprite draws that share a graphic, colour state, blend, smoothing and shader,
// kept as one list of source rectangles, draw matrices and per-vertex alphas
// (and, for a coloured batch, per-vertex colour multipliers and offsets), and
// drawn as one shader-filled quad list on the camera's canvas.
//
// Batches are pooled by the camera: reset empties the lists without giving up
// their storage, and the colour lists are made only for batches that need them.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "PixDrawBaseItem.h"

class PixGraphicsShader;
namespace displaykit {
class ShaderParameter;
}

class PixDrawQuadsItem : public PixDrawBaseItem {
public:
    static constexpr int VERTICES_PER_QUAD = 4;

    // The batch's shader; none draws with the graphic's own.
    std::shared_ptr<PixGraphicsShader> shader;
    // x, y, width, height of each quad's source rectangle in the bitmap.
    std::vector<double> rects;
    // a, b, c, d, tx, ty of each quad's draw matrix.
    std::vector<double> transforms;
    // Each quad's alpha multiplier, once per vertex.
    std::vector<double> alphas;
    // Per vertex: red, green and blue multipliers and 1. Made on the first quad of a coloured batch.
    std::optional<std::vector<double>> colorMultipliers;
    // Per vertex: red, green, blue and alpha offsets in 0-255 units. Made with colorMultipliers.
    std::optional<std::vector<double>> colorOffsets;

    PixDrawQuadsItem();
    ~PixDrawQuadsItem() override;

    void reset() override;
    void dispose() override;
    void render(const std::shared_ptr<PixCamera>& camera) override;
    void addQuad(const std::shared_ptr<PixFrame>& frame, const PixMatrix& matrix,
                 const displaykit::ColorTransform* transform = nullptr) override;

    // Makes a boolean parameter hold value as its first (only) element.
    static void setParameterValue(displaykit::ShaderParameter& parameter, bool value);
};
