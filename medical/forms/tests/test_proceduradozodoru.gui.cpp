// The procedure record on a database made by the updater's scripts, opened
// on the office session's current record as the procedures page opens it:
// its pages by type, the operating team, anaesthesia and post-operative
// diagnoses saved, the states of a record of another visit, the rights by
// the unit's group, the previous stay's procedures and the printouts of
// procedure descriptions and visit history.
#include "GrupaZakladuFormatki.h"
#include "dlgPoprzednieProcedury.h"
#include "fHistoriaTemplate.h"
#include "fFarmakoterapiaOperacji.h"
#include "oFinanse.h"
#include "fProceduraDozodoru.h"
#include "fProceduryDozodoru.h"
#include "prnDrukProcedur.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelReportForm.h"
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

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

// The time of day is a fraction of a day in whole minutes: 11:30 gives (11 * 60 + 30) / 1440 = 690
// / 1440, about 0.479, added to the date. Without h and mi the result is midnight.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// The office's clock returns this moment, so the tests do not depend on the day they run. Dates
// written relative to it, such as kNow - 0.1 or kNow - 30, stay on fixed calendar days.
const TDateTime kNow = Day(2024, 6, 10, 11, 30);

using Environment = qel::test::TestFormEnvironment;

// Overrides nothing. The office context takes the checks by pointer, and this gives it an object
// to point at.
class NoChecks : public SprawdzeniaNFZ {};

// The drug administration as the kit's form docks: it keeps what it is given.
class KitForm : public TqelForm {
public:
    KitForm() { setWindowTitle(QStringLiteral("Podanie leków")); }
};

// A test first calls MakeOffice for the session, then CurrentVisit for the stay and visit keys,
// then Row for procedures, and last Open, which shows one of them. Row falls back on the keys
// CurrentVisit stored, so the order matters.
class ProcedureRecord : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class supplies db_ and system_, which the lines below use, so it has to run
        // first.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // Rights are keyed as tab, slash, right. The tab part comes from the group of the
        // session's unit, so these two entries serve unit 10 (group P), while a test on unit 11
        // has to add its own DIAGNOSTYKA entries.
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        environment_->rights["DOZODORY/PRNDOZODOR"] = "SEEK";
        // The environment and the interaction are global. The replaced ones are kept so that
        // TearDown can put them back for the next test.
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        // Person 5 is the session's user and the performer in Row. Persons 6 and 7 are free to be
        // picked for the operating team.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wilk', 'Adam')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Sowa', 'Olga')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Poradnia', 'P', ?)",
             {Variant(std::string("[Domyslne]\r\nBezKontroliDaty=T\r\n"))});
        // The second unit differs in group (D against P), which changes the rights, and it also
        // provides rows that unit 10's queries must leave out.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (11, 'Pracownia', 'D', '')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100')");
        // The code is stored in two columns, while a procedure refers to it as one string: 'K35'
        // and '8' become "K35.8".
        Exec("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA) VALUES ('K35', '8', 'Ostre zapalenie wyrostka')");
        // The name is built from the code, so 701 is "Procedura 47.01". The printout and dialog
        // tests search for these names, and the type letter decides which pages the record shows.
        for (auto [key, mkpm, typ] : {std::tuple{701, "47.01", "O"}, std::tuple{702, "23.11", "Z"},
                                      std::tuple{703, "89.00", "B"}})
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (?, ?, ?, ?)",
                 {Variant(key), Variant(std::string("Procedura ") + mkpm), Variant(mkpm), Variant(typ)});
        dir_ = std::make_unique<QTemporaryDir>();
    }
    // Runs from the dependent to what it depends on: the form works on the office, and the office
    // was built on *system_, so the form goes first, then the office, and the global system
    // pointer last.
    void TearDown() override
    {
        if (form_)
            TqelForm::CloseExternally(form_.data());
        // The pointer is null when the test opened no form or has deleted it already, and deleting
        // null does nothing.
        delete form_.data();
        office_.reset();
        // Done for every test, so one that registers a factory and does not remove it cannot
        // change the drug page of the next test.
        UnregisterFormFactory(kFarmakoterapiaOperacji);
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    void MakeOffice(std::int64_t unit = 10)
    {
        // The context takes addresses of fixture members. They are declared before office_ and so
        // outlive it, even if office_ were left to the destructor.
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        // Replaces the system clock; the admission date set below is the day of the same moment.
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(unit);
        office_->SetOsoba(5);
        office_->UserKey = 5;
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(unit);
        office_->FieldByName("NazwaDozodoru").SetAsString("Poradnia");
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        // Ownership moves to the office; the local pointer is empty afterwards.
        office_->UstawBadanie(std::move(badanie));
    }
    // Earlier stays of the tests take the keys below 100.
    void CurrentVisit()
    {
        // Restarts the sequence once per test. PagesFollowTheType comes here three times on one
        // database, and a second restart would hand out key 100 again. Starting at 100 leaves keys
        // such as 1, 2, 50 and 51 to rows written by hand.
        if (!stays_) {
            Exec("ALTER SEQUENCE GEN_POBYTY RESTART WITH 100");
            stays_ = true;
        }
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        // The keys are copied while the new visit is open, before ZamknijWszystko closes the
        // session. Row and the SQL checks use these copies.
        pobyt_ = office_->Pobyt();
        wizyta_ = office_->Wizyta();
        office_->ZamknijWszystko(false);
        // Opens patient 1 again, so the tests work on a stored visit brought back into the session
        // and not on the one just being created.
        office_->PacjentDozodoru(1, 0, 0, 0, 0, false);
    }
    // A procedure of the patient; the current visit's unless told.
    void Row(int key, int procedura, const char* typ, std::int64_t pobyt = 0, int zaklad = 10,
             std::int64_t wizyta = 0, TDateTime data = kNow - 0.1)
    {
        // A zero stay or visit stands for the current one, so a row with a literal key 0 cannot be
        // made here. The default date is 0.1 day, or 2 h 24 min, before kNow: 09:06 on the same
        // day. The remark carries the key ("Opis procedury 9001"), which lets a printout be traced
        // to its row.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, RODZAJ, TYP, OSOBA, "
             "UWAGI) VALUES (?, 1, ?, ?, ?, ?, 1, ?, 'B', ?, 5, ?)",
             {Variant(key), Variant(pobyt ? pobyt : pobyt_), Variant(zaklad), Variant(wizyta ? wizyta : wizyta_),
              Variant(procedura), Variant::FromDateTime(data), Variant(typ),
              Variant(std::string("Opis procedury ") + std::to_string(key))});
    }
    TfrmProceduraDozodoru& Open(int key)
    {
        // The form shows the session's current record and gets no key of its own, so the dataset
        // has to stand on the row before the form is executed.
        office_->dmHistoria().HistoriaOtworz(key);
        form_ = new TfrmProceduraDozodoru();
        FormOptions options;
        options.paramObject = office_.get();
        options.dockSite = &dock_;
        // Stays 10 even when the office was made for unit 11. The rights test expects DIAGNOSTYKA
        // in that case, so the rights come from the session's unit and not from this option.
        options.unitKey = 10;
        options.unitName = "Poradnia";
        ExecuteFormInstance(form_.data(), options);
        return *form_;
    }
    // The session's own dataset, which the form edits. It shows a value before it is saved, where
    // a query would still find the old one.
    TQelClientDataSet& Record() { return office_->dmHistoria().Historia; }
    bool Enabled(TQelCustomAction* a)
    {
        // The enabled flags are worked out during the state update; without it the answer could
        // describe the state before the last change.
        form_->UpdateFormState();
        return a->isEnabled();
    }
    // As the user picks an item of a radio group.
    void Choose(TQelRadioGroup* group, int index)
    {
        // A real click runs the same signals as the user's. The assertion leaves only this helper,
        // so after a bad index the test itself goes on.
        const auto buttons = group->findChildren<QRadioButton*>();
        ASSERT_LT(index, buttons.size());
        buttons[index]->click();
    }
    // A page that is not in the tab widget has index -1, for which Qt answers false, so a missing
    // page and a hidden one both count as not shown.
    bool TabShown(QWidget* page) { return form_->pcDane->isTabVisible(form_->pcDane->indexOf(page)); }
    // Every text of the prepared pages, one line each.
    std::string Printed(const TQelPreparedReport& r)
    {
        // The line break after each item keeps a search from matching across two items: "Kowalski
        // Jan" is found only if one item holds both words.
        std::string out;
        for (const PreparedPage& p : r.Pages)
            for (const PreparedItem& i : p.Items)
                out += i.Text.toStdString() + "\n";
        return out;
    }
    // Returns the message of the exception the run raised, or an empty string when it succeeded.
    // The selection stands outside the try, so an error there fails the test instead of passing
    // for a report's message. The kind stays selected afterwards.
    std::string Failure(TqelReportForm& f, const std::string& kind)
    {
        f.SelectReport(kind);
        try {
            f.RunReport();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // The printout as the record opens it ("Drukuj").
    TprnDrukProcedur& Printout()
    {
        // The action creates the printout and the record keeps it; DrukOpisow gives the same form
        // back. It is deleted together with the record, so the reference must not be used after
        // that.
        form_->actDrukuj->trigger();
        TprnDrukProcedur* p = form_->DrukOpisow();
        EXPECT_NE(p, nullptr);
        return *p;
    }

    NoChecks checks_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<Environment> environment_;
    // No answers are scripted, so questions get the default, true. The delete test relies on this
    // and then reads the recorded question.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<TobjPrzychodni> office_;
    std::unique_ptr<QTemporaryDir> dir_;
    QTabWidget dock_;
    // Turns null by itself when the form is deleted, so a test may delete the form and leave
    // TearDown nothing to do.
    QPointer<TfrmProceduraDozodoru> form_;
    std::int64_t pobyt_ = 0, wizyta_ = 0;
    bool stays_ = false;
};

TEST_F(ProcedureRecord, PagesFollowTheType)
{
    // The three flags are separate since they do not go together: type Z has the drug page but no
    // operation page, type B has neither, and type O has both and opens on the operation page.
    struct Case {
        int procedura;
        const char* typ;
        bool operacja;
        bool leki;
        bool operacjaBiezaca;
    };
    for (const Case& c : {Case{701, "O", true, true, true}, Case{702, "Z", false, true, false},
                          Case{703, "B", false, false, false}}) {
        // Each type gets a new office and visit on the same database, so the row keys must differ
        // as well: 9000 + 701 = 9701, then 9702 and 9703.
        MakeOffice();
        CurrentVisit();
        Row(9000 + c.procedura, c.procedura, c.typ);
        TfrmProceduraDozodoru& f = Open(9000 + c.procedura);
        EXPECT_EQ(f.windowTitle(), "Dane procedury");
        EXPECT_EQ(f.Typ(), c.typ);
        EXPECT_EQ(TabShown(f.tsOperacja), c.operacja) << c.typ;
        EXPECT_EQ(f.Farmakoterapia() != nullptr, c.leki) << c.typ;
        EXPECT_EQ(f.pcDane->currentWidget() == f.tsOperacja, c.operacjaBiezaca) << c.typ;
        if (c.leki) {
            // The kit's form is not offered: the page tells so.
            EXPECT_EQ(f.pcDane->tabText(f.pcDane->indexOf(f.Farmakoterapia())).toStdString(), "Podanie leków");
            // No factory is registered in this test, so the page holds a label with the notice in
            // place of the drug form.
            auto* l = f.Farmakoterapia()->findChild<QLabel*>("lbNiedostepne");
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text().toStdString(), "Funkcja jeszcze niedostępna : Podanie leków");
        }
        EXPECT_TRUE(f.dtData->isHidden()) << "date and time have editors of their own";
        EXPECT_FALSE(f.btnDrukuj->isHidden());
        // The same order as in TearDown, needed here because the next round replaces the office
        // while the old form would still be using it.
        TqelForm::CloseExternally(form_.data());
        delete form_.data();
        office_.reset();
    }
}

TEST_F(ProcedureRecord, TheKitsFormDocksByNameWithTheRecordsMayEdit)
{
    RegisterFormFactory(kFarmakoterapiaOperacji, [] { return new KitForm(); });
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    TfrmProceduraDozodoru& f = Open(9001);
    TqelForm* kit = f.Farmakoterapia();
    ASSERT_NE(dynamic_cast<KitForm*>(kit), nullptr);
    EXPECT_EQ(kit->DockSite.data(), f.pcDane);
    EXPECT_GE(f.pcDane->indexOf(kit), 0);
    // The cast makes both sides the same base pointer, so the comparison is about the object's
    // identity.
    EXPECT_EQ(kit->ParamObject(), static_cast<TQelOpenDataObject*>(&office_->objFinanse())) << "the visit's finance context";
    EXPECT_EQ(kit->FZakladOrg, 10);
    EXPECT_TRUE(kit->property("CanEdit").toBool());
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("CANEDIT"));
    // A cancelled record: the kit may no longer edit.
    Exec("UPDATE HISTORIA SET ANULOWANO = 'T' WHERE KLUCZ = 9001");
    // The UPDATE goes past the session's dataset. The row has to be read again before the form can
    // see the cancellation, and the state update then passes it on to the docked form.
    office_->dmHistoria().HistoriaOtworz(9001);
    f.UpdateFormState();
    EXPECT_FALSE(kit->property("CanEdit").toBool());
    // A guarded pointer is taken before the record is deleted, since a plain one could not tell
    // afterwards whether the docked form went too.
    QPointer<TqelForm> guard(kit);
    TqelForm::CloseExternally(form_.data());
    delete form_.data();
    EXPECT_TRUE(guard.isNull()) << "the docked form goes with the record";
}

// The real drug administration of an operation docks over the warehouse's
// stand-in and takes the record's may-edit.
TEST_F(ProcedureRecord, TheOperationsDrugAdministrationDocksAndFollowsTheRecord)
{
    RegisterFormFactory(kFarmakoterapiaOperacji, [] { return new TfrmFarmakoterapiaOperacji(); });
    // The drug form's own rights are its tests' concern.
    environment_->anyRight = "NEW";
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    TfrmProceduraDozodoru& f = Open(9001);
    auto* kit = qobject_cast<TfrmFarmakoterapiaOperacji*>(f.Farmakoterapia());
    // On failure the last error shown to the user is printed, which tells why the form did not
    // open. The assertion also stops the test before kit is used.
    ASSERT_NE(kit, nullptr) << (answers_ && !answers_->errors.empty() ? answers_->errors.back() : "");
    EXPECT_EQ(f.pcDane->tabText(f.pcDane->indexOf(kit)).toStdString(), "Podanie leków");
    f.UpdateFormState();
    EXPECT_TRUE(kit->CanEditForm());
    EXPECT_TRUE(kit->GetFormState("CANEDIT"));
    Exec("UPDATE HISTORIA SET ANULOWANO = 'T' WHERE KLUCZ = 9001");
    office_->dmHistoria().HistoriaOtworz(9001);
    f.UpdateFormState();
    EXPECT_FALSE(kit->CanEditForm());
    TqelForm::CloseExternally(form_.data());
    delete form_.data();
    UnregisterFormFactory(kFarmakoterapiaOperacji);
}

TEST_F(ProcedureRecord, TeamAnaesthesiaAndDiagnosesAreSaved)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    TfrmProceduraDozodoru& f = Open(9001);
    int notices = 0;
    // Counts the office's change notices. One is expected after the first save, so neither the
    // look-ups nor the typing may send any.
    office_->RejestrujPowiadamianie(nullptr, [&](QelObject*) { ++notices; });
    ASSERT_TRUE(f.GetFormState("CANEDIT"));
    // Every choose button shows; a clear button only where something is set,
    // and never on the performer.
    for (const auto& p : f.PolaWyboru()) {
        EXPECT_FALSE(p.wybierz->isHidden()) << p.pole;
        if (p.wyczysc)
            EXPECT_TRUE(p.wyczysc->isHidden()) << p.pole;
        else
            EXPECT_EQ(p.pole, "OSOBA");
    }
    // Captured by reference: one look-up callback returns 6 for the assistant and, after the
    // variable changes, 7 for the anaesthetist.
    std::int64_t person = 6;
    f.WyborOsoby = [&](std::int64_t& k) {
        k = person;
        return true;
    };
    f.Pole("ZO_ASYSTA1")->wybierz->click();
    person = 7;
    f.Pole("ZO_ANESTEZJOLOG")->wybierz->click();
    // Returning false stands for a cancelled look-up, and the second assistant must stay NULL down
    // to the database.
    f.WyborOsoby = [](std::int64_t&) { return false; };
    f.Pole("ZO_ASYSTA2")->wybierz->click();
    f.WyborRozpoznania = [](std::string& k) {
        k = "K35.8";
        return true;
    };
    f.Pole("ZO_CHOROBAZAS1")->wybierz->click();
    EXPECT_FALSE(f.Pole("ZO_ASYSTA1")->wyczysc->isHidden());
    EXPECT_TRUE(f.Pole("ZO_ASYSTA2")->wyczysc->isHidden()) << "a cancelled look-up sets nothing";
    EXPECT_FALSE(f.Pole("ZO_CHOROBAZAS1")->wyczysc->isHidden());
    EXPECT_EQ(f.Pole("ZO_ASYSTA1")->edycja->text().toStdString(), "Wilk Adam");
    f.cbRodzajZnieczulenia->setCurrentIndex(1);
    // The stored code is read from the record instead of being written into the test. The query
    // below then checks that this same value was saved, whatever code item 1 stands for.
    const std::string rodzaj = Record().FieldByName("ZO_ZNIECZ_RODZ").AsString();
    EXPECT_FALSE(rodzaj.empty());
    f.edOpisZnieczulenia->setText("Znieczulenie ogólne");
    // Text set from code does not pass through the end of editing, so it is written to the dataset
    // explicitly before the save.
    f.edOpisZnieczulenia->UpdateRecord();
    f.edZnieczOdGodzina->setTime(QTime(9, 15));
    f.edZakonczonoGodzina->setTime(QTime(10, 40));
    EXPECT_TRUE(f.GetFormState("EDIT"));
    EXPECT_FALSE(Enabled(f.actKoniec)) << "closing waits for the save";
    EXPECT_FALSE(Enabled(f.actDrukuj));
    ASSERT_TRUE(Enabled(f.actZapisz));
    EXPECT_TRUE(f.actZapisz->Execute());
    // Checked before the second save further down, which may send a notice of its own.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 9001 AND ZO_ASYSTA1 = 6 AND ZO_ANESTEZJOLOG = 7 "
                    "AND ZO_ASYSTA2 IS NULL AND ZO_CHOROBAZAS1 = 'K35.8' AND ZO_ZNIECZ_RODZ = ? AND "
                    "ZO_ZNIECZ_OPIS = ?",
                    {Variant(rodzaj), Variant(std::string("Znieczulenie ogólne"))})
                  .AsInteger(),
              1);
    // Compared in whole minutes: 09:15 is 555 and 10:40 is 640. Seconds are left out, as a time
    // held as a fraction of a day may be off by a rounding.
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Value("SELECT ZO_ZNIECZ_OD FROM HISTORIA WHERE KLUCZ = 9001").AsDateTime(), h, m, s, ms);
    EXPECT_EQ(h * 60 + m, 9 * 60 + 15);
    DecodeTime(Value("SELECT DATA_DO FROM HISTORIA WHERE KLUCZ = 9001").AsDateTime(), h, m, s, ms);
    EXPECT_EQ(h * 60 + m, 10 * 60 + 40);
    // Only an hour was entered, so the date part must have been filled in, here with the day of
    // the visit.
    EXPECT_EQ(DateOf(Value("SELECT DATA_DO FROM HISTORIA WHERE KLUCZ = 9001").AsDateTime()), DateOf(kNow));
    // The clear button empties the field.
    f.Pole("ZO_ASYSTA1")->wyczysc->click();
    EXPECT_TRUE(f.actZapisz->Execute());
    // Clearing must store NULL. A zero would be a key that points to no person.
    EXPECT_TRUE(Value("SELECT ZO_ASYSTA1 FROM HISTORIA WHERE KLUCZ = 9001").IsNull());
    EXPECT_TRUE(Enabled(f.actKoniec));
}

TEST_F(ProcedureRecord, ARecordOfAnotherVisitIsReadOnly)
{
    MakeOffice();
    CurrentVisit();
    // Stay 50, visit 1, in the same unit. The current stay's key is 100 or more, so only the visit
    // makes this record a foreign one.
    Row(9001, 701, "O", 50, 10, 1);
    TfrmProceduraDozodoru& f = Open(9001);
    f.UpdateFormState();
    EXPECT_FALSE(f.GetFormState("BIEZACA"));
    EXPECT_FALSE(f.GetFormState("CANEDIT"));
    EXPECT_FALSE(f.GetFormState("ZALACZNIKI")) << "no attachments and no editing";
    EXPECT_FALSE(Enabled(f.actUsun));
    EXPECT_FALSE(f.actCanEdit->QelActionActive());
    for (const auto& p : f.PolaWyboru())
        EXPECT_TRUE(p.wybierz->isHidden()) << p.pole;
    // Setting GRAFIKA is the only change, so it alone turns ZALACZNIKI on; the record still
    // belongs to the other visit.
    Exec("UPDATE HISTORIA SET GRAFIKA = 44 WHERE KLUCZ = 9001");
    office_->dmHistoria().HistoriaOtworz(9001);
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("ZALACZNIKI")) << "stored attachments may be looked at";
    EXPECT_TRUE(Enabled(f.actDrukuj));
}

TEST_F(ProcedureRecord, ACancelledRecordMayNotBeDeletedOrEdited)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 702, "Z");
    // Cancelled before the form opens, so the first read already has the flag. The record still
    // belongs to the current visit: BIEZACA and ANULOWANA hold together, and the cancellation is
    // what blocks editing.
    Exec("UPDATE HISTORIA SET ANULOWANO = 'T' WHERE KLUCZ = 9001");
    TfrmProceduraDozodoru& f = Open(9001);
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("BIEZACA"));
    EXPECT_TRUE(f.GetFormState("ANULOWANA"));
    EXPECT_FALSE(f.GetFormState("CANEDIT"));
    EXPECT_FALSE(Enabled(f.actUsun));
}

TEST_F(ProcedureRecord, DeleteAsksAndClosesTheRecord)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 703, "B");
    TfrmProceduraDozodoru& f = Open(9001);
    ASSERT_TRUE(Enabled(f.actUsun));
    EXPECT_TRUE(f.actUsun->Execute());
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć dane procedury z systemu ?");
    // The row itself is gone; deleting does not merely mark it in ANULOWANO.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 9001").AsInteger(), 0);
}

TEST_F(ProcedureRecord, TheRightsFollowTheGroupOfTheSessionsUnit)
{
    struct Case {
        const char* grupa;
        const char* rekord;
        const char* druk;
    };
    // The record and its printout map groups separately: O gives ODDZIALY for the record but
    // ZUZUZED for the printout. An empty group falls to ZUZUZED in both.
    for (const Case& c : {Case{"P", "DOZODORY", "DOZODORY"}, Case{"D", "DIAGNOSTYKA", "DIAGNOSTYKA"},
                          Case{"O", "ODDZIALY", "ZUZUZED"}, Case{"Z", "ZUZUZED", "ZUZUZED"},
                          Case{"", "ZUZUZED", "ZUZUZED"}}) {
        EXPECT_EQ(GrupaPrawRekordu(c.grupa).Zakladka, c.rekord) << c.grupa;
        EXPECT_EQ(GrupaPrawWydrukuProcedur(c.grupa).Zakladka, c.druk) << c.grupa;
    }
    // Deliberately lower than the NEW that SetUp grants under DOZODORY. If the wrong tab were
    // read, GetUserState("NEW") below would be true and the test would fail.
    environment_->rights["DIAGNOSTYKA/WIZYTY"] = "EDIT";
    environment_->rights["DIAGNOSTYKA/PRNDOZODOR"] = "SEEK";
    MakeOffice(11);
    CurrentVisit();
    Row(9001, 702, "Z", 0, 11);
    TfrmProceduraDozodoru& f = Open(9001);
    const TQelParamList& p = f.ActionList()->GetParams();
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "D");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), "WIZYTY");
    EXPECT_TRUE(f.GetUserState("EDIT"));
    EXPECT_FALSE(f.GetUserState("NEW"));
    TprnDrukProcedur& d = Printout();
    EXPECT_EQ(d.ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_TRUE(d.GetUserState("SEEK"));
}

TEST_F(ProcedureRecord, PreviousStayIsTheLatestVisitOfALowerStayInTheUnit)
{
    MakeOffice();
    CurrentVisit();
    // Two earlier stays in the unit (the later visit belongs to the lower
    // key) and one in another unit, later still.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(8001, 1, 1, 1, 10, 2024, 801, '2024-05-20 10:00:00')");
    // Stay 2 has the higher key but the older visit, 2 April against 20 May. Taking the highest
    // lower key would pick it; going by visit date picks stay 1.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(8002, 2, 1, 1, 10, 2024, 802, '2024-04-02 10:00:00')");
    // The latest visit of the three, on 1 June, but in unit 11. It would win if the unit were not
    // part of the condition.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(8003, 3, 1, 1, 11, 2024, 803, '2024-06-01 10:00:00')");
    Row(9101, 701, "O", 1, 10, 1);
    Row(9102, 702, "Z", 1, 10, 1);
    Exec("UPDATE HISTORIA SET ILOSC = 3 WHERE KLUCZ = 9102");
    Row(9103, 703, "B", 1, 11, 1);   // the same stay, another unit
    Row(9201, 703, "B", 2, 10, 1);
    const PoprzedniPobyt p =
        ProceduryPoprzedniegoPobytu(*system_, 1, office_->Pobyt(), 10);
    EXPECT_EQ(p.Pobyt, 1);
    ASSERT_EQ(p.Procedury.size(), 2u);
    // An entry is the procedure's key and its quantity joined by a bar, so 702 with ILOSC 3
    // becomes "702|3". The dialog's result has the same form.
    EXPECT_EQ(p.Procedury[0].Pozycja(), "701|1");
    EXPECT_EQ(p.Procedury[1].Pozycja(), "702|3");

    FormRef<TdlgPoprzednieProcedury> dlg = new TdlgPoprzednieProcedury();
    // The dialog reads the patient, stay and unit from the office, so the object has to be set
    // before Install fills the label and the list.
    dlg->ParamObject = office_.get();
    dlg->Install();
    EXPECT_EQ(dlg->lbWizyta->text().toStdString(), "Poprzednia wizyta z dnia : 20.05.2024");
    ASSERT_EQ(dlg->lbProcedury->count(), 2);
    EXPECT_EQ(dlg->lbProcedury->item(0)->text().toStdString(), "Procedura 47.01");
    EXPECT_EQ(dlg->lbProcedury->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(dlg->acnOK->isEnabled());
    dlg->lbProcedury->item(0)->setCheckState(Qt::Unchecked);
    dlg->acnOK->trigger();
    EXPECT_EQ(dlg->Wynik, "702|3");
    EXPECT_EQ(dlg->property("ListaProcedur").toString().toStdString(), "702|3");
    // Item 0 was unchecked earlier, so this clears the last check mark and OK must go off.
    dlg->lbProcedury->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg->acnOK->isEnabled()) << "nothing checked: no OK";
    delete dlg.data();
}

TEST_F(ProcedureRecord, NoPreviousStayOrNoProceduresRaiseBeforeTheDialogShows)
{
    MakeOffice();
    CurrentVisit();
    // Gives the text of the exception, or an empty string if none came. The first call finds no
    // earlier stay, the second a stay without procedures, and both must raise the same message.
    auto message = [&] {
        try {
            ProceduryPoprzedniegoPobytu(*system_, 1, office_->Pobyt(), 10);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message(), "Brak danych o poprzedniej wizycie / procedurach wizyty");
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(8001, 1, 1, 1, 10, 2024, 801, '2024-05-20 10:00:00')");
    EXPECT_EQ(message(), "Brak danych o poprzedniej wizycie / procedurach wizyty");
}

TEST_F(ProcedureRecord, PreviousProceduresActionAddsTheDialogsChoice)
{
    ZarejestrujOknaProcedury();
    MakeOffice();
    CurrentVisit();
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(8001, 1, 1, 1, 10, 2024, 801, '2024-05-20 10:00:00')");
    Row(9101, 702, "Z", 1, 10, 1);
    Exec("UPDATE HISTORIA SET ILOSC = 2 WHERE KLUCZ = 9101");
    FormRef<TfrmProceduryDozodoru> page = new TfrmProceduryDozodoru();
    FormOptions options;
    options.paramObject = office_.get();
    options.dockSite = &dock_;
    options.unitKey = 10;
    options.unitName = "Poradnia";
    ExecuteFormInstance(page.data(), options);
    // Queued before Execute, because the action blocks in the dialog's own event loop and the
    // click has to come from inside that loop. Another modal window, or none, is left alone.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TdlgPoprzednieProcedury*>(QApplication::activeModalWidget()))
            d->btnOK->click();
    });
    EXPECT_TRUE(page->actPoprzednieProcedury->Execute());
    // The source row 9101 also has procedure 702 and quantity 2, but its stay is 1. The condition
    // on the current stay counts only the copy.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 702 AND ILOSC = 2 AND POBYT = ?",
                    {Variant(pobyt_)})
                  .AsInteger(),
              1);
    TqelForm::CloseExternally(page.data());
    delete page.data();
}

TEST_F(ProcedureRecord, PrintedFromTheRecordOnlyThatProcedure)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    // A second procedure of the same visit; its absence from the text shows that the printout is
    // limited to the record and not to the visit.
    Row(9002, 702, "Z");
    Row(9003, 703, "B", 50, 10, 1, kNow - 30);   // an earlier stay
    Open(9001);
    TprnDrukProcedur& d = Printout();
    EXPECT_EQ(d.windowTitle(), "Drukowanie opisów procedur");
    ASSERT_EQ(d.OfferedReports().size(), 1u);
    EXPECT_EQ(d.OfferedReports()[0]->ReportType, "PRC");
    EXPECT_EQ(d.ReportExtraKey(), 10);
    EXPECT_TRUE(d.rgZakres->isHidden()) << "the record's printout has no range choice";
    EXPECT_EQ(d.ObjDruku.State(), "DRUKPROCEDUR");
    const std::string t = Printed(d.RunReport());
    EXPECT_NE(t.find("Procedura 47.01"), std::string::npos) << t;
    EXPECT_NE(t.find("Opis procedury 9001"), std::string::npos) << t;
    EXPECT_EQ(t.find("Procedura 23.11"), std::string::npos) << t;
    EXPECT_NE(t.find("Kowalski Jan"), std::string::npos) << t;
    EXPECT_NE(t.find("80010112345"), std::string::npos) << t;
    EXPECT_NE(t.find("Wykonał (-a)"), std::string::npos) << t;
    EXPECT_NE(t.find("Poradnia"), std::string::npos) << t;
    // Written into the test's temporary directory, which is removed with the fixture.
    const QString pdf = dir_->filePath("prc.pdf");
    d.ExportPdf(pdf.toStdString());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // A second "Drukuj" while it is shown opens nothing more.
    d.show();
    TprnDrukProcedur* first = &d;
    form_->actDrukuj->trigger();
    EXPECT_EQ(form_->DrukOpisow(), first);
    QPointer<TprnDrukProcedur> guard(first);
    TqelForm::CloseExternally(form_.data());
    delete form_.data();
    EXPECT_TRUE(guard.isNull()) << "the printout goes with the record";
}

TEST_F(ProcedureRecord, PrintRangesOfTheVisitAndThePeriod)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    Row(9002, 702, "Z");
    // Lies inside the May period used below but outside the current visit, so it must be absent
    // from the first printout and present in the second.
    Row(9003, 703, "B", 50, 10, 1, Day(2024, 5, 3, 9));
    Row(9004, 703, "B", 51, 11, 1, Day(2024, 5, 4, 9));   // another unit
    office_->dmHistoria().HistoriaOtworz(9001);
    FormRef<TprnDrukProcedur> d = new TprnDrukProcedur();
    FormOptions options;
    options.paramObject = office_.get();
    options.floating = true;
    options.unitKey = 10;
    // The last argument is the procedure's key. Zero means no single record, which leaves all four
    // reports and the range choice, where the record's own printout offers one report and hides
    // the range.
    options.args = {std::string(), 10, std::string("Poradnia"), 0};
    ExecuteFormInstance(d.data(), options);
    EXPECT_EQ(d->OfferedReports().size(), 4u);
    EXPECT_FALSE(d->rgZakres->isHidden()) << "with a zero key the range stays";
    // Range 1 covers the current visit: rows 9001 and 9002 print and 9003 does not. Range 2,
    // chosen below, goes by the dates.
    EXPECT_EQ(d->rgZakres->ItemIndex(), 1);
    d->SelectReport("PRC");
    std::string t = Printed(d->RunReport());
    EXPECT_NE(t.find("Procedura 47.01"), std::string::npos) << t;
    EXPECT_NE(t.find("Procedura 23.11"), std::string::npos) << t;
    EXPECT_EQ(t.find("Procedura 89.00"), std::string::npos) << t;
    Choose(d->rgZakres, 2);
    // From 1 to 31 May takes in row 9003 of 3 May. Rows 9001 and 9002 of 10 June fall out, and
    // 9004 of 4 May is dropped for its unit.
    d->edDataOd->SetDate(EncodeDate(2024, 5, 1));
    d->edDataDo->SetDate(EncodeDate(2024, 5, 31));
    EXPECT_FALSE(d->edDataOd->isHidden());
    t = Printed(d->RunReport());
    EXPECT_NE(t.find("Procedura 89.00"), std::string::npos) << t;
    EXPECT_EQ(t.find("Procedura 47.01"), std::string::npos) << t;
    EXPECT_EQ(t.find("Opis procedury 9004"), std::string::npos) << "only the office's unit";
    // Reversed dates find nothing.
    d->edDataOd->SetDate(EncodeDate(2024, 5, 31));
    d->edDataDo->SetDate(EncodeDate(2024, 5, 1));
    EXPECT_EQ(Failure(*d, "PRC"), "Brak danych");
    // The visit history: the session's visit, and reversed dates find none.
    d->SelectReport("HCH");
    t = Printed(d->RunReport());
    EXPECT_NE(t.find("HISTORIA WIZYT"), std::string::npos) << t;
    Choose(d->rgZakresHistorii, 2);
    d->edHistoriaOd->SetDate(EncodeDate(2024, 6, 30));
    d->edHistoriaDo->SetDate(EncodeDate(2024, 6, 1));
    EXPECT_EQ(Failure(*d, "HCH"), "Brak danych");
    // The patient's data prints the typed text.
    d->mmDaneDoWydruku->SetText("Do przychodni rejonowej");
    d->SelectReport("DNP");
    t = Printed(d->RunReport());
    EXPECT_NE(t.find("Do przychodni rejonowej"), std::string::npos) << t;
    d->SelectReport("SZC");
    EXPECT_NO_THROW(d->RunReport());
    // Without a patient nothing prints.
    office_->ZamknijWszystko(false);
    for (const char* kind : {"PRC", "DNP", "SZC", "HCH"})
        EXPECT_EQ(Failure(*d, kind), "Brak pacjenta") << kind;
    TqelForm::CloseExternally(d.data());
    delete d.data();
}

TEST_F(ProcedureRecord, TheDescriptionsFieldsPrintByTheRecordsFormSet)
{
    // The range is a dictionary of value=label lines, so a stored 3 prints as "silny". The second
    // notion is a number and has none.
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, ZAKRES) VALUES (2, 'BOL', 'Ból', 'W', ?)",
         {Variant(std::string("0=brak\r\n3=silny"))});
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (1, 'WAGA', 'Waga', 'N')");
    Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (11, 'SKALA', 'Skala bólu')");
    Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (11, 2)");
    Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (11, 1)");
    // The set is found step by step: the record's ZESTAW 'OPIS' leads to form 11, its POLA rows to
    // notions 2 and 1, and their IDENT to the keys in the record's [MEMDANE] section.
    Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('OPIS', 11)");
    MakeOffice();
    CurrentVisit();
    Row(9001, 702, "Z");
    Exec("UPDATE HISTORIA SET ZESTAW = 'OPIS', DANE = ? WHERE KLUCZ = 9001",
         {Variant(std::string("[MEMDANE]\r\nBOL=3\r\nWAGA=72\r\n"))});
    Open(9001);
    TprnDrukProcedur& d = Printout();
    // The fields searched for below belong to the dataset the report fills, so the report is run
    // first.
    d.RunReport();
    std::string bol;
    // Only the beginning of the field's name is known here, so it is found by prefix and the full
    // name is used in the calls below.
    for (int i = 0; i < d.WykonaneProceduryMemo.FieldCount(); ++i)
        if (d.WykonaneProceduryMemo.Fields(i).FieldName().rfind("BOL", 0) == 0)
            bol = d.WykonaneProceduryMemo.Fields(i).FieldName();
    ASSERT_FALSE(bol.empty()) << "the record's set gives the printed description its fields";
    EXPECT_EQ(d.MemoFieldData("WYKONANEPROCEDURYMEMO", bol), "silny");
    EXPECT_EQ(d.MemoFieldData("wykonaneProceduryMemo", bol), "silny") << "the dataset in any case";
    // The dictionary is asked for a given raw value, 0, and answers "brak" although the record
    // itself holds 3.
    EXPECT_EQ(d.MemoFieldDictionary("WykonaneProceduryMemo", bol, "0"), "brak");
    // The field belongs to the procedures' dataset only; asked under another one, it gives an
    // empty text and no error.
    EXPECT_EQ(d.MemoFieldData("RuchPrzychodniMemo", bol), "");
    EXPECT_EQ(d.MemoFieldDictionary("RuchPrzychodniMemo", bol, "0"), "");
    EXPECT_TRUE(d.SqlConditionsAllowed(ReportParamKind::OpenDataObject));
}

TEST_F(ProcedureRecord, Screenshot)
{
    MakeOffice();
    CurrentVisit();
    Row(9001, 701, "O");
    // Written before the record is opened, so the form loads the team and the diagnosis as stored
    // data and no look-up is needed.
    Exec("UPDATE HISTORIA SET ZO_ASYSTA1 = 6, ZO_ANESTEZJOLOG = 7, ZO_CHOROBAZAS1 = 'K35.8', "
         "ZO_ZNIECZ_OPIS = 'Znieczulenie ogólne' WHERE KLUCZ = 9001");
    Open(9001);
    dock_.resize(1000, 760);
    dock_.show();
    // The form is docked, so the picture is taken of the dock that holds it.
    EXPECT_TRUE(qeltest::SaveScreenshot(&dock_, "frmProceduraDozodoru.png"));
}

} // namespace
