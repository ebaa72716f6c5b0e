// U: font asset paths from a name, a style word and an extension.
#include "FontFixer.h"
#include "U.h"
#include "displaykit/display/Assets.h"

namespace {
const std::string FONT_PREFIX = "assets/fonts/";
}

// Many spellings fold into the one letter that ends the font's file name, with "z" for bold and
// italic together. An unknown or missing style gives an empty suffix, the same as a regular font.
std::string U::fontStyleLetter(const std::optional<std::string>& style) {
    std::string s = style.value_or("");
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "b" || s == "bold") return "b";
    if (s == "bi" || s == "bold-italic" || s == "boldi" || s == "bolditalic" || s == "ib" || s == "ibold" ||
        s == "italic-bold" || s == "italicbold" || s == "z")
        return "z";
    if (s == "i" || s == "italic") return "i";
    return "";
}

// The folder is added only if the name lacks it, so "sans" and "assets/fonts/sans" with style
// "bold" both give "assets/fonts/sansb".
std::string U::fontStr(const std::string& name, const std::optional<std::string>& style) {
    std::string prefixed = name.rfind(FONT_PREFIX, 0) == 0 ? name : FONT_PREFIX + name;
    return prefixed + fontStyleLetter(style);
}

std::string U::font(const std::string& name, const std::optional<std::string>& style,
                    const std::optional<std::string>& extension) {
    const std::string ext = extension.value_or(".ttf");
    std::string path = fontStr(name, style);
    if (path.find(ext) == std::string::npos) path += ext;
    path = FontFixer::add(path, std::string());
    // Only a .ttf request tries .otf, so the call below cannot recurse a second time. If neither
    // file exists the .ttf path is returned, and the caller may get a path with no asset behind
    // it.
    if (!displaykit::Assets::exists(path, "FONT") && ext == ".ttf") {
        std::string other = font(name, style, std::string(".otf"));
        if (displaykit::Assets::exists(other, "FONT")) return other;
    }
    return path;
}
