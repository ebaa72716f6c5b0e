// The check box: its parts and params, clicks with their callback and
// events, silent and hidden states, label layout, routing of its events and
// the cursor pointing at its box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../../input/InputTestSupport.h"
#include "ButtonsTestSupport.h"
#include "ClosureWatch.h"
#include "PixButtonStatus.h"
#include "PixMouseButton.h"
#include "PixSubState.h"
#include "PixUICheckBox.h"
#include "PixUICursor.h"
#include "displaykit/text/TextField.h"

namespace buttonstest {
namespace {

using CheckBoxTest = ButtonsTest;

std::shared_ptr<PixUICheckBox> checkBox(const std::string& text, PixCallback<void()> cb = nullptr,
                                        const Dynamic& params = Dynamic()) {
    return make<PixUICheckBox>(0, 0, nullptr, nullptr, text, 100, params, cb);
}

TEST_F(CheckBoxTest, NewBoxIsUncheckedWithOneParam) {
    auto box = checkBox("Mute");
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(box->mark->visible);
    EXPECT_EQ(box->box_space, 2);
    EXPECT_EQ(box->params.toJson(), "[{\"name\":\"checked\",\"value\":false}]");
    ASSERT_TRUE(box->box->graphic && box->box->graphic->key);
    EXPECT_EQ(*box->box->graphic->key, "pix/pix-ui/img/check_box.png");
    EXPECT_EQ(box->get_text(), "Mute");
    EXPECT_EQ(box->max_width, static_cast<int>(box->box->get_width() + 2 + 100));
    EXPECT_EQ(box->button->get_width(), box->max_width);
    EXPECT_EQ(box->get_members().size(), 3u);
}

TEST_F(CheckBoxTest, ClicksFlipCallAndReport) {
    int calls = 0;
    auto box = checkBox("Voices", PixCallback<void()>([&] { calls++; }));
    box->button->onUpHandler();
    box->button->onUpHandler();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(box->checked);
    ASSERT_EQ(names(), (std::vector<std::string>{"click_check_box", "click_button", "click_check_box",
                                                 "click_button"}));
    EXPECT_TRUE(got()[0].data.asBool());
    EXPECT_FALSE(got()[2].data.asBool());
    EXPECT_EQ(got()[0].sender.as<PixUICheckBox>(), box);
    EXPECT_EQ(got()[0].params.toJson(), box->params.toJson());
}

TEST_F(CheckBoxTest, ACallbackMayDestroyItsOwnBox) {
    // The destroy releases both closures running in the click, the box's
    // callback and its button's release handler: each outlives its own call.
    static ClosureWatch boxCallback, releaseHandler;
    std::shared_ptr<PixUICheckBox> box;
    int calls = 0;
    box = checkBox("Once", PixCallback<void()>([&box, &calls, token = boxCallback.token()] {
        calls++;
        box->destroy();
        boxCallback.check();
    }));
    state->add(box);
    // Held as the stage's release listener holds it.
    auto button = box->button;
    std::weak_ptr<PixUICheckBox> weakBox = box;
    button->onUp->callback = [weakBox, token = releaseHandler.token()] {
        if (auto b = weakBox.lock()) b->_clickCheck();
        releaseHandler.check();
    };
    button->onUpHandler();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(box->exists);
    EXPECT_EQ(boxCallback.aliveAtCheck(), true);
    EXPECT_EQ(releaseHandler.aliveAtCheck(), true);
    // Released once their calls are over.
    EXPECT_FALSE(boxCallback.alive());
    EXPECT_FALSE(releaseHandler.alive());
    // Destroyed, neither the box nor its button reports the click.
    EXPECT_TRUE(names().empty());
    frame();
}

// The release of a touch, or of the mouse button the box's button follows,
// reaches the callback inside the game's update: the state's, the box's, its
// inner group's and its button's, which fires onUp. The callback takes the box
// out of the state, destroys it and drops the last reference: the box, its
// inner group and its button live until the loop returns, and are gone after.
// A left release reaches onUp from the stage's "mouseUp" instead, between
// updates, where the inner group runs nothing and goes at once.
TEST_F(CheckBoxTest, ACallbackFiredByAReleaseInTheUpdateMayDestroyItsOwnBox) {
    struct Case {
        const char* what;
        bool inUpdate;
        std::vector<int> mouseButtons;
        std::function<void(double, double)> press, release;
    };
    const auto mouse = [](const char* type) {
        return [type](double x, double y) {
            displaykit::Lib::stage()->setMousePosition(x, y);
            sendMouse(type);
        };
    };
    const Case cases[] = {
        {"a touch",
         true,
         {PixMouseButton::LEFT},
         [](double x, double y) { sendTouch(displaykit::TouchEvent::TOUCH_BEGIN, 3, x, y); },
         [](double x, double y) { sendTouch(displaykit::TouchEvent::TOUCH_END, 3, x, y); }},
        {"the right mouse button",
         true,
         {PixMouseButton::RIGHT},
         mouse(displaykit::MouseEvent::RIGHT_MOUSE_DOWN),
         mouse(displaykit::MouseEvent::RIGHT_MOUSE_UP)},
        {"the left mouse button",
         false,
         {PixMouseButton::LEFT},
         mouse(displaykit::MouseEvent::MOUSE_DOWN),
         mouse(displaykit::MouseEvent::MOUSE_UP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<PixUICheckBox> box;
        std::weak_ptr<PixUICheckBox> weakBox;
        std::weak_ptr<PixSprite> weakButton;
        std::weak_ptr<PixGroup> weakGroup;
        int calls = 0;
        bool livedThroughTheCall = false;
        const auto destroyOwnBox = [&] {
            calls++;
            state->remove(box, true);
            box->destroy();
            box = nullptr;
            livedThroughTheCall =
                !weakBox.expired() && !weakButton.expired() && (!c.inUpdate || !weakGroup.expired());
        };
        box = checkBox("Once", PixCallback<void()>(destroyOwnBox));
        box->set_x(100);
        box->set_y(200);
        box->button->mouseButtons = c.mouseButtons;
        state->add(box);
        weakBox = box;
        weakButton = box->button;
        weakGroup = box->group;
        const double x = box->box->x + 4, y = box->box->y + 4;
        c.press(x, y);
        frame();
        ASSERT_EQ(box->button->status, PixButtonStatus::PRESSED);
        got().clear();  // the press's events hold the button
        c.release(x, y);
        frame();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(livedThroughTheCall);
        EXPECT_TRUE(weakBox.expired());
        EXPECT_TRUE(weakButton.expired());
        EXPECT_TRUE(weakGroup.expired());
        EXPECT_TRUE(names().empty());
        frame();
    }
}

TEST_F(CheckBoxTest, SilentAndHiddenStates) {
    int calls = 0;
    auto box = checkBox("Alt", PixCallback<void()>([&] { calls++; }));
    box->set_checked(true);
    EXPECT_TRUE(box->mark->visible);
    EXPECT_TRUE(got().empty());
    EXPECT_EQ(calls, 0);

    box->set_visible(false);
    EXPECT_TRUE(box->box->visible);
    EXPECT_TRUE(box->button->visible);
    box->_clickCheck();
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(calls, 0);
    box->set_visible(true);

    // Without broadcasting the state still changes; only the event is missing.
    box->broadcastToPixUI = false;
    box->_clickCheck();
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got().empty());
}

TEST_F(CheckBoxTest, EventsGoToTheInnermostUIState) {
    auto box = checkBox("Hit");
    auto sub = make<EventUISubState>(PixColor(0));
    state->openSubState(sub);
    frame();
    ASSERT_EQ(state->subState, sub);
    got().clear();
    box->_clickCheck();
    ASSERT_EQ(got().size(), 1u);  // delivered before the click returned
    EXPECT_EQ(got()[0].receiver, "sub");
    state->closeSubState();
    frame();
    state->openSubState(make<PixSubState>());
    frame();
    got().clear();
    box->_clickCheck();
    EXPECT_TRUE(got().empty());
}

TEST_F(CheckBoxTest, TextChangesRelayTheButtonOnTheNextUpdate) {
    auto box = checkBox("a");
    box->set_text("a much longer label");
    EXPECT_TRUE(box->checkbox_dirty);
    box->update(0.01);
    EXPECT_FALSE(box->checkbox_dirty);
    const double textWidth = box->button->label->textField->get_textWidth();
    EXPECT_DOUBLE_EQ(box->button->get_width(), box->box->frameWidth + 2 + textWidth);
}

TEST_F(CheckBoxTest, TextOffsetsMoveTheLabel) {
    auto box = checkBox("Offsets");
    const double offsetX = box->button->label->offset->x;
    const double buttonY = box->button->y, labelY = box->button->label->y;
    box->set_textX(10);
    EXPECT_DOUBLE_EQ(box->button->label->offset->x, offsetX - 10);  // drawn 10 further right
    box->set_textY(4);
    EXPECT_DOUBLE_EQ(box->button->y, buttonY + 4);
    EXPECT_DOUBLE_EQ(box->button->label->y, labelY + 4);
}

TEST_F(CheckBoxTest, OneParamsListGivenToTwoBoxes) {
    Dynamic shared = Dynamic::array({Dynamic("x")});
    auto a = checkBox("a", nullptr, shared);
    auto b = checkBox("b", nullptr, shared);
    EXPECT_EQ(shared.size(), 3u);
    EXPECT_EQ(a->params.size(), 3u);
}

TEST_F(CheckBoxTest, DestroyIsIdempotent) {
    auto box = checkBox("gone");
    auto button = box->button;
    box->destroy();
    EXPECT_FALSE(box->box);
    EXPECT_FALSE(box->button);
    box->destroy();
    button->destroy();
}

TEST_F(CheckBoxTest, TheCursorPointsAtTheBox) {
    auto box = make<PixUICheckBox>(200, 300, nullptr, nullptr, std::string("Pointed"));
    box->box->set_x(250);  // the box alone moves; the group stays at 200
    auto cursor = make<PixUICursor>();
    cursor->addWidget(box);
    cursor->set_location(0);
    EXPECT_DOUBLE_EQ(cursor->x + cursor->get_width(), 248);
    EXPECT_DOUBLE_EQ(cursor->y + cursor->get_height() * 0.5, box->box->y + box->box->get_height() * 0.5);
}

}  // namespace
}  // namespace buttonstest
