// The chart editor's tab box as the window shows it: the kit gives tab and
// check-box labels white letters, and the box's own look keeps them readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "ChartingTestSupport.h"
#include "PixUIButton.h"
#include "PixUICheckBox.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"

using screentest::Box;
using screentest::Screen;
using screentest::gameOnScreen;

namespace charting {
namespace {

// Relative luminance of a pixel (sRGB).
double luminance(uint32_t p) {
    auto lin = [](uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((p >> 16) & 0xFF) + 0.7152 * lin((p >> 8) & 0xFF) + 0.0722 * lin(p & 0xFF);
}

class ChartingLabelsScreenTest : public ChartingTest {
protected:
    std::unique_ptr<Screen> screen;

    void SetUp() override {
        ChartingTest::SetUp();
        if (IsSkipped()) return;
        screen = gameOnScreen(game);
        PixG::fixedTimestep = false;
    }
    void TearDown() override {
        ChartingTest::TearDown();
        screen.reset();
    }

    // The contrast of a button's label letters with what is behind them: the
    // pixels the label changes most, with its text and without. (The button
    // sets its labels' visibility itself each frame, so the text is blanked.)
    double contrast(const std::shared_ptr<PixUIButton>& button) {
        auto with = screen->render();
        const std::string text = button->label->text;
        const std::string toggled = button->toggle_label ? button->toggle_label->text : "";
        button->label->set_text("");
        if (button->toggle_label) button->toggle_label->set_text("");
        auto without = screen->render();
        button->label->set_text(text);
        if (button->toggle_label) button->toggle_label->set_text(toggled);
        const Box box = Screen::difference(*with, *without);
        if (box.empty()) return 0;
        struct Px {
            double ink, back;
        };
        std::vector<Px> changed;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const double a = luminance(with->getPixel32(x, y)), b = luminance(without->getPixel32(x, y));
                if (std::abs(a - b) > 0.01) changed.push_back({a, b});
            }
        std::sort(changed.begin(), changed.end(),
                  [](const Px& p, const Px& q) { return std::abs(p.ink - p.back) > std::abs(q.ink - q.back); });
        const size_t n = std::max<size_t>(1, changed.size() / 4);
        double ink = 0, back = 0;
        for (size_t i = 0; i < n; ++i) ink += changed[i].ink, back += changed[i].back;
        ink /= n, back /= n;
        return (std::max(ink, back) + 0.05) / (std::min(ink, back) + 0.05);
    }
};

TEST_F(ChartingLabelsScreenTest, TabAndCheckBoxLabelsStandOutFromTheirSkins) {
    auto s = open(chart(120, {{true, {}}}));
    ASSERT_TRUE(s->UI_box && s->UI_box->_tabs);
    // Every tab's label, with each tab selected in turn (the selected tab has its own look).
    for (int selected = 0; selected < s->UI_box->get_numTabs(); ++selected) {
        s->UI_box->set_selected_tab(selected);
        for (const auto& tab : *s->UI_box->_tabs) {
            auto button = std::dynamic_pointer_cast<PixUIButton>(tab);
            ASSERT_TRUE(button && button->label);
            SCOPED_TRACE(button->label->text + (tab == (*s->UI_box->_tabs)[selected] ? " (selected)" : ""));
            EXPECT_GE(contrast(button), 3.0);
        }
    }
    // The section tab's check boxes.
    s->UI_box->set_selected_tab_id("Section");
    for (const auto& check : {s->check_mustHitSection, s->check_changeBPM, s->check_altAnim}) {
        ASSERT_TRUE(check && check->button && check->button->label);
        SCOPED_TRACE(check->button->label->text);
        EXPECT_GE(contrast(check->button), 3.0);
    }
}

}  // namespace
}  // namespace charting
