#pragma once
// Clients of the tax authority's two services: the VAT-status service (SOAP,
// operations SprawdzNIP and SprawdzNIPNaDzien) and the VAT white list (REST
// GET, JSON), with the reader of a white-list reply.
#include "QelDateTime.h"
#include "QelHttpClient.h"
#include "QelParamList.h"

#include <memory>
#include <string>

namespace qel {

// The outside addresses; the defaults are the tax authority's published ones.
struct UslugiMFSettings {
    std::string VatEndpoint = "https://sprawdz-status-vat.mf.gov.pl/";
    // Host part of the service namespace; the path and the SOAP actions are fixed.
    std::string VatNamespaceHost = "http://www.mf.gov.pl";
    std::string WhiteListBase = "https://wl-api.mf.gov.pl/";
    std::string VatPayerPage = "https://ppuslugi.mf.gov.pl/";
};
// From section [USLUGI_MF] (keys VatEndpoint, VatNamespaceHost, WhiteListBase,
// VatPayerPage) of the given settings; a missing key keeps its default.
UslugiMFSettings ReadUslugiMFSettings(const TQelParamList& settings);

inline constexpr const char* kWeryfikacjaVatPath = "/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01";
std::string WeryfikacjaVatNamespace(const UslugiMFSettings& settings);

struct TWynikWeryfikacjiVAT {
    std::string Kod;        // N, C, Z, I, D or X
    std::string Komunikat;
};

class WeryfikacjaVAT {
public:
    virtual ~WeryfikacjaVAT() = default;
    virtual TWynikWeryfikacjiVAT SprawdzNIP(const std::string& nip) = 0;
    virtual TWynikWeryfikacjiVAT SprawdzNIPNaDzien(const std::string& nip, TDateTime data) = 0;
};

// SOAP 1.1, document style, literal, UTF-8. A SOAP fault, a non-2xx status
// or a reply that is not the expected XML raises qel::Error.
class SoapWeryfikacjaVAT : public WeryfikacjaVAT {
public:
    SoapWeryfikacjaVAT(UslugiMFSettings settings, std::shared_ptr<HttpTransport> transport);
    TWynikWeryfikacjiVAT SprawdzNIP(const std::string& nip) override;
    TWynikWeryfikacjiVAT SprawdzNIPNaDzien(const std::string& nip, TDateTime data) override;

private:
    TWynikWeryfikacjiVAT Call(const std::string& operation, const std::string& elements);
    UslugiMFSettings settings_;
    std::shared_ptr<HttpTransport> transport_;
};

// The NIP as it may go into an address: its ten digits once dashes and blanks
// are gone; anything else raises "Błędna budowa NIP".
std::string NipDoAdresu(const std::string& nip);

// One GET of the white list: base address + path.
class WykazPodatnikow {
public:
    WykazPodatnikow(UslugiMFSettings settings, std::shared_ptr<HttpTransport> transport);
    // The reply of any status; a transport failure raises qel::Error.
    HttpReply Get(const std::string& path);
    std::string Address(const std::string& path) const { return settings_.WhiteListBase + path; }

private:
    UslugiMFSettings settings_;
    std::shared_ptr<HttpTransport> transport_;
};

// Reads a white-list reply into sections Ogolne (requestId, accountAssigned,
// nazwa, nip, regon, krs, statusVat), Reprezentanci and Konta; the request id
// is returned. An error reply (a code or message at the root or in its
// "exception" object) raises "code : message"; a text that is not a JSON
// object raises "Błędna odpowiedź wykazu podatników VAT".
std::string CzytajOdpowiedzWykazu(const std::string& text, TQelParamList& dane);

} // namespace qel
