// A sub-state with the UI state's facilities: a root layout loaded from
// _xml_id whose widget events end in getEvent, the text lookup and a rebuild
// after a window resize, which it takes over from a UI-state parent. It plays
// no transitions and shows the mouse cursor when it is created.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "IPixUIState.h"
#include "PixSubState.h"
#include "PixUI.h"

class IFireTongue;
class PixUICursor;
class PixUITooltip;
class PixUITooltipManager;

class PixUISubState : public PixSubState, public IPixUIState {
    PIX_CLASS(PixUISubState)
public:
    using TextFallback = PixUI::TextFallback;

    bool destroyed = false;
    // The keyboard and gamepad cursor, made by create when _makeCursor is set.
    std::shared_ptr<PixUICursor> cursor;
    bool _makeCursor = false;
    // Made by create; updated and destroyed by the sub-state itself, not a member.
    std::shared_ptr<PixUITooltipManager> tooltips;
    // The layout to load; empty means none.
    std::optional<std::string> _xml_id = std::string();
    // The root layout, a member of the sub-state.
    PixUI::Ptr _ui;
    std::shared_ptr<IFireTongue> _tongue;
    bool reload_ui_on_resize = false;
    bool _reload = false;
    int _reload_countdown = 0;
    TextFallback getTextFallback;

    PixUISubState() = default;
    void init(PixColor BgColor = 0);

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void onResize(int width, int height) override;

    // Replaces the root layout with a fresh one loaded from _xml_id (an empty
    // one when the id names nothing).
    void reloadUI(const Dynamic& event = Dynamic());
    PixUI::Ptr createUI(PixUI::XmlNode data = PixUI::XmlNode(),
                        const std::shared_ptr<IEventGetter>& ptr = nullptr,
                        const PixUI::Ptr& superIndex = nullptr, std::shared_ptr<IFireTongue> tongue = nullptr,
                        const std::optional<std::string>& liveFilePath = std::nullopt);
    // A cursor that reports to onCursorEvent (which does nothing here).
    std::shared_ptr<PixUICursor> createCursor();
    void cleanup();
    // Sets the scroll factor of the root layout and of its direct members.
    void forceScrollFactor(std::optional<double> x, std::optional<double> y);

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
};
