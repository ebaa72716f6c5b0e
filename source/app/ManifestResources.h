// The asset libraries and fonts the program registers at start-up: the twelve
// libraries with their manifest files under a root folder, which of them are
// to be preloaded, and the four fonts.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"

namespace windowkit {
class AssetLibrary;
}

class ManifestResources {
public:
    // Folder put in front of every manifest path ("./" unless the configuration gives one).
    static std::optional<std::string> rootPath;
    // Libraries already registered with the kit when the lists were made, preloaded as they are.
    static std::vector<std::shared_ptr<windowkit::AssetLibrary>> preloadLibraries;
    // Libraries to load by name from their manifests.
    static std::vector<std::string> preloadLibraryNames;

    // The libraries in registration order: "songs", "shared", "tutorial",
    // "week1" to "week8", "default".
    static const std::vector<std::string>& libraries();
    // Whether the game cannot start without the library: "default", which the
    // title and every menu draw from, and "shared", which every song draws its
    // player's characters, notes and heads-up display from. A week's library
    // holds that week's own scenery and characters: its song goes on without
    // the files it does not find.
    static bool neededToStart(const std::string& library);
    // The manifest of a library, relative to the root: "manifest/<name>.json".
    static std::string manifestOf(const std::string& library);
    // The fonts in registration order: the game's pixel.otf and vcr.ttf, then
    // the engine's nokiafc22.ttf and monsterrat.ttf.
    static const std::vector<std::string>& fonts();

    // Fills the three statics from the optional configuration record (its
    // "rootPath"), registers the fonts and sets every library's manifest path.
    static void init(const Dynamic& config = nullptr);
};
