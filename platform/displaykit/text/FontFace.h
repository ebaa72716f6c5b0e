// A font file opened for drawing, with glyphs rasterised once per pixel size
// and style and kept for reuse. Used by TextField; FreeType stays in the
// font files of this folder (FontFace.cpp, FontStrike.cpp, FontCharset.cpp).
// A face of bitmap strikes only (a PCF or bitmap-only OpenType font) draws
// from the strike nearest the asked size, scaled up to it pixel by pixel so
// that it stays sharp, and down by the area each pixel spans so that no
// stroke is lost, its metrics and advances in the asked size; 1-, 2- and 4-bit
// bitmaps are expanded to 8-bit coverage. A bitmap font coded in an 8-bit
// charset (ISO8859-5, KOI8-R, …) rather than Unicode draws each character from
// its byte in that charset.
// A glyph whose outline is larger than its size allows (glyphLimit), or whose
// outline does not load, is drawn as missing, and the face is told once by file
// (see Font::setFailureReport): a damaged file's outlines may claim bounds of
// thousands of pixels, each a bitmap to render and keep.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace displaykit {

struct Glyph {
    int width = 0, height = 0;  // coverage bitmap size
    int left = 0, top = 0;      // bitmap offset from the pen (top is up from the baseline)
    double advance = 0;         // pen advance in pixels
    std::vector<uint8_t> coverage;
};

struct FontMetrics {
    double ascent = 0;   // pixels above the baseline
    double descent = 0;  // pixels below the baseline
};

class FontFace {
public:
    // Opens the file; null when FreeType cannot read it, or when it opens but
    // the outlines of its printable ASCII characters do not load (damage inside
    // the glyph data), or when it has nothing the kit can draw: no Unicode
    // character map nor an 8-bit charset the C library converts, colour
    // images for glyphs (CBDT, sbix), or neither an outline nor a bitmap with
    // ink. `why` then says so as the end of a sentence about the file
    // ("cannot be read: …", "cannot be drawn: …"); a file in no format
    // FreeType reads is named by what it is: a font of a format the game
    // does not draw (a console font), a font cut or damaged, or no font.
    static std::shared_ptr<FontFace> open(const std::string& path, std::string* why = nullptr);
    ~FontFace();

    // The widest and tallest a glyph's outline may be at a pixel size, in
    // pixels: six times the size and a margin, where the tallest and widest
    // glyphs of real fonts (a mathematical font's large delimiters) take a
    // little over four.
    static int glyphLimit(int pixelSize);

    const std::string& familyName() const { return family_; }
    const std::string& path() const { return path_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    FontMetrics metrics(int pixelSize);
    // The glyph of a code point at a size, emboldened and slanted when asked.
    const Glyph& glyph(char32_t codePoint, int pixelSize, bool synthBold, bool synthItalic);

    // The code points the face has glyphs for, in order.
    std::vector<char32_t> characters() const;
    bool hasCharacter(char32_t codePoint) const;
    // Coverage bytes the glyph cache holds, and the glyphs drawn as missing so far.
    size_t cachedBytes() const { return cachedBytes_; }
    int refusedGlyphs() const { return refused_; }

private:
    FontFace() = default;
    // Sets FreeType's size for a pixel size (for strikes: selects the nearest
    // and keeps the scale to the asked size); false when it cannot.
    bool selectSize(int pixelSize);
    // Every lookup of a character goes through these two. The face's glyph of
    // a code point, 0 when it has none: through the Unicode map the code point
    // itself, through a charset its byte there.
    unsigned glyphIndex(char32_t codePoint) const;
    // The first character after `codePoint` (from the first when `first`) the
    // face has a glyph of, with the glyph in `index`; `index` is 0 past the last.
    char32_t nextCharacter(char32_t codePoint, bool first, unsigned& index) const;
    // The glyphs a face is tried with when it opens: those of its printable
    // ASCII characters, then of the first others it has (for a face of other scripts).
    std::vector<unsigned> sampleGlyphs() const;

    void* face_ = nullptr;  // FT_Face
    std::string path_, family_;
    bool bold_ = false, italic_ = false;
    bool strikes_ = false;  // glyphs come from bitmap strikes: the face has no outlines to draw
    // For a face coded in an 8-bit charset: each code point of the charset
    // with its byte, by code point. Empty for a face of a Unicode map.
    std::vector<std::pair<char32_t, uint8_t>> charset_;
    int currentSize_ = -1;
    double strikeScale_ = 1;  // the asked size over the selected strike's
    size_t cachedBytes_ = 0;
    int refused_ = 0;
    std::map<int, FontMetrics> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

// Tells a failure of a font file through Font::setFailureReport's report (or
// standard error), unless the file was told about before.
void reportFontFailure(const std::string& file, const std::string& message);
// "U+0041 ("A")": a code point, with the character when it is printable ASCII.
std::string characterName(char32_t codePoint);

}  // namespace displaykit
