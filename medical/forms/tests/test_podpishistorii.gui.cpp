// Signing a visit's medical history and the NFZ communication history, on a
// database made by the updater's scripts, under the offscreen platform.
#include "dlgHistoriaNFZ.h"
#include "dlgPodpisHistoriiChoroby.h"

#include "PodpisHistorii.h"
#include "QelActions.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "dHistoriaXML.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "rmkXML.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Tests compare this text exactly, so a plain signature has to store it unchanged.
const char* kDokument = "<ambulatoryjna-historia-choroby><wizyta>Badanie</wizyta></ambulatoryjna-historia-choroby>";

// A signer that records what it was asked and answers a text of its own.
class PodpisTestowy : public PodpisHistoriiChoroby {
public:
    // Keeps a reference, so the vector must outlive the signer. The entries stay readable in the
    // test after the signer itself is destroyed.
    explicit PodpisTestowy(std::vector<std::string>& log) : log_(log) {}
    // The wrapper element makes the result differ from the input, so a test can tell the signer's
    // text from the unsigned document in the database.
    std::string Podpisz(const std::string& xml, bool zCzasem) override
    {
        log_.push_back(zCzasem ? "czas" : "kwal");
        return "<podpisany>" + xml + "</podpisany>";
    }

private:
    std::vector<std::string>& log_;
};

// The visit object, patient 1, stay 10 and visit 100, is handed to the dialog and read again
// afterwards. No history rows are inserted here, so each test starts without signatures of its
// own.
class PodpisHistorii : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // With an empty script, the second argument is the answer given to a question: here, Yes.
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(ui_);
        // The last kind is static and outlives a dialog, so it would carry over from one test to
        // the next. -1 means that none is remembered.
        TdlgPodpisHistoriiChoroby::UstawOstatniRodzajPodpisu(-1);
        wizyta_.UstawSystem(system_.get());
        wizyta_.TypInstalacji = "A";
        wizyta_.FieldByName("Pacjent").SetAsInteger(1);
        wizyta_.FieldByName("Pobyt").SetAsInteger(10);
        wizyta_.FieldByName("Wizyta").SetAsInteger(100);
        wizyta_.FieldByName("HistoriaChorobyXML").SetAsString(kDokument);
    }
    void TearDown() override
    {
        // The factory is global too, and one installed by a test may refer to that test's local
        // variables. It is removed before the next test can call it.
        UstawPodpisHistoriiChoroby(nullptr);
        SetUserInteraction(previous_);
        wizyta_.UstawSystem(nullptr);
        SetDmSystem(nullptr);
    }
    std::int64_t Int(const std::string& sql) { return Value(sql).AsInteger(); }
    // Opens the dialog; step runs inside it.
    bool Otworz(Args args, const std::function<void(TdlgPodpisHistoriiChoroby*)>& step)
    {
        // The step has to be registered first, because ExecuteDialog returns only when the dialog
        // is closed.
        qeltest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
            ASSERT_NE(dlg, nullptr);
            step(dlg);
            // A step that signed has already closed the dialog. Any other step leaves it open, and
            // without this click ExecuteDialog would not return; the cancel also makes the result
            // false.
            if (dlg->isVisible())
                dlg->btnCancel->click();
        });
        FormRef<TdlgPodpisHistoriiChoroby> dialog;
        DialogOptions options;
        options.args = std::move(args);
        options.paramObject = &wizyta_;
        options.release = true;
        return ExecuteDialog(dialog, options);
    }
    // The arguments are read by position, so their order matters. The name becomes the title of
    // the current document, moze decides whether OK is enabled, and tylkoKwalifikowany disables
    // the plain kind.
    static Args Argumenty(bool moze = true, bool tylkoKwalifikowany = false)
    {
        return {Arg("A"), Arg(""), Arg(""), Arg(0), Arg("Jan Lekarz"), Arg(moze), Arg(tylkoKwalifikowany)};
    }

    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    TobjTestyNFZiPodpisu wizyta_;
};

TEST_F(PodpisHistorii, PlainSignatureStoresTheDocumentAndLocksTheVisitAtOnce)
{
    EXPECT_TRUE(wizyta_.PobierzStatusyPobytu(1, 10, 100, true) == false);
    // The baseline for the check after signing, where the same value must be above 0.
    EXPECT_EQ(wizyta_.ZmianaPE(), 0);
    const bool ok = Otworz(Argumenty(), [&](TdlgPodpisHistoriiChoroby* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Podpis elektroniczny historii choroby - ambulatorium");
        EXPECT_EQ(dlg->xmlBiezacy->Tytul(), "Jan Lekarz");
        EXPECT_EQ(dlg->xmlBiezacy->XML(), kDokument);
        EXPECT_EQ(dlg->pcStrony->tabText(0), "Bieżąca historia choroby");
        EXPECT_EQ(dlg->pcStrony->tabText(1), "Wcześniejsze podpisy");
        EXPECT_TRUE(dlg->rbZwykly->isChecked());   // no certificate kept
        EXPECT_EQ(dlg->grdPodpisy->rowCount(), 0);
        qeltest::SaveScreenshot(dlg, "podpis-historii-choroby.png");
        dlg->btnOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ui_->questions, (std::vector<std::string>{"Czy podpisać dane historii choroby ?"}));
    EXPECT_TRUE(ui_->errors.empty());
    // The join goes through the visit's three keys, so the text is found only if the signature was
    // filed under this visit.
    EXPECT_EQ(Value("SELECT XML FROM POZYCJEHISTORIXML P JOIN HISTORIAXML H ON H.KLUCZ = P.HISTORIAXML "
                    "WHERE H.PACJENT = 1 AND H.POBYT = 10 AND H.WIZYTA = 100 AND P.RODZAJ = 'PE'")
                  .AsString(),
              kDokument);
    // The statuses were read again: the signature counts now, no cache.
    EXPECT_GT(wizyta_.ZmianaPE(), 0);
    // 0 is the plain kind; before the signing the value was -1.
    EXPECT_EQ(TdlgPodpisHistoriiChoroby::OstatniRodzajPodpisu(), 0);

    // The next signing lists it and keeps the kind.
    Otworz(Argumenty(), [&](TdlgPodpisHistoriiChoroby* dlg) {
        EXPECT_TRUE(dlg->rbZwykly->isChecked());
        ASSERT_EQ(dlg->grdPodpisy->rowCount(), 1);
        EXPECT_EQ(dlg->xmlWczesniejszy->XML(), kDokument);
    });
}

TEST_F(PodpisHistorii, RefusalsAndFailuresWriteNothing)
{
    // One row per way of not signing. A null blad means that no error may be shown, as when the
    // user simply answers No.
    struct Case {
        const char* name;
        bool moze;
        bool odpowiedz;
        // 2 is the qualified kind with a time stamp. No signer is installed in this test, so kinds
        // 1 and 2 both end in the same message.
        int rodzaj;   // 0 plain, 1 qualified (stand-in signer)
        const char* blad;
    } cases[] = {
        {"may not sign", false, true, 0,
         "Brak uprawnień do podpisywania historii choroby\n\rlub dane wizyty zablokowane/anulowane"},
        {"answered No", true, false, 0, nullptr},
        {"qualified without the signing service", true, true, 1, "Funkcja jeszcze niedostępna : Podpis kwalifikowany"},
        {"with a time stamp without the signing service", true, true, 2,
         "Funkcja jeszcze niedostępna : Podpis kwalifikowany"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is given twice, as the script and as the default, so a further question would
        // get the same reply. A new object for each case also starts with no errors.
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.odpowiedz}, c.odpowiedz);
        SetUserInteraction(ui_);
        const bool ok = Otworz(Argumenty(c.moze), [&](TdlgPodpisHistoriiChoroby* dlg) {
            EXPECT_EQ(dlg->btnOK->isEnabled(), c.moze);
            (c.rodzaj == 2 ? dlg->rbZCzasem : c.rodzaj == 1 ? dlg->rbKwalifikowany : dlg->rbZwykly)->setChecked(true);
            // Run as the button would, also where the button is disabled.
            RunHandler([&] { dlg->acnOK->Execute(); });
            // A refusal leaves the dialog open. Otworz then cancels it, which gives the false
            // result below.
            EXPECT_TRUE(dlg->isVisible());
        });
        EXPECT_FALSE(ok);
        if (c.blad)
            EXPECT_EQ(ui_->errors, (std::vector<std::string>{c.blad}));
        else
            EXPECT_TRUE(ui_->errors.empty());
        // All the cases share one database, so a row written by one of them would also fail the
        // cases after it.
        EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE STATUS_PE = 'T'"), 0);
        // Only a completed signature may change the remembered kind; choosing a radio button is
        // not enough.
        EXPECT_EQ(TdlgPodpisHistoriiChoroby::OstatniRodzajPodpisu(), -1);
    }
}

TEST_F(PodpisHistorii, QualifiedSignatureStoresTheSignersTextAndTheKindIsRemembered)
{
    // Declared ahead of the factory, which captures it by reference, and alive through all three
    // dialogs of this test.
    std::vector<std::string> log;
    UstawPodpisHistoriiChoroby([&] { return std::make_unique<PodpisTestowy>(log); });
    EXPECT_TRUE(Otworz(Argumenty(), [&](TdlgPodpisHistoriiChoroby* dlg) {
        dlg->rbZCzasem->setChecked(true);
        dlg->btnOK->click();
    }));
    EXPECT_EQ(log, (std::vector<std::string>{"czas"}));
    // Only one PE row exists at this point, so FIRST 1 needs no ordering.
    EXPECT_EQ(Value("SELECT FIRST 1 XML FROM POZYCJEHISTORIXML WHERE RODZAJ = 'PE'").AsString(),
              std::string("<podpisany>") + kDokument + "</podpisany>");
    EXPECT_EQ(TdlgPodpisHistoriiChoroby::OstatniRodzajPodpisu(), 2);
    // Preselected at the next signing; "qualified only" keeps the time stamp
    // but never offers the plain kind.
    Otworz(Argumenty(), [&](TdlgPodpisHistoriiChoroby* dlg) { EXPECT_TRUE(dlg->rbZCzasem->isChecked()); });
    // Remembers the plain kind on purpose. As the next dialog does not allow it, the qualified
    // kind has to be preselected instead of 0.
    TdlgPodpisHistoriiChoroby::UstawOstatniRodzajPodpisu(0);
    Otworz(Argumenty(true, true), [&](TdlgPodpisHistoriiChoroby* dlg) {
        EXPECT_TRUE(dlg->rbKwalifikowany->isChecked());
        EXPECT_FALSE(dlg->rbZwykly->isEnabled());
        dlg->btnOK->click();
    });
    // The dialog in between was only cancelled, so it added neither a log entry nor a row. Two
    // signings give two entries and two PE rows: the second signature does not replace the first.
    EXPECT_EQ(log, (std::vector<std::string>{"czas", "kwal"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML WHERE RODZAJ = 'PE'"), 2);
}

TEST_F(PodpisHistorii, NfzHistoryOfAVisitNeverSentAndOfASentOne)
{
    // The click on OK follows every step, because a failed ASSERT inside a step leaves only that
    // step. The dialog is therefore closed even then.
    auto otworz = [&](Args args, const std::function<void(TdlgHistoriaNFZ*)>& step) {
        qeltest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TdlgHistoriaNFZ*>(w);
            ASSERT_NE(dlg, nullptr);
            step(dlg);
            dlg->btnOK->click();
        });
        FormRef<TdlgHistoriaNFZ> dialog;
        DialogOptions options;
        options.args = std::move(args);
        options.release = true;
        ExecuteDialog(dialog, options);
    };
    otworz({Arg("A"), Arg(1), Arg(10), Arg(100)}, [](TdlgHistoriaNFZ* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Historia komunikacji z NFZ");
        EXPECT_EQ(dlg->grdKomunikaty->rowCount(), 0);
        // The two leading spaces are part of the expected caption.
        EXPECT_EQ(dlg->pnPrzyciski->text(), "  Dane nie były wysyłane do NFZ");
        EXPECT_FALSE(dlg->btnCancel->isVisible());
    });
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (77, 'Kowalska', 'Anna')");
    // Type, patient, stay and visit match the arguments given to the dialog, so the three messages
    // with header 5 belong to this visit.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) VALUES (5, 1, 10, 100, 'A')");
    // UTWORZYL refers to person 77, whose surname and first name become the title over the
    // message. The code WS is shown as "Wyslane sprawozdanie".
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, UTWORZYL, XML) "
         "VALUES (5, 1, 'NFZ', 'WS', 77, '<komunikat>1</komunikat>')");
    // The code PS gives the confirmation text, and POPRAWNOSC 'T' adds "(poprawne)".
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, POPRAWNOSC, XML) "
         "VALUES (5, 2, 'NFZ', 'PS', 'T', '<potwierdzenie/>')");
    // A signature under the same header, which the list must leave out: three rows are stored and
    // two are shown.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, XML) VALUES (5, 3, 'PE', '<podpis/>')");
    otworz({Arg("A"), Arg(1), Arg(10), Arg(100)}, [](TdlgHistoriaNFZ* dlg) {
        ASSERT_EQ(dlg->grdKomunikaty->rowCount(), 2);
        EXPECT_EQ(dlg->grdKomunikaty->item(0, 1)->text(), "Wyslane sprawozdanie");
        EXPECT_EQ(dlg->grdKomunikaty->item(1, 1)->text(), "Potwierdzone sprawozdanie (poprawne)");
        EXPECT_EQ(dlg->pnPrzyciski->text(), "");
        // The first message is selected on opening, so its description and XML appear without a
        // click.
        EXPECT_EQ(dlg->pnOpis->text(), "  Wyslane sprawozdanie");
        EXPECT_EQ(dlg->xmlKomunikatu->Tytul(), "Kowalska Anna");
        EXPECT_EQ(dlg->xmlKomunikatu->XML(), "<komunikat>1</komunikat>");
        // Moving to another row has to replace the XML shown.
        dlg->grdKomunikaty->setCurrentCell(1, 0);
        EXPECT_EQ(dlg->xmlKomunikatu->XML(), "<potwierdzenie/>");
        qeltest::SaveScreenshot(dlg, "historia-komunikacji-nfz.png");
    });
    // A declaration's history lists only its own messages.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) VALUES (6, 2, 20, 0, 'D')");
    // Declarations 31 and 32 share header 6, so the header alone cannot separate their messages.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, DEKLARACJA) "
         "VALUES (6, 1, 'NFZ', 'WD', 31)");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, DEKLARACJA) "
         "VALUES (6, 2, 'NFZ', 'PD', 32)");
    // The fifth argument, 32, narrows the list to that declaration: of the two messages only the
    // one with the code PD remains.
    otworz({Arg("D"), Arg(2), Arg(20), Arg(0), Arg(32)}, [](TdlgHistoriaNFZ* dlg) {
        ASSERT_EQ(dlg->grdKomunikaty->rowCount(), 1);
        // POPRAWNOSC was not filled in for this row, and a confirmation without 'T' is shown as
        // "(błędne)".
        EXPECT_EQ(dlg->grdKomunikaty->item(0, 1)->text(), "Potwierdzona deklaracja (błędne)");
    });
}

} // namespace
