// The kinds of draw batch on a camera's draw stack: TILES, the quad batch
// (PixDrawQuadsItem), and TRIANGLES, the triangle batch (PixDrawTrianglesItem).
#pragma once
#include "PixEnum.h"

enum class PixDrawItemType { TILES, TRIANGLES };
PIX_ENUM_INFO(PixDrawItemType, "pix.graphics.tile.PixDrawItemType", "TILES", "TRIANGLES")
