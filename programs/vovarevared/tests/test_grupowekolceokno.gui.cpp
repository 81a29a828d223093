// The desk's "Grupowa obsługa systemu AP-KOLCE" opened from the desk's menu
// on the embedded database, driven by captions at 1366x768: the scopes with
// the date each period applies to, the fields each shows and the run
// button's caption; the checks before the run and the empty selection.
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "prgVovarevared.h"
#include "wrkAP_KOLCE.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class GrupoweKolceOkno : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Grant(501, "REJESTRACJA", "PRAWODOEWUS", 0, "T");
        // The receptionist's NFZ service login.
        TQelParamList prawa;
        prawa.WriteAsString("EWUS", "USR", "anna.nfz");
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 501", {Variant(prawa.GetParamText())});
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
    }
    // The wizard opened from the desk's menu, the steps run in it, closed.
    void WKreatorze(const std::function<void(qeltest::DriverOkien&, QWidget*)>& kroki)
    {
        bool otwarty = false;
        qeltest::WhenModal([&](QWidget* okno) {
            otwarty = true;
            qeltest::DriverOkien m(okno);
            kroki(m, okno);
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        EXPECT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu AP-KOLCE"}));
        EXPECT_TRUE(otwarty);
    }
    static bool Widoczny(QWidget* okno, const char* nazwa)
    {
        auto* w = okno->findChild<QWidget*>(nazwa);
        return w && w->isVisibleTo(okno);
    }
};

TEST_F(GrupoweKolceOkno, EachScopeShowsItsDateItsFieldsAndItsRunButton)
{
    WKreatorze([&](qeltest::DriverOkien& m, QWidget* okno) {
        EXPECT_EQ(okno->windowTitle().toStdString(), "Grupwe wysyłanie danych do kolejek centralnych ");
        EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
        // Both dates start at yesterday.
        EXPECT_EQ(okno->findChild<TQelDate*>("Data_od")->GetDate(), Today() - 1);
        EXPECT_EQ(okno->findChild<TQelDate*>("Data_do")->GetDate(), Today() - 1);
        struct Przypadek {
            const char* zakres;
            const char* wedlug;
            const char* przycisk;
            bool procedura;
        };
        const std::vector<Przypadek> przypadki = {
            {"Wykonane wizyty w okresie", "według daty wykonania", "Wyślij dane do kolejek centralnych", false},
            {"Niewykonane wizyty w okresie", "według planowanej daty wykonania", "Wyślij dane do kolejek centralnych",
             false},
            {"Rezygnacje i skreślenia", "według daty rezygnacji/skreślenia", "Wyślij dane do kolejek centralnych",
             false},
            {"Zmiany terminu", "według daty zmiany terminu", "Wyślij dane do kolejek centralnych", false},
            {"Wcześniejsze rezerwacje kolejki NFZ na podany okres", "według planowanej daty wykonania",
             "Wyślij dane do kolejek centralnych", true},
            {"Synchronizacja z AP-KOLCE", "według planowanej daty wykonania", "Pobierz dane z kolejek centralnych",
             true},
        };
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.zakres);
            ASSERT_TRUE(m.Click(p.zakres));
            EXPECT_EQ(okno->findChild<QLabel*>("LWedlug")->text().toStdString(), p.wedlug);
            EXPECT_TRUE(m.Find(p.przycisk, nullptr, "QPushButton"));
            EXPECT_EQ(Widoczny(okno, "Procedura"), p.procedura);
            EXPECT_EQ(Widoczny(okno, "KodProcedury"), p.procedura);
            EXPECT_EQ(Widoczny(okno, "BezKolejek"), p.procedura);
            EXPECT_FALSE(Widoczny(okno, "Uzasadnienie"));
            EXPECT_FALSE(Widoczny(okno, "UwzgledniacSerie"));
        }
        // The series are offered over one day with the patients off the
        // queues: the dates are yesterday both.
        ASSERT_TRUE(m.Tick("Także pacjenci do NFZ ale nie wpisani do kolejki"));
        EXPECT_TRUE(Widoczny(okno, "UwzgledniacSerie"));
        EXPECT_TRUE(m.Tick("Uwzględniać pozycje serii zapisów"));
        ASSERT_TRUE(m.Tick("Także pacjenci do NFZ ale nie wpisani do kolejki", false));
        EXPECT_FALSE(Widoczny(okno, "UwzgledniacSerie"));
        // The clear buttons show only with a choice made.
        EXPECT_FALSE(okno->findChild<TQelButtonedEdit*>("Zaklad")->RightButtonVisible());
        EXPECT_FALSE(okno->findChild<TQelButtonedEdit*>("Procedura")->RightButtonVisible());
        qeltest::SaveScreenshot(okno, "wrkAP_KOLCE.png");
    });
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(GrupoweKolceOkno, ThePickersFillTheProcedureWithItsNfzCodeAndTheUnitAndTheClearButtonsEmptyThem)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, NFZ, KODBADANIANFZ, AKTYWNA) VALUES (70, 'B', "
         "'Porada kardiologiczna', 'KARD', '89.00', 'T', '5.01.00.0000089', 'T')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (10, 'Poradnia kardiologiczna', "
         "'P', 'T', 'T')");
    WKreatorze([&](qeltest::DriverOkien& m, QWidget* okno) {
        ASSERT_TRUE(m.Click("Wcześniejsze rezerwacje kolejki NFZ na podany okres"));
        qeltest::WhenModal([](QWidget* lista) {
            qeltest::DriverOkien s(lista);
            EXPECT_EQ(lista->windowTitle().toStdString(), "Wybór procedury");
            EXPECT_TRUE(s.ClickCell("Nazwa procedury", QStringLiteral("Porada kardiologiczna"), true))
                << s.Captions().join("\n").toStdString();
        });
        ASSERT_TRUE(m.ClickBeside("Procedura", "Wybierz"));
        EXPECT_EQ(m.Text("Procedura").toStdString(), "Porada kardiologiczna");
        EXPECT_EQ(okno->findChild<QLineEdit*>("KodProcedury")->text().toStdString(), "5.01.00.0000089");
        auto* procedura = okno->findChild<TQelButtonedEdit*>("Procedura");
        EXPECT_TRUE(procedura->RightButtonVisible());
        ASSERT_TRUE(m.ClickBeside("Procedura", "Wyczyść"));
        EXPECT_EQ(m.Text("Procedura").toStdString(), "");
        EXPECT_EQ(okno->findChild<QLineEdit*>("KodProcedury")->text().toStdString(), "");
        EXPECT_FALSE(procedura->RightButtonVisible());
        // The unit from the clinics.
        qeltest::WhenModal([](QWidget* lista) {
            qeltest::DriverOkien s(lista);
            EXPECT_EQ(lista->windowTitle().toStdString(), "Wybór jednostki organizacyjnej");
            EXPECT_TRUE(s.ClickCell("Nazwa jednostki organizacyjnej", QStringLiteral("Poradnia kardiologiczna"), true))
                << s.Captions().join("\n").toStdString();
        });
        ASSERT_TRUE(m.ClickBeside("Jednostka", "Wybierz"));
        EXPECT_EQ(m.Text("Jednostka").toStdString(), "Poradnia kardiologiczna");
        EXPECT_TRUE(okno->findChild<TQelButtonedEdit*>("Zaklad")->RightButtonVisible());
        ASSERT_TRUE(m.ClickBeside("Jednostka", "Wyczyść"));
        EXPECT_EQ(m.Text("Jednostka").toStdString(), "");
    });
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(GrupoweKolceOkno, TheChecksStopTheRunBeforeAnythingIsSent)
{
    WKreatorze([&](qeltest::DriverOkien& m, QWidget* okno) {
        // No procedure for a booking run.
        ASSERT_TRUE(m.Click("Synchronizacja z AP-KOLCE"));
        ASSERT_TRUE(m.Click("Pobierz dane z kolejek centralnych", "QPushButton"));
        // Not performed up to today.
        ASSERT_TRUE(m.Click("Niewykonane wizyty w okresie"));
        // The period's end set to today in the field itself: a click into a
        // date field by the driver steps the date back a day (the date
        // control's behaviour, not this window's), so the date is put in.
        okno->findChild<TQelDate*>("Data_do")->SetDate(Today());
        ASSERT_TRUE(m.Click("Wyślij dane do kolejek centralnych", "QPushButton"));
        EXPECT_TRUE(interaction->questions.empty());
        // Nothing performed yesterday: the question, then nothing to send.
        ASSERT_TRUE(m.Click("Wykonane wizyty w okresie"));
        ASSERT_TRUE(m.Click("Wyślij dane do kolejek centralnych", "QPushButton"));
    });
    EXPECT_EQ(interaction->errors,
              (std::vector<std::string>{"Brak domyślnej procedury lub kodu NFZ dla procedury",
                                        "Wizyty nie wykonane w przyszłości ?", "Brak danych"}));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy rozpocząć wysyłkę ?"});
}

} // namespace
