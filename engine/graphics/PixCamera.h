// A view onto the game world shown in a rectangle of the game screen: its
// position and size, zoom and the derived scale factors and view offsets, the
// scroll position and its bounds, the per-step update and destruction, and the
// display objects it draws into (a root sprite holding a clipped canvas).
//
// Follow targets, flash, fade and shake effects and the batched drawing of
// sprites belong to this class too and are added with them; until then the
// camera fills its view with its background colour.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "PixBasic.h"
#include "PixColor.h"

class PixPoint;

namespace displaykit {
class Sprite;
}

class PixCamera : public PixBasic {
    PIX_CLASS(PixCamera)
public:
    using CameraList = PixBasic::CameraList;

    // The zoom that a zoom of 0 stands for; PixG::init sets it to the game's zoom.
    static double defaultZoom;
    // The cameras an object without a list of its own is drawn on.
    static std::shared_ptr<CameraList> defaultCameras;

    double x = 0;
    double y = 0;
    int width = 0;
    int height = 0;
    double zoom = 0;
    double initialZoom = 1;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    double viewOffsetX = 0;
    double viewOffsetY = 0;
    double viewOffsetWidth = 0;
    double viewOffsetHeight = 0;
    double viewWidth = 0;
    double viewHeight = 0;
    std::shared_ptr<PixPoint> scroll;
    std::optional<double> minScrollX, maxScrollX, minScrollY, maxScrollY;

    // Drawing.
    PixColor bgColor = 0;
    bool useBgAlphaBlending = false;
    bool antialiasing = false;
    bool filtersEnabled = true;
    // Whether objects on this camera floor their drawing positions (unless they
    // decide themselves); blit rendering's value at construction.
    bool pixelPerfectRender = false;
    // The camera's root display object, inserted below the game's input container.
    std::shared_ptr<displaykit::Sprite> flashSprite;
    // Clips the view; holds the canvas.
    std::shared_ptr<displaykit::Sprite> _scrollRect;
    // Tile mode: the sprite whose graphics the camera's batches draw into.
    std::shared_ptr<displaykit::Sprite> canvas;

    PixCamera() = default;
    ~PixCamera() override;
    void init(int X = 0, int Y = 0, int Width = 0, int Height = 0, double Zoom = 0);

    virtual double set_x(double value);
    virtual double set_y(double value);
    void setPosition(double X = 0, double Y = 0);
    virtual int set_width(int value);
    virtual int set_height(int value);
    void setSize(int Width = 0, int Height = 0);
    virtual double set_zoom(double value);
    void setScale(double X, double Y);
    void calcOffsetX();
    void calcOffsetY();
    void onResize();
    void updateScroll();
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double X = 0, double Y = 0, double Width = 0, double Height = 0,
                             bool updateWorld = false);

    void update(double elapsed) override;
    void destroy() override;
    bool set_visible(bool value) override;

    // The frame phases the camera front end runs.
    void clearDrawStack();
    // Covers the view with the colour (alpha from fxAlpha).
    void fill(PixColor color, bool blendAlpha = true, double fxAlpha = 1.0);
    void render();
    void drawFX();
    void checkResize();

    void updateFlashSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();
};
