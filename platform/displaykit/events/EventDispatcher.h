// Listeners by event type, called synchronously in order of priority (higher
// first), then registration order, over a snapshot taken when the dispatch
// starts. Listeners are removed by the token `addEventListener` returns.
// "enterFrame", "exitFrame", "activate", "deactivate" and "render" are
// broadcast: every dispatcher with such a listener receives them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "displaykit/events/Event.h"

namespace displaykit {

using ListenerToken = uint64_t;

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Returns a token unique in the program, for `removeEventListener`. The weak
    // flag is accepted for the kit's signature; listeners are always kept.
    ListenerToken addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                   int priority = 0, bool useWeakReference = false);
    // A listener for a derived event type (KeyboardEvent, MouseEvent, ...); events of
    // another class dispatched under the same type are not passed to it.
    template <class E, class F>
    ListenerToken addEventListenerAs(const std::string& type, F&& fn, bool useCapture = false,
                                     int priority = 0) {
        return addEventListener(
            type,
            [f = std::forward<F>(fn)](Event& e) mutable {
                if (auto* typed = dynamic_cast<E*>(&e)) f(*typed);
            },
            useCapture, priority);
    }
    void removeEventListener(const std::string& type, ListenerToken token, bool useCapture = false);
    // Removes every listener of the type (all of them when type is empty).
    void removeAllListeners(const std::string& type = "");
    bool hasEventListener(const std::string& type) const;
    // True when this object or, for display objects, one of its ancestors listens.
    virtual bool willTrigger(const std::string& type) const { return hasEventListener(type); }

    // Dispatches on this object (and, for display objects, along the capture and
    // bubble path). Returns false when a listener called preventDefault.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

    // Sends a broadcast event to every dispatcher that listens for its type, in the
    // order they started listening. Dispatchers destroyed or unsubscribed during the
    // broadcast are skipped.
    static void broadcast(const std::string& type);
    static void broadcast(Event& event);
    static bool isBroadcastType(const std::string& type);

protected:
    // Runs this object's listeners of the event's type for one phase.
    void invokeListeners(Event& event, bool capturePhase);

private:
    struct Entry {
        std::string type;
        ListenerToken token;
        int priority;
        bool capture;
        std::shared_ptr<Listener> fn;
    };
    using EntryList = std::vector<Entry>;
    // Copy on write: a dispatch keeps the list it started with.
    std::shared_ptr<const EntryList> entries_;
    void updateBroadcastRegistration(const std::string& type);
};

}  // namespace displaykit
