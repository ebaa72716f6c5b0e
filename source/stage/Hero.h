// The player's own singer: a character built as the player, which returns
// from a finished miss pose to idle and from the first death animation to the
// death loop by itself.
#pragma once
#include <string>

#include "Character.h"

class Hero : public Character {
    PIX_CLASS(Hero)
public:
    // Set and read by the play state: a stunned player takes no miss.
    bool stunned = false;

    Hero() = default;
    void init(double x, double y, const std::string& character = "hero");

    void update(double elapsed) override;
};
