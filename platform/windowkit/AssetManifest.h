// The description of one asset library, read from its JSON manifest file (the
// format is documented in the manifest reader's source).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "windowkit/AssetType.h"
#include "windowkit/Future.h"

namespace windowkit {

struct AssetManifestEntry {
    std::string id;    // the asset's id inside its library
    std::string path;  // the file, relative to the library root
    AssetType type = AssetType::BINARY;
    std::string fontName;  // FONT only; empty: the font file's family name
};

class AssetManifest {
public:
    std::string name;
    std::string rootPath;    // folder the entries' paths are relative to
    std::string sourceFile;  // the manifest file, for messages
    bool preload = true;
    std::vector<AssetManifestEntry> assets;
    // Entries refused when reading (escaping paths, unknown types), one message each.
    std::vector<std::string> refused;

    // Reads manifest text; `rootPath` is the folder holding the manifest.
    // Throws KitError naming `fileName` when the text is not a manifest.
    static std::shared_ptr<AssetManifest> parse(const std::string& text, const std::string& rootPath,
                                                const std::string& fileName);
    // Reads a manifest file; an empty `rootPath` means the file's folder.
    // Throws KitError naming the file.
    static std::shared_ptr<AssetManifest> fromFile(const std::string& path, const std::string& rootPath = "");
    // The same as a future: fails with the error text instead of throwing.
    static Future<std::shared_ptr<AssetManifest>> loadFromFile(const std::string& path,
                                                               const std::string& rootPath = "");
};

}  // namespace windowkit
