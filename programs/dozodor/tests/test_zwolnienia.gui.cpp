// The sick-leave page through the office's menu on the demonstration
// database, logged in as the demo doctor: docked once and brought forward,
// the demo patient's two certificates of other visits viewable and printable
// only, a running exchange refusing every action and the closing, the filter
// kept on the session object, new certificates for the insured or the
// insuring person and on a hospital object, the payer switches, the
// read-only rules once payers exist, the viewers of every stored text,
// deletion and a refused save.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "dPacjenci.h"
#include "dZwolnienia.h"
#include "fDozodor.h"
#include "fZwolnienia.h"
#include "pZwolnienia.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "rmkXML.h"
#include "sPacjenci.h"
#include "tXML.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Drives the sick-leave form through a real main window and database: the fixture makes a patient
// and a fresh visit current, helpers write extra rows with plain SQL, and the tests trigger
// actions and compare widgets, data sets, tables and messages. Certificate rows go in before the
// form opens or its filter is reapplied, since the list is loaded then. Messages and questions
// collect in the shared interaction object, so tests clear the errors before the step they check.
// The constant exists for its initialiser, which registers the environment before the tests run;
// Google Test then owns that object.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Adds to the demo office a current patient whose visit is new and so has no certificate yet. The
// session object `obj`, the main window and the recorded messages come from the base class; a test
// that needs a certificate on this visit has to insert or create one itself.
class ZwolnieniaDemo : public test::DemoOfficeTest {
protected:
    // Prepares the patient in three steps that depend on each other: the office must be up before
    // the key can be queried, and the key must be valid before a visit is created for it.
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        // A fatal assertion inside the base method ends only that method, not this one. Without
        // the check the code below would go on with a connection or window that may not have been
        // set up.
        if (HasFatalFailure())
            return;
        {
            // The inner block ends this read-only transaction before Pacjent() starts writing the
            // new visit.
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            // Finding the patient by an identifying number, not by a written-in key, keeps the
            // tests independent of how the demonstration rows were numbered.
            helena_ = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        }
        // A failed fatal assertion in SetUp makes Google Test skip the test body, so the tests can
        // use helena_ without checking it again.
        ASSERT_GT(helena_, 0);
        Pacjent(helena_);
    }
    // Brings the form back to a state in which it can be closed, whatever point the test reached,
    // and only then lets the base class take the office down.
    void TearDown() override
    {
        if (auto* f = Forma()) {
            // A running operation makes the form refuse to close. A test that stopped halfway
            // through the exchange would leave it in that state, and the empty text ends it.
            if (f->WCzasieOperacji())
                f->UstawStanOperacji("");
            // Some tests finish with an unsaved new certificate, for example the one for the
            // patient look-up; cancelling it here keeps the open edit out of the shutdown.
            if (f->Modul() && Editing(f->Modul()->Zwolnienia))
                f->Modul()->ZwolnieniaAnuluj();
        }
        DemoOfficeTest::TearDown();
    }
    // The patient becomes current with a new visit of today.
    void Pacjent(std::int64_t klucz)
    {
        // The patient module and the session object are both pointed at the patient before the
        // visit is written, because the visit and later the certificate take their patient from
        // this shared state.
        obj->dmPacjenci().SetKluczPacjenta(klucz);
        obj->PacjentDozodoru(klucz, 0, 0, 0, 0, false);
        window->ActionList()->UpdateFormState(true, false);
        UtworzZapiszWizyte();
    }
    // Looks the form up by class name on each call and keeps no pointer. Tests rely on that: the
    // same address shows that nothing was opened twice, and null shows that the form is really
    // gone. A missing window also gives null.
    TfrmZwolnienia* Forma() const
    {
        return window ? qobject_cast<TfrmZwolnienia*>(window->Okno("TfrmZwolnienia").data()) : nullptr;
    }
    // Through the menu entry, as the doctor opens it.
    TfrmZwolnienia* Otworz()
    {
        // Emptied first so that the comparison further down covers this opening alone and not
        // messages left by an earlier step.
        interaction->errors.clear();
        // The menu entry takes its enabled state from the last refresh, so the window is brought
        // up to date before the entry is examined.
        window->ActionList()->UpdateFormState(true, false);
        QAction* pozycja = window->PozycjaMenu("actZwolnienia");
        // Google Test's ASSERT macros need a function returning void, and this one returns the
        // form. The checks are therefore non-fatal, and a null entry is guarded by hand before it
        // is triggered.
        EXPECT_NE(pozycja, nullptr);
        EXPECT_TRUE(pozycja && pozycja->isEnabled()) << "the demo doctor has the office's right";
        if (pozycja)
            pozycja->trigger();
        // Lets events queued by the opening run before the errors are compared, so a message
        // raised late is still caught.
        QApplication::processEvents();
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        // The form is looked up instead of taken from the trigger, so a failed opening returns
        // null; callers that go on to use the result test it with ASSERT_NE.
        TfrmZwolnienia* f = Forma();
        if (f)
            f->UpdateFormState();
        return f;
    }
    // Chooses 0 for the current visit's certificates, 1 for the whole list or 2 for the period
    // between the two dates. Calling the click handler directly reloads the list even if the
    // position stays the same, which the payer test uses to pick up a row inserted behind the
    // form's back.
    void Filtr(TfrmZwolnienia& f, int pozycja)
    {
        f.Kontrolka<TQelRadioGroup>("WarunkiZwolnien")->SetItemIndex(pozycja);
        f.WarunkiZwolnienClick();
    }
    // The receiving person of the session, used both to fill LEKARZ in inserted rows and as the
    // expected doctor of a certificate created by the form.
    std::int64_t Lekarz() const { return obj->IntOf("OsobaPrzyjmujaca"); }
    // A certificate of the current visit; with a status also its payer,
    // sending and document pair with every stored text.
    std::int64_t ZwolnienieWizyty(int lp, const char* tryb, const char* status, const char* bledy = "N")
    {
        // The number is declared outside the block because it links the certificate to its payer,
        // sending and document rows, and is also what the caller gets back to address them.
        std::int64_t numer = 0;
        {
            // A transaction of its own that is finished before the inserts below begin.
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            numer = QueryValue(tr, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
        }
        // The current patient is passed twice, as PACJENT and as DLAKOGO, which agrees with KREWNY
        // '0': the patient is the insured person. The period runs from today to today plus 4, five
        // days counting both ends. Both error texts are stored even when `bledy` is "N", so the
        // flag alone makes the difference between the two cases.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, ODDNIA, "
             "DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NAZWA, NUMER, TRYB, PRZYPADEK, OBSLUGABLEDOW, BLEDYO, "
             "BLEDYK, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, '1', CURRENT_DATE, "
             "CURRENT_DATE + 4, 0, '1', 'J06', '0', 'Zakłady Krakowskie', ?, ?, 1, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
             {Variant(obj->Pacjent()), Variant(obj->Pobyt()), Variant(obj->IntOf("Zaklad")), Variant(obj->Wizyta()),
              Variant(lp), Variant(obj->Pacjent()), Variant(Lekarz()), Variant(numer), Variant(std::string(tryb)),
              Variant(std::string(bledy)), Variant(std::string("<bledny><oryginal/></bledny>")),
              Variant(std::string("<bledny><kopia/></bledny>"))});
        // With a null status the certificate stays without payers, which is the case where its
        // mode fields can be edited and where the deletion test works.
        if (status) {
            // The switches start as AKTUALNY 'T' and POWIADAMIANIE 'N'; the payer test counts its
            // changes from this "TN".
            Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, WRAZLIWY, NAZWA, NIP, PUE, "
                 "POWIADAMIANIE, AKTUALNY, UTWORZYL, UTWORZONO) VALUES (?, 1, 1, 1, ?, 'N', 'Zakłady Krakowskie', "
                 "'6761000000', 'N', 'N', 'T', 1, CURRENT_TIMESTAMP)",
                 {Variant(numer), Variant(std::string(status))});
            // PLATNIK 1 and WYSYLKA 1 repeat the LP and WYSYLKA of the payer row above. Changing
            // one of them alone would break the link between the rows.
            Exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, UTWORZYL, "
                 "UTWORZONO) VALUES (?, 1, 1, 1, ?, CURRENT_DATE, 1, CURRENT_TIMESTAMP)",
                 {Variant(numer), Variant(std::string(status))});
            // The five stored texts all differ, so a viewer wired to the wrong column shows up as
            // a wrong text in the viewer test.
            Exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, "
                 "SZPITAL, NRREFPACZ, NRREFORYG, NRREFKOPIA, ORYGINAL, KOPIA, PORYGINAL, PKOPIA, UPPO, UTWORZYL, "
                 "UTWORZONO) VALUES (?, 1, 1, 1, ?, 'ZLA', CURRENT_DATE, CURRENT_DATE + 4, 0, '0', '1', '2', "
                 "'<zla><oryginal/></zla>', '<zla><kopia/></zla>', '<zla><podpisany/></zla>', "
                 "'<zla><podpisana-kopia/></zla>', '<UPP><NumerDokumentu>7</NumerDokumentu></UPP>', 1, "
                 "CURRENT_TIMESTAMP)",
                 {Variant(numer), Variant(std::string(status))});
        }
        return numer;
    }
    // Reads one value in a new transaction, so it sees what the form has committed and not what
    // its data sets hold in memory. NULL becomes "<null>" to keep it apart from an empty text, and
    // trimming removes the padding of fixed-width columns.
    std::string Wartosc(const std::string& sql, const std::vector<Variant>& params)
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        return v.IsNull() ? std::string("<null>") : Trim(v.AsString());
    }
    // Inserts a patient with extra columns chosen by the caller. `sqlKolumny` must begin with a
    // comma and name as many columns as `wartosci` has entries, in the same order, because the
    // placeholders are made from the count of values.
    std::int64_t NowyPacjent(const std::string& nazwisko, const std::string& sqlKolumny, const std::vector<Variant>& wartosci)
    {
        std::int64_t klucz = 0;
        {
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            // Test patients are numbered from 9300 by counting those already there: the first gets
            // 9300, the second 9301. This holds as long as none of them is deleted in between.
            klucz = 9300 + QueryValue(tr, "SELECT COUNT(*) FROM PACJENCI WHERE KLUCZ >= 9300").AsInteger();
        }
        std::string znaki;
        // Two extra values give ", ?, ?", which is appended after the fixed first name.
        for (std::size_t i = 0; i < wartosci.size(); ++i)
            znaki += ", ?";
        // Key and surname come first because their two question marks stand before the literal
        // first name in the statement; the caller's values follow it.
        std::vector<Variant> p = {Variant(klucz), Variant(nazwisko)};
        p.insert(p.end(), wartosci.begin(), wartosci.end());
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE" + sqlKolumny + ") VALUES (?, ?, 'Ewa'" + znaki + ")", p);
        return klucz;
    }

    // Zero until SetUp has found the patient; SetUp refuses to go on with a value that is not
    // positive.
    std::int64_t helena_ = 0;
};

// Returns the captions in tab order, so one comparison checks number, wording and order, and a
// failure prints the whole list.
std::vector<std::string> Zakladki(QTabWidget* t)
{
    std::vector<std::string> wynik;
    for (int i = 0; i < t->count(); ++i)
        wynik.push_back(t->tabText(i).toStdString());
    return wynik;
}

TEST_F(ZwolnieniaDemo, OpensDockedOnceComesForwardAndShowsOtherVisitsCertificatesForViewingAndPrintingOnly)
{
    // The form opened here is kept to the end of the test, where its address proves that a second
    // request reused it.
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zwolnienia"));
    // Being docked and being in front are separate facts: the first line checks where the form
    // lives, the next that its page is the one showing.
    EXPECT_EQ(f->DockSite.data(), window->DockPageControl());
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_EQ(Zakladki(f->Kontrolka<QTabWidget>("pcZwolnienia")), (std::vector<std::string>{"Wykaz zwolnień", "Wysyłki do ZUS"}));
    EXPECT_EQ(Zakladki(f->Kontrolka<QTabWidget>("pcDane")), (std::vector<std::string>{"Podstawowe dane zwolnienia", "Dane uzupełniające",
                                                             "Obsługa błędnych zwolnień"}));
    EXPECT_EQ(f->Kontrolka<TQelCheckBox>("TylkoBiezacegoZakladu")->text(), QStringLiteral("Tylko z bieżącego dozodoru"));
    // The office's kind and the doctor's visit right.
    const TQelParamList& prawa = f->ActionList()->GetParams();
    // Three parameters are joined into one text so that a failure shows the complete set of rights
    // at once.
    EXPECT_EQ(prawa.ReadAsString("USERRIGHTS", "ZAKLADKA") + "/" + prawa.ReadAsString("USERRIGHTS", "PRAWO") + "/" +
                  prawa.ReadAsString("USERRIGHTS", "TYPDOTYCZY"),
              "DOZODORY/WIZYTY/P");
    EXPECT_TRUE(f->GetUserState("NEW"));
    EXPECT_EQ(f->Kontrolka<QLabel>("lblZUS")->text(), QStringLiteral("Brak połączenia z ZUS"));
    EXPECT_TRUE(f->Modul()->SynchronizacjaZwolnienia);
    // "Bieżące": the new visit has none; "Wszystko": both demo certificates, the last current.
    EXPECT_EQ(f->Modul()->Zwolnienia.RecordCount(), 0);
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control on a tab that is not in front and would prove less.
    EXPECT_TRUE(f->Kontrolka<TQelDate>("DataOd")->isHidden());
    Filtr(*f, 1);
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    std::vector<std::string> wiersze;
    // Record numbers start at 1, hence the loop bounds. Moving the record makes each certificate
    // current in turn before its fields are read.
    for (int i = 1; i <= z.RecordCount(); ++i) {
        z.SetRecNo(i);
        wiersze.push_back(FieldText(z, "OdDniaS") + " " + FieldText(z, "DoDniaS") + " " + TrimmedText(z, "CHOROBA") +
                          " " + TrimmedText(z, "LekOpis"));
    }
    z.Last();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(wiersze.size(), 2u);
    // Two dates of ten characters with a space after each make 22, so the diagnosis and
    // description of this row are left out of the comparison.
    EXPECT_EQ(wiersze[0].substr(0, 22), "03.11.2026 09.11.2026 ");
    // Four characters more than for the first row, 26 in all, take in the diagnosis "J06 " as
    // well; the text that follows it is not compared.
    EXPECT_EQ(wiersze[1].substr(0, 26), "01.12.2026 05.12.2026 J06 ");
    f->UpdateFormState();
    qeltest::SaveScreenshot(window.get(), "frmZwolnienia.png");

    // A certificate of another visit: printed and viewed, never changed or sent.
    z.First();
    // The payer switches are disabled on the other page whatever the certificate is. Going to the
    // sendings page first means that finding them disabled below says something about the
    // certificate and not about the page.
    f->Kontrolka<QTabWidget>("pcZwolnienia")->setCurrentWidget(f->Kontrolka("tsWysylki"));
    f->UpdateFormState();
    // The two states together describe the case: a certificate is selected, but it does not belong
    // to the current visit.
    EXPECT_TRUE(f->GetFormState("JESTZWOLNIENIE"));
    EXPECT_FALSE(f->GetFormState("BIEZACEZWOLNIENIE"));
    EXPECT_TRUE(f->Akcja("actDrukuj")->isEnabled());
    EXPECT_TRUE(f->Akcja("actOryginal")->isEnabled());
    EXPECT_TRUE(f->Akcja("actUPP")->isEnabled());
    // Naming the list type lets the loop run over plain action pointers; the object name is
    // printed so that a failure tells which action was left enabled.
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
             f->Akcja("actUsun"), f->Akcja("actWyslij"), f->Akcja("actUtworzDaneWysylki"), f->Akcja("actAnulowanieZLA"), f->Akcja("actKorekta"), f->Akcja("actUsunDaneZUS"),
             f->Akcja("actAktualnoscPlatnika"), f->Akcja("actPowiadamianiePlatnika")})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f->Kontrolka("tsPodstawowe")->findChild<QLineEdit*>("edPltNazwa")->isReadOnly());
    EXPECT_TRUE(f->Kontrolka("tsPodstawowe")->findChild<QLineEdit*>("edPltNazwa")->isEnabled()) << "read-only, not disabled";
    EXPECT_FALSE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->LeftButtonVisible());
    // The details must have followed the move to the first certificate: one payer and one document
    // belong to it.
    EXPECT_EQ(f->Modul()->Platnicy.RecordCount(), 1);
    EXPECT_EQ(f->Modul()->Dokumenty.RecordCount(), 1);
    qeltest::SaveScreenshot(window.get(), "frmZwolnienia-wysylki.png");

    // Printing opens the printout by name; its preview of the demo certificate.
    interaction->errors.clear();
    f->Akcja("actDrukuj")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The printout is a window of its own and not a docked page, so it is searched for among the
    // application's top-level widgets.
    TprnZwolnienia* prn = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TprnZwolnienia*>(w))
            prn = p;
    ASSERT_NE(prn, nullptr);
    EXPECT_EQ(prn->windowTitle(), QStringLiteral("Drukowanie zwolnień"));
    // The report has to be chosen before it is run; stopping here keeps the preview from being
    // built without one.
    ASSERT_TRUE(prn->SelectReport("ZWL"));
    RunHandler([&] {
        prn->RunReport();
        prn->ShowPreview();
    });
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    prn->resize(1100, 820);
    QApplication::processEvents();
    qeltest::SaveScreenshot(prn, "prnZwolnienia.png");
    // Closed before the page count is taken, so the printout is out of the way when the second
    // opening is examined.
    prn->close();
    QApplication::processEvents();

    // A second request brings the page forward; nothing opens twice.
    const int strony = window->DockPageControl()->count();
    // Another page is put in front first. Without this the form would already be current and the
    // check after the second request could not fail.
    window->DockPageControl()->setCurrentWidget(window->FDozodor.data());
    Otworz();
    EXPECT_EQ(window->DockPageControl()->count(), strony);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_EQ(Forma(), f);
}

TEST_F(ZwolnieniaDemo, WhileAnExchangeRunsEveryActionAndEveryClosingIsRefused)
{
    // A certificate with payer, sending and document gives the actions something to work on, so an
    // empty list of active ones below results from the running exchange and not from missing data.
    ZwolnienieWizyty(1, "B", "D");
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    // These lines fix the starting point: new, closing and editing are all possible before the
    // exchange, so the refusals that follow are a change.
    EXPECT_TRUE(f->Akcja("actNowe")->isEnabled());
    EXPECT_TRUE(f->actKoniec->isEnabled());
    EXPECT_FALSE(f->Kontrolka("tsPodstawowe")->findChild<QLineEdit*>("edPltNazwa")->isReadOnly());
    // A non-empty text both fills the status bar and starts the running state; an empty one ends
    // it.
    f->UstawStanOperacji("Wysyłanie dokumentów ...");
    EXPECT_EQ(f->Kontrolka<QLabel>("StatusBar")->text(), QStringLiteral("Wysyłanie dokumentów ..."));
    EXPECT_TRUE(f->GetFormState("WCZASIEOPERACJI"));
    // Names are collected instead of checking action by action, so a failure lists the offenders
    // together.
    std::vector<std::string> wlaczone;
    for (TQelCustomAction* a : f->ActionList()->findChildren<TQelCustomAction*>())
        if (a->QelActionActive())
            wlaczone.push_back(a->objectName().toStdString());
    EXPECT_EQ(wlaczone, std::vector<std::string>{});
    EXPECT_FALSE(f->Kontrolka("Nawigator")->isEnabled());
    EXPECT_TRUE(f->Kontrolka("tsPodstawowe")->findChild<QLineEdit*>("edPltNazwa")->isReadOnly());
    // The first of three ways to close: the form's own request, a request from outside, and
    // closing the main window. After each one the form must still be there.
    EXPECT_FALSE(f->TryClose());
    EXPECT_EQ(Forma(), f);
    TqelForm::CloseExternally(f);
    // A closing that was merely postponed would happen here, before the form is looked up again.
    QApplication::processEvents();
    EXPECT_EQ(Forma(), f) << "not even from outside";
    EXPECT_TRUE(window->ActionList()->GetFormState("EDIT")) << "the main window refuses its own actions";
    EXPECT_FALSE(window->PozycjaMenu("actZwolnienia")->isEnabled());
    window->close();
    QApplication::processEvents();
    // The main window must not have begun its shutdown either: the connection is kept although
    // closing was requested.
    EXPECT_TRUE(window->FConnected);
    EXPECT_EQ(Forma(), f);

    // Ending the exchange has to give back what the lines above took away; otherwise the page
    // would stay locked once the work was done.
    f->UstawStanOperacji("");
    EXPECT_EQ(f->Kontrolka<QLabel>("StatusBar")->text(), QString());
    EXPECT_TRUE(f->Akcja("actNowe")->isEnabled());
    EXPECT_TRUE(f->actKoniec->isEnabled());
    // The main window works out its state on a refresh, so it is updated by hand before EDIT is
    // read again.
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(window->ActionList()->GetFormState("EDIT"));
}

TEST_F(ZwolnieniaDemo, TheFilterIsBackAfterClosingAndOpeningAgain)
{
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    const TDateTime od = EncodeDate(2026, 11, 1);
    const TDateTime doDnia = EncodeDate(2026, 11, 30);
    // The two dates and the check box are set before Filtr() runs, because the period filter needs
    // them when it reloads the list.
    f->Kontrolka<TQelDate>("DataOd")->SetDate(od);
    f->Kontrolka<TQelDate>("DataDo")->SetDate(doDnia);
    f->Kontrolka<TQelCheckBox>("TylkoBiezacegoZakladu")->setChecked(true);
    Filtr(*f, 2);
    EXPECT_FALSE(f->Kontrolka<TQelDate>("DataOd")->isHidden());
    EXPECT_EQ(f->Modul()->Zwolnienia.RecordCount(), 1) << "the November certificate";
    ASSERT_TRUE(f->TryClose());
    // Sends pending deferred deletions explicitly, as no event loop runs between the steps of the
    // test. Otherwise the lookup could still find the closed form, and the next opening would
    // prove nothing about restored settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forma(), nullptr);

    // The old pointer is replaced, since the object it referred to has been destroyed.
    f = Otworz();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Kontrolka<TQelRadioGroup>("WarunkiZwolnien")->ItemIndex(), 2);
    // DateOf() drops a time of day, so only the calendar day counts in the comparison.
    EXPECT_EQ(DateOf(f->Kontrolka<TQelDate>("DataOd")->GetDate()), od);
    EXPECT_EQ(DateOf(f->Kontrolka<TQelDate>("DataDo")->GetDate()), doDnia);
    EXPECT_TRUE(f->Kontrolka<TQelCheckBox>("TylkoBiezacegoZakladu")->isChecked());
    EXPECT_FALSE(f->Kontrolka<TQelDate>("DataOd")->isHidden());
    // The settings must also be applied and not just displayed: the list holds the same single
    // certificate as before closing.
    EXPECT_EQ(f->Modul()->Zwolnienia.RecordCount(), 1);
}

TEST_F(ZwolnieniaDemo, ANewCertificateIsForTheInsuringPersonByAge)
{
    // One case per age: `lata` is the child's age in full years and `krewny` the relationship code
    // the new certificate should get.
    struct Wiersz {
        int lata;
        const char* krewny;
    };
    // The two ages lie on either side of the border: 18 still gives "1", 19 gives "2".
    const Wiersz tabela[] = {{18, "1"}, {19, "2"}};
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.lata);
        // For 18 this is 6574.5 + 30 = 6604.5 days back, for 19 it is 6969.75. The extra 30 days
        // put the birthday safely in the past, so leap years cannot make the child a year younger
        // than intended.
        const TDateTime urodzenie = Today() - 365.25 * w.lata - 30;
        const std::int64_t dziecko = NowyPacjent("Dziecko" + std::to_string(w.lata),
                                                 ", UBEZPIECZENIE, UBEZPIECZYCIEL, DATAURODZENIA",
                                                 {Variant(std::string("B")), Variant(helena_), Variant(urodzenie)});
        // The child becomes the current patient with its own visit; in the second round the form
        // is already open and has to follow the change.
        Pacjent(dziecko);
        TfrmZwolnienia* f = Otworz();
        ASSERT_NE(f, nullptr);
        // Confirms the age as the program itself counts it. If it differed, a wrong relationship
        // code below would be blamed on the wrong rule.
        ASSERT_EQ(FieldInt(obj->dmPacjenci().Pacjenci, "Wiek"), w.lata);
        ASSERT_TRUE(f->Akcja("actNowe")->isEnabled());
        ASSERT_TRUE(f->Akcja("actNowe")->Execute()) << Errors();
        TQelClientDataSet& z = f->Modul()->Zwolnienia;
        EXPECT_EQ(z.State(), TDataSetState::dsInsert);
        // Gathers the proposed values into one vector. The important pair is DLAKOGO and PACJENT:
        // the certificate is issued for the insuring person while the patient stays the child.
        const std::vector<std::string> nowy = {TrimmedText(z, "KREWNY"),       TrimmedText(z, "WSKAZANIA"),
                                               std::to_string(FieldInt(z, "DLAKOGO")), std::to_string(FieldInt(z, "PACJENT")),
                                               TrimmedText(z, "TRYB"),         TrimmedText(z, "UBEZPIECZONY"),
                                               std::to_string(FieldInt(z, "LEKARZ"))};
        EXPECT_EQ(nowy, (std::vector<std::string>{w.krewny, "2", std::to_string(helena_), std::to_string(dziecko), "B",
                                                  "1", std::to_string(Lekarz())}));
        ASSERT_TRUE(f->Akcja("actZapisz")->Execute()) << Errors();
        EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
        // The stored row must match the proposed one, giving for age 18 "1/2/", the insuring
        // person's key and "/B". In SQL joining with NULL gives NULL, so one unfilled column turns
        // the whole result into "<null>".
        EXPECT_EQ(Wartosc("SELECT KREWNY || '/' || WSKAZANIA || '/' || DLAKOGO || '/' || TRYB FROM ZWOLNIENIA WHERE "
                          "PACJENT = ?",
                          {Variant(dziecko)}),
                  std::string(w.krewny) + "/2/" + std::to_string(helena_) + "/B");
    }
}

// The push button of that caption (mnemonic marks left out), visible and
// enabled, clicked with the mouse.
::testing::AssertionResult Kliknij(QWidget* okno, const QString& tytul)
{
    // The first button with the caption decides the result, even if a later one has the same text.
    // text() returns a copy, so removing the mnemonic marks leaves the button unchanged.
    for (QPushButton* b : okno->findChildren<QPushButton*>()) {
        if (b->text().remove(QLatin1Char('&')) != tytul)
            continue;
        // A click on a disabled button would simply have no effect, so the state is reported as
        // the reason instead of leaving a puzzling failure later.
        if (!b->isVisible() || !b->isEnabled())
            return ::testing::AssertionFailure() << tytul.toStdString() << ": hidden or disabled";
        // A simulated mouse click goes through the button itself, unlike the tests that execute
        // the action, so it also covers the link between the two.
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << tytul.toStdString() << ": no such button";
}

TEST_F(ZwolnieniaDemo, ANewCertificateOfAVisitDiagnosedWithAFullIcd10CodeIsSaved)
{
    // The visit's main diagnosis as the doctor picks it: a five-character code.
    auto* wizyta = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
    ASSERT_NE(wizyta, nullptr);
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    // The data set must be in edit mode before a field can be given a value.
    rp.Edit();
    rp.FieldByName("CHOROBAZAS1").SetAsString("J06.9");
    // Refreshes the visit page so that its save action notices the edit.
    wizyta->UpdateFormState();
    // The visit is saved before the certificate page opens, because the new certificate takes its
    // diagnosis from the visit.
    ASSERT_TRUE(wizyta->Akcja("actZapisz")->Execute()) << Errors();
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Kliknij(f, "Nowe"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    // Fatal, since clicking to save without a started certificate would give an unrelated failure.
    ASSERT_EQ(z.State(), TDataSetState::dsInsert);
    EXPECT_EQ(FieldInt(z, "DLAKOGO"), helena_) << "the insured person is the patient";
    ASSERT_TRUE(Kliknij(f, "Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
    // Reads the row by stay and visit. The diagnosis must have kept its five characters through
    // the save, and KREWNY 0 goes with the patient being the insured person.
    EXPECT_EQ(Wartosc("SELECT CHOROBA || '/' || DLAKOGO || '/' || KREWNY FROM ZWOLNIENIA WHERE POBYT = ? AND "
                      "WIZYTA = ?",
                      {Variant(obj->Pobyt()), Variant(obj->Wizyta())}),
              "J06.9/" + std::to_string(helena_) + "/0");
}

TEST_F(ZwolnieniaDemo, ANewCertificateForThePatientTakesTheWorkplaceOfTheInsurance)
{
    // DANE holds text in INI form, a section line followed by name=value lines. Firma=3 is what
    // should reappear as UBEZPIECZONY "3"; the children in the age test have no such entry and get
    // "1".
    const std::int64_t pacjent = NowyPacjent("Pracująca", ", PESEL, DANE",
                                             {Variant(std::string("90010112345")),
                                              Variant(std::string("[Ubezpieczenia]\r\nFirma=3\r\n"))});
    Pacjent(pacjent);
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Akcja("actNowe")->Execute()) << Errors();
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    EXPECT_EQ((std::vector<std::string>{TrimmedText(z, "KREWNY"), std::to_string(FieldInt(z, "DLAKOGO")),
                                        TrimmedText(z, "TRYB"), TrimmedText(z, "UBEZPIECZONY")}),
              (std::vector<std::string>{"0", std::to_string(pacjent), "B", "3"}));
    // Checking "Pobyt w stacjonarnym ZOZ" hides the stay dates; unchecking shows them.
    auto* szpital = qobject_cast<QCheckBox*>(f->Kontrolka("cbSzpital"));
    ASSERT_NE(szpital, nullptr);
    EXPECT_FALSE(f->Kontrolka("SzpitalOd")->isHidden());
    // The check box writes to the unsaved row at once, so the field can be read without saving
    // first.
    szpital->setChecked(true);
    EXPECT_EQ(TrimmedText(z, "SZPITAL"), "1");
    EXPECT_TRUE(f->Kontrolka("SzpitalOd")->isHidden());
    EXPECT_TRUE(f->Kontrolka("SzpitalDo")->isHidden());
    szpital->setChecked(false);
    EXPECT_EQ(TrimmedText(z, "SZPITAL"), "0");
    EXPECT_FALSE(f->Kontrolka("SzpitalOd")->isHidden());
    // A passport holder shows the country; a PESEL holder does not.
    EXPECT_TRUE(f->Kontrolka<TQelDBEdit>("UBKraj")->isHidden()) << TrimmedText(z, "UbTypDowodu") << "|" << TrimmedText(z, "UbPesel");
    const std::int64_t paszport = NowyPacjent("Zagraniczna", ", TYPDOWODU, DOWOD, ADRPANSTWO",
                                              {Variant(std::string("2")), Variant(std::string("AB123456")),
                                               Variant(std::string("DE"))});
    // Replaces the insured person of the unsaved row directly, without the look-up window. The
    // document type comes along with the person and decides whether the country is shown.
    f->Modul()->OpiszUbezpieczonego(paszport);
    EXPECT_EQ(TrimmedText(z, "UbTypDowodu"), "2");
    EXPECT_FALSE(f->Kontrolka<TQelDBEdit>("UBKraj")->isHidden());
    EXPECT_EQ(f->Kontrolka<TQelDBEdit>("UBKraj")->text(), QStringLiteral("DE"));
    // Going back to the first person must hide the country again, so the field follows each change
    // and is not just revealed once.
    f->Modul()->OpiszUbezpieczonego(pacjent);
    EXPECT_TRUE(f->Kontrolka<TQelDBEdit>("UBKraj")->isHidden());
    // A wrong relationship is refused by the module and the row stays in edit.
    f->Modul()->OpiszUbezpieczonego(paszport);
    // KREWNY 0 says the patient is the insured person, but the line above has just chosen somebody
    // else, so the two values contradict each other.
    z.FieldByName("KREWNY").SetAsString("0");
    interaction->errors.clear();
    f->Akcja("actZapisz")->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Błedne wskazanie dla kogo jest zwolnienie"});
    EXPECT_EQ(z.State(), TDataSetState::dsInsert);
    // So is an end before the start.
    f->Modul()->OpiszUbezpieczonego(pacjent);
    // The patient is the insured person again, which makes the relationship consistent, so only
    // the dates can cause the refusal: the end is one day before the start.
    z.FieldByName("DODNIA").SetAsDateTime(FieldDate(z, "ODDNIA") - 1);
    interaction->errors.clear();
    f->Akcja("actZapisz")->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Data końca zwolnienia wcześniejsza od daty początku"});
    EXPECT_EQ(z.State(), TDataSetState::dsInsert);
    // After two refused saves the row is still a pending insert; cancelling must be possible and
    // return the data set to browsing.
    f->Akcja("actAnuluj")->trigger();
    EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
    // Counting in the table shows that neither refused attempt left a certificate behind.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZWOLNIENIA WHERE PACJENT = ?", {Variant(pacjent)}), "0");
}

// The insured person's button opens the patient look-up over this page; the
// chosen one becomes the insured person with his employer.
TEST_F(ZwolnieniaDemo, TheInsuredPersonIsChosenInThePatientLookUp)
{
    // The employer is kept in the patient's INI text. Its tax number is written with hyphens on
    // purpose: 678-000-11-22 has to arrive in the certificate as 6780001122.
    const std::int64_t opiekun = NowyPacjent("Opiekunowa", ", PESEL, DANE",
                                             {Variant(std::string("70010112345")),
                                              Variant(std::string("[MiejscePracy]\r\nFrm_nazwa=Huta Sendzimira\r\n"
                                                                  "Frm_NIP=678-000-11-22\r\n"))});
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Akcja("actNowe")->Execute()) << Errors();
    ASSERT_TRUE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->LeftButtonVisible());
    // Title and owner are copied into variables outside the handler, because they are compared
    // after the look-up window has been closed.
    QString tytul;
    QWidget* master = nullptr;
    // The handler is registered before the button is pressed, since a modal window holds up the
    // calling code until it closes. It searches by surname and leaves through the button that
    // confirms the choice.
    qeltest::WhenModal([&](QWidget* w) {
        auto* seek = qobject_cast<TskPacjenci*>(w);
        ASSERT_NE(seek, nullptr);
        tytul = seek->windowTitle();
        master = seek->FMasterForm.data();
        seek->edNazwa->setText(QStringLiteral("Opiekunowa"));
        seek->Search();
        seek->findChild<QPushButton*>("btnKoniec")->click();
    });
    f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->LeftClick();
    EXPECT_EQ(tytul, QStringLiteral("Wybór osoby"));
    EXPECT_EQ(master, f);
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    // Key, name and employer must all have changed together. The first name in the result is the
    // fixed one that NowyPacjent() writes.
    EXPECT_EQ((std::vector<std::string>{std::to_string(FieldInt(z, "DLAKOGO")), TrimmedText(z, "UbNazwiskoImie"),
                                        TrimmedText(z, "PLT_NAZWA"), TrimmedText(z, "PLT_NIP")}),
              (std::vector<std::string>{std::to_string(opiekun), "Opiekunowa Ewa", "Huta Sendzimira", "6780001122"}));
    EXPECT_EQ(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->text(), QStringLiteral("Opiekunowa Ewa"));
}

TEST_F(ZwolnieniaDemo, APeriodWithoutTheAdmissionDaySwitchesToTheCurrentOnesFirst)
{
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    f->Kontrolka<TQelDate>("DataOd")->SetDate(EncodeDate(2026, 11, 1));
    f->Kontrolka<TQelDate>("DataDo")->SetDate(EncodeDate(2026, 11, 30));
    Filtr(*f, 2);
    // Makes sure the list really shows the period with its one certificate, so the switch back to
    // the current visit below is an actual change.
    ASSERT_EQ(f->Modul()->Zwolnienia.RecordCount(), 1);
    ASSERT_TRUE(f->Akcja("actNowe")->Execute()) << Errors();
    // Starting a new certificate must set the control and the value on the session object alike;
    // the latter is what a reopened page would read.
    EXPECT_EQ(f->Kontrolka<TQelRadioGroup>("WarunkiZwolnien")->ItemIndex(), 0);
    EXPECT_EQ(obj->IntOf("WarunkiZwolnienPacjenta"), 0);
    EXPECT_TRUE(f->Kontrolka<TQelDate>("DataOd")->isHidden());
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    EXPECT_EQ(z.State(), TDataSetState::dsInsert);
    // The new row has to belong to the current stay, not to the one whose certificate was selected
    // in the period list.
    EXPECT_EQ(FieldInt(z, "POBYT"), obj->Pobyt());
    f->Akcja("actAnuluj")->trigger();
    EXPECT_EQ(z.RecordCount(), 0) << "the current stay's list";
}

TEST_F(ZwolnieniaDemo, OnAHospitalObjectTheCertificateStartsWithTheStay)
{
    const TDateTime przyjecie = Today() - 6;
    // The kind "S" makes the session count as a hospital one for the creation step; it is cleared
    // again below.
    obj->FRodzajObiektu = "S";
    obj->FieldByName("WSzpitaluOd").SetAsDateTime(przyjecie);
    // A zero date stands for a stay that has not ended.
    obj->FieldByName("WSzpitaluDo").SetAsDateTime(0);
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    // The result is kept and the kind reset before anything is asserted, so a failure cannot carry
    // the hospital setting into the teardown.
    const bool ok = f->Akcja("actNowe")->Execute();
    obj->FRodzajObiektu.clear();
    ASSERT_TRUE(ok) << Errors();
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    EXPECT_EQ(DateOf(FieldDate(z, "SzpitalOd")), przyjecie);
    EXPECT_EQ(DateOf(FieldDate(z, "SzpitalDo")), Today()) << "an open stay ends today";
    // The certificate itself begins six days ago together with the stay, and not today.
    EXPECT_EQ(DateOf(FieldDate(z, "ODDNIA")), przyjecie);
}

TEST_F(ZwolnieniaDemo, PayerSwitchesToggleAndRefreshAndPayersMakeTheModeFieldsReadOnly)
{
    const std::int64_t numer = ZwolnienieWizyty(1, "B", "D");
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    TQelClientDataSet& z = f->Modul()->Zwolnienia;
    // One row, selected by default, is the starting point for the switches and for the read-only
    // checks.
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_TRUE(f->GetFormState("BIEZACEZWOLNIENIE"));
    EXPECT_TRUE(f->GetFormState("SADANEZUS"));
    // The payer switch belongs to the sendings page.
    EXPECT_FALSE(f->Akcja("actAktualnoscPlatnika")->isEnabled());
    // Changing the tab alone must enable the switch; no refresh is called in between.
    f->Kontrolka<QTabWidget>("pcZwolnienia")->setCurrentWidget(f->Kontrolka("tsWysylki"));
    ASSERT_TRUE(f->Akcja("actAktualnoscPlatnika")->isEnabled());
    // Reads both switches from the table as two letters, AKTUALNY first and POWIADAMIANIE second.
    // The steps below go from "TN" to "NN", back to "TN" and then to "TT", so each changes just
    // one letter.
    auto stan = [&] {
        return Wartosc("SELECT AKTUALNY || POWIADAMIANIE FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ?", {Variant(numer)});
    };
    ASSERT_TRUE(f->Akcja("actAktualnoscPlatnika")->Execute()) << Errors();
    EXPECT_EQ(stan(), "NN");
    EXPECT_EQ(TrimmedText(f->Modul()->Platnicy, "AKTUALNY"), "N") << "shown after the refresh";
    // A double click in the payer grid has to act like the first switch, which is why the value
    // returns to where it started.
    f->grdPlatnicyDblClick();
    EXPECT_EQ(stan(), "TN");
    ASSERT_TRUE(f->Akcja("actPowiadamianiePlatnika")->Execute()) << Errors();
    EXPECT_EQ(stan(), "TT");
    EXPECT_EQ(TrimmedText(f->Modul()->Platnicy, "POWIADAMIANIE"), "T");

    // With payers, DATA, KREWNY and TRYB are read-only and the insured person stays.
    f->Kontrolka<QTabWidget>("pcZwolnienia")->setCurrentWidget(f->Kontrolka("tsWykaz"));
    f->UpdateFormState();
    // Editing in general stays allowed, as the employer's name shows; only the fields tied to the
    // existing payers are locked.
    EXPECT_TRUE(f->Akcja("actCanEdit")->isEnabled());
    EXPECT_FALSE(f->Kontrolka("tsPodstawowe")->findChild<QLineEdit*>("edPltNazwa")->isReadOnly());
    EXPECT_FALSE(f->Kontrolka<TQelDBComboBox>("cbKrewny")->isEnabled());
    EXPECT_FALSE(f->Kontrolka<TQelDBComboBox>("cbTryb")->isEnabled());
    EXPECT_FALSE(f->Kontrolka("tsPodstawowe")->findChild<QDateEdit*>("edWystawiono")->isEnabled());
    EXPECT_FALSE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->LeftButtonVisible());
    EXPECT_FALSE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->RightButtonVisible());
    // Without payers they are editable and the person can be chosen.
    ZwolnienieWizyty(2, "B", nullptr);
    // The second certificate was inserted directly into the table, so the same filter is applied
    // again to load it, and Last() then selects it.
    Filtr(*f, 0);
    z.Last();
    f->UpdateFormState();
    EXPECT_FALSE(f->GetFormState("SADANEZUS"));
    EXPECT_TRUE(f->Kontrolka<TQelDBComboBox>("cbKrewny")->isEnabled());
    EXPECT_TRUE(f->Kontrolka<TQelDBComboBox>("cbTryb")->isEnabled());
    EXPECT_TRUE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->LeftButtonVisible());
    EXPECT_FALSE(f->Kontrolka<TQelDBButtonedEdit>("Ubezpieczony")->RightButtonVisible());
}

TEST_F(ZwolnieniaDemo, EachViewerShowsItsColumnUnderItsTitle)
{
    // The "T" marks the certificate as kept for error handling, which the two error viewers and
    // the caption checked after the loop depend on.
    ZwolnienieWizyty(1, "A", "D", "T");
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    f->Kontrolka<QTabWidget>("pcZwolnienia")->setCurrentWidget(f->Kontrolka("tsWysylki"));
    f->UpdateFormState();
    // A viewer action with the window title and the document text it should produce.
    struct Wiersz {
        TQelCustomAction* akcja;
        const char* tytul;
        const char* tekst;
    };
    // The first five texts come from the document row and the last two from the certificate row
    // itself, so the table covers both sources.
    const Wiersz tabela[] = {
        {f->Akcja("actOryginal"), "Oryginał dokumentu", "<zla><oryginal/></zla>"},
        {f->Akcja("actKopia"), "Kopia dokumentu", "<zla><kopia/></zla>"},
        {f->Akcja("actPOryginal"), "Podpisany oryginał dokumentu", "<zla><podpisany/></zla>"},
        {f->Akcja("actPKopia"), "Podpisana kopia dokumentu", "<zla><podpisana-kopia/></zla>"},
        {f->Akcja("actUPP"), "Urzędowe Poświadczenie Przedłożenia", "<UPP><NumerDokumentu>7</NumerDokumentu></UPP>"},
        {f->Akcja("actPokazOBledy"), "Oryginał dokumentu dla błędnego zwolnienia", "<bledny><oryginal/></bledny>"},
        {f->Akcja("actPokazKBledy"), "Kopia dokumentu dla błędnego zwolnienia", "<bledny><kopia/></bledny>"},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.tytul);
        ASSERT_TRUE(w.akcja->isEnabled());
        QString tytul;
        std::string tekst;
        // Registered anew in each round, before the trigger. If no viewer of this type appears,
        // the title stays empty and the comparisons below fail.
        qeltest::WhenModal([&](QWidget* okno) {
            if (auto* d = qobject_cast<TdlgXML*>(okno)) {
                tytul = d->windowTitle();
                tekst = d->rmkXML->XML();
                d->accept();
            }
        });
        interaction->errors.clear();
        w.akcja->trigger();
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(tytul, QString::fromUtf8(w.tytul));
        EXPECT_EQ(tekst, w.tekst);
    }
    // The caption depends on the error flag: here the action offers to remove the mark, while the
    // deletion test sees the opposite wording on an unmarked certificate.
    EXPECT_EQ(f->Akcja("actDoBledow")->text(), QStringLiteral("Usuń informację o błędnym zwolnieniu"));

    // "Tekst" of the viewer opens the program's browser window over the document.
    QString przegladarka;
    std::string widoczny;
    // Two modal windows are nested here. The outer handler must register the inner one before
    // pressing the button, because the press does not return until the second window has closed.
    qeltest::WhenModal([&](QWidget* okno) {
        auto* d = qobject_cast<TdlgXML*>(okno);
        if (!d)
            return;
        qeltest::WhenModal([&](QWidget* wewnetrzne) {
            if (auto* t = qobject_cast<TtekstXML*>(wewnetrzne)) {
                przegladarka = QString::fromLatin1(t->metaObject()->className());
                widoczny = t->WebBrowser->toPlainText().toStdString();
            }
            // Closed whatever its type, so that the outer handler can go on and accept the viewer.
            wewnetrzne->close();
        });
        d->rmkXML->btnTekst->click();
        d->accept();
    });
    interaction->errors.clear();
    f->Akcja("actOryginal")->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(przegladarka, QStringLiteral("qel::TtekstXML"));
    // The stored text has no XML declaration; the browser window shows one in front of it and a
    // line break after each part.
    EXPECT_EQ(widoczny, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zla><oryginal/></zla>\n");
}

// A stored text that is not XML gives the viewer's parse message; nothing stays open.
TEST_F(ZwolnieniaDemo, AStoredTextThatIsNotXmlGivesTheParseMessage)
{
    const std::int64_t numer = ZwolnienieWizyty(1, "B", "D");
    // Only the original is replaced, and before the page opens, so the form loads the broken text
    // with the document row.
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET ORYGINAL = 'to nie jest XML' WHERE NUMER = ?", {Variant(numer)});
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    f->Kontrolka<QTabWidget>("pcZwolnienia")->setCurrentWidget(f->Kontrolka("tsWysylki"));
    f->UpdateFormState();
    interaction->errors.clear();
    f->Akcja("actOryginal")->trigger();
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(interaction->errors.size(), 1u);
    // rfind() with start position 0 can match only at the very beginning, so this checks the
    // prefix and leaves the parser's own wording open.
    EXPECT_EQ(interaction->errors[0].rfind("Błąd odczytu dokumentu XML : ", 0), 0u) << interaction->errors[0];
    // After the failure no viewer may be left waiting for input, or it would block the page.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ZwolnieniaDemo, DeletingAsksFirst)
{
    ZwolnienieWizyty(1, "B", nullptr);
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Akcja("actDoBledow")->text(), QStringLiteral("Zapamiętaj dane zwolnienia jako błędne"));
    // Kept in variables because the same count is taken after the refusal and again after the
    // consent.
    const std::vector<Variant> klucz = {Variant(obj->Pacjent()), Variant(obj->Pobyt())};
    const std::string ile = "SELECT COUNT(*) FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?";
    ASSERT_TRUE(f->Akcja("actUsun")->isEnabled());
    // The reply is prepared before the trigger, as the question is asked while the action runs.
    // With "no" the row must still be in the table.
    Answer({false}, true);
    f->Akcja("actUsun")->trigger();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć zwolnienie ?"});
    EXPECT_EQ(Wartosc(ile, klucz), "1");
    Answer({true}, true);
    f->Akcja("actUsun")->trigger();
    // Both sides are checked after consent: the row is gone from the table and the list on the
    // page has been emptied too.
    EXPECT_EQ(Wartosc(ile, klucz), "0");
    EXPECT_EQ(f->Modul()->Zwolnienia.RecordCount(), 0);
}

// The actions with their captions, and the pop-up menu in its order with
// separators ("-") between the groups.
TEST_F(ZwolnieniaDemo, ActionsAndThePopUpMenuReadAsTheDoctorSeesThem)
{
    TfrmZwolnienia* f = Otworz();
    ASSERT_NE(f, nullptr);
    // Pairs of object name and caption, where "&" marks the mnemonic letter and is part of the
    // compared text.
    const std::pair<const char*, const char*> akcje[] = {
        {"actNowe", "Nowe"},
        {"actZapisz", "&Zapisz"},
        {"actAnuluj", "&Anuluj"},
        {"actUsun", "Usuń"},
        {"actDrukuj", "Drukuj"},
        {"actKopiuj", "Kopiuj"},
        {"actPolaczZUS", "Zaloguj do ZUS"},
        {"actOdlaczZUS", "Wyloguj z ZUS"},
        {"actUtworzDaneWysylki", "Utwórz"},
        {"actPlatnikZeZwolnienia", "Utwórz dane dla płatnika ze zwolnienia"},
        {"actPobranieNumerów", "Numery z ZUS"},
        {"actPodpis", "Podpisz"},
        {"actTestuj", "Testuj w ZUS"},
        {"actWyslij", "Wyślij do ZUS"},
        {"actAnulowanieZLA", "Anulowanie"},
        {"actKorekta", "Korekta"},
        {"actUsunDaneZUS", "Usuń dane ZUS"},
        {"actDoBledow", "Zapamiętaj dane zwolnienia jako błędne"},
        {"actPokazOBledy", "Pokaż oryginał dokumentu błędnego zwolnienia"},
        {"actPokazKBledy", "Pokaż kopię dokumentu błędnego zwolnienia"},
        {"actAktualnoscPlatnika", "Przełączenie aktualności płatnika"},
        {"actPowiadamianiePlatnika", "Przełączenie powiadamiania płatnika"},
        {"actOryginal", "Pokaż oryginał"},
        {"actKopia", "Pokaż kopię"},
        {"actPOryginal", "Pokaż podpisany oryginał"},
        {"actPKopia", "Pokaż podpisaną kopię"},
        {"actUPP", "Pokaż Urzędowe Poświadczenie Przedłożenia"},
    };
    for (const auto& [nazwa, tytul] : akcje) {
        SCOPED_TRACE(nazwa);
        // The name is decoded as UTF-8 because one of the action names contains a Polish letter.
        auto* a = f->ActionList()->findChild<TQelCustomAction*>(QString::fromUtf8(nazwa));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(tytul));
        EXPECT_EQ(a->property("Category").toString(), QStringLiteral("Tarvel"));
    }
    // These four actions switch their controls to read-only instead of disabling them, so the text
    // of a certificate that cannot be changed can still be selected.
    for (const char* przelacznik : {"actCanEdit", "actTrybCanEdit", "actDokCanEdit", "actBledyCanEdit"}) {
        auto* a = f->ActionList()->findChild<TQelCustomAction*>(przelacznik);
        ASSERT_NE(a, nullptr) << przelacznik;
        EXPECT_TRUE(a->AlterReadOnly()) << przelacznik;
    }
    // The buttons of "Numery z ZUS", "Podpisz" and "Testuj w ZUS" are hidden.
    for (const char* przycisk : {"btnPobranieNumerow", "btnPodpis", "btnTestuj"})
        EXPECT_TRUE(f->findChild<QPushButton*>(przycisk)->isHidden()) << przycisk;
    // Separators are written as "-" so that the grouping is compared along with the captions and
    // the order.
    std::vector<std::string> menu;
    for (QAction* a : f->Kontrolka<QMenu>("pmZwolnienia")->actions())
        menu.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    // Several entries have longer texts than their actions, such as "Drukuj zwolnienie" for
    // "Drukuj", so the menu has to be checked apart from the table of captions above.
    EXPECT_EQ(menu, (std::vector<std::string>{"Drukuj zwolnienie",
                                              "-",
                                              "&Nowe zwolnienie",
                                              "&Zapisz zmiany",
                                              "&Anuluj zmiany",
                                              "-",
                                              "Usuń zwolnienie",
                                              "-",
                                              "Kopiuj zwolnienie",
                                              "-",
                                              "Zaloguj do ZUS",
                                              "Wyloguj z ZUS",
                                              "-",
                                              "Utwórz dane wysyłki",
                                              "-",
                                              "Utwórz dane dla płatnika ze zwolnienia",
                                              "Przełączenie aktualności płatnika",
                                              "Przełączenie powiadamiania płatnika",
                                              "-",
                                              "Anulowanie wystawionego zwolnienia",
                                              "Korekta wystawionego zwolnienia",
                                              "-",
                                              "Pobierz numery dokumentów z ZUS",
                                              "Podpisz dokumenty do wysłania",
                                              "Testuj dokumenty w systemie ZUS",
                                              "Wyślij do ZUS",
                                              "-",
                                              "Usuń dane ZUS",
                                              "-",
                                              "Zapamiętaj dane zwolnienia jako błędne",
                                              "Pokaż oryginał dokumentu błędnego zwolnienia",
                                              "Pokaż kopię dokumentu błędnego zwolnienia",
                                              "-",
                                              "Pokaż oryginał",
                                              "Pokaż kopię",
                                              "Pokaż podpisany oryginał",
                                              "Pokaż podpisaną kopię",
                                              "Pokaż Urzędowe Poświadczenie Przedłożenia"}));
}

} // namespace
