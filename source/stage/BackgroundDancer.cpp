/*
 * Builds a sprite whose one atlas animation is cut into two halves and switches between them on
 * request. init leaves the left half playing and danceDir false, so the first dance call goes
 * right.
 */
#include "BackgroundDancer.h"

#include <vector>

#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"

const PixClass& BackgroundDancer::staticClass() {
    static const PixClass& cls = PixClass::define<BackgroundDancer>("BackgroundDancer")
                                     .extends<PixSprite>()
                                     .field("danceDir", &BackgroundDancer::danceDir)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(BackgroundDancer)

void BackgroundDancer::init(double x, double y) {
    danceDir = false;
    PixSprite::init(x, y);
    set_frames(Paths::getSparrowAtlas("cruiser/cruiserDancer"));
    // Frames 0-14 and 15-29 split one 30-frame sway; at 24 frames a second each half lasts 0.625
    // s.
    static const std::vector<int> left = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    static const std::vector<int> right = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    animation->addByIndices("danceLeft", "bg dancer sketch PINK", left, "", 24, false);
    animation->addByIndices("danceRight", "bg dancer sketch PINK", right, "", 24, false);
    animation->play("danceLeft");
    set_antialiasing(true);
}

void BackgroundDancer::dance() {
    danceDir = !danceDir;
    // Forced, so a beat that arrives early still restarts the move.
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
