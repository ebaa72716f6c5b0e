// The sprite shader of the wiggle effect: each pixel samples the texture at a
// coordinate pushed sideways and/or up and down by a sine wave whose phase is
// uTime x uSpeed. Coordinates are in whole-texture units; the texel goes out
// as sampled, without the sprite's alpha or colour transform.
#pragma once
#include "PixGraphicsShader.h"

class WiggleShader : public PixGraphicsShader {
public:
    Parameter uTime;
    Parameter effectType;
    Parameter uSpeed;
    Parameter uFrequency;
    Parameter uWaveAmplitude;

    WiggleShader();

    // The fragment source: the engine shader's header, the wave uniforms and
    // constants, sineWave and main.
    static const std::string& fragmentSource();
};
