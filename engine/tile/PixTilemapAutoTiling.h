// The auto-tiling modes of a tile map: how a loaded map's filled cells are
// replaced by the tile that fits their neighbours.
#pragma once
#include <string>

#include "PixEnum.h"

enum class PixTilemapAutoTiling {
    // Tile values are used as loaded.
    OFF,
    // 16 tiles chosen by the four edge neighbours (values 1 to 16).
    AUTO,
    // As AUTO; a fully enclosed cell shows an open inner corner when one
    // diagonal neighbour is empty.
    ALT,
    // 47 tiles chosen by all eight neighbours (values 1 to 47).
    FULL
};
PIX_ENUM_INFO(PixTilemapAutoTiling, "pix.tile.PixTilemapAutoTiling", "OFF", "AUTO", "ALT", "FULL")

// "PixTilemapAutoTiling." followed by the mode's name.
inline std::string toString(PixTilemapAutoTiling mode) { return "PixTilemapAutoTiling." + pixEnumName(mode); }
