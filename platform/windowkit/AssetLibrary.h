// One asset library: the files its manifest lists, found under the library's
// root folder. Ids name files only through the manifest, and a file whose real
// location (links resolved) is outside the root is never opened.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/events/ListenerList.h"
#include "windowkit/AssetManifest.h"
#include "windowkit/AssetType.h"
#include "windowkit/Future.h"

namespace windowkit {

class AssetLibrary : public std::enable_shared_from_this<AssetLibrary> {
public:
    static constexpr const char* CHANGE = "change";

    // A library over a manifest's entries; null for a null manifest.
    static std::shared_ptr<AssetLibrary> fromManifest(const std::shared_ptr<AssetManifest>& manifest);
    // A library of every file below `root` (ids are the paths relative to it,
    // prefixed by `idPrefix`; types from the extensions).
    static std::shared_ptr<AssetLibrary> fromFolder(const std::string& name, const std::string& root,
                                                    const std::string& idPrefix = "");

    const std::string& name() const { return name_; }
    const std::string& rootPath() const { return root_; }

    bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    std::optional<AssetType> typeOf(const std::string& id) const;
    // The file of an asset: the overlay's (a mod's) when it has one, else the
    // library's own; "" when there is none or it leaves the root.
    std::string getPath(const std::string& id) const;
    // The library's own file of an asset inside the root, the overlay left
    // aside (what a damaged file of the overlay falls back to); "" as for getPath.
    std::string getOwnPath(const std::string& id) const;
    // The registered font name of a FONT asset ("" when the manifest gives none).
    std::string fontNameOf(const std::string& id) const;
    // Ids of the assets of a type (every asset for none or BINARY), in manifest order.
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;

    // Reads an asset's file (text as UTF-8, see TextFile). Throw KitError
    // naming the type and the id.
    std::string getText(const std::string& id) const;
    std::vector<unsigned char> getBytes(const std::string& id) const;

    // Marks the library loaded (its files are read on use).
    Future<std::shared_ptr<AssetLibrary>> load();
    bool isLoaded() const { return loaded_; }
    void unload();

    int addEventListener(const std::string& type, displaykit::ListenerList::Listener l) {
        return listeners_.add(type, std::move(l));
    }
    void removeEventListener(const std::string& type, int token) { listeners_.remove(type, token); }
    void dispatchChange() { listeners_.dispatch(CHANGE); }

private:
    struct Entry {
        std::string path;
        AssetType type;
        std::string fontName;
    };
    std::string name_;
    std::string root_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    bool loaded_ = false;
    displaykit::ListenerList listeners_;
};

}  // namespace windowkit
