// The hospital book on the hospital visit object: the new hospital record
// and its book entry, the reconciliation before a save, both books numbered
// once (also by two workstations at once) and the refusals of a number used
// twice, an admission outside the book year and a discharge before the
// admission.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;
using qel::test::Stamp;

namespace {

// Fixture shared by the tests: the base class supplies the database, SetUp adds two units, two
// patients and the object under test. The tests drive that object through its datasets and then
// compare the stored rows, so what is checked is what reached the tables and not only what the
// fields hold.
class Ksiega : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp must come first, since the inserts and Make need the database and system_ it
    // prepares. The variable for the start of the hospital day is written before any stay is made,
    // because the book year depends on it.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        variables_.WriteAsString("Domyslne", "DobaSzpitalna", "0.2916666667");   // 07:00
        // Unit 41 is the admission room that Make and NewStay refer to, and unit 40 is the ward
        // that NewWard uses.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) VALUES (41, 'Izba', 'I', 2)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) VALUES (40, 'Oddział', 'O', 0)");
        for (const auto& [p, pesel] : {std::pair{1, "80010112357"}, std::pair{2, "80010112371"}})
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (?, 'Kowalski', 'Jan', ?, 'M')",
                 {Variant(p), Variant(std::string(pesel))});
        obj_ = Make(*system_);
    }
    // Builds an object on the system passed in, so a workstation test can give each desk its own.
    // The clock is fixed at 2026-03-02 10:00, which keeps results independent of the day the tests
    // run. The object gets a pointer to variables_, so it must not outlive the fixture.
    std::unique_ptr<TobjSzpitala> Make(TdmSystem& system)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Zegar = [] { return At(2026, 3, 2, 10); };
        auto o = std::make_unique<TobjSzpitala>(system, k);
        o->FieldByName("IzbaPrzyjec").SetAsInteger(41);
        return o;
    }
    // A stay admitted at the time given, with its new hospital record and
    // book entry appended (not saved).
    void NewStay(TobjSzpitala& o, std::int64_t pobyt, std::int64_t pacjent, TDateTime przyjecie,
                 std::int64_t zaklad = -1)
    {
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, ?, 'S', 41, ?)",
             {Variant(pobyt), Variant(pacjent), Variant::FromDateTime(przyjecie)});
        // The patient and the stay are opened before they are set as current, and
        // NowyZapisSzpitalny comes last because it appends the record for that stay. With zaklad
        // -1 the entry goes to the book of the admission room, 41; with 0 it goes to book 0.
        o.dmPacjenci().PacjenciOtworz(pacjent);
        o.dmPobyty().PobytyOtworz(pobyt);
        o.UstawPacjentaPobytWizyte(pacjent, pobyt, 0);
        o.NowyZapisSzpitalny(pacjent, pobyt, zaklad, 0);
    }
    // Appends a ward row and leaves it unsaved. WIZYTA, ROK and NUMER are left unset on purpose:
    // the next ZapiszRuchSzpitalny assigns them. The patient comes from the object, so a stay must
    // already be set on it.
    void NewWard(TobjSzpitala& o, std::int64_t pobyt, TDateTime przyjecie)
    {
        auto& r = o.dmRuchSzpitalny().RuchOddzialowy;
        // Reopens the dataset on the rows of this stay, so edits pending in it have to be saved
        // before NewWard is called again.
        r.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ?", {}, {Variant(pobyt)});
        r.Append();
        r.FieldByName("POBYT").SetAsInteger(pobyt);
        r.FieldByName("ZAKLAD").SetAsInteger(40);
        r.FieldByName("POWROT").SetAsInteger(0);
        r.FieldByName("PACJENT").SetAsInteger(o.Pacjent());
        r.FieldByName("STAN").SetAsString("O");
        r.FieldByName("PRZ_TRYB").SetAsString("I");
        r.FieldByName("PRZ_DATA").SetAsDateTime(przyjecie);
    }
    // Reloads the hospital record of the current stay of obj_ from the database, leaving it in
    // browse state; callers that change it call Edit first.
    void OpenRecord()
    {
        obj_->dmRuchSzpitalny().DaneRuchuSzpitalnego.QuickExecSQL(
            "SELECT * FROM DaneRuchuSzpitalnego WHERE Pobyt = ?", {}, {Variant(obj_->Pobyt())});
    }
    // Turns a query result into one string: columns are joined by "|", each row ends with ";" and
    // NULL shows as "-". Two rows 1, NULL and 2, 5 give "1|-;2|5;". It reads in its own read-only
    // transaction, apart from the datasets of the object. Queries returning several rows need an
    // ORDER BY for a stable text.
    std::string Rows(const std::string& sql)
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement s(t, sql);
        ResultSet rs = s.Open();
        std::string out;
        while (rs.Next()) {
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                out += (i ? "|" : "") + (rs.Value(i).IsNull() ? std::string("-") : rs.Value(i).AsString());
            out += ";";
        }
        return out;
    }

    // Declared before obj_, so it is destroyed after it; the object holds a pointer to this list.
    TQelParamList variables_;
    std::unique_ptr<TobjSzpitala> obj_;
};

// Each case opens a different book, so each entry gets number 1: the pairs of year and unit are
// 2026/41, 2026/0 and 2025/41. Numbering is counted per pair, not over the whole table.
TEST_F(Ksiega, NewRecordAndItsBookEntry)
{
    // The last case shows the year boundary: 2026-01-01 06:00 is before the 07:00 start of the
    // day, so it counts as 2025-12-31 and the entry belongs to book year 2025. The admission date
    // itself is kept unshifted.
    struct Case {
        TDateTime przyjecie;
        std::int64_t zaklad;
        int rok, ksiega;
    };
    // 06:00 belongs to the day before (the day starts at 07:00).
    const Case cases[] = {
        {At(2026, 3, 2, 6), -1, 2026, 41},
        {At(2026, 3, 2, 8), 0, 2026, 0},
        {At(2026, 1, 1, 6), -1, 2025, 41},
    };
    std::int64_t pobyt = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(Stamp(c.przyjecie));
        // Closes the stay of the previous round before the next one is opened. In the first round
        // no stay is open yet, so the call must also work then.
        obj_->ZamknijPobyt();
        NewStay(*obj_, ++pobyt, 1, c.przyjecie, c.zaklad);
        TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
        EXPECT_EQ(r.DaneRuchuSzpitalnego.State(), TDataSetState::dsInsert);
        EXPECT_EQ(Stamp(FieldDate(r.DaneRuchuSzpitalnego, "PRZ_DATA")), Stamp(c.przyjecie));
        EXPECT_EQ(TrimmedText(r.DaneRuchuSzpitalnego, "PRZ_TRYB"), "I");
        // The key of the record is known before the save, so the book entry can point to it while
        // both are still unsaved.
        EXPECT_EQ(r.NumeryRuchuSzpitalnego.FieldByName("KLUCZDANYCH").AsInteger(),
                  r.DaneRuchuSzpitalnego.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(r.NumeryRuchuSzpitalnego.FieldByName("ROK").AsInteger(), c.rok);
        EXPECT_EQ(r.NumeryRuchuSzpitalnego.FieldByName("ZAKLAD").AsInteger(), c.ksiega);
        // The number is given only by the save, so an entry that is appended and then abandoned
        // takes none.
        EXPECT_TRUE(r.NumeryRuchuSzpitalnego.FieldByName("NUMER").IsNull());
        // Saved into the book of that year, numbered.
        obj_->ZapiszRuchSzpitalny();
        EXPECT_EQ(r.NumeryRuchuSzpitalnego.FieldByName("NUMER").AsInteger(), 1);
    }
    EXPECT_EQ(Rows("SELECT N.ROK, N.ZAKLAD, N.NUMER, D.POBYT FROM NUMERYRUCHUSZPITALNEGO N JOIN DANERUCHUSZPITALNEGO D "
                   "ON D.KLUCZ = N.KLUCZDANYCH ORDER BY D.POBYT"),
              "2026|41|1|501;2026|0|1|502;2025|41|1|503;");
}

// Follows the number through its life: given at the first save, kept at later saves, refused when
// another entry has it, and accepted when it is free.
TEST_F(Ksiega, NumberedOnceAndAUsedNumberRefused)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    EXPECT_EQ(r.NumeryRuchuSzpitalnego.FieldByName("NUMER").AsInteger(), 1);
    // Saved again: not renumbered.
    r.DaneRuchuSzpitalnego.Edit();
    r.DaneRuchuSzpitalnego.FieldByName("CHOROBAZAS1").SetAsString("I10");
    // The entry is put into edit without a change, so the save passes through it as well and must
    // leave its number 1 alone.
    r.NumeryRuchuSzpitalnego.Edit();
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO"), "1;");
    obj_->ZamknijPobyt();
    NewStay(*obj_, 502, 2, At(2026, 3, 2, 9));
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO ORDER BY NUMER"), "1;2;");
    // The second stay's number changed to the first's: refused, nothing written.
    r.NumeryRuchuSzpitalnego.Edit();
    // NrSzpitalny holds the number the entry had when the edit began, here 2. It lets a save tell
    // a changed number from one that was kept.
    EXPECT_EQ(r.NrSzpitalny, 2);
    r.NumeryRuchuSzpitalnego.FieldByName("NUMER").SetAsInteger(1);
    try {
        obj_->ZapiszRuchSzpitalny();
        // Reached only when the save did not throw. ADD_FAILURE records the failure and lets the
        // rest of the test run.
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Istnieje pozycja księgi o podanym numerze");
    }
    EXPECT_EQ(Rows("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO ORDER BY NUMER"), "1;2;");
    // Kept as opened: no refusal.
    r.NumeryRuchuSzpitalnego.FieldByName("NUMER").SetAsInteger(2);
    EXPECT_NO_THROW(obj_->ZapiszRuchSzpitalny());
    // A free number is taken.
    r.NumeryRuchuSzpitalnego.Edit();
    // Skipping from 2 to 9 is allowed: a number typed by hand has to be unused in the book, not
    // the next in line.
    r.NumeryRuchuSzpitalnego.FieldByName("NUMER").SetAsInteger(9);
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO ORDER BY NUMER"), "1;9;");
}

// Both refusals come from one unsaved record. The year is corrected before the discharge is set,
// so the second save gets past the year check and fails on the dates alone.
TEST_F(Ksiega, AdmissionOutsideTheBookYearAndDischargeBeforeAdmissionAreRefused)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    r.NumeryRuchuSzpitalnego.FieldByName("ROK").SetAsInteger(2025);
    try {
        obj_->ZapiszRuchSzpitalny();
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Niezgodność daty przyjęcia z rokiem księgi");
    }
    r.NumeryRuchuSzpitalnego.FieldByName("ROK").SetAsInteger(2026);
    // One day before the admission of 2026-03-02 08:00.
    r.DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 1, 8));
    try {
        obj_->ZapiszRuchSzpitalny();
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Data wypisu wcześniejsza od daty przyjęcia");
    }
    // Neither table has a row after two refused saves, so a refusal leaves no half-written pair of
    // record and entry.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM DANERUCHUSZPITALNEGO"), "0;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM NUMERYRUCHUSZPITALNEGO"), "0;");
    // The record is still pending after the refusals; cancelling drops it and brings the dataset
    // back to browse.
    obj_->AnulujRuchSzpitalny();
    EXPECT_EQ(r.DaneRuchuSzpitalnego.State(), TDataSetState::dsBrowse);
}

// Takes one stay through two ward rows, a death and its withdrawal, checking after each save what
// was carried between the ward rows, the hospital record and the patient.
TEST_F(Ksiega, WardRowsNumberedAndReconciledWithTheRecord)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    NewWard(*obj_, 501, At(2026, 3, 3, 9));
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    obj_->ZapiszRuchSzpitalny();
    // The ward book and the ward visit numbered; the record takes the admission
    // from the admission room.
    EXPECT_EQ(Rows("SELECT WIZYTA, ROK, NUMER FROM RUCHODDZIALOWY"), "1|2026|1;");
    // The record was admitted on 2026-03-02 08:00; the save replaced that with the admission of
    // the ward row, whose PRZ_TRYB is "I".
    EXPECT_EQ(Stamp(Value("SELECT PRZ_DATA FROM DANERUCHUSZPITALNEGO").AsDateTime()), "2026-03-03 09:00");
    // A second ward row of the stay: the next visit and ward-book number.
    r.RuchOddzialowy.Edit();
    // The first ward row ends at the moment the second begins. It is saved before NewWard, which
    // reopens the same dataset.
    r.RuchOddzialowy.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 5, 9));
    r.RuchOddzialowy.FieldByName("WYP_TRYB").SetAsString("O");
    obj_->ZapiszRuchSzpitalny();
    NewWard(*obj_, 501, At(2026, 3, 5, 9));
    r.RuchOddzialowy.FieldByName("PRZ_TRYB").SetAsString("P");
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT WIZYTA, NUMER, WYP_TRYB FROM RUCHODDZIALOWY ORDER BY WIZYTA"), "1|1|O;2|2|-;");
    // A discharge by death 30 hours after admission: the patient's date of
    // death and the ward's "later than the first day".
    OpenRecord();
    r.DaneRuchuSzpitalnego.Edit();
    // Counted from the record's admission, now 2026-03-03 09:00, this is 30 hours, so TerminZgonu
    // becomes "2". The date of death is stored without the time. Mode "9" goes to visit 2, which
    // had none, while visit 1 keeps its "O".
    r.DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 4, 15));
    r.DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("9");
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Stamp(Value("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1").AsDateTime()), "2026-03-04 00:00");
    EXPECT_EQ(r.RuchOddzialowyMemo.FieldByName("TerminZgonu").AsString(), "2");
    EXPECT_EQ(Rows("SELECT WIZYTA, WYP_TRYB FROM RUCHODDZIALOWY ORDER BY WIZYTA"), "1|O;2|9;");
    // Changed to an ordinary discharge: the date of death goes.
    r.DaneRuchuSzpitalnego.Edit();
    r.DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("1");
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1"), "-;");
    EXPECT_EQ(r.RuchOddzialowyMemo.FieldByName("TerminZgonu").AsString(), "");
}

// A ward row with its own discharge mode "O" is not overwritten by just any hospital discharge;
// the two saves below show when it is kept and when it is replaced.
TEST_F(Ksiega, TransferKeptUntilTheRecordClosesOnItsDateAndDeathOnTheFirstDay)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    NewWard(*obj_, 501, At(2026, 3, 2, 8));
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    r.RuchOddzialowy.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 4, 12));
    r.RuchOddzialowy.FieldByName("WYP_TRYB").SetAsString("O");
    obj_->ZapiszRuchSzpitalny();
    // The record discharged otherwise: the transfer stays.
    OpenRecord();
    r.DaneRuchuSzpitalnego.Edit();
    // The hospital discharge of 6 March 10:00 differs from the ward's of 4 March 12:00 and the
    // record is not closed, so "O" stays.
    r.DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 6, 10));
    r.DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("2");
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT WYP_TRYB FROM RUCHODDZIALOWY"), "O;");
    // Closed with the ward's discharge date: the ward takes the hospital's mode.
    r.DaneRuchuSzpitalnego.Edit();
    // State and date change in the same save, so the test covers the two conditions together and
    // does not show the effect of either alone.
    r.DaneRuchuSzpitalnego.FieldByName("STAN").SetAsString("Z");
    r.DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 4, 12));
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(Rows("SELECT WYP_TRYB FROM RUCHODDZIALOWY"), "2;");
}

// Twelve hours from 08:00 to 20:00 give TerminZgonu "1", against "2" for the 30 hours of the
// earlier test. The ward row takes the mode but not the date, and its missing date does not clear
// the hospital's.
TEST_F(Ksiega, DeathOnTheFirstDayAndADischargeTheWardHasNotYet)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    NewWard(*obj_, 501, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    // Died at 20:00 on the admission day; the ward row has no discharge yet:
    // it takes the mode, the hospital discharge stays.
    OpenRecord();
    r.DaneRuchuSzpitalnego.Edit();
    r.DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 2, 20));
    r.DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("9");
    obj_->ZapiszRuchSzpitalny();
    EXPECT_EQ(r.RuchOddzialowyMemo.FieldByName("TerminZgonu").AsString(), "1");
    EXPECT_EQ(Stamp(Value("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1").AsDateTime()), "2026-03-02 00:00");
    EXPECT_EQ(Rows("SELECT WYP_TRYB, WYP_DATA FROM RUCHODDZIALOWY"), "9|-;");
    EXPECT_EQ(Stamp(Value("SELECT WYP_DATA FROM DANERUCHUSZPITALNEGO").AsDateTime()), "2026-03-02 20:00");
}

// Both entries go into book 41 of 2026, so the desks compete for one counter. Desk 0 works on
// patient 1 and stay 600, desk 1 on patient 2 and stay 601.
TEST_F(Ksiega, TwoWorkstationsNumberTwoStaysOfOneBook)
{
    for (int d = 0; d < 2; ++d)
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, ?, 'S', 41, ?)",
             {Variant(600 + d), Variant(1 + d), Variant::FromDateTime(At(2026, 3, 2, 8))});
    const std::vector<std::string> failures = RunDesksAtOnce(2, [this](int desk, TdmSystem& system) {
        // Each desk builds its own object on its own system; obj_ belongs to the fixture's system_
        // and is not used here.
        auto o = Make(system);
        o->dmPacjenci().PacjenciOtworz(1 + desk);
        o->dmPobyty().PobytyOtworz(600 + desk);
        o->UstawPacjentaPobytWizyte(1 + desk, 600 + desk, 0);
        o->NowyZapisSzpitalny(1 + desk, 600 + desk, -1, 0);
        // The counter held by the other workstation refuses in words the
        // user acts on; saved again, the entry takes the next number.
        try {
            // One retry is allowed. A second refusal leaves the lambda and should show up among
            // the failures. Which desk gets number 1 is open, so the final check sorts by number.
            system.RunTransaction([&] { o->ZapiszRuchSzpitalny(); });
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), kBookNumberConflict);
            system.RunTransaction([&] { o->ZapiszRuchSzpitalny(); });
        }
    });
    for (const std::string& f : failures)
        EXPECT_EQ(f, "");
    EXPECT_EQ(Rows("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO ORDER BY NUMER"), "1;2;");
}

// Here both desks add a row to the same stay without a retry, so two outcomes are right: both rows
// stored with visits 1 and 2, or one desk refused and a single row stored.
TEST_F(Ksiega, TwoWorkstationsAddingAWardRowToOneStayGetTwoVisitsOrAClearRefusal)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    const std::vector<std::string> failures = RunDesksAtOnce(2, [this](int, TdmSystem& system) {
        auto o = Make(system);
        o->dmPacjenci().PacjenciOtworz(1);
        o->dmPobyty().PobytyOtworz(501);
        o->UstawPacjentaPobytWizyte(1, 501, 0);
        NewWard(*o, 501, At(2026, 3, 3, 9));
        system.RunTransaction([&] { o->ZapiszRuchSzpitalny(); });
    });
    const std::string rows = Rows("SELECT WIZYTA, NUMER FROM RUCHODDZIALOWY ORDER BY WIZYTA");
    int refused = 0;
    for (const std::string& f : failures)
        if (!f.empty()) {
            ++refused;
            // Timing decides which check stops the slower desk, so three messages are accepted.
            // Any other text, such as a raw database error, fails the test.
            EXPECT_TRUE(f == "Pobyt na oddziale o tym numerze zapisał w tym czasie inny użytkownik" ||
                        f == "Istnieje pozycja księgi o podanym numerze" || f == kBookNumberConflict)
                << f;
        }
    if (refused == 0)
        EXPECT_EQ(rows, "1|1;2|2;");
    else
        EXPECT_EQ(rows, "1|1;");
    // At least one desk must get its row in; two desks refusing each other would be a failure.
    EXPECT_LE(refused, 1);
}

// Checks which procedures are copied to the five statistics columns, in what order, and where a
// sixth one goes: first for the ward rows ("W"), then for the hospital record ("S").
TEST_F(Ksiega, StatisticalProceduresOfTheStay)
{
    NewStay(*obj_, 501, 1, At(2026, 3, 2, 8));
    obj_->ZapiszRuchSzpitalny();
    for (int w : {1, 2}) {
        // Gives visit 1 an admission on 3 March and visit 2 one on 4 March.
        NewWard(*obj_, 501, At(2026, 3, 2 + w, 9));
        obj_->ZapiszRuchSzpitalny();
    }
    // Six procedures of the ward, one given twice, one of another ward, one
    // not for the statistics and one without a code.
    struct Proc {
        int klucz;
        // A null pointer is stored as NULL; building a std::string from it would be undefined.
        // Procedure 1 has both codes and comes out as its MKPM_NFZ, 89.00, while procedure 2 comes
        // out as its MKPM, 87.03.
        const char* mkpm_nfz;
        const char* mkpm;
    };
    for (const Proc& p : {Proc{1, "89.00", "X"}, Proc{2, "", "87.03"}, Proc{3, "88.76", nullptr}, Proc{4, "99.04", nullptr},
                          Proc{5, "93.39", nullptr}, Proc{6, "57.94", nullptr}, Proc{7, nullptr, nullptr},
                          Proc{8, "01.01", nullptr}})
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM_NFZ, MKPM) VALUES (?, 'Z', 'P', ?, ?)",
             {Variant(p.klucz), p.mkpm_nfz ? Variant(std::string(p.mkpm_nfz)) : Variant(),
              p.mkpm ? Variant(std::string(p.mkpm)) : Variant()});
    struct Wpis {
        int procedura, zaklad;
        const char* statystyka;
    };
    // Serves as both key and hour of the entry, so ordering by either gives the order of the list.
    int godzina = 0;
    for (const Wpis& h : {Wpis{1, 40, "T"}, Wpis{2, 40, "T"}, Wpis{1, 40, "T"}, Wpis{3, 40, "T"}, Wpis{7, 40, "T"},
                          Wpis{4, 40, "T"}, Wpis{8, 40, "N"}, Wpis{5, 40, "T"}, Wpis{6, 40, "T"}, Wpis{4, 41, "T"}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DOSTATYSTYKI, DATA) VALUES "
             "(?, 1, 501, ?, ?, ?, ?)",
             {Variant(++godzina), Variant(h.zaklad), Variant(h.procedura), Variant(std::string(h.statystyka)),
              Variant::FromDateTime(At(2026, 3, 3, godzina))});
    // The ten entries leave six codes: 89.00, 87.03, 88.76, 99.04, 93.39 and 57.94. The repeat of
    // procedure 1, procedure 7 without a code and procedure 8 marked "N" drop out. The first five
    // fill visit 2 and the sixth goes on to visit 1.
    obj_->ProceduryDoStatystyki("W");
    EXPECT_EQ(Rows("SELECT WIZYTA, PROCEDURY1, PROCEDURY2, PROCEDURY3, PROCEDURY4, PROCEDURY5 FROM RUCHODDZIALOWY "
                   "ORDER BY WIZYTA"),
              "1|57.94|-|-|-|-;2|89.00|87.03|88.76|99.04|93.39;");
    // The ward dataset must end on visit 2, although visit 1 was written too.
    EXPECT_EQ(obj_->dmRuchSzpitalny().RuchOddzialowy.FieldByName("WIZYTA").AsInteger(), 2);
    OpenRecord();
    // The hospital record is a single row, so it takes the first five codes and 57.94 has no
    // place. The values are in the table without a separate call to ZapiszRuchSzpitalny.
    obj_->ProceduryDoStatystyki("S");
    EXPECT_EQ(Rows("SELECT PROCEDURY1, PROCEDURY2, PROCEDURY3, PROCEDURY4, PROCEDURY5 FROM DANERUCHUSZPITALNEGO"),
              "89.00|87.03|88.76|99.04|93.39;");
}

} // namespace
