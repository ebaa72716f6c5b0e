/*
 * Interpolates an angle linearly over the tween's scale and copies it to the sprite. tween stores
 * the range and starts the run; each update then derives the angle afresh from the start value, so
 * no rounding error builds up.
 */
#include "AngleTween.h"

#include <cmath>

#include "PixClass.h"
#include "PixSprite.h"

const PixClass& AngleTween::staticClass() {
    static const PixClass& cls = PixClass::define<AngleTween>("pix.tweens.misc.AngleTween")
                                     .extends<PixTween>()
                                     .field("angle", &AngleTween::angle)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(AngleTween)

std::shared_ptr<AngleTween> AngleTween::tween(double fromAngle, double toAngle, double duration,
                                              std::shared_ptr<PixSprite> sprite) {
    angle = _start = fromAngle;
    this->duration = duration;
    _range = toAngle - fromAngle;
    this->sprite = std::move(sprite);
    if (this->sprite) this->sprite->set_angle(std::fmod(fromAngle, 360));
    start();
    return sharedAs<AngleTween>();
}

void AngleTween::update(double elapsed) {
    PixTween::update(elapsed);
    angle = _start + _range * scale;
    // fmod keeps the sign and only the sprite sees the reduced value: halfway from 350 to 390 the
    // field holds 370 and the sprite gets 10, while -450 becomes -90.
    if (sprite) sprite->set_angle(std::fmod(angle, 360));
}

void AngleTween::destroy() {
    PixTween::destroy();
    sprite = nullptr;
}
