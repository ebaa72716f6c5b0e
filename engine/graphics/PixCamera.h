// A view onto the game world shown in a rectangle of the game screen.
//
// Geometry: position and size on the game screen, zoom with the derived scale
// factors and view offsets (the visible part of the camera's own space), the
// scroll position with optional world bounds. Following: a target kept inside
// a dead zone, with offset, lead, lerp and screen-by-screen steps. Effects:
// flash, fade and shake. Rendering: a small display tree (a root sprite, a
// clipping sprite and a canvas or, in blit rendering, a bitmap over a buffer)
// and, for one frame, a stack of draw batches that sprites add quads and
// triangles to; consecutive requests with equal batch state share a batch.
//
// Made with make<PixCamera>(x, y, width, height, zoom); a size of 0 or less is
// the game size and a zoom of 0 is defaultZoom. The camera is shown once the
// camera front end (PixG::cameras) adds it. Of the basic object's virtual
// operations it overrides destroy, update and set_visible, and it adds none:
// its setters are plain methods.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "PixAxes.h"
#include "PixBasic.h"
#include "PixCallback.h"
#include "PixCameraFollowStyle.h"
#include "PixColor.h"
#include "displaykit/display/BlendMode.h"

class PixDrawBaseItem;
class PixDrawQuadsItem;
class PixDrawTrianglesItem;
class PixFrame;
class PixGraphic;
class PixGraphicsShader;
class PixMatrix;
class PixObject;
class PixPoint;
class PixRect;
class PixSprite;

namespace displaykit {
class Bitmap;
class BitmapData;
class BitmapFilter;
class ColorTransform;
class DisplayObject;
class Graphics;
class Point;
class Rectangle;
class Sprite;
}  // namespace displaykit

class PixCamera : public PixBasic {
    PIX_CLASS(PixCamera)
public:
    using CameraList = PixBasic::CameraList;
    using PointPtr = std::shared_ptr<PixPoint>;
    using RectPtr = std::shared_ptr<PixRect>;
    using Callback = PixCallback<void()>;
    using Blend = std::optional<displaykit::BlendMode>;
    using FilterList = std::vector<std::shared_ptr<displaykit::BitmapFilter>>;

    // The zoom that a zoom of 0 stands for; PixG::init sets it to the game's zoom.
    static double defaultZoom;
    // The cameras an object without a list of its own is drawn on.
    static std::shared_ptr<CameraList> defaultCameras;

    // --- View, zoom and scroll.

    // Position on the game screen, game pixels.
    double x = 0;
    double y = 0;
    // Size in game pixels, always 1 or more.
    int width = 0;
    int height = 0;
    double zoom = 0;
    // The zoom at which the view shows exactly width x height game pixels.
    double initialZoom = 1;
    double scaleX = 0;
    double scaleY = 0;
    // Zoom including the stage scale of PixG::scaleMode.
    double totalScaleX = 0;
    double totalScaleY = 0;
    // Edges and size of the visible part in camera space.
    double viewOffsetX = 0;
    double viewOffsetY = 0;
    double viewOffsetWidth = 0;
    double viewOffsetHeight = 0;
    double viewWidth = 0;
    double viewHeight = 0;
    // The world position shown at camera-space (0, 0).
    PointPtr scroll;
    // World bounds the view may not leave; unset is no bound.
    std::optional<double> minScrollX, maxScrollX, minScrollY, maxScrollY;

    // --- Following.

    // The object followed; unset or gone stops following.
    std::weak_ptr<PixObject> target;
    std::optional<PixCameraFollowStyle> style;
    // In camera space; null centres the followed point every step.
    RectPtr deadzone;
    // Added to the target's position before following.
    PointPtr targetOffset;
    // Per-axis factor of a sprite target's last movement added ahead of it.
    PointPtr followLead;
    // Fraction of the remaining distance per step, scaled to 60 steps a second.
    double followLerp = 1;
    PointPtr _scrollTarget;
    PointPtr _lastTargetPosition;
    PointPtr _point;

    // --- Effects.

    PixColor _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    Callback _fxFlashComplete;
    // 1 down to 0; the flash runs while it is above 0.
    double _fxFlashAlpha = 0;
    PixColor _fxFadeColor = 0;
    double _fxFadeDuration = 0;
    // True: the colour goes away; false: it comes.
    bool _fxFadeIn = false;
    Callback _fxFadeComplete;
    bool _fxFadeCompleted = true;
    double _fxFadeAlpha = 0;
    // Displacement limit as a fraction of the camera's size.
    double _fxShakeIntensity = 0;
    // Seconds of shaking left; the shake runs while it is above 0.
    double _fxShakeDuration = 0;
    Callback _fxShakeComplete;
    PixAxes _fxShakeAxes = PixAxes::XY;

    // --- Appearance.

    double alpha = 1;
    // Its red, green and blue bytes tint the whole picture.
    PixColor color = PixColor::WHITE;
    // Degrees the whole view turns about its centre.
    double angle = 0;
    bool antialiasing = false;
    bool filtersEnabled = true;
    std::optional<FilterList> _filters;
    PixColor bgColor = 0;
    // Blit mode: the background is blended over the old buffer instead of replacing it.
    bool useBgAlphaBlending = false;
    // Whether objects on this camera floor their drawing positions (unless they
    // decide themselves); blit rendering's value at construction.
    bool pixelPerfectRender = false;

    // --- Display tree.

    // The root, inserted into the game object by the front end; carries the
    // position, rotation, shake and filters.
    std::shared_ptr<displaykit::Sprite> flashSprite;
    // Only child of flashSprite; its scroll rectangle clips the view.
    std::shared_ptr<displaykit::Sprite> _scrollRect;
    // Tile mode: batches and fills draw into its graphics; carries zoom, alpha and colour.
    std::shared_ptr<displaykit::Sprite> canvas;
    // Blit mode: the picture, its sprite, the bitmap showing it, and scratch for blended fills.
    std::shared_ptr<displaykit::BitmapData> buffer;
    std::shared_ptr<PixSprite> screen;
    std::shared_ptr<displaykit::Bitmap> _flashBitmap;
    std::shared_ptr<displaykit::BitmapData> _fill;
    // Half the view at the initial zoom, in stage pixels: the root's offset from the camera's corner.
    PointPtr _flashOffset;

    // --- Draw stack of one frame.

    std::shared_ptr<PixDrawBaseItem> _headOfDrawStack;
    std::shared_ptr<PixDrawBaseItem> _currentDrawItem;
    std::shared_ptr<PixDrawQuadsItem> _headTiles;
    std::shared_ptr<PixDrawTrianglesItem> _headTriangles;
    // Free lists of reset batches, shared by every camera, linked through nextTyped.
    static std::shared_ptr<PixDrawQuadsItem> _storageTilesHead;
    static std::shared_ptr<PixDrawTrianglesItem> _storageTrianglesHead;

    // --- Scratch objects, reused by every call.

    std::shared_ptr<PixMatrix> _helperMatrix;
    std::shared_ptr<displaykit::Point> _helperPoint;
    std::shared_ptr<PixMatrix> _blitMatrix;
    bool _useBlitMatrix = false;
    std::shared_ptr<displaykit::Rectangle> _flashRect;
    std::shared_ptr<displaykit::Point> _flashPoint;
    RectPtr _bounds;
    // Shared by all cameras; made at start-up.
    static PointPtr renderPoint;
    static RectPtr renderRect;
    static std::vector<double> drawVertices;
    static std::shared_ptr<displaykit::Sprite> trianglesSprite;

    PixCamera();
    ~PixCamera() override;
    void init(int X = 0, int Y = 0, int Width = 0, int Height = 0, double Zoom = 0);

    // --- View, zoom and scroll.

    double set_x(double value);
    double set_y(double value);
    void setPosition(double X = 0, double Y = 0);
    // A size of 0 or less, or the current one, is ignored.
    int set_width(int value);
    int set_height(int value);
    void setSize(int Width = 0, int Height = 0);
    // 0 stands for defaultZoom; returns the zoom stored.
    double set_zoom(double value);
    void setScale(double X, double Y);
    void calcOffsetX();
    void calcOffsetY();
    void onResize();
    // Clamps scroll into the bounds; the upper bound wins when they are narrower than the view.
    void updateScroll();
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double X = 0, double Y = 0, double Width = 0, double Height = 0,
                             bool updateWorld = false);
    // Whether a box at the camera-space point overlaps the visible part.
    bool containsPoint(const PointPtr& point, double Width = 0, double Height = 0);

    void update(double elapsed) override;
    void destroy() override;

    // --- Following.

    // lerp unset: 60 / PixG::updateFramerate, the maximum (no smoothing).
    void follow(const std::shared_ptr<PixObject>& Target,
                PixCameraFollowStyle Style = PixCameraFollowStyle::LOCKON,
                std::optional<double> lerp = std::nullopt);
    // Clamped to [0, 60 / PixG::updateFramerate].
    double set_followLerp(double value);
    void updateFollow();
    // Centres the view on the world point.
    void focusOn(const PointPtr& point);
    void snapToTarget();
    // Copies scroll bounds, target and dead zone.
    std::shared_ptr<PixCamera> copyFrom(const std::shared_ptr<PixCamera>& camera);

    // --- Effects.

    void flash(PixColor Color = PixColor::WHITE, double Duration = 1, Callback OnComplete = nullptr,
               bool Force = false);
    void fade(PixColor Color = PixColor::BLACK, double Duration = 1, bool FadeIn = false,
              Callback OnComplete = nullptr, bool Force = false);
    void shake(double Intensity = 0.05, double Duration = 0.5, Callback OnComplete = nullptr,
               bool Force = true, PixAxes Axes = PixAxes::XY);
    void stopFX();
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);
    void completeFade();
    // The flash, then the fade, over everything the camera drew this frame.
    void drawFX();

    // --- Drawing.

    std::shared_ptr<PixDrawQuadsItem> startQuadBatch(
        const std::shared_ptr<PixGraphic>& graphic, bool colored, bool hasColorOffsets = false,
        Blend blend = std::nullopt, bool smooth = false,
        const std::shared_ptr<PixGraphicsShader>& shader = nullptr);
    std::shared_ptr<PixDrawTrianglesItem> startTrianglesBatch(const std::shared_ptr<PixGraphic>& graphic,
                                                              bool smoothing = false, bool isColored = false,
                                                              Blend blend = std::nullopt);
    std::shared_ptr<PixDrawTrianglesItem> getNewDrawTrianglesItem(const std::shared_ptr<PixGraphic>& graphic,
                                                                  bool smoothing = false,
                                                                  bool isColored = false,
                                                                  Blend blend = std::nullopt);
    // Returns the frame's batches to the free lists.
    void clearDrawStack();
    // Tile mode: renders the frame's batches in the order they were started.
    void render();
    // Draws a frame under a full matrix (tile mode: one quad; blit mode: pixels into the buffer).
    void drawPixels(const std::shared_ptr<PixFrame>& frame,
                    const std::shared_ptr<displaykit::BitmapData>& pixels, const PixMatrix& matrix,
                    const displaykit::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                    bool smoothing = false, const std::shared_ptr<PixGraphicsShader>& shader = nullptr);
    // Draws a frame unscaled and unrotated at the point.
    void copyPixels(const std::shared_ptr<PixFrame>& frame,
                    const std::shared_ptr<displaykit::BitmapData>& pixels,
                    const displaykit::Rectangle* sourceRect, const displaykit::Point& destPoint,
                    const displaykit::ColorTransform* transform = nullptr, Blend blend = std::nullopt,
                    bool smoothing = false, const std::shared_ptr<PixGraphicsShader>& shader = nullptr);
    // Textured triangles; vertices x, y pairs shifted by position.
    void drawTriangles(const std::shared_ptr<PixGraphic>& graphic, const std::vector<double>& vertices,
                       const std::vector<int>& indices, const std::vector<double>& uvtData,
                       const std::vector<int>* colors = nullptr, PointPtr position = nullptr,
                       Blend blend = std::nullopt, bool repeat = false, bool smoothing = false);
    // Covers the visible area (plus a pixel on every side) with the colour;
    // graphics null is the canvas's.
    void fill(PixColor Color, bool blendAlpha = true, double fxAlpha = 1.0,
              displaykit::Graphics* graphics = nullptr);
    void setFilters(std::optional<FilterList> filters);
    // Blit mode: keeps the buffer at the camera's size.
    void checkResize();
    void updateBlitMatrix();
    // Blit mode: camera space into buffer coordinates.
    PointPtr transformPoint(const PointPtr& point);
    PointPtr transformVector(const PointPtr& vector);
    RectPtr transformRect(const RectPtr& rect);
    // Places a display object over the camera's view.
    displaykit::DisplayObject& transformObject(displaykit::DisplayObject& object);

    void updateFlashSpritePosition();
    void updateFlashOffset();
    void updateScrollRect();
    void updateInternalSpritePositions();

    // --- Appearance.

    double set_alpha(double value);
    PixColor set_color(PixColor value);
    double set_angle(double value);
    bool set_antialiasing(bool value);
    bool set_visible(bool value) override;

    // Stage scale of PixG::scaleMode (1 without one).
    static double stageScaleX();
    static double stageScaleY();

private:
    std::shared_ptr<PixCamera> self() { return sharedAs<PixCamera>(); }
    // The batch a quad of the frame's graphic in this state goes to: the
    // current one when it takes it (found without taking a reference to the
    // graphic), else the one startQuadBatch gives.
    PixDrawQuadsItem& quadBatchFor(const PixFrame& frame, bool colored, bool hasColorOffsets, Blend blend,
                                   bool smooth, const std::shared_ptr<PixGraphicsShader>& shader);
    void dispatchResized();
};
