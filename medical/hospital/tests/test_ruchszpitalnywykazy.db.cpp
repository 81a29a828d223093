// The hospital and ward lists on a database made by the updater's scripts:
// the built statements (every value a parameter), the ward search by name,
// PESEL and book number, the women on the wards, the calculated fields, the
// hospital stays of a period for NFZ, the saved condition through the
// runner and the refusals that leave a list closed; the office's two ward
// lists over the module.
#include "dRuchSzpitalny.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "WykazyOddzialoweSzpitala.h"
#include "dSystem.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;

namespace {

// Every "today" in these tests is this fixed day, never the clock, so the age and period
// expectations stay true whenever the tests run. The module gets it through the Dzis callback and
// the statement builders through OpcjeWykazowSzpitala.
const TDateTime kDzis = EncodeDate(2026, 6, 10);

// Fixture whose expected rows rely on the exact data inserted in SetUp: five patients, one current
// ward row each, and one finished row of patient 1. Tests name rows as patient/visit, so 1/1 is
// patient 1's current stay on ward 40 and 1/2 the finished one on ward 42. A new patient or ward
// row here changes the expected lists of many tests.
class WykazySzpitala : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp must come first, as every Exec below needs its database. The inserts go from
    // patients and wards to stays, then records, then ward rows and book numbers, so a row's keys
    // refer to rows already present.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Patients: 4 a girl born four days ago, 5 born six days ago.
        struct Pacjent {
            int klucz;
            const char* nazwisko;
            const char* imie;
            const char* pesel;
            const char* plec;
            TDateTime urodzony;
        };
        // The spellings are mixed on purpose: "Kowalski" and "KOWALSKA" must both answer to
        // "kowal". The birth dates of patients 4 and 5 are counted back from kDzis, because the
        // list of women leaves out the girl of four days and keeps the one of six. Replacing them
        // with plain dates would tie that case to one value of kDzis.
        for (const Pacjent& p : {Pacjent{1, "Kowalski", "Jan", "80010112357", "M", EncodeDate(1980, 1, 1)},
                                 Pacjent{2, "KOWALSKA", "JANINA", "85020254321", "K", EncodeDate(1985, 2, 2)},
                                 Pacjent{3, "Nowak", "Anna", "90030312345", "K", EncodeDate(1990, 3, 3)},
                                 Pacjent{4, "Nowak", "Zofia", "26060600000", "K", kDzis - 4},
                                 Pacjent{5, "Lis", "Ewa", "26060400000", "K", kDzis - 6}})
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, ADRMIEJSCOWOSC) VALUES "
                 "(?, ?, ?, ?, ?, ?, 'Lublin')",
                 {Variant(p.klucz), Variant(p.nazwisko), Variant(p.imie), Variant(p.pesel), Variant(p.plec),
                  Variant::FromDateTime(p.urodzony)});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) VALUES (40, 'Oddział wewnętrzny', 'O', 4)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) VALUES (42, 'Oddział położniczy', 'O', 5)");
        // No stay of this fixture is on ward 43. The ward search uses it as a ward that would give
        // an empty list if its filter were applied, and the hospital stay tests use its NFZ block.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI, BLOKADANFZ) VALUES (43, 'Oddział prywatny', "
             "'O', 6, 'T')");
        // One stay per patient, current on a ward; patient 3 on a pass and
        // paid by firm 17; patient 1's stay in the main book as 77/2026.
        for (int p = 1; p <= 5; ++p) {
            // Keys follow the patient number: patient 3 has stay 503, record 9003 and ward book
            // number 13. Tests write these numbers out, so the arithmetic here and the literals
            // there must change together.
            const int pobyt = 500 + p;
            // Payer type and firm go together: patient 3 gets "P" and 17, which the lists show as
            // P17, while the others get "N" and a null firm and show plain N.
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI, "
                 "SKR_FIRMA) VALUES (?, ?, 'S', ?, ?, ?, ?)",
                 {Variant(pobyt), Variant(p), Variant(40), Variant::FromDateTime(At(2026, 6, 1, 8)),
                  Variant(p == 3 ? "P" : "N"), p == 3 ? Variant(17) : Variant()});
            Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA) VALUES (?, ?, ?, ?)",
                 {Variant(9000 + p), Variant(pobyt), Variant(p), Variant::FromDateTime(At(2026, 6, 1, 8))});
            // Each special value marks one patient, so that a test can tell which rule acted:
            // patient 2 alone is on ward 42, 3 alone on a pass, 5 alone cancelled, and 1 alone has
            // text in DANE. STAN is 'O' for all five, even for the patient on a pass.
            Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
                 "PRZEPUSTKA, ANULOWANO, DANE) VALUES (?, 1, 2026, ?, ?, 0, ?, 'O', ?, ?, ?, ?)",
                 {Variant(pobyt), Variant(p == 2 ? 42 : 40), Variant(10 + p), Variant(p),
                  Variant::FromDateTime(At(2026, 6, 1, 9)), Variant(p == 3 ? 1 : 0), Variant(p == 5 ? "T" : "N"),
                  Variant(p == 1 ? "[Rozpoznanie.Wypisowe]\r\nZapalenie płuc\r\n" : "")});
        }
        // The entry hangs on record 9001, that is on stay 501, and not on a ward row. Both ward
        // rows of that stay, 1/1 and 1/2, therefore answer to book number 77 and show 77/2026.
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (9001, 2026, 40, "
             "77, 0)");
        // An earlier, finished ward stay of patient 1.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
             "WYP_DATA) VALUES (501, 2, 2026, 42, 5, 0, 1, 'Z', ?, ?)",
             {Variant::FromDateTime(At(2026, 5, 1, 9)), Variant::FromDateTime(At(2026, 5, 9, 9))});
        // Gives state 'O' its text for the OpisStanu field. The lists read "Na oddziale" from
        // here; state 'Z' gets no text in these parameters.
        params_.WriteAsString("StanyPobytuNaOddziale", "O", "Na oddziale");
        Make();
    }
    // The module is released before the database objects it was built on go away.
    void TearDown() override { dm_.reset(); }

    // Builds a fresh module, dropping the former one first, so lists and custom states set earlier
    // are gone and references to its data sets no longer hold. With false the condition runner is
    // left unset, which is how the refusal of saved conditions is tested.
    void Make(bool zWarunkiem = true)
    {
        dm_.reset();
        RuchSzpitalnyContext c;
        c.Params = &params_;
        c.Dzis = [] { return kDzis; };
        if (zWarunkiem)
            c.OpenWithCondition = qel::test::OpenWithSavedCondition;
        dm_ = std::make_unique<TdmRuchSzpitalny>(*system_, c);
    }

    // "pacjent/wizyta" of every row, in the list's order.
    static std::vector<std::string> Wiersze(TQelClientDataSet& ds)
    {
        // Reading the rows moves the data set's cursor to the end. A caller that then needs the
        // fields of a certain row must position it again.
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("PACJENT").AsString() + "/" + ds.FieldByName("WIZYTA").AsString());
        return out;
    }
    // Opens the ward list with a new request each time, so no filter is carried over from one call
    // to the next. What was set on the module itself, such as SzukanieOddzialowe or a custom
    // state, does carry over.
    std::vector<std::string> Oddzialy(const std::function<void(TQelOpenDataObject&)>& ustaw)
    {
        TQelOpenDataObject w;
        ustaw(w);
        dm_->WykazRuchuOddzialowegoOtworz(w);
        return Wiersze(dm_->WykazRuchuOddzialowego);
    }

    // The module's context holds a pointer to params_. Members are destroyed in reverse order of
    // declaration, so params_ has to stay declared before dm_ to outlive it.
    TQelParamList params_;
    std::unique_ptr<TdmRuchSzpitalny> dm_;
};

using Lista = std::vector<std::string>;

// --- the statements ----------------------------------------------------------

TEST_F(WykazySzpitala, EveryTypedValueIsAParameterAndEveryVariantRuns)
{
    // The apostrophe and the unbalanced brackets would change or break a statement if the text
    // were pasted into it. It is also easy to find again in the built SQL, which is what the check
    // below does.
    const std::string obcy = "O'Hara) OR (1=1";
    struct Przypadek {
        const char* nazwa;
        std::function<void(TQelOpenDataObject&)> ustaw;
        // Chooses the builder and the list: true for the hospital stays, false for the ward list.
        bool szpital;
    };
    const std::vector<Przypadek> przypadki = {
        {"name", [&](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuNazwisko").SetAsString(obcy + " " + obcy); },
         false},
        {"pesel", [&](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuPesel").SetAsString(obcy); }, false},
        {"book",
         [](TQelOpenDataObject& w) {
             w.FieldByName("RuchOddzialuRok").SetAsString("2026");
             w.FieldByName("RuchOddzialuKsiega").SetAsString("77");
         },
         false},
        {"everything else",
         [&](TQelOpenDataObject& w) {
             // Sets many filters in one request, to show that their fragments fit together and
             // that the parameters still match the marks when lists of values, dates, numbers and
             // flags are mixed.
             w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
             w.FieldByName("TypPobytuSzpitalnego").SetAsString(obcy);
             w.FieldByName("RuchOddzialuZakres").SetAsInteger(1);
             w.FieldByName("RuchOddzialuPoczatek").SetAsDateTime(EncodeDate(2026, 1, 1));
             w.FieldByName("RuchOddzialuKoniec").SetAsDateTime(EncodeDate(2026, 12, 31));
             w.FieldByName("KartaPacjenta").SetAsInteger(3);
             w.FieldByName("LekarzProwadzacy").SetAsInteger(5);
             w.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(true);
             w.FieldByName("ListaBledowNFZ").SetAsString(obcy + ";5006");
             w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
             w.FieldByName("IdentyfikatoryZestawuNFZ").SetAsString("501, 502");
             w.FieldByName("UmowaNFZ").SetAsString("12;ABC");
             w.FieldByName("NumerStatusuWizyty").SetAsInteger(3);
             w.FieldByName("WskaznikAnulowania").SetAsInteger(2);
             w.FieldByName("ZDM").SetAsInteger(1);
         },
         false},
        {"hospital stays for NFZ",
         [](TQelOpenDataObject& w) {
             w.FieldByName("rok").SetAsInteger(2026);
             w.FieldByName("miesiac").SetAsInteger(3);
             w.FieldByName("OkresZestawu").SetAsBoolean(true);
             w.FieldByName("InstalacjaNFZ").SetAsString("2");
             w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
             w.FieldByName("UmowaNFZ").SetAsString("12");
             w.FieldByName("RodzajZestawu").SetAsInteger(1);
             w.FieldByName("NumerStatusuWizyty").SetAsInteger(2);
         },
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TQelOpenDataObject w;
        p.ustaw(w);
        OpcjeWykazowSzpitala o;
        o.Dzis = kDzis;
        // The builders are called directly here and need no open data set, so the text and the
        // parameters can be checked apart from the run that follows.
        const ZapytanieWykazuSzpitala z = p.szpital ? WykazRuchuSzpitalnegoSQL(w, o) : WykazRuchuOddzialowegoSQL(w, o);
        // Three checks on the built text: the typed name is not in it, neither is the year 2026,
        // which stands for dates and book years in the requests, and the number of question marks
        // equals the number of parameters. A filter that added a mark without its value, or a
        // value without its mark, would fail the last one.
        EXPECT_EQ(z.sql.find("O'Hara"), std::string::npos) << z.sql;
        EXPECT_EQ(z.sql.find("2026"), std::string::npos) << z.sql;
        EXPECT_EQ(static_cast<std::size_t>(std::count(z.sql.begin(), z.sql.end(), '?')), z.params.size()) << z.sql;
        // Each statement runs on the database as built.
        if (p.szpital)
            dm_->WykazRuchuSzpitalnegoOtworz(w);
        else
            dm_->WykazRuchuOddzialowegoOtworz(w);
        // Opening on the real tables catches what the text checks cannot, such as a misspelt
        // column or a join that the database refuses. The number of rows does not matter here.
        EXPECT_TRUE((p.szpital ? dm_->WykazRuchuSzpitalnego : dm_->WykazRuchuOddzialowego).Active());
    }
    // The ward list reads the NFZ texts for statuses 2 and 4 and above.
    for (const auto& [status, bledy] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}, {4, true},
                                                                          {7, true}}) {
        // The options are left at their defaults, as only the NFZ flag and the status should
        // decide bledyZNFZ. Status 3 lies between two that give true, so a plain "2 and above"
        // rule would fail.
        TQelOpenDataObject w;
        w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
        w.FieldByName("NumerStatusuWizyty").SetAsInteger(status);
        EXPECT_EQ(WykazRuchuOddzialowegoSQL(w, {}).bledyZNFZ, bledy) << status;
    }
}

// A sort order cannot be passed as a parameter, so its text does reach the statement and has to be
// parsed. Column names with an optional direction are accepted and written back in one form:
// "desc" comes out as "DESC".
TEST_F(WykazySzpitala, OrderOfTheConditionsIsOnlyColumnNames)
{
    TQelOpenDataObject w;
    w.FieldByName("RuchOddzialuOrder").SetAsString("P.Pesel desc, O.Prz_data");
    EXPECT_NE(WykazRuchuOddzialowegoSQL(w, {}).sql.find(" ORDER BY P.Pesel DESC, O.Prz_data"), std::string::npos);
    // Each text breaks the grammar in its own way: a second statement, a subquery, a direction
    // given twice, and a column number in place of a name. All of them must throw while the
    // statement is being built, before anything is run.
    for (const char* zly : {"P.Pesel; DELETE FROM PACJENCI", "(SELECT 1)", "P.Pesel DESC DESC", "1"}) {
        w.FieldByName("RuchOddzialuOrder").SetAsString(zly);
        EXPECT_THROW(WykazRuchuOddzialowegoSQL(w, {}), Error) << zly;
    }
}

// --- the ward search ---------------------------------------------------------

TEST_F(WykazySzpitala, WardSearchDecidingFilters)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(TQelOpenDataObject&)> ustaw;
        // Compared with its order. The rows come by surname and first name, which puts KOWALSKA
        // before Kowalski and Lis before Nowak, and patient 1's row of May comes before the one of
        // June.
        Lista wiersze;
    };
    // Another ward and a period range are set in every case: the name, the
    // PESEL and the book number each ignore them.
    const std::vector<Przypadek> przypadki = {
        {"kowal jan: every letter case", [](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuNazwisko").SetAsString("kowal jan"); },
         {"2/1", "1/2", "1/1"}},
        {"surname only", [](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuNazwisko").SetAsString("NOW"); },
         {"3/1", "4/1"}},
        {"PESEL prefix", [](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuPesel").SetAsString("850202"); },
         {"2/1"}},
        {"book year and number",
         [](TQelOpenDataObject& w) {
             // Year and number belong together here, and the number is that of the main book.
             // Number 77 leads through record 9001 to stay 501, so both ward rows of the stay are
             // expected, although their own ward book numbers are 11 and 5.
             w.FieldByName("RuchOddzialuRok").SetAsString("2026");
             w.FieldByName("RuchOddzialuKsiega").SetAsString("77");
         },
         {"1/2", "1/1"}},
        {"women on the wards, whatever the ward",
         [](TQelOpenDataObject& w) { w.FieldByName("TrybWyboruPobytuOddzialu").SetAsInteger(2); },
         {"2/1", "5/1", "3/1"}},
        {"the patient's finished ward stays",
         [](TQelOpenDataObject& w) {
             // Mode 1 with a patient key gives that patient's finished rows: 1/2 is listed and the
             // current 1/1 is not. Ward 0 means no ward filter and is needed here to undo the ward
             // 43 set for every case.
             w.FieldByName("TrybWyboruPobytuOddzialu").SetAsInteger(1);
             w.FieldByName("RuchOddzialuPacjentArchiwalny").SetAsInteger(1);
             w.FieldByName("RuchOddzialuZaklad").SetAsInteger(0);
         },
         {"1/2"}},
        {"current on the ward", [](TQelOpenDataObject& w) {
             // Range 0 gives the rows current on the ward. The cancelled row 5/1 is among them,
             // because this request has no WskaznikAnulowania; patient 2 is missing because she is
             // on ward 42.
             w.FieldByName("RuchOddzialuZakres").SetAsInteger(0);
             w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
         },
         {"1/1", "5/1", "3/1", "4/1"}},
        {"admitted in May", [](TQelOpenDataObject& w) {
             // The range stays at the common value 1, so the two dates are compared with the
             // admission to the ward. Only 1/2, admitted on 1 May, falls between 1 and 31 May; the
             // other rows begin on 1 June.
             w.FieldByName("RuchOddzialuZaklad").SetAsInteger(0);
             w.FieldByName("RuchOddzialuPoczatek").SetAsDateTime(EncodeDate(2026, 5, 1));
             w.FieldByName("RuchOddzialuKoniec").SetAsDateTime(EncodeDate(2026, 5, 31));
         },
         {"1/2"}},
        {"not cancelled", [](TQelOpenDataObject& w) {
             // The same request as for the current rows plus indicator 1, which takes out 5/1, the
             // one row with ANULOWANO 'T'. The difference between the two expected lists is the
             // effect of that one filter.
             w.FieldByName("RuchOddzialuZakres").SetAsInteger(0);
             w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
             w.FieldByName("WskaznikAnulowania").SetAsInteger(1);
         },
         {"1/1", "3/1", "4/1"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(Oddzialy([&](TQelOpenDataObject& w) {
                      // The common values go in before the case's own, so a case can override
                      // them. Ward 43 has no rows: if a deciding filter such as the name or the
                      // PESEL failed to switch the ward filter off, its list would come out empty.
                      w.FieldByName("RuchOddzialuZaklad").SetAsInteger(43);
                      w.FieldByName("RuchOddzialuZakres").SetAsInteger(1);
                      p.ustaw(w);
                  }),
                  p.wiersze);
    }
}

TEST_F(WykazySzpitala, CalculatedFieldsOfTheWardList)
{
    // Joins six calculated fields of each row into one string, so a single comparison covers them
    // and an empty field shows as nothing between two bars. The order is name, payer, state, ward
    // book, main book, cancellation.
    auto opis = [&](TQelClientDataSet& ds) {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NazwImie").AsString() + "|" + ds.FieldByName("PlatnikFirma").AsString() +
                          "|" + ds.FieldByName("OpisStanu").AsString() + "|" +
                          ds.FieldByName("KsiegaOddzialu").AsString() + "|" +
                          ds.FieldByName("KsiegaSzpitala").AsString() + "|" +
                          ds.FieldByName("OpisAnulowania").AsString());
        return out;
    };
    auto biezacy = [](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40); };
    // The default state: no main-book data; a pass whatever STAN says; P17.
    Oddzialy(biezacy);
    // Patient 3 shows the rules best: payer "P" with firm 17 gives P17, PRZEPUSTKA 1 gives
    // "Przepustka" although STAN is 'O', and NUMER 13 with ROK 2026 gives 13/2026. The main book
    // is empty for patient 1 too, although stay 501 has an entry, since the module is not yet in
    // its search state.
    EXPECT_EQ(opis(dm_->WykazRuchuOddzialowego),
              (Lista{"Kowalski Jan|N|Na oddziale|11/2026||", "Lis Ewa|N|Na oddziale|15/2026||A",
                     "Nowak Anna|P17|Przepustka|13/2026||", "Nowak Zofia|N|Na oddziale|14/2026||"}));
    // The ward search keeps the book numbers in the rows.
    dm_->SzukanieOddzialowe();
    // SzukanieOddzialowe changes the module and not the request, so the same request is opened
    // again for the new state to show in the rows.
    Oddzialy(biezacy);
    auto& w = dm_->WykazRuchuOddzialowego;
    EXPECT_EQ(w.FieldByName("KsiegaSzpitala").Def().Kind, TFieldKind::fkInternalCalc);
    // An ASSERT, because after a failed search the reads below would come from some other row and
    // give misleading failures.
    ASSERT_TRUE(w.Locate("PACJENT", {Variant(1)}));
    EXPECT_EQ(w.FieldByName("KsiegaSzpitala").AsString(), "77/2026");
    EXPECT_EQ(w.FieldByName("NumerSzpitala").AsInteger(), 77);
    EXPECT_EQ(w.FieldByName("ZakladSzpitala").AsInteger(), 40);
}

TEST_F(WykazySzpitala, WithTheGrouperSwitchTheWardListShowsOnlyTheGroupAndItsName)
{
    // Two group codes, the first in two grouper versions; a service that is
    // no group.
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (80, '5.51.01.0001001', 'Hospitalizacja A')");
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (81, '5.51.01.0005001', 'Hospitalizacja E')");
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (82, '5.01.00.0000089', 'Porada')");
    // The same product code appears in versions 1 and 2 under different group names. The list must
    // take the higher version, A01, and must not show the row twice because of the two matches.
    Exec("INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0001001', 1, 'A00', 'Stara grupa')");
    Exec("INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0001001', 2, 'A01', "
         "'Zabiegi wewnątrzczaszkowe')");
    Exec("INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0005001', 2, 'E53', "
         "'Niewydolność serca')");
    // Patient 1's current stay on ward 40: a service without a group, a
    // cancelled one and then the group's; a service of another ward's visit
    // 2 and one of ward 42's visit 2 (the finished stay). Patient 3: E53.
    struct Usluga {
        // The group of a ward row is looked up by stay, ward and visit together, which is why all
        // three are given for each service.
        int klucz, pacjent, pobyt, zaklad, wizyta, swiadczenie;
        const char* anulowano;
    };
    // Row 1/1 has three services on ward 40, visit 1: the first has no group, the second is
    // cancelled, and the third gives A01. The fourth is of visit 2 on ward 40, which no ward row
    // has, so it must not lend its E53 to 1/1. The fifth matches 1/2 and the sixth 3/1, both
    // giving E53.
    for (const Usluga& u : {Usluga{1, 1, 501, 40, 1, 82, "N"}, Usluga{2, 1, 501, 40, 1, 81, "T"},
                            Usluga{3, 1, 501, 40, 1, 80, "N"}, Usluga{4, 1, 501, 40, 2, 81, "N"},
                            Usluga{5, 1, 501, 42, 2, 81, "N"}, Usluga{6, 3, 503, 40, 1, 81, "N"}})
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, ANULOWANO) VALUES "
             "(?, ?, ?, ?, ?, ?, ?)",
             {Variant(u.klucz), Variant(u.pacjent), Variant(u.pobyt), Variant(u.zaklad), Variant(u.wizyta),
              Variant(u.swiadczenie), Variant(u.anulowano)});
    auto opis = [&](TQelClientDataSet& ds) {
        Lista out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("PACJENT").AsString() + "/" + ds.FieldByName("WIZYTA").AsString() + "|" +
                          ds.FieldByName("JGP").AsString() + "|" + ds.FieldByName("JGP_opis").AsString() + "|" +
                          ds.FieldByName("NazwImie").AsString() + "|" + ds.FieldByName("PlatnikFirma").AsString() +
                          "|" + ds.FieldByName("OpisStanu").AsString() + "|" +
                          ds.FieldByName("KsiegaOddzialu").AsString() + "|" +
                          ds.FieldByName("OpisAnulowania").AsString());
        return out;
    };
    // The switch sits on the data set and not in the request. It has to be written before the list
    // is opened, and it holds for later openings until it is written again.
    dm_->WykazRuchuOddzialowego.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "JGP", true);
    Oddzialy([](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40); });
    // With the switch on, name, payer, state and ward book stay empty, while the cancellation mark
    // is still worked out: 5/1 has no group but ends in A. Rows without a group remain in the
    // list.
    EXPECT_EQ(opis(dm_->WykazRuchuOddzialowego),
              (Lista{"1/1|A01|Zabiegi wewnątrzczaszkowe|||||", "5/1|||||||A", "3/1|E53|Niewydolność serca|||||",
                     "4/1|||||||"}));
    // Range 3 with a patient key takes the finished and the current rows together, whatever the
    // ward. Row 1/2 gets its group from the service of ward 42, and 1/1 from that of ward 40,
    // although both belong to stay 501.
    Oddzialy([](TQelOpenDataObject& w) {
        w.FieldByName("RuchOddzialuZakres").SetAsInteger(3);
        w.FieldByName("RuchOddzialuPacjentArchiwalny").SetAsInteger(1);
    });
    EXPECT_EQ(opis(dm_->WykazRuchuOddzialowego),
              (Lista{"1/2|E53|Niewydolność serca|||||", "1/1|A01|Zabiegi wewnątrzczaszkowe|||||"}));
    // Without the switch: the row's own fields and no group.
    dm_->WykazRuchuOddzialowego.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "JGP", false);
    Oddzialy([](TQelOpenDataObject& w) { w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40); });
    EXPECT_EQ(opis(dm_->WykazRuchuOddzialowego).front(), "1/1|||Kowalski Jan|N|Na oddziale|11/2026|");

    // The ward's procedures compute the group in addition.
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, TYP) VALUES (70, '89.00', 'Porada', 'B')");
    // One procedure of stay 503 on ward 40, visit 1. Its group comes from the service already
    // inserted for the same stay, ward and visit, as HISTORIA itself is given none.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, DATA) VALUES (1, 3, 503, 40, 1, 70, "
         "?)",
         {Variant::FromDateTime(At(2026, 6, 1, 10))});
    TQelOpenDataObject p;
    p.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
    // Runs with the switch on and then off, on the same data set, so the second pass also shows
    // that no group is left over from the first. The payer P17 is expected both times: unlike the
    // ward list, this one keeps its other calculated fields.
    for (const bool jgp : {true, false}) {
        SCOPED_TRACE(jgp);
        dm_->ProceduryOddzialu.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "JGP", jgp);
        dm_->ProceduryOddzialuOtworz(p);
        TQelClientDataSet& pr = dm_->ProceduryOddzialu;
        ASSERT_EQ(pr.RecordCount(), 1);
        EXPECT_EQ(pr.FieldByName("JGP").AsString() + "|" + pr.FieldByName("JGP_opis").AsString() + "|" +
                      pr.FieldByName("PlatnikFirma").AsString(),
                  jgp ? "E53|Niewydolność serca|P17" : "||P17");
    }
}

// --- the saved condition and the refusals -----------------------------------

TEST_F(WykazySzpitala, SavedConditionGoesThroughTheRunnerOnly)
{
    // Returns a setter for a request on ward 40 with a saved condition. The condition names its
    // values with a colon, as in ":N", and SqlParams supplies them as "N=Nowak". The pointers are
    // captured by copy, which is enough since every caller passes literals.
    auto warunek = [](const char* sql, const char* params) {
        return [=](TQelOpenDataObject& w) {
            w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
            w.FieldByName("Sql").SetAsString(sql);
            w.FieldByName("SqlParams").SetAsString(params);
        };
    };
    EXPECT_EQ(Oddzialy(warunek("NAZWISKO = :N", "N=Nowak")), (Lista{"3/1", "4/1"}));
    // The value of the condition must not turn up in the command text either, which shows that it
    // went in as a parameter.
    EXPECT_EQ(dm_->WykazRuchuOddzialowego.CommandText.find("Nowak"), std::string::npos);
    // The runner refuses a second statement: the list stays closed.
    EXPECT_THROW(Oddzialy(warunek("1 = 1; DELETE FROM PACJENCI", "")), Error);
    // A refused opening must leave the list closed, not showing the rows of the successful opening
    // before it. The count of five patients then shows that the second statement never ran.
    EXPECT_FALSE(dm_->WykazRuchuOddzialowego.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PACJENCI").AsInteger(), 5);
    // Without a runner a saved condition is refused plainly.
    Make(false);
    // The message itself is checked, so the exception is caught by hand. The request is the one
    // that worked above, so the missing runner alone accounts for the refusal.
    try {
        Oddzialy(warunek("NAZWISKO = :N", "N=Nowak"));
        FAIL() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : WykazRuchuOddzialowego z zapisanym warunkiem");
    }
    EXPECT_FALSE(dm_->WykazRuchuOddzialowego.Active());
}

TEST_F(WykazySzpitala, GarbledStayListIsRefusedBeforeAnyStatement)
{
    // Opened with an empty request first, so that there is an active list to be closed. Without
    // this step the later check for a closed list would hold even if the refusal did nothing to
    // it.
    Oddzialy([](TQelOpenDataObject&) {});
    ASSERT_TRUE(dm_->WykazRuchuOddzialowego.Active());
    try {
        Oddzialy([](TQelOpenDataObject& w) {
            w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
            w.FieldByName("IdentyfikatoryZestawuNFZ").SetAsString("501, 502) OR (1=1");
        });
        FAIL() << "opened";
    } catch (const Error& e) {
        // The list is split at commas and each piece is checked as a key. "501" passes, and the
        // message names the first bad piece with its leading space removed.
        EXPECT_EQ(std::string(e.what()), "Niepoprawny klucz (IdentyfikatoryZestawuNFZ) : 502) OR (1=1");
    }
    EXPECT_FALSE(dm_->WykazRuchuOddzialowego.Active());
    // After the refusal the same module opens again with a proper list. Of stay 501 only the
    // current row is expected, not the finished 1/2, and stay 503, which is paid by a firm, gives
    // no row even though its key is listed.
    EXPECT_EQ(Oddzialy([](TQelOpenDataObject& w) {
                  w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
                  w.FieldByName("IdentyfikatoryZestawuNFZ").SetAsString("501, 503");
              }),
              (Lista{"1/1"}));
}

// --- procedures ---------------------------------------------------------------

TEST_F(WykazySzpitala, ProceduresOfTheAdmissionRoomAndOfTheWards)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Wrona', 'Adam')");
    // The types 'B' and 'O' are what the ward list's TypProcedury filter tells apart further down.
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, TYP) VALUES (70, '89.00', 'Porada', 'B')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, TYP) VALUES (71, '47.01', 'Appendektomia', 'O')");
    // Stay 503 (paid by firm 17) reported by ward 40: an examination and an
    // operation of two and a half hours under half an hour's anaesthesia
    // (its end typed before its start: the hours are still counted).
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, PROCEDURA, DATA, DATA_DO, "
         "ZO_ZNIECZ_OD, ZO_ZNIECZ_DO) VALUES (1, 3, 503, 40, 1, 7, 70, ?, NULL, NULL, NULL)",
         {Variant::FromDateTime(At(2026, 6, 1, 10))});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, PROCEDURA, DATA, DATA_DO, "
         "ZO_ZNIECZ_OD, ZO_ZNIECZ_DO) VALUES (2, 3, 503, 40, 1, 7, 71, ?, ?, ?, ?)",
         {Variant::FromDateTime(At(2026, 6, 2, 10)), Variant::FromDateTime(At(2026, 6, 2, 12, 30)),
          Variant::FromDateTime(At(2026, 6, 2, 10, 30)), Variant::FromDateTime(At(2026, 6, 2, 10))});
    // Collects one field of every row, in the list's order, and leaves the cursor at the end of
    // the data set.
    auto klucze = [](TQelClientDataSet& ds, const char* pole) {
        Lista out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(pole).AsString());
        return out;
    };
    // The admission room's list: the stays reported in the period.
    TQelOpenDataObject izba;
    // The state, and not the dates alone, turns the period filter on. The one-day period of 1 June
    // still finds a stay reported at 8:00 that day, so the closing date covers the whole day.
    izba.SetState("PACJENCIIZBYPRZYJEC");
    izba.FieldByName("data_pocz").SetAsDateTime(EncodeDate(2026, 6, 1));
    izba.FieldByName("data_kon").SetAsDateTime(EncodeDate(2026, 6, 1));
    dm_->ProceduryIzbyOtworz(izba);
    EXPECT_EQ(klucze(dm_->ProceduryIzby, "SYMBOLHISTORII"), (Lista{"89.00", "47.01"}));
    // Read after the helper has moved the cursor to the end. Either row would do, as both
    // procedures name person 7.
    EXPECT_EQ(dm_->ProceduryIzby.FieldByName("OsobyNazwImie").AsString(), "Wrona Adam");
    // The second procedure was done on 2 June, yet this period finds nothing: the dates are
    // compared with the reporting of the stay on 1 June and not with the procedure. That is also
    // why the period of 1 June gave both procedures.
    izba.FieldByName("data_pocz").SetAsDateTime(EncodeDate(2026, 6, 2));
    izba.FieldByName("data_kon").SetAsDateTime(EncodeDate(2026, 6, 2));
    dm_->ProceduryIzbyOtworz(izba);
    EXPECT_EQ(klucze(dm_->ProceduryIzby, "SYMBOLHISTORII"), Lista{});
    // Outside that state the saved condition alone narrows the list.
    TQelOpenDataObject inny;
    // The condition refers to PROCEDURAHISTORII, a column name of the finished list. The builder
    // adds no WHERE of its own in this state, so the narrowing to procedure 71 is the runner's
    // work alone.
    inny.FieldByName("Sql").SetAsString("PROCEDURAHISTORII = :P");
    inny.FieldByName("SqlParams").SetAsString("P=71");
    EXPECT_EQ(ProceduryIzbySQL(inny).sql.find(" WHERE "), std::string::npos);
    dm_->ProceduryIzbyOtworz(inny);
    EXPECT_EQ(klucze(dm_->ProceduryIzby, "SYMBOLHISTORII"), (Lista{"47.01"}));
    // The ward's operations of its current patients.
    TQelOpenDataObject oddzial;
    oddzial.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
    oddzial.FieldByName("TypProcedury").SetAsString("O");
    dm_->ProceduryOddzialuOtworz(oddzial);
    TQelClientDataSet& p = dm_->ProceduryOddzialu;
    EXPECT_EQ(klucze(p, "SYMBOLHISTORII"), (Lista{"47.01"}));
    // The helper left the cursor at the end, so the list is set back to its first row before its
    // fields are read.
    p.First();
    EXPECT_EQ(p.FieldByName("PlatnikFirma").AsString(), "P17");
    // Hours come from differences of date values, which are fractions of a day, so they are
    // compared with a tolerance. From 10:00 to 12:30 is 2.5 hours; the anaesthesia from 10:30 to
    // 10:00 counts as 0.5 and not as minus 0.5.
    EXPECT_NEAR(p.FieldByName("Godz_oper").AsFloat(), 2.5, 1e-6);
    EXPECT_NEAR(p.FieldByName("Godz_zniecz").AsFloat(), 0.5, 1e-6);
    oddzial.FieldByName("RuchOddzialuZaklad").SetAsInteger(42);
    dm_->ProceduryOddzialuOtworz(oddzial);
    // p refers to the module's own data set, so it shows the new opening for ward 42, where no
    // procedure was recorded.
    EXPECT_EQ(klucze(p, "SYMBOLHISTORII"), Lista{});
}

TEST_F(WykazySzpitala, ServicesAndDrugsOfTheWards)
{
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (80, '5.51.01.0001001', 'Hospitalizacja')");
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '03.4000.030.02', 'Interna')");
    // Two active point rows for the same service and year, differing in package and name. The list
    // has to take the name from package 2, and a plain join to this table would list the service
    // twice.
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, NAZWA) VALUES (1, 80, 2026, 1, 'A', "
         "'Stara nazwa')");
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, NAZWA) VALUES (2, 80, 2026, 2, 'A', "
         "'Hospitalizacja planowa')");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, PRODUKT, PUNKTY, "
         "ILOSC, DATA_OD, DATA_DO) VALUES (1, 3, 503, 40, 1, 80, 81, 10, 3, ?, ?)",
         {Variant::FromDateTime(EncodeDate(2026, 6, 1)), Variant::FromDateTime(EncodeDate(2026, 6, 5))});
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Wrona', 'Adam')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA) VALUES (70, '89.00', 'Porada')");
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, PROCEDURA, DATA, GLOWNA) VALUES "
         "(1, 3, 503, 40, 1, 7, 70, ?, 'G')",
         {Variant::FromDateTime(At(2026, 6, 1, 10))});
    TQelOpenDataObject w;
    w.FieldByName("RuchOddzialuZaklad").SetAsInteger(40);
    dm_->SwiadczeniaOddzialuOtworz(w);
    TQelClientDataSet& s = dm_->SwiadczeniaOddzialu;
    // The count shows that neither the two point rows nor the joined history multiply the service.
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("NAZWASWIADCZENIA").AsString(), "Hospitalizacja planowa");
    // Points times quantity: 10 points taken 3 times give 30.
    EXPECT_EQ(s.FieldByName("SUMAPUNKTOW").AsFloat(), 30);
    EXPECT_EQ(s.FieldByName("PlatnikFirma").AsString(), "P17");
    // Person 7 comes from the history row with GLOWNA 'G' of the same stay, ward and visit; the
    // service row itself names no person.
    EXPECT_EQ(s.FieldByName("OsobaGHistorii").AsInteger(), 7);
    // The services of a period that ended before them: none.
    w.FieldByName("RuchOddzialuZakres").SetAsInteger(3);
    // Range 3 with dates in May. The service runs from 1 to 5 June and lies wholly after the
    // period, so the count drops from one to none through the dates alone.
    w.FieldByName("RuchOddzialuPoczatek").SetAsDateTime(EncodeDate(2026, 5, 1));
    w.FieldByName("RuchOddzialuKoniec").SetAsDateTime(EncodeDate(2026, 5, 31));
    dm_->SwiadczeniaOddzialuOtworz(w);
    EXPECT_EQ(s.RecordCount(), 0);
    // The drugs list runs on the database (no drug was given).
    TQelOpenDataObject l;
    // An empty request with no ward. It checks that the statement fits the tables, and that no
    // rows is an ordinary result and not an error.
    dm_->LekiOddzialuOtworz(l);
    EXPECT_TRUE(dm_->LekiOddzialu.Active());
    EXPECT_EQ(dm_->LekiOddzialu.RecordCount(), 0);
}

// --- hospital stays ----------------------------------------------------------

class WykazStaySzpitala : public WykazySzpitala {
protected:
    // Adds four stays of patient 1 to the data of the base fixture, whose five stays are still
    // there but begin in June. Queries for March do not reach them; a period open at its end does.
    void SetUp() override
    {
        WykazySzpitala::SetUp();
        // Stays of patient 1 around March: A February to April, B not yet
        // discharged, C within March, D January to February.
        struct Pobyt {
            int klucz;
            TDateTime przyjety, wypisany;
        };
        // A discharge of 0 stands for a stay that is still open and is stored below as a null
        // WYP_DATA. The dates lie around March so that each stay meets the period in its own way:
        // across it, open, inside it, and before it.
        for (const Pobyt& p : {Pobyt{601, At(2026, 2, 10, 8), At(2026, 4, 5, 10)}, Pobyt{602, At(2026, 3, 3, 8), 0},
                               Pobyt{603, At(2026, 3, 5, 8), At(2026, 3, 20, 10)},
                               Pobyt{604, At(2026, 1, 5, 8), At(2026, 2, 20, 10)}}) {
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI) VALUES "
                 "(?, 1, 'S', 40, ?, 'N')",
                 {Variant(p.klucz), Variant::FromDateTime(p.przyjety)});
            // The record's key is the stay's plus 1000, so 603 has record 1603. Tests that add
            // book entries write these record keys out.
            Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (?, ?, 1, ?, ?)",
                 {Variant(p.klucz + 1000), Variant(p.klucz), Variant::FromDateTime(p.przyjety),
                  p.wypisany ? Variant::FromDateTime(p.wypisany) : Variant()});
            Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) "
                 "VALUES (?, 1, 2026, 40, ?, 0, 1, 'Z', ?)",
                 {Variant(p.klucz), Variant(p.klucz), Variant::FromDateTime(p.przyjety)});
        }
        // A billable service of C in March; A's service is not billable.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DOKASY, DATA_OD, DATA_DO) "
             "VALUES (1, 1, 603, 40, 1, 'T', ?, ?)",
             {Variant::FromDateTime(EncodeDate(2026, 3, 5)), Variant::FromDateTime(EncodeDate(2026, 3, 20))});
        // DOKASY 'N' makes this service not billable. Stay 601 therefore counts as one without a
        // billable service, though it does have a service row in March.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DOKASY, DATA_OD, DATA_DO) "
             "VALUES (2, 1, 601, 40, 1, 'N', ?, ?)",
             {Variant::FromDateTime(EncodeDate(2026, 3, 1)), Variant::FromDateTime(EncodeDate(2026, 3, 2))});
    }
    Lista Pobyty(const std::function<void(TQelOpenDataObject&)>& ustaw)
    {
        // The request starts with March 2026 and ustaw runs after that, so a test can add to the
        // month or override it. The result is the stay keys in the list's order.
        TQelOpenDataObject w;
        w.FieldByName("rok").SetAsInteger(2026);
        w.FieldByName("miesiac").SetAsInteger(3);
        ustaw(w);
        dm_->WykazRuchuSzpitalnegoOtworz(w);
        Lista out;
        auto& ds = dm_->WykazRuchuSzpitalnego;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("POBYT").AsString());
        return out;
    }
};

TEST_F(WykazStaySzpitala, PeriodAndSetKindOfTheHospitalStays)
{
    auto nfz = [](int rodzaj, bool okres) {
        return [=](TQelOpenDataObject& w) {
            w.FieldByName("OkresZestawu").SetAsBoolean(okres);
            w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
            w.FieldByName("RodzajZestawu").SetAsInteger(rodzaj);
        };
    };
    // With OkresZestawu the stay has to overlap March: 601 runs across it, 602 is still open and
    // 603 lies inside, while 604 ended on 20 February.
    EXPECT_EQ(Pobyty([](TQelOpenDataObject& w) { w.FieldByName("OkresZestawu").SetAsBoolean(true); }),
              (Lista{"603", "602", "601"}));
    // Without OkresZestawu the discharge has to fall in March, which is true of 603 alone,
    // discharged on 20 March.
    EXPECT_EQ(Pobyty([](TQelOpenDataObject&) {}), (Lista{"603"}));
    // Kind 1 asks for stays with a billable service and kind 2 for those without one. The overlap
    // list 603, 602, 601 is thus split into 603 and the other two. With the discharge rule only
    // 603 is left to choose from, so kind 2 gives nothing.
    EXPECT_EQ(Pobyty(nfz(1, true)), (Lista{"603"}));
    EXPECT_EQ(Pobyty(nfz(2, true)), (Lista{"602", "601"}));
    EXPECT_EQ(Pobyty(nfz(2, false)), Lista{});
    // A saved condition narrows the list through the runner.
    EXPECT_EQ(Pobyty([](TQelOpenDataObject& w) {
                  w.FieldByName("OkresZestawu").SetAsBoolean(true);
                  w.FieldByName("Sql").SetAsString("POBYT = :P");
                  w.FieldByName("SqlParams").SetAsString("P=602");
              }),
              (Lista{"602"}));
    // A stay paid privately, on a ward blocked for NFZ only, is not listed.
    Exec("UPDATE POBYTY SET DOK_UBEZP_TYP_INSTYTUCJI = 'P' WHERE KLUCZ = 603");
    EXPECT_EQ(Pobyty([](TQelOpenDataObject&) {}), Lista{});
    // The payer is set back before the ward is changed, so that the second empty result comes from
    // ward 43 alone.
    Exec("UPDATE POBYTY SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = 603");
    Exec("UPDATE RUCHODDZIALOWY SET ZAKLAD = 43 WHERE POBYT = 603");
    EXPECT_EQ(Pobyty([](TQelOpenDataObject&) {}), Lista{});
}

TEST_F(WykazStaySzpitala, ServicesOfTheContractDecideTheStaysForNFZ)
{
    // Stays discharged in March besides C (603, one billable service without
    // a contract): 611 two of contract 12, 612 one of 13, 613 one of 12 and
    // one of 13, 614 one without a contract whose product belongs to 12,
    // 615 one of 12 of another patient than the record's, 616 one of 12
    // blocked for NFZ.
    for (int pobyt = 611; pobyt <= 616; ++pobyt) {
        // All six stays have the same admission and discharge, 2 and 9 March, and so meet both the
        // overlap and the discharge rule. Only their services can tell them apart.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI) VALUES "
             "(?, 1, 'S', 40, ?, 'N')",
             {Variant(pobyt), Variant::FromDateTime(At(2026, 3, 2, 8))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (?, ?, 1, ?, ?)",
             {Variant(pobyt + 1000), Variant(pobyt), Variant::FromDateTime(At(2026, 3, 2, 8)),
              Variant::FromDateTime(At(2026, 3, 9, 10))});
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) "
             "VALUES (?, 1, 2026, 40, ?, 0, 1, 'Z', ?)",
             {Variant(pobyt), Variant(pobyt), Variant::FromDateTime(At(2026, 3, 2, 9))});
    }
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (77, 1, 2026, "
         "'5.51.01.0001001', 'Hospitalizacja')");
    // Ties product 77 to contract 12 for month 3. This is the only way stay 614, whose service has
    // no contract of its own, can count towards contract 12.
    Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES (1, 12, 77, "
         "1, 3, 0, 1)");
    struct Usluga {
        int pobyt, pacjent;
        const char* blokada;
        Variant umowa;
    };
    // The key is raised before each use, so the services get 11 to 18 and stay clear of keys 1 and
    // 2 from SetUp.
    int klucz = 10;
    for (const Usluga& u : {Usluga{611, 1, nullptr, Variant(12)}, Usluga{611, 1, nullptr, Variant(12)},
                            Usluga{612, 1, nullptr, Variant(13)}, Usluga{613, 1, nullptr, Variant(12)},
                            Usluga{613, 1, nullptr, Variant(13)}, Usluga{614, 1, nullptr, Variant()},
                            Usluga{615, 2, nullptr, Variant(12)}, Usluga{616, 1, "T", Variant(12)}})
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DOKASY, BLOKADANFZ, "
             "UMOWA_NFZ, PRODUKT, WYROZNIK, DATA_OD, DATA_DO) VALUES (?, ?, ?, 40, 1, 'T', ?, ?, 77, 1, ?, ?)",
             {Variant(++klucz), Variant(u.pacjent), Variant(u.pobyt),
              u.blokada ? Variant(std::string(u.blokada)) : Variant(), u.umowa,
              Variant::FromDateTime(EncodeDate(2026, 3, 3)), Variant::FromDateTime(EncodeDate(2026, 3, 8))});
    struct Przypadek {
        const char* co;
        int rodzaj;
        const char* umowa;
        bool okres, jedenKoniec;
        Lista pobyty;
    };
    // For contract 12, stay 614 counts through its product, but 612 does not although it has the
    // same product: a contract given on the service goes before the product's. Kind 2 with
    // contract 12 lists only 616 and 615, whose services are blocked or another patient's. Stay
    // 612 has a billable service, if of contract 13, so it is missing there too.
    const std::vector<Przypadek> przypadki = {
        {"a billable service", 1, "", false, false, {"614", "613", "612", "611", "603"}},
        {"one of contract 12", 1, "12", false, false, {"614", "613", "611"}},
        {"one of contract 13", 1, "13;2026", false, false, {"613", "612"}},
        {"one of contract 12 in the period", 1, "12", true, false, {"614", "613", "611"}},
        {"none in the period", 2, "12", false, false, {"616", "615"}},
        {"none at all, the period given by its start only",
         2,
         "",
         false,
         true,
         {"616", "615", "604", "602", "601", "505", "504", "502", "501"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        EXPECT_EQ(Pobyty([&](TQelOpenDataObject& w) {
                      w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
                      w.FieldByName("RodzajZestawu").SetAsInteger(p.rodzaj);
                      w.FieldByName("UmowaNFZ").SetAsString(p.umowa);
                      w.FieldByName("OkresZestawu").SetAsBoolean(p.okres);
                      // Only the start is given, which replaces the month and leaves the period
                      // open at its end. Stay 604, discharged in February, and the June stays of
                      // the base fixture then come in. Stay 503 stays out, being paid by a firm.
                      if (p.jedenKoniec)
                          w.FieldByName("data_pocz").SetAsDateTime(EncodeDate(2026, 1, 1));
                  }),
                  p.pobyty);
    }
}

TEST_F(WykazStaySzpitala, AStayIsListedOnceWithItsLatestRecordAndBookYear)
{
    // Stay 603 has an earlier record, two ward rows and entries in two book
    // years; 601 one entry.
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (1500, 603, 1, ?, ?)",
         {Variant::FromDateTime(At(2026, 3, 5, 8)), Variant::FromDateTime(At(2026, 3, 6, 10))});
    // A second ward row for the stay, on another ward. The stay must still come out once.
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA) VALUES "
         "(603, 2, 2026, 42, 9, 0, 1, 'Z', ?)",
         {Variant::FromDateTime(At(2026, 3, 10, 8))});
    // Each rule has its entry to exclude: within record 1603 the year 2026 beats 2025, and the
    // entry of 2027 is passed over because it belongs to the earlier record 1500. A choice by the
    // highest year alone would give 603|2027|1.
    for (const char* wpis : {"(1603, 2025, 40, 31)", "(1603, 2026, 40, 4)", "(1500, 2027, 40, 1)", "(1601, 2026, 40, 8)"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES ") + wpis);
    TQelOpenDataObject w;
    w.FieldByName("rok").SetAsInteger(2026);
    w.FieldByName("miesiac").SetAsInteger(3);
    w.FieldByName("OkresZestawu").SetAsBoolean(true);
    dm_->WykazRuchuSzpitalnegoOtworz(w);
    Lista wiersze;
    auto& ds = dm_->WykazRuchuSzpitalnego;
    for (ds.First(); !ds.Eof(); ds.Next())
        wiersze.push_back(ds.FieldByName("POBYT").AsString() + "|" + ds.FieldByName("ROK").AsString() + "|" +
                          ds.FieldByName("NUMER").AsString());
    // Stay 602 has no book entry and is still listed, with year and number empty. An inner join to
    // the book numbers would lose it.
    EXPECT_EQ(wiersze, (Lista{"603|2026|4", "602||", "601|2026|8"}));
}

TEST_F(WykazStaySzpitala, OrderOfTheStaysByTheListsColumns)
{
    // Book entries 603: 7, 602: 9, 601: 8; the admissions run 601, 602, 603.
    for (const char* wpis : {"(1603, 2026, 40, 7)", "(1602, 2026, 40, 9)", "(1601, 2026, 40, 8)"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES ") + wpis);
    // Gives the records creation times in the order of admission, different from the order the
    // stays get below. Only then can a sort on UTWORZONO show which of the two tables it used.
    Exec("UPDATE DANERUCHUSZPITALNEGO SET UTWORZONO = PRZ_DATA");
    // The stays' own creation (a name the record has too): 601, 603, 602 newest first.
    for (const auto& [pobyt, dzien] : std::vector<std::pair<int, int>>{{601, 3}, {602, 1}, {603, 2}})
        Exec("UPDATE POBYTY SET UTWORZONO = ? WHERE KLUCZ = ?",
             {Variant::FromDateTime(At(2026, 3, dzien, 12)), Variant(pobyt)});
    // The column is accepted with the record's prefix, bare, or by the list's own name.
    // RSUTWORZONO sorts by the record's creation and gives 601, 602, 603, while UTWORZONO DESC
    // uses the stay's own and gives 601, 603, 602. All three stays are patient 1's, so after
    // NAZWISKO the reporting date decides. With no order the highest stay key comes first.
    const std::vector<std::pair<const char*, Lista>> przypadki = {
        {"", {"603", "602", "601"}},
        {"RS.NUMER", {"603", "601", "602"}},
        {"NUMER DESC", {"602", "601", "603"}},
        {"RSUTWORZONO", {"601", "602", "603"}},
        {"RS.PRZ_DATA DESC", {"603", "602", "601"}},
        {"NAZWISKO, ZGL_DATA DESC", {"603", "602", "601"}},
        {"UTWORZONO DESC", {"601", "603", "602"}},
    };
    for (const auto& [kolejnosc, wiersze] : przypadki) {
        SCOPED_TRACE(kolejnosc);
        EXPECT_EQ(Pobyty([&](TQelOpenDataObject& w) {
                      w.FieldByName("OkresZestawu").SetAsBoolean(true);
                      w.FieldByName("Order").SetAsString(kolejnosc);
                  }),
                  wiersze);
    }
}

// --- the office's ward lists -------------------------------------------------

TEST_F(WykazySzpitala, OfficeListsReadTheWardStays)
{
    RuchSzpitalnyContext c;
    c.Params = &params_;
    auto szukanie = NowyWykazRuchuOddzialowegoSzpitala(*system_, c);
    // The search state is set before the list is opened, as the main book number checked below
    // depends on it.
    szukanie->SzukanieOddzialowe(true);
    TQelOpenDataObject w;
    w.FieldByName("RuchOddzialuNazwisko").SetAsString("Kowalski");
    szukanie->WykazRuchuOddzialowegoOtworz(w);
    EXPECT_EQ(Wiersze(szukanie->Wykaz()), (Lista{"1/2", "1/1"}));
    // The cursor is at the end after Wiersze, but both rows belong to stay 501 and so show the
    // same main book number.
    EXPECT_EQ(szukanie->Wykaz().FieldByName("KsiegaSzpitala").AsString(), "77/2026");

    auto historia = NowyRuchOddzialowyPacjentaSzpitala(*system_, c);
    // The state is written on the data set before the opening, and the request then asks with
    // range 3 for the finished and the current rows of patient 1.
    historia->WykazRuchuOddzialowego().QelDataSetCustomState().WriteAsBoolean("STATE", "HISTORIAPACJENTA", true);
    TQelOpenDataObject h;
    h.FieldByName("RuchOddzialuZakres").SetAsInteger(3);
    h.FieldByName("RuchOddzialuPacjentArchiwalny").SetAsInteger(1);
    historia->WykazRuchuOddzialowegoOtworz(h);
    TQelClientDataSet& lista = historia->WykazRuchuOddzialowego();
    EXPECT_EQ(Wiersze(lista), (Lista{"1/2", "1/1"}));
    lista.First();
    // The memo follows the list's current row. The first row, 1/2, was inserted without DANE, so
    // the discharge diagnosis is empty there.
    EXPECT_EQ(historia->RuchOddzialowyMemo().FieldByName("RozpoznanieWypisowe").AsString(), "");
    EXPECT_EQ(lista.FieldByName("NAZWA").AsString(), "Oddział położniczy");
    lista.Next();
    // Moving the list is enough to refill the memo. Row 1/1 has the section
    // "[Rozpoznanie.Wypisowe]" in DANE, and its text arrives without the line break that ends it
    // in the database.
    EXPECT_EQ(historia->RuchOddzialowyMemo().FieldByName("RozpoznanieWypisowe").AsString(), "Zapalenie płuc");
    EXPECT_EQ(lista.FieldByName("KsiegaSzpitala").AsString(), "77/2026");
}

} // namespace
