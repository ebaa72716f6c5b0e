// Fonts: copied from free-licence Debian font packages under the file names
// the game asks for; the manifest records the name each registers under.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Generators.h"
#include "Gfx.h"
#include "Out.h"

namespace gen {

namespace {

uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}
uint16_t be16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }
void put16(std::string& b, size_t at, int v) {
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}
uint32_t checksum(const std::string& b, size_t at, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? uint8_t(b[at + i + k]) : 0);
        sum += word;
    }
    return sum;
}

// A TrueType font with a new line box: ascent and descent (fractions of the
// em) written into the horizontal header and the OS/2 table, no line gap, and
// the table and whole-file checksums made right again. The glyphs stay as
// they are.
std::string withLineBox(std::string font, double ascent, double descent) {
    if (font.size() < 12) throw std::runtime_error("font too short");
    const int tables = be16(font, 4);
    std::map<std::string, std::pair<size_t, size_t>> where;  // tag -> (offset, length)
    for (int i = 0; i < tables; ++i) {
        const size_t rec = 12 + 16 * size_t(i);
        if (rec + 16 > font.size()) throw std::runtime_error("font table directory cut");
        where[font.substr(rec, 4)] = {be32(font, rec + 8), be32(font, rec + 12)};
    }
    for (const char* tag : {"head", "hhea", "OS/2"})
        if (!where.count(tag) || where[tag].first + where[tag].second > font.size())
            throw std::runtime_error(std::string("font without a whole ") + tag + " table");
    const size_t head = where["head"].first, hhea = where["hhea"].first, os2 = where["OS/2"].first;
    const int em = be16(font, head + 18);
    const int up = int(std::lround(ascent * em)), down = int(std::lround(descent * em));
    put16(font, hhea + 4, up);
    put16(font, hhea + 6, -down);
    put16(font, hhea + 8, 0);
    put16(font, os2 + 68, up);
    put16(font, os2 + 70, -down);
    put16(font, os2 + 72, 0);
    put16(font, os2 + 74, up);
    put16(font, os2 + 76, down);
    put32(font, head + 8, 0);
    for (int i = 0; i < tables; ++i) {
        const size_t rec = 12 + 16 * size_t(i);
        put32(font, rec + 4, checksum(font, be32(font, rec + 8), be32(font, rec + 12)));
    }
    put32(font, head + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));
    return font;
}

}  // namespace

static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing font " + path + " (run scripts/setup.sh)");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFonts() {
    // DejaVu Sans Mono Bold (fonts-dejavu-core) stands in for the on-screen mono font,
    // DotGothic16 (fonts-dotgothic16, OFL) for the pixel font of the dialogue box.
    // Its line box is cut to 0.6875 em above the baseline and 0.1875 below
    // (from 0.93 and 0.24): the menus set one line of it at size 16 18 px above
    // the screen's bottom edge and two lines 34 px above it, which the taller
    // box (19 px a line, in a field with a 2 px gutter each side) ran past.
    // Capitals and tails stand a little past the box, inside the gutter.
    Out::write("default", "fonts/vcr.ttf", "FONT",
               withLineBox(readFile(gfx::fontFile(Font::MonoBold)), 0.6875, 0.1875), "VCR OSD Mono");
    Out::write("default", "fonts/pixel.otf", "FONT", readFile(gfx::fontFile(Font::Pixel)),
               "Pixel Arial 11 Bold");
    // DejaVu Sans, itself grown from the Vera family, under the name the UI
    // kit's default layout asks for, in its regular and bold files.
    Out::write("default", "fonts/vera.ttf", "FONT", readFile(gfx::fontFile(Font::Sans)), "Vera Sans");
    Out::write("default", "fonts/verab.ttf", "FONT", readFile(gfx::fontFile(Font::SansBold)),
               "Vera Sans Bold");
    // The engine's default fonts, for the engine's built-in asset folder.
    Out::writeLoose("pix/fonts/nokiafc22.ttf", readFile(gfx::fontFile(Font::Pixel)));
    Out::writeLoose("pix/fonts/monsterrat.ttf", readFile(gfx::fontFile(Font::Sans)));
}

}  // namespace gen
