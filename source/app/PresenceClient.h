// The game's wrapper around the chat client's rich-presence library: tells the
// chat client what the player is doing (menus, song and difficulty with the
// running results, paused, game over). Nothing in this build starts the client,
// so every update only stays pending in the library.
#pragma once
#include <functional>
#include <optional>
#include <string>

class PresenceClient {
public:
    // Runs the client on the calling thread and never returns: starts the
    // library, then processes its events every 2 seconds.
    PresenceClient();

    // The identifier of the application registered with the chat service (a
    // setting: an 18-digit decimal text of the registration's own).
    static std::string clientID;
    // The time in milliseconds since the Unix epoch (the system clock; tests
    // replace it).
    static std::function<double()> now;

    // Starts a thread that constructs a client (and so runs its loop for the
    // rest of the process); returns without waiting for it.
    static void initialize();
    // Hands the library a presence: endTimestamp is a length in milliseconds
    // counted from now when hasStartTimestamp is true.
    static void changePresence(const std::string& details, const std::optional<std::string>& state,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               std::optional<bool> hasStartTimestamp = std::nullopt,
                               std::optional<double> endTimestamp = std::nullopt);

    static void onReady();
    static void onError(int errorCode, const std::string& message);
    static void onDisconnected(int errorCode, const std::string& message);

    static void initStatics();
};
