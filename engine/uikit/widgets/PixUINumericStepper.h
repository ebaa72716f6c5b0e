// The kit's number entry: a text field showing a value with a plus and a minus
// button beside it. Clicks move the value by a step, typing sets it; it is kept
// within [min, max] and shown rounded to a number of decimals, optionally as a
// percentage. Clicks report "click_numeric_stepper", typing
// "edit_numeric_stepper", each followed by "change_numeric_stepper"; the
// setters report nothing.
//
// Made with make<PixUINumericStepper>(x, y, stepSize, defaultValue, min, max,
// decimals, stack, textField, plusButton, minusButton, isPercent).
#pragma once
#include <memory>
#include <string>

#include "IHasParams.h"
#include "IPixUIClickable.h"
#include "PixUIGroup.h"
#include "PixUITypedButton.h"

class PixUINumericStepper : public PixUIGroup, public IHasParams, public IPixUIClickable {
    PIX_CLASS(PixUINumericStepper)
public:
    using Ptr = std::shared_ptr<PixUINumericStepper>;
    // The button the stepper makes itself: a sprite label on a thin skin.
    using Button = PixUITypedButton<PixSprite>;
    // Any kit button, whatever its label: a text button from a layout is as
    // good a plus or minus button as an icon one.
    using ButtonPtr = std::shared_ptr<PixUITypedButtonBase>;

    static constexpr int STACK_VERTICAL = 0;
    static constexpr int STACK_HORIZONTAL = 1;
    static inline const std::string CLICK_EVENT = "click_numeric_stepper";
    static inline const std::string EDIT_EVENT = "edit_numeric_stepper";
    static inline const std::string CHANGE_EVENT = "change_numeric_stepper";

    ButtonPtr button_plus;
    ButtonPtr button_minus;
    std::shared_ptr<PixText> text_field;
    double stepSize = 0;
    // Digits after the point in the shown text; never negative.
    int decimals = 0;
    double min = 0;
    double max = 10;
    // Clamped, never rounded: the rounding is the shown text's only.
    double value = 0;
    int stack = STACK_HORIZONTAL;
    bool isPercent = false;

    void init(double X = 0, double Y = 0, double StepSize = 1, double DefaultValue = 0, double Min = -999,
              double Max = 999, int Decimals = 0, int Stack = STACK_HORIZONTAL,
              std::shared_ptr<PixText> TextField = nullptr, ButtonPtr ButtonPlus = nullptr,
              ButtonPtr ButtonMinus = nullptr, bool IsPercent = false);

    double set_value(double f);
    double set_min(double f);
    double set_max(double f);
    int set_decimals(int i);
    bool set_isPercent(bool b);
    int set_stack(int s);
    Dynamic set_params(const Dynamic& list) override;
    bool set_skipButtonUpdate(bool b) override;
    PixColor set_color(PixColor c) override;

    // The text of f rounded to `digits` decimals.
    static std::string decimalize(double f, int digits);

    void _onPlus();
    void _onMinus();
    void _onInputTextEvent(const std::string& text, const std::string& action);
    void _doCallback(const std::string& eventName);

private:
    // The shown text of the current value.
    std::string valueText() const;
    static std::string roundedText(double f, int digits, bool percent);
    void afterClick();
    ButtonPtr makeButton(const char* mark, int size);
};
