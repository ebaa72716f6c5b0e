// The layout's link to its owner: events and requests through nested layouts,
// "post_load" passed down, focus and the suppression of clickable widgets,
// the localisation interface and text lookups.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "PixUIDropDownMenu.h"

namespace {
using namespace layouttest;

using PixUILinkTest = LayoutTest;

// Builds a chain of three layouts with createUI, each passing on to its maker: inner, nested,
// root, owner. What enters at inner must come out at the owner once, with nothing added or
// replaced on the way.
TEST_F(PixUILinkTest, ANestedLayoutsEventReachesTheOwnerThroughItsParentUnchanged) {
    auto root = make<PixUI>(PixUI::XmlNode(), owner);
    auto nested = root->createUI();
    auto inner = nested->createUI();
    auto sender = widget(0, 0, 1, 1);
    Dynamic data = Dynamic::record({{"v", 3}});
    Dynamic params = Dynamic::array({1, "two"});
    inner->getEvent("click_button", Dynamic(sender), data, params);
    ASSERT_EQ(owner->events.size(), 1u);
    const Received& got = owner->events[0];
    EXPECT_EQ(got.name, "click_button");
    // The sender stays the widget that was named at inner; no layout on the route puts itself in
    // its place.
    EXPECT_EQ(got.sender.as<PixUISprite>(), sender);
    EXPECT_EQ(got.data, data);
    EXPECT_EQ(got.params, params);

    // Requests climb the same chain, and the owner's answer comes back down as the return value of
    // the first call.
    owner->answer = Dynamic("made");
    EXPECT_EQ(inner->getRequest("ui_get:thing", Dynamic(sender), data), Dynamic("made"));
    ASSERT_EQ(owner->requests.size(), 1u);
    EXPECT_EQ(owner->requests[0].name, "ui_get:thing");

    // Without an owner nothing is passed on and a request has no answer.
    auto alone = make<PixUI>();
    alone->getEvent("x", Dynamic(), Dynamic());
    EXPECT_TRUE(alone->getRequest("x", Dynamic(), Dynamic()).isNull());
}

// A layout that counts the events it receives.
class CountingLayout : public PixUI {
public:
    int postLoads = 0;
    // Counts on arrival, before the base class decides whether to pass the event on, so an event
    // that stops at this layout is counted too.
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params = Dynamic()) override {
        if (name == "post_load") postLoads++;
        PixUI::getEvent(name, sender, data, params);
    }
};

TEST_F(PixUILinkTest, PostLoadGoesDownOnceToEachNestedLayoutAndNeverBackUp) {
    auto root = make<CountingLayout>(PixUI::XmlNode(), owner);
    root->load(PixUI::XmlNode());
    auto child = make<CountingLayout>(PixUI::XmlNode(), root, root);
    child->load(PixUI::XmlNode());
    auto grandchild = make<CountingLayout>(PixUI::XmlNode(), child, child);
    grandchild->load(PixUI::XmlNode());
    root->addAsset(child, "child");
    // A walk over the asset index now meets child under two names, so the counts of 1 below hold
    // only if each layout is told once and not once per name.
    root->_asset_index->set("again", child);  // the same layout under a second name
    child->addAsset(grandchild, "grandchild");
    // Drops what the loads above reported, so that the counts below start from zero.
    owner->events.clear();

    root->getEvent("post_load", Dynamic(root), Dynamic());
    EXPECT_EQ(root->postLoads, 1);
    EXPECT_EQ(child->postLoads, 1);
    EXPECT_EQ(grandchild->postLoads, 1);
    EXPECT_EQ(owner->count("post_load"), 0);

    // Sent to a nested layout by its maker, it goes on down and not back to the maker.
    child->getEvent("post_load", Dynamic(root), Dynamic());
    // Still 1 from the first event: had child sent this one up as well, root would have counted 2.
    EXPECT_EQ(root->postLoads, 1);
    EXPECT_EQ(child->postLoads, 2);
    EXPECT_EQ(grandchild->postLoads, 2);
    // Other events still climb to the owner.
    grandchild->getEvent("finish_load", Dynamic(grandchild), Dynamic());
    EXPECT_EQ(owner->count("finish_load"), 1);
}

TEST_F(PixUILinkTest, AFocusedDropDownSuppressesEveryOtherClickableOfTheTree) {
    auto ui = make<PixUI>();
    auto group = make<PixUIGroup>();
    auto a = make<ClickableWidget>(), b = make<ClickableWidget>();
    // Held as a PixBasic pointer, so the sprite, clickable and widget views of the same menu are
    // each reached by a cast.
    std::shared_ptr<PixBasic> menu = make<PixUIDropDownMenu>();
    auto plain = make<PixUISprite>();
    group->add(a);
    group->add(b);
    group->add(std::dynamic_pointer_cast<PixSprite>(menu));
    auto* menuClick = dynamic_cast<IPixUIClickable*>(menu.get());
    ASSERT_NE(menuClick, nullptr);

    // The second argument is the widget to spare, the third the new state for the rest of the
    // group.
    PixUI::setWidgetSuppression(group, menu, true);
    EXPECT_TRUE(a->skipButtonUpdate);
    EXPECT_TRUE(b->skipButtonUpdate);
    EXPECT_FALSE(menuClick->skipButtonUpdate);
    // With no widget to spare and false, the whole group is released again.
    PixUI::setWidgetSuppression(group, nullptr, false);
    EXPECT_FALSE(a->skipButtonUpdate || b->skipButtonUpdate);
    // Only a drop-down menu is spared; another clickable as the exception is not.
    PixUI::setWidgetSuppression(group, a, true);
    EXPECT_TRUE(a->skipButtonUpdate && menuClick->skipButtonUpdate);
    // Clears the flags, so that the focus checks below start with nothing suppressed.
    PixUI::setWidgetSuppression(group, nullptr, false);

    // Through the focus: inside a nested layout too.
    auto nested = ui->createUI();
    auto c = make<ClickableWidget>();
    nested->add(c);
    ui->add(group);
    ui->add(nested);
    // A plain sprite is no clickable; the walk over the tree has to pass over it.
    ui->add(plain);
    auto menuWidget = std::dynamic_pointer_cast<IPixUIWidget>(menu);
    ui->set_focus(menuWidget);
    EXPECT_EQ(ui->focus, menuWidget);
    // a and b lie in a group and c in a nested layout, so the walk started by the focus goes into
    // both kinds of container.
    EXPECT_TRUE(a->skipButtonUpdate && b->skipButtonUpdate && c->skipButtonUpdate);
    EXPECT_FALSE(menuClick->skipButtonUpdate);
    ui->set_focus(nullptr);
    EXPECT_FALSE(a->skipButtonUpdate || b->skipButtonUpdate || c->skipButtonUpdate);
    // A button taking the focus suppresses nothing.
    ui->set_focus(a);
    EXPECT_FALSE(b->skipButtonUpdate || c->skipButtonUpdate);
}

TEST_F(PixUILinkTest, TextComesFromTheTongueElseTheFallbackThroughTheCaseCode) {
    auto ui = make<PixUI>();
    // With neither a tongue nor a fallback, the flag itself is the text.
    EXPECT_EQ(ui->getText("$FLAG", "ui", true, "u"), "$FLAG");
    std::vector<std::string> asked;
    // Records the arguments as they arrive, which shows the defaults filled in by getText: no
    // context becomes "data", and leaving out the third argument means safe.
    ui->getTextFallback = [&](const std::string& flag, const std::string& context, bool safe) {
        asked.push_back(flag + "|" + context + "|" + (safe ? "safe" : "unsafe"));
        return std::string("hello there");
    };
    EXPECT_EQ(ui->getText("$FLAG", std::nullopt, false, "u"), "HELLO THERE");
    EXPECT_EQ(ui->getText("$FLAG"), "hello there");
    EXPECT_EQ(asked, (std::vector<std::string>{"$FLAG|data|unsafe", "$FLAG|data|safe"}));
    ui->set_tongue(std::make_shared<EchoTongue>());
    // The fallback is still set, but the tongue now wins: it gives "menu:$F", and "fu" raises the
    // first letter only.
    EXPECT_EQ(ui->getText("$F", "menu", true, "fu"), "Menu:$F");

    struct Case {
        const char* code;
        // "fu" raises the first letter of the text and "fu_" that of each word. Codes are
        // case-sensitive: "U" does not act as "u". The input is already lower case, so "l" shows
        // no change here.
        const char* result;
    } cases[] = {{"fu_", "Hello World"}, {"fu", "Hello world"}, {"u", "HELLO WORLD"},
                 {"l", "hello world"},   {"U", "hello world"},  {"", "hello world"}};
    for (const Case& c : cases) EXPECT_EQ(PixUI::formatFromCode("hello world", c.code), c.result) << c.code;
    // Both spaces survive, so the words are capitalised without splitting and rejoining the text
    // on single spaces.
    EXPECT_EQ(PixUI::formatFromCode("a  b", "fu_"), "A  B");
    EXPECT_EQ(PixUI::formatFromCode("hello", std::nullopt), "hello");
}

TEST_F(PixUILinkTest, SettingTheTongueOnTheRootReachesNestedLayoutsInsideGroups) {
    auto root = make<PixUI>();
    auto group = make<PixUIGroup>();
    auto nested = root->createUI();
    auto deeper = nested->createUI();
    // The order from the top is root, group, nested, deeper: the setting has to pass through a
    // plain group and then through a layout that holds another one.
    nested->add(deeper);
    group->add(nested);
    root->add(group);
    auto tongue = std::make_shared<EchoTongue>();
    EXPECT_EQ(root->set_tongue(tongue), tongue);
    EXPECT_EQ(nested->get_tongue(), tongue);
    EXPECT_EQ(deeper->get_tongue(), tongue);
    // The echo starts with "data", the context used when the caller names none.
    EXPECT_EQ(deeper->getText("x"), "data:x");
    // A layout made later shares its maker's interface.
    EXPECT_EQ(root->createUI()->get_tongue(), tongue);
}

}  // namespace
