/*
 * Paints the loading picture once and afterwards changes only what depends on progress. create
 * stacks every layer in one scaled buffer, back to front, so the order of the addChild calls is
 * the drawing order. Positions and sizes are in buffer units, which are stage pixels divided by
 * the buffer's scale. update then takes a fraction from 0 to 1 and sets the bar's scale, the text
 * and the alphas; destroy detaches the buffer and clears the pointers, after which update returns
 * at once.
 */
#include "PixPreloader.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "PixAssets.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixVersion.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/display/BlendMode.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

using displaykit::Bitmap;
using displaykit::BitmapData;

namespace {
constexpr int kImageSize = 64;

// A uniform value in [0, 1) from the platform's random source, apart from the
// engine's seeded generator.
double plainRandom() {
    // Seeded at the first call and then kept, so later calls continue one sequence.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// Clamps t, then follows a cubic that is level at both ends, so the shading has no visible rim.
// 0.25 gives 0.15625 and 0.5 gives 0.5. Both images pass values outside 0 to 1 and rely on the
// clamp.
double smoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
}  // namespace

// The size arguments are ignored; the pixels are always built at kImageSize and stretched by the
// bitmap that shows them.
GraphicLogoLight::GraphicLogoLight(int, int) : BitmapData(kImageSize, kImageSize, true, 0) {
    // 31.5, between the two middle pixels, which keeps the image symmetric.
    const double centre = (kImageSize - 1) * 0.5;
    for (int y = 0; y < kImageSize; y++) {
        for (int x = 0; x < kImageSize; x++) {
            // Measured in half image widths. A corner pixel is about 1.39 away, so 1 - distance is
            // negative there and the clamp makes it fully transparent.
            double distance = std::hypot(x - centre, y - centre) / (kImageSize * 0.5);
            int alpha = PixNumber::roundInt(255 * smoothStep(1 - distance));
            setPixel32(x, y, (static_cast<uint32_t>(alpha) << 24) | 0x006EA1u);
        }
    }
}

GraphicLogoCorners::GraphicLogoCorners(int, int) : BitmapData(kImageSize, kImageSize, true, 0) {
    const double centre = (kImageSize - 1) * 0.5;
    // Taken to the corner pixel itself, so t is exactly 1 there.
    const double cornerDistance = std::hypot(centre, centre);
    for (int y = 0; y < kImageSize; y++) {
        for (int x = 0; x < kImageSize; x++) {
            // 0 at the middle, 1 at a corner; the shading starts a third of the way out.
            double t = std::hypot(x - centre, y - centre) / cornerDistance;
            // At the middle of an edge t is about 0.707, which smoothStep turns into about 0.57
            // and so an alpha near 112.
            int alpha = PixNumber::roundInt(195 * smoothStep((t - 0.35) / 0.65));
            setPixel32(x, y, static_cast<uint32_t>(alpha) << 24);
        }
    }
}

void PixPreloader::init(double MinDisplayTime) { PixBasePreloader::init(MinDisplayTime); }

void PixPreloader::create() {
    _buffer = std::make_shared<displaykit::Sprite>();
    // The scale has to be set before _width and _height are worked out, since they divide by it:
    // an 800 by 600 stage gives a 400 by 300 buffer.
    _buffer->set_scaleY(2);
    _buffer->set_scaleX(2);
    addChild(_buffer);

    std::shared_ptr<displaykit::Stage> stage = displaykit::Lib::stage();
    const double stageWidth = stage ? stage->get_stageWidth() : 0;
    const double stageHeight = stage ? stage->get_stageHeight() : 0;
    _width = PixNumber::toInt(stageWidth / _buffer->get_scaleX());
    _height = PixNumber::toInt(stageHeight / _buffer->get_scaleY());

    _buffer->addChild(
        std::make_shared<Bitmap>(std::make_shared<BitmapData>(_width, _height, false, 0x00345E)));

    auto lightClass = [](int w, int h) -> std::shared_ptr<BitmapData> {
        return std::make_shared<GraphicLogoLight>(w, h);
    };
    // Height comes first, width copies it to keep the light round, and x needs the final width. At
    // 400 by 300 the light is 300 square and starts at x 50.
    auto light = createBitmap(lightClass, [this](std::shared_ptr<Bitmap> bitmap) {
        bitmap->set_height(_height);
        bitmap->set_width(bitmap->get_height());
        bitmap->set_x((_width - bitmap->get_width()) * 0.5);
    });
    light->smoothing = true;
    _buffer->addChild(light);

    // One unit wide, so the scale that update sets is also the bar's width in buffer units.
    _bmpBar = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 7, false, 0x5F6AFF));
    _bmpBar->set_x(4);
    // The bar is 7 high, which leaves a margin of 4 below it, the same as on its left.
    _bmpBar->set_y(_height - 11);
    _buffer->addChild(_bmpBar);

    _text = std::make_shared<displaykit::TextField>();
    _text->set_defaultTextFormat(displaykit::TextFormat(PixAssets::FONT_DEFAULT, 8, 0x5F6AFF));
    _text->set_embedFonts(true);
    _text->selectable = false;
    _text->set_multiline(false);
    _text->set_x(2);
    _text->set_y(_bmpBar->get_y() - 11);
    _text->set_width(200);
    _buffer->addChild(_text);

    // 0.005 of the height, so a buffer 300 high draws the logo at scale 1.5.
    const double logoScale = _height * 0.125 * 0.04;
    // Both logos come from the same steps, so the glow lies exactly over the logo. The scale is
    // set before the size is read for centring.
    auto makeLogo = [this, logoScale]() {
        auto logo = std::make_shared<displaykit::Sprite>();
        PixAssets::drawLogo(logo->get_graphics());
        logo->set_scaleY(logoScale);
        logo->set_scaleX(logoScale);
        logo->set_x((_width - logo->get_width()) * 0.5);
        logo->set_y((_height - logo->get_height()) * 0.5);
        return logo;
    };
    _logo = makeLogo();
    _buffer->addChild(_logo);
    _logoGlow = makeLogo();
    _logoGlow->set_blendMode(displaykit::BlendMode::SCREEN);
    _buffer->addChild(_logoGlow);

    auto cornersClass = [](int w, int h) -> std::shared_ptr<BitmapData> {
        return std::make_shared<GraphicLogoCorners>(w, h);
    };
    auto corners = createBitmap(cornersClass, [this](std::shared_ptr<Bitmap> bitmap) {
        bitmap->set_width(_width);
        bitmap->set_height(get_height());
    });
    corners->smoothing = true;
    _buffer->addChild(corners);

    // Starts white and blackens every even row; under the overlay blend the black rows darken the
    // picture and the white ones brighten it.
    auto lines = std::make_shared<BitmapData>(_width, _height, false, 0xFFFFFF);
    for (int row = 0; row < _height; row += 2)
        for (int column = 0; column < _width; column++) lines->setPixel(column, row, 0);
    auto scanLines = std::make_shared<Bitmap>(lines);
    scanLines->set_blendMode(displaykit::BlendMode::OVERLAY);
    scanLines->set_alpha(0.25);
    _buffer->addChild(scanLines);

    // Comes last, when every member that update touches has been set.
    PixBasePreloader::create();
}

void PixPreloader::update(double percent) {
    if (!_buffer) return;
    // Leaves 4 units free at each side: with a width of 400, a fraction of 0.5 gives a bar of 196.
    _bmpBar->set_scaleX((_width - 8) * percent);
    std::string version = PixG::VERSION ? PixG::VERSION->toString() : std::string();
    _text->set_text(version + " " + std::to_string(PixNumber::toInt(percent * 100)) + "%");

    // Limits are tested in rising order, so each branch starts where the one before ended. From
    // 0.7 to 0.8, and at exactly 0.9, no branch applies and the last alphas stay.
    if (percent < 0.1) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(0);
    } else if (percent < 0.15) {
        _logoGlow->set_alpha(plainRandom());
        _logo->set_alpha(0);
    } else if (percent < 0.2) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(0);
    } else if (percent < 0.25) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(plainRandom());
    } else if (percent < 0.7) {
        _logoGlow->set_alpha((percent - 0.45) / 0.45);
        _logo->set_alpha(1);
    } else if (percent > 0.8 && percent < 0.9) {
        _logoGlow->set_alpha(1 - (percent - 0.8) / 0.1);
        _logo->set_alpha(0);
    } else if (percent > 0.9) {
        // Fades the buffer and with it every layer: 0.95 gives an alpha of 0.5.
        _buffer->set_alpha(1 - (percent - 0.9) / 0.1);
    }
}

void PixPreloader::destroy() {
    // Detaching needs the pointer, so it comes before the pointer is cleared.
    if (_buffer) removeChild(_buffer);
    _buffer = nullptr;
    _bmpBar = nullptr;
    _text = nullptr;
    _logo = nullptr;
    _logoGlow = nullptr;
}
