#include "PixUIText.h"

#include "FontFixer.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixTextAlign.h"
#include "displaykit/BitmapData.h"
#include "displaykit/TextField.h"
#include "displaykit/TextFormat.h"

const PixClass& PixUIText::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUIText>("pix.addons.ui.PixUIText")
            .extends<PixText>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .implements<IHasParams>()
            .field("broadcastToPixUI", &PixUIText::broadcastToPixUI)
            .field("name", &PixUIText::name)
            .field("params", &PixUIText::params, &PixUIText::set_params)
            .field("minimumHeight", &PixUIText::minimumHeight, &PixUIText::set_minimumHeight)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIText)

void PixUIText::init(double X, double Y, double FieldWidth, const std::optional<std::string>& Text, int Size,
                     bool EmbeddedFont) {
    minimumHeight = 1;
    broadcastToPixUI = true;
    PixText::init(X, Y, FieldWidth, Text, Size, EmbeddedFont);
}

namespace {
int bitmapHeight(const PixText& text) {
    return text.graphic && text.graphic->bitmap ? text.graphic->bitmap->get_height() : 0;
}
}  // namespace

void PixUIText::resize(double w, double h) {
    double H = PixNumber::max(minimumHeight, h);
    int d = get_height() > H ? -1 : 1;
    set_width(w);
    set_height(H);
    if (textField) textField->set_width(get_width());
    int s0 = get_size();
    double gap = get_height() - bitmapHeight(*this);
    int L0 = textField ? textField->get_numLines() : 0;
    int steps = 0;
    while (d * gap > 0) {
        if (steps == MAX_FIT_STEPS) break;
        steps++;
        set_size(get_size() + d);
        if (d == 1 && textField && textField->get_numLines() > L0) {
            set_size(get_size() - d);
            break;
        }
        _regen = true;
        calcFrame(true);
        gap = H - bitmapHeight(*this);
    }
    if (steps == MAX_FIT_STEPS) set_size(s0);
    set_width(w);
    set_height(H);
    _regen = true;
    calcFrame(true);
}

double PixUIText::set_minimumHeight(double v) {
    minimumHeight = PixNumber::max(1, v);
    return minimumHeight;
}

Dynamic PixUIText::set_params(const Dynamic& list) {
    params = list;
    return params;
}

PixSprite::Ptr PixUIText::clone() {
    auto copy = make<PixUIText>();
    copy->set_width(get_width());
    copy->set_height(get_height());
    std::optional<std::string> font;
    if (_font) font = FontFixer::fix(*_font);
    copy->setFormat(font, get_size(), color);
    if (_defaultFormat && _defaultFormat->align)
        copy->set_alignment(PixTextAlign::fromDisplayKit(_defaultFormat->align));
    copy->set_borderStyle(borderStyle);
    copy->set_borderColor(borderColor);
    copy->set_borderSize(borderSize);
    copy->set_borderQuality(borderQuality);
    copy->set_text(text);
    return copy;
}
