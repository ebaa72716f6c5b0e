// The asset path rules: short asset keys ("menuTheme", "logoBumpin") become the
// ids of the asset libraries registered at start-up, looked up first in the
// current level's library, then in "shared", then in the preload library.
// A path without a colon names an asset of the preload library; a path
// "lib:assets/lib/rest" names one of the library lib.
#pragma once
#include <memory>
#include <optional>
#include <string>

class PixAtlasFrames;

class Paths {
public:
    Paths() = delete;
    using Library = std::optional<std::string>;

    // The extension of every sound, music and song-audio file.
    static std::string SOUND_EXT;
    // The current level library, lower-cased; none until setCurrentLevel.
    static std::optional<std::string> currentLevel;

    // Asset types are the kit's type names: "TEXT", "IMAGE", "SOUND", "MUSIC".
    static std::string getPath(const std::string& file, const std::string& type, const Library& library = {});
    // "preload" (also for none) and "default" give the preload path.
    static std::string getLibraryPath(const std::string& file, const Library& library = {});
    static std::string getLibraryPathForce(const std::string& file, const std::string& library);
    static std::string getPreloadPath(const std::string& file);
    static void setCurrentLevel(const std::string& name);

    static std::string file(const std::string& file, const std::string& type = "TEXT",
                            const Library& library = {});
    static std::string txt(const std::string& key, const Library& library = {});
    static std::string xml(const std::string& key, const Library& library = {});
    static std::string json(const std::string& key, const Library& library = {});
    static std::string sound(const std::string& key, const Library& library = {});
    // The sound of key followed by a random integer from min to max, both included.
    static std::string soundRandom(const std::string& key, int min, int max, const Library& library = {});
    static std::string music(const std::string& key, const Library& library = {});
    // Song audio is always in the "songs" library; no lookup.
    static std::string inst(const std::string& song);
    static std::string voices(const std::string& song);
    static std::string image(const std::string& key, const Library& library = {});
    // The key carries its own extension; no lookup.
    static std::string font(const std::string& key);

    // The frames of the atlas "images/<key>.png" described by "images/<key>.xml"
    // (SubTexture elements) or "images/<key>.txt" (packer lines); none when the
    // reader cannot make them. A description that is damaged or not there gives
    // none too, and is traced once by name, as a damaged image is. Packer text
    // counts as damaged when the reader cannot read it whole (PackerLines::WHOLE):
    // it is empty or a line is not "name = x y width height".
    static std::shared_ptr<PixAtlasFrames> getSparrowAtlas(const std::string& key,
                                                           const Library& library = {});
    static std::shared_ptr<PixAtlasFrames> getPackerAtlas(const std::string& key,
                                                          const Library& library = {});

    // Puts the statics at their start-up values.
    static void initStatics();
};
