// Stage scenery: every background, prop and stage dancer the stages load.
#include <cmath>

#include "Atlas.h"
#include "Generators.h"
#include "Looks.h"
#include "Out.h"
#include "Preview.h"

namespace gen {
namespace {

// Paints the stage scenery from code with cairo and writes it as asset files. addStageJobs
// registers one function per stage; each draws on canvases, then saves single pictures through png
// or Out::writePng, or adds frames to an Atlas and writes that once all frames are in. Random
// placement comes from generators with fixed seeds, and animations rely on this: drawing every
// frame from the same seed keeps the scenery in place while one parameter changes. The lambdas
// that return a released surface pass it to their caller, which destroys it after writing a single
// picture or hands it to the atlas.
void png(const std::string& lib, const std::string& key, Canvas& c) {
    Out::writePng(lib, "images/" + key + ".png", c.surface());
}

// Scatters n dots over the top maxY part of the area: with h 1400 and maxY 0.5 they stay above y
// 700. Each star takes its position, size and opacity from the generator in a fixed order, so the
// same arguments give the same sky.
void stars(cairo_t* cr, int w, int h, int n, uint64_t seed, double maxY) {
    Rng r(seed);
    for (int i = 0; i < n; ++i) {
        double x = r.range(0, w), y = r.range(0, h * maxY), s = r.range(1, 3.2);
        gfx::circle(cr, x, y, s);
        gfx::set(cr, Color::hex(0xffffff, r.range(0.3, 0.9)));
        cairo_fill(cr);
    }
}

// Lays buildings from left to right until the width is covered, with their feet on baseY. Pass
// null for windows to get plain silhouettes; winChance is then ignored.
void skyline(cairo_t* cr, int w, double baseY, double minH, double maxH, const Color& c, uint64_t seed,
             const Color* windows, double winChance) {
    Rng r(seed);
    // Starts left of the canvas so that the first building is cut by the edge and no gap shows
    // there.
    double x = -20;
    while (x < w) {
        // The order of the draws is width, height, one chance per window slot, then the gap.
        // metroStage repeats this sequence to place its lit windows, so a change to the order, the
        // ranges or the window grid here must be made there too.
        double bw = r.range(70, 190), bh = r.range(minH, maxH);
        cairo_rectangle(cr, x, baseY - bh, bw, bh + 2);
        gfx::set(cr, c);
        cairo_fill(cr);
        // Window slots are 26 apart across and 34 apart down, inside a margin. A building 100 wide
        // and 250 high gets 3 columns and 7 rows of slots, and each slot is filled with
        // probability winChance.
        if (windows)
            for (double wy = baseY - bh + 18; wy < baseY - 20; wy += 34)
                for (double wx = x + 12; wx < x + bw - 20; wx += 26)
                    if (r.chance(winChance)) {
                        cairo_rectangle(cr, wx, wy, 12, 18);
                        gfx::set(cr, *windows);
                        cairo_fill(cr);
                    }
        x += bw + r.range(4, 20);
    }
}

// ---- "stage" ----
void stageStage() {
    {
        Canvas c(2600, 1400);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 1400, Color::hex(0x1b1030), Color::hex(0x3a2050));
        // Brick pattern.
        for (int y = 0; y < 1400; y += 60)
            for (int x = (y / 60) % 2 * 60; x < 2600; x += 120) {
                // Each brick is inset by 3 in its 120 by 60 cell, which leaves a 6-pixel joint.
                // Odd rows start 60 to the right, half a brick, to give the usual bond.
                gfx::roundRect(cr, x + 3, y + 3, 114, 54, 6);
                gfx::set(cr, Color::hex(0x2a1a44, 0.6));
                cairo_fill(cr);
            }
        for (int i = 0; i < 3; ++i) {
            double x = 700 + i * 600;
            // The light is strongest near the lamp and fades to nothing at the outer circle, 600
            // around y 500, so the cone below has no visible end although its shape runs to the
            // bottom edge.
            cairo_pattern_t* p = cairo_pattern_create_radial(x, 300, 10, x, 500, 600);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.6, 0.35);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0);
            cairo_set_source(cr, p);
            cairo_move_to(cr, x - 40, 0);
            cairo_line_to(cr, x + 40, 0);
            cairo_line_to(cr, x + 380, 1400);
            cairo_line_to(cr, x - 380, 1400);
            cairo_fill(cr);
            // The context holds its own reference to the pattern once it is the source, so ours is
            // dropped here after use.
            cairo_pattern_destroy(p);
        }
        png("shared", "stageback", c);
    }
    {
        Canvas c(2400, 520);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, 2400, 520);
        gfx::fillVGradient(cr, 0, 520, Color::hex(0x9a5a30), Color::hex(0x4a2412));
        for (int x = 0; x < 2400; x += 160) {
            cairo_move_to(cr, x, 0);
            // Plank seams fan out with distance from x 1200: the one starting at 1200 ends at
            // 1120, while the one starting at 0 ends at -260. All of them collect in one path and
            // are stroked together after the loop.
            cairo_line_to(cr, x - 80 + (x - 1200) * 0.15, 520);
        }
        gfx::set(cr, Color::hex(0x3a1a0a, 0.5));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_rectangle(cr, 0, 0, 2400, 22);
        gfx::set(cr, Color::hex(0xd09050));
        cairo_fill(cr);
        png("shared", "stagefront", c);
    }
    {
        Canvas c(2600, 1400);
        cairo_t* cr = c.cr();
        for (int side = 0; side < 2; ++side) {
            // The right curtain starts at 2080, 520 from the right edge.
            double x0 = side ? 2600 - 520 : 0;
            for (int f = 0; f < 6; ++f) {
                // Folds are 90 wide but only 88 apart, so each overlaps the one before by 2 pixels
                // and no background shows between them. The gradient is rebuilt for each fold, as
                // its coordinates are absolute: dark at both edges and bright in the middle.
                double fx = x0 + f * 88;
                cairo_rectangle(cr, fx, 0, 90, 1400);
                cairo_pattern_t* p = cairo_pattern_create_linear(fx, 0, fx + 90, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.04, 0.1);
                cairo_pattern_add_color_stop_rgb(p, 0.5, 0.85, 0.12, 0.2);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.04, 0.1);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        }
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 2600, 0);
        cairo_line_to(cr, 2600, 200);
        // Draws the scalloped lower edge from right to left, continuing from the point at
        // 2600,200. Each curve ends at i * 200, so 13 of them reach x 0 and closing the path adds
        // the left side. With control points at y 300 a scallop hangs down to 275.
        for (int i = 12; i >= 0; --i) cairo_curve_to(cr, i * 200 + 150, 300, i * 200 + 50, 300, i * 200, 200);
        cairo_close_path(cr);
        gfx::fillVGradient(cr, 0, 300, Color::hex(0x7a0a1a), Color::hex(0xb01a2a));
        png("shared", "stagecurtains", c);
    }
}

// ---- "ghoul" ----
void ghoulStage() {
    Atlas a("week2", "halloween_bg");
    // Draws the whole scene at one strength of lightning, from 0 for the calm night to 1 for the
    // full flash, by mixing the colours towards pale ones. Nothing else but the bolt depends on
    // flash, so the house and trees hold still through the animation.
    auto frame = [](double flash) {
        Canvas c(1600, 920);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 920, Color::hex(0x0d0a26).mix(Color::hex(0xb0c0ff), flash),
                            Color::hex(0x2a1848).mix(Color::hex(0xe0e0ff), flash * 0.6));
        // The fixed seed keeps the stars in the same spots in each frame. The area is a little
        // larger than the 1600 by 920 canvas, which crops the excess.
        stars(cr, 1700, 1000, 120, 77, 0.5);
        gfx::circle(cr, 1380, 170, 90);
        gfx::set(cr, Color::hex(0xfff4c8));
        cairo_fill(cr);
        // The house.
        Color wall = Color::hex(0x23183a).mix(Color::hex(0x8a86b0), flash);
        cairo_move_to(cr, 300, 1000);
        // The walls run down to y 1000, below the canvas, so their bottom outline is cropped and
        // the house appears to stand in the ground.
        cairo_line_to(cr, 300, 420);
        cairo_line_to(cr, 700, 160);
        cairo_line_to(cr, 1100, 420);
        cairo_line_to(cr, 1100, 1000);
        cairo_close_path(cr);
        gfx::fillStroke(cr, wall, Color::hex(0x0a0614), 8);
        for (int i = 0; i < 2; ++i) {
            gfx::roundRect(cr, 420 + i * 420, 500, 140, 180, 20);
            gfx::fillStroke(cr, Color::hex(0xffb040).mix(Color::hex(0xffffff), flash), Color::hex(0x0a0614),
                            8);
        }
        gfx::roundRect(cr, 630, 700, 140, 300, 60);
        gfx::fillStroke(cr, Color::hex(0x100a1e), Color::hex(0x0a0614), 8);
        // Bare trees.
        for (int t = 0; t < 2; ++t) {
            double x = t ? 1400 : 120;
            cairo_move_to(cr, x, 1000);
            cairo_line_to(cr, x + 20, 500);
            cairo_line_to(cr, x - 80, 380);
            // Starts a second line in the same path, so that trunk and branch are stroked in one
            // go with the same width.
            cairo_move_to(cr, x + 15, 600);
            cairo_line_to(cr, x + 140, 450);
            cairo_line_to(cr, x + 200, 470);
            cairo_set_line_width(cr, 30);
            gfx::set(cr, Color::hex(0x0a0614));
            cairo_stroke(cr);
        }
        // Painted after the house and trees to cover their feet; of its 100 rows the canvas shows
        // the top 20.
        cairo_rectangle(cr, 0, 900, 1700, 100);
        gfx::set(cr, Color::hex(0x140c22).mix(Color::hex(0x6a6a90), flash));
        cairo_fill(cr);
        // The bolt appears only in the bright frames: of the four strike strengths below, 1.0 and
        // 0.8 show it, while 0.35 and 0.15 are just the afterglow.
        if (flash > 0.5) {
            cairo_move_to(cr, 1200, 0);
            cairo_line_to(cr, 1150, 200);
            cairo_line_to(cr, 1230, 240);
            cairo_line_to(cr, 1120, 520);
            cairo_set_line_width(cr, 14);
            gfx::set(cr, Color::hex(0xffffff));
            cairo_stroke(cr);
        }
        return c.release();
    };
    // The calm frame and the strike frames are two separate animations in one atlas, told apart by
    // their names. The strike starts at full strength and dies away.
    a.addNumbered("halloweem bg", 0, frame(0));
    const double flashes[] = {1.0, 0.8, 0.35, 0.15};
    for (int i = 0; i < 4; ++i) a.addNumbered("halloweem bg lightning strike", i, frame(flashes[i]));
    a.writeSparrow();
}

// ---- "metro" ----
void metroStage() {
    const int W = 1800, H = 900;
    {
        Canvas c(1500, 800);
        gfx::paintVGradient(c.cr(), 0, 800, Color::hex(0x1a1440), Color::hex(0xc06070));
        stars(c.cr(), 1500, 800, 90, 3, 0.4);
        png("week3", "metro/sky", c);
    }
    {
        Canvas c(W, H);
        Color win = Color::hex(0x3a3250);
        // Seed 11, the heights 250 to 650 and the chance 0.6 are repeated in the lit-window loop
        // below and must stay equal to it.
        skyline(c.cr(), W, H, 250, 650, Color::hex(0x241c3c), 11, &win, 0.6);
        png("week3", "metro/city", c);
    }
    const uint32_t lights[5] = {0x31a2fd, 0x31fd8c, 0xfb33f5, 0xfd4531, 0xfba633};
    // Writes win0 to win4, one overlay per light colour. They hold just the windows, without the
    // building bodies, and use the city's canvas size so that both can be placed at the same
    // position and scale.
    for (int i = 0; i < 5; ++i) {
        Canvas c(W, H);
        Color clear = Color::hex(0, 0), lit = Color::hex(lights[i]);
        // The generator restarts for each colour, so all five overlays have the same windows.
        Rng r(11);
        // Same buildings as the city, windows lit in one colour.
        double x = -20;
        cairo_t* cr = c.cr();
        while (x < W) {
            // Replays skyline's draws step by step. The height has to be drawn even though no wall
            // is painted, and the gap at the end too, or each later building would shift away from
            // the city picture.
            double bw = r.range(70, 190), bh = r.range(250, 650);
            for (double wy = H - bh + 18; wy < H - 20; wy += 34)
                for (double wx = x + 12; wx < x + bw - 20; wx += 26)
                    if (r.chance(0.6)) {
                        cairo_rectangle(cr, wx, wy, 12, 18);
                        gfx::set(cr, lit);
                        cairo_fill(cr);
                    }
            x += bw + r.range(4, 20);
        }
        (void)clear;
        png("week3", "metro/win" + std::to_string(i), c);
    }
    {
        Canvas c(2000, 900);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 420, 2000, 480);
        gfx::fillVGradient(cr, 420, 900, Color::hex(0x4a4a5a), Color::hex(0x2a2a36));
        for (int x = 0; x < 2000; x += 250) {
            cairo_rectangle(cr, x + 20, 300, 30, 200);
            gfx::set(cr, Color::hex(0x5a5a6a));
            cairo_fill(cr);
        }
        // Drawn last so that the beam covers the tops of the posts, which start at y 300.
        cairo_rectangle(cr, 0, 290, 2000, 20);
        gfx::set(cr, Color::hex(0x6a6a7a));
        cairo_fill(cr);
        png("week3", "metro/behindTrain", c);
    }
    {
        Canvas c(3200, 420);
        cairo_t* cr = c.cr();
        for (int car = 0; car < 4; ++car) {
            // Four cars of 800 fill the 3200-wide canvas. Each body is 780 wide and inset by 10,
            // which leaves a 20-pixel gap between neighbours.
            double x = car * 800;
            gfx::roundRect(cr, x + 10, 20, 780, 360, 40);
            gfx::fillStroke(cr, Color::hex(0xc8ccd8), Color::hex(0x20202a), 10);
            cairo_rectangle(cr, x + 10, 200, 780, 40);
            gfx::set(cr, Color::hex(0xe04050));
            cairo_fill(cr);
            for (int wdw = 0; wdw < 4; ++wdw) {
                gfx::roundRect(cr, x + 60 + wdw * 180, 60, 130, 110, 14);
                gfx::fillStroke(cr, Color::hex(0x2a3a5a), Color::hex(0x20202a), 6);
            }
            for (int wh = 0; wh < 2; ++wh) {
                // The wheels are centred on the lower edge of the body, at y 380, and painted
                // after it, so their upper halves cover it.
                gfx::circle(cr, x + 150 + wh * 500, 380, 38);
                gfx::fillStroke(cr, Color::hex(0x2a2a2a), Color::hex(0x101010), 6);
            }
        }
        png("week3", "metro/train", c);
    }
    {
        Canvas c(2000, 900);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 620, 2000, 280);
        gfx::fillVGradient(cr, 620, 900, Color::hex(0x7a7a86), Color::hex(0x3a3a46));
        cairo_rectangle(cr, 0, 610, 2000, 24);
        gfx::set(cr, Color::hex(0xffd040));
        cairo_fill(cr);
        png("week3", "metro/street", c);
    }
}

// ---- "cruiser" ----
void cruiserStage() {
    {
        Canvas c(1600, 900);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 900, Color::hex(0x3a1a5a), Color::hex(0xff9a5a));
        gfx::circle(cr, 800, 640, 220);
        gfx::set(cr, Color::hex(0xffd070));
        cairo_fill(cr);
        // Thin bands in the colour of the upper sky cross the lower sun, each 2 pixels thicker
        // than the one above, from 10 up.
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, 0, 600 + i * 30, 1600, 10 + i * 2);
            gfx::set(cr, Color::hex(0x3a1a5a, 0.25));
            cairo_fill(cr);
        }
        // The water is painted after the sun and the bands, so it hides everything below y 720 and
        // cuts the sun off at the horizon.
        cairo_rectangle(cr, 0, 720, 1600, 180);
        gfx::set(cr, Color::hex(0x2a1a4a));
        cairo_fill(cr);
        png("week4", "cruiser/cruiserSunset", c);
    }
    // Draws a long car whose parts are fractions of w and h, so one routine serves the background
    // car, the foreground car and the small passing one. wheel is the angle of the wheels in
    // radians. The caller receives the surface and is responsible for it.
    auto limo = [](double w, double h, const Color& body, double wheel) {
        Canvas c(static_cast<int>(w), static_cast<int>(h));
        cairo_t* cr = c.cr();
        gfx::roundRect(cr, 10, h * 0.25, w - 20, h * 0.55, h * 0.2);
        gfx::fillStroke(cr, body, Color::hex(0x1a1020), 8);
        gfx::roundRect(cr, w * 0.12, h * 0.05, w * 0.7, h * 0.3, h * 0.12);
        gfx::fillStroke(cr, body.lighter(0.2), Color::hex(0x1a1020), 8);
        for (int i = 0; i < 5; ++i) {
            gfx::roundRect(cr, w * 0.15 + i * w * 0.13, h * 0.1, w * 0.1, h * 0.18, 10);
            gfx::fillStroke(cr, Color::hex(0x3a4a7a), Color::hex(0x1a1020), 5);
        }
        for (int i = 0; i < 3; ++i) {
            // Wheels sit at 0.15, 0.5 and 0.85 of the length. The bar drawn across each one is
            // what makes the rotation visible, since a plain disc looks the same at any angle.
            double x = w * (0.15 + 0.35 * i);
            gfx::circle(cr, x, h * 0.82, h * 0.16);
            gfx::fillStroke(cr, Color::hex(0x222222), Color::hex(0x101010), 6);
            cairo_save(cr);
            cairo_translate(cr, x, h * 0.82);
            cairo_rotate(cr, wheel);
            cairo_rectangle(cr, -h * 0.1, -h * 0.02, h * 0.2, h * 0.04);
            gfx::set(cr, Color::hex(0xaaaaaa));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        return c.release();
    };
    {
        Atlas a("week4", "cruiser/bgCruiser");
        for (int i = 0; i < 2; ++i)
            a.addNumbered("background cruiser pink", i, limo(2200, 360, Color::hex(0xff7ab8), i * 1.2));
        a.writeSparrow();
    }
    {
        Atlas a("week4", "cruiser/cruiserDrive");
        for (int i = 0; i < 3; ++i)
            a.addNumbered("Cruiser stage", i, limo(2400, 480, Color::hex(0xe03a8a), i * 1.0));
        a.writeSparrow();
    }
    {
        // A single picture with no animation, so it bypasses the atlas and the surface is
        // destroyed here, after it has been written.
        cairo_surface_t* s = limo(900, 300, Color::hex(0xff3030), 0);
        Out::writePng("week4", "images/cruiser/fastCarLol.png", s);
        cairo_surface_destroy(s);
    }
    {
        // The dancers on the cruiser: 30 frames, a sway to the left then to the right.
        Atlas a("week4", "cruiser/cruiserDancer");
        Look l = lookFor("pal");
        l.hair = Hair::Long;
        l.top = Color::hex(0xff5ab0);
        l.hairC = Color::hex(0xffd23f);
        // Assigned, not added, so this replaces the extras that came with the base look.
        l.extras = kDress;
        l = scaledLook(l, 0.8);
        for (int i = 0; i < 30; ++i) {
            Canvas c(320, 420);
            Move m = i < 15 ? Move::DanceLeft : Move::DanceRight;
            // The phase runs from 0 to 1 within each half: frames 0 and 15 are at 0, frames 14 and
            // 29 at 1.
            Pose p = makePose(m, 0, (i % 15) / 14.0, l, false);
            // Overrides the arm from the pose with a dip that starts and ends at the same angle:
            // 2.6 at frame 0, 2.1 at frame 7 and 2.6 again at frame 14. The two halves therefore
            // join without a jump of the arm.
            p.armFront[0] = 2.6 - 0.5 * std::sin((i % 15) / 14.0 * M_PI);
            p.eyes = 1;
            p.mouth = 0.3;
            drawPuppet(c.cr(), l, p, 160, 410);
            a.addNumbered("bg dancer sketch PINK", i, c.release());
        }
        a.writeSparrow();
    }
}

// ---- "plaza" and "plazaEvil" ----
void crowdFrame(cairo_t* cr, int w, int h, int rows, double bounce, uint64_t seed, bool scared) {
    Rng r(seed);
    for (int row = 0; row < rows; ++row)
        for (double x = 40; x < w - 40; x += r.range(90, 140)) {
            Look l = lookFor(r.chance(0.5) ? "pal" : "hero");
            // Row 0 is at scale 0.55 and painted first. Row 1 is at 0.65, stands 40 higher and is
            // painted over it.
            l = scaledLook(l, 0.55 + 0.1 * row);
            l.hair = r.chance(0.5) ? Hair::Beanie : Hair::Bob;
            // The mask keeps 24 random bits as an RGB colour, and mixing in grey tones down the
            // harsh ones.
            l.hairC = Color::hex(static_cast<uint32_t>(r.next() & 0xffffff)).mix(Color::hex(0x888888), 0.3);
            l.top = Color::hex(static_cast<uint32_t>(r.next() & 0xffffff)).mix(Color::hex(0xdddddd), 0.3);
            l.extras = kCoat | kScarf;
            l.facing = r.chance(0.5) ? 1 : -1;
            Pose p = makePose(Move::Idle, 0, bounce, l, false);
            p.eyes = scared ? 3 : 1;
            drawPuppet(cr, l, p, x, h - 10 - row * 40 + r.range(-8, 8));
        }
}

void plazaStage() {
    {
        Canvas c(3000, 1600);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 1600, Color::hex(0x4a2a5a), Color::hex(0x8a5a7a));
        for (int i = 0; i < 12; ++i) {
            // The corner radius is half the 180 width, so the windows end in full half circles.
            gfx::roundRect(cr, 100 + i * 240, 200, 180, 500, 90);
            gfx::set(cr, Color::hex(0xffe0a0, 0.35));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 1200, 3000, 400);
        gfx::set(cr, Color::hex(0x3a1a3a));
        cairo_fill(cr);
        png("week5", "frost/bgWalls", c);
    }
    {
        Atlas a("week5", "frost/upperBop");
        for (int i = 0; i < 5; ++i) {
            Canvas c(2100, 520);
            // Five frames take bounce through 0, 0.25, 0.5, 0.75 and 1, with seed 5 throughout.
            crowdFrame(c.cr(), 2100, 520, 1, i / 4.0, 5, false);
            a.addNumbered("Upper Crowd Bob", i, c.release());
        }
        a.writeSparrow();
    }
    {
        Canvas c(3000, 1700);
        cairo_t* cr = c.cr();
        for (int s = 0; s < 2; ++s) {
            double x = s ? 2000 : 300;
            // Each escalator is a slanted band 200 wide that climbs 800 while moving 500 to the
            // right.
            cairo_move_to(cr, x, 1500);
            cairo_line_to(cr, x + 500, 700);
            cairo_line_to(cr, x + 700, 700);
            cairo_line_to(cr, x + 200, 1500);
            cairo_close_path(cr);
            gfx::fillStroke(cr, Color::hex(0x8a8aa0), Color::hex(0x2a2a3a), 10);
        }
        png("week5", "frost/bgEscalator", c);
    }
    // One shape serves both trees; evil changes the colours and the seed that places the baubles.
    auto tree = [](bool evil) {
        Canvas c(700, 1150);
        cairo_t* cr = c.cr();
        for (int i = 0; i < 5; ++i) {
            // Five tiers, each 240 high but only 170 below the last, so they overlap by 70 and the
            // lower one covers the foot of the upper. The half width grows from 120 to 340, which
            // just fits the 700-wide canvas.
            double y = 150 + i * 170, hw = 120 + i * 55;
            cairo_move_to(cr, 350, y - 120);
            cairo_line_to(cr, 350 + hw, y + 120);
            cairo_line_to(cr, 350 - hw, y + 120);
            cairo_close_path(cr);
            gfx::fillStroke(cr, evil ? Color::hex(0x2a0a1a) : Color::hex(0x2a8a4a), Color::hex(0x0a1a10), 10);
        }
        cairo_rectangle(cr, 310, 1000, 80, 150);
        gfx::set(cr, Color::hex(0x4a2a1a));
        cairo_fill(cr);
        Rng r(evil ? 9 : 8);
        for (int i = 0; i < 30; ++i) {
            // The sideways spread grows with y, to follow the widening tree: up to 35 from the
            // trunk line at y 120, and up to 225 at y 500. x uses the y drawn just before it, so
            // the order of the two matters.
            double y = r.range(120, 980), x = 350 + r.range(-1, 1) * (y - 50) * 0.5;
            gfx::circle(cr, x, y, 14);
            gfx::set(cr, evil ? Color::hex(0xff2020)
                              : Color::hex(static_cast<uint32_t>(0xff3030 + (i % 3) * 0x00a0a0)));
            cairo_fill(cr);
        }
        gfx::star(cr, 350, 40, 60, 26, 5, -M_PI / 2);
        gfx::fillStroke(cr, Color::hex(0xffd23f), Color::hex(0x6a4a10), 6);
        return c.release();
    };
    {
        cairo_surface_t* s = tree(false);
        Out::writePng("week5", "images/frost/frostTree.png", s);
        // The variable is reused for the second tree, so the first surface has to be destroyed
        // before that.
        cairo_surface_destroy(s);
        s = tree(true);
        Out::writePng("week5", "images/frost/evilTree.png", s);
        cairo_surface_destroy(s);
    }
    {
        Atlas a("week5", "frost/bottomBop");
        for (int i = 0; i < 5; ++i) {
            Canvas c(2300, 700);
            // Two rows here, and a different seed from the upper crowd, so the two levels don't
            // show the same people.
            crowdFrame(c.cr(), 2300, 700, 2, i / 4.0, 6, false);
            a.addNumbered("Bottom Level Boppers", i, c.release());
        }
        a.writeSparrow();
    }
    auto snow = [](int w, bool evil) {
        Canvas c(w, 520);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 0, 80);
        // Each curve is a mound 200 wide that rises from y 80 to 50. The loop runs while x <= w,
        // so the last mound lies beyond the right edge: at w 3000 it ends at 3200 and the canvas
        // crops it.
        for (int x = 0; x <= w; x += 200) cairo_curve_to(cr, x + 60, 40, x + 140, 40, x + 200, 80);
        cairo_line_to(cr, w, 520);
        cairo_line_to(cr, 0, 520);
        cairo_close_path(cr);
        gfx::fillVGradient(cr, 40, 520, evil ? Color::hex(0xd8c8d8) : Color::hex(0xffffff),
                           evil ? Color::hex(0x8a6a8a) : Color::hex(0xb8d8f0));
        return c.release();
    };
    {
        cairo_surface_t* s = snow(3000, false);
        Out::writePng("week5", "images/frost/fgSnow.png", s);
        cairo_surface_destroy(s);
        s = snow(2400, true);
        Out::writePng("week5", "images/frost/evilSnow.png", s);
        cairo_surface_destroy(s);
    }
    {
        Atlas a("week5", "frost/santa");
        Look l = lookFor("beast");
        // Starts from the "beast" look and replaces its body type, hair, colours and extras, so
        // only what isn't set here is inherited.
        l.body = Body::Human;
        l.hair = Hair::Beanie;
        l.hairC = Color::hex(0xe02020);
        l.top = Color::hex(0xe02020);
        l.bottom = Color::hex(0xe02020);
        l.skin = Color::hex(0xffd0b0);
        l.extras = kCoat;
        l = scaledLook(l, 0.9);
        for (int i = 0; i < 6; ++i) {
            Canvas c(620, 720);
            // Six frames take the pose through one pass, from phase 0 to 1 in steps of 0.2.
            Pose p = makePose(Move::Scared, 0, i / 5.0, l, false);
            drawPuppet(c.cr(), l, p, 310, 710);
            a.addNumbered("santa idle in fear", i, c.release());
        }
        a.writeSparrow();
    }
    {
        Canvas c(2800, 1600);
        cairo_t* cr = c.cr();
        gfx::paintVGradient(cr, 0, 1600, Color::hex(0x0a0010), Color::hex(0x4a0a1a));
        stars(cr, 2800, 1600, 60, 41, 0.6);
        Color w = Color::hex(0x1a0a14);
        // No windows are passed, so this gives bare dark silhouettes in front of the starry sky.
        // The buildings stand on y 1400, and the gradient shows again below them.
        skyline(cr, 2800, 1400, 300, 900, w, 42, nullptr, 0);
        png("week5", "frost/evilBG", c);
    }
}

// ---- "academy" and "academyEvil" (pixel art, drawn small) ----
void pixelScene(cairo_t* cr, int w, int h, int layer, bool evil) {
    if (layer == 0) {
        gfx::paintVGradient(cr, 0, h, evil ? Color::hex(0x1a0010) : Color::hex(0x7ac8ff),
                            evil ? Color::hex(0x600020) : Color::hex(0xffd0e8));
        for (int i = 0; i < 5; ++i) {
            gfx::ellipse(cr, 30 + i * 55, 30 + (i % 2) * 12, 22, 7);
            gfx::set(cr, Color::hex(0xffffff, evil ? 0.1 : 0.8));
            cairo_fill(cr);
        }
    } else if (layer == 1) {
        cairo_rectangle(cr, 40, 40, 176, 70);
        gfx::set(cr, evil ? Color::hex(0x3a1020) : Color::hex(0xf0e0c0));
        cairo_fill(cr);
        cairo_move_to(cr, 30, 42);
        cairo_line_to(cr, 128, 14);
        cairo_line_to(cr, 226, 42);
        cairo_close_path(cr);
        gfx::set(cr, evil ? Color::hex(0x200810) : Color::hex(0xc04040));
        cairo_fill(cr);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 2; ++y) {
                cairo_rectangle(cr, 50 + x * 20, 55 + y * 24, 10, 12);
                gfx::set(cr, evil ? Color::hex(0xff2040) : Color::hex(0x4a7ac8));
                cairo_fill(cr);
            }
        gfx::circle(cr, 128, 30, 6);
        gfx::set(cr, Color::hex(0xffffff));
        cairo_fill(cr);
    } else if (layer == 2) {
        // The street starts at y 108, two rows above the foot of the building, so no sky shows
        // between them when the layers are stacked.
        cairo_rectangle(cr, 0, 108, w, h - 108);
        gfx::set(cr, evil ? Color::hex(0x2a1020) : Color::hex(0x9a8a7a));
        cairo_fill(cr);
        for (int x = 0; x < w; x += 16) {
            cairo_rectangle(cr, x, 118, 8, 2);
            gfx::set(cr, Color::hex(0xffffff, 0.5));
            cairo_fill(cr);
        }
    } else if (layer == 3) {
        for (int x = 0; x < w; x += 40) {
            gfx::circle(cr, x + 20, 96, 18);
            gfx::set(cr, Color::hex(0xff9ac8));
            cairo_fill(cr);
            cairo_rectangle(cr, x + 18, 100, 4, 14);
            gfx::set(cr, Color::hex(0x6a3a2a));
            cairo_fill(cr);
        }
    }
}

void academyStage() {
    const int W = 256, H = 144;
    const char* keys[4] = {"retro/retroSky", "retro/retroAcademy", "retro/retroStreet",
                           "retro/retroTreesBack"};
    // The index is both the layer number and the position in keys, so the two orders must match.
    for (int i = 0; i < 4; ++i) {
        Canvas c(W, H, false);
        pixelScene(c.cr(), W, H, i, false);
        png("week6", keys[i], c);
    }
    {
        // Back trees: 19 frames of swaying blossom trees, described as packer text.
        Atlas a("week6", "retro/retroTrees");
        for (int i = 0; i < 19; ++i) {
            Canvas c(W, H, false);
            cairo_t* cr = c.cr();
            // One full sine cycle over 19 frames, up to 3 pixels either way, so frame 18 leads
            // back into frame 0 without a jump. Only the blossoms use it; the trunks stay put.
            double sway = std::sin(i / 19.0 * 2 * M_PI) * 3;
            for (int t = 0; t < 6; ++t) {
                double x = 20 + t * 44;
                cairo_rectangle(cr, x - 2, 80, 5, 64);
                gfx::set(cr, Color::hex(0x5a3020));
                cairo_fill(cr);
                gfx::circle(cr, x + sway, 70, 20);
                gfx::set(cr, Color::hex(0xf890c0));
                cairo_fill(cr);
                gfx::circle(cr, x + sway - 6, 64, 9);
                gfx::set(cr, Color::hex(0xffc0e0));
                cairo_fill(cr);
            }
            a.add("tree_" + std::to_string(i), c.release());
        }
        // This atlas is written with the packer description instead of the Sparrow one, and its
        // frames are named tree_0 to tree_18.
        a.writePacker();
    }
    {
        Atlas a("week6", "retro/petals");
        for (int i = 0; i < 12; ++i) {
            Canvas c(W, H, false);
            // Restarted in each frame so that all petals keep their base positions, and only the
            // shift below moves them.
            Rng r(99);
            for (int p = 0; p < 30; ++p) {
                // Petals drift 4 right and 3 down per frame and wrap at the edges: a base x of 250
                // becomes 258 in frame 2, which wraps to 2. Rounding down afterwards keeps them on
                // whole pixels.
                double x = std::fmod(r.range(0, W) + i * 4, W), y = std::fmod(r.range(0, H) + i * 3, H);
                cairo_rectangle(c.cr(), std::floor(x), std::floor(y), 2, 1);
                gfx::set(c.cr(), Color::hex(0xffb0d0));
                cairo_fill(c.cr());
            }
            a.addNumbered("PETALS ALL", i, c.release());
        }
        a.writeSparrow();
    }
    {
        // The crowd behind the academy stage: 30 frames per look, cheering or frightened.
        Atlas a("week6", "retro/bgCrowd");
        // Two animations share the atlas. In the calm one, frames 0 to 14 sway left and 15 to 29
        // right; the scared one plays the same pose twice, as the phase restarts at frame 15.
        for (int scared = 0; scared < 2; ++scared)
            for (int i = 0; i < 30; ++i) {
                Canvas c(220, 60, false);
                for (int g = 0; g < 4; ++g) {
                    Look l = scaledLook(lookFor("pal"), 0.12);
                    l.hair = Hair::Bob;
                    const uint32_t hair[4] = {0xf2c84b, 0x8a4a2a, 0x2a2a3a, 0xff7a30};
                    l.hairC = Color::hex(hair[g]);
                    l.top = Color::hex(0x2f5fb3);
                    l.extras = kSkirt;
                    double t = (i % 15) / 14.0;
                    Pose p = makePose(scared ? Move::Scared : (i < 15 ? Move::DanceLeft : Move::DanceRight),
                                      0, t, l, false);
                    if (!scared) p.armFront[0] = 2.7, p.eyes = 1;
                    // Four figures 52 apart, at x 30, 82, 134 and 186, with their feet near the
                    // bottom of the 60-high canvas.
                    drawPuppet(c.cr(), l, p, 30 + g * 52, 58);
                }
                a.addNumbered(scared ? "BG fangirls dissuaded" : "BG girls group", i, c.release());
            }
        a.writeSparrow();
    }
    {
        Atlas a("week6", "retro/animatedEvilAcademy");
        for (int i = 0; i < 4; ++i) {
            Canvas c(W, H, false);
            // Stacks sky, building and street, in that order, into one opaque backdrop. It is the
            // same in all four frames.
            for (int l = 0; l < 3; ++l) pixelScene(c.cr(), W, H, l, true);
            // Here the seed changes with the frame on purpose: the red specks jump to new places
            // each time, which gives the flicker.
            Rng r(i + 5);
            for (int k = 0; k < 40; ++k) {
                cairo_rectangle(c.cr(), r.irange(0, W), r.irange(0, H), 1, 1);
                gfx::set(c.cr(), Color::hex(0xff3050, 0.8));
                cairo_fill(c.cr());
            }
            a.addNumbered("background 2", i, c.release());
        }
        a.writeSparrow();
    }
}

// ---- week 7 and 8 stages ----
void hallStage(const std::string& lib, const std::string& key, int w, int h, uint32_t top, uint32_t bottom,
               uint32_t accent, int motif) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    gfx::paintVGradient(cr, 0, h, Color::hex(top), Color::hex(bottom));
    Color a = Color::hex(accent);
    // Seeded from the picture's key, so each backdrop has its own layout, and renaming the key
    // rearranges the random parts.
    Rng r(hashString(key));
    if (motif == 0) {  // pillars of a grand hall
        for (int x = 80; x < w; x += 340) {
            cairo_rectangle(cr, x, 0, 120, h * 0.8);
            gfx::fillVGradient(cr, 0, h * 0.8, a.lighter(0.2), a.darker(0.4));
        }
        // The pillars reach down to 0.8 of the height and the floor starts at 0.75, so it has to
        // be painted after them to cover their ends.
        cairo_rectangle(cr, 0, h * 0.75, w, h * 0.25);
        gfx::fillVGradient(cr, h * 0.75, h, Color::hex(0x6a5040), Color::hex(0x2a1a10));
        for (int x = 0; x < w; x += 200) {
            cairo_move_to(cr, x, h * 0.75);
            // Floor lines spread from the middle as they come nearer. In a 2300-wide hall the line
            // from x 0 ends at -460.
            cairo_line_to(cr, x + (x - w / 2) * 0.4, h);
        }
        gfx::set(cr, Color::hex(0x000000, 0.3));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (motif == 1) {  // the void: floating squares
        for (int i = 0; i < 80; ++i) {
            double s = r.range(20, 120);
            cairo_save(cr);
            cairo_translate(cr, r.range(0, w), r.range(0, h));
            cairo_rotate(cr, r.range(0, 1.5));
            cairo_rectangle(cr, -s / 2, -s / 2, s, s);
            // The path is stored already rotated and isn't part of the saved state, so the square
            // survives the restore and can be filled afterwards.
            cairo_restore(cr);
            gfx::set(cr, a.withAlpha(r.range(0.08, 0.35)));
            cairo_fill(cr);
        }
    } else if (motif == 2) {  // a snowy forest
        for (int i = 0; i < 26; ++i) {
            // Trees stand at 0.72 of the height, slightly below the 0.7 where the snow begins, and
            // the snow painted later buries their feet. Their height ranges from 300 to 650.
            double x = r.range(0, w), s = r.range(0.6, 1.3), y = h * 0.72;
            cairo_move_to(cr, x, y - 500 * s);
            cairo_line_to(cr, x + 160 * s, y);
            cairo_line_to(cr, x - 160 * s, y);
            cairo_close_path(cr);
            gfx::set(cr, a.darker(r.range(0, 0.5)));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
        gfx::set(cr, Color::hex(0xe8f0ff));
        cairo_fill(cr);
    } else {  // a dark room with a spotlight
        // The glow reaches zero opacity at 0.4 of the width from its centre, so painting the whole
        // canvas with it leaves the gradient beyond that untouched.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.7, 50, w / 2, h * 0.7, w * 0.4);
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, a.r, a.g, a.b, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 40; ++i) {
            gfx::circle(cr, r.range(0, w), r.range(0, h), r.range(2, 6));
            gfx::set(cr, a.withAlpha(0.5));
            cairo_fill(cr);
        }
    }
    png(lib, key, c);
}

// Writes the four backdrops, then the flower bed as a separate strip.
void lateStages() {
    hallStage("week7", "Brontelbg", 2300, 1300, 0x2a1a4a, 0x6a3a2a, 0xc8a060, 0);
    hallStage("week8", "Gasterbg", 3300, 1900, 0x000000, 0x10101a, 0xffffff, 1);
    hallStage("week8", "papBgResized", 2600, 1400, 0x3a4a7a, 0x9ab0d8, 0x2a4a3a, 2);
    hallStage("week8", "Charabg", 2600, 1400, 0x050505, 0x1a0a0a, 0xff3030, 3);
    Canvas c(1300, 420);
    cairo_t* cr = c.cr();
    Rng r(5);
    for (int i = 0; i < 40; ++i) {
        double x = r.range(20, 1280), y = r.range(150, 400);
        cairo_move_to(cr, x, y + 30);
        cairo_line_to(cr, x, y);
        gfx::set(cr, Color::hex(0x2a8a3a));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Five petals at steps of 1.256 radians, a fifth of a turn, on a circle of 12. The white
        // centre is painted after them to cover where they meet the stem.
        for (int p = 0; p < 5; ++p) {
            gfx::circle(cr, x + std::cos(p * 1.256) * 12, y + std::sin(p * 1.256) * 12, 9);
            gfx::set(cr, Color::hex(0xffd23f));
            cairo_fill(cr);
        }
        gfx::circle(cr, x, y, 7);
        gfx::set(cr, Color::hex(0xffffff));
        cairo_fill(cr);
    }
    png("week8", "Flowerr", c);
}

}  // namespace

// Appends to the caller's list without running anything, so the drawing happens when a job's
// function is called. A new stage function has to be added here to be reachable, since they are
// all local to this source.
void addStageJobs(std::vector<Job>& jobs) {
    jobs.push_back({"stage", stageStage});
    jobs.push_back({"ghoul", ghoulStage});
    jobs.push_back({"metro", metroStage});
    jobs.push_back({"cruiser", cruiserStage});
    jobs.push_back({"plaza", plazaStage});
    jobs.push_back({"academy", academyStage});
    jobs.push_back({"late stages", lateStages});
}

}  // namespace gen
