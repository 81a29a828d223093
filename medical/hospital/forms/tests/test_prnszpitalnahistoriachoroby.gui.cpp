// The hospital stay's printout opened by name over the hospital visit object
// of the test host, on the demonstration database: its condition tabs and
// reports, the refusals that stop a report before it prints, the services
// variable, the PDF of the history's first page, the discharge card and the
// statistical card, and the PDF stored in the patient's folder of the stay.
#include "support/WydrukSzpitala.h"
#include "support/QtTestApp.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "fZleceniaTemplate.h"
#include "prnSzpitalnaHistoriaChoroby.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kSrodowisko =
    ::testing::AddGlobalTestEnvironment(new qel::test::SzablonBazySzpitala);

using test::kWypisany;
using test::Pozycje;
using test::WydrukSzpitala;

class WydrukIzby : public WydrukSzpitala {
protected:
    std::string Typ() const override { return "I"; }
};

// The admission room prints under its own right, a ward under the ward's;
// without a ward argument no right is asked; the doctor may print.
TEST_F(WydrukSzpitala, TheWardsRightsAndNoneWithoutAWard)
{
    struct Przypadek {
        int oddzial;
        std::vector<std::string> prawa;
    };
    for (const Przypadek& p : {Przypadek{-1, {"ODDZIALY", "PRNODDZIAL", "O"}}, Przypadek{0, {"", "", ""}}}) {
        SCOPED_TRACE(p.oddzial);
        TprnSzpitalnaHistoriaChoroby& f = Otworz({}, p.oddzial);
        EXPECT_EQ(Prawa(f), p.prawa);
        EXPECT_TRUE(f.GetUserState("SEEK"));
        ReleaseForm(forma_);
    }
}

TEST_F(WydrukIzby, TheAdmissionRoomsRight)
{
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    EXPECT_EQ(Prawa(f), (std::vector<std::string>{"IZBYPRZYJEC", "PRNIZBA", "I"}));
    EXPECT_TRUE(f.GetUserState("SEEK"));
}

// "Otwórz (jako pdf) i zapamiętaj w dokumentach": the card lands in the
// patient's medical folder under the stay.
TEST_F(WydrukSzpitala, TheCardIsStoredInThePatientsFolderOfTheStay)
{
    const std::int64_t pobyt = OtworzPobyt();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    ASSERT_TRUE(f.SelectReport("KIS"));
    f.actDoDokumentowExecute();
    EXPECT_EQ(pytania->errors, std::vector<std::string>{});
    EXPECT_EQ(Wartosc("SELECT T.TYP || '|' || T.TYPDOTYCZY || '|' || T.DOTYCZY || '|' || D.KLUCZ_OBCY || '|' || "
                      "D.OPIS FROM DOKUMENTY_TECZKI D JOIN TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA")
                  .AsString(),
              "M|C|" + std::to_string(Pacjent(kWypisany)) + "|" + std::to_string(pobyt) +
                  "|Karta informacyjna wypisu ze szpitala");
}

TEST_F(WydrukSzpitala, OpensByNameWithItsTabsAndReports)
{
    OtworzPobyt();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    EXPECT_EQ(f.windowTitle().toStdString(), "Drukowanie historii choroby i innych danych pacjenta");
    std::vector<std::string> raporty;
    for (TQelReport* r : f.OfferedReports())
        raporty.push_back(r->ReportType + " " + r->Caption);
    EXPECT_EQ(raporty, (std::vector<std::string>{"OSB Dane osobowe pacjenta",
                                                 "HCI Historia choroby izby przyjęć - przyjęcie na oddział",
                                                 "HCO Historia choroby izby przyjęć - odmowa przyjęcia",
                                                 "HCP Historia choroby oddziału szpitalnego",
                                                 "KIP Karta indywidualnej pielęgnacji pacjenta",
                                                 "EPK Historia choroby - epikryza",
                                                 "KIO Karta informacyjna leczenia na oddziale",
                                                 "KIS Karta informacyjna wypisu ze szpitala",
                                                 "OBS Obserwacje lekarskie",
                                                 "PLG Obserwacje i działania pielęgniarki",
                                                 "PRZ Przepustki pacjenta",
                                                 "WLB Skierowanie do laboratorium",
                                                 "WZL Wydruk zlecenia / skierowania",
                                                 "SKS Skierowanie do specjalisty",
                                                 "KS1 e-Skierowanie do specjalisty - recepturowe",
                                                 "SKD Skierowanie do pracowni diagnostycznej",
                                                 "KD1 e-Skierowanie do pracowni diagnostycznej - recepturowe",
                                                 "SKH Skierowanie do szpitala",
                                                 "KH1 e-Skierowanie do szpitala - recepturowe",
                                                 "DRH SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM",
                                                 "LDJ Plan dojelitowego leczenia żywieniowego",
                                                 "MZS Sprawozdanie MZSzp-11"}));
    EXPECT_EQ(f.DefinitionType, "SHC");
    EXPECT_EQ((std::vector<std::string>{f.tsDaneDoWydruku->windowTitle().toStdString(),
                                        f.tsWarunkiZlecen->windowTitle().toStdString(),
                                        f.tsProcedury->windowTitle().toStdString()}),
              (std::vector<std::string>{"Dane do wydruku", "Warunki zleceń", "Procedury"}));
    EXPECT_EQ(Pozycje(f.cbRodzajZlecenia),
              (std::vector<std::string>{"Wszystko", "Na badanie lekarskie", "Do laboratorium",
                                        "Na badanie diagnostyczne", "Na zabieg", "Skierowanie inne"}));
    EXPECT_EQ(Pozycje(f.cbZlecenia), (std::vector<std::string>{"Bieżące", "Do realizacji", "Wystawione w okresie"}));
    EXPECT_EQ(Pozycje(f.cbRodzajProcedury),
              (std::vector<std::string>{"Wszystkie", "Badanie lekarskie", "Badanie laboratoryjne",
                                        "Badanie diagnostyczne", "Zabieg", "Operacja", "Pielęgniarka", "Psycholog",
                                        "Fizykoterapia", "Rehabilitacja"}));
    EXPECT_EQ(f.cbTylkoOddzialu->text().toStdString(), "Tylko procedury oddziału");
    EXPECT_TRUE(f.cbTylkoOddzialu->isChecked());
    // Argument 0 limits the tree to the codes it names.
    ReleaseForm(forma_);
    TprnSzpitalnaHistoriaChoroby& g = Otworz("KIS;MZS;KSR");
    std::vector<std::string> kody;
    for (TQelReport* r : g.OfferedReports())
        kody.push_back(r->ReportType);
    EXPECT_EQ(kody, (std::vector<std::string>{"KIS", "MZS"}));
}

// The stay's kind decides which admission-room page prints; without a
// patient nothing does.
TEST_F(WydrukSzpitala, TheAdmissionRoomPagesRefuseTheWrongKindOfStay)
{
    struct Przypadek {
        const char* rodzaj;
        const char* hci;   // the refusal, empty: printed
        const char* hco;
    };
    for (const Przypadek& p : {Przypadek{"S", "", "Brak decyzji o odmowie przyjęcia"},
                               Przypadek{"D", "Pacjent nie jest przyjęty do szpitala", ""}}) {
        SCOPED_TRACE(p.rodzaj);
        OtworzPobyt(p.rodzaj);
        TprnSzpitalnaHistoriaChoroby& f = Otworz();
        EXPECT_EQ(Odmowa(f, "HCI"), p.hci);
        EXPECT_EQ(Odmowa(f, "HCO"), p.hco);
        ReleaseForm(forma_);
        szpital->AnulujRuchSzpitalny();
        szpital->ZamknijWszystko();
    }
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    for (const char* kod : {"OSB", "HCI", "KIS", "MZS"}) {
        SCOPED_TRACE(kod);
        EXPECT_EQ(Odmowa(f, kod), "Brak pacjenta");
    }
}

TEST_F(WydrukSzpitala, TheServicesOfAStayWithoutServicesAreEmpty)
{
    const std::int64_t pobyt = OtworzPobyt();
    ASSERT_EQ(Wartosc("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE POBYT = ?", {Variant(pobyt)}).AsInteger(), 0);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    Variant v(std::string("?"));
    bool handled = false;
    f.ReportGetValue("WykazSwiadczenNFZ", v, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(v.AsString(), "");
    f.meDanePacjenta->setPlainText("Wydano na prośbę pacjenta");
    handled = false;
    f.ReportGetValue("danepacjenta", v, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(v.AsString(), "Wydano na prośbę pacjenta");
}

// The pages print the demo stay's texts under their headings.
TEST_F(WydrukSzpitala, TheHistoryDischargeCardAndStatisticalCardPrintTheStay)
{
    OtworzPobyt();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // pdftotext reads the centred "- 1 -" as "-1-"; the owner firm of the
    // demo has no name line.
    const std::vector<std::string> naglowek = {"Nazwisko i imię : Nowicki Jan PESEL : 48093024633",
                                               "Adres : 30-001 Kraków, Zakopiańska 12"};
    auto z = [&naglowek](std::vector<std::string> przed, std::vector<std::string> po) {
        przed.insert(przed.end(), naglowek.begin(), naglowek.end());
        przed.insert(przed.end(), po.begin(), po.end());
        return przed;
    };
    EXPECT_EQ(Linie(TekstPdf(f, "HCI")),
              z({"-1-", "Nr księgi głównej : 41/2026/2", "HISTORIA CHOROBY", "Izba przyjęć"},
                {"Zgłoszenie : 2026-10-05 08:40 Rozpoznanie przy skierowaniu : J18.9",
                 "Przyjęcie do szpitala : 2026-10-05 08:40 tryb : 2", "Rozpoznanie wstępne : J18.9",
                 "Badanie w izbie przyjęć",
                 "Gorączka 38,9 st. C od 3 dni, kaszel z odkrztuszaniem, trzeszczenia u podstawy prawego płuca",
                 "Zgody i oświadczenia pacjenta",
                 "Wyrażam zgodę na leczenie w szpitalu i na udzielanie informacji o stanie mojego zdrowia osobie "
                 "przeze mnie",
                 "upoważnionej.", "podpis lekarza podpis pacjenta"}));
    EXPECT_EQ(Linie(TekstPdf(f, "KIS")),
              z({"KARTA INFORMACYJNA WYPISU ZE SZPITALA", "Oddział chorób wewnętrznych Nr księgi : 1/2026"},
                {"Przebywał(a) od 2026-10-05 do 2026-10-12", "Rozpoznanie", "J18.9 Zapalenie płuc, nieokreślone",
                 "Zapalenie płuc", "Wyniki badań",
                 "RTG klatki piersiowej: zmiany zapalne w dolnym płacie prawego płuca; CRP 86 mg/l", "Leczenie",
                 "Antybiotykoterapia", "Zalecenia", "Kontrola u lekarza rodzinnego za tydzień", "podpis lekarza"}));
    EXPECT_EQ(Linie(TekstPdf(f, "MZS")),
              z({"KARTA STATYSTYCZNA SZPITALNA OGÓLNA MZ/Szp - 11", "Nr księgi głównej : 41/2026/2"},
                {"Przyjęcie : 2026-10-05 08:40 tryb : 2", "Wypis : 2026-10-12 11:00 tryb : 1 dni : 7",
                 "Choroba zasadnicza : J18.9 Zapalenie płuc, nieokreślone", "Kod V-Y : Kod dodatkowy :",
                 "Choroby współistniejące :", "Rozpoznanie : Zapalenie płuc prawostronne, wyleczone"}));
    // The ward's history: the stay and its examination on page 2, the
    // epicrisis on page 3.
    EXPECT_EQ(Linie(TekstPdf(f, "HCP")),
              z({"-2-", "Oddział chorób wewnętrznych", "Nr księgi oddziałowej : 1/2026"},
                {"Przyjęcie na oddział : 2026-10-05 08:40", "Badanie przy przyjęciu na oddział",
                 "Stan ogólny średni, osłuchowo trzeszczenia u podstawy prawego płuca, saturacja 93%", "-3-",
                 "EPIKRYZA", "Choroba zasadnicza : J18.9 Zapalenie płuc, nieokreślone", "Choroby współistniejące :",
                 "Świadczenia :", "Leczenie", "Antybiotykoterapia", "Zalecenia",
                 "Kontrola u lekarza rodzinnego za tydzień", "Wypis : 2026-10-12 11:00 dni : 7 tryb wypisu : 1",
                 "podpis lekarza"}));
}

// "Drukuj" of an order form in a ward session opens the stay's printout for
// the ward with the order's report kinds and the order's key.
TEST_F(WydrukSzpitala, TheOrderFormOfAWardSessionOpensTheStaysPrintout)
{
    const std::int64_t pobyt = OtworzPobyt();
    {
        Transaction t(dmDataBase()->Connection());
        ExecuteSql(t,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA) VALUES "
                   "(99001, ?, ?, ?, 1, 'S', 'J', 'D', CURRENT_TIMESTAMP)",
                   {Variant(szpital->Pacjent()), Variant(pobyt), Variant(jednostka)});
        t.Commit();
    }
    szpital->dmZlecenia().ZleceniaOtworz(99001);
    szpital->FieldByName("NazwaOddzialuSzpitala").SetAsString("Oddział chorób wewnętrznych");
    auto* zlecenie = new TfrmZleceniaTemplate();
    zlecenie->FobjDaneWizyty = szpital.get();
    zlecenie->FdmZlecenia = &szpital->dmZlecenia();
    zlecenie->FZleceniaZewnetrzne = true;
    std::vector<std::string> argumenty;
    std::string tytul;
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* f = qobject_cast<TprnSzpitalnaHistoriaChoroby*>(w)) {
            tytul = f->windowTitle().toStdString();
            argumenty = {f->ArgsAsString(0), std::to_string(f->ArgsAsInteger(1)), f->ArgsAsString(2),
                         std::to_string(f->ArgsAsInteger(3)), std::to_string(f->ArgsAsInteger(4))};
            EXPECT_EQ(f->Szpital(), szpital.get());
            EXPECT_EQ(f->KluczZlecenia(), 99001);
        }
        w->close();
    });
    try {
        zlecenie->actDrukuj->Execute();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    delete zlecenie;
    EXPECT_EQ(tytul, TprnSzpitalnaHistoriaChoroby::kTytul);
    EXPECT_EQ(argumenty, (std::vector<std::string>{"WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1;DRH",
                                                   std::to_string(jednostka), "Oddział chorób wewnętrznych", "0",
                                                   "99001"}));
}

// The form on the demo's discharged stay, then the preview of the history's
// first page.
TEST_F(WydrukSzpitala, Screenshot)
{
    OtworzPobyt();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    ASSERT_TRUE(f.SelectReport("HCI"));
    okno->resize(1100, 760);
    okno->show();
    okno->DockPageControl()->setCurrentWidget(&f);
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno.get(), "prnSzpitalnaHistoriaChoroby.png"));
    f.RunReport();
    f.ShowPreview();
    QApplication::processEvents();
    EXPECT_EQ(f.Prepared().PageCount(), 1);
    EXPECT_TRUE(qeltest::SaveScreenshot(okno.get(), "prnSzpitalnaHistoriaChoroby-HCI.png"));
}

// The demo's current ward stay: its nursing card and its passes (the weekend at
// home).
TEST_F(WydrukSzpitala, TheNursingCardAndThePassesOfTheWardStay)
{
    const std::int64_t pacjent = Pacjent("73030381249");
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'O'", {Variant(pacjent)}).AsInteger();
    szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The nursing card of the same stay: what the nurse wrote at admission.
    auto kip = Linie(TekstPdf(f, "KIP"));
    ASSERT_GE(kip.size(), 4u);
    kip.erase(kip.begin() + 2, kip.begin() + 4);   // the patient, as on every page
    EXPECT_EQ(kip, (std::vector<std::string>{"KARTA INDYWIDUALNEJ PIELĘGNACJI PACJENTA",
                                             "Oddział chorób wewnętrznych Nr księgi : 2/2026",
                                             "Przyjęcie na oddział : 2026-12-10 09:30", "Stan przy przyjęciu",
                                             "Pacjentka chodząca, samodzielna", "Uczulenia na leki", "Penicylina",
                                             "Czynności pielęgniarskie", "Stan przy wypisie"}));
    const auto linie = Linie(TekstPdf(f, "PRZ"));
    ASSERT_GE(linie.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(linie.begin(), linie.begin() + 2),
              (std::vector<std::string>{"PRZEPUSTKI PACJENTA", "Oddział chorób wewnętrznych Nr księgi : 2/2026"}));
    EXPECT_EQ(std::vector<std::string>(linie.begin() + 4, linie.end()),
              (std::vector<std::string>{"Od Do kiedy Powrót Uwagi",
                                        "2026-12-13 10:00 2026-12-14 10:00 2026-12-14 09:30 Weekend w domu"}));
}

// The doctor's observations and the nurse's entries of the ward visit: each
// report its own kind, on this ward only.
TEST_F(WydrukSzpitala, TheObservationsAndTheNursesEntriesOfTheWardVisit)
{
    const std::int64_t pobyt = OtworzPobyt();
    const std::int64_t pacjent = szpital->Pacjent();
    const std::int64_t izba = Wartosc("SELECT ZGL_ZAKLAD FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)}).AsInteger();
    {
        Transaction t(dmDataBase()->Connection());
        struct Wpis {
            int klucz;
            std::int64_t zaklad;
            const char* data;
            const char* typ;
            const char* uwagi;
        };
        for (const Wpis& w : {Wpis{99101, jednostka, "2026-10-06 08:00:00", "S", "Stan stabilny, bez gorączki"},
                              Wpis{99102, jednostka, "2026-10-07 08:00:00", "S", "Osłuchowo poprawa"},
                              Wpis{99103, jednostka, "2026-10-06 20:00:00", "C", "Podano leki, pacjent śpi"},
                              Wpis{99104, izba, "2026-10-05 09:00:00", "S", "Wpis izby przyjęć"}})
            ExecuteSql(t,
                       "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, TYP, RODZAJ, UWAGI, "
                       "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 1, ?, 1, CAST(? AS TIMESTAMP), ?, 'B', ?, 1, "
                       "CURRENT_TIMESTAMP)",
                       {Variant(w.klucz), Variant(pacjent), Variant(pobyt), Variant(w.zaklad),
                        Variant(std::string(w.data)), Variant(std::string(w.typ)), Variant(std::string(w.uwagi))});
        t.Commit();
    }
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    struct Przypadek {
        const char* kod;
        const char* tytul;
        std::vector<std::string> wiersze;
    };
    for (const Przypadek& p :
         {Przypadek{"OBS", "OBSERWACJE LEKARSKIE",
                    {"2026-10-06 08:00 Stan stabilny, bez gorączki", "2026-10-07 08:00 Osłuchowo poprawa"}},
          Przypadek{"PLG", "OBSERWACJE I DZIAŁANIA PIELĘGNIARKI", {"2026-10-06 20:00 Podano leki, pacjent śpi"}}}) {
        SCOPED_TRACE(p.kod);
        const auto linie = Linie(TekstPdf(f, p.kod));
        ASSERT_GE(linie.size(), 5u);
        EXPECT_EQ(linie[0], p.tytul);
        std::vector<std::string> oczekiwane = {"Data Opis"};
        oczekiwane.insert(oczekiwane.end(), p.wiersze.begin(), p.wiersze.end());
        EXPECT_EQ(std::vector<std::string>(linie.begin() + 4, linie.end()), oczekiwane);
    }
}

// A parameter object that is no hospital visit object is the caller's
// fault, told plainly.
TEST_F(WydrukSzpitala, AnythingButAHospitalVisitObjectIsRefused)
{
    TQelOpenDataObject inny;
    TprnSzpitalnaHistoriaChoroby f;
    f.SetParamObject(&inny);
    f.SetArguments({std::string(), jednostka, std::string("Oddział"), 0, 0});
    try {
        f.Install();
        ADD_FAILURE() << "installed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Wydruk historii choroby szpitala wymaga obiektu wizyty szpitalnej");
    }
}

} // namespace
