// Auto-tiling of loaded tiles (16 tiles, or 47 with inner corners), custom
// remapping and random variation.
#include <utility>

#include "PixBaseTilemap.h"
#include "PixError.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixRandom.h"

namespace {

// The masks of the eight neighbours that FULL auto-tiling can produce: a
// corner bit only ever comes with both of its edge bits.
constexpr bool isFullMask(int m) {
    // The bits run clockwise from the cell above: 1 up, 2 up-right, 4 right, 8 down-right, 16
    // down, 32 down-left, 64 left, 128 up-left. Mask 7 passes, while 3 fails because bit 2 also
    // needs bit 4.
    auto has = [m](int bit) { return (m & bit) != 0; };
    return (!has(2) || (has(1) && has(4))) && (!has(8) || (has(4) && has(16))) &&
           (!has(32) || (has(16) && has(64))) && (!has(128) || (has(64) && has(1)));
}
constexpr std::array<int, 256> buildOffsetAutoTile() {
    std::array<int, 256> table{};
    // Counts the valid masks met so far. Masks 0, 1 and 4 come before 5, so 5 has rank 3 and its
    // entry is 5 - 3 = 2.
    int rank = 0;
    for (int m = 0; m < 256; m++)
        if (isFullMask(m)) table[m] = m - rank++;
    return table;
}

}  // namespace

const std::array<int, 256> PixBaseTilemap::offsetAutoTile = buildOffsetAutoTile();

void PixBaseTilemap::applyAutoTile() {
    if (auto_ == PixTilemapAutoTiling::OFF) return;
    // Cells are rewritten in place. This works because a filled cell gets a tile of 1 or more and
    // an empty one stays 0, so later cells still see the same neighbours as filled.
    for (int i = 0; i < totalTiles; i++) autoTile(i);
}

void PixBaseTilemap::autoTile(int i) {
    if (!_data || i < 0 || i >= static_cast<int>(_data->size()) || (*_data)[i] == 0) return;
    if (auto_ == PixTilemapAutoTiling::FULL) {
        autoTileFull(i);
        return;
    }
    const int w = widthInTiles;
    const int column = columnOf(i);
    (*_data)[i] = 0;
    int value = 0;
    // Each filled edge adds its bit: 1 up, 2 right, 4 down, 8 left. Places outside the map count
    // as filled, so a top-left cell with nothing to its right or below has 1 + 8 = 9 and becomes
    // tile 10.
    if (i - w < 0 || cellFilled(i - w)) value += 1;
    // The column test comes first, so that i + 1 is never read from the start of the next row.
    if (column >= w - 1 || cellFilled(i + 1)) value += 2;
    if (i + w >= totalTiles || cellFilled(i + w)) value += 4;
    if (column <= 0 || cellFilled(i - 1)) value += 8;

    // With all four edges filled, ALT looks for an open corner inside the map and swaps 15 for 1,
    // 2, 4 or 8, giving tile 2, 3, 5 or 9. When several corners are open the last matching test
    // wins.
    if (auto_ == PixTilemapAutoTiling::ALT && value == 15) {
        if (column > 0 && i + w < totalTiles && !cellFilled(i + w - 1)) value = 1;
        if (column > 0 && i - w >= 0 && !cellFilled(i - w - 1)) value = 2;
        if (column < w - 1 && i - w >= 0 && !cellFilled(i - w + 1)) value = 4;
        if (column < w - 1 && i + w < totalTiles && !cellFilled(i + w + 1)) value = 8;
    }
    (*_data)[i] = value + 1;
}

void PixBaseTilemap::autoTileFull(int i) {
    if (!_data || i < 0 || i >= static_cast<int>(_data->size())) return;
    const int w = widthInTiles;
    const int column = columnOf(i);
    (*_data)[i] = 0;

    // Places beyond the map count as filled, and these tests stand before the cell reads below so
    // that a neighbour is not taken from another row.
    const bool wallUp = i - w < 0;
    const bool wallRight = column >= w - 1;
    const bool wallDown = i + w >= totalTiles;
    const bool wallLeft = column <= 0;

    const bool up = wallUp || cellFilled(i - w);
    const bool upRight = wallUp || wallRight || cellFilled(i - w + 1);
    const bool right = wallRight || cellFilled(i + 1);
    const bool rightDown = wallRight || wallDown || cellFilled(i + w + 1);
    const bool down = wallDown || cellFilled(i + w);
    const bool downLeft = wallDown || wallLeft || cellFilled(i + w - 1);
    const bool left = wallLeft || cellFilled(i - 1);
    const bool leftUp = wallLeft || wallUp || cellFilled(i - w - 1);

    int mask = 0;
    if (up) mask += 1;
    // A corner counts only between two filled edges, which keeps the mask among those ranked in
    // offsetAutoTile. Up and right alone make 5, less offset 2, plus 1: tile 4. With their corner
    // the mask is 7, its offset 3, and the tile 5.
    if (upRight && up && right) mask += 2;
    if (right) mask += 4;
    if (rightDown && right && down) mask += 8;
    if (down) mask += 16;
    if (downLeft && down && left) mask += 32;
    if (left) mask += 64;
    if (leftUp && left && up) mask += 128;

    (*_data)[i] = mask - offsetAutoTile[mask] + 1;
}

void PixBaseTilemap::applyCustomRemap() {
    if (!customTileRemap || !_data) return;
    const int length = static_cast<int>(customTileRemap->size());
    for (int i = 0; i < totalTiles && i < static_cast<int>(_data->size()); i++) {
        const int v = (*_data)[i];
        // With a table of 0, 5, 7 a cell of 1 becomes 5, while a cell of 3 lies past the table and
        // stays 3.
        if (v < length) (*_data)[i] = v < 0 ? 0 : (*customTileRemap)[v];
    }
}

void PixBaseTilemap::randomizeIndices() {
    if (!_randomIndices || !_data) return;
    RandomFunction random = _randomLambda ? _randomLambda : [] { return PixG::random->float_(); };
    const std::vector<int>& indices = *_randomIndices;
    for (int i = 0; i < totalTiles && i < static_cast<int>(_data->size()); i++) {
        const int v = (*_data)[i];
        int result = v;
        for (size_t j = 0; j < indices.size(); j++) {
            // Compared with the cell's value from before the loop, so a pick is not itself picked
            // from again. If a value is listed twice, the later entry's pick stays.
            if (indices[j] != v) continue;
            // An index without a list of choices has nothing to pick from.
            if (!_randomChoices || j >= _randomChoices->size()) continue;
            const std::vector<int>& choices = (*_randomChoices)[j];
            // Scales the draw to a position in the list. An empty list, or a source that strays
            // outside [0, 1), leads to 0, the empty cell.
            const int k = PixNumber::toInt(random() * static_cast<double>(choices.size()));
            result = k >= 0 && k < static_cast<int>(choices.size()) ? choices[k] : 0;
        }
        (*_data)[i] = result;
    }
}

void PixBaseTilemap::setCustomTileMappings(std::optional<std::vector<int>> mappings,
                                           std::optional<std::vector<int>> randomIndices,
                                           std::optional<std::vector<std::vector<int>>> randomChoices,
                                           RandomFunction randomLambda) {
    // All four settings are replaced together, so a call with mappings alone also switches off an
    // earlier random variation.
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = std::move(randomLambda);
    if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
        throw PixError(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function.");
}
