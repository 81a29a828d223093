// The accounting expressions' module over a database made by the updater's
// scripts: the checks before a save and before a delete, the argument
// links, the account filter and the list filter, the look-up by identifier
// and operation, the template masks, two workstations saving one
// identifier, the descriptions and the report fields.
#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "dWyrazenia.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

namespace K = KomunikatyWyrazen;

// Columns in the order they are typed (a subject type typed after its key clears it).
using Pola = std::vector<std::pair<std::string, Variant>>;

// Turns a literal into a std::string before it goes into a Variant, so the column lists hold
// strings and not bare pointers.
Variant T(const char* s) { return Variant(std::string(s)); }

// Appends an expression with those columns and saves it; what the save
// raised ("" when it was saved).
std::string Dodaj(TdmWyrazenia& w, const Pola& pola, std::int64_t* klucz = nullptr)
{
    // The key is assigned by the append, which is why it can be read before the save and reaches
    // the caller even when the save is refused.
    w.WyrazeniaAppend();
    for (const auto& [nazwa, wartosc] : pola)
        w.Wyrazenia.FieldByName(nazwa).SetValue(wartosc);
    if (klucz)
        *klucz = FieldInt(w.Wyrazenia, "KLUCZ");
    // Just the save is guarded: an exception from the append or from setting a field passes
    // through and fails the test. After a refusal the row is left in insert, and the caller
    // decides whether to cancel it.
    try {
        w.WyrazeniaZapisz();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Each test gets its own embedded database with a small chart of accounts for 2026, the system
// module over it, and the yearly data from which the expressions module is taken. The objects
// refer to one another, so they are built and released in a fixed order.
class Wyrazenia : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // Registers a bare pointer, so it has to be withdrawn before system_ is destroyed;
        // TearDown does that.
        SetDmSystem(system_.get());
        // Parents come before their children: plan 1 holds accounts 10 (401), 11 (201) and 13
        // (501, without a name), and 12 (K) lies under 11. A key path such as ";000011;000012;"
        // therefore reads as "201-K". Subjects 3 and 5 and table 1 with its two rows serve the
        // descriptions and the list filter.
        for (const char* sql : {
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (3, 'Przychodnia', 'POZ')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Hurtownia Leków')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', "
                 "'', 'Plan')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                 "(10, 2026, 'K', 'S', '401', 'Zużycie materiałów', 1, 'W')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                 "(11, 2026, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'A')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, TYPPOZYCJI) "
                 "VALUES (12, 2026, 'K', 'K', 'K', 'Kontrahenci', 11, 'N')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY) VALUES "
                 "(13, 2026, 'K', 'S', '501', '', 1)",
                 "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA) VALUES ('ZATR', 'Zatrudnienie')",
                 "INSERT INTO POZYCJETABLICWYRAZEN (KLUCZ, LP, IDENT, IDENT1, IDENT3) VALUES (1, 1, 'K401', NULL, "
                 "'STALA')",
                 "INSERT INTO POZYCJETABLICWYRAZEN (KLUCZ, LP, IDENT) VALUES (1, 2, 'S201')",
             }) {
            // Every statement is committed in a transaction of its own, so the rows are visible to
            // the data sets and connections opened later.
            Transaction t(db_->Db());
            ExecuteSql(t, sql, {});
            t.Commit();
        }
        // The year has to match the ROK of the rows above, and Linki filters on the same 2026.
        dane_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
        w_ = dane_->Wyrazenia();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use w_
        // without checking it again.
        ASSERT_NE(w_, nullptr);
    }
    void TearDown() override
    {
        // The yearly data was built over *system_, so it goes first, while the registered system
        // is still alive. The registration is cleared next, before the members themselves are
        // destroyed.
        dane_.reset();
        SetDmSystem(nullptr);
    }
    // Reads through a data set of its own, so the number comes from the database and not from the
    // rows the module has open.
    std::int64_t Liczba(const std::string& sql, const std::vector<Variant>& p = {})
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        return FirstValue(q, sql, p).AsInteger();
    }
    // The stored links of an expression: "argument:lp:sign" in order.
    std::vector<std::string> Linki(std::int64_t wyrazenie)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT argument, lp, znak FROM Argumenty WHERE rok = 2026 AND wyrazenie = ? ORDER BY lp", {},
                       {Variant(wyrazenie)});
        // The sign is trimmed and comes last, so a link stored with an empty sign ends in a colon:
        // argument 12 in place 1 gives "12:1:", and with a minus "12:1:-".
        std::vector<std::string> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(std::to_string(FieldInt(q, "ARGUMENT")) + ":" + std::to_string(FieldInt(q, "LP")) + ":" +
                        TrimmedText(q, "ZNAK"));
        return r;
    }
    // Saves an expression that must be accepted.
    std::int64_t Nowe(const Pola& pola)
    {
        // A refused save is recorded as a failure, but the test goes on with the key given by the
        // append. An ASSERT could not stand here, because it needs a function returning void.
        std::int64_t klucz = 0;
        EXPECT_EQ(Dodaj(*w_, pola, &klucz), "");
        return klucz;
    }

    // Members are destroyed in reverse order of declaration, so the database outlives the system,
    // which works on its connection, and the system outlives the yearly data.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TRoczneDaneFinansowe> dane_;
    // Not owned here: it is obtained from dane_ and must not be used once TearDown has reset that.
    TdmWyrazenia* w_ = nullptr;
};

} // namespace

TEST(WyrazeniaSzablony, TheMasksOfATemplate)
{
    struct Przypadek {
        const char* symbol;
        const char* szablon;
        bool zgodny;
    };
    const Przypadek przypadki[] = {
        {"401", "4??|", true},   {"4010", "4??|", false}, {"401", "40", true},   {"4010", "40", true},
        {"401", "4??;5??", true}, {"501", "4??;5??", true}, {"601", "4??;5??", false}, {"40", "4??", false},
        {" 401 ", "401|", true}, {"401", "", true},        {"401", " ; ", false},  {"201-K", "201-?", true},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(ZgodnyZSzablonem(p.symbol, p.szablon), p.zgodny) << p.symbol << " " << p.szablon;
}

TEST(WyrazeniaKlasy, TheOperationClasses)
{
    EXPECT_TRUE(WyrazenieDotyczyKonta("SLA"));
    EXPECT_FALSE(WyrazenieDotyczyKonta("SUM"));
    // The leading "$" does not decide this: $DN44 has components and $DCH has none.
    EXPECT_TRUE(WyrazenieMaSkladniki("$DN44"));
    EXPECT_FALSE(WyrazenieMaSkladniki("$DCH"));
    EXPECT_FALSE(WyrazenieMaSkladniki("CNST"));
    EXPECT_TRUE(WyrazenieRejestrowe("RJNT"));
    EXPECT_TRUE(WyrazenieCzynszoweFaktur("FCZ1"));
    // The rent classes for invoices and for charges are kept apart: FCZ1 belongs to the first, NCZ
    // to the second, and FCZ is refused by the second.
    EXPECT_TRUE(WyrazenieCzynszoweNaliczen("NCZ"));
    EXPECT_FALSE(WyrazenieCzynszoweNaliczen("FCZ"));
}

TEST_F(Wyrazenia, TheChecksBeforeASave)
{
    struct Przypadek {
        const char* nazwa;
        Pola pola;
        std::string wynik;
    };
    // The cases share one database and depend on their order: "ab " is refused because AB was
    // saved just before it, and the second $KU because of the first case. Moving or removing a row
    // changes the results after it.
    const Przypadek przypadki[] = {
        {"a \"$\" operation without an identifier", {{"OPERACJA", T("$KU")}, {"IDENT", T("")}}, ""},
        {"a \"#\" operation without an identifier", {{"OPERACJA", T("#X1")}, {"IDENT", Variant()}}, ""},
        {"an account operation without an identifier", {{"OPERACJA", T("OBR")}, {"IDENT", T("  ")}},
         K::BrakIdentyfikatora},
        {"an identifier", {{"IDENT", T("AB")}, {"NAZWA", T(" ")}, {"DOTYCZY", Variant(0)}}, ""},
        {"the same identifier typed in lower case with blanks", {{"IDENT", T("ab ")}},
         std::string(K::IdentyfikatorIstnieje) + "AB"},
        {"a second \"$\" expression of the operation", {{"OPERACJA", T("$KU")}}, K::JednoWyrazenieTypu},
        {"another \"$\" operation", {{"OPERACJA", T("$PRZ")}}, ""},
    };
    for (const Przypadek& p : przypadki) {
        // Counted afresh for each case, since the accepted ones before it have already added rows.
        const std::int64_t przed = Liczba("SELECT COUNT(*) FROM Wyrazenia");
        EXPECT_EQ(Dodaj(*w_, p.pola), p.wynik) << p.nazwa;
        if (p.wynik.empty()) {
            EXPECT_EQ(Liczba("SELECT COUNT(*) FROM Wyrazenia"), przed + 1) << p.nazwa;
            EXPECT_EQ(w_->Wyrazenia.State(), TDataSetState::dsBrowse) << p.nazwa;
        } else {
            // Nothing is written and the row stays in insert as typed.
            EXPECT_EQ(Liczba("SELECT COUNT(*) FROM Wyrazenia"), przed) << p.nazwa;
            EXPECT_EQ(w_->Wyrazenia.State(), TDataSetState::dsInsert) << p.nazwa;
            // The refused row still reads "ab " although the message names "AB", so the user's
            // typing is not replaced by the normalised form when the save fails.
            for (const auto& [pole, wartosc] : p.pola)
                EXPECT_EQ(w_->Wyrazenia.FieldByName(pole).AsString(), wartosc.AsString()) << p.nazwa;
            // Cancelling drops the refused row and closes the data set, so the next case starts
            // from a new append.
            w_->WyrazeniaAnuluj();
            EXPECT_FALSE(w_->Wyrazenia.Active()) << p.nazwa;
        }
    }
    // Stored trimmed, upper case, the entity 0, an empty name and subject NULL.
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // In SQL a NULL operand makes the whole concatenation NULL, so the columns that may be empty
    // are replaced by '-' or -1. The others are left bare, and a NULL in one of them would spoil
    // the whole line and fail the comparison.
    q.QuickExecSQL("SELECT COALESCE(ident, '-') || '|' || COALESCE(operacja, '-') || '|' || COALESCE(nazwa, '-') || "
                   "'|' || COALESCE(dotyczy, -1) || '|' || podmiot_finansowy || '|' || strona || '|' || "
                   "zaokraglenie || '|' || pocz_okresu || kon_okresu AS W FROM Wyrazenia ORDER BY klucz");
    std::vector<std::string> w;
    for (q.First(); !q.Eof(); q.Next())
        w.push_back(FieldText(q, "W"));
    // Four of the seven cases were stored. The AB row was typed without an operation, side or
    // rounding, so OBR, W and 2 are values the module fills in. Its DOTYCZY was typed as 0 and
    // shows as -1, which means NULL. The six question marks are the two period columns run
    // together.
    EXPECT_EQ(w, (std::vector<std::string>{"-|$KU|-|-1|0|W|2|??????", "-|#X1|-|-1|0|W|2|??????",
                                           "AB|OBR|-|-1|0|W|2|??????", "-|$PRZ|-|-1|0|W|2|??????"}));
}

TEST_F(Wyrazenia, TheFieldRules)
{
    w_->WyrazeniaAppend();
    TQelClientDataSet& ds = w_->Wyrazenia;
    // The subject type is set before the subject key; the other way round the key would already be
    // empty and the check for clearing it would prove nothing.
    ds.FieldByName("KLUCZE").SetAsString(";000011;000012;");
    ds.FieldByName("TYPDOTYCZY").SetAsString("K");
    ds.FieldByName("DOTYCZY").SetAsInteger(5);
    // A template clears the account; an account clears the template.
    ds.FieldByName("SZABLON").SetAsString("4??");
    EXPECT_TRUE(ds.FieldByName("KLUCZE").IsNull());
    EXPECT_TRUE(ds.FieldByName("TYPDOTYCZY").IsNull());
    EXPECT_TRUE(ds.FieldByName("DOTYCZY").IsNull());
    ds.FieldByName("KLUCZE").SetAsString(";000011;000012;");
    EXPECT_TRUE(ds.FieldByName("SZABLON").IsNull());
    ds.FieldByName("DOTYCZY").SetAsInteger(5);
    // Setting the type after the key clears the key, even though the type was empty before. Code
    // that fills a row has to set TYPDOTYCZY first.
    ds.FieldByName("TYPDOTYCZY").SetAsString("K");
    EXPECT_TRUE(ds.FieldByName("DOTYCZY").IsNull());
    // The side follows into an identifier made of the account's symbol.
    ds.FieldByName("IDENT").SetAsString("201-K/W");
    // The part after the slash is replaced, so "201-K/W" becomes "201-K/SM". KOSZTY below has no
    // such ending and keeps its text when the side changes.
    ds.FieldByName("STRONA").SetAsString("SM");
    EXPECT_EQ(ds.FieldByName("IDENT").AsString(), "201-K/SM");
    ds.FieldByName("IDENT").SetAsString("KOSZTY");
    ds.FieldByName("STRONA").SetAsString("W");
    EXPECT_EQ(ds.FieldByName("IDENT").AsString(), "KOSZTY");
    w_->WyrazeniaAnuluj();
}

TEST_F(Wyrazenia, ArgumentsDeletesAndCycles)
{
    // The graph built here is A -> B, D and B -> C, A. C is the one expression with an account
    // (key 10), and D is a constant without any.
    const std::int64_t a = Nowe({{"IDENT", T("A")}, {"OPERACJA", T("SUM")}});
    const std::int64_t b = Nowe({{"IDENT", T("B")}, {"OPERACJA", T("SUM")}});
    const std::int64_t c = Nowe({{"IDENT", T("C")}, {"OPERACJA", T("OBR")}, {"KLUCZE", T(";000010;")}});
    const std::int64_t d = Nowe({{"IDENT", T("D")}, {"OPERACJA", T("CNST")}, {"WSPOLCZYNNIK", Variant(3.0)}});
    TPOpisWyrazenia oa = w_->WyszukajWyrazenie(a);
    TPOpisWyrazenia ob = w_->WyszukajWyrazenie(b);
    ASSERT_NE(oa, nullptr);
    ASSERT_NE(ob, nullptr);
    // Places are given in order of joining: B gets 1 and D gets 2. The empty sign is stored as it
    // is and not turned into "+".
    TPOpisArgumentu ab = w_->DolaczArgument(oa, b, "");
    TPOpisArgumentu ad = w_->DolaczArgument(oa, d, "-");
    w_->DolaczArgument(ob, c, "+");
    // A cycle may be stored: B uses A.
    w_->DolaczArgument(ob, a, "+");
    // Runs one step and gives back its message, or an empty string when nothing was raised, so
    // that refusals and successes are compared in the same way.
    auto blad = [&](const std::function<void()>& krok) {
        try {
            krok();
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    };
    EXPECT_EQ(blad([&] { w_->DolaczArgument(oa, a, "+"); }), K::SiebieJakoArgument);
    // The sign plays no part in recognising a duplicate: B was joined with an empty sign and is
    // refused with "+". The links read next show that neither refusal wrote anything.
    EXPECT_EQ(blad([&] { w_->DolaczArgument(oa, b, "+"); }), K::ArgumentJuzJest);
    EXPECT_EQ(Linki(a), (std::vector<std::string>{std::to_string(b) + ":1:", std::to_string(d) + ":2:-"}));
    // The sign: empty gives "+", "+" gives "-", "-" gives "+".
    w_->ZmianaZnakuArgumentu(oa, ab);
    EXPECT_EQ(ab->znak, "+");
    w_->ZmianaZnakuArgumentu(oa, ab);
    EXPECT_EQ(ab->znak, "-");
    w_->ZmianaZnakuArgumentu(oa, ad);
    EXPECT_EQ(ad->znak, "+");
    // The two links exchange places and keep their signs: D moves to 1 with "+", B to 2 with "-".
    // Both the stored rows and the argument vector of the description must follow.
    w_->ZamienArgumenty(oa, ab, ad);
    EXPECT_EQ(Linki(a), (std::vector<std::string>{std::to_string(d) + ":1:+", std::to_string(b) + ":2:-"}));
    EXPECT_EQ(oa->argumenty[0]->argument, d);
    // A description read afresh has the stored links.
    w_->WyczyscWyrazenia();
    // Fatal on a wrong size, because the next line indexes the vector.
    ASSERT_EQ(w_->WyszukajWyrazenie(a)->argumenty.size(), 2u);
    EXPECT_EQ(w_->WyszukajWyrazenie(a)->argumenty[0]->znak, "+");

    // The account filter walks the arguments and ends on the cycle.
    w_->FiltrKlucze = ";000010;";
    EXPECT_TRUE(w_->WyrazenieDotyczyFiltru(a));
    EXPECT_TRUE(w_->WyrazenieDotyczyFiltru(c));
    EXPECT_FALSE(w_->WyrazenieDotyczyFiltru(d));
    // No expression uses account 11, so the search finds no early match and has to go round A -> B
    // -> A. The call returning at all is part of what is tested.
    w_->FiltrKlucze = ";000011;";
    EXPECT_FALSE(w_->WyrazenieDotyczyFiltru(a));
    EXPECT_FALSE(w_->WyrazenieDotyczyFiltru(b));
    w_->FiltrKlucze.clear();

    // An argument expression is not deleted; one with arguments takes them along.
    w_->WyrazeniaOtworz(d);
    EXPECT_EQ(blad([&] { w_->WyrazeniaUsun(); }), K::JestArgumentem);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM Wyrazenia WHERE klucz = ?", {Variant(d)}), 1);
    // D is joined while B still has C in place 1 and A in place 2, so it gets 3. Doing this after
    // the detaching would change the place expected at the end.
    w_->DolaczArgument(w_->WyszukajWyrazenie(b), d, "+");
    w_->OdlaczArgument(w_->WyszukajWyrazenie(a), b);
    // Without this step A would still be an argument of B, and its delete would be refused as that
    // of D was.
    w_->OdlaczArgument(w_->WyszukajWyrazenie(b), a);
    EXPECT_EQ(Linki(a), (std::vector<std::string>{std::to_string(d) + ":1:+"}));
    w_->WyrazeniaOtworz(a);
    EXPECT_EQ(blad([&] { w_->WyrazeniaUsun(); }), "");
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM Wyrazenia WHERE klucz = ?", {Variant(a)}), 0);
    EXPECT_EQ(Linki(a), std::vector<std::string>{});
    // Detaching does not renumber the rest: B keeps places 1 and 3 with a gap where A was. D also
    // keeps its link to B, as deleting A removes just A's own links.
    EXPECT_EQ(Linki(b), (std::vector<std::string>{std::to_string(c) + ":1:+", std::to_string(d) + ":3:+"}));
}

TEST_F(Wyrazenia, TheLookUpByIdentifierAndOperation)
{
    const std::int64_t k401 = Nowe({{"IDENT", T("K401")}, {"OPERACJA", T("OBR")}});
    const std::int64_t ku = Nowe({{"OPERACJA", T("$KU")}});
    const std::int64_t sum1 = Nowe({{"IDENT", T("S1")}, {"OPERACJA", T("SUM")}});
    const std::int64_t sum2 = Nowe({{"IDENT", T("S2")}, {"OPERACJA", T("SUM")}});
    // Empties the cache so that the look-ups below have to go to the database.
    w_->WyczyscWyrazenia();
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("", ""), 0);
    // Only in the database yet.
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("K401", ""), k401);
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("", "$KU"), ku);
    // The look-up compares the identifier as given, although a save turns it into upper case; a
    // caller with typed text has to normalise it first.
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("k401", ""), 0);
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("BRAK", ""), 0);
    // Cached descriptions first: the identifier at once, the last one of the operation.
    w_->WyszukajWyrazenie(sum1);
    w_->WyszukajWyrazenie(sum2);
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("S1", "SUM"), sum1);
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("", "SUM"), sum2);
    // An unknown identifier does not end the search when an operation is given; it falls back to
    // the operation and finds S2. With an empty operation the same identifier gave 0 above.
    EXPECT_EQ(w_->WyszukajKluczWyrazenia("BRAK", "SUM"), sum2);
    // Key 0 gives null, but a key without a row does not, so a null check alone does not tell
    // whether the expression exists.
    EXPECT_EQ(w_->WyszukajWyrazenie(0), nullptr);
    // A key without a row gives an empty description.
    TPOpisWyrazenia brak = w_->WyszukajWyrazenie(999);
    ASSERT_NE(brak, nullptr);
    EXPECT_EQ(brak->operacja, "");
}

TEST_F(Wyrazenia, TheListFilter)
{
    // INNE is saved last and is named in no row of table 1, so it shows both the sorting by
    // identifier and the filtering by table.
    for (const char* id : {"K401", "S201", "STALA", "INNE"})
        Nowe({{"IDENT", T(id)}, {"NAZWA", T((std::string("Wyrażenie ") + id).c_str())}});
    // Each criterion is a named field of the open-data object; those not set do not limit the
    // list.
    auto lista = [&](const Pola& pola) {
        TQelOpenDataObject o;
        for (const auto& [n, v] : pola)
            o.FieldByName(n).SetValue(v);
        w_->WyrazeniaOtworz(o);
        std::vector<std::string> r;
        for (w_->Wyrazenia.First(); !w_->Wyrazenia.Eof(); w_->Wyrazenia.Next())
            r.push_back(TrimmedText(w_->Wyrazenia, "IDENT"));
        return r;
    };
    EXPECT_EQ(lista({}), (std::vector<std::string>{"INNE", "K401", "S201", "STALA"}));
    EXPECT_EQ(lista({{"IdentWyrazenia", T("s")}}), (std::vector<std::string>{"S201", "STALA"}));
    // The text is found inside the name and without regard to case: "enie k" matches "Wyrażenie
    // K401".
    EXPECT_EQ(lista({{"NazwaWyrazenia", T("enie k")}}), (std::vector<std::string>{"K401"}));
    // A table position can name several expressions: row 1 gives K401 from IDENT and STALA from
    // IDENT3, row 2 gives S201. Adding the position number below narrows the result to row 1.
    EXPECT_EQ(lista({{"TablicaWyrazenWyrazenia", Variant(1)}}),
              (std::vector<std::string>{"K401", "S201", "STALA"}));
    EXPECT_EQ(lista({{"TablicaWyrazenWyrazenia", Variant(1)}, {"LpTablicyWyrazenWyrazenia", Variant(1)}}),
              (std::vector<std::string>{"K401", "STALA"}));
    // The four expressions were saved without an operation and so have the default OBR; a filter
    // on SUM leaves an empty list.
    EXPECT_EQ(lista({{"OperacjaWyrazenia", T("SUM")}}), std::vector<std::string>{});
}

// Two workstations saving the same new identifier at once: one is saved,
// the other refused with the message.
TEST_F(Wyrazenia, TwoWorkstationsSavingOneIdentifier)
{
    // One workstation with its own connection, system and yearly data. Members are initialised in
    // order of declaration and destroyed in reverse, so the connection has to stay first: the
    // system takes a reference to it, and the yearly data one to the system.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        explicit Stanowisko(std::unique_ptr<Connection> c)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              dane(std::make_unique<TRoczneDaneFinansowe>(*system, 0, 2026, nullptr))
        {
        }
    };
    Stanowisko s1(db_->OpenAnother()), s2(db_->OpenAnother());
    Stanowisko* st[2] = {&s1, &s2};
    // Whether the two saves really overlap depends on the scheduler, so the race is repeated many
    // times. A new identifier in each round keeps earlier rounds from causing the refusal.
    for (int runda = 0; runda < 200; ++runda) {
        const std::string id = "R" + std::to_string(runda);
        for (Stanowisko* s : st) {
            s->dane->Wyrazenia()->WyrazeniaAppend();
            // Typed as "r0 " in round 0, so the two must collide on the normalised "R0" and not on
            // the text as typed.
            s->dane->Wyrazenia()->Wyrazenia.FieldByName("IDENT").SetAsString(LowerCase(id) + " ");
        }
        std::vector<std::string> wyniki(2);
        // Holds each thread until both have arrived, so that the saves begin as close together as
        // possible. A latch cannot be reset, hence a new one per round.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // An exception leaving a thread function would end the whole program through
                // std::terminate, so it is caught here and kept as text.
                try {
                    st[i]->dane->Wyrazenia()->WyrazeniaZapisz();
                } catch (const std::exception& e) {
                    // Each thread writes its own element of a vector sized beforehand, and the
                    // results are read after both joins, so no lock is needed.
                    wyniki[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        // Either workstation may win; the multiset compares the two results without regard to
        // which thread gave which.
        EXPECT_EQ(std::multiset<std::string>(wyniki.begin(), wyniki.end()),
                  (std::multiset<std::string>{"", K::IdentyfikatorIstnieje + id}))
            << "round " << runda;
        EXPECT_EQ(Liczba("SELECT COUNT(*) FROM Wyrazenia WHERE ident = ?", {Variant(id)}), 1) << "round " << runda;
        // Both are cancelled because it is not known which one was refused, and the next round
        // appends on both again.
        for (Stanowisko* s : st)
            s->dane->Wyrazenia()->WyrazeniaAnuluj();
    }
}

TEST_F(Wyrazenia, TheDescriptionOfEachOperationKind)
{
    struct Przypadek {
        Pola pola;
        std::vector<std::string> wartosci;   // OpisWyrazenia, PelnyOpis, OpisKonta, NazwaOperacji
    };
    // In the S201 case keys 11 and 12 give the symbol 201-K, type K with subject 5 gives the
    // firm's name, and the factor is appended as "* -1". Numbers are written with a decimal comma,
    // so 2.5 becomes "2,5". Without a name the full description goes straight from the identifier
    // to the arrow, and without an identifier it is the description alone.
    const Przypadek przypadki[] = {
        {{{"IDENT", T("K401")}, {"NAZWA", T("Koszty materiałów")}, {"KLUCZE", T(";000010;")}},
         {"OBR('401', Winien, okres podany, okres podany)",
          "K401 : Koszty materiałów --> OBR('401', Winien, okres podany, okres podany)", "401 : Zużycie materiałów",
          "Obroty kont"}},
        {{{"IDENT", T("S201")}, {"OPERACJA", T("SLD")}, {"KLUCZE", T(";000011;000012;")}, {"TYPDOTYCZY", T("K")},
          {"DOTYCZY", Variant(5)}, {"STRONA", T("SW")}, {"KON_OKRESU", T("M13")}, {"WSPOLCZYNNIK", Variant(-1.0)}},
         {"SLD('201-K' (Kontrahenci), Saldo Winien, bilans zamknięcia) * -1",
          "S201 --> SLD('201-K' (Kontrahenci), Saldo Winien, bilans zamknięcia) * -1",
          "201-K : Rozrachunki z odbiorcami, Hurtownia Leków", "Saldo kont"}},
        // The template; an account without a name has its symbol alone.
        {{{"IDENT", T("T4")}, {"SZABLON", T("4??|")}, {"POCZ_OKRESU", T("P1")}, {"KON_OKRESU", T("SST")}},
         {"OBR('4??|', Winien, od: styczeń, miesiąc przetwarzany)",
          "T4 --> OBR('4??|', Winien, od: styczeń, miesiąc przetwarzany)", "", "Obroty kont"}},
        {{{"IDENT", T("K501")}, {"OPERACJA", T("POBR")}, {"KLUCZE", T(";000013;")}, {"STRONA", T("PSM")}},
         {"POBR('501', Pełne saldo Ma)", "K501 --> POBR('501', Pełne saldo Ma)", "501", "Średnie saldo kont"}},
        {{{"IDENT", T("ZATR")}, {"OPERACJA", T("EWP")}, {"EWIDENCJA", T("ZATR")}},
         {"EWP(Zatrudnienie, okres podany, okres podany)", "ZATR --> EWP(Zatrudnienie, okres podany, okres podany)",
          "", "Ewidencja pomocnicza"}},
        {{{"IDENT", T("STALA")}, {"NAZWA", T("Stała")}, {"OPERACJA", T("CNST")}, {"WSPOLCZYNNIK", Variant(2.5)}},
         {"CNST(2,5)", "STALA : Stała --> CNST(2,5)", "", "Stała"}},
        {{{"OPERACJA", T("$STPD")}, {"WSPOLCZYNNIK", Variant(19.0)}}, {"$STPD(19)", "$STPD(19)", "", ""}},
        {{{"IDENT", T("SUMA")}, {"OPERACJA", T("SUM")}, {"WSPOLCZYNNIK", Variant(2.0)}},
         {"SUM(...) * 2", "SUMA --> SUM(...) * 2", "", "Suma"}},
        {{{"IDENT", T("MN")}, {"OPERACJA", T("MN")}}, {"MN(. * .)", "MN --> MN(. * .)", "", "Iloczyn"}},
        {{{"IDENT", T("DZ")}, {"OPERACJA", T("DZ")}}, {"DZ(. / .)", "DZ --> DZ(. / .)", "", "Iloraz"}},
        {{{"IDENT", T("PR")}, {"OPERACJA", T("PR")}}, {"PR(100 * . / .)", "PR --> PR(100 * . / .)", "", "Procent"}},
        {{{"IDENT", T("MAXZ")}, {"OPERACJA", T("MAXZ")}},
         {"MAXZ(0, ...)", "MAXZ --> MAXZ(0, ...)", "", "Największa wartość, co najmniej 0"}},
        {{{"IDENT", T("INT")}, {"OPERACJA", T("INT")}}, {"INT(.)", "INT --> INT(.)", "", "Część całkowita"}},
        {{{"IDENT", T("IF")}, {"OPERACJA", T("IF")}}, {"IF(., THEN, ELSE)", "IF --> IF(., THEN, ELSE)", "", "Warunek"}},
        {{{"OPERACJA", T("$KU")}}, {"$KU(...)", "$KU(...)", "", ""}},
        {{{"IDENT", T("DNI")}, {"OPERACJA", T("DOKR")}}, {"DOKR()", "DNI --> DOKR()", "", "Liczba dni okresu"}},
    };
    for (const Przypadek& p : przypadki) {
        // The cases are const, so a copy is completed with OBR when no operation was listed.
        Pola pola = p.pola;
        if (std::none_of(pola.begin(), pola.end(), [](const auto& x) { return x.first == "OPERACJA"; }))
            pola.insert(pola.begin(), {"OPERACJA", T("OBR")});
        Nowe(pola);
    }
    w_->WyrazeniaOtworzZaRok(2026);
    // Keyed by the description text, which lets the rows come in any order but requires that no
    // two cases share a text. If two did, the map would be smaller than the table and the size
    // check would stop the test.
    std::map<std::string, std::vector<std::string>> wyniki;
    for (w_->Wyrazenia.First(); !w_->Wyrazenia.Eof(); w_->Wyrazenia.Next()) {
        std::vector<std::string> w;
        for (const char* pole : {"OpisWyrazenia", "PelnyOpis", "OpisKonta", "NazwaOperacji"})
            w.push_back(w_->Wyrazenia.FieldByName(pole).AsString());
        wyniki[w.front()] = w;
    }
    ASSERT_EQ(wyniki.size(), std::size(przypadki));
    // A text that is missing makes operator[] insert an empty vector, so the case fails with a
    // readable difference.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(wyniki[p.wartosci.front()], p.wartosci) << p.wartosci.front();
    // The description cached for a row takes its text and symbol.
    const TPOpisWyrazenia s201 = w_->WyszukajWyrazenie(w_->WyszukajKluczWyrazenia("S201", ""));
    EXPECT_EQ(s201->opis, "SLD('201-K' (Kontrahenci), Saldo Winien, bilans zamknięcia) * -1");
    EXPECT_EQ(s201->symbolKonta, "201-K");
    EXPECT_EQ(s201->rodzaj_vat, "R");
    // An expression without a name is left out of the list; of all the cases K401 and STALA have
    // one. Each entry ends with a newline, the last one too.
    EXPECT_EQ(w_->PobierzWykazWyrazen(), "K401=Koszty materiałów\nSTALA=Stała\n");
}

TEST_F(Wyrazenia, TheFormulaAndTreeOfAnExpressionWithACycle)
{
    const std::int64_t a = Nowe({{"IDENT", T("A")}, {"NAZWA", T("Razem")}, {"OPERACJA", T("SUM")},
                                 {"DOTYCZY", Variant(3)}});
    const std::int64_t b = Nowe({{"IDENT", T("B")}, {"NAZWA", T("Pośrednie")}, {"OPERACJA", T("MN")}});
    const std::int64_t c = Nowe({{"IDENT", T("C")}, {"NAZWA", T("Koszty")}, {"KLUCZE", T(";000010;")},
                                 {"WSPOLCZYNNIK", Variant(0.5)}});
    const std::int64_t d = Nowe({{"IDENT", T("D")}, {"NAZWA", T("Stała")}, {"OPERACJA", T("CNST")},
                                 {"WSPOLCZYNNIK", Variant(1.255)}});
    // A is B minus D, and B multiplies C by A, so the cycle closes at whichever of the two the
    // description starts from.
    w_->DolaczArgument(w_->WyszukajWyrazenie(a), b, "+");
    w_->DolaczArgument(w_->WyszukajWyrazenie(a), d, "-");
    w_->DolaczArgument(w_->WyszukajWyrazenie(b), c, "+");
    w_->DolaczArgument(w_->WyszukajWyrazenie(b), a, "+");
    w_->WyczyscWyrazenia();
    EXPECT_EQ(w_->OpisWyrazeniaFinansowego(0, true, false), "");
    // The one-line formula puts a marker in place of A when it comes back to it. The constant
    // 1.255 is shown with two decimals as 1,26; the nearest double lies slightly below 1.255, so
    // plain rounding of the binary value would give 1,25. The tree below keeps 1,255.
    EXPECT_EQ(w_->OpisWyrazeniaFinansowego(a, true, false),
              "((0,5 * ('401' W)  * ( >>>>> wywołanie rekursywne)  + -(1,26) )  [dla: Przychodnia]");
    // In the tree the repeated expression is printed once more with the marker, and its arguments
    // are not opened again. A minus goes before the argument's text, while a plus is not shown.
    // The colon column runs on while the parent has further arguments.
    EXPECT_EQ(w_->OpisWyrazeniaFinansowego(a, false, false),
              "SUM(...) [dla: Przychodnia]\n"
              ":...MN(. * .)\n"
              ":   :...OBR('401', Winien, okres podany, okres podany) * 0,5\n"
              ":   :...SUM(...) [dla: Przychodnia] >>>>> wywołanie rekursywne\n"
              ":...-CNST(1,255)");
    // Started from B, the marker falls on B instead. The last flag adds the identifier and name in
    // braces, and below the last argument the indent is blank instead of a colon.
    EXPECT_EQ(w_->OpisWyrazeniaFinansowego(b, false, true),
              "MN(. * .) {B : Pośrednie}\n"
              ":...OBR('401', Winien, okres podany, okres podany) * 0,5 {C : Koszty}\n"
              ":...SUM(...) {A : Razem} [dla: Przychodnia]\n"
              "    :...MN(. * .) {B : Pośrednie} >>>>> wywołanie rekursywne\n"
              "    :...-CNST(1,255) {D : Stała}");
}

TEST_F(Wyrazenia, TheReportFields)
{
    Nowe({{"IDENT", T("K401")}, {"NAZWA", T("Koszty materiałów")}});
    Nowe({{"IDENT", T("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")}});
    // The slash cannot be told from an underscore in a field name, so this identifier and the next
    // both lead to "A_B_3"; the second one gets "_2" added.
    Nowe({{"IDENT", T("A/B")}});
    Nowe({{"IDENT", T("A_B")}});
    TQelClientDataSet ds;
    ds.Name = "Raport";
    // Lists each field with the description the module keeps for it; a field without one appears
    // as its bare name.
    auto pola = [&] {
        std::vector<std::string> r;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const std::string n = ds.Fields(i).FieldName();
            const TOpisWyrazeniaRaportu* o = w_->OpisPolaRaportu(ds, n);
            r.push_back(n + (o ? "=" + o->ident + ";" + o->Mies_Pocz + ";" + o->Mies_Kon + ";" + o->UbRok : ""));
        }
        return r;
    };
    // Each line is an identifier followed by up to three optional parts. The nine lines give five
    // fields: the lower-case repeat, the blank line and the unknown BRAK are dropped. K401 alone
    // differs from "K401;1;12;U" and has its own field. For the long identifier the months are
    // left out of the field name, and a running number separates the two.
    const std::string wykaz = "K401;1;12;U\nk401;1;12;u\n\nK401\nBRAK;1;2\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123;1;12\n"
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123;1;11\nA/B;3\nA_B;3\n";
    w_->UtworzWyrazeniaRaportu(ds, wykaz, true);
    EXPECT_EQ(pola(), (std::vector<std::string>{"K401_1_12_U=K401;1;12;U", "K401=K401;;;",
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123_1=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123;1;12;",
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123_2=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123;1;11;",
                                                "A_B_3=A/B;3;;", "A_B_3_2=A_B;3;;"}));
    // One empty row for the report to fill.
    EXPECT_EQ(ds.RecordCount(), 1);
    // The row must not count as a pending change, though it was added by code.
    EXPECT_EQ(ds.ChangeCount(), 0);
    // The fields of the previous call are replaced. With the last argument false the expression's
    // name joins the field name after a double underscore, without blanks and Polish letters:
    // "Koszty materiałów" becomes "Kosztymaterialow".
    w_->UtworzWyrazeniaRaportu(ds, "K401;1;3\n", false);
    EXPECT_EQ(pola(), (std::vector<std::string>{"K401_1_3__Kosztymaterialow=K401;1;3;"}));
    // When no line yields a field, one placeholder field without a description is made, so the
    // data set is not left without columns.
    w_->UtworzWyrazeniaRaportu(ds, "BRAK\n", true);
    EXPECT_EQ(pola(), (std::vector<std::string>{"puste_pole"}));
    w_->WyczyscWyrazeniaRaportu(ds);
    EXPECT_EQ(ds.FieldCount(), 0);
}

TEST_F(Wyrazenia, TheCurrentDescriptionTheLinksOpenedAndTheOwnLists)
{
    const std::int64_t a = Nowe({{"IDENT", T("A")}, {"OPERACJA", T("SUM")}});
    // B carries a template instead of an account; the filter by account symbol further down relies
    // on it.
    const std::int64_t b = Nowe({{"IDENT", T("B")}, {"SZABLON", T("4??|")}});
    const std::int64_t c = Nowe({{"IDENT", T("C")}, {"OPERACJA", T("CNST")}});
    w_->DolaczArgument(w_->WyszukajWyrazenie(a), b, "+");
    w_->DolaczArgument(w_->WyszukajWyrazenie(a), c, "-");
    // The description follows the current row when asked.
    w_->ObslugaBiezacegoWyrazenia = true;
    w_->WyrazeniaOtworzZaRok(2026);
    w_->Wyrazenia.First();
    ASSERT_NE(w_->BiezaceWyrazenie, nullptr);
    EXPECT_EQ(w_->BiezaceWyrazenie->ident, "A");
    w_->Wyrazenia.Next();
    EXPECT_EQ(w_->BiezaceWyrazenie->ident, "B");
    // The links of the current row, positioned on the one asked for.
    w_->Wyrazenia.First();
    w_->ArgumentyOtworz(c);
    EXPECT_EQ(w_->Argumenty.RecordCount(), 2);
    EXPECT_EQ(FieldInt(w_->Argumenty, "ARGUMENT"), c);
    EXPECT_EQ(TrimmedText(w_->Argumenty, "ZNAK"), "-");
    // The count stays at 2 for the whole year because A is so far the one expression with links.
    w_->ArgumentyOtworzZaRok(2026);
    EXPECT_EQ(w_->Argumenty.RecordCount(), 2);
    // A link written shows in the open links.
    w_->DolaczArgument(w_->WyszukajWyrazenie(b), c, "+");
    EXPECT_EQ(w_->Argumenty.RecordCount(), 3);
    // The template branch of the account filter.
    w_->FiltrowanieSzablon = true;
    w_->FiltrSymbolKonta = "401";
    EXPECT_TRUE(w_->WyrazenieDotyczyFiltru(a));
    w_->FiltrSymbolKonta = "4010";
    EXPECT_FALSE(w_->WyrazenieDotyczyFiltru(a));
    w_->FiltrowanieSzablon = false;
    w_->FiltrSymbolKonta.clear();
    // A new row has its description from the start; the save fills it again in place.
    w_->WyrazeniaAppend();
    const TPOpisWyrazenia nowy = w_->BiezaceWyrazenie;
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->klucz, FieldInt(w_->Wyrazenia, "KLUCZ"));
    w_->Wyrazenia.FieldByName("IDENT").SetAsString("nowe");
    w_->WyrazeniaZapisz();
    // Compares the object itself and not its contents: whoever held the description before the
    // save sees the new identifier, and the cache must return the same object under its key.
    EXPECT_EQ(w_->BiezaceWyrazenie, nowy);
    EXPECT_EQ(nowy->ident, "NOWE");
    EXPECT_EQ(w_->WykazWyrazen().Znajdz(nowy->klucz), nowy);
    w_->ObslugaBiezacegoWyrazenia = false;
    w_->WyrazeniaWyczysc();
    // Shared lists are the yearly data's; own lists start empty and leave them alone.
    EXPECT_EQ(&w_->Wykazy(), &dane_->WykazyWyrazen);
    const std::size_t wspolne = dane_->WykazyWyrazen.WykazWyrazen.Ile();
    // Makes the later checks meaningful: with an empty shared list, an own list starting at 0
    // would prove nothing.
    EXPECT_GT(wspolne, 0u);
    w_->SetWlasneWykazyDlaWyrazen(true);
    EXPECT_NE(&w_->Wykazy(), &dane_->WykazyWyrazen);
    EXPECT_EQ(w_->WykazWyrazen().Ile(), 0u);
    // The description of C is loaded into the own list although the shared one may already have
    // it, and the shared count must not move.
    w_->WyszukajWyrazenie(c);
    EXPECT_EQ(w_->WykazWyrazen().Ile(), 1u);
    EXPECT_EQ(dane_->WykazyWyrazen.WykazWyrazen.Ile(), wspolne);
    w_->SetWlasneWykazyDlaWyrazen(false);
    EXPECT_EQ(&w_->Wykazy(), &dane_->WykazyWyrazen);
    // A description leaves the cache on its own.
    w_->UsunWyrazenieZWykazu(w_->WyszukajWyrazenie(a));
    EXPECT_EQ(dane_->WykazyWyrazen.WykazWyrazen.Znajdz(a), nullptr);
}
