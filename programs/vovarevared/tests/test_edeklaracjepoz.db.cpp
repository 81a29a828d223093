// The desk's work on the P1 e-declarations on the embedded database against
// the loopback fake of the P1 service: the page and its label, the patient
// created from the declaration, the POZ unit of the kind, the reason of a
// refusal, and the acceptance that ends the patient's current declaration
// the day before, kept only when P1 accepts.
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelDates.h"
#include "dDeklaracjeNFZ.h"
#include "dE_deklaracje.h"
#include "dSystem.h"
#include "oE_deklaracje.h"
#include "support/FakeDeklaracjaPoz.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeDeklaracjaPoz;
using qel::test::P1PartiesDatabase;

namespace {

namespace fs = std::filesystem;

// Runs the desk's declaration object against the embedded database and a local fake of P1. Each
// test builds its own Biurko, sets the fake's next reply and only then calls obj, because a call
// that reaches P1 consumes the reply prepared for it. The outcome is read back from four places:
// obj's own answers, the row in dm->WykazDek, the requests the fake recorded and the DEKLARACJENFZ
// rows. Tests about refusals compare the request count before and after, which shows that a call
// stopped before sending.
constexpr const char* kWssHaslo = "WssHaslo1";
// The success part that Strona and the details reply append. Sent alone it is a successful answer
// with no page in it, for which Pobierz returns false.
constexpr const char* kSukces = "<Wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></Wynik>";
// Strona puts this number in its only row, and an accepted declaration must carry it in
// DEKLARACJENFZ.EDEKLARACJA.
constexpr const char* kNumer = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";
// A PESEL nobody has, its tenth digit 0.
constexpr const char* kPeselNowej = "92071314702";

Variant T(const std::string& s) { return Variant(s); }

// A fixed key, the same on each call, since the constructor protects the secrets with one call's
// result and hands another's to the settings.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    // The largest value is 31 * 7 + 3 = 220, so the cast to a byte loses nothing.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 3);
    return SecretKey(b);
}

// Reads the sample declaration and puts the given PESEL in place of the first occurrence of the
// sample's own. The 11 is the length of the replaced text. If the file can't be read or doesn't
// hold that PESEL, find gives npos and replace throws std::out_of_range, so the test stops here
// and not on a wrong document.
std::string Dokument(const std::string& pesel = "85030512346")
{
    // Binary mode keeps the bytes as they are in the file, line ends included.
    std::ifstream in(fs::path(QEL_EDEKLARACJE_DATA) / "deklaracja_lekarz.xml", std::ios::binary);
    std::string d(std::istreambuf_iterator<char>(in), {});
    d.replace(d.find("85030512346"), 11, pesel);
    return d;
}

// A search reply with one row whose counters nevertheless announce 12 results on 2 pages. The
// label "12 (stron : 2)" can therefore come only from the counters, not from counting the rows.
std::string Strona(const std::string& status = "WYSTAWIONA", const std::string& typ = "LEKARZ")
{
    return "<WynikiWyszukiwaniaDeklaracjiUslugobiorcy><ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy><ns2:numerDeklaracji>" +
           std::string(kNumer) + "</ns2:numerDeklaracji><ns2:statusDeklaracji>" + status +
           "</ns2:statusDeklaracji><ns2:dataWystawieniaDeklaracji>2026-12-01T08:15:00Z</ns2:dataWystawieniaDeklaracji>"
           "<ns2:typDeklaracji>" + typ + "</ns2:typDeklaracji></ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
           "<ns2:naStronie>1</ns2:naStronie><ns2:liczbaStron>2</ns2:liczbaStron>"
           "<ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania>12"
           "</ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania></WynikiWyszukiwaniaDeklaracjiUslugobiorcy>" +
           kSukces;
}

// One desk with its own database, fake service and certificates. The members are declared in the
// order of their dependence: obj uses deklaracje, dm and system, and system uses the session of
// db, so destruction in reverse order removes each user before what it uses. The callbacks capture
// this, so the object must stay at its address.
struct Biurko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeDeklaracjaPoz fake;
    qel::testing::TempDir store;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;
    P1Context kontekst;
    std::unique_ptr<TdmE_deklaracje> dm;
    std::unique_ptr<TdmDeklaracjeNFZ> deklaracje;
    std::unique_ptr<TobjE_deklaracje> obj;
    // Taken once, and returned by both date callbacks, so the dates written and the dates expected
    // agree even when a test runs past midnight.
    TDateTime dzis = DateOf(Now());

    // The database rows come first, then the data modules built on them, and obj last, because it
    // takes references to the others.
    Biurko()
    {
        // The wire values are set through a free function and not held in Biurko, so each desk
        // sets the defaults again.
        SetP1Wire(P1WireValues());
        db.Firma();
        // These two fields make the unit with key 10 a POZ unit of the kind that a LEKARZ
        // declaration needs. The tests rely on it being the only one until they insert more.
        db.Zaklad({{"POZ", T("T")}, {"POZ_TYP", T("L")}});
        db.Osoba();
        db.Pacjent();
        // The password here must equal the one protected into P1_HASLO_TLS below, and the number
        // must agree with P1_TLS_NUMER: 4242 is 1092 in hexadecimal (4096 + 9 * 16 + 2).
        const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        store.file("tls.pem", tls.key + tls.cert);
        // Each secret is protected under the name of its own column and with Key(), the key that
        // u.klucz receives below.
        db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                {T(ProtectSecret(wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
                 T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())),
                 T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), T("1092")});
        kontekst = db.Context();
        system = std::make_unique<TdmSystem>(*db.session);
        UstawieniaWymianyP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        // The callback reads the member at each call, so a test that assigns b.kontekst changes
        // what the next call gets.
        u.kontekst = [this] { return kontekst; };
        dm = std::make_unique<TdmE_deklaracje>(*system, std::move(u));
        DeclarationProgramContext dk;
        dk.Today = [this] { return dzis; };
        deklaracje = std::make_unique<TdmDeklaracjeNFZ>(*system, dk);
        obj = std::make_unique<TobjE_deklaracje>(*system, *dm, *deklaracje, [this] { return dzis; });
    }

    // The page fetched and the details read of a declaration of that PESEL.
    void Odczytana(const std::string& pesel = "85030512346")
    {
        // Two exchanges in a fixed order: the search must give the current row before its details
        // can be read. A failed ASSERT_TRUE leaves only this helper, and the calling test
        // continues.
        fake.Reply(Strona());
        ASSERT_TRUE(obj->Pobierz(0, 0, 0, 0));
        // The document travels as Base64 inside the reply, so its own XML tags don't mix with
        // those of the envelope.
        fake.Reply("<eDekPoz><ns2:tresc>" + EncodeBase64(Dokument(pesel)) +
                   "</ns2:tresc><ns2:status>WYSTAWIONA</ns2:status></eDekPoz>" + kSukces);
        obj->Szczegoly();
    }

    // Gives each declaration of patient 1000 as one text,
    // LISTA|OPIEKUN|PLACOWKA|POCZATEK|KONIEC|EDEKLARACJA, the earliest start first. An open one
    // without a unit or a P1 number reads "L|100||2024-01-10|-|".
    std::vector<std::string> Deklaracje()
    {
        std::vector<std::string> out;
        auto q = db.session->NewQuery();
        q->SetSQL("SELECT NUMER, WERSJA, LISTA, OPIEKUN, PLACOWKA, POCZATEK, KONIEC, EDEKLARACJA FROM DEKLARACJENFZ "
                  "WHERE PACJENT = 1000 ORDER BY POCZATEK, NUMER");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            // A null date becomes "-", so an open end can't be taken for an empty text field.
            auto data = [&](const char* f) {
                return q->FieldByName(f).IsNull() ? std::string("-") : FormatDateTime("yyyy-mm-dd", q->FieldByName(f).AsDateTime());
            };
            out.push_back(q->FieldByName("LISTA").AsString() + "|" + q->FieldByName("OPIEKUN").AsString() + "|" +
                          q->FieldByName("PLACOWKA").AsString() + "|" + data("POCZATEK") + "|" + data("KONIEC") + "|" +
                          q->FieldByName("EDEKLARACJA").AsString());
        }
        return out;
    }

    std::string D(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }
};

} // namespace

TEST(EDeklaracjeBiurkaTest, APageGivesItsLabelAndPagesAnEmptyOneNone)
{
    Biurko b;
    b.fake.Reply(Strona());
    EXPECT_TRUE(b.obj->Pobierz(EncodeDate(2026, 11, 1), EncodeDate(2026, 12, 1), 1, 2));
    EXPECT_EQ(b.obj->Etykieta(), "Wyszukano pozycji : 12 (stron : 2)");
    EXPECT_EQ(b.obj->MaksStron(), 2);
    // The page is held within 1 and MaksStron, and the call returns the page really set: 5 becomes
    // 2 and 0 becomes 1.
    EXPECT_EQ(b.obj->UstawStrone(5), 2);
    EXPECT_EQ(b.obj->UstawStrone(0), 1);
    const std::string body = b.fake.Requests().at(0).body;
    // One search text spans both elements, so it checks their order as well as the values chosen
    // by the indexes 1 and 2.
    EXPECT_NE(body.find("<mt:typDeklaracji>LEKARZ</mt:typDeklaracji><mt:statusDeklaracji>WYSTAWIONA"), std::string::npos);
    EXPECT_EQ(body.find("idUslugobiorcy"), std::string::npos) << "the desk sends no patient";
    // The second page keeps the label; a change of a filter clears it and starts at page 1.
    b.obj->UstawStrone(2);
    b.fake.Reply(Strona());
    // Pobierz itself notices that the dates and filters differ from the first call. Page 2 was set
    // just before, yet the request must ask for page 1.
    EXPECT_TRUE(b.obj->Pobierz(0, 0, 0, 0));
    EXPECT_NE(b.fake.Requests().at(1).body.find("<wsp:numerStrony>1</wsp:numerStrony>"), std::string::npos);
    EXPECT_EQ(b.obj->Etykieta(), "Wyszukano pozycji : 12 (stron : 2)");
    b.obj->ZmianaFiltrow();
    EXPECT_EQ(b.obj->Etykieta(), "");
    EXPECT_EQ(b.obj->Strona(), 1);
    EXPECT_EQ(b.obj->MaksStron(), 1);
    // Success without a page is no error: Pobierz returns false, the label is empty and there is
    // no current declaration.
    b.fake.Reply(kSukces);
    EXPECT_FALSE(b.obj->Pobierz(0, 0, 0, 0));
    EXPECT_EQ(b.obj->Etykieta(), "");
    EXPECT_FALSE(b.obj->JestDeklaracja());
    // Any other major code is thrown as an Error whose text joins the code and the message with "
    // -> ".
    b.fake.Reply("<Wynik><ns3:major>BLAD</ns3:major><ns3:komunikat>Brak uprawnień</ns3:komunikat></Wynik>");
    try {
        b.obj->Pobierz(0, 0, 0, 0);
        FAIL() << "fetched";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "BLAD -> Brak uprawnień");
    }
}

TEST(EDeklaracjeBiurkaTest, AKnownPatientGetsTheOnlyPozUnitOfTheKind)
{
    Biurko b;
    b.Odczytana();
    EXPECT_TRUE(b.obj->Odczytano());
    EXPECT_TRUE(b.obj->JestSystemPac());
    EXPECT_TRUE(b.obj->JestPracownik());
    EXPECT_TRUE(b.obj->Wystawiona());
    // With a single matching unit the list has one entry and it is chosen at once, so the user
    // needn't pick.
    EXPECT_EQ(b.obj->Placowki(), (std::vector<std::pair<std::int64_t, std::string>>{{10, "Poradnia Alergologiczna"}}));
    EXPECT_EQ(b.obj->Placowka(), 10);
    EXPECT_FALSE(b.obj->JestAktualnaDeklaracja());
    EXPECT_EQ(b.obj->PytanieAkceptacji(), "Czy zaakceptować deklarację pacjenta ?");

    // Two units of the kind: none is chosen, and the acceptance stops before P1.
    b.db.Insert("ZAKLADY", {{"KLUCZ", Variant(11)}, {"NAZWA", T("Poradnia POZ")}, {"POZ", T("T")}, {"POZ_TYP", T("L")},
                            {"FIRMA", Variant(1)}});
    // This unit matches in kind but is inactive, so the list below has two entries, 10 and 11, and
    // not three.
    b.db.Insert("ZAKLADY", {{"KLUCZ", Variant(12)}, {"NAZWA", T("Gabinet nieczynny")}, {"POZ", T("T")},
                            {"POZ_TYP", T("L")}, {"AKTYWNY", T("N")}, {"FIRMA", Variant(1)}});
    // The row change builds the list of units anew, which brings in those inserted after the
    // details were read.
    b.obj->ZmianaWiersza();
    EXPECT_EQ(b.obj->Placowki().size(), 2u);
    EXPECT_EQ(b.obj->Placowka(), 0);
    const std::size_t wyslane = b.fake.Requests().size();
    // The question and the acceptance each check the unit for themselves, so calling Akceptuj
    // without asking first is refused in the same way.
    for (const bool przedPytaniem : {true, false}) {
        try {
            if (przedPytaniem)
                b.obj->PytanieAkceptacji();
            else
                b.obj->Akceptuj();
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak placówki");
        }
    }
    // An unchanged count shows that the check comes before the call to P1, so nothing has to be
    // undone there.
    EXPECT_EQ(b.fake.Requests().size(), wyslane);
    EXPECT_TRUE(b.Deklaracje().empty());
}

TEST(EDeklaracjeBiurkaTest, APatientNobodyHasIsCreatedFromTheDeclaration)
{
    // The sex follows from the tenth digit: 0 and 8 are even and give "K", 1 is odd and gives "M".
    // An empty PESEL gives "M".
    EXPECT_EQ(PlecZPeselu("92071314702"), "K");
    EXPECT_EQ(PlecZPeselu("92071314712"), "M");
    EXPECT_EQ(PlecZPeselu("92071314782"), "K");
    EXPECT_EQ(PlecZPeselu(""), "M");
    Biurko b;
    b.Odczytana(kPeselNowej);
    EXPECT_FALSE(b.obj->JestSystemPac());
    EXPECT_TRUE(b.obj->JestPesel());
    // The declaration is read, but without a patient in the system no units are offered. Unit 10
    // appears only after the patient is created.
    EXPECT_TRUE(b.obj->Placowki().empty());
    std::int64_t klucz = 0;
    // The caller supplies the transaction, so the patient and the telephone row are written
    // together or not at all.
    b.system->RunTransaction([&] { klucz = b.obj->UtworzPacjenta(); });
    ASSERT_GT(klucz, 0);
    EXPECT_TRUE(b.obj->JestSystemPac());
    // The new key is also written to the fetched row, which therefore counts as a known patient
    // without another search.
    EXPECT_EQ(b.dm->WykazDek.FieldByName("KluczPacjenta").AsInteger(), klucz);
    EXPECT_EQ(b.obj->Placowka(), 10);
    auto q = b.db.session->NewQuery();
    q->SetSQL("SELECT NAZWISKO, IMIE, PESEL, PLEC, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRMAIL, "
              "KASACHORYCH FROM PACJENCI WHERE KLUCZ = ?");
    q->SetParams({Variant(klucz)});
    q->Open();
    std::string wiersz;
    for (const char* f : {"NAZWISKO", "IMIE", "PESEL", "PLEC", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM",
                          "ADRMAIL", "KASACHORYCH"})
        wiersz += q->FieldByName(f).AsString() + "|";
    EXPECT_EQ(wiersz, "Nowak|Anna|92071314702|K|00-950|Warszawa|Długa|5/12|anna.nowak@example.pl|07|");
    // The same query object serves three statements and is closed before each new text.
    q->Close();
    q->SetSQL("SELECT DANE FROM PACJENCI WHERE KLUCZ = ?");
    q->SetParams({Variant(klucz)});
    q->Open();
    EXPECT_NE(q->FieldByName("DANE").AsString().find("Wiśniewska"), std::string::npos) << "the maiden name";
    q->Close();
    // The telephone is kept in its own table, linked by the patient's key together with the type
    // 'C'.
    q->SetSQL("SELECT TELEFON FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND DOTYCZY = ?");
    q->SetParams({Variant(klucz)});
    q->Open();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName("TELEFON").AsString(), "+48601234567");
}

// The limits apply to the trimmed text and count characters, not bytes. "  Abc " is 6 characters
// long but 3 after trimming, so it is refused, while "  Adres  " is taken as "Adres".
TEST(EDeklaracjeBiurkaTest, TheReasonOfARefusalHasFiveToFiveHundredCharacters)
{
    const std::string piec = "Adres";
    // 499 letters and one "ż" are 500 characters but 501 bytes in UTF-8. A limit counted in bytes
    // would refuse this text, which must pass; one more letter makes 501 characters and must not.
    const std::string piecset = std::string(499, 'x') + "ż";
    const struct {
        std::string powod;
        bool dobry;
    } przypadki[] = {
        {"", false},          {"  Abc ", false},   {"Abcd", false},     {"  " + piec + "  ", true},
        {"ąęłóż", true},      {piecset, true},     {piecset + "y", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod.size());
        if (p.dobry) {
            EXPECT_EQ(PowodOdmowyDeklaracji(p.powod), Trim(p.powod));
        } else {
            try {
                PowodOdmowyDeklaracji(p.powod);
                // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
                // test.
                ADD_FAILURE() << "taken";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "Brak/za krótki/za długi powód odmowy akceptacji");
            }
        }
    }
    Biurko b;
    b.Odczytana();
    const std::size_t wyslane = b.fake.Requests().size();
    // Both the question and the refusal check the length, and the count below shows that neither
    // reached P1.
    EXPECT_THROW(b.obj->PytanieOdmowy("Abcd"), Error);
    EXPECT_THROW(b.obj->Odmow(std::string(501, 'x')), Error);
    EXPECT_EQ(b.fake.Requests().size(), wyslane);
    EXPECT_EQ(b.obj->PytanieOdmowy(piecset), "Czy odmówić akceptacji deklaracji pacjenta ?");
    b.fake.Reply(kSukces);
    // The spaces around the reason are left out of the request, as the searched element shows.
    b.obj->Odmow("  Adres poza rejonem  ");
    // After P1's success the row in memory takes the new status, so Wystawiona turns false without
    // another fetch.
    EXPECT_EQ(b.dm->WykazDek.FieldByName("Status").AsString(), "ANULOWANA");
    EXPECT_NE(b.fake.Requests().back().body.find("<mt:TrescKomentarzaAnulowaniaMT>Adres poza rejonem</mt:"),
              std::string::npos);
    EXPECT_FALSE(b.obj->Wystawiona());
}

TEST(EDeklaracjeBiurkaTest, AcceptanceEndsTheCurrentDeclarationTheDayBefore)
{
    Biurko b;
    // KONIEC is left null, which makes this declaration the patient's current one and changes the
    // question asked below.
    b.db.Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) VALUES (7, 1, 1000, 'L', "
              "100, ?)",
              {Variant::FromDateTime(EncodeDate(2024, 1, 10))});
    b.Odczytana();
    ASSERT_TRUE(b.obj->JestAktualnaDeklaracja());
    EXPECT_EQ(b.obj->PytanieAkceptacji(),
              "UWAGA\nPacjent posiada aktualną deklarację\nczy zaakceptować nową deklarację pacjenta ?");
    b.fake.Reply(kSukces);
    b.obj->Akceptuj();
    // The old declaration ends on dzis - 1 and the new one starts on dzis, so the two periods
    // neither overlap nor leave a gap. Only the new row has the unit 10 and the P1 number.
    EXPECT_EQ(b.Deklaracje(), (std::vector<std::string>{"L|100||2024-01-10|" + b.D(b.dzis - 1) + "|",
                                                        "L|100|10|" + b.D(b.dzis) + "|-|" + kNumer}));
    EXPECT_EQ(b.dm->WykazDek.FieldByName("Status").AsString(), "ZAAKCEPTOWANA");
    EXPECT_EQ(b.fake.Requests().back().operation, "realizacjaDeklaracjiPoz");
    EXPECT_EQ(b.fake.Requests().back().problems, std::vector<std::string>{});
}

TEST(EDeklaracjeBiurkaTest, ARefusedOrFailedAcceptanceLeavesTheEarlierDeclarationOpenAndNoNewOne)
{
    Biurko b;
    b.db.Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) VALUES (7, 1, 1000, 'L', "
              "100, ?)",
              {Variant::FromDateTime(EncodeDate(2024, 1, 10))});
    b.Odczytana();
    const std::vector<std::string> przed = b.Deklaracje();
    ASSERT_EQ(przed, (std::vector<std::string>{"L|100||2024-01-10|-|"}));
    const std::string bledy[] = {"P1", "fault", "transport"};
    // The same desk goes through three failures: a refusal inside a regular answer, a SOAP fault
    // and an HTTP 503. Each round starts from what the previous one left, so anything left behind
    // would also show in the next.
    for (const std::string& rodzaj : bledy) {
        SCOPED_TRACE(rodzaj);
        if (rodzaj == "P1")
            b.fake.Reply("<Wynik><ns3:major>urn:csioz:p1:kodMajor:Blad</ns3:major><ns3:komunikat>Deklaracja anulowana"
                         "</ns3:komunikat></Wynik>");
        else if (rodzaj == "fault")
            b.fake.Fault("Brak uprawnień podmiotu", "urn:csioz:p1:kodBleduMajor:bladAutoryzacji");
        else
            b.fake.ReplyText("Service Unavailable", 503, "text/plain");
        try {
            b.obj->Akceptuj();
            FAIL() << "accepted";
        } catch (const Error& e) {
            // A refusal gives code and message, a fault only its text. For the transport error
            // only a text that isn't empty is required.
            if (rodzaj == "P1")
                EXPECT_EQ(std::string(e.what()), "urn:csioz:p1:kodMajor:Blad -> Deklaracja anulowana");
            else if (rodzaj == "fault")
                EXPECT_EQ(std::string(e.what()), "Brak uprawnień podmiotu");
            else
                EXPECT_FALSE(std::string(e.what()).empty());
        }
        EXPECT_EQ(b.Deklaracje(), przed);
        EXPECT_EQ(b.dm->WykazDek.FieldByName("Status").AsString(), "WYSTAWIONA");
        EXPECT_TRUE(b.obj->JestAktualnaDeklaracja());
        // The dataset in memory must stand on declaration 7 again too, not on the new row that was
        // being prepared.
        EXPECT_EQ(b.deklaracje->DeklaracjeNFZ.FieldByName("NUMER").AsInteger(), 7);
    }
    // Afterwards the acceptance goes through.
    b.fake.Reply(kSukces);
    // The failures leave the objects usable: the same obj accepts now, which gives the ended row
    // and the new one.
    b.obj->Akceptuj();
    EXPECT_EQ(b.Deklaracje().size(), 2u);
}
