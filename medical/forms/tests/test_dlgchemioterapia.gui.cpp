// The chemotherapy dialogs on a database made by the updater's scripts: the
// drug given with its purchase invoices, and the accommodation periods with
// the performance score.
#include "dlgChemioterapia.h"

#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Runs the modal dialogs against a register database and records their messages. No form
// environment is installed here, since the tests call the dialog functions directly.
class Dialogs : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The replaced interaction is kept and put back in TearDown(), so other tests in the same
        // program are not left with this one's recorder.
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Dialogs, DrugGivenIsChosenAtOnceWithItsInvoices)
{
    // The rows below form a chain: the drug, one stock lot of it, a purchase document with one
    // unit and an issue document with two units for this patient and stay. The service at the end
    // covers the issue date, 4 June, with its range of 3 to 7 June.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NIP) VALUES (1, 'Hurt', 'Hurtownia', '123')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, CHEMIOTERAPIA, ILOSC_J_MIARY) VALUES (50, 'Cytostatyk', 'T', 100)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, SERIA) VALUES (201, 50, 'S1')");
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, FIRMA, FAKTURA, TYP_DOKUM, DATA_WYST, PRZYCH_ROZCH) VALUES "
         "(1, 1, 'FV/1', 'PZ', '2024-05-01', '+')");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, ILOSC, CENA, PRZYCH_ROZCH) VALUES "
         "(11, 1, 201, 1, 1, 200, '+')");
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, TYP_DOKUM, DATA_WYST, PRZYCH_ROZCH) VALUES (7, 'RW', '2024-06-04', '-')");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, ILOSC, DAWKA, ZUZYCIE, PACJENT, "
         "POBYT, PRZYCH_ROZCH) VALUES (17, 7, 201, 1, 2, 1, 1, 1, 100, '-')");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, DATA_OD, DATA_DO) "
         "VALUES (1, 1, 100, 10, 1, 7, '2024-06-03', '2024-06-07')");
    TdmSwiadczeniaPacjenta sp(*system_);
    // The service has to be open before the dialog is called, because the dialog receives nothing
    // but this data module.
    sp.SwiadczeniaPacjentaOtworz(1);
    // The callback is registered first, since WybierzProduktChemii() below does not return while
    // its dialog is open. It works on the locals by reference, which are still alive at that time.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPobierzFakturyChemioterapii*>(w);
        // A failed ASSERT leaves the callback only, and the test function itself continues.
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Pobranie produktu leczniczego i listy faktur zakupu");
        EXPECT_EQ(dlg->cbProdukt->currentText().toStdString(), "Cytostatyk");
        EXPECT_EQ(dlg->lblPodano->text().toStdString(), "200");
        // The row count is asserted before the cell is read, because item() returns nullptr for a
        // cell that does not exist.
        ASSERT_EQ(dlg->grdFaktury->rowCount(), 1);
        EXPECT_EQ(dlg->grdFaktury->item(0, 0)->text().toStdString(), "FV/1");
        // One unit bought, two given.
        EXPECT_NE(dlg->mmUwagi->toPlainText().toStdString().find("Pobrano mniej niż podano pacjentowi"),
                  std::string::npos);
        // The shortage of one unit against two is a remark and no obstacle: the choice can still
        // be confirmed.
        EXPECT_TRUE(dlg->acnOK->isEnabled());
        // Closes the dialog, which lets the waiting call below return true.
        dlg->btnOK->click();
    });
    EXPECT_TRUE(WybierzProduktChemii(sp));
    // The results outlive the dialog: the key of the chosen product is remembered, and its invoice
    // stays in the data module's dataset.
    EXPECT_EQ(50, OstatniProduktChemii());
    EXPECT_EQ(1, sp.FakturyZakupuWstepnie.RecordCount());
}

TEST_F(Dialogs, AccommodationPeriodsAreCheckedAndHandedBack)
{
    // One period is passed in, with place code "1" and 3 to 4 June. The list and the score are
    // both input and output of the dialog.
    std::vector<TDaneZakwaterowania> lista = {{"1", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 4)}};
    std::string ocena = "2";
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgZakwaterowanie*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Dane zakwaterowania w chemio i radioterapii ");
        EXPECT_EQ(dlg->Ocena(), "2");
        EXPECT_EQ(dlg->grdOkresy->rowCount(), 1);
        // The grid shows the description of the place and not its code "1".
        EXPECT_EQ(dlg->grdOkresy->item(0, 0)->text().toStdString(), "pomieszczenia podmiotu leczniczego");
        // A new period starts with the service's dates; no place code is refused.
        dlg->Dodaj();
        EXPECT_EQ(FromQDate(dlg->deOd->date()), EncodeDate(2024, 6, 3));
        EXPECT_THROW(dlg->ZapiszOkres(), std::exception);
        // The entry is looked up by the code stored as its data, so the test does not depend on
        // the order of the list.
        dlg->cbKodMiejsca->setCurrentIndex(dlg->cbKodMiejsca->findData(QStringLiteral("2")));
        dlg->deDo->setDate(ToQDate(EncodeDate(2024, 6, 8)));
        // The exception is caught by hand because its text is compared as well. EXPECT_THROW above
        // checks the type alone.
        try {
            dlg->ZapiszOkres();
            ADD_FAILURE() << "a period beyond the service accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Okres zakwaterowania wykracza poza okres świadczenia");
        }
        // The last day of the service, 7 June, is still inside the range, while 8 June was one day
        // too late. The place code chosen before the refusal is kept.
        dlg->deDo->setDate(ToQDate(EncodeDate(2024, 6, 7)));
        dlg->ZapiszOkres();
        EXPECT_EQ(dlg->grdOkresy->rowCount(), 2);
        dlg->cbOcena->setCurrentIndex(1);
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "dlgZakwaterowanie.png"));
        dlg->btnOK->click();
    });
    // The end of the service is passed before its start. The start carries a time, 0.4 of a day or
    // 09:36, and the new period must still begin on plain 3 June.
    EXPECT_TRUE(PodajDaneZakwaterowania(lista, ocena, EncodeDate(2024, 6, 7), EncodeDate(2024, 6, 3) + 0.4));
    ASSERT_EQ(2u, lista.size());
    // The added period follows the one passed in, and the score has changed from "2" to the "1"
    // picked in the dialog.
    EXPECT_EQ("2", lista[1].vKod);
    EXPECT_EQ(EncodeDate(2024, 6, 7), lista[1].vKoniec);
    EXPECT_EQ("1", ocena);
}

} // namespace
