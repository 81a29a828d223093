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
#include "QelReportEngine.h"
#include "dPobyty.h"
#include "dZwolnienia.h"
#include "dZlecenia.h"
#include "fZleceniaTemplate.h"
#include "prnSzpitalnaHistoriaChoroby.h"
#include "sProcedury.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace qel;

namespace {

// Drives the stay's printout form through the test host and compares what it offers, refuses and
// prints with texts of the demonstration database. A test usually opens a stay on the shared visit
// object `szpital`, opens the form over it, selects a report by its three-letter code, and then
// reads either the text of the PDF or the rows of the report's datasets. The later fixtures build
// on one another: one adds a second stay and helpers that insert register rows, the next adds
// drugs in stock. Rows inserted after the stay was opened are left to the report's own queries,
// while changes to the stay, its units or its examinations need it opened again. The open form is
// held in `forma_` and is released before another one is opened in the same test.
[[maybe_unused]] const auto* const kSrodowisko =
    ::testing::AddGlobalTestEnvironment(new qel::test::SzablonBazySzpitala);

using test::kWypisany;
using test::Pozycje;
using test::WydrukSzpitala;

// Switches the inherited fixture to an admission-room session by replacing the one value below, so
// its test can use the same helpers and expect the "I" set of rights.
class WydrukIzby : public WydrukSzpitala {
protected:
    std::string Typ() const override { return "I"; }
};

// The admission room prints under its own right, a ward under the ward's;
// without a ward argument no right is asked; the doctor may print.
TEST_F(WydrukSzpitala, TheWardsRightsAndNoneWithoutAWard)
{
    // Pairs the unit passed to the form with the three rights expected. The value -1 yields the
    // ward's rights and so is not a unit key, while 0 stands for no ward and must leave all three
    // texts empty.
    struct Przypadek {
        int oddzial;
        std::vector<std::string> prawa;
    };
    for (const Przypadek& p : {Przypadek{-1, {"ODDZIALY", "PRNODDZIAL", "O"}}, Przypadek{0, {"", "", ""}}}) {
        SCOPED_TRACE(p.oddzial);
        TprnSzpitalnaHistoriaChoroby& f = Otworz({}, p.oddzial);
        EXPECT_EQ(Prawa(f), p.prawa);
        EXPECT_TRUE(f.GetUserState("SEEK"));
        // The next pass opens its own form into `forma_`, and the rights follow from the unit
        // given at opening, so the form of this pass has to go first. The reference `f` must not
        // be used after this.
        ReleaseForm(forma_);
    }
}

TEST_F(WydrukIzby, TheAdmissionRoomsRight)
{
    // No unit is passed here, so the rights can differ from the ward's only through the session
    // type that the fixture overrides.
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    EXPECT_EQ(Prawa(f), (std::vector<std::string>{"IZBYPRZYJEC", "PRNIZBA", "I"}));
    EXPECT_TRUE(f.GetUserState("SEEK"));
}

// "Otwórz (jako pdf) i zapamiętaj w dokumentach": the card lands in the
// patient's medical folder under the stay.
TEST_F(WydrukSzpitala, TheCardIsStoredInThePatientsFolderOfTheStay)
{
    // The key is kept because the stored document must point back to this stay: it is the fourth
    // part of the text expected below.
    const std::int64_t pobyt = OtworzPobyt();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    ASSERT_TRUE(f.SelectReport("KIS"));
    // The action's handler is called directly, without a button or menu, and the database is read
    // right after it, so the document has to be stored by the time the call returns.
    f.actDoDokumentowExecute();
    EXPECT_EQ(pytania->errors, std::vector<std::string>{});
    // Joining the columns with '|' checks five values in one comparison, and a NULL in any of them
    // makes the whole SQL text NULL, so a missing value cannot pass. The query has no WHERE
    // clause: it counts on the card stored above being the row it gets, so other documents in the
    // demonstration data would disturb it.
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
    // Code and caption are joined into one text, so the comparison below fixes the codes, the
    // captions and the order in which the reports are offered. A report that is added, renamed or
    // moved has to be changed there too.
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
                                                 "ZFT Zlecenia farmakoterapii",
                                                 "FKT Farmakoterapia",
                                                 "SFK Podsumowanie farmakoterapii",
                                                 "OBS Obserwacje lekarskie",
                                                 "PLG Obserwacje i działania pielęgniarki",
                                                 "PRC Wykonane procedury",
                                                 "PRZ Przepustki pacjenta",
                                                 "PRI Opis procedury",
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
                                                 "LBZ Badania laboratoryjne",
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
    // The box starts checked, so without any action of the user the procedures are limited to the
    // ward.
    EXPECT_TRUE(f.cbTylkoOddzialu->isChecked());
    // Argument 0 limits the tree to the codes it names.
    ReleaseForm(forma_);
    // Three codes are asked for and two come back: KSR is not among the reports listed above, so
    // it is passed over without an error. Callers may therefore name codes that this form does not
    // offer.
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
    // One kind of stay with the refusal expected from each of the two admission-room pages. The
    // two rows mirror each other: for "S" the refusal page is the one that declines, for "D" the
    // admission page.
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
        // The helper hands back the text of the refusal, and an empty text means that the report
        // went through, so the success and the refusal of both pages are checked in the same way.
        EXPECT_EQ(Odmowa(f, "HCI"), p.hci);
        EXPECT_EQ(Odmowa(f, "HCO"), p.hco);
        ReleaseForm(forma_);
        // The stay is cancelled and the data closed after the form is gone, because the form works
        // on the visit object. Without this the next pass would start on the previous stay, and
        // the part after the loop would still find a patient.
        szpital->AnulujRuchSzpitalny();
        szpital->ZamknijWszystko();
    }
    // The form opens even though no stay is open. The refusal comes only when a report is asked
    // for.
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    for (const char* kod : {"OSB", "HCI", "KIS", "MZS"}) {
        SCOPED_TRACE(kod);
        EXPECT_EQ(Odmowa(f, kod), "Brak pacjenta");
    }
}

TEST_F(WydrukSzpitala, TheServicesOfAStayWithoutServicesAreEmpty)
{
    const std::int64_t pobyt = OtworzPobyt();
    // The empty list below means something only if the stay really has no services. If the
    // demonstration data gains some, the test stops here with a clear cause.
    ASSERT_EQ(Wartosc("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE POBYT = ?", {Variant(pobyt)}).AsInteger(), 0);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The variable starts as "?" so that the empty result below must have been written by the
    // form. Starting from an empty value, a form that left it untouched would pass as well.
    Variant v(std::string("?"));
    bool handled = false;
    f.ReportGetValue("WykazSwiadczenNFZ", v, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(v.AsString(), "");
    f.meDanePacjenta->setPlainText("Wydano na prośbę pacjenta");
    // The flag still holds true from the first question, so it is cleared to make the second
    // answer prove itself.
    handled = false;
    // The name is asked in lower case and still has to be answered with the text typed into the
    // memo just before, so the value is taken from the control at the time of the question.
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
    // Puts the two patient lines between the lines that come before and after them on a page. Both
    // lists are taken by value because `przed` is extended and returned. For KIS this gives 2 + 2
    // + 11 = 15 lines.
    auto z = [&naglowek](std::vector<std::string> przed, std::vector<std::string> po) {
        przed.insert(przed.end(), naglowek.begin(), naglowek.end());
        przed.insert(przed.end(), po.begin(), po.end());
        return przed;
    };
    // The expected list follows the line breaks of the printed page. The consent sentence is one
    // line up to "przeze mnie", where two adjacent literals are joined, and "upoważnionej." is the
    // next line. A change of font or column width can therefore fail this check though the text is
    // the same.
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
    // The length of the stay is the difference of the dates: from 2026-10-05 to 2026-10-12 is 12 -
    // 5 = 7 days, so the days of admission and discharge together count as one. The codes without
    // a value still print their headings.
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
        // The order is inserted in its own transaction and committed inside this block, so it is
        // in the register before the orders module is told to open it.
        Transaction t(dmDataBase()->Connection());
        ExecuteSql(t,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA) VALUES "
                   "(99001, ?, ?, ?, 1, 'S', 'J', 'D', CURRENT_TIMESTAMP)",
                   {Variant(szpital->Pacjent()), Variant(pobyt), Variant(jednostka)});
        t.Commit();
    }
    szpital->dmZlecenia().ZleceniaOtworz(99001);
    // The unit's name is set on the visit object by hand because the order form hands it on: it
    // comes back below as argument 2 of the printout.
    szpital->FieldByName("NazwaOddzialuSzpitala").SetAsString("Oddział chorób wewnętrznych");
    // The form has no parent here, so the test owns it and deletes it below. The visit object and
    // the orders module are lent to it as plain pointers and must outlive it, which they do
    // because they belong to the fixture.
    auto* zlecenie = new TfrmZleceniaTemplate();
    zlecenie->FobjDaneWizyty = szpital.get();
    zlecenie->FdmZlecenia = &szpital->dmZlecenia();
    zlecenie->FZleceniaZewnetrzne = true;
    std::vector<std::string> argumenty;
    std::string tytul;
    // The handler is set up before the action runs, because a modal window holds the action's call
    // until it is closed. Whatever the handler learns is copied into the two locals, as the window
    // may be gone afterwards.
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* f = qobject_cast<TprnSzpitalnaHistoriaChoroby*>(w)) {
            tytul = f->windowTitle().toStdString();
            // The arguments by position: the codes of the reports to offer, the unit's key, the
            // unit's name, the key of a procedure entry and the key of the order. The other
            // openings of the form in these tests use the same order.
            argumenty = {f->ArgsAsString(0), std::to_string(f->ArgsAsInteger(1)), f->ArgsAsString(2),
                         std::to_string(f->ArgsAsInteger(3)), std::to_string(f->ArgsAsInteger(4))};
            EXPECT_EQ(f->Szpital(), szpital.get());
            EXPECT_EQ(f->KluczZlecenia(), 99001);
        }
        // Whatever window came up is closed, even one of another type. Otherwise the action would
        // never return and the test would hang instead of failing.
        w->close();
    });
    // An exception is turned into a test failure here so that control still reaches the delete
    // below and the comparisons after it.
    try {
        zlecenie->actDrukuj->Execute();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    delete zlecenie;
    EXPECT_EQ(tytul, TprnSzpitalnaHistoriaChoroby::kTytul);
    // The codes name more reports than the form offers, such as KSR, KDR and KHR, which it passes
    // over. The procedure key is 0 because an order is being printed, and the order's key goes
    // last.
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
    // The form is a page of the main window, so it has to be made the current one or the picture
    // would show another page.
    okno->DockPageControl()->setCurrentWidget(&f);
    // Showing, resizing and changing the page leave events waiting. They are handled here so that
    // the picture is taken of a window that is laid out and painted.
    QApplication::processEvents();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno.get(), "prnSzpitalnaHistoriaChoroby.png"));
    // Running the report prepares the pages and the preview then shows them, so the order matters.
    // The page count below is read from the same prepared pages.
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
    // The state 'O' picks the stay that is still open on the ward. The tests of the discharged
    // stay get theirs from the helper instead.
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'O'", {Variant(pacjent)}).AsInteger();
    szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The nursing card of the same stay: what the nurse wrote at admission.
    auto kip = Linie(TekstPdf(f, "KIP"));
    // The erase below removes the third and fourth lines and would run past the end of a shorter
    // list, so the length is asserted first.
    ASSERT_GE(kip.size(), 4u);
    kip.erase(kip.begin() + 2, kip.begin() + 4);   // the patient, as on every page
    EXPECT_EQ(kip, (std::vector<std::string>{"KARTA INDYWIDUALNEJ PIELĘGNACJI PACJENTA",
                                             "Oddział chorób wewnętrznych Nr księgi : 2/2026",
                                             "Przyjęcie na oddział : 2026-12-10 09:30", "Stan przy przyjęciu",
                                             "Pacjentka chodząca, samodzielna", "Uczulenia na leki", "Penicylina",
                                             "Czynności pielęgniarskie", "Stan przy wypisie"}));
    // The pass is checked in two pieces, the first two lines and everything from the fifth on, so
    // the two patient lines between them are left out. The row then reads as start, planned return
    // and actual return: on 2026-12-14 the patient was due at 10:00 and came back at 09:30.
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
    // The admission room is read from the stay itself, so the entry meant for another unit gets
    // the key that this stay was admitted through.
    const std::int64_t izba = Wartosc("SELECT ZGL_ZAKLAD FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)}).AsInteger();
    {
        Transaction t(dmDataBase()->Connection());
        // One history entry with the values that matter here: the unit, the time, the type that
        // tells the doctor's entries "S" from the nurse's "C", and the text.
        struct Wpis {
            int klucz;
            std::int64_t zaklad;
            const char* data;
            const char* typ;
            const char* uwagi;
        };
        // Each entry gets the visit number 1, the admission room's too, so its "S" entry can be
        // kept out of the doctor's report by its unit alone. Of the four rows OBS must therefore
        // print two and PLG one.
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
        // Four lines of head come first: the title, the unit and two lines of the patient. Five is
        // the least that still leaves the line of column headings, and the assertion keeps
        // `begin() + 4` inside the list.
        ASSERT_GE(linie.size(), 5u);
        EXPECT_EQ(linie[0], p.tytul);
        // The expected rows are built from the headings and the entries of the case, and the whole
        // rest of the page is compared, so an entry of the wrong kind or unit shows up as an extra
        // line.
        std::vector<std::string> oczekiwane = {"Data Opis"};
        oczekiwane.insert(oczekiwane.end(), p.wiersze.begin(), p.wiersze.end());
        EXPECT_EQ(std::vector<std::string>(linie.begin() + 4, linie.end()), oczekiwane);
    }
}

// A parameter object that is no hospital visit object is the caller's
// fault, told plainly.
TEST_F(WydrukSzpitala, AnythingButAHospitalVisitObjectIsRefused)
{
    // Declared before the form, so it is destroyed after it and the form's pointer stays valid for
    // as long as the form lives.
    TQelOpenDataObject inny;
    TprnSzpitalnaHistoriaChoroby f;
    f.SetParamObject(&inny);
    // All five arguments are filled in properly, so the object is left as the reason for the
    // refusal.
    f.SetArguments({std::string(), jednostka, std::string("Oddział"), 0, 0});
    try {
        // The check takes place at installing, not when the object is set. If the call returns,
        // the next line reports the failure; an exception of another type is not caught and fails
        // the test too.
        f.Install();
        ADD_FAILURE() << "installed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Wydruk historii choroby szpitala wymaga obiektu wizyty szpitalnej");
    }
}

} // namespace

namespace {

// The ward's and the admission room's own data on the demo's discharged
// stay: what each report reads for the ward visit, the stay and the
// admission room, and the lists of the drug orders, the drugs given, the
// procedures and the laboratory results.
class WydrukOddzialu : public WydrukSzpitala {
protected:
    // The base set-up runs first because it provides the visit object that everything here uses.
    // The keys are then read in the order in which they depend on one another: the stay, its
    // patient, the admission room, the number of the ward visit, and at last the second stay,
    // which needs the patient and the admission room.
    void SetUp() override
    {
        WydrukSzpitala::SetUp();
        // Gives the visit object a way to build the sick-leave module, which passes to the caller
        // as a unique pointer. It is set before the stay is opened, so it is in place whenever the
        // module is first wanted.
        szpital->UtworzModulZwolnien = [] { return std::unique_ptr<ModulZwolnien>(new TdmZwolnienia(*dmSystem())); };
        pobyt = OtworzPobyt();
        pacjent = szpital->Pacjent();
        izba = Wartosc("SELECT ZGL_ZAKLAD FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)}).AsInteger();
        // The number of the ward visit is read from the register instead of being assumed, and
        // inserted entries carry it so that they count as entries of this visit. The admission
        // room's entries use 1.
        wizyta = Wartosc("SELECT WIZYTA FROM RUCHODDZIALOWY WHERE POBYT = ? AND ZAKLAD = ?",
                         {Variant(pobyt), Variant(jednostka)})
                     .AsInteger();
        // Another stay of the same patient: nothing of it is this stay's.
        inny = 99900;
        Sql("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (?, ?, ?, '2026-11-02', 'S')",
            {Variant(inny), Variant(pacjent), Variant(izba)});
    }
    // Runs one statement in a transaction of its own and commits it at once, so the printout's
    // queries can find the row. If the statement throws, the commit is not reached. Several calls
    // in a row are not one unit: the earlier ones stay when a later one fails.
    void Sql(const std::string& sql, const std::vector<Variant>& p = {})
    {
        Transaction t(dmDataBase()->Connection());
        ExecuteSql(t, sql, p);
        t.Commit();
    }
    // The printout with a procedure entry's key as argument 3.
    TprnSzpitalnaHistoriaChoroby& OtworzZProcedura(std::int64_t procedura)
    {
        // Fills the same five arguments as the order form does. The empty code list sets no limit
        // on the reports, the fourth value is the key of a history entry, not of a procedure in
        // the dictionary, and the order key is 0.
        FormOptions o;
        o.masterForm = okno.get();
        o.paramObject = szpital.get();
        o.args = {Arg(std::string()), Arg(jednostka), Arg(std::string("Oddział chorób wewnętrznych")),
                  Arg(static_cast<int>(procedura)), Arg(0)};
        ExecuteFormByName("TprnSzpitalnaHistoriaChoroby", forma_, o);
        auto* f = qobject_cast<TprnSzpitalnaHistoriaChoroby*>(forma_.data());
        // The cast gives null when no form opened or when it is of another type. The helper
        // returns a reference, so it has to throw instead of going on.
        if (!f)
            throw Error("the printout did not open");
        return *f;
    }
    // The texts of a report dataset's rows (fields joined by " | ").
    static std::vector<std::string> Wiersze(TprnSzpitalnaHistoriaChoroby& f, const std::string& zbior,
                                            std::vector<std::string> pola)
    {
        std::vector<std::string> out;
        TQelClientDataSet* ds = f.Engine().FindDataSet(zbior);
        // A missing or closed dataset gives one row such as "(Recepty closed)". A comparison then
        // fails with the cause in its message, and a dataset that was not opened cannot be taken
        // for one that is empty.
        if (!ds || !ds->Active())
            return {"(" + zbior + " closed)"};
        // The walk goes from the first row to the end and leaves the dataset standing there, so
        // code that needs a certain row afterwards has to position it again.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::vector<std::string> w;
            for (const std::string& p : pola)
                w.push_back(Trim(ds->FieldByName(p).AsString()));
            out.push_back(JoinStrings(w, " | "));
        }
        return out;
    }
    // The report's lines, the "fi" ligature pdftotext reads back as letters.
    std::vector<std::string> LinieRaportu(TprnSzpitalnaHistoriaChoroby& f, const std::string& kod)
    {
        std::vector<std::string> linie = Linie(TekstPdf(f, kod));
        // The ligature takes three bytes in UTF-8 and is replaced by the two letters, so
        // "Elektrokardiogra", the ligature and "a" become "Elektrokardiografia". The search starts
        // over after each replacement and ends because the new letters do not contain the
        // sequence.
        for (std::string& l : linie)
            for (std::size_t i; (i = l.find("\xEF\xAC\x81")) != std::string::npos;)
                l.replace(i, 3, "fi");
        return linie;
    }
    // The lines of a list report after its head (title, unit, patient).
    std::vector<std::string> Lista(TprnSzpitalnaHistoriaChoroby& f, const std::string& kod)
    {
        const auto linie = LinieRaportu(f, kod);
        // A page of fewer than three lines is returned whole. This keeps the iterator inside the
        // list and shows the unexpected lines in the failed comparison.
        return linie.size() < 3 ? linie : std::vector<std::string>(linie.begin() + 3, linie.end());
    }
    // The stay opened again as the register holds it now.
    void OtworzPonownie()
    {
        // The stay is cancelled and the data closed before it is opened again, so that values read
        // at the first opening do not linger. Call it after changing the stay, its units or its
        // examinations by SQL; a form opened before should be released first.
        szpital->AnulujRuchSzpitalny();
        szpital->ZamknijWszystko();
        szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
    }
    // Inserts a prescription header and its single item, joined by the header's key. The stay `p`
    // goes into both rows while the patient is the fixture's own, so a prescription of another
    // stay differs by the stay and not by the person.
    void Recepta(int klucz, std::int64_t zaklad, std::int64_t w, std::int64_t p, const char* lek)
    {
        Sql("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, DATAWYSTAWIENIA) "
            "VALUES (?, 1, ?, ?, ?, ?, 1, '2026-10-12')",
            {Variant(klucz), Variant(pacjent), Variant(p), Variant(zaklad), Variant(w)});
        Sql("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM) VALUES (?, 1, ?, ?, '1', 'op.')",
            {Variant(klucz), Variant(p), Variant(std::string(lek))});
    }
    // Inserts a certificate for the fixture's stay; the unit and the visit are what a test can
    // vary. The first day also serves as the date of issue, and the patient is also the person it
    // is issued for.
    void Zwolnienie(int lp, std::int64_t zaklad, std::int64_t w, const char* od, const char* doDnia)
    {
        Sql("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, "
            "SZPITAL, WSKAZANIA, CHOROBA, KREWNY) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 1, '1', 'J18', '0')",
            {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(w), Variant(lp), Variant(pacjent),
             Variant(std::string(od)), Variant(std::string(od)), Variant(std::string(doDnia))});
    }
    // Inserts one history entry. A `procedura` of 0 is stored as NULL, which marks an entry
    // without a procedure, such as the examination at admission. An empty `dane` becomes NULL as
    // well, while an empty `uwagi` is stored as an empty text. The stay is a parameter, so an
    // entry can be put on the patient's other stay.
    void Wpis(int klucz, std::int64_t p, std::int64_t zaklad, std::int64_t w, const char* data, const char* typ,
              const char* rodzaj, std::int64_t procedura, const std::string& uwagi, const std::string& dane = {})
    {
        Sql("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, TYP, RODZAJ, PROCEDURA, UWAGI, "
            "DANE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, 1, CAST(? AS TIMESTAMP), ?, ?, ?, ?, ?, 1, "
            "CURRENT_TIMESTAMP)",
            {Variant(klucz), Variant(pacjent), Variant(p), Variant(w), Variant(zaklad), Variant(std::string(data)),
             Variant(std::string(typ)), Variant(std::string(rodzaj)), procedura > 0 ? Variant(procedura) : Variant(),
             Variant(uwagi), dane.empty() ? Variant() : Variant(dane)});
    }
    std::int64_t Procedura(const char* symbol)
    {
        // Looks the key up by the symbol, so the tests do not depend on the keys that the
        // dictionary happens to hold.
        return Wartosc("SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = ?", {Variant(std::string(symbol))}).AsInteger();
    }

    // Keys that the set-up fills in for each test and the helpers put into their rows. Before that
    // they are 0.
    std::int64_t pobyt = 0, pacjent = 0, izba = 0, wizyta = 0, inny = 0;
};

// The codes that the loop below runs in turn over one open form. The admission-room pages HCI, HCO
// and PRI are left out because the expectations there are those of the ward visit.
const std::vector<std::string> kRaportyOddzialu = {"HCP", "KIP", "EPK", "KIO", "KIS", "ZFT", "FKT",
                                                   "SFK", "OBS", "PLG", "PRC", "PRZ", "LBZ"};

// Every ward report reads the prescriptions and sick-leave certificates of
// the ward visit: not those of the admission room nor of another stay.
TEST_F(WydrukOddzialu, EveryWardReportReadsTheWardVisitsPrescriptionsAndCertificates)
{
    // One prescription that belongs and two that do not: 99202 has the unit and visit of the
    // admission room, 99203 has the right unit and visit number but the other stay. A condition
    // dropped from the query would let one of them in.
    Recepta(99201, jednostka, wizyta, pobyt, "Amoksiklav 875 mg");
    Recepta(99202, izba, 1, pobyt, "Paracetamol 500 mg");
    Recepta(99203, jednostka, wizyta, inny, "Ibuprofen 400 mg");
    // The two certificates share the stay and the first day and differ in unit and visit. Their
    // numbers and last days differ, so the row expected below can only be the ward's.
    Zwolnienie(1, jednostka, wizyta, "2026-10-05", "2026-10-19");
    Zwolnienie(2, izba, 1, "2026-10-05", "2026-10-06");
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    for (const std::string& kod : kRaportyOddzialu) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(f.SelectReport(kod));
        // The stay was opened in the set-up before these rows existed, so finding them shows that
        // they are read from the database later. The datasets are checked after each run because
        // the reports share one form and one engine.
        f.RunReport();
        EXPECT_EQ(Wiersze(f, "Recepty", {"NAZWAIOPIS"}), std::vector<std::string>{"Amoksiklav 875 mg"});
        EXPECT_EQ(Wiersze(f, "Zwolnienia", {"LP", "ODDNIA", "DODNIA"}),
                  std::vector<std::string>{"1 | 2026-10-05 | 2026-10-19"});
    }
}

// The information cards read the entries marked for the discharge card, of
// any unit of the stay, and the stay's laboratory results.
TEST_F(WydrukOddzialu, TheInformationCardsReadTheMarkedEntriesAndTheStaysLaboratoryTests)
{
    const std::int64_t glukoza = Procedura("GLU");
    const std::int64_t ekg = Procedura("EKG");
    // Three EKG entries of the stay: one of the ward and one of the admission room that get marked
    // below, and one of the ward that stays unmarked. The unit must not matter for the cards, but
    // the mark must.
    Wpis(99301, pobyt, jednostka, wizyta, "2026-10-06 09:00:00", "B", "B", ekg, "Rytm zatokowy miarowy");
    Wpis(99302, pobyt, izba, 1, "2026-10-05 09:00:00", "B", "B", ekg, "EKG przy przyjęciu bez zmian");
    Wpis(99303, pobyt, jednostka, wizyta, "2026-10-07 09:00:00", "B", "B", ekg, "Nie na kartę");
    Sql("INSERT INTO HISTORIA_DO_WYPISU (HISTORIA) VALUES (99301)");
    Sql("INSERT INTO HISTORIA_DO_WYPISU (HISTORIA) VALUES (99302)");
    // The laboratory result is not marked for the card, yet it is expected below: the laboratory
    // list goes by the stay. The next entry has the same test on the other stay and must stay out.
    Wpis(99304, pobyt, jednostka, wizyta, "2026-10-08 07:00:00", "B", "B", glukoza, "", "[MEMDANE]\r\nGLU=98\r\n");
    Wpis(99305, inny, izba, 1, "2026-11-02 07:00:00", "B", "B", glukoza, "", "[MEMDANE]\r\nGLU=140\r\n");
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    for (const char* kod : {"KIO", "KIS"}) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(f.SelectReport(kod));
        f.RunReport();
        // The expected order is that of the dates and not of the keys: 99302 is from 5 October and
        // 99301 from 6 October, though its key is lower.
        EXPECT_EQ(Wiersze(f, "ProceduryDolaczane", {"KLUCZ", "UWAGI"}),
                  (std::vector<std::string>{"99302 | EKG przy przyjęciu bez zmian", "99301 | Rytm zatokowy miarowy"}));
        EXPECT_EQ(Wiersze(f, "Laboratorium", {"KLUCZ", "NAZWAPROCEDURY"}),
                  std::vector<std::string>{"99304 | Glukoza na czczo"});
        // The stored text is a small section of name=value lines, and its line "GLU=98" is read
        // back as the value of a column of its own. The result of the other stay would give 140.
        EXPECT_EQ(Wiersze(f, "LaboratoriumMemo", {"GLU_Glukoza"}), std::vector<std::string>{"98"});
    }
}

// Drugs given from a unit's kit: one administration (a history entry of
// kind "L") and its items on the unit's issue document.
class FarmakoterapiaOddzialu : public WydrukOddzialu {
protected:
    void SetUp() override
    {
        WydrukOddzialu::SetUp();
        // Each drug gets three linked rows: the material, a product under the same key, and a
        // stock row under the key plus 10, so 99501 has the stock row 99511. The other helper
        // relies on this step of 10, so both must be changed together.
        for (const auto& [klucz, nazwa] : {std::pair{99501, "Ketonal"}, std::pair{99502, "Pyralgina"}}) {
            Sql("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (?, 'L', 'LEK', ?, 'szt')",
                {Variant(klucz), Variant(std::string(nazwa))});
            Sql("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, POSTAC, ILOSC_W_OPAK, DAWKA, "
                "ILOSC_J_MIARY, VAT) VALUES (?, ?, ?, 'Sandoz', 'tabl.', 10, 1, 1, 'A')",
                {Variant(klucz), Variant(klucz), Variant(std::string(nazwa))});
            Sql("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, ILOSC, WARTOSC, CENA, "
                "DATA_WAZNOSCI) VALUES (?, ?, ?, ?, 'AB1', 0, 0, 0, '2030-01-31')",
                {Variant(klucz + 10), Variant(jednostka), Variant(klucz), Variant(klucz)});
        }
    }
    // The administration `historia` of the unit, with (drug, dose) items.
    void Podanie(int historia, std::int64_t zaklad, std::int64_t w, const char* data,
                 const std::vector<std::pair<int, int>>& leki)
    {
        // The number `historia` serves twice, as the key of the history entry and as the key of
        // the issue document, and each item refers to both. The entry goes in first, without a
        // procedure and without text.
        Wpis(historia, pobyt, zaklad, w, data, "L", "L", 0, "");
        // The document number is padded on the left with blanks to 15 characters: for 99601 that
        // is 15 - 5 = 10 blanks and the five digits.
        Sql("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST) VALUES (?, ?, ?, 2026, 10, '-', 'RW', 'PLP', 'L', ?, "
            "CAST(? AS TIMESTAMP))",
            {Variant(historia), Variant(zaklad), Variant(zaklad),
             Variant(std::string(15 - std::to_string(historia).size(), ' ') + std::to_string(historia)),
             Variant(std::string(data))});
        int pozycja = 1;
        for (const auto& [lek, dawka] : leki) {
            // An item's key is the administration's key times 10 plus the position, so 99603 gives
            // 996031 and 996032. With neighbouring administrations this holds for up to ten items;
            // the eleventh would take the first key of the next one. Each item is one
            // administration worth 2.5, which the sums below build on.
            Sql("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, HISTORIA, PACJENT, POBYT, MATERIAL, "
                "WMAGAZYNIE, PRZYCH_ROZCH, ILOSC_DAWEK, DAWKA, ILOSC, WARTOSC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '-', 1, "
                "?, 1, 2.5)",
                {Variant(historia * 10 + pozycja), Variant(historia), Variant(pozycja), Variant(historia),
                 Variant(pacjent), Variant(pobyt), Variant(lek), Variant(lek + 10), Variant(dawka)});
            ++pozycja;
        }
    }
};

// HCO reads the drugs given in the admission room, FKT those of the ward
// visit with each item's administration, SFK their sums per drug.
TEST_F(FarmakoterapiaOddzialu, TheAdmissionRoomsAndTheWardsDrugsGiven)
{
    // The admission room's entries are its visit 1.
    Podanie(99601, izba, 1, "2026-10-05 08:50:00", {{99502, 1}});
    Podanie(99602, jednostka, wizyta, "2026-10-06 08:00:00", {{99501, 1}});
    // Two drugs in one administration, so the lists must be made per item and not per entry. The
    // second dose of Ketonal is 2, which keeps the number of administrations and the sum of doses
    // apart.
    Podanie(99603, jednostka, wizyta, "2026-10-07 20:00:00", {{99501, 2}, {99502, 1}});
    {
        // A refused admission: the stay's kind "D".
        Sql("UPDATE POBYTY SET RODZAJ = 'D' WHERE KLUCZ = ?", {Variant(pobyt)});
        // The kind of the stay was changed directly in the register while the stay was open, so it
        // is opened again before the form checks whether the refusal page may print.
        OtworzPonownie();
        TprnSzpitalnaHistoriaChoroby& f = Otworz();
        ASSERT_TRUE(f.SelectReport("HCO"));
        f.RunReport();
        // The ward's two administrations are on the same stay, so this one row shows that the page
        // goes by the admission room and its visit as well.
        EXPECT_EQ(Wiersze(f, "FarmakoterapiaIzby", {"HISTORIA", "MATERIAL"}),
                  std::vector<std::string>{"99601 | 99502"});
        // The form is released before the stay beneath it is closed and opened again. The kind is
        // set back to "S", so the ward's reports below run on an admitted stay.
        ReleaseForm(forma_);
        Sql("UPDATE POBYTY SET RODZAJ = 'S' WHERE KLUCZ = ?", {Variant(pobyt)});
        OtworzPonownie();
    }
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // Three lines come from two entries, because the entry of 7 October has two items and each
    // prints with that entry's time. The Pyralgina given in the admission room is missing, as it
    // is not of the ward visit.
    EXPECT_EQ(Lista(f, "FKT"), (std::vector<std::string>{"Podano Lek Dawka Podał(a)",
                                                         "2026-10-06 08:00 Ketonal, Sandoz 1 tabl. SYSDBA",
                                                         "2026-10-07 20:00 Ketonal, Sandoz 2 tabl. SYSDBA",
                                                         "2026-10-07 20:00 Pyralgina, Sandoz 1 tabl. SYSDBA"}));
    // Ketonal was given 2 times with doses 1 + 2 = 3 and a value of 2 x 2.5 = 5. Pyralgina counts
    // once with 2.5; with the admission room's dose included it would show 2, 2 and 5.
    EXPECT_EQ(Lista(f, "SFK"), (std::vector<std::string>{"Lek Podań Dawki razem Wartość", "Ketonal, Sandoz 2 3 5",
                                                         "Pyralgina, Sandoz 1 1 2.5"}));
}

// The doctor's drug orders of the stay in the visit object's unit, each
// item printed with its own order's date.
TEST_F(WydrukOddzialu, TheDrugOrdersOfTheStayEachItemWithItsOrder)
{
    // One order with a single item. The order has its own date and the item its own first and last
    // day, which lets the test tell the two sources apart on the printed line.
    struct Zlecenie {
        int klucz;
        std::int64_t zaklad;
        const char* data;
        const char* lek;
        const char* od;
        const char* doDnia;
    };
    // The Paracetamol order is dated 8 October but its item starts on the 4th, before the item of
    // the earlier order. A date taken from the item or from the wrong order would therefore be
    // seen. The third order is the admission room's and must not be printed.
    for (const Zlecenie& z : {Zlecenie{99701, jednostka, "2026-10-05 10:00:00", "Amoksiklav 875 mg", "2026-10-05",
                                       "2026-10-11"},
                              Zlecenie{99702, jednostka, "2026-10-08 12:00:00", "Paracetamol 500 mg", "2026-10-04",
                                       "2026-10-10"},
                              Zlecenie{99703, izba, "2026-10-05 09:00:00", "Ketonal", "2026-10-05", "2026-10-05"}}) {
        // The order is inserted before its item, which refers to it by key. The type 'F' is what
        // both the ward's and the admission room's orders share, so the unit is what separates
        // them.
        Sql("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA) VALUES "
            "(?, ?, ?, ?, 1, 'F', 'J', 'D', CAST(? AS TIMESTAMP))",
            {Variant(z.klucz), Variant(pacjent), Variant(pobyt), Variant(z.zaklad), Variant(std::string(z.data))});
        Sql("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, DAWKOWANIE, DATA_OD, DATA_DO) VALUES "
            "(?, ?, 1, ?, '1 x dziennie', CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP))",
            {Variant(pobyt), Variant(z.klucz), Variant(std::string(z.lek)), Variant(std::string(z.od)),
             Variant(std::string(z.doDnia))});
    }
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    EXPECT_EQ(Lista(f, "ZFT"), (std::vector<std::string>{
                                   "Zlecono Lek Dawkowanie Od Do",
                                   "2026-10-08 Paracetamol 500 mg 1 x dziennie 2026-10-04 2026-10-10",
                                   "2026-10-05 Amoksiklav 875 mg 1 x dziennie 2026-10-05 2026-10-11"}));
}

// PRC prints the ward visit's procedures, with a procedure key that entry
// only, the procedure filters hidden and the definition kept per ward; PRI
// the admission room's procedure.
TEST_F(WydrukOddzialu, TheProceduresOfTheWardVisitAndTheAdmissionRoomsProcedure)
{
    const std::int64_t ekg = Procedura("EKG");
    // The EKG is given a set so that the form's procedure memo has something to take over when it
    // is opened for one entry. Without a procedure key the same memo must stay without a set.
    Sql("UPDATE PROCEDURY SET ZESTAW = 'PACJENT' WHERE KLUCZ = ?", {Variant(ekg)});
    // Two entries of the same procedure on the ward and a third in the admission room. Choosing by
    // the procedure alone would return several rows, so a single row below proves that the entry's
    // own key was used.
    Wpis(99801, pobyt, jednostka, wizyta, "2026-10-06 09:00:00", "B", "B", ekg, "Rytm zatokowy miarowy");
    Wpis(99802, pobyt, jednostka, wizyta, "2026-10-09 09:00:00", "B", "B", ekg, "Bez zmian");
    Wpis(99803, pobyt, izba, 1, "2026-10-05 09:10:00", "B", "B", ekg, "EKG przy przyjęciu bez zmian");
    {
        TprnSzpitalnaHistoriaChoroby& f = Otworz();
        // Every entry of the ward visit: its examination at admission too.
        EXPECT_EQ(Lista(f, "PRC"),
                  (std::vector<std::string>{
                      "Data Procedura Opis",
                      "2026-10-05 08:40 Badanie lekarskie Stan ogólny średni, osłuchowo trzeszczenia u podstawy prawego",
                      "2026-10-06 09:00 Elektrokardiografia (EKG) Rytm zatokowy miarowy",
                      "2026-10-09 09:00 Elektrokardiografia (EKG) Bez zmian"}));
        // These checks come after the report has run and form the counterpart of those further
        // down: without a procedure key the report has no extra key and the set filter is offered.
        auto* prc = f.CurrentReport();
        EXPECT_FALSE(prc->ExtraKey);
        // The check asks for `isHidden` and not `isVisible`, because a widget is not visible while
        // its window has not been shown. `isHidden` tells whether the control itself was hidden.
        EXPECT_FALSE(f.cbZestaw->isHidden());
        EXPECT_EQ(f.edProceduraMemo.Zestaw(), "");
        ReleaseForm(forma_);
    }
    // The same report is opened for one entry of the ward. Its text "Bez zmian" tells it from the
    // other EKG, and the examination at admission drops out too.
    TprnSzpitalnaHistoriaChoroby& f = OtworzZProcedura(99802);
    EXPECT_EQ(Lista(f, "PRC"), (std::vector<std::string>{"Data Procedura Opis",
                                                         "2026-10-09 09:00 Elektrokardiografia (EKG) Bez zmian"}));
    EXPECT_TRUE(f.CurrentReport()->ExtraKey);
    // The procedure memo takes the set of the entry's procedure.
    EXPECT_EQ(f.edProceduraMemo.Zestaw(), "PACJENT");
    EXPECT_EQ(f.CurrentReport()->ConditionTab, f.tsProcedury);
    // Hidden: the procedure kind, the picker, "Tylko procedury oddziału" and the set combo.
    EXPECT_EQ((std::vector<bool>{f.cbRodzajProcedury->isHidden(), f.edProcedura->isHidden(),
                                 f.cbTylkoOddzialu->isHidden(), f.cbZestaw->isHidden()}),
              (std::vector<bool>{true, true, true, true}));
    ReleaseForm(forma_);
    // This key belongs to an entry of the admission room, though the unit argument is still the
    // ward. The page must take the room's entry and head it with the room's name.
    TprnSzpitalnaHistoriaChoroby& g = OtworzZProcedura(99803);
    // The full lines are needed here because the head is checked as well: the first two are
    // compared, the third with the patient is skipped, and the table starts at the fourth.
    const auto pri = LinieRaportu(g, "PRI");
    ASSERT_GE(pri.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(pri.begin(), pri.begin() + 2),
              (std::vector<std::string>{"OPIS PROCEDURY", "Izba przyjęć"}));
    EXPECT_EQ(std::vector<std::string>(pri.begin() + 3, pri.end()),
              (std::vector<std::string>{"Data Procedura Opis",
                                        "2026-10-05 09:10 Elektrokardiografia (EKG) EKG przy przyjęciu bez zmian"}));
}

// LBZ: the stay's laboratory results, one row per measurement and hour.
TEST_F(WydrukOddzialu, TheStaysLaboratoryResultsByTestAndHour)
{
    const std::int64_t glukoza = Procedura("GLU"), morfologia = Procedura("MORF");
    // The times are uneven on purpose for the hours printed below: 07:20 appears as 07:00 and
    // 06:40 on 8 October as 07:00 as well, so a time goes to the nearest hour and is not cut down
    // to the hour before.
    Wpis(99901, pobyt, jednostka, wizyta, "2026-10-06 07:20:00", "B", "B", glukoza, "", "[MEMDANE]\r\nGLU=98\r\n");
    Wpis(99902, pobyt, jednostka, wizyta, "2026-10-08 06:40:00", "B", "B", glukoza, "", "[MEMDANE]\r\nGLU=105\r\n");
    // One entry with two values, so it has to give two rows of the list, one for haemoglobin and
    // one for erythrocytes.
    Wpis(99903, pobyt, jednostka, wizyta, "2026-10-06 07:20:00", "B", "B", morfologia, "",
         "[MEMDANE]\r\nHGB=13.5\r\nRBC=4.5\r\n");
    Wpis(99904, inny, izba, 1, "2026-11-02 07:00:00", "B", "B", glukoza, "", "[MEMDANE]\r\nGLU=140\r\n");
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // Three entries of the stay give 1 + 1 + 2 = 4 rows, and the value 140 of the other stay is
    // absent. The rows are grouped by test before time: the glucose of 8 October comes ahead of
    // the blood count of 6 October.
    EXPECT_EQ(Lista(f, "LBZ"), (std::vector<std::string>{"Data Badanie Pomiar Wynik",
                                                         "2026-10-06 07:00 Glukoza na czczo Glukoza 98",
                                                         "2026-10-08 07:00 Glukoza na czczo Glukoza 105",
                                                         "2026-10-06 07:00 Morfologia krwi z rozmazem Hemoglobina 13.5",
                                                         "2026-10-06 07:00 Morfologia krwi z rozmazem Erytrocyty 4.5"}));
}

} // namespace

namespace {

// The structured memos the report scripts read by name, each from its own
// record with the set of its unit.
TEST_F(WydrukOddzialu, TheMemosOfTheScriptsReadTheirOwnRecordsWithTheUnitsSets)
{
    // The beginning shared by all the stored memos; each record adds its own value and a line end.
    // Five different values are used, so a memo that reads the wrong record shows the wrong group
    // and not a chance match.
    const std::string grupa = "[MEMDANE]\r\nGRUPAKRWI=";
    // The ward's examination set is its second one; its nursing set holds no
    // blood group.
    Sql("UPDATE ZAKLADY SET ZESTAW = NULL, ZESTAW1 = 'PACJENT', ZESTAWPAC = 'PACJENT', ZESTAWOBS = 'PACJENT', "
        "ZESTAWPIEL = 'BADANIE' WHERE KLUCZ = ?",
        {Variant(jednostka)});
    // The admission room has its examination set in the first field, while the ward's first field
    // was cleared and its second one filled. Both ways of holding the set are thus covered.
    Sql("UPDATE ZAKLADY SET ZESTAW = 'PACJENT', ZESTAWPAC = 'PACJENT' WHERE KLUCZ = ?", {Variant(izba)});
    Sql("UPDATE PACJENCI SET DANE = ? WHERE KLUCZ = ?", {Variant(grupa + "A+\r\n"), Variant(pacjent)});
    // The examinations of the admission room and of the ward.
    Sql("UPDATE HISTORIA SET DANE = ? WHERE POBYT = ? AND ZAKLAD = ? AND PROCEDURA IS NULL AND TYP = 'B'",
        {Variant(grupa + "B+\r\n"), Variant(pobyt), Variant(izba)});
    Sql("UPDATE HISTORIA SET DANE = ? WHERE POBYT = ? AND ZAKLAD = ? AND PROCEDURA IS NULL AND TYP = 'B'",
        {Variant(grupa + "AB+\r\n"), Variant(pobyt), Variant(jednostka)});
    Wpis(99951, pobyt, jednostka, wizyta, "2026-10-06 08:00:00", "S", "B", 0, "Obserwacja", grupa + "0+\r\n");
    // This entry does hold a blood group, yet the nursing memo is expected to be empty, because
    // the ward's nursing set has no such field. The set of the unit decides what a script can
    // read, not the stored text alone.
    Wpis(99952, pobyt, jednostka, wizyta, "2026-10-06 20:00:00", "C", "B", 0, "Pielęgniarka", grupa + "0-\r\n");
    // The units, the patient and the examinations were changed by SQL after the set-up had opened
    // the stay, so it is opened again before the form reads them.
    OtworzPonownie();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    const std::string pole = "GRUPAKRWI_Grupakrwi";
    // A report, the memo's name as a script would write it and the text expected. Two names are
    // written all in capitals or all in small letters, so the lookup must not depend on case. An
    // unknown name such as "Inna" gives an empty text and no error.
    struct Przypadek {
        const char* kod;
        const char* pamiec;
        const char* wartosc;
    };
    // The display text of a field is its dictionary text.
    for (const Przypadek& p : {Przypadek{"HCI", "BadanieIzbyMemo", "B Rh+"},
                               Przypadek{"HCI", "PacjentMemoDefiniowane", "A Rh+"},
                               Przypadek{"HCP", "PACJENTMEMODEFINIOWANE", "A Rh+"},
                               Przypadek{"HCP", "badanieoddzialumemo", "AB Rh+"},
                               Przypadek{"OBS", "ObserwacjeMemo", "0 Rh+"},
                               Przypadek{"PLG", "PielegnacjaMemo", ""},
                               Przypadek{"PLG", "ProceduraMemo", ""},
                               Przypadek{"PLG", "Inna", ""}}) {
        SCOPED_TRACE(std::string(p.kod) + " " + p.pamiec);
        ASSERT_TRUE(f.SelectReport(p.kod));
        f.RunReport();
        // The display text is compared, not the stored code: the patient's "A+" must come back as
        // "A Rh+". The check after it asks for "AB-", which no record here holds, so its text can
        // only come from the dictionary; where the memo has no such field, both answers are empty.
        EXPECT_EQ(f.MemoFieldData(p.pamiec, pole), p.wartosc);
        // The text of a value comes from the page set of the memo's editor.
        EXPECT_EQ(f.MemoFieldDictionary(p.pamiec, pole, "AB-"), *p.wartosc ? "AB Rh-" : "");
    }
}

// "Dla zestawu edycyjnego": the sets of active procedures other than
// laboratory tests that the program names, by set.
TEST_F(WydrukOddzialu, TheSetComboOffersTheNamedSetsOfActiveProcedures)
{
    // Each change covers one rule of the combo. Two procedures share BADZ, which must be offered
    // once; ZAB is on a procedure that is not active; BEZNAZWY gets no name below; and MORF gets a
    // name but belongs to a laboratory test.
    Sql("UPDATE PROCEDURY SET ZESTAW = 'EKGZ' WHERE SYMBOL = 'EKG'");
    Sql("UPDATE PROCEDURY SET ZESTAW = 'BADZ' WHERE SYMBOL IN ('BL', 'WYW')");
    Sql("UPDATE PROCEDURY SET ZESTAW = 'ZAB', AKTYWNA = 'N' WHERE SYMBOL = 'INJ'");
    Sql("UPDATE PROCEDURY SET ZESTAW = 'BEZNAZWY' WHERE SYMBOL = 'BKOMP'");
    // The names are written before the form is opened, since the combo is already filled when it
    // is read below. A set without an entry in this section is left out, not shown by its code.
    TQelParamList& p = okno->Program().GetParams();
    for (const auto& [zestaw, tekst] : {std::pair{"EKGZ", "Elektrokardiogram"}, std::pair{"BADZ", "Badanie"},
                                        std::pair{"ZAB", "Zabiegi"}, std::pair{"MORF", "Morfologia"}})
        p.WriteAsString("ZestawyFormatek", zestaw, tekst);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    std::vector<std::string> pozycje;
    // The stored set and the shown name are read together as "set=name", which proves that the
    // right name stands with the right set and that the items follow the order of the sets.
    for (int i = 0; i < f.cbZestaw->count(); ++i)
        pozycje.push_back(f.cbZestaw->itemData(i).toString().toStdString() + "=" + f.cbZestaw->itemText(i).toStdString());
    EXPECT_EQ(pozycje, (std::vector<std::string>{"BADZ=Badanie", "EKGZ=Elektrokardiogram"}));
    // No set is chosen at the start, so the list is not narrowed until the user picks one.
    EXPECT_EQ(f.cbZestaw->currentIndex(), -1);
    // A set chosen narrows the ward visit's procedures to it.
    Wpis(99961, pobyt, jednostka, wizyta, "2026-10-06 09:00:00", "B", "B", Procedura("EKG"), "Rytm zatokowy");
    // Index 1 is EKGZ in the list checked above. The examination at admission has no procedure and
    // thus no set, so it disappears and the EKG entry is left.
    f.cbZestaw->setCurrentIndex(1);
    EXPECT_EQ(Lista(f, "PRC"), (std::vector<std::string>{"Data Procedura Opis",
                                                         "2026-10-06 09:00 Elektrokardiografia (EKG) Rytm zatokowy"}));
}

// "Wybór procedury" on the ward: the chosen procedure narrows the list, the
// kind goes back to "Wszystkie", the clear button shows; clearing undoes it.
TEST_F(WydrukOddzialu, TheProcedurePickerAndItsClearButton)
{
    const std::int64_t ekg = Procedura("EKG");
    Sql("UPDATE PROCEDURY SET ZESTAW = 'PACJENT' WHERE KLUCZ = ?", {Variant(ekg)});
    Wpis(99971, pobyt, jednostka, wizyta, "2026-10-06 09:00:00", "B", "B", ekg, "Rytm zatokowy");
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The visibility is that of the action and not of a widget, so it can be read although the
    // window has not been shown.
    EXPECT_FALSE(f.actWyczyscProcedure->isVisible());
    // Index 3 is "Badanie diagnostyczne". The kind is moved off its first entry so that finding
    // "Wszystkie" after the choice shows a real reset.
    f.cbRodzajProcedury->setCurrentIndex(3);
    std::string tytul;
    // The handler is set up before the action is triggered, because the lookup is modal and holds
    // the trigger until it closes. It then plays the user: it finds the procedure's row and takes
    // it.
    qeltest::WhenModal([&](QWidget* w) {
        auto* look = qobject_cast<TskProcedury*>(w);
        ASSERT_NE(look, nullptr);
        tytul = look->windowTitle().toStdString();
        TQelClientDataSet* ds = look->DataSet();
        ASSERT_TRUE(ds && ds->Locate("KLUCZ", {Variant(ekg)}));
        // Takes the row that the lookup's dataset stands on, so the Locate before it decides which
        // procedure the form receives.
        look->Pobierz();
    });
    f.actWyborProcedury->trigger();
    EXPECT_EQ(tytul, "Wybór procedury");
    // The choice has to reach four places together: the key used by the query, the name shown, the
    // kind and the set of the procedure memo. All are compared as text so that one failure shows
    // the whole state.
    EXPECT_EQ((std::vector<std::string>{std::to_string(f.Procedura()), f.edProcedura->text().toStdString(),
                                        f.cbRodzajProcedury->currentText().toStdString(), f.edProceduraMemo.Zestaw()}),
              (std::vector<std::string>{std::to_string(ekg), "Elektrokardiografia (EKG)", "Wszystkie", "PACJENT"}));
    EXPECT_TRUE(f.actWyczyscProcedure->isVisible());
    EXPECT_EQ(Lista(f, "PRC"), (std::vector<std::string>{"Data Procedura Opis",
                                                         "2026-10-06 09:00 Elektrokardiografia (EKG) Rytm zatokowy"}));
    // Clearing is checked on the same form right after the choice, so the key, the name and the
    // set must go back to empty, and the button must hide itself again.
    f.actWyczyscProcedure->trigger();
    EXPECT_EQ((std::vector<std::string>{std::to_string(f.Procedura()), f.edProcedura->text().toStdString(),
                                        f.edProceduraMemo.Zestaw()}),
              (std::vector<std::string>{"0", "", ""}));
    EXPECT_FALSE(f.actWyczyscProcedure->isVisible());
    // Three lines are the column headings, the examination at admission and the EKG entry. With
    // the procedure still chosen there would be two.
    EXPECT_EQ(Lista(f, "PRC").size(), 3u) << "the examination and the procedure again";
}

} // namespace
