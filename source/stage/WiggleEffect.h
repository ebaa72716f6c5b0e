// The wave distortion of a sprite's picture: owns one WiggleShader, keeps the
// wave settings and writes each into its uniform when set. A new effect has
// amplitude 0 and so changes nothing on screen.
//
//   auto wiggle = make<WiggleEffect>();
//   wiggle->set_effectType(WiggleEffectType::FLAG);
//   wiggle->set_waveAmplitude(0.01);
//   sprite->shader = wiggle->shader;
//   wiggle->update(elapsed);   // moves the waves
#pragma once
#include <memory>
#include <optional>

#include "PixReflectable.h"
#include "WiggleEffectType.h"

class WiggleShader;

class WiggleEffect : public PixReflectable {
    PIX_CLASS(WiggleEffect)
public:
    std::shared_ptr<WiggleShader> shader;
    // None only after set_effectType with none.
    std::optional<WiggleEffectType> effectType = WiggleEffectType::DREAMY;
    // Phase change in radians per unit of uTime.
    double waveSpeed = 0;
    // Radians per texture-coordinate unit (1 unit is the whole texture).
    double waveFrequency = 0;
    // Displacement in texture-coordinate units.
    double waveAmplitude = 0;

    WiggleEffect() = default;
    void init();

    // Writes the case's position among the case names (none: -1).
    std::optional<WiggleEffectType> set_effectType(std::optional<WiggleEffectType> value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);
    // Adds elapsed to uTime, in whatever unit the caller uses.
    void update(double elapsed);
};
