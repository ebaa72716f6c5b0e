// One week's title picture in the story menu's column. Every update step it
// glides a fixed fraction of the way to the row of targetY (the selected week
// rests at y 480, the others 120 apart), and once its week is chosen it blinks
// between white and a cyan tint with a period of about a tenth of a second.
#pragma once
#include <memory>

#include "PixTypedSpriteGroup.h"

class MenuItem : public PixSpriteGroup {
    PIX_CLASS(MenuItem)
public:
    // The row relative to the selected week: 0 selected, -1 above, 1 below.
    double targetY = 0;
    // The title picture, the group's only member.
    std::shared_ptr<PixSprite> week;
    // Update steps counted since flashing began.
    int flashingInt = 0;
    // Never switched off once on.
    bool isFlashing = false;
    // The blink period in update steps, from the step length at construction
    // (12 at 120 steps a second); never below 1.
    int fakeFramerate = 1;

    MenuItem() = default;
    void init(double x = 0, double y = 0, int weekNum = 0);

    void startFlashing();
    void update(double elapsed) override;

    // The blink period for steps of elapsed seconds: a step length of 0 (or
    // one too long to give a whole step) gives 1.
    static int framerateFor(double elapsed);
};
