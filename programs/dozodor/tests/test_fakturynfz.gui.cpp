// The office opens "Faktury NFZ" by name as the sales invoice form will,
// with the form's services as the parameter object (the test host stands in
// for the form): both captions, the contract and template chosen, the
// question, and the invoice created and posted in one go.
#include "HostFakturyNFZ.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "gFakturyNFZ.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Each test opens the modal dialog through Otworz, which queues a callback, blocks until the
// dialog closes and returns its result. SetUp seeds one contract and one invoice template, so the
// expected names, template keys and enabled states follow from those two rows. The host outlives
// each dialog, which lets the first test read the created document after closing and open a
// correction of it. The second test runs a table of choices and compares visibility as a string of
// digits.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class FakturyNfzInTheOffice : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        // The order counts: the unit, the user and the seeded rows must exist before the window
        // starts and JAN logs in.
        OpenDatabaseWithUnit(501);
        AddLoginUser(601, "JAN", "Jan", "Kowalski");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '06-26-040', 2026, '07')");
        // Template 7 is for month 3 of contract 40, the same month and year the host and Otworz
        // pass, so the dialog can offer it.
        Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
             "TYP_DOKUMENTU, TYP_RACH_NFZ) VALUES (1, 1, 40, 3, 7, 1, '1')");
        StartWindow();
        window->show();
        LoginAs("JAN");
        host = std::make_unique<HostFakturyNFZ>(*dmSystem(), 2026, 3);
    }
    void TearDown() override
    {
        // The host was built on dmSystem(), so it goes before the base class tears the office
        // down. Left to the fixture's destructor, it would be destroyed only after that.
        host.reset();
        DozodorWindowTest::TearDown();
    }
    bool Otworz(int rodzaj, const std::function<void(TdlgFakturyNFZ&)>& w)
    {
        // Registered before the dialog is executed, because that call does not return while the
        // dialog is open. A failed ASSERT here leaves only the callback, not the test.
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<TdlgFakturyNFZ*>(widget);
            ASSERT_NE(d, nullptr);
            w(*d);
        });
        DialogOptions o;
        o.masterForm = window.get();
        o.paramObject = host.get();
        // Year, month and kind, in that order; kind 1 is an invoice and 2 a correction.
        o.args = {Arg(2026), Arg(3), Arg(rodzaj)};
        return ExecuteDialogByName("TdlgFakturyNFZ", o, "Faktury NFZ");
    }
    std::unique_ptr<HostFakturyNFZ> host;
};

TEST_F(FakturyNfzInTheOffice, TheInvoiceIsCreatedFromTheContractsTemplate)
{
    ASSERT_TRUE(DialogFactoryRegistered("TdlgFakturyNFZ"));
    const std::string marzec = TQelProgram::Current()->ProgramParams().ReadAsString("Miesiace", "3", "");
    // A correction: its caption, nothing to correct yet.
    EXPECT_FALSE(Otworz(2, [&](TdlgFakturyNFZ& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Korekty faktur NFZ - 2026 " + marzec);
        EXPECT_FALSE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(d.OpisFakturyOrg->isVisibleTo(&d));
        EXPECT_FALSE(d.cbxReczna->isVisibleTo(&d));
        d.btnCancel->click();
    }));
    // Answers are used in order: the first OK click gets false, the second true.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true}, false);
    SetUserInteraction(interaction);
    EXPECT_TRUE(Otworz(1, [&](TdlgFakturyNFZ& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Faktury NFZ - 2026 " + marzec);
        EXPECT_EQ(d.Umowa->GetName(), "06-26-040.0 : ");
        // Template 7, bill type 1, and an empty last part because the seeded row has no
        // SZABLON_KOR.
        EXPECT_EQ(d.SzablonRachunku->GetValue(), "7/1/");
        EXPECT_EQ(d.SzablonRachunku->GetName(), "7; typ rachunku : 1");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_FALSE(d.OpisFakturyOrg->isVisibleTo(&d));
        // Declined: nothing written, the dialog stays.
        d.btnOK->click();
        EXPECT_TRUE(d.isVisible());
        d.btnOK->click();
    }));
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy utworzyć fakturę ?", "Czy utworzyć fakturę ?"}));
    // Two clicks on OK but one posting, since the declined question stops before anything is
    // created.
    EXPECT_EQ(host->dekretacje, 1);
    EXPECT_EQ(host->DokumentyKsiegowe().FieldByName("SZABLON_RACH_NFZ").AsInteger(), 7);
    EXPECT_EQ(host->DokumentyKsiegowe().FieldByName("KAPITACJA").AsString(), "N");
    const std::int64_t faktura = host->DokumentyKsiegowe().FieldByName("KLUCZ").AsInteger();

    // A correction template of the invoiced one: the invoice is found.
    Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, SZABLON_KOR, "
         "TYP_DOKUMENTU, TYP_RACH_NFZ) VALUES (2, 1, 40, 3, 8, 7, 2, '1')");
    EXPECT_FALSE(Otworz(2, [&](TdlgFakturyNFZ& d) {
        EXPECT_EQ(d.SzablonRachunku->GetName(), "8; typ rachunku : 1 (org.: 7) m-c: " + AccountingMonthName(3));
        // Template 8 names 7 in SZABLON_KOR, and the posted invoice carries 7 in SZABLON_RACH_NFZ,
        // which links the two. With invoice key 15 the text would be "FNFZ/15/2026(rachunek: 7)".
        EXPECT_EQ(d.OpisFakturyOrg->text().toStdString(), "FNFZ/" + std::to_string(faktura) + "/2026(rachunek: 7)");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        d.btnCancel->click();
    }));
}

// The controls shown for each kind and choice, and the data-complete state
// with the chosen template (an invoice) or without it.
TEST_F(FakturyNfzInTheOffice, VisibilityAndTheDataCompleteStateFollowTheChoices)
{
    // One combination of choices with its expected outcome. The adjacent literals join into seven
    // digits, so "0110" "0" "1" "1" is "0110011": template label and combo, transport choice and
    // manual checkbox shown, the rest hidden.
    struct Case {
        int rodzaj;
        const char *kapitacja, *transport;
        bool uzupelniajaca;
        // LOryginal+OpisFakturyOrg, LSzablonRachunku, SzablonRachunku, SzablonTransportu,
        // plik (label, combo, check), LTransportPOZ+TransportPOZ, cbxReczna+cbxFktUzupelniajaca; DATA_EXISTS
        const char* widoczne;
        // Expected state of acnUtworz. The supplementary row is complete with no template shown,
        // while both correction rows stay incomplete because only an invoice template is seeded.
        bool dane;
    } cases[] = {
        {1, "N", "N", false, "0110" "0" "1" "1", true},
        {1, "N", "T", false, "0101" "0" "1" "1", false},
        {1, "N", "N", true, "0000" "0" "1" "1", true},
        {1, "D", "N", false, "0110" "0" "0" "1", false},
        {1, "T", "N", false, "0000" "1" "0" "1", false},
        {2, "N", "N", false, "1110" "0" "1" "0", false},
        {2, "T", "N", false, "1000" "1" "0" "0", false},
    };
    for (const Case& c : cases) {
        // Names the failing row, for example "1NNU" for the supplementary one.
        SCOPED_TRACE(std::to_string(c.rodzaj) + c.kapitacja + c.transport + (c.uzupelniajaca ? "U" : ""));
        Otworz(c.rodzaj, [&](TdlgFakturyNFZ& d) {
            d.Kapitacja->SetValue(c.kapitacja);
            d.TransportPOZ->SetValue(c.transport);
            d.cbxFktUzupelniajaca->setChecked(c.uzupelniajaca);
            // Called once after all three choices are set, so the checks below see the whole
            // combination.
            d.KapitacjaChange();
            // Visibility relative to the dialog, so the digit does not depend on the dialog itself
            // being on screen.
            auto v = [&](QWidget* w) { return w->isVisibleTo(&d) ? '1' : '0'; };
            std::string widoczne;
            widoczne += v(d.LOryginal);
            widoczne += v(d.LSzablonRachunku);
            widoczne += v(d.SzablonRachunku);
            widoczne += v(d.SzablonTransportu);
            widoczne += v(d.PlikRozliczenia);
            widoczne += v(d.TransportPOZ);
            widoczne += v(d.cbxReczna);
            EXPECT_EQ(widoczne, c.widoczne);
            // Controls sharing a digit are compared with their partner, so a label shown without
            // its field fails even when the digits match.
            EXPECT_EQ(d.OpisFakturyOrg->isVisibleTo(&d), d.LOryginal->isVisibleTo(&d));
            EXPECT_EQ(d.LPlikRozliczenia->isVisibleTo(&d), d.PlikRozliczenia->isVisibleTo(&d));
            EXPECT_EQ(d.OpisPoprPlikuRozliczenia->isVisibleTo(&d), d.PlikRozliczenia->isVisibleTo(&d));
            EXPECT_EQ(d.LTransportPOZ->isVisibleTo(&d), d.TransportPOZ->isVisibleTo(&d));
            EXPECT_EQ(d.cbxFktUzupelniajaca->isVisibleTo(&d), d.cbxReczna->isVisibleTo(&d));
            EXPECT_EQ(d.acnUtworz->isEnabled(), c.dane);
            d.btnCancel->click();
        });
    }
}

} // namespace
