/*
 * Turns the edits of a text box into broadcast events. The base box handles each action first, and
 * onChange then translates the action into one or two events carrying the box, its text and its
 * params. broadcastToPixUI switches the events off without affecting the base behaviour, and a
 * destroyed box stays silent.
 */
#include "PixUIInputText.h"

#include "PixClass.h"
#include "PixUI.h"

const PixClass& PixUIInputText::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUIInputText>("pix.addons.ui.PixUIInputText")
            .extends<PixInputText>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .implements<IHasParams>()
            .field("name", &PixUIInputText::name)
            .field("broadcastToPixUI", &PixUIInputText::broadcastToPixUI)
            .custom(
                "params", [](const PixUIInputText& t) { return t.get_params(); },
                [](PixUIInputText& t, const Dynamic& d) { t.set_params(d); })
            .method("resize", &PixUIInputText::resize)
            .method("onChange", &PixUIInputText::onChange)
            .staticConstant("CHANGE_EVENT", &PixUIInputText::CHANGE_EVENT)
            .staticConstant("ENTER_EVENT", &PixUIInputText::ENTER_EVENT)
            .staticConstant("DELETE_EVENT", &PixUIInputText::DELETE_EVENT)
            .staticConstant("INPUT_EVENT", &PixUIInputText::INPUT_EVENT)
            .constructor([](const PixFunction::Args& a) -> std::shared_ptr<PixUIInputText> {
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                auto num = [&](size_t i, double d) { return arg(i).isNull() ? d : arg(i).asFloat(); };
                auto integer = [&](size_t i, int d) { return arg(i).isNull() ? d : arg(i).asInt(); };
                std::optional<std::string> text;
                // Only a real string is taken as the text; anything else reaches init as no text
                // at all.
                if (arg(3).isString()) text = arg(3).str();
                // Left-out arguments give a box 150 wide at text size 8, with opaque black text on
                // opaque white.
                return make<PixUIInputText>(num(0, 0), num(1, 0), integer(2, 150), text, integer(4, 8),
                                            PixColor::fromInt(integer(5, int(0xFF000000))),
                                            PixColor::fromInt(integer(6, int(0xFFFFFFFF))),
                                            arg(7).isNull() ? true : arg(7).asBool());
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIInputText)

void PixUIInputText::init(double X, double Y, int Width, const std::optional<std::string>& Text, int TextSize,
                          PixColor TextColor, PixColor BackgroundColor, bool EmbeddedFont) {
    broadcastToPixUI = true;
    PixInputText::init(X, Y, Width, Text, TextSize, TextColor, BackgroundColor, EmbeddedFont);
}

void PixUIInputText::resize(double w, double h) {
    set_width(w);
    set_height(h);
    // Runs after both setters, so the frame is worked out once from the final width and height.
    calcFrame();
}

// The params exist twice, once in each base. The value is copied from what the text box stored, so
// code reading through either base sees the same; writing one field directly would let them drift
// apart.
Dynamic PixUIInputText::set_params(const Dynamic& list) {
    Dynamic result = PixInputText::set_params(list);
    IHasParams::params = PixInputText::params;
    return result;
}

void PixUIInputText::onChange(const std::string& action) {
    // The box stays alive through the receivers, which may let it go.
    auto self = sharedAs<PixUIInputText>();
    // The base goes first, so its own handling is complete before any broadcast, and the flag is
    // tested only afterwards because that handling may destroy the box.
    PixInputText::onChange(action);
    if (_destroyed || !broadcastToPixUI) return;
    // A receiver may destroy the box too: a destroyed box sends no more.
    auto send = [&](const std::string& event) {
        if (_destroyed) return;
        // The text is read at each send, so if a receiver of the first event alters it, the second
        // event carries the new text.
        PixUI::event(event, Dynamic(std::static_pointer_cast<PixSprite>(self)), Dynamic(text),
                     PixInputText::params);
    };
    // The specific event precedes the general one: typing a letter sends INPUT_EVENT and then
    // CHANGE_EVENT, and both erasing actions send DELETE_EVENT and then CHANGE_EVENT. Enter sends
    // ENTER_EVENT alone, and an action not named here sends nothing.
    if (action == BACKSPACE_ACTION || action == DELETE_ACTION) {
        send(DELETE_EVENT);
        send(CHANGE_EVENT);
    } else if (action == ENTER_ACTION) {
        send(ENTER_EVENT);
    } else if (action == INPUT_ACTION) {
        send(INPUT_EVENT);
        send(CHANGE_EVENT);
    }
}
