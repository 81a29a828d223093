// The demonstration database as a user gets it: its doctor records a visit
// with a diagnosis, an NFZ service and a procedure that the NFZ checks
// accept, and every patient it holds has a valid PESEL.
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIdentyfikatory.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczenia.h"
#include "fDozodor.h"
#include "fProceduryDozodoru.h"
#include "fSwiadczenia.h"
#include "fSwiadczeniaDozodoru.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sPacjenci.h"
#include "prnZestawieniaDozodoru.h"
#include "prnHistoriaChoroby.h"
#include "sSwiadczenia.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"
#include "tSeekICD10.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class WizytaDemo : public test::DemoOfficeTest {
protected:
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        const Variant v = Value(sql, params);
        return v.IsNull() ? std::string() : v.AsString();
    }
    using Picture = std::function<void(QWidget*, const char*)>;
    // The doctor's visit of Helena Wójcik: found by PESEL, created, the RMUA
    // as insurance document, J06.9 from the ICD-10 look-up, saved, the
    // office's default NFZ service taken with OK in the services look-up,
    // an examination typed by its ICD-9 code on the procedures page.
    void RecordVisit(const Picture& picture = {})
    {
        auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        window->ActionList()->UpdateFormState(true, false);
        if (picture) {
            qeltest::WhenModal([&](QWidget* w) {
                auto* seek = qobject_cast<TskPacjenci*>(w);
                ASSERT_NE(seek, nullptr);
                seek->edNazwa->setText(QStringLiteral("Wójcik"));
                seek->Search();
                w->resize(900, 500);
                picture(w, "skPacjenci.png");
                seek->findChild<QPushButton*>("btnKoniec")->click();
            });
            window->Akcja("actSzukajPacjenta")->trigger();
        } else {
            window->PolePesel()->setFocus();
            SzukajPesel(QStringLiteral("56071412365"));
        }
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        window->ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();

        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_TRUE(rp.Active() && !rp.IsEmpty());
        if (rp.State() == TDataSetState::dsBrowse)
            rp.Edit();
        rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("U");
        rp.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("R");
        visit->UpdateFormState();
        auto* pick = visit->findChild<QToolButton*>("btnWybierzCHOROBAZAS1");
        ASSERT_NE(pick, nullptr);
        qeltest::WhenModal([&](QWidget* w) {
            auto* tree = qobject_cast<TtrSeekICD10*>(w);
            ASSERT_NE(tree, nullptr);
            if (picture) {
                tree->edNazwa->setText(QStringLiteral("zapalenie gardła"));
                w->resize(900, 600);
                picture(w, "trSeekICD10.png");
                tree->edNazwa->clear();
            }
            tree->edKod->setFocus();
            QTest::keyClicks(tree->edKod, "J069");
            QTest::keyClick(tree->edKod, Qt::Key_Return);
        });
        pick->click();
        EXPECT_EQ(rp.FieldByName("CHOROBAZAS1").AsString(), "J06.9");
        visit->UpdateFormState();
        ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();

        window->OdswiezStany();
        window->ActionList()->UpdateFormState(false, false);
        ASSERT_TRUE(window->Akcja("actSwiadczenia")->isEnabled());
        window->Akcja("actSwiadczenia")->trigger();
        auto* services = qobject_cast<TfrmSwiadczeniaDozodoru*>(window->FSwiadczenia.data());
        ASSERT_NE(services, nullptr) << Errors();
        services->UpdateFormState();
        std::vector<std::string> offered;
        qeltest::WhenModal([&](QWidget* w) {
            auto* seek = qobject_cast<TskSwiadczenia*>(w);
            ASSERT_NE(seek, nullptr);
            TQelClientDataSet* ds = seek->DataSet();
            ASSERT_NE(ds, nullptr);
            for (ds->First(); !ds->Eof(); ds->Next())
                offered.push_back(ds->FieldByName("SYMBOLSWIADCZENIA").AsString());
            ds->First();
            if (picture) {
                w->resize(1000, 500);
                picture(w, "skSwiadczenia.png");
            }
            seek->findChild<QPushButton*>("btnKoniec")->click();
        });
        services->actSzukaj->trigger();
        EXPECT_EQ(offered, std::vector<std::string>{"5.01.00.0000089"}) << "the office's default service";
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? AND WIZYTA = ?",
                        {Variant(obj->Pobyt()), Variant(obj->Wizyta())})
                      .AsInteger(),
                  1)
            << Errors();
        if (picture) {
            QApplication::processEvents();
            picture(window.get(), "frmSwiadczeniaDozodoru.png");
        }

        auto* page = qobject_cast<TfrmProceduryDozodoru*>(window->FProcedury.data());
        ASSERT_NE(page, nullptr);
        page->UpdateFormState();
        page->edSymbol->setText(QStringLiteral("89.00"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(page->edSymbol, &enter);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE H.POBYT = ? "
                        "AND H.WIZYTA = ? AND P.MKPM = '89.00'",
                        {Variant(obj->Pobyt()), Variant(obj->Wizyta())})
                      .AsInteger(),
                  1)
            << Errors();
        if (picture) {
            window->DockPageControl()->setCurrentWidget(page);
            QApplication::processEvents();
            picture(window.get(), "frmProceduryDozodoru.png");
        }
    }
};

} // namespace

// Every patient of a fresh demo has a PESEL whose date, sex digit and check
// digit agree.
TEST_F(WizytaDemo, EveryDemoPatientHasAValidPesel)
{
    Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT NAZWISKO, IMIE, PESEL FROM PACJENCI WHERE KLUCZ > 0 ORDER BY NAZWISKO");
    ResultSet rs = st.Open();
    std::vector<std::string> invalid;
    int patients = 0;
    while (rs.Next()) {
        ++patients;
        const std::string pesel = rs.Value(2).IsNull() ? std::string() : rs.Value(2).AsString();
        if (!PoprawnyPesel(pesel, false))
            invalid.push_back(rs.Value(0).AsString() + " " + rs.Value(1).AsString() + " " + pesel);
    }
    tr.Commit();
    EXPECT_GE(patients, 3);
    EXPECT_EQ(invalid, std::vector<std::string>{});
}

// LEKARZ finds a patient by PESEL, creates the visit, takes the RMUA as the
// insurance document, chooses the diagnosis in the ICD-10 look-up, saves,
// registers the office's default NFZ service and records an examination on
// the procedures page: the visit and its patient carry no NFZ error code.
TEST_F(WizytaDemo, ADoctorsVisitWithDiagnosisServiceAndProcedurePassesTheNfzChecks)
{
    RecordVisit();
    if (HasFatalFailure())
        return;
    obj->PobierzBledyNFZ();
    EXPECT_EQ(obj->BledyDlaNFZ_pacjent, "");
    EXPECT_EQ(obj->BledyDlaNFZ_wizyta, "");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                   {Variant(obj->Pobyt()), Variant(obj->Wizyta())}),
              "");
}

// A procedure's date shows in the page's format in its edit as in its grid
// ("yyyy-mm-dd HH:nn"), never as the stored timestamp with milliseconds;
// leaving the edit untouched changes nothing.
TEST_F(WizytaDemo, AProceduresDateShowsInTheFormatOfThePage)
{
    RecordVisit();
    if (HasFatalFailure())
        return;
    auto* page = qobject_cast<TfrmProceduryDozodoru*>(window->FProcedury.data());
    ASSERT_NE(page, nullptr);
    TQelClientDataSet* ds = page->grProcedury->DataSet();
    ASSERT_NE(ds, nullptr);
    const std::string expected = FormatDateTime("yyyy-mm-dd hh:nn", ds->FieldByName("DATA").AsDateTime());
    EXPECT_EQ(page->edData->text().toStdString(), expected);
    const int column = page->grProcedury->ColumnByFieldName("DATA");
    ASSERT_GE(column, 0);
    EXPECT_EQ(page->grProcedury->Model().DisplayText(ds->RecNo() - 1, column), expected);
    const TDataSetState before = ds->State();
    QMetaObject::invokeMethod(page->edData, "editingFinished");
    EXPECT_EQ(ds->State(), before) << "the shown text is no edit";
}

// The main screens as a user of the demo sees them, pictured on the way
// through a visit (only when pictures are asked for).
TEST_F(WizytaDemo, Pictures)
{
    if (!std::getenv("QEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "no pictures asked for";
    RecordVisit([](QWidget* w, const char* name) { EXPECT_TRUE(qeltest::SaveScreenshot(w, name)); });
    if (HasFatalFailure())
        return;
    auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
    window->PokazWizyte();
    visit->Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(visit->Kontrolka("tsRozpoznanie"));
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "dozodor-rozpoznanie.png"));
    visit->GlownaStrona();
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "dozodor-wizyta.png"));

    window->OdswiezStany();
    window->ActionList()->UpdateFormState(false, false);
    window->PozycjaMenu("actDrukHistoriiChoroby")->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr) << Errors();
    ASSERT_TRUE(prn->SelectReport("HCH"));
    prn->RunReport();
    prn->ShowPreview();
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "dozodor-historia-choroby.png"));

    window->ActionList()->UpdateFormState(false, false);
    window->Akcja("actZestawieniaDozodoru")->trigger();
    ASSERT_FALSE(window->prnZestawienia.isNull()) << Errors();
    ASSERT_TRUE(window->prnZestawienia->SelectReport("RPR"));
    window->prnZestawienia->RunReport();
    window->prnZestawienia->ShowPreview();
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "prnZestawieniaDozodoru_RPR.png"));
}

// "Wyczyść" ends the patient's service and touches nothing else: the
// statistics printout stays open.
TEST_F(WizytaDemo, ClearingThePatientKeepsTheStatisticsPrintoutOpen)
{
    window->ActionList()->UpdateFormState(true, false);
    window->Akcja("actZestawieniaDozodoru")->trigger();
    ASSERT_FALSE(window->prnZestawienia.isNull()) << Errors();
    window->PolePesel()->setFocus();
    SzukajPesel(QStringLiteral("91022867870"));
    ASSERT_GT(obj->Pacjent(), 0) << Errors();
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(window->Akcja("actWyczyscWizyte")->isEnabled());
    window->Akcja("actWyczyscWizyte")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_FALSE(window->prnZestawienia.isNull());
}

// The visit form closes with its "Zamknij" and with its tab's close
// button: the patient's service ends, and "Pokaż" brings the form back.
TEST_F(WizytaDemo, ClosingTheVisitFormEndsTheServiceAndShowBringsItBack)
{
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "tab" : "Zamknij");
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QStringLiteral("91022867870"));
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        visit->UpdateFormState();
        if (tab) {
            QTabWidget* pages = window->DockPageControl();
            emit pages->tabCloseRequested(pages->indexOf(visit));
        } else {
            auto* zamknij = visit->findChild<QPushButton*>("btnKoniec");
            ASSERT_NE(zamknij, nullptr);
            EXPECT_EQ(zamknij->text(), QStringLiteral("Zamknij"));
            zamknij->click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->FDozodor.isNull()) << "the visit form is closed";
        EXPECT_EQ(obj->Pacjent(), 0) << "the patient's service ended";
        window->ActionList()->UpdateFormState(true, false);
        window->Akcja("actPokazWizyte")->trigger();
        ASSERT_FALSE(window->FDozodor.isNull());
        EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FDozodor.data());
    }
}

// On the demo (care-card definitions, a documents database) the visit form
// offers "Karty pacjenta", "Dołącz wizytę do karty pacjenta" and
// "Załączniki", the procedures page "Załączniki"; a saved visit joins the
// patient's care card once.
TEST_F(WizytaDemo, CareCardsAndAttachmentsAreOfferedAndAVisitJoinsTheCardOnce)
{
    auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
    ASSERT_NE(visit, nullptr);
    auto* page = qobject_cast<TfrmProceduryDozodoru*>(window->FProcedury.data());
    ASSERT_NE(page, nullptr);
    for (const char* nazwa : {"actKartaPacjenta", "actDolaczDoKarty", "actZalaczniki"})
        EXPECT_TRUE(visit->Oferowana(visit->Akcja(nazwa))) << nazwa;
    EXPECT_TRUE(page->Oferowana(page->actZalaczniki));

    const std::int64_t pacjent =
        Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '91022867870'").AsInteger();
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (900, ?, 'D', 1, CURRENT_DATE)",
         {Variant(pacjent)});
    window->ActionList()->UpdateFormState(true, false);
    window->PolePesel()->setFocus();
    SzukajPesel(QStringLiteral("91022867870"));
    ASSERT_EQ(obj->Pacjent(), pacjent) << Errors();
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
    visit->UpdateFormState();
    if (visit->GetFormState("EDIT")) {
        ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
    }
    visit->UpdateFormState();
    ASSERT_TRUE(visit->Akcja("actDolaczDoKarty")->isEnabled());
    ASSERT_TRUE(visit->Akcja("actDolaczDoKarty")->Execute()) << Errors();
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.back(), "Dołączono wizytę do karty pacjenta");
    const std::int64_t id = obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    EXPECT_EQ(Text("SELECT LIST(KARTA || ':' || TYP || ':' || WYKONANIE || ':' || DOZODOR) FROM SKLADNIKI_KARTYPAC"),
              "900:DB:" + std::to_string(id) + ":" + std::to_string(obj->Zaklad()));
    try {
        visit->Akcja("actDolaczDoKarty")->Execute();
        ADD_FAILURE() << "a visit joins a card once";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Wizyta jest już dołączona do karty");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC").AsInteger(), 1);
}

// "Pacjent szpitala" without the hospital's ward stays says so each time
// and leaves no look-up window behind.
TEST_F(WizytaDemo, HospitalPatientLookUpLeavesNoWindowBehind)
{
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(window->Akcja("actPacjentSzpitala")->isEnabled());
    // The look-up opens modally each time and is closed by the user.
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        qeltest::WhenModal([&](QWidget* w) {
            ++shown;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        window->Akcja("actPacjentSzpitala")->Execute();
    }
    EXPECT_EQ(shown, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int left = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("skPobytyStatystyki"))
            ++left;
    EXPECT_EQ(left, 0);
}

// The visit form of the demo office shows each page once: the visit's pages,
// the examination's forms and the patient's own form.
TEST_F(WizytaDemo, TheVisitFormShowsEachPageOnce)
{
    auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
    ASSERT_NE(visit, nullptr);
    window->ActionList()->UpdateFormState(true, false);
    window->PolePesel()->setFocus();
    SzukajPesel(QStringLiteral("91022867870"));
    ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
    visit->UpdateFormState();
    std::vector<std::string> pages;
    const QTabWidget* strony = visit->Kontrolka<QTabWidget>("pcStrony");
    for (int i = 0; i < strony->count(); ++i)
        if (strony->isTabVisible(i))
            pages.push_back(strony->tabText(i).toStdString());
    EXPECT_EQ(pages, (std::vector<std::string>{"Dane przyjęciowe", "Rozpoznanie", "Obserwacje lekarskie",
                                                "ICF, nowotwory, uwagi", "Zakresy porad", "Badanie ogólne",
                                                "Skala objawów", "Dane stałe pacjenta"}));
}
