/*
 * Keeps each dispatcher's listeners in a shared, read-only list that a change replaces with an
 * edited copy, so a running dispatch goes on over the list it began with. A process-wide map also
 * holds, for each broadcast type, the dispatchers that listen for it. Changes to the listeners end
 * in updateBroadcastRegistration, which brings the map in line with the new list, and the
 * destructor takes the object out. The map stores raw pointers, so broadcast checks membership
 * before it uses one.
 */
#include "displaykit/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace displaykit {

namespace {

// Incremented before use, so the first token is 1.
ListenerToken gNextToken = 0;

const char* const kBroadcastTypes[] = {Event::ENTER_FRAME, Event::EXIT_FRAME, Event::ACTIVATE,
                                       Event::DEACTIVATE, Event::RENDER};

// Subscribers of one broadcast type, in subscription order.
struct BroadcastList {
    // Both containers hold the same pointers and must change together: this one gives the calling
    // order, the set a quick membership test.
    std::vector<EventDispatcher*> order;
    std::unordered_set<EventDispatcher*> members;
};

// Never destroyed: dispatchers held by statics unsubscribe in their destructors
// after the end of main.
std::unordered_map<std::string, BroadcastList>& broadcastLists() {
    static auto* lists = new std::unordered_map<std::string, BroadcastList>();
    return *lists;
}

}  // namespace

bool EventDispatcher::isBroadcastType(const std::string& type) {
    for (const char* t : kBroadcastTypes)
        if (type == t) return true;
    return false;
}

EventDispatcher::~EventDispatcher() {
    // A null list means no listener was ever added, so the map can't hold this object. Removals
    // leave an empty list, not a null one.
    if (!entries_) return;
    for (const char* t : kBroadcastTypes) {
        auto& lists = broadcastLists();
        auto it = lists.find(t);
        if (it == lists.end() || !it->second.members.count(this)) continue;
        it->second.members.erase(this);
        auto& o = it->second.order;
        o.erase(std::remove(o.begin(), o.end(), this), o.end());
    }
}

ListenerToken EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                                int priority, bool) {
    auto next = std::make_shared<EntryList>(entries_ ? *entries_ : EntryList());
    Entry e{type, ++gNextToken, priority, useCapture, std::make_shared<Listener>(std::move(listener))};
    // Higher priority first; equal priorities keep registration order.
    auto pos =
        std::find_if(next->begin(), next->end(), [&](const Entry& x) { return x.priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 lands right after the 5 and a new 0 goes to the
    // end.
    next->insert(pos, std::move(e));
    entries_ = std::move(next);
    updateBroadcastRegistration(type);
    return gNextToken;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerToken token, bool useCapture) {
    if (!entries_) return;
    auto it = std::find_if(entries_->begin(), entries_->end(), [&](const Entry& x) {
        return x.token == token && x.type == type && x.capture == useCapture;
    });
    if (it == entries_->end()) return;
    auto next = std::make_shared<EntryList>(*entries_);
    // The index comes from the old list and is applied to its copy, so this has to run before
    // entries_ is replaced.
    next->erase(next->begin() + (it - entries_->begin()));
    entries_ = std::move(next);
    updateBroadcastRegistration(type);
}

void EventDispatcher::removeAllListeners(const std::string& type) {
    if (!entries_) return;
    auto next = std::make_shared<EntryList>();
    for (auto& e : *entries_)
        if (!type.empty() && e.type != type) next->push_back(e);
    entries_ = std::move(next);
    for (const char* t : kBroadcastTypes) updateBroadcastRegistration(t);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    if (!entries_) return false;
    for (auto& e : *entries_)
        if (e.type == type) return true;
    return false;
}

// Call this after entries_ is replaced, since it reads the new list. A dispatcher keeps its place
// while one listener of the type remains; if the last goes and another is added later, it rejoins
// at the back.
void EventDispatcher::updateBroadcastRegistration(const std::string& type) {
    if (!isBroadcastType(type)) return;
    auto& list = broadcastLists()[type];
    bool listening = hasEventListener(type);
    bool member = list.members.count(this) > 0;
    if (listening && !member) {
        list.members.insert(this);
        list.order.push_back(this);
    } else if (!listening && member) {
        list.members.erase(this);
        list.order.erase(std::remove(list.order.begin(), list.order.end(), this), list.order.end());
    }
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    if (!entries_) return;
    // Holding the list here keeps the running listener alive even if it removes itself. A listener
    // removed during the dispatch is still called.
    std::shared_ptr<const EntryList> snapshot = entries_;
    event.currentTarget = this;
    for (auto& e : *snapshot) {
        if (e.capture != capturePhase || e.type != event.type) continue;
        (*e.fn)(event);
        if (event.immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target = this;
    event.eventPhase = EventPhase::AT_TARGET;
    invokeListeners(event, false);
    return !event.isDefaultPrevented();
}

void EventDispatcher::broadcast(const std::string& type) {
    Event e(type);
    broadcast(e);
}

void EventDispatcher::broadcast(Event& event) {
    auto& lists = broadcastLists();
    auto it = lists.find(event.type);
    if (it == lists.end()) return;
    std::vector<EventDispatcher*> snapshot = it->second.order;
    for (EventDispatcher* d : snapshot) {
        // Re-find the list: a listener may have subscribed a new type and rehashed the map.
        auto& cur = broadcastLists()[event.type];
        // The pointer is only compared here, never followed, so an entry whose dispatcher was
        // destroyed by an earlier listener is skipped.
        if (!cur.members.count(d)) continue;
        // The one event object serves all dispatchers, so its flags are reset before each of them.
        event.resetFlags();
        event.target = d;
        event.eventPhase = EventPhase::AT_TARGET;
        d->invokeListeners(event, false);
    }
}

}  // namespace displaykit
