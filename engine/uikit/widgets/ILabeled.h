// Widgets with a text label that the layout can reach.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixUIText;

class ILabeled {
    PIX_INTERFACE(ILabeled)
public:
    virtual ~ILabeled() = default;
    // The label as a UI text, or null when the label is not one.
    virtual std::shared_ptr<PixUIText> getLabel() = 0;
    // Installs the label; returns the label now in place as a UI text, or null.
    virtual std::shared_ptr<PixUIText> setLabel(const std::shared_ptr<PixUIText>& label) = 0;
};
