// A small HTTPS server for tests, on 127.0.0.1 in a thread of its own, with a
// test certificate authority and certificates made on the spot. Every accepted
// connection gets the TLS handshake, has its request read and receives the
// reply set beforehand, byte for byte. Nothing here reaches the network.
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

namespace tlstest {

// Random source passed to mbedTLS as the pair mbedtls_ctr_drbg_random and drbg(). The seeded
// generator keeps a pointer to entropy_ for later reseeding, so an Rng must stay at one address
// and outlive whatever was configured with it.
class Rng {
public:
    Rng() {
        mbedtls_entropy_init(&entropy_);
        mbedtls_ctr_drbg_init(&drbg_);
        if (mbedtls_ctr_drbg_seed(&drbg_, mbedtls_entropy_func, &entropy_, nullptr, 0) != 0)
            throw std::runtime_error("cannot seed the test generator");
    }
    ~Rng() {
        // The generator refers to the entropy context, so it is freed first.
        mbedtls_ctr_drbg_free(&drbg_);
        mbedtls_entropy_free(&entropy_);
    }
    mbedtls_ctr_drbg_context* drbg() { return &drbg_; }

private:
    mbedtls_entropy_context entropy_;
    mbedtls_ctr_drbg_context drbg_;
};

// A key and the certificate for it, both PEM.
struct Credentials {
    std::string keyPem;
    std::string certPem;
};

// A certificate authority of its own: a self-signed CA certificate that issues
// server certificates for a host name.
class Authority {
public:
    // The key has to exist before the certificate, which it signs. Passing the same key and name
    // as subject and issuer makes the certificate self-signed. The default name gives "CN=Test
    // CA,O=Pix Tests".
    explicit Authority(const std::string& name = "Test CA") : name_("CN=" + name + ",O=Pix Tests") {
        mbedtls_pk_init(&key_);
        own_.keyPem = makeKey(key_);
        own_.certPem = makeCert(key_, name_, key_, name_, true, 1);
    }
    ~Authority() { mbedtls_pk_free(&key_); }

    const std::string& certPem() const { return own_.certPem; }

    // Writes the CA certificate as a bundle file a client can trust.
    void writeBundle(const std::string& file) const { std::ofstream(file, std::ios::binary) << own_.certPem; }

    // Each call makes a fresh key and has the authority's key sign its certificate. The key
    // context can be freed before returning because the result carries the key as PEM text. The
    // serial is raised before use: the CA itself has 1, so the first issued certificate gets 2 and
    // the next 3.
    Credentials issue(const std::string& hostName) {
        mbedtls_pk_context key;
        mbedtls_pk_init(&key);
        Credentials c;
        c.keyPem = makeKey(key);
        c.certPem = makeCert(key, "CN=" + hostName + ",O=Pix Tests", key_, name_, false, ++serial_);
        mbedtls_pk_free(&key);
        return c;
    }

private:
    // Fills the caller's initialised context with a new P-256 key and returns the same key as PEM.
    // The context stays usable for signing, and freeing it is left to the caller.
    std::string makeKey(mbedtls_pk_context& pk) {
        if (mbedtls_pk_setup(&pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0 ||
            mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(pk), mbedtls_ctr_drbg_random,
                                rng_.drbg()) != 0)
            throw std::runtime_error("cannot make a test key");
        unsigned char buf[1024] = {};
        if (mbedtls_pk_write_key_pem(&pk, buf, sizeof buf) != 0) throw std::runtime_error("cannot write a test key");
        return reinterpret_cast<char*>(buf);
    }

    // Builds and signs one certificate. The subject key is the one being certified, the issuer key
    // does the signing, and the issuer text must equal the CA's subject name for a client to link
    // the two.
    std::string makeCert(mbedtls_pk_context& subjectKey, const std::string& subject, mbedtls_pk_context& issuerKey,
                         const std::string& issuer, bool ca, int serial) {
        mbedtls_x509write_cert crt;
        mbedtls_x509write_crt_init(&crt);
        mbedtls_mpi sn;
        mbedtls_mpi_init(&sn);
        mbedtls_mpi_lset(&sn, serial);
        mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3);
        mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256);
        // From here rc keeps the first error and the later steps that can fail are skipped, so
        // every outcome reaches the two frees below before the throw.
        int rc = mbedtls_x509write_crt_set_serial(&crt, &sn);
        rc = rc ? rc : mbedtls_x509write_crt_set_validity(&crt, "20200101000000", "20491231235959");
        rc = rc ? rc : mbedtls_x509write_crt_set_subject_name(&crt, subject.c_str());
        rc = rc ? rc : mbedtls_x509write_crt_set_issuer_name(&crt, issuer.c_str());
        mbedtls_x509write_crt_set_subject_key(&crt, &subjectKey);
        mbedtls_x509write_crt_set_issuer_key(&crt, &issuerKey);
        // The -1 sets no limit on the chain length below a CA. Server certificates are marked as
        // non-CA, so they cannot vouch for others.
        rc = rc ? rc : mbedtls_x509write_crt_set_basic_constraints(&crt, ca ? 1 : 0, -1);
        if (ca && !rc)
            rc = mbedtls_x509write_crt_set_key_usage(&crt, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN);
        unsigned char buf[4096] = {};
        rc = rc ? rc : mbedtls_x509write_crt_pem(&crt, buf, sizeof buf, mbedtls_ctr_drbg_random, rng_.drbg());
        mbedtls_mpi_free(&sn);
        mbedtls_x509write_crt_free(&crt);
        if (rc != 0) throw std::runtime_error("cannot make a test certificate");
        return reinterpret_cast<char*>(buf);
    }

    std::string name_;
    Rng rng_;
    mbedtls_pk_context key_;
    Credentials own_;
    int serial_ = 1;
};

// An HTTPS server whose constructor does all the set-up and starts the thread, and whose
// destructor stops it. The thread handles one connection at a time; the test talks to it through
// the atomics and the strings guarded by m_.
class Server {
public:
    explicit Server(const Credentials& creds) {
        mbedtls_x509_crt_init(&cert_);
        mbedtls_pk_init(&key_);
        mbedtls_ssl_config_init(&conf_);
        // For PEM input mbedTLS wants the terminating null counted in the length, hence the + 1
        // here and for the key.
        if (mbedtls_x509_crt_parse(&cert_, reinterpret_cast<const unsigned char*>(creds.certPem.c_str()),
                                   creds.certPem.size() + 1) != 0 ||
            mbedtls_pk_parse_key(&key_, reinterpret_cast<const unsigned char*>(creds.keyPem.c_str()),
                                 creds.keyPem.size() + 1, nullptr, 0) != 0)
            throw std::runtime_error("cannot read the test credentials");
        mbedtls_ssl_config_defaults(&conf_, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                    MBEDTLS_SSL_PRESET_DEFAULT);
        mbedtls_ssl_conf_rng(&conf_, mbedtls_ctr_drbg_random, rng_.drbg());
        mbedtls_ssl_conf_own_cert(&conf_, &cert_, &key_);
        mbedtls_ssl_conf_sni(&conf_, &Server::onSni, this);

        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays 0, so the kernel picks a free one and getsockname reports which; servers
        // in parallel tests do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
        // Started last, since run() uses the listening socket and the TLS configuration at once.
        thread_ = std::thread([this] { run(); });
    }
    ~Server() {
        // The flag must be set before the join, or run() would keep polling. The socket and TLS
        // objects are released only after the join because the thread uses them until then.
        stop_ = true;
        thread_.join();
        ::close(listen_);
        mbedtls_ssl_config_free(&conf_);
        mbedtls_pk_free(&key_);
        mbedtls_x509_crt_free(&cert_);
    }

    int port() const { return port_; }
    // The bytes sent back for every request (status line, headers and body).
    void setReply(const std::string& raw) {
        std::lock_guard<std::mutex> lock(m_);
        reply_ = raw;
    }
    // Accepts connections but never answers (not even the handshake).
    void setSilent(bool silent) { silent_ = silent; }
    // The request is stored before the reply is sent, so a client that has received its reply
    // finds its own request here.
    std::string lastRequest() {
        std::lock_guard<std::mutex> lock(m_);
        return request_;
    }
    // The host name the client sent for SNI ("" when none).
    std::string lastServerName() {
        std::lock_guard<std::mutex> lock(m_);
        return sni_;
    }
    // Counts accepted connections, including silent ones and those whose handshake fails.
    int connections() const { return connections_; }

private:
    // Called on the server thread during the handshake. The name comes without a terminating null,
    // so its length is needed. Returning 0 carries on with the one configured certificate whatever
    // name was asked for, which leaves a mismatch for the client to detect.
    static int onSni(void* self, mbedtls_ssl_context*, const unsigned char* name, size_t len) {
        auto* s = static_cast<Server*>(self);
        std::lock_guard<std::mutex> lock(s->m_);
        s->sni_.assign(reinterpret_cast<const char*>(name), len);
        return 0;
    }

    // A client that gives up closes its end; writing to it must not raise SIGPIPE.
    static int sendNoSignal(void* ctx, const unsigned char* buf, size_t len) {
        ssize_t n = ::send(static_cast<mbedtls_net_context*>(ctx)->fd, buf, len, MSG_NOSIGNAL);
        return n >= 0 ? int(n) : MBEDTLS_ERR_NET_SEND_FAILED;
    }

    // Waits in slices of 20 ms so that a set stop_ is noticed soon. A hang-up also counts as
    // readable, and the following read then reports it.
    bool waitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, 20);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    void run() {
        while (waitReadable(listen_)) {
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            // Served on this same thread, so a second client waits in the listen backlog until the
            // first is finished.
            serve(fd);
            ::close(fd);
        }
    }

    void serve(int fd) {
        // Read once per connection; a later setSilent affects only connections served after it.
        if (silent_) {
            // Hold the connection open, reading nothing, until the client leaves.
            while (waitReadable(fd)) {
                char buf[512];
                if (::recv(fd, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT) == 0) return;
                ::usleep(20000);
            }
            return;
        }
        // Limits each receive to 5 seconds, in the handshake too, so a stalled client cannot hold
        // the thread and the destructor's join for good.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        mbedtls_net_context net;
        net.fd = fd;
        mbedtls_ssl_context ssl;
        mbedtls_ssl_init(&ssl);
        mbedtls_ssl_setup(&ssl, &conf_);
        mbedtls_ssl_set_bio(&ssl, &net, &Server::sendNoSignal, mbedtls_net_recv, nullptr);
        // After a failed handshake nothing is recorded or answered.
        if (mbedtls_ssl_handshake(&ssl) == 0) {
            std::string req;
            unsigned char buf[1024];
            // Searches all the text so far, so a blank line split across two reads is still found.
            // A body is not waited for; only bytes that came along with the headers are kept.
            while (req.find("\r\n\r\n") == std::string::npos) {
                int n = mbedtls_ssl_read(&ssl, buf, sizeof buf);
                if (n <= 0) break;
                req.append(reinterpret_cast<char*>(buf), size_t(n));
            }
            std::string reply;
            {
                // The reply is copied so that the lock is not held during the slow network writes.
                std::lock_guard<std::mutex> lock(m_);
                request_ = req;
                reply = reply_;
            }
            // One write may take only part of the data. With records of 16384 bytes, a 40000-byte
            // reply goes out as 16384, 16384 and 7232.
            for (size_t sent = 0; sent < reply.size();) {
                int n = mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(reply.data()) + sent,
                                          reply.size() - sent);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // Tells the client that the data ended on purpose, which matters for replies without a
            // Content-Length.
            mbedtls_ssl_close_notify(&ssl);
        }
        mbedtls_ssl_free(&ssl);
    }

    Rng rng_;
    mbedtls_x509_crt cert_;
    mbedtls_pk_context key_;
    mbedtls_ssl_config conf_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<int> connections_{0};
    // Guards reply_, request_ and sni_, which the test and the server thread both use.
    std::mutex m_;
    std::string reply_ = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    std::string request_;
    std::string sni_;
};

// A port on 127.0.0.1 that nothing listens on.
inline int closedPort() {
    // Binding to port 0 lets the kernel choose a free port. The number is read while the socket is
    // still open, and listen is not called, so connecting to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace tlstest
