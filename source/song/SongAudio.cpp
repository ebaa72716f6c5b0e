/*
 * Passes a sound id through, but reports and blanks one that a library lists and whose file is
 * absent.
 */
#include "SongAudio.h"

#include "PixAssetLoader.h"
#include "displaykit/display/Assets.h"

std::string SongAudio::playable(const std::string& id) {
    if (id.empty() || (!displaykit::Assets::exists(id, "SOUND") && !displaykit::Assets::exists(id, "MUSIC")))
        return id;
    if (PixAssetLoader::isThere(id)) return id;
    PixAssetLoader::reportMissing(id);
    return "";
}
