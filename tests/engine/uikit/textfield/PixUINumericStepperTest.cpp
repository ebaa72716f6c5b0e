// The numeric stepper: bounds, steps, the shown text, typing into its field,
// its events and its button layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PixUIInputText.h"
#include "PixUINumericStepper.h"
#include "TextFieldTestSupport.h"

using namespace textfieldtest;

namespace {

class Stepper : public FieldGameTest {
protected:
    PixUINumericStepper::Ptr stepper;
    void SetUp() override {
        FieldGameTest::SetUp();
        stepper = make<PixUINumericStepper>();
    }
    void TearDown() override {
        stepper->destroy();
        FieldGameTest::TearDown();
    }
    std::string shown() const { return stepper->text_field->text; }
    // Null if the stepper's text object is of another kind, so the defaults test asserts it before
    // use.
    std::shared_ptr<PixUIInputText> field() const {
        return std::dynamic_pointer_cast<PixUIInputText>(stepper->text_field);
    }
    // Runs the button's handler directly by its event name, with no mouse input.
    void click(const PixUINumericStepper::ButtonPtr& b) { b->forceStateHandler("click_button"); }
};

}  // namespace

TEST_F(Stepper, DefaultsAndAPlusClickWithItsTwoEvents) {
    EXPECT_EQ(stepper->value, 0);
    EXPECT_EQ(stepper->min, -999);
    EXPECT_EQ(stepper->max, 999);
    EXPECT_EQ(stepper->stepSize, 1);
    EXPECT_EQ(stepper->decimals, 0);
    EXPECT_EQ(shown(), "0");
    ASSERT_TRUE(field());
    // The stepper takes its field's edits and sends events of its own, so the field's broadcast is
    // off and adds nothing to got().
    EXPECT_FALSE(field()->broadcastToPixUI);

    click(stepper->button_plus);
    EXPECT_EQ(shown(), "1");
    ASSERT_EQ(names(), (std::vector<std::string>{"click_numeric_stepper", "change_numeric_stepper"}));
    for (const auto& g : got()) {
        EXPECT_EQ(g.data.asFloat(), 1);
        EXPECT_EQ(g.sender.as<PixUINumericStepper>(), stepper);
    }
    click(stepper->button_minus);
    click(stepper->button_minus);
    EXPECT_EQ(stepper->value, -1);
    // Three clicks at two events each; the value went 0, 1, 0, -1.
    EXPECT_EQ(got().size(), 6u);  // the buttons' own "click_button" is never sent
}

TEST_F(Stepper, AClickAtTheBoundStillReportsAndAListenerCanSilenceTheSecondEvent) {
    // Lowering the maximum to 0 puts the value at its upper bound: the click moves nothing, yet
    // both events are sent.
    stepper->set_max(0);
    click(stepper->button_plus);
    EXPECT_EQ(stepper->value, 0);
    EXPECT_EQ(got().size(), 2u);

    got().clear();
    // The flag is read again between the two events, so clearing it inside the first stops the
    // second. The new value is stored all the same.
    state->onEvent = [this](const Got&) { stepper->broadcastToPixUI = false; };
    click(stepper->button_minus);
    EXPECT_EQ(names(), (std::vector<std::string>{"click_numeric_stepper"}));
    EXPECT_EQ(stepper->value, -1);
}

TEST_F(Stepper, AStepperDestroyedByItsFirstEventSendsNoSecond) {
    state->onEvent = [this](const Got&) { stepper->destroy(); };
    // A pointer of its own keeps the button alive until its handler returns, whatever the destroy
    // does to the stepper's members.
    auto plus = stepper->button_plus;
    click(plus);
    EXPECT_EQ(names(), (std::vector<std::string>{"click_numeric_stepper"}));
}

TEST_F(Stepper, ShownTextRoundsHalfUpAndValueKeepsItsDigits) {
    struct Case {
        int decimals;
        bool percent;
        double value;
        const char* text;
    };
    // Halves go towards positive infinity, so 2.5 gives 3 and -2.5 gives -2. In binary 1.005 is
    // held slightly below its written value, so at two decimals it rounds down to 1.00, shown
    // without trailing zeros as "1". The two large figures do not fit in 32 bits.
    const Case cases[] = {
        {2, false, 1.005, "1"},        {2, false, 1.5, "1.5"},
        {0, false, 2.5, "3"},          {0, false, -2.5, "-2"},
        {0, true, 0.5, "50%"},         {1, true, 0.123, "12.3%"},
        {0, false, 3e9, "3000000000"}, {0, false, -5e12, "-5000000000000"},
        {3, false, 2.0, "2"},
    };
    // The default bounds of -999 and 999 would clamp the large figures.
    stepper->set_min(-1e15);
    stepper->set_max(1e15);
    for (const Case& c : cases) {
        stepper->set_decimals(c.decimals);
        stepper->set_isPercent(c.percent);
        stepper->set_value(c.value);
        EXPECT_EQ(shown(), c.text) << c.value;
        EXPECT_EQ(stepper->value, c.value);
    }
    EXPECT_EQ(stepper->set_decimals(-3), 0);
    EXPECT_EQ(PixUINumericStepper::decimalize(1.26, 1), "1.3");
    EXPECT_TRUE(got().empty());  // setters report nothing

    stepper->set_isPercent(false);
    stepper->set_value(5);
    stepper->set_min(7);
    EXPECT_EQ(stepper->value, 7);
    stepper->set_max(6);
    EXPECT_EQ(stepper->value, 6);
    // The minimum is applied before the maximum: 100 stays above 7, then falls to 6. In the other
    // order it would end at 7.
    stepper->set_value(100);
    EXPECT_EQ(stepper->value, 6);  // min above max ends at max
}

TEST_F(Stepper, TypingATrailingPointWaitsAndTheNextDigitStoresAndReports) {
    stepper->set_value(1);
    field()->set_hasFocus(true);
    // Storing "1." at once would rewrite the field as "1" and swallow the point, so no fraction
    // could be typed.
    type(".");
    EXPECT_EQ(shown(), "1.");
    EXPECT_EQ(stepper->value, 1);
    EXPECT_TRUE(got().empty());
    type("5");
    EXPECT_EQ(stepper->value, 1.5);
    // 1.5 is stored in full while the field, at zero decimals, shows it rounded up.
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(names(), (std::vector<std::string>{"edit_numeric_stepper", "change_numeric_stepper"}));
    EXPECT_EQ(got()[1].data.asFloat(), 1.5);

    stepper->set_decimals(1);
    field()->set_text("");
    field()->set_caretIndex(0);
    type("1.57");
    EXPECT_EQ(stepper->value, 1.57);
    EXPECT_EQ(shown(), "1.6");
    type("9");  // the caret stood past the shortened text: the digit goes at the end
    // The digit joins the shown "1.6", not the stored 1.57, which gives 1.69.
    EXPECT_EQ(stepper->value, 1.69);

    field()->set_text("4");
    field()->set_caretIndex(1);
    press(BACKSPACE);  // a cleared field stores the minimum
    EXPECT_EQ(stepper->value, -999);
    EXPECT_EQ(shown(), "-999");
}

TEST_F(Stepper, TextIsReadAsALeadingNumberAndTextWithoutOneChangesNothing) {
    struct Case {
        const char* text;
        double value;
        size_t events;
    };
    // Reading stops at the first character that cannot continue a number, so "1..2" gives 1; "inf"
    // is clamped to 999. The rows that stay at 5 yield no usable number and send no events.
    const Case cases[] = {
        {"1..2", 1, 2}, {"12abc", 12, 2}, {" 7", 7, 2},    {"1e2", 100, 2}, {"0x10", 16, 2}, {"inf", 999, 2},
        {".", 5, 0},    {"a0", 5, 0},     {"--999", 5, 0}, {"nan", 5, 0},   {"-", 5, 0},
    };
    for (const Case& c : cases) {
        stepper->set_value(5);
        got().clear();
        stepper->_onInputTextEvent(c.text, "input");
        EXPECT_EQ(stepper->value, c.value) << c.text;
        // Comparisons with NaN are false, so clamping by comparison could let it through.
        EXPECT_FALSE(std::isnan(stepper->value)) << c.text;
        EXPECT_EQ(got().size(), c.events) << c.text;
    }
    // A minus typed before a negative figure: nothing is stored, the field keeps the keystroke.
    stepper->set_value(-999);
    field()->set_hasFocus(true);
    field()->set_caretIndex(0);
    got().clear();
    type("-");
    EXPECT_EQ(stepper->value, -999);
    EXPECT_EQ(shown(), "--999");
    EXPECT_TRUE(got().empty());
}

TEST_F(Stepper, ButtonsStandBesideTheFieldInEitherStacking) {
    auto& tf = *stepper->text_field;
    tf.get_height();  // the field's text is drawn; its box then keeps the height given
    tf.set_height(18);
    ASSERT_EQ(tf.get_height(), 18);
    stepper->set_stack(PixUINumericStepper::STACK_HORIZONTAL);
    // These references are used again after the stack changes, so set_stack has to resize and move
    // the same sprites and not replace them.
    auto& plus = *stepper->button_plus->get_sprite();
    auto& minus = *stepper->button_minus->get_sprite();
    EXPECT_EQ(plus.get_width(), 20);
    EXPECT_EQ(plus.get_height(), 20);
    EXPECT_EQ(minus.get_width(), 20);
    EXPECT_EQ(plus.x, tf.x + tf.get_width() + 1);
    EXPECT_EQ(plus.y, tf.y - 1);
    EXPECT_EQ(minus.x, plus.x + 20);
    EXPECT_EQ(minus.y, plus.y);

    stepper->set_stack(PixUINumericStepper::STACK_VERTICAL);
    EXPECT_EQ(plus.get_width(), 10);
    EXPECT_EQ(minus.get_height(), 10);
    EXPECT_EQ(plus.x, tf.x + tf.get_width() + 1);
    EXPECT_EQ(minus.x, plus.x);
    EXPECT_EQ(plus.y, tf.y - 1);
    // Each button takes half of 18 + 2: plus covers y - 1 to y + 9 and minus y + 9 to y + 19, so
    // the pair reaches one pixel beyond the field at top and bottom.
    EXPECT_EQ(minus.y + minus.get_height(), tf.y + 18 + 1);
}

TEST_F(Stepper, ColourGoesToTheFieldBackgroundAndTheButtons) {
    const PixColor textColor = stepper->text_field->color;
    stepper->set_color(0xFFFF0000);
    EXPECT_EQ(uint32_t(field()->backgroundColor), 0xFFFF0000u);
    // The stepper's colour must not tint the figures themselves.
    EXPECT_EQ(uint32_t(stepper->text_field->color), uint32_t(textColor));
    EXPECT_EQ(uint32_t(stepper->button_plus->get_sprite()->color), 0xFFFF0000u);
}

TEST_F(Stepper, SkipButtonUpdateReachesBothButtonsAndDestroyIsSafeTwice) {
    stepper->set_skipButtonUpdate(true);
    EXPECT_TRUE(stepper->button_plus->skipButtonUpdate);
    EXPECT_TRUE(stepper->button_minus->skipButtonUpdate);
    auto other = make<PixUINumericStepper>(10, 10, 0.5, 2, 0, 4, 1, PixUINumericStepper::STACK_VERTICAL);
    EXPECT_EQ(other->text_field->x, 10);
    EXPECT_EQ(other->text_field->text, "2");
    other->destroy();
    other->destroy();
}
