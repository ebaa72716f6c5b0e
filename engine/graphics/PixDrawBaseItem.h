// The base of the draw batches of a camera's draw stack in tile rendering:
// the links the camera keeps (draw order and the per-kind chain or free
// list), the batch state a request must match to join the batch (graphic,
// smoothing, colour flags, blend), and the count of batches rendered in the
// current draw.
#pragma once
#include <memory>
#include <optional>

#include "PixDrawItemType.h"
#include "displaykit/display/BlendMode.h"

class PixCamera;
class PixFrame;
class PixGraphic;
class PixMatrix;
namespace displaykit {
class ColorTransform;
}

class PixDrawBaseItem {
public:
    // The batches rendered in the current draw (reset at the start of every draw in tile mode).
    static int drawCalls;
    // The integer form of a blend mode: 0 for every mode.
    static int blendToInt(std::optional<displaykit::BlendMode> blend);

    // Next item of the same kind (the camera's per-kind chain or the free list of that kind).
    std::shared_ptr<PixDrawBaseItem> nextTyped;
    // Next item in the camera's draw order.
    std::shared_ptr<PixDrawBaseItem> next;
    // The graphic whose bitmap the batch draws.
    std::shared_ptr<PixGraphic> graphics;
    bool antialiasing = false;
    // Colour multipliers in use.
    bool colored = false;
    // Colour offsets in use.
    bool hasColorOffsets = false;
    int blending = 0;
    // None stands for normal blending.
    std::optional<displaykit::BlendMode> blend;
    std::optional<PixDrawItemType> type;

    PixDrawBaseItem() = default;
    virtual ~PixDrawBaseItem();

    virtual void reset();
    virtual void dispose();
    virtual void render(const std::shared_ptr<PixCamera>& camera);
    virtual void addQuad(const std::shared_ptr<PixFrame>& frame, const PixMatrix& matrix,
                         const displaykit::ColorTransform* transform = nullptr);
    virtual int get_numVertices() const;
    virtual int get_numTriangles() const;
};
