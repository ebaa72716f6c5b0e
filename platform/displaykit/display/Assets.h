// The display kit's asset access over the windowing kit's libraries: bitmaps,
// sounds, music, fonts and text by id ("library:path"), with a cache of what
// was loaded. Asking for an asset that does not exist throws KitError naming
// the type and the id; an image, sound or font whose file is there but does
// not decode throws DecodeError (a KitError) naming the file and the reason.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windowkit/AssetLibrary.h"
#include "windowkit/Future.h"

namespace displaykit {

class BitmapData;
class Font;
class Sound;

// What the kit keeps of loaded assets, by id.
class AssetCache {
public:
    bool enabled = true;
    bool hasBitmapData(const std::string& id) const { return bitmaps.count(id) != 0; }
    void removeBitmapData(const std::string& id) { bitmaps.erase(id); }
    bool hasSound(const std::string& id) const { return sounds.count(id) != 0; }
    void removeSound(const std::string& id) { sounds.erase(id); }
    bool hasFont(const std::string& id) const { return fonts.count(id) != 0; }
    void removeFont(const std::string& id) { fonts.erase(id); }
    // Forgets every entry whose id starts with the prefix (everything for "").
    void clear(const std::string& prefix = "");

    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    std::map<std::string, std::shared_ptr<Sound>> sounds;
    std::map<std::string, std::shared_ptr<Font>> fonts;
};

class Assets {
public:
    static AssetCache cache;

    // Type names "IMAGE", "SOUND", "MUSIC", "FONT", "TEXT", "BINARY"; "" any.
    static bool exists(const std::string& id, const std::string& type = "");
    static std::vector<std::string> list(const std::string& type = "");
    static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // Decoded audio (a MUSIC asset is streamed).
    static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    static std::shared_ptr<Sound> getMusic(const std::string& id, bool useCache = true);
    static std::shared_ptr<Font> getFont(const std::string& id, bool useCache = true);
    static std::string getText(const std::string& id);

    static std::shared_ptr<windowkit::AssetLibrary> getLibrary(const std::string& name);
    static bool hasLibrary(const std::string& name);
    static windowkit::Future<std::shared_ptr<windowkit::AssetLibrary>> loadLibrary(const std::string& name);
    static void unloadLibrary(const std::string& name);
    static windowkit::Future<std::shared_ptr<Sound>> loadSound(const std::string& id, bool useCache = true);
    static windowkit::Future<std::shared_ptr<BitmapData>> loadBitmapData(const std::string& id,
                                                                         bool useCache = true);

    // The registry's "change" event.
    static int addChangeListener(std::function<void()> listener);
    static void removeChangeListener(int token);
};

}  // namespace displaykit
