// Dozodor's procedures page on a database made by the updater's scripts:
// the program offers it by name for the office choice to dock, and docked on
// the window's session object it records a procedure of the session's visit
// and reads the PACS kinds of the chosen office.
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "fProceduraDozodoru.h"
#include "fProceduryDozodoru.h"
#include "prnDrukProcedur.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Records procedures on the docked page by typing their codes and checks the rows written to
// HISTORIA. The fixture seeds an office with PACS settings, a patient, one examination, one
// operation, a person and a diagnosis, then shows the window. Both tests log in, dock the page and
// then make a visit current on the session object the page was given, since recording needs a
// patient. The second test goes on into the modal record of an operation, fills it, saves and
// prints it to PDF.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeProcedures : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        // The office's settings are INI text with CRLF line ends. They define one PACS kind,
        // PIXEL, and no DICOM section, which is why the first test expects actPACS to be offered
        // and actDICOM not.
        Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
             {Variant(std::string("[Domyslne]\r\nBezKontroliDaty=T\r\n[DefinicjePACS]\r\n.[PIXEL]\r\n"
                                  ".NAZWA=Pixel\r\n")),
              Variant(kUnit)});
        AddOfficeDoctor(kJan, kUnit);
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (77, 'Nowak', 'Anna', '80010112345')");
        // The two codes differ in TYP: the 'O' one opens its record on the operation page, and the
        // 'B' one ends up with RODZAJ 'B' in HISTORIA.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (901, 'Badanie', '89.00', 'B')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (902, 'Appendektomia', '47.01', 'O')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (611, 'Wilk', 'Adam')");
        // The code is stored in two parts, 'K35' and '8'; the diagnosis chooser below returns them
        // joined as K35.8.
        Exec("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA) VALUES ('K35', '8', 'Ostre zapalenie wyrostka')");
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        // Closed and deleted before the base takes down the window, which is the form's master. A
        // test that opened no page leaves the reference null, and delete on null does nothing.
        if (form)
            TqelForm::CloseExternally(form.data());
        delete form.data();
        DozodorWindowTest::TearDown();
    }
    FormRef<TqelForm> form;

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. A
    // failed opening gives null, or null from the cast, and both callers assert on the result. No
    // dock site is set, so the form has to end up in the window's own page control.
    TfrmProceduryDozodoru* DockPage(TobjPrzychodni* obj)
    {
        FormOptions options;
        options.paramObject = obj;
        options.unitKey = kUnit;
        options.unitName = "Gabinet A";
        options.masterForm = window.get();
        options.releaseAfterClose = true;
        EXPECT_NO_THROW(ExecuteFormByName("TfrmProceduryDozodoru", form, options, "Procedury"));
        return qobject_cast<TfrmProceduryDozodoru*>(form.data());
    }
    // Puts the code in the edit and sends it a Return key press. sendEvent delivers directly and
    // needs no focus, so whatever the key sets off in the handler has run when this returns.
    void TypeSymbol(TfrmProceduryDozodoru* page, const char* symbol)
    {
        page->edSymbol->setText(symbol);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(page->edSymbol, &enter);
    }
};

TEST_F(OfficeProcedures, TheOfficeDocksThePageByNameAndItRecordsTheVisitsProcedures)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmProceduryDozodoru"));
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    TfrmProceduryDozodoru* page = DockPage(obj);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->DockSite.data(), window->DockPageControl());
    // The PACS and DICOM settings of the office are read before the page is asked what it offers.
    page->UstawieniaDICOM();
    page->UstawieniaPACS();
    EXPECT_TRUE(page->Oferowana(page->actPACS));
    EXPECT_FALSE(page->Oferowana(page->actDICOM)) << "the office describes no DICOM device";
    EXPECT_TRUE(page->GetUserState("EDIT"));
    page->UpdateFormState();
    EXPECT_FALSE(page->actNowaProcedura->isEnabled()) << "no patient yet";

    // The session makes a visit of today current; the page follows it.
    obj->UtworzWizyteDozodoru(77, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    // Lets the queued events of the visit change run before the states are recomputed.
    QCoreApplication::processEvents();
    page->UpdateFormState();
    EXPECT_TRUE(page->actNowaProcedura->isEnabled());
    TypeSymbol(page, "89.00");
    EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    // Started after the procedure was recorded, so the read covers its row.
    Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM HISTORIA WHERE PACJENT = 77 AND PROCEDURA = 901 AND ZAKLAD = ? "
                             "AND POBYT = ? AND WIZYTA = ? AND ILOSC = 1 AND RODZAJ = 'B'",
                         {Variant(kUnit), Variant(obj->Pobyt()), Variant(obj->Wizyta())})
                  .AsInteger(),
              1);
    tr.Commit();
}

TEST_F(OfficeProcedures, AnOperationsRecordKeepsItsTeamAnaesthesiaAndDiagnosisAndPrintsItsDescription)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmProceduraDozodoru"));
    // Given on this unit before the login, as the test later prints the description.
    Grant(kJan, "DOZODORY", "PRNDOZODOR", kUnit, "SEEK");
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    TfrmProceduryDozodoru* page = DockPage(obj);
    ASSERT_NE(page, nullptr);
    obj->UtworzWizyteDozodoru(77, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    QCoreApplication::processEvents();
    TypeSymbol(page, "47.01");
    ASSERT_TRUE(interaction->errors.empty()) << interaction->errors[0];
    // Key of the row TypeSymbol has just made; the final query looks for the team and diagnosis in
    // this same row.
    const std::int64_t key = obj->dmHistoria().KluczHistorii();
    page->UpdateFormState();
    ASSERT_TRUE(page->actOpisProcedury->isEnabled());

    QTemporaryDir dir;
    const QString pdf = dir.filePath("opis.pdf");
    bool operation = false, saved = false, printed = false;
    // The zero timer fires inside the event loop of the modal record, which the trigger below
    // opens and which blocks until actKoniec closes it. With no such window the lambda returns
    // early, the three flags stay false and the checks fail.
    QTimer::singleShot(0, [&] {
        auto* r = qobject_cast<TfrmProceduraDozodoru*>(QApplication::activeModalWidget());
        if (!r)
            return;
        operation = r->pcDane->currentWidget() == r->tsOperacja;
        // The choosers are replaced by functions that set a key and return true for a choice made,
        // so the clicks below open no further dialogs. One chooser serves both person fields,
        // hence 611 in the assistant and the anaesthetist alike.
        r->WyborOsoby = [](std::int64_t& k) {
            k = 611;
            return true;
        };
        r->WyborRozpoznania = [](std::string& k) {
            k = "K35.8";
            return true;
        };
        r->Pole("ZO_ASYSTA1")->wybierz->click();
        r->Pole("ZO_ANESTEZJOLOG")->wybierz->click();
        r->Pole("ZO_CHOROBAZAS1")->wybierz->click();
        r->edOpisZnieczulenia->setText("Znieczulenie ogólne");
        // The text was set from code, so it is passed to the record explicitly before the save.
        r->edOpisZnieczulenia->UpdateRecord();
        saved = r->actZapisz->Execute();
        r->actDrukuj->trigger();
        // The printing object is asked for after actDrukuj has run; if it is null, printed stays
        // false.
        if (TprnDrukProcedur* d = r->DrukOpisow()) {
            d->ExportPdf(pdf.toStdString());
            printed = true;
        }
        r->actKoniec->trigger();
    });
    page->actOpisProcedury->trigger();
    // Objects given to deleteLater are destroyed here, without waiting for a return to the main
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_TRUE(operation) << "an operation opens on its operation page";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ? AND ZO_ASYSTA1 = 611 AND "
                             "ZO_ANESTEZJOLOG = 611 AND ZO_CHOROBAZAS1 = 'K35.8' AND ZO_ZNIECZ_OPIS = ?",
                         {Variant(key), Variant(std::string("Znieczulenie ogólne"))})
                  .AsInteger(),
              1);
    tr.Commit();
}

} // namespace
