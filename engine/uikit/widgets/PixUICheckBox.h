// The kit's check box: a widget group of a box, a check mark shown while
// checked, and an invisible text button over the box and the label text
// that flips the state on a click and reports "click_check_box".
//
//   auto box = make<PixUICheckBox>(10, 10, nullptr, nullptr, std::string("Mute"), 100, Dynamic(), onClick);
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Dynamic.h"
#include "ICursorPointable.h"
#include "IHasParams.h"
#include "ILabeled.h"
#include "IPixUIClickable.h"
#include "PixCallback.h"
#include "PixGraphicSource.h"
#include "PixUIButton.h"
#include "PixUIGroup.h"

class PixTimer;

class PixUICheckBox : public PixUIGroup,
                      public ILabeled,
                      public IHasParams,
                      public IPixUIClickable,
                      public ICursorPointable {
    PIX_CLASS(PixUICheckBox)
public:
    using Ptr = std::shared_ptr<PixUICheckBox>;

    static inline const std::string CLICK_EVENT = "click_check_box";

    // The box or mark image: a ready sprite, or anything a sprite loads; none
    // takes the kit's image.
    struct Asset {
        PixSprite::Ptr sprite;
        PixGraphicSource source;
        Asset(std::nullptr_t = nullptr) {}
        Asset(PixSprite::Ptr s) : sprite(std::move(s)) {}
        Asset(PixGraphicSource s) : source(std::move(s)) {}
        Asset(const std::string& id) : source(id) {}
        Asset(const char* id) : source(id) {}
    };

    PixSprite::Ptr box;
    PixSprite::Ptr mark;
    PixUIButton::Ptr button;
    double max_width = -1;
    bool checked = false;
    bool textIsClickable = true;
    // The label text changed; the next update lays it out again.
    bool checkbox_dirty = false;
    double textX = 0;
    double textY = 0;
    // Between the box and the label text.
    double box_space = 2;
    PixCallback<void()> callback;

    void init(double X = 0, double Y = 0, const Asset& Box = nullptr, const Asset& Check = nullptr,
              const std::optional<std::string>& Label = std::nullopt, double LabelW = 100,
              const Dynamic& Params = Dynamic(), PixCallback<void()> Callback = nullptr);

    bool set_skipButtonUpdate(bool value) override;
    // Appends the {name "checked", value false} entry to the list itself.
    Dynamic set_params(const Dynamic& list) override;
    PixColor set_color(PixColor value) override;
    std::shared_ptr<PixUIText> setLabel(const std::shared_ptr<PixUIText>& label) override;
    std::shared_ptr<PixUIText> getLabel() override;
    // Stores the flag on the check box only; its members keep their own.
    bool set_visible(bool value) override;
    void anchorTime(const std::shared_ptr<PixTimer>& timer);
    double set_textX(double value);
    double set_textY(double value);
    void anchorLabelX();
    void anchorLabelY();
    void destroy() override;
    std::string get_text();
    std::string set_text(const std::string& text);
    void update(double elapsed) override;
    // Shows or hides the mark without a callback or an event.
    bool set_checked(bool value);
    // The inner button's click.
    void _clickCheck();

private:
    static PixSprite::Ptr spriteOf(const Asset& asset, const std::string& fallback, bool animated);
    bool destroyed_ = false;
};
