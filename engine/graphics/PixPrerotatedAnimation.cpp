/*
 * Maps an angle to the nearest of a fixed number of pre-rendered rotation tiles. init derives the
 * number of tiles from the baked step, set_angle turns each angle into an index, and set_curIndex
 * passes a changed index to the controller.
 */
#include "PixPrerotatedAnimation.h"

#include <cmath>

#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixNumber.h"

const std::string PixPrerotatedAnimation::PREROTATED = "prerotated_animation";

const PixClass& PixPrerotatedAnimation::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixPrerotatedAnimation>("pix.animation.PixPrerotatedAnimation")
            .extends<PixBaseAnimation>()
            .field("rotations", &PixPrerotatedAnimation::rotations)
            .field("baked", &PixPrerotatedAnimation::baked)
            .field("angle", &PixPrerotatedAnimation::angle, &PixPrerotatedAnimation::set_angle)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixPrerotatedAnimation)

void PixPrerotatedAnimation::init(PixAnimationController* Parent, double Baked) {
    angle = 0;
    PixBaseAnimation::init(Parent, PREROTATED);
    baked = Baked;
    // A baked angle above 720 degrees (or one of 0 or less, or NaN) leaves no
    // whole number of rotations to count: one tile, which every angle shows.
    const double count = std::floor(360 / baked + 0.5);
    // A step of 45 gives 8 tiles, and 50 gives floor(7.2 + 0.5) = 7. The upper bound keeps the
    // cast within int, and the minimum of 1 keeps the modulo in set_angle from dividing by zero.
    rotations = count >= 1 && count <= 2147483647.0 ? static_cast<int>(count) : 1;
}

double PixPrerotatedAnimation::set_angle(double value) {
    if (std::isnan(value)) throw PixError("angle must not be NaN");
    double whole = std::floor(std::fmod(value, 360.0));
    // fmod keeps the sign, so -30 becomes 330 here.
    if (whole < 0) whole += 360;
    // Rounding can reach one past the last tile, and the modulo wraps it to tile 0. With a step of
    // 45, 330 gives 7, while 350 gives 8 and so tile 0.
    const int index = PixNumber::toInt(std::floor(whole / baked + 0.5)) % rotations;
    if (index != curIndex) set_curIndex(index);
    // The angle is stored as given, neither wrapped nor cut to whole degrees.
    angle = value;
    return value;
}

int PixPrerotatedAnimation::set_curIndex(int value) {
    curIndex = value;
    if (parent) parent->set_frameIndex(value);
    return value;
}

std::shared_ptr<PixBaseAnimation> PixPrerotatedAnimation::clone(PixAnimationController* Parent) {
    // Just the step is carried over; the copy works out its own tile count and starts at angle 0.
    return make<PixPrerotatedAnimation>(Parent, baked);
}
