// The game's wrapper around the online games portal client: login with a saved
// session, the medal and score-board lists, medal unlocks, score posts by board
// name, the portal's version query and named events. Nothing in this build logs
// in, so isLoggedIn stays false and every call it guards returns at once.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixSignal.h"

namespace gameportal {
class ScoreBoard;
}

class PortalIO : public std::enable_shared_from_this<PortalIO> {
public:
    PortalIO() = default;
    // make<PortalIO>(api, encKey, sessionId): connects to the portal with the
    // application's identifier and encryption key, which the caller supplies and
    // the wrapper keeps neither of; a saved session is resumed, otherwise the
    // portal's sign-in starts. The client's listeners keep the wrapper alive.
    void init(const std::string& api, const std::string& encKey,
              const std::optional<std::string>& sessionId = std::nullopt);

    static bool isLoggedIn;
    static bool scoreboardsLoaded;
    static std::vector<std::shared_ptr<gameportal::ScoreBoard>> scoreboardArray;
    static std::shared_ptr<PixSignal0> ngDataLoaded;
    static std::shared_ptr<PixSignal0> ngScoresLoaded;
    static std::string GAME_VER;
    static std::string GAME_VER_NUMS;
    static bool gotOnlineVer;

    // Sets up the client without logging in and asks the portal for the current
    // version two seconds later; an empty api sets GAME_VER only.
    static void noLogin(const std::string& api);

    void onNGLogin();
    void onNGMedalFetch();
    void onNGBoardsFetch();
    void onNGScoresFetch();

    // Unlocks the medal of that id once, while logged in and the list holds it.
    static void unlockMedal(int id);
    // Posts score (null counts as 0) to every score board whose name is song
    // exactly, with the tag "Uhh meow?". Returns at once while not logged in.
    static void postScore(std::optional<int> score, const std::optional<std::string>& song);
    static void logEvent(const std::string& event);

    static void initStatics();

    // The handler of the version query's reply (the reply's JSON text).
    static void onVersionReply(const std::string& reply);
};
