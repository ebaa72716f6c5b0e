// A typed button whose label is any engine sprite: an icon, an arrow, or a
// sprite group of several pictures, which it centres as one block.
#pragma once
#include "PixUITypedButton.h"

class PixUISpriteButton : public PixUITypedButton<PixSprite> {
    PIX_CLASS(PixUISpriteButton)
public:
    using Ptr = std::shared_ptr<PixUISpriteButton>;
    using Base = PixUITypedButton<PixSprite>;

    // The label is drawn untinted in every state.
    void init(double X = 0, double Y = 0, const std::shared_ptr<PixSprite>& Label = nullptr,
              PixCallback<void()> OnClick = nullptr);

    void resize(double width, double height) override;
    // A group label's members are centred on each other before the label is centred.
    void autoCenterLabel() override;
};
