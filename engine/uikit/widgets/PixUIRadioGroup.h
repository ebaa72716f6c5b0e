// A column of radio buttons of which at most one is checked: each radio is a
// check box with a round box and a dot, standing for one id and showing one
// label. A click checks that radio only, calls the callback with its id and
// reports "click_radio_group". The radios live in a vertical widget list, so
// a group of fixed size pages through more radios than fit.
//
// Made with make<PixUIRadioGroup>(x, y, ids, labels, callback, ySpace, width,
// height, labelWidth, moreString, prevButtonOffset, nextButtonOffset,
// prevButton, nextButton).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CheckStyle.h"
#include "IHasParams.h"
#include "IPixUIClickable.h"
#include "PixCallback.h"
#include "PixUICheckBox.h"
#include "PixUIGroup.h"
#include "PixUIList.h"

class PixUIRadioGroup : public PixUIGroup, public IHasParams, public IPixUIClickable {
    PIX_CLASS(PixUIRadioGroup)
public:
    using Ptr = std::shared_ptr<PixUIRadioGroup>;
    using Callback = PixCallback<void(const std::string &)>;
    using Strings = std::vector<std::string>;

    static inline const std::string CLICK_EVENT = "click_radio_group";

    CheckStyle::Ptr activeStyle;
    CheckStyle::Ptr inactiveStyle;
    Callback callback;
    bool fixedSize = false;
    std::vector<bool> _list_active;
    PixUIList::Ptr _list;
    std::string _box_asset = "pix/pix-ui/img/radio.png";
    std::string _dot_asset = "pix/pix-ui/img/radio_dot.png";
    Strings _labels;
    Strings _ids;
    int _label_width = 100;
    int _width = 100;
    int _height = 20;
    double _y_space = 25;
    int _selected = 0;
    bool _clickable = true;
    std::vector<PixUICheckBox::Ptr> _list_radios;

    void init(double X = 0, double Y = 0, const std::optional<Strings> &Ids = std::nullopt,
              const std::optional<Strings> &Labels = std::nullopt, Callback Callback_ = nullptr,
              double YSpace = 25, int Width = 100, int Height = 20, int LabelWidth = 100,
              const std::optional<std::string> &MoreString = std::nullopt,
              PixPoint::Ptr PrevButtonOffset = nullptr, PixPoint::Ptr NextButtonOffset = nullptr,
              PixUIList::Button PrevButton = nullptr, PixUIList::Button NextButton = nullptr);

    CheckStyle::Ptr set_activeStyle(const CheckStyle::Ptr &style);
    CheckStyle::Ptr set_inactiveStyle(const CheckStyle::Ptr &style);
    int get_numRadios() const { return int(_list_radios.size()); }
    bool set_skipButtonUpdate(bool b) override;
    Dynamic set_params(const Dynamic &p) override;
    double set_width(double value) override;
    double set_height(double value) override;
    // Null assets take the kit's radio images; a sprite's graphic key may be
    // given as the asset.
    void loadGraphics(const std::optional<std::string> &box = std::nullopt,
                      const std::optional<std::string> &dot = std::nullopt);
    void destroy() override;
    bool updateLabel(int i, const std::string &label);
    bool updateId(int i, const std::string &id);
    void show(bool visible);
    void updateRadios(const Strings &ids, const Strings &labels);
    std::vector<PixUICheckBox::Ptr> &getRadios() { return _list_radios; }
    std::optional<std::string> getLabel(int i) const;
    std::optional<std::string> getId(int i) const;
    bool getIsVisible(int i) const;
    bool get_clickable() const { return _clickable; }
    bool set_clickable(bool b);
    int get_selectedIndex() const { return _selected; }
    int set_selectedIndex(int i);
    std::optional<std::string> get_selectedLabel() const { return getLabel(_selected); }
    std::optional<std::string> set_selectedLabel(const std::optional<std::string> &value);
    std::optional<std::string> get_selectedId() const { return getId(_selected); }
    std::optional<std::string> set_selectedId(const std::optional<std::string> &value);
    // The list's (amountPrevious, amountNext), in a pooled point.
    PixPoint::Ptr setLineScroll(int firstLine, std::optional<int> lines = std::nullopt);
    void setRadioActive(int i, bool active);
    void _refreshRadios();
    void updateActives();
    CheckStyle::Ptr makeActiveStyle();
    void _onCheckBoxEvent(const PixUICheckBox::Ptr &check);
    bool _onClick(const PixUICheckBox::Ptr &check, bool doCallback);

private:
    bool _destroyed = false;
};
