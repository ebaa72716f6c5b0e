#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "displaykit/Assets.h"
#include "displaykit/BitmapData.h"
#include "displaykit/Font.h"
#include "displaykit/FontFace.h"
#include "displaykit/KitError.h"
#include "displaykit/TextField.h"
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
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut", real.substr(0, real.size() / 3)},
        {"garbage", scrambled(0, 4096).substr(0, 4096)},
        {"second half overwritten", scrambled(real.size() / 2, real.size())},
        // It opens, and the outlines of its letters do not load.
        {"outlines overwritten", scrambled(glyf, glyf + 40000)},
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
