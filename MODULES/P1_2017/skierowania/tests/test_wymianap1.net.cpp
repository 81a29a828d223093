// The referral form's send and status read through the real e-referral
// exchange against the loopback fake of the P1 e-referral service, on a
// database made by the updater's scripts: the order and its history hold
// what P1 answered, and every request is valid against the service's types.
#include "QelErrors.h"
#include "QelSecret.h"
#include "dE_skierowania.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oSkierowanie.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::p1;

namespace {

// Appended to both replies below, so that each carries a success code next to its own content.
constexpr const char* kSukces = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
// The firm's and the doctor's passwords differ, so using one in place of the other cannot go
// unnoticed.
constexpr const char* kWssHaslo = "WssHaslo1";
constexpr const char* kOsobaHaslo = "OsobaHaslo1";

// A fixed key with bytes 1, 6, 11 up to 156, so no value overflows a byte. The columns are
// protected with it and the exchange gets the same key in u.klucz; with two different keys the
// stored passwords could not be read back.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 5 + 1);
    return SecretKey(b);
}

Variant T(const std::string& s) { return Variant(s); }

TEST(WymianaP1Skierowania, ASendAcceptedByP1IsWrittenWithItsAccessDataAndTheStatusReadFollowsIt)
{
    SetP1Wire(P1WireValues());
    qel::testing::CertOptions ow;
    ow.cn = "Przychodnia WSS";
    const auto wss = qel::testing::Issue(ow, nullptr);
    qel::testing::CertOptions ol;
    ol.cn = "Jan Lekarz";
    const auto lekarz = qel::testing::Issue(ol, nullptr);
    // The service, the certificate folder and the database are declared before everything that
    // uses them, so they are destroyed last.
    qel::test::FakeObslugaSkierowania fake;
    qel::testing::TempDir store;
    qel::test::P1PartiesDatabase db;
    // These rows have to exist first: the UPDATEs below address firm 1 and person 100, and an
    // UPDATE that matches no row changes nothing and reports no error.
    db.Firma();
    db.Zaklad();
    db.Osoba();
    db.Pacjent();
    // Issued by the fake service's own authority. Key and certificate go into one file in the
    // folder that the exchange is later given as its certificate store.
    const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    store.file("tls.pem", tls.key + tls.cert);
    // Each value is protected under the name of its own column. P1_TLS_NUMER is the serial number
    // of the TLS certificate in hexadecimal: 4242 is 1092.
    db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
            {T(ProtectSecret(wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
             T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())), T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())),
             T("1092")});
    // Here the bundle is stored as it is and only its password is protected, unlike the firm's,
    // where both are.
    db.Exec("UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = 100",
            {T(lekarz.pemBundle(kOsobaHaslo)), T(ProtectSecret(kOsobaHaslo, qel::kCertificatePasswordColumn, Key()))});
    // ZLC_OSOBA 100 is the person who has just received the certificate. DANE holds the form's
    // fields as sections with key=value lines, and the longer text Spc_cel has a section of its
    // own.
    db.Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, CHOROBA, "
            "DANE) VALUES (1234, 1000, 'S', 'J', 'D', '2021-03-05 10:00', 10, 10, 100, 'J30.1', ?)",
            {T("[Skierowanie]\nSpc_rodzaj=Proszę o udzielenie konsultacji specjalistycznej.\nSpc_poradnia_kod=1010\n"
               "Spc_poradnia=Poradnia alergologiczna\nSpc_pilnosc=RUTYNOWE\n[Skierowanie.Spc_cel]\nOcena leczenia\n")});
    TdmSystem system(*db.session);
    TdmZlecenia dm(system);
    dm.SetKluczZlecenia(1234);
    const P1Context kontekst = db.Context();
    UstawieniaWymianyP1 u;
    u.uslugi.Host = fake.Host();
    u.http.CaFile = fake.Ca().CaFile();
    u.http.TimeoutMs = 10000;
    u.klucz = Key();
    u.magazyn.katalogCertyfikatow = store.path().string();
    u.formatCzasu = "yyyy-mm-dd hh:nn";
    u.kontekst = [kontekst] { return kontekst; };
    auto modul = std::make_unique<TdmE_skierowania>(system, u);
    // The module keeps plain pointers to data sets owned by dm and db, so both must outlive it.
    // They are set before the move; afterwards the module is reached through wymiana.Modul().
    modul->dmZlecenia = &dm.Zlecenia;
    modul->dmPacjenci.Pacjenci = &db.PacjentDataSet();
    WymianaSkierowaniaP1 wymiana(std::move(modul));
    TobjSkierowanie obj(dm, wymiana, "Jan Lekarz", [] { return EncodeDate(2021, 3, 5) + EncodeTime(11, 0, 0, 0); });

    // The reply is queued before the send that uses it. Its key KS1 and code 4321 are the values
    // expected in P1_KLUCZ and P1_KOD_DOSTEPU.
    fake.Reply("<potwierdzenieOperacjiZapisu><ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>"
               "KS1</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>4321"
               "</ns2:kodSkierowania></ns2:kodSkierowania><ns2:wynikWeryfikacjiZbioruRegul><ns2:dataWeryfikacji>"
               "2021-03-05T10:00:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR"
               "</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny"
               "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiZbioruRegul></ns2:wynikZapisuSkierowania>"
               "</potwierdzenieOperacjiZapisu>" +
               std::string(kSukces));
    const auto w = obj.WyslijDoP1("SPC");
    system.RunTransaction([&] { obj.ZapiszWysylke(w); });
    EXPECT_EQ(TobjSkierowanie::KomunikatWysylki(w).front(), "Skierowanie zostało wysłane i zaakceptowane w P1");
    // Reads in a read-only transaction of its own, so it sees only what was committed. One NULL
    // among the joined columns turns the whole text into "<null>".
    auto wartosc = [&db](const std::string& sql) {
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        const Variant v = QueryValue(t, sql);
        return v.IsNull() ? std::string("<null>") : v.AsString();
    };
    // Built from the firm's identifier instead of a literal, as the database fixture chooses that.
    // The order's key 1234 comes back padded with zeros after the S in SKR_EXTENSION.
    const std::string root = wymiana.Modul().P1_firma()->Id_podmiot() + ".4.1";
    EXPECT_EQ(wartosc("SELECT P1_STATUS || '|' || P1_KLUCZ || '|' || P1_KOD_DOSTEPU || '|' || P1_RODZAJ || '|' || "
                      "SKR_ROOT || '|' || SKR_EXTENSION FROM ZLECENIA WHERE KLUCZ = 1234"),
              "WYSTAWIONE|KS1|4321|SPC|" + root + "|S000000000000000001234");
    EXPECT_EQ(wartosc("SELECT OPERACJA || '|' || STATUS FROM SKIEROWANIA_P1 WHERE ZLECENIE = 1234"), "WYS|WYSTAWIONE");
    EXPECT_NE(wartosc("SELECT DOKUMENT FROM SKIEROWANIA_P1 WHERE ZLECENIE = 1234").find("ClinicalDocument"),
              std::string::npos);

    fake.Reply("<skierowanieIWynikWeryfikacjiDoOdczytu><ns2:dokumentSkierowania><ns2:tresc>"
               "PENsaW5pY2FsRG9jdW1lbnQvPg==</ns2:tresc></ns2:dokumentSkierowania>"
               "<ns2:statusSkierowania>U_REALIZATORA</ns2:statusSkierowania><ns2:wynikWeryfikacjiSkierowania>"
               "<ns2:dataWeryfikacji>2021-03-05T10:00:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR"
               "</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny"
               "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiSkierowania></skierowanieIWynikWeryfikacjiDoOdczytu>" +
               std::string(kSukces));
    // The status in the second reply moves the order from state D to O and adds history row 2 next
    // to the row of the send.
    const WynikP1 s = obj.OdczytStatusu();
    system.RunTransaction([&] { obj.ZapiszStatus(s); });
    // Runs after both calls, so the send and the status read are both checked; the body is printed
    // when the service found a problem.
    for (const auto& q : fake.Requests()) {
        SCOPED_TRACE(q.operation);
        EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.body;
    }
    EXPECT_EQ(wartosc("SELECT STAN || '|' || P1_STATUS FROM ZLECENIA WHERE KLUCZ = 1234"), "O|U_REALIZATORA");
    EXPECT_EQ(wartosc("SELECT OPERACJA || '|' || STATUS || '|' || NAZWIMIE_WYSTAWCY FROM SKIEROWANIA_P1 "
                      "WHERE ZLECENIE = 1234 AND LP = 2"),
              "ODC|U_REALIZATORA|Jan Lekarz");
    // Stops the test when the count is wrong, because the next lines index both requests. It also
    // shows that sending and reading took one request each.
    ASSERT_EQ(fake.Requests().size(), 2u);
    EXPECT_EQ(fake.Requests()[0].operation, "zapisDokumentuSkierowania");
    EXPECT_EQ(fake.Requests()[1].operation, "odczytDokumentuSkierowania");
    // The status is asked by the number that the send wrote to the order.
    EXPECT_NE(fake.Requests()[1].body.find("S000000000000000001234"), std::string::npos);
}

} // namespace
