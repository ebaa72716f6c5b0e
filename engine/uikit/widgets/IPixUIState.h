// The interface of the UI state and the UI sub-state: the kit's events and
// requests end there, focus is forced through it, and its localisation
// interface (`_tongue`, null unless the game sets one) is read through it.
#pragma once
#include <memory>

#include "IEventGetter.h"

class IFireTongue;
class PixUICursor;
class PixUITooltipManager;

class IPixUIState : public IEventGetter {
    PIX_INTERFACE(IPixUIState)
public:
    virtual void forceFocus(bool focused, const Dynamic& widget) = 0;
    // The state's `_tongue` field.
    virtual std::shared_ptr<IFireTongue> get__tongue() const = 0;
    // The state's `tooltips` and `cursor` fields; none for a state without them.
    virtual std::shared_ptr<PixUITooltipManager> get_tooltips() const { return nullptr; }
    virtual std::shared_ptr<PixUICursor> get_cursor() const { return nullptr; }
};
