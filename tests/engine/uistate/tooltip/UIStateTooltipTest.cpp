// The tooltip manager inside the UI screens: made by create, updated with
// the screen, the shown tooltip a member of it, the old layout's entries and
// hit areas dropped and the screen's own kept when the layout is rebuilt,
// released with the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PixUIState.h"
#include "PixUIText.h"
#include "PixUISubState.h"
#include "PixUITooltipManager.h"
#include "TooltipTestSupport.h"
#include "windowkit/XmlDocument.h"

namespace {

using tooltiptest::pixel;
using tooltiptest::TestButton;
using tooltiptest::TooltipTest;

class UIStateTooltipTest : public TooltipTest {
protected:
    static constexpr double STEP = 0.05;
    int savedWidth = 0, savedHeight = 0;

    void SetUp() override {
        TooltipTest::SetUp();
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::width = 1280;
        PixG::height = 720;
    }
    void TearDown() override {
        PixUITooltipManager::hitAreaFactory = nullptr;
        PixUITooltipManager::loadTooltipData = nullptr;
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        TooltipTest::TearDown();
    }

    static TooltipData::Ptr data(const std::string& title = "Title") {
        auto d = std::make_shared<TooltipData>();
        d->title = title;
        d->body = "Body";
        return d;
    }
    static bool isMember(PixState& screen, const std::shared_ptr<PixBasic>& thing) {
        return std::any_of(screen.members.begin(), screen.members.end(),
                           [&](const std::shared_ptr<PixBasic>& m) { return m == thing; });
    }
    // The pointer rests on the button for `steps` updates of the screen.
    template <class Screen>
    static void rest(Screen& screen, TestButton& button, int steps) {
        button.hover(true);
        for (int i = 0; i < steps; i++) {
            screen.update(STEP);
            button.settle();
        }
    }
    template <class Screen>
    void rebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn();
};

TEST_F(UIStateTooltipTest, TheStateShowsTooltipsAsItsMembersWhileItUpdates) {
    auto state = make<PixUIState>();
    EXPECT_EQ(state->tooltips, nullptr);
    state->create();
    ASSERT_TRUE(state->tooltips);
    EXPECT_EQ(state->tooltips->state, state.get());
    EXPECT_EQ(state->tooltips->subState, nullptr);

    auto button = make<TestButton>(600, 300);
    state->add(button);
    state->tooltips->add(button, data());
    rest(*state, *button, 2);
    EXPECT_FALSE(state->tooltips->isVisible());
    rest(*state, *button, 1);
    ASSERT_TRUE(state->tooltips->isVisible());
    EXPECT_TRUE(isMember(*state, state->tooltips->tooltip));
    // Drawn over everything that was there before it.
    EXPECT_EQ(state->members.back(), state->tooltips->tooltip);

    button->hover(false);
    state->update(STEP);
    EXPECT_FALSE(state->tooltips->isVisible());
    EXPECT_FALSE(isMember(*state, state->tooltips->tooltip));
}

TEST_F(UIStateTooltipTest, AHitAreaButtonJoinsTheState) {
    PixUITooltipManager::hitAreaFactory = [](double w, double h) {
        return std::static_pointer_cast<IPixUIButton>(make<TestButton>(0, 0, static_cast<int>(w),
                                                                       static_cast<int>(h)));
    };
    auto state = make<PixUIState>();
    state->create();
    auto thing = make<PixObject>(10, 20, 30, 40);
    state->tooltips->add(thing, data());
    ASSERT_EQ(state->tooltips->list.size(), 1u);
    auto hitArea = std::dynamic_pointer_cast<PixBasic>(state->tooltips->list[0]->btn);
    EXPECT_TRUE(isMember(*state, hitArea));
}

// A rebuild of the screen's layout (the state's or the sub-state's) drops the
// old layout's tooltips and hit areas and keeps the screen's own.
template <class Screen>
void UIStateTooltipTest::rebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn() {
    std::vector<std::weak_ptr<PixBasic>> made;
    PixUITooltipManager::hitAreaFactory = [&](double w, double h) {
        auto button = make<TestButton>(0, 0, static_cast<int>(w), static_cast<int>(h));
        made.push_back(button);
        return std::static_pointer_cast<IPixUIButton>(button);
    };
    auto state = make<Screen>();
    state->reload_ui_on_resize = true;
    state->create();
    // The screen's own button, outside the layout.
    auto own = make<TestButton>(600, 300);
    state->add(own);
    state->tooltips->add(own, data("Own"));
    // What a layout registers while it loads: a button, and a plain object
    // through a hit-area button.
    std::weak_ptr<TestButton> oldButton;
    auto loadLayout = [&] {
        auto button = make<TestButton>(100, 100);
        auto picture = make<PixSprite>(100, 200);
        picture->makeGraphic(30, 30, 0xFF00FF00);
        state->_ui->add(button);
        state->_ui->add(picture);
        state->tooltips->add(button, data("Layout button"));
        state->tooltips->add(picture, data("Layout picture"));
        oldButton = button;
    };
    auto hitAreasOfState = [&] {
        int n = 0;
        for (const auto& m : made)
            if (auto basic = m.lock(); basic && isMember(*state, basic)) n++;
        return n;
    };
    loadLayout();
    ASSERT_EQ(state->tooltips->list.size(), 3u);
    // The layout's button shows its tooltip when the rebuild comes.
    rest(*state, *oldButton.lock(), 3);
    ASSERT_TRUE(state->tooltips->isVisible());

    // The default style of the new layout is taken again after the rebuild.
    int reads = 0;
    PixUITooltipManager::loadTooltipData = [&](PixUI&, const windowkit::XmlElement&) {
        reads++;
        return TooltipData::Ptr();
    };
    std::vector<int> counts;
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        state->onResize(800, 600);
        // The state rebuilds in the next update, the sub-state in the fifth.
        for (int i = 0; i < 5 && state->_reload; i++) state->update(STEP);
        EXPECT_FALSE(state->_reload);
        // Only the screen's own entry is left, and no hit area of the old layout.
        ASSERT_EQ(state->tooltips->list.size(), 1u);
        EXPECT_EQ(state->tooltips->list[0]->btn.get(), static_cast<IPixUIButton*>(own.get()));
        EXPECT_EQ(hitAreasOfState(), 0);
        EXPECT_FALSE(state->tooltips->isVisible());
        EXPECT_FALSE(isMember(*state, state->tooltips->tooltip));
        loadLayout();
        counts.push_back(hitAreasOfState());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    EXPECT_EQ(reads, 0);  // the empty layout has no "default:tooltip"

    // The screen's own tooltip still shows.
    own->hover(false);
    rest(*state, *own, 3);
    ASSERT_TRUE(state->tooltips->isVisible());
    EXPECT_EQ(state->tooltips->current, 0);
    EXPECT_EQ(state->tooltips->tooltip->_titleText->text, "Own");
}

TEST_F(UIStateTooltipTest, ARebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn) {
    rebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn<PixUIState>();
}

TEST_F(UIStateTooltipTest, ASubStatesRebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn) {
    rebuildDropsTheOldLayoutsTooltipsAndKeepsTheScreensOwn<PixUISubState>();
}

TEST_F(UIStateTooltipTest, TheLayoutsDefaultTooltipGivesTheDefaultStyle) {
    auto state = make<PixUIState>();
    state->create();
    auto& manager = *state->tooltips;
    const auto builtIn = manager.defaultStyle;

    auto fromLayout = PixUITooltip::styleFix(nullptr);
    fromLayout->background = PixColor(0xFF2040A0);
    int reads = 0;
    PixUITooltipManager::loadTooltipData = [&](PixUI& layout, const windowkit::XmlElement& node) {
        reads++;
        EXPECT_EQ(&layout, state->_ui.get());
        EXPECT_FALSE(node);
        auto d = std::make_shared<TooltipData>();
        d->style = fromLayout;
        return d;
    };
    // Without the definition the layout is not asked.
    manager.init();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(manager.defaultStyle, builtIn);

    auto doc = windowkit::XmlDocument::parse("<definition id=\"default:tooltip\" background=\"0x2040A0\"/>");
    state->_ui->_definition_index->set("default:tooltip", doc.firstElement());
    manager.init();
    EXPECT_EQ(reads, 1);
    ASSERT_TRUE(manager.defaultStyle);
    EXPECT_NE(manager.defaultStyle, fromLayout);
    EXPECT_EQ(manager.defaultStyle->background, PixColor(0xFF2040A0));
    EXPECT_EQ(manager.tooltip->style, manager.defaultStyle);

    // Entries without a background of their own take the layout's when first shown.
    auto button = make<TestButton>(600, 300);
    state->add(button);
    auto d = data();
    manager.add(button, d);
    rest(*state, *button, 3);
    ASSERT_TRUE(manager.isVisible());
    EXPECT_EQ(d->style->background, PixColor(0xFF2040A0));
    EXPECT_EQ(pixel(*manager.tooltip->_bkg, 5, 5), 0xFF2040A0u);
}

TEST_F(UIStateTooltipTest, TheStateReleasesItsManagerWithItself) {
    auto state = make<PixUIState>();
    state->create();
    auto manager = state->tooltips;
    auto d = data();
    d->anchor = std::make_shared<Anchor>(0, 0, "left", "top", "right", "top");
    manager->add(make<TestButton>(), d);
    state->destroy();
    EXPECT_EQ(state->tooltips, nullptr);
    EXPECT_EQ(manager->state, nullptr);
    EXPECT_TRUE(manager->list.empty());
    EXPECT_EQ(d->anchor, nullptr);
}

TEST_F(UIStateTooltipTest, ASubStateOwnsItsOwnManager) {
    auto sub = make<PixUISubState>();
    sub->create();
    ASSERT_TRUE(sub->tooltips);
    EXPECT_EQ(sub->tooltips->state, nullptr);
    EXPECT_EQ(sub->tooltips->subState, sub.get());

    auto button = make<TestButton>(600, 300);
    sub->add(button);
    sub->tooltips->add(button, data());
    rest(*sub, *button, 3);
    ASSERT_TRUE(sub->tooltips->isVisible());
    EXPECT_TRUE(isMember(*sub, sub->tooltips->tooltip));

    auto manager = sub->tooltips;
    sub->destroy();
    EXPECT_EQ(sub->tooltips, nullptr);
    EXPECT_EQ(manager->subState, nullptr);
}

}  // namespace
