// The frame collection that holds exactly one frame: a whole graphic, a
// region of it, or that frame with a border cut away. It is how a sprite that
// shows a plain image gets its frame (the graphic's own imageFrame). Image
// collections are cached on their graphic: a factory returns an equal
// collection already attached instead of making a second one.
#pragma once
#include <memory>

#include "PixFramesCollection.h"
#include "PixGraphicSource.h"

class PixImageFrame : public PixFramesCollection {
    PIX_CLASS(PixImageFrame)
public:
    using Ptr = std::shared_ptr<PixImageFrame>;

    PixImageFrame() = default;
    void init(const std::shared_ptr<PixGraphic>& parent, const std::shared_ptr<PixPoint>& border = nullptr);

    // The single frame; none while there is none.
    FramePtr get_frame() const { return frames.empty() ? nullptr : frames[0]; }
    // The frame's region equals the region and the border equals the border (within 1e-7).
    bool equals(const std::shared_ptr<PixRect>& rect, const std::shared_ptr<PixPoint>& border) const;

    // An equal non-empty image collection of the graphic, or none.
    static Ptr findFrame(const std::shared_ptr<PixGraphic>& graphic,
                         const std::shared_ptr<PixRect>& frameRect,
                         const std::shared_ptr<PixPoint>& frameBorder = nullptr);
    // The graphic's image collection whose frame is empty with exactly the
    // size's width and height, or none.
    static Ptr findEmptyFrame(const std::shared_ptr<PixGraphic>& graphic,
                              const std::shared_ptr<PixRect>& frameRect);
    // The collection of the region (the whole graphic when none); a region of
    // width or height 0 reaches the graphic's right or bottom edge. The region
    // rectangle is taken over by the frame.
    static Ptr fromGraphic(const std::shared_ptr<PixGraphic>& graphic,
                           std::shared_ptr<PixRect> region = nullptr);
    static Ptr fromImage(const PixGraphicSource& source);
    static Ptr fromRectangle(const PixGraphicSource& source, const std::shared_ptr<PixRect>& region);
    // An upright, untrimmed frame over the frame's region.
    static Ptr fromFrame(const std::shared_ptr<PixFrame>& source);
    // A collection whose frame is empty (draws nothing) with the size's width and height.
    static Ptr fromEmptyFrame(const std::shared_ptr<PixGraphic>& graphic,
                              const std::shared_ptr<PixRect>& frameRect);
    // The collection of a copy of the source (or its region) with border pixels
    // repeated around it; its frame is the picture inside the added border.
    static Ptr fromBitmapAddSpacesAndBorders(const PixGraphicSource& source,
                                             const std::shared_ptr<PixPoint>& border,
                                             const std::shared_ptr<PixRect>& region = nullptr);
    // The same for the frame painted, upright and untrimmed, into a new bitmap.
    static Ptr fromFrameAddSpacesAndBorders(const std::shared_ptr<PixFrame>& frame,
                                            const std::shared_ptr<PixPoint>& border);

    std::shared_ptr<PixFramesCollection> addBorder(const std::shared_ptr<PixPoint>& border) override;
    void destroy() override;
};
