/*
 * Runs the game's update check against small TLS servers on this machine and looks at what it
 * traces, which version it records and where the game goes next. One test authority signs the
 * shared server's certificate and is written out as the bundle the HTTP client trusts, so the
 * handshakes are real. The check helper points the host at a port, runs the check and returns its
 * trace lines; the tests then read the recorded version and the requested state. Authority and
 * server live for the whole suite, while the statics are reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BlankState.h"
#include "LoadingTestSupport.h"
#include "MainMenuState.h"
#include "OutdatedSubState.h"
#include "PixG.h"
#include "RunningGameTest.h"
#include "TlsTestServer.h"
#include "UpdateCheck.h"
#include "netkit/HttpRequest.h"

namespace fs = std::filesystem;

namespace {

// The check against servers on 127.0.0.1 whose certificates come from a test CA
// that the client is set to trust.
class UpdateCheckTest : public RunningGameTest {
protected:
    static void SetUpTestSuite() {
        ca_ = new tlstest::Authority();
        fs::create_directories(fs::path(PIX_BINARY_DIR) / "test-data");
        bundle_ = (fs::path(PIX_BINARY_DIR) / "test-data" / "update-check-ca.pem").string();
        ca_->writeBundle(bundle_);
        // The certificate names localhost, so requests must use that name; check builds its host
        // from it for the same reason.
        server_ = new tlstest::Server(ca_->issue("localhost"));
    }
    static void TearDownTestSuite() {
        delete server_;
        delete ca_;
    }
    void SetUp() override {
        RunningGameTest::SetUp();
        startGame(&BlankState::staticClass());
        // Host, recorded version and dismissed flag are statics, so a value left by one test would
        // otherwise decide the next one's result.
        UpdateCheck::initStatics();
        OutdatedSubState::initStatics();
        savedBundle_ = netkit::HttpRequest::defaultCaBundle;
        netkit::HttpRequest::defaultCaBundle = bundle_;
    }
    void TearDown() override {
        netkit::HttpRequest::defaultCaBundle = savedBundle_;
        UpdateCheck::initStatics();
        OutdatedSubState::initStatics();
        RunningGameTest::TearDown();
    }

    // Runs the check against the port and returns its trace lines.
    std::vector<std::string> check(int port) {
        // Cleared first, so that wentToMainMenu sees only a state requested by this run and not
        // one left by an earlier loop round.
        game->_requestedState = nullptr;
        UpdateCheck::host = "localhost:" + std::to_string(port);
        TraceLines trace;
        UpdateCheck::run();
        return trace.lines;
    }
    bool wentToMainMenu() const {
        // The cast of a null pointer is null, so this is also false when no state was requested.
        return std::dynamic_pointer_cast<MainMenuState>(game->_requestedState) != nullptr;
    }
    static std::string reply(const std::string& status, const std::string& body) {
        // The length is taken from the body, so an empty body is sent as a complete reply with
        // Content-Length 0.
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    static tlstest::Authority* ca_;
    static tlstest::Server* server_;
    static std::string bundle_;
    std::string savedBundle_;
};

tlstest::Authority* UpdateCheckTest::ca_ = nullptr;
tlstest::Server* UpdateCheckTest::server_ = nullptr;
std::string UpdateCheckTest::bundle_;

TEST_F(UpdateCheckTest, AsksForTheVersionFileOfTheConfiguredHost) {
    EXPECT_EQ(UpdateCheck::url(), "https://raw.githubusercontent.com/VelkDev/Velk-Engine/master/version.downloadMe");
    server_->setReply(reply("200 OK", "1.3\n"));
    check(server_->port());
    // rfind with position 0 matches only at the start, so this pins the request line and leaves
    // the headers after it open.
    EXPECT_EQ(server_->lastRequest().rfind("GET /VelkDev/Velk-Engine/master/version.downloadMe HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(server_->lastServerName(), "localhost");
}

TEST_F(UpdateCheckTest, ARunSettingReplacesTheHost) {
    const std::string variable = UpdateCheck::HOST_VARIABLE;
    unsetenv(variable.c_str());
    UpdateCheck::useRunSettings();
    EXPECT_EQ(UpdateCheck::host, UpdateCheck::DEFAULT_HOST);
    // A variable that is set but empty counts as unset: the default host stays.
    setenv(variable.c_str(), "", 1);
    UpdateCheck::useRunSettings();
    EXPECT_EQ(UpdateCheck::host, UpdateCheck::DEFAULT_HOST);

    // The request goes to the host the run names.
    setenv(variable.c_str(), ("localhost:" + std::to_string(server_->port())).c_str(), 1);
    UpdateCheck::useRunSettings();
    // The variable is only needed while the settings are read; it goes before the checks so that
    // it does not reach later tests.
    unsetenv(variable.c_str());
    EXPECT_EQ(UpdateCheck::url(), "https://localhost:" + std::to_string(server_->port()) + UpdateCheck::PATH);
    server_->setReply(reply("200 OK", "1.3"));
    game->_requestedState = nullptr;
    // The server is shared by the suite, so its connections are counted as a difference.
    const int before = server_->connections();
    TraceLines trace;
    UpdateCheck::run();
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(server_->connections(), before + 1);
    EXPECT_TRUE(wentToMainMenu());
}

TEST_F(UpdateCheckTest, RepliesContainedInTheVersionAreCurrent) {
    ASSERT_EQ(MainMenuState::velkEngineVer, "1.3");
    // The reply is trimmed and then looked for inside the game's version, not compared for
    // equality: "1" is part of "1.3", and a blank reply trims to nothing, which is part of any
    // text.
    for (std::string body : {"1.3\n", "1.3", "1", "", " \r\n", "\n1.3\n"}) {
        server_->setReply(reply("200 OK", body));
        EXPECT_TRUE(check(server_->port()).empty()) << body;
        EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL") << body;
        EXPECT_TRUE(wentToMainMenu()) << body;
    }
}

TEST_F(UpdateCheckTest, AnOutdatedVersionIsTracedAndKeptAsReceived) {
    struct Case {
        std::string body, version;
    };
    // "1.3.1" is outdated because it is not contained in "1.3", although the reverse holds. The
    // trace shows the trimmed text while needVer keeps the raw body: " 2.0 " is traced as 2.0 and
    // stored with its spaces.
    for (const Case& c : {Case{"1.4", "1.4"}, Case{"1.4\n", "1.4"}, Case{"1.3.1", "1.3.1"}, Case{" 2.0 ", "2.0"}}) {
        server_->setReply(reply("200 OK", c.body));
        EXPECT_EQ(check(server_->port()), std::vector<std::string>{"outdated lmao! " + c.version + " != 1.3"});
        EXPECT_EQ(OutdatedSubState::needVer, c.body);
        EXPECT_TRUE(wentToMainMenu());
    }

    // Once the notice was dismissed nothing is recorded any more.
    OutdatedSubState::needVer = "IDFK LOL";
    OutdatedSubState::leftState = true;
    server_->setReply(reply("200 OK", "1.4"));
    EXPECT_TRUE(check(server_->port()).empty());
    EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL");
    EXPECT_TRUE(wentToMainMenu());
}

TEST_F(UpdateCheckTest, EveryFailureIsTracedWithTheClientsTextAndGoesOn) {
    // This authority is not in the bundle, so its certificate fails on trust although the name
    // fits. The wrongName server is the reverse: signed by the trusted authority but for another
    // host.
    tlstest::Authority stranger("Stranger CA");
    tlstest::Server untrusted(stranger.issue("localhost"));
    tlstest::Server wrongName(ca_->issue("elsewhere.test"));
    struct Case {
        const char* name;
        int port;
        std::string reply;
        std::string line;
    };
    const Case cases[] = {
        {"refused", tlstest::closedPort(), "", "error: cannot connect to localhost"},
        {"untrusted", untrusted.port(), "", "error: the certificate of localhost is not trusted"},
        {"wrong name", wrongName.port(), "", "error: the certificate does not match the host name localhost"},
        {"status 500", server_->port(), reply("500 Internal Server Error", "1.4"), "error: HTTP status 500"},
        {"redirect", server_->port(), reply("302 Found", "1.4"), "error: HTTP status 302"},
        {"too long", server_->port(), reply("200 OK", std::string(4096, '1')), "error: reply body larger than"},
    };
    for (auto& c : cases) {
        // An empty reply marks the cases that fail while connecting, before the server would
        // answer.
        if (!c.reply.empty()) server_->setReply(c.reply);
        auto lines = check(c.port);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << c.name << ": " << lines[0];
        // The status cases carry "1.4" in their body, so an unchanged needVer shows that the body
        // of a failed reply is not taken as a version.
        EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL") << c.name;
        EXPECT_TRUE(wentToMainMenu()) << c.name;
    }
}

}  // namespace
