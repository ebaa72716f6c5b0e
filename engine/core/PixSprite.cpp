/*
 * Turns images into frames and keeps the current frame, flipped, clipped and tinted, ready for
 * drawing. The load methods get a graphic from the PixG::bitmap cache, make a frames collection of
 * it and pass that to set_frames, which swaps the graphic, picks the first frame and resets sizes,
 * origin and animations. set_frame keeps the collection's frame in frame and a working copy in
 * _frame. Changes of frame, flip or colour set dirty, and updateFramePixels then paints _frame
 * into framePixels. PixG::renderBlit and PixG::renderTile decide whether and when that painting
 * happens.
 */
#include "PixSprite.h"

#include <algorithm>
#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixBitmapDataUtil.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixGraphicsShader.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTileFrames.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

const PixClass& PixSprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixSprite>("pix.PixSprite")
            .extends<PixObject>()
            .field("animation", &PixSprite::animation)
            .field("useFramePixels", &PixSprite::useFramePixels, &PixSprite::set_useFramePixels)
            .field("antialiasing", &PixSprite::antialiasing, &PixSprite::set_antialiasing)
            .field("dirty", &PixSprite::dirty)
            .field("frameWidth", &PixSprite::frameWidth)
            .field("frameHeight", &PixSprite::frameHeight)
            .field("numFrames", &PixSprite::numFrames)
            .field("bakedRotationAngle", &PixSprite::bakedRotationAngle)
            .field("alpha", &PixSprite::alpha, &PixSprite::set_alpha)
            .field("facing", &PixSprite::facing, &PixSprite::set_facing)
            .field("flipX", &PixSprite::flipX, &PixSprite::set_flipX)
            .field("flipY", &PixSprite::flipY, &PixSprite::set_flipY)
            .field("origin", &PixSprite::origin)
            .field("offset", &PixSprite::offset)
            .field("scale", &PixSprite::scale)
            .custom(
                "color",
                [](const PixSprite& s) { return Dynamic(static_cast<int>(static_cast<uint32_t>(s.color))); },
                [](PixSprite& s, const Dynamic& d) {
                    // Read as 64 bits and cut to 32, so the signed form given out by the getter
                    // comes back as the same colour: -1 and 4294967295 both give 0xFFFFFFFF.
                    s.set_color(PixColor(static_cast<uint32_t>(PixDynamicConvert<int64_t>::from(d))));
                })
            .field("useColorTransform", &PixSprite::useColorTransform)
            .field("clipRect", &PixSprite::clipRect, &PixSprite::set_clipRect)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSprite)

PixSprite::PixSprite() = default;

// A sprite let go without destroy (one its owner never showed, so no group
// destroyed it) would otherwise keep its graphic in the cache for good.
PixSprite::~PixSprite() {
    // destroy leaves graphic null, so a destroyed sprite does not give up its use a second time
    // here.
    if (graphic) graphic->userGone();
}

// A null source leaves the sprite without frames; checkEmptyFrame loads the default image if it is
// still so when the frame is calculated.
void PixSprite::init(double X, double Y, const PixGraphicSource& simpleGraphic) {
    PixObject::init(X, Y);
    set_useFramePixels(PixG::renderBlit);
    if (!simpleGraphic.isNull()) loadGraphic(simpleGraphic);
}

// The points taken with PixPoint::get here go back through PixDestroyUtil::put in destroy. Scale
// starts at 1 by 1, the unscaled size.
void PixSprite::initVars() {
    PixObject::initVars();
    animation = make<PixAnimationController>(this);
    _flashPoint = std::make_shared<displaykit::Point>();
    _flashRect = std::make_shared<displaykit::Rectangle>();
    _flashRect2 = std::make_shared<displaykit::Rectangle>();
    _flashPointZero = std::make_shared<displaykit::Point>();
    offset = PixPoint::get();
    origin = PixPoint::get();
    scale = PixPoint::get(1, 1);
    _halfSize = PixPoint::get();
    _matrix = std::make_shared<PixMatrix>();
    colorTransform = std::make_shared<displaykit::ColorTransform>();
}

void PixSprite::destroy() {
    PixObject::destroy();
    // Cleared before set_frames(nullptr) below, which then skips its call on the animation. That
    // call also finds no frames to fall back on, so set_frame returns before it touches _halfSize,
    // which is gone by then.
    animation = PixDestroyUtil::destroy(animation);
    offset = PixDestroyUtil::put(offset);
    origin = PixDestroyUtil::put(origin);
    scale = PixDestroyUtil::put(scale);
    _halfSize = PixDestroyUtil::put(_halfSize);
    _framePixelsDue = false;
    framePixels = PixDestroyUtil::dispose(framePixels.bitmap_);
    _flashPoint = nullptr;
    _flashRect = nullptr;
    _flashRect2 = nullptr;
    _flashPointZero = nullptr;
    _matrix = nullptr;
    colorTransform = nullptr;
    set_blend(std::nullopt);
    set_frames(nullptr);
    set_graphic(nullptr);
    _frame = PixDestroyUtil::destroy(_frame);
    _frameGraphic = PixDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

void PixSprite::update(double elapsed) {
    PixObject::update(elapsed);
    updateAnimation(elapsed);
}

void PixSprite::updateAnimation(double elapsed) { animation->update(elapsed); }

// The copy uses the same frames collection as this sprite. Position, scale, colour and flips are
// not among the things loadGraphicFromSprite takes over.
PixSprite::Ptr PixSprite::clone() { return make<PixSprite>()->loadGraphicFromSprite(self()); }

// --- Loading

PixSprite::Ptr PixSprite::loadGraphicFromSprite(const Ptr& sprite) {
    // Has to come first: set_frames clears the animations and zeroes bakedRotationAngle, both of
    // which are filled in below.
    set_frames(sprite->frames);
    bakedRotationAngle = sprite->bakedRotationAngle;
    // Frames of a baked rotation sheet can be larger than the picture in them, so the hitbox size
    // comes from the source sprite and not from the frame.
    if (bakedRotationAngle > 0) {
        set_width(sprite->get_width());
        set_height(sprite->get_height());
        centerOffsets();
    }
    set_antialiasing(sprite->antialiasing);
    animation->copyFrom(sprite->animation);
    // Called a second time after set_frames, now that the animations are copied too.
    graphicLoaded();
    set_clipRect(sprite->clipRect);
    return self();
}

PixSprite::Ptr PixSprite::loadGraphic(const PixGraphicSource& source, bool animated, int FrameWidth,
                                      int FrameHeight, bool unique, const Key& key) {
    // When the cache gives no graphic the sprite keeps what it shows now.
    auto g = PixG::bitmap->add(source, unique, key);
    if (!g) return self();
    // An animated sheet without a frame size is cut into squares of its shorter side: 64 by 16
    // gives a width of 16 here and a height of 16 below. A sprite that is not animated uses the
    // whole image, whatever size was passed.
    if (FrameWidth == 0) FrameWidth = animated ? std::min(g->height, g->width) : g->width;
    if (!animated) {
        set_frames(g->get_imageFrame());
    } else {
        if (FrameHeight == 0) FrameHeight = std::min(FrameWidth, g->height);
        set_frames(PixTileFrames::fromGraphic(g, PixPoint::get(FrameWidth, FrameHeight)));
    }
    return self();
}

// Draws the image at each of the given number of angles into one sheet, so that turning the sprite
// becomes a choice of frame. The sheet is cached under a key made of the source's key, the frame
// index if one is chosen, the count and the buffer flag, such as ship:2:16:true, and is generated
// only when that key is not found.
PixSprite::Ptr PixSprite::loadRotatedGraphic(const PixGraphicSource& source, int rotations, int frameIndex,
                                             bool AntiAliasing, bool autoBuffer, const Key& key) {
    auto brushGraphic = PixG::bitmap->add(source, false, key);
    if (!brushGraphic) return self();
    // A count of 0 or less would divide by zero below and in the sheet layout.
    rotations = std::max(rotations, 1);
    BitmapPtr brush = brushGraphic->bitmap;
    std::string sheetKey = brushGraphic->key.value_or("");

    if (frameIndex >= 0) {
        // The source is one row of square frames as high as the bitmap; a bitmap
        // narrower than it is tall still counts as one frame.
        const int side = brush->get_height();
        const int count = side > 0 ? std::max(brush->get_width() / side, 1) : 1;
        // An index past the end wraps round: a 96 by 32 bitmap has 3 frames, so index 4 means
        // frame 1.
        if (frameIndex >= count) frameIndex %= count;
        sheetKey += ":" + std::to_string(frameIndex);
        auto full = std::make_shared<displaykit::BitmapData>(side, side, true, 0);
        // _flashRect is borrowed as scratch space; set_frames below sets it back to the frame's
        // area through resetSize.
        _flashRect->setTo(frameIndex * side, 0, side, side);
        full->copyPixels(*brush, *_flashRect, *_flashPointZero);
        brush = full;
    }

    sheetKey += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");

    auto sheet = PixG::bitmap->get(sheetKey);
    if (!sheet)
        sheet = PixGraphic::fromBitmapData(
            PixBitmapDataUtil::generateRotations(brush, rotations, AntiAliasing, autoBuffer), false,
            sheetKey);

    int max = std::max(brush->get_width(), brush->get_height());
    // Half as much again leaves room for the corners of a turned square, whose diagonal is about
    // 1.42 times its side: 32 becomes 48, and the diagonal is 45.3. The value has to agree with
    // the cell size of the generated sheet, as the tiles are cut by it.
    if (autoBuffer) max = PixNumber::toInt(max * 1.5);

    set_frames(PixTileFrames::fromGraphic(sheet, PixPoint::get(max, max)));

    // The hitbox keeps the size of the unturned picture, centred in the larger frame: 32 in 48
    // gives an offset of 8.
    if (autoBuffer) {
        set_width(brush->get_width());
        set_height(brush->get_height());
        centerOffsets();
    }

    // Set after set_frames, which zeroes the angle and clears the animations. 16 rotations give
    // steps of 22.5 degrees.
    bakedRotationAngle = 360.0 / rotations;
    animation->createPrerotated();
    return self();
}

PixSprite::Ptr PixSprite::loadRotatedFrame(const FramePtr& Frame, int rotations, bool AntiAliasing,
                                           bool autoBuffer) {
    auto parent = Frame->get_parent();
    // The frame's name, or its rectangle when it has none, tells apart frames of the same parent,
    // so each is painted into a bitmap of its own once and then found by key.
    std::string key = (parent && parent->key ? *parent->key : std::string()) + ":" +
                      (Frame->name ? *Frame->name : Frame->frame->toString());
    auto g = PixG::bitmap->get(key);
    if (!g) g = PixGraphic::fromBitmapData(Frame->paint(), false, key);
    // Index -1 skips the cutting of square frames, as the painted bitmap is already the single
    // picture to turn.
    return loadRotatedGraphic(g, rotations, -1, AntiAliasing, autoBuffer);
}

PixSprite::Ptr PixSprite::makeGraphic(int Width, int Height, PixColor Color, bool unique, const Key& key) {
    auto g = PixG::bitmap->create(Width, Height, Color, unique, key);
    if (g) set_frames(g->get_imageFrame());
    return self();
}

PixSprite::Ptr PixSprite::setFrames(const FramesPtr& Frames, bool saveAnimations) {
    if (!saveAnimations) {
        set_frames(Frames);
        return self();
    }
    // The animations are moved out of the controller because set_frames destroys those it finds
    // there. The explicit empty value makes sure that nothing of them is left behind by the move.
    auto animations = std::move(animation->_animations);
    animation->_animations = {};
    const int index = animation->frameIndex;
    const auto current = animation->_curAnim;
    std::optional<std::string> name;
    bool reversed = false;
    int curFrame = 0;
    if (current) {
        name = current->name;
        reversed = current->reversed;
        curFrame = current->curFrame;
    }
    set_frames(Frames);
    // If the new collection gives no frame for the old index, set_frame falls back to its first
    // one.
    set_frame(Frames ? Frames->getByIndex(index) : nullptr);
    animation->_animations = std::move(animations);
    // The animation goes on from the frame it had reached, in the same direction, now with the new
    // frames.
    if (current) animation->play(name, false, reversed, curFrame);
    return self();
}

// Hook that does nothing here. set_frames calls it last, when frame, sizes and animation index are
// in place.
void PixSprite::graphicLoaded() {}

// --- Size

void PixSprite::updateHitbox() {
    // The absolute value keeps the size positive when a negative scale mirrors the sprite. A frame
    // 20 wide at scale 2 gives a width of 40 and an offset of -10, while the origin stays at 10,
    // as it is measured in unscaled frame pixels.
    set_width(std::abs(scale->x) * frameWidth);
    set_height(std::abs(scale->y) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    centerOrigin();
}

// Changes the scale alone; the hitbox follows when updateHitbox is called. A side of 0 or less
// takes the other side's scale and so keeps the proportions: a 20 by 10 frame set to 60 by 0 gets
// scale 3 on both axes and shows as 60 by 30.
void PixSprite::setGraphicSize(int Width, int Height) {
    if (Width <= 0 && Height <= 0) return;
    const double newScaleX = static_cast<double>(Width) / frameWidth;
    const double newScaleY = static_cast<double>(Height) / frameHeight;
    scale->set(newScaleX, newScaleY);
    if (Width <= 0)
        scale->set_x(newScaleY);
    else if (Height <= 0)
        scale->set_y(newScaleX);
}

// With adjustPosition the whole new offset is added to the position, not its difference from the
// old one, so each such call moves the sprite again.
void PixSprite::centerOffsets(bool adjustPosition) {
    offset->set((frameWidth - get_width()) * 0.5, (frameHeight - get_height()) * 0.5);
    if (adjustPosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

void PixSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

// Works from the position and the unscaled frame size; scale and offset are not counted. A point
// passed in is filled and returned, otherwise one is taken from PixPoint::get.
PixObject::PointPtr PixSprite::getGraphicMidpoint(PointPtr point) {
    if (!point) point = PixPoint::get();
    point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
    return point;
}

// Needs the new frame in place, since the sizes are read from it. The hitbox goes back to the full
// frame, so a custom width or height has to be set after loading.
void PixSprite::resetHelpers() {
    resetFrameSize();
    resetSizeFromFrame();
    _flashRect2->x = 0;
    _flashRect2->y = 0;
    if (graphic) {
        _flashRect2->width = graphic->width;
        _flashRect2->height = graphic->height;
    }
    centerOrigin();
    if (PixG::renderBlit) {
        dirty = true;
        if (_frame && !PixG::renderTile) {
            // Baked when first read, as the current frame then.
            dirty = false;
            _framePixelsDue = true;
        } else {
            updateFramePixels();
        }
    }
}

// _flashRect is the area that paintFramePixels tints, so it has to match the frame size.
void PixSprite::resetSize() { _flashRect->setTo(0, 0, frameWidth, frameHeight); }

// Without a frame the last width and height stay, and the values derived from them are worked out
// again.
void PixSprite::resetFrameSize() {
    if (frame) {
        frameWidth = PixNumber::toInt(frame->sourceSize->x);
        frameHeight = PixNumber::toInt(frame->sourceSize->y);
    }
    _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
    resetSize();
}

void PixSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

// Looks redundant but makes a new _frame from the untouched original, applies the clip again,
// drops a baked _frameGraphic and marks the sprite dirty.
void PixSprite::resetFrame() { set_frame(frame); }

// --- Facing and flips

void PixSprite::setFacingFlip(int direction, bool FlipX, bool FlipY) {
    // Just stores the pair; the flips change at the next set_facing with this direction.
    _facingFlip[direction] = {FlipX, FlipY};
}

// Frame, sprite and current animation can each ask for a flip, and two of them cancel out: a
// flipped frame on a flipped sprite shows unflipped, and a flipped animation on top turns it round
// again.
bool PixSprite::checkFlipX() const {
    const bool doFlipX = (_frame && _frame->flipX) != flipX;
    const auto& current = animation ? animation->_curAnim : nullptr;
    return current ? doFlipX != current->flipX : doFlipX;
}

bool PixSprite::checkFlipY() const {
    const bool doFlipY = (_frame && _frame->flipY) != flipY;
    const auto& current = animation ? animation->_curAnim : nullptr;
    return current ? doFlipY != current->flipY : doFlipY;
}

// --- Baked frame and colour

void PixSprite::calcFrame(bool runOnCpp) {
    // Comes first so that there is a frame to paint. With renderTile the painting is left out
    // unless runOnCpp asks for it.
    checkEmptyFrame();
    if (PixG::renderTile && !runOnCpp) return;
    updateFramePixels();
}

void PixSprite::drawFrame(bool force) {
    if (PixG::renderBlit) {
        if (force || dirty) {
            // A forced call has to set the flag, because updateFramePixels returns early when the
            // sprite is not dirty.
            dirty = true;
            calcFrame();
        }
    } else {
        dirty = true;
        calcFrame(true);
    }
}

PixSprite::BitmapPtr PixSprite::updateFramePixels() {
    BitmapPtr& pixels = framePixels.bitmap_;
    if (_framePixelsDue) {
        // A bake that follows at once paints every pixel of the due one.
        if (_frame && dirty && !(PixG::renderTile && _frameGraphic))
            _framePixelsDue = false;
        else
            bakeDueFramePixels();
    }
    if (!_frame || !dirty) return pixels;
    // Here _frame already points into the baked graphic, whose bitmap is framePixels itself, so
    // painting would read from its own target. set_frame destroys _frameGraphic, which opens the
    // way for a new bake.
    if (PixG::renderTile && _frameGraphic) {
        dirty = false;
        return pixels;
    }
    paintFramePixels();
    if (PixG::renderTile && useFramePixels) {
        // The new graphic holds framePixels before the old one is destroyed, so
        // the old one disposes its bitmap only when that is another bitmap.
        auto previous = _frameGraphic;
        _frameGraphic = PixGraphic::fromBitmapData(pixels, false, std::nullopt, false);
        PixDestroyUtil::destroy(previous);
        // From here on the working frame is the whole baked bitmap in place of a part of the
        // original sheet.
        _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(_frame);
    }
    dirty = false;
    return pixels;
}

void PixSprite::paintFramePixels() {
    BitmapPtr& pixels = framePixels.bitmap_;
    const bool doFlipX = checkFlipX();
    const bool doFlipY = checkFlipY();
    // A regular frame without flips is painted directly; other frame types and flips need the
    // slower path. Both are handed the present bitmap and return the one to keep.
    if (!doFlipX && !doFlipY && _frame->type == PixFrame::REGULAR)
        pixels = _frame->paint(pixels, _flashPointZero.get(), false, true);
    else
        pixels =
            _frame->paintRotatedAndFlipped(pixels, _flashPointZero.get(), 0, doFlipX, doFlipY, false, true);
    // The tint goes into the pixels themselves, so it belongs right after a fresh paint: alpha 0.5
    // applied twice would leave 0.25.
    if (useColorTransform) pixels->colorTransform(*_flashRect, *colorTransform);
}

// Leaves dirty as it is, so a change still waiting gets its own paint in updateFramePixels. The
// mark is cleared even when there is no frame.
void PixSprite::bakeDueFramePixels() {
    _framePixelsDue = false;
    if (_frame) paintFramePixels();
}

void PixSprite::checkEmptyFrame() {
    if (!_frame) loadGraphic("pix/images/logo/default.png");
}

// Sine and cosine are kept until set_angle marks a change, so repeated calls at the same angle
// cost nothing.
void PixSprite::updateTrig() {
    if (!_angleChanged) return;
    const double radians = angle * M_PI / 180;
    _sinAngle = std::sin(radians);
    _cosAngle = std::cos(radians);
    _angleChanged = false;
}

bool PixSprite::set_useFramePixels(bool value) {
    // Blitting needs the painted pixels, so the flag stays on whatever is asked.
    if (PixG::renderBlit) return useFramePixels = true;
    if (value != useFramePixels) {
        useFramePixels = value;
        // Brings back the original frame in place of a baked one and sets dirty, without which the
        // bake below would do nothing.
        resetFrame();
        if (value) updateFramePixels();
    }
    return value;
}

double PixSprite::set_alpha(double value) {
    if (value == alpha) return value;
    // Keeps alpha within 0 to 1: 1.5 is stored as 1.
    alpha = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

PixColor PixSprite::set_color(PixColor value) {
    if (value == color) return value;
    color = value;
    updateColorTransform();
    return value;
}

PixSprite::Blend PixSprite::set_blend(Blend value) { return blend = value; }

void PixSprite::updateColorTransform() {
    if (!colorTransform) colorTransform = std::make_shared<displaykit::ColorTransform>();
    // White at full alpha changes no pixel, so the transform is then left out of painting.
    // Otherwise the channels become multipliers: 0xFF8000 gives 1, about 0.5 and 0.
    useColorTransform = alpha != 1 || static_cast<uint32_t>(color) != 0xFFFFFF;
    auto& ct = *colorTransform;
    if (useColorTransform) {
        ct.redMultiplier = color.get_red() / 255.0;
        ct.greenMultiplier = color.get_green() / 255.0;
        ct.blueMultiplier = color.get_blue() / 255.0;
        ct.alphaMultiplier = alpha;
    } else {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = ct.alphaMultiplier = 1;
    }
    dirty = true;
}

void PixSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                  double alphaMultiplier, int redOffset, int greenOffset, int blueOffset,
                                  int alphaOffset) {
    // Turns a multiplier into a colour channel from 0 to 255; 2.0 would be 510 and is held at 255.
    auto byte = [](double m) { return std::clamp(PixNumber::roundInt(m * 255), 0, 255); };
    set_color(PixColor(static_cast<uint32_t>(byte(redMultiplier) * 65536 + byte(greenMultiplier) * 256 +
                                             byte(blueMultiplier))));
    set_alpha(alphaMultiplier);
    if (!colorTransform) colorTransform = std::make_shared<displaykit::ColorTransform>();
    // Written after set_color and set_alpha, since both can run updateColorTransform, which
    // overwrites the multipliers. The transform so keeps the exact values passed, such as a red of
    // 2.0, where color can hold no more than 255.
    auto& ct = *colorTransform;
    ct.redMultiplier = redMultiplier;
    ct.greenMultiplier = greenMultiplier;
    ct.blueMultiplier = blueMultiplier;
    ct.alphaMultiplier = alphaMultiplier;
    ct.redOffset = redOffset;
    ct.greenOffset = greenOffset;
    ct.blueOffset = blueOffset;
    ct.alphaOffset = alphaOffset;
    const bool rgbOffsets = ct.redOffset != 0 || ct.greenOffset != 0 || ct.blueOffset != 0;
    useColorTransform = alpha != 1 || static_cast<uint32_t>(color) != 0xFFFFFF || rgbOffsets;
    dirty = true;
}

// --- Properties

PixSprite::BitmapPtr PixSprite::get_pixels() { return graphic ? graphic->bitmap : nullptr; }

// A bitmap the cache already knows brings its existing graphic; any other is added under a new
// unique key. The whole bitmap then becomes the single frame.
PixSprite::BitmapPtr PixSprite::set_pixels(BitmapPtr pixels) {
    auto key = PixG::bitmap->findKeyForBitmap(pixels);
    GraphicPtr g;
    if (!key)
        g = PixG::bitmap->add(pixels, false, PixG::bitmap->getUniqueKey());
    else
        g = PixG::bitmap->get(*key);
    set_graphic(g);
    if (g) set_frames(g->get_imageFrame());
    return pixels;
}

// A null frame means the first one of the collection. With no collection, or an empty one, it
// returns null and leaves _frame and dirty untouched.
PixSprite::FramePtr PixSprite::set_frame(FramePtr value) {
    frame = value;
    if (frame) {
        resetFrameSize();
        dirty = true;
    } else if (frames && !frames->frames.empty()) {
        frame = frames->frames[0];
        dirty = true;
    } else {
        return nullptr;
    }
    // This graphic was baked from the previous frame; while it exists updateFramePixels would not
    // paint the new one.
    if (PixG::renderTile && _frameGraphic) _frameGraphic = PixDestroyUtil::destroy(_frameGraphic);
    // Clipping works on the sprite's own copy, so the frame in the collection stays whole for
    // other users. The old _frame is passed in as the target.
    _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
    return frame;
}

// A direction without an entry from setFacingFlip leaves the flips as they are.
int PixSprite::set_facing(int direction) {
    auto it = _facingFlip.find(direction);
    if (it != _facingFlip.end()) {
        set_flipX(it->second.x);
        set_flipY(it->second.y);
    }
    return facing = direction;
}

// Moves this sprite's one use from the old graphic to the new. The new one is counted before the
// old is released, and setting the same graphic again changes no count.
PixSprite::GraphicPtr PixSprite::set_graphic(GraphicPtr value) {
    auto old = graphic;
    if (value && value != old) value->set_useCount(value->get_useCount() + 1);
    if (old && old != value) old->set_useCount(old->get_useCount() - 1);
    graphic = value;
    return value;
}

PixObject::RectPtr PixSprite::set_clipRect(RectPtr rect) {
    // Rounds the caller's rectangle in place to whole pixels. A null rectangle removes the clip.
    if (rect)
        rect->set(PixNumber::round(rect->x), PixNumber::round(rect->y), PixNumber::round(rect->width),
                  PixNumber::round(rect->height));
    clipRect = rect;
    // Starts again from the collection's frame, as _frame may already be cut by the previous
    // rectangle.
    if (frames) set_frame(frames->getByIndex(animation->frameIndex));
    return rect;
}

PixSprite::FramesPtr PixSprite::set_frames(FramesPtr Frames) {
    // Animations refer to frames by index, which would mean other pictures in the new collection.
    if (animation) animation->destroyAnimations();
    if (Frames) {
        set_graphic(Frames->get_parent());
        // Stored before set_frame, which looks here for its fallback; resetHelpers in turn needs
        // the frame that set_frame picks.
        frames = Frames;
        set_frame(Frames->frames.empty() ? nullptr : Frames->frames[0]);
        numFrames = Frames->get_numFrames();
        resetHelpers();
        bakedRotationAngle = 0;
        animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        // Cleared before set_frame(nullptr), which would otherwise fall back to the old
        // collection's first frame.
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    return Frames;
}

bool PixSprite::set_flipX(bool value) {
    if (PixG::renderTile) _facingHorizontalMult = value ? -1 : 1;
    // An earlier change still waiting to be painted stays marked even when the flip itself does
    // not change.
    dirty = (flipX != value) || dirty;
    return flipX = value;
}

bool PixSprite::set_flipY(bool value) {
    if (PixG::renderTile) _facingVerticalMult = value ? -1 : 1;
    dirty = (flipY != value) || dirty;
    return flipY = value;
}

bool PixSprite::set_antialiasing(bool value) { return antialiasing = value; }

double PixSprite::set_angle(double value) {
    // Compared before the base setter stores the new value.
    const bool changed = angle != value;
    const double result = PixObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        // Runs the animation with no time passed, so that it can react to the new angle at once
        // without moving on.
        if (animation) animation->update(0);
    }
    return result;
}
