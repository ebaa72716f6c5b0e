/*
 * Extends the sprite group with a size taken from its members. add and remove delegate to the base
 * and then, while autoBounds is true, run calcBounds, which scans the member list and sends the
 * result through the size setters. The remaining methods walk the same list, and they do nothing
 * once destroy has dropped the inner group.
 */
#include "PixUIGroup.h"

#include <cmath>
#include <limits>

#include "PixClass.h"
#include "PixNumber.h"
#include "PixPoint.h"

const PixClass& PixUIGroup::staticClass() {
    static const PixClass& cls = PixClass::define<PixUIGroup>("pix.addons.ui.PixUIGroup")
                                     .extends<PixSpriteGroup>()
                                     .implements<IPixUIWidget>()
                                     .field("name", &PixUIGroup::name)
                                     .field("broadcastToPixUI", &PixUIGroup::broadcastToPixUI)
                                     .field("autoBounds", &PixUIGroup::autoBounds)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIGroup)

void PixUIGroup::init(double X, double Y) {
    broadcastToPixUI = true;
    autoBounds = true;
    PixSpriteGroup::init(X, Y, 0);
}

PixUIGroup::Sprite PixUIGroup::add(Sprite sprite) {
    Sprite added = PixSpriteGroup::add(sprite);
    if (autoBounds) calcBounds();
    return added;
}

PixUIGroup::Sprite PixUIGroup::remove(Sprite sprite, bool splice) {
    Sprite removed = PixSpriteGroup::remove(sprite, splice);
    if (autoBounds) calcBounds();
    return removed;
}

void PixUIGroup::destroy() {
    // The sprite group's destroy leaves no inner group: a second call does nothing.
    if (!group) return;
    PixSpriteGroup::destroy();
}

void PixUIGroup::calcBounds(const PixRect::Ptr& rect) {
    // Without members the infinite starting values below would never be replaced, and the width
    // would come out as minus infinity.
    if (!group || !_sprites || _sprites->empty()) {
        set_width(set_height(0));
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // The edges start inverted, so the first member measured replaces all four, even at negative
    // positions.
    double left = inf, top = inf, right = -inf, bottom = -inf;
    // By index, re-reading the size: a member's getter may change the list.
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        // A widget at x 10 with width 30 reaches 40. A plain sprite at x 100 then moves the right
        // edge to 100 whatever its own width, so the group becomes 100 - 10 = 90 wide.
        if (auto* widget = dynamic_cast<IPixUIWidget*>(member.get())) {
            auto& object = static_cast<PixObject&>(*member);
            double w = widget->get_width(), h = widget->get_height();
            left = PixNumber::min(left, object.x);
            if (object.x + w > right) right = object.x + w;
            top = PixNumber::min(top, object.y);
            if (object.y + h > bottom) bottom = object.y + h;
        } else if (auto* sprite = dynamic_cast<PixSprite*>(member.get())) {
            left = PixNumber::min(left, sprite->x);
            right = PixNumber::max(right, sprite->x);
            top = PixNumber::min(top, sprite->y);
            bottom = PixNumber::max(bottom, sprite->y);
        }
    }
    set_width(right - left);
    set_height(bottom - top);
    if (rect) {
        rect->x = left;
        rect->y = top;
        rect->width = get_width();
        rect->height = get_height();
    }
}

// Compares pointers among the direct members only; a sprite inside a nested group is not found.
bool PixUIGroup::hasThis(const Sprite& sprite) const {
    if (!group || !_sprites) return false;
    for (const Basic& member : *_sprites)
        if (member.get() == sprite.get()) return true;
    return false;
}

void PixUIGroup::setScrollFactor(double x, double y) {
    if (!group || !_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        auto& object = static_cast<PixObject&>(*member);
        // A member without a scroll factor is skipped.
        if (object.scrollFactor) object.scrollFactor->set(x, y);
    }
}

void PixUIGroup::floorAll() {
    if (!group || !_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        if (!member) continue;
        auto& object = static_cast<PixObject&>(*member);
        // Flooring goes towards minus infinity, not towards zero: 3.7 becomes 3 and -1.5 becomes
        // -2. The setters are used so that a member which is itself a group can react to the move.
        object.set_x(std::floor(object.x));
        object.set_y(std::floor(object.y));
    }
}
