#pragma once
// The signing service's HTTP exchanges (time stamps, CRLs, OCSP): http and
// https only, no redirects, a time limit and a size limit.
#include <string>

namespace qel {

struct WymianaHttp {
    std::string adres;
    bool post = false;
    std::string tresc;            // body of a POST
    std::string typTresci;        // its Content-Type
    long limitCzasu = 30;         // seconds
    std::size_t limitRozmiaru = 1024 * 1024;
};

// True with the body of a 200 reply; false with the reason in `blad`.
bool WykonajHttp(const WymianaHttp& w, std::string& odpowiedz, std::string& blad);

bool AdresHttp(const std::string& url);

} // namespace qel
