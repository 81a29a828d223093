// The XML signature's data module and plain routines: its settings, the
// certificate to sign with, and the calls that sign (dXMLSecureXades.cpp,
// dXMLSecureWss.cpp) and verify (dXMLSecureWeryfikacja.cpp).
#include "dXMLSecureWewn.h"

#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"


namespace qel {

using namespace podpisxml;

namespace {

constexpr const char* kBrakCertyfikatu = "Brak ważnego certyfikatu w systemie";
constexpr const char* kBrakAdresuTSA = "Brak adresu serwera znakowania czasem";
constexpr const char* kBladOdczytu = "Błąd odczytu certyfikatu";
constexpr const char* kOtaczajacyZTransformacja =
    "Podpis otaczający nie może mieć transformacji enveloped-signature: nie obejmowałby podpisywanych danych";


// The certificate to sign with: the cached one, else the store's choice.
// owned is set when the caller must dispose of it (not cached).
TCertyfikat* CertyfikatDoPodpisu(CertyfikatPtr& owned)
{
    // A cached certificate stays owned by S(), so owned remains empty and PoPodpisie has nothing
    // to store. The pointer is good only until the cache is reset.
    if (S().CertyfikatPodpisu)
        return S().CertyfikatPodpisu.get();
    owned = WybierzCertyfikat();
    if (!owned)
        throw Error(kBrakCertyfikatu);
    // The raw pointer lives as long as owned does, so the caller keeps owned untouched until the
    // signature is made.
    return owned.get();
}

// After a successful signature a chosen certificate is kept when caching is on.
void PoPodpisie(CertyfikatPtr& owned)
{
    // A certificate that came from the cache leaves owned empty and fails the first test. After
    // the move owned is null, so the reset below destroys only a certificate that was not kept.
    if (owned && S().ZapamietywanieCert && !S().CertyfikatPodpisu)
        S().CertyfikatPodpisu = std::move(owned);
    owned.reset();
}

// A certificate that may sign now: a key, matching, within its validity.
void SprawdzDoPodpisu(const TCertyfikat& cert)
{
    if (!cert.HasKey())
        throw Error("Certyfikat nie ma klucza prywatnego");
    if (X509_check_private_key(cert.Cert(), cert.Key()) != 1) {
        // A failed comparison leaves entries in OpenSSL's error queue; left there, they could be
        // taken for the error of a later call.
        ERR_clear_error();
        throw Error("Klucz prywatny nie pasuje do certyfikatu");
    }
    if (!WaznyWChwili(cert.Cert(), static_cast<long long>(std::time(nullptr))))
        throw Error(OpisNiewaznosci(cert.Cert()));
}

std::string TsaAddressOrFail()
{
    std::string adres = AdresSerweraZnakowaniaCzasem();
    if (adres.empty())
        throw Error(kBrakAdresuTSA);
    return adres;
}

std::string DefaultTsaAddress()
{
    // The user's own rights text wins over the program variables. Without a running program the
    // address is empty, which TsaAddressOrFail turns into an error.
    TQelProgram* program = TQelProgram::Current();
    if (program == nullptr)
        return {};
    std::string adres;
    if (program->Database() != nullptr && program->UserKey() > 0) {
        // Read afresh: the administrator may have changed it since the login.
        Transaction t(*program->Database(), {TransactionMode::ReadOnly});
        const Variant prawa =
            QueryValue(t, "SELECT Prawa FROM Osoby WHERE klucz = ?", {Variant(program->UserKey())});
        t.Commit();
        // A NULL rights text leaves adres empty, just as a text without the entry does, and the
        // program variables are asked next.
        if (!prawa.IsNull()) {
            TQelParamList params(prawa.AsString());
            adres = params.ReadAsString("PodpisElektroniczny", "SerwerZnakowaniaCzasem");
        }
    }
    if (adres.empty())
        adres = program->ProgramVariables().ReadAsString("PodpisElektroniczny", "SerwerZnakowaniaCzasem");
    return adres;
}

} // namespace

namespace podpisxml {

void SprawdzOpcje(bool enveloping, bool transformEnveloped)
{
    // Both dmSignXML forms call this before anything else, so a refused combination never reaches
    // the certificate choice or the time-stamp address.
    if (enveloping && transformEnveloped)
        throw Error(kOtaczajacyZTransformacja);
}

} // namespace podpisxml


// --- configuration ----------------------------------------------------------------

UstawieniaPodpisu& Ustawienia() { return S().ustawienia; }

void UstawieniaZIni(const TQelParamList& ini)
{
    auto& u = S().ustawienia;
    u.magazyn.katalogCertyfikatow = ini.ReadAsString("PodpisElektroniczny", "KatalogCertyfikatow");
    u.katalogCA = ini.ReadAsString("PodpisElektroniczny", "KatalogCA");
    // The list is emptied first, so reading the settings again replaces the modules instead of
    // doubling them.
    u.magazyn.modulyPkcs11.clear();
    std::stringstream ss(ini.ReadAsString("PodpisElektroniczny", "ModulyPKCS11"));
    std::string item;
    // Empty pieces are skipped: "a.so;;b.so;" gives two modules. Spaces are not trimmed and stay
    // part of the file name.
    while (std::getline(ss, item, ';'))
        if (!item.empty())
            u.magazyn.modulyPkcs11.push_back(item);
}

// The previous hook is handed back, so a caller that replaces it for a while can install it again
// afterwards.
WyborCertyfikatu UstawWyborCertyfikatu(WyborCertyfikatu wybor) { return std::exchange(S().wybor, std::move(wybor)); }

PokazRaportu UstawPokazRaportu(PokazRaportu pokaz) { return std::exchange(S().pokaz, std::move(pokaz)); }

ZrodloAdresuZnacznika UstawZrodloAdresuZnacznika(ZrodloAdresuZnacznika zrodlo)
{
    return std::exchange(S().zrodloAdresu, std::move(zrodlo));
}

// This is a reference to the shared text, which the next signing call overwrites; a caller that
// needs it longer takes a copy.
const std::string& WynikPodpisu() { return S().WynikPodpisu; }

const std::string& BladPodpisu() { return S().BladPodpisu; }

// --- the data module --------------------------------------------------------------

TdmXMLSecure::TdmXMLSecure() { InitXmlSec(); }

void TdmXMLSecure::OdczytajCert(const std::string& cert, const std::string& haslo)
{
    // The old certificate goes and caching is switched on before the new one is read. If reading
    // throws, the cache is therefore empty rather than holding the previous certificate.
    PamietajCert();
    S().CertyfikatPodpisu = OdczytajCertyfikatDowolny(cert, haslo);
}

void TdmXMLSecure::DaneCert(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa)
{
    // The certificate is opened only for this call; the cached signing certificate and the caching
    // switch are not touched.
    auto c = OdczytajCertyfikatDowolny(cert, haslo);
    numer = NumerSeryjny(c->Cert());
    nazwa = NazwaPowszechna(c->Cert());
}

std::string TdmXMLSecure::KonwersjaCert(const std::string& cert, const std::string& haslo)
{
    // The password has two uses here, opening the input and encrypting the private key in the PEM
    // that is returned, so an empty one is refused up front.
    if (haslo.empty())
        throw Error("Brak hasła certyfikatu");
    auto c = OdczytajCertyfikatDowolny(cert, haslo);
    return PemZKluczemSzyfrowanym(*c, haslo);
}

std::string TdmXMLSecure::dmSignXML(const std::string& source, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                                    bool AIncludeKeyValue, bool AIncludeSubject, const std::string& AFileName,
                                    bool ATransformEnveloped, bool ASHA2)
{
    SprawdzOpcje(AEnveloping, ATransformEnveloped);
    Podpisujacy o;
    // The address is settled before a certificate is chosen, so a missing server raises without
    // asking the user for anything.
    if (ATimeStamp)
        o.adresTSA = TsaAddressOrFail();
    o.timeStamp = ATimeStamp;
    o.xades = AxAdES;
    o.enveloping = AEnveloping;
    o.keyValue = AIncludeKeyValue;
    o.subject = AIncludeSubject;
    o.transformEnveloped = ATransformEnveloped;
    // A file name alone is enough for SHA-256: ASHA2 false with AFileName "a.xml" still sets
    // sha256 to true.
    o.sha256 = ASHA2 || !AFileName.empty();
    o.plik = AFileName;
    CertyfikatPtr owned;
    TCertyfikat* cert = CertyfikatDoPodpisu(owned);
    // A certificate that fails any step is not kept, whatever caching says.
    SprawdzDoPodpisu(*cert);
    std::string out = SignDocument(source, *cert, o);
    // Reached only when SignDocument has returned. An exception skips it, and owned then destroys
    // the chosen certificate instead of caching it.
    PoPodpisie(owned);
    return out;
}

bool TdmXMLSecure::dmSignXML(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki,
                             bool ATimeStamp, bool AxAdES, bool AEnveloping, bool AIncludeKeyValue,
                             bool AIncludeSubject, bool ATransformEnveloped)
{
    SprawdzOpcje(AEnveloping, ATransformEnveloped);
    Podpisujacy o;
    if (ATimeStamp)
        o.adresTSA = TsaAddressOrFail();
    o.timeStamp = ATimeStamp;
    o.xades = AxAdES;
    o.enveloping = AEnveloping;
    o.keyValue = AIncludeKeyValue;
    o.subject = AIncludeSubject;
    o.transformEnveloped = ATransformEnveloped;
    o.sha256 = false;
    // The signing time is asked for only in the plain, non-XAdES form.
    o.signingTime = !AxAdES;
    CertyfikatPtr owned;
    // One certificate serves the whole batch, so the user is asked at most once even when caching
    // is off.
    TCertyfikat* cert = CertyfikatDoPodpisu(owned);
    SprawdzDoPodpisu(*cert);
    // Results are gathered in a local vector and moved out at the end. If the third of five
    // documents fails, wyniki keeps what it held before the call.
    std::vector<std::string> out(dokumenty.size());
    for (std::size_t i = 0; i < dokumenty.size(); ++i)
        out[i] = SignDocument(dokumenty[i], *cert, o);
    wyniki = std::move(out);
    PoPodpisie(owned);
    return true;
}

std::string TdmXMLSecure::dmSignWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                                    const std::string& reference)
{
    unsigned long kod = 0;
    CertyfikatPtr c = OdczytajCertyfikatPem(cert, haslo, kod);
    // The message ends in an OpenSSL reason number. A certificate read without a key gets the code
    // for a missing PEM block; when nothing was read, the number is the reason part of kod.
    if (!c || !c->HasKey())
        throw Error(std::string(kBladOdczytu) + " : " + std::to_string(c ? static_cast<unsigned long>(PEM_R_NO_START_LINE) : ERR_GET_REASON(kod)));
    // This signature uses the certificate given by the caller, so the cache is neither read nor
    // filled.
    SprawdzDoPodpisu(*c);
    return SignEnvelope(source, *c, reference);
}

std::vector<std::string> TdmXMLSecure::dmVerifySignXML(const std::string& source, bool AShowVerifyData,
                                                       const std::string& czytanyElement)
{
    std::vector<std::string> lines = Verify(source, czytanyElement);
    std::string text;
    // The separator goes before every line but the first, so "a" and "b" give "a\nb" with no
    // newline at the end.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? "\n" : "") + lines[i];
    if (S().pokaz)
        S().pokaz("Weryfikacja podpisu elektronicznego", text);
    else
        InfoMessage(text);
    return lines;
}

TDateTime TdmXMLSecure::dmCertValidDate(const std::string& cert, const std::string& haslo)
{
    // PEM only, as the callers store it; the end of validity needs the
    // certificate block, not the key, so the password is not used.
    (void)haslo;
    // Data without a PEM header, such as a binary certificate, gives 0, the same answer as a block
    // that cannot be parsed.
    if (cert.find("-----BEGIN") == std::string::npos)
        return 0;
    BIO* bio = BIO_new_mem_buf(cert.data(), static_cast<int>(cert.size()));
    // The reader passes over blocks of other kinds, so a private key standing before the
    // certificate does no harm. With several certificates in the text the first one counts.
    X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // Cleared on both paths, since a failed read leaves its error in the queue.
    ERR_clear_error();
    if (c == nullptr)
        return 0;
    const TDateTime out = WaznyDo(c);
    X509_free(c);
    return out;
}

// --- plain routines ------------------------------------------------------------------

OpcjePodpisu OpcjePodpisuDokumentu(int rodzaj, const std::string& plik, bool koperta)
{
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AIncludeKeyValue = true;
    o.AIncludeSubject = false;
    // Kind 1 returns here, so plik and koperta have no effect on it.
    if (rodzaj == 1) {
        o.ATimeStamp = true;
        o.ATransformEnveloped = true;
        return o;
    }
    // For kind 0, ("a.xml", true) is enveloped with a file, ("a.xml", false) enveloping with a
    // file, and ("", false) enveloped without one. ATransformEnveloped and AEnveloping are never
    // set together, which SprawdzOpcje would refuse.
    if (koperta) {
        o.ATransformEnveloped = true;
        o.AFileName = plik;
    } else if (!plik.empty()) {
        o.AEnveloping = true;
        o.AFileName = plik;
    } else {
        o.ATransformEnveloped = true;
    }
    return o;
}

void WczytajCert(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    // Unreadable data or a wrong password: nothing cached, caching stays on.
    try {
        dm.OdczytajCert(cert, haslo);
    } catch (const Error&) {
        // The error ends here, so the caller learns of it only through JestPamietanyCert. The next
        // signature then chooses a certificate from the store.
        S().CertyfikatPodpisu.reset();
    } catch (...) {
        S().CertyfikatPodpisu.reset();
        throw;
    }
}

void PamietajCert()
{
    // Dropping the earlier certificate makes the next signature choose afresh; once it succeeds,
    // PoPodpisie keeps that choice for the following ones.
    S().CertyfikatPodpisu.reset();
    S().ZapamietywanieCert = true;
}

bool JestPamietanyCert() { return static_cast<bool>(S().CertyfikatPodpisu); }

void ZapomnijCert()
{
    S().CertyfikatPodpisu.reset();
    S().ZapamietywanieCert = false;
}

bool PodpiszXML(const std::string& source, const OpcjePodpisu& o)
{
    // Cleared first, so after a success BladPodpisu is empty and does not show an earlier failure.
    S().BladPodpisu.clear();
    try {
        TdmXMLSecure dm;
        S().WynikPodpisu = dm.dmSignXML(source, o.ATimeStamp, o.AxAdES, o.AEnveloping, o.AIncludeKeyValue,
                                        o.AIncludeSubject, o.AFileName, o.ATransformEnveloped, o.ASHA2);
        return true;
    } catch (const Error& e) {
        // After a failure WynikPodpisu holds the unsigned source, so the return value must be
        // checked before the text is used as signed.
        S().WynikPodpisu = source;
        S().BladPodpisu = e.what();
        return false;
    }
}

bool PodpiszXMLWiele(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki, const OpcjePodpisu& o)
{
    S().BladPodpisu.clear();
    // The signed texts go to wyniki; WynikPodpisu stays empty after a batch, whether it succeeds
    // or fails.
    S().WynikPodpisu.clear();
    try {
        TdmXMLSecure dm;
        return dm.dmSignXML(dokumenty, wyniki, o.ATimeStamp, o.AxAdES, o.AEnveloping, o.AIncludeKeyValue,
                            o.AIncludeSubject, o.ATransformEnveloped);
    } catch (const Error& e) {
        S().BladPodpisu = e.what();
        return false;
    }
}

void ZapomnijWynikPodpisu()
{
    std::string& w = S().WynikPodpisu;
    // clear() alone only sets the length and leaves the characters in memory. OPENSSL_cleanse
    // overwrites them in a way the compiler does not optimise away, and it must come first, while
    // size() still gives the length.
    if (!w.empty())
        OPENSSL_cleanse(w.data(), w.size());
    w.clear();
}

bool PodpiszWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                const std::string& reference)
{
    S().BladPodpisu.clear();
    try {
        TdmXMLSecure dm;
        S().WynikPodpisu = dm.dmSignWSS(source, cert, haslo, reference);
        return true;
    } catch (const Error& e) {
        // As in PodpiszXML, a failure leaves the unsigned envelope in WynikPodpisu.
        S().WynikPodpisu = source;
        S().BladPodpisu = e.what();
        return false;
    }
}

std::vector<std::string> WeryfikujPodpisXML(const std::string& source, bool pokaz, const std::string& czytanyElement)
{
    TdmXMLSecure dm;
    return dm.dmVerifySignXML(source, pokaz, czytanyElement);
}

TDateTime DataWaznosciCert(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    return dm.dmCertValidDate(cert, haslo);
}

bool PodpiszXMLReferencje(const std::string& source, const std::string& pem, const std::string& haslo,
                          const std::vector<std::string>& referencje, const AlgorytmyPodpisuXML& algorytmy)
{
    S().BladPodpisu.clear();
    S().WynikPodpisu.clear();
    try {
        // No TdmXMLSecure is built here, so the initialisation its constructor does is called
        // directly.
        InitXmlSec();
        if (referencje.empty())
            throw Error("Błąd podpisu: brak elementów do podpisania");
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(pem, haslo);
        SprawdzDoPodpisu(*cert);
        Podpisujacy o;
        o.xades = true;
        o.sha256 = algorytmy.sha256;
        o.exclusiveC14n = algorytmy.exclusiveC14n;
        o.referencje = referencje;
        S().WynikPodpisu = SignDocument(source, *cert, o);
        return true;
    } catch (const std::exception& e) {
        // Unlike PodpiszXML, a failure leaves WynikPodpisu empty, and every std::exception is
        // turned into a message, not just Error.
        S().BladPodpisu = e.what();
        return false;
    }
}

void DaneCertyfikatu(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa)
{
    TdmXMLSecure dm;
    dm.DaneCert(cert, haslo, numer, nazwa);
}

std::string AdresSerweraZnakowaniaCzasem()
{
    // An installed source has the last word: if it returns an empty address, the default is not
    // tried and a time-stamped signature fails.
    if (S().zrodloAdresu)
        return S().zrodloAdresu();
    return DefaultTsaAddress();
}

std::string KonwersjaCertyfikatu(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    return dm.KonwersjaCert(cert, haslo);
}

namespace {

// The store and the rows that can sign now (valid, with a key), store order.
std::vector<WierszCertyfikatu> RowsToChoose(const std::vector<PozycjaMagazynu>& all)
{
    std::vector<WierszCertyfikatu> rows;
    const long long now = static_cast<long long>(std::time(nullptr));
    // Each row gets its 1-based position in the whole store, not among the rows. If the first
    // entry has expired and the second is usable, the only row carries 2.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].kluczPrywatny && WaznyWChwili(all[i].cert.get(), now))
            rows.push_back(WierszDla(all[i], static_cast<int>(i) + 1));
    return rows;
}

} // namespace

std::vector<WierszCertyfikatu> CertyfikatyDoWyboru()
{
    return RowsToChoose(CertyfikatyMagazynu(S().ustawienia.magazyn));
}

CertyfikatPtr WybierzCertyfikat()
{
    InitXmlSec();
    // The list is read once and kept, because the rows' Lp values point into it; a second reading
    // might be in another order.
    const auto all = CertyfikatyMagazynu(S().ustawienia.magazyn);
    const std::vector<WierszCertyfikatu> rows = RowsToChoose(all);
    // Stays -1 when no row qualifies, or when there are several and no choice is installed.
    int chosen = -1;
    if (rows.size() == 1)
        chosen = 0;
    else if (rows.size() > 1 && S().wybor)
        chosen = S().wybor(rows);
    // Besides a cancelled choice this catches an index outside the rows, as the installed function
    // may return any int.
    if (chosen < 0 || chosen >= static_cast<int>(rows.size()))
        return nullptr;
    const int lp = rows[static_cast<std::size_t>(chosen)].Lp;
    if (lp <= 0)
        return nullptr;
    // Lp counts from 1, so row number 2 opens all[1]. The caller owns the opened certificate.
    return OtworzPozycje(all[static_cast<std::size_t>(lp - 1)]);
}

// --- the batch guard -------------------------------------------------------------------

StrazCertyfikatu::StrazCertyfikatu(TdmSystem& system, const SecretKey& klucz, std::int64_t osoba)
{
    CertyfikatOsoby dane = PobierzCertyfikatOsoby(system, klucz, osoba);
    // A person without a stored certificate gets caching instead: the first signature of the batch
    // chooses one and the rest reuse it.
    if (!dane.Certyfikat.empty())
        WczytajCert(dane.Certyfikat, dane.Haslo);
    else
        PamietajCert();
    WipeString(dane.Haslo);
}

StrazCertyfikatu::StrazCertyfikatu(std::string cert, std::string haslo)
{
    if (!cert.empty())
        WczytajCert(cert, haslo);
    else
        PamietajCert();
    // The parameter is this constructor's own string, so wiping it leaves the string a caller
    // copied from unchanged.
    WipeString(haslo);
}

// Guards must not be nested: the cache is shared, so the end of the inner one would forget the
// certificate of the outer one and switch caching off.
StrazCertyfikatu::~StrazCertyfikatu() { ZapomnijCert(); }

} // namespace qel
