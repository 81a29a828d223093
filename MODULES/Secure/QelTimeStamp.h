#pragma once
// RFC 3161 time stamps: a request with a fresh nonce over HTTP or HTTPS, the
// reply checked for a granted status, our message imprint and our nonce.
#include <string>

namespace qel {

struct OpcjeZnacznikaCzasu {
    std::string adres;          // http:// or https:// only
    bool sha256 = false;        // imprint digest: SHA-256, else SHA-1
    long limitCzasu = 30;       // seconds for the whole exchange
};

// The DER time-stamp token over the data; any failure raises qel::Error.
std::string ZnacznikCzasu(const OpcjeZnacznikaCzasu& opcje, const std::string& dane);

} // namespace qel
