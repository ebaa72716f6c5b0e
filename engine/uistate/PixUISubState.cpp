/*
 * Gives a sub-state its own root layout, cursor and tooltip manager, and rebuilds the layout a few
 * updates after a resize. The localisation interface comes from PixUIState::static_tongue and
 * layouts are found through PixUIState::findLayout, so both kinds of screen share one source of
 * text and one set of lookup rules. create builds and loads everything first and copies the resize
 * flag of a UI-state parent at the very end. Later, onResize arms the countdown, update runs it
 * down and reloadUI replaces the layout, keeping the cursor and the tooltip manager.
 */
#include "PixUISubState.h"

#include "BaseScaleMode.h"
#include "IFireTongue.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMouse.h"
#include "PixUICursor.h"
#include "PixUIState.h"
#include "PixUITooltipManager.h"

const PixClass& PixUISubState::staticClass() {
    static const PixClass& cls = PixClass::define<PixUISubState>("pix.addons.ui.PixUISubState")
                                     .extends<PixSubState>()
                                     .implements<IPixUIState>()
                                     .implements<IEventGetter>()
                                     .field("destroyed", &PixUISubState::destroyed)
                                     .field("cursor", &PixUISubState::cursor)
                                     .property("tooltips", &PixUISubState::get_tooltips)
                                     .field("_makeCursor", &PixUISubState::_makeCursor)
                                     .field("_xml_id", &PixUISubState::_xml_id)
                                     .field("reload_ui_on_resize", &PixUISubState::reload_ui_on_resize)
                                     .field("_reload", &PixUISubState::_reload)
                                     .field("_reload_countdown", &PixUISubState::_reload_countdown)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUISubState)

void PixUISubState::init(PixColor BgColor) {
    // A subclass sets its layout id and fallback after this call, since they are reset here.
    // _makeCursor keeps its value.
    getTextFallback = nullptr;
    _reload_countdown = 0;
    reload_ui_on_resize = false;
    _reload = false;
    _xml_id = std::string();
    PixSubState::init(BgColor);
}

void PixUISubState::create() {
    if (PixUIState::static_tongue) _tongue = PixUIState::static_tongue;
    if (_makeCursor) cursor = createCursor();
    // The manager takes a state or a sub-state as its owner; here the state argument stays null.
    // It is made before the load so that the layout can register tooltips with it.
    tooltips = make<PixUITooltipManager>(nullptr, this);
    std::shared_ptr<PixUISubState> self = sharedAs<PixUISubState>();
    _ui = createUI(PixUI::XmlNode(), std::static_pointer_cast<IEventGetter>(self), nullptr, _tongue,
                   std::nullopt);
    add(_ui);
    // Assigned before the load, so texts looked up while the layout is being built can already use
    // it.
    _ui->getTextFallback = getTextFallback;
    if (_xml_id && !_xml_id->empty()) {
        // Nothing is caught here: a damaged layout reaches the caller of create.
        if (PixUI::XmlNode layout = PixUIState::findLayout(*_xml_id, true, false)) _ui->load(layout);
    } else {
        _ui->load(PixUI::XmlNode());
    }
    // Widgets exist only after the load, so the cursor collects them here. Being added after the
    // layout, it is drawn above it.
    if (cursor && _ui) {
        add(cursor);
        cursor->addWidgetsFromUI(_ui);
        cursor->findVisibleLocation(0);
    }
    if (PixG::mouse) PixG::mouse->set_visible(true);
    tooltips->init();
    PixSubState::create();
    cleanup();
    // A UI-state parent overrides whatever flag was set before create. With another kind of
    // parent, or one that is gone, the sub-state's own value stands.
    if (auto parent = std::dynamic_pointer_cast<PixUIState>(_parentState.lock()))
        reload_ui_on_resize = parent->reload_ui_on_resize;
}

void PixUISubState::update(double elapsed) {
    PixSubState::update(elapsed);
    if (tooltips) tooltips->update(elapsed);
    // A resize sets the countdown to 5, so the next four updates bring it to 1 and the fifth
    // reaches 0 and reloads.
    if (_reload && _reload_countdown > 0) {
        _reload_countdown--;
        if (_reload_countdown == 0) reloadUI();
    }
}

void PixUISubState::destroy() {
    destroyed = true;
    // The tooltip manager goes first, while the layout whose widgets it may refer to still exists.
    if (tooltips) {
        tooltips->destroy();
        tooltips = nullptr;
    }
    if (_ui) {
        PixUI::Ptr ui = _ui;
        ui->destroy();
        remove(ui, true);
        _ui = nullptr;
    }
    PixSubState::destroy();
}

void PixUISubState::onResize(int width, int height) {
    if (!reload_ui_on_resize) return;
    if (PixG::scaleMode) PixG::scaleMode->onMeasure(width, height);
    // Each further resize starts the count at 5 again, so dragging a window edge leads to one
    // rebuild after the size has settled for five updates.
    _reload_countdown = 5;
    _reload = true;
}

void PixUISubState::reloadUI(const Dynamic&) {
    if (_ui) {
        PixUI::Ptr old = _ui;
        // As in the UI state: the old layout's tooltips go, the screen's own stay.
        if (tooltips) tooltips->removeWithin(old);
        // So do its widgets from the cursor's lists; the screen's own stay.
        if (cursor) cursor->forgetWidgetsOf(old);
        // Removal waits until the tooltip manager and the cursor have dropped what belonged to the
        // old layout, since both are given that layout to find it.
        remove(old, true);
        old->destroy();
        _ui = nullptr;
    }
    std::shared_ptr<PixUISubState> self = sharedAs<PixUISubState>();
    _ui = createUI(PixUI::XmlNode(), std::static_pointer_cast<IEventGetter>(self), nullptr, _tongue,
                   std::nullopt);
    add(_ui);
    PixUI::XmlNode layout;
    // Unlike in create, a damaged file is caught here, and the node then stays empty; the load
    // below runs in either case.
    if (_xml_id && !_xml_id->empty()) layout = PixUIState::findLayout(*_xml_id, false);
    _ui->load(layout);
    // The cursor walks the new layout's widgets, drawn above it.
    if (cursor) {
        remove(cursor, true);
        add(cursor);
        cursor->walkRebuiltUI(_ui);
    }
    if (tooltips) tooltips->init();
    // A direct call to reloadUI also ends a countdown that is still running.
    _reload = false;
    _reload_countdown = 0;
}

PixUI::Ptr PixUISubState::createUI(PixUI::XmlNode data, const std::shared_ptr<IEventGetter>& ptr,
                                   const PixUI::Ptr& superIndex, std::shared_ptr<IFireTongue> tongue,
                                   const std::optional<std::string>& liveFilePath) {
    // The last argument is empty because a sub-state keeps no store of variables set before its
    // layout exists.
    return make<PixUI>(data, ptr, superIndex, std::move(tongue), liveFilePath.value_or(""), std::nullopt);
}

std::shared_ptr<PixUICursor> PixUISubState::createCursor() {
    return make<PixUICursor>(
        PixUICursor::Callback::bind(sharedAs<PixUISubState>(), &PixUISubState::onCursorEvent));
}

void PixUISubState::cleanup() {
    if (_ui) _ui->cleanup();
}

void PixUISubState::forceScrollFactor(std::optional<double> x, std::optional<double> y) {
    if (!_ui) return;
    // A missing axis counts as 0 and does not keep its present value: with only y given as 1 the
    // factor becomes (0, 1).
    const double fx = x.value_or(0), fy = y.value_or(0);
    _ui->setScrollFactor(fx, fy);
    if (_ui->scrollFactor) _ui->scrollFactor->set(fx, fy);
}

void PixUISubState::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {}

Dynamic PixUISubState::getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {
    // The base answer to a request is an empty value; a subclass overrides this to supply data.
    return Dynamic();
}

// A cursor of the sub-state reports its events to nobody.
void PixUISubState::onCursorEvent(const std::string&, const Dynamic&) {}

void PixUISubState::onShowTooltip(const std::shared_ptr<PixUITooltip>&) {}

void PixUISubState::forceFocus(bool focused, const Dynamic& widget) {
    if (!_ui) return;
    // The focus is cleared when focused is false, and also when the object is not an IPixUIWidget,
    // because the cast then gives null.
    _ui->set_focus(focused ? std::dynamic_pointer_cast<IPixUIWidget>(widget.object()) : nullptr);
}

// The order is localisation interface, then fallback, then the flag unchanged, so a screen without
// any translation still shows its flags. Null arguments are replaced by "ui" and true before
// either lookup sees them.
std::string PixUISubState::getText(const std::string& flag, const std::optional<std::string>& context,
                                   std::optional<bool> safe) {
    const std::string ctx = context.value_or("ui");
    const bool isSafe = safe.value_or(true);
    if (_tongue) return _tongue->get(flag, ctx, isSafe);
    if (getTextFallback) return getTextFallback(flag, ctx, isSafe);
    return flag;
}
