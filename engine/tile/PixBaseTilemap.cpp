// The tile map's base: its class, life, cells and tile properties, and the
// hooks a concrete tile map implements. Loading, auto-tiling, paths and
// overlaps are in files of their own.
#include "PixBaseTilemap.h"

#include <cstdint>

#include "PixBaseTilemapDetail.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixNumber.h"
#include "PixReflect.h"
#include "PixStartup.h"

const PixClass& PixBaseTilemap::staticClass() {
    // Built on the first call and kept for the rest of the run. The strings are the names by which
    // reflection finds each member, so renaming a member leaves them alone, but changing a string
    // breaks lookups by name.
    static const PixClass& cls =
        PixClass::define<PixBaseTilemap>("pix.tile.PixBaseTilemap")
            .extends<PixObject>()
            .custom(
                "auto", [](const PixBaseTilemap& m) { return Dynamic(pixEnumOrdinal(m.auto_)); },
                [](PixBaseTilemap& m, const Dynamic& v) {
                    // Accepts a case name or a number. An unknown name gives OFF; a number keeps
                    // only its two lowest bits, so 5 is read as 1 and the cast value stays within
                    // 0 to 3.
                    m.auto_ = v.isString() ? pixEnumFromName<PixTilemapAutoTiling>(v.str()).value_or(
                                                 PixTilemapAutoTiling::OFF)
                                           : static_cast<PixTilemapAutoTiling>(v.asInt() & 3);
                })
            .field("widthInTiles", &PixBaseTilemap::widthInTiles)
            .field("heightInTiles", &PixBaseTilemap::heightInTiles)
            .field("totalTiles", &PixBaseTilemap::totalTiles)
            .field("customTileRemap", &PixBaseTilemap::customTileRemap)
            .field("_randomIndices", &PixBaseTilemap::_randomIndices)
            .field("_startingIndex", &PixBaseTilemap::_startingIndex)
            .field("_drawIndex", &PixBaseTilemap::_drawIndex)
            .field("_collideIndex", &PixBaseTilemap::_collideIndex)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBaseTilemap)

namespace {
bool tilemapOverlapsWithCallback(const PixObject::ObjectPtr& tilemap, const PixObject::ObjectPtr& object,
                                 const PixObject::PairTest& callback, bool flipCallbackParams) {
    // The cast is unchecked, so the first argument must really be a tile map. The virtual call
    // then reaches the concrete map's test.
    return std::static_pointer_cast<PixBaseTilemap>(tilemap)->overlapsWithCallback(object, callback,
                                                                                   flipCallbackParams);
}
// PixObject reaches tile maps only through this function pointer, so its own code needs no
// knowledge of this class. The pair is registered below, and the removal puts the pointer back to
// null.
void installTilemapPairs() { PixObject::_tilemapOverlapsWithCallback = tilemapOverlapsWithCallback; }
void removeTilemapPairs() { PixObject::_tilemapOverlapsWithCallback = nullptr; }

std::string mustBeImplemented(const char* hook) { return std::string(hook) + " must be implemented"; }
}  // namespace
PIX_STARTUP(PixStartup::EFFECTS, 50, "PixBaseTilemap", installTilemapPairs, removeTilemapPairs)

void PixBaseTilemap::init() {
    // The base set-up runs first, so that nothing it sets can replace the kind and the two flags
    // chosen here.
    PixObject::init();
    pixType = TILEMAP;
    set_immovable(true);
    set_moves(false);
}

void PixBaseTilemap::destroy() {
    // Drops only this map's share of the cells: a list handed out by getData(false) lives on with
    // its holder. Afterwards cellAt reads 0 for every index.
    _data = nullptr;
    PixObject::destroy();
}

// --- Cells.

int PixBaseTilemap::cellAt(int index) const {
    if (!_data || index < 0 || index >= static_cast<int>(_data->size())) return 0;
    return (*_data)[index];
}

int PixBaseTilemap::columnOf(int index) const {
    // Integer division by zero is undefined in C++, so a map without columns is turned into an
    // error first. With a width of 5, cell 13 is column 3 of row 2.
    if (widthInTiles == 0) throw PixError("Division by zero");
    return index % widthInTiles;
}

int PixBaseTilemap::rowOf(int index) const {
    if (widthInTiles == 0) throw PixError("Division by zero");
    return index / widthInTiles;
}

int PixBaseTilemap::getTile(int column, int row) const {
    // The product is formed in 64 bits so that a huge row cannot overflow before the range test.
    // With a width of 5, column 7 of row 0 reads cell 7, which is column 2 of row 1.
    const int64_t index = static_cast<int64_t>(row) * widthInTiles + column;
    if (index < 0 || index > INT32_MAX) return 0;
    return cellAt(static_cast<int>(index));
}

int PixBaseTilemap::getTileByIndex(int index) const { return cellAt(index); }

bool PixBaseTilemap::setTile(int column, int row, int tile, bool updateGraphics) {
    if (column >= widthInTiles || row >= heightInTiles) return false;
    // Multiplies in 64 bits and then folds the result to a 32-bit index, so no signed overflow
    // occurs on the way.
    return setTileByIndex(PixNumber::wrap32(static_cast<int64_t>(row) * widthInTiles + column), tile,
                          updateGraphics);
}

bool PixBaseTilemap::setTileByIndex(int index, int tile, bool updateGraphics) {
    const int length = _data ? static_cast<int>(_data->size()) : 0;
    if (index >= length) return false;
    if (index >= 0) (*_data)[index] = tile;
    // Without updateGraphics only the number changes: no hook is called, and under auto-tiling the
    // neighbours keep the tiles they had.
    if (!updateGraphics) return true;

    setDirty(true);
    if (auto_ == PixTilemapAutoTiling::OFF) {
        // The hook takes a tile value, not a cell index, so the value is read back from the cell.
        updateTile(cellAt(index));
        return true;
    }
    const int w = widthInTiles;
    const int row = rowOf(index);
    const int column = columnOf(index);
    // Visits the three by three block around the cell. Testing row and column separately keeps the
    // block from wrapping into the next row: in a map 5 wide and 3 high, cell 5 (column 0 of row
    // 1) leads to six cells, not nine.
    for (int r = row - 1; r <= row + 1; r++)
        for (int c = column - 1; c <= column + 1; c++) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= w) continue;
            const int cell = r * w + c;
            // Tiling comes first because it may replace the value that updateTile is then given.
            // For the changed cell it matters only whether the caller stored zero or not, since a
            // non-zero value is overwritten by the tile its neighbours call for.
            autoTile(cell);
            updateTile(cellAt(cell));
        }
    return true;
}

PixBaseTilemap::DataPtr PixBaseTilemap::getData(bool simple) {
    // This can be null before a load, whereas the simple form gives an empty list then.
    if (!simple) return _data;
    auto data = std::make_shared<Data>();
    if (_data) {
        data->reserve(_data->size());
        // Any collision flag counts, so a tile that is solid on one side only is also marked 1.
        for (int v : *_data) data->push_back(getTileCollisions(v) > 0 ? 1 : 0);
    }
    return data;
}

int PixBaseTilemap::getTileCollisions(int tile) const {
    // A value without a tile object collides with nothing.
    if (tile < 0 || tile >= static_cast<int>(_tileObjects.size()) || !_tileObjects[tile]) return NONE;
    return _tileObjects[tile]->allowCollisions;
}

void PixBaseTilemap::setTileProperties(int tile, int allowCollisions, TileCallback callback,
                                       const PixClass* callbackFilter, int range) {
    if (range <= 0) range = 1;
    // The end is exclusive and held in 64 bits, so a large range cannot overflow. With four tile
    // objects, tile 2 and range 2 end at 4 and pass; range 3 ends at 5 and throws.
    const int64_t end = static_cast<int64_t>(tile) + range;
    const int count = static_cast<int>(_tileObjects.size());
    if (end > count)
        throw PixError("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                       std::to_string(count) + ". Please verify the Tile (" + std::to_string(tile) +
                       ") and Range (" + std::to_string(range) + ") parameters.");
    if (tile < 0)
        throw PixError("Index " + std::to_string(tile) +
                       " is below the first tile index of 0. Please verify the Tile (" +
                       std::to_string(tile) + ") and Range (" + std::to_string(range) + ") parameters.");
    // Converted once, so the objects in the range are all given the same two values.
    const Dynamic callbackValue = tileCallbackToDynamic(callback);
    const Dynamic filterValue = tileFilterToDynamic(callbackFilter);
    for (int i = tile; i < end; i++) {
        const ObjectPtr& object = _tileObjects[i];
        // The list may have gaps; a value without an object is passed over.
        if (!object) continue;
        object->set_allowCollisions(allowCollisions);
        // Written by name because the class of the tile objects is known only to the concrete map.
        // A false result means the object lacks the field, and the error then names its class.
        if (!PixReflect::setField(*object, "callbackFunction", callbackValue) ||
            !PixReflect::setField(*object, "filter", filterValue))
            throw PixError(
                "The tile objects of a tile map need the fields \"callbackFunction\" and \"filter\"; " +
                object->pixClass().name() + " has not both");
    }
}

Dynamic PixBaseTilemap::tileCallbackToDynamic(const TileCallback& callback) {
    if (!callback) return Dynamic();
    // The callback travels as a shared copy inside an opaque value. Reading it back needs exactly
    // the same type, so both conversions must change together if TileCallback does.
    return Dynamic::opaque(std::make_shared<TileCallback>(callback));
}

PixBaseTilemap::TileCallback PixBaseTilemap::tileCallbackFromDynamic(const Dynamic& value) {
    if (auto callback = value.opaqueAs<TileCallback>()) return *callback;
    return nullptr;
}

Dynamic PixBaseTilemap::tileFilterToDynamic(const PixClass* filter) {
    if (!filter) return Dynamic();
    return Dynamic(filter->name());
}

const PixClass* PixBaseTilemap::tileFilterFromDynamic(const Dynamic& value) {
    // Anything but a string, including the null written for no filter, reads as no filter.
    return value.isString() ? PixClass::byName(value.str()) : nullptr;
}

// --- Hooks of a concrete tile map.

void PixBaseTilemap::updateTile(int) { throw PixError(mustBeImplemented("updateTile")); }
void PixBaseTilemap::cacheGraphics(int, int, const PixGraphicSource&) {
    throw PixError(mustBeImplemented("cacheGraphics"));
}
// The hooks throw instead of being pure virtual, so the base can be created and registered by
// itself, but a load on it ends in an error once cacheGraphics is reached.
void PixBaseTilemap::initTileObjects() { throw PixError(mustBeImplemented("initTileObjects")); }
void PixBaseTilemap::updateMap() { throw PixError(mustBeImplemented("updateMap")); }
void PixBaseTilemap::computeDimensions() { throw PixError(mustBeImplemented("computeDimensions")); }
int PixBaseTilemap::getTileIndexByCoords(PointPtr) {
    throw PixError(mustBeImplemented("getTileIndexByCoords"));
}
PixObject::PointPtr PixBaseTilemap::getTileCoordsByIndex(int, bool) {
    throw PixError(mustBeImplemented("getTileCoordsByIndex"));
}
bool PixBaseTilemap::overlapsWithCallback(ObjectPtr, OverlapCallback, bool, PointPtr) {
    throw PixError(mustBeImplemented("overlapsWithCallback"));
}
// setTileByIndex calls this whenever graphics are to be updated, so on the bare base cells can be
// set only with updateGraphics false.
void PixBaseTilemap::setDirty(bool) { throw PixError(mustBeImplemented("setDirty")); }
bool PixBaseTilemap::ray(PointPtr, PointPtr, PointPtr, double) { throw PixError(mustBeImplemented("ray")); }
