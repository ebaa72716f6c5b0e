// The base of everything on the display list: position, scale, rotation,
// alpha, visibility, blend mode, colour transform and a scroll rectangle (a
// clip in local space that turns with the object). Objects are held by
// std::shared_ptr; a parent owns its children, a child points back at its parent.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/bitmap/BitmapFilter.h"
#include "displaykit/display/BlendMode.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Transform.h"

namespace displaykit {

class DisplayObjectContainer;
class RenderSession;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::string name;

    double get_x() const { return x_; }
    virtual double set_x(double v);
    double get_y() const { return y_; }
    virtual double set_y(double v);
    double get_scaleX() const { return scaleX_; }
    virtual double set_scaleX(double v);
    double get_scaleY() const { return scaleY_; }
    virtual double set_scaleY(double v);
    // Degrees, kept in (−180, 180].
    double get_rotation() const { return rotation_; }
    virtual double set_rotation(double v);
    // Clamped to 0–1; the colour transform's alpha multiplier.
    double get_alpha() const { return colorTransform_.alphaMultiplier; }
    virtual double set_alpha(double v);
    bool get_visible() const { return visible_; }
    virtual bool set_visible(bool v) { return visible_ = v; }
    BlendMode get_blendMode() const { return blendMode_; }
    BlendMode set_blendMode(BlendMode m) { return blendMode_ = m; }
    // Shows the local area (x, y, width, height) at the object's origin, clipped to it.
    const std::optional<Rectangle>& get_scrollRect() const { return scrollRect_; }
    void set_scrollRect(const std::optional<Rectangle>& r) { scrollRect_ = r; }
    const std::vector<std::shared_ptr<BitmapFilter>>& get_filters() const { return filters_; }
    void set_filters(std::vector<std::shared_ptr<BitmapFilter>> f) { filters_ = std::move(f); }
    bool cacheAsBitmap = false;
    // Kept for callers; the renderer does not mask.
    std::shared_ptr<DisplayObject> mask;

    // Size of the bounds in the parent's space; setting changes the scale.
    virtual double get_width() const;
    virtual double set_width(double v);
    virtual double get_height() const;
    virtual double set_height(double v);

    Transform get_transform() { return Transform(this); }
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct; }

    DisplayObjectContainer* get_parent() const { return parent_; }
    Stage* get_stage() const { return stage_; }
    // The topmost ancestor below the stage (the object itself when it has no parent).
    DisplayObject* get_root();
    // The stage mouse position in this object's coordinates.
    double get_mouseX() const;
    double get_mouseY() const;

    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    // Bounds of this object and its children in the target's space (the stage when null).
    Rectangle getBounds(const DisplayObject* targetCoordinateSpace) const;
    Rectangle getRect(const DisplayObject* targetCoordinateSpace) const {
        return getBounds(targetCoordinateSpace);
    }
    // Stage coordinates against the bounds (shapeFlag is treated as false).
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // Scale, rotation and position as one matrix (relative to the parent).
    Matrix localMatrix() const;
    void setLocalMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;

    // Captures from the stage down, runs at the target, then bubbles up when the
    // event bubbles.
    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEvent;
    bool willTrigger(const std::string& type) const override;

    // Drawing of the object's own content in local space (after the transform);
    // children are drawn by the session's walk.
    virtual void renderContent(RenderSession&) {}
    // Bounds of the own content in local space; empty when there is none.
    virtual Rectangle contentBounds() const { return Rectangle(); }
    // Bounds of content and children in local space.
    virtual Rectangle localBounds() const { return contentBounds(); }
    virtual bool isContainer() const { return false; }

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    void attachToParent(DisplayObjectContainer* parent) { parent_ = parent; }
    // Sets the stage of this object and its descendants, dispatching
    // "addedToStage" or "removedFromStage" on each.
    virtual void propagateStage(Stage* stage);

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    BlendMode blendMode_ = BlendMode::NORMAL;
    ColorTransform colorTransform_;
    std::optional<Rectangle> scrollRect_;
    std::vector<std::shared_ptr<BitmapFilter>> filters_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

}  // namespace displaykit
