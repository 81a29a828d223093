// The window driver: it reaches what a user reaches by its caption, and
// names what stops a user (hidden, disabled, off the screen, covered).
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QGroupBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The initialiser runs before main, and so before any test creates a window. Only the call's
// effect matters; nothing reads the value.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

using qeltest::DriverOkien;

// gtest builds a new fixture for each test, so each starts with its own window and with both
// counters at 0. The raw pointers name widgets owned by the window through its central widget and
// menu bar, and stay valid as long as it does.
class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowTitle("Okno próbne");
        auto* central = new QWidget;
        auto* form = new QFormLayout(central);
        form->addRow("Produkt", produkt = new QLineEdit);
        form->addRow("Odpłatność", odplatnosc = new QComboBox);
        odplatnosc->addItems({"100%", "50%", "R - ryczałt"});
        // The ampersand marks the keyboard shortcut and is not shown. The tests ask for "Zapisz",
        // so the driver has to match the caption without it; the same goes for "&Kartoteki".
        form->addRow(zapisz = new QPushButton("&Zapisz"));
        form->addRow(ukryty = new QPushButton("Ukryty"));
        form->addRow(wylaczony = new QPushButton("Wyłączony"));
        form->addRow(cito = new QCheckBox("Cito"));
        // A child hidden explicitly stays hidden when its window is shown later.
        ukryty->hide();
        wylaczony->setEnabled(false);
        auto* tabs = new QTabWidget;
        tabs->addTab(new QLabel("pierwsza"), "Pierwsza");
        // This page is not the current one, so its label stays invisible until the tab is chosen.
        tabs->addTab(druga = new QLabel("druga"), "Druga");
        form->addRow(tabs);
        lista = new QTableWidget(2, 2);
        lista->setHorizontalHeaderLabels({"Nazwa", "Kod"});
        lista->setItem(0, 0, new QTableWidgetItem("Ketonal"));
        lista->setItem(1, 0, new QTableWidgetItem("Apap"));
        form->addRow(lista);
        window.setCentralWidget(central);
        QMenu* menu = window.menuBar()->addMenu("&Kartoteki");
        pacjenci = menu->addAction("Pacjenci");
        QObject::connect(pacjenci, &QAction::triggered, [this] { ++triggered; });
        QObject::connect(zapisz, &QPushButton::clicked, [this] { ++clicked; });
        window.setGeometry(100, 100, 600, 600);
        window.show();
        window.activateWindow();
        // Handles the pending show and layout events, so the widgets have their real positions
        // before a test acts on them.
        QApplication::processEvents();
    }
    QMainWindow window;
    QLineEdit* produkt = nullptr;
    QComboBox* odplatnosc = nullptr;
    QPushButton* zapisz = nullptr;
    QPushButton* ukryty = nullptr;
    QPushButton* wylaczony = nullptr;
    QCheckBox* cito = nullptr;
    QLabel* druga = nullptr;
    QTableWidget* lista = nullptr;
    QAction* pacjenci = nullptr;
    // Counts the signals received, so a test can tell a click that arrived once from one that
    // never arrived.
    int clicked = 0;
    int triggered = 0;
};

TEST_F(Driver, TheScreenIsTheOfficeOne)
{
    // The off-screen tests count on this size: a screen of another size would change what fits and
    // what the messages say.
    EXPECT_EQ(QApplication::primaryScreen()->geometry(), DriverOkien::Screen());
}

TEST_F(Driver, ReachesWidgetsByTheirCaptions)
{
    DriverOkien d;
    ASSERT_TRUE(d.Type("Produkt", "Ketonal"));
    EXPECT_EQ(produkt->text(), "Ketonal");
    // "R" alone is enough to pick "R - ryczałt"; the entry's whole text is not needed.
    ASSERT_TRUE(d.Choose("Odpłatność", "R"));
    EXPECT_EQ(odplatnosc->currentText(), "R - ryczałt");
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(clicked, 1);
    ASSERT_TRUE(d.Tick("Cito"));
    EXPECT_TRUE(cito->isChecked());
    ASSERT_TRUE(d.Click("Druga"));
    // The label becomes visible only when its page is the current one, which proves the click
    // switched the tab.
    EXPECT_TRUE(druga->isVisible());
    ASSERT_TRUE(d.ClickCell("Nazwa", QStringLiteral("Apap")));
    // "Apap" was put in the second row, index 1, so finding it takes a search down the column and
    // not just its first cell.
    EXPECT_EQ(lista->currentRow(), 1);
    ASSERT_TRUE(d.Menu({"Kartoteki", "Pacjenci"}));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(d.Text("Produkt"), "Ketonal");
}

TEST_F(Driver, NamesWhatStopsTheUser)
{
    DriverOkien d;
    // The whole message is compared here, so the list of available entries and their order count
    // as well.
    EXPECT_EQ(d.Choose("Odpłatność", "30%").message(),
              std::string("the drop-down \"Odpłatność\" has no \"30%\" (it holds: 100%, 50%, R - ryczałt)"));
    struct Case {
        const char* caption;
        const char* says;
    };
    // The button is a direct child of the window and in no layout, so the position set by hand
    // stays.
    auto offScreen = new QPushButton("Daleko", &window);
    offScreen->setGeometry(1400, 10, 80, 24);   // beyond the screen's right edge
    // The button ends at 1400 + 80 = 1480 inside the window, so a width of 1500 keeps the window
    // from clipping it. With the window at x = 100 the button starts near 1500 on the screen, past
    // the edge at 1366.
    window.resize(1500, 600);
    // A child added to a window already on screen stays hidden until shown. Without this the
    // driver would have "is hidden" to report instead.
    offScreen->show();
    for (const Case& c : {Case{"Ukryty", "is hidden"}, Case{"Wyłączony", "is disabled"},
                          Case{"Brak", "nothing on screen is captioned \"Brak\""},
                          Case{"Daleko", "lies outside the screen of 1366x768"}}) {
        const auto result = d.Click(c.caption);
        EXPECT_FALSE(result) << c.caption;
        EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos) << result.message();
    }
    // None of the refused clicks may land on Zapisz instead.
    EXPECT_EQ(clicked, 0);
}

TEST_F(Driver, AWindowOverTheFormCoversIt)
{
    // The dialog is not modal, so what stops the click is its position over the form, not blocked
    // input.
    QDialog over(&window);
    over.setWindowTitle("Nad oknem");
    // The same rectangle as the window's, so each control of the form lies beneath it.
    over.setGeometry(window.geometry());
    over.show();
    QApplication::processEvents();
    DriverOkien d(&window);
    const auto result = d.Click("Zapisz");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("covered by the window \"Nad oknem\""), std::string::npos)
        << result.message();
    EXPECT_EQ(clicked, 0);
}

// A dialog opened from a modal window lies over it: its buttons are
// reached, the modal window's are not.
TEST_F(Driver, TheNewestModalWindowLiesOverTheEarlierOne)
{
    QDialog pierwsze(&window);
    pierwsze.setWindowTitle("Pierwsze");
    auto* dalej = new QPushButton("Dalej", &pierwsze);
    pierwsze.setGeometry(window.geometry());
    QDialog drugie(&pierwsze);
    drugie.setWindowTitle("Drugie");
    auto* ok = new QPushButton("OK", &drugie);
    int przyjete = 0;
    // The button only counts and does not close its dialog, so "Drugie" is still open for the
    // second half of the test.
    QObject::connect(ok, &QPushButton::clicked, [&] { ++przyjete; });
    // The window's 600x600 at 100,100 becomes 500x500 at 150,150, leaving a rim of the first
    // dialog uncovered.
    drugie.setGeometry(window.geometry().adjusted(50, 50, -50, -50));
    pierwsze.setModal(true);
    pierwsze.show();
    drugie.setModal(true);
    drugie.show();
    drugie.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(DriverOkien(&drugie).Click("OK"));
    EXPECT_EQ(przyjete, 1);
    // Puts the button at about 160,160 on the screen, under the second dialog, which begins at
    // 150,150. At its first place in the corner it would lie on the uncovered rim.
    dalej->move(60, 60);
    const auto zakryte = DriverOkien(&pierwsze).Click("Dalej");
    EXPECT_FALSE(zakryte);
    EXPECT_NE(std::string(zakryte.message()).find("\"Drugie\""), std::string::npos) << zakryte.message();
}

// A box squeezed below the height its contents need is named.
TEST_F(Driver, TheFitCheckNamesASqueezedBox)
{
    QWidget okno;
    okno.setWindowTitle("Warunki");
    auto* pudelko = new QGroupBox("Anulowanie", &okno);
    auto* uklad = new QVBoxLayout(pudelko);
    uklad->addWidget(new QRadioButton("Wszystko"));
    uklad->addWidget(new QRadioButton("Anulowane"));
    okno.setGeometry(100, 100, 300, 200);
    // The outer widget has no layout, so nothing stretches the box back from 12 pixels to the
    // height it needs.
    pudelko->setGeometry(10, 10, 200, 12);
    okno.show();
    QApplication::processEvents();
    // Its buttons, squeezed with it, are cut too.
    EXPECT_EQ(qeltest::OffScreen(&okno),
              (QStringList{QStringLiteral("\"Warunki\": Wszystko is cut off sideways by its panel"),
                           QStringLiteral("\"Warunki\": Anulowane is cut off sideways by its panel"),
                           QStringLiteral("\"Warunki\": the box Anulowanie is 12 pixels high of the %1 its contents need")
                               .arg(pudelko->minimumSizeHint().height())}));
}

TEST_F(Driver, TheFitCheckNamesWhatLiesOffTheScreen)
{
    window.setGeometry(0, 0, 1366, 768);   // the title bar above the screen
    QApplication::processEvents();
    const QStringList faults = qeltest::OffScreen(&window);
    // Exactly one fault: the widgets inside the window must not be reported along with its frame.
    ASSERT_EQ(faults.size(), 1) << faults.join("\n").toStdString();
    // Only the start and end of the message are checked; what stands between them is left open.
    EXPECT_TRUE(faults[0].startsWith("\"Okno próbne\": its frame ")) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].endsWith(" (with its title bar) does not fit the screen 0,0 1366x768"))
        << faults[0].toStdString();
    // The window now ends at 810,640, well inside 1366x768, and y = 40 leaves room for the title
    // bar above it.
    window.setGeometry(10, 40, 800, 600);
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::OffScreen(&window).isEmpty()) << qeltest::OffScreen(&window).join("\n").toStdString();
}

} // namespace
