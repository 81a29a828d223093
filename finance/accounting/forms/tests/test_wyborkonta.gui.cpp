// The account picker driven by its captions over a chart held in memory:
// symbols typed key by key with their completion and the separator the
// user deleted, a symbol that fits nothing, posting accounts only, the
// subject chosen from the look-up and asked for on acceptance, and the
// chart written to a file (the overwrite question, a planted link).
#include "PlanKont.h"
#include "../../tests/PlanWyboruKonta.h"
#include "QelUserInteraction.h"
#include "sWyborKonta.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {


// Reads in binary mode so that the \r\n line ends of the written chart reach the comparison
// unchanged. A file that cannot be opened gives an empty text.
std::string Czytaj(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The picker in okno_ is kept between Otworz calls of one test, so Wynik() can be read after the
// window has closed. It works on root_ and slowniki_ through pointers, so both must outlive it;
// TearDown releases the form while they still exist.
class WyborKontaOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        testy::PlanWyboruKonta(root_, slowniki_);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(answers_);
        // A fixed formula stands in for the subject's description: "K" with 125 gives "K nr 125",
        // so the expected texts need no database.
        TskWyborKonta::OpisPodmiotu() = [](const std::string& r, std::int64_t k) {
            return r + " nr " + std::to_string(k);
        };
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        // The hook is static and a test's lambda captures its local variables by reference, so it
        // must not outlive that test.
        TskWyborKonta::WyborPodmiotu() = nullptr;
        ReleaseForm(okno_);
    }
    // Opens the picker with the arguments and runs the steps in it.
    bool Otworz(Args args, std::function<void(QWidget*, DriverOkien&)> kroki)
    {
        // Only the first call creates the form and hands it the chart; later calls reopen the same
        // window with new arguments.
        if (!okno_) {
            okno_ = new TskWyborKonta();
            okno_->SetPlanKont(&root_, &slowniki_, 2026, 1.0);
        }
        // The steps are registered before ExecuteForm, because a modal call does not return until
        // the window is closed.
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien d(w);
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Wybór konta"));
            EXPECT_EQ(qeltest::OffScreen(w), QStringList());
            kroki(w, d);
            // Steps that took an account have already closed the window. In the other cases Anuluj
            // ends the modal call, which would otherwise hang the test.
            if (w->isVisible()) {
                EXPECT_TRUE(d.Click("Anuluj"));
            }
        });
        FormOptions o;
        o.modal = true;
        o.args = std::move(args);
        return ExecuteForm(okno_, o);
    }
    QLineEdit* Konto(QWidget* w) { return w->findChild<QLineEdit*>("PoleKonta"); }
    bool Czerwone(QWidget* w) { return Konto(w)->palette().color(QPalette::Text) == QColor(Qt::red); }
    bool Pobierz(QWidget* w) { return w->findChild<QPushButton*>("btPobierz")->isEnabled(); }

    TOpisDefinicjiKonta root_;
    TListaSkladnikow slowniki_;
    FormRef<TskWyborKonta> okno_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(WyborKontaOkno, TypedSymbolsCompleteAndEnterTakesThePostingAccount)
{
    const bool ok = Otworz({std::string(), true, false}, [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(d.Text("Plan kont na rok"), QString("2026"));
        EXPECT_TRUE(d.Type("Konto", ""));
        struct Krok {
            QString klawisze, tekst, opis;
        };
        // Each row holds the keys, the expected text and the expected description. "4" fits both
        // 401 and 402, so the text stays and the first match is described; "402" has subaccounts,
        // so the separator is added; after "B2" the single subaccount 1 is filled in as well.
        const std::vector<Krok> kroki = {
            {"4", "4", "401 : Koszty"},
            {"02", "402-", "402 : Usługi"},
            {"", "402", "402 : Usługi"},   // Backspace: the separator is not added again
            {"-05", "402-05-", "402-05 : Usługi, Transport"},
            {"B", "402-05-B", "402-05-B2 : Usługi, Transport, Auto dostawcze"},
            {"2", "402-05-B2-1", "402-05-B2-1 : Usługi, Transport, Auto dostawcze, Paliwo"},
        };
        for (const Krok& k : kroki) {
            if (k.klawisze.isEmpty())
                EXPECT_TRUE(d.Key(Qt::Key_Backspace));
            else
                EXPECT_TRUE(d.Keys(k.klawisze));
            EXPECT_EQ(Konto(w)->text(), k.tekst) << k.tekst.toStdString();
            EXPECT_EQ(w->findChild<QLabel*>("OpisKonta")->text(), k.opis) << k.tekst.toStdString();
            // An unfinished symbol that still fits some account is not an error.
            EXPECT_FALSE(Czerwone(w));
        }
        EXPECT_TRUE(Pobierz(w));
        EXPECT_TRUE(d.Key(Qt::Key_Return));
    });
    EXPECT_TRUE(ok);
    const TKontoWyboru& k = okno_->Wynik();
    // One string compares the whole result. The four keys follow the path 402, 05, B2, 1, and E
    // marks a posting account.
    EXPECT_EQ(k.SymbolKonta + "|" + k.KluczeKonta + "|" + k.TypKsiegowy + (k.Ewidencyjne ? "|E" : "|-"),
              "402-05-B2-1|;000020;000022;000052;000024;|W|E");
}

TEST_F(WyborKontaOkno, AWrongSymbolTurnsRedAndOnlyPostingAccountsMayBeTaken)
{
    Otworz({std::string(), true, false}, [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(d.Find("Do pliku"), nullptr);
        // 401 has subaccounts, so it can be selected in the tree but not taken under the posting
        // rule.
        EXPECT_TRUE(d.ClickTreeItem("401 : Koszty"));
        EXPECT_FALSE(Pobierz(w));
        // No account in the chart begins with 9.
        EXPECT_TRUE(d.Type("Konto", "9"));
        EXPECT_TRUE(Czerwone(w));
        EXPECT_FALSE(Pobierz(w));
        EXPECT_EQ(w->findChild<QLabel*>("OpisKonta")->text(), QString());
        EXPECT_TRUE(d.Type("Konto", "401"));
        EXPECT_FALSE(Czerwone(w));
        // Each level below 401 has a single account, so completion runs through 01 and 001 to the
        // posting account.
        EXPECT_EQ(Konto(w)->text(), QString("401-01-001"));
        EXPECT_TRUE(Pobierz(w));
    });
    // Reopened with a starting text and without the posting rule.
    const bool ok = Otworz({std::string("402"), false, false}, [&](QWidget* w, DriverOkien& d) {
        // 402 branches into 01 and 05, so completion stops after the separator.
        EXPECT_EQ(Konto(w)->text(), QString("402-"));
        EXPECT_TRUE(Pobierz(w));
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(okno_->Wynik().KluczeKonta, ";000020;");
    EXPECT_FALSE(okno_->Wynik().Ewidencyjne);
}

TEST_F(WyborKontaOkno, TheSubjectIsChosenAndAskedForOnAcceptance)
{
    // The look-up is replaced by a lambda that logs each call and returns odpowiedz. It captures
    // by reference, so the answer can change between two openings; 0 means cancelled.
    std::vector<std::string> pytania;
    std::int64_t odpowiedz = 0;
    TskWyborKonta::WyborPodmiotu() = [&](const std::string& rodzaj, bool nowy, TskWyborKonta&) {
        pytania.push_back(rodzaj + (nowy ? " nowy" : " wybór"));
        return odpowiedz;
    };
    // Acceptance with the firm level still empty asks for it; a cancelled
    // look-up keeps the picker open.
    Otworz({std::string("201-K"), true, false}, [&](QWidget* w, DriverOkien& d) {
        EXPECT_TRUE(d.Click("Pobierz"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(d.Text("Dotyczy"), QString());
    });
    EXPECT_EQ(pytania, (std::vector<std::string>{"K wybór"}));
    odpowiedz = 125;
    const bool ok = Otworz({std::string("201-K"), true, false}, [&](QWidget* w, DriverOkien& d) {
        EXPECT_TRUE(d.ClickAndPick("...", "Nowa firma / osoba"));
        EXPECT_EQ(d.Text("Dotyczy"), QString("125 K nr 125"));
        EXPECT_TRUE(d.ClickTreeItem("K : K nr 125"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "skWyborKonta.png"));
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    EXPECT_TRUE(ok);
    // The second acceptance adds no third entry, because subject 125 was already chosen through
    // the menu.
    EXPECT_EQ(pytania, (std::vector<std::string>{"K wybór", "K nowy"}));
    const TKontoWyboru& k = okno_->Wynik();
    EXPECT_EQ(k.SymbolKonta + "|" + k.TypObiektu + "|" + std::to_string(k.DotyczyObiektu) + "|" + k.NazwaObiektu,
              "201-K|K|125|K nr 125");
}

TEST_F(WyborKontaOkno, DoPlikuWritesTheWholeChartAndFollowsNoLink)
{
    // The process number keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                                      ("wyborkonta-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto cel = dir / "cel.txt", plik = dir / "plan.txt";
    std::ofstream(cel) << "nie ruszać";
    // plan.txt is a link to cel.txt, so writing through it would change the target's text.
    std::filesystem::create_symlink(cel, plik);
    TskWyborKonta::NazwaPliku() = [&](QWidget*) { return plik.string(); };
    // The first overwrite question is answered No, the second Yes. previous_ keeps the interaction
    // from before the test, so TearDown still restores the right one.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    Otworz({std::string(), false, true}, [&](QWidget*, DriverOkien& d) {
        EXPECT_TRUE(d.Click("Do pliku"));   // No: nothing written
        EXPECT_EQ(Czytaj(plik), "nie ruszać");
        EXPECT_TRUE(d.Click("Do pliku"));
    });
    EXPECT_EQ(answers_->questions,
              (std::vector<std::string>{"Plik już istnieje, nadpisać go ?", "Plik już istnieje, nadpisać go ?"}));
    // After Yes the link itself has been replaced by a regular file, and the target keeps its
    // text.
    EXPECT_FALSE(std::filesystem::is_symlink(plik));
    EXPECT_EQ(Czytaj(cel), "nie ruszać");
    // Each level is indented by one more tab, and the K level has nothing after its colon because
    // no subject was chosen.
    EXPECT_EQ(Czytaj(plik), "201 : Rozrachunki\r\n\tK : \r\n401 : Koszty\r\n\t01 : Materiały\r\n\t\t001 : Biurowe\r\n"
                            "402 : Usługi\r\n\t01 : Remonty\r\n\t05 : Transport\r\n\t\tA1 : Auto osobowe\r\n"
                            "\t\t\t1 : Paliwo\r\n\t\tB2 : Auto dostawcze\r\n\t\t\t1 : Paliwo\r\n");
    std::filesystem::remove_all(dir);
}

} // namespace
