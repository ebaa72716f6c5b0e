// The button interface of the kit's typed buttons: toggling, status, pointer
// queries, per-state label colours and visibility, and resize settings. The
// skin loaders (loadGraphicSlice9, loadGraphicsMultiple,
// loadGraphicsUpOverDown), autoCenterLabel, forceStateHandler and
// toggle_label (typed by the button's label) are declared by the typed button
// itself. Every implementer is an engine object and so
// destroyable through PixBasic.
#pragma once
#include <optional>

#include "PixPoint.h"
#include "PixReflectable.h"

class IPixUIButton {
    PIX_INTERFACE(IPixUIButton)
public:
    virtual ~IPixUIButton() = default;

    virtual bool get_toggled() const = 0;
    virtual bool set_toggled(bool value) = 0;
    virtual int get_status() const = 0;
    virtual int set_status(int value) = 0;
    virtual bool get_justMousedOver() = 0;
    virtual bool get_mouseIsOver() = 0;
    virtual bool get_mouseIsOut() = 0;
    virtual bool get_justMousedOut() = 0;

    // Label colours per state; null leaves the label's colour alone.
    std::optional<int> up_color, over_color, down_color;
    std::optional<int> up_toggle_color, over_toggle_color, down_toggle_color;
    // Label visibility per state.
    bool up_visible = true, over_visible = true, down_visible = true;
    bool up_toggle_visible = true, over_toggle_visible = true, down_toggle_visible = true;
    double resize_ratio = -1;
    PixPoint::Ptr resize_point;
    bool has_toggle = false;
    bool autoResizeLabel = false;
};
