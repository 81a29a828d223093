// The consents module on the embedded database against the loopback fake of
// the P1 consents service: the rows of the checks, the consent documents'
// rows through saving, sending and the status search, the templates.
#include "P1Ustawienia.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "dE_zgody.h"
#include "dSystem.h"
#include "support/FakeUslugiZgod.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"
#include "QelEncoding.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeUslugiZgod;
using qel::test::P1PartiesDatabase;

namespace {

// A fixed key with bytes 3, 8, 13 and so on up to 158. The constructor protects the secrets with
// it and Ustawienia() gives the same key to the module, so both must come from here or the module
// could not open them.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 5 + 3);
    return SecretKey(b);
}

// The whole bench of one test: fake service, certificate folder, database and the two patient data
// sets. Members are built in the order declared, so wss must stand before fake, which takes its
// certificate, and db before the constructor uses it. Modules from Modul() point into this object
// and must not outlive it.
struct Stanowisko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeUslugiZgod fake{wss.certPem()};
    qel::testing::TempDir store;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TQelClientDataSet> opiekun;
    std::unique_ptr<TQelSqlProvider> provider;

    // With false the P1 columns of FIRMY are left unfilled, which is the state the missing
    // certificate test needs.
    explicit Stanowisko(bool ustawienia = true)
    {
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        // The second patient, 1001, is the addressee of the consents; the default one is 1000, as
        // the count of rows by PACJENT and DLA_KOGO shows.
        db.Pacjent({{"PESEL", Variant(std::string("70010112345"))}, {"IMIE", Variant(std::string("Piotr"))}}, 1001);
        if (ustawienia) {
            // The serial 4242 ties three places together: it is 1092 in hexadecimal, the value
            // stored in P1_TLS_NUMER below, and the tests expect it as the client serial in the
            // requests. Changing one means changing the others.
            const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
            store.file("tls.pem", tls.key + tls.cert);
            // Each secret is protected under the name of its own table and column. A test that
            // replaces a password has to use the same name, as TheSettingsTexts does with
            // FIRMY.P1_HASLO.
            db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                    {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
                     Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
                     Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), Variant(std::string("1092"))});
        }
        system = std::make_unique<TdmSystem>(*db.session);
        provider = std::make_unique<TQelSqlProvider>(db.db->Db());
        opiekun = std::make_unique<TQelClientDataSet>();
        opiekun->SetProvider(provider.get());
        // The row is fetched here, so a later change of PACJENCI is not seen by this data set
        // until the query is run again.
        opiekun->QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1001");
    }

    // Directs the client to the loopback fake and its certificate authority, and names the folder
    // where the constructor put tls.pem.
    UstawieniaKlientaZgodP1 Ustawienia()
    {
        UstawieniaKlientaZgodP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        return u;
    }

    // A module whose check of rights answers yes. The patient and the addressee are lent as plain
    // pointers: db and opiekun keep ownership.
    std::unique_ptr<TdmE_zgody> Modul()
    {
        auto dm = std::make_unique<TdmE_zgody>(*system, db.Context(), Ustawienia(), [] { return true; });
        dm->dmPacjenci.Pacjenci = &db.PacjentDataSet();
        dm->dmOpiekun.Pacjenci = opiekun.get();
        return dm;
    }

};

// The first column of the first row as a number, used for counts and for single values such as
// ETAP.
std::int64_t Liczba(P1PartiesDatabase& db, const std::string& sql)
{
    auto q = db.session->NewQuery();
    QuickExecSQL(*q, sql);
    return q->Fields(0).AsInteger();
}

// Builds the two layers of a check's reply: the outer wynik carries Base64, and the decoded text
// is a small XML document with its own wynik, the answer, and a date of validity.
std::string Wynik(const std::string& tekst)
{
    return "<wynik>" + EncodeBase64("<a><wynik>" + tekst + "</wynik><waznoscNaDataCzas>2026-07-14T08:15:00+00:00</waznoscNaDataCzas></a>") +
           "</wynik>";
}

} // namespace

// A fault from the service makes the check return false with the service's text in OstatniBlad,
// while an answered check adds a row, also when the answer is a refusal such as BRAK_ZGODY.
TEST(TdmE_zgody, AFaultStoresNoRowAndEveryCheckAddsOne)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Pacjent nie istnieje", "x");
    EXPECT_FALSE(dm->ZgodaNaInformacje());
    ASSERT_EQ(s.fake.Requests().size(), 1u);
    ASSERT_EQ(s.fake.Requests()[0].problems, std::vector<std::string>{}) << s.fake.Requests()[0].body;
    EXPECT_EQ(dm->OstatniBlad(), "Pacjent nie istnieje");
    EXPECT_EQ(Liczba(s.db, "SELECT COUNT(*) FROM ZGODY_PACJENTA"), 0);

    s.fake.Reply(Wynik("ZGODA"));
    ASSERT_TRUE(dm->ZgodaNaInformacje()) << dm->OstatniBlad();
    s.fake.Reply(Wynik("BRAK_ZGODY"));
    ASSERT_TRUE(dm->ZgodaNaDokumentacje()) << dm->OstatniBlad();
    s.fake.Reply(Wynik("ZGODA"));
    ASSERT_TRUE(dm->ZgodaNaInformacje()) << dm->OstatniBlad();
    // The first and third checks ask the same thing and still give separate rows, so the table
    // keeps a history and does not overwrite the previous answer.
    EXPECT_EQ(Liczba(s.db, "SELECT COUNT(*) FROM ZGODY_PACJENTA WHERE PACJENT = 1000 AND DLA_KOGO = 1001"), 3);
    dm->ZgodyOtworz("D");
    ASSERT_EQ(dm->Zgody.RecordCount(), 3);
    dm->Zgody.First();
    EXPECT_EQ(dm->Zgody.FieldByName("RODZAJ").AsInteger(), 1);
    EXPECT_EQ(dm->Zgody.FieldByName("STATUS").AsString(), "ZGODA");
    EXPECT_EQ(dm->Zgody.FieldByName("Opis").AsString(), "informacji o stanie zdrowia");
    EXPECT_EQ(dm->Zgody.FieldByName("OSOBA").AsInteger(), 100);
    dm->Zgody.Next();
    EXPECT_EQ(dm->Zgody.FieldByName("Opis").AsString(), "dokumentacji medycznej");
    EXPECT_EQ(dm->Zgody.FieldByName("STATUS").AsString(), "BRAK_ZGODY");

    // Every request the fake took was valid, signed and sent with the TLS certificate.
    const auto seen = s.fake.Requests();
    // Four requests for three rows: the one that ended in a fault was sent as well. That is why
    // the first two entries below are the same operation.
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& r : seen) {
        EXPECT_EQ(r.problems, std::vector<std::string>{}) << r.operation;
        EXPECT_EQ(r.clientSerial, 4242);
    }
    EXPECT_EQ(seen[0].operation, kOpInformacje);
    EXPECT_EQ(seen[1].operation, kOpInformacje);
    EXPECT_EQ(seen[2].operation, kOpDokumentacja);
}

// Follows one document through the table: saving adds a LOKALNA row, sending adds a second one
// with the service's number, and the status search then updates the row with that number.
TEST(TdmE_zgody, SavingThenSendingMakesTwoRowsAndTheOwnStatusChangesNothing)
{
    Stanowisko s;
    auto dm = s.Modul();
    dm->UtworzDokZgody();
    // These are the three texts without which UtworzXMLZgody throws. They are set after
    // UtworzDokZgody, which prepares the document.
    dm->DokZgody_.Tytul = "Zgoda na zabieg";
    dm->DokZgody_.PacOpisZabiegu = "Usunięcie znamienia";
    dm->DokZgody_.PacTrescZgody = "Wyrażam zgodę";
    ASSERT_TRUE(dm->ZapamietajDokZgodyNaSwiadczenie());
    s.fake.Reply("<numerZgody><ns3:numerZgody>ZG-9</ns3:numerZgody></numerZgody>"
                 "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>");
    ASSERT_TRUE(dm->WyslijDokZgodyNaSwiadczenie());
    dm->ZgodyOtworz("S");
    ASSERT_EQ(dm->Zgody.RecordCount(), 2);
    dm->Zgody.First();
    EXPECT_EQ(dm->Zgody.FieldByName("STATUS").AsString(), "LOKALNA");
    EXPECT_EQ(dm->Zgody.FieldByName("Tytul").AsString(), "Zgoda na zabieg");
    EXPECT_EQ(dm->Zgody.FieldByName("OpisEtapu").AsString(), "WNIOSEK");
    dm->Zgody.Last();
    EXPECT_EQ(dm->Zgody.FieldByName("STATUS").AsString(), "WYSTAWIONA");
    EXPECT_EQ(dm->Zgody.FieldByName("NR_ZGODY").AsString(), "ZG-9");

    // The search reply is cut at the status, so the two searches below differ in nothing else.
    const std::string item = "<wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne><ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne "
                             "xmlns:ns2=\"http://csioz.gov.pl/p1/zgody/mt/v20190530\">"
                             "<ns2:dataRejestracji>2026-07-13T08:15:00+00:00</ns2:dataRejestracji>"
                             "<ns2:identyfikatorSwiadczeniobiorcy><ns3:extension>1</ns3:extension><ns3:root>2</ns3:root>"
                             "</ns2:identyfikatorSwiadczeniobiorcy><ns2:numerZgody>ZG-9</ns2:numerZgody><ns2:statusZgody>";
    const std::string tail = "</ns2:statusZgody></ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne>"
                             "</wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne>"
                             "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    // The service repeats the status already stored, so ETAP stays 0. The next reply brings
    // PODPISANA, which is a change: the row takes the new status and ETAP becomes 1.
    s.fake.Reply(item + "WYSTAWIONA" + tail);
    ASSERT_TRUE(dm->WyszukajDokZgodyNaSwiadczenie());
    EXPECT_EQ(Liczba(s.db, "SELECT ETAP FROM ZGODY_PACJENTA WHERE NR_ZGODY = 'ZG-9'"), 0);
    s.fake.Reply(item + "PODPISANA" + tail);
    ASSERT_TRUE(dm->WyszukajDokZgodyNaSwiadczenie());
    EXPECT_EQ(Liczba(s.db, "SELECT ETAP FROM ZGODY_PACJENTA WHERE NR_ZGODY = 'ZG-9' AND STATUS = 'PODPISANA'"), 1);
    for (const auto& r : s.fake.Requests())
        EXPECT_EQ(r.problems, std::vector<std::string>{}) << r.operation;
}

TEST(TdmE_zgody, ATemplateWithANullDiagnosisKeepsTheTypedOne)
{
    Stanowisko s;
    auto dm = s.Modul();
    // Just the key, the title and the procedure are given, so the template's other columns are
    // NULL. Loading it replaces the two texts it has and leaves the diagnosis typed by the user.
    s.db.Exec("INSERT INTO SLOWNIK_ZGOD (KLUCZ, TYTUL, PACOPISZABIEGU) VALUES (7, 'Szablon', 'Zabieg z szablonu')");
    dm->DokZgody_.PacRozpoznanie = "Wpisane rozpoznanie";
    dm->SlownikZgodPobierz(7);
    EXPECT_EQ(dm->DokZgody_.Tytul, "Szablon");
    EXPECT_EQ(dm->DokZgody_.PacOpisZabiegu, "Zabieg z szablonu");
    EXPECT_EQ(dm->DokZgody_.PacRozpoznanie, "Wpisane rozpoznanie");
    // A key with no template is not an error and leaves the document as the previous template
    // filled it.
    dm->SlownikZgodPobierz(99);
    EXPECT_EQ(dm->DokZgody_.Tytul, "Szablon");
    // Without the right the templates are not changed.
    TdmE_zgody bez(*s.system, s.db.Context(), s.Ustawienia(), [] { return false; });
    try {
        bez.SlownikZgodDopisz();
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak uprawnień");
    }
    // The new template is made from the document now in the module, hence the title Szablon, and
    // the returned value is the key of the added row.
    const std::int64_t k = dm->SlownikZgodDopisz();
    EXPECT_EQ(Liczba(s.db, "SELECT COUNT(*) FROM SLOWNIK_ZGOD WHERE KLUCZ = " + std::to_string(k) +
                               " AND TYTUL = 'Szablon'"), 1);
}

TEST(TdmE_zgody, MissingSettingsAndIdentifiersRaiseBeforeAnythingIsSent)
{
    {
        Stanowisko s(false);
        auto dm = s.Modul();
        try {
            dm->ZgodaNaInformacje();
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak certyfikatu WS-Security lub hasła");
        }
        EXPECT_TRUE(s.fake.Requests().empty());
    }
    {
        Stanowisko s;
        s.db.Exec("UPDATE PACJENCI SET PESEL = NULL WHERE KLUCZ = 1001");
        // The constructor has already loaded this patient with a PESEL, so the row must be fetched
        // again for the module to see the missing identifier.
        s.opiekun->QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1001");
        auto dm = s.Modul();
        try {
            dm->ZgodaNaInformacje();
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak danych identyfikacyjnych adresata zgody");
        }
        EXPECT_TRUE(s.fake.Requests().empty());
    }
}

// The settings and the parties the first call needs, each with its text; nothing is sent.
TEST(TdmE_zgody, TheSettingsTexts)
{
    // The last characters of the fields steer the loop. A statement ending in an apostrophe is a
    // marker and is not executed; a text ending in a space is just the beginning of the expected
    // message and selects the signing branch.
    struct Case {
        const char* name;
        std::string sql;
        std::string text;
    } cases[] = {
        {"no WS-Security password", "UPDATE FIRMY SET P1_HASLO = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"no TLS number", "UPDATE FIRMY SET P1_TLS_NUMER = NULL", "Brak numeru certyfikatu TLS"},
        {"no phone of the unit and the doctor", "UPDATE ZAKLADY SET TELEFON = NULL", "Brak telefonu lekarza i zakładu"},
        {"a WS-Security password that does not open the key", "UPDATE FIRMY SET P1_HASLO = '",
         "Błąd podpisu WS-Security : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stanowisko s;
        // The message concerns both phones, so the doctor's is cleared here in addition to the
        // unit's from the table.
        if (c.text == "Brak telefonu lekarza i zakładu")
            s.db.Exec("UPDATE OSOBY SET SLBTELEFON = NULL");
        if (c.sql.back() != '\'')
            s.db.Exec(c.sql);
        auto dm = s.Modul();
        if (c.text.back() == ' ') {
            // Signing is part of the call: the check fails with the signing
            // service's text and nothing is sent (the fault before it came from
            // a module with the right password).
            s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Stary blad", "ns6");
            s.db.Exec("UPDATE FIRMY SET P1_HASLO = ?", {Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key()))});
            EXPECT_FALSE(dm->ZgodaNaInformacje());
            EXPECT_EQ(dm->OstatniBlad(), "Stary blad");
            // The password itself is protected correctly and can be read, but it does not open the
            // signing key. The failure therefore comes from signing, not from a missing setting,
            // and is returned as false instead of thrown.
            s.db.Exec("UPDATE FIRMY SET P1_HASLO = ?", {Variant(ProtectSecret("ZleHaslo", "FIRMY.P1_HASLO", Key()))});
            auto dm2 = s.Modul();
            EXPECT_FALSE(dm2->ZgodaNaInformacje());
            // Compares the beginning alone, because what follows the colon is the detail of the
            // signing error. The whole text is printed on failure.
            EXPECT_EQ(dm2->OstatniBlad().substr(0, c.text.size()), c.text) << dm2->OstatniBlad();
            // The one request is the earlier call of dm. The call of dm2 stopped before sending.
            EXPECT_EQ(s.fake.Requests().size(), 1u);
            continue;
        }
        try {
            dm->ZgodaNaInformacje();
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
        EXPECT_TRUE(s.fake.Requests().empty());
        EXPECT_EQ(Liczba(s.db, "SELECT COUNT(*) FROM ZGODY_PACJENTA"), 0);
    }
}


// The consent to the documentation in P1: for the provider and the worker given.
TEST(TdmE_zgody, TheConsentInP1ForAWorker)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Reply(Wynik("ZGODA"));
    // The worker's key 100 ends up in DLA_KOGO and the request carries the worker's identifier.
    // With 0 and an empty text in the second call that element is left out, yet a row is stored
    // too.
    ASSERT_TRUE(dm->ZgodaNaP1(100, "L")) << dm->OstatniBlad();
    s.fake.Reply(Wynik("ZGODA"));
    ASSERT_TRUE(dm->ZgodaNaP1(0, ""));
    dm->ZgodyOtworz("P");
    ASSERT_EQ(dm->Zgody.RecordCount(), 2);
    dm->Zgody.First();
    EXPECT_EQ(dm->Zgody.FieldByName("RODZAJ").AsInteger(), 3);
    EXPECT_EQ(dm->Zgody.FieldByName("DLA_KOGO").AsInteger(), 100);
    EXPECT_EQ(dm->Zgody.FieldByName("Opis").AsString(), "dokumentacji w systemie P1");
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // The space after the name limits the search to an opening tag with attributes, so a closing
    // tag does not match.
    EXPECT_NE(seen[0].body.find("<identyfikatorPracownika "), std::string::npos);
    EXPECT_EQ(seen[1].body.find("<identyfikatorPracownika "), std::string::npos);
    for (const auto& r : seen)
        EXPECT_EQ(r.problems, std::vector<std::string>{});
}
