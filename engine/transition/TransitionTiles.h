// The effect of a "tiles" transition: the record's region covered by a grid
// of tile sprites that grow to full squares (covering) or shrink away
// (revealing). Each tile starts after a delay that grows with its column and
// row counted from the corner the direction points away from, so the cover
// sweeps across as a wave; the effect finishes when every tile shows the end
// status.
#pragma once
#include <memory>

#include "PixMake.h"
#include "PixTransitionSprite.h"
#include "TransitionEffect.h"

class TransitionTiles : public TransitionEffect {
    PIX_CLASS(TransitionTiles)
public:
    // The tiles, row by row; a member of the effect.
    std::shared_ptr<PixTypedSpriteGroup<PixTransitionSprite>> _grpSprites;
    // The direction is (0, 0): every tile changes at once.
    bool _isCenter = false;

    TransitionTiles() = default;
    // Builds the grid; a record without a tile set gets the default one
    // (no asset, 32 × 32) written into it.
    void init(std::shared_ptr<TransitionData> data);

    void setStatus(int status) override;
    void start(int newStatus) override;
    void update(double elapsed) override;
    void destroy() override;
};
