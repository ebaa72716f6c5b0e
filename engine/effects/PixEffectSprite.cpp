/*
 * Advances the target's animation and the effects in update, then rebuilds the picture from the
 * target's frame in draw. Each draw starts again from an unmodified frame, so effects don't pile
 * up from one draw to the next. The offsets summed there are added in getScreenPosition, which is
 * why they must be complete before the base draw runs.
 */
#include "PixEffectSprite.h"

#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixPoint.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"

// The target has a getter but no setter, so by name it can be read and not replaced.
const PixClass& PixEffectSprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixEffectSprite>("pix.addons.effects.chainable.PixEffectSprite")
            .extends<PixSprite>()
            .field("effectsEnabled", &PixEffectSprite::effectsEnabled)
            .custom(
                "target", [](const PixEffectSprite& s) { return PixDynamicConvert<Ptr>::to(s.target); },
                nullptr)
            .field("updateTargetAnimation", &PixEffectSprite::updateTargetAnimation)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixEffectSprite)

PixEffectSprite::PixEffectSprite() = default;
PixEffectSprite::~PixEffectSprite() = default;

void PixEffectSprite::init(Ptr Target, std::shared_ptr<EffectList> Effects) {
    updateTargetAnimation = true;
    effectsEnabled = true;
    PixSprite::init();
    target = std::move(Target);
    effects = Effects ? std::move(Effects) : std::make_shared<EffectList>();
    _effectOffset = PixPoint::get(0, 0);
}

void PixEffectSprite::destroy() {
    // The list may be shared with its creator, whose effects are destroyed here too; the target is
    // merely let go.
    if (effects) {
        PixDestroyUtil::destroyArray(effects);
        effects = nullptr;
    }
    _effectOffset = PixDestroyUtil::put(_effectOffset);
    target = nullptr;
    PixSprite::destroy();
}

void PixEffectSprite::update(double elapsed) {
    if (target && updateTargetAnimation && target->animation && target->animation->get_frames() > 1)
        target->updateAnimation(elapsed);
    if (effectsEnabled && effects) {
        // The list may change under the effects' updates: its length is read anew each time.
        for (size_t i = 0; i < effects->size(); i++) {
            // The local handle keeps the effect alive if its own update takes it out of the list.
            EffectPtr effect = (*effects)[i];
            if (effect && effect->get_active()) effect->update(elapsed);
        }
    }
    PixSprite::update(elapsed);
}

void PixEffectSprite::draw() {
    if (!target) {
        PixSprite::draw();
        return;
    }
    // A pending redraw must happen first, or framePixels would still show the previous frame.
    if (target->dirty) target->drawFrame();
    BitmapPtr source = target->framePixels;
    if (!source) {
        // Nothing to show of the target: whatever graphic this sprite has, the last offset kept.
        PixSprite::draw();
        return;
    }

    BitmapPtr current = get_pixels();
    if (current && current->get_width() == source->get_width() &&
        current->get_height() == source->get_height()) {
        // The bitmap is reused when the sizes match, but has to be cleared first: the old picture
        // would show through the transparent pixels of the new one.
        current->fillRect(current->get_rect(), 0);
        current->draw(*source);
        // Blit rendering shows a baked copy of the graphic: bake it again.
        dirty = true;
    } else {
        // This case covers the first draw, a changed frame size and an effect that returned a
        // bitmap of another size in the last draw.
        if (current) current->dispose();
        set_pixels(source->clone());
    }

    _effectOffset->set(0, 0);
    if (effectsEnabled && effects) {
        for (size_t i = 0; i < effects->size(); i++) {
            EffectPtr effect = (*effects)[i];
            if (!effect || !effect->get_active()) continue;
            set_pixels(effect->apply(get_pixels()));
            if (auto shift = effect->get_offset()) _effectOffset->add(shift->x, shift->y);
        }
    }
    // The drawn rectangle follows the final bitmap, since an effect may have changed its size.
    if (BitmapPtr result = get_pixels()) _flashRect->setTo(0, 0, result->get_width(), result->get_height());

    PixSprite::draw();
}

PixObject::PointPtr PixEffectSprite::getScreenPosition(PointPtr point, const CameraPtr& camera) {
    PointPtr position = PixSprite::getScreenPosition(std::move(point), camera);
    if (_effectOffset) position->add(_effectOffset->x, _effectOffset->y);
    return position;
}
