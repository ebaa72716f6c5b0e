// One image held by the engine: a bitmap with the key under which the graphic
// cache (PixG::bitmap, BitmapFrontEnd) stores it, the asset id or bitmap class
// it came from (so its pixels can be read again), a count of its users, the
// flags that decide when it is dropped, the frame collections cut from it, its
// whole-image frame and the shader the quad batches draw it with.
//
// Graphics are made through the static constructors, which look the cache up
// first and return the stored graphic on a hit. The cache owns cached
// graphics and destroys them when it removes them; a graphic owns its
// collections and its shader. Several graphics may show one bitmap (a
// requested key over a bitmap already cached): the pixels are disposed when
// the last graphic holding them is destroyed.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixDestroyable.h"
#include "PixColor.h"
#include "PixFrameCollectionType.h"
#include "PixReflectable.h"

class PixBitmapClass;
class PixFrame;
class PixFramesCollection;
class PixAtlasFrames;
class PixGraphicsShader;
class PixImageFrame;
class PixPoint;
namespace displaykit {
class BitmapData;
}

class PixGraphic : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixGraphic)
public:
    using Ptr = std::shared_ptr<PixGraphic>;
    using Key = std::optional<std::string>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using CollectionList = std::vector<std::shared_ptr<PixFramesCollection>>;

    // The persist value of every graphic whose constructor is given none.
    static bool defaultPersist;

    // The cache key; none for a graphic made outside the cache.
    Key key;
    // The pixels; written through set_bitmap.
    BitmapPtr bitmap;
    int width = 0;
    int height = 0;
    // Where the pixels were loaded or instantiated from.
    Key assetsKey;
    const PixBitmapClass* assetsClass = nullptr;
    // Survives clearCache and removal at a use count of 0.
    bool persist = false;
    // The pixels have been released and must be read again before use.
    bool isDumped = false;
    std::shared_ptr<PixGraphicsShader> shader;
    // The attached collections by type, and the types in the order their lists were made.
    std::optional<std::map<PixFrameCollectionType, CollectionList>> frameCollections;
    std::optional<std::vector<PixFrameCollectionType>> frameCollectionTypes;
    // Made with its own copy of the pixels.
    bool unique = false;
    std::shared_ptr<PixImageFrame> _imageFrame;
    int _useCount = 0;
    bool _destroyOnNoUse = true;

    PixGraphic() = default;
    ~PixGraphic() override;
    void init(Key key, BitmapPtr bitmap, std::optional<bool> persist = std::nullopt);

    // --- Static constructors (unique defaults to false, cache to true, the requested key to none).

    static Ptr createGraphic(BitmapPtr bitmap, const Key& key, bool unique = false, bool cache = true);
    // Null when the asset does not exist.
    static Ptr fromAssetKey(const std::string& source, bool unique = false, const Key& key = std::nullopt,
                            bool cache = true);
    static Ptr fromClass(const PixBitmapClass& source, bool unique = false, const Key& key = std::nullopt,
                         bool cache = true);
    static Ptr fromBitmapData(BitmapPtr source, bool unique = false, const Key& key = std::nullopt,
                              bool cache = true);
    // A graphic holding the frame's pixels, untrimmed and upright.
    static Ptr fromFrame(const std::shared_ptr<PixFrame>& source, bool unique = false,
                         const Key& key = std::nullopt, bool cache = true);
    static Ptr fromFrames(const std::shared_ptr<PixFramesCollection>& source, bool unique = false,
                          const Key& key = std::nullopt);
    // The graphic itself, or a copy with its own pixels when unique.
    static Ptr fromGraphic(const Ptr& source, bool unique = false, const Key& key = std::nullopt);
    // A graphic filled with the colour, keyed "<width>x<height>:<colour as a signed int>".
    static Ptr fromRectangle(int width, int height, PixColor color, bool unique = false,
                             const Key& key = std::nullopt);
    // The bitmap's clone when unique, else the bitmap itself.
    static BitmapPtr getBitmap(const BitmapPtr& bitmap, bool unique = false);

    // --- Collections.

    // Attaches a collection under its type (a collection without a type is not recorded).
    void addFrameCollection(const std::shared_ptr<PixFramesCollection>& collection);
    // The list for the type, made (and its type recorded) when there is none.
    CollectionList& getFramesCollections(const PixFrameCollectionType& type);
    // A new empty frame of the size, in no collection.
    std::shared_ptr<PixFrame> getEmptyFrame(const std::shared_ptr<PixPoint>& size);

    // --- Reading the pixels again.

    // A new copy of the pixels from their origin (class or asset), or null.
    BitmapPtr getBitmapFromSystem();
    // Does nothing: the pixels are kept.
    void dump() {}
    void undump();
    void onContext();
    void onAssetsReload();

    // Disposes the pixels (unless another graphic still shows them), destroys
    // the collections and clears the references; stays readable.
    void destroy() override;

    // --- Properties.

    BitmapPtr set_bitmap(BitmapPtr value);
    int get_useCount() const { return _useCount; }
    // Removes the graphic from the cache (destroying it) when the count falls
    // to 0 or below, it may be destroyed when unused and it does not persist.
    int set_useCount(int value);
    // A user that goes without giving its use back (a sprite let go while it
    // still shows the graphic) takes one off the count and nothing more: the
    // cache is not touched, whenever the user goes, and the cache's pass over
    // unused graphics at the next state switch drops the graphic if no one
    // else uses it.
    void userGone() { _useCount--; }
    bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    bool set_destroyOnNoUse(bool value);
    bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
    // The single-frame collection of the whole bitmap, made on first read.
    std::shared_ptr<PixImageFrame> get_imageFrame();
    // The atlas collection without border attached to this graphic, or null.
    std::shared_ptr<PixAtlasFrames> get_atlasFrames();

private:
    // Whether this graphic counts as a holder of `bitmap` (see bitmap holders in the .cpp).
    bool holdsBitmap_ = false;
    void holdBitmap(const BitmapPtr& value);
    void releaseBitmap(bool disposeIfLast);
};
