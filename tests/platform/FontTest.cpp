#include <gtest/gtest.h>

#include "displaykit/Font.h"
#include "displaykit/FontFace.h"
#include "displaykit/KitError.h"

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
