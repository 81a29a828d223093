// The office's menus and panels on the demonstration database: every screen
// action is enabled as its states say in each situation of the day, the
// menus read back in their order, every screen opens the way it is meant to
// (docked page, own window, modal) with its arguments or tells that it is
// not available yet, settlement and invoicing never stay open together.
#include "fProduktyFarmakologiczne.h"
#include "prnStanyMagazynoweApteczne.h"
#include "dDokumentyMagazynowe.h"
#include "QelDates.h"
#include "QelControls.h"
#include "dProduktyMagazynu.h"
#include "oMagazynu.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "QelSecret.h"
#include "dOsoby.h"
#include "gCertOsoby.h"
#include "support/SigningFixture.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fDozodor.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "QelProgram.h"
#include "prgDozodor.h"
#include "sPobytyPacjenta.h"
#include "support/DozodorWindowTest.h"
#include "support/EkranyTestowe.h"
#include "support/QelTempDatabase.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <iterator>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

using Otwarcie = qel::test::OtwarcieEkranu;
using qel::test::ZarejestrujEkran;
std::map<std::string, std::vector<Otwarcie>>& Otwarcia() { return qel::test::OtwarciaEkranow(); }

// A dialog registered for the test: records what it was handed and closes.
class DialogTestowy : public TdlgDialogs {
public:
    explicit DialogTestowy(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    void Install() override
    {
        TdlgDialogs::Install();
        Otwarcie o;
        o.args = {Arg(ArgsAsString(0)), Arg(ArgsAsBoolean(1))};
        o.parametry = ParamObject;
        o.modalna = true;
        o.master = MasterForm.data();
        Otwarcia()[nazwa_].push_back(o);
        QTimer::singleShot(0, this, [this] { accept(); });
    }

private:
    std::string nazwa_;
};

constexpr int kPacjent = 9101;

class MenuDozodoru : public test::DemoOfficeTest {
protected:
    void BeforeWindow() override
    {
        Otwarcia().clear();
        for (const std::string& n : zarejestrowane_)
            ZarejestrujEkran(n);
    }
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, 'Menuowa', 'Anna', '85020212345')",
             {Variant(kPacjent)});
    }
    void TearDown() override
    {
        // After a logout the session object is gone.
        if (window && window->FConnected && obj &&
            obj->dmRuchPrzychodni().RuchPrzychodni.State() == TDataSetState::dsEdit)
            obj->dmRuchPrzychodni().RuchPrzychodni.Cancel();
        DemoOfficeTest::TearDown();
        for (const std::string& n : zarejestrowane_)
            UnregisterFormFactory(n);
    }
    void Refresh() { window->ActionList()->UpdateFormState(true, false); }
    // Every user state the office's screens ask for, all given or all taken.
    void Prawa(bool dane)
    {
        for (const char* s : {"RECEPTY", "DOKUMENTY", "PRNDOZODOR", "ZESTDOZODOR", "ZESTREJESTRACJI", "HISTORIACHOROBY",
                              "NEW", "ROZLICZANIE", "DOZODOR", "USEREWUS", "SMSMAIL", "RECEPTARIUSZ", "ZGODYPAC", "EDM"})
            window->ActionList()->SetUserState(s, dane);
        Refresh();
    }
    void PacjentBezWizyty()
    {
        obj->dmPacjenci().SetKluczPacjenta(kPacjent);
        obj->PacjentDozodoru(kPacjent, 0, 0, 0, 0, false);
        Refresh();
    }
    void PacjentZWizyta()
    {
        PacjentBezWizyty();
        UtworzZapiszWizyte();
    }
    // The action is enabled (its menu entry follows it while shown).
    bool Wlaczona(const char* nazwa)
    {
        QAction* a = window->Akcja(nazwa);
        EXPECT_NE(a, nullptr) << nazwa;
        EXPECT_NE(window->PozycjaMenu(nazwa), nullptr) << nazwa;
        return a && a->isEnabled();
    }
    // Screens the test stands in for under the names the menu opens.
    std::vector<std::string> zarejestrowane_;
};

// Captions and separators ("-") of a menu; a submenu as "caption>" and its
// entries indented by two blanks.
void Opis(QMenu* menu, std::vector<std::string>& out, const std::string& wciecie = "")
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out.push_back(wciecie + "-");
        else if (a->menu()) {
            out.push_back(wciecie + a->text().toStdString() + ">");
            Opis(a->menu(), out, wciecie + "  ");
        } else
            out.push_back(wciecie + a->text().toStdString());
    }
}

TEST_F(MenuDozodoru, TheMenusAndPanelsReadBackInTheirOrder)
{
    std::vector<std::string> dozodor;
    Opis(window->MenuDozodor(), dozodor);
    // The offices' submenu holds the demo's office: only its caption counts.
    ASSERT_FALSE(dozodor.empty());
    EXPECT_EQ(dozodor[0], "Wybierz dozodor>");
    dozodor.erase(dozodor.begin(), std::find(dozodor.begin(), dozodor.end(), "Zmiana hasła do systemu e-WUŚ, ..."));
    const std::vector<std::string> expected = {
        "Zmiana hasła do systemu e-WUŚ, ...",
        "-",
        "Poprzednia wizyta",
        "Zlecenia z rejestracji",
        "e-Skierowanie",
        "Archiwum>",
        "  Pobyty archiwalne bieżącego pacjenta",
        "  Pobyty archiwalne wskazanego pacjenta",
        "  Dla podanego identyfikatora zestawu NFZ",
        "Pacjent szpitala",
        "Znany Lekarz",
        "-",
        "Utwórz wizytę",
        "Pokaż dane wizyty",
        "Podpis historii choroby",
        "Wyczyść dane wizyty",
        "-",
        "&Nowy pacjent",
        "&Szukaj pacjenta",
        "-",
        "Dane osobowe",
        "&Recepty",
        "&Zwolnienia",
        "Dokumenty",
        "Świadczenia NFZ",
        "Wyroby medyczne",
        "Farmakoterapia",
        "eZdrowie - system P1>",
        "  Autoryzacje pacjenta",
        "  Zgody pacjenta na dostęp do danych w placówce",
        "  Zgody pacjenta na dostęp do danych w systemie P1",
        "  Zgody pacjenta na wykonanie zabiegu medycznego",
        "  -",
        "  Obsługa Covid-19",
        "  Elektroniczna dokumentacja medyczna",
        "-",
        "Rozliczenie pacjenta",
        "Fakturowanie",
        "-",
        "Historia choroby",
        "Telemedycyna",
        "Logowanie do wideo konsultacji",
        "Drukuj historię choroby",
        "Powiadomienia SMS i e-mail",
        "Produkty farmakologiczne (receptariusz)",
        "Numery recept lekarza",
        "Zapamiętanie/usunięcie certyfikatu",
        "Komunikaty dla rejestracji",
        "Baza leków Pharmindex",
    };
    EXPECT_EQ(dozodor, expected);
    std::vector<std::string> druk;
    Opis(window->MenuDrukowanie(), druk);
    EXPECT_EQ(druk, (std::vector<std::string>{"Pacjenci i zestawienia ruchu chorych", "Zlecenia i grafiki pracy"}));

    auto przyciski = [](QWidget* panel) {
        std::vector<std::string> out;
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                out.push_back(b->text().toStdString());
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                out.push_back("[" + e->objectName().toStdString() + "]");
        }
        return out;
    };
    EXPECT_EQ(przyciski(window->PanelPacjenta()),
              (std::vector<std::string>{"&Nowy", "&Szukaj", "[edPesel]", "[edNumer]", "Osobowe", "&Recepty",
                                        "&Zwolnienia", "Dokumenty", "Świadczenia NFZ", "Rozliczenie", "Historia",
                                        "Telemedycyna", "&Drukuj"}));
    EXPECT_EQ(przyciski(window->PanelWizyty()),
              (std::vector<std::string>{"Poprzednia", "Zlecenia", "e-Skierowanie", "Archiwum", "Utwórz", "Pokaż",
                                        "Podpis", "EDM", "Wyczyść"}));
    // The offices' button is on the login panel.
    EXPECT_EQ(window->DozodorButton()->parentWidget(), window->cpPolaczenie());
    // COVID-19 is in the menu but never shown.
    PacjentZWizyta();
    QAction* covid = window->PozycjaMenu("actCovid");
    ASSERT_NE(covid, nullptr);
    EXPECT_TRUE(window->Akcja("actCovid")->isEnabled());
    EXPECT_FALSE(covid->isVisible());
    EXPECT_TRUE(window->PozycjaMenu("actFarmakoterapia")->isVisible());
}

// Each screen action in the office's situations, with every right and with
// none: 1 enabled, 0 not. Situations: office only, a patient, a patient's
// visit, that visit being edited.
TEST_F(MenuDozodoru, EveryScreenIsEnabledAsItsStatesSay)
{
    struct Wiersz {
        const char* akcja;
        const char* zPrawami;    // office, patient, visit, editing
        const char* bezPraw;
    };
    const Wiersz tabela[] = {
        {"actRecepty", "0110", "0000"},
        {"actZwolnienia", "0110", "0000"},
        {"actSwiadczenia", "0010", "0010"},
        {"actDokumenty", "0010", "0000"},
        {"actFarmakoterapia", "0010", "0010"},
        {"actWyrobyMed", "0010", "0010"},
        {"actArchiwumBiezacego", "0110", "0110"},
        {"actArchiwumWybranego", "1110", "1110"},
        {"actArchiwumNFZ", "1110", "1110"},
        {"actDrukHistoriiChoroby", "0110", "0000"},
        {"actPodpisHistoriiChoroby", "0010", "0010"},
        {"actZestawieniaDozodoru", "1110", "0000"},
        {"actWykazyZlecen", "1110", "0000"},
        {"actHistoria", "0110", "0000"},
        {"actTelemedycyna", "0000", "0000"},        // the demo works without the portal
        {"actWideoKonsultacje", "0000", "0000"},
        {"actRozliczaniaPacjenta", "0010", "0000"},
        {"actFakturowanie", "1110", "0000"},
        {"actZmianaHaslaEwus", "1110", "0000"},
        {"actSMSMail", "1110", "0000"},
        {"actZnanyLekarz", "1110", "1110"},
        {"actProduktyFarmakologiczne", "1110", "0000"},
        {"actPharmindex", "1111", "1111"},
        {"actNumeryRecept", "1110", "1110"},         // the demo doctor is a doctor
        {"actCertyfikat", "1110", "1110"},
        {"actSkierowanieZP1", "1110", "0000"},
        {"actAutoryzacjePacjenta", "0010", "0000"},
        {"actZgodaNaDostepDoDanych", "0010", "0000"},
        {"actZgodaNaDostepDoP1", "0010", "0000"},
        {"actZgodaNaSwiadMed", "0010", "0000"},
        {"actCovid", "0010", "0010"},
        {"actEDM", "1110", "0000"},
        {"actKomunikaty", "1110", "1110"},
    };
    std::map<std::string, std::string> z, bez;
    auto sytuacja = [&] {
        for (bool prawa : {true, false}) {
            Prawa(prawa);
            for (const Wiersz& w : tabela)
                (prawa ? z : bez)[w.akcja] += Wlaczona(w.akcja) ? "1" : "0";
        }
    };
    sytuacja();
    PacjentBezWizyty();
    sytuacja();
    Prawa(true);
    PacjentZWizyta();
    sytuacja();
    // The visit typed into: the office is editing.
    Prawa(true);
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    window->OdswiezStany();
    sytuacja();
    rp.Cancel();
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.akcja);
        EXPECT_EQ(z[w.akcja], w.zPrawami);
        EXPECT_EQ(bez[w.akcja], w.bezPraw);
    }
}

// Screens of parts not built yet answer with the stand-in message and the
// action's caption, never silently; nothing opens.
TEST_F(MenuDozodoru, ScreensNotBuiltYetTellSoWithTheirCaption)
{
    PacjentZWizyta();
    Prawa(true);
    window->Zaoferuj(window->Akcja("actRozliczaniaPacjenta"), true);
    const std::pair<const char*, const char*> tabela[] = {
        {"actRozliczaniaPacjenta", "Rozliczenie"},
        {"actFakturowanie", "Fakturowanie"},
    };
    const int strony = window->DockPageControl()->count();
    for (const auto& [akcja, tytul] : tabela) {
        SCOPED_TRACE(akcja);
        interaction->errors.clear();
        QAction* p = window->PozycjaMenu(akcja);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isEnabled());
        p->trigger();
        ASSERT_EQ(interaction->errors.size(), 1u);
        EXPECT_EQ(interaction->errors[0], std::string("Funkcja jeszcze niedostępna : ") + tytul);
    }
    EXPECT_EQ(window->DockPageControl()->count(), strony);
}

// "Powiadomienia SMS i e-mail" without any notice channel set (no SMS
// gateway, no mail host and sender) refuses to open.
TEST_F(MenuDozodoru, TheNoticesWindowWithoutAChannelDoesNotOpen)
{
    PacjentZWizyta();
    Prawa(true);
    ASSERT_NE(TQelProgram::Current(), nullptr);
    TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables();
    zmienne.WriteAsString("Powiadomienia", "PowMailHost", "smtp.example.pl");
    zmienne.WriteAsString("Powiadomienia", "PowMailAdres", "");
    zmienne.WriteAsString("Powiadomienia", "PowSMSDostawca", "");
    interaction->errors.clear();
    QAction* p = window->PozycjaMenu("actSMSMail");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isEnabled());
    p->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak definicji powiadomień (SMS, mail)"});
    for (TqelForm* f : OpenForms())
        EXPECT_FALSE(f->isVisible() && f->windowTitle() == QStringLiteral("Powiadomienia SMS i e-mail"));
}

// "Produkty farmakologiczne (receptariusz)" docks the real form over the
// office's drugs; a product opens with its codes from the drug register and
// Pharmindex.
TEST_F(MenuDozodoru, ThePharmacologicalProductsFormDocksOverTheOffice)
{
    Prawa(true);
    std::int64_t ketonal = 0;
    {
        Transaction tr(dmDataBase()->Connection());
        ketonal = QueryValue(tr, "SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = 'Ketonal'").AsInteger();
        tr.Commit();
    }
    ASSERT_GT(ketonal, 0);
    window->PozycjaMenu("actProduktyFarmakologiczne")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
    auto* f = qobject_cast<TfrmProduktyFarmakologiczne*>(window->Okno("TfrmProduktyFarmakologiczne").data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_EQ(f->windowTitle().toStdString(), "Produkty farmakologiczne");
    EXPECT_EQ(f->objMagazynu()->Magazyn(), obj->IntOf("Dozodor"));
    EXPECT_TRUE(f->cbOsoby->isVisibleTo(f)) << "the doctor's own list of an office";
    EXPECT_EQ(f->cbOsoby->text().toStdString(), "Anna Kowalska");
    f->OtworzProdukt(ketonal);
    // The demonstration's drug: in the office's formulary, with a register and a Pharmindex code.
    TQelClientDataSet& kody = f->objMagazynu()->dmProduktyMagazynu().KodyProduktow;
    std::vector<std::string> typy;
    for (kody.First(); !kody.Eof(); kody.Next())
        typy.push_back(Trim(kody.FieldByName("TYP").AsString()) + ":" + Trim(kody.FieldByName("KOD").AsString()));
    std::sort(typy.begin(), typy.end());
    EXPECT_EQ(typy, (std::vector<std::string>{"BAZYL:100201", "PHI:9001"}));
    EXPECT_TRUE(f->cbReceptariusz->isChecked());
    window->resize(1280, 800);
    window->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "dozodor-actProduktyFarmakologiczne.png"));
}

// "&Drukuj" of the products form opens the pharmacy stock printout with the
// product's two reports; "Wykaz dokumentów" of the demonstration's Ketonal
// shows its two months in the preview.
TEST_F(MenuDozodoru, ThePharmacyStockPrintoutPreviewsFromTheProductsForm)
{
    Prawa(true);
    std::int64_t ketonal = 0;
    {
        Transaction tr(dmDataBase()->Connection());
        ketonal = QueryValue(tr, "SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = 'Ketonal'").AsInteger();
        tr.Commit();
    }
    window->PozycjaMenu("actProduktyFarmakologiczne")->trigger();
    QApplication::processEvents();
    auto* f = qobject_cast<TfrmProduktyFarmakologiczne*>(window->Okno("TfrmProduktyFarmakologiczne").data());
    ASSERT_NE(f, nullptr) << Errors();
    f->OtworzProdukt(ketonal);
    f->UpdateFormState();
    ASSERT_TRUE(f->Akcja("actDrukuj")->isEnabled());
    f->Akcja("actDrukuj")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
    TprnStanyMagazynoweApteczne* prn = nullptr;
    for (TqelForm* o : OpenForms())
        if (auto* p = qobject_cast<TprnStanyMagazynoweApteczne*>(o))
            prn = p;
    ASSERT_NE(prn, nullptr);
    std::vector<std::string> raporty;
    for (TQelReport* r : prn->OfferedReports())
        raporty.push_back(r->ReportType + "=" + r->Caption);
    EXPECT_EQ(raporty, (std::vector<std::string>{"WDP=Wykaz dokumentów", "SPP=Stany wg partii"}));
    prn->OkresOd->SetDate(EncodeDate(2026, 11, 1));
    prn->OkresDo->SetDate(EncodeDate(2026, 12, 31));
    ASSERT_TRUE(prn->SelectReport("WDP"));
    prn->RunReport();
    prn->ShowPreview();
    // Every movement of the drug in the two months, grouped by month.
    TQelClientDataSet& ruchy = prn->objMagazynu()->dmDokumentyMagazynowe().WykazObrotow;
    std::vector<std::string> miesiace;
    for (ruchy.First(); !ruchy.Eof(); ruchy.Next()) {
        const std::string m = ruchy.FieldByName("ROK").AsString() + "-" + ruchy.FieldByName("MIESIAC").AsString();
        if (miesiace.empty() || miesiace.back() != m)
            miesiace.push_back(m);
    }
    EXPECT_EQ(miesiace, (std::vector<std::string>{"2026-11", "2026-12"}));
    window->resize(1280, 800);
    window->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "dozodor-prnStanyMagazynoweApteczne.png"));
}

// The patient's consent and authorisation dialogs open modally from the
// P1 menu with their captions over the session's patient; without P1
// settings on the demonstration workstation the IKP check says so in red.
TEST_F(MenuDozodoru, TheConsentDialogsOpenWithTheSessionsPatient)
{
    PacjentZWizyta();
    Prawa(true);
    const std::pair<const char*, const char*> tabela[] = {
        {"actZgodaNaDostepDoDanych", "Zgody pacjenta na udostępnienie danych medycznych placówki"},
        {"actZgodaNaDostepDoP1", "Zgody pacjenta na udostępnienie danych medycznych w systemie P1"},
        {"actZgodaNaSwiadMed", "Zgody pacjenta na wykonanie zabiegu medycznego"},
        {"actAutoryzacjePacjenta", "Autoryzacje pacjenta"},
    };
    for (const auto& [akcja, tytul] : tabela) {
        SCOPED_TRACE(akcja);
        interaction->errors.clear();
        QString otwarty, ikp;
        qeltest::WhenModal([&](QWidget* w) {
            otwarty = w->windowTitle();
            if (auto* l = w->findChild<QLabel*>("lIKP"))
                ikp = l->text();
            qeltest::SaveScreenshot(w, QString("dozodor-") + akcja + ".png");
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        QAction* p = window->PozycjaMenu(akcja);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isEnabled());
        p->trigger();
        EXPECT_EQ(otwarty, QString::fromUtf8(tytul));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        if (std::string(akcja) != "actAutoryzacjePacjenta") {
            EXPECT_EQ(ikp, QStringLiteral("Brak danych o koncie IKP pacjenta"));
        }
    }
}

// "e-Skierowanie" of the menu and of the visit panel opens the e-referral
// download over the session object: its three pages, the own unit offered
// among the executing units, the session patient's PESEL typed in.
TEST_F(MenuDozodoru, TheReferralDownloadOpensFromTheMenuAndTheVisitPanel)
{
    PacjentZWizyta();
    Prawa(true);
    for (const char* skad : {"menu", "panel"}) {
        SCOPED_TRACE(skad);
        interaction->errors.clear();
        QString otwarty, pesel;
        int strony = 0;
        bool jednostki = false;
        qeltest::WhenModal([&](QWidget* w) {
            otwarty = w->windowTitle();
            if (auto* t = w->findChild<QTabWidget*>("Strony"))
                strony = t->count();
            if (auto* e = w->findChild<QLineEdit*>("Pesel"))
                pesel = e->text();
            if (auto* c = w->findChild<QComboBox*>("DlaJednostki"))
                jednostki = c->isVisibleTo(w);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        if (std::string(skad) == "menu") {
            QAction* p = window->PozycjaMenu("actSkierowanieZP1");
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->isEnabled());
            p->trigger();
        } else {
            auto* b = window->findChild<QAbstractButton*>("btnSkierowanieZP1");
            ASSERT_NE(b, nullptr);
            b->click();
        }
        EXPECT_EQ(otwarty, QStringLiteral("Pobranie skierowania z P1"));
        EXPECT_EQ(strony, 3);
        EXPECT_TRUE(jednostki);
        EXPECT_EQ(pesel.toStdString(), obj->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString());
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    }
}

class MenuDozodoruZEkranami : public MenuDozodoru {
protected:
    void SetUp() override
    {
        zarejestrowane_ = {"TfrmRecepty", "TfrmZwolnienia", "TfrmDokumentyRozne", "TfrmHistoriaPacjenta",
                           "TfrmRozliczaniePacjenta", "TfrmFaktury", "TfrmSMSMailMedycyna", "TfrmNumeryRecept",
                           "TskPharmindex", "TfrmZNL_DaneLekarza", "TfrmTelemedycyna", "TfrmWyrobyMed",
                           "TfrmProduktyFarmakologiczne"};
        RegisterDialogFactory("TdlgEDM", [] { return new DialogTestowy("TdlgEDM"); });
        MenuDozodoru::SetUp();
    }
    void TearDown() override
    {
        MenuDozodoru::TearDown();
        UnregisterDialogFactory("TdlgEDM");
    }
};

// Registered screens open as the table of the office says: docked with the
// window as master, in their own window, or modal; with their arguments.
TEST_F(MenuDozodoruZEkranami, EachScreenOpensTheWayItIsMeantTo)
{
    PacjentZWizyta();
    Prawa(true);
    const int zaklad = static_cast<int>(obj->Zaklad());
    const std::string nazwa = obj->TextOf("NazwaDozodoru");
    struct Wiersz {
        const char* akcja;
        const char* ekran;
        bool dokowana, modalna, zMastrem;
        char parametry;   // its parameter object: 'S' the session, 'F' its finance object, '-' none
    };
    const Wiersz tabela[] = {
        {"actRecepty", "TfrmRecepty", true, false, true, 'S'},
        {"actZwolnienia", "TfrmZwolnienia", true, false, true, 'S'},
        {"actWyrobyMed", "TfrmWyrobyMed", true, false, true, 'S'},
        {"actHistoria", "TfrmHistoriaPacjenta", false, false, true, 'S'},
        {"actSMSMail", "TfrmSMSMailMedycyna", false, false, true, 'S'},
        {"actNumeryRecept", "TfrmNumeryRecept", false, false, true, '-'},
        {"actPharmindex", "TskPharmindex", false, true, true, '-'},
        {"actRozliczaniaPacjenta", "TfrmRozliczaniePacjenta", false, false, false, 'F'},
        {"actProduktyFarmakologiczne", "TfrmProduktyFarmakologiczne", true, false, true, 'F'},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.akcja);
        interaction->errors.clear();
        window->PozycjaMenu(w.akcja)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(interaction->errors.empty()) << Errors();
        ASSERT_EQ(Otwarcia()[w.ekran].size(), 1u);
        const Otwarcie& o = Otwarcia()[w.ekran][0];
        EXPECT_EQ(o.modalna, w.modalna);
        if (!w.modalna) {
            EXPECT_EQ(o.dokowana, w.dokowana);
        }
        EXPECT_EQ(o.master, w.zMastrem ? static_cast<QWidget*>(window.get()) : nullptr);
        TQelOpenDataObject* oczekiwany = w.parametry == 'S'   ? static_cast<TQelOpenDataObject*>(obj)
                                         : w.parametry == 'F' ? static_cast<TQelOpenDataObject*>(&obj->objFinanse())
                                                              : nullptr;
        EXPECT_EQ(o.parametry, oczekiwany);
    }
    // The medical documentation: modal over the window, the session object,
    // the office mode and whether no stay is current.
    interaction->errors.clear();
    window->PozycjaMenu("actEDM")->trigger();
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
    ASSERT_EQ(Otwarcia()["TdlgEDM"].size(), 1u);
    EXPECT_EQ(Otwarcia()["TdlgEDM"][0].args, (Args{Arg(std::string("G")), Arg(false)}));
    EXPECT_EQ(Otwarcia()["TdlgEDM"][0].parametry, static_cast<TQelOpenDataObject*>(obj));
    EXPECT_EQ(Otwarcia()["TdlgEDM"][0].master, static_cast<QWidget*>(window.get()));
    // The kind letter of an office, its key and name.
    const Args jednostka = {Arg(std::string("G")), Arg(zaklad), Arg(nazwa)};
    EXPECT_EQ(Otwarcia()["TfrmRecepty"][0].args, jednostka);
    EXPECT_EQ(Otwarcia()["TfrmSMSMailMedycyna"][0].args, jednostka);
    EXPECT_EQ(Otwarcia()["TfrmNumeryRecept"][0].args.size(), 2u);
    EXPECT_EQ(obj->objFinanse().Zaklad(), zaklad) << "the drugs of the office";
    // An open docked screen is brought forward again, not opened twice.
    window->DockPageControl()->setCurrentWidget(window->FDozodor.data());
    window->PozycjaMenu("actRecepty")->trigger();
    EXPECT_EQ(Otwarcia()["TfrmRecepty"].size(), 2u) << "installed again for the current patient";
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->Okno("TfrmRecepty").data());
    EXPECT_EQ(window->FRecepty.data(), window->Okno("TfrmRecepty").data()) << "the window's prescriptions form";

    // "Dokumenty": the visit's receiving person, NFZ number and day as well.
    window->Zaoferuj(window->Akcja("actDokumenty"), true);
    Refresh();
    window->PozycjaMenu("actDokumenty")->trigger();
    ASSERT_EQ(Otwarcia()["TfrmDokumentyRozne"].size(), 1u);
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    const Args& a = Otwarcia()["TfrmDokumentyRozne"][0].args;
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0], Arg(std::string("G")));
    EXPECT_EQ(a[3], Arg(static_cast<int>(rp.FieldByName("PRZ_OSOBA").AsInteger())));
    EXPECT_EQ(a[4], Arg(static_cast<int>(rp.FieldByName("ID_NFZ").AsInteger())));
    EXPECT_EQ(a[5], Arg(static_cast<int>(DateOf(rp.FieldByName("PRZ_DATA").AsDateTime()))));
    EXPECT_TRUE(Otwarcia()["TfrmDokumentyRozne"][0].dokowana);
}

// Settlement and invoicing are never open together; the settlement's doctor
// is the visit's.
TEST_F(MenuDozodoruZEkranami, SettlementClosesInvoicingAndBack)
{
    PacjentZWizyta();
    Prawa(true);
    window->Zaoferuj(window->Akcja("actRozliczaniaPacjenta"), true);
    window->PozycjaMenu("actFakturowanie")->trigger();
    ASSERT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    ASSERT_EQ(Otwarcia()["TfrmFaktury"][0].args.size(), 5u);
    EXPECT_EQ(Otwarcia()["TfrmFaktury"][0].args[4], Arg(true));
    window->PozycjaMenu("actRozliczaniaPacjenta")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    EXPECT_FALSE(window->OknoOtwarte("TfrmFaktury"));
    EXPECT_EQ(obj->IntOf("LekarzDoRozliczenia"),
              obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PRZ_OSOBA").AsInteger());
    // Asked again while open: nothing more.
    window->PozycjaMenu("actRozliczaniaPacjenta")->trigger();
    EXPECT_EQ(Otwarcia()["TfrmRozliczaniePacjenta"].size(), 1u);
    window->PozycjaMenu("actFakturowanie")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    EXPECT_FALSE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
}

// Logging out releases the settlement and telemedicine windows too, though
// they have no master (the logout closes every work form).
TEST_F(MenuDozodoruZEkranami, LogoutReleasesTheSettlementAndTelemedicineWindows)
{
    PacjentZWizyta();
    Prawa(true);
    window->Zaoferuj(window->Akcja("actRozliczaniaPacjenta"), true);
    window->PozycjaMenu("actRozliczaniaPacjenta")->trigger();
    window->ActionList()->States().Set(StateSection::Form, "TELEMEDYCYNA", true);
    window->ActionList()->UpdateFormState(false, false);
    window->PozycjaMenu("actTelemedycyna")->trigger();
    ASSERT_TRUE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    ASSERT_TRUE(window->OknoOtwarte("TfrmTelemedycyna"));
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(window->FConnected);
    EXPECT_FALSE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    EXPECT_FALSE(window->OknoOtwarte("TfrmTelemedycyna"));
}

// Without the booking portal configured "Znany Lekarz" is not shown and does
// nothing even when run; configured, its result becomes the current patient.
TEST_F(MenuDozodoruZEkranami, BookingPortalOnlyWhenConfigured)
{
    // The demo's facility taken away, read at the next login.
    auto facility = [this](const char* value) {
        Transaction tr(dmDataBase()->Connection());
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        variables.WriteAsString("ZnanyLekarz", "ZN_Facility", value);
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    };
    facility("");
    ASSERT_TRUE(window->actLogout->Execute());
    ASSERT_TRUE(window->actLogin->Execute());
    obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    ASSERT_FALSE(window->JestZnanyLekarz());
    EXPECT_FALSE(window->PozycjaMenu("actZnanyLekarz")->isVisible());
    Refresh();
    window->Akcja("actZnanyLekarz")->trigger();
    EXPECT_TRUE(Otwarcia()["TfrmZNL_DaneLekarza"].empty());
    EXPECT_TRUE(interaction->errors.empty());

    // Configured: the facility stored in the installation's variables, read
    // at the next login.
    facility("12345");
    ASSERT_TRUE(window->actLogout->Execute());
    ASSERT_TRUE(window->actLogin->Execute());
    obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(window->JestZnanyLekarz());
    WynikZnanegoLekarza wynik;
    wynik.pacjent = kPacjent;
    wynik.zlecenie = 0;
    wynik.naKiedy = Today();
    window->ZnanyLekarzWybrany(wynik);
    EXPECT_EQ(obj->Pacjent(), kPacjent);
    window->Akcja("actZnanyLekarz")->trigger();
    EXPECT_EQ(Otwarcia()["TfrmZNL_DaneLekarza"].size(), 1u);
    EXPECT_TRUE(Otwarcia()["TfrmZNL_DaneLekarza"][0].modalna);
}

// The video consultation opens the service's clinician login in the browser;
// only an https address of the installation is taken.
// On the demo as it is made, fetching an e-referral by its access code goes
// past the firm's and the office's P1 data to the P1 connection itself,
// which the demo's TLS certificate (in no store) stops; the doctor is told
// so in Polish.
TEST_F(MenuDozodoru, TheDemosReferralDownloadGoesAsFarAsTheP1Connection)
{
    PacjentZWizyta();
    Prawa(true);
    interaction->errors.clear();
    const std::string numer = [&] {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        return Trim(QueryValue(tr, "SELECT P1_TLS_NUMER FROM FIRMY WHERE IDENT = 'DEMO'").AsString());
    }();
    qeltest::WhenModal([&](QWidget* w) {
        auto* kod = w->findChild<QLineEdit*>("KodDostepu");
        auto* pobierz = w->findChild<QPushButton*>("btnPobierzSkierowanie");
        if (kod && pobierz) {
            QTest::keyClicks(kod, QStringLiteral("1234"));
            QApplication::processEvents();
            EXPECT_TRUE(pobierz->isEnabled());
            QTest::mouseClick(pobierz, Qt::LeftButton);
        }
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    Answer({}, true);
    auto* b = window->findChild<QAbstractButton*>("btnSkierowanieZP1");
    ASSERT_NE(b, nullptr);
    b->click();
    ASSERT_EQ(interaction->errors.size(), 1u);
    const std::string& blad = interaction->errors[0];
    EXPECT_EQ(blad.find("Brak danych identyfikacyjnych"), std::string::npos) << blad;
    EXPECT_NE(blad.find("Brak certyfikatu TLS o numerze " + numer), std::string::npos) << blad;
}

TEST_F(MenuDozodoru, VideoConsultationAddress)
{
    EXPECT_EQ(AdresLogowaniaWideoKonsultacji("https://wideo.example.pl"), "https://wideo.example.pl/clinician/login");
    EXPECT_EQ(AdresLogowaniaWideoKonsultacji(" https://wideo.example.pl/gabinet/ "),
              "https://wideo.example.pl/gabinet/clinician/login");
    for (const char* zly : {"", "http://wideo.example.pl", "file:///etc/passwd", "https://", "javascript:alert(1)",
                            "https://u:p@wideo.example.pl", "https://wideo.example.pl/?a=b"}) {
        SCOPED_TRACE(zly);
        EXPECT_THROW(AdresLogowaniaWideoKonsultacji(zly), Error);
    }
    // Through the action, with the portal's state on.
    std::vector<std::string> otwarte;
    window->OtworzAdres = [&otwarte](const QUrl& url) {
        otwarte.push_back(url.toString().toStdString());
        return true;
    };
    {
        Transaction tr(dmDataBase()->Connection());
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        variables.WriteAsString("Telemedycyna", "AdresWideoKonsultacji", "https://wideo.example.pl");
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    }
    window->Program().ProgramVariables(0).WriteAsString("Telemedycyna", "AdresWideoKonsultacji",
                                                       "https://wideo.example.pl");
    window->ActionList()->States().Set(StateSection::Form, "TELEMEDYCYNA", true);
    window->ActionList()->UpdateFormState(false, false);
    QAction* p = window->PozycjaMenu("actWideoKonsultacje");
    ASSERT_TRUE(p->isEnabled());
    p->trigger();
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
    EXPECT_EQ(otwarte, std::vector<std::string>{"https://wideo.example.pl/clinician/login"});
    window->Program().ProgramVariables(0).WriteAsString("Telemedycyna", "AdresWideoKonsultacji", "http://x.pl");
    p->trigger();
    EXPECT_EQ(otwarte.size(), 1u);
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Adres usługi wideo konsultacji musi być adresem https : http://x.pl");
}

// The NFZ set number of no visit of the office tells so and keeps the patient.
TEST_F(MenuDozodoru, UnknownNfzSetNumberChangesNothing)
{
    PacjentBezWizyty();
    bool shown = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TdlgZestawNFZ*>(w);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->edIdentyfikator->setValue(987654);
        dialog->btnOK->click();
    });
    window->PozycjaMenu("actArchiwumNFZ")->trigger();
    EXPECT_TRUE(shown);
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Brak wizyty w gabinecie dla podanego identyfikatora");
    EXPECT_EQ(obj->Pacjent(), kPacjent);
}

// A picture of the office window with its menu "Dozodor" open (the menu is
// a window of its own: painted over the main window where it drops down).
TEST_F(MenuDozodoru, Screenshot)
{
    PacjentZWizyta();
    QMenuBar* bar = window->menuBar();
    QAction* pozycja = window->MenuDozodor()->menuAction();
    const QPoint miejsce = bar->mapTo(window.get(), bar->actionGeometry(pozycja).bottomLeft());
    window->MenuDozodor()->popup(window->mapToGlobal(miejsce));
    QApplication::processEvents();
    QPixmap obraz = window->grab();
    {
        QPainter p(&obraz);
        p.drawPixmap(miejsce, window->MenuDozodor()->grab());
    }
    window->MenuDozodor()->hide();
    const char* dir = std::getenv("QEL_SCREENSHOT_DIR");
    const QString folder = dir && *dir ? QString(dir) : QString(QEL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(obraz.save(folder + "/dozodor-menu.png"));
}

} // namespace

// "Obsługa Covid-19", hidden in the menu, opens through its action over the
// session's patient; the demo firm holds a WS-Security certificate but no
// TLS one, so "Wyszukaj" stops with the set-up's message before anything
// goes out.
TEST_F(MenuDozodoru, TheCovidDialogOpensOverTheSessionsPatient)
{
    PacjentZWizyta();
    Prawa(true);
    interaction->errors.clear();
    QString otwarty, pacjent;
    QStringList przyciski;
    qeltest::WhenModal([&](QWidget* w) {
        otwarty = w->windowTitle();
        if (auto* l = w->findChild<QLabel*>("lbPacjent"))
            pacjent = l->text();
        for (const char* b : {"btnWyszukaj", "btnZlecenia", "btnOK", "btnCancel"})
            if (auto* p = w->findChild<QPushButton*>(b); p && p->isVisibleTo(w))
                przyciski << p->text();
        qeltest::SaveScreenshot(w, "dozodor-actCovid.png");
        if (auto* p = w->findChild<QPushButton*>("btnWyszukaj"))
            p->click();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    window->Akcja("actCovid")->trigger();
    EXPECT_EQ(otwarty, QStringLiteral("Obsluga Covid-19"));
    EXPECT_FALSE(pacjent.isEmpty());
    EXPECT_EQ(przyciski.mid(0, 2), (QStringList{"Wyszukaj", "Zlecenia"}));
    EXPECT_FALSE(przyciski.contains("Anuluj"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak certyfikatu TLS"});
}

// The user's own signing certificate: stored protected after a trial load
// with the typed password, refused with a wrong one, removed again; the
// dialog opens through the menu with the logged-in user's key.
class MenuDozodoruZKluczem : public MenuDozodoru {
protected:
    void BeforeWindow() override
    {
        MenuDozodoru::BeforeWindow();
        const std::string klucz = folder_ + "/klucz.key";
        CreateSecretKeyFile(klucz);
        std::ifstream in(folder_ + "/system.ini");
        std::string tekst((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const std::string naglowek = "[PROGRAM]\n";
        const auto p = tekst.find(naglowek);
        if (p == std::string::npos)
            tekst += "\n" + naglowek + "KluczSekretow=" + klucz + "\n";
        else
            tekst.insert(p + naglowek.size(), "KluczSekretow=" + klucz + "\n");
        std::ofstream(folder_ + "/system.ini") << tekst;
    }
    // The installation's own key: the demo doctor's certificate, protected
    // with the demo's, is not hers here.
    void SetUp() override
    {
        MenuDozodoru::SetUp();
        if (!HasFatalFailure())
            Exec("UPDATE OSOBY SET CERT = NULL, HCERT = NULL");
    }
};

TEST_F(MenuDozodoruZKluczem, TheCertificateDialogStoresAndRemovesTheUsersCertificate)
{
    using namespace qel::testing;
    const Issued ca = Issue([] { CertOptions o; o.ca = true; o.cn = "CA"; return o; }(), nullptr);
    const Issued user = Issue(CertOptions{}, &ca);
    const std::string haslo = "Tajne#Haslo1";
    const std::string pkcs12 = user.pkcs12(haslo);
    const std::string plik = folder_ + "/moj.p12";
    std::ofstream(plik, std::ios::binary) << pkcs12;
    const std::int64_t osoba = window->Program().UserKey();
    auto kolumny = [&] {
        Transaction tr(dmDataBase()->Connection());
        return std::make_pair(QueryValue(tr, "SELECT CERT FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)}),
                              QueryValue(tr, "SELECT HCERT FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)}));
    };
    std::vector<std::string> kroki;
    auto stan = [](QWidget* w) {
        std::string s;
        for (const char* b : {"btnPobierz", "btnUsun", "btnOK"})
            s += w->findChild<QPushButton*>(b)->isEnabled() ? '1' : '0';
        return s;
    };
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgCertOsoby*>(w);
        ASSERT_NE(d, nullptr);
        kroki.push_back(w->windowTitle().toStdString());
        kroki.push_back(d->HCert->text().toStdString() + "|" + stan(w));
        qeltest::SaveScreenshot(w, "dozodor-actCertyfikat.png");
        d->HCert->setText("cokolwiek");
        kroki.push_back("haslo " + stan(w));
        d->PokazHaslo->setChecked(true);
        kroki.push_back(d->HCert->echoMode() == QLineEdit::Normal ? "jawne" : "ukryte");
        d->WybierzPlik = [&] { return plik; };
        d->btnPobierz->click();
        kroki.push_back("plik " + stan(w));
        d->btnOK->click();
        kroki.push_back("zle " + std::to_string(interaction->errors.size()) + " " +
                        (interaction->errors.empty() ? "" : interaction->errors.back()) + " " +
                        (w->isVisible() ? "otwarte" : "zamkniete"));
        d->HCert->setText(QString::fromStdString(haslo));
        d->btnOK->click();
    });
    interaction->errors.clear();
    EXPECT_TRUE(kolumny().first.IsNull());
    window->Akcja("actCertyfikat")->trigger();
    EXPECT_EQ(kroki, (std::vector<std::string>{"Zapamiętanie/usunięcie certyfikatu", "|100", "haslo 100", "jawne",
                                               "plik 011", "zle 1 Błędny certyfikat/hasło otwarte"}));
    const auto [cert, hcert] = kolumny();
    EXPECT_TRUE(IsProtectedSecret(cert.AsString()));
    EXPECT_TRUE(IsProtectedSecret(hcert.AsString()));
    EXPECT_EQ(hcert.AsString().find(haslo), std::string::npos);
    EXPECT_EQ(cert.AsString().find(pkcs12.substr(0, 40)), std::string::npos);
    const SecretKey klucz = LoadSecretKey(window->Program().IniFile());
    const CertyfikatOsoby zapisany = PobierzCertyfikatOsoby(*dmSystem(), klucz, osoba);
    EXPECT_EQ(zapisany.Certyfikat, pkcs12);
    EXPECT_EQ(zapisany.Haslo, haslo);
    // Removed again: both columns empty.
    kroki.clear();
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgCertOsoby*>(w);
        ASSERT_NE(d, nullptr);
        kroki.push_back(d->HCert->text().toStdString() + "|" + stan(w));
        d->btnUsun->click();
        kroki.push_back("usun " + stan(w));
        d->btnOK->click();
    });
    window->Akcja("actCertyfikat")->trigger();
    EXPECT_EQ(kroki, (std::vector<std::string>{"|010", "usun 101"}));
    EXPECT_TRUE(kolumny().first.IsNull());
    EXPECT_TRUE(kolumny().second.IsNull());
}

// The office's eWUŚ password action opens the user data dialog for the
// installation the program read the user's login from.
TEST_F(MenuDozodoruZKluczem, TheEwusPasswordActionOpensTheUserDataDialog)
{
    const std::int64_t osoba = window->Program().UserKey();
    const int instalacja = window->Program().eWUS().instNFZ;
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
         {Variant("[" + TdmOsoby::SekcjaUslugi("EWUS", instalacja) + "]\r\nUSR=lekarz.ewus\r\n"), Variant(osoba)});
    Prawa(true);
    ASSERT_TRUE(Wlaczona("actZmianaHaslaEwus"));
    std::vector<std::string> kroki;
    qeltest::WhenModal([&](QWidget* w) {
        qeltest::DriverOkien d(w);
        kroki.push_back(w->windowTitle().toStdString() + "|" + d.Text("Użytkownik").toStdString());
        EXPECT_TRUE(d.Type("Hasło", "Haslo#Ewus1"));
        EXPECT_TRUE(d.Type("Powtórzenie", "Haslo#Ewus1"));
        EXPECT_TRUE(d.Click("OK"));
    });
    window->Akcja("actZmianaHaslaEwus")->trigger();
    EXPECT_EQ(kroki, (std::vector<std::string>{"Dane logowania do e-WUŚ|lekarz.ewus"}));
    EXPECT_TRUE(interaction->errors.empty());
    window->Program().OdczytEwus(instalacja, osoba);
    EXPECT_EQ(window->Program().eWUS().psw, "Haslo#Ewus1");
}
