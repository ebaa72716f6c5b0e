// The tile-map base: a grid of integer tile values with its loaders (comma-
// separated text, flat and two-dimensional lists, images), auto-tiling, a
// remap table and random variation, per-value tile objects with collision
// flags and callbacks, cell access, path finding over the grid and the
// overlap tests of other objects. An object of kind 3: the separation of any
// pair it is part of is handed to its overlapsWithCallback.
//
// Drawing, graphics, the tile objects themselves, the size in pixels and the
// conversions between world points and cells belong to a concrete tile map,
// which overrides the hooks at the end of the class; here each hook throws
// "<name> must be implemented". The tile objects are objects with two more
// fields, "callbackFunction" and "filter", which setTileProperties writes by
// name (see tileCallbackToDynamic and tileFilterToDynamic for their values).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixCallback.h"
#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixObject.h"
#include "PixTilemapAutoTiling.h"

class PixClass;

class PixBaseTilemap : public PixObject {
    PIX_CLASS(PixBaseTilemap)
public:
    using Ptr = std::shared_ptr<PixBaseTilemap>;
    // A test on (tile, object), or (object, tile) when the parameters are flipped.
    using OverlapCallback = PairTest;
    // Called with (tile, object) when an object touches a tile of a value.
    using TileCallback = PixCallback<void(ObjectPtr, ObjectPtr)>;
    using RandomFunction = std::function<double()>;
    using Data = std::vector<int>;
    using DataPtr = std::shared_ptr<Data>;
    using PointList = std::vector<PointPtr>;

    // Distance-map entries of a solid cell and of an open cell not reached.
    static constexpr int SOLID = -2;
    static constexpr int UNVISITED = -1;
    // Diagonal policies of the path search.
    static constexpr int DIAGONAL_NONE = 0;
    static constexpr int DIAGONAL_NORMAL = 1;
    static constexpr int DIAGONAL_WIDE = 2;

    // Entry m: m minus the rank of the neighbourhood mask m among the 47 masks
    // FULL auto-tiling can produce (0 for other masks).
    static const std::array<int, 256> offsetAutoTile;

    PixTilemapAutoTiling auto_ = PixTilemapAutoTiling::OFF;
    int widthInTiles = 0;
    int heightInTiles = 0;
    int totalTiles = 0;
    // Applied after auto-tiling: a value v below its length becomes entry v.
    std::optional<std::vector<int>> customTileRemap;
    // Values replaced by a random pick from the same entry of _randomChoices.
    std::optional<std::vector<int>> _randomIndices;
    std::optional<std::vector<std::vector<int>>> _randomChoices;
    // One tile object per tile value, indexed by the value; built by the concrete map.
    std::vector<ObjectPtr> _tileObjects;
    int _startingIndex = 0;
    // The cells, row-major: column c of row r at r * widthInTiles + c. None until loaded.
    DataPtr _data;
    int _drawIndex = 0;
    int _collideIndex = 0;
    // Random source of the variation, giving [0, 1); none means PixG::random.
    RandomFunction _randomLambda;

    PixBaseTilemap() = default;
    // At (0, 0) with size 0: kind 3, immovable and not moving.
    void init();
    // Drops the cells, then the object's own.
    void destroy() override;

    // --- Loading. Each loader ends in loadMapHelper and returns the map; the
    // tile graphic and the tile size go unchanged to cacheGraphics. Any
    // auto-tiling forces the starting, draw and collide indices to 1.

    // The map text, or the id of an asset whose text is the map: one row per
    // line, values separated by ",", the first row fixing the width. Throws
    // PixError on a value that is not an integer (naming the asset when the
    // text came from one).
    Ptr loadMapFromCSV(const std::string& mapData, const PixGraphicSource& tileGraphic = nullptr,
                       int tileWidth = 0, int tileHeight = 0,
                       std::optional<PixTilemapAutoTiling> autoTile = std::nullopt, int startingIndex = 0,
                       int drawIndex = 1, int collideIndex = 1);
    // A copy of the list; its length is not compared with the size.
    Ptr loadMapFromArray(const std::vector<int>& mapData, int widthInTiles, int heightInTiles,
                         const PixGraphicSource& tileGraphic = nullptr, int tileWidth = 0, int tileHeight = 0,
                         std::optional<PixTilemapAutoTiling> autoTile = std::nullopt, int startingIndex = 0,
                         int drawIndex = 1, int collideIndex = 1);
    // The rows concatenated; the width is the first row's length (0 without rows).
    Ptr loadMapFrom2DArray(const std::vector<std::vector<int>>& mapData,
                           const PixGraphicSource& tileGraphic = nullptr, int tileWidth = 0,
                           int tileHeight = 0, std::optional<PixTilemapAutoTiling> autoTile = std::nullopt,
                           int startingIndex = 0, int drawIndex = 1, int collideIndex = 1);
    // One cell per pixel (PixStringUtil::bitmapToCSV); throws PixError naming
    // the image when it resolves to no bitmap.
    Ptr loadMapFromGraphic(const PixGraphicSource& mapGraphic, bool invert = false, int scale = 1,
                           std::vector<PixColor>* colorMap = nullptr,
                           const PixGraphicSource& tileGraphic = nullptr, int tileWidth = 0,
                           int tileHeight = 0, std::optional<PixTilemapAutoTiling> autoTile = std::nullopt,
                           int startingIndex = 0, int drawIndex = 1, int collideIndex = 1);

    // The shared end of every loader: negative cells to 0, sizes and indices,
    // auto-tiling, remapping and variation, then the concrete map's graphics.
    void loadMapHelper(const PixGraphicSource& tileGraphic, int tileWidth, int tileHeight,
                       std::optional<PixTilemapAutoTiling> autoTile, int startingIndex, int drawIndex,
                       int collideIndex);
    // initTileObjects, computeDimensions and updateMap, in that order.
    void postGraphicLoad();
    void applyAutoTile();
    void applyCustomRemap();
    void randomizeIndices();
    // Replaces the cell by the tile its neighbours call for (nothing for an empty cell).
    void autoTile(int index);
    void autoTileFull(int index);

    // Stored for the next load. Throws PixError when random indices come
    // without random choices (after storing).
    void setCustomTileMappings(std::optional<std::vector<int>> mappings,
                               std::optional<std::vector<int>> randomIndices = std::nullopt,
                               std::optional<std::vector<std::vector<int>>> randomChoices = std::nullopt,
                               RandomFunction randomLambda = nullptr);

    // --- Cells.

    // 0 outside the cells; the column is not compared with the width.
    int getTile(int column, int row) const;
    int getTileByIndex(int index) const;
    // False when the column or row is past the map's width or height.
    bool setTile(int column, int row, int tile, bool updateGraphics = true);
    // False past the end of the cells. With updateGraphics the concrete map is
    // told, and under auto-tiling the cell and its eight neighbours are tiled again.
    bool setTileByIndex(int index, int tile, bool updateGraphics = true);
    // Not simple: the map's own cells (live). Simple: a new list, 1 per cell
    // whose tile collides, else 0.
    DataPtr getData(bool simple = false);
    // The collision flags of the value's tile object (0 without one).
    int getTileCollisions(int tile) const;
    // Sets the flags, callback and filter of the tile objects of the values
    // tile to tile + range - 1 (a range below 1 is 1). Throws PixError when
    // they go past the tile objects, before changing any.
    void setTileProperties(int tile, int allowCollisions = ANY, TileCallback callback = nullptr,
                           const PixClass* callbackFilter = nullptr, int range = 1);

    // The values setTileProperties writes into the fields "callbackFunction"
    // and "filter" (null for none: the class travels as its dotted name), and
    // the readings a tile class uses in its own field accessors.
    static Dynamic tileCallbackToDynamic(const TileCallback& callback);
    static TileCallback tileCallbackFromDynamic(const Dynamic& value);
    static Dynamic tileFilterToDynamic(const PixClass* filter);
    static const PixClass* tileFilterFromDynamic(const Dynamic& value);

    // --- Queries and paths.

    // Every cell holding the value, ascending; none when no cell does.
    std::optional<std::vector<int>> getTileInstances(int tile) const;
    // (x, y, width, height) into the rectangle, or a pooled one when none.
    RectPtr getBounds(RectPtr bounds = nullptr);
    // Points from start to end through open cells, or none when either end is
    // solid or the end cannot be reached. The ends take the given points'
    // coordinates (weak ones go back to the pool).
    std::optional<PointList> findPath(PointPtr start, PointPtr end, bool simplify = true,
                                      bool raySimplify = false, int diagonalPolicy = DIAGONAL_WIDE);
    // Steps from the start to every cell reached (SOLID, UNVISITED, 0, 1, ...),
    // or none when the end is not reached. With stopOnEnd the search ends at
    // the end cell's layer.
    std::optional<std::vector<int>> computePathDistance(int startIndex, int endIndex, int diagonalPolicy,
                                                        bool stopOnEnd = true);
    // Appends the cell's point (its tile's centre) and those of the cells back
    // to the start, each step to the first neighbour (up, right, down, left,
    // then the diagonals) nearer the start.
    void walkPath(const std::vector<int>& data, int start, PointList& points);
    // Removes (sets to none) the points on straight runs between their neighbours.
    void simplifyPath(PointList& points);
    // Removes every point the ray hook can see past: while the ray from the
    // last point kept reaches a point, the point before it goes; where it is
    // blocked, the point before it is kept and the rays start there.
    void raySimplifyPath(PointList& points);

    // --- Overlaps.

    // A group is tested member by member; an object or another tile map goes to
    // overlapsWithCallback (the object always in world space).
    bool overlaps(BasicPtr objectOrGroup, bool inScreenSpace = false, CameraPtr camera = nullptr) override;
    // overlaps with the object tested at (X, Y).
    bool overlapsAt(double X, double Y, BasicPtr objectOrGroup, bool inScreenSpace = false,
                    CameraPtr camera = nullptr) override;
    // Whether the tile under the point collides; in screen space the point is
    // first moved by the camera's scroll (PixG::camera when none).
    bool overlapsPoint(PointPtr point, bool inScreenSpace = false, CameraPtr camera = nullptr) override;
    // The per-member tests of the two group overlaps.
    bool tilemapOverlapsCallback(BasicPtr objectOrGroup, double X, double Y, bool inScreenSpace,
                                 CameraPtr camera);
    bool tilemapOverlapsAtCallback(BasicPtr objectOrGroup, double X, double Y, bool inScreenSpace,
                                   CameraPtr camera);
    bool tileAtPointAllowsCollisions(PointPtr point);

    // --- What a concrete tile map supplies.

    virtual void updateTile(int tile);
    virtual void cacheGraphics(int tileWidth, int tileHeight, const PixGraphicSource& tileGraphic);
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    // The cell under the world point.
    virtual int getTileIndexByCoords(PointPtr coord);
    // The world point of the cell (its centre with midpoint), a new point.
    virtual PointPtr getTileCoordsByIndex(int index, bool midpoint = true);
    // Whether the object overlaps a solid tile (placed at position when given),
    // calling callback(tile, object) (flipped: (object, tile)) for each such tile.
    virtual bool overlapsWithCallback(ObjectPtr object, OverlapCallback callback = nullptr,
                                      bool flipCallbackParams = false, PointPtr position = nullptr);
    virtual void setDirty(bool dirty = true);
    // Whether nothing solid lies between start and end; result takes the first
    // solid point when given.
    virtual bool ray(PointPtr start, PointPtr end, PointPtr result = nullptr, double resolution = 1);

protected:
    // The cell's value, 0 outside the cells.
    int cellAt(int index) const;
    bool cellFilled(int index) const { return cellAt(index) > 0; }
    // Column and row of a cell; a map of width 0 throws the division error.
    int columnOf(int index) const;
    int rowOf(int index) const;
};
