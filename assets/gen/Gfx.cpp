/*
 * Wraps a cairo surface and its context in an owning canvas, and draws shapes, gradients and text
 * on any cairo context. Shape functions such as roundRect and star only add to the current path,
 * which a fill or stroke then paints and clears, while limb and text build and paint their own.
 * Text calls go through useFont, which takes faces from a per-thread cache, so measuring and
 * drawing agree. inkOf works the other way, reading finished pixels back to find what was drawn.
 */
#include "Gfx.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace gen {

uint64_t hashString(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned char keeps bytes above 127 from sign-extending into the upper bits of h, so the
    // result does not depend on whether plain char is signed.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

Canvas::Canvas(int w, int h, bool smooth) : w_(w), h_(h) {
    s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(s_);
    // Without smoothing a pixel is either covered or not. Text obeys this too, because it is drawn
    // here as a filled path.
    cairo_set_antialias(cr_, smooth ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}
// The null checks serve a canvas that has been through release(), which clears both pointers.
Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (s_) cairo_surface_destroy(s_);
}
// Ends the canvas's drawing life: afterwards cr() and surface() return null, though w() and h()
// still answer. The flush comes first so that pending drawing reaches the pixels.
cairo_surface_t* Canvas::release() {
    cairo_surface_flush(s_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_t* s = s_;
    s_ = nullptr;
    return s;
}

namespace gfx {

void set(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillStroke(cairo_t* cr, const Color& fill, const Color& line, double lineWidth) {
    set(cr, fill);
    if (lineWidth > 0) {
        // Keeps the path for the stroke below. That stroke is centred on the edge, so half of
        // lineWidth lies over the fill and half outside it.
        cairo_fill_preserve(cr);
        set(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners cannot overlap: a 40 by 10 box
    // asked for r = 8 gets 5, which makes its ends half circles.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from any leftover current point to the
    // first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the context into an error state, so flat
    // ellipses keep a sliver of radius.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scaling does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void fillVGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference, so the gradient stays its source after this.
    cairo_pattern_destroy(p);
}

void paintVGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // Covers the whole clip area and leaves the current path alone, unlike the fill in
    // fillVGradient.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Color& fill,
          const Color& line, double outline) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (outline > 0) {
        set(cr, line);
        // The outline is a wider line laid underneath: width 20 with outline 3 strokes 26, leaving
        // 3 visible on each side.
        cairo_set_line_width(cr, width + outline * 2);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }
    set(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void arrowPath(cairo_t* cr, double cx, double cy, double size, int dir) {
    // An arrow pointing up, rotated into place.
    static const double rot[4] = {-M_PI / 2, M_PI, 0, M_PI / 2};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The mask keeps the index inside the table, so dir 5 acts as 1. With y pointing down,
    // positive angles turn clockwise, and -90 degrees makes the up arrow point left.
    cairo_rotate(cr, rot[dir & 3]);
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -s);
    cairo_line_to(cr, s, -s * 0.02);
    cairo_line_to(cr, s * 0.62, s * 0.3);
    cairo_line_to(cr, s * 0.26, -s * 0.06);
    cairo_line_to(cr, s * 0.26, s * 0.9);
    cairo_line_to(cr, -s * 0.26, s * 0.9);
    cairo_line_to(cr, -s * 0.26, -s * 0.06);
    cairo_line_to(cr, -s * 0.62, s * 0.3);
    cairo_line_to(cr, -s, -s * 0.02);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double r0, double r1, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + i * M_PI / points;
        // Even corners lie on r0 and odd ones on r1; five points give ten corners 36 degrees
        // apart, the first at angle rot.
        double r = (i % 2) ? r1 : r0;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

std::string fontFile(Font font) {
    switch (font) {
        case Font::Sans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case Font::SansBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case Font::MonoBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
        case Font::Pixel:
            return "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
        case Font::Serif:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    }
    return "";
}

namespace {
// FreeType faces are not shared between threads: each worker opens its own.
struct ThreadFonts {
    FT_Library lib = nullptr;
    std::map<Font, cairo_font_face_t*> faces;
    ~ThreadFonts() {
        for (auto& f : faces) cairo_font_face_destroy(f.second);
        // The FT library stays alive until the faces are gone; cairo may still hold them.
    }
    cairo_font_face_t* get(Font font) {
        auto it = faces.find(font);
        if (it != faces.end()) return it->second;
        if (!lib) FT_Init_FreeType(&lib);
        std::string file = fontFile(font);
        FT_Face face;
        // A failed open throws before anything is cached, so a later call tries the file again.
        if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
            throw std::runtime_error("missing font " + file + " (run scripts/setup.sh)");
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        faces[font] = cf;
        return cf;
    }
};
thread_local ThreadFonts tFonts;

void useFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, tFonts.get(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // With hinting off, advances scale evenly with size and match the outlines that textPath
    // draws.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& s, Font font, double size) {
    cairo_save(cr);
    useFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    // The advance counts side bearings and trailing spaces, which the ink box from textInk leaves
    // out.
    return e.x_advance;
}

void InkBox::unite(const InkBox& o) {
    // An empty box sits at the origin, so merging it by min and max would drag x0 and y0 to 0.
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

InkBox inkOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    // Starts inside out so the first inked pixel sets all four edges. A lone pixel at (3, 4) gives
    // {3, 4, 4, 5}, as x1 and y1 are exclusive.
    InkBox box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by stride in bytes, since it may exceed the width. The surface must be
        // ARGB32, with alpha in the top byte of each word.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y + 1);
            }
    }
    return box.empty() ? InkBox{} : box;
}

TextInk textInk(cairo_t* cr, const std::string& s, Font font, double size) {
    cairo_save(cr);
    useFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    return {e.x_bearing, e.y_bearing, e.width, e.height};
}

void textPath(cairo_t* cr, const std::string& s, Font font, double size, double x, double y, double align) {
    useFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // With an advance of 80 and align 0.5, x = 200 puts the pen at 160.
    cairo_move_to(cr, x - e.x_advance * align, y);
    cairo_text_path(cr, s.c_str());
}

void text(cairo_t* cr, const std::string& s, Font font, double size, double x, double y, const Color& fill,
          double align, double outline, const Color& outlineColor) {
    cairo_save(cr);
    // Drops any path left by the caller, which would otherwise be outlined and filled with the
    // text.
    cairo_new_path(cr);
    textPath(cr, s, font, size, x, y, align);
    if (outline > 0) {
        set(cr, outlineColor);
        // Doubled because the fill afterwards hides the inner half: outline 3 strokes 6 and shows
        // 3 outside the glyph.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace gfx
}  // namespace gen
