// How the game is drawn, fixed once at start-up: batched quads through the
// GPU (tile mode) or painting into bitmaps (blit mode).
#pragma once
#include "PixEnum.h"

enum class PixRenderMethod { DRAW_TILES, BLITTING };
PIX_ENUM_INFO(PixRenderMethod, "pix.PixRenderMethod", "DRAW_TILES", "BLITTING")
