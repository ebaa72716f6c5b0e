// Pixel-level questions about sprites and the walls around a camera: whether
// two sprites, as seen through a camera, share a pixel position where both
// are opaque enough (rotated sprites are tested on rotated copies of their
// frames, drawn into scratch bitmaps borrowed from the bitmap pool); whether a
// point lies on an opaque enough pixel of a sprite; and four solid blocks
// framing a camera's view. A class of statics whose scratch objects are
// overwritten by every call, so the checks are not reentrant.
#pragma once
#include <memory>

#include "PixMatrix.h"

class PixCamera;
class PixPoint;
class PixRect;
class PixSprite;
class PixTileblock;
template <class T>
class PixTypedGroup;
namespace displaykit {
class Rectangle;
}

class PixCollision {
public:
    PixCollision() = delete;

    static std::shared_ptr<PixPoint> pointA;
    static std::shared_ptr<PixPoint> pointB;
    static std::shared_ptr<PixPoint> centerA;
    static std::shared_ptr<PixPoint> centerB;
    static PixMatrix matrixA;
    static PixMatrix matrixB;
    static PixMatrix testMatrix;
    static std::shared_ptr<PixRect> boundsA;
    static std::shared_ptr<PixRect> boundsB;
    static std::shared_ptr<PixRect> intersect;
    static std::shared_ptr<displaykit::Rectangle> flashRect;

    // Whether some pixel position of the two frames' overlap has alpha at least
    // alphaTolerance in both; positions from the sprites and the camera's
    // scroll (PixG::camera when none). Scale is not taken into account.
    static bool pixelPerfectCheck(const std::shared_ptr<PixSprite>& contact,
                                  const std::shared_ptr<PixSprite>& target, int alphaTolerance = 1,
                                  std::shared_ptr<PixCamera> camera = nullptr);
    // Whether the point lies on the sprite's frame on a pixel of alpha at least
    // alphaTolerance (in tile render mode scaled by the sprite's alpha).
    static bool pixelPerfectPointCheck(int pointX, int pointY, const std::shared_ptr<PixSprite>& target,
                                       int alphaTolerance = 1);
    // Four walls, left, right, top and bottom, of `thickness` pixels, just
    // outside the camera's view or just inside it; optionally the world bounds
    // become the framed area. The group is not added anywhere.
    static std::shared_ptr<PixTypedGroup<PixTileblock>> createCameraWall(
        const std::shared_ptr<PixCamera>& camera, bool placeOutside, int thickness,
        bool adjustWorldBounds = false);
    static std::shared_ptr<PixTypedGroup<PixTileblock>> createCameraWall(
        const std::shared_ptr<PixCamera>& camera, int thickness) {
        return createCameraWall(camera, true, thickness, false);
    }

    static void initStatics();
    static void dropStatics();
};
