/*
 * Makes graphics from assets, bitmap classes, bitmaps, frames and plain colours, and carries them
 * through reloads and destruction. The cached paths turn the source and the requested key into a
 * cache key, return the stored graphic on a hit, and otherwise pass their pixels to
 * createGraphic(), which registers the result. Bitmaps are counted across graphics in one shared
 * table, so pixels must change through set_bitmap() to keep that count true. The use count and the
 * flags feed back into the cache, which is asked to remove a graphic once it is unused.
 */
#include "PixGraphic.h"

#include <unordered_map>

#include "BitmapFrontEnd.h"
#include "LabelValuePair.h"
#include "PixAssetLoader.h"
#include "PixAtlasFrames.h"
#include "PixBitmapClass.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixGraphicsShader.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"

using displaykit::BitmapData;

// Read while a graphic is initialised; changing it later leaves existing graphics as they are.
bool PixGraphic::defaultPersist = false;

const PixClass& PixGraphic::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGraphic>("pix.graphics.PixGraphic")
            .implements<IPixDestroyable>()
            .field("key", &PixGraphic::key)
            .field("width", &PixGraphic::width)
            .field("height", &PixGraphic::height)
            .field("assetsKey", &PixGraphic::assetsKey)
            .field("persist", &PixGraphic::persist)
            .field("isDumped", &PixGraphic::isDumped)
            .field("unique", &PixGraphic::unique)
            .property("useCount", &PixGraphic::get_useCount, &PixGraphic::set_useCount)
            .property("destroyOnNoUse", &PixGraphic::get_destroyOnNoUse, &PixGraphic::set_destroyOnNoUse)
            .property("canBeDumped", &PixGraphic::get_canBeDumped)
            .property("imageFrame", &PixGraphic::get_imageFrame)
            .property("atlasFrames", &PixGraphic::get_atlasFrames)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGraphic)

namespace {
// How many live graphics hold each bitmap. Graphics that share one bitmap (a
// requested key over pixels already cached) dispose it only as its last
// holder; disposing it earlier would blank what the others still show.
// Never freed, so graphics destroyed at exit can still reach it.
std::unordered_map<const BitmapData*, int>& bitmapHolders() {
    static auto* holders = new std::unordered_map<const BitmapData*, int>();
    return *holders;
}

BitmapFrontEnd& cache() { return *PixG::bitmap; }

// Tests the id first, so a missing asset gives null without calling the loader. fromAssetKey()
// passes that null on, while undump() keeps the pixels it has.
std::shared_ptr<BitmapData> loadAsset(const std::string& id) {
    if (!displaykit::Assets::exists(id)) return nullptr;
    return PixAssetLoader::getBitmapData(id, false);
}
}  // namespace

// A graphic dropped without destroy() gives up its count but does not dispose the pixels, as other
// owners of the bitmap may still use them. After destroy() the hold is already gone and this does
// nothing.
PixGraphic::~PixGraphic() { releaseBitmap(false); }

// Must run before `bitmap` is reassigned: releaseBitmap() finds the old table entry through
// `bitmap`, so assigning first would take the count off the new pixels. The old bitmap is let go
// without being disposed.
void PixGraphic::holdBitmap(const BitmapPtr& value) {
    releaseBitmap(false);
    if (!value) return;
    // A bitmap not yet in the table starts at 0 here, so its first holder makes the count 1.
    ++bitmapHolders()[value.get()];
    holdsBitmap_ = true;
}

// With two graphics on one bitmap the count is 2: destroying the first leaves 1 and returns early,
// destroying the second reaches 0, drops the entry and disposes the pixels.
void PixGraphic::releaseBitmap(bool disposeIfLast) {
    if (!holdsBitmap_) return;
    // Cleared before the count is touched, so destroy() followed by the destructor takes off one
    // holder, not two.
    holdsBitmap_ = false;
    auto& holders = bitmapHolders();
    auto it = holders.find(bitmap.get());
    if (it == holders.end()) return;
    if (--it->second > 0) return;
    // The table is keyed by raw address, so an entry must not outlive its last holder.
    holders.erase(it);
    if (disposeIfLast) PixDestroyUtil::dispose(bitmap);
}

void PixGraphic::init(Key Key_, BitmapPtr Bitmap, std::optional<bool> Persist) {
    _destroyOnNoUse = true;
    persist = false;
    isDumped = false;
    width = height = 0;
    _useCount = 0;
    unique = false;
    key = std::move(Key_);
    // An explicit false wins over a defaultPersist of true; the default applies when no value is
    // given.
    persist = Persist ? *Persist : defaultPersist;
    frameCollections.emplace();
    frameCollectionTypes.emplace();
    // Goes through set_bitmap() so that the holder count and the size follow the pixels. Without a
    // bitmap the size stays 0 by 0.
    if (Bitmap) set_bitmap(std::move(Bitmap));
    shader = std::make_shared<PixGraphicsShader>();
}

// --- Static constructors

PixGraphic::Ptr PixGraphic::createGraphic(BitmapPtr bitmap, const Key& key, bool unique, bool cache_) {
    bitmap = getBitmap(bitmap, unique);
    if (cache_) {
        auto graphic = make<PixGraphic>(key, bitmap);
        graphic->unique = unique;
        cache().addGraphic(graphic);
        return graphic;
    }
    // The key argument is not used on this path, since a graphic outside the cache carries none.
    return make<PixGraphic>(std::nullopt, bitmap);
}

PixGraphic::Ptr PixGraphic::fromAssetKey(const std::string& source, bool unique, const Key& key,
                                         bool cache_) {
    if (!cache_) {
        auto bitmap = loadAsset(source);
        return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
    }
    std::string k = cache().generateKey(source, key, unique);
    // Looked up before loading, so a hit costs no asset read.
    if (auto cached = cache().get(k)) return cached;
    auto bitmap = loadAsset(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, k, unique, true);
    // Recording the origin makes get_canBeDumped() true and lets getBitmapFromSystem() load the
    // pixels again.
    graphic->assetsKey = source;
    return graphic;
}

PixGraphic::Ptr PixGraphic::fromClass(const PixBitmapClass& source, bool unique, const Key& key,
                                      bool cache_) {
    if (!cache_) return createGraphic(source.create(0, 0), key, unique, false);
    std::string k = cache().generateKey(cache().getKeyForClass(source), key, unique);
    if (auto cached = cache().get(k)) return cached;
    auto graphic = createGraphic(source.create(0, 0), k, unique, true);
    // Keeps the address, not a copy, so the class object must stay alive as long as the graphic
    // may read its pixels again.
    graphic->assetsClass = &source;
    return graphic;
}

PixGraphic::Ptr PixGraphic::fromBitmapData(BitmapPtr source, bool unique, const Key& key, bool cache_) {
    if (!cache_) return createGraphic(source, key, unique, false);
    Key baseKey = cache().findKeyForBitmap(source);
    std::string k = cache().generateKey(baseKey, key, unique);
    if (auto cached = cache().get(k)) return cached;
    auto graphic = createGraphic(source, k, unique, true);
    // The bitmap already has a graphic in the cache: its origin is copied, so that the new graphic
    // can also read its pixels again.
    if (baseKey) {
        if (auto found = cache().get(*baseKey)) {
            graphic->assetsKey = found->assetsKey;
            graphic->assetsClass = found->assetsClass;
        }
    }
    return graphic;
}

PixGraphic::Ptr PixGraphic::fromFrame(const std::shared_ptr<PixFrame>& source, bool unique, const Key& key,
                                      bool cache_) {
    auto parent = source->get_parent();
    // The base key joins the parent's key and the frame's name: parent "hero" and frame "walk1"
    // give "hero:walk1". An unnamed frame is told apart by its region instead, and a parent
    // without a key counts as "null". The source itself must not be null.
    std::string baseKey = (parent && parent->key ? *parent->key : "null") + ":";
    if (source->name) {
        baseKey += *source->name;
    } else {
        const auto& f = source->frame;
        baseKey += PixStringUtil::getDebugString({
            LabelValuePair::weak("x", f ? f->x : 0.0),
            LabelValuePair::weak("y", f ? f->y : 0.0),
            LabelValuePair::weak("w", f ? f->width : 0.0),
            LabelValuePair::weak("h", f ? f->height : 0.0),
        });
    }
    std::string k = cache().generateKey(baseKey, key, unique);
    if (auto cached = cache().get(k)) return cached;
    // Painting waits until the lookup has missed, because it produces a new bitmap.
    auto graphic = createGraphic(source->paint(), k, unique, cache_);
    if (auto image = PixImageFrame::fromGraphic(graphic))
        if (auto whole = image->get_frame()) whole->name = source->name;
    return graphic;
}

// The collection holds its graphic weakly, so the result is null once that graphic is gone. The
// collection must not be null.
PixGraphic::Ptr PixGraphic::fromFrames(const std::shared_ptr<PixFramesCollection>& source, bool unique,
                                       const Key& key) {
    return fromGraphic(source->get_parent(), unique, key);
}

PixGraphic::Ptr PixGraphic::fromGraphic(const Ptr& source, bool unique, const Key& key) {
    if (!unique || !source) return source;
    std::string k = cache().generateKey(source->key, key, true);
    auto graphic = createGraphic(source->bitmap, k, true, true);
    graphic->unique = true;
    // The origin goes along with the copied pixels; a later reload clones what it reads, because
    // the graphic is marked unique.
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    return cache().addGraphic(graphic);
}

PixGraphic::Ptr PixGraphic::fromRectangle(int width, int height, PixColor color, bool unique,
                                          const Key& key) {
    // Size and colour identify the picture: 100 by 50 in opaque red (0xFFFF0000) gives
    // "100x50:-65536", so a repeated plain request finds the same graphic.
    std::string baseKey =
        std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(color.toInt());
    std::string k = cache().generateKey(baseKey, key, unique);
    if (auto cached = cache().get(k)) return cached;
    auto bitmap = std::make_shared<BitmapData>(width, height, true, static_cast<uint32_t>(color));
    return createGraphic(bitmap, k, false, true);
}

PixGraphic::BitmapPtr PixGraphic::getBitmap(const BitmapPtr& bitmap, bool unique) {
    return unique && bitmap ? bitmap->clone() : bitmap;
}

// --- Collections

void PixGraphic::addFrameCollection(const std::shared_ptr<PixFramesCollection>& collection) {
    if (collection && collection->type) getFramesCollections(*collection->type).push_back(collection);
}

// The reference stays good while lists for other types are added, as map entries do not move, but
// destroy() discards the lists and ends it.
PixGraphic::CollectionList& PixGraphic::getFramesCollections(const PixFrameCollectionType& type) {
    // A destroyed graphic has no lists left; a late lookup starts new ones rather than failing.
    if (!frameCollections) frameCollections.emplace();
    if (!frameCollectionTypes) frameCollectionTypes.emplace();
    auto it = frameCollections->find(type);
    if (it != frameCollections->end()) return it->second;
    // Recorded once, when the list is made, so destroy() visits the list a single time.
    frameCollectionTypes->push_back(type);
    return (*frameCollections)[type];
}

std::shared_ptr<PixFrame> PixGraphic::getEmptyFrame(const std::shared_ptr<PixPoint>& size) {
    auto frame = make<PixFrame>(sharedAs<PixGraphic>());
    frame->type = PixFrame::EMPTY;
    frame->set_frame(PixRect::get(0, 0, 0, 0));
    // The values are copied before the point goes back to its pool; the caller must not use the
    // point afterwards.
    frame->sourceSize->set(size->x, size->y);
    size->putWeak();
    return frame;
}

// --- Reading the pixels again

PixGraphic::BitmapPtr PixGraphic::getBitmapFromSystem() {
    BitmapPtr result;
    if (assetsClass) {
        result = assetsClass->create(0, 0);
    } else if (assetsKey) {
        result = loadAsset(*assetsKey);
    }
    return getBitmap(result, unique);
}

// When nothing can be read, the present bitmap and size stay. Otherwise set_bitmap() moves the
// hold to the new pixels.
void PixGraphic::undump() {
    if (auto fresh = getBitmapFromSystem()) set_bitmap(fresh);
    isDumped = false;
}

void PixGraphic::onContext() {
    if (isDumped) undump();
}

// Reads the pixels again even when they were not dumped, since the asset behind them may have
// changed.
void PixGraphic::onAssetsReload() {
    if (get_canBeDumped()) undump();
}

// A second call finds no hold, no references and no lists, so it has nothing left to do.
void PixGraphic::destroy() {
    // The disposed bitmap stays in `bitmap`, with its size.
    releaseBitmap(true);
    shader = nullptr;
    key = std::nullopt;
    assetsKey = std::nullopt;
    assetsClass = nullptr;
    // Drops the reference alone; the image frame is also attached under its type and is destroyed
    // with that list below.
    _imageFrame = nullptr;
    if (frameCollections) {
        if (frameCollectionTypes)
            for (const auto& type : *frameCollectionTypes) {
                auto it = frameCollections->find(type);
                if (it != frameCollections->end()) PixDestroyUtil::destroyArray(it->second);
            }
        frameCollections = std::nullopt;
        frameCollectionTypes = std::nullopt;
    }
}

// --- Properties

PixGraphic::BitmapPtr PixGraphic::set_bitmap(BitmapPtr value) {
    if (value) {
        if (value != bitmap || !holdsBitmap_) holdBitmap(value);
        bitmap = value;
        width = value->get_width();
        height = value->get_height();
    }
    return value;
}

int PixGraphic::set_useCount(int value) {
    // This reference keeps the graphic alive while the cache lets go of it, so that the count can
    // still be written below.
    auto self = sharedAs<PixGraphic>();
    if (value <= 0 && _destroyOnNoUse && !persist) cache().remove(self);
    _useCount = value;
    return value;
}

bool PixGraphic::set_destroyOnNoUse(bool value) {
    auto self = sharedAs<PixGraphic>();
    // Switching the flag on acts at once on a graphic that is already unused. Without a key there
    // is no cache entry to remove.
    if (value && _useCount <= 0 && key && !persist) cache().remove(self);
    _destroyOnNoUse = value;
    return value;
}

std::shared_ptr<PixImageFrame> PixGraphic::get_imageFrame() {
    if (!_imageFrame) {
        int w = bitmap ? bitmap->get_width() : 0;
        int h = bitmap ? bitmap->get_height() : 0;
        // The request goes through the ordinary lookup, so an image frame already attached for the
        // same rectangle is reused. The result is kept until destroy().
        _imageFrame = PixImageFrame::fromRectangle(sharedAs<PixGraphic>(), PixRect::get(0, 0, w, h));
    }
    return _imageFrame;
}

std::shared_ptr<PixAtlasFrames> PixGraphic::get_atlasFrames() {
    return PixAtlasFrames::findFrame(sharedAs<PixGraphic>(), nullptr);
}
