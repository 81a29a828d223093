// The "Kartoteki" menu of Dozodor: the three registers open docked, and a
// firm found from the firm register carries its commands (both check
// histories, the firm's units in edit mode).
#include "QelReportForm.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "QelOpenData.h"
#include "QelFirebird.h"
#include "dDataBase.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "pOsoby.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>

using namespace qel;

namespace {

// Runs the main window on a temporary database that holds one login user and one firm, with more
// firms added where a test needs them. The fixture fills the tables and starts the window without
// logging in, so each test logs in itself and can look at the state on both sides of the login.
// The tests then trigger menu items and form actions and compare the open forms, the datasets, the
// report owner and an exported PDF with the seeded rows. Firm 7 is the row they share.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;

class Kartoteki : public qel::test::DozodorWindowTest {
protected:
    // The rows go in before the window starts, and the login is left to the tests because one of
    // them checks the menu while nobody is logged in.
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddLoginUser(601, "JAN", "Jan", "Kowalski");
        Grant(601, "DOZODORY", "WIZYTY", kUnit, "NEW");
        for (const char* right : {"OSOBY", "FIRMY", "ZAKLADY"})
            Grant(601, "KARTOTEKI", right, 0, "NEW");
        // The town is the one address field filled, which is why the report owner's address later
        // comes out as plain "Kraków".
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, ADRMIEJSCOWOSC) VALUES (7, 'Apteka Pod Lipą', '526-025-02-74', "
             "'Kraków')");
        // One VAT check and no account check: the two histories must therefore show 1 and 0 rows.
        Exec("INSERT INTO TESTY_VAT (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ) VALUES (7, '2024-03-17 10:00:00', "
             "'2024-03-17', 'Podmiot jest czynnym podatnikiem VAT')");
        StartWindow();
        window->show();
    }
    // Matches the exact menu text and gives nullptr when nothing fits. Callers trigger the result
    // directly, so the test first asserts that the three texts are found.
    QAction* Item(const QString& text)
    {
        for (QAction* a : window->MenuKartotek()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(Kartoteki, TheMenuOpensTheRegistersAndAFirmFoundCarriesItsCommands)
{
    EXPECT_FALSE(window->MenuKartotek()->isEnabled());
    LoginAs("JAN");
    ASSERT_TRUE(window->MenuKartotek()->isEnabled());
    for (const char* text : {"Kartoteka osobowa", "Kartoteka firm", "Jednostki organizacyjne"})
        ASSERT_NE(Item(text), nullptr) << text;

    Item("Kartoteka osobowa")->trigger();
    ASSERT_FALSE(window->frmKartotekaOsobowa.isNull());
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->frmKartotekaOsobowa.data());
    EXPECT_EQ(window->frmKartotekaOsobowa->windowTitle(), "Kartoteka osobowa");
    Item("Jednostki organizacyjne")->trigger();
    ASSERT_FALSE(window->frmZaklady.isNull());
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->frmZaklady.data());
    EXPECT_EQ(window->frmZaklady->windowTitle(), "Jednostka organizacyjna");

    Item("Kartoteka firm")->trigger();
    ASSERT_FALSE(window->frmFirmy.isNull());
    auto* firmy = window->frmFirmy.data();
    EXPECT_EQ(window->DockPageControl()->currentWidget(), firmy);
    EXPECT_EQ(firmy->windowTitle(), "Kartoteka firm");
    // The history command depends on a fetched firm, not on the register being open; the same
    // action is checked again after Pobierz.
    EXPECT_FALSE(firmy->actHistoriaVat->isEnabled()) << "no firm yet";
    // Searching with no condition entered has to list the single seeded firm.
    ASSERT_TRUE(firmy->actSzukaj->Execute());
    ASSERT_FALSE(firmy->skFirmy.isNull());
    EXPECT_TRUE(firmy->GetFormState("SEEKING"));
    ASSERT_EQ(firmy->skFirmy->Grid()->rowCount(), 1);
    // The row is made current before Pobierz, which loads that firm into the form's own dataset.
    firmy->skFirmy->Grid()->setCurrentCell(0, 0);
    firmy->skFirmy->Pobierz();
    EXPECT_EQ(firmy->dmFirmy()->Firmy.FieldByName("NAZWA").AsString(), "Apteka Pod Lipą");
    EXPECT_TRUE(firmy->actHistoriaVat->isEnabled());
    // A firm that was just fetched has no changes, so there is nothing to save.
    EXPECT_FALSE(firmy->actZapisz->isEnabled());

    firmy->actHistoriaVat->trigger();
    ASSERT_FALSE(firmy->skTestyVat.isNull());
    EXPECT_EQ(firmy->skTestyVat->Grid()->rowCount(), 1);
    firmy->actHistoriaKont->trigger();
    ASSERT_FALSE(firmy->skTestyKont.isNull());
    EXPECT_EQ(firmy->skTestyKont->Grid()->rowCount(), 0);
    firmy->actJednostki->trigger();
    ASSERT_FALSE(firmy->skJednFirm.isNull());
    EXPECT_EQ(firmy->skJednFirm->windowTitle(), "Edycja wykazu jednostek firmy");
    // The message after << is evaluated on failure alone, when the list has an element, so front()
    // is not called on an empty list.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(window->MenuKartotek()->isEnabled());
}

TEST_F(Kartoteki, ThePrintoutsOwnerIsTheInstallationsFirm)
{
    LoginAs("JAN");
    // Names firm 7 as the installation's firm. It has to be written before OwnerFirm is read
    // below.
    window->Program().ProgramVariables().WriteAsInteger("Firma", "Klucz", 7);
    ReportEnvironment* reports = CurrentReportEnvironment();
    ASSERT_NE(reports, nullptr);
    std::map<std::string, std::string> owner;
    for (const auto& [name, value] : reports->OwnerFirm())
        owner[name] = value.AsString();
    // Indexing the map adds an empty string for a missing name, so an absent field fails here as a
    // plain mismatch with "".
    EXPECT_EQ(owner["NAZWA"], "Apteka Pod Lipą");
    EXPECT_EQ(owner["ADRES"], "Kraków");
    // count adds nothing to the map, so zero proves that this name was not handed over.
    EXPECT_EQ(owner.count("P1_HASLO"), 0u);

    // The people list prints it as its "Właściciel".
    window->OsobyZakladu();
    QAction* action = window->findChild<QAction*>("actListaOsob");
    ASSERT_NE(action, nullptr);
    action->trigger();
    // The printout form is found among the open forms by its type; forms of another type give a
    // null cast and are passed over.
    TprnOsoby* form = nullptr;
    for (TqelForm* open : OpenForms())
        if (auto* p = qobject_cast<TprnOsoby*>(open))
            form = p;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->SelectReport(TprnOsoby::kPeopleList));
    const QString pdf = QString::fromStdString(qel::test::PrivateTempDir()) + "/wlasciciel.pdf";
    form->ExportPdf(pdf.toStdString());
    QProcess process;
    // The final "-" sends the extracted text to standard output. If the tool cannot run, the text
    // stays empty and both searches below fail.
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    const std::string text = process.readAllStandardOutput().toStdString();
    EXPECT_NE(text.find("Apteka Pod Lipą"), std::string::npos) << text;
    EXPECT_NE(text.find("Kraków"), std::string::npos) << text;
    ASSERT_TRUE(window->actLogout->Execute());
}

// A firm list carrying a saved condition runs through the saved-condition
// runner the login wires: narrowed, values bound, in a read-only
// transaction (a condition that would write is refused); after the logout
// such a list is refused again.
TEST_F(Kartoteki, FirmListsWithASavedConditionRunThroughTheProgramsRunner)
{
    // With firm 7 this makes two firms in Kraków (7, 8) and one in Tarnów (9), so a filter by town
    // and a filter by key give different results.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (8, 'Bank Spółdzielczy', 'Kraków')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (9, 'Cech Rzemiosł', 'Tarnów')");
    LoginAs("JAN");
    TdmSystem* system = dmSystem();
    ASSERT_NE(system, nullptr);
    // Opens the firm list with the given condition and returns its keys. The module and the
    // program's context are taken afresh on each call, and ordering by key lets the results be
    // compared as plain vectors.
    auto keys = [&](const std::string& condition, const std::string& values) {
        TdmFirmy firmy(*system, ProgramFirmyContext());
        TQelOpenDataObject warunki;
        warunki.SetState("DRUKOWANIE");
        warunki.FieldByName("Order").SetValue(Variant("F.KLUCZ"));
        warunki.FieldByName("Sql").SetValue(Variant(condition));
        warunki.FieldByName("SqlParams").SetValue(Variant(values));
        firmy.FirmyOtworz(warunki);
        std::vector<std::int64_t> out;
        for (firmy.Firmy.First(); !firmy.Firmy.Eof(); firmy.Firmy.Next())
            out.push_back(firmy.Firmy.FieldByName("KLUCZ").AsInteger());
        return out;
    };
    // Turns the exception into its text. A condition that is accepted returns "(opened)", which
    // then shows up in the failed comparison.
    auto refusal = [&](const std::string& condition) {
        try {
            keys(condition, "");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(opened)");
    };
    // The value for :miasto comes from the "name=value" text and is bound as a parameter, not
    // pasted into the condition.
    EXPECT_EQ(keys("ADRMIEJSCOWOSC = :miasto", "miasto=Kraków"), (std::vector<std::int64_t>{7, 8}));
    // KLUCZ > 7 leaves 8 and 9, and the name test then leaves 9.
    EXPECT_EQ(keys("KLUCZ > 7 AND NAZWA CONTAINING 'Cech'", ""), (std::vector<std::int64_t>{9}));
    EXPECT_EQ(refusal("GEN_ID(GEN_FIRMY, 1) > 0"), "Warunek SQL nie może używać sekwencji: GEN_ID");
    // The refused condition must not leave a transaction open on the program's connection.
    EXPECT_FALSE(dataBase->InTransaction());
    Transaction read(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(read, "SELECT COUNT(*) FROM FIRMY").AsInteger(), 3);
    // A step of 0 reads the generator without moving it. Generators are not rolled back, so 0
    // shows that the refused GEN_ID(GEN_FIRMY, 1) did not run; the firms above were inserted with
    // explicit keys.
    EXPECT_EQ(QueryValue(read, "SELECT GEN_ID(GEN_FIRMY, 0) FROM RDB$DATABASE").AsInteger(), 0);
    read.Commit();

    ASSERT_TRUE(window->actLogout->Execute());
    // The context is fetched again after the logout, and its runner must be gone.
    EXPECT_EQ(ProgramFirmyContext().OpenWithCondition, nullptr);
}

} // namespace
