// The graphic cache (PixG::bitmap): maps string keys to graphics, so that every
// sprite, atlas and tile sheet naming the same image shares one graphic and
// one bitmap. It owns the key grammar every loader uses, hands out numbered
// unique keys, removes graphics that are no longer used (at once through a
// graphic's use count, or in bulk on every state switch), and keeps the
// display kit's own asset cache in step when it drops a key.
//
// Keys: an asset's id; a bitmap class's full name; "<w>x<h>:<colour>" for a
// solid rectangle; "<parent key>:<frame name>" for a frame; a base key
// followed by a number for a unique variant ("pixels", "pixels1", ...); and
// the frame-layout form of getKeyWithSpacesAndBorders. Every key is an exact
// string match.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixReflectable.h"

class PixFrame;
class PixGraphic;
class PixPoint;
class PixRect;
namespace displaykit {
class BitmapData;
class Event;
}  // namespace displaykit

class BitmapFrontEnd : public PixReflectable {
    PIX_CLASS(BitmapFrontEnd)
public:
    using GraphicPtr = std::shared_ptr<PixGraphic>;
    using Key = std::optional<std::string>;

    // The cache; a key maps to at most one graphic.
    std::map<std::string, GraphicPtr> _cache;
    std::shared_ptr<PixFrame> _whitePixel;
    // Last number handed out by getUniqueKey, shared by every base key.
    int _lastUniqueKeyIndex = 0;

    BitmapFrontEnd() = default;
    void init();

    // A graphic, a bitmap, or anything else taken by its text form as an asset
    // id (a bitmap class too: it is looked up as an asset of its name). Null
    // when the asset does not exist.
    GraphicPtr add(const PixGraphicSource& graphic, bool unique = false, const Key& key = std::nullopt);
    // Stores the graphic under its key.
    GraphicPtr addGraphic(const GraphicPtr& graphic);
    GraphicPtr get(const std::string& key) const;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    GraphicPtr create(int width, int height, PixColor color, bool unique = false,
                      const Key& key = std::nullopt);
    // The key whose graphic holds this very bitmap object, or none.
    Key findKeyForBitmap(const std::shared_ptr<displaykit::BitmapData>& bitmap) const;
    std::string getKeyForClass(const PixBitmapClass& source) const;
    // The user key, else the system key; a unique variant when asked or when both are missing.
    std::string generateKey(const Key& systemKey, const Key& userKey, bool unique = false);
    // The base itself when nothing is cached under it, else the base followed by
    // the next number under which nothing is cached.
    std::string getUniqueKey(const Key& baseKey = std::nullopt);
    // key + "_Region:x_y_w_h" + "_FrameSize:x_y" + "_Spaces:x_y" + "_Border:x_y",
    // each part only when given, numbers as "%.15g".
    static std::string getKeyWithSpacesAndBorders(const std::string& key,
                                                  const std::shared_ptr<PixPoint>& frameSize = nullptr,
                                                  const std::shared_ptr<PixPoint>& frameSpacing = nullptr,
                                                  const std::shared_ptr<PixPoint>& frameBorder = nullptr,
                                                  const std::shared_ptr<PixRect>& region = nullptr);

    // Out of the cache by the graphic's own key, then destroyed.
    void remove(const GraphicPtr& graphic);
    // Out of the cache, and the graphic stored there destroyed.
    void removeByKey(const Key& key);
    // Out of the cache only; the graphic is not destroyed.
    void removeKey(const Key& key);
    // remove when the graphic is unused (count exactly 0) and does not persist.
    void removeIfNoUse(const GraphicPtr& graphic);
    // Removes every graphic that is neither persistent nor in use (count 1 or more).
    void clearCache();
    // Removes every unused, non-persistent graphic that may be destroyed when unused.
    void clearUnused();
    // Removes and destroys every graphic, persistent ones included.
    void reset();
    void dumpCache();
    void undumpCache();
    // Each dumped graphic reloads its pixels.
    void onContext();
    // Each graphic that can be dumped reloads its pixels from its source.
    void onAssetsReload(displaykit::Event* event = nullptr);

    // A persistent 10 x 10 opaque white frame, made on first read.
    std::shared_ptr<PixFrame> get_whitePixel();
    // The render context's largest texture side, 0 without one.
    int get_maxTextureSize() const;

private:
    std::vector<std::string> keySnapshot() const;
    // Drops the key from the display kit's cache and from the map.
    void dropKey(const std::string& key);
};
