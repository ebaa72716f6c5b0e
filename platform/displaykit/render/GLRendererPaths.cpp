// The GL renderer's path drawing: strokes, convex and separate fills in the
// batch, and even-odd fills of paths that overlap themselves through the stencil.
#include <algorithm>
#include <cmath>

#include "displaykit/render/GLRendererImpl.h"

namespace displaykit {

namespace {

bool convexContour(const std::vector<Point>& c) {
    size_t n = c.size();
    if (n < 3) return false;
    int sign = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& a = c[i];
        const Point& b = c[(i + 1) % n];
        const Point& d = c[(i + 2) % n];
        double e1x = b.x - a.x, e1y = b.y - a.y, e2x = d.x - b.x, e2y = d.y - b.y;
        double cross = e1x * e2y - e1y * e2x;
        if (e1x == 0 && e1y == 0) continue;
        if (e2x == 0 && e2y == 0) continue;
        if (cross != 0) {
            int s = cross > 0 ? 1 : -1;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
        turning += std::atan2(cross, e1x * e2x + e1y * e2y);
    }
    // Consistent turning that adds up to more than one revolution is a star, not convex.
    return sign != 0 && std::fabs(turning) < 2 * M_PI + 1e-6;
}

Rectangle contourBounds(const std::vector<Point>& c) {
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

// True when no two bounding boxes overlap (touching edges are fine), so an
// even-odd fill of the contours is each contour filled on its own.
bool disjointBounds(std::vector<Rectangle> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Rectangle& a, const Rectangle& b) { return a.x < b.x; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].x < boxes[i].get_right(); ++j)
            if (boxes[j].y < boxes[i].get_bottom() && boxes[i].y < boxes[j].get_bottom()) return false;
    return true;
}

}  // namespace

// Lines: a quad per segment and, for round joints and caps, a disc at every
// point; a hairline (thickness 0) is one pixel wide on screen.
void GLRenderer::Impl::strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                                  std::optional<BlendMode> blendOverride) {
    if (!line.active) return;
    BlendMode b = blendOverride ? *blendOverride : blendMode;
    kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, b);
    Tint t = tint(((line.color >> 16) & 0xFF) / 255.0, ((line.color >> 8) & 0xFF) / 255.0,
                  (line.color & 0xFF) / 255.0, line.alpha);
    Matrix m = matrix;
    double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // Half the width on screen: local thickness scaled by the object, or one pixel.
    double half = line.thickness > 0 ? line.thickness * (line.scaleMode == "none" ? 1.0 : scale) / 2 : 0.5;
    if (half < 0.5) half = 0.5;
    bool round = half > 1.0;
    bool roundCaps = round && line.caps != "none" && line.caps != "square";
    bool squareCaps = line.caps == "square";
    bool roundJoints = round && line.joints != "miter" && line.joints != "bevel";
    matrix = Matrix();
    auto disc = [&](const Vec2& c) {
        const int n = 12;
        uint32_t base = vertexCount;
        pushKitVertex(c.x, c.y, 0, 0, t, false);
        for (int i = 0; i <= n; ++i) {
            double a = i * 2 * M_PI / n;
            pushKitVertex(c.x + std::cos(a) * half, c.y + std::sin(a) * half, 0, 0, t, false);
        }
        for (int i = 0; i < n; ++i) {
            indices.push_back(base);
            indices.push_back(base + 1 + i);
            indices.push_back(base + 2 + i);
        }
    };
    for (const auto& poly : lines) {
        if (poly.size() < 2) continue;
        std::vector<Vec2> pts;
        for (const Point& p : poly) {
            Point q = m.transformPoint(p);
            if (!pts.empty() && pts.back().x == q.x && pts.back().y == q.y) continue;
            pts.push_back({q.x, q.y});
        }
        if (pts.size() < 2) continue;
        bool closed = poly.size() > 2 && poly.front().x == poly.back().x && poly.front().y == poly.back().y;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec2 p0 = pts[i], p1 = pts[i + 1];
            double dx = p1.x - p0.x, dy = p1.y - p0.y, len = std::hypot(dx, dy);
            double ux = dx / len, uy = dy / len, nx = -uy * half, ny = ux * half;
            bool first = i == 0 && !closed, last = i + 2 == pts.size() && !closed;
            if (squareCaps && first) p0 = {p0.x - ux * half, p0.y - uy * half};
            if (squareCaps && last) p1 = {p1.x + ux * half, p1.y + uy * half};
            uint32_t base = vertexCount;
            pushKitVertex(p0.x + nx, p0.y + ny, 0, 0, t, false);
            pushKitVertex(p1.x + nx, p1.y + ny, 0, 0, t, false);
            pushKitVertex(p1.x - nx, p1.y - ny, 0, 0, t, false);
            pushKitVertex(p0.x - nx, p0.y - ny, 0, 0, t, false);
            pushQuadIndices(base);
        }
        for (size_t i = 0; i < pts.size(); ++i) {
            bool end = (i == 0 || i + 1 == pts.size()) && !closed;
            if (end ? roundCaps : roundJoints) disc(pts[i]);
        }
    }
    matrix = m;
}

void GLRenderer::Impl::fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                                std::optional<BlendMode> blendOverride) {
    FillSource src = fillSource(fill);
    if (!src.ok) return;
    BlendMode b = blendOverride ? *blendOverride : blendMode;
    std::vector<const std::vector<Point>*> used;
    bool simple = true;
    std::vector<Rectangle> boxes;
    for (auto& c : contours) {
        if (c.size() < 3) continue;
        used.push_back(&c);
        if (simple && !convexContour(c)) simple = false;
        boxes.push_back(contourBounds(c));
    }
    if (used.empty()) return;
    if (used.size() == 1 && fill.kind == FillStyle::Kind::SOLID && clearInstead(*used[0], fill, b)) return;
    if (simple && used.size() > 1) simple = disjointBounds(boxes);
    auto vertex = [&](const Point& p) {
        Point uv = src.toUV.transformPoint(p);
        pushKitVertex(p.x, p.y, uv.x, uv.y, src.tint, src.textured);
    };
    if (simple) {
        kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
        for (auto* c : used) {
            uint32_t base = vertexCount;
            for (auto& p : *c) vertex(p);
            for (uint32_t i = 1; i + 1 < c->size(); ++i) {
                indices.push_back(base);
                indices.push_back(base + i);
                indices.push_back(base + i + 1);
            }
        }
        return;
    }
    evenOddFill(used, boxes, src, b);
}

// An opaque solid rectangle in normal blending that covers every pixel the
// clip lets through leaves nothing of what was below: the area is cleared to
// its colour, which writes the same pixels without shading a fill.
bool GLRenderer::Impl::clearInstead(const std::vector<Point>& c, const FillStyle& fill, BlendMode b) {
    if (c.size() != 4 || fill.alpha != 1 || !colorTransform.isIdentity() || stencilDepth > 0) return false;
    if (effectiveBlend(b) != BlendMode::NORMAL) return false;
    const Matrix& m = matrix;
    if (m.b != 0 || m.c != 0) return false;
    // The four corners must be those of one axis-aligned rectangle.
    const bool sidesAcross = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    const bool sidesDown = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    if (!sidesAcross && !sidesDown) return false;
    double x0 = m.a * c[0].x + m.tx, x1 = m.a * c[2].x + m.tx;
    double y0 = m.d * c[0].y + m.ty, y1 = m.d * c[2].y + m.ty;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 *= pixelScaleX, x1 *= pixelScaleX, y0 *= pixelScaleY, y1 *= pixelScaleY;
    // The pixels the clip lets through, in rows from the top.
    double left = 0, right = targetWidth, top = 0, bottom = targetHeight;
    if (scissorOn) {
        left = scissor[0];
        right = scissor[0] + scissor[2];
        top = flipY ? targetHeight - (scissor[1] + scissor[3]) : scissor[1];
        bottom = top + scissor[3];
    }
    // Whole pixels only, so that the fill would have covered each of them;
    // an edge at NaN (an object at NaN) covers nothing.
    const bool covers = x0 <= left && x1 >= right && y0 <= top && y1 >= bottom;
    if (!covers) return false;
    flush();
    if (!rasterise) return true;
    glClearColor(((fill.color >> 16) & 0xFF) / 255.0f, ((fill.color >> 8) & 0xFF) / 255.0f,
                 (fill.color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// A path that overlaps itself: its fans toggle the stencil's top bit, then a
// cover rectangle draws where the bit is set and clears it again.
void GLRenderer::Impl::evenOddFill(const std::vector<const std::vector<Point>*>& used,
                                   const std::vector<Rectangle>& boxes, const FillSource& src, BlendMode b) {
    flush();
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0x80);
    glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, BlendMode::NORMAL);
    Tint none = tint();
    for (auto* c : used) {
        uint32_t base = vertexCount;
        for (auto& p : *c) pushKitVertex(p.x, p.y, 0, 0, none, false);
        for (uint32_t i = 1; i + 1 < c->size(); ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    }
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 0x80 | stencilDepth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    Rectangle r = boxes[0];
    for (auto& box : boxes) r = r.union_(box);
    kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
    Point corners[4] = {Point(r.x, r.y), Point(r.get_right(), r.y), Point(r.get_right(), r.get_bottom()),
                        Point(r.x, r.get_bottom())};
    uint32_t base = vertexCount;
    for (auto& p : corners) {
        Point uv = src.toUV.transformPoint(p);
        pushKitVertex(p.x, p.y, uv.x, uv.y, src.tint, src.textured);
    }
    pushQuadIndices(base);
    flush();
    glStencilMask(0x00);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
    if (stencilDepth == 0) glDisable(GL_STENCIL_TEST);
}

}  // namespace displaykit
