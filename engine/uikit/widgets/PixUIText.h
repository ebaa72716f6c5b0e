// The UI kit's text: an engine text made into a widget, whose resize fits the
// font size to a box as one-point steps would, and whose clone copies the format.
#pragma once
#include "Dynamic.h"
#include "IHasParams.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixText.h"

class PixUIText : public PixText, public IPixUIWidget, public IResizable, public IHasParams {
    PIX_CLASS(PixUIText)
public:
    using Ptr = std::shared_ptr<PixUIText>;

    // A fit gives up after this many one-point steps and restores the start size.
    static constexpr int MAX_FIT_STEPS = 999;

    // The least height resize gives the box.
    double minimumHeight = 1;

    void init(double X = 0, double Y = 0, double FieldWidth = 0, const std::optional<std::string>& Text = {},
              int Size = 8, bool EmbeddedFont = true);

    // Sets the box to w by max(minimumHeight, h) and grows or shrinks the font
    // one point at a time until the drawn text fills that height without
    // wrapping onto more lines. The step that ends the fit is found in a few
    // measures of the height the text would be drawn with, not one per point
    // (the drawn height grows with the size), and the text drawn once.
    void resize(double w, double h) override;
    double set_minimumHeight(double v);
    Dynamic set_params(const Dynamic& list) override;
    // A new UI text with this one's size, font, size, colour, alignment,
    // border and text; not its position, name, params or minimum height.
    PixSprite::Ptr clone() override;

    double get_width() override { return PixText::get_width(); }
    double set_width(double value) override { return PixText::set_width(value); }
    double get_height() override { return PixText::get_height(); }
    double set_height(double value) override { return PixText::set_height(value); }

private:
    enum class FitStep { GOES_ON, FILLS, WRAPS };
    // Step k of a fit from size s0 in direction d (+1 or -1) to height H, with
    // L0 lines at the start: the size set to s0 + d·k and, unless the text
    // then wraps onto more lines (growing only), the height it would be
    // drawn with measured into fitHeight_.
    FitStep fitStep(int s0, int d, int k, double H, int L0);
    // The size a fit from s0 ends with, the text drawn as stepping point by
    // point would have left it.
    int fittedSize(int s0, int d, double H, int L0);
    // The size the fit's steps end with, measured, not drawn.
    int searchFit(int s0, int d, double H, int L0);
    // The graphic's height as the fit's steps so far would have drawn it; the
    // last step measured (0 for none), and the last of a text with a height.
    int fitHeight_ = 0, fitDrawn_ = 0, fitSized_ = 0;
};
