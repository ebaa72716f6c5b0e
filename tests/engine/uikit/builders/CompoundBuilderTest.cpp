// Drop-down menus, numeric steppers and tab menus from layout nodes.
#include "BuildersTestSupport.h"
#include "PixUIButton.h"
#include "PixUIDropDownMenu.h"
#include "PixUINumericStepper.h"
#include "PixUIRegion.h"
#include "PixUISpriteButton.h"
#include "PixUITabMenu.h"
#include "PixReflect.h"
#include "PixUIText.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace builderstest;

namespace {

// Builds the elements that are made of other elements and checks how their parts are found: from
// children of the node, from definitions loaded into the layout beforehand, or from the kit's own
// defaults. Where a definition is used, ui->load() has to come first, because the loaders look it
// up by name in the same layout. Later tests cover what tabs share with one another and press a
// stepper's buttons to see that its value follows.
class CompoundBuilderTest : public BuilderTest {};

// Lists each row as its name and its label's text, in menu order. A row with no name at all shows
// as "?", which sets it apart from one with an empty name; a menu without a list gives an empty
// result.
std::vector<std::pair<std::string, std::string>> entries(const PixUIDropDownMenu& menu) {
    std::vector<std::pair<std::string, std::string>> out;
    if (menu.list)
        for (const auto& row : *menu.list) out.emplace_back(row->name.value_or("?"), row->label->text);
    return out;
}

}  // namespace

TEST_F(CompoundBuilderTest, ADropDownTakesItsEntriesFromDataChildrenBeforeAssets) {
    ui->load(doc("<data><definition name='row' label='Row'/></data>"));
    // The "asset" child names a definition that exists, yet it adds no row, because the node has
    // "data" children. Names are lower-cased, labels are kept as written, and an entry without a
    // name gets an empty one.
    auto menu = ui->_loadDropDownMenu(
        doc("<dropdown><data name='EASY' label='Easy Mode'/><data name='hard' label='HARD'/>"
            "<data label='none'/><asset def='row' name='r'/></dropdown>"));
    EXPECT_EQ(entries(*menu), (std::vector<std::pair<std::string, std::string>>{
                                  {"easy", "Easy Mode"}, {"hard", "HARD"}, {"", "none"}}));
    // The first entry is the selected one when the node says nothing about it.
    EXPECT_EQ(menu->get_selectedId(), "easy");
    EXPECT_EQ(menu->header->background->get_width(), 120);

    // Ready-made rows from definitions, in order, skipping what names none;
    // they never take the definition's params.
    ui->load(doc("<data><definition name='row' label='Row'><param type='int' value='1'/></definition>"
                 "<definition name='other' label='Other'/></data>"));
    // "ROW" finds the definition "row", so the lookup ignores case. The "missing" one is left out
    // without leaving a gap, and a row is named by its "name" or its "id" in lower case.
    auto rows = ui->_loadDropDownMenu(
        doc("<dropdown><asset def='ROW' name='First'/><asset def='missing' name='gone'/>"
            "<asset def='other' id='second'/></dropdown>"));
    ASSERT_TRUE(rows->list);
    ASSERT_EQ(rows->list->size(), 2u);
    EXPECT_EQ((*rows->list)[0]->name, "first");
    EXPECT_EQ((*rows->list)[1]->name, "second");
    EXPECT_TRUE((*rows->list)[0]->params.isNull());
}

TEST_F(CompoundBuilderTest, ADropDownsHeaderPartsComeFromDefinitionsOfTheRightKind) {
    ui->load(doc("<data><definition name='label' text='From def' width='80'/>"
                 "<definition name='textbutton' label='x'/></data>"));
    auto labelled = ui->_loadDropDownMenu(doc("<dropdown label='Pick' label_def='label' button_def='textbutton'/>"));
    ASSERT_TRUE(labelled->header->text);
    // The menu's own "label" replaces the text that came with the definition; without one, as
    // further down, the definition's text stays.
    EXPECT_EQ(labelled->header->text->text, "Pick");
    // A text-label button is no drop button: the header keeps its own.
    ASSERT_TRUE(labelled->header->button);
    EXPECT_EQ(labelled->header->button->label->get_width(), 10);  // the kit's drop mark
    auto unlabelled = ui->_loadDropDownMenu(doc("<dropdown label_def='label'/>"));
    EXPECT_EQ(unlabelled->header->text->text, "From def");
}

TEST_F(CompoundBuilderTest, AStepperReadsItsRangeStackingAndParts) {
    auto bare = ui->_loadNumericStepper(doc("<num_stepper/>"));
    EXPECT_EQ(bare->stepSize, 1);
    EXPECT_EQ(bare->value, 0);
    EXPECT_EQ(bare->min, 0);
    EXPECT_EQ(bare->max, 10);
    EXPECT_EQ(bare->decimals, 0);
    EXPECT_FALSE(bare->isPercent);
    EXPECT_EQ(bare->stack, PixUINumericStepper::STACK_HORIZONTAL);
    EXPECT_TRUE(bare->params.isNull());
    // None of these has a child node here, so the stepper has made all three parts itself.
    EXPECT_TRUE(bare->text_field && bare->button_plus && bare->button_minus);

    struct Case {
        const char* attributes;
        int stack;
    };
    // The word is compared without case, and "stack" is read before "stacking". In the third case
    // "up" is no word for vertical, and because "stack" is present the "v" in "stacking" is not
    // looked at, so the result is horizontal.
    for (const Case& c : std::vector<Case>{{"stack='VERT'", PixUINumericStepper::STACK_VERTICAL},
                                           {"stacking='vertical'", PixUINumericStepper::STACK_VERTICAL},
                                           {"stack='up' stacking='v'", PixUINumericStepper::STACK_HORIZONTAL},
                                           {"stack='v'", PixUINumericStepper::STACK_VERTICAL}})
        EXPECT_EQ(ui->_loadNumericStepper(doc(std::string("<num_stepper ") + c.attributes + "/>"))->stack, c.stack)
            << c.attributes;

    auto full = ui->_loadNumericStepper(
        doc("<num_stepper step='0.5' value='3' min='-2' max='4' decimals='1' percent='true'>"
            "<plus><sprite width='6' height='6'/></plus><param type='string' value='s'/></num_stepper>"));
    EXPECT_EQ(full->stepSize, 0.5);
    EXPECT_EQ(full->value, 3);
    EXPECT_EQ(full->min, -2);
    EXPECT_EQ(full->decimals, 1);
    EXPECT_TRUE(full->isPercent);
    EXPECT_EQ(full->params[0].str(), "s");
    // The plus child is built as a button; its sprite is its label.
    auto plus = std::dynamic_pointer_cast<PixUISpriteButton>(full->button_plus);
    ASSERT_TRUE(plus);
    EXPECT_EQ(plus->label->get_width(), 6);
    // The second argument turns the reading of params off, so the child is there but the stepper
    // has none.
    EXPECT_FALSE(ui->_loadNumericStepper(doc("<num_stepper><param type='int' value='1'/></num_stepper>"), false)
                     ->params.isArray());
}

TEST_F(CompoundBuilderTest, AStepperTakesATextButtonChildAsItsButton) {
    auto stepper = ui->_loadNumericStepper(doc("<num_stepper value='2'><plus label='+'/></num_stepper>"));
    auto plus = std::dynamic_pointer_cast<PixUIButton>(stepper->button_plus);
    ASSERT_TRUE(plus);
    ASSERT_TRUE(plus->label);
    EXPECT_EQ(plus->label->text, "+");
    EXPECT_TRUE(stepper->hasThis(plus));
    EXPECT_FALSE(plus->broadcastToPixUI);
    // Runs the button's click handling without a mouse. The stepper starts at 2 with the default
    // step of 1, so it ends at 3.
    plus->forceStateHandler("click_button");
    EXPECT_EQ(stepper->value, 3);
    // The minus button is the stepper's own.
    EXPECT_TRUE(std::dynamic_pointer_cast<PixUINumericStepper::Button>(stepper->button_minus));

    // Made by name, a text button fits as well.
    auto minus = make<PixUIButton>(0, 0, std::string("-"));
    // The arguments go by position: step 1 and start value 5 come after the two zeros, and the
    // minus button is the eleventh. It is passed as a plain sprite, and the checks below confirm
    // that the stepper keeps that very object as its button.
    auto byName = std::dynamic_pointer_cast<PixUINumericStepper>(
        PixClass::byName("pix.addons.ui.PixUINumericStepper")
            ->create({Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(5), Dynamic(0), Dynamic(10), Dynamic(),
                      Dynamic(), Dynamic(), Dynamic(), Dynamic(std::static_pointer_cast<PixSprite>(minus))}));
    ASSERT_TRUE(byName);
    EXPECT_EQ(std::dynamic_pointer_cast<PixUIButton>(byName->button_minus), minus);
    minus->forceStateHandler("click_button");
    // One step down from 5, which shows that the button passed in is wired to the stepper and not
    // just displayed.
    EXPECT_EQ(byName->value, 4);
    // The field must hand out the text button through reflection too, not just the kind the
    // stepper makes for itself.
    EXPECT_EQ(PixReflect::getField(Dynamic(byName), "button_minus").as<PixUIButton>(), minus);
    // This stepper was made outside the layout, so the test destroys it itself.
    byName->destroy();
}

TEST_F(CompoundBuilderTest, WithoutUseDefTheOtherTabsShareTheFirstTabsLookButNotItsParams) {
    addImage("assets/gfx/tab_skin.png", 8, 8, 0xFFFF00FF);
    auto menu = ui->_loadTabMenu(
        doc("<tab_menu width='200' height='60'>"
            "<tab name='a' label='A' width='30' height='12'><graphic name='up' image='tab_skin'/>"
            "<text color='0xff00ff00' size='12'/><param type='int' value='1'/>"
            "<tooltip text='only a'/></tab>"
            "<tab name='b' label='B'/><tab name='c' label='C'/><group name='a'/></tab_menu>"));
    ASSERT_EQ(menu->_tabs->size(), 3u);
    // Looks for one clearly green pixel: mostly opaque, green above 0xC0, red and blue below 0x40.
    // The limits leave room for softened letter edges and still reject white, black and the
    // magenta of the skin.
    auto green = [](const std::shared_ptr<displaykit::BitmapData>& b) {
        for (int y = 0; y < b->get_height(); y++)
            for (int x = 0; x < b->get_width(); x++) {
                const uint32_t p = b->getPixel32(x, y);
                if ((p >> 24) > 0x80 && ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x40)
                    return true;
            }
        return false;
    };
    for (size_t i = 0; i < 3; i++) {
        auto tab = std::dynamic_pointer_cast<PixUIButton>((*menu->_tabs)[i]);
        ASSERT_TRUE(tab && tab->graphic && tab->label) << i;
        // The first tab's skin, in every state frame.
        EXPECT_EQ(tab->graphic->bitmap->getPixel32(5, 5), 0xFFFF00FFu) << i;
        // The state frames are stacked in one bitmap. The pixel above lies in the first frame and
        // this one in the last, each 5 pixels in from the edge.
        EXPECT_EQ(tab->graphic->bitmap->getPixel32(5, tab->graphic->bitmap->get_height() - 5), 0xFFFF00FFu) << i;
        // Its label style: the text drawn in green.
        ASSERT_TRUE(tab->label->graphic) << i;
        EXPECT_TRUE(green(tab->label->graphic->bitmap)) << i;
        EXPECT_EQ(tab->name, std::string(1, char('a' + i)));
    }
    auto tab = [&](size_t i) { return std::dynamic_pointer_cast<PixUIButton>((*menu->_tabs)[i]); };
    // Only the first tab's node has a param, and it must stay there: if it were shared with the
    // look, the other tabs would report the first one's value.
    ASSERT_TRUE(tab(0)->params.isArray());
    EXPECT_TRUE(tab(1)->params.isNull());
    EXPECT_TRUE(tab(2)->params.isNull());
}

TEST_F(CompoundBuilderTest, OtherTabsTakeOnlyTheFirstTabsAttributes) {
    // Four tab nodes make three tabs, because the one with neither a name nor an id is left out.
    // Tab "b" has no width and takes 50 from the first; "c" has its own 70 and keeps it.
    auto menu = ui->_loadTabMenu(
        doc("<tab_menu width='300' height='90' back_type='region' spacing='0' tab_x='4'>"
            "<tab name='a' label='A' width='50'><param type='int' value='1'/><tooltip text='only a'/></tab>"
            "<tab name='b' label='B'/><tab label='unnamed'/><tab id='c' width='70'/>"
            "<stacking toggled='BACK'/><group name='a'/><group id='b'/></tab_menu>"));
    ASSERT_EQ(menu->_tabs->size(), 3u);
    auto tab = [&](size_t i) { return std::dynamic_pointer_cast<PixUIButton>((*menu->_tabs)[i]); };
    EXPECT_EQ(tab(0)->get_width(), 50);
    EXPECT_EQ(tab(1)->get_width(), 50);  // inherited
    EXPECT_EQ(tab(2)->get_width(), 70);
    EXPECT_EQ(tab(1)->label->text, "B");
    // The first tab's params are its own, once; the others have none.
    ASSERT_TRUE(tab(0)->params.isArray());
    EXPECT_EQ(tab(0)->params.size(), 1u);
    EXPECT_TRUE(tab(1)->params.isNull());
    // The first tab has a width: "stretch_tabs" stays as read.
    EXPECT_FALSE(menu->_stretch_tabs);
    EXPECT_EQ(menu->_tab_spacing, 0);
    EXPECT_EQ(menu->_tab_offset->x, 4);
    // Only the toggled side is given, and it is lower-cased; the other side falls back to "back"
    // as well.
    EXPECT_EQ(*menu->_tab_stacking, (std::vector<std::string>{"back", "back"}));
    // A region back of its own default size, not the menu's.
    EXPECT_TRUE(std::dynamic_pointer_cast<PixUIRegion>(menu->_back));
    EXPECT_EQ(menu->_back->get_width(), 16);
    // Both pages count, the one known by "name" and the one known by "id".
    EXPECT_EQ(menu->_tab_groups->size(), 2u);
}

TEST_F(CompoundBuilderTest, TheLastUseDefOfTheTabsIsEveryTabsDefinition) {
    ui->load(doc("<data><definition name='A' width='40'/><definition name='b' width='60'>"
                 "<text color='0xff00ff00'/></definition></data>"));
    // The tabs name two definitions, and the later "b" wins. So "x", which asks for the 40-wide
    // "A", is 60 wide, and so is "z", which asks for none.
    auto menu = ui->_loadTabMenu(
        doc("<tab_menu width='200' height='50'><tab name='x' use_def='A'/><tab name='y' use_def='b'/>"
            "<tab name='z'/></tab_menu>"));
    ASSERT_EQ(menu->_tabs->size(), 3u);
    for (const auto& t : *menu->_tabs) {
        auto tab = std::dynamic_pointer_cast<PixUIButton>(t);
        EXPECT_EQ(tab->get_width(), 60);
        // Styled by the definition's text child: not whitened.
        EXPECT_EQ(tab->up_color, static_cast<int>(0xff00ff00));
    }
    EXPECT_FALSE(menu->_stretch_tabs);
    EXPECT_FALSE(menu->_tab_spacing);
    // A definition name that finds none: no tab definition, so stretched white tabs.
    auto loose = ui->_loadTabMenu(doc("<tab_menu><tab name='x' use_def='none' width='40'/></tab_menu>"));
    // The tab's own width of 40 does not prevent the stretching here, unlike the width of the
    // first tab in the test without "use_def".
    EXPECT_TRUE(loose->_stretch_tabs);
    auto tab = std::dynamic_pointer_cast<PixUIButton>((*loose->_tabs)[0]);
    EXPECT_EQ(uint32_t(tab->label->color) & 0xFFFFFF, 0xffffffu);
}
