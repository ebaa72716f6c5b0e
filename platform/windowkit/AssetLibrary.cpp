/*
 * Turns asset ids into file paths and contents, using a table built from a manifest or by walking
 * a folder. Both factories fill entries_ (lookup by id) and order_ (listing order) together, so
 * list() can rely on an entry for each id it walks. getText and getBytes go through getPath, which
 * asks the overlay first and then getOwnPath, where the root check is made. load and unload only
 * flip loaded_, which no lookup here tests.
 */
#include "windowkit/AssetLibrary.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "displaykit/KitError.h"
#include "windowkit/Assets.h"
#include "windowkit/TextFile.h"

namespace windowkit {

using displaykit::KitError;
namespace fs = std::filesystem;

namespace {

// The extension is lowercased first, so "A.PNG" is an IMAGE. The cast is needed because
// std::tolower is undefined for negative char values. MUSIC is never chosen: an .ogg counts as
// SOUND.
AssetType typeFromExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    for (auto& c : ext) c = char(std::tolower((unsigned char)c));
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetType::IMAGE;
    if (ext == ".ogg" || ext == ".wav") return AssetType::SOUND;
    if (ext == ".ttf" || ext == ".otf") return AssetType::FONT;
    if (ext == ".txt" || ext == ".xml" || ext == ".json" || ext == ".csv") return AssetType::TEXT;
    return AssetType::BINARY;
}

// Compares whole path segments: "a/../b.png" is caught, "a..b.png" is not.
bool hasDotDot(const std::string& id) {
    for (auto& part : fs::path(id))
        if (part == "..") return true;
    return false;
}

}  // namespace

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::shared_ptr<AssetManifest>& manifest) {
    if (!manifest) return nullptr;
    auto lib = std::make_shared<AssetLibrary>();
    lib->name_ = manifest->name;
    lib->root_ = manifest->rootPath;
    for (auto& e : manifest->assets) {
        // Must come before the assignment below, which creates the entry. A repeated id keeps its
        // first place in order_ but takes the last path, type and font name.
        if (!lib->entries_.count(e.id)) lib->order_.push_back(e.id);
        lib->entries_[e.id] = Entry{e.path, e.type, e.fontName};
    }
    return lib;
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromFolder(const std::string& name, const std::string& root,
                                                       const std::string& idPrefix) {
    auto lib = std::make_shared<AssetLibrary>();
    lib->name_ = name;
    lib->root_ = root;
    std::error_code ec;
    std::vector<std::string> found;
    // Passing the error code makes a missing root give an empty library instead of an exception.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        found.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory iteration order is unspecified; sorting gives list() a repeatable one.
    std::sort(found.begin(), found.end());
    for (auto& rel : found) {
        std::string id = idPrefix + rel;
        lib->order_.push_back(id);
        // The prefix goes into the id only: with "mod/", the file "a/b.png" has id "mod/a/b.png"
        // and path "a/b.png".
        lib->entries_[id] = Entry{rel, typeFromExtension(rel), ""};
    }
    return lib;
}

bool AssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || hasDotDot(id)) return false;
    return assetTypeMatches(it->second.type, type);
}

std::optional<AssetType> AssetLibrary::typeOf(const std::string& id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    return it->second.type;
}

std::string AssetLibrary::getPath(const std::string& id) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || hasDotDot(id)) return "";
    // Only ids the library lists are overlaid: an overlay replaces files, never adds assets.
    std::string shadow = Assets::overlayPath(id);
    if (!shadow.empty()) return shadow;
    return getOwnPath(id);
}

std::string AssetLibrary::getOwnPath(const std::string& id) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || hasDotDot(id)) return "";
    std::error_code ec;
    fs::path file = fs::path(root_) / it->second.path;
    // Links are followed to where they really lead, which must stay under the root.
    fs::path realRoot = fs::weakly_canonical(root_, ec);
    // A file that does not exist still resolves, so a returned path does not prove the file is
    // there.
    fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec) return "";
    // Compared by segments, not as text: under root /g/assets, /g/assets2/x.png gives
    // "../assets2/x.png" and is refused.
    auto rel = realFile.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") return "";
    return file.string();
}

std::string AssetLibrary::fontNameOf(const std::string& id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? "" : it->second.fontName;
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> out;
    for (auto& id : order_)
        if (assetTypeMatches(entries_.at(id).type, type)) out.push_back(id);
    return out;
}

std::string AssetLibrary::getText(const std::string& id) const {
    std::string path = getPath(id);
    std::optional<std::string> text = path.empty() ? std::nullopt : TextFile::read(path);
    if (!text) throw KitError("There is no TEXT asset with an ID of \"" + id + "\"");
    return std::move(*text);
}

std::vector<unsigned char> AssetLibrary::getBytes(const std::string& id) const {
    std::string path = getPath(id);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) throw KitError("There is no BINARY asset with an ID of \"" + id + "\"");
    // An empty file gives an empty vector, not an error.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

Future<std::shared_ptr<AssetLibrary>> AssetLibrary::load() {
    // The generation advances only when the state changes, so a repeated load leaves it alone.
    if (!loaded_) Assets::advanceGeneration();
    loaded_ = true;
    // shared_from_this needs the library to be owned by a shared_ptr, as both factories ensure.
    return Future<std::shared_ptr<AssetLibrary>>::withValue(shared_from_this());
}

void AssetLibrary::unload() {
    if (loaded_) Assets::advanceGeneration();
    loaded_ = false;
}

}  // namespace windowkit
