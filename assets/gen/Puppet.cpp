/*
 * Draws a jointed cartoon figure with cairo from a Look, which gives its proportions, colours and
 * extras, and a Pose, which gives the angles and offsets of one frame. makePose turns a move and a
 * time into a Pose; drawPuppet has solve place the joints and then paints the parts from back to
 * front. drawHead paints the head alone and skips solve. The figure is built facing +x with y
 * growing downwards, and the facing value mirrors it at the end. The helpers share the cairo
 * context and its current path, so each one must finish its path before the next begins.
 */
#include "Puppet.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

// A point or an offset in figure space, where up is negative y.
struct V {
    double x, y;
};
V add(V a, V b) { return {a.x + b.x, a.y + b.y}; }
// With y pointing down, a positive angle turns clockwise on screen. An upward vector {0, -100}
// turned by 0.2 becomes about {19.9, -98}, so a positive lean tips the body forward.
V rot(V v, double a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
// The angle is measured from straight down and grows towards +x: 0 hangs down, pi / 2 points
// forward and pi points up. Arm angles in a Pose use this scale, not that of rot.
V dirv(double theta, double len) { return {std::sin(theta) * len, std::cos(theta) * len}; }

// The knee or elbow of a two-bone limb from a to b, bending towards side.
V joint(V a, V b, double l1, double l2, double side) {
    double dx = b.x - a.x, dy = b.y - a.y, d = std::sqrt(dx * dx + dy * dy);
    // Ends that coincide give no direction to divide by, so the joint is simply put l1 to the
    // right of a.
    if (d < 1e-6) return {a.x + l1, a.y};
    // A target out of reach is treated as just within it, which keeps the triangle below solvable.
    // For two bones of 50 and a distance of 120, d becomes 99.99. The division by d further down
    // then makes ux and uy longer than a unit vector, so the joint still lands about midway, at
    // 60, and the limb is drawn stretched and almost straight.
    d = std::min(d, l1 + l2 - 0.01);
    // Law of cosines: along is how far the joint lies from a on the line to b, and h is its
    // distance from that line. Bones of 50 and 50 with ends 60 apart give along 30 and h 40.
    double along = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    // The lower limit of 0 keeps the root defined when along is longer than l1.
    double h = std::sqrt(std::max(0.0, l1 * l1 - along * along));
    double ux = dx / d, uy = dy / d;
    // The offset is at right angles to the limb. For a leg pointing down, side -1 moves the joint
    // towards +x.
    return {a.x + ux * along - uy * h * side, a.y + uy * along + ux * h * side};
}

void seg2(cairo_t* cr, V a, V b, V c, double w, const Color& fill, const Look& L) {
    // Outline pass then fill pass so the joint has no seam.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    gfx::set(cr, L.outline);
    // The outline is a wider stroke underneath: width 30 with outlineW 4 is stroked at 38, which
    // leaves 4 visible on each side of the fill.
    cairo_set_line_width(cr, w + L.outlineW * 2);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_stroke(cr);
    gfx::set(cr, fill);
    cairo_set_line_width(cr, w);
    // cairo_stroke clears the path, so it is built again for the second pass.
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_stroke(cr);
}

void blob(cairo_t* cr, double x, double y, double rx, double ry, const Color& fill, const Look& L) {
    gfx::ellipse(cr, x, y, rx, ry);
    gfx::fillStroke(cr, fill, L.outline, L.outlineW);
}

// Joint positions and body size for one pose. Ground level is y 0 and forward is +x. Facing plays
// no part here, because drawPuppet mirrors the whole space before it draws.
struct Frame {
    V hip, neck, head, shF, shB, elF, elB, haF, haB, knF, knB, ftF, ftB;
    double lean, headRot, bw, bh;
};

// Works upwards from the hip to neck, head and shoulders, and from the shoulders outwards along
// the arm angles. The legs go the other way: the feet are placed first and joint finds the knees
// between them and the hips.
Frame solve(const Look& L, const Pose& P) {
    Frame f{};
    double st = 1 + P.stretch;
    // A taller body gets narrower and a squashed one wider. Stretch 0.1 gives height 1.1, width
    // 0.955 and leg length 1.03 times normal.
    f.bw = L.bodyW * (1 - P.stretch * 0.45);
    f.bh = L.bodyH * st;
    double leg = L.legLen * (1 + P.stretch * 0.3);
    // Crouch lowers the hip and not the feet, so the knees have to bend. With a leg of 100 the hip
    // stands at -100 upright and at -62 for crouch 1. A positive bob lowers it further.
    double hipY = -leg * (1 - 0.38 * P.crouch) + P.bob;
    f.lean = P.lean;
    f.hip = {P.shakeX, hipY};
    // These two bodies have no legs drawn, so the hip hovers at a fixed share of the leg length
    // and crouch has no effect on it.
    if (L.body == Body::Ghost || L.body == Body::Shadow) f.hip = {P.shakeX, -leg * 0.55 + P.bob};
    f.neck = add(f.hip, rot({0, -f.bh}, f.lean));
    // The head takes over just 0.6 of the lean and so stays more upright than the torso: lean 0.2
    // turns it by 0.12 before its own tilt is added.
    f.headRot = f.lean * 0.6 + P.headTilt;
    f.head = add(f.neck, rot({0, -L.headR * 0.86}, f.lean + P.headTilt * 0.3));
    // Shoulders sit at 86 percent of the body height and turn about the hip with the lean, which
    // keeps them attached to the torso that drawTorso turns the same way.
    f.shF = add(f.hip, rot({f.bw * 0.32, -f.bh * 0.86}, f.lean));
    f.shB = add(f.hip, rot({-f.bw * 0.28, -f.bh * 0.86}, f.lean));
    double ua = L.armLen * 0.5;
    f.elF = add(f.shF, dirv(P.armFront[0] + f.lean, ua));
    // The second arm angle is relative to the first. Angles 0.35 and 0.9 without lean put the
    // upper arm at 0.35 and the forearm at 1.25.
    f.haF = add(f.elF, dirv(P.armFront[0] + P.armFront[1] + f.lean, ua));
    f.elB = add(f.shB, dirv(P.armBack[0] + f.lean, ua));
    f.haB = add(f.elB, dirv(P.armBack[0] + P.armBack[1] + f.lean, ua));
    double half = leg * 0.5;
    V hipF = add(f.hip, {f.bw * 0.18, 0}), hipB = add(f.hip, {-f.bw * 0.18, 0});
    // Seated feet hang from the hips instead of standing on the ground. Sit also blends between
    // seat and stride: at 1 stride has no effect, and with a leg of 100 the front foot is 62 ahead
    // of its hip and 55 below it.
    if (P.sit > 0) {
        f.ftF = add(hipF, {leg * 0.62 * P.sit + leg * P.stride * (1 - P.sit), half * 1.1});
        f.ftB = add(hipB, {leg * 0.52 * P.sit - leg * P.stride * (1 - P.sit), half * 1.1});
    } else {
        // Standing feet stay at ground level and follow only 0.3 of the shake, so the body
        // trembles over feet that hardly move.
        f.ftF = {P.shakeX * 0.3 + leg * P.stride, 0};
        f.ftB = {P.shakeX * 0.3 - leg * P.stride * 0.9, 0};
    }
    // Side -1 bends both knees forward, whichever foot is ahead.
    f.knF = joint(hipF, f.ftF, half, half, -1);
    f.knB = joint(hipB, f.ftB, half, half, -1);
    return f;
}

// The origin is the centre of the head and R its radius. Both eyes lie at positive x because the
// face is turned towards +x, and the second one is slightly larger.
void drawEyes(cairo_t* cr, const Look& L, const Pose& P, double R) {
    Color white = Color::hex(0xffffff);
    double ex[2] = {R * 0.12, R * 0.58};
    double ey = -R * 0.08;
    for (int i = 0; i < 2; ++i) {
        double x = ex[i], er = R * (i ? 0.2 : 0.17);
        switch (P.eyes) {
            case 1:  // closed, happy
                cairo_set_line_width(cr, L.outlineW * 0.9);
                gfx::set(cr, L.outline);
                // With y pointing down, angles from 1.1 pi to 1.9 pi pass over the top, so the
                // closed eye is an upward arch.
                cairo_arc(cr, x, ey + er * 0.3, er * 0.8, M_PI * 1.1, M_PI * 1.9);
                cairo_stroke(cr);
                break;
            case 2:  // squeezed
                cairo_set_line_width(cr, L.outlineW * 0.9);
                gfx::set(cr, L.outline);
                cairo_move_to(cr, x - er, ey - er * 0.5);
                cairo_line_to(cr, x + er * 0.6, ey);
                cairo_line_to(cr, x - er, ey + er * 0.5);
                cairo_stroke(cr);
                break;
            case 4:  // dead
                cairo_set_line_width(cr, L.outlineW * 0.8);
                gfx::set(cr, L.outline);
                cairo_move_to(cr, x - er * 0.7, ey - er * 0.7);
                cairo_line_to(cr, x + er * 0.7, ey + er * 0.7);
                cairo_move_to(cr, x + er * 0.7, ey - er * 0.7);
                cairo_line_to(cr, x - er * 0.7, ey + er * 0.7);
                cairo_stroke(cr);
                break;
            // Handles each remaining value as an open eye. Value 3 makes the eye taller and the
            // pupil smaller: for an eye size of 20 the vertical radius is 27 instead of 23 and the
            // pupil 6 instead of 10. Value 5 keeps the normal eye and adds the brow.
            default: {
                double sy = P.eyes == 3 ? 1.35 : 1.15;
                gfx::ellipse(cr, x, ey, er * 0.85, er * sy);
                // With glowing eyes the white turns almost black and the pupil takes the accent
                // colour. The closed, squeezed and dead eyes ignore this flag.
                gfx::fillStroke(cr, (L.extras & kGlowEyes) ? Color::hex(0x111111) : white, L.outline,
                                L.outlineW * 0.55);
                double pr = P.eyes == 3 ? er * 0.3 : er * 0.5;
                gfx::ellipse(cr, x + er * 0.25, ey + er * 0.05, pr, pr * 1.3);
                gfx::set(cr, (L.extras & kGlowEyes) ? L.accent : L.eye);
                cairo_fill(cr);
                gfx::circle(cr, x + er * 0.35, ey - er * 0.35, pr * 0.35);
                gfx::set(cr, white);
                cairo_fill(cr);
                if (P.eyes == 5) {  // angry brow
                    cairo_set_line_width(cr, L.outlineW * 1.1);
                    gfx::set(cr, L.outline);
                    cairo_move_to(cr, x - er, ey - er * 1.6);
                    cairo_line_to(cr, x + er, ey - er * 0.9);
                    cairo_stroke(cr);
                }
            }
        }
    }
    // Comes after the loop so that the glasses lie over the eyes in whatever state these are.
    if (L.extras & kGlasses) {
        gfx::set(cr, Color::hex(0x15151f));
        gfx::roundRect(cr, -R * 0.15, ey - R * 0.2, R * 1.0, R * 0.32, R * 0.1);
        cairo_fill(cr);
        gfx::set(cr, Color::hex(0xffffff, 0.6));
        cairo_rectangle(cr, R * 0.45, ey - R * 0.14, R * 0.18, R * 0.06);
        cairo_fill(cr);
    }
}

void drawMouth(cairo_t* cr, const Look& L, const Pose& P, double R) {
    double mx = R * 0.5, my = R * 0.45;
    // Drawn before the mouth, so a wide open mouth covers the cheek colour where they meet.
    if (L.extras & kBlush) {
        gfx::ellipse(cr, R * 0.62, R * 0.22, R * 0.14, R * 0.07);
        gfx::set(cr, Color::hex(0xff7fa0, 0.7));
        cairo_fill(cr);
    }
    // Below this limit the mouth is a line, above it an ellipse that grows with the value. Mouth
    // 0.55 gives half sizes of 0.286 R by 0.223 R, and mouth 1 gives 0.34 R both ways.
    if (P.mouth > 0.05) {
        double w = R * (0.22 + 0.12 * P.mouth), h = R * (0.08 + 0.26 * P.mouth);
        gfx::ellipse(cr, mx, my, w, h);
        gfx::fillStroke(cr, Color::hex(0x5a1020), L.outline, L.outlineW * 0.6);
        // The tongue reaches from 0.05 to 0.85 of the half height below the centre, so it stays
        // inside the mouth outline.
        gfx::ellipse(cr, mx, my + h * 0.45, w * 0.6, h * 0.4);
        gfx::set(cr, Color::hex(0xff6f7f));
        cairo_fill(cr);
        if (L.extras & kFangs) {
            gfx::set(cr, Color::hex(0xffffff));
            cairo_move_to(cr, mx - w * 0.7, my - h * 0.7);
            cairo_line_to(cr, mx - w * 0.45, my - h * 0.1);
            cairo_line_to(cr, mx - w * 0.2, my - h * 0.75);
            cairo_move_to(cr, mx + w * 0.2, my - h * 0.75);
            cairo_line_to(cr, mx + w * 0.45, my - h * 0.1);
            cairo_line_to(cr, mx + w * 0.7, my - h * 0.7);
            cairo_fill(cr);
        }
    } else {
        cairo_set_line_width(cr, L.outlineW * 0.7);
        gfx::set(cr, L.outline);
        // The frown runs over the top of its circle and the smile through the bottom. Their
        // centres are shifted in opposite directions to keep both lines close to the same height
        // on the face.
        if (P.frown)
            cairo_arc_negative(cr, mx, my + R * 0.2, R * 0.18, -M_PI * 0.2, -M_PI * 0.8);
        else
            cairo_arc(cr, mx, my - R * 0.1, R * 0.18, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(cr);
    }
}

// Hair parts drawn behind the head.
void hairBack(cairo_t* cr, const Look& L, const Pose& P, double R) {
    // Wind pushes hair towards -x, behind the figure.
    double w = P.hairWind;
    switch (L.hair) {
        case Hair::Long:
        case Hair::Twin: {
            cairo_move_to(cr, -R * 0.9, -R * 0.6);
            // Wind moves the ends more than the roots. At 0.5 the tip goes from -0.6 R to -1.6 R
            // and rises by 0.4 R, while the starting point at the scalp stays in place.
            cairo_curve_to(cr, -R * 1.5 - w * R, R * 0.5, -R * 1.3 - w * R * 1.6, R * 1.8,
                           -R * 0.6 - w * R * 2, R * 2.3 - w * R * 0.8);
            cairo_curve_to(cr, -R * 0.1, R * 1.7, R * 0.3, R * 1.1, R * 0.7, R * 0.4);
            cairo_curve_to(cr, R * 0.9, -R * 0.4, R * 0.3, -R * 1.2, -R * 0.9, -R * 0.6);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            // Twin is the Long shape with an accent coloured tie added on top.
            if (L.hair == Hair::Twin) {
                blob(cr, -R * 1.05, -R * 0.55, R * 0.28, R * 0.22, L.accent, L);
            }
            break;
        }
        case Hair::Bun:
            blob(cr, -R * 0.55, -R * 0.95, R * 0.42, R * 0.4, L.hairC, L);
            break;
        case Hair::Hood:
            // The hood takes the colour of the top, not of the hair. This is its lining behind the
            // head; hairFront adds the rim.
            gfx::ellipse(cr, -R * 0.05, -R * 0.05, R * 1.25, R * 1.2);
            gfx::fillStroke(cr, L.top.darker(0.15), L.outline, L.outlineW);
            break;
        default:
            break;
    }
}

// Hair and headwear over the head.
void hairFront(cairo_t* cr, const Look& L, const Pose& P, double R) {
    double w = P.hairWind;
    switch (L.hair) {
        case Hair::Cap: {
            // Hair tufts under a cap worn backwards.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -R * (0.2 + 0.3 * i), -R * 0.55);
                cairo_line_to(cr, -R * (0.45 + 0.3 * i) - w * R * 0.5, -R * (0.25 - 0.1 * i));
                cairo_line_to(cr, -R * (0.6 + 0.3 * i), -R * 0.7);
            }
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.hairC.darker(0.35), L.outline, L.outlineW * 0.7);
            cairo_move_to(cr, -R * 0.95, -R * 0.35);
            cairo_curve_to(cr, -R * 1.0, -R * 1.25, R * 0.8, -R * 1.3, R * 0.85, -R * 0.45);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            // The brim spans from -1.45 R to -0.75 R, at the back of the head. Wind lengthens its
            // reach by shifting it further back.
            gfx::roundRect(cr, -R * 1.45 - w * R * 0.2, -R * 0.62, R * 0.7, R * 0.24, R * 0.1);
            gfx::fillStroke(cr, L.hairC.darker(0.2), L.outline, L.outlineW * 0.8);
            gfx::circle(cr, R * 0.0, -R * 1.08, R * 0.1);
            gfx::fillStroke(cr, L.accent, L.outline, L.outlineW * 0.5);
            break;
        }
        case Hair::Pompadour:
            cairo_move_to(cr, -R * 0.95, -R * 0.1);
            cairo_curve_to(cr, -R * 1.1, -R * 1.4, R * 0.2, -R * 1.8, R * 1.35 + w * R * 0.2, -R * 1.05);
            cairo_curve_to(cr, R * 0.9, -R * 0.8, R * 0.6, -R * 0.6, R * 0.4, -R * 0.55);
            cairo_curve_to(cr, -R * 0.1, -R * 0.6, -R * 0.5, -R * 0.3, -R * 0.95, -R * 0.1);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            break;
        // These three styles share one fringe. Long and Twin get their length from hairBack, which
        // must have run before the head was painted.
        case Hair::Long:
        case Hair::Twin:
        case Hair::Bob:
            cairo_move_to(cr, -R * 1.0, R * 0.3);
            cairo_curve_to(cr, -R * 1.25, -R * 1.2, R * 0.6, -R * 1.5, R * 1.02, -R * 0.25);
            cairo_curve_to(cr, R * 0.7, -R * 0.55, R * 0.45, -R * 0.35, R * 0.25, -R * 0.6);
            cairo_curve_to(cr, R * 0.05, -R * 0.35, -R * 0.3, -R * 0.5, -R * 0.45, -R * 0.3);
            cairo_curve_to(cr, -R * 0.6, 0, -R * 0.75, R * 0.2, -R * 1.0, R * 0.3);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            // The bow is tested only inside this case, so the flag has no effect with other hair
            // styles.
            if (L.extras & kBow) {
                cairo_move_to(cr, -R * 0.3, -R * 0.95);
                cairo_line_to(cr, -R * 0.75, -R * 1.25);
                cairo_line_to(cr, -R * 0.7, -R * 0.7);
                cairo_close_path(cr);
                cairo_move_to(cr, -R * 0.3, -R * 0.95);
                cairo_line_to(cr, R * 0.1, -R * 1.3);
                cairo_line_to(cr, R * 0.05, -R * 0.75);
                cairo_close_path(cr);
                gfx::fillStroke(cr, L.accent, L.outline, L.outlineW * 0.7);
            }
            break;
        case Hair::Spiky:
            cairo_move_to(cr, -R * 1.0, -R * 0.1);
            // Six spikes sweep over the top from 1.05 pi at the back to 1.9 pi at the front. Their
            // tips alternate between 1.55 R and 1.7 R, and half a step after each tip the line
            // drops back to 0.95 R. Wind shifts the tips but not these low points.
            for (int i = 0; i < 6; ++i) {
                double a = M_PI * (1.05 + i * 0.17);
                double r1 = R * (1.55 + 0.15 * (i % 2));
                cairo_line_to(cr, std::cos(a) * r1 - w * R * 0.3, std::sin(a) * r1 - R * 0.1);
                double a2 = a + M_PI * 0.085;
                cairo_line_to(cr, std::cos(a2) * R * 0.95, std::sin(a2) * R * 0.95 - R * 0.1);
            }
            cairo_line_to(cr, R * 0.9, -R * 0.4);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            break;
        case Hair::Mohawk:
            cairo_move_to(cr, -R * 0.8, -R * 0.7);
            cairo_curve_to(cr, -R * 0.7, -R * 1.9, R * 0.4, -R * 1.9, R * 0.5, -R * 0.85);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            break;
        case Hair::Beanie:
            cairo_move_to(cr, -R * 1.0, -R * 0.25);
            cairo_curve_to(cr, -R * 1.05, -R * 1.45, R * 0.95, -R * 1.45, R * 0.95, -R * 0.3);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            gfx::roundRect(cr, -R * 1.08, -R * 0.45, R * 2.1, R * 0.3, R * 0.12);
            gfx::fillStroke(cr, L.hairC.lighter(0.35), L.outline, L.outlineW * 0.8);
            gfx::circle(cr, -R * 0.05, -R * 1.35, R * 0.2);
            gfx::fillStroke(cr, Color::hex(0xffffff), L.outline, L.outlineW * 0.7);
            break;
        case Hair::Horns:
            // The factor s is -1 and then 1, which builds the two horns from one set of numbers.
            // The added 0.1 R moves their bases a little towards the face.
            for (int s = -1; s <= 1; s += 2) {
                cairo_move_to(cr, s * R * 0.35 + R * 0.1, -R * 0.8);
                cairo_curve_to(cr, s * R * 0.6, -R * 1.6, s * R * 1.3, -R * 1.7, s * R * 1.25, -R * 1.9);
                cairo_curve_to(cr, s * R * 1.0, -R * 1.2, s * R * 0.8, -R * 0.9, s * R * 0.75 + R * 0.1,
                               -R * 0.55);
                cairo_close_path(cr);
                gfx::fillStroke(cr, L.accent, L.outline, L.outlineW);
            }
            break;
        case Hair::Helmet:
            cairo_move_to(cr, -R * 1.05, R * 0.1);
            cairo_curve_to(cr, -R * 1.2, -R * 1.35, R * 1.1, -R * 1.35, R * 1.05, -R * 0.2);
            cairo_line_to(cr, R * 0.2, -R * 0.35);
            cairo_curve_to(cr, -R * 0.2, -R * 0.2, -R * 0.6, R * 0.0, -R * 1.05, R * 0.1);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            gfx::roundRect(cr, R * 0.0, -R * 0.62, R * 1.05, R * 0.34, R * 0.15);
            gfx::fillStroke(cr, L.accent.withAlpha(0.85), L.outline, L.outlineW * 0.7);
            break;
        case Hair::Hood:
            cairo_move_to(cr, -R * 1.1, R * 0.4);
            cairo_curve_to(cr, -R * 1.3, -R * 1.5, R * 1.2, -R * 1.5, R * 1.05, -R * 0.3);
            cairo_curve_to(cr, R * 0.4, -R * 0.9, -R * 0.6, -R * 0.6, -R * 1.1, R * 0.4);
            gfx::fillStroke(cr, L.top.darker(0.1), L.outline, L.outlineW);
            break;
        default:
            break;
    }
    // Outside the switch, so headphones go with each hair style and lie over it.
    if (L.extras & kHeadphones) {
        cairo_set_line_width(cr, R * 0.14);
        gfx::set(cr, L.outline);
        cairo_arc(cr, 0, -R * 0.05, R * 1.05, M_PI * 1.05, M_PI * 1.95);
        cairo_stroke(cr);
        blob(cr, -R * 0.2, 0, R * 0.22, R * 0.32, L.accent, L);
    }
}

// Expects the origin at the head centre with tilt and mirroring already applied by the caller.
// Layers go from back hair through skull and face to front hair, and a changed order would let the
// skull hide the fringe or the back hair cover the face.
void drawHeadLocal(cairo_t* cr, const Look& L, const Pose& P, double R) {
    hairBack(cr, L, P, R);
    // The skeleton has its own face and returns early. drawEyes and drawMouth do not run for it,
    // so glasses, blush and fangs do not show, but both hair passes still do.
    if (L.body == Body::Skeleton) {
        gfx::ellipse(cr, 0, -R * 0.1, R * 0.95, R * 0.9);
        gfx::fillStroke(cr, L.skin, L.outline, L.outlineW);
        gfx::roundRect(cr, R * 0.05, R * 0.35, R * 0.75, R * 0.45, R * 0.15);
        gfx::fillStroke(cr, L.skin, L.outline, L.outlineW);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, R * (0.25 + 0.2 * i), R * 0.42);
            cairo_line_to(cr, R * (0.25 + 0.2 * i), R * 0.72);
        }
        // The three tooth lines are gathered in one path and drawn with a single stroke.
        cairo_set_line_width(cr, L.outlineW * 0.5);
        gfx::set(cr, L.outline);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i) {
            gfx::ellipse(cr, R * (0.12 + 0.46 * i), -R * 0.12, R * 0.2, R * 0.24);
            gfx::set(cr, L.outline);
            cairo_fill(cr);
            // Closed, squeezed and dead eyes leave the sockets dark; other values get a small
            // accent coloured light.
            if (P.eyes != 1 && P.eyes != 2 && P.eyes != 4) {
                gfx::circle(cr, R * (0.15 + 0.46 * i), -R * 0.1, R * 0.07);
                gfx::set(cr, L.accent);
                cairo_fill(cr);
            }
        }
        // The jaw opening gets taller with the mouth value, up to a half height of 0.15 R at 1.
        if (P.mouth > 0.1) {
            gfx::ellipse(cr, R * 0.45, R * 0.9, R * 0.25, R * 0.15 * P.mouth);
            gfx::set(cr, L.outline);
            cairo_fill(cr);
        }
        hairFront(cr, L, P, R);
        return;
    }
    if (L.body == Body::Plant) {
        int petals = 6;
        for (int i = 0; i < petals; ++i) {
            // Six petals stand 60 degrees apart, and wind turns the whole ring: 0.5 adds 0.15
            // radians. The saved state is restored for each petal, otherwise the angles would add
            // up. The head painted afterwards hides their inner ends.
            double a = i * 2 * M_PI / petals + P.hairWind * 0.3;
            cairo_save(cr);
            cairo_rotate(cr, a);
            gfx::ellipse(cr, 0, -R * 1.15, R * 0.42, R * 0.62);
            gfx::fillStroke(cr, L.hairC, L.outline, L.outlineW);
            cairo_restore(cr);
        }
    }
    if (L.body == Body::Ghost || L.body == Body::Shadow) {
        gfx::ellipse(cr, 0, 0, R * 1.0, R * 1.05);
        gfx::fillStroke(cr, L.skin, L.outline, L.outlineW);
    } else if (L.body == Body::Monster) {
        // The box is 2.1 R wide but starts at -1.0 R, so the monster's head reaches a little
        // further forward than back.
        gfx::roundRect(cr, -R * 1.0, -R * 0.95, R * 2.1, R * 1.85, R * 0.7);
        gfx::fillStroke(cr, L.skin, L.outline, L.outlineW);
    } else {
        gfx::ellipse(cr, 0, 0, R * 0.98, R);
        gfx::fillStroke(cr, L.skin, L.outline, L.outlineW);
        // Ear on the far side.
        blob(cr, -R * 0.55, R * 0.05, R * 0.16, R * 0.22, L.skin.darker(0.08), L);
    }
    drawEyes(cr, L, P, R);
    drawMouth(cr, L, P, R);
    // Comes after the face so that fringe, visor or hood rim can overlap it.
    hairFront(cr, L, P, R);
}

// Moves the origin to the hip and turns by the lean, the same steps solve used for the neck. The
// line y = -bh therefore meets the neck joint, and parts with positive y hang below the hip. Sizes
// come from the frame and not from the Look, so they include the stretch.
void drawTorso(cairo_t* cr, const Look& L, const Pose& P, const Frame& f) {
    cairo_save(cr);
    cairo_translate(cr, f.hip.x, f.hip.y);
    cairo_rotate(cr, f.lean);
    double bw = f.bw, bh = f.bh;
    switch (L.body) {
        case Body::Ghost: {
            cairo_move_to(cr, -bw * 0.55, -bh);
            cairo_curve_to(cr, -bw * 0.9, -bh * 0.2, -bw * 0.7, bh * 0.5, -bw * 0.9 - P.hairWind * bw * 0.2,
                           bh * 0.95);
            // The hem runs from -0.9 to 0.9 body widths in four waves of 0.45 each. Their ends
            // alternate between 0.95 and 0.83 body heights, which gives the ragged edge.
            for (int i = 0; i < 4; ++i) {
                double x0 = -bw * 0.9 + i * bw * 0.45;
                cairo_curve_to(cr, x0 + bw * 0.1, bh * 0.6, x0 + bw * 0.3, bh * 0.6, x0 + bw * 0.45,
                               bh * (0.95 - 0.12 * (i % 2)));
            }
            cairo_curve_to(cr, bw * 0.9, bh * 0.3, bw * 0.8, -bh * 0.3, bw * 0.55, -bh);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.top, L.outline, L.outlineW);
            break;
        }
        case Body::Shadow: {
            cairo_move_to(cr, -bw * 0.4, -bh);
            cairo_curve_to(cr, -bw * 1.1, -bh * 0.2, -bw * 1.2, bh * 0.6, -bw * 1.1, bh);
            cairo_line_to(cr, bw * 1.1, bh);
            cairo_curve_to(cr, bw * 1.2, bh * 0.6, bw * 1.1, -bh * 0.2, bw * 0.4, -bh);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.top, L.outline, L.outlineW);
            break;
        }
        case Body::Skeleton: {
            gfx::roundRect(cr, -bw * 0.45, -bh, bw * 0.9, bh * 0.75, bw * 0.3);
            gfx::fillStroke(cr, L.top, L.outline, L.outlineW);
            cairo_set_line_width(cr, L.outlineW * 0.6);
            gfx::set(cr, L.outline);
            // Ribs lie at 0.8, 0.63 and 0.46 of the body height above the hip.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -bw * 0.3, -bh * (0.8 - 0.17 * i));
                cairo_line_to(cr, bw * 0.3, -bh * (0.8 - 0.17 * i));
            }
            cairo_stroke(cr);
            gfx::limb(cr, 0, -bh * 0.3, 0, 0, L.limbW * 0.7, L.skin, L.outline, L.outlineW);
            break;
        }
        case Body::Plant: {
            gfx::limb(cr, 0, -bh, 0, 0, L.limbW * 1.1, L.top, L.outline, L.outlineW);
            break;
        }
        default: {
            // Trousers or skirt, then the shirt.
            if (L.extras & (kDress | kSkirt)) {
                // When both flags are set the dress wins, in length and also in colour below. It
                // hangs 0.9 body heights under the hip, the skirt 0.55.
                double len = (L.extras & kDress) ? bh * 0.9 : bh * 0.55;
                cairo_move_to(cr, -bw * 0.45, -bh * 0.45);
                cairo_line_to(cr, bw * 0.45, -bh * 0.45);
                cairo_line_to(cr, bw * 0.75, len);
                cairo_curve_to(cr, bw * 0.3, len + 12, -bw * 0.3, len + 12, -bw * 0.75, len);
                cairo_close_path(cr);
                gfx::fillStroke(cr, (L.extras & kDress) ? L.top : L.bottom, L.outline, L.outlineW);
            } else {
                gfx::roundRect(cr, -bw * 0.48, -bh * 0.25, bw * 0.96, bh * 0.36, bw * 0.15);
                gfx::fillStroke(cr, L.bottom, L.outline, L.outlineW);
            }
            // A coat widens the sides and the lower edge by 12 percent but not the neckline: for a
            // body width of 100 the side control point moves from 62 to about 69.
            double coat = (L.extras & kCoat) ? 1.12 : 1.0;
            cairo_move_to(cr, -bw * 0.42 * coat, -bh * 0.15);
            cairo_curve_to(cr, -bw * 0.62 * coat, -bh * 0.6, -bw * 0.6 * coat, -bh * 0.95, -bw * 0.25, -bh);
            cairo_line_to(cr, bw * 0.3, -bh);
            cairo_curve_to(cr, bw * 0.62 * coat, -bh * 0.95, bw * 0.62 * coat, -bh * 0.6, bw * 0.45 * coat,
                           -bh * 0.15);
            cairo_close_path(cr);
            gfx::fillStroke(cr, L.top, L.outline, L.outlineW);
            // One of three fronts is drawn, and the tie comes first: a figure with both tie and
            // coat gets the wider coat shape but no buttons.
            if (L.extras & kTie) {
                cairo_move_to(cr, bw * 0.12, -bh * 0.95);
                cairo_line_to(cr, bw * 0.24, -bh * 0.5);
                cairo_line_to(cr, bw * 0.12, -bh * 0.35);
                cairo_line_to(cr, bw * 0.02, -bh * 0.5);
                cairo_close_path(cr);
                gfx::fillStroke(cr, L.accent, L.outline, L.outlineW * 0.6);
            } else if (!(L.extras & kCoat)) {
                // A stripe across the shirt.
                cairo_rectangle(cr, -bw * 0.5, -bh * 0.62, bw * 1.0, bh * 0.12);
                gfx::set(cr, L.accent.withAlpha(0.9));
                cairo_fill(cr);
            } else {
                cairo_move_to(cr, bw * 0.1, -bh);
                cairo_line_to(cr, bw * 0.1, -bh * 0.15);
                cairo_set_line_width(cr, L.outlineW * 0.6);
                gfx::set(cr, L.outline);
                cairo_stroke(cr);
                for (int i = 0; i < 3; ++i) {
                    gfx::circle(cr, bw * 0.2, -bh * (0.8 - 0.2 * i), L.outlineW * 0.7);
                    gfx::set(cr, L.accent);
                    cairo_fill(cr);
                }
            }
        }
    }
    // Stands after the switch, so each body type can wear a scarf. Wind moves the two lower
    // corners of its loose end and leaves the knot in place.
    if (L.extras & kScarf) {
        gfx::roundRect(cr, -bw * 0.45, -bh * 1.05, bw * 0.95, bh * 0.2, bh * 0.08);
        gfx::fillStroke(cr, L.accent, L.outline, L.outlineW * 0.8);
        cairo_move_to(cr, -bw * 0.3, -bh * 0.9);
        cairo_line_to(cr, -bw * 0.55 - P.hairWind * bw * 0.45, -bh * 0.5);
        cairo_line_to(cr, -bw * 0.3 - P.hairWind * bw * 0.45, -bh * 0.45);
        cairo_line_to(cr, -bw * 0.1, -bh * 0.88);
        cairo_close_path(cr);
        gfx::fillStroke(cr, L.accent.darker(0.1), L.outline, L.outlineW * 0.8);
    }
    cairo_restore(cr);
}

// The arm behind the body is painted in darker shades to give depth. The points are shoulder,
// elbow and hand from solve, in figure space.
void drawArm(cairo_t* cr, const Look& L, V sh, V el, V ha, bool front, bool mic) {
    Color sleeve = L.body == Body::Plant ? L.top : (L.body == Body::Skeleton ? L.skin : L.top);
    double w = L.limbW * (L.body == Body::Monster ? 1.35 : 1.0);
    if (L.body == Body::Ghost || L.body == Body::Shadow) sleeve = L.top;
    if (L.body == Body::Plant) {
        // Leaf arms.
        seg2(cr, sh, el, ha, w * 0.55, L.top, L);
        cairo_save(cr);
        cairo_translate(cr, ha.x, ha.y);
        // The leaf is turned to continue the line from elbow to hand.
        cairo_rotate(cr, std::atan2(ha.y - el.y, ha.x - el.x));
        gfx::ellipse(cr, w * 0.8, 0, w * 1.3, w * 0.55);
        gfx::fillStroke(cr, L.accent, L.outline, L.outlineW);
        cairo_restore(cr);
        // Leaving here means a plant gets no hand, claws or microphone, whatever its flags say.
        return;
    }
    seg2(cr, sh, el, ha, L.body == Body::Skeleton ? w * 0.55 : w, front ? sleeve : sleeve.darker(0.12), L);
    // Only human and kid bodies without tie or coat show bare forearms; the others keep the sleeve
    // colour down to the hand.
    if ((L.body == Body::Human || L.body == Body::Kid) && !(L.extras & (kTie | kCoat))) {
        // Skin from the elbow down, as a short sleeve.
        V mid = {(el.x * 0.6 + ha.x * 0.4), (el.y * 0.6 + ha.y * 0.4)};
        // The skin starts 40 percent of the way from elbow to hand. It is narrower than the sleeve
        // and has no outline of its own, so the outline drawn by seg2 stays visible around it.
        gfx::limb(cr, mid.x, mid.y, ha.x, ha.y, w * 0.8, front ? L.skin : L.skin.darker(0.1), L.outline, 0);
    }
    // Clawed hands are larger: for an arm width of 20 the radius is 17 instead of 12.4.
    double hr = w * (L.extras & kClaws ? 0.85 : 0.62);
    gfx::circle(cr, ha.x, ha.y, hr);
    gfx::fillStroke(cr, (L.body == Body::Ghost || L.body == Body::Shadow) ? L.top.lighter(0.1) : L.skin,
                    L.outline, L.outlineW);
    if (L.extras & kClaws) {
        gfx::set(cr, Color::hex(0xffffff));
        // Three claws fan out at -0.5, 0 and 0.5 radians around the forearm direction. Each base
        // lies at 0.8 of the hand radius, inside the hand, so no gap shows, and each tip reaches
        // 1.7.
        for (int i = -1; i <= 1; ++i) {
            double a = std::atan2(ha.y - el.y, ha.x - el.x) + i * 0.5;
            cairo_move_to(cr, ha.x + std::cos(a + 0.25) * hr * 0.8, ha.y + std::sin(a + 0.25) * hr * 0.8);
            cairo_line_to(cr, ha.x + std::cos(a) * hr * 1.7, ha.y + std::sin(a) * hr * 1.7);
            cairo_line_to(cr, ha.x + std::cos(a - 0.25) * hr * 0.8, ha.y + std::sin(a - 0.25) * hr * 0.8);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    if (mic) {
        double a = std::atan2(ha.y - el.y, ha.x - el.x);
        cairo_save(cr);
        cairo_translate(cr, ha.x, ha.y);
        cairo_rotate(cr, a - M_PI / 2 + M_PI);
        gfx::roundRect(cr, -w * 0.22, -w * 0.2, w * 0.44, w * 1.3, w * 0.15);
        gfx::fillStroke(cr, Color::hex(0x2a2a33), L.outline, L.outlineW * 0.6);
        gfx::circle(cr, 0, w * 1.35, w * 0.42);
        gfx::fillStroke(cr, Color::hex(0x9aa0b0), L.outline, L.outlineW * 0.6);
        cairo_restore(cr);
    }
}

void drawLeg(cairo_t* cr, const Look& L, V hip, V knee, V foot, bool front) {
    // Matches the hovering hip that solve gives these bodies; their torso shape takes the place of
    // legs.
    if (L.body == Body::Ghost || L.body == Body::Shadow) return;
    // A dress shows bare legs in the skin colour, while a skirt leaves them in the colour of the
    // lower clothes.
    Color c = L.body == Body::Skeleton ? L.skin : ((L.extras & kDress) ? L.skin : L.bottom);
    if (L.body == Body::Plant) c = L.top;
    double w = L.limbW * (L.body == Body::Monster ? 1.5 : (L.body == Body::Skeleton ? 0.6 : 1.05));
    seg2(cr, hip, knee, foot, w, front ? c : c.darker(0.12), L);
    // Shoe.
    double sw = w * 1.25;
    Color shoe = L.body == Body::Plant ? L.accent.darker(0.3) : L.shoes;
    // The shoe reaches 0.55 sw behind the foot point and 1.05 sw ahead of it, so the toe points
    // forward. With sw 40 that is 22 behind and 42 ahead.
    gfx::roundRect(cr, foot.x - sw * 0.55, foot.y - sw * 0.62, sw * 1.6, sw * 0.72, sw * 0.3);
    gfx::fillStroke(cr, front ? shoe : shoe.darker(0.15), L.outline, L.outlineW);
    if (L.extras & kBoots) {
        // The shaft overlaps the upper edge of the shoe, which hides the seam between the two.
        gfx::roundRect(cr, foot.x - sw * 0.5, foot.y - sw * 1.5, sw * 1.0, sw * 1.0, sw * 0.2);
        gfx::fillStroke(cr, front ? shoe : shoe.darker(0.15), L.outline, L.outlineW);
    }
}

void drawTail(cairo_t* cr, const Look& L, const Frame& f, double t) {
    if (!(L.extras & kTail)) return;
    cairo_move_to(cr, f.hip.x - f.bw * 0.3, f.hip.y - 10);
    // The tail follows the hip. On top of that, t moves the first control point, so the curve
    // bends near its root while the rest keeps its shape.
    cairo_curve_to(cr, f.hip.x - f.bw * 1.2, f.hip.y + 20 + t * 10, f.hip.x - f.bw * 1.5, f.hip.y - 60,
                   f.hip.x - f.bw * 1.3, f.hip.y - 110);
    cairo_set_line_width(cr, L.limbW * 0.7 + L.outlineW * 2);
    gfx::set(cr, L.outline);
    // Keeps the path so that the narrower skin coloured stroke can follow the same curve.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, L.limbW * 0.7);
    gfx::set(cr, L.skin);
    cairo_stroke(cr);
}

}  // namespace

// Takes the head centre and a scale instead of a foot point. Only the pose values used inside the
// head matter: lean, tint, glow and alpha are not applied.
void drawHead(cairo_t* cr, const Look& look, const Pose& pose, double cx, double cy, double scale) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Facing is used as a factor and so has to be 1 or -1, since 0 would flatten the drawing. The
    // tilt set after it is mirrored too, so a positive tilt nods forward either way.
    cairo_scale(cr, scale * look.facing, scale);
    cairo_rotate(cr, pose.headTilt);
    drawHeadLocal(cr, look, pose, look.headR);
    cairo_restore(cr);
}

// The foot point is where the figure stands: ground level in figure space lands on footY. Nothing
// is left changed in the caller's state except the source and the path.
void drawPuppet(cairo_t* cr, const Look& L, const Pose& P, double footX, double footY) {
    // The figure is first drawn into a group of its own. Tint and glow can then colour its pixels
    // without touching the background, and alpha fades it as one picture instead of letting
    // overlapping parts shine through.
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, footX, footY);
    // Tilt turns the figure about the foot point. This rotation lies outside the mirroring below,
    // so it needs the facing factor to tip forward for both directions.
    cairo_rotate(cr, P.tilt * L.facing);
    cairo_scale(cr, L.facing, 1);
    Frame f = solve(L, P);
    bool mic = L.extras & kMic;
    // The cape goes first because it hangs behind each other part, including the back arm. Wind
    // pushes out its rear edge.
    if (L.extras & kCape) {
        V n = f.neck;
        cairo_move_to(cr, n.x - f.bw * 0.3, n.y);
        cairo_curve_to(cr, n.x - f.bw * 1.2 - P.hairWind * f.bw * 0.4, n.y + f.bh * 0.6, n.x - f.bw * 1.3,
                       n.y + f.bh * 1.6, n.x - f.bw * 0.9, n.y + f.bh * 1.9);
        cairo_line_to(cr, n.x + f.bw * 0.4, n.y + f.bh * 1.5);
        cairo_close_path(cr);
        gfx::fillStroke(cr, L.accent.darker(0.3), L.outline, L.outlineW);
    }
    drawTail(cr, L, f, P.bob);
    // The back arm goes under legs and torso and is never given the microphone.
    drawArm(cr, L, f.shB, f.elB, f.haB, false, false);
    V hipB = add(f.hip, rot({-f.bw * 0.18, 0}, f.lean)), hipF = add(f.hip, rot({f.bw * 0.18, 0}, f.lean));
    drawLeg(cr, L, hipB, f.knB, f.ftB, false);
    drawLeg(cr, L, hipF, f.knF, f.ftF, true);
    // Comes after the legs so that the clothes cover their upper ends.
    drawTorso(cr, L, P, f);
    cairo_save(cr);
    cairo_translate(cr, f.head.x, f.head.y);
    cairo_rotate(cr, f.headRot);
    drawHeadLocal(cr, L, P, L.headR);
    cairo_restore(cr);
    // Painted last so that the front hand and the microphone can pass in front of the face.
    drawArm(cr, L, f.shF, f.elF, f.haF, true, mic);
    cairo_restore(cr);
    if (P.tint > 0) {
        // ATOP colours only where the group already has pixels and keeps their alpha, so the empty
        // area around the figure stays clear. Tint 1 mixes in 45 percent of the colour.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0.35, 0.2, 0.75, 0.45 * P.tint);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // Follows the tint, so the white lies over the tinted colours when both are set.
    if (P.glow > 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * P.glow);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, P.alpha);
}

// Builds the pose of one frame. The time t is meant to run from 0 at the start of the move to 1 at
// its end. Fields that a case does not set keep the defaults of Pose, so a new case needs to name
// only what differs.
Pose makePose(Move move, int dir, double t, const Look& L, bool screenFlip) {
    Pose p;
    // +1 when the screen direction "right" is the figure's forward direction.
    int shown = screenFlip ? -L.facing : L.facing;
    // For a figure facing left without a flip, screen right gives 1 * -1 = -1: it must lean
    // backward to move right on screen.
    auto toward = [&](int screenSide) { return screenSide * shown; };  // +1 forward, -1 backward
    double ease = 1 - t;  // hits hard on the first frame, then settles
    // Falls from 1 at the start through 0.7 at half time to 0.6, so the pose relaxes but never
    // returns to rest.
    double hit = 0.6 + 0.4 * ease * ease;
    p.mouth = 0;
    switch (move) {
        case Move::Idle: {
            // Half a sine wave: 0 at both ends and 1 in the middle, so a repeated idle joins
            // without a jump.
            double ph = std::sin(t * M_PI);
            p.bob = 10 * ph;
            p.stretch = -0.04 * ph;
            p.armFront[0] = 0.35 + 0.1 * ph;
            p.armFront[1] = 0.9;
            p.armBack[0] = -0.25 - 0.05 * ph;
            p.headTilt = 0.05 * ph;
            break;
        }
        // Both moves share the body shapes for each direction; the miss is made by changing the
        // finished pose further down.
        case Move::Sing:
        case Move::Miss: {
            p.mouth = move == Move::Sing ? 0.55 + 0.45 * ease : 0.2;
            // Values 0 and 3 are screen left and right, 2 is up, and whatever remains falls into
            // the crouching branch.
            if (dir == 0 || dir == 3) {
                int side = toward(dir == 3 ? 1 : -1);
                p.lean = 0.2 * side * hit;
                // The arm on the side of the lean points out almost level, the front arm when
                // leaning forward and the back arm when leaning backward. The other one is bent
                // sharply.
                if (side > 0) {
                    p.armFront[0] = M_PI / 2 + 0.05;
                    p.armFront[1] = -0.1;
                    p.armBack[0] = 0.6;
                    p.armBack[1] = 1.6;
                } else {
                    p.armBack[0] = -M_PI / 2 - 0.1;
                    p.armBack[1] = 0.1;
                    p.armFront[0] = 0.5;
                    p.armFront[1] = 1.9;
                }
                p.stride = 0.28;
                p.headTilt = -0.08 * side;
            } else if (dir == 2) {
                // The body gets longer and rises, since a negative bob is upwards, and the front
                // arm points almost straight up.
                p.stretch = 0.1 * hit;
                p.headTilt = -0.25 * hit;
                p.armFront[0] = M_PI - 0.35;
                p.armFront[1] = 0.1;
                p.armBack[0] = -0.9;
                p.armBack[1] = -0.6;
                p.bob = -8 * hit;
            } else {
                // Squashes the figure in two ways: crouch lowers the hip and the negative stretch
                // shortens the torso. Both relax with hit.
                p.crouch = 0.8 * hit;
                p.stretch = -0.1 * hit;
                p.lean = 0.18;
                p.headTilt = 0.2;
                p.armFront[0] = 0.55;
                p.armFront[1] = 0.2;
                p.armBack[0] = -0.5;
                p.armBack[1] = -0.3;
                p.stride = 0.3;
            }
            p.shakeX = (move == Move::Sing) ? std::sin(t * 40) * 2 * ease : 0;
            if (move == Move::Miss) {
                p.tint = 1;
                p.eyes = 2;
                p.frown = true;
                // The lean is halved before the backward shift is added, so the order matters. At
                // t 0 a forward lean of 0.2 becomes -0.05 and a backward one of -0.2 becomes
                // -0.25: a miss recoils in both cases.
                p.lean *= 0.5;
                p.lean -= 0.15;
                p.crouch += 0.25;
                p.headTilt += 0.25;
                // Replaces the 0 set above with a wider and slower tremble that fades out as t
                // nears 1.
                p.shakeX = std::sin(t * 30) * 6 * ease;
            }
            break;
        }
        case Move::Hey: {
            p.armFront[0] = M_PI - 0.5;
            p.armFront[1] = 0.3;
            p.armBack[0] = -(M_PI - 0.6);
            p.armBack[1] = -0.3;
            p.eyes = 1;
            p.mouth = 0.8;
            // Stretch and lift are strongest on the first frame and fade to 0, so the figure pops
            // up and lands.
            p.stretch = 0.08 * ease;
            p.bob = -10 * ease;
            break;
        }
        case Move::Cheer: {
            // 6.28 is close to 2 pi, so the front arm waves once and ends where it began.
            p.armFront[0] = M_PI - 0.3 + 0.2 * std::sin(t * 6.28);
            p.armBack[0] = -(M_PI - 0.3);
            p.eyes = 1;
            p.mouth = 0.7;
            p.bob = -6 * std::sin(t * M_PI);
            break;
        }
        case Move::Scared: {
            // Changes side each eighth of the move: t 0.1 gives step 0 and -5, t 0.2 gives step 1
            // and 5.
            p.shakeX = (static_cast<int>(t * 8) % 2 ? 5 : -5);
            p.eyes = 3;
            p.mouth = 0.35;
            p.crouch = 0.3;
            p.armFront[0] = 2.2;
            p.armFront[1] = 1.6;
            p.armBack[0] = -2.0;
            p.armBack[1] = -1.4;
            p.headTilt = 0.1;
            break;
        }
        case Move::DeathFall: {
            // The fall is finished at t 0.625 and the pose then holds.
            double k = std::min(1.0, t * 1.6);
            p.crouch = k;
            // Rocks backward during the fall and is back at 0 when k reaches 1.
            p.tilt = -0.1 * std::sin(k * M_PI);
            p.headTilt = 0.5 * k;
            p.eyes = t > 0.3 ? 4 : 3;
            p.mouth = 0.5 * (1 - k);
            p.armFront[0] = 0.3 + 0.4 * k;
            p.armFront[1] = 0.2;
            p.armBack[0] = -0.3;
            p.tint = 0.6 * k;
            p.shakeX = t < 0.3 ? std::sin(t * 60) * 8 : 0;
            p.bob = 60 * k;
            break;
        }
        case Move::DeathLoop: {
            // Crouch, head tilt, front arm and tint repeat the values at which DeathFall ends, and
            // bob starts from the same 60. Changing them in one case alone would cause a visible
            // jump between the two moves.
            p.crouch = 1;
            p.bob = 60 + 4 * std::sin(t * 2 * M_PI);
            p.headTilt = 0.5;
            p.eyes = 4;
            p.armFront[0] = 0.7;
            p.armFront[1] = 0.2;
            p.tint = 0.6;
            break;
        }
        case Move::DeathConfirm: {
            // Crouch, bob and tint start at the values of DeathLoop. By t 0.5 the figure has
            // risen: bob and tint are 0 and crouch is 0.2.
            double k = std::min(1.0, t * 2);
            p.crouch = 1 - k * 0.8;
            p.bob = 60 * (1 - k);
            p.eyes = 1;
            p.mouth = 0.6 * k;
            p.armFront[0] = 0.7 + k * 2.2;
            p.armBack[0] = -0.3 - k * 2.2;
            // Brightest at half time with 0.9. The lower limit keeps the value from turning
            // negative if t passes 1.
            p.glow = std::max(0.0, std::sin(t * M_PI)) * 0.9;
            p.tint = 0.6 * (1 - k);
            break;
        }
        case Move::DanceLeft:
        case Move::DanceRight: {
            int side = move == Move::DanceRight ? 1 : -1;
            double ph = std::sin(t * M_PI);
            // Facing cancels the mirroring done when drawing, so DanceRight leans to the right of
            // the screen whichever way the figure faces. The half wave brings it upright again at
            // both ends, ready for the opposite move.
            p.lean = 0.1 * side * L.facing * ph;
            p.headTilt = 0.15 * side * L.facing * ph;
            p.bob = 8 * ph;
            p.armFront[0] = 0.5 + 0.3 * ph;
            p.armFront[1] = 1.2;
            p.armBack[0] = -0.5 - 0.3 * ph;
            p.armBack[1] = -1.2;
            p.hairWind = 0.15 * ph;
            break;
        }
        case Move::HairBlow: {
            // Swings between 0.4 and 1 in a full wave, so the move can loop.
            p.hairWind = 0.7 + 0.3 * std::sin(t * 2 * M_PI);
            p.eyes = 2;
            p.lean = -0.08;
            p.armFront[0] = 2.4;
            p.armFront[1] = 1.5;
            break;
        }
        case Move::HairFall: {
            // The wind dies down from 0.9 and reaches 0 at t 0.75; the eyes open earlier, at 0.5.
            p.hairWind = std::max(0.0, 0.9 - t * 1.2);
            p.bob = 6 * std::sin(t * M_PI);
            p.eyes = t < 0.5 ? 2 : 0;
            break;
        }
        // Does not use t, so each frame of this move is the same.
        case Move::Sad: {
            p.eyes = 2;
            p.frown = true;
            p.headTilt = 0.3;
            p.crouch = 0.15;
            p.bob = 6;
            p.armFront[0] = 0.1;
            p.armBack[0] = -0.1;
            break;
        }
    }
    // Distances above are for a figure 400 px tall.
    double u = L.height / 400.0;
    // Bob and shakeX are the distances in a pose and need scaling; the rest are angles or ratios.
    // For a figure 200 tall, an idle bob of 10 becomes 5.
    p.bob *= u;
    p.shakeX *= u;
    return p;
}

}  // namespace gen
