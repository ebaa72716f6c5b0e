#include "PixUIText.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "FontFixer.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "PixNumber.h"
#include "PixTextAlign.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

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

// A drawn height, at a size of a fit.
struct DrawnAt {
    int size = 0;
    double height = -1;  // below 0: not drawn
};

// The size at which a fit in direction d is predicted to reach height H: on
// a straight line through two drawn heights, or through one and the height of
// no text (its gutter) at size 0. The drawn height of text on a fixed number
// of lines grows with the size about as a line does. nullopt when the heights
// give no rising line.
std::optional<double> predictedSize(int d, double H, DrawnAt a, DrawnAt b) {
    if (a.height < 0) std::swap(a, b);
    if (a.height < 0) return std::nullopt;
    if (b.height < 0 || b.size == a.size) b = DrawnAt{0, double(PixText::VERTICAL_GUTTER)};
    if (b.size == a.size) return std::nullopt;
    const double slope = (a.height - b.height) / (a.size - b.size);
    if (!(slope > 0)) return std::nullopt;
    const double at = a.size + (H - a.height) / slope;
    if (!std::isfinite(at)) return std::nullopt;
    // Growing, the first size at or above the line's height H; shrinking, the first at or below.
    return d > 0 ? std::ceil(at) : std::floor(at);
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
    if (d * gap > 0) set_size(fittedSize(s0, d, H, L0));
    set_width(w);
    set_height(H);
    _regen = true;
    calcFrame(true);
}

PixUIText::FitStep PixUIText::fitStep(int s0, int d, int k, double H, int L0) {
    set_size(s0 + d * k);
    if (d == 1 && textField && textField->get_numLines() > L0) return FitStep::WRAPS;
    if (textField && textField->get_textHeight() != 0) fitSized_ = k;
    fitHeight_ = measureGraphicHeight(fitHeight_);
    fitDrawn_ = k;
    return d * (H - fitHeight_) > 0 ? FitStep::GOES_ON : FitStep::FILLS;
}

int PixUIText::fittedSize(int s0, int d, double H, int L0) {
    fitHeight_ = graphic && graphic->bitmap ? graphic->bitmap->get_height() : VERTICAL_GUTTER;
    fitDrawn_ = fitSized_ = 0;
    const int size = searchFit(s0, d, H, L0);
    // The graphic as stepping point by point leaves it: that of the last step
    // measured, whose height, below one point, is that of the last measured
    // above. Its pixels are left undrawn: resize draws the size found.
    auto draw = [&](int k) {
        set_size(s0 + d * k);
        _regen = true;
        regenGraphic(false);
    };
    if (fitDrawn_) {
        if (fitSized_ && fitSized_ != fitDrawn_) draw(fitSized_);
        draw(fitDrawn_);
    }
    return size;
}

// The fit makes steps k = 1, 2, ... and ends at the first that wraps the
// text (taken back) or fills the box; one that has not ended by the step
// limit keeps s0. Within a run of steps at sizes of one point or more the
// text's drawing depends on its size alone, and the step that ends the fit is
// searched for: the drawn heights predict it, and halving the steps not yet
// known bounds the search. Below one point no glyph is drawn and the height
// drawn last stays: the first such step is made as stepping makes it, and
// the others draw as it did. The step that ended the fit, or the last of a
// run, is measured last, as stepping leaves it. Each step measures the height
// the text would be drawn with rather than drawing it: a screen-sized box
// took seconds to draw at every size tried.
int PixUIText::searchFit(int s0, int d, double H, int L0) {
    auto step = [&](int k) { return fitStep(s0, d, k, H, L0); };
    auto sizeOf = [&](int k) { return s0 + d * k; };
    int k = 1;
    while (k < MAX_FIT_STEPS) {
        if (sizeOf(k) < 1) {
            const FitStep r = step(k);
            if (r != FitStep::GOES_ON) return sizeOf(r == FitStep::WRAPS ? k - 1 : k);
            // Every size below one point draws alike: the fit goes on through them all.
            k = d > 0 ? std::min(MAX_FIT_STEPS, 1 - s0) : MAX_FIT_STEPS;
            continue;
        }
        const int last = d > 0 ? MAX_FIT_STEPS - 1 : std::min(MAX_FIT_STEPS - 1, k + sizeOf(k) - 1);
        // Steps up to `on` go on; `ends` (0 while unknown) ends the fit, with `endsBy`.
        int on = k - 1, ends = 0;
        FitStep endsBy = FitStep::GOES_ON;
        DrawnAt onDrawn, endsDrawn;
        int unbounded = 0;   // probes in a row that went on with no end known
        bool halved = true;  // whether the last probe halved the steps not yet known
        for (int next = k;;) {
            const int before = (ends ? ends : last + 1) - on;
            const FitStep r = step(next);
            const DrawnAt here{sizeOf(next), r == FitStep::WRAPS ? -1.0 : double(fitHeight_)};
            if (r == FitStep::GOES_ON) {
                on = next, onDrawn = here;
                unbounded = ends ? 0 : unbounded + 1;
            } else {
                ends = next, endsBy = r, endsDrawn = here;
            }
            halved = 2 * ((ends ? ends : last + 1) - on) <= before;
            if (ends ? ends - on == 1 : on == last) break;
            const int high = ends ? ends - 1 : last;
            const std::optional<double> size = predictedSize(d, H, onDrawn, endsDrawn);
            double guess = size ? d * (*size - s0) : double(high);
            if (!ends) {
                // Just past the prediction, so that it is bounded; twice as far when it fell short twice.
                guess += std::max(1.0, (guess - on) / 16);
                if (unbounded >= 3) guess = std::max(guess, double(2 * on - k + 1));
            } else if (!halved) {
                guess = on + (ends - on) / 2;
            }
            next = int(std::clamp(guess, double(on + 1), double(high)));
        }
        if (!ends) {
            if (fitDrawn_ != last) step(last);
            k = last + 1;
            continue;
        }
        const int shown = endsBy == FitStep::WRAPS ? ends - 1 : ends;
        if (shown >= k && fitDrawn_ != shown) step(shown);
        return sizeOf(shown);
    }
    step(MAX_FIT_STEPS);
    return s0;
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
