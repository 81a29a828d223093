#pragma once
// Every electronic signature of the suite: XML-DSig/XAdES signatures of
// documents, the WS-Security signature of SOAP envelopes and the check of a
// signature with a readable report. xmlsec (OpenSSL backend) does every
// canonicalisation, digest and signature; this unit builds the templates.
//
// The plain routines are the entry points; each signing routine returns
// success and leaves the signed text in WynikPodpisu() and the reason of a
// failure in BladPodpisu(). The cached signing certificate, the two texts
// and the caching switch are one set for the whole program (user-interface
// thread only; a batch must not interleave with another signing).
#include "QelCertificates.h"
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSecret.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;

// --- configuration and the hooks of the windows layer -------------------------

struct UstawieniaPodpisu {
    UstawieniaMagazynu magazyn;         // certificate files and PKCS#11 modules
    std::string katalogCA;              // trusted CA certificates besides the system's
    long limitCzasuZnacznika = 30;      // seconds for a time-stamp exchange
    long limitCzasuOdwolan = 10;        // seconds for a CRL download
};
UstawieniaPodpisu& Ustawienia();
// Section [PodpisElektroniczny] of system.ini: KatalogCertyfikatow,
// KatalogCA, ModulyPKCS11 (";"-separated module files).
void UstawieniaZIni(const TQelParamList& ini);

// The choice among two or more certificates: the index of the row chosen,
// or -1 when the user cancels. The windows layer installs its dialog;
// without one there is no choice to make and nothing is chosen.
using WyborCertyfikatu = std::function<int(const std::vector<WierszCertyfikatu>&)>;
WyborCertyfikatu UstawWyborCertyfikatu(WyborCertyfikatu wybor);
// The report window of a signature check (caption, lines); without one the
// report goes to InfoMessage.
using PokazRaportu = std::function<void(const std::string& tytul, const std::string& tekst)>;
PokazRaportu UstawPokazRaportu(PokazRaportu pokaz);
// Where the time-stamping server address comes from (the default reads the
// logged-in user's rights text and the program variables).
using ZrodloAdresuZnacznika = std::function<std::string()>;
ZrodloAdresuZnacznika UstawZrodloAdresuZnacznika(ZrodloAdresuZnacznika zrodlo);

// --- the unit's variables ------------------------------------------------------

const std::string& WynikPodpisu();
const std::string& BladPodpisu();
// Wipes the last signed text (an envelope that held a PIN or an access code).
void ZapomnijWynikPodpisu();

// --- plain routines --------------------------------------------------------------

// Switches of PodpiszXML (the names of the signing routine's arguments).
struct OpcjePodpisu {
    bool ATimeStamp = false;
    bool AxAdES = false;
    bool AEnveloping = false;
    bool AIncludeKeyValue = false;
    bool AIncludeSubject = false;
    std::string AFileName;          // signed document written here; RSA-SHA256
    bool ATransformEnveloped = false;
    bool ASHA2 = false;
};

// The switches of the signature dialog: kind 0 qualified (XAdES, key value;
// enveloped into the file when asked, enveloping when only a file is given,
// else enveloped), kind 1 with a time stamp (XAdES, enveloped, key value, no
// file). Every enveloped form carries the enveloped-signature transform.
OpcjePodpisu OpcjePodpisuDokumentu(int rodzaj, const std::string& plik, bool koperta);

void WczytajCert(const std::string& cert, const std::string& haslo);
void PamietajCert();
bool JestPamietanyCert();
void ZapomnijCert();
// An enveloping signature with ATransformEnveloped is refused: the transform
// would take the whole signature, the document inside it included, out of
// what is signed.
bool PodpiszXML(const std::string& source, const OpcjePodpisu& opcje);
// AFileName and ASHA2 are not used: every document is signed with RSA-SHA1;
// XAdES properties carry no signing time.
bool PodpiszXMLWiele(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki,
                     const OpcjePodpisu& opcje);
bool PodpiszWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                const std::string& reference);
// The report lines (also shown, always). Only references inside the
// document are followed ("" or "#" + an Id); each must name exactly one
// element, and together they must cover the element the caller goes on to
// read: `czytanyElement` by its local name (exactly one in the document), or
// when empty the document element (in the enveloping form the document held
// in the signature). A reference without a URI ("the application knows")
// is taken for the element the caller names, and only when the signature
// does not lie inside that element: it is refused in an enveloped
// signature and when the caller names nothing. Anything else is a failed
// reference, with its reason on the lines after "Referencje nie są
// poprawne". Nothing outside the document is read: no DTD, entity, address
// or file.
std::vector<std::string> WeryfikujPodpisXML(const std::string& source, bool pokaz = true,
                                            const std::string& czytanyElement = {});
// One enveloped XAdES-BES signature, the last child of the root element,
// with one reference per element Id given (each must name exactly one
// element; the root's reference leaves the signature out), signed with the
// key of the PEM text opened with the password; nothing is written to a
// file. The result is WynikPodpisu, a failure BladPodpisu.
struct AlgorytmyPodpisuXML {
    bool sha256 = true;          // RSA-SHA256 and SHA-256 digests, else RSA-SHA1 and SHA-1
    bool exclusiveC14n = true;   // exclusive canonicalisation, else inclusive C14N 1.0
};
bool PodpiszXMLReferencje(const std::string& source, const std::string& pem, const std::string& haslo,
                          const std::vector<std::string>& referencje, const AlgorytmyPodpisuXML& algorytmy = {});
TDateTime DataWaznosciCert(const std::string& cert, const std::string& haslo);
void DaneCertyfikatu(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa);
std::string AdresSerweraZnakowaniaCzasem();
std::string KonwersjaCertyfikatu(const std::string& cert, const std::string& haslo);

// The certificate choice over the store: none listed gives null, one is
// taken without asking, two or more go to the installed choice.
CertyfikatPtr WybierzCertyfikat();
// The rows the choice shows: valid now and with a private key, store order.
std::vector<WierszCertyfikatu> CertyfikatyDoWyboru();

// The batch protocol: the person's stored certificate loaded (its password
// revealed from the protected column), else caching switched on; the
// certificate forgotten when the guard ends, also after an exception.
class StrazCertyfikatu {
public:
    StrazCertyfikatu(TdmSystem& system, const SecretKey& klucz, std::int64_t osoba);
    StrazCertyfikatu(std::string cert, std::string haslo);
    ~StrazCertyfikatu();
    StrazCertyfikatu(const StrazCertyfikatu&) = delete;
    StrazCertyfikatu& operator=(const StrazCertyfikatu&) = delete;
};

// The data module: one per routine call.
class TdmXMLSecure {
public:
    TdmXMLSecure();
    void OdczytajCert(const std::string& cert, const std::string& haslo);
    void DaneCert(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa);
    std::string KonwersjaCert(const std::string& cert, const std::string& haslo);
    std::string dmSignXML(const std::string& source, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                          bool AIncludeKeyValue, bool AIncludeSubject, const std::string& AFileName,
                          bool ATransformEnveloped, bool ASHA2);
    bool dmSignXML(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki, bool ATimeStamp,
                   bool AxAdES, bool AEnveloping, bool AIncludeKeyValue, bool AIncludeSubject,
                   bool ATransformEnveloped);
    std::string dmSignWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                          const std::string& reference);
    std::vector<std::string> dmVerifySignXML(const std::string& source, bool AShowVerifyData,
                                             const std::string& czytanyElement = {});
    TDateTime dmCertValidDate(const std::string& cert, const std::string& haslo);
};

} // namespace qel
