// The "Kartoteki" menu of Dozodor: the three register look-ups open docked,
// and a firm chosen in the firm look-up opens its commands (both check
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

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;

class Kartoteki : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddLoginUser(601, "JAN", "Jan", "Kowalski");
        Grant(601, "DOZODORY", "WIZYTY", kUnit, "NEW");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, ADRMIEJSCOWOSC) VALUES (7, 'Apteka Pod Lipą', '526-025-02-74', "
             "'Kraków')");
        Exec("INSERT INTO TESTY_VAT (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ) VALUES (7, '2024-03-17 10:00:00', "
             "'2024-03-17', 'Podmiot jest czynnym podatnikiem VAT')");
        StartWindow();
        window->show();
    }
    QAction* Item(const QString& text)
    {
        for (QAction* a : window->MenuKartotek()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(Kartoteki, TheMenuOpensTheLookUpsAndAChosenFirmItsCommands)
{
    EXPECT_FALSE(window->MenuKartotek()->isEnabled());
    LoginAs("JAN");
    ASSERT_TRUE(window->MenuKartotek()->isEnabled());
    for (const char* text : {"Wybór firmy", "Wybór jednostki organizacyjnej", "Wybór osoby"})
        ASSERT_NE(Item(text), nullptr) << text;

    Item("Wybór osoby")->trigger();
    ASSERT_FALSE(window->skOsoby.isNull());
    EXPECT_EQ(window->skOsoby->windowTitle(), "Wybór osoby");
    Item("Wybór jednostki organizacyjnej")->trigger();
    ASSERT_FALSE(window->skZaklady.isNull());
    EXPECT_GT(window->skZaklady->Grid()->rowCount(), 0);

    Item("Wybór firmy")->trigger();
    ASSERT_FALSE(window->skFirmy.isNull());
    ASSERT_EQ(window->skFirmy->Grid()->rowCount(), 1);
    window->skFirmy->Grid()->setCurrentCell(0, 0);
    window->skFirmy->Pobierz();
    ASSERT_FALSE(window->frmPoleceniaFirmy.isNull());
    auto* commands = window->frmPoleceniaFirmy.data();
    EXPECT_EQ(commands->windowTitle(), "Firma : Apteka Pod Lipą");
    EXPECT_TRUE(commands->actHistoriaVat->isEnabled());
    EXPECT_FALSE(commands->actZapisz->isEnabled());

    commands->actHistoriaVat->trigger();
    ASSERT_FALSE(commands->skTestyVat.isNull());
    EXPECT_EQ(commands->skTestyVat->Grid()->rowCount(), 1);
    commands->actHistoriaKont->trigger();
    ASSERT_FALSE(commands->skTestyKont.isNull());
    EXPECT_EQ(commands->skTestyKont->Grid()->rowCount(), 0);
    commands->actJednostki->trigger();
    ASSERT_FALSE(commands->skJednFirm.isNull());
    EXPECT_EQ(commands->skJednFirm->windowTitle(), "Edycja wykazu jednostek firmy");
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(window->MenuKartotek()->isEnabled());
}

TEST_F(Kartoteki, ThePrintoutsOwnerIsTheInstallationsFirm)
{
    LoginAs("JAN");
    window->Program().ProgramVariables().WriteAsInteger("Firma", "Klucz", 7);
    ReportEnvironment* reports = CurrentReportEnvironment();
    ASSERT_NE(reports, nullptr);
    std::map<std::string, std::string> owner;
    for (const auto& [name, value] : reports->OwnerFirm())
        owner[name] = value.AsString();
    EXPECT_EQ(owner["NAZWA"], "Apteka Pod Lipą");
    EXPECT_EQ(owner["ADRES"], "Kraków");
    EXPECT_EQ(owner.count("P1_HASLO"), 0u);

    // The people list prints it as its "Właściciel".
    window->WybierzZaklad(kUnit, "Gabinet A");
    QAction* action = window->findChild<QAction*>("actListaOsob");
    ASSERT_NE(action, nullptr);
    action->trigger();
    TprnOsoby* form = nullptr;
    for (TqelForm* open : OpenForms())
        if (auto* p = qobject_cast<TprnOsoby*>(open))
            form = p;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->SelectReport(TprnOsoby::kPeopleList));
    const QString pdf = QString::fromStdString(qel::test::PrivateTempDir()) + "/wlasciciel.pdf";
    form->ExportPdf(pdf.toStdString());
    QProcess process;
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
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (8, 'Bank Spółdzielczy', 'Kraków')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (9, 'Cech Rzemiosł', 'Tarnów')");
    LoginAs("JAN");
    TdmSystem* system = dmSystem();
    ASSERT_NE(system, nullptr);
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
    auto refusal = [&](const std::string& condition) {
        try {
            keys(condition, "");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(opened)");
    };
    EXPECT_EQ(keys("ADRMIEJSCOWOSC = :miasto", "miasto=Kraków"), (std::vector<std::int64_t>{7, 8}));
    EXPECT_EQ(keys("KLUCZ > 7 AND NAZWA CONTAINING 'Cech'", ""), (std::vector<std::int64_t>{9}));
    EXPECT_EQ(refusal("GEN_ID(GEN_FIRMY, 1) > 0"), "Warunek SQL nie może używać sekwencji: GEN_ID");
    EXPECT_FALSE(dataBase->InTransaction());
    Transaction read(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(read, "SELECT COUNT(*) FROM FIRMY").AsInteger(), 3);
    EXPECT_EQ(QueryValue(read, "SELECT GEN_ID(GEN_FIRMY, 0) FROM RDB$DATABASE").AsInteger(), 0);
    read.Commit();

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_EQ(ProgramFirmyContext().OpenWithCondition, nullptr);
}

} // namespace
