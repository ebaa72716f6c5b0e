// The game-over screen the play state opens when health runs out: the dead
// player character alone on the screen, a loss sound, then a looping game-over
// track once the death animation has played. ACCEPT retries the same song after
// a short confirmation and a fade to black; BACK returns to the story or
// free-play menu.
#pragma once
#include <memory>
#include <string>

#include "BeatSubstate.h"

class Hero;
class PixObject;

class GameOverSubstate : public BeatSubstate {
    PIX_CLASS(GameOverSubstate)
public:
    std::shared_ptr<Hero> hero;
    // At the dead character's graphic midpoint: what the camera follows from
    // the thirteenth frame of the death animation on.
    std::shared_ptr<PixObject> camFollow;
    // "-pixel" on the pixel stages: appended to every sound and music key.
    std::string stageSuffix;
    // The retry has started.
    bool isEnding = false;

    GameOverSubstate() = default;
    // x, y: where the dead character stands on the screen.
    void init(double x, double y);

    void update(double elapsed) override;
    void beatHit() override;
    // The retry: the confirmation pose and jingle, then after 0.7 s a 2 s fade
    // to black into a fresh play state. Only the first call counts.
    void endBullshit();
};
