/*
 * Draws bitmaps, filled paths, strokes and triangles into the 32-bit pixels of a target bitmap on
 * the CPU. Bitmaps are drawn by taking each target pixel back through the inverse matrix to a
 * source pixel; vector shapes are rasterised by cairo into an 8-bit coverage mask, which paintMask
 * then colours. Apart from plain copies, both routes end in blendPixel with straight-alpha
 * colours. The matrix, colour transform, blend mode and clip stack are shared state read at the
 * moment of each draw, so they must be set first. Clips are kept in target pixels, so later matrix
 * changes do not move them.
 */
#include "displaykit/render/SoftwareRenderSession.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/UncoveredLoop.h"
#include "displaykit/display/DisplayObjectContainer.h"

namespace displaykit {

namespace {

// Pixels hold alpha in bits 24–31, then red, green and blue; shift picks the channel and the
// result runs from 0 to 1.
inline float chan(uint32_t c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; }

// Channels are clamped and rounded to the nearest step, so 0.5 becomes int(127.5 + 0.5) = 128, and
// a value read by chan packs back to the same byte.
inline uint32_t pack(float a, float r, float g, float b) {
    auto q = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// A pixel premultiplied by its alpha, as filtering takes it.
inline void premultiplied(uint32_t c, float* out) {
    // Weighting colour by alpha keeps the hidden colour of clear pixels out of a filtered edge:
    // opaque red and clear green mixed half and half give (0.5, 0, 0, 0.5), which straight turns
    // back into pure red at alpha 0.5.
    float al = chan(c, 24);
    out[0] = chan(c, 16) * al;
    out[1] = chan(c, 8) * al;
    out[2] = chan(c, 0) * al;
    out[3] = al;
}

// Bilinear filtering of four premultiplied pixels.
inline void bilinear(const float* c00, const float* c10, const float* c01, const float* c11, float tx,
                     float ty, float* p) {
    // tx and ty are the weights of the right and lower pixels: at tx = 0.25, ty = 0 the result is
    // three quarters c00 and one quarter c10.
    for (int k = 0; k < 4; ++k)
        p[k] = (c00[k] * (1 - tx) + c10[k] * tx) * (1 - ty) + (c01[k] * (1 - tx) + c11[k] * tx) * ty;
}

// The straight-alpha colour of a premultiplied sample.
inline void straight(const float* p, float& r, float& g, float& b, float& a) {
    a = p[3];
    // Alpha 0 has no colour to recover, and dividing by it would give NaN, so the colour becomes
    // black.
    if (a > 0) {
        r = p[0] / a;
        g = p[1] / a;
        b = p[2] / a;
    } else {
        r = g = b = 0;
    }
}

// The pixel an unrepeated sample reads at (x, y): clamped to the source
// rectangle [x0, x1] × [y0, y1], 0 (transparent) outside the bitmap.
inline uint32_t clampedPixel(const uint32_t* px, int w, int h, int x0, int x1, int y0, int y1, int x, int y) {
    // Clamping to the source rectangle comes first, so filtering at its edge repeats the edge
    // pixel instead of picking up neighbours from the rest of the bitmap. The bounds test then
    // guards the read itself.
    x = std::clamp(x, x0, x1);
    y = std::clamp(y, y0, y1);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return px[size_t(y) * size_t(w) + size_t(x)];
}

// A straight-alpha sample of a bitmap at a local point (pixel units), or alpha 0 outside.
void sampleBitmap(const BitmapData& bmp, double sx0, double sy0, double sw, double sh, double u, double v,
                  bool smooth, bool repeat, float& r, float& g, float& b, float& a) {
    int w = bmp.get_width(), h = bmp.get_height();
    const uint32_t* px = bmp.pixels();
    auto fetch = [&](int x, int y, float* out) {
        if (!repeat) {
            premultiplied(
                clampedPixel(px, w, h, int(sx0), int(sx0 + sw) - 1, int(sy0), int(sy0 + sh) - 1, x, y), out);
            return;
        }
        // The remainder of a negative number is negative in C++, hence the added width and second
        // remainder: with a width of 8, x = -1 gives -1, then 7, the last column.
        x = int(sx0) + ((x - int(sx0)) % int(sw) + int(sw)) % int(sw);
        y = int(sy0) + ((y - int(sy0)) % int(sh) + int(sh)) % int(sh);
        premultiplied(x < 0 || y < 0 || x >= w || y >= h ? 0 : px[size_t(y) * size_t(w) + size_t(x)], out);
    };
    // Only an unrepeated bitmap has an outside; paintMask tests for the same condition to stretch
    // the edge pixels there.
    if (!repeat && (u < 0 || v < 0 || u >= sw || v >= sh)) {
        r = g = b = a = 0;
        return;
    }
    float p[4];
    if (!smooth) {
        fetch(int(std::floor(sx0 + u)), int(std::floor(sy0 + v)), p);
    } else {
        // Pixel centres lie at half units, so the shift by 0.5 makes a point on a centre read one
        // pixel: u = 0.5 gives weight 0 for its neighbour, while u = 1 mixes pixels 0 and 1
        // equally.
        double fx = sx0 + u - 0.5, fy = sy0 + v - 0.5;
        int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        float tx = float(fx - x0), ty = float(fy - y0);
        float c00[4], c10[4], c01[4], c11[4];
        fetch(x0, y0, c00);
        fetch(x0 + 1, y0, c10);
        fetch(x0, y0 + 1, c01);
        fetch(x0 + 1, y0 + 1, c11);
        bilinear(c00, c10, c01, c11, tx, ty, p);
    }
    straight(p, r, g, b, a);
}

// Works on straight colours, with offsets in 0–255 units: red 0.5 with multiplier 2 and offset -51
// gives 1 - 0.2 = 0.8. An alpha offset of 51 lifts a clear pixel to alpha 0.2, which is why
// drawBitmap may not skip clear pixels in that case.
void applyColor(const ColorTransform& ct, float& r, float& g, float& b, float& a) {
    r = std::clamp(float(r * ct.redMultiplier + ct.redOffset / 255.0), 0.0f, 1.0f);
    g = std::clamp(float(g * ct.greenMultiplier + ct.greenOffset / 255.0), 0.0f, 1.0f);
    b = std::clamp(float(b * ct.blueMultiplier + ct.blueOffset / 255.0), 0.0f, 1.0f);
    a = std::clamp(float(a * ct.alphaMultiplier + ct.alphaOffset / 255.0), 0.0f, 1.0f);
}

// Returns false and leaves inv untouched when the matrix flattens the plane or its determinant is
// not finite; callers then draw nothing. For a scale of 2 with tx = 10 the inverse has a = 0.5 and
// tx = -5, so target x = 14 goes back to 7 - 5 = 2.
bool invertMatrix(const Matrix& m, Matrix& inv) {
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return false;
    inv.a = m.d / det;
    inv.b = -m.b / det;
    inv.c = -m.c / det;
    inv.d = m.a / det;
    inv.tx = -(inv.a * m.tx + inv.c * m.ty);
    inv.ty = -(inv.b * m.tx + inv.d * m.ty);
    return true;
}

}  // namespace

SoftwareRenderSession::SoftwareRenderSession(BitmapData& target, const Rectangle* clipRect)
    : target_(target) {
    // The clip rectangle can only shrink the box, rounded outwards to whole pixels: an x from 1.2
    // to 8.1 covers pixels 1 to 8. It stays out of clips_, so a session limited this way can still
    // take the unclipped fast path in drawBitmap.
    targetBox_ = {0, 0, target.get_width(), target.get_height()};
    if (clipRect) {
        targetBox_.x0 = std::max(targetBox_.x0, int(std::floor(clipRect->x)));
        targetBox_.y0 = std::max(targetBox_.y0, int(std::floor(clipRect->y)));
        targetBox_.x1 = std::min(targetBox_.x1, int(std::ceil(clipRect->x + clipRect->width)));
        targetBox_.y1 = std::min(targetBox_.y1, int(std::ceil(clipRect->y + clipRect->height)));
    }
}

SoftwareRenderSession::~SoftwareRenderSession() = default;

// Takes points in target pixels and returns the whole pixels they touch, cut to the current clip
// box. Callers must test the result with empty() before sizing or walking it.
SoftwareRenderSession::Box SoftwareRenderSession::boundsOf(const std::vector<Point>& pts) const {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Box c = clipBox();
    // An empty list needs its own test because the starting values of 1e300 are finite. An
    // infinite coordinate also gives an empty box, so such a shape is not drawn.
    if (pts.empty() || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return {0, 0, 0, 0};
    Box b{int(std::max<double>(c.x0, std::floor(x0))), int(std::max<double>(c.y0, std::floor(y0))),
          int(std::min<double>(c.x1, std::ceil(x1))), int(std::min<double>(c.y1, std::ceil(y1)))};
    return b;
}

// Intersects the target box with the bounding box of each clip. For a rotated clip this is larger
// than the clip itself, so the exact shape is still applied per pixel by insideClips or by cairo
// in withMask.
SoftwareRenderSession::Box SoftwareRenderSession::clipBox() const {
    Box b = targetBox_;
    for (auto& q : clips_) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (auto& p : q.p) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        b.x0 = std::max(b.x0, int(std::floor(x0)));
        b.y0 = std::max(b.y0, int(std::floor(y0)));
        b.x1 = std::min(b.x1, int(std::ceil(x1)));
        b.y1 = std::min(b.y1, int(std::ceil(y1)));
    }
    return b;
}

// A point is inside a convex quad when it lies on the same side of all four edges. The sign is
// compared rather than fixed, so a clip mirrored by its matrix works too.
bool SoftwareRenderSession::insideClips(double x, double y) const {
    for (auto& q : clips_) {
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const Point& a = q.p[i];
            const Point& b = q.p[(i + 1) % 4];
            double cr = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            int s = cr > 0 ? 1 : (cr < 0 ? -1 : 0);
            // A point exactly on an edge line, or an edge of no length, decides nothing, so
            // borders count as inside.
            if (s == 0) continue;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
    }
    return true;
}

// The corners are transformed now, with the matrix in force at the push. They go round the
// rectangle in order, because insideClips and withMask both take consecutive points as edges.
void SoftwareRenderSession::pushClip(const Rectangle& r) {
    Quad q;
    q.p[0] = matrix.transformPoint(Point(r.x, r.y));
    q.p[1] = matrix.transformPoint(Point(r.x + r.width, r.y));
    q.p[2] = matrix.transformPoint(Point(r.x + r.width, r.y + r.height));
    q.p[3] = matrix.transformPoint(Point(r.x, r.y + r.height));
    clips_.push_back(q);
}

void SoftwareRenderSession::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void SoftwareRenderSession::blendPixel(uint32_t& dst, float r, float g, float b, float a,
                                       BlendMode mode) const {
    // A source of alpha 0 changes nothing, except in ALPHA mode, where it must clear the target's
    // alpha.
    if (a <= 0 && mode != BlendMode::ALPHA) return;
    float da = chan(dst, 24), dr = chan(dst, 16), dg = chan(dst, 8), db = chan(dst, 0);
    // A target without transparency counts as fully opaque whatever its alpha byte holds.
    if (!target_.get_transparent()) da = 1;
    // Most cases only replace the source colour with a mix of source and target, which then goes
    // through source-over below, so the source alpha still sets how strongly the effect shows.
    switch (mode) {
        case BlendMode::ADD:
            r = std::min(1.0f, dr + r), g = std::min(1.0f, dg + g), b = std::min(1.0f, db + b);
            break;
        case BlendMode::SUBTRACT:
            r = std::max(0.0f, dr - r), g = std::max(0.0f, dg - g), b = std::max(0.0f, db - b);
            break;
        case BlendMode::MULTIPLY:
            r *= dr, g *= dg, b *= db;
            break;
        case BlendMode::SCREEN:
            r = 1 - (1 - r) * (1 - dr), g = 1 - (1 - g) * (1 - dg), b = 1 - (1 - b) * (1 - db);
            break;
        case BlendMode::LIGHTEN:
            r = std::max(r, dr), g = std::max(g, dg), b = std::max(b, db);
            break;
        case BlendMode::DARKEN:
            r = std::min(r, dr), g = std::min(g, dg), b = std::min(b, db);
            break;
        case BlendMode::DIFFERENCE:
            r = std::fabs(r - dr), g = std::fabs(g - dg), b = std::fabs(b - db);
            break;
        case BlendMode::INVERT:
            r = 1 - dr, g = 1 - dg, b = 1 - db;
            break;
        // ERASE and ALPHA use only the source's alpha: they scale the target's alpha and keep its
        // colour, so they return before source-over.
        case BlendMode::ERASE:
            dst = pack(da * (1 - a), dr, dg, db);
            return;
        case BlendMode::ALPHA:
            dst = pack(da * a, dr, dg, db);
            return;
        // NORMAL, like other modes without a case here, keeps the source colour as it is.
        default:
            break;
    }
    // Source-over in straight alpha.
    float oa = a + da * (1 - a);
    if (oa <= 0) {
        dst = 0;
        return;
    }
    // The weighted sum is premultiplied, so it is divided by the new alpha. White at alpha 0.5
    // over opaque black gives alpha 1 and colour 0.5, stored as 128.
    float orr = (r * a + dr * da * (1 - a)) / oa;
    float og = (g * a + dg * da * (1 - a)) / oa;
    float ob = (b * a + db * da * (1 - a)) / oa;
    if (!target_.get_transparent()) oa = 1;
    dst = pack(oa, orr, og, ob);
}

namespace {
// Pixels copied where their alpha is not 0 (alpha + 255 reaches bit 8), else 0.
PIX_UNCOVERED_LOOP void copyInked(uint32_t* to, const uint32_t* in, int n) {
    // The shift gives 0 for alpha 0 and 1 for alpha 1 to 255; subtracting that from 0 makes a mask
    // of no bits or all bits, so no branch is needed. Writing 0 for a clear pixel is right only
    // because the target is all 0 already.
    auto keep = [](uint32_t c) { return c & (0u - (((c >> 24) + 0xFF) >> 8)); };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        to[i] = keep(in[i]);
        to[i + 1] = keep(in[i + 1]);
        to[i + 2] = keep(in[i + 2]);
        to[i + 3] = keep(in[i + 3]);
    }
    for (; i < n; ++i) to[i] = keep(in[i]);
}
}  // namespace

void SoftwareRenderSession::drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect,
                                       bool smoothing) {
    if (bitmap.get_width() <= 0 || bitmap.get_height() <= 0) return;
    double sx = 0, sy = 0, sw = bitmap.get_width(), sh = bitmap.get_height();
    if (sourceRect) {
        // Cutting the rectangle to the bitmap keeps later reads in range; the part left is drawn
        // with its top-left corner at the local origin.
        Rectangle r = sourceRect->intersection(bitmap.get_rect());
        if (r.isEmpty()) return;
        sx = r.x, sy = r.y, sw = r.width, sh = r.height;
    }
    Matrix inv;
    // Each target pixel is traced back through the inverse, so a matrix that flattens the bitmap
    // to a line or point draws nothing.
    if (!invertMatrix(matrix, inv)) return;
    std::vector<Point> corners{matrix.transformPoint(Point(0, 0)), matrix.transformPoint(Point(sw, 0)),
                               matrix.transformPoint(Point(sw, sh)), matrix.transformPoint(Point(0, sh))};
    Box box = boundsOf(corners);
    if (box.empty()) return;
    bool noClips = clips_.empty();
    // Also decides whether clear pixels can be skipped: the finite test there matters because 0
    // times an infinite multiplier is NaN, not 0.
    bool ctIdentity = colorTransform.isIdentity();
    const BlendMode mode = blendMode;
    // Samples of alpha 0 leave the target as it is, unless the blend writes
    // alpha or the colour transform can give them some.
    const bool clearSkips =
        mode != BlendMode::ALPHA &&
        (ctIdentity || (std::isfinite(colorTransform.alphaMultiplier) && colorTransform.alphaOffset <= 0));
    // A bitmap all of alpha 0 then leaves it as it is: no pixel is read or written.
    if (const std::optional<uint32_t> fill = bitmap.fillColor(); clearSkips && fill && (*fill >> 24) == 0) return;
    // Drawn plainly into a bitmap all of 0 (just cleared), a sample is itself:
    // over nothing, the blend gives back every colour and alpha exactly.
    const bool ontoNothing = ctIdentity && mode == BlendMode::NORMAL && target_.get_transparent() &&
                             target_.fillColor() == 0u;
    uint32_t* dst = target_.mutablePixels();
    int tw = target_.get_width();
    // An opaque sample drawn plainly over anything is the sample itself.
    const bool opaqueCopies = ctIdentity && mode == BlendMode::NORMAL;
    const uint32_t* src = bitmap.pixels();
    const int bw = bitmap.get_width(), bh = bitmap.get_height();
    // The last column and row are inclusive, as clampedPixel expects: a source x of 4 and width of
    // 8 gives 4 to 11.
    const int fx0 = int(sx), fx1 = int(sx + sw) - 1, fy0 = int(sy), fy1 = int(sy + sh) - 1;
    auto at = [&](int x, int y) { return clampedPixel(src, bw, bh, fx0, fx1, fy0, fy1, x, y); };
    // One pixel read as it is, drawn into the target's.
    auto put = [&](uint32_t& to, uint32_t c) {
        const uint32_t alpha = c >> 24;
        if (alpha == 0 && clearSkips) return;
        if (alpha == 0xFF && opaqueCopies) {
            to = c;
            return;
        }
        float p[4];
        premultiplied(c, p);
        float r, g, b, a;
        straight(p, r, g, b, a);
        if (!ctIdentity) applyColor(colorTransform, r, g, b, a);
        blendPixel(to, r, g, b, a, mode);
    };
    // Moved by whole pixels, unclipped and unfiltered, each pixel of the box
    // samples the one the same distance away: the rows are read straight.
    const auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9; };
    // Without a scale, turn or fractional shift the inverse mapping is a plain offset, so the
    // per-pixel arithmetic can be left out. Smoothing and clips take the general loop.
    if (noClips && !smoothing && matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 &&
        whole(matrix.tx) && whole(matrix.ty) && whole(sx) && whole(sy) && whole(sw) && whole(sh)) {
        // The source rectangle lies inside the bitmap.
        const int tx = int(matrix.tx), ty = int(matrix.ty), iw = int(sw), ih = int(sh);
        const int x0 = std::max(box.x0, tx), x1 = std::min(box.x1, tx + iw);
        for (int y = std::max(box.y0, ty); y < std::min(box.y1, ty + ih); ++y) {
            uint32_t* row = dst + size_t(y) * size_t(tw);
            // Row y of the target reads source row fy0 + y - ty, and columns shift alike: with tx
            // = 10 and fx0 = 4, target x = 12 reads source column 4 + 2 = 6.
            const uint32_t* from = src + size_t(fy0 + y - ty) * size_t(bw) + size_t(fx0);
            if (ontoNothing) {
                copyInked(row + x0, from + (x0 - tx), x1 - x0);
                continue;
            }
            for (int x = x0; x < x1; ++x) put(row[x], from[x - tx]);
        }
        target_.markChanged();
        return;
    }
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = dst + size_t(y) * size_t(tw);
        for (int x = box.x0; x < box.x1; ++x) {
            // Clips and the bitmap's edges are tested at the pixel's centre, so a pixel is drawn
            // whole or not at all, unlike the antialiased edges that withMask gives.
            double cx = x + 0.5, cy = y + 0.5;
            if (!noClips && !insideClips(cx, cy)) continue;
            double u = inv.a * cx + inv.c * cy + inv.tx;
            double v = inv.b * cx + inv.d * cy + inv.ty;
            // The box bounds the transformed corners, so under a rotation it also holds pixels
            // outside the bitmap. The right and lower edges are excluded, so bitmaps laid side by
            // side do not both draw the shared edge.
            if (u < 0 || v < 0 || u >= sw || v >= sh) continue;
            float p[4];
            // One pixel read as it is: nearest sampling, or filtering at a pixel's centre.
            bool single = true;
            uint32_t c;
            if (!smoothing) {
                c = at(int(std::floor(sx + u)), int(std::floor(sy + v)));
            } else {
                double fx = sx + u - 0.5, fy = sy + v - 0.5;
                int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                float tx = float(fx - x0), ty = float(fy - y0);
                c = at(x0, y0);
                // With both weights 0 the other three pixels would add nothing, so they are not
                // read and the sample can take the single-pixel shortcuts below.
                if (tx != 0 || ty != 0) {
                    uint32_t c10 = at(x0 + 1, y0), c01 = at(x0, y0 + 1), c11 = at(x0 + 1, y0 + 1);
                    if ((c | c10 | c01 | c11) >> 24 == 0) {
                        // Four clear pixels filter to clear.
                        c = 0;
                    } else {
                        float q00[4], q10[4], q01[4], q11[4];
                        premultiplied(c, q00);
                        premultiplied(c10, q10);
                        premultiplied(c01, q01);
                        premultiplied(c11, q11);
                        bilinear(q00, q10, q01, q11, tx, ty, p);
                        single = false;
                    }
                }
            }
            if (single) {
                const uint32_t alpha = c >> 24;
                if (alpha == 0 && clearSkips) continue;
                if (alpha == 0xFF && opaqueCopies) {
                    row[x] = c;
                    continue;
                }
                premultiplied(c, p);
            }
            float r, g, b, a;
            straight(p, r, g, b, a);
            if (!ctIdentity) applyColor(colorTransform, r, g, b, a);
            blendPixel(row[x], r, g, b, a, mode);
        }
    }
    target_.markChanged();
}

// Runs draw on a cairo context and returns its antialiased coverage, 0 to 255, one byte per pixel
// of the box in rows without padding. The box must not be empty. draw gives its path in local
// coordinates, as the session's matrix is already applied.
template <typename F>
void SoftwareRenderSession::withMask(const Box& box, F draw, std::vector<uint8_t>& mask) const {
    int w = box.x1 - box.x0, h = box.y1 - box.y0;
    // cairo pads A8 rows to a multiple of four bytes, so a width of 5 has a stride of 8; the copy
    // at the end drops the padding.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
    std::vector<uint8_t> buf(size_t(stride) * size_t(h), 0);
    cairo_surface_t* s = cairo_image_surface_create_for_data(buf.data(), CAIRO_FORMAT_A8, w, h, stride);
    cairo_t* cr = cairo_create(s);
    // Moves the box's corner to the surface's origin. The clips are in target pixels, so they must
    // be added after this and before the session's matrix; each cairo_clip narrows the one before
    // it.
    cairo_translate(cr, -box.x0, -box.y0);
    for (auto& q : clips_) {
        cairo_move_to(cr, q.p[0].x, q.p[0].y);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, q.p[i].x, q.p[i].y);
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
    cairo_transform(cr, &cm);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr);
    cairo_destroy(cr);
    // The surface draws into buf, which must outlive it and may be read only once pending drawing
    // is flushed.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    mask.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(buf.data() + size_t(y) * size_t(stride), w, mask.data() + size_t(y) * size_t(w));
}

// Colours each covered pixel of a mask made by withMask for the same box; the mask is indexed from
// the box's corner, the target from its own.
void SoftwareRenderSession::paintMask(const Box& box, const std::vector<uint8_t>& mask, const FillStyle& fill,
                                      BlendMode mode) {
    int w = box.x1 - box.x0;
    uint32_t* dst = target_.mutablePixels();
    int tw = target_.get_width();
    Matrix toLocal;
    if (!invertMatrix(matrix, toLocal)) return;
    Matrix fillInv;
    if (fill.kind == FillStyle::Kind::BITMAP && !invertMatrix(fill.matrix, fillInv)) return;
    float sr = chan(fill.color, 16), sg = chan(fill.color, 8), sb = chan(fill.color, 0);
    // A solid colour is the starting value, and it also remains in use for a bitmap or gradient
    // fill whose bitmap or gradient is null.
    float sa = float(std::clamp(fill.alpha, 0.0, 1.0));
    bool ctIdentity = colorTransform.isIdentity();
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            uint8_t cov = mask[size_t(y - box.y0) * size_t(w) + size_t(x - box.x0)];
            if (!cov) continue;
            float r = sr, g = sg, b = sb, a = sa;
            if (fill.kind == FillStyle::Kind::BITMAP && fill.bitmap) {
                // The pixel's centre goes from target to local space, then through the inverse of
                // the fill's matrix to bitmap pixels.
                Point lp = toLocal.transformPoint(Point(x + 0.5, y + 0.5));
                Point bp = fillInv.transformPoint(lp);
                sampleBitmap(*fill.bitmap, 0, 0, fill.bitmap->get_width(), fill.bitmap->get_height(), bp.x,
                             bp.y, fill.smooth, fill.repeat, r, g, b, a);
                if (!fill.repeat && (bp.x < 0 || bp.y < 0 || bp.x >= fill.bitmap->get_width() ||
                                     bp.y >= fill.bitmap->get_height())) {
                    // Outside an unrepeated bitmap the edge pixels stretch.
                    double cx = std::clamp(bp.x, 0.0, fill.bitmap->get_width() - 0.5);
                    // The limit of half a pixel before the far edge is the centre of the last row,
                    // so the sample stays inside and filtering reads that row alone.
                    double cy = std::clamp(bp.y, 0.0, fill.bitmap->get_height() - 0.5);
                    sampleBitmap(*fill.bitmap, 0, 0, fill.bitmap->get_width(), fill.bitmap->get_height(), cx,
                                 cy, fill.smooth, false, r, g, b, a);
                }
            } else {
                if (fill.kind == FillStyle::Kind::GRADIENT && fill.gradient) {
                    Point lp = toLocal.transformPoint(Point(x + 0.5, y + 0.5));
                    fill.gradient->sample(lp.x, lp.y, r, g, b, a);
                }
            }
            // The colour transform comes before the coverage, so that an alpha offset is scaled
            // down at the shape's edges along with the rest of the alpha.
            if (!ctIdentity) applyColor(colorTransform, r, g, b, a);
            blendPixel(dst[size_t(y) * size_t(tw) + size_t(x)], r, g, b, a * (float(cov) / 255.0f), mode);
        }
    }
    target_.markChanged();
}

// The contours share one path under the even-odd rule, so a contour inside another cuts a hole.
// They are transformed here only to find the box; cairo gets the local points and applies the
// matrix itself.
void SoftwareRenderSession::fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                                     std::optional<BlendMode> blend) {
    if (!fill.active() || fill.kind == FillStyle::Kind::SHADER) return;
    std::vector<Point> all;
    for (auto& c : contours)
        for (auto& p : c) all.push_back(matrix.transformPoint(p));
    Box box = boundsOf(all);
    if (box.empty()) return;
    std::vector<uint8_t> mask;
    withMask(
        box,
        [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            for (auto& c : contours) {
                if (c.size() < 2) continue;
                cairo_move_to(cr, c[0].x, c[0].y);
                for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, c[i].x, c[i].y);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
        },
        mask);
    paintMask(box, mask, fill, blend.value_or(blendMode));
}

void SoftwareRenderSession::strokePolylines(const std::vector<std::vector<Point>>& lines, double thickness,
                                            uint32_t color, double alpha, bool closedJoins,
                                            std::optional<BlendMode> blend) {
    std::vector<Point> all;
    // A hairline (thickness 0) is one target pixel wide whatever the scale.
    double scale = std::sqrt(std::fabs(matrix.a * matrix.d - matrix.b * matrix.c));
    // Points are padded by half the line's width in target pixels plus one for the antialiased
    // edge: thickness 4 at a uniform scale of 2 gives 4 × 2 / 2 + 1 = 5.
    double half = thickness > 0 ? thickness * scale / 2 + 1 : 1;
    for (auto& l : lines)
        for (auto& p : l) {
            Point t = matrix.transformPoint(p);
            all.push_back(Point(t.x - half, t.y - half));
            all.push_back(Point(t.x + half, t.y + half));
        }
    Box box = boundsOf(all);
    if (box.empty()) return;
    std::vector<uint8_t> mask;
    withMask(
        box,
        [&](cairo_t* cr) {
            for (auto& l : lines) {
                if (l.size() < 2) continue;
                cairo_move_to(cr, l[0].x, l[0].y);
                for (size_t i = 1; i < l.size(); ++i) cairo_line_to(cr, l[i].x, l[i].y);
                // A line that returns exactly to its first point is closed, so it gets a join
                // there instead of two caps.
                if (closedJoins && l.size() > 2 && l.front().x == l.back().x && l.front().y == l.back().y)
                    cairo_close_path(cr);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (thickness > 0) {
                cairo_set_line_width(cr, thickness);
            } else {
                // The path stays where it was set; a hairline is one target pixel wide.
                cairo_identity_matrix(cr);
                cairo_set_line_width(cr, 1);
            }
            cairo_stroke(cr);
        },
        mask);
    FillStyle fill;
    fill.kind = FillStyle::Kind::SOLID;
    fill.color = color;
    fill.alpha = alpha;
    paintMask(box, mask, fill, blend.value_or(blendMode));
}

void SoftwareRenderSession::fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                                          std::optional<BlendMode> blend) {
    if (!fill.active()) return;
    size_t nv = mesh.vertices.size() / 2;
    std::vector<int> idx = mesh.indices;
    // Without indices, consecutive vertices form the triangles and an incomplete last one is
    // dropped: 7 vertices give 6 indices, so two triangles.
    if (idx.empty())
        for (size_t i = 0; i < (nv / 3) * 3; ++i) idx.push_back(int(i));
    BlendMode mode = blend.value_or(blendMode);
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        // A triangle naming a vertex that does not exist is skipped, and the rest are still drawn.
        if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(std::max({i0, i1, i2})) >= nv) continue;
        Point l[3] = {{mesh.vertices[size_t(i0) * 2], mesh.vertices[size_t(i0) * 2 + 1]},
                      {mesh.vertices[size_t(i1) * 2], mesh.vertices[size_t(i1) * 2 + 1]},
                      {mesh.vertices[size_t(i2) * 2], mesh.vertices[size_t(i2) * 2 + 1]}};
        FillStyle f = fill;
        bool uv = fill.kind == FillStyle::Kind::BITMAP && fill.bitmap && !mesh.uvtData.empty();
        if (uv) {
            // The triangle's texture mapping as a bitmap fill matrix: bitmap pixels → local.
            size_t stride = mesh.uvtData.size() >= nv * 3 ? 3 : 2;
            double bw = fill.bitmap->get_width(), bh = fill.bitmap->get_height();
            // Texture coordinates run from 0 to 1 across the bitmap, so they are scaled to pixels:
            // 0.5 on a bitmap 64 wide is 32.
            auto uvAt = [&](int i) {
                return Point(mesh.uvtData[size_t(i) * stride] * bw,
                             mesh.uvtData[size_t(i) * stride + 1] * bh);
            };
            Point u0 = uvAt(i0), u1 = uvAt(i1), u2 = uvAt(i2);
            // tex and loc carry the same unit triangle, with corners (0, 0), (1, 0) and (0, 1), to
            // the bitmap and to local space. Undoing tex and then applying loc therefore takes
            // each bitmap corner to its vertex.
            Matrix tex(u1.x - u0.x, u1.y - u0.y, u2.x - u0.x, u2.y - u0.y, u0.x, u0.y);
            Matrix loc(l[1].x - l[0].x, l[1].y - l[0].y, l[2].x - l[0].x, l[2].y - l[0].y, l[0].x, l[0].y);
            Matrix texInv;
            // Texture points on one line have no inverse mapping, so the triangle is left out.
            if (!invertMatrix(tex, texInv)) continue;
            f.matrix = texInv.then(loc);
            f.repeat = false;
        }
        // Each triangle is filled on its own, so overlapping ones blend over each other instead of
        // cancelling under the even-odd rule.
        fillPath({{l[0], l[1], l[2]}}, f, mode);
    }
}

void SoftwareRenderSession::strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                                       std::optional<BlendMode> blend) {
    if (!line.active) return;
    strokePolylines(lines, line.thickness, line.color, line.alpha, true, blend);
}

void SoftwareRenderSession::drawShaderQuads(const ShaderQuads&, std::optional<BlendMode>) {
    // Shader programs run on the GPU only; software drawing leaves them out.
}

// Draws source with exactly the state given, then its children with that same state as their
// parent's. The session's fields must be set before renderContent, which draws through this
// session.
void SoftwareRenderSession::drawRoot(DisplayObject& source, const Matrix& m, const ColorTransform& ct,
                                     BlendMode blend) {
    matrix = m;
    colorTransform = ct;
    blendMode = blend;
    source.renderContent(*this);
    if (source.isContainer()) {
        auto& container = static_cast<DisplayObjectContainer&>(source);
        for (int i = 0; i < container.get_numChildren(); ++i) {
            // The copied pointer keeps the child alive while it is drawn, even if the container
            // lets go of it meanwhile.
            std::shared_ptr<DisplayObject> child = container.children()[size_t(i)];
            renderObject(*child, m, ct, blend);
        }
    }
}

}  // namespace displaykit
