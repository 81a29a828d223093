// Patients' payments through the portal on a database of their own: the
// payments the portal reports written into ERozliczenia (prepayments also on
// their orders), the payment operations against the service's fake with the
// requests checked against the service's member lists, and the choice of the
// branch a payment is for.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "IdentyfikatoryTele.h"
#include "TdmTeleSerwer.h"
#include "dSystem.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "support/UstawieniaPortaluTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;
using SerwerPortalu = qel::portal::TdmTeleSerwer;
using qel::portal::SrodowiskoSerwera;

namespace {

// The same success reply answers an ordinary payment, a repeated one and a prepayment, so the
// tests compare whole replies with it.
const FakeJson kZarejestrowana = {{"poprawnosc", "T"}, {"opis_dzialania", "Przedpłata została zarejestrowana"}};

// Every test gets a new database, fake and agent, so keys such as 8001 can recur between tests
// without meeting old rows.
class PlatnosciPortalu : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: db_ exists
    // before system_ takes it, and ca_, though not named here, before fake_ does.
    PlatnosciPortalu() : db_(DbTarget::Embedded, OpcjeBazyPortalu(DbSchema::Main)), system_(db_.Db(), {}), fake_(ca_)
    {
        // The login and password must match those that Agent() passes by default, or each
        // operation would stop at LoginFirma.
        fake_.Konto("firma", "tajne-haslo");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (50, 'Wójcik', 'Helena')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (51, 'Lis', 'Ewa')");
        // The symbol is what a reported payment names; the tests expect it to be resolved to key
        // 100 in the OSOBA column.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (100, 'Nowak', 'Anna', 'LEK07')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (1, 'Przychodnia Zdrowie')");
        // One order for each patient: 5120 belongs to patient 50 and 5121 to patient 51, which
        // lets a test pay for somebody else's order.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, STAN) VALUES (5120, 50, 'D')");
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, STAN) VALUES (5121, 51, 'D')");
        agent_ = Agent();
    }

    // An empty password gives an agent without the firm's login, for the cases where nothing may
    // be sent.
    std::unique_ptr<SerwerPortalu> Agent(const std::string& haslo = "tajne-haslo")
    {
        SrodowiskoSerwera s = SrodowiskoPortaluTest(fake_, ca_, identyfikatory_);
        s.Firma = 1;
        // Stands in for the selection dialog. It answers with wybor_ and returns false when that
        // is empty, which the agent takes as a cancel. The captured fixture has to outlive any use
        // of the agent.
        s.WyborZListy = [this](const std::vector<std::string>& pozycje, const std::string& biezaca,
                               const std::string& tytul, std::string& wybrana) {
            // Recorded before the answer is formed, so a cancelled question is counted as well.
            pytania_.push_back({pozycje, biezaca, tytul});
            wybrana = wybor_;
            return !wybor_.empty();
        };
        return std::make_unique<SerwerPortalu>(system_, "firma", haslo, std::move(s));
    }

    void Exec(const std::string& sql) { qel::test::Exec(db_.Db(), sql); }
    std::vector<std::string> Wiersze(const std::string& sql) { return Rows(db_.Db(), sql); }
    // Each row comes back as one text with "|" between the columns and "-" for NULL. The casts
    // turn amounts and the time into text with a fixed number of decimals, as in 1.0000 for ILOSC
    // and 80.00 for MA.
    std::vector<std::string> Rozliczenia()
    {
        return Wiersze("SELECT KLUCZ, PACJENT, CAST(CZAS AS VARCHAR(24)), ID_CENNIK, ID_CENA, NAZWA_CENY, OSOBA, "
                       "ZAKLAD, ROK, MIESIAC, TYP, DZIALANIE, INNYKLUCZ, CAST(ILOSC AS VARCHAR(20)), "
                       "CAST(WINIEN AS VARCHAR(20)), CAST(MA AS VARCHAR(20)), CAST(RABAT AS VARCHAR(20)), SPOSOB "
                       "FROM EROZLICZENIA ORDER BY KLUCZ");
    }
    std::vector<std::string> Zlecenia()
    {
        return Wiersze("SELECT KLUCZ, CAST(PRZEDPLATA AS VARCHAR(20)), ZMIENIAL FROM ZLECENIA ORDER BY KLUCZ");
    }
    // Passing the number of calls made so far as od leaves out the calls of earlier steps; an od
    // equal to the present count gives an empty list.
    std::vector<std::string> Funkcje(std::size_t od) const
    {
        std::vector<std::string> f;
        const auto w = fake_.Wywolania();
        for (std::size_t i = od; i < w.size(); ++i)
            f.push_back(w[i].Funkcja);
        return f;
    }

    // The defaulted comparison lets a whole vector of questions be checked at once, including that
    // none was asked.
    struct Pytanie {
        std::vector<std::string> pozycje;
        std::string biezaca, tytul;
        bool operator==(const Pytanie&) const = default;
    };

    // Declaration order matters from here on: what the agent works with stands before agent_, so
    // it is built earlier and destroyed later.
    IdentyfikatoryTele identyfikatory_{UstawieniaIdPortalu()};
    TempDatabase db_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    std::unique_ptr<SerwerPortalu> agent_;
    std::vector<Pytanie> pytania_;
    // The key the next question is answered with; empty means cancel.
    std::string wybor_;
};

// A complete payment as the portal reports it: keys and dates are strings, quantities and amounts
// are numbers. Some names differ from the columns they fill: z_ident goes to ZAKLAD,
// sposob_platnosci to SPOSOB, and symbol is looked up for OSOBA.
const FakeJson kZaplata = {{"klucz", "7001"},        {"ident", "50"},       {"z_ident", "15"},
                           {"symbol", "LEK07"},      {"sposob_platnosci", "K"}, {"dzialanie", "CF_OPL"},
                           {"typ", "J"},             {"rok", "2026"},       {"miesiac", "12"},
                           {"id_cennik", "2"},       {"id_cena", "5"},      {"nazwa_ceny", "Zaświadczenie"},
                           {"ilosc", 1},             {"winien", 80},        {"rabat", 0},
                           {"ma", 80}};

TEST_F(PlatnosciPortalu, AReportedPaymentWritesItsOwnPairsOnly)
{
    // Pairs naming other columns change nothing.
    FakeJson info = kZaplata;
    // None of these four pairs is in kZaplata, so update() adds them. Afterwards INNYKLUCZ must
    // still be NULL, CZAS the test clock's 14:00 and SPOSOB the K from sposob_platnosci rather
    // than X.
    info.update({{"utworzyl", "-9"}, {"innyklucz", "5121"}, {"czas", "2020-01-01T00:00:00"}, {"sposob", "X"}});
    EXPECT_EQ(agent_->ZaplataPacjenta(info), kZarejestrowana);
    // The columns up to WINIEN, which the repeated report must leave alone. The checks append MA,
    // RABAT and SPOSOB, so the 80.00 and later 50.50 stand out as the one difference.
    const std::string wiersz =
        "7001|50|2026-12-28 14:00:00.0000|2|5|Zaświadczenie|100|15|2026|12|J|CF_OPL|-|1.0000|80.00|";
    EXPECT_EQ(Rozliczenia(), std::vector<std::string>{wiersz + "80.00|0.00|K"});

    // The same payment again: only what was paid changes.
    EXPECT_EQ(agent_->ZaplataPacjenta({{"klucz", "7001"}, {"ident", "51"}, {"symbol", "XX"}, {"z_ident", "16"},
                                       {"sposob_platnosci", "G"}, {"ma", 50.5}}),
              kZarejestrowana);
    // The repeat is recognised by key 7001 although it names patient 51, another symbol and method
    // G. None of these gets in: MA goes from 80.00 to 50.50 and K stays.
    EXPECT_EQ(Rozliczenia(), std::vector<std::string>{wiersz + "50.50|0.00|K"});
    // An ordinary CF_OPL payment leaves both orders without a prepayment, even with an order's key
    // in innyklucz.
    EXPECT_EQ(Zlecenia(), (std::vector<std::string>{"5120|-|-", "5121|-|-"}));
}

TEST_F(PlatnosciPortalu, APrepaymentIsSetOnThePayingPatientsOrder)
{
    // An empty rozliczenia means that the report was refused and no row may appear.
    struct Case {
        const char* nazwa;
        FakeJson info;
        FakeJson odpowiedz;
        std::vector<std::string> rozliczenia;
        std::vector<std::string> zlecenia;
    };
    // In the first case r_ident 5120 lands in INNYKLUCZ, and the order gets PRZEDPLATA 80.0000 and
    // ZMIENIAL -50, the payer's key negated. With no symbol, z_ident or sposob_platnosci, the row
    // holds 0, 0 and I. In the second, order 5121 is patient 51's while 50 pays: the payment is
    // still written and accepted, but the order is not touched. Its "ma" is a string and gives the
    // same 80.00.
    const std::vector<Case> cases = {
        {"a prepayment of the patient's order",
         {{"klucz", "8001"}, {"ident", "50"}, {"dzialanie", "CF_PWT"}, {"typ", "W"}, {"rok", "2026"},
          {"miesiac", "12"}, {"r_ident", "5120"}, {"ma", 80}},
         kZarejestrowana,
         {"8001|50|2026-12-28 14:00:00.0000|-|-|-|0|0|2026|12|W|CF_PWT|5120|-|-|80.00|-|I"},
         {"5120|80.0000|-50", "5121|-|-"}},
        {"another patient's order stays",
         {{"klucz", "8001"}, {"ident", "50"}, {"dzialanie", "CF_PWT"}, {"typ", "W"}, {"rok", "2026"},
          {"miesiac", "12"}, {"r_ident", "5121"}, {"ma", "80"}},
         kZarejestrowana,
         {"8001|50|2026-12-28 14:00:00.0000|-|-|-|0|0|2026|12|W|CF_PWT|5121|-|-|80.00|-|I"},
         {"5120|-|-", "5121|-|-"}},
        {"no key", {{"ident", "50"}, {"dzialanie", "CF_PWT"}, {"r_ident", "5120"}, {"ma", 80}},
         {{"poprawnosc", "N"}, {"opis_bledu", "Błędne dane zapłaty"}}, {}, {"5120|-|-", "5121|-|-"}},
        {"no patient", {{"klucz", "8001"}, {"dzialanie", "CF_PWT"}, {"r_ident", "5120"}, {"ma", 80}},
         {{"poprawnosc", "N"}, {"opis_bledu", "Błędne dane zapłaty"}}, {}, {"5120|-|-", "5121|-|-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // The first two cases share key 8001. A row left behind would turn the second into a
        // repeat, which changes just the amount paid.
        Exec("DELETE FROM EROZLICZENIA");
        Exec("UPDATE ZLECENIA SET PRZEDPLATA = NULL, ZMIENIAL = NULL");
        EXPECT_EQ(agent_->ZaplataPacjenta(c.info), c.odpowiedz);
        EXPECT_EQ(Rozliczenia(), c.rozliczenia);
        EXPECT_EQ(Zlecenia(), c.zlecenia);
    }

    // Through the agent: kept and acknowledged with its reply.
    Exec("DELETE FROM EROZLICZENIA");
    // The same payment now arrives as a fetched action: CF_ZPL is the action's code, while the
    // CF_PWT inside info still marks it as a prepayment.
    fake_.Dodaj("PobierzDzialania",
                {{"dzialania_do_realizacji", {{"A1", {{"dzialanie", "CF_ZPL"}, {"info", cases[0].info}}}}}});
    agent_->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(agent_->Blad) << agent_->OstatniBlad;
    EXPECT_EQ(Rozliczenia(), cases[0].rozliczenia);
    // The acknowledgement is keyed by the action's id, and its value is the very reply the direct
    // call returned.
    EXPECT_EQ(fake_.Ostatnie("WykonaneDzialania").at("dzialania_wykonane"), FakeJson({{"A1", kZarejestrowana}}));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(PlatnosciPortalu, PriceListsDiscountsOrdersAndCancellationsGoThroughACallsOwnClient)
{
    // The mixed case of the names is deliberate test data: the list has to come back exactly as
    // the service sent it.
    const FakeJson cenniki = FakeJson::array({{{"DZIALANIE", "CF_CNN"}, {"CENA", 80.0}, {"Id_cennik", "2"}}});
    fake_.Dodaj("CennikiPacjentaDlaFirmy", {{"cenniki_pacjenta", cenniki}});
    fake_.Dodaj("RabatPacjentaDlaFirmy", {{"rabat", 12.5}});
    const FakeJson opis = {{"9001", {{"dzialanie", "CF_CNN"}, {"cena", 80.0}}}};
    fake_.Dodaj("ZlecenieZaplatyPacjentaDlaFirmy", {{"opis_zaplaty", opis}});
    const FakeJson zaplata = {{"pozycje_zaplaty", FakeJson::array()}, {"rabat", 0}};

    std::size_t od = fake_.Wywolania().size();
    TeleJson odpowiedz;
    EXPECT_TRUE(agent_->CennikiPacjentaDlaFirmy(50, 0, odpowiedz));
    EXPECT_EQ(odpowiedz, cenniki);
    // Branch 0 stands for the firm itself, and then the member is left out instead of being sent
    // as "0". Branch 3 below is sent as the string "3".
    EXPECT_EQ(fake_.Ostatnie("CennikiPacjentaDlaFirmy").contains("filia"), false);
    EXPECT_TRUE(agent_->CennikiPacjentaDlaFirmy(50, 3, odpowiedz));
    EXPECT_EQ(fake_.Ostatnie("CennikiPacjentaDlaFirmy").at("filia"), "3");
    TeleJson dane = zaplata;
    double rabat = 0;
    EXPECT_TRUE(agent_->RabatPacjentaDlaFirmy(50, dane, rabat));
    // 12.5 has an exact binary form, so comparing doubles with == is reliable here.
    EXPECT_EQ(rabat, 12.5);
    EXPECT_EQ(fake_.Ostatnie("RabatPacjentaDlaFirmy").at("dane_zaplaty"), zaplata);
    // Filled again from zaplata, so this operation starts from the same data whatever the previous
    // call did with its argument.
    dane = zaplata;
    EXPECT_TRUE(agent_->ZlecenieZaplatyPacjentaDlaFirmy(50, dane, odpowiedz));
    EXPECT_EQ(odpowiedz, opis);
    EXPECT_TRUE(agent_->AnulowanieZaplatyPacjentaDlaFirmy(50, 9001));
    EXPECT_EQ(fake_.Ostatnie("AnulowanieZaplatyPacjentaDlaFirmy").at("klucz"), "9001");
    std::vector<std::string> funkcje;
    // Five calls with three names each, 15 in all: every operation logs in, does its one request
    // and logs out, and no session is carried over to the next.
    for (const char* f : {"CennikiPacjentaDlaFirmy", "CennikiPacjentaDlaFirmy", "RabatPacjentaDlaFirmy",
                          "ZlecenieZaplatyPacjentaDlaFirmy", "AnulowanieZaplatyPacjentaDlaFirmy"})
        funkcje.insert(funkcje.end(), {"LoginFirma", f, "LogoutFirma"});
    EXPECT_EQ(Funkcje(od), funkcje);
    EXPECT_EQ(agent_->dmTeleClient, nullptr);

    // Refusals raise the service's text; without the firm's login nothing
    // is sent.
    fake_.Odmowa("AnulowanieZaplatyPacjentaDlaFirmy", "Zapłata już rozliczona");
    // The inner handler checks the text and throws again. Without the rethrow EXPECT_THROW would
    // see no exception; without EXPECT_THROW a call that raised nothing would pass unnoticed.
    EXPECT_THROW(
        {
            try {
                agent_->AnulowanieZaplatyPacjentaDlaFirmy(50, 9001);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Zapłata już rozliczona");
                throw;
            }
        },
        std::exception);
    auto bezHasla = Agent("");
    od = fake_.Wywolania().size();
    // ADD_FAILURE records the failure without throwing, so all four operations are tried even if
    // one of them raises nothing.
    for (const std::function<void()>& wywolanie : std::vector<std::function<void()>>{
             [&] { bezHasla->CennikiPacjentaDlaFirmy(50, 0, odpowiedz); },
             [&] { bezHasla->RabatPacjentaDlaFirmy(50, dane, rabat); },
             [&] { bezHasla->ZlecenieZaplatyPacjentaDlaFirmy(50, dane, odpowiedz); },
             [&] { bezHasla->AnulowanieZaplatyPacjentaDlaFirmy(50, 1); }}) {
        try {
            wywolanie();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Brak danych logowania portalu");
        }
    }
    // The check for credentials comes before any traffic: not even LoginFirma was called.
    EXPECT_EQ(Funkcje(od), std::vector<std::string>{});
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(PlatnosciPortalu, APaymentOfAnInvoiceLineIsRecordedOnceThePortalHoldsIt)
{
    // The data set has to have its fields before CreateDataSet and its row posted before it is
    // handed over. The operation finds the values by these field names.
    TQelClientDataSet linia;
    linia.AddField("cennik", TFieldType::ftInteger);
    linia.AddField("pozycjacennika", TFieldType::ftInteger);
    linia.AddField("NazwaPozCennika", TFieldType::ftString, 60);
    linia.AddField("ilosc", TFieldType::ftFloat);
    linia.AddField("brutto", TFieldType::ftFloat);
    linia.CreateDataSet();
    linia.Append();
    linia.FieldByName("cennik").SetAsInteger(2);
    linia.FieldByName("pozycjacennika").SetAsInteger(5);
    linia.FieldByName("NazwaPozCennika").SetAsString("Zaświadczenie");
    linia.FieldByName("ilosc").SetAsFloat(2);
    // The gross value is that of the whole line: with quantity 2 the request carries winien 160,
    // not 320.
    linia.FieldByName("brutto").SetAsFloat(160);
    linia.Post();

    // A reply marked correct but with payment key 0 counts as a faulty answer. Nothing may be
    // recorded, since the row takes its KLUCZ from the portal.
    fake_.Odpowiedz("UtworzeniePlatnosciPacjenta", {{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"}, {"klucz_platnosci", "0"}});
    try {
        agent_->UtworzeniePlatnosciPacjenta(0, 50, linia);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Błędna odpowiedź portalu");
    }
    EXPECT_EQ(Rozliczenia(), std::vector<std::string>{});
    fake_.Odmowa("UtworzeniePlatnosciPacjenta", "Pacjent nie ma konta");
    EXPECT_THROW(agent_->UtworzeniePlatnosciPacjenta(0, 50, linia), std::exception);
    EXPECT_EQ(Rozliczenia(), std::vector<std::string>{});

    fake_.Dodaj("UtworzeniePlatnosciPacjenta", {{"klucz_platnosci", "7100"}});
    EXPECT_TRUE(agent_->UtworzeniePlatnosciPacjenta(4, 50, linia));
    EXPECT_EQ(fake_.Ostatnie("UtworzeniePlatnosciPacjenta").at("filia"), "4");
    // The line's fields appear under the service's names: cennik as id_cennik, pozycjacennika as
    // id_cena, brutto as winien. Keys are sent as strings, quantity and amount as numbers.
    EXPECT_EQ(fake_.Ostatnie("UtworzeniePlatnosciPacjenta").at("dane_platnosci"),
              FakeJson({{"ident", "50"}, {"id_cennik", "2"}, {"id_cena", "5"}, {"nazwa_ceny", "Zaświadczenie"},
                        {"ilosc", 2.0}, {"winien", 160.0}}));
    // The row is a charge still to be paid: WINIEN 160.00 against MA 0.00, with SPOSOB NULL. KLUCZ
    // is the portal's 7100, year and month come from the clock, and branch 4 went into the request
    // but ZAKLAD is 0.
    EXPECT_EQ(Rozliczenia(), std::vector<std::string>{"7100|50|2026-12-28 14:00:00.0000|2|5|Zaświadczenie|0|0|2026|12|"
                                                      "J|CF_IND|0|2.0000|160.00|0.00|-|-"});
    EXPECT_EQ(agent_->dmTeleClient, nullptr);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(PlatnosciPortalu, TheBranchOfAPayment)
{
    // No active branch: the firm, without asking.
    Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (5, 'Filia zamknięta', 'N')");
    // Branch 5 is inactive and so does not count as a choice; 0 means the firm itself.
    EXPECT_EQ(agent_->WybierzFilieDlaPortalu("Wybierz filię dla której jest zapłata"), 0);
    EXPECT_EQ(pytania_, std::vector<Pytanie>{});

    // Inserted as 3 and then 2, while the question lists 2 before 3, so the order offered is not
    // that of insertion.
    Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (3, 'Filia Północ', 'T')");
    Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (2, 'Filia Centrum', 'T')");
    wybor_ = "3";
    EXPECT_EQ(agent_->WybierzFilieDlaPortalu("Wybierz filię dla której jest zapłata"), 3);
    // Entries have the form key=name. The firm comes first under 0, which is also the current
    // choice, and the closed branch 5 is absent.
    const Pytanie pytanie{{"0=Przychodnia Zdrowie", "2=Filia Centrum", "3=Filia Północ"}, "0",
                          "Wybierz filię dla której jest zapłata"};
    EXPECT_EQ(pytania_, std::vector<Pytanie>{pytanie});
    // A cancel ends the caller's action without a word.
    wybor_.clear();
    // A cancel must not come back as 0, because that would book the payment on the firm.
    EXPECT_THROW(agent_->WybierzFilieDlaPortalu("Wybierz filię dla której jest zapłata"), SilentAbort);
}

} // namespace
