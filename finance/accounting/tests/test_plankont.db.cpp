// The chart of accounts over a fixture chart of a database made by the
// updater's scripts: two financial entities, a dictionary of cost kinds
// referred to by a W component, object levels K, P, C and M.
#include "PlanKont.h"
#include "dWyrazenia.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Runs one statement in a transaction of its own and commits before returning, so charts built or
// refreshed afterwards, on this connection or on another, can read the change. The values in
// params fill the question marks by position.
void Exec(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c);
    ExecuteSql(t, sql, params);
    t.Commit();
}

// One component: key, year, type, kind, symbol, name, parent, object,
// bookkeeping type, position type, entity.
struct Wiersz {
    // Rows are written as positional aggregates, so the order of these fields is the order in
    // kPlan; a new field belongs at the end, with a default, or the rows shift.
    int klucz, rok;
    const char *typ, *rodzaj, *symbol, *nazwa;
    // Zero stands for no value in these two and in podmiot: Wstaw turns it into NULL. A row with
    // podmiot 0 therefore has a NULL entity, and a chart opened for entity 0 reads it.
    int nadrzedny = 0, dotyczy = 0;
    const char* bilans = nullptr;
    const char* typPozycji = nullptr;
    int podmiot = 0;
};

// Also called by the tests themselves to add rows. A chart that is already built does not show
// them until it is refreshed.
void Wstaw(Connection& c, const Wiersz& w)
{
    // A null pointer becomes NULL while "" stays an empty string, so a root with an empty symbol
    // differs from a level that has no TYPPOZYCJI at all.
    auto tekst = [](const char* t) { return t ? Variant(std::string(t)) : Variant(); };
    // Each row gets the same ZMIENIANO, so adding a row here leaves no newer stamp behind; a test
    // that wants other charts to notice has to announce the change through ZmienianoPlanKont.
    Exec(c,
         "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, DOTYCZY, BILANS, TYPPOZYCJI, "
         "PODMIOT_FINANSOWY, ZMIENIANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-01-02 10:00')",
         {Variant(w.klucz), Variant(w.rok), tekst(w.typ), tekst(w.rodzaj), tekst(w.symbol), tekst(w.nazwa),
          w.nadrzedny ? Variant(w.nadrzedny) : Variant(), w.dotyczy ? Variant(w.dotyczy) : Variant(),
          tekst(w.bilans), tekst(w.typPozycji), w.podmiot ? Variant(w.podmiot) : Variant()});
}

// The books of entity 0 for 2026, and of entity 7.
const std::vector<Wiersz> kPlan = {
    {1, 2026, "P", "S", "", "Plan kont 2026"},
    {50, 2026, "D", "W", "RK", "Rodzaje kosztów"},
    {51, 2026, "S", "A", "01", "Materiały", 50},
    {52, 2026, "S", "A", "02", "Energia", 50},
    {55, 2026, "D", "M", "OD", "Oddziały"},
    {10, 2026, "K", "S", "100", "Kasa", 1, 0, "A"},
    {22, 2026, "K", "S", "130", "Bank", 1, 0, "A"},
    {23, 2026, "K", "A", "1", "PKO", 22},
    {24, 2026, "K", "A", "2", "Pekao", 22},
    {11, 2026, "K", "S", "201", "Rozrachunki z odbiorcami", 1, 0, "A"},
    {12, 2026, "K", "K", "K", "Kontrahenci", 11, 0, nullptr, "N"},
    {17, 2026, "K", "S", "204", "Rozrachunki z pacjentami", 1, 0, "A"},
    {18, 2026, "K", "C", "C", "Pacjenci", 17, 0, nullptr, "N"},
    {25, 2026, "K", "S", "234", "Rozrachunki z pracownikami", 1, 0, "D"},
    {27, 2026, "K", "P", "P", "Pracownicy", 25, 0, nullptr, "Z"},
    {13, 2026, "K", "S", "402", "Usługi obce", 1, 0, "W"},
    {14, 2026, "K", "W", "", "Rodzaj kosztu", 13, 50},
    {15, 2026, "K", "A", "1", "Bieżące", 14},
    {16, 2026, "K", "A", "2", "Inwestycyjne", 14},
    {21, 2026, "K", "S", "490", "Rozliczenie kosztów", 1, 0, "W"},
    {19, 2026, "K", "S", "501", "Koszty działalności podstawowej", 1, 0, "W"},
    {20, 2026, "K", "M", "M", "Ośrodki", 19},
    {100, 2026, "P", "S", "", "Plan firmy", 0, 0, nullptr, nullptr, 7},
    {101, 2026, "K", "S", "100", "Kasa firmy", 100, 0, "A", nullptr, 7},
};

// Gives each test a fresh database filled with kPlan and the global system module set to it. Tests
// add or alter rows first and then build the chart, unless they are about refreshing.
class PlanKontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // Installs the module globally before any chart is built. TearDown takes the pointer back
        // while system_ is still alive, since the members are destroyed after it has run.
        SetDmSystem(system_.get());
        for (const Wiersz& w : kPlan)
            Wstaw(db_->Db(), w);
        // Firm 5 is the one the firm level of account 201 is asked about: type K with object 5
        // gives its name.
        Exec(db_->Db(), "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Apteka Centralna')");
        // Entity 7 is named by FIRMA, not by KLUCZ, which is 1 here; the update of ROCZNE in a
        // later test looks it up by FIRMA too.
        Exec(db_->Db(), "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 7)");
    }
    void TearDown() override { SetDmSystem(nullptr); }

    // Declared before system_ so that it is destroyed after it: the module works on a connection
    // this object owns.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

// One snapshot of a description: the return value, then the fields of TOpisKonta, then three
// values the chart itself keeps from its last call. The table of cases fills it by position, so
// the order matters.
struct Opis {
    bool wynik;
    std::string symbol, nazwa, snazwa, anazwa, dnazwa, bilans;
    bool ewidencja;
    std::string nazwaBezDotyczy, analitykaBezDotyczy, typPozycji;
};

// Has to name each field of Opis; one left out would let a wrong value pass unnoticed.
bool operator==(const Opis& a, const Opis& b)
{
    return a.wynik == b.wynik && a.symbol == b.symbol && a.nazwa == b.nazwa && a.snazwa == b.snazwa &&
           a.anazwa == b.anazwa && a.dnazwa == b.dnazwa && a.bilans == b.bilans && a.ewidencja == b.ewidencja &&
           a.nazwaBezDotyczy == b.nazwaBezDotyczy && a.analitykaBezDotyczy == b.analitykaBezDotyczy &&
           a.typPozycji == b.typPozycji;
}

// Lets the test framework print both snapshots when they differ. It is found by argument lookup,
// so it must stay in the namespace of Opis. The flags print as 0 or 1.
std::ostream& operator<<(std::ostream& os, const Opis& o)
{
    return os << o.wynik << "|" << o.symbol << "|" << o.nazwa << "|" << o.snazwa << "|" << o.anazwa << "|" << o.dnazwa
              << "|" << o.bilans << "|" << o.ewidencja << "|" << o.nazwaBezDotyczy << "|" << o.analitykaBezDotyczy
              << "|" << o.typPozycji;
}

} // namespace

// Walks key strings down the chart. For ";000022;000023;" key 22 gives "130" and its child 23
// gives "1", hence "130-1" and "Bank, PKO". On a key that does not fit, the result is false but
// the part already matched stays described.
TEST_F(PlanKontTest, KeyStringsAreDescribedByTheChart)
{
    TPlanKont plan(*system_, 0, 2026);
    ASSERT_NE(plan.Syntetyka(), nullptr);
    EXPECT_TRUE(plan.JestDefinicjaPlanuKont(false));
    struct Przypadek {
        const char* co;
        std::string klucze, typDotyczy;
        std::int64_t dotyczy;
        bool opisz;
        Opis oczekiwany;
    };
    // In ";000013;000051;000015;" the W component 14 is not itself a key. It refers to dictionary
    // 50, so key 51 is looked up there and gives "01"; the walk then goes on among the children of
    // 14, where 15 gives "1": "402-01-1". The flag before the unattached name tells whether the
    // walk ended at a component without lower levels: true for 100, false for 130.
    const std::vector<Przypadek> przypadki = {
        {"a synthetic account alone with analytic levels", ";000022;", "", 0, true,
         {true, "130", "Bank", "Bank", "Bank", "", "A", false, "Bank", "", ""}},
        {"an analytic account", ";000022;000023;", "", 0, true,
         {true, "130-1", "Bank, PKO", "Bank", "PKO", "", "A", true, "Bank, PKO", "PKO", ""}},
        {"one key too many", ";000010;000023;", "", 0, true,
         {false, "100", "Kasa", "Kasa", "Kasa", "", "A", true, "Kasa", "", ""}},
        {"a key missing from its level", ";000022;000099;", "", 0, true,
         {false, "130", "Bank", "Bank", "Bank", "", "A", false, "Bank", "", ""}},
        {"a per-firm level without a firm", ";000011;000012;", "", 0, true,
         {true, "201-K", "Rozrachunki z odbiorcami, Kontrahenci", "Rozrachunki z odbiorcami", "Kontrahenci", "", "A",
          true, "Rozrachunki z odbiorcami, Kontrahenci", "Kontrahenci", "N"}},
        {"a per-firm level not described", ";000011;000012;", "", 0, false,
         {true, "201-K", "Rozrachunki z odbiorcami, ...", "Rozrachunki z odbiorcami", "...", "", "A", true,
          "Rozrachunki z odbiorcami, ...", "...", "N"}},
        {"a per-firm level of one firm", ";000011;000012;", "K", 5, true,
         {true, "201-K", "Rozrachunki z odbiorcami, Apteka Centralna", "Rozrachunki z odbiorcami",
          "Apteka Centralna", "Apteka Centralna", "A", true, "Rozrachunki z odbiorcami", "", "N"}},
        {"a person on a firm level", ";000011;000012;", "P", 0, true,
         {false, "201", "Rozrachunki z odbiorcami", "Rozrachunki z odbiorcami", "Rozrachunki z odbiorcami", "", "A",
          false, "Rozrachunki z odbiorcami", "", "N"}},
        {"an employee level", ";000025;000027;", "P", 0, true,
         {true, "234-P", "Rozrachunki z pracownikami, Pracownicy", "Rozrachunki z pracownikami", "Pracownicy", "",
          "D", true, "Rozrachunki z pracownikami, Pracownicy", "Pracownicy", "Z"}},
        {"a patient level", ";000017;000018;", "C", 0, true,
         {true, "204-C", "Rozrachunki z pacjentami, Osoby fizyczne", "Rozrachunki z pacjentami", "Osoby fizyczne", "",
          "A", true, "Rozrachunki z pacjentami, Osoby fizyczne", "Osoby fizyczne", "N"}},
        {"through a dictionary of cost kinds", ";000013;000051;000015;", "", 0, true,
         {true, "402-01-1", "Usługi obce, Materiały, Bieżące", "Usługi obce", "Bieżące", "", "W", true,
          "Usługi obce, Materiały, Bieżące", "Materiały, Bieżące", ""}},
        {"another entity's component", ";000101;", "", 0, true, {false, "", "", "", "", "", "", false, "", "", ""}},
        {"an empty key string", "", "", 0, true, {true, "", "", "", "", "", "", false, "", "", ""}},
    };
    for (const Przypadek& p : przypadki) {
        TOpisKonta o;
        // Must come before the snapshot is built, because the three getters below report on the
        // latest call and not on the object o.
        const bool wynik = plan.SymbolNazwaKonta(p.klucze, p.typDotyczy, p.dotyczy, o, true, p.opisz);
        const Opis jest{wynik,
                        o.symbol,
                        o.nazwa,
                        o.snazwa,
                        o.anazwa,
                        o.dnazwa,
                        o.bilans,
                        o.ewidencja,
                        plan.NazwaBezDotyczy_z_SymbolNazwaKonta(),
                        plan.ANalitykaBezDotyczy_z_SymbolNazwaKonta(),
                        plan.TypPozycji_z_SymbolNazwaKonta()};
        EXPECT_EQ(jest, p.oczekiwany) << p.co;
    }
    // Here a key string that does not fit gives an empty symbol, where SymbolNazwaKonta would
    // leave "100" from the part that matched.
    EXPECT_EQ(plan.SymbolKontaZKluczy(";000010;000023;", "", 0), "");
    EXPECT_EQ(plan.SymbolKontaZKluczy(";000022;000024;", "", 0), "130-2");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000022;000024;", "", 0), "Bank, Pekao");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000011;000012;", "K", 5), "Rozrachunki z odbiorcami, Apteka Centralna");
    // Reads what the call just above left in the chart; another description made in between would
    // change the answer.
    EXPECT_EQ(plan.OpisDotyczy_z_SymbolNazwaKonta(), "Apteka Centralna");
    EXPECT_EQ(plan.OpisDotyczyKonta("W", 51), "Materiały");
    // Object 0 means no object, so the description is empty and not an error.
    EXPECT_EQ(plan.OpisDotyczyKonta("K", 0), "");
    // Looks at the first key and gives its synthetic account, whatever follows. The pointer is
    // null for a key of another entity, so it is checked before it is used.
    ASSERT_NE(plan.OpisSyntetyki(";000013;000051;"), nullptr);
    EXPECT_EQ(plan.OpisSyntetyki(";000013;000051;")->Symbol, "402");
    EXPECT_EQ(plan.OpisSyntetyki(";000101;"), nullptr);
    // One "key=name" line for each dictionary. Key 55 comes before 50, so the lines do not follow
    // the keys; the names are in alphabetical order. An argument such as "M" keeps the
    // dictionaries of that kind.
    EXPECT_EQ(plan.SlownikSlownikow(""), "55=Oddziały\n50=Rodzaje kosztów\n");
    EXPECT_EQ(plan.SlownikSlownikow("M"), "55=Oddziały\n");
    // The W component names its dictionary.
    EXPECT_EQ(plan.Syntetyka()->Podrzedne.ZSymbolem("402")->Podrzedne[0].OpisDotyczy, "Rodzaje kosztów");
}

// Both entities have an account 100 in the same year, with keys 10 and 101, so a chart that mixed
// them up would show in the symbol, the name or the count.
TEST_F(PlanKontTest, EachEntityHasItsOwnChart)
{
    TPlanKont plan(*system_, 7, 2026);
    ASSERT_NE(plan.Syntetyka(), nullptr);
    EXPECT_EQ(plan.Syntetyka()->Klucz, 100);
    ASSERT_EQ(plan.Syntetyka()->Podrzedne.Count(), 1);
    TOpisKonta opis;
    EXPECT_TRUE(plan.SymbolNazwaKonta(";000101;", "", 0, opis, false, true));
    EXPECT_EQ(opis.symbol, "100");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000101;", "", 0), "Kasa firmy");
    // Key 22 exists in the same table and year but belongs to entity 0, so this chart does not
    // know it.
    EXPECT_EQ(plan.SymbolKontaZKluczy(";000022;", "", 0), "");
    EXPECT_TRUE(plan.Slowniki().Empty());
    // A year without a chart.
    TPlanKont pusty(*system_, 0, 2030);
    // Loading a year with no rows is not an error: the root is null, and the methods called below
    // have to cope with that.
    EXPECT_EQ(pusty.Syntetyka(), nullptr);
    EXPECT_FALSE(pusty.JestDefinicjaPlanuKont(true));
    EXPECT_EQ(pusty.SzablonDoKluczy("130", "", 0), "");
    EXPECT_EQ(pusty.OpisSyntetyki(";000022;"), nullptr);
    TOpisKonta o;
    // With no chart the answer is true with an empty symbol, unlike a wrong key in a loaded chart,
    // which gives false. A caller cannot take true to mean that the account was found.
    EXPECT_TRUE(pusty.SymbolNazwaKonta(";000022;", "", 0, o, false, true));
    EXPECT_EQ(o.symbol, "");
}

// Templates are symbols as a user types them; the patterns are parts of key strings, with six
// digits to a key, a semicolon in front of each and none at the end.
TEST_F(PlanKontTest, TemplatesBecomeKeyPatterns)
{
    TPlanKont plan(*system_, 0, 2026);
    struct Przypadek {
        std::string szablon, typDotyczy;
        std::int64_t dotyczy;
        std::string klucze;
    };
    // A level that fits nothing ends the pattern: "402-03" gives ";000013", the part found so far.
    // "100-1" gives nothing at all, because 100 has no level below it. Text after a space is
    // dropped, as in "130-2 bank". The firm level needs type K and a nonzero object, otherwise the
    // pattern stops at 201.
    for (const Przypadek& p : std::vector<Przypadek>{
             {"130", "", 0, ";000022"},
             {"130-2", "", 0, ";000022;000024"},
             {"130-2 bank", "", 0, ";000022;000024"},
             {"130-?", "", 0, ";000022"},
             {"402-01-1", "", 0, ";000013;000051;000015"},
             {"402-02", "", 0, ";000013;000052"},
             {"402-03", "", 0, ";000013"},
             {"100-1", "", 0, ""},
             {"999", "", 0, ""},
             {"", "", 0, ""},
             {"201-K", "K", 5, ";000011;000012"},
             {"201-K", "P", 5, ";000011"},
             {"201-K", "K", 0, ";000011"},
         })
        EXPECT_EQ(plan.SzablonDoKluczy(p.szablon, p.typDotyczy, p.dotyczy), p.klucze) << p.szablon;
    EXPECT_EQ(plan.SyntetykaDoKluczy("4??"), "000013;000021");
    EXPECT_EQ(plan.SyntetykaDoKluczy("20|"), "000011;000017");
    EXPECT_EQ(plan.SyntetykaDoKluczy("Kasa"), "");
    // The literal is split because the two question marks followed by a dash would form a
    // trigraph. The part after the dash does not narrow the result: 234 is listed although its
    // level is P, not K.
    EXPECT_EQ(plan.SyntetykaDoKluczy("2?" "?-K"), "000011;000017;000025");

    // Starts as true so that the false expected below proves the call wrote to it.
    bool niePasuje = true;
    // The list is cut at semicolons, each template becomes a pattern and the patterns are joined
    // with OR. The spaces and brackets are part of the expected text, since callers paste it into
    // a larger query.
    EXPECT_EQ(plan.ListaSzablonowDoKluczy("PK.Klucze", "130-1;402-01", "", 0, &niePasuje),
              " ( PK.Klucze LIKE '%;000022;000023%'  OR PK.Klucze LIKE '%;000013;000051%'  ) ");
    EXPECT_FALSE(niePasuje);
    // One wildcard template becomes one condition for each synthetic account it fits.
    EXPECT_EQ(plan.ListaSzablonowDoKluczy("Klucze", "4??", "", 0, &niePasuje),
              " ( Klucze LIKE '%;000013%'  OR Klucze LIKE '%;000021%'  ) ");
    // One template of two fits nothing: nothing, told apart from no template.
    EXPECT_EQ(plan.ListaSzablonowDoKluczy("Klucze", "130;999", "", 0, &niePasuje), "");
    EXPECT_TRUE(niePasuje);
    // A blank first entry also empties the whole result, even though 130 follows, but the flag
    // stays false: no template was given, which is not the same as a template that fits nothing.
    EXPECT_EQ(plan.ListaSzablonowDoKluczy("Klucze", " ; 130", "", 0, &niePasuje), "");
    EXPECT_FALSE(niePasuje);
    // The first argument becomes part of the SQL text, so it has to be a column name, with or
    // without an alias; anything else throws.
    EXPECT_THROW(plan.ListaSzablonowDoKluczy("Klucze) OR (1=1", "130", "", 0), Error);
}

// Dictionary 59 does not exist. The row is changed before the chart is built, and building it
// still succeeds: the error comes when a template has to go through component 14.
TEST_F(PlanKontTest, AWComponentWithoutItsDictionaryIsAnError)
{
    Exec(db_->Db(), "UPDATE SKLADNIKIKONT SET DOTYCZY = 59 WHERE KLUCZ = 14");
    TPlanKont plan(*system_, 0, 2026);
    EXPECT_THROW(plan.SzablonDoKluczy("402-01", "", 0), Error);
    EXPECT_THROW(plan.ListaSzablonowDoKluczy("Klucze", "402-01", "", 0), Error);
    TOpisKonta o;
    // Describing keys does not throw in this case. It returns false and keeps "402", the level
    // above the one that cannot be resolved.
    EXPECT_FALSE(plan.SymbolNazwaKonta(";000013;000051;", "", 0, o, true, true));
    EXPECT_EQ(o.symbol, "402");
}

TEST_F(PlanKontTest, ParentsWithGreaterKeysAreFoundAndAMissingParentIsAnError)
{
    // Imported: every parent's key is greater than its children's.
    for (const Wiersz& w : std::vector<Wiersz>{{900, 2027, "P", "S", "", "Plan"},
                                                {950, 2027, "K", "S", "300", "Rozliczenie zakupu", 900},
                                                {905, 2027, "K", "A", "1", "Materiały", 950},
                                                {901, 2027, "K", "A", "a", "Leki", 905},
                                                {902, 2027, "K", "A", "b", "Opatrunki", 905}})
        Wstaw(db_->Db(), w);
    // Read in key order, 901 and 902 come before their parent 905, and 905 before 950, so the tree
    // cannot be linked in one pass that expects the parent to be there already.
    TPlanKont plan(*system_, 0, 2027);
    EXPECT_EQ(plan.SymbolKontaZKluczy(";000950;000905;000902;", "", 0), "300-1-b");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000950;000905;000901;", "", 0), "Rozliczenie zakupu, Materiały, Leki");
    EXPECT_EQ(plan.SzablonDoKluczy("300-1-a", "", 0), ";000950;000905;000901");

    // Parent 7777 is in no row. The database accepts this, so it is the loading of the chart that
    // has to refuse it.
    Wstaw(db_->Db(), {903, 2027, "K", "A", "c", "Sierota", 7777});
    // Written out instead of EXPECT_THROW because the message is checked as well; FAIL ends the
    // test if the constructor returns.
    try {
        TPlanKont zly(*system_, 0, 2027);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błąd struktury planu kont");
    }
    // A parent chain coming back to itself.
    Exec(db_->Db(), "DELETE FROM SKLADNIKIKONT WHERE KLUCZ = 903");
    // 904 and 906 are each other's parent, so both parents exist and yet neither row leads up to
    // the root. The orphan was deleted first, as it would raise an error by itself.
    Wstaw(db_->Db(), {904, 2027, "K", "A", "d", "Koło", 906});
    Wstaw(db_->Db(), {906, 2027, "K", "A", "e", "Koło", 904});
    EXPECT_THROW({ TPlanKont kolo(*system_, 0, 2027); }, Error);
}

// Two system modules on two connections to one database stand for two workstations, each with its
// own chart in memory. What passes between them is the stamp in the database.
TEST_F(PlanKontTest, AChangeOnOneWorkstationReloadsTheOther)
{
    std::unique_ptr<Connection> drugie = db_->OpenAnother();
    TdmSystem drugiSystem(*drugie, [] { return nullptr; });
    TPlanKont pierwszy(*system_, 0, 2026);
    TPlanKont drugi(drugiSystem, 0, 2026);
    // One account list for entity 0, stored as NULL, and one for entity 7, to show that a change
    // to the chart of entity 0 removes its own list and leaves the other.
    Exec(db_->Db(), "INSERT INTO WYKAZKONT (ROK, PODMIOT_FINANSOWY) VALUES (2026, NULL)");
    Exec(db_->Db(), "INSERT INTO WYKAZKONT (ROK, PODMIOT_FINANSOWY) VALUES (2026, 7)");

    // Nothing changed: no reload, the same tree.
    const TOpisDefinicjiKonta* przed = drugi.Syntetyka();
    EXPECT_FALSE(drugi.OdswiezPlanKont(false));
    // Comparing the pointers shows that the tree was not rebuilt; a reload may replace it, so
    // pointers into the tree should not be kept across a refresh.
    EXPECT_EQ(drugi.Syntetyka(), przed);

    Wstaw(db_->Db(), {30, 2026, "K", "S", "700", "Sprzedaż", 1, 0, "W"});
    // The inserted row carries an old stamp, so this call is what tells the others. It stamps the
    // root row, key 1, keeps the same time in OstatniaZmianaPlanuKont and marks the chart as
    // changed.
    pierwszy.ZmienianoPlanKont();
    EXPECT_TRUE(pierwszy.ZmianyPlanuKont());
    {
        Transaction t(*drugie);
        Statement st(t, "SELECT ZMIENIANO FROM SKLADNIKIKONT WHERE KLUCZ = 1");
        ResultSet rs = st.Open();
        ASSERT_TRUE(rs.Next());
        // The times are in days, so 1/86400000 is one millisecond, which allows for rounding when
        // the stamp is stored.
        EXPECT_NEAR(rs.Value(0).AsDateTime(), pierwszy.OstatniaZmianaPlanuKont(), 1.0 / 86400000);
        rs.Close();
        Statement wykaz(t, "SELECT COUNT(*) FROM WYKAZKONT WHERE ROK = 2026");
        ResultSet w = wykaz.Open();
        ASSERT_TRUE(w.Next());
        EXPECT_EQ(w.Value(0).AsInteger(), 1);   // only the other entity's list is left
        w.Close();
        t.Commit();
    }

    // While the chart is being edited a refresh does nothing, even with true, so the tree is not
    // replaced under the editor and key 30 stays unknown.
    drugi.SetWczasieEdycji(true);
    EXPECT_FALSE(drugi.OdswiezPlanKont(true));
    EXPECT_EQ(drugi.SymbolKontaZKluczy(";000030;", "", 0), "");
    drugi.SetWczasieEdycji(false);
    // The change held back during editing is not lost: the stamps still differ, so an ordinary
    // refresh now loads key 30.
    EXPECT_TRUE(drugi.OdswiezPlanKont(false));
    EXPECT_EQ(drugi.SymbolKontaZKluczy(";000030;", "", 0), "700");
    EXPECT_FALSE(drugi.ZmianyPlanuKont());
    EXPECT_FALSE(drugi.OdswiezPlanKont(false));
    // The workstation that changed the chart reloads on its next refresh.
    EXPECT_TRUE(pierwszy.OdswiezPlanKont(false));
    EXPECT_EQ(pierwszy.SymbolKontaZKluczy(";000030;", "", 0), "700");
    // The reload took over the new stamp, so a second refresh finds nothing to do.
    EXPECT_FALSE(pierwszy.OdswiezPlanKont(false));
}

// The argument decides about a root that has no accounts: with false it does not count as a chart,
// with true it does, provided the year before has no accounts either.
TEST_F(PlanKontTest, ARootWithoutAccountsIsAChartOnlyWhenTheYearBeforeHasNone)
{
    Wstaw(db_->Db(), {200, 2028, "P", "S", "", "Plan 2028"});
    TPlanKont pusty(*system_, 0, 2028);
    EXPECT_FALSE(pusty.JestDefinicjaPlanuKont(false));
    EXPECT_TRUE(pusty.JestDefinicjaPlanuKont(true));
    Wstaw(db_->Db(), {300, 2027, "P", "S", "", "Plan 2027"});
    Wstaw(db_->Db(), {301, 2027, "K", "S", "100", "Kasa", 300});
    // The same object now answers differently without a refresh, so the year before is looked up
    // in the database at each such call and not remembered from loading.
    EXPECT_FALSE(pusty.JestDefinicjaPlanuKont(true));
}

// ---- the yearly data ---------------------------------------------------------

TEST_F(PlanKontTest, CostCircleFromTheYearsTemplates)
{
    // For entity 0 the yearly parameters come from the program's variables, in sections named
    // after the year. The spaces around 402 are trimmed, and a decimal comma is read as a point,
    // so "23,5" becomes 23.5.
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    program.ProgramVariables().WriteAsString("2026:KragKosztow", "4ki", " 402 ");
    program.ProgramVariables().WriteAsString("2026:KragKosztow", "5ki", "501");
    program.ProgramVariables().WriteAsString("2026:KragKosztow", "490", "490");
    program.ProgramVariables().WriteAsString("2026:InneParametry", "ProcVatKoszty", "23,5");
    program.ProgramVariables().WriteAsString("2026:InneParametry", "SplitPayment", "15000.00");
    TRoczneDaneFinansowe dane(*system_, 0, 2026, &program);
    EXPECT_EQ(dane.kk4(), "402");
    EXPECT_EQ(dane.ProcentKosztow().ToString(), "23.5");
    EXPECT_EQ(dane.SplitPayment().ToString(), "15000.00");
    std::string war4, war56;
    ASSERT_TRUE(dane.WarunekBleduKosztow("D.Klucz", war4, war56));
    // Templates 402 and 490 become keys 13 and 21, and 501 becomes 19. 490 is in both sums because
    // it is the account that closes them. These patterns come from templates and have no semicolon
    // at the end.
    EXPECT_EQ(war4, "SELECT SUM(P4.Winien - P4.Ma) FROM PozDokumentowKsiegowych P4 WHERE P4.Dokument = D.Klucz AND "
                    "(P4.Klucze LIKE '%;000013%' OR P4.Klucze LIKE '%;000021%')");
    EXPECT_EQ(war56, "SELECT SUM(P56.Winien - P56.Ma) FROM PozDokumentowKsiegowych P56 WHERE P56.Dokument = D.Klucz "
                     "AND (P56.Klucze LIKE '%;000019%' OR P56.Klucze LIKE '%;000021%')");

    // Document 1 closes both circles; document 2 books class 4 alone.
    Exec(db_->Db(), "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC) VALUES (1, 2026, 3)");
    Exec(db_->Db(), "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC) VALUES (2, 2026, 3)");
    int klucz = 0;
    // Document 1: 100 on 402 less 100 on 490 gives 0, and so does 100 on 501 less the same 100.
    // Document 2: 40 on 402 with nothing on 490 or 501 leaves 40, so it is the one to be reported.
    for (const auto& [dok, klucze, wn, ma] : std::vector<std::tuple<int, const char*, int, int>>{
             {1, ";000013;000051;000015;", 100, 0},
             {1, ";000019;000020;", 100, 0},
             {1, ";000021;", 0, 100},
             {1, ";000010;", 0, 100},
             {2, ";000013;000052;000016;", 40, 0},
             {2, ";000010;", 0, 40}})
        Exec(db_->Db(),
             "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, KLUCZE, WINIEN, MA) VALUES (?, ?, "
             "2026, 3, ?, ?, ?)",
             {Variant(++klucz), Variant(dok), Variant(std::string(klucze)), Variant(wn), Variant(ma)});
    Transaction t(db_->Db());
    // The argument is put into the subqueries as it stands, so it has to use the alias given in
    // this FROM.
    Statement st(t, "SELECT D.KLUCZ FROM DOKUMENTYKSIEGOWE D WHERE " + dane.WarunekBleduKosztow("D.Klucz"));
    ResultSet rs = st.Open();
    std::vector<std::int64_t> bledne;
    while (rs.Next())
        bledne.push_back(rs.Value(0).AsInteger());
    rs.Close();
    t.Commit();
    EXPECT_EQ(bledne, (std::vector<std::int64_t>{2}));
}

// With 4ki alone the three templates are not complete, so the accounts are chosen by their
// synthetic numbers. The patterns then end with a semicolon, and 490 comes first in the second
// sum.
TEST_F(PlanKontTest, CostCircleFallsBackToTheSyntheticNumbers)
{
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    program.ProgramVariables().WriteAsString("2026:KragKosztow", "4ki", "402");
    TRoczneDaneFinansowe dane(*system_, 0, 2026, &program);
    EXPECT_TRUE(dane.ProcentKosztow().IsZero());
    std::string war4, war56;
    // The document may also be a plain key, here 7, in place of a column.
    ASSERT_TRUE(dane.WarunekBleduKosztow("7", war4, war56));
    EXPECT_EQ(war4, "SELECT SUM(P4.Winien - P4.Ma) FROM PozDokumentowKsiegowych P4 WHERE P4.Dokument = 7 AND "
                    "(P4.Klucze LIKE '%;000013;%' OR P4.Klucze LIKE '%;000021;%')");
    EXPECT_EQ(war56, "SELECT SUM(P56.Winien - P56.Ma) FROM PozDokumentowKsiegowych P56 WHERE P56.Dokument = 7 AND "
                     "(P56.Klucze LIKE '%;000021;%' OR P56.Klucze LIKE '%;000019;%')");
    // Entity 7's books have neither class: no test.
    TRoczneDaneFinansowe firmy(*system_, 7, 2026, &program);
    // Both strings still hold the text from the call above, so this also shows that they are
    // emptied when there is nothing to test.
    EXPECT_FALSE(firmy.WarunekBleduKosztow("7", war4, war56));
    EXPECT_EQ(war4 + war56, "");
    // The form with one argument still has to give a usable condition, so it returns one that no
    // document with a positive key meets.
    EXPECT_EQ(firmy.WarunekBleduKosztow("D.Klucz"), "D.Klucz = 0");
}

TEST_F(PlanKontTest, YearlyParametersOfAnEntityAndItsVatRegisters)
{
    // Entity 7 keeps its yearly parameters as text in its own row, with the same section names;
    // the program's variables serve entity 0.
    Exec(db_->Db(), "UPDATE PODMIOTY_FINANSOWE SET ROCZNE = ? WHERE FIRMA = 7",
         {Variant(std::string("[2026:InneParametry]\nProcVatKoszty=50\nSplitPayment=0,01\n"
                              "[2026:KragKosztow]\n4ki=400\n490=490\n5ki=500\n"))});
    for (const char* d : {"(3, 2026, 'R', 'SP', 'Sprzedaż', 7)", "(4, 2026, 'Z', 'ZK', 'Zakupy', 7)",
                          "(5, 2026, 'K', 'KP', 'Kasa', 7)", "(6, 2026, 'F', 'FV', 'Faktury', NULL)"})
        Exec(db_->Db(),
             std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, PODMIOT_FINANSOWY) "
                         "VALUES ") + d);
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    // The session shares ownership of a second connection to the same database and is moved into
    // the program.
    TQelProgram::SessionState sesja;
    sesja.database = std::shared_ptr<Connection>(db_->OpenAnother());
    program.AttachSession(std::move(sesja));
    {
        // The inner block ends the yearly data before DetachSession, so nothing built on the
        // program outlives its session.
        TRoczneDaneFinansowe dane(*system_, 7, 2026, &program);
        EXPECT_EQ(dane.ProcentKosztow().ToString(), "50");
        EXPECT_EQ(dane.SplitPayment().ToString(), "0.01");
        EXPECT_EQ(dane.kk4() + "|" + dane.kk490() + "|" + dane.kk56(), "400|490|500");
        // Row 5, of type K, is left out as it is not a VAT register, and row 6 because it belongs
        // to entity 0, whose list below shows it alone.
        EXPECT_EQ(dane.SlownikRejestrowVAT(), "3=R/SP : Sprzedaż\n4=Z/ZK : Zakupy\n");
        EXPECT_EQ(dane.PlanKont().Syntetyka()->Klucz, 100);
        // Nothing has changed, so false reloads nothing; true forces a reload all the same.
        EXPECT_FALSE(dane.OdswiezDaneRoczne(false));
        EXPECT_TRUE(dane.OdswiezDaneRoczne(true));
        TRoczneDaneFinansowe wlasne(*system_, 0, 2026, &program);
        EXPECT_EQ(wlasne.SlownikRejestrowVAT(), "6=F/FV : Faktury\n");
        // The 400 set for entity 7 must not show up in the books of entity 0, which have no
        // template of their own here.
        EXPECT_EQ(wlasne.kk4(), "");
    }
    program.DetachSession();
}

namespace {

// Stands in for the expression module and writes one word for each cache emptied, so a test can
// check the order too. The list is not owned and must outlive the module.
struct Wyrazenia : TWyrazeniaRoczne {
    std::vector<std::string>* slad;
    explicit Wyrazenia(std::vector<std::string>* s) : slad(s) {}
    void WyczyscWyrazenia() override { slad->push_back("wyrazenia"); }
    void WyczyscWykazKontWyrazen() override { slad->push_back("konta"); }
    void WyczyscWykazSaldWyrazen() override { slad->push_back("salda"); }
    void WyczyscWykazRejestrowWyrazen() override { slad->push_back("rejestry"); }
    void WyczyscWykazFCZ() override { slad->push_back("FCZ"); }
    void WyczyscWykazNCZ() override { slad->push_back("NCZ"); }
};

} // namespace

TEST_F(PlanKontTest, TheYearlyDataEmptiesItsCachesAndReleasesThePickerWhenItGoes)
{
    // Declared outside the blocks because the last entries are written while the yearly data is
    // being destroyed.
    std::vector<std::string> slad;
    {
        // The yearly data makes its expression module and hands itself over.
        TRoczneDaneFinansowe wlasne(*system_, 0, 2026, nullptr);
        ASSERT_NE(wlasne.Wyrazenia(), nullptr);
        // The cast to the base class makes both pointers the same type before they are compared.
        EXPECT_EQ(static_cast<TWyrazeniaRoczne*>(wlasne.Wyrazenia()), wlasne.dmWyrazenia());
        EXPECT_EQ(wlasne.Wyrazenia()->RoczneDaneFinansowe(), &wlasne);
        EXPECT_EQ(wlasne.Wyrazenia()->PlanKont(), &wlasne.PlanKont());
        EXPECT_EQ(wlasne.Wyrazenia()->Rok(), 2026);
        EXPECT_EQ(&wlasne.Wyrazenia()->Wykazy(), &wlasne.WykazyWyrazen);
    }
    {
        TRoczneDaneFinansowe dane(*system_, 0, 2026, nullptr);
        // The yearly data takes ownership and the recorder replaces the module it made for itself.
        dane.SetdmWyrazenia(std::make_unique<Wyrazenia>(&slad));
        // Lends its address as a distinct, recognisable picker. It is not a real QelObject, so the
        // pointer may be compared but not used.
        static int formatka;
        dane.skWyborKonta = reinterpret_cast<QelObject*>(&formatka);
        dane.ZwolnijWyborKonta = [&](QelObject* f) {
            slad.push_back(f == reinterpret_cast<QelObject*>(&formatka) ? "wybor konta" : "?");
        };
    }
    // The picker is released first, while the caches are still filled, and then each cache is
    // emptied once, in this order.
    EXPECT_EQ(slad, (std::vector<std::string>{"wybor konta", "wyrazenia", "konta", "salda", "rejestry", "FCZ", "NCZ"}));
}
