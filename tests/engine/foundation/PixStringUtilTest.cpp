/*
 * Compares the output of the text helpers with fixed strings: debug and number formatting, class
 * names, CSV, URL parts, code points and splitting. Tables of cases are used where one function
 * has many rules, with the input printed on failure in some of them. Several calls leave effects
 * that the tests look at or undo, such as the global precision hook, pairs given back after use
 * and a colour map changed in place. Optional results keep "no answer" apart from a real value.
 */
#include <gtest/gtest.h>

#include <map>

#include "PixAxes.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixUnicodeUtil.h"
#include "UnicodeBuffer.h"
#include "displaykit/bitmap/BitmapData.h"

TEST(PixStringUtil, DebugStrings) {
    // Three decimals are the default: 1.23456 rounds to 1.235, and a whole number gets no trailing
    // zeros.
    EXPECT_EQ(make<PixPoint>(1.23456, 2)->toString(), "(x: 1.235 | y: 2)");
    // Held here so that the test can see what becomes of a weak pair after getDebugString has used
    // it. A caller must not read such a pair afterwards.
    auto pair = LabelValuePair::weak("a", "text");
    EXPECT_EQ(PixStringUtil::getDebugString({pair, LabelValuePair::weak("b", 1.00049)}), "(a: text | b: 1)");
    EXPECT_TRUE(pair->label.empty()) << "the pair was given back and cleared";
    EXPECT_TRUE(pair->value.isNull());
    // A global hook that overrides the number of decimals; with one digit, 1.25 becomes 1.3. It
    // has to be reset below or later tests would print one decimal too.
    PixStringUtil::precisionSource = [] { return 1; };
    EXPECT_EQ(make<PixPoint>(1.25, 2)->toString(), "(x: 1.3 | y: 2)");
    PixStringUtil::precisionSource = nullptr;
    EXPECT_EQ(PixStringUtil::getDebugString({}), ")");
}

TEST(PixStringUtil, Formats) {
    EXPECT_EQ(PixStringUtil::formatTicks(0, 1500), "1.5s");
    // The later tick comes first here and the result is still positive, so the order of the two
    // does not matter.
    EXPECT_EQ(PixStringUtil::formatTicks(2000, 0), "2s");
    EXPECT_EQ(PixStringUtil::formatTime(75.5, true), "1:15.50");
    EXPECT_EQ(PixStringUtil::formatTime(5), "0:05");
    // Minutes are not turned into hours, so 3600 seconds print as 60 minutes.
    EXPECT_EQ(PixStringUtil::formatTime(3600), "60:00");
    // The english flag swaps the grouping and decimal marks. Digits beyond the cents are cut and
    // not rounded: 999.999 gives 999.99, and 0.5 without decimals gives 0.
    struct Money {
        double amount;
        bool decimals, english;
        const char* out;
    } money[] = {{1234.5, true, true, "1,234.50"}, {1234.5, true, false, "1.234,50"},
                 {1001, true, true, "1,001.00"},   {0, true, true, "0.00"},
                 {-5.5, true, true, "-5.50"},      {0.5, false, true, "0"},
                 {999.999, true, true, "999.99"},  {1000000, true, true, "1,000,000.00"}};
    for (const auto& m : money) EXPECT_EQ(PixStringUtil::formatMoney(m.amount, m.decimals, m.english), m.out);
    // The value is divided by 1024 while a larger unit is left: 1536 / 1024 = 1.5kB, but 1023
    // stays in bytes. PB is the last unit, so the final row keeps 2048 in front of it.
    struct Bytes {
        double bytes;
        const char* out;
    } bytes[] = {{1536, "1.5kB"},
                 {100, "100Bytes"},
                 {1048576, "1MB"},
                 {1023, "1023Bytes"},
                 {2048.0 * 1024 * 1024 * 1024 * 1024 * 1024, "2048PB"}};
    for (const auto& b : bytes) EXPECT_EQ(PixStringUtil::formatBytes(b.bytes), b.out);
    EXPECT_EQ(PixStringUtil::formatArray(std::vector<Dynamic>{1, "a", 2.5}), "1, a, 2.5");
    EXPECT_EQ(PixStringUtil::formatArray(nullptr), "");
    std::map<std::string, Dynamic> m{{"one", 1}, {"two", 2}};
    // A std::map is walked in sorted key order. The record further down keeps the order of
    // insertion instead, so b comes before a.
    EXPECT_EQ(PixStringUtil::formatStringMap(m), "one, two");
    EXPECT_EQ(PixStringUtil::formatStringMap(std::map<std::string, Dynamic>{}), "");
    EXPECT_EQ(PixStringUtil::formatStringMap(*Dynamic::record({{"b", 1}, {"a", 2}}).recordPtr()), "b, a");
}

TEST(PixStringUtil, NamesAndMarkup) {
    EXPECT_EQ(PixStringUtil::formatPackage(std::string("pix::util::PixPool")), "pix.util.PixPool");
    EXPECT_EQ(PixStringUtil::formatPackage(std::string("pix::util::PixPool"), true), "PixPool");
    EXPECT_EQ(PixStringUtil::formatPackage(std::nullopt), std::nullopt);
    auto p = make<PixPoint>();
    EXPECT_EQ(PixStringUtil::getClassName(p.get()), "pix.math.PixPoint");
    EXPECT_EQ(PixStringUtil::getClassName(Dynamic(p), true), "PixPoint");
    // A plain number has no class, so the answer is an empty optional and not some type name.
    EXPECT_EQ(PixStringUtil::getClassName(Dynamic(3)), std::nullopt);
    EXPECT_TRUE(PixStringUtil::sameClassName(p.get(), make<PixPoint>().get()));
    EXPECT_FALSE(PixStringUtil::sameClassName(p.get(), make<PixCallbackPoint>().get()));
    EXPECT_EQ(PixStringUtil::getEnumName(PixAxes::X), "pix.util.PixAxes");
    // With no colour passed, white is written into the tag.
    EXPECT_EQ(PixStringUtil::htmlFormat("hi", 12, std::nullopt), "<font size='12' color='#FFFFFF'>hi</font>");
    // With all three flags on, the nesting shows: font innermost, then bold, italic and underline
    // outermost. The colour is given without its hash sign, which is added.
    EXPECT_EQ(PixStringUtil::htmlFormat("hi", 10, std::string("FF0000"), true, true, true),
              "<u><i><b><font size='10' color='#FF0000'>hi</font></b></i></u>");
}

TEST(PixStringUtil, NumbersAndCsv) {
    // A piece that is not a number keeps its place as 0, so positions still match the input.
    EXPECT_EQ(PixStringUtil::toIntArray(std::string("1,x,3")), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(PixStringUtil::toFloatArray(std::string("1.5,2")), (std::vector<double>{1.5, 2}));
    auto nanPiece = PixStringUtil::toFloatArray(std::string("a"));
    ASSERT_TRUE(nanPiece);
    // For floats such a piece becomes NaN, which never equals itself and so needs isnan and not a
    // vector comparison.
    EXPECT_TRUE(std::isnan((*nanPiece)[0]));
    EXPECT_EQ(PixStringUtil::toIntArray(std::string("")), std::nullopt);
    EXPECT_EQ(PixStringUtil::toIntArray(std::nullopt), std::nullopt);
    // Seven values at width 3 give two full rows; the seventh value is dropped.
    EXPECT_EQ(PixStringUtil::arrayToCSV({0, 1, 2, 3, 4, 5, 6}, 3), "0, 1, 2\n3, 4, 5");
    // Inverting swaps 0 and 1 only, so the 2 passes through unchanged.
    EXPECT_EQ(PixStringUtil::arrayToCSV({0, 1, 2, 1}, 2, true), "1, 0\n2, 0");
    EXPECT_EQ(PixStringUtil::arrayToCSV({1, 2}, 0), "");
    EXPECT_EQ(PixStringUtil::filterDigits("a1b2-3.4"), "1234");
}

TEST(PixStringUtil, SmallStringOperations) {
    std::vector<std::string> list{"banana", "Apple", "apple", "cherry", "APPLE"};
    // Case is ignored and equal words keep their input order, which is why the three spellings of
    // apple stay in the sequence given.
    PixStringUtil::sortAlphabetically(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Apple", "apple", "APPLE", "banana", "cherry"}));
    EXPECT_TRUE(PixStringUtil::contains("hello", "ell"));
    EXPECT_EQ(PixStringUtil::remove("a-b-c", "-"), "abc");
    EXPECT_EQ(PixStringUtil::insert("hello", 2, "XY"), "heXYllo");
    EXPECT_EQ(PixStringUtil::insert("hello", -2, "XY"), "XYlo");
    // The index counts characters and not bytes: é takes two bytes in UTF-8, and the insertion
    // still lands after it.
    EXPECT_EQ(PixStringUtil::insert("héllo", 2, "|"), "hé|llo");
    EXPECT_TRUE(PixStringUtil::isNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(PixStringUtil::isNullOrEmpty(std::string("")));
    EXPECT_FALSE(PixStringUtil::isNullOrEmpty(std::string(" ")));
}

TEST(PixStringUtil, HostsAndDomains) {
    // The host loses scheme, user, port and path and is lowercased; the domain is its last two
    // labels. Escapes are decoded first: %41 is A, so the last row turns into teast.com.
    struct Case {
        const char* url;
        const char* host;
        const char* domain;
    } cases[] = {
        {"https://User@WWW.Example.COM:8080/path", "www.example.com", "example.com"},
        {"http://localhost:3000/", "localhost", ""},
        {"http://192.168.0.1/x", "192.168.0.1", ""},
        {"ftp://a.b.c.example.org", "a.b.c.example.org", "example.org"},
        {"http://intranet/", "intranet", ""},
        {"http://ab/", "", ""},
        {"http://[::1]:80/", "[::1]", ""},
        {"www.te%41st.com/page", "www.teast.com", "teast.com"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixStringUtil::getHost(c.url), c.host) << c.url;
        EXPECT_EQ(PixStringUtil::getDomain(c.url), c.domain) << c.url;
    }
}

TEST(PixUnicodeUtil, CodePoints) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
    // Four bytes of UTF-8 make one code point, so index 0 is the only valid one. Both 1 and -1
    // give an empty optional.
    EXPECT_EQ(PixUnicodeUtil::uLength(emoji), 1);
    EXPECT_EQ(PixUnicodeUtil::uCharCodeAt(emoji, 0), 0x1F600);
    EXPECT_EQ(PixUnicodeUtil::uCharCodeAt(emoji, 1), std::nullopt);
    EXPECT_EQ(PixUnicodeUtil::uCharCodeAt(emoji, -1), std::nullopt);
    const std::string s = "a" + emoji + "bé";
    EXPECT_EQ(PixUnicodeUtil::uLength(s), 4);
    EXPECT_EQ(PixUnicodeUtil::uSub(s, 1, 2), emoji + "b");
    // A negative start counts from the end: with 4 code points, -2 begins at b. The length of 5 is
    // cut to what remains.
    EXPECT_EQ(PixUnicodeUtil::uSub(s, -2, 5), "bé");
    // The result has two code points, as a length of 4 - 2 would give. Stopping two before the end
    // would have left just the emoji.
    EXPECT_EQ(PixUnicodeUtil::uSub(s, 1, -2), emoji + "b");
    EXPECT_EQ(PixUnicodeUtil::uSub(s, 1), "");
    EXPECT_TRUE(PixUnicodeUtil::uEquals(std::nullopt, std::nullopt));
    EXPECT_FALSE(PixUnicodeUtil::uEquals(std::string("a"), std::nullopt));

    UnicodeBuffer b = UnicodeBuffer::_new(std::string("x"));
    // Each addChar returns a new buffer and leaves b alone. 0xD800 is a surrogate and 0x110000
    // lies above the last code point, 0x10FFFF, so both are stored as the replacement character
    // U+FFFD.
    UnicodeBuffer longer = b.addChar(0x1F600).addChar(0xE9).addChar(0xD800).addChar(0x110000);
    EXPECT_EQ(b.toString(), "x");
    EXPECT_EQ(longer.toString(), "x" + emoji + "é\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(UnicodeBuffer::_new().toString(), "");
}

TEST(PixEnums, OrdinalsAndNames) {
    // Ordinals start at 0, and names are matched exactly on the way back; an unknown name gives an
    // empty optional.
    EXPECT_EQ(pixEnumOrdinal(PixAxes::X), 0);
    EXPECT_EQ(pixEnumOrdinal(PixAxes::Y), 1);
    EXPECT_EQ(pixEnumOrdinal(PixAxes::XY), 2);
    EXPECT_EQ(pixEnumName(PixAxes::XY), "XY");
    EXPECT_EQ(pixEnumFromName<PixAxes>("Y"), PixAxes::Y);
    EXPECT_EQ(pixEnumFromName<PixAxes>("Z"), std::nullopt);
}

TEST(PixStringUtil, BitmapsToCsv) {
    auto bmp = std::make_shared<displaykit::BitmapData>(2, 1, true);
    bmp->setPixel(0, 0, 0x000000);
    bmp->setPixel(1, 0, 0xFFFFFF);
    // Black counts as 1 and white as 0 by default; the invert flag swaps them.
    EXPECT_EQ(PixStringUtil::bitmapToCSV(bmp), "1, 0");
    EXPECT_EQ(PixStringUtil::bitmapToCSV(bmp, true), "0, 1");
    // At scale 2 every pixel becomes a 2 by 2 block, so the 2 by 1 bitmap gives two rows of four
    // values.
    EXPECT_EQ(PixStringUtil::bitmapToCSV(bmp, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    EXPECT_EQ(bmp->get_width(), 2) << "scaling works on a copy";
    // With a map, each pixel is written as the index of its colour. Alpha is stripped from the
    // entries before comparing, so 0x80000000 matches black at index 1.
    std::vector<PixColor> map{PixColor(0xFFFFFFFF), PixColor(0x80000000)};
    EXPECT_EQ(PixStringUtil::bitmapToCSV(bmp, false, 1, &map), "1, 0");
    EXPECT_EQ(static_cast<uint32_t>(map[0]), 0xFFFFFFu) << "the caller's map loses its alpha";
    EXPECT_EQ(static_cast<uint32_t>(map[1]), 0u);
    // Red is not in the bitmap, so neither pixel finds an entry and both are written as -1.
    std::vector<PixColor> partial{PixColor(0xFF0000)};
    EXPECT_EQ(PixStringUtil::bitmapToCSV(bmp, false, 1, &partial), "-1, -1");
    EXPECT_EQ(PixStringUtil::imageToCSV("no/such/image.png"), "");
    // The cast selects the overload that takes a class pointer, which a bare nullptr would not
    // name.
    EXPECT_EQ(PixStringUtil::imageToCSV(static_cast<const PixClass*>(nullptr)), "");
}

TEST(PixPoint, DisplayKitConversions) {
    auto p = make<PixPoint>(1.5, 2);
    displaykit::Point kp = p->copyToFlash();
    EXPECT_EQ(kp.x, 1.5);
    EXPECT_EQ(kp.y, 2);
    auto r = make<PixRect>(1, 2, 3, 4);
    displaykit::Rectangle kr = r->copyToFlash();
    EXPECT_EQ(kr.width, 3);
    auto back = make<PixRect>();
    // Fills an existing rectangle, so the round trip must give the same four values as r.
    back->copyFromFlash(kr);
    EXPECT_TRUE(back->equals(r));
}

TEST(PixStringUtilSplit, KeepsEmptyPiecesAndLongSeparators) {
    using V = std::vector<std::string>;
    // Separators at the edges or next to each other still produce pieces: a text with n separators
    // gives n + 1, so "a,b,,c" yields four. A separator of several characters is matched as a
    // whole.
    struct Case {
        std::string text, separator;
        V pieces;
    } cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}}, {",a,", ",", {"", "a", ""}}, {"", ",", {""}},
        {"x___y___", "___", {"x", "y", ""}},  {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PixStringUtil::split(c.text, c.separator), c.pieces) << c.text;
    // A single character is accepted as separator too and must split in the same way.
    EXPECT_EQ(PixStringUtil::split("1-2", '-'), (V{"1", "2"}));
}
