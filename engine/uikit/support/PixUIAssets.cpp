/*
 * Supplies the kit's built-in images. For a path, ensure looks in the bitmap cache and among the
 * shipped image assets; when both lack it, drawImage finds the path in painters() and runs its
 * function, and the result goes into the cache. The painters build each picture from filled
 * rectangles and single pixels, with button states as 18 x 18 frames stacked downwards. The path
 * constants tie this together, since the same string is asset id, cache key and table key.
 */
#include "PixUIAssets.h"

#include <cmath>
#include <functional>
#include <map>

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"

const std::string PixUIAssets::IMG_BUTTON = "pix/pix-ui/img/button.png";
const std::string PixUIAssets::IMG_BUTTON_ARROW_DOWN = "pix/pix-ui/img/button_arrow_down.png";
const std::string PixUIAssets::IMG_BUTTON_ARROW_LEFT = "pix/pix-ui/img/button_arrow_left.png";
const std::string PixUIAssets::IMG_BUTTON_ARROW_RIGHT = "pix/pix-ui/img/button_arrow_right.png";
const std::string PixUIAssets::IMG_BUTTON_ARROW_UP = "pix/pix-ui/img/button_arrow_up.png";
const std::string PixUIAssets::IMG_BUTTON_THIN = "pix/pix-ui/img/button_thin.png";
const std::string PixUIAssets::IMG_BUTTON_TOGGLE = "pix/pix-ui/img/button_toggle.png";
const std::string PixUIAssets::IMG_CHECK_MARK = "pix/pix-ui/img/check_mark.png";
const std::string PixUIAssets::IMG_CHECK_BOX = "pix/pix-ui/img/check_box.png";
const std::string PixUIAssets::IMG_CHROME = "pix/pix-ui/img/chrome.png";
const std::string PixUIAssets::IMG_CHROME_LIGHT = "pix/pix-ui/img/chrome_light.png";
const std::string PixUIAssets::IMG_CHROME_FLAT = "pix/pix-ui/img/chrome_flat.png";
const std::string PixUIAssets::IMG_CHROME_INSET = "pix/pix-ui/img/chrome_inset.png";
const std::string PixUIAssets::IMG_RADIO = "pix/pix-ui/img/radio.png";
const std::string PixUIAssets::IMG_RADIO_DOT = "pix/pix-ui/img/radio_dot.png";
const std::string PixUIAssets::IMG_TAB = "pix/pix-ui/img/tab.png";
const std::string PixUIAssets::IMG_TAB_BACK = "pix/pix-ui/img/tab_back.png";
const std::string PixUIAssets::IMG_BOX = "pix/pix-ui/img/box.png";
const std::string PixUIAssets::IMG_DROPDOWN = "pix/pix-ui/img/dropdown_mark.png";
const std::string PixUIAssets::IMG_PLUS = "pix/pix-ui/img/plus_mark.png";
const std::string PixUIAssets::IMG_MINUS = "pix/pix-ui/img/minus_mark.png";
const std::string PixUIAssets::IMG_HILIGHT = "pix/pix-ui/img/hilight.png";
const std::string PixUIAssets::IMG_INVIS = "pix/pix-ui/img/invis.png";
const std::string PixUIAssets::IMG_SWATCH = "pix/pix-ui/img/swatch.png";
const std::string PixUIAssets::IMG_TOOLTIP_ARROW = "pix/pix-ui/img/tooltip_arrow.png";
const std::string PixUIAssets::IMG_FINGER_SMALL = "pix/pix-ui/img/finger_small.png";
const std::string PixUIAssets::IMG_FINGER_BIG = "pix/pix-ui/img/finger_big.png";

const std::string PixUIAssets::SLICE9_BUTTON = "6,6,11,11";
const std::string PixUIAssets::SLICE9_BUTTON_THIN = "2,2,15,15";
const std::string PixUIAssets::SLICE9_BUTTON_TOGGLE = "6,6,11,11";
const std::string PixUIAssets::SLICE9_TAB = "6,6,11,11";

const std::string PixUIAssets::XML_DEFAULTS_ID = "pix/pix-ui/xml/defaults";
const std::string PixUIAssets::XML_DEFAULT_POPUP_ID = "pix/pix-ui/xml/default_popup";
const std::string PixUIAssets::XML_DEFAULT_LOADING_SCREEN_ID = "pix/pix-ui/xml/default_loading_screen";

namespace {

using Bitmap = displaykit::BitmapData;
using BitmapPtr = std::shared_ptr<Bitmap>;
using displaykit::Rectangle;

constexpr uint32_t RIM = 0xFF3C4048;
constexpr uint32_t INK = 0xFF262A30;

// Starts fully transparent, so whatever a painter leaves undrawn shows what is behind the image.
BitmapPtr blank(int w, int h) { return std::make_shared<Bitmap>(w, h, true, 0); }

// A framed panel: a one-pixel rim, a face, a light line inside the top and a
// shade line inside the bottom (swapped for a pressed look).
void panel(Bitmap& b, int x, int y, int w, int h, uint32_t face, uint32_t light, uint32_t shade,
           bool pressed = false) {
    // The order matters, since each rectangle paints over the last: rim, face one pixel in, then
    // the two lines. A panel at y 18 with height 18 has its rim on rows 18 and 35, the top line on
    // row 19 and the bottom line on row 34.
    b.fillRect(Rectangle(x, y, w, h), RIM);
    b.fillRect(Rectangle(x + 1, y + 1, w - 2, h - 2), face);
    b.fillRect(Rectangle(x + 1, y + 1, w - 2, 1), pressed ? shade : light);
    b.fillRect(Rectangle(x + 1, y + h - 2, w - 2, 1), pressed ? light : shade);
}

// The three button looks (up, over, down) of one face colour, 18 x 18 each.
void buttonFrames(Bitmap& b, int firstFrame, uint32_t up, uint32_t over, uint32_t down) {
    // `firstFrame` counts frames, not pixels: 0 fills rows 0 to 53, and 3 fills rows 54 to 107 of
    // a taller bitmap. The down frame passes `pressed`, so its dark line is on top and the face
    // looks sunk.
    panel(b, 0, (firstFrame + 0) * 18, 18, 18, up, 0xFFFFFFFF, 0xFF9AA0A8);
    panel(b, 0, (firstFrame + 1) * 18, 18, 18, over, 0xFFFFFFFF, 0xFFA8B0B8);
    panel(b, 0, (firstFrame + 2) * 18, 18, 18, down, 0xFFE0E4E8, 0xFF80868E, true);
}

BitmapPtr button() {
    auto b = blank(18, 54);
    buttonFrames(*b, 0, 0xFFD0D4DA, 0xFFE6EAF0, 0xFFB4BAC2);
    return b;
}

// A filled triangle pointing along (dx, dy) centred in each 18 x 18 frame.
BitmapPtr arrowButton(int dx, int dy) {
    // Exactly one of dx and dy must be non-zero. The arrow is inked over finished button frames,
    // at the same place in each.
    auto b = button();
    for (int frame = 0; frame < 3; frame++) {
        const int cx = 9, cy = frame * 18 + 9;
        for (int i = 0; i < 4; i++) {
            // Row i of the triangle, from its wide base (4 px from the tip) to the tip.
            const int half = 3 - i;
            for (int t = -half; t <= half; t++) {
                // Runs from -1 to 2, which puts the triangle around the frame's centre. Pointing
                // down in frame 0, the base spans x 6 to 12 on row 8 and the tip is the single
                // pixel (9, 11).
                const int along = i - 1;
                const int px = dx != 0 ? cx + dx * along : cx + t;
                const int py = dy != 0 ? cy + dy * along : cy + t;
                b->setPixel32(px, py, INK);
            }
        }
    }
    return b;
}

BitmapPtr thinButton() {
    auto b = blank(18, 54);
    const uint32_t faces[3] = {0xFFD0D4DA, 0xFFE6EAF0, 0xFFB4BAC2};
    for (int i = 0; i < 3; i++) {
        b->fillRect(Rectangle(0, i * 18, 18, 18), RIM);
        b->fillRect(Rectangle(1, i * 18 + 1, 16, 16), faces[i]);
    }
    return b;
}

BitmapPtr toggleButton() {
    auto b = blank(18, 108);
    buttonFrames(*b, 0, 0xFFD0D4DA, 0xFFE6EAF0, 0xFFB4BAC2);
    // The toggled looks are tinted blue so a pressed toggle reads at a glance.
    buttonFrames(*b, 3, 0xFFA8C4E8, 0xFFBCD4F4, 0xFF8CACD8);
    return b;
}

BitmapPtr checkBox() {
    auto b = blank(16, 16);
    // One pixel stays transparent all round, so the drawn box is 14 x 14, unlike box(), which
    // fills its whole 16 x 16.
    b->fillRect(Rectangle(1, 1, 14, 14), RIM);
    b->fillRect(Rectangle(2, 2, 12, 12), 0xFFFFFFFF);
    return b;
}

BitmapPtr checkMark() {
    auto b = blank(16, 16);
    // A tick: a short stroke down to the right, then a long one up to the right.
    for (int i = 0; i < 4; i++) {
        b->fillRect(Rectangle(3 + i, 7 + i, 2, 2), INK);
    }
    for (int i = 0; i < 7; i++) {
        // The long stroke starts at (7, 10), sharing column 7 with the last square of the short
        // one, so the tick has no gap, and climbs to (13, 4).
        b->fillRect(Rectangle(7 + i, 10 - i, 2, 2), INK);
    }
    return b;
}

BitmapPtr chrome(int size, uint32_t face, uint32_t light, uint32_t shade, bool inset) {
    auto b = blank(size, size);
    // `inset` becomes panel's `pressed`: the shade goes on top and the light below. When light and
    // shade equal the face, as for IMG_CHROME_FLAT, only the rim stands out.
    panel(*b, 0, 0, size, size, face, light, shade, inset);
    return b;
}

// A disc (filled) or ring of the given colour on an 11 x 11 bitmap.
BitmapPtr disc(double radius, double inner, uint32_t color, uint32_t fill) {
    auto b = blank(11, 11);
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 11; x++) {
            // Distance from the centre pixel (5, 5). IMG_RADIO has radius 5 and inner 4.2: (0, 5)
            // at distance 5 gets the ring colour, (1, 5) at distance 4 the fill.
            const double d = std::hypot(x - 5.0, y - 5.0);
            // IMG_RADIO_DOT passes an inner of 9, beyond its radius of 2.5, so the ring case is
            // not reached and its drawn pixels take the fill. Pixels past the radius stay
            // transparent.
            if (d <= radius) b->setPixel32(x, y, d >= inner ? color : fill);
        }
    return b;
}

BitmapPtr tab(uint32_t face, uint32_t light) {
    auto b = blank(18, 18);
    b->fillRect(Rectangle(0, 0, 18, 18), RIM);
    // The face is 17 high, not 16, so it covers the rim's bottom row: the tab has a rim on three
    // sides and is open below.
    b->fillRect(Rectangle(1, 1, 16, 17), face);
    b->fillRect(Rectangle(1, 1, 16, 1), light);
    return b;
}

BitmapPtr box() {
    auto b = blank(16, 16);
    b->fillRect(Rectangle(0, 0, 16, 16), RIM);
    b->fillRect(Rectangle(1, 1, 14, 14), 0xFFF4F6F8);
    return b;
}

BitmapPtr dropdownMark() {
    auto b = blank(10, 6);
    // Each row is two pixels narrower and starts one further right: row 0 is 10 wide, row 4 is 2
    // wide at x 4. Row 5 stays empty.
    for (int row = 0; row < 5; row++) b->fillRect(Rectangle(row, row, 10 - 2 * row, 1), INK);
    return b;
}

BitmapPtr plusMinus(bool plus) {
    auto b = blank(6, 6);
    // The bars are two pixels thick and centred: rows 2 and 3, and for the plus also columns 2 and
    // 3. Both marks are 6 x 6, so swapping one for the other shifts nothing.
    b->fillRect(Rectangle(0, 2, 6, 2), INK);
    if (plus) b->fillRect(Rectangle(2, 0, 2, 6), INK);
    return b;
}

BitmapPtr solid(int w, int h, uint32_t color) { return std::make_shared<Bitmap>(w, h, true, color); }

BitmapPtr swatch() {
    auto b = blank(16, 16);
    b->fillRect(Rectangle(0, 0, 16, 16), RIM);
    b->fillRect(Rectangle(1, 1, 14, 14), 0xFFFFFFFF);
    return b;
}

BitmapPtr tooltipArrow() {
    auto b = blank(60, 15);
    // Four 15 x 15 frames, each a solid white triangle pointing right, down,
    // left and up: 15 pixels across the base, 8 deep, the base on the frame
    // edge opposite the tip. The tooltip tints it and outlines it itself.
    for (int depth = 0; depth < 8; depth++) {
        // The slice starts at `depth` and loses a pixel at both ends: 15 long at depth 0, 1 long
        // at depth 7. The odd base of 15 is what gives a single-pixel tip at 7, the middle of the
        // frame.
        const int from = depth, across = 15 - 2 * depth;
        b->fillRect(Rectangle(depth, from, 1, across), 0xFFFFFFFF);            // right
        b->fillRect(Rectangle(15 + from, depth, across, 1), 0xFFFFFFFF);       // down
        b->fillRect(Rectangle(30 + 14 - depth, from, 1, across), 0xFFFFFFFF);  // left
        b->fillRect(Rectangle(45 + from, 14 - depth, across, 1), 0xFFFFFFFF);  // up
    }
    return b;
}

// A pointing hand drawn as an arrow head with a stem, scaled to the size.
BitmapPtr finger(int size) {
    auto b = blank(size, size);
    // The shape is laid out on a 16-unit grid and each pixel is mapped back to it, so size 32
    // draws the same hand in finer steps.
    const double s = size / 16.0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const double u = x / s, v = y / s;
            // A triangle narrowing to the right: at u 8 it reaches 6.3 units above and below v 8,
            // at u 15 nothing, which leaves the tip at (15, 8). The stem overlaps it from u 8 to
            // just under 9, so the two join.
            const bool head = u >= 8 && u <= 15 && std::abs(v - 8) <= (15 - u) * 0.9;
            const bool stem = u >= 1 && u < 9 && v >= 6 && v <= 10;
            if (head || stem) b->setPixel32(x, y, 0xFFFFFFFF);
        }
    // Outline in ink where a drawn pixel borders an empty one.
    auto copy = b->clone();
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            if (!copy->getPixel32(x, y)) continue;
            // The neighbour reads can go one pixel outside the bitmap. The border tests make a
            // drawn pixel on the outermost row or column an edge whatever those reads return; at
            // size 16 the tip at x 15 is such a pixel.
            const bool edge = !copy->getPixel32(x - 1, y) || !copy->getPixel32(x + 1, y) ||
                              !copy->getPixel32(x, y - 1) || !copy->getPixel32(x, y + 1) || x == 0 ||
                              y == 0 || x == size - 1 || y == size - 1;
            if (edge) b->setPixel32(x, y, INK);
        }
    return b;
}

const std::map<std::string, std::function<BitmapPtr()>>& painters() {
    static const std::map<std::string, std::function<BitmapPtr()>> table = {
        {PixUIAssets::IMG_BUTTON, button},
        {PixUIAssets::IMG_BUTTON_ARROW_DOWN, [] { return arrowButton(0, 1); }},
        {PixUIAssets::IMG_BUTTON_ARROW_LEFT, [] { return arrowButton(-1, 0); }},
        {PixUIAssets::IMG_BUTTON_ARROW_RIGHT, [] { return arrowButton(1, 0); }},
        {PixUIAssets::IMG_BUTTON_ARROW_UP, [] { return arrowButton(0, -1); }},
        {PixUIAssets::IMG_BUTTON_THIN, thinButton},
        {PixUIAssets::IMG_BUTTON_TOGGLE, toggleButton},
        {PixUIAssets::IMG_CHECK_MARK, checkMark},
        {PixUIAssets::IMG_CHECK_BOX, checkBox},
        {PixUIAssets::IMG_CHROME, [] { return chrome(18, 0xFFC8CCD2, 0xFFE8ECF0, 0xFF9CA2AA, false); }},
        {PixUIAssets::IMG_CHROME_LIGHT, [] { return chrome(18, 0xFFE4E8EC, 0xFFFFFFFF, 0xFFB8BEC6, false); }},
        // A tab menu's panel and tabs are dark: the kit gives tabs and check boxes white labels.
        {PixUIAssets::IMG_CHROME_FLAT, [] { return chrome(12, 0xFF4C5564, 0xFF4C5564, 0xFF4C5564, false); }},
        {PixUIAssets::IMG_CHROME_INSET, [] { return chrome(12, 0xFFA8AEB6, 0xFFE0E4E8, 0xFF787E86, true); }},
        {PixUIAssets::IMG_RADIO, [] { return disc(5, 4.2, RIM, 0xFFFFFFFF); }},
        {PixUIAssets::IMG_RADIO_DOT, [] { return disc(2.5, 9, INK, INK); }},
        {PixUIAssets::IMG_TAB, [] { return tab(0xFF4C5564, 0xFF7A8698); }},
        {PixUIAssets::IMG_TAB_BACK, [] { return tab(0xFF2C323B, 0xFF4A5260); }},
        {PixUIAssets::IMG_BOX, box},
        {PixUIAssets::IMG_DROPDOWN, dropdownMark},
        {PixUIAssets::IMG_PLUS, [] { return plusMinus(true); }},
        {PixUIAssets::IMG_MINUS, [] { return plusMinus(false); }},
        {PixUIAssets::IMG_HILIGHT, [] { return solid(5, 5, 0x80FFFFFF); }},
        {PixUIAssets::IMG_INVIS, [] { return solid(5, 5, 0x00000000); }},
        {PixUIAssets::IMG_SWATCH, swatch},
        {PixUIAssets::IMG_TOOLTIP_ARROW, tooltipArrow},
        {PixUIAssets::IMG_FINGER_SMALL, [] { return finger(16); }},
        {PixUIAssets::IMG_FINGER_BIG, [] { return finger(32); }},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& PixUIAssets::imagePaths() {
    // Has to be kept in step with painters() by hand: a path missing here is still drawn by
    // drawImage but not listed.
    static const std::vector<std::string> paths = {IMG_BUTTON,
                                                   IMG_BUTTON_ARROW_DOWN,
                                                   IMG_BUTTON_ARROW_LEFT,
                                                   IMG_BUTTON_ARROW_RIGHT,
                                                   IMG_BUTTON_ARROW_UP,
                                                   IMG_BUTTON_THIN,
                                                   IMG_BUTTON_TOGGLE,
                                                   IMG_CHECK_MARK,
                                                   IMG_CHECK_BOX,
                                                   IMG_CHROME,
                                                   IMG_CHROME_LIGHT,
                                                   IMG_CHROME_FLAT,
                                                   IMG_CHROME_INSET,
                                                   IMG_RADIO,
                                                   IMG_RADIO_DOT,
                                                   IMG_TAB,
                                                   IMG_TAB_BACK,
                                                   IMG_BOX,
                                                   IMG_DROPDOWN,
                                                   IMG_PLUS,
                                                   IMG_MINUS,
                                                   IMG_HILIGHT,
                                                   IMG_INVIS,
                                                   IMG_SWATCH,
                                                   IMG_TOOLTIP_ARROW,
                                                   IMG_FINGER_SMALL,
                                                   IMG_FINGER_BIG};
    return paths;
}

std::shared_ptr<displaykit::BitmapData> PixUIAssets::drawImage(const std::string& path) {
    // Each call paints a new bitmap and keeps no copy, so caching is up to the caller, as in
    // ensure. An unknown path gives null.
    auto it = painters().find(path);
    return it == painters().end() ? nullptr : it->second();
}

const std::string& PixUIAssets::ensure(const std::string& path) {
    // Without a bitmap cache nothing is done, a cached path ends the test at once, and a shipped
    // asset wins over painting.
    if (PixG::bitmap && !PixG::bitmap->get(path) && !displaykit::Assets::exists(path, "IMAGE")) {
        if (auto bitmap = drawImage(path)) {
            if (auto g = PixG::bitmap->add(bitmap, false, path)) g->persist = true;
        }
    }
    // The result refers to the caller's string, so it is valid only as long as that string lives.
    // An unknown path comes back the same way, with nothing painted.
    return path;
}
