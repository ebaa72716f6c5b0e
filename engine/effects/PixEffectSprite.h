// A sprite that shows another sprite, its target, through a chain of bitmap
// effects. Every draw copies the target's current frame into its own bitmap,
// passes that through each active effect in chain order (an effect may change
// the pixels, return a bitmap of another size in their place and shift where
// the picture is drawn) and draws the result at the effect sprite's own
// position. The target is shared, never owned; the effects are owned.
//
//   auto chain = std::make_shared<PixEffectSprite::EffectList>();
//   chain->push_back(make<PixWaveEffect>());
//   auto wavy = make<PixEffectSprite>(hero, chain);   // the list itself is the chain
//   wavy->setPosition(hero->x, hero->y);
#pragma once
#include <memory>
#include <vector>

#include "IPixEffect.h"
#include "PixSprite.h"

class PixEffectSprite : public PixSprite {
    PIX_CLASS(PixEffectSprite)
public:
    using EffectPtr = std::shared_ptr<IPixEffect>;
    using EffectList = std::vector<EffectPtr>;

    // When false the chain is neither updated nor applied: the target's frame
    // is drawn unchanged.
    bool effectsEnabled = true;
    // The sprite whose frame is shown; set only by the constructor, not owned.
    Ptr target;
    // Whether this sprite's update advances the target's animation.
    bool updateTargetAnimation = true;
    // The chain, applied in list order; shared with whoever handed it in, so
    // changes to that list change the chain. Its effects are destroyed with
    // the sprite.
    std::shared_ptr<EffectList> effects;
    // Sum of the offsets of the effects applied in the last full draw.
    PointPtr _effectOffset;

    PixEffectSprite();
    ~PixEffectSprite() override;
    // A sprite at (0, 0) with no graphic of its own; the caller places it.
    void init(Ptr Target, std::shared_ptr<EffectList> Effects = nullptr);

    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    // The object's screen position plus the effects' offset.
    PointPtr getScreenPosition(PointPtr point = nullptr, const CameraPtr& camera = nullptr) override;
};
