// Our own stand-in for the chat client's rich-presence library: it keeps the
// one pending presence update and the handlers of a started client, and runs
// queued events through `process`.
//
// The stand-in never opens a connection: a pending update stays pending (a later
// one replaces it), and the events a connection would bring (ready, error,
// disconnect) arrive only when the program queues them itself.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace chatpresence {

struct StartOptions {
    std::string clientID;
    std::function<void()> onReady;
    std::function<void(int errorCode, const std::string& message)> onError;
    std::function<void(int errorCode, const std::string& message)> onDisconnected;
    std::function<void(const std::string& secret)> onJoin;
    std::function<void(const std::string& secret)> onSpectate;
    std::function<void(const std::string& userId)> onRequest;
    std::optional<std::string> steamAppID;
};

// A presence update. Null or empty texts and zero numbers are not shown.
struct PresenceRecord {
    std::optional<std::string> details;
    std::optional<std::string> state;
    std::optional<std::string> largeImageKey;
    std::optional<std::string> largeImageText;
    std::optional<std::string> smallImageKey;
    std::optional<std::string> smallImageText;
    std::optional<std::string> partyID;
    int partySize = 0;
    int partyMax = 0;
    std::optional<std::string> matchSecret;
    std::optional<std::string> joinSecret;
    std::optional<std::string> spectateSecret;
    int instance = 0;
    int32_t startTimestamp = 0;  // whole seconds since the Unix epoch
    int32_t endTimestamp = 0;

    // The JSON text a connection would carry: only the fields that are shown.
    std::string payload() const;
    bool operator==(const PresenceRecord&) const = default;
};

class PresenceRpc {
public:
    PresenceRpc() = delete;

    // Starts the client for options.clientID and registers its handlers.
    static void start(const StartOptions& options);
    // Replaces the pending update; callable from any thread.
    static void presence(const PresenceRecord& record);
    // Runs the queued events on the calling thread through the registered
    // handlers; returns at once when there is nothing queued or no client started.
    static void process();
    // Stops the client: handlers dropped, queued events discarded.
    static void shutdown();

    // The pending update, if any has been handed in.
    static std::optional<PresenceRecord> pendingPresence();
    static bool started();
    static std::string clientID();
    // How often process has been called since the last reset.
    static int processCount();

    // Queues an event as a connection would deliver it.
    static void queueReady();
    static void queueError(int errorCode, const std::string& message);
    static void queueDisconnected(int errorCode, const std::string& message);

    // Back to a client never started and no pending update.
    static void reset();
};

}  // namespace chatpresence
