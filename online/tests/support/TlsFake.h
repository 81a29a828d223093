#pragma once
// HTTPS fakes of outside services on 127.0.0.1: a certificate authority made
// when the test runs (nothing committed), a server certificate it signs for
// 127.0.0.1, and a cpp-httplib server on a free port in its own thread.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace qel::test {

class TestCa {
public:
    TestCa();
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;
    // The CA certificate as a PEM file in a private temporary folder.
    const std::string& CaFile() const { return caFile_; }

    // A TLS client certificate the CA signs, with its new key (P-256), both
    // PEM; the key encrypted with the password when one is given.
    struct ClientPem {
        std::string cert;
        std::string key;
        long serial = 0;
    };
    ClientPem IssueClient(const std::string& commonName, long serial, const std::string& password = {}) const;

private:
    friend class TlsFake;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string caFile_;
};

class TlsFake {
public:
    // With requireClientCertificate the handshake asks for a client
    // certificate and refuses a connection without one the CA signed. With
    // expiredCertificate the server's certificate ended yesterday.
    explicit TlsFake(const TestCa& ca, bool requireClientCertificate = false, bool expiredCertificate = false);
    ~TlsFake();
    TlsFake(const TlsFake&) = delete;
    TlsFake& operator=(const TlsFake&) = delete;
    // Handlers are set before Start.
    httplib::SSLServer& Server() { return *server_; }
    void Start();
    int Port() const { return port_; }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Serial number (decimal) of the client certificate of a request; 0 when none.
    static long ClientSerial(const httplib::Request& request);

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace qel::test
