// The shader with which quad batches are drawn in tile rendering: the kit's
// graphics shader plus a per-vertex alpha, per-vertex colour multipliers and
// offsets, and the two switches that turn them on. Every graphic owns one, a
// sprite may carry its own, and the quad batch fills the inputs before each draw.
//
// A derived shader passes its own fragment source (and, if it wants, a vertex
// source) to the constructor; an empty source stands for the default one. Its
// fragment source may begin with defaultFragmentHeader(): the declarations and
// the pix_texture2D function of the default fragment source.
#pragma once
#include <memory>
#include <string>

#include "displaykit/graphics/GraphicsShader.h"

class PixGraphicsShader : public displaykit::GraphicsShader {
public:
    using Parameter = std::shared_ptr<displaykit::ShaderParameter>;

    // Per-vertex alpha of the batch (one value per vertex).
    Parameter alpha;
    // Per-vertex colour multipliers (red, green, blue, alpha per vertex).
    Parameter colorMultiplier;
    // Per-vertex colour offsets in 0-255 units (red, green, blue, alpha per vertex).
    Parameter colorOffset;
    // Whether the multipliers and offsets apply.
    Parameter hasColorTransform;
    // Whether alpha and colour apply at all.
    Parameter hasTransform;

    explicit PixGraphicsShader(const std::string& fragmentSource = "", const std::string& vertexSource = "");
    ~PixGraphicsShader() override;

    // Reads the parameters again after the sources changed (empty sources become the defaults).
    void readParameters();

    static const std::string& defaultVertexSource();
    static const std::string& defaultFragmentSource();
    static const std::string& defaultFragmentHeader();

private:
    void bindParameters();
};
