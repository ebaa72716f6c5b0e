// The camera's view, zoom, scroll and bounds and its life. Following is in
// PixCameraFollow.cpp, the flash, fade and shake effects in PixCameraEffects.cpp,
// drawing and the display tree's placement in PixCameraDraw.cpp.
#include "PixCamera.h"

#include "BaseScaleMode.h"
#include "CameraFrontEnd.h"
#include "PixCameraDetail.h"
#include "PixClass.h"
#include "PixDrawQuadsItem.h"
#include "PixDrawTrianglesItem.h"
#include "PixG.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Sprite.h"

double PixCamera::defaultZoom = 1.0;
std::shared_ptr<PixCamera::CameraList> PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();
std::shared_ptr<PixDrawQuadsItem> PixCamera::_storageTilesHead;
std::shared_ptr<PixDrawTrianglesItem> PixCamera::_storageTrianglesHead;
PixCamera::PointPtr PixCamera::renderPoint;
PixCamera::RectPtr PixCamera::renderRect;
std::vector<double> PixCamera::drawVertices;
std::shared_ptr<displaykit::Sprite> PixCamera::trianglesSprite;

namespace {
// The shared drawing helpers are null until this startup step has run and again after
// stopCameraStatics, so drawing must stay between the two.
void startCameraStatics() {
    PixCamera::renderPoint = make<PixPoint>();
    PixCamera::renderRect = make<PixRect>();
    PixCamera::drawVertices.clear();
    PixCamera::trianglesSprite = std::make_shared<displaykit::Sprite>();
    PixCamera::_storageTilesHead = nullptr;
    PixCamera::_storageTrianglesHead = nullptr;
}
void stopCameraStatics() {
    PixCamera::renderPoint = nullptr;
    PixCamera::renderRect = nullptr;
    PixCamera::drawVertices = {};
    PixCamera::trianglesSprite = nullptr;
    PixCamera::_storageTilesHead = nullptr;
    PixCamera::_storageTrianglesHead = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::GRAPHICS, 20, "PixCamera", startCameraStatics, stopCameraStatics)

const PixClass& PixCamera::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixCamera>("pix.PixCamera")
            .extends<PixBasic>()
            .field("x", &PixCamera::x, &PixCamera::set_x)
            .field("y", &PixCamera::y, &PixCamera::set_y)
            .field("width", &PixCamera::width, &PixCamera::set_width)
            .field("height", &PixCamera::height, &PixCamera::set_height)
            .field("zoom", &PixCamera::zoom, &PixCamera::set_zoom)
            .field("initialZoom", &PixCamera::initialZoom)
            .field("scaleX", &PixCamera::scaleX)
            .field("scaleY", &PixCamera::scaleY)
            .field("totalScaleX", &PixCamera::totalScaleX)
            .field("totalScaleY", &PixCamera::totalScaleY)
            .field("viewOffsetX", &PixCamera::viewOffsetX)
            .field("viewOffsetY", &PixCamera::viewOffsetY)
            .field("viewOffsetWidth", &PixCamera::viewOffsetWidth)
            .field("viewOffsetHeight", &PixCamera::viewOffsetHeight)
            .field("viewWidth", &PixCamera::viewWidth)
            .field("viewHeight", &PixCamera::viewHeight)
            .field("scroll", &PixCamera::scroll)
            .field("targetOffset", &PixCamera::targetOffset)
            .field("followLead", &PixCamera::followLead)
            .field("followLerp", &PixCamera::followLerp, &PixCamera::set_followLerp)
            .field("alpha", &PixCamera::alpha, &PixCamera::set_alpha)
            .custom(
                "color", [](const PixCamera& c) { return Dynamic(c.color.toInt()); },
                [](PixCamera& c, const Dynamic& v) { c.set_color(PixColor::fromInt(v.asInt())); })
            .custom(
                "bgColor", [](const PixCamera& c) { return Dynamic(c.bgColor.toInt()); },
                [](PixCamera& c, const Dynamic& v) { c.bgColor = PixColor::fromInt(v.asInt()); })
            .field("angle", &PixCamera::angle, &PixCamera::set_angle)
            .field("antialiasing", &PixCamera::antialiasing, &PixCamera::set_antialiasing)
            .field("filtersEnabled", &PixCamera::filtersEnabled)
            .field("useBgAlphaBlending", &PixCamera::useBgAlphaBlending)
            .field("pixelPerfectRender", &PixCamera::pixelPerfectRender)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixCamera)

double PixCamera::stageScaleX() {
    // Without a scale mode the factor is 1, so a camera can compute its total scale before one is
    // set.
    return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->x : 1.0;
}
double PixCamera::stageScaleY() {
    return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->y : 1.0;
}

PixCamera::PixCamera() = default;

PixCamera::~PixCamera() {
    // A frame's batches link each other both ways (draw order and per-kind
    // chains); unlink them so that they go with the camera.
    std::shared_ptr<PixDrawBaseItem> item = _headOfDrawStack;
    while (item) {
        // The next item is held before the links are cut; otherwise cutting them could release the
        // rest of the chain in mid-walk.
        std::shared_ptr<PixDrawBaseItem> next = item->next;
        item->next = nullptr;
        item->nextTyped = nullptr;
        item = next;
    }
    // destroy() puts these points back and nulls them, so the checks keep a point from being put
    // twice.
    if (scroll) scroll->put();
    if (targetOffset) targetOffset->put();
    if (deadzone) deadzone->put();
}

void PixCamera::init(int X, int Y, int Width, int Height, double Zoom) {
    // Field defaults; the size setters below already read some of them.
    scroll = PixPoint::get();
    targetOffset = PixPoint::get();
    followLead = make<PixPoint>();
    _scrollTarget = make<PixPoint>();
    _point = make<PixPoint>();
    _flashOffset = make<PixPoint>();
    followLerp = maxFollowLerp();
    initialZoom = 1;
    scaleX = scaleY = 0;
    _helperMatrix = std::make_shared<PixMatrix>();
    _helperPoint = std::make_shared<displaykit::Point>();
    _blitMatrix = std::make_shared<PixMatrix>();
    _flashRect = std::make_shared<displaykit::Rectangle>();
    _flashPoint = std::make_shared<displaykit::Point>();
    _bounds = make<PixRect>();

    set_x(X);
    set_y(Y);
    // A size of 0 or less means the size of the game. The setters already run the placement
    // methods and announce a resize although the display objects are only made below, so those
    // methods and the listeners must cope with an unfinished camera.
    set_width(Width <= 0 ? PixG::width : Width);
    set_height(Height <= 0 ? PixG::height : Height);

    _flashRect->setTo(0, 0, width, height);
    flashSprite = std::make_shared<displaykit::Sprite>();
    _scrollRect = std::make_shared<displaykit::Sprite>();
    flashSprite->addChild(_scrollRect);
    _scrollRect->set_scrollRect(displaykit::Rectangle());
    if (PixG::renderBlit) {
        screen = make<PixSprite>();
        buffer = std::make_shared<displaykit::BitmapData>(width, height, true, 0);
        // The screen sprite and the flash bitmap are given the same buffer, which is what connects
        // drawing to the display in blit rendering.
        screen->set_pixels(buffer);
        screen->origin->set(0, 0);
        _flashBitmap = std::make_shared<displaykit::Bitmap>(buffer);
        _scrollRect->addChild(_flashBitmap);
        _fill = std::make_shared<displaykit::BitmapData>(width, height, true, 0);
    } else {
        canvas = std::make_shared<displaykit::Sprite>();
        _scrollRect->addChild(canvas);
    }
    pixelPerfectRender = PixG::renderBlit;

    set_color(PixColor::WHITE);

    // Both zooms get the same value, so the view offsets come out as 0 and the whole width and
    // height are visible at the start, whatever the zoom.
    initialZoom = zoom = Zoom == 0 ? defaultZoom : Zoom;
    setScale(zoom, zoom);

    // Repeats the placement now that the sprites exist and the scale is known; the calls made by
    // the size setters came too early for that.
    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();

    // A camera can be made before the camera front end exists; its background is black then.
    bgColor = PixG::cameras ? PixG::cameras->get_bgColor() : PixColor::BLACK;
}

void PixCamera::dispatchResized() {
    if (PixG::cameras) PixG::cameras->cameraResized.dispatch(self());
}

// --- View, zoom and scroll

double PixCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double PixCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

void PixCamera::setPosition(double X, double Y) {
    set_x(X);
    set_y(Y);
}

int PixCamera::set_width(int value) {
    // A value that is not positive or not new changes nothing and sends no event, yet it is still
    // returned, so the result need not be the camera's width.
    if (value > 0 && value != width) {
        width = value;
        // The offsets depend on the width and are renewed first, before the scroll rectangle and
        // the inner sprites are updated. Listeners hear of the change last, when everything
        // agrees.
        calcOffsetX();
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

int PixCamera::set_height(int value) {
    if (value > 0 && value != height) {
        height = value;
        calcOffsetY();
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

void PixCamera::setSize(int Width, int Height) {
    set_width(Width);
    set_height(Height);
}

double PixCamera::set_zoom(double value) {
    // 0 stands for the default zoom. The result is the zoom in effect, not the value passed.
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

// Sets the scale without touching zoom. updateScroll computes its limits from zoom, so a direct
// call changes the visible area but not the scroll limits; set_zoom keeps both in step.
void PixCamera::setScale(double X, double Y) {
    scaleX = X;
    scaleY = Y;
    totalScaleX = scaleX * stageScaleX();
    totalScaleY = scaleY * stageScaleY();
    if (PixG::renderBlit) {
        updateBlitMatrix();
        if (_flashBitmap) {
            // With the blit matrix in use the bitmap is enlarged by the initial zoom only; without
            // it, the bitmap carries the full scale of the camera and the stage.
            if (_useBlitMatrix) {
                _flashBitmap->set_scaleX(initialZoom * stageScaleX());
                _flashBitmap->set_scaleY(initialZoom * stageScaleY());
            } else {
                _flashBitmap->set_scaleX(totalScaleX);
                _flashBitmap->set_scaleY(totalScaleY);
            }
        }
    }
    calcOffsetX();
    calcOffsetY();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
}

// Before the zoom is known (scale 0, during construction) the offsets are left at 0.
void PixCamera::calcOffsetX() {
    // Zooming is about the centre, so half of the hidden width lies on each side. With width 640,
    // initial zoom 1 and scale 2 the offset is 1 * 320 / 2 = 160, the visible part runs from 160
    // to 480 and viewWidth is 320. At scale 0.5 the offset is -320 and viewWidth 1280.
    viewOffsetX = scaleX == 0 ? 0 : (scaleX - initialZoom) * (width * 0.5) / scaleX;
    viewOffsetWidth = width - viewOffsetX;
    viewWidth = width - 2 * viewOffsetX;
}

void PixCamera::calcOffsetY() {
    viewOffsetY = scaleY == 0 ? 0 : (scaleY - initialZoom) * (height * 0.5) / scaleY;
    viewOffsetHeight = height - viewOffsetY;
    viewHeight = height - 2 * viewOffsetY;
}

void PixCamera::onResize() {
    updateFlashOffset();
    // The scale is unchanged, but setting it again multiplies in the current stage scale and
    // renews what hangs on it. It also sends the resize event.
    setScale(scaleX, scaleY);
}

void PixCamera::updateScroll() {
    const double z = zoom / PixG::initialZoom;
    // The margin hidden on each side at relative zoom z: for size 640 and z = 2 it is 640 * 1 / 4
    // = 160. A lower bound of 0 thus allows scrolling to -160, where the visible edge meets the
    // bound. At z = 1 it is 0.
    auto widen = [z](int size) { return size * (z - 1) / (2 * z); };
    std::optional<double> minX, maxX, minY, maxY;
    if (minScrollX) minX = *minScrollX - widen(width);
    if (maxScrollX) maxX = *maxScrollX + widen(width);
    if (minScrollY) minY = *minScrollY - widen(height);
    if (maxScrollY) maxY = *maxScrollY + widen(height);
    // The upper limit is applied after the lower one and wins when the bounds are narrower than
    // the view: with bounds 0 to 400, width 640 and z = 1, the scroll ends at 400 - 640 = -240. A
    // side without a bound is not limited.
    if (minX && scroll->x < *minX) scroll->set_x(*minX);
    if (maxX && scroll->x > *maxX - width) scroll->set_x(*maxX - width);
    if (minY && scroll->y < *minY) scroll->set_y(*minY);
    if (maxY && scroll->y > *maxY - height) scroll->set_y(*maxY - height);
}

void PixCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX,
                                std::optional<double> minY, std::optional<double> maxY) {
    // All four bounds are replaced, so an empty one lifts an earlier limit. The scroll is brought
    // inside at once, without waiting for the next update.
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    updateScroll();
}

void PixCamera::setScrollBoundsRect(double X, double Y, double Width, double Height, bool updateWorld) {
    if (updateWorld && PixG::worldBounds) PixG::worldBounds->set(X, Y, Width, Height);
    setScrollBounds(X, X + Width, Y, Y + Height);
}

bool PixCamera::containsPoint(const PointPtr& point, double Width, double Height) {
    // The point is taken in the camera's own space, with no scroll subtracted. The comparisons are
    // strict, so touching the edge is not enough: with a visible part starting at 160, a point at
    // 150 with width 10 is outside.
    return point->x + Width > viewOffsetX && point->x < viewOffsetWidth && point->y + Height > viewOffsetY &&
           point->y < viewOffsetHeight;
}

void PixCamera::update(double elapsed) {
    // The target is held weakly; once it is gone, following stops and the scroll stays where it
    // was. Following comes before updateScroll so that the bounds have the last word.
    if (!target.expired()) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    // Set on every update, so switching filtersEnabled off clears the filters with an empty list
    // at the next one.
    if (flashSprite) flashSprite->set_filters(filtersEnabled && _filters ? *_filters : FilterList{});
    updateFlashSpritePosition();
    updateShake(elapsed);
}

void PixCamera::destroy() {
    // Children are detached while both ends still exist, before the pointers are dropped below.
    // The null checks let these steps pass when a part was not made or is already gone.
    if (flashSprite && _scrollRect && flashSprite->contains(_scrollRect))
        flashSprite->removeChild(_scrollRect);
    if (PixG::renderBlit) {
        if (_scrollRect && _flashBitmap && _scrollRect->contains(_flashBitmap))
            _scrollRect->removeChild(_flashBitmap);
        if (screen) screen->destroy();
        screen = nullptr;
        buffer = nullptr;
        _flashBitmap = nullptr;
        if (_fill) _fill->dispose();
        _fill = nullptr;
    } else {
        if (_scrollRect && canvas && _scrollRect->contains(canvas)) _scrollRect->removeChild(canvas);
        if (canvas) canvas->removeChildren();
        canvas = nullptr;
        if (_headOfDrawStack) clearDrawStack();
        _blitMatrix = nullptr;
        _helperMatrix = nullptr;
        _helperPoint = nullptr;
    }
    _bounds = nullptr;
    if (scroll) scroll->put();
    scroll = nullptr;
    if (targetOffset) targetOffset->put();
    targetOffset = nullptr;
    if (deadzone) deadzone->put();
    deadzone = nullptr;
    target.reset();
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _flashRect = nullptr;
    _flashPoint = nullptr;
    // Dropping the callbacks releases whatever they captured, which could otherwise live as long
    // as the camera object.
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    PixBasic::destroy();
}
