// Which way the strips of a wave effect move (see PixWaveEffect).
#pragma once
#include "PixEnum.h"

// HORIZONTAL: the strips are rows moved along x; VERTICAL: columns moved along y.
enum class PixWaveDirection { HORIZONTAL, VERTICAL };
PIX_ENUM_INFO(PixWaveDirection, "pix.addons.effects.chainable.PixWaveDirection", "HORIZONTAL", "VERTICAL")
