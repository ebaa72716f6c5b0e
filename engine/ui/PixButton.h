// The engine's text button: the typed button with a centred dark 8-point text
// caption over the default 80 x 20 button sheet. Holds the three status
// constants every button uses.
//
// Made with make<PixButton>(x, y, text, onClick).
#pragma once
#include <optional>
#include <string>

#include "PixText.h"
#include "PixTypedButton.h"

// The text-labelled button is compiled once, in PixButton.cpp.
extern template class PixTypedButton<PixText>;

class PixButton : public PixTypedButton<PixText> {
public:
    using Ptr = std::shared_ptr<PixButton>;

    static constexpr int NORMAL = PixButtonStatus::NORMAL;
    static constexpr int HIGHLIGHT = PixButtonStatus::HIGHLIGHT;
    static constexpr int PRESSED = PixButtonStatus::PRESSED;

    void init(double X = 0, double Y = 0, const std::optional<std::string>& Text = std::nullopt,
              PixCallback<void()> onClick = nullptr);

    void initLabel(const std::optional<std::string>& Text);
    std::optional<std::string> get_text() const;
    std::optional<std::string> set_text(const std::optional<std::string>& Text);
    void resetHelpers() override;
};
