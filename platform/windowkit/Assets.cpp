/*
 * Keeps one process-wide table of asset libraries and answers lookups by id from it. An id is
 * split into a library name and a local id, `resolve` finds the library that holds it, and the
 * readers (path, text, bytes, type) pass the local id on to that library. Libraries enter through
 * `registerLibrary`, directly or from a manifest by `loadLibrary`, and until one reports itself
 * loaded lookups skip it. A change signal raises the generation count before the listeners run.
 * The built-in library stands outside the table and is made on first use.
 */
#include "windowkit/Assets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "displaykit/KitError.h"
#include "displaykit/events/ListenerList.h"

namespace windowkit {

using displaykit::KitError;
namespace fs = std::filesystem;

namespace {

// The state behind the static methods. `embedded` is kept apart from `libraries`, so `getLibrary`
// and `list` do not see it; `resolve` and `localIds` ask for it explicitly.
struct Registry {
    std::map<std::string, std::string> paths;
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    // The listener token each registered library gave out, under the library's name;
    // `registerLibrary` needs it to detach from a library it replaces.
    std::map<std::string, int> changeTokens;
    displaykit::ListenerList listeners;
    std::string embeddedRoot;
    std::shared_ptr<AssetLibrary> embedded;
    Assets::Overlay overlay;
    uint64_t generation = 0;
};

// Built on the first call, so static initialisers elsewhere can use the registry whatever order
// they run in.
Registry& reg() {
    static Registry r;
    return r;
}

// Returns the first candidate folder that contains a "pix" folder, not the "pix" folder itself, or
// "" when none does. A program at /opt/game/bin/app tries /opt/game/bin, then /opt/game, then the
// working folder. The error codes keep a failed lookup from throwing; it just drops that
// candidate.
std::string findEmbeddedRoot() {
    std::vector<fs::path> tries;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        tries.push_back(exe.parent_path());
        tries.push_back(exe.parent_path().parent_path());
    }
    tries.push_back(fs::current_path(ec));
#ifdef PIX_SOURCE_ROOT
    tries.push_back(PIX_SOURCE_ROOT);
#endif
    // An empty path is what a failed `current_path` leaves; joined with "pix" it would turn into a
    // relative path.
    for (auto& t : tries)
        if (!t.empty() && fs::is_directory(t / "pix", ec)) return t.string();
    return "";
}

// Splits at the first colon only: "ui:a:b" gives library "ui" and local id "a:b", while "a.png"
// gives "default" and "a.png".
void splitId(const std::string& id, std::string& lib, std::string& local) {
    auto colon = id.find(':');
    if (colon == std::string::npos) {
        lib = "default";
        local = id;
    } else {
        lib = id.substr(0, colon);
        local = id.substr(colon + 1);
    }
}

}  // namespace

std::map<std::string, std::string>& Assets::libraryPaths() { return reg().paths; }

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto it = reg().libraries.find(name);
    return it == reg().libraries.end() ? nullptr : it->second;
}

// Replaces whatever holds the name; null only removes it. The change signal goes out in each case,
// even when null is given for a name nobody holds.
void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    Registry& r = reg();
    auto old = r.libraries.find(name);
    if (old != r.libraries.end()) {
        // Someone else may still own the old library; left attached, its changes would go on
        // signalling through the registry.
        old->second->removeEventListener(AssetLibrary::CHANGE, r.changeTokens[name]);
        r.libraries.erase(old);
    }
    if (library) {
        r.changeTokens[name] =
            library->addEventListener(AssetLibrary::CHANGE, [] { Assets::dispatchChange(); });
        r.libraries[name] = std::move(library);
    }
    dispatchChange();
}

// Every failure found here comes back as a failed future, manifest errors included, so callers
// have one error path. Entries the manifest refused are only printed, and the rest of the library
// still loads.
Future<std::shared_ptr<AssetLibrary>> Assets::loadLibrary(const std::string& name) {
    if (auto lib = getLibrary(name)) return lib->load();
    auto it = reg().paths.find(name);
    if (it == reg().paths.end())
        return Future<std::shared_ptr<AssetLibrary>>::withError("There is no asset library with an ID of \"" +
                                                                name + "\"");
    std::shared_ptr<AssetManifest> manifest;
    try {
        manifest = AssetManifest::fromFile(it->second);
    } catch (const KitError& e) {
        return Future<std::shared_ptr<AssetLibrary>>::withError(e.what());
    }
    for (auto& msg : manifest->refused) std::fprintf(stderr, "Assets: %s\n", msg.c_str());
    auto lib = AssetLibrary::fromManifest(manifest);
    // Registered before loading, so the registry is already listening if the library signals a
    // change while it loads.
    registerLibrary(name, lib);
    return lib->load();
}

void Assets::unloadLibrary(const std::string& name) {
    // This local pointer keeps the library alive until both steps are done. An unknown name does
    // nothing and signals nothing.
    if (auto lib = getLibrary(name)) {
        lib->unload();
        registerLibrary(name, nullptr);
    }
}

// The named library comes first, so a loaded "default" library that holds "pix/a.png" overrides
// the built-in one. Only "default" ids fall back: "ui:pix/a.png" does not. When nothing matches,
// the local id is still returned beside the null library.
Assets::Resolved Assets::resolve(const std::string& id, std::optional<AssetType> type) {
    std::string libName, local;
    splitId(id, libName, local);
    auto lib = getLibrary(libName);
    if (lib && lib->isLoaded() && lib->exists(local, type)) return {lib, local};
    if (libName == "default" && local.rfind("pix/", 0) == 0) {
        auto emb = embeddedLibrary();
        if (emb && emb->exists(local, type)) return {emb, local};
    }
    return {nullptr, local};
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    return resolve(id, type).library != nullptr;
}

bool Assets::exists(const std::string& id, const std::string& typeName) {
    // An empty type name means any type, but a name that is not a known type matches nothing.
    auto t = assetTypeFromName(typeName);
    if (!t && !typeName.empty()) return false;
    return exists(id, t);
}

std::optional<AssetType> Assets::typeOf(const std::string& id) {
    auto r = resolve(id);
    return r.library ? r.library->typeOf(r.id) : std::nullopt;
}

std::string Assets::getPath(const std::string& id) {
    auto r = resolve(id);
    return r.library ? r.library->getPath(r.id) : "";
}

std::string Assets::getText(const std::string& id) {
    auto r = resolve(id);
    if (!r.library) throw KitError("There is no TEXT asset with an ID of \"" + id + "\"");
    try {
        return r.library->getText(r.id);
    } catch (const KitError&) {
        // Reworded so that the message carries the id as the caller wrote it, library name
        // included; the library itself was given only the local part.
        throw KitError("There is no TEXT asset with an ID of \"" + id + "\"");
    }
}

std::vector<unsigned char> Assets::getBytes(const std::string& id) {
    auto r = resolve(id);
    if (!r.library) throw KitError("There is no BINARY asset with an ID of \"" + id + "\"");
    return r.library->getBytes(r.id);
}

// Ids come out in the form `resolve` accepts: "a.png" from "default", "ui:a.png" from a library
// "ui". Libraries follow in name order, and unloaded ones are left out.
std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::string> out;
    for (auto& [name, lib] : reg().libraries) {
        if (!lib->isLoaded()) continue;
        for (auto& id : lib->list(type)) out.push_back(name == "default" ? id : name + ":" + id);
    }
    return out;
}

std::vector<std::string> Assets::localIds() {
    std::vector<std::string> out;
    for (auto& [name, lib] : reg().libraries)
        if (lib->isLoaded())
            for (auto& id : lib->list()) out.push_back(id);
    if (auto emb = embeddedLibrary())
        for (auto& id : emb->list()) out.push_back(id);
    // `unique` drops only neighbouring duplicates, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int Assets::addChangeListener(std::function<void()> listener) {
    return reg().listeners.add(AssetLibrary::CHANGE, std::move(listener));
}

void Assets::removeChangeListener(int token) { reg().listeners.remove(AssetLibrary::CHANGE, token); }

void Assets::dispatchChange() {
    // Raised before the dispatch, so a listener that compares `generation` already sees the new
    // count.
    advanceGeneration();
    reg().listeners.dispatch(AssetLibrary::CHANGE);
}

void Assets::setEmbeddedRoot(const std::string& folder) {
    reg().embeddedRoot = folder;
    // Dropped so that the next `embeddedLibrary` call builds it from the new folder.
    reg().embedded.reset();
}

std::string Assets::embeddedRoot() {
    // Only a found folder is remembered; while the search yields nothing, each call searches
    // again.
    if (reg().embeddedRoot.empty()) reg().embeddedRoot = findEmbeddedRoot();
    return reg().embeddedRoot;
}

std::shared_ptr<AssetLibrary> Assets::embeddedLibrary() {
    Registry& r = reg();
    if (!r.embedded) {
        std::string root = embeddedRoot();
        if (root.empty()) return nullptr;
        r.embedded = AssetLibrary::fromFolder("pix", root + "/pix", "pix/");
        r.embedded->load();
    }
    return r.embedded;
}

// Raises the generation without calling the change listeners, so readers notice a new overlay only
// by comparing the count.
void Assets::setOverlay(Overlay overlay) {
    reg().overlay = std::move(overlay);
    advanceGeneration();
}

uint64_t Assets::generation() { return reg().generation; }

void Assets::advanceGeneration() { ++reg().generation; }

std::string Assets::overlayPath(const std::string& id) {
    auto& overlay = reg().overlay;
    // Calling an empty `std::function` throws, hence the test; "" tells the caller to keep the
    // library's own file.
    return overlay ? overlay(id) : "";
}

// Clears libraries, tokens and manifest paths. Change listeners, the overlay and the built-in
// library stay in place.
void Assets::reset() {
    Registry& r = reg();
    r.libraries.clear();
    r.changeTokens.clear();
    r.paths.clear();
    advanceGeneration();
}

}  // namespace windowkit
