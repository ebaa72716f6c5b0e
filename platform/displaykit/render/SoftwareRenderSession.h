// A render session that draws into a BitmapData on the CPU: bitmaps through an
// affine matrix (nearest or bilinear), vector paths and strokes antialiased
// with cairo, colour transforms, the common blend modes, clipped to the target
// and to the scroll rectangles of the objects drawn. BitmapData.draw uses it.
#pragma once
#include <optional>
#include <vector>

#include "displaykit/render/RenderSession.h"

namespace displaykit {

class BitmapData;

class SoftwareRenderSession : public RenderSession {
public:
    // Draws into `target`, limited to `clipRect` (target pixels) when given.
    explicit SoftwareRenderSession(BitmapData& target, const Rectangle* clipRect = nullptr);
    ~SoftwareRenderSession() override;

    void fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                  std::optional<BlendMode> blend) override;
    void fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                       std::optional<BlendMode> blend) override;
    void drawShaderQuads(const ShaderQuads& quads, std::optional<BlendMode> blend) override;
    void strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                    std::optional<BlendMode> blend) override;
    void drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect, bool smoothing) override;
    void pushClip(const Rectangle& localRect) override;
    void popClip() override;

    // Strokes open or closed polylines (local space) with a width in local units.
    void strokePolylines(const std::vector<std::vector<Point>>& lines, double thickness, uint32_t color,
                         double alpha, bool closedJoins, std::optional<BlendMode> blend);

    // Draws `source` itself at `m` (its own position, scale and colour transform
    // are not applied), then its children as the display list shows them.
    void drawRoot(DisplayObject& source, const Matrix& m, const ColorTransform& ct, BlendMode blend);

private:
    struct Quad {
        Point p[4];
    };
    struct Box {
        int x0, y0, x1, y1;  // [x0, x1) × [y0, y1)
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Box boundsOf(const std::vector<Point>& pts) const;
    Box clipBox() const;
    bool insideClips(double x, double y) const;
    // Composites a straight-alpha colour with coverage 0..1 onto a target pixel.
    void blendPixel(uint32_t& dst, float r, float g, float b, float a, BlendMode mode) const;
    // Fills a coverage mask of `box` (A8, stride box width) with the path (and the clips).
    template <typename F>
    void withMask(const Box& box, F draw, std::vector<uint8_t>& mask) const;
    void paintMask(const Box& box, const std::vector<uint8_t>& mask, const FillStyle& fill, BlendMode mode);

    BitmapData& target_;
    Box targetBox_;
    std::vector<Quad> clips_;
};

}  // namespace displaykit
