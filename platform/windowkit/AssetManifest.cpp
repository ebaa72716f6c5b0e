// Manifest format (one JSON object per library):
//   { "version": 1, "name": "shared", "rootPath": "..", "preload": true,
//     "assets": [ { "id": "assets/shared/images/a.png", "type": "IMAGE",
//                   "path": "assets/shared/images/a.png", "fontName": "..." } ] }
// "rootPath" is relative to the manifest's folder (default "."); "path"
// defaults to "id"; types are IMAGE, SOUND, MUSIC, FONT, TEXT, BINARY. Entries
// whose path is absolute or has a ".." segment are refused.
#include "windowkit/AssetManifest.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "displaykit/KitError.h"

namespace windowkit {

using displaykit::KitError;
namespace fs = std::filesystem;

namespace {

bool escapes(const std::string& p) {
    if (p.empty() || p[0] == '/' || p[0] == '\\') return true;
    fs::path path(p);
    if (path.has_root_name() || path.has_root_directory()) return true;
    for (auto& part : path)
        if (part == "..") return true;
    return p.find('\0') != std::string::npos;
}

// The manifest's JSON, or an error saying why the text is none: empty, cut
// short (the text ends inside its JSON), not JSON at a line and column, or
// JSON that is no object.
nlohmann::json manifestJson(const std::string& text, const std::string& fileName) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw KitError("Asset manifest is empty: " + fileName);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The reader counts the byte it stopped at from 1; past the text, the text ended inside the JSON.
        if (e.byte > text.size())
            throw KitError("Asset manifest is cut short, its JSON ends unfinished after " +
                           std::to_string(text.size()) + " bytes: " + fileName);
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw KitError("Asset manifest is not valid JSON (line " + std::to_string(line) + ", column " +
                       std::to_string(column) + "): " + fileName);
    } catch (const nlohmann::json::exception&) {
        throw KitError("Asset manifest is not valid JSON: " + fileName);
    }
    if (!j.is_object()) throw KitError("Asset manifest is not a JSON object: " + fileName);
    return j;
}

}  // namespace

std::shared_ptr<AssetManifest> AssetManifest::parse(const std::string& text, const std::string& rootPath,
                                                    const std::string& fileName) {
    nlohmann::json j = manifestJson(text, fileName);
    if (!j.contains("name") || !j["name"].is_string())
        throw KitError("Asset manifest has no library name: " + fileName);
    if (!j.contains("assets") || !j["assets"].is_array())
        throw KitError("Asset manifest has no asset list: " + fileName);
    auto m = std::make_shared<AssetManifest>();
    m->sourceFile = fileName;
    m->name = j["name"].get<std::string>();
    if (j.contains("rootPath") && !j["rootPath"].is_string())
        throw KitError("Asset manifest rootPath is not text: " + fileName);
    std::string rel = j.value("rootPath", std::string("."));
    if (j.contains("preload") && !j["preload"].is_boolean())
        throw KitError("Asset manifest preload is not true or false: " + fileName);
    fs::path root = rootPath.empty() ? fs::path(".") : fs::path(rootPath);
    m->rootPath = (root / rel).lexically_normal().string();
    m->preload = j.value("preload", true);
    size_t index = 0;
    for (auto& a : j["assets"]) {
        ++index;
        if (!a.is_object() || !a.contains("id") || !a["id"].is_string() || !a.contains("type") ||
            !a["type"].is_string()) {
            m->refused.push_back(fileName + ": asset " + std::to_string(index) + " needs an id and a type");
            continue;
        }
        AssetManifestEntry e;
        e.id = a["id"].get<std::string>();
        auto type = assetTypeFromName(a["type"].get<std::string>());
        if (!type) {
            m->refused.push_back(fileName + ": asset \"" + e.id + "\" has an unknown type");
            continue;
        }
        e.type = *type;
        e.path = a.contains("path") && a["path"].is_string() ? a["path"].get<std::string>() : e.id;
        if (escapes(e.path)) {
            m->refused.push_back(fileName + ": asset \"" + e.id + "\" leaves the library root");
            continue;
        }
        if (a.contains("fontName") && a["fontName"].is_string())
            e.fontName = a["fontName"].get<std::string>();
        m->assets.push_back(std::move(e));
    }
    return m;
}

std::shared_ptr<AssetManifest> AssetManifest::fromFile(const std::string& path, const std::string& rootPath) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KitError("Asset manifest not found: " + path);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string root = rootPath.empty() ? fs::path(path).parent_path().string() : rootPath;
    return parse(buf.str(), root, path);
}

Future<std::shared_ptr<AssetManifest>> AssetManifest::loadFromFile(const std::string& path,
                                                                   const std::string& rootPath) {
    try {
        return Future<std::shared_ptr<AssetManifest>>::withValue(fromFile(path, rootPath));
    } catch (const KitError& e) {
        return Future<std::shared_ptr<AssetManifest>>::withError(e.what());
    }
}

}  // namespace windowkit
