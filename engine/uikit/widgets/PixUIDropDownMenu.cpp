/*
 * Runs a drop-down as one group holding a panel, a list of row buttons and a header whose
 * background gives the size of every generated row. A release on the header button toggles
 * showList, and a release on a row goes through onClickItem, which selects, closes, calls back and
 * then broadcasts. The panel's visibility is the only record of whether the list is open, so
 * update, onDropdown, set_visible and destroy all read it. The stored id and label change
 * together, through two setters that look the value up among the rows.
 */
#include "PixUIDropDownMenu.h"

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixMouse.h"
#include "PixUI.h"
#include "WidgetArgs.h"
#include "displaykit/geom/Rectangle.h"

namespace {
using Direction = PixUIDropDownMenuDropDirection;

// A string is matched against the enum names, and anything else is read as an index in declaration
// order: 1 gives Down, while 7 or an unknown name gives Automatic.
Direction directionFrom(const Dynamic &d) {
    if (d.isString()) return pixEnumFromName<Direction>(d.str()).value_or(Direction::Automatic);
    const int i = d.asInt();
    return i >= 0 && i <= 2 ? static_cast<Direction>(i) : Direction::Automatic;
}

// A missing name or label becomes an empty string and the entry is still kept, so the item indexes
// match those of the incoming array.
PixUIDropDownMenu::Items itemsFrom(const Dynamic &d) {
    PixUIDropDownMenu::Items items;
    for (size_t i = 0; i < d.size(); ++i) {
        Dynamic item = d.at(i);
        items.push_back(std::make_shared<StrNameLabel>(
            item.get("name").isNull() ? std::string() : item.get("name").toString(),
            item.get("label").isNull() ? std::string() : item.get("label").toString()));
    }
    return items;
}
}  // namespace

const PixClass &PixUIDropDownMenu::staticClass() {
    static const PixClass &cls =
        PixClass::define<PixUIDropDownMenu>("pix.addons.ui.PixUIDropDownMenu")
            .extends<PixUIGroup>()
            .implements<IPixUIClickable>()
            .implements<IHasParams>()
            .field("skipButtonUpdate", &PixUIDropDownMenu::skipButtonUpdate,
                   &PixUIDropDownMenu::set_skipButtonUpdate)
            .property("selectedId", &PixUIDropDownMenu::get_selectedId, &PixUIDropDownMenu::set_selectedId)
            .property("selectedLabel", &PixUIDropDownMenu::get_selectedLabel,
                      &PixUIDropDownMenu::set_selectedLabel)
            .field("_selectedId", &PixUIDropDownMenu::_selectedId)
            .field("_selectedLabel", &PixUIDropDownMenu::_selectedLabel)
            .field("header", &PixUIDropDownMenu::header)
            .field("dropPanel", &PixUIDropDownMenu::dropPanel)
            .field("params", &PixUIDropDownMenu::params, &PixUIDropDownMenu::set_params)
            .custom(
                "dropDirection",
                [](const PixUIDropDownMenu &m) { return Dynamic(pixEnumName(m.dropDirection)); },
                [](PixUIDropDownMenu &m, const Dynamic &d) { m.set_dropDirection(directionFrom(d)); })
            .method("setData", &PixUIDropDownMenu::setData)
            .method("selectSomething", &PixUIDropDownMenu::selectSomething)
            .method("showList", &PixUIDropDownMenu::showList)
            .method("onDropdown", &PixUIDropDownMenu::onDropdown)
            .method("onClickItem", &PixUIDropDownMenu::onClickItem)
            .method("updateButtonPositions", &PixUIDropDownMenu::updateButtonPositions)
            .method("dropsUp", &PixUIDropDownMenu::dropsUp)
            .method("exceedsHeight", &PixUIDropDownMenu::exceedsHeight)
            .method("getPanelHeight", &PixUIDropDownMenu::getPanelHeight)
            .method("changeLabelByIndex", &PixUIDropDownMenu::changeLabelByIndex)
            .method("changeLabelById", &PixUIDropDownMenu::changeLabelById)
            .method("getBtnByIndex", &PixUIDropDownMenu::getBtnByIndex)
            .method("getBtnById", &PixUIDropDownMenu::getBtnById)
            .staticConstant("CLICK_EVENT", &PixUIDropDownMenu::CLICK_EVENT)
            .customStatic(
                "makeStrIdLabelArray",
                [] {
                    return PixFunction::value(
                        [](const PixFunction::Args &a) {
                            std::vector<std::string> strings;
                            Dynamic list = a.empty() ? Dynamic() : a[0];
                            for (size_t i = 0; i < list.size(); ++i) strings.push_back(list.at(i).toString());
                            Dynamic out = Dynamic::array();
                            // Scripts receive plain name and label records, the same shape
                            // itemsFrom reads back, so the result can be passed straight to the
                            // constructor.
                            for (auto &item : makeStrIdLabelArray(strings, a.size() > 1 && a[1].asBool()))
                                out.push(Dynamic::record(
                                    {{"name", Dynamic(item->name)}, {"label", Dynamic(item->label)}}));
                            return out;
                        },
                        "makeStrIdLabelArray");
                },
                nullptr)
            .constructor([](const PixFunction::Args &a) -> std::shared_ptr<PixUIDropDownMenu> {
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                std::optional<Items> items;
                // Only an array counts as a list. Anything else leaves the optional empty, which
                // is what lets init turn to the buttons. An empty array still counts, and gives a
                // menu without rows.
                if (arg(2).isArray()) items = itemsFrom(arg(2));
                std::optional<Rows> buttons;
                if (arg(6).isArray()) {
                    buttons.emplace();
                    for (size_t i = 0; i < arg(6).size(); ++i)
                        if (auto b = arg(6).at(i).as<PixUIButton>()) buttons->push_back(b);
                }
                return make<PixUIDropDownMenu>(arg(0).asFloat(), arg(1).asFloat(), items,
                                               WidgetArgs{a}.choiceCallback(3),
                                               arg(4).as<PixUIDropDownHeader>(),
                                               arg(5).as<PixUI9SliceSprite>(), buttons);
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIDropDownMenu)

PixUIDropDownMenu::Items PixUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string> &strings,
                                                                bool useIndexId) {
    // For the texts Red and Blue the ids are Red and Blue, or 0 and 1 with useIndexId. Index ids
    // keep items with equal texts apart.
    Items items;
    for (size_t i = 0; i < strings.size(); ++i)
        items.push_back(
            std::make_shared<StrNameLabel>(useIndexId ? std::to_string(i) : strings[i], strings[i]));
    return items;
}

double PixUIDropDownMenu::rowWidth() const {
    return header && header->background ? header->background->get_width() : 0;
}
double PixUIDropDownMenu::rowHeight() const {
    return header && header->background ? header->background->get_height() : 0;
}

// An empty optional means there is no row or no label, which the callers can tell from a label
// whose text is empty.
std::optional<std::string> PixUIDropDownMenu::labelOf(const PixUIButton::Ptr &row) {
    if (!row || !row->label) return std::nullopt;
    return row->label->text;
}

void PixUIDropDownMenu::init(double X, double Y, const std::optional<Items> &DataList, Callback Callback_,
                             PixUIDropDownHeader::Ptr Header, std::shared_ptr<PixUI9SliceSprite> DropPanel,
                             const std::optional<Rows> &ButtonList) {
    dropDirection = Direction::Automatic;
    list = Rows{};
    PixUIGroup::init(X, Y);
    callback = std::move(Callback_);
    header = std::move(Header);
    dropPanel = std::move(DropPanel);
    // The header must exist before anything below is made: rowWidth and rowHeight read its
    // background and would return 0 without it, giving a panel and rows of no size.
    if (!header) header = make<PixUIDropDownHeader>();
    if (!dropPanel)
        dropPanel = make<PixUI9SliceSprite>(0, 0, PixGraphicSource(std::string("pix/pix-ui/img/box.png")),
                                            displaykit::Rectangle(0, 0, rowWidth(), rowHeight()),
                                            std::vector<int>{1, 1, 14, 14});

    // DataList wins when both lists are given; ButtonList is then ignored.
    if (DataList) {
        for (size_t i = 0; i < DataList->size(); ++i) {
            const auto &item = (*DataList)[i];
            // A null item still gets a row, with empty text and id, so that row i stays the row of
            // item i.
            list->push_back(makeListButton(int(i), item ? item->label : "", item ? item->name : ""));
        }
        // An empty list selects nothing: the header keeps its text.
        if (!DataList->empty() && (*DataList)[0])
            selectSomething((*DataList)[0]->name, (*DataList)[0]->label);
    } else if (ButtonList) {
        // Supplied buttons are resized and placed, but keep the names, labels and release
        // callbacks they came with, and none of them is selected. A null entry keeps its slot so
        // the later indexes do not shift.
        for (const auto &b : *ButtonList) {
            list->push_back(b);
            if (!b) continue;
            b->resize(rowWidth(), rowHeight());
            b->set_x(1);
        }
    }

    updateButtonPositions();
    dropPanel->resize(rowWidth(), rowHeight() * rowCount());
    dropPanel->set_visible(false);

    // Back to front: the panel lies under the rows, and the header comes last.
    add(dropPanel);
    for (const auto &row : *list) {
        if (!row) continue;
        add(row);
        row->set_visible(false);
    }
    if (header->button && header->button->onUp)
        header->button->onUp->callback =
            PixCallback<void()>::bind(sharedAs<PixUIDropDownMenu>(), &PixUIDropDownMenu::onDropdown);
    add(header);
}

// Makes one row for slot i. The callback captures the slot number rather than the id, so setData
// can rename the row later and a click still reports the current name.
PixUIButton::Ptr PixUIDropDownMenu::makeListButton(int i, const std::string &label, const std::string &name) {
    auto b = make<PixUIButton>(0, 0, label);
    // The row's own click is not broadcast; onClickItem reports the choice once, on behalf of the
    // whole menu.
    b->broadcastToPixUI = false;
    // The menu owns the row and the row owns this callback, so a shared pointer here would form a
    // cycle and neither would be freed.
    std::weak_ptr<PixUIDropDownMenu> weak = sharedAs<PixUIDropDownMenu>();
    if (b->onUp)
        b->onUp->callback = [weak, i] {
            if (auto menu = weak.lock()) menu->onClickItem(i);
        };
    b->name = name;
    const std::vector<int> slice{1, 1, 3, 3};
    b->loadGraphicSlice9(PixUIButton::AssetList{"pix/pix-ui/img/invis.png", "pix/pix-ui/img/hilight.png",
                                                "pix/pix-ui/img/hilight.png"},
                         PixNumber::toInt(rowWidth()), PixNumber::toInt(rowHeight()),
                         PixUIButton::SliceList{slice, slice, slice}, 0);
    if (b->labelOffsets.size() > 2 && b->labelOffsets[2]) b->labelOffsets[2]->y -= 1;
    b->up_color = static_cast<int>(0xFF000000u);
    b->over_color = static_cast<int>(0xFFFFFFFFu);
    b->down_color = static_cast<int>(0xFFFFFFFFu);
    // One pixel is left free on each side of the panel: a header of 120 by 20 gives rows of 118 by
    // 19, placed at x 1.
    b->resize(rowWidth() - 2, rowHeight() - 1);
    if (b->label) b->label->set_alignment(std::string("left"));
    b->autoCenterLabel();
    b->set_x(1);
    // Added after the label has been centred, so the two pixels of left padding come on top of
    // whatever offsets that step leaves.
    for (auto &p : b->labelOffsets)
        if (p) p->x += 2;
    return b;
}

// --- Placement and direction.

void PixUIDropDownMenu::updateButtonPositions() {
    // Stacks the panel and rows against the header. With the background at y 100, a height of 20
    // and three rows, a downward list puts the panel at 120 and the rows at 120, 140 and 160. An
    // upward one puts the panel at 100 - 60 = 40 and the rows at 40, 60 and 80, so the last ends
    // where the header begins.
    if (!dropPanel || !header || !header->background || !list) return;
    const double h = rowHeight();
    dropPanel->set_y(header->background->y);
    if (dropsUp())
        dropPanel->set_y(dropPanel->y - h * rowCount());
    else
        dropPanel->set_y(dropPanel->y + h);
    for (int k = 0; k < rowCount(); ++k)
        if (auto &row = (*list)[size_t(k)]) row->set_y(dropPanel->y + k * h);
}

bool PixUIDropDownMenu::dropsUp() {
    switch (dropDirection) {
        case Direction::Up:
            return true;
        case Direction::Automatic:
            return exceedsHeight();
        case Direction::Down:
            return false;
    }
    return false;
}

// Adds one row height for the header itself. At y 400 with three rows of 20 the list ends at 400 +
// 60 + 20 = 480, which still fits a screen 480 high because the comparison is strict.
bool PixUIDropDownMenu::exceedsHeight() { return y + rowHeight() * rowCount() + rowHeight() > PixG::height; }

double PixUIDropDownMenu::getPanelHeight() { return rowHeight() * rowCount(); }

// --- Opening, closing and choosing.

void PixUIDropDownMenu::showList(bool open) {
    auto self = sharedAs<PixUIDropDownMenu>();
    // Decided at each opening: the menu may have moved since its rows were
    // placed.
    if (open) updateButtonPositions();
    if (list)
        for (size_t i = 0; i < list->size(); ++i)
            if (auto row = (*list)[i]) {
                row->set_visible(open);
                row->set_active(open);
            }
    if (dropPanel) dropPanel->set_visible(open);
    PixUI::forceFocus(open, Dynamic(std::static_pointer_cast<PixSprite>(self)));
}

void PixUIDropDownMenu::onDropdown() { showList(!(dropPanel && dropPanel->visible)); }

// The members update first, and their callbacks may destroy this menu. The held pointer keeps the
// object valid until the end, and the cleared dropPanel then makes the test below fail.
void PixUIDropDownMenu::update(double elapsed) {
    auto self = sharedAs<PixUIDropDownMenu>();
    PixUIGroup::update(elapsed);
    // Only a press that begins in this frame closes the list; a button held down since earlier
    // does not.
    if (dropPanel && dropPanel->visible && PixG::mouse && PixG::mouse->get_justPressed() &&
        !PixG::mouse->overlaps(self))
        showList(false);
}

// Handles the release of row i. The name is copied first, because the callback may rename or
// remove the row through setData and the broadcast must still carry the chosen id. The list is
// closed before the callback runs, so the callback finds the selection updated and the focus
// released.
void PixUIDropDownMenu::onClickItem(int i) {
    auto self = sharedAs<PixUIDropDownMenu>();
    auto row = getBtnByIndex(i);
    if (!row) return;
    const std::string name = row->name.value_or("");
    selectSomething(name, labelOf(row).value_or(""));
    showList(false);
    // The callback may destroy the menu: it runs held, and a destroyed menu
    // reports nothing more.
    callback.callHeld(name);
    if (_destroyed) return;
    if (broadcastToPixUI)
        PixUI::event(CLICK_EVENT, Dynamic(std::static_pointer_cast<PixSprite>(self)), Dynamic(name), params);
}

// --- Selection.

void PixUIDropDownMenu::selectSomething(const std::string &name, const std::string &label) {
    if (header && header->text) header->text->set_text(label);
    set_selectedId(name);
    set_selectedLabel(label);
}

// Selects the first row with this id and takes the label from it. An unknown id leaves the
// selection and the header as they were, yet the value passed in is still returned, so read
// _selectedId to learn what is selected.
std::optional<std::string> PixUIDropDownMenu::set_selectedId(const std::optional<std::string> &value) {
    if (value == _selectedId || !list) return value;
    for (const auto &row : *list) {
        if (!row || row->name != value) continue;
        _selectedId = value;
        const std::string label = labelOf(row).value_or("");
        _selectedLabel = label;
        if (header && header->text) header->text->set_text(label);
        break;
    }
    return value;
}

// The mirror of set_selectedId: it finds the first row showing this label and takes the id from
// it. With equal labels the earliest row wins, so select by id where labels repeat.
std::optional<std::string> PixUIDropDownMenu::set_selectedLabel(const std::optional<std::string> &value) {
    if (value == _selectedLabel || !list) return value;
    for (const auto &row : *list) {
        if (!row || labelOf(row) != value) continue;
        _selectedId = row->name;
        _selectedLabel = value;
        if (header && header->text) header->text->set_text(value.value_or(""));
        break;
    }
    return value;
}

// Replaces the items while reusing rows. Existing rows get a new text and id in place and keep
// their callbacks, which remain right because they hold only the slot number. Without items the
// rows stay, and only the panel and positions are refreshed.
void PixUIDropDownMenu::setData(const std::optional<Items> &items) {
    if (items) {
        if (!list) list = Rows{};
        for (size_t i = 0; i < items->size(); ++i) {
            const std::string label = (*items)[i] ? (*items)[i]->label : "";
            const std::string id = (*items)[i] ? (*items)[i]->name : "";
            if (i < list->size() && (*list)[i]) {
                auto &row = (*list)[i];
                if (row->label) row->label->set_text(label);
                row->name = id;
            } else {
                auto row = makeListButton(int(i), label, id);
                list->push_back(row);
                add(row);
                row->set_visible(false);
            }
        }
        // Surplus rows go from the back, so the remaining indexes hold: going from five items to
        // three removes rows 4 and 3. Each row leaves both the list and the group before it is
        // destroyed, so neither keeps a dead button.
        while (list->size() > items->size()) {
            auto row = list->back();
            list->pop_back();
            if (!row) continue;
            row->set_visible(false);
            row->set_active(false);
            remove(row, true);
            row->destroy();
        }
        // The first item becomes the selection whenever new items arrive. If its id is unchanged
        // but its text went from Old to New, the id setter returns early and the label setter
        // stores New.
        if (!items->empty() && (*items)[0]) selectSomething((*items)[0]->name, (*items)[0]->label);
    }
    if (dropPanel) dropPanel->resize(rowWidth(), getPanelHeight());
    // An upward list starts higher the more rows it has, so the positions follow the new row
    // count.
    updateButtonPositions();
}

// --- Rows.

void PixUIDropDownMenu::changeLabelByIndex(int i, const std::string &label) {
    auto row = getBtnByIndex(i);
    if (row && row->label) row->label->set_text(label);
}

void PixUIDropDownMenu::changeLabelById(const std::string &name, const std::string &label) {
    auto row = getBtnById(name);
    if (row && row->label) row->label->set_text(label);
}

// Returns null for an index out of range and for an empty slot alike, so callers need a single
// test.
PixUIButton::Ptr PixUIDropDownMenu::getBtnByIndex(int i) {
    if (!list || i < 0 || i >= int(list->size())) return nullptr;
    return (*list)[size_t(i)];
}

// The first row with the id wins when ids repeat, and a row without a name matches nothing, not
// even an empty id.
PixUIButton::Ptr PixUIDropDownMenu::getBtnById(const std::string &name) {
    if (!list) return nullptr;
    for (const auto &row : *list)
        if (row && row->name == name) return row;
    return nullptr;
}

// --- Accessors, visibility and life.

Dynamic PixUIDropDownMenu::set_params(const Dynamic &p) {
    params = p;
    return params;
}

// The rows move at once, so a list that is already open changes sides too.
PixUIDropDownMenuDropDirection PixUIDropDownMenu::set_dropDirection(PixUIDropDownMenuDropDirection d) {
    dropDirection = d;
    updateButtonPositions();
    return d;
}

bool PixUIDropDownMenu::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    if (header && header->button) header->button->set_skipButtonUpdate(b);
    return b;
}

// The open state lives in the panel's visibility, so it is read before the group's setter runs and
// put back afterwards. Otherwise showing a closed menu could reveal its rows.
bool PixUIDropDownMenu::set_visible(bool value) {
    const bool panelVisible = dropPanel && dropPanel->visible;
    std::vector<bool> rowsVisible;
    // An empty slot is recorded as false to keep both vectors aligned by index.
    if (list)
        for (const auto &row : *list) rowsVisible.push_back(row && row->visible);
    PixUIGroup::set_visible(value);
    if (dropPanel) dropPanel->set_visible(panelVisible);
    if (list)
        for (size_t i = 0; i < list->size() && i < rowsVisible.size(); ++i)
            if ((*list)[i]) (*list)[i]->set_visible(rowsVisible[i]);
    return value;
}

void PixUIDropDownMenu::destroy() {
    if (_destroyed) return;
    // Set before any teardown: a nested call returns at once, and onClickItem reads the flag after
    // its callback to decide whether to broadcast.
    _destroyed = true;
    auto self = sharedAs<PixUIDropDownMenu>();
    // An open menu holds the layout's focus: gone, it must not keep the other
    // widgets suspended.
    if (dropPanel && dropPanel->visible)
        PixUI::forceFocus(false, Dynamic(std::static_pointer_cast<PixSprite>(self)));
    // The panel, the rows and the header are members: the group destroys them.
    PixUIGroup::destroy();
    dropPanel = nullptr;
    if (list) list->clear();
    list = std::nullopt;
    callback = nullptr;
}
