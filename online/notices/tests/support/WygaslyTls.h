#pragma once
// An HTTPS server on 127.0.0.1 whose certificate expired yesterday, signed
// by a CA of its own (made at run time) that the client is told to trust:
// only the expiry is wrong.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace qel::test {

class WygaslyTlsFake {
public:
    WygaslyTlsFake();
    ~WygaslyTlsFake();
    WygaslyTlsFake(const WygaslyTlsFake&) = delete;
    WygaslyTlsFake& operator=(const WygaslyTlsFake&) = delete;
    httplib::SSLServer& Server() { return *server_; }
    void Start();
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The CA certificate (PEM) to trust.
    const std::string& CaPem() const { return caPem_; }

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::string caPem_;
};

} // namespace qel::test
