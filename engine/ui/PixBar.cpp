/*
 * Shows a value within a range as a partly filled bar, and can follow a field and the position of
 * a parent through reflection. Changes of the value meet in set_value, which clamps it, runs the
 * callbacks and redraws. Under blitting, an empty and a filled picture are copied one over the
 * other into the sprite's graphic; under tile rendering, the sprite's frames form the back and
 * draw puts a clipped front frame over them. The fill can only be computed once setRange has run,
 * so init ends with it.
 */
#include "PixBar.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "BitmapFrontEnd.h"
#include "LabelValuePair.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGradient.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixReflect.h"
#include "PixStringUtil.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

// value and percent go through their setters, so a VarTween on "value" redraws the bar at each
// step. min and max are plain fields: writing them directly does not recompute range, pct and
// pxPerPercent, which setRange does.
const PixClass& PixBar::staticClass() {
    static const PixClass& cls = PixClass::define<PixBar>("pix.ui.PixBar")
                                     .extends<PixSprite>()
                                     .property("value", &PixBar::get_value, &PixBar::set_value)
                                     .property("percent", &PixBar::get_percent, &PixBar::set_percent)
                                     .field("min", &PixBar::min)
                                     .field("max", &PixBar::max)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBar)

PixBar::PixBar() = default;
PixBar::~PixBar() = default;

namespace {
int whole(double v) { return PixNumber::toInt(v); }
}  // namespace

void PixBar::init(double X, double Y, std::optional<PixBarFillDirection> direction, int Width, int Height,
                  const Dynamic& parentRef, const std::string& variable, double Min, double Max,
                  bool showBorder) {
    _maxPercent = 100;
    numDivisions = 100;
    killOnEmpty = false;
    fixedPosition = true;
    PixSprite::init(X, Y);
    const PixBarFillDirection dir = direction.value_or(PixBarFillDirection::LEFT_TO_RIGHT);
    barWidth = Width;
    barHeight = Height;
    // These must exist before the create calls below, because setPicture writes into them.
    _filledBarPoint = std::make_shared<displaykit::Point>(0, 0);
    _filledBarRect = std::make_shared<displaykit::Rectangle>(0, 0, 0, 0);
    if (PixG::renderBlit) {
        _zeroOffset = std::make_shared<displaykit::Point>(0, 0);
        _emptyBarRect = std::make_shared<displaykit::Rectangle>(0, 0, 0, 0);
        makeGraphic(Width, Height, PixColor(0), true);
    } else {
        _filledPixRect = PixRect::get(0, 0, 0, 0);
    }
    if (!parentRef.isNull()) {
        holdParent(parentRef);
        parentVariable = variable;
    }
    // Comes before setRange, which reads _fillHorizontal to choose width or height for
    // pxPerPercent.
    set_fillDirection(dir);
    createColoredEmptyBar(0xFF005100, showBorder, 0xFFFFFFFF);
    createColoredFilledBar(0xFF00F400, showBorder, 0xFFFFFFFF);
    // Comes last because it sets the value and redraws, which needs the pictures, the direction
    // and the size in place.
    setRange(Min, Max);
}

// Under blitting the bar owns its two pictures, built or cloned for it, and disposes of them.
// Under tile rendering the graphics belong to the bitmap cache, so only the bar's own frame and
// pooled rectangle are let go. With _filledBarRect null, a later updateFilledBar returns at once.
void PixBar::destroy() {
    positionOffset = PixDestroyUtil::put(positionOffset);
    if (PixG::renderTile) {
        _frontFrame = nullptr;
        _filledPixRect = PixDestroyUtil::put(_filledPixRect);
    } else {
        _emptyBarRect = nullptr;
        _zeroOffset = nullptr;
        _emptyBar = PixDestroyUtil::dispose(_emptyBar);
        _filledBar = PixDestroyUtil::dispose(_filledBar);
    }
    _filledBarRect = nullptr;
    _filledBarPoint = nullptr;
    parent = nullptr;
    _parentObject.reset();
    emptyCallback = nullptr;
    filledCallback = nullptr;
    PixSprite::destroy();
}

std::string PixBar::toString() const {
    return PixStringUtil::getDebugString(
        {LabelValuePair::weak("min", Dynamic(min)), LabelValuePair::weak("max", Dynamic(max)),
         LabelValuePair::weak("range", Dynamic(range)), LabelValuePair::weak("%", Dynamic(pct)),
         LabelValuePair::weak("px/%", Dynamic(pxPerPercent)), LabelValuePair::weak("value", Dynamic(value))});
}

// --- Parent.

void PixBar::holdParent(const Dynamic& parentRef) {
    // An engine object is held weakly, so the bar does not keep it alive, and parent stays null
    // for it. Anything else, such as a record, is held by parent itself.
    _parentObject = parentRef.object();
    parent = parentRef.isObject() ? Dynamic() : parentRef;
}

// Gives null once a weakly held parent is gone; update then leaves value and position as they are.
Dynamic PixBar::get_parent() const {
    if (auto object = _parentObject.lock()) return Dynamic(std::move(object));
    return parent;
}

Dynamic PixBar::readParentField() const {
    const Dynamic p = get_parent();
    if (p.isNull() || !parentVariable) return nullptr;
    return PixReflect::getField(p, *parentVariable);
}

// The scroll factor is copied once, so that the bar scrolls like its parent; later changes to the
// parent's are not followed.
void PixBar::trackParent(int offsetX, int offsetY) {
    fixedPosition = false;
    positionOffset = PixPoint::get(offsetX, offsetY);
    const Dynamic p = get_parent();
    if (PixReflect::hasField(p, "scrollFactor")) {
        const Dynamic sf = PixReflect::getField(p, "scrollFactor");
        const Dynamic sx = PixReflect::getField(sf, "x"), sy = PixReflect::getField(sf, "y");
        if (scrollFactor && sx.isNumber() && sy.isNumber()) scrollFactor->set(sx.asFloat(), sy.asFloat());
    }
}

void PixBar::setParent(const Dynamic& parentRef, const std::string& variable, bool track, int offsetX,
                       int offsetY) {
    holdParent(parentRef);
    parentVariable = variable;
    if (track) trackParent(offsetX, offsetY);
    updateValueFromParent();
}

// Only the position is released: the parent stays set, so update goes on reading the value from
// it.
void PixBar::stopTrackingParent(int posX, int posY) {
    fixedPosition = true;
    set_x(posX);
    set_y(posY);
}

// A null callback keeps the one already set, while killOnEmpty is overwritten at every call.
void PixBar::setCallbacks(Callback onEmpty, Callback onFilled, bool KillOnEmpty) {
    if (onEmpty) emptyCallback = onEmpty;
    if (onFilled) filledCallback = onFilled;
    killOnEmpty = KillOnEmpty;
}

// A missing or non-numeric field counts as 0, which set_value then clamps into the range.
void PixBar::updateValueFromParent() {
    const Dynamic v = readParentField();
    set_value(v.isNumber() ? v.asFloat() : 0.0);
}

void PixBar::update(double elapsed) {
    if (const Dynamic p = get_parent(); !p.isNull()) {
        const Dynamic v = readParentField();
        // A field equal to the current value is skipped, so a bar resting at min or max does not
        // run its callback again for it.
        if (!(v.isNumber() && v.asFloat() == value)) updateValueFromParent();
        if (!fixedPosition && positionOffset) {
            const Dynamic px = PixReflect::getField(p, "x"), py = PixReflect::getField(p, "y");
            set_x((px.isNumber() ? px.asFloat() : 0.0) + positionOffset->x);
            set_y((py.isNumber() ? py.asFloat() : 0.0) + positionOffset->y);
        }
    }
    PixSprite::update(elapsed);
}

// --- Range and value.

void PixBar::setRange(double Min, double Max) {
    if (Min >= Max) throw std::runtime_error("PixBar: max cannot be less than or equal to min");
    min = Min;
    max = Max;
    // From 50 to 250 the range is 200 and pct, the value of one percent, is 2; a bar filling along
    // 300 pixels gets 3 pixels per percent.
    range = max - min;
    pct = range / _maxPercent;
    pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
    // Goes through set_value even when the value already fits, so that the fill is redrawn for the
    // new limits; the callbacks can run here too. A NaN value becomes min.
    set_value(std::isnan(value) ? min : PixNumber::max(PixNumber::min(value, max), min));
}

// The callbacks run at every call that ends on a limit, not only when the value changes. In a
// range of 0 to 100, -5 is stored as 0, runs emptyCallback, kills the bar if killOnEmpty is set,
// and is returned as -5.
double PixBar::set_value(double v) {
    value = PixNumber::max(PixNumber::min(v, max), min);
    if (value == min && emptyCallback) emptyCallback();
    if (value == max && filledCallback) filledCallback();
    if (value == min && killOnEmpty) kill();
    // The back goes first: under blitting it covers the bar's whole area and wipes the previous
    // fill, which would otherwise stay visible when the value drops.
    updateEmptyBar();
    updateFilledBar();
    return v;
}

double PixBar::get_percent() const {
    if (value > max) return _maxPercent;
    return std::floor((value - min) / range * _maxPercent);
}

// A percentage outside 0 to 100 changes nothing but is still returned. In a range of 50 to 250, 25
// percent sets the value to 50 + 2 * 25 = 100.
double PixBar::set_percent(double p) {
    // The percentage is of the range above min, so that it is the inverse of get_percent.
    if (p >= 0 && p <= _maxPercent) set_value(min + pct * p);
    return p;
}

// A count of 0 or less falls back to 100, because updateFilledBar divides by it; the argument is
// returned as given.
int PixBar::set_numDivisions(int n) {
    numDivisions = n > 0 ? n : 100;
    updateFilledBar();
    return n;
}

// Records the axis only; pxPerPercent keeps its figure until setRange or a blitted image fill
// computes it again.
PixBarFillDirection PixBar::set_fillDirection(PixBarFillDirection d) {
    fillDirection = d;
    switch (d) {
        case PixBarFillDirection::LEFT_TO_RIGHT:
        case PixBarFillDirection::RIGHT_TO_LEFT:
        case PixBarFillDirection::HORIZONTAL_INSIDE_OUT:
        case PixBarFillDirection::HORIZONTAL_OUTSIDE_IN:
            _fillHorizontal = true;
            break;
        default:
            _fillHorizontal = false;
            break;
    }
    return d;
}

// --- Pictures.

std::string PixBar::colorKey(PixColor color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(color)));
    return buf;
}

PixSprite::BitmapPtr PixBar::coloredPicture(PixColor color, bool showBorder, PixColor border) const {
    if (!showBorder) return std::make_shared<displaykit::BitmapData>(barWidth, barHeight, true, color);
    // The border colour fills the whole picture, and the inner part is painted over it one pixel
    // in from each side: a 100 by 10 bar keeps 98 by 8 for the fill colour.
    auto bmp = std::make_shared<displaykit::BitmapData>(barWidth, barHeight, true, border);
    bmp->fillRect(displaykit::Rectangle(1, 1, barWidth - 2, barHeight - 2), color);
    return bmp;
}

PixSprite::BitmapPtr PixBar::gradientPicture(const std::vector<PixColor>& colors, int chunkSize, int rotation,
                                             bool showBorder, PixColor border) const {
    if (!showBorder)
        return PixGradient::createGradientBitmapData(barWidth, barHeight, colors, chunkSize, rotation);
    auto bmp = std::make_shared<displaykit::BitmapData>(barWidth, barHeight, true, border);
    PixGradient::overlayGradientOnBitmapData(bmp, barWidth - 2, barHeight - 2, colors, 1, 1, chunkSize,
                                             rotation);
    return bmp;
}

// Everything that shapes the picture has to be in the key, or the cache would hand out a picture
// made for other settings. Empty and filled bars can share an entry, since equal settings give
// equal pictures.
std::string PixBar::gradientKey(const std::vector<PixColor>& colors, int chunkSize, int rotation,
                                bool showBorder, PixColor border) const {
    std::string key = "Gradient:" + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ",colors:[";
    for (PixColor c : colors) key += colorKey(c) + ",";
    key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
    if (showBorder) key += ",border: " + colorKey(border);
    return key;
}

// Under tile rendering a cached graphic with this key is used again, and build runs only when
// there is none. Under blitting build runs at each call, as the bar keeps a picture of its own.
// build must not be stored for later: the callers' lambdas capture their arguments by reference.
void PixBar::setPicture(bool filled, const std::string& key, const std::function<BitmapPtr()>& build) {
    if (PixG::renderTile) {
        auto g = PixG::bitmap->get(key);
        if (!g) g = PixG::bitmap->add(build(), false, key);
        if (!g) return;
        if (filled)
            set_frontFrames(g->get_imageFrame());
        else
            set_frames(g->get_imageFrame());
        return;
    }
    if (filled) {
        _filledBar = build();
        *_filledBarRect = displaykit::Rectangle(0, 0, barWidth, barHeight);
        updateFilledBar();
    } else {
        _emptyBar = build();
        *_emptyBarRect = displaykit::Rectangle(0, 0, barWidth, barHeight);
        updateEmptyBar();
    }
}

PixBar::Ptr PixBar::createFilledBar(PixColor empty, PixColor fill, bool showBorder, PixColor border) {
    createColoredEmptyBar(empty, showBorder, border);
    createColoredFilledBar(fill, showBorder, border);
    return selfBar();
}

PixBar::Ptr PixBar::createColoredEmptyBar(PixColor empty, bool showBorder, PixColor border) {
    std::string key =
        "empty: " + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ":" + colorKey(empty);
    if (showBorder) key += ",border: " + colorKey(border);
    setPicture(false, key, [&] { return coloredPicture(empty, showBorder, border); });
    return selfBar();
}

PixBar::Ptr PixBar::createColoredFilledBar(PixColor fill, bool showBorder, PixColor border) {
    std::string key =
        "filled: " + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ":" + colorKey(fill);
    if (showBorder) key += ",border: " + colorKey(border);
    setPicture(true, key, [&] { return coloredPicture(fill, showBorder, border); });
    return selfBar();
}

PixBar::Ptr PixBar::createGradientBar(const std::vector<PixColor>& empty, const std::vector<PixColor>& fill,
                                      int chunkSize, int rotation, bool showBorder, PixColor border) {
    createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
    createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
    return selfBar();
}

PixBar::Ptr PixBar::createGradientEmptyBar(const std::vector<PixColor>& empty, int chunkSize, int rotation,
                                           bool showBorder, PixColor border) {
    setPicture(false, gradientKey(empty, chunkSize, rotation, showBorder, border),
               [&] { return gradientPicture(empty, chunkSize, rotation, showBorder, border); });
    return selfBar();
}

PixBar::Ptr PixBar::createGradientFilledBar(const std::vector<PixColor>& fill, int chunkSize, int rotation,
                                            bool showBorder, PixColor border) {
    setPicture(true, gradientKey(fill, chunkSize, rotation, showBorder, border),
               [&] { return gradientPicture(fill, chunkSize, rotation, showBorder, border); });
    return selfBar();
}

PixBar::Ptr PixBar::createImageBar(const PixGraphicSource& empty, const PixGraphicSource& fill,
                                   PixColor emptyBackground, PixColor fillBackground) {
    // The empty picture comes first because under blitting it decides barWidth and barHeight,
    // which the filled picture's rectangle then takes.
    createImageEmptyBar(empty, emptyBackground);
    createImageFilledBar(fill, fillBackground);
    return selfBar();
}

// A null source falls back to a plain colour, and a source that yields no graphic leaves the bar
// unchanged.
PixBar::Ptr PixBar::createImageEmptyBar(const PixGraphicSource& empty, PixColor emptyBackground) {
    if (empty.isNull()) return createColoredEmptyBar(emptyBackground);
    auto g = PixG::bitmap->add(empty);
    if (!g) return selfBar();
    if (PixG::renderTile) {
        set_frames(g->get_imageFrame());
        return selfBar();
    }
    // A copy, because destroy disposes of _emptyBar while the graphic came from the shared cache.
    _emptyBar = g->bitmap->clone();
    barWidth = _emptyBar->get_width();
    barHeight = _emptyBar->get_height();
    *_emptyBarRect = displaykit::Rectangle(0, 0, barWidth, barHeight);
    if (!graphic || !frame || frame->sourceSize->x != barWidth || frame->sourceSize->y != barHeight)
        makeGraphic(barWidth, barHeight, PixColor(0), true);
    updateEmptyBar();
    return selfBar();
}

PixBar::Ptr PixBar::createImageFilledBar(const PixGraphicSource& fill, PixColor fillBackground) {
    if (fill.isNull()) return createColoredFilledBar(fillBackground);
    auto g = PixG::bitmap->add(fill);
    if (!g) return selfBar();
    if (PixG::renderTile) {
        set_frontFrames(g->get_imageFrame());
        return selfBar();
    }
    _filledBar = g->bitmap->clone();
    *_filledBarRect = displaykit::Rectangle(0, 0, barWidth, barHeight);
    if (!graphic || !frame || frame->sourceSize->x != barWidth || frame->sourceSize->y != barHeight)
        makeGraphic(barWidth, barHeight, PixColor(0), true);
    pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
    updateFilledBar();
    return selfBar();
}

PixBar::ImageFramePtr PixBar::get_frontFrames() const { return PixG::renderTile ? frontFrames : nullptr; }

// Under tile rendering this keeps the full frame in frontFrames and a copy of it for drawing.
// updateFilledBar clips from the full one, so the fill can grow again after shrinking. Under
// blitting the frame is painted to a bitmap instead, and null is ignored.
PixBar::ImageFramePtr PixBar::set_frontFrames(ImageFramePtr f) {
    if (PixG::renderTile) {
        frontFrames = f;
        _frontFrame = f && f->get_frame() ? f->get_frame()->copyTo(_frontFrame) : nullptr;
    } else if (f && f->get_frame()) {
        createImageFilledBar(f->get_frame()->paint());
    }
    return f;
}

PixBar::ImageFramePtr PixBar::get_backFrames() const {
    if (!PixG::renderTile) return nullptr;
    return std::dynamic_pointer_cast<PixImageFrame>(frames);
}

PixBar::ImageFramePtr PixBar::set_backFrames(ImageFramePtr f) {
    if (PixG::renderTile)
        set_frames(f);
    else if (f && f->get_frame())
        createImageEmptyBar(f->get_frame()->paint());
    return f;
}

// --- Drawing.

void PixBar::updateBar() {
    updateEmptyBar();
    updateFilledBar();
}

// Does nothing under tile rendering, where the base sprite draws the back from its frames.
void PixBar::updateEmptyBar() {
    if (!PixG::renderBlit || !_emptyBar || !graphic || !graphic->bitmap) return;
    graphic->bitmap->copyPixels(*_emptyBar, *_emptyBarRect, *_zeroOffset, nullptr, nullptr, false);
    dirty = true;
}

// Works out which part of the fill picture shows (rect) and where it lands (point), then copies
// that part or clips the front frame to it. A range of 0 is turned away because the fraction
// divides by it.
void PixBar::updateFilledBar() {
    if (!_filledBarRect || range == 0) return;
    auto& rect = *_filledBarRect;
    auto& point = *_filledBarPoint;
    rect.width = barWidth;
    rect.height = barHeight;
    const double fraction = (value - min) / range;
    const double percent = fraction * _maxPercent;
    const double maxScale = _fillHorizontal ? barWidth : barHeight;
    const double scaleInterval = maxScale / numDivisions;
    // Cuts the fill to whole divisions, then rounds to whole pixels. At 37 percent of 55 pixels
    // with 10 divisions, 20.35 / 5.5 is 3.7, so 3 steps of 5.5 make 16.5, which becomes 17.
    const double interval = std::floor(whole(fraction * maxScale / scaleInterval) * scaleInterval + 0.5);
    if (_fillHorizontal)
        rect.width = whole(interval);
    else
        rect.height = whole(interval);

    if (percent > 0) {
        switch (fillDirection) {
            case PixBarFillDirection::LEFT_TO_RIGHT:
            case PixBarFillDirection::TOP_TO_BOTTOM:
                break;
            case PixBarFillDirection::RIGHT_TO_LEFT:
                // Source and target get the same offset, so the fill picture is uncovered in place
                // rather than slid along: 30 of 100 pixels start at 70 in both.
                rect.x = whole(barWidth - rect.width);
                point.x = whole(barWidth - rect.width);
                break;
            case PixBarFillDirection::BOTTOM_TO_TOP:
                rect.y = whole(barHeight - rect.height);
                point.y = whole(barHeight - rect.height);
                break;
            case PixBarFillDirection::HORIZONTAL_INSIDE_OUT:
                // Centred on the bar: 30 of 100 pixels run from 35 to 65.
                rect.x = whole(barWidth / 2.0 - rect.width / 2);
                point.x = rect.x;
                break;
            case PixBarFillDirection::HORIZONTAL_OUTSIDE_IN:
                rect.width = whole(maxScale - interval);
                point.x = whole((barWidth - rect.width) / 2);
                break;
            case PixBarFillDirection::VERTICAL_INSIDE_OUT:
                rect.y = whole(barHeight / 2.0 - rect.height / 2);
                point.y = rect.y;
                break;
            case PixBarFillDirection::VERTICAL_OUTSIDE_IN:
                rect.height = whole(maxScale - interval);
                point.y = whole((barHeight - rect.height) / 2);
                break;
        }
        if (PixG::renderBlit) {
            if (_filledBar && graphic && graphic->bitmap)
                graphic->bitmap->copyPixels(*_filledBar, rect, point, nullptr, nullptr, true);
        } else if (frontFrames && _filledPixRect) {
            _filledPixRect->set(PixNumber::round(rect.x), PixNumber::round(rect.y),
                                PixNumber::round(rect.width), PixNumber::round(rect.height));
            // Below one percent the previous clip stays in _frontFrame; draw does not show it,
            // because get_percent is 0 then.
            if (whole(percent) > 0 && frontFrames->get_frame())
                _frontFrame = frontFrames->get_frame()->clipTo(_filledPixRect, _frontFrame);
        }
    }
    if (PixG::renderBlit) dirty = true;
}

void PixBar::draw() {
    PixSprite::draw();
    // Under blitting the fill is already part of the graphic that the base has drawn.
    if (PixG::renderBlit) return;
    if (alpha == 0 || get_percent() <= 0 || !_frontFrame || _frontFrame->type == PixFrame::EMPTY) return;
    auto list = get_cameras();
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        getScreenPosition(_point, camera)->subtractPoint(offset);
        _frontFrame->prepareMatrix(*_matrix, 0, flipX, flipY);
        // Moves the origin to 0, 0, so that scaling and rotation work around it; adding the origin
        // to _point below puts it back.
        _matrix->translate(-origin->x, -origin->y);
        _matrix->scale(scale->x, scale->y);
        if (angle != 0) _matrix->rotateWithTrig(_cosAngle, _sinAngle);
        _point->add(origin->x, origin->y);
        if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
        _matrix->translate(_point->x, _point->y);
        camera->drawPixels(_frontFrame, nullptr, *_matrix, colorTransform.get(), blend, antialiasing, shader);
    }
}

// Ignored under tile rendering, where the bar's pictures come from frames.
PixSprite::BitmapPtr PixBar::set_pixels(BitmapPtr pixels) {
    if (PixG::renderTile) return pixels;
    return PixSprite::set_pixels(pixels);
}
