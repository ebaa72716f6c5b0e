// A sprite that owns an inner group of sprites and lets callers handle the
// whole as one sprite: it has no graphic and draws nothing itself; updating
// and drawing go to the members. A joining sprite is placed relative to the
// group (offset by its position, its alpha multiplied by the group's, taking
// its scroll factor, cameras and clip rectangle), and every later change of
// the group's position, angle and sprite settings is passed on to the members
// through their own setters, so a member that is itself a sprite group passes
// it on in turn.
//
// One run-time class serves every member type, as with groups: PixSpriteGroup
// (PixTypedSpriteGroup<PixSprite>) does all the work; PixTypedSpriteGroup<T>
// only gives the member operations typed arguments and results, and its
// inner group is a PixTypedGroup<T>:
//
//   auto letters = make<PixTypedSpriteGroup<Letter>>(100, 50);
//   letters->add(make<Letter>(10, 0));                     // placed at (110, 50)
//   for (auto& l : letters->get_members()) if (l) ...;     // l is std::shared_ptr<Letter>
//   letters->set_alpha(0.5);                               // every letter fades with it
//
// Members must be sprites: add sprites through the sprite group (or its typed
// inner group), never other basic objects through the inner group's untyped add.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "PixMake.h"
#include "PixSort.h"
#include "PixSprite.h"
#include "PixTypedGroup.h"

template <class T = PixSprite>
class PixTypedSpriteGroup;
using PixSpriteGroup = PixTypedSpriteGroup<PixSprite>;

template <>
class PixTypedSpriteGroup<PixSprite> : public PixSprite {
    PIX_CLASS(PixSpriteGroup)
public:
    using Sprite = std::shared_ptr<PixSprite>;
    using Basic = std::shared_ptr<PixBasic>;
    using Storage = PixGroup::Storage;
    using CameraList = PixBasic::CameraList;
    using SpriteFunction = std::function<void(Sprite)>;
    using SpriteFilter = std::function<bool(Sprite)>;
    using SpriteFactory = std::function<Sprite()>;
    using SpriteComparison = std::function<int(int, Sprite, Sprite)>;
    // A transform of multiTransformChildren: one member and one Float.
    using FloatTransform = void (*)(PixSprite&, double);

    // The inner group that owns the member list; its run-time class is
    // PixTypedGroup<member type>. Null after destroy.
    std::shared_ptr<PixGroup> group;
    // A change of the group's alpha gives every member that alpha, instead of
    // scaling the member's own.
    bool directAlpha = false;
    // While set, set_x and set_y change only the group's own coordinate.
    bool _skipTransformChildren = false;
    // The inner group's member list itself (not a copy); every member is a sprite.
    Storage* _sprites = nullptr;

    PixTypedSpriteGroup() = default;
    // The constructor's body.
    void init(double X = 0, double Y = 0, int MaxSize = 0);
    void initVars() override;

    // --- Members.

    // The inner group's member slots (empty after destroy).
    const Storage& get_members() const;
    int get_length() const { return group ? group->length : 0; }
    int get_maxSize() const { return group ? group->maxSize : 0; }
    int set_maxSize(int value) { return group ? group->set_maxSize(value) : value; }

    // Places the sprite relative to the group and adds it to the inner group; a
    // sprite the inner group would refuse (already a member, or the group
    // full) is left unchanged. Null gives null.
    virtual Sprite add(Sprite sprite);
    Sprite insert(int position, Sprite sprite);
    // Undoes the group's offset (alpha, scroll factor and clip rectangle stay
    // as they are) and drops the member's cameras; a sprite that is not a
    // member is left unchanged and gives null.
    virtual Sprite remove(Sprite sprite, bool splice = false);
    // Forwarded as they are: the new member is not placed.
    Sprite replace(Sprite oldSprite, Sprite newSprite);
    Sprite recycle(const PixClass* objectClass = nullptr, SpriteFactory objectFactory = nullptr,
                   bool force = false, bool revive = true);
    void preAdd(const Sprite& sprite);
    void clear();
    void sort(const SpriteComparison& function, int order = PixSort::ASCENDING);
    PixTypedGroupIterator<PixSprite> iterator(SpriteFilter filter = nullptr);

    void forEach(const SpriteFunction& function, bool recurse = false);
    void forEachAlive(const SpriteFunction& function, bool recurse = false);
    void forEachDead(const SpriteFunction& function, bool recurse = false);
    void forEachExists(const SpriteFunction& function, bool recurse = false);
    void forEachOfType(const PixClass& objectClass, const SpriteFunction& function, bool recurse = false);
    Sprite getFirstAvailable(const PixClass* objectClass = nullptr, bool force = false) const;
    int getFirstNull() const;
    Sprite getFirstExisting() const;
    Sprite getFirstAlive() const;
    Sprite getFirstDead() const;
    int countLiving() const;
    int countDead() const;
    Sprite getRandom(int startIndex = 0, int Length = 0) const;

    // --- Passing values on.

    // Calls function(member, value) for every non-null member, existing or not.
    template <class F, class V>
    void transformChildren(F function, V&& value) {
        if (!group || !_sprites) return;
        for (size_t i = 0; i < _sprites->size(); i++) {
            // Held for the call: a member's setter may reach back into the group.
            Basic member = (*_sprites)[i];
            if (member) function(static_cast<PixSprite&>(*member), value);
        }
    }
    // Each function with the value at its index, for every non-null member that
    // exists; nothing when there are fewer values than functions.
    void multiTransformChildren(const std::vector<FloatTransform>& functions,
                                const std::vector<double>& values);

    static void xTransform(PixSprite& sprite, double x) { sprite.set_x(sprite.x + x); }
    static void yTransform(PixSprite& sprite, double y) { sprite.set_y(sprite.y + y); }
    static void angleTransform(PixSprite& sprite, double angle) { sprite.set_angle(sprite.angle + angle); }
    // Scales the member's alpha; a member at 0 stays at 0.
    static void alphaTransform(PixSprite& sprite, double factor) { sprite.set_alpha(sprite.alpha * factor); }
    static void directAlphaTransform(PixSprite& sprite, double alpha) { sprite.set_alpha(alpha); }
    static void facingTransform(PixSprite& sprite, int facing) { sprite.set_facing(facing); }
    static void flipXTransform(PixSprite& sprite, bool flipX) { sprite.set_flipX(flipX); }
    static void flipYTransform(PixSprite& sprite, bool flipY) { sprite.set_flipY(flipY); }
    static void movesTransform(PixSprite& sprite, bool moves) { sprite.set_moves(moves); }
    static void immovableTransform(PixSprite& sprite, bool immovable) { sprite.set_immovable(immovable); }
    static void solidTransform(PixSprite& sprite, bool solid) { sprite.set_solid(solid); }
    static void pixelPerfectTransform(PixSprite& sprite, std::optional<bool> pixelPerfect) {
        sprite.set_pixelPerfectRender(pixelPerfect);
    }
    static void gColorTransform(PixSprite& sprite, PixColor color) { sprite.set_color(color); }
    static void blendTransform(PixSprite& sprite, Blend blend) { sprite.set_blend(blend); }
    static void visibleTransform(PixSprite& sprite, bool visible) { sprite.set_visible(visible); }
    static void activeTransform(PixSprite& sprite, bool active) { sprite.set_active(active); }
    static void aliveTransform(PixSprite& sprite, bool alive) { sprite.set_alive(alive); }
    static void existsTransform(PixSprite& sprite, bool exists) { sprite.set_exists(exists); }
    static void cameraTransform(PixSprite& sprite, const CameraPtr& camera) { sprite.set_camera(camera); }
    static void camerasTransform(PixSprite& sprite, const std::shared_ptr<CameraList>& cameras) {
        sprite.set_cameras(cameras);
    }
    // The group's clip rectangle seen from the member: a pooled rectangle
    // offset by the member's place in the group, or null.
    void clipRectTransform(PixSprite& sprite, const RectPtr& clipRect);
    static void offsetTransform(PixSprite& sprite, PixPoint& offset);
    static void originTransform(PixSprite& sprite, PixPoint& origin);
    static void scaleTransform(PixSprite& sprite, PixPoint& scale);
    static void scrollFactorTransform(PixSprite& sprite, PixPoint& scrollFactor);

    // The callbacks of the group's offset, origin, scale and scroll factor.
    void offsetCallback(PixPoint& offset);
    void originCallback(PixPoint& origin);
    void scaleCallback(PixPoint& scale);
    void scrollFactorCallback(PixPoint& scrollFactor);

    // --- The sprite's operations, done over the members.

    void destroy() override;
    void kill() override;
    void revive() override;
    // The inner group's update, then the group's own motion; no animation.
    void update(double elapsed) override;
    void draw() override;
    // Moves only the members that exist, by the change of the group's position.
    void setPosition(double X = 0, double Y = 0) override;
    // Revives the group and puts every member at exactly (X, Y).
    void reset(double X, double Y) override;
    // A new sprite group at this position holding a clone of every member (each
    // placed at the new group's position).
    Ptr clone() override;
    bool isOnScreen(const CameraPtr& camera = nullptr) override;
    bool overlapsPoint(PointPtr point, bool inScreenSpace = false, CameraPtr camera = nullptr) override;
    bool pixelsOverlapPoint(PointPtr point, int mask = 0xFF, CameraPtr camera = nullptr) override;
    // Every member's, existing or not; with fetchPositions their positions one
    // after another, else none.
    std::optional<std::vector<PointPtr>> replaceColor(PixColor color, PixColor newColor,
                                                      bool fetchPositions = false) override;
    // Over the members' extent; 0 for a group without members.
    double get_width() override;
    double get_height() override;

    // --- Setters that pass the change on.

    double set_x(double value) override;
    double set_y(double value) override;
    double set_angle(double value) override;
    double set_alpha(double value) override;
    int set_facing(int direction) override;
    bool set_flipX(bool value) override;
    bool set_flipY(bool value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;
    bool set_solid(bool value) override;
    std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override;
    PixColor set_color(PixColor value) override;
    Blend set_blend(Blend value) override;
    RectPtr set_clipRect(RectPtr rect) override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_alive(bool value) override;
    bool set_exists(bool value) override;
    CameraPtr set_camera(CameraPtr value) override;
    std::shared_ptr<CameraList> set_cameras(std::shared_ptr<CameraList> value) override;

    // --- Inert: the group has no graphic, frames or size of its own.

    Ptr loadGraphicFromSprite(const Ptr& sprite) override;
    Ptr loadGraphic(const PixGraphicSource& graphic, bool animated = false, int frameWidth = 0,
                    int frameHeight = 0, bool unique = false, const Key& key = std::nullopt) override;
    Ptr loadRotatedGraphic(const PixGraphicSource& graphic, int rotations = 16, int frame = -1,
                           bool antialiasing = false, bool autoBuffer = false,
                           const Key& key = std::nullopt) override;
    Ptr makeGraphic(int width, int height, PixColor color = PixColor::WHITE, bool unique = false,
                    const Key& key = std::nullopt) override;
    void stamp(const Ptr&, int = 0, int = 0) override {}
    void resetHelpers() override {}
    void updateColorTransform() override {}
    void calcFrame(bool = false) override {}
    BitmapPtr get_pixels() override { return nullptr; }
    BitmapPtr set_pixels(BitmapPtr pixels) override { return pixels; }
    FramePtr set_frame(FramePtr value) override { return value; }
    FramesPtr set_frames(FramesPtr frames) override { return frames; }
    double set_width(double value) override { return value; }
    double set_height(double value) override { return value; }

protected:
    // Makes the inner group; the typed sprite group makes a PixTypedGroup of its member type.
    virtual std::shared_ptr<PixGroup> createGroup(int MaxSize);

private:
    // Whether the inner group's add, or insert at position, takes the sprite.
    bool accepts(const Sprite& sprite) const;
    bool acceptsAt(int position, const Sprite& sprite) const;
    bool isMember(const Sprite& sprite) const;
    void multiTransform(const FloatTransform* functions, const double* values, size_t count);
    static Sprite asSprite(const Basic& b) { return std::static_pointer_cast<PixSprite>(b); }
    static PixGroup::Function basicFunction(const SpriteFunction& function);
    template <class F>
    bool anyVisibleMember(F test);
    std::shared_ptr<PixSpriteGroup> self() { return sharedAs<PixSpriteGroup>(); }
};

template <class T>
class PixTypedSpriteGroup : public PixTypedSpriteGroup<PixSprite> {
    static_assert(std::is_base_of_v<PixSprite, T>, "sprite group members are sprites");

public:
    using Base = PixTypedSpriteGroup<PixSprite>;
    using Member = std::shared_ptr<T>;
    using Function = std::function<void(Member)>;
    using Filter = std::function<bool(Member)>;
    using Factory = std::function<Member()>;
    using Comparison = std::function<int(int, Member, Member)>;

    PixTypedSpriteGroup() = default;

    // The inner group, typed.
    std::shared_ptr<PixTypedGroup<T>> get_group() const {
        return std::static_pointer_cast<PixTypedGroup<T>>(this->group);
    }
    // The members as T (the inner group's own list).
    const PixMemberList<T>& get_members() const { return get_group()->members; }

    // The virtual operations of the base run (so subclass overrides are reached).
    Member add(Member sprite) { return as(static_cast<Base*>(this)->add(Sprite(std::move(sprite)))); }
    Member remove(Member sprite, bool splice = false) {
        return as(static_cast<Base*>(this)->remove(Sprite(std::move(sprite)), splice));
    }
    Member insert(int position, Member sprite) { return as(Base::insert(position, std::move(sprite))); }
    Member replace(Member oldSprite, Member newSprite) {
        return as(Base::replace(std::move(oldSprite), std::move(newSprite)));
    }
    Member recycle(const PixClass* objectClass = nullptr, Factory objectFactory = nullptr, bool force = false,
                   bool revive = true) {
        SpriteFactory factory;
        if (objectFactory) factory = [f = std::move(objectFactory)]() -> Sprite { return f(); };
        return as(Base::recycle(objectClass, std::move(factory), force, revive));
    }
    void sort(const Comparison& function, int order = PixSort::ASCENDING) {
        Base::sort([&function](int o, Sprite a, Sprite b) { return function(o, as(a), as(b)); }, order);
    }
    PixTypedGroupIterator<T> iterator(Filter filter = nullptr) {
        return PixTypedGroupIterator<T>(std::shared_ptr<const Storage>(this->group, this->_sprites),
                                        std::move(filter));
    }
    void forEach(const Function& function, bool recurse = false) { Base::forEach(typed(function), recurse); }
    void forEachAlive(const Function& function, bool recurse = false) {
        Base::forEachAlive(typed(function), recurse);
    }
    void forEachDead(const Function& function, bool recurse = false) {
        Base::forEachDead(typed(function), recurse);
    }
    void forEachExists(const Function& function, bool recurse = false) {
        Base::forEachExists(typed(function), recurse);
    }
    void forEachOfType(const PixClass& objectClass, const Function& function, bool recurse = false) {
        Base::forEachOfType(objectClass, typed(function), recurse);
    }
    Member getFirstAvailable(const PixClass* objectClass = nullptr, bool force = false) const {
        return as(Base::getFirstAvailable(objectClass, force));
    }
    Member getFirstExisting() const { return as(Base::getFirstExisting()); }
    Member getFirstAlive() const { return as(Base::getFirstAlive()); }
    Member getFirstDead() const { return as(Base::getFirstDead()); }
    Member getRandom(int startIndex = 0, int Length = 0) const {
        return as(Base::getRandom(startIndex, Length));
    }

protected:
    std::shared_ptr<PixGroup> createGroup(int MaxSize) override { return make<PixTypedGroup<T>>(MaxSize); }

private:
    static Member as(const Sprite& s) { return std::static_pointer_cast<T>(s); }
    // With recurse, members of sub-groups that are not T are not passed on.
    static SpriteFunction typed(const Function& function) {
        return [&function](Sprite s) {
            if (auto t = std::dynamic_pointer_cast<T>(s)) function(t);
        };
    }
};
