/*
 * Builds the tab row and its back, and keeps tabs, pages and drawing order in step with one
 * selection. init takes or creates the tabs and points each typed button's onUp at _onTabEvent;
 * clicks, the setters and addGroup lead to showTabId, which sets the toggles, then calls
 * _showOnlyGroup and stackTabs. Tabs and pages are tied together by name alone, so names should be
 * unique and match. distributeTabs sorts and places the tabs and sets the back's y, so resize runs
 * it before sizing the back.
 */
#include "PixUITabMenu.h"

#include <algorithm>

#include "IHasParams.h"
#include "IPixUIWidget.h"
#include "PixClass.h"
#include "PixNumber.h"
#include "PixStringUtil.h"
#include "PixTextBorderStyle.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUIButton.h"
#include "PixUISpriteButton.h"
#include "PixUITypedButton.h"
#include "U.h"
#include "displaykit/geom/Rectangle.h"

namespace {

using Tab = PixUITabMenu::Tab;

PixSprite *spriteOf(const Tab &tab) { return dynamic_cast<PixSprite *>(tab.get()); }

// An empty optional means a null tab, a tab that is no widget, or a widget without a name. It
// compares unequal to every string, "" included, so an unnamed tab never matches a lookup.
std::optional<std::string> nameOf(const Tab &tab) {
    auto *widget = dynamic_cast<IPixUIWidget *>(tab.get());
    return widget ? widget->name : std::nullopt;
}

// The typed-button side of a tab, whatever its label type.
template <class F>
void asTypedButton(const Tab &tab, F &&f) {
    // Each label type makes its own class, so each needs its own cast, and f has to compile for
    // both. A tab of another kind, or a null one, is passed over.
    if (auto *text = dynamic_cast<PixUITypedButton<PixUIText> *>(tab.get()))
        f(*text);
    else if (auto *sprite = dynamic_cast<PixUITypedButton<PixSprite> *>(tab.get()))
        f(*sprite);
}

}  // namespace

const PixClass &PixUITabMenu::staticClass() {
    static const PixClass &cls =
        PixClass::define<PixUITabMenu>("pix.addons.ui.PixUITabMenu")
            .extends<PixUIGroup>()
            .implements<IResizable>()
            .implements<IPixUIClickable>()
            .implements<IEventGetter>()
            .property("numTabs", &PixUITabMenu::get_numTabs)
            .field("skipButtonUpdate", &PixUITabMenu::skipButtonUpdate, &PixUITabMenu::set_skipButtonUpdate)
            .property("selected_tab", &PixUITabMenu::get_selected_tab, &PixUITabMenu::set_selected_tab)
            .property("selected_tab_id", &PixUITabMenu::get_selected_tab_id,
                      &PixUITabMenu::set_selected_tab_id)
            .field("_back", &PixUITabMenu::_back)
            .field("_stretch_tabs", &PixUITabMenu::_stretch_tabs)
            .field("_tab_spacing", &PixUITabMenu::_tab_spacing)
            .field("_tab_stacking", &PixUITabMenu::_tab_stacking)
            .field("_tab_offset", &PixUITabMenu::_tab_offset)
            .field("_selected_tab_id", &PixUITabMenu::_selected_tab_id)
            .field("_selected_tab", &PixUITabMenu::_selected_tab)
            .method("resize", &PixUITabMenu::resize)
            .method("getFirstTab", &PixUITabMenu::getFirstTab)
            .method("getBack", &PixUITabMenu::getBack)
            .method("replaceBack", &PixUITabMenu::replaceBack)
            .method("addGroup", &PixUITabMenu::addGroup)
            .method("showTabId", &PixUITabMenu::showTabId)
            .method("showTabInt", &PixUITabMenu::showTabInt)
            .method("stackTabs", &PixUITabMenu::stackTabs)
            .method("distributeTabs", &PixUITabMenu::distributeTabs)
            .method("getEvent", &PixUITabMenu::getEvent)
            .method("getRequest", &PixUITabMenu::getRequest)
            .customMethod("getTab",
                          [](PixUITabMenu &m, const PixFunction::Args &a) {
                              // A name counts only when it is a string and an index only when it
                              // is not null, so a script can pass null and 2 to look up by
                              // position alone.
                              std::optional<std::string> name;
                              std::optional<int> index;
                              if (!a.empty() && a[0].isString()) name = a[0].str();
                              if (a.size() > 1 && !a[1].isNull()) index = a[1].asInt();
                              return Dynamic(std::dynamic_pointer_cast<PixSprite>(m.getTab(name, index)));
                          })
            .customMethod("getTabGroup",
                          [](PixUITabMenu &m, const PixFunction::Args &a) {
                              std::optional<std::string> name;
                              std::optional<int> index;
                              if (!a.empty() && a[0].isString()) name = a[0].str();
                              if (a.size() > 1 && !a[1].isNull()) index = a[1].asInt();
                              return Dynamic(std::static_pointer_cast<PixSprite>(m.getTabGroup(name, index)));
                          })
            .staticConstant("CLICK_EVENT", &PixUITabMenu::CLICK_EVENT)
            .staticConstant("STACK_FRONT", &PixUITabMenu::STACK_FRONT)
            .staticConstant("STACK_BACK", &PixUITabMenu::STACK_BACK)
            .constructor([](const PixFunction::Args &a) -> std::shared_ptr<PixUITabMenu> {
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                std::optional<Tabs> tabs;
                if (arg(1).isArray()) {
                    tabs.emplace();
                    for (size_t i = 0; i < arg(1).size(); ++i)
                        if (auto t = std::dynamic_pointer_cast<IPixUIButton>(arg(1).at(i).object()))
                            tabs->push_back(t);
                }
                std::optional<Records> records;
                if (arg(2).isArray()) {
                    records.emplace();
                    for (size_t i = 0; i < arg(2).size(); ++i) {
                        Dynamic r = arg(2).at(i);
                        records->push_back(std::make_shared<StrNameLabel>(r.get("name").toString(),
                                                                          r.get("label").toString()));
                    }
                }
                std::optional<double> spacing;
                if (!arg(5).isNull()) spacing = arg(5).asFloat();
                std::optional<std::vector<std::string>> stacking;
                if (arg(6).isArray()) {
                    stacking.emplace();
                    for (size_t i = 0; i < arg(6).size(); ++i) stacking->push_back(arg(6).at(i).toString());
                }
                return make<PixUITabMenu>(arg(0).as<PixSprite>(), tabs, records, arg(3).as<PixPoint>(),
                                          arg(4).asBool(), spacing, stacking);
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITabMenu)

void PixUITabMenu::init(std::shared_ptr<PixSprite> Back, const std::optional<Tabs> &TabsList,
                        const std::optional<Records> &TabRecords, PixPoint::Ptr TabOffset, bool StretchTabs,
                        std::optional<double> TabSpacing,
                        const std::optional<std::vector<std::string>> &TabStacking) {
    _selected_tab = -1;
    _selected_tab_id = "";
    _tab_offset = nullptr;
    _tab_stacking = std::nullopt;
    _tab_spacing = std::nullopt;
    _stretch_tabs = false;
    PixUIGroup::init(0, 0);

    if (!Back)
        Back = make<PixUI9SliceSprite>(0, 0, PixGraphicSource(std::string("pix/pix-ui/img/chrome_flat.png")),
                                       displaykit::Rectangle(0, 0, 200, 200));
    _back = Back;
    add(_back);

    std::optional<Tabs> tabs = TabsList;
    // Records are a fallback, used only when no tab list was given at all. An empty list counts as
    // given and yields a menu without tabs.
    if (!tabs && TabRecords) {
        tabs.emplace();
        const auto slice = PixStringUtil::toIntArray(std::string("6,6,11,11"));
        for (const auto &record : *TabRecords) {
            if (!record) continue;
            auto b = make<PixUIButton>(0, 0, record->label);
            const int white = 0xFFFFFF;
            b->up_color = white;
            b->down_color = white;
            b->over_color = white;
            b->up_toggle_color = white;
            b->down_toggle_color = white;
            b->over_toggle_color = white;
            if (b->label) {
                b->label->set_color(PixColor(0xFFFFFF));
                b->label->set_borderStyle(PixTextBorderStyle::OUTLINE);
                b->label->set_borderColor(PixColor(0));
                b->label->set_borderSize(1);
                b->label->set_borderQuality(1);
            }
            // The name must be set here, before the click callback below copies it and
            // distributeTabs sorts by it.
            b->name = record->name;
            const std::string back = "pix/pix-ui/img/tab_back.png", front = "pix/pix-ui/img/tab.png";
            b->loadGraphicSlice9(PixUIButton::AssetList{back, back, back, front, front, front}, 0, 0,
                                 PixUIButton::SliceList(6, slice), 0, -1, true);
            tabs->push_back(b);
        }
    }
    _tabs = tabs;
    _stretch_tabs = StretchTabs;
    _tab_spacing = TabSpacing;
    _tab_stacking = TabStacking ? *TabStacking : std::vector<std::string>{STACK_FRONT, STACK_BACK};
    _tab_offset = TabOffset;

    if (_tabs) {
        // The menu owns its tabs and the tabs own their callbacks, so a shared pointer in the
        // callback would form a cycle and keep the menu from being freed. The lock in the callback
        // also holds the menu while _onTabEvent runs.
        std::weak_ptr<PixUITabMenu> weak = sharedAs<PixUITabMenu>();
        for (const auto &tab : *_tabs) {
            auto sprite = std::dynamic_pointer_cast<PixSprite>(tab);
            if (!sprite) continue;
            add(sprite);
            // The name is copied now, so a tab has to be named before it is handed in: clicks go
            // on reporting this name even if the tab is renamed later.
            const std::string name = nameOf(tab).value_or("");
            asTypedButton(tab, [&](auto &button) {
                if (button.onUp)
                    button.onUp->callback = [weak, name] {
                        if (auto menu = weak.lock()) menu->_onTabEvent(name);
                    };
            });
        }
    }
    // Without a width this lays the tabs out along the back's own width. No tab is selected yet;
    // that waits for the first page or an explicit call.
    distributeTabs();
    _tab_groups = std::vector<PixUIGroup::Ptr>();
}

// --- Selection.

int PixUITabMenu::set_selected_tab(int i) {
    showTabInt(i);
    return _selected_tab;
}

std::string PixUITabMenu::set_selected_tab_id(const std::string &name) {
    showTabId(name);
    return _selected_tab_id;
}

// Starts from no selection and visits every tab, so the old toggle is cleared in the same pass
// that sets the new one. A name that no tab has leaves -1 and "" with no tab toggled. If two tabs
// share the name, both are toggled and the later index is kept.
void PixUITabMenu::showTabId(const std::string &name) {
    _selected_tab = -1;
    _selected_tab_id = "";
    if (_tabs) {
        for (size_t i = 0; i < _tabs->size(); ++i) {
            const Tab tab = (*_tabs)[i];
            if (!tab) continue;
            tab->set_toggled(false);
            asTypedButton(tab, [](auto &button) { button.forceStateHandler("out_button"); });
            if (nameOf(tab) == name) {
                tab->set_toggled(true);
                _selected_tab_id = name;
                _selected_tab = int(i);
            }
        }
    }
    // Pages follow the name, not the index. stackTabs comes last because it reads the toggles set
    // above.
    _showOnlyGroup(name);
    stackTabs();
}

void PixUITabMenu::showTabInt(int i) {
    std::string name;
    // An index outside the row, or an unnamed tab, turns into "", and showTabId then clears the
    // selection if no tab is named so. With three tabs, 3 and -1 both do this.
    if (_tabs && i >= 0 && i < int(_tabs->size())) name = nameOf((*_tabs)[size_t(i)]).value_or("");
    showTabId(name);
}

void PixUITabMenu::_showOnlyGroup(const std::string &name) {
    if (!_tab_groups) return;
    for (const auto &page : *_tab_groups) {
        if (!page) continue;
        const bool show = page->name == name;
        page->set_active(show);
        page->set_visible(show);
    }
}

void PixUITabMenu::_onTabEvent(const std::string &name) {
    // Holds the menu until the event is sent, in case something it triggers lets go of the last
    // other reference.
    auto self = sharedAs<PixUITabMenu>();
    // The selection changes first, so a listener that reads selected_tab_id during the event sees
    // the new tab. With broadcastToPixUI off the tab still switches and just the event is left
    // out.
    showTabId(name);
    Tab tab = getTab(name);
    if (!broadcastToPixUI) return;
    Dynamic tabParams;
    if (auto *has = dynamic_cast<IHasParams *>(tab.get()); has && has->params.isArray())
        tabParams = has->params;
    PixUI::event(CLICK_EVENT, Dynamic(std::static_pointer_cast<PixSprite>(self)), Dynamic(name), tabParams);
}

// --- Layout.

int PixUITabMenu::sortTabs(const Tab &a, const Tab &b) {
    const std::string an = nameOf(a).value_or(""), bn = nameOf(b).value_or("");
    if (an < bn) return -1;
    if (bn < an) return 1;
    return 0;
}

void PixUITabMenu::distributeTabs(double width) {
    if (!_back) return;
    if (width == -1) width = _back->get_width();
    const int count = get_numTabs();
    double share = 0, extra = 0;
    if (_stretch_tabs && count > 0) {
        share = width / count;
        // Whole-pixel steps lose the fraction of share; extra is the number of pixels to give
        // back, one to each of the first tabs. Width 200 over 3 tabs: share is 66.67 and extra is
        // 200 - 198 = 2, so the advances are 67, 67 and 66, together 200.
        extra = width - std::trunc(share) * count;
        if (extra < 0) extra = 0;
    }
    if (_tabs) {
        // Stable and strict: tabs of equal names keep their order.
        std::stable_sort(_tabs->begin(), _tabs->end(),
                         [](const Tab &a, const Tab &b) { return sortTabs(a, b) < 0; });
        double runningX = 0, firstHeight = 0;
        for (size_t i = 0; i < _tabs->size(); ++i) {
            const Tab &tab = (*_tabs)[i];
            PixSprite *sprite = spriteOf(tab);
            if (!sprite) continue;
            sprite->set_x(x + runningX);
            sprite->set_y(y);
            if (_tab_offset) {
                sprite->set_x(sprite->x + _tab_offset->x);
                sprite->set_y(sprite->y + _tab_offset->y);
            }
            double advance;
            if (_stretch_tabs) {
                double h;
                if (i == 0) {
                    h = sprite->get_height();
                } else {
                    tab->resize_ratio = -1;
                    h = firstHeight;
                }
                auto *resizable = dynamic_cast<IResizable *>(tab.get());
                if (extra > 0) {
                    if (resizable) resizable->resize(share + 1, h);
                    extra -= 1;
                    advance = std::trunc(share + 1);
                } else {
                    if (resizable) resizable->resize(share, h);
                    advance = std::trunc(share);
                }
                // Read back after the resize, as the first tab may settle on another height than
                // it was asked for; the others are given this one, so the row stays level.
                if (i == 0) firstHeight = sprite->get_height();
            } else if (_tab_spacing) {
                advance = sprite->get_width() + *_tab_spacing;
            } else {
                advance = sprite->get_width();
            }
            runningX += advance;
        }
        if (!_tabs->empty()) {
            if (PixSprite *first = spriteOf((*_tabs)[0])) {
                // The back overlaps the row by 2 pixels, and the tab offset is taken out again so
                // that it moves the tabs only. With menu y 0, a tab 20 high and offset y 5, the
                // tab is at 5 and the back at 5 + 20 - 2 - 5 = 18.
                _back->set_y(first->y + first->get_height() - 2);
                if (_tab_offset) _back->set_y(_back->y - _tab_offset->y);
            }
        }
    }
    calcBounds();
}

void PixUITabMenu::resize(double w, double h) {
    if (auto *resizable = dynamic_cast<IResizable *>(_back.get())) {
        // The tabs go first, as stretching may change their height, which is then taken from h:
        // 200 with tabs 20 high leaves 180 for the back. A back that cannot be resized keeps its
        // size, and the row follows its width.
        distributeTabs(w);
        if (PixSprite *first = spriteOf(getFirstTab())) h -= first->get_height();
        resizable->resize(w, h);
    } else {
        distributeTabs();
    }
}

double PixUITabMenu::get_width() { return _back ? _back->get_width() : 0; }

double PixUITabMenu::get_height() {
    if (!_back) return 0;
    // Measured from the top of the first tab to the bottom of the back, so their overlap counts
    // once: a tab at 0 and a back at 18, 100 high, give 118.
    if (PixSprite *first = spriteOf(getFirstTab())) return _back->y + _back->get_height() - first->y;
    return _back->get_height();
}

void PixUITabMenu::stackTabs() {
    if (!group || !_back) return;
    const double bx = _back->x, by = _back->y;
    // Taking members out and adding them again changes the drawing order, which ends as untoggled
    // tabs, back, toggled tab, pages. The positions saved before are put back, so restacking does
    // not move the back or the pages.
    group->remove(_back, true);
    if (_tabs)
        for (const auto &tab : *_tabs)
            if (tab && tab->get_toggled())
                if (auto sprite = std::dynamic_pointer_cast<PixSprite>(tab)) group->remove(sprite, true);
    group->add(_back);
    if (_tabs)
        for (const auto &tab : *_tabs)
            if (tab && tab->get_toggled())
                if (auto sprite = std::dynamic_pointer_cast<PixSprite>(tab)) group->add(sprite);
    if (_tab_groups)
        for (const auto &page : *_tab_groups) {
            if (!page) continue;
            const double px = page->x, py = page->y;
            group->remove(page, true);
            group->add(page);
            page->set_x(px);
            page->set_y(py);
        }
    _back->set_x(bx);
    _back->set_y(by);
}

// --- Pages and tabs.

void PixUITabMenu::addGroup(const PixUIGroup::Ptr &page) {
    if (!page || page.get() == this || !_back) return;
    if (!hasThis(page)) {
        page->set_y(_back->y - y);
        add(page);
        if (!_tab_groups) _tab_groups.emplace();
        _tab_groups->push_back(page);
    }
    // Hides the named pages, the new one too. The first page then opens the first tab; with later
    // pages showTabInt brings the current tab's page back and restacks, so a new page stays hidden
    // unless it belongs to that tab.
    _showOnlyGroup("");
    if (_tab_groups && _tab_groups->size() == 1) {
        Tab first = getFirstTab();
        showTabId(first ? nameOf(first).value_or("") : "");
    }
    if (_selected_tab != -1) showTabInt(_selected_tab);
}

PixUITabMenu::Tab PixUITabMenu::getTab(const std::optional<std::string> &name, std::optional<int> index) {
    if (!_tabs) return nullptr;
    // The name is tried first. One that is not found does not end the search: a valid index is
    // still used, so a caller giving both may get a tab of another name.
    if (name)
        for (const auto &tab : *_tabs)
            if (tab && nameOf(tab) == *name) return tab;
    if (index && *index >= 0 && *index < int(_tabs->size())) return (*_tabs)[size_t(*index)];
    return nullptr;
}

PixUIGroup::Ptr PixUITabMenu::getTabGroup(const std::optional<std::string> &name, std::optional<int> index) {
    if (!_tab_groups) return nullptr;
    if (name)
        for (const auto &page : *_tab_groups)
            if (page && page->name == *name) return page;
    // The index is the fallback, as in getTab, but here it counts pages in the order they were
    // added, which need not be the order of the tabs.
    if (index && *index >= 0 && *index < int(_tab_groups->size())) return (*_tab_groups)[size_t(*index)];
    return nullptr;
}

PixUITabMenu::Tab PixUITabMenu::getFirstTab() { return _tabs && !_tabs->empty() ? (*_tabs)[0] : nullptr; }

void PixUITabMenu::replaceBack(const std::shared_ptr<PixSprite> &newBack) {
    if (!newBack || !_sprites || !_back) return;
    auto &members = *_sprites;
    // The pointer is swapped in its slot rather than removed and added, so the new back keeps the
    // old one's place among the members. If the old back is not in the list, nothing changes.
    auto at = std::find(members.begin(), members.end(), std::static_pointer_cast<PixBasic>(_back));
    if (at == members.end()) return;
    // Size and position are read from the old back, so this has to come before its destroy. A new
    // back that is not resizable keeps its own size.
    if (auto *resizable = dynamic_cast<IResizable *>(newBack.get()))
        resizable->resize(_back->get_width(), _back->get_height());
    *at = newBack;
    newBack->set_x(_back->x);
    newBack->set_y(_back->y);
    _back->destroy();
    _back = newBack;
}

// --- The rest.

void PixUITabMenu::getEvent(const std::string &, const Dynamic &, const Dynamic &, const Dynamic &) {}

Dynamic PixUITabMenu::getRequest(const std::string &, const Dynamic &, const Dynamic &, const Dynamic &) {
    return Dynamic();
}

// The flag goes to the tabs and to the direct members of each page, shown or hidden; widgets
// nested deeper get it only if such a member passes it on.
bool PixUITabMenu::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    if (_tabs)
        for (const auto &tab : *_tabs)
            if (auto *clickable = dynamic_cast<IPixUIClickable *>(tab.get()))
                clickable->set_skipButtonUpdate(b);
    if (_tab_groups)
        for (const auto &page : *_tab_groups) {
            if (!page || !page->_sprites) continue;
            for (size_t i = 0; i < page->_sprites->size(); ++i) {
                auto member = (*page->_sprites)[i];
                if (auto *clickable = dynamic_cast<IPixUIClickable *>(member.get()))
                    clickable->set_skipButtonUpdate(b);
            }
        }
    return b;
}

void PixUITabMenu::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    PixUIGroup::destroy();
    if (_tab_groups) U::clearArray(*_tab_groups);
    if (_tabs) _tabs->clear();
    // With these empty, later calls stop at their null checks: get_width returns 0 and getTab
    // returns null, for example.
    _back = nullptr;
    _tabs = std::nullopt;
    _tab_groups = std::nullopt;
}
