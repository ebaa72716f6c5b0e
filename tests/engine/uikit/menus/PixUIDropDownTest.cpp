// The drop-down header and menu: layout, direction, choosing, closing,
// focus, selection and replacing the items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClosureWatch.h"
#include "MenusTestSupport.h"
#include "PixUIButton.h"
#include "PixUIDropDownHeader.h"
#include "PixUIDropDownMenu.h"
#include "PixUI9SliceSprite.h"
#include "PixUIText.h"
#include "displaykit/geom/Rectangle.h"

using namespace menustest;

namespace {

using Menu = PixUIDropDownMenu;

// Passing true names the items by index, so items({"a", "b"}) gives the names "0" and "1". This is
// why the tests below expect ids such as "1" where the label reads "b".
Menu::Items items(std::vector<std::string> labels) { return Menu::makeStrIdLabelArray(labels, true); }

// Where the button's art is drawn: its position less its drawing offset.
double artX(PixUISpriteButton &b) { return b.x - b.offset->x; }

// Adds nothing to its base, whose SetUp starts a new state and clears got(). That log is static
// and shared by the tests, so without the clearing one test would see another's events.
class DropDown : public MenuGameTest {};

// A sprite that counts the calls of its destroy.
template <class T>
class CountedDestroy : public T {
public:
    // The counter belongs to the test, so it can be read after the sprite is gone but must outlive
    // it. It is null until init, and destroy uses it unchecked, so init has to come first.
    int *calls = nullptr;
    template <class... A>
    void init(int *Calls, A &&...args) {
        // Stored before the base's init, so that the pointer is already set should that init lead
        // to a destroy.
        calls = Calls;
        T::init(std::forward<A>(args)...);
    }
    void destroy() override {
        // Counted before the base runs, so a repeated destroy is counted even where the base would
        // have nothing left to do.
        ++*calls;
        T::destroy();
    }
};

}  // namespace

TEST_F(DropDown, HeaderLaysOutBoxButtonAndText) {
    auto h = make<PixUIDropDownHeader>();
    EXPECT_EQ(h->background->get_width(), 120);
    EXPECT_EQ(h->background->get_height(), 20);
    EXPECT_EQ(h->button->x, 0);
    EXPECT_EQ(h->button->get_width(), 120);
    // The button covers the full 120 for clicks, but its art is one 20 wide frame at the right
    // end: 120 - 20 = 100. The drawing offset makes the difference, since the button's x stays 0.
    EXPECT_EQ(artX(*h->button), 100);
    EXPECT_EQ(h->button->frameWidth, 20);
    EXPECT_EQ(h->text->x, 2);
    EXPECT_EQ(h->text->y, 4);
    EXPECT_EQ(uint32_t(h->text->color), 0xFF000000u);

    auto wide = make<PixUIDropDownHeader>(200);
    EXPECT_EQ(wide->background->get_width(), 200);
    EXPECT_EQ(wide->button->get_width(), 200);
    // With a width of 200 the art moves along to 200 - 20 = 180.
    EXPECT_EQ(artX(*wide->button), 180);

    auto box = make<PixSprite>();
    // A box 30 high gives a square art frame of 30 x 30, so the art starts at 120 - 30 = 90 and
    // not at 100.
    box->makeGraphic(120, 30, 0xFF808080);
    auto label = make<PixUIText>(0, 0, 100, std::string("x"), 12);
    label->set_font(std::string("Nokia Cellphone FC Small"));
    // Read back before the header takes the label, so the later check compares what the label held
    // and not the string passed in.
    const auto font = label->get_font();
    auto tall = make<PixUIDropDownHeader>(120, box, label);
    EXPECT_EQ(tall->button->frameWidth, 30);
    EXPECT_EQ(tall->button->frameHeight, 30);
    EXPECT_EQ(artX(*tall->button), 90);
    // The header uses the given label itself. It keeps the label's size and font, yet places it at
    // 2, 4 and paints it black, as it does with its own text.
    EXPECT_EQ(tall->text, label);
    EXPECT_EQ(label->get_size(), 12);
    EXPECT_EQ(label->get_font(), font);
    EXPECT_EQ(label->x, 2);
    EXPECT_EQ(label->y, 4);
    EXPECT_EQ(uint32_t(label->color), 0xFF000000u);
    for (auto &hd : {h, wide, tall}) hd->destroy();
}

TEST_F(DropDown, ItemsFromTextsAndTheFirstItemSelected) {
    // With true the names are the indices. Without it, as in byText below, the text serves as both
    // name and label.
    auto byIndex = Menu::makeStrIdLabelArray({"a", "b"}, true);
    ASSERT_EQ(byIndex.size(), 2u);
    EXPECT_EQ(byIndex[0]->name, "0");
    EXPECT_EQ(byIndex[1]->name, "1");
    EXPECT_EQ(byIndex[1]->label, "b");
    auto byText = Menu::makeStrIdLabelArray({"a", "b"});
    EXPECT_EQ(byText[0]->name, "a");
    EXPECT_EQ(byText[1]->name, "b");

    auto menu = make<Menu>(10, 100, byIndex);
    EXPECT_EQ(menu->header->text->text, "a");
    EXPECT_EQ(menu->get_selectedId(), "0");
    EXPECT_EQ(menu->get_selectedLabel(), "a");
    menu->destroy();

    auto empty = make<Menu>(0, 0, Menu::Items{});
    EXPECT_EQ(empty->header->text->text, "");
    // With no items the id is absent, which differs from an empty string. Setting an empty list
    // again must not select anything either.
    EXPECT_FALSE(empty->get_selectedId());
    empty->setData(Menu::Items{});
    EXPECT_FALSE(empty->get_selectedId());
    empty->destroy();
}

TEST_F(DropDown, TheListOpensDownWhenThereIsRoomElseUpAndRowsFitTheHeader) {
    auto down = make<Menu>(10, 100, items({"a", "b", "c", "d", "e"}));
    down->showList(true);
    // The panel starts under the header, 100 + 20 = 120, and five rows of 20 make it 100 high.
    // That ends at 220, well inside the 720 high game.
    EXPECT_EQ(down->dropPanel->y, 120);
    EXPECT_EQ(down->dropPanel->get_height(), 100);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(down->getBtnByIndex(k)->y, 120 + 20 * k);
    auto row = down->getBtnByIndex(0);
    // Rows sit one pixel inside the panel: x is 10 + 1, the width 120 - 2 and the height 20 - 1.
    // Their spacing stays 20, which leaves one pixel between neighbours.
    EXPECT_EQ(row->x, 11);
    EXPECT_EQ(row->get_width(), 118);
    EXPECT_EQ(row->get_height(), 19);
    // The literals do not fit a signed int, so they are cast to compare equal with the signed
    // colour fields.
    EXPECT_EQ(row->up_color, static_cast<int>(0xFF000000u));
    EXPECT_EQ(row->over_color, static_cast<int>(0xFFFFFFFFu));
    EXPECT_EQ(row->down_color, static_cast<int>(0xFFFFFFFFu));
    EXPECT_FALSE(row->broadcastToPixUI);
    down->showList(false);

    auto up = make<Menu>(10, 620, items({"a", "b", "c", "d", "e"}));
    // Opening down would end at 620 + 20 + 100 = 740, past the game's 720, so the panel goes above
    // the header at 620 - 100 = 520.
    EXPECT_TRUE(up->dropsUp());
    EXPECT_EQ(up->dropPanel->y, 520);
    // A fixed direction overrides the room check: the panel goes to 620 + 20 = 640 although it
    // then runs past the bottom.
    up->set_dropDirection(PixUIDropDownMenuDropDirection::Down);
    EXPECT_EQ(up->dropPanel->y, 640);

    // A menu moved after it was made opens by where it stands when it opens.
    down->set_y(650);
    down->showList(true);
    // At 650 the list would end at 770 if it opened down, so it opens up and its lower edge meets
    // the menu's top at 650.
    EXPECT_EQ(down->dropPanel->y + down->dropPanel->get_height(), 650);
    down->showList(false);
    for (auto &m : {down, up}) m->destroy();
}

TEST_F(DropDown, ClickingARowSelectsClosesCallsBackThenReports) {
    // The callback and the state's events write to the same log, so comparing the whole vector
    // also fixes their order: the callback comes first, then the report.
    std::vector<std::string> log;
    auto menu = make<Menu>(10, 100, items({"a", "b", "c"}),
                           Menu::Callback([&](const std::string &id) { log.push_back("callback " + id); }));
    menu->set_params(Dynamic::array({Dynamic("p")}));
    state->onEvent = [&](const Got &g) { log.push_back(g.name + " " + g.data.str()); };
    state->_ui->add(menu);
    menu->showList(true);
    // Drives the row's button handler directly, so this test needs neither a mouse position nor
    // frames.
    menu->getBtnByIndex(1)->forceStateHandler("click_button");
    EXPECT_EQ(log, (std::vector<std::string>{"callback 1", "click_dropdown 1"}));
    // Searched by name because got() also holds events from before onEvent was set, which the
    // local log does not have.
    auto click =
        std::find_if(got().begin(), got().end(), [](const Got &g) { return g.name == "click_dropdown"; });
    ASSERT_NE(click, got().end());
    EXPECT_EQ(click->params.toJson(), "[\"p\"]");
    EXPECT_EQ(click->sender.as<Menu>(), menu);
    // Rows are made with broadcastToPixUI off, so the state hears the menu's click_dropdown and
    // not a second event from the row's button.
    for (auto &g : got()) EXPECT_NE(g.name, "click_button");
    EXPECT_FALSE(menu->dropPanel->visible);
    EXPECT_FALSE(menu->getBtnByIndex(0)->visible);
    EXPECT_EQ(menu->get_selectedId(), "1");
    EXPECT_EQ(menu->header->text->text, "b");

    log.clear();
    // Turning the broadcast off silences the report to the state, while the callback still runs.
    menu->broadcastToPixUI = false;
    menu->showList(true);
    menu->getBtnByIndex(2)->forceStateHandler("click_button");
    EXPECT_EQ(log, (std::vector<std::string>{"callback 2"}));
}

TEST_F(DropDown, AFreshPressOutsideClosesButAPressOnTheHeaderDoesNot) {
    int calls = 0;
    auto menu =
        make<Menu>(100, 100, items({"a", "b"}), Menu::Callback([&](const std::string &) { ++calls; }));
    state->add(menu);
    auto stage = displaykit::Lib::stage();
    menu->showList(true);
    // The header spans 100 to 220 across and 100 to 120 down, so this point lies on it. The press
    // and the release are sent in separate frames to check the panel after each.
    stage->setMousePosition(110, 105);
    sendMouse(displaykit::MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(menu->dropPanel->visible);  // a press on the header is a press on the menu
    sendMouse(displaykit::MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(menu->dropPanel->visible);  // the release completes a click on its button, which closes it

    menu->showList(true);
    // Far from both the header and the list, which ends at 160. The press alone closes the list,
    // before the button is released.
    stage->setMousePosition(900, 600);
    sendMouse(displaykit::MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_FALSE(menu->dropPanel->visible);
    // Closing this way chooses nothing: the first item stays selected and the callback has not
    // run.
    EXPECT_EQ(menu->get_selectedId(), "0");
    EXPECT_EQ(calls, 0);
    sendMouse(displaykit::MouseEvent::MOUSE_UP);
    frame();
}

TEST_F(DropDown, WhileOpenTheLayoutsOtherClickablesAreSuspendedAndDestroyReleasesThem) {
    auto menu = make<Menu>(10, 10, items({"a", "b"}));
    auto other = make<PixUIButton>(300, 300, std::string("other"));
    state->_ui->add(menu);
    state->_ui->add(other);
    menu->showList(true);
    // Opening takes the focus, which suspends the other widget. The menu's own header button is
    // spared, so that a click on it can still close the list.
    EXPECT_TRUE(other->skipButtonUpdate);
    EXPECT_FALSE(menu->header->button->skipButtonUpdate);
    menu->showList(false);
    EXPECT_FALSE(other->skipButtonUpdate);

    menu->showList(true);
    EXPECT_TRUE(other->skipButtonUpdate);
    // The menu is taken out while its list is still open, with no showList(false). The other
    // button must not stay suspended, and the focus must not keep pointing at a destroyed menu.
    state->_ui->remove(menu, true);
    menu->destroy();
    EXPECT_FALSE(other->skipButtonUpdate);
    EXPECT_FALSE(state->_ui->focus);
}

TEST_F(DropDown, SelectionByIdAndLabelTakesTheFirstMatchAndIgnoresUnknownOnes) {
    // Two items share a label but have different names, so a lookup by label has more than one
    // possible answer.
    auto menu = make<Menu>(
        0, 0,
        Menu::Items{std::make_shared<StrNameLabel>("x", "same"), std::make_shared<StrNameLabel>("y", "same"),
                    std::make_shared<StrNameLabel>("z", "other")});
    // Moves the selection to "z" first. "x" is selected from the start, so asking for "same"
    // straight away would not show that the setter did anything.
    menu->set_selectedLabel(std::string("other"));
    EXPECT_EQ(menu->get_selectedId(), "z");
    menu->set_selectedLabel(std::string("same"));
    EXPECT_EQ(menu->get_selectedId(), "x");
    // Neither the unknown label nor the unknown id clears the selection, and the header text stays
    // as it was.
    menu->set_selectedLabel(std::string("none"));
    menu->set_selectedId(std::string("none"));
    EXPECT_EQ(menu->get_selectedId(), "x");
    EXPECT_EQ(menu->header->text->text, "same");
    // The second item labelled "same" can be reached by its id, though a lookup by label stops at
    // "x".
    menu->set_selectedId(std::string("y"));
    EXPECT_EQ(menu->get_selectedId(), "y");
    EXPECT_EQ(menu->get_selectedLabel(), "same");
    // Valid indices are 0 to 2. The values just outside give an empty pointer, so callers have to
    // test the result.
    EXPECT_FALSE(menu->getBtnByIndex(-1));
    EXPECT_FALSE(menu->getBtnByIndex(3));
    EXPECT_FALSE(menu->getBtnById("none"));
    // Renames the row of "z". The header shows the selected "y", so its text must not change.
    menu->changeLabelById("z", "renamed");
    EXPECT_EQ(menu->getBtnByIndex(2)->label->text, "renamed");
    EXPECT_EQ(menu->header->text->text, "same");
    menu->destroy();
}

TEST_F(DropDown, NewDataReusesRowsDestroysTheSurplusAndAppendsHiddenRows) {
    auto menu = make<Menu>(0, 100, items({"a", "b", "c"}));
    // Holding the rows lets the test tell reuse from replacement by pointer, and look at the
    // surplus row after the menu has dropped it.
    auto first = menu->getBtnByIndex(0), last = menu->getBtnByIndex(2);
    menu->setData(items({"p", "q"}));
    ASSERT_EQ(menu->list->size(), 2u);
    EXPECT_EQ(menu->getBtnByIndex(0), first);
    EXPECT_EQ(first->label->text, "p");
    EXPECT_FALSE(menu->hasThis(last));
    // A row counts as destroyed if it no longer exists or has lost its label; either one satisfies
    // the check.
    EXPECT_FALSE(last->exists && last->label);
    EXPECT_EQ(menu->get_selectedLabel(), "p");
    EXPECT_EQ(menu->dropPanel->get_height(), 40);

    // The list is open when rows are added. The reused rows stay visible while the appended ones
    // start hidden, even though they already have their place.
    menu->showList(true);
    menu->setData(items({"p", "q", "r", "s"}));
    ASSERT_EQ(menu->list->size(), 4u);
    EXPECT_FALSE(menu->getBtnByIndex(3)->visible);
    EXPECT_TRUE(menu->getBtnByIndex(1)->visible);
    // Row 3 stands at 100 + 20 + 3 * 20 = 180.
    EXPECT_EQ(menu->getBtnByIndex(3)->y, 120 + 60);

    // Hiding and showing the whole menu must bring back each part as it was: the panel and row 1
    // reappear, and the appended row 3 stays hidden.
    menu->set_visible(false);
    EXPECT_FALSE(menu->header->visible);
    menu->set_visible(true);
    EXPECT_TRUE(menu->dropPanel->visible);
    EXPECT_TRUE(menu->getBtnByIndex(1)->visible);
    EXPECT_FALSE(menu->getBtnByIndex(3)->visible);

    // With the list open the flag reaches the header button but not the rows, so the rows can
    // still be clicked.
    menu->set_skipButtonUpdate(true);
    EXPECT_TRUE(menu->header->button->skipButtonUpdate);
    EXPECT_FALSE(menu->getBtnByIndex(0)->skipButtonUpdate);
    menu->showList(false);
    menu->destroy();
    // A second destroy must do no harm.
    menu->destroy();
}

TEST_F(DropDown, ARowsCallbackMayDropTheRowItFiresFrom) {
    // The row's release handler runs as the menu sets it, watched: setData
    // destroys the row and with it that handler, which outlives its call.
    static ClosureWatch rowHandler;
    // Declared ahead of make because the callback captures it by reference. It is empty until make
    // returns, so the callback must not run during construction.
    std::shared_ptr<Menu> menu;
    std::vector<std::string> chosen;
    menu = make<Menu>(10, 100, items({"a", "b", "c"}), Menu::Callback([&](const std::string &id) {
                          chosen.push_back(id);
                          // Fewer items: the clicked last row is destroyed inside its own click.
                          menu->setData(items({"x"}));
                      }));
    state->_ui->add(menu);
    menu->showList(true);
    auto row = menu->getBtnByIndex(2);
    // A weak reference, since the menu owns the row and the row owns this handler. A strong one
    // would form a cycle and keep the menu alive.
    std::weak_ptr<Menu> weakMenu = menu;
    row->onUp->callback = [weakMenu, token = rowHandler.token()] {
        if (auto m = weakMenu.lock()) m->onClickItem(2);
        // Runs after onClickItem has destroyed the row, so it records whether the token captured
        // by this closure is still alive at that moment.
        rowHandler.check();
    };
    // Taken while the row is still held. Row 2 starts at 120 + 2 * 20 = 160, so the press lands at
    // 165, inside its 19 pixels.
    const double rowY = row->y + 5;
    // Drops the test's own reference, which would otherwise keep the row and its handler alive and
    // hide an early release.
    row = nullptr;
    pressAt(20, rowY);
    EXPECT_EQ(chosen, (std::vector<std::string>{"2"}));
    // Both halves matter: the handler is alive until its call ends and is released afterwards,
    // neither freed too early nor kept.
    EXPECT_EQ(rowHandler.aliveAtCheck(), true);
    EXPECT_FALSE(rowHandler.alive());
    ASSERT_EQ(menu->list->size(), 1u);
    EXPECT_EQ(menu->get_selectedLabel(), "x");
    frame();
    menu->destroy();
}

TEST_F(DropDown, ACallbackMayDestroyItsMenu) {
    // The destroy releases the menu's callback while it runs: it outlives its
    // call, and the destroyed menu reports no click.
    static ClosureWatch callback;
    std::shared_ptr<Menu> menu;
    menu = make<Menu>(10, 100, items({"a", "b"}), Menu::Callback([&menu, token = callback.token()](const std::string &) {
                          menu->destroy();
                          callback.check();
                      }));
    state->_ui->add(menu);
    menu->showList(true);
    // Forgets what adding and opening may have logged, so that an empty log below speaks of the
    // click alone.
    got().clear();
    menu->onClickItem(1);
    EXPECT_EQ(callback.aliveAtCheck(), true);
    EXPECT_FALSE(callback.alive());
    EXPECT_FALSE(menu->exists);
    EXPECT_TRUE(got().empty()) << ::testing::PrintToString(names());
    frame();
}

TEST_F(DropDown, HeaderAndMenuDestroyEachPartOnce) {
    int backgroundCalls = 0, panelCalls = 0;
    auto background = make<CountedDestroy<PixSprite>>(&backgroundCalls);
    background->makeGraphic(120, 20, 0xFFFFFFFF);
    auto panel = make<CountedDestroy<PixUI9SliceSprite>>(
        &panelCalls, 0, 0, PixGraphicSource(std::string("pix/pix-ui/img/box.png")),
        displaykit::Rectangle(0, 0, 120, 20), std::vector<int>{1, 1, 14, 14});
    // The header takes over the background, and the menu takes over the header and the panel. One
    // destroy of the menu must therefore reach the background through the header, and the panel
    // directly.
    auto header = make<PixUIDropDownHeader>(120, background);
    auto menu = make<Menu>(0, 0, items({"a", "b"}), nullptr, header, panel);
    menu->destroy();
    EXPECT_EQ(backgroundCalls, 1);
    EXPECT_EQ(panelCalls, 1);
    EXPECT_FALSE(background->exists);
    // The header has already been destroyed through its menu. Neither a repeat on the menu nor a
    // direct call on the header may reach the parts again, so both counters stay at 1.
    menu->destroy();
    header->destroy();
    EXPECT_EQ(backgroundCalls, 1);
    EXPECT_EQ(panelCalls, 1);
}

TEST_F(DropDown, MadeByNameItTakesItsCallback) {
    std::vector<std::string> chosen;
    // Creation by name takes its arguments as Dynamic values, so the callback is wrapped in a
    // PixFunction instead of being passed as a Menu::Callback.
    Dynamic callback = PixFunction::value(
        [&](const PixFunction::Args &a) {
            // The "?" makes a call without arguments show up as a wrong value in the comparison,
            // instead of reading past the end of an empty list.
            chosen.push_back(a.empty() ? "?" : a[0].str());
            return Dynamic();
        },
        "chosen");
    Dynamic data = Dynamic::array({Dynamic::record({{"name", Dynamic("e")}, {"label", Dynamic("Easy")}}),
                                   Dynamic::record({{"name", Dynamic("h")}, {"label", Dynamic("Hard")}})});
    auto menu = std::dynamic_pointer_cast<Menu>(
        PixClass::byName("pix.addons.ui.PixUIDropDownMenu")->create({Dynamic(0), Dynamic(0), data, callback}));
    ASSERT_TRUE(menu);
    // Index 1 is the record named "h" and labelled "Hard"; the callback must receive the name.
    menu->getBtnByIndex(1)->forceStateHandler("click_button");
    EXPECT_EQ(chosen, (std::vector<std::string>{"h"}));
    menu->destroy();
}
