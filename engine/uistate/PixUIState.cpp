/*
 * Runs one screen whose root layout, cursor and tooltip manager are built in create and torn down
 * in destroy. What the layout uses while it loads, such as the tooltip manager and the text
 * fallback, is put in place before its load call, so the order of steps in create matters. A
 * resize only arms a countdown; update runs it down and calls reloadUI, which swaps the root
 * layout while the cursor and the tooltip manager live on. UI variables go straight to an existing
 * layout and otherwise wait in _ui_vars until createUI hands them over and empties the store.
 */
#include "PixUIState.h"

#include "BaseScaleMode.h"
#include "IFireTongue.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixTrace.h"
#include "PixUICursor.h"
#include "PixUITooltipManager.h"
#include "U.h"
#include "displaykit/KitError.h"

std::shared_ptr<IFireTongue> PixUIState::static_tongue;

const PixClass& PixUIState::staticClass() {
    static const PixClass& cls = PixClass::define<PixUIState>("pix.addons.ui.PixUIState")
                                     .extends<PixTransitionableState>()
                                     .implements<IPixUIState>()
                                     .implements<IEventGetter>()
                                     .field("destroyed", &PixUIState::destroyed)
                                     .field("cursor", &PixUIState::cursor)
                                     .property("tooltips", &PixUIState::get_tooltips)
                                     .field("hideCursorOnSubstate", &PixUIState::hideCursorOnSubstate)
                                     .field("_cursorHidden", &PixUIState::_cursorHidden)
                                     .field("_xml_id", &PixUIState::_xml_id)
                                     .field("_makeCursor", &PixUIState::_makeCursor)
                                     .field("reload_ui_on_resize", &PixUIState::reload_ui_on_resize)
                                     .field("_reload", &PixUIState::_reload)
                                     .field("_reload_countdown", &PixUIState::_reload_countdown)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIState)

void PixUIState::init(DataPtr TransIn, DataPtr TransOut) {
    // These fields go back to their defaults here, so a subclass sets its _xml_id, resize flag or
    // fallback after calling this init. _makeCursor and _ui_vars are not touched and may be set
    // earlier.
    getTextFallback = nullptr;
    _reload_countdown = 0;
    reload_ui_on_resize = false;
    _reload = false;
    _xml_id = std::string();
    hideCursorOnSubstate = false;
    _cursorHidden = false;
    PixTransitionableState::init(std::move(TransIn), std::move(TransOut));
}

PixUI::XmlNode PixUIState::findLayout(const std::string& id, bool secondAttempt, bool caught) {
    // A damaged layout file is reported and counts as missing, so the screen
    // still opens (with an empty layout).
    auto attempt = [&](const std::string& folder) -> PixUI::XmlNode {
        // With caught false an exception leaves findLayout at once, so the second folder is not
        // tried after a damaged file in the first.
        if (!caught) return U::xml(id, "xml", true, folder);
        try {
            return U::xml(id, "xml", true, folder);
        } catch (const PixError& e) {
            PIX_TRACE("layout \"", id, "\" not loaded: ", e.message());
        } catch (const displaykit::KitError& e) {
            PIX_TRACE("layout \"", id, "\" not loaded: ", e.what());
        }
        return PixUI::XmlNode();
    };
    PixUI::XmlNode found = attempt("assets/xml/");
    // A caught error also ends up here as an empty node, so a damaged file in the first folder
    // still lets the second one be tried.
    if (!found && secondAttempt) found = attempt("");
    return found;
}

void PixUIState::create() {
    // Without a shared interface, a _tongue set before create stays in use.
    if (static_tongue) _tongue = static_tongue;
    if (_makeCursor) cursor = createCursor();
    // The manager has to exist before the load below, because the layout registers its tooltips
    // while it loads.
    tooltips = make<PixUITooltipManager>(this, nullptr);
    // sharedAs needs the state to be owned by a shared pointer already, which rules out calling
    // create from a constructor.
    std::shared_ptr<PixUIState> self = sharedAs<PixUIState>();
    // The layout starts empty and is filled further down, once it is a member and has the text
    // fallback that lookups during loading may need.
    _ui = createUI(PixUI::XmlNode(), std::static_pointer_cast<IEventGetter>(self), nullptr, _tongue,
                   std::nullopt);
    add(_ui);
    if (getTextFallback) _ui->getTextFallback = getTextFallback;
    if (_xml_id && !_xml_id->empty()) {
        if (PixUI::XmlNode layout = findLayout(*_xml_id)) _ui->load(layout);
    } else {
        _ui->load(PixUI::XmlNode());
    }
    // The cursor comes after the load, when there are widgets to list, and after the layout in the
    // member order, so it is drawn above it.
    if (cursor && _ui) {
        add(cursor);
        cursor->addWidgetsFromUI(_ui);
        cursor->findVisibleLocation(0);
    }
    tooltips->init();
    PixTransitionableState::create();
    cleanup();
}

void PixUIState::update(double elapsed) {
    PixTransitionableState::update(elapsed);
    if (tooltips) tooltips->update(elapsed);
    // The rebuild happens here, after the base class has updated the members, and not inside the
    // resize event. With the countdown at 1 the first update after a resize reloads, and several
    // resizes before that update cost one reload.
    if (_reload && _reload_countdown > 0) {
        _reload_countdown--;
        if (_reload_countdown == 0) reloadUI();
    }
}

void PixUIState::destroy() {
    destroyed = true;
    if (_ui) {
        PixUI::Ptr ui = _ui;
        ui->destroy();
        remove(ui, true);
        _ui = nullptr;
    }
    if (tooltips) {
        tooltips->destroy();
        tooltips = nullptr;
    }
    PixTransitionableState::destroy();
}

void PixUIState::openSubState(std::shared_ptr<PixSubState> subState) {
    // _cursorHidden records that this call did the hiding. A cursor that was already invisible is
    // not marked, so closeSubState will not show it by mistake.
    if (cursor && hideCursorOnSubstate && cursor->visible) {
        _cursorHidden = true;
        cursor->set_visible(false);
    }
    PixTransitionableState::openSubState(std::move(subState));
}

void PixUIState::closeSubState() {
    if (cursor && hideCursorOnSubstate && _cursorHidden) {
        _cursorHidden = false;
        cursor->set_visible(true);
    }
    PixTransitionableState::closeSubState();
}

void PixUIState::onResize(int width, int height) {
    if (!reload_ui_on_resize) return;
    // The scale mode gets the new size now, ahead of the rebuild that the next update performs.
    if (PixG::scaleMode) PixG::scaleMode->onMeasure(width, height);
    _reload_countdown = 1;
    _reload = true;
}

void PixUIState::reloadUI(const Dynamic&) {
    if (_ui) {
        PixUI::Ptr old = _ui;
        // The old layout's tooltips and their hit areas go with its widgets;
        // those the screen registered for its own objects stay. The new
        // layout registers its own while it loads.
        if (tooltips) tooltips->removeWithin(old);
        // So do its widgets from the cursor's lists; the screen's own stay.
        if (cursor) cursor->forgetWidgetsOf(old);
        // The layout leaves the state only after the tooltip manager and the cursor have used it
        // to find what to drop, and it is destroyed last.
        remove(old, true);
        old->destroy();
        _ui = nullptr;
    }
    std::shared_ptr<PixUIState> self = sharedAs<PixUIState>();
    _ui = createUI(PixUI::XmlNode(), std::static_pointer_cast<IEventGetter>(self), nullptr, _tongue,
                   std::nullopt);
    add(_ui);
    // Caught as in create: a layout that create could not read must not end
    // the game on the first resize.
    if (_xml_id && !_xml_id->empty())
        if (PixUI::XmlNode layout = findLayout(*_xml_id, false)) _ui->load(layout);
    // The cursor walks the new layout's widgets, drawn above it.
    if (cursor) {
        remove(cursor, true);
        add(cursor);
        cursor->walkRebuiltUI(_ui);
    }
    if (tooltips) tooltips->init();
    // Clearing both fields also cancels a reload that a resize had armed, so calling reloadUI
    // directly does not lead to a second one on the next update.
    _reload = false;
    _reload_countdown = 0;
}

PixUI::Ptr PixUIState::createUI(PixUI::XmlNode data, const std::shared_ptr<IEventGetter>& ptr,
                                const PixUI::Ptr& superIndex, std::shared_ptr<IFireTongue> tongue,
                                const std::optional<std::string>& liveFilePath) {
    auto ui = make<PixUI>(data, ptr, superIndex, std::move(tongue), liveFilePath.value_or(""), _ui_vars);
    // The waiting variables serve one layout; the next call to createUI starts without them.
    _cleanupUIVars();
    return ui;
}

std::shared_ptr<PixUICursor> PixUIState::createCursor() {
    return make<PixUICursor>(PixUICursor::Callback::bind(sharedAs<PixUIState>(), &PixUIState::onCursorEvent));
}

void PixUIState::cleanup() {
    if (_ui) _ui->cleanup();
}

void PixUIState::_cleanupUIVars() {
    if (!_ui_vars) return;
    _ui_vars->clear();
    _ui_vars.reset();
}

void PixUIState::setUIVariable(const std::string& key, const std::string& value) {
    if (_ui) {
        _ui->setVariable(key, value);
        return;
    }
    // The map is made on first use, and setting a key twice before create keeps the later value.
    if (!_ui_vars) _ui_vars.emplace();
    (*_ui_vars)[key] = value;
}

void PixUIState::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {}

Dynamic PixUIState::getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {
    return Dynamic();
}

void PixUIState::onCursorEvent(const std::string& code, const Dynamic& target) {
    // The cursor's target takes the place of the sender, and data and params are empty, so a
    // screen handles cursor and widget events in the same override.
    getEvent(code, target, Dynamic(), Dynamic());
}

void PixUIState::onShowTooltip(const std::shared_ptr<PixUITooltip>&) {}

void PixUIState::forceFocus(bool focused, const Dynamic& widget) {
    if (!_ui) return;
    // Passing false clears the focus whatever the widget is. An object that is not an IPixUIWidget
    // fails the cast and clears it too.
    _ui->set_focus(focused ? std::dynamic_pointer_cast<IPixUIWidget>(widget.object()) : nullptr);
}

// Asks the localisation interface first, then the fallback, and with neither returns the flag
// itself, so "$START" would appear as "$START". A null context counts as "ui" and a null safe as
// true.
std::string PixUIState::getText(const std::string& flag, const std::optional<std::string>& context,
                                std::optional<bool> safe) {
    const std::string ctx = context.value_or("ui");
    const bool isSafe = safe.value_or(true);
    if (_tongue) return _tongue->get(flag, ctx, isSafe);
    if (getTextFallback) return getTextFallback(flag, ctx, isSafe);
    return flag;
}

void PixUIState::loadUIFromData(PixUI::XmlNode data) {
    // Before create and after destroy there is no layout, and the data is dropped.
    if (_ui) _ui->load(data);
}

void PixUIState::resizeScreen(double, double) {}
