#pragma once
// The public company register (REGON): a firm's entry found by its NIP and
// the full report of an entity by its REGON, each call a session of its own
// (log in, one question, log out) with the register's search service (SOAP
// 1.2 over the shared HTTPS layer). Answers are parsed as XML (no network,
// no document type, entities decoded) and never searched as plain text.
//
// The user key is never written to a log or an error message.
#include "QelHttpClient.h"
#include "QelParamList.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;

// What the firm forms ask of the register.
class UslugaRegon {
public:
    virtual ~UslugaRegon() = default;
    // The register's entry for the NIP as XML text; empty when nothing was found.
    virtual std::string DaneRegon(const std::string& nip) = 0;
    // The full report of the entity as XML text.
    virtual std::string PelneDaneRegon(const std::string& regon) = 0;
};

struct UstawieniaRegon {
    // https://<host>/wsBIR/UslugaBIRzewnPubl.svc
    std::string Adres;
    // The 20 hexadecimal characters the register issued to the installation.
    std::string KluczUzytkownika;
    // The search service's namespace as the register publishes it; the data
    // contract's is this one followed by "/DataContract".
    std::string Przestrzen = "http://CIS/BIR/PUBL/2014/07";
    // The WS-Addressing destination of every request; empty: the address.
    std::string AdresTo;
};

// system.ini [REGON]: ADRES (https only) and KLUCZ, the user key kept in the
// protected form under the installation's secret key (a key written in clear
// is refused); PRZESTRZEN and WSA_TO when they differ from
// the published values. Raises qel::Error naming what is missing.
UstawieniaRegon UstawieniaRegonZIni(const TQelParamList& ini);

// What a program sets for its firm forms after login: a client for one
// question from the settings of the moment in the program's system.ini (a
// missing setting is told when the register is asked). The settings must
// outlive the factory.
std::function<std::unique_ptr<UslugaRegon>()> FabrykaRegonZIni(const TQelParamList& ini);

class TdmBRI : public UslugaRegon {
public:
    explicit TdmBRI(UstawieniaRegon ustawienia, std::shared_ptr<HttpTransport> transport = nullptr);

    std::string DaneRegon(const std::string& nip) override;
    std::string PelneDaneRegon(const std::string& regon) override;

    // The report every full-report request names.
    static constexpr const char* kNazwaRaportu = "PublDaneRaportPrawna";

private:
    // Posts one operation and returns the text of its result element.
    std::string Wywolaj(const std::string& operacja, const std::string& tresc, bool zDataContract);
    void Zaloguj();
    void Wyloguj();

    UstawieniaRegon ustawienia_;
    std::shared_ptr<HttpTransport> transport_;
    std::string FSId;
    std::string FNIP;
    std::string FRegon;
    std::string FDaneRegon;
};

// The content of the register's "root" element as XML text: a result text
// that is not XML (cut short, or anything else) raises qel::Error; an empty
// text gives empty text. With `wyszukiwanie` the elements "RegonLink", "Typ"
// and "SilosID" are left out, and an entry answering "nothing found" (error
// code 4) gives empty text while any other error code raises its message.
std::string TrescOdpowiedziRegon(const std::string& wynik, bool wyszukiwanie);

// The firm's fields the register's answer gives, in the order they are
// filled: the search entry, or the full report. A text that is not XML
// raises qel::Error ("Błędna odpowiedź rejestru REGON").
std::vector<std::pair<std::string, std::string>> PolaFirmyZDanychRegon(const std::string& xml);
std::vector<std::pair<std::string, std::string>> PolaFirmyZPelnegoRaportu(const std::string& xml);

// Puts the firm into edit and fills every field of the list that is empty or
// holds "-"; a filled field keeps its value. A postcode without "-" gets one
// after its second character; REGON keeps its first 9 characters.
void UzupelnijFirme(TQelClientDataSet& firmy, const std::vector<std::pair<std::string, std::string>>& pola);

} // namespace qel
