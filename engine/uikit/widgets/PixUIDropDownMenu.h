// A single-choice list behind a header line: the header's button opens a
// panel of one row per item below the header, or above it when there is no
// room below; a click on a row selects its item, closes the list, calls the
// callback with the item's id and reports "click_dropdown". A fresh press
// outside closes the list unchanged. While open, the menu holds the layout's
// focus, which suspends every other clickable widget.
//
// Made with make<PixUIDropDownMenu>(x, y, items, callback, header, dropPanel,
// buttons).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IHasParams.h"
#include "IPixUIClickable.h"
#include "PixCallback.h"
#include "PixUI9SliceSprite.h"
#include "PixUIButton.h"
#include "PixUIDropDownHeader.h"
#include "PixUIDropDownMenuDropDirection.h"
#include "PixUIGroup.h"
#include "StrNameLabel.h"

class PixUIDropDownMenu : public PixUIGroup, public IPixUIClickable, public IHasParams {
    PIX_CLASS(PixUIDropDownMenu)
public:
    using Ptr = std::shared_ptr<PixUIDropDownMenu>;
    using Items = std::vector<StrNameLabel::Ptr>;
    using Rows = std::vector<PixUIButton::Ptr>;
    using Callback = PixCallback<void(const std::string &)>;

    static inline const std::string CLICK_EVENT = "click_dropdown";

    std::optional<std::string> _selectedId;
    std::optional<std::string> _selectedLabel;
    PixUIDropDownHeader::Ptr header;
    // The rows in item order; row i belongs to item i. Null after destroy.
    std::optional<Rows> list;
    // Its visibility is the list's open state.
    std::shared_ptr<PixUI9SliceSprite> dropPanel;
    PixUIDropDownMenuDropDirection dropDirection = PixUIDropDownMenuDropDirection::Automatic;
    Callback callback;

    // One item per text; ids are the texts, or the indexes written in decimal.
    static Items makeStrIdLabelArray(const std::vector<std::string> &strings, bool useIndexId = false);

    void init(double X = 0, double Y = 0, const std::optional<Items> &DataList = std::nullopt,
              Callback Callback_ = nullptr, PixUIDropDownHeader::Ptr Header = nullptr,
              std::shared_ptr<PixUI9SliceSprite> DropPanel = nullptr,
              const std::optional<Rows> &ButtonList = std::nullopt);

    const std::optional<std::string> &get_selectedId() const { return _selectedId; }
    std::optional<std::string> set_selectedId(const std::optional<std::string> &value);
    const std::optional<std::string> &get_selectedLabel() const { return _selectedLabel; }
    std::optional<std::string> set_selectedLabel(const std::optional<std::string> &value);

    void setData(const std::optional<Items> &items);
    void selectSomething(const std::string &name, const std::string &label);
    void showList(bool open);
    void onDropdown();
    void onClickItem(int i);
    PixUIButton::Ptr makeListButton(int i, const std::string &label, const std::string &name);
    void updateButtonPositions();
    bool dropsUp();
    bool exceedsHeight();
    double getPanelHeight();
    void changeLabelByIndex(int i, const std::string &label);
    void changeLabelById(const std::string &name, const std::string &label);
    PixUIButton::Ptr getBtnByIndex(int i);
    PixUIButton::Ptr getBtnById(const std::string &name);

    Dynamic set_params(const Dynamic &p) override;
    PixUIDropDownMenuDropDirection set_dropDirection(PixUIDropDownMenuDropDirection d);
    bool set_skipButtonUpdate(bool b) override;

    void update(double elapsed) override;
    bool set_visible(bool value) override;
    void destroy() override;

private:
    double rowWidth() const;
    double rowHeight() const;
    int rowCount() const { return list ? int(list->size()) : 0; }
    static std::optional<std::string> labelOf(const PixUIButton::Ptr &row);
    bool _destroyed = false;
};
