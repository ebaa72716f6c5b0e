/*
 * Prepares what the preloader will fetch. init settles the root folder, registers the fonts,
 * records a manifest path for each library, and then sorts the libraries into two lists: those the
 * kit already holds and those still to be loaded by name. Both lists follow the order of
 * libraries().
 */
#include "ManifestResources.h"

#include "displaykit/text/Font.h"
#include "windowkit/Assets.h"

std::optional<std::string> ManifestResources::rootPath;
std::vector<std::shared_ptr<windowkit::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

const std::vector<std::string>& ManifestResources::libraries() {
    static const std::vector<std::string> names = {"songs", "shared", "tutorial", "week1",
                                                   "week2", "week3",  "week4",    "week5",
                                                   "week6", "week7",  "week8",    "default"};
    return names;
}

bool ManifestResources::neededToStart(const std::string& library) {
    return library == "default" || library == "shared";
}

std::string ManifestResources::manifestOf(const std::string& library) { return "manifest/" + library + ".json"; }

const std::vector<std::string>& ManifestResources::fonts() {
    static const std::vector<std::string> files = {"assets/fonts/pixel.otf", "assets/fonts/vcr.ttf",
                                                   "pix/fonts/nokiafc22.ttf", "pix/fonts/monsterrat.ttf"};
    return files;
}

void ManifestResources::init(const Dynamic& config) {
    // Cleared first, so a second init neither lists a library twice nor keeps an earlier root.
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.reset();

    // A value that is not a string is turned into text; null counts as not given.
    if (config.isRecord() && config.has("rootPath")) {
        Dynamic value = config.get("rootPath");
        if (value.isString())
            rootPath = value.str();
        else if (!value.isNull())
            rootPath = value.toString();
    }
    // An empty string still counts as given and stays empty. The root is joined without a
    // separator, so it needs its own trailing slash: "data/" gives "data/manifest/songs.json".
    if (!rootPath) rootPath = "./";

    // Resolved through the libraries when first drawn with, since those load later.
    for (const std::string& font : fonts()) displaykit::Font::registerFont(font);

    // Paths are set for registered libraries as well, before the lists are made.
    for (const std::string& library : libraries())
        windowkit::Assets::libraryPaths()[library] = *rootPath + manifestOf(library);

    for (const std::string& library : libraries()) {
        // Each library lands in exactly one list, so none is queued both as an object and by name.
        if (auto registered = windowkit::Assets::getLibrary(library))
            preloadLibraries.push_back(registered);
        else
            preloadLibraryNames.push_back(library);
    }
}
