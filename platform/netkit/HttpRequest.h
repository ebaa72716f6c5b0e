// Our own small HTTPS client: one GET over TLS with the server's certificate
// verified against a CA bundle and the host name, run to its end on the calling
// thread. It is made for short text replies (a version file): connecting and
// reading are bounded in time, the body is capped, and only a 2xx reply counts.
//
//   netkit::HttpRequest req("https://example.test/path/file.txt");
//   req.onData = [](const std::string& body) { ... };
//   req.onError = [](const std::string& message) { ... };
//   req.request();  // returns after exactly one of the two has run
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace netkit {

class HttpRequest {
public:
    using Handler = std::function<void(const std::string&)>;

    // The CA bundle every new request trusts: the system bundle unless the
    // program replaces it (a PEM file of one or more certificates).
    static std::string defaultCaBundle;
    static constexpr const char* SYSTEM_CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt";

    explicit HttpRequest(std::string url);

    const std::string& url() const { return url_; }

    // Runs with the reply body of a 2xx reply.
    Handler onData;
    // Runs with a short text saying what failed: the address, the connection,
    // the TLS handshake or certificate, a reply status outside 2xx (redirects
    // included: nothing is followed), a malformed or oversized reply, a time-out.
    Handler onError;

    std::string caBundle = defaultCaBundle;
    // Resolving the host and opening the connection together.
    int connectTimeoutMs = 3000;
    // Everything after the connection is open: handshake, request and the whole reply.
    int readTimeoutMs = 4000;
    std::size_t maxBodyBytes = 1024;

    // The status of the last reply (0 when none was read).
    int responseStatus = 0;

    // Sends the GET; connects, verifies, reads the whole reply and calls one
    // handler before it returns.
    void request();

private:
    std::string url_;
};

}  // namespace netkit
