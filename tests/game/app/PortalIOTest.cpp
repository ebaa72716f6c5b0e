/*
 * Exercises sign-in, medals, scores, events and the version check with a fake transport in place
 * of the network. A call goes from PortalIO through the static Portal to FakePortal::send, which
 * records it and passes on a canned reply if it has one; the reply's handlers run once the test
 * calls deliverReplies on the core. Core, transport and the PortalIO flags are static, so the
 * fixture resets them before and after each test. The version tests also replace the global timer
 * manager and the application metadata, which puts time and the configured version under their
 * control.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PixMake.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PortalIO.h"
#include "SaveTestSupport.h"
#include "gameportal/Portal.h"
#include "windowkit/Application.h"

using gameportal::Portal;

namespace {

// Stands in for the portal's servers: keeps every call and answers the ones it
// has a reply for.
class FakePortal : public gameportal::Transport {
public:
    // Holds what a call carried when it was sent, so a test can inspect it after the call itself
    // is gone.
    struct Sent {
        std::string component;
        std::map<std::string, std::string> parameters;
        bool encrypted;
    };
    std::vector<Sent> sent;
    // A component without an entry gets no answer at all, as if the server stayed silent.
    std::map<std::string, std::string> replies;  // by component

    void send(const gameportal::Call& call, std::function<void(const std::string&)> deliver) override {
        // Recorded before the reply is looked up, so calls that get no answer are counted too.
        sent.push_back({call.component(), call.parameters(), call.encrypted()});
        auto it = replies.find(call.component());
        if (it != replies.end()) deliver(it->second);
    }
    // Keeps sending order and duplicates, so comparing the result checks the sequence as well as
    // the set of calls.
    std::vector<std::string> components() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.component);
        return out;
    }
};

// Answers both App.startSession and App.checkSession. The session id in it is the one that tests
// later look for in the save, in call parameters and in traces.
const char* kLoginReply = R"({"result":{"data":{"session":{"id":"s-5150","user":{"id":7,"name":"Orvik"}}}}})";

class PortalIOTest : public SaveSlotTest {
protected:
    void SetUp() override {
        // Signing in writes the session id to the save, so the base fixture's save slot has to be
        // ready first.
        SaveSlotTest::SetUp();
        Portal::reset();
        PortalIO::initStatics();
        portal = std::make_shared<FakePortal>();
        Portal::transport = portal;
        // The client's own lines are kept apart from the game's traces, which TraceCapture
        // collects, so the sign-in test can search each of them.
        Portal::traceHandler = [this](const std::string& line) { clientLines.push_back(line); };
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the save slot last.
        Portal::reset();
        PortalIO::initStatics();
        SaveSlotTest::TearDown();
    }

    // A logged-in wrapper holding these boards and medals.
    void logInWith(const std::map<int, std::optional<std::string>>& boards,
                   const std::map<int, bool>& medals) {
        // With an empty session id this creates the core without sending a call. The tests rely on
        // that when they expect sent to be empty right after logInWith.
        Portal::createAndCheckSession("app", false, "", nullptr);
        auto core = Portal::core;
        // Boards and medals are put in by hand instead of being fetched, so sent holds only the
        // calls that the test itself causes.
        core->scoreBoards = std::make_shared<std::map<int, std::shared_ptr<gameportal::ScoreBoard>>>();
        for (const auto& [id, name] : boards) {
            auto b = std::make_shared<gameportal::ScoreBoard>();
            b->id = id;
            b->name = name;
            b->core = core;
            (*core->scoreBoards)[id] = b;
        }
        core->medals = std::make_shared<std::map<int, std::shared_ptr<gameportal::Medal>>>();
        for (const auto& [id, unlocked] : medals) {
            auto m = std::make_shared<gameportal::Medal>();
            m->id = id;
            m->unlocked = unlocked;
            m->core = core;
            (*core->medals)[id] = m;
        }
        // No login reply is handled here, so the flag is set directly. unlockMedal and postScore
        // send nothing while it is false, even with a core and filled lists.
        PortalIO::isLoggedIn = true;
    }

    // The same object as Portal::transport, so a test can set replies and read sent calls through
    // it.
    std::shared_ptr<FakePortal> portal;
    std::vector<std::string> clientLines;
};

}  // namespace

TEST_F(PortalIOTest, WithoutAClientMedalsScoresAndEventsSendNothing) {
    TraceCapture trace;
    PortalIO::unlockMedal(60960);
    PortalIO::postScore(1000, std::string("Skiddle"));
    PortalIO::logEvent("started");
    EXPECT_TRUE(portal->sent.empty());
    EXPECT_FALSE(PortalIO::isLoggedIn);
    EXPECT_EQ(Portal::core, nullptr);
    // Without a core logEvent also skips its trace, so the line can't claim an event that was not
    // sent.
    EXPECT_FALSE(trace.any("should have logged"));

    // A core exists but nobody logged in: still nothing.
    logInWith({{1, "Skiddle"}}, {{60960, false}});
    // A matching board and a locked medal are in place, so the flag alone is what stops both
    // calls.
    PortalIO::isLoggedIn = false;
    PortalIO::unlockMedal(60960);
    PortalIO::postScore(1000, std::string("Skiddle"));
    EXPECT_TRUE(portal->sent.empty());
}

TEST_F(PortalIOTest, SignInLogsInStoresTheSessionAndFetchesTheLists) {
    portal->replies["App.startSession"] = kLoginReply;
    portal->replies["Medal.getList"] =
        R"({"result":{"data":{"medals":[{"id":60960,"unlocked":false},{"id":60961,"unlocked":true}]}}})";
    portal->replies["ScoreBoard.getBoards"] =
        R"({"result":{"data":{"scoreboards":[{"id":3,"name":"Skiddle"}]}}})";
    int dataLoaded = 0;
    PortalIO::ngDataLoaded->add(PixCallback<void()>([&] { dataLoaded++; }));

    TraceCapture trace;
    auto wrapper = make<PortalIO>("app-id", "c2VjcmV0LWtleQ==");
    ASSERT_GE(trace.messages.size(), 2u);
    EXPECT_EQ(trace.messages[0], "connecting to gameportal");
    // This line tells whether a saved session was passed in: "false" here, "true" in the test that
    // resumes one.
    EXPECT_EQ(trace.messages[1], "false");
    ASSERT_EQ(portal->components(), std::vector<std::string>{"App.startSession"});
    EXPECT_TRUE(portal->sent[0].encrypted);
    EXPECT_FALSE(PortalIO::isLoggedIn);  // replies come in when the client delivers them

    // This round handles the sign-in reply. Its handler sets the flag, stores the session id and
    // sends the two list calls; the second round further down is for the replies to those.
    Portal::core->deliverReplies();
    EXPECT_TRUE(PortalIO::isLoggedIn);
    EXPECT_TRUE(trace.any("logged in! user:Orvik"));
    EXPECT_EQ(data().get("sessionId"), Dynamic("s-5150"));
    // The id is in the save data in memory only. The stored slot may be absent altogether or exist
    // without the key, and both count as not written.
    EXPECT_TRUE(stored().isNull() || stored().get("sessionId").isNull());  // not flushed
    // The signal fires in the login round, not after the round that is meant to bring the lists,
    // so a listener can't count on medals and boards being there.
    EXPECT_EQ(dataLoaded, 1);
    EXPECT_EQ(portal->components(),
              (std::vector<std::string>{"App.startSession", "Medal.getList", "ScoreBoard.getBoards"}));
    // Later calls carry the session id taken from the reply.
    EXPECT_EQ(portal->sent[1].parameters.at("session_id"), "s-5150");

    Portal::core->deliverReplies();
    ASSERT_TRUE(Portal::core->medals);
    EXPECT_FALSE(Portal::core->medals->at(60960)->unlocked);
    EXPECT_TRUE(Portal::core->medals->at(60961)->unlocked);
    ASSERT_TRUE(Portal::core->scoreBoards);
    EXPECT_EQ(Portal::core->scoreBoards->at(3)->name, "Skiddle");
    EXPECT_TRUE(trace.any("shoulda got score by NOW!"));

    // The client traces its traffic, but never the session or the key.
    EXPECT_FALSE(clientLines.empty());
    // The check just above that some lines were traced keeps this loop from passing on an empty
    // list.
    for (const auto& line : clientLines) {
        EXPECT_EQ(line.find("s-5150"), std::string::npos) << line;
        EXPECT_EQ(line.find("c2VjcmV0LWtleQ=="), std::string::npos) << line;
    }
    for (const auto& line : trace.messages) EXPECT_EQ(line.find("c2VjcmV0LWtleQ=="), std::string::npos) << line;
}

TEST_F(PortalIOTest, ASavedSessionIsResumedInsteadOfSigningIn) {
    portal->replies["App.checkSession"] = kLoginReply;
    TraceCapture trace;
    auto wrapper = make<PortalIO>("app-id", "key", std::string("s-5150"));
    ASSERT_GE(trace.messages.size(), 3u);
    EXPECT_EQ(trace.messages[1], "true");
    EXPECT_EQ(trace.messages[2], "attempting login");
    ASSERT_EQ(portal->components(), std::vector<std::string>{"App.checkSession"});
    EXPECT_EQ(portal->sent[0].parameters.at("session_id"), "s-5150");

    Portal::core->deliverReplies();
    EXPECT_TRUE(PortalIO::isLoggedIn);
    // The session check plus the two list calls of the login handler, which have no replies here.
    EXPECT_EQ(portal->sent.size(), 3u);

    // A failed sign-in reaches no handler of the wrapper.
    Portal::reset();
    // Starting over takes a reset of both static classes and a new fake, whose count of sent calls
    // begins at zero.
    PortalIO::initStatics();
    portal = std::make_shared<FakePortal>();
    Portal::transport = portal;
    portal->replies["App.startSession"] = R"({"result":{"data":{"error":"cancelled"}}})";
    auto other = make<PortalIO>("app-id", "key");
    Portal::core->deliverReplies();
    EXPECT_FALSE(PortalIO::isLoggedIn);
    // Only the sign-in itself: a login handler run by mistake would have added the two list calls.
    EXPECT_EQ(portal->sent.size(), 1u);
}

TEST_F(PortalIOTest, ScoresGoToEveryBoardOfExactlyThatName) {
    // Boards 1 and 3 match "Skiddle" exactly, board 2 differs only in case, and board 4 has no
    // name.
    logInWith({{1, "Skiddle"}, {2, "skiddle"}, {3, "Skiddle"}, {4, std::nullopt}, {5, "Week 2"}}, {});
    // An absent score is posted as "0" instead of being skipped.
    PortalIO::postScore(std::nullopt, std::string("Skiddle"));
    ASSERT_EQ(portal->sent.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(portal->sent[i].component, "ScoreBoard.postScore");
        EXPECT_EQ(portal->sent[i].parameters.at("value"), "0");
        EXPECT_EQ(portal->sent[i].parameters.at("tag"), "Uhh meow?");
    }
    // The boards are kept in a std::map and visited by ascending id, so board 1 is posted to
    // before board 3.
    EXPECT_EQ(portal->sent[0].parameters.at("id"), "1");
    EXPECT_EQ(portal->sent[1].parameters.at("id"), "3");

    portal->sent.clear();
    // An absent song name matches only the board without a name, id 4. It does not mean every
    // board.
    PortalIO::postScore(1200, std::nullopt);
    ASSERT_EQ(portal->sent.size(), 1u);
    EXPECT_EQ(portal->sent[0].parameters.at("id"), "4");
    EXPECT_EQ(portal->sent[0].parameters.at("value"), "1200");

    portal->sent.clear();
    PortalIO::postScore(50, std::string("Lilies"));
    EXPECT_TRUE(portal->sent.empty());

    // Boards not loaded yet: nothing to post to.
    Portal::core->scoreBoards = nullptr;
    PortalIO::postScore(50, std::string("Skiddle"));
    EXPECT_TRUE(portal->sent.empty());
}

TEST_F(PortalIOTest, AMedalIsUnlockedOnceAndOnlyWhenListed) {
    logInWith({}, {{60960, false}, {61034, true}});
    portal->replies["Medal.unlock"] = R"({"result":{"data":{"medal":{"id":60960,"unlocked":true}}}})";
    PortalIO::unlockMedal(61034);  // already unlocked
    PortalIO::unlockMedal(60961);  // not a medal of the list
    EXPECT_TRUE(portal->sent.empty());

    PortalIO::unlockMedal(60960);
    ASSERT_EQ(portal->sent.size(), 1u);
    EXPECT_EQ(portal->sent[0].component, "Medal.unlock");
    EXPECT_EQ(portal->sent[0].parameters.at("id"), "60960");
    // The reply marks the listed medal as unlocked, and that flag is what stops the second
    // unlockMedal below.
    Portal::core->deliverReplies();
    EXPECT_TRUE(Portal::core->medals->at(60960)->unlocked);
    PortalIO::unlockMedal(60960);
    EXPECT_EQ(portal->sent.size(), 1u);

    // Without a list the medal can't be looked up, so nothing is sent and the count stays at 1.
    Portal::core->medals = nullptr;
    PortalIO::unlockMedal(60960);
    EXPECT_EQ(portal->sent.size(), 1u);
}

TEST_F(PortalIOTest, EventsAreSentWhetherLoggedInOrNot) {
    // This makes a core but logs nobody in. Unlike medals and scores, events need only the core.
    Portal::create("app", "", false, nullptr);
    TraceCapture trace;
    PortalIO::logEvent("song started");
    ASSERT_EQ(portal->sent.size(), 1u);
    EXPECT_EQ(portal->sent[0].component, "Event.logEvent");
    EXPECT_EQ(portal->sent[0].parameters.at("event_name"), "song started");
    EXPECT_TRUE(trace.any("should have logged: song started"));
}

namespace {
// The application's metadata as the program configures it, for one test.
class AppVersion {
public:
    // Changes the version for as long as the object lives; an empty optional removes the entry
    // instead of setting it to an empty text. If no application exists, one is created and owned
    // here, so there is metadata to change.
    explicit AppVersion(const std::optional<std::string>& version) {
        app_ = windowkit::Application::current();
        if (!app_) {
            own_ = std::make_unique<windowkit::Application>();
            app_ = own_.get();
        }
        // The whole map is copied, so an erased "version" entry comes back too.
        saved_ = app_->meta;
        if (version)
            app_->meta["version"] = *version;
        else
            app_->meta.erase("version");
    }
    // own_ is destroyed only after this body has run, so app_ is still valid when it points to the
    // owned application.
    ~AppVersion() { app_->meta = saved_; }

private:
    windowkit::Application* app_ = nullptr;
    std::unique_ptr<windowkit::Application> own_;
    std::map<std::string, std::string> saved_;
};

class PortalVersionTest : public PortalIOTest {
protected:
    void SetUp() override {
        PortalIOTest::SetUp();
        previousManager_ = PixTimer::globalManager;
        // With a manager of its own, the test sees only timers started during it and moves their
        // time forward by calling update.
        PixTimer::globalManager = make<PixTimerManager>();
    }
    void TearDown() override {
        PixTimer::globalManager = previousManager_;
        PortalIOTest::TearDown();
    }
    std::shared_ptr<PixTimerManager> previousManager_;
};
}  // namespace

TEST_F(PortalVersionTest, WithoutAnApplicationIdOnlyTheConfiguredVersionIsSet) {
    {
        // The enclosing braces end this override before the next one begins, so each saves and
        // restores the original metadata.
        AppVersion version(std::string("0.2.7.1"));
        TraceCapture trace;
        PortalIO::noLogin("");
        EXPECT_EQ(trace.messages, std::vector<std::string>{"INIT NOLOGIN"});
    }
    // The configured version gets a "v" in front. An empty application id stops there: no core is
    // made and no timer is started.
    EXPECT_EQ(PortalIO::GAME_VER, "v0.2.7.1");
    EXPECT_EQ(Portal::core, nullptr);
    EXPECT_TRUE(PixTimer::globalManager->_timers.empty());

    AppVersion missing(std::nullopt);
    PortalIO::noLogin("");
    // An absent version is written as the text "null" after the "v"; it is not an error.
    EXPECT_EQ(PortalIO::GAME_VER, "vnull");
}

TEST_F(PortalVersionTest, TheVersionIsAskedForTwoSecondsLater) {
    AppVersion version(std::string("0.2.7.1"));
    portal->replies["App.getCurrentVersion"] = R"({"result":{"data":{"current_version":"0.3.0 beta"}}})";
    PortalIO::noLogin("app-id");
    ASSERT_NE(Portal::core, nullptr);
    EXPECT_FALSE(Portal::core->attemptingLogin);
    EXPECT_TRUE(Portal::core->sessionId.empty());

    PixTimer::globalManager->update(1.5);
    EXPECT_TRUE(portal->sent.empty());
    // 1.5 + 0.5 is exactly 2.0 in floating point, so the timer is due on this update and not on
    // the one before.
    PixTimer::globalManager->update(0.5);
    ASSERT_EQ(portal->components(), std::vector<std::string>{"App.getCurrentVersion"});
    EXPECT_EQ(portal->sent[0].parameters.at("version"), "v0.2.7.1");
    EXPECT_FALSE(PortalIO::gotOnlineVer);

    // Capturing starts only here, so the exact comparison below sees just the two traces of the
    // reply.
    TraceCapture trace;
    Portal::core->deliverReplies();
    // The online version replaces the configured one as it was sent, without an added "v".
    EXPECT_EQ(PortalIO::GAME_VER, "0.3.0 beta");
    EXPECT_EQ(PortalIO::GAME_VER_NUMS, "0.3.0");
    EXPECT_TRUE(PortalIO::gotOnlineVer);
    EXPECT_EQ(trace.messages,
              (std::vector<std::string>{"CURRENT NG VERSION: 0.3.0 beta", "CURRENT NG VERSION: 0.3.0"}));

    // Only once.
    PixTimer::globalManager->update(2.0);
    // A repeating timer would have fired again after these further two seconds.
    EXPECT_EQ(portal->sent.size(), 1u);
}

TEST_F(PortalIOTest, VersionRepliesSplitAtTheFirstSpace) {
    // reply is placed inside a JSON string, so "\\t" reaches the parser as an escape and becomes a
    // real tab in ver. nums is cut at the first space before it is trimmed: " 1.4.2" has its space
    // at index 0 and gives "", where trimming first would give "1.4.2". Tabs and line ends do not
    // split, they are only trimmed.
    const struct {
        const char* reply;
        const char* ver;
        const char* nums;
    } cases[] = {
        {"1.4.2 hotfix", "1.4.2 hotfix", "1.4.2"},
        {"1.4.2", "1.4.2", "1.4.2"},
        {"\\t1.4.2\\n", "\t1.4.2\n", "1.4.2"},
        {" 1.4.2", " 1.4.2", ""},
        {"1.4.2  two spaces", "1.4.2  two spaces", "1.4.2"},
    };
    for (const auto& c : cases) {
        PortalIO::initStatics();
        PortalIO::onVersionReply(std::string(R"({"result":{"data":{"current_version":")") + c.reply +
                                 "\"}}}");
        EXPECT_EQ(PortalIO::GAME_VER, c.ver) << c.reply;
        EXPECT_EQ(PortalIO::GAME_VER_NUMS, c.nums) << c.reply;
        EXPECT_TRUE(PortalIO::gotOnlineVer);
    }
    // A reply without a version leaves what the configuration gave.
    for (const char* bad :
         {"not json", R"({"result":{"data":{}}})", R"({"result":{"data":{"current_version":3}}})"}) {
        // Clears gotOnlineVer, which the earlier replies have set to true.
        PortalIO::initStatics();
        PortalIO::GAME_VER = "v0.2.7.1";
        // Text that is not JSON, a reply without the field and a number in place of a string are
        // all ignored without an exception.
        PortalIO::onVersionReply(bad);
        EXPECT_EQ(PortalIO::GAME_VER, "v0.2.7.1") << bad;
        EXPECT_FALSE(PortalIO::gotOnlineVer) << bad;
    }
}
