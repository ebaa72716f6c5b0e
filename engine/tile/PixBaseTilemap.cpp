#include "PixBaseTilemap.h"

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

#include "PixAssets.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "PixReflect.h"
#include "PixStartup.h"
#include "PixStringUtil.h"
#include "PixTypedGroup.h"
#include "displaykit/Assets.h"
#include "displaykit/BitmapData.h"

const PixClass& PixBaseTilemap::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixBaseTilemap>("pix.tile.PixBaseTilemap")
            .extends<PixObject>()
            .custom(
                "auto", [](const PixBaseTilemap& m) { return Dynamic(pixEnumOrdinal(m.auto_)); },
                [](PixBaseTilemap& m, const Dynamic& v) {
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
    return std::static_pointer_cast<PixBaseTilemap>(tilemap)->overlapsWithCallback(object, callback,
                                                                                   flipCallbackParams);
}
void installTilemapPairs() { PixObject::_tilemapOverlapsWithCallback = tilemapOverlapsWithCallback; }
void removeTilemapPairs() { PixObject::_tilemapOverlapsWithCallback = nullptr; }

constexpr int OBJECT = 1;
constexpr int TILEMAP = 3;

// The masks of the eight neighbours that FULL auto-tiling can produce: a
// corner bit only ever comes with both of its edge bits.
constexpr bool isFullMask(int m) {
    auto has = [m](int bit) { return (m & bit) != 0; };
    return (!has(2) || (has(1) && has(4))) && (!has(8) || (has(4) && has(16))) &&
           (!has(32) || (has(16) && has(64))) && (!has(128) || (has(64) && has(1)));
}
constexpr std::array<int, 256> buildOffsetAutoTile() {
    std::array<int, 256> table{};
    int rank = 0;
    for (int m = 0; m < 256; m++)
        if (isFullMask(m)) table[m] = m - rank++;
    return table;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The map text cut at every line break (CR LF counting as one) together with
// the spaces and tabs around it.
std::vector<std::string_view> splitRows(std::string_view text) {
    std::vector<std::string_view> rows;
    size_t start = 0;
    const size_t n = text.size();
    for (;;) {
        const size_t lineBreak = text.find_first_of("\r\n", start);
        if (lineBreak == std::string_view::npos) break;
        size_t matchStart = lineBreak;
        while (matchStart > start && isBlank(text[matchStart - 1])) matchStart--;
        size_t matchEnd =
            lineBreak + (text[lineBreak] == '\r' && lineBreak + 1 < n && text[lineBreak + 1] == '\n' ? 2 : 1);
        while (matchEnd < n && isBlank(text[matchEnd])) matchEnd++;
        rows.push_back(text.substr(start, matchStart - start));
        start = matchEnd;
    }
    rows.push_back(text.substr(start));
    return rows;
}

std::vector<std::string_view> splitCommas(std::string_view row) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = row.find(',', start);
        if (comma == std::string_view::npos) break;
        pieces.push_back(row.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(row.substr(start));
    return pieces;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cell of map text: "0x" hexadecimal, else blanks, a sign and decimal
// digits, up to the first other character; beyond 32 bits the low bits stay.
std::optional<int> parseCell(std::string_view piece) {
    uint32_t value = 0;
    bool any = false;
    if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) {
        for (size_t i = 2; i < piece.size() && hexValue(piece[i]) >= 0; i++, any = true)
            value = value * 16 + static_cast<uint32_t>(hexValue(piece[i]));
        if (!any) return std::nullopt;
        return static_cast<int>(value);
    }
    size_t i = 0;
    while (i < piece.size() && (isBlank(piece[i]) || piece[i] == '\n' || piece[i] == '\r' ||
                                piece[i] == '\v' || piece[i] == '\f'))
        i++;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; i++, any = true)
        value = value * 10 + static_cast<uint32_t>(piece[i] - '0');
    if (!any) return std::nullopt;
    return static_cast<int>(negative ? 0u - value : value);
}

std::string mustBeImplemented(const char* hook) { return std::string(hook) + " must be implemented"; }
}  // namespace
PIX_STARTUP(PixStartup::EFFECTS, 50, "PixBaseTilemap", installTilemapPairs, removeTilemapPairs)

const std::array<int, 256> PixBaseTilemap::offsetAutoTile = buildOffsetAutoTile();

void PixBaseTilemap::init() {
    PixObject::init();
    pixType = TILEMAP;
    set_immovable(true);
    set_moves(false);
}

void PixBaseTilemap::destroy() {
    _data = nullptr;
    PixObject::destroy();
}

// --- Loading.

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFromCSV(const std::string& mapData,
                                                   const PixGraphicSource& tileGraphic, int tileWidth,
                                                   int tileHeight,
                                                   std::optional<PixTilemapAutoTiling> autoTile,
                                                   int startingIndex, int drawIndex, int collideIndex) {
    std::string text = mapData;
    std::optional<std::string> asset;
    if (displaykit::Assets::exists(mapData)) {
        asset = mapData;
        try {
            text = displaykit::Assets::getText(mapData);
        } catch (const std::exception& e) {
            throw PixError("Tile map \"" + mapData + "\" could not be read: " + e.what());
        }
    }

    _data = std::make_shared<Data>();
    std::vector<std::string_view> rows;
    for (std::string_view row : splitRows(text))
        if (!row.empty()) rows.push_back(row);
    heightInTiles = static_cast<int>(rows.size());
    widthInTiles = 0;
    for (int row = 0; row < heightInTiles; row++) {
        std::string_view line = rows[row];
        if (line.back() == ',') line.remove_suffix(1);
        std::vector<std::string_view> pieces = splitCommas(line);
        if (widthInTiles == 0) widthInTiles = static_cast<int>(pieces.size());
        for (int column = 0; column < widthInTiles; column++) {
            const bool present = column < static_cast<int>(pieces.size());
            std::optional<int> value = present ? parseCell(pieces[column]) : std::nullopt;
            if (!value) {
                std::string message = "String in row " + std::to_string(row) + ", column " +
                                      std::to_string(column) + " is not a valid integer: \"" +
                                      (present ? std::string(pieces[column]) : std::string("null")) + "\"";
                if (asset) message = "Tile map \"" + *asset + "\": " + message;
                throw PixError(message);
            }
            _data->push_back(*value);
        }
    }
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return sharedAs<PixBaseTilemap>();
}

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFromArray(const std::vector<int>& mapData, int WidthInTiles,
                                                     int HeightInTiles, const PixGraphicSource& tileGraphic,
                                                     int tileWidth, int tileHeight,
                                                     std::optional<PixTilemapAutoTiling> autoTile,
                                                     int startingIndex, int drawIndex, int collideIndex) {
    widthInTiles = WidthInTiles;
    heightInTiles = HeightInTiles;
    _data = std::make_shared<Data>(mapData);
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return sharedAs<PixBaseTilemap>();
}

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int>>& mapData,
                                                       const PixGraphicSource& tileGraphic, int tileWidth,
                                                       int tileHeight,
                                                       std::optional<PixTilemapAutoTiling> autoTile,
                                                       int startingIndex, int drawIndex, int collideIndex) {
    widthInTiles = mapData.empty() ? 0 : static_cast<int>(mapData[0].size());
    heightInTiles = static_cast<int>(mapData.size());
    _data = std::make_shared<Data>();
    for (const auto& row : mapData) _data->insert(_data->end(), row.begin(), row.end());
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return sharedAs<PixBaseTilemap>();
}

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFromGraphic(const PixGraphicSource& mapGraphic, bool invert,
                                                       int scale, std::vector<PixColor>* colorMap,
                                                       const PixGraphicSource& tileGraphic, int tileWidth,
                                                       int tileHeight,
                                                       std::optional<PixTilemapAutoTiling> autoTile,
                                                       int startingIndex, int drawIndex, int collideIndex) {
    std::shared_ptr<displaykit::BitmapData> bitmap;
    try {
        if (mapGraphic.kind() == PixGraphicSource::Kind::GRAPHIC)
            bitmap = mapGraphic.graphic()->bitmap;
        else
            bitmap = PixAssets::resolveBitmapData(mapGraphic);
    } catch (const std::exception& e) {
        throw PixError("Tile map image \"" + mapGraphic.toString() + "\" could not be read: " + e.what());
    }
    if (!bitmap) throw PixError("Tile map image \"" + mapGraphic.toString() + "\" could not be found");
    return loadMapFromCSV(PixStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap), tileGraphic, tileWidth,
                          tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

void PixBaseTilemap::loadMapHelper(const PixGraphicSource& tileGraphic, int tileWidth, int tileHeight,
                                   std::optional<PixTilemapAutoTiling> autoTile, int startingIndex,
                                   int drawIndex, int collideIndex) {
    if (!_data) _data = std::make_shared<Data>();
    for (int& v : *_data)
        if (v < 0) v = 0;
    totalTiles = static_cast<int>(_data->size());
    auto_ = autoTile.value_or(PixTilemapAutoTiling::OFF);
    _startingIndex = startingIndex > 0 ? startingIndex : 0;
    if (auto_ != PixTilemapAutoTiling::OFF) {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;

    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();

    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void PixBaseTilemap::postGraphicLoad() {
    initTileObjects();
    computeDimensions();
    updateMap();
}

void PixBaseTilemap::applyAutoTile() {
    if (auto_ == PixTilemapAutoTiling::OFF) return;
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
    if (i - w < 0 || cellFilled(i - w)) value += 1;
    if (column >= w - 1 || cellFilled(i + 1)) value += 2;
    if (i + w >= totalTiles || cellFilled(i + w)) value += 4;
    if (column <= 0 || cellFilled(i - 1)) value += 8;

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
            if (indices[j] != v) continue;
            // An index without a list of choices has nothing to pick from.
            if (!_randomChoices || j >= _randomChoices->size()) continue;
            const std::vector<int>& choices = (*_randomChoices)[j];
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
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = std::move(randomLambda);
    if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
        throw PixError(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function.");
}

// --- Cells.

int PixBaseTilemap::cellAt(int index) const {
    if (!_data || index < 0 || index >= static_cast<int>(_data->size())) return 0;
    return (*_data)[index];
}

int PixBaseTilemap::columnOf(int index) const {
    if (widthInTiles == 0) throw PixError("Division by zero");
    return index % widthInTiles;
}

int PixBaseTilemap::rowOf(int index) const {
    if (widthInTiles == 0) throw PixError("Division by zero");
    return index / widthInTiles;
}

int PixBaseTilemap::getTile(int column, int row) const {
    const int64_t index = static_cast<int64_t>(row) * widthInTiles + column;
    if (index < 0 || index > INT32_MAX) return 0;
    return cellAt(static_cast<int>(index));
}

int PixBaseTilemap::getTileByIndex(int index) const { return cellAt(index); }

bool PixBaseTilemap::setTile(int column, int row, int tile, bool updateGraphics) {
    if (column >= widthInTiles || row >= heightInTiles) return false;
    return setTileByIndex(PixNumber::wrap32(static_cast<int64_t>(row) * widthInTiles + column), tile,
                          updateGraphics);
}

bool PixBaseTilemap::setTileByIndex(int index, int tile, bool updateGraphics) {
    const int length = _data ? static_cast<int>(_data->size()) : 0;
    if (index >= length) return false;
    if (index >= 0) (*_data)[index] = tile;
    if (!updateGraphics) return true;

    setDirty(true);
    if (auto_ == PixTilemapAutoTiling::OFF) {
        updateTile(cellAt(index));
        return true;
    }
    const int w = widthInTiles;
    const int row = rowOf(index);
    const int column = columnOf(index);
    for (int r = row - 1; r <= row + 1; r++)
        for (int c = column - 1; c <= column + 1; c++) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= w) continue;
            const int cell = r * w + c;
            autoTile(cell);
            updateTile(cellAt(cell));
        }
    return true;
}

PixBaseTilemap::DataPtr PixBaseTilemap::getData(bool simple) {
    if (!simple) return _data;
    auto data = std::make_shared<Data>();
    if (_data) {
        data->reserve(_data->size());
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
    const Dynamic callbackValue = tileCallbackToDynamic(callback);
    const Dynamic filterValue = tileFilterToDynamic(callbackFilter);
    for (int i = tile; i < end; i++) {
        const ObjectPtr& object = _tileObjects[i];
        if (!object) continue;
        object->set_allowCollisions(allowCollisions);
        if (!PixReflect::setField(*object, "callbackFunction", callbackValue) ||
            !PixReflect::setField(*object, "filter", filterValue))
            throw PixError(
                "The tile objects of a tile map need the fields \"callbackFunction\" and \"filter\"; " +
                object->pixClass().name() + " has not both");
    }
}

Dynamic PixBaseTilemap::tileCallbackToDynamic(const TileCallback& callback) {
    if (!callback) return Dynamic();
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
    return value.isString() ? PixClass::byName(value.str()) : nullptr;
}

// --- Queries and paths.

std::optional<std::vector<int>> PixBaseTilemap::getTileInstances(int tile) const {
    std::vector<int> cells;
    const int64_t count = static_cast<int64_t>(widthInTiles) * heightInTiles;
    for (int64_t i = 0; i < count; i++)
        if (cellAt(static_cast<int>(i)) == tile) cells.push_back(static_cast<int>(i));
    if (cells.empty()) return std::nullopt;
    return cells;
}

PixObject::RectPtr PixBaseTilemap::getBounds(RectPtr bounds) {
    if (!bounds) bounds = PixRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

std::optional<PixBaseTilemap::PointList> PixBaseTilemap::findPath(PointPtr start, PointPtr end, bool simplify,
                                                                  bool raySimplify, int diagonalPolicy) {
    auto giveBack = [&] {
        start->putWeak();
        end->putWeak();
    };
    const int startIndex = getTileIndexByCoords(start);
    const int endIndex = getTileIndexByCoords(end);
    if (getTileCollisions(cellAt(startIndex)) > 0 || getTileCollisions(cellAt(endIndex)) > 0) {
        giveBack();
        return std::nullopt;
    }
    std::optional<std::vector<int>> distances =
        computePathDistance(startIndex, endIndex, diagonalPolicy, true);
    if (!distances) {
        giveBack();
        return std::nullopt;
    }
    PointList points;
    walkPath(*distances, endIndex, points);
    points.back()->copyFrom(start);
    points.front()->copyFrom(end);

    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);

    PointList path;
    path.reserve(points.size());
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it) path.push_back(*it);
    return path;
}

std::optional<std::vector<int>> PixBaseTilemap::computePathDistance(int startIndex, int endIndex,
                                                                    int diagonalPolicy, bool stopOnEnd) {
    const int w = widthInTiles;
    const int h = heightInTiles;
    columnOf(startIndex);  // a map of width 0 has no columns
    const int64_t count = static_cast<int64_t>(w) * h;
    // Neither end is checked by the search itself; a cell off the map has no path.
    if (startIndex < 0 || startIndex >= count || endIndex < 0 || endIndex >= count) return std::nullopt;

    std::vector<int> distances(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) distances[i] = getTileCollisions(cellAt(i)) != 0 ? SOLID : UNVISITED;
    distances[startIndex] = 0;

    int distance = 1;
    std::vector<int> frontier{startIndex};
    std::vector<int> layer;
    bool found = false;
    auto take = [&](int target) {
        if (distances[target] == UNVISITED) {
            distances[target] = distance;
            frontier.push_back(target);
        }
    };
    auto open = [&](int cell) { return distances[cell] != SOLID; };

    while (!frontier.empty()) {
        layer.swap(frontier);
        frontier.clear();
        for (int c : layer) {
            if (c == endIndex) {
                found = true;
                if (stopOnEnd) {
                    frontier.clear();
                    break;
                }
            }
            const int row = c / w, column = c % w;
            const bool up = row > 0, down = row<h - 1, left = column> 0, right = column < w - 1;
            if (up) take(c - w);
            if (right) take(c + 1);
            if (down) take(c + w);
            if (left) take(c - 1);
            if (diagonalPolicy == DIAGONAL_NONE) continue;
            const bool wide = diagonalPolicy == DIAGONAL_WIDE;
            if (up && right && (!wide || (open(c - w) && open(c + 1)))) take(c - w + 1);
            if (down && right && (!wide || (open(c + w) && open(c + 1)))) take(c + w + 1);
            if (down && left && (!wide || (open(c + w) && open(c - 1)))) take(c + w - 1);
            if (up && left && (!wide || (open(c - w) && open(c - 1)))) take(c - w - 1);
        }
        distance++;
    }
    if (!found) return std::nullopt;
    return distances;
}

void PixBaseTilemap::walkPath(const std::vector<int>& data, int start, PointList& points) {
    const int w = widthInTiles;
    const int h = heightInTiles;
    const int size = static_cast<int>(data.size());
    int c = start;
    for (;;) {
        points.push_back(getTileCoordsByIndex(c, true));
        if (c < 0 || c >= size || data[c] == 0) return;
        const int row = rowOf(c), column = columnOf(c);
        const bool up = row > 0, down = row<h - 1, left = column> 0, right = column < w - 1;
        const int candidates[8][2] = {
            {up, c - w},
            {right, c + 1},
            {down, c + w},
            {left, c - 1},
            {up && right, c - w + 1},
            {right && down, c + w + 1},
            {down && left, c + w - 1},
            {left && up, c - w - 1},
        };
        int next = -1;
        for (const auto& [allowed, n] : candidates)
            if (allowed && n >= 0 && n < size && data[n] >= 0 && data[n] < data[c]) {
                next = n;
                break;
            }
        if (next < 0) return;
        c = next;
    }
}

void PixBaseTilemap::simplifyPath(PointList& points) {
    if (points.empty()) return;
    PointPtr last = points[0];
    for (size_t i = 1; i + 1 < points.size(); i++) {
        const PointPtr node = points[i];
        const PointPtr& next = points[i + 1];
        if (!node || !next || !last) continue;
        // A ratio that is not a number differs from every other one.
        if (last->x == next->x || last->y == next->y ||
            (node->x - last->x) / (node->y - last->y) == (node->x - next->x) / (node->y - next->y))
            points[i] = nullptr;
        else
            last = node;
    }
}

void PixBaseTilemap::raySimplifyPath(PointList& points) {
    if (points.empty()) return;
    // Walk on from the last point kept: while the ray from it reaches a point,
    // the point before that one is not needed.
    PointPtr source = points[0];
    int previous = -1;
    for (int i = 1; i < static_cast<int>(points.size()); i++) {
        const PointPtr node = points[i];
        if (!node) continue;
        if (ray(source, node, _point, 1)) {
            if (previous >= 0) points[previous] = nullptr;
        } else if (previous >= 0) {
            source = points[previous];
        }
        previous = i;
    }
}

// --- Overlaps.

bool PixBaseTilemap::overlaps(BasicPtr objectOrGroup, bool inScreenSpace, CameraPtr camera) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        return PixGroup::overlaps(
            [this](BasicPtr m, double X, double Y, bool s, CameraPtr c) {
                return tilemapOverlapsCallback(std::move(m), X, Y, s, std::move(c));
            },
            group, 0, 0, inScreenSpace, std::move(camera));
    }
    return tilemapOverlapsCallback(std::move(objectOrGroup), 0, 0, false, nullptr);
}

bool PixBaseTilemap::overlapsAt(double X, double Y, BasicPtr objectOrGroup, bool inScreenSpace,
                                CameraPtr camera) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        return PixGroup::overlaps(
            [this](BasicPtr m, double mx, double my, bool s, CameraPtr c) {
                return tilemapOverlapsAtCallback(std::move(m), mx, my, s, std::move(c));
            },
            group, X, Y, inScreenSpace, std::move(camera));
    }
    return tilemapOverlapsAtCallback(std::move(objectOrGroup), X, Y, inScreenSpace, std::move(camera));
}

bool PixBaseTilemap::tilemapOverlapsCallback(BasicPtr objectOrGroup, double, double, bool inScreenSpace,
                                             CameraPtr camera) {
    if (!objectOrGroup) return false;
    if (objectOrGroup->pixType == OBJECT || objectOrGroup->pixType == TILEMAP)
        return overlapsWithCallback(std::static_pointer_cast<PixObject>(objectOrGroup));
    // Only groups come back through overlaps: a basic object that is not
    // positioned overlaps no tile (and would otherwise loop here for ever).
    if (!PixGroup::resolveGroup(objectOrGroup)) return false;
    return overlaps(std::move(objectOrGroup), inScreenSpace, std::move(camera));
}

bool PixBaseTilemap::tilemapOverlapsAtCallback(BasicPtr objectOrGroup, double X, double Y, bool inScreenSpace,
                                               CameraPtr camera) {
    if (!objectOrGroup) return false;
    if (objectOrGroup->pixType == OBJECT || objectOrGroup->pixType == TILEMAP) {
        _point->set(X, Y);
        return overlapsWithCallback(std::static_pointer_cast<PixObject>(objectOrGroup), nullptr, false,
                                    _point);
    }
    if (!PixGroup::resolveGroup(objectOrGroup)) return false;
    return overlapsAt(X, Y, std::move(objectOrGroup), inScreenSpace, std::move(camera));
}

bool PixBaseTilemap::overlapsPoint(PointPtr point, bool inScreenSpace, CameraPtr camera) {
    if (!inScreenSpace) return tileAtPointAllowsCollisions(point);
    if (!camera) camera = PixG::camera;
    // The caller's point stays as it was; a pooled copy is moved instead.
    PointPtr moved = PixPoint::get(point->x - camera->scroll->x, point->y - camera->scroll->y);
    struct GiveBack {
        PointPtr moved, point;
        ~GiveBack() {
            moved->put();
            point->putWeak();
        }
    } giveBack{moved, point};
    return tileAtPointAllowsCollisions(moved);
}

bool PixBaseTilemap::tileAtPointAllowsCollisions(PointPtr point) {
    const int index = getTileIndexByCoords(std::move(point));
    if (!_data || index < 0 || index >= static_cast<int>(_data->size())) return false;
    return getTileCollisions((*_data)[index]) > 0;
}

// --- Hooks of a concrete tile map.

void PixBaseTilemap::updateTile(int) { throw PixError(mustBeImplemented("updateTile")); }
void PixBaseTilemap::cacheGraphics(int, int, const PixGraphicSource&) {
    throw PixError(mustBeImplemented("cacheGraphics"));
}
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
void PixBaseTilemap::setDirty(bool) { throw PixError(mustBeImplemented("setDirty")); }
bool PixBaseTilemap::ray(PointPtr, PointPtr, PointPtr, double) { throw PixError(mustBeImplemented("ray")); }
