#include "PixTypedSpriteGroup.h"

#include <algorithm>
#include <limits>

#include "PixCallback.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStartup.h"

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
std::shared_ptr<PixGroup> innerGroupOf(const PixGroup::Basic& object) {
    auto spriteGroup = std::dynamic_pointer_cast<PixSpriteGroup>(object);
    return spriteGroup ? spriteGroup->group : nullptr;
}
void installInnerGroupOf() { PixGroup::_innerGroupOfSpriteGroup = &innerGroupOf; }
void removeInnerGroupOf() { PixGroup::_innerGroupOfSpriteGroup = nullptr; }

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
    group = createGroup(MaxSize);
    _sprites = &group->members;
}

std::shared_ptr<PixGroup> PixSpriteGroup::createGroup(int MaxSize) {
    return make<PixTypedGroup<PixSprite>>(MaxSize);
}

void PixSpriteGroup::initVars() {
    pixType = 4;
    using PointCallback = PixCallbackPoint::Callback;
    auto me = self();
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
    const Storage& members = group->members;
    return std::find(members.begin(), members.end(), Basic(sprite)) != members.end();
}

bool PixSpriteGroup::accepts(const Sprite& sprite) const {
    if (isMember(sprite)) return false;
    return group->getFirstNull() != -1 || group->maxSize <= 0 || group->length < group->maxSize;
}

bool PixSpriteGroup::acceptsAt(int position, const Sprite& sprite) const {
    if (isMember(sprite)) return false;
    if (position < 0) position = 0;
    const Storage& members = group->members;
    if (position < group->length && position < static_cast<int>(members.size()) && !members[position])
        return true;
    return group->maxSize <= 0 || group->length < group->maxSize;
}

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
    PixGroup::Factory factory;
    if (objectFactory) factory = [f = std::move(objectFactory)]() -> Basic { return f(); };
    return asSprite(group->recycle(objectClass, std::move(factory), force, revive));
}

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
    if (clipRect)
        sprite->set_clipRect(PixRect::get(clipRect->x - sprite->x + x, clipRect->y - sprite->y + y,
                                          clipRect->width, clipRect->height));
}

void PixSpriteGroup::clear() {
    if (group) group->clear();
}

void PixSpriteGroup::sort(const SpriteComparison& function, int order) {
    if (!group || !function) return;
    group->sort([&function](int o, Basic a, Basic b) { return function(o, asSprite(a), asSprite(b)); },
                order);
}

PixTypedGroupIterator<PixSprite> PixSpriteGroup::iterator(SpriteFilter filter) {
    std::shared_ptr<const Storage> list = group ? std::shared_ptr<const Storage>(group, _sprites) : nullptr;
    return PixTypedGroupIterator<PixSprite>(std::move(list), std::move(filter));
}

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

// --- Passing values on

void PixSpriteGroup::multiTransformChildren(const std::vector<FloatTransform>& functions,
                                            const std::vector<double>& values) {
    if (values.size() < functions.size()) return;
    multiTransform(functions.data(), values.data(), functions.size());
}

void PixSpriteGroup::multiTransform(const FloatTransform* functions, const double* values, size_t count) {
    if (!group || !_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member || !member->exists) continue;
        for (size_t f = 0; f < count; f++) functions[f](static_cast<PixSprite&>(*member), values[f]);
    }
}

void PixSpriteGroup::clipRectTransform(PixSprite& sprite, const RectPtr& rect) {
    if (!rect) {
        sprite.set_clipRect(nullptr);
        return;
    }
    sprite.set_clipRect(
        PixRect::get(rect->x - sprite.x + x, rect->y - sprite.y + y, rect->width, rect->height));
}

namespace {
// Sets the member's point to (x, y). A member sprite group takes both at once
// and passes them on to its own members in one pass (its point's xy
// callback), so a setting visits each member once however deep groups nest;
// setting x and then y through the setters would pass everything below on
// twice per level. Other members take x, then y, through their setters.
void setMemberPoint(PixSprite& sprite, const std::shared_ptr<PixPoint>& target, double x, double y) {
    if (!target) return;
    auto* point = dynamic_cast<PixCallbackPoint*>(target.get());
    if (point && dynamic_cast<PixSpriteGroup*>(&sprite)) {
        point->x = x;
        point->y = y;
        if (point->_setXYCallback) point->_setXYCallback(*point);
        return;
    }
    target->set_x(x);
    target->set_y(y);
}

void copyPoint(PixSprite& sprite, const std::shared_ptr<PixPoint>& target, PixPoint& value) {
    setMemberPoint(sprite, target, value.x, value.y);
    value.putWeak();
}
}  // namespace

void PixSpriteGroup::offsetTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.offset, value);
}
void PixSpriteGroup::originTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.origin, value);
}
void PixSpriteGroup::scaleTransform(PixSprite& sprite, PixPoint& value) { copyPoint(sprite, sprite.scale, value); }
void PixSpriteGroup::scrollFactorTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.scrollFactor, value);
}

void PixSpriteGroup::offsetCallback(PixPoint& point) { transformChildren(&offsetTransform, point); }
void PixSpriteGroup::originCallback(PixPoint& point) { transformChildren(&originTransform, point); }
void PixSpriteGroup::scaleCallback(PixPoint& point) { transformChildren(&scaleTransform, point); }
void PixSpriteGroup::scrollFactorCallback(PixPoint& point) {
    transformChildren(&scrollFactorTransform, point);
}

// --- The sprite's operations

void PixSpriteGroup::destroy() {
    offset = PixDestroyUtil::destroy(offset);
    origin = PixDestroyUtil::destroy(origin);
    scale = PixDestroyUtil::destroy(scale);
    scrollFactor = PixDestroyUtil::destroy(scrollFactor);
    group = PixDestroyUtil::destroy(group);
    _sprites = nullptr;
    PixSprite::destroy();
}

void PixSpriteGroup::kill() {
    PixBasic::kill();
    if (group) group->kill();
}

void PixSpriteGroup::revive() {
    PixBasic::revive();
    if (group) group->revive();
}

void PixSpriteGroup::update(double elapsed) {
    if (group) group->update(elapsed);
    if (moves) updateMotion(elapsed);
}

void PixSpriteGroup::draw() {
    if (group) group->draw();
}

void PixSpriteGroup::setPosition(double X, double Y) {
    // multiTransformChildren with (xTransform, yTransform) and the two changes, without lists.
    static constexpr FloatTransform moveBoth[] = {&xTransform, &yTransform};
    const double change[] = {X - x, Y - y};
    multiTransform(moveBoth, change, 2);
    _skipTransformChildren = true;
    set_x(X);
    set_y(Y);
    _skipTransformChildren = false;
}

void PixSpriteGroup::reset(double X, double Y) {
    revive();
    setPosition(X, Y);
    if (!_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (member) static_cast<PixSprite&>(*member).reset(X, Y);
    }
}

PixSprite::Ptr PixSpriteGroup::clone() {
    auto copy = make<PixSpriteGroup>(x, y, get_maxSize());
    if (_sprites) {
        for (size_t i = 0; i < _sprites->size(); i++) {
            Basic member = (*_sprites)[i];
            if (member) copy->add(static_cast<PixSprite&>(*member).clone());
        }
    }
    return copy;
}

template <class F>
bool PixSpriteGroup::anyVisibleMember(F test) {
    if (!_sprites) return false;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (member && member->exists && member->visible && test(static_cast<PixSprite&>(*member)))
            return true;
    }
    return false;
}

bool PixSpriteGroup::isOnScreen(CameraPtr camera) {
    return anyVisibleMember([&camera](PixSprite& s) { return s.isOnScreen(camera); });
}

bool PixSpriteGroup::overlapsPoint(PointPtr point, bool inScreenSpace, CameraPtr camera) {
    return anyVisibleMember([&](PixSprite& s) { return s.overlapsPoint(point, inScreenSpace, camera); });
}

bool PixSpriteGroup::pixelsOverlapPoint(PointPtr point, int mask, CameraPtr camera) {
    return anyVisibleMember([&](PixSprite& s) { return s.pixelsOverlapPoint(point, mask, camera); });
}

std::optional<std::vector<PixObject::PointPtr>> PixSpriteGroup::replaceColor(PixColor color,
                                                                             PixColor newColor,
                                                                             bool fetchPositions) {
    std::optional<std::vector<PointPtr>> result;
    if (fetchPositions) result.emplace();
    if (!_sprites) return result;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        auto positions = static_cast<PixSprite&>(*member).replaceColor(color, newColor, fetchPositions);
        if (fetchPositions && positions) result->insert(result->end(), positions->begin(), positions->end());
    }
    return result;
}

double PixSpriteGroup::get_width() {
    if (!group || group->length == 0 || !_sprites) return 0;
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    bool measured = false;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        PixSprite& s = static_cast<PixSprite&>(*member);
        minX = PixNumber::min(minX, s.x);
        maxX = PixNumber::max(maxX, s.x + s.get_width());
        measured = true;
    }
    // Only empty slots: nothing to measure, like an empty group.
    return measured ? maxX - minX : 0;
}

double PixSpriteGroup::get_height() {
    if (!group || group->length == 0 || !_sprites) return 0;
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    bool measured = false;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        PixSprite& s = static_cast<PixSprite&>(*member);
        minY = PixNumber::min(minY, s.y);
        maxY = PixNumber::max(maxY, s.y + s.get_height());
        measured = true;
    }
    return measured ? maxY - minY : 0;
}

// --- Setters: the transform runs while the group still holds its old value

double PixSpriteGroup::set_x(double value) {
    if (!_skipTransformChildren && exists && x != value) transformChildren(&xTransform, value - x);
    return x = value;
}

double PixSpriteGroup::set_y(double value) {
    if (!_skipTransformChildren && exists && y != value) transformChildren(&yTransform, value - y);
    return y = value;
}

double PixSpriteGroup::set_angle(double value) {
    if (exists && angle != value) transformChildren(&angleTransform, value - angle);
    return angle = value;
}

double PixSpriteGroup::set_alpha(double value) {
    if (value < 0)
        value = 0;
    else if (value > 1)
        value = 1;
    if (exists && alpha != value) {
        const double factor = alpha > 0 ? value / alpha : 0;
        if (directAlpha || alpha == 0)
            transformChildren(&directAlphaTransform, value);
        else
            transformChildren(&alphaTransform, factor);
    }
    return alpha = value;
}

int PixSpriteGroup::set_facing(int direction) {
    if (exists && facing != direction) transformChildren(&facingTransform, direction);
    return facing = direction;
}

bool PixSpriteGroup::set_flipX(bool value) {
    if (exists && flipX != value) transformChildren(&flipXTransform, value);
    return flipX = value;
}

bool PixSpriteGroup::set_flipY(bool value) {
    if (exists && flipY != value) transformChildren(&flipYTransform, value);
    return flipY = value;
}

bool PixSpriteGroup::set_moves(bool value) {
    if (exists && moves != value) transformChildren(&movesTransform, value);
    return moves = value;
}

bool PixSpriteGroup::set_immovable(bool value) {
    if (exists && immovable != value) transformChildren(&immovableTransform, value);
    return immovable = value;
}

bool PixSpriteGroup::set_solid(bool value) {
    if (exists && value != get_solid()) transformChildren(&solidTransform, value);
    return PixSprite::set_solid(value);
}

std::optional<bool> PixSpriteGroup::set_pixelPerfectRender(std::optional<bool> value) {
    if (exists && value != pixelPerfectRender) transformChildren(&pixelPerfectTransform, value);
    return PixSprite::set_pixelPerfectRender(value);
}

PixColor PixSpriteGroup::set_color(PixColor value) {
    if (exists && color != value) transformChildren(&gColorTransform, value);
    color = value;
    return value;
}

PixSprite::Blend PixSpriteGroup::set_blend(Blend value) {
    if (exists && blend != value) transformChildren(&blendTransform, value);
    return blend = value;
}

PixObject::RectPtr PixSpriteGroup::set_clipRect(RectPtr rect) {
    if (exists) transformChildren([this](PixSprite& s, const RectPtr& r) { clipRectTransform(s, r); }, rect);
    return PixSprite::set_clipRect(rect);
}

bool PixSpriteGroup::set_visible(bool value) {
    if (exists && visible != value) transformChildren(&visibleTransform, value);
    return PixSprite::set_visible(value);
}

bool PixSpriteGroup::set_active(bool value) {
    if (exists && active != value) transformChildren(&activeTransform, value);
    return PixSprite::set_active(value);
}

bool PixSpriteGroup::set_alive(bool value) {
    if (alive != value) transformChildren(&aliveTransform, value);
    return PixSprite::set_alive(value);
}

bool PixSpriteGroup::set_exists(bool value) {
    if (exists != value) transformChildren(&existsTransform, value);
    return PixSprite::set_exists(value);
}

PixObject::CameraPtr PixSpriteGroup::set_camera(CameraPtr value) {
    if (get_camera() != value) transformChildren(&cameraTransform, value);
    return PixSprite::set_camera(value);
}

std::shared_ptr<PixBasic::CameraList> PixSpriteGroup::set_cameras(std::shared_ptr<CameraList> value) {
    if (get_cameras() != value) transformChildren(&camerasTransform, value);
    return PixSprite::set_cameras(value);
}

// --- Inert

PixSprite::Ptr PixSpriteGroup::loadGraphicFromSprite(const Ptr&) { return sharedAs<PixSprite>(); }

PixSprite::Ptr PixSpriteGroup::loadGraphic(const PixGraphicSource&, bool, int, int, bool, const Key&) {
    return sharedAs<PixSprite>();
}

PixSprite::Ptr PixSpriteGroup::loadRotatedGraphic(const PixGraphicSource&, int, int, bool, bool, const Key&) {
    return sharedAs<PixSprite>();
}

PixSprite::Ptr PixSpriteGroup::makeGraphic(int, int, PixColor, bool, const Key&) {
    return sharedAs<PixSprite>();
}
