// The widget interface: a sprite-like engine object with a width and height,
// an id inside its layout and the flag that makes it report user actions to
// the innermost UI state (see PixUI::event).
#pragma once
#include <optional>
#include <string>

#include "IPixSprite.h"

class IPixUIWidget : public IPixSprite {
    PIX_INTERFACE(IPixUIWidget)
public:
    ~IPixUIWidget() override = default;

    // The widget's id inside its layout; null until the layout or the owner sets it.
    std::optional<std::string> name;
    bool broadcastToPixUI = true;

    virtual double get_width() = 0;
    virtual double set_width(double value) = 0;
    virtual double get_height() = 0;
    virtual double set_height(double value) = 0;
};
