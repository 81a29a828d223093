#pragma once
// A fake of the ZUS channel for doctors' office programs on 127.0.0.1 over
// HTTPS: it takes what the channel takes (a SOAP 1.1 POST with the quoted
// action "zus_channel_zla_Binder_" + operation, Content-Type
// text/xml; charset="utf-8", HTTP basic authentication, an envelope without
// a header whose body element is in the channel namespace through a prefix
// with unqualified descendants), records each request and answers from the
// test's script.
#include "support/TlsFake.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct _xmlNode;

namespace qel::test {

class FakeZusKanal {
public:
    struct Odebrane {
        std::string operacja;      // the body element's local name
        std::string akcja;         // the SOAPAction header as sent
        std::string contentType;
        std::string body;          // the whole request text
    };
    struct Odpowiedz {
        std::string tresc;          // the children of the response element
        bool fault = false;         // answer a SOAP fault with faultString
        std::string faultString;
        std::string surowa;         // when set: the whole reply text, sent as it is
        int status = 200;
        std::string contentType = "text/xml; charset=utf-8";
        int opoznienieMs = 0;
    };

    FakeZusKanal(const TestCa& ca, std::string user, std::string password,
                 std::string ns = "http://zus.pl/b2b/zus/channel/dozodorowe",
                 std::string path = "/ws/zus.channel.dozodoroweV3:zla");
    ~FakeZusKanal();

    // The canned reply of a look-up operation (the register look-ups, the
    // certificate lists and details, the print forms, the PR-4 requests and
    // the request documents): the children of its response element, one
    // reply of each message shape, as the published description (or, for
    // the operations it lacks, the channel's message tables) declares them.
    // Empty for the other operations. The fake answers with it while the
    // test scripts nothing else for the operation.
    static std::string Wzorcowa(const std::string& operacja);

    // The answer to every later request of the operation.
    void Odpowiadaj(const std::string& operacja, Odpowiedz odpowiedz);
    void Odpowiadaj(const std::string& operacja, const std::string& tresc);
    // The operation answered as before it was scripted.
    void BezSkryptu(const std::string& operacja);
    std::string Adres() const;
    // The program variables' text (ZMIENNE) with its [ZUS] section pointing
    // at this fake: host, port, the CA file, the account, short limits.
    std::string ZmienneKanalu(const std::string& zmienne, const std::string& caFile, const std::string& user,
                              const std::string& password) const;
    int Port() const { return tls_.Port(); }
    const std::string& Sciezka() const { return path_; }
    std::vector<Odebrane> Odebrane_() const;
    std::size_t Liczba() const;
    // The operations received, in order.
    std::vector<std::string> Operacje() const;

    // The channel's session, answered from the fake's own state for every
    // operation the test scripts nothing for: pobierzOswiadczenie hands out
    // a statement; zalogujPodpisem takes it back signed, verifies it with
    // "xmlsec1 --verify" against the CA file (by the signer's certificate
    // only, which the CA must have issued) and
    // opens a session; every other operation wants an open session's
    // identifier ("IdSesji", or "idSesji" inside "in"), an error result
    // (kBrakSesji) otherwise; usunSesje ends it. In a session:
    // identifiers, series and numbers ("ZX" + the 7 digits the
    // published description allows a number) of the packages,
    // validation and sending with one result and one receipt per document
    // (a document with an empty KEDU is refused), receipts by series and
    // number (plain text, or XML inside CDATA with UppJakoCdata), the
    // annulment notice, payers, rights and the dictionary of annulment
    // reasons. Odpowiadaj still scripts any operation (an error result, a
    // fault, or silence through opoznienieMs).
    void ProwadzSesje(std::string caFile);
    void UppJakoCdata(bool on);

    // How the session answers walidujDokumenty and wyslijDokumenty. Each
    // document is read first: a KEDU that is empty or not XML, a series and
    // number (the first "p1" holding "p1" and "p2": I/p1 of a certificate,
    // II/p1 of an annulment) the fake neither gave nor was told of, a
    // signature that "xmlsec1 --verify" refuses against the CA file, and
    // for sending a missing signature are validation errors (BLAD) and
    // refuse the package. A package is the documents of one kind, series
    // and number (a certificate's original and copy), in the order they
    // came. Then, by the script:
    enum class Przyjmowanie {
        Pozytywne,           // every other package POZYTYWNY with one receipt per document
        PierwszaNegatywna,   // the first package NEGATYWNY with its error, no receipts
        Ostrzezenie,         // every other package OSTRZEZENIE with its warning and receipts
        BezRezultatow,       // accepted, but the answer carries no package result
        BladRezultatu,       // an error result alone: nothing validated, nothing received
        BledyWalidacji,      // a BLAD with Lokalizacja for the first package's first document,
                             // an OSTRZEZENIE without for the second's; those packages
                             // NEGATYWNY / OSTRZEZENIE (with receipts)
    };
    void Przyjmuj(Przyjmowanie p);
    // A series and number given outside the fake (typed from a paper form).
    void ZnanyNumer(const std::string& seriaNumer);
    // A received document ("ZLA" or "AZLA" + series + number) whose receipt
    // pobierzUppDlaDokumentu cannot give.
    void BezUpp(const std::string& rodzajSeriaNumer);
    // The documents received for good, "ZLA"/"AZLA" + series + number, in order.
    std::vector<std::string> Przyjete() const;
    // UbezpieczonyStatusWysylki of the annulment notice's answer ("TRUE" first).
    void PowiadomionyUbezpieczony(std::string tekst);
    std::set<std::string> OtwarteSesje() const;
    // The statements handed out, in order.
    std::vector<std::string> Oswiadczenia() const;
    static constexpr const char* kBrakSesji = "901";

    // A statement signed as a doctor's program signs it: an enveloped XML
    // signature (ECDSA with SHA-256: the test CA's P-256 keys) carrying the signer's
    // certificate, made with xmlsec1. Raises std::runtime_error when xmlsec1 fails.
    static std::string PodpiszOswiadczenie(const std::string& oswiadczenie, const std::string& certPem,
                                           const std::string& keyPem);

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    // The session's own answer (children of the response element); false
    // when the operation has none.
    bool Sesja(const std::string& operation, _xmlNode* element, std::string& tresc);
    TlsFake tls_;
    std::string authorization_;
    std::string ns_;
    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Odpowiedz> script_;
    std::vector<Odebrane> received_;
    bool sesje_ = false;
    bool uppCdata_ = false;
    std::string caFile_;
    std::string dir_;
    std::set<std::string> otwarte_;
    std::vector<std::string> oswiadczenia_;
    std::set<std::string> ponumerowane_;   // series + number given out
    Przyjmowanie przyjmowanie_ = Przyjmowanie::Pozytywne;
    std::vector<std::string> przyjete_;
    std::set<std::string> bezUpp_;
    std::set<std::string> znane_;
    std::string powiadomiony_ = "TRUE";
    std::string Dokumenty(const std::string& operation, _xmlNode* element);
    int licznik_ = 0;
};

} // namespace qel::test
