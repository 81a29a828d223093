// The office's procedures page over a database made by the updater's
// scripts, docked as the office docks it on the session object of a real
// visit: the list and its conditions, adding by look-up and by the typed
// ICD-9 symbol, saving a changed quantity, deleting, copying marked rows,
// joining and detaching procedures of other visits, the PACS and DICOM
// settings and pictures, and the basic-data mode.
#include "fHistoriaTemplate.h"
#include "fProceduraDozodoru.h"
#include "fProceduryDozodoru.h"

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
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "tXML.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace qel;

namespace {

// The time is added as a fraction of a day: 11:30 is (11 * 60 + 30) / 1440, about 0.479. Hour and
// minute are not range-checked.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// The session's clock is pinned to this moment, so "today" does not depend on when the tests run.
// Late morning leaves room to go back a few hours on the same date, which Row uses.
const TDateTime kNow = Day(2024, 6, 10, 11, 30);

using Environment = qel::test::TestFormEnvironment;

// Overrides nothing, so the base class's own behaviour applies. It exists to give the session
// context a checks object to point to.
class NoChecks : public SprawdzeniaNFZ {};

// Settings text for unit 10. A leading dot marks a line nested in the section above it. PIXEL has
// a server address under Expacs and AGFA has none, which gives the two outcomes of the picture
// test; the single DICOM entry is enough for DICOM to be offered.
const char* const kOfficeSettings = "[Domyslne]\r\nBezKontroliDaty=T\r\n"
                                    "[DefinicjePACS]\r\n.[PIXEL]\r\n.NAZWA=Pixel\r\n.Expacs=pacs.local:81\r\n"
                                    ".[AGFA]\r\n.NAZWA=Agfa\r\n"
                                    "[DefinicjeDICOM]\r\n.[USG]\r\n.AE=USG1\r\n";

// Fixture that joins a database, a session object and the docked page. A test calls MakeOffice
// first, then CurrentVisit if it needs a visit, then Open, because the page takes the session as
// its parameter object. Without CurrentVisit the keys pobyt_ and wizyta_ stay 0 and VisitRows or
// KeyOf would look for the wrong stay.
class ProceduresPage : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The environment works on the same database as the fixture, so rows the page saves can be
        // counted with plain SQL afterwards.
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        // The form environment, the user interaction, the browser opener and dmSystem are
        // process-wide. The first three are remembered here so that TearDown can put them back for
        // the next test.
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        previousOpener_ = OtworzStroneWPrzegladarce();
        // Addresses are collected and no browser is started. The lambda holds this fixture's
        // pointer, so it must be replaced again before the fixture is destroyed.
        OtworzStroneWPrzegladarce() = [this](const std::string& a) {
            opened_.push_back(a);
            return true;
        };
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wilk', 'Adam')");
        // Unit 10 carries the PACS and DICOM definitions in DANE. Unit 11 below has an empty DANE
        // and stands for a unit without either.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Poradnia', 'P', ?)",
             {Variant(kOfficeSettings)});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (11, 'Pracownia', 'D', '')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        // One procedure each of kinds B, Z and L, plus 704, which is inactive. An empty aktywna is
        // written as NULL, so 701 and 702 have no flag while 703 has an explicit T; adding 701 and
        // 702 in later tests proves that NULL counts as active.
        for (auto [key, mkpm, typ, aktywna] :
             {std::tuple{701, "89.00", "B", ""}, std::tuple{702, "23.11", "Z", ""}, std::tuple{703, "88.01", "L", "T"},
              std::tuple{704, "99.01", "B", "N"}})
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP, AKTYWNA) VALUES (?, ?, ?, ?, ?)",
                 {Variant(key), Variant(std::string("Procedura ") + mkpm), Variant(mkpm), Variant(typ),
                  *aktywna ? Variant(aktywna) : Variant()});
        variables_.WriteAsString("Domyslne", "KCh", "07");
        dock_ = std::make_unique<QTabWidget>();
    }
    void TearDown() override
    {
        // The QPointer is null if the test never opened the page or the page is already gone;
        // deleting a null pointer below is harmless.
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        // The session goes after the page, which was given a raw pointer to it, and before
        // dmSystem is cleared, which it was built on.
        office_.reset();
        OtworzStroneWPrzegladarce() = previousOpener_;
        // These settings are also process-wide; assigning an empty value keeps one test's settings
        // out of the next.
        UstawieniaProcedurStanowiska() = {};
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    void MakeOffice()
    {
        // The context holds plain pointers to members of the fixture. They are declared before
        // office_, so they outlive it even without the explicit reset in TearDown.
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        // Unit and person are set on the session and again as the fields Dozodor and
        // OsobaPrzyjmujaca below. A test that changes the unit before opening the page therefore
        // sets both.
        office_->SetZaklad(10);
        office_->SetOsoba(5);
        office_->UserKey = 5;
        // DateOf drops the 11:30, so the admission date is the bare day.
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(10);
        // The examination module is marked as being in the BADANIE state before it is handed over;
        // after the move the session owns it and the local pointer is empty.
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
    }

    // A saved visit of today made current through the session.
    void CurrentVisit()
    {
        // The visit is created and saved, everything is closed, and patient 1 is opened again. The
        // page thus meets a visit read back from the database, as after a normal choice of the
        // patient, and not one still being entered.
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        // The keys are noted before ZamknijWszystko closes the visit they are read from.
        pobyt_ = office_->Pobyt();
        wizyta_ = office_->Wizyta();
        office_->ZamknijWszystko(false);
        office_->PacjentDozodoru(1, 0, 0, 0, 0, false);
    }

    TfrmProceduryDozodoru& Open(Args args = {})
    {
        // The page is created without an owner here; form_ tracks it and TearDown closes and
        // deletes it.
        form_ = new TfrmProceduryDozodoru();
        // Set before the DICOM settings are worked out below, because UstawieniaDICOM reads this
        // flag when it runs and does not follow later changes by itself.
        form_->PolaczonaBazaDokumentow = true;
        FormOptions options;
        // Passed as a raw pointer, so the session must stay alive as long as the page does.
        options.paramObject = office_.get();
        options.dockSite = dock_.get();
        options.unitKey = 10;
        options.unitName = "Poradnia";
        options.args = std::move(args);
        ExecuteFormInstance(form_.data(), options);
        form_->UstawieniaDICOM();
        form_->UstawieniaPACS();
        return *form_;
    }

    // A row of the patient written directly (another stay, unit or visit).
    void Row(int key, int pobyt, int zaklad, int wizyta, int procedura, double ilosc)
    {
        // Patient 1 and RODZAJ 'B' are fixed for every such row. The date is kNow - 0.1, that is 2
        // hours 24 minutes earlier: 09:06 on the same day.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, RODZAJ) VALUES "
             "(?, 1, ?, ?, ?, ?, ?, ?, 'B')",
             {Variant(key), Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(procedura), Variant(ilosc),
              Variant::FromDateTime(kNow - 0.1)});
    }

    // This is the very dataset the page shows, so moving its cursor or editing it in a test also
    // changes what the page sees as the current row.
    TQelClientDataSet& List() { return office_->dmHistoria().Historia; }
    // Walks the shared dataset and returns procedure keys in list order. The cursor is put back
    // afterwards, because tests go on to use the current row; a closed list gives an empty result.
    std::vector<std::int64_t> ListedProcedures()
    {
        std::vector<std::int64_t> p;
        TQelClientDataSet& h = List();
        if (!h.Active())
            return p;
        const TBookmark b = h.GetBookmark();
        for (h.First(); !h.Eof(); h.Next())
            if (!h.FieldByName("PROCEDURA").IsNull())   // not the visit's examination record
                p.push_back(h.FieldByName("PROCEDURA").AsInteger());
        // On an empty list there may be no valid bookmark to return to, and then the cursor is
        // left at the end.
        if (h.BookmarkValid(b))
            h.GotoBookmark(b);
        return p;
    }
    // The condition is pasted into the SQL as it is, so callers build it from constants and their
    // own numeric keys.
    std::int64_t Count(const std::string& where)
    {
        return Value("SELECT COUNT(*) FROM HISTORIA WHERE " + where).AsInteger();
    }
    // The visit's procedures (its examination record has none).
    std::int64_t VisitRows()
    {
        return Count("PROCEDURA IS NOT NULL AND POBYT = " + std::to_string(pobyt_) +
                     " AND WIZYTA = " + std::to_string(wizyta_));
    }
    // Takes the newest record if the procedure was added to the stay more than once.
    std::int64_t KeyOf(int procedura)
    {
        return Value("SELECT MAX(KLUCZ) FROM HISTORIA WHERE PROCEDURA = ? AND POBYT = ?",
                     {Variant(procedura), Variant(pobyt_)})
            .AsInteger();
    }
    void Current(std::int64_t key)
    {
        // A failed ASSERT in a helper leaves the helper, not the test. The state update that
        // follows makes the actions match the row just found.
        ASSERT_TRUE(List().Locate("KLUCZ", {Variant(key)}));
        form_->UpdateFormState();
    }
    // As the user picks an item of a radio group.
    void Choose(TQelRadioGroup* group, int index)
    {
        // Children come in the order they were created, which is taken as the order of the items.
        // A real click runs the same signals as the user's choice.
        const auto buttons = group->findChildren<QRadioButton*>();
        ASSERT_LT(index, buttons.size());
        buttons[index]->click();
    }
    void TypeSymbol(const std::string& text)
    {
        form_->edSymbol->setText(QString::fromStdString(text));
        // sendEvent delivers the key at once, so the symbol has been handled when TypeSymbol
        // returns and the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form_->edSymbol, &press);
    }
    // Marks records by key. The grid row is counted along with the dataset, which relies on the
    // grid showing records in dataset order; the cursor ends on the last record.
    void MarkRows(const std::set<std::int64_t>& klucze)
    {
        TQelClientDataSet& h = List();
        auto* sel = form_->grProcedury->selectionModel();
        sel->clearSelection();
        int row = 0;
        for (h.First(); !h.Eof(); h.Next(), ++row)
            if (klucze.count(h.FieldByName("KLUCZ").AsInteger()))
                sel->select(form_->grProcedury->model()->index(row, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form_->UpdateFormState();
    }
    // The edit panel follows this action's state (read-only when off).
    bool CanEdit()
    {
        form_->UpdateFormState();
        return form_->actCanEdit->QelActionActive();
    }
    bool Enabled(TQelCustomAction* a)
    {
        // Tests change data and flags directly, so the actions are brought up to date before one
        // is asked for its state.
        form_->UpdateFormState();
        return a->isEnabled();
    }

    NoChecks checks_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<Environment> environment_;
    // The script is empty and the second argument answers yes to every question, so only a test
    // that cares about a refusal has to install its own script.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::function<bool(const std::string&)> previousOpener_;
    std::vector<std::string> opened_;
    std::unique_ptr<TobjPrzychodni> office_;
    std::unique_ptr<QTabWidget> dock_;
    // Clears itself when the page is deleted elsewhere, which keeps TearDown from deleting it
    // twice.
    QPointer<TfrmProceduryDozodoru> form_;
    std::int64_t pobyt_ = 0, wizyta_ = 0;
};

// Returns the text of a standard exception, or an empty string if nothing was thrown. It suits
// calls that let a refusal out as an exception; refusals shown to the user are found in
// answers_->errors.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST_F(ProceduresPage, InstallsWithTheConditionsOfTheSessionAndItsFilterControls)
{
    MakeOffice();
    TfrmProceduryDozodoru& f = Open();
    EXPECT_EQ(f.windowTitle(), "Badania, procedury, zuzuzed");
    EXPECT_EQ(f.rgWarunki->ItemIndex(), 0);
    EXPECT_EQ(f.rgRodzaj->ItemIndex(), 0);
    EXPECT_EQ(office_->FieldByName("WarunkiProcedurDozodoru").AsInteger(), 0);
    EXPECT_TRUE(office_->FieldByName("TylkoProceduryBiezacegoDozodoru").AsBoolean());
    // isHidden tells whether the control itself was hidden. isVisible would be false for all of
    // them here, as the dock is never shown.
    EXPECT_TRUE(f.dtOd->isHidden());
    EXPECT_FALSE(f.chkTylkoBiezacy->isHidden());
    // No visit yet: nothing may be added.
    EXPECT_FALSE(Enabled(f.actNowaProcedura));
    // Index 2 is the period, which brings out the date field. Index 3, current and joined, hides
    // the date and the current-unit box as well, since neither applies to it.
    Choose(f.rgWarunki, 2);
    EXPECT_EQ(office_->FieldByName("WarunkiProcedurDozodoru").AsInteger(), 2);
    EXPECT_EQ(office_->FieldByName("OpisWarunkowProcedurDozodoru").AsString(), "Za okres");
    EXPECT_FALSE(f.dtOd->isHidden());
    Choose(f.rgWarunki, 3);
    EXPECT_TRUE(f.dtOd->isHidden());
    EXPECT_TRUE(f.chkTylkoBiezacy->isHidden());
    EXPECT_TRUE(f.GetFormState("PROCEDURYDONFZ"));
    // The PACS combo and the DICOM description come from the unit.
    EXPECT_EQ(f.cbTypPACS->count(), 2);
    EXPECT_EQ(TQelParamList(f.OpisDICOMForm()).ReadAsString("USG", "AE"), "USG1");
    EXPECT_TRUE(f.Oferowana(f.actPACS));
    EXPECT_TRUE(f.Oferowana(f.actDICOM));
    EXPECT_TRUE(f.Oferowana(f.actOpisProcedury));
    EXPECT_EQ(f.grProcedury->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(f.grProcedury->MultiSelect());
}

TEST_F(ProceduresPage, TheRightsFollowTheUnitGroup)
{
    // The key is the tab and the right joined by a slash. Opening with kind Z makes the page ask
    // for ZUZUZED/WIZYTY, not the DOZODORY/WIZYTY granted in SetUp.
    environment_->rights["ZUZUZED/WIZYTY"] = "EDIT";
    MakeOffice();
    TfrmProceduryDozodoru& f = Open({false, std::string("Z")});
    const TQelParamList& p = f.ActionList()->GetParams();
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "ZUZUZED");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "Z");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), "WIZYTY");
    EXPECT_TRUE(f.GetUserState("EDIT"));
}

TEST_F(ProceduresPage, BasicDataModeHidesRecordAttachmentsPictureAndDicom)
{
    MakeOffice();
    // The first argument turns on the basic-data mode. Adding a procedure stays on offer, so the
    // mode is not simply read-only.
    TfrmProceduryDozodoru& f = Open({true});
    EXPECT_TRUE(f.TylkoPodstawoweDane());
    for (TQelAction* a : {f.actOpisProcedury, f.actZalaczniki, f.actPACS, f.actDICOM})
        EXPECT_FALSE(f.Oferowana(a)) << a->text().toStdString();
    EXPECT_TRUE(f.findChild<QPushButton*>("btnDICOM")->isHidden());
    EXPECT_TRUE(f.Oferowana(f.actNowaProcedura));
}

TEST_F(ProceduresPage, NoDicomWithoutDocumentsDatabaseOrDescription)
{
    MakeOffice();
    office_->SetZaklad(11);
    office_->FieldByName("Dozodor").SetAsInteger(11);
    TfrmProceduryDozodoru& f = Open();
    EXPECT_FALSE(f.Oferowana(f.actDICOM));
    EXPECT_FALSE(f.Oferowana(f.actPACS));
    // The unit now has a DICOM description, but with no documents database DICOM is still not
    // offered. Both are needed, and UstawieniaDICOM must run again after either changes.
    office_->SetZaklad(10);
    f.PolaczonaBazaDokumentow = false;
    f.UstawieniaDICOM();
    EXPECT_FALSE(f.Oferowana(f.actDICOM));
    f.PolaczonaBazaDokumentow = true;
    f.UstawieniaDICOM();
    EXPECT_TRUE(f.Oferowana(f.actDICOM));
}

TEST_F(ProceduresPage, TypedSymbolAddsOneSavedProcedureAndResetsTheConditions)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    int notices = 0;
    // Counts the session's notifications: a successful add must send exactly one and a refused
    // symbol none.
    office_->RejestrujPowiadamianie(nullptr, [&](QelObject*) { ++notices; });
    // A kind filter and a period would hide the new row: both are reset.
    Choose(f.rgRodzaj, 4);
    Choose(f.rgWarunki, 2);
    TypeSymbol("89.00");
    EXPECT_TRUE(answers_->errors.empty()) << (answers_->errors.empty() ? "" : answers_->errors[0]);
    EXPECT_EQ(f.rgRodzaj->ItemIndex(), 0);
    EXPECT_EQ(f.rgWarunki->ItemIndex(), 0);
    EXPECT_EQ(office_->FieldByName("RodzajProcedurDozodoru").AsInteger(), 0);
    EXPECT_EQ(office_->FieldByName("WarunkiProcedurDozodoru").AsInteger(), 0);
    EXPECT_EQ(VisitRows(), 1);
    // The typed symbol gives only the procedure. Quantity 1 is the default, while unit 10 and
    // person 5 come from the session.
    EXPECT_EQ(Count("PROCEDURA = 701 AND ILOSC = 1 AND ZAKLAD = 10 AND OSOBA = 5 AND RODZAJ = 'B'"), 1);
    EXPECT_EQ(ListedProcedures(), (std::vector<std::int64_t>{701}));
    // Browse state shows the row was posted and is not left open for editing.
    EXPECT_EQ(List().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(notices, 1) << "the listeners hear of it as of a look-up's choice";

    // Unknown, inactive: the message, nothing written, the list and patient stay.
    for (const char* bad : {"12.34", "99.01"}) {
        // Cleared on each round so that the count of one belongs to this symbol. 12.34 is not in
        // PROCEDURY at all; 99.01 is there as 704 with AKTYWNA 'N', and the message is the same
        // for both.
        answers_->errors.clear();
        TypeSymbol(bad);
        ASSERT_EQ(answers_->errors.size(), 1u) << bad;
        EXPECT_EQ(answers_->errors[0], "Brak procedury o podanym symbolu");
    }
    EXPECT_EQ(VisitRows(), 1);
    EXPECT_EQ(ListedProcedures(), (std::vector<std::int64_t>{701}));
    EXPECT_EQ(office_->Pacjent(), 1);
    EXPECT_EQ(notices, 1);
    // Leaving the field clears it.
    f.edSymbol->setText("23.11");
    QFocusEvent out(QEvent::FocusOut);
    // The page is not on screen and has no real focus, so the loss of focus is delivered by hand.
    QApplication::sendEvent(f.edSymbol, &out);
    EXPECT_TRUE(f.edSymbol->text().isEmpty());
}

TEST_F(ProceduresPage, LookUpAddsTheChosenProcedureAndACancelAddsNothing)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    int notices = 0;
    office_->RejestrujPowiadamianie(nullptr, [&](QelObject*) { ++notices; });
    // Takes the place of the look-up window: it fills in the key and returns true for a choice, or
    // false for a cancel, which Execute passes on as its own result.
    f.WyborProcedury = [](std::int64_t& k) {
        k = 702;
        return true;
    };
    EXPECT_TRUE(f.actNowaProcedura->Execute());
    EXPECT_EQ(Count("PROCEDURA = 702 AND TYP = 'Z'"), 1);
    EXPECT_EQ(notices, 1);
    f.WyborProcedury = [](std::int64_t&) { return false; };
    EXPECT_FALSE(f.actNowaProcedura->Execute());
    EXPECT_EQ(VisitRows(), 1);
    EXPECT_TRUE(answers_->errors.empty());
}

TEST_F(ProceduresPage, QuantityAndPerformerAreSavedAndACancelDropsTheChange)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    ASSERT_EQ(VisitRows(), 1);
    EXPECT_TRUE(CanEdit());
    EXPECT_FALSE(f.btnKto->isHidden());
    List().Edit();
    List().FieldByName("ILOSC").SetAsFloat(3);
    // Changes the performer from person 5, set when the row was added, to person 6 in the same
    // pending edit, so one save must write both.
    f.WykonawcaWybrany(6);
    EXPECT_TRUE(f.GetFormState("EDIT"));
    EXPECT_FALSE(Enabled(f.actGridEnabled)) << "the list is locked while editing";
    EXPECT_TRUE(f.actZapisz->Execute());
    EXPECT_EQ(Count("PROCEDURA = 701 AND ILOSC = 3 AND OSOBA = 6"), 1);
    // The second edit starts from the saved 3. After the cancel 9 must be neither in the database
    // nor in the list, which shows 3 again.
    List().Edit();
    List().FieldByName("ILOSC").SetAsFloat(9);
    f.actAnuluj->trigger();
    EXPECT_EQ(Count("ILOSC = 9"), 0);
    EXPECT_EQ(List().FieldByName("ILOSC").AsFloat(), 3);
}

TEST_F(ProceduresPage, DeleteAsksFirstAndAJoinedRowIsRefusedBeforeAnyQuestion)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    TypeSymbol("23.11");
    ASSERT_EQ(VisitRows(), 2);
    // The symbol typed last is the current row, so this is the record of 23.11.
    const std::int64_t joined = List().FieldByName("KLUCZ").AsInteger();
    // Ties that record to the settlement of a different visit, wizyta_ + 1. The delete action
    // stays enabled all the same; the refusal comes when it is executed.
    Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
         "(1, ?, 1, ?, ?, 10)",
         {Variant(joined), Variant(pobyt_), Variant(wizyta_ + 1)});
    ASSERT_TRUE(Enabled(f.actUsun));
    answers_->questions.clear();
    EXPECT_EQ(Message([&] { f.actUsun->Execute(); }), "Procedura rozliczona dla innej wizyty");
    EXPECT_TRUE(answers_->questions.empty());
    EXPECT_EQ(VisitRows(), 2);
    // The other one: No keeps it, Yes deletes it.
    Current(KeyOf(701));
    // Answers No, then Yes. Setting the new object as the current interaction is enough, because
    // the page asks through the global one; the original is still kept for TearDown.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(f.actUsun->Execute());
    EXPECT_EQ(VisitRows(), 2);
    EXPECT_TRUE(f.actUsun->Execute());
    EXPECT_EQ(answers_->questions,
              (std::vector<std::string>{"Czy usunąć dane procedury z systemu ?", "Czy usunąć dane procedury z systemu ?"}));
    EXPECT_EQ(VisitRows(), 1);
    EXPECT_EQ(Count("KLUCZ = " + std::to_string(joined)), 1);
}

TEST_F(ProceduresPage, MarkedRowsAreCopiedToTheVisitWithQuantityOneForZeroOrEmpty)
{
    MakeOffice();
    CurrentVisit();
    // Stay 50 is not the current one, so these three serve as sources for the copy and are not
    // counted by VisitRows.
    Row(9001, 50, 10, 1, 701, 0);
    Row(9002, 50, 10, 1, 702, 4);
    Row(9003, 50, 10, 1, 703, 2);
    // Row takes a double and cannot write an empty quantity, so it is emptied afterwards.
    Exec("UPDATE HISTORIA SET ILOSC = NULL WHERE KLUCZ = 9003");
    TfrmProceduryDozodoru& f = Open();
    Choose(f.rgWarunki, 1);
    ASSERT_EQ(ListedProcedures().size(), 3u);
    EXPECT_FALSE(Enabled(f.actKopiowanieProcedur));
    MarkRows({9001, 9002, 9003});
    // A set, because the order of the marked rows does not matter here. Quantity 0 (701) and NULL
    // (703) both become 1, while 4 (702) is kept.
    std::set<std::pair<std::int64_t, double>> items;
    for (const PozycjaProcedury& p : CzytajListeProcedur(f.ListaZaznaczonych()))
        items.emplace(p.Procedura, p.Ilosc);
    EXPECT_EQ(items, (std::set<std::pair<std::int64_t, double>>{{701, 1}, {702, 4}, {703, 1}}));
    ASSERT_TRUE(Enabled(f.actKopiowanieProcedur));
    EXPECT_TRUE(f.actKopiowanieProcedur->Execute());
    EXPECT_EQ(answers_->questions.back(), "Czy skopiować zaznaczone procedury ?");
    EXPECT_EQ(VisitRows(), 3);
    EXPECT_EQ(Count("POBYT = " + std::to_string(pobyt_) + " AND PROCEDURA = 701 AND ILOSC = 1"), 1);
    EXPECT_EQ(Count("POBYT = " + std::to_string(pobyt_) + " AND PROCEDURA = 702 AND ILOSC = 4"), 1);
    EXPECT_EQ(Count("POBYT = " + std::to_string(pobyt_) + " AND PROCEDURA = 703 AND ILOSC = 1"), 1);
    EXPECT_EQ(f.grProcedury->SelectedCount(), 0);
    EXPECT_EQ(f.rgWarunki->ItemIndex(), 1) << "\"Wszystko\" already shows the new rows";
}

TEST_F(ProceduresPage, PreviousStayItemsAreAddedWithTheirQuantities)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    // Items are separated by semicolons, each a procedure key and a quantity split by a bar. 701|2
    // gives 2; in 702|x the quantity is not a number and falls back to 1. The leading semicolon
    // adds no item.
    f.WyborPoprzednich = [](std::string& l) {
        l = ";701|2;702|x";
        return true;
    };
    EXPECT_TRUE(f.actPoprzednieProcedury->Execute());
    EXPECT_EQ(Count("PROCEDURA = 701 AND ILOSC = 2"), 1);
    EXPECT_EQ(Count("PROCEDURA = 702 AND ILOSC = 1"), 1);
    f.WyborPoprzednich = [](std::string&) { return false; };
    EXPECT_FALSE(f.actPoprzednieProcedury->Execute());
    EXPECT_EQ(VisitRows(), 2);
}

TEST_F(ProceduresPage, JoinedProceduresShowUnderCurrentAndJoinedAndCanBeDetached)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 50, 11, 1, 701, 1);   // earlier, in the laboratory
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("23.11");
    // This list holds keys of HISTORIA records, not of procedures: 9001 is the laboratory row
    // written above. After joining, the page switches to condition 3 by itself, as the row belongs
    // to another stay.
    f.WyborObcych = [](std::string& l) {
        l = ";9001";
        return true;
    };
    EXPECT_TRUE(f.actDolaczObca->Execute());
    EXPECT_EQ(f.rgWarunki->ItemIndex(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = 9001").AsInteger(), 1);
    std::vector<std::int64_t> listed = ListedProcedures();
    // Sorted because only the content of the list is checked, not its order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::int64_t>{701, 702}));
    // The joined row is read-only here, and it may be detached.
    ASSERT_TRUE(List().Locate("KLUCZ", {Variant(9001)}));
    form_->UpdateFormState();
    EXPECT_FALSE(f.GetFormState("BIEZACA"));
    EXPECT_FALSE(CanEdit());
    EXPECT_FALSE(Enabled(f.actUsun));
    ASSERT_TRUE(Enabled(f.actOdlaczObca));
    EXPECT_TRUE(f.actOdlaczObca->Execute());
    EXPECT_EQ(answers_->questions.back(), "Czy odłączyć procedurę od wykazu do rozliczenia ?");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = 9001").AsInteger(), 0);
    EXPECT_EQ(ListedProcedures(), (std::vector<std::int64_t>{702}));
    EXPECT_EQ(Count("KLUCZ = 9001"), 1) << "detaching deletes no procedure";
}

TEST_F(ProceduresPage, PicturesByKindAndAFileAddressRefused)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    const std::int64_t k = List().FieldByName("KLUCZ").AsInteger();
    // Writes the PACS columns behind the page's back, then has the list read again and returns to
    // the row, since the open dataset would still hold the old values.
    auto set = [&](const char* typ, const char* etap, const std::string& dane) {
        Exec("UPDATE HISTORIA SET TYPPACS = ?, ETAPPACS = ?, DANE = ? WHERE KLUCZ = ?",
             {Variant(typ), Variant(etap), Variant(dane), Variant(k)});
        f.WarunkiProcedurClick();
        Current(k);
    };
    set("PIXEL", "N", "[Pixel]\r\nLink=http://expacs/v?a=1\\T\\b=2\r\n");
    EXPECT_FALSE(Enabled(f.actPACS)) << "a new study has no picture yet";
    set("PIXEL", "W", "[Pixel]\r\nLink=http://expacs/v?a=1\\T\\b=expacs\r\n");
    ASSERT_TRUE(Enabled(f.actPACS));
    EXPECT_FALSE(f.cbTypPACS->isHidden());
    f.actPACS->trigger();
    ASSERT_EQ(opened_.size(), 1u);
    // The host expacs is replaced by the unit's Expacs address and \T\, the HL7 escape for an
    // ampersand, becomes &. The final b=expacs shows that the same word outside the host is left
    // alone.
    EXPECT_EQ(opened_[0], "http://pacs.local:81/v?a=1&b=expacs");
    set("PIXEL", "R", "");
    // With stage R the action is enabled even though DANE is empty; the lack of an address is
    // reported only when it is triggered.
    f.actPACS->trigger();
    EXPECT_EQ(answers_->errors.back(), "Brak danych o adresie zdjęcia");
    set("AGFA", "R", "");
    f.actPACS->trigger();
    EXPECT_EQ(answers_->errors.back(), "Brak obsługi serwera PACS Agfy na tym komputerze");
    set("INNY", "R", "");
    EXPECT_FALSE(Enabled(f.actPACS)) << "a kind not defined has no picture";
    EXPECT_TRUE(f.cbTypPACS->isHidden());
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ProceduresPage, DaneProceduryOpensTheRecordOfTheCurrentRowModally)
{
    ZarejestrujOknaProcedury();
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("23.11");
    const std::int64_t key = List().FieldByName("KLUCZ").AsInteger();
    ASSERT_TRUE(Enabled(f.actOpisProcedury));
    std::int64_t edited = 0;
    std::string typ;
    bool modal = false, attachments = false;
    // The trigger below blocks in the record's own event loop. The timer fires inside that loop,
    // reads what is needed into locals and closes the record; without the close the test would
    // never return.
    QTimer::singleShot(0, [&] {
        if (auto* r = qobject_cast<TfrmProceduraDozodoru*>(QApplication::activeModalWidget())) {
            edited = r->dmHistoria()->KluczHistorii();
            typ = r->Typ();
            modal = r->IsModalForm();
            attachments = !r->btnZalaczniki->isHidden();
            r->actKoniec->trigger();
        }
    });
    f.actOpisProcedury->trigger();
    // The record is freed after closing, while the session still lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(answers_->errors.empty()) << (answers_->errors.empty() ? "" : answers_->errors[0]);
    EXPECT_EQ(edited, key);
    EXPECT_EQ(typ, "Z");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(attachments) << "the page's documents database is the record's";
    // While the visit is edited elsewhere the record is refused.
    office_->dmRuchPrzychodni().RuchPrzychodni.Edit();
    // The handler is called directly so that its exception reaches Message.
    EXPECT_EQ(Message([&] { f.actOpisProcedury->OnExecute(*f.actOpisProcedury); }),
              "Najpierw proszę zakończyć lub anulować edycję");
    office_->dmRuchPrzychodni().RuchPrzychodni.Cancel();
}

TEST_F(ProceduresPage, WindowsNotBuiltYetGiveTheStandInMessage)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    ASSERT_TRUE(Enabled(f.actZalaczniki));
    f.actZalaczniki->trigger();
    EXPECT_EQ(answers_->errors.back(), "Funkcja jeszcze niedostępna : Załączniki");
    ASSERT_TRUE(Enabled(f.actDICOM));
    // Here the DICOM action is enabled because unit 10 has a description and Open set the
    // documents flag; the message comes from the action itself.
    f.actDICOM->trigger();
    EXPECT_EQ(answers_->errors.back(), "Brak obsługi DICOM na tym komputerze\n\rFunkcja jeszcze niedostępna : DICOM");
}

TEST_F(ProceduresPage, ACancelledVisitAllowsNoNewProcedures)
{
    MakeOffice();
    CurrentVisit();
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    EXPECT_TRUE(Enabled(f.actNowaProcedura));
    // An outside block is enough to stop adding and editing while the visit itself is unchanged.
    f.BlokadaZewnetrzna = true;
    EXPECT_FALSE(Enabled(f.actNowaProcedura));
    EXPECT_FALSE(CanEdit());
    TypeSymbol("23.11");
    EXPECT_EQ(VisitRows(), 1) << "a typed symbol adds nothing where a look-up may not";
    f.BlokadaZewnetrzna = false;
    // The cancellation mark is set only in the edit buffer and dropped by Cancel below, so the
    // page must judge the visit by its present field value, not by what is saved.
    office_->dmRuchPrzychodni().RuchPrzychodni.Edit();
    office_->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ANULOWANO").SetAsString("T");
    EXPECT_FALSE(Enabled(f.actNowaProcedura));
    EXPECT_FALSE(Enabled(f.actUsun));
    office_->dmRuchPrzychodni().RuchPrzychodni.Cancel();
}

TEST_F(ProceduresPage, Screenshot)
{
    MakeOffice();
    CurrentVisit();
    // Adds a row of another stay, which condition 1 shows next to the two typed ones. The picture
    // is only written, not compared.
    Row(9001, 50, 10, 1, 703, 2);
    TfrmProceduryDozodoru& f = Open();
    TypeSymbol("89.00");
    TypeSymbol("23.11");
    Choose(f.rgWarunki, 1);
    dock_->resize(1100, 700);
    dock_->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(dock_.get(), "frmProceduryDozodoru.png"));
}

} // namespace
