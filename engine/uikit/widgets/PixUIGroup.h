// The kit's widget group: a sprite group with a widget name and broadcast
// flag whose bounds are measured again whenever a member joins or leaves.
// The base of the compound widgets and of the layout container.
#pragma once
#include "IPixUIWidget.h"
#include "PixRect.h"
#include "PixTypedSpriteGroup.h"

class PixUIGroup : public PixSpriteGroup, public IPixUIWidget {
    PIX_CLASS(PixUIGroup)
public:
    using Ptr = std::shared_ptr<PixUIGroup>;

    // While true, every add and remove ends with calcBounds.
    bool autoBounds = true;

    void init(double X = 0, double Y = 0);

    Sprite add(Sprite sprite) override;
    Sprite remove(Sprite sprite, bool splice = false) override;
    void destroy() override;

    // Measures the members: widgets by their box, other sprites by their
    // position only; the result goes through the size setters, and into the
    // rectangle (read back through the getters) when one is given.
    void calcBounds(const PixRect::Ptr& rect = nullptr);
    // True when a slot holds the sprite; null matches an empty slot.
    bool hasThis(const Sprite& sprite) const;
    // The scroll factor of every member; the group's own is left alone.
    void setScrollFactor(double x, double y);
    // Every member's position floored, through the member's setters.
    void floorAll();

    double get_width() override { return PixSpriteGroup::get_width(); }
    double set_width(double value) override { return PixSpriteGroup::set_width(value); }
    double get_height() override { return PixSpriteGroup::get_height(); }
    double set_height(double value) override { return PixSpriteGroup::set_height(value); }
};
