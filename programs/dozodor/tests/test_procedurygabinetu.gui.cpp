// Dozodor's procedures page on a database made by the updater's scripts:
// the program offers it by name for the office choice to dock, and docked on
// the window's session object it records a procedure of the session's visit
// and reads the PACS kinds of the chosen office.
#include "QelDateTime.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "fProceduryDozodoru.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeProcedures : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
             {Variant(std::string("[Domyslne]\r\nBezKontroliDaty=T\r\n[DefinicjePACS]\r\n.[PIXEL]\r\n"
                                  ".NAZWA=Pixel\r\n")),
              Variant(kUnit)});
        AddLoginUser(kJan, "JAN", "Jan", "Kowalski");
        Grant(kJan, "DOZODORY", "WIZYTY", kUnit, "NEW");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (77, 'Nowak', 'Anna', '80010112345')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (901, 'Badanie', '89.00', 'B')");
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        if (form)
            TqelForm::CloseExternally(form.data());
        delete form.data();
        DozodorWindowTest::TearDown();
    }
    FormRef<TqelForm> form;
};

TEST_F(OfficeProcedures, TheOfficeDocksThePageByNameAndItRecordsTheVisitsProcedures)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmProceduryDozodoru"));
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    FormOptions options;
    options.paramObject = obj;
    options.unitKey = kUnit;
    options.unitName = "Gabinet A";
    options.masterForm = window.get();
    options.releaseAfterClose = true;
    ASSERT_NO_THROW(ExecuteFormByName("TfrmProceduryDozodoru", form, options, "Procedury"));
    auto* page = qobject_cast<TfrmProceduryDozodoru*>(form.data());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->DockSite.data(), window->DockPageControl());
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
    QCoreApplication::processEvents();
    page->UpdateFormState();
    EXPECT_TRUE(page->actNowaProcedura->isEnabled());
    page->edSymbol->setText("89.00");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page->edSymbol, &enter);
    EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM HISTORIA WHERE PACJENT = 77 AND PROCEDURA = 901 AND ZAKLAD = ? "
                             "AND POBYT = ? AND WIZYTA = ? AND ILOSC = 1 AND RODZAJ = 'B'",
                         {Variant(kUnit), Variant(obj->Pobyt()), Variant(obj->Wizyta())})
                  .AsInteger(),
              1);
    tr.Commit();
}

} // namespace
