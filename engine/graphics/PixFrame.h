// One drawable picture inside a cached graphic: which pixels of the graphic's
// bitmap hold it (its region), how they were stored (trimmed, turned by a
// quarter turn, mirrored) and how big the untrimmed picture is. Frame
// collections create frames and keep them in order and by name.
//
// A frame computes once, in cacheFrameMatrix, the transform that carries its
// stored pixels to the untrimmed, upright picture: for copying from the whole
// bitmap (blit form) and, in tile render mode, for drawing the region as a
// textured quad (tile form). Spaces: bitmap space (pixels of the parent's
// bitmap), region space (bitmap space with the region's corner at (0, 0)) and
// frame space (the untrimmed, upright picture of size sourceSize).
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixMatrix.h"
#include "PixReflectable.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

class PixGraphic;
class PixPoint;
class PixRect;
namespace displaykit {
class BitmapData;
}

class PixFrame : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixFrame)
public:
    using Ptr = std::shared_ptr<PixFrame>;

    // Kinds of frame (`type`).
    static constexpr int REGULAR = 0;
    static constexpr int EMPTY = 2;

    // Scratch objects of paint, clipping and the transform caches.
    displaykit::Point point1;
    displaykit::Point point2;
    displaykit::Rectangle rect;
    PixMatrix matrix;

    // The frame's key in its collection; none for unnamed frames.
    std::optional<std::string> name;
    // The region: where the stored pixels lie in bitmap space. Written through set_frame.
    std::shared_ptr<PixRect> frame;
    // The region's left, top, right and bottom edges as fractions of the parent's size.
    std::shared_ptr<PixRect> uv;
    // The graphic that holds the pixels (not owned).
    std::weak_ptr<PixGraphic> parent;
    // Quarter turn of the stored pixels: 0, 90 or -90 degrees.
    int angle = 0;
    bool flipX = false;
    bool flipY = false;
    // Width and height of the untrimmed picture.
    std::shared_ptr<PixPoint> sourceSize;
    // Where the stored pixels' top-left corner lies in frame space.
    std::shared_ptr<PixPoint> offset;
    int type = REGULAR;
    // Cached transforms a, b, c, d, tx, ty; the tile form only in tile render mode.
    std::optional<std::array<double, 6>> tileMatrix;
    std::optional<std::array<double, 6>> blitMatrix;

    PixFrame() = default;
    void init(const std::shared_ptr<PixGraphic>& parent, int angle = 0, bool flipX = false,
              bool flipY = false);

    std::shared_ptr<PixGraphic> get_parent() const { return parent.lock(); }

    // Stores the region (none allowed) and, for a region, recomputes uv from the parent's size.
    std::shared_ptr<PixRect> set_frame(std::shared_ptr<PixRect> region);

    void cacheFrameMatrix();
    // The base transform from bitmap space (region space without the shift) to frame space.
    PixMatrix& prepareBlitMatrix(PixMatrix& mat, bool useFrame = true) const;
    PixMatrix& fillBlitMatrix(PixMatrix& mat) const;
    // The transform a draw uses for this frame before the sprite's own scale,
    // turn and position: the identity in blit render mode; in tile mode the
    // cached tile form, followed by the quarter turn and by each mirror that
    // differs from the frame's stored one.
    PixMatrix& prepareMatrix(PixMatrix& mat, int rotation = 0, bool flipX = false, bool flipY = false) const;

    // A target bitmap ready to receive the frame at point (see paint).
    std::shared_ptr<displaykit::BitmapData> checkInputBitmap(std::shared_ptr<displaykit::BitmapData> bitmap,
                                                             const displaykit::Point& point, int rotation,
                                                             bool mergeAlpha, bool disposeIfNotEqual);
    // Copies the frame, untrimmed and upright, to point of the bitmap (a new
    // transparent bitmap of sourceSize when none); without alpha merging the
    // target area is cleared first. An empty frame paints nothing.
    std::shared_ptr<displaykit::BitmapData> paint(std::shared_ptr<displaykit::BitmapData> bitmap = nullptr,
                                                  const displaykit::Point* point = nullptr,
                                                  bool mergeAlpha = false, bool disposeIfNotEqual = false);
    // As paint, with a quarter turn (rotation 90 or -90) and mirrors applied;
    // a mirror asked for cancels the frame's stored mirror of that axis.
    std::shared_ptr<displaykit::BitmapData> paintRotatedAndFlipped(
        std::shared_ptr<displaykit::BitmapData> bitmap = nullptr, const displaykit::Point* point = nullptr,
        int rotation = 0, bool flipX = false, bool flipY = false, bool mergeAlpha = false,
        bool disposeIfNotEqual = false);
    // The blit transform followed by the turn and the mirrors as given.
    PixMatrix& prepareTransformedBlitMatrix(PixMatrix& mat, int rotation, bool flipX, bool flipY) const;
    // Adds the turn (by the untrimmed size) and the mirrors to mat.
    PixMatrix& rotateAndFlip(PixMatrix& mat, int rotation, bool flipX, bool flipY) const;
    // Bounds of the region carried through mat, written into rect.
    displaykit::Rectangle& getDrawFrameRect(const PixMatrix& mat, displaykit::Rectangle& rect) const;
    displaykit::Rectangle getDrawFrameRect(const PixMatrix& mat) const;

    // The part of this frame inside the clip (frame space), keeping sourceSize.
    Ptr clipTo(const std::shared_ptr<PixRect>& clip, Ptr result = nullptr);
    // The part of this frame's picture inside the rectangle (frame space), as a
    // frame of the rectangle's size; no name.
    Ptr subFrameTo(const std::shared_ptr<PixRect>& rect, Ptr result = nullptr);
    // This frame with the border cut from every side, keeping the name.
    Ptr setBorderTo(const std::shared_ptr<PixPoint>& border, Ptr result = nullptr);
    Ptr copyTo(Ptr result = nullptr);

    void destroy() override;
    std::string toString() const override;

    // Sorts in place (stably) by the number inside each name between its first
    // prefixLength and its last postfixLength characters.
    static void sort(std::vector<Ptr>& frames, int prefixLength, int postfixLength);
    // Number in frame1's name minus number in frame2's name.
    static int sortByName(const Ptr& frame1, const Ptr& frame2, int prefixLength, int postfixLength);

private:
    Ptr prepareResult(Ptr result);
    // The region of the stored pixels selected by r (stored-pixel coordinates) in bitmap space.
    void storedToRegion(const std::shared_ptr<PixRect>& r, const Ptr& result);
};
