// The sprite group's operations as a sprite: life, update and drawing, moving,
// cloning, point and screen tests, colour replacement and its measured size.
#include <limits>

#include "PixDestroyUtil.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixTypedSpriteGroup.h"

// --- The sprite's operations

void PixSpriteGroup::destroy() {
    offset = PixDestroyUtil::destroy(offset);
    origin = PixDestroyUtil::destroy(origin);
    scale = PixDestroyUtil::destroy(scale);
    scrollFactor = PixDestroyUtil::destroy(scrollFactor);
    group = PixDestroyUtil::destroy(group);
    // _sprites points into the inner group and would dangle after its release. With both pointers
    // cleared before PixSprite::destroy, any setter reached from there finds no members to pass
    // values to.
    _sprites = nullptr;
    PixSprite::destroy();
}

void PixSpriteGroup::kill() {
    PixBasic::kill();
    // The inner group is an object with a state of its own, so it is killed along with the sprite
    // group to keep the two in step.
    if (group) group->kill();
}

void PixSpriteGroup::revive() {
    PixBasic::revive();
    if (group) group->revive();
}

void PixSpriteGroup::update(double elapsed) {
    if (!group) return;
    group->update(elapsed);
    // A member may have destroyed the group, and with it the motion's points.
    if (group && moves) updateMotion(elapsed);
}

void PixSpriteGroup::draw() {
    if (group) group->draw();
}

void PixSpriteGroup::setPosition(double X, double Y) {
    // multiTransformChildren with (xTransform, yTransform) and the two changes, without lists.
    static constexpr FloatTransform moveBoth[] = {&xTransform, &yTransform};
    // Taken before the setters below overwrite x and y, since the members need the difference from
    // the old position.
    const double change[] = {X - x, Y - y};
    multiTransform(moveBoth, change, 2);
    // The members have already moved. Without the flag, going from x 100 to 130 would shift a
    // member at 110 to 140 and then, through set_x, on to 170.
    _skipTransformChildren = true;
    set_x(X);
    set_y(Y);
    _skipTransformChildren = false;
}

void PixSpriteGroup::reset(double X, double Y) {
    revive();
    // Needed for the group's own coordinates. Whatever shift the members get here is replaced by
    // the loop below, which resets each to the same point, so their layout relative to each other
    // is not kept.
    setPosition(X, Y);
    if (!_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        // The local pointer keeps the member alive during its reset, even if that call takes it
        // out of the list.
        Basic member = (*_sprites)[i];
        if (member) static_cast<PixSprite&>(*member).reset(X, Y);
    }
}

PixSprite::Ptr PixSpriteGroup::clone() {
    // Only the position and the size limit are taken over from the group itself, and the copy is a
    // plain PixSpriteGroup whatever the member type here.
    auto copy = make<PixSpriteGroup>(x, y, get_maxSize());
    if (_sprites) {
        for (size_t i = 0; i < _sprites->size(); i++) {
            Basic member = (*_sprites)[i];
            // add runs preAdd on the clone, so the new group's position is added to the position
            // the clone comes with.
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
        // The search ends at the first hit. Hidden or non-existing members are not asked, and a
        // nested sprite group applies the same rule to its own members.
        if (member && member->exists && member->visible && test(static_cast<PixSprite&>(*member)))
            return true;
    }
    return false;
}

bool PixSpriteGroup::isOnScreen(const CameraPtr& camera) {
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
    // Callers can tell the cases apart: no value means positions were not requested, an empty list
    // means they were but none came back.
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
    // Starting from the infinities lets the first member set both limits. Members at x 10 with
    // width 20 and at x 50 with width 5 give 55 - 10 = 45, so gaps count, as do members that are
    // hidden or do not exist.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    bool measured = false;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        PixSprite& s = static_cast<PixSprite&>(*member);
        minX = PixNumber::min(minX, s.x);
        // A nested sprite group measures its own members here; an empty one has width 0 but still
        // counts as a point at its own x.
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
    // Without the flag, a list of empty slots would give minus infinity, the difference of the two
    // starting values.
    return measured ? maxY - minY : 0;
}
