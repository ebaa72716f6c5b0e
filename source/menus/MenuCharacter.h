// One of the figures standing on the story menu's band: a sprite holding the
// menu animation of every character key, so a slot changes figure by playing
// another animation. The hitbox stays the one of the figure it was made with.
#pragma once
#include <string>

#include "PixSprite.h"

class MenuCharacter : public PixSprite {
    PIX_CLASS(MenuCharacter)
public:
    // The key the sprite was made with; switching figures leaves it alone.
    std::string character;

    MenuCharacter() = default;
    void init(double x = 0, const std::string& character = "hero");
};
