// What a Graphics command list draws into when it is replayed: a few primitives
// in the local space of the object that owns the Graphics. The GL renderer is
// one target; a software rasteriser can be another.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "displaykit/display/BlendMode.h"
#include "displaykit/graphics/FillStyle.h"
#include "displaykit/graphics/LineStyle.h"
#include "displaykit/geom/Point.h"
#include "displaykit/render/TriangleCulling.h"

namespace displaykit {

struct ShaderSnapshot;

// Vertices as x, y pairs; indices three per triangle (empty: consecutive
// vertices); uvtData u, v (or u, v, t) per vertex as fractions of the bitmap
// (empty: the fill's matrix maps the positions).
struct TriangleMesh {
    std::vector<double> vertices;
    std::vector<int> indices;
    std::vector<double> uvtData;
    TriangleCulling culling = TriangleCulling::NONE;
};

// One `drawQuads` call: rects (x, y, width, height in the shader bitmap's pixels),
// optional indices into rects, optional transforms (six per quad: a, b, c, d, tx,
// ty; or two: tx, ty), and the shader's values as they were when it was recorded.
struct ShaderQuads {
    std::shared_ptr<const ShaderSnapshot> snapshot;
    std::vector<double> rects;
    std::vector<int> indices;
    std::vector<double> transforms;
    Matrix fillMatrix;
};

class GraphicsTarget {
public:
    virtual ~GraphicsTarget() = default;
    // Even-odd fill of the contours, each closed implicitly.
    virtual void fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                          std::optional<BlendMode> blend) = 0;
    virtual void fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                               std::optional<BlendMode> blend) = 0;
    virtual void drawShaderQuads(const ShaderQuads& quads, std::optional<BlendMode> blend) = 0;
    // Strokes polylines with the pen (a closed line ends where it started).
    // Targets without line drawing leave them out.
    virtual void strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                            std::optional<BlendMode> blend) {
        (void)lines, (void)line, (void)blend;
    }
};

}  // namespace displaykit
