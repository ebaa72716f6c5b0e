/*
 * Paints the virtual pad once into a bitmap of fixed size. The constructor clears the bitmap, has
 * the helpers record the keys, letters, arrows and stick as vector graphics on a temporary shape,
 * and then draws that shape into the pixels. Cell positions are top-left corners in bitmap pixels,
 * with y growing downwards.
 */
#include "GraphicVirtualInput.h"

#include <memory>
#include <vector>

#include "displaykit/display/Shape.h"

namespace {
constexpr uint32_t FACE = 0x262B36;   // dark slate
constexpr uint32_t RIM = 0xB9C6D9;    // pale blue-grey
constexpr uint32_t MARK = 0xF4F7FB;   // near-white
constexpr uint32_t THUMB = 0xD5DDEA;  // light grey-blue
// Cells are spaced one pixel wider than a key: columns start at 0, 133 and 266, rows at 0, 46, 92
// and 138. The furthest edges are 266 + 132 = 398 and 138 + 45 = 183, inside the 400 by 184
// bitmap.
constexpr double BUTTON_W = 132, BUTTON_H = 45;

struct Cell {
    double x, y;
};

// A lettered or arrowed key: a rounded, translucent face with a rim.
void drawKey(displaykit::Graphics& g, Cell c) {
    g.lineStyle(2, RIM, 1);
    g.beginFill(FACE, 0.8);
    // The inset of 2 keeps the rim in its own cell: the stroke is 2 wide and centred on the
    // outline, so it reaches 1 pixel further out.
    g.drawRoundRect(c.x + 2, c.y + 2, BUTTON_W - 4, BUTTON_H - 4, 18);
    g.endFill();
    g.lineStyle();
}

// Strokes of a letter, centred on (cx, cy), 24 pixels tall.
void drawLetter(displaykit::Graphics& g, char letter, double cx, double cy) {
    g.lineStyle(4.5, MARK, 1, false, "normal", "round", "round");
    auto line = [&](double x1, double y1, double x2, double y2) {
        g.moveTo(cx + x1, cy + y1);
        g.lineTo(cx + x2, cy + y2);
    };
    switch (letter) {
        case 'a':
            g.moveTo(cx - 10, cy + 12);
            g.lineTo(cx, cy - 12);
            g.lineTo(cx + 10, cy + 12);
            // The crossbar ends just inside the legs: 3 below the centre a leg is 10 * 15 / 24 =
            // 6.25 out, and the round caps bridge the gap from 5.5.
            line(-5.5, 3, 5.5, 3);
            break;
        case 'b':
            g.moveTo(cx - 8, cy + 12);
            g.lineTo(cx - 8, cy - 12);
            g.lineTo(cx + 1, cy - 12);
            g.curveTo(cx + 8, cy - 12, cx + 8, cy - 6);
            g.curveTo(cx + 8, cy, cx + 1, cy);
            g.lineTo(cx - 8, cy);
            g.moveTo(cx + 1, cy);
            g.curveTo(cx + 10, cy, cx + 10, cy + 6);
            g.curveTo(cx + 10, cy + 12, cx + 1, cy + 12);
            g.lineTo(cx - 8, cy + 12);
            break;
        case 'c':
            g.moveTo(cx + 9, cy - 8);
            g.curveTo(cx + 5, cy - 12, cx, cy - 12);
            g.curveTo(cx - 10, cy - 12, cx - 10, cy);
            g.curveTo(cx - 10, cy + 12, cx, cy + 12);
            g.curveTo(cx + 5, cy + 12, cx + 9, cy + 8);
            break;
        case 'x':
            line(-9, -12, 9, 12);
            line(9, -12, -9, 12);
            break;
        case 'y':
            g.moveTo(cx - 9, cy - 12);
            g.lineTo(cx, cy);
            g.lineTo(cx + 9, cy - 12);
            line(0, 0, 0, 12);
            break;
    }
    g.lineStyle();
}

// A filled arrow head pointing along (dx, dy), centred on (cx, cy).
void drawArrow(displaykit::Graphics& g, double dx, double dy, double cx, double cy) {
    // Tip, then the two back corners, 26 pixels across.
    double tipX = cx + dx * 13, tipY = cy + dy * 13;
    // For the down arrow in the cell at (0, 138) the centre is (66, 160.5), so the tip is (66,
    // 173.5) and the back corners are (53, 151.5) and (79, 151.5).
    double backX = cx - dx * 9, backY = cy - dy * 9;
    double sideX = -dy * 13, sideY = dx * 13;
    // The head has no outline, because drawKey has already switched the line style off.
    g.beginFill(MARK, 1);
    g.moveTo(tipX, tipY);
    g.lineTo(backX + sideX, backY + sideY);
    g.lineTo(backX - sideX, backY - sideY);
    g.lineTo(tipX, tipY);
    g.endFill();
}

void drawPad(displaykit::Graphics& g) {
    struct Letter {
        char letter;
        Cell cell;
    };
    for (auto [letter, cell] : {Letter{'a', {0, 0}}, Letter{'b', {0, 46}}, Letter{'c', {0, 92}},
                                Letter{'x', {266, 0}}, Letter{'y', {133, 138}}}) {
        drawKey(g, cell);
        drawLetter(g, letter, cell.x + BUTTON_W / 2, cell.y + BUTTON_H / 2);
    }
    struct Arrow {
        double dx, dy;
        Cell cell;
    };
    for (auto [dx, dy, cell] :
         {Arrow{0, 1, {0, 138}}, Arrow{-1, 0, {133, 0}}, Arrow{1, 0, {133, 46}}, Arrow{0, -1, {133, 92}}}) {
        drawKey(g, cell);
        drawArrow(g, dx, dy, cell.x + BUTTON_W / 2, cell.y + BUTTON_H / 2);
    }

    // The stick: a ring of 84 across and a thumb of 52 across.
    g.lineStyle(3, RIM, 1);
    g.beginFill(FACE, 0.55);
    // Radius 40 plus half the 3-pixel stroke gives 83 across, which fits the 84-pixel box.
    g.drawCircle(266 + 42, 46 + 42, 40);
    g.endFill();
    g.lineStyle(2, RIM, 1);
    g.beginFill(THUMB, 0.95);
    g.drawCircle(266 + 26, 131 + 26, 24);
    g.endFill();
    g.lineStyle();
}
}  // namespace

GraphicVirtualInput::GraphicVirtualInput(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    // Clears the fill colour to transparent first; otherwise the translucent key faces would blend
    // with it, opaque white by default.
    fillRect(get_rect(), 0);
    auto shape = std::make_shared<displaykit::Shape>();
    drawPad(shape->get_graphics());
    draw(*shape, nullptr, nullptr, std::nullopt, nullptr, true);
}

const PixBitmapClass& GraphicVirtualInput::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicVirtualInput>("pix.system.GraphicVirtualInput");
    return cls;
}
