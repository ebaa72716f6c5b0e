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

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Unset: the camera decides (isPixelPerfectRender).
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    double angle = 0;
    bool moves = true;
    bool immovable = false;
    PointPtr scrollFactor;
    PointPtr velocity;
    PointPtr acceleration;
    // Applied only on an axis without acceleration.
    PointPtr drag;
    // 0 on an axis means no limit.
    PointPtr maxVelocity;
    // The position at the start of the current step.
    PointPtr last;
    double mass = 1;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    double health = 1;
    int touching = NONE;
    int wasTouching = NONE;
    int allowCollisions = ANY;
    bool collisonXDrag = true;
    std::shared_ptr<PixPath> path;
    // Scratch of isOnScreen, getBoundingBox and the screen-space overlap tests.
    PointPtr _point;
    RectPtr _rect;

    PixObject();
    ~PixObject() override = default;
    void init(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    virtual void initVars();
    void initMotionVars();

    void destroy() override;
    void update(double elapsed) override;
    void updateMotion(double elapsed);

    // The point lies in the object's rectangle, left and top edges inside, right
    // and bottom edges outside. In screen space the point is taken as seen
    // through the camera (PixG::camera when null) and put back when weak.
    virtual bool overlapsPoint(PointPtr point, bool inScreenSpace = false, CameraPtr camera = nullptr);
    // Into point (a new pooled point when null); the camera defaults to PixG::camera.
    virtual PointPtr getScreenPosition(PointPtr point = nullptr, CameraPtr camera = nullptr);
    PointPtr getPosition(PointPtr point = nullptr);
    PointPtr getMidpoint(PointPtr point = nullptr);
    RectPtr getHitbox(RectPtr rect = nullptr);
    // The hitbox lies at least partly in the camera's view (PixG::camera when null).
    virtual bool isOnScreen(CameraPtr camera = nullptr);
    // pixelPerfectRender when set, else the camera's (PixG::camera when null).
    bool isPixelPerfectRender(CameraPtr camera = nullptr);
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
