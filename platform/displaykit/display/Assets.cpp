/*
 * Finds assets by id, looking in the cache first and then in the windowing kit's libraries, which
 * turn the id into a file path. Bitmaps, sounds and fonts enter the cache only once loaded, so a
 * failed load is tried afresh on the next call; with useCache false the cache is neither read nor
 * filled. loadSound and loadBitmapData do the whole load before they return their future, and turn
 * a KitError into its error text.
 */
#include "displaykit/display/Assets.h"

#include <filesystem>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/DecodeError.h"
#include "displaykit/text/Font.h"
#include "displaykit/KitError.h"
#include "displaykit/sound/Sound.h"
#include "windowkit/Assets.h"

namespace displaykit {

using windowkit::AssetType;

AssetCache Assets::cache;

namespace {

KitError missing(const char* type, const std::string& id) {
    return KitError(std::string("There is no ") + type + " asset with an ID of \"" + id + "\"");
}

// An id without a library and one whose library gives an empty path both end in the missing error,
// so the path returned is not empty.
std::string fileOf(const std::string& id, std::optional<AssetType> type, const char* typeName) {
    auto r = windowkit::Assets::resolve(id, type);
    std::string path = r.library ? r.library->getPath(r.id) : "";
    if (path.empty()) throw missing(typeName, id);
    return path;
}

// rfind at position 0 looks only at the start of the key, so an empty prefix matches every key.
// erase returns the next iterator, as the erased one is no longer valid.
template <typename M>
void clearPrefix(M& m, const std::string& prefix) {
    for (auto it = m.begin(); it != m.end();)
        it = it->first.rfind(prefix, 0) == 0 ? m.erase(it) : std::next(it);
}

}  // namespace

void AssetCache::clear(const std::string& prefix) {
    clearPrefix(bitmaps, prefix);
    clearPrefix(sounds, prefix);
    clearPrefix(fonts, prefix);
}

bool Assets::exists(const std::string& id, const std::string& type) {
    // Font::fromAsset can find a font the registry does not list, and getFont loads through the
    // same call, so it is asked before answering no.
    if (type == "FONT" && !windowkit::Assets::exists(id, type)) return Font::fromAsset(id) != nullptr;
    return windowkit::Assets::exists(id, type);
}

std::vector<std::string> Assets::list(const std::string& type) {
    return windowkit::Assets::list(windowkit::assetTypeFromName(type));
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    if (useCache && cache.enabled) {
        auto it = cache.bitmaps.find(id);
        if (it != cache.bitmaps.end()) return it->second;
    }
    const std::string path = fileOf(id, AssetType::IMAGE, "IMAGE");
    std::shared_ptr<BitmapData> bmp;
    try {
        bmp = BitmapData::fromFile(path);
    } catch (const KitError& e) {
        // There, but not an image that decodes: damaged. Not there: missing.
        std::error_code ec;
        // The error_code form does not throw: a check that fails counts as not there, and the
        // KitError goes on unchanged.
        if (std::filesystem::is_regular_file(path, ec)) throw DecodeError(e.what());
        throw;
    }
    if (useCache && cache.enabled) cache.bitmaps[id] = bmp;
    return bmp;
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    if (useCache && cache.enabled) {
        auto it = cache.sounds.find(id);
        if (it != cache.sounds.end()) return it->second;
    }
    auto type = windowkit::Assets::typeOf(id);
    // A cached id has returned before this check. An id of another type is reported as missing,
    // even though it exists.
    if (!type || (*type != AssetType::SOUND && *type != AssetType::MUSIC)) throw missing("SOUND", id);
    std::string path = fileOf(id, *type, "SOUND");
    auto s = Sound::fromFile(path, *type == AssetType::MUSIC);
    if (useCache && cache.enabled) cache.sounds[id] = s;
    return s;
}

// Shares getSound's cache and type check; the listed type, not this call, decides on streaming.
std::shared_ptr<Sound> Assets::getMusic(const std::string& id, bool useCache) {
    return getSound(id, useCache);
}

std::shared_ptr<Font> Assets::getFont(const std::string& id, bool useCache) {
    if (useCache && cache.enabled) {
        auto it = cache.fonts.find(id);
        if (it != cache.fonts.end()) return it->second;
    }
    auto f = Font::fromAsset(id);
    if (!f) {
        // A listed file that did not open says why: damaged, or not there.
        auto r = windowkit::Assets::resolve(id, AssetType::FONT);
        // Called for what it throws; its result is dropped. With no path, or if the file opens
        // after all, the missing error follows.
        if (std::string path = r.library ? r.library->getPath(r.id) : ""; !path.empty()) Font::fromFile(path);
        throw missing("FONT", id);
    }
    Font::registerFont(f);
    if (useCache && cache.enabled) cache.fonts[id] = f;
    return f;
}

std::string Assets::getText(const std::string& id) { return windowkit::Assets::getText(id); }

std::shared_ptr<windowkit::AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto lib = windowkit::Assets::getLibrary(name);
    // A library that is known but not loaded gives null, so hasLibrary answers false for it too.
    return lib && lib->isLoaded() ? lib : nullptr;
}

bool Assets::hasLibrary(const std::string& name) { return getLibrary(name) != nullptr; }

windowkit::Future<std::shared_ptr<windowkit::AssetLibrary>> Assets::loadLibrary(const std::string& name) {
    return windowkit::Assets::loadLibrary(name);
}

void Assets::unloadLibrary(const std::string& name) {
    // The colon keeps the match to this library: "ui:" leaves "ui2:logo" cached.
    cache.clear(name + ":");
    windowkit::Assets::unloadLibrary(name);
}

windowkit::Future<std::shared_ptr<Sound>> Assets::loadSound(const std::string& id, bool useCache) {
    try {
        return windowkit::Future<std::shared_ptr<Sound>>::withValue(getSound(id, useCache));
    } catch (const KitError& e) {
        return windowkit::Future<std::shared_ptr<Sound>>::withError(e.what());
    }
}

windowkit::Future<std::shared_ptr<BitmapData>> Assets::loadBitmapData(const std::string& id, bool useCache) {
    try {
        return windowkit::Future<std::shared_ptr<BitmapData>>::withValue(getBitmapData(id, useCache));
    } catch (const KitError& e) {
        return windowkit::Future<std::shared_ptr<BitmapData>>::withError(e.what());
    }
}

int Assets::addChangeListener(std::function<void()> listener) {
    return windowkit::Assets::addChangeListener(std::move(listener));
}

void Assets::removeChangeListener(int token) { windowkit::Assets::removeChangeListener(token); }

}  // namespace displaykit
