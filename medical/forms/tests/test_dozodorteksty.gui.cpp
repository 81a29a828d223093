// Texts carried into the office visit over a database made by the updater's
// scripts: observations into the descriptions, the visit's prescriptions and
// procedures, the previous visit's texts and codes, the previous examination
// record and the latest earlier ICF codes; what each writes, that nothing is
// saved, the messages when there is nothing to take.
#include "VisitFormTest.h"
#include "fDozodor.h"
#include "StronyMemo.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WorkRunner.h"

#include <QCheckBox>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

// The tests drive an opened TfrmDozodor through its actions, buttons and check boxes, then compare
// the pending memo record, the visit row and the database. Memo and MemoText see unsaved text and
// StoredMemo queries the table, so a difference between them shows whether an action saved
// anything. A test needs MakeOffice first, then SavedVisit and EarlierVisit for the rows, Open for
// the window and MakeCurrent to load the visit; Stay and VisitNo read that loaded row. Messages
// collect in answers_, and LastError returns only the latest, so tests clear the list between
// steps.
class VisitTexts : public VisitForm {
protected:
    TQelMemoRecordDataSet& Memo() { return office_->dmRuchPrzychodni().RuchPrzychodniMemo; }
    std::string MemoText(const char* field) { return Memo().FieldByName(field).AsString(); }
    // Typed into the visit memo and left pending, as the user leaves it.
    void Type(const char* field, const std::string& text)
    {
        // Edit is called only from browse, so a second Type joins the edit already running and
        // keeps the texts typed before it.
        if (Visit().State() == TDataSetState::dsBrowse)
            Visit().Edit();
        // The memo record has a state of its own, so putting the visit into edit is not enough to
        // write its fields.
        if (Memo().State() == TDataSetState::dsBrowse)
            Memo().Edit();
        Memo().FieldByName(field).SetAsString(text);
    }
    // Asks the database by ID_NFZ instead of the open dataset, so text that is still pending does
    // not appear here.
    std::string StoredMemo(std::int64_t id)
    {
        return Value("SELECT DANE FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString();
    }
    // An empty result means no message since the list was last cleared; an old message stays the
    // last one until then.
    std::string LastError() const { return answers_->errors.empty() ? std::string() : answers_->errors.back(); }
    // An earlier visit of the patient in the office, written as stored.
    void EarlierVisit(int id, TDateTime date, int person, const std::string& memo, const std::string& icf = "",
                      std::map<std::string, std::string> codes = {})
    {
        // The id also serves as POBYT and NUMER, so two earlier visits with different ids belong
        // to different stays. An empty icf is bound as an empty Variant instead of an empty
        // string, which gives a visit without ICF codes.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, PRZ_DATA, PRZ_OSOBA, ROK, NUMER, "
             "DANE, ICF) VALUES (?, ?, 1, 1, 10, ?, ?, 2024, ?, ?, ?)",
             {Variant(id), Variant(id), Variant::FromDateTime(date), Variant(person), Variant(id), Variant(memo),
              icf.empty() ? Variant() : Variant(icf)});
        // A column name cannot be a bound parameter, so it is joined into the statement, while the
        // code itself is bound.
        for (const auto& [field, code] : codes)
            Exec("UPDATE RUCHPRZYCHODNI SET " + field + " = ? WHERE ID_NFZ = ?", {Variant(code), Variant(id)});
    }
    // Reads the loaded visit, so it is usable only after MakeCurrent.
    std::int64_t Stay() { return Visit().FieldByName("POBYT").AsInteger(); }
    std::int64_t VisitNo() { return Visit().FieldByName("WIZYTA").AsInteger(); }
};


// Joins with CRLF and puts none at the end. An empty element in the middle makes a blank line:
// {"a", "", "b"} gives a, CRLF, CRLF, b. An empty first element adds nothing, because the text is
// still empty when the next one comes.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string t;
    for (const char* l : lines)
        t += (t.empty() ? "" : "\r\n") + std::string(l);
    return t;
}

} // namespace

TEST_F(VisitTexts, ObservationsAreAppendedToTheDescriptionsWithoutSavingTheVisit)
{
    MakeOffice();
    // Opened before SavedVisit on purpose, to see the actions while there is no visit to work on.
    TfrmDozodor& f = Open();
    // No current visit: nothing can be carried over.
    for (const char* nazwa : {"actLK_wywiadDoOpisu", "actLK_ZastLeczDoWskazowekFarm", "actZL_proc", "actPoprzBadanie"})
        EXPECT_FALSE(f.Akcja(nazwa)->isEnabled()) << nazwa;
    const std::int64_t id = SavedVisit();
    MakeCurrent();
    // One row per action: the source field, the target field and the name of the target's control,
    // whose menu must offer the action. Four rows share LK_opis as the target.
    struct Case {
        TQelCustomAction* action;
        const char* caption;
        const char* menu;
        const char* source;
        const char* target;
    } cases[] = {
        {f.Akcja("actLK_wywiadDoOpisu"), "Wywiad lekarski", "mmLK_opis", "WywiadLekarski", "LK_opis"},
        {f.Akcja("actLK_BadanieLekDoOpisu"), "Badanie lekarskie", "mmLK_opis", "BadanieLekarskie", "LK_opis"},
        {f.Akcja("actLK_BadanieDodDoOpisu"), "Badania dodatkowe", "mmLK_opis", "WynikiBadan", "LK_opis"},
        {f.Akcja("actLK_ZleceniaDoOpisu"), "Zlecenia, wydane skierowania i zaświadczenia", "mmLK_opis", "Zalecenia",
         "LK_opis"},
        {f.Akcja("actLK_ZastLeczDoWskazowekFarm"), "Zastosowane leczenie", "mmLK_wsk_farm", "Leczenie", "LK_wsk_farm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.action->text().toStdString(), c.caption);
        EXPECT_TRUE(Child<TQelDBMemo>(c.menu)->actions().contains(c.action)) << "offered in the target's menu";
        EXPECT_TRUE(c.action->isEnabled());
        // The target gets its text first, so the result must hold both the old line and the new
        // ones, in that order.
        Type(c.target, "Opis wcześniejszy");
        Type(c.source, Lines({"Kaszel od tygodnia", "bez gorączki"}));
        c.action->trigger();
        EXPECT_EQ(LastError(), "");
        // The source follows on the next line with no blank line between, unlike prescriptions and
        // procedures, which are set off by one.
        EXPECT_EQ(MemoText(c.target), Lines({"Opis wcześniejszy", "Kaszel od tygodnia", "bez gorączki"}));
        EXPECT_EQ(MemoText(c.source), Lines({"Kaszel od tygodnia", "bez gorączki"})) << "the source stays";
        EXPECT_EQ(Visit().State(), TDataSetState::dsEdit) << "left for the user to save";
        // The first word of the source is enough: if the action had posted the visit, the stored
        // DANE would contain it.
        EXPECT_EQ(StoredMemo(id).find("Kaszel"), std::string::npos) << "nothing saved";
        // Drops both pending texts, so the next row with the same target starts from the stored
        // visit and not from this row's result.
        f.AnulujZmiany();
    }

    // An empty source: "Brak danych" and the target as it was.
    Type("LK_opis", "Bez zmian");
    // The source is set to empty explicitly and the target is filled, so a wrong append or
    // overwrite would show in LK_opis.
    Type("WywiadLekarski", "");
    f.Akcja("actLK_wywiadDoOpisu")->trigger();
    EXPECT_EQ(LastError(), "Brak danych");
    EXPECT_EQ(MemoText("LK_opis"), "Bez zmian");
    f.AnulujZmiany();

    // Into an empty description: no empty first line; the pending text of
    // the other memo field is kept and saved together with it.
    answers_->errors.clear();
    // After the cancel LK_opis is empty again; only the source is typed here.
    Type("Zalecenia", "Kontrola za miesiąc");
    f.Akcja("actLK_ZleceniaDoOpisu")->trigger();
    EXPECT_EQ(MemoText("LK_opis"), "Kontrola za miesiąc");
    // The explicit save is what finally writes the memo. Both texts must arrive, since the action
    // changed one field while the other was still pending.
    office_->ZapiszPobytDozodoru(false);
    // The stored DANE is parsed again to look at each field by itself; the two lie in different
    // sections, LekKier and Inne.
    const TQelParamList stored(StoredMemo(id));
    EXPECT_EQ(stored.ReadAsMemo("LekKier", "LK_opis"), "Kontrola za miesiąc");
    EXPECT_EQ(stored.ReadAsMemo("Inne", "Zalecenia"), "Kontrola za miesiąc");
    EXPECT_EQ(LastError(), "");
}

TEST_F(VisitTexts, PrescriptionsOfThisVisitGoIntoTheChosenField)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    EXPECT_EQ(f.Akcja("actLK_farm")->text(), "Dane z recept");
    EXPECT_EQ(f.Akcja("actZL_farm")->text(), "Wystawione recepty");
    EXPECT_TRUE(Child<TQelDBMemo>("mmLK_wsk_farm")->actions().contains(f.Akcja("actLK_farm")));
    EXPECT_TRUE(Child<TQelDBMemo>("mmLeczenie")->actions().contains(f.Akcja("actZL_farm")));

    // Run before any prescription exists: the message must come without the visit being put into
    // edit, hence dsBrowse below.
    f.Akcja("actLK_farm")->trigger();
    EXPECT_EQ(LastError(), "Brak wystawionej recepty");
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse) << "nothing touched";

    // Header 1 belongs to this stay and this visit. The three items that follow point to it
    // through RECEPTA and differ in shape: with dosage, without it, and with a RECEPTURA text.
    Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATAWYSTAWIENIA) VALUES "
         "(1, 1, ?, 10, ?, 1, '2024-06-10')",
         {Variant(Stay()), Variant(VisitNo())});
    // The dosage has two lines, but the expected text shows it in one pair of brackets, "(2 x 1 po
    // jedzeniu)", with the line break turned into a space.
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, DAWKOWANIE) VALUES (1, 1, ?, 'Ibuprofen 200 mg', ?)",
         {Variant(Stay()), Variant(Lines({"2 x 1", "po jedzeniu"}))});
    // No dosage, so the name must stand alone, without empty brackets.
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS) VALUES (1, 2, ?, 'Paracetamol')",
         {Variant(Stay())});
    // The size 100 and the unit g from the [Dane] section become a line of their own, "Opakowanie
    // 100 g", directly under the name.
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, RECEPTURA) VALUES (1, 3, ?, 'Maść recepturowa', ?)",
         {Variant(Stay()), Variant(std::string("[Dane]\r\nWielkoscOpakowania=100\r\nJednostkaMiary=g\r\n"))});
    // Another visit's prescription is not taken.
    Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATAWYSTAWIENIA) VALUES "
         "(2, 1, ?, 10, ?, 2, '2024-06-10')",
         {Variant(Stay()), Variant(VisitNo() + 1)});
    // The item has the same stay as the others and differs only through its header's visit number,
    // so choosing by stay alone would let "Inna wizyta" in.
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS) VALUES (2, 1, ?, 'Inna wizyta')", {Variant(Stay())});

    answers_->errors.clear();
    f.Akcja("actLK_farm")->trigger();
    EXPECT_EQ(LastError(), "");
    // The target was empty, so the text starts with the first item; blank lines separate the items
    // but do not lead or trail.
    EXPECT_EQ(MemoText("LK_wsk_farm"), Lines({"Ibuprofen 200 mg (2 x 1 po jedzeniu)", "", "Paracetamol", "",
                                              "Maść recepturowa", "Opakowanie 100 g"}));
    // The same items now go into a field that has text, and a blank line must part "Leżeć" from
    // the first of them.
    Type("Leczenie", "Leżeć");
    f.Akcja("actZL_farm")->trigger();
    EXPECT_EQ(MemoText("Leczenie"), Lines({"Leżeć", "", "Ibuprofen 200 mg (2 x 1 po jedzeniu)", "", "Paracetamol", "",
                                           "Maść recepturowa", "Opakowanie 100 g"}));
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
}

TEST_F(VisitTexts, ProceduresOfThisVisitGoIntoTheTreatment)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    EXPECT_EQ(f.Akcja("actZL_proc")->text(), "Wykonane procedury");
    EXPECT_TRUE(Child<TQelDBMemo>("mmLeczenie")->actions().contains(f.Akcja("actZL_proc")));
    // The visit has no procedures yet, so the action must report that and leave the treatment
    // empty.
    f.Akcja("actZL_proc")->trigger();
    EXPECT_EQ(LastError(), "Brak danych o wykonanych procedurach");
    EXPECT_EQ(MemoText("Leczenie"), "");

    // Rows 9001 and 9002 belong to this visit, with the later time inserted first, so key order
    // and time order differ. Row 9003 has the next visit number in the same stay and must not add
    // a third line. VisitNo() + 1 stays std::int64_t, so the tuples share one type, which the
    // braced list needs.
    for (auto [key, proc, time, visit] : {std::tuple{9001, 701, "2024-06-10 11:00", VisitNo()},
                                          std::tuple{9002, 703, "2024-06-10 10:00", VisitNo()},
                                          std::tuple{9003, 703, "2024-06-10 09:00", VisitNo() + 1}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, PROCEDURA) VALUES (?, 1, ?, 10, ?, ?, ?)",
             {Variant(key), Variant(Stay()), Variant(visit), Variant(time), Variant(proc)});
    answers_->errors.clear();
    // Text already in the field must stay in front of the list, parted from it by a blank line.
    Type("Leczenie", "Opatrunek");
    f.Akcja("actZL_proc")->trigger();
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(MemoText("Leczenie"), Lines({"Opatrunek", "", "23.11 Procedura", "89.00 Procedura"}));
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
}

TEST_F(VisitTexts, CopyButtonsTakeThePreviousVisitsTextsAndCodes)
{
    MakeOffice();
    // Built with the same section and field names that the visit memo uses, so GetParamText gives
    // a text fit for the DANE column. Zalecenia is left out so that its button has nothing to
    // copy.
    TQelParamList memo;
    memo.WriteAsMemo("Inne", "WywiadLekarski", "Ból głowy\nod rana");
    memo.WriteAsMemo("Inne", "Rozpoznanie", "Nadciśnienie");
    memo.WriteAsMemo("Inne", "Leczenie", "Dieta");
    // CHOROBAZAS2 is missing from the codes on purpose; the current visit gets a value there
    // below.
    EarlierVisit(500, Day(2024, 5, 20), 5, memo.GetParamText(), "",
                 {{"CHOROBAZAS1", "I10"}, {"CHOROBAWSP4", "E11"}, {"ORPHANET", "ORPHA:1"}});
    SavedVisit();
    // Gives the current visit a code that the previous one lacks, so the copy has to clear it and
    // not just fill in. It runs before MakeCurrent, so the loaded row already holds Y01.
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS2 = 'Y01' WHERE ID_NFZ <> 500");
    Open();
    MakeCurrent();
    // The object name is "btnKopia" plus the field name; the temporary string lives until Child
    // returns.
    auto button = [&](const char* field) { return Child<QPushButton>(("btnKopia" + std::string(field)).c_str()); };
    for (const char* field : {"WywiadLekarski", "Rozpoznanie", "Leczenie", "ICD10"})
        EXPECT_TRUE(button(field)->isEnabled()) << field;
    EXPECT_FALSE(button("Zalecenia")->isEnabled()) << "no previous text";

    // Old text makes the difference between replacing and appending visible.
    Type("WywiadLekarski", "Stary tekst");
    button("WywiadLekarski")->click();
    button("Rozpoznanie")->click();
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(MemoText("WywiadLekarski"), "Ból głowy\nod rana") << "replaced, not appended";
    EXPECT_EQ(MemoText("Rozpoznanie"), "Nadciśnienie");

    // One button takes the whole set of codes, written to the visit's own fields and not to the
    // memo; the visit stays in edit.
    button("ICD10")->click();
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Visit().FieldByName("CHOROBAZAS1").AsString(), "I10");
    EXPECT_TRUE(Visit().FieldByName("CHOROBAZAS2").AsString().empty()) << "the previous visit had none";
    EXPECT_EQ(Visit().FieldByName("CHOROBAWSP4").AsString(), "E11");
    EXPECT_EQ(Visit().FieldByName("ORPHANET").AsString(), "ORPHA:1");
}

TEST_F(VisitTexts, TheCurrentPersonBoxesShowOneSettingAndReloadThePreviousVisit)
{
    MakeOffice();
    // The only earlier visit is written under person 6, so limiting the previous visit to the
    // current person leaves none.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wilk', 'Adam')");
    TQelParamList memo;
    memo.WriteAsMemo("Inne", "WywiadLekarski", "Od innego lekarza");
    EarlierVisit(500, Day(2024, 5, 20), 6, memo.GetParamText());
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    TQelClientDataSet& previous = office_->dmRuchPrzychodni().PoprzRuchPrzychMemo;
    // With the boxes clear, another person's visit is taken as the previous one.
    EXPECT_EQ(previous.FieldByName("WywiadLekarski").AsString(), "Od innego lekarza");

    // Only the second box is clicked, yet both must show the change, since they stand for the
    // single flag PoprzRuchPrzychMemoOsobaBiezaca.
    f.Kontrolka<QCheckBox>("chkOsobaBiezaca2")->click();
    EXPECT_TRUE(f.Kontrolka<QCheckBox>("chkOsobaBiezaca")->isChecked());
    EXPECT_TRUE(f.Kontrolka<QCheckBox>("chkOsobaBiezaca2")->isChecked());
    EXPECT_TRUE(office_->dmRuchPrzychodni().PoprzRuchPrzychMemoOsobaBiezaca);
    // With no visit found, PoprzWizyta carries the message and the copy buttons have no text to
    // offer.
    EXPECT_EQ(previous.FieldByName("PoprzWizyta").AsString(), "Brak danych o poprzedniej wizycie");
    EXPECT_FALSE(Child<QPushButton>("btnKopiaWywiadLekarski")->isEnabled());

    // The other box switches the same setting back, and the previous visit must be loaded again
    // without reopening the window.
    f.Kontrolka<QCheckBox>("chkOsobaBiezaca")->click();
    EXPECT_FALSE(f.Kontrolka<QCheckBox>("chkOsobaBiezaca")->isChecked());
    EXPECT_FALSE(f.Kontrolka<QCheckBox>("chkOsobaBiezaca2")->isChecked());
    EXPECT_FALSE(office_->dmRuchPrzychodni().PoprzRuchPrzychMemoOsobaBiezaca);
    EXPECT_EQ(previous.FieldByName("WywiadLekarski").AsString(), "Od innego lekarza");
    EXPECT_TRUE(Child<QPushButton>("btnKopiaWywiadLekarski")->isEnabled());
}

TEST_F(VisitTexts, PreviousIcfCodesWarnWhenOlderThanThirtyDays)
{
    // The limit from both sides: 11 May plus 30 days is 10 June and gives no warning, while 10 May
    // is 31 days back and gives one with the visit's date. An empty infos list means that no
    // message is expected.
    struct Case {
        const char* name;
        TDateTime date;
        std::vector<std::string> infos;
    } cases[] = {
        {"exactly_30_days", Day(2024, 5, 11, 15), {}},
        {"31_days", Day(2024, 5, 10, 15), {"UWAGA\nDane pochodzą z wizyty w dniu 10.05.2024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database. Without the delete, the visit of 11 May from the first
        // case would still be the latest earlier one in the second.
        Exec("DELETE FROM RUCHPRZYCHODNI");
        MakeOffice();
        EarlierVisit(500, c.date, 5, "", "b280\r\nd450");
        // The higher key has the older date, so picking by key instead of by date would bring
        // b999.
        EarlierVisit(501, Day(2024, 5, 1), 5, "", "b999");
        SavedVisit();
        TfrmDozodor& f = Open();
        MakeCurrent();
        // Posted, so that the visit is back in browse; the dsEdit checked below then comes from
        // the menu item alone.
        Visit().Edit();
        Visit().FieldByName("ICF").SetAsString("stare");
        Visit().Post();
        // Drops messages shown before the menu item runs, because the whole list is compared
        // afterwards.
        answers_->infos.clear();
        QAction* item = f.findChild<QAction*>("menuPoprzednieICF");
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(LastError(), "");
        EXPECT_EQ(Visit().FieldByName("ICF").AsString(), "b280\r\nd450") << "the latest earlier one, replacing";
        EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
        EXPECT_EQ(answers_->infos, c.infos);
        // The window goes before the office it works on, and both go before the next case makes
        // new ones.
        TqelForm::CloseExternally(form_.data());
        delete form_.data();
        office_.reset();
    }
}

TEST_F(VisitTexts, NoEarlierIcfCodesTellsSo)
{
    MakeOffice();
    // An earlier visit exists but has no ICF codes, which must count the same as having no earlier
    // visit.
    EarlierVisit(500, Day(2024, 5, 20), 5, "", "");
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    // The message must come before any edit starts, so the visit stays in browse.
    f.findChild<QAction*>("menuPoprzednieICF")->trigger();
    EXPECT_EQ(LastError(), "Brak danych");
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse);
}

TEST_F(VisitTexts, PreviousExaminationRecord)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    EXPECT_EQ(f.Akcja("actInitBadanie")->text(), "Inicjowanie danych badania na zakładce");
    EXPECT_EQ(f.Akcja("actPoprzBadanie")->text(), "Pobranie danych z poprzedniego pobytu");
    EXPECT_EQ(f.Akcja("actDanePoprzBadania")->text(), "Wyświetlenie danych z poprzedniego pobytu");
    const auto menu = f.findChild<TMemoPopupMenu*>("pmBadanie")->actions();
    for (const char* nazwa : {"actInitBadanie", "actPoprzBadanie", "actDanePoprzBadania"})
        EXPECT_TRUE(menu.contains(f.Akcja(nazwa))) << nazwa;

    // Both actions must give the same message while no earlier examination exists; clearing the
    // list in each pass keeps the first answer from passing for the second.
    for (const char* nazwa : {"actPoprzBadanie", "actDanePoprzBadania"}) {
        answers_->errors.clear();
        f.Akcja(nazwa)->trigger();
        EXPECT_EQ(LastError(), "Brak danych o poprzednim pobycie pacjenta") << nazwa;
    }
    // An earlier stay's examination: the window showing it is opened by name.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, DANE) VALUES "
         "(8001, 1, 77, 10, 1, '2024-05-02 10:00', 'B', 'B', ?)",
         {Variant(std::string("[MEMDANE]\r\nWAGA=72\r\n"))});
    answers_->errors.clear();
    // No window is registered under the wanted name yet, so the message is built from the action's
    // caption.
    f.Akcja("actDanePoprzBadania")->trigger();
    EXPECT_EQ(LastError(), "Funkcja jeszcze niedostępna : Wyświetlenie danych z poprzedniego pobytu");

    // Once the window exists it gets the record's key, the office and the
    // session, and is neither docked nor modal.
    RegisterFormFactory("TfrmPoprzedniPobytMemo", []() -> TqelForm* { return new TqelForm; });
    answers_->errors.clear();
    f.Akcja("actDanePoprzBadania")->trigger();
    UnregisterFormFactory("TfrmPoprzedniPobytMemo");
    EXPECT_EQ(LastError(), "");
    QPointer<TqelForm> shown;
    // The window is not docked, so it is found among the visible top-level widgets, leaving out
    // the visit window itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TqelForm*>(w); q && q != &f && q->isVisible())
            shown = q;
    ASSERT_FALSE(shown.isNull());
    // The single argument is the key of the HISTORIA row inserted above, 8001.
    ASSERT_EQ(shown->Arguments().size(), 1u);
    EXPECT_EQ(shown->ArgsAsInteger(0), 8001);
    EXPECT_EQ(shown->ParamObject(), office_.get());
    EXPECT_EQ(shown->FZakladOrg, 10);
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(dock_->indexOf(shown.data()), -1) << "not docked";
    TqelForm::CloseExternally(shown.data());
    // Closing only posts the deletion, and no event loop runs here, so the deferred deletes are
    // carried out by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "freed after close";
}

TEST_F(VisitTexts, CancelledVisitOffersNoCopying)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    // Set in the database before Open, so the visit is already cancelled when MakeCurrent loads
    // it.
    Exec("UPDATE RUCHPRZYCHODNI SET ANULOWANO = 'T' WHERE ID_NFZ = ?", {Variant(id)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    for (const char* nazwa : {"actLK_wywiadDoOpisu", "actLK_BadanieLekDoOpisu", "actLK_BadanieDodDoOpisu",
                              "actLK_ZleceniaDoOpisu", "actLK_farm", "actLK_ZastLeczDoWskazowekFarm", "actZL_farm",
                              "actZL_proc", "actInitBadanie", "actPoprzBadanie", "actDanePoprzBadania"})
        EXPECT_FALSE(f.Akcja(nazwa)->isEnabled()) << nazwa;
}

TEST_F(VisitTexts, TheExaminationPageTakesInitialValuesOrThePreviousRecord)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    TQelMemoEditObject& editor = f.MemoEditBadanie();
    // Supplies the page in place of a stored set, and has to be assigned before SetZestaw below
    // asks for it. The two layout sections carry KluczPojecia 1 and 2, the same numbers under
    // which the fields WAGA and STAN are added.
    editor.OnOdczytZestawu = [](TQelMemoEditObject& e) {
        TZestawStron& zs = e.ZestawStron();
        zs.PobierzStrone(1, "OGOLNE", "Ogólne");
        zs.BiezacaStrona->opis = "[Waga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1\r\nLeft=10\r\nTop=20\r\nWidth=80\r\n"
                                 "Height=22\r\n[Stan]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2\r\nLeft=10\r\nTop=50\r\n"
                                 "Width=80\r\nHeight=22\r\n";
        zs.PobierzPole(1, "WAGA", "WAGA");
        // WAGA gets no default while STAN gets "dobry"; the checks rest on this difference.
        zs.BiezacaStrona->BiezacePole->TypWartosci = "N";
        zs.PobierzPole(2, "STAN", "STAN");
        zs.BiezacaStrona->BiezacePole->TypWartosci = "C";
        zs.BiezacaStrona->BiezacePole->Domyslne = "dobry";
    };
    editor.SetZestaw("BADANIE");
    bool active = false;
    // The page is found by its title, so its position among the other tabs does not matter. It
    // must be the current page before the actions run, hence the assert after the loop.
    for (int i = 0; i < f.Kontrolka<QTabWidget>("pcStrony")->count(); ++i)
        if (f.Kontrolka<QTabWidget>("pcStrony")->tabText(i) == "Ogólne") {
            f.Kontrolka<QTabWidget>("pcStrony")->setCurrentIndex(i);
            active = true;
        }
    ASSERT_TRUE(active);
    TQelMemoRecordDataSet& record = f.BadanieMemoDataSet;
    // The fields are kept as pointers and read again after each action, so the checks follow the
    // same record throughout.
    DataSetField* waga = record.FieldByIdent("MEMDANE", "WAGA");
    DataSetField* stan = record.FieldByIdent("MEMDANE", "STAN");
    ASSERT_NE(waga, nullptr);
    ASSERT_NE(stan, nullptr);

    // Only STAN has a default to take; WAGA must stay null, not zero or empty text, so that the
    // next step can fill it.
    f.Akcja("actInitBadanie")->trigger();
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(stan->AsString(), "dobry");
    EXPECT_TRUE(waga->IsNull());

    // The previous stay's record fills what is still empty.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, DANE) VALUES "
         "(8001, 1, 77, 10, 1, '2024-05-02 10:00', 'B', 'B', ?)",
         {Variant(std::string("[MEMDANE]\r\nWAGA=72\r\nSTAN=zły\r\n"))});
    // The earlier record holds both values. WAGA is null and takes 72; STAN already holds "dobry",
    // so "zły" must not replace it.
    f.Akcja("actPoprzBadanie")->trigger();
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(waga->AsString(), "72");
    EXPECT_EQ(stan->AsString(), "dobry");
}
