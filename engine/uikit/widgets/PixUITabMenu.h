// A tabbed panel: a row of toggle buttons over a back panel, and one page per
// tab (a widget group, usually a nested layout, named as its tab). A click on
// a tab toggles it, draws it in front of the back, shows only its page and
// reports "tab_menu_click". Tabs are laid out, and indexed, in name order.
//
// Made with make<PixUITabMenu>(back, tabs, tabRecords, tabOffset, stretchTabs,
// tabSpacing, tabStacking).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IEventGetter.h"
#include "IPixUIButton.h"
#include "IPixUIClickable.h"
#include "IResizable.h"
#include "PixPoint.h"
#include "PixUIGroup.h"
#include "StrNameLabel.h"

class PixUITabMenu : public PixUIGroup, public IResizable, public IPixUIClickable, public IEventGetter {
    PIX_CLASS(PixUITabMenu)
public:
    using Ptr = std::shared_ptr<PixUITabMenu>;
    using Tab = std::shared_ptr<IPixUIButton>;
    using Tabs = std::vector<Tab>;
    using Records = std::vector<StrNameLabel::Ptr>;

    static inline const std::string CLICK_EVENT = "tab_menu_click";
    static inline const std::string STACK_FRONT = "front";
    static inline const std::string STACK_BACK = "back";

    std::shared_ptr<PixSprite> _back;
    // Kept in name order by every layout.
    std::optional<Tabs> _tabs;
    std::optional<std::vector<PixUIGroup::Ptr>> _tab_groups;
    bool _stretch_tabs = false;
    std::optional<double> _tab_spacing;
    // Stored only: the drawing order does not depend on it.
    std::optional<std::vector<std::string>> _tab_stacking;
    PixPoint::Ptr _tab_offset;
    std::string _selected_tab_id;
    int _selected_tab = -1;

    void init(std::shared_ptr<PixSprite> Back = nullptr, const std::optional<Tabs> &TabsList = std::nullopt,
              const std::optional<Records> &TabRecords = std::nullopt, PixPoint::Ptr TabOffset = nullptr,
              bool StretchTabs = false, std::optional<double> TabSpacing = std::nullopt,
              const std::optional<std::vector<std::string>> &TabStacking = std::nullopt);

    int get_numTabs() const { return _tabs ? int(_tabs->size()) : 0; }
    int get_selected_tab() const { return _selected_tab; }
    int set_selected_tab(int i);
    const std::string &get_selected_tab_id() const { return _selected_tab_id; }
    std::string set_selected_tab_id(const std::string &name);

    void getEvent(const std::string &name, const Dynamic &sender, const Dynamic &data,
                  const Dynamic &params) override;
    Dynamic getRequest(const std::string &name, const Dynamic &sender, const Dynamic &data,
                       const Dynamic &params) override;

    bool set_skipButtonUpdate(bool b) override;
    double get_width() override;
    double get_height() override;
    double set_width(double value) override { return PixUIGroup::set_width(value); }
    double set_height(double value) override { return PixUIGroup::set_height(value); }
    void resize(double w, double h) override;
    void destroy() override;

    Tab getTab(const std::optional<std::string> &name = std::nullopt,
               std::optional<int> index = std::nullopt);
    PixUIGroup::Ptr getTabGroup(const std::optional<std::string> &name = std::nullopt,
                                std::optional<int> index = std::nullopt);
    Tab getFirstTab();
    std::shared_ptr<PixSprite> getBack() { return _back; }
    void replaceBack(const std::shared_ptr<PixSprite> &newBack);
    void addGroup(const PixUIGroup::Ptr &page);
    void showTabId(const std::string &name);
    void showTabInt(int i);
    void stackTabs();
    void distributeTabs(double width = -1);
    void _showOnlyGroup(const std::string &name);
    void _onTabEvent(const std::string &name);
    // -1 when a's name sorts before b's, 1 when after, 0 for equal names (a
    // missing name counts as empty); names compare by character codes.
    static int sortTabs(const Tab &a, const Tab &b);

private:
    bool _destroyed = false;
};
