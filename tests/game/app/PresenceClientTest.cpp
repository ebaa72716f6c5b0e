#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "PresenceClient.h"
#include "SaveTestSupport.h"
#include "chatpresence/PresenceRpc.h"

using chatpresence::PresenceRpc;

namespace {
class PresenceClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the pending record are static, so both classes are reset before and after
        // each test.
        PresenceClient::initStatics();
        PresenceRpc::reset();
    }
    void TearDown() override {
        PresenceClient::initStatics();
        PresenceRpc::reset();
    }
    chatpresence::PresenceRecord pending() {
        auto p = PresenceRpc::pendingPresence();
        // An ASSERT macro can't be used in a function that returns a value. A missing record is
        // therefore reported here and replaced by an empty one, so the caller goes on without
        // reading an empty optional.
        EXPECT_TRUE(p.has_value());
        return p.value_or(chatpresence::PresenceRecord{});
    }
};
}  // namespace

TEST_F(PresenceClientTest, DetailsAloneShowNoStateImageOrTimestamps) {
    PresenceClient::now = [] { return 1600000000500.0; };
    PresenceClient::changePresence("In the Menus", std::nullopt);
    auto p = pending();
    EXPECT_EQ(p.details, "In the Menus");
    EXPECT_EQ(p.state, std::nullopt);
    EXPECT_EQ(p.smallImageKey, std::nullopt);
    EXPECT_EQ(p.largeImageKey, "icon");
    EXPECT_EQ(p.largeImageText, "orviktamselquaverly");
    EXPECT_EQ(p.startTimestamp, 0);
    EXPECT_EQ(p.endTimestamp, 0);
    // Unset fields are left out of the payload, and so are timestamps of 0, which stand for no
    // time at all.
    EXPECT_EQ(p.payload(),
              R"({"details":"In the Menus","largeImageKey":"icon","largeImageText":"orviktamselquaverly"})");
    EXPECT_FALSE(PresenceRpc::started());  // the update only waits in the library
}

TEST_F(PresenceClientTest, TimestampsAreWholeSecondsWithTheLengthCountedFromNow) {
    PresenceClient::now = [] { return 1600000000500.0; };
    // Milliseconds become whole seconds by cutting the fraction: now gives 1600000000, and an end
    // of 90000 gives 1600000000500 + 90000 = 1600000090500, so 1600000090. The cut goes towards
    // zero, so -500 becomes 0 and not -1. The end is counted from now only with a start and a
    // length above zero, which is why an end of 0 stays 0.
    const struct {
        bool hasStart;
        std::optional<double> end;
        int32_t start, endSec;
    } cases[] = {
        {true, 90000, 1600000000, 1600000090},
        {true, std::nullopt, 1600000000, 0},
        {true, 0, 1600000000, 0},
        {false, 5000, 0, 5},
        {false, -500, 0, 0},
        {false, -5000, 0, -5},
        {true, -5000, 1600000000, -5},  // a negative length is not offset
        {false, 1999.9, 0, 1},
        {false, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        PresenceClient::changePresence("Skiddle (HARD)", std::string("Acc: 98.5%"), std::string("hero"),
                                       c.hasStart, c.end);
        auto p = pending();
        EXPECT_EQ(p.startTimestamp, c.start) << c.hasStart << " " << c.end.value_or(-1);
        EXPECT_EQ(p.endTimestamp, c.endSec) << c.hasStart << " " << c.end.value_or(-1);
        EXPECT_EQ(p.state, "Acc: 98.5%");
        EXPECT_EQ(p.smallImageKey, "hero");
    }
    // hasStartTimestamp left out counts as false.
    PresenceClient::changePresence("Chart Editor", std::nullopt, std::nullopt, std::nullopt, 2000.0);
    EXPECT_EQ(pending().startTimestamp, 0);
    EXPECT_EQ(pending().endTimestamp, 2);
}

TEST_F(PresenceClientTest, TheLatestUpdateReplacesThePendingOne) {
    PresenceClient::changePresence("Skiddle (EASY)", std::string("Score: 100"));
    PresenceClient::changePresence("Skiddle (EASY)", std::string("Score: 250"));
    EXPECT_EQ(pending().state, "Score: 250");
    // The ready handler sends the menu presence itself, so it overwrites a song presence that was
    // set earlier and is still waiting. No field of the song may survive.
    PresenceClient::onReady();
    auto p = pending();
    EXPECT_EQ(p.details, "In the Menus");
    EXPECT_EQ(p.state, std::nullopt);
    EXPECT_EQ(p.largeImageKey, "icon");
    EXPECT_EQ(p.largeImageText, "orviktamselquaverly");
    EXPECT_EQ(p.smallImageKey, std::nullopt);
    EXPECT_EQ(p.startTimestamp, 0);
    EXPECT_EQ(p.endTimestamp, 0);
}

TEST_F(PresenceClientTest, ErrorsAndDisconnectsAreTraced) {
    TraceCapture trace;
    PresenceClient::onError(4000, "bad handshake");
    PresenceClient::onDisconnected(-2, "pipe closed");
    EXPECT_EQ(trace.messages,
              (std::vector<std::string>{"Error! 4000 : bad handshake", "Disconnected! -2 : pipe closed"}));
}

TEST(PresenceRpcStandIn, EventsRunOnlyThroughProcessOfAStartedClient) {
    // This test has no fixture, so it clears the library's static state itself at both ends.
    PresenceRpc::reset();
    std::vector<std::string> heard;
    // Queued before the start and not lost by the process call that runs nothing: it is the first
    // event heard once the client is started.
    PresenceRpc::queueReady();
    PresenceRpc::process();  // not started: nothing runs
    EXPECT_TRUE(heard.empty());

    chatpresence::StartOptions options;
    options.clientID = "123456789012345678";
    options.onReady = [&] { heard.push_back("ready"); };
    options.onError = [&](int code, const std::string& m) {
        heard.push_back("error " + std::to_string(code) + m);
    };
    options.onDisconnected = [&](int code, const std::string& m) {
        heard.push_back("gone " + std::to_string(code) + m);
    };
    PresenceRpc::start(options);
    PresenceRpc::queueError(3, "x");
    PresenceRpc::queueDisconnected(4, "y");
    EXPECT_TRUE(heard.empty());
    PresenceRpc::process();
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "error 3x", "gone 4y"}));
    // The first round emptied the queue, so no event is heard twice.
    PresenceRpc::process();
    EXPECT_EQ(heard.size(), 3u);
    // Calls to process are counted even when the client is not started, so the first one is
    // included.
    EXPECT_EQ(PresenceRpc::processCount(), 3);

    chatpresence::PresenceRecord r;
    // An empty text is treated like an unset one and is left out of the payload.
    r.details = "";
    r.state = "Paused";
    r.partySize = 2;
    EXPECT_EQ(r.payload(), R"({"state":"Paused","partySize":2})");
    PresenceRpc::reset();
}

// The polling thread never ends, so it runs in a child process of its own.
TEST_F(PresenceClientTest, InitializeStartsTheClientOnAThreadOfItsOwn) {
    // In this style the child runs the test program anew instead of continuing from a fork, which
    // matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child waits at most 1000 * 10 ms, about ten seconds, for the thread to do its work. It
    // leaves through _Exit, which runs no destructors and does not wait for the endless thread,
    // and its exit code carries the result.
    EXPECT_EXIT(
        {
            PresenceClient::clientID = "123456789012345678";
            PresenceRpc::queueReady();
            PresenceClient::changePresence("Skiddle (HARD)", std::string("Misses: 3"));
            PresenceClient::initialize();
            // The thread starts the client, then processes the queued ready
            // event, whose handler sends the menu presence from that thread.
            auto menus = [] {
                // The song presence was set before initialize, so finding the menu text means that
                // the ready handler has run.
                auto p = PresenceRpc::pendingPresence();
                return p && p->details == "In the Menus";
            };
            for (int i = 0; i < 1000 && !(PresenceRpc::processCount() > 0 && menus()); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            bool ok = PresenceRpc::processCount() > 0 && PresenceRpc::started() &&
                      PresenceRpc::clientID() == "123456789012345678" && menus();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Nothing of it reached this process.
    EXPECT_FALSE(PresenceRpc::started());
}
