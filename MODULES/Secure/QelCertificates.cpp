/*
 * Turns PEM, PKCS#12 or DER bytes into TCertyfikat objects, formats certificate fields as text,
 * and lists and opens the entries of a certificate store. Data passes from the format readers
 * through Zloz or directly into a TCertyfikat, which takes over the raw OpenSSL pointers. Opening
 * a store entry is a second step after listing: the list holds certificates for display, and
 * OtworzPozycje later reads the file again or asks the token for the key, unless listing already
 * had to open the file. The readers also share OpenSSL's per-thread error queue, so they clear it
 * around calls whose failures are expected.
 */
#include "QelCertificates.h"

#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelPkcs11.h"
#include "QelUserInteraction.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qel {

namespace {

constexpr const char* kBladOdczytu = "Błąd odczytu certyfikatu";

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

// The BIO is a read-only view of the string's bytes, not a copy, so data must outlive the returned
// pointer and stay unchanged meanwhile. Each call starts again at the first byte.
BioPtr MemBio(const std::string& data)
{
    return BioPtr(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
}

std::string BioText(BIO* bio)
{
    char* p = nullptr;
    // p points into memory the BIO owns and n is its length, so the text is copied out before the
    // BIO can be freed.
    const long n = BIO_get_mem_data(bio, &p);
    return std::string(p, static_cast<std::size_t>(n));
}

// The password callback of the PEM readers: the given password, never a question.
int PemPassword(char* buf, int size, int, void* u)
{
    const auto* pass = static_cast<const std::string*>(u);
    if (pass == nullptr)
        return -1;
    const int n = std::min<int>(size, static_cast<int>(pass->size()));
    std::copy_n(pass->data(), n, buf);
    return n;
}

// Of the certificates read, the one matching the key leads; the others are the chain.
CertyfikatPtr Zloz(EVP_PKEY* key, std::vector<X509*> certs)
{
    if (certs.empty()) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    std::size_t lead = 0;
    if (key != nullptr) {
        for (std::size_t i = 0; i < certs.size(); ++i) {
            if (X509_check_private_key(certs[i], key) == 1) {
                lead = i;
                break;
            }
        }
        // Each certificate that does not match leaves an error in the queue, although a mismatch
        // is normal here.
        ERR_clear_error();
    }
    X509* cert = certs[lead];
    certs.erase(certs.begin() + static_cast<std::ptrdiff_t>(lead));
    return std::make_unique<TCertyfikat>(cert, key, std::move(certs));
}

// Makes two passes over the data, first for certificates and then for the key, so their order in
// the text does not matter. On null, kod is never 0; on success it is 0.
CertyfikatPtr ReadPem(const std::string& data, const std::string& haslo, unsigned long& kod)
{
    kod = 0;
    ERR_clear_error();
    std::vector<X509*> certs;
    {
        auto bio = MemBio(data);
        while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            certs.push_back(c);
        ERR_clear_error();   // the end of the data reads as an error
    }
    EVP_PKEY* key = nullptr;
    // The marker has no BEGIN or algorithm prefix, so it matches "RSA PRIVATE KEY-----" and
    // "ENCRYPTED PRIVATE KEY-----" alike. Data without it is accepted as a certificate with no
    // key.
    if (data.find("PRIVATE KEY-----") != std::string::npos) {
        auto bio = MemBio(data);
        std::string pass = haslo;
        key = PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPassword, &pass);
        WipeString(pass);
        if (key == nullptr) {
            // Must be read before the queue is cleared below. If OpenSSL recorded nothing, 1
            // stands in so that the caller still sees a nonzero code.
            kod = ERR_peek_last_error();
            if (kod == 0)
                kod = 1;
            for (X509* c : certs)
                X509_free(c);
            ERR_clear_error();
            return nullptr;
        }
    }
    if (certs.empty()) {
        // The queue was emptied after the certificate loop, so the code is built by hand, the same
        // one OpenSSL gives when it finds no PEM block.
        kod = ERR_PACK(ERR_LIB_PEM, 0, PEM_R_NO_START_LINE);
        EVP_PKEY_free(key);
        return nullptr;
    }
    return Zloz(key, std::move(certs));
}

// Has three outcomes that callers rely on: null when the data is not PKCS#12 at all, an Error when
// it is but cannot be opened or holds no certificate, and otherwise the certificate with its key,
// if there is one, and its chain.
CertyfikatPtr ReadPkcs12(const std::string& data, const std::string& haslo)
{
    ERR_clear_error();
    auto bio = MemBio(data);
    PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
    if (p12 == nullptr)
        return nullptr;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    const int ok = PKCS12_parse(p12, haslo.c_str(), &key, &cert, &ca);
    PKCS12_free(p12);
    if (ok != 1 || cert == nullptr) {
        EVP_PKEY_free(key);
        X509_free(cert);
        sk_X509_pop_free(ca, X509_free);
        ERR_clear_error();
        throw Error(kBladOdczytu);
    }
    std::vector<X509*> chain;
    // Shifting moves each pointer out of the stack into the vector, in order, so afterwards just
    // the empty stack is freed and not the certificates.
    while (ca != nullptr && sk_X509_num(ca) > 0)
        chain.push_back(sk_X509_shift(ca));
    sk_X509_free(ca);
    return std::make_unique<TCertyfikat>(cert, key, std::move(chain));
}

TDateTime AsnTimeToLocal(const ASN1_TIME* t)
{
    std::tm tm{};
    if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    // The ASN.1 time is in UTC, hence timegm; mktime would take the fields as local time and shift
    // the result. For a zone one hour ahead, 12:00:00 UTC comes out as 13:00:00. A missing or
    // unparsable time gives 0.
    const std::time_t utc = timegm(&tm);
    std::tm local{};
    localtime_r(&utc, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

std::string NameEntry(const X509* cert, bool wystawca, int nid)
{
    if (cert == nullptr)
        return {};
    const X509_NAME* name = wystawca ? X509_get_issuer_name(cert) : X509_get_subject_name(cert);
    // Searching from -1 starts before the first entry, so when a name repeats an attribute the
    // first occurrence is used.
    const int idx = X509_NAME_get_index_by_NID(name, nid, -1);
    if (idx < 0)
        return {};
    const ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, idx));
    unsigned char* utf8 = nullptr;
    // Names may be stored in several ASN.1 string types; this converts them to UTF-8 in a buffer
    // OpenSSL allocates, which has to be released with OPENSSL_free.
    const int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0)
        return {};
    std::string out(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(n));
    OPENSSL_free(utf8);
    return out;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Certificates of a PKCS#12 file that can be read without its password
// (certificate bags outside encrypted containers), and whether it holds a key.
std::vector<X509*> OpenPkcs12Certs(const std::string& data, bool& hasKey)
{
    hasKey = false;
    std::vector<X509*> out;
    auto bio = MemBio(data);
    PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
    if (p12 == nullptr) {
        ERR_clear_error();
        return out;
    }
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
    for (int i = 0; safes != nullptr && i < sk_PKCS7_num(safes); ++i) {
        PKCS7* p7 = sk_PKCS7_value(safes, i);
        if (OBJ_obj2nid(p7->type) == NID_pkcs7_encrypted) {
            // Encrypted certificate bags: only the key bag tells the file apart.
            continue;
        }
        if (OBJ_obj2nid(p7->type) != NID_pkcs7_data)
            continue;
        STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(p7);
        for (int j = 0; bags != nullptr && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
            const int nid = PKCS12_SAFEBAG_get_nid(bag);
            // A shrouded key bag keeps its key encrypted, but its type is readable, which is
            // enough to know that a key is there.
            if (nid == NID_pkcs8ShroudedKeyBag || nid == NID_keyBag)
                hasKey = true;
            if (nid == NID_certBag && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
                // get1 hands over a reference of our own, so the certificate survives the freeing
                // of the bags below.
                if (X509* c = PKCS12_SAFEBAG_get1_cert(bag))
                    out.push_back(c);
            }
        }
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(safes, PKCS7_free);
    PKCS12_free(p12);
    ERR_clear_error();
    return out;
}

// Takes over one reference held by the caller; a caller that still needs its own must raise the
// count first.
std::shared_ptr<X509> Shared(X509* c)
{
    return std::shared_ptr<X509>(c, X509_free);
}

} // namespace

TCertyfikat::TCertyfikat(X509* cert, EVP_PKEY* key, std::vector<X509*> chain)
    : cert_(cert), key_(key), chain_(std::move(chain))
{
}

TCertyfikat::~TCertyfikat()
{
    X509_free(cert_);
    EVP_PKEY_free(key_);
    for (X509* c : chain_)
        X509_free(c);
}

// Tries PEM, then PKCS#12, then DER. A PKCS#12 file with a wrong password throws inside ReadPkcs12
// and never reaches the DER attempt; only data that is not PKCS#12 falls through. A bare DER
// certificate has no key and ignores the password.
CertyfikatPtr OdczytajCertyfikatDowolny(const std::string& data, const std::string& haslo)
{
    if (data.empty())
        throw Error(kBladOdczytu);
    if (data.find("-----BEGIN") != std::string::npos) {
        unsigned long kod = 0;
        auto cert = ReadPem(data, haslo, kod);
        if (!cert)
            throw Error(kBladOdczytu);
        return cert;
    }
    if (auto cert = ReadPkcs12(data, haslo))
        return cert;
    ERR_clear_error();
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    X509* der = d2i_X509(nullptr, &p, static_cast<long>(data.size()));
    if (der == nullptr) {
        ERR_clear_error();
        throw Error(kBladOdczytu);
    }
    return std::make_unique<TCertyfikat>(der, nullptr);
}

CertyfikatPtr OdczytajCertyfikatPem(const std::string& data, const std::string& haslo, unsigned long& kodBledu)
{
    return ReadPem(data, haslo, kodBledu);
}

std::string NumerSeryjny(const X509* cert)
{
    const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Each byte gives two digits, high half first: the bytes 0x0A 0x3F become "0A 3F".
    for (int i = 0; i < serial->length; ++i) {
        if (i > 0)
            out += ' ';
        out += hex[serial->data[i] >> 4];
        out += hex[serial->data[i] & 0x0F];
    }
    return out;
}

std::string NazwaPowszechna(const X509* cert, bool wystawca) { return NameEntry(cert, wystawca, NID_commonName); }

std::string Organizacja(const X509* cert, bool wystawca) { return NameEntry(cert, wystawca, NID_organizationName); }

std::string NazwaX509(const X509* cert, bool wystawca)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    const X509_NAME* name = wystawca ? X509_get_issuer_name(cert) : X509_get_subject_name(cert);
    // Dropping ESC_MSB from the RFC 2253 flags keeps letters outside ASCII as UTF-8; otherwise "ł"
    // would be printed as "\C5\82".
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return BioText(bio.get());
}

TDateTime WaznyOd(const X509* cert) { return AsnTimeToLocal(X509_get0_notBefore(cert)); }

TDateTime WaznyDo(const X509* cert) { return AsnTimeToLocal(X509_get0_notAfter(cert)); }

bool WaznyWChwili(const X509* cert, long long chwila)
{
    std::time_t t = static_cast<std::time_t>(chwila);
    // X509_cmp_time returns -1 for a time earlier than or equal to t, 1 for a later one and 0 on
    // error. So the moment equal to notBefore counts as valid, the moment equal to notAfter does
    // not, and an unreadable date makes the answer false.
    return X509_cmp_time(X509_get0_notBefore(cert), &t) < 0 && X509_cmp_time(X509_get0_notAfter(cert), &t) > 0;
}

std::string OpisNiewaznosci(const X509* cert)
{
    // Writes the times in UTC and says so, unlike WaznyOd and WaznyDo, which convert to local
    // time.
    auto text = [](const ASN1_TIME* t) {
        std::tm tm{};
        if (ASN1_TIME_to_tm(t, &tm) != 1)
            return std::string("?");
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
        return std::string(buf);
    };
    return "Certyfikat jest nieważny (ważny od " + text(X509_get0_notBefore(cert)) + " do " +
           text(X509_get0_notAfter(cert)) + ")";
}

std::string PemZKluczemSzyfrowanym(const TCertyfikat& cert, const std::string& haslo)
{
    if (haslo.empty())
        throw Error("Brak hasła certyfikatu");
    if (!cert.HasKey())
        throw Error(kBladOdczytu);
    BioPtr bio(BIO_new(BIO_s_mem()));
    std::string pass = haslo;
    // Key and certificate go into the same BIO, so the order of the two writes is the order in the
    // text. The password is passed explicitly with its length, so no callback is needed.
    const int ok = PEM_write_bio_PKCS8PrivateKey(bio.get(), cert.Key(), EVP_aes_256_cbc(), pass.data(),
                                                 static_cast<int>(pass.size()), nullptr, nullptr);
    WipeString(pass);
    if (ok != 1 || PEM_write_bio_X509(bio.get(), cert.Cert()) != 1) {
        ERR_clear_error();
        throw Error(kBladOdczytu);
    }
    return BioText(bio.get());
}

// --- the store -----------------------------------------------------------------

std::vector<PozycjaMagazynu> CertyfikatyMagazynu(const UstawieniaMagazynu& ustawienia)
{
    std::vector<PozycjaMagazynu> out;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!ustawienia.katalogCertyfikatow.empty() && fs::is_directory(ustawienia.katalogCertyfikatow, ec)) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(ustawienia.katalogCertyfikatow, ec)) {
            if (!e.is_regular_file(ec))
                continue;
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (ext == ".p12" || ext == ".pfx" || ext == ".pem")
                files.push_back(e.path());
        }
        // Directory iteration has no defined order; sorting keeps the positions in the list stable
        // between calls.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string data = ReadFile(path);
            PozycjaMagazynu p;
            p.rodzaj = PozycjaMagazynu::Rodzaj::Plik;
            p.sciezka = path.string();
            if (data.find("-----BEGIN") != std::string::npos) {
                auto bio = MemBio(data);
                X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
                ERR_clear_error();
                if (c == nullptr)
                    continue;
                p.cert = Shared(c);
                p.kluczPrywatny = data.find("PRIVATE KEY-----") != std::string::npos;
            } else {
                bool hasKey = false;
                auto certs = OpenPkcs12Certs(data, hasKey);
                // No certificate could be read openly, so the file has to be opened with a
                // password: first the one in the settings, then, if allowed, one the user types. A
                // failed attempt is swallowed and the file is skipped, so one bad file does not
                // stop the listing.
                if (certs.empty()) {
                    CertyfikatPtr opened;
                    if (!ustawienia.hasloPlikow.empty()) {
                        try {
                            opened = ReadPkcs12(data, ustawienia.hasloPlikow);
                        } catch (const Error&) {
                        }
                    }
                    std::string haslo;
                    if (!opened && (!ustawienia.pytajOHaslo ||
                                    !AskSecret("Hasło certyfikatu " + path.filename().string() + " :", haslo)))
                        continue;
                    if (!opened) {
                        try {
                            opened = ReadPkcs12(data, haslo);
                        } catch (const Error&) {
                        }
                    }
                    WipeString(haslo);
                    if (!opened)
                        continue;
                    // The opened object and the shared pointer each free the certificate when they
                    // go, so the count is raised to give each its own reference.
                    X509_up_ref(opened->Cert());
                    p.cert = Shared(opened->Cert());
                    // Has to come before the move on the next line, which leaves opened empty.
                    p.kluczPrywatny = opened->HasKey();
                    p.otwarty = std::move(opened);
                    out.push_back(std::move(p));
                    continue;
                }
                // The first certificate is the holder's in the files the
                // issuers hand out; the others are their CA certificates.
                p.cert = Shared(certs.front());
                // The shared pointer took over the first certificate; the rest are not kept in the
                // entry and are released here.
                for (std::size_t i = 1; i < certs.size(); ++i)
                    X509_free(certs[i]);
                p.kluczPrywatny = hasKey;
            }
            out.push_back(std::move(p));
        }
    }
    for (const auto& module : ustawienia.modulyPkcs11) {
        auto tokenCerts = CertyfikatyTokenow(module);
        for (auto& p : tokenCerts)
            out.push_back(std::move(p));
    }
    return out;
}

WierszCertyfikatu WierszDla(const PozycjaMagazynu& pozycja, int lp)
{
    WierszCertyfikatu w;
    const X509* c = pozycja.cert.get();
    w.Lp = lp;
    // With two digits per byte and a blank between, 50 characters hold exactly 17 bytes (17 * 2 +
    // 16), so the cut never splits a pair. pozycja.cert must be set, as NumerSeryjny dereferences
    // it.
    w.ID = NumerSeryjny(c).substr(0, 50);
    w.Dla = NazwaPowszechna(c);
    if (w.Dla.empty())
        w.Dla = Organizacja(c);
    w.Przez = NazwaPowszechna(c, true);
    if (w.Przez.empty())
        w.Przez = Organizacja(c, true);
    w.Dla = w.Dla.substr(0, 50);
    w.Przez = w.Przez.substr(0, 50);
    w.WazneOd = WaznyOd(c);
    w.WazneDo = WaznyDo(c);
    w.KluczPrywatny = pozycja.kluczPrywatny;
    w.OpisKlucza = pozycja.kluczPrywatny ? "Jest klucz prywatny" : "Brak klucza prywatnego";
    return w;
}

namespace {

// A null podaneHaslo means the user is asked; otherwise the given password is used without a
// question. Null comes back both when the question is cancelled and when a file read here turns
// out to hold no private key.
CertyfikatPtr OtworzPlik(const PozycjaMagazynu& pozycja, const std::string* podaneHaslo)
{
    // The file was already opened during listing, so nothing is read or asked again. The caller
    // gets a separate TCertyfikat whose destructor will free what it holds, hence the extra
    // reference on the certificate, the key and each chain member; the entry can be opened
    // repeatedly.
    if (pozycja.otwarty) {
        const TCertyfikat& o = *pozycja.otwarty;
        X509_up_ref(o.Cert());
        if (o.Key() != nullptr)
            EVP_PKEY_up_ref(o.Key());
        std::vector<X509*> chain;
        for (X509* c : o.Chain()) {
            X509_up_ref(c);
            chain.push_back(c);
        }
        return std::make_unique<TCertyfikat>(o.Cert(), o.Key(), std::move(chain));
    }
    std::string haslo;
    const std::string name = std::filesystem::path(pozycja.sciezka).filename().string();
    const std::string data = ReadFile(pozycja.sciezka);
    const bool pem = data.find("-----BEGIN") != std::string::npos;
    // A PEM key in clear needs no password.
    const bool needsPassword = !pem || data.find("ENCRYPTED") != std::string::npos;
    if (needsPassword && podaneHaslo != nullptr)
        haslo = *podaneHaslo;
    else if (needsPassword && !AskSecret("Hasło certyfikatu " + name + " :", haslo))
        return nullptr;
    CertyfikatPtr cert;
    try {
        cert = OdczytajCertyfikatDowolny(data, haslo);
    } catch (const Error&) {
        WipeString(haslo);
        throw Error("Błędne hasło certyfikatu " + name);
    }
    // The password is wiped on both paths, here and in the handler above, before the function is
    // left.
    WipeString(haslo);
    if (!cert->HasKey())
        return nullptr;
    return cert;
}

} // namespace

CertyfikatPtr OtworzPozycje(const PozycjaMagazynu& pozycja)
{
    if (pozycja.rodzaj == PozycjaMagazynu::Rodzaj::Token)
        return OtworzKluczTokenu(pozycja);
    return OtworzPlik(pozycja, nullptr);
}

// For a token haslo is not used; for a file its address is passed on, so even an empty password
// counts as given and suppresses the question.
CertyfikatPtr OtworzPozycje(const PozycjaMagazynu& pozycja, const std::string& haslo)
{
    if (pozycja.rodzaj == PozycjaMagazynu::Rodzaj::Token)
        return OtworzKluczTokenu(pozycja);
    return OtworzPlik(pozycja, &haslo);
}

} // namespace qel
