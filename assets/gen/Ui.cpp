// Play-field pictures: notes and receptors, pixel arrow sheets, ratings,
// combo digits, count-in words, the health bar, the icon grid and the
// sprite-letter alphabet.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Atlas.h"
#include "Generators.h"
#include "Looks.h"
#include "Out.h"
#include "Preview.h"

namespace gen {
namespace {

const uint32_t kLaneColor[4] = {0xc24b99, 0x00e5ff, 0x12fa05, 0xf9393f};
const char* kLaneName[4] = {"purple", "blue", "green", "red"};
const char* kDirWord[4] = {"left", "down", "up", "right"};
const char* kArrowWord[4] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};

cairo_surface_t* arrowFrame(int lane, int kind, double t) {
    // kind 0 note, 1 receptor, 2 pressed, 3 confirm
    const int S = 160;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    Color col = Color::hex(kLaneColor[lane]);
    double size = 132;
    Color fill = col, line = Color::hex(0x101018);
    if (kind == 1) fill = Color::hex(0x87a3ad), line = Color::hex(0x1c2226);
    if (kind == 2) size = 132 - 14 * (1 - t), fill = col.mix(Color::hex(0x87a3ad), 0.45);
    if (kind == 3) {
        size = 140 + 8 * (1 - t);
        fill = col.lighter(0.35 * (1 - t));
        // Glow.
        cairo_pattern_t* g = cairo_pattern_create_radial(S / 2, S / 2, 20, S / 2, S / 2, S / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.7 * (1 - t * 0.6));
        cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    gfx::arrowPath(cr, S / 2, S / 2, size, lane);
    cairo_set_line_width(cr, 14);
    gfx::set(cr, line);
    cairo_stroke_preserve(cr);
    gfx::set(cr, fill);
    cairo_fill_preserve(cr);
    // Highlight inside.
    cairo_save(cr);
    cairo_clip(cr);
    gfx::arrowPath(cr, S / 2, S / 2 - 6, size * 0.8, lane);
    gfx::set(cr, Color::hex(0xffffff, kind == 1 ? 0.18 : 0.28));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.release();
}

cairo_surface_t* holdFrame(int lane, bool end) {
    int w = 50, h = end ? 64 : 44;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Color col = Color::hex(kLaneColor[lane]);
    if (end) {
        gfx::roundRect(cr, 6, -20, w - 12, h + 14, 18);
    } else {
        cairo_rectangle(cr, 6, -2, w - 12, h + 4);
    }
    gfx::set(cr, col);
    cairo_fill_preserve(cr);
    gfx::set(cr, Color::hex(0x101018));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 14, 0, 6, h - (end ? 16 : 0));
    gfx::set(cr, Color::hex(0xffffff, 0.35));
    cairo_fill(cr);
    return c.release();
}

void noteAssets() {
    Atlas a("shared", "NOTE_assets");
    // A note head comes first: it sets the size of a sprite before it plays anything.
    for (int l = 0; l < 4; ++l) a.addNumbered(std::string(kLaneName[l]) + "0", 0, arrowFrame(l, 0, 0));
    for (int l = 0; l < 4; ++l) {
        a.addNumbered(kLaneName[l] + std::string(" hold piece"), 0, holdFrame(l, false));
        a.addNumbered(l == 0 ? "pruple end hold" : kLaneName[l] + std::string(" hold end"), 0,
                      holdFrame(l, true));
        a.addNumbered(kArrowWord[l], 0, arrowFrame(l, 1, 0));
        for (int i = 0; i < 4; ++i)
            a.addNumbered(kDirWord[l] + std::string(" press"), i, arrowFrame(l, 2, i / 3.0));
        for (int i = 0; i < 4; ++i)
            a.addNumbered(kDirWord[l] + std::string(" confirm"), i, arrowFrame(l, 3, i / 3.0));
    }
    a.writeSparrow();
    Preview::add("ui", "NOTE_assets", a.sheet());
}

// Pixel arrow cells are drawn on a 17 x 17 grid without smoothing.
void pixelArrow(cairo_t* cr, int cx, int cy, int lane, int kind) {
    Color col = Color::hex(kLaneColor[lane]);
    Color fill = kind == 0 ? Color::hex(0x9ab0bc) : (kind == 2 ? col.mix(Color::hex(0x9ab0bc), 0.5) : col);
    if (kind == 3) fill = col.lighter(0.3);
    if (kind == 4) fill = col.lighter(0.6);
    gfx::arrowPath(cr, cx + 8.5, cy + 8.5, 14, lane);
    gfx::set(cr, Color::hex(0x14141c));
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    gfx::set(cr, fill);
    cairo_fill(cr);
}

void pixelArrows() {
    // Cells row by row, four per row: 0-3 receptors, 4-7 notes, 8-11 pressed, 12-19 confirm.
    Canvas c(68, 85, false);
    for (int row = 0; row < 5; ++row)
        for (int l = 0; l < 4; ++l) {
            int kind = row == 0 ? 0 : row == 1 ? 1 : row == 2 ? 2 : row == 3 ? 3 : 4;
            pixelArrow(c.cr(), l * 17, row * 17, l, kind);
        }
    Out::writePng("week6", "images/retro/pixelUI/arrows-pixels.png", c.surface());
    Canvas e(28, 12, false);
    for (int l = 0; l < 4; ++l) {
        Color col = Color::hex(kLaneColor[l]);
        cairo_t* cr = e.cr();
        gfx::set(cr, Color::hex(0x14141c));
        cairo_rectangle(cr, l * 7 + 1, 0, 5, 6);
        cairo_fill(cr);
        gfx::set(cr, col);
        cairo_rectangle(cr, l * 7 + 2, 0, 3, 6);
        cairo_fill(cr);
        gfx::set(cr, Color::hex(0x14141c));
        cairo_rectangle(cr, l * 7 + 1, 6, 5, 5);
        cairo_fill(cr);
        gfx::set(cr, col);
        cairo_rectangle(cr, l * 7 + 2, 6, 3, 4);
        cairo_fill(cr);
    }
    Out::writePng("week6", "images/retro/pixelUI/arrowEnds.png", e.surface());
}

// A word in chunky outlined letters, tilted a little.
cairo_surface_t* wordImage(const std::string& text, double size, const Color& fill, const Color& shade,
                           double tilt, bool pixel, double pad = 0.8) {
    Canvas probe(8, 8);
    double w = gfx::textWidth(probe.cr(), text, pixel ? Font::Pixel : Font::SansBold, size) + size * pad;
    int W = static_cast<int>(w), H = static_cast<int>(size * 1.6);
    Canvas c(W, H, !pixel);
    cairo_t* cr = c.cr();
    cairo_translate(cr, W / 2.0, H / 2.0);
    cairo_rotate(cr, tilt);
    Font f = pixel ? Font::Pixel : Font::SansBold;
    double ow = pixel ? std::max(1.0, size * 0.08) : size * 0.12;
    gfx::text(cr, text, f, size, 0, size * 0.36 + ow * 0.5, Color::hex(0x1a1020), 0.5, ow * 1.6,
              Color::hex(0x1a1020));
    gfx::text(cr, text, f, size, 0, size * 0.36, shade, 0.5, ow, Color::hex(0x1a1020));
    cairo_save(cr);
    cairo_new_path(cr);
    gfx::textPath(cr, text, f, size, 0, size * 0.36, 0.5);
    cairo_clip(cr);
    gfx::paintVGradient(cr, -size * 0.6, size * 0.1, fill.lighter(0.3), fill);
    cairo_restore(cr);
    return c.release();
}

void ratingsAndDigits() {
    struct R {
        const char* key;
        const char* word;
        uint32_t c;
    } ratings[] = {{"sick", "SICK!!", 0x42e0ff},
                   {"good", "GOOD!", 0x7cff5a},
                   {"bad", "BAD", 0xffb33a},
                   {"shit", "SHIT", 0x9a7a5a}};
    for (auto& r : ratings) {
        Color c = Color::hex(r.c);
        cairo_surface_t* s = wordImage(r.word, 110, c, c.darker(0.35), -0.08, false);
        Out::writePng("shared", std::string("images/") + r.key + ".png", s);
        Preview::add("ui", r.key, s);
        cairo_surface_destroy(s);
        s = wordImage(r.word, 16, c, c.darker(0.35), 0, true);
        Out::writePng("week6", std::string("images/retro/pixelUI/") + r.key + "-pixel.png", s);
        cairo_surface_destroy(s);
    }
    for (int d = 0; d < 10; ++d) {
        std::string t = std::to_string(d);
        Color c = Color::hex(0xffffff);
        // Digits stand 43 px apart on screen: shown at half size, or six times for pixel art.
        cairo_surface_t* s = wordImage(t, 100, c, Color::hex(0xb0c8ff), 0, false, 0.3);
        Out::writePng("shared", "images/num" + t + ".png", s);
        cairo_surface_destroy(s);
        s = wordImage(t, 10, c, Color::hex(0xb0c8ff), 0, true, 0.2);
        Out::writePng("week6", "images/retro/pixelUI/num" + t + "-pixel.png", s);
        cairo_surface_destroy(s);
    }
    struct W {
        const char* key;
        const char* word;
        uint32_t c;
    } words[] = {{"ready", "READY?", 0xff5ab0}, {"set", "SET...", 0x5ab0ff}, {"go", "GO!", 0xffe040}};
    for (auto& w : words) {
        Color c = Color::hex(w.c);
        cairo_surface_t* s = wordImage(w.word, 190, c, c.darker(0.3), -0.05, false);
        Out::writePng("shared", std::string("images/") + w.key + ".png", s);
        Preview::add("ui", w.key, s);
        cairo_surface_destroy(s);
    }
    const char* pix[3][2] = {{"ready-pixel", "READY?"}, {"set-pixel", "SET"}, {"date-pixel", "DATE!"}};
    for (int i = 0; i < 3; ++i) {
        Color c = Color::hex(words[i].c);
        cairo_surface_t* s = wordImage(pix[i][1], 24, c, c.darker(0.3), 0, true);
        Out::writePng("week6", std::string("images/retro/pixelUI/") + pix[i][0] + ".png", s);
        cairo_surface_destroy(s);
    }
}

void healthBar() {
    Canvas c(601, 19);
    cairo_t* cr = c.cr();
    gfx::roundRect(cr, 0, 0, 601, 19, 4);
    gfx::set(cr, Color::hex(0x000000));
    cairo_fill(cr);
    gfx::roundRect(cr, 2, 2, 597, 15, 3);
    gfx::set(cr, Color::hex(0x2a2a35));
    cairo_fill(cr);
    Out::writePng("shared", "images/healthBar.png", c.surface());
}

void iconGrid() {
    // 10 cells per row, 150 x 150 each; the cells the icon table names.
    struct Cell {
        int cell;
        const char* key;
        bool losing;
    };
    std::vector<Cell> cells = {
        {0, "hero", false},        {1, "hero", true},        {2, "ghoul", false},     {3, "ghoul", true},
        {4, "jet", false},         {5, "jet", true},         {6, "diva", false},      {7, "diva", true},
        {8, "soldier", false},     {9, "soldier", true},     {10, "face", false},     {11, "face", true},
        {12, "rival", false},      {13, "rival", true},      {14, "hero-old", false}, {15, "hero-old", true},
        {16, "pal", false},        {17, "duo-frost", false}, {19, "beast", false},    {20, "beast", true},
        {21, "hero-pixel", false}, {22, "idol", false},      {23, "wraith", false},   {24, "brontel", false},
        {25, "brontel", true},     {26, "brontel2", false},  {27, "brontel2", true},  {28, "brontel3", false},
        {29, "brontel3", true},    {30, "pie", false},       {31, "pie", true},       {32, "umbra", false},
        {33, "umbra", true},       {34, "sprout", false},    {35, "sprout", true},    {36, "shade", false},
        {37, "shade", true}};
    // Each face is drawn on a loose canvas first, then fitted into the part of
    // its cell that stays clear of everything around it: 8 px of transparent
    // gutter at the sides (a smoothed icon samples no neighbour), rows 24 to
    // 112 in height. The play state sets its icons' middle on the health bar
    // and the score line 46 px below the bar's top, which the cell's rows from
    // 121 down would reach (113 while an icon swells on a beat); with the bar at
    // the top of the screen the cell's first 21 rows stand above it.
    const double boxX0 = 8, boxX1 = 142, boxY0 = 24, boxY1 = 112;
    const int loose = 300, pixelLoose = 25;
    struct Drawn {
        cairo_surface_t* s;
        bool pixel;
        gfx::InkBox ink;
    };
    std::vector<Drawn> drawn;
    std::map<std::string, gfx::InkBox> keyInk;
    for (auto& e : cells) {
        std::string key = e.key;
        Look l = lookFor(key);
        bool pixel = isPixelKey(key);
        if (pixel) l = lookFor(key == "hero-pixel" ? "hero" : key);
        if (key == "idol" || key == "wraith") l = scaledLook(l, 1 / 0.16);
        Pose p;
        p.eyes = e.losing ? 2 : 0;
        p.frown = e.losing;
        p.mouth = e.losing ? 0 : 0.25;
        if (e.losing) p.tint = 0;
        l.facing = 1;  // icons face right; the player's icon is mirrored by its animation
        double scale = 52.0 / l.headR;
        if (l.body == Body::Monster) scale = 45.0 / l.headR;
        cairo_surface_t* s = nullptr;
        if (pixel) {
            // Pixel faces: drawn small, blown up later without smoothing.
            Canvas small(pixelLoose, pixelLoose, false);
            Look sl = scaledLook(l, 1);
            sl.outlineW = 1;
            drawHead(small.cr(), sl, p, 12.5, 14, 8.0 / l.headR);
            s = small.release();
        } else {
            Canvas c(loose, loose);
            cairo_t* cr = c.cr();
            const double x = (loose - 150) / 2.0, y = (loose - 150) / 2.0;
            if (key == "duo-frost") {
                Look d = secondLook(key);
                d.facing = 1;
                drawHead(cr, l, p, x + 50, y + 82, 34.0 / l.headR);
                drawHead(cr, d, p, x + 100, y + 82, 34.0 / d.headR);
            } else if (key == "ghoul") {
                Look d = secondLook(key);
                d.facing = 1;
                drawHead(cr, d, p, x + 98, y + 82, 36.0 / d.headR);
                drawHead(cr, l, p, x + 55, y + 80, 38.0 / l.headR);
            } else {
                drawHead(cr, l, p, x + 75, y + 82, scale);
            }
            s = c.release();
        }
        drawn.push_back({s, pixel, gfx::inkOf(s)});
        keyInk[key].unite(drawn.back().ink);
    }
    Canvas c(1500, 600);
    cairo_t* cr = c.cr();
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& e = cells[i];
        const Drawn& d = drawn[i];
        // One fit per key, so a side's normal and losing faces match in size and place.
        const gfx::InkBox& ink = keyInk[e.key];
        if (ink.empty()) continue;
        const double iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
        double k = std::min({1.0, (boxX1 - boxX0) / iw, (boxY1 - boxY0) / ih});
        if (d.pixel) k = std::floor(std::min((boxX1 - boxX0) / iw, (boxY1 - boxY0) / ih));
        const double cellX = (e.cell % 10) * 150, cellY = (e.cell / 10) * 150;
        cairo_save(cr);
        cairo_rectangle(cr, cellX + boxX0, cellY + boxY0, boxX1 - boxX0, boxY1 - boxY0);
        cairo_clip(cr);
        // The ink's middle on the box's middle, in whole pixels for pixel art.
        double tx = cellX + (boxX0 + boxX1) / 2 - k * (ink.x0 + iw / 2);
        double ty = cellY + (boxY0 + boxY1) / 2 - k * (ink.y0 + ih / 2);
        if (d.pixel) tx = std::round(tx), ty = std::round(ty);
        cairo_translate(cr, tx, ty);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, d.s, 0, 0);
        if (d.pixel) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    for (auto& d : drawn) cairo_surface_destroy(d.s);
    Out::writePng("default", "images/iconGrid.png", c.surface());
    Preview::add("ui", "iconGrid", c.surface());
}

// The sprite-letter alphabet: bold, capital and lower-case letters, digits and symbols.
void letters() {
    Atlas a("default", "letters");
    // Plain glyphs (capitals, lower case, digits, symbols): dark with a light edge.
    auto glyph = [&](const std::string& s, int frame, double size) {
        Canvas probe(8, 8);
        const Font f = Font::SansBold;
        double w = gfx::textWidth(probe.cr(), s, f, size) + size * 0.22;
        int W = static_cast<int>(w) + 8, H = static_cast<int>(size * 1.3);
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        double wob = (frame - 1) * size * 0.02;
        cairo_translate(cr, W / 2.0, H * 0.78 + wob);
        cairo_rotate(cr, (frame - 1) * 0.025);
        gfx::text(cr, s, f, size, 0, 0, Color::hex(0x111111), 0.5, size * 0.04, Color::hex(0xffffff));
        return c.release();
    };
    // Bold glyphs make the menus' rows. A frame is the letter's ink, its outline
    // and two pixels each side, since a row sets each letter at the right edge
    // of the one before; the tops of capitals share one line two pixels under
    // the frame's top. At 44 px a row of two dozen letters fits across the
    // screen, and a row's letters keep to the upper 43 pixels of the 44 between
    // the lowest row the menus show (y 657.6) and their bottom text line.
    auto bold = [&](const std::string& s, int frame) {
        const double size = 44, edge = 4, cap = 0.729 * size;
        Canvas probe(8, 8);
        gfx::TextInk ink = gfx::textInk(probe.cr(), s, Font::SansBold, size);
        const int W = static_cast<int>(std::ceil(ink.w + 2 * edge + 4));
        const int H = static_cast<int>(std::ceil(cap + 2 * edge + 4 + size * 0.25));
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        cairo_translate(cr, W / 2.0, 2 + edge + cap + (frame - 1) * 0.4);
        cairo_rotate(cr, (frame - 1) * 0.02);
        gfx::text(cr, s, Font::SansBold, size, -(ink.x + ink.w / 2), 0, Color::hex(0xffffff), 0, edge,
                  Color::hex(0x111111));
        return c.release();
    };
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        std::string lo(1, ch), up(1, static_cast<char>(ch - 32));
        for (int i = 0; i < 3; ++i) {
            a.addNumbered(up + " bold", i, bold(up, i));
            a.addNumbered(up + " capital", i, glyph(up, i, 60));
            a.addNumbered(lo + " lowercase", i, glyph(lo, i, 60));
        }
    }
    for (char ch = '0'; ch <= '9'; ++ch)
        for (int i = 0; i < 3; ++i)
            a.addNumbered(std::string(1, ch), i, glyph(std::string(1, ch), i, 60));
    struct Sym {
        const char* ch;
        const char* name;
    } syms[] = {{"!", "exclamation point"}, {"'", "apostraphie"}, {".", "period"}, {"?", "question mark"}};
    for (auto& s : syms)
        for (int i = 0; i < 3; ++i) a.addNumbered(s.name, i, glyph(s.ch, i, 60));
    const std::string symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";
    for (char ch : symbols)
        for (int i = 0; i < 3; ++i)
            a.addNumbered(std::string(1, ch) + " bold", i, bold(std::string(1, ch), i));
    a.writeSparrow();
    Preview::add("ui", "letters", a.sheet());
}

}  // namespace

void addUiJobs(std::vector<Job>& jobs) {
    jobs.push_back({"notes", noteAssets});
    jobs.push_back({"pixel arrows", pixelArrows});
    jobs.push_back({"ratings", ratingsAndDigits});
    jobs.push_back({"health bar", healthBar});
    jobs.push_back({"icons", iconGrid});
    jobs.push_back({"letters", letters});
}

}  // namespace gen
