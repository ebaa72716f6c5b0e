/*
 * Sends HTTPS requests to local TLS test servers and checks how each one ends: with the body in
 * onData or a message in onError, and one handler call in total. A test sets the server's reply,
 * calls get() and reads the Outcome, which is already filled because request() runs the handlers
 * before it returns. The servers are trusted through the bundle file of a test CA, unless a test
 * picks another bundle. One function of the TLS library is replaced for the whole program, so that
 * a failing set-up can be forced.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mbedtls/error.h>
#include <mbedtls/ssl.h>

#include <filesystem>
#include <optional>

#include "TlsTestServer.h"
#include "netkit/HttpRequest.h"

using netkit::HttpRequest;
namespace fs = std::filesystem;

namespace {
// Set by a test: taking the defaults of a client's TLS configuration fails with this code.
std::optional<int> gClientConfigFailure;
}  // namespace

// Stands in for the TLS library's function in this program (the client finds
// it before the library's own), so that a test can make it fail.
extern "C" int mbedtls_ssl_config_defaults(mbedtls_ssl_config* conf, int endpoint, int transport, int preset) {
    // Only the client's side fails. A server configuration passes through even while the failure
    // is set.
    if (gClientConfigFailure && endpoint == MBEDTLS_SSL_IS_CLIENT) return *gClientConfigFailure;
    using Real = int (*)(mbedtls_ssl_config*, int, int, int);
    // RTLD_NEXT finds the next definition after this one. A plain call by name would come back
    // here and recurse without end. The lookup is done once and kept.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "mbedtls_ssl_config_defaults"));
    return real(conf, endpoint, transport, preset);
}

namespace {

const std::string kPath = "/VelkDev/Velk-Engine/master/version.downloadMe";

// Both handlers add to calls, so 1 means that exactly one of them ran, once. The optionals tell an
// empty body from no body at all.
struct Outcome {
    int calls = 0;
    std::optional<std::string> data;
    std::optional<std::string> error;
};

// One test CA trusted through a bundle file, and a server for "localhost".
class HttpRequestTest : public ::testing::Test {
protected:
    // The folder must exist before the bundle is written, and the CA before it can issue the
    // server's certificate. All tests of the suite share the three.
    static void SetUpTestSuite() {
        ca_ = new tlstest::Authority();
        fs::create_directories(fs::path(PIX_BINARY_DIR) / "test-data");
        bundle_ = (fs::path(PIX_BINARY_DIR) / "test-data" / "netkit-ca.pem").string();
        ca_->writeBundle(bundle_);
        localhost_ = new tlstest::Credentials(ca_->issue("localhost"));
    }
    static void TearDownTestSuite() {
        delete localhost_;
        delete ca_;
    }

    // Runs one request to its end. tune comes last before request(), so it can override the bundle
    // set here or shorten a timeout. The handlers hold out by reference, which works because they
    // run before this function returns.
    Outcome get(const std::string& url, const std::function<void(HttpRequest&)>& tune = {}) {
        Outcome out;
        HttpRequest req(url);
        req.caBundle = bundle_;
        req.onData = [&](const std::string& body) {
            ++out.calls;
            out.data = body;
        };
        req.onError = [&](const std::string& message) {
            ++out.calls;
            out.error = message;
        };
        if (tune) tune(req);
        req.request();
        return out;
    }
    static std::string at(int port) { return "https://localhost:" + std::to_string(port) + kPath; }

    static tlstest::Authority* ca_;
    static tlstest::Credentials* localhost_;
    static std::string bundle_;
};

tlstest::Authority* HttpRequestTest::ca_ = nullptr;
tlstest::Credentials* HttpRequestTest::localhost_ = nullptr;
std::string HttpRequestTest::bundle_;

TEST_F(HttpRequestTest, SendsOneGetWithTheHostForSniAndHeader) {
    tlstest::Server server(*localhost_);
    server.setReply("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.3\n");
    Outcome out = get(at(server.port()));
    EXPECT_EQ(out.calls, 1);
    ASSERT_TRUE(out.data) << out.error.value_or("");
    EXPECT_EQ(*out.data, "1.3\n");
    EXPECT_EQ(server.lastServerName(), "localhost");
    std::string req = server.lastRequest();
    // rfind from position 0 can match only at the very start, so the request line must come first.
    EXPECT_EQ(req.rfind("GET " + kPath + " HTTP/1.1\r\n", 0), 0u) << req;
    // The Host header carries the port, while the server name sent in the handshake is the bare
    // host.
    EXPECT_NE(req.find("\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(HttpRequestTest, RepliesAreReadByTheirFramingAndOnly2xxCounts) {
    // A case with data expects that exact body. One without expects onError, with a message that
    // contains the given part.
    struct Case {
        const char* name;
        std::string reply;
        std::optional<std::string> data;  // else the error must contain `error`
        std::string error;
    };
    // 2000 bytes are over the cap of 1024 in each framing: announced by a length, ended by the
    // close, or sent as one chunk of 7d0, which is 2000 in hexadecimal.
    std::string big(2000, '9');
    // In the chunked case a chunk of 2 gives "1." and another of 2 gives "4" and a newline; its
    // extension ";x=y" is skipped, so the body is "1.4" and the newline. A body of exactly 1024
    // bytes still passes. One without a length ends at the close, but a promised 10 bytes with
    // only 3 sent is malformed.
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nX-Other: a:b\r\n\r\n1.4", "1.4", ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n1.\r\n2;x=y\r\n4\n\r\n0\r\n\r\n",
         "1.4\n", ""},
        {"until close", "HTTP/1.0 200 OK\r\n\r\n1.5", "1.5", ""},
        {"empty", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", "", ""},
        {"exactly the cap", "HTTP/1.1 200 OK\r\nContent-Length: 1024\r\n\r\n" + std::string(1024, 'x'),
         std::string(1024, 'x'), ""},
        {"server error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\n1.3", {}, "HTTP status 500"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", {}, "HTTP status 404"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: https://elsewhere.test/\r\nContent-Length: 3\r\n\r\n1.9", {},
         "HTTP status 302"},
        {"informational", "HTTP/1.1 101 Switching Protocols\r\n\r\n", {}, "HTTP status 101"},
        {"length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + big, {}, "larger than 1024"},
        {"close over the cap", "HTTP/1.1 200 OK\r\n\r\n" + big, {}, "larger than 1024"},
        {"chunks over the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7d0\r\n" + big + "\r\n0\r\n\r\n",
         {}, "larger than 1024"},
        {"not http", "hello there\r\n\r\n", {}, "malformed"},
        {"bad status", "HTTP/1.1 2x0 OK\r\n\r\n", {}, "malformed"},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", {}, "malformed"},
        {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", {}, "malformed"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1.3", {}, "malformed"},
        {"no headers end", "HTTP/1.1 200 OK\r\nContent-Length: 3", {}, "malformed"},
        {"header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", {}, "malformed"},
    };
    tlstest::Server server(*localhost_);
    for (auto& c : cases) {
        server.setReply(c.reply);
        Outcome out = get(at(server.port()));
        EXPECT_EQ(out.calls, 1) << c.name;
        if (c.data) {
            // For the empty reply this compares with a present but empty string, so onData must
            // have run even without a body.
            EXPECT_EQ(out.data, c.data) << c.name << ": " << out.error.value_or("");
        } else {
            ASSERT_TRUE(out.error) << c.name;
            EXPECT_NE(out.error->find(c.error), std::string::npos) << c.name << ": " << *out.error;
        }
    }
}

TEST_F(HttpRequestTest, TheCertificateMustBeTrustedAndNameTheHost) {
    // Each refused server has one fault. The first has the right name from a CA outside the
    // bundle, the second the wrong name from the trusted CA.
    tlstest::Authority stranger("Stranger CA");
    tlstest::Server untrusted(stranger.issue("localhost"));
    tlstest::Server wrongName(ca_->issue("elsewhere.test"));
    tlstest::Server good(*localhost_);
    good.setReply("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n1.3");

    Outcome out = get(at(untrusted.port()));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, "the certificate of localhost is not trusted");

    out = get(at(wrongName.port()));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, "the certificate does not match the host name localhost");
    EXPECT_EQ(wrongName.lastRequest(), "");  // nothing was sent over the refused connection

    // An address by number is a different name from the one the certificate carries.
    out = get("https://127.0.0.1:" + std::to_string(good.port()) + kPath);
    ASSERT_TRUE(out.error);
    EXPECT_NE(out.error->find("does not match the host name 127.0.0.1"), std::string::npos) << *out.error;

    // The system bundle is the default, and it does not know the test CA.
    out = get(at(good.port()), [](HttpRequest& r) { r.caBundle = HttpRequest::defaultCaBundle; });
    EXPECT_EQ(HttpRequest::defaultCaBundle, HttpRequest::SYSTEM_CA_BUNDLE);
    ASSERT_TRUE(out.error);
    EXPECT_NE(out.error->find("localhost"), std::string::npos);
    EXPECT_FALSE(out.data);

    // A bundle that cannot be read ends the request. There is no falling back to the system's.
    out = get(at(good.port()), [](HttpRequest& r) { r.caBundle = "/nonexistent/bundle.pem"; });
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, "cannot read the CA bundle /nonexistent/bundle.pem");

    // Replacing the default bundle reaches every new request.
    std::string saved = HttpRequest::defaultCaBundle;
    HttpRequest::defaultCaBundle = bundle_;
    HttpRequest req(at(good.port()));
    // The default is put back before request() runs, so the success below shows that a request
    // takes its bundle when it is made.
    HttpRequest::defaultCaBundle = saved;
    std::string body;
    req.onData = [&](const std::string& b) { body = b; };
    req.request();
    EXPECT_EQ(body, "1.3");
    EXPECT_EQ(req.responseStatus, 200);
}

TEST_F(HttpRequestTest, ConnectionFailuresAndStallsEndInTheErrorHandler) {
    Outcome out = get(at(tlstest::closedPort()));
    EXPECT_EQ(out.calls, 1);
    ASSERT_TRUE(out.error);
    EXPECT_NE(out.error->find("cannot connect to localhost"), std::string::npos) << *out.error;

    // A server that accepts and then says nothing is left after the read time.
    tlstest::Server silent(*localhost_);
    silent.setSilent(true);
    // The connection is accepted but the handshake is never answered, so it is the read time that
    // ends the wait; 200 ms keeps the test short.
    out = get(at(silent.port()), [](HttpRequest& r) { r.readTimeoutMs = 200; });
    EXPECT_EQ(out.calls, 1);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, "timed out in the TLS handshake with localhost");
}

TEST_F(HttpRequestTest, ATlsConfigurationThatTakesNoDefaultsIsTheRequestsError) {
    tlstest::Server server(*localhost_);
    server.setReply("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n1.3");
    gClientConfigFailure = MBEDTLS_ERR_SSL_ALLOC_FAILED;
    Outcome out = get(at(server.port()));
    // Cleared before the checks: a failed ASSERT returns at once and would leave the failure set
    // for every later client.
    gClientConfigFailure.reset();
    EXPECT_EQ(out.calls, 1);
    ASSERT_TRUE(out.error);
    // The expected text is asked of the library, so the check does not depend on its wording.
    char reason[160];
    mbedtls_strerror(MBEDTLS_ERR_SSL_ALLOC_FAILED, reason, sizeof reason);
    EXPECT_EQ(*out.error, "TLS set-up failed: " + std::string(reason));
    // The next request takes its defaults again.
    out = get(at(server.port()));
    EXPECT_EQ(out.data, std::optional<std::string>("1.3"));
}

TEST_F(HttpRequestTest, BadAddressesFailBeforeAnyConnection) {
    // Each address breaks one rule: not https, no host, a port above 65535, an empty port, a user
    // name, a space in the path, no scheme. The fault must arrive through onError, since an
    // exception would fail the test.
    for (std::string url : {"http://localhost/x", "https:///x", "https://localhost:99999/x", "https://localhost:/x",
                            "https://user@localhost/x", "https://localhost/a b", "localhost/x"}) {
        Outcome out = get(url);
        EXPECT_EQ(out.calls, 1) << url;
        EXPECT_TRUE(out.error) << url;
    }
}

}  // namespace
