/*
 * Sends the SOAP, token and FHIR requests over one HTTP transport with a TLS client certificate,
 * and signs the XML they need. Init checks the PEM texts and builds the transport; until it has
 * succeeded, Wymagaj stops each network call with an Error. SOAP operations run through PostSoap
 * and the ZDM calls through Fhir, which needs a token obtained earlier by GenerujTokenJWT. Network
 * failures are thrown and also kept in lastError_, signing failures in signedError_ beside
 * signedData_. Private keys, passwords and tokens held here are wiped when replaced or released.
 */
#include "oEdmSoap.h"

#include "P1Soap.h"
#include "P1Zrzuty.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "dXMLSecure.h"

#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace qel::p1 {

namespace {

// Searches within the line instead of comparing it whole, so a trailing CR or newline does not
// matter.
bool KoniecKlucza(const std::string& linia)
{
    for (const char* znacznik :
         {"-----END PRIVATE KEY-----", "-----END RSA PRIVATE KEY-----", "-----END ENCRYPTED PRIVATE KEY-----"})
        if (linia.find(znacznik) != std::string::npos)
            return true;
    return false;
}

// The password callback of OpenSSL: the given text, or none.
int PodajHaslo(char* buf, int size, int, void* user)
{
    const auto* haslo = static_cast<const std::string*>(user);
    const int n = static_cast<int>(haslo->size());
    // A password longer than the buffer fails the read; a shortened one would look like a wrong
    // password. The text is copied without a terminator, as OpenSSL goes by the returned length.
    if (n > size)
        return -1;
    std::copy(haslo->begin(), haslo->end(), buf);
    return n;
}

// The key opens with the password and belongs to the first certificate.
void SprawdzKluczTls(const PemTls& pem, const std::string& haslo)
{
    // The memory BIO reads from pem without copying, so pem has to outlive it. The const_cast is
    // needed for the void pointer of the callback, which just reads the password.
    BIO* kb = BIO_new_mem_buf(pem.klucz.data(), static_cast<int>(pem.klucz.size()));
    EVP_PKEY* klucz = kb ? PEM_read_bio_PrivateKey(kb, nullptr, &PodajHaslo, const_cast<std::string*>(&haslo))
                         : nullptr;
    BIO_free(kb);
    BIO* cb = BIO_new_mem_buf(pem.certyfikat.data(), static_cast<int>(pem.certyfikat.size()));
    X509* cert = cb ? PEM_read_bio_X509(cb, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(cb);
    // Evaluated while both objects still exist. After they are freed, the pointers are tested for
    // null only.
    const bool pasuje = klucz && cert && X509_check_private_key(cert, klucz) == 1;
    EVP_PKEY_free(klucz);
    X509_free(cert);
    // Clears the OpenSSL error queue of this thread, so that a failed read here is not taken for
    // an error of a later TLS operation.
    ERR_clear_error();
    // Throwing starts only now, when everything is freed. The order picks the most basic cause: a
    // key that does not open, then an unreadable certificate, then a pair that does not match.
    if (!klucz)
        throw Error(kBladKluczaTls);
    if (!cert)
        throw Error(kBrakCertyfikatuTlsEdm);
    if (!pasuje)
        throw Error("Klucz prywatny nie należy do certyfikatu TLS");
}

// A value that is empty after trimming counts as not set and gives the default.
std::string Ustawienie(const TQelParamList& z, const char* klucz, const std::string& domyslna)
{
    const std::string v = Trim(z.ReadAsString("P1", klucz));
    return v.empty() ? domyslna : v;
}

} // namespace

PemTls::~PemTls() { WipeString(klucz); }

// Cuts the text after the line that ends the private key, so the key has to come first. With no
// such line everything lands in klucz and certyfikat stays empty, which Init rejects.
PemTls PodzielPemTls(const std::string& pem)
{
    PemTls out;
    std::size_t poczatek = 0;
    bool wKluczu = true;
    while (poczatek < pem.size()) {
        std::size_t koniec = pem.find('\n', poczatek);
        // Moves past the newline so that each line keeps it; a last line without one runs to the
        // end of the text. "A\nB" gives "A\n" from 0 to 2 and "B" from 2 to 3.
        koniec = koniec == std::string::npos ? pem.size() : koniec + 1;
        const std::string linia = pem.substr(poczatek, koniec - poczatek);
        if (wKluczu) {
            out.klucz += linia;
            if (KoniecKlucza(linia))
                wKluczu = false;
        } else {
            out.certyfikat += linia;
        }
        poczatek = koniec;
    }
    return out;
}

PemTlsCzesci::~PemTlsCzesci() { WipeString(klucz); }

// Also sorts out the CAs. Key, certificate, CA gives three separate parts. When the certificate
// stands before the key, both end up in klucz, certyfikat stays empty and the rest goes to ca.
PemTlsCzesci PodzielPemTlsNaCzesci(const std::string& pem)
{
    PemTlsCzesci out;
    std::size_t poczatek = 0;
    // 0: the key, 1: the certificate, 2: the CAs.
    int czesc = 0;
    bool certyfikatZakonczony = false;
    while (poczatek < pem.size()) {
        std::size_t koniec = pem.find('\n', poczatek);
        koniec = koniec == std::string::npos ? pem.size() : koniec + 1;
        const std::string linia = pem.substr(poczatek, koniec - poczatek);
        const bool koniecCertyfikatu = linia.find("-----END CERTIFICATE-----") != std::string::npos;
        if (czesc == 0) {
            out.klucz += linia;
            if (koniecCertyfikatu)
                certyfikatZakonczony = true;
            // A certificate already closed within the key part means that what follows the key can
            // only be CAs, so part 1 is skipped.
            if (KoniecKlucza(linia))
                czesc = certyfikatZakonczony ? 2 : 1;
        } else if (czesc == 1) {
            out.certyfikat += linia;
            if (koniecCertyfikatu)
                czesc = 2;
        } else {
            out.ca += linia;
        }
        poczatek = koniec;
    }
    return out;
}

UstawieniaEdm UstawieniaEdmZIni(const TQelParamList& z)
{
    UstawieniaEdm u;
    u.Host = UstawieniaUslugP1ZIni(z).Host;
    // The default passed is the value the new object already holds, so an unset entry leaves the
    // built-in path or action.
    u.SciezkaTokenuSaml = Ustawienie(z, "EdmTokenSaml", u.SciezkaTokenuSaml);
    u.SciezkaIti41 = Ustawienie(z, "EdmIti41", u.SciezkaIti41);
    u.SciezkaIti43 = Ustawienie(z, "EdmIti43", u.SciezkaIti43);
    u.SciezkaIti18 = Ustawienie(z, "EdmIti18", u.SciezkaIti18);
    u.SciezkaTokenu = Ustawienie(z, "EdmToken", u.SciezkaTokenu);
    u.SciezkaFhir = Ustawienie(z, "EdmFhir", u.SciezkaFhir);
    u.OdbiorcaTokenu = Ustawienie(z, "EdmOdbiorcaTokenu", u.OdbiorcaTokenu);
    u.ZakresFhir = Ustawienie(z, "EdmZakresFhir", u.ZakresFhir);
    u.AkcjaTokenuSaml = Ustawienie(z, "EdmAkcjaTokenuSaml", u.AkcjaTokenuSaml);
    u.AkcjaIti41 = Ustawienie(z, "EdmAkcjaIti41", u.AkcjaIti41);
    u.AkcjaIti43 = Ustawienie(z, "EdmAkcjaIti43", u.AkcjaIti43);
    u.AkcjaIti18 = Ustawienie(z, "EdmAkcjaIti18", u.AkcjaIti18);
    // Only T, in either case and with blanks around it, switches to the older algorithm; an empty
    // or different value keeps SHA-256. The next line treats C14n the same way.
    u.PodpisSha256 = UpperCase(Trim(z.ReadAsString("P1", "EdmPodpisSha1"))) != "T";
    u.PodpisExclusiveC14n = UpperCase(Trim(z.ReadAsString("P1", "EdmPodpisC14n"))) != "T";
    return u;
}

// Paths, actions and signature options come from the first list, the dump folder alone from the
// second.
UstawieniaEdm UstawieniaEdmZIni(const TQelParamList& zmienne, const TQelParamList& ini)
{
    UstawieniaEdm u = UstawieniaEdmZIni(zmienne);
    u.KatalogZrzutow = KatalogZrzutowP1(ini);
    return u;
}

TobjEdmSoap::TobjEdmSoap(UstawieniaEdm ustawienia) : u_(std::move(ustawienia))
{
    if (u_.Host.empty())
        u_.Host = kHostUslugP1;
    // The paths are appended directly to Host, so its closing slashes are removed: "host//"
    // becomes "host".
    while (!u_.Host.empty() && u_.Host.back() == '/')
        u_.Host.pop_back();
}

TobjEdmSoap::~TobjEdmSoap()
{
    // The transport goes first, because its options hold a reference to the certificate; the reset
    // after it then gives up the reference of this object.
    transport_.reset();
    certyfikatTls_.reset();
    WipeString(hasloWss_);
    WipeString(pemWss_);
    WipeString(token_);
}

void TobjEdmSoap::Init(const CertyfikatyEdm& c)
{
    // After a successful Init further calls do nothing, even with other certificates. After a
    // failed one the whole preparation runs again.
    if (zainstalowany_)
        return;
    try {
        if (Trim(c.PemWss).empty() || c.HasloWss.empty())
            throw Error(kBrakCertyfikatuWss);
        if (Trim(c.PemTlsCaly).empty())
            throw Error(kBrakCertyfikatuTlsEdm);
        // An empty TLS password means that the WS-Security password opens the TLS key as well.
        const std::string& hasloTls = c.HasloTls.empty() ? c.HasloWss : c.HasloTls;
        PemTls pem = PodzielPemTls(c.PemTlsCaly);
        if (Trim(pem.certyfikat).empty())
            throw Error(kBrakKluczaTls);
        SprawdzKluczTls(pem, hasloTls);
        std::string numer, nazwa;
        DaneCertyfikatu(pem.certyfikat, hasloTls, numer, nazwa);
        if (Trim(numer).empty() || Trim(nazwa).empty())
            throw Error(kBrakNumeruTls);
        // Shared between this object and the callback in the transport options, so the certificate
        // lives as long as the transport may ask for it.
        auto cert = std::make_shared<HttpClientCertificate>();
        cert->CertPem = pem.certyfikat;
        cert->KeyPem = pem.klucz;
        cert->KeyPassword = hasloTls;
        HttpOptions o = u_.Http;
        o.ClientCertificate = [cert]() -> HttpClientCertificatePtr { return cert; };
        // Members are filled from here on, after the checks have passed, and zainstalowany_ comes
        // last of the state that Wymagaj relies on. A failed check therefore leaves no
        // half-prepared connection.
        transport_ = std::make_unique<CurlHttpTransport>(std::move(o));
        certyfikatTls_ = std::move(cert);
        numerTls_ = numer;
        nazwaTls_ = nazwa;
        pemWss_ = c.PemWss;
        hasloWss_ = c.HasloWss;
        zainstalowany_ = true;
        bladInstalacji_.clear();
    } catch (const std::exception& e) {
        // Kept so that a later call reports through Wymagaj why the preparation failed, instead of
        // the general text.
        bladInstalacji_ = e.what();
        throw;
    }
}

void TobjEdmSoap::Wymagaj() const
{
    if (zainstalowany_)
        return;
    throw Error(bladInstalacji_.empty() ? std::string("Nie przygotowano połączenia z P1") : bladInstalacji_);
}

// Requests of the IHE calls carry the SAML assertion and the token request
// the client assertion: those are never dumped, and neither is the SAML
// token service's answer. FHIR bodies and the other answers carry none.
void TobjEdmSoap::Zrzut(const std::string& nazwa, const std::string& tresc) const
{
    ZapiszZrzutP1(u_.KatalogZrzutow, nazwa, tresc);
}

HttpReply TobjEdmSoap::Wyslij(const HttpRequest& zadanie)
{
    try {
        return transport_->Send(zadanie);
    } catch (const std::exception& e) {
        // Whatever the transport throws leaves here as Error with the same text, so callers have
        // one type to catch.
        lastError_ = e.what();
        throw Error(lastError_);
    }
}

void TobjEdmSoap::PostSoap(const std::string& adres, const std::string& akcja, bool soap12,
                           const std::string& operacja, const std::string& zadanie, std::string& odpowiedz)
{
    operacja_ = operacja;
    lastError_.clear();
    // Emptied first, so a call that fails before an answer arrives does not leave an old one with
    // the caller.
    odpowiedz.clear();
    try {
        Wymagaj();
    } catch (const Error& e) {
        lastError_ = e.what();
        throw;
    }
    HttpRequest r;
    r.Method = "POST";
    r.Url = adres;
    // SOAP 1.2 carries the action as a parameter of the content type, SOAP 1.1 in a SOAPAction
    // header of its own, in quotation marks.
    if (soap12) {
        r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8; action=\"" + akcja + "\""}};
    } else {
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"" + akcja + "\""}};
    }
    r.Body = zadanie;
    const HttpReply odp = Wyslij(r);
    odpowiedz = odp.Body;
    if (operacja != "GenerujToken")
        Zrzut(operacja + "_odpowiedz.xml", odpowiedz);
    // Checked after the body has been handed over and dumped, so the caller still has the answer
    // in odpowiedz when the Error arrives.
    if (odp.Status != 200) {
        lastError_ = "Błąd HTTP " + std::to_string(odp.Status) + " w operacji " + operacja;
        throw Error(lastError_);
    }
}

void TobjEdmSoap::GenerujToken(const std::string& zadanie, std::string& odpowiedz)
{
    PostSoap(u_.Host + u_.SciezkaTokenuSaml, u_.AkcjaTokenuSaml, false, "GenerujToken", zadanie, odpowiedz);
}

void TobjEdmSoap::ZapiszDokument(const std::string& zadanie, std::string& odpowiedz)
{
    PostSoap(u_.Host + u_.SciezkaIti41, u_.AkcjaIti41, true, "ZapiszDokument", zadanie, odpowiedz);
}

void TobjEdmSoap::PobierzDokument(const std::string& zadanie, std::string& odpowiedz)
{
    PostSoap(u_.Host + u_.SciezkaIti43, u_.AkcjaIti43, true, "PobierzDokument", zadanie, odpowiedz);
}

// Goes out as SOAP 1.1, like the token request, while saving and fetching a document use SOAP 1.2.
void TobjEdmSoap::WyszukajDokumenty(const std::string& zadanie, std::string& odpowiedz)
{
    PostSoap(u_.Host + u_.SciezkaIti18, u_.AkcjaIti18, false, "WyszukajDokumenty", zadanie, odpowiedz);
}

void TobjEdmSoap::SignWSS(const std::string& koperta, const std::string& pem, const std::string& haslo,
                          const std::string& referencja)
{
    signedError_.clear();
    const bool ok = PodpiszWSS(koperta, pem, haslo, referencja);
    // Taken before the outcome is examined, so signedData_ always belongs to the latest attempt
    // and not to an earlier signature.
    signedData_ = WynikPodpisu();
    if (!ok) {
        signedError_ = BladPodpisu();
        throw Error(signedError_);
    }
}

void TobjEdmSoap::SignXML(const std::string& pem, const std::string& haslo, const std::string& dokument,
                          const std::vector<std::string>& referencje)
{
    signedError_.clear();
    // The algorithm settings apply to this signature only; SignWSS passes none.
    AlgorytmyPodpisuXML a;
    a.sha256 = u_.PodpisSha256;
    a.exclusiveC14n = u_.PodpisExclusiveC14n;
    const bool ok = PodpiszXMLReferencje(dokument, pem, haslo, referencje, a);
    signedData_ = WynikPodpisu();
    if (!ok) {
        signedError_ = BladPodpisu();
        throw Error(signedError_);
    }
}

void TobjEdmSoap::GenerujTokenJWT(const std::vector<std::string>& linie)
{
    operacja_ = "GenerujTokenJWT";
    lastError_.clear();
    // The old token goes before the new request, so after a failure there is no token and Fhir
    // refuses to send.
    WipeString(token_);
    token_.clear();
    try {
        Wymagaj();
    } catch (const Error& e) {
        lastError_ = e.what();
        throw;
    }
    HttpRequest r;
    r.Method = "POST";
    r.Url = u_.Host + u_.SciezkaTokenu;
    r.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    // Each line is "name=value" and is split at the first equals sign, so the value may contain
    // more of them: "a=b=c" gives the name a and the value "b=c", each encoded separately. A line
    // without the sign is encoded whole.
    for (const std::string& linia : linie) {
        const std::size_t rowna = linia.find('=');
        if (!r.Body.empty())
            r.Body += '&';
        r.Body += rowna == std::string::npos ? PercentEncode(linia)
                                             : PercentEncode(linia.substr(0, rowna)) + "=" +
                                                   PercentEncode(linia.substr(rowna + 1));
    }
    HttpReply odp;
    try {
        odp = Wyslij(r);
    } catch (...) {
        // The body carries the client assertion, so it is wiped on this path as well as after a
        // successful send.
        WipeString(r.Body);
        throw;
    }
    WipeString(r.Body);
    std::string token;
    if (odp.Status == 200) {
        try {
            const auto j = nlohmann::json::parse(odp.Body);
            // An answer that is not JSON, not an object or without a text token leaves token
            // empty, and all of these end in the same error below.
            if (j.is_object() && j.contains("access_token") && j["access_token"].is_string())
                token = j["access_token"].get<std::string>();
        } catch (const std::exception&) {
        }
    }
    // The answer holds the token too. Wiping the body leaves odp.Status intact for the message
    // that follows.
    WipeString(odp.Body);
    if (token.empty()) {
        lastError_ = odp.Status == 200 ? std::string("Niepoprawna odpowiedź z P1: brak tokenu dostępu")
                                       : "Odmowa wydania tokenu dostępu P1 (HTTP " + std::to_string(odp.Status) + ")";
        throw Error(lastError_);
    }
    token_ = std::move(token);
}

// Takes the complete address from the caller and does not put Host before it. An HTTP status other
// than 200 is no error here: it is returned with the body for the caller to judge, unlike in
// PostSoap.
OdpowiedzFhir TobjEdmSoap::Fhir(const std::string& metoda, const std::string& adres, const std::string& tresc,
                                const std::string& operacja)
{
    operacja_ = operacja;
    lastError_.clear();
    try {
        Wymagaj();
        if (token_.empty())
            throw Error("Brak tokenu dostępu P1");
    } catch (const Error& e) {
        lastError_ = e.what();
        throw;
    }
    HttpRequest r;
    r.Method = metoda;
    r.Url = adres;
    // Authorization must stay the second header, since the wiping below reaches it as Headers[1].
    // Content-Type is appended after it and does not move it.
    r.Headers = {{"Accept", "application/fhir+xml"}, {"Authorization", "Bearer " + token_}};
    if (metoda == "POST" || metoda == "PUT") {
        r.Headers.emplace_back("Content-Type", "application/fhir+json; charset=utf-8");
        r.Body = tresc;
    }
    HttpReply odp;
    try {
        odp = Wyslij(r);
    } catch (...) {
        WipeString(r.Headers[1].second);
        throw;
    }
    WipeString(r.Headers[1].second);
    // GET and DELETE have no body, so they leave just the dump of the answer.
    if (!r.Body.empty())
        Zrzut(operacja + "_zadanie.json", r.Body);
    Zrzut(operacja + "_odpowiedz.xml", odp.Body);
    // The body is returned in Base64, so the caller has to decode it before reading the XML.
    return {odp.Status, EncodeBase64(odp.Body)};
}

OdpowiedzFhir TobjEdmSoap::ZDMPost(const std::string& adres, const std::string& tresc, const std::string& operacja)
{
    return Fhir("POST", adres, tresc, operacja);
}

OdpowiedzFhir TobjEdmSoap::ZDMPut(const std::string& adres, const std::string& tresc, const std::string& operacja)
{
    return Fhir("PUT", adres, tresc, operacja);
}

OdpowiedzFhir TobjEdmSoap::ZDMGet(const std::string& adres, const std::vector<std::string>& zapytanie,
                                  const std::string& operacja)
{
    std::string url = adres;
    // The first parameter is joined with a question mark and the later ones with an ampersand, so
    // adres must not carry a query already. The lines "id=5", "" and "x" give "?id=5&x"; blank
    // lines are skipped without using up the question mark.
    char laczenie = '?';
    for (const std::string& linia : zapytanie) {
        if (Trim(linia).empty())
            continue;
        const std::size_t rowna = linia.find('=');
        url += laczenie;
        url += rowna == std::string::npos
                   ? PercentEncode(linia)
                   : PercentEncode(linia.substr(0, rowna)) + "=" + PercentEncode(linia.substr(rowna + 1));
        laczenie = '&';
    }
    return Fhir("GET", url, {}, operacja);
}

OdpowiedzFhir TobjEdmSoap::ZDMDelete(const std::string& adres, const std::string& operacja)
{
    return Fhir("DELETE", adres, {}, operacja);
}

} // namespace qel::p1
