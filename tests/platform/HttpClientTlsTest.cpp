// The HTTP client over TLS: a server's certificate must be signed by an authority
// the client trusts, and name the host asked for; either failing, no answer is taken.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpClientSupport.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"

namespace {

// A self-signed certificate (its own authority) for the names given, with its key.
struct Certificate {
    // EC P-256 key, freed by EVP_PKEY_free when the last copy of the pointer goes; it both goes in
    // the certificate and signs it.
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> cert;
    // The certificate as PEM text, the form HttpClient::setTrustedCertificates takes for its
    // trusted authority.
    std::string pem;

    explicit Certificate(const std::string& names) {
        key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
        cert.reset(X509_new(), X509_free);
        X509* x = cert.get();
        // Version value 2 is X.509 v3, the version that can carry the alternative names and basic
        // constraints added below.
        X509_set_version(x, 2);
        // Shared by every Certificate, so each one built in the process gets the next serial: 1,
        // 2, 3 in order of construction.
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
        // Valid from an hour ago to a day ahead, so a check made during the test falls inside the
        // window.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, key.get());
        X509_NAME* name = X509_get_subject_name(x);
        // Every certificate gets the same subject, so local and alsoLocal differ only in key:
        // trusting one's PEM does not verify the other's signature.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("lendclient test"), -1, -1, 0);
        // Issuer equals subject, and the key below signs it: self-signed.
        X509_set_issuer_name(x, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x, x, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, names}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
            X509_add_ext(x, extension, -1);
            // X509_add_ext keeps its own copy, so this one is freed here.
            X509_EXTENSION_free(extension);
        }
        // Signed last, after every field and extension is set.
        X509_sign(x, key.get(), EVP_sha256());
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, x);
        char* data = nullptr;
        // The data points into the BIO's buffer, so it is copied into pem before BIO_free.
        const long size = BIO_get_mem_data(out, &data);
        pem.assign(data, static_cast<size_t>(size));
        BIO_free(out);
    }
};

// An HTTPS server on 127.0.0.1 that answers "hello" with the certificate given,
// one request a connection: it closes the connection after its answer, so its
// end does not wait out the time a kept connection may idle (5 s a row).
class TlsServer {
public:
    explicit TlsServer(const Certificate& certificate) : server_(certificate.cert.get(), certificate.key.get()) {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listens on a thread of its own; the constructor yields until it runs, so no request is
        // sent before the server can take it.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TlsServer() {
        server_.stop();
        thread_.join();
    }
    // The host given here is what the client checks against the certificate's names.
    std::string url(const std::string& host) const { return "https://" + host + ":" + std::to_string(port_) + "/hello"; }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

class HttpClientTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
    }
    void TearDown() override {
        // Back to "" (the system's authorities), so trust set by a row does not reach later tests
        // on the shared client.
        HttpClient::setTrustedCertificates("");
        http.cancelAll();
        // Canceling first lets the loop reach idle.
        EXPECT_TRUE(loop.runUntilIdle());
        loop.reset();
    }
    RunLoop& loop = RunLoop::main();
    HttpClient& http = HttpClient::shared();
};

TEST_F(HttpClientTlsTest, TheServersCertificateAndItsNameAreChecked) {
    const Certificate local("DNS:localhost,IP:127.0.0.1");
    // Same names as local, but its own key.
    const Certificate alsoLocal("DNS:localhost,IP:127.0.0.1");
    const Certificate elsewhere("DNS:elsewhere.example");
    struct Row {
        const char* name;
        const Certificate& served;
        std::string trusted;  // "": the system's authorities
        std::string host;
        bool answered;
    };
    const std::vector<Row> rows = {
        {"signed by a trusted authority, for the address asked", local, local.pem, "127.0.0.1", true},
        {"signed by a trusted authority, for the name asked", local, local.pem, "localhost", true},
        {"signed by no authority the system trusts", local, "", "127.0.0.1", false},
        {"signed by another authority than the trusted one", alsoLocal, local.pem, "127.0.0.1", false},
        {"signed by a trusted authority, for another host", elsewhere, elsewhere.pem, "127.0.0.1", false},
        {"signed by a trusted authority, for another host, asked by name", elsewhere, elsewhere.pem, "localhost", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One server a row, stopped and joined when the iteration ends.
        TlsServer server(row.served);
        HttpClient::setTrustedCertificates(row.trusted);
        HttpRequest request;
        request.url = server.url(row.host);
        const HttpResponse r = http_test::fetch(http, loop, request);
        if (row.answered) {
            ASSERT_TRUE(r.transportOk) << r.error;
            EXPECT_EQ(r.body, "hello");
        } else {
            EXPECT_FALSE(r.transportOk);
            // A signer not trusted and a host not named both end in
            // CURLE_PEER_FAILED_VERIFICATION.
            EXPECT_EQ(r.errorCode, CURLE_PEER_FAILED_VERIFICATION) << r.error;
            EXPECT_TRUE(r.body.empty());
        }
    }
}

}  // namespace
