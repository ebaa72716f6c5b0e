/*
 * Turns short asset keys into full asset paths. Most helpers add a folder and an extension and
 * pass the result to getPath, which picks the library; inst, voices and font build fixed paths
 * instead. The lookup depends on the shared currentLevel, so the same key can give another path
 * after setCurrentLevel. The atlas loaders resolve an image and its description, then read both
 * through readAtlas, which reports failures and returns null.
 */
#include "Paths.h"

#include <stdexcept>

#include "PixAssetLoader.h"
#include "PixAtlasFrames.h"
#include "PixError.h"
#include "PixG.h"
#include "PixRandom.h"
#include "PixStartup.h"
#include "displaykit/display/Assets.h"
#include "TextUtil.h"

std::string Paths::SOUND_EXT = "ogg";
// Empty until a level is set; getPath then skips the level and shared lookups.
std::optional<std::string> Paths::currentLevel;

void Paths::initStatics() {
    SOUND_EXT = "ogg";
    currentLevel.reset();
}
PIX_STARTUP(PixStartup::GAME, 10, "Paths", Paths::initStatics, nullptr)

std::string Paths::getPath(const std::string& file, const std::string& type, const Library& library) {
    // A named library is taken at its word: no existence test and no fallback to another one.
    if (library) return getLibraryPath(file, library);
    // With level "week6" and file "images/a.png", the tries are "week6:assets/week6/images/a.png",
    // "shared:assets/shared/images/a.png" and last "assets/images/a.png". The type takes part in
    // the existence test, so a file listed under a different type can be passed over.
    if (currentLevel) {
        std::string levelPath = getLibraryPathForce(file, *currentLevel);
        if (displaykit::Assets::exists(levelPath, type)) return levelPath;
        std::string sharedPath = getLibraryPathForce(file, "shared");
        if (displaykit::Assets::exists(sharedPath, type)) return sharedPath;
    }
    // Returned without a test, so a path from here may name a file that does not exist.
    return getPreloadPath(file);
}

std::string Paths::getLibraryPath(const std::string& file, const Library& library) {
    // No library means "preload", which like "default" has no library prefix and no folder of its
    // own under assets.
    const std::string name = library.value_or("preload");
    if (name == "preload" || name == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, name);
}

std::string Paths::getLibraryPathForce(const std::string& file, const std::string& library) {
    // The library appears twice: before the colon to select it, and again as the folder, as in
    // "shared:assets/shared/".
    return library + ":assets/" + library + "/" + file;
}

std::string Paths::getPreloadPath(const std::string& file) { return "assets/" + file; }

// Lower-cased because the name becomes part of a path and has to match the lower-case library
// names.
void Paths::setCurrentLevel(const std::string& name) { currentLevel = TextUtil::lowerCase(name); }

std::string Paths::file(const std::string& file, const std::string& type, const Library& library) {
    return getPath(file, type, library);
}

std::string Paths::txt(const std::string& key, const Library& library) {
    return getPath("data/" + key + ".txt", "TEXT", library);
}

std::string Paths::xml(const std::string& key, const Library& library) {
    return getPath("data/" + key + ".xml", "TEXT", library);
}

std::string Paths::json(const std::string& key, const Library& library) {
    return getPath("data/" + key + ".json", "TEXT", library);
}

std::string Paths::sound(const std::string& key, const Library& library) {
    // SOUND_EXT holds no dot, so the dot is added here.
    return getPath("sounds/" + key + "." + SOUND_EXT, "SOUND", library);
}

std::string Paths::soundRandom(const std::string& key, int min, int max, const Library& library) {
    // The number is joined straight to the key: "miss" with a drawn 2 asks for "miss2".
    // PixG::random must exist by then.
    return sound(key + std::to_string(PixG::random->int_(min, max)), library);
}

std::string Paths::music(const std::string& key, const Library& library) {
    return getPath("music/" + key + "." + SOUND_EXT, "MUSIC", library);
}

std::string Paths::inst(const std::string& song) {
    // Songs have a library of their own, so the current level plays no part; only the folder name
    // is lower-cased, while "Inst" keeps its capital.
    return "songs:assets/songs/" + TextUtil::lowerCase(song) + "/Inst." + SOUND_EXT;
}

std::string Paths::voices(const std::string& song) {
    return "songs:assets/songs/" + TextUtil::lowerCase(song) + "/Voices." + SOUND_EXT;
}

std::string Paths::image(const std::string& key, const Library& library) {
    return getPath("images/" + key + ".png", "IMAGE", library);
}

std::string Paths::font(const std::string& key) { return "assets/fonts/" + key; }

namespace {
// An atlas whose description is damaged or not there is left out as a damaged
// image is: the file traced once, the sprite without frames, the game going
// on. A graphic that already has its atlas keeps it either way.
template <class Reader>
std::shared_ptr<PixAtlasFrames> readAtlas(const std::string& imagePath, const std::string& descriptionPath,
                                          Reader read) {
    // Remembered because it decides both what the reader is given and whether a null result is
    // reported.
    const bool listed = displaykit::Assets::exists(descriptionPath, "TEXT");
    try {
        // The reader is called even without a description, since a graphic that already has its
        // atlas can still supply it.
        auto atlas = read(imagePath, listed ? PixAtlasFrames::Description(descriptionPath) : std::nullopt);
        // Reported only when the image is there: with the image absent too, the description is not
        // the file to blame.
        if (!atlas && !listed && displaykit::Assets::exists(imagePath, "IMAGE"))
            PixAssetLoader::reportMissing(descriptionPath);
        return atlas;
    } catch (const std::runtime_error& e) {
        // A failed read can mean two things, so the file is looked for again: present means its
        // content was bad, otherwise it is reported missing. Exceptions not derived from
        // std::runtime_error pass through to the caller.
        if (PixAssetLoader::isThere(descriptionPath))
            PixAssetLoader::reportDamaged(descriptionPath, e.what());
        else
            PixAssetLoader::reportMissing(descriptionPath);
        // Callers must expect null here as well as from the reader itself.
        return nullptr;
    }
}
}  // namespace

std::shared_ptr<PixAtlasFrames> Paths::getSparrowAtlas(const std::string& key, const Library& library) {
    // Image and description are resolved separately, so without a named library one may come from
    // the level and the other from shared.
    std::string imagePath = image(key, library);
    std::string descriptionPath = file("images/" + key + ".xml", "TEXT", library);
    return readAtlas(imagePath, descriptionPath, [](const std::string& source, const auto& description) {
        return PixAtlasFrames::fromSparrow(source, description);
    });
}

std::shared_ptr<PixAtlasFrames> Paths::getPackerAtlas(const std::string& key, const Library& library) {
    std::string imagePath = image(key, library);
    // Same lookup as for the Sparrow form, but the description is a .txt file beside the image.
    std::string descriptionPath = file("images/" + key + ".txt", "TEXT", library);
    return readAtlas(imagePath, descriptionPath, [](const std::string& source, const auto& description) {
        // The reader itself says whether it read the text whole: a line it
        // would make a picture of no size from leaves the atlas out.
        return PixAtlasFrames::fromSpriteSheetPacker(source, description, PixAtlasFrames::PackerLines::WHOLE);
    });
}
