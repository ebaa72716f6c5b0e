// The ordered, optionally named set of frames cut from one graphic: the base
// of the tile, atlas and single-image collections. It owns the frames its add
// operations make, keeps them in insertion order and by name (the first frame
// stored under a name stays the one found), and attaches itself to its graphic
// at construction so that later requests for the same cut find it again.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "IPixDestroyable.h"
#include "PixFrameCollectionType.h"
#include "PixReflectable.h"

class PixFrame;
class PixGraphic;
class PixPoint;
class PixRect;

class PixFramesCollection : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixFramesCollection)
public:
    using FramePtr = std::shared_ptr<PixFrame>;

    // Every frame in insertion order; a frame's index is its position here.
    std::vector<FramePtr> frames;
    // The named frames; unnamed frames are not in it.
    std::unordered_map<std::string, FramePtr> framesHash;
    // The graphic the frames are cut from.
    std::weak_ptr<PixGraphic> parent;
    std::optional<PixFrameCollectionType> type;
    // Pixels per side on x and y by which the frames are inset; owned.
    std::shared_ptr<PixPoint> border;

    PixFramesCollection() = default;
    // Attaches the collection to the parent under its type.
    void init(const std::shared_ptr<PixGraphic>& parent,
              const std::optional<PixFrameCollectionType>& type = std::nullopt,
              const std::shared_ptr<PixPoint>& border = nullptr);

    std::shared_ptr<PixGraphic> get_parent() const { return parent.lock(); }
    int get_numFrames() const { return static_cast<int>(frames.size()); }

    // A new empty frame of the size's width and height, appended without a name.
    FramePtr addEmptyFrame(const std::shared_ptr<PixRect>& size);
    // A new unnamed frame over the region, which it takes over (clamped in place).
    FramePtr addSpriteSheetFrame(const std::shared_ptr<PixRect>& region);
    // A new frame, or the frame already stored under the name (then nothing is
    // made and the arguments are left alone). The rectangle is taken over; the
    // two points are given back to their pool when a frame is made.
    FramePtr addAtlasFrame(const std::shared_ptr<PixRect>& frame, const std::shared_ptr<PixPoint>& sourceSize,
                           const std::shared_ptr<PixPoint>& offset,
                           const std::optional<std::string>& name = std::nullopt, int angle = 0,
                           bool flipX = false, bool flipY = false);
    // Appends the frame, or returns the frame already stored under its name.
    FramePtr pushFrame(const FramePtr& frame);
    // Clamps the rectangle to the graphic, in place, and returns it.
    std::shared_ptr<PixRect> checkFrame(const std::shared_ptr<PixRect>& frame,
                                        const std::optional<std::string>& name = std::nullopt);

    FramePtr getByName(const std::string& name) const;
    FramePtr getByIndex(int index) const;
    // The first frame with that name (none matches the first unnamed frame), or -1.
    int getIndexByName(const std::optional<std::string>& name) const;
    int getFrameIndex(const FramePtr& frame) const;
    // The indices of the frames whose names start with the prefix, ordered by
    // the number after it (a "." after the prefix starts a postfix, taken from
    // the first such name): the frames of an animation added by prefix. Each
    // prefix is worked out once and kept until the frame list changes length,
    // so many sprites sharing one atlas do not scan it again.
    std::shared_ptr<const std::vector<int>> framesByPrefix(const std::string& prefix) const;

    // A collection whose frames are inset by the border; each kind brings its own.
    virtual std::shared_ptr<PixFramesCollection> addBorder(const std::shared_ptr<PixPoint>& border);
    // Destroys the frames and releases the border (stays attached to the graphic).
    void destroy() override;
    std::string toString() const override;

private:
    struct PrefixRun {
        size_t frameCount = 0;
        std::shared_ptr<const std::vector<int>> indices;
    };
    mutable std::unordered_map<std::string, PrefixRun> prefixIndex_;
};
