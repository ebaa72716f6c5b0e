/*
 * Draws a fixed picture and animates parts of it. The constructor listens for the frame event,
 * which calls advance; until build has run, that only counts frames. build clears the old children
 * and graphics, so it can be called again, and keeps pointers to the clipped window, its spinner,
 * the pulsing disc and the quad shape. advance then derives each of their states from the frame
 * count alone.
 */
#include "displaykit/render/CheckScreen.h"

#include <cmath>

#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/GraphicsShader.h"
#include "displaykit/display/Shape.h"
#include "windowkit/Image.h"

namespace displaykit {

namespace {

// The bitmap starts filled with a, and cells whose column plus row is odd get b. With cell 8,
// pixel (8, 0) gives 1 and takes b, while (8, 8) gives 2 and keeps a.
std::shared_ptr<BitmapData> checker(int size, int cell, uint32_t a, uint32_t b) {
    auto bmp = std::make_shared<BitmapData>(size, size, true, a);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x / cell) + (y / cell)) % 2) bmp->setPixel32(x, y, b);
    return bmp;
}

std::shared_ptr<BitmapData> gradient(int w, int h) {
    auto bmp = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The max keeps a bitmap one pixel wide or high from dividing by zero.
            uint32_t r = static_cast<uint32_t>(255 * x / std::max(1, w - 1));
            uint32_t g = static_cast<uint32_t>(255 * y / std::max(1, h - 1));
            // Alpha rises from 80 at the left edge to 255 at the right.
            uint32_t a = static_cast<uint32_t>(80 + 175 * x / std::max(1, w - 1));
            bmp->setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | 0x80);
        }
    return bmp;
}

// A disc with a soft edge, through the PNG encoder and decoder.
std::shared_ptr<BitmapData> discFromPNG(int size, uint32_t rgb) {
    windowkit::Image img(size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, 0));
    double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            // Alpha is the distance from the pixel's centre to the rim, cut to 0 to 1, so the edge
            // fades over one pixel. At size 64 the radius is 32, and a centre 31.5 away gets 0.5.
            double a = std::clamp(r - d, 0.0, 1.0);
            img.pixels[static_cast<size_t>(y) * size + x] = (static_cast<uint32_t>(a * 255) << 24) | rgb;
        }
    return BitmapData::fromPNGBytes(img.encodePNG(), "disc.png");
}

std::shared_ptr<Bitmap> place(std::shared_ptr<BitmapData> data, double x, double y) {
    auto b = std::make_shared<Bitmap>(std::move(data));
    b->set_x(x);
    b->set_y(y);
    return b;
}

}  // namespace

CheckScreen::CheckScreen() {
    frameToken_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { advance(); });
}

CheckScreen::~CheckScreen() = default;

void CheckScreen::build(int width, int height) {
    width_ = width;
    height_ = height;
    removeChildren();
    get_graphics().clear();
    // Background bands.
    get_graphics().beginFill(0x202830);
    get_graphics().drawRect(0, 0, width, height);
    get_graphics().beginFill(0x2C3440);
    for (int i = 0; i < 8; ++i) get_graphics().drawRect(0, i * 90.0 + 45, width, 20);
    get_graphics().endFill();

    // Bitmaps: plain, scaled, tinted, faded, added, PNG-decoded.
    auto board = checker(64, 8, 0xFFFFFFFF, 0xFF3050A0);
    // The same pixel data serves all the board bitmaps and the mesh below; only the display
    // objects differ.
    addChild(place(board, 40, 40));
    auto big = place(board, 120, 40);
    big->set_scaleX(2);
    big->set_scaleY(2);
    addChild(big);
    auto tinted = place(board, 270, 40);
    tinted->get_transform().set_colorTransform(ColorTransform(1, 0.4, 0.4, 1, 0, 0, 0, 0));
    addChild(tinted);
    auto faded = place(board, 350, 40);
    faded->set_alpha(0.5);
    addChild(faded);
    addChild(place(gradient(160, 64), 430, 40));
    auto disc = discFromPNG(64, 0xFFB030);
    // The discs are 64 wide but 36 apart, so neighbours overlap by 28 pixels and the added light
    // shows there.
    for (int i = 0; i < 3; ++i) {
        auto d = place(disc, 620 + i * 36, 40);
        d->set_blendMode(BlendMode::ADD);
        addChild(d);
    }
    pulse_ = place(disc, 780, 40);
    addChild(pulse_);

    // Filled shapes: a triangle, a five-pointed star (even-odd), overlapping rectangles.
    auto shapes = std::make_shared<Shape>();
    Graphics& g = shapes->get_graphics();
    g.beginFill(0x40D060);
    g.moveTo(40, 300);
    g.lineTo(140, 300);
    g.lineTo(90, 200);
    g.endFill();
    g.beginFill(0xF0E040, 0.9);
    // Each step turns 144 degrees, joining every second point of a pentagon. Five steps make 720
    // degrees, so i = 5 comes back to the start.
    for (int i = 0; i <= 5; ++i) {
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        double x = 250 + 60 * std::cos(a), y = 250 + 60 * std::sin(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
    g.endFill();
    g.beginFill(0xE04040, 0.8);
    g.drawRect(340, 200, 80, 80);
    // Shares a fill with the rectangle before it and overlaps it in the 40 by 40 square at (380,
    // 240).
    g.drawRect(380, 240, 80, 80);
    g.endFill();
    // A gradient and lines of three widths.
    Matrix box;
    box.createGradientBox(200, 30, 0, 40, 340);
    g.beginGradientFill("linear", {0xFF4040, 0xFFFF40, 0x40A0FF}, {1, 1, 0.3}, {0, 128, 255}, &box);
    g.drawRect(40, 340, 200, 30);
    g.endFill();
    for (int i = 0; i < 3; ++i) {
        // Thickness 0, 3 and 6; the first is a hairline.
        g.lineStyle(i * 3, 0xE0E0E0, 1);
        g.moveTo(270, 340 + i * 12);
        g.lineTo(330, 334 + i * 12);
        g.lineTo(390, 346 + i * 12);
    }
    g.lineStyle();
    addChild(shapes);

    // A mesh filled with the checker board.
    auto mesh = std::make_shared<Shape>();
    mesh->get_graphics().beginBitmapFill(board, nullptr, true, true);
    // Two triangles share the edge from vertex 0 to 2. The texture coordinates run to 2, so the
    // fill must repeat, showing the board twice each way.
    mesh->get_graphics().drawTriangles({500, 200, 640, 220, 620, 330, 490, 310}, {0, 1, 2, 2, 3, 0},
                                       {0, 0, 2, 0, 2, 2, 0, 2});
    mesh->get_graphics().endFill();
    addChild(mesh);

    // A rotating window (scroll rectangle) with a counter-rotating sprite inside.
    clipWindow_ = std::make_shared<Sprite>();
    clipWindow_->set_x(860);
    clipWindow_->set_y(260);
    clipWindow_->set_scrollRect(Rectangle(-70, -70, 140, 140));
    clipWindow_->get_graphics().beginFill(0x101010);
    clipWindow_->get_graphics().drawRect(-70, -70, 140, 140);
    spinner_ = std::make_shared<Sprite>();
    // Offset by half its 160 pixels, so the board turns about its centre.
    auto inner = place(checker(160, 20, 0xFFFF6060, 0xFF6060FF), -80, -80);
    spinner_->addChild(inner);
    clipWindow_->addChild(spinner_);
    addChild(clipWindow_);

    // A batch of shader-filled quads from one texture.
    shader_ = std::make_shared<GraphicsShader>();
    shader_->bitmap()->input = disc;
    shader_->bitmap()->filter = TextureFilter::LINEAR;
    quads_ = std::make_shared<Shape>();
    addChild(quads_);
    // Fills the batch at once, so it is not empty before the first advance.
    drawQuads();
}

// Records the whole batch anew on each call, since the positions are stored in the command list.
void CheckScreen::drawQuads() {
    Graphics& g = quads_->get_graphics();
    g.clear();
    g.beginShaderFill(shader_);
    std::vector<double> rects{0, 0, 64, 64};
    std::vector<int> indices;
    std::vector<double> transforms;
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        // Spreads the quads evenly over one turn; at 0.02 a frame, a full lap takes about 314
        // frames.
        double t = frames_ * 0.02 + i * (2 * M_PI / count);
        // The scale swings between 0.1 and 0.4.
        double s = 0.25 + 0.15 * std::sin(t * 3);
        // Taking off 32 * s, half the scaled 64-pixel side, puts the quad's centre on the path.
        double x = 640 + std::cos(t) * 400 - 32 * s, y = 520 + std::sin(t * 2) * 120 - 32 * s;
        // Every quad uses the single rectangle, so the index is 0 each time.
        indices.push_back(0);
        transforms.insert(transforms.end(), {s, 0, 0, s, x, y});
    }
    g.drawQuads(rects, indices, transforms);
    g.endFill();
}

void CheckScreen::advance() {
    ++frames_;
    // Null until build has run, and the other animated objects are then missing too.
    if (!clipWindow_) return;
    clipWindow_->set_rotation(frames_ * 0.5);
    // Inside a window turning by 0.5, this gives a net turn of -1 degree a frame.
    spinner_->set_rotation(-frames_ * 1.5);
    pulse_->set_alpha(0.5 + 0.5 * std::sin(frames_ * 0.05));
    drawQuads();
}

}  // namespace displaykit
