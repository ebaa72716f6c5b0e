// The camera's view, zoom, scroll and bounds, its life, following and the
// flash, fade and shake effects. Drawing and the display tree's placement are
// in PixCameraDraw.cpp.
#include "PixCamera.h"

#include <algorithm>

#include "BaseScaleMode.h"
#include "CameraFrontEnd.h"
#include "PixClass.h"
#include "PixDrawQuadsItem.h"
#include "PixDrawTrianglesItem.h"
#include "PixG.h"
#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "displaykit/Bitmap.h"
#include "displaykit/BitmapData.h"
#include "displaykit/Point.h"
#include "displaykit/Rectangle.h"
#include "displaykit/Sprite.h"

double PixCamera::defaultZoom = 1.0;
std::shared_ptr<PixCamera::CameraList> PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();
std::shared_ptr<PixDrawQuadsItem> PixCamera::_storageTilesHead;
std::shared_ptr<PixDrawTrianglesItem> PixCamera::_storageTrianglesHead;
PixCamera::PointPtr PixCamera::renderPoint;
PixCamera::RectPtr PixCamera::renderRect;
std::vector<double> PixCamera::drawVertices;
std::shared_ptr<displaykit::Sprite> PixCamera::trianglesSprite;

namespace {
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
    return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->x : 1.0;
}
double PixCamera::stageScaleY() {
    return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->y : 1.0;
}

namespace {
// The largest follow lerp: the whole remaining distance in one step.
double maxFollowLerp() { return 60.0 / PixG::updateFramerate; }
}  // namespace

PixCamera::PixCamera() = default;

PixCamera::~PixCamera() {
    // A frame's batches link each other both ways (draw order and per-kind
    // chains); unlink them so that they go with the camera.
    std::shared_ptr<PixDrawBaseItem> item = _headOfDrawStack;
    while (item) {
        std::shared_ptr<PixDrawBaseItem> next = item->next;
        item->next = nullptr;
        item->nextTyped = nullptr;
        item = next;
    }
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

    initialZoom = zoom = Zoom == 0 ? defaultZoom : Zoom;
    setScale(zoom, zoom);

    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();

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
    if (value > 0 && value != width) {
        width = value;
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
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

void PixCamera::setScale(double X, double Y) {
    scaleX = X;
    scaleY = Y;
    totalScaleX = scaleX * stageScaleX();
    totalScaleY = scaleY * stageScaleY();
    if (PixG::renderBlit) {
        updateBlitMatrix();
        if (_flashBitmap) {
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
    setScale(scaleX, scaleY);
}

void PixCamera::updateScroll() {
    const double z = zoom / PixG::initialZoom;
    auto widen = [z](int size) { return size * (z - 1) / (2 * z); };
    std::optional<double> minX, maxX, minY, maxY;
    if (minScrollX) minX = *minScrollX - widen(width);
    if (maxScrollX) maxX = *maxScrollX + widen(width);
    if (minScrollY) minY = *minScrollY - widen(height);
    if (maxScrollY) maxY = *maxScrollY + widen(height);
    if (minX && scroll->x < *minX) scroll->set_x(*minX);
    if (maxX && scroll->x > *maxX - width) scroll->set_x(*maxX - width);
    if (minY && scroll->y < *minY) scroll->set_y(*minY);
    if (maxY && scroll->y > *maxY - height) scroll->set_y(*maxY - height);
}

void PixCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX,
                                std::optional<double> minY, std::optional<double> maxY) {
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
    return point->x + Width > viewOffsetX && point->x < viewOffsetWidth && point->y + Height > viewOffsetY &&
           point->y < viewOffsetHeight;
}

void PixCamera::update(double elapsed) {
    if (!target.expired()) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    if (flashSprite) flashSprite->set_filters(filtersEnabled && _filters ? *_filters : FilterList{});
    updateFlashSpritePosition();
    updateShake(elapsed);
}

void PixCamera::destroy() {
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
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    PixBasic::destroy();
}

// --- Following

void PixCamera::follow(const std::shared_ptr<PixObject>& Target, PixCameraFollowStyle Style,
                       std::optional<double> lerp) {
    style = Style;
    target = Target;
    set_followLerp(lerp ? *lerp : maxFollowLerp());
    _lastTargetPosition = nullptr;

    const double w = width;
    const double h = height;
    // The previous dead zone is dropped, not pooled: a caller may still hold it.
    deadzone = nullptr;
    switch (Style) {
        case PixCameraFollowStyle::LOCKON: {
            const double tw = Target ? Target->get_width() : 0;
            const double th = Target ? Target->get_height() : 0;
            deadzone = PixRect::get((w - tw) * 0.5, (h - th) * 0.5 - th * 0.25, tw, th);
            break;
        }
        case PixCameraFollowStyle::PLATFORMER: {
            const double zw = w / 8;
            const double zh = h / 3;
            deadzone = PixRect::get((w - zw) * 0.5, (h - zh) * 0.5 - zh * 0.25, zw, zh);
            break;
        }
        case PixCameraFollowStyle::TOPDOWN: {
            const double side = std::max(w, h) / 4;
            deadzone = PixRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
            break;
        }
        case PixCameraFollowStyle::TOPDOWN_TIGHT: {
            const double side = std::max(w, h) / 8;
            deadzone = PixRect::get((w - side) * 0.5, (h - side) * 0.5, side, side);
            break;
        }
        case PixCameraFollowStyle::SCREEN_BY_SCREEN:
            deadzone = PixRect::get(0, 0, w, h);
            break;
        case PixCameraFollowStyle::NO_DEAD_ZONE:
            break;
    }
}

double PixCamera::set_followLerp(double value) {
    followLerp = std::clamp(value, 0.0, maxFollowLerp());
    return followLerp;
}

void PixCamera::updateFollow() {
    std::shared_ptr<PixObject> followed = target.lock();
    if (!followed) return;

    if (!deadzone) {
        followed->getMidpoint(_point);
        _point->addPoint(targetOffset);
        focusOn(_point);
        return;
    }

    const double tx = followed->x + targetOffset->x;
    const double ty = followed->y + targetOffset->y;

    if (style == PixCameraFollowStyle::SCREEN_BY_SCREEN) {
        if (tx >= scroll->x + width)
            _scrollTarget->set_x(_scrollTarget->x + width);
        else if (tx < scroll->x)
            _scrollTarget->set_x(_scrollTarget->x - width);
        if (ty >= scroll->y + height)
            _scrollTarget->set_y(_scrollTarget->y + height);
        else if (ty < scroll->y)
            _scrollTarget->set_y(_scrollTarget->y - height);
    } else {
        double edge = tx - deadzone->x;
        if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
        edge = tx + followed->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);

        edge = ty - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
        edge = ty + followed->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
    }

    if (dynamic_cast<PixSprite*>(followed.get())) {
        if (!_lastTargetPosition) _lastTargetPosition = PixPoint::get(followed->x, followed->y);
        _scrollTarget->set_x(_scrollTarget->x + (followed->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (followed->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set(followed->x, followed->y);
    }

    if (followLerp >= maxFollowLerp()) {
        scroll->set(_scrollTarget->x, _scrollTarget->y);
    } else {
        const double step = followLerp * PixG::updateFramerate / 60;
        scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * step);
        scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * step);
    }
}

void PixCamera::focusOn(const PointPtr& point) {
    scroll->set(point->x - width * 0.5, point->y - height * 0.5);
    point->putWeak();
}

void PixCamera::snapToTarget() {
    updateFollow();
    scroll->set(_scrollTarget->x, _scrollTarget->y);
    _scrollTarget->putWeak();
}

std::shared_ptr<PixCamera> PixCamera::copyFrom(const std::shared_ptr<PixCamera>& camera) {
    setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
    target = camera->target;
    if (!target.expired()) {
        if (!camera->deadzone) {
            deadzone = nullptr;
        } else {
            if (!deadzone) deadzone = PixRect::get();
            deadzone->copyFrom(camera->deadzone);
        }
    }
    return self();
}

// --- Effects

void PixCamera::flash(PixColor Color, double Duration, Callback OnComplete, bool Force) {
    if (!Force && _fxFlashAlpha > 0) return;
    _fxFlashColor = Color;
    _fxFlashDuration = Duration <= 0 ? 0.000001 : Duration;
    _fxFlashComplete = std::move(OnComplete);
    _fxFlashAlpha = 1;
}

void PixCamera::fade(PixColor Color, double Duration, bool FadeIn, Callback OnComplete, bool Force) {
    if (!Force && !_fxFadeCompleted) return;
    _fxFadeColor = Color;
    _fxFadeDuration = Duration <= 0 ? 0.000001 : Duration;
    _fxFadeIn = FadeIn;
    _fxFadeComplete = std::move(OnComplete);
    _fxFadeAlpha = FadeIn ? 0.999999 : 0.000001;
    _fxFadeCompleted = false;
}

void PixCamera::shake(double Intensity, double Duration, Callback OnComplete, bool Force, PixAxes Axes) {
    if (!Force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = Intensity;
    _fxShakeDuration = Duration;
    _fxShakeComplete = std::move(OnComplete);
    _fxShakeAxes = Axes;
}

void PixCamera::stopFX() {
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    updateFlashSpritePosition();
}

void PixCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha <= 0 && _fxFlashComplete) {
        // Held: the callback may start a new flash, which replaces the field.
        Callback complete = _fxFlashComplete;
        complete();
    }
}

void PixCamera::updateFade(double elapsed) {
    if (_fxFadeCompleted) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void PixCamera::completeFade() {
    _fxFadeCompleted = true;
    if (_fxFadeComplete) {
        Callback complete = _fxFadeComplete;
        complete();
    }
}

void PixCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) {
            Callback complete = _fxShakeComplete;
            complete();
        }
        return;
    }
    if (!flashSprite) return;
    if (_fxShakeAxes != PixAxes::Y) {
        const double limit = _fxShakeIntensity * width;
        const double r = PixG::random->float_(-limit, limit);
        flashSprite->set_x(flashSprite->get_x() + r * zoom * stageScaleX());
    }
    if (_fxShakeAxes != PixAxes::X) {
        const double limit = _fxShakeIntensity * height;
        const double r = PixG::random->float_(-limit, limit);
        flashSprite->set_y(flashSprite->get_y() + r * zoom * stageScaleY());
    }
}

void PixCamera::drawFX() {
    auto overlay = [this](PixColor fxColor, double strength) {
        const uint32_t argb = fxColor;
        double a = (argb >> 24) & 0xFF;
        if (a == 0) a = 255;
        const double s = a * strength;
        if (PixG::renderBlit) {
            const uint32_t alphaByte = static_cast<uint32_t>(PixNumber::toInt(s)) & 0xFF;
            fill(PixColor((alphaByte << 24) | (argb & 0xFFFFFF)));
        } else {
            fill(PixColor(argb & 0xFFFFFF), true, s / 255.0, canvas ? &canvas->get_graphics() : nullptr);
        }
    };
    if (_fxFlashAlpha > 0) overlay(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) overlay(_fxFadeColor, _fxFadeAlpha);
}
