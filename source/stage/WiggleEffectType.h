// The five kinds of wave of the wiggle effect; the ordinals are the shader's
// effect-type constants.
#pragma once
#include "PixEnum.h"

enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };
PIX_ENUM_INFO(WiggleEffectType, "WiggleEffectType", "DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL",
              "HEAT_WAVE_VERTICAL", "FLAG")
