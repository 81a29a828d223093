// The office visit form over a database made by the updater's scripts: a
// test host makes a visit current through the clinic visit controller and
// the form shows it; its pages, side lines, read-only rules, the pickers'
// results, the ICF menu, the referral preset and refused input.
#include "fDozodor.h"
#include "VisitFormTest.h"
#include "rPodstawaPrzyjecia.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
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

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

// Whether the form shows its page of the object name among its tabs.
bool StronaWidoczna(const TfrmDozodor& f, const char* strona)
{
    // Looks the page up by widget and not by title, since two titles differ only in the case of
    // one letter. For a widget that is not a page indexOf() gives -1, and isTabVisible() answers
    // false for that.
    const QTabWidget* strony = f.Kontrolka<QTabWidget>("pcStrony");
    return strony->isTabVisible(strony->indexOf(f.Kontrolka(strona)));
}

TEST_F(VisitForm, InstallsForTheOfficeWithItsPagesMenusAndNamedObjects)
{
    // The office is made before the form is opened, because the form takes its pages, menus and
    // lists from the settings of the current office.
    MakeOffice();
    TfrmDozodor& f = Open();
    EXPECT_EQ(f.windowTitle(), "Wizyta");
    EXPECT_EQ(TabTitles(false),
              (std::vector<std::string>{"Dane przyjęciowe", "Rozpoznanie", "Obserwacje lekarskie",
                                        "Dla lek.kierujacego", "Rehabilitacja", "Dla lek.Kierujacego",
                                        "ICF, nowotwory, uwagi", "Zakresy porad"}));
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka("tsDanePrzyjeciowe"));
    ASSERT_NE(f.Kontrolka("pnlPodstawaPrzyjecia"), nullptr);
    EXPECT_TRUE(f.JestNFZ());
    // isHidden() reports whether the widget itself was hidden, so it gives an answer even when the
    // panel's page or window is not on the screen. The tests use it in this sense throughout.
    EXPECT_FALSE(f.Kontrolka("pnlBledyNFZ")->isHidden());
    // The document templates find the editors and memo datasets on the session.
    EXPECT_EQ(office_->GetQelObjectAs<ModulNazwany<TQelMemoEditObject>>("MemoEditBadanie")->modul,
              &f.MemoEditBadanie());
    EXPECT_EQ(office_->GetQelObjectAs<ModulNazwany<TQelMemoEditObject>>("MemoEditPacjent")->modul,
              &f.MemoEditPacjent());
    EXPECT_NE(office_->GetQelObject("PlikDoWorda_Q"), nullptr);
    EXPECT_NE(office_->GetQelObject("PlikDoWorda_D"), nullptr);
    // The ICF menu: the previous-visit item, then one item per line.
    const auto icf = f.Kontrolka<QMenu>("pmICF")->actions();
    ASSERT_EQ(icf.size(), 3);
    EXPECT_EQ(icf[0]->text(), "Poprzednie dane z wcześniejszej wizyty");
    EXPECT_EQ(icf[1]->text(), "b280 - Czucie bólu");
    // The ICF lines are named menu1, menu2 and so on, counted after the fixed first item.
    EXPECT_EQ(icf[1]->objectName(), "menu1");
    EXPECT_EQ(icf[2]->objectName(), "menu2");
    EXPECT_EQ(f.Kontrolka<TQelComboBox>("cbRehRodzaj1")->count(), 2);
    EXPECT_TRUE(f.GetUserState("KARTAPAC")) << "doctors see care cards";
    EXPECT_TRUE(f.GetUserState("EDIT"));
    EXPECT_FALSE(f.Oferowana(f.Akcja("actKartaPacjenta"))) << "no care-card definitions without the subsystem";
    EXPECT_TRUE(f.Oferowana(f.Akcja("actUsun")));

    // With no visit everything is read-only and the side lines are bare.
    EXPECT_FALSE(f.GetFormState("JESTWIZYTA"));
    EXPECT_FALSE(CanEdit());
    EXPECT_TRUE(Child<TQelDBMemo>("mmWywiadLekarski")->isReadOnly());
    EXPECT_FALSE(f.Kontrolka<QPushButton>("btnICF")->isEnabled());
    // Called directly because no visit has become current that would cause it. Without one, the
    // captions stand alone.
    f.PokazRozpoznaniaIProcedury();
    EXPECT_EQ(f.Kontrolka<QLineEdit>("edRozpoznania")->text(), "Rozpoznania :");
    EXPECT_EQ(f.Kontrolka<QLineEdit>("edProcedury")->text(), "Procedury :");

    // Another office: no ICF section leaves the first item only, and the
    // observations page goes away when the office says so.
    f.Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(f.Kontrolka("tsObserwacje"));
    office_->SetZaklad(11);
    // Changing the office on the session is followed by this call, which makes the form read the
    // new office's settings and rebuild its menu and pages.
    f.UstawieniaDozodoru();
    ASSERT_EQ(f.Kontrolka<QMenu>("pmICF")->actions().size(), 1);
    EXPECT_EQ(f.Kontrolka<QMenu>("pmICF")->actions()[0]->text(), "Poprzednie dane z wcześniejszej wizyty");
    EXPECT_FALSE(StronaWidoczna(f, "tsObserwacje"));
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka("tsDanePrzyjeciowe"));
}

TEST_F(VisitForm, ACurrentVisitShowsItsSideLinesAndIsEditable)
{
    MakeOffice();
    // The returned key is the visit's ID_NFZ, used below to change and read its row directly.
    const std::int64_t id = SavedVisit();
    // Written before the visit is made current, so the form loads these codes. The "." in
    // CHOROBAZAS2 stands for no diagnosis: the side line is expected to read J20, I10, E11 without
    // it.
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J20', CHOROBAZAS2 = '.', CHOROBAWSP1 = 'I10', "
         "CHOROBAWSP3 = 'E11' WHERE ID_NFZ = ?",
         {Variant(id)});
    // The history rows are tied to the visit by stay and visit number and not by ID_NFZ, so both
    // have to be read first.
    const std::int64_t pobyt = Value("SELECT POBYT FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    const std::int64_t wizyta = Value("SELECT WIZYTA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    // Three procedures are stored, while the side line checked below names two codes. A stored
    // procedure therefore does not always appear there.
    for (auto [key, proc] : {std::pair{9001, 703}, std::pair{9002, 702}, std::pair{9003, 701}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, PROCEDURA) VALUES (?, 1, ?, ?, ?)",
             {Variant(key), Variant(pobyt), Variant(wizyta), Variant(proc)});
    TfrmDozodor& f = Open();
    // The session announces the new current visit; the form listens.
    MakeCurrent();
    EXPECT_TRUE(f.GetFormState("JESTWIZYTA"));
    EXPECT_TRUE(f.GetFormState("JESTPACJENT"));
    EXPECT_TRUE(CanEdit());
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(f.PodstawaPrzyjecia(), nullptr);
    EXPECT_FALSE(f.PodstawaPrzyjecia()->Blokada) << "the frame is open while the visit can be edited";
    EXPECT_FALSE(Child<TQelDBMemo>("mmWywiadLekarski")->isReadOnly());
    EXPECT_TRUE(f.Kontrolka<QPushButton>("btnICF")->isEnabled());
    EXPECT_EQ(f.Kontrolka<QLineEdit>("edRozpoznania")->text(), "Rozpoznania : J20, I10, E11");
    EXPECT_EQ(f.Kontrolka<QLineEdit>("edProcedury")->text(), "Procedury : 23.11, 89.00");
    EXPECT_TRUE(f.Kontrolka<QLabel>("lbPacjent")->text().startsWith("80010112345"));
    // A visit of 2024: the old service-code list is hidden, the new one stays.
    EXPECT_TRUE(f.Kontrolka<TQelDBComboBox>("cbKodSwiadczMZ")->isHidden());
    EXPECT_FALSE(f.Kontrolka<TQelDBComboBox>("cbKodSwiadczMZ3")->isHidden());
    EXPECT_FALSE(f.Kontrolka<QLabel>("lbKodSwiadczMZ")->isHidden());
    // Pick buttons with CanEdit; clear buttons only for a filled field.
    EXPECT_FALSE(f.Kontrolka<QToolButton>("btnWybierzCHOROBAZAS1")->isHidden());
    // CHOROBAZAS1 holds J20 and offers its clear button. CHOROBAZAS3 was left empty, so its button
    // is hidden although the visit can be edited.
    EXPECT_FALSE(f.Kontrolka<QToolButton>("btnWyczyscCHOROBAZAS1")->isHidden());
    EXPECT_TRUE(f.Kontrolka<QToolButton>("btnWyczyscCHOROBAZAS3")->isHidden());
    // The page for the referring doctor follows the check box.
    EXPECT_FALSE(StronaWidoczna(f, "tsDlaLekKierujacego"));
}

// The consultation scopes and the physiotherapy procedures of the visit
// are listed under their captions, not under the names of the fields
// ("OpisKodu"), and show the visit's rows.
TEST_F(VisitForm, TheVisitsGridsNameTheirColumnsInTheUsersWords)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    const std::int64_t pobyt = Value("SELECT POBYT FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    const std::int64_t wizyta = Value("SELECT WIZYTA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    // Inserted before the visit becomes current, so the grid has one row to show, with the code
    // P01 in its first column.
    Exec("INSERT INTO ZAKRESY_PORAD (POBYT, WIZYTA, TYP_PORADY, KOD_PORADY) VALUES (?, ?, '1', 'P01')",
         {Variant(pobyt), Variant(wizyta)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    // Collects the column titles from the grid's model, left to right, as the user reads them.
    auto headers = [](TQelDBGrid* grid) {
        std::vector<std::string> titles;
        for (int c = 0; c < grid->Model().columnCount(); ++c)
            titles.push_back(grid->Model().headerData(c, Qt::Horizontal).toString().toStdString());
        return titles;
    };
    EXPECT_EQ(headers(f.Kontrolka<TQelDBGrid>("grZakresyPorad")),
              (std::vector<std::string>{"Kod zakresu porady", "Zakres porady"}));
    EXPECT_EQ(f.Kontrolka<TQelDBGrid>("grZakresyPorad")->Model().rowCount(), 1);
    EXPECT_EQ(f.Kontrolka<TQelDBGrid>("grZakresyPorad")->Model().DisplayText(0, 0), "P01");
    // No physiotherapy procedure is stored for this visit, so the titles must be there even for an
    // empty grid.
    EXPECT_EQ(headers(f.Kontrolka<TQelDBGrid>("grProceduryFizjoterapii")),
              (std::vector<std::string>{"ICD-9", "Nazwa", "Ilość"}));
}

TEST_F(VisitForm, TheNfzErrorListFollowsTheSessionsChecks)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    // Set before MakeCurrent(), because the list is filled when the visit becomes current. The
    // codes are separated by a semicolon and come out as one line each: "9901;9902" gives two
    // lines.
    checks_.codes = "9901;9902";
    MakeCurrent();
    EXPECT_EQ(f.Kontrolka<QPlainTextEdit>("mmBledyNFZ")->toPlainText(), "Błąd 9901\nBłąd 9902");
    // The visit saved again in browse mode refreshes the list.
    checks_.codes = "";
    // A real change is saved through the data module, which is the event the form reacts to.
    // Setting the codes to empty would not by itself change the list.
    Visit().Edit();
    Visit().FieldByName("UWAGI").SetAsString("kontrola");
    office_->dmRuchPrzychodni().RuchPrzychodniZapisz();
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.Kontrolka<QPlainTextEdit>("mmBledyNFZ")->toPlainText(), "");
}

TEST_F(VisitForm, ACancelledVisitIsReadOnlyEvenWithTheEditRight)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    // The mark is written to the table before the form opens, so the visit is already cancelled
    // when it becomes current.
    Exec("UPDATE RUCHPRZYCHODNI SET ANULOWANO = 'T' WHERE ID_NFZ = ?", {Variant(id)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    ASSERT_TRUE(f.GetFormState("JESTWIZYTA"));
    // The user's right is untouched. It is the state of the visit that makes CanEdit() false, so
    // the two must be kept apart.
    EXPECT_TRUE(f.GetUserState("EDIT"));
    EXPECT_TRUE(f.GetFormState("ANULOWANA"));
    EXPECT_TRUE(office_->WizytaAnulowana);
    EXPECT_FALSE(CanEdit());
    EXPECT_TRUE(Child<TQelDBMemo>("mmZalecenia")->isReadOnly());
    EXPECT_TRUE(f.Kontrolka<QToolButton>("btnWybierzCHOROBAZAS1")->isHidden());
    // The admission-basis frame over the visit is blocked with the rest.
    ASSERT_NE(f.PodstawaPrzyjecia(), nullptr);
    EXPECT_EQ(f.PodstawaPrzyjecia()->parentWidget(), f.Kontrolka("pnlPodstawaPrzyjecia"));
    // Over a visit the frame uses one data source for both the admission basis and the insurance.
    EXPECT_EQ(f.PodstawaPrzyjecia()->dsPodstawa(), f.PodstawaPrzyjecia()->dsUbezpieczenie());
    EXPECT_TRUE(f.PodstawaPrzyjecia()->Blokada);
}

TEST_F(VisitForm, WithoutTheRightTheVisitIsReadOnly)
{
    // Rights are set before the office and the form are made. "SEEK" lets the user open visits and
    // leaves out the right to edit them.
    environment_->rights["DOZODORY/WIZYTY"] = "SEEK";
    MakeOffice(10, "P");
    SavedVisit();
    TfrmDozodor& f = Open();
    // The visit is not cancelled here, so the missing right alone accounts for the read-only
    // state.
    MakeCurrent();
    EXPECT_FALSE(f.GetUserState("EDIT"));
    EXPECT_FALSE(CanEdit());
    EXPECT_FALSE(f.GetUserState("KARTAPAC")) << "a nurse without the care-card right";
}

TEST_F(VisitForm, TransportFieldsFollowTheServiceCode)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    struct Case {
        // The code that hides the fields stands between two that show them, so the test sees the
        // change in both directions.
        const char* mz3;
        bool shown;
    } cases[] = {{"14", true}, {"4", false}, {"12", true}};
    for (const Case& c : cases) {
        Visit().Edit();
        Visit().FieldByName("KODSWIADCZMZ3").SetAsString(c.mz3);
        // The field is set in code, so the form is told to work out its state again before its
        // controls are looked at.
        f.UpdateFormState();
        EXPECT_EQ(!f.Kontrolka<TQelDBComboBox>("cbTransportCel")->isHidden(), c.shown) << c.mz3;
        EXPECT_EQ(!f.Kontrolka<TQelDBEdit>("edTransportDoplata")->isHidden(), c.shown) << c.mz3;
        // Drops the unsaved code, so the next case starts from the stored visit and can call
        // Edit() again.
        Visit().Cancel();
    }
}

TEST_F(VisitForm, AnUnparsableSurchargeIsReportedAndNothingIsWritten)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    Visit().Edit();
    // Code 14 is one of those that show the transport fields, so the surcharge is entered as a
    // user could do it.
    Visit().FieldByName("KODSWIADCZMZ3").SetAsString("14");
    f.UpdateFormState();
    f.Kontrolka<TQelDBEdit>("edTransportDoplata")->setText("12,5x");
    // setText() does not send this signal, and the check of the typed value hangs on it, so it is
    // sent by hand.
    emit f.Kontrolka<TQelDBEdit>("edTransportDoplata")->editingFinished();
    ASSERT_EQ(answers_->errors.size(), 1u);
    EXPECT_NE(answers_->errors[0].find("Niepoprawna wartość 12,5x"), std::string::npos) << answers_->errors[0];
    // The value is checked at three levels: the field is still null, the dataset is still in edit,
    // and the table row has no surcharge either.
    EXPECT_TRUE(Visit().FieldByName("TRANSPORT_DOPLATA").IsNull());
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit) << "the pending edit stays";
    EXPECT_EQ(f.Kontrolka<TQelDBEdit>("edTransportDoplata")->text(), "12,5x") << "the typed text stays for correction";
    EXPECT_TRUE(Value("SELECT TRANSPORT_DOPLATA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).IsNull());
}

TEST_F(VisitForm, ReferralPresetOnlyWhenCheckedEditableAndNotChosenBefore)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    // The preset is stored in this second dataset, while the code and the check box belong to the
    // visit. The loop therefore has two edits to start and to cancel.
    TQelClientDataSet& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
    // The first three cases trace the preset: code 4 gives "2", code 3 gives "1" and code 1 gives
    // "0". In the fourth a "0" chosen before is kept although code 4 would give "2". In the last
    // the unchecked box leaves the field null.
    struct Case {
        const char* name;
        const char* kod;
        bool zaznaczone;
        const char* przed;   // "" null
        const char* po;      // "" null
    } cases[] = {
        {"hospital", "4", true, "", "2"},
        {"specialist", "3", true, "", "1"},
        {"other_code", "1", true, "", "0"},
        {"kept_when_chosen", "4", true, "0", "0"},
        {"box_unchecked", "4", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visit().Edit();
        Visit().FieldByName("KOD_KONTYNUACJI").SetAsString(c.kod);
        Visit().FieldByName("INFORMACJADLAKIERUJACEGO").SetAsString(c.zaznaczone ? "T" : "N");
        // The memo dataset may already be in edit at this point, so Edit() is called from browse
        // mode only.
        if (memo.State() == TDataSetState::dsBrowse)
            memo.Edit();
        if (c.przed[0])
            memo.FieldByName("LK_skier_spec").SetAsString(c.przed);
        else
            memo.FieldByName("LK_skier_spec").SetValue(Variant());
        // The state is refreshed first, so the handler below decides on the values of this case
        // and not on those of the one before.
        f.UpdateFormState();
        f.InformacjaDlaKierujacegoClick();
        if (c.po[0])
            EXPECT_EQ(memo.FieldByName("LK_skier_spec").AsString(), c.po);
        else
            EXPECT_TRUE(memo.FieldByName("LK_skier_spec").IsNull());
        EXPECT_EQ(StronaWidoczna(f, "tsDlaLekKierujacego"), c.zaznaczone);
        // Both datasets are cancelled, so neither the preset nor the code of one case reaches the
        // next.
        memo.Cancel();
        Visit().Cancel();
    }
}

TEST_F(VisitForm, PickersWriteIntoTheVisitAndTheIcfMenuAddsALine)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    // Gives the form the picker's result directly, without opening the picker. Writing it puts a
    // browsed visit into edit by itself, as the next line checks.
    f.KodICD10Wybrany("CHOROBAWSP2", "K21.0");
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Visit().FieldByName("CHOROBAWSP2").AsString(), "K21.0");
    f.WyczyscKod("CHOROBAWSP2");
    // Clearing leaves null and not an empty text, which is also what hides the clear button.
    EXPECT_TRUE(Visit().FieldByName("CHOROBAWSP2").IsNull());
    f.PrzyjmujacyWybrany(5);
    EXPECT_EQ(Visit().FieldByName("PRZ_OSOBA").AsInteger(), 5);

    // Item 0 is the previous-visit entry, so the ICF lines begin at 1. The part before " - " is
    // added to the field, and the second code goes on a new line: "b280", then "d450".
    f.PozycjaICFWybrana(f.Kontrolka<QMenu>("pmICF")->actions()[1]);
    f.PozycjaICFWybrana(f.Kontrolka<QMenu>("pmICF")->actions()[2]);
    EXPECT_EQ(Visit().FieldByName("ICF").AsString(), "b280\r\nd450");

    f.Kontrolka<TQelComboBox>("cbRehRodzaj2")->setCurrentIndex(1);
    // The argument counts from zero, so 1 means the second box, cbRehRodzaj2, and the text goes to
    // RehRodzaj2.
    f.RodzajZabiegowZmieniony(1);
    EXPECT_EQ(office_->dmRuchPrzychodni().RuchPrzychodniMemo.FieldByName("RehRodzaj2").AsString(), "Masaż");
}

TEST_F(VisitForm, OrderRemarksShowBehindTheQuestionMark)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, UWAGI) VALUES (801, 1, 'W', 'D', 'Pacjent na wózku')");
    // The order is linked to the visit in the table before the visit becomes current, so its
    // remarks are found at loading.
    Exec("UPDATE RUCHPRZYCHODNI SET ZLECENIE = 801 WHERE ID_NFZ = ?", {Variant(id)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    // The computed state is checked first and the button after it, which separates a wrong
    // decision from a wrong display.
    ASSERT_TRUE(f.Stany().przyciskUwag);
    EXPECT_FALSE(f.Kontrolka<QPushButton>("btnUwagi")->isHidden());
    f.UwagiDoPacjentaClick();
    ASSERT_EQ(answers_->infos.size(), 1u);
    EXPECT_EQ(answers_->infos[0], "Pacjent na wózku");
}

TEST_F(VisitForm, UnitGroupRewritesTheRightsParameters)
{
    // Granted under DIAGNOSTYKA, the tab that group "D" is expected to select for the rights
    // check.
    environment_->rights["DIAGNOSTYKA/WIZYTY"] = "EDIT";
    MakeOffice();
    TfrmDozodor& f = Open({true, std::string("D")});
    // Held by reference, so the later reads through p see the parameters as SetGrupaZakladu() has
    // rewritten them.
    const TQelParamList& p = f.ActionList()->GetParams();
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "D");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), "WIZYTY");
    EXPECT_TRUE(f.TylkoPodstawoweDane());
    // With basic data only, deleting and repeating a visit are not offered, while creating and
    // saving one still are.
    EXPECT_FALSE(f.Oferowana(f.Akcja("actUsun")));
    EXPECT_FALSE(f.Oferowana(f.Akcja("actPowtornaWizyta")));
    EXPECT_TRUE(f.Oferowana(f.Akcja("actUtworzWizyte")));
    EXPECT_TRUE(f.Oferowana(f.Akcja("actZapisz")));
    EXPECT_FALSE(StronaWidoczna(f, "tsObserwacje"));
    // Group "S" replaces TYPDOTYCZY and leaves ZAKLADKA as "D" had set it, so the result depends
    // on the group chosen before.
    f.SetGrupaZakladu("S");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA") << "other groups keep the tab";
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "S");
}

TEST_F(VisitForm, Screenshot)
{
    MakeOffice();
    SavedVisit();
    Open();
    MakeCurrent();
    // Fills the error list before the picture is taken. The dock that holds the form is then sized
    // and shown, because the picture is made of the dock and not of the form alone.
    form_->OdswiezBledyNFZ();
    dock_->resize(1100, 700);
    dock_->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(dock_.get(), "frmDozodor.png"));
}

} // namespace
