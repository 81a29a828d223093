// The patient register on a database made by the updater's scripts: keys,
// opening, saving and deleting with the detail rows, the checks before a
// save, the phone summary, numbering from two workstations and the
// calculated fields.
#include "dPacjenci.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "UpdaterCore.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// The fixture puts a scripted user interaction in place of a real one, so a test can answer the
// module's questions from a list and afterwards read what was asked. A test starts with an empty
// list, and one that expects a question calls Answer before the step that asks it.
class Pacjenci : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Answer({});
    }
    // Takes the scripted interaction out again, so that code running after this test can neither
    // be answered from its list nor add to its record of questions.
    void TearDown() override { SetUserInteraction(nullptr); }

    // Builds a module on the fixture's system_. The context is passed by value, so filling in
    // Variables here leaves the caller's copy alone and the same context can be handed in several
    // times. Without variables of its own a module gets a pointer to variables_, not a copy, which
    // lets a test change a setting after the module exists and see it take effect at the next
    // save.
    std::unique_ptr<TdmPacjenci> Module(PatientProgramContext context = {})
    {
        if (!context.Variables)
            context.Variables = &variables_;
        return std::make_unique<TdmPacjenci>(*system_, context);
    }
    // Installs a new interaction object, so the recorded questions and infos start empty as well
    // as the answers. What a test reads through interaction_ therefore covers just the steps since
    // its last Answer.
    void Answer(std::vector<bool> answers)
    {
        interaction_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(interaction_);
    }
    // Types the three identifying columns into a record that is already being inserted or edited,
    // and saves nothing. Sex and birth date are left to the module, which completes them from
    // these values: 80010112241 gives K and 1980-01-01. A test that needs other values has to
    // overwrite or clear those two columns after this call.
    static void Fill(TdmPacjenci& m, const std::string& nazwisko, const std::string& imie, const std::string& pesel)
    {
        m.Pacjenci.FieldByName("NAZWISKO").SetAsString(nazwisko);
        m.Pacjenci.FieldByName("IMIE").SetAsString(imie);
        m.Pacjenci.FieldByName("PESEL").SetAsString(pesel);
    }
    // Counts in a read-only transaction of its own, so it sees committed rows and not those still
    // waiting in a data set or in another open transaction. Called right after a Post it proves
    // that the Post itself reached the database.
    std::int64_t Count(const std::string& sql)
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql).AsInteger();
    }

    std::shared_ptr<ScriptedInteraction> interaction_;
    // Held by the fixture because the modules keep its address. Tests reset it by assigning an
    // empty list to it, which leaves the address valid for modules that already exist.
    TQelParamList variables_;
};

// Follows one patient through the whole life of a record, so the steps depend on one another: the
// first module stays open on the patient while a second one reads the saved row back, and the
// phones, the refused delete and the real delete then go through the first again.
TEST_F(Pacjenci, CreateOpenSaveAndDeleteWithDetails)
{
    auto m = Module();
    m->SynchronizacjaTelefonow = true;
    // Key 0 means a new patient: the module draws a key at once and puts the data set into insert.
    // That is why a positive key is expected here, before anything is saved.
    m->SetKluczPacjenta(0);
    const std::int64_t klucz = m->KluczPacjenta();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(m->Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(m->Pacjenci.FieldByName("KLUCZ").AsInteger(), klucz);
    EXPECT_EQ(m->Pacjenci.FieldByName("UBEZPIECZENIE").AsString(), "A");
    // The spaces round the surname are deliberate. The row is looked for below as 'Kowalska', so
    // the save has to trim what was typed.
    Fill(*m, " Kowalska ", "Anna", "80010112241");
    // GrupaKrwi is a field of PacjenciMemo, a data set beside the patient's own columns that needs
    // its own Edit. PacjenciZapisz stores both, as the second module shows by reading AB+ back.
    m->PacjenciMemo.Edit();
    m->PacjenciMemo.FieldByName("GrupaKrwi").SetAsString("AB+");
    // Sex and birth date are completed from the first name and the PESEL.
    EXPECT_EQ(m->Pacjenci.FieldByName("PLEC").AsString(), "K");
    m->Pacjenci.FieldByName("UBEZPWAZNOSC").SetAsDateTime(EncodeDate(2026, 12, 31));
    m->Pacjenci.FieldByName("ZAPISDOKCH").SetAsDateTime(EncodeDate(2025, 1, 10));
    m->PacjenciZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE NAZWISKO = 'Kowalska' AND PLEC = 'K' AND "
                    "UBEZPWAZNOSC = '2026-12-31' AND ZAPISDOKCH = '2025-01-10'"),
              1);

    // Display formats reach a module through its context. With dd.mm.yyyy the birth date shows as
    // 01.01.1980, while the field's value stays the date itself, which is checked separately.
    TQelParamList formats;
    formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    PatientProgramContext withFormats;
    withFormats.Formats = &formats;
    // A separate module holds no data of the first, so what it shows must have come from the
    // database. The patient is found by PESEL here, with search kind P.
    auto other = Module(withFormats);
    other->PacjenciOtworz("80010112241", "P");
    EXPECT_EQ(other->Pacjenci.FieldByName("DATAURODZENIA").DisplayText(), "01.01.1980");
    EXPECT_EQ(other->KluczPacjenta(), klucz);
    EXPECT_EQ(other->PacjenciMemo.FieldByName("GrupaKrwi").AsString(), "AB+");
    EXPECT_EQ(other->Pacjenci.FieldByName("DATAURODZENIA").AsDateTime(), EncodeDate(1980, 1, 1));
    EXPECT_EQ(other->Pacjenci.FieldByName("NazwImie").AsString(), "Kowalska Anna");
    other->KopiujDanePacjenta();
    EXPECT_EQ(other->KopiaPacjentow.FieldByName("NazwImie").AsString(), "Kowalska Anna");
    EXPECT_EQ(other->KopiaPacjentow.FieldByName("PESEL").AsString(), "80010112241");
    // A search that finds nothing leaves the module on key 0 and not on the patient it showed
    // before.
    other->PacjenciOtworz("nie ma", "N");
    EXPECT_EQ(other->KluczPacjenta(), 0);

    // Phones: the summary follows the current phones.
    m->PodlaczTelefonyPacjenta();
    for (const char* nr : {"600100200", "600100201", "600100202"}) {
        m->TelefonyPacjenta.Append();
        m->TelefonyPacjenta.FieldByName("TELEFON").SetAsString(nr);
        m->TelefonyPacjenta.Post();
    }
    // The three numbers joined with a comma and a space make 31 characters, but the column ends
    // after 30, so the last phone loses its final digit: 9 + 2 + 9 + 2 + 8 = 30. The cut is part
    // of the expected result.
    EXPECT_EQ(m->Pacjenci.FieldByName("ADRTELEFON").AsString(), "600100200, 600100201, 60010020");
    EXPECT_EQ(m->TelefonDowolny(), "600100200");
    m->UprawnieniaDodPacjenta.Append();
    m->UprawnieniaDodPacjenta.FieldByName("UPRAWNIENIE_PO").SetAsString("47CC");
    m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_NAZWA").SetAsString("Zaświadczenie");
    m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_DATA_WYST").SetAsDateTime(EncodeDate(2026, 1, 5));
    m->UprawnieniaDodPacjenta.Post();
    // The phones and the entitlement are in the database right after their Post, with no
    // PacjenciZapisz in between. The detail rows of a saved patient do not wait for the patient's
    // own save.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY WHERE TYPDOTYCZY = 'C'"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA_DODATKOWE"), 1);

    Answer({true});   // "Czy usunąć telefon ?"
    // First makes the deleted phone a known one, 600100200. With two numbers left the summary is
    // 20 characters long and fits whole, so the number that was cut short before is complete
    // again.
    m->TelefonyPacjenta.First();
    m->TelefonyPacjenta.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY"), 2);
    EXPECT_EQ(m->Pacjenci.FieldByName("ADRTELEFON").AsString(), "600100201, 600100202");

    // The same key again does not reload the row.
    Exec("UPDATE PACJENCI SET UWAGI = 'zmienione' WHERE KLUCZ = ?", {Variant(klucz)});
    m->SetKluczPacjenta(klucz);
    EXPECT_TRUE(m->Pacjenci.FieldByName("UWAGI").IsNull());
    // Puts the row back as the module loaded it, so the deletion steps below start from a record
    // that matches the database.
    Exec("UPDATE PACJENCI SET UWAGI = NULL WHERE KLUCZ = ?", {Variant(klucz)});
    // The module's own neighbour services ask the finance deletion test.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (1, ?)", {Variant(klucz)});
    // The context of this module names no services, so its own deletion test runs and finds the
    // POBYTY row. The message opens with the patient's name, and the row count after it shows that
    // the refusal came before anything was removed from PACJENCI.
    try {
        m->PacjenciUsun();
        ADD_FAILURE() << "a patient with a stay was deleted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Kowalska Anna ma zarejestrowane pobyty w części medycznej");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 1);
    Exec("DELETE FROM POBYTY");
    m->SetKluczPacjenta(klucz);
    // With the stay gone the same call succeeds. It has to take the phones and the entitlement
    // along with the patient, and it leaves the module on key 0.
    m->PacjenciUsun();
    EXPECT_EQ(m->KluczPacjenta(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA_DODATKOWE"), 0);
}

// A run over many patients opens no detail set as the patient changes; the
// phones opened on demand are the current patient's, and their summary is
// kept as in the ordinary mode.
TEST_F(Pacjenci, DetailsOnDemandStayClosedUntilThePhonesAreOpened)
{
    auto m = Module();
    m->SynchronizacjaTelefonow = true;
    m->SzczegolyNaZadanie = true;
    // Reports the open state of the four detail sets in a fixed order: phones, entitlements, EWUS
    // answers, clinic numbers. The expected vectors below follow that order, so {true, false,
    // false, false} means that only the phones are open.
    auto active = [&] {
        return std::vector<bool>{m->TelefonyPacjenta.Active(), m->UprawnieniaDodPacjenta.Active(),
                                 m->Odpowiedzi_EWUS.Active(), m->PacjenciPoradni.Active()};
    };
    const std::vector<bool> closed{false, false, false, false};
    std::vector<std::int64_t> keys;
    // Neither saving a patient nor moving to a new one may open a detail set in this mode. From
    // the second turn on the phones are open when key 0 is set, so the check after the save also
    // proves that they were closed again on the way.
    for (const char* pesel : {"80010112241", "85020212343"}) {
        m->SetKluczPacjenta(0);
        Fill(*m, "Nowak", "Anna", pesel);
        m->PacjenciZapisz();
        EXPECT_EQ(active(), closed);
        keys.push_back(m->KluczPacjenta());
        m->OtworzTelefonyPacjenta();
        EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
        m->TelefonyPacjenta.Append();
        // The fourth character of the PESEL becomes the last digit of the phone, which gives the
        // patients different numbers: 80010112241 yields 600100201 and 85020212343 yields
        // 600100202. A phone filed under the wrong patient would then show up in the checks below.
        m->TelefonyPacjenta.FieldByName("TELEFON").SetAsString(std::string("60010020") + pesel[3]);
        m->TelefonyPacjenta.Post();
    }
    m->PacjenciOtworz("80010112241", "P");
    EXPECT_EQ(active(), closed);
    m->OtworzTelefonyPacjenta();
    EXPECT_EQ(m->TelefonyPacjenta.RecordCount(), 1);
    EXPECT_EQ(m->TelefonyPacjenta.FieldByName("TELEFON").AsString(), "600100201");
    // Guards against phones left over from the patient handled before: the row must carry the key
    // of the patient just found, not that of the second one, who was current until the search.
    EXPECT_EQ(m->TelefonyPacjenta.FieldByName("DOTYCZY").AsInteger(), keys[0]);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE ADRTELEFON = '600100201' AND KLUCZ = " +
                    std::to_string(keys[0])),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE ADRTELEFON = '600100202' AND KLUCZ = " +
                    std::to_string(keys[1])),
              1);
    // The ordinary mode opens them again with each move, for the patient
    // found (not the one before it).
    m->SzczegolyNaZadanie = false;
    m->PacjenciOtworz("85020212343", "P");
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(m->TelefonyPacjenta.RecordCount(), 1);
    EXPECT_EQ(m->TelefonyPacjenta.FieldByName("TELEFON").AsString(), "600100202");
    m->PacjenciOtworz("nie ma", "N");
    EXPECT_EQ(active(), closed);
}

TEST_F(Pacjenci, CancelledInsertClosesAndLeavesNoKey)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    // Cancelling an insert closes the data set altogether and drops the key drawn for it, so later
    // code cannot take that key for a stored patient.
    m->PacjenciAnuluj();
    EXPECT_FALSE(m->Pacjenci.Active());
    EXPECT_EQ(m->KluczPacjenta(), 0);
}

// One case of the table below. The setup function spoils or extends an otherwise valid new patient
// and may also set program variables, which it gets by reference because the module reads them at
// save time.
struct Refusal {
    const char* name;
    std::function<void(TdmPacjenci&, TQelParamList&)> setup;
    std::vector<bool> answers;
    const char* message;   // empty: a silent stop; null: saved
    std::vector<std::string> questions;
};

// Each case starts from the same valid new patient, changes one thing and saves. The expected
// questions are compared as a whole list, so a question that should not have been asked fails the
// case just as a missing one does.
TEST_F(Pacjenci, ChecksBeforeSaveRefuseOrAsk)
{
    const std::string br = kMessageLineBreak;
    // The base record is Adam Kowalski, 80010112357: born 1980-01-01, and male because the tenth
    // digit, 5, is odd. Cases that type another PESEL must deal with the values completed from
    // this one. The used PESEL case clears the birth date, since 1980-01-01 contradicts
    // 90020212354, and switches PobranieDlaPesel off to get a plain refusal instead of an offer to
    // load the other patient.
    const std::vector<Refusal> cases = {
        {"wrong check digit when refused",
         [](TdmPacjenci& m, TQelParamList& v) {
             // The weighted sum of the first ten digits is 63, so the right check digit is 7 and
             // the 8 typed here is wrong. Without this variable such a number is saved and the
             // user is merely told, as the PESEL test further down shows.
             v.WriteAsBoolean("Wskazniki", "BlokadaBleduPesel", true);
             m.Pacjenci.FieldByName("PESEL").SetAsString("80010112358");
         },
         {}, "Błędna suma kontrolna w PESEL", {}},
        {"female name, male PESEL",
         [](TdmPacjenci& m, TQelParamList&) {
             // Sex is emptied first so that it has to be worked out again. Anna points to a woman
             // and the PESEL to a man, so it stays empty and the save stops on the missing sex,
             // although both names are filled in.
             m.Pacjenci.FieldByName("PLEC").Clear();
             m.Pacjenci.FieldByName("IMIE").SetAsString("Anna");
         },
         {}, "Brak nazwiska/imienia lub płci", {}},
        {"no surname", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("NAZWISKO").Clear(); }, {},
         "Brak nazwiska/imienia lub płci", {}},
        {"sex disagrees", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("PLEC").SetAsString("K"); },
         {}, "Niezgodność płci z symbolem Pesel", {}},
        {"birth date disagrees",
         [](TdmPacjenci& m, TQelParamList&) {
             // One day off the 1980-01-01 held in the PESEL, the smallest difference there can be
             // between two dates.
             m.Pacjenci.FieldByName("DATAURODZENIA").SetAsDateTime(EncodeDate(1980, 1, 2));
         },
         {}, "Niezgodność daty urodzenia z numerem Pesel", {}},
        {"short PESEL", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("PESEL").SetAsString("8001"); },
         {}, "Niewłaściwa długość numeru Pesel", {}},
        {"document without kind",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("DOWOD").SetAsString("ABC123"); }, {},
         "Brak typu dokumentu tożsamości", {}},
        {"six-digit territorial code",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("ADRKODTERYT").SetAsString("146501"); }, {},
         "Brak/błedny kod terytorialny", {}},
        {"eight-digit territorial code",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("ADRKODTERYT").SetAsString("14650111"); }, {},
         "Brak/błedny kod terytorialny", {}},
        {"seven-digit territorial code",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("ADRKODTERYT").SetAsString("1465011"); }, {},
         nullptr, {}},
        {"commune kind 3",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("ADRKODTERYT").SetAsString("1412023"); }, {},
         "W kodzie terytorialnym nie może występować\n\rtyp gminy 3 - gmina miejsko-wiejska", {}},
        {"hospital without codes",
         [](TdmPacjenci& m, TQelParamList&) {
             // In the hospital state a territorial code is required, and the base record has none.
             // The ordinary state saves the same record without one, so the state alone makes the
             // difference.
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZPITAL", true);
         },
         {}, "Brak/błedny kod terytorialny\n\rPrzy braku danych proszę wpisać siedem dziewiątek - 9999999", {}},
        {"number not numeric",
         [](TdmPacjenci& m, TQelParamList& v) {
             // The number has to be numeric because automatic numbering is on, and the next free
             // number is worked out from those already stored.
             v.WriteAsBoolean("Domyslne", "AutomatNrPacjenta", true);
             m.Pacjenci.FieldByName("NUMER").SetAsString("12A");
         },
         {}, "Numerem osoby musi być liczba", {}},
        {"ten-digit number",
         [](TdmPacjenci& m, TQelParamList& v) {
             // Ten digits are refused although they are all numeric. Together with the nine-digit
             // case below, which saves, this fixes the limit from both sides.
             v.WriteAsBoolean("Domyslne", "AutomatNrPacjenta", true);
             m.Pacjenci.FieldByName("NUMER").SetAsString("1234567890");
         },
         {}, "Numerem osoby musi być liczba", {}},
        {"nine-digit number",
         [](TdmPacjenci& m, TQelParamList& v) {
             v.WriteAsBoolean("Domyslne", "AutomatNrPacjenta", true);
             m.Pacjenci.FieldByName("NUMER").SetAsString("123456789");
         },
         {}, nullptr, {}},
        {"foreign postal code",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("ADRSKRYTKA").SetAsString("1234567890"); }, {},
         "Zagraniczny kod pocztowy może mieć max 9 znaków", {}},
        {"city code", [](TdmPacjenci& m, TQelParamList&) {
             // The code of the town is checked in the medical state, which is why the state is set
             // together with the bad value.
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
             m.Pacjenci.FieldByName("ADRKOD_MIASTA").SetAsString("12a");
         },
         {}, "Kod miejscowości musi być numeryczny", {}},
        {"account", [](TdmPacjenci& m, TQelParamList&) {
             // The bank account is checked in the financial state. Five digits are far too few for
             // a Polish account number.
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "FINANSOWE", true);
             m.Pacjenci.FieldByName("KONTO").SetAsString("12345");
         },
         {}, "Budowa konta nie spełnia standardu NBP", {}},
        {"NIP form", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("NIP").SetAsString("123-45"); }, {},
         "Błedna budowa NIP : 12345", {}},
        {"used PESEL", [](TdmPacjenci& m, TQelParamList&) { m.PobranieDlaPesel = false; m.Pacjenci.FieldByName("PESEL").SetAsString("90020212354"); m.Pacjenci.FieldByName("PLEC").SetAsString("M"); m.Pacjenci.FieldByName("DATAURODZENIA").Clear(); }, {},
         "Istnieje już Pesel : 90020212354", {}},
        {"used number", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("NUMER").SetAsString("77"); }, {},
         "Istnieje już numer : 77", {}},
        {"no identification, No",
         [](TdmPacjenci& m, TQelParamList&) {
             // The birth date goes as well as the PESEL. A patient without a PESEL who was born
             // today is saved with no question, as the newborn test shows. No to the question ends
             // in a silent stop, with no message on top of it.
             m.Pacjenci.FieldByName("PESEL").Clear();
             m.Pacjenci.FieldByName("DATAURODZENIA").Clear();
         },
         {false}, "",
         {"Brak danych identyfikacyjnych osoby" + br + "(Pesel, dowód, paszport, numer, koordynacja, inne)" + br +
          "Czy NA PEWNO zapamiętać jej dane ?"}},
        {"passport without country, No",
         [](TdmPacjenci& m, TQelParamList&) {
             // Kind 2 is a passport. The question about the missing country comes even though the
             // record also carries a valid PESEL.
             m.Pacjenci.FieldByName("TYPDOWODU").SetAsString("2");
             m.Pacjenci.FieldByName("DOWOD").SetAsString("PA123");
         },
         {false}, "",
         {"Osoba jest identyfikowana na podstawie" + br + "paszportu / nr koordynacji a nie podano państwa" + br +
          "Czy tak ma zostać ?"}},
        {"hospital without PESEL, No",
         [](TdmPacjenci& m, TQelParamList&) {
             // The record lacks a territorial code too, which the hospital state refuses. That the
             // question about an unidentified patient is what appears shows that it is asked
             // before the codes are checked.
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZPITAL", true);
             m.Pacjenci.FieldByName("PESEL").Clear();
         },
         {false}, "", {"Brak numeru Pesel, czy jest to pacjent NN ?"}},
        {"used NIP", [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("NIP").SetAsString("123-456-32-18"); },
         {}, "Istnieje już NIP : 1234563218", {}},
        {"used insurance number",
         [](TdmPacjenci& m, TQelParamList&) { m.Pacjenci.FieldByName("NRUBEZPIECZ").SetAsString("UB-1"); }, {},
         "Istnieje już nr ubezpieczenia : UB-1", {}},
        {"used document",
         [](TdmPacjenci& m, TQelParamList&) {
             // The spaces round the number must not hide the duplicate. The number is trimmed
             // before it is compared, and the message shows it trimmed.
             m.Pacjenci.FieldByName("TYPDOWODU").SetAsString("1");
             m.Pacjenci.FieldByName("DOWOD").SetAsString(" ABC123456 ");
         },
         {}, "Istnieje już dokument tożsamości : ABC123456", {}},
        {"same document number, other kind",
         [](TdmPacjenci& m, TQelParamList&) {
             // A document is a duplicate when kind and number both agree. The same ABC123456 as
             // kind 5 is another document than the stored one of kind 1, so this saves.
             m.Pacjenci.FieldByName("TYPDOWODU").SetAsString("5");
             m.Pacjenci.FieldByName("DOWOD").SetAsString("ABC123456");
         },
         {}, nullptr, {}},
        {"import state skips the checks",
         [](TdmPacjenci& m, TQelParamList&) {
             // The import state lets through a record that would be refused twice over, with no
             // surname and with the insurance number of the first patient. The processing state
             // below does the same.
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "IMPORT", true);
             m.Pacjenci.FieldByName("NAZWISKO").Clear();
             m.Pacjenci.FieldByName("NRUBEZPIECZ").SetAsString("UB-1");
         },
         {}, nullptr, {}},
        {"processing state skips the checks",
         [](TdmPacjenci& m, TQelParamList&) {
             m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "PRZETWARZANIE", true);
             m.Pacjenci.FieldByName("NAZWISKO").Clear();
             m.Pacjenci.FieldByName("NRUBEZPIECZ").SetAsString("UB-1");
         },
         {}, nullptr, {}},
    };
    {
        // The patient the duplicates collide with.
        auto first = Module();
        // This patient stays in the table through the whole run and owns the PESEL, number, NIP,
        // insurance number and document that the duplicate cases type again. Its NIP is stored
        // without dashes, while the duplicate is typed as 123-456-32-18, so the comparison has to
        // ignore them.
        first->SetKluczPacjenta(0);
        Fill(*first, "Nowak", "Jan", "90020212354");
        first->Pacjenci.FieldByName("NUMER").SetAsString("77");
        first->Pacjenci.FieldByName("NIP").SetAsString("1234563218");
        first->Pacjenci.FieldByName("NRUBEZPIECZ").SetAsString("UB-1");
        first->Pacjenci.FieldByName("TYPDOWODU").SetAsString("1");
        first->Pacjenci.FieldByName("DOWOD").SetAsString("ABC123456");
        first->PacjenciZapisz();
    }
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before has set, such as BlokadaBleduPesel or AutomatNrPacjenta,
        // which would change the outcome of later cases. It happens before the new record is
        // started, and the setup then adds its own settings.
        variables_ = TQelParamList();
        auto m = Module();
        m->SetKluczPacjenta(0);
        Fill(*m, "Kowalski", "Adam", "80010112357");
        c.setup(*m, variables_);
        // Installed after the setup, so that the recorded questions are those of the save alone.
        Answer(c.answers);
        if (!c.message) {
            m->PacjenciZapisz();
            EXPECT_EQ(m->Pacjenci.State(), TDataSetState::dsBrowse);
            EXPECT_EQ(interaction_->questions, c.questions);
            // Out of the way of the next cases, which use the same PESEL.
            Exec("DELETE FROM PACJENCI WHERE KLUCZ = ?", {Variant(m->KluczPacjenta())});
            continue;
        }
        // A message means an Error with exactly that text. An empty one means SilentAbort: the
        // user has already answered a question and needs no further explanation.
        if (*c.message) {
            try {
                m->PacjenciZapisz();
                ADD_FAILURE() << "saved";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        } else {
            EXPECT_THROW(m->PacjenciZapisz(), SilentAbort);
        }
        EXPECT_EQ(interaction_->questions, c.questions);
        // After a refusal the new record is still being inserted, so the user can correct it and
        // save again.
        EXPECT_EQ(m->Pacjenci.State(), TDataSetState::dsInsert);
    }
    // The first patient alone remains. The refused cases stored nothing and the saved ones were
    // deleted within the loop.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 1);
}

// The PESEL rule on save, whole: length, date and sex refuse; a check digit
// refuses where the variable says so and otherwise saves with the user told;
// a number that can exist saves without a word.
TEST_F(Pacjenci, PeselOnSaveIsCheckedWhole)
{
    const std::string br = kMessageLineBreak;
    // The outcome has two sides: refusal is the text of the Error, or empty when the record was
    // saved, and infos lists what the user was told without being stopped. A saved record can
    // therefore still carry a warning.
    struct Case {
        const char* name;
        const char* pesel;
        const char* plec;
        bool blokada;
        const char* refusal;   // "" : saved
        std::vector<std::string> infos;
    };
    // The weighted sum for 85030512352 is 108, so its check digit 2 is right and the 6 in the
    // second case is wrong. For 85130512355 the sum is 115 and the 5 is right, which leaves month
    // 13 as the only fault. The refused cases reuse numbers stored by earlier ones, so the check
    // digit and sex refusals must also come before any question about an existing PESEL.
    const std::vector<Case> cases = {
        {"valid", "85030512352", "M", false, "", {}},
        {"wrong check digit", "85030512356", "M", false, "",
         {"Błędna suma kontrolna w PESEL : 85030512356" + br + "Proszę sprawdzić numer z dokumentem pacjenta."}},
        {"wrong check digit refused", "85030512356", "M", true, "Błędna suma kontrolna w PESEL", {}},
        {"sex digit disagrees", "85030512352", "K", false, "Niezgodność płci z symbolem Pesel", {}},
        {"no date in it", "85130512355", "M", false, "",
         {"Numer Pesel nie zawiera poprawnej daty urodzenia : 85130512355" + br +
          "Proszę sprawdzić numer z dokumentem pacjenta."}},
        {"letters in it", "8503051235X", "M", false, "",
         {"Numer Pesel może zawierać tylko cyfry : 8503051235X" + br +
          "Proszę sprawdzić numer z dokumentem pacjenta."}},
        {"too long", "850305123525", "M", false, "Niewłaściwa długość numeru Pesel", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer({});
        variables_.WriteAsBoolean("Wskazniki", "BlokadaBleduPesel", c.blokada);
        auto m = Module();
        m->SetKluczPacjenta(0);
        // The counter gives each record a surname of its own, Pesel1 to Pesel7, so that the count
        // below finds this case's row even though some cases share a PESEL.
        Fill(*m, "Pesel" + std::to_string(++n), "Jan", c.pesel);
        // Set after Fill so that it replaces the sex completed from the name and the PESEL;
        // otherwise the case with K would have nothing to disagree about.
        m->Pacjenci.FieldByName("PLEC").SetAsString(c.plec);
        std::string refusal;
        try {
            m->PacjenciZapisz();
        } catch (const Error& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(interaction_->infos, c.infos);
        const std::string saved = "SELECT COUNT(*) FROM PACJENCI WHERE NAZWISKO = 'Pesel" + std::to_string(n) + "'";
        // The row count is checked beside the message: a refusal must leave no row and a warning
        // must not prevent one.
        EXPECT_EQ(Count(saved), *c.refusal ? 0 : 1);
        if (*c.refusal) {
            // Refused: the record stays in edit with what was typed.
            EXPECT_EQ(m->Pacjenci.State(), TDataSetState::dsInsert);
            EXPECT_EQ(m->Pacjenci.FieldByName("PESEL").AsString(), c.pesel);
        }
    }
}

// Two workstations save one patient: the second is told in the user's words
// and keeps what it typed; the first one's data stay.
TEST_F(Pacjenci, ASaveConflictNamesThePatientAndKeepsTheTyping)
{
    std::int64_t klucz = 0;
    {
        auto m = Module();
        m->SetKluczPacjenta(0);
        Fill(*m, "Nowak", "Jan", "85030512352");
        m->Pacjenci.FieldByName("PLEC").SetAsString("M");
        m->PacjenciZapisz();
        klucz = m->KluczPacjenta();
    }
    // The second workstation is a connection and a system object of its own on the same database.
    // What it has loaded is thus independent of the first, as it would be on another computer.
    auto otherConnection = db_->OpenAnother();
    TdmSystem otherSystem(*otherConnection, {});
    PatientProgramContext context;
    context.Variables = &variables_;
    TdmPacjenci b(otherSystem, context);
    // Both modules must load the patient before either saves. Loaded after the first save, the
    // second would already hold Lipowa and there would be no conflict.
    b.SetKluczPacjenta(klucz);
    auto a = Module();
    a->SetKluczPacjenta(klucz);

    a->Pacjenci.Edit();
    a->Pacjenci.FieldByName("ADRULICA").SetAsString("Lipowa");
    a->PacjenciZapisz();

    // The second workstation changes the same street and also a house number that the first never
    // touched. Neither may be stored, because the save is refused for the record as a whole.
    b.Pacjenci.Edit();
    b.Pacjenci.FieldByName("ADRULICA").SetAsString("Klonowa");
    b.Pacjenci.FieldByName("ADRDOM").SetAsString("12a");
    std::string message;
    try {
        b.PacjenciZapisz();
    } catch (const Error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, std::string("Dane pacjenta zostały zmienione lub usunięte przez innego użytkownika w czasie "
                                   "edycji.") +
                           kMessageLineBreak +
                           "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane "
                           "zostaną odczytane na nowo.");
    // What the user typed must survive the refusal, including the field that was not in conflict,
    // and the database must still hold the street of the first save.
    EXPECT_EQ(b.Pacjenci.FieldByName("ADRULICA").AsString(), "Klonowa");
    EXPECT_EQ(b.Pacjenci.FieldByName("ADRDOM").AsString(), "12a");
    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT ADRULICA FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "Lipowa");
}

TEST_F(Pacjenci, PassportWithBranchNoClearsTheBranchAndSaves)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    Fill(*m, "Smith", "John", "80010112357");
    m->Pacjenci.FieldByName("TYPDOWODU").SetAsString("2");
    m->Pacjenci.FieldByName("DOWOD").SetAsString("PA1");
    // Typed in small letters and looked for as 'GB' below, so the save turns the country code into
    // capitals. A country also has to be given here, or the question about a passport without one
    // would use up the single answer.
    m->Pacjenci.FieldByName("ADRPANSTWO").SetAsString("gb");
    m->Pacjenci.FieldByName("KASACHORYCH").SetAsString("07");
    // No means something else here than in the identification questions: the save is not stopped,
    // the branch 07 is emptied and the record is stored without it.
    Answer({false});
    m->PacjenciZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE KASACHORYCH IS NULL AND ADRPANSTWO = 'GB'"), 1);
}

TEST_F(Pacjenci, AutomaticNumbersAndTwoWorkstations)
{
    variables_.WriteAsBoolean("Domyslne", "AutomatNrPacjenta", true);
    // The typed numbers 7 and 12 are chosen so that text order and numeric order differ. Compared
    // as text the highest would be 7 and the next number 8; the 13 expected below shows that they
    // are compared as numbers. A number typed by the user is kept, even with automatic numbering
    // on.
    for (const char* n : {"7", "12"}) {
        auto m = Module();
        m->SetKluczPacjenta(0);
        // The numeral serves as the first name too and the PESEL is empty, so neither can supply
        // the sex, which is therefore set by hand. The patient's number is enough to identify the
        // record and no question comes.
        Fill(*m, "Nowak", n, "");
        m->Pacjenci.FieldByName("PLEC").SetAsString("M");
        m->Pacjenci.FieldByName("NUMER").SetAsString(n);
        m->PacjenciZapisz();
    }
    // Workstation B draws its number before A's save is stored.
    auto otherConnection = db_->OpenAnother();
    TdmSystem otherSystem(*otherConnection, {});
    PatientProgramContext context;
    context.Variables = &variables_;
    TdmPacjenci b(otherSystem, context);
    b.SetKluczPacjenta(0);
    Fill(b, "Wiśniewska", "Ewa", "80010112241");
    // Post gives the record its number but does not store it, so the other workstation still sees
    // 12 as the highest and draws 13 as well. This is the overlap the test needs; a full save here
    // would hide it.
    b.Pacjenci.Post();
    EXPECT_EQ(b.Pacjenci.FieldByName("NUMER").AsString(), "13");

    auto a = Module();
    a->SetKluczPacjenta(0);
    Fill(*a, "Zieliński", "Piotr", "80010112357");
    a->PacjenciZapisz();
    EXPECT_EQ(a->Pacjenci.FieldByName("NUMER").AsString(), "13");

    try {
        // The number drawn at Post is not reserved, so it is compared again with the stored rows
        // at the save. The later save is refused, and it does not move on to 14 by itself.
        b.PacjenciZapisz();
        ADD_FAILURE() << "the same number was stored twice";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Istnieje już numer : 13");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE NUMER = '13'"), 1);
}

// The rows are checked when they are posted, so a bad one never gets past Post. The patient is
// saved first so that the rows have an owner to belong to.
TEST_F(Pacjenci, DetailRowChecks)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    m->PacjenciZapisz();
    m->PodlaczTelefonyPacjenta();
    // Accepted are nine digits, alone or after +48, with spaces at the ends ignored. The refused
    // ones lie just outside: eight digits, ten digits, ten after the prefix, and a right number
    // with a space and dashes inside it.
    const std::vector<std::pair<std::string, std::string>> phones = {
        {"", "Brak numeru telefonu"}, {"12345678", "Błędny numer telefonu"}, {"+48 600-100-200", "Błędny numer telefonu"},
        {"6001002001", "Błędny numer telefonu"}, {"+486001002001", "Błędny numer telefonu"}};
    for (const auto& [nr, msg] : phones) {
        SCOPED_TRACE(nr);
        m->TelefonyPacjenta.Append();
        m->TelefonyPacjenta.FieldByName("TELEFON").SetAsString(nr);
        try {
            m->TelefonyPacjenta.Post();
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), msg);
        }
        // A refused row is still being edited. It has to be cancelled before the loop can append
        // the next one.
        m->TelefonyPacjenta.Cancel();
    }
    // The first two are the same number with and without the prefix, and both are accepted as
    // separate rows.
    for (const char* nr : {"600100200", "+48600100200", " +48600100201 "}) {
        SCOPED_TRACE(nr);
        m->TelefonyPacjenta.Append();
        m->TelefonyPacjenta.FieldByName("TELEFON").SetAsString(nr);
        EXPECT_NO_THROW(m->TelefonyPacjenta.Post());
        if (m->TelefonyPacjenta.State() != TDataSetState::dsBrowse)
            m->TelefonyPacjenta.Cancel();
    }
    struct Ent {
        const char* kod;
        const char* nazwa;
        TDateTime wyst;
        const char* msg;
    };
    const TDateTime d = EncodeDate(2026, 2, 1);
    // The first three rows leave out one required value each, where a date of 0 counts as no date.
    // A, C and G are headings in the dictionary of entitlements, which a list lets the user pick
    // although they name no entitlement, so they are refused although the rest of the row is
    // complete.
    const Ent ents[] = {{"", "Dok", d, "Brak rodzaju uprawnienia"},
                        {"47CC", "", d, "Brak nazwy dokumentu potwierdzającego uprawnienia"},
                        {"47CC", "Dok", 0, "Brak daty wystawienia dokumentu potwierdzającego uprawnienia"},
                        {"A", "Dok", d, "Wybrano nagłówek zamiast właściwego uprawnienia"},
                        {"C", "Dok", d, "Wybrano nagłówek zamiast właściwego uprawnienia"},
                        {"G", "Dok", d, "Wybrano nagłówek zamiast właściwego uprawnienia"}};
    for (const Ent& e : ents) {
        SCOPED_TRACE(e.msg);
        m->UprawnieniaDodPacjenta.Append();
        m->UprawnieniaDodPacjenta.FieldByName("UPRAWNIENIE_PO").SetAsString(e.kod);
        m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_NAZWA").SetAsString(e.nazwa);
        m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_DATA_WYST").SetAsDateTime(e.wyst);
        try {
            m->UprawnieniaDodPacjenta.Post();
            ADD_FAILURE();
        } catch (const Error& err) {
            EXPECT_EQ(std::string(err.what()), e.msg);
        }
        m->UprawnieniaDodPacjenta.Cancel();
    }
}

// Answers of the other subsystems, set by each test.
class FakeServices : public PatientNeighbourServices {
public:
    bool TestUsunieciaPodmiotu(const std::string& typ, std::int64_t, const std::string& nazwa,
                               std::string& komunikat) override
    {
        if (!refuseDelete)
            return true;
        // The name comes from the caller, so the expected message also proves what the module
        // passed in.
        komunikat = nazwa + " posiada pobyty";
        return false;
    }
    std::string NazwaPodmiotu(const std::string& typ, std::int64_t klucz) override
    {
        // Puts the kind and the key into the name, so a test can read from the displayed text
        // which subject was asked for: kind M with key 7 gives M#7.
        return typ + "#" + std::to_string(klucz);
    }
    bool PatientSentToNfz(std::int64_t) override { return sentToNfz; }
    int ActiveDeclarationsAt(std::int64_t, TDateTime) override { return declarations; }
    void CloseDeclarationsAt(std::int64_t, TDateTime data) override { closedAt = data; }
    std::string TestNFZPacjenta(TQelFields&) override { return "0001;0007"; }

    bool refuseDelete = false;
    bool sentToNfz = false;
    int declarations = 0;
    // Records the date passed to CloseDeclarationsAt. While it is 0 the call has not been made, or
    // not with a real date.
    TDateTime closedAt = 0;
};

TEST_F(Pacjenci, NewPatientTakesTheNfzBranch)
{
    // The NFZ installations may come from the updater's scripts already.
    if (Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INSTALACJE_NFZ'").AsInteger() == 0)
        Exec("CREATE TABLE INSTALACJE_NFZ (KLUCZ INTEGER NOT NULL PRIMARY KEY, ODDZIAL VARCHAR(2))");
    // The branch is reached in two steps, from the unit to its installation and from there to
    // ODDZIAL. Unit 501 has the whole chain and 502 breaks off after the first step.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL) VALUES (1, '07')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, INSTALACJA_NFZ) VALUES (501, 'Poradnia', 1)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (502, 'Bez instalacji')");
    struct Case {
        const char* name;
        bool nowiDoNfz;
        std::int64_t unit;
        const char* expected;
    };
    // The unit's own branch, 07, goes before the default 05 from the variables. The default serves
    // where the chain gives nothing, whether the unit has no installation or there is no unit at
    // all. With NowiPacDoNFZ off the branch stays empty, although both sources could supply one.
    const Case cases[] = {{"not for NFZ", false, 501, ""},
                          {"unit with branch", true, 501, "07"},
                          {"unit without installation", true, 502, "05"},
                          {"no unit", true, 0, "05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variables_ = TQelParamList();
        variables_.WriteAsBoolean("Wskazniki", "NowiPacDoNFZ", c.nowiDoNfz);
        variables_.WriteAsString("Domyslne", "KCh", "05");
        PatientProgramContext context;
        context.OrgUnitKey = c.unit;
        auto m = Module(context);
        m->SetKluczPacjenta(0);
        EXPECT_EQ(m->Pacjenci.FieldByName("KASACHORYCH").AsString(), c.expected);
        // The branch is filled in when the insert starts, so there is no need to save; cancelling
        // leaves the table empty for the next case.
        m->PacjenciAnuluj();
    }
}

TEST_F(Pacjenci, InsuranceThroughAnotherPersonIsClearedWithItsKind)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    m->Pacjenci.FieldByName("UBEZPIECZENIE").SetAsString("B");
    m->Pacjenci.FieldByName("UBEZPIECZYCIEL").SetAsInteger(12);
    // Setting the same kind again must not clear the insured person. A real change from B to A
    // does, because the person has a meaning only with kind B.
    m->Pacjenci.FieldByName("UBEZPIECZENIE").SetAsString("B");
    EXPECT_EQ(m->Pacjenci.FieldByName("UBEZPIECZYCIEL").AsInteger(), 12);
    m->Pacjenci.FieldByName("UBEZPIECZENIE").SetAsString("A");
    EXPECT_TRUE(m->Pacjenci.FieldByName("UBEZPIECZYCIEL").IsNull());
}

TEST_F(Pacjenci, ExistingPeselYesLoadsThatPatient)
{
    auto first = Module();
    first->SetKluczPacjenta(0);
    Fill(*first, "Nowak", "Jan", "80010112357");
    first->PacjenciZapisz();
    const std::int64_t klucz = first->KluczPacjenta();

    auto m = Module();
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowakowski", "Jan", "80010112357");
    // Yes means that the existing patient is to be used. The save under way still ends, with
    // SilentAbort, but the module is then on the stored patient in browse state and the typed
    // Nowakowski is given up.
    Answer({true});
    EXPECT_THROW(m->PacjenciZapisz(), SilentAbort);
    EXPECT_EQ(m->KluczPacjenta(), klucz);
    EXPECT_EQ(m->Pacjenci.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(m->Pacjenci.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 1);
}

TEST_F(Pacjenci, TestsSwitchedOffSaveWithoutChecks)
{
    auto m = Module();
    // Switching the tests off skips the refusals but not the tidying: the record saves without a
    // surname, while the first name is still trimmed and the NIP still loses its dashes.
    m->BlokadaTestow = true;
    m->SetKluczPacjenta(0);
    m->Pacjenci.FieldByName("IMIE").SetAsString("  Jan ");
    m->Pacjenci.FieldByName("NIP").SetAsString("123-456-32-18");
    m->PacjenciZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE NAZWISKO IS NULL AND IMIE = 'Jan' AND NIP = '1234563218'"),
              1);
}

TEST_F(Pacjenci, NewbornWithoutPeselSavesWithoutQuestion)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "");
    // A birth date of today explains the missing PESEL, so the question about missing
    // identification is left out. The sex comes from the first name alone, as there is no number
    // to take it from.
    m->Pacjenci.FieldByName("DATAURODZENIA").SetAsDateTime(Today());
    m->PacjenciZapisz();
    EXPECT_TRUE(interaction_->questions.empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE PLEC = 'M'"), 1);
}

TEST_F(Pacjenci, HospitalAcceptsOneValidCode)
{
    auto m = Module();
    // The state belongs to the data set and can be set before the record is started; it still
    // applies at the save.
    m->Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZPITAL", true);
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    // Only the MSZKODTERYT code is filled in and ADRKODTERYT stays empty. In the hospital state
    // one valid code of the two is enough.
    m->Pacjenci.FieldByName("MSZKODTERYT").SetAsString("1465011");
    m->PacjenciZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 1);
}

TEST_F(Pacjenci, MedicalStateStoresNfzCodesAndClosesDeclarationsAtDeath)
{
    FakeServices services;
    services.declarations = 2;
    PatientProgramContext context;
    context.Services = &services;
    auto m = Module(context);
    m->Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    m->PacjenciZapisz();
    EXPECT_EQ(m->Pacjenci.FieldByName("BLEDY_NFZ").AsString(), "0001;0007");
    // The check's time: five seconds ahead of now.
    const double ahead = (m->Pacjenci.FieldByName("SPRAWDZONO_NFZ").AsDateTime() - Now()) * 86400.0;
    EXPECT_GT(ahead, 3.0);
    EXPECT_LE(ahead, 5.5);
    // Outside the medical state the NFZ check is not run at all.
    {
        auto plain = Module(context);
        plain->SetKluczPacjenta(0);
        Fill(*plain, "Nowak", "Adam", "90020212354");
        plain->PacjenciZapisz();
        EXPECT_TRUE(plain->Pacjenci.FieldByName("BLEDY_NFZ").IsNull());
        EXPECT_TRUE(plain->Pacjenci.FieldByName("SPRAWDZONO_NFZ").IsNull());
    }

    m->Pacjenci.Edit();
    const TDateTime zgon = EncodeDate(2026, 3, 4);
    m->Pacjenci.FieldByName("DATAZGONU").SetAsDateTime(zgon);
    // Filling in the date of death with two active declarations brings the question, and Yes
    // closes them. The date handed to the service must be that of the death, not the day of the
    // save.
    Answer({true});
    m->PacjenciZapisz();
    ASSERT_EQ(interaction_->questions.size(), 1u);
    // Compares just the beginning of the question, because the date that follows it depends on the
    // display format.
    EXPECT_EQ(interaction_->questions[0].rfind("Dla zmarłego pacjenta istnieją aktywne deklaracje !\n\r"
                                               "Czy zamknąć deklaracje z dniem ",
                                               0),
              0u);
    EXPECT_EQ(services.closedAt, zgon);

    // Already dead when the edit started: not asked again.
    m->Pacjenci.Edit();
    m->Pacjenci.FieldByName("UWAGI").SetAsString("x");
    Answer({});
    m->PacjenciZapisz();
    EXPECT_TRUE(interaction_->questions.empty());
}

// Calculated fields that read the record's own columns and its detail rows.
TEST_F(Pacjenci, CalculatedFieldsOfTheRecord)
{
    // Patient 900 serves as the insurer of patient 1, who is created further down. Its name,
    // document and town differ from those of patient 1, so a field that read the wrong record
    // would show.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DOWOD, TYPDOWODU, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
         "VALUES (900, 'Kowalska', 'Ewa', '80010112241', 'ABC1', '1', 'Radom', 'Polna', '5')");
    // The four phones cover the rule for the list: an empty AKTUALNY counts as current, N does
    // not, T does, and a row of kind F belongs to another sort of subject with the same key 1.
    // That leaves 600100200 and 600100202.
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, AKTUALNY) VALUES (901, '600100200', 1, 'C', NULL)");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, AKTUALNY) VALUES (902, '600100201', 1, 'C', 'N')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, AKTUALNY) VALUES (903, '600100202', 1, 'C', 'T')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (904, '600100203', 1, 'F')");
    struct Case {
        const char* name;
        const char* columns;   // the patient's columns, as an UPDATE's SET list
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"man", "PLEC = 'M'", "PlecM", "X"},
        {"man not a woman", "PLEC = 'M'", "PlecK", ""},
        {"woman", "PLEC = 'K'", "PlecK", "X"},
        {"woman on the card", "PLEC = 'K'", "Plec_doKarty", "2"},
        {"man on the card", "PLEC = 'M'", "Plec_doKarty_opis", "Mężczyzna"},
        {"undetermined", "PLEC = 'N'", "PlecN", "X"},
        {"undetermined not on the card", "PLEC = 'N'", "Plec_doKarty", ""},
        {"central queues", "W_AP_KOLCE = 'T', DATA_AP_KOLCE = '2026-03-04 10:05:00'", "OpisAP_KOLCE",
         "Wpisany(-a) do kolejek centralnych, ostatnia zmiana z 04.03.2026 10:05"},
        {"not in the central queues", "W_AP_KOLCE = 'N', DATA_AP_KOLCE = '2026-03-04 10:05:00'", "OpisAP_KOLCE", ""},
        {"oncology queue", "W_AP_DILO = 'T', DATA_AP_DILO = '2026-05-06 07:08:00'", "OpisAP_DILO",
         "Wpisany(-a) do kolejki onkologicznej, ostatnia zmiana z 06.05.2026 07:08"},
        {"insured through another", "UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 900", "OpisUbezpieczyciela",
         "Kowalska Ewa"},
        {"insurer's document", "UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 900", "DowodUbezpieczyciela", "ABC1"},
        {"insurer's address", "UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 900", "UbezpMiejscowosc", "Radom"},
        {"unknown insurer", "UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 999", "OpisUbezpieczyciela", ""},
        {"current phones of the patient", "PLEC = 'M'", "TelefonyZWykazu", "600100200, 600100202"},
    };
    TQelParamList formats;
    // In these format strings nn stands for minutes, as mm is the month: 2026-03-04 10:05 becomes
    // 04.03.2026 10:05.
    formats.WriteAsString("Display", "DateTimeFormat", "dd.mm.yyyy hh:nn");
    PatientProgramContext context;
    context.Formats = &formats;
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Jan')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the columns the cases use, so that nothing from the case before lingers. The
        // queue cases, for example, would otherwise still have their dates set in the insurance
        // cases.
        Exec("UPDATE PACJENCI SET PLEC = NULL, W_AP_KOLCE = NULL, DATA_AP_KOLCE = NULL, W_AP_DILO = NULL, "
             "DATA_AP_DILO = NULL, UBEZPIECZENIE = NULL, UBEZPIECZYCIEL = NULL WHERE KLUCZ = 1");
        Exec(std::string("UPDATE PACJENCI SET ") + c.columns + " WHERE KLUCZ = 1");
        // A new module for each case, because one that already holds key 1 would not read the
        // changed row again.
        auto m = Module(context);
        m->Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        m->SetKluczPacjenta(1);
        EXPECT_EQ(m->Pacjenci.FieldByName(c.field).AsString(), c.expected);
    }
}

TEST_F(Pacjenci, PeselChangeAfterNfzReports)
{
    FakeServices services;
    services.sentToNfz = true;
    PatientProgramContext context;
    context.Services = &services;
    auto m = Module(context);
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    // The service already claims that data were sent to the NFZ, yet this first save goes through:
    // the rule concerns a change of a stored PESEL.
    m->PacjenciZapisz();

    m->Pacjenci.Edit();
    m->Pacjenci.FieldByName("PESEL").SetAsString("90020212354");
    // The birth date still comes from the old number, 1980-01-01, and would disagree with the new
    // one, so it is cleared to let the save get as far as the rule under test.
    m->Pacjenci.FieldByName("DATAURODZENIA").Clear();
    try {
        m->PacjenciZapisz();
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można zmienić numeru PESEL dla pacjenta, \n\r"
                                         "którego wizyty w przychodni lub hospitalizacje były już wysyłane do NFZ ! ");
    }
    // The module reads the variable at each save, and after the refusal the edit is still open
    // with the new PESEL in it. So the same save can be repeated under the other setting: a
    // question now takes the place of the refusal, No stops silently and Yes stores the number.
    variables_.WriteAsInteger("Wskazniki", "ZmianaPesela", 1);
    Answer({false});
    EXPECT_THROW(m->PacjenciZapisz(), SilentAbort);
    EXPECT_EQ(interaction_->questions,
              std::vector<std::string>{"Istnieją wizyty w przychodni lub hospitalizacje dla pacjenta,\n\r"
                                       "które były już wysyłane do NFZ ! \n\r"
                                       "Czy na pewno zmienić numer PESEL dla pacjenta ? "});
    Answer({true});
    m->PacjenciZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE PESEL = '90020212354'"), 1);

    // A patient who had no PESEL may be given one without the question.
    variables_.WriteAsInteger("Wskazniki", "ZmianaPesela", 0);
    auto bez = Module(context);
    bez->SetKluczPacjenta(0);
    Fill(*bez, "Nowak", "Adam", "");
    bez->Pacjenci.FieldByName("PLEC").SetAsString("M");
    bez->Pacjenci.FieldByName("NUMER").SetAsString("15");
    bez->PacjenciZapisz();
    bez->Pacjenci.Edit();
    bez->Pacjenci.FieldByName("PESEL").SetAsString("80010112357");
    Answer({});
    bez->PacjenciZapisz();
    EXPECT_TRUE(interaction_->questions.empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE PESEL = '80010112357'"), 1);
}

// A refused delete keeps the patient and every kind of his detail rows, on
// its own and inside the caller's transaction (which then commits).
class PacjenciOdmowaUsuniecia : public Pacjenci, public ::testing::WithParamInterface<bool> {};

TEST_P(PacjenciOdmowaUsuniecia, KeepsThePatientAndHisDetails)
{
    FakeServices services;
    services.refuseDelete = true;
    PatientProgramContext context;
    context.Services = &services;
    auto m = Module(context);
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    m->PacjenciZapisz();
    const Variant klucz(m->KluczPacjenta());
    // One row in each of the five detail tables, so that a count of 1 in each afterwards means
    // nothing was removed.
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (1, '600100200', ?, 'C')", {klucz});
    Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER) VALUES (3, ?, 1)", {klucz});
    Exec("INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO) VALUES (1, ?, '47CC')", {klucz});
    Exec("INSERT INTO WYSYLKI_PACJENTA (KLUCZ, PACZKA, PACJENT) VALUES (1, 1, ?)", {klucz});
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, PACJENT) VALUES (1, ?)", {klucz});
    if (GetParam())
        work_ = std::make_unique<Transaction>(db_->Db());
    try {
        m->PacjenciUsun();
        ADD_FAILURE() << "deleted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nowak Jan posiada pobyty");
    }
    // The commit is what makes this variant strict: had the module deleted detail rows before it
    // was refused, they would now be gone for good. It also has to come before the counting, which
    // uses a transaction of its own.
    if (work_) {
        work_->Commit();
        work_.reset();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI"), 1);
    for (const char* table : {"TELEFONY", "PACJENCIPORADNI", "UPRAWNIENIA_DODATKOWE", "WYSYLKI_PACJENTA", "POBRANE_SMS"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table), 1) << table;
    // The module stays on the patient after the refusal, unlike after a successful delete, which
    // sets the key to 0.
    EXPECT_EQ(m->KluczPacjenta(), klucz.AsInteger());
}

INSTANTIATE_TEST_SUITE_P(Transakcje, PacjenciOdmowaUsuniecia, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InsideTransaction" : "OnItsOwn");
                         });

TEST_F(Pacjenci, ClinicNumbersOfTheOfficeUnit)
{
    FakeServices services;
    PatientProgramContext context;
    context.ProgramId = "DOZODOR";
    context.Services = &services;
    std::vector<std::int64_t> keys;
    for (const char* pesel : {"80010112357", "90020212354"}) {
        auto m = Module(context);
        // The unit and the program id are set before the patient is started. With both in place
        // the clinic numbers are open once the patient is saved.
        m->Zaklad = 7;
        m->SynchronizacjaTelefonow = true;
        m->SetKluczPacjenta(0);
        Fill(*m, "Nowak", "Jan", pesel);
        m->PacjenciZapisz();
        ASSERT_TRUE(m->PacjenciPoradni.Active());
        m->PacjenciPoradni.Append();
        // Zero asks for the next free number of the unit, so the two patients get 1 and 2.
        m->PacjenciPoradni.FieldByName("NUMER").SetAsInteger(0);
        m->PacjenciPoradni.Post();
        // Writes the posted row to the database. The second patient's number is worked out from
        // stored rows, so without this step both patients would get 1.
        system_->RunTransaction([&] { m->PacjenciPoradni.ApplyUpdates(0); });
        EXPECT_EQ(m->PacjenciPoradni.FieldByName("OpisZakladu").AsString(), "M#7");
        keys.push_back(m->PacjenciPoradni.FieldByName("NUMER").AsInteger());
    }
    EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 2}));

    // A number another patient of the unit has is refused.
    auto m = Module(context);
    m->Zaklad = 7;
    m->SynchronizacjaTelefonow = true;
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Anna", "80010112241");
    m->PacjenciZapisz();
    m->PacjenciPoradni.Append();
    // The number 2 already belongs to the second patient of unit 7. The refusal comes at Post,
    // before the row could be written.
    m->PacjenciPoradni.FieldByName("NUMER").SetAsInteger(2);
    try {
        m->PacjenciPoradni.Post();
        ADD_FAILURE() << "posted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Istnieje już podany numer pacjenta poradni");
    }
    m->PacjenciPoradni.Cancel();
    // Number 1 typed by the user is kept, not replaced by the next free one.
    Exec("DELETE FROM PACJENCIPORADNI WHERE ZAKLAD = 7 AND NUMER = 1");
    m->PacjenciPoradni.Append();
    m->PacjenciPoradni.FieldByName("NUMER").SetAsInteger(1);
    m->PacjenciPoradni.Post();
    EXPECT_EQ(m->PacjenciPoradni.FieldByName("NUMER").AsInteger(), 1);
    // A negative number is no number: the next free one is given; a filled
    // end date stays.
    m->PacjenciPoradni.Edit();
    m->PacjenciPoradni.FieldByName("NUMER").SetAsInteger(-5);
    m->PacjenciPoradni.FieldByName("KONIEC").SetAsDateTime(EncodeDate(2026, 6, 30));
    m->PacjenciPoradni.Post();
    // The number given is one above the highest stored, 2 + 1 = 3, and not the gap left at 1.
    EXPECT_EQ(m->PacjenciPoradni.FieldByName("NUMER").AsInteger(), 3);
    EXPECT_EQ(m->PacjenciPoradni.FieldByName("KONIEC").AsDateTime(), EncodeDate(2026, 6, 30));
}

TEST_F(Pacjenci, SecondEntitlementOfTheSameKindIsRefused)
{
    auto m = Module();
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    m->PacjenciZapisz();
    m->PodlaczTelefonyPacjenta();
    // The two rounds type the same entitlement. The first is posted and the second must be refused
    // at Post, which the count of one stored row confirms.
    for (int i = 0; i < 2; ++i) {
        m->UprawnieniaDodPacjenta.Append();
        m->UprawnieniaDodPacjenta.FieldByName("UPRAWNIENIE_PO").SetAsString("47CC");
        m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_NAZWA").SetAsString("Zaświadczenie");
        m->UprawnieniaDodPacjenta.FieldByName("DOK_PO_DATA_WYST").SetAsDateTime(EncodeDate(2026, 1, 5));
        if (i == 0) {
            m->UprawnieniaDodPacjenta.Post();
            continue;
        }
        try {
            m->UprawnieniaDodPacjenta.Post();
            ADD_FAILURE() << "posted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Istnieje już takie uprawnienie dla pacjenta");
        }
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA_DODATKOWE"), 1);
}

TEST_F(Pacjenci, ContactChoicesForMessages)
{
    auto m = Module();
    m->SynchronizacjaTelefonow = true;
    m->SetKluczPacjenta(0);
    Fill(*m, "Nowak", "Jan", "80010112357");
    m->Pacjenci.FieldByName("ADRMAIL").SetAsString("jan@example.pl");
    m->PacjenciZapisz();
    EXPECT_EQ(m->Mail(), "jan@example.pl");
    struct Phone {
        const char* numer;
        const char* sms;
        const char* aktualny;
    };
    // The first phone is not current, the second is current but not marked for messages, and the
    // third is both. Just one phone can thus be right for each of the two questions below. They
    // are all marked as foreign, since a ten-digit number without that mark is refused in the
    // detail row test.
    for (const Phone& p : {Phone{"600100200", "", "N"}, Phone{"0600100201", "", ""}, Phone{"+48600100202", "T", ""}}) {
        m->TelefonyPacjenta.Append();
        m->TelefonyPacjenta.FieldByName("TELEFON").SetAsString(p.numer);
        m->TelefonyPacjenta.FieldByName("ZAGRANICZNY").SetAsString("T");
        m->TelefonyPacjenta.FieldByName("SMSY").SetAsString(p.sms);
        m->TelefonyPacjenta.FieldByName("AKTUALNY").SetAsString(p.aktualny);
        m->TelefonyPacjenta.Post();
    }
    // The first phone is passed over as not current, and the leading zero of the second is
    // dropped. The message number goes to the third phone, whose +48 is kept.
    EXPECT_EQ(m->TelefonDowolny(), "600100201");
    EXPECT_EQ(m->TelefonSMS(), "+48600100202");
    // With synchronization off the phone rows are not used for the choice, so the result is empty
    // although the rows are still there.
    m->SynchronizacjaTelefonow = false;
    EXPECT_EQ(m->TelefonDowolny(), "");
}

// The calculated fields over a bare field set.
class PolaPacjenta : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::pair<std::string, TFieldKind>> defs;
        // The columns the calculations read are defined as data fields and the results as
        // calculated ones, taken from the same list the module works with. No database is needed,
        // and a test calls WyliczPolaPacjenta itself after each change, because nothing
        // recalculates the fields for it.
        for (const char* n : {"KLUCZ", "NAZWISKO", "IMIE", "PESEL", "PLEC", "DATAURODZENIA", "DATAZGONU",
                              "MIEJSCEURODZ", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL",
                              "MSZMIEJSCOWOSC", "TEST_CWU", "DATA_CWU", "IHASLO"})
            defs.emplace_back(n, TFieldKind::fkData);
        for (const PatientCalcField& c : PatientCalcFields())
            defs.emplace_back(c.Name, TFieldKind::fkCalculated);
        f.Define(defs);
        state.WriteAsBoolean("STAN", "MEDYCZNE", true);
        // The field set gets the address of the state, so a test can add a right or a state later
        // and the next calculation sees it.
        f.SetQelDataSetCustomState(&state);
        f.FieldByName("NAZWISKO").SetAsString("Nowak");
        f.FieldByName("IMIE").SetAsString("Jan");
        // Today is fixed at 17 December 2026, so that the expected ages do not change with the day
        // the test is run.
        c.Today = EncodeDate(2026, 12, 17);
    }
    std::string S(const char* n) { return f.FieldByName(n).AsString(); }
    TQelFields f;
    TQelParamList state;
    PatientCalcContext c;
};

TEST_F(PolaPacjenta, AddressWithLoneDashPostalCode)
{
    // A lone dash is what remains of a postal code with no digits, and it must not show in the
    // address. With a real code the address gets all its parts, and the flat number follows "m.".
    f.FieldByName("ADRKODPOCZTOWY").SetAsString("-");
    f.FieldByName("ADRMIEJSCOWOSC").SetAsString("Radom");
    WyliczPolaPacjenta(f, c);
    EXPECT_EQ(S("Adres"), "Radom");
    EXPECT_EQ(S("NazwImieAdres"), "Nowak Jan, Radom");
    f.FieldByName("ADRULICA").SetAsString("Długa");
    f.FieldByName("ADRDOM").SetAsString("5");
    f.FieldByName("ADRLOKAL").SetAsString("3");
    f.FieldByName("ADRKODPOCZTOWY").SetAsString("26-600");
    WyliczPolaPacjenta(f, c);
    EXPECT_EQ(S("Adres"), "26-600 Radom Długa 5 m. 3");
    // No separate correspondence town is filled in, so the home address is used for letters.
    EXPECT_EQ(S("AdresKoresp"), "26-600 Radom Długa 5 m. 3");
}

TEST_F(PolaPacjenta, AgesForPrescriptions)
{
    struct Case {
        TDateTime urodzenie;
        const char* wiek;
        const char* recepta;
    };
    // On the fixed day the child is 3 years and 5 whole months old; the month that has begun
    // counts as well, which gives 3 + 6/12. The man turned 40 on 1 December, and a prescription
    // shows no age for him. A birth date of 0 means unknown, so no age appears in either field.
    const Case cases[] = {
        {EncodeDate(2023, 7, 10), "Nowak Jan, lat 3", "Nowak Jan, lat 3 + 6/12"},   // 3 years, 5 whole months
        {EncodeDate(1986, 12, 1), "Nowak Jan, lat 40", "Nowak Jan"},
        {0, "Nowak Jan", "Nowak Jan"},
    };
    for (const Case& k : cases) {
        f.FieldByName("DATAURODZENIA").SetAsDateTime(k.urodzenie);
        WyliczPolaPacjenta(f, c);
        EXPECT_EQ(S("NazwiskoImieWiek"), k.wiek);
        EXPECT_EQ(S("NazwiskoImieRecepta"), k.recepta);
    }
}

TEST_F(PolaPacjenta, DeathInsuranceAndPortal)
{
    TQelParamList formats;
    formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    c.Formats = &formats;
    WyliczPolaPacjenta(f, c);
    EXPECT_EQ(S("Opis_cwu"), "Brak Pesel");
    EXPECT_EQ(S("BrakEWUS"), "?");
    EXPECT_EQ(S("NazwImieZgon"), "Nowak Jan");
    // The last digit should be 7, so the number is marked as doubtful but still counts as present:
    // the insurance text changes from a missing PESEL to a check that has not been made.
    f.FieldByName("PESEL").SetAsString("80010112358");
    // The date and the time are added into one value, because the card field shows the hour and
    // minute while the name field shows the day alone.
    f.FieldByName("DATAZGONU").SetAsDateTime(EncodeDate(2026, 3, 4) + EncodeTime(10, 5, 0, 0));
    state.WriteAsBoolean("PRAWA", "IPACJENT", true);
    WyliczPolaPacjenta(f, c);
    EXPECT_EQ(S("PoprawnyPesel"), "?");
    EXPECT_EQ(S("Opis_cwu"), "Weryfikacja nie była wykonywana");
    EXPECT_EQ(S("DataZgonu_doKarty"), "rok 2026 dzień 04 miesiąc 03 godzina 10 minuta 05");
    EXPECT_EQ(S("NazwImieZgon"), "Nowak Jan (zm. 04.03.2026) ");
    // No password is ever derived or shown.
    EXPECT_EQ(S("iLoginHaslo"), "Hasło niezadeklarowane");
    // An empty field reads as no password declared and this marker as a blocked one. Both are
    // described in words, and the content itself is not shown.
    f.FieldByName("IHASLO").SetAsString("!!!!!!!!!");
    WyliczPolaPacjenta(f, c);
    EXPECT_EQ(S("iLoginHaslo"), "Hasło zablokowane");
}

TEST(PatientDictionaries, BuiltInEntries)
{
    const TQelParamList params(PatientDictionariesText());
    EXPECT_EQ(params.ReadAsString("Plec", "M"), "Mężczyzna");
    EXPECT_EQ(params.ReadAsString("KasyChorych", "12"), "Śląska");
    EXPECT_EQ(params.ReadAsString("DPSLubDomDziecka", "PO-WSR"), "Plac.Opiek.Wychow.-rodzinna");
    EXPECT_EQ(params.ReadAsString("GrupyKrwi", "AB-"), "AB rh-");
    const ParamSection* uprawnienia = params.FindSection("Uprawnienia_PO");
    ASSERT_NE(uprawnienia, nullptr);
    // The number of entries is fixed, so an entry lost or added by mistake shows even if none of
    // the texts below touch it.
    EXPECT_EQ(uprawnienia->Count(), 82);
    EXPECT_EQ(params.ReadAsString("Uprawnienia_PO", "C"), "----- do przyjęcia poza kolejnością -----");
    EXPECT_EQ(params.ReadAsString("Uprawnienia_PO", "47CC"), "kobieta w ciąży (art.47c)-do przyjęcia poza kolejnością");
    EXPECT_EQ(params.ReadAsString("Uprawnienia_PO", "42MON"),
              "uprawniony żołnierz lub pracownik (art.42 ust.1)-do dodatkowych świadczeń");
    EXPECT_EQ(params.ReadAsString("Uprawnienia_PO", "32aDILO"), "osoba z kartą DILO");
    // The combo boxes list the entries in the section's order: group F as listed.
    const int f = uprawnienia->IndexOfName("F");
    ASSERT_GE(f, 0);
    std::vector<std::string> grupaF;
    for (int i = f + 1; i < uprawnienia->Count() && uprawnienia->Get(i).rfind("G=", 0) != 0; ++i)
        grupaF.push_back(uprawnienia->Get(i).substr(0, uprawnienia->Get(i).find('=')));
    EXPECT_EQ(grupaF, (std::vector<std::string>{"ZSN", "32aDILO", "ZZC", "ZZDN", "ZSND", "34M", "34N"}));
}

TEST(PatientMemo, LayoutKeepsBloodGroupsWhole)
{
    // The first and last lines pin the order at both ends. The others are searched for as whole
    // lines, so a change in any part of them, such as the 5 of GrupaKrwi, fails wherever the line
    // stands.
    const std::vector<std::string> lines = PatientMemoStructure();
    EXPECT_EQ(lines.size(), 73u);
    EXPECT_EQ(lines.front(), "ImieOjca;C;30;Osobowe;ImieOjca");
    EXPECT_EQ(lines.back(), "Uzebienie_Uwagi;U;0;Stomatologia;Uzebienie_Uwagi");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GrupaKrwi;C;5;Medyczne;GrupaKrwi"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PD_V;C;3;Stomatologia;PD_V"), lines.end());
}

TEST(PhoneSummaryText, JoinsWhileShort)
{
    EXPECT_EQ(PhoneSummary({{"600100200", ""}, {"600100201", "T"}}), "600100200, 600100201");
    // The phone marked N is left out and those with an empty mark are kept. The result has 31
    // characters, one more than fits in ADRTELEFON, so the shortening seen in the first test does
    // not happen in this function.
    EXPECT_EQ(PhoneSummary({{"600100200", ""}, {"600100201", "N"}, {"600100202", ""}, {"600100203", ""}}),
              "600100200, 600100202, 600100203");
    EXPECT_EQ(PhoneSummary({}), "");
}

// Polish letters read back the same from a DOS 852 (NONE) and a UTF-8 database.
TEST(PacjenciKodowanie, PolishLettersReadBackInBothCodings)
{
    // The two runs differ in how the database stores its letters. The text the module takes and
    // gives back is UTF-8 in both.
    for (const bool dos : {true, false}) {
        SCOPED_TRACE(dos ? "DOS" : "UTF8");
        std::unique_ptr<TempDatabase> owned;
        if (dos) {
            owned = qel::test::Dos852MainDatabase();
        } else {
            qel::test::TempDatabaseOptions options;
            options.schema = qel::test::DbSchema::Main;
            owned = std::make_unique<TempDatabase>(qel::test::DbTarget::Embedded, options);
        }
        TempDatabase& db = *owned;
        // The coding is set for this pass of the loop and has to match the database just made. It
        // is in place before the system and the modules are created, as they read and write text
        // under it.
        ScopedTextCoding coding(dos ? TextCoding::Dos852 : TextCoding::None);
        TdmSystem system(db.Db(), {});
        const std::string nazwisko = "Żółkiewska-Łęcka";
        {
            // The writing module is gone before the reading one starts, so the names compared
            // below come from the database and not from memory.
            TdmPacjenci m(system);
            m.SetKluczPacjenta(0);
            m.Pacjenci.FieldByName("NAZWISKO").SetAsString(nazwisko);
            m.Pacjenci.FieldByName("IMIE").SetAsString("Ścisława");
            m.Pacjenci.FieldByName("PESEL").SetAsString("80010112241");
            m.PacjenciZapisz();
        }
        TdmPacjenci m(system);
        m.PacjenciOtworz("80010112241", "P");
        EXPECT_EQ(m.Pacjenci.FieldByName("NAZWISKO").AsString(), nazwisko);
        EXPECT_EQ(m.Pacjenci.FieldByName("IMIE").AsString(), "Ścisława");
        Transaction t(db.Db(), {TransactionMode::ReadOnly});
        // Reads the stored bytes without the module's conversion. In the DOS database they must be
        // code page 852, which proves that the module really converted the name and did not just
        // write UTF-8 and read the same bytes back.
        EXPECT_EQ(QueryValue(t, "SELECT NAZWISKO FROM PACJENCI").AsString(),
                  dos ? FromUtf8(nazwisko, kCodePageDos852) : nazwisko);
    }
}

} // namespace
