// Dozodor offers the visit's care cards by name: on the window's session
// object with the office variant the card form opens for the visit's
// patient, under the office's rights, with the printout and the
// previous-visit memo offered by name as well.
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "fKartaPacjenta.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeCareCards : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddOfficeDoctor(kJan, kUnit);
        Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = ?", {Variant(kJan)});
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (77, 'Nowak', 'Anna', '80010112345')");
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (50, 'Cukrzyca', 'P')");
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

TEST_F(OfficeCareCards, TheVisitsCareCardsOpenByNameForItsPatient)
{
    for (const char* name : {"TfrmKartaPacjenta", "TprnKartaPacjenta", "TfrmPoprzedniPobytMemo"})
        EXPECT_TRUE(FormFactoryRegistered(name)) << name;
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    obj->UtworzWizyteDozodoru(77, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    FormOptions options;
    options.floating = true;
    options.paramObject = obj;
    options.unitKey = kUnit;
    options.masterForm = window.get();
    options.args = {Arg(std::string("B"))};
    ASSERT_NO_THROW(ExecuteFormByName("TfrmKartaPacjenta", form, options, "Karty pacjenta"));
    auto* karta = qobject_cast<TfrmKartaPacjenta*>(form.data());
    ASSERT_NE(karta, nullptr);
    ASSERT_TRUE(karta->Installed()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_EQ(karta->Pacjent, 77);
    EXPECT_EQ(karta->dmPacjenci()->Pacjenci.FieldByName("NAZWISKO").AsString(), "Nowak");
    // A doctor works under the visits' right of the office (no care-card
    // right was granted).
    EXPECT_TRUE(karta->GetUserState("NEW"));
    EXPECT_TRUE(karta->GetUserState("HISTORIACHOROBY")) << "always for a doctor";
    karta->UpdateFormState();
    EXPECT_TRUE(karta->actKUtworz->isEnabled());
    EXPECT_FALSE(karta->actWykonanie->isEnabled()) << "no card yet";
}

} // namespace
