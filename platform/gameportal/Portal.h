// Our own stand-in for the online games portal client: the client core with its
// session, user, medals and score boards, and the builders of portal calls.
//
// The client holds no address and opens no connection of its own: calls travel
// through `Portal::transport`, which is null unless the program installs one, so
// by default every call is dropped unsent. Replies a transport hands back are
// queued and run on the thread that calls `Core::deliverReplies`, never inside
// `send`, so a handler added right after a call is made still hears its reply.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gameportal {

class Call;
class Core;

// What carries calls to the portal and their replies back. A reply is the JSON
// text of the portal's answer ({"result": {"data": {...}}}).
class Transport {
public:
    virtual ~Transport() = default;
    // deliver may be called at once or later, on any thread.
    virtual void send(const Call& call, std::function<void(const std::string& reply)> deliver) = 0;
};

// One request to the portal: the server method ("App.getCurrentVersion", ...)
// and its parameters.
class Call {
public:
    using DataHandler = std::function<void(const std::string& reply)>;

    Call(std::weak_ptr<Core> core, std::string component, std::map<std::string, std::string> parameters);

    const std::string& component() const { return component_; }
    const std::map<std::string, std::string>& parameters() const { return parameters_; }
    // True when the core had its encryption set up when the call was made; a
    // transport then encrypts the call with the core's key before it leaves.
    bool encrypted() const { return encrypted_; }

    Call& addDataHandler(DataHandler handler);
    // Hands the call to the transport; without one (or once the core is gone)
    // nothing is sent and no handler runs.
    void send();

private:
    std::weak_ptr<Core> core_;
    std::string component_;
    std::map<std::string, std::string> parameters_;
    bool encrypted_ = false;
    std::vector<DataHandler> handlers_;
};

class Medal {
public:
    int id = 0;
    std::string name;
    bool unlocked = false;
    std::weak_ptr<Core> core;
    // Sends "Medal.unlock"; a reply marks the medal unlocked.
    void sendUnlock();
};

class ScoreBoard {
public:
    int id = 0;
    std::optional<std::string> name;
    std::weak_ptr<Core> core;
    // Sends "ScoreBoard.postScore" with the value and tag.
    void postScore(int value, const std::string& tag = "");
};

struct User {
    int id = 0;
    std::string name;
};

// Builders of calls, grouped by the portal's components.
class CallBuilders {
public:
    struct App {
        std::weak_ptr<Core> core;
        std::shared_ptr<Call> getCurrentVersion(const std::string& version) const;
    };
    struct Event {
        std::weak_ptr<Core> core;
        std::shared_ptr<Call> logEvent(const std::string& eventName) const;
    };
    App app;
    Event event;
};

class Core : public std::enable_shared_from_this<Core> {
public:
    using Handler = std::function<void()>;

    std::string appId;
    std::string sessionId;
    bool debug = false;
    // Traces every call and reply (parameter values that are secrets are never shown).
    bool verbose = false;
    // True while a saved session is being resumed.
    bool attemptingLogin = false;
    // Listeners run, in order, each time a login completes.
    std::vector<Handler> onLogin;
    std::shared_ptr<User> user;
    // Null until the lists arrive.
    std::shared_ptr<std::map<int, std::shared_ptr<Medal>>> medals;
    std::shared_ptr<std::map<int, std::shared_ptr<ScoreBoard>>> scoreBoards;
    CallBuilders calls;
    Handler onSessionFail;

    // Makes every later call encrypted with that key, using the default cipher
    // ("aes128") and text format ("base64").
    void initEncryption(const std::string& key);
    bool encryptionEnabled() const { return !encryptionKey_.empty(); }
    const std::string& encryptionKey() const { return encryptionKey_; }
    std::string encryptionCipher = "aes128";
    std::string encryptionFormat = "base64";

    // Starts the portal's sign-in ("App.startSession"); a reply with a user logs in
    // and runs onSuccess, then onLogin.
    void requestLogin(Handler onSuccess = nullptr);
    // Fetches the lists ("Medal.getList", "ScoreBoard.getBoards") and runs the
    // handler once they are in.
    void requestMedals(Handler onSuccess = nullptr);
    void requestScoreBoards(Handler onSuccess = nullptr);
    // Resumes sessionId ("App.checkSession"); a reply with a user logs in.
    void checkSession();

    std::shared_ptr<Call> makeCall(const std::string& component,
                                   std::map<std::string, std::string> parameters);
    // Runs the replies that arrived since the last call, in arrival order.
    void deliverReplies();
    void trace(const std::string& message) const;

    // Used by Call::send.
    void dispatch(const Call& call, const std::vector<Call::DataHandler>& handlers);

private:
    void loggedIn(const std::string& reply, const Handler& onSuccess);
    std::string encryptionKey_;
    struct Pending {
        std::vector<Call::DataHandler> handlers;
        std::string reply;
    };
    std::mutex pendingMutex_;  // transports may deliver from other threads
    std::vector<Pending> pending_;
};

class Portal {
public:
    Portal() = delete;

    // The client core; null until one of the two below has run.
    static std::shared_ptr<Core> core;
    // What calls travel through; null, the default, sends nothing anywhere.
    static std::shared_ptr<Transport> transport;
    // Where traced lines go; standard output when empty.
    static std::function<void(const std::string&)> traceHandler;

    // A core that resumes backupSessionId when one is given (attemptingLogin true).
    static void createAndCheckSession(const std::string& appId, bool debug = false,
                                      const std::string& backupSessionId = "",
                                      Core::Handler onSessionFail = nullptr);
    // A core without a session.
    static void create(const std::string& appId, const std::string& sessionId = "", bool debug = false,
                       Core::Handler onSessionFail = nullptr);
    // Back to no core, no transport, default tracing.
    static void reset();
};

}  // namespace gameportal
