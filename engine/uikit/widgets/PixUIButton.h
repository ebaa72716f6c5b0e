// The kit's push or toggle button: a typed button whose label is a UI text,
// with a label style per button state (colour and border, separately for
// normal and toggled buttons) and icons stamped into every frame of its skin.
//
//   auto ok = make<PixUIButton>(10, 10, std::string("OK"), onClick);   // 80 x 20, default skin
//   ok->up_style = std::make_shared<ButtonLabelStyle>(nullptr, std::nullopt, PixColor(0xFF000000));
//   ok->addIcon(icon);                                                  // centred on every frame
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ButtonLabelStyle.h"
#include "ILabeled.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"

class PixUIButton : public PixUITypedButton<PixUIText>, public ILabeled {
    PIX_CLASS(PixUIButton)
public:
    using Ptr = std::shared_ptr<PixUIButton>;
    using Base = PixUITypedButton<PixUIText>;

    // The skin as it was before the last addIcon; removeIcon restores it.
    BitmapPtr _noIconGraphicsBkup;
    ButtonLabelStyle::Ptr up_style, over_style, down_style;
    ButtonLabelStyle::Ptr up_toggle_style, over_toggle_style, down_toggle_style;

    void init(double X = 0, double Y = 0, const std::optional<std::string>& Label = std::nullopt,
              PixCallback<void()> OnClick = nullptr, bool LoadDefault = true, bool LoadBlank = false,
              PixColor Color = 0xFFFFFFFF);

    // The label's format; null without a label.
    std::shared_ptr<PixText> setLabelFormat(const std::optional<std::string>& font = std::nullopt, int size = 8,
                                            PixColor color = 0xFFFFFFFF,
                                            const PixTextAlignValue& alignment = std::nullopt,
                                            std::optional<PixTextBorderStyle> borderStyle = std::nullopt,
                                            PixColor borderColor = 0, bool embedded = true);
    void autoCenterLabel() override;
    PixSprite::Ptr clone() override;
    void copyStyle(const std::shared_ptr<Base>& other) override;
    std::shared_ptr<PixUIText> setLabel(const std::shared_ptr<PixUIText>& label) override;
    std::shared_ptr<PixUIText> getLabel() override;
    void resize(double width, double height) override;
    // Stamps the icon into every frame, following each state's label offset.
    void addIcon(const PixSprite::Ptr& icon, int X = 0, int Y = 0, bool center = true);
    void removeIcon();
    void changeIcon(const PixSprite::Ptr& icon);
    void destroy() override;
    void loadDefaultGraphic() override;
    void resetHelpers() override;
    void onDownHandler() override;
    void onOverHandler() override;
    void onOutHandler() override;
    void onUpHandler() override;

private:
    static const PixClass& defineClass();
    void applyStyle(const ButtonLabelStyle::Ptr& plain, const ButtonLabelStyle::Ptr& toggledStyle);
};
