// The font loader as text objects reach it: a font file read by Font::fromFile
// (FreeType through the platform layer), its metrics taken and a few glyphs
// drawn at the sizes the game uses, plain and synthesised bold and italic.
#include "displaykit/text/Font.h"

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "displaykit/text/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    const std::string file = fuzzsupport::workFolder() + "/fonts/fuzz.ttf";
    fuzzsupport::writeFile(file, fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([&] {
        auto font = displaykit::Font::fromFile(file);
        if (!font || !font->face()) return;
        (void)font->fontName.size();
        for (int px : {8, 32}) {
            (void)font->face()->metrics(px);
            for (char32_t c : {U'A', U'g', U'0', U' ', U'\u00e9', U'\u3042'}) {
                const auto& g = font->face()->glyph(c, px, false, false);
                (void)g.coverage.size();
                (void)font->face()->glyph(c, px, true, true).advance;
            }
        }
    });
    // Font files are opened once per path: forget this one so the next input is read.
    displaykit::Font::resetRegistry();
    return 0;
}
