// Loading a tile map from map text, a list of tiles, rows of tiles or an image,
// with row errors naming the asset.
#include <cstdint>
#include <exception>
#include <string_view>

#include "PixAssets.h"
#include "PixBaseTilemap.h"
#include "PixError.h"
#include "PixGraphic.h"
#include "PixStringUtil.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The map text cut at every line break (CR LF counting as one) together with
// the spaces and tabs around it.
std::vector<std::string_view> splitRows(std::string_view text) {
    // The rows are views into the caller's text, which must outlive them. "1,2 \r\n\t3,4" gives
    // "1,2" and "3,4"; two breaks in a row give an empty row between them.
    std::vector<std::string_view> rows;
    size_t start = 0;
    const size_t n = text.size();
    for (;;) {
        const size_t lineBreak = text.find_first_of("\r\n", start);
        if (lineBreak == std::string_view::npos) break;
        // Walks back over the blanks before the break, but not past the start of this row.
        size_t matchStart = lineBreak;
        while (matchStart > start && isBlank(text[matchStart - 1])) matchStart--;
        size_t matchEnd =
            lineBreak + (text[lineBreak] == '\r' && lineBreak + 1 < n && text[lineBreak + 1] == '\n' ? 2 : 1);
        while (matchEnd < n && isBlank(text[matchEnd])) matchEnd++;
        rows.push_back(text.substr(start, matchStart - start));
        start = matchEnd;
    }
    // What follows the last break; it is empty when the text ends with one.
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
    // There is one piece more than there are commas: "1,,2" gives "1", an empty piece and "2".
    // parseCell rejects the empty one.
    pieces.push_back(row.substr(start));
    return pieces;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // A negative result ends the digit loop in parseCell.
    return -1;
}

// A cell of map text: "0x" hexadecimal, else blanks, a sign and decimal
// digits, up to the first other character; beyond 32 bits the low bits stay.
std::optional<int> parseCell(std::string_view piece) {
    // Unsigned arithmetic wraps where signed overflow would be undefined. "0xFFFFFFFF" comes out
    // as -1, which loadMapHelper later turns into 0.
    uint32_t value = 0;
    // Tells a real "0" from a piece without digits, as both leave the value at 0.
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
    // Steps past the sign and remembers a minus, so "-12abc" is read as -12 and the letters are
    // ignored.
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; i++, any = true)
        value = value * 10 + static_cast<uint32_t>(piece[i] - '0');
    if (!any) return std::nullopt;
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFromCSV(const std::string& mapData,
                                                   const PixGraphicSource& tileGraphic, int tileWidth,
                                                   int tileHeight,
                                                   std::optional<PixTilemapAutoTiling> autoTile,
                                                   int startingIndex, int drawIndex, int collideIndex) {
    // A local copy that the row and piece views below point into, so it must not change while they
    // are in use.
    std::string text = mapData;
    std::optional<std::string> asset;
    // The argument is tried as an asset id first and taken as map text only if no such asset
    // exists.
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
    // Empty rows are dropped, so blank lines and a final line break add no height. It also
    // guarantees that line.back() below has a character to read.
    for (std::string_view row : splitRows(text))
        if (!row.empty()) rows.push_back(row);
    heightInTiles = static_cast<int>(rows.size());
    widthInTiles = 0;
    for (int row = 0; row < heightInTiles; row++) {
        std::string_view line = rows[row];
        // One trailing comma is allowed: "1,2," holds two cells, not a third empty one.
        if (line.back() == ',') line.remove_suffix(1);
        std::vector<std::string_view> pieces = splitCommas(line);
        // The first row fixes the width. Later rows lose any cells beyond it, and a shorter row
        // fails at its first absent column, reported as "null".
        if (widthInTiles == 0) widthInTiles = static_cast<int>(pieces.size());
        for (int column = 0; column < widthInTiles; column++) {
            const bool present = column < static_cast<int>(pieces.size());
            std::optional<int> value = present ? parseCell(pieces[column]) : std::nullopt;
            if (!value) {
                // Row and column count from 0, and the row number leaves out the empty lines
                // dropped above.
                std::string message = "String in row " + std::to_string(row) + ", column " +
                                      std::to_string(column) + " is not a valid integer: \"" +
                                      (present ? std::string(pieces[column]) : std::string("null")) + "\"";
                if (asset) message = "Tile map \"" + *asset + "\": " + message;
                throw PixError(message);
            }
            _data->push_back(*value);
        }
    }
    // Runs only after every cell has been parsed, so a bad value throws before any graphics hook
    // is called.
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return sharedAs<PixBaseTilemap>();
}

PixBaseTilemap::Ptr PixBaseTilemap::loadMapFromArray(const std::vector<int>& mapData, int WidthInTiles,
                                                     int HeightInTiles, const PixGraphicSource& tileGraphic,
                                                     int tileWidth, int tileHeight,
                                                     std::optional<PixTilemapAutoTiling> autoTile,
                                                     int startingIndex, int drawIndex, int collideIndex) {
    // The capitalised parameters keep the members of nearly the same name reachable without a
    // qualifier.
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
    // Rows are joined as they are, so they should be equally long. {1,2}, {3}, {4,5} gives width 2
    // and five cells, and the 4 lands beside the 3 in row 1.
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
        // A ready graphic already holds its bitmap; other kinds of source are resolved through the
        // assets. An exception on either path is reported under the image's name.
        if (mapGraphic.kind() == PixGraphicSource::Kind::GRAPHIC)
            bitmap = mapGraphic.graphic()->bitmap;
        else
            bitmap = PixAssets::resolveBitmapData(mapGraphic);
    } catch (const std::exception& e) {
        throw PixError("Tile map image \"" + mapGraphic.toString() + "\" could not be read: " + e.what());
    }
    // Finding nothing can also come back as null without an exception, so that case needs its own
    // error.
    if (!bitmap) throw PixError("Tile map image \"" + mapGraphic.toString() + "\" could not be found");
    // The image travels as map text, so the parsing rules and the width taken from the first row
    // apply here too.
    return loadMapFromCSV(PixStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap), tileGraphic, tileWidth,
                          tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

void PixBaseTilemap::loadMapHelper(const PixGraphicSource& tileGraphic, int tileWidth, int tileHeight,
                                   std::optional<PixTilemapAutoTiling> autoTile, int startingIndex,
                                   int drawIndex, int collideIndex) {
    if (!_data) _data = std::make_shared<Data>();
    // Must come before tiling: autoTile skips only zero cells, while its neighbour test wants
    // values above 0, so a -1 would be tiled itself yet look empty to the cells around it.
    for (int& v : *_data)
        if (v < 0) v = 0;
    // Set from the cells and not from width times height. The tiling loops and the test for the
    // bottom edge rely on it, so it has to be known before applyAutoTile.
    totalTiles = static_cast<int>(_data->size());
    // A load without a mode switches auto-tiling off, even if an earlier load had it on.
    auto_ = autoTile.value_or(PixTilemapAutoTiling::OFF);
    _startingIndex = startingIndex > 0 ? startingIndex : 0;
    // Auto-tiling writes 1 or more into filled cells and leaves 0 for empty ones, so 1 is the
    // lowest value a filled cell has when it leaves that step.
    if (auto_ != PixTilemapAutoTiling::OFF) {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;

    // The order matters: the remap table is indexed by the values tiling produced, and the random
    // choices are matched against the remapped values. With a remap of 1 to 5, the random indices
    // must list 5, not 1.
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();

    // Called once the cell values are final, so the concrete map prepares its graphics for the
    // tiles that will be shown.
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void PixBaseTilemap::postGraphicLoad() {
    // The tile objects are made here, so setTileProperties has objects to work on only after a
    // load has come this far.
    initTileObjects();
    computeDimensions();
    updateMap();
}
