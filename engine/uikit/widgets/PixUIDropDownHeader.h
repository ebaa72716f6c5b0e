// The always-shown line of a drop-down menu: a box behind the chosen label and
// a button, whose hit box spans the whole line, drawn as a square with the
// drop-down mark at its right end. Members not supplied are made from the
// kit's images; the header lays them out once, when it is made.
//
// Made with make<PixUIDropDownHeader>(width, background, text, button).
#pragma once
#include <memory>

#include "PixUIGroup.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"

class PixUIDropDownHeader : public PixUIGroup {
    PIX_CLASS(PixUIDropDownHeader)
public:
    using Ptr = std::shared_ptr<PixUIDropDownHeader>;

    // Its size is the header's and, in a menu, every row's.
    std::shared_ptr<PixSprite> background;
    // Shows the chosen label; the menu writes it.
    PixUIText::Ptr text;
    // Opens and closes the list; the menu installs its release callback.
    PixUISpriteButton::Ptr button;

    void init(int Width = 120, std::shared_ptr<PixSprite> Background = nullptr, PixUIText::Ptr Text = nullptr,
              PixUISpriteButton::Ptr Button = nullptr);
    void destroy() override;
};
