// The tab menu: name order, stretching and spacing, the back's place, the
// height, selection by click, index and name, and pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClosureWatch.h"
#include "MenusTestSupport.h"
#include "PixUIButton.h"
#include "PixUIGroup.h"
#include "PixUITabMenu.h"

using namespace menustest;

namespace {

// A tab that remembers the sizes it was asked for.
class SpyTab : public PixUIButton {
public:
    // The widths asked for, in call order. They are noted before the button handles them, so the
    // checks see the exact fractions and the number of calls.
    std::vector<double> widths;
    void resize(double w, double h) override {
        widths.push_back(w);
        PixUIButton::resize(w, h);
    }
};

std::shared_ptr<SpyTab> spy(const std::string &name, double w = 80) {
    auto t = make<SpyTab>(0, 0, name);
    // The name is what the menu sorts by and what it matches pages against, so it is set
    // explicitly besides the label.
    t->name = name;
    t->resize(w, 20);
    // Forgets the resize made just above, so that later entries come from the menu.
    t->widths.clear();
    return t;
}

PixUITabMenu::Records records(std::vector<std::string> names) {
    PixUITabMenu::Records out;
    for (auto &n : names) out.push_back(std::make_shared<StrNameLabel>(n, n));
    return out;
}

std::shared_ptr<PixSprite> spriteOf(const PixUITabMenu::Tab &t) {
    // Tabs are held through a type without position or size, so layout checks cast to the sprite.
    return std::dynamic_pointer_cast<PixSprite>(t);
}
std::string nameOf(const PixUITabMenu::Tab &t) {
    return std::dynamic_pointer_cast<PixUIButton>(t)->name.value_or("");
}

PixUIGroup::Ptr page(const std::string &name) {
    auto p = make<PixUIGroup>();
    // A page belongs to the tab with the same name; nothing else links the two.
    p->name = name;
    return p;
}

class TabMenu : public MenuGameTest {};

}  // namespace

TEST_F(TabMenu, RecordsBecomeTabsInNameOrder) {
    auto menu = make<PixUITabMenu>(nullptr, std::nullopt, records({"Song", "Section", "Note"}));
    ASSERT_EQ(menu->get_numTabs(), 3);
    EXPECT_EQ(nameOf((*menu->_tabs)[0]), "Note");
    EXPECT_EQ(nameOf((*menu->_tabs)[1]), "Section");
    EXPECT_EQ(nameOf((*menu->_tabs)[2]), "Song");
    const double x0 = spriteOf((*menu->_tabs)[0])->x, x1 = spriteOf((*menu->_tabs)[1])->x;
    // Without spacing the second tab begins exactly where the first one ends.
    EXPECT_EQ(x1 - x0, spriteOf((*menu->_tabs)[0])->get_width());
    auto tab = std::dynamic_pointer_cast<PixUIButton>((*menu->_tabs)[0]);
    EXPECT_TRUE(tab->has_toggle);
    EXPECT_EQ(tab->label->borderStyle, PixTextBorderStyle::OUTLINE);
    // Making the tabs selects none of them; -1 stands for no selection.
    EXPECT_EQ(menu->_selected_tab, -1);
    menu->destroy();
}

TEST_F(TabMenu, StretchedTabsShareTheWidthAndTheFirstTakeTheRemainder) {
    struct Case {
        double width;
        std::vector<double> sizes, xs;
    };
    // 301 / 3 leaves a remainder of 1, which goes to the first tab as one extra pixel. The widths
    // keep their fractions, 101.33 and 100.33, while the tabs start at the whole positions 0, 101
    // and 201.
    const Case cases[] = {{300, {100, 100, 100}, {0, 100, 200}},
                          {301, {301.0 / 3 + 1, 301.0 / 3, 301.0 / 3}, {0, 101, 201}}};
    for (const Case &c : cases) {
        std::vector<std::shared_ptr<SpyTab>> spies{spy("c"), spy("a"), spy("b")};
        auto menu = make<PixUITabMenu>(nullptr, PixUITabMenu::Tabs{spies[0], spies[1], spies[2]},
                                       std::nullopt, nullptr, true);
        // Building the menu may already resize the tabs, so the records are cleared to count just
        // the one resize made by distributeTabs.
        for (auto &s : spies) s->widths.clear();
        menu->distributeTabs(c.width);
        for (int i = 0; i < 3; ++i) {
            // Read from the menu and not from spies, because the menu has put c, a, b into the
            // order a, b, c.
            auto s = std::dynamic_pointer_cast<SpyTab>((*menu->_tabs)[size_t(i)]);
            ASSERT_EQ(s->widths.size(), 1u);
            EXPECT_DOUBLE_EQ(s->widths[0], c.sizes[size_t(i)]) << c.width << " tab " << i;
            EXPECT_EQ(s->x - menu->x, c.xs[size_t(i)]) << c.width << " tab " << i;
        }
        menu->destroy();
    }
}

TEST_F(TabMenu, SpacingOffsetAndTheBacksTop) {
    auto menu = make<PixUITabMenu>(nullptr, PixUITabMenu::Tabs{spy("b", 60), spy("a", 80)}, std::nullopt,
                                   nullptr, false, 5.0);
    EXPECT_EQ(spriteOf((*menu->_tabs)[0])->x, 0);
    // Sorting puts "a", 80 wide, first, so "b" starts at 80 + 5 = 85.
    EXPECT_EQ(spriteOf((*menu->_tabs)[1])->x, 85);
    auto first = spriteOf(menu->getFirstTab());
    // The back reaches 2 pixels up under the tabs, so there is no gap between a tab and the area
    // below it.
    EXPECT_EQ(menu->getBack()->y, first->y + first->get_height() - 2);
    const double backY = menu->getBack()->y;

    auto offset = make<PixUITabMenu>(nullptr, PixUITabMenu::Tabs{spy("a"), spy("b")}, std::nullopt,
                                     PixPoint::get(10, 4));
    EXPECT_EQ(spriteOf((*offset->_tabs)[0])->x, 10);
    EXPECT_EQ(spriteOf((*offset->_tabs)[0])->y, 4);
    EXPECT_EQ(spriteOf((*offset->_tabs)[1])->x, 90);
    // The offset moves the tabs alone: the back keeps the x and y it has in a menu without one.
    EXPECT_EQ(offset->getBack()->y, backY);
    EXPECT_EQ(offset->getBack()->x, 0);

    menu->resize(300, 400);
    EXPECT_EQ(menu->get_width(), 300);
    // Two less than asked for, the same 2 pixels by which the tabs and the back overlap.
    EXPECT_EQ(menu->get_height(), 398);
    menu->destroy();
    offset->destroy();
}

TEST_F(TabMenu, PagesFollowTheSelectedTabAndAClickReportsIt) {
    auto menu = make<PixUITabMenu>(nullptr, std::nullopt, records({"Song", "Section", "Note"}));
    state->add(menu);
    auto song = page("Song"), section = page("Section"), note = page("Note");
    menu->addGroup(song);
    EXPECT_EQ(menu->get_selected_tab_id(),
              "Note");  // the first tab in name order, though the page is Song's
    EXPECT_FALSE(song->visible);
    menu->addGroup(section);
    menu->addGroup(note);
    // Adding the same page again is ignored, so the number of pages below stays at 3.
    menu->addGroup(note);
    EXPECT_EQ(menu->_tab_groups->size(), 3u);
    EXPECT_TRUE(note->visible && note->active);
    EXPECT_FALSE(section->visible || section->active);
    EXPECT_EQ(note->y, menu->getBack()->y);

    got().clear();
    auto songTab = std::dynamic_pointer_cast<PixUIButton>(menu->getTab(std::string("Song")));
    songTab->forceStateHandler("click_button");
    // Runs at once and copies the matching events, so the count below concerns tab clicks and no
    // other events.
    auto tabEvents = [] {
        std::vector<Got> out;
        for (auto &g : got())
            if (g.name == "tab_menu_click") out.push_back(g);
        return out;
    }();
    ASSERT_EQ(tabEvents.size(), 1u);
    EXPECT_EQ(tabEvents[0].data.str(), "Song");
    EXPECT_EQ(menu->get_selected_tab(), 2);
    EXPECT_EQ(menu->get_selected_tab_id(), "Song");
    EXPECT_TRUE(songTab->toggled);
    EXPECT_TRUE(song->visible && song->active);
    EXPECT_FALSE(note->visible);

    // The toggled tab is drawn in front of the back, the pages in front of both.
    auto &members = *menu->_sprites;
    // Members are drawn in order, so a higher index means further in front. Both are looked up
    // again at each call because selecting a tab reorders the members.
    auto at = [&](const std::shared_ptr<PixBasic> &b) {
        return std::find(members.begin(), members.end(), b) - members.begin();
    };
    EXPECT_LT(at(menu->getBack()), at(songTab));
    EXPECT_LT(at(spriteOf(menu->getTab(std::string("Note")))), at(menu->getBack()));
    EXPECT_LT(at(songTab), at(note));

    // An index past the last tab selects nothing: the tabs are released, the pages hidden and the
    // id is an empty string.
    EXPECT_EQ(menu->set_selected_tab(5), -1);
    for (auto &t : *menu->_tabs) EXPECT_FALSE(t->get_toggled());
    for (auto &p : {song, section, note}) EXPECT_FALSE(p->visible);
    EXPECT_EQ(menu->get_selected_tab_id(), "");

    menu->set_selected_tab_id("Section");
    EXPECT_EQ(menu->get_selected_tab(), 1);
    EXPECT_TRUE(section->visible);

    // The menu must accept events and requests it has no use for, and answer such a request with
    // null.
    menu->getEvent("anything", Dynamic(), Dynamic(1), Dynamic());
    EXPECT_TRUE(menu->getRequest("anything", Dynamic(), Dynamic(), Dynamic()).isNull());
}

TEST_F(TabMenu, TheStateMayDestroyTheMenuOnItsClick) {
    // The tab's release handler runs as the menu sets it, watched: the
    // destroy in the state's event releases it, and it outlives its call.
    static ClosureWatch tabHandler;
    auto menu = make<PixUITabMenu>(nullptr, std::nullopt, records({"Song", "Section", "Note"}));
    menu->addGroup(page("Song"));
    state->add(menu);
    auto tab = spriteOf(menu->getTab(std::string("Song")));
    // The middle of the tab, taken while it exists, since the press below goes through the stage
    // at a game position.
    const double x = tab->x + tab->get_width() / 2, y = tab->y + tab->get_height() / 2;
    // Weak, so that the handler does not keep the menu alive; it also shows at the end whether the
    // menu is gone.
    std::weak_ptr<PixUITabMenu> watched = menu;
    std::dynamic_pointer_cast<PixUIButton>(tab)->onUp->callback = [watched, token = tabHandler.token()] {
        if (auto m = watched.lock()) m->_onTabEvent("Song");
        tabHandler.check();
    };
    int clicks = 0;
    state->onEvent = [&](const Got &g) {
        // Other events can arrive during the press, and menu is null once the click has been
        // handled, so they must not reach the lines below.
        if (g.name != "tab_menu_click") return;
        clicks++;
        // Taken out of the state first, then destroyed, then released by the test. All of this
        // happens while the tab's handler is still running.
        state->remove(menu, true);
        menu->destroy();
        menu = nullptr;
    };
    // The test's reference would keep the tab and its handler alive past the destroy.
    tab = nullptr;
    pressAt(x, y);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tabHandler.aliveAtCheck(), true);
    EXPECT_FALSE(tabHandler.alive());
    for (auto &g : got()) EXPECT_NE(g.name, "click_button");
    // Gone once the event log lets go of its sender.
    got().clear();
    EXPECT_TRUE(watched.expired());
    frame();
}

TEST_F(TabMenu, EqualNamesKeepTheirOrderAndSkipReachesTabsAndPageWidgets) {
    // Two tabs share a name, so their order can come just from the order they were given in: a
    // before b, with "aaa" ahead of both.
    auto a = spy("same"), b = spy("same"), c = spy("aaa");
    auto menu = make<PixUITabMenu>(nullptr, PixUITabMenu::Tabs{a, b, c});
    ASSERT_EQ(menu->get_numTabs(), 3);
    EXPECT_EQ((*menu->_tabs)[0], c);
    EXPECT_EQ((*menu->_tabs)[1], a);
    EXPECT_EQ((*menu->_tabs)[2], b);
    // Distributing again must not swap the equal tabs.
    menu->distributeTabs();
    EXPECT_EQ((*menu->_tabs)[1], a);
    // Equal names compare as 0, which leaves their order to the sort; a smaller name gives -1.
    EXPECT_EQ(PixUITabMenu::sortTabs(a, b), 0);
    EXPECT_EQ(PixUITabMenu::sortTabs(c, a), -1);

    auto p = page("same");
    auto button = make<PixUIButton>(0, 0, std::string("in page"));
    p->add(button);
    menu->addGroup(p);
    menu->set_skipButtonUpdate(true);
    EXPECT_TRUE(a->skipButtonUpdate && b->skipButtonUpdate && c->skipButtonUpdate);
    // The flag must also reach widgets inside a page, or they would still react while the menu is
    // suspended.
    EXPECT_TRUE(button->skipButtonUpdate);
    menu->destroy();
}
