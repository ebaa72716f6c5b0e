// The display-list kit's own test picture: bitmaps (generated, PNG-decoded,
// tinted, faded, blended), filled shapes, a shader-filled quad batch, a
// bitmap-filled mesh and a rotating sprite clipped by a rotating scroll
// rectangle, animated on every "enterFrame", so a person can see the renderer work.
#pragma once
#include <memory>

#include "displaykit/display/Sprite.h"

namespace displaykit {

class Bitmap;
class GraphicsShader;
class Shape;

class CheckScreen : public Sprite {
public:
    CheckScreen();
    ~CheckScreen() override;

    // Builds the picture for a stage of the given size.
    void build(int width, int height);
    // Moves everything on by one frame.
    void advance();
    int frames() const { return frames_; }

private:
    void drawQuads();

    int frames_ = 0;
    int width_ = 0, height_ = 0;
    std::shared_ptr<Sprite> clipWindow_;
    std::shared_ptr<Sprite> spinner_;
    std::shared_ptr<Shape> quads_;
    std::shared_ptr<GraphicsShader> shader_;
    std::shared_ptr<Bitmap> pulse_;
    ListenerToken frameToken_ = 0;
};

}  // namespace displaykit
