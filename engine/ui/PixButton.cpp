/*
 * Gives a typed button a text caption that is created only once a text is supplied, through init
 * or a later set_text, and is refitted to the button's width when helpers are reset.
 */
#include "PixButton.h"

#include "PixMake.h"
#include "PixNumber.h"

void PixButton::init(double X, double Y, const std::optional<std::string>& Text,
                     PixCallback<void()> onClick) {
    PixTypedButton<PixText>::init(X, Y, std::move(onClick));
    // Shifts the offsets the base init leaves behind, so it must follow that call and precede
    // initLabel, which places the caption by them.
    for (auto& p : labelOffsets) p->set(p->x - 1, p->y + 3);
    initLabel(Text);
}

void PixButton::initLabel(const std::optional<std::string>& Text) {
    if (!Text) return;
    const auto& offset = labelOffsets[NORMAL];
    set_label(make<PixText>(x + offset->x, y + offset->y, 80, Text));
    label->setFormat(std::nullopt, 8, 0x333333, PixTextAlign::CENTER);
    if (status >= 0 && status < int(labelAlphas.size())) label->set_alpha(labelAlphas[size_t(status)]);
    label->drawFrame(true);
}

std::optional<std::string> PixButton::get_text() const {
    if (!label) return std::nullopt;
    return label->text;
}

std::optional<std::string> PixButton::set_text(const std::optional<std::string>& Text) {
    // With a label present, a null text blanks the caption but keeps the label.
    if (!label)
        initLabel(Text);
    else
        label->set_text(Text.value_or(""));
    return Text;
}

void PixButton::resetHelpers() {
    PixTypedButton<PixText>::resetHelpers();
    if (label) {
        label->frameWidth = PixNumber::toInt(get_width());
        label->set_fieldWidth(label->frameWidth);
        label->set_size(label->get_size());
    }
}

template class PixTypedButton<PixText>;
