// The engine's default loading screen, shown while the asset libraries load
// at start-up: a dark blue background with a blue light in the middle, the
// progress bar and text near the bottom, the engine logo and a glowing copy
// of it, dark corner shading and a layer of scan lines, all drawn into a
// buffer sprite scaled by 2. The logo flickers in as loading progresses and
// the whole picture fades out over the last tenth.
#pragma once
#include <memory>

#include "PixBasePreloader.h"
#include "displaykit/bitmap/BitmapData.h"

namespace displaykit {
class Bitmap;
class Sprite;
class TextField;
}  // namespace displaykit

// A 64 × 64 circular blue glow: colour 0x006EA1, opaque at the centre,
// falling off smoothly to transparent at the edges.
class GraphicLogoLight : public displaykit::BitmapData {
public:
    GraphicLogoLight(int width = 0, int height = 0);
};

// A 64 × 64 black vignette: most opaque in the four corners (about 195 of
// 255), lighter along the edges and clear over the middle.
class GraphicLogoCorners : public displaykit::BitmapData {
public:
    GraphicLogoCorners(int width = 0, int height = 0);
};

class PixPreloader : public PixBasePreloader {
public:
    std::shared_ptr<displaykit::Sprite> _buffer;
    std::shared_ptr<displaykit::Bitmap> _bmpBar;
    std::shared_ptr<displaykit::TextField> _text;
    std::shared_ptr<displaykit::Sprite> _logo;
    std::shared_ptr<displaykit::Sprite> _logoGlow;

    PixPreloader() = default;
    void init(double MinDisplayTime = 0);

    void create() override;
    void update(double percent) override;
    void destroy() override;
};
