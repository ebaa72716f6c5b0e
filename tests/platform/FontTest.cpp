#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "displaykit/BitmapData.h"
#include "displaykit/Font.h"
#include "displaykit/FontFace.h"
#include "displaykit/KitError.h"
#include "displaykit/TextField.h"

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

}  // namespace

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
