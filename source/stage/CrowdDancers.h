// The fans behind the "academy" stage: alternate their left and right move
// each time the play state tells them to dance, and can be switched once to
// their frightened look. Pixel art: drawn without smoothing.
#pragma once
#include <string>

#include "PixSprite.h"

class CrowdDancers : public PixSprite {
    PIX_CLASS(CrowdDancers)
public:
    // True after "danceRight", false after "danceLeft".
    bool danceDir = false;

    CrowdDancers() = default;
    void init(double x, double y);

    // Plays the next move, from its first frame.
    void dance();
    // Replaces both moves with the frightened frames and plays the next move.
    void getScared();

private:
    void addMoves(const std::string& prefix);
};
