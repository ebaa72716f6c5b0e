// An animated singer of the play stage, built from a character key: the
// roster entry of the key loads its atlas, names its animations and stores a
// draw offset per animation. It sings what the play state asks for, dances on
// the beat (idle, or alternating left and right for the partner keys and
// "ghoul") and goes back to dancing by itself after holding a sing pose.
//
//   auto dad = make<Character>(100, 100, "rival");
//   dad->playAnim("singUP", true);   // offset of "singUP" applied
//   dad->dance();                     // on the next beat
#pragma once
#include <array>
#include <map>
#include <string>

#include "PixSprite.h"

class Character : public PixSprite {
    PIX_CLASS(Character)
public:
    // Draw offset [x, y] per animation name.
    std::map<std::string, std::array<double, 2>> animOffsets;
    // While set, dance does nothing and the player character skips its own steps.
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = "hero";
    // Seconds spent showing a sing animation.
    double holdTimer = 0;
    // Which half of a two-part dance comes next.
    bool danced = false;

    Character() = default;
    void init(double x, double y, const std::string& character = "hero", bool isPlayer = false);

    // Stores [x, y] under the name, replacing an earlier entry.
    void addOffset(const std::string& name, double x = 0, double y = 0);
    // Plays the animation (a name without one is ignored) and sets the offset
    // to its entry, or to (0, 0) when it has none, on every call.
    void playAnim(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    // One beat of idle or of the two-part dance.
    void dance();
    void update(double elapsed) override;

    // The current animation's name, or "" when there is none.
    std::string currentAnimName() const;
    // Whether there is a current animation and it has finished.
    bool currentAnimFinished() const;
};
