/*
 * Keeps one bitmap from draw to draw and shows it as the sprite's own picture. draw counts its
 * calls and, when delay is reached, fades the bitmap, has paint put the group's existing members
 * on top and passes the result to set_pixels; the base class then draws it. The size setters
 * compare against _width and _height to decide whether a new bitmap is needed, so those two have
 * to match the current one.
 */
#include "PixTrailArea.h"

#include <cmath>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

const PixClass& PixTrailArea::staticClass() {
    static const PixClass& cls = PixClass::define<PixTrailArea>("pix.addons.effects.PixTrailArea")
                                     .extends<PixSprite>()
                                     .field("delay", &PixTrailArea::delay)
                                     .field("simpleRender", &PixTrailArea::simpleRender)
                                     .field("group", &PixTrailArea::group)
                                     .field("redMultiplier", &PixTrailArea::redMultiplier)
                                     .field("greenMultiplier", &PixTrailArea::greenMultiplier)
                                     .field("blueMultiplier", &PixTrailArea::blueMultiplier)
                                     .field("alphaMultiplier", &PixTrailArea::alphaMultiplier)
                                     .field("redOffset", &PixTrailArea::redOffset)
                                     .field("greenOffset", &PixTrailArea::greenOffset)
                                     .field("blueOffset", &PixTrailArea::blueOffset)
                                     .field("alphaOffset", &PixTrailArea::alphaOffset)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTrailArea)

PixTrailArea::PixTrailArea() = default;
PixTrailArea::~PixTrailArea() = default;

void PixTrailArea::init(int X, int Y, int Width, int Height, double AlphaMultiplier, int Delay,
                        bool SimpleRender, bool Antialiasing, Blend TrailBlendMode) {
    // The setters that run inside the base init compare with these. In a 1280 by 720 game, setting
    // width 0 makes a 1280 by 1 bitmap, and setting height 0 then makes the 1280 by 720 one.
    _width = 1;
    _height = 1;
    // The object part sets width and height to 0 through the setters here,
    // which make an area of the game's size.
    PixSprite::init(X, Y);
    group = make<SpriteGroup>();
    delay = Delay;
    simpleRender = SimpleRender;
    blendMode = TrailBlendMode;
    set_antialiasing(Antialiasing);
    alphaMultiplier = AlphaMultiplier;
    // Makes no new bitmap if the size asked for is the game's, which is already in force.
    // set_pixels follows, so that the sprite shows the final bitmap.
    setSize(Width, Height);
    set_pixels(_areaPixels);
}

// The new bitmap starts transparent and the older paintings are lost. The sprite is not told here;
// it gets the bitmap at the next set_pixels, in init or at a repaint in draw.
void PixTrailArea::newArea(double w, double h) {
    _areaPixels = std::make_shared<displaykit::BitmapData>(PixNumber::toInt(w), PixNumber::toInt(h), true, 0);
}

// Changes both sides with a single new bitmap, where calling the two setters in turn could make
// two.
void PixTrailArea::setSize(double Width, double Height) {
    if (Width <= 0) Width = PixG::width;
    if (Height <= 0) Height = PixG::height;
    if (Width != _width || Height != _height) {
        _width = width = Width;
        _height = height = Height;
        newArea(Width, Height);
    }
}

// The value returned is the one used, so 0 comes back as the game's width.
double PixTrailArea::set_width(double value) {
    if (value <= 0) value = PixG::width;
    if (value != _width) newArea(value, _height);
    _width = width = value;
    return value;
}

double PixTrailArea::set_height(double value) {
    if (value <= 0) value = PixG::height;
    if (value != _height) newArea(_width, value);
    _height = height = value;
    return value;
}

PixSprite::Ptr PixTrailArea::add(Ptr sprite) { return group ? group->add(std::move(sprite)) : nullptr; }

void PixTrailArea::resetTrail() {
    if (_areaPixels) _areaPixels->fillRect(_areaPixels->get_rect(), 0);
}

void PixTrailArea::paint(PixSprite& member) {
    const double placeX = member.x - x - member.offset->x;
    const double placeY = member.y - y - member.offset->y;
    BitmapPtr frameBitmap = member.updateFramePixels();
    if (!frameBitmap) return;

    // This path also leaves out the member's colour transform and smoothing. The last copyPixels
    // argument merges by alpha, so transparent parts of a frame keep the older paintings visible.
    if (simpleRender) {
        const displaykit::Rectangle source(0, 0, member.frameWidth, member.frameHeight);
        const displaykit::Point place(placeX, placeY);
        _areaPixels->copyPixels(*frameBitmap, source, place, nullptr, nullptr, true);
        return;
    }

    _matrix->identity();
    const bool scaled = member.scale->x != 1 || member.scale->y != 1;
    // A member with a positive bakedRotationAngle is not turned here, whatever its angle.
    const bool rotated = member.angle != 0 && member.bakedRotationAngle <= 0;
    if (scaled || rotated) {
        // Scaling and turning happen around the member's origin. With origin (8, 8) and scale 2,
        // the corner (0, 0) goes to (-8, -8), then (-16, -16), and ends at (-8, -8), while the
        // origin itself stays in place.
        _matrix->translate(-member.origin->x, -member.origin->y);
        if (scaled) _matrix->scale(member.scale->x, member.scale->y);
        if (rotated) _matrix->rotate(member.angle * M_PI / 180);
        _matrix->translate(member.origin->x, member.origin->y);
    }
    _matrix->translate(placeX, placeY);
    _areaPixels->draw(*frameBitmap, _matrix.get(), member.colorTransform.get(), blendMode, nullptr,
                      antialiasing);
}

void PixTrailArea::draw() {
    _counter++;
    if (_counter >= delay) {
        _counter = 0;
        displaykit::ColorTransform fade(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
                                        redOffset, greenOffset, blueOffset, alphaOffset);
        // Fading comes before painting, so the newest paintings are not dimmed. With
        // alphaMultiplier 0.8, a painting of alpha 1 is at about 0.8 after one further repaint and
        // 0.64 after two.
        _areaPixels->colorTransform(_areaPixels->get_rect(), fade);
        if (group) {
            for (size_t i = 0; i < group->members.size(); i++) {
                auto member = group->members[i];
                if (member && member->exists) paint(*member);
            }
        }
        set_pixels(_areaPixels);
    }
    PixSprite::draw();
}

void PixTrailArea::destroy() {
    group = PixDestroyUtil::destroy(group);
    blendMode = std::nullopt;
    // After a size change without a repaint, the new bitmap is not yet the sprite's graphic and is
    // disposed of here. The comparison needs get_pixels, so it comes before the base destroy.
    if (_areaPixels && get_pixels() != _areaPixels) _areaPixels->dispose();
    _areaPixels = nullptr;
    PixSprite::destroy();
}
