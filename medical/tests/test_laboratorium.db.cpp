// The laboratory module on a database made by the updater's scripts: the
// laboratory of the installation, what an order text asks for, the external
// order numbers (also from two workstations at once, and three racing that
// leave refused rows behind them), the key guarding them, the book counter
// after a row moves to another workshop, the laboratory visit's year check
// and the card items it marks, the state and material texts.
#include "dLaboratorium.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// Dictionaries the module turns codes into texts with. The expectations below depend on these
// entries: unit gdl reads "g/dl", state D "Do wykonania", outside material K1 "Surowica zewn.".
// LIP is left without a material, which one of the cases needs.
constexpr const char* kSlowniki =
    "[StanZlecenia]\r\nD=Do wykonania\r\nW=Wykonane\r\nR=Rezygnacja\r\n"
    "[MaterialyProbek]\r\nMOR=Krew EDTA\r\n"
    "[MaterialyProbekZewnetrzne]\r\nK1=Surowica zewn.\r\n"
    "[StatusProceduryLaboratorium]\r\nA=Aktywna\r\n"
    "[JednostkiMiary]\r\ngdl=g/dl\r\n";

// Runs one laboratory module on the test database. The base fixture supplies the connection, the
// system module and the Exec and Value helpers; this class adds the dictionaries, builders for the
// rows the module reads, and Save, which stores an order row the way a workstation does. A test
// that needs the sample laboratory calls Installation itself, so the others start without any
// unit.
class Laboratorium : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first, because NewModule below dereferences system_.
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(kSlowniki);
        dm_ = NewModule(*system_);
    }
    // Released while system_, on which the module was built, still exists.
    void TearDown() override { dm_.reset(); }

    // Takes the system as an argument so that a test can give another workstation a module on its
    // own connection. The modules share params_ through a pointer, so params_ has to outlive them.
    std::unique_ptr<TdmLaboratorium> NewModule(TdmSystem& system)
    {
        LaboratoriumContext c;
        c.Params = &params_;
        // The user's unit is the laboratory that Installation creates under key 10.
        c.ZakladUzytkownika = 10;
        return std::make_unique<TdmLaboratorium>(system, c);
    }

    // A parent of 0 and an empty aktywny or dane are stored as NULL. An empty aktywny therefore
    // differs from "N": the unit has no flag at all and the module treats it as active.
    void Unit(int klucz, const char* nazwa, const char* grupa, int nadrzedny, const char* aktywny,
              const std::string& dane = {})
    {
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NADRZEDNY, AKTYWNY, MODULOBSLUGI, DANE) "
             "VALUES (?, ?, ?, ?, ?, 'T', ?)",
             {Variant(klucz), Variant(nazwa), Variant(grupa), nadrzedny ? Variant(nadrzedny) : Variant(),
              *aktywny ? Variant(aktywny) : Variant(), dane.empty() ? Variant() : Variant(dane)});
    }
    // Writes the procedure and its entry in laboratory 10, performed by workshop 11. Empty mkpm,
    // zestaw and import become NULL, which is how a procedure without a code, a form or an import
    // scheme is made.
    void Procedure(int klucz, const char* nazwa, const char* mkpm, const char* symbol, const char* zestaw,
                   const char* import)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, 'L', ?)",
             {Variant(klucz), Variant(nazwa), *mkpm ? Variant(mkpm) : Variant(), Variant(symbol),
              *zestaw ? Variant(zestaw) : Variant()});
        // The import scheme belongs to the laboratory's entry, not to the procedure, and decides
        // which sequence of external numbers an order row draws from.
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, WYK_ZAKLAD, IMPORT) VALUES (10, ?, 'A', 11, ?)",
             {Variant(klucz), *import ? Variant(import) : Variant()});
    }
    // Stores a concept and places it on a form. A procedure reaches its concepts in steps: its
    // ZESTAW names a set, ZESTAWY gives the form of the set, POLA the concepts of the form.
    void Concept(int klucz, const char* ident, const char* nazwa, const char* typ, const char* jm, int formatka)
    {
        Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(ident), Variant(nazwa), Variant(typ), *jm ? Variant(jm) : Variant()});
        Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(formatka), Variant(klucz)});
    }

    // A laboratory (10) with two workshops, an inactive one, another
    // laboratory with a higher key and an inactive one with a lower key;
    // procedures with forms: MORF (three concepts), GLU (one), LIP without
    // a form, one without a code, and X.MORF sharing MORF's test code.
    void Installation()
    {
        // The key is lower than 10 but the unit is inactive, so a search for the lowest key that
        // ignored the flag would return 5.
        Unit(5, "Laboratorium dawne", "L", 0, "N");
        // The unit's data carries the import schemes as a nested list, whose lines are marked by a
        // leading dot. ALAB and BLAB are the codes, nazwa the text shown for them.
        Unit(10, "Laboratorium", "L", 0, "",
             "[SchematyImportu]\r\n.[ALAB]\r\n.nazwa=Alab Warszawa\r\n.[BLAB]\r\n.nazwa=Blab\r\n");
        Unit(20, "Laboratorium drugie", "L", 0, "T");
        Unit(11, "Pracownia hematologii", "C", 10, "T");
        // Its missing flag counts as active, so this workshop is listed beside 11, while 13 with
        // "N" is not.
        Unit(12, "Pracownia biochemii", "C", 10, "");
        Unit(13, "Pracownia zamknięta", "C", 10, "N");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'FGLU', 'Glukoza')");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 2)");
        // Form 1 receives concepts 1, 2, 3 and 5, so a procedure with the set MORF gives four
        // component rows; form 2 receives just concept 4.
        Concept(1, "HGB", "Hemoglobina", "N", "", 1);
        Concept(2, "RBC", "Erytrocyty", "C", "gdl", 1);
        Concept(3, "WBC", "Leukocyty", "N", "", 1);
        Concept(4, "GLU", "Glukoza", "N", "", 2);
        Concept(5, "OPIS", "Opis badania", "U", "", 1);
        Procedure(100, "Morfologia", "L.MOR", "MORF", "MORF", "ALAB");
        // The quote inside the code is deliberate: the component list is expected to show L.GLU.
        Procedure(101, "Glukoza", "L.GL\"U", "GLU", "GLU", "ALAB");
        // Its code differs from L.MOR in the part before the dot only, so within one order both
        // procedures share an external number.
        Procedure(102, "Morfologia pełna", "X.MOR", "MORFP", "MORF", "ALAB");
        Procedure(103, "Bez kodu", "", "BK", "", "ALAB");
        Procedure(104, "Lipidogram", "L.LIP", "LIP", "", "BLAB");
        // The part of the symbol after the colon, K1, is looked up among the outside materials.
        Procedure(105, "Badanie zewnętrzne", "L.ZZZ", "ZEW:K1", "", "ALAB");
    }

    // The values for Save, with the order and procedure first because most tests vary those: {501,
    // 102, 12} is order 501, procedure 102, workshop 12, with the other defaults kept.
    struct Row {
        int zlecenie = 500;
        int procedura = 100;
        int zaklad = 11;
        // 0 asks Save for the next number of the fixture's own counter.
        int numer = 0;
        int rok = 2026;
    };
    // Saves a new order row through the module; its external number.
    std::int64_t Save(const Row& r, TdmLaboratorium* dm = nullptr)
    {
        // Without a module given, the row goes through the fixture's own.
        TdmLaboratorium& m = dm ? *dm : *dm_;
        m.ZleceniaPracLabAppend();
        auto& ds = m.ZleceniaPracLab;
        ds.FieldByName("ROK").SetAsInteger(r.rok);
        ds.FieldByName("ZAKLAD").SetAsInteger(r.zaklad);
        // The counter belongs to the fixture, not to a module, so two workstations saving through
        // here do not collide on a book number.
        ds.FieldByName("NUMER").SetAsInteger(r.numer ? r.numer : ++numer_);
        ds.FieldByName("PACJENT").SetAsInteger(1);
        ds.FieldByName("POBYT").SetAsInteger(1);
        ds.FieldByName("ZLECENIE").SetAsInteger(r.zlecenie);
        ds.FieldByName("PROCEDURA").SetAsInteger(r.procedura);
        // Falls in the same year as ROK, so the row's year and date agree in the 2027 case too.
        ds.FieldByName("PRZ_DATA").SetAsDateTime(EncodeDate(r.rok, 3, 1));
        ds.FieldByName("STAN").SetAsString("D");
        // Taken before the save, because year, workshop and number are what the stored row is
        // found by afterwards, also when the number came from the counter.
        const Variant numer = ds.FieldByName("NUMER").Value();
        // The external number is never set here; the module assigns it during the save, and the
        // query below reads back what was stored.
        m.ZleceniaPracLabZapisz();
        return Value("SELECT ZLEC_ZEWNETRZNE FROM ZLECENIAPRACLAB WHERE ROK = ? AND ZAKLAD = ? AND NUMER = ?",
                     {Variant(r.rok), Variant(r.zaklad), numer})
            .AsInteger();
    }

    // Declared before dm_, so it is destroyed after the module that points to it.
    TQelParamList params_;
    std::unique_ptr<TdmLaboratorium> dm_;
    int numer_ = 0;
};

// Installation is not called, so there is no unit to find. The key is then 0 and the component
// list is open with no rows, which lets callers walk it without a check.
TEST_F(Laboratorium, NoLaboratoryInTheInstallationGivesEmptyLists)
{
    EXPECT_EQ(dm_->LaboratoriumInstalacji(), 0);
    EXPECT_EQ(dm_->GetLaboratorium(), 0);
    EXPECT_TRUE(dm_->SkladnikiZlecenia.Active());
    EXPECT_EQ(dm_->SkladnikiZlecenia.RecordCount(), 0);
    EXPECT_TRUE(dm_->SlownikPracowni().empty());
    EXPECT_TRUE(dm_->SlownikSchematowImportu().empty());
}

TEST_F(Laboratorium, TheInstallationsLaboratoryIsTheActiveOneWithTheLowestKey)
{
    Installation();
    EXPECT_EQ(dm_->LaboratoriumInstalacji(), 10);
    EXPECT_EQ(dm_->GetLaboratorium(), 10);
    // Sorted by name and not by key, which puts 12 before 11; the inactive workshop 13 is absent.
    EXPECT_EQ(dm_->SlownikPracowni(),
              (std::vector<std::string>{"12=Pracownia biochemii", "11=Pracownia hematologii"}));
    EXPECT_EQ(dm_->SlownikSchematowImportu(), (std::vector<std::string>{"ALAB=Alab Warszawa", "BLAB=Blab"}));
}

TEST_F(Laboratorium, OrderComponentsOneRowPerConceptAndOnePerProcedureWithoutForm)
{
    Installation();
    // Choosing the laboratory is what fills SkladnikiZlecenia, read below.
    dm_->SetLaboratorium(10);
    auto& s = dm_->SkladnikiZlecenia;
    // Walks the whole dataset and leaves the cursor past the last row, so the field checks that
    // follow locate their row first.
    auto count = [&](int procedura) {
        int n = 0;
        for (s.First(); !s.Eof(); s.Next())
            n += s.FieldByName("Procedura").AsInteger() == procedura;
        return n;
    };
    EXPECT_EQ(count(100), 4);   // HGB, RBC, WBC and the memo concept
    // Without a set there is no form and no concept; the procedure still gets one row, with
    // Pojecie null, so that it can be chosen.
    EXPECT_EQ(count(104), 1);
    EXPECT_EQ(count(103), 0) << "a procedure without a code is skipped";
    ASSERT_TRUE(s.Locate("Procedura", {Variant(104)}));
    EXPECT_TRUE(s.FieldByName("Pojecie").IsNull());
    EXPECT_EQ(s.FieldByName("IdentProc").AsString(), "L.LIP");
    ASSERT_TRUE(s.Locate("Procedura", {Variant(101)}));
    EXPECT_EQ(s.FieldByName("IdentProc").AsString(), "L.GLU") << "quotes are taken out of the identifier";
    ASSERT_TRUE(s.Locate("IdentPojecia", {Variant("RBC")}));
    EXPECT_EQ(s.FieldByName("JM").AsString(), "g/dl");
    EXPECT_EQ(s.FieldByName("Pracownia").AsInteger(), 11);
    EXPECT_EQ(s.FieldByName("IdentFormatki").AsString(), "FMORF");

    // Filtered to the current procedure of the list.
    dm_->WykazProcedurLabOtworz(10, "");
    // With this switch and the filter on, the components follow the current row of
    // WykazProcedurLab: moving that list from 104 to 100 changes the visible count from 1 to 4,
    // with no further call on the components.
    dm_->PodlaczanieSkladnikowProc = true;
    s.SetFiltered(true);
    ASSERT_TRUE(dm_->WykazProcedurLab.Locate("PROCEDURA", {Variant(104)}));
    EXPECT_EQ(s.RecordCount(), 1);
    ASSERT_TRUE(dm_->WykazProcedurLab.Locate("PROCEDURA", {Variant(100)}));
    EXPECT_EQ(s.RecordCount(), 4);
}

TEST_F(Laboratorium, AnOrderTextMarksProceduresByTheCaleKeyAndConceptsByTheirOwn)
{
    Installation();
    // Each section is named by a procedure's code. The blood count is chosen whole and by HGB,
    // glucose by its concept alone, with TAK accepted like T. LIP=T names neither a concept nor
    // the whole procedure.
    dm_->OdczytZleceniaLab(10, "[L.MOR]\r\nCale:L.MOR=T\r\nHGB=T\r\n[L.GLU]\r\nGLU=TAK\r\n[L.LIP]\r\nLIP=T\r\n");
    auto& s = dm_->SkladnikiZlecenia;
    struct Expect {
        const char* pojecie;
        int procedura;
        bool proc;
        bool pojecie_;
    };
    // The two marks are independent: RBC carries the mark of its procedure without being chosen
    // itself, and GLU is chosen while its procedure is not.
    for (const Expect& e : {Expect{"HGB", 100, true, true}, Expect{"RBC", 100, true, false},
                            Expect{"GLU", 101, false, true}}) {
        // Both fields are needed, since procedures 100 and 102 use the same form and HGB appears
        // under each of them.
        ASSERT_TRUE(s.Locate("Procedura;IdentPojecia", {Variant(e.procedura), Variant(e.pojecie)})) << e.pojecie;
        EXPECT_EQ(s.FieldByName("WybranaProc").AsBoolean(), e.proc) << e.pojecie;
        EXPECT_EQ(s.FieldByName("WybranePojecie").AsBoolean(), e.pojecie_) << e.pojecie;
    }
    ASSERT_TRUE(s.Locate("Procedura", {Variant(104)}));
    EXPECT_FALSE(s.FieldByName("WybranaProc").AsBoolean()) << "only the Cale: key chooses a procedure";
}

TEST_F(Laboratorium, ASelectionIsDescribedByItsProceduresInTheLaboratorysOrder)
{
    Installation();
    // The blood count has four rows and is named once; a procedure chosen
    // only by one of its concepts counts too; an unchosen one does not.
    EXPECT_EQ(dm_->OpisWybranychProcedur("[L.LIP]\r\nCale:L.LIP=T\r\n[L.MOR]\r\nCale:L.MOR=T\r\nHGB=T\r\n"
                                         "RBC=T\r\n[L.GLU]\r\nGLU=T\r\n"),
              "Glukoza, Lipidogram, Morfologia")
        << "the order of the laboratory's list, not of the text";
    // A concept answered N does not choose its procedure, so the description is empty, as it is
    // for an empty text.
    EXPECT_EQ(dm_->OpisWybranychProcedur("[L.GLU]\r\nGLU=N\r\n"), "");
    EXPECT_EQ(dm_->OpisWybranychProcedur(""), "");
}

TEST_F(Laboratorium, ProcedureListBySchemeAndItsTexts)
{
    Installation();
    // Only procedure 104 was entered with BLAB, so one row is expected, and its texts come from
    // three sources: the laboratory's schemes, the status dictionary and the name of workshop 11.
    dm_->WykazProcedurLabOtworz(10, "BLAB");
    ASSERT_EQ(dm_->WykazProcedurLab.RecordCount(), 1);
    EXPECT_EQ(dm_->WykazProcedurLab.FieldByName("PROCEDURA").AsInteger(), 104);
    EXPECT_EQ(dm_->WykazProcedurLab.FieldByName("OpisImportu").AsString(), "Blab");
    EXPECT_EQ(dm_->WykazProcedurLab.FieldByName("OpisStatusu").AsString(), "Aktywna");
    EXPECT_EQ(dm_->WykazProcedurLab.FieldByName("NAZWAPRACOWNI").AsString(), "Pracownia hematologii");
    // LAB is contained in both ALAB and BLAB, so a search for a part of the text would find rows
    // here.
    dm_->WykazProcedurLabOtworz(10, "LAB");
    EXPECT_EQ(dm_->WykazProcedurLab.RecordCount(), 0) << "a scheme is matched whole";
    dm_->WykazPojecOtworz("MORF");
    EXPECT_EQ(dm_->WykazPojec.RecordCount(), 4);
    // An empty set name gives an open list without rows, not the concepts of every form.
    dm_->WykazPojecOtworz("");
    EXPECT_EQ(dm_->WykazPojec.RecordCount(), 0);
}

// Numbers run separately for each year and import scheme. Within an order, rows with the same test
// code share one number, even across workshops.
TEST_F(Laboratorium, ExternalOrderNumbers)
{
    Installation();
    struct Case {
        const char* name;
        Row row;
        std::int64_t expected;
    };
    // The cases build on each other. In ALAB for 2026, order 500 draws 1 for MOR, and X.MOR shares
    // it; glucose draws 2; order 501 draws 3. BLAB and the year 2027 begin at 1. The last row
    // finds the 3 that order 501 already has for MOR.
    const Case cases[] = {
        {"FirstOfTheYearAndScheme", {500, 100}, 1},
        {"SameCodeOfTheOrderShares", {500, 102}, 1},
        {"AnotherCodeTakesTheNext", {500, 101}, 2},
        {"AnotherOrderTakesTheNext", {501, 100}, 3},
        {"AnotherSchemeStartsAtOne", {500, 104}, 1},
        {"AnotherYearStartsAtOne", {502, 100, 11, 0, 2027}, 1},
        {"OtherWorkshopSameOrderShares", {501, 102, 12}, 3},
    };
    // Run in the order of the table within one database, because each expected number depends on
    // the rows saved before it.
    for (const Case& c : cases)
        EXPECT_EQ(Save(c.row), c.expected) << c.name;
}

// While one workstation has an uncommitted draw, another drawing from the same year and scheme has
// to be refused, not given the same number.
TEST_F(Laboratorium, TwoWorkstationsNeverShareAnExternalNumberAcrossCodes)
{
    Installation();
    Save({500, 100});   // number 1 and the lock row of the year and scheme
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    // The function is asked for the transaction when it is needed, so the second system follows
    // otherWork as it is created and later reset to null.
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    auto desk = NewModule(otherSystem);

    // Kept open across the next save, so the number drawn for order 600 stays uncommitted and the
    // scheme stays held.
    work_ = std::make_unique<Transaction>(db_->Db());
    Save({600, 100});
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    try {
        // Order 601 has another code, but its procedure is in ALAB too, so it needs the very
        // sequence that the first workstation holds.
        Save({601, 101}, desk.get());
        FAIL() << "drew while the scheme was held";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Nie można nadać numeru zlecenia zewnętrznego") +
                                             kMessageLineBreak + "proszę spróbować ponownie");
    }
    // The refused transaction is ended before the retry, which then runs without otherWork.
    otherWork->Rollback();
    otherWork.reset();
    EXPECT_EQ(desk->ZleceniaPracLab.State(), TDataSetState::dsInsert) << "the typed row stays for another try";
    // Drops the row kept from the refused try, since Save appends a new one.
    desk->ZleceniaPracLabAnuluj();
    // Makes number 2 of order 600 final and lets the other workstation draw.
    work_->Commit();
    work_.reset();
    // 500 holds 1 and 600 holds 2, so the next is 3: the refused try has not used up a number.
    EXPECT_EQ(Save({601, 101}, desk.get()), 3);
    // Three orders, three rows: equal counts mean that no number occurs twice.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT ZLEC_ZEWNETRZNE) FROM ZLECENIAPRACLAB").AsInteger(),
              Value("SELECT COUNT(*) FROM ZLECENIAPRACLAB").AsInteger());
}

// Each desk writes rows of its own orders on its own connection. A refused
// row is not cancelled: the desk goes on to its next row at once, and that
// append must either store the refused row or be refused in its turn.
TEST_F(Laboratorium, ThreeRacingWorkstationsGiveEachExternalNumberToOneOrder)
{
    Installation();
    // Also takes number 1, so the racing rows have to receive numbers above 1, which the final
    // check relies on.
    Save({500, 100});   // the lock row of the year and scheme
    // Compared as a whole text, so that the expected refusal is told apart from any other error,
    // which is thrown on and ends the desk's run.
    const std::string refusal = std::string("Nie można nadać numeru zlecenia zewnętrznego") + kMessageLineBreak +
                                "proszę spróbować ponownie";
    constexpr int kDesks = 3;
    constexpr int kRows = 30;
    struct Desk {
        std::set<int> saved;   // book numbers of rows whose save reported success
        int refusals = 0;
    };
    // Sized before the desks start; each desk touches its own element, so no lock is needed around
    // the results.
    std::vector<Desk> desks(kDesks);
    const std::vector<std::string> failures = RunDesksAtOnce(kDesks, [&](int d, TdmSystem& system) {
        Desk& desk = desks[static_cast<std::size_t>(d)];
        auto m = NewModule(system);
        auto& ds = m->ZleceniaPracLab;
        // 0 means that nothing is waiting. It is set before a row's first save and cleared once
        // some step has stored the row.
        int pending = 0;   // the book number of a row refused and not yet stored
        // Runs a step that stores the pending row (an append or a
        // save); a refusal leaves that row as it was typed.
        auto storing = [&](const std::function<void()>& step) {
            // Repeats the same step until it succeeds or fails with a different error.
            for (;;) {
                try {
                    step();
                    // A step that succeeded has stored the waiting row, also when the step was an
                    // append for the next one, so its number is recorded here.
                    if (pending != 0)
                        desk.saved.insert(pending);
                    pending = 0;
                    return;
                } catch (const Error& e) {
                    if (e.what() != refusal)
                        throw;
                    ++desk.refusals;
                    // The row must still be an insert with its own book number and no external
                    // number. A number left on it after a refusal could reach the table without
                    // having been drawn.
                    if (ds.State() != TDataSetState::dsInsert ||
                        ds.FieldByName("NUMER").AsInteger() != pending ||
                        ds.FieldByName("ZLEC_ZEWNETRZNE").AsInteger() != 0)
                        throw Error("the refused row was not kept as typed");
                }
            }
        };
        for (int i = 0; i < kRows; ++i) {
            // If the previous row was refused, this append has to store it before the new row can
            // be opened.
            storing([&] { m->ZleceniaPracLabAppend(); });
            // Desk 0 uses 1000 to 1029, desk 1 2000 to 2029 and desk 2 3000 to 3029, so the desks
            // compete for external numbers and never for book numbers.
            const int numer = 1000 * (d + 1) + i;
            ds.FieldByName("ROK").SetAsInteger(2026);
            ds.FieldByName("ZAKLAD").SetAsInteger(11);
            ds.FieldByName("NUMER").SetAsInteger(numer);
            ds.FieldByName("PACJENT").SetAsInteger(1);
            ds.FieldByName("POBYT").SetAsInteger(1);
            // Every row is an order of its own, so no two racing rows may rightly share an
            // external number.
            ds.FieldByName("ZLECENIE").SetAsInteger(10000 * (d + 1) + i);
            // Both procedures belong to ALAB, so the alternating codes still draw from one
            // sequence.
            ds.FieldByName("PROCEDURA").SetAsInteger(i % 2 == 0 ? 100 : 101);
            ds.FieldByName("PRZ_DATA").SetAsDateTime(EncodeDate(2026, 3, 1));
            ds.FieldByName("STAN").SetAsString("D");
            // Set before the attempt, so that after a refusal the next call of storing knows which
            // row is waiting.
            pending = numer;
            // The first try only: a refused row is left behind for
            // the next append.
            try {
                m->ZleceniaPracLabZapisz();
                desk.saved.insert(numer);
                pending = 0;
            } catch (const Error& e) {
                if (e.what() != refusal)
                    throw;
                ++desk.refusals;
            }
        }
        // No append follows the last row, so a refusal of it is made good by saving again. If it
        // was stored at once, pending is 0 and nothing more is recorded.
        storing([&] { m->ZleceniaPracLabZapisz(); });
    });
    // One text per desk, empty where the desk finished without an error.
    EXPECT_EQ(failures, std::vector<std::string>(kDesks));

    std::set<int> reported;
    int refusals = 0;
    for (const Desk& desk : desks) {
        reported.insert(desk.saved.begin(), desk.saved.end());
        refusals += desk.refusals;
    }
    // 3 desks with 30 rows give 90 different numbers; a row lost on the way would make the set
    // smaller.
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kDesks * kRows));
    // Without a single refusal the desks would have run one after another and the race would not
    // have been tested.
    EXPECT_GT(refusals, 0) << "the desks never met";

    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    std::set<int> stored;
    std::map<std::int64_t, std::set<std::int64_t>> ordersOfNumber;
    // Order 500 was saved before the race and is in no desk's list, so it is left out of the
    // comparison.
    Statement query(t, "SELECT NUMER, ZLECENIE, ZLEC_ZEWNETRZNE FROM ZLECENIAPRACLAB WHERE ZLECENIE <> 500");
    for (ResultSet rows = query.Open(); rows.Next();) {
        stored.insert(static_cast<int>(rows.Value(0u).AsInteger()));
        ordersOfNumber[rows.Value(2u).AsInteger()].insert(rows.Value(1u).AsInteger());
    }
    EXPECT_EQ(stored, reported) << "every row that reported success is stored, and only those";
    std::vector<std::int64_t> shared;
    // A number is wrong when several orders have it, when it is 0 and so was never drawn, or when
    // it is 1, which order 500 holds.
    for (const auto& [number, orders] : ordersOfNumber)
        if (orders.size() != 1 || number <= 1)
            shared.push_back(number);
    // The offending numbers are collected and not just counted, so a failure prints them.
    EXPECT_EQ(shared, std::vector<std::int64_t>{}) << "each external number belongs to one order";
}

// The key refuses a second order on a number another order holds, even
// when the number was put on the row by hand; a number whose order no
// longer has it passes on.
TEST_F(Laboratorium, TheKeyGivesAnExternalNumberToOneOrder)
{
    Installation();
    Save({500, 100});   // order 500 holds number 1 of scheme ALAB
    // Writes straight to the table with a number chosen by the test, past the module, so the
    // refusal has to come from the database itself.
    auto insert = [&](int zlecenie, int numer, int zewnetrzny) {
        Exec("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, ZLEC_ZEWNETRZNE) "
             "VALUES (2026, 11, ?, 1, 1, ?, 100, ?)",
             {Variant(numer), Variant(zlecenie), Variant(zewnetrzny)});
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        bool refused;
    };
    // The order matters: the third case leaves order 502 on number 7, and the last one deletes
    // that order and gives 7 to order 504.
    const Case cases[] = {
        {"SameOrderSharesItsNumber", [&] { insert(500, 900, 1); }, false},
        {"AnotherOrderIsRefused", [&] { insert(501, 901, 1); }, true},
        {"AnotherOrderMovedOntoItIsRefused",
         [&] {
             // The insert is allowed, because 7 is free; the update onto 1, held by order 500, is
             // the step that must fail.
             insert(502, 902, 7);
             Exec("UPDATE ZLECENIAPRACLAB SET ZLEC_ZEWNETRZNE = 1 WHERE NUMER = 902");
         },
         true},
        {"AnotherSchemeMayUseIt",
         [&] {
             // Procedure 104 belongs to BLAB, where number 1 is still free.
             Exec("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, "
                  "ZLEC_ZEWNETRZNE) VALUES (2026, 11, 903, 1, 1, 503, 104, 1)");
         },
         false},
        {"AFreedNumberPassesOn",
         [&] {
             Exec("DELETE FROM ZLECENIAPRACLAB WHERE ZLECENIE = 502");
             insert(504, 904, 7);
         },
         false},
    };
    for (const Case& c : cases) {
        bool refused = false;
        try {
            c.write();
        } catch (const std::exception& e) {
            // A refusal counts only if the error names the key; any other error fails the check
            // below with its text.
            refused = std::string(e.what()).find("PK_ZLEC_ZEWNETRZNE_ZLECENIA") != std::string::npos;
            EXPECT_TRUE(refused) << c.name << ": " << e.what();
        }
        EXPECT_EQ(refused, c.refused) << c.name;
    }
    // In the order of scheme and number: ALAB 1 is held by 500, ALAB 7 by 504, BLAB 1 by 503.
    // Order 500 appears once although two of its rows carry the number.
    EXPECT_EQ(Value("SELECT LIST(ZLECENIE, ',') FROM (SELECT ZLECENIE FROM ZLEC_ZEWNETRZNE_ZLECENIA ORDER BY "
                    "SCHEMAT, NUMER)")
                  .AsString(),
              "500,504,503");
}

TEST_F(Laboratorium, MovingARowToAnotherWorkshopSetsTheFormerCounterBack)
{
    Installation();
    for (int n = 1; n <= 3; ++n)
        Save({500, 100, 11, n});
    // The counter equals the highest number in workshop 11. The second counter, of kind L, differs
    // in kind alone and must stay at 9.
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2026, 11, 'R', 3)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2026, 11, 'L', 9)");
    dm_->ZleceniaPracLabOtworz(500);
    // The row with the last number is the one moved, so rows 1 and 2 remain and the counter goes
    // from 3 back to 2.
    ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER", {Variant(3)}));
    dm_->ZleceniaPracLab.Edit();
    dm_->ZleceniaPracLab.FieldByName("ZAKLAD").SetAsInteger(12);
    dm_->ZleceniaPracLab.FieldByName("NUMER").SetAsInteger(1);
    dm_->ZleceniaPracLabZapisz();
    EXPECT_EQ(Value("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = 2026 AND ZAKLAD = 11 AND RODZAJ = 'R'").AsInteger(), 2);
    EXPECT_EQ(Value("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = 2026 AND ZAKLAD = 11 AND RODZAJ = 'L'").AsInteger(), 9);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIAPRACLAB WHERE ZAKLAD = 12 AND NUMER = 1").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIAPRACLAB WHERE ZAKLAD = 11").AsInteger(), 2);
    // After the save the dataset is still on the moved row, with its book text worked out from the
    // new number.
    EXPECT_EQ(dm_->ZleceniaPracLab.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("ZAKLAD").AsInteger(), 12);
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("Ksiega").AsString(), "1/2026");

    // An edit that keeps the workshop leaves the counter alone.
    Exec("UPDATE NUMERYKSIAG SET NUMER = 7 WHERE ZAKLAD = 11 AND RODZAJ = 'R'");
    ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER;ZAKLAD", {Variant(2), Variant(11)}));
    dm_->ZleceniaPracLab.Edit();
    dm_->ZleceniaPracLab.FieldByName("STAN").SetAsString("W");
    dm_->ZleceniaPracLabZapisz();
    // The highest number left in workshop 11 is 2, so a counter recalculated on every save would
    // show here; 7 shows that it was not touched.
    EXPECT_EQ(Value("SELECT NUMER FROM NUMERYKSIAG WHERE ZAKLAD = 11 AND RODZAJ = 'R'").AsInteger(), 7);
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIAPRACLAB WHERE ZAKLAD = 11 AND NUMER = 2").AsString(), "W");
}

// The state text depends on whether the row was sent, and a cancellation overrides both: the last
// case is sent and done, yet reads as cancelled.
TEST_F(Laboratorium, OrderRowStateTexts)
{
    struct Case {
        const char* name;
        const char* stan;
        bool wyslano;
        const char* anulowane;
        bool awyslano;
        const char* opisStanu;
        const char* opisAnulowania;
    };
    // ANULOWANE set to N and left NULL both mean not cancelled. Without a sending date the
    // dictionary gives the text; with one the module uses texts of its own.
    const Case cases[] = {
        {"NotSentDictionaryText", "D", false, "", false, "Do wykonania", ""},
        {"SentDone", "W", true, "", false, "Odebrano wyniki", ""},
        {"SentResigned", "R", true, "", false, "Wysłane, rezygnacja", ""},
        {"SentOther", "D", true, "N", false, "Wysłane", ""},
        {"CancelledAndSent", "D", true, "T", true, "Wysłano anulowanie", "Wysłano anulowanie"},
        {"CancelledNotSent", "W", true, "T", false, "Anulowane (po wysłaniu)", "Anulowane (po wysłaniu)"},
    };
    int numer = 0;
    for (const Case& c : cases)
        Exec("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, WYSLANO, "
             "ANULOWANE, AWYSLANO) VALUES (2026, 11, ?, 1, 1, 900, 0, ?, ?, ?, ?)",
             {Variant(++numer), Variant(c.stan), c.wyslano ? Variant::FromDateTime(EncodeDate(2026, 1, 2)) : Variant(),
              *c.anulowane ? Variant(c.anulowane) : Variant(),
              c.awyslano ? Variant::FromDateTime(EncodeDate(2026, 1, 3)) : Variant()});
    dm_->ZleceniaPracLabOtworz(900);
    // Restarted so that the second pass meets the same numbers as the first: case 1 is row 1, and
    // so on.
    numer = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER", {Variant(++numer)})) << c.name;
        EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("OpisStanu").AsString(), c.opisStanu) << c.name;
        EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("OpisAnulowania").AsString(), c.opisAnulowania) << c.name;
    }
}

TEST_F(Laboratorium, OrderRowMaterialWorkshopAndBookTexts)
{
    Installation();
    // The stay has an entry in 2025 and one in 2026. The expected hospital book text is
    // "7/2026/2", the 2026 entry with the newborn's number as its last part.
    Exec("INSERT INTO RUCHSZPITALNY (POBYT, ROK, NUMER, NOWORODEK) VALUES (1, 2025, 44, 0)");
    Exec("INSERT INTO RUCHSZPITALNY (POBYT, ROK, NUMER, NOWORODEK) VALUES (1, 2026, 7, 2)");
    // Dates count in days, so 8.5 / 24 is half past eight. Of the two samples of the order, the
    // one from nine o'clock is expected as CzasProbki.
    Exec("INSERT INTO PROBKILABOR (KLUCZ, ROK, ZAKLAD, NUMER, ZLECENIE, MATERIAL, DATA) VALUES "
         "(1, 2026, 11, 1, 500, 'MOR', ?)",
         {Variant::FromDateTime(EncodeDate(2026, 3, 1) + 8.5 / 24)});
    Exec("INSERT INTO PROBKILABOR (KLUCZ, ROK, ZAKLAD, NUMER, ZLECENIE, MATERIAL, DATA) VALUES "
         "(2, 2026, 11, 2, 500, 'MOR', ?)",
         {Variant::FromDateTime(EncodeDate(2026, 3, 1) + 9.0 / 24)});
    struct Case {
        const char* name;
        int procedura;
        const char* material;
    };
    // A code such as L.MOR gives MOR and its dictionary text; the symbol ZEW:K1 gives the outside
    // text alone. A code the dictionary lacks keeps its place before the colon, with nothing after
    // it.
    const Case cases[] = {
        {"LaboratoryCodeInTheDictionary", 100, "MOR: Krew EDTA"},
        {"OutsideMaterialAfterTheColon", 105, "Surowica zewn."},
        {"CodeWithoutText", 104, "LIP: "},
    };
    int numer = 0;
    for (const Case& c : cases)
        Save({500, c.procedura, 11, ++numer});
    dm_->ZleceniaPracLabOtworz(500);
    numer = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER", {Variant(++numer)})) << c.name;
        EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("Material").AsString(), c.material) << c.name;
    }
    ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER", {Variant(1)}));
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("CzasProbki").AsDateTime(), EncodeDate(2026, 3, 1) + 9.0 / 24);
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("OpisPracowni").AsString(), "Pracownia hematologii");
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("KtoWykonuje").AsString(), "Pracownia hematologii");
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("KsiegaSzpitala").AsString(), "7/2026/2");
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("Import").AsString(), "ALAB");
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("OpisProcedury").AsString(), "Morfologia");
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("Ksiega").AsString(), "1/2026");
    // A row without its book number shows no book entry, not "0/2026".
    dm_->ZleceniaPracLab.Close();
    Exec("UPDATE ZLECENIAPRACLAB SET NUMER = 0 WHERE ZLECENIE = 500 AND NUMER = 3");
    dm_->ZleceniaPracLabOtworz(500);
    ASSERT_TRUE(dm_->ZleceniaPracLab.Locate("NUMER", {Variant(0)}));
    EXPECT_EQ(dm_->ZleceniaPracLab.FieldByName("Ksiega").AsString(), "");
}

// Adds the items of a patient's card, which the laboratory visit marks as done by writing its stay
// into WYKONANIE.
class RuchLaboratorium : public Laboratorium {
protected:
    // A wykonanie of 0 is stored as NULL, an item not yet done.
    void Card(int dotyczy, int zlecenie, int wykonanie)
    {
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE, WYKONANIE) VALUES (1, 'SL', ?, ?, ?)",
             {Variant(dotyczy), Variant(zlecenie), wykonanie ? Variant(wykonanie) : Variant()});
    }
    // Read as text, so an item not done gives an empty string and cannot be mistaken for a stay
    // numbered 0.
    std::string Wykonanie(int dotyczy)
    {
        return Value("SELECT WYKONANIE FROM SKLADNIKI_KARTYPAC WHERE DOTYCZY = ?", {Variant(dotyczy)}).AsString();
    }
    // The year is the caller's while the date stays in 2026, so Fill(2025) makes a row whose year
    // and date disagree. Stay 55 and order 700 decide which items are marked and with what.
    void Fill(int rok)
    {
        auto& ds = dm_->RuchLaboratorium;
        ds.FieldByName("ROK").SetAsInteger(rok);
        ds.FieldByName("ZAKLAD").SetAsInteger(10);
        ds.FieldByName("NUMER").SetAsInteger(1);
        ds.FieldByName("PACJENT").SetAsInteger(1);
        ds.FieldByName("POBYT").SetAsInteger(55);
        ds.FieldByName("ZLECENIE").SetAsInteger(700);
        ds.FieldByName("PRZ_DATA").SetAsDateTime(EncodeDate(2026, 1, 2) + 0.4);
    }
};

TEST_F(RuchLaboratorium, YearCheckAndTheCardItemsMarkedAndUnmarked)
{
    Card(1, 700, 0);
    Card(2, 700, 0);
    Card(3, 700, 9);
    Card(4, 701, 0);
    dm_->RuchLaboratoriumAppend();
    Fill(2025);
    try {
        dm_->RuchLaboratoriumZapisz();
        FAIL() << "a year other than the date's was saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Rok ewidencyjny niezgodny z datą");
    }
    // A refused save leaves the row open as typed, and neither the visit nor a mark has been
    // written; correcting the year is then enough to save it.
    EXPECT_EQ(dm_->RuchLaboratorium.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHLABORATORIUM").AsInteger(), 0);
    EXPECT_EQ(Wykonanie(1), "");

    dm_->RuchLaboratorium.FieldByName("ROK").SetAsInteger(2026);
    dm_->RuchLaboratoriumZapisz();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHLABORATORIUM").AsInteger(), 1);
    // Items 1 and 2 belong to order 700 and were not done, so they receive the visit's stay, 55.
    EXPECT_EQ(Wykonanie(1), "55");
    EXPECT_EQ(Wykonanie(2), "55");
    EXPECT_EQ(Wykonanie(3), "9") << "an item done by another stay stays so";
    EXPECT_EQ(Wykonanie(4), "") << "another order's item";
    EXPECT_EQ(dm_->RuchLaboratorium.FieldByName("Ksiega").AsString(), "1/2026");
    // Shows that the book text follows the number while the row is still being edited; the change
    // is cancelled afterwards.
    dm_->RuchLaboratorium.Edit();
    dm_->RuchLaboratorium.FieldByName("NUMER").SetAsInteger(0);
    EXPECT_EQ(dm_->RuchLaboratorium.FieldByName("Ksiega").AsString(), "") << "no number, no book entry";
    dm_->RuchLaboratoriumAnuluj();

    // An edit into another year is refused too; the stored row stays.
    dm_->RuchLaboratorium.Edit();
    // This time the date moves and the year stays, so the check has to cover edits as well as new
    // rows.
    dm_->RuchLaboratorium.FieldByName("PRZ_DATA").SetAsDateTime(EncodeDate(2027, 1, 2));
    EXPECT_THROW(dm_->RuchLaboratoriumZapisz(), Error);
    dm_->RuchLaboratoriumAnuluj();
    EXPECT_EQ(Value("SELECT ROK FROM RUCHLABORATORIUM").AsInteger(), 2026);

    // Deleting the visit takes back its own marks: items 1 and 2 are empty again, while item 3,
    // done by stay 9, keeps its mark.
    dm_->RuchLaboratoriumUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHLABORATORIUM").AsInteger(), 0);
    EXPECT_EQ(Wykonanie(1), "");
    EXPECT_EQ(Wykonanie(2), "");
    EXPECT_EQ(Wykonanie(3), "9");
}

TEST_F(Laboratorium, SamplesAndMeasurementsTakeKeysOfTheirOwn)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Anna')");
    dm_->ProbkiLaborAppend();
    // The key is there right after the append, before the save, so a measurement can refer to the
    // sample by it.
    const std::int64_t probka = dm_->ProbkiLabor.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(probka, 0);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"ROK", Variant(2026)}, {"ZAKLAD", Variant(11)}, {"NUMER", Variant(1)}, {"OSOBA", Variant(3)},
             {"MATERIAL", Variant("MOR")}})
        dm_->ProbkiLabor.FieldByName(name).SetValue(value);
    params_.SetParamText(kSlowniki);
    dm_->ProbkiLaborZapisz();
    // The code with its dictionary text, and the surname and first name of person 3 entered above.
    EXPECT_EQ(dm_->ProbkiLabor.FieldByName("OpisProbki").AsString(), "MOR : Krew EDTA");
    EXPECT_EQ(dm_->ProbkiLabor.FieldByName("NazwImie").AsString(), "Nowak Anna");

    dm_->PomiaryAppend();
    const std::int64_t pomiar = dm_->PomiaryLabor.FieldByName("KLUCZ").AsInteger();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"ZAKLAD", Variant(11)}, {"PACJENT", Variant(1)}, {"ZLECENIE", Variant(500)},
             {"PROCEDURA", Variant(100)}, {"PROBKA", Variant(probka)}})
        dm_->PomiaryLabor.FieldByName(name).SetValue(value);
    dm_->PomiaryZapisz();
    dm_->PomiaryAppend();
    // The next append takes a new key, so two measurements never start with the same one.
    EXPECT_NE(dm_->PomiaryLabor.FieldByName("KLUCZ").AsInteger(), pomiar);
    // Cancelled without a save; the first measurement remains the row that is read and then
    // deleted below.
    dm_->PomiaryAnuluj();
    EXPECT_EQ(Value("SELECT PROBKA FROM POMIARYLABOR WHERE KLUCZ = ?", {Variant(pomiar)}).AsInteger(), probka);
    // The measurement goes before the sample that its PROBKA refers to.
    dm_->PomiaryUsun();
    dm_->ProbkiLaborUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POMIARYLABOR").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROBKILABOR").AsInteger(), 0);
}

} // namespace
