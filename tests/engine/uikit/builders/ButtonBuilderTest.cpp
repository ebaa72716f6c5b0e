// Buttons from layout nodes: text and sprite labels, the state skins chosen
// from "graphic" children, tab buttons, label offsets, and the graphics a
// layout cannot use.
#include "BuildersTestSupport.h"
#include "IPixUIButton.h"
#include "PixTextAlign.h"
#include "PixTypedSpriteGroup.h"
#include "PixUIButton.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"
#include "displaykit/text/TextFormat.h"

using namespace builderstest;

namespace {

// Builds buttons from small XML snippets and checks the fields the builder filled in. Most tests
// call the layout's _loadButton directly through text(), which expects a text button; sprite
// buttons are cast in their own test, and two tests go through the layout's load or cleanup to see
// messages or the release of images. SetUp registers the images that the snippets name, so it has
// to run before a snippet with a graphic is built.
class ButtonBuilderTest : public BuilderTest {
protected:
    // The images are registered under their full path, while the snippets write just "up" or
    // "strip": the folder and the ending are added when the layout is read. The strip is 18 x 54,
    // which is three 18 x 18 frames stacked.
    void SetUp() override {
        BuilderTest::SetUp();
        for (const char* id : {"up", "over", "down", "tup"}) addImage(std::string("assets/gfx/") + id + ".png", 18, 18, 0xFF336699);
        addImage("assets/gfx/strip.png", 18, 54, 0xFF996633);
    }
    // The toggle flag and the code go straight to the builder. A sprite button fails the cast, so
    // the snippet that produced the wrong kind is named in the failure.
    PixUIButton::Ptr text(const std::string& xml, bool toggle = false, const std::string& code = "") {
        auto button = std::dynamic_pointer_cast<PixUIButton>(ui->_loadButton(doc(xml), true, toggle, code));
        EXPECT_TRUE(button) << xml;
        return button;
    }
};

// The full asset keys expected in the state slots once a snippet's short image names are resolved.
const std::string UP = "assets/gfx/up.png", OVER = "assets/gfx/over.png", TUP = "assets/gfx/tup.png";

}  // namespace

TEST_F(ButtonBuilderTest, ABareButtonIsACentredTextButtonWithTheDefaultSkinAndNoParams) {
    auto button = text("<button/>");
    ASSERT_TRUE(button->label);
    EXPECT_EQ(button->label->text, "");
    EXPECT_EQ(button->get_width(), 80);
    EXPECT_EQ(button->get_height(), 20);
    EXPECT_FALSE(button->_slice9_assets);  // no images: the kit's own button image
    EXPECT_FALSE(button->has_toggle);
    EXPECT_TRUE(button->params.isNull());
    EXPECT_EQ(button->resize_ratio, -1);
    // The expected offset is worked out from the label's own field width, so the check does not
    // depend on the font's measurements.
    EXPECT_EQ(button->getCenterLabelOffset()->x, (80 - button->label->get_fieldWidth()) * 0.5);
    // A wider one is centred at its own width.
    auto wide = text("<button width='120' label='Go'><param type='int' value='3'/></button>");
    EXPECT_EQ(wide->get_width(), 120);
    EXPECT_EQ(wide->label->text, "Go");
    EXPECT_EQ(wide->getCenterLabelOffset()->x, (120 - wide->label->get_fieldWidth()) * 0.5);
    ASSERT_TRUE(wide->params.isArray());
    EXPECT_EQ(wide->params[0].asInt(), 3);
}

TEST_F(ButtonBuilderTest, GraphicChildrenFillTheStateSlots) {
    // The images are listed in slot order: 0 is up, 1 is over, and for toggle buttons the toggled
    // slots start at 3. A plain button has three slots, a toggle button six.
    struct Case {
        const char* graphics;
        bool toggle;
        std::vector<std::string> images;
    };
    // In the second case the unnamed graphic counts as "up" and fills all three slots, then
    // "hover" replaces slot 1, which gives up, over, up. In the third, "tup" lands in slot 3 while
    // 4 and 5 keep the first image. The last case shows that an unknown state name changes no
    // slot.
    const std::vector<Case> cases = {
        // One normal image fills every slot, the toggled ones too.
        {"<graphic name='up' image='up'/>", true, {UP, UP, UP, UP, UP, UP}},
        // Slots filled from the first stay as they were filled.
        {"<graphic image='up'/><graphic name='hover' image='over'/>", false, {UP, OVER, UP}},
        {"<graphic name='up' image='up'/><graphic name='up' toggle='true' image='tup'/>", true,
         {UP, UP, UP, TUP, UP, UP}},
        // "toggle" counts only for toggle buttons.
        {"<graphic name='up' image='up'/><graphic name='over' toggle='true' image='over'/>", false,
         {UP, OVER, UP}},
        // Without a normal image nothing is filled.
        {"<graphic name='over' image='over'/>", false, {"", OVER, ""}},
        {"<graphic name='up' image='up'/><graphic name='sideways' image='over'/>", false, {UP, UP, UP}},
    };
    for (const auto& c : cases) {
        auto button = text(std::string("<button>") + c.graphics + "</button>", c.toggle);
        ASSERT_TRUE(button->_slice9_assets) << c.graphics;
        EXPECT_EQ(*button->_slice9_assets, c.images) << c.graphics;
        EXPECT_EQ(button->has_toggle, c.toggle) << c.graphics;
    }
}

TEST_F(ButtonBuilderTest, TheLastGraphicsTileWordAppliesAndTheFirstsFramesAndBlank) {
    // The first graphic's "h" is lost because the last one has no tile word, so the result is 0.
    // The next check puts the word on the last graphic, in upper case, and it counts.
    EXPECT_EQ(text("<button><graphic image='up' tile='h'/><graphic name='over' image='over'/></button>")->tile, 0);
    EXPECT_EQ(text("<button><graphic image='up'/><graphic name='over' image='over' tile='H'/></button>")->tile,
              0x10);
    // Both directions are the two bits together: 0x10 for horizontal and 0x01 for the other one.
    EXPECT_EQ(text("<button><graphic image='up' tile='both'/></button>")->tile, 0x11);

    // A blank toggle button still toggles.
    auto blank = text("<button><graphic blank='true' image='up'/></button>", true);
    // Three empty entries, not six, although the button toggles, and the image named beside
    // "blank" is not used.
    EXPECT_EQ(*blank->_slice9_assets, (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(blank->has_toggle);
    EXPECT_EQ(blank->get_width(), 80);

    // One stacked image with its frame size, and the frames it lists.
    auto stacked =
        text("<button><graphic name='all' image='strip' src_w='18' src_h='18' "
             "frames='2,X,1'/></button>");
    EXPECT_EQ(*stacked->_slice9_assets, (std::vector<std::string>{"assets/gfx/strip.png"}));
    EXPECT_EQ(stacked->_src_w, 18);
    EXPECT_EQ(stacked->_src_h, 18);
    // The "X" is no number and reads as 0, so "2,X,1" becomes 2, 0, 1 and the list keeps its
    // length.
    EXPECT_EQ(*stacked->_frame_indeces, (std::vector<int>{2, 0, 1}));
}

TEST_F(ButtonBuilderTest, AGraphicTheLayoutCannotUseIsReportedWithTheFileAndTheButtonStillLoads) {
    // "all" with nothing to measure: the default skin.
    auto all = text("<button><graphic name='all' src_h='18'/></button>", true);
    // Losing the graphic must not lose the toggle flag, which comes from the caller and not from
    // the skin.
    EXPECT_FALSE(all->_slice9_assets);
    EXPECT_TRUE(all->has_toggle);
    std::string message = tracedWith("\"all\"");
    EXPECT_NE(message.find("assets/xml/test.xml"), std::string::npos) << message;

    // An image outside the game's assets is refused, and the slot is empty.
    ui->load(doc("<data><button name='b'><graphic name='up' image='raw:../x'/><graphic name='over' image='over'/>"
                 "</button></data>"));
    auto outside = std::dynamic_pointer_cast<PixUIButton>(ui->getAsset("b"));
    ASSERT_TRUE(outside);
    // The refused image leaves slot 0 empty, so there is nothing to fill slot 2 from; the valid
    // "over" image still takes its place.
    EXPECT_EQ(*outside->_slice9_assets, (std::vector<std::string>{"", OVER, ""}));
    message = tracedWith("../x.png");
    EXPECT_NE(message.find("assets/xml/test.xml"), std::string::npos) << message;
    // The message quotes the button's own tag, which lets a reader find the node in a file with
    // many buttons.
    EXPECT_NE(message.find("<button name=\"b\">"), std::string::npos) << message;
}

TEST_F(ButtonBuilderTest, LabelOffsetsTakeTextBeforeLabelAttributes) {
    struct Case {
        const char* attributes;
        double x, y;
    };
    // Offsets are stored with the sign turned round. In the first case text_x 4 wins over label_x
    // 9 and gives -4, while label_y is used because there is no text_y. In the last, 2.9 is cut to
    // 2 before the sign changes; rounding -2.9 down would give -3.
    const std::vector<Case> cases = {
        {"text_x='4' label_x='9' label_y='3'", -4, -3},
        {"label_x='9'", -9, 0},
        {"text_y='2.9'", 0, -2},
    };
    for (const auto& c : cases) {
        auto button = text(std::string("<button label='A' ") + c.attributes + "/>");
        EXPECT_EQ(button->label->offset->x, c.x) << c.attributes;
        EXPECT_EQ(button->label->offset->y, c.y) << c.attributes;
    }
}

TEST_F(ButtonBuilderTest, ASpriteChildMakesASpriteButtonWithATextBesideItWhenLabelled) {
    // The fixture's owner supplies the sprite in the size the node asks for. With no label text
    // the sprite itself is the button's label, so text_x moves it.
    auto plain = std::dynamic_pointer_cast<PixUISpriteButton>(
        ui->_loadButton(doc("<button text_x='3'><sprite width='12' height='8'/></button>")));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(plain->label);
    EXPECT_FALSE(std::dynamic_pointer_cast<PixSpriteGroup>(plain->label));
    EXPECT_EQ(plain->label->get_width(), 12);
    EXPECT_EQ(plain->label->offset->x, -3);

    // The second sprite is marked as toggled and becomes the toggle label. It gives no size, so
    // the owner makes it 10 x 10.
    auto labelled = std::dynamic_pointer_cast<PixUISpriteButton>(ui->_loadButton(
        doc("<button label='Hi' text_x='5'><sprite width='12' height='8'/><sprite toggle='true'/></button>"),
        true, true));
    ASSERT_TRUE(labelled);
    // With a text the label becomes a group that holds the sprite first and the text second; the
    // checks below rely on that order.
    auto group = std::dynamic_pointer_cast<PixSpriteGroup>(labelled->label);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->_sprites->size(), 2u);
    auto sprite = std::dynamic_pointer_cast<PixSprite>((*group->_sprites)[0]);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->get_width(), 12);
    auto label = std::dynamic_pointer_cast<PixUIText>((*group->_sprites)[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->get_fieldWidth(), 80);
    auto format = label->dtfCopy();
    EXPECT_EQ(format->size, 8);
    // An unset colour reads as 0 here and fails the comparison instead of passing unnoticed.
    EXPECT_EQ(format->color.value_or(0) & 0xFFFFFF, 0x333333u);
    EXPECT_EQ(format->align, PixTextAlign::toDisplayKit(PixTextAlign::CENTER));
    EXPECT_EQ(label->offset->x, -5);  // the text moves, not the sprite
    EXPECT_EQ(sprite->offset->x, 0);
    ASSERT_TRUE(labelled->toggle_label);
    EXPECT_TRUE(labelled->has_toggle);

    // A toggled sprite alone is dropped.
    auto none = text("<button><sprite toggle='true'/></button>", true);
    // There is no normal sprite to toggle from, so the result is still a text button, as the cast
    // in text() confirms.
    EXPECT_EQ(none->toggle_label, nullptr);
}

TEST_F(ButtonBuilderTest, ATabWithoutTextStyleHasWhiteLabelsAndIsNotCentredAgain) {
    // The two buttons differ in nothing but the "tab_menu" code, so what sets them apart below
    // comes from that code.
    auto tab = text("<tab label='One' width='120' height='40'/>", true, "tab_menu");
    auto plain = text("<tab label='One' width='120' height='40'/>", true);

    for (const auto& colour : {tab->up_color, tab->over_color, tab->down_color, tab->up_toggle_color,
                               tab->over_toggle_color, tab->down_toggle_color})
        EXPECT_EQ(colour, 0xffffff);
    // The first three slots show the tab as it lies behind, the last three as it is when toggled.
    EXPECT_EQ(*tab->_slice9_assets,
              (std::vector<std::string>{"pix/pix-ui/img/tab_back.png", "pix/pix-ui/img/tab_back.png",
                                        "pix/pix-ui/img/tab_back.png", "pix/pix-ui/img/tab.png",
                                        "pix/pix-ui/img/tab.png", "pix/pix-ui/img/tab.png"}));
    EXPECT_EQ(tab->get_width(), 120);
    EXPECT_EQ(tab->get_height(), 40);
    // Centred by the constructor at its 20 pixels, and not again at 40 as other buttons are.
    EXPECT_EQ(tab->getCenterLabelOffset()->y, (20 - tab->label->get_height()) * 0.5);
    // Half of 40 is 20 and half of 20 is 10, so with equal labels the plain button's text sits 10
    // pixels lower than the tab's.
    EXPECT_EQ(plain->getCenterLabelOffset()->y, (40 - plain->label->get_height()) * 0.5);

    // A "text" child styles it instead.
    auto styled = text("<tab label='One'><text color='0xff00ff00'/></tab>", true, "tab_menu");
    // The colour is held as a signed int, where 0xff00ff00 is negative, so the expected value
    // needs the same cast.
    EXPECT_EQ(styled->up_color, static_cast<int>(0xff00ff00));
}

TEST_F(ButtonBuilderTest, TheLayoutReleasesTheFramesAButtonCutButNotTheSkinItShows) {
    auto button = text("<button><graphic name='all' image='strip' src_w='18' src_h='18' slice9='6,6,11,11'/></button>");
    ASSERT_TRUE(ui->_assetsToCleanUp);
    // A copy, so the keys can still be checked after cleanup() whatever it does to the layout's
    // own list.
    std::vector<std::string> frames = *ui->_assetsToCleanUp;
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& key : frames) EXPECT_TRUE(PixG::bitmap->checkCache(key)) << key;
    ASSERT_TRUE(button->graphic && button->graphic->key);
    const std::string skin = *button->graphic->key;
    // A frame another sprite shows stays as well.
    auto other = make<PixUISprite>(0, 0, frames[0]);
    // At this point the other sprite is alive and shows frame 0, so that frame is in use while
    // frames 1 and 2 are not.
    ui->cleanup();
    EXPECT_TRUE(PixG::bitmap->checkCache(frames[0]));
    EXPECT_FALSE(PixG::bitmap->checkCache(frames[1]));
    EXPECT_FALSE(PixG::bitmap->checkCache(frames[2]));
    EXPECT_TRUE(PixG::bitmap->checkCache(skin));
    EXPECT_EQ(button->get_width(), 80);
}
