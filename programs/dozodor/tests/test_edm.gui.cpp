// "Elektroniczna dokumentacja medyczna" through the office's menu on the
// demonstration database: on a visit the single page with the patient's
// recorded events in version-date order, without a stay the bulk page of
// the day with its log saved and printed; the hospital pages over a hospital
// visit object and its bulk page of a day's ward discharges; the hospital modes without one and a mode not known say so;
// the form states decide the actions; the hidden service panel.
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dRuchPrzychodni.h"
#include "dZdarzMed.h"
#include "fDozodor.h"
#include "gEDM.h"
#include "oSzpitala.h"
#include "oVovarevared.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace qel;

namespace {

// The initialiser runs before main, so the environment is registered before googletest starts any
// test. Googletest takes ownership of the object passed to AddGlobalTestEnvironment, so nothing
// here deletes it; the variable exists to hold the result of a call made at namespace scope, hence
// maybe_unused.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// The key of the patient that SetUp inserts. The bulk ward test derives its stay and movement keys
// from the last two digits of such keys and uses 9202 to 9204 for its other patients, so a new
// value here must not collide with those.
constexpr int kPacjent = 9201;

// Adds one known patient to the demonstration office and the helpers the tests share: one that
// gives the patient a saved visit, one that writes event rows, and one that opens the dialog and
// runs a test's step while it is up. Tests that need no visit select the patient themselves.
class DokumentacjaMedyczna : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the code after it uses the window, the database and
        // the user states of the running office.
        DemoOfficeTest::SetUp();
        // A fatal assertion inside the base set-up returns from that function alone. Without this
        // check the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        // The PESEL is part of what a later test expects: the patient identifier of the send frame
        // must end with "#85020212345". The surname is likewise what the tests look for at the
        // start of the patient label.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, 'Edemowa', 'Ewa', '85020212345')",
             {Variant(kPacjent)});
        // The user states are set before Refresh, so that the form state worked out there already
        // includes them when the menu action is triggered.
        for (const char* s : {"EDM", "NEW", "DOZODOR"})
            window->ActionList()->SetUserState(s, true);
        Refresh();
    }
    void Refresh() { window->ActionList()->UpdateFormState(true, false); }
    // Selects the patient with zeros for the stay and the visit, then creates and saves a new
    // visit. The visit's ID_NFZ exists after this call, so tests read it afterwards and use it as
    // the key of the visit's event rows.
    void PacjentZWizyta()
    {
        obj->dmPacjenci().SetKluczPacjenta(kPacjent);
        obj->PacjentDozodoru(kPacjent, 0, 0, 0, 0, false);
        Refresh();
        UtworzZapiszWizyte();
    }
    // Writes one event row for kPacjent. `typ` and `klucz` say what the row records, `glowny` and
    // `gklucz` which main record it belongs to. The row key doubles as ID_ZASOBU, so a test can
    // tell from an IdZasobu of 900005 that row 900005 was chosen. DANE gets a text that is not
    // valid Base64, which the preview check relies on.
    void Wiersz(int k, const std::string& typ, const std::string& klucz, const std::string& glowny,
                const std::string& gklucz, const std::string& data, int wersja)
    {
        Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
             "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, DANE) VALUES (?, ?, ?, ?, 0, "
             "'Encounter', ?, ?, CAST(? AS TIMESTAMP), 'p', '0', ?, ?, ?)",
             {Variant(k), Variant(kPacjent), Variant(typ), Variant(klucz), Variant(std::to_string(k)), Variant(wersja),
              Variant(data), Variant(glowny), Variant(gklucz), Variant(std::string("nie base64 !"))});
    }
    // The dialog as the menu opens it; `krok` runs while it is shown.
    void Otworz(const std::function<void(TdlgEDM&)>& krok)
    {
        // The flag shows that the dialog really opened. If the menu action did nothing, the step
        // would not run, its expectations would be skipped and the test would pass unnoticed
        // without the check at the end.
        bool pokazany = false;
        // The callback must be armed before the action is triggered, because trigger() does not
        // return until the modal dialog is closed.
        qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TdlgEDM*>(w);
            ASSERT_NE(d, nullptr);
            pokazany = true;
            krok(*d);
            // Closing the dialog is done here and not in the steps. A failed ASSERT inside `krok`
            // returns from `krok` alone, so this click is still reached and the test does not hang
            // in the modal loop.
            d->btnOK->click();
        });
        window->PozycjaMenu("actEDM")->trigger();
        EXPECT_TRUE(pokazany);
    }
    // Lists the enabled actions in the fixed order of the array below, so expected lists must be
    // written in that same order. The OK action is reported under a literal name instead of its
    // object name.
    static std::vector<std::string> Wlaczone(TdlgEDM& d)
    {
        std::vector<std::string> out;
        for (TQelAction* a : {d.acnZDM_RuchPrzychodni, d.acnZDM_RP_zbiorczo, d.acnZDM_przerwij,
                              d.acnZDM_InfoDlaKierujacego, d.acnDoPliku, d.acnDrukuj, d.acnGridEnabled, d.acnOK})
            if (a->isEnabled())
                out.push_back(a == d.acnOK ? "acnOK" : a->objectName().toStdString());
        return out;
    }
};

} // namespace

TEST_F(DokumentacjaMedyczna, OnAVisitThePatientsEventsInVersionOrderAndTheSendFrame)
{
    // Five rows are laid out so that key order and date order differ. By version date the list
    // must be 900002 (1 March), 900001 (2 March), 900003 (3 March) and 900005 (4 March). Row
    // 900004 has the same patient but another visit's key, so it must be missing.
    PacjentZWizyta();
    const std::string wizyta = obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsString();
    // The patient's own row names a main record with key 1, which is not taken from this visit. It
    // is still expected in the list, so PAC rows are found through the patient and not through the
    // visit.
    Wiersz(900001, "PAC", std::to_string(kPacjent), "RPR", "1", "2026-03-02 10:00:00", 1);
    Wiersz(900002, "RPR", wizyta, "RPR", wizyta, "2026-03-01 10:00:00", 1);
    Wiersz(900003, "PRC", "77", "RPR", wizyta, "2026-03-03 10:00:00", 1);
    Wiersz(900004, "RPR", "999999", "RPR", "999999", "2026-03-01 09:00:00", 1);   // another visit
    Wiersz(900005, "RPR", wizyta, "RPR", wizyta, "2026-03-04 10:00:00", 2);
    // Errors recorded while the visit was created are dropped, so that the first entry checked in
    // the step is the one raised by opening the dialog.
    interaction->errors.clear();
    Otworz([&](TdlgEDM& d) {
        // No certificate in the demonstration: the set-up says so first.
        ASSERT_FALSE(interaction->errors.empty());
        EXPECT_EQ(interaction->errors[0], d.dmZdarzMed()->BladUstawienia());
        EXPECT_FALSE(d.dmZdarzMed()->BladUstawienia().empty());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Elektroniczna dokumentacja medyczna"));
        EXPECT_EQ(d.PageControl->currentWidget(), d.NDozodor);
        EXPECT_FALSE(d.PageControl->tabBar()->isVisible());
        EXPECT_EQ(d.pgWyniki->currentWidget(), d.NWIndywidualnie);
        EXPECT_FALSE(d.btnDrukuj->isVisible());
        EXPECT_FALSE(d.btnDoPliku->isVisible());
        EXPECT_FALSE(d.btnCancel->isVisible());
        // A widget counts as visible when it and its parents are shown, so these checks say
        // something because the step runs while the dialog is on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{d.Rpr_ILK_wersja, d.RPR_DziedzinaMed, d.RPR_PowodZmian,
                                                          d.lbILK, d.findChild<QPushButton*>("btnInfoDlaKierujacego")})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(d.pnlSerwis->isVisible());
        EXPECT_EQ(d.edRepozytorium->text(), QStringLiteral("1.4.6.4.7.2.8"));
        // The visit has two rows of type RPR, 900002 with version 1 and 900005 with version 2. The
        // page shows the higher version, and the send frame further down must hold 900005 as the
        // resource to continue from.
        EXPECT_EQ(d.RPR_wersja->text(), QStringLiteral("2"));
        // rfind with position 0 is a starts-with test: it gives 0 when the label begins with the
        // surname. What follows the surname is left open and is printed if the check fails.
        EXPECT_EQ(d.lbPacjent->text().toStdString().rfind("Edemowa", 0), 0u) << d.lbPacjent->text().toStdString();
        // The patient's rows and every row of this visit, by version date.
        TQelClientDataSet& zdm = d.dmZdarzMed()->ZDM;
        // The loop walks the dialog's own dataset and moves its current row. Nothing later in this
        // step depends on which row is current.
        std::vector<std::int64_t> klucze;
        for (zdm.First(); !zdm.Eof(); zdm.Next())
            klucze.push_back(zdm.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(klucze, (std::vector<std::int64_t>{900002, 900001, 900003, 900005}));
        EXPECT_EQ(d.grdZdarzenia->model()->rowCount(), 4);
        EXPECT_EQ(d.Wysylka()->Rpr.IdZasobu, 900005);
        EXPECT_EQ(d.Wysylka()->dmEDM().FIdPacjenta, "2.16.840.1.113883.3.4424.1.1.616#85020212345");
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgEDM.png"));

        // The form states decide the actions.
        struct Stan {
            bool wysylka, encounter, ilk;
            std::vector<std::string> wlaczone;
        } stany[] = {
            {false, true, false,
             {"acnZDM_RuchPrzychodni", "acnZDM_RP_zbiorczo", "acnDoPliku", "acnDrukuj", "acnGridEnabled", "acnOK"}},
            {false, true, true,
             {"acnZDM_RuchPrzychodni", "acnZDM_RP_zbiorczo", "acnZDM_InfoDlaKierujacego", "acnDoPliku", "acnDrukuj",
              "acnGridEnabled", "acnOK"}},
            {true, true, true, {"acnZDM_przerwij"}},
        };
        // Each case forces the sending flag first and JESTILK between the two updates, so that the
        // second update works out the actions from the forced value. With JESTILK on,
        // acnZDM_InfoDlaKierujacego joins the list; while sending, acnZDM_przerwij is the one
        // action left of those listed, and even OK is disabled.
        for (const Stan& s : stany) {
            d.Wysylka()->Wysylka = s.wysylka;
            d.ActionList()->UpdateFormState(true, true);
            d.SetFormState("JESTILK", s.ilk);
            d.ActionList()->UpdateFormState(false, true);
            EXPECT_EQ(Wlaczone(d), s.wlaczone);
            EXPECT_EQ(d.DataZbiorczoGab->isEnabled(), !s.wysylka);
        }
        // The last case leaves the sending flag on, which disables the send action and OK. Both
        // are needed again below, so the flag is reset and the states are worked out anew.
        d.Wysylka()->Wysylka = false;
        d.ActionList()->UpdateFormState(true, true);

        // Asked, then checked before anything goes out: the demo visit has
        // no main disease. The event's reservation does not outlive the send.
        interaction->errors.clear();
        interaction->questions.clear();
        d.acnZDM_RuchPrzychodni->trigger();
        EXPECT_EQ(interaction->questions,
                  (std::vector<std::string>{"Czy wysłać informację o wizycie w gabinecie do systemu P1 ?"}));
        // Exactly one error is required before the first is read; with an empty list the index on
        // the next line would be out of range. The single entry also shows that the run stops at
        // the first failed check.
        ASSERT_EQ(interaction->errors.size(), 1u);
        EXPECT_EQ(interaction->errors[0], "Brak choroby zasadniczej");
        EXPECT_FALSE(d.Wysylka()->Wysylka);
        EXPECT_TRUE(d.StatusLabel->text().isEmpty());
        EXPECT_TRUE(d.acnOK->isEnabled());
        // The count uses its own transaction while the dialog is still open, just after the
        // refused send. Zero rows means the reservation made for the event was given back on the
        // failure path too.
        Transaction t(dmDataBase()->Connection());
        EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM ZASOBY WHERE ZASOB STARTING WITH 'ZDARZENIE_MED.'").AsInteger(), 0);
        t.Commit();
        // A row whose answer is not Base64 is shown as stored.
        bool pokazany = false;
        // A second modal handler, armed from inside the first one's step, for the preview that the
        // double-click opens on top of the dialog. It has to accept the preview, or the
        // double-click would not return.
        qeltest::WhenModal([&](QWidget* w) {
            pokazany = true;
            EXPECT_NE(w->findChild<QTextBrowser*>(), nullptr);
            static_cast<QDialog*>(w)->accept();
        });
        // Each listed row was written by the same helper with the same undecodable text, so any
        // current row serves.
        d.grdZdarzeniaDblClick();
        EXPECT_TRUE(pokazany);
    });
}

// A document sent is shown through the installation's stylesheet, applied
// in memory; without one the preview says so.
TEST_F(DokumentacjaMedyczna, ADocumentSentIsShownThroughTheStylesheet)
{
    PacjentZWizyta();
    const std::string wizyta = obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsString();
    // The row is inserted directly because the helper writes an Encounter row with DANE, while
    // this case needs an EDM_ILK row with the sent document in WYSLANO. The document's own href
    // names a stylesheet file, but the text used for the preview comes from the database column
    // set below.
    Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, "
         "DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, WYSLANO) VALUES (900010, ?, 'ILK', ?, 0, "
         "'EDM_ILK', '2.16.1', 1, CURRENT_TIMESTAMP, 'sha', '0', 'RPR', ?, ?)",
         {Variant(kPacjent), Variant(wizyta), Variant(wizyta),
          Variant(std::string("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"CDA_PL_IG_1.3.1.xsl\"?>"
                              "<ClinicalDocument><title>Informacja dla lekarza kierującego</title></ClinicalDocument>"))});
    // The column is emptied first, so that the first double-click meets an installation without a
    // stylesheet, whatever the demonstration data holds.
    Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL");
    Otworz([&](TdlgEDM& d) {
        // Puts the current row on the document. Both double-clicks below act on it, and without
        // the document row there would be nothing to preview, so the step stops here if it is not
        // found.
        ASSERT_TRUE(d.dmZdarzMed()->ZDM.Locate("ZASOB", {Variant("EDM_ILK")}));
        interaction->errors.clear();
        // This call is expected to end in an error, so it goes through RunHandler and the message
        // is then looked for among the recorded errors. The later call, which succeeds, is made
        // directly.
        RunHandler([&] { d.grdZdarzeniaDblClick(); });
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak w systemie transformaty dokumentów P1 (*.xsl)"}));
        // The stylesheet is stored while the dialog stays open, so the next double-click has to
        // read the column again. The template matches the document root and puts the text of the
        // title element into a heading.
        Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = ?",
             {Variant(std::string(
                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                 "<xsl:template match=\"/\"><html><body><h1><xsl:value-of select=\"//title\"/></h1></body></html>"
                 "</xsl:template></xsl:stylesheet>"))});
        bool pokazany = false;
        qeltest::WhenModal([&](QWidget* w) {
            pokazany = true;
            auto* b = w->findChild<QTextBrowser*>();
            ASSERT_NE(b, nullptr);
            // The preview's plain text must be the title alone: the markup is gone, and trimming
            // removes the blank space around the heading.
            EXPECT_EQ(b->toPlainText().trimmed(), QStringLiteral("Informacja dla lekarza kierującego"));
            static_cast<QDialog*>(w)->accept();
        });
        d.grdZdarzeniaDblClick();
        EXPECT_TRUE(pokazany);
    });
}

TEST_F(DokumentacjaMedyczna, WithoutAStayTheBulkPageOfTheDayWithItsLog)
{
    obj->dmPacjenci().SetKluczPacjenta(kPacjent);
    obj->PacjentDozodoru(kPacjent, 0, 0, 0, 0, false);
    Refresh();
    // The condition the whole test rests on. The patient is selected but no visit is created, and
    // without a stay the same menu action must open the bulk page instead of the single one.
    ASSERT_LE(obj->Pobyt(), 0);
    Otworz([&](TdlgEDM& d) {
        EXPECT_TRUE(d.Zbiorczo());
        EXPECT_EQ(d.PageControl->currentWidget(), d.NZbiorczoGab);
        EXPECT_EQ(d.pgWyniki->currentWidget(), d.NWZbiorczo);
        EXPECT_TRUE(d.btnDrukuj->isVisible());
        EXPECT_TRUE(d.btnDoPliku->isVisible());
        EXPECT_EQ(d.DataZbiorczoGab->date(), QDate::currentDate());
        EXPECT_EQ(d.DataZbiorczoGab->maximumDate(), QDate::currentDate());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgEDM_zbiorczo.png"));
        // Nothing to send, save or print yet; a double-click on the empty
        // events grid does nothing.
        for (TQelAction* a : {d.acnZDM_RP_zbiorczo, d.acnDoPliku, d.acnDrukuj}) {
            interaction->errors.clear();
            a->trigger();
            EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak danych"})) << a->text().toStdString();
        }
        d.grdZdarzeniaDblClick();
        // Another day reopens the list: the office's visits of that day.
        d.DataZbiorczoGab->setDate(QDate(2026, 12, 8));
        // A reference to the office's own list, not a copy. The dialog fills it for the chosen
        // day, and after the dialog has closed the test checks that this same dataset is no longer
        // active.
        TQelClientDataSet& lista = obj->dmRuchPrzychodni().WykazRuchuPrzychodni;
        // The list must hold its one visit before the fields and the first grid row are read.
        ASSERT_EQ(lista.RecordCount(), 1);
        EXPECT_EQ(lista.FieldByName("NazwImie").AsString(), "Lewandowski Tomasz");
        EXPECT_EQ(d.DataList->model()->rowCount(), 1);
        std::vector<std::string> kolumny;
        for (int i = 0; i < d.DataList->model()->columnCount(); ++i)
            kolumny.push_back(d.DataList->model()->headerData(i, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(kolumny, (std::vector<std::string>{"Nazwisko i imię", "PESEL", "Przyjęty", "Typ wizyty",
                                                     "Prog.med/status", "Płatnik", "Lekarz / pielęgniarka"}));
        // Column positions follow the headings checked above, counted from 0: 1 is the PESEL and 2
        // the admission time, shown to the minute.
        EXPECT_EQ(d.DataList->model()->index(0, 1).data().toString(), QStringLiteral("91022867870"));
        EXPECT_EQ(d.DataList->model()->index(0, 2).data().toString(), QStringLiteral("2026-12-08 12:00"));

        // The bulk run over the day's visits: asked, each row's outcome on
        // its line (the row's failure does not end the run), then "Dane
        // wysłano"; the office's list stays.
        Answer({true}, false);
        interaction->infos.clear();
        interaction->errors.clear();
        d.acnZDM_RP_zbiorczo->trigger();
        EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy rozpocząć wysyłanie danych ?"}));
        // The row's failed check must not reach the user as an error message. It belongs in the
        // log, after the visit's name on its own line.
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Dane wysłano"}));
        // The log opens with the chosen day written day first, then an empty line, then one line
        // for each visit. The visit's outcome is appended after the arrow.
        EXPECT_EQ(d.WynikiZbiorczo->toPlainText().toStdString(),
                  "Dane do ZDM z dnia 08-12-2026\n\nLewandowski Tomasz -> Brak choroby zasadniczej");
        EXPECT_EQ(lista.RecordCount(), 1);
        EXPECT_FALSE(d.Wysylka()->Wysylka);
        // Questions are answered yes again from here on, which the print question below needs in
        // order to go ahead.
        Answer({}, true);
        // The log is emptied so that the line and page counts below start from nothing.
        d.WynikiZbiorczo->clear();

        // The log: lines added, or text added to the last line.
        d.DopiszWynik("Kowalski Jan");
        d.DopiszWynik(" : wysłano", true);
        // One line is there already, since the second call above extended it instead of starting
        // another. The numbers 2 to 120 add 119 more, which makes 120 lines in all and lets
        // "Wiersz 120" be the last.
        for (int i = 2; i <= 120; ++i)
            d.DopiszWynik("Wiersz " + std::to_string(i));
        EXPECT_EQ(d.WynikiZbiorczo->toPlainText().split('\n').size(), 120);
        EXPECT_EQ(d.WynikiZbiorczo->toPlainText().split('\n')[0], QStringLiteral("Kowalski Jan : wysłano"));

        // Printed after the question, 50 lines a page.
        const std::string pdf = qel::test::PrivateTempDir() + "/edm_log.pdf";
        // Stands in for the choice of a printer and sends the output to a PDF file. The lambda
        // keeps a reference to the path, which is valid because the printing happens within this
        // step.
        d.UstawDrukarke = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        };
        interaction->questions.clear();
        d.acnDrukuj->trigger();
        EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy drukować uwagi ?"}));
        // The external program pdftotext turns the PDF back into text on its standard output. If
        // it cannot be run, the output is empty and the page check below fails.
        QProcess process;
        process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        process.waitForFinished(30000);
        // pdftotext ends each page with a form feed, so splitting on it gives one entry per page.
        // Skipping empty parts drops the one after the last page.
        const QStringList strony = QString::fromUtf8(process.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
        std::vector<int> linie;
        for (const QString& s : strony)
            linie.push_back(static_cast<int>(s.split('\n', Qt::SkipEmptyParts).size()));
        // With 50 lines to a page, 120 lines take two full pages and a third with the remaining
        // 20.
        EXPECT_EQ(linie, (std::vector<int>{50, 50, 20}));
        // Guards the access to the first and third page below.
        ASSERT_GE(strony.size(), 3);
        EXPECT_TRUE(strony[0].trimmed().startsWith(QStringLiteral("Kowalski Jan : wysłano")));
        EXPECT_TRUE(strony[2].trimmed().endsWith(QStringLiteral("Wiersz 120")));

        // Saved; an existing file asks before it is overwritten.
        const std::string plik = qel::test::PrivateTempDir() + "/edm_log.txt";
        { std::ofstream(plik) << "stary"; }
        // Stands in for the file chooser and returns a path where a file with the text "stary"
        // already exists, so that saving has to ask.
        d.WybierzPlik = [&] { return plik; };
        // Opens and reads the file anew on each call, so that its content can be compared after
        // each attempt to save.
        auto tresc = [&] {
            std::ifstream in(plik);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Refusing must leave the old content in place. The expected list holds just the overwrite
        // question, although the print question was asked since the last explicit clear, so Answer
        // also starts the record of questions afresh.
        Answer({false}, false);
        d.acnDoPliku->trigger();
        EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Plik istnieje, czy go nadpisać ?"}));
        EXPECT_EQ(tresc(), "stary");
        Answer({true}, false);
        d.acnDoPliku->trigger();
        // The saved file is the log as displayed, with one line break added at the end; nothing of
        // the old text remains.
        EXPECT_EQ(tresc(), d.WynikiZbiorczo->toPlainText().toStdString() + "\n");
        Answer({}, true);
    });
    // Closed, the bulk dialog leaves no patient, stay or list behind.
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_LE(obj->Pobyt(), 0);
    EXPECT_FALSE(obj->dmRuchPrzychodni().WykazRuchuPrzychodni.Active());
}

// Opens the dialog by name with the office's object, where the hospital modes cannot be served.
// The same letters do open pages in a later test that passes a hospital object, so the refusal
// depends on the kind of object and not on the letter alone.
TEST_F(DokumentacjaMedyczna, ModesNotServedYetAndAnUnknownModeSaySo)
{
    PacjentZWizyta();
    struct Case {
        std::string modul;
        std::string komunikat;
    } cases[] = {
        {"O", "Funkcja jeszcze niedostępna : Elektroniczna dokumentacja medyczna pobytu szpitalnego"},
        {"I", "Funkcja jeszcze niedostępna : Elektroniczna dokumentacja medyczna pobytu w Izbie Przyjęć"},
        {"X", "Nieznany tryb dokumentacji medycznej : X"},
        {"", "Nieznany tryb dokumentacji medycznej : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modul);
        DialogOptions o;
        o.masterForm = window.get();
        o.paramObject = obj;
        // The dialog reads its arguments by position: the mode letter first, then whether it runs
        // in bulk.
        o.args = {Arg(c.modul), Arg(false)};
        // Stays empty if nothing is thrown. As each case expects a message, a dialog that opened
        // without complaint would fail the comparison.
        std::string blad;
        try {
            ExecuteDialogByName("TdlgEDM", o, "Elektroniczna dokumentacja medyczna");
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, c.komunikat);
    }
}

// The hidden service panel shows "OK" or each call's reason: without the
// demonstration's P1 channel the token gives the set-up's reason and no
// document request goes out without a token; without a certificate for the
// FHIR token the patient's step never starts.
TEST_F(DokumentacjaMedyczna, TheServicePanelShowsEachCallsReason)
{
    PacjentZWizyta();
    Otworz([&](TdlgEDM& d) {
        // The reason is taken from the dialog instead of being written out here. It must not be
        // empty, or the cases below would not show that a real reason reached the user.
        const std::string token = d.dmZdarzMed()->BladUstawienia();
        EXPECT_FALSE(token.empty());
        // Each button is paired with the errors it must raise, in order. The two document calls
        // first try to get a token and report why that failed, then report that there is no token,
        // so they give two errors where the token button gives one.
        struct Case {
            QPushButton* przycisk;
            std::vector<std::string> bledy;
        } cases[] = {
            {d.EDMGenerujToken, {token}},
            {d.PobierzDokument, {token, p1::kBrakTokenuEDM}},
            {d.WyszukajDokumenty, {token, p1::kBrakTokenuEDM}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.przycisk->objectName().toStdString());
            interaction->errors.clear();
            interaction->infos.clear();
            c.przycisk->click();
            EXPECT_EQ(interaction->errors, c.bledy);
            EXPECT_TRUE(interaction->infos.empty());
        }
        interaction->errors.clear();
        d.btnTest->click();
        // The reason for this button is the one the data module keeps in Blad after the click. It
        // is checked for content first, since two empty texts would also compare equal.
        EXPECT_FALSE(d.dmZdarzMed()->Blad.empty());
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{d.dmZdarzMed()->Blad}));
    });
}

// A hospital visit object gives the ward and admission-room pages: the
// stay's dates from its hospital movement or its stay, the version of its
// encounter and the patient's rows and the stay's; the day's ward
// discharges wait for the hospital's ward list, and the bulk mode closes the
// hospital's patient and stay.
TEST_F(DokumentacjaMedyczna, TheHospitalPagesFromTheHospitalVisitObject)
{
    constexpr int kPobyt = 9301;
    // The stay is registered at 07:45 and the hospital movement below begins at 09:10. The
    // different times show where each page takes its dates from: the ward page must show 09:10 and
    // the discharge at 12:30, the admission page 07:45.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, ?, 'S', ?, "
         "TIMESTAMP '2026-03-01 07:45:00')",
         {Variant(kPobyt), Variant(kPacjent), Variant(obj->Zaklad())});
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) VALUES (?, ?, ?, 'Z', "
         "TIMESTAMP '2026-03-01 09:10:00', TIMESTAMP '2026-03-05 12:30:00')",
         {Variant(9401), Variant(kPobyt), Variant(kPacjent)});
    const std::string pobyt = std::to_string(kPobyt), pacjent = std::to_string(kPacjent);
    // The rows separate the two pages by type, since the stay's key is the same in both. The ward
    // page takes the RSP rows and the admission page the IZP row, and the PAC row belongs to both.
    // By date this gives 900012, 900011, 900013 for the ward and 900014, 900011 for admission; the
    // clinic row appears in neither.
    Wiersz(900011, "PAC", pacjent, "RSP", pobyt, "2026-03-02 10:00:00", 1);
    Wiersz(900012, "RSP", pobyt, "RSP", pobyt, "2026-03-01 10:00:00", 1);
    Wiersz(900013, "RSP", pobyt, "RSP", pobyt, "2026-03-06 10:00:00", 2);
    Wiersz(900014, "IZP", pobyt, "IZP", pobyt, "2026-03-01 08:00:00", 1);
    Wiersz(900015, "RPR", "999999", "RPR", "999999", "2026-03-01 09:00:00", 1);   // a clinic visit
    TobjSzpitala szpital(*dmSystem());
    szpital.SetZaklad(obj->Zaklad());
    szpital.dmPacjenci().PacjenciOtworz(kPacjent);
    szpital.dmPobyty().PobytyOtworz(kPobyt);
    szpital.UstawPacjentaPobytWizyte(kPacjent, kPobyt, 1);
    // Opens the stay's hospital movement on the hospital object. The ward page takes its two dates
    // from this row.
    szpital.dmRuchSzpitalny().DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Pobyt = ?",
                                                                 {}, {Variant(kPobyt)});
    // Joins a date field and its separate time field into one text, so that a page's dates can be
    // compared as a single string.
    auto tekst = [](QDateEdit* d, QTimeEdit* t) {
        return (d->date().toString(QStringLiteral("yyyy-MM-dd")) + " " + t->time().toString(QStringLiteral("HH:mm")))
            .toStdString();
    };
    // One row per page: the mode and bulk flag passed to the dialog, then the page name, dates,
    // version, error and event keys expected. An empty error means that the dialog must open.
    struct Case {
        std::string modul;
        bool zbiorczo;
        std::string strona, daty, wersja, blad;
        std::vector<std::int64_t> wiersze;
    } cases[] = {
        {"O", false, "NOddzial", "2026-03-01 09:10 2026-03-05 12:30", "2", "", {900012, 900011, 900013}},
        {"I", false, "NIzba", "2026-03-01 07:45", "1", "", {900014, 900011}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modul + (c.zbiorczo ? " bulk" : ""));
        bool pokazany = false;
        // The handler is armed just for a case that should open the dialog. Armed for a refused
        // one, it would be left waiting for a window that never comes.
        if (c.blad.empty()) {
            qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TdlgEDM*>(w);
            ASSERT_NE(d, nullptr);
            pokazany = true;
            EXPECT_EQ(d->PageControl->currentWidget()->objectName().toStdString(), c.strona);
            EXPECT_FALSE(d->PageControl->tabBar()->isVisible());
            EXPECT_EQ(d->pgWyniki->currentWidget(), d->NWIndywidualnie);
            EXPECT_EQ(c.modul == "O" ? tekst(d->OPrz_data, d->OPrz_czas) + " " + tekst(d->OWYP_DATA, d->OWyp_czas)
                                     : tekst(d->IZgl_data, d->IZgl_czas),
                      c.daty);
            EXPECT_EQ((c.modul == "O" ? d->ODZ_wersja : d->IZP_wersja)->text().toStdString(), c.wersja);
            EXPECT_EQ(d->lbPacjent->text().toStdString().rfind("Edemowa", 0), 0u);
            // The main resource is the newest version of the page's own type: 900013, version 2,
            // on the ward page and 900014, version 1, on the admission page.
            EXPECT_EQ(d->Wysylka()->Glowne().IdZasobu, c.modul == "O" ? 900013 : 900014);
            EXPECT_EQ(d->Wysylka()->Pac.IdZasobu, 900011);
            TQelClientDataSet& zdm = d->dmZdarzMed()->ZDM;
            std::vector<std::int64_t> klucze;
            for (zdm.First(); !zdm.Eof(); zdm.Next())
                klucze.push_back(zdm.FieldByName("KLUCZ").AsInteger());
            EXPECT_EQ(klucze, c.wiersze);
            // The documents are sent from their own screens.
            for (QWidget* x : std::initializer_list<QWidget*>{d->RSP_ILS_wersja, d->RSP_DziedzinaMed, d->RSP_PowodZmian,
                                                              d->IZP_ODP_wersja, d->IZP_DziedzinaMed, d->IZP_PowodZmian})
                EXPECT_FALSE(x->isVisible()) << x->objectName().toStdString();
            if (c.modul == "O") {
                EXPECT_TRUE(qeltest::SaveScreenshot(d, "dlgEDM_oddzial.png"));
            }
            // The stay's send is asked, then checked before anything goes
            // out: the ward movement is not open, the stay has no advice.
            interaction->errors.clear();
            interaction->questions.clear();
            TQelAction* a = c.modul == "O" ? d->acnZDM_RuchSzpitala : d->acnZDM_IzbaPrzyjec;
            a->trigger();
            EXPECT_EQ(interaction->questions,
                      (std::vector<std::string>{c.modul == "O"
                                                    ? "Czy wysłać informację o pobycie szpitalnym do systemu P1 ?"
                                                    : "Czy wysłać informację o pobycie w Izbie Przyjęć do systemu P1 ?"}));
            EXPECT_EQ(interaction->errors,
                      (std::vector<std::string>{c.modul == "O"
                                                    ? "Brak bieżącego pobytu szpitalnego"
                                                    : "Brak daty odmowy/porady lub wcześniejsza od daty zgłoszenia"}));
            // Closes the dialog; ExecuteDialogByName below does not return before this.
            d->btnOK->click();
            });
        }
        DialogOptions o;
        o.masterForm = window.get();
        o.paramObject = &szpital;
        o.args = {Arg(c.modul), Arg(c.zbiorczo)};
        std::string blad;
        try {
            ExecuteDialogByName("TdlgEDM", o, "Elektroniczna dokumentacja medyczna");
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, c.blad);
        // The dialog must have been shown exactly when no error was expected, which ties the
        // handler's checks to the outcome of the call.
        EXPECT_EQ(pokazany, c.blad.empty());
        // A single page leaves the hospital's patient open; the bulk mode
        // closes it as it goes.
        EXPECT_EQ(szpital.Pacjent(), c.zbiorczo ? 0 : kPacjent);
    }
    // A hospital object without the patient, or with the patient and no stay:
    // said so, nothing shown.
    TobjSzpitala bezPobytu(*dmSystem());
    bezPobytu.SetZaklad(obj->Zaklad());
    // Each case lists the mode, whether a patient is set, and the message expected. The message
    // for a missing stay differs between the ward and the admission room.
    struct Brak {
        std::string modul;
        bool pacjent;
        std::string blad;
    } braki[] = {{"O", false, "Brak bieżącego pacjenta"},
                 {"O", true, "Brak bieżącego pobytu szpitalnego"},
                 {"I", true, "Brak bieżącego pobytu w Izbie Przyjęć"}};
    // The same hospital object passes through all three cases, so their order matters. The case
    // without a patient has to come first, because the patient set for the second is still there
    // afterwards.
    for (const Brak& b : braki) {
        SCOPED_TRACE(b.modul + (b.pacjent ? " patient" : ""));
        if (b.pacjent) {
            bezPobytu.dmPacjenci().PacjenciOtworz(kPacjent);
            bezPobytu.UstawPacjentaPobytWizyte(kPacjent, 0, 0);
        }
        DialogOptions o;
        o.masterForm = window.get();
        o.paramObject = &bezPobytu;
        o.args = {Arg(b.modul), Arg(false)};
        std::string blad;
        try {
            ExecuteDialogByName("TdlgEDM", o, "Elektroniczna dokumentacja medyczna");
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, b.blad);
    }
}

// In bulk, the hospital's ward page lists the unit's ward discharges of the
// chosen day, cancelled ones left out, sends each row's stay and closes the
// hospital's patient.
TEST_F(DokumentacjaMedyczna, TheBulkWardPageListsTheUnitsDischargesOfTheDay)
{
    constexpr int kOddzial = 9501, kInny = 9502;
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, 'Oddział testowy', 'O')", {Variant(kOddzial)});
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, 'Oddział inny', 'O')", {Variant(kInny)});
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (9601, 'Lekarska', 'Lena')");
    // Four ward stays: the unit's discharge of 5 March, a cancelled one of the
    // same day, one of 6 March and another ward's of 5 March.
    struct Wypis {
        int pacjent;
        // Null for the patient that SetUp has already inserted; the loop then skips the insert,
        // which would otherwise repeat an existing key.
        const char* nazwisko;
        int zaklad;
        const char* wypis;
        // "T" marks the discharge as cancelled, and such a row must not appear in the list even
        // though its unit and day match.
        const char* anulowano;
    };
    const Wypis wypisy[] = {{kPacjent, nullptr, kOddzial, "2026-03-05 12:30:00", "N"},
                            {9202, "Anulowana", kOddzial, "2026-03-05 13:00:00", "T"},
                            {9203, "Pozniejsza", kOddzial, "2026-03-06 10:00:00", "N"},
                            {9204, "Inna", kInny, "2026-03-05 11:00:00", "N"}};
    // The running number of the ward book. The hospital book gets the same number plus 21, so that
    // the two columns cannot be mixed up unnoticed: the first row has 12 and 33, shown as 12/2026
    // and 33/2026.
    int numer = 12;
    for (const Wypis& w : wypisy) {
        if (w.nazwisko)
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (?, ?, 'Ola', 'Opole')",
                 {Variant(w.pacjent), Variant(std::string(w.nazwisko))});
        // The keys follow from the patient's last two digits: 9201 gives stay 9301 and movement
        // 9401, 9204 gives 9304 and 9404.
        const int pobyt = 9300 + w.pacjent % 100, rekord = 9400 + w.pacjent % 100;
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, ?, 'S', ?, "
             "TIMESTAMP '2026-03-01 07:45:00')",
             {Variant(pobyt), Variant(w.pacjent), Variant(w.zaklad)});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) VALUES (?, ?, ?, 'O', "
             "TIMESTAMP '2026-03-01 09:10:00')",
             {Variant(rekord), Variant(pobyt), Variant(w.pacjent)});
        Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (?, 2026, ?, ?, 0)",
             {Variant(rekord), Variant(w.zaklad), Variant(numer + 21)});
        // The number is advanced here, after the hospital book's insert has used it, so both
        // inserts of one stay work from the same value.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, WYP_DATA, "
             "LEKARZ, ANULOWANO) VALUES (?, 1, 2026, ?, ?, 0, ?, 'Z', TIMESTAMP '2026-03-01 09:10:00', CAST(? AS "
             "TIMESTAMP), 9601, ?)",
             {Variant(pobyt), Variant(w.zaklad), Variant(numer++), Variant(w.pacjent), Variant(std::string(w.wypis)),
              Variant(std::string(w.anulowano))});
    }
    // The patient inserted by SetUp has no address. The three parts set here are expected in the
    // last column of the list as "Lublin Polna 3".
    Exec("UPDATE PACJENCI SET ADRMIEJSCOWOSC = 'Lublin', ADRULICA = 'Polna', ADRDOM = '3' WHERE KLUCZ = ?",
         {Variant(kPacjent)});
    // The hospital object as a program makes it: over the program's lists.
    KontekstWizyty kontekst;
    // The context holds pointers to lists that belong to the program, not copies. The window, and
    // with it the program, outlives the hospital object of this test.
    kontekst.Params = &window->Program().GetParams();
    kontekst.Formats = &window->Program().ProgramFormats();
    kontekst.Variables = &window->Program().ProgramVariables();
    TobjSzpitala szpital(*dmSystem(), kontekst);
    // The unit set on the hospital object is the one whose discharges are listed. The stay at
    // kInny has the right day but must be left out.
    szpital.SetZaklad(kOddzial);
    szpital.dmPacjenci().PacjenciOtworz(kPacjent);
    // A patient is set without a stay or a visit. The bulk page opens all the same, and having a
    // patient here gives meaning to the last check, that the dialog leaves none behind.
    szpital.UstawPacjentaPobytWizyte(kPacjent, 0, 0);
    // What the handler reads from the dialog is kept in these variables and compared after the
    // dialog has closed.
    std::vector<std::string> naglowki;
    std::vector<std::vector<std::string>> dzis, piaty;
    std::vector<std::string> logi;
    // Copies the whole grid as displayed text, row by row, so that the list can be compared with
    // an expected table and with itself after each run.
    auto wiersze = [](TdlgEDM& d) {
        std::vector<std::vector<std::string>> out;
        QAbstractItemModel* m = d.DataListOddzial->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            out.emplace_back();
            for (int k = 0; k < m->columnCount(); ++k)
                out.back().push_back(m->index(r, k).data().toString().toStdString());
        }
        return out;
    };
    bool pokazany = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgEDM*>(w);
        ASSERT_NE(d, nullptr);
        pokazany = true;
        EXPECT_EQ(d->PageControl->currentWidget(), d->NZbiorczoOddzial);
        EXPECT_EQ(d->DataZbiorczoOddzial->date(), QDate::currentDate());
        dzis = wiersze(*d);
        // Another day reopens the list.
        d->DataZbiorczoOddzial->setDate(QDate(2026, 3, 5));
        for (int k = 0; k < d->DataListOddzial->model()->columnCount(); ++k)
            naglowki.push_back(
                d->DataListOddzial->model()->headerData(k, Qt::Horizontal).toString().toStdString());
        piaty = wiersze(*d);
        // The bulk run over them: each row's ward stay opened through the
        // hospital, read afresh, and sent; the row's check on its line.
        for (const char* kod : {"", "3"}) {
            // The first pass stores NULL for the empty code and the second stores "3". The row is
            // changed while the dialog is open, so the second run gets past the missing code, and
            // stops at the procedures, just when the stay is read from the database again.
            Exec("UPDATE RUCHODDZIALOWY SET KODSWIADCZMZ3 = ? WHERE PACJENT = ?",
                 {*kod ? Variant(std::string(kod)) : Variant(), Variant(kPacjent)});
            interaction->questions.clear();
            interaction->errors.clear();
            interaction->infos.clear();
            d->acnZDM_OD_zbiorczo->trigger();
            EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy rozpocząć wysyłanie danych ?"}));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});
            EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Dane wysłano"}));
            // Each run starts its log anew: the second entry holds its own heading and line and
            // nothing of the first run.
            logi.push_back(d->WynikiZbiorczo->toPlainText().toStdString());
            EXPECT_EQ(wiersze(*d), piaty) << "the list stays";
        }
        d->btnOK->click();
    });
    DialogOptions o;
    o.masterForm = window.get();
    o.paramObject = &szpital;
    o.args = {Arg("O"), Arg(true)};
    ExecuteDialogByName("TdlgEDM", o, "Elektroniczna dokumentacja medyczna");
    // Stops here if the dialog never opened, since the comparisons below would then report empty
    // lists instead of the real cause.
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(naglowki, (std::vector<std::string>{" ", "Pacjent", "Księga oddziału", "Księga szpitala", "Oddział",
                                                 "Przyjęty", " ", "Wypisany", "Lekarz", "Adres pacjenta"}));
    EXPECT_EQ(dzis, (std::vector<std::vector<std::string>>{}));
    // One of the four stays remains. The others drop out by cancellation, by the day and by the
    // unit.
    EXPECT_EQ(piaty, (std::vector<std::vector<std::string>>{
                         {"", "Edemowa Ewa", "12/2026", "33/2026", "Oddział testowy", "2026-03-01 09:10:00",
                          "Wypisany", "2026-03-05 12:30:00", "Lekarska Lena", "Lublin Polna 3"}}));
    EXPECT_EQ(logi, (std::vector<std::string>{
                        "Dane do ZDM dla wypisów z dnia 05-03-2026\n\nEdemowa Ewa -> Brak kodu świadczenia MZ",
                        "Dane do ZDM dla wypisów z dnia 05-03-2026\n\nEdemowa Ewa -> Brak danych o procedurach"}));
    // The bulk dialog closes the hospital's patient.
    EXPECT_EQ(szpital.Pacjent(), 0);
}

// The demonstration's first visit was sent before: its patient, encounter,
// two procedures and diagnosis are listed in the order they were recorded.
TEST_F(DokumentacjaMedyczna, TheDemoVisitShowsWhatWasSentOfIt)
{
    Transaction t(dmDataBase()->Connection());
    // Takes the visit with the earliest admission from the demonstration data, so no key of that
    // data is written into the test.
    Statement st(t, "SELECT FIRST 1 PACJENT, POBYT FROM RUCHPRZYCHODNI ORDER BY PRZ_DATA");
    ResultSet rs = st.Open();
    ASSERT_TRUE(rs.Next());
    const std::int64_t pacjent = rs.Value(0).AsInteger();
    const std::int64_t pobyt = rs.Value(1).AsInteger();
    // Both keys are already copied into plain integers, so the transaction can end before the
    // office opens the visit.
    t.Commit();
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    // Unlike the helper for a new visit, this passes an existing stay with visit number 1, so the
    // dialog finds the events already recorded for it.
    obj->PacjentDozodoru(pacjent, pobyt, 1, 0, 0, false);
    Refresh();
    ASSERT_EQ(obj->Pobyt(), pobyt);
    Otworz([&](TdlgEDM& d) {
        EXPECT_EQ(d.PageControl->currentWidget(), d.NDozodor);
        EXPECT_EQ(d.RPR_wersja->text(), QStringLiteral("1"));
        TQelClientDataSet& zdm = d.dmZdarzMed()->ZDM;
        // Each row becomes its type and its description in one text. The type is trimmed so that
        // blanks padding the column do not affect the comparison.
        std::vector<std::string> wiersze;
        for (zdm.First(); !zdm.Eof(); zdm.Next())
            wiersze.push_back(Trim(zdm.FieldByName("ORYG_TYP").AsString()) + " " + zdm.FieldByName("Opis").AsString());
        // The five entries are read by index below, so a different count has to stop the step.
        ASSERT_EQ(wiersze.size(), 5u);
        EXPECT_EQ(wiersze[0], "PAC Pacjent : Wójcik Helena");
        // Where the description goes on after the known part, just its beginning is compared; the
        // patient's and the diagnosis rows are compared whole.
        EXPECT_EQ(wiersze[1].rfind("RPR Gabinet lekarza rodzinnego, Kowalska Anna", 0), 0u) << wiersze[1];
        EXPECT_EQ(wiersze[2].rfind("PRC 89.00 Badanie lekarskie, Gabinet lekarza rodzinnego, Anna Kowalska", 0), 0u)
            << wiersze[2];
        EXPECT_EQ(wiersze[3].rfind("PRC 89.52 Elektrokardiografia (EKG)", 0), 0u) << wiersze[3];
        EXPECT_EQ(wiersze[4], "CHR1 CHR1, J06.9 : Ostre zakażenie górnych dróg oddechowych, nieokreślone");
        // The resource numbers come from the demonstration data, so the test asks merely that the
        // encounter and the patient have been given one.
        EXPECT_GT(d.Wysylka()->Rpr.IdZasobu, 0);
        EXPECT_GT(d.Wysylka()->Pac.IdZasobu, 0);
    });
}
