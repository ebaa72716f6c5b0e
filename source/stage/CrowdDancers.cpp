/*
 * Draws a crowd that swings between two moves cut from one atlas. init starts on danceLeft with
 * danceDir false, so the first dance call goes right; getScared refills the same two animation
 * names with other frames.
 */
#include "CrowdDancers.h"

#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "TextUtil.h"

const PixClass& CrowdDancers::staticClass() {
    static const PixClass& cls = PixClass::define<CrowdDancers>("CrowdDancers")
                                     .extends<PixSprite>()
                                     .field("danceDir", &CrowdDancers::danceDir)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(CrowdDancers)

void CrowdDancers::init(double x, double y) {
    danceDir = false;
    PixSprite::init(x, y);
    set_frames(Paths::getSparrowAtlas("retro/bgCrowd"));
    addMoves("BG girls group");
    animation->play("danceLeft");
}

void CrowdDancers::addMoves(const std::string& prefix) {
    // Index 14 is never shown.
    animation->addByIndices("danceLeft", prefix, TextUtil::numberArray(14), "", 24, false);
    animation->addByIndices("danceRight", prefix, TextUtil::numberArray(30, 15), "", 24, false);
}

// dance must come after addMoves, so that the move it starts uses the new frames. It flips
// danceDir as usual, so left and right keep alternating.
void CrowdDancers::getScared() {
    addMoves("BG fangirls dissuaded");
    dance();
}

void CrowdDancers::dance() {
    danceDir = !danceDir;
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
