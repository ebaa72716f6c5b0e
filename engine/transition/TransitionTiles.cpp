/*
 * Lays a grid of tiles over the region, gives them staggered start delays and leaves the growing
 * and shrinking to the tiles themselves. init has to run before setStatus or start, which call the
 * base first and then pass the status on to the tiles. After a start, update polls the tiles until
 * none is still short of the end status, then hands over to delayThenFinish.
 */
#include "TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "PixClass.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "TransitionData.h"

const PixClass& TransitionTiles::staticClass() {
    static const PixClass& cls = PixClass::define<TransitionTiles>("pix.addons.transition.TransitionTiles")
                                     .extends<TransitionEffect>()
                                     .field("_isCenter", &TransitionTiles::_isCenter)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TransitionTiles)

void TransitionTiles::init(std::shared_ptr<TransitionData> data) {
    _isCenter = false;
    TransitionEffect::init(std::move(data));
    _grpSprites = make<PixTypedSpriteGroup<PixTransitionSprite>>(0, 0);

    if (!_data->tileData) {
        auto defaults = std::make_shared<TransitionTileInfo>();
        defaults->width = 32;
        defaults->height = 32;
        _data->tileData = defaults;
    }
    const TransitionTileInfo& tiles = *_data->tileData;
    const PixRect& region = *_data->region;
    const PixPoint& direction = *_data->direction;
    // A missing size is the tile sprite's own default.
    const int entryW = tiles.width.value_or(32), entryH = tiles.height.value_or(32);

    const int tilesX = PixNumber::toInt(std::ceil(region.width / static_cast<double>(entryW)));
    const int tilesY = PixNumber::toInt(std::ceil(region.height / static_cast<double>(entryH)));
    // The side with more tiles sets the pace. A 640 × 480 region with 32-pixel tiles has 20 × 15
    // of them, so a duration of 1 gives a spacing of 0.05; with direction (1, 1) the last tile
    // waits 19 * 0.05 + 14 * 0.05 = 1.65.
    const double spacing = _data->duration / std::max(tilesX, tilesY);
    const double xDelay = spacing * std::abs(direction.x);
    const double yDelay = spacing * std::abs(direction.y);

    int tileW = entryW, tileH = entryH;
    int x0 = PixNumber::toInt(region.x), y0 = PixNumber::toInt(region.y);
    // A negative direction starts the grid at the far edge and turns the step negative, so the
    // tile with delay 0 lies there. With a width of 100 the columns stand at 68, 36, 4 and -28
    // from the region's left, the overhang falling on the near side.
    if (direction.x < 0) {
        x0 += PixNumber::toInt(region.width - tileW);
        tileW = -tileW;
    }
    if (direction.y < 0) {
        y0 += PixNumber::toInt(region.height - tileH);
        tileH = -tileH;
    }

    double delay = 0;
    int y = y0;
    for (int r = 0; r < tilesY; r++) {
        int x = x0;
        for (int c = 0; c < tilesX; c++) {
            const int frameRate = tiles.frameRate.value_or(40);
            // The sprite takes entryW and entryH because tileW and tileH are signed steps by now.
            auto tile = make<PixTransitionSprite>(x, y, delay, tiles.asset, entryW, entryH, frameRate);
            tile->set_color(_data->color);
            tile->scrollFactor->set(0, 0);
            _grpSprites->add(tile);
            x += tileW;
            delay += xDelay;
        }
        y += tileH;
        // Each row restarts from its own delay; otherwise it would continue from the end of the
        // row before.
        delay = yDelay * (r + 1);
    }

    add(_grpSprites);
    _isCenter = direction.x == 0 && direction.y == 0;
}

void TransitionTiles::setStatus(int status) {
    TransitionEffect::setStatus(status);
    for (const auto& tile : _grpSprites->get_members())
        if (tile) tile->setStatus(status);
}

void TransitionTiles::start(int newStatus) {
    TransitionEffect::start(newStatus);
    for (const auto& tile : _grpSprites->get_members())
        if (tile) tile->start(newStatus);
}

void TransitionTiles::update(double elapsed) {
    PixSpriteGroup::update(elapsed);
    if (!_started || !_grpSprites) return;
    for (const auto& tile : _grpSprites->get_members()) {
        // One unfinished tile is enough to keep waiting. Null tiles and tiles with status NONE
        // don't count, so an empty grid finishes on the first update after the start.
        if (tile && tile->status != EffectStatus::NONE && tile->status != _endStatus) return;
    }
    // Cleared first, so that later updates return early and don't request the finish again.
    _started = false;
    delayThenFinish();
}

void TransitionTiles::destroy() {
    TransitionEffect::destroy();
    _grpSprites = nullptr;
}
