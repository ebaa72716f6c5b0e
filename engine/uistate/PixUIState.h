// The screen base of the UI kit: a transitionable state that builds a root
// layout in create, fills it from the XML layout named by _xml_id, receives
// the layout's widget events in getEvent, serves the layout's text lookups
// and can rebuild the layout after the window is resized.
//
// A screen sets _xml_id, reload_ui_on_resize, getTextFallback or UI
// variables between construction and create:
//
//   auto menu = make<MenuState>();             // a PixUIState subclass
//   menu->_xml_id = "main_menu";               // assets/xml/main_menu.xml, else main_menu.xml
//   menu->setUIVariable("mode", "story");      // seen by the layout while it loads
//   PixG::switchState(menu);
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "IPixUIState.h"
#include "PixTransitionableState.h"
#include "PixUI.h"

class IFireTongue;
class PixUICursor;
class PixUITooltip;
class PixUITooltipManager;

class PixUIState : public PixTransitionableState, public IPixUIState {
    PIX_CLASS(PixUIState)
public:
    using TextFallback = PixUI::TextFallback;

    // Taken as _tongue by every UI state and UI sub-state at the start of create.
    static std::shared_ptr<IFireTongue> static_tongue;

    bool destroyed = false;
    // The keyboard and gamepad cursor, made by create when _makeCursor is set.
    std::shared_ptr<PixUICursor> cursor;
    bool hideCursorOnSubstate = false;
    bool _cursorHidden = false;
    // Made by create; updated and destroyed by the state itself, not a member.
    std::shared_ptr<PixUITooltipManager> tooltips;
    // The layout to load; empty means none.
    std::optional<std::string> _xml_id = std::string();
    bool _makeCursor = false;
    // UI variables set while _ui does not exist yet.
    std::optional<std::map<std::string, std::string>> _ui_vars;
    // The root layout, a member of the state.
    PixUI::Ptr _ui;
    std::shared_ptr<IFireTongue> _tongue;
    bool reload_ui_on_resize = false;
    bool _reload = false;
    int _reload_countdown = 0;
    // Text lookup used when there is no localisation interface; handed to _ui in create.
    TextFallback getTextFallback;

    PixUIState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void openSubState(std::shared_ptr<PixSubState> subState) override;
    void closeSubState() override;
    void onResize(int width, int height) override;

    // Replaces the root layout with a fresh one loaded from _xml_id.
    void reloadUI(const Dynamic& event = Dynamic());
    PixUI::Ptr createUI(PixUI::XmlNode data = PixUI::XmlNode(),
                        const std::shared_ptr<IEventGetter>& ptr = nullptr,
                        const PixUI::Ptr& superIndex = nullptr, std::shared_ptr<IFireTongue> tongue = nullptr,
                        const std::optional<std::string>& liveFilePath = std::nullopt);
    // A cursor that reports to onCursorEvent, with every other setting at its default.
    std::shared_ptr<PixUICursor> createCursor();
    void cleanup();
    void _cleanupUIVars();
    void setUIVariable(const std::string& key, const std::string& value);

    // Widget events of the layout; a screen overrides it to react.
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override;
    Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Dynamic& params) override;
    void onCursorEvent(const std::string& code, const Dynamic& target);
    void onShowTooltip(const std::shared_ptr<PixUITooltip>& tooltip);
    void forceFocus(bool focused, const Dynamic& widget) override;
    std::shared_ptr<IFireTongue> get__tongue() const override { return _tongue; }
    std::shared_ptr<PixUITooltipManager> get_tooltips() const override { return tooltips; }
    std::shared_ptr<PixUICursor> get_cursor() const override { return cursor; }

    std::string getText(const std::string& flag,
                        const std::optional<std::string>& context = std::string("ui"),
                        std::optional<bool> safe = true);
    void loadUIFromData(PixUI::XmlNode data);
    void resizeScreen(double width, double height);

    // The layout of an id: "assets/xml/<id>.xml", else (with the second
    // attempt) "<id>.xml" from the asset root; "raw:" ids skip the directory.
    // When caught, a damaged layout is reported and counts as none.
    static PixUI::XmlNode findLayout(const std::string& id, bool secondAttempt = true, bool caught = true);
};
