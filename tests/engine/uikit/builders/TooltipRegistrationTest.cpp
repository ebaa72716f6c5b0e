// Tooltips registered by the layout with the innermost UI state's tooltip
// manager, a check box's for its button and each radio's for that radio.
#include "BuildersTestSupport.h"
#include "PixUICheckBox.h"
#include "PixUIRadioGroup.h"
#include "PixUIState.h"
#include "PixUITooltipManager.h"
#include "RunningGameTest.h"
#include "TooltipData.h"

namespace {

// Loads widgets from markup into a running UI state and checks which buttons their tooltips are
// filed under. The state's own manager and layout are used, and registrations pile up in
// manager->list, so the size checks depend on the order of the loads.
class TooltipRegistrationTest : public RunningGameTest {};

}  // namespace

TEST_F(TooltipRegistrationTest, TooltipsGoToTheInnermostUIStatesManager) {
    startGame(&PixUIState::staticClass());
    auto state = std::dynamic_pointer_cast<PixUIState>(PixG::get_state());
    ASSERT_TRUE(state);
    ASSERT_TRUE(state->tooltips);
    auto manager = state->tooltips;
    PixUI::Ptr ui = state->_ui;

    auto doc = windowkit::XmlDocument::parse(
        "<data><checkbox><tooltip text='box'/></checkbox>"
        "<radio_group><radio id='a'><tooltip text='for a'/></radio><radio id='b'/>"
        "<radio id='c'><tooltip text='for c'/></radio></radio_group><checkbox/></data>");
    auto root = doc.firstElement();
    auto checkNode = root.elements("checkbox")[0];
    auto box = ui->_loadCheckBox(checkNode);
    ui->_loadTooltip(box, checkNode);
    ASSERT_EQ(manager->list.size(), 1u);
    // The entry is keyed by the box's inner button, not by the box itself.
    EXPECT_EQ(manager->findBtn(box->button.get()), 0);
    EXPECT_EQ(manager->list[0]->data->title, "box");

    // Nothing for an element without a tooltip child.
    ui->_loadTooltip(box, root.elements("checkbox")[1]);
    EXPECT_EQ(manager->list.size(), 1u);

    auto group = ui->_loadRadioGroup(root.firstElement("radio_group"));
    // One entry from the check box plus two from radios a and c; loading the group registers these
    // without a separate _loadTooltip call.
    ASSERT_EQ(manager->list.size(), 3u);
    for (const auto& radio : group->getRadios()) {
        const int at = manager->findBtn(radio->button.get());
        // The distance from the first radio gives the index, so radio must stay a reference into
        // the group's list; a copy would have an unrelated address.
        const std::string id = *group->getId(int(&radio - &group->getRadios()[0]));
        if (id == "b") {
            EXPECT_EQ(at, -1);
            continue;
        }
        ASSERT_GE(at, 0) << id;
        EXPECT_EQ(manager->list[size_t(at)]->data->title, "for " + id);
    }
}
