// Fonts registered by name from font files. A name with no font registered
// falls back to the kit's default font; bold and italic come from variant files
// registered under the same name, or are synthesised.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace displaykit {

class FontFace;

class Font {
public:
    // The kit's own default font (the face unknown names fall back to).
    static constexpr const char* DEFAULT_FONT_NAME = "_sans";

    std::string fontName;
    std::string fontStyle = "regular";  // "regular", "bold", "italic", "boldItalic"
    std::string fontType = "embedded";

    // Reads a font file; `name` replaces the file's family name when not empty.
    // Throws KitError naming the file.
    static std::shared_ptr<Font> fromFile(const std::string& path, const std::string& name = "");
    // Registers a font for drawing under its fontName.
    static void registerFont(const std::shared_ptr<Font>& font);
    // Registers a font by asset id or file: resolved (through the asset
    // libraries, the engine's built-in fonts, or as a file below the working
    // folder) when it is first needed, since libraries load after start-up
    // registers its fonts. `name` as for fromFile.
    static void registerFont(const std::string& id, const std::string& name = "");
    static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);

    // The font of an asset id (asset library, built-in engine font, or file);
    // null when there is none.
    static std::shared_ptr<Font> fromAsset(const std::string& id);

    struct Resolved {
        std::shared_ptr<FontFace> face;  // null only when no font file at all could be opened
        bool synthBold = false;
        bool synthItalic = false;
    };
    // The face to draw a name in a style with: a registered variant, else the
    // regular face with synthesis, else the default font.
    static Resolved resolve(const std::string& name, bool bold, bool italic);

    const std::shared_ptr<FontFace>& face() const { return face_; }
    const std::string& path() const { return path_; }

    // Where faces with glyphs drawn as missing are reported, each once by
    // file (standard error when null).
    using FailureReport = void (*)(const std::string& file, const std::string& message);
    static void setFailureReport(FailureReport report);

    // Forgets registered fonts and the font files opened so far (tests).
    static void resetRegistry();

private:
    std::string path_;
    std::shared_ptr<FontFace> face_;
};

}  // namespace displaykit
