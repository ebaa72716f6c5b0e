/*
 * Keeps a number, its text and its plus and minus buttons in agreement. Clicks and typed text both
 * end in set_value(), which holds the number within min and max and rewrites the text, and then a
 * pair of events is sent to the UI: click or edit first, change second. The setters for decimals
 * and percent also pass through set_value() to renew the text. The parts' own broadcasts are
 * switched off, so the UI hears from the stepper alone.
 */
#include "PixUINumericStepper.h"

#include <cmath>

#include "PixClass.h"
#include "PixInputText.h"
#include "PixNumber.h"
#include "PixStringUtil.h"
#include "PixUI.h"
#include "PixUIAssets.h"
#include "PixUIInputText.h"

namespace {
// The buttons are held by their common base, while the class table hands them out as sprites, or
// as null when there is none.
Dynamic spriteOf(const PixUINumericStepper::ButtonPtr& button) {
    return button ? Dynamic(button->get_sprite()) : Dynamic();
}
}  // namespace

const PixClass& PixUINumericStepper::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUINumericStepper>("pix.addons.ui.PixUINumericStepper")
            .extends<PixUIGroup>()
            .implements<IHasParams>()
            .implements<IPixUIClickable>()
            .custom(
                "button_plus", [](const PixUINumericStepper& s) { return spriteOf(s.button_plus); },
                [](PixUINumericStepper& s, const Dynamic& d) { s.button_plus = d.as<PixUITypedButtonBase>(); })
            .custom(
                "button_minus", [](const PixUINumericStepper& s) { return spriteOf(s.button_minus); },
                [](PixUINumericStepper& s, const Dynamic& d) { s.button_minus = d.as<PixUITypedButtonBase>(); })
            .field("text_field", &PixUINumericStepper::text_field)
            .field("stepSize", &PixUINumericStepper::stepSize)
            .field("decimals", &PixUINumericStepper::decimals, &PixUINumericStepper::set_decimals)
            .field("min", &PixUINumericStepper::min, &PixUINumericStepper::set_min)
            .field("max", &PixUINumericStepper::max, &PixUINumericStepper::set_max)
            .field("value", &PixUINumericStepper::value, &PixUINumericStepper::set_value)
            .field("stack", &PixUINumericStepper::stack, &PixUINumericStepper::set_stack)
            .field("isPercent", &PixUINumericStepper::isPercent, &PixUINumericStepper::set_isPercent)
            .field("params", &PixUINumericStepper::params, &PixUINumericStepper::set_params)
            .field("skipButtonUpdate", &PixUINumericStepper::skipButtonUpdate,
                   &PixUINumericStepper::set_skipButtonUpdate)
            .method("_onPlus", &PixUINumericStepper::_onPlus)
            .method("_onMinus", &PixUINumericStepper::_onMinus)
            .method("_onInputTextEvent", &PixUINumericStepper::_onInputTextEvent)
            .method("_doCallback", &PixUINumericStepper::_doCallback)
            .staticMethod("decimalize", &PixUINumericStepper::decimalize)
            .staticConstant("STACK_VERTICAL", &PixUINumericStepper::STACK_VERTICAL)
            .staticConstant("STACK_HORIZONTAL", &PixUINumericStepper::STACK_HORIZONTAL)
            .staticConstant("CLICK_EVENT", &PixUINumericStepper::CLICK_EVENT)
            .staticConstant("EDIT_EVENT", &PixUINumericStepper::EDIT_EVENT)
            .staticConstant("CHANGE_EVENT", &PixUINumericStepper::CHANGE_EVENT)
            .constructor([](const PixFunction::Args& a) -> std::shared_ptr<PixUINumericStepper> {
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                // Only a missing or null argument takes the default, so an explicit 0 is kept, for
                // example as the minimum.
                auto num = [&](size_t i, double d) { return arg(i).isNull() ? d : arg(i).asFloat(); };
                auto integer = [&](size_t i, int d) { return arg(i).isNull() ? d : arg(i).asInt(); };
                return make<PixUINumericStepper>(num(0, 0), num(1, 0), num(2, 1), num(3, 0), num(4, -999),
                                                 num(5, 999), integer(6, 0), integer(7, STACK_HORIZONTAL),
                                                 arg(8).as<PixText>(), arg(9).as<PixUITypedButtonBase>(),
                                                 arg(10).as<PixUITypedButtonBase>(), arg(11).asBool());
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUINumericStepper)

void PixUINumericStepper::init(double X, double Y, double StepSize, double DefaultValue, double Min,
                               double Max, int Decimals, int Stack, std::shared_ptr<PixText> TextField,
                               ButtonPtr ButtonPlus, ButtonPtr ButtonMinus, bool IsPercent) {
    // The setters below read one another's fields, so all of them need a known value before the
    // first setter runs.
    stepSize = 0;
    decimals = 0;
    min = 0;
    max = 10;
    value = 0;
    stack = STACK_HORIZONTAL;
    isPercent = false;
    PixUIGroup::init(X, Y);

    if (!TextField) TextField = make<PixUIInputText>(0, 0, 25);
    TextField->set_x(0);
    TextField->set_y(0);
    text_field = TextField;
    text_field->set_text(PixNumber::toString(DefaultValue));

    // Only the kit's input box can be typed into. Any other text object given here just displays
    // the value.
    if (auto input = std::dynamic_pointer_cast<PixUIInputText>(text_field)) {
        input->set_lines(1);
        input->callback = PixInputText::ChangeCallback::bind(sharedAs<PixUINumericStepper>(),
                                                             &PixUINumericStepper::_onInputTextEvent);
        input->broadcastToPixUI = false;
    }

    stepSize = StepSize;
    set_decimals(Decimals);
    set_min(Min);
    set_max(Max);
    // The default goes in after both limits, because until then max is still 10. With limits 20 to
    // 100 and default 50, set_min() leaves the value at 10, and only this call brings it to 50.
    set_value(DefaultValue);
    set_isPercent(IsPercent);

    // Measured after the text field is set up, since the buttons take their size from its height.
    // set_stack() adjusts the size again for the chosen layout.
    const int size = PixNumber::toInt(text_field->get_height()) + 1;
    if (!ButtonPlus) ButtonPlus = makeButton("pix/pix-ui/img/plus_mark.png", size);
    if (!ButtonMinus) ButtonMinus = makeButton("pix/pix-ui/img/minus_mark.png", size);
    button_plus = ButtonPlus;
    button_minus = ButtonMinus;

    add(text_field);
    add(button_plus->get_sprite());
    add(button_minus->get_sprite());

    auto self = sharedAs<PixUINumericStepper>();
    // Buttons passed in by the caller are taken over too: their release callback is replaced.
    if (auto up = button_plus->get_onUp())
        up->callback = PixCallback<void()>::bind(self, &PixUINumericStepper::_onPlus);
    if (auto up = button_minus->get_onUp())
        up->callback = PixCallback<void()>::bind(self, &PixUINumericStepper::_onMinus);
    button_plus->broadcastToPixUI = false;
    button_minus->broadcastToPixUI = false;

    // Comes last because set_stack() only stores the mode until the text field and both buttons
    // exist.
    set_stack(Stack);
}

// The background is drawn as nine slices, so its edges keep their thickness when set_stack()
// resizes the button. The mark is a sprite used as the label and not part of the background.
PixUINumericStepper::ButtonPtr PixUINumericStepper::makeButton(const char* mark, int size) {
    auto button = make<Button>(0, 0);
    button->loadGraphicSlice9(Button::AssetList{"pix/pix-ui/img/button_thin.png"}, size, size,
                              Button::SliceList{PixStringUtil::toIntArray(std::string("2,2,15,15"))}, 0, -1,
                              false, 18, 18);
    button->set_label(make<PixSprite>(0, 0, PixGraphicSource(PixUIAssets::ensure(mark))));
    return button;
}

// --- Values and text.

std::string PixUINumericStepper::roundedText(double f, int digits, bool percent) {
    const double p = std::pow(10.0, double(digits));
    // Rounded in double: a figure beyond the Int range never reaches a cast.
    const double n = percent ? std::floor((f * 100) * p + 0.5) : std::floor(f * p + 0.5);
    std::string out = PixNumber::toString(n / p);
    if (percent) out += "%";
    return out;
}

std::string PixUINumericStepper::decimalize(double f, int digits) { return roundedText(f, digits, false); }

std::string PixUINumericStepper::valueText() const { return roundedText(value, decimals, isPercent); }

// The max test comes second, so max wins if the limits cross. The stored value is not rounded;
// decimals and percent shape only the text. Callers must keep NaN out, as both comparisons are
// false for it.
double PixUINumericStepper::set_value(double f) {
    value = f;
    if (min > value) value = min;
    if (value > max) value = max;
    if (!text_field) return value;
    text_field->set_text(valueText());
    return value;
}

// Raises the value to the new minimum when it lies below it; otherwise the value and text are left
// alone. set_max() mirrors this from above.
double PixUINumericStepper::set_min(double f) {
    min = f;
    if (f > value) set_value(f);
    return min;
}

double PixUINumericStepper::set_max(double f) {
    max = f;
    if (f < value) set_value(f);
    return max;
}

// Negative counts become 0. Setting the value to itself renews the text, and because the value
// keeps its full precision, 1.256 shown as "1" turns into "1.26" when decimals goes from 0 to 2.
int PixUINumericStepper::set_decimals(int i) {
    decimals = i < 0 ? 0 : i;
    set_value(value);
    return decimals;
}

// Changes the display only: 0.5 is shown as "50%" but stays 0.5 in value and in the events.
bool PixUINumericStepper::set_isPercent(bool b) {
    isPercent = b;
    set_value(value);
    return isPercent;
}

// The list is not read here; it is kept and sent along with each event.
Dynamic PixUINumericStepper::set_params(const Dynamic& list) {
    params = list;
    return params;
}

bool PixUINumericStepper::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    if (button_plus) button_plus->set_skipButtonUpdate(b);
    if (button_minus) button_minus->set_skipButtonUpdate(b);
    return skipButtonUpdate;
}

// --- Layout and colour.

int PixUINumericStepper::set_stack(int s) {
    stack = s;
    if (!text_field || !button_plus || !button_minus) return stack;
    const double inset = std::dynamic_pointer_cast<PixUIInputText>(text_field) ? 1 : 0;
    auto& tf = *text_field;
    const double h = tf.get_height();
    // Resizes only when the height differs, so setting the same layout again leaves the button
    // graphics alone.
    auto fit = [](PixUITypedButtonBase& b, int size) {
        if (b.get_sprite()->get_height() != size) b.resize(size, size);
    };
    auto plusPtr = button_plus->get_sprite(), minusPtr = button_minus->get_sprite();
    PixSprite &plus = *plusPtr, &minus = *minusPtr;
    if (s == STACK_HORIZONTAL) {
        // The buttons stand side by side to the right of the text. For an input box 14 high they
        // are 16 square and start 1 pixel above it, so they reach 1 pixel past it at both ends.
        // Sizing comes first because minus is placed by the width of plus.
        const int size = PixNumber::toInt(h) + 2;
        fit(*button_plus, size);
        fit(*button_minus, size);
        plus.set_x(tf.x + tf.get_width() + inset);
        plus.set_y(tf.y - inset);
        minus.set_x(plus.x + plus.get_width());
        minus.set_y(plus.y);
    } else if (s == STACK_VERTICAL) {
        // The buttons share the height. For an input box 14 high at y = 0 each is 1 + 7 = 8 high:
        // plus covers -1 to 7 and minus 7 to 15, so they meet without a gap.
        const int size = 1 - PixNumber::toInt(h * -0.5);
        fit(*button_plus, size);
        fit(*button_minus, size);
        plus.set_x(tf.x + tf.get_width() + inset);
        plus.set_y(tf.y - inset);
        minus.set_x(tf.x + tf.get_width() + inset);
        minus.set_y(tf.y + inset + h - minus.get_height());
    }
    return stack;
}

PixColor PixUINumericStepper::set_color(PixColor c) {
    color = c;
    if (button_plus) button_plus->get_sprite()->set_color(c);
    if (button_minus) button_minus->get_sprite()->set_color(c);
    // An input box takes the colour as its background, which leaves the text colour as it was; a
    // plain text has only its own colour to change.
    if (auto input = std::dynamic_pointer_cast<PixInputText>(text_field))
        input->set_backgroundColor(c);
    else if (text_field)
        text_field->set_color(c);
    return c;
}

// --- User actions.

void PixUINumericStepper::_onPlus() {
    auto self = sharedAs<PixUINumericStepper>();
    set_value(value + stepSize);
    afterClick();
}

void PixUINumericStepper::_onMinus() {
    auto self = sharedAs<PixUINumericStepper>();
    set_value(value - stepSize);
    afterClick();
}

// Receivers may count on the click event coming before the change event, with the new value
// already stored and shown.
void PixUINumericStepper::afterClick() {
    _doCallback(CLICK_EVENT);
    _doCallback(CHANGE_EVENT);
}

// Called by the input box with its text after an edit. An emptied box stands for the minimum.
void PixUINumericStepper::_onInputTextEvent(const std::string& typed, const std::string&) {
    auto self = sharedAs<PixUINumericStepper>();
    std::string text = typed.empty() ? PixNumber::toString(min) : typed;
    // Counting the points tells "1." from "1.2.": the first waits for more digits, while the
    // second goes on to be parsed.
    size_t points = 0;
    for (char c : text)
        if (c == '.') ++points;
    // A number still being typed ("1.") is left alone until it goes on.
    if (points == 1 && text.back() == '.') return;
    const double f = PixNumber::parseFloatC(text);
    // Text that holds no number yet ("a0", "-" before a number) stores and reports nothing either.
    if (std::isnan(f)) return;
    // This rewrites the box while the user types. With max 999, typing 1500 shows 999; with 0
    // decimals, 1.5 shows as "2" while the value stays 1.5.
    set_value(f);
    _doCallback(EDIT_EVENT);
    _doCallback(CHANGE_EVENT);
}

void PixUINumericStepper::_doCallback(const std::string& eventName) {
    // A receiver of the first of a pair of events may destroy the stepper
    // (its group is gone then): a destroyed stepper sends no more.
    if (!broadcastToPixUI || !group) return;
    // The event carries the stepper as a plain sprite and the value as a number, after limiting
    // but before any rounding for display.
    PixUI::event(eventName, Dynamic(std::static_pointer_cast<PixSprite>(sharedAs<PixUINumericStepper>())),
                 Dynamic(value), params);
}
