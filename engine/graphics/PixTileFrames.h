// The frames collection of a sprite sheet: a graphic, a region of it or one
// atlas frame cut into equal tiles in rows and columns, optionally with
// spacing between tiles and a border around each. A cut is remembered on its
// graphic: asking again for the same graphic, tile size, region, spacing and
// border returns the collection made before. Tiles are numbered row by row,
// left to right, top row first: tile (c, r) has index r * numCols + c.
//
// The grid constructors keep the very rectangle and point objects they are
// given (replacing their values by their floor, in place): callers hand them
// over, and they go back to their pools when the collection is destroyed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PixFramesCollection.h"
#include "PixGraphicSource.h"

class PixAtlasFrames;

class PixTileFrames : public PixFramesCollection {
    PIX_CLASS(PixTileFrames)
public:
    using Ptr = std::shared_ptr<PixTileFrames>;
    using PointPtr = std::shared_ptr<PixPoint>;
    using RectPtr = std::shared_ptr<PixRect>;

    // The atlas frame the tiles were cut from, when they were.
    FramePtr atlasFrame;
    // The rectangle of the graphic that was cut.
    RectPtr region;
    PointPtr tileSize;
    PointPtr tileSpacing;
    int numRows = 0;
    int numCols = 0;

    PixTileFrames() = default;
    void init(const std::shared_ptr<PixGraphic>& parent, const PointPtr& border = nullptr);

    // Cuts the graphic (or the region of it; a width or height of 0 reaches
    // the graphic's edge) into tiles; reuses an equal cut.
    static Ptr fromGraphic(const std::shared_ptr<PixGraphic>& graphic, const PointPtr& tileSize,
                           RectPtr region = nullptr, PointPtr tileSpacing = nullptr);
    // fromGraphic on the cached graphic of the source; null when it gives none.
    static Ptr fromRectangle(const PixGraphicSource& source, const PointPtr& tileSize,
                             RectPtr region = nullptr, PointPtr tileSpacing = nullptr);
    // Cuts one atlas frame's untrimmed picture into tiles; reuses an equal cut.
    static Ptr fromFrame(const FramePtr& frame, const PointPtr& tileSize, PointPtr tileSpacing = nullptr);
    // A one-row tile set of those very frames; null when they differ in graphic
    // or size, or when there are none.
    static Ptr fromFrames(const std::vector<FramePtr>& frames);
    // fromFrames of the atlas frames whose names start with the prefix, in numeric order.
    static Ptr fromAtlasByPrefix(const std::shared_ptr<PixAtlasFrames>& atlas, const std::string& prefix);
    // Tiles of a cached copy of the source laid out with the spacing and with
    // borders filled from each tile's edge pixels; the frames leave the borders out.
    static Ptr fromBitmapAddSpacesAndBorders(const PixGraphicSource& source, const PointPtr& tileSize,
                                             const PointPtr& tileSpacing, const PointPtr& border = nullptr,
                                             const RectPtr& region = nullptr);
    static Ptr fromFrameAddSpacesAndBorders(const FramePtr& frame, const PointPtr& tileSize,
                                            const PointPtr& tileSpacing, const PointPtr& border = nullptr);
    // The tile collection attached to the graphic that equals the request, or null.
    static Ptr findFrame(const std::shared_ptr<PixGraphic>& graphic, const PointPtr& tileSize,
                         const RectPtr& region = nullptr, const FramePtr& atlasFrame = nullptr,
                         const PointPtr& tileSpacing = nullptr, const PointPtr& border = nullptr);
    // Packs every tile of the sets into one new cached graphic, with spacing and
    // extruded borders. Null for no sets, an empty first set, or tiles too few
    // to fill a column.
    static Ptr combineTileFrames(const std::vector<Ptr>& tileframes, const PointPtr& spacing = nullptr,
                                 const PointPtr& border = nullptr);
    // Cuts each source like fromRectangle and packs them with combineTileFrames;
    // null when a source gives no graphic.
    static Ptr combineTileSets(const std::vector<PixGraphicSource>& bitmaps, const PointPtr& tileSize,
                               const PointPtr& spacing = nullptr, const PointPtr& border = nullptr);

    // Whether this cut is the one requested (values within 1e-7; an atlas frame by identity).
    bool equals(const PointPtr& tileSize, const RectPtr& region = nullptr,
                const FramePtr& atlasFrame = nullptr, const PointPtr& tileSpacing = nullptr,
                const PointPtr& border = nullptr);
    // The frame at row * numCols + column, or null.
    FramePtr getByTilePosition(int column, int row) const;
    // A tile set of the same cut whose frames are inset by the border.
    std::shared_ptr<PixFramesCollection> addBorder(const std::shared_ptr<PixPoint>& border) override;
    void destroy() override;

private:
    // False when `region` is the atlas frame's own rectangle (fromFrame), which
    // belongs to that frame and must not go back to the pool with this set.
    bool ownsRegion_ = true;
};
