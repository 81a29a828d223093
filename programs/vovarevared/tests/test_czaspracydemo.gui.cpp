// The desk on the demonstration database: the receptionist opens "Czas pracy
// lekarzy i pielęgniarek" from the menu "Słowniki", chooses the internist and
// sees his own schedule on the week grid, then a duty of its list in the
// dialog "Opis dnia pracy", then the page "Miesięczny czas pracy" with his
// month generated, his sickness shown on its days; all are pictured
// (frmGrafikiLekarzyPiel.png, dlgOpisDniaPracy.png, frmMiesiecznyCzasPracy.png
// in QEL_SCREENSHOT_DIR, when set).
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelWeekCalendarGrid.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "fCzasPracyLekarzyPiel.h"
#include "prgVovarevared.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Whether the demo's calendar holds a holiday on the day.
bool Swieto(const std::string& folder, const QDate& dzien)
{
    ConnectionOptions o;
    o.database = folder + "/" + kDemoMainFile;
    Connection c(o);
    c.Connect();
    Transaction t(c, TransactionOptions{TransactionMode::ReadOnly});
    const bool jest = QueryValue(t, "SELECT COUNT(*) FROM SWIETA WHERE CAST(DATA AS DATE) = ?",
                                 {Variant::FromDateTime(EncodeDate(dzien.year(), dzien.month(), dzien.day()))})
                          .AsInteger() > 0;
    t.Commit();
    return jest;
}

// The grid's column of that caption, -1 when there is none.
int Kolumna(QAbstractItemView& siatka, const QString& tytul)
{
    for (int k = 0; k < siatka.model()->columnCount(); ++k)
        if (siatka.model()->headerData(k, Qt::Horizontal).toString() == tytul)
            return k;
    return -1;
}

TEST(CzasPracyDemo, TheReceptionistSeesTheInternistsOwnScheduleAndADutyOfIt)
{
    const std::string folder = test::PrivateTempDir() + "/demo-czaspracy";
    const std::string password = GenerateDemoPassword();
    ASSERT_EQ(test::MakeDemoCopy(folder, password), "");
    std::int64_t internista = 0;
    {
        ConnectionOptions o;
        o.database = folder + "/" + kDemoMainFile;
        Connection c(o);
        c.Connect();
        Transaction t(c, TransactionOptions{TransactionMode::ReadOnly});
        internista = QueryValue(t, "SELECT KLUCZ FROM OSOBY WHERE NAZWISKO = 'Nowak' AND IMIE = 'Piotr'", {}).AsInteger();
        t.Commit();
    }
    ASSERT_GT(internista, 0);
    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    auto previous = SetUserInteraction(interaction);
    {
        TprgVovarevared window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string&) {
            login = kDemoReceptionistLogin;
            typed = password;
            return true;
        };
        window.move(0, 0);
        window.resize(1366, 740);
        window.show();
        [&] {
            ASSERT_TRUE(window.actLogin->Execute());
            ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"}));
            QApplication::processEvents();
            TfrmCzasPracyLekarzyPiel* f = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<TfrmCzasPracyLekarzyPiel*>(w); c && c->isVisible())
                    f = c;
            ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            f->WybierzOsobe = [internista](std::int64_t& k, std::string& n) {
                k = internista;
                n = "Nowak Piotr";
                return true;
            };
            DriverOkien d(f);
            ASSERT_TRUE(d.ClickBeside("Lekarz / pielęgniarka", "..."));
            // The month's page is shown first; his schedule is the first page.
            ASSERT_TRUE(d.Click("Grafik pracy"));
            EXPECT_EQ(d.Text("Nazwa grafiku").toStdString(), "Nowak Piotr");
            auto* kalendarz = f->findChild<TQelWeekCalendarGrid*>("Calendar");
            ASSERT_NE(kalendarz, nullptr);
            EXPECT_EQ(kalendarz->Calendar().DayDutiesList.Count(), 5);
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmGrafikiLekarzyPiel.png"));

            ASSERT_TRUE(d.Click("Wykaz godzin pracy w tygodniu"));
            ASSERT_TRUE(d.ClickCell("Dzień tygodnia", "Wtorek"));
            std::string pokazane;
            qeltest::WhenModal([&](QWidget* w) {
                DriverOkien dd(w);
                pokazane = dd.Text("Dzień tygodnia").toStdString() + " " + dd.Text("od godz").toStdString() + "-" +
                           dd.Text("do godz").toStdString();
                EXPECT_TRUE(qeltest::SaveScreenshot(w, "dlgOpisDniaPracy.png"));
                EXPECT_TRUE(dd.Click("Anuluj"));
            });
            ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Edycja dyżuru"));
            EXPECT_EQ(pokazane, "Wtorek 08:00-12:00");
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});

            // The month's page of the same person, on the current month,
            // generated from his schedule: the days of his sickness show it.
            ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            auto* siatka = f->findChild<TQelDBGrid*>("grdDyzury");
            ASSERT_NE(siatka, nullptr);
            // The demonstration generated the month through the duty module:
            // it is there when the page opens, and its "Utwórz" is hidden.
            EXPECT_FALSE(d.Click("Utwórz"));
            // One duty every working day (in the mornings, in odd weeks in the
            // afternoons, the odd week's row taking the standard one's place); the days of his sickness (yesterday to tomorrow) and of his
            // leave (Monday to Wednesday of next week) show their absence.
            const QDate dzis = QDate::currentDate();
            const QDate poniedzialek = dzis.addDays(8 - dzis.dayOfWeek());
            int wiersze = 0;
            QStringList oczekiwane;
            for (QDate dzien(dzis.year(), dzis.month(), 1); dzien.month() == dzis.month(); dzien = dzien.addDays(1)) {
                if (dzien.dayOfWeek() > 5 || Swieto(folder, dzien))
                    continue;
                ++wiersze;
                QString nieobecnosc;
                if (dzien >= dzis.addDays(-1) && dzien <= dzis.addDays(1))
                    nieobecnosc = "Zwolnienie lekarskie";
                else if (dzien >= poniedzialek && dzien <= poniedzialek.addDays(2))
                    nieobecnosc = "Urlop wypoczynkowy";
                if (!nieobecnosc.isEmpty())
                    oczekiwane << QString::number(dzien.day()) + " " + nieobecnosc;
            }
            EXPECT_EQ(siatka->model()->rowCount(), wiersze);
            const int kolumna = Kolumna(*siatka, "Nieobecność");
            ASSERT_GE(kolumna, 0);
            const int dzien = Kolumna(*siatka, "Dzień");
            QStringList choroba;
            for (int r = 0; r < siatka->model()->rowCount(); ++r)
                if (!siatka->model()->index(r, kolumna).data().toString().isEmpty())
                    choroba << siatka->model()->index(r, dzien).data().toString() + " " +
                                   siatka->model()->index(r, kolumna).data().toString();
            EXPECT_EQ(choroba, oczekiwane);
            if (!oczekiwane.isEmpty()) {
                EXPECT_TRUE(DriverOkien(f).ClickCell("Dzień", oczekiwane.front().section(' ', 0, 0)));
            }
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmMiesiecznyCzasPracy.png"));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});

            // His absences: the sickness with its settlement by month below.
            ASSERT_TRUE(d.Click("Nieobecności"));
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            ASSERT_TRUE(d.ClickCell("Rodzaj nieobecności", "Zwolnienie lekarskie"));
            EXPECT_EQ(d.Text("Rodzaj nieobecności").toStdString(), "Zwolnienie lekarskie");
            auto* rozliczenie = f->findChild<TQelDBGrid*>("grdRozliczenieNieobecnosci");
            ASSERT_NE(rozliczenie, nullptr);
            // Yesterday to tomorrow: one month, or two across a month's end.
            const int miesiace = QDate::currentDate().addDays(-1).month() == QDate::currentDate().addDays(1).month()
                                     ? 1
                                     : 2;
            EXPECT_EQ(rozliczenie->model()->rowCount(), miesiace);
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmNieobecnosci.png"));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});
            f->close();
            QApplication::processEvents();
            ASSERT_TRUE(window.actLogout->Execute());
        }();
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
}

} // namespace
