// Maps font names as the platform reports them (a family name, say) back to
// the font asset paths they came from.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

class FontFixer {
public:
    FontFixer() = delete;

    // Name to font asset path; made on first use.
    static std::unique_ptr<std::map<std::string, std::string>> name2File;

    static void init();
    // Records the font file under the name (the loaded font's family name
    // when "") when a "FONT" asset exists there; returns the file as `fix` sees it.
    static std::string add(const std::string& file, const std::optional<std::string>& name = std::string());
    // The recorded path of a name; any string holding ".ttf", and any unknown one, unchanged.
    static std::string fix(const std::string& font);
};
