/*
 * Fetches one small text over HTTPS on the calling thread and hands either the body or an error
 * text to a handler. request() calls fetch(), which parses the address, loads the CA certificates,
 * resolves and connects under one deadline, then does the handshake, the GET and the reply under a
 * second. The helpers report trouble by throwing Failure, which request() turns into the onError
 * text. The TLS library reaches the socket through sendCb and recvCb, which share an Io holding
 * the deadline and a time-out flag. Sockets and TLS objects free themselves, so a throw at any
 * step leaves nothing open.
 */
#include "netkit/HttpRequest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

namespace netkit {

// Each request copies this when it is constructed, so a change here reaches only requests made
// afterwards.
std::string HttpRequest::defaultCaBundle = HttpRequest::SYSTEM_CA_BUNDLE;

namespace {

using Clock = std::chrono::steady_clock;

// What failed, as the error handler receives it.
struct Failure {
    std::string message;
};

struct Url {
    std::string host;
    int port = 443;
    std::string path;
};

Url parseUrl(const std::string& url) {
    const std::string scheme = "https://";
    if (url.compare(0, scheme.size(), scheme) != 0) throw Failure{"only https addresses are supported: " + url};
    std::string rest = url.substr(scheme.size());
    auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    Url out;
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // The path goes into the request line as it stands, where a space or a line end would break
    // that line apart.
    if (out.path.find_first_of(" \r\n") != std::string::npos) throw Failure{"bad address: " + url};
    auto colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        // At most five digits reach stoi, so it cannot overflow or throw; 99999 still gets through
        // here and fails the range check below.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            throw Failure{"bad port in address: " + url};
        out.port = std::stoi(port);
        if (out.port < 1 || out.port > 65535) throw Failure{"bad port in address: " + url};
    }
    // Refuses user names before the host ("@") and IPv6 literals in brackets. The host is later
    // used for the lookup, the certificate check and the Host header alike.
    if (out.host.empty() || out.host.find_first_of("@/ \r\n[]") != std::string::npos)
        throw Failure{"bad host in address: " + url};
    return out;
}

// Never negative, because poll() takes a negative time-out as "wait for ever". A passed deadline
// gives 0, which makes poll() look once and return.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// The system resolver has no time-out of its own: it runs on a thread of its
// own that is left behind (holding only its own copy of the request) when the
// deadline passes first.
std::vector<sockaddr_storage> resolve(const Url& url, Clock::time_point deadline) {
    // Where the lookup thread leaves its result; `m` guards the other fields.
    struct Lookup {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int rc = 0;
        std::vector<sockaddr_storage> addrs;
    };
    // Shared ownership keeps the Lookup alive for whichever side finishes last: after a time-out
    // the detached thread still writes into it when the caller has long gone.
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host = url.host, port = std::to_string(url.port)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type getaddrinfo lists each address once per type, and connectTo would
        // try the same one several times.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &res);
        std::vector<sockaddr_storage> addrs;
        for (addrinfo* a = res; a; a = a->ai_next) {
            sockaddr_storage s{};
            // Copied out because freeaddrinfo releases the list; sockaddr_storage has room for
            // both IPv4 and IPv6 addresses.
            std::memcpy(&s, a->ai_addr, std::min<size_t>(a->ai_addrlen, sizeof s));
            addrs.push_back(s);
        }
        if (res) freeaddrinfo(res);
        std::lock_guard<std::mutex> lock(lookup->m);
        lookup->rc = rc;
        lookup->addrs = std::move(addrs);
        lookup->done = true;
        lookup->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->m);
    // The predicate covers a lookup that finished before the wait began as well as spurious
    // wake-ups. It is false only when the deadline passed with no result.
    if (!lookup->cv.wait_until(lock, deadline, [&] { return lookup->done; }))
        throw Failure{"timed out resolving " + url.host};
    if (lookup->rc != 0) throw Failure{"cannot resolve " + url.host + ": " + gai_strerror(lookup->rc)};
    if (lookup->addrs.empty()) throw Failure{"cannot resolve " + url.host};
    return lookup->addrs;
}

// A socket that closes itself.
struct Socket {
    int fd = -1;
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a non-blocking connection to the first address that answers.
void connectTo(const std::vector<sockaddr_storage>& addrs, const Url& url, Clock::time_point deadline,
               Socket& sock) {
    // Holds the reason of the latest failed address, so that when all fail the error names the
    // last one. This first text stays if no attempt gave a reason.
    std::string lastError = "cannot connect to " + url.host;
    for (auto& addr : addrs) {
        Socket s;
        s.fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s.fd < 0) continue;
        socklen_t len = addr.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        int rc = ::connect(s.fd, reinterpret_cast<const sockaddr*>(&addr), len);
        // A non-blocking connect normally reports EINPROGRESS; any other error belongs to this
        // address alone, so the next one is tried.
        if (rc != 0 && errno != EINPROGRESS) {
            lastError = "cannot connect to " + url.host + ": " + std::strerror(errno);
            continue;
        }
        if (rc != 0) {
            pollfd p{s.fd, POLLOUT, 0};
            int n;
            do n = ::poll(&p, 1, msLeft(deadline));
            while (n < 0 && errno == EINTR);
            // The deadline is shared by all addresses, so once it has passed there is no time left
            // for the next one and the whole attempt ends.
            if (n == 0) throw Failure{"timed out connecting to " + url.host};
            int err = 0;
            socklen_t errLen = sizeof err;
            // A writable socket only means that the attempt is over. SO_ERROR tells whether it
            // succeeded (0) or why it failed.
            if (n < 0 || ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0) err = errno;
            if (err != 0) {
                lastError = "cannot connect to " + url.host + ": " + std::strerror(err);
                continue;
            }
        }
        // Ownership moves to the caller's Socket; resetting s.fd keeps the destructor of `s` from
        // closing the connection just handed over.
        sock.fd = s.fd;
        s.fd = -1;
        return;
    }
    throw Failure{lastError};
}

// The TLS layer's view of the socket: every wait ends at one deadline.
struct Io {
    int fd;
    Clock::time_point deadline;
    // Set by waitFor when the deadline passes, so that fetch can report a time-out instead of the
    // TLS library's error text.
    bool timedOut = false;
};

// Waits until the socket is ready or the deadline passes. A signal restarts the poll with the time
// still left, so interruptions do not lengthen the wait.
bool waitFor(Io& io, short events) {
    for (;;) {
        pollfd p{io.fd, events, 0};
        int n = ::poll(&p, 1, msLeft(io.deadline));
        if (n > 0) return true;
        if (n == 0) {
            io.timedOut = true;
            return false;
        }
        if (errno != EINTR) return false;
    }
}

// Writes for the TLS library, which may get fewer bytes taken than it offered. A full socket
// buffer is waited out here, so the library sees a blocking transport although the socket is
// non-blocking.
int sendCb(void* ctx, const unsigned char* buf, size_t len) {
    auto& io = *static_cast<Io*>(ctx);
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the program.
        ssize_t n = ::send(io.fd, buf, len, MSG_NOSIGNAL);
        if (n >= 0) return int(n);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return MBEDTLS_ERR_NET_SEND_FAILED;
        if (!waitFor(io, POLLOUT)) return io.timedOut ? MBEDTLS_ERR_SSL_TIMEOUT : MBEDTLS_ERR_NET_SEND_FAILED;
    }
}

int recvCb(void* ctx, unsigned char* buf, size_t len) {
    auto& io = *static_cast<Io*>(ctx);
    for (;;) {
        ssize_t n = ::recv(io.fd, buf, len, 0);
        // A return of 0 means that the peer closed the connection; the TLS library treats it as
        // end of stream.
        if (n >= 0) return int(n);
        if (errno == EINTR) continue;
        if (errno == ECONNRESET) return MBEDTLS_ERR_NET_CONN_RESET;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return MBEDTLS_ERR_NET_RECV_FAILED;
        if (!waitFor(io, POLLIN)) return io.timedOut ? MBEDTLS_ERR_SSL_TIMEOUT : MBEDTLS_ERR_NET_RECV_FAILED;
    }
}

std::string tlsError(int rc) {
    char buf[160];
    mbedtls_strerror(rc, buf, sizeof buf);
    return buf;
}

// Every TLS object of one request, freed together.
struct Tls {
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_x509_crt ca;
    mbedtls_ssl_config conf;
    mbedtls_ssl_context ssl;
    // Every context is initialised before any is used, so the destructor can free all five even
    // when fetch throws before some were set up.
    Tls() {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        mbedtls_x509_crt_init(&ca);
        mbedtls_ssl_config_init(&conf);
        mbedtls_ssl_init(&ssl);
    }
    // Frees in reverse order of use: the session refers to the configuration, which in turn refers
    // to the certificates and the random generator.
    ~Tls() {
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&conf);
        mbedtls_x509_crt_free(&ca);
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }
};

// Reads the trusted certificates. Only the system bundle falls back to the certificate directory;
// a bundle chosen by the program that cannot be read is an error, so other certificates never
// stand in for it.
void loadCa(Tls& tls, const std::string& bundle) {
    int rc = mbedtls_x509_crt_parse_file(&tls.ca, bundle.c_str());
    // A bundle may hold certificates this library cannot read (rc > 0 counts
    // them); it is usable as long as one was read.
    if (rc < 0 && bundle == HttpRequest::SYSTEM_CA_BUNDLE)
        rc = mbedtls_x509_crt_parse_path(&tls.ca, "/etc/ssl/certs");
    // `version` stays 0 until a certificate has been parsed, which also catches a file where every
    // certificate was skipped.
    if (rc < 0 || tls.ca.version == 0) throw Failure{"cannot read the CA bundle " + bundle};
}

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Decodes a complete chunked body; none while the last chunk is still missing.
std::optional<std::string> dechunk(const std::string& raw, size_t cap) {
    // Starts from the first chunk at each call, so `raw` must be the body from its beginning.
    // "4\r\nabcd\r\n0\r\n" reads size 4, takes "abcd", moves to position 9, reads size 0 and
    // returns "abcd".
    std::string out;
    size_t pos = 0;
    for (;;) {
        auto eol = raw.find("\r\n", pos);
        if (eol == std::string::npos) return std::nullopt;
        std::string sizeText = raw.substr(pos, eol - pos);
        // Whatever follows a semicolon is a chunk extension and is dropped.
        sizeText = trimmed(sizeText.substr(0, sizeText.find(';')));
        // Eight hex digits at most keep stoul and the sums below from overflowing a 64-bit size.
        if (sizeText.empty() || sizeText.size() > 8 ||
            sizeText.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw Failure{"malformed reply: bad chunk size"};
        size_t size = std::stoul(sizeText, nullptr, 16);
        pos = eol + 2;
        if (size == 0) return out;  // trailers, if any, are not needed
        // Checked before asking whether the chunk has arrived, so an oversized chunk fails on its
        // announced size without being downloaded.
        if (out.size() + size > cap) throw Failure{"reply body larger than " + std::to_string(cap) + " bytes"};
        if (raw.size() < pos + size + 2) return std::nullopt;
        if (raw.compare(pos + size, 2, "\r\n") != 0) throw Failure{"malformed reply: bad chunk end"};
        out.append(raw, pos, size);
        pos += size + 2;
    }
}

// Does the whole exchange and returns the body, or throws Failure. `status` is written as soon as
// the status line is parsed, so it is also set when the reply is then refused.
std::string fetch(const HttpRequest& req, int& status) {
    Url url = parseUrl(req.url());
    Tls tls;
    loadCa(tls, req.caBundle);
    static const char* personal = "netkit";
    if (int rc = mbedtls_ctr_drbg_seed(&tls.drbg, mbedtls_entropy_func, &tls.entropy,
                                       reinterpret_cast<const unsigned char*>(personal), std::strlen(personal)))
        throw Failure{"cannot seed the random generator: " + tlsError(rc)};

    // Name lookup and connecting share this deadline, so a slow lookup leaves less time to
    // connect.
    auto connectDeadline = Clock::now() + std::chrono::milliseconds(req.connectTimeoutMs);
    Socket sock;
    connectTo(resolve(url, connectDeadline), url, connectDeadline, sock);

    // The read time starts only now, with the connection open, and covers the handshake, the
    // request and the whole reply.
    Io io{sock.fd, Clock::now() + std::chrono::milliseconds(req.readTimeoutMs)};
    if (int rc = mbedtls_ssl_config_defaults(&tls.conf, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                             MBEDTLS_SSL_PRESET_DEFAULT))
        throw Failure{"TLS set-up failed: " + tlsError(rc)};
    // With verification required, an untrusted chain or a wrong host name makes the handshake
    // itself fail, before any request is sent.
    mbedtls_ssl_conf_authmode(&tls.conf, MBEDTLS_SSL_VERIFY_REQUIRED);
    mbedtls_ssl_conf_ca_chain(&tls.conf, &tls.ca, nullptr);
    mbedtls_ssl_conf_rng(&tls.conf, mbedtls_ctr_drbg_random, &tls.drbg);
    if (int rc = mbedtls_ssl_setup(&tls.ssl, &tls.conf)) throw Failure{"TLS set-up failed: " + tlsError(rc)};
    // The name goes out for SNI and is the one the certificate must carry.
    if (int rc = mbedtls_ssl_set_hostname(&tls.ssl, url.host.c_str()))
        throw Failure{"TLS set-up failed: " + tlsError(rc)};
    // The session keeps a pointer to `io`, which must therefore outlive every TLS call below.
    mbedtls_ssl_set_bio(&tls.ssl, &io, sendCb, recvCb, nullptr);

    auto timedOut = [&](const char* what) { return Failure{std::string("timed out ") + what + " " + url.host}; };
    int rc;
    while ((rc = mbedtls_ssl_handshake(&tls.ssl)) != 0) {
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        uint32_t flags = mbedtls_ssl_get_verify_result(&tls.ssl);
        // All bits set means that no verification result is available, so the flags are read only
        // otherwise.
        if (rc == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED && flags != uint32_t(-1)) {
            if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED)
                throw Failure{"the certificate of " + url.host + " is not trusted"};
            if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH)
                throw Failure{"the certificate does not match the host name " + url.host};
            char info[256];
            mbedtls_x509_crt_verify_info(info, sizeof info, "", flags);
            std::string text = info;
            while (!text.empty() && text.back() == '\n') text.pop_back();
            throw Failure{"the certificate of " + url.host + " was refused: " + text};
        }
        if (io.timedOut) throw timedOut("in the TLS handshake with");
        throw Failure{"TLS handshake with " + url.host + " failed: " + tlsError(rc)};
    }

    // The port is named only when it is not the default: "example.test" for 443,
    // "example.test:8443" for 8443.
    std::string hostHeader = url.host + (url.port == 443 ? "" : ":" + std::to_string(url.port));
    // "Connection: close" makes the server close after its reply, which the case without a length
    // relies on to find the end of the body.
    std::string head = "GET " + url.path + " HTTP/1.1\r\nHost: " + hostHeader +
                       "\r\nUser-Agent: netkit\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // One write may take only part of the request. After WANT_READ or WANT_WRITE the same bytes
    // must be offered again, which holds because `sent` has not moved.
    for (size_t sent = 0; sent < head.size();) {
        rc = mbedtls_ssl_write(&tls.ssl, reinterpret_cast<const unsigned char*>(head.data()) + sent,
                               head.size() - sent);
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        if (rc < 0) {
            if (io.timedOut) throw timedOut("sending to");
            throw Failure{"sending to " + url.host + " failed: " + tlsError(rc)};
        }
        sent += size_t(rc);
    }

    // The reply: a status line and headers (at most 16 KiB), then the body.
    const size_t maxHead = 16 * 1024;
    const size_t cap = req.maxBodyBytes;
    std::string raw;
    size_t bodyStart = std::string::npos;
    std::optional<size_t> contentLength;
    bool chunked = false;
    bool ended = false;  // the server closed the connection
    // Does one of three things: appends up to 2048 bytes to `raw`, sets `ended`, or throws.
    // Callers test `ended` before calling it again.
    auto readMore = [&] {
        unsigned char buf[2048];
        for (;;) {
            int n = mbedtls_ssl_read(&tls.ssl, buf, sizeof buf);
            if (n == MBEDTLS_ERR_SSL_WANT_READ || n == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
            if (n == 0 || n == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || n == MBEDTLS_ERR_SSL_CONN_EOF) {
                ended = true;
                return;
            }
            if (n < 0) {
                if (io.timedOut) throw timedOut("reading from");
                throw Failure{"reading from " + url.host + " failed: " + tlsError(n)};
            }
            raw.append(reinterpret_cast<char*>(buf), size_t(n));
            return;
        }
    };

    // The blank line is searched for before the size and `ended` are tested, so headers that have
    // arrived in full are accepted first.
    while (bodyStart == std::string::npos) {
        auto end = raw.find("\r\n\r\n");
        if (end != std::string::npos) {
            bodyStart = end + 4;
            break;
        }
        if (raw.size() > maxHead) throw Failure{"malformed reply: headers too long"};
        if (ended) throw Failure{"malformed reply: the connection closed before the headers ended"};
        readMore();
    }

    // Status line "HTTP/1.x NNN reason".
    auto lineEnd = raw.find("\r\n");
    std::string statusLine = raw.substr(0, lineEnd);
    // In "HTTP/1.1 200 OK" the space is at index 8 and the status at 9 to 11. The length is tested
    // before any index is used, and a line that stops right after the status is accepted.
    if (statusLine.compare(0, 7, "HTTP/1.") != 0 || statusLine.size() < 12 || statusLine[8] != ' ' ||
        !std::isdigit((unsigned char)statusLine[9]) || !std::isdigit((unsigned char)statusLine[10]) ||
        !std::isdigit((unsigned char)statusLine[11]) || (statusLine.size() > 12 && statusLine[12] != ' '))
        throw Failure{"malformed reply: bad status line"};
    status = std::stoi(statusLine.substr(9, 3));
    // Only a 2xx reply carries the file; a redirect is not followed and is no version.
    if (status < 200 || status > 299) throw Failure{"HTTP status " + std::to_string(status) + " from " + url.host};

    // bodyStart - 2 is where the blank line begins, so the loop stops after the last header, or at
    // once when there are none.
    for (size_t pos = lineEnd + 2; pos < bodyStart - 2;) {
        auto eol = raw.find("\r\n", pos);
        std::string line = raw.substr(pos, eol - pos);
        pos = eol + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos) throw Failure{"malformed reply: bad header line"};
        std::string name = lower(trimmed(line.substr(0, colon)));
        std::string value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            // Twelve digits at most keep stoull from overflowing.
            if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos)
                throw Failure{"malformed reply: bad Content-Length"};
            contentLength = std::stoull(value);
        } else if (name == "transfer-encoding") {
            chunked = lower(value).find("chunked") != std::string::npos;
        }
    }

    auto tooLarge = [&] { return Failure{"reply body larger than " + std::to_string(cap) + " bytes"}; };
    // Chunked coding goes before a Content-Length, as HTTP requires when a reply has both.
    if (chunked) {
        // Room for the chunk sizes and line ends around a body of the cap.
        const size_t rawCap = cap + 1024;
        for (;;) {
            // Decoding comes before the size and `ended` tests, so a body whose last chunk has
            // arrived is returned whatever the connection does next.
            if (auto body = dechunk(raw.substr(bodyStart), cap)) return *body;
            if (raw.size() - bodyStart > rawCap) throw tooLarge();
            if (ended) throw Failure{"malformed reply: the connection closed inside the body"};
            readMore();
        }
    }
    if (contentLength) {
        // Too large a length is refused before any more of the body is read.
        if (*contentLength > cap) throw tooLarge();
        while (raw.size() - bodyStart < *contentLength) {
            if (ended) throw Failure{"malformed reply: the connection closed inside the body"};
            readMore();
        }
        // Bytes past the announced length are left out.
        return raw.substr(bodyStart, *contentLength);
    }
    // No length: the body runs to the end of the connection.
    while (!ended) {
        if (raw.size() - bodyStart > cap) throw tooLarge();
        readMore();
    }
    if (raw.size() - bodyStart > cap) throw tooLarge();
    return raw.substr(bodyStart);
}

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

void HttpRequest::request() {
    // Cleared first, so a failure before the status line does not leave the status of an earlier
    // call.
    responseStatus = 0;
    std::string body;
    std::optional<std::string> error;
    try {
        body = fetch(*this, responseStatus);
    } catch (const Failure& f) {
        // Failure does not derive from std::exception, so it needs this clause of its own.
        error = f.message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The connection is closed before a handler runs.
    if (error) {
        // Handlers run outside the try block: what onData throws goes to the caller of request()
        // and does not set off onError as well. A handler that is not set is skipped.
        if (onError) onError(*error);
    } else if (onData) {
        onData(body);
    }
}

}  // namespace netkit
