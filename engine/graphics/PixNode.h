// One node of the run-time atlas's packing tree: a rectangle of the atlas
// bitmap that is free, holds one packed image under a key, or is divided into
// two children. It answers the packer's size test and gives the packed image
// back as a single image frame or cut into tiles. Only the atlas makes nodes,
// divides them and destroys subtrees.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixAtlas;
class PixImageFrame;
class PixPoint;
class PixRect;
class PixTileFrames;

class PixNode : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixNode)
public:
    using Ptr = std::shared_ptr<PixNode>;

    std::shared_ptr<PixNode> left;
    std::shared_ptr<PixNode> right;
    // The node's region of the atlas bitmap; the node keeps the rectangle it is given.
    std::shared_ptr<PixRect> rect;
    // Name of the packed image, also its frame's name in the atlas's collection; "" when none.
    std::optional<std::string> key;
    bool filled = false;
    // The atlas the node belongs to (not owned).
    std::weak_ptr<PixAtlas> atlas;
    // The packed image lies in the atlas turned by a quarter turn.
    bool rotated = false;

    PixNode() = default;
    void init(const std::shared_ptr<PixRect>& rect, const std::shared_ptr<PixAtlas>& atlas,
              bool filled = false, const std::optional<std::string>& key = std::string(),
              bool rotated = false);

    // rect's x, y, width and height truncated toward zero.
    int get_x() const;
    int get_y() const;
    int get_width() const;
    int get_height() const;
    int set_width(int value);
    int set_height(int value);
    // Neither filled nor divided.
    bool get_isEmpty() const { return !filled && !left && !right; }

    // The rectangle is at least that wide and that high (the node's contents aside).
    bool canPlace(int width, int height) const;
    // The packed image as a single-frame collection of the atlas graphic; null
    // when the atlas has no frame of the node's key.
    std::shared_ptr<PixImageFrame> getImageFrame();
    // The packed image cut into tiles, inset by the border when one is given;
    // null when the atlas has no frame of the node's key.
    std::shared_ptr<PixTileFrames> getTileFrames(const std::shared_ptr<PixPoint>& tileSize,
                                                 const std::shared_ptr<PixPoint>& tileSpacing = nullptr,
                                                 const std::shared_ptr<PixPoint>& border = nullptr);

    // Drops the key, the children, the rectangle and the atlas; the rectangle
    // is not pooled and the children are not destroyed (the atlas does that).
    void destroy() override;
    std::string toString() const override;

private:
    std::shared_ptr<class PixFrame> atlasFrame();
};
