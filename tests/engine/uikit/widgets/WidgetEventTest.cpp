// Widget interfaces by name and the delivery of widget events to the
// innermost open UI state.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../core/CoreTestSupport.h"
#include "ICursorPointable.h"
#include "IHasParams.h"
#include "ILabeled.h"
#include "IPixUIButton.h"
#include "IPixUIClickable.h"
#include "IPixUIState.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "PixReflect.h"
#include "PixSubState.h"
#include "PixUI.h"
#include "PixUIGroup.h"
#include "PixUISprite.h"
#include "PixUI9SliceSprite.h"
#include "PixUIBar.h"
#include "PixUIButton.h"
#include "PixUICheckBox.h"
#include "PixUIDropDownHeader.h"
#include "PixUIDropDownMenu.h"
#include "PixUIInputText.h"
#include "PixUILine.h"
#include "PixUIList.h"
#include "PixUINumericStepper.h"
#include "PixUIRadioGroup.h"
#include "PixUIRegion.h"
#include "PixUISpriteButton.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"
#include "PixUITileTest.h"
#include "displaykit/geom/Rectangle.h"

namespace {

// One delivered event, kept by value so a test can inspect it after PixUI::event has returned. The
// receiver is the label of the state that got it, which tells a root from a sub-state.
struct Received {
    std::string receiver, name;
    Dynamic sender, data, params;
};
// One log shared by every receiver and test here. It outlives each test, so whoever counts entries
// has to clear it first, as the fixture's SetUp and the test without a game do.
std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// Puts the same recording overrides on a state and on a sub-state, so the two classes below differ
// in their base alone and a difference in delivery comes from the engine.
template <class Base>
class EventReceiver : public Base, public IPixUIState {
public:
    std::string label;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        // The values follow the field order of Received. Label and name are both strings, so
        // swapping them would still compile and log the wrong receiver.
        received().push_back({label, name, sender, data, params});
    }
    // Requests are answered with null and leave no entry, so the log counts events alone.
    Dynamic getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {
        return Dynamic();
    }
    void forceFocus(bool, const Dynamic&) override {}
    std::shared_ptr<IFireTongue> get__tongue() const override { return nullptr; }
};

class UIEventState : public EventReceiver<PixState> {
    PIX_CLASS(UIEventState)
};
class UIEventSubState : public EventReceiver<PixSubState> {
    PIX_CLASS(UIEventSubState)
};

// The parent is given as PixState, not EventReceiver, because the template has no class record of
// its own. The interface is therefore listed here too, on the class that ends up implementing it.
const PixClass& UIEventState::staticClass() {
    static const PixClass& cls = PixClass::define<UIEventState>("test.UIEventState")
                                     .extends<PixState>()
                                     .implements<IPixUIState>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(UIEventState)
const PixClass& UIEventSubState::staticClass() {
    static const PixClass& cls = PixClass::define<UIEventSubState>("test.UIEventSubState")
                                     .extends<PixSubState>()
                                     .implements<IPixUIState>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(UIEventSubState)

class WidgetEventTest : public coretest::GameTest {
protected:
    // The log is cleared before the game starts, so an event sent during the start would stay in
    // it and upset the exact counts below. Such an entry would have an empty label, since "root"
    // is set only afterwards.
    void SetUp() override {
        GameTest::SetUp();
        received().clear();
        start(&UIEventState::staticClass());
        root = std::dynamic_pointer_cast<UIEventState>(PixG::get_state());
        ASSERT_TRUE(root);
        root->label = "root";
    }
    // Opens a sub-state over the root and runs one frame before checking that it is in place. A
    // failed ASSERT here leaves this helper only; the calling test goes on.
    void open(const std::shared_ptr<PixSubState>& sub) {
        root->openSubState(sub);
        frame();
        ASSERT_EQ(root->subState, sub);
    }
    std::shared_ptr<UIEventState> root;
};

// No frame runs between sending and checking, so delivery has to happen inside the PixUI::event
// call itself.
TEST_F(WidgetEventTest, EventReachesTheStateAtOnceWithSenderDataAndParams) {
    auto widget = make<PixUIText>();
    // A string and an integer, so the JSON check below also shows that each element keeps its
    // type: "a" is quoted, 2 is not.
    widget->set_params(Dynamic::array({Dynamic("a"), Dynamic(2)}));
    PixUI::event("click_button", Dynamic(widget), Dynamic(true), widget->params);
    ASSERT_EQ(received().size(), 1u);
    const Received& r = received()[0];
    EXPECT_EQ(r.receiver, "root");
    EXPECT_EQ(r.name, "click_button");
    EXPECT_EQ(r.sender.as<PixUIText>(), widget);
    EXPECT_TRUE(r.data.asBool());
    EXPECT_EQ(r.params.toJson(), "[\"a\",2]");

    // The params come from a new sprite's ptr_owner and have to arrive as null. The event is still
    // delivered, as the second entry.
    PixUI::event("over_button", Dynamic(widget), Dynamic(), make<PixUISprite>()->ptr_owner);
    ASSERT_EQ(received().size(), 2u);
    EXPECT_TRUE(received()[1].params.isNull());
}

// The root could receive events as well, so a count of exactly one shows that the sub-state takes
// the event instead of sharing it.
TEST_F(WidgetEventTest, OnlyTheInnermostUISubStateReceives) {
    auto sub = make<UIEventSubState>();
    sub->label = "sub";
    open(sub);
    PixUI::event("click_check_box", Dynamic(), Dynamic(false), Dynamic());
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].receiver, "sub");
}

// The innermost state is now a plain PixSubState, which cannot receive events. The search must not
// fall back to the root beneath it, so the log stays empty.
TEST_F(WidgetEventTest, APlainSubStateOverAUIStateDropsTheEvent) {
    open(make<PixSubState>());
    PixUI::event("click_check_box", Dynamic(), Dynamic(false), Dynamic());
    EXPECT_TRUE(received().empty());
}

// Uses no fixture, so this test starts no game and has to clear the shared log itself. Sending
// must be harmless when there is no state to ask.
TEST(WidgetEventNoGame, WithoutAUIStateTheEventIsDropped) {
    received().clear();
    PixUI::event("click_button", Dynamic(), Dynamic(), Dynamic());
    EXPECT_TRUE(received().empty());
}

TEST(WidgetInterfaces, RegisteredNamesAndWhoImplementsWhat) {
    const char* names[] = {"pix.IPixBasic",
                           "pix.IPixSprite",
                           "pix.addons.ui.interfaces.IPixUIWidget",
                           "pix.addons.ui.interfaces.IResizable",
                           "pix.addons.ui.interfaces.IHasParams",
                           "pix.addons.ui.interfaces.ILabeled",
                           "pix.addons.ui.interfaces.IPixUIClickable",
                           "pix.addons.ui.interfaces.ICursorPointable",
                           "pix.addons.ui.interfaces.IPixUIButton",
                           "pix.addons.ui.interfaces.IEventGetter",
                           "pix.addons.ui.interfaces.IPixUIState"};
    // The ASSERT ends the test at an unregistered name, before the null pointer is used in the
    // next check.
    for (const char* n : names) {
        const PixClass* c = PixClass::byName(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_TRUE(c->isInterface()) << n;
    }
    // Interfaces inherit in the reflected records too: whatever is an IPixUIState also counts as
    // an IEventGetter.
    EXPECT_TRUE(IPixUIState::staticClass().is(IEventGetter::staticClass()));

    // An object with the answers expected of it. The widget flag also serves for IPixSprite and
    // IPixBasic, which here go together with IPixUIWidget.
    struct Row {
        std::shared_ptr<PixReflectable> object;
        bool widget, resizable, params;
    };
    // The plain PixSprite is the counter-example: it is a sprite by C++ type, yet it must answer
    // no to IPixSprite and IPixBasic as well as to the widget interfaces.
    std::vector<Row> rows = {{make<PixUIGroup>(), true, false, false},
                             {make<PixUISprite>(), true, true, false},
                             {make<PixUIText>(), true, true, true},
                             {make<PixSprite>(), false, false, false}};
    for (const Row& row : rows) {
        const std::string cls = row.object->pixClass().name();
        EXPECT_EQ(IPixUIWidget::staticClass().isInstance(row.object), row.widget) << cls;
        EXPECT_EQ(IPixSprite::staticClass().isInstance(row.object), row.widget) << cls;
        EXPECT_EQ(IPixBasic::staticClass().isInstance(row.object), row.widget) << cls;
        EXPECT_EQ(IResizable::staticClass().isInstance(row.object), row.resizable) << cls;
        EXPECT_EQ(IHasParams::staticClass().isInstance(row.object), row.params) << cls;
        // Asks the C++ type the same question as the reflected check above, so a class record that
        // disagrees with the real inheritance fails one of the two.
        EXPECT_EQ(dynamic_cast<IResizable*>(row.object.get()) != nullptr, row.resizable) << cls;
        EXPECT_FALSE(IPixUIClickable::staticClass().isInstance(row.object)) << cls;
        EXPECT_FALSE(ILabeled::staticClass().isInstance(row.object)) << cls;
        EXPECT_TRUE(IPixDestroyable::staticClass().isInstance(row.object)) << cls;
    }
    // Compares addresses, not names: the lookup must return the very record that staticClass
    // gives, not a second one with the same name.
    EXPECT_EQ(PixClass::byName("pix.addons.ui.PixUIGroup"), &PixUIGroup::staticClass());
    EXPECT_EQ(PixClass::byName("pix.addons.ui.PixUISprite"), &PixUISprite::staticClass());
    EXPECT_EQ(PixClass::byName("pix.addons.ui.PixUIText"), &PixUIText::staticClass());
}

TEST(WidgetInterfaces, NewWidgetsBroadcastAndHaveNoName) {
    std::vector<IPixUIWidget*> widgets;
    auto g = make<PixUIGroup>();
    auto s = make<PixUISprite>();
    auto t = make<PixUIText>();
    // The casts give the list one element type; three different widget pointers in braces would
    // not compile as a range.
    for (IPixUIWidget* w : {static_cast<IPixUIWidget*>(g.get()), static_cast<IPixUIWidget*>(s.get()),
                            static_cast<IPixUIWidget*>(t.get())}) {
        EXPECT_TRUE(w->broadcastToPixUI);
        EXPECT_FALSE(w->name.has_value());
    }
    // Through reflection as well.
    PixReflect::setField(Dynamic(s), "name", Dynamic("logo"));
    // Written by field name through a Dynamic and read back through the typed member, so both must
    // reach the same storage.
    EXPECT_EQ(s->name, "logo");
}

namespace {
// The graphics a widget and its members (groups walked through) hold.
void collectGraphics(const std::shared_ptr<PixBasic>& thing, std::vector<std::shared_ptr<PixGraphic>>& out) {
    // Anything that is not a PixSprite adds nothing. A sprite adds its own graphic first, then a
    // group adds those of its members, depth first; a graphic shared by two members is listed
    // twice. The list holds shared pointers, so the counts can still be read once the widget is
    // gone.
    auto sprite = std::dynamic_pointer_cast<PixSprite>(thing);
    if (!sprite) return;
    if (sprite->graphic) out.push_back(sprite->graphic);
    if (auto group = std::dynamic_pointer_cast<PixUIGroup>(thing); group && group->group)
        for (const auto& member : group->get_members()) collectGraphics(member, out);
}

// What the destroys give back: the use counts of the graphics and of the
// nine-slice paintings.
struct Holdings {
    // In the order of the graphics passed in, so two snapshots compare only if they are taken from
    // the same list.
    std::vector<int> graphicUses;
    std::map<std::string, int> paintingUses;
    bool operator==(const Holdings&) const = default;
};
Holdings holdings(const std::vector<std::shared_ptr<PixGraphic>>& graphics) {
    Holdings h;
    for (const auto& g : graphics) h.graphicUses.push_back(g->get_useCount());
    // The counter may be null, in which case the snapshot has no painting entries.
    if (PixUI9SliceSprite::cacheCounter)
        for (const auto& [id, record] : *PixUI9SliceSprite::cacheCounter) h.paintingUses[id] = record.useCount;
    return h;
}
}  // namespace

// Runs every kind of widget through the same steps: build, add to the root, destroy, take the use
// counts, destroy again, compare. A second destroy that released something again would lower a
// count, say from 1 to 0, and the snapshots would differ.
TEST_F(WidgetEventTest, EveryWidgetsSecondDestroyDoesNothing) {
    // Each widget with a callback is given one capturing the token.
    using Token = std::shared_ptr<int>;
    using Factory = std::function<std::shared_ptr<PixBasic>(const Token&)>;
    // The callback does nothing when called; it exists to hold a copy of the token, whose lifetime
    // shows whether the widget let go of it.
    auto onClick = [](const Token& token) { return PixCallback<void()>([token] {}); };
    auto onChoice = [](const Token& token) { return PixCallback<void(const std::string&)>([token](const std::string&) {}); };
    const std::vector<std::pair<const char*, Factory>> widgets = {
        {"sprite", [](const Token&) { return make<PixUISprite>(); }},
        {"nine-slice", [](const Token&) {
             return make<PixUI9SliceSprite>(0, 0, PixGraphicSource(), displaykit::Rectangle(0, 0, 30, 20));
         }},
        {"text", [](const Token&) { return make<PixUIText>(0, 0, 50, std::string("t")); }},
        {"input text", [](const Token& token) {
             // Each of the three callbacks holds its own copy, so the token expires only when all
             // of them have been released.
             auto box = make<PixUIInputText>();
             box->callback = [token](const std::string&, const std::string&) {};
             box->focusGained = [token] {};
             box->focusLost = [token] {};
             return box;
         }},
        {"region", [](const Token&) { return make<PixUIRegion>(); }},
        {"line", [](const Token&) { return make<PixUILine>(0, 0, LineAxis::HORIZONTAL, 10, 1, PixColor(0xFF000000)); }},
        {"tile test", [](const Token&) { return make<PixUITileTest>(0, 0, 4, 4, 2, 2); }},
        {"bar", [](const Token&) { return make<PixUIBar>(); }},
        {"group", [](const Token&) { return make<PixUIGroup>(); }},
        {"text button", [&](const Token& token) { return make<PixUIButton>(0, 0, std::string("b"), onClick(token)); }},
        {"sprite button", [&](const Token& token) { return make<PixUISpriteButton>(0, 0, nullptr, onClick(token)); }},
        {"check box", [&](const Token& token) {
             return make<PixUICheckBox>(0, 0, nullptr, nullptr, std::string("c"), 100, Dynamic(), onClick(token));
         }},
        {"radio group", [&](const Token& token) {
             return make<PixUIRadioGroup>(0, 0, PixUIRadioGroup::Strings{"a", "b"}, std::nullopt, onChoice(token));
         }},
        {"drop-down header", [](const Token&) { return make<PixUIDropDownHeader>(); }},
        {"drop-down menu", [&](const Token& token) {
             return make<PixUIDropDownMenu>(0, 0, PixUIDropDownMenu::makeStrIdLabelArray({"a", "b"}), onChoice(token));
         }},
        {"numeric stepper", [](const Token&) { return make<PixUINumericStepper>(); }},
        {"tab menu", [](const Token&) { return make<PixUITabMenu>(); }},
        {"list", [](const Token&) { return make<PixUIList>(); }},
        {"layout", [](const Token&) { return make<PixUI>(); }},
    };
    // A second user of the nine-slice's painting (tiled, so it paints rather
    // than reuse the other's bitmap), so a use given back twice shows in its
    // count rather than purging it.
    auto keeper = make<PixUI9SliceSprite>(0, 0, PixGraphicSource(), displaykit::Rectangle(0, 0, 30, 20),
                                          std::nullopt, PixUI9SliceSprite::TILE_H);
    for (const auto& [name, factory] : widgets) {
        // Watches the token without owning it. The block below ends the local reference, so from
        // then on only copies held by the widget's callbacks keep it alive. For a factory that
        // ignores its token it has expired by the end of the block.
        std::weak_ptr<int> captures;
        std::shared_ptr<PixBasic> widget;
        {
            auto token = std::make_shared<int>(0);
            captures = token;
            widget = factory(token);
        }
        root->add(widget);
        // Collected before the first destroy, while the widget still holds its graphics;
        // afterwards there might be none left to find.
        std::vector<std::shared_ptr<PixGraphic>> graphics;
        collectGraphics(widget, graphics);
        widget->destroy();
        // Taken after the first destroy, which is expected to lower the counts. Only the second
        // has to leave them as they are.
        const Holdings once = holdings(graphics);
        // The first destroy gave the callback's captures back.
        EXPECT_TRUE(captures.expired()) << name;
        widget->destroy();
        EXPECT_FALSE(widget->exists) << name;
        EXPECT_TRUE(once == holdings(graphics)) << name;
    }
    // Kept until every widget has been through the loop, so its use of the painting is there for
    // each comparison. The frame then runs the game with the destroyed widgets having been added
    // to the root.
    keeper->destroy();
    frame();
}

}  // namespace
