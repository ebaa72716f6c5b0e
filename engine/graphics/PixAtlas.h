// The run-time atlas: many small bitmaps packed into one growing bitmap,
// wrapped in one cached graphic, with the packing kept as a binary tree of
// PixNode rectangles. This file holds the atlas's members and its frame side
// (the graphic, the atlas frame collection with one named frame per packed
// image); the packing itself (construction, inserting, dividing, growing,
// queued insertion, clearing) is built on top of these members.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixAtlasFrames;
class PixGraphic;
class PixNode;
namespace displaykit {
class BitmapData;
}

class PixAtlas : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixAtlas)
public:
    using NodePtr = std::shared_ptr<PixNode>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;

    // Root of the packing tree: at (0, 0), the atlas's size.
    NodePtr root;
    // The atlas's name; also its graphic's key in the graphic cache.
    std::string name;
    // Every packed image's node by the image's key.
    std::map<std::string, NodePtr> nodes;
    // The atlas bitmap; written through set_bitmapData. Null until the first image is drawn.
    BitmapPtr bitmapData;
    // Survives the start of a new state (with its graphic); written through set_persist.
    bool persist = false;
    // Pixels kept free to the right of and below every packed image.
    int border = 1;
    int minWidth = 128;
    int minHeight = 128;
    int maxWidth = 1024;
    int maxHeight = 1024;
    bool allowRotation = false;
    bool powerOfTwo = false;
    std::shared_ptr<PixGraphic> _graphic;

    PixAtlas() = default;

    // The cached graphic over bitmapData under the atlas's name, made on first use.
    std::shared_ptr<PixGraphic> get_graphic();
    int get_width() const;
    int get_height() const;
    bool set_persist(bool value);
    // Puts the bitmap into an existing graphic too.
    BitmapPtr set_bitmapData(BitmapPtr value);

    // The atlas graphic's atlas collection (made when it has none), holding a
    // frame for every packed image; a packed image's frame has the image's own
    // size (the border is not part of it).
    std::shared_ptr<PixAtlasFrames> getAtlasFrames();
    // Adds the frame of a filled node to the graphic's atlas collection, when
    // both exist and no frame has the node's key yet.
    void addNodeToAtlasFrames(const NodePtr& node);

    void destroy() override;
};
