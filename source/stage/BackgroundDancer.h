// A dancer standing on the cruiser of the "cruiser" stage: alternates its left
// and right move each time the play state tells it to dance.
#pragma once
#include "PixSprite.h"

class BackgroundDancer : public PixSprite {
    PIX_CLASS(BackgroundDancer)
public:
    // True after "danceRight", false after "danceLeft".
    bool danceDir = false;

    BackgroundDancer() = default;
    void init(double x, double y);

    // Plays the next move, from its first frame.
    void dance();
};
