// Hover tooltips for the widgets of a UI screen. One entry per widget or plain
// object with a tooltip; every step the manager watches the mouse over each
// entry's button and, once it has rested there long enough, shows the one
// shared tooltip sprite next to it, flipped when it would leave the game area,
// following a moving widget, and hidden when the mouse leaves.
//
// Each UI state and UI sub-state makes one in create, updates it every step
// and destroys it with itself. The layout loader registers the tooltips of a
// layout's widgets; a screen may call add itself:
//
//   auto data = std::make_shared<TooltipData>();
//   data->title = "Volume";
//   data->body = "Drag to change";
//   tooltips->add(slider, data);
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Anchor.h"
#include "IPixDestroyable.h"
#include "PixBasic.h"
#include "PixPoint.h"
#include "PixReflectable.h"
#include "PixUITooltip.h"
#include "PixUITooltipEntry.h"
#include "TooltipData.h"
#include "TooltipStyle.h"

class IPixUIButton;
class PixObject;
class PixUI;
class PixUIState;
class PixUISubState;
namespace windowkit {
class XmlElement;
}

class PixUITooltipManager : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixUITooltipManager)
public:
    using Ptr = std::shared_ptr<PixUITooltipManager>;
    using EntryPtr = PixUITooltipEntry::Ptr;
    using CameraList = PixBasic::CameraList;

    // Places every tooltip against `object` by `anchor` instead of against its widget.
    struct FixedPosition {
        std::shared_ptr<PixObject> object;
        Anchor::Ptr anchor;
    };
    using FixedPositionPtr = std::shared_ptr<FixedPosition>;

    // Makes the hit-area button that stands in for a plain object: a text
    // button at (0, 0) with an empty label, no click callback, no default
    // graphics and a blank look, resized to the width and height given. The
    // text button sets it at start-up; while it is empty, a plain object
    // cannot be registered.
    using HitAreaFactory = std::function<std::shared_ptr<IPixUIButton>(double width, double height)>;
    static HitAreaFactory hitAreaFactory;

    // The layout's reader of tooltip elements: given an empty element, the
    // tooltip data of its "default:tooltip" definition. The layout loader
    // sets it; while it is empty, the built-in default style stays.
    using TooltipDataReader = std::function<TooltipData::Ptr(PixUI& layout, const windowkit::XmlElement& node)>;
    static TooltipDataReader loadTooltipData;

    // Flip the anchor of a tooltip that would leave the game area.
    bool autoFlipAnchor = true;
    // Used by entries whose data has no anchor; a flip stays in it.
    Anchor::Ptr defaultAnchor;
    FixedPositionPtr fixedPosition;
    // Completes each entry's style the first time it is shown.
    TooltipStyle::Ptr defaultStyle;
    bool showOnClick = false;
    // Hover seconds after which a tooltip shows.
    double delay = 0.1;
    // The arrow switch of a flipped tooltip's second layout.
    bool showTooltipArrow = false;
    std::shared_ptr<CameraList> cameras;
    // When true, add completes an entry's style at once.
    bool _init = false;
    // In registration order; an entry's index is its place here.
    std::vector<EntryPtr> list;
    // The one tooltip sprite shared by all entries.
    PixUITooltip::Ptr tooltip;
    // Index of the entry whose tooltip is shown, -1 for none.
    int current = -1;
    // The shown entry's button position when it was last placed.
    PixPoint::Ptr lastPosition;
    // The owner: a UI state, or else a UI sub-state. Cleared by destroy.
    PixUIState* state = nullptr;
    PixUISubState* subState = nullptr;

    // The constructor's body: the owner is the state when one is given, else the sub-state.
    void init(PixUIState* State, PixUISubState* SubState);
    // Takes the default style from the owner's layout; the owners call it
    // once the layout is loaded.
    void init();

    // Registers a button, or a plain object through a hit-area button; a
    // thing already registered takes the new data and starts counting afresh.
    void add(const std::shared_ptr<PixObject>& thing, const TooltipData::Ptr& data);
    // Drops the thing's entry, hiding its tooltip first when it is shown.
    void remove(const std::shared_ptr<PixObject>& thing);
    // Hides the shown tooltip, then destroys and drops every entry, last first.
    void clear();
    // Drops the entries of the container and of everything inside it, however
    // deep (a layout about to go), hiding the shown one; the hit-area buttons
    // made for them leave the screen and are destroyed. Other entries stay.
    void removeWithin(const std::shared_ptr<PixBasic>& container);
    // The per-step hover logic.
    void update(double elapsed);
    void show(int index);
    void hide(int index);
    void hideCurrent();
    bool isVisible() const { return current >= 0; }
    void showTooltipFor(const std::shared_ptr<PixObject>& thing, bool showIt = true);
    bool enableTooltipFor(const std::shared_ptr<PixObject>& thing, bool enabled);
    void stickyTooltipFor(const std::shared_ptr<PixObject>& thing, bool sticky = true);
    int findThing(const std::shared_ptr<PixObject>& thing) const;
    int findObj(const std::shared_ptr<PixObject>& object) const;
    int findBtn(const IPixUIButton* button) const;
    // Whether the shown tooltip is the widget's, or, for a group without an
    // entry of its own and with recursive, one of its members'.
    bool doesCurrentTooltipBelongTo(const std::shared_ptr<PixBasic>& thing, bool recursive = true) const;
    // Flips the anchor (the tooltip's own when null) on each axis on which
    // the tooltip leaves the game area; true when it did.
    bool checkAutoFlip(const PixUITooltip::Ptr& tip, const Anchor::Ptr& anchor);
    FixedPositionPtr set_fixedPosition(FixedPositionPtr value);
    bool set_showTooltipArrow(bool value);
    std::shared_ptr<CameraList> set_cameras(std::shared_ptr<CameraList> value);
    void destroy() override;

private:
    // A member of the state, or else of the sub-state.
    void addToOwner(const std::shared_ptr<PixBasic>& basic);
};
