// The treatment-cycle dialog and the two period dialogs of the visit, over a
// database made by the updater's scripts and the clinic visit controller.
#include "dlgProceduryZaOkres.h"
#include "fCyklLeczenia.h"

#include "QelDates.h"
#include "QelForms.h"
#include "QelDialogs.h"
#include "QelUserInteraction.h"
#include "dCyklLeczenia.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The hour becomes a fraction of a day: 9 gives 0.375.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

std::vector<std::string> Teksty(const QListWidget& l)
{
    std::vector<std::string> t;
    for (int i = 0; i < l.count(); ++i)
        t.push_back(l.item(i)->text().toStdString());
    return t;
}
// The row must exist, because item() returns null outside the list; the tests check the list's
// contents before they tick a row.
void Zaznacz(QListWidget& l, int i) { l.item(i)->setCheckState(Qt::Checked); }

// A test inserts cycles and visits, opens the dialog with Otworz, ticks rows, runs acnOK and reads
// the result back from the database with SesjaWizyty. Unit 10, patient 1 and person 5 from SetUp
// are the ones the inserted visits refer to.
class CyklDialog : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previous_ = SetUserInteraction(answers_);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'P')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        KontekstWizyty k;
        k.Formats = &formats_;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetZaklad(10);
    }
    void TearDown() override
    {
        // The dialog's ParamObject points to office_, so the dialog goes first. Tests that open
        // their dialog in another way leave dialog_ null, and the delete then does nothing.
        delete dialog_.data();
        office_.reset();
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }
    void Wizyta(std::int64_t id, TDateTime data, Variant sesja = {})
    {
        // The id also serves as stay and visit number, so different ids give rows that differ in
        // all three. Without sesja the column is NULL, which means a visit that belongs to no
        // cycle.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "SESJA_LECZENIA) VALUES (?, ?, 1, 1, 10, 2024, ?, ?, 5, ?)",
             {Variant(id), Variant(id), Variant(id), Variant::FromDateTime(data), sesja});
    }
    void Cykl(std::int64_t klucz, TDateTime poczatek, const char* opis)
    {
        // KONIEC is not filled, so the cycle is open until a test ends it.
        Exec("INSERT INTO SESJE_LECZENIA (KLUCZ, POCZATEK, TYP, OPIS) VALUES (?, ?, 'C', ?)",
             {Variant(klucz), Variant::FromDateTime(poczatek), Variant(std::string(opis))});
    }
    // Returns 0 for a visit in no cycle, which cannot be confused with the positive keys used
    // here.
    std::int64_t SesjaWizyty(std::int64_t id)
    {
        const Variant v = Value("SELECT SESJA_LECZENIA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)});
        return v.IsNull() ? 0 : v.AsInteger();
    }
    // The dialog as the visit form opens it, short of showing it.
    TfrmCyklLeczenia& Otworz(std::int64_t biezaca, int tryb)
    {
        // The visit has to be current in the controller before Install, as the dialog reaches it
        // through ParamObject. The modes, as the window titles show, are 0 to create a cycle, 1 to
        // join one and 2 to edit or end one. The action states are updated by hand because the
        // dialog is not shown, and MoznaZapamietac relies on them.
        office_->dmRuchPrzychodni().RuchPrzychodniOtworz(biezaca);
        dialog_ = new TfrmCyklLeczenia();
        dialog_->ParamObject = office_.get();
        dialog_->SetArguments({Arg(tryb), Arg(std::string("C"))});
        dialog_->Install();
        dialog_->ActionList()->UpdateFormState(true, true);
        return *dialog_;
    }
    bool MoznaZapamietac() { return dialog_->acnOK->isEnabled(); }

    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjPrzychodni> office_;
    QPointer<TfrmCyklLeczenia> dialog_;
};

TEST_F(CyklDialog, JoinWithoutACycleRefusedStaysInJoinModeWithNothingToSave)
{
    Wizyta(1, Day(2024, 6, 10, 9));
    // The question comes up inside Otworz, so the answer must be in place before it. Replacing
    // answers_ does not disturb the clean-up, because previous_ still holds the interaction from
    // before the test.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(answers_);
    TfrmCyklLeczenia& d = Otworz(1, 1);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_NE(answers_->questions[0].find("Brak danych o cyklach leczenia"), std::string::npos);
    EXPECT_NE(answers_->questions[0].find("Czy utworzyć nowy ?"), std::string::npos);
    EXPECT_EQ(d.Tryb(), 1);
    EXPECT_EQ(d.windowTitle(), "Dołączenie do cyklu leczenia");
    EXPECT_EQ(d.cbCykle->count(), 0);
    EXPECT_FALSE(d.cbCykle->isHidden());
    EXPECT_FALSE(MoznaZapamietac());
    EXPECT_FALSE(d.edOpis->isEnabled());
}

TEST_F(CyklDialog, JoinWithoutACycleAcceptedCreatesOneAtTheVisitDate)
{
    Wizyta(1, Day(2024, 6, 10, 9));
    Wizyta(2, Day(2024, 6, 20, 9));
    Wizyta(3, Day(2024, 7, 11, 9));   // 31 days after the start
    // The first yes agrees to create a cycle, which switches the dialog from mode 1 to mode 0; the
    // second confirms the saving.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, true});
    SetUserInteraction(answers_);
    TfrmCyklLeczenia& d = Otworz(1, 1);
    EXPECT_EQ(d.Tryb(), 0);
    EXPECT_EQ(d.windowTitle(), "Utworzenie cyklu leczenia");
    EXPECT_TRUE(d.cbCykle->isHidden());
    EXPECT_EQ(d.pnlBiezaca->text().toStdString(), "  Bieżąca wizyta > 10.06.2024 : Lis Ewa");
    EXPECT_EQ(d.edOpis->text().toStdString(), "10.06.2024 : Lis Ewa");
    EXPECT_EQ(d.cbRodzaj->currentData().toString(), "C");
    // The new cycle starts at the current visit, 10 June at 9:00. The visit of 20 June is 10 days
    // later and is offered; the one of 11 July is 31 days later and is not.
    EXPECT_EQ(Teksty(*d.lbDolacz), (std::vector<std::string>{"20.06.2024 : Lis Ewa"}));
    EXPECT_EQ(d.lbOdlacz->count(), 0);
    EXPECT_TRUE(MoznaZapamietac());
    Zaznacz(*d.lbDolacz, 0);
    ASSERT_TRUE(d.acnOK->Execute());
    EXPECT_EQ(answers_->questions.back(), "Czy zapamiętać dane cyklu leczenia ?");
    // The current visit gets the new cycle without being ticked in a list. Visit 2 gets the same
    // key because it was ticked, and visit 3 stays free.
    const std::int64_t klucz = SesjaWizyty(1);
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(SesjaWizyty(2), klucz);
    EXPECT_EQ(SesjaWizyty(3), 0);
    EXPECT_DOUBLE_EQ(Value("SELECT POCZATEK FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsDateTime(),
                     Day(2024, 6, 10, 9));
}

TEST_F(CyklDialog, JoinOffersTheCoveringCyclesAndFollowsTheChoice)
{
    // Both cycles cover the current visit of 10 June, which is 9 days after the start of the first
    // and 5 after the start of the second, so both are offered, the earlier one first.
    Cykl(500, Day(2024, 6, 1), "pierwszy");
    Cykl(501, Day(2024, 6, 5), "drugi");
    Wizyta(10, Day(2024, 6, 1), Variant(500));
    Wizyta(11, Day(2024, 6, 5), Variant(501));
    Wizyta(12, Day(2024, 6, 6), Variant(501));
    Wizyta(1, Day(2024, 6, 10, 9));   // current, no cycle
    Wizyta(2, Day(2024, 6, 8));       // free, within both windows
    TfrmCyklLeczenia& d = Otworz(1, 1);
    ASSERT_EQ(d.cbCykle->count(), 2);
    EXPECT_EQ(d.cbCykle->itemText(0), "pierwszy");
    EXPECT_EQ(Teksty(*d.lbOdlacz), (std::vector<std::string>{"01.06.2024 : Lis Ewa"}));
    EXPECT_TRUE(MoznaZapamietac()) << "a loaded cycle is something to join";
    // Choosing the other cycle replaces the description and the visits that can be detached: 1
    // June gives way to 5 and 6 June. The free visit of 8 June can be attached to this cycle too.
    d.cbCykle->setCurrentIndex(1);
    EXPECT_EQ(d.edOpis->text(), "drugi");
    EXPECT_EQ(Teksty(*d.lbOdlacz), (std::vector<std::string>{"05.06.2024 : Lis Ewa", "06.06.2024 : Lis Ewa"}));
    EXPECT_EQ(Teksty(*d.lbDolacz), (std::vector<std::string>{"08.06.2024 : Lis Ewa"}));
    // One answer for each of the two attempts: the refused one must leave the visit without a
    // cycle, the accepted one saves.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(d.acnOK->Execute()) << "No to the question";
    EXPECT_EQ(SesjaWizyty(1), 0);
    // Row 0 is the visit of 5 June, number 11, and a tick in this list means detaching. After
    // saving it has no cycle, the unticked visit 12 keeps 501, and visit 10 of the cycle not
    // chosen keeps 500.
    Zaznacz(*d.lbOdlacz, 0);
    ASSERT_TRUE(d.acnOK->Execute());
    EXPECT_EQ(SesjaWizyty(1), 501);
    EXPECT_EQ(SesjaWizyty(11), 0);
    EXPECT_EQ(SesjaWizyty(12), 501);
    EXPECT_EQ(SesjaWizyty(10), 500);
}

TEST_F(CyklDialog, EditEndsTheCycleAndSavesOnlyWhenSomethingChanged)
{
    Cykl(500, Day(2024, 6, 1), "cykl");
    Wizyta(1, Day(2024, 6, 10, 9), Variant(500));
    Wizyta(2, Day(2024, 6, 3), Variant(500));
    Wizyta(3, Day(2024, 6, 20));
    TfrmCyklLeczenia& d = Otworz(1, 2);
    EXPECT_EQ(d.windowTitle(), "Edycja/kończenie cyklu leczenia");
    // The current visit belongs to the cycle as well but is not offered for detaching; the list
    // holds just the other one, of 3 June.
    EXPECT_EQ(Teksty(*d.lbOdlacz), (std::vector<std::string>{"03.06.2024 : Lis Ewa"}));
    EXPECT_EQ(Teksty(*d.lbDolacz), (std::vector<std::string>{"20.06.2024 : Lis Ewa"}));
    EXPECT_TRUE(d.edKoniec->text().trimmed().isEmpty()) << "an open cycle shows no end";
    // An edited cycle cannot be saved as it was loaded; ticking a visit to attach is already
    // enough of a change to enable saving.
    EXPECT_FALSE(MoznaZapamietac());
    Zaznacz(*d.lbDolacz, 0);
    EXPECT_TRUE(MoznaZapamietac());
    d.edKoniec->setDate(QDate(2024, 6, 30));
    // The picture is taken only when the variable is set, so an ordinary run writes no file.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dozodor-cykl-leczenia.png"));
    }
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    ASSERT_TRUE(d.acnOK->Execute());
    // One saving stores both changes: the end date in the cycle's row and the key in the ticked
    // visit 3. Visit 2 was listed for detaching but not ticked, so it stays.
    EXPECT_DOUBLE_EQ(Value("SELECT KONIEC FROM SESJE_LECZENIA WHERE KLUCZ = 500").AsDateTime(), Day(2024, 6, 30));
    EXPECT_EQ(SesjaWizyty(3), 500);
    EXPECT_EQ(SesjaWizyty(2), 500);
}

TEST_F(CyklDialog, OpenedByNameAsTheVisitFormOpensIt)
{
    Wizyta(1, Day(2024, 6, 10, 9));
    office_->dmRuchPrzychodni().RuchPrzychodniOtworz(1);
    RegisterDialogFactory("TfrmCyklLeczenia", [] { return new TfrmCyklLeczenia(); });
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    std::string tytul;
    // The handler has to be set up before the call below, which does not return until the dialog
    // is closed. The cast relies on the factory registered above making exactly this type.
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        static_cast<TfrmCyklLeczenia*>(w)->btnOK->click();
    });
    DialogOptions o;
    o.paramObject = office_.get();
    o.args = {Arg(0), Arg(std::string("C"))};
    EXPECT_TRUE(ExecuteDialogByName("TfrmCyklLeczenia", o, "Utwórz cykl leczenia"));
    // The factory is registered globally, so it is removed again to keep it from reaching other
    // tests.
    UnregisterDialogFactory("TfrmCyklLeczenia");
    // The dialog keeps the title of its mode, not the caption passed with the call.
    EXPECT_EQ(tytul, "Utworzenie cyklu leczenia");
    EXPECT_GT(SesjaWizyty(1), 0);
    // The controller's open data set must show the new key too, not just the database row.
    EXPECT_EQ(office_->dmRuchPrzychodni().RuchPrzychodni.FieldByName("SESJA_LECZENIA").AsInteger(), SesjaWizyty(1));
}

// --- the period dialogs

class OkresDialog : public CyklDialog {
protected:
    void SetUp() override
    {
        CyklDialog::SetUp();
        // The bars in "1|2" and "RTG | klatki" are part of the data; the tests below expect the
        // name back whole.
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (1, 'L', 'Morfologia', '1|2')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (2, 'G', 'RTG | klatki', '87.44')");
        // The visit is dated today at 9:00 because the dialogs' preset periods are counted from
        // the current day.
        Wizyta(1, Today() + 9.0 / 24);
        office_->dmRuchPrzychodni().RuchPrzychodniOtworz(1);
        office_->SetPacjent(1);
    }
    void Historia(std::int64_t klucz, std::int64_t procedura, TDateTime data, const char* uwagi = nullptr)
    {
        // Without uwagi the column is NULL, and the summary then has no line under the procedure's
        // name.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, PROCEDURA, DATA, UWAGI) VALUES (?, 1, 10, ?, ?, ?)",
             {Variant(klucz), Variant(procedura), Variant::FromDateTime(data),
              uwagi ? Variant(std::string(uwagi)) : Variant()});
    }
};

TEST_F(OkresDialog, PeriodSummaryComesBackAsTheValueOfTheCall)
{
    Historia(1, 1, Today() - 2, "Hb 14");
    Historia(2, 2, Today() - 1);
    Historia(3, 1, Today() - 91);   // before the preset period
    std::string wynik;
    bool minusWylacza = false;
    // The locals are captured by reference and read after the call has returned. With everything
    // unticked OK must be disabled; that is noted here and checked below, once the rows are ticked
    // again and the dialog is accepted.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = static_cast<TdlgProceduryZaOkres*>(w);
        EXPECT_EQ(d->BiezacyDozodor->text(), "Tylko dla : Poradnia");
        EXPECT_EQ(d->lbProcedury->count(), 2);
        d->findChild<QPushButton*>("btnOdznaczWszystkie")->click();
        minusWylacza = !d->acnOK->isEnabled();
        d->findChild<QPushButton*>("btnZaznaczWszystkie")->click();
        d->btnOK->click();
    });
    const std::optional<std::string> tekst = ProceduryZaOkres(*office_);
    ASSERT_TRUE(tekst.has_value());
    const std::string data1 = FormatDateTime("dd.mm.yyyy", Today() - 2);
    const std::string data2 = FormatDateTime("dd.mm.yyyy", Today() - 1);
    // Entries run from the older day to the newer with an empty line between them. The remark
    // stands on its own line under the name; the second procedure has none, so the text ends with
    // its name.
    EXPECT_EQ(*tekst, data1 + " : Morfologia\nHb 14\n\n" + data2 + " : RTG | klatki");
    EXPECT_TRUE(minusWylacza);

    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(ProceduryZaOkres(*office_).has_value());
}

TEST_F(OkresDialog, PhysiotherapyStartsUncheckedWithinTheVisitDaysAndHandsBackWholeGroups)
{
    // Procedure 2 is done twice and procedure 1 once, so three rows make two groups, and the
    // number in brackets in a group's text is its count of rows.
    Historia(1, 2, Today() - 3);
    Historia(2, 2, Today() - 1);
    Historia(3, 1, Today() - 2);
    std::optional<WyborFizjoterapii> wynik;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = static_cast<TdlgProceduryFizjoterapii*>(w);
        // The preset start is 15 days back. The start can be moved no later than yesterday, the
        // end no later than today.
        EXPECT_EQ(d->edOd->date(), ToQDate(Today() - 15));
        EXPECT_EQ(d->edOd->maximumDate(), ToQDate(Today() - 1));
        EXPECT_EQ(d->edDo->maximumDate(), ToQDate(Today()));
        ASSERT_EQ(d->lbGrupy->count(), 2);
        EXPECT_FALSE(d->acnOK->isEnabled()) << "nothing checked at first";
        EXPECT_EQ(d->lbGrupy->item(1)->text(), "87.44 : RTG | klatki (2)");
        Zaznacz(*d->lbGrupy, 1);
        d->btnOK->click();
    });
    wynik = ProceduryFizjoterapii(*office_);
    ASSERT_TRUE(wynik.has_value());
    ASSERT_EQ(wynik->Grupy.size(), 1u);
    EXPECT_EQ(wynik->Grupy[0].Nazwa, "RTG | klatki");
    EXPECT_EQ(wynik->Grupy[0].Ilosc, 2);
    // The dates handed back are those of the first and last procedure, 3 days and 1 day ago, not
    // the preset start of the period 15 days back.
    EXPECT_DOUBLE_EQ(wynik->Poczatek, Today() - 3);
    EXPECT_DOUBLE_EQ(wynik->Koniec, Today() - 1);

    // A cancelled call after an accepted one hands back nothing of it.
    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(ProceduryFizjoterapii(*office_).has_value());
}

} // namespace
