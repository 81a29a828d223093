// The office visit form over a database made by the updater's scripts: a
// test host makes a visit current through the clinic visit controller and
// the form shows it; its pages, side lines, read-only rules, the pickers'
// results, the ICF menu, the referral preset and refused input.
#include "fDozodor.h"
#include "rPodstawaPrzyjecia.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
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

TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

const TDateTime kNow = Day(2024, 6, 10, 11, 30);

class Environment : public FormEnvironment {
public:
    explicit Environment(std::shared_ptr<TransactionRunner> runner) : runner_(std::move(runner)) {}
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right, int) override
    {
        auto i = rights.find(tab + "/" + right);
        if (i == rights.end())
            return {};
        return i->second;
    }
    bool IsSysdba() override { return false; }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<TransactionRunner> Runner() override { return runner_; }
    std::map<std::string, std::string> rights;

private:
    std::shared_ptr<TransactionRunner> runner_;
};

// Visit checks answering the codes set, each described by itself.
class Checks : public SprawdzeniaNFZ {
public:
    std::string codes;
    std::string TestNFZWizyty(TQelFields&, TQelFields&) override { return codes; }
    std::string OpisyBledowNFZ(const std::string& kody, const std::string&, const std::string& separator) override
    {
        std::string t;
        for (const auto& k : SplitString(kody, ";"))
            if (!k.empty())
                t += (t.empty() ? "" : separator) + "Błąd " + k;
        return t;
    }
};

const char* const kOfficeSettings = "[Domyslne]\r\nBezKontroliDaty=T\r\n"
                                    "[ICF]\r\n.b280 - Czucie bólu\r\n.d450 - Chodzenie\r\n"
                                    "[Rehabilitacja]\r\n.Kinezyterapia\r\n.Masaż\r\n";

class VisitForm : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Unit(10, kOfficeSettings);
        Unit(11, "[Domyslne]\r\nBezZakladkiObserwcji=T\r\n");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        for (auto [key, mkpm] : {std::pair{701, "89.00"}, std::pair{702, ""}, std::pair{703, "23.11"}})
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (?, 'Procedura', ?)",
                 {Variant(key), mkpm[0] ? Variant(std::string(mkpm)) : Variant()});
        variables_.WriteAsString("Domyslne", "KCh", "07");
        dock_ = std::make_unique<QTabWidget>();
    }
    void TearDown() override
    {
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        office_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    void Unit(std::int64_t key, const std::string& settings)
    {
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (?, 'Poradnia', 'P', ?)",
             {Variant(key), Variant(settings)});
    }

    void MakeOffice(std::int64_t unit = 10, const std::string& group = "L")
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = group;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(unit);
        office_->SetOsoba(5);
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(unit);
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
    }

    // The form docked as the office window docks it.
    TfrmDozodor& Open(Args args = {})
    {
        form_ = UtworzTfrmDozodor().release();
        FormOptions options;
        options.paramObject = office_.get();
        options.dockSite = dock_.get();
        options.args = std::move(args);
        ExecuteFormInstance(form_.data(), options);
        return *form_;
    }

    // A saved visit of today, then made current again through the session.
    std::int64_t SavedVisit()
    {
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        return office_->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    }
    void MakeCurrent()
    {
        office_->ZamknijWszystko(false);
        office_->PacjentDozodoru(1, 0, 0, 0, 0, false);
        form_->UpdateFormState();
    }
    TQelClientDataSet& Visit() { return office_->dmRuchPrzychodni().RuchPrzychodni; }
    bool CanEdit() { return form_->actCanEdit->QelActionActive(); }
    template <class T> T* Child(const char* name) { return form_->findChild<T*>(name); }
    std::vector<std::string> TabTitles(bool visibleOnly)
    {
        std::vector<std::string> t;
        for (int i = 0; i < form_->pcStrony->count(); ++i)
            if (!visibleOnly || form_->pcStrony->isTabVisible(i))
                t.push_back(form_->pcStrony->tabText(i).toStdString());
        return t;
    }

    Checks checks_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<Environment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<TobjPrzychodni> office_;
    std::unique_ptr<QTabWidget> dock_;
    QPointer<TfrmDozodor> form_;
};

TEST_F(VisitForm, InstallsForTheOfficeWithItsPagesMenusAndNamedObjects)
{
    MakeOffice();
    TfrmDozodor& f = Open();
    EXPECT_EQ(f.windowTitle(), "Wizyta");
    EXPECT_EQ(TabTitles(false),
              (std::vector<std::string>{"Dane przyjęciowe", "Rozpoznanie", "Obserwacje lekarskie",
                                        "Dla lek.kierujacego", "Rehabilitacja", "Dla lek.Kierujacego",
                                        "ICF, nowotwory, uwagi", "Zakresy porad"}));
    EXPECT_EQ(f.pcStrony->currentWidget(), f.tsDanePrzyjeciowe);
    ASSERT_NE(f.pnlPodstawaPrzyjecia, nullptr);
    EXPECT_TRUE(f.JestNFZ());
    EXPECT_FALSE(f.pnlBledyNFZ->isHidden());
    // The document templates find the editors and memo datasets on the session.
    EXPECT_EQ(office_->GetQelObjectAs<ModulNazwany<TQelMemoEditObject>>("MemoEditBadanie")->modul,
              &f.MemoEditBadanie());
    EXPECT_EQ(office_->GetQelObjectAs<ModulNazwany<TQelMemoEditObject>>("MemoEditPacjent")->modul,
              &f.MemoEditPacjent());
    EXPECT_NE(office_->GetQelObject("PlikDoWorda_Q"), nullptr);
    EXPECT_NE(office_->GetQelObject("PlikDoWorda_D"), nullptr);
    // The ICF menu: the previous-visit item, then one item per line.
    const auto icf = f.pmICF->actions();
    ASSERT_EQ(icf.size(), 3);
    EXPECT_EQ(icf[0]->text(), "Poprzednie dane z wcześniejszej wizyty");
    EXPECT_EQ(icf[1]->text(), "b280 - Czucie bólu");
    EXPECT_EQ(icf[1]->objectName(), "menu1");
    EXPECT_EQ(icf[2]->objectName(), "menu2");
    EXPECT_EQ(f.cbRehRodzaj[0]->count(), 2);
    EXPECT_TRUE(f.GetUserState("KARTAPAC")) << "doctors see care cards";
    EXPECT_TRUE(f.GetUserState("EDIT"));
    EXPECT_FALSE(f.Oferowana(f.actKartyPacjenta)) << "no care-card definitions without the subsystem";
    EXPECT_TRUE(f.Oferowana(f.actUsun));

    // With no visit everything is read-only and the side lines are bare.
    EXPECT_FALSE(f.GetFormState("JESTWIZYTA"));
    EXPECT_FALSE(CanEdit());
    EXPECT_TRUE(Child<TQelDBMemo>("mmWywiadLekarski")->isReadOnly());
    EXPECT_FALSE(f.btnICF->isEnabled());
    f.PokazRozpoznaniaIProcedury();
    EXPECT_EQ(f.edRozpoznania->text(), "Rozpoznania :");
    EXPECT_EQ(f.edProcedury->text(), "Procedury :");

    // Another office: no ICF section leaves the first item only, and the
    // observations page goes away when the office says so.
    f.pcStrony->setCurrentWidget(f.tsObserwacje);
    office_->SetZaklad(11);
    f.UstawieniaDozodoru();
    ASSERT_EQ(f.pmICF->actions().size(), 1);
    EXPECT_EQ(f.pmICF->actions()[0]->text(), "Poprzednie dane z wcześniejszej wizyty");
    EXPECT_FALSE(f.pcStrony->isTabVisible(f.pcStrony->indexOf(f.tsObserwacje)));
    EXPECT_EQ(f.pcStrony->currentWidget(), f.tsDanePrzyjeciowe);
}

TEST_F(VisitForm, ACurrentVisitShowsItsSideLinesAndIsEditable)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J20', CHOROBAZAS2 = '.', CHOROBAWSP1 = 'I10', "
         "CHOROBAWSP3 = 'E11' WHERE ID_NFZ = ?",
         {Variant(id)});
    const std::int64_t pobyt = Value("SELECT POBYT FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    const std::int64_t wizyta = Value("SELECT WIZYTA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
    for (auto [key, proc] : {std::pair{9001, 703}, std::pair{9002, 702}, std::pair{9003, 701}})
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, PROCEDURA) VALUES (?, 1, ?, ?, ?)",
             {Variant(key), Variant(pobyt), Variant(wizyta), Variant(proc)});
    TfrmDozodor& f = Open();
    // The session announces the new current visit; the form listens.
    MakeCurrent();
    EXPECT_TRUE(f.GetFormState("JESTWIZYTA"));
    EXPECT_TRUE(f.GetFormState("JESTPACJENT"));
    EXPECT_TRUE(CanEdit());
    ASSERT_NE(f.rmkPodstawaPrzyjecia, nullptr);
    EXPECT_FALSE(f.rmkPodstawaPrzyjecia->Blokada) << "the frame is open while the visit can be edited";
    EXPECT_FALSE(Child<TQelDBMemo>("mmWywiadLekarski")->isReadOnly());
    EXPECT_TRUE(f.btnICF->isEnabled());
    EXPECT_EQ(f.edRozpoznania->text(), "Rozpoznania : J20, I10, E11");
    EXPECT_EQ(f.edProcedury->text(), "Procedury : 23.11, 89.00");
    EXPECT_TRUE(f.lbPacjent->text().startsWith("80010112345"));
    // A visit of 2024: the old service-code list is hidden, the new one stays.
    EXPECT_TRUE(f.cbKodSwiadczMZ->isHidden());
    EXPECT_FALSE(f.cbKodSwiadczMZ3->isHidden());
    EXPECT_FALSE(f.lbKodSwiadczMZ->isHidden());
    // Pick buttons with CanEdit; clear buttons only for a filled field.
    EXPECT_FALSE(f.Rozpoznania[0].wybierz->isHidden());
    EXPECT_FALSE(f.Rozpoznania[0].wyczysc->isHidden());
    EXPECT_TRUE(f.Rozpoznania[2].wyczysc->isHidden());
    // The page for the referring doctor follows the check box.
    EXPECT_FALSE(f.pcStrony->isTabVisible(f.pcStrony->indexOf(f.tsDlaLekKierujacego)));
}

TEST_F(VisitForm, TheNfzErrorListFollowsTheSessionsChecks)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    checks_.codes = "9901;9902";
    MakeCurrent();
    EXPECT_EQ(f.mmBledyNFZ->toPlainText(), "Błąd 9901\nBłąd 9902");
    // The visit saved again in browse mode refreshes the list.
    checks_.codes = "";
    Visit().Edit();
    Visit().FieldByName("UWAGI").SetAsString("kontrola");
    office_->dmRuchPrzychodni().RuchPrzychodniZapisz();
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.mmBledyNFZ->toPlainText(), "");
}

TEST_F(VisitForm, ACancelledVisitIsReadOnlyEvenWithTheEditRight)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    Exec("UPDATE RUCHPRZYCHODNI SET ANULOWANO = 'T' WHERE ID_NFZ = ?", {Variant(id)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    ASSERT_TRUE(f.GetFormState("JESTWIZYTA"));
    EXPECT_TRUE(f.GetUserState("EDIT"));
    EXPECT_TRUE(f.GetFormState("ANULOWANA"));
    EXPECT_TRUE(office_->WizytaAnulowana);
    EXPECT_FALSE(CanEdit());
    EXPECT_TRUE(Child<TQelDBMemo>("mmZalecenia")->isReadOnly());
    EXPECT_TRUE(f.Rozpoznania[0].wybierz->isHidden());
    // The admission-basis frame over the visit is blocked with the rest.
    ASSERT_NE(f.rmkPodstawaPrzyjecia, nullptr);
    EXPECT_EQ(f.rmkPodstawaPrzyjecia->parentWidget(), f.pnlPodstawaPrzyjecia);
    EXPECT_EQ(f.rmkPodstawaPrzyjecia->dsPodstawa(), f.rmkPodstawaPrzyjecia->dsUbezpieczenie());
    EXPECT_TRUE(f.rmkPodstawaPrzyjecia->Blokada);
}

TEST_F(VisitForm, WithoutTheRightTheVisitIsReadOnly)
{
    environment_->rights["DOZODORY/WIZYTY"] = "SEEK";
    MakeOffice(10, "P");
    SavedVisit();
    TfrmDozodor& f = Open();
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
        const char* mz3;
        bool shown;
    } cases[] = {{"14", true}, {"4", false}, {"12", true}};
    for (const Case& c : cases) {
        Visit().Edit();
        Visit().FieldByName("KODSWIADCZMZ3").SetAsString(c.mz3);
        f.UpdateFormState();
        EXPECT_EQ(!f.cbTransportCel->isHidden(), c.shown) << c.mz3;
        EXPECT_EQ(!f.edTransportDoplata->isHidden(), c.shown) << c.mz3;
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
    Visit().FieldByName("KODSWIADCZMZ3").SetAsString("14");
    f.UpdateFormState();
    f.edTransportDoplata->setText("12,5x");
    emit f.edTransportDoplata->editingFinished();
    ASSERT_EQ(answers_->errors.size(), 1u);
    EXPECT_NE(answers_->errors[0].find("Niepoprawna wartość 12,5x"), std::string::npos) << answers_->errors[0];
    EXPECT_TRUE(Visit().FieldByName("TRANSPORT_DOPLATA").IsNull());
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit) << "the pending edit stays";
    EXPECT_EQ(f.edTransportDoplata->text(), "12,5x") << "the typed text stays for correction";
    EXPECT_TRUE(Value("SELECT TRANSPORT_DOPLATA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).IsNull());
}

TEST_F(VisitForm, ReferralPresetOnlyWhenCheckedEditableAndNotChosenBefore)
{
    MakeOffice();
    SavedVisit();
    TfrmDozodor& f = Open();
    MakeCurrent();
    TQelClientDataSet& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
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
        if (memo.State() == TDataSetState::dsBrowse)
            memo.Edit();
        if (c.przed[0])
            memo.FieldByName("LK_skier_spec").SetAsString(c.przed);
        else
            memo.FieldByName("LK_skier_spec").SetValue(Variant());
        f.UpdateFormState();
        f.InformacjaDlaKierujacegoClick();
        if (c.po[0])
            EXPECT_EQ(memo.FieldByName("LK_skier_spec").AsString(), c.po);
        else
            EXPECT_TRUE(memo.FieldByName("LK_skier_spec").IsNull());
        EXPECT_EQ(f.pcStrony->isTabVisible(f.pcStrony->indexOf(f.tsDlaLekKierujacego)), c.zaznaczone);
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
    f.KodICD10Wybrany("CHOROBAWSP2", "K21.0");
    EXPECT_EQ(Visit().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Visit().FieldByName("CHOROBAWSP2").AsString(), "K21.0");
    f.WyczyscKod("CHOROBAWSP2");
    EXPECT_TRUE(Visit().FieldByName("CHOROBAWSP2").IsNull());
    f.PrzyjmujacyWybrany(5);
    EXPECT_EQ(Visit().FieldByName("PRZ_OSOBA").AsInteger(), 5);

    f.PozycjaICFWybrana(f.pmICF->actions()[1]);
    f.PozycjaICFWybrana(f.pmICF->actions()[2]);
    EXPECT_EQ(Visit().FieldByName("ICF").AsString(), "b280\r\nd450");

    f.cbRehRodzaj[1]->setCurrentIndex(1);
    f.RodzajZabiegowZmieniony(1);
    EXPECT_EQ(office_->dmRuchPrzychodni().RuchPrzychodniMemo.FieldByName("RehRodzaj2").AsString(), "Masaż");
}

TEST_F(VisitForm, OrderRemarksShowBehindTheQuestionMark)
{
    MakeOffice();
    const std::int64_t id = SavedVisit();
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, UWAGI) VALUES (801, 1, 'W', 'D', 'Pacjent na wózku')");
    Exec("UPDATE RUCHPRZYCHODNI SET ZLECENIE = 801 WHERE ID_NFZ = ?", {Variant(id)});
    TfrmDozodor& f = Open();
    MakeCurrent();
    ASSERT_TRUE(f.Stany().przyciskUwag);
    EXPECT_FALSE(f.btnUwagi->isHidden());
    f.UwagiDoPacjentaClick();
    ASSERT_EQ(answers_->infos.size(), 1u);
    EXPECT_EQ(answers_->infos[0], "Pacjent na wózku");
}

TEST_F(VisitForm, UnitGroupRewritesTheRightsParameters)
{
    environment_->rights["DIAGNOSTYKA/WIZYTY"] = "EDIT";
    MakeOffice();
    TfrmDozodor& f = Open({true, std::string("D")});
    const TQelParamList& p = f.ActionList()->GetParams();
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "D");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), "WIZYTY");
    EXPECT_TRUE(f.TylkoPodstawoweDane());
    EXPECT_FALSE(f.Oferowana(f.actUsun));
    EXPECT_FALSE(f.Oferowana(f.actUtworz));
    EXPECT_TRUE(f.Oferowana(f.actZapisz));
    EXPECT_FALSE(f.pcStrony->isTabVisible(f.pcStrony->indexOf(f.tsObserwacje)));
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
    form_->OdswiezBledyNFZ();
    dock_->resize(1100, 700);
    dock_->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(dock_.get(), "frmDozodor.png"));
}

} // namespace
