// The tables built from a patient's laboratory results: the flat table with
// one column per result field, the table by kind of test with one column per
// day, and the cross-table source by hour.
#include "dLaboratorium.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

// Runs the laboratory module on a database that SetUp fills with one laboratory, two patients, two
// forms and two procedures. A concept becomes a field along a chain of rows: procedure, set, form,
// concept, so the helpers store both ends of that chain. Tests that read result values store their
// results first and then call Build, which creates the fields, opens the list and copies it into
// the flat table, in that order. The table by kind and the cross-table source are filled by a
// further call after Build. Flat table fields are looked up by label, because the tests do not fix
// their names.
class WynikiLaboratorium : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the module below is built on system_ and Exec needs the
        // open database.
        RegisterDatabaseTest::SetUp();
        // Maps the unit code stored with a concept to its printed form: RBC is stored with "gdl",
        // so 4.5 is expected as "4.5 [g/dl]".
        params_.SetParamText("[JednostkiMiary]\r\ngdl=g/dl\r\n");
        formats_.SetParamText("[Display]\r\nDateFormat=dd-mm-yyyy\r\n");
        LaboratoriumContext c;
        c.Params = &params_;
        c.Formats = &formats_;
        c.ZakladUzytkownika = 10;
        dm_ = std::make_unique<TdmLaboratorium>(*system_, c);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Ewa')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'FGLU', 'Glukoza')");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 2)");
        // The concepts differ on purpose: RBC alone has a unit, WBC gets a value for patient 2
        // only, and OPIS is the memo, whose text sits in a section of its own in the result data.
        Concept(1, "HGB", "Hemoglobina", "N", "", 1);
        Concept(2, "RBC", "Erytrocyty", "C", "gdl", 1);
        Concept(3, "WBC", "Leukocyty", "N", "", 1);
        Concept(5, "OPIS", "Opis", "U", "", 1);
        Concept(4, "GLU", "Glukoza", "C", "", 2);
        Procedure(100, "Morfologia krwi", "L.MOR", "MORF");
        Procedure(101, "Glukoza", "L.GLU", "GLU");
    }
    // The module was given the addresses of params_ and formats_, so it is dropped while both
    // still exist.
    void TearDown() override { dm_.reset(); }

    void Concept(int klucz, const char* ident, const char* nazwa, const char* typ, const char* jm, int formatka)
    {
        // An empty unit is stored as NULL, not as an empty string.
        Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(ident), Variant(nazwa), Variant(typ), *jm ? Variant(jm) : Variant()});
        Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(formatka), Variant(klucz)});
    }
    void Procedure(int klucz, const char* nazwa, const char* mkpm, const char* zestaw)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, 'L', ?)",
             {Variant(klucz), Variant(nazwa), Variant(mkpm), Variant(mkpm), Variant(zestaw)});
        // Without this row the procedure does not belong to laboratory 10, the one the tests build
        // their fields for.
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (10, ?)", {Variant(klucz)});
    }
    // The stay is fixed at 1 and the order at 500, so results of both patients can be listed
    // together by that one order number.
    void Result(int klucz, int procedura, TDateTime data, const std::string& dane, int pacjent = 1)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, DATA, PROCEDURA, ZLECENIE, DANE, UWAGI) "
             "VALUES (?, ?, 1, ?, ?, 500, ?, 'uwagi')",
             {Variant(klucz), Variant(pacjent), Variant::FromDateTime(data), Variant(procedura), Variant(dane)});
    }
    void Build()
    {
        TQelOpenDataObject o;
        // Limits the list to patient 1, so the result of patient 2 from TwoDays stays out of the
        // tables.
        o.FieldByName("pacjent").SetAsInteger(1);
        dm_->UtworzTabeleBadan(10);
        dm_->WykazBadanOtworz(o);
        dm_->WykazDoTabeli();
    }
    // The flat table's field of a concept, found by its label.
    std::string Field(const char* nazwa)
    {
        for (const auto& def : dm_->WykazBadanWTabeli.FieldDefs())
            if (def.DisplayLabel == nazwa)
                return def.Name;
        // This failure does not stop the test; the caller goes on with an empty name, and its own
        // checks may then fail as well.
        ADD_FAILURE() << "no field " << nazwa;
        return {};
    }
    // Three results of the blood count on two days, a glucose late at night
    // and another patient's result.
    void TwoDays()
    {
        const TDateTime d1 = EncodeDate(2026, 3, 1), d2 = EncodeDate(2026, 3, 2);
        // A time is a fraction of a day: 10:20 is 620 / 1440.0. The divisor must stay a
        // floating-point number, as integer division would give 0, that is midnight.
        Result(1, 100, d1 + (10 * 60 + 20) / 1440.0,
               "[MEMDANE]\r\nHGB=13.5\r\nRBC=4.5\r\n[MEMDANE.OPIS]\r\n.bez uwag\r\n");
        // RBC is left out here, which gives the flat table a row with a NULL in a field that other
        // rows fill.
        Result(2, 100, d2 + (10 * 60 + 40) / 1440.0, "[MEMDANE]\r\nHGB=14\r\n");
        // Second blood count of 2 March, at 15:00: its HGB of 12.5 has to win over the 14 of 10:40
        // when a day has one column.
        Result(3, 100, d2 + 15 / 24.0, "[MEMDANE]\r\nHGB=12.5\r\nRBC=4.8\r\n");
        Result(4, 101, d2 + (23 * 60 + 40) / 1440.0, "[MEMDANE]\r\nGLU=99\r\n");
        Result(5, 100, d2 + 0.5, "[MEMDANE]\r\nWBC=7\r\n", 2);
    }

    TQelParamList params_;
    TQelParamList formats_;
    std::unique_ptr<TdmLaboratorium> dm_;
};

TEST_F(WynikiLaboratorium, FlatTableShowsTheDateAndOnlyFieldsHoldingAValue)
{
    TwoDays();
    Build();
    auto& t = dm_->WykazBadanWTabeli;
    // Results 1 to 4 belong to patient 1; result 5 is the other patient's.
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(dm_->PoleWidoczne("DATA"));
    EXPECT_FALSE(dm_->PoleWidoczne("NAZWISKO"));
    // A tag of 0 marks a fixed field such as the surname, while the field of a concept has a
    // positive tag.
    EXPECT_EQ(dm_->TagPola("NAZWISKO"), 0);
    EXPECT_GT(dm_->TagPola(Field("Hemoglobina")), 0);
    EXPECT_TRUE(dm_->PoleWidoczne(Field("Hemoglobina")));
    EXPECT_TRUE(dm_->PoleWidoczne(Field("Erytrocyty")));
    EXPECT_FALSE(dm_->PoleWidoczne(Field("Leukocyty"))) << "empty in every row of this patient";
    EXPECT_FALSE(dm_->PoleWidoczne(Field("Opis"))) << "a memo field is never shown";
    t.First();
    EXPECT_EQ(t.FieldByName("NAZWISKO").AsString(), "Kowalski");
    EXPECT_EQ(t.FieldByName(Field("Erytrocyty")).AsString(), "4.5");
    EXPECT_EQ(t.FieldByName(Field("Opis")).AsString(), "bez uwag");
    t.Next();
    EXPECT_TRUE(t.FieldByName(Field("Erytrocyty")).IsNull()) << "each row holds its own result's values";
}

TEST_F(WynikiLaboratorium, ByKindOneColumnPerDayTheLaterValueOfADayAndUnits)
{
    TwoDays();
    Build();
    dm_->TabelaDoUkladuRodzajowego();
    auto& k = dm_->BadaniaWgRodzaju;
    ASSERT_GE(k.FieldIndex("N_01_03_2026"), 0);
    ASSERT_GE(k.FieldIndex("N_02_03_2026"), 0);
    EXPECT_EQ(k.FieldDefByName("N_02_03_2026").DisplayLabel, "02-03-2026");
    EXPECT_EQ(k.RecordCount(), 3) << "HGB and RBC of the blood count, GLU of glucose";
    // Pomiar holds the flat table's field name, not the label, hence the lookup through Field; the
    // label is in OpisPomiaru.
    ASSERT_TRUE(k.Locate("Procedura;Pomiar", {Variant(100), Variant(Field("Erytrocyty"))}));
    EXPECT_EQ(k.FieldByName("N_01_03_2026").AsString(), "4.5 [g/dl]");
    EXPECT_EQ(k.FieldByName("N_02_03_2026").AsString(), "4.8 [g/dl]");
    EXPECT_EQ(k.FieldByName("OpisPomiaru").AsString(), "Erytrocyty");
    // The procedure name "Morfologia krwi" appears here with its space removed.
    EXPECT_EQ(k.FieldByName("BadanieANSI").AsString(), "Morfologiakrwi");
    ASSERT_TRUE(k.Locate("Procedura;Pomiar", {Variant(100), Variant(Field("Hemoglobina"))}));
    const std::string later = k.FieldByName("N_02_03_2026").AsString();
    // Tests for a leading "12", so the way the decimals are written is left open; the earlier
    // value of that day would begin with "14".
    EXPECT_EQ(later.rfind("12", 0), 0u) << later;
    EXPECT_EQ(later.find('['), std::string::npos) << "no unit, no brackets";
    EXPECT_FALSE(k.Locate("Pomiar", {Variant(Field("Leukocyty"))}));
}

TEST_F(WynikiLaboratorium, CrossTableRoundsToTheNearestHour)
{
    TwoDays();
    const TDateTime d1 = EncodeDate(2026, 3, 1);
    // Both extra results must be stored before Build, because the list is read from the database
    // there.
    Result(6, 100, d1 + (12 * 60 + 30) / 1440.0, "[MEMDANE]\r\nRBC=4.6\r\n");
    Result(7, 101, d1 + (23 * 60 + 30) / 1440.0, "[MEMDANE]\r\nGLU=98\r\n");
    Build();
    dm_->TabelaDoCrossTab();
    auto& c = dm_->BadaniaDoCrossTab;
    struct Case {
        const char* name;
        const char* pomiar;
        const char* godzina;
        const char* wartosc;
    };
    // A null value means that only the rounded hour is checked. Rounding can change the day: 23:40
    // on 2 March becomes 00:00 on 3 March, and an exact half hour goes up, 12:30 to 13:00.
    const Case cases[] = {
        {"TwentyPastGoesDown", "Erytrocyty", "2026-03-01 10:00", "4.5 [g/dl]"},
        {"FortyPastGoesUp", "Hemoglobina", "2026-03-02 11:00", nullptr},
        {"FullHourStays", "Erytrocyty", "2026-03-02 15:00", "4.8 [g/dl]"},
        {"LateNightGoesToTheNextDay", "Glukoza", "2026-03-03 00:00", "99"},
        {"HalfPastGoesUp", "Erytrocyty", "2026-03-01 13:00", "4.6 [g/dl]"},
        {"HalfPastElevenGoesToTheNextDay", "Glukoza", "2026-03-02 00:00", "98"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.Locate("Pomiar;OpisDaty", {Variant(Field(k.pomiar)), Variant(k.godzina)})) << k.name;
        if (k.wartosc) {
            EXPECT_EQ(c.FieldByName("Wartosc").AsString(), k.wartosc) << k.name;
        }
    }
    // One row for each value, with no merging by day: three of HGB, three of RBC and two of GLU.
    EXPECT_EQ(c.RecordCount(), 8);
}

TEST_F(WynikiLaboratorium, ListConditionsAndTheFixedOrders)
{
    TwoDays();
    dm_->UtworzTabeleBadan(10);
    TQelOpenDataObject o;
    dm_->WykazBadanOtworz(o);
    EXPECT_FALSE(dm_->WykazBadanLaboratorium.Active()) << "no condition, no list";
    dm_->WykazDoTabeli();
    EXPECT_EQ(dm_->WykazBadanWTabeli.RecordCount(), 0);

    // Taken literally the range would be empty, from 21:36 to 00:00 of the same day. The times are
    // dropped, so results 2 to 5 are found.
    o.FieldByName("DataOdBadanLab").SetAsDateTime(EncodeDate(2026, 3, 2) + 0.9);
    o.FieldByName("DataDoBadanLab").SetAsDateTime(EncodeDate(2026, 3, 2));
    dm_->WykazBadanOtworz(o);
    EXPECT_EQ(dm_->WykazBadanLaboratorium.RecordCount(), 4) << "whole days, every patient";
    o.FieldByName("pacjent").SetAsInteger(1);
    o.FieldByName("Order").SetAsString("HP.Data DESC, HP.Pobyt DESC");
    dm_->WykazBadanOtworz(o);
    ASSERT_EQ(dm_->WykazBadanLaboratorium.RecordCount(), 3);
    // Newest first puts the glucose of 23:40 at the top.
    EXPECT_EQ(dm_->WykazBadanLaboratorium.FieldByName("KLUCZ").AsInteger(), 4);
    // One end of the range alone narrows nothing: the patient's every result.
    for (const char* koniec : {"DataOdBadanLab", "DataDoBadanLab"}) {
        TQelOpenDataObject jeden;
        jeden.FieldByName("pacjent").SetAsInteger(1);
        jeden.FieldByName(koniec).SetAsDateTime(EncodeDate(2026, 3, 2));
        dm_->WykazBadanOtworz(jeden);
        EXPECT_EQ(dm_->WykazBadanLaboratorium.RecordCount(), 4) << koniec;
    }
    o.FieldByName("Order").SetAsString("HP.Data; DELETE FROM HISTORIA");
    EXPECT_THROW(dm_->WykazBadanOtworz(o), Error);
    // The refused sort text must not have reached the database: all five results are still there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), 5);
    // This overload takes an order number and lists the results of both patients.
    dm_->WykazBadanOtworz(500);
    EXPECT_EQ(dm_->WykazBadanLaboratorium.RecordCount(), 5);
}

TEST_F(WynikiLaboratorium, TheFieldsFollowAChangeOfLaboratory)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (20, 'Laboratorium 2', 'L', 'T')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (200, 'Glukoza 2', 'L.GL2', "
         "'GL2', 'L', 'GLU')");
    Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (20, 200)");
    // Takes the glucose procedure away from laboratory 10, so the Glukoza field expected later has
    // to come from procedure 200 of laboratory 20, which uses the same set.
    Exec("DELETE FROM PROCEDURYZAKLADU WHERE ZAKLAD = 10 AND PROCEDURA = 101");
    dm_->UtworzTabeleBadan(10);
    EXPECT_EQ(dm_->WykazBadanWTabeli.FieldIndex(Field("Hemoglobina")) >= 0, true);
    dm_->UtworzTabeleBadan(20);
    bool glukoza = false;
    for (const auto& def : dm_->WykazBadanWTabeli.FieldDefs())
        glukoza = glukoza || def.DisplayLabel == "Glukoza";
    EXPECT_TRUE(glukoza) << "the second laboratory's form is there";
}

} // namespace
