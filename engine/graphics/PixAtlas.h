// The run-time atlas: many small bitmaps packed into one growing bitmap,
// wrapped in one cached graphic, with the packing kept as a binary tree of
// PixNode rectangles. Free space is held as empty leaves; a new image goes into
// the smallest free leaf that holds it, and when none does the tree and the
// bitmap grow to the right or downwards within the maximum size, optionally to
// power-of-two sizes and optionally turning images by a quarter turn. From the
// packed nodes the atlas makes an atlas frame collection (one named frame per
// image), single image frames and tile frames, and a text description of the
// layout.
//
// Made with make<PixAtlas>(name, powerOfTwo, border, rotate, minSize, maxSize);
// make<PixAtlas>() (and the class's factory) gives an empty, unconstructed
// instance that packs nothing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixGraphicSource.h"
#include "PixReflectable.h"

class PixAtlasFrames;
class PixGraphic;
class PixNode;
class PixPoint;
class PixRect;
class PixState;
class PixTileFrames;
namespace displaykit {
class BitmapData;
class Matrix;
class Point;
}  // namespace displaykit

class PixAtlas : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixAtlas)
public:
    using NodePtr = std::shared_ptr<PixNode>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using PointPtr = std::shared_ptr<PixPoint>;
    using Key = std::optional<std::string>;

    // One entry of the insertion queue.
    struct AtlasObject {
        BitmapPtr bmd;
        Key keyStr;
    };

    // Shared scratch destination of pixel copies and transform of turned
    // drawing; valid within one drawing step only.
    static std::shared_ptr<displaykit::Point> point;
    static std::shared_ptr<displaykit::Matrix> matrix;
    static PointPtr defaultMinSize;
    static PointPtr defaultMaxSize;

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
    // A maximum of 0 or less means no limit in the growth and placement checks.
    int maxWidth = 1024;
    int maxHeight = 1024;
    bool allowRotation = false;
    bool powerOfTwo = false;
    std::shared_ptr<PixGraphic> _graphic;
    // The insertion queue; null when none is pending.
    std::shared_ptr<std::vector<AtlasObject>> _tempStorage;

    PixAtlas() = default;
    // minSize and maxSize: x is a width, y a height; null takes the defaults.
    void init(const std::string& name, bool powerOfTwo = false, int border = 1, bool rotate = false,
              const PointPtr& minSize = nullptr, const PointPtr& maxSize = nullptr);

    // --- Packing.
    // Packs the image under the key (the source's own key when none) and returns
    // its node; an image already packed under the key returns its node and draws
    // nothing. Null when the key or the bitmap cannot be resolved or the atlas
    // cannot grow enough.
    NodePtr addNode(const PixGraphicSource& graphic, const Key& key = std::nullopt);
    // Packs the sheet laid out again with spacing and borders, and returns its
    // tiles. With a border the caller's tileSize grows by twice the border.
    std::shared_ptr<PixTileFrames> addNodeWithSpacesAndBorders(
        const PixGraphicSource& graphic, const Key& key, const PointPtr& tileSize,
        const PointPtr& tileSpacing, const PointPtr& tileBorder = nullptr,
        const std::shared_ptr<PixRect>& region = nullptr);
    // Packs the bitmaps as a batch, largest first; null (and nothing changed)
    // when the two lists differ in length.
    std::shared_ptr<PixAtlas> addNodes(const std::vector<BitmapPtr>& bitmaps,
                                       const std::vector<std::string>& keys);
    std::shared_ptr<PixAtlas> createQueue();
    std::shared_ptr<PixAtlas> addToQueue(const BitmapPtr& bitmap, const Key& key);
    std::shared_ptr<PixAtlas> generateFromQueue();
    // Sorts the objects in place with bitmapSorter, packs them in that order
    // (failures are skipped) and drops the queue.
    void addFromAtlasObjects(std::vector<AtlasObject>& objects);
    // Negative when a goes first: largest area first with rotation, else widest
    // first, then tallest.
    int bitmapSorter(const AtlasObject& a, const AtlasObject& b) const;

    NodePtr getNode(const std::string& key) const;
    bool hasNodeWithName(const std::string& key) const;

    // --- Frames and description.
    // The cached graphic over bitmapData under the atlas's name, made on first use.
    std::shared_ptr<PixGraphic> get_graphic();
    // The atlas graphic's atlas collection (made when it has none), holding a
    // frame for every packed image; a packed image's frame has the image's own
    // size (the border is not part of it).
    std::shared_ptr<PixAtlasFrames> getAtlasFrames();
    // Adds the frame of a filled node to the graphic's atlas collection, when
    // both exist and no frame has the node's key yet.
    void addNodeToAtlasFrames(const NodePtr& node);
    // The layout in the line format of libGDX texture atlases.
    std::string getLibGdxData() const;
    // The smallest power of two not below the truncated number; 1 for 0 or less.
    static int getNextPowerOfTwo(double number);

    // --- Lifetime.
    // Back to an empty atlas of the minimum size, keeping name and settings.
    void clear();
    void destroy() override;
    // Listener of the new state's creation: a non-persistent atlas, or a
    // persistent one whose graphic has no users, destroys itself.
    void onClear(const std::shared_ptr<PixState>& state);

    // --- Properties.
    int get_width() const;
    int get_height() const;
    int set_width(int value);
    int set_height(int value);
    int set_minWidth(int value);
    int set_minHeight(int value);
    int set_maxWidth(int value);
    int set_maxHeight(int value);
    bool set_powerOfTwo(bool value);
    bool set_persist(bool value);
    // Puts the bitmap into an existing graphic too.
    BitmapPtr set_bitmapData(BitmapPtr value);

    // --- Internal steps of the packer.
    void initRoot();
    // A new root of the same size whose only child is the old root.
    void wrapRoot();
    NodePtr insertFirstNodeInRoot(const BitmapPtr& bitmap, const std::string& key);
    NodePtr tryInsert(const BitmapPtr& bitmap, const std::string& key);
    // The smallest empty leaf of at least that size, or null.
    NodePtr findNodeToInsert(int insertWidth, int insertHeight) const;
    static bool needToDivideHorizontally(const NodePtr& node, int insertWidth, int insertHeight);
    // Divides the node into a band holding the insert and the rest; with a key
    // the insert's leaf is filled, and with a bitmap too it is drawn and mapped.
    // Returns the insert's leaf.
    NodePtr divideNode(const NodePtr& node, int insertWidth, int insertHeight, bool divideHorizontally,
                       const BitmapPtr& firstGrandChildData = nullptr,
                       const Key& firstGrandChildKey = std::nullopt, bool firstGrandChildRotated = false);
    // Grows the atlas for the image into the empty right slot of the root.
    NodePtr expand(const BitmapPtr& bitmap, const std::string& key);
    void expandRoot(int newWidth, int newHeight, bool divideHorizontally, bool decideHowToDivide = false);
    // Brings the bitmap to the root's size, keeping its pixels.
    void expandBitmapData();
    void deleteSubtree(const NodePtr& node);

private:
    NodePtr newNode(int x, int y, int width, int height, bool filled = false, const Key& key = std::nullopt,
                    bool rotated = false);
    int roundSize(int value) const { return powerOfTwo ? getNextPowerOfTwo(value) : value; }
};
