// The programs' portal link (PortalZlecen) for duties, their blocks and
// reservations and staff absences, against the service's fake: each call
// through a module of its own, the records reaching the service whole, the
// answers handed back, no credentials sending nothing, a refusal raising.
#include "PortalZlecen.h"
#include "QelErrors.h"
#include "dSystem.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace qel;
using namespace qel::test;
using nlohmann::json;

namespace {

// Runs PortalZlecen against an in-process fake of the service over TLS. Portal() hands it a
// factory that builds a logged-out module on demand and counts it in moduly_, so a test can tell
// how many modules its calls used. A test first prepares the fake's answer or refusal, then makes
// the call, then reads back what the fake recorded. Members are built in declaration order, so db_
// must stay above system_ and ca_ above fake_. The constructor also turns on the fake's check of
// duty records, which the violation tests rely on.
class PortalDyzurow : public ::testing::Test {
protected:
    PortalDyzurow() : db_(DbTarget::Embedded, Opcje()), system_(db_.Db(), {}), fake_(ca_)
    {
        fake_.Konto("firma", "tajne-haslo");
        fake_.SprawdzajRekordyDyzurow();
    }

    static TempDatabaseOptions Opcje()
    {
        TempDatabaseOptions o;
        o.schema = DbSchema::Main;
        return o;
    }

    PortalZlecen Portal(const std::string& login = "firma", const std::string& haslo = "tajne-haslo")
    {
        // The factory runs later than Portal() returns, so login and haslo are captured by value.
        // It also holds this, so the fixture must outlive the portal it returns.
        return PortalZlecen([this, login, haslo] {
            portal::SrodowiskoSerwera s;
            s.Ustawienia.Host = "127.0.0.1";
            s.Ustawienia.Port = fake_.Port();
            s.Tele.Tls.CaFile = ca_.CaFile();
            ++moduly_;
            return std::make_unique<portal::TdmTeleSerwer>(system_, login, haslo, std::move(s));
        });
    }

    // The records of the requests sent, by function (its member).
    json Wyslane(const std::string& funkcja, const std::string& czlon) const
    {
        // Going through text turns the fake's ordered JSON into plain json, where the order of
        // members no longer affects a comparison. A request without the member makes at() throw,
        // which fails the test.
        return json::parse(fake_.Ostatnie(funkcja).at(czlon).dump());
    }

    // A complete duty record, with numbers and flags as text too. The violation test below takes
    // one member away from it.
    static json Dyzur()
    {
        return {{"z_ident", "3"},
                {"symbol", "KOW"},
                {"blokada", "N"},
                {"typ_dyzuru", "Przyjęcia"},
                {"poczatek", "2027-01-11T07:00:00+00:00"},
                {"koniec", "2027-01-11T11:00:00+00:00"},
                {"czas_wizyty", "15"},
                {"lp_start", "1"},
                {"video_livi", "N"}};
    }

    TempDatabase db_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    int moduly_ = 0;
};

TEST_F(PortalDyzurow, DutiesRegisteredWithTheirPortalKeys)
{
    fake_.Dodaj("RejestracjaDyzurow", {{"utworzone_dyzury", {{"7", "501"}, {"8", "502"}}}});
    PortalZlecen p = Portal();
    json dane = {{"7", Dyzur()}, {"8", Dyzur()}};
    json wynik;
    ASSERT_TRUE(p.RejestracjaDyzurow(dane, wynik));
    // The answer is the inner object only: the utworzone_dyzury wrapper is gone, and key 7 of the
    // request is paired with 501 of the portal.
    EXPECT_EQ(wynik, (json{{"7", "501"}, {"8", "502"}}));
    EXPECT_EQ(Wyslane("RejestracjaDyzurow", "nowe_dyzury"), dane);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
    // Checked while p is still alive, so the session must be closed by the end of the call and not
    // by the portal's destructor.
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
    EXPECT_EQ(moduly_, 1);
}

TEST_F(PortalDyzurow, EachCallSendsItsRecordsAndReadsItsAnswer)
{
    // Only the two calls that hand something back get a prepared answer; the others are judged by
    // their return value alone.
    fake_.Dodaj("DopisanieRezerwacji",
                {{"wykaz_rezerwacji", {{"41", {{"poprawnosc", "T"}, {"rezerwacja", "9001"}, {"opis_bledu", ""}}}}}});
    fake_.Dodaj("PamietajNieobecnosc", {{"klucznieobecnosci", "33"}});
    PortalZlecen p = Portal();
    // One row of the table: the function expected at the service, the member that carries the
    // records, the records, and the call to make.
    struct Przypadek {
        const char* funkcja;
        const char* czlon;
        json dane;
        std::function<bool(json&)> wywolanie;
    };
    // The table's lambdas write into these two by reference, so they are declared before it and
    // read after the loop.
    json odpowiedz;
    std::int64_t klucz = 0;
    const std::vector<Przypadek> przypadki{
        {"AktualizacjaDyzurow", "aktualizowane_dyzury", {{"7", "T"}, {"8", "N"}},
         [&](json& d) { return p.AktualizacjaDyzurow(d); }},
        {"UsuniecieDyzurow", "usuwane_dyzury", {{"7", "501"}}, [&](json& d) { return p.UsuniecieDyzurow(d); }},
        {"DopisanieRezerwacji", "nowe_rezerwacje",
         {{"41", {{"kluczdyzuru", "501"}, {"ident", "12"}, {"poczatek", "2027-01-11T07:15:00+00:00"}}}},
         [&](json& d) { return p.DopisanieRezerwacji(d, odpowiedz); }},
        {"PamietajNieobecnosc", "nowa_nieobecnosc",
         {{"nieobecnoscwfirmie", "5"},
          {"symbol", "KOW"},
          {"typnieobecnosci", "U"},
          {"poczatek", "2027-01-10T23:00:00+00:00"},
          {"koniec", "2027-01-13T23:00:00+00:00"}},
         [&](json& d) { return p.PamietajNieobecnosc(d, klucz); }},
        {"UsunNieobecnosc", "usuwana_nieobecnosc", {{"nieobecnoscwfirmie", "5"}, {"klucznieobecnosci", "33"}},
         [&](json& d) { return p.UsunNieobecnosc(d); }},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.funkcja);
        // The call takes a mutable reference, so it gets a copy. What was sent is then compared
        // with the untouched row, which would expose a call that altered its records on the way.
        json dane = c.dane;
        ASSERT_TRUE(c.wywolanie(dane));
        EXPECT_EQ(Wyslane(c.funkcja, c.czlon), c.dane);
    }
    EXPECT_EQ(odpowiedz, (json{{"41", {{"poprawnosc", "T"}, {"rezerwacja", "9001"}, {"opis_bledu", ""}}}}));
    // The service answers with the text "33" and the caller gets the integer 33.
    EXPECT_EQ(klucz, 33);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
}

TEST_F(PortalDyzurow, WithoutCredentialsNothingIsSent)
{
    // Empty credentials are a quiet "not configured" case: the calls return false and leave
    // OstatniBlad empty, whereas a refusal throws and fills it.
    PortalZlecen p = Portal("", "");
    json dane = {{"7", Dyzur()}};
    json wynik;
    std::int64_t klucz = 0;
    EXPECT_FALSE(p.RejestracjaDyzurow(dane, wynik));
    EXPECT_FALSE(p.AktualizacjaDyzurow(dane));
    EXPECT_FALSE(p.UsuniecieDyzurow(dane));
    EXPECT_FALSE(p.DopisanieRezerwacji(dane, wynik));
    EXPECT_FALSE(p.PamietajNieobecnosc(dane, klucz));
    EXPECT_FALSE(p.UsunNieobecnosc(dane));
    // An empty list means that not even a login was tried.
    EXPECT_EQ(fake_.Funkcje(), std::vector<std::string>{});
    // Two of the calls above were given wynik, and neither may touch it when nothing is sent.
    EXPECT_TRUE(wynik.is_null());
    EXPECT_EQ(p.OstatniBlad, "");
}

TEST_F(PortalDyzurow, ARefusalRaisesTheServiceTextKeptInOstatniBlad)
{
    fake_.Odmowa("UsuniecieDyzurow", "Dyżur ma rezerwacje");
    PortalZlecen p = Portal();
    json dane = {{"7", "501"}};
    try {
        p.UsuniecieDyzurow(dane);
        // Reached only if the call returns. Without it, a refusal reported as a plain false would
        // slip past the check in the catch block.
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Dyżur ma rezerwacje");
    }
    EXPECT_EQ(p.OstatniBlad, "Dyżur ma rezerwacje");
    // The session must be closed on the way out of the exception as well.
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
}

TEST_F(PortalDyzurow, ARefusedLoginRaisesToo)
{
    PortalZlecen p = Portal("firma", "zle-haslo");
    json dane = {{"7", "T"}};
    EXPECT_THROW(p.AktualizacjaDyzurow(dane), Error);
    EXPECT_NE(p.OstatniBlad, "");
    // The refused login ends the call: the update itself is not sent, and neither is a logout, as
    // no session was opened.
    EXPECT_EQ(fake_.Funkcje(), std::vector<std::string>{"LoginFirma"});
}

// The service's own check of the records: one a member short is a violation.
TEST_F(PortalDyzurow, TheFakeTellsARecordShortOfAMember)
{
    PortalZlecen p = Portal();
    json dyzur = Dyzur();
    dyzur.erase("video_livi");
    json dane = {{"7", dyzur}};
    json wynik;
    EXPECT_THROW(p.RejestracjaDyzurow(dane, wynik), Error);
    // An assertion, since the next line indexes the first element.
    ASSERT_EQ(fake_.Naruszenia().size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix check: the violation
    // names the function and then the key of the faulty record, here 7.
    EXPECT_EQ(fake_.Naruszenia()[0].rfind("RejestracjaDyzurow: 7 ", 0), 0u);
}

// The invoice line's payment and its branch go through a module of their own.
TEST_F(PortalDyzurow, AnInvoiceLinesPaymentAndItsBranchGoThroughTheModule)
{
    TQelClientDataSet linia;
    linia.AddField("cennik", TFieldType::ftInteger);
    linia.AddField("pozycjacennika", TFieldType::ftInteger);
    linia.AddField("NazwaPozCennika", TFieldType::ftString, 60);
    linia.AddField("ilosc", TFieldType::ftFloat);
    linia.AddField("brutto", TFieldType::ftFloat);
    // Fields must be defined before the data set is created, and the row must be posted before it
    // is passed on.
    linia.CreateDataSet();
    linia.Append();
    linia.FieldByName("cennik").SetAsInteger(2);
    linia.FieldByName("pozycjacennika").SetAsInteger(5);
    linia.FieldByName("NazwaPozCennika").SetAsString("Konsultacja");
    linia.FieldByName("ilosc").SetAsFloat(1);
    linia.FieldByName("brutto").SetAsFloat(90);
    linia.Post();
    fake_.Dodaj("UtworzeniePlatnosciPacjenta", {{"klucz_platnosci", "7200"}});
    PortalZlecen p = Portal();
    // No active branch in the portal: the firm itself, without asking.
    EXPECT_EQ(p.WybierzFilieDlaPortalu("Wybierz filię dla której jest zapłata"), 0);
    EXPECT_TRUE(p.UtworzeniePlatnosciPacjenta(0, 50, linia));
    // The keys go out as text while quantity and amount stay numbers. The line's brutto of 90
    // arrives as winien, and the 50 given to the call as ident.
    EXPECT_EQ(Wyslane("UtworzeniePlatnosciPacjenta", "dane_platnosci"),
              (json{{"ident", "50"}, {"id_cennik", "2"}, {"id_cena", "5"}, {"nazwa_ceny", "Konsultacja"},
                    {"ilosc", 1.0}, {"winien", 90.0}}));
    // The branch query and the payment each took a module, although both went through the same
    // portal object.
    EXPECT_EQ(moduly_, 2);
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
}

} // namespace
