// A member of an effect chain that bends a picture into a travelling sine
// wave: the picture is cut into strips one pixel thick (rows or columns), each
// strip moves sideways by an amount that follows a sine of its index and of
// the effect's clock, and the result comes back on a bitmap larger by the
// strength on both sides, with the offset that keeps the picture in place.
//
//   auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 10);
//   auto sprite = make<PixEffectSprite>(hero, effectList({wave}));
#pragma once
#include <memory>
#include <optional>

#include "IPixEffect.h"
#include "PixReflectable.h"
#include "PixWaveDirection.h"
#include "PixWaveMode.h"

namespace displaykit {
class Point;
class Rectangle;
}  // namespace displaykit

class PixWaveEffect : public PixReflectable, public IPixEffect {
    PIX_CLASS(PixWaveEffect)
public:
    using PointPtr = std::shared_ptr<PixPoint>;

    bool active = true;
    // Set by every apply: (-strength, 0) for HORIZONTAL, (0, -strength) for VERTICAL.
    PointPtr offset;
    PixWaveMode mode = PixWaveMode::ALL;
    // The clock advances by elapsed x speed.
    double speed = 3;
    // For START and END: where the wave ends or begins, as a fraction of the strip count.
    double center = 0.5;
    PixWaveDirection direction = PixWaveDirection::HORIZONTAL;
    // Strips per radian of the wave.
    int wavelength = 5;
    // Largest shift in pixels, and the margin added on each side.
    int strength = 10;
    // Phase added to every odd strip, as a fraction of a full cycle (0..1).
    double interlaceOffset = 0;
    double _time = 0;
    // Destination point and source rectangle of the strip copies, reused.
    std::shared_ptr<displaykit::Point> _flashPoint;
    std::shared_ptr<displaykit::Rectangle> _flashRect;
    // The working bitmap, reused while it is large enough.
    BitmapPtr _pixels;

    PixWaveEffect();
    ~PixWaveEffect() override;
    // A missing mode or direction takes the default.
    void init(std::optional<PixWaveMode> Mode = PixWaveMode::ALL, int Strength = 10, double Center = 0.5,
              double Speed = 3, int Wavelength = 5,
              std::optional<PixWaveDirection> Direction = PixWaveDirection::HORIZONTAL,
              double InterlaceOffset = 0);

    void destroy() override;
    void update(double elapsed) override;
    // Disposes the bitmap it is given and returns a new one.
    BitmapPtr apply(BitmapPtr bitmap) override;
    bool get_active() const override { return active; }
    PointPtr get_offset() const override { return offset; }

    // The sine factor of strip p.
    double calculateOffset(double p) const;
    // Stores and returns the value clamped to 0..1.
    double set_interlaceOffset(double value);
};
