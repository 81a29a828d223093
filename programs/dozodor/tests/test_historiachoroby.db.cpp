// Signing the visit's medical history from Dozodor's menu, on a database made
// by the updater's scripts: the visit's document built and signed plainly,
// the status bar telling the signature and a later change, who may sign, and
// the history printout's menu action.
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dHistoriaXML.h"
#include "dlgPodpisHistoriiChoroby.h"
#include "HistoriaPacjenta.h"
#include "fHistoriaPacjenta.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "prnHistoriaChoroby.h"
#include "QelActions.h"
#include "rmkXML.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class HistoriaChorobyDozodoru : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddLoginUser(kJan, "JAN", "Jan", "Kowalski");
        Grant(kJan, "DOZODORY", "WIZYTY", kUnit, "NEW");
        Grant(kJan, "DOZODORY", "PRNDOZODOR", kUnit, "NEW");
        Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = ?", {Variant(kJan)});
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (612, 'Zielińska', 'Ewa', '80010112345')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (900, 612, ?, "
             "CURRENT_TIMESTAMP, 'R')",
             {Variant(kUnit)});
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES (901, 900, "
             "612, ?, 2026, 1, CURRENT_TIMESTAMP)",
             {Variant(kUnit)});
        // The owner firm the printouts head with.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (7, 'Przychodnia Pod Lipą', 'Kraków')");
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(std::string("[Firma]\nKlucz=7\n"))});
        TdlgPodpisHistoriiChoroby::UstawOstatniRodzajPodpisu(-1);
        StartWindow();
        window->show();
        LoginAs("JAN");
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
        window->OdswiezStany();
        ASSERT_TRUE(window->ActionList()->GetFormState("JESTPOBYT"));
    }
    // The menu entry of the action, its enabling brought up to date.
    QAction* Akcja(const char* name)
    {
        window->ActionList()->UpdateFormState(true, false);
        return window->PozycjaMenu(name);
    }
    std::int64_t Int(const std::string& sql)
    {
        Transaction tr(db->Db(), {TransactionMode::ReadOnly});
        return QueryValue(tr, sql).AsInteger();
    }
    std::string Pasek()
    {
        return window->PanelStanu(0)->text().toStdString() + "|" + window->PanelStanu(1)->text().toStdString() + "|" +
               window->PanelStanu(2)->text().toStdString();
    }

    TobjPrzychodni* obj = nullptr;
};

TEST_F(HistoriaChorobyDozodoru, PlainSignatureOfTheVisitShowsInTheStatusBar)
{
    QAction* podpis = Akcja("actPodpisHistoriiChoroby");
    ASSERT_NE(podpis, nullptr);
    EXPECT_EQ(podpis->text(), "Podpis historii choroby");
    EXPECT_TRUE(window->findChild<QMenu*>("menuDozodor")->actions().contains(podpis));
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    bool shown = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Podpis elektroniczny historii choroby - ambulatorium");
        EXPECT_NE(dlg->xmlBiezacy->XML().find("ambulatoryjna-historia-choroby"), std::string::npos);
        EXPECT_TRUE(dlg->btnOK->isEnabled()) << "a doctor may sign an open visit";
        qeltest::SaveScreenshot(dlg, "dozodor-podpis-historii.png");
        dlg->rbZwykly->setChecked(true);
        dlg->btnOK->click();
    });
    podpis->trigger();
    SetUserInteraction(interaction);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(answers->errors.empty()) << (answers->errors.empty() ? "" : answers->errors[0]);
    EXPECT_EQ(answers->questions, std::vector<std::string>{"Czy podpisać dane historii choroby ?"});
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML P JOIN HISTORIAXML H ON H.KLUCZ = P.HISTORIAXML "
                  "WHERE H.PACJENT = 612 AND H.POBYT = 900 AND P.RODZAJ = 'PE'"),
              1);
    EXPECT_NE(Pasek().find("Podpisano "), std::string::npos) << Pasek();
    EXPECT_EQ(Pasek().find("zmieniano po podpisie"), std::string::npos) << Pasek();

    // A later change of the visit's data is told beside the signature.
    Exec("UPDATE HISTORIAXML SET OSTATNIA_ZMIANA = DATEADD(1 DAY TO OSTATNIO_PODPISANE) WHERE POBYT = 900");
    obj->PobierzStatusyPobytu(612, 900, obj->Wizyta(), true);
    window->OdswiezStany();
    EXPECT_NE(Pasek().find(", zmieniano po podpisie "), std::string::npos) << Pasek();
}

TEST_F(HistoriaChorobyDozodoru, QualifiedSignatureThatFailsWritesNothing)
{
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        if (!dlg) {
            // The certificate choice of the signing service: nothing chosen.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        dlg->rbKwalifikowany->setChecked(true);
        dlg->btnOK->click();
        if (dlg->isVisible())
            dlg->btnCancel->click();
    });
    Akcja("actPodpisHistoriiChoroby")->trigger();
    SetUserInteraction(interaction);
    EXPECT_FALSE(answers->errors.empty()) << "the failed signature is told";
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE STATUS_PE = 'T'"), 0);
    EXPECT_EQ(Pasek().find("Podpisano "), std::string::npos) << Pasek();
}

TEST_F(HistoriaChorobyDozodoru, CancelledVisitMayNotBeSigned)
{
    obj->WizytaAnulowana = true;
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        dlg->btnCancel->click();
    });
    Akcja("actPodpisHistoriiChoroby")->trigger();
    SetUserInteraction(interaction);
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
}

// "Drukuj historię choroby" docks the printout with the office's kinds; the
// visit's history goes to the preview and to a PDF with its rich-text
// examinations; a kind whose data are not built yet says so.
TEST_F(HistoriaChorobyDozodoru, HistoryPrintoutOfTheVisitToPreviewAndPdf)
{
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9', DANE = ? WHERE ID_NFZ = 901",
         {Variant(std::string("[Inne.WywiadLekarski]\r\nKaszel od tygodnia\r\n[Inne.WynikiBadan]\r\n"
                              "{\\rtf1\\ansi\\ansicpg1250 RTG: \\b bez zmian\\b0  w p\\'b3ucach\\par}\r\n"
                              "[Inne.Zalecenia]\r\nKontrola za tydzie\xc5\x84\r\n"))});
    obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
    window->OdswiezStany();
    QAction* druk = Akcja("actDrukHistoriiChoroby");
    ASSERT_NE(druk, nullptr);
    EXPECT_EQ(druk->text(), "Drukuj historię choroby");
    druk->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    std::vector<std::string> oferowane;
    for (TQelReport* r : prn->OfferedReports())
        oferowane.push_back(r->ReportType);
    EXPECT_EQ(oferowane, (std::vector<std::string>{"HCH", "WNB", "LBZ", "ZLC", "WZL", "WLB", "LBR", "DNP", "LKR",
                                                    "FKT"}));
    ASSERT_TRUE(prn->SelectReport("HCH"));
    prn->cbZakres->setCurrentIndex(2);
    const TQelPreparedReport& report = prn->RunReport();
    ASSERT_GE(report.PageCount(), 1);
    EXPECT_EQ(prn->HistoriaWizyt.RecordCount(), 1);
    prn->ShowPreview();
    prn->resize(1100, 760);
    qeltest::SaveScreenshot(prn, "dozodor-historia-choroby.png");
    const std::string pdf = db->Path() + ".historia.pdf";
    prn->ExportPdf(pdf);
    if (std::system("pdftotext -v > /dev/null 2>&1") == 0) {
        const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' -";
        std::string text;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0)
                text.append(buf, n);
            pclose(p);
        }
        for (const char* expected : {"HISTORIA CHOROBY", "Zielińska Ewa", "80010112345", "Rozpoznanie", "J06.9",
                                     "Wywiad", "Kaszel od tygodnia", "Badania dodatkowe", "RTG: bez zmian w płucach",
                                     "Zalecenia, wydane skierowania i zaświadczenia", "Kontrola za tydzień",
                                     "Zastosowane leczenie"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- in ---\n" << text;
        // The page footer (the extraction may drop its blanks).
        EXPECT_TRUE(text.find("- 1 -") != std::string::npos || text.find("-1-") != std::string::npos) << text;
    }
    std::remove(pdf.c_str());

    // A kind whose data are not prepared yet tells so.
    ASSERT_TRUE(prn->SelectReport("ZLC"));
    auto answers = std::make_shared<ScriptedInteraction>();
    SetUserInteraction(answers);
    RunHandler([&] { prn->RunReport(); });
    SetUserInteraction(interaction);
    EXPECT_EQ(answers->errors, std::vector<std::string>{"Funkcja jeszcze niedostępna : Wykaz wystawionych zleceń"});
}

TEST_F(HistoriaChorobyDozodoru, HistoryOfANarrowPeriodWithoutVisitsHasNoData)
{
    Akcja("actDrukHistoriiChoroby")->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr);
    ASSERT_TRUE(prn->SelectReport("HCH"));
    prn->cbZakres->setCurrentIndex(1);
    struct Case {
        const char* name;
        QDate od, doDnia;
        const char* blad;
    } cases[] = {
        {"no visit in the period", QDate(2001, 1, 1), QDate(2001, 1, 31), "Brak danych"},
        {"end before the start", QDate(2001, 2, 1), QDate(2001, 1, 1),
         "Data końcowa nie może być wcześniejsza od początkowej"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prn->deHistoriaOd->setDate(c.od);
        prn->deHistoriaDo->setDate(c.doDnia);
        auto answers = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(answers);
        RunHandler([&] { prn->RunReport(); });
        SetUserInteraction(interaction);
        EXPECT_EQ(answers->errors, std::vector<std::string>{c.blad});
    }
}

TEST_F(HistoriaChorobyDozodoru, HistoryBrowserFromTheMenuOpensOnceNotModalOnThePatient)
{
    Exec("UPDATE RUCHPRZYCHODNI SET WIZYTA = 1, CHOROBAZAS1 = 'J06.9' WHERE ID_NFZ = 901");
    QAction* historia = Akcja("actHistoria");
    ASSERT_NE(historia, nullptr);
    EXPECT_EQ(historia->text(), "Historia choroby");
    window->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(window->Akcja("actHistoria")->isEnabled());
    historia->trigger();
    auto* f = qobject_cast<TfrmHistoriaPacjenta*>(window->FHistoriaPacjenta.data());
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(f->FMasterForm.data(), window.get());
    EXPECT_FALSE(f->IsModalForm());
    EXPECT_TRUE(f->isWindow()) << "not docked";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Historia pacjenta");
    TQelClientDataSet& wizyty = f->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni;
    ASSERT_TRUE(wizyty.Active());
    EXPECT_EQ(wizyty.FieldByName("ID_NFZ").AsInteger(), 901);
    // Already visible: the menu opens no second one.
    historia->trigger();
    EXPECT_EQ(window->FHistoriaPacjenta.data(), f);
    EXPECT_EQ(f->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni.RecordCount(), 1);
    // Without a patient the action is off.
    f->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->FHistoriaPacjenta.isNull()) << "freed after close";
    window->findChild<QAction*>("actWyczyscWizyte")->trigger();
    window->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(Akcja("actHistoria")->isEnabled());
}

} // namespace
