// The base of every event the kit dispatches: a type name, a target and the
// propagation controls. Listeners receive it by reference during dispatch.
#pragma once
#include <memory>
#include <string>

namespace displaykit {

class EventDispatcher;

enum class EventPhase { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

class Event {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SELECT = "select";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    std::string type;
    bool bubbles;
    bool cancelable;
    // Set by the dispatcher: the object the event was dispatched on, and the one
    // whose listeners run now. Valid only during dispatch.
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;
    EventPhase eventPhase = EventPhase::AT_TARGET;

    // The remaining listeners of this object still run; no further object is visited.
    void stopPropagation() { propagationStopped_ = true; }
    // No further listener runs, on this object or any other.
    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediateStopped_ = true;
    }
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }
    virtual std::string toString() const;

    // Clears the propagation flags so one event object can be dispatched again.
    void resetFlags() {
        propagationStopped_ = immediateStopped_ = false;
        target = currentTarget = nullptr;
    }

private:
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace displaykit
