// A tile map's overlaps with objects, groups and points, in world and screen space.
#include <utility>

#include "PixBaseTilemap.h"
#include "PixBaseTilemapDetail.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixPoint.h"
#include "PixTypedGroup.h"

// A group goes to PixGroup::overlaps with a lambda that tests a member through
// tilemapOverlapsCallback; anything else goes to that callback directly.
bool PixBaseTilemap::overlaps(BasicPtr objectOrGroup, bool inScreenSpace, CameraPtr camera) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        return PixGroup::overlaps(
            [this](BasicPtr m, double X, double Y, bool s, CameraPtr c) {
                return tilemapOverlapsCallback(std::move(m), X, Y, s, std::move(c));
            },
            group, 0, 0, inScreenSpace, std::move(camera));
    }
    // Dropping the screen flag and camera changes nothing: the callback uses them just to pass a
    // group on, and this argument is not a group.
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

// The two unnamed position arguments exist to match the shape of the group callback. A group
// nested in a group goes back through overlaps, so the two methods recurse down the tree until
// they meet objects or tile maps.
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
        // _point is scratch space shared by the whole map: each call here overwrites it, and
        // raySimplifyPath hands it to its rays. Do not rely on its value from one call to the
        // next.
        _point->set(X, Y);
        return overlapsWithCallback(std::static_pointer_cast<PixObject>(objectOrGroup), nullptr, false,
                                    _point);
    }
    // Without this test a basic object that is no group would bounce between overlapsAt and this
    // method without end, since overlapsAt sends everything but groups back here.
    if (!PixGroup::resolveGroup(objectOrGroup)) return false;
    return overlapsAt(X, Y, std::move(objectOrGroup), inScreenSpace, std::move(camera));
}

bool PixBaseTilemap::overlapsPoint(PointPtr point, bool inScreenSpace, CameraPtr camera) {
    if (!inScreenSpace) return tileAtPointAllowsCollisions(point);
    if (!camera) camera = PixG::camera;
    // The caller's point stays as it was; a pooled copy is moved instead.
    PointPtr moved = PixPoint::get(point->x - camera->scroll->x, point->y - camera->scroll->y);
    // The destructor runs after the return value has been worked out, so the copy goes back to the
    // pool only when the tile lookup is done with it, on whichever way the function is left.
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
    // A point off the map, or a map without data, counts as no collision. The test must come
    // before the lookup because operator[] does not check its index.
    if (!_data || index < 0 || index >= static_cast<int>(_data->size())) return false;
    return getTileCollisions((*_data)[index]) > 0;
}
