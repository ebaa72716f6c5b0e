// Attribute readers, number and colour texts, comparisons and XML documents.
#include <cmath>

#include "PixError.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "U.h"
#include "UiKitTestSupport.h"
#include "displaykit/KitError.h"

namespace {

using windowkit::XmlDocument;

TEST(UAttributes, StringNameAndBoolReadersTellAbsentFromEmpty) {
    auto e = UiKitTest::element(R"(<e empty="" up="ABC" b1="TRUE" b2="1" b3="yes" name="Foo"/>)");
    // An absent attribute gives the fallback, or an empty text when none is passed. An attribute
    // that is present but empty wins over the fallback, so callers can tell the two cases apart.
    EXPECT_EQ(U::xml_str(e, "missing"), "");
    EXPECT_EQ(U::xml_str(e, "missing", false, std::string("x")), "x");
    EXPECT_EQ(U::xml_str(e, "empty", false, std::string("x")), "");
    EXPECT_EQ(U::xml_str(e, "up"), "ABC");
    EXPECT_EQ(U::xml_str(e, "up", true), "abc");
    // The name is lower-cased without being asked, unlike xml_str, which needs its flag. An empty
    // name falls back to the id, and with neither the result is empty.
    EXPECT_EQ(U::xml_name(e), "foo");
    EXPECT_EQ(U::xml_name(UiKitTest::element(R"(<e name="" id="Bar"/>)")), "bar");
    EXPECT_EQ(U::xml_name(UiKitTest::element(R"(<e/>)")), "");
    // "true" in either case and "1" are true. Other text that is present, even an empty one, is
    // false, and the fallback of true does not rescue it.
    EXPECT_TRUE(U::xml_bool(e, "b1"));
    EXPECT_TRUE(U::xml_bool(e, "b2"));
    EXPECT_FALSE(U::xml_bool(e, "b3", true));
    EXPECT_FALSE(U::xml_bool(e, "empty", true));
    EXPECT_TRUE(U::xml_bool(e, "missing", true));
}

TEST(UAttributes, NumbersReadTheirLeadingNumberAndIgnoreDefaultsWhenPresent) {
    auto e = UiKitTest::element(
        R"(<e abc="abc" hex="0x1F" px=" 42px" f="3.7" em="1.5em" exp="2.5e1" empty="" neg="-8" inf="inf"/>)");
    // Text without a number reads as 0, not as the fallback of 7, which is kept for a missing
    // attribute. Leading blanks and trailing units are skipped, and the fraction of 3.7 is cut
    // off.
    EXPECT_EQ(U::xml_i(e, "abc", 7), 0);
    EXPECT_EQ(U::xml_i(e, "hex"), 31);
    EXPECT_EQ(U::xml_i(e, "px"), 42);
    EXPECT_EQ(U::xml_i(e, "f"), 3);
    EXPECT_EQ(U::xml_i(e, "neg"), -8);
    EXPECT_EQ(U::xml_i(e, "missing", 7), 7);
    EXPECT_DOUBLE_EQ(U::xml_f(e, "em"), 1.5);
    EXPECT_DOUBLE_EQ(U::xml_f(e, "exp"), 25);
    // The decimal reader reports unreadable text as NaN where the integer reader gives 0, and an
    // empty attribute does so even with a fallback. Callers must test for NaN, as it fails every
    // ordering comparison without a sign of trouble.
    EXPECT_TRUE(std::isnan(U::xml_f(e, "empty", 4)));
    EXPECT_TRUE(std::isnan(U::xml_f(e, "abc")));
    EXPECT_TRUE(std::isinf(U::xml_f(e, "inf")));
    EXPECT_DOUBLE_EQ(U::xml_f(e, "missing", 4), 4);
}

TEST(UAttributes, ColoursParseOrRaiseWithTheLowerCasedText) {
    auto e = UiKitTest::element(
        R"(<e red="#FF0000" half="#80FF0000" white="White" empty="" bad="Blurple" list="0xff0000,red" badlist="red,nope"/>)");
    // Six digits get a full alpha of 0xFF; eight digits carry their own, here 0x80.
    EXPECT_EQ(*U::xml_color(e, "red"), 0xFFFF0000u);
    EXPECT_EQ(*U::xml_color(e, "half"), 0x80FF0000u);
    EXPECT_EQ(*U::xml_color(e, "white"), PixColor::WHITE);
    // For colours an empty attribute counts as missing and takes the fallback, unlike in the text
    // and number readers.
    EXPECT_EQ(*U::xml_color(e, "empty", PixColor(0x12345678)), 0x12345678u);
    EXPECT_FALSE(U::xml_color(e, "missing").has_value());
    // FAIL() ends the test if no error is raised. The exact message is compared because the text
    // in it has already been lower-cased: "Blurple" is reported as "blurple".
    try {
        U::xml_color(e, "bad");
        FAIL();
    } catch (const PixError& err) {
        EXPECT_STREQ(err.what(), "U.parseHex() unable to parse hex String blurple");
    }
    auto colors = U::xml_colorArray(e, "list");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->size(), 2u);
    EXPECT_EQ((*colors)[1], PixColor::RED);
    // One unreadable entry raises an error for the whole list; it is not skipped, so a returned
    // list has one colour per part.
    EXPECT_THROW(U::xml_colorArray(e, "badlist"), PixError);
    EXPECT_FALSE(U::xml_colorArray(e, "missing"));
}

TEST(UAttributes, ListsSplitAtEveryCommaAndKeepEmptyParts) {
    auto e = UiKitTest::element(R"(<e ab="A,B" gap="a,,b" ints="1,x,3" floats="1.5,x" empty=""/>)");
    // Parts are lower-cased unless the third argument is false.
    EXPECT_EQ(*U::xml_strArray(e, "ab"), (U::StrList{"a", "b"}));
    EXPECT_EQ(*U::xml_strArray(e, "ab", false), (U::StrList{"A", "B"}));
    // The empty part between the commas is kept, so positions in the list match positions in the
    // text.
    EXPECT_EQ(*U::xml_strArray(e, "gap"), (U::StrList{"a", "", "b"}));
    // An empty attribute counts as missing here, so it yields the fallback and not a list with one
    // empty part.
    EXPECT_EQ(*U::xml_strArray(e, "empty", true, U::StrList{"d"}), (U::StrList{"d"}));
    EXPECT_FALSE(U::xml_strArray(e, "missing"));
    // The unreadable part becomes 0 and keeps its place. The decimal list below marks such a part
    // with NaN, following the same rule as the single-value readers.
    EXPECT_EQ(*U::xml_iArray(e, "ints"), (std::vector<int>{1, 0, 3}));
    auto f = *U::xml_fArray(e, "floats");
    EXPECT_DOUBLE_EQ(f[0], 1.5);
    EXPECT_TRUE(std::isnan(f[1]));
    EXPECT_FALSE(U::xml_iArray(e, "empty"));
}

TEST(UAttributes, PointsBlendModesAndGraphicPaths) {
    // The raw string needs its own delimiter X, because the point's closing bracket followed by a
    // quote would end a plain raw string early.
    auto e = UiKitTest::element(R"X(<e p="(10, 20)" blend="Multiply" odd="shader" src="UI/Btn" none=""/>)X");
    auto p = U::xml_pt(e, "p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
    EXPECT_EQ(U::xml_pt(e, "missing"), nullptr);
    // Mode names are matched without regard to case. An unknown mode and a missing attribute both
    // fall back to NORMAL instead of raising an error.
    EXPECT_EQ(U::xml_blend(e, "blend"), displaykit::BlendMode::MULTIPLY);
    EXPECT_EQ(U::xml_blend(e, "odd"), displaykit::BlendMode::NORMAL);
    EXPECT_EQ(U::xml_blend(e, "missing"), displaykit::BlendMode::NORMAL);
    // The path is lower-cased and gets the graphics folder in front and the extension behind. An
    // empty or missing attribute stays empty, so callers never receive a bare folder path.
    EXPECT_EQ(U::xml_gfx(e, "src"), "assets/gfx/ui/btn.png");
    EXPECT_EQ(U::xml_gfx(e, "src", false), "assets/gfx/ui/btn.png");
    EXPECT_EQ(U::xml_gfx(e, "none"), "");
    EXPECT_EQ(U::xml_gfx(e, "missing"), "");
}

TEST(UAttributes, ReadingAnAttributeOfTheDocumentNodeRaisesTheModelsError) {
    // root() is the document node above the first element and carries no attributes. Reading one
    // from it raises an error instead of acting like a missing attribute, so step down with
    // firstElement() first.
    auto doc = XmlDocument::parse("<a x='1'/>");
    EXPECT_THROW(U::xml_str(doc.root(), "x"), displaykit::KitError);
    EXPECT_EQ(U::xml_i(doc.firstElement(), "x"), 1);
}

TEST(UTexts, NumberTests) {
    // The first test allows a leading minus and one point but demands no digit, so "-" and "."
    // pass: a true answer does not promise a readable number. The other two are narrower. "-1" is
    // not an integer to them and "-3.25" not a decimal, while a plus sign, an exponent or a
    // leading blank fails all three.
    struct Case {
        std::string text;
        bool num, integer, floating;
    } cases[] = {
        {"-3.25", true, false, false},  {"5.", true, false, false},   {".5", true, false, false},
        {"-", true, false, false},      {".", true, false, false},    {"-.", true, false, false},
        {"+1", false, false, false},    {"1e5", false, false, false}, {" 1", false, false, false},
        {"1.2.3", false, false, false}, {"12", true, true, false},    {"-1", true, false, false},
        {"1.", true, false, false},     {"1.5", true, false, true},   {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::isStrNum(c.text), c.num) << c.text;
        EXPECT_EQ(U::isStrInt(c.text), c.integer) << c.text;
        EXPECT_EQ(U::isStrFloat(c.text), c.floating) << c.text;
    }
    EXPECT_FALSE(U::isStrNum(std::nullopt));
}

TEST(UTexts, PercentagesAndPoints) {
    EXPECT_DOUBLE_EQ(U::perc_to_float("50%"), 0.5);
    EXPECT_DOUBLE_EQ(U::perc_to_float("12.5%"), 0.125);
    // A point without decimals is accepted: 5 / 100 gives 0.05.
    EXPECT_DOUBLE_EQ(U::perc_to_float("5.%"), 0.05);
    // A valid text is digits followed by exactly one percent sign at the end. A missing sign, a
    // second one, a minus or trailing text gives NaN, not 0.
    for (const char* bad : {"%", "-5%", "5%%", "50", "5%x"})
        EXPECT_TRUE(std::isnan(U::perc_to_float(bad))) << bad;

    auto p = U::pointify("10x20");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
    // The comma splits this into two parts, which is enough to get a point, but neither part is a
    // number. Callers must check the coordinates for NaN as well as the pointer for null.
    auto named = U::pointify("x=4,y=5");
    ASSERT_TRUE(named);
    EXPECT_TRUE(std::isnan(named->x));
    EXPECT_TRUE(std::isnan(named->y));
    // The separator is a lower-case x, so a capital one leaves a single part and no point. Three
    // parts are refused too.
    EXPECT_EQ(U::pointify("4X5"), nullptr);
    EXPECT_EQ(U::pointify("1,2,3"), nullptr);
    EXPECT_EQ(U::pointify(""), nullptr);
    EXPECT_EQ(U::pointify(std::nullopt), nullptr);
}

TEST(UTexts, HexadecimalTexts) {
    EXPECT_EQ(U::hex2dec("fF"), 255);
    // Eight digits fill the signed 32-bit result, so the top bit makes it negative. With nine
    // digits, as in the next row, the leading 1 is shifted out and the last eight remain.
    EXPECT_EQ(U::hex2dec("FFFFFFFF"), -1);
    EXPECT_EQ(U::hex2dec("123456789"), U::hex2dec("23456789"));
    EXPECT_EQ(U::hex2dec(""), 0);
    try {
        // The prefix is not stripped: the 0 is read as a digit and the x is the first illegal
        // character, the one the message names.
        U::hex2dec("0xFF");
        FAIL();
    } catch (const PixError& e) {
        EXPECT_STREQ(e.what(), "U.hexChar2dec() illegal char(x)");
    }
    EXPECT_THROW(U::hexChar2dec("#"), PixError);
    EXPECT_EQ(U::hexChar2dec("a"), 10);
    // 1 * 65536 + 2 * 256 + 3 = 66051. Channels are not limited to 255, so a red of 256 in the
    // next row spills into the bits above red.
    EXPECT_EQ(U::rgb2hex(1, 2, 3), 66051);
    EXPECT_EQ(U::rgb2hex(256, 0, 0), 0x1000000);
    EXPECT_EQ(U::hex2rgb(0x7F102030), (std::vector<int>{0x10, 0x20, 0x30}));
    // Six digits get full alpha, which makes the value negative as an int, hence the cast of the
    // expected literal. In the next row the flag turns the error into a returned fallback.
    EXPECT_EQ(U::parseHex("#00FF00"), static_cast<int>(0xFF00FF00));
    EXPECT_EQ(U::parseHex("nope", true, 5), 5);
    try {
        U::parseHex("nope");
        FAIL();
    } catch (const PixError& e) {
        EXPECT_STREQ(e.what(), "U.parseHex() unable to parse hex String nope");
    }
}

TEST(UTexts, ComparisonsAndDefines) {
    // The number tests know "==" but not "=", and an unknown operator is false rather than an
    // error. "!==" is unknown here as well, although the text comparison below accepts it.
    EXPECT_FALSE(U::test_int(3, "=", 3));
    EXPECT_TRUE(U::test_int(3, "==", 3));
    EXPECT_TRUE(U::test_int(2, "<", 3));
    EXPECT_FALSE(U::test_int(2, "!==", 3));
    // NaN differs from everything and is in no order with anything, so of these operators just
    // "!=" holds.
    EXPECT_TRUE(U::test_float(NAN, "!=", 1));
    EXPECT_FALSE(U::test_float(NAN, "<=", 1));
    // Both texts are converted to the named type first, so "3" equals "3.0". The type name must be
    // in lower case: with "Float" the same pair is not equal.
    EXPECT_TRUE(U::compareStringVars("3", "3.0", "float", "="));
    EXPECT_FALSE(U::compareStringVars("3", "3.0", "Float", "="));
    EXPECT_TRUE(U::compareStringVars("3", "3.0", "int"));
    // As numbers 2 is below 10, while as text "10" would sort first.
    EXPECT_TRUE(U::compareStringVars("2", "10", "int", "<"));
    // Truth values and texts can be tested for being equal or different but have no order, so "<"
    // is false for them.
    EXPECT_FALSE(U::compareStringVars("true", "1", "bool", "<"));
    EXPECT_TRUE(U::compareStringVars("true", "1", "bool", "=="));
    EXPECT_TRUE(U::compareStringVars("a", "b", "string", "!=="));
    EXPECT_FALSE(U::compareStringVars("a", "b", "string", "<"));
    // Two missing values are equal, but a missing value differs from an empty text. A missing
    // operator, two rows below, means equality.
    EXPECT_TRUE(U::compareStringVars(std::nullopt, std::nullopt, "string"));
    EXPECT_FALSE(U::compareStringVars(std::nullopt, std::string(""), "string"));
    EXPECT_TRUE(U::compareStringVars("x", "x", "string", std::nullopt));
    EXPECT_TRUE(U::checkVorndef("Windows"));
    EXPECT_TRUE(U::checkVorndef("cpp"));
    EXPECT_FALSE(U::checkVorndef("html5"));
    EXPECT_FALSE(U::checkVorndef("linux"));
}

TEST(UTexts, BoundsPutMaximaLast) {
    auto p = make<PixPoint>(5, 5);
    UBounds b;
    b.min_width = 10;
    b.max_width = 8;
    // The minimum is applied first and lifts 5 to 10, then the maximum cuts it to 8, so the
    // maximum wins when the two conflict. The point is changed in place and returned, not copied.
    EXPECT_EQ(U::conformToBounds(p, &b), p);
    EXPECT_EQ(p->x, 8);
    EXPECT_EQ(p->y, 5);
    U::conformToBounds(p, nullptr);
    EXPECT_EQ(p->x, 8);
}

// Gives the document tests a folder of real files as the asset library. The tests above parse
// their elements from text and need no files.
class UDocuments : public UiKitTest {};

TEST_F(UDocuments, LayoutsAreFoundByIdAndRawPath) {
    addText("assets/xml/Menu.xml", "<data><a/></data>");
    addText("dir/file.xml", "<data><b/></data>");
    EXPECT_EQ(U::xml("Menu").name(), "data");
    // With the last argument false the whole document comes back instead of its first element.
    EXPECT_TRUE(U::xml("Menu", "xml", false).isDocument());
    // The raw prefix, in either case, skips the layout folder and takes the path as it stands,
    // with the extension added.
    EXPECT_EQ(U::xml("raw:dir/file").firstElement().name(), "b");
    EXPECT_EQ(U::xml("RAW:dir/file").name(), "data");
    // Ids are matched with their case, so "menu" does not find Menu.xml. A layout that is not
    // found gives a null element and no error.
    EXPECT_TRUE(U::xml("menu").isNull());
    EXPECT_TRUE(U::xml("nothing").isNull());
    EXPECT_EQ(U::getXML("Menu").name(), "data");
    addText("assets/xml/sub/page.xml", "<page/>");
    EXPECT_EQ(U::getXML("page", "sub").name(), "page");
}

TEST_F(UDocuments, ADamagedLayoutNamesItsFile) {
    // The inner tag is never closed. Unlike a missing layout, a damaged one must raise an error,
    // and the path in it tells the user which file to mend.
    addText("assets/xml/broken.xml", "<data><a></data>");
    try {
        U::xml("broken");
        FAIL();
    } catch (const displaykit::KitError& e) {
        EXPECT_NE(std::string(e.what()).find("assets/xml/broken.xml"), std::string::npos) << e.what();
    }
}

TEST_F(UDocuments, WrittenFilesReadBackAndCopiesStandAlone) {
    auto doc = XmlDocument::parse("<root><a x=\"1\"><b/></a></root>");
    auto a = doc.firstElement().firstElement();
    auto file = path("out/a.xml").string();
    // By default the node is written inside a data element with a declaration in front, so reading
    // the file back yields "data". With both flags false, further down, the node itself is the
    // root.
    U::writeXml(a, file);
    // Opened in binary mode so that the line breaks are compared exactly as written.
    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n<a x=\"1\"><b/></a></data>");
    EXPECT_EQ(U::readXml(file).name(), "data");
    U::writeXml(a, file, false, false);
    EXPECT_EQ(U::readAccess(file).name(), "a");
    EXPECT_TRUE(U::readXml(path("out/none.xml").string()).isNull());

    auto copy = U::copyXml(a);
    EXPECT_EQ(copy.name(), "a");
    // The copy has no parent and can be placed in another document without disturbing the source.
    // A document holding just a comment has no element to copy and gives null.
    EXPECT_TRUE(copy.parent().isNull());
    EXPECT_EQ(copy.toString(), a.toString());
    EXPECT_TRUE(U::copyXml(XmlDocument::parse("<!-- none -->").root()).isNull());
}

TEST_F(UDocuments, FormatPutsEveryTagOnItsOwnLine) {
    auto doc = XmlDocument::parse("<a><b>t</b><c/></a>");
    // Tags are indented with one tab per level and the text "t" is left out, so the output shows
    // the structure and cannot replace the document.
    EXPECT_EQ(U::formatXml(doc.firstElement()), "<a>\n\t<b>\n\t</b>\n\t<c/>\n</a>\n");
}

TEST_F(UDocuments, UnparentTakesTheNodeOutOfItsParent) {
    auto doc = XmlDocument::parse("<root><a><b/></a><c/></root>");
    auto a = doc.firstElement().firstElement();
    // Bound as a reference so that the address can be compared: the call returns the very variable
    // it was given. The detached node keeps its children, and the old parent keeps the other ones.
    auto& same = U::unparentXML(a);
    EXPECT_EQ(&same, &a);
    EXPECT_TRUE(a.parent().isNull());
    EXPECT_EQ(a.firstElement().name(), "b");
    EXPECT_EQ(doc.toString(), "<root><c/></root>");
    U::unparentXML(a);  // nothing left to leave
    EXPECT_EQ(a.name(), "a");
}

TEST_F(UDocuments, JsonIsReadWithoutAnExistenceTest) {
    addText("assets/json/cfg.json", R"({"a":1,"b":[true,"x"]})");
    addText("assets/json/empty.json", "");
    addText("assets/json/bad.json", "{\"a\":");
    auto v = U::json("cfg");
    EXPECT_EQ(v.toJson(), R"({"a":1,"b":[true,"x"]})");
    // An empty file gives null, but a missing one raises an error, unlike a missing layout, which
    // gives null. Malformed text raises a different error type, which names the file.
    EXPECT_TRUE(U::json("empty").isNull());
    EXPECT_THROW(U::json("missing"), displaykit::KitError);
    try {
        U::json("bad");
        FAIL();
    } catch (const PixError& e) {
        EXPECT_NE(std::string(e.what()).find("assets/json/bad.json"), std::string::npos) << e.what();
    }
}

}  // namespace
