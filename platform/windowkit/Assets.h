// The registry of asset libraries. Ids are "library:path"; an id without a
// colon names an asset of the "default" library, and ids under "pix/" fall back
// to the engine's built-in assets. Ids never reach files outside the roots.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windowkit/AssetLibrary.h"
#include "windowkit/AssetType.h"
#include "windowkit/Future.h"

namespace windowkit {

class Assets {
public:
    // Library name → manifest file, filled at start-up.
    static std::map<std::string, std::string>& libraryPaths();

    static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
    static bool hasLibrary(const std::string& name) { return getLibrary(name) != nullptr; }
    // Registers (or with null removes) a library under a name and signals "change".
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    // The registered library, loaded; otherwise read from its manifest in
    // `libraryPaths`. Fails with "There is no asset library with an ID of ...".
    static Future<std::shared_ptr<AssetLibrary>> loadLibrary(const std::string& name);
    static void unloadLibrary(const std::string& name);

    struct Resolved {
        std::shared_ptr<AssetLibrary> library;
        std::string id;  // the id inside the library
    };
    // The library and local id an id names (library null when none holds it).
    static Resolved resolve(const std::string& id, std::optional<AssetType> type = std::nullopt);

    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    static bool exists(const std::string& id, const std::string& typeName);
    static std::optional<AssetType> typeOf(const std::string& id);
    // The file of an asset, or "" when there is none.
    static std::string getPath(const std::string& id);
    // Throw KitError "There is no TEXT asset with an ID of \"<id>\"".
    static std::string getText(const std::string& id);
    static std::vector<unsigned char> getBytes(const std::string& id);
    // Every id of a type in every loaded library, "library:id" outside "default".
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);
    // The library-local ids an overlay can replace now: those of every loaded
    // library and of the built-in assets, each once, sorted.
    static std::vector<std::string> localIds();

    // Listeners of the registry's "change" (a library added, removed or changed).
    static int addChangeListener(std::function<void()> listener);
    static void removeChangeListener(int token);
    static void dispatchChange();

    // The folder holding the engine's built-in "pix/" assets (found beside the
    // program, in the working folder or in the source tree when not set).
    static void setEmbeddedRoot(const std::string& folder);
    static std::string embeddedRoot();
    static std::shared_ptr<AssetLibrary> embeddedLibrary();

    // A folder laid over every library (the mod overlay): given a library-local
    // id that the library lists, the file that replaces the library's own, or ""
    // to keep it. An empty overlay (the default) changes nothing.
    using Overlay = std::function<std::string(const std::string& id)>;
    static void setOverlay(Overlay overlay);
    static std::string overlayPath(const std::string& id);

    // Changes whenever the file an id names may have changed: a library
    // registered, loaded, unloaded or removed, the overlay set. A reader that
    // keeps what it read by id (the fonts) looks it up again on another count.
    static uint64_t generation();
    static void advanceGeneration();

    // Forgets every library (tests).
    static void reset();
};

}  // namespace windowkit
