/*
 * Writes the demonstration's medical events, two prescriptions, pools of prescription numbers, and
 * certificates for the firm and a doctor. The events and prescriptions build on visits already in
 * RUCHPRZYCHODNI and add nothing when there are too few. The two certificate functions share a key
 * file in the given folder: AddDemoP1Settings creates it when absent and AddDemoDoctorCertificate
 * only loads it, so in a new folder the settings come first. DemoCertificate builds each
 * certificate with OpenSSL, and its PEM text and password are stored in protected form. The rows
 * go through the caller's transaction.
 */
#include "UpdaterDemoP1.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "QelText.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

namespace fs = std::filesystem;
using namespace demo;

// Works on the earliest visit, and returns without writing when there is none. The encounter has
// to be made before the procedures and the diagnosis, since they carry its identifier.
void AddDemoMedicalEvents(Transaction& tr, int office, int doctor) {
    Statement st(tr, "SELECT FIRST 1 ID_NFZ, PACJENT, POBYT, PRZ_DATA FROM RUCHPRZYCHODNI ORDER BY PRZ_DATA");
    ResultSet rs = st.Open();
    if (!rs.Next())
        return;
    const std::int64_t visit = rs.Value(0).AsInteger();
    const std::int64_t patient = rs.Value(1).AsInteger();
    const std::int64_t stay = rs.Value(2).AsInteger();
    const TDateTime when = rs.Value(3).AsDateTime();
    const std::string key = std::to_string(visit);
    // Incremented before use, so the first resource is 1001. When both procedures below are found,
    // the patient is 1001, the encounter 1002, the procedures 1003 and 1004, and the condition
    // 1005.
    int resource = 1000;
    // Writes one event row and returns its resource identifier. An empty encounter means that the
    // event is the encounter itself, so its own identifier goes into ZDARZENIE. An empty other is
    // stored as NULL. GLOWNY_KLUCZ is the visit's key for all the events, the patient's included.
    auto event = [&](const char* kind, const std::string& source, int lp, const char* type, const std::string& encounter,
                     const char* profile, const std::string& other, double minutes) {
        const std::string id = std::to_string(++resource);
        // A minimal FHIR answer, stored in DANE as Base64. Its versionId of 1 has to agree with
        // the WERSJA of 1 in the row.
        const std::string answer = std::string("<") + type + " xmlns=\"http://hl7.org/fhir\"><id value=\"" + id +
                                   "\"/><meta><versionId value=\"1\"/></meta></" + type + ">";
        // Dates are counted in days of 1440 minutes, so for a visit at 10:00 a minutes value of 30
        // gives a version dated 10:30.
        ExecuteSql(tr,
                   "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
                   "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, WYSLANO, DANE, INNE) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 'RPR', ?, '{}', ?, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(patient), Variant(std::string(kind)),
                    Variant(source), Variant(lp), Variant(std::string(type)), Variant(id),
                    Variant::FromDateTime(when + minutes / 1440.0),
                    Variant(std::string("https://ezdrowie.gov.pl/fhir/StructureDefinition/") + profile),
                    Variant(encounter.empty() ? id : encounter), Variant(key), Variant(EncodeBase64Utf8(answer)),
                    other.empty() ? Variant() : Variant(other)});
        return id;
    };
    // No encounter exists yet, so "0" is passed; an empty text would put the patient's own
    // identifier in the encounter's place.
    event("PAC", std::to_string(patient), 0, "Patient", "0", "PLPatient", "", 30);
    const std::string encounter = event("RPR", key, 0, "Encounter", "", "PLMedicalEvent", "", 31);
    for (const char* symbol : {"BL", "EKG"}) {
        // A symbol missing from PROCEDURY is skipped whole: it gets no history row and no event,
        // and uses up no resource number.
        const Variant procedure = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM PROCEDURY WHERE SYMBOL = ?",
                                             {Variant(std::string(symbol))});
        const Variant type = QueryValue(tr, "SELECT FIRST 1 TYP FROM PROCEDURY WHERE SYMBOL = ?",
                                        {Variant(std::string(symbol))});
        if (procedure.IsNull())
            continue;
        const int record = NewKey(tr, "DAJ_HISTORIA");
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, OSOBA, DATA, TYP, PROCEDURA, ILOSC, DOKASY, "
                   "WIZYTA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 'T', 1, 1, CURRENT_TIMESTAMP)",
                   {Variant(record), Variant(patient), Variant(stay), Variant(office), Variant(doctor),
                    Variant::FromDateTime(when), type, procedure});
        event("PRC", std::to_string(record), 0, "Procedure", encounter, "PLMedicalEventProcedure", "", 32);
    }
    event("CHR1", key, 1, "Condition", encounter, "PLMedicalEventDiagnosis", "CHR1, J06.9 : Ostre zakażenie górnych "
          "dróg oddechowych, nieokreślone", 33);
}

// Both prescriptions belong to one patient, found by a fixed PESEL, and follow her visits to this
// office by date. She needs two such visits, and the check comes before the first insert, so with
// fewer nothing is written. Further visits get an eWUŚ row but no prescription.
void AddDemoPrescriptions(Transaction& tr, int office, int doctor) {
    struct Wizyta { int pobyt; int pacjent; TDateTime data; };
    std::vector<Wizyta> wizyty;
    {
        Statement st(tr, "SELECT R.POBYT, R.PACJENT, R.PRZ_DATA FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON "
                         "P.KLUCZ = R.PACJENT WHERE P.PESEL = '56071412365' AND R.ZAKLAD = ? ORDER BY R.PRZ_DATA");
        st.SetParams({Variant(office)});
        ResultSet rs = st.Open();
        while (rs.Next())
            wizyty.push_back({static_cast<int>(rs.Value(0).AsInteger()), static_cast<int>(rs.Value(1).AsInteger()),
                              rs.Value(2).AsDateTime()});
    }
    if (wizyty.size() < 2)
        return;
    // Her insurance confirmed in eWUŚ on the days of her visits and on the
    // demo's own day, as the prescriptions' headers show it.
    for (const Wizyta& w : wizyty)
        ExecuteSql(tr, "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, '11', 1, CURRENT_TIMESTAMP)",
                   {Variant(w.pacjent), Variant::FromDateTime(w.data)});
    // RDB$DATABASE is Firebird's table of a single row; selecting from it lets an insert of plain
    // values carry a condition, so one row or none is added.
    ExecuteSql(tr, "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, UTWORZYL, UTWORZONO) "
                   "SELECT ?, CURRENT_TIMESTAMP, '11', 1, CURRENT_TIMESTAMP FROM RDB$DATABASE WHERE NOT EXISTS "
                   "(SELECT 1 FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND DATA_CWU = CURRENT_TIMESTAMP)",
               {Variant(wizyty[0].pacjent), Variant(wizyty[0].pacjent)});
    // Returns the key that the RECEPTY rows carry in RECEPTA. The document number in the statement
    // is the same PESEL as in the visit query, so both have to change together.
    auto naglowek = [&](const Wizyta& w, int lp) {
        const int klucz = NewKey(tr, "DAJ_NAGLOWEKRECEPTY");
        ExecuteSql(tr,
                   "INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, TYPRECEPTY, "
                   "DATAWYSTAWIENIA, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA, CHOROBAPRZEWLEKLA, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, 1, ?, '8', ?, '56071412365', 'P', ?, 'X', 'X', 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(klucz), Variant(lp), Variant(w.pacjent), Variant(w.pobyt), Variant(office),
                    Variant(doctor), Variant::FromDateTime(w.data), Variant(kDemoNfzBranch)});
        return klucz;
    };
    // Shared by the four lines of the first prescription; each text joined to it has to give 21
    // values in this order.
    const char* kolumny = "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, STRONA, TYPKODU, KOD, KOD_KRESKOWY, NAZWAIOPIS, "
                          "NAZWA, OPAK, DAWKA, POSTAC, WOPAKOWANIU, IDPROD, ILOSC, JM, DAWKOWANIE, ODPLATNOSC, R365, "
                          "UTWORZYL, UTWORZONO) ";
    const int pierwsza = naglowek(wizyty[0], 1);
    const Variant rp(pierwsza), pobyt(wizyty[0].pobyt);
    // The Pharmindex package, as the drug base describes it.
    ExecuteSql(tr, std::string(kolumny) +
                       "SELECT ?, 1, ?, 1, 'PHI', CAST(PACKAGEID AS VARCHAR(25)), COALESCE(EAN14, DRUGEAN), "
                       "SUBSTRING(DRUGFULLNAME || ', ' || DRUGFORM || ', ' || DRUGDOSAGE || ', opak.' || DRUGPACKAGE "
                       "FROM 1 FOR 120), SUBSTRING(DRUGFULLNAME FROM 1 FOR 80), SUBSTRING(DRUGPACKAGE FROM 1 FOR 40), "
                       "SUBSTRING(DRUGDOSAGE FROM 1 FOR 30), SUBSTRING(DRUGFORM FROM 1 FOR 30), "
                       "SUBSTRING(DRUGPACKAGE FROM 1 FOR 30), NULL, '1', 'Opk', '1 tabl. rano', '100', 'N', 1, "
                       "CURRENT_TIMESTAMP FROM PHI_DRUGFORMS WHERE PACKAGEID = 400201",
               {rp, pobyt});
    // The BAZYL register's drug and the ministry list's one.
    ExecuteSql(tr, std::string(kolumny) +
                       "VALUES (?, 2, ?, 1, 'BAZYL', 'B0004', NULL, 'Panadol, tabl., 500 mg, opak.24 szt.', 'Panadol', "
                       "'24 szt.', '500 mg', 'tabl.', '24 szt.', NULL, '1', 'Opk', '1 tabl. do 4 x dziennie', '100', "
                       "'N', 1, CURRENT_TIMESTAMP)",
               {rp, pobyt});
    // Two packages of 60 tablets at two a day last 60 days.
    ExecuteSql(tr, std::string(kolumny) +
                       "VALUES (?, 3, ?, 1, 'MZREF', '5909990012345', '5909990012345', 'Metformax 500, opak.60 tabl.', "
                       "'Metformax 500', '60 tabl.', '500 mg', 'tabletki', '60 tabl.', NULL, '2', 'Opk', "
                       "'1 tabl. 2 x dziennie', 'R', 'N', 1, CURRENT_TIMESTAMP)",
               {rp, pobyt});
    // The medicinal product of the register.
    ExecuteSql(tr, std::string(kolumny) +
                       "SELECT ?, 4, ?, 1, 'PRL', IDOPAK, EAN, SUBSTRING(NAZWAPRODUKTU || ', ' || POSTAC || ', ' || "
                       "MOC || ', opak.' || WIELKOSC || ' ' || JM FROM 1 FOR 120), SUBSTRING(NAZWAPRODUKTU FROM 1 FOR "
                       "80), WIELKOSC || ' ' || JM, SUBSTRING(MOC FROM 1 FOR 30), SUBSTRING(POSTAC FROM 1 FOR 30), "
                       "WIELKOSC || ' ' || JM, IDPROD, '1', 'Opk', '1 tabl. 3 x dziennie', '100', 'N', 1, "
                       "CURRENT_TIMESTAMP FROM PRODUKTY_LECZNICZE WHERE EAN = '5909990000011'",
               {rp, pobyt});
    // The compounded ointment of the office's recipes.
    const int druga = naglowek(wizyty[1], 1);
    // Has a column list of its own, because a compounded drug takes the recipe's text in place of
    // a code and a package. Without that recipe in the table the header just written stays without
    // a line.
    ExecuteSql(tr,
               "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, STRONA, NAZWAIOPIS, RECEPTURA, NAZWA_PSYCHO, "
               "SUBST_CZ_ILOSC, SUBST_CZ_JEDN, ILOSC, JM, DAWKOWANIE, ODPLATNOSC, R365, UTWORZYL, UTWORZONO) "
               "SELECT ?, 1, ?, 1, NAZWA, RECEPTURA, 'Acidum salicylicum', 1, 'g', '1', 'Opk', "
               "'2 x dziennie na skórę', '100', 'N', 1, CURRENT_TIMESTAMP FROM RECEPTURYRECEPTY WHERE IDENT = 'MASCSAL'",
               {Variant(druga), Variant(wizyty[1].pobyt)});
}

namespace {

// A self-signed certificate of that name made for this demo alone (P1 does
// not know it): its key encrypted with the password, then the certificate, as
// PEM; the serial number in hexadecimal.
std::string DemoCertificate(const std::string& password, std::string& serial,
                            const char* commonName = "Przychodnia Demonstracyjna (demonstracja, nie dla P1)") {
    // The three handles are made before any check and freed once after the lambda. OpenSSL's free
    // functions accept null, so a failed allocation needs no path of its own.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    // The lambda runs at once, so an early return inside it still reaches the cleanup below.
    const bool ok = [&] {
        if (!key || !cert || !bio)
            return false;
        unsigned char random[8];
        if (RAND_bytes(random, sizeof random) != 1)
            return false;
        // Clears the top bit, so a first byte of F3 becomes 73. The number then fits a positive
        // ASN.1 integer of 8 bytes; with the bit set, DER would need a zero byte in front.
        random[0] &= 0x7f;
        BIGNUM* bn = BN_bin2bn(random, sizeof random, nullptr);
        const bool numbered = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
        // BN_bn2hex allocates its text, which has to be copied and then released with
        // OPENSSL_free.
        if (char* hex = bn ? BN_bn2hex(bn) : nullptr) {
            serial = hex;
            OPENSSL_free(hex);
        }
        BN_free(bn);
        // The name belongs to the certificate, so it is filled in place and not freed here.
        X509_NAME* name = X509_get_subject_name(cert);
        const auto* cn = reinterpret_cast<const unsigned char*>(commonName);
        // The steps run from left to right and stop at the first failure. Version 2 means X.509
        // v3, as the field counts from zero. The issuer is copied from the subject, so the name
        // has to be filled first, and signing comes after all the fields because the signature
        // covers them. X509_sign returns the signature's length, hence the test for more than 0.
        // With no callback given, OpenSSL takes the last argument of the PKCS8 call as a
        // zero-terminated password.
        return numbered && X509_set_version(cert, 2) && X509_gmtime_adj(X509_getm_notBefore(cert), 0) &&
               X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600) && X509_set_pubkey(cert, key) &&
               X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) &&
               X509_set_issuer_name(cert, name) && X509_sign(cert, key, EVP_sha256()) > 0 &&
               PEM_write_bio_PKCS8PrivateKey(bio, key, EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                             const_cast<char*>(password.c_str())) &&
               PEM_write_bio_X509(bio, cert);
    }();
    if (ok) {
        // The pointer leads into the BIO's own buffer, so the text has to be copied before
        // BIO_free.
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(bio);
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok)
        throw Error("Nie można utworzyć certyfikatu demonstracyjnego");
    return pem;
}

} // namespace

// The first pool has all its 100 numbers left, with NR_WOLNY at its start. In the second, 101 to
// 150, NR_WOLNY is 151, one past the end, so that pool is used up.
void AddDemoNumberPools(Transaction& tr, int doctor) {
    struct Pula { int lp; int start, end, wolny; };
    for (const Pula& p : {Pula{1, 1, 100, 1}, Pula{2, 101, 150, 151}})
        ExecuteSql(tr,
                   "INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY, "
                   "POCZATEK, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, CURRENT_DATE, '8', '01', 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(p.lp), Variant(kDemoNfzBranch), Variant(doctor), Variant(p.start), Variant(p.end),
                    Variant(p.wolny)});
}

void AddDemoP1Settings(Transaction& tr, const fs::path& folder) {
    const fs::path keyFile = folder / kDemoSecretKeyFile;
    // An existing key file is kept, because values protected with it earlier need the same key.
    if (!fs::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    // The password encrypts the private key inside the PEM text, so the two belong together and
    // are stored by one update. The serial number goes in as plain text. The firm DEMO must
    // already exist, or the update changes no row.
    std::string password = GenerateDemoPassword(24);
    std::string serial;
    std::string pem = DemoCertificate(password, serial);
    ExecuteSql(tr, "UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_TLS_NUMER = ? WHERE IDENT = 'DEMO'",
               {Variant(ProtectSecret(pem, "FIRMY.P1_CERT_P1", key)),
                Variant(ProtectSecret(password, "FIRMY.P1_HASLO", key)), Variant(serial)});
    WipeString(pem);
    WipeString(password);
}

void AddDemoDoctorCertificate(Transaction& tr, const fs::path& folder, int doctor) {
    const SecretKey key = LoadSecretKey((folder / kDemoSecretKeyFile).string());
    std::string password = GenerateDemoPassword(24);
    // DemoCertificate has to be given a place for the serial number, but the update below stores
    // just the certificate and its password.
    std::string serial;
    std::string pem = DemoCertificate(password, serial, "Anna Kowalska (demonstracja, nie dla P1)");
    // The doctor must already be in OSOBY, since an update that matches no row changes nothing and
    // raises no error.
    ExecuteSql(tr, "UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = ?",
               {Variant(ProtectSecret(pem, "OSOBY.CERT", key)), Variant(ProtectSecret(password, "OSOBY.HCERT", key)),
                Variant(doctor)});
    WipeString(pem);
    WipeString(password);
}

} // namespace qel
