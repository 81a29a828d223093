// The booking lines of an accounting document and posting by a definition,
// over a database made by the updater's scripts with a small chart: the
// checks of a line with their messages, the symbol's rules, the totals
// carried into the header, the group deletions, the weighted splits, the
// merging and clearing modes, the unit parents, a failure in the middle of
// a posting, and two workstations numbering lines of one document.
#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "UpdaterCore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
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
namespace P = qel::KomunikatyPozycji;

namespace {

// The chart, the definitions and Linia spell the year out as 2026 in their SQL, so a change of
// this constant alone would leave the module working in another year than the stored rows.
constexpr int kRok = 2026;
// SetUp stores this document for every test. Kwoty, SumyZgodne and the interest-note test write
// 900 as a literal, and one test reaches its second document as kDokument + 1, so the number
// cannot be moved in one place.
constexpr int kDokument = 900;

// Accounts: 100 cash; 130 the cash report's own account; 201 with a
// generic firm level; 401 with analytic 01 and 02; 550 with the accounts of
// units 3 and 4; 090 off-balance; 731 sales.
const char* const kPlan[] = {
    "1, 'P', 'S', '', 'Plan', NULL, NULL, NULL",
    "10, 'K', 'S', '100', 'Kasa', 1, 'A', NULL",
    "21, 'K', 'S', '130', 'Bank', 1, 'A', NULL",
    "11, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'A', NULL",
    "12, 'K', 'K', '', 'Odbiorcy', 11, NULL, NULL",
    "13, 'K', 'S', '401', 'Zużycie materiałów', 1, 'W', NULL",
    "14, 'K', 'A', '01', 'Leki', 13, NULL, NULL",
    "15, 'K', 'A', '02', 'Opatrunki', 13, NULL, NULL",
    "18, 'K', 'S', '550', 'Koszty jednostek', 1, 'W', NULL",
    "19, 'K', 'M', '03', 'Apteka', 18, NULL, 3",
    "24, 'K', 'M', '04', 'Przychodnia', 18, NULL, 4",
    "20, 'K', 'S', '090', 'Pozabilansowe', 1, 'Z', NULL",
    "23, 'K', 'S', '731', 'Sprzedaż', 1, 'P', NULL",
};

// Each test gets a database of its own. Rows are stored first with Dokument, Linia and Exec, then
// Modul builds the module over them; a line is filled in through Ustaw, saved with Zapisz, and the
// outcome is read back from the tables with Linie and Naglowek rather than from the module's
// memory.
class PozycjeKsiegowe : public ::testing::Test {
protected:
    // The order follows the dependencies: the database, the system object over it, the global
    // pointer to that object, the scripted answers, the rows, and last the yearly data, which is
    // built once the chart, units and definitions are committed.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The call hands back the interaction that was in force, which TearDown puts in place
        // again so that scripted answers do not reach later tests.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        // Each string gives eight values in the order KLUCZ to DOTYCZY and the year is appended
        // here. The account keys used throughout come from these rows: the key of each level below
        // the root, padded to six digits. Account 401-01 is row 14 under row 13, hence
        // ";000013;000014;", and the plan row 1 does not appear.
        for (const char* w : kPlan)
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                             "DOTYCZY, ROK) VALUES (") +
                 w + ", 2026)");
        // Units: 5 under 4 under 3; 6 and 7 each other's parent.
        for (const char* sql : {"INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (3, 'Apteka', 0)",
                                "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (4, 'Przychodnia', 3)",
                                "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (5, 'Gabinet', 4)",
                                "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (6, 'Pętla A', 7)",
                                "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (7, 'Pętla B', 6)",
                                "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Hurtownia')",
                                "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                                "VALUES (1, 2026, 'F', 'FV', 'Faktury')",
                                "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                                "VALUES (3, 2026, 'L', 'PL', 'Listy płac')",
                                "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE) "
                                "VALUES (2, 2026, 'K', 'KR', 'Raport kasowy', ';000021;')"})
            Exec(sql);
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
        // Document 900 belongs to March and starts with totals of 0.00 on both sides, so header
        // totals in the tests can be read as the sum of what the test itself booked.
        Dokument(kDokument, 1, "F", "FV", 3);
    }
    // The module goes first because it was given a raw pointer to the yearly data. The global
    // system pointer is cleared here, before the fixture's members are destroyed, so that it does
    // not outlive system_.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }

    // Runs one statement in its own transaction and commits it, so the row is visible to a module
    // built later and to other connections. When the statement throws, the commit is not reached
    // and the exception fails the test.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Gives one string per row with the columns joined by "|". NULL is shown as "-" while an empty
    // text leaves nothing between the bars, so the expected rows tell the two apart.
    std::vector<std::string> Wiersze(const std::string& sql) { return qel::test::Rows(db_->Db(), sql); }
    // The totals are pasted into the SQL as text and must be valid numeric literals; the other
    // varying values are bound as parameters. Every document gets the same SYMBOL, so a test that
    // depends on it has to update the row afterwards.
    void Dokument(int klucz, int definicja, const std::string& typ, const std::string& rodzaj, int miesiac,
                  const std::string& winien = "0", const std::string& ma = "0")
    {
        // Month 0, the opening balance, has no calendar date, so such a document would be dated in
        // January.
        const TDateTime d = EncodeDate(kRok, miesiac < 1 ? 1 : miesiac, 10);
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, SYMBOL) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " +
                 winien + ", " + ma + ", 'FV/1/3/2026')",
             {Variant(klucz), Variant(definicja), Variant(kRok), Variant(miesiac), Variant(kRok), Variant(miesiac),
              Variant(typ), Variant(rodzaj), Variant(std::to_string(klucz)), Variant::FromDateTime(d),
              Variant::FromDateTime(d),
              Variant::FromDateTime(d), Variant::FromDateTime(d), Variant::FromDateTime(d)});
    }
    // The text in wartosci must supply eleven values in this order: MIESIAC, LPDEFINICJI, KLUCZE,
    // TYPDOTYCZY, DOTYCZY, SYMBOL, WLT_KRAJ, WINIEN, MA, SRODEK, DEFINICJA. The helper does not
    // write the header's totals, so tests that compare them set matching totals themselves.
    void Linia(int klucz, int dokument, int lp, const std::string& wartosci)
    {
        Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, LPDEFINICJI, KLUCZE, "
             "TYPDOTYCZY, DOTYCZY, SYMBOL, WLT_KRAJ, WINIEN, MA, SRODEK, DEFINICJA) VALUES (" +
             std::to_string(klucz) + ", " + std::to_string(dokument) + ", " + std::to_string(lp) + ", 2026, " +
             wartosci + ")");
        // Moves the key sequence well past the small keys given by hand, so lines the module adds
        // do not collide with them. As every call resets it, Linia belongs before the module
        // stores lines of its own, or after those lines are deleted.
        Exec("ALTER SEQUENCE GEN_POZDOKUMENTOWKSIEGOWYCH RESTART WITH 100");
    }
    // By default the new module replaces modul_, which ends the life of any reference returned
    // earlier. Tests with several workstations pass their own system, yearly data and target
    // pointer, and then modul_ is left alone. Definition and yearly data are set before the month
    // and the document key.
    TdmDokumentyKsiegowe& Modul(std::int64_t definicja = 1, int dokument = kDokument, TdmSystem* system = nullptr,
                                TRoczneDaneFinansowe* roczne = nullptr, std::unique_ptr<TdmDokumentyKsiegowe>* cel = nullptr)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // A fixed day in the month of document 900 keeps the results independent of the clock.
        k.Today = [] { return EncodeDate(kRok, 3, 10); };
        std::unique_ptr<TdmDokumentyKsiegowe>& m = cel ? *cel : modul_;
        m = std::make_unique<TdmDokumentyKsiegowe>(system ? *system : *system_, k);
        m->UstawObiektyModulu(definicja, roczne ? roczne : roczne_.get());
        m->SetMiesiac(3);
        m->SetKluczDokumentu(dokument);
        return *m;
    }
    // Refers to the fixture's own module only; tests that build modules into their own pointers
    // must go through those modules' data sets.
    TQelClientDataSet& L() { return modul_->PozDokumentowKsiegowych; }
    // Writes through the field as typing does, so reactions of the data set take part, such as a
    // credit clearing the debit.
    void Ustaw(const char* pole, const Variant& v) { L().FieldByName(pole).SetValue(v); }
    // The refusal of the save; empty when it saved.
    std::string Zapisz()
    {
        try {
            modul_->PozDokumentowZapisz();
        } catch (const SilentAbort&) {
            // A silent abort has no message to compare, so a fixed text keeps it apart from the
            // empty string that stands for a successful save.
            return "(cisza)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Reads the table and not the data set, so a line that is only pending in the module does not
    // show up here.
    std::vector<std::string> Linie(int dokument = kDokument)
    {
        return Wiersze("SELECT LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, WLT_KRAJ, WINIEN, MA, "
                       "WLT_WINIEN, WLT_MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = " +
                       std::to_string(dokument) + " ORDER BY LP");
    }
    std::vector<std::string> Naglowek(int dokument = kDokument)
    {
        return Wiersze("SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " + std::to_string(dokument));
    }

    // Members are destroyed in reverse order of declaration, so the database must stay first: the
    // system, the yearly data and the module all work over it.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

// Each check refuses with its message; the line stays in insert with what
// was typed and nothing is written.
TEST_F(PozycjeKsiegowe, EachCheckRefusesWithItsMessage)
{
    // These two lines give the symbols of firm 5 a currency history: FV/1 in "PLN" and FV/2 with
    // an empty code. They sit in document 800 so that document 900 stays without lines for the
    // check at the end.
    Linia(1, 800, 1, "3, 0, ';000011;000012;', 'K', 5, 'FV/1', 'PLN', 10, 0, NULL, 1");
    Linia(2, 800, 2, "3, 0, ';000011;000012;', 'K', 5, 'FV/2', '', 10, 0, NULL, 1");
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<const char*, Variant>> pola;
        std::string blad;
    };
    const std::string firma = ";000011;000012;";
    // The amount 0.004 comes to 0.00 at two places and is refused as missing, while 0.005 in the
    // next test is stored as 0.01. In the last case "fv/1" is typed in lower case and still meets
    // the stored FV/1, so the currency check does not depend on letter case.
    const std::vector<Przypadek> przypadki = {
        {"no account", {{"WINIEN", Variant(10.0)}}, P::BrakKonta},
        {"0.004", {{"KLUCZE", Variant(";000010;")}, {"WINIEN", Variant(0.004)}}, std::string(P::BrakKwoty) + "100)"},
        {"sub-accounts",
         {{"KLUCZE", Variant(";000013;")}, {"WINIEN", Variant(1.0)}},
         std::string(P::NieDoEwidencji) + "\n\r401 : Zużycie materiałów"},
        {"the cash report's account",
         {{"KLUCZE", Variant(";000021;")}, {"WINIEN", Variant(1.0)}},
         std::string(P::KontoKasy) + "\n\r" + P::KontoKasy2},
        {"currency amount without currency",
         {{"KLUCZE", Variant(";000010;")}, {"WINIEN", Variant(1.0)}, {"WLT_WINIEN", Variant(5.0)}},
         P::BrakWaluty},
        {"currency side against zloty side",
         {{"KLUCZE", Variant(";000010;")}, {"MA", Variant(10.0)}, {"WLT_KRAJ", Variant("EUR")},
          {"WLT_WINIEN", Variant(5.0)}, {"SYMBOL", Variant("x1")}},
         std::string(P::NiezgodnoscWalut) + "\n\rkonto : 100\n\rdotyczy : \n\rsymbol : x1"},
        {"a firm's currency line without a symbol",
         {{"KLUCZE", Variant(firma)}, {"TYPDOTYCZY", Variant("K")}, {"DOTYCZY", Variant(5)},
          {"WINIEN", Variant(4.0)}, {"WLT_KRAJ", Variant("EUR")}, {"WLT_WINIEN", Variant(1.0)}},
         P::BrakSymboluWaluty},
        {"a euro line for a symbol in zloty",
         {{"KLUCZE", Variant(firma)}, {"TYPDOTYCZY", Variant("K")}, {"DOTYCZY", Variant(5)},
          {"WINIEN", Variant(4.0)}, {"WLT_KRAJ", Variant("EUR")}, {"WLT_WINIEN", Variant(1.0)},
          {"SYMBOL", Variant("fv/1")}},
         P::InnaWaluta},
    };
    // One module serves all the cases, which also shows that a refused and cancelled line does not
    // disturb the next one.
    auto& m = Modul();
    for (const Przypadek& p : przypadki) {
        m.NowaPozDok(false);
        for (const auto& [pole, wartosc] : p.pola)
            Ustaw(pole, wartosc);
        EXPECT_EQ(Zapisz(), p.blad) << p.opis;
        EXPECT_EQ(L().State(), TDataSetState::dsInsert) << p.opis;
        for (const auto& [pole, wartosc] : p.pola) {
            const Variant& jest = L().FieldByName(pole).Value();
            // Amounts are compared at two places because the field may hold them at its own scale;
            // 0.004 counts as 0.00 on both sides. Other values are compared as text, exactly as
            // typed.
            if (wartosc.Kind() == VariantKind::Float)
                EXPECT_EQ(jest.AsDecimal(2), wartosc.AsDecimal(2)) << p.opis << " " << pole;
            else
                EXPECT_EQ(jest.AsString(), wartosc.AsString()) << p.opis << " " << pole;
        }
        // The refused line is still in insert, so it has to be dropped before the next case opens
        // a new one.
        m.PozDokumentowAnuluj();
    }
    EXPECT_TRUE(Linie().empty());
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"0.00|0.00"}));
}

// What a line becomes when it is stored: the amount at two places, the
// symbol trimmed in upper case with blanks for apostrophes, a zloty line of
// a symbol in "PLN" taking "PLN", a "PLN" line next to an empty code
// losing its code; each carried into the header.
TEST_F(PozycjeKsiegowe, ALineIsCompletedAndCarriedIntoTheHeader)
{
    Linia(1, 800, 1, "3, 0, ';000011;000012;', 'K', 5, 'FV/1', 'PLN', 10, 0, NULL, 1");
    Linia(2, 800, 2, "3, 0, ';000011;000012;', 'K', 5, 'FV/2', '', 10, 0, NULL, 1");
    auto& m = Modul();
    // Numbering is per document: document 800 already uses 1 and 2, yet the first free number here
    // is 1.
    EXPECT_EQ(m.BiezaceLpPozycji(), 1);
    struct Przypadek {
        std::vector<std::pair<const char*, Variant>> pola;
    };
    const std::string firma = ";000011;000012;";
    // The first case turns "  fv'12 a " into "FV 12 A" and 0.005 into 0.01. The second has no
    // currency but shares FV/1 with a "PLN" line, so it receives "PLN" and a currency credit of
    // 4.00. The third is typed in "PLN" but FV/2 is stored with an empty code, so both its code
    // and its currency amount of 3.00 are removed.
    const std::vector<Przypadek> przypadki = {
        {{{"KLUCZE", Variant(";000010;")}, {"WINIEN", Variant(0.005)}, {"SYMBOL", Variant("  fv'12 a ")}}},
        {{{"KLUCZE", Variant(firma)}, {"TYPDOTYCZY", Variant("K")}, {"DOTYCZY", Variant(5)},
          {"MA", Variant(4.0)}, {"SYMBOL", Variant("fv/1")}}},
        {{{"KLUCZE", Variant(firma)}, {"TYPDOTYCZY", Variant("K")}, {"DOTYCZY", Variant(5)},
          {"MA", Variant(3.0)}, {"SYMBOL", Variant("FV/2")}, {"WLT_KRAJ", Variant("PLN")},
          {"WLT_MA", Variant(3.0)}}},
    };
    for (const Przypadek& p : przypadki) {
        m.NowaPozDok(false);
        for (const auto& [pole, wartosc] : p.pola)
            Ustaw(pole, wartosc);
        EXPECT_EQ(Zapisz(), "");
    }
    EXPECT_EQ(Linie(), (std::vector<std::string>{
                           "1|0|;000010;|-|0|FV 12 A||0.01|0.00|0.00|0.00",
                           "2|0|;000011;000012;|K|5|FV/1|PLN|0.00|4.00|0.00|4.00",
                           "3|0|;000011;000012;|K|5|FV/2||0.00|3.00|0.00|0.00",
                       }));
    // The debit is the 0.01 of the first line and the credit is 4.00 + 3.00 from the other two.
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"0.01|7.00"}));
    // Typing a credit clears the debit.
    L().First();
    // The first line is changed from a debit of 0.01 to a credit of 100.00. The header follows by
    // the difference on each side: the debit falls to 0.00 and the credit rises from 7.00 to
    // 107.00.
    L().Edit();
    Ustaw("MA", Variant(100.0));
    EXPECT_EQ(L().FieldByName("WINIEN").AsFloat(), 0.0);
    EXPECT_EQ(Zapisz(), "");
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"0.00|107.00"}));
    // A deleted line leaves the totals.
    m.PozDokumentowUsun();
    // The cursor still stands on the line just edited, so that is the one deleted: 107.00 less
    // 100.00 leaves 7.00.
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"0.00|7.00"}));
    EXPECT_EQ(Linie().size(), 2u);
}

// An off-balance line moves no total, and its account cannot become a
// balance-sheet one in an edit.
TEST_F(PozycjeKsiegowe, OffBalanceLinesLeaveTheTotals)
{
    // Both ways an amount can reach the header are tried with account 090: a new line of 50.00 and
    // an edit that raises it to 70.00.
    auto& m = Modul();
    m.NowaPozDok(false);
    Ustaw("KLUCZE", Variant(";000020;"));
    Ustaw("WINIEN", Variant(50.0));
    EXPECT_EQ(Zapisz(), "");
    L().Edit();
    Ustaw("WINIEN", Variant(70.0));
    EXPECT_EQ(Zapisz(), "");
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"0.00|0.00"}));
    // The 70.00 of this line was not counted in the header, so turning the account into 100 would
    // leave the totals short of a balance-sheet line. The save is refused, and after the cancel
    // the row keeps account 090 and 70.00.
    L().Edit();
    Ustaw("KLUCZE", Variant(";000010;"));
    EXPECT_EQ(Zapisz(), std::string(P::ZmianaBilansu) + "\n\r" + P::ZmianaBilansu2);
    m.PozDokumentowAnuluj();
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1|0|;000020;|-|0|||70.00|0.00|0.00|0.00"}));
}

// A document sent to XML: its totals follow its lines without the header's
// question, which belongs to an edit of the header itself.
TEST_F(PozycjeKsiegowe, TheTotalsOfADocumentSentToXmlFollowItsLines)
{
    // The mark is set before the module is built, so the module opens a document that already
    // counts as sent.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WYSLANO_XML = 'T'");
    auto& m = Modul();
    m.NowaPozDok(false);
    Ustaw("KLUCZE", Variant(";000010;"));
    Ustaw("WINIEN", Variant(8.0));
    EXPECT_EQ(Zapisz(), "");
    // The scripted interaction records each question it is asked, so an empty list proves that the
    // save of the line went through without one.
    EXPECT_TRUE(odpowiedzi_->questions.empty());
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"8.00|0.00"}));
}

// Balancing a header of debit 100 and credit 40 gives a credit of 60.
TEST_F(PozycjeKsiegowe, ANewLineCanBalanceTheDocument)
{
    // The document has totals but no lines, so the proposed amount can only come from the header:
    // 100.00 - 40.00 = 60.00, placed on the credit side. The same call numbers the line and fills
    // in the year, month and type.
    Dokument(901, 1, "F", "FV", 3, "100", "40");
    auto& m = Modul(1, 901);
    m.NowaPozDok(true);
    EXPECT_EQ(L().FieldByName("WINIEN").AsString(), "0.00");
    EXPECT_EQ(L().FieldByName("MA").AsString(), "60.00");
    EXPECT_EQ(FieldInt(L(), "LP"), 1);
    EXPECT_EQ(FieldInt(L(), "ROK"), kRok);
    EXPECT_EQ(FieldInt(L(), "MIESIAC"), 3);
    EXPECT_EQ(TrimmedText(L(), "TYP"), "F");
}

// Polish letters in a settlement symbol: asked (No: plain letters, Yes: as
// typed); on a payroll document replaced without a question.
TEST_F(PozycjeKsiegowe, PolishLettersInTheSymbolAreAsked)
{
    Dokument(902, 3, "L", "PL", 3);
    struct Przypadek {
        std::int64_t definicja;
        int dokument;
        std::vector<bool> odpowiedzi;
        std::string symbol;
        std::size_t pytania;
    };
    // The answer No turns " żółw 1 " into "ZOLW 1", trimmed, without Polish letters and in upper
    // case. The answer Yes only trims it, so the small letters stay as well. The payroll document
    // has no scripted answer and must reach the plain form without asking.
    const std::vector<Przypadek> przypadki = {
        {1, kDokument, {false}, "ZOLW 1", 1},
        {1, kDokument, {true}, "żółw 1", 1},
        {3, 902, {}, "ZOLW 1", 0},
    };
    // Despite its name this is a counter of the cases that were carried out, compared with 3 at
    // the end.
    int klucz = 0;
    for (const Przypadek& p : przypadki) {
        // A fresh interaction per case starts with no recorded questions, so the count below
        // belongs to this case alone. It is installed before the module is built; TearDown still
        // restores the one saved by SetUp.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
        SetUserInteraction(odpowiedzi_);
        auto& m = Modul(p.definicja, p.dokument);
        m.NowaPozDok(false);
        Ustaw("KLUCZE", Variant(";000011;000012;"));
        Ustaw("TYPDOTYCZY", Variant("K"));
        Ustaw("DOTYCZY", Variant(5));
        Ustaw("WINIEN", Variant(1.0));
        Ustaw("SYMBOL", Variant(" żółw 1 "));
        EXPECT_EQ(Zapisz(), "");
        ++klucz;
        EXPECT_EQ(TrimmedText(L(), "SYMBOL"), p.symbol);
        // An assertion that ends the test, because the next step reads the first question and
        // would go past an empty list.
        ASSERT_EQ(odpowiedzi_->questions.size(), p.pytania);
        if (p.pytania) {
            EXPECT_EQ(odpowiedzi_->questions[0], std::string(P::PolskieZnaki1) + "\n\r" + P::PolskieZnaki2 + "\n\r" +
                                                     P::PolskieZnaki3 + "\n\r" + P::PolskieZnaki4);
        }
    }
    EXPECT_EQ(klucz, 3);
}

// An opening-balance line keeps its symbol; settling balances asks first.
TEST_F(PozycjeKsiegowe, OpeningBalanceLinesKeepTheirSymbols)
{
    // The line is in month 0, the opening balance, and carries an account with a firm and a
    // symbol, so changing it would touch a settlement.
    Linia(1, kDokument, 1, "0, -200, ';000011;000012;', 'K', 5, 'BO/1', '', 10, 0, NULL, 0");
    Exec("UPDATE POZDOKUMENTOWKSIEGOWYCH SET MIESIAC = 0");
    auto& m = Modul();
    L().First();
    std::string blad;
    // The refusal comes from entering the edit and not from saving, so Zapisz cannot be used to
    // catch it. The data set must then be back in browse.
    try {
        L().Edit();
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, P::SymboleBO);
    EXPECT_EQ(L().State(), TDataSetState::dsBrowse);
    // With this switch on, the refusal becomes a question. The scripted Yes lets the edit begin,
    // and the recorded text shows that it was asked exactly once.
    m.RozliczanieSald = true;
    odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(odpowiedzi_);
    L().Edit();
    EXPECT_EQ(L().State(), TDataSetState::dsEdit);
    ASSERT_EQ(odpowiedzi_->questions.size(), 1u);
    EXPECT_EQ(odpowiedzi_->questions[0], std::string(P::PozycjaBO1) + "\n\r" + P::PozycjaBO2 + "\n\r\n\r" +
                                             P::PozycjaBO3);
}

// An interest note on a balance of this document and subject guards its
// settlement lines.
TEST_F(PozycjeKsiegowe, AnInterestNoteGuardsTheSettlementLines)
{
    // Only the first line is a settlement, with a firm and a symbol; the second is on the cash
    // account without a subject. The same note must stop the one and leave the other free.
    Linia(1, kDokument, 1, "3, 0, ';000011;000012;', 'K', 5, 'FV/1', '', 10, 0, NULL, 0");
    Linia(2, kDokument, 2, "3, 0, ';000010;', '', 0, '', '', 0, 10, NULL, 0");
    // The note covers the balance the database made for the first line.
    Exec("INSERT INTO POZYCJE_NOT_ODSETKOWYCH (KLUCZ, NOTA, SALDO, MAX_DOK) "
         "SELECT 1, 5, SALDO, 900 FROM POZYCJE_SALD WHERE POZYCJA = 1");
    // The module is built once and stays in use while the note is changed below, so each edit has
    // to look at the notes as they are in the database at that moment.
    Modul();
    L().First();
    std::string blad;
    try {
        L().Edit();
    } catch (const std::exception& e) {
        blad = e.what();
    }
    // The note reaches up to document 900 in MAX_DOK, which includes this document. With 899
    // further down it ends just before it and the same edit is allowed.
    EXPECT_EQ(blad, P::NotaOdsetkowa);
    L().Next();
    L().Edit();
    EXPECT_EQ(L().State(), TDataSetState::dsEdit);
    // Ends the edit of the second line so that the cursor can return to the first.
    L().Cancel();
    // A note ending before the document lets the line go.
    Exec("UPDATE POZYCJE_NOT_ODSETKOWYCH SET MAX_DOK = 899");
    L().First();
    L().Edit();
    EXPECT_EQ(L().State(), TDataSetState::dsEdit);
}

// Deleting lines of definitions, of one fixed asset.
TEST_F(PozycjeKsiegowe, GroupDeletionsByOriginAndAsset)
{
    // The debit of 60 is the sum of the four lines below, 10 + 20 + 30 + 0, so the totals after
    // each deletion can be followed.
    Dokument(903, 1, "F", "FV", 3, "60", "0");
    Linia(1, 903, 1, "3, 0, ';000010;', '', 0, '', '', 10, 0, NULL, 0");
    Linia(2, 903, 2, "3, 1, ';000010;', '', 0, '', '', 20, 0, 61, 1");
    Linia(3, 903, 3, "3, 2, ';000010;', '', 0, '', '', 30, 0, 62, 1");
    Linia(4, 903, 4, "3, 0, ';000010;', '', 0, '', '', 0, 0, 61, 1");
    auto& m = Modul(1, 903);
    m.PKUsunPozycje(true, 61);
    EXPECT_EQ(Wiersze("SELECT LP FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 903 ORDER BY LP"),
              (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(Naglowek(903), (std::vector<std::string>{"40.00|0.00"}));
    m.PKUsunPozycje(false, 0);
    EXPECT_EQ(Wiersze("SELECT LP FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 903 ORDER BY LP"),
              (std::vector<std::string>{"3"}));
    EXPECT_EQ(Naglowek(903), (std::vector<std::string>{"30.00|0.00"}));
    // The totals have been written and the header is not left open in an edit that a later step
    // would inherit.
    EXPECT_FALSE(Editing(m.DokumentyKsiegowe));
}

// Two workstations adding a line to one document at once: both drew the
// same number, each line is stored with its own.
TEST_F(PozycjeKsiegowe, TwoWorkstationsNumberLinesOfOneDocument)
{
    // Each workstation has its own connection, system, yearly data and module. The members are in
    // order of dependence, so destruction starts with the module and ends with the connection.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
    };
    Stanowisko st[2];
    for (Stanowisko& s : st) {
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dane = std::make_unique<TRoczneDaneFinansowe>(*s.system, 0, kRok, nullptr);
        // The module is built into the workstation's own pointer, leaving modul_ empty in this
        // test.
        Modul(1, kDokument, s.system.get(), s.dane.get(), &s.modul);
    }
    constexpr int kRundy = 100;
    for (int runda = 0; runda < kRundy; ++runda) {
        // Both lines are prepared on the main thread before either is saved, so in every round
        // both modules propose the same number. Account 090 is off-balance, so the lines leave the
        // header's totals alone and the rounds turn on the numbering.
        for (Stanowisko& s : st) {
            s.modul->NowaPozDok(false);
            s.modul->PozDokumentowKsiegowych.FieldByName("KLUCZE").SetAsString(";000020;");
            s.modul->PozDokumentowKsiegowych.FieldByName("WINIEN").SetAsFloat(1);
        }
        // Each thread writes only the element with its own index, so the vector needs no lock; it
        // is read after both threads have been joined.
        std::vector<std::string> wyniki(2);
        // Holds back the thread that is ready first until the other arrives, so that the two saves
        // start as close together as possible.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // An exception leaving a thread's function would end the whole program, so it is
                // turned into text and judged on the main thread.
                try {
                    st[i].modul->PozDokumentowZapisz();
                } catch (const std::exception& e) {
                    wyniki[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        EXPECT_EQ(wyniki, (std::vector<std::string>{"", ""})) << runda;
    }
    const std::vector<std::string> lp =
        Wiersze("SELECT LP FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900 ORDER BY LP");
    // Two lines in each of 100 rounds must give 200 rows, and the set below shows that the 200
    // numbers are all different.
    EXPECT_EQ(lp.size(), 2u * kRundy);
    EXPECT_EQ(std::set<std::string>(lp.begin(), lp.end()).size(), 2u * kRundy);
}

// The lines opened by balance kind and account templates, in an order
// asked; a template that fits no account shows no line.
TEST_F(PozycjeKsiegowe, LinesOpenByBalanceKindAndTemplates)
{
    Linia(1, kDokument, 1, "3, 0, ';000010;', '', 0, '', '', 5, 0, NULL, 0");
    Linia(2, kDokument, 2, "3, 0, ';000020;', '', 0, '', '', 6, 0, NULL, 0");
    Linia(3, kDokument, 3, "3, 0, ';000013;000014;', '', 0, '', '', 7, 0, NULL, 0");
    auto& m = Modul();
    struct Przypadek {
        int bilansowe;
        const char* szablon;
        const char* porzadek;
        std::vector<std::int64_t> linie;
    };
    for (const Przypadek& p : std::vector<Przypadek>{{0, "", "", {1, 2, 3}},
                                                     {1, "", "Lp DESC", {3, 1}},
                                                     {2, "", "", {2}},
                                                     {0, "401-??;100", "", {1, 3}},
                                                     {1, "09?", "", {}},
                                                     {0, "999", "", {}}}) {
        m.PozDokumentowOtworz(kDokument, p.bilansowe, p.szablon, p.porzadek);
        std::vector<std::int64_t> lp;
        // Walks the data set as it was opened, so the requested order is tested along with the
        // choice of lines.
        for (L().First(); !L().Eof(); L().Next())
            lp.push_back(FieldInt(L(), "LP"));
        EXPECT_EQ(lp, p.linie) << p.bilansowe << " " << p.szablon;
    }
    // This order text is refused with a message that quotes it, instead of being passed on into
    // the query.
    std::string blad;
    try {
        m.PozDokumentowOtworz(kDokument, 0, "", "Lp; DELETE");
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Błędny porządek pozycji: Lp; DELETE");
}

// The year's lines of a subject, account and symbol open across
// documents; an amount changed on a line of another document than the open
// one is refused as an inconsistency.
TEST_F(PozycjeKsiegowe, ALineOfAnotherDocumentIsNotCarriedIntoTheHeader)
{
    // The two lines of FV/1 lie in documents 800 and 801, while the module's open document is 900.
    // The third line differs only in its symbol and must not appear.
    Linia(1, 800, 1, "3, 0, ';000011;000012;', 'K', 5, 'FV/1', '', 10, 0, NULL, 1");
    Linia(2, 801, 1, "3, 0, ';000011;000012;', 'K', 5, 'FV/1', '', 0, 10, NULL, 1");
    Linia(3, 801, 2, "3, 0, ';000011;000012;', 'K', 5, 'FV/2', '', 0, 10, NULL, 1");
    auto& m = Modul();
    m.PozDokumentowOtworz(5, "K", ";000011;000012;", "FV/1");
    std::vector<std::int64_t> klucze;
    for (L().First(); !L().Eof(); L().Next())
        klucze.push_back(FieldInt(L(), "KLUCZ"));
    EXPECT_EQ(klucze, (std::vector<std::int64_t>{1, 2}));
    L().First();
    L().Edit();
    Ustaw("WINIEN", Variant(12.0));
    // The change would move a debit by 2.00, but the line belongs to document 800 and the open
    // header is that of 900. Carrying the difference there would make both documents disagree with
    // their lines, so the save is refused and the stored 10.00 stays.
    EXPECT_EQ(Zapisz(), P::NiezgodnoscNaglowka);
    m.PozDokumentowAnuluj();
    EXPECT_EQ(Wiersze("SELECT WINIEN FROM POZDOKUMENTOWKSIEGOWYCH WHERE KLUCZ = 1"),
              (std::vector<std::string>{"10.00"}));
}

// A typed account symbol: one posting account gives its keys, a synthetic
// account with several children or a firm level without a firm none.
TEST_F(PozycjeKsiegowe, ATypedSymbolFindsOnePostingAccount)
{
    auto& m = Modul();
    struct Przypadek {
        const char* symbol;
        bool jest;
        std::string klucze;
    };
    // Account 401 has the children 01 and 02, so the typed symbol does not decide between them.
    // "201-K" stops at the firm level without naming a firm, and 999 is not in the chart.
    for (const Przypadek& p : std::vector<Przypadek>{{"401-01", true, ";000013;000014;"},
                                                     {"100", true, ";000010;"},
                                                     {"401", false, ""},
                                                     {"201-K", false, ""},
                                                     {"999", false, ""}}) {
        // The outputs start with values the call must replace, which proves that they are cleared
        // when no account is found and that type and subject are emptied on success too.
        std::string klucze = "x", typ = "x";
        std::int64_t dotyczy = 9;
        EXPECT_EQ(m.RozpakujSymbolKonta(p.symbol, klucze, typ, dotyczy), p.jest) << p.symbol;
        EXPECT_EQ(klucze, p.klucze) << p.symbol;
        EXPECT_EQ(typ, "") << p.symbol;
        EXPECT_EQ(dotyczy, 0) << p.symbol;
    }
}

// The booking symbol of a VAT correction follows the chain of corrected
// documents to the first one's symbol; other documents book their own.
TEST_F(PozycjeKsiegowe, TheBookingSymbolFollowsTheCorrections)
{
    // The chain runs from 912 through 911 to 910. Starting at 912, the symbol recorded there is
    // KOR/1, but 911 is a correction itself, so its recorded FV/1 is the answer. The SYMBOL of
    // document 910, FV/1/3/2026, is not what is returned.
    Dokument(910, 1, "F", "FV", 3);
    Dokument(911, 1, "F", "FV", 3);
    Dokument(912, 1, "F", "FV", 3);
    Dokument(913, 3, "L", "PL", 3);
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATKOREKTA = 'T', VATORYGKLUCZ = 910, VATORYGSYMBOL = 'FV/1' WHERE KLUCZ = 911");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATKOREKTA = 'T', VATORYGKLUCZ = 911, VATORYGSYMBOL = 'KOR/1' WHERE KLUCZ = 912");
    // The payroll document is no correction; it gets a symbol of its own so that the result can be
    // told from the common one set by Dokument.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET SYMBOL = 'LP/3' WHERE KLUCZ = 913");
    EXPECT_EQ(Modul(1, 912).SymbolDekretacji(), "FV/1");
    EXPECT_EQ(Modul(1, 911).SymbolDekretacji(), "FV/1");
    EXPECT_EQ(Modul(3, 913).SymbolDekretacji(), "LP/3");
}

// Two workstations giving one symbol of a firm's account two currencies at
// once, each on a document of its own: one line is stored, the other
// refused.
TEST_F(PozycjeKsiegowe, TwoWorkstationsGiveASymbolOneCurrency)
{
    // The workstations use documents 900 and 901, so they do not compete for a line number; what
    // they share is the firm, the account and the symbol.
    Dokument(901, 1, "F", "FV", 3);
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
    };
    Stanowisko st[2];
    for (int i = 0; i < 2; ++i) {
        Stanowisko& s = st[i];
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dane = std::make_unique<TRoczneDaneFinansowe>(*s.system, 0, kRok, nullptr);
        Modul(1, kDokument + i, s.system.get(), s.dane.get(), &s.modul);
    }
    constexpr int kRundy = 30;
    for (int runda = 0; runda < kRundy; ++runda) {
        for (int i = 0; i < 2; ++i) {
            TdmDokumentyKsiegowe& m = *st[i].modul;
            m.NowaPozDok(false);
            TQelClientDataSet& l = m.PozDokumentowKsiegowych;
            l.FieldByName("KLUCZE").SetAsString(";000011;000012;");
            l.FieldByName("TYPDOTYCZY").SetAsString("K");
            l.FieldByName("DOTYCZY").SetAsInteger(5);
            l.FieldByName("WINIEN").SetAsFloat(4);
            // A new symbol in each round means that no line stored earlier decides its currency;
            // only the two saves of this round compete.
            l.FieldByName("SYMBOL").SetAsString("FV/" + std::to_string(runda));
            l.FieldByName("WLT_KRAJ").SetAsString(i == 0 ? "EUR" : "USD");
            l.FieldByName("WLT_WINIEN").SetAsFloat(1);
        }
        std::vector<std::string> wyniki(2);
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    st[i].modul->PozDokumentowZapisz();
                } catch (const std::exception& e) {
                    wyniki[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        // Either workstation may be first, so the results are compared without regard to order:
        // one empty text and one refusal over the currency.
        EXPECT_EQ(std::multiset<std::string>(wyniki.begin(), wyniki.end()),
                  (std::multiset<std::string>{"", P::InnaWaluta}))
            << runda;
        // The refused module still holds its line in insert, so both are cancelled before the next
        // round prepares new lines.
        for (Stanowisko& s : st)
            s.modul->PozDokumentowAnuluj();
    }
    // One line per round and one symbol per line: 30 of each, which also rules out a refused line
    // that was stored all the same.
    EXPECT_EQ(Wiersze("SELECT COUNT(*), COUNT(DISTINCT SYMBOL) FROM POZDOKUMENTOWKSIEGOWYCH"),
              (std::vector<std::string>{std::to_string(kRundy) + "|" + std::to_string(kRundy)}));
}

// A definition held by the test, posted onto document 900: each line of
// the table one booking data (operation, side, fixed keys or template,
// subject, amount, weighted lines by keys).
struct DaneTestu {
    // The tests use "Ksg" for one amount on one account, and "KEM" and "KKM" together with
    // weighted lines.
    const char* operacja;
    // "W" books to WINIEN, the debit, and "M" to MA, the credit.
    const char* strona;
    const char* klucze;
    const char* szablon;
    const char* typ;
    std::int64_t dotyczy;
    // Whole grosze with two implied places, so 5000 stands for 50.00.
    std::int64_t kwota;   // grosze
    // Pairs of account keys and a whole-number weight; empty keys stand for a line whose account
    // was not found. The default lets single bookings leave the list out.
    std::vector<std::pair<const char*, std::int64_t>> wagi = {};
};

// The definition is built in memory and handed to the module by pointer, so each test shapes its
// own bookings without storing definition lines. The order is Definicja, ModulDefinicji, then
// Dekretuj; the results are read with Kwoty and SumyZgodne.
class Dekretacja : public PozycjeKsiegowe {
protected:
    // Replaces def_, to which an earlier module may still point, so ModulDefinicji has to follow
    // before anything is posted. Lines are numbered from 1 in the order given, and that number
    // appears as LPDEFINICJI on the booked lines.
    void Definicja(const std::vector<DaneTestu>& dane)
    {
        def_ = std::make_unique<TOpisDefDokksiegowego>();
        def_->Klucz = 1;
        def_->Rok = kRok;
        def_->Typ = "F";
        def_->Rodzaj = "FV";
        int lp = 0;
        for (const DaneTestu& d : dane) {
            auto l = std::make_unique<TOpisPozDefDokksiegowego>();
            l->Definicja = 1;
            l->Lp = ++lp;
            l->Operacja = d.operacja;
            l->Strona = d.strona;
            l->Klucze = d.klucze;
            l->Szablon = d.szablon;
            l->TypDotyczy = d.typ;
            l->Dotyczy = d.dotyczy;
            l->OpisDefDokksiegowego = def_.get();
            // The booking data is requested while the line is still held by the local pointer.
            // Moving that pointer into Skladniki further down does not move the line object
            // itself, so references to it stay valid.
            TDaneDoKsiegowania& k = def_->DaneDoKsiegowania(*l);
            // The weight is brought to six places, the scale of the WSPOLCZYNNIK column: 3 becomes
            // 3.000000.
            for (const auto& [klucze, waga] : d.wagi)
                k.PozycjaKsiegowania("", 0, klucze, 0, 0, 0, d.strona).Wspolczynnik = Decimal(waga, 0).Rescaled(6);
            k.Kwota = Decimal(d.kwota, 2);
            def_->Skladniki.push_back(std::move(l));
        }
    }
    // Differs from Modul in passing the definition object itself instead of its key, so the module
    // works with what the test has built.
    TdmDokumentyKsiegowe& ModulDefinicji()
    {
        KontekstDokumentowKsiegowych k;
        k.Today = [] { return EncodeDate(kRok, 3, 10); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(def_.get(), roczne_.get());
        modul_->SetMiesiac(3);
        modul_->SetKluczDokumentu(kDokument);
        return *modul_;
    }
    // The posting's refusal; empty when it posted.
    std::string Dekretuj(int czyszczenie, bool czastkowe = false)
    {
        // Posting has to take place inside a write transaction, which RunTransaction supplies. A
        // failure passes through it first, so the changes are rolled back before the message is
        // returned as text.
        try {
            system_->RunTransaction([&] { modul_->Dekretuj(*def_, czyszczenie, czastkowe); });
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::vector<std::string> Kwoty()
    {
        return Wiersze("SELECT LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA, WSPOLCZYNNIK FROM "
                       "POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900 ORDER BY LP");
    }
    // The header's totals equal the sums of the lines on balance-sheet accounts.
    void SumyZgodne()
    {
        // Both sides are compared as text, so the sums are cast to two places to be printed like
        // the header's columns, and a document without lines has to give 0.00 and not NULL.
        // Account 090 is left out by its keys, being the only off-balance account of the chart.
        EXPECT_EQ(Naglowek(), Wiersze("SELECT CAST(COALESCE(SUM(WINIEN), 0) AS NUMERIC(18,2)), "
                                      "CAST(COALESCE(SUM(MA), 0) AS NUMERIC(18,2)) FROM POZDOKUMENTOWKSIEGOWYCH "
                                      "WHERE DOKUMENT = 900 AND KLUCZE <> ';000020;'"));
    }
    // As a member of the derived class this would be destroyed before modul_, but TearDown
    // releases the module earlier, while the definition still exists.
    std::unique_ptr<TOpisDefDokksiegowego> def_;
};

// Amounts split by weights: each share rounded, the remainder to the first
// line of the largest weight.
TEST_F(Dekretacja, AmountsAreSplitByWeightsExactly)
{
    struct Przypadek {
        std::int64_t kwota;
        std::vector<std::pair<const char*, std::int64_t>> wagi;
        std::vector<std::string> linie;
    };
    // For 100.00 in three equal parts each share rounds to 33.33, together 99.99, and the missing
    // 0.01 goes to the first line, making 33.34; with -100.00 the same happens with the sign
    // reversed. Weights 1 and 3 split 10.00 into 2.50 and 7.50. In the last case only one line of
    // weight 2 counts, so its share is 1.000000 and not one half.
    const std::vector<Przypadek> przypadki = {
        {10000,
         {{";000010;", 1}, {";000023;", 1}, {";000013;000014;", 1}},
         {"1|1|;000010;||0|33.34|0.00|0.333333", "2|1|;000023;||0|33.33|0.00|0.333333",
          "3|1|;000013;000014;||0|33.33|0.00|0.333333"}},
        {-10000,
         {{";000010;", 1}, {";000023;", 1}, {";000013;000014;", 1}},
         {"1|1|;000010;||0|-33.34|0.00|0.333333", "2|1|;000023;||0|-33.33|0.00|0.333333",
          "3|1|;000013;000014;||0|-33.33|0.00|0.333333"}},
        {1000, {{";000010;", 1}, {";000023;", 3}}, {"1|1|;000010;||0|2.50|0.00|0.250000", "2|1|;000023;||0|7.50|0.00|0.750000"}},
        // A line of no weight and a line whose account is not found take no share.
        {1000, {{";000010;", 0}, {"", 2}, {";000023;", 2}}, {"1|1|;000023;||0|10.00|0.00|1.000000"}},
    };
    for (const Przypadek& p : przypadki) {
        // All cases share one database. Deleting lines directly in SQL does not bring down the
        // header's totals, so these are set back to zero in the next step.
        Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 0, MA = 0");
        Definicja({{"KEM", "W", "", "", "", 0, p.kwota, p.wagi}});
        ModulDefinicji();
        EXPECT_EQ(Dekretuj(1), "") << p.kwota;
        EXPECT_EQ(Kwoty(), p.linie) << p.kwota;
        SumyZgodne();
    }
}

// Without the split each line that found its account books its own amount
// with the weight 1; the data's own amount does not matter.
TEST_F(Dekretacja, LinesBookTheirOwnAmountsWithoutASplit)
{
    Definicja({{"KKM", "M", "", "", "", 0, 0, {{";000010;", 1}, {";000023;", 1}, {"", 1}, {";000020;", 0}}}});
    TDaneDoKsiegowania& d = *def_->DoKsiegowania[0];
    // In grosze and in the order of the lines above: 2.50 and 7.50 are booked, while 1.00 has no
    // account and 9.00 has the weight 0, so neither of those becomes a line.
    const std::int64_t kwoty[] = {250, 750, 100, 900};
    for (std::size_t i = 0; i < d.Pozycje.size(); ++i)
        d.Pozycje[i]->Kwota = Decimal(kwoty[i], 2);
    auto& m = ModulDefinicji();
    // The step is called directly instead of through Dekretuj, so the test itself turns automatic
    // saving on around it and then writes the document and its lines, all within one transaction.
    system_->RunTransaction([&] {
        m.ZapisAutomatyczny = true;
        m.Dekretuj_BezWsp(d, "", 0);
        m.ZapisAutomatyczny = false;
        m.ZapiszDokumentIPozycje();
    });
    EXPECT_EQ(Kwoty(), (std::vector<std::string>{"1|1|;000010;||0|0.00|2.50|1.000000",
                                                 "2|1|;000023;||0|0.00|7.50|1.000000"}));
    SumyZgodne();
}

// Clearing mode 0 adds to the line of the same definition line, account and
// subject: both sides on one line, a line at zero deleted; an off-balance
// line moves no total.
TEST_F(Dekretacja, ClearingModeZeroMergesIntoTheLines)
{
    // Both stored lines are on account 731 without a subject and differ in the definition line, 1
    // and 2, which decides the one an amount is added to.
    Linia(1, kDokument, 1, "3, 1, ';000023;', '', 0, '', '', 0, 50, NULL, 1");
    Linia(2, kDokument, 2, "3, 2, ';000023;', '', 0, '', '', 50, 0, NULL, 1");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 50, MA = 50");
    Definicja({{"Ksg", "W", ";000023;", "", "", 0, 5000},
               {"Ksg", "W", ";000023;", "", "", 0, -5000},
               {"Ksg", "W", ";000020;", "", "", 0, 700},
               {"Ksg", "W", ";000010;", "", "", 0, 0}});
    ModulDefinicji();
    EXPECT_EQ(Dekretuj(0), "");
    EXPECT_EQ(Kwoty(), (std::vector<std::string>{"1|1|;000023;||0|50.00|50.00|0.000000", "3|3|;000020;||0|7.00|0.00|0.000000"}));
    SumyZgodne();
    EXPECT_EQ(Naglowek(), (std::vector<std::string>{"50.00|50.00"}));
    // Posted again: the amounts add up once more.
    EXPECT_EQ(Dekretuj(0), "");
    // On the second run booking 2 no longer finds its line, so it makes a new one of -50.00 with
    // number 4; the gap at 2 is not filled. The debit total is 100.00 - 50.00 = 50.00, unchanged,
    // because the 14.00 is off-balance.
    EXPECT_EQ(Kwoty(), (std::vector<std::string>{"1|1|;000023;||0|100.00|50.00|0.000000",
                                                 "3|3|;000020;||0|14.00|0.00|0.000000",
                                                 "4|2|;000023;||0|-50.00|0.00|0.000000"}));
    SumyZgodne();
}

// The other clearing modes: which lines stay before the posting's own.
TEST_F(Dekretacja, ClearingModesKeepTheirLines)
{
    struct Przypadek {
        int tryb;
        std::vector<std::string> linie;
    };
    // The choice goes by LPDEFINICJI: mode 1 keeps lines with 0, mode 2 keeps none and mode 3
    // keeps those with 0 and -1. The posted line has number 5 in every mode, even when nothing
    // remains, so the numbers of the lines just cleared are not used again.
    const std::vector<Przypadek> przypadki = {
        {1, {"1|0|;000010;||0|5.00|0.00|-", "5|1|;000023;||0|7.00|0.00|0.000000"}},
        {2, {"5|1|;000023;||0|7.00|0.00|0.000000"}},
        {3, {"1|0|;000010;||0|5.00|0.00|-", "2|-1|;000010;||0|6.00|0.00|-", "5|1|;000023;||0|7.00|0.00|0.000000"}},
    };
    for (const Przypadek& p : przypadki) {
        // Clears the previous case so that the keys 1 to 4 can be stored again.
        Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
        Linia(1, kDokument, 1, "3, 0, ';000010;', '', 0, '', '', 5, 0, NULL, 0");
        Linia(2, kDokument, 2, "3, -1, ';000010;', '', 0, '', '', 6, 0, NULL, 0");
        Linia(3, kDokument, 3, "3, 1, ';000023;', '', 0, '', '', 7, 0, NULL, 1");
        Linia(4, kDokument, 4, "3, 2, ';000023;', '', 0, '', '', 8, 0, NULL, 1");
        // The sum of the four lines, 5 + 6 + 7 + 8. The totals after posting are right only if
        // each removed line has been subtracted from it.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 26, MA = 0");
        Definicja({{"Ksg", "W", ";000023;", "", "", 0, 700}});
        ModulDefinicji();
        EXPECT_EQ(Dekretuj(p.tryb), "") << p.tryb;
        EXPECT_EQ(Kwoty(), p.linie) << p.tryb;
        SumyZgodne();
    }
}

// A unit without an account of its own is booked to its nearest parent
// that has one; a loop in the units stops the posting with its message and
// nothing is written; posting outside a write transaction is refused.
TEST_F(Dekretacja, UnitsClimbToTheirParents)
{
    // Unit 5 has no account under 550. Its parent 4 has one, 550-04, and the climb stops there
    // although unit 3 above it has an account too. The line is stored with subject 4, the unit
    // that was found, and not with 5.
    Definicja({{"Ksg", "W", "", "550-??", "M", 5, 1200}});
    ModulDefinicji();
    EXPECT_EQ(Dekretuj(1), "");
    EXPECT_EQ(Kwoty(), (std::vector<std::string>{"1|1|;000018;000024;|M|4|12.00|0.00|0.000000"}));
    // Units 6 and 7 name each other as parent and neither has an account, so the climb would not
    // end by itself. Mode 1 clears the lines of definitions, so the earlier line being still there
    // shows that the clearing was undone as well.
    Definicja({{"Ksg", "W", "", "550-??", "M", 6, 1200}});
    ModulDefinicji();
    EXPECT_EQ(Dekretuj(1), std::string(P::PetlaJednostek) + "\n\r" + P::NieMoznaZadekretowac);
    EXPECT_EQ(Kwoty(), (std::vector<std::string>{"1|1|;000018;000024;|M|4|12.00|0.00|0.000000"}));
    SumyZgodne();
    std::string blad;
    try {
        modul_->Dekretuj(*def_, 1, false);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, P::BezTransakcji);
    // A template that fits no account books nothing and says nothing.
    Definicja({{"Ksg", "W", "", "999-??", "", 0, 1200}});
    ModulDefinicji();
    // Mode 0 is used because it clears nothing in advance; the one line left from the first
    // posting therefore shows that this run neither added nor removed anything.
    EXPECT_EQ(Dekretuj(0), "");
    EXPECT_EQ(Kwoty().size(), 1u);
}

// A failure in the third of five booking data: the caller's rollback leaves
// the document and its lines as they were, with and without the document
// written after each step; the module's pending changes are taken back.
TEST_F(Dekretacja, AFailureInTheMiddleLeavesTheDocumentAsItWas)
{
    Linia(1, kDokument, 1, "3, 0, ';000010;', '', 0, '', '', 5, 0, NULL, 0");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 5, MA = 0");
    // The state before posting, used for both passes of the loop: every failed posting must bring
    // the table back to exactly these rows.
    const std::vector<std::string> przed = Kwoty();
    for (const bool czastkowe : {false, true}) {
        // The third booking fails on unit 7, which is in the loop of units. By then the first two
        // have been worked through, so there is something to take back.
        Definicja({{"Ksg", "W", ";000023;", "", "", 0, 100},
                   {"Ksg", "M", ";000010;", "", "", 0, 200},
                   {"Ksg", "W", "", "550-??", "M", 7, 300},
                   {"Ksg", "W", ";000023;", "", "", 0, 400},
                   {"Ksg", "W", ";000023;", "", "", 0, 500}});
        auto& m = ModulDefinicji();
        EXPECT_EQ(Dekretuj(1, czastkowe), std::string(P::PetlaJednostek) + "\n\r" + P::NieMoznaZadekretowac);
        EXPECT_EQ(Kwoty(), przed) << czastkowe;
        EXPECT_EQ(Naglowek(), (std::vector<std::string>{"5.00|0.00"})) << czastkowe;
        // The switch for automatic saving has to be off again after a failure too, or later edits
        // in the same module would be treated as automatic.
        EXPECT_FALSE(m.ZapisAutomatyczny);
        // Without partial writes the changes were still in the module's memory when the posting
        // failed. A database rollback does not reach them, so the data sets are checked as well:
        // no pending changes, the one original line, and a debit of 5.00.
        if (!czastkowe) {
            EXPECT_EQ(m.PozDokumentowKsiegowych.ChangeCount(), 0);
            EXPECT_EQ(m.PozDokumentowKsiegowych.RecordCount(), 1);
            EXPECT_EQ(FieldDecimal(m.DokumentyKsiegowe, "WINIEN").ToString(), "5.00");
        }
    }
}

// The script under test: the upgrade test first builds a database without it and then applies it
// alone.
constexpr const char* kSkryptPozycji = "B17_78_79.sql";

// The column types of the booking lines (type, length, precision, scale),
// the look-ups, the interest-note items and the key sequence.
void OczekiwanaPostacPozycji(Connection& c)
{
    // Read from Firebird's system tables, where names are padded with blanks, hence the TRIM, and
    // sorted by name so that the order in which columns were added does not matter. The scale is
    // stored as a negative number: -2 for amounts, -6 for the weight. A column added to or dropped
    // from the table must be reflected in this list.
    EXPECT_EQ(qel::test::Rows(c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                                 "COALESCE(F.RDB$FIELD_PRECISION, 0), F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS RF "
                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                                 "RF.RDB$RELATION_NAME = 'POZDOKUMENTOWKSIEGOWYCH' ORDER BY 1"),
              (std::vector<std::string>{
                  "AUTOMATPK|8|0|0|0",     "DATA_OTRZ|35|0|0|0",    "DATA_PLAT|35|0|0|0",   "DATA_REJ|35|0|0|0",
                  "DATA_WYST|35|0|0|0",    "DATA_ZAPLATY|35|0|0|0", "DEDARERE|8|0|0|0",     "DEFINICJA|8|0|0|0",
                  "DOKUMENT|8|0|0|0",      "DOTYCZY|8|0|0|0",       "DZIENNIK|8|0|0|0",     "KLASYFIKACJA|8|0|0|0",
                  "KLUCZ|8|0|0|0",         "KLUCZE|37|106|0|0",     "LP|8|0|0|0",           "LPDEFINICJI|8|0|0|0",
                  "MA|16|0|18|-2",         "MIESIAC|8|0|0|0",       "OPISPK|37|40|0|0",     "PODMIOT_FINANSOWY|8|0|0|0",
                  "ROK|8|0|0|0",           "SRODEK|8|0|0|0",        "SYMBOL|37|40|0|0",     "TYP|37|1|0|0",
                  "TYPDOTYCZY|37|1|0|0",   "TYPPOZYCJI|37|1|0|0",   "UTWORZONO|35|0|0|0",   "UTWORZYL|8|0|0|0",
                  "WINIEN|16|0|18|-2",     "WLT_KRAJ|37|3|0|0",     "WLT_MA|16|0|18|-2",    "WLT_WINIEN|16|0|18|-2",
                  "WSPOLCZYNNIK|16|0|18|-6", "ZMIENIAL|8|0|0|0", "ZMIENIANO|35|0|0|0",
              }));
    // The columns are compared in order, since an index over several columns serves look-ups by
    // its leading ones.
    EXPECT_EQ(qel::test::IndexColumns(c, "POZDOKUMENTOWKSIEG_LP"), (std::vector<std::string>{"DOKUMENT", "LP"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZDOKUMENTOWKSIEG_DEFINICJA"),
              (std::vector<std::string>{"DOKUMENT", "DEFINICJA", "LPDEFINICJI"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZDOKUMENTOWKSIEG_SYMBOL"),
              (std::vector<std::string>{"ROK", "SYMBOL", "TYPDOTYCZY", "DOTYCZY"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZDOKUMENTOWKSIEG_SRODEK"), (std::vector<std::string>{"SRODEK"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJE_SALD_BZ_DOKUMENT"), (std::vector<std::string>{"BZ_DOKUMENT"}));
    EXPECT_EQ(qel::test::Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                 "'POZYCJE_NOT_ODSETKOWYCH' ORDER BY 1"),
              (std::vector<std::string>{"KLUCZ", "MAX_DOK", "NOTA", "SALDO"}));
    EXPECT_EQ(qel::test::PrimaryKey(c, "POZYCJE_NOT_ODSETKOWYCH"), (std::vector<std::string>{"KLUCZ"}));
}

} // namespace

// Lines written before the upgrade keep their values; the line number is
// unique per document from then on, and new keys start past the stored.
TEST(PozycjeUpgrade, StoredLinesKeepTheirValues)
{
    ConnectionOptions o;
    o.database = (std::filesystem::path(qel::test::PrivateTempDir()) / "pozycje.fdb").string();
    Connection c(o);
    // The folder starts with the scripts before the one under test, so the database first reaches
    // the form in which older lines were written.
    const std::filesystem::path folder = qel::test::ScriptsBefore("skrypty-pozycji", kSkryptPozycji);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    qel::test::Exec(c, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, ROK, MIESIAC, KLUCZE, "
                       "SYMBOL, TYPDOTYCZY, DOTYCZY, WINIEN, MA, DEDARERE, PODMIOT_FINANSOWY, SRODEK, WLT_WINIEN, "
                       "WLT_MA, WLT_KRAJ) VALUES (41, 7, 1, 2, 2026, 3, ';000011;000012;', 'FV/1', 'K', 5, 12.34, 0, "
                       "0, 0, 61, 3.5, 0, 'EUR')");
    qel::test::AddScript(folder, kSkryptPozycji);
    // Exactly one script is applied, which shows that the earlier ones are not run again over
    // stored data.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // All the values written before the upgrade return unchanged; the two columns at the end were
    // not given any and read as NULL.
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, DOKUMENT, LP, LPDEFINICJI, ROK, MIESIAC, KLUCZE, SYMBOL, TYPDOTYCZY, "
                                 "DOTYCZY, WINIEN, MA, DEDARERE, PODMIOT_FINANSOWY, SRODEK, WLT_WINIEN, WLT_MA, WLT_KRAJ, "
                                 "WSPOLCZYNNIK, OPISPK FROM POZDOKUMENTOWKSIEGOWYCH"),
              (std::vector<std::string>{"41|7|1|2|2026|3|;000011;000012;|FV/1|K|5|12.34|0.00|0|0|61|3.50|0.00|EUR|-|-"}));
    // The highest stored key is 41, so the next one drawn has to be 42. GEN_ID with a step of 1
    // advances the sequence as it reads it.
    EXPECT_EQ(qel::test::Rows(c, "SELECT GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, 1) FROM RDB$DATABASE"),
              (std::vector<std::string>{"42"}));
    // One number per document; lines stored without a number stay apart.
    EXPECT_EQ(qel::test::Rows(c, "SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                 "'POZDOKUMENTOWKSIEG_NUMER'"),
              (std::vector<std::string>{"1"}));
    // Document 7 already has a line with number 1. Two further lines without a number are both
    // accepted there, number 1 is free in document 8, and only a second number 1 in document 7 is
    // refused.
    qel::test::Exec(c, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (42, 7)");
    qel::test::Exec(c, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (43, 7)");
    qel::test::Exec(c, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP) VALUES (44, 8, 1)");
    EXPECT_THROW(qel::test::Exec(c, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP) VALUES (45, 7, 1)"),
                 std::exception);
    OczekiwanaPostacPozycji(c);
}

TEST(PozycjeUpgrade, AFreshDatabaseHasTheSameForm)
{
    // Runs the same check on a newly made database, so a fresh installation and an upgraded one
    // cannot drift apart in the form of these tables.
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    OczekiwanaPostacPozycji(db.Db());
}
