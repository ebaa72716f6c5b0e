// The engine's visible object: an object that shows a frame of a cached
// graphic. It owns a frames collection cut from the graphic, the current
// frame, an animation controller that changes the frame over time, and the
// geometry and colour state the frame is drawn with (offset, origin, scale,
// alpha, colour, blend, flips, clip rectangle).
//
// Made with make<PixSprite>(x, y, simpleGraphic). Every way of loading a
// graphic ends in set_frames, which resets frame, sizes, hitbox, origin and
// bakedRotationAngle and drops the animations; loadRotatedGraphic then
// installs the pre-rotated animation, and setFrames can keep the named
// animations across a change of collection. The sprite holds one use of its
// graphic while it is the sprite's graphic.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixObject.h"
#include "displaykit/display/BlendMode.h"

class PixAnimationController;
class PixFrame;
class PixFramesCollection;
class PixGraphic;
class PixGraphicsShader;
class PixMatrix;
namespace displaykit {
class BitmapData;
class ColorTransform;
class Point;
class Rectangle;
}  // namespace displaykit

class PixSprite : public PixObject {
    PIX_CLASS(PixSprite)
public:
    using Ptr = std::shared_ptr<PixSprite>;
    using FramePtr = std::shared_ptr<PixFrame>;
    using FramesPtr = std::shared_ptr<PixFramesCollection>;
    using GraphicPtr = std::shared_ptr<PixGraphic>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using Key = std::optional<std::string>;
    using Blend = std::optional<displaykit::BlendMode>;

    struct FacingFlip {
        bool x = false;
        bool y = false;
    };

    // The current frame baked with flips and colour. Loading a graphic in blit
    // mode leaves the bake due: it is made when the pixels are first read, so
    // a sprite that is never drawn or read never copies its frame (nor makes
    // its graphic's CPU pixels). Read and assigned as a bitmap pointer.
    class FramePixels {
    public:
        explicit FramePixels(PixSprite& owner) : owner_(&owner) {}
        FramePixels(const FramePixels&) = delete;
        FramePixels& operator=(const FramePixels&) = delete;
        FramePixels& operator=(BitmapPtr bitmap) {
            owner_->_framePixelsDue = false;
            bitmap_ = std::move(bitmap);
            return *this;
        }
        const BitmapPtr& get() const {
            if (owner_->_framePixelsDue) owner_->bakeDueFramePixels();
            return bitmap_;
        }
        operator const BitmapPtr&() const { return get(); }
        displaykit::BitmapData* operator->() const { return get().get(); }
        displaykit::BitmapData& operator*() const { return *get(); }
        explicit operator bool() const { return get() != nullptr; }
        friend bool operator==(const FramePixels& a, const BitmapPtr& b) { return a.get() == b; }
        friend bool operator==(const FramePixels& a, std::nullptr_t) { return a.get() == nullptr; }

    private:
        friend class PixSprite;
        PixSprite* owner_;
        BitmapPtr bitmap_;
    };

    // What a sprite's draw reads comes first, right after the object's own
    // (see PixObject), in as few cache lines as it fits.
    std::shared_ptr<PixAnimationController> animation;
    // The sprite's own copy of frame, clipped by clipRect: what is drawn.
    FramePtr _frame;
    // Pivot of rotation and scaling, in frame pixels.
    PointPtr origin;
    // The frame is drawn at the position minus offset.
    PointPtr offset;
    PointPtr scale;
    std::shared_ptr<PixMatrix> _matrix;
    std::shared_ptr<displaykit::ColorTransform> colorTransform;
    std::shared_ptr<PixGraphicsShader> shader;
    FramePixels framePixels{*this};
    double alpha = 1;
    // Degrees between pre-rendered rotations; above 0 the frames show the rotation.
    double bakedRotationAngle = 0;
    // The current frame's untrimmed size.
    int frameWidth = 0;
    int frameHeight = 0;
    Blend blend;
    bool antialiasing = false;
    // The baked pixels are stale.
    bool dirty = true;
    bool flipX = false;
    bool flipY = false;
    bool _angleChanged = true;
    // Whether the frame is baked into framePixels; always true in blit mode.
    bool useFramePixels = true;
    bool useColorTransform = false;

private:
    // framePixels' bake is due (bakeDueFramePixels).
    bool _framePixelsDue = false;

public:
    PointPtr _halfSize;
    double _sinAngle = 0;
    double _cosAngle = 1;
    // The current frame, owned by frames.
    FramePtr frame;
    int numFrames = 0;
    int facing = RIGHT;
    FramesPtr frames;
    GraphicPtr graphic;
    // Tint: its red, green and blue bytes multiply the frame's channels.
    PixColor color = 0xFFFFFF;
    // Region of the frame that is shown, in frame pixels; the caller's rectangle.
    RectPtr clipRect;
    // Tile mode: an uncached graphic of framePixels.
    GraphicPtr _frameGraphic;
    int _facingHorizontalMult = 1;
    int _facingVerticalMult = 1;
    std::shared_ptr<displaykit::Point> _flashPoint;
    // (0, 0, frameWidth, frameHeight).
    std::shared_ptr<displaykit::Rectangle> _flashRect;
    // (0, 0, graphic width, graphic height).
    std::shared_ptr<displaykit::Rectangle> _flashRect2;
    std::shared_ptr<displaykit::Point> _flashPointZero;
    std::map<int, FacingFlip> _facingFlip;

    PixSprite();
    ~PixSprite() override;
    void init(double X = 0, double Y = 0, const PixGraphicSource& simpleGraphic = nullptr);

    void initVars() override;
    void destroy() override;
    void update(double elapsed) override;
    void updateAnimation(double elapsed);
    // A new plain sprite showing this sprite's frames, animations and clip.
    virtual Ptr clone();

    // --- Loading; each returns the sprite.

    virtual Ptr loadGraphicFromSprite(const Ptr& sprite);
    virtual Ptr loadGraphic(const PixGraphicSource& graphic, bool animated = false, int frameWidth = 0,
                            int frameHeight = 0, bool unique = false, const Key& key = std::nullopt);
    // A sheet of pre-rendered rotations of the image (or of one square frame of
    // a strip), shown through the pre-rotated animation.
    virtual Ptr loadRotatedGraphic(const PixGraphicSource& graphic, int rotations = 16, int frame = -1,
                                   bool antialiasing = false, bool autoBuffer = false,
                                   const Key& key = std::nullopt);
    Ptr loadRotatedFrame(const FramePtr& frame, int rotations = 16, bool antialiasing = false,
                         bool autoBuffer = false);
    virtual Ptr makeGraphic(int width, int height, PixColor color = PixColor::WHITE, bool unique = false,
                            const Key& key = std::nullopt);
    Ptr setFrames(const FramesPtr& frames, bool saveAnimations = true);
    // Called after a new frames collection is installed; subclasses define their animations here.
    virtual void graphicLoaded();

    // --- Size.

    // Hitbox = scaled frame size, the scaled frame centred on the unscaled position.
    virtual void updateHitbox();
    // Scale for that size; a side of 0 or less keeps the aspect ratio. The hitbox is unchanged.
    void setGraphicSize(int width = 0, int height = 0);
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();
    PointPtr getGraphicMidpoint(PointPtr point = nullptr);
    virtual void resetHelpers();
    void resetSize();
    void resetFrameSize();
    void resetSizeFromFrame();
    void resetFrame();

    // --- Facing and flips.

    void setFacingFlip(int direction, bool flipX, bool flipY);
    // The flips drawing applies: the frame's stored flip, the sprite's and the current animation's.
    bool checkFlipX() const;
    bool checkFlipY() const;

    // --- Baked frame and colour.

    virtual void calcFrame(bool runOnCpp = false);
    // Makes framePixels current outside drawing.
    virtual void drawFrame(bool force = false);
    BitmapPtr updateFramePixels();
    // Gives a sprite without any frame the engine's default image.
    void checkEmptyFrame();
    void updateTrig();
    bool set_useFramePixels(bool value);
    virtual double set_alpha(double value);
    virtual PixColor set_color(PixColor value);
    virtual Blend set_blend(Blend value);
    virtual void updateColorTransform();
    void setColorTransform(double redMultiplier = 1.0, double greenMultiplier = 1.0,
                           double blueMultiplier = 1.0, double alphaMultiplier = 1.0, int redOffset = 0,
                           int greenOffset = 0, int blueOffset = 0, int alphaOffset = 0);

    // --- Drawing (PixSpriteDraw.cpp).

    // The current frame on each of the sprite's cameras that is visible, exists and sees it.
    void draw() override;
    // Whether the frame, at any rotation and scale, lies at least partly in the
    // camera's view (PixG::camera when null).
    bool isOnScreen(const CameraPtr& camera = nullptr) override;
    // Blit rendering of an unrotated (or pre-rotated), unscaled, unblended,
    // pixel-perfect sprite: a plain copy. Never in tile rendering.
    bool isSimpleRender(const CameraPtr& camera);
    // Without a camera the sprite's own pixelPerfectRender decides (unset: no).
    bool isSimpleRenderBlit(const CameraPtr& camera = nullptr);
    void drawSimple(const CameraPtr& camera);
    void drawComplex(const CameraPtr& camera);
    // Draws the brush's current frame into this sprite's graphic at (x, y) of
    // the current frame; every sprite sharing the graphic shows it. Throws a
    // PixError when either sprite has no graphic.
    virtual void stamp(const Ptr& brush, int x = 0, int y = 0);
    // Replaces a colour in the graphic's whole bitmap (see PixBitmapDataUtil::replaceColor).
    virtual std::optional<std::vector<PointPtr>> replaceColor(PixColor color, PixColor newColor,
                                                              bool fetchPositions = false);
    // Whether the frame pixel under the world point is opaque enough: its alpha
    // times the sprite's alpha reaches mask. A point off the frame is not.
    virtual bool pixelsOverlapPoint(PointPtr point, int mask = 0xFF, CameraPtr camera = nullptr);

    // --- Properties.

    virtual BitmapPtr get_pixels();
    virtual BitmapPtr set_pixels(BitmapPtr pixels);
    virtual FramePtr set_frame(FramePtr value);
    virtual int set_facing(int direction);
    virtual GraphicPtr set_graphic(GraphicPtr value);
    // Rounds the rectangle's values in place and shows the clipped frame at once.
    virtual RectPtr set_clipRect(RectPtr rect);
    virtual FramesPtr set_frames(FramesPtr frames);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);
    bool set_antialiasing(bool value);
    double set_angle(double value) override;

private:
    Ptr self() { return sharedAs<PixSprite>(); }
    // Paints the current frame, flipped and coloured, into framePixels.
    void paintFramePixels();
    // The bake left due by loading, made now.
    void bakeDueFramePixels();
};
