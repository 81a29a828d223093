// The firm's units and staff in the portal and their local marks, over a
// database of its own and the portal's fake on loopback: the person join's
// checks, a join marking only the person chosen when two share a licence
// number, the links copied back, and a removed unit or person unmarked; a
// refusal of the portal changes nothing locally.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dTeleJednostki.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace qel;
using namespace qel::test;

namespace {

constexpr const char* kLogin = "zdrowie.lodz";
// The password mixes a Polish letter with +, / and =, which belong to the Base64 alphabet and
// padding, so the login in the fixture also shows that such characters survive the way to the
// portal.
constexpr const char* kHaslo = "Portal#Hasło+9/=";

TempDatabaseOptions Glowna()
{
    TempDatabaseOptions o;
    o.schema = DbSchema::Main;
    return o;
}

// GoogleTest builds a new fixture for each TEST_F, so every such test starts with its own
// database, fake and session, and with two unmarked persons and one unmarked unit. The tests may
// therefore change marks freely without cleaning up.
class TeleJednostki : public ::testing::Test {
protected:
    // The steps depend on each other: the account has to exist in the fake before the login, the
    // client needs the fake's port, and Exec reaches the database through program_, so the session
    // is attached before the first INSERT.
    TeleJednostki() : db_(DbTarget::Embedded, Glowna()), fake_(ca_)
    {
        fake_.Konto(kLogin, kHaslo);
        TQelProgram::SessionState s;
        s.database = std::make_shared<Connection>(db_.Options());
        s.database->Connect();
        s.userKey = 1;
        s.userId = "SYSDBA";
        program_.AttachSession(std::move(s));
        UstawieniaTele u;
        u.Host = "127.0.0.1";
        u.Port = fake_.Port();
        // The client is given the CA file of the same ca_ that fake_ was built with, so that it
        // can verify the certificate shown on loopback.
        SrodowiskoTele t;
        t.Tls.CaFile = ca_.CaFile();
        klient_ = std::make_unique<TdmTeleClient>(u, t);
        // A fatal ASSERT cannot be used in a constructor, because it expands to a return statement
        // with a value. A failed login is therefore only recorded here, with the client's own
        // reason.
        EXPECT_TRUE(klient_->LogowanieFirmy(kLogin, kHaslo)) << klient_->OstatniBlad();
        // The two persons differ in nothing but KLUCZ. WPORTALU and LINK_LIVI are not given, and
        // both read as NULL at the start, so a mark or link that turns up later was written by the
        // function under test.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA, ADRTELEFON) "
             "VALUES (9101, 'Nowak', 'Anna', '1234567', 'L', '601234567')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA, ADRTELEFON) "
             "VALUES (9102, 'Nowak', 'Anna', '1234567', 'L', '601234567')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (9201, 'Poradnia kardiologiczna')");
    }
    // The client goes first, then the session, and only afterwards the members in reverse order of
    // declaration. Without the reset the client would still exist while the session is being
    // detached.
    ~TeleJednostki() override
    {
        klient_.reset();
        program_.DetachSession();
    }
    // Runs one statement in a transaction of its own and commits it at once, so the row is visible
    // to the transactions opened later by Jeden and by the tested functions.
    void Exec(const std::string& sql)
    {
        Transaction tr(*program_.Database());
        ExecuteSql(tr, sql, {});
        tr.Commit();
    }
    // Flattens a whole result into one string, so that a single comparison covers all rows and
    // columns. Columns are joined with |, rows with ;, NULL becomes - and no rows give an empty
    // string. Two persons of whom the second is marked read as "9101|-|-;9102|T|-".
    std::string Jeden(const std::string& sql)
    {
        Transaction tr(*program_.Database(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, sql);
        ResultSet rs = st.Open();
        std::string out;
        while (rs.Next()) {
            std::string w;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                w += (i ? "|" : "") + (rs.IsNull(i) ? std::string("-") : Trim(rs.Value(i).AsString()));
            out += (out.empty() ? "" : ";") + w;
        }
        rs.Close();
        tr.Commit();
        return out;
    }
    // The ORDER BY matters: the tests compare the text as a whole, and without it the database
    // could return the two rows in either order.
    std::string Osoby() { return Jeden("SELECT KLUCZ, WPORTALU, LINK_LIVI FROM OSOBY WHERE KLUCZ IN (9101, 9102) ORDER BY KLUCZ"); }

    TempDatabase db_;
    // Declared before fake_, which takes it in its constructor; members are initialised in the
    // order of declaration, not in that of the initialiser list.
    TestCa ca_;
    FakeTeleSerwis fake_;
    TQelProgram program_{"ADMINISTRATOR", "Administrator", 17.0, 17.0};
    // Held by pointer because the client can be built only in the constructor's body, once the
    // fake's port is known, and has to be released early in the destructor.
    std::unique_ptr<TdmTeleClient> klient_;
};

TEST(TeleJednostkiOsoba, TheJoinsChecksRefuseInTheirOrder)
{
    const std::map<std::string, std::string> dobra{{"SYMBOL", "1234567"}, {"ADRTELEFON", "601234567"}, {"GRUPA", "P"}};
    // Copies the accepted person and overwrites a single field, so a refusal in the table below
    // can come from that field alone.
    auto z = [&](const char* pole, const char* wartosc) {
        auto o = dobra;
        o[pole] = wartosc;
        return o;
    };
    // An empty third member means the person is accepted. A licence number of one blank counts as
    // missing, and a telephone of eight digits gets the same words as an empty one.
    const std::vector<std::tuple<const char*, std::map<std::string, std::string>, std::string>> przypadki{
        {"a nurse", dobra, ""},
        {"a physiotherapist", z("GRUPA", "F"), ""},
        {"no licence number", z("SYMBOL", " "), "Brak numeru prawa wykonywania zawodu"},
        {"no telephone", z("ADRTELEFON", ""), "Brak/błędny telefon"},
        {"eight digits", z("ADRTELEFON", "60123456"), "Brak/błędny telefon"},
        {"a registrar", z("GRUPA", "R"), "Tylko lekarze, pielęgniarki, położne, fizjoterapeuci i technicy medyczni"},
        {"no group", z("GRUPA", ""), "Tylko lekarze, pielęgniarki, położne, fizjoterapeuci i technicy medyczni"},
        {"already listed", z("SYMBOL", "7654321"), "Wybrana osoba jest już w wykazie"},
    };
    for (const auto& [nazwa, osoba, odmowa] : przypadki) {
        SCOPED_TRACE(nazwa);
        // Every case is checked against the same list of numbers already in the portal, which
        // holds just 7654321; only the last case carries that number.
        EXPECT_EQ(SprawdzOsobeDoPortalu(osoba, {"7654321"}), odmowa);
    }
}

// The second of the two namesakes is joined first. Code that looked the person up by licence
// number 1234567 would mark both rows or possibly the wrong one, and Osoby() shows both rows after
// every step.
TEST_F(TeleJednostki, TwoPersonsOfOneLicenceOnlyTheJoinedOneIsMarkedLinkedAndUnmarked)
{
    // The portal refuses: nothing marked.
    fake_.Odmowa("DopiszOsobe", "Błąd portalu");
    EXPECT_THROW(DolaczOsobeDoPortalu(*klient_, program_, 9102, {}, 0), Error);
    EXPECT_EQ(Osoby(), "9101|-|-;9102|-|-");

    fake_.Dodaj("DopiszOsobe", {{"osoba", {{"41", {{"nazwisko", "Nowak"}}}}}, {"nowa", "T"}});
    const DopisanaOsoba d = DolaczOsobeDoPortalu(*klient_, program_, 9102, {}, 0);
    EXPECT_EQ(d.Komunikat, "Dopisano osobę do portalu");
    // The call was given only the key 9102, so the licence number and telephone in the envelope
    // must have been read from the OSOBY row.
    EXPECT_EQ(fake_.Ostatnie("DopiszOsobe")["osoba"]["symbol"], "1234567");
    EXPECT_EQ(fake_.Ostatnie("DopiszOsobe")["osoba"]["adrtelefon"], "601234567");
    EXPECT_EQ(fake_.Ostatnie("DopiszOsobe")["osoba"].size(), PolaOsobyPortalu().size());
    EXPECT_EQ(Osoby(), "9101|-|-;9102|T|-");

    // The changed rows sent; the link goes to the joined person only.
    const TeleJson zmienione = TeleJson::parse(R"({"41":{"nazwisko":"Nowak","symbol":"1234567",
        "link_livi":"https://livi.example/poczekalnia/41"}})");
    // A scripted refusal serves one call: the same call repeated below, with no new script,
    // succeeds. After the join the rows differ only in key and mark, and the link ends up at the
    // marked one.
    fake_.Odmowa("AktualizujOsoby", "Błąd portalu");
    EXPECT_THROW(PrzekazOsobyDoPortalu(*klient_, program_, zmienione, 0), Error);
    EXPECT_EQ(Osoby(), "9101|-|-;9102|T|-");
    PrzekazOsobyDoPortalu(*klient_, program_, zmienione, 0);
    EXPECT_EQ(fake_.Ostatnie("AktualizujOsoby")["lista_osob"], zmienione);
    EXPECT_EQ(Osoby(), "9101|-|-;9102|T|https://livi.example/poczekalnia/41");

    // Removed from the portal: the mark is cleared.
    const TeleJson osoba = TeleJson::parse(R"({"41":{"nazwisko":"Nowak","symbol":"1234567"}})");
    fake_.Odmowa("UsunOsoby", "Błąd portalu");
    EXPECT_THROW(UsunOsobeZPortalu(*klient_, program_, osoba, 0), Error);
    EXPECT_EQ(Osoby(), "9101|-|-;9102|T|https://livi.example/poczekalnia/41");
    UsunOsobeZPortalu(*klient_, program_, osoba, 0);
    EXPECT_EQ(fake_.Ostatnie("UsunOsoby")["lista_osob"], osoba);
    // Only WPORTALU returns to NULL; the link copied earlier stays in the row.
    EXPECT_EQ(Osoby(), "9101|-|-;9102|-|https://livi.example/poczekalnia/41");

    // A person the portal knows already.
    fake_.Dodaj("DopiszOsobe", {{"osoba", {{"41", {{"nazwisko", "Nowak"}}}}}, {"nowa", "N"}});
    // The reply's "nowa" selects the message: T gave the one about a person added, N gives the one
    // about a person found. The local mark is set in both cases.
    EXPECT_EQ(DolaczOsobeDoPortalu(*klient_, program_, 9101, {}, 0).Komunikat,
              "Osoba w portalu już występuje, pobrano jej dane");
    EXPECT_EQ(Osoby(), "9101|T|-;9102|-|https://livi.example/poczekalnia/41");
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleJednostki, AUnitJoinedIsMarkedAndRemovedIsUnmarked)
{
    auto znak = [&] { return Jeden("SELECT COALESCE(WPORTALU, '-') FROM ZAKLADY WHERE KLUCZ = 9201"); };
    // The list holds the local keys of units already joined. As 9201 is in it, the call throws
    // before anything is sent, which the next check confirms: the fake has no envelope for this
    // function.
    EXPECT_THROW(DolaczZakladDoPortalu(*klient_, program_, 9201, "Poradnia kardiologiczna", {"9201"}, 0), Error);
    EXPECT_EQ(fake_.Ostatnie("DolaczZaklad"), FakeJson());
    fake_.Odmowa("DolaczZaklad", "Błąd portalu");
    EXPECT_THROW(DolaczZakladDoPortalu(*klient_, program_, 9201, "Poradnia kardiologiczna", {}, 0), Error);
    EXPECT_EQ(znak(), "-");
    fake_.Dodaj("DolaczZaklad", {{"kluczzakladu", "77"}});
    EXPECT_EQ(DolaczZakladDoPortalu(*klient_, program_, 9201, "Poradnia kardiologiczna", {"15"}, 3), 77);
    // The caller passes no kind of unit, yet "grupa" goes out as Interna, so the function supplies
    // it. The local key 9201 travels as "ident", while the portal's own key 77 is what the call
    // returns.
    EXPECT_EQ(fake_.Ostatnie("DolaczZaklad"),
              FakeJson({{"sesja", klient_->Sesja}, {"kluczsesji", klient_->KluczSesji}, {"filia", "3"},
                        {"nazwa", "Poradnia kardiologiczna"}, {"ident", "9201"}, {"grupa", "Interna"}}));
    EXPECT_EQ(znak(), "T");

    const TeleJson zaklad = TeleJson::parse(R"({"77":{"nazwa":"Poradnia kardiologiczna","ident":"9201"}})");
    fake_.Odmowa("UsunZaklady", "Błąd portalu");
    // Two keys are at work: the JSON names the unit by the portal's key 77, and the separate
    // argument 9201 names the local row whose mark is to be cleared.
    EXPECT_THROW(UsunZakladZPortalu(*klient_, program_, zaklad, "9201", 3), Error);
    EXPECT_EQ(znak(), "T");
    UsunZakladZPortalu(*klient_, program_, zaklad, "9201", 3);
    EXPECT_EQ(fake_.Ostatnie("UsunZaklady")["lista_zakladow"], zaklad);
    EXPECT_EQ(znak(), "-");
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

} // namespace

namespace {

TEST(TeleJednostkiListy, UnitsWithTheirStaffAndTheChangedPersonsInThePortalsShape)
{
    std::vector<ZakladPortalu> zaklady;
    std::vector<PersonelZakladu> personel;
    // Staff nested in a unit come out as a flat list in which each entry carries the unit's key,
    // here 77. Member names turn to upper case, and the numeric house number 12 becomes the text
    // "12".
    CzytajZakladyPortalu(TeleJson::parse(R"({
        "77":{"nazwa":"Kardiologia","ident":"9201","grupa":"Kardiologia","adrmiejscowosc":"Łódź","adrdom":12,
              "personel":{"41":{"nazwisko":"Nowak","imie":"Anna","symbol":"1234567"},
                          "43":{"nazwisko":"Lis","imie":"Jan","symbol":"7654321"}}},
        "x":{"nazwa":"Bez klucza"}})"),
                         zaklady, personel);
    ASSERT_EQ(zaklady.size(), 2u);
    EXPECT_EQ(zaklady[0].Klucz, 77);
    EXPECT_EQ(zaklady[0].Pola, (std::map<std::string, std::string>{{"NAZWA", "Kardiologia"},
                                                                   {"IDENT", "9201"},
                                                                   {"GRUPA", "Kardiologia"},
                                                                   {"ADRMIEJSCOWOSC", "Łódź"},
                                                                   {"ADRDOM", "12"}}));
    // A unit without a kind is of the default one; a key that is no number is 0.
    EXPECT_EQ(zaklady[1].Klucz, 0);
    EXPECT_EQ(zaklady[1].Pole("GRUPA"), "Interna");
    EXPECT_EQ(personel, (std::vector<PersonelZakladu>{{77, 41, "Nowak", "Anna", "1234567"},
                                                      {77, 43, "Lis", "Jan", "7654321"}}));

    zaklady.pop_back();
    personel.pop_back();
    // Fields the portal did not send, such as "adrulica", were absent from Pola but go back as
    // empty strings, so a unit is always written with its full set of fields.
    EXPECT_EQ(ZbudujZakladyPortalu(zaklady, personel), TeleJson::parse(R"({"77":{
        "nazwa":"Kardiologia","ident":"9201","grupa":"Kardiologia","adrmiejscowosc":"Łódź","adrulica":"",
        "adrdom":"12","adrlokal":"","adrtelefon":"",
        "personel":{"41":{"nazwisko":"Nowak","imie":"Anna","symbol":"1234567"}}}})"));
    EXPECT_FALSE(ZbudujZakladyPortalu(zaklady, personel, false)["77"].contains("personel"));

    std::vector<OsobaPortalu> osoby = CzytajOsobyPortalu(TeleJson::parse(R"({
        "41":{"nazwisko":"Nowak","imie":"Anna","symbol":"1234567","grupa":"L","adrtelefon":"601234567"},
        "43":{"nazwisko":"Lis","imie":"Jan","symbol":"7654321","grupa":"P","nieznane":"x"}})"));
    ASSERT_EQ(osoby.size(), 2u);
    EXPECT_EQ(osoby[1].Klucz, 43);
    // The member "nieznane" is not among the portal's person fields and is dropped on reading.
    EXPECT_EQ(osoby[1].Pola, (std::map<std::string, std::string>{
                                 {"NAZWISKO", "Lis"}, {"IMIE", "Jan"}, {"SYMBOL", "7654321"}, {"GRUPA", "P"}}));
    // Only the rows changed since the download go.
    EXPECT_EQ(ZbudujOsobyPortalu(osoby, true), TeleJson::object());
    osoby[1].Pola["LINK_LIVI"] = "https://livi.example/43";
    // Pola is written directly here, so the flag that selects the row for sending is set by hand.
    osoby[1].Zmiany = true;
    TeleJson lis = TeleJson::object();
    for (const std::string& p : PolaOsobyPortalu()) {
        std::string m = p;
        // The expected object is derived from the field list itself, in lower case. The cast to
        // unsigned char is needed because tolower is undefined for negative values other than EOF.
        for (char& c : m)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lis[m] = osoby[1].Pole(p);
    }
    EXPECT_EQ(ZbudujOsobyPortalu(osoby, true), TeleJson({{"43", lis}}));
    EXPECT_EQ(ZbudujOsobyPortalu(osoby, false).size(), 2u);
}

TEST_F(TeleJednostki, UnitsDownloadedNameTheirLocalUnitAndARefusalKeepsTheLists)
{
    fake_.Dodaj("PobierzZaklady", {{"lista_zakladow", {{"77", {{"nazwa", "Kardio"}, {"ident", "9201"}}},
                                                       {"78", {{"nazwa", "Inna"}, {"ident", "999999"}}}}}});
    std::vector<ZakladPortalu> zaklady;
    std::vector<PersonelZakladu> personel;
    PobierzZakladyPortalu(*klient_, program_, 2, zaklady, personel);
    EXPECT_EQ(fake_.Ostatnie("PobierzZaklady")["filia"], "2");
    ASSERT_EQ(zaklady.size(), 2u);
    // The name comes from the local ZAKLADY row found by "ident", not from the portal's "Kardio".
    // No row has the key 999999, so the second unit's name stays empty.
    EXPECT_EQ(zaklady[0].WProgramie, "Poradnia kardiologiczna");
    EXPECT_EQ(zaklady[1].WProgramie, "");
    fake_.Odmowa("PobierzZaklady", "Błąd portalu");
    EXPECT_THROW(PobierzZakladyPortalu(*klient_, program_, 2, zaklady, personel), Error);
    EXPECT_EQ(zaklady.size(), 2u);

    fake_.Dodaj("PobierzOsoby", {{"lista_osob", {{"41", {{"nazwisko", "Nowak"}, {"symbol", "1234567"}}}}}});
    std::vector<OsobaPortalu> osoby;
    PobierzOsobyPortalu(*klient_, 2, osoby);
    ASSERT_EQ(osoby.size(), 1u);
    EXPECT_EQ(osoby[0].Pole("SYMBOL"), "1234567");
    fake_.Odmowa("AktualizujZaklady", "Błąd portalu");
    EXPECT_THROW(PrzekazZakladyDoPortalu(*klient_, ZbudujZakladyPortalu(zaklady, personel), 2), Error);
    PrzekazZakladyDoPortalu(*klient_, ZbudujZakladyPortalu(zaklady, personel), 2);
    EXPECT_EQ(fake_.Ostatnie("AktualizujZaklady")["lista_zakladow"], ZbudujZakladyPortalu(zaklady, personel));
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

} // namespace
