// The base of everything an animation controller drives: the owning
// controller, the animation's name and the frame index it selects. While the
// animation is its controller's current one, every change of curIndex shows
// that frame on the sprite.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixAnimationController;

class PixBaseAnimation : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixBaseAnimation)
public:
    // The controller the animation reports to (not owned).
    PixAnimationController* parent = nullptr;
    std::optional<std::string> name;
    int curIndex = 0;

    PixBaseAnimation() = default;
    void init(PixAnimationController* parent, std::optional<std::string> name);

    virtual int set_curIndex(int value);
    void destroy() override;
    virtual void update(double elapsed);
    // A copy for another controller; none in the base.
    virtual std::shared_ptr<PixBaseAnimation> clone(PixAnimationController* parent);
};
