#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TinyFonts.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/Font.h"
#include "displaykit/text/FontFace.h"
#include "displaykit/KitError.h"
#include "displaykit/text/TextField.h"
#include "modkit/ModKit.h"
#include "windowkit/Assets.h"

using namespace displaykit;

TEST(Font, BuiltinAndFallbackFacesDrawGlyphs) {
    auto def = Font::fromAsset("pix/fonts/nokiafc22.ttf");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fontName, "Nokia Cellphone FC Small");
    auto r = Font::resolve("Nokia Cellphone FC Small", false, false);
    ASSERT_TRUE(r.face);
    const Glyph& a = r.face->glyph(U'A', 16, false, false);
    EXPECT_GT(a.width, 4);
    EXPECT_GT(a.advance, 5);
    int ink = 0;
    for (auto c : a.coverage) ink += c > 128;
    EXPECT_GT(ink, 10);
    // An unknown name draws with the kit's default font.
    auto unknown = Font::resolve("No Such Font", false, false);
    EXPECT_EQ(unknown.face, Font::resolve(Font::DEFAULT_FONT_NAME, false, false).face);
    // A family registered with one file synthesises its bold.
    Font::registerFont(Font::fromFile(r.face->path(), "Single"));
    auto bold = Font::resolve("Single", true, false);
    EXPECT_TRUE(bold.synthBold);
    EXPECT_GE(bold.face->glyph(U'A', 16, true, false).advance, a.advance);
    // Variant files registered under the name are used as they are.
    EXPECT_FALSE(Font::resolve("Nokia Cellphone FC Small", true, true).synthBold);
}

TEST(Font, MissingFileNamesIt) {
    try {
        Font::fromFile("/nonexistent/vcr.ttf");
        FAIL();
    } catch (const KitError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/vcr.ttf"), std::string::npos);
    }
    EXPECT_FALSE(Font::fromAsset("assets/fonts/none.ttf"));
    EXPECT_FALSE(Font::fromAsset("../../etc/fonts.ttf"));
}

namespace {

namespace fs = std::filesystem;

std::string fontFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFontFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path kMisc = "/usr/share/fonts/X11/misc";

// The kit's failure reports, by file.
struct FontReport {
    std::string file, message;
};
std::vector<FontReport>& fontReports() {
    static std::vector<FontReport> r;
    return r;
}
void recordFontReport(const std::string& file, const std::string& message) {
    fontReports().push_back({file, message});
}

// A game folder whose default library lists a font under an id with the name
// texts know it by, as the game's manifest lists its fonts, registered by id
// before anything is drawn (as start-up does), and a mods folder beside it.
class ModFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(PIX_BINARY_DIR) / "test-data" / ("mod-font-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        ownFile_ = root_ / "game/assets/fonts/vcr.ttf";
        writeFontFile(ownFile_, fontFileBytes(kDejaVu / "DejaVuSansMono-Bold.ttf"));
        writeFontFile(root_ / "game/manifest/default.json",
                      R"({"version": 1, "name": "default", "rootPath": "..",
            "assets": [{"id": "assets/fonts/vcr.ttf", "type": "FONT", "fontName": "Test Mono"}]})");
        windowkit::Assets::reset();
        modkit::ModKit::reset();
        Font::resetRegistry();
        windowkit::Assets::libraryPaths()["default"] = (root_ / "game/manifest/default.json").string();
        windowkit::Assets::loadLibrary("default");
        Font::registerFont("assets/fonts/vcr.ttf");
        fontReports().clear();
        Font::setFailureReport(&recordFontReport);
    }
    void TearDown() override {
        Font::setFailureReport(nullptr);
        modkit::ModKit::reset();
        windowkit::Assets::reset();
        Font::resetRegistry();
        fs::remove_all(root_);
    }
    // The mod's font file, mounted.
    fs::path mod(const std::string& bytes) {
        const fs::path file = root_ / "mods/introMod/assets/fonts/vcr.ttf";
        writeFontFile(file, bytes);
        modkit::ModKit::init({(root_ / "mods").string(), {"introMod"}});
        return fs::canonical(file);
    }
    static std::shared_ptr<TextField> field() {
        auto tf = std::make_shared<TextField>();
        tf->set_defaultTextFormat(TextFormat("Test Mono", 24, 0xFFFFFFu));
        tf->set_autoSize(TextFieldAutoSize::LEFT);
        tf->set_text("Personal Best: 1234");
        return tf;
    }
    static std::vector<uint32_t> drawn(const TextField& tf) {
        BitmapData bmp(400, 40, true, 0);
        bmp.draw(tf);
        std::vector<uint32_t> px;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) px.push_back(bmp.getPixel32(x, y));
        return px;
    }
    static std::string drawnWith() { return Font::resolve("Test Mono", false, false).face->path(); }
    fs::path root_, ownFile_;
};

}  // namespace

// A mod's font replaces the game's under the id's name, for a text laid out
// before the mod was read as for a new one, and for the asset lookup.
TEST_F(ModFontTest, ARealFontInAModDrawsEveryTextOfTheIdsName) {
    auto before = field();
    const std::vector<uint32_t> game = drawn(*before);
    EXPECT_EQ(fs::canonical(drawnWith()), fs::canonical(ownFile_));
    const fs::path modFile = mod(fontFileBytes(kDejaVu / "DejaVuSerif.ttf"));
    EXPECT_EQ(fs::canonical(drawnWith()), modFile);
    const std::vector<uint32_t> modded = drawn(*before);
    EXPECT_NE(modded, game) << "the text laid out before the mod draws with the mod's font";
    EXPECT_EQ(drawn(*field()), modded);
    auto asset = displaykit::Assets::getFont("assets/fonts/vcr.ttf");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->fontName, "Test Mono");
    EXPECT_EQ(fs::canonical(asset->path()), modFile);
    // Without the mod, the game's font again.
    modkit::ModKit::reset();
    EXPECT_EQ(drawn(*before), game);
    EXPECT_TRUE(fontReports().empty());
    // The folder mounted again holds other bytes in the same file: they are read.
    mod("not a font");
    EXPECT_EQ(drawn(*before), game);
    EXPECT_EQ(fontReports().size(), 1u);
}

// Start-up registers the fonts by id before the libraries load, and texts are
// drawn before they do: once the library loads, the name it gives the id draws
// with the id's file, though a file of the id's path lies in the working folder.
TEST_F(ModFontTest, AFontRegisteredBeforeItsLibraryLoadsTakesTheLibrarysName) {
    windowkit::Assets::reset();
    Font::resetRegistry();
    struct InFolder {
        fs::path previous = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(previous); }
    } inGame(root_ / "game");
    Font::registerFont("assets/fonts/vcr.ttf");
    const std::vector<uint32_t> early = drawn(*field());
    EXPECT_EQ(drawnWith(), Font::resolve(Font::DEFAULT_FONT_NAME, false, false).face->path());
    windowkit::Assets::libraryPaths()["default"] = (root_ / "game/manifest/default.json").string();
    windowkit::Assets::loadLibrary("default");
    EXPECT_EQ(fs::canonical(drawnWith()), fs::canonical(ownFile_));
    EXPECT_NE(drawn(*field()), early);
}

// Whatever is wrong with the mod's file, the text draws as the game's, and the
// file is told once, however often it is looked up and mounted.
TEST_F(ModFontTest, AModFontThatDoesNotReadIsToldOnceAndTheGamesIsDrawn) {
    const std::string real = fontFileBytes(kDejaVu / "DejaVuSerif.ttf");
    ASSERT_GT(real.size(), 100000u);
    // The glyph outlines' table, found in the file's table directory.
    const auto be32 = [&](size_t at) {
        return uint32_t((unsigned char)real[at]) << 24 | uint32_t((unsigned char)real[at + 1]) << 16 |
               uint32_t((unsigned char)real[at + 2]) << 8 | uint32_t((unsigned char)real[at + 3]);
    };
    size_t glyf = 0, glyfSize = 0;
    const size_t tables = size_t((unsigned char)real[4]) << 8 | (unsigned char)real[5];
    for (size_t t = 0; t < tables; ++t)
        if (real.compare(12 + 16 * t, 4, "glyf") == 0)
            glyf = be32(12 + 16 * t + 8), glyfSize = be32(12 + 16 * t + 12);
    ASSERT_GT(glyfSize, 40000u);
    const auto scrambled = [&](size_t from, size_t to) {
        std::string bytes = real;
        uint32_t v = 12345;
        for (size_t i = from; i < to; ++i) bytes[i] = char((v = v * 1103515245u + 12345u) >> 24);
        return bytes;
    };
    // A console font is a font of a format the game does not draw, not a damaged file.
    const std::string psf2 = platformtest::psfFont(2, 16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // in the report
        bool damaged;      // whether the report calls the file damaged
    };
    const Case cases[] = {
        {"empty", "", "the file is empty", false},
        {"cut", real.substr(0, real.size() / 3), "cut or damaged", true},
        {"cut in its table directory", real.substr(0, 40), "cut or damaged", true},
        {"garbage", scrambled(0, 4096).substr(0, 4096), "is not a font file", false},
        {"an image", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(200, '\0'), "is a PNG image", false},
        {"second half overwritten", scrambled(real.size() / 2, real.size()), "cannot be read", true},
        // It opens, and the outlines of its letters do not load.
        {"outlines overwritten", scrambled(glyf, glyf + 40000), "outlines", false},
        {"a PSF 1 console font", platformtest::psfFont(1, 8), "a PC screen (console) font", false},
        {"a PSF 2 console font", psf2, "a PC screen (console) font", false},
        {"a gzipped PSF 2 console font", platformtest::gzipStored(psf2), "a PC screen (console) font", false},
        {"a gzipped PCF font cut short", fontFileBytes(kMisc / "8x16.pcf.gz").substr(0, 300),
         "cut or damaged", true},
    };
    for (const Case& c : cases) {
        // Each in a game folder and a font registry of its own.
        TearDown();
        SetUp();
        auto before = field();
        const std::vector<uint32_t> game = drawn(*before);
        const fs::path modFile = mod(c.bytes);
        EXPECT_EQ(drawn(*before), game) << c.name;
        EXPECT_EQ(fs::canonical(drawnWith()), fs::canonical(ownFile_)) << c.name;
        auto asset = displaykit::Assets::getFont("assets/fonts/vcr.ttf");
        ASSERT_TRUE(asset) << c.name;
        EXPECT_EQ(fs::canonical(asset->path()), fs::canonical(ownFile_)) << c.name;
        modkit::ModKit::init({(root_ / "mods").string(), {"introMod"}});
        EXPECT_EQ(drawn(*field()), game) << c.name;
        ASSERT_EQ(fontReports().size(), 1u) << c.name;
        EXPECT_EQ(fontReports()[0].file, modFile.string()) << c.name;
        EXPECT_NE(fontReports()[0].message.find(modFile.string()), std::string::npos)
            << fontReports()[0].message;
        EXPECT_NE(fontReports()[0].message.find("game's own font"), std::string::npos)
            << fontReports()[0].message;
        EXPECT_NE(fontReports()[0].message.find(c.says), std::string::npos) << fontReports()[0].message;
        EXPECT_EQ(fontReports()[0].message.find("damaged") != std::string::npos, c.damaged)
            << fontReports()[0].message;
    }
}

// A damaged file's outlines that claim bounds of thousands of pixels are
// never rendered, and outlines that do not load are not drawn: each is drawn
// as missing, and the face is told once by its file.
TEST(Font, GlyphsTooLargeOrUnreadableAreDrawnAsMissing) {
    // A real font whose glyph data is overwritten past its first 30 %: its
    // ASCII letters load, "¼" does not.
    std::string tail = fontFileBytes(kDejaVu / "DejaVuSerif.ttf");
    const auto be32 = [&](size_t at) {
        return uint32_t((unsigned char)tail[at]) << 24 | uint32_t((unsigned char)tail[at + 1]) << 16 |
               uint32_t((unsigned char)tail[at + 2]) << 8 | uint32_t((unsigned char)tail[at + 3]);
    };
    for (size_t t = 0; t < (size_t((unsigned char)tail[4]) << 8 | (unsigned char)tail[5]); ++t) {
        if (tail.compare(12 + 16 * t, 4, "glyf") != 0) continue;
        const size_t glyf = be32(12 + 16 * t + 8), size = be32(12 + 16 * t + 12);
        uint32_t v = 12345;
        for (size_t i = glyf + size * 3 / 10; i < glyf + size; ++i)
            tail[i] = char((v = v * 1103515245u + 12345u) >> 24);
    }
    const fs::path tailFile =
        fs::path(PIX_BINARY_DIR) / "test-data" / ("tail-damaged-" + std::to_string(::getpid()) + ".ttf");
    writeFontFile(tailFile, tail);
    struct Case {
        std::string file;
        std::string text;
        const char* why;
        bool nothingRendered;
    };
    const Case cases[] = {
        {std::string(PIX_SOURCE_DIR) + "/fuzz/corpus/font/huge-outline-bounds.ttf", "AgAg gA",
         "larger than its size allows", true},
        {tailFile.string(), "a\u00BC b\u00BD", "cannot be read", false},
    };
    for (const Case& c : cases) {
        fontReports().clear();
        Font::setFailureReport(&recordFontReport);
        auto font = Font::fromFile(c.file, "Damaged Outlines");
        Font::registerFont(font);
        auto tf = std::make_shared<TextField>();
        tf->set_defaultTextFormat(TextFormat("Damaged Outlines", 32, 0xFFFFFFu));
        tf->set_autoSize(TextFieldAutoSize::LEFT);
        tf->set_text(c.text);
        BitmapData bmp(200, 60, true, 0);
        bmp.draw(*tf);
        const char32_t refused = c.nothingRendered ? U'A' : U'\u00BC';
        for (int px : {12, 32, 64}) (void)font->face()->glyph(refused, px, true, true);
        if (c.nothingRendered)
            EXPECT_EQ(font->face()->cachedBytes(), 0u) << "no bitmap of a refused glyph is kept";
        EXPECT_GE(font->face()->refusedGlyphs(), c.nothingRendered ? 5 : 4) << c.file;
        // As a character the face does not have: its box.
        if (!c.nothingRendered) EXPECT_FALSE(font->face()->glyph(refused, 32, false, false).coverage.empty());
        if (!c.nothingRendered)
            EXPECT_EQ(font->face()->glyph(refused, 32, false, false).coverage,
                      font->face()->glyph(U'\U0010FFFD', 32, false, false).coverage);
        ASSERT_EQ(fontReports().size(), 1u) << c.file;
        EXPECT_EQ(fontReports()[0].file, c.file);
        EXPECT_NE(fontReports()[0].message.find(c.file), std::string::npos) << fontReports()[0].message;
        EXPECT_NE(fontReports()[0].message.find(c.why), std::string::npos) << fontReports()[0].message;
        Font::setFailureReport(nullptr);
        Font::resetRegistry();
    }
    fs::remove(tailFile);
}

// The limit leaves room for the tallest and widest glyphs of real fonts: every
// glyph of the system's free fonts the game's come from, and of the game's own, renders.
TEST(Font, EveryGlyphOfTheRealFontsRenders) {
    std::vector<fs::path> files;
    for (const fs::path dir : {kDejaVu, fs::path("/usr/share/fonts/truetype/dotgothic16"),
                               fs::path(PIX_BINARY_DIR) / "bin/assets/fonts"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
    }
    ASSERT_GE(files.size(), 10u);
    size_t glyphs = 0;
    for (const fs::path& file : files) {
        auto face = Font::fromFile(file.string())->face();
        for (char32_t c : face->characters()) {
            const Glyph& g = face->glyph(c, 16, false, c % 7 == 0);
            ASSERT_EQ(face->refusedGlyphs(), 0) << file << " U+" << std::hex << uint32_t(c);
            glyphs += g.width > 0;
        }
    }
    EXPECT_GT(glyphs, 30000u);
    Font::resetRegistry();
}

namespace {

// A field of the fixture's font name in white, laid out at a size.
std::shared_ptr<TextField> whiteField(const std::string& text, double size, const char* name = "Test Mono") {
    auto tf = std::make_shared<TextField>();
    tf->set_defaultTextFormat(TextFormat(name, size, 0xFFFFFFu));
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    tf->set_text(text);
    return tf;
}

// The alpha of every pixel of a field's image, row by row (white text on
// nothing: the alpha is the coverage drawn).
struct Alphas {
    int width = 0, height = 0;
    std::vector<uint8_t> a;
    uint8_t at(int x, int y) const { return a[size_t(y) * size_t(width) + size_t(x)]; }
    int ink() const {
        return int(std::count_if(a.begin(), a.end(), [](uint8_t v) { return v != 0; }));
    }
    bool onlyWholePixels() const {
        return std::all_of(a.begin(), a.end(), [](uint8_t v) { return v == 0 || v == 255; });
    }
};
Alphas alphasOf(const TextField& tf) {
    const auto& image = tf.renderedImage();
    Alphas out;
    out.width = image->get_width();
    out.height = image->get_height();
    for (int i = 0; i < out.width * out.height; ++i) out.a.push_back(uint8_t(image->pixels()[i] >> 24));
    return out;
}

// The glyph of the made strikes: an "H" of 5 x 7 pixels, its strokes' levels
// stepping through every level of the depth.
platformtest::TinyGlyph strikeH(int depth) {
    platformtest::TinyGlyph g{U'H', 5, 7, 1, 7, 7, {}};
    const int top = (1 << depth) - 1;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            g.pixels.push_back(x == 0 || x == 4 || y == 3 ? uint32_t((x + 2 * y) % top + 1) : 0u);
    return g;
}

// Glyphs of 5 x 7 pixels, each 0 or 1, for every character of the text, by
// code point, each a pattern of its own (a space: one blank pixel).
std::vector<platformtest::TinyGlyph> patternGlyphsFor(const std::u32string& text) {
    std::vector<platformtest::TinyGlyph> glyphs;
    for (char32_t c : text) {
        if (std::any_of(glyphs.begin(), glyphs.end(), [&](const auto& g) { return g.codePoint == c; }))
            continue;
        platformtest::TinyGlyph g{c, 5, 7, 1, 7, 7, {}};
        if (c == U' ') g.width = g.height = 1;
        for (int i = 0; i < g.width * g.height; ++i)
            g.pixels.push_back(c != U' ' && (uint32_t(c) * 31 + uint32_t(i) * 7) % 5 < 2 ? 1u : 0u);
        glyphs.push_back(g);
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.codePoint < b.codePoint; });
    return glyphs;
}

// A 1-bit strike at 8 px of the text's pattern glyphs.
std::string strikeFontFor(const std::u32string& text) {
    return platformtest::bitmapStrikeFont(8, 1, 7, 1, patternGlyphsFor(text));
}

// A BDF font at 8 px of the pattern glyphs of the text and "Ж", coded in a
// charset: "Ж" at the byte given.
std::string bdfFontIn(const std::string& registry, const std::string& encoding, uint32_t zheAt = 0x416) {
    return platformtest::bdfFont(8, 7, 1, registry, encoding, patternGlyphsFor(U"Personal Best: 1234Ж"),
                                 {{U'Ж', zheAt}});
}

}  // namespace

// A mod's font file of every kind a modder may bring in place of the game's,
// drawn through the text fields: each row's text has its pixels, or the file
// is named once and the game's font draws it. No row is blank without a line.
// A bitmap font coded in an 8-bit charset draws each character from its byte
// there: as the same drawing coded in Unicode draws it.
TEST_F(ModFontTest, EveryKindOfFontFileDrawsTheTextOrIsNamed) {
    using platformtest::TinyGlyph;
    const std::string text = "Personal Best: 1234";
    TinyGlyph redH = strikeH(1);
    for (uint32_t& p : redH.pixels) p = p ? 0xFF2010FFu : 0;
    struct Row {
        const char* name;
        std::string bytes;
        int size;
        // In the one report naming the mod's file, or null when there is none.
        const char* told;
        // The text's width and height as laid out; 0 for a row not drawn with the mod's font.
        double width, height;
        // Every pixel is ink or nothing, as a pixel font's are at its strike's size and larger.
        bool sharp;
        // Characters beyond ASCII the file draws from its charset, and the
        // same drawing coded in Unicode, which draws them and the text alike.
        const char* beyondAscii = nullptr;
        std::string inUnicode;
    };
    const std::string misc10x20 = fontFileBytes(kMisc / "10x20.pcf.gz");
    const Row rows[] = {
        // The 16 px strike at 16 px: 8 px advances, 14 px above the baseline and 2 below.
        {"a PCF strike of the asked size", fontFileBytes(kMisc / "8x16.pcf.gz"), 16, nullptr, 19 * 8, 16,
         true},
        // Only a 20 px strike (16 + 4), at 0.8 and 1.2 times: scaled down, its strokes lighten where
        // they fall across pixels.
        {"a PCF strike scaled down", fontFileBytes(kMisc / "10x20-ISO8859-1.pcf.gz"), 16, nullptr, 19 * 8,
         13 + 4, false},
        {"a PCF strike scaled up", fontFileBytes(kMisc / "10x20-ISO8859-1.pcf.gz"), 24, nullptr, 19 * 12,
         20 + 5, true},
        // An OpenType font of one strike at 8 px, one bit a pixel: 7 px advances, 7 above and 1 below.
        {"a 1-bit strike", strikeFontFor(U"Personal Best: 1234"), 16, nullptr, 19 * 14, 14 + 2, true},
        {"a colour font (CBDT)", platformtest::colourStrikeFont(8, 7, 1, {redH}), 16, "colour images", 0, 0,
         false},
        {"a colour font (sbix)", platformtest::sbixColourFont(8, {redH}), 16, "colour images", 0, 0, false},
        {"a font of Hangul only", platformtest::boxOutlineFont({{U'\uAC00', 100, 0, 600, 700, 700}}), 20,
         "has no glyph of U+0050 (\"P\")", 0, 0, false},
        // 8-bit charsets: "Ж" is byte 0xB6 of ISO8859-5, 0xF6 of KOI8-R, 0xC6 of CP1251; "Ł" 0xA3 of
        // ISO8859-2; "─" 0x80 of KOI8-R.
        {"a PCF font coded in ISO8859-5", fontFileBytes(kMisc / "10x20-ISO8859-5.pcf.gz"), 16, nullptr,
         19 * 8, 13 + 4, false, "Ж", misc10x20},
        {"a PCF font coded in ISO8859-2", fontFileBytes(kMisc / "10x20-ISO8859-2.pcf.gz"), 16, nullptr,
         19 * 8, 13 + 4, false, "Ł", misc10x20},
        {"a PCF font coded in KOI8-R", fontFileBytes(kMisc / "10x20-KOI8-R.pcf.gz"), 16, nullptr, 19 * 8,
         13 + 4, false, "Ж─", misc10x20},
        // Named by its encoding part: "MICROSOFT-CP1251" is not a name the C library knows.
        {"a BDF font coded in MICROSOFT-CP1251", bdfFontIn("MICROSOFT", "CP1251", 0xC6), 16, nullptr, 19 * 14,
         14 + 2, true, "Ж", bdfFontIn("ISO10646", "1")},
        {"a BDF font of a charset the C library does not know", bdfFontIn("FontSpecific", "0", 0xC6), 16,
         "not coded in Unicode but in FontSpecific-0", 0, 0, false},
        {"a BDF font of a multi-byte charset", bdfFontIn("BIG5", "HKSCS", 0xC6), 16,
         "not coded in Unicode but in BIG5-HKSCS", 0, 0, false},
    };
    for (const Row& row : rows) {
        // Each in a game folder and a font registry of its own.
        TearDown();
        SetUp();
        ASSERT_GT(row.bytes.size(), 100u) << row.name;
        const Alphas game = alphasOf(*whiteField(text, row.size));
        const fs::path modFile = mod(row.bytes);
        auto tf = whiteField(text, row.size);
        const Alphas drawn = alphasOf(*tf);
        EXPECT_GT(drawn.ink(), 19 * row.size / 2) << row.name;
        if (!row.told) {
            EXPECT_TRUE(fontReports().empty()) << row.name << ": " << fontReports()[0].message;
        } else {
            EXPECT_EQ(fontReports().size(), 1u) << row.name;
        }
        if (row.told && !fontReports().empty()) {
            EXPECT_EQ(fontReports()[0].file, modFile.string()) << row.name;
            EXPECT_NE(fontReports()[0].message.find(modFile.string()), std::string::npos) << row.name;
            EXPECT_NE(fontReports()[0].message.find(row.told), std::string::npos) << fontReports()[0].message;
            EXPECT_NE(fontReports()[0].message.find("game's own font"), std::string::npos)
                << fontReports()[0].message;
        }
        if (row.width > 0) {
            EXPECT_NE(drawn.a, game.a) << row.name;
            EXPECT_DOUBLE_EQ(tf->get_textWidth(), row.width) << row.name;
            EXPECT_DOUBLE_EQ(tf->get_textHeight(), row.height) << row.name;
        } else {
            // The game's font draws the text (all of it, or what the mod's file lacks), as without the mod.
            EXPECT_EQ(drawn.a, game.a) << row.name;
        }
        if (row.sharp) {
            EXPECT_TRUE(drawn.onlyWholePixels()) << row.name;
        }
        // Told once, however often it is drawn again.
        EXPECT_EQ(alphasOf(*whiteField(text, row.size)).a, drawn.a) << row.name;
        EXPECT_EQ(fontReports().size(), row.told ? 1u : 0u) << row.name;
        if (row.beyondAscii) {
            const std::string both = text + row.beyondAscii;
            EXPECT_GT(alphasOf(*whiteField(row.beyondAscii, row.size)).ink(), row.size) << row.name;
            const Alphas fromCharset = alphasOf(*whiteField(both, row.size));
            // Not one character left to the game's font.
            EXPECT_TRUE(fontReports().empty()) << row.name << ": " << fontReports()[0].message;
            // It lists the code points it has, not its bytes.
            const auto face = Font::resolve("Test Mono", false, false).face;
            const std::vector<char32_t> listed = face->characters();
            EXPECT_FALSE(listed.empty()) << row.name;
            EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [&](char32_t c) {
                return face->hasCharacter(c);
            })) << row.name;
            TearDown();
            SetUp();
            mod(row.inUnicode);
            EXPECT_EQ(fromCharset.a, alphasOf(*whiteField(both, row.size)).a) << row.name;
            EXPECT_TRUE(fontReports().empty()) << row.name << ": " << fontReports()[0].message;
        }
    }
}

// A strike drawn at twice its size is the strike with each pixel doubled, at
// any depth, each level stretched to the whole range of coverage.
TEST_F(ModFontTest, AStrikeOfAnyDepthIsScaledPixelByPixel) {
    for (int depth : {1, 2, 4, 8}) {
        TearDown();
        SetUp();
        const platformtest::TinyGlyph h = strikeH(depth);
        mod(platformtest::bitmapStrikeFont(8, depth, 7, 1, {h}));
        auto tf = whiteField("HH", 16);
        const Alphas drawn = alphasOf(*tf);
        EXPECT_DOUBLE_EQ(tf->get_textWidth(), 2 * 14) << depth;
        EXPECT_DOUBLE_EQ(tf->get_textHeight(), 16) << depth;
        ASSERT_EQ(drawn.width, 4 + 2 * 14) << depth;
        ASSERT_EQ(drawn.height, 4 + 16) << depth;
        // Each "H" is 2 px from its pen and 14 above the baseline: at the field's top, past its gutter.
        std::vector<uint8_t> expected(drawn.a.size(), 0);
        for (int glyph = 0; glyph < 2; ++glyph)
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 10; ++x)
                    expected[size_t(2 + y) * size_t(drawn.width) + size_t(2 + 14 * glyph + 2 + x)] =
                        uint8_t(h.pixels[size_t(y / 2 * 5 + x / 2)] * 255 / ((1u << depth) - 1));
        EXPECT_EQ(drawn.a, expected) << depth << "-bit";
        EXPECT_TRUE(fontReports().empty()) << depth;
        // Synthesised bold widens the strokes by a pixel, italic slants them.
        TextFormat bold;
        bold.bold = true;
        tf->setTextFormat(bold);
        EXPECT_DOUBLE_EQ(tf->get_textWidth(), 2 * 15) << depth;
        EXPECT_GT(alphasOf(*tf).ink(), drawn.ink()) << depth;
        TextFormat italic;
        italic.bold = false;
        italic.italic = true;
        tf->setTextFormat(italic);
        const Alphas slanted = alphasOf(*tf);
        EXPECT_EQ(slanted.ink(), drawn.ink()) << depth;
        EXPECT_NE(slanted.a, drawn.a) << depth;
    }
}

// A pixel font at a whole multiple of its strike is the strike's drawing
// with each pixel repeated: its letters stay whole and sharp.
TEST_F(ModFontTest, APixelFontAtTwiceItsStrikeIsItsStrikeDoubled) {
    mod(fontFileBytes(kMisc / "8x16.pcf.gz"));
    const Alphas one = alphasOf(*whiteField("Personal Best: 1234", 16));
    const Alphas two = alphasOf(*whiteField("Personal Best: 1234", 32));
    ASSERT_GT(one.ink(), 100);
    const int gutter = TextField::GUTTER;
    ASSERT_EQ(two.width - 2 * gutter, 2 * (one.width - 2 * gutter));
    ASSERT_EQ(two.height - 2 * gutter, 2 * (one.height - 2 * gutter));
    for (int y = gutter; y < two.height - gutter; ++y)
        for (int x = gutter; x < two.width - gutter; ++x)
            ASSERT_EQ(two.at(x, y), one.at(gutter + (x - gutter) / 2, gutter + (y - gutter) / 2))
                << x << "," << y;
}

// A pixel font drawn smaller than its strike keeps every stroke: each pixel
// of ink in the strike leaves ink in the pixels its footprint falls on (a
// one-pixel stem or bar turns lighter, never missing), and the ink drawn is
// the strike's, scaled by the area.
TEST(Font, AStrikeDrawnSmallerKeepsEveryStroke) {
    struct Row {
        const char* file;
        int strike, size;
    };
    const Row rows[] = {{"9x18.pcf.gz", 18, 12}, {"9x18B.pcf.gz", 18, 12}, {"10x20.pcf.gz", 20, 14}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto face = Font::fromFile((kMisc / row.file).string())->face();
        const double s = double(row.size) / row.strike;
        double strikeInk = 0, drawnInk = 0;
        for (char32_t c = 0x21; c < 0x7F; ++c) {
            const Glyph strike = face->glyph(c, row.strike, false, false);
            const Glyph& g = face->glyph(c, row.size, false, false);
            ASSERT_DOUBLE_EQ(g.advance, strike.advance * s) << char(c);
            for (int sy = 0; sy < strike.height; ++sy)
                for (int sx = 0; sx < strike.width; ++sx) {
                    const uint8_t v = strike.coverage[size_t(sy) * size_t(strike.width) + size_t(sx)];
                    strikeInk += v;
                    if (!v) continue;
                    // The footprint in the drawn glyph's pixels: columns from its left, rows from its top.
                    const int xFrom = int(std::floor((strike.left + sx) * s)) - g.left;
                    const int xTo = int(std::ceil((strike.left + sx + 1) * s)) - g.left;
                    const int yFrom = g.top - int(std::ceil((strike.top - sy) * s));
                    const int yTo = g.top - int(std::floor((strike.top - sy - 1) * s));
                    bool inked = false;
                    for (int y = std::max(0, yFrom); y < std::min(g.height, yTo); ++y)
                        for (int x = std::max(0, xFrom); x < std::min(g.width, xTo); ++x)
                            inked = inked || g.coverage[size_t(y) * size_t(g.width) + size_t(x)] != 0;
                    ASSERT_TRUE(inked) << "\"" << char(c) << "\" loses the ink at " << sx << "," << sy;
                }
            for (uint8_t v : g.coverage) drawnInk += v;
        }
        EXPECT_NEAR(drawnInk, strikeInk * s * s, strikeInk * s * s * 0.03);
    }
    Font::resetRegistry();
}

// A Hangul-only file as the mod's font draws its own letters and the game's
// for the rest; one registered on its own, without a game font behind it,
// leaves what it lacks blank and says so.
TEST_F(ModFontTest, AFontLackingLettersDrawsItsOwnAndTheGamesOrSaysWhatIsBlank) {
    const std::string hangul = platformtest::boxOutlineFont({{U'\uAC00', 100, 0, 600, 700, 700}});
    mod(hangul);
    // Its box: 2 to 12 px across, 14 px up from the baseline, at 20 px.
    const Alphas own = alphasOf(*whiteField("\uAC00", 20));
    EXPECT_EQ(std::count(own.a.begin(), own.a.end(), 255), 10 * 14);
    EXPECT_EQ(own.ink(), 10 * 14);
    EXPECT_TRUE(fontReports().empty());
    const Alphas mixed = alphasOf(*whiteField("\uAC00 Best", 20));
    EXPECT_GT(mixed.ink(), own.ink() + 4 * 20);
    ASSERT_EQ(fontReports().size(), 1u);
    EXPECT_NE(fontReports()[0].message.find("U+0020"), std::string::npos) << fontReports()[0].message;

    const fs::path alone = root_ / "alone.ttf";
    writeFontFile(alone, hangul);
    Font::registerFont(Font::fromFile(alone.string(), "Hangul Alone"));
    EXPECT_EQ(alphasOf(*whiteField("Best", 20, "Hangul Alone")).ink(), 0);
    ASSERT_EQ(fontReports().size(), 2u);
    EXPECT_EQ(fontReports()[1].file, alone.string());
    EXPECT_NE(fontReports()[1].message.find("U+0042 (\"B\")"), std::string::npos) << fontReports()[1].message;
    EXPECT_NE(fontReports()[1].message.find("not drawn"), std::string::npos) << fontReports()[1].message;
}
