// A patient's payments for the online patient service over a database made
// by the updater's scripts and an in-process service answering its JSON:
// the payment description of each kind of basket item, the months already
// paid, the discount, the registration writing one row per created payment
// and its failures, the same-day cancellation and the choice of a payment.
#include "ERozliczenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "support/FakeTeleSerwer.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using nlohmann::json;

namespace {

// Ten in the morning of 15 June 2026; a date counts whole days, so an hour is 1/24. The fixed
// clock makes the expected months and the same-day rule repeatable.
const TDateTime kTeraz = EncodeDate(2026, 6, 15) + 10 / 24.0;

// One price-list row as the service sends it: keys and codes as text, the price as a number.
// Entries of dodatki are laid over the base, so they add a member or replace one of the same name.
json Pozycja(const char* dzialanie, double cena, json dodatki = json::object())
{
    json p = {{"KLUCZPACJENTA", "1"}, {"KLUCZFIRMY", "7"}, {"KLUCZZAKLADU", "10"}, {"KLUCZOSOBY", "5"},
              {"Umowa", "3"},         {"Wersja", "2"},     {"LpUmowy", "4"},       {"DZIALANIE", dzialanie},
              {"CENA", cena},         {"Z_NAZWA", "Poradnia A"}, {"NAZWISKO", "Lis"}, {"IMIE", "Ewa"},
              {"OPIS", std::string("Opis ") + dzialanie}};
    for (auto it = dodatki.begin(); it != dodatki.end(); ++it)
        p[it.key()] = it.value();
    return p;
}

class ERozliczeniaPacjenta : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Kowalska', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (5, 'Lis', 'Ewa', '1345678')");
        // Five rows, each of a different kind. Expected counts follow from them: 4 left after one
        // move to the basket, 3 after two. The last row names patient 2 in IdentPacjenta, which is
        // why a second patient is inserted above.
        serwer_.cenniki = json::array(
            {Pozycja("CF_FRM", 50), Pozycja("CF_PWT", 120, {{"KluczRezerwacji", "77"}, {"POCZATEK", "2026-06-20T09:30:00"}}),
             Pozycja("CF_IND", 30.5, {{"KluczNaliczenia", "15"}, {"Id_cennik", "3"}, {"Id_cena", "8"}, {"Nazwa_ceny", "Opłata"}}),
             Pozycja("CF_CNN", 40, {{"Id_cennik", "3"}, {"Id_cena", "9"}, {"Nazwa_ceny", "Zaświadczenie"}}),
             Pozycja("CF_CZT", 20, {{"WAbonamencie", "T"}, {"IdentPacjenta", "2"}})});
    }
    void TearDown() override
    {
        // obj_ was given a reference to *pacjenci_, and both were built on system_ of the base
        // fixture, so they are released in this order and before the base TearDown.
        obj_.reset();
        pacjenci_.reset();
        RegisterDatabaseTest::TearDown();
    }
    TobjERozliczenia& Otworz()
    {
        pacjenci_ = std::make_unique<TdmPacjenci>(*system_);
        pacjenci_->SetKluczPacjenta(1);
        // The payments are read at this point, so a test has to insert its rows with Platnosc
        // before it calls Otworz.
        pacjenci_->ERozliczeniaOtworz();
        obj_ = std::make_unique<TobjERozliczenia>(*system_, *pacjenci_, serwer_);
        obj_->Zegar = [] { return kTeraz; };
        obj_->WczytajCenniki(0);
        return *obj_;
    }
    void Platnosc(int klucz, const char* dzialanie, int rok, int miesiac, const char* sposob, TDateTime czas = kTeraz,
                  double ma = 50)
    {
        // Written straight to the table, past the service and the object under test. WINIEN stays
        // 50 and RABAT 0; ma is the amount paid, so passing 0 gives an unpaid payment.
        Exec("INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, CZAS, OSOBA, ZAKLAD, ROK, MIESIAC, TYP, DZIALANIE, ILOSC, "
             "WINIEN, MA, RABAT, SPOSOB) VALUES (?, 1, ?, 0, 10, ?, ?, 'M', ?, 1, 50, ?, 0, ?)",
             {Variant(klucz), Variant::FromDateTime(czas), Variant(rok), Variant(miesiac), Variant(dzialanie),
              Variant(ma), Variant(sposob)});
    }
    // The price-list row of that kind made current.
    void Wybierz(TobjERozliczenia& o, const std::string& dzialanie)
    {
        // Returns with the cursor on the found row, which DoKoszyka then takes. FAIL ends only
        // this helper, not the test that called it.
        for (o.Cenniki.First(); !o.Cenniki.Eof(); o.Cenniki.Next())
            if (Trim(o.Cenniki.FieldByName("DZIALANIE").AsString()) == dzialanie)
                return;
        FAIL() << "no " << dzialanie;
    }
    std::vector<std::string> Wiersze()
    {
        // Fields are joined with bars in the fixed order of the list below, so the whole table can
        // be compared at once; an empty column leaves nothing between two bars, as in 50.00||||F.
        std::vector<std::string> w;
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT * FROM EROZLICZENIA ORDER BY KLUCZ");
        for (q.First(); !q.Eof(); q.Next()) {
            std::string r;
            for (const char* f : {"KLUCZ", "PACJENT", "DZIALANIE", "OSOBA", "ZAKLAD", "TYP", "ROK", "MIESIAC",
                                  "ILOSC", "WINIEN", "RABAT", "MA", "ID_CENNIK", "ID_CENA", "NAZWA_CENY", "SPOSOB"})
                r += (r.empty() ? "" : "|") + Trim(q.FieldByName(f).AsString());
            w.push_back(r);
        }
        q.Close();
        return w;
    }
    void WTransakcji(const std::function<void()>& praca)
    {
        // The work runs in one transaction: an exception rolls back the rows written so far and is
        // passed on, so a test sees both the error and an unchanged table.
        work_ = std::make_unique<Transaction>(db_->Db());
        try {
            praca();
        } catch (...) {
            work_->Rollback();
            work_.reset();
            throw;
        }
        work_->Commit();
        work_.reset();
    }

    test::FakeTeleSerwer serwer_;
    std::unique_ptr<TdmPacjenci> pacjenci_;
    std::unique_ptr<TobjERozliczenia> obj_;
};

json Wspolne(const char* dzialanie, double cena)
{
    // Text and number differ in a JSON comparison, so a numeric 1 would not match these keys. The
    // quantity stays 1 even for a longer period, because a period is sent as one item per month.
    return {{"kluczpacjenta", "1"}, {"kluczfirmy", "7"}, {"kluczzakladu", "10"}, {"kluczosoby", "5"},
            {"umowa", "3"},         {"wersja", "2"},     {"lpumowy", "4"},       {"dzialanie", dzialanie},
            {"ilosc", "1"},         {"cena", cena}};
}

json Z(json p, json dodatki)
{
    for (auto it = dodatki.begin(); it != dodatki.end(); ++it)
        p[it.key()] = it.value();
    return p;
}

TEST_F(ERozliczeniaPacjenta, ThePaymentDescriptionOfEachKind)
{
    struct Przypadek {
        const char* nazwa;
        const char* dzialanie;
        // First and last month as year * 100 + month, both included: 202611 to 202702 is November,
        // December, January and February, so ilosc is 4. Kinds without a period pass 0.
        int od, doM;
        int ilosc;
        json pozycje;
    };
    const json frm = Wspolne("CF_FRM", 50);
    // The individual charge and the price-list item carry no date of their own, yet expect year
    // 2026 and month 6, which come from the clock set in Otworz.
    const Przypadek przypadki[] = {
        {"March to May", "CF_FRM", 202603, 202605, 3,
         {Z(frm, {{"rok", "2026"}, {"miesiac", "3"}}), Z(frm, {{"rok", "2026"}, {"miesiac", "4"}}),
          Z(frm, {{"rok", "2026"}, {"miesiac", "5"}})}},
        {"November to February", "CF_FRM", 202611, 202702, 4,
         {Z(frm, {{"rok", "2026"}, {"miesiac", "11"}}), Z(frm, {{"rok", "2026"}, {"miesiac", "12"}}),
          Z(frm, {{"rok", "2027"}, {"miesiac", "1"}}), Z(frm, {{"rok", "2027"}, {"miesiac", "2"}})}},
        {"a visit", "CF_PWT", 0, 0, 1,
         {Z(Wspolne("CF_PWT", 120), {{"kluczrezerwacji", "77"}, {"rok", "2026"}, {"miesiac", "6"}})}},
        {"an individual charge", "CF_IND", 0, 0, 1,
         {Z(Wspolne("CF_IND", 30.5), {{"rok", "2026"},
                                      {"miesiac", "6"},
                                      {"id_cennik", "3"},
                                      {"id_cena", "8"},
                                      {"nazwa_ceny", "Opłata"},
                                      {"klucznaliczenia", "15"}})}},
        {"a price-list item", "CF_CNN", 0, 0, 1,
         {Z(Wspolne("CF_CNN", 40),
            {{"rok", "2026"}, {"miesiac", "6"}, {"id_cennik", "3"}, {"id_cena", "9"}, {"nazwa_ceny", "Zaświadczenie"}})}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        auto& o = Otworz();
        serwer_.rabat = 5;
        // The fake service lives through all the cases, so its recorded questions are cleared; the
        // single one expected below is then the one DoKoszyka asked.
        serwer_.zapytaniaORabat.clear();
        Wybierz(o, p.dzialanie);
        o.DoKoszyka(p.od, p.doM);
        EXPECT_EQ(FieldWhole(o.Koszyk, "Ilosc"), p.ilosc);
        const double suma = p.ilosc * o.Koszyk.FieldByName("CENA").AsFloat();
        EXPECT_DOUBLE_EQ(o.Koszyk.FieldByName("Wartosc").AsFloat(), suma);
        const json bezRabatu = {{"sposob", "FIRMA"}, {"suma", suma}, {"pozycje_zaplaty", p.pozycje}};
        ASSERT_EQ(serwer_.zapytaniaORabat.size(), 1u);
        EXPECT_EQ(serwer_.zapytaniaORabat[0], bezRabatu) << "the discount is asked without one";
        EXPECT_EQ(o.OpisZaplaty(true), Z(bezRabatu, {{"rabat", 5.0}}));
        EXPECT_DOUBLE_EQ(o.Rabat(), 5);
        EXPECT_EQ(o.Cenniki.RecordCount(), 4) << "the row left the price list";
    }
}

TEST_F(ERozliczeniaPacjenta, TheBasketsDescriptionsTotalsAndTheWayBack)
{
    auto& o = Otworz();
    Wybierz(o, "CF_CZT");
    // IdentPacjenta of this row is 2 while patient 1 is open, so the text ends with the other
    // patient's name, found in PACJENCI by that key.
    EXPECT_EQ(o.Cenniki.FieldByName("OpisRozliczenia").AsString(),
              "Poradnia A, Lis Ewa -> Opis CF_CZT (w abonamencie) (Kowalska Ewa)");
    EXPECT_EQ(o.Cenniki.FieldByName("OpisCeny").AsString(), "20,00");
    Wybierz(o, "CF_PWT");
    EXPECT_EQ(o.Cenniki.FieldByName("OpisRozliczenia").AsString(), "Poradnia A, Lis Ewa -> Opis CF_PWT 20-06-2026 09:30");
    Wybierz(o, "CF_FRM");
    EXPECT_TRUE(o.Abonament());
    o.DoKoszyka(202611, 202702);
    EXPECT_EQ(o.Koszyk.FieldByName("OpisRozliczenia").AsString(), "Poradnia A, Lis Ewa -> Opis CF_FRM za 11.2026 - 02.2027");
    EXPECT_EQ(o.Koszyk.FieldByName("OpisCeny").AsString(), "200,00");
    Wybierz(o, "CF_IND");
    o.DoKoszyka(0, 0);
    EXPECT_DOUBLE_EQ(o.Suma(), 230.5);
    EXPECT_EQ(o.TytulRejestracji(), "Rejestruj zapłatę : 230,50");
    // Takes back the current basket row, which is the one added last, so 30.5 leaves the total of
    // 230.5 and the price list grows from 3 rows to 4.
    o.ZKoszyka();
    EXPECT_DOUBLE_EQ(o.Suma(), 200);
    EXPECT_EQ(o.Cenniki.RecordCount(), 4);
    // A total wholly discounted leaves nothing to register.
    serwer_.rabat = 200;
    // A discount changed at the service counts only once it is asked for again; 200 off a total of
    // 200 leaves 0. Rejestruj then throws before the service gets an order, as the empty zlecenia
    // shows.
    o.PrzeliczRabat();
    EXPECT_DOUBLE_EQ(o.DoZaplaty(), 0);
    EXPECT_EQ(o.TytulRejestracji(), "Rejestruj zapłatę");
    EXPECT_THROW(o.Rejestruj(), Error);
    EXPECT_TRUE(serwer_.zlecenia.empty());
}

// A refused discount shows its failure and leaves the basket as it was.
TEST_F(ERozliczeniaPacjenta, ARefusedDiscountLeavesTheBasketUnchanged)
{
    auto& o = Otworz();
    Wybierz(o, "CF_FRM");
    o.DoKoszyka(202606, 202608);
    Wybierz(o, "CF_CNN");
    o.DoKoszyka(0, 0);
    // By now the basket holds three months at 50 and one item at 40, so 190.
    serwer_.login = false;
    Wybierz(o, "CF_IND");
    EXPECT_THROW(o.DoKoszyka(0, 0), Error);
    EXPECT_EQ(o.Koszyk.RecordCount(), 2);
    EXPECT_EQ(o.Cenniki.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(o.Suma(), 190);
    ASSERT_TRUE(o.Koszyk.Locate("DZIALANIE", {Variant("CF_FRM")}));
    // Taking a row out needs a new discount too, so it fails like adding one. The row has to stay
    // with its period and its quantity of 3, not just be counted.
    EXPECT_THROW(o.ZKoszyka(), Error);
    ASSERT_EQ(o.Koszyk.RecordCount(), 2);
    ASSERT_TRUE(o.Koszyk.Locate("DZIALANIE", {Variant("CF_FRM")}));
    EXPECT_EQ(o.Koszyk.FieldByName("OpisRozliczenia").AsString(),
              "Poradnia A, Lis Ewa -> Opis CF_FRM za 06.2026 - 08.2026");
    EXPECT_EQ(FieldWhole(o.Koszyk, "Ilosc"), 3);
    EXPECT_DOUBLE_EQ(o.Suma(), 190);
    EXPECT_EQ(o.Cenniki.RecordCount(), 3);
}

TEST_F(ERozliczeniaPacjenta, MonthsPaidOnLineOrHereBlockTheBasketACancelledOneDoesNot)
{
    struct Przypadek {
        const char* sposob;
        const char* dzialanie;
        int od, doM;
        std::string blad;
    };
    // The inserted payment is for April 2026, inside March to May. F is what Rejestruj writes and
    // A is what Anuluj writes, so a cancelled month can be bought again. The CF_FRR case shows
    // that a payment of another kind does not block, and the last period is refused because it
    // runs backwards.
    const Przypadek przypadki[] = {
        {"I", "CF_FRM", 202603, 202605, "Okres obejmuje miesiące opłacone"},
        {"F", "CF_FRM", 202603, 202605, "Okres obejmuje miesiące opłacone"},
        {"A", "CF_FRM", 202603, 202605, ""},
        {"R", "CF_FRM", 202603, 202605, ""},
        {"F", "CF_FRR", 202603, 202605, ""},
        {"", "CF_FRM", 202606, 202605, "Początek okresu późniejszy od końca"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.sposob) + " " + p.dzialanie);
        Exec("DELETE FROM EROZLICZENIA");
        if (*p.sposob)
            Platnosc(100, p.dzialanie, 2026, 4, p.sposob);
        auto& o = Otworz();
        Wybierz(o, "CF_FRM");
        std::string blad;
        try {
            o.DoKoszyka(p.od, p.doM);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad);
        EXPECT_EQ(o.Koszyk.RecordCount(), p.blad.empty() ? 1 : 0) << "nothing moves on a refusal";
        EXPECT_EQ(o.Cenniki.RecordCount(), p.blad.empty() ? 4 : 5);
    }
}

TEST_F(ERozliczeniaPacjenta, RegistrationWritesOneRowPerCreatedPayment)
{
    auto& o = Otworz();
    Wybierz(o, "CF_FRM");
    o.DoKoszyka(202606, 202607);
    Wybierz(o, "CF_CNN");
    o.DoKoszyka(0, 0);
    serwer_.rabat = 10.005;
    o.PrzeliczRabat();
    EXPECT_DOUBLE_EQ(o.Rabat(), 10.01) << "rounded half away from zero";
    WTransakcji([&] { o.Rejestruj(); });
    ASSERT_EQ(serwer_.zlecenia.size(), 1u);
    EXPECT_EQ(serwer_.zlecenia[0]["rabat"], 10.01);
    // Two months and one item give three payments, keyed by the service's numbers. The whole
    // discount sits on the first row, 50 - 10.01 = 39.99, and the paid amounts add up to 129.99,
    // which is 140 less 10.01.
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{
                             "9001|1|CF_FRM|5|10|M|2026|6|1.0000|50.00|10.01|39.99||||F",
                             "9002|1|CF_FRM|5|10|M|2026|7|1.0000|50.00|0.00|50.00||||F",
                             "9003|1|CF_CNN|5|10|J|2026|6|1.0000|40.00|0.00|40.00|3|9|Zaświadczenie|F",
                         }));
    EXPECT_EQ(o.Koszyk.RecordCount(), 0);
    EXPECT_DOUBLE_EQ(o.Suma(), 0);
    EXPECT_DOUBLE_EQ(o.Rabat(), 0);
}

// The service refusing writes nothing; rows that fail to be written after
// the service created the payments get those payments cancelled there.
TEST_F(ERozliczeniaPacjenta, FailuresOfTheServiceAndOfTheLocalRows)
{
    auto& o = Otworz();
    Wybierz(o, "CF_FRM");
    o.DoKoszyka(202606, 202607);
    serwer_.odmowa = true;
    EXPECT_THROW(WTransakcji([&] { o.Rejestruj(); }), Error);
    EXPECT_TRUE(o.Utworzone().empty());
    EXPECT_TRUE(o.AnulujUtworzone().empty());
    EXPECT_TRUE(serwer_.anulowane.empty());
    EXPECT_TRUE(Wiersze().empty());

    serwer_.odmowa = false;
    // The service numbers its payments 9001 and 9002, so this older row makes the second insert
    // fail on its key after the first one succeeded.
    Platnosc(9002, "CF_CNN", 2025, 1, "R", kTeraz - 200);
    try {
        WTransakcji([&] { o.Rejestruj(); });
        ADD_FAILURE() << "the second key is taken";
    } catch (const std::exception&) {
    }
    // The rollback removes row 9001 here but cannot undo the payments at the service. The object
    // keeps their numbers past the exception, and AnulujUtworzone cancels both. Its result is
    // empty here just as after the refusal above, so it does not tell whether something was
    // cancelled.
    EXPECT_EQ(o.Utworzone(), (std::vector<std::int64_t>{9001, 9002}));
    EXPECT_TRUE(o.AnulujUtworzone().empty());
    EXPECT_EQ(serwer_.anulowane, (std::vector<std::int64_t>{9001, 9002}));
    EXPECT_EQ(Wiersze().size(), 1u) << "only the older row";

    // A member of the wrong type refuses the whole answer before a write.
    serwer_.odpowiedz = {{"9101", {{"dzialanie", "CF_FRM"}, {"cena", "50"}}}};
    // The basket still holds the two months after both failures, so Rejestruj is called again
    // without filling it.
    try {
        WTransakcji([&] { o.Rejestruj(); });
        ADD_FAILURE() << "a price as text";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Niepoprawna odpowiedź portalu");
    }
    EXPECT_EQ(Wiersze().size(), 1u);
}

TEST_F(ERozliczeniaPacjenta, OnlyAPaymentRegisteredHereTodayIsCancelled)
{
    Platnosc(201, "CF_FRM", 2026, 6, "F");
    Platnosc(202, "CF_FRM", 2026, 5, "F", kTeraz - 1);
    Platnosc(203, "CF_FRM", 2026, 4, "I");
    Platnosc(204, "CF_FRM", 2026, 3, "R");
    auto& o = Otworz();
    std::vector<std::string> mozna;
    TQelClientDataSet& e = pacjenci_->ERozliczenia;
    for (e.First(); !e.Eof(); e.Next())
        mozna.push_back(std::to_string(FieldWhole(e, "KLUCZ")) + (o.MoznaAnulowac() ? " tak" : " nie"));
    EXPECT_EQ(mozna, (std::vector<std::string>{"202 nie", "201 tak", "203 nie", "204 nie"}));
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(201)}));
    // Anuluj works on the current payment, hence the Locate before it. The row is kept and marked
    // A, not deleted.
    WTransakcji([&] { o.Anuluj(); });
    EXPECT_EQ(serwer_.anulowane, (std::vector<std::int64_t>{201}));
    EXPECT_EQ(Value("SELECT SPOSOB FROM EROZLICZENIA WHERE KLUCZ = 201").AsString(), "A");
}

TEST_F(ERozliczeniaPacjenta, OnlyAPaidPaymentWithoutAnInvoiceIsChosen)
{
    // Both rows share kind, time and SPOSOB, so the paid amount, 50 against 0, decides.
    Platnosc(301, "CF_FRM", 2026, 6, "F", kTeraz, 50);
    Platnosc(302, "CF_FRM", 2026, 5, "F", kTeraz, 0);
    auto& o = Otworz();
    TQelClientDataSet& e = pacjenci_->ERozliczenia;
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(301)}));
    EXPECT_TRUE(o.MoznaWybrac());
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(302)}));
    EXPECT_FALSE(o.MoznaWybrac());
}

TEST_F(ERozliczeniaPacjenta, WithoutThePortalLoginEveryCallTellsIt)
{
    serwer_.login = false;
    // Built by hand instead of through Otworz, which loads the price list itself and would throw
    // outside the try block.
    pacjenci_ = std::make_unique<TdmPacjenci>(*system_);
    pacjenci_->SetKluczPacjenta(1);
    obj_ = std::make_unique<TobjERozliczenia>(*system_, *pacjenci_, serwer_);
    try {
        obj_->WczytajCenniki(0);
        ADD_FAILURE() << "no login";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak danych logowania portalu");
    }
}

// Until the online client exists the payments answer plainly.
TEST(ERozliczeniaStandIn, ThePaymentOperationsAreNotAvailableYet)
{
    // UtworzTeleSerwer returns a factory, and the second pair of parentheses calls it to make the
    // service object.
    const std::unique_ptr<TdmTeleSerwer> s = UtworzTeleSerwer()();
    try {
        s->CennikiPacjentaDlaFirmy(1, 0);
        ADD_FAILURE() << "a stand-in must fail";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Płatności internetowe");
    }
}

} // namespace
