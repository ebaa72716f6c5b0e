/*
 * Keeps one process-wide client state behind a mutex, which the static methods lock before
 * touching it. Events queued from any thread wait in order until a caller of process takes them
 * out and runs the matching handler on its own thread. Events may be queued before start; process
 * leaves them in place until a client is started. The pending presence is independent of that, so
 * it can be set without a started client.
 */
#include "chatpresence/PresenceRpc.h"

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

namespace chatpresence {

namespace {
struct Event {
    enum Kind { Ready, Error, Disconnected } kind;
    int code = 0;
    std::string message;
};

struct Client {
    std::mutex mutex;
    bool started = false;
    StartOptions options;
    // Survives shutdown; only reset empties it.
    std::optional<PresenceRecord> pending;
    std::deque<Event> events;
    int processCalls = 0;
};

// Never destroyed: a polling thread may still use it while the program exits.
Client& client() {
    static Client* c = new Client;
    return *c;
}
}  // namespace

std::string PresenceRecord::payload() const {
    // The ordered object writes keys in the order they are added below, so equal records give
    // identical text. A record with only details "Menu" gives {"details":"Menu"}, and a default
    // one gives {}.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto text = [&j](const char* key, const std::optional<std::string>& v) {
        if (v && !v->empty()) j[key] = *v;
    };
    auto number = [&j](const char* key, int64_t v) {
        if (v != 0) j[key] = v;
    };
    text("details", details);
    text("state", state);
    text("largeImageKey", largeImageKey);
    text("largeImageText", largeImageText);
    text("smallImageKey", smallImageKey);
    text("smallImageText", smallImageText);
    text("partyID", partyID);
    number("partySize", partySize);
    number("partyMax", partyMax);
    text("matchSecret", matchSecret);
    text("joinSecret", joinSecret);
    text("spectateSecret", spectateSecret);
    number("instance", instance);
    number("startTimestamp", startTimestamp);
    number("endTimestamp", endTimestamp);
    // dump throws if a text is not valid UTF-8.
    return j.dump();
}

void PresenceRpc::start(const StartOptions& options) {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    // Starting again replaces the earlier options and handlers but keeps events already queued.
    c.options = options;
    c.started = true;
}

void PresenceRpc::presence(const PresenceRecord& record) {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.pending = record;
}

void PresenceRpc::process() {
    Client& c = client();
    std::unique_lock<std::mutex> lock(c.mutex);
    // Counted before the started check, so calls made without a running client count too.
    c.processCalls++;
    if (!c.started) return;
    // Handlers run without the lock held: they may hand in a presence.
    while (!c.events.empty() && c.started) {
        // The event is copied and removed while the lock is held, so a nested or concurrent
        // process call cannot deliver it twice.
        Event e = c.events.front();
        c.events.pop_front();
        // The handlers are copied because one of them may call shutdown, which clears c.options
        // while that handler is still running.
        StartOptions options = c.options;
        lock.unlock();
        switch (e.kind) {
            case Event::Ready:
                if (options.onReady) options.onReady();
                break;
            case Event::Error:
                if (options.onError) options.onError(e.code, e.message);
                break;
            case Event::Disconnected:
                if (options.onDisconnected) options.onDisconnected(e.code, e.message);
                break;
        }
        // The loop condition reads shared state, so the lock must be back first. The recheck means
        // a shutdown from a handler ends the loop, while an event queued by a handler still runs
        // in this same call.
        lock.lock();
    }
}

void PresenceRpc::shutdown() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.started = false;
    c.options = StartOptions{};
    // Discarding the events keeps a later start from receiving those meant for the stopped client.
    // The pending presence and the call count are left alone.
    c.events.clear();
}

std::optional<PresenceRecord> PresenceRpc::pendingPresence() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The copy is made under the lock, so the caller's record does not change when a later
    // presence arrives.
    return c.pending;
}

bool PresenceRpc::started() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.started;
}

std::string PresenceRpc::clientID() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.options.clientID;
}

int PresenceRpc::processCount() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.processCalls;
}

void PresenceRpc::queueReady() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    // Only appends; the handler runs when process next reaches this event, never inside the
    // queueing call.
    c.events.push_back(Event{Event::Ready, 0, ""});
}

void PresenceRpc::queueError(int errorCode, const std::string& message) {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.events.push_back(Event{Event::Error, errorCode, message});
}

void PresenceRpc::queueDisconnected(int errorCode, const std::string& message) {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.events.push_back(Event{Event::Disconnected, errorCode, message});
}

void PresenceRpc::reset() {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.started = false;
    c.options = StartOptions{};
    // Together with the call count below, this is what reset clears beyond shutdown.
    c.pending.reset();
    c.events.clear();
    c.processCalls = 0;
}

}  // namespace chatpresence
