// A sprite that paints the whole view of each of its cameras with its single
// pixel: the background colour of a sub-state in tile rendering. Its 1 x 1
// white graphic is unique to it, so writing the pixel (pixels) recolours this
// sprite alone. Position, scale, angle and the sprite's own visible flag are
// not consulted; the owner decides when to draw it.
#pragma once
#include "PixSprite.h"

class PixBGSprite : public PixSprite {
    PIX_CLASS(PixBGSprite)
public:
    PixBGSprite() = default;
    void init();

    void draw() override;
};
