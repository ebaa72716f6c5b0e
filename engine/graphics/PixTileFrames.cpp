/*
 * Cuts graphics, regions and single frames into grids of equal tiles, groups ready-made frames as
 * one row, and packs several tile sets into a new bitmap. The two cutting factories first ask
 * findFrame for an equal collection on the graphic and build one on a miss, adding frames row by
 * row so that getByTilePosition can compute an index. The variants with spaces and borders cut
 * cells that include the border, then let addBorder inset them. A collection keeps the points it
 * is given and returns them to their pools in destroy, so callers must not reuse or release them
 * afterwards.
 */
#include "PixTileFrames.h"

#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixAtlasFrames.h"
#include "PixBitmapDataUtil.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixUnicodeUtil.h"
#include "displaykit/bitmap/BitmapData.h"

const PixClass& PixTileFrames::staticClass() {
    static const PixClass& cls = PixClass::define<PixTileFrames>("pix.graphics.frames.PixTileFrames")
                                     .extends<PixFramesCollection>()
                                     .field("atlasFrame", &PixTileFrames::atlasFrame)
                                     .field("region", &PixTileFrames::region)
                                     .field("tileSize", &PixTileFrames::tileSize)
                                     .field("tileSpacing", &PixTileFrames::tileSpacing)
                                     .field("numRows", &PixTileFrames::numRows)
                                     .field("numCols", &PixTileFrames::numCols)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTileFrames)

void PixTileFrames::init(const std::shared_ptr<PixGraphic>& Parent, const PointPtr& Border) {
    // TILES is the type under which findFrame asks a graphic for its collections.
    PixFramesCollection::init(Parent, PixFrameCollectionType::TILES, Border);
}

PixTileFrames::Ptr PixTileFrames::fromGraphic(const std::shared_ptr<PixGraphic>& graphic,
                                              const PointPtr& tileSize, RectPtr region,
                                              PointPtr tileSpacing) {
    if (!graphic) return nullptr;
    // The lookup runs before defaults are filled in; equals supplies the same ones, so a null
    // region matches a collection that covers the whole graphic. On a hit the arguments are not
    // taken over.
    if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing, nullptr)) return found;

    if (!region) {
        region = PixRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero size means up to the graphic's edge: with a graphic 100 wide and x at 30, the
        // width becomes 70. The result is written into the caller's rectangle.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    if (!tileSpacing) tileSpacing = PixPoint::get(0, 0);

    auto tiles = make<PixTileFrames>(graphic, nullptr);
    tiles->region = region;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    tiles->atlasFrame = nullptr;

    // The collection already holds these same objects, so flooring them in place also fixes the
    // geometry it stores, and the caller sees the rounded values.
    region->floor();
    tileSpacing->floor();
    tileSize->floor();

    double spacedWidth = tileSize->x + tileSpacing->x;
    double spacedHeight = tileSize->y + tileSpacing->y;
    // A row of n tiles has n - 1 gaps, so one extra spacing is added before dividing. For a region
    // of 100, tiles of 32 and a spacing of 2, this is 102 / 34 = 3 tiles. A remainder too small
    // for a tile is left uncut, and a tile size of 0 gives a single row without dividing.
    int numRows = tileSize->y == 0 ? 1 : PixNumber::toInt((region->height + tileSpacing->y) / spacedHeight);
    int numCols = tileSize->x == 0 ? 1 : PixNumber::toInt((region->width + tileSpacing->x) / spacedWidth);

    // Rows form the outer loop, so with 3 columns the tile at row 1, column 1 gets index 4.
    for (int j = 0; j < numRows; j++)
        for (int i = 0; i < numCols; i++)
            tiles->addSpriteSheetFrame(PixRect::get(region->x + i * spacedWidth, region->y + j * spacedHeight,
                                                    tileSize->x, tileSize->y));
    tiles->numCols = numCols;
    tiles->numRows = numRows;
    return tiles;
}

PixTileFrames::Ptr PixTileFrames::fromRectangle(const PixGraphicSource& source, const PointPtr& tileSize,
                                                RectPtr region, PointPtr tileSpacing) {
    auto graphic = PixG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    return fromGraphic(graphic, tileSize, region, tileSpacing);
}

PixTileFrames::Ptr PixTileFrames::fromFrame(const FramePtr& frame, const PointPtr& tileSize,
                                            PointPtr tileSpacing) {
    auto graphic = frame->get_parent();
    if (!graphic) return nullptr;
    // The frame takes the place of a region in this lookup: equals compares against the frame's
    // own rectangle and also requires the very same frame object.
    if (auto found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing, nullptr)) return found;
    if (!tileSpacing) tileSpacing = PixPoint::get(0, 0);

    auto tiles = make<PixTileFrames>(graphic, nullptr);
    tiles->atlasFrame = frame;
    tiles->region = frame->frame;
    // The region is the rectangle the frame itself still uses, so destroy must not return it to
    // the pool.
    tiles->ownsRegion_ = false;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    tileSpacing->floor();
    tileSize->floor();

    double spacedWidth = tileSize->x + tileSpacing->x;
    double spacedHeight = tileSize->y + tileSpacing->y;
    // The count uses the frame's source size rather than its rectangle in the graphic, because the
    // tile rectangles passed to subFrameTo start at 0,0 of the source picture. A source height of
    // 64 with tiles of 16 and no spacing gives 4 rows.
    int numRows =
        tileSize->y == 0 ? 1 : PixNumber::toInt((tileSpacing->y + frame->sourceSize->y) / spacedHeight);
    int numCols =
        tileSize->x == 0 ? 1 : PixNumber::toInt((tileSpacing->x + frame->sourceSize->x) / spacedWidth);

    // One pooled rectangle is moved from tile to tile and given back after the loop.
    auto tileRect = PixRect::get(0, 0, tileSize->x, tileSize->y);
    for (int j = 0; j < numRows; j++) {
        for (int i = 0; i < numCols; i++) {
            tileRect->setPosition(i * spacedWidth, j * spacedHeight);
            tiles->pushFrame(frame->subFrameTo(tileRect));
        }
    }
    tileRect->put();
    tiles->numCols = numCols;
    tiles->numRows = numRows;
    return tiles;
}

// Groups existing frames without copying them. It is all or nothing: one frame on another graphic,
// or with a source size that differs from the first by more than 1e-7, makes the result null.
PixTileFrames::Ptr PixTileFrames::fromFrames(const std::vector<FramePtr>& frames) {
    if (frames.empty()) return nullptr;
    const auto& first = frames[0];
    auto graphic = first->get_parent();
    for (const auto& f : frames) {
        if (f->get_parent() != graphic) return nullptr;
        if (std::fabs(f->sourceSize->x - first->sourceSize->x) > 1e-7 ||
            std::fabs(f->sourceSize->y - first->sourceSize->y) > 1e-7)
            return nullptr;
    }
    auto tiles = make<PixTileFrames>(graphic, nullptr);
    // With neither a region nor an atlas frame, equals rejects this collection at once, so
    // findFrame cannot return it for a cut request.
    tiles->region = nullptr;
    tiles->atlasFrame = nullptr;
    tiles->tileSize = PixPoint::get(first->sourceSize->x, first->sourceSize->y);
    tiles->tileSpacing = PixPoint::get(0, 0);
    tiles->numCols = static_cast<int>(frames.size());
    tiles->numRows = 1;
    for (const auto& f : frames) {
        tiles->frames.push_back(f);
        // Unnamed frames can be reached by index alone; when two frames share a name, the later
        // one takes the hash entry.
        if (f->name) tiles->framesHash[*f->name] = f;
    }
    return tiles;
}

// Collects the atlas frames whose names start with the prefix and sorts them before making one
// row. An empty prefix matches every named frame.
PixTileFrames::Ptr PixTileFrames::fromAtlasByPrefix(const std::shared_ptr<PixAtlasFrames>& atlas,
                                                    const std::string& prefix) {
    std::vector<FramePtr> collected;
    for (const auto& f : atlas->frames)
        if (f->name && f->name->compare(0, prefix.size(), prefix) == 0) collected.push_back(f);
    if (collected.empty()) return nullptr;

    const std::string& name = *collected[0]->name;
    // The search starts after the prefix, so a dot inside the prefix is not taken for the start of
    // the postfix. For prefix "run" and name "run01.png" the postfix is ".png", of length 4; a
    // name without a dot gives length 0. The first collected name sets the length for the whole
    // sort.
    size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos) dot = name.size();
    int postfixLength = PixUnicodeUtil::uLength(std::string_view(name).substr(dot));
    PixFrame::sort(collected, PixUnicodeUtil::uLength(prefix), postfixLength);
    return fromFrames(collected);
}

PixTileFrames::Ptr PixTileFrames::fromBitmapAddSpacesAndBorders(const PixGraphicSource& source,
                                                                const PointPtr& tileSize,
                                                                const PointPtr& tileSpacing,
                                                                const PointPtr& border,
                                                                const RectPtr& region) {
    auto graphic = PixG::bitmap->add(source);
    if (!graphic) return nullptr;
    // The key combines the source's key with the cutting parameters, so a repeated request finds
    // the bitmap prepared earlier instead of building it again.
    std::string key = BitmapFrontEnd::getKeyWithSpacesAndBorders(graphic->key ? *graphic->key : "null",
                                                                 tileSize, tileSpacing, border, region);
    auto result = PixG::bitmap->get(key);
    if (!result) {
        auto bitmap =
            PixBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, tileSize, tileSpacing, border, region);
        result = PixG::bitmap->add(bitmap, false, key);
    }
    int bx = border ? PixNumber::toInt(border->x) : 0;
    int by = border ? PixNumber::toInt(border->y) : 0;
    // The cell covers the tile and its border on both sides: tile 16 with border 2 gives 20.
    // addBorder then takes 2 from each side, which brings the visible tile back to 16.
    auto cellSize = PixPoint::get(tileSize->x + 2 * bx, tileSize->y + 2 * by);
    auto tiles = fromGraphic(result, cellSize, nullptr, tileSpacing);
    if (!border) return tiles;
    // addBorder may give a weak border point back to its pool, so the border must not be read
    // after this call.
    return std::static_pointer_cast<PixTileFrames>(tiles->addBorder(border));
}

PixTileFrames::Ptr PixTileFrames::fromFrameAddSpacesAndBorders(const FramePtr& frame,
                                                               const PointPtr& tileSize,
                                                               const PointPtr& tileSpacing,
                                                               const PointPtr& border) {
    // No region is needed, as the painted bitmap holds nothing but this frame.
    return fromBitmapAddSpacesAndBorders(frame->paint(), tileSize, tileSpacing, border, nullptr);
}

PixTileFrames::Ptr PixTileFrames::findFrame(const std::shared_ptr<PixGraphic>& graphic,
                                            const PointPtr& tileSize, const RectPtr& region,
                                            const FramePtr& atlasFrame, const PointPtr& tileSpacing,
                                            const PointPtr& border) {
    for (const auto& collection : graphic->getFramesCollections(PixFrameCollectionType::TILES)) {
        // The cast skips entries that are not tile collections; the first equal one wins.
        auto tiles = std::dynamic_pointer_cast<PixTileFrames>(collection);
        if (tiles && tiles->equals(tileSize, region, atlasFrame, tileSpacing, border)) return tiles;
    }
    return nullptr;
}

// Tells whether this collection is what a cut with these arguments would give. A given frame
// overrides the rectangle, and missing arguments stand for the whole graphic, no spacing and no
// border.
bool PixTileFrames::equals(const PointPtr& size, const RectPtr& rect, const FramePtr& frame,
                           const PointPtr& spacing, const PointPtr& otherBorder) {
    if (!region && !atlasFrame) return false;
    RectPtr requestedRegion = frame ? frame->frame : rect;

    // Defaults for what is not given: weak, and given back after use.
    RectPtr defaultRegion;
    PointPtr spacingDefault, borderDefault;
    auto graphic = get_parent();
    if (!requestedRegion)
        requestedRegion = defaultRegion =
            PixRect::weak(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
    PointPtr requestedSpacing = spacing ? spacing : (spacingDefault = PixPoint::weak(0, 0));
    PointPtr requestedBorder = otherBorder ? otherBorder : (borderDefault = PixPoint::weak(0, 0));

    // The atlas frame is compared by identity, not by content. The null checks must come before
    // the comparisons below, since a destroyed collection has lost its region and points.
    bool result = atlasFrame == frame && region && border && tileSize && tileSpacing;
    if (result) result = region->equals(requestedRegion);
    if (result) result = tileSize->equals(size);
    if (result) result = tileSpacing->equals(requestedSpacing);
    if (result) result = border->equals(requestedBorder);

    if (defaultRegion) defaultRegion->putWeak();
    if (spacingDefault) spacingDefault->putWeak();
    if (borderDefault) borderDefault->putWeak();
    return result;
}

PixTileFrames::FramePtr PixTileFrames::getByTilePosition(int column, int row) const {
    // The column is not checked against numCols: with 3 columns, row 0 and column 3 give index 3,
    // the first tile of the next row.
    int index = PixNumber::add(PixNumber::mul(row, numCols), column);
    return getByIndex(index);
}

// Derives a collection whose tiles are smaller by the given border on each side, leaving this one
// as it is. Borders add up: a tile of 20 with border 1, given 2 more, becomes a tile of 16 with
// border 3.
std::shared_ptr<PixFramesCollection> PixTileFrames::addBorder(const std::shared_ptr<PixPoint>& extra) {
    // Read the added border before any weak point goes back to its pool.
    double ex = extra->x, ey = extra->y;
    auto resultSize = PixPoint::get(tileSize->x - 2 * ex, tileSize->y - 2 * ey);
    auto resultBorder = PixPoint::get(0, 0);
    resultBorder->add(border->x, border->y).add(ex, ey);
    // From here on just ex and ey may be used, because a weak point can be handed out again by its
    // pool.
    extra->putWeak();

    if (auto found = findFrame(get_parent(), resultSize, region, nullptr, tileSpacing, resultBorder)) {
        // Both points were taken for the new collection; on a hit it is not made, so they go back
        // to the pool.
        resultSize->put();
        resultBorder->put();
        return found;
    }

    auto tiles = make<PixTileFrames>(get_parent(), resultBorder);
    // The region and spacing are copied because both collections release their own in destroy;
    // sharing one object would put it into the pool twice.
    tiles->region = region ? PixRect::get(region->x, region->y, region->width, region->height) : nullptr;
    tiles->atlasFrame = atlasFrame;
    tiles->tileSize = resultSize;
    tiles->tileSpacing = PixPoint::get(tileSpacing->x, tileSpacing->y);
    auto inset = PixPoint::get(ex, ey);
    // The source frames already carry the earlier border, so they are inset by the added part and
    // not by the total in resultBorder.
    for (size_t i = 0; i < frames.size(); i++) tiles->pushFrame(frames[i]->setBorderTo(inset));
    inset->put();
    return tiles;
}

// Paints the tiles of several sets into one new, roughly square bitmap and returns a collection
// over it. The first set must exist and have a frame; later null sets are skipped.
PixTileFrames::Ptr PixTileFrames::combineTileFrames(const std::vector<Ptr>& tileframes,
                                                    const PointPtr& spacing, const PointPtr& border) {
    if (tileframes.empty() || !tileframes[0] || tileframes[0]->frames.empty()) return nullptr;

    // The first frame's source size becomes the tile size for the whole result, so the sets are
    // expected to share it.
    const auto& firstFrame = tileframes[0]->frames[0];
    int tileWidth = PixNumber::toInt(firstFrame->sourceSize->x);
    int tileHeight = PixNumber::toInt(firstFrame->sourceSize->y);
    int spaceX = spacing ? PixNumber::toInt(spacing->x) : 0;
    int spaceY = spacing ? PixNumber::toInt(spacing->y) : 0;
    int borderX = border ? PixNumber::toInt(border->x) : 0;
    int borderY = border ? PixNumber::toInt(border->y) : 0;
    int borderedWidth = tileWidth + 2 * borderX;
    int borderedHeight = tileHeight + 2 * borderY;

    // Sums the bordered tile area without the spacing. Two sets of 4 by 2 tiles of 16 with border
    // 1 give 2 * 8 * 18 * 18 = 5184. Working in double keeps large sheets from overflowing int.
    double area = 0;
    for (const auto& tiles : tileframes)
        if (tiles)
            area += std::trunc(static_cast<double>(borderedHeight) * borderedWidth * tiles->numCols *
                               tiles->numRows);

    // Too little area for one column (or tiles of no size) would divide by zero below.
    int columns = borderedWidth > 0 ? PixNumber::toInt(std::sqrt(area) / borderedWidth) : 0;
    if (columns <= 0 || borderedHeight <= 0) return nullptr;
    // For an area of 5184, the root 72 over 18 gave 4 columns, and 5184 / (4 * 18 * 18) gives 4
    // rows. Rounding up makes room for a last row that is partly filled.
    int rows =
        PixNumber::toInt(std::ceil(area / (static_cast<double>(columns) * borderedWidth * borderedHeight)));

    // Spacing lies between cells and not at the outer edge, hence one gap fewer than columns: 4
    // cells of 18 with spacing 2 make 78.
    int width = columns * borderedWidth + (columns - 1) * spaceX;
    int height = borderedHeight * rows + (rows - 1) * spaceY;
    auto bitmap = std::make_shared<displaykit::BitmapData>(width, height, true, 0);
    auto graphic = PixG::bitmap->add(bitmap);

    auto result = make<PixTileFrames>(graphic, nullptr);
    result->region = PixRect::get(0, 0, width, height);
    result->atlasFrame = nullptr;
    result->tileSize = PixPoint::get(tileWidth, tileHeight);
    result->tileSpacing = PixPoint::get(spaceX, spaceY);
    result->numCols = columns;
    result->numRows = rows;

    // The point marks the tile's own corner, inside the border of its cell, so it starts at the
    // border offset and returns to it on each new row.
    displaykit::Point point(borderX, borderY);
    for (const auto& tiles : tileframes) {
        if (!tiles) continue;
        for (size_t i = 0; i < tiles->frames.size(); i++) {
            tiles->frames[i]->paint(bitmap, &point, true);
            // The frame covers the painted tile without its border; the source size equals the
            // rectangle and the offset is 0, as nothing is trimmed.
            result->addAtlasFrame(PixRect::get(point.x, point.y, tileWidth, tileHeight),
                                  PixPoint::get(tileWidth, tileHeight), PixPoint::get(0, 0));
            point.x += tileWidth + 2 * borderX + spaceX;
            // With width 78, border 1 and a step of 20, x runs 1, 21, 41, 61 and then 81, which
            // passes the edge and starts the next row.
            if (point.x >= width) {
                point.x = borderX;
                point.y += tileHeight + 2 * borderY + spaceY;
            }
        }
    }
    // This has to follow the painting loop, because the border pixels are copied from the finished
    // tiles.
    PixBitmapDataUtil::copyBorderPixels(bitmap, tileWidth, tileHeight, spaceX, spaceY, borderX, borderY,
                                        columns, rows);
    return result;
}

PixTileFrames::Ptr PixTileFrames::combineTileSets(const std::vector<PixGraphicSource>& bitmaps,
                                                  const PointPtr& tileSize, const PointPtr& spacing,
                                                  const PointPtr& border) {
    std::vector<Ptr> sets;
    for (const auto& source : bitmaps) {
        auto graphic = PixG::bitmap->add(source);
        // One source without a graphic gives up the whole combination, unlike a null set passed to
        // combineTileFrames, which is skipped.
        if (!graphic) return nullptr;
        // Each set keeps its own copy of the size, as a cut owns its points.
        sets.push_back(fromGraphic(graphic, PixPoint::get(tileSize->x, tileSize->y), nullptr, nullptr));
    }
    return combineTileFrames(sets, spacing, border);
}

// Gives the pooled geometry back and clears the pointers, so a second call does not release it
// twice. The atlas frame is just let go, since the collection did not create it.
void PixTileFrames::destroy() {
    PixFramesCollection::destroy();
    atlasFrame = nullptr;
    // A region borrowed from a frame stays out of the pool, because that frame still uses it.
    if (region && ownsRegion_) region->put();
    region = nullptr;
    if (tileSize) tileSize->put();
    tileSize = nullptr;
    if (tileSpacing) tileSpacing->put();
    tileSpacing = nullptr;
}
