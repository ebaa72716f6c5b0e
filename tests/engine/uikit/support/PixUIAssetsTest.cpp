// The kit's built-in images and layouts, name-label pairs and enumerations.
#include <algorithm>

#include "PixStringUtil.h"
#include "PixUIAssets.h"
#include "Rounding.h"
#include "SortMethod.h"
#include "StrNameLabel.h"
#include "U.h"
#include "UiKitTestSupport.h"
#include "XY.h"

namespace {

// Compares the images and layouts built into the kit with what the widgets expect of them. Images
// are drawn by path, checked for size and put in the graphic cache under that same path; layouts
// are fetched by id with the "RAW:" prefix and then walked node by node. The loading screen ties
// the two together, since the images its nodes name must be drawable. Two short tests at the end
// cover name-label pairs and enumeration names.
class PixUIAssetsTest : public UiKitTest {};

TEST_F(PixUIAssetsTest, EveryBuiltInImageHasItsSizeAndFitsItsGrid) {
    // Button heights are whole stacks of 18-pixel frames: 54 is three frames, and the toggle's 108
    // is six.
    struct Size {
        std::string path;
        int w, h;
    } sizes[] = {{PixUIAssets::IMG_BUTTON, 18, 54},
                 {PixUIAssets::IMG_BUTTON_ARROW_DOWN, 18, 54},
                 {PixUIAssets::IMG_BUTTON_ARROW_LEFT, 18, 54},
                 {PixUIAssets::IMG_BUTTON_ARROW_RIGHT, 18, 54},
                 {PixUIAssets::IMG_BUTTON_ARROW_UP, 18, 54},
                 {PixUIAssets::IMG_BUTTON_THIN, 18, 54},
                 {PixUIAssets::IMG_BUTTON_TOGGLE, 18, 108},
                 {PixUIAssets::IMG_CHECK_MARK, 16, 16},
                 {PixUIAssets::IMG_CHECK_BOX, 16, 16},
                 {PixUIAssets::IMG_CHROME, 18, 18},
                 {PixUIAssets::IMG_CHROME_LIGHT, 18, 18},
                 {PixUIAssets::IMG_CHROME_FLAT, 12, 12},
                 {PixUIAssets::IMG_CHROME_INSET, 12, 12},
                 {PixUIAssets::IMG_RADIO, 11, 11},
                 {PixUIAssets::IMG_RADIO_DOT, 11, 11},
                 {PixUIAssets::IMG_TAB, 18, 18},
                 {PixUIAssets::IMG_TAB_BACK, 18, 18},
                 {PixUIAssets::IMG_BOX, 16, 16},
                 {PixUIAssets::IMG_DROPDOWN, 10, 6},
                 {PixUIAssets::IMG_PLUS, 6, 6},
                 {PixUIAssets::IMG_MINUS, 6, 6},
                 {PixUIAssets::IMG_HILIGHT, 5, 5},
                 {PixUIAssets::IMG_INVIS, 5, 5},
                 {PixUIAssets::IMG_SWATCH, 16, 16},
                 {PixUIAssets::IMG_TOOLTIP_ARROW, 60, 15},
                 {PixUIAssets::IMG_FINGER_SMALL, 16, 16},
                 {PixUIAssets::IMG_FINGER_BIG, 32, 32}};
    // Comparing the counts makes a newly added image fail here until it has a row of its own.
    ASSERT_EQ(PixUIAssets::imagePaths().size(), std::size(sizes));
    for (const auto& s : sizes) {
        auto b = PixUIAssets::drawImage(s.path);
        // Asserted because the lines below dereference the bitmap; an unknown path gives null, as
        // shown after the loop.
        ASSERT_TRUE(b) << s.path;
        EXPECT_EQ(b->get_width(), s.w) << s.path;
        EXPECT_EQ(b->get_height(), s.h) << s.path;
    }
    EXPECT_EQ(PixUIAssets::drawImage("pix/pix-ui/img/none.png"), nullptr);
    // The 9-slice grids lie inside a single 18 x 18 frame.
    for (const auto& grid : {PixUIAssets::SLICE9_BUTTON, PixUIAssets::SLICE9_BUTTON_THIN,
                             PixUIAssets::SLICE9_BUTTON_TOGGLE, PixUIAssets::SLICE9_TAB}) {
        auto v = *PixStringUtil::toIntArray(grid);
        ASSERT_EQ(v.size(), 4u);
        // The numbers are left, top, right and bottom. Each pair must be in rising order, and the
        // far edges must stay below 18 to lie within one frame.
        EXPECT_TRUE(v[0] < v[2] && v[2] < 18 && v[1] < v[3] && v[3] < 18) << grid;
    }
    // The toggled button frames differ from the plain ones.
    auto toggle = PixUIAssets::drawImage(PixUIAssets::IMG_BUTTON_TOGGLE);
    // Row 9 is in the middle of the first frame and row 63 in the middle of the fourth, where the
    // toggled set begins after 3 * 18 = 54 rows.
    EXPECT_NE(toggle->getPixel32(9, 9), toggle->getPixel32(9, 9 + 54));
    // A pixel value of 0 has zero alpha, so nothing of the image shows.
    EXPECT_EQ(PixUIAssets::drawImage(PixUIAssets::IMG_INVIS)->getPixel32(2, 2), 0u);
}

TEST_F(PixUIAssetsTest, EnsurePutsTheImageInTheCacheOnce) {
    // Nothing is cached before the first call, so the graphic found below must come from ensure().
    EXPECT_FALSE(PixG::bitmap->get(PixUIAssets::IMG_CHECK_BOX));
    EXPECT_EQ(PixUIAssets::ensure(PixUIAssets::IMG_CHECK_BOX), PixUIAssets::IMG_CHECK_BOX);
    auto g = PixG::bitmap->get(PixUIAssets::IMG_CHECK_BOX);
    ASSERT_TRUE(g);
    // The persist flag marks the graphic as one to keep when the cache is cleared.
    EXPECT_TRUE(g->persist);
    PixUIAssets::ensure(PixUIAssets::IMG_CHECK_BOX);
    // The same object has to come back, as a rebuilt graphic would leave earlier holders with a
    // different one.
    EXPECT_EQ(PixG::bitmap->get(PixUIAssets::IMG_CHECK_BOX), g);
}

TEST_F(PixUIAssetsTest, BuiltInLayoutsAreFoundThroughTheRawForm) {
    auto defaults = U::xml("RAW:" + PixUIAssets::XML_DEFAULTS_ID);
    ASSERT_FALSE(defaults.isNull());
    EXPECT_EQ(defaults.name(), "data");
    auto defs = defaults.elements("definition");
    ASSERT_EQ(defs.size(), 3u);
    for (size_t i = 0; i < defs.size(); i++) {
        // Order matters: the definitions are matched by position with 10, 12 and 16, and each name
        // must end in its own size.
        const std::string size = std::to_string(std::vector<int>{10, 12, 16}[i]);
        EXPECT_EQ(U::xml_i(defs[i], "size"), std::stoi(size));
        EXPECT_TRUE(U::xml_name(defs[i]).ends_with(size));
        EXPECT_EQ(U::xml_str(defs[i], "font"), "vera");
        EXPECT_EQ(*U::xml_color(defs[i], "color"), 0xFFFFFFFFu);
    }
    auto tabs = defaults.firstElement("tab_menu");
    EXPECT_EQ(tabs.elements("tab").size(), 4u);
    EXPECT_EQ(tabs.elements("group").size(), 4u);
    EXPECT_EQ(tabs.firstElement("group").firstElement("radio_group").elements("radio").size(), 4u);

    auto popup = U::xml("RAW:" + PixUIAssets::XML_DEFAULT_POPUP_ID);
    ASSERT_FALSE(popup.isNull());
    std::vector<std::string> modes;
    for (auto& m : popup.elements("mode")) modes.push_back(U::xml_name(m));
    // Whole lists are compared, so a missing, extra or reordered mode fails.
    EXPECT_EQ(modes, (std::vector<std::string>{"1btn", "2btn", "3btn"}));
    EXPECT_TRUE(U::xml_bool(popup.firstElement("mode"), "is_default"));
    EXPECT_EQ(popup.elements("button").size(), 3u);

    auto loading = U::xml("RAW:" + PixUIAssets::XML_DEFAULT_LOADING_SCREEN_ID);
    ASSERT_FALSE(loading.isNull());
    // The vector is reused, so the popup's names have to go first.
    modes.clear();
    for (auto& m : loading.elements("mode")) modes.push_back(U::xml_name(m));
    EXPECT_EQ(modes, (std::vector<std::string>{"can_cancel", "no_cancel", "finished"}));
    // The bar images it names are built-in images.
    int sources = 0;
    for (auto& c : loading.elements("chrome")) {
        // Nodes without an image source are left out, as there is nothing to draw for them.
        if (!c.hasAttribute("src")) continue;
        sources++;
        EXPECT_TRUE(PixUIAssets::drawImage(U::xml_gfx(c, "src", false))) << U::xml_name(c);
    }
    // Without this count the loop would also pass if no node named an image.
    EXPECT_EQ(sources, 2);
}

TEST(StrNameLabelTest, PairsCopyPrintAndSort) {
    StrNameLabel empty;
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.label, "");
    // Absent values are stored as empty strings, so readers never meet an unset name.
    StrNameLabel none(std::nullopt, std::nullopt);
    EXPECT_EQ(none.name, "");
    StrNameLabel p("id", "Shown");
    auto c = p.copy();
    EXPECT_EQ(c->name, "id");
    EXPECT_EQ(c->label, "Shown");
    c->label = "x";
    EXPECT_EQ(p.label, "Shown");
    EXPECT_EQ(p.toString(), "(name: id | label: Shown)");

    std::vector<StrNameLabel> items = {StrNameLabel("b", "apple"), StrNameLabel("a", "Banana"),
                                       StrNameLabel("c", "app")};
    // The comparison returns a negative, zero or positive number, while std::sort wants a strict
    // "less than"; returning the number itself would make any non-zero result count as true.
    std::sort(items.begin(), items.end(), [](const StrNameLabel& x, const StrNameLabel& y) {
        return StrNameLabel::sortByLabel(x, y) < 0;
    });
    // Upper case sorts before lower case because character codes are compared, and "app" comes
    // before "apple" as its prefix.
    EXPECT_EQ(items[0].label, "Banana");
    EXPECT_EQ(items[1].label, "app");
    EXPECT_EQ(items[2].label, "apple");
    EXPECT_EQ(StrNameLabel::sortByName(items[0], items[0]), 0);
    // After the sort by label, item 2 is named "b" and item 0 "a", so the result is positive.
    EXPECT_EQ(StrNameLabel::sortByName(items[2], items[0]), 1);
}

TEST(SmallEnums, NamesAndOrdinals) {
    EXPECT_EQ(pixEnumName(XY::Y), "Y");
    // Ordinals follow declaration order, so moving a value would change this number.
    EXPECT_EQ(pixEnumOrdinal(Rounding::None), 3);
    EXPECT_EQ(pixEnumFromName<Rounding>("Ceil"), Rounding::Ceil);
    EXPECT_EQ(pixEnumName(SortMethod::ID), "ID");
}

}  // namespace
