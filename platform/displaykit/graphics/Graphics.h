// Vector drawing of a Sprite or Shape, kept as an ordered list of commands and
// replayed every time the object is drawn: fills of rectangles and polygons,
// bitmap-filled triangles, shader-filled quads and a blend-mode override.
// Another drawing call is a GraphicsCommand subclass plus a method here that
// records it (`addCommand`) and widens the bounds (`includeBounds`).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/display/BlendMode.h"
#include "displaykit/graphics/GraphicsCommand.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/render/TriangleCulling.h"

namespace displaykit {

class BitmapData;
class GraphicsTarget;
class Shader;

class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Drops every command and the bounds.
    void clear();

    // A solid fill (colour 0xRRGGBB, alpha 0–1) for the following path.
    void beginFill(uint32_t color = 0, double alpha = 1);
    // A bitmap fill; `matrix` maps bitmap pixels into local space (identity when null).
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    // A shader fill for `drawQuads` (and paths); the shader's `bitmap` input is the texture.
    void beginShaderFill(std::shared_ptr<Shader> shader, const Matrix* matrix = nullptr);
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);

    // Lines and shapes (GraphicsShapes.cpp). A shape with a size of 0 or less draws nothing.
    // The pen for the following lines; a NaN or absent thickness turns lines off.
    void lineStyle(std::optional<double> thickness = std::nullopt, uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, const std::string& scaleMode = "normal",
                   const std::string& caps = "", const std::string& joints = "", double miterLimit = 3);
    // A quadratic curve from the pen through the control point to the anchor.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double anchorX, double anchorY);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       std::optional<double> ellipseHeight = std::nullopt);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // A gradient fill: type "linear" or "radial", colours 0xRRGGBB with alphas
    // 0–1 and ratios 0–255, over the box of `matrix` (identity when null).
    void beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix* matrix = nullptr, const std::string& spreadMethod = "pad",
                           const std::string& interpolationMethod = "rgb", double focalPointRatio = 0);

    // Triangles filled with the current fill. `vertices` are x, y pairs; `indices`
    // three per triangle (empty: consecutive vertices); `uvtData` u, v or u, v, t per
    // vertex as fractions of the fill bitmap.
    void drawTriangles(const std::vector<double>& vertices, const std::vector<int>& indices = {},
                       const std::vector<double>& uvtData = {},
                       TriangleCulling culling = TriangleCulling::NONE);
    // Quads of the current shader fill's bitmap: `rects` four numbers per quad (x,
    // y, width, height in bitmap pixels), `indices` the rects to draw (empty: all in
    // order), `transforms` six per quad (a, b, c, d, tx, ty) or two (tx, ty). The
    // shader's parameter values (per-vertex attributes, uniforms, inputs) are copied
    // now, so the same shader may be set up differently for the next call. Nothing
    // is recorded without a shader fill.
    void drawQuads(const std::vector<double>& rects, const std::vector<int>& indices = {},
                   const std::vector<double>& transforms = {});
    // The blend mode of everything drawn after it; nullopt returns to the object's own.
    void overrideBlendMode(std::optional<BlendMode> blendMode);

    void addCommand(std::unique_ptr<GraphicsCommand> command);
    const std::vector<std::unique_ptr<GraphicsCommand>>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Replays every command into the target.
    void replay(GraphicsTarget& target) const;

    // Local bounds of everything drawn so far.
    Rectangle bounds() const;
    void includeBounds(const Rectangle& r);
    void includePoint(double x, double y);
    // Changes on every recorded command and on clear.
    uint64_t version() const { return version_; }

private:
    std::vector<std::unique_ptr<GraphicsCommand>> commands_;
    bool hasBounds_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    uint64_t version_ = 0;
    // Recording state, to know whether drawQuads has a shader.
    std::shared_ptr<Shader> currentShader_;
    Matrix currentShaderMatrix_;
    double penX_ = 0, penY_ = 0;
    // Lists of cleared quad commands, reused by the next ones.
    std::vector<std::vector<double>> spareLists_;
};

}  // namespace displaykit
