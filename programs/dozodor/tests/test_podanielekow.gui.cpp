// Dozodor offers the drug tab by name: docked into a page control of its
// owner with the session's visit finance object, over the program's stand-in
// warehouse, it opens empty and refuses new drugs with the stand-in message.
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "fFarmakoterapiaOperacji.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeDrugTab : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddLoginUser(kJan, "JAN", "Jan", "Kowalski");
        Grant(kJan, "DOZODORY", "WIZYTY", kUnit, "NEW");
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        if (form)
            TqelForm::CloseExternally(form.data());
        delete form.data();
        pages.reset();
        DozodorWindowTest::TearDown();
    }
    FormRef<TqelForm> form;
    std::unique_ptr<QTabWidget> pages = std::make_unique<QTabWidget>();
};

TEST_F(OfficeDrugTab, TheProgramDocksItByNameIntoItsOwnersPagesOverTheStandInWarehouse)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmFarmakoterapiaOperacji"));
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (77, 'Nowak', 'Anna')");
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ) "
         "VALUES (700, 77, 0, ?, 1, CURRENT_TIMESTAMP, 'O', 'B')",
         {Variant(kUnit)});
    obj->dmHistoria().HistoriaOtworz(700);
    FormOptions options;
    options.paramObject = &obj->objFinanse();
    options.dockSite = pages.get();
    options.unitKey = kUnit;
    options.unitName = "Gabinet A";
    options.masterForm = window.get();
    ASSERT_NO_THROW(ExecuteFormByName("TfrmFarmakoterapiaOperacji", form, options, "Podanie leków"));
    auto* tab = qobject_cast<TfrmFarmakoterapiaOperacji*>(form.data());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(tab)).toStdString(), "Podanie leków");
    EXPECT_TRUE(tab->Dane()->Dokumenty().PozycjaObrotu().IsEmpty());
    // The owner hands its may-edit state by name and reruns the states.
    ASSERT_TRUE(tab->setProperty("CanEdit", true) || tab->property("CanEdit").toBool());
    tab->UpdateFormState();
    ASSERT_TRUE(tab->actPONowa->isEnabled());
    tab->actPONowa->trigger();
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Funkcja jeszcze niedostępna : Podanie leków");
    tab->setProperty("CanEdit", false);
    tab->UpdateFormState();
    EXPECT_FALSE(tab->actPONowa->isEnabled());
}

} // namespace
