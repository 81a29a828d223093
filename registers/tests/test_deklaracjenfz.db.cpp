// NFZ declarations on a database made by the updater's scripts: the overlap
// check, versions ending and reopening each other, the school data, the
// emptied entitlement of the midwife's list, addresses, the import switch,
// the collective declaration and the version step as one transaction.
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "support/DataSetSnapshot.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

// The module gets this date through its context, so tests compare with exact days: kToday - 1 is
// 14 May 2024, whatever day the tests run on.
const TDateTime kToday = EncodeDate(2024, 5, 15);

// Fixture with one patient (key 1), three carers (10, 11 and 12) and one unit (5). The tests pass
// these keys as plain numbers, so changing one here means changing it in the tests too.
class Deklaracje : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first: Exec and system_, used below, come from it.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, pesel, plec) VALUES (1, 'Nowak', 'Anna', '44051401458', 'K')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol) VALUES (10, 'Lekarz', 'Jan', 'L1')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol) VALUES (11, 'Polozna', 'Ewa', 'P1')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol) VALUES (12, 'Diabetolog', 'Adam', 'D1')");
        Exec("INSERT INTO Zaklady (klucz, nazwa) VALUES (5, 'Przychodnia')");
        DeclarationProgramContext c;
        // Pins the module's idea of today. Without it the end dates written by a version step
        // would move with the calendar.
        c.Today = [] { return kToday; };
        m_ = std::make_unique<TdmDeklaracjeNFZ>(*system_, c);
        // Builds the in-memory patient with the same key, name and PESEL as the row inserted
        // above, so that declarations made from it refer to a stored patient.
        PatientRow();
    }
    void TearDown() override
    {
        m_.reset();
        pacjent_.Close();
    }

    // The patient as the patient register's dataset holds it.
    void PatientRow(const std::string& adrPanstwo = "", const std::string& mszMiejscowosc = "")
    {
        // Tests call this again to reset the patient, so the earlier row and field definitions are
        // dropped before the same names are added once more.
        pacjent_.Close();
        pacjent_.ClearFieldDefs();
        for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "PESEL", "PLEC", "UPRAWNIENIE_PO",
                                 "DPSLUBDOMDZIECKA", "ADRPANSTWO", "ADRKODTERYT", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC",
                                 "ADRULICA", "ADRDOM", "ADRLOKAL", "MSZKODTERYT", "MSZKODPOCZTOWY", "MSZMIEJSCOWOSC",
                                 "MSZULICA", "MSZDOM", "MSZLOKAL"})
            pacjent_.AddField(name, TFieldType::ftString, 50);
        // The keys and the birth date need their own types, so they stay out of the text list
        // above.
        pacjent_.AddField("KLUCZ", TFieldType::ftInteger);
        pacjent_.AddField("ZGLASZAJACY", TFieldType::ftInteger);
        pacjent_.AddField("DATAURODZENIA", TFieldType::ftDateTime);
        // The field definitions must be complete by now, since the dataset is created from them.
        pacjent_.CreateDataSet();
        pacjent_.Append();
        pacjent_.FieldByName("KLUCZ").SetAsInteger(1);
        pacjent_.FieldByName("NAZWISKO").SetAsString("Nowak");
        pacjent_.FieldByName("IMIE").SetAsString("Anna");
        pacjent_.FieldByName("PESEL").SetAsString("44051401458");
        pacjent_.FieldByName("PLEC").SetAsString("K");
        // A new declaration takes over this entitlement; the midwife's list test first reads it
        // back and then expects it to be gone from the stored row.
        pacjent_.FieldByName("UPRAWNIENIE_PO").SetAsString("IW");
        // The submitter is the patient's own key here. DATAURODZENIA is left null on purpose of
        // the reset: a test that needs a birth date has to set it after each call.
        pacjent_.FieldByName("ZGLASZAJACY").SetAsInteger(1);
        // Town and house number are filled in for a foreign patient as well, so an empty address
        // in the declaration shows that the module left them out, not that there was nothing to
        // copy.
        pacjent_.FieldByName("ADRMIEJSCOWOSC").SetAsString("Kraków");
        pacjent_.FieldByName("ADRDOM").SetAsString("7");
        pacjent_.FieldByName("ADRPANSTWO").SetAsString(adrPanstwo);
        pacjent_.FieldByName("MSZMIEJSCOWOSC").SetAsString(mszMiejscowosc);
        pacjent_.Post();
    }

    // A new declaration of the list, completed and saved.
    std::int64_t Save(int typ, std::int64_t opiekun, TDateTime poczatek, TDateTime koniec = 0)
    {
        // Leaves a new row in insert. If the save below is refused, the error passes out of this
        // method with the row still in insert, so a caller that expects a refusal cancels it
        // before starting another.
        m_->DeklaracjeNFZNowa(pacjent_, typ);
        m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(opiekun);
        m_->DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(5);
        m_->DeklaracjeNFZ.FieldByName("POCZATEK").SetAsDateTime(poczatek);
        // Zero means no end: KONIEC is then not touched and the declaration is stored open.
        if (koniec > 0)
            m_->DeklaracjeNFZ.FieldByName("KONIEC").SetAsDateTime(koniec);
        // The number is already given when the row is created, so it can be read before the save
        // and used afterwards to find the stored row.
        const std::int64_t numer = m_->DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
        m_->DeklaracjeNFZZapisz();
        return numer;
    }
    // Reads the end from the database and not from the module's dataset, so it shows what was
    // really stored. A null result means that the version is open.
    Variant Koniec(std::int64_t numer, int wersja)
    {
        return Value("SELECT koniec FROM DeklaracjeNFZ WHERE numer = ? AND wersja = ?", {numer, wersja});
    }
    // Turns a refusal into its message so that it can be compared as text. An empty result means
    // that the action went through. Exceptions other than Error are not caught here and fail the
    // test.
    std::string Refusal(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    // The module reads the patient from this dataset. Edits made here do not reach the Pacjenci
    // table, so a test can change the patient without touching what is stored.
    TQelClientDataSet pacjent_;
    // Built anew in SetUp for every test, so switches set in a dataset's custom state do not carry
    // over to the next test.
    std::unique_ptr<TdmDeklaracjeNFZ> m_;
};

// Both ends of a period belong to it. With the first declaration ending on 29 February 2024, a
// start on that same day is refused and a start on 1 March is accepted.
TEST_F(Deklaracje, OverlapRefusedUntilTheDayAfterTheOtherEnds)
{
    const std::int64_t pierwsza = Save(1, 10, EncodeDate(2024, 1, 1));
    // An open one blocks any later start.
    EXPECT_EQ(Refusal([&] { Save(1, 10, EncodeDate(2024, 3, 1)); }), "Nałożenie okresu ważności z inną deklaracją");
    // The refused row is still in insert; it is dropped before Save begins the next one.
    m_->DeklaracjeNFZAnuluj();
    // The end is written straight to the table, past the module, so the next saves also show that
    // the check goes by the stored rows.
    Exec("UPDATE DeklaracjeNFZ SET koniec = ? WHERE numer = ?", {Variant::FromDateTime(EncodeDate(2024, 2, 29)),
                                                                  Variant(pierwsza)});
    EXPECT_EQ(Refusal([&] { Save(1, 10, EncodeDate(2024, 2, 29)); }), "Nałożenie okresu ważności z inną deklaracją");
    m_->DeklaracjeNFZAnuluj();
    // 2024 is a leap year, so 1 March directly follows 29 February and the two periods touch
    // without sharing a day.
    EXPECT_EQ(Refusal([&] { Save(1, 10, EncodeDate(2024, 3, 1)); }), "");
    // Another list never conflicts.
    EXPECT_EQ(Refusal([&] { Save(3, 11, EncodeDate(2024, 1, 1)); }), "");
}

TEST_F(Deklaracje, VersionsEndAndReopenTheirPredecessor)
{
    const std::int64_t numer = Save(1, 10, EncodeDate(2024, 1, 1));
    // Opens all versions stored under the number; the version step then works on the opened
    // declaration.
    m_->DeklaracjeNFZOtworz(numer);
    m_->DeklaracjeNFZWersjaPlus(pacjent_);
    EXPECT_EQ(Koniec(numer, 1).AsDateTime(), kToday - 1) << "the old version ends the day before";
    // The newest version has no end. This is the state that deleting version 3 must bring back for
    // version 2 further down.
    EXPECT_TRUE(Koniec(numer, 2).IsNull());
    // A second step on the same fixed day, so that version 2 is ended in its turn and the later
    // deletion has a predecessor to reopen.
    m_->DeklaracjeNFZWersjaPlus(pacjent_);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ?", {numer}).AsInteger(), 3);
    // The carer is carried from version to version: 10 was entered once, for version 1.
    EXPECT_EQ(Value("SELECT opiekun FROM DeklaracjeNFZ WHERE numer = ? AND wersja = 3", {numer}).AsInteger(), 10);
    m_->DeklaracjeNFZOtworz(numer);
    // Deletion works on the current row, so the cursor goes to the newest version first. The
    // assertion stops the test before a wrong version could be deleted.
    m_->DeklaracjeNFZ.Last();
    ASSERT_EQ(m_->DeklaracjeNFZ.FieldByName("WERSJA").AsInteger(), 3);
    m_->DeklaracjeNFZUsun();
    EXPECT_TRUE(Koniec(numer, 2).IsNull()) << "deleting version 3 reopens 2";
    // Reopening goes back one step only: version 1 keeps its end because version 2 still follows
    // it.
    EXPECT_FALSE(Koniec(numer, 1).IsNull());
}

TEST_F(Deklaracje, VersionPlusIsBothRowsOrNeither)
{
    // Saved before row 900 exists. In the other order this open declaration from January would
    // itself run into the one starting in December and be refused.
    const std::int64_t numer = Save(1, 10, EncodeDate(2024, 1, 1));
    // Another declaration already starting in the future makes the new
    // version overlap: its save fails after the old one was ended.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, placowka, poczatek) "
         "VALUES (900, 1, 1, 'L', 10, 5, ?)",
         {Variant::FromDateTime(EncodeDate(2024, 12, 1))});
    // Row 900 went in by plain SQL, past the overlap check, so two overlapping declarations of the
    // list are stored at this point.
    m_->DeklaracjeNFZOtworz(numer);
    // The new version would be open from 15 May 2024 and so run past 1 December, where number 900
    // starts.
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZWersjaPlus(pacjent_); }), "Nałożenie okresu ważności z inną deklaracją");
    // The end written to version 1 must be rolled back together with the failed insert; otherwise
    // the patient would be left with an ended version and no successor.
    EXPECT_TRUE(Koniec(numer, 1).IsNull()) << "the old version stays open";
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ?", {numer}).AsInteger(), 1);
    // Undoing the transaction does not by itself change a dataset in memory, so the module has to
    // bring its row back in line with the table.
    EXPECT_TRUE(m_->DeklaracjeNFZ.FieldByName("KONIEC").IsNull()) << "the screen shows the stored row";
}

TEST_F(Deklaracje, SchoolDeclarationNeedsItsClass)
{
    // Type 4 gives the school declaration, which the new row shows by its subtype U.
    m_->DeklaracjeNFZNowa(pacjent_, 4);
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("PODTYP").AsString(), "U");
    // Fills in all the school data but the class, so the refusal below can come from that one gap.
    // POCZATEK is not set because a new row already carries a start.
    for (const auto& [name, value] : {std::pair{"OPIEKUN", Variant(10)}, std::pair{"PLACOWKA", Variant(5)},
                                      std::pair{"SZKOLA_REGON", Variant("12345678901234")},
                                      std::pair{"SZKOLA_TYP", Variant("00001")}, std::pair{"SZKOLA_TYP_PLAT", Variant("P")}})
        m_->DeklaracjeNFZ.FieldByName(name).SetValue(value);
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz(); }), "Brak pełnych danych do deklaracji dla medycyny szkolnej");
    // The refused row is still in insert with its values, so adding the class is enough for the
    // second save to pass.
    m_->DeklaracjeNFZ.FieldByName("SZKOLA_KLASA").SetAsInteger(3);
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz(); }), "");
    // A doctor's declaration needs no school data.
    EXPECT_EQ(Refusal([&] { Save(1, 10, EncodeDate(2024, 1, 1)); }), "");
}

// In each case one thing is lacking and the rest is filled in, so the message shows which check
// refused the save.
TEST_F(Deklaracje, DataTestRefusalsInOrder)
{
    struct Case {
        const char* name;
        std::int64_t opiekun, placowka;
        const char* lista;
        TDateTime poczatek;
        const char* message;
    };
    // A zero key counts as no carer or no unit, and an empty text as no list.
    const Case cases[] = {
        {"noCarer", 0, 5, "L", kToday, "Brak opiekuna w deklaracji"},
        {"noUnit", 10, 0, "L", kToday, "Brak placówki"},
        {"noList", 10, 5, "", kToday, "Brak typu deklaracji"},
        {"noStart", 10, 5, "L", 0, "Brak daty początku obowiązywania deklaracji"},
    };
    for (const Case& c : cases) {
        m_->DeklaracjeNFZNowa(pacjent_, 1);
        // The list must be set first: changing it resets the carer and the unit, and in the noList
        // case either of those would then be missing as well.
        m_->DeklaracjeNFZ.FieldByName("LISTA").SetAsString(c.lista);
        m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(c.opiekun);
        m_->DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(c.placowka);
        // Only zero matters here. The other cases keep the start that the new row already has, and
        // their kToday is not written.
        if (c.poczatek == 0)
            m_->DeklaracjeNFZ.FieldByName("POCZATEK").Clear();
        EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz(); }), c.message) << c.name;
        // Removes the refused row, which is still in insert, so that the next case starts from a
        // new one.
        m_->DeklaracjeNFZAnuluj();
    }
    // Counts the whole table, so a row that slipped through in any of the four cases would show.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ").AsInteger(), 0);
}

TEST_F(Deklaracje, MidwifeListStoresNoEntitlementAndListChangeClearsCarer)
{
    m_->DeklaracjeNFZNowa(pacjent_, 1);
    // Taken over from the patient, so the empty value at the end is the work of the save and not
    // of missing input.
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("UPRAWNIENIE_PO").AsString(), "IW");
    m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(10);
    m_->DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(5);
    // Moving the row from the doctor's list to another resets the carer and the unit, since both
    // were chosen for the old list. They have to be entered again before the save.
    m_->DeklaracjeNFZ.FieldByName("LISTA").SetAsString("O");
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("OPIEKUN").AsInteger(), 0);
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("PLACOWKA").AsInteger(), 0);
    m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(11);
    m_->DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(5);
    const std::int64_t numer = m_->DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
    m_->DeklaracjeNFZZapisz();
    // COALESCE makes null and empty text equal, so the test accepts either way of storing no
    // entitlement.
    EXPECT_EQ(Value("SELECT COALESCE(uprawnienie_po, '') FROM DeklaracjeNFZ WHERE numer = ?", {numer}).AsString(), "");
}

TEST_F(Deklaracje, ForeignPatientWithoutResidenceGetsEmptyAddress)
{
    // A foreign country with no residence town. The patient still has Kraków and house 7 as the
    // other address, and these must not get into the declaration.
    PatientRow("DE");
    m_->DeklaracjeNFZNowa(pacjent_, 1);
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("ADRMIEJSCOWOSC").AsString(), "");
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("ADRDOM").AsString(), "");
    m_->DeklaracjeNFZAnuluj();
    // With the country empty the patient counts as a domestic one, and the same town is now
    // copied.
    PatientRow();
    m_->DeklaracjeNFZNowa(pacjent_, 1);
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("ADRMIEJSCOWOSC").AsString(), "Kraków");
    // Compares the declaration's current row, here still in insert, with the patient. Nothing has
    // changed since the address was copied, so there is no difference yet.
    EXPECT_FALSE(m_->ZmianyAdresyDoDeklaracji(pacjent_));
    pacjent_.Edit();
    // One changed house number, 7 to 8, is enough to count as a changed address.
    pacjent_.FieldByName("ADRDOM").SetAsString("8");
    pacjent_.Post();
    EXPECT_TRUE(m_->ZmianyAdresyDoDeklaracji(pacjent_));
}

TEST_F(Deklaracje, ImportSkipsTheDataTest)
{
    // The switch sits in the dataset's custom state and is set before the row is created, so it is
    // in force for the whole life of the row.
    m_->DeklaracjeNFZ.GetQelDataSetCustomState().WriteAsBoolean("STAN", "IMPORT", true);
    m_->DeklaracjeNFZNowa(pacjent_, 1);
    const std::int64_t numer = m_->DeklaracjeNFZ.FieldByName("NUMER").AsInteger();
    // No carer, and no unit entered either: without the switch this save would be refused with the
    // missing carer message.
    m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(0);
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz(); }), "");
    // Looks in the table as well, because an empty refusal text alone would not show that the row
    // was stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ?", {numer}).AsInteger(), 1);
}

TEST_F(Deklaracje, CollectiveDeclarationFillsDoctorAndMidwifeOnly)
{
    Save(1, 10, EncodeDate(2024, 1, 1));
    Save(3, 11, EncodeDate(2024, 2, 1));
    m_->DeklaracjeNFZNowa(pacjent_, 1);
    // The list goes before the carer and the unit, because changing it resets both.
    m_->DeklaracjeNFZ.FieldByName("LISTA").SetAsString("C");
    m_->DeklaracjeNFZ.FieldByName("OPIEKUN").SetAsInteger(12);
    m_->DeklaracjeNFZ.FieldByName("PLACOWKA").SetAsInteger(5);
    // Later than the midwife's declaration. If this list were taken for hers, the diabetes carer
    // could show up in her place.
    m_->DeklaracjeNFZ.FieldByName("POCZATEK").SetAsDateTime(EncodeDate(2024, 3, 1));
    m_->DeklaracjeNFZZapisz();
    TQelOpenDataObject w;
    // Conditions are passed as fields of a request object; here it names the patient whose
    // declarations are to be gathered.
    w.FieldByName("Pacjent").SetAsInteger(1);
    m_->DeklaracjaZbiorczaUtworz(w);
    TQelClientDataSet& z = m_->DeklaracjaZbiorcza;
    // The declarations of the different lists are put side by side in a single row for the
    // patient, which the following checks read.
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_EQ(z.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(z.FieldByName("DeklaracjaLekarzaOpis").AsString(), "Lekarz Jan");
    EXPECT_EQ(z.FieldByName("DeklaracjaLekarzaData").AsDateTime(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(z.FieldByName("DeklaracjaPoloznejOpis").AsString(), "Polozna Ewa") << "the diabetes list is no midwife's";
    // No declaration of these two kinds was saved, so their descriptions stay empty and do not
    // borrow another carer.
    EXPECT_EQ(z.FieldByName("DeklaracjaPielegniarkiOpis").AsString(), "");
    EXPECT_EQ(z.FieldByName("DeklaracjaSzkolaOpis").AsString(), "");
}

TEST_F(Deklaracje, ListConditionsAndStateTexts)
{
    const std::int64_t numer = Save(1, 10, EncodeDate(2024, 1, 1));
    // Already ended on 10 February, so the condition for 1 May must leave it out.
    Save(3, 11, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 10));
    // An answer to the first declaration, version 1, for April 2024. It feeds both the
    // verification conditions and the state texts below; the midwife's declaration has no such
    // entry.
    Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt, typ) VALUES (1, 1, 0, 'D')");
    Exec("INSERT INTO PozycjeHistoriXML (historiaxml, lp, deklaracja, wersja_deklaracji, opis_komunikatu, rok, "
         "miesiac, poprawnosc, kod_weryfikacji, utworzono, xml) VALUES (1, 1, ?, 1, 'WRD', 2024, 4, 'N', '2335', ?, ?)",
         {Variant(numer), Variant::FromDateTime(EncodeDate(2024, 4, 2)),
          Variant("<nfz:odp xmlns:nfz=\"http://nfz\"><nfz:problem-dekl kod=\"2335\" opis=\"Inna deklaracja\"/>"
                  "</nfz:odp>")});
    TQelOpenDataObject w;
    // With this condition on, the list keeps declarations valid on the given day. The doctor's has
    // no end and stays.
    w.FieldByName("AktualnoscDeklaracji").SetAsInteger(1);
    w.FieldByName("StanNaDeklaracji").SetAsDateTime(EncodeDate(2024, 5, 1));
    m_->WykazDeklaracjiNFZOtworz(w);
    ASSERT_EQ(m_->WykazDeklaracjiNFZ.RecordCount(), 1) << "only the doctor's declaration is valid on 1 May";
    // Validity no longer limits the list, so the single row found next is picked by the
    // verification conditions and not by the date.
    w.FieldByName("AktualnoscDeklaracji").SetAsInteger(0);
    w.FieldByName("WgWeryfikacjiDeklaracji").SetAsInteger(2);
    w.FieldByName("RokWeryfikacji").SetAsInteger(2024);
    w.FieldByName("MiesiacWeryfikacji").SetAsInteger(4);
    w.FieldByName("StatusWeryfikacji").SetAsInteger(2);
    m_->WykazDeklaracjiNFZOtworz(w);
    ASSERT_EQ(m_->WykazDeklaracjiNFZ.RecordCount(), 1);
    // The same month with another status finds nothing, which shows that the status takes part in
    // the choice.
    w.FieldByName("StatusWeryfikacji").SetAsInteger(3);
    m_->WykazDeklaracjiNFZOtworz(w);
    EXPECT_EQ(m_->WykazDeklaracjiNFZ.RecordCount(), 0);
    // Order takes column lists such as "numer, wersja" or "pesel desc, numer". Text that carries a
    // second statement has to end in an Error.
    w.FieldByName("Order").SetAsString("nazwisko; DROP TABLE x");
    EXPECT_THROW(m_->WykazDeklaracjiNFZOtworz(w), Error);

    m_->DeklaracjeNFZOtworz(numer);
    // The status is the message description stored with the answer for this number and version.
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("StatusNFZ").AsString(), "WRD");
    // Put together from the kod and opis attributes of the problem element in the stored XML, so a
    // change in how that XML is read shows here.
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("Problem_NFZ").AsString(), "Kod: 2335, Opis: Inna deklaracja");
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("OSOBYNAZWIMIE").AsString(), "Lekarz Jan");
    EXPECT_EQ(m_->DeklaracjeNFZ.FieldByName("Opis").AsString(), "Deklaracja nr: " + std::to_string(numer) + "; : Lekarz Jan");
}

TEST_F(Deklaracje, PatientRegisterCountsClosesAndDescribesDeclarations)
{
    Save(1, 10, EncodeDate(2024, 1, 1));
    // Ends on 30 April 2024, between the dates asked for below, while the doctor's declaration
    // stays open.
    Save(3, 11, EncodeDate(2024, 2, 1), EncodeDate(2024, 4, 30));
    TQelClientDataSet q;
    TQelSqlProvider* provider = system_->NewProvider();
    q.SetProvider(provider);
    PatientNeighbourServices services;
    // The services run their statements through this dataset, so q and its provider must live as
    // long as the services are used.
    services.SetQuery(&q);
    // On 1 April both are running: the open one and the one that ends 30 days... later that month.
    EXPECT_EQ(services.ActiveDeclarationsAt(1, EncodeDate(2024, 4, 1)), 2);
    EXPECT_EQ(services.ActiveDeclarationsAt(1, EncodeDate(2024, 4, 30)), 1) << "one ending that day is not active after";

    TQelFields f;
    // The fields are only declared here, as calculated ones, and have no value until the services
    // fill them.
    for (const char* name : {"DeklaracjaLekarzaOpis", "DeklaracjaLekarzaData", "DeklaracjaPoloznejOpis",
                             "DeklaracjaPielegniarkiOpis", "SaUwagiDeklaracji", "OdrzuconeDeklaracje",
                             "NieaktywnyOpiekun", "IloscDeklaracji", "wPOZ"})
        f.AddField(name, TFieldKind::fkCalculated);
    TQelParamList state("[DODSTAN]\nVOVAREVARED=T\n");
    // Handed over by address, so the state must stay in place while the fields are being filled.
    f.SetQelDataSetCustomState(&state);
    services.FillDeclarationFields(f, 1);
    EXPECT_EQ(f.FieldByName("DeklaracjaLekarzaOpis").AsString(), "Lekarz Jan");
    EXPECT_EQ(f.FieldByName("DeklaracjaLekarzaData").AsDateTime(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(f.FieldByName("DeklaracjaPoloznejOpis").AsString(), "") << "ended in April";
    // The midwife's declaration has ended and is not counted, which leaves the doctor's.
    EXPECT_EQ(f.FieldByName("IloscDeklaracji").AsInteger(), 1);
    EXPECT_EQ(f.FieldByName("wPOZ").AsString(), "Tak");

    // The caller supplies the transaction, so the closing of several declarations is stored as a
    // whole or not at all.
    system_->RunTransaction([&] { services.CloseDeclarationsAt(1, EncodeDate(2024, 4, 10)); });
    // Two rows now end on 10 April: the open one received an end and the one ending on 30 April
    // was moved back.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE koniec = ?",
                    {Variant::FromDateTime(EncodeDate(2024, 4, 10))})
                  .AsInteger(),
              2)
        << "the one ending later is closed too";
    // Closed on a day means not active on that day, the same rule as for 30 April above.
    EXPECT_EQ(services.ActiveDeclarationsAt(1, EncodeDate(2024, 4, 10)), 0);
    // The dataset lets go of the provider before the provider is freed; in the other order q would
    // be left pointing at a freed object.
    q.SetProvider(nullptr);
    system_->FreeProvider(provider);
}

TEST_F(Deklaracje, ListRowsFaultySubmitterAndAgeGroup)
{
    Exec("UPDATE Pacjenci SET dataurodzenia = ? WHERE klucz = 1", {Variant::FromDateTime(EncodeDate(1950, 1, 1))});
    // Serves as the submitter of all three rows; the second first name shows whether the
    // description uses every part.
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, drugieimie) VALUES (2, 'Nowak', 'Jan', 'Maria')");
    // Writes past the module, because the overlap check would refuse some of the rows that this
    // test needs.
    const auto insert = [&](int numer, TDateTime poczatek, const Variant& koniec) {
        Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, placowka, poczatek, koniec, "
             "nazwisko, imie, dataurodzenia, zglaszajacy) VALUES (?, 1, 1, 'L', 10, 5, ?, ?, 'Nowak', 'Anna', ?, 2)",
             {Variant(numer), Variant::FromDateTime(poczatek), koniec,
              Variant::FromDateTime(EncodeDate(1950, 1, 1))});
    };
    // Shares one day, 31 March, with number 2. That is enough to mark both as faulty.
    insert(1, EncodeDate(2024, 1, 1), Variant::FromDateTime(EncodeDate(2024, 3, 31)));
    insert(2, EncodeDate(2024, 3, 31), Variant());   // starts on the other's last day
    insert(3, EncodeDate(2023, 5, 1), Variant::FromDateTime(EncodeDate(2023, 5, 1)));   // ends as it starts
    TQelParamList& state = m_->WykazDeklaracjiNFZ.GetQelDataSetCustomState();
    // Upper limits of the age groups. Someone aged 74 is above the last one, 65, and falls into
    // the open group that starts at 65 + 1 = 66.
    for (const auto& [key, value] : {std::pair{"Wiek6", 6}, std::pair{"Wiek18", 18}, std::pair{"Wiek40", 40},
                                     std::pair{"Wiek65", 65}})
        state.WriteAsInteger("STAN", key, value);
    state.WriteAsString("STAN", "LWiek6", "L");
    for (const bool summary : {false, true}) {
        // The summary leaves out what needs other rows or tables, so the same three rows are read
        // once in each mode.
        state.WriteAsBoolean("STAN", "PODSUMOWANIE", summary);
        TQelOpenDataObject w;
        // Ordered by number so that First and Next visit 1, 2 and 3 in the order they were
        // inserted.
        w.FieldByName("Order").SetAsString("numer");
        w.FieldByName("StanNaDeklaracji").SetAsDateTime(EncodeDate(2024, 6, 1));
        m_->WykazDeklaracjiNFZOtworz(w);
        ASSERT_EQ(m_->WykazDeklaracjiNFZ.RecordCount(), 3);
        TQelClientDataSet& l = m_->WykazDeklaracjiNFZ;
        l.First();
        // Finding an overlap takes a look at the other declarations, so this mark appears only
        // outside the summary.
        EXPECT_EQ(l.FieldByName("Bledna").AsBoolean(), !summary) << "overlaps number 2; summary: no look-ups";
        EXPECT_EQ(l.FieldByName("GrupaWiekowa").AsString(), "Od 66 lat");
        // Born on 1 January 1950, the patient is 74 on every day of 2024.
        EXPECT_EQ(l.FieldByName("WiekLata").AsInteger(), 74);
        EXPECT_EQ(l.FieldByName("OpisZglaszajacego").AsString(), summary ? "" : "Nowak Jan Maria");
        l.Next();
        EXPECT_EQ(l.FieldByName("Bledna").AsBoolean(), !summary);
        l.Next();
        // Here the row's own two dates are enough to tell, so the mark is set in the summary as
        // well.
        EXPECT_TRUE(l.FieldByName("Bledna").AsBoolean()) << "ends as it starts";
    }
}

// The list reads the rows' look-ups with its own statement; the declaration
// module runs them one row at a time. Both give the same values.
TEST_F(Deklaracje, ListLookUpsReadWithTheRowsEqualThoseOfEachRow)
{
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, drugieimie) VALUES (2, 'Kowal', 'Jan', 'Maria')");
    // The only patient here with refugee, document and employer data. The employer's number is not
    // a column of its own but an entry in the settings text kept in dane.
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, pesel, umowa_ubezp_ind, uchodzca, typdowodu, dowod, dane) "
         "VALUES (3, 'Zieba', 'Ola', '12345678901', 'U/1', 'T', '1', 'ABC123', ?)",
         {Variant("[MiejscePracy]\nfrm_nip=1234563218\n")});
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy, aktualny) VALUES (1, '600100200', 3, 'C', 'T')");
    // Marked as not current, so it must be missing from patient 3's telephones.
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy, aktualny) VALUES (2, '600999999', 3, 'C', 'N')");
    // Here aktualny is null, and the number still counts as current: patient 1 is expected to show
    // 500.
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy) VALUES (3, '500', 1, 'C')");
    // A second current telephone comes after the first, by key.
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy, aktualny) VALUES (5, ' 511 ', 3, 'C', 'T')");
    // Has the same owner key, 1, but another kind of owner, so it must not appear beside 500.
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy) VALUES (4, '700', 1, 'F')");
    // Writes rows past the overlap check. A zero end becomes null, that is an open version.
    const auto insert = [&](int numer, int wersja, int pacjent, int opiekun, TDateTime poczatek, TDateTime koniec,
                            const Variant& zglaszajacy, const char* pesel) {
        Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, placowka, poczatek, koniec, "
             "nazwisko, imie, pesel, dataurodzenia, zglaszajacy) VALUES (?, ?, ?, 'L', ?, 5, ?, ?, 'X', 'Y', ?, ?, ?)",
             {Variant(numer), Variant(wersja), Variant(pacjent), Variant(opiekun), Variant::FromDateTime(poczatek),
              koniec > 0 ? Variant::FromDateTime(koniec) : Variant(), Variant(pesel),
              Variant::FromDateTime(EncodeDate(1980, 1, 1)), zglaszajacy});
    };
    // Number 1: the second version keeps the carer and follows the first;
    // number 2: the second version has another carer and meets the first.
    insert(1, 1, 1, 10, EncodeDate(2024, 1, 1), EncodeDate(2024, 2, 29), Variant(2), "44051401458");
    // Same carer and no gap after 29 February, so the submission date stays that of version 1, 1
    // January 2024.
    insert(1, 2, 1, 10, EncodeDate(2024, 3, 1), 0, Variant(), "44051401458");
    insert(2, 1, 3, 10, EncodeDate(2023, 6, 1), 0, Variant(3), "12345678901");
    // Version 1 is still open on 1 February, so both versions are faulty. The new carer also makes
    // this version's own start its submission date.
    insert(2, 2, 3, 12, EncodeDate(2024, 2, 1), 0, Variant(2), "12345678901");

    // One row's looked-up values as plain data. The defaulted comparison covers every member, so a
    // single differing value makes the rows unequal.
    struct Row {
        std::int64_t numer, wersja;
        TDateTime zlozenia;
        bool bledna, poprawnyPesel;
        std::string zglaszajacy, uchodzca, typDowodu, dowod, nip, telefony;
        bool operator==(const Row&) const = default;
    };
    // The telephones of patient 3 show three rules at once: only current ones, ordered by key, and
    // trimmed, since ' 511 ' becomes 511.
    const Row expected[] = {
        {1, 1, EncodeDate(2024, 1, 1), false, true, "Kowal Jan Maria", "", "", "", "", "500"},
        {1, 2, EncodeDate(2024, 1, 1), false, true, "", "", "", "", "", "500"},
        {2, 1, EncodeDate(2023, 6, 1), true, true, "Zieba Ola", "T", "1", "ABC123", "1234563218", "600100200, 511"},
        {2, 2, EncodeDate(2024, 2, 1), true, true, "Kowal Jan Maria", "T", "1", "ABC123", "1234563218",
         "600100200, 511"},
    };
    // The module shows no telephones; its rows are compared without them.
    const auto actual = [](TQelClientDataSet& d, const std::string& telefony) {
        // Reads both the list and the module through the same field names, which holds the two
        // sources to one set of names. The telephones are handed in by the caller.
        return Row{d.FieldByName("NUMER").AsInteger(),          d.FieldByName("WERSJA").AsInteger(),
                   d.FieldByName("DataZlozenia").AsDateTime(),  d.FieldByName("Bledna").AsBoolean(),
                   d.FieldByName("PoprawnyPesel").AsBoolean(),  d.FieldByName("OpisZglaszajacego").AsString(),
                   d.FieldByName("Uchodzca").AsString(),        d.FieldByName("PacjentTypDowodu").AsString(),
                   d.FieldByName("PacjentDowod").AsString(),    d.FieldByName("frm_nip").AsString(),
                   telefony};
    };
    // The same rows whether or not the list's condition names the unit (an
    // installation every row's unit, having none, belongs to).
    for (const bool instalacja : {false, true}) {
        TQelOpenDataObject w;
        // The version is part of the order because the expected rows are compared one by one in
        // sequence.
        w.FieldByName("Order").SetAsString("numer, wersja");
        w.FieldByName("StanNaDeklaracji").SetAsDateTime(EncodeDate(2024, 6, 1));
        if (instalacja)
            w.FieldByName("InstalacjaNFZ").SetAsInteger(7);
        m_->WykazDeklaracjiNFZOtworz(w);
        TQelClientDataSet& l = m_->WykazDeklaracjiNFZ;
        ASSERT_EQ(l.RecordCount(), 4);
        l.First();
        for (const Row& e : expected) {
            // Stops before reading past the last row, where the fields would no longer belong to a
            // declaration.
            ASSERT_FALSE(l.Eof());
            EXPECT_TRUE(actual(l, l.FieldByName("TelefonyZWykazu").AsString()) == e)
                << "list row " << e.numer << "/" << e.wersja << (instalacja ? " by installation" : "");
            l.Next();
        }
    }
    // The module's own rows, each look-up a query of its own.
    for (const Row& e : expected) {
        // Opens all versions of the number, so the wanted one still has to be found among them.
        m_->DeklaracjeNFZOtworz(e.numer);
        TQelClientDataSet& d = m_->DeklaracjeNFZ;
        // The empty body is intended: the loop only moves the cursor and stops at the wanted
        // version or at the end.
        for (d.First(); !d.Eof() && d.FieldByName("WERSJA").AsInteger() != e.wersja; d.Next()) {
        }
        ASSERT_FALSE(d.Eof());
        // The expected telephones are passed back in, so this part always agrees and the other
        // values decide.
        EXPECT_TRUE(actual(d, e.telefony) == e) << "module row " << e.numer << "/" << e.wersja;
    }
}

// A unit's carers, units, schools, insurers and other submitters are read
// once for the list unless its condition names them; either way the list has
// the same fields and rows.
TEST_F(Deklaracje, ListPeopleAndSchoolsReadOnceEqualThoseJoined)
{
    // Plays two parts: the insurer of patient 4 and the submitter of number 2.
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, drugieimie, pesel, typdowodu, dowod) "
         "VALUES (2, 'Kowal', 'Jan', 'Maria', '60010112345', '1', 'ABC123')");
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, ubezpieczyciel) VALUES (4, 'Bąk', 'Ola', 2)");
    // Names with Polish letters check that text survives unchanged whichever way the carer is
    // read.
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie, pesel, symbol) VALUES (13, 'Żak', 'Łucja', '70010112345', 'Z1')");
    // Fills the unit's fields that unit 5 leaves null, so both filled and empty values are
    // compared.
    Exec("INSERT INTO Zaklady (klucz, nazwa, nrjednostki, poz, poz_typ, kod_oddz_nfz) "
         "VALUES (6, 'Ośrodek', 'J6', 'T', 'LEK', '06')");
    Exec("INSERT INTO Szkoly_POZ (regon, nazwa) VALUES ('12345678901234', 'Szkoła nr 1')");
    // All rows share the start and version 1; the arguments vary the links to carer, unit, school,
    // patient and submitter, which are the look-ups under test.
    const auto insert = [&](int numer, const char* nazwisko, const char* pesel, const Variant& opiekun,
                            const Variant& placowka, const Variant& regon, int pacjent, const Variant& zglaszajacy) {
        Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, placowka, poczatek, nazwisko, imie, "
             "pesel, dataurodzenia, szkola_regon, zglaszajacy) VALUES (?, 1, ?, 'L', ?, ?, ?, ?, 'Y', ?, ?, ?, ?)",
             {Variant(numer), Variant(pacjent), opiekun, placowka, Variant::FromDateTime(EncodeDate(2024, 1, 1)),
              Variant(nazwisko), Variant(pesel), Variant::FromDateTime(EncodeDate(1980, 1, 1)), regon, zglaszajacy});
    };
    // Patient 4 is insured by patient 2; numbers 2 and 4 submitted by
    // another (the second by no one known), number 3 by its patient.
    insert(1, "Kowal", "44051401458", Variant(10), Variant(5), Variant("12345678901234"), 1, Variant());
    // The school number has no match in Szkoly_POZ, so the row must stay in the list with a null
    // school name.
    insert(2, "Adamek", "70010112345", Variant(13), Variant(6), Variant("99999999999999"), 4, Variant(2));
    // No carer, unit or school at all. A join that required a match would drop this row from the
    // list.
    insert(3, "Kowal", "80010112345", Variant(), Variant(), Variant(), 4, Variant(4));
    // Carer and submitter 99 do not exist. The row must still be listed, with nulls in their
    // place.
    insert(4, "Bąk", "90010112345", Variant(99), Variant(5), Variant(""), 1, Variant(99));

    using List = qel::test::DataSetSnapshot;
    // Each list opened by a module of its own: a dataset keeps the settings
    // of the fields it had.
    const auto open = [&](bool summary, bool byInstallation, const std::string& order) {
        DeclarationProgramContext c;
        c.Today = [] { return kToday; };
        TdmDeklaracjeNFZ m(*system_, c);
        // Set before the list is opened, since the mode decides which fields the list gets.
        m.WykazDeklaracjiNFZ.GetQelDataSetCustomState().WriteAsBoolean("STAN", "PODSUMOWANIE", summary);
        TQelOpenDataObject w;
        w.FieldByName("Order").SetAsString(order);
        w.FieldByName("StanNaDeklaracji").SetAsDateTime(EncodeDate(2024, 6, 1));
        if (byInstallation)
            w.FieldByName("InstalacjaNFZ").SetAsInteger(7);
        m.WykazDeklaracjiNFZOtworz(w);
        // The snapshot is used after the module is gone, as m ends with this call.
        return qel::test::Snapshot(m.WykazDeklaracjiNFZ);
    };
    for (const bool summary : {false, true})
        for (const std::string order : {"", "pesel desc, numer"}) {
            // Without the installation condition the people and units are read once; with it they
            // are joined. The rest of the request is the same, so any difference comes from the
            // way of reading.
            const List once = open(summary, false, order);
            const List joined = open(summary, true, order);
            const std::string mode = std::string(summary ? "summary" : "full") + ", order '" + order + "'";
            // An assertion and not an expectation: with another number of rows the comparisons
            // below would say little.
            ASSERT_EQ(once.rows.size(), 4u) << mode;
            qel::test::ExpectSameSnapshot(once, joined, mode);
            // What the rows hold, in the list's order.
            std::vector<std::string> shown;
            // Flattens each row into one line, with "-" for null, so that null and empty text
            // remain distinct in the comparison.
            for (const std::vector<Variant>& row : once.rows) {
                std::string line;
                for (const char* name : {"NUMER", "OSOBYNAZWISKO", "OSOBYIMIE", "OSOBYPESEL", "OSOBYSYMBOL",
                                         "NAZWAZAKLADU", "SYMBOLZAKLADU", "ZAKLADPOZ", "ZAKLADPOZTYP",
                                         "KODTECHNFZZAKLADU", "SZKOLA_NAZWA", "OSOBYNAZWIMIE"}) {
                    // Finds the column by name, because the snapshot keeps the values by position.
                    // A missing field stops the test before row[i] would read past the end.
                    std::size_t i = 0;
                    while (i < once.fields.size() && once.fields[i].Name != name)
                        ++i;
                    ASSERT_LT(i, once.fields.size()) << name;
                    line += (line.empty() ? "" : "|") + (row[i].IsNull() ? std::string("-") : row[i].AsString());
                }
                shown.push_back(line);
            }
            // By surname: Adamek, Bąk, then the two Kowal rows. With no carer the joined name is a
            // single space, which is the separator between two empty parts.
            const std::vector<std::string> first{
                "2|Żak|Łucja|70010112345|Z1|Ośrodek|J6|T|LEK|06|-|Żak Łucja",
                "4|-|-|-|-|Przychodnia|-|-|-|-|-| ",
                "1|Lekarz|Jan|-|L1|Przychodnia|-|-|-|-|Szkoła nr 1|Lekarz Jan",
                "3|-|-|-|-|-|-|-|-|-|-| ",
            };
            // By PESEL, descending, the rows begin 90, 80, 70 and 44, that is numbers 4, 3, 2 and
            // 1, picked here from the default order.
            const std::vector<std::string> expected =
                order.empty() ? first : std::vector<std::string>{first[1], first[3], first[0], first[2]};
            EXPECT_EQ(shown, expected) << mode;
            // The insurer and the submitter, in the default order.
            if (!order.empty())
                continue;
            std::vector<std::string> people;
            for (const std::vector<Variant>& row : once.rows) {
                std::string line;
                for (const char* name : {"UBEZPIECZYCIELPESEL", "UBEZPIECZYCIELTYPDOWODU", "UBEZPIECZYCIELDOWOD",
                                         "ZGL_NAZWISKO", "ZGL_IMIE", "ZGL_DRUGIEIMIE", "OpisZglaszajacego"}) {
                    std::size_t i = 0;
                    while (i < once.fields.size() && once.fields[i].Name != name)
                        ++i;
                    // Three outcomes are told apart: "x" for a field the list does not have, "-"
                    // for null, and otherwise the text, which may be empty.
                    line += (line.empty() ? "" : "|") +
                            (i == once.fields.size() ? std::string("x") : row[i].IsNull() ? std::string("-")
                                                                                           : row[i].AsString());
                }
                people.push_back(line);
            }
            // In the summary the submitter's name fields do not exist and the description stays
            // null, while the insurer is still read.
            const std::vector<std::string> summed{"60010112345|1|ABC123|x|x|x|-", "-|-|-|x|x|x|-",
                                                  "-|-|-|x|x|x|-", "60010112345|1|ABC123|x|x|x|-"};
            // Number 4 names an unknown submitter and number 1 none: both give null names and an
            // empty description. A missing second first name leaves no trailing space in "Bąk
            // Ola".
            const std::vector<std::string> full{"60010112345|1|ABC123|Kowal|Jan|Maria|Kowal Jan Maria",
                                                "-|-|-|-|-|-|", "-|-|-|-|-|-|",
                                                "60010112345|1|ABC123|Bąk|Ola|-|Bąk Ola"};
            EXPECT_EQ(people, summary ? summed : full) << mode;
        }
}

} // namespace

namespace {

// A save that closes the patient's other open declaration of the list: both
// rows in one transaction; a refused save leaves the other open and the new
// row in insert with what was typed.
TEST_F(Deklaracje, SaveClosingTheOtherOpenDeclarationIsOneWrite)
{
    const std::int64_t pierwsza = Save(1, 10, EncodeDate(2024, 1, 1));
    Save(3, 11, EncodeDate(2024, 1, 1));   // another list is never the other one
    // The new row lands on the same list as type 1, since it meets the first declaration there.
    m_->DeklaracjeNFZNowa(pacjent_, 0);
    TQelClientDataSet& d = m_->DeklaracjeNFZ;
    const std::int64_t nowa = d.FieldByName("NUMER").AsInteger();
    // The pair holds the number and version of the declaration that the save may close. It is
    // asked for while the new row is still in insert.
    EXPECT_EQ(m_->InnaOtwartaDeklaracja(), (std::pair<std::int64_t, std::int64_t>{pierwsza, 1}));
    d.FieldByName("PLACOWKA").SetAsInteger(5);
    d.FieldByName("POSW_DRUKU_E").SetAsString("E-17");
    // No carer: refused at post, after the other one was ended.
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz({pierwsza, 1}); }), "Brak opiekuna w deklaracji");
    // Ending the other declaration and storing the new row share a transaction, so the refusal
    // also takes back the end already written.
    EXPECT_TRUE(Koniec(pierwsza, 1).IsNull());
    EXPECT_EQ(d.State(), TDataSetState::dsInsert);
    EXPECT_EQ(d.FieldByName("POSW_DRUKU_E").AsString(), "E-17");
    // The number stays the same through the failed attempts, so a number the user has already seen
    // remains valid for the next try.
    EXPECT_EQ(d.FieldByName("NUMER").AsInteger(), nowa);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ?", {nowa}).AsInteger(), 0);
    // Without closing the other, the overlap refuses it.
    d.FieldByName("OPIEKUN").SetAsInteger(10);
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz(); }), "Nałożenie okresu ważności z inną deklaracją");
    EXPECT_EQ(d.State(), TDataSetState::dsInsert);
    // The same row, now with a carer and with the other declaration named, goes through on the
    // third attempt.
    EXPECT_EQ(Refusal([&] { m_->DeklaracjeNFZZapisz({pierwsza, 1}); }), "");
    // The old one ends on 14 May, the day before the new one starts, so the two periods do not
    // share a day.
    EXPECT_EQ(Koniec(pierwsza, 1).AsDateTime(), kToday - 1);
    // One value carries both fields, so the text typed before the refusals and the carer added
    // later are checked together.
    EXPECT_EQ(Value("SELECT posw_druku_e || ' ' || opiekun FROM DeklaracjeNFZ WHERE numer = ?", {nowa}).AsString(),
              "E-17 10");
    // Puts the cursor on the saved row, because the question below is asked for the current
    // declaration.
    d.Locate("NUMER", {Variant(nowa)});
    // A pair of zeros means none: the first declaration has an end now, and the open one of the
    // other list does not count.
    EXPECT_EQ(m_->InnaOtwartaDeklaracja(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

// The personal data of the row out of date against the patient: the
// address, the birth date (or none) and a PESEL the patient has.
TEST_F(Deklaracje, OutOfDatePersonalData)
{
    // The birth date must be there before the save, since the declaration takes it from the
    // patient. The first check could not come out clear otherwise.
    pacjent_.Edit();
    pacjent_.FieldByName("DATAURODZENIA").SetAsDateTime(EncodeDate(1944, 5, 14));
    pacjent_.Post();
    Save(1, 10, EncodeDate(2024, 1, 1));
    EXPECT_FALSE(m_->NieaktualneDaneOsobowe(pacjent_));
    struct Case {
        const char* name;
        const char* field;
        Variant value;
    };
    // Each case changes the patient in one respect against the saved row; the birth date differs
    // by a single day.
    const Case cases[] = {
        {"another town", "ADRMIEJSCOWOSC", Variant("Tarnów")},
        {"another flat", "ADRLOKAL", Variant("2")},
        {"residence address", "MSZMIEJSCOWOSC", Variant("Wieliczka")},
        {"another birth date", "DATAURODZENIA", Variant::FromDateTime(EncodeDate(1944, 5, 15))},
        {"another PESEL", "PESEL", Variant("44051401459")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the unchanged patient again so that differences do not pile up. The birth
        // date is then restored, because its absence alone would make every case true.
        PatientRow();
        pacjent_.Edit();
        pacjent_.FieldByName("DATAURODZENIA").SetAsDateTime(EncodeDate(1944, 5, 14));
        // The residence address gets a house number along with the town.
        if (std::string(c.field) == "MSZMIEJSCOWOSC")
            pacjent_.FieldByName("MSZDOM").SetAsString("1");
        pacjent_.FieldByName(c.field).SetValue(c.value);
        pacjent_.Post();
        EXPECT_TRUE(m_->NieaktualneDaneOsobowe(pacjent_));
    }
    // A patient without a PESEL leaves the row's alone.
    PatientRow();
    pacjent_.Edit();
    pacjent_.FieldByName("DATAURODZENIA").SetAsDateTime(EncodeDate(1944, 5, 14));
    // An empty PESEL is not a difference, so the number already stored in the declaration is kept.
    pacjent_.FieldByName("PESEL").SetAsString("");
    pacjent_.Post();
    EXPECT_FALSE(m_->NieaktualneDaneOsobowe(pacjent_));
    // A row without a birth date is out of date; filling it in mends it.
    PatientRow();
    // PatientRow leaves the birth date null while the saved row has 14 May 1944, and this counts
    // as a difference too.
    EXPECT_TRUE(m_->NieaktualneDaneOsobowe(pacjent_)) << "the patient has no birth date";
    pacjent_.Edit();
    pacjent_.FieldByName("DATAURODZENIA").SetAsDateTime(EncodeDate(1944, 5, 14));
    pacjent_.FieldByName("ADRMIEJSCOWOSC").SetAsString("Tarnów");
    pacjent_.Post();
    // Writes the patient's address and birth date into the stored declaration, after which the
    // comparison finds nothing left to change.
    m_->UzupelnijDaneOsobowe(pacjent_);
    EXPECT_FALSE(m_->NieaktualneDaneOsobowe(pacjent_));
    // The version is still 1: the data are corrected in place, without a version step. The inner
    // cast to DATE drops the time, and the query needs no condition because the table holds one
    // row.
    EXPECT_EQ(Value("SELECT adrmiejscowosc || ' ' || CAST(CAST(dataurodzenia AS DATE) AS VARCHAR(10)) || ' ' || "
                    "wersja FROM DeklaracjeNFZ").AsString(),
              "Tarnów 1944-05-14 1");
}

// The facility menu by the list's kind, a carer's only primary-care unit
// with a unit number, a school into the row and the positive eWUŚ answer.
TEST_F(Deklaracje, FacilitiesSchoolsAndInsuranceAnswers)
{
    // Here aktywny is null, and the unit still counts as active: it is expected in the menu below.
    Exec("INSERT INTO Zaklady (klucz, nazwa, poz, poz_typ, nrjednostki, aktywny) VALUES "
         "(21, 'POZ Lekarze B', 'T', 'L', '001', NULL)");
    Exec("INSERT INTO Zaklady (klucz, nazwa, poz, poz_typ, nrjednostki, aktywny) VALUES "
         "(22, 'POZ Lekarze A', 'T', 'L', NULL, 'T')");
    // Left out of the menu because it is marked inactive.
    Exec("INSERT INTO Zaklady (klucz, nazwa, poz, poz_typ, aktywny) VALUES (23, 'POZ nieczynna', 'T', 'L', 'N')");
    Exec("INSERT INTO Zaklady (klucz, nazwa, poz, poz_typ, nrjednostki) VALUES (24, 'POZ Pielegniarki', 'T', 'P', '7')");
    // Of the right kind but not a primary-care unit, so it belongs neither in the menu nor among a
    // carer's units.
    Exec("INSERT INTO Zaklady (klucz, nazwa, poz, poz_typ) VALUES (25, 'Poradnia', 'N', 'L')");
    using Menu = std::vector<std::pair<std::int64_t, std::string>>;
    // Sorted by name and not by key, so 22 comes before 21. A missing unit number does not keep 22
    // out of the menu.
    EXPECT_EQ(m_->PlacowkiPOZ("L"), (Menu{{22, "POZ Lekarze A"}, {21, "POZ Lekarze B"}}));
    EXPECT_EQ(m_->PlacowkiPOZ("P"), (Menu{{24, "POZ Pielegniarki"}}));
    // With no kind chosen the menu is empty and does not offer all units.
    EXPECT_EQ(m_->PlacowkiPOZ(""), Menu{});
    for (const auto& [osoba, gdzie] : {std::pair{10, 21}, std::pair{10, 22}, std::pair{10, 25}, std::pair{11, 21},
                                       std::pair{11, 24}})
        Exec("INSERT INTO Pracownicy (osoba, gdzie, typ) VALUES (?, ?, 'Z')", {Variant(osoba), Variant(gdzie)});
    // Carer 10 works in 21, 22 and 25. Unit 22 has no number and 25 is not primary care, which
    // leaves 21.
    EXPECT_EQ(m_->JedynaPlacowkaPOZOsoby(10), 21) << "only one has a unit number";
    // Units 21 and 24 both qualify although their kinds differ. Zero means that no single unit can
    // be proposed.
    EXPECT_EQ(m_->JedynaPlacowkaPOZOsoby(11), 0) << "two units";
    EXPECT_EQ(m_->JedynaPlacowkaPOZOsoby(12), 0) << "none";

    Exec("INSERT INTO Szkoly_POZ (klucz, regon, nazwa, placowka, szkola_typ, szkola_typ_plat, szkola_prof_fluor) "
         "VALUES (3, '123456785', 'Szkoła nr 3', 24, '00003', 'P', 'T')");
    m_->DeklaracjeNFZNowa(pacjent_, 4);
    // Fills the row in insert from the school's record, the unit included, so none of these fields
    // is typed by hand.
    m_->SzkolaDoDeklaracji(3);
    TQelClientDataSet& d = m_->DeklaracjeNFZ;
    // Joins the five copied values into one text, so a single comparison shows which of them is
    // wrong.
    EXPECT_EQ(d.FieldByName("PLACOWKA").AsString() + " " + d.FieldByName("SZKOLA_REGON").AsString() + " " +
                  d.FieldByName("SZKOLA_TYP").AsString() + " " + d.FieldByName("SZKOLA_TYP_PLAT").AsString() + " " +
                  d.FieldByName("SZKOLA_PROF_FLUOR").AsString(),
              "24 123456785 00003 P T");
    m_->DeklaracjeNFZAnuluj();

    Exec("INSERT INTO ODPOWIEDZI_EWUS (pacjent, data_cwu, test_cwu) VALUES (1, ?, 'OSW')",
         {Variant::FromDateTime(EncodeDate(2024, 5, 1))});
    // Adding 0.5 to a date gives noon, so this answer falls in the middle of 10 May.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (pacjent, data_cwu, test_cwu) VALUES (1, ?, '11')",
         {Variant::FromDateTime(EncodeDate(2024, 5, 10) + 0.5)});
    // On 9 May only the answer of 1 May exists, and that one does not count as positive.
    EXPECT_FALSE(m_->PozytywneEWUS(1, EncodeDate(2024, 5, 9)));
    // The date asked for means midnight, which comes before the answer at noon.
    EXPECT_FALSE(m_->PozytywneEWUS(1, EncodeDate(2024, 5, 10))) << "later that day";
    EXPECT_TRUE(m_->PozytywneEWUS(1, EncodeDate(2024, 5, 11)));
    // Patient 2 has no answers at all, which gives false and not an error.
    EXPECT_FALSE(m_->PozytywneEWUS(2, EncodeDate(2024, 5, 11)));
}

} // namespace
