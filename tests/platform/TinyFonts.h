// Font files of a few glyphs made byte by byte for the font tests: bitmap strikes of
// any depth (EBDT), colour strikes (CBDT, sbix), TrueType outlines of boxes, BDF
// bitmap fonts coded in a charset, or console (PSF) fonts, gzipped as they ship.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PngWrite.h"

namespace platformtest {

// A glyph of a strike: its pixels row by row from the top, each a level
// 0 … 2^depth - 1 (an RGBA colour for a colour strike), placed as the
// strike's small metrics place it.
struct TinyGlyph {
    char32_t codePoint = 0;
    int width = 0, height = 0;
    int bearingX = 0;  // from the pen to the bitmap's left
    int bearingY = 0;  // from the baseline up to the bitmap's top
    int advance = 0;
    std::vector<uint32_t> pixels;
};

// A character drawn as a filled box in font units (1000 to the em).
struct TinyBox {
    char32_t codePoint = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int advance = 0;
};

namespace tinyfont {

inline void u8(std::string& s, int v) { s += char(uint8_t(v)); }
inline void u16(std::string& s, int v) {
    u8(s, v >> 8);
    u8(s, v);
}
inline void u32(std::string& s, uint32_t v) {
    u16(s, int(v >> 16));
    u16(s, int(v & 0xFFFF));
}
inline void pad4(std::string& s) {
    while (s.size() % 4) s += '\0';
}

// The tables as one sfnt file, its directory sorted by tag.
inline std::string sfnt(const std::map<std::string, std::string>& tables) {
    std::string out;
    const int n = int(tables.size());
    int power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    u32(out, 0x00010000);
    u16(out, n);
    u16(out, power * 16);
    u16(out, log2);
    u16(out, n * 16 - power * 16);
    uint32_t offset = uint32_t(12 + 16 * n);
    std::string data;
    for (const auto& [tag, bytes] : tables) {
        std::string padded = bytes;
        pad4(padded);
        uint32_t sum = 0;
        for (size_t i = 0; i < padded.size(); i += 4)
            sum += uint32_t(uint8_t(padded[i])) << 24 | uint32_t(uint8_t(padded[i + 1])) << 16 |
                   uint32_t(uint8_t(padded[i + 2])) << 8 | uint32_t(uint8_t(padded[i + 3]));
        out += tag;
        u32(out, sum);
        u32(out, offset + uint32_t(data.size()));
        u32(out, uint32_t(bytes.size()));
        data += padded;
    }
    return out + data;
}

inline std::string head(bool shortLoca) {
    std::string s;
    u32(s, 0x00010000);
    u32(s, 0x00010000);
    u32(s, 0);           // checksum adjustment
    u32(s, 0x5F0F3CF5);  // magic
    u16(s, 0x000B);
    u16(s, 1000);                           // units per em
    for (int i = 0; i < 4; ++i) u32(s, 0);  // created, modified
    u16(s, 0), u16(s, uint16_t(-200)), u16(s, 1000), u16(s, 800);
    u16(s, 0);  // mac style
    u16(s, 8);  // lowest readable size
    u16(s, 2);
    u16(s, shortLoca ? 0 : 1);
    u16(s, 0);
    return s;
}

inline std::string hhea(int numGlyphs) {
    std::string s;
    u32(s, 0x00010000);
    u16(s, 800), u16(s, uint16_t(-200)), u16(s, 0);
    u16(s, 1000), u16(s, 0), u16(s, 0), u16(s, 1000);
    u16(s, 1), u16(s, 0), u16(s, 0);
    for (int i = 0; i < 5; ++i) u16(s, 0);
    u16(s, numGlyphs);
    return s;
}

// Advances, with left side bearings (the outlines' left edges) where given.
inline std::string hmtx(const std::vector<int>& advances, const std::vector<int>& bearings = {}) {
    std::string s;
    for (size_t i = 0; i < advances.size(); ++i)
        u16(s, advances[i]), u16(s, i < bearings.size() ? bearings[i] : 0);
    return s;
}

inline std::string maxp(int numGlyphs, bool outlines) {
    std::string s;
    u32(s, outlines ? 0x00010000 : 0x00005000);
    u16(s, numGlyphs);
    if (outlines) {
        u16(s, 4), u16(s, 1), u16(s, 0), u16(s, 0), u16(s, 2);
        for (int i = 0; i < 8; ++i) u16(s, 0);
    }
    return s;
}

// A Unicode map (format 12) of the code points to glyphs 1, 2, ….
inline std::string cmap(const std::vector<char32_t>& codePoints) {
    std::string s;
    u16(s, 0), u16(s, 1);
    u16(s, 3), u16(s, 10), u32(s, 12);
    u16(s, 12), u16(s, 0);
    u32(s, uint32_t(16 + 12 * codePoints.size()));
    u32(s, 0);
    u32(s, uint32_t(codePoints.size()));
    for (size_t i = 0; i < codePoints.size(); ++i)
        u32(s, codePoints[i]), u32(s, codePoints[i]), u32(s, uint32_t(i + 1));
    return s;
}

inline std::vector<char32_t> codePointsOf(const std::vector<TinyGlyph>& glyphs) {
    std::vector<char32_t> out;
    for (const TinyGlyph& g : glyphs) out.push_back(g.codePoint);
    return out;
}

inline void smallMetrics(std::string& s, const TinyGlyph& g) {
    u8(s, g.height), u8(s, g.width), u8(s, g.bearingX), u8(s, g.bearingY), u8(s, g.advance);
}

// The location table (EBLC, CBLC) of one strike of glyphs 1 … n, whose images
// lie in the data table at the offsets given (n + 1 of them, the last its end).
inline std::string strikeLocations(int major, int ppem, int depth, int ascent, int descent, int imageFormat,
                                   const std::vector<uint32_t>& offsets) {
    const int n = int(offsets.size()) - 1;
    std::string s;
    u16(s, major), u16(s, 0), u32(s, 1);
    const uint32_t arrayAt = 8 + 48;
    const uint32_t subtableSize = 8 + 4 * uint32_t(offsets.size());
    u32(s, arrayAt), u32(s, 8 + subtableSize), u32(s, 1), u32(s, 0);
    // Horizontal line metrics, then vertical ones.
    u8(s, ascent), u8(s, -descent), u8(s, ppem), u8(s, 1), u8(s, 0), u8(s, 0);
    u8(s, 0), u8(s, 0), u8(s, ascent), u8(s, -descent), u8(s, 0), u8(s, 0);
    for (int i = 0; i < 12; ++i) u8(s, 0);
    u16(s, 1), u16(s, n);
    u8(s, ppem), u8(s, ppem), u8(s, depth), u8(s, 1);
    // The subtable array of one entry, and its subtable (format 1: 32-bit offsets).
    u16(s, 1), u16(s, n), u32(s, 8);
    u16(s, 1), u16(s, imageFormat), u32(s, 4);
    for (uint32_t o : offsets) u32(s, o - 4);
    return s;
}

// The glyph's RGBA pixels as a PNG file.
inline std::vector<uint8_t> pngOf(const TinyGlyph& g) {
    PngLayout png;
    png.width = g.width;
    png.height = g.height;
    for (uint32_t p : g.pixels)
        for (int shift : {24, 16, 8, 0}) png.samples.push_back(uint16_t((p >> shift) & 0xFF));
    return writePng(png);
}

// A font of the glyph tables given and the tables every font has: its
// characters mapped to glyphs 1, 2, … (glyph 0 the missing glyph) with their advances.
inline std::string fontOf(std::map<std::string, std::string> tables, const std::vector<char32_t>& codePoints,
                          const std::vector<int>& advances, const std::vector<int>& bearings, bool outlines) {
    const int numGlyphs = int(codePoints.size()) + 1;
    tables["cmap"] = cmap(codePoints);
    tables["head"] = head(true);
    tables["hhea"] = hhea(numGlyphs);
    tables["hmtx"] = hmtx(advances, bearings);
    tables["maxp"] = maxp(numGlyphs, outlines);
    return sfnt(tables);
}

}  // namespace tinyfont

namespace tinyfont {

// A font of one strike at `ppem` pixels in the bitmap tables of a version (2:
// EBLC and EBDT, 3: CBLC and CBDT), each glyph's image written after its
// metrics by `image(data, glyph)`.
template <class Image>
std::string strikeFont(int major, int ppem, int depth, int ascent, int descent, int imageFormat,
                       const std::vector<TinyGlyph>& glyphs, Image image) {
    std::string data;
    u32(data, uint32_t(major) << 16);
    std::vector<uint32_t> offsets;
    std::vector<int> advances = {ppem};
    for (const TinyGlyph& g : glyphs) {
        offsets.push_back(uint32_t(data.size()));
        smallMetrics(data, g);
        image(data, g);
        advances.push_back(g.advance * 1000 / ppem);
    }
    offsets.push_back(uint32_t(data.size()));
    const std::string tag = major == 3 ? "CB" : "EB";
    return fontOf({{tag + "DT", data},
                   {tag + "LC", strikeLocations(major, ppem, depth, ascent, descent, imageFormat, offsets)}},
                  codePointsOf(glyphs), advances, {}, false);
}

}  // namespace tinyfont

// A font of one bitmap strike at `ppem` pixels, each pixel `depth` bits
// (1, 2, 4 or 8), and no outlines.
inline std::string bitmapStrikeFont(int ppem, int depth, int ascent, int descent,
                                    const std::vector<TinyGlyph>& glyphs) {
    // Format 1: every row starts on a byte, pixels from the high bits down.
    return tinyfont::strikeFont(
        2, ppem, depth, ascent, descent, 1, glyphs, [depth](std::string& data, const TinyGlyph& g) {
            for (int y = 0; y < g.height; ++y) {
                std::string row(size_t((g.width * depth + 7) / 8), '\0');
                for (int x = 0; x < g.width; ++x) {
                    const int bit = x * depth;
                    row[size_t(bit / 8)] =
                        char(uint8_t(row[size_t(bit / 8)]) |
                             uint8_t(g.pixels[size_t(y * g.width + x)] << (8 - depth - bit % 8)));
                }
                data += row;
            }
        });
}

// A font of one colour strike at `ppem` pixels, its glyphs PNG images of
// their RGBA pixels (0xRRGGBBAA), and no outlines.
inline std::string colourStrikeFont(int ppem, int ascent, int descent, const std::vector<TinyGlyph>& glyphs) {
    // Format 17: the PNG file's size, then the file.
    return tinyfont::strikeFont(3, ppem, 32, ascent, descent, 17, glyphs,
                                [](std::string& data, const TinyGlyph& g) {
                                    const std::vector<uint8_t> bytes = tinyfont::pngOf(g);
                                    tinyfont::u32(data, uint32_t(bytes.size()));
                                    data.append(bytes.begin(), bytes.end());
                                });
}

// A font of one colour strike in the sbix layout at `ppem` pixels, each glyph
// a PNG image of its RGBA pixels placed on the baseline; its outlines are empty.
inline std::string sbixColourFont(int ppem, const std::vector<TinyGlyph>& glyphs) {
    using namespace tinyfont;
    const int numGlyphs = int(glyphs.size()) + 1;
    std::string strike, images;
    u16(strike, ppem), u16(strike, 72);
    const uint32_t dataAt = uint32_t(4 + 4 * (numGlyphs + 1));
    u32(strike, dataAt);  // the missing glyph: no image
    std::vector<int> advances = {1000};
    for (const TinyGlyph& g : glyphs) {
        u32(strike, dataAt + uint32_t(images.size()));
        const std::vector<uint8_t> bytes = pngOf(g);
        u16(images, g.bearingX), u16(images, 0);
        images += "png ";
        images.append(bytes.begin(), bytes.end());
        advances.push_back(g.advance * 1000 / ppem);
    }
    u32(strike, dataAt + uint32_t(images.size()));
    std::string sbix;
    u16(sbix, 1), u16(sbix, 1), u32(sbix, 1), u32(sbix, 12);
    sbix += strike + images;
    std::string loca;
    for (int i = 0; i <= numGlyphs; ++i) u16(loca, 0);
    return fontOf({{"glyf", std::string()}, {"loca", loca}, {"sbix", sbix}}, codePointsOf(glyphs), advances,
                  {}, true);
}

// A TrueType font whose characters are the boxes given, and nothing else.
inline std::string boxOutlineFont(const std::vector<TinyBox>& boxes) {
    using namespace tinyfont;
    std::string glyf, loca;
    std::vector<int> advances = {500}, bearings = {0};
    std::vector<char32_t> codePoints;
    u16(loca, 0), u16(loca, 0);  // the missing glyph: no outline
    for (const TinyBox& b : boxes) {
        u16(glyf, 1), u16(glyf, b.xMin), u16(glyf, b.yMin), u16(glyf, b.xMax), u16(glyf, b.yMax);
        u16(glyf, 3), u16(glyf, 0);
        for (int i = 0; i < 4; ++i) u8(glyf, 0x01);  // on the curve, 16-bit coordinates
        // Clockwise from the bottom left, as deltas.
        u16(glyf, b.xMin), u16(glyf, 0), u16(glyf, b.xMax - b.xMin), u16(glyf, 0);
        u16(glyf, b.yMin), u16(glyf, b.yMax - b.yMin), u16(glyf, 0), u16(glyf, b.yMin - b.yMax);
        u16(loca, int(glyf.size() / 2));
        advances.push_back(b.advance);
        bearings.push_back(b.xMin);
        codePoints.push_back(b.codePoint);
    }
    return fontOf({{"glyf", glyf}, {"loca", loca}}, codePoints, advances, bearings, true);
}

// A BDF bitmap font of one strike at `ppem` pixels coded in the charset
// `registry`-`encoding` ("ISO10646"-"1"), each glyph (its pixels 0 or 1) at
// its code point, or at the code `codes` gives it.
inline std::string bdfFont(int ppem, int ascent, int descent, const std::string& registry,
                           const std::string& encoding, const std::vector<TinyGlyph>& glyphs,
                           const std::map<char32_t, uint32_t>& codes = {}) {
    char line[128];
    std::string s = "STARTFONT 2.1\nFONT -tiny-test-medium-r-normal--" + std::to_string(ppem) + "-" +
                    std::to_string(ppem * 10) + "-75-75-c-" + std::to_string(ppem * 10) + "-" + registry +
                    "-" + encoding + "\n";
    std::snprintf(line, sizeof line, "SIZE %d 75 75\nFONTBOUNDINGBOX %d %d 0 %d\n", ppem, ppem,
                  ascent + descent, -descent);
    s += line;
    s += "STARTPROPERTIES 5\nPIXEL_SIZE " + std::to_string(ppem) + "\nFONT_ASCENT " + std::to_string(ascent) +
         "\nFONT_DESCENT " + std::to_string(descent) + "\nCHARSET_REGISTRY \"" + registry +
         "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) +
         "\n";
    for (const TinyGlyph& g : glyphs) {
        const auto code = codes.find(g.codePoint);
        const uint32_t at = code != codes.end() ? code->second : uint32_t(g.codePoint);
        std::snprintf(line, sizeof line, "STARTCHAR c%04X\nENCODING %u\nSWIDTH %d 0\nDWIDTH %d 0\n", at, at,
                      g.advance * 1000 / ppem, g.advance);
        s += line;
        std::snprintf(line, sizeof line, "BBX %d %d %d %d\nBITMAP\n", g.width, g.height, g.bearingX,
                      g.bearingY - g.height);
        s += line;
        for (int y = 0; y < g.height; ++y) {
            for (int byte = 0; byte < (g.width + 7) / 8; ++byte) {
                unsigned bits = 0;
                for (int x = byte * 8; x < std::min(g.width, byte * 8 + 8); ++x)
                    if (g.pixels[size_t(y * g.width + x)]) bits |= 0x80u >> (x - byte * 8);
                std::snprintf(line, sizeof line, "%02X", bits);
                s += line;
            }
            s += "\n";
        }
        s += "ENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

// A PC screen (console) font of 256 glyphs 8 pixels wide and `height` tall,
// each a box, in its first (1) or second (2) version.
inline std::string psfFont(int version, int height) {
    std::string s;
    const auto le32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(uint8_t(v >> (8 * i)));
    };
    if (version == 1) {
        s += "\x36\x04";
        tinyfont::u8(s, 0);
        tinyfont::u8(s, height);
    } else {
        s += "\x72\xB5\x4A\x86";
        for (uint32_t v : {0u, 32u, 0u, 256u, uint32_t(height), uint32_t(height), 8u}) le32(v);
    }
    for (int glyph = 0; glyph < 256; ++glyph)
        for (int y = 0; y < height; ++y) tinyfont::u8(s, y == 0 || y == height - 1 ? 0xFF : 0x81);
    return s;
}

// The bytes as a gzip file, in stored (uncompressed) deflate blocks.
inline std::string gzipStored(const std::string& bytes) {
    std::string s("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    const auto le = [&s](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char(uint8_t(v >> (8 * i)));
    };
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(bytes.size() - at, 65535);
        tinyfont::u8(s, at + n == bytes.size() ? 1 : 0);
        le(uint32_t(n), 2);
        le(uint32_t(~n & 0xFFFF), 2);
        s += bytes.substr(at, n);
        at += n;
    } while (at < bytes.size());
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    le(~crc, 4);
    le(uint32_t(bytes.size()), 4);
    return s;
}

}  // namespace platformtest
