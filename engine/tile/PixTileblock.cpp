/*
 * Covers a rectangle with random tiles by stamping frames of a helper sprite onto the block's own
 * canvas. Loading a graphic settles the tile size, cuts the frames and passes them to the fill,
 * which fits the canvas to whole tiles and draws every place in one go. A single place can be
 * stamped over later with the same helper sprite, which has no effect until a fill has made that
 * sprite.
 */
#include "PixTileblock.h"

#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSpriteUtil.h"
#include "PixTileFrames.h"

const PixClass& PixTileblock::staticClass() {
    static const PixClass& cls = PixClass::define<PixTileblock>("pix.tile.PixTileblock")
                                     .extends<PixSprite>()
                                     .field("tileSprite", &PixTileblock::tileSprite)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTileblock)

void PixTileblock::init(int X, int Y, int Width, int Height) {
    PixSprite::init(X, Y);
    makeGraphic(Width, Height, PixColor(0), true);
    set_active(false);
    set_immovable(true);
    moves = false;
}

// The block owns the helper sprite, so it is destroyed here; clearing the pointer makes a second
// call harmless for it.
void PixTileblock::destroy() {
    if (tileSprite) tileSprite->destroy();
    tileSprite = nullptr;
    PixSprite::destroy();
}

PixTileblock::Ptr PixTileblock::loadTiles(const PixGraphicSource& tileGraphic, int tileWidth, int tileHeight,
                                          int empties) {
    auto self = sharedAs<PixTileblock>();
    if (tileGraphic.isNull()) return self;
    std::shared_ptr<PixGraphic> graph = PixG::bitmap->add(tileGraphic);
    if (!graph) return self;

    // The width must be settled first because the height is derived from it. A 128 × 16 sheet with
    // both sizes 0 gives 16 × 16 tiles; a 64 × 16 sheet with width 32 and height 0 gives 32 × 16.
    if (tileWidth == 0) {
        tileWidth = graph->height;
        if (tileWidth > graph->width) tileWidth = graph->width;
    }
    if (tileHeight == 0) {
        tileHeight = tileWidth;
        if (tileHeight > graph->height) tileHeight = graph->height;
    }
    return loadFrames(PixTileFrames::fromGraphic(graph, PixPoint::get(tileWidth, tileHeight)), empties);
}

PixTileblock::Ptr PixTileblock::loadFrames(const std::shared_ptr<PixTileFrames>& tileFrames, int empties) {
    auto self = sharedAs<PixTileblock>();
    if (!tileFrames) return self;
    // A cut that gave no tile (tiles larger than the sheet, or of no size)
    // has nothing to cover the block with.
    if (tileFrames->frames.empty()) return self;

    if (!tileSprite) tileSprite = make<PixSprite>(0, 0);
    tileSprite->set_frames(tileFrames);

    const int tw = PixNumber::toInt(tileSprite->get_width());
    const int th = PixNumber::toInt(tileSprite->get_height());
    // Both sizes are divisors below, so a tile whose whole-number size is 0 ends the fill here,
    // before the canvas is touched.
    if (tw <= 0 || th <= 0) return self;
    const int total = tileSprite->numFrames + empties;

    bool regen = false;
    // A width of 100 with tiles of 16 leaves a remainder of 4; 100 / 16 + 1 is 7.25, cut to 7, so
    // the block becomes 112 wide.
    if (std::fmod(get_width(), tileSprite->get_width()) != 0) {
        set_width(PixNumber::toInt(get_width() / tw + 1) * tw);
        regen = true;
    }
    if (std::fmod(get_height(), tileSprite->get_height()) != 0) {
        set_height(PixNumber::toInt(get_height() / th + 1) * th);
        regen = true;
    }
    // A changed size needs a new canvas. Otherwise the old one is wiped, or tiles of an earlier
    // fill would show through the empty places.
    if (regen)
        makeGraphic(PixNumber::toInt(get_width()), PixNumber::toInt(get_height()), PixColor(0), true);
    else
        PixSpriteUtil::fill(self, PixColor(0));

    const int columns = PixNumber::toInt(get_width() / tw);
    const int rows = PixNumber::toInt(get_height() / th);
    int destinationY = 0;
    for (int row = 0; row < rows; row++) {
        int destinationX = 0;
        for (int column = 0; column < columns; column++) {
            // With 3 frames and 1 empty the total is 4, so the draw exceeds 1 in about three of
            // four places.
            if (PixG::random->float_() * total > empties) {
                tileSprite->animation->randomFrame();
                tileSprite->drawFrame();
                stamp(tileSprite, destinationX, destinationY);
            }
            destinationX += tw;
        }
        destinationY += th;
    }
    dirty = true;
    return self;
}

void PixTileblock::setTile(int X, int Y, int index) {
    // Before the first fill there are no tiles to show.
    if (!tileSprite) return;
    tileSprite->animation->set_frameIndex(index);
    // X and Y count tiles, not pixels: place (2, 1) with tiles of 16 × 16 is stamped at (32, 16).
    stamp(tileSprite, X * PixNumber::toInt(tileSprite->get_width()),
          Y * PixNumber::toInt(tileSprite->get_height()));
    dirty = true;
}
