// The hospital movement module on a database made by the updater's scripts,
// with a visit object that records what the module asks of it and whose stay
// lock can be switched: the stay record's days, settlement month and date of
// death, the book numbers, the NFZ status texts, the guards and refusals of
// stay records and ward rows, the beds that follow a ward row, the staging
// copy from an earlier stay, the ward book's year and the passes.
#include "dRuchSzpitalny.h"
#include "dLozka.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;

namespace {

// Prints a moment with its seconds, as in "2026-03-02 04:15:00", which the comparisons of saved
// dates need. A value of 0 comes out as "-", so a test passes 0 for a null date and expects a
// dash.
std::string Stamp(TDateTime t) { return qel::test::Stamp(t, true); }

// The hospital visit object as the module sees it: every question recorded,
// refused when told to, the stay lock switched by the test.
class RecordingVisit : public TobjDaneWizyty {
public:
    using TobjDaneWizyty::TobjDaneWizyty;
    // The question is recorded before the refusal is thrown, so a refused edit also leaves its
    // entry in calls. Parameters without a name are left out of the entry, and the tests say
    // nothing about them.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pyt, int, bool, bool, bool,
                         const std::string&, bool) override
    {
        // The entry reads patient/stay/visit and then the flags: "edit 1/500/0 nfz pytanie" comes
        // from the stay record, which passes visit 0, and "edit 1/500/1 nfz pytanie" from the ward
        // row of visit 1.
        calls.push_back("edit " + IntToStr(p) + "/" + IntToStr(s) + "/" + IntToStr(w) + (nfz ? " nfz" : "") +
                        (pyt ? " pytanie" : ""));
        if (!refuseEdit.empty())
            throw Error(refuseEdit);
    }
    void AkcjaBeforeDelete(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool, int, bool,
                           const std::string&) override
    {
        calls.push_back("delete " + IntToStr(p) + "/" + IntToStr(s) + "/" + IntToStr(w) + (nfz ? " nfz" : ""));
        if (!refuseDelete.empty())
            throw Error(refuseDelete);
    }
    // The entry is composed while TestyWToku still has the value the module left, so " wtoku" in
    // it proves that the flag set at the start of the edit lasted until the save was done.
    void AkcjaAfterPost(bool rozliczenie, int, bool, bool odswiezanie, const std::string&) override
    {
        calls.push_back(std::string("afterpost") + (rozliczenie ? " rozliczenie" : "") +
                        (odswiezanie ? " odswiezanie" : "") + (TestyWToku ? " wtoku" : ""));
        // The flag is cleared only after the entry above has read it. The tests then expect it to
        // be down once a save is over.
        TestyWToku = false;
    }
    // These two answer for the stay lock. When available is false the module refuses to edit and
    // puts holder into its message, as in "Dane zablokowane przez : Wrona Adam".
    bool PobytDostepny() override { return available; }
    std::string BlokujacyPobyt() override { return holder; }

    // Kept in the order of the calls and never emptied here. A test that wants to see only its own
    // step clears it first.
    std::vector<std::string> calls;
    // An empty text lets the action through; any other text is thrown as the message of an Error.
    std::string refuseEdit, refuseDelete;
    bool available = true;
    std::string holder;
};

// The NFZ checks of a stay: what records it was given, and its codes.
class RecordingChecks : public SprawdzeniaNFZ {
public:
    // The entry reads surname|stay|diagnosis of the ward row|diagnosis of the stay record. A save
    // of a stay record without ward rows gives "Kowalski|500||I21.1", a save of a ward row without
    // a stay record gives "Kowalski|500|J18.9|".
    std::string TestNFZPobytu(TQelFields& p, TQelFields& pb, TQelFields& ro, TQelFields& rs) override
    {
        seen.push_back(p.TextOf("NAZWISKO") + "|" + IntToStr(pb.IntOf("KLUCZ")) + "|" + Trim(ro.TextOf("CHOROBAZAS1")) +
                       "|" + Trim(rs.TextOf("CHOROBAZAS1")));
        return codes;
    }
    std::vector<std::string> seen;
    // The module stores this text in BLEDY_NFZ. Tests change it to "9999" before a save that must
    // run no check, so that a check made after all would show in the stored row.
    std::string codes = "5004;5010";
};

// The clock given to the module starts here. The time stored in SPRAWDZONO_NFZ is expected five
// seconds later, at 10:00:05.
const TDateTime kNow = At(2026, 3, 2, 10, 0);

// Each test starts with patients 1 and 2, wards 40 and 41, persons 5 and 6, stay 500 of patient 1
// and the free beds 12 and 15. The module works on the recording visit object and the recording
// checks, so a test reads both the database and what the module asked.
class RuchSzpitalny : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The interaction is shared with the global setting, so a test can read from answers_ the
        // questions the module put. The one replaced is kept in previous_ and put back in
        // TearDown, as it outlives a single test.
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
        SetLocaleDateFormat("yyyy-mm-dd");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1, 'Kowalski', 'Jan', '80010112357', 'M')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        // Ward 40 has a book of its own, number 4, and ward 41 has 0, meaning none. The book
        // number test relies on this difference, and the unit and NFZ codes of ward 40 come back
        // in the calculated fields of a ward row.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES "
             "(40, 'Oddział wewnętrzny', 'O', 4, '001', '4000')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) VALUES (41, 'Izba przyjęć', 'I', 0)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, SYMBOL, GRUPASPEC) VALUES "
             "(5, 'Lis', 'Ewa', '70010112345', 'L-5', 'CH')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (6, 'Wrona', 'Adam', 'L-6')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (500, 1, 'S', 40, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        // STAN 'W' is a free bed and 'Z' a taken one. Both beds start free and without a patient,
        // which Bed() shows as "W/-".
        for (int lozko : {12, 15})
            Exec("INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN) VALUES (?, 'A', '3', ?, 'W')",
                 {Variant(lozko), Variant(IntToStr(lozko))});
        // Comes last because it opens patient 1 and stay 500, which must already be in the
        // database.
        MakeVisit();
    }
    void TearDown() override
    {
        // The module goes first, since it holds plain pointers to the visit object and to its
        // patient data set. The interaction is put back only when both are gone.
        dm_.reset();
        visit_.reset();
        SetUserInteraction(previous_);
    }

    // Builds the visit object and the module anew on the same database. Tests call it again in the
    // middle to read the patient afresh after changing the row with plain SQL, and to drop an edit
    // left open on the patient.
    void MakeVisit()
    {
        // The old module points into the old visit object, so it has to go before visit_ is
        // assigned below.
        dm_.reset();
        KontekstWizyty k;
        k.Variables = &variables_;
        visit_ = std::make_unique<RecordingVisit>(*system_, k);
        visit_->dmPacjenci().PacjenciOtworz(1);
        visit_->dmPobyty().PobytyOtworz(500);
        RuchSzpitalnyContext c;
        c.Variables = &variables_;
        c.Formats = &formats_;
        c.Nfz = &checks_;
        // The clock reads now_ at each call, so a test moves time by assigning now_, without
        // building the module again.
        c.Zegar = [this] { return now_; };
        dm_ = std::make_unique<TdmRuchSzpitalny>(*system_, c);
        // Both pointers are borrowed: the visit object stays the property of visit_. Setting
        // objDaneWizyty to null is how a test takes the visit object away from the module.
        dm_->objDaneWizyty = visit_.get();
        dm_->Pacjenci = &visit_->dmPacjenci().Pacjenci;
    }

    // A key without a row still opens the data set, only empty. NewRecord depends on that to
    // append to it.
    void OpenRecord(std::int64_t klucz)
    {
        dm_->DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Klucz = ?", {},
                                               {Variant(klucz)});
    }
    // Leaves the record unsaved in the insert state. The append already runs the module's
    // defaults, so anything they read, such as the variables, must be set before this call.
    void NewRecord(std::int64_t klucz, TDateTime przyjecie)
    {
        OpenRecord(klucz);
        auto& d = dm_->DaneRuchuSzpitalnego;
        d.Append();
        d.FieldByName("KLUCZ").SetAsInteger(klucz);
        d.FieldByName("POBYT").SetAsInteger(500);
        d.FieldByName("PACJENT").SetAsInteger(1);
        d.FieldByName("PRZ_DATA").SetAsDateTime(przyjecie);
    }
    // A saved stay record of stay 500, written past the module.
    void StoredRecord(std::int64_t klucz, const std::string& extra = "", const std::string& values = "")
    {
        // Both texts are pasted into the statement as they are, so each starts with a comma and
        // they must match in number: ", CHOROBAZAS1" goes with ", 'I21.0'". Writing by SQL means
        // that no question is recorded and no NFZ check is made for the fixture.
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA" + extra + ") VALUES (?, 500, 1, ?" +
                 values + ")",
             {Variant(klucz), Variant::FromDateTime(At(2026, 3, 1, 8))});
    }

    void OpenWard(std::int64_t pobyt = 500)
    {
        dm_->RuchOddzialowy.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ? ORDER BY Wizyta", {},
                                         {Variant(pobyt)});
    }
    // A saved ward row: stay 500, ward 40, visit 1 unless told.
    void StoredWard(const std::string& extra = "", const std::string& values = "", std::int64_t pobyt = 500,
                    std::int64_t wizyta = 1, std::int64_t pacjent = 1, TDateTime przyjecie = At(2026, 3, 1, 9))
    {
        // The book number is stay * 10 + visit, so stay 500 with visit 1 gets 5001 and stay 400
        // gets 4001. Rows of different stays therefore do not clash in the ward book unless a test
        // makes them.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA" + extra +
                 ") VALUES (?, ?, 2026, 40, ?, 0, ?, 'O', ?" + values + ")",
             {Variant(pobyt), Variant(wizyta), Variant(pobyt * 10 + wizyta), Variant(pacjent),
              Variant::FromDateTime(przyjecie)});
    }
    // The counterpart of StoredWard that goes through the module and stays unsaved. ROK is not set
    // here, because the module derives it from PRZ_DATA.
    void NewWard(std::int64_t pobyt, std::int64_t wizyta, TDateTime przyjecie)
    {
        OpenWard(pobyt);
        auto& r = dm_->RuchOddzialowy;
        r.Append();
        r.FieldByName("POBYT").SetAsInteger(pobyt);
        r.FieldByName("WIZYTA").SetAsInteger(wizyta);
        r.FieldByName("ZAKLAD").SetAsInteger(40);
        r.FieldByName("NUMER").SetAsInteger(pobyt * 10 + wizyta);
        r.FieldByName("POWROT").SetAsInteger(0);
        r.FieldByName("PACJENT").SetAsInteger(1);
        r.FieldByName("STAN").SetAsString("O");
        r.FieldByName("PRZ_DATA").SetAsDateTime(przyjecie);
    }
    // Gives state and patient in one text, "Z/1" for a bed taken by patient 1 and "W/-" for a free
    // one, so that a bed marked free but still holding a patient would not pass.
    std::string Bed(int lozko)
    {
        const Variant p = Value("SELECT PACJENT FROM LOZKA WHERE KLUCZ = ?", {Variant(lozko)});
        return Value("SELECT STAN FROM LOZKA WHERE KLUCZ = ?", {Variant(lozko)}).AsString() + "/" +
               (p.IsNull() ? std::string("-") : p.AsString());
    }
    // Patient 0 stands for nobody and is written as null, not as 0.
    void SetBed(int lozko, const std::string& stan, int pacjent)
    {
        Exec("UPDATE LOZKA SET STAN = ?, PACJENT = ? WHERE KLUCZ = ?",
             {Variant(stan), pacjent ? Variant(pacjent) : Variant(), Variant(lozko)});
    }
    // Null becomes "-", while an empty text stays empty, so the two can be told apart in an
    // expectation. Trimming takes off the blanks around a stored value.
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        const Variant v = Value(sql, params);
        return v.IsNull() ? "-" : Trim(v.AsString());
    }

    // The visit object and the module keep pointers to variables_, formats_ and checks_. These are
    // declared before visit_ and dm_, and members are destroyed in reverse order, so they outlive
    // their users.
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=yyyy-mm-dd\r\nCzasRejestracji=yyyy-mm-dd hh:nn\r\n"
                           "[DISPLAY]\r\nCzasDlaIzbyPrzyjec=dd.mm.yyyy hh:nn\r\n"};
    RecordingChecks checks_;
    TDateTime now_ = kNow;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<RecordingVisit> visit_;
    std::unique_ptr<TdmRuchSzpitalny> dm_;
};

// --- the stay record ---------------------------------------------------------

TEST_F(RuchSzpitalny, DaysAndSettlementMonthFollowTheDischarge)
{
    struct Case {
        TDateTime przyjecie, wypis;
        int dni, miesiac;
    };
    // Days are counted by the calendar, not by hours: 40 minutes across midnight give 1, twelve
    // hours within a day give 0, and 30 January 08:00 to 4 February 07:00 gives 5 although it is
    // an hour short of five full days. The last case also shows that the month is that of the
    // discharge, 2, not of the admission.
    for (const Case& c : {Case{At(2021, 3, 1, 23, 30), At(2021, 3, 2, 0, 10), 1, 3},
                          Case{At(2021, 3, 1, 8), At(2021, 3, 1, 20), 0, 3},
                          Case{At(2021, 1, 30, 8), At(2021, 2, 4, 7), 5, 2}}) {
        SCOPED_TRACE(Stamp(c.przyjecie));
        NewRecord(1, c.przyjecie);
        auto& d = dm_->DaneRuchuSzpitalnego;
        d.FieldByName("WYP_DATA").SetAsDateTime(c.wypis);
        // Read before any save: setting the discharge date is enough to fill the three fields.
        EXPECT_EQ(d.FieldByName("DNI").AsInteger(), c.dni);
        EXPECT_EQ(d.FieldByName("ROZL_ROK").AsInteger(), 2021);
        EXPECT_EQ(d.FieldByName("ROZL_MIESIAC").AsInteger(), c.miesiac);
        // Clearing the discharge keeps what it gave.
        d.FieldByName("WYP_DATA").Clear();
        EXPECT_EQ(d.FieldByName("DNI").AsInteger(), c.dni);
        EXPECT_EQ(d.FieldByName("ROZL_ROK").AsInteger(), 2021);
        EXPECT_EQ(d.FieldByName("ROZL_MIESIAC").AsInteger(), c.miesiac);
        // With true the cancel also closes the data set, so the next case starts by opening it
        // again. With false, used in the test of the guards, it stays open.
        dm_->DaneRuchuSzpitalnegoAnuluj(true);
        EXPECT_FALSE(d.Active());
    }
}

TEST_F(RuchSzpitalny, NewRecordTakesTheDefaultCharacterAndMode)
{
    NewRecord(1, At(2026, 3, 1, 8));
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("CHARAKTER").AsInteger(), 0);
    EXPECT_TRUE(dm_->DaneRuchuSzpitalnego.FieldByName("TRYB").IsNull());
    dm_->DaneRuchuSzpitalnegoAnuluj(true);
    // Written after the module was built, which shows that the defaults are read when a record is
    // appended. Without them the character is 0 and the mode stays null.
    variables_.WriteAsString("Domyslne", "CharakterHospitalizacji", "2");
    variables_.WriteAsString("Domyslne", "TrybHospitalizacji", "3");
    NewRecord(1, At(2026, 3, 1, 8));
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("CHARAKTER").AsInteger(), 2);
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("TRYB").AsInteger(), 3);
}

// The date of death belongs to the patient's row but comes from the stay record, so the test
// follows both rows through a save, a refused save, a patient already being edited and a discharge
// that is not a death.
TEST_F(RuchSzpitalny, DeathDischargeWritesTheDateOfDeathWithTheRecord)
{
    // The patient row browsing: the date is written and saved with the record.
    NewRecord(1, At(2026, 3, 1, 8));
    auto& d = dm_->DaneRuchuSzpitalnego;
    auto& p = visit_->dmPacjenci().Pacjenci;
    // Mode "9" is the discharge by death. The date that goes to the patient is the full moment of
    // WYP_DATA, time included.
    d.FieldByName("WYP_TRYB").SetAsString("9");
    d.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 2, 4, 15));
    // Nothing reaches the patient's row while the record is only typed; the date goes with the
    // save below.
    EXPECT_EQ(Text("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1"), "-");
    dm_->DaneRuchuSzpitalnegoZapisz();
    EXPECT_EQ(p.State(), TDataSetState::dsBrowse);
    // No change is left pending on the patient, otherwise a later save or cancel of the patient's
    // data would meet a change the user never typed.
    EXPECT_EQ(p.ChangeCount(), 0);
    EXPECT_EQ(Stamp(p.FieldByName("DATAZGONU").AsDateTime()), "2026-03-02 04:15:00");
    EXPECT_EQ(Stamp(Value("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1").AsDateTime()), "2026-03-02 04:15:00");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1").AsInteger(), 1);

    // A refused save of the record leaves no date behind: the key is taken.
    Exec("UPDATE PACJENCI SET DATAZGONU = NULL WHERE KLUCZ = 1");
    // The date was cleared by plain SQL, so the patient has to be read again for the open row to
    // agree with the database.
    MakeVisit();
    EXPECT_TRUE(visit_->dmPacjenci().Pacjenci.FieldByName("DATAZGONU").IsNull());
    // Key 1 was saved above, so this insert is bound to fail in the database, after the module has
    // begun its save.
    NewRecord(1, At(2026, 3, 1, 8));
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("9");
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 2, 4, 15));
    EXPECT_THROW(dm_->DaneRuchuSzpitalnegoZapisz(), std::exception);
    // The refused record stays in the insert state with what was typed, and the date of death is
    // neither in the database nor in the patient's open row.
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Text("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1"), "-");
    // The patient row keeps what the database has.
    EXPECT_TRUE(visit_->dmPacjenci().Pacjenci.FieldByName("DATAZGONU").IsNull());
    dm_->DaneRuchuSzpitalnegoAnuluj(true);
    EXPECT_TRUE(visit_->dmPacjenci().Pacjenci.FieldByName("DATAZGONU").IsNull());
    EXPECT_EQ(visit_->dmPacjenci().Pacjenci.ChangeCount(), 0);

    // The patient row in edit: only the field is set.
    MakeVisit();
    auto& p2 = visit_->dmPacjenci().Pacjenci;
    // With the patient already in edit the module only fills the field and posts nothing. The
    // database keeps null until the patient's own save, so cancelling that edit drops the date as
    // well.
    p2.Edit();
    NewRecord(2, At(2026, 3, 1, 8));
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("9");
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 3, 6));
    dm_->DaneRuchuSzpitalnegoZapisz();
    EXPECT_EQ(p2.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Stamp(p2.FieldByName("DATAZGONU").AsDateTime()), "2026-03-03 06:00:00");
    EXPECT_EQ(Text("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1"), "-");

    // Another discharge mode leaves the patient alone.
    MakeVisit();
    NewRecord(3, At(2026, 3, 1, 8));
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").SetAsString("1");
    dm_->DaneRuchuSzpitalnego.FieldByName("WYP_DATA").SetAsDateTime(At(2026, 3, 3, 6));
    dm_->DaneRuchuSzpitalnegoZapisz();
    EXPECT_TRUE(visit_->dmPacjenci().Pacjenci.FieldByName("DATAZGONU").IsNull());
    EXPECT_EQ(Text("SELECT DATAZGONU FROM PACJENCI WHERE KLUCZ = 1"), "-");
}

TEST_F(RuchSzpitalny, BookNumberOfAnEntry)
{
    struct Case {
        int numer, rok, zaklad, noworodek;
        std::string ksiegaGlowna;
        std::string ksiega;
        int glowna;
    };
    // The text is number/year, then N and the newborn's number if it is not 0, then the ward's own
    // book if it has one. Entry 16 of ward 40 gives "16/2021/N1/4". The main book is the ward's
    // own, 4, even when KsiegaGlowna says 3; ward 41 has none and takes the variable, or 1 without
    // it.
    const Case cases[] = {
        {7, 2020, 40, 0, "", "7/2020/4", 4},
        {7, 2020, 41, 0, "", "7/2020", 1},
        {8, 2020, 41, 0, "3", "8/2020", 3},
        {15, 2021, 41, 2, "", "15/2021/N2", 1},
        {16, 2021, 40, 1, "3", "16/2021/N1/4", 4},
    };
    int klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ksiega);
        // KsiegaGlowna written for one case must not reach the next, where an empty text means
        // that the variable does not exist.
        variables_.ClearAll();
        if (!c.ksiegaGlowna.empty())
            variables_.WriteAsString("Firma", "KsiegaGlowna", c.ksiegaGlowna);
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (?, ?, ?, ?, ?)",
             {Variant(++klucz), Variant(c.rok), Variant(c.zaklad), Variant(c.numer), Variant(c.noworodek)});
        dm_->NumeryRuchuSzpitalnego.QuickExecSQL("SELECT * FROM NumeryRuchuSzpitalnego WHERE KluczDanych = ?", {},
                                                 {Variant(klucz)});
        EXPECT_EQ(dm_->NumeryRuchuSzpitalnego.FieldByName("Ksiega").AsString(), c.ksiega);
        EXPECT_EQ(dm_->NumeryRuchuSzpitalnego.FieldByName("NrKsiegiGlownej").AsInteger(), c.glowna);
    }
    // The number at the start of an edit; 0 after an append.
    dm_->NumeryRuchuSzpitalnego.Edit();
    // The last case is still open, so 16 is the number the edit began with. Typing 17 and saving
    // it does not change NrSzpitalny, which lets the number before the edit be compared with the
    // new one.
    EXPECT_EQ(dm_->NrSzpitalny, 16);
    dm_->NumeryRuchuSzpitalnego.FieldByName("NUMER").SetAsInteger(17);
    dm_->NumeryRuchuSzpitalnegoZapisz();
    EXPECT_EQ(dm_->NrSzpitalny, 16);
    EXPECT_EQ(Value("SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = 5").AsInteger(), 17);
    dm_->NumeryRuchuSzpitalnego.Append();
    EXPECT_EQ(dm_->NrSzpitalny, 0);
}

// A number another entry of the book holds (typed, or taken by another
// workstation meanwhile) is refused in words, the entry kept as typed.
TEST_F(RuchSzpitalny, ANumberTakenInTheBookIsRefusedInWords)
{
    // The stay book: entry 2 changed to entry 1's number.
    for (const auto& [klucz, numer] : {std::pair{1, 7}, std::pair{2, 8}})
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (?, 2026, 40, ?, 0)",
             {Variant(klucz), Variant(numer)});
    TQelClientDataSet& n = dm_->NumeryRuchuSzpitalnego;
    n.QuickExecSQL("SELECT * FROM NumeryRuchuSzpitalnego WHERE KluczDanych = 2");
    n.Edit();
    n.FieldByName("NUMER").SetAsInteger(7);
    // The ward book: a new row of stay 500 given stay 400's number.
    StoredWard("", "", 400);
    NewWard(500, 1, At(2026, 3, 1, 9));
    // The number StoredWard gave to stay 400, 400 * 10 + 1, so the ward row collides in the same
    // book and year.
    dm_->RuchOddzialowy.FieldByName("NUMER").SetAsInteger(4001);
    // Both data sets are left with an unsaved change at once, and each is saved by its own method.
    // The same message is expected from the two books.
    const std::pair<TQelClientDataSet*, std::function<void()>> saves[] = {
        {&n, [this] { dm_->NumeryRuchuSzpitalnegoZapisz(); }},
        {&dm_->RuchOddzialowy, [this] { dm_->RuchOddzialowyZapisz(); }},
    };
    for (const auto& [ds, save] : saves) {
        SCOPED_TRACE(ds == &n ? "stay book" : "ward book");
        try {
            save();
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Istnieje pozycja księgi o podanym numerze");
        }
        // The data set has to stay in edit or insert with the typed number, so that the user can
        // correct it and save again.
        EXPECT_NE(ds->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(ds->FieldByName("NUMER").AsInteger(), ds == &n ? 7 : 4001);
    }
    // The inner query puts the numbers in order before they are joined, so the text does not
    // depend on the order in which rows are read. "7;8" shows that entry 2 kept its number.
    EXPECT_EQ(Value("SELECT LIST(NUMER, ';') FROM (SELECT NUMER FROM NUMERYRUCHUSZPITALNEGO ORDER BY NUMER)").AsString(),
              "7;8");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY WHERE POBYT = 500").AsInteger(), 0);
}

TEST_F(RuchSzpitalny, NfzStatusOfTheStay)
{
    struct Case {
        const char* status;   // null: no history row
        std::string opis;
        std::string data;
    };
    // The date in the text and in DataStatusu is that of the last sending. A stay without a
    // history row has a text but no date, while the unknown status "XX" has a date but an empty
    // text.
    const Case cases[] = {
        {nullptr, "Pobyt nie był wysyłany do NFZ", "-"},
        {"WS", "Pobyt wysłany do NFZ dnia 2026-02-20", "2026-02-20 11:00:00"},
        {"PS", "Pobyt wysłany do NFZ i potwierdzony dnia 2026-02-20", "2026-02-20 11:00:00"},
        {"WR", "Rozliczenie wysłane do NFZ dnia 2026-02-20", "2026-02-20 11:00:00"},
        {"PR", "Rozliczenie potwierdzone z dniem 2026-02-20", "2026-02-20 11:00:00"},
        {"XX", "", "2026-02-20 11:00:00"},
    };
    int klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        ++klucz;
        // Each case gets its own stay, 601 to 606, so the history of one never answers for
        // another. The second is also marked as cancelled, to see OpisAnulowania.
        const int pobyt = 600 + klucz;
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, ANULOWANO, WYP_TRYB) VALUES (?, ?, 1, ?, '9')",
             {Variant(klucz), Variant(pobyt), Variant(std::string(klucz == 2 ? "T" : "N"))});
        if (c.status) {
            // OSTATNI_LP_NFZ 2 points at the item of the history with LP 2, inserted next, and the
            // reply held there is the source of Problem_NFZ.
            Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, OSTATNIO_WYSLANE, OSTATNI_LP_NFZ) "
                 "VALUES (?, 1, ?, 0, ?, ?, 2)",
                 {Variant(100 + klucz), Variant(pobyt), Variant(std::string(c.status)),
                  Variant::FromDateTime(At(2026, 2, 20, 11))});
            Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, XML) VALUES (?, 2, ?)",
                 {Variant(100 + klucz),
                  Variant(std::string("<nfz:odpowiedz><nfz:problem kod=\"E01\" opis=\"Brak PESEL\"/></nfz:odpowiedz>"))});
        }
        OpenRecord(klucz);
        auto& d = dm_->DaneRuchuSzpitalnego;
        EXPECT_EQ(d.FieldByName("StatusNFZ").AsString(), c.status ? c.status : "");
        EXPECT_EQ(d.FieldByName("OpisStatusuNFZ").AsString(), c.opis);
        EXPECT_EQ(Stamp(d.FieldByName("DataStatusu").IsNull() ? 0 : d.FieldByName("DataStatusu").AsDateTime()),
                  c.data);
        // Every history row carries the same reply with a problem, yet its text is shown only for
        // status PS. For the others the field stays empty.
        EXPECT_EQ(d.FieldByName("Problem_NFZ").AsString(),
                  std::string(c.status ? c.status : "") == "PS" ? "Kod: E01, Opis: Brak PESEL" : "");
        EXPECT_EQ(d.FieldByName("OpisAnulowania").AsString(), klucz == 2 ? "Anulowano" : "");
        EXPECT_EQ(d.FieldByName("Wyp_tryb_kod").AsString(), "9");
    }
    // Batch processing computes no status and no code descriptions.
    Exec("UPDATE DANERUCHUSZPITALNEGO SET CHOROBAZAS1 = 'A01' WHERE KLUCZ = 3");
    Exec("INSERT INTO ICD_10 (ROZDZIAL, KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('I', 'A01', NULL, NULL, 'Dur brzuszny')");
    // Record 3 is the PS case, the one that has a status text and a problem text. Its empty fields
    // after the next opening can therefore only come from the batch state.
    OpenRecord(3);
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("OpisChZas1").AsString(), "Dur brzuszny");
    // The state is kept by the data set and is set before the record is opened again, because the
    // calculated fields are worked out as the row is read.
    dm_->DaneRuchuSzpitalnego.GetQelDataSetCustomState().WriteAsBoolean("STAN", "PRZETWARZANIE", true);
    OpenRecord(3);
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("OpisStatusuNFZ").AsString(), "");
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("Problem_NFZ").AsString(), "");
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.FieldByName("OpisChZas1").AsString(), "");
}

TEST_F(RuchSzpitalny, PersonsOfTheRecord)
{
    // Person 5 admits and person 6 discharges. Each key is looked up in OSOBY, and the full name
    // puts the surname first, "Lis Ewa".
    StoredRecord(1, ", PRZ_OSOBA, WYP_OSOBA", ", 5, 6");
    OpenRecord(1);
    auto& d = dm_->DaneRuchuSzpitalnego;
    EXPECT_EQ(d.FieldByName("Prz_osobyNazwImie").AsString(), "Lis Ewa");
    EXPECT_EQ(d.FieldByName("Prz_osobypesel").AsString(), "70010112345");
    EXPECT_EQ(d.FieldByName("Prz_osobysymbol").AsString(), "L-5");
    EXPECT_EQ(d.FieldByName("Wyp_osobyNazwisko").AsString(), "Wrona");
    EXPECT_EQ(d.FieldByName("Wyp_osobyImie").AsString(), "Adam");
    EXPECT_EQ(d.FieldByName("Wyp_osobyNazwImie").AsString(), "Wrona Adam");
}

// Follows one save from the edit to the stored NFZ result, then the same save with each of the two
// flags that switch the questions and the check off, and at the end a delete, which those flags do
// not ease.
TEST_F(RuchSzpitalny, SavingARecordAsksTheVisitObjectAndStoresTheNfzTest)
{
    StoredRecord(1, ", CHOROBAZAS1", ", 'I21.0'");
    OpenRecord(1);
    auto& d = dm_->DaneRuchuSzpitalnego;
    d.Edit();
    // Set by the start of the edit and cleared by the visit object after the post, so it is up for
    // as long as the record is being changed.
    EXPECT_TRUE(visit_->TestyWToku);
    // The dot at the end is dropped before the save. The check is also given "I21.1", so the code
    // is put right before it is tested, not only before it is stored.
    d.FieldByName("CHOROBAZAS1").SetAsString("I21.1.");
    dm_->DaneRuchuSzpitalnegoZapisz();
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/500/0 nfz pytanie", "afterpost rozliczenie odswiezanie wtoku"}));
    EXPECT_FALSE(visit_->TestyWToku);
    EXPECT_EQ(checks_.seen, (std::vector<std::string>{"Kowalski|500||I21.1"}));
    EXPECT_EQ(Text("SELECT CHOROBAZAS1 FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1"), "I21.1");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1"), "5004;5010");
    EXPECT_EQ(Stamp(Value("SELECT SPRAWDZONO_NFZ FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1").AsDateTime()),
              "2026-03-02 10:00:05");
    // The visit object shows the diagnosis just saved, without being opened again.
    EXPECT_EQ(visit_->FieldByName("Rozpoznanie").AsString(), "I21.1");

    // While the module handles the NFZ results nothing is asked or tested.
    visit_->calls.clear();
    checks_.seen.clear();
    // New codes and a new time are set so that a check made by mistake would replace the stored
    // "5004;5010" and 10:00:05.
    checks_.codes = "9999";
    now_ = At(2026, 3, 3, 12);
    // One flag is on in each pass and the other off, so each is shown to be enough alone. The mode
    // goes to "1" and then "2", which proves that both saves were written.
    for (bool inwentaryzacja : {false, true}) {
        dm_->ObslugaBledowDlaNFZ = !inwentaryzacja;
        dm_->InwentaryzacjaNoworoczna = inwentaryzacja;
        d.Edit();
        d.FieldByName("WYP_TRYB").SetAsString(inwentaryzacja ? "2" : "1");
        dm_->DaneRuchuSzpitalnegoZapisz();
    }
    EXPECT_TRUE(visit_->calls.empty());
    EXPECT_TRUE(checks_.seen.empty());
    EXPECT_EQ(Text("SELECT WYP_TRYB FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1"), "2");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1"), "5004;5010");
    EXPECT_EQ(Stamp(Value("SELECT SPRAWDZONO_NFZ FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 1").AsDateTime()),
              "2026-03-02 10:00:05");
    // Deleting still runs every check.
    dm_->InwentaryzacjaNoworoczna = false;
    // The flag that silences a save is on during the delete, and the settled stay still refuses
    // it.
    dm_->ObslugaBledowDlaNFZ = true;
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'O', 500, 40, 1)");
    try {
        dm_->DaneRuchuSzpitalnegoUsun();
        ADD_FAILURE() << "deleted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Pacjent został rozliczony finansowo");
    }
    Exec("DELETE FROM SKL_WYK_PROD_MED");
    dm_->DaneRuchuSzpitalnegoUsun();
    // Only one entry, although the delete was tried twice: the refusal for a settled stay comes
    // before the visit object is asked at all.
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"delete 1/500/0 nfz"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DANERUCHUSZPITALNEGO").AsInteger(), 0);
}

// The checks before an edit are the lock of the stay, the refusal of the visit object and the
// question about a settled stay. Each of them must leave the record browsing when it stops the
// edit.
TEST_F(RuchSzpitalny, GuardsOfTheStayRecord)
{
    StoredRecord(1);
    OpenRecord(1);
    auto& d = dm_->DaneRuchuSzpitalnego;
    // Held by another user.
    visit_->available = false;
    visit_->holder = "Wrona Adam";
    try {
        d.Edit();
        ADD_FAILURE() << "edited";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Dane zablokowane przez : Wrona Adam");
    }
    EXPECT_EQ(d.State(), TDataSetState::dsBrowse);
    visit_->available = true;
    // The visit object's refusal.
    visit_->refuseEdit = "Dane zostały wysłane do NFZ !";
    EXPECT_THROW(d.Edit(), std::exception);
    EXPECT_EQ(d.State(), TDataSetState::dsBrowse);
    visit_->refuseEdit.clear();
    // A settled stay asks; No stops silently, Yes edits.
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'O', 500, 40, 1)");
    // The answers are used up in turn: No for the first edit, Yes for the second. No ends in
    // SilentAbort, which a caller can tell from an error that has to be shown.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_THROW(d.Edit(), SilentAbort);
    EXPECT_EQ(d.State(), TDataSetState::dsBrowse);
    d.Edit();
    EXPECT_EQ(d.State(), TDataSetState::dsEdit);
    EXPECT_EQ(answers_->questions, (std::vector<std::string>(2, "Pacjent został rozliczony finansowo\n\rCzy "
                                                                "kontynuować pracę ?")));
    // With false the cancel keeps the record open, and it lowers TestyWToku just as a finished
    // save does.
    dm_->DaneRuchuSzpitalnegoAnuluj(false);
    EXPECT_FALSE(visit_->TestyWToku);
    EXPECT_TRUE(d.Active());

    // The refusals of a delete, in their order.
    struct Case {
        std::vector<std::string> fixture;
        std::string message;
    };
    // The settlement row inserted above stays for both cases. In the first the message about
    // medical events wins over it, and the second, with no row of its own, is stopped by the
    // settlement alone.
    const Case cases[] = {
        {{"INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, GLOWNY_TYP, GLOWNY_KLUCZ) VALUES (1, 1, 'RSP', '500')"},
         "Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych"},
        {{}, "Pacjent został rozliczony finansowo"},
    };
    for (const Case& c : cases) {
        for (const std::string& sql : c.fixture)
            Exec(sql);
        try {
            dm_->DaneRuchuSzpitalnegoUsun();
            ADD_FAILURE() << "deleted";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Takes away the row of the first case so that the second is not refused for the same
        // reason.
        Exec("DELETE FROM ZDARZENIA_MEDYCZNE");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM DANERUCHUSZPITALNEGO").AsInteger(), 1);
        // The row must also remain in the open data set, not only in the database, after a refused
        // delete.
        EXPECT_EQ(d.RecordCount(), 1);
    }
}

// A module without its visit object can ask nobody for leave, so each way of changing the two
// tables has to end in an Error, with the stored rows left as they were.
TEST_F(RuchSzpitalny, WithoutAVisitObjectNothingIsWritten)
{
    StoredRecord(1);
    StoredWard();
    dm_->objDaneWizyty = nullptr;
    OpenRecord(1);
    EXPECT_THROW(dm_->DaneRuchuSzpitalnego.Edit(), Error);
    EXPECT_EQ(dm_->DaneRuchuSzpitalnego.State(), TDataSetState::dsBrowse);
    EXPECT_THROW(dm_->DaneRuchuSzpitalnegoUsun(), Error);
    // The append itself works without a visit object; it is the save that is refused.
    NewRecord(2, At(2026, 3, 1));
    EXPECT_THROW(dm_->DaneRuchuSzpitalnegoZapisz(), Error);
    OpenWard();
    EXPECT_THROW(dm_->RuchOddzialowy.Edit(), Error);
    EXPECT_THROW(dm_->RuchOddzialowyUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DANERUCHUSZPITALNEGO").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY").AsInteger(), 1);
}

// --- the ward rows -----------------------------------------------------------

TEST_F(RuchSzpitalny, WardDeletionRefusalsInOrder)
{
    StoredWard(", LOZKO", ", 15");
    SetBed(15, "Z", 1);
    // Each fixture adds to the earlier ones; the first that applies wins.
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO ZWOLNIENIA (LP, NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, DLAKOGO, LEKARZ) VALUES (1, 1, 1, 500, 40, 1, 1, 1)",
         "Pacjentowi wystawiono zwolnienie"},
        {"INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 500, 40, 1)",
         "Pacjentowi wystawiono receptę"},
        {"INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, PROCEDURA) VALUES "
         "(1, 1, 500, 40, 1, 'B', 'B', 7)",
         "Są procedury wykonane podczas wizyty"},
        {"INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 500, 40, 1)",
         "Są zlecenia / skierowania wystawione podczas wizyty"},
        {"INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 500, 40, 1)",
         "Są świadczenia NFZ zarejestrowane w trakcie wizyty"},
        {"INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'O', 500, 40, 1)",
         "Pacjent został rozliczony finansowo"},
        {"INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, GLOWNY_TYP, GLOWNY_KLUCZ) VALUES (1, 1, 'RSP', '500')",
         "Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych"},
    };
    OpenWard();
    // The rows pile up and the newest reason is reported every time, so the list runs from the
    // check made last to the one made first. A stay sent as a medical event is reported before all
    // the others.
    for (const auto& [sql, message] : cases) {
        Exec(sql);
        try {
            dm_->RuchOddzialowyUsun();
            ADD_FAILURE() << "deleted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY").AsInteger(), 1);
        // A refused delete must not have freed the bed, which is otherwise released together with
        // the row.
        EXPECT_EQ(Bed(15), "Z/1");
    }
    // Rows of another visit of the ward and a plain examination entry are no reason.
    for (const char* t : {"ZDARZENIA_MEDYCZNE", "SKL_WYK_PROD_MED", "SWIADCZENIA_PACJENTA", "ZLECENIA",
                          "NAGLOWEKRECEPTY", "ZWOLNIENIA"})
        Exec(std::string("DELETE FROM ") + t);
    // The history row stays, but without a procedure it no longer counts as one performed during
    // the visit.
    Exec("UPDATE HISTORIA SET PROCEDURA = NULL");
    // An order of the same stay and ward but of visit 2. The row being deleted is of visit 1, so
    // the order does not hold it back.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (2, 1, 500, 40, 2)");
    visit_->calls.clear();
    dm_->RuchOddzialowyUsun();
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"delete 1/500/1 nfz"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY").AsInteger(), 0);
    EXPECT_EQ(Bed(15), "W/-");
}

TEST_F(RuchSzpitalny, BedsFollowTheWardRow)
{
    struct Case {
        const char* name;
        int przed;          // bed of the stored row, 0 none
        int po;             // bed saved, 0 cleared
        int holder12;       // who holds bed 12 before the save
        std::string bed12, bed15;
    };
    // Bed 12 is released only if the patient of this stay still holds it: in the last case it
    // already belongs to patient 2 and stays "Z/2", while bed 15 is taken as usual. An unchanged
    // bed is left alone, and a cleared one is freed without another being taken.
    const Case cases[] = {
        {"moved", 12, 15, 1, "W/-", "Z/1"},
        {"unchanged", 12, 12, 1, "Z/1", "W/-"},
        {"cleared", 12, 0, 1, "W/-", "W/-"},
        {"first bed", 0, 15, 0, "W/-", "Z/1"},
        {"old bed taken by another patient meanwhile", 12, 15, 2, "Z/2", "Z/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM RUCHODDZIALOWY");
        // The bed table is set by hand for each case, since the ward row is stored by SQL and so
        // takes no bed itself.
        SetBed(12, c.holder12 ? "Z" : "W", c.holder12);
        SetBed(15, "W", 0);
        if (c.przed)
            StoredWard(", LOZKO", ", " + IntToStr(c.przed));
        else
            StoredWard();
        OpenWard();
        auto& r = dm_->RuchOddzialowy;
        r.Edit();
        // The module remembers the bed and the book number when the edit starts, and 0 means that
        // there was no bed. The save needs the old bed because the row itself then holds only the
        // new one.
        EXPECT_EQ(dm_->LozkoPrzedEdycja(), c.przed);
        EXPECT_EQ(dm_->NrOddzialowy, 5001);
        if (c.po)
            r.FieldByName("LOZKO").SetAsInteger(c.po);
        else
            r.FieldByName("LOZKO").Clear();
        dm_->RuchOddzialowyZapisz();
        EXPECT_EQ(Bed(12), c.bed12);
        EXPECT_EQ(Bed(15), c.bed15);
    }
    // With the NFZ results handled no bed changes and nothing is tested.
    dm_->ObslugaBledowDlaNFZ = true;
    visit_->calls.clear();
    checks_.seen.clear();
    checks_.codes = "9999";
    now_ = At(2026, 3, 4, 12);
    auto& r = dm_->RuchOddzialowy;
    r.Edit();
    r.FieldByName("LOZKO").SetAsInteger(12);
    // In this mode the 0 is stored as it is. An ordinary save turns it into null, as the test of
    // saving a ward row shows.
    r.FieldByName("PRZ_OSOBA").SetAsInteger(0);
    dm_->RuchOddzialowyZapisz();
    EXPECT_EQ(Bed(12), "Z/2");
    EXPECT_EQ(Bed(15), "Z/1");
    EXPECT_TRUE(visit_->calls.empty());
    EXPECT_TRUE(checks_.seen.empty());
    EXPECT_EQ(Text("SELECT PRZ_OSOBA FROM RUCHODDZIALOWY"), "0");
    // The result and its time are still those of the last save in the loop above, made with the
    // clock at 10:00.
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5004;5010");
    EXPECT_EQ(Stamp(Value("SELECT SPRAWDZONO_NFZ FROM RUCHODDZIALOWY").AsDateTime()), "2026-03-02 10:00:05");
    // Deleting frees the bed before the row goes.
    dm_->ObslugaBledowDlaNFZ = false;
    // The row now names bed 12, while the bed table still has patient 2 there and patient 1 in bed
    // 15. Both beds are emptied by hand so that the next save starts from a known state.
    SetBed(12, "W", 0);
    SetBed(15, "W", 0);
    r.Edit();
    r.FieldByName("LOZKO").SetAsInteger(15);
    dm_->RuchOddzialowyZapisz();
    EXPECT_EQ(Bed(12), "W/-");
    EXPECT_EQ(Bed(15), "Z/1");
    dm_->RuchOddzialowyUsun();
    EXPECT_EQ(Bed(15), "W/-");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY").AsInteger(), 0);
}

// The register of beds reads what the ward movement wrote: the placed
// patient's bed shows taken and cannot be deleted; once the stay leaves it
// the bed is free and goes.
TEST_F(RuchSzpitalny, TheRegisterOfBedsShowsThePlacedPatient)
{
    // The register goes from building to room to bed. Beds 12 and 15 were inserted for building
    // 'A' and room '3', so both need a row before the register can reach them.
    Exec("INSERT INTO BUDYNKI (IDENT, NAZWA) VALUES ('A', 'Budynek A')");
    Exec("INSERT INTO LOKALE (BUDYNEK, IDENT, NAZWA, GRUPA) VALUES ('A', '3', 'Sala 3', 'O')");
    StoredWard();
    OpenWard();
    auto& r = dm_->RuchOddzialowy;
    r.Edit();
    r.FieldByName("LOZKO").SetAsInteger(15);
    dm_->RuchOddzialowyZapisz();
    // A second module on the same system. It shares nothing with the ward movement but the
    // database, so it sees only what the save above has written.
    TdmLozka rejestr(*system_);
    rejestr.BudynkiOtworz();
    ASSERT_TRUE(rejestr.Lokale.Locate("IDENT", {Variant("3")}));
    ASSERT_TRUE(rejestr.Lozka.Locate("NUMER", {Variant("15")}));
    EXPECT_EQ(rejestr.OpisBiezacegoLozka().Tekst, "Łóżko nr 15, , Zajęte");
    try {
        rejestr.LozkaUsun();
        ADD_FAILURE() << "the bed of a placed patient was deleted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Na łóżku leży pacjent");
    }
    EXPECT_EQ(Bed(15), "Z/1");
    dm_->RuchOddzialowyUsun();
    // The beds are read again because the register still holds the row as it was when the patient
    // lay there.
    rejestr.LozkaOtworz();
    ASSERT_TRUE(rejestr.Lozka.Locate("NUMER", {Variant("15")}));
    EXPECT_EQ(rejestr.OpisBiezacegoLozka().Tekst, "Łóżko nr 15, , Wolne");
    rejestr.LozkaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOZKA WHERE KLUCZ = 15").AsInteger(), 0);
}

TEST_F(RuchSzpitalny, SavingAWardRowNormalisesTestsAndAsks)
{
    StoredWard(", PRZ_OSOBA, WYP_OSOBA, CHOROBAZAS1", ", 5, 6, 'J18'");
    OpenWard();
    auto& r = dm_->RuchOddzialowy;
    r.Edit();
    r.FieldByName("PRZ_OSOBA").SetAsInteger(0);
    // The dot at the end goes here as it does for the stay record, and the check below is given
    // "J18.9" as the diagnosis of the ward row.
    r.FieldByName("CHOROBAZAS1").SetAsString("J18.9.");
    dm_->RuchOddzialowyZapisz();
    EXPECT_EQ(visit_->calls,
              (std::vector<std::string>{"edit 1/500/1 nfz pytanie", "afterpost rozliczenie odswiezanie wtoku"}));
    // The 0 typed for the admitting person became null. COALESCE gives -1 for null, so a stored 0
    // would be told apart from it.
    EXPECT_EQ(Text("SELECT COALESCE(PRZ_OSOBA, -1) FROM RUCHODDZIALOWY"), "-1");
    EXPECT_EQ(Text("SELECT WYP_OSOBA FROM RUCHODDZIALOWY"), "6");
    EXPECT_EQ(Text("SELECT CHOROBAZAS1 FROM RUCHODDZIALOWY"), "J18.9");
    EXPECT_EQ(checks_.seen, (std::vector<std::string>{"Kowalski|500|J18.9|"}));
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5004;5010");
    EXPECT_EQ(Stamp(Value("SELECT SPRAWDZONO_NFZ FROM RUCHODDZIALOWY").AsDateTime()), "2026-03-02 10:00:05");
    EXPECT_EQ(visit_->FieldByName("Rozpoznanie").AsString(), "J18.9");
    // Imported rows skip the NFZ test.
    checks_.seen.clear();
    dm_->ImportZZewnatrz = true;
    r.Edit();
    r.FieldByName("WYP_OSOBA").SetAsInteger(5);
    dm_->RuchOddzialowyZapisz();
    EXPECT_TRUE(checks_.seen.empty());
    // The lock and the settled stay.
    visit_->available = false;
    visit_->holder = "Wrona Adam";
    try {
        r.Edit();
        ADD_FAILURE() << "edited";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Dane zablokowane przez : Wrona Adam");
    }
    visit_->available = true;
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'O', 500, 40, 1)");
    // No answer was scripted, and the question then counts as answered No, so the edit ends
    // silently.
    EXPECT_THROW(r.Edit(), SilentAbort);
    EXPECT_EQ(r.State(), TDataSetState::dsBrowse);
    // A single question in the whole test: the earlier edits, made while the stay was not settled,
    // asked nothing.
    EXPECT_EQ(answers_->questions,
              (std::vector<std::string>{"Pacjent został rozliczony finansowo\n\rCzy kontynuować pracę ?"}));
}

// On a new ward row the staging is completed from the same patient's earlier stay on that ward, if
// no more than 60 days lie between that discharge and this admission: 60 days still count, 61 do
// not.
TEST_F(RuchSzpitalny, StagingIsTakenFromARecentStayOnTheSameWard)
{
    struct Case {
        int dniPrzed;
        std::string tumor, stopien, nazwa;
    };
    // The earlier stay: T2, no stage, examination "TK"; the new row has stage "IIa" of its own.
    for (const Case& c : {Case{30, "T2", "IIa", "TK"}, Case{60, "T2", "IIa", "TK"}, Case{61, "", "IIa", ""}}) {
        SCOPED_TRACE(c.dniPrzed);
        Exec("DELETE FROM RUCHODDZIALOWY");
        const TDateTime przyjecie = At(2026, 3, 1, 9);
        // The extra values are plain text in the statement, so the discharge is first null and is
        // set by the update below, where the date can be a parameter. The admission is put five
        // days before it.
        StoredWard(", WYP_DATA, NWT_TUMOR, NWT_STOPIEN, NWT_I_NAZWA", ", NULL, 'T2', '', 'TK'", 400, 1, 1,
                   przyjecie - c.dniPrzed - 5);
        Exec("UPDATE RUCHODDZIALOWY SET WYP_DATA = ? WHERE POBYT = 400",
             {Variant::FromDateTime(przyjecie - c.dniPrzed)});
        // Another patient's stay on the ward gives nothing.
        StoredWard(", WYP_DATA, NWT_NODULES", ", NULL, 'N1'", 401, 1, 2, przyjecie - 10);
        Exec("UPDATE RUCHODDZIALOWY SET WYP_DATA = ? WHERE POBYT = 401", {Variant::FromDateTime(przyjecie - 5)});
        NewWard(500, 1, przyjecie);
        // The stage typed in the new row has to survive: only fields left empty are filled, and
        // the earlier stay's empty stage does not wipe it out.
        dm_->RuchOddzialowy.FieldByName("NWT_STOPIEN").SetAsString("IIa");
        dm_->RuchOddzialowyZapisz();
        EXPECT_EQ(Text("SELECT NWT_TUMOR FROM RUCHODDZIALOWY WHERE POBYT = 500"), c.tumor.empty() ? "-" : c.tumor);
        EXPECT_EQ(Text("SELECT NWT_STOPIEN FROM RUCHODDZIALOWY WHERE POBYT = 500"), c.stopien);
        EXPECT_EQ(Text("SELECT NWT_I_NAZWA FROM RUCHODDZIALOWY WHERE POBYT = 500"), c.nazwa.empty() ? "-" : c.nazwa);
        EXPECT_EQ(Text("SELECT NWT_NODULES FROM RUCHODDZIALOWY WHERE POBYT = 500"), "-");
    }
}

TEST_F(RuchSzpitalny, WardBookYearFollowsTheHospitalDay)
{
    struct Case {
        const char* doba;   // null: no variable
        TDateTime przyjecie;
        int rok;
    };
    // DobaSzpitalna is the start of the hospital day as a fraction of a day: 0.3 is 07:12 and 0.25
    // is 06:00. An admission before it belongs to the previous day, so 00:30 on 1 January 2026
    // goes to the book of 2025, while 06:00 sharp with 0.25 is already 2026. Without the variable
    // the calendar day decides.
    const Case cases[] = {
        {"0.3", At(2026, 1, 1, 0, 30), 2025},
        {"0.3", At(2026, 1, 1, 8), 2026},
        {nullptr, At(2026, 1, 1, 0, 30), 2026},
        {"0.25", At(2026, 1, 1, 5, 30), 2025},
        {"0.25", At(2026, 1, 1, 6), 2026},   // the hospital day's first minute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Stamp(c.przyjecie));
        variables_.ClearAll();
        if (c.doba)
            variables_.WriteAsString("Domyslne", "DobaSzpitalna", c.doba);
        // Setting PRZ_DATA is enough for the year, so nothing is saved and the cancel below lets
        // the next case use the same stay and visit again.
        NewWard(500, 1, c.przyjecie);
        EXPECT_EQ(dm_->RuchOddzialowy.FieldByName("ROK").AsInteger(), c.rok);
        dm_->RuchOddzialowyAnuluj(true);
    }
    EXPECT_EQ(RokDobySzpitalnej(At(2026, 1, 1, 0, 30), 0.3), 2025);
}

TEST_F(RuchSzpitalny, CalculatedFieldsOfAWardRow)
{
    struct Case {
        int godziny;
        const char* tryb;
        std::string przed, po;
    };
    Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY) VALUES (70, 500, 40, 1, "
         "?, ?)",
         {Variant::FromDateTime(At(2026, 3, 1, 12)), Variant::FromDateTime(At(2026, 3, 2, 12))});
    // The hours run from the admission on 1 March at 09:00. Exactly 24 hours already counts as a
    // death after a day, 20 hours as one before it, and a discharge of mode "1" marks neither
    // field even after 30 hours.
    for (const Case& c : {Case{20, "9", "X", ""}, Case{24, "9", "", "X"}, Case{30, "9", "", "X"}, Case{30, "1", "", ""}}) {
        SCOPED_TRACE(c.godziny);
        Exec("DELETE FROM RUCHODDZIALOWY");
        StoredWard(", WYP_DATA, WYP_TRYB, LEKARZ, LOZKO, PRZEPUSTKA", ", NULL, '" + std::string(c.tryb) + "', 5, 12, 70");
        Exec("UPDATE RUCHODDZIALOWY SET WYP_DATA = ?", {Variant::FromDateTime(At(2026, 3, 1, 9) + c.godziny / 24.0)});
        OpenWard();
        auto& r = dm_->RuchOddzialowy;
        EXPECT_EQ(r.FieldByName("ZgonPrzed24g").AsString(), c.przed);
        EXPECT_EQ(r.FieldByName("ZgonPo24g").AsString(), c.po);
        EXPECT_EQ(r.FieldByName("Ksiega").AsString(), "5001/2026");
        EXPECT_EQ(r.FieldByName("OsobyNazwImie").AsString(), "Lis Ewa");
        EXPECT_EQ(r.FieldByName("OsobyGrupaSpec").AsString(), "CH");
        // The pass is found through the ward row's PRZEPUSTKA, key 70, and is added after the
        // building, room and bed.
        EXPECT_EQ(r.FieldByName("OpisLozka").AsString(),
                  "A, sala 3, łóżko 12, Przepustka od 2026-03-01 12:00, powrót 2026-03-02 12:00");
        EXPECT_EQ(r.FieldByName("NrJednostki").AsString(), "001");
        EXPECT_EQ(r.FieldByName("KodOddzNFZ").AsString(), "4000");
        EXPECT_EQ(r.FieldByName("NazwaOddzialu").AsString(), "Oddział wewnętrzny");
    }
    // The discharging doctor: who ordered the discharge or the transfer from
    // the discharge's moment to a day after it.
    Exec("UPDATE RUCHODDZIALOWY SET STAN = 'Z', WYP_DATA = ?", {Variant::FromDateTime(At(2026, 3, 2, 15))});
    struct Lekarz {
        TDateTime zlecenie;
        const char* typ;
        std::string wypisujacy;   // Lekarz_wyp|Lekarz_wyp_NazwImie|Lekarz_wyp_symbol
    };
    // The discharge is on 2 March at 15:00, so an order counts from that very moment until 15:00
    // the next day: 14:59 on the 3rd is in, 15:01 is out, and so is one a minute before the
    // discharge. Types "O" and "Z" count, "B" does not, even within the window.
    const Lekarz lekarze[] = {
        {At(2026, 3, 2, 15), "O", "6|Wrona Adam|L-6"},
        {At(2026, 3, 2, 21, 30), "Z", "6|Wrona Adam|L-6"},
        {At(2026, 3, 3, 14, 59), "O", "6|Wrona Adam|L-6"},
        {At(2026, 3, 3, 15, 1), "O", "||"},
        {At(2026, 3, 2, 14, 59), "O", "||"},
        {At(2026, 3, 2, 16), "B", "||"},
    };
    for (const Lekarz& l : lekarze) {
        SCOPED_TRACE(Stamp(l.zlecenie) + " " + l.typ);
        // One order at a time, so that a doctor found for an earlier case cannot answer for this
        // one.
        Exec("DELETE FROM ZLECENIA");
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZLC_ZAKLAD, TYP, DATA, ZLC_OSOBA) VALUES "
             "(1, 1, 500, 40, ?, ?, 6)",
             {Variant(std::string(l.typ)), Variant::FromDateTime(l.zlecenie)});
        OpenWard();
        auto& r = dm_->RuchOddzialowy;
        EXPECT_EQ((r.FieldByName("Lekarz_wyp").IsNull() ? std::string() : r.FieldByName("Lekarz_wyp").AsString()) +
                      "|" + r.FieldByName("Lekarz_wyp_NazwImie").AsString() + "|" +
                      r.FieldByName("Lekarz_wyp_symbol").AsString(),
                  l.wypisujacy);
    }
}

// --- the passes --------------------------------------------------------------

TEST_F(RuchSzpitalny, PassesOfAWardStay)
{
    // The pass takes its stay, ward and visit from the current ward row, so the row must be stored
    // and opened before the first append.
    StoredWard();
    OpenWard();
    now_ = At(2026, 3, 2, 10);
    dm_->PrzepustkiOddzialuAppend();
    auto& p = dm_->PrzepustkiOddzialu;
    // A new pass starts at the clock's time and its expected return is a day later. Its key is
    // given at the append too, before any save.
    EXPECT_EQ(Stamp(FieldDate(p, "DATA_OD")), "2026-03-02 10:00:00");
    EXPECT_EQ(Stamp(FieldDate(p, "DO_KIEDY")), "2026-03-03 10:00:00");
    EXPECT_EQ(p.FieldByName("POBYT").AsInteger(), 500);
    EXPECT_EQ(p.FieldByName("ZAKLAD").AsInteger(), 40);
    EXPECT_EQ(p.FieldByName("WIZYTA").AsInteger(), 1);
    const std::int64_t pierwsza = p.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(pierwsza, 0);
    dm_->PrzepustkiOddzialuZapisz();
    EXPECT_EQ(p.FieldDefByName("DATA_OD").DisplayFormat, "yyyy-mm-dd HH:nn");

    // The checks of a pass, in their order.
    struct Case {
        TDateTime od, doKiedy, powrot;
        std::string message;
    };
    // A date of 0 clears the field. An expected return left empty is refused like one before the
    // leaving. 28 February is before the admission and before the first pass, and the admission is
    // reported. The last case fails although the first pass was due back on 3 March, because its
    // actual return is not entered yet.
    const Case cases[] = {
        {0, At(2026, 3, 5), 0, "Brak daty wyjścia na przepustkę"},
        {At(2026, 3, 5), At(2026, 3, 4), 0, "Przewidywany powrót wcześniejszy od wyjścia"},
        {At(2026, 3, 5), 0, 0, "Przewidywany powrót wcześniejszy od wyjścia"},
        {At(2026, 3, 5), At(2026, 3, 6), At(2026, 3, 4), "Powrót wcześniejszy od wyjścia"},
        {At(2026, 2, 28), At(2026, 3, 6), 0, "Wyjście na przepustkę przed przyjęciem na oddział"},
        {At(2026, 3, 5), At(2026, 3, 6), 0, "Wyjście przed końcem wcześniejszej przepustki"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dm_->PrzepustkiOddzialuAppend();
        for (const auto& [pole, data] : {std::pair{"DATA_OD", c.od}, {"DO_KIEDY", c.doKiedy}, {"DATA_DO", c.powrot}})
            if (data)
                p.FieldByName(pole).SetAsDateTime(data);
            else
                p.FieldByName(pole).Clear();
        try {
            dm_->PrzepustkiOddzialuZapisz();
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(p.State(), TDataSetState::dsInsert);
        dm_->PrzepustkiOddzialuAnuluj();
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRZEPUSTKIODDZIALU").AsInteger(), 1);

    // Back from the first pass, a second one; the first can no longer change.
    dm_->PrzepustkiOddzialuOtwarcie(500, 40, 1, true);
    p.Edit();
    // The real return closes the first pass at 18:00 on 2 March. Only then can the next one be
    // added from 4 March.
    p.FieldByName("DATA_DO").SetAsDateTime(At(2026, 3, 2, 18));
    p.FieldByName("TYP").SetAsInteger(1);
    dm_->PrzepustkiOddzialuZapisz();
    dm_->PrzepustkiOddzialuAppend();
    p.FieldByName("DATA_OD").SetAsDateTime(At(2026, 3, 4, 9));
    p.FieldByName("DO_KIEDY").SetAsDateTime(At(2026, 3, 4, 20));
    dm_->PrzepustkiOddzialuZapisz();
    dm_->PrzepustkiOddzialuOtwarcie(500, 40, 1, false);
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(p.FieldByName("KLUCZ").AsInteger(), pierwsza);
    EXPECT_EQ(p.FieldByName("Lp").AsInteger(), 1);
    // Only the latest pass may be changed. Ostatnia marks it, and editing the older one is refused
    // while a later one exists.
    EXPECT_FALSE(p.FieldByName("Ostatnia").AsBoolean());
    EXPECT_EQ(p.FieldByName("OpisTypu").AsString(), "Do innej placówki (szpital)");
    try {
        p.Edit();
        ADD_FAILURE() << "edited";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Istnieją późniejsze przepustki");
    }
    EXPECT_EQ(p.State(), TDataSetState::dsBrowse);
    p.Next();
    EXPECT_EQ(p.FieldByName("Lp").AsInteger(), 2);
    EXPECT_TRUE(p.FieldByName("Ostatnia").AsBoolean());
    EXPECT_EQ(p.FieldByName("OpisTypu").AsString(), "Do domu, ambulatorium, ...");
    p.Edit();
    EXPECT_EQ(p.State(), TDataSetState::dsEdit);
    dm_->PrzepustkiOddzialuAnuluj();
    // The cursor is still on the second pass, the latest one, so that is the row deleted and the
    // first remains.
    dm_->PrzepustkiOddzialuUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRZEPUSTKIODDZIALU").AsInteger(), 1);
}

TEST_F(RuchSzpitalny, MemoRecordsMapTheirTexts)
{
    StoredWard();
    // The text is divided into sections in brackets. A longer text has a section of its own named
    // group.field, as in [Inne.Rozpoznanie], and a short value is a name=value line within its
    // group, as TerminZgonu under [Zgon].
    Exec("UPDATE RUCHODDZIALOWY SET DANE = ?",
         {Variant(std::string("[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n[Zgon]\r\nTerminZgonu=1\r\n"
                             "[Pielegniarka.AlergieLeki]\r\nPenicylina\r\n"))});
    OpenWard();
    auto& m = dm_->RuchOddzialowyMemo;
    // Opening the ward row is enough to fill the memo record; the test loads nothing into it by
    // itself.
    EXPECT_EQ(m.FieldCount(), 11);
    EXPECT_EQ(m.FieldByName("Rozpoznanie").AsString(), "Zapalenie płuc");
    EXPECT_EQ(m.FieldByName("TerminZgonu").AsString(), "1");
    EXPECT_EQ(m.FieldByName("AlergieLeki").AsString(), "Penicylina");
    EXPECT_EQ(dm_->DaneRuchuSzpitalnegoMemo.FieldCount(), 1);
    // Compares addresses: the search by group and name must return the very field that the search
    // by name returns, not another with the same text.
    EXPECT_EQ(dm_->DaneRuchuSzpitalnegoMemo.FieldByIdent("Medyczne", "EfektyLeczenia"),
              &dm_->DaneRuchuSzpitalnegoMemo.FieldByName("EfektyLeczenia"));
}

} // namespace
