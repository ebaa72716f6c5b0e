/*
 * Stores graphics by key and controls when they leave the cache. New graphics come from the
 * PixGraphic factories, with generateKey and getUniqueKey supplying key strings, and addGraphic
 * puts them in the map. Removal goes through dropKey, which clears both the map and the display
 * kit's cache, and is followed by destroy except in removeKey. The bulk passes walk a copy of the
 * keys and look each one up again, so entries may vanish while a pass runs.
 */
#include "BitmapFrontEnd.h"

#include "PixClass.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

const PixClass& BitmapFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<BitmapFrontEnd>("pix.system.frontEnds.BitmapFrontEnd")
                                     .field("_lastUniqueKeyIndex", &BitmapFrontEnd::_lastUniqueKeyIndex)
                                     .property("whitePixel", &BitmapFrontEnd::get_whitePixel)
                                     .property("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(BitmapFrontEnd)

void BitmapFrontEnd::init() {
    // Only init restarts the numbering; after a plain reset the unique numbers carry on from where
    // they were.
    _lastUniqueKeyIndex = 0;
    reset();
}

// The removal passes erase from the map as they go, which would invalidate an iterator standing on
// the erased entry. Because a key in the copy can be gone by its turn, callers check get for null.
std::vector<std::string> BitmapFrontEnd::keySnapshot() const {
    std::vector<std::string> keys;
    keys.reserve(_cache.size());
    for (const auto& entry : _cache) keys.push_back(entry.first);
    return keys;
}

void BitmapFrontEnd::dropKey(const std::string& key) {
    displaykit::Assets::cache.removeBitmapData(key);
    _cache.erase(key);
}

BitmapFrontEnd::GraphicPtr BitmapFrontEnd::add(const PixGraphicSource& graphic, bool unique, const Key& key) {
    switch (graphic.kind()) {
        case PixGraphicSource::Kind::GRAPHIC:
            return PixGraphic::fromGraphic(graphic.graphic(), unique, key);
        case PixGraphicSource::Kind::BITMAP:
            return PixGraphic::fromBitmapData(graphic.bitmap(), unique, key, true);
        default:
            return PixGraphic::fromAssetKey(graphic.toString(), unique, key, true);
    }
}

BitmapFrontEnd::GraphicPtr BitmapFrontEnd::addGraphic(const GraphicPtr& graphic) {
    // A graphic without a key is returned but not cached. One already stored under the same key is
    // replaced without being destroyed.
    if (graphic && graphic->key) _cache[*graphic->key] = graphic;
    return graphic;
}

BitmapFrontEnd::GraphicPtr BitmapFrontEnd::get(const std::string& key) const {
    auto it = _cache.find(key);
    return it == _cache.end() ? nullptr : it->second;
}

BitmapFrontEnd::GraphicPtr BitmapFrontEnd::create(int width, int height, PixColor color, bool unique,
                                                  const Key& key) {
    return PixGraphic::fromRectangle(width, height, color, unique, key);
}

BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(
    const std::shared_ptr<displaykit::BitmapData>& bitmap) const {
    // Compares object identity, not pixels, and scans the whole map in key order until the first
    // match.
    for (const auto& [key, graphic] : _cache)
        if (graphic && graphic->bitmap == bitmap) return key;
    return std::nullopt;
}

std::string BitmapFrontEnd::getKeyForClass(const PixBitmapClass& source) const { return source.name(); }

std::string BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey, bool unique) {
    // Without unique, the key is returned even when it is already cached, which is how callers
    // come to share a graphic.
    Key key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

// With "pixels" and "pixels5" cached and the last index at 4, the result is "pixels6"; the next
// taken base, say "hero", then starts at "hero7". Nothing is reserved here: a free base is
// returned again on each call until a graphic is cached under it.
std::string BitmapFrontEnd::getUniqueKey(const Key& baseKey) {
    std::string base = baseKey ? *baseKey : "pixels";
    if (!checkCache(base)) return base;
    int i = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        i = PixNumber::add(i, 1);
        candidate = base + std::to_string(i);
    } while (checkCache(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& key,
                                                       const std::shared_ptr<PixPoint>& frameSize,
                                                       const std::shared_ptr<PixPoint>& frameSpacing,
                                                       const std::shared_ptr<PixPoint>& frameBorder,
                                                       const std::shared_ptr<PixRect>& region) {
    auto n = [](double v) { return PixNumber::toString(v); };
    // The parts are joined in a fixed order so that equal layouts give equal keys. Key "tiles"
    // with frame size 16 by 16 and spacing 2 by 2 gives "tiles_FrameSize:16_16_Spaces:2_2".
    std::string result = key;
    if (region)
        result +=
            "_Region:" + n(region->x) + "_" + n(region->y) + "_" + n(region->width) + "_" + n(region->height);
    if (frameSize) result += "_FrameSize:" + n(frameSize->x) + "_" + n(frameSize->y);
    if (frameSpacing) result += "_Spaces:" + n(frameSpacing->x) + "_" + n(frameSpacing->y);
    if (frameBorder) result += "_Border:" + n(frameBorder->x) + "_" + n(frameBorder->y);
    return result;
}

// The caller must pass its own pointer, not a reference to an element of _cache, because dropKey
// erases that element before destroy is called.
void BitmapFrontEnd::remove(const GraphicPtr& graphic) {
    if (!graphic) return;
    if (graphic->key) dropKey(*graphic->key);
    graphic->destroy();
}

void BitmapFrontEnd::removeByKey(const Key& key) {
    if (!key) return;
    // Fetched before the key is dropped, since afterwards get would no longer find it; the local
    // pointer also keeps the graphic alive for destroy.
    auto graphic = get(*key);
    removeKey(key);
    if (graphic) graphic->destroy();
}

void BitmapFrontEnd::removeKey(const Key& key) {
    if (key) dropKey(*key);
}

void BitmapFrontEnd::removeIfNoUse(const GraphicPtr& graphic) {
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    for (const auto& key : keySnapshot()) {
        auto graphic = get(key);
        // Unlike clearUnused, this does not ask get_destroyOnNoUse, so it also removes unused
        // graphics that are set to survive losing their last user.
        if (!graphic || graphic->persist || graphic->get_useCount() > 0) continue;
        dropKey(key);
        graphic->destroy();
    }
}

void BitmapFrontEnd::clearUnused() {
    for (const auto& key : keySnapshot()) {
        auto graphic = get(key);
        if (graphic && graphic->get_useCount() <= 0 && !graphic->persist && graphic->get_destroyOnNoUse())
            removeByKey(key);
    }
}

void BitmapFrontEnd::reset() {
    for (const auto& key : keySnapshot()) {
        auto graphic = get(key);
        dropKey(key);
        if (graphic) graphic->destroy();
    }
    // The white pixel's graphic is gone with the others; a later read makes a new one.
    _whitePixel = nullptr;
}

void BitmapFrontEnd::dumpCache() {
    for (const auto& key : keySnapshot())
        if (auto graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->dump();
}

void BitmapFrontEnd::undumpCache() {
    for (const auto& key : keySnapshot())
        if (auto graphic = get(key); graphic && graphic->isDumped) graphic->undump();
}

void BitmapFrontEnd::onContext() {
    for (const auto& key : keySnapshot())
        if (auto graphic = get(key); graphic && graphic->isDumped) graphic->onContext();
}

void BitmapFrontEnd::onAssetsReload(displaykit::Event*) {
    for (const auto& key : keySnapshot())
        if (auto graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
}

std::shared_ptr<PixFrame> BitmapFrontEnd::get_whitePixel() {
    if (!_whitePixel) {
        auto bitmap = std::make_shared<displaykit::BitmapData>(10, 10, true, 0xFFFFFFFF);
        // Asking for a unique key avoids taking over a graphic already cached as "whitePixels"; a
        // numbered key is used then.
        auto graphic = add(bitmap, true, std::string("whitePixels"));
        // Keeps removeIfNoUse, clearCache and clearUnused from destroying the graphic while
        // _whitePixel still holds its frame.
        graphic->persist = true;
        _whitePixel = graphic->get_imageFrame()->get_frame();
    }
    return _whitePixel;
}

int BitmapFrontEnd::get_maxTextureSize() const {
    auto* app = windowkit::Application::current();
    // Without an application or a window the result is 0, so callers must read 0 as unknown rather
    // than as a real limit.
    auto* window = app ? app->window() : nullptr;
    return window ? window->context().maxTextureSize : 0;
}
