// The office's order list driven offscreen over a database made by the
// updater's scripts, with a duty source of the test's own: the states of its
// actions, a booking from the unit's first duty, a plain order where the unit
// has no duty, the empty window, the hospital admission, the laboratory order
// and the referral with their columns, the deletion guards, the refusal
// while the visit is edited and the filter's reopening.
#include "support/QtTestApp.h"

#include "OknaZlecenPrzyjecia.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "fDoLaboratorium.h"
#include "fZleceniaDozodoru.h"
#include "fZleceniePrzyjecia.h"
#include "oVovarevared.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>

using namespace qel;

namespace {

// Duties: the first duty day of a unit, and the first duty of a window.
class DyzuryTestu : public ZrodloDyzurowKarty {
public:
    std::map<std::int64_t, TDateTime> dniDyzurow;   // unit -> its first duty day
    std::map<std::int64_t, std::int64_t> dyzury;    // unit -> the duty listed in its window
    // Every call to either method adds its entry here before the answer is looked up, so a test
    // can check which questions were asked, in what order, and that none was asked at all.
    std::vector<std::string> zapytania;
    // Answers from dniDyzurow by the unit in the filter; 0 means the unit has no duty day. The
    // start day is logged but does not limit the answer. For unit 21 with BezNieobecnosciBlokad
    // set the entry reads "dzien 21 bez blokad od" and the day as a whole number, the hour being
    // cut off.
    TDateTime PierwszaWolna(const TQelOpenDataObject& f, TDateTime od) override
    {
        const std::int64_t zaklad = f.IntOf("ZakladGrafiku");
        zapytania.push_back("dzien " + std::to_string(zaklad) + (f.BoolOf("BezNieobecnosciBlokad") ? " bez blokad" : "") +
                            " od " + std::to_string(static_cast<int>(od)));
        const auto d = dniDyzurow.find(zaklad);
        return d == dniDyzurow.end() ? 0 : d->second;
    }
    // Returns null when the unit has no entry in dyzury, which stands for a window without duties.
    // The window's two dates go into the log but are not compared with anything, so a test checks
    // the window through zapytania.
    std::unique_ptr<TDyzurLekPiel> PierwszyDyzur(const TQelOpenDataObject& f) override
    {
        const std::int64_t zaklad = f.IntOf("ZakladGrafiku");
        zapytania.push_back("dyzury " + std::to_string(zaklad) + " " +
                            std::to_string(static_cast<int>(f.DateTimeOf("PoczTygodniaGrafiku"))) + "-" +
                            std::to_string(static_cast<int>(f.DateTimeOf("KonTygodniaGrafiku"))));
        const auto d = dyzury.find(zaklad);
        if (d == dyzury.end())
            return nullptr;
        // A new object on each call, owned by the caller. Only the key and the unit are filled in,
        // so code under test that needs other fields of the duty needs them set here too.
        auto dyzur = std::make_unique<TDyzurLekPiel>();
        dyzur->klucz = d->second;
        dyzur->zaklad = zaklad;
        return dyzur;
    }
};

// The booking dialog writes the order of the chosen hour (as the dialog
// does, through the database) and hands back its key.
class OknaTestu : public OknaZlecenPrzyjecia {
public:
    // Called with the duty to produce the new order's key. Left empty, the booking gives key 0 and
    // reports that nothing was booked.
    std::function<std::int64_t(const TDyzurLekPiel&)> rezerwuj;
    std::vector<std::string> rezerwacje;
    bool RezerwacjaTerminu(TobjDaneWizyty&, const TDyzurLekPiel& d, std::int64_t, const std::string&,
                           RezerwacjaDyzuru& w) override
    {
        // Logged before the callback runs, so a booking that ends without an order still counts as
        // an opened dialog.
        rezerwacje.push_back("dyzur " + std::to_string(d.klucz) + " w " + std::to_string(d.zaklad));
        w.Zlecenie = rezerwuj ? rezerwuj(d) : 0;
        return w.Zlecenie > 0;
    }
};

// The referral form's place: closes at once.
class FormaSkierowania : public TqelEditForm {
public:
    // The title is how the referral test recognises this form, since it compares the window title
    // and not the class.
    FormaSkierowania() { setWindowTitle("Skierowanie na zewnątrz"); }
};

// Runs the list over a fresh register database and an office session, office_, whose
// dmZlecenia().Zlecenia is the dataset the list shows; tests edit, move and read that dataset
// directly. Duties and the booking dialog come from dyzury_ and okna_, and questions and errors go
// to answers_. A test inserts its orders, calls Open(), and after changing rows by SQL calls
// ZmianaWarunkow() to see them.
class ZleceniaDozodoruForma : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The data module system, the form environment and the user interaction are set for the
        // whole process, so TearDown has to put each of them back or the next test would run on
        // objects already destroyed.
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<qel::test::TestFormEnvironment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_),
                                                             true));
        previousInteraction_ = SetUserInteraction(answers_);
        // Unit 20 is the office the session works in. The BlokadaLaboratorium entry in its DANE
        // text is what the laboratory test later sees as PODRODZAJ=B.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, DANE) VALUES (20, 'Poradnia', 'P', 'T', "
             "'[Domyslne]\r\nBlokadaLaboratorium=T\r\n')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (21, 'Poradnia kardiologiczna', 'P', "
             "'T')");
        // Inactive, so it must be missing from the popups although its group matches. No unit is
        // given for the third popup, which leaves that action disabled.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (23, 'Poradnia zamknięta', "
             "'P', 'T', 'N')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (22, 'Pracownia USG', 'D', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (60, 'Laboratorium', 'L', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (70, 'Izba przyjęć', 'I', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Pacjent', 'Jan', '80010112345')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (900, 1)");
        KontekstWizyty k;
        k.Variables = &variables_;
        // The session gets patient 1, stay 900, unit 20 and visit 500, the same values Order()
        // writes. If one of them changes here, the rows of Order() and the expected column strings
        // have to follow.
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(20);
        office_->dmPacjenci().SetKluczPacjenta(1);
        office_->SetPacjent(1);
        office_->SetPobyt(900);
        office_->SetWizyta(500);
        RegisterFormFactory("TfrmSkierowanie", [] { return new FormaSkierowania(); });
    }
    void TearDown() override
    {
        // The form goes first because it works on office_ and holds pointers to dyzury_ and okna_.
        // The pointer is read again after closing, and deleting null does nothing.
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        // The order forms the list released go before the database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Follows the deferred deletes above, so forms still waiting for deletion go while the
        // session's datasets exist, and precedes the base TearDown because the session was built
        // on the base's system.
        office_.reset();
        UnregisterFormFactory("TfrmSkierowanie");
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Inserts an order of the session's patient, stay, unit and visit, directed to unit 21 and
    // planned for today. The extra columns and values are pasted into the SQL text, so both must
    // start with a comma and match in number, as in ", P1_KLUCZ" with ", 'K-1'".
    void Order(int klucz, const std::string& typ, const std::string& kolumny = "", const std::string& wartosci = "")
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, TYP, RODZAJ, STAN, DATA, "
             "NA_KIEDY" + kolumny + ") VALUES (?, 1, 900, 20, 500, 21, ?, 'J', 'D', CURRENT_TIMESTAMP, CURRENT_DATE" +
                 wartosci + ")",
             {Variant(klucz), Variant(typ)});
    }
    // Every question answered yes (closing a form unsaved asks).
    void AnswerYes()
    {
        // The member and the installed interaction are replaced together, because Errors() reads
        // answers_ and would otherwise look at an object that no longer receives anything.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        SetUserInteraction(answers_);
    }
    // Call it after inserting the orders the list should start with. The helper returns void
    // because the ASSERT macros leave the function with a plain return.
    void Open()
    {
        form_ = new TfrmZleceniaDozodoru();
        // The test's sources are put in place before the form is executed, so nothing it does
        // while opening can miss them.
        form_->Dyzury = &dyzury_;
        form_->Okna = &okna_;
        FormOptions o;
        o.floating = true;
        o.unitKey = 20;
        o.paramObject = office_.get();
        ExecuteForm(form_, o);
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << Errors();
        form_->UpdateFormState();
    }
    // Lists a popup's entries as name=key in menu order. The index is the kind of order: 0 is "Do
    // dozodoru", 1 "Na badanie", 2 "Na zabieg", 3 "Laboratorium" and 4 "Do szpitala".
    std::vector<std::string> Units(int rodzaj)
    {
        std::vector<std::string> out;
        for (QAction* a : form_->MenuRodzajow[rodzaj]->actions())
            out.push_back(a->text().toStdString() + "=" + std::to_string(a->data().toLongLong()));
        return out;
    }
    // Triggers the entry whose data holds the unit's key, as a user's click would. A missing unit
    // is recorded as a failure without stopping the test. When the choice opens a modal window,
    // its handler has to be registered before this call.
    void Pick(int rodzaj, int zaklad)
    {
        for (QAction* a : form_->MenuRodzajow[rodzaj]->actions())
            if (a->data().toLongLong() == zaklad)
                return a->trigger();
        ADD_FAILURE() << "no unit " << zaklad;
    }
    std::string Errors() const { return answers_->errors.empty() ? "" : answers_->errors.back(); }
    // NULL becomes an empty string. The statement is passed to Value() twice when the result is
    // not null, so use it for plain reads.
    std::string Text(const std::string& sql) { return Value(sql).IsNull() ? std::string() : Value(sql).AsString(); }
    // The order the open form shows.
    static std::string Columns(TQelClientDataSet& z)
    {
        // Each column is written as NAME=value with a space after it, the last one included, so
        // expected strings must end with a space. An empty column gives "PILNOSC= ".
        std::string t;
        for (const char* f : {"PACJENT", "POBYT", "ZAKLAD", "WIZYTA", "WYK_ZAKLAD", "TYP", "RODZAJ", "STAN",
                              "PILNOSC", "PODRODZAJ"})
            t += std::string(f) + "=" + TrimmedText(z, f) + " ";
        return t;
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList variables_;
    std::unique_ptr<TobjPrzychodni> office_;
    FormRef<TfrmZleceniaDozodoru> form_;
    // The form keeps plain pointers to these two objects, so they must outlive it; TearDown
    // deletes the form before the fixture's members are destroyed.
    DyzuryTestu dyzury_;
    OknaTestu okna_;
};

TEST_F(ZleceniaDozodoruForma, ThePopupsHoldTheActiveUnitsOfEachGroupByName)
{
    Open();
    EXPECT_EQ(form_->windowTitle(), QString("Zlecenia, skierowania"));
    // The office's own unit 20 is offered too, and the inactive unit 23 is not.
    EXPECT_EQ(Units(0), (std::vector<std::string>{"Poradnia=20", "Poradnia kardiologiczna=21"}));
    EXPECT_EQ(Units(1), (std::vector<std::string>{"Pracownia USG=22"}));
    EXPECT_EQ(Units(2), (std::vector<std::string>{}));
    EXPECT_EQ(Units(3), (std::vector<std::string>{"Laboratorium=60"}));
    EXPECT_EQ(Units(4), (std::vector<std::string>{"Izba przyjęć=70"}));
    std::vector<std::string> akcje;
    for (TQelAction* a : form_->actRodzaje)
        akcje.push_back(a->text().toStdString() + (a->isEnabled() ? " +" : " -"));
    EXPECT_EQ(akcje, (std::vector<std::string>{"Do dozodoru +", "Na badanie +", "Na zabieg -", "Laboratorium +",
                                               "Do szpitala +"}))
        << "a kind without units is disabled";
    EXPECT_TRUE(form_->actRodzaje[4]->isVisible());
}

// The action states over the order current in the list and the session.
TEST_F(ZleceniaDozodoruForma, TheStatesOfTheActions)
{
    struct Przypadek {
        const char* nazwa;
        const char* kolumny;
        const char* wartosci;
        bool edycja;
        // Dane zlecenia, Skierowanie, Usuń, AP-KOLCE, Do dozodoru
        std::array<bool, 5> wlaczone;
    };
    // Deletion is closed by a P1 key, a P1 task or the cancelled mark. ZLC_ZAKLAD and WYK_DATA
    // alone leave it open: ownership and completion are judged by ZAKLAD and STAN, which the
    // second loop below changes.
    const Przypadek przypadki[] = {
        {"an order of the office to be done", "", "", false, {true, true, true, true, true}},
        {"sent to P1", ", P1_KLUCZ", ", 'K-1'", false, {true, true, false, true, true}},
        {"with a P1 task", ", P1_ID_ZADANIA", ", 'Z-1'", false, {true, true, false, true, true}},
        {"of another unit", ", ZLC_ZAKLAD", ", 21", false, {true, true, true, true, true}},
        {"done", ", WYK_DATA", ", CURRENT_TIMESTAMP", false, {true, true, true, true, true}},
        {"cancelled", ", ANULOWANO", ", 'T'", false, {true, true, false, true, true}},
        {"while the visit is edited", "", "", true, {false, false, false, false, false}},
    };
    // Each case gets a key not used before, so finding that key in the dataset proves that the
    // list was reread and does not still show the previous case's row.
    int klucz = 700;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM ZLECENIA");
        Order(++klucz, "B", p.kolumny, p.wartosci);
        if (!form_)
            Open();
        form_->ZmianaWarunkow();
        TQelClientDataSet& z = office_->dmZlecenia().Zlecenia;
        ASSERT_EQ(FieldIntIfPresent(z, "KLUCZ"), klucz);
        // Editing the shared orders dataset is what the form takes for an edited visit. The edit
        // is cancelled after the check so that the later cases start from a browsing dataset.
        if (p.edycja)
            z.Edit();
        form_->UpdateFormState();
        const std::array<bool, 5> stan = {form_->actOpisZlecenia->isEnabled(), form_->actSkierowanie->isEnabled(),
                                          form_->actUsun->isEnabled(), form_->actAP_kolce->isEnabled(),
                                          form_->actRodzaje[0]->isEnabled()};
        EXPECT_EQ(stan, p.wlaczone);
        if (p.edycja)
            z.Cancel();
    }
    // The order's own state and unit.
    for (auto [sql, opis] : std::initializer_list<std::pair<const char*, const char*>>{
             {"UPDATE ZLECENIA SET STAN = 'W'", "done"}, {"UPDATE ZLECENIA SET ZAKLAD = 21", "another unit's"}}) {
        SCOPED_TRACE(opis);
        // The table holds a single order at this point, so the UPDATE statements need no WHERE.
        Exec("DELETE FROM ZLECENIA");
        Order(++klucz, "B");
        Exec(sql);
        form_->ZmianaWarunkow();
        form_->UpdateFormState();
        EXPECT_TRUE(form_->actOpisZlecenia->isEnabled());
        EXPECT_FALSE(form_->actUsun->isEnabled());
    }
    // Without a visit nothing new is made.
    office_->SetWizyta(0);
    // Order 21's row is still in the list, so what changes here is the session alone: with visit 0
    // new orders and referrals are closed.
    form_->UpdateFormState();
    EXPECT_FALSE(form_->actRodzaje[0]->isEnabled());
    EXPECT_FALSE(form_->actSkierowanie->isEnabled());
}

TEST_F(ZleceniaDozodoruForma, AUnitWithADutyDayIsBookedFromItsFirstDuty)
{
    // Three days ahead, so the window is seen to start from the duty day and not from today.
    const TDateTime dzien = office_->Dzis() + 3;
    dyzury_.dniDyzurow[21] = dzien;
    dyzury_.dyzury[21] = 4400;
    // Stands for the dialog's own write: the order is put into the table before its key is
    // returned. Without that row the list could not move to 801.
    okna_.rezerwuj = [this](const TDyzurLekPiel&) {
        Order(801, "B");
        return std::int64_t{801};
    };
    // An order that exists before the booking, so that 801 being current shows a real move to the
    // new row.
    Order(800, "B");
    Open();
    Pick(0, 21);
    EXPECT_EQ(Errors(), "");
    const int d = static_cast<int>(dzien), dzis = static_cast<int>(office_->Dzis());
    // Two questions in this order: the first duty day from today, then the duties of the 14 days
    // after it. If today were day 46000, they would be "od 46000" and then "46003-46017".
    EXPECT_EQ(dyzury_.zapytania,
              (std::vector<std::string>{"dzien 21 bez blokad od " + std::to_string(dzis),
                                        "dyzury 21 " + std::to_string(d) + "-" + std::to_string(d + 14)}));
    EXPECT_EQ(okna_.rezerwacje, (std::vector<std::string>{"dyzur 4400 w 21"}));
    EXPECT_EQ(office_->TextOf("TypZleceniaGrafiku"), "R");
    ASSERT_NE(form_->FDyzurLekPiel, nullptr);
    EXPECT_EQ(form_->FDyzurLekPiel->klucz, 4400) << "the start duty the booking was given";
    EXPECT_EQ(FieldIntIfPresent(office_->dmZlecenia().Zlecenia, "KLUCZ"), 801) << "the new order is current";
}

TEST_F(ZleceniaDozodoruForma, AnEmptyWindowIsRefusedAndNothingIsWritten)
{
    // The unit has a duty day but no duty in dyzury, so the first question succeeds and the second
    // returns null. That is refused with an error, unlike a unit without any duty day, which gets
    // a plain order.
    dyzury_.dniDyzurow[21] = office_->Dzis() + 1;
    Open();
    Pick(0, 21);
    EXPECT_EQ(Errors(), "Brak wolnego dyżuru");
    EXPECT_TRUE(okna_.rezerwacje.empty());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA"), "0");
}

// Without any duty from today (and always for the hospital) a plain order of
// today is made in the admission order form; closed unsaved, nothing stays.
TEST_F(ZleceniaDozodoruForma, APlainOrderIsMadeInTheAdmissionFormWhenNoDutyIsBooked)
{
    struct Przypadek {
        int rodzaj, zaklad;
        const char* kolumny;
        std::vector<std::string> zapytania;
    };
    // Unit 21 has no entry in dniDyzurow, so its day comes back as 0 and the plain order follows
    // after that one question. Unit 70 has a day set below, yet its list of questions must stay
    // empty.
    const Przypadek przypadki[] = {
        {0, 21, "PACJENT=1 POBYT=900 ZAKLAD=20 WIZYTA=500 WYK_ZAKLAD=21 TYP=B RODZAJ=J STAN=D PILNOSC= PODRODZAJ= ",
         {"dzien 21 bez blokad"}},
        {4, 70, "PACJENT=1 POBYT=900 ZAKLAD=20 WIZYTA=500 WYK_ZAKLAD=70 TYP=J RODZAJ=J STAN=D PILNOSC= PODRODZAJ= ",
         {}},
    };
    dyzury_.dniDyzurow[70] = office_->Dzis();   // never asked for the hospital
    AnswerYes();
    Open();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zaklad);
        dyzury_.zapytania.clear();
        std::string forma, kolumny;
        TDateTime naKiedy = 0;
        // Registered before Pick() because the modal window opens inside that call. The handler
        // looks at the order while the form still shows it, then closes the form.
        qeltest::WhenModal([&](QWidget* w) {
            auto* f = qobject_cast<TfrmZleceniePrzyjecia*>(w);
            // Another window's class name is kept, so a failed comparison tells which window
            // opened instead.
            forma = f ? "TfrmZleceniePrzyjecia" : w->metaObject()->className();
            TQelClientDataSet& z = office_->dmZlecenia().Zlecenia;
            kolumny = Columns(z);
            naKiedy = FieldDateIfPresent(z, "NA_KIEDY");
            // The new order is dropped from the dataset before the form ends with Cancel, which is
            // why the count below stays 0.
            office_->dmZlecenia().ZleceniaAnuluj();
            static_cast<TqelForm*>(w)->SetModalResult(ModalResult::Cancel);
        });
        Pick(p.rodzaj, p.zaklad);
        EXPECT_EQ(Errors(), "");
        EXPECT_EQ(forma, "TfrmZleceniePrzyjecia");
        EXPECT_EQ(kolumny, p.kolumny);
        EXPECT_EQ(naKiedy, office_->Dzis());
        std::vector<std::string> zapytania;
        // Cuts the start day, which changes with the date of the run: "dzien 21 bez blokad od
        // 46000" becomes "dzien 21 bez blokad". An entry without " od " is kept whole.
        for (const std::string& z : dyzury_.zapytania)
            zapytania.push_back(z.substr(0, z.find(" od ")));
        EXPECT_EQ(zapytania, p.zapytania);
        EXPECT_TRUE(okna_.rezerwacje.empty()) << "the booking dialog is not opened";
        EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA"), "0");
    }
}

TEST_F(ZleceniaDozodoruForma, ALaboratoryOrderAndAReferralAreMadeWithTheirColumns)
{
    AnswerYes();
    Open();
    std::string forma, kolumny;
    // Shared by both windows: the laboratory form is recognised by its class and the referral by
    // its title. Both drop the unsaved order before closing.
    auto zapamietaj = [&](QWidget* w) {
        forma = qobject_cast<TfrmDoLaboratoriumDozodoru*>(w) ? "TfrmDoLaboratoriumDozodoru"
                                                               : w->windowTitle().toStdString();
        kolumny = Columns(office_->dmZlecenia().Zlecenia);
        office_->dmZlecenia().ZleceniaAnuluj();
        static_cast<TqelForm*>(w)->SetModalResult(ModalResult::Cancel);
    };
    qeltest::WhenModal(zapamietaj);
    Pick(3, 60);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(forma, "TfrmDoLaboratoriumDozodoru");
    EXPECT_EQ(kolumny, "PACJENT=1 POBYT=900 ZAKLAD=20 WIZYTA=500 WYK_ZAKLAD=60 TYP=L RODZAJ=J STAN=D PILNOSC=R "
                       "PODRODZAJ=B ")
        << "the office's BlokadaLaboratorium";

    // The handler is registered again for the second window, and the action states are refreshed
    // after the first one closed, before the referral action is executed.
    qeltest::WhenModal(zapamietaj);
    form_->UpdateFormState();
    ASSERT_TRUE(form_->actSkierowanie->Execute()) << Errors();
    EXPECT_EQ(forma, "Skierowanie na zewnątrz");
    // A referral names no performing unit, so WYK_ZAKLAD stays empty, and the laboratory's PILNOSC
    // and PODRODZAJ do not carry over from the order before it.
    EXPECT_EQ(kolumny, "PACJENT=1 POBYT=900 ZAKLAD=20 WIZYTA=500 WYK_ZAKLAD= TYP=S RODZAJ=J STAN=D PILNOSC= "
                       "PODRODZAJ= ");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA"), "0") << "both closed unsaved";
}

TEST_F(ZleceniaDozodoruForma, TheDeletionGuardsHoldBeforeTheQuestion)
{
    struct Przypadek {
        const char* nazwa;
        const char* sql;
        const char* blad;
    };
    // Order 901 continues order 900 in every case, but the derived-orders message is expected just
    // for the row turned into TYP L with RODZAJ S. The other rows must fail with their own reason
    // despite the same link.
    const Przypadek przypadki[] = {
        {"sent to P1", "UPDATE ZLECENIA SET P1_KLUCZ = 'K-1'", "Zlecenia przesłanego do P1 nie można usunąć"},
        {"with derived orders", "UPDATE ZLECENIA SET TYP = 'L', RODZAJ = 'S'",
         "Zlecenia, z którego utworzono inne zlecenia, nie można usunąć"},
        {"of another unit", "UPDATE ZLECENIA SET ZAKLAD = 21", "Zlecenie wystawiono w innej jednostce"},
        {"done", "UPDATE ZLECENIA SET STAN = 'W'", "Usunąć można tylko zlecenie do realizacji"},
    };
    Open();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM ZLECENIA");
        Order(900, "B");
        Order(901, "L");
        Exec(std::string(p.sql) + " WHERE KLUCZ = 900");
        Exec("UPDATE ZLECENIA SET KONTYNUACJA = 900 WHERE KLUCZ = 901");
        form_->ZmianaWarunkow();
        // Reopening puts the list on its last order, so the test has to move back to 900 before
        // deleting.
        ASSERT_TRUE(office_->dmZlecenia().Zlecenia.Locate("KLUCZ", {Variant(900)}));
        answers_->questions.clear();
        try {
            // Called directly and not through the action, which is disabled for some of these
            // rows; the method has to refuse by itself.
            form_->Usun();
            ADD_FAILURE() << "deleted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), p.blad);
        }
        // No question may be asked for an order that cannot be deleted, and the row must still be
        // there.
        EXPECT_TRUE(answers_->questions.empty());
        EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = 900"), "1");
    }
    // The office's order to be done goes after the question.
    Exec("DELETE FROM ZLECENIA");
    Order(902, "B");
    form_->ZmianaWarunkow();
    // One scripted yes for the single question. The state is refreshed before Execute because the
    // last refused row had left its own state on the action.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    form_->UpdateFormState();
    ASSERT_TRUE(form_->actUsun->Execute()) << Errors();
    EXPECT_EQ(answers_->questions, (std::vector<std::string>{"Czy usunąć dane zlecenia z systemu ?"}));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA"), "0");
}

TEST_F(ZleceniaDozodoruForma, OrderDataAndNewOrdersAreRefusedWhileTheVisitIsEdited)
{
    Order(700, "B");
    Open();
    // Puts the orders dataset in edit state. The methods below are called past their disabled
    // actions, so each must check for the edit on its own.
    office_->dmZlecenia().Zlecenia.Edit();
    for (auto [nazwa, dzialanie] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"Dane zlecenia", [this] { form_->OpisZlecenia(); }},
             {"Do dozodoru", [this] { form_->NoweZlecenieDoJednostki(21, "B"); }},
             {"Laboratorium", [this] { form_->NoweZlecenieDoLaboratorium(60); }},
             {"Skierowanie", [this] { form_->NoweSkierowanie(); }}}) {
        SCOPED_TRACE(nazwa);
        try {
            dzialanie();
            ADD_FAILURE() << "ran while the visit was edited";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Najpierw proszę zakończyć lub anulować edycję");
        }
    }
    office_->dmZlecenia().Zlecenia.Cancel();
    // The refusal comes before the duty source is asked, and the one order in the table has no new
    // neighbour.
    EXPECT_TRUE(dyzury_.zapytania.empty());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA"), "1");
}

TEST_F(ZleceniaDozodoruForma, AFilterChangeReopensTheListOnItsLastOrderAndANewOrderClearsIt)
{
    Order(700, "B");
    Order(701, "L");
    Order(702, "L");
    Order(703, "S");
    Open();
    // Returns the keys in list order with the current order's key added at the end, so {701, 702,
    // 702} means two rows with 702 current. The walk moves the shared dataset, hence the Locate
    // back to the remembered key.
    auto klucze = [this] {
        std::vector<std::int64_t> k;
        TQelClientDataSet& z = office_->dmZlecenia().Zlecenia;
        const std::int64_t biezacy = FieldIntIfPresent(z, "KLUCZ");
        for (z.First(); !z.Eof(); z.Next())
            k.push_back(FieldIntIfPresent(z, "KLUCZ"));
        z.Locate("KLUCZ", {Variant(biezacy)});
        k.push_back(biezacy);
        return k;
    };
    EXPECT_EQ(klucze(), (std::vector<std::int64_t>{700, 701, 702, 703, 703}));
    // The user picks "Do laboratorium": the session's field and the list.
    form_->rgRodzaj->SetItemIndex(2);
    // The control and the session's field are both set by hand before the change is run. Kind 2
    // keeps the two L orders, 701 and 702, and the list stands on the last of them.
    office_->FieldByName("RodzajZlecenDozodoru").SetAsInteger(2);
    form_->ZmianaWarunkow();
    EXPECT_EQ(klucze(), (std::vector<std::int64_t>{701, 702, 702}));
    EXPECT_FALSE(form_->dtOd->isVisible());
    // A new order starts from every kind again.
    form_->WyczyscWarunkiZlecen();
    // Clearing resets the session's field and the control and also reopens the list: all four
    // orders are back without another call to ZmianaWarunkow().
    EXPECT_EQ(office_->IntOf("RodzajZlecenDozodoru"), 0);
    EXPECT_EQ(form_->rgRodzaj->ItemIndex(), 0);
    EXPECT_EQ(klucze(), (std::vector<std::int64_t>{700, 701, 702, 703, 703}));
}

} // namespace
