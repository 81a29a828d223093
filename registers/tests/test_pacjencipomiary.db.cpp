// A patient's measurements, documentation releases, online settlements and
// central-queue log in the patient register, on a database made by the
// updater's scripts.
#include "dPacjenci.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

// Gives the tests below a patient with key 1 and a module already set to her. Rows go in through
// Exec or through the module, and the expectations read back the module's datasets or the tables
// themselves.
class PacjenciPomiary : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp runs first because Exec and system_ come from it. The patient row goes in
    // before the module is given her key.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie) VALUES (1, 'Nowak', 'Anna')");
        params_.SetParamText(PatientDictionariesText());
        PatientProgramContext c;
        // The context holds a pointer, so the parameter list is a fixture member. Being declared
        // before m_, it is also destroyed after it.
        c.Params = &params_;
        m_ = std::make_unique<TdmPacjenci>(*system_, c);
        m_->SetKluczPacjenta(1);
        m_->NazwaUzytkownika = [] { return std::string("Jan Kowalski"); };
    }
    // Drops the module while system_, which it was built on, still exists.
    void TearDown() override { m_.reset(); }

    // Writes the row directly, without the module's checks, so dane may be text that is not JSON.
    // The row belongs to patient 1 with UPACJENTA 0, and its author stays unset.
    void Measurement(int klucz, TDateTime czas, const char* rodzaj, const char* dane)
    {
        Exec("INSERT INTO Pomiary_pacjentow (klucz, upacjenta, pacjent, czas, rodzaj, dane) VALUES (?, 0, 1, ?, ?, ?)",
             {Variant(klucz), Variant::FromDateTime(czas), Variant(rodzaj), Variant(dane)});
    }
    // With no kinds given, the RodzajePomiarow field is not touched at all. An error raised by
    // PomiaryOtworz passes through to the caller, which the last check of the next test relies on.
    void Open(TDateTime od, TDateTime do_, const std::string& rodzaje = "")
    {
        TQelOpenDataObject s;
        s.FieldByName("PoczatekPomiarow").SetAsDateTime(od);
        s.FieldByName("KoniecPomiarow").SetAsDateTime(do_);
        if (!rodzaje.empty())
            s.FieldByName("RodzajePomiarow").SetAsString(rodzaje);
        m_->PomiaryOtworz(s);
    }

    TQelParamList params_;
    std::unique_ptr<TdmPacjenci> m_;
};

TEST_F(PacjenciPomiary, DayRangeKindsAndUnreadableValues)
{
    const TDateTime marzec1 = EncodeDate(2024, 3, 1);
    // 2024 is a leap year, so this is 29 February 23:59, one minute before the range opens.
    Measurement(1, marzec1 - 1 + EncodeTime(23, 59, 0, 0), "TMP", R"({"temperatura": 36.6})");
    // Midnight of the first day, the lowest time that still counts. The weight is a JSON number
    // and the height a JSON string, and the BMI below needs both.
    Measurement(2, marzec1, "MSA", R"({"masa": 80, "wzrost": "180"})");
    // Nearly a day later than the end passed to Open, which is midnight of 3 March. The row is
    // found because the end date stands for its whole day.
    Measurement(3, marzec1 + 2 + EncodeTime(23, 59, 59, 0), "PCK", R"({"skurczowe": "120"})");
    Measurement(4, marzec1 + 3, "TMP", R"({"temperatura": 37.0})");
    // Inserted last but timed 2 March, so by time it comes second: keys 2, 5, 3.
    Measurement(5, marzec1 + 1, "MSA", "to nie jest json");
    Open(marzec1, marzec1 + 2);
    EXPECT_EQ(m_->PomiaryPacjentow.RecordCount(), 3) << "every time on 3 March, nothing of 29 February or 4 March";
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("KLUCZ").AsInteger(), 3) << "on the last row";
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("Skurczowe").AsInteger(), 120);
    // The seconds are cut, not rounded: 23:59:59 shows as 23:59.
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("OpisCzasu").AsString(), "03-03-2024 23:59");
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("KtoUtworzyl").AsString(), "L/P");
    m_->PomiaryPacjentow.First();
    // 80 / (1.80 * 1.80) = 24.691, which is kept to two decimals.
    EXPECT_DOUBLE_EQ(m_->PomiaryPacjentow.FieldByName("BMI").AsFloat(), 24.69);
    m_->PomiaryPacjentow.Next();
    EXPECT_TRUE(m_->PomiaryPacjentow.FieldByName("Masa").IsNull()) << "an unreadable row shows empty values";
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("OpisRodzaju").AsString(), "Masa, wzrost, obw.pasa");

    // The wider range takes in the five rows, and the kinds then leave keys 1, 3 and 4. Kinds are
    // separated by semicolons and match in any letter case, as "pck" shows.
    Open(marzec1 - 1, marzec1 + 3, "TMP;pck");
    EXPECT_EQ(m_->PomiaryPacjentow.RecordCount(), 3);
    // One bad entry refuses the whole list, even after a valid MSA.
    EXPECT_THROW(Open(marzec1, marzec1, "MSA;X') OR (1=1"), Error);
}

TEST_F(PacjenciPomiary, FirstReleaseAndTwoWorkstations)
{
    m_->WydanieDokOtworz();
    m_->WydanieDokAppend();
    EXPECT_EQ(m_->WydanieDok.FieldByName("LP").AsInteger(), 1);
    const TDateTime od = m_->WydanieDok.FieldByName("OKRES_OD").AsDateTime();
    const TDateTime doDnia = m_->WydanieDok.FieldByName("OKRES_DO").AsDateTime();
    // The proposed period ends today and starts 90 days earlier.
    EXPECT_EQ(doDnia - od, 90);
    EXPECT_EQ(doDnia, Today());
    EXPECT_EQ(m_->WydanieDok.FieldByName("KTO").AsString(), "Jan Kowalski");
    EXPECT_EQ(m_->WydanieDok.FieldByName("PODSTAWA").AsString(), "Prawa pacjenta");
    EXPECT_EQ(m_->WydanieDok.FieldByName("SPOSOB").AsString(), "W");

    // A second workstation draws the same number before the first saves.
    auto otherConnection = db_->OpenAnother();
    // The second module gets its own connection and system object, so it sees just what the first
    // has committed. Its context is empty, as releases need no dictionaries here.
    TdmSystem otherSystem(*otherConnection, {});
    TdmPacjenci b(otherSystem, {});
    b.SetKluczPacjenta(1);
    b.NazwaUzytkownika = [] { return std::string("Ewa Nowak"); };
    b.WydanieDokOtworz();
    b.WydanieDokAppend();
    // The number is worked out on append and not reserved: with nothing saved yet, both modules
    // get 1.
    EXPECT_EQ(b.WydanieDok.FieldByName("LP").AsInteger(), 1);
    m_->WydanieDokZapisz();
    // A try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE throws
    // nothing by itself, so it does not end up in the handler.
    try {
        b.WydanieDokZapisz();
        ADD_FAILURE() << "two releases share a number";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("zapisał już inny użytkownik"), std::string::npos) << e.what();
    }
    // The refused save must leave no row behind, and the stored one must be that of the first to
    // save.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT kto FROM WYDANIE_DOKUMENTACJI").AsString(), "Jan Kowalski");
    m_->WydanieDokAppend();
    EXPECT_EQ(m_->WydanieDok.FieldByName("LP").AsInteger(), 2);
}

TEST_F(PacjenciPomiary, SettlementsAndQueueLog)
{
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie) VALUES (3, 'Lekarz', 'Jan')");
    Exec("INSERT INTO Zaklady (klucz, nazwa) VALUES (4, 'Poradnia')");
    // WINIEN has three decimals to show the rounding, and SPOSOB is NULL. The second settlement
    // has no amount and SPOSOB 'A', which is what Anulowano shows for it.
    Exec("INSERT INTO ERozliczenia (klucz, pacjent, czas, osoba, zaklad, rok, miesiac, typ, dzialanie, winien, sposob) "
         "VALUES (1, 1, ?, 3, 4, 2022, 3, 'A', 'CF_FRM', 10.005, NULL)",
         {Variant::FromDateTime(EncodeDate(2022, 3, 1))});
    Exec("INSERT INTO ERozliczenia (klucz, pacjent, czas, osoba, zaklad, rok, miesiac, typ, dzialanie, sposob) "
         "VALUES (2, 1, ?, 3, 4, 2022, 3, 'A', 'CF_CZT', 'A')",
         {Variant::FromDateTime(EncodeDate(2022, 3, 2))});
    // This row ties settlement 1 to document 77, from which the Faktura text is made. Settlement 2
    // has no such row, so its Faktura stays empty.
    Exec("INSERT INTO SpecyfikacjaFaktury (dokument, erozliczenie) VALUES (77, 1)");
    Exec("INSERT INTO DokumentyKsiegowe (klucz, rok, miesiac, typ, typ_dokum, nr_dokum) "
         "VALUES (77, 2022, 3, 'F', 'FV', '5/2022')");
    m_->ERozliczeniaOtworz();
    ASSERT_EQ(m_->ERozliczenia.RecordCount(), 2);
    m_->ERozliczenia.First();
    EXPECT_EQ(m_->ERozliczenia.FieldByName("Opis").AsString(), "Abonament miesięczny indywidualny : 03.2022 (PayU)");
    // 10.005 rounds up to 10.01. Comparing the first five characters leaves out whatever digits
    // may follow.
    EXPECT_EQ(m_->ERozliczenia.FieldByName("WINIEN").AsString().substr(0, 5), "10.01") << "two decimals";
    // Put together from the number 5/2022, the types F and FV, the month 3 and the year 2022.
    EXPECT_EQ(m_->ERozliczenia.FieldByName("Faktura").AsString(), "5/2022/F/FV/3/2022");
    m_->ERozliczenia.Next();
    EXPECT_EQ(m_->ERozliczenia.FieldByName("Opis").AsString(), "Czat pacjenta : Lekarz Jan");
    EXPECT_EQ(m_->ERozliczenia.FieldByName("Anulowano").AsString(), "A");
    EXPECT_EQ(m_->ERozliczenia.FieldByName("Faktura").AsString(), "");

    // No clinic is given: the entry must still be listed, with an empty OpisZakladu.
    Exec("INSERT INTO Ap_kolce (klucz, pacjent, data, rodzaj) VALUES (1, 1, ?, 2)",
         {Variant::FromDateTime(EncodeDate(2024, 1, 1))});
    m_->Ap_kolceOtworz();
    ASSERT_EQ(m_->Ap_kolce.RecordCount(), 1);
    EXPECT_EQ(m_->Ap_kolce.FieldByName("OpisRodzaju").AsString(), "Zmiana terminu");
    EXPECT_EQ(m_->Ap_kolce.FieldByName("OpisZakladu").AsString(), "");
}

} // namespace

namespace {

TEST_F(PacjenciPomiary, NewMeasurementNarrowsTheFilterAndIsSavedWithItsPlace)
{
    TQelOpenDataObject filtr;
    filtr.FieldByName("PoczatekPomiarow").SetAsDateTime(Today() - 90);
    // The filter ends 30 days ago and asks for another kind, so the new measurement would be
    // hidden twice over unless PomiarDodaj changed the filter.
    filtr.FieldByName("KoniecPomiarow").SetAsDateTime(Today() - 30);
    filtr.FieldByName("RodzajePomiarow").SetAsString("PCK");
    // PomiarDodaj writes its changes back into the caller's filter and opens the list again with
    // it. The three numbers of the place land in POBYT, ZAKLAD and WIZYTA, as the count below
    // checks.
    m_->PomiarDodaj(filtr, "TMP", Today() + 0.5, "rano", R"({"temperatura":36.6})", MiejscePomiaru{11, 12, 2});
    EXPECT_EQ(filtr.TextOf("RodzajePomiarow"), "TMP") << "another kind filtered: the new kind alone";
    // The end moves to today's date without the noon part of the measurement's time.
    EXPECT_DOUBLE_EQ(filtr.DateTimeOf("KoniecPomiarow"), Today());
    ASSERT_EQ(m_->PomiaryPacjentow.RecordCount(), 1) << "the list shows the new measurement";
    EXPECT_EQ(m_->PomiaryPacjentow.FieldByName("RODZAJ").AsString(), "TMP");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POMIARY_PACJENTOW WHERE UPACJENTA = 0 AND PACJENT = 1 AND POBYT = 11 AND "
                    "ZAKLAD = 12 AND WIZYTA = 2 AND OPIS = 'rano'")
                  .AsInteger(),
              1);

    // No kinds filtered: the filter stays open to all kinds.
    TQelOpenDataObject wszystkie;
    wszystkie.FieldByName("PoczatekPomiarow").SetAsDateTime(Today() - 90);
    m_->PomiarDodaj(wszystkie, "MSA", Today() + 0.6, "", R"({"masa":80})");
    EXPECT_EQ(wszystkie.TextOf("RodzajePomiarow"), "");
    // The TMP row saved above and the new MSA row, as no kind is filtered.
    EXPECT_EQ(m_->PomiaryPacjentow.RecordCount(), 2);
    // An unknown kind is refused before anything is stored, so the count stays at 2.
    EXPECT_THROW(m_->PomiarDodaj(wszystkie, "XYZ", Today(), "", "{}"), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POMIARY_PACJENTOW").AsInteger(), 2);
}

TEST_F(PacjenciPomiary, OnlyTheAuthorsStaffMeasurementOfTodayMayBeDeleted)
{
    struct Case {
        const char* name;
        int upacjenta;
        int utworzyl;
        int daysAgo;
        bool deletable;
    };
    // The last three cases differ from the first in one value each, so a wrong answer points at
    // the condition that failed.
    const Case cases[] = {
        {"own of today", 0, 7, 0, true},
        {"another user's", 0, 8, 0, false},
        {"entered by the patient", 5, 7, 0, false},
        {"own of yesterday", 0, 7, 1, false},
    };
    TQelOpenDataObject filtr;
    filtr.FieldByName("PoczatekPomiarow").SetAsDateTime(Today() - 10);
    filtr.FieldByName("KoniecPomiarow").SetAsDateTime(Today());
    int klucz = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys run from 101 to 104 in the order of the cases, which makes 101 the deletable
        // row used at the end.
        Exec("INSERT INTO Pomiary_pacjentow (klucz, upacjenta, pacjent, czas, rodzaj, dane, utworzyl, utworzono) "
             "VALUES (?, ?, 1, ?, 'TMP', '{}', ?, ?)",
             {Variant(++klucz), Variant(c.upacjenta), Variant::FromDateTime(Today() - c.daysAgo + 0.1),
              Variant(c.utworzyl), Variant::FromDateTime(Today() - c.daysAgo + 0.1)});
        m_->PomiaryOtworz(filtr);
        // PomiarDoUsuniecia judges the current row for the given user key. The list is opened
        // again after the insert, and the cursor is put on the new row.
        ASSERT_TRUE(m_->PomiaryPacjentow.Locate("KLUCZ", {Variant(klucz)}));
        EXPECT_EQ(m_->PomiarDoUsuniecia(7), c.deletable);
    }
    m_->PomiaryOtworz(filtr);
    ASSERT_TRUE(m_->PomiaryPacjentow.Locate("KLUCZ", {Variant(101)}));
    // Deletes the current row, 101, and the list then holds 102, 103 and 104.
    m_->PomiarUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POMIARY_PACJENTOW WHERE KLUCZ = 101").AsInteger(), 0);
    EXPECT_EQ(m_->PomiaryPacjentow.RecordCount(), 3);
}

} // namespace
