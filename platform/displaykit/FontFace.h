// A font file opened for drawing, with glyphs rasterised once per pixel size
// and style and kept for reuse. Used by TextField; FreeType stays in Font.cpp.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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
    // Opens the file; null when FreeType cannot read it.
    static std::shared_ptr<FontFace> open(const std::string& path);
    ~FontFace();

    const std::string& familyName() const { return family_; }
    const std::string& path() const { return path_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    FontMetrics metrics(int pixelSize);
    // The glyph of a code point at a size, emboldened and slanted when asked.
    const Glyph& glyph(char32_t codePoint, int pixelSize, bool synthBold, bool synthItalic);

private:
    FontFace() = default;
    void* face_ = nullptr;  // FT_Face
    std::string path_, family_;
    bool bold_ = false, italic_ = false;
    int currentSize_ = -1;
    std::map<int, FontMetrics> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace displaykit
