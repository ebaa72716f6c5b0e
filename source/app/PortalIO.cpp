/*
 * Connects the game to the portal client by one of two routes. init logs a player in and ends in
 * onNGLogin, which sets isLoggedIn, stores the session id, requests the medal and board lists and
 * dispatches ngDataLoaded. noLogin only makes a client and, after a delay, queries the current
 * version, whose reply goes to onVersionReply. The results live in statics, so medals, scores and
 * events can be sent without an instance, and initStatics must run first because it makes the two
 * signals.
 */
#include "PortalIO.h"

#include "Dynamic.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixStartup.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "gameportal/Portal.h"
#include "windowkit/Application.h"

using gameportal::Portal;

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The two indices close in from both ends. Text of nothing but white space moves a up to b, so the
// result is empty.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) a++;
    while (b > a && isSpace(s[b - 1])) b--;
    return s.substr(a, b - a);
}
}  // namespace

bool PortalIO::isLoggedIn = false;
bool PortalIO::scoreboardsLoaded = false;
std::vector<std::shared_ptr<gameportal::ScoreBoard>> PortalIO::scoreboardArray;
std::shared_ptr<PixSignal0> PortalIO::ngDataLoaded;
std::shared_ptr<PixSignal0> PortalIO::ngScoresLoaded;
std::string PortalIO::GAME_VER;
std::string PortalIO::GAME_VER_NUMS;
bool PortalIO::gotOnlineVer = false;

// The signals are replaced, not emptied, so a listener added to the old ones hears no later
// dispatch.
void PortalIO::initStatics() {
    isLoggedIn = false;
    scoreboardsLoaded = false;
    scoreboardArray.clear();
    ngDataLoaded = std::make_shared<PixSignal0>();
    ngScoresLoaded = std::make_shared<PixSignal0>();
    GAME_VER = "";
    GAME_VER_NUMS = "";
    gotOnlineVer = false;
}
PIX_STARTUP(PixStartup::GAME, 10, "PortalIO", PortalIO::initStatics, nullptr)

void PortalIO::init(const std::string& api, const std::string& encKey,
                    const std::optional<std::string>& sessionId) {
    PIX_TRACE("connecting to gameportal");
    // This has to precede the read of Portal::core, which the lines below dereference. A missing
    // session id is passed as empty text.
    Portal::createAndCheckSession(api, false, sessionId.value_or(""), nullptr);
    auto core = Portal::core;
    core->verbose = true;
    core->initEncryption(encKey);
    PIX_TRACE(core->attemptingLogin);
    // shared_from_this works only once a shared_ptr owns the object, so init cannot be called from
    // a constructor.
    auto self = shared_from_this();
    if (core->attemptingLogin) {
        PIX_TRACE("attempting login");
        core->onLogin.push_back([self] { self->onNGLogin(); });
    } else {
        core->requestLogin([self] { self->onNGLogin(); });
    }
}

void PortalIO::onNGLogin() {
    auto core = Portal::core;
    // The parentheses are needed because + binds tighter than ?:.
    PIX_TRACE("logged in! user:" + (core && core->user ? core->user->name : std::string("null")));
    isLoggedIn = true;
    if (PixG::save && core) PixG::save->data.set("sessionId", core->sessionId);
    if (core) {
        auto self = shared_from_this();
        core->requestMedals([self] { self->onNGMedalFetch(); });
        core->requestScoreBoards([self] { self->onNGBoardsFetch(); });
    }
    // Dispatched whether or not the lists requested above have arrived; nothing here waits for
    // their callbacks.
    if (ngDataLoaded) ngDataLoaded->dispatch0();
}

void PortalIO::onNGMedalFetch() {}

void PortalIO::onNGBoardsFetch() { PIX_TRACE("shoulda got score by NOW!"); }

void PortalIO::onNGScoresFetch() {
    // Set before the dispatch, so that listeners already see it as true.
    scoreboardsLoaded = true;
    if (ngScoresLoaded) ngScoresLoaded->dispatch0();
}

void PortalIO::noLogin(const std::string& api) {
    PIX_TRACE("INIT NOLOGIN");
    std::string version = "null";
    if (auto* app = windowkit::Application::current()) {
        auto it = app->meta.find("version");
        if (it != app->meta.end()) version = it->second;
    }
    // Without an application or a "version" entry this gives "vnull".
    GAME_VER = "v" + version;
    if (api.empty()) return;
    Portal::create(api, "", false, nullptr);
    make<PixTimer>()->start(2.0, [](std::shared_ptr<PixTimer>) {
        // The core is fetched again when the timer fires, two seconds on, and GAME_VER is read at
        // that moment too.
        auto core = Portal::core;
        if (!core) return;
        core->calls.app.getCurrentVersion(GAME_VER)->addDataHandler(&PortalIO::onVersionReply).send();
    });
}

void PortalIO::onVersionReply(const std::string& reply) {
    // A reply without a version string is a failed query: GAME_VER keeps the
    // configured version and gotOnlineVer stays false.
    Dynamic current;
    // Reading into a local first means that a throw leaves the version statics untouched.
    try {
        current = Dynamic::parseJson(reply).get("result").get("data").get("current_version");
    } catch (const std::exception&) {
        return;
    }
    if (!current.isString()) return;
    GAME_VER = current.str();
    // "1.4 beta" has its space at index 3, so GAME_VER_NUMS becomes "1.4" while GAME_VER keeps the
    // whole text.
    size_t space = GAME_VER.find(' ');
    GAME_VER_NUMS = trimmed(space == std::string::npos ? GAME_VER : GAME_VER.substr(0, space));
    PIX_TRACE("CURRENT NG VERSION: " + GAME_VER);
    PIX_TRACE("CURRENT NG VERSION: " + GAME_VER_NUMS);
    gotOnlineVer = true;
}

void PortalIO::unlockMedal(int id) {
    if (!isLoggedIn) return;
    auto core = Portal::core;
    if (!core || !core->medals) return;
    auto it = core->medals->find(id);
    if (it == core->medals->end() || !it->second) return;
    if (!it->second->unlocked) it->second->sendUnlock();
}

void PortalIO::postScore(std::optional<int> score, const std::optional<std::string>& song) {
    if (!isLoggedIn) return;
    auto core = Portal::core;
    if (!core || !core->scoreBoards) return;
    // Every board of that name gets the score, not just the first.
    for (const auto& [id, board] : *core->scoreBoards) {
        if (board && board->name == song) board->postScore(score.value_or(0), "Uhh meow?");
    }
}

// Needs only a client core; unlike medals and scores, events are not held back by isLoggedIn.
void PortalIO::logEvent(const std::string& event) {
    auto core = Portal::core;
    if (!core) return;
    core->calls.event.logEvent(event)->send();
    PIX_TRACE("should have logged: " + event);
}
