// Key names, string cases, numbers, integer lists, bit strings, colours,
// list clearing, overlap tests, directions and small object helpers.
#include "PixClass.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTypedSpriteGroup.h"
#include "PixUISprite.h"
#include "U.h"
#include "UiKitTestSupport.h"

namespace {

TEST(UKeys, KeyNamesAndShortTextsConvertBothWays) {
    // The two tables are not inverses, so each direction has its own rows. Both "ESC" and "escape"
    // shorten to "EC", while "EC" expands to "ESCAPE" alone. Names are accepted in either case,
    // and "NULL" shortens to a single blank, as an empty short text also expands to one.
    struct Case {
        std::string in, out;
    } toShort[] = {{"space", "SP"}, {"ESC", "EC"},  {"escape", "EC"},    {"A", "A"},      {"f1", "F1"},
                   {"NULL", " "},   {"num7", "N7"}, {"backslash", "\\"}, {"quote", "\""}, {"accent", "`"}},
      toName[] = {{"sp", "SPACE"},  {"EC", "ESCAPE"}, {"", " "},    {" ", " "},
                  {"n.", "NUMDEC"}, {"10", "TEN"},    {"up", "UP"}, {"q", "Q"}};
    for (const auto& c : toShort) EXPECT_EQ(U::getShortTextFromPixKeyText(c.in), c.out) << c.in;
    for (const auto& c : toName) EXPECT_EQ(U::getPixKeyTextFromShortText(c.in), c.out) << c.in;
}

TEST(UStrings, CasesPaddingAndSeparators) {
    // The flag text picks the rule: "fu_" raises the first letter of every word, "fu" just the
    // first letter of the text, "u" the whole text and "l" lowers it. An unknown flag such as "x"
    // returns the text unchanged. The double blank in the next row survives, so words must not be
    // rejoined with single blanks.
    EXPECT_EQ(U::strCase("hello big world", "fu_"), "Hello Big World");
    EXPECT_EQ(U::strCase("hello  world", "fu_"), "Hello  World");
    EXPECT_EQ(U::strCase("hello world", "fu"), "Hello world");
    EXPECT_EQ(U::strCase("hello World", "u"), "HELLO WORLD");
    EXPECT_EQ(U::strCase("HeLLo", "l"), "hello");
    EXPECT_EQ(U::strCase("hello world", "x"), "hello world");
    EXPECT_EQ(U::strCase("", "fu"), "");
    EXPECT_EQ(U::FUL("hELLO"), "Hello");
    EXPECT_EQ(U::padDigits(7, 3), "007");
    EXPECT_EQ(U::padDigits(0, 3), "000");
    EXPECT_EQ(U::padDigits(1234, 3), "1234");
    // The minus sign is not part of the padding sum: -5 with two digits gets two zeros in front of
    // "-5". In the next row the filler is repeated once per missing digit, so "ab" used twice
    // makes a text longer than three characters.
    EXPECT_EQ(U::padDigits(-5, 2), "00-5");
    EXPECT_EQ(U::padDigits(5, 3, std::string("ab")), "abab5");
    EXPECT_EQ(U::slash(), "\\");
    EXPECT_EQ(U::fixSlash("a/b\\c/d"), "a\\b\\c\\d");
    EXPECT_EQ(U::endline(), "\r\n");
}

TEST(UStrings, IntegerListsAndBitStrings) {
    // Ranges include both ends, so "3-5" adds 3, 4 and 5. A reversed range adds nothing, and a
    // missing start counts as 0, which makes "-3" a range from 0 to 3 and not a negative number.
    EXPECT_EQ(U::intStr_to_arr("1,3-5,8"), (std::vector<int>{1, 3, 4, 5, 8}));
    EXPECT_EQ(U::intStr_to_arr("5-3"), std::vector<int>{});
    EXPECT_EQ(U::intStr_to_arr("-3"), (std::vector<int>{0, 1, 2, 3}));
    // "ab" has no number and becomes 0, "0x10" is read as hexadecimal 16, and a part with two
    // dashes adds nothing.
    EXPECT_EQ(U::intStr_to_arr("ab,0x10,1-2-3"), (std::vector<int>{0, 16}));
    // In the text form an unreadable part keeps its place as a null entry, where the integer form
    // gives 0. The four entries are "2", null, "4" and "5", so callers must test an entry before
    // reading it.
    auto strs = U::intStr_to_arrStr("2,x,4-5");
    ASSERT_EQ(strs.size(), 4u);
    EXPECT_EQ(*strs[0], "2");
    EXPECT_FALSE(strs[1]);
    EXPECT_EQ(*strs[3], "5");
    // The line break adds no entry and the letter counts as 0, which leaves four values from five
    // characters.
    EXPECT_EQ(U::splitBitString("10\n0a"), (std::vector<int>{1, 0, 0, 0}));
    auto d = U::bitStringDimensions("0123456789");
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    d = U::bitStringDimensions("101\n010\n111");
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 3);
}

TEST(UStrings, ColourInterpolation) {
    // Halfway between 255 and 0 is 127.5, cut to 0x7F in both red and blue. The alpha of the
    // inputs is dropped from the result.
    EXPECT_EQ(U::interpolate(0xFFFF0000, 0xFF0000FF, 0.5), 0x7F007F);
    // The fraction is held between 0 and 1: 2 gives the second colour and -1 in the next row gives
    // the first.
    EXPECT_EQ(U::interpolate(0xFFFF0000, 0xFF0000FF, 2), 0x0000FF);
    EXPECT_EQ(U::interpolate(0xFF102030, 0, -1), 0x102030);
}

// Counts destroy() calls in an integer owned by the test, which must outlive the object. Releasing
// the last pointer does not count, so the tests can tell destroying an object from merely dropping
// it.
struct Counted : IPixDestroyable {
    int* destroyed;
    explicit Counted(int* d) : destroyed(d) {}
    void destroy() override { ++*destroyed; }
};

TEST(ULists, ClearingDestroysCopyingShares) {
    int destroyed = 0;
    auto list = std::make_shared<std::vector<std::shared_ptr<Counted>>>();
    for (int i = 0; i < 3; i++) list->push_back(std::make_shared<Counted>(&destroyed));
    // This extra reference keeps the first object alive after its list is cleared, so it can be
    // used again below.
    auto keep = (*list)[0];
    U::clearArray(list);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(list, nullptr);
    U::clearArray(list);  // no list: nothing happens

    // Both entries point to the same object. The soft form lets go of the list without calling
    // destroy(), so the count stays at 3.
    auto soft = std::make_shared<std::vector<std::shared_ptr<Counted>>>(2, keep);
    U::clearArraySoft(soft);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(soft, nullptr);

    std::shared_ptr<Counted> one = keep;
    // The count rises although the list clearing already destroyed this object: the helper does
    // not check for an earlier destroy. It resets just the pointer it is given, and keep still
    // holds the object.
    U::destroyThing(one);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(one, nullptr);
    auto sprite = make<PixSprite>();
    U::destroyThing(sprite);
    EXPECT_EQ(sprite, nullptr);

    std::optional<std::vector<int>> ints = std::vector<int>{1, 2};
    auto copy = U::copy_shallow_arr_i(ints);
    (*copy)[0] = 9;
    EXPECT_EQ((*ints)[0], 1);
    EXPECT_FALSE(U::copy_shallow_arr_str(std::nullopt));
    // The inner lists must be copied as well. If they were shared, writing 7 through the copy
    // would change the 2 in the source.
    std::optional<std::vector<std::vector<int>>> nested = std::vector<std::vector<int>>{{1}, {2, 3}};
    auto nestedCopy = U::copy_arr_arr_i(nested);
    (*nestedCopy)[1][0] = 7;
    EXPECT_EQ((*nested)[1][0], 2);
}

TEST(UGeometry, OverlapTestsAndCentring) {
    // The first box ends at x = 10, where b starts and one pixel before c starts. Touching edges
    // therefore count as an overlap, and the smallest gap does not.
    auto a = make<PixObject>(0, 0, 10, 10), b = make<PixObject>(10, 0, 10, 10),
         c = make<PixObject>(11, 0, 10, 10);
    EXPECT_TRUE(U::aabb_test(*a, *b));
    EXPECT_FALSE(U::aabb_test(*a, *c));
    // A width factor of 1.3 bridges the one-pixel gap, 1.1 does not.
    EXPECT_TRUE(U::aabb_test_mult(*a, *c, 1.3, 1));
    EXPECT_FALSE(U::aabb_test_mult(*a, *c, 1.1, 1));
    EXPECT_TRUE(U::circle_test(0, 0, 3, 5, 0, 4));   // 9 + 16 >= 25
    EXPECT_FALSE(U::circle_test(0, 0, 3, 6, 0, 4));  // not the square of the sum
    // The point lies exactly 5 away from the centre, and the rim counts as inside. At y = 4.1 the
    // squared distance is 25.81, above 25.
    EXPECT_TRUE(U::point_circle_test(3, 4, 0, 0, 5));
    EXPECT_FALSE(U::point_circle_test(3, 4.1, 0, 0, 5));

    auto big = make<PixObject>(10, 20, 100, 50), small = make<PixObject>(0, 0, 20, 10);
    // The flags choose the axes. Horizontally 10 + (100 - 20) / 2 gives 50 while y stays put; the
    // later call without flags centres both, and 20 + (50 - 10) / 2 gives 40.
    U::center(*big, *small, true, false);
    EXPECT_EQ(small->x, 50);
    EXPECT_EQ(small->y, 0);
    U::center(*big, *small);
    EXPECT_EQ(small->y, 40);
}

TEST(UGeometry, DirectionsAndPointGrids) {
    auto a = make<PixObject>(0, 0), b = make<PixObject>(-5, 7);
    // The result holds the signs of the step from the first object to the second, not its length:
    // (-5, 7) becomes (-1, 1).
    auto d = U::obj_direction(*a, *b);
    EXPECT_EQ(d->x, -1);
    EXPECT_EQ(d->y, 1);
    EXPECT_EQ(U::obj_direction(*a, *a)->x, 0);
    struct Case {
        int x, y;
        const char* word;
    } cases[] = {{1, -1, "NE"}, {1, 0, "E"}, {1, 1, "SE"},   {-1, -1, "NW"}, {-1, 0, "W"}, {-1, 1, "SW"},
                 {0, -1, "N"},  {0, 1, "S"}, {0, 0, "NONE"}, {2, 0, "NONE"}, {0, 2, ""},   {5, 5, "NONE"}};
    for (const auto& c : cases) EXPECT_EQ(U::dirStr(c.x, c.y), c.word) << c.x << "," << c.y;
    // Both corners are included and x runs fastest: (1,1), (2,1), (1,2), (2,2). A range whose end
    // lies before its start gives an empty list.
    auto grid = U::getLocList(1, 1, 2, 2);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[1]->x, 2);
    EXPECT_EQ(grid[1]->y, 1);
    EXPECT_EQ(grid[2]->x, 1);
    EXPECT_EQ(grid[2]->y, 2);
    EXPECT_TRUE(U::getLocList(3, 0, 2, 0).empty());
}

TEST(UObjects, FieldReadsAndSpriteMakers) {
    auto obj = make<PixObject>(3, 4, 5, 6);
    EXPECT_EQ(U::field(Dynamic(obj), "x", Dynamic(9)).asFloat(), 3);
    // The fallback stands in for a field the object lacks. With no object at all, the next row
    // gets null and not the fallback.
    EXPECT_EQ(U::field(Dynamic(obj), "nope", Dynamic(9)).asFloat(), 9);
    EXPECT_TRUE(U::field(Dynamic(), "x", Dynamic(9)).isNull());
    auto s = U::fs(nullptr);
    EXPECT_EQ(s->x, 0);
    auto ui = U::fsx(nullptr);
    EXPECT_EQ(ui->resize_ratio, 0);
    EXPECT_EQ(ui->resize_ratio_axis, PixUISprite::RESIZE_RATIO_Y);
}

}  // namespace

namespace {

// A button shape the label setter reads by name: its "label" field.
class LabelledButton : public PixBasic {
    PIX_CLASS(LabelledButton)
public:
    // Typed as a plain sprite so that it can hold either a text or a group of sprites.
    std::shared_ptr<PixSprite> label;
};

// The class description is built once, on the first call, and kept for the whole run. Registering
// the field here is what lets code that knows nothing of this type find "label" by name.
const PixClass& LabelledButton::staticClass() {
    static const PixClass& cls = PixClass::define<LabelledButton>("test.LabelledButton")
                                     .extends<PixBasic>()
                                     .field("label", &LabelledButton::label)
                                     .build();
    return cls;
}

TEST(UObjects, ButtonLabelsTakeTheirText) {
    auto button = make<LabelledButton>();
    auto text = make<PixText>(0, 0, 100, std::string("old"), 8);
    button->label = text;
    U::setButtonLabel(*button, "new");
    EXPECT_EQ(text->text, "new");

    auto group = make<PixSpriteGroup>(0, 0);
    auto first = make<PixText>(0, 0, 100, std::string("a"), 8),
         second = make<PixText>(0, 0, 100, std::string("b"), 8);
    // A sprite without text comes first, so the setter has to look past it to the first text in
    // the group. The second text must keep its own wording.
    group->add(make<PixSprite>(0, 0));
    group->add(first);
    group->add(second);
    button->label = group;
    U::setButtonLabel(*button, "grouped");
    EXPECT_EQ(first->text, "grouped");
    EXPECT_EQ(second->text, "b");

    auto plain = make<PixSprite>();
    U::setButtonLabel(*plain, "ignored");  // no label: left alone
}

}  // namespace
