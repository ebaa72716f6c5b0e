// The text button: defaults, its label and per-state label styles, icons
// stamped into the skin, the label format and clones; and the hit-area
// buttons the tooltip manager makes from it.
#include <gtest/gtest.h>

#include "BorderDef.h"
#include "ButtonsTestSupport.h"
#include "PixGraphic.h"
#include "PixTextAlign.h"
#include "PixUIButton.h"
#include "PixUITooltipManager.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"

namespace buttonstest {
namespace {

using TextButtonTest = ButtonsTest;

// Tests a text button by building it with make, driving it through its handlers and loaders, and
// then reading back its label, its recorded sound or event names and the raw pixels of its skin.
// The skin bitmap stacks the button's frames vertically, 20 pixels apart for the default size, so
// the pixel checks add 20 per frame. This helper supplies solid square sprites whose colour is
// easy to find in that bitmap, and rgb reads them back. The later tests cover failed image loads,
// repeated destruction and the factory the tooltip manager uses for its hit areas.
std::shared_ptr<PixSprite> icon(int size, uint32_t color) {
    auto s = make<PixSprite>();
    s->makeGraphic(size, size, PixColor(color));
    return s;
}

// Masks off the alpha byte, so an expected value such as 0xFF0000 matches a pixel stored as
// 0xFFFF0000.
uint32_t rgb(const PixUIButton& b, int x, int y) { return b.graphic->bitmap->getPixel32(x, y) & 0xFFFFFF; }

TEST_F(TextButtonTest, DefaultsAndLabel) {
    auto plain = make<PixUIButton>();
    EXPECT_EQ(plain->get_width(), 80);
    EXPECT_EQ(plain->get_height(), 20);
    EXPECT_FALSE(plain->label);
    EXPECT_FALSE(plain->getLabel());
    EXPECT_EQ(static_cast<uint32_t>(plain->color), 0xFFFFFFFFu);
    // The key names the image the skin came from, so finding button.png in it shows the default
    // skin was loaded without comparing pixels.
    ASSERT_TRUE(plain->graphic && plain->graphic->key);
    EXPECT_NE(plain->graphic->key->find("button.png"), std::string::npos);
    EXPECT_EQ(plain->numFrames, 3);

    auto labelled = make<PixUIButton>(0, 0, std::string("Play"));
    ASSERT_TRUE(labelled->getLabel());
    EXPECT_EQ(labelled->label->text, "Play");
    EXPECT_EQ(labelled->label->get_size(), 8);
    EXPECT_EQ(static_cast<uint32_t>(labelled->label->color) & 0xFFFFFF, 0x333333u);
    EXPECT_EQ(labelled->label->get_alignment(), PixTextAlign::CENTER);
    EXPECT_EQ(labelled->label->get_fieldWidth(), 80);
}

TEST_F(TextButtonTest, StatesApplyTheirLabelStyles) {
    auto b = make<PixUIButton>(0, 0, std::string("Go"));
    // Without has_toggle a release would not change toggled, and the two toggle styles below could
    // not be told apart.
    b->has_toggle = true;
    b->up_style = std::make_shared<ButtonLabelStyle>(nullptr, std::nullopt, PixColor(0xFFFF0000));
    b->up_toggle_style = std::make_shared<ButtonLabelStyle>(
        nullptr, std::nullopt, PixColor(0xFF00FF00),
        std::make_shared<BorderDef>(PixTextBorderStyle::OUTLINE, PixColor(0xFF0000FF), 2));
    b->onUpHandler();  // releasing an untoggled toggle button toggles it first
    EXPECT_TRUE(b->toggled);
    // The first release sets toggled before the style is chosen, so up_toggle_style applies:
    // 0xFF00FF00 without its alpha is 0x00FF00.
    EXPECT_EQ(static_cast<uint32_t>(b->label->color) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(b->label->borderStyle, PixTextBorderStyle::OUTLINE);
    EXPECT_EQ(b->label->borderSize, 2);
    // The second release clears toggled again, which brings back the red of up_style.
    b->onUpHandler();
    EXPECT_FALSE(b->toggled);
    EXPECT_EQ(static_cast<uint32_t>(b->label->color) & 0xFFFFFF, 0xFF0000u);
    // A style without a colour blacks the label out; a missing style leaves it.
    b->down_style = std::make_shared<ButtonLabelStyle>();
    b->onDownHandler();
    // Compared without the mask, because the alpha must be zero as well as the colour.
    EXPECT_EQ(static_cast<uint32_t>(b->label->color), 0u);
    // No over_style was set, so the label keeps the zero colour that the down state gave it.
    b->onOverHandler();
    EXPECT_EQ(static_cast<uint32_t>(b->label->color), 0u);
    // Each handler call leaves exactly one name, in call order; both releases count as clicks
    // whichever way they toggled.
    EXPECT_EQ(names(), (std::vector<std::string>{"click_button", "click_button", "down_button", "over_button"}));
}

TEST_F(TextButtonTest, IconsAreStampedIntoEveryFrame) {
    auto b = make<PixUIButton>();
    // Without a position the icon is centred in the 80 by 20 frame: (80 - 16) / 2 = 32 and (20 -
    // 16) / 2 = 2, so it covers x 32 to 47 and y 2 to 17.
    b->addIcon(icon(16, 0xFFFF0000));
    // The skin without the icon is kept here, so that an icon can later be replaced or removed.
    ASSERT_TRUE(b->_noIconGraphicsBkup);
    for (int i = 0; i < 3; i++) {
        const int offsetY = i == 2 ? 1 : 0;  // the pressed frame shifts like the label
        EXPECT_EQ(rgb(*b, 32, 2 + 20 * i + offsetY), 0xFF0000u) << i;
        EXPECT_EQ(rgb(*b, 47, 17 + 20 * i + offsetY), 0xFF0000u) << i;
        EXPECT_NE(rgb(*b, 31, 2 + 20 * i + offsetY), 0xFF0000u) << i;
    }
    // Row 42 is 2 + 2 * 20, where the icon would begin in the last frame if it were not shifted
    // down by one.
    EXPECT_NE(rgb(*b, 32, 42), 0xFF0000u);

    b->changeIcon(icon(8, 0xFF0000FF));
    EXPECT_NE(rgb(*b, 32, 2), 0xFF0000u);  // the first icon is gone
    // The 8 pixel icon is centred at (80 - 8) / 2 = 36 and (20 - 8) / 2 = 6, inside the area of
    // the old one, so the check above it proves the old pixels were restored first.
    EXPECT_EQ(rgb(*b, 36, 6), 0x0000FFu);

    auto placed = make<PixUIButton>();
    // With the last argument false the icon sits at exactly (5, 3) of each frame, which is row 23
    // in the second one.
    placed->addIcon(icon(4, 0xFF00FF00), 5, 3, false);
    EXPECT_EQ(rgb(*placed, 5, 3), 0x00FF00u);
    EXPECT_EQ(rgb(*placed, 5, 23), 0x00FF00u);
    placed->removeIcon();
    EXPECT_NE(rgb(*placed, 5, 3), 0x00FF00u);
}

TEST_F(TextButtonTest, LabelFormatAndClone) {
    auto none = make<PixUIButton>();
    EXPECT_FALSE(none->setLabelFormat());
    auto b = make<PixUIButton>(0, 0, std::string("A"));
    // Called without arguments it still writes its own defaults, so the dark 0x333333 of a new
    // label becomes white.
    auto text = b->setLabelFormat();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_size(), 8);
    EXPECT_EQ(static_cast<uint32_t>(text->color) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(text->borderColor), 0u);
    EXPECT_TRUE(text->get_embedded());

    int clicks = 0;
    PixCallback<void()> onClick([&] { clicks++; });
    // Position and callback are both set, to show that a clone takes over the callback but not the
    // position.
    auto original = make<PixUIButton>(5, 6, std::nullopt, onClick);
    auto copy = std::dynamic_pointer_cast<PixUIButton>(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->label);
    EXPECT_EQ(copy->x, 0);
    EXPECT_TRUE(copy->onUp->callback == onClick);
    // The counter is captured by reference, so a click fired on the copy is seen here, and it must
    // run the callback once only.
    copy->onUp->fire();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TextButtonTest, AnUnknownSkinImageIsReportedAndTheSkinKept) {
    auto b = make<PixUIButton>();
    auto before = b->graphic;
    const std::string missing = "pix/pix-ui/img/no_such_image.png";
    // Runs one loader and expects a KitError that names the missing path. The graphic is compared
    // by pointer, so a loader must not replace the skin before its image has been found.
    auto expectError = [&](auto load) {
        try {
            load();
            ADD_FAILURE() << "no error";
        } catch (const displaykit::KitError& e) {
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        }
        EXPECT_EQ(b->graphic, before);
    };
    expectError([&] { b->loadGraphicsUpOverDown(missing); });
    expectError([&] { b->loadGraphicsMultiple({missing, std::nullopt, std::nullopt}); });
    expectError([&] { b->loadGraphicSlice9(std::vector<std::string>{missing, "", ""}, 40, 20); });
    // Slice rectangles are passed as well here, so the error must also come through when the
    // caller gives its own slicing.
    expectError([&] {
        b->loadGraphicSlice9(std::vector<std::string>{missing, "", ""}, 40, 20,
                             std::vector<std::optional<std::vector<int>>>{std::vector<int>{2, 2, 4, 4}});
    });
}

TEST_F(TextButtonTest, AnUpFrameNamingAnEmptySlotTakesSlotZero) {
    auto b = make<PixUIButton>();
    b->loadGraphicSlice9(std::vector<std::string>{"pix/pix-ui/img/box.png", "", ""}, 20, 20, std::nullopt, 0, -1,
                         false, 0, 0, std::vector<int>{1, 0, 0});
    ASSERT_TRUE(b->graphic && b->graphic->bitmap);
    // The key keeps the frame list as it was passed, [1,0,0], even though the first frame ends up
    // drawn from slot 0.
    EXPECT_NE(b->graphic->key->find("_fi=[1,0,0]"), std::string::npos);
    auto box = U::getBmp(std::string("pix/pix-ui/img/box.png"));
    ASSERT_TRUE(box);
    // The pixel at (1, 1) lies in the corner, which nine-slice scaling copies unstretched, so it
    // can be compared with the source image directly.
    EXPECT_EQ(b->graphic->bitmap->getPixel32(1, 1), box->getPixel32(1, 1));
}

TEST_F(TextButtonTest, DestroyTwiceIsHarmless) {
    auto b = make<PixUIButton>(0, 0, std::string("x"));
    // The icon makes the button hold a backup bitmap, so destroy has that to release too.
    b->addIcon(icon(4, 0xFFFF0000));
    b->destroy();
    EXPECT_FALSE(b->_noIconGraphicsBkup);
    // The second call meets members that are already released and must cope with them.
    b->destroy();
}

TEST_F(TextButtonTest, TooltipHitAreasAreBlankTextButtons) {
    // The factory is a replaceable hook, so it has to be set before it can be called.
    ASSERT_TRUE(PixUITooltipManager::hitAreaFactory);
    auto area = std::dynamic_pointer_cast<PixUIButton>(PixUITooltipManager::hitAreaFactory(50, 30));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->get_width(), 50);
    EXPECT_EQ(area->get_height(), 30);
    EXPECT_TRUE(area->_no_graphic);
    ASSERT_TRUE(area->label);
    EXPECT_EQ(area->label->text, "");
    // All four channels must be zero: the area takes input over its 50 by 30 pixels but shows
    // nothing.
    EXPECT_EQ(area->get_pixels()->getPixel32(10, 10), 0x00000000u);
}

}  // namespace
}  // namespace buttonstest
