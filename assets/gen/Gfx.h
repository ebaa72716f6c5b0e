// Small drawing toolkit over cairo: canvases, colours, outlined shapes,
// gradients, text from the Debian fonts, and a seeded random generator.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

namespace gen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    static Color hex(uint32_t rgb, double a = 1.0) {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
    }
    Color mix(const Color& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Color darker(double t) const { return mix({0, 0, 0, a}, t); }
    Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Color withAlpha(double na) const { return {r, g, b, na}; }
};

// Deterministic generator (splitmix64); every asset seeds its own.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }
    int irange(int a, int b) { return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1)); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t s_;
};

uint64_t hashString(const std::string& s);

// An ARGB image surface with its context; frees both.
class Canvas {
public:
    Canvas(int w, int h, bool smooth = true);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return s_; }
    int w() const { return w_; }
    int h() const { return h_; }
    // Hands the surface to the caller (who must destroy it).
    cairo_surface_t* release();

private:
    cairo_surface_t* s_;
    cairo_t* cr_;
    int w_, h_;
};

enum class Font { Sans, SansBold, MonoBold, Pixel, Serif };

namespace gfx {
void set(cairo_t* cr, const Color& c);
void fillStroke(cairo_t* cr, const Color& fill, const Color& line, double lineWidth);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
// Vertical linear gradient filling the current path.
void fillVGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
void paintVGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
// A thick line with round caps, drawn with an outline.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Color& fill,
          const Color& line, double outline);
// An arrow pointing in direction dir (0 left, 1 down, 2 up, 3 right), centred on (cx, cy).
void arrowPath(cairo_t* cr, double cx, double cy, double size, int dir);
void star(cairo_t* cr, double cx, double cy, double r0, double r1, int points, double rot);

// Text drawn with one of the project's fonts. align: 0 left, 0.5 centre, 1 right of x.
void text(cairo_t* cr, const std::string& s, Font font, double size, double x, double y, const Color& fill,
          double align = 0.0, double outline = 0.0, const Color& outlineColor = {0, 0, 0, 1});
// The advance width of a text.
double textWidth(cairo_t* cr, const std::string& s, Font font, double size);
// The ink box of a text set at the origin (x from the pen, y up is negative).
struct TextInk {
    double x, y, w, h;
};
TextInk textInk(cairo_t* cr, const std::string& s, Font font, double size);
// Makes the text's outline the current path (for effects).
void textPath(cairo_t* cr, const std::string& s, Font font, double size, double x, double y,
              double align = 0.0);
std::string fontFile(Font font);

// The ink box of a surface: the smallest rectangle holding every pixel that is
// not fully transparent (empty, x0 = x1 = 0, when there is none).
struct InkBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void unite(const InkBox& o);
};
InkBox inkOf(cairo_surface_t* s);
}  // namespace gfx

}  // namespace gen
