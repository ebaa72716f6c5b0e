// The typed button with a plain sprite label, given at construction or
// rendered once from a text by createTextLabel.
//
// Made with make<PixSpriteButton>(x, y, label, onClick).
#pragma once
#include <optional>
#include <string>

#include "PixTypedButton.h"

class PixSpriteButton : public PixTypedButton<PixSprite> {
public:
    using Ptr = std::shared_ptr<PixSpriteButton>;

    void init(double X = 0, double Y = 0, std::shared_ptr<PixSprite> Label = nullptr,
              PixCallback<void()> onClick = nullptr);

    Ptr createTextLabel(const std::optional<std::string>& Text,
                        const std::optional<std::string>& font = std::nullopt, int size = 8,
                        int color = 0x333333, const std::string& align = "center");
};
