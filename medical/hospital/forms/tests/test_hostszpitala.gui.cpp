// The hospital's windows through the test host on the demonstration database,
// offscreen: at the admission room the waiting patient's admission order
// offered in the choice dialog opened by name (its columns, the default and
// the given prompt, OK keeping the order under the cursor, Cancel none) and
// pictured; on the ward the demo's current stay opened with its examination
// and its history record shown and signed in the signing dialog, and the
// demo's discharged stay with the texts its cards print.
#include "support/HostSzpitala.h"
#include "support/QtTestApp.h"

#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dRuchSzpitalny.h"
#include "dZlecenia.h"
#include "dlgPodpisHistoriiChoroby.h"
#include "rmkXML.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kSrodowisko =
    ::testing::AddGlobalTestEnvironment(new qel::test::SzablonBazySzpitala);

// Lewandowski waits with the office's admission order to the demo ward.
constexpr const char* kOczekujacy = "91022867870";

class IzbaPrzyjecHost : public test::HostSzpitala {
protected:
    void SetUp() override { Uruchom("I"); }
};

TEST_F(IzbaPrzyjecHost, TheWaitingOrderIsOfferedAndOkKeepsItCancelNone)
{
    const std::int64_t pacjent = Pacjent(kOczekujacy);
    const std::int64_t zlecenie =
        Wartosc("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND TYP = 'C'", {Variant(pacjent)}).AsInteger();
    ASSERT_GT(zlecenie, 0);
    struct Przypadek {
        const char* nazwa;
        bool ok;
        std::int64_t zlecenie;   // the order the current-order module is on, 0: closed
    };
    for (const Przypadek& p : {Przypadek{"OK", true, zlecenie}, Przypadek{"Cancel", false, 0}}) {
        SCOPED_TRACE(p.nazwa);
        bool pokazany = false;
        std::string pacjentOkna, pytanie;
        std::vector<std::string> tytuly, wiersz;
        qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TdlgWyborZleceniaPrzyjecia*>(w);
            ASSERT_NE(d, nullptr);
            pokazany = true;
            pacjentOkna = d->lbPacjent->text().toStdString();
            pytanie = d->lbPytanie->text().toStdString();
            TQelGridModel& m = d->grdZlecenia->Model();
            for (int c = 0; c < m.columnCount(); ++c)
                tytuly.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
            ASSERT_EQ(m.rowCount(), 1);
            wiersz.push_back(m.DisplayText(0, 2));
            d->grdZlecenia->selectRow(0);
            (p.ok ? d->btnOK : d->btnCancel)->click();
        });
        szpital->PacjentIzbyPrzyjec(pacjent, 0);
        ASSERT_TRUE(pokazany);
        EXPECT_EQ(pacjentOkna, TrimmedText(szpital->dmPacjenci().Pacjenci, "NazwImieAdres"));
        EXPECT_EQ(pacjentOkna.rfind("Lewandowski Tomasz", 0), 0u);
        EXPECT_EQ(pytanie, TdlgWyborZleceniaPrzyjecia::kPytanie);
        EXPECT_EQ(tytuly, (std::vector<std::string>{"Z dnia", "Na kiedy", "Na oddział"}));
        EXPECT_EQ(wiersz, (std::vector<std::string>{"Oddział chorób wewnętrznych"}));
        TQelClientDataSet& z = szpital->ZleceniePrzyjeciaModul().Zlecenia;
        EXPECT_EQ(z.Active() ? z.FieldByName("KLUCZ").AsInteger() : 0, p.zlecenie);
        EXPECT_EQ(szpital->Pacjent(), pacjent);
        szpital->AnulujRuchSzpitalny();
        szpital->ZamknijWszystko();
    }
}

TEST_F(IzbaPrzyjecHost, TheDialogOpenedByNameShowsTheGivenPrompt)
{
    const std::int64_t pacjent = Pacjent(kOczekujacy);
    szpital->dmPacjenci().PacjenciOtworz(pacjent);
    ASSERT_GT(szpital->ZleceniePrzyjecia(pacjent, 0, 0), 0);
    std::string pytanie;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgWyborZleceniaPrzyjecia*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), TdlgWyborZleceniaPrzyjecia::kTytul);
        pytanie = d->lbPytanie->text().toStdString();
        d->btnOK->click();
    });
    EXPECT_TRUE(OtworzDialog("TdlgWyborZleceniaPrzyjecia", {Arg(std::string("Czy przyjąć na oddział ?"))},
                             TdlgWyborZleceniaPrzyjecia::kTytul));
    EXPECT_EQ(pytanie, "Czy przyjąć na oddział ?");
}

TEST_F(IzbaPrzyjecHost, Screenshot)
{
    const std::int64_t pacjent = Pacjent(kOczekujacy);
    szpital->dmPacjenci().PacjenciOtworz(pacjent);
    ASSERT_GT(szpital->ZleceniePrzyjecia(pacjent, 0, 0), 0);
    bool zapisany = false;
    qeltest::WhenModal([&](QWidget* w) {
        zapisany = qeltest::SaveScreenshot(w, "dlgWyborZleceniaPrzyjecia.png");
        qobject_cast<TdlgWyborZleceniaPrzyjecia*>(w)->btnCancel->click();
    });
    EXPECT_FALSE(OtworzDialog("TdlgWyborZleceniaPrzyjecia", {}, TdlgWyborZleceniaPrzyjecia::kTytul));
    EXPECT_TRUE(zapisany);
}

class OddzialHost : public test::HostSzpitala {
protected:
    void SetUp() override { Uruchom("S"); }
};

// The demo's patient on the ward: her ward stay opened by the doctor, its
// examination made on the first opening only.
TEST_F(OddzialHost, TheCurrentWardStayOpensWithItsExamination)
{
    const std::int64_t pacjent = Pacjent("73030381249");
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'O'", {Variant(pacjent)}).AsInteger();
    ASSERT_GT(pobyt, 0);
    const std::string badania = "SELECT COUNT(*) FROM HISTORIA WHERE POBYT = " + std::to_string(pobyt) +
                                " AND TYP = 'B' AND RODZAJ = 'B' AND PROCEDURA IS NULL";
    for (int otwarcie = 1; otwarcie <= 2; ++otwarcie) {
        SCOPED_TRACE(otwarcie);
        szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
        EXPECT_EQ(szpital->Pacjent(), pacjent);
        EXPECT_EQ(szpital->LekarzOddzialu, okno->Program().UserKey());
        EXPECT_EQ(szpital->dmRuchSzpitalny().RuchOddzialowy.RecordCount(), 1);
        EXPECT_EQ(Wartosc(badania).AsInteger(), 1);
    }
}

// The ward's history record of the demo's stay, built on the hospital visit
// object, is what the signing dialog opened by name shows and stores: under
// the stay's header (no visit) as an entry of the ward visit.
TEST_F(OddzialHost, TheSigningDialogShowsAndSignsTheWardsRecord)
{
    const std::int64_t pacjent = Pacjent("73030381249");
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'O'", {Variant(pacjent)}).AsInteger();
    szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
    const std::string rekord = szpital->UtworzXMLOddzialu(nullptr);
    ASSERT_EQ(rekord.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<historia-choroby-oddzialu-szpitalnego Id=", 0),
              0u);
    std::string tytul, pokazany;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        ASSERT_NE(d, nullptr);
        tytul = d->windowTitle().toStdString();
        pokazany = d->xmlBiezacy->XML();
        d->rbZwykly->setChecked(true);
        d->btnOK->click();
    });
    EXPECT_TRUE(OtworzDialog("TdlgPodpisHistoriiChoroby",
                             {Arg("S"), Arg(""), Arg(""), Arg(0), Arg("Historia choroby oddziału"), Arg(true),
                              Arg(false)},
                             "Podpis elektroniczny historii choroby"));
    EXPECT_EQ(tytul, "Podpis elektroniczny historii choroby - oddział szpitalny");
    EXPECT_EQ(pokazany, rekord);
    EXPECT_EQ(pytania->errors, std::vector<std::string>{});
    EXPECT_EQ(Wartosc("SELECT P.XML FROM POZYCJEHISTORIXML P JOIN HISTORIAXML H ON H.KLUCZ = P.HISTORIAXML WHERE "
                      "H.PACJENT = ? AND H.POBYT = ? AND P.WIZYTA = 1 AND P.RODZAJ = 'PE'",
                      {Variant(pacjent), Variant(pobyt)})
                  .AsString(),
              rekord);
}

// The demo's discharged stay carries the texts its history pages and cards
// print: the ward examination, the results, the treatment, the advice and
// the discharge diagnosis in the ward's history record.
TEST_F(OddzialHost, TheDischargedDemoStayHasTheTextsItsCardsPrint)
{
    const std::int64_t pacjent = Pacjent("48093024633");
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'Z'", {Variant(pacjent)}).AsInteger();
    ASSERT_GT(pobyt, 0);
    szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
    ASSERT_NE(szpital->dmBadanie(), nullptr);
    EXPECT_EQ(TrimmedText(szpital->dmBadanie()->Historia, "UWAGI"),
              "Stan ogólny średni, osłuchowo trzeszczenia u podstawy prawego płuca, saturacja 93%");
    EXPECT_EQ(Wartosc("SELECT UWAGI FROM HISTORIA WHERE POBYT = ? AND WIZYTA = 0 AND TYP = 'B' AND RODZAJ = 'B'",
                      {Variant(pobyt)})
                  .AsString(),
              "Gorączka 38,9 st. C od 3 dni, kaszel z odkrztuszaniem, trzeszczenia u podstawy prawego płuca");
    const std::string xml = szpital->UtworzXMLOddzialu(nullptr);
    const auto miedzy = [&xml](const std::string& od, const std::string& doTekstu) {
        const std::size_t a = xml.find(od);
        return a == std::string::npos ? std::string() : xml.substr(a, xml.find(doTekstu, a) + doTekstu.size() - a);
    };
    EXPECT_EQ(miedzy("    <Rozpoznanie>", "</karta-informacyjna>"),
              "    <Rozpoznanie>Zapalenie płuc</Rozpoznanie>\n"
              "    <Wyniki-badan>RTG klatki piersiowej: zmiany zapalne w dolnym płacie prawego płuca; CRP 86 "
              "mg/l</Wyniki-badan>\n"
              "    <Leczenie>Antybiotykoterapia</Leczenie>\n"
              "    <Zalecenia>Kontrola u lekarza rodzinnego za tydzień</Zalecenia>\n"
              "  </karta-informacyjna>");
    EXPECT_EQ(miedzy("    <Rozpoznanie-opis>", "</karta-statystyczna>"),
              "    <Rozpoznanie-opis>Zapalenie płuc prawostronne, wyleczone</Rozpoznanie-opis>\n"
              "  </karta-statystyczna>");
}

} // namespace
