#include "PixCamera.h"

#include "BaseScaleMode.h"
#include "CameraFrontEnd.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/Rectangle.h"
#include "displaykit/Sprite.h"

double PixCamera::defaultZoom = 1.0;
std::shared_ptr<PixCamera::CameraList> PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();

const PixClass& PixCamera::staticClass() {
    static const PixClass& cls = PixClass::define<PixCamera>("pix.PixCamera")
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
                                     .field("useBgAlphaBlending", &PixCamera::useBgAlphaBlending)
                                     .field("antialiasing", &PixCamera::antialiasing)
                                     .field("pixelPerfectRender", &PixCamera::pixelPerfectRender)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixCamera)

namespace {
double stageScaleX() { return PixG::scaleMode ? PixG::scaleMode->scale->x : 1.0; }
double stageScaleY() { return PixG::scaleMode ? PixG::scaleMode->scale->y : 1.0; }
}  // namespace

PixCamera::~PixCamera() {
    if (scroll) scroll->put();
}

void PixCamera::init(int X, int Y, int Width, int Height, double Zoom) {
    scroll = PixPoint::get();
    initialZoom = 1;
    scaleX = scaleY = 0;
    pixelPerfectRender = PixG::renderBlit;
    flashSprite = std::make_shared<displaykit::Sprite>();
    _scrollRect = std::make_shared<displaykit::Sprite>();
    flashSprite->addChild(_scrollRect);
    _scrollRect->set_scrollRect(displaykit::Rectangle());
    canvas = std::make_shared<displaykit::Sprite>();
    _scrollRect->addChild(canvas);

    set_x(X);
    set_y(Y);
    set_width(Width <= 0 ? PixG::width : Width);
    set_height(Height <= 0 ? PixG::height : Height);

    initialZoom = zoom = Zoom == 0 ? defaultZoom : Zoom;
    setScale(zoom, zoom);
    updateScrollRect();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    bgColor = PixG::cameras ? PixG::cameras->get_bgColor() : PixColor::BLACK;
}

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
        updateFlashSpritePosition();
        updateScrollRect();
        updateInternalSpritePositions();
        if (PixG::cameras) PixG::cameras->cameraResized.dispatch(sharedAs<PixCamera>());
    }
    return value;
}

int PixCamera::set_height(int value) {
    if (value > 0 && value != height) {
        height = value;
        calcOffsetY();
        updateFlashSpritePosition();
        updateScrollRect();
        updateInternalSpritePositions();
        if (PixG::cameras) PixG::cameras->cameraResized.dispatch(sharedAs<PixCamera>());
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
    calcOffsetX();
    calcOffsetY();
    updateScrollRect();
    updateInternalSpritePositions();
    if (PixG::cameras) PixG::cameras->cameraResized.dispatch(sharedAs<PixCamera>());
}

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
    updateFlashSpritePosition();
    setScale(scaleX, scaleY);
}

void PixCamera::updateScroll() {
    double z = zoom / PixG::initialZoom;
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

void PixCamera::update(double) {
    updateScroll();
    updateFlashSpritePosition();
}

void PixCamera::destroy() {
    if (flashSprite && _scrollRect && flashSprite->contains(_scrollRect))
        flashSprite->removeChild(_scrollRect);
    if (_scrollRect && canvas && _scrollRect->contains(canvas)) _scrollRect->removeChild(canvas);
    if (canvas) canvas->removeChildren();
    canvas = nullptr;
    if (scroll) scroll->put();
    scroll = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    PixBasic::destroy();
}

bool PixCamera::set_visible(bool value) {
    if (flashSprite) flashSprite->set_visible(value);
    return PixBasic::set_visible(value);
}

void PixCamera::clearDrawStack() {}

void PixCamera::fill(PixColor color, bool, double fxAlpha) {
    if (!canvas || fxAlpha == 0) return;
    auto& g = canvas->get_graphics();
    // Blit mode paints the whole buffer: the fill replaces what was there.
    if (PixG::renderBlit) g.clear();
    g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF, fxAlpha);
    g.drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
    g.endFill();
}

void PixCamera::render() {}

void PixCamera::drawFX() {}

void PixCamera::checkResize() {}

void PixCamera::updateFlashSpritePosition() {
    if (!flashSprite) return;
    flashSprite->set_x(x * stageScaleX() + width * 0.5 * stageScaleX() * initialZoom);
    flashSprite->set_y(y * stageScaleY() + height * 0.5 * stageScaleY() * initialZoom);
}

void PixCamera::updateScrollRect() {
    if (!_scrollRect) return;
    double w = width * initialZoom * stageScaleX();
    double h = height * initialZoom * stageScaleY();
    _scrollRect->set_scrollRect(displaykit::Rectangle(0, 0, w, h));
    _scrollRect->set_x(-0.5 * w);
    _scrollRect->set_y(-0.5 * h);
}

void PixCamera::updateInternalSpritePositions() {
    if (!canvas) return;
    canvas->set_x((scaleX - initialZoom) * (width * -0.5) * stageScaleX());
    canvas->set_y((scaleY - initialZoom) * (height * -0.5) * stageScaleY());
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
}
