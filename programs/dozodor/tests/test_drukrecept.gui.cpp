// The prescription printout in the running office on the demonstration
// database: the demo doctor's visit with a prescription, printed as the
// prescriptions form's "Drukuj" opens it, docked in the main window, and
// marked printed after the paper form.
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dRecepty.h"
#include "fDozodor.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "prnRecepty.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class DrukReceptDemo : public test::DemoOfficeTest {
protected:
    // The demo doctor's visit of a demo patient with one prescription of
    // two items, as the prescriptions form leaves it.
    void VisitWithPrescription()
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QStringLiteral("56071412365"));
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        window->ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        if (visit->GetFormState("EDIT")) {
            ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
        }
        const std::int64_t klucz = Value("SELECT KLUCZ FROM DAJ_NAGLOWEKRECEPTY").AsInteger();
        Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, TYPRECEPTY, "
             "DATAWYSTAWIENIA, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA, NUMER, NR_NFZ) VALUES (?, 1, ?, ?, ?, "
             "?, ?, '8', CURRENT_TIMESTAMP, '56071412365', 'P', '07', 'X', '0107000000000000012386', 123)",
             {Variant(klucz), Variant(obj->Pacjent()), Variant(obj->Pobyt()), Variant(obj->Zaklad()),
              Variant(obj->Wizyta()), Variant(static_cast<std::int64_t>(window->Program().UserKey()))});
        int poz = 1;
        for (const char* lek : {"Amoxicillin 500 mg, 16 kaps.", "Paracetamol 500 mg, 20 tabl."})
            Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, ODPLATNOSC) "
                 "VALUES (?, ?, ?, ?, '1', 'op.', '1 tabl. 3 x dziennie', '100')",
                 {Variant(klucz), Variant(poz++), Variant(obj->Pobyt()), Variant(lek)});
        recepta_ = klucz;
        auto* nazwany = obj->GetQelObjectAs<ModulNazwany<TdmRecepty>>("dmRecepty");
        ASSERT_NE(nazwany, nullptr);
        nazwany->modul->ReceptyPacjentaOtworz(*obj, true, "N", true, false, false);
    }
    // "Drukuj" of the prescriptions form: the printout over the visit.
    TprnRecepty* Drukuj()
    {
        DrukujReceptyWizyty(window.get(), *obj);
        QApplication::processEvents();
        return qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
    }

    std::int64_t recepta_ = 0;
};

} // namespace

TEST_F(DrukReceptDemo, ThePrintoutOpensDockedOverTheVisitAndMarksThePaperForm)
{
    EXPECT_TRUE(FormFactoryRegistered("TprnRecepty"));
    VisitWithPrescription();
    if (HasFatalFailure())
        return;
    TprnRecepty* prn = Drukuj();
    ASSERT_NE(prn, nullptr) << Errors();
    EXPECT_GE(window->DockPageControl()->indexOf(prn), 0) << "docked as a page of the main window";
    EXPECT_EQ(window->DockPageControl()->currentWidget(), prn);
    EXPECT_TRUE(prn->CanPrint()) << "the demo doctor prints";
    ASSERT_TRUE(prn->SelectReport("RC1"));
    const std::string plik = test::PrivateTempDir() + "/recepta-demo.pdf";
    prn->ExportPdf(plik);
    EXPECT_EQ(prn->Prepared().PageCount(), 1) << Errors();
    EXPECT_EQ(Value("SELECT WYDRUKOWANA FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(recepta_)}).AsString(), "T");
    std::filesystem::remove(plik);
    // The same one window for a second "Drukuj".
    EXPECT_EQ(Drukuj(), prn);
}

// The printout's preview as the doctor sees it (only when pictures are asked
// for).
TEST_F(DrukReceptDemo, Pictures)
{
    if (!std::getenv("QEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "no pictures asked for";
    VisitWithPrescription();
    if (HasFatalFailure())
        return;
    TprnRecepty* prn = Drukuj();
    ASSERT_NE(prn, nullptr) << Errors();
    ASSERT_TRUE(prn->SelectReport("RC1"));
    prn->RunReport();
    prn->ShowPreview();
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "prnRecepty_RC1.png"));
}
