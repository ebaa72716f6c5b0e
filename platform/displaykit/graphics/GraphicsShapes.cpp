// Lines, curves, rounded rectangles, circles, ellipses and gradient fills of
// Graphics: recorded as commands that flatten their shapes into the replay's
// contours and strokes.
#include <cmath>

#include "displaykit/graphics/Graphics.h"
#include "displaykit/graphics/GraphicsReplay.h"

namespace displaykit {

namespace {

// Segments for an arc of a radius in local units: fine enough for a scaled-up
// shape, bounded for huge ones.
int segmentsFor(double radius) {
    // Grows with the square root of the radius: 100 gives 60 segments, and radii up to 4 stay at
    // 12.
    return std::clamp(int(std::ceil(std::sqrt(std::max(radius, 0.0)) * 6)), 12, 256);
}

class LineStyleCommand : public GraphicsCommand {
public:
    explicit LineStyleCommand(LineStyle s) : style_(std::move(s)) {}
    void replay(GraphicsReplay& r) const override { r.setLineStyle(style_); }

private:
    LineStyle style_;
};

// Keeps the control points instead of flattened ones, because the curve starts at the replay's
// pen. Its points go through lineTo, so the curve continues the open contour and stroke.
class PolylineCommand : public GraphicsCommand {
public:
    // Points after the pen (a curve flattened when it is replayed).
    enum class Kind { QUAD, CUBIC };
    PolylineCommand(Kind k, std::vector<double> pts) : kind_(k), pts_(std::move(pts)) {}
    void replay(GraphicsReplay& r) const override {
        // Copied, since each lineTo below moves the pen.
        Point p0 = r.pen;
        double len = 0;
        Point prev = p0;
        for (size_t i = 0; i + 1 < pts_.size(); i += 2) {
            len += std::hypot(pts_[i] - prev.x, pts_[i + 1] - prev.y);
            prev = Point(pts_[i], pts_[i + 1]);
        }
        // The control polygon is never shorter than the curve, so its length sets the steps, about
        // one per 4 units. Pen (0, 0), control (50, 0) and anchor (50, 50) give a length of 100
        // and 25 steps.
        int n = std::clamp(int(std::ceil(len / 4)), 4, 128);
        for (int i = 1; i <= n; ++i) {
            double t = double(i) / n, u = 1 - t;
            double x, y;
            if (kind_ == Kind::QUAD) {
                x = u * u * p0.x + 2 * u * t * pts_[0] + t * t * pts_[2];
                y = u * u * p0.y + 2 * u * t * pts_[1] + t * t * pts_[3];
            } else {
                x = u * u * u * p0.x + 3 * u * u * t * pts_[0] + 3 * u * t * t * pts_[2] +
                    t * t * t * pts_[4];
                y = u * u * u * p0.y + 3 * u * u * t * pts_[1] + 3 * u * t * t * pts_[3] +
                    t * t * t * pts_[5];
            }
            r.lineTo(x, y);
        }
    }

private:
    Kind kind_;
    std::vector<double> pts_;
};

class ContourCommand : public GraphicsCommand {
public:
    explicit ContourCommand(std::vector<Point> pts) : pts_(std::move(pts)) {}
    void replay(GraphicsReplay& r) const override { r.addContour(pts_); }

private:
    std::vector<Point> pts_;
};

class BeginGradientCommand : public GraphicsCommand {
public:
    explicit BeginGradientCommand(FillStyle s) : style_(std::move(s)) {}
    void replay(GraphicsReplay& r) const override { r.beginFill(style_); }

private:
    FillStyle style_;
};

// Both ends are included, so segs segments add segs + 1 points.
void ellipseArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from, double to,
                int segs) {
    for (int i = 0; i <= segs; ++i) {
        double a = from + (to - from) * i / segs;
        out.push_back(Point(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
}

}  // namespace

void Graphics::lineStyle(std::optional<double> thickness, uint32_t color, double alpha, bool pixelHinting,
                         const std::string& scaleMode, const std::string& caps, const std::string& joints,
                         double miterLimit) {
    LineStyle s;
    // An absent or NaN thickness turns the line off, while 0 stays active. NaN has to be caught
    // before the clamp, whose comparisons would let it through.
    s.active = thickness.has_value() && !std::isnan(*thickness);
    s.thickness = s.active ? std::clamp(*thickness, 0.0, 255.0) : 0;
    s.color = color & 0xFFFFFF;
    s.alpha = std::clamp(alpha, 0.0, 1.0);
    s.pixelHinting = pixelHinting;
    s.scaleMode = scaleMode;
    if (!caps.empty()) s.caps = caps;
    if (!joints.empty()) s.joints = joints;
    s.miterLimit = miterLimit;
    addCommand(std::make_unique<LineStyleCommand>(std::move(s)));
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    includePoint(cx, cy);
    includePoint(ax, ay);
    addCommand(
        std::make_unique<PolylineCommand>(PolylineCommand::Kind::QUAD, std::vector<double>{cx, cy, ax, ay}));
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
    includePoint(c1x, c1y);
    includePoint(c2x, c2y);
    includePoint(ax, ay);
    addCommand(std::make_unique<PolylineCommand>(PolylineCommand::Kind::CUBIC,
                                                 std::vector<double>{c1x, c1y, c2x, c2y, ax, ay}));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, std::optional<double> eh) {
    // Written as negated tests so that NaN sizes are refused too.
    if (!(w > 0) || !(h > 0)) return;
    // Radii stop at half a side so that opposite corners cannot overlap: width 40 with ellipse
    // width 100 gives 20. An absent ellipse height takes the ellipse width.
    double rx = std::clamp(ew / 2, 0.0, w / 2);
    double ry = std::clamp(eh.value_or(ew) / 2, 0.0, h / 2);
    if (!(rx > 0) || !(ry > 0)) {
        drawRect(x, y, w, h);
        return;
    }
    // segmentsFor counts a full circle and each corner is a quarter of one: radius 100 gives 60,
    // so 15 per corner.
    int segs = std::max(3, segmentsFor(std::max(rx, ry)) / 4);
    std::vector<Point> pts;
    const double pi = M_PI;
    // The corners go round the shape from the top right, with y pointing down. The straight sides
    // arise where one arc's last point joins the next arc's first, so changing the order or
    // direction of one arc would make the outline cross itself.
    ellipseArc(pts, x + w - rx, y + ry, rx, ry, -pi / 2, 0, segs);
    ellipseArc(pts, x + w - rx, y + h - ry, rx, ry, 0, pi / 2, segs);
    ellipseArc(pts, x + rx, y + h - ry, rx, ry, pi / 2, pi, segs);
    ellipseArc(pts, x + rx, y + ry, rx, ry, pi, 3 * pi / 2, segs);
    includeBounds(Rectangle(x, y, w, h));
    addCommand(std::make_unique<ContourCommand>(std::move(pts)));
}

void Graphics::drawCircle(double x, double y, double radius) {
    if (!(radius > 0)) return;
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (!(w > 0) || !(h > 0)) return;
    std::vector<Point> pts;
    int segs = segmentsFor(std::max(w, h) / 2);
    // The arc stops one step short of a full turn, giving segs distinct points, and addContour
    // closes the gap. With 12 segments the last point is at 330 degrees.
    ellipseArc(pts, x + w / 2, y + h / 2, w / 2, h / 2, 0, 2 * M_PI * (segs - 1) / segs, segs - 1);
    includeBounds(Rectangle(x, y, w, h));
    addCommand(std::make_unique<ContourCommand>(std::move(pts)));
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix* matrix, const std::string& spreadMethod,
                                 const std::string& interpolationMethod, double focalPointRatio) {
    auto g = std::make_shared<GradientStyle>();
    g->radial = type == GradientType::RADIAL;
    size_t n = colors.size();
    for (size_t i = 0; i < n; ++i) {
        g->colors.push_back(colors[i] & 0xFFFFFF);
        g->alphas.push_back(std::clamp(i < alphas.size() ? alphas[i] : 1.0, 0.0, 1.0));
        // Missing ratios are spread evenly: three colours get 0, 127.5 and 255. A lone colour gets
        // 0.
        double r = i < ratios.size() ? ratios[i] : (n > 1 ? 255.0 * double(i) / double(n - 1) : 0.0);
        g->ratios.push_back(std::clamp(r, 0.0, 255.0));
    }
    if (matrix)
        g->matrix = *matrix;
    else
        g->matrix.createGradientBox(100, 100);
    g->spread = spreadMethod == SpreadMethod::REFLECT ? 1 : (spreadMethod == SpreadMethod::REPEAT ? 2 : 0);
    g->linearRGB = interpolationMethod == InterpolationMethod::LINEAR_RGB;
    g->focalPointRatio = focalPointRatio;
    FillStyle s;
    // Without colours a NONE fill is still recorded, so that replay ends the previous fill. The
    // colours are checked before g is moved away.
    s.kind = g->colors.empty() ? FillStyle::Kind::NONE : FillStyle::Kind::GRADIENT;
    s.gradient = std::move(g);
    addCommand(std::make_unique<BeginGradientCommand>(std::move(s)));
}

// ---- GradientStyle ----

void GradientStyle::sample(double x, double y, float& r, float& g, float& b, float& a) const {
    r = g = b = a = 0;
    if (colors.empty()) return;
    // Into the gradient's unit square of ±819.2.
    double det = matrix.a * matrix.d - matrix.b * matrix.c;
    // A matrix that flattens the plane has no inverse, so the result stays transparent black.
    if (det == 0) return;
    double dx = x - matrix.tx, dy = y - matrix.ty;
    double gx = (matrix.d * dx - matrix.c * dy) / det;
    double gy = (-matrix.b * dx + matrix.a * dy) / det;
    // A linear gradient runs across the whole square, from 0 at gx = -819.2 through 0.5 at the
    // centre to 1 at 819.2. A radial one runs from 0 at the centre to 1 at the distance 819.2.
    double t = radial ? std::hypot(gx, gy) / 819.2 : (gx + 819.2) / 1638.4;
    if (spread == 1) {
        // Folds t with a period of 2: 1.25 becomes 0.75 and 2.25 becomes 0.25. The absolute value
        // mirrors the side below 0.
        t = std::fmod(std::fabs(t), 2.0);
        if (t > 1) t = 2 - t;
    } else if (spread == 2) {
        // Floor, unlike truncation, brings negative values into range: -0.25 becomes 0.75.
        t = t - std::floor(t);
    } else {
        t = std::clamp(t, 0.0, 1.0);
    }
    double pos = t * 255.0;
    size_t n = colors.size();
    // Becomes the first stop whose ratio is not below pos, which needs ascending ratios. With
    // ratios 0 and 255 and pos 63.75, hi is 1 and f below is 0.25.
    size_t hi = 0;
    while (hi < n && ratios[hi] < pos) ++hi;
    auto comp = [](uint32_t c, int s) { return double((c >> s) & 0xFF) / 255.0; };
    auto toLinear = [this](double v) { return linearRGB ? std::pow(v, 2.2) : v; };
    auto fromLinear = [this](double v) { return linearRGB ? std::pow(v, 1 / 2.2) : v; };
    size_t i0 = hi == 0 ? 0 : hi - 1, i1 = hi >= n ? n - 1 : hi;
    double span = ratios[i1] - ratios[i0];
    double f = span > 0 ? (pos - ratios[i0]) / span : 0;
    // Up to the first stop or past the last there is no pair to mix, so both indexes name that end
    // stop and its colour is used as it is.
    if (hi == 0 || hi >= n) f = 0, i0 = i1;
    auto mix = [&](int s) {
        // With linearRGB the mixing happens on values raised to 2.2 and is converted back: halfway
        // between 0 and 1 gives about 0.73 instead of 0.5.
        return float(fromLinear(toLinear(comp(colors[i0], s)) * (1 - f) + toLinear(comp(colors[i1], s)) * f));
    };
    r = mix(16);
    g = mix(8);
    b = mix(0);
    // Alpha is mixed directly, without the exponent, and is not multiplied into the colour.
    a = float(alphas[i0] * (1 - f) + alphas[i1] * f);
}

}  // namespace displaykit
