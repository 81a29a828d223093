/*
 * Prepares the database rows, the global system object, the form environment and the user
 * interaction that the visit form works with, and takes them down again after the test. SetUp
 * creates no visit controller and no form: a test calls MakeOffice and then Open, because Open
 * hands the form a plain pointer to office_. Unit settings are INI text stored with the unit's
 * row, so choosing the unit in MakeOffice chooses the settings. SavedVisit and MakeCurrent then
 * work on patient 1 through the same controller.
 */
#pragma once
// The office visit form docked over a database made by the updater's scripts,
// with the clinic visit controller as its session object and a test host's
// rights, NFZ checks and scripted answers: the fixture the visit form's tests
// share.
#include "fDozodor.h"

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
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {
namespace {

// Hours and minutes become a fraction of a day: 11:30 is 690 minutes, and 690 / 1440 is about
// 0.479.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// The controller's clock returns this fixed moment, so what it dates by that clock does not depend
// on the day the tests run.
const TDateTime kNow = Day(2024, 6, 10, 11, 30);

using Environment = test::TestFormEnvironment;

// Visit checks answering the codes set, each described by itself.
class Checks : public SprawdzeniaNFZ {
public:
    std::string codes;
    // The visit's fields are ignored: the answer is whatever the test last put in codes, and an
    // empty string until then.
    std::string TestNFZWizyty(TQelFields&, TQelFields&) override { return codes; }
    // Empty parts are skipped and the separator stands between descriptions only: "12;;15" with ",
    // " gives "Błąd 12, Błąd 15".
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

class VisitForm : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lines below use its system_, db_ and work_.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<Environment>(std::make_shared<test::WorkRunner>(db_->Db(), work_));
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Unit(10, kOfficeSettings);
        Unit(11, "[Domyslne]\r\nBezZakladkiObserwcji=T\r\n");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        // An empty code is stored as NULL, so procedure 702 has no MKPM while 701 and 703 have
        // one.
        for (auto [key, mkpm] : {std::pair{701, "89.00"}, std::pair{702, ""}, std::pair{703, "23.11"}})
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (?, 'Procedura', ?)",
                 {Variant(key), mkpm[0] ? Variant(std::string(mkpm)) : Variant()});
        variables_.WriteAsString("Domyslne", "KCh", "07");
        dock_ = std::make_unique<QTabWidget>();
    }
    void TearDown() override
    {
        // The form holds a pointer to office_ and is therefore closed and deleted before it. form_
        // is a QPointer: if closing has already destroyed the form, or the test opened none, it is
        // null and the delete does nothing. The interaction and the environment are put back last,
        // so closing still runs against the test's own.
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
        // The context holds plain pointers to members of this fixture, so office_ must not outlive
        // them.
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
        // The admission date drops the time: 10 June 2024 11:30 becomes 10 June at midnight.
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(unit);
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        // The examination is flagged as being in progress before it is handed over; after the move
        // the controller owns it.
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
    }

    // The form docked as the office window docks it.
    TfrmDozodor& Open(Args args = {})
    {
        // release() gives up the owner and the QPointer does not become one, so TearDown has to
        // delete the form. MakeOffice must have run before, or the form would get a null parameter
        // object.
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
        // Saves a visit for patient 1, the one SetUp inserts, and returns its ID_NFZ, by which a
        // test can find the row in the database.
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        return office_->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    }
    void MakeCurrent()
    {
        // Everything is closed first, so the patient is opened anew instead of continuing with the
        // data sets left from saving. The form is refreshed by hand afterwards, which needs an
        // earlier Open.
        office_->ZamknijWszystko(false);
        office_->PacjentDozodoru(1, 0, 0, 0, 0, false);
        form_->UpdateFormState();
    }
    TQelClientDataSet& Visit() { return office_->dmRuchPrzychodni().RuchPrzychodni; }
    bool CanEdit() { return form_->Akcja("actCanEdit")->QelActionActive(); }
    template <class T> T* Child(const char* name) { return form_->findChild<T*>(name); }
    // With visibleOnly false hidden tabs are listed too, which lets a test tell a hidden tab from
    // one that does not exist.
    std::vector<std::string> TabTitles(bool visibleOnly)
    {
        std::vector<std::string> t;
        const QTabWidget* strony = form_->Kontrolka<QTabWidget>("pcStrony");
        for (int i = 0; i < strony->count(); ++i)
            if (!visibleOnly || strony->isTabVisible(i))
                t.push_back(strony->tabText(i).toStdString());
        return t;
    }

    // The checks and the two parameter lists are declared before office_, so they are destroyed
    // after it and its pointers to them stay valid.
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

} // namespace
} // namespace qel
