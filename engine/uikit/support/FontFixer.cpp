/*
 * Keeps one shared map from font names to asset paths, filled by add and read by fix. Both call
 * init first, so callers need no set-up, and names that were never added pass through.
 */
#include "FontFixer.h"

#include "PixAssetLoader.h"
#include "displaykit/display/Assets.h"
#include "displaykit/text/Font.h"

std::unique_ptr<std::map<std::string, std::string>> FontFixer::name2File;

void FontFixer::init() {
    if (!name2File) name2File = std::make_unique<std::map<std::string, std::string>>();
}

std::string FontFixer::add(const std::string& file, const std::optional<std::string>& name) {
    init();
    std::string key = name.value_or("");
    // The first file recorded under a given name stays: later calls return it without checking or
    // loading theirs.
    if (!key.empty()) {
        auto it = name2File->find(key);
        if (it != name2File->end()) return it->second;
    }
    if (!displaykit::Assets::exists(file, "FONT")) return file;
    // A damaged font file is traced once by the loader and names nothing.
    auto font = PixAssetLoader::getFont(file, true);
    if (!font) return file;
    if (key.empty()) key = font->fontName;
    (*name2File)[key] = file;
    return fix(file);
}

std::string FontFixer::fix(const std::string& font) {
    init();
    if (font.find(".ttf") == std::string::npos) {
        auto it = name2File->find(font);
        if (it != name2File->end()) return it->second;
    }
    return font;
}
