// The radio group: labels and placement, selection by click and by setter,
// shrinking the choices, and clicks while it is not clickable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClosureWatch.h"
#include "MenusTestSupport.h"
#include "PixUIRadioGroup.h"

using namespace menustest;

namespace {

// Clicks are made on a radio's inner button, and the result is read from the checked flags. Those
// marks are compared apart from the group's selected index because the two can differ.
class RadioGroup : public MenuGameTest {
protected:
    // A click as the pointer gives it: the radio's invisible button is released.
    static void click(const PixUICheckBox::Ptr &radio) { radio->button->forceStateHandler("click_button"); }
    // One flag for each radio in order, so a single comparison shows both which radio is checked
    // and that the others are not.
    static std::vector<bool> marks(PixUIRadioGroup &g) {
        std::vector<bool> out;
        for (auto &r : g.getRadios()) out.push_back(r->checked);
        return out;
    }
};

}  // namespace

TEST_F(RadioGroup, LabelsFallBackToIdsAndRadiosStand25Apart) {
    auto g = make<PixUIRadioGroup>(30, 40, PixUIRadioGroup::Strings{"a", "b", "c"},
                                   PixUIRadioGroup::Strings{"First"});
    ASSERT_EQ(g->get_numRadios(), 3);
    auto &radios = g->getRadios();
    EXPECT_EQ(radios[0]->get_text(), "First");
    // There is one label for three ids, so the remaining radios show their id in angle brackets.
    EXPECT_EQ(radios[1]->get_text(), "<b>");
    EXPECT_EQ(radios[2]->get_text(), "<c>");
    EXPECT_EQ(radios[0]->x, 30);
    // Each radio stands 25 below the one before: 40, 65, 90.
    EXPECT_EQ(radios[0]->y, 40);
    EXPECT_EQ(radios[1]->y, 65);
    EXPECT_EQ(radios[2]->y, 90);
    // The index starts at 0, yet no radio is checked. Code that needs to know what is displayed
    // cannot rely on the index alone here.
    EXPECT_EQ(g->_selected, 0);
    EXPECT_EQ(marks(*g), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(g->getLabel(-1));
    // The bracketed id that radio 1 shows is not a label: asking for its label gives nothing.
    EXPECT_FALSE(g->getLabel(1));
    // The number of radios is one past the last index, so the update is refused and reported as
    // false.
    EXPECT_FALSE(g->updateLabel(g->get_numRadios(), "x"));
    EXPECT_TRUE(g->updateLabel(2, "Third"));
    EXPECT_EQ(radios[2]->get_text(), "Third");
    g->destroy();
}

TEST_F(RadioGroup, AClickChecksOnlyThatRadioCallsBackAndReports) {
    std::vector<std::string> log;
    auto g = make<PixUIRadioGroup>(
        0, 0, PixUIRadioGroup::Strings{"a", "b", "c"}, std::nullopt,
        PixUIRadioGroup::Callback([&](const std::string &id) { log.push_back("callback " + id); }));
    g->set_params(Dynamic::array({Dynamic("p")}));
    state->onEvent = [&](const Got &e) { log.push_back(e.name + " " + e.data.str()); };
    click(g->getRadios()[1]);
    EXPECT_EQ(marks(*g), (std::vector<bool>{false, true, false}));
    click(g->getRadios()[1]);  // the selected radio stays selected
    EXPECT_EQ(marks(*g), (std::vector<bool>{false, true, false}));
    click(g->getRadios()[2]);
    EXPECT_EQ(marks(*g), (std::vector<bool>{false, false, true}));
    std::vector<std::string> mine;
    // Keeps the group's own two kinds of entry, so that other widget events in the log do not
    // disturb the comparison.
    for (auto &l : log)
        if (l.rfind("callback", 0) == 0 || l.rfind("click_radio_group", 0) == 0) mine.push_back(l);
    // Clicking the selected radio again still calls back and reports, so three clicks give three
    // pairs, with the callback first in each.
    EXPECT_EQ(mine, (std::vector<std::string>{"callback b", "click_radio_group b", "callback b",
                                              "click_radio_group b", "callback c", "click_radio_group c"}));
    for (auto &e : got())
        if (e.name == "click_radio_group") EXPECT_EQ(e.params.toJson(), "[\"p\"]");
    EXPECT_EQ(g->get_selectedId(), "c");
    g->destroy();
}

TEST_F(RadioGroup, ACallbackMayDestroyItsGroupWhichThenReportsNothing) {
    // The destroy releases the callback while it runs: it outlives its call.
    static ClosureWatch callback;
    // Declared ahead of make because the callback captures it by reference; it is empty until make
    // returns.
    std::shared_ptr<PixUIRadioGroup> g;
    g = make<PixUIRadioGroup>(0, 0, PixUIRadioGroup::Strings{"a", "b"}, std::nullopt,
                              PixUIRadioGroup::Callback([&g, token = callback.token()](const std::string &) {
                                  g->destroy();
                                  // Records whether the closure still lives after the destroy has
                                  // made the group let go of it.
                                  callback.check();
                              }));
    // Held as the stage's release listener holds it.
    auto button = g->getRadios()[1]->button;
    got().clear();
    button->forceStateHandler("click_button");
    EXPECT_EQ(callback.aliveAtCheck(), true);
    EXPECT_FALSE(callback.alive());
    EXPECT_FALSE(g->exists);
    // Looks for the group's event by name and does not demand an empty log, as other widgets may
    // report too.
    for (auto &e : got()) EXPECT_NE(e.name, "click_radio_group");
}

TEST_F(RadioGroup, SettersSelectWithoutReportingAndShrinkingHidesTheRest) {
    auto g = make<PixUIRadioGroup>(0, 0, PixUIRadioGroup::Strings{"a", "b", "c", "d", "e"});
    // Five radios have the indices 0 to 4, so 5 selects nothing: the index becomes -1, the id is
    // absent and no radio is checked.
    EXPECT_EQ(g->set_selectedIndex(5), -1);
    EXPECT_EQ(g->_selected, -1);
    EXPECT_FALSE(g->get_selectedId());
    EXPECT_EQ(marks(*g), (std::vector<bool>(5, false)));
    EXPECT_EQ(g->set_selectedId(std::string("d")), "d");
    EXPECT_EQ(g->get_selectedIndex(), 3);
    // An unknown id clears the selection that "d" had made. This differs from the drop-down menu,
    // which keeps its selection in that case.
    EXPECT_FALSE(g->set_selectedId(std::string("zz")));
    EXPECT_EQ(marks(*g), (std::vector<bool>(5, false)));
    for (auto &e : got()) EXPECT_NE(e.name, "click_radio_group");

    g->updateRadios({"a", "b"}, {});
    // Shrinking hides radios 2 to 4 but keeps them, so the number of radios still counts the
    // hidden ones. Visibility has to be asked for each index.
    EXPECT_EQ(g->get_numRadios(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g->getIsVisible(i), i < 2) << i;
    EXPECT_FALSE(g->getIsVisible(5));
    g->destroy();
}

TEST_F(RadioGroup, ClicksWhileNotClickableLeaveTheMarksShowingTheSelection) {
    int calls = 0;
    auto g = make<PixUIRadioGroup>(0, 0, PixUIRadioGroup::Strings{"a", "b"}, std::nullopt,
                                   PixUIRadioGroup::Callback([&](const std::string &) { ++calls; }));
    // Gives the marks a known state first, so there is something that a refused click could spoil.
    g->set_selectedIndex(0);
    g->set_clickable(false);
    g->updateActives();  // the radios are active again, the group still not
                         // clickable
    click(g->getRadios()[1]);
    // One click is on the unchecked radio and one on the checked, so neither may a mark appear nor
    // the existing one vanish.
    click(g->getRadios()[0]);
    EXPECT_EQ(marks(*g), (std::vector<bool>{true, false}));
    EXPECT_EQ(g->get_selectedIndex(), 0);
    EXPECT_EQ(calls, 0);
    g->destroy();
}

TEST_F(RadioGroup, MadeByNameItTakesItsCallback) {
    std::vector<std::string> chosen;
    Dynamic callback = PixFunction::value(
        [&](const PixFunction::Args &a) {
            chosen.push_back(a.empty() ? "?" : a[0].str());
            return Dynamic();
        },
        "chosen");
    // An empty Dynamic fills the place of the labels, so that the callback arrives as the fifth
    // argument.
    auto g = std::dynamic_pointer_cast<PixUIRadioGroup>(PixClass::byName("pix.addons.ui.PixUIRadioGroup")
                                                            ->create({Dynamic(0), Dynamic(0),
                                                                      Dynamic::array({Dynamic("a"), Dynamic("b")}),
                                                                      Dynamic(), callback}));
    ASSERT_TRUE(g);
    click(g->getRadios()[1]);
    EXPECT_EQ(chosen, (std::vector<std::string>{"b"}));
    g->destroy();
}
