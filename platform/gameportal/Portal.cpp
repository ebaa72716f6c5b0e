/*
 * Builds calls to a game portal, hands them to a pluggable transport and turns the JSON replies
 * into session, medal and score board state. A call made by the core goes from send to dispatch,
 * and its reply is queued under a mutex until deliverReplies runs the handlers on the thread that
 * calls it. Without regular calls to deliverReplies no login or list request ever completes.
 * Calls, medals, boards and pending replies refer to the core weakly, so they do nothing once it
 * is gone.
 */
#include "gameportal/Portal.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace gameportal {

std::shared_ptr<Core> Portal::core;
std::shared_ptr<Transport> Portal::transport;
std::function<void(const std::string&)> Portal::traceHandler;

namespace {
// Parameters whose values are never traced.
bool isSecret(const std::string& key) { return key == "session_id" || key == "key"; }

// The false argument turns off exceptions; text that is not JSON comes back discarded and is
// mapped to null, which resultData then rejects.
nlohmann::json parse(const std::string& reply) {
    nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    return j.is_discarded() ? nlohmann::json() : j;
}

// The record at result → data, or null.
nlohmann::json resultData(const std::string& reply) {
    nlohmann::json j = parse(reply);
    if (!j.is_object() || !j.contains("result") || !j["result"].is_object()) return nullptr;
    const nlohmann::json& r = j["result"];
    if (!r.contains("data") || !r["data"].is_object()) return nullptr;
    return r["data"];
}

// Integers are accepted as well as strings, so an id sent as 42 or as "42" both give "42". A
// missing key or another type gives an empty string.
std::string text(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return "";
    const nlohmann::json& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return "";
}

// Gives 0 for a missing key and for anything but a JSON integer, so "12" and 12.0 both read as 0.
int integer(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return 0;
    return j[key].get<int>();
}
}  // namespace

// Call

Call::Call(std::weak_ptr<Core> core, std::string component, std::map<std::string, std::string> parameters)
    : core_(std::move(core)), component_(std::move(component)), parameters_(std::move(parameters)) {
    // Whether the call is encrypted is settled here, at construction; a later change of the core's
    // encryption does not reach calls already made.
    if (auto c = core_.lock()) encrypted_ = c->encryptionEnabled();
}

// Empty handlers are dropped because deliverReplies invokes each stored one without a check.
Call& Call::addDataHandler(DataHandler handler) {
    if (handler) handlers_.push_back(std::move(handler));
    return *this;
}

void Call::send() {
    if (auto c = core_.lock()) c->dispatch(*this, handlers_);
}

// Medal and ScoreBoard

void Medal::sendUnlock() {
    // The medal is not marked here but when a reply with a result → data object is delivered. The
    // handler captures the id, not this medal, and looks it up in the core's current list, since
    // requestMedals may have replaced the list in the meantime.
    auto c = core.lock();
    if (!c) return;
    std::weak_ptr<Core> weakCore = core;
    int medalId = id;
    c->makeCall("Medal.unlock", {{"id", std::to_string(id)}})
        ->addDataHandler([weakCore, medalId](const std::string& reply) {
            auto c = weakCore.lock();
            if (!c || !c->medals || resultData(reply).is_null()) return;
            auto it = c->medals->find(medalId);
            if (it != c->medals->end()) it->second->unlocked = true;
        })
        .send();
}

// Fire and forget: no handler is attached, so the reply is queued and discarded without effect.
void ScoreBoard::postScore(int value, const std::string& tag) {
    auto c = core.lock();
    if (!c) return;
    c->makeCall("ScoreBoard.postScore",
                {{"id", std::to_string(id)}, {"value", std::to_string(value)}, {"tag", tag}})
        ->send();
}

// Call builders

std::shared_ptr<Call> CallBuilders::App::getCurrentVersion(const std::string& version) const {
    auto c = core.lock();
    // With the core gone the caller still gets a call it can chain on; its send does nothing.
    if (!c)
        return std::make_shared<Call>(core, "App.getCurrentVersion", std::map<std::string, std::string>{});
    return c->makeCall("App.getCurrentVersion", {{"version", version}});
}

std::shared_ptr<Call> CallBuilders::Event::logEvent(const std::string& eventName) const {
    auto c = core.lock();
    if (!c) return std::make_shared<Call>(core, "Event.logEvent", std::map<std::string, std::string>{});
    return c->makeCall("Event.logEvent", {{"event_name", eventName}});
}

// Core

void Core::initEncryption(const std::string& key) { encryptionKey_ = key; }

// The session id is read when the call is made, not when it is sent, so calls made before a login
// go without the new one. emplace keeps a session_id the caller already passed. The core must be
// owned by a shared_ptr, or the call gets an empty reference and never sends.
std::shared_ptr<Call> Core::makeCall(const std::string& component,
                                     std::map<std::string, std::string> parameters) {
    if (!sessionId.empty()) parameters.emplace("session_id", sessionId);
    return std::make_shared<Call>(weak_from_this(), component, std::move(parameters));
}

void Core::trace(const std::string& message) const {
    if (Portal::traceHandler) {
        Portal::traceHandler(message);
        return;
    }
    std::printf("gameportal: %s\n", message.c_str());
    std::fflush(stdout);
}

void Core::dispatch(const Call& call, const std::vector<Call::DataHandler>& handlers) {
    // The local copy keeps the transport alive through send even if Portal::reset runs meanwhile.
    std::shared_ptr<Transport> through = Portal::transport;
    if (verbose) {
        // Parameters print in key order: unlocking medal 7 without a session or encryption gives
        // "call Medal.unlock id=7".
        std::string line = (through ? "call " : "not sent (no transport): ") + call.component();
        for (const auto& [key, value] : call.parameters())
            line += " " + key + "=" + (isSecret(key) ? std::string("<hidden>") : value);
        if (call.encrypted()) line += " [" + encryptionCipher + "/" + encryptionFormat + "]";
        trace(line);
    }
    // Nothing is queued without a transport, so the call's handlers never run.
    if (!through) return;
    std::weak_ptr<Core> self = weak_from_this();
    std::string component = call.component();
    // The handlers are copied into the callback, so the Call may be destroyed before the reply
    // arrives. The reply is only queued here, on whatever thread the transport uses.
    through->send(call, [self, handlers, component](const std::string& reply) {
        auto c = self.lock();
        if (!c) return;
        // Traces the component but not the reply text, which can carry a session id. This comes
        // before the lock, so a trace handler runs without holding the mutex.
        if (c->verbose) c->trace("reply " + component);
        // Declared after c, so the mutex is released before c can drop the last reference to the
        // core.
        std::lock_guard<std::mutex> lock(c->pendingMutex_);
        c->pending_.push_back(Pending{handlers, reply});
    });
}

void Core::deliverReplies() {
    std::vector<Pending> ready;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // Taking the whole queue lets handlers run unlocked. A handler may send another call whose
        // transport replies at once; that reply goes to the emptied queue and waits for the next
        // deliverReplies.
        ready.swap(pending_);
    }
    for (auto& p : ready)
        for (auto& h : p.handlers) h(p.reply);
}

// Shared end of requestLogin and checkSession. A reply lacking the session or its user ends in
// onSessionFail and leaves sessionId and user as they were. On success the state is complete
// before any callback runs.
void Core::loggedIn(const std::string& reply, const Handler& onSuccess) {
    nlohmann::json data = resultData(reply);
    if (data.is_null() || !data.contains("session") || !data["session"].is_object()) {
        attemptingLogin = false;
        if (onSessionFail) onSessionFail();
        return;
    }
    const nlohmann::json& session = data["session"];
    if (!session.contains("user") || !session["user"].is_object()) {
        attemptingLogin = false;
        if (onSessionFail) onSessionFail();
        return;
    }
    std::string id = text(session, "id");
    // A reply without an id keeps the session id already in use.
    if (!id.empty()) sessionId = id;
    user = std::make_shared<User>();
    user->id = integer(session["user"], "id");
    user->name = text(session["user"], "name");
    attemptingLogin = false;
    if (onSuccess) onSuccess();
    // The listener list may grow while it runs: walk by index.
    for (size_t i = 0; i < onLogin.size(); i++) {
        // Copied because a handler that adds listeners can make the list move its elements while
        // it is running.
        Handler h = onLogin[i];
        if (h) h();
    }
}

void Core::requestLogin(Handler onSuccess) {
    std::weak_ptr<Core> self = weak_from_this();
    makeCall("App.startSession", {})
        ->addDataHandler([self, onSuccess](const std::string& reply) {
            if (auto c = self.lock()) c->loggedIn(reply, onSuccess);
        })
        .send();
}

void Core::checkSession() {
    // With no session to check, neither onSessionFail nor the login listeners are called.
    if (sessionId.empty()) return;
    std::weak_ptr<Core> self = weak_from_this();
    makeCall("App.checkSession", {})
        ->addDataHandler([self](const std::string& reply) {
            if (auto c = self.lock()) c->loggedIn(reply, nullptr);
        })
        .send();
}

void Core::requestMedals(Handler onSuccess) {
    std::weak_ptr<Core> self = weak_from_this();
    makeCall("Medal.getList", {})
        ->addDataHandler([self, onSuccess](const std::string& reply) {
            auto c = self.lock();
            nlohmann::json data = resultData(reply);
            if (!c || !data.contains("medals") || !data["medals"].is_array()) return;
            // The list is filled before it replaces the old one, so a malformed reply leaves the
            // previous medals in place and skips onSuccess.
            auto list = std::make_shared<std::map<int, std::shared_ptr<Medal>>>();
            for (const auto& m : data["medals"]) {
                auto medal = std::make_shared<Medal>();
                // The id is the map key: entries without a usable id share key 0, and the last of
                // equal ids wins.
                medal->id = integer(m, "id");
                medal->name = text(m, "name");
                medal->unlocked = m.is_object() && m.contains("unlocked") && m["unlocked"].is_boolean() &&
                                  m["unlocked"].get<bool>();
                medal->core = self;
                (*list)[medal->id] = medal;
            }
            c->medals = list;
            if (onSuccess) onSuccess();
        })
        .send();
}

void Core::requestScoreBoards(Handler onSuccess) {
    std::weak_ptr<Core> self = weak_from_this();
    makeCall("ScoreBoard.getBoards", {})
        ->addDataHandler([self, onSuccess](const std::string& reply) {
            auto c = self.lock();
            nlohmann::json data = resultData(reply);
            if (!c || !data.contains("scoreboards") || !data["scoreboards"].is_array()) return;
            auto list = std::make_shared<std::map<int, std::shared_ptr<ScoreBoard>>>();
            for (const auto& b : data["scoreboards"]) {
                auto board = std::make_shared<ScoreBoard>();
                board->id = integer(b, "id");
                // A numeric name is not converted here, unlike a medal's.
                if (b.is_object() && b.contains("name") && b["name"].is_string())
                    board->name = b["name"].get<std::string>();
                board->core = self;
                (*list)[board->id] = board;
            }
            c->scoreBoards = list;
            if (onSuccess) onSuccess();
        })
        .send();
}

// Portal

void Portal::createAndCheckSession(const std::string& appId, bool debug, const std::string& backupSessionId,
                                   Core::Handler onSessionFail) {
    core = std::make_shared<Core>();
    core->appId = appId;
    core->debug = debug;
    core->sessionId = backupSessionId;
    core->onSessionFail = std::move(onSessionFail);
    core->attemptingLogin = !backupSessionId.empty();
    core->calls.app.core = core;
    core->calls.event.core = core;
    // Comes last because the check needs the session id and failure handler set above.
    // Portal::transport must be set beforehand, or the check is not sent.
    core->checkSession();
}

// Takes the session id as given, without asking the portal about it. The transport and trace
// handler stay as they were.
void Portal::create(const std::string& appId, const std::string& sessionId, bool debug,
                    Core::Handler onSessionFail) {
    core = std::make_shared<Core>();
    core->appId = appId;
    core->debug = debug;
    core->sessionId = sessionId;
    core->onSessionFail = std::move(onSessionFail);
    core->calls.app.core = core;
    core->calls.event.core = core;
}

void Portal::reset() {
    // Replies still on their way are dropped once no one else holds the core.
    core = nullptr;
    transport = nullptr;
    traceHandler = nullptr;
}

}  // namespace gameportal
