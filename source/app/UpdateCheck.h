// The check for a newer engine edition, run once the title is confirmed: one
// HTTPS request for the published version file, compared with the version the
// program carries. Whatever the answer, and when the request fails, the game
// goes on to the main menu; an outdated version is only traced and kept in
// OutdatedSubState::needVer.
#pragma once
#include <string>

class UpdateCheck {
public:
    UpdateCheck() = delete;

    // The raw-content host of the source-hosting service (a setting; it may carry
    // ":port"). The path on it is fixed.
    static std::string host;
    static const char* const DEFAULT_HOST;
    static const char* const PATH;
    // The run setting that replaces the host, for example a loopback address
    // for a run that must not leave the machine.
    static const char* const HOST_VARIABLE;

    // "https://" + host + PATH.
    static std::string url();

    // The request: blocks until the reply or the failure has been handled.
    static void run();
    // With the reply body: trace and store an outdated version, then the main menu.
    static void onReply(const std::string& data);
    // With the client's error text: trace it, then the main menu.
    static void onError(const std::string& error);

    // Puts the statics at their start-up values.
    static void initStatics();
    // Takes the host from HOST_VARIABLE when the run sets it (not empty).
    static void useRunSettings();
};
