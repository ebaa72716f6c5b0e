// Turns a sprite's angle into the index of one of its pre-rendered rotation
// tiles: the sprite's frames are a sheet in which tile i shows the picture
// rotated by i times `baked` degrees, and every change of tile shows the
// matching tile, so drawing copies an upright tile and never rotates.
#pragma once
#include "PixBaseAnimation.h"

class PixPrerotatedAnimation : public PixBaseAnimation {
    PIX_CLASS(PixPrerotatedAnimation)
public:
    // The name of every pre-rotated animation.
    static const std::string PREROTATED;

    // Number of tiles; at least 1.
    int rotations = 0;
    // Degrees between two neighbouring tiles.
    double baked = 0;
    // The angle last applied.
    double angle = 0;

    PixPrerotatedAnimation() = default;
    void init(PixAnimationController* parent, double baked);

    // Shows the tile nearest to the angle cut to whole degrees; a NaN angle throws.
    double set_angle(double value);
    // Shows the tile on the controller it was made for, current animation or not.
    int set_curIndex(int value) override;
    std::shared_ptr<PixBaseAnimation> clone(PixAnimationController* parent) override;
};
