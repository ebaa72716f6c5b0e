// Fonts registered by name from font files. A name with no font registered
// falls back to the kit's default font; bold and italic come from variant files
// registered under the same name, or are synthesised.
//
// A font registered from an asset id is read from the id's file as the asset
// libraries give it, the mod overlay's first, under the name the library
// gives it: when the libraries or the overlay change, every name registered
// from an id draws with the id's file now (texts laid out before included, see
// generation). A file of the overlay that does not read is reported once,
// naming it, and the library's own file is drawn instead; one that reads draws
// the characters it lacks with the library's own file.
#pragma once
#include <cstdint>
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
        // For a mod's file of a game font's id, the game's own file.
        std::shared_ptr<FontFace> fallback;
        bool synthBold = false;
        bool synthItalic = false;
        // The face that draws a character: the face when it has it, else the
        // fallback when that has it, else the face (its missing glyph). A face
        // lacking a character is reported once, naming its file and the first
        // character it lacked.
        const std::shared_ptr<FontFace>& faceOf(char32_t codePoint) const;
    };
    // The face to draw a name in a style with: a registered variant, else the
    // regular face with synthesis, else the default font.
    static Resolved resolve(const std::string& name, bool bold, bool italic);

    const std::shared_ptr<FontFace>& face() const { return face_; }
    const std::string& path() const { return path_; }
    // The face that draws the characters this one lacks (see Resolved::fallback).
    const std::shared_ptr<FontFace>& fallback() const { return fallback_; }

    // The asset id the font was read for ("" for a font read from a file).
    const std::string& assetId() const { return assetId_; }

    // Changes whenever the face a name resolves to may have changed (a font
    // registered, an id's file replaced by the overlay or a library): text
    // laid out with another count is laid out again.
    static uint64_t generation();

    // Where font files that do not read or draw, faces with glyphs drawn as
    // missing, and faces lacking characters a text needs, are reported, each
    // once by file (standard error when null).
    using FailureReport = void (*)(const std::string& file, const std::string& message);
    static void setFailureReport(FailureReport report);

    // Forgets registered fonts and the font files opened so far (tests).
    static void resetRegistry();

private:
    std::string path_;
    std::string assetId_;
    std::shared_ptr<FontFace> face_;
    std::shared_ptr<FontFace> fallback_;
};

}  // namespace displaykit
