// Check boxes and radio groups from layout nodes: images, labels, label
// style and offsets, the order of radios and a group's fixed size.
#include "BuildersTestSupport.h"
#include "PixGraphic.h"
#include "PixUI9SliceSprite.h"
#include "PixUICheckBox.h"
#include "PixUIRadioGroup.h"
#include "PixUIText.h"

using namespace builderstest;

namespace {

// Builds check boxes and radio groups straight from XML nodes and compares their fields with the
// attributes and children given. The layout's own loaders are called without loading a whole
// document, so each test sees one element at a time. Images are told apart by their graphic's
// cache key, which keyOf() reads from a sprite.
class ChoiceBuilderTest : public BuilderTest {
protected:
    // Gives "" when the sprite, its graphic or the key is missing, so a search for a path in it
    // fails the check instead of crashing the test.
    static std::string keyOf(const PixSprite::Ptr& sprite) {
        return sprite && sprite->graphic && sprite->graphic->key ? *sprite->graphic->key : "";
    }
};

}  // namespace

TEST_F(ChoiceBuilderTest, ABareCheckBoxIsUncheckedWithAnEmptyLabelAndTheKitsImages) {
    auto box = ui->_loadCheckBox(doc("<checkbox/>"));
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(box->mark->visible);
    EXPECT_EQ(box->get_text(), "");
    // Without a "label_width" the label gets 100 pixels, added to the box image and the space
    // beside it.
    EXPECT_EQ(box->max_width, box->box->get_width() + box->box_space + 100);
    EXPECT_NE(keyOf(box->box).find("pix/pix-ui/img/check_box.png"), std::string::npos) << keyOf(box->box);
    EXPECT_NE(keyOf(box->mark).find("pix/pix-ui/img/check_mark.png"), std::string::npos) << keyOf(box->mark);
    EXPECT_EQ(box->textX, 0);
    EXPECT_EQ(box->textY, 0);
    EXPECT_EQ(box->params.size(), 1u);  // the box's own "checked" entry
}

TEST_F(ChoiceBuilderTest, ACheckBoxReadsItsLabelStateImagesOffsetsAndStyle) {
    addImage("assets/gfx/mybox.png", 12, 12, 0xFF00FF00);
    // "MyBox" is lower-cased before it is looked up, which is why it finds mybox.png.
    auto box = ui->_loadCheckBox(
        doc("<checkbox label='Mute' checked='true' label_width='60.9' box_src='MyBox' text_x='3' "
            "text_y='-2'><box src='other'/><text color='0xff0000ff'/><param type='int' value='7'/></checkbox>"));
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(box->mark->visible);
    EXPECT_EQ(box->get_text(), "Mute");
    // 12 is the width of the test's box image, and the label width of 60.9 is cut to 60.
    EXPECT_EQ(box->max_width, 12 + box->box_space + 60);
    // The attribute wins over the child.
    EXPECT_NE(keyOf(box->box).find("assets/gfx/mybox.png"), std::string::npos) << keyOf(box->box);
    EXPECT_EQ(box->textX, 3);
    EXPECT_EQ(box->textY, -2);
    EXPECT_EQ(box->button->up_color, static_cast<int>(0xff0000ff));
    // The layout's own param comes first and the box's "checked" entry follows it, so index 0 is
    // the 7 from the node.
    ASSERT_EQ(box->params.size(), 2u);
    EXPECT_EQ(box->params[0].asInt(), 7);

    // A child image is a 9-slice sprite only with a "slice9".
    auto sliced = ui->_loadCheckBox(doc("<checkbox><box src='mybox' slice9='2,2,8,8' width='20' height='20'/>"
                                        "<check src='mybox'/></checkbox>"));
    // The "box" child has a slice9 and is stretched to its 20 x 20; the "check" child names the
    // same image without one and stays a plain sprite.
    EXPECT_TRUE(std::dynamic_pointer_cast<PixUI9SliceSprite>(sliced->box));
    EXPECT_EQ(sliced->box->get_width(), 20);
    EXPECT_FALSE(std::dynamic_pointer_cast<PixUI9SliceSprite>(sliced->mark));
    EXPECT_NE(keyOf(sliced->mark).find("assets/gfx/mybox.png"), std::string::npos) << keyOf(sliced->mark);
}

TEST_F(ChoiceBuilderTest, RadiosComeInReverseAndATextChildStylesEveryOne) {
    auto group = ui->_loadRadioGroup(
        doc("<radio_group label_width='80' text_x='4'><radio name='A' label='First'/><radio id='b' label='Second'/>"
            "<radio name='c' label='Third'/><text color='0xff00ff00' size='12'/>"
            "<param type='string' value='p'/></radio_group>"));
    // An id may come from "name" or "id" and is lower-cased, so "A" becomes "a". Ids and labels
    // are reversed together, which keeps each label with its radio.
    EXPECT_EQ(group->_ids, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(group->_labels, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(group->_label_width, 80);
    EXPECT_EQ(group->_width, 11);
    EXPECT_EQ(group->_height, 11);
    EXPECT_EQ(group->_y_space, 25);
    ASSERT_TRUE(group->params.isArray());
    EXPECT_EQ(group->params[0].str(), "p");
    for (const auto& radio : group->getRadios()) {
        EXPECT_EQ(radio->button->up_color, static_cast<int>(0xff00ff00));
        // A radio keeps text_x with its sign, unlike a button, where 4 would be stored as -4.
        EXPECT_EQ(radio->textX, 4);
    }
    ASSERT_TRUE(group->activeStyle);
    EXPECT_EQ(group->activeStyle->checkColor, PixColor(0xffffff));
    EXPECT_FALSE(group->fixedSize);
    // Without a radio box image the group keeps both of its own.
    auto dotOnly = ui->_loadRadioGroup(doc("<radio_group dot_src='dot'><radio id='x'/></radio_group>"));
    // The "dot" image was never registered; the group does not take it up, since a dot alone is
    // not enough to replace the pair.
    EXPECT_EQ(dotOnly->_dot_asset, "pix/pix-ui/img/radio_dot.png");
    EXPECT_EQ(dotOnly->activeStyle, nullptr);
}

TEST_F(ChoiceBuilderTest, ARadioGroupTakesAFixedSizeOnlyFromTheSidesItIsGiven) {
    struct Case {
        const char* attributes;
        bool fixed;
    };
    // A zero counts as no size, and one side above zero is enough to fix the group.
    for (const Case& c : std::vector<Case>{{"width='0' height='0'", false}, {"height='40'", true},
                                           {"width='90'", true}}) {
        auto group = ui->_loadRadioGroup(doc(std::string("<radio_group ") + c.attributes +
                                             "><radio id='a'/><radio id='b'/></radio_group>"));
        EXPECT_EQ(group->fixedSize, c.fixed) << c.attributes;
    }
    auto sized = ui->_loadRadioGroup(doc("<radio_group height='40'><radio id='a'/><radio id='b'/></radio_group>"));
    // The given height is the group's height, not the height its two radios would add up to.
    EXPECT_EQ(sized->get_height(), 40);
}
