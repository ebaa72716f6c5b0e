// The tile-map base: an object of kind 3 that answers the overlap tests of
// other objects itself and takes over the separation of any pair it is part
// of through overlapsWithCallback, which a concrete tile map supplies.
#pragma once
#include <memory>

#include "PixObject.h"

class PixBaseTilemap : public PixObject {
    PIX_CLASS(PixBaseTilemap)
public:
    // A test on (tile, object), or (object, tile) when the parameters are flipped.
    using OverlapCallback = PairTest;

    PixBaseTilemap() = default;
    // At (0, 0) with size 0: kind 3, immovable and not moving.
    void init();

    // A group is tested member by member; an object or another tile map goes to
    // overlapsWithCallback (the object always in world space).
    bool overlaps(BasicPtr objectOrGroup, bool inScreenSpace = false, CameraPtr camera = nullptr) override;
    // overlaps with the object tested at (X, Y).
    bool overlapsAt(double X, double Y, BasicPtr objectOrGroup, bool inScreenSpace = false,
                    CameraPtr camera = nullptr) override;
    // The per-member tests of the two group overlaps.
    bool tilemapOverlapsCallback(BasicPtr objectOrGroup, double X, double Y, bool inScreenSpace,
                                 CameraPtr camera);
    bool tilemapOverlapsAtCallback(BasicPtr objectOrGroup, double X, double Y, bool inScreenSpace,
                                   CameraPtr camera);

    // Whether the object overlaps a solid tile (placed at position when given),
    // calling callback(tile, object) (flipped: (object, tile)) for each such
    // tile. A concrete tile map supplies it; the base throws.
    virtual bool overlapsWithCallback(ObjectPtr object, OverlapCallback callback = nullptr,
                                      bool flipCallbackParams = false, PointPtr position = nullptr);
};
