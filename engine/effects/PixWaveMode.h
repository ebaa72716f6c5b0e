// Which part of a picture a wave effect bends (see PixWaveEffect).
#pragma once
#include "PixEnum.h"

// ALL: every strip at full strength. START: strongest at the first strip,
// fading to nothing at center x length; the rest unshifted. END: unshifted up
// to center x length, then growing to full strength at the last strip.
enum class PixWaveMode { ALL, START, END };
PIX_ENUM_INFO(PixWaveMode, "pix.addons.effects.chainable.PixWaveMode", "ALL", "START", "END")
