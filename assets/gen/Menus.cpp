// Menu, title, story-menu, pause-screen and dialogue pictures.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Atlas.h"
#include "Generators.h"
#include "Looks.h"
#include "Out.h"
#include "Preview.h"

namespace gen {
namespace {

cairo_surface_t* bubbleText(const std::string& text, double size, const Color& fill, const Color& edge,
                            double wob, int frame) {
    Canvas probe(8, 8);
    double w = gfx::textWidth(probe.cr(), text, Font::SansBold, size);
    int W = static_cast<int>(w + size * 1.2), H = static_cast<int>(size * 1.7);
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    cairo_translate(cr, W / 2.0, H * 0.68);
    cairo_rotate(cr, std::sin(frame * 1.7) * wob);
    double s = 1 + 0.03 * std::sin(frame * 2.1);
    cairo_scale(cr, s, s);
    gfx::text(cr, text, Font::SansBold, size, 4, 6, Color::hex(0x1a1020), 0.5, size * 0.14,
              Color::hex(0x1a1020));
    gfx::text(cr, text, Font::SansBold, size, 0, 0, fill, 0.5, size * 0.1, edge);
    return c.release();
}

void backgrounds() {
    struct B {
        const char* key;
        uint32_t a, b;
    } bgs[] = {{"menuBG", 0xffd84a, 0xff9a3a},
               {"menuDesat", 0xe8e8e8, 0xa8a8a8},
               {"menuBGBlue", 0x5ab0ff, 0x7a5aff}};
    for (auto& b : bgs) {
        Canvas c(1286, 730);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 730, Color::hex(b.a), Color::hex(b.b));
        for (int i = -4; i < 20; ++i) {
            cairo_move_to(cr, i * 120, 0);
            cairo_line_to(cr, i * 120 + 60, 0);
            cairo_line_to(cr, i * 120 + 60 - 400, 730);
            cairo_line_to(cr, i * 120 - 400, 730);
            cairo_close_path(cr);
            gfx::set(cr, Color::hex(0xffffff, 0.12));
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            gfx::arrowPath(cr, 200 + i * 440, 365 + (i % 2 ? -120 : 120), 260, i + 1);
            gfx::set(cr, Color::hex(0xffffff, 0.16));
            cairo_fill(cr);
        }
        Out::writePng("default", std::string("images/") + b.key + ".png", c.surface());
        if (std::string(b.key) == "menuBG") Preview::add("ui", "menuBG", c.surface());
    }
}

void title() {
    {
        Atlas a("default", "palDanceTitle");
        Look l = lookFor("pal");
        for (int i = 0; i <= 30; ++i) {
            Canvas c(700, 700);
            Move m = (i < 15 || i == 30) ? Move::DanceLeft : Move::DanceRight;
            double t = i == 30 ? 0 : (i % 15) / 14.0;
            Pose p = makePose(m, 0, t, l, false);
            p.sit = 1;
            cairo_t* cr = c.cr();
            // The frame stands 50 px below the screen's top: the speaker's foot
            // (frame row 660) stays 10 px above the bottom edge.
            double w = 430, h = 230, floor = 660;
            gfx::roundRect(cr, 350 - w / 2, floor - h, w, h, 20);
            gfx::fillStroke(cr, Color::hex(0x3a3550), l.outline, l.outlineW);
            for (int s = -1; s <= 1; s += 2) {
                gfx::circle(cr, 350 + s * 105, floor - h * 0.45, 72 * (1 + 0.05 * std::sin(t * M_PI)));
                gfx::fillStroke(cr, Color::hex(0x1a1826), l.outline, l.outlineW);
                gfx::circle(cr, 350 + s * 105, floor - h * 0.45, 35);
                gfx::fillStroke(cr, Color::hex(0x4a4566), l.outline, 4);
            }
            drawPuppet(cr, l, p, 350, floor - h + l.legLen * 0.5);
            a.addNumbered("palDance", i, c.release());
        }
        a.writeSparrow();
    }
    {
        Atlas a("default", "logoBumpin");
        for (int i = 0; i < 12; ++i) {
            Canvas c(980, 720);
            cairo_t* cr = c.cr();
            double k = 1 + 0.06 * std::exp(-i * 0.45);
            // The title sets this frame at (-150, -100): the star is drawn in the
            // part of it that lands on the screen, above the banner at y 576.
            cairo_translate(cr, 490, 396);
            cairo_scale(cr, k, k);
            cairo_rotate(cr, -0.06);
            gfx::star(cr, 0, 0, 270, 200, 14, 0.1);
            gfx::fillStroke(cr, Color::hex(0xff5ab0), Color::hex(0x1a1020), 12);
            const char* lines[3] = {"ORVIK", "TAMSEL", "QUAVERLY"};
            const uint32_t cols[3] = {0x42e0ff, 0xffe040, 0x7cff5a};
            for (int j = 0; j < 3; ++j)
                gfx::text(cr, lines[j], Font::SansBold, 92 - j * 5, 0, -88 + j * 103, Color::hex(cols[j]), 0.5,
                          12, Color::hex(0x1a1020));
            a.addNumbered("logo bumpin", i, c.release());
        }
        a.writeSparrow();
        Preview::add("ui", "logoBumpin", a.sheet());
    }
    {
        // The banner stands at (100, 576): its frame, and the lettering with its
        // edge well inside it, keep to the 1180 x 144 left of and above the
        // screen's edges.
        Atlas a("default", "titleEnter");
        const std::string word = "PRESS ENTER TO BEGIN";
        const int W = 1080, H = 136;
        const double edge = 8, margin = 12;
        Canvas probe(8, 8);
        const gfx::TextInk at80 = gfx::textInk(probe.cr(), word, Font::SansBold, 80);
        const double size = 80 * std::min((W - 2 * (edge + margin)) / at80.w, (H - 2 * (edge + margin)) / -at80.y);
        const gfx::TextInk ink = gfx::textInk(probe.cr(), word, Font::SansBold, size);
        const double x = (W - ink.w) / 2 - ink.x, y = (H - ink.h) / 2 - ink.y;
        auto banner = [&](const Color& fill) {
            Canvas c(W, H);
            gfx::text(c.cr(), word, Font::SansBold, size, x, y, fill, 0, edge, Color::hex(0x1a1020));
            return c.release();
        };
        for (int i = 0; i < 6; ++i) {
            double pulse = 0.5 + 0.5 * std::sin(i / 6.0 * 2 * M_PI);
            a.addNumbered("Press Enter to Begin", i, banner(Color::hex(0x42e0ff).mix(Color::hex(0xffffff), pulse * 0.5)));
        }
        for (int i = 0; i < 4; ++i)
            a.addNumbered("ENTER PRESSED", i, banner(i % 2 ? Color::hex(0xffffff) : Color::hex(0xffe040)));
        a.writeSparrow();
    }
    {
        Canvas c(600, 300);
        cairo_t* cr = c.cr();
        gfx::roundRect(cr, 20, 20, 560, 260, 50);
        gfx::fillStroke(cr, Color::hex(0x2a2a40), Color::hex(0xffb030), 10);
        gfx::text(cr, "GAME PORTAL", Font::SansBold, 70, 300, 175, Color::hex(0xffb030), 0.5, 4,
                  Color::hex(0x101018));
        Out::writePng("default", "images/gameportal_logo.png", c.surface());
    }
}

void mainMenuItems() {
    Atlas a("default", "OTQ_main_menu_assets");
    const char* keys[4] = {"story mode", "freeplay", "donate", "options"};
    const uint32_t cols[4] = {0xffe040, 0x42e0ff, 0x7cff5a, 0xff5ab0};
    for (int k = 0; k < 4; ++k) {
        std::string word = keys[k];
        for (auto& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (int i = 0; i < 3; ++i)
            a.addNumbered(std::string(keys[k]) + " basic", i,
                          bubbleText(word, 88, Color::hex(cols[k]), Color::hex(0x1a1020), 0.01, i));
        for (int i = 0; i < 3; ++i)
            a.addNumbered(
                std::string(keys[k]) + " white", i,
                bubbleText(word, 94, Color::hex(0xffffff), Color::hex(cols[k]).darker(0.2), 0.03, i));
    }
    a.writeSparrow();
    Preview::add("ui", "main menu", a.sheet());
}

// A surface cut to its ink and set with the ink's middle at (cx, cy) of a
// new W x H frame. Takes the surface.
cairo_surface_t* placed(cairo_surface_t* s, int W, int H, double cx, double cy) {
    const gfx::InkBox ink = gfx::inkOf(s);
    Canvas c(W, H);
    if (!ink.empty()) {
        cairo_set_source_surface(c.cr(), s, std::round(cx - (ink.x0 + ink.x1) / 2.0),
                                 std::round(cy - (ink.y0 + ink.y1) / 2.0));
        cairo_paint(c.cr());
    }
    cairo_surface_destroy(s);
    return c.release();
}

// A word in outlined letters over a drop shadow, on a loose canvas; every
// measure follows the size.
cairo_surface_t* shadedWord(const std::string& word, double size, const Color& fill, const Color& edge) {
    Canvas probe(8, 8);
    const gfx::TextInk ink = gfx::textInk(probe.cr(), word, Font::SansBold, size);
    Canvas c(static_cast<int>(ink.w + size), static_cast<int>(size * 1.6));
    const double x = size * 0.4 - ink.x, y = size * 1.15;
    gfx::text(c.cr(), word, Font::SansBold, size, x + size * 0.06, y + size * 0.09, Color::hex(0x1a1020, 0.6), 0,
              size * 0.13, Color::hex(0x1a1020, 0.6));
    gfx::text(c.cr(), word, Font::SansBold, size, x, y, fill, 0, size * 0.1, edge);
    return c.release();
}

void storyMenu() {
    // The story menu sets its pictures by its own numbers (on the 1280-wide
    // screen): the week titles are centred and the selected one settles at y
    // 480, the one above it at 360 under the band that ends at 456. The first
    // title (week 0's) places the difficulty selector beside it, at y 476: the
    // left arrow at the title's right edge + 10, the word 130 further, shown
    // 20 px left of that for EASY and HARD and 70 for NORMAL, and the right
    // arrow at the word's x + 50 + the width the word sprite takes from the
    // atlas's first frame. So the titles are cut to their lettering (and 96
    // rows tall, all of which stay under the band), the first frame of the
    // atlas is EASY's, as wide as leaves the right arrow on the screen, and
    // each word is sized and set in its frame to stand between the arrows.
    const int screenW = 1280, titleH = 96;
    const char* names[8] = {"TUTORIAL", "WEEK 1", "WEEK 2", "WEEK 3", "WEEK 4", "WEEK 5", "WEEK 6", "WEEK 7"};
    auto title = [&](const char* name, double size) {
        cairo_surface_t* s = shadedWord(name, size, Color::hex(0xffffff), Color::hex(0x2a2040));
        const gfx::InkBox ink = gfx::inkOf(s);
        return placed(s, ink.x1 - ink.x0 + 4, titleH, (ink.x1 - ink.x0 + 4) / 2.0, titleH / 2.0);
    };
    // The widest title, week 0's, at 356 px: the selector then ends 4 px inside the screen.
    double titleSize = 100;
    {
        cairo_surface_t* s = title(names[0], titleSize);
        titleSize = std::min(64.0, titleSize * 352 / (cairo_image_surface_get_width(s) - 4));
        cairo_surface_destroy(s);
    }
    int firstTitleW = 0;
    for (int i = 0; i < 8; ++i) {
        cairo_surface_t* s = title(names[i], titleSize);
        if (i == 0) firstTitleW = cairo_image_surface_get_width(s);
        Out::writePng("default", "images/storymenu/week" + std::to_string(i) + ".png", s);
        cairo_surface_destroy(s);
    }
    {
        Atlas a("default", "campaign_menu_UI_assets");
        const int arrowW = 76, arrowH = 110;
        auto arrow = [&](int dir, bool pushed) {
            Canvas c(arrowW + 40, arrowH + 40);
            gfx::arrowPath(c.cr(), arrowW / 2.0 + 20, arrowH / 2.0 + 20, pushed ? 56 : 64, dir);
            cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
            gfx::fillStroke(c.cr(), pushed ? Color::hex(0xffffff) : Color::hex(0xffe040), Color::hex(0x1a1020), 6);
            return placed(c.release(), arrowW, arrowH, arrowW / 2.0, arrowH / 2.0);
        };
        cairo_surface_t* probe = arrow(0, false);
        const gfx::InkBox arrowInk = gfx::inkOf(probe);
        cairo_surface_destroy(probe);
        // Where the arrows and words land on the screen.
        const double left = (screenW - firstTitleW) / 2.0 + firstTitleW + 10;
        const int easyW = static_cast<int>(std::min(200.0, std::floor(screenW - 4 - arrowInk.x1 - 180 - left)));
        const double right = left + 180 + easyW;
        const double gapL = left + arrowInk.x1 + 8, gapR = right + arrowInk.x0 - 8;
        struct Word {
            const char* text;
            uint32_t color;
            double frameX;  // where the frame lands: the word's x less its offset
        } words[3] = {{"EASY", 0x7cff5a, left + 110}, {"NORMAL", 0xffe040, left + 60}, {"HARD", 0xff4040, left + 110}};
        const int wordH = 80;
        double wordSize = 60;
        for (const Word& w : words) {
            cairo_surface_t* s = shadedWord(w.text, 100, Color::hex(w.color), Color::hex(0x1a1020));
            const gfx::InkBox ink = gfx::inkOf(s);
            cairo_surface_destroy(s);
            const double lo = std::max(w.frameX, gapL);
            const double hi = w.frameX == left + 60 ? gapR : std::min(w.frameX + easyW, gapR);
            wordSize = std::min(wordSize, 100 * (hi - lo) / (ink.x1 - ink.x0));
        }
        for (const Word& w : words) {
            cairo_surface_t* s = shadedWord(w.text, wordSize, Color::hex(w.color), Color::hex(0x1a1020));
            const gfx::InkBox ink = gfx::inkOf(s);
            const double inkW = ink.x1 - ink.x0;
            const bool normal = w.frameX == left + 60;
            const double lo = std::max(w.frameX, gapL) + inkW / 2;
            const double hi = (normal ? gapR : std::min(w.frameX + easyW, gapR)) - inkW / 2;
            const double middle = std::clamp((gapL + gapR) / 2, lo, std::max(lo, hi)) - w.frameX;
            const int frameW = normal ? static_cast<int>(std::ceil(middle + inkW / 2 + 2)) : easyW;
            a.addNumbered(w.text, 0, placed(s, frameW, wordH, middle, arrowH / 2.0 - 15));
        }
        for (int i = 0; i < 2; ++i) a.addNumbered("arrow left", i, arrow(0, false));
        for (int i = 0; i < 2; ++i) a.addNumbered("arrow push left", i, arrow(0, true));
        for (int i = 0; i < 2; ++i) a.addNumbered("arrow right", i, arrow(3, false));
        for (int i = 0; i < 2; ++i) a.addNumbered("arrow push right", i, arrow(3, true));
        {
            Canvas c(80, 100);
            cairo_t* cr = c.cr();
            cairo_arc(cr, 40, 42, 24, M_PI, 2 * M_PI);
            cairo_set_line_width(cr, 12);
            gfx::set(cr, Color::hex(0xdddddd));
            cairo_stroke(cr);
            gfx::roundRect(cr, 8, 40, 64, 54, 10);
            gfx::fillStroke(cr, Color::hex(0xffd040), Color::hex(0x1a1020), 5);
            a.addNumbered("lock", 0, c.release());
        }
        a.writeSparrow();
    }
    {
        Atlas a("default", "campaign_menu_UI_characters");
        struct M {
            const char* key;
            const char* prefix;
            Move move;
            int frames;
        } menu[] = {{"hero", "HERO idle dance white", Move::Idle, 12},
                    {"hero", "HERO HEY!!", Move::Hey, 8},
                    {"pal", "PAL Dancing Beat WHITE", Move::DanceLeft, 12},
                    {"rival", "Rival idle dance BLACK LINE", Move::Idle, 12},
                    {"ghoul", "ghoul dance idle BLACK LINES", Move::DanceLeft, 12},
                    {"jet", "Jet Idle Dance", Move::Idle, 12},
                    {"diva", "Diva Idle BLACK LINES", Move::Idle, 12},
                    {"duo-frost", "Duo Frost Idle", Move::Idle, 12},
                    {"idol", "IDOL idle Black Lines", Move::Idle, 12},
                    {"brontel", "Brontel Idle BLACK LINES", Move::Idle, 12}};
        std::vector<std::vector<cairo_surface_t*>> drawn;
        for (auto& m : menu) {
            std::string key = m.key;
            drawn.emplace_back();
            Look l = lookFor(key);
            // The menu shows "rival" and "pal" at half size and "hero" at 0.9: fit the yellow band.
            if (key == "idol") l = scaledLook(l, 1 / 0.16);
            if (key == "pal") l = scaledLook(l, 1.5);
            if (key == "hero") l = scaledLook(l, 0.85);
            // Menu figures are white with black lines over the yellow band.
            l.top = l.top.mix(Color::hex(0xffffff), 0.85);
            l.bottom = l.bottom.mix(Color::hex(0xffffff), 0.85);
            l.skin = l.skin.mix(Color::hex(0xffffff), 0.85);
            l.hairC = l.hairC.mix(Color::hex(0xffffff), 0.85);
            l.shoes = l.shoes.mix(Color::hex(0xffffff), 0.85);
            l.accent = l.accent.mix(Color::hex(0xffffff), 0.7);
            l.outline = Color::hex(0x000000);
            if (key == "hero" && m.move == Move::Hey) l = scaledLook(lookFor("hero"), 0.85);
            for (int i = 0; i < m.frames; ++i) {
                double h = l.height * 1.2;
                int W = static_cast<int>(l.height * (key == "duo-frost" || key == "ghoul" ? 1.7 : 1.15));
                Canvas c(W, static_cast<int>(h));
                Pose p = makePose(m.move, 0, i / double(m.frames - 1), l, false);
                if (key == "pal") {
                    p.sit = 1;
                    drawPuppet(c.cr(), l, p, W / 2.0, h - l.legLen * 0.55);
                } else if (key == "duo-frost" || key == "ghoul") {
                    Look b = secondLook(key);
                    b.top = b.top.mix(Color::hex(0xffffff), 0.85);
                    b.skin = b.skin.mix(Color::hex(0xffffff), 0.85);
                    b.hairC = b.hairC.mix(Color::hex(0xffffff), 0.85);
                    b.outline = Color::hex(0x000000);
                    drawPuppet(c.cr(), l, p, W * 0.32, h - 5);
                    drawPuppet(c.cr(), b, makePose(m.move, 0, i / double(m.frames - 1), b, false), W * 0.7,
                               h - 5);
                } else {
                    drawPuppet(c.cr(), l, p, W / 2.0, h - 5);
                }
                drawn.back().push_back(c.release());
            }
        }
        // The week's own figure shows in slot 0, which the story menu made as
        // "rival" at half size, 70 px below the screen's top: a week's animation
        // there is shown at a set share of the slot's width (1.4 for week 6, 0.99
        // for the frost duo, 1 for the rest) whatever its frame's width, scaled
        // about the middle of the rival's frame and lifted by its offset (200 px
        // for the rival, the diva and the duo, none for week 6, 100 for the
        // others). So a frame's width sets the figure's scale, and the figure's
        // rows in its frame where it stands. A figure that would leave the band
        // (y 56 to 456) is drawn again in a frame made for it, standing from
        // y 100 to 446.
        {
            const double rivalH = lookFor("rival").height;
            const int rivalW = static_cast<int>(rivalH * 1.15), rivalFrameH = static_cast<int>(rivalH * 1.2);
            const int slotW = static_cast<int>(rivalW * 0.5);
            const double pivot = rivalFrameH / 2.0, top = 100, bottom = 446;
            for (size_t e = 0; e < drawn.size(); ++e) {
                const std::string key = menu[e].key;
                if (key == "hero" || key == "pal" || key == "rival") continue;
                const double lift = key == "diva" || key == "duo-frost" ? 200 : key == "idol" ? 0 : 100;
                const double share = key == "idol" ? 1.4 : key == "duo-frost" ? 0.99 : 1;
                const int shownW = static_cast<int>(slotW * share);
                gfx::InkBox ink;
                for (auto* f : drawn[e]) ink.unite(gfx::inkOf(f));
                const double k0 = static_cast<double>(shownW) / cairo_image_surface_get_width(drawn[e][0]);
                const double y0 = 70 - lift + pivot + (ink.y0 - pivot) * k0, y1 = y0 + (ink.y1 - ink.y0) * k0;
                if (y0 >= 56 + 4 && y1 <= 456 - 4) continue;
                // The smallest scale that keeps the figure's first row inside its frame.
                const double wanted = std::max(0.05, (pivot + 70 - lift - top) / pivot) * 1.02;
                const int frameW = static_cast<int>(std::lround(shownW / wanted));
                const double k = static_cast<double>(shownW) / frameW;
                const double firstRow = pivot - (70 - lift + pivot - top) / k, rows = (bottom - top) / k;
                const double q = rows / (ink.y1 - ink.y0);
                const int frameH = static_cast<int>(std::ceil(firstRow + rows + 4));
                for (auto*& f : drawn[e]) {
                    Canvas c(frameW, frameH);
                    cairo_t* cr = c.cr();
                    cairo_translate(cr, frameW / 2.0 - q * (ink.x0 + ink.x1) / 2, firstRow - q * ink.y0);
                    cairo_scale(cr, q, q);
                    cairo_set_source_surface(cr, f, 0, 0);
                    cairo_paint(cr);
                    cairo_surface_destroy(f);
                    f = c.release();
                }
            }
        }
        for (size_t e = 0; e < drawn.size(); ++e)
            for (size_t i = 0; i < drawn[e].size(); ++i)
                a.addNumbered(menu[e].prefix, static_cast<int>(i), drawn[e][i]);
        a.writeSparrow();
        Preview::add("ui", "story menu figures", a.sheet());
    }
}

void altPause() {
    {
        Canvas c(1280, 720);
        gfx::paintVGradient(c.cr(), 0, 720, Color::hex(0x1a2a5a), Color::hex(0x5a2a6a));
        for (int i = 0; i < 30; ++i) {
            gfx::star(c.cr(), (i * 197) % 1280, (i * 131) % 720, 20, 8, 5, i);
            gfx::set(c.cr(), Color::hex(0xffffff, 0.2));
            cairo_fill(c.cr());
        }
        Out::writePng("default", "images/pauseAlt/pauseBG.png", c.surface());
    }
    {
        Atlas a("default", "pauseAlt/heroLol");
        Look l = lookFor("hero");
        for (int i = 0; i < 8; ++i) {
            Canvas c(460, 470);
            Pose p = makePose(Move::Hey, 0, 0.5, l, false);
            p.tilt = std::sin(i / 8.0 * 2 * M_PI) * 0.25;
            p.mouth = 0.9;
            drawPuppet(c.cr(), l, p, 230, 455);
            a.addNumbered("funnyThing", i, c.release());
        }
        a.writeSparrow();
    }
    {
        Atlas a("default", "pauseAlt/pauseUI");
        auto button = [](const char* word, bool yellow) {
            Canvas c(340, 130);
            gfx::roundRect(c.cr(), 8, 8, 324, 114, 30);
            gfx::fillStroke(c.cr(), yellow ? Color::hex(0xffd23f) : Color::hex(0x3a7ad9),
                            Color::hex(0x1a1020), 8);
            gfx::text(c.cr(), word, Font::SansBold, 56, 170, 86, Color::hex(0xffffff), 0.5, 5,
                      Color::hex(0x1a1020));
            return c.release();
        };
        a.addNumbered("bluereplay", 0, button("REPLAY", false));
        a.addNumbered("yellowreplay", 0, button("REPLAY", true));
        a.addNumbered("bluecancel", 0, button("CANCEL", false));
        a.addNumbered("cancelyellow", 0, button("CANCEL", true));
        a.writeSparrow();
    }
}

// A speech box opening over n frames; the last is the box at rest. The box is
// shown 5.4 times larger, centred, from y 45: the box itself lies in the lower
// part of the frame, under the typed text (y 500 on screen).
cairo_surface_t* speechBox(double open, const Color& fill, const Color& line, bool spiky) {
    const int w = 236, h = 120;
    Canvas c(w, h, false);
    cairo_t* cr = c.cr();
    double k = std::min(1.0, open);
    double bw = 216 * (0.35 + 0.65 * k), bh = 40 * (0.3 + 0.7 * k);
    double x = std::floor((w - bw) / 2), y = std::floor(116 - bh);
    cairo_set_line_width(cr, 2);
    if (spiky) {
        gfx::star(cr, w / 2.0, y + bh / 2, bw * 0.56, bw * 0.5, 22, 0.1);
        cairo_save(cr);
        cairo_restore(cr);
        gfx::set(cr, line);
        cairo_fill(cr);
    }
    gfx::roundRect(cr, x, y, bw, bh, 4);
    gfx::fillStroke(cr, fill, line, 2);
    if (k > 0.6) {
        // The tail pointing up at the speaker.
        cairo_move_to(cr, x + 30, y + 1);
        cairo_line_to(cr, x + 22, y - 10 * k);
        cairo_line_to(cr, x + 44, y + 1);
        cairo_close_path(cr);
        gfx::fillStroke(cr, fill, line, 2);
        cairo_rectangle(cr, x + 30, y, 13, 2);
        gfx::set(cr, fill);
        cairo_fill(cr);
    }
    return c.release();
}

void dialogue() {
    struct Box {
        const char* lib;
        const char* key;
        const char* prefix;
        int frames;
        uint32_t fill, line;
        bool spiky;
    } boxes[] = {
        {"week6", "retro/pixelUI/dialogueBox-pixel", "Text Box Appear", 5, 0xfff8e8, 0x5a3a2a, false},
        {"week6", "retro/pixelUI/dialogueBox-idolMad", "IDOL ANGRY IMPACT SPEECH", 5, 0xffe0e0, 0xa02020,
         true},
        {"week6", "retro/pixelUI/dialogueBox-evil", "Wraith Textbox spawn", 12, 0x2a0a1a, 0xff3050, false},
        {"week7", "Text_Boxes", "Brontel Textbox", 12, 0x1a1a2a, 0xffffff, false}};
    for (auto& b : boxes) {
        Atlas a(b.lib, b.key);
        for (int i = 0; i < b.frames; ++i)
            a.addNumbered(b.prefix, i,
                          speechBox((i + 1.0) / b.frames, Color::hex(b.fill), Color::hex(b.line), b.spiky));
        a.writeSparrow();
    }
    // Portraits: head and shoulders sliding in over four frames, sized for the
    // box's screen layout (pixel ones are shown 5.4 times larger across the screen,
    // the others 1.3 times (left) or twice (right) their size).
    auto portrait = [](const std::string& key, int i, bool pixel, bool right) {
        Look l = lookFor(key);
        if (isPixelKey(key)) l = lookFor(key == "hero-pixel" ? "hero" : key == "idol" ? "hero" : key);
        if (key == "idol") l = scaledLook(lookFor("idol"), 1 / 0.16);
        double t = i / 3.0;
        int W, H;
        double cx, cy, r;
        if (pixel) {
            W = 236, H = 80, r = 17, cx = right ? 192 : 48, cy = 42;
        } else if (right) {
            W = 200, H = 130, r = 38, cx = 100, cy = 58;
        } else {
            W = 300, H = 220, r = 62, cx = 150, cy = 104;
        }
        Canvas c(W, H, !pixel);
        cairo_t* cr = c.cr();
        Look pl = l;
        pl.facing = right ? -1 : 1;
        double scale = r / pl.headR;
        pl.outlineW = pixel ? 1 / scale : pl.outlineW;
        double slide = (1 - t) * r * 1.2 * (right ? 1 : -1);
        cairo_push_group(cr);
        // Shoulders.
        gfx::ellipse(cr, cx + slide, cy + r * 1.75, r * 1.5, r * 0.9);
        gfx::fillStroke(cr, l.top, l.outline, pixel ? 1 : l.outlineW * scale);
        Pose p;
        p.mouth = 0.3;
        p.eyes = key == "idol" ? 0 : 0;
        drawHead(cr, pl, p, cx + slide, cy, scale);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4 + 0.6 * t);
        return c.release();
    };
    struct P {
        const char* lib;
        const char* atlas;
        const char* prefix;
        const char* key;
        bool pixel, right;
    } ps[] = {{"week7", "Potraits", "Pap Portrait Enter", "pie", false, false},
              {"week7", "Potraits", "Umbra Portrait Enter", "umbra", false, false},
              {"week7", "Potraits", "Sprout Portrait Enter", "sprout", false, false},
              {"week7", "Potraits", "Shade Potrait Enter", "shade", false, false},
              {"week7", "brontelPotrait", "Brontel2 Portrait Enter", "brontel2", false, false},
              {"week7", "brontelPotrait", "Brontel3 Portrait Enter", "brontel3", false, false},
              {"week7", "brontelPotrait", "Brontel Portrait Enter0", "brontel", false, false},
              {"week6", "retro/idolPortrait", "Idol Portrait Enter", "idol", true, false},
              {"week7", "heroPortrait", "Hero portrait enter", "hero", false, true},
              {"week6", "retro/heroPortrait", "Hero portrait enter", "hero-pixel", true, true}};
    std::map<std::string, std::unique_ptr<Atlas>> atlases;
    for (auto& p : ps) {
        auto& a = atlases[p.atlas];
        if (!a) a = std::make_unique<Atlas>(p.lib, p.atlas);
        std::string pre = p.prefix;
        for (int i = 0; i < 4; ++i) a->addNumbered(pre, i, portrait(p.key, i, p.pixel, p.right));
    }
    for (auto& a : atlases) a.second->writeSparrow();
    {
        Canvas c(70, 70, false);
        Look l = lookFor("wraith");
        Pose p;
        p.eyes = 0;
        drawHead(c.cr(), l, p, 35, 38, 25 / l.headR);
        Out::writePng("week6", "images/retro/wraithFaceForward.png", c.surface());
    }
    {
        Canvas c(20, 16, false);
        gfx::arrowPath(c.cr(), 10, 8, 14, 3);
        gfx::fillStroke(c.cr(), Color::hex(0xffffff), Color::hex(0x3a2a2a), 1);
        Out::writePng("week6", "images/retro/pixelUI/hand_textbox.png", c.surface());
    }
    {
        Atlas a("week6", "retro/idolCrazy");
        Look l = lookFor("idol-angry");
        for (int i = 0; i < 20; ++i) {
            Canvas c(100, 100, false);
            double t = i / 19.0;
            Pose p = makePose(Move::Scared, 0, t, l, false);
            p.glow = std::max(0.0, (t - 0.5) * 2);
            p.alpha = t > 0.9 ? (1 - t) * 10 : 1;
            drawPuppet(c.cr(), l, p, 50, 95);
            if (t > 0.6) {
                gfx::star(c.cr(), 50, 60, 45 * (t - 0.5), 20 * (t - 0.5), 10, t * 3);
                gfx::set(c.cr(), Color::hex(0xff3050, 1 - t * 0.8));
                cairo_fill(c.cr());
            }
            a.addNumbered("Idol Pre Explosion", i, c.release());
        }
        a.writeSparrow();
    }
}

}  // namespace

void addMenuJobs(std::vector<Job>& jobs) {
    jobs.push_back({"backgrounds", backgrounds});
    jobs.push_back({"title", title});
    jobs.push_back({"main menu", mainMenuItems});
    jobs.push_back({"story menu", storyMenu});
    jobs.push_back({"alt pause", altPause});
    jobs.push_back({"dialogue", dialogue});
}

}  // namespace gen
