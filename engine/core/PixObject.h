// The basic object with a place in the world: position and size in world
// pixels, a rotation angle, linear and angular motion integrated every step,
// mass, elasticity and health, the direction flags that govern collisions, a
// scroll factor for parallax, the position of the previous step, and an
// optional path that steers it. Sprites and tile maps derive from it.
//
// Made with make<PixObject>(x, y, width, height): init runs the setters and
// then initVars, both virtual, so subclasses see them. The setters of init run
// before initVars, so an override of them finds the points not yet created.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PixAxes.h"
#include "PixBasic.h"

class PixCamera;
class PixPath;
class PixPoint;
class PixRect;

class PixObject : public PixBasic {
    PIX_CLASS(PixObject)
public:
    using PointPtr = std::shared_ptr<PixPoint>;
    using RectPtr = std::shared_ptr<PixRect>;
    using CameraPtr = std::shared_ptr<PixCamera>;
    using BasicPtr = std::shared_ptr<PixBasic>;
    using ObjectPtr = std::shared_ptr<PixObject>;
    // A test on a pair of objects: separateX, updateTouchingFlagsY, ... as a value.
    using PairTest = std::function<bool(ObjectPtr, ObjectPtr)>;
    // Hands a pair with a tile map (kind 3) to the tile map's overlapsWithCallback;
    // installed by the tile-map base, so the core needs no tile-map header.
    using TilemapPairTest = bool (*)(const ObjectPtr& tilemap, const ObjectPtr& object,
                                     const PairTest& callback, bool flipCallbackParams);

    // Direction bits: sides of an object for collisions, facing and tile maps.
    static constexpr int LEFT = 0x0001;
    static constexpr int RIGHT = 0x0010;
    static constexpr int UP = 0x0100;
    static constexpr int DOWN = 0x1000;
    static constexpr int NONE = 0;
    static constexpr int CEILING = UP;
    static constexpr int FLOOR = DOWN;
    static constexpr int WALL = LEFT | RIGHT;
    static constexpr int ANY = LEFT | RIGHT | UP | DOWN;

    // Whether new objects snap their screen position to whole pixels; the facade
    // sets it from the render method (true in blit rendering).
    static bool defaultPixelPerfectPosition;
    // Overlap tolerated beyond the two objects' movement in this step before
    // separation gives up on a pair.
    static double SEPARATE_BIAS;
    // Scratch of computeOverlapX / computeOverlapY, shared by every object, so
    // separation is not reentrant.
    static std::shared_ptr<PixRect> _firstSeparatePixRect;
    static std::shared_ptr<PixRect> _secondSeparatePixRect;
    static TilemapPairTest _tilemapOverlapsWithCallback;

    // What every object's update and draw read comes first, packed into as
    // few cache lines as it fits: a step over many objects mostly waits for
    // memory.
    double x = 0;
    double y = 0;
    double angle = 0;
    PointPtr scrollFactor;
    // Scratch of isOnScreen, getBoundingBox and the screen-space overlap tests.
    PointPtr _point;
    // Unset: the camera decides (isPixelPerfectRender).
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    bool moves = true;
    int touching = NONE;
    PointPtr velocity;
    PointPtr acceleration;
    // Applied only on an axis without acceleration.
    PointPtr drag;
    // 0 on an axis means no limit.
    PointPtr maxVelocity;
    // The position at the start of the current step.
    PointPtr last;
    std::shared_ptr<PixPath> path;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    int wasTouching = NONE;
    int allowCollisions = ANY;
    double width = 0;
    double height = 0;
    double mass = 1;
    double elasticity = 0;
    double health = 1;
    bool immovable = false;
    bool collisonXDrag = true;
    RectPtr _rect;

    PixObject();
    ~PixObject() override = default;
    void init(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    virtual void initVars();
    void initMotionVars();

    void destroy() override;
    void update(double elapsed) override;
    void updateMotion(double elapsed);

    // Whether the hitboxes overlap (strictly) with the object, with any member of
    // a group (members that do not exist included) or as a tile map sees it. In
    // screen space both sides are placed in the camera (PixG::camera when null).
    virtual bool overlaps(BasicPtr objectOrGroup, bool inScreenSpace = false, CameraPtr camera = nullptr);
    // overlaps with this object placed at (X, Y).
    virtual bool overlapsAt(double X, double Y, BasicPtr objectOrGroup, bool inScreenSpace = false,
                            CameraPtr camera = nullptr);
    // The point lies in the object's rectangle, left and top edges inside, right
    // and bottom edges outside. In screen space the point is taken as seen
    // through the camera (PixG::camera when null) and put back when weak.
    virtual bool overlapsPoint(PointPtr point, bool inScreenSpace = false, CameraPtr camera = nullptr);
    // The per-member tests of the group overlaps: overlapsCallback ignores x and y.
    bool overlapsCallback(BasicPtr object, double X, double Y, bool inScreenSpace, CameraPtr camera);
    bool overlapsAtCallback(BasicPtr object, double X, double Y, bool inScreenSpace, CameraPtr camera);
    // Contact on one of the sides in this step; justTouched only when there was
    // none on them in the step before.
    bool isTouching(int direction) const;
    bool justTouched(int direction) const;

    // Pushes two overlapping objects apart, first on x, then on y, and trades
    // their velocities by mass and elasticity; true when either axis separated.
    static bool separate(const ObjectPtr& a, const ObjectPtr& b);
    static bool separateX(const ObjectPtr& a, const ObjectPtr& b);
    static bool separateY(const ObjectPtr& a, const ObjectPtr& b);
    // The signed overlap of the boxes the two swept in this step, 0 when there is
    // none to remove; sets the touching flags of an accepted contact. With
    // checkMaxOverlap, an overlap deeper than the movement plus SEPARATE_BIAS is none.
    static double computeOverlapX(const ObjectPtr& a, const ObjectPtr& b, bool checkMaxOverlap = true);
    static double computeOverlapY(const ObjectPtr& a, const ObjectPtr& b, bool checkMaxOverlap = true);
    // Records the contacts as separate would, moving nothing.
    static bool updateTouchingFlags(const ObjectPtr& a, const ObjectPtr& b);
    static bool updateTouchingFlagsX(const ObjectPtr& a, const ObjectPtr& b);
    static bool updateTouchingFlagsY(const ObjectPtr& a, const ObjectPtr& b);

    // Into point (a new pooled point when null); the camera defaults to PixG::camera.
    virtual PointPtr getScreenPosition(PointPtr point = nullptr, const CameraPtr& camera = nullptr);
    PointPtr getPosition(PointPtr point = nullptr);
    PointPtr getMidpoint(PointPtr point = nullptr);
    RectPtr getHitbox(RectPtr rect = nullptr);
    // The hitbox as the camera shows it, in the object's own scratch rectangle
    // (_rect, overwritten by the next call); floored when the object renders
    // pixel-perfect in that camera. The camera is required: null throws.
    RectPtr getBoundingBox(CameraPtr camera);
    // The hitbox lies at least partly in the camera's view (PixG::camera when null).
    virtual bool isOnScreen(const CameraPtr& camera = nullptr);
    // pixelPerfectRender when set, else the camera's (PixG::camera when null).
    bool isPixelPerfectRender(const CameraPtr& camera = nullptr);
    // The hitbox overlaps PixG::worldBounds.
    bool inWorldBounds();
    // Centres the object in the game area along the axes.
    std::shared_ptr<PixObject> screenCenter(PixAxes axes = PixAxes::XY);
    // Re-enters the object at (X, Y) as if new for motion and contacts, and revives it.
    virtual void reset(double X, double Y);
    virtual void setPosition(double X = 0, double Y = 0);
    virtual void setSize(double Width, double Height);
    // Takes the damage from health and kills the object at 0 or below.
    void hurt(double damage);

    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    virtual double get_width();
    virtual double get_height();
    virtual bool set_solid(bool value);
    bool get_solid() const;
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);
    virtual std::optional<bool> set_pixelPerfectRender(std::optional<bool> value);
    int set_allowCollisions(int value);
    std::shared_ptr<PixPath> set_path(std::shared_ptr<PixPath> value);

    std::string toString() const override;
};
