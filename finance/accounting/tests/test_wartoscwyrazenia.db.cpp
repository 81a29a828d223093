// The accounting expression evaluator over a small ledger of 2026 on a
// database made by the updater's scripts: turnovers by keys and by
// template, the sides, the combining operations and their rounding, the
// subject-bound sums, the conditions, the constants, the derived
// operations of tax-return calculations, the period codes, the caches of a
// pass, the recursion guard, the wrong-year refusals and the refusal of an
// evaluation started from the progress callback.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSalda.h"
#include "QelSqlProvider.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "dWyrazenia.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

namespace K = KomunikatyWyrazen;

// One expression row: key, operation, coefficient, places and the optional
// columns.
struct Wyr {
    int klucz;
    const char* opr;
    const char* wsp = "0";
    int zaokr = 2;
    const char* klucze = "";
    const char* szablon = "";
    const char* strona = "";
    const char* typ = "";
    int dotyczy = 0;
    const char* pocz = "???";
    const char* kon = "???";
};

class WartoscWyrazenia : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        for (const char* sql : {
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', "
                 "'', 'Plan')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                 "(10, 2026, 'K', 'S', '401', 'Zużycie materiałów', 1, 'W')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                 "(13, 2026, 'K', 'S', '501', 'Koszty działalności', 1, 'W')",
                 // March, approved: 401 debit 100; April, not approved: 401 credit 150, 501 debit 40.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, ZATWIERDZIL, WINIEN, MA) "
                 "VALUES (1, 2026, 3, 'K', '2026-03-10', 5, 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, WINIEN, MA) "
                 "VALUES (2, 2026, 4, 'K', '2026-04-05', 0, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (1, 1, 2026, 3, 0, ';000010;', 100, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (2, 2, 2026, 4, 0, ';000010;', 0, 150)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (3, 2, 2026, 4, 0, ';000013;', 40, 0)",
             })
            Exec(sql);
        dane_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
        w_ = dane_->Wyrazenia();
        ASSERT_NE(w_, nullptr);
    }
    void TearDown() override
    {
        dane_.reset();
        SetDmSystem(nullptr);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& p = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, p);
        t.Commit();
    }
    void Dodaj(const Wyr& w)
    {
        Exec("INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, "
             "ZAOKRAGLENIE, KLUCZE, SZABLON, STRONA, TYPDOTYCZY, DOTYCZY, POCZ_OKRESU, KON_OKRESU) "
             "VALUES (?, 2026, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(std::int64_t{w.klucz}), Variant("W" + std::to_string(w.klucz)),
              Variant("Wyrażenie " + std::to_string(w.klucz)), Variant(std::string(w.opr)),
              Variant(*Decimal::Parse(w.wsp)), Variant(std::int64_t{w.zaokr}), Variant(std::string(w.klucze)),
              Variant(std::string(w.szablon)), Variant(std::string(w.strona)), Variant(std::string(w.typ)),
              Variant(std::int64_t{w.dotyczy}), Variant(std::string(w.pocz)), Variant(std::string(w.kon))});
    }
    // Analytic lines: May's document registered in June, June's not
    // approved, February's approved and balancing to zero, and a line of
    // another entity.
    void DodajAnalityki()
    {
        for (const char* sql : {
                 // May's document registered in June; June's not approved; February's approved.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, ZATWIERDZIL, WINIEN, MA) "
                 "VALUES (3, 2026, 5, 'K', '2026-06-02', 5, 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, WINIEN, MA) "
                 "VALUES (4, 2026, 6, 'K', '2026-06-10', 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, ZATWIERDZIL, WINIEN, MA) "
                 "VALUES (5, 2026, 2, 'K', '2026-02-01', 5, 0, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (4, 3, 2026, 5, 0, ';000010;000020;', 30, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (5, 3, 2026, 5, 0, ';000013;000020;', 0, 70)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (6, 4, 2026, 6, 0, ';000010;000021;', NULL, 25)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (7, 5, 2026, 2, 0, ';000013;000022;', 12, 12)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
                 "WINIEN, MA) VALUES (8, 1, 2026, 3, 5, ';000010;', 999, 0)",
             })
            Exec(sql);
    }
    // The arguments in order; a leading "-" is the sign.
    void Argumenty(int wyrazenie, const std::vector<int>& argumenty)
    {
        int lp = 0;
        for (int a : argumenty)
            Exec("INSERT INTO ARGUMENTY (ROK, WYRAZENIE, ARGUMENT, LP, ZNAK) VALUES (2026, ?, ?, ?, ?)",
                 {Variant(std::int64_t{wyrazenie}), Variant(std::int64_t{a < 0 ? -a : a}), Variant(std::int64_t{++lp}),
                  Variant(std::string(a < 0 ? "-" : "+"))});
    }
    // The value over the whole year, months 1 to 12.
    std::string Rok(int klucz, std::int64_t dotyczy = 0, int zatwierdzenie = 0, const std::string& typ = "")
    {
        return w_->WartoscWyrazenia(klucz, EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1), 1, 12, typ, dotyczy,
                                    zatwierdzenie)
            .ToString();
    }
    std::string Blad(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TRoczneDaneFinansowe> dane_;
    TdmWyrazenia* w_ = nullptr;
};

} // namespace

// Each operation over the ledger and over constants: the whole value.
TEST_F(WartoscWyrazenia, TheOperationsGiveTheirValues)
{
    for (const Wyr& w : std::vector<Wyr>{
             {1, "OBR", "0", 2, ";000010;", "", "W"},
             {2, "OBR", "0", 2, ";000010;", "", "M"},
             {3, "OBR", "0", 2, ";000010;", "", "SW"},
             {4, "OBR", "0", 2, ";000010;", "", "PSW"},
             {5, "OBR", "0", 2, ";000010;", "", "SM"},
             {6, "OBR", "0", 2, ";000010;", "", "PSM"},
             {7, "OBR", "0", 2, "", "401", "M"},
             {8, "OBR", "0", 2, "", "5??", "W"},
             {9, "OBR", "0.5", 2, ";000010;", "", "W"},
             {10, "CNST", "10.004", 3},
             {11, "CNST", "1.234567", 0},
             {12, "CNST", "5"},
             {13, "CNST", "3"},
             {14, "CNST", "0"},
             {15, "CNST", "-7.5", 1},
             {16, "CNST", "10.004", 3},
             {17, "CNST", "5"},
             {20, "SUM"},
             {21, "DZ"},
             {22, "DZ"},
             {23, "DZ"},
             {24, "PR"},
             {25, "MN"},
             {26, "MAXZ"},
             {27, "MAX"},
             {28, "MINZ"},
             {29, "MIN"},
             {30, "IF"},
             {31, "IF"},
             {32, "IF"},
             {33, "IF"},
             {34, "INT", "0", 2},
             {35, "FRAC", "0", 2},
             {36, "INT"},
             {37, "DOKR", "0", 0},
             {38, "SRDO"},
             {39, "SUM", "2"},
             {40, "XYZ"},
         })
        Dodaj(w);
    Argumenty(20, {10, 16});
    Argumenty(21, {12, 13, 14});
    Argumenty(22, {12, 14});
    Argumenty(23, {12, 13});
    Argumenty(24, {13, 12});
    Argumenty(25, {12, 13});
    Argumenty(26, {-12, -13});
    Argumenty(27, {-12, -13});
    Argumenty(28, {12, 13});
    Argumenty(29, {12, 13});
    Argumenty(30, {14, 12});
    Argumenty(31, {-13, 12});
    Argumenty(32, {13, 12});
    Argumenty(33, {-13, 12, -17});
    Argumenty(34, {15});
    Argumenty(35, {15});
    Argumenty(38, {12, 13});
    Argumenty(39, {1, -2});
    struct Przypadek {
        int klucz;
        const char* wartosc;
    } const przypadki[] = {
        {1, "100.00"},   {2, "150.00"},  {3, "0.00"},    {4, "-50.00"},  {5, "50.00"},    {6, "50.00"},
        {7, "150.00"},   {8, "40.00"},   {9, "50.00"},   {10, "10.004000"}, {11, "1.234567"}, {20, "20.00"},
        {21, "0.00"},    {22, "0.00"},   {23, "1.67"},   {24, "60.00"},  {25, "15.00"},   {26, "0.00"},
        {27, "-3.00"},   {28, "0.00"},   {29, "3.00"},   {30, "0.00"},   {31, "0.00"},    {32, "5.00"},
        {33, "-5.00"},   {34, "-7.00"},  {35, "-0.50"},  {36, "0.00"},   {37, "365"},     {38, "0.00"},
        {39, "-100.00"}, {40, "0.00"}, {99, "0"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Rok(p.klucz), p.wartosc) << p.klucz;
    // The approval filter (one per pass): the approved March document, then
    // the April one.
    w_->NoweObliczenia();
    EXPECT_EQ(Rok(2, 0, 1), "0.00");
    EXPECT_EQ(Rok(1, 0, 1), "100.00");
    EXPECT_EQ(Rok(7, 0, 1), "0.00");
    w_->NoweObliczenia();
    EXPECT_EQ(Rok(1, 0, 2), "0.00");
    EXPECT_EQ(Rok(7, 0, 2), "150.00");
}

// A sum bound to subject 7 counts for that subject only; an unbound one
// for any.
TEST_F(WartoscWyrazenia, ASumBoundToASubject)
{
    Dodaj({1, "CNST", "4"});
    Dodaj({2, "SUM", "0", 2, "", "", "", "P", 7});
    Dodaj({3, "SUM"});
    Argumenty(2, {1});
    Argumenty(3, {1});
    // A pass shares one subject: each subject is a pass of its own.
    EXPECT_EQ(Rok(2, 8, 0, "P"), "0.00");
    EXPECT_EQ(Rok(3, 8, 0, "P"), "4.00");
    w_->NoweObliczenia();
    EXPECT_EQ(Rok(2, 7, 0, "P"), "4.00");
}

// The derived operations of tax-return calculations read their inputs by
// operation code.
TEST_F(WartoscWyrazenia, TheDerivedOperations)
{
    // The inputs: each a combining operation over one constant.
    const std::vector<std::pair<const char*, const char*>> wejscia = {
        {"$PRZ", "1000"}, {"$KU", "600"},  {"$STR1", "100"}, {"$DW07", "50"}, {"$DW08", "10"}, {"$DW09", "10"},
        {"$DW10", "10"},  {"$DW11", "10"}, {"$DW12", "10"},  {"$DW13", "10"}, {"$DW15", "10"}, {"$DW17", "5"},
        {"$DW18", "9"},   {"$DW19", "1"},  {"$DW20", "2"},   {"$DW22", "3"},  {"$DW24", "4"},  {"$DW25", "6"},
        {"$ZW1", "7"},    {"$ZW2", "3"},   {"$OSPR", "20"},  {"$OD28", "1"},  {"$OD29", "2"},  {"$OD31", "3"},
        {"$OD34", "4"},   {"$OD37", "5"},  {"$ZLUM", "20"},  {"$ZL41", "30"}, {"$ZL42", "10"}, {"$INDC", "200"},
    };
    int klucz = 100;
    for (const auto& [kod, wartosc] : wejscia) {
        Dodaj({klucz + 1, "CNST", wartosc});
        Dodaj({klucz, kod});
        Argumenty(klucz, {klucz + 1});
        klucz += 2;
    }
    Dodaj({200, "$STPD", "19"});
    // $DW18 is limited by 10 % of $DCH2 less $DWDW (50 - 120): 0.
    const std::vector<std::pair<const char*, const char*>> pochodne = {
        {"$DCH", "400.00"},  {"$STR", "0.00"},   {"$DCH2", "500.00"}, {"$STR2", "0.00"},  {"$DW16", "120.00"},
        {"$DWDW", "120.00"}, {"$DW23", "11.00"}, {"$DWOD", "11.00"},  {"$DW26", "10.00"}, {"$DWIN", "10.00"},
        {"$DWR", "141.00"},  {"$ZWR", "10.00"},  {"$PDOP", "349.00"}, {"$DPST", "0.00"},  {"$KPDT", "66.31"},
        {"$OD38", "15.00"},  {"$ODPD", "15.00"}, {"$PDOD", "51.31"},  {"$ZLBM", "31.31"}, {"$ZLRK", "51.31"},
        {"$ZL43", "20.00"},  {"$ZLOG", "20.00"}, {"$ZLDZ", "11.31"},  {"$INPD", "38.00"},
    };
    klucz = 300;
    for (const auto& [kod, wartosc] : pochodne)
        Dodaj({klucz++, kod});
    klucz = 300;
    for (const auto& [kod, wartosc] : pochodne)
        EXPECT_EQ(Rok(klucz++), wartosc) << kod;
    // The limited input.
    EXPECT_EQ(Rok(124), "0.00");
}

// The table of derived operations reaches no operation from itself.
TEST(WartoscWyrazeniaTablica, TheDerivedOperationsAreAcyclic)
{
    std::map<std::string, std::vector<std::string>> czyta;
    for (const auto& [kod, wejscia] : OperacjePochodneWyrazen())
        czyta[kod].insert(czyta[kod].end(), wejscia.begin(), wejscia.end());
    EXPECT_EQ(czyta.size(), 26u);
    std::function<bool(const std::string&, std::set<std::string>&)> cykl = [&](const std::string& k,
                                                                                std::set<std::string>& droga) {
        if (!droga.insert(k).second)
            return true;
        for (const std::string& w : czyta[k])
            if (cykl(w, droga))
                return true;
        droga.erase(k);
        return false;
    };
    for (const auto& [kod, wejscia] : czyta) {
        std::set<std::string> droga;
        EXPECT_FALSE(cykl(kod, droga)) << kod;
    }
}

// A value is read once per pass and again after NoweObliczenia; the
// period codes; the wrong years; a cycle; a callback's own evaluation.
TEST_F(WartoscWyrazenia, TheCachesAndTheRefusals)
{
    Dodaj({1, "OBR", "0", 2, ";000010;", "", "W"});
    Dodaj({2, "OBR", "0", 2, "", "401", "M"});
    Dodaj({3, "SUM"});
    Dodaj({4, "SUM"});
    Dodaj({5, "OBR", "0", 2, ";000010;", "", "W", "", 0, "M3", "M3"});
    Dodaj({6, "OBR", "0", 2, ";000010;", "", "W", "", 0, "M4", "M13"});
    Dodaj({7, "$DCH"});
    Dodaj({8, "$PRZ"});
    Argumenty(3, {4});
    Argumenty(4, {3});
    Argumenty(8, {7});
    const long przed = w_->OdczytyWyrazen();
    EXPECT_EQ(Rok(1), "100.00");
    EXPECT_EQ(Rok(2), "150.00");
    const long raz = w_->OdczytyWyrazen();
    EXPECT_EQ(raz - przed, 2);
    EXPECT_EQ(Rok(1), "100.00");
    EXPECT_EQ(Rok(2), "150.00");
    EXPECT_EQ(w_->OdczytyWyrazen(), raz);
    w_->NoweObliczenia();
    EXPECT_EQ(Rok(1), "100.00");
    EXPECT_EQ(w_->OdczytyWyrazen(), raz + 1);
    // A period code of its own: March alone, April to the closing month.
    EXPECT_EQ(Rok(5), "100.00");
    EXPECT_EQ(Rok(6), "0.00");

    TDateTime d = EncodeDate(2026, 6, 15);
    std::uint16_t m = 6;
    w_->PobierzPoczatekOkresu("M13", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 12, 31));
    EXPECT_EQ(m, 13);
    w_->PobierzKoniecOkresu("M13", d, m);
    EXPECT_EQ(d, EncodeDate(2027, 1, 1));
    EXPECT_EQ(m, 13);
    w_->PobierzPoczatekOkresu("M0", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 1, 1));
    EXPECT_EQ(m, 0);
    w_->PobierzKoniecOkresu("M0", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 1, 2));
    EXPECT_EQ(m, 0);
    w_->MiesiacPrzetwarzany = [] { return 5; };
    w_->PobierzPoczatekOkresu("SST", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 5, 1));
    EXPECT_EQ(m, 5);
    w_->PobierzKoniecOkresu("SST", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 6, 1));
    // "???" keeps the caller's dates: month 0 on 1 January stays 0.
    d = EncodeDate(2026, 1, 1);
    m = 0;
    w_->PobierzPoczatekOkresu("???", d, m);
    EXPECT_EQ(d, EncodeDate(2026, 1, 1));
    EXPECT_EQ(m, 0);
    d = EncodeDate(2026, 4, 1);
    w_->PobierzPoczatekOkresu("???", d, m);
    EXPECT_EQ(m, 4);

    EXPECT_EQ(Blad([&] {
                  w_->WartoscWyrazenia(1, EncodeDate(2025, 12, 1), EncodeDate(2026, 2, 1), 1, 1, "", 0, 0);
              }),
              K::RokPoczatkowy);
    EXPECT_EQ(Blad([&] {
                  w_->WartoscWyrazenia(1, EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 2), 12, 12, "", 0, 0);
              }),
              K::RokKoncowy);
    const std::string opis = w_->WyszukajWyrazenie(3)->opis;
    ASSERT_FALSE(opis.empty());
    EXPECT_EQ(Blad([&] { Rok(3); }), K::Rekursja + opis);
    EXPECT_TRUE(w_->Zagniezdzenie.empty());
    EXPECT_NE(w_->WyszukajWyrazenie(3)->licznik, w_->LicznikObliczen());
    // A cycle through a derived operation: $PRZ sums $DCH, which reads $PRZ.
    EXPECT_EQ(Blad([&] { Rok(8); }), K::Rekursja + w_->WyszukajWyrazenie(8)->opis);
    EXPECT_TRUE(w_->Zagniezdzenie.empty());

    // The callback's own evaluation is refused; the first one finishes.
    std::vector<std::string> nazwy;
    std::string wewnatrz;
    w_->NoweObliczenia();
    const Decimal v = w_->WartoscWyrazenia(1, EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1), 1, 12, "", 0, 0,
                                           [&](const std::string& nazwa) {
                                               nazwy.push_back(nazwa);
                                               wewnatrz = Blad([&] { Rok(2); });
                                           });
    EXPECT_EQ(v.ToString(), "100.00");
    EXPECT_EQ(nazwy, (std::vector<std::string>{"Wyrażenie 1"}));
    EXPECT_EQ(wewnatrz, K::ObliczenieWToku);
    EXPECT_EQ(Rok(2), "150.00");
}

// Balances by analytic accounts: one statement a pass reads the year's
// postings, and every balance equals the one SaldoWgAnalityk reads on its
// own: keys found inside longer keys, the month and registration-date
// bounds, the approval filter, a null debit, an account that balances to
// zero and another entity's line.
TEST_F(WartoscWyrazenia, TheAnalyticBalancesOfAPass)
{
    DodajAnalityki();
    const std::vector<std::string> klucze{";000010;", ";000020;", ";000013;"};
    for (int i = 0; i < 3; ++i) {
        Dodaj({10 + 2 * i, "SLA", "0", 2, klucze[i].c_str(), "", "W"});
        Dodaj({11 + 2 * i, "SLA", "0", 2, klucze[i].c_str(), "", "M"});
    }
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    struct Case {
        int zatwierdzenie, miesiac;
        std::vector<std::string> wartosci;   // debit and credit of each key
    };
    for (const Case& c : {
             Case{0, 5, {"0.00", "50.00", "0.00", "0.00", "40.00", "0.00"}},
             Case{0, 6, {"30.00", "75.00", "30.00", "70.00", "40.00", "70.00"}},
             Case{1, 6, {"130.00", "0.00", "30.00", "70.00", "0.00", "70.00"}},
             Case{2, 12, {"0.00", "175.00", "0.00", "0.00", "40.00", "0.00"}},
         }) {
        w_->NoweObliczenia();
        const long przed = w_->OdczytyWyrazen();
        const TDateTime od = EncodeDate(2026, c.miesiac, 1);
        const TDateTime doo = c.miesiac == 12 ? EncodeDate(2027, 1, 1) : EncodeDate(2026, c.miesiac + 1, 1);
        std::vector<std::string> wartosci, osobno;
        for (int k = 10; k < 16; ++k)
            wartosci.push_back(
                w_->WartoscWyrazenia(k, od, doo, c.miesiac, c.miesiac, "", 0, c.zatwierdzenie).ToString());
        EXPECT_EQ(w_->OdczytyWyrazen() - przed, 1) << c.zatwierdzenie << "/" << c.miesiac;
        EXPECT_EQ(wartosci, c.wartosci) << c.zatwierdzenie << "/" << c.miesiac;
        for (const std::string& k : klucze) {
            double wn = -1, ma = -1;
            SaldoWgAnalityk(q, 0, k, 2026, doo, c.miesiac, wn, ma, c.zatwierdzenie);
            osobno.push_back(Decimal::FromDouble(wn, 2).ToString());
            osobno.push_back(Decimal::FromDouble(ma, 2).ToString());
        }
        EXPECT_EQ(osobno, wartosci) << c.zatwierdzenie << "/" << c.miesiac;
    }
    q.SetProvider(nullptr);
}

// The account lists of a pass come from one statement, and each month's
// and the year's turnover by template keeps the period's bounds: the
// document's month, its registration date, the approval filter. Analytic
// keys outside the plan are not on the template's list.
TEST_F(WartoscWyrazenia, TheAccountListsOfAPass)
{
    DodajAnalityki();
    // May's document (registered in June) books 501; June's, not approved, 401.
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, WINIEN, MA) "
         "VALUES (9, 3, 2026, 5, 0, ';000013;', 7, 0)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, WINIEN, MA) "
         "VALUES (10, 4, 2026, 6, 0, ';000010;', 0, 5)");
    Dodaj({20, "OBR", "0", 2, "", "401", "W"});
    Dodaj({21, "OBR", "0", 2, "", "401", "M"});
    Dodaj({22, "OBR", "0", 2, "", "501", "W"});
    Dodaj({23, "OBR", "0", 2, "", "501", "M"});
    using Wartosci = std::vector<std::string>;   // debit and credit of 401 and 501
    const Wartosci zero{"0.00", "0.00", "0.00", "0.00"};
    struct Case {
        int zatwierdzenie;
        std::map<int, Wartosci> okresy;   // month 0 is the whole year; a month not named is all zeros
    };
    for (const Case& c : {
             Case{0,
                  {{0, {"100.00", "155.00", "47.00", "0.00"}},
                   {3, {"100.00", "0.00", "0.00", "0.00"}},
                   {4, {"0.00", "150.00", "40.00", "0.00"}},
                   {6, {"0.00", "5.00", "0.00", "0.00"}}}},
             Case{1, {{0, {"100.00", "0.00", "7.00", "0.00"}}, {3, {"100.00", "0.00", "0.00", "0.00"}}}},
             Case{2,
                  {{0, {"0.00", "155.00", "40.00", "0.00"}},
                   {4, {"0.00", "150.00", "40.00", "0.00"}},
                   {6, {"0.00", "5.00", "0.00", "0.00"}}}},
         }) {
        w_->NoweObliczenia();
        const long przed = w_->OdczytyWyrazen();
        for (int m = 0; m <= 12; ++m) {
            const int od = m == 0 ? 1 : m, doo = m == 0 ? 12 : m;
            const TDateTime pocz = EncodeDate(2026, od, 1);
            const TDateTime kon = doo == 12 ? EncodeDate(2027, 1, 1) : EncodeDate(2026, doo + 1, 1);
            Wartosci wartosci;
            for (int k = 20; k < 24; ++k)
                wartosci.push_back(w_->WartoscWyrazenia(k, pocz, kon, od, doo, "", 0, c.zatwierdzenie).ToString());
            const auto i = c.okresy.find(m);
            EXPECT_EQ(wartosci, i == c.okresy.end() ? zero : i->second) << c.zatwierdzenie << "/" << m;
        }
        EXPECT_EQ(w_->OdczytyWyrazen() - przed, 1) << c.zatwierdzenie;
    }
}
