#include "PixBaseTilemap.h"

#include "PixClass.h"
#include "PixError.h"
#include "PixPoint.h"
#include "PixStartup.h"
#include "PixTypedGroup.h"

const PixClass& PixBaseTilemap::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixBaseTilemap>("pix.tile.PixBaseTilemap").extends<PixObject>().build();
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
}  // namespace
PIX_STARTUP(PixStartup::EFFECTS, 50, "PixBaseTilemap", installTilemapPairs, removeTilemapPairs)

void PixBaseTilemap::init() {
    PixObject::init();
    pixType = TILEMAP;
    set_immovable(true);
    set_moves(false);
}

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

bool PixBaseTilemap::overlapsWithCallback(ObjectPtr, OverlapCallback, bool, PointPtr) {
    throw PixError("overlapsWithCallback must be implemented");
}
