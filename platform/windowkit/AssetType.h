// The kinds of asset a library holds, by their names in manifests and lookups.
#pragma once
#include <optional>
#include <string>

namespace windowkit {

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

inline const char* assetTypeName(AssetType t) {
    switch (t) {
        case AssetType::BINARY:
            return "BINARY";
        case AssetType::FONT:
            return "FONT";
        case AssetType::IMAGE:
            return "IMAGE";
        case AssetType::MUSIC:
            return "MUSIC";
        case AssetType::SOUND:
            return "SOUND";
        case AssetType::TEXT:
            return "TEXT";
    }
    return "BINARY";
}

inline std::optional<AssetType> assetTypeFromName(const std::string& s) {
    if (s == "BINARY") return AssetType::BINARY;
    if (s == "FONT") return AssetType::FONT;
    if (s == "IMAGE") return AssetType::IMAGE;
    if (s == "MUSIC") return AssetType::MUSIC;
    if (s == "SOUND") return AssetType::SOUND;
    if (s == "TEXT") return AssetType::TEXT;
    return std::nullopt;
}

// Whether an asset of type `have` answers a request for `want` (none: any).
inline bool assetTypeMatches(AssetType have, std::optional<AssetType> want) {
    return !want || *want == AssetType::BINARY || *want == have;
}

}  // namespace windowkit
