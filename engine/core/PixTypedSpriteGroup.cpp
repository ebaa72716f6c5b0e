// The sprite group's class, construction and members. Passing values on to the
// members is in PixTypedSpriteGroupTransforms.cpp, the sprite's own operations
// in PixTypedSpriteGroupOperations.cpp.
#include "PixTypedSpriteGroup.h"

#include <algorithm>

#include "PixCallback.h"
#include "PixClass.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStartup.h"

// Sets up a sprite that acts as the front for an inner group, and forwards member calls to that
// group. init runs the sprite's own set-up first and creates the inner group afterwards, keeping a
// direct pointer to its member list in _sprites. A sprite that joins through add or insert is
// first tested against the inner group's rules and then adjusted by preAdd, while replace and
// recycle skip both steps. Without an inner group, before it is created or after destroy, the
// member calls do nothing or give null, -1 or an empty list.
const PixClass& PixSpriteGroup::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixSpriteGroup>("pix.group.PixSpriteGroup")
            .extends<PixSprite>()
            .field("directAlpha", &PixSpriteGroup::directAlpha)
            .property("length", &PixSpriteGroup::get_length)
            .property("maxSize", &PixSpriteGroup::get_maxSize, &PixSpriteGroup::set_maxSize)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSpriteGroup)

namespace {
// Null has two meanings here: the object is not a sprite group, or it is one that holds no inner
// group at the moment.
std::shared_ptr<PixGroup> innerGroupOf(const PixGroup::Basic& object) {
    auto spriteGroup = std::dynamic_pointer_cast<PixSpriteGroup>(object);
    return spriteGroup ? spriteGroup->group : nullptr;
}
void installInnerGroupOf() { PixGroup::_innerGroupOfSpriteGroup = &innerGroupOf; }
void removeInnerGroupOf() { PixGroup::_innerGroupOfSpriteGroup = nullptr; }

// get_members returns a reference, so the empty list has to outlive the call; one static list
// serves all groups that have none.
const PixGroup::Storage& noMembers() {
    static const PixGroup::Storage empty;
    return empty;
}
}  // namespace
PIX_STARTUP(PixStartup::CORE, 42, "PixSpriteGroup", installInnerGroupOf, removeInnerGroupOf)

void PixSpriteGroup::init(double X, double Y, int MaxSize) {
    directAlpha = false;
    _skipTransformChildren = false;
    // The setters and point callbacks reached in here find no inner group yet and pass nothing on.
    PixSprite::init(X, Y);
    // createGroup is virtual and init runs on a finished object, so a typed sprite group gets an
    // inner group of its own member type here. A call from the constructor would reach only this
    // class's version.
    group = createGroup(MaxSize);
    // This is the address of the list, not of its elements, so it stays valid when the list grows,
    // but only as long as the inner group lives.
    _sprites = &group->members;
}

std::shared_ptr<PixGroup> PixSpriteGroup::createGroup(int MaxSize) {
    return make<PixTypedGroup<PixSprite>>(MaxSize);
}

void PixSpriteGroup::initVars() {
    pixType = 4;
    using PointCallback = PixCallbackPoint::Callback;
    auto me = self();
    // Each of the four points is bound to the matching callback of the group, which copies the
    // point's coordinates into the members' own points.
    offset = make<PixCallbackPoint>(PointCallback::bind(me, &PixSpriteGroup::offsetCallback));
    origin = make<PixCallbackPoint>(PointCallback::bind(me, &PixSpriteGroup::originCallback));
    scale = make<PixCallbackPoint>(PointCallback::bind(me, &PixSpriteGroup::scaleCallback));
    scrollFactor = make<PixCallbackPoint>(PointCallback::bind(me, &PixSpriteGroup::scrollFactorCallback));
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    initMotionVars();
    // As for any object, though the group keeps no motion history of its own.
    last = PixPoint::get(x, y);
    pixelPerfectPosition = defaultPixelPerfectPosition;
}

const PixGroup::Storage& PixSpriteGroup::get_members() const { return _sprites ? *_sprites : noMembers(); }

// --- Members

bool PixSpriteGroup::isMember(const Sprite& sprite) const {
    // Compares pointers over all slots, empty ones too. A null sprite would match an empty slot
    // and count as a member, so callers rule out null first; they also make sure that group is
    // set.
    const Storage& members = group->members;
    return std::find(members.begin(), members.end(), Basic(sprite)) != members.end();
}

bool PixSpriteGroup::accepts(const Sprite& sprite) const {
    if (isMember(sprite)) return false;
    // An empty slot makes room even in a full list: with maxSize 3 and length 3, slots A, null, C
    // still take a sprite, while A, B, C refuse it. A maxSize of 0 or less means no limit.
    return group->getFirstNull() != -1 || group->maxSize <= 0 || group->length < group->maxSize;
}

bool PixSpriteGroup::acceptsAt(int position, const Sprite& sprite) const {
    if (isMember(sprite)) return false;
    if (position < 0) position = 0;
    const Storage& members = group->members;
    // Only an empty slot at this very position helps a full group. With maxSize 3 and slots A,
    // null, C, position 1 is accepted but position 0 is not, although add would take the sprite.
    if (position < group->length && position < static_cast<int>(members.size()) && !members[position])
        return true;
    return group->maxSize <= 0 || group->length < group->maxSize;
}

// The test has to come before group->add, because afterwards the sprite is a member and would fail
// it. The inner group is called in either case, so its answer is also the result for a refused
// sprite.
PixSpriteGroup::Sprite PixSpriteGroup::add(Sprite sprite) {
    if (!sprite || !group) return nullptr;
    // Placed only when it joins: a repeated or refused add leaves it as it is.
    if (accepts(sprite)) preAdd(sprite);
    return asSprite(group->add(Basic(sprite)));
}

PixSpriteGroup::Sprite PixSpriteGroup::insert(int position, Sprite sprite) {
    if (!sprite || !group) return nullptr;
    if (acceptsAt(position, sprite)) preAdd(sprite);
    return asSprite(group->insert(position, Basic(sprite)));
}

PixSpriteGroup::Sprite PixSpriteGroup::remove(Sprite sprite, bool splice) {
    if (!sprite || !group || !isMember(sprite)) return nullptr;
    // Reverses the shift made by preAdd: in a group at (100, 50), a member at (110, 50) goes back
    // to (10, 0). The setters are used so that a member that is itself a group can move its own
    // members along.
    sprite->set_x(sprite->x - x);
    sprite->set_y(sprite->y - y);
    sprite->set_cameras(nullptr);
    return asSprite(group->remove(Basic(sprite), splice));
}

PixSpriteGroup::Sprite PixSpriteGroup::replace(Sprite oldSprite, Sprite newSprite) {
    if (!group) return nullptr;
    return asSprite(group->replace(Basic(std::move(oldSprite)), Basic(std::move(newSprite))));
}

PixSpriteGroup::Sprite PixSpriteGroup::recycle(const PixClass* objectClass, SpriteFactory objectFactory,
                                               bool force, bool revive) {
    if (!group) return nullptr;
    // Stays empty when no objectFactory is given. A wrapper around an empty function would look
    // callable to the inner group and throw when called.
    PixGroup::Factory factory;
    if (objectFactory) factory = [f = std::move(objectFactory)]() -> Basic { return f(); };
    return asSprite(group->recycle(objectClass, std::move(factory), force, revive));
}

// Must run once per joining: position and alpha build on the sprite's current values, so a second
// run would add the group's position again and multiply the alpha again.
void PixSpriteGroup::preAdd(const Sprite& sprite) {
    sprite->set_x(sprite->x + x);
    sprite->set_y(sprite->y + y);
    sprite->set_alpha(sprite->alpha * alpha);
    if (sprite->scrollFactor && scrollFactor) {
        sprite->scrollFactor->set_x(scrollFactor->x);
        sprite->scrollFactor->set_y(scrollFactor->y);
    }
    // The group's own list object, shared, so a change of its first camera shows in both.
    sprite->set_cameras(_cameras);
    // Uses the position already shifted above, so this step has to follow set_x and set_y. With
    // the group at x 100, the sprite placed at 110 and a clip rectangle at x 30, the sprite's own
    // rectangle starts at 30 - 110 + 100 = 20.
    if (clipRect)
        sprite->set_clipRect(PixRect::get(clipRect->x - sprite->x + x, clipRect->y - sprite->y + y,
                                          clipRect->width, clipRect->height));
}

void PixSpriteGroup::clear() {
    // Nothing is undone here as in remove: this method does not take the group's offset or cameras
    // back from the members.
    if (group) group->clear();
}

void PixSpriteGroup::sort(const SpriteComparison& function, int order) {
    if (!group || !function) return;
    group->sort([&function](int o, Basic a, Basic b) { return function(o, asSprite(a), asSprite(b)); },
                order);
}

PixTypedGroupIterator<PixSprite> PixSpriteGroup::iterator(SpriteFilter filter) {
    // The pointer leads to the list but shares ownership of the inner group, so the list's memory
    // stays valid while the iterator is in use, even if the sprite group lets go of it.
    std::shared_ptr<const Storage> list = group ? std::shared_ptr<const Storage>(group, _sprites) : nullptr;
    return PixTypedGroupIterator<PixSprite>(std::move(list), std::move(filter));
}

// The result refers to the caller's function instead of copying it, so it must not be kept beyond
// that function's life. The cast inside also filters out null.
PixGroup::Function PixSpriteGroup::basicFunction(const SpriteFunction& function) {
    // Sub-groups reached by recursion may hold objects that are not sprites.
    return [&function](Basic b) {
        if (auto s = std::dynamic_pointer_cast<PixSprite>(b)) function(s);
    };
}

void PixSpriteGroup::forEach(const SpriteFunction& function, bool recurse) {
    if (group) group->forEach(basicFunction(function), recurse);
}
void PixSpriteGroup::forEachAlive(const SpriteFunction& function, bool recurse) {
    if (group) group->forEachAlive(basicFunction(function), recurse);
}
void PixSpriteGroup::forEachDead(const SpriteFunction& function, bool recurse) {
    if (group) group->forEachDead(basicFunction(function), recurse);
}
void PixSpriteGroup::forEachExists(const SpriteFunction& function, bool recurse) {
    if (group) group->forEachExists(basicFunction(function), recurse);
}
void PixSpriteGroup::forEachOfType(const PixClass& objectClass, const SpriteFunction& function,
                                   bool recurse) {
    if (group) group->forEachOfType(objectClass, basicFunction(function), recurse);
}

PixSpriteGroup::Sprite PixSpriteGroup::getFirstAvailable(const PixClass* objectClass, bool force) const {
    return group ? asSprite(group->getFirstAvailable(objectClass, force)) : nullptr;
}
// -1 can mean that no slot is empty or that there is no inner group.
int PixSpriteGroup::getFirstNull() const { return group ? group->getFirstNull() : -1; }
PixSpriteGroup::Sprite PixSpriteGroup::getFirstExisting() const {
    return group ? asSprite(group->getFirstExisting()) : nullptr;
}
PixSpriteGroup::Sprite PixSpriteGroup::getFirstAlive() const {
    return group ? asSprite(group->getFirstAlive()) : nullptr;
}
PixSpriteGroup::Sprite PixSpriteGroup::getFirstDead() const {
    return group ? asSprite(group->getFirstDead()) : nullptr;
}
int PixSpriteGroup::countLiving() const { return group ? group->countLiving() : -1; }
int PixSpriteGroup::countDead() const { return group ? group->countDead() : -1; }
PixSpriteGroup::Sprite PixSpriteGroup::getRandom(int startIndex, int Length) const {
    return group ? asSprite(group->getRandom(startIndex, Length)) : nullptr;
}

// --- Inert

PixSprite::Ptr PixSpriteGroup::loadGraphicFromSprite(const Ptr&) { return sharedAs<PixSprite>(); }

// The arguments are ignored and the group itself is returned, so chained calls carry on; no member
// receives the graphic.
PixSprite::Ptr PixSpriteGroup::loadGraphic(const PixGraphicSource&, bool, int, int, bool, const Key&) {
    return sharedAs<PixSprite>();
}

PixSprite::Ptr PixSpriteGroup::loadRotatedGraphic(const PixGraphicSource&, int, int, bool, bool, const Key&) {
    return sharedAs<PixSprite>();
}

PixSprite::Ptr PixSpriteGroup::makeGraphic(int, int, PixColor, bool, const Key&) {
    return sharedAs<PixSprite>();
}
