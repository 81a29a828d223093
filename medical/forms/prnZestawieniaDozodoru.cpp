/*
 * Builds a report form with eleven report kinds (visits, procedures, NFZ services, their sums,
 * combined summaries, patients, examinations and phone calls) on top of shared condition controls.
 * The constructor makes the controls, then the in-memory sum sets, then the report descriptors
 * with their JSON layouts; the data modules come later from the session object, through
 * ModulySesji and UstawSystem. When a report starts, its OnBegin handler turns the controls into
 * printed condition texts and fields of a condition object, opens or sums the source sets, and
 * registers the result with the engine under the dataset name its layout uses. The array poziomy_
 * is shared state: it must hold the current summing levels before a Sumuj method runs, because the
 * label callback reads it. Clicks in the preview come back as tags written into the layouts and
 * are parsed into visit or patient keys.
 */
#include "prnZestawieniaDozodoru.h"

#include "CenyUslug.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelConditionQuery.h"
#include "RegisterForms.h"
#include "dPacjenci.h"
#include "QelText.h"
#include "dRuchPrzychodni.h"
#include "dZbiorczePOZ.h"
#include "dZestawieniaDozodoru.h"
#include "oVovarevared.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

const char* const kRodzaje = "RPR;SRP;HST;SHS;SWD;SSW;PDS;PD1;WPC;BZB;WKN";

// The owner block, title, conditions and page numbers every layout prints.
std::string Naglowek(const std::string& tytul, bool warunki, const std::string& podpisyKolumn = {})
{
    // The JSON is left open after the title's objects, so the branches below can append further
    // lines to the same array before line "]}" closes it. The title is pasted in unescaped, so a
    // caller must not pass a quote or a backslash.
    std::string t = R"("pageFooter": {"height": 6, "objects": [
        {"x": 0, "width": 60, "height": 5, "text": "[DATE|d]"},
        {"x": 130, "width": 60, "height": 5, "align": "right", "text": "Strona [PAGE]"}]},
      "title": {"height": 38, "objects": [
        {"width": 120, "height": 4, "text": "[NAZWA1]"}, {"y": 4, "width": 120, "height": 4, "text": "[NAZWA2]"},
        {"y": 8, "width": 120, "height": 4, "text": "[NAZWA3]"}, {"y": 12, "width": 120, "height": 4, "text": "[ADRES]"},
        {"y": 17, "width": 190, "height": 6, "align": "center", "font": {"size": 12, "bold": true}, "text": ")" +
                    tytul + R"("})";
    // With conditions the title prints five variables on three lines at y 23, 27 and 31; without
    // them it prints just the scope and the period. A report using the short form therefore has to
    // set or clear WarunekZakresu and WarunekOkresu itself, or it shows what the previous report
    // left there.
    if (warunki)
        t += R"(,
        {"y": 23, "width": 190, "height": 4, "align": "center", "text": "[OpisZakladu]"},
        {"y": 27, "width": 190, "height": 4, "align": "center", "text": "[WarunekOkresu]"},
        {"y": 31, "width": 190, "height": 4, "align": "center", "wrap": true, "text": "[WarunekZakresu] [WarunekInny] [Sql]"})";
    else
        t += R"(,
        {"y": 23, "width": 190, "height": 4, "align": "center", "text": "[WarunekZakresu]"},
        {"y": 27, "width": 190, "height": 4, "align": "center", "text": "[WarunekOkresu]"})";
    // Column captions are ordinary title objects, so the caller positions them itself; they belong
    // at y 38, just below the last condition line.
    if (!podpisyKolumn.empty())
        t += ",\n        " + podpisyKolumn;
    t += "]}";
    // Makes room for the captions: at y 38 with height 5 they end at 43, past a title of 38 but
    // inside one of 44. The count 22 is the exact length of the searched text up to and including
    // the digits 38, so both must change together if the title's opening is reworded.
    if (!podpisyKolumn.empty())
        t.replace(t.find(R"("title": {"height": 38)"), 22, R"("title": {"height": 44)");
    // The result is a run of band members without outer braces; Uklad puts it inside "bands" and
    // adds the comma that follows.
    return t;
}

// Declares the variables the layouts refer to, with empty defaults, so a report that doesn't set
// one of them prints a blank. The names must match those given to SetReportVariable and, for the
// condition texts, the names used in the title.
const char* const kZmienne = R"("variables": {"NAZWA1": "", "NAZWA2": "", "NAZWA3": "", "ADRES": "", "OpisZakladu": "",
    "data_pocz": "", "data_kon": "", "WarunekZakresu": "", "WarunekOkresu": "", "WarunekInny": "", "Sql": "",
    "Naglowek1": "", "Naglowek2": "", "Naglowek3": ""})";

// `razem`: objects of the summary's first line (totals), before the last-page mark.
std::string Uklad(const std::string& tytul, bool warunki, const std::string& dane, const std::string& razem = {},
                  const std::string& podpisyKolumn = {})
{
    // Joins the variables, the common bands, the caller's data band and the summary into one JSON
    // object. The parameter dane must be complete members such as "masterData": {...} without a
    // trailing comma. The totals in razem go first, and the comma is added only when there are
    // any, since an empty element would break the array. Totals sit at y 0 with height 5, the
    // last-page mark at y 5, which fills most of the band's 11.
    return std::string("{") + kZmienne + R"(, "bands": {)" + Naglowek(tytul, warunki, podpisyKolumn) + ", " + dane +
           R"(, "summary": {"height": 11, "objects": [)" + (razem.empty() ? std::string() : razem + ", ") +
           R"({"y": 5, "x": 130, "width": 60, "height": 5, "align": "right", "text": "Ostatnia strona [PAGE]"}]}}})";
}

// The order patient, stay, visit is the contract with RozbierzZnacznikWizyty, which takes the
// clicked text apart in KlikWizyty.
const char* const kZnacznikWizyty = "[%1.PACJENT];[%1.POBYT];[%1.WIZYTA]";

std::string Znacznik(const std::string& ds)
{
    // One call of arg replaces all three %1 markers, because QString::arg substitutes each
    // occurrence of the lowest-numbered marker. For the set "RuchPrzychodniIProcedury" the tag
    // starts with [RuchPrzychodniIProcedury.PACJENT];. The engine fills in the fields for the
    // printed row.
    return QString::fromUtf8(kZnacznikWizyty).arg(QString::fromStdString(ds)).toStdString();
}

std::string UkladRPR()
{
    // The same tag goes on several cells of a row, so a click on the number, date, PESEL or name
    // opens the same visit. The dataset name here, in the band and in the Name of the module's set
    // must agree, since PrzygotujListe registers the set under its own Name.
    const std::string tag = Znacznik("WykazRuchuPrzychodni");
    // Every column within the page's 190 mm with a gap before the next; the
    // name with the address and the receiving person with the office wrap
    // onto a second line rather than run into the next column or off the page.
    return Uklad("ZESTAWIENIE WIZYT W DOZODORACH", true, R"("masterData": {"dataset": "WykazRuchuPrzychodni", "height": 8,
      "groups": [{"condition": "[WykazRuchuPrzychodni.Prz_data_opis]",
        "header": {"height": 6, "objects": [{"width": 60, "height": 5, "font": {"bold": true}, "text": "[WykazRuchuPrzychodni.Prz_data_opis]"}]}}],
      "objects": [
        {"width": 7, "height": 4, "text": "[LINE]"},
        {"x": 8, "width": 16, "height": 4, "text": "[WykazRuchuPrzychodni.NUMER]", "tag": ")" + tag + R"("},
        {"x": 26, "width": 18, "height": 4, "text": "[WykazRuchuPrzychodni.PRZ_DATA|d]", "tag": ")" + tag + R"("},
        {"x": 46, "width": 24, "height": 4, "text": "[WykazRuchuPrzychodni.PESEL]", "tag": ")" + tag + R"("},
        {"x": 72, "width": 54, "height": 8, "wrap": true, "text": "[WykazRuchuPrzychodni.NazwImieAdres]", "tag": ")" + tag + R"("},
        {"x": 128, "width": 15, "height": 4, "text": "[WykazRuchuPrzychodni.CHOROBAZAS1]"},
        {"x": 145, "width": 45, "height": 8, "wrap": true, "text": "[WykazRuchuPrzychodni.OsobyNazwImie], [WykazRuchuPrzychodni.NazwaZakladu]"}]})",
                 {},
                 R"({"y": 38, "width": 7, "height": 5, "font": {"bold": true}, "text": "Lp"},
        {"y": 38, "x": 8, "width": 16, "height": 5, "font": {"bold": true}, "text": "Nr księgi"},
        {"y": 38, "x": 26, "width": 18, "height": 5, "font": {"bold": true}, "text": "Data"},
        {"y": 38, "x": 46, "width": 24, "height": 5, "font": {"bold": true}, "text": "Pesel"},
        {"y": 38, "x": 72, "width": 54, "height": 5, "font": {"bold": true}, "text": "Nazwisko, imię, adres"},
        {"y": 38, "x": 128, "width": 15, "height": 5, "font": {"bold": true}, "text": "Ch.zas."},
        {"y": 38, "x": 145, "width": 45, "height": 5, "font": {"bold": true}, "text": "Przyjęty przez"})");
}

std::string UkladHST()
{
    // The visit is the group header and its procedures are the detail lines, so the click tag is
    // placed on the header cells. Grouping follows changes of ID_NFZ, so rows of one visit have to
    // arrive next to each other; both orders used by PrzygotujListe must keep that.
    const std::string tag = Znacznik("RuchPrzychodniIProcedury");
    // No totals and no captions are passed, so the summary holds just the last-page mark and the
    // title keeps its height of 38.
    return Uklad("WYKAZ WYKONANYCH PROCEDUR", true, R"("masterData": {"dataset": "RuchPrzychodniIProcedury", "height": 5,
      "groups": [{"condition": "[RuchPrzychodniIProcedury.ID_NFZ]",
        "header": {"height": 5, "objects": [
          {"width": 20, "height": 5, "text": "[RuchPrzychodniIProcedury.PRZ_DATA|d]", "tag": ")" + tag + R"("},
          {"x": 20, "width": 25, "height": 5, "text": "[RuchPrzychodniIProcedury.PESEL]", "tag": ")" + tag + R"("},
          {"x": 45, "width": 120, "height": 5, "text": "[RuchPrzychodniIProcedury.NazwImieAdres]", "tag": ")" + tag + R"("},
          {"x": 165, "width": 25, "height": 5, "text": "[RuchPrzychodniIProcedury.NUMER]", "tag": ")" + tag + R"("}]}}],
      "objects": [{"x": 10, "width": 10, "height": 5, "text": "[LINE]"},
        {"x": 20, "width": 25, "height": 5, "text": "[RuchPrzychodniIProcedury.MKPM]"},
        {"x": 45, "width": 145, "height": 5, "text": "[RuchPrzychodniIProcedury.NAZWAHISTORII]"}]})");
}

std::string UkladSWD()
{
    // Two group levels: the outer one breaks on the date description, the inner one on the visit.
    // The tag is carried by the visit header, not by the service lines.
    const std::string tag = Znacznik("RuchPrzychodniISwiadczenia");
    // The quantity column prints ILOSC and the points column SumaPunktow, and the totals passed at
    // the end sum the same two fields. The columns at x 145 and 165 are repeated in the totals, so
    // moving one means moving both.
    return Uklad("WYKAZ ŚWIADCZEŃ NFZ", true, R"("masterData": {"dataset": "RuchPrzychodniISwiadczenia", "height": 5,
      "groups": [{"condition": "[RuchPrzychodniISwiadczenia.Prz_data_opis]",
        "header": {"height": 5, "objects": [{"width": 60, "height": 5, "font": {"bold": true}, "text": "[RuchPrzychodniISwiadczenia.Prz_data_opis]"}]}},
        {"condition": "[RuchPrzychodniISwiadczenia.ID_NFZ]",
        "header": {"height": 5, "objects": [
          {"width": 20, "height": 5, "text": "[RuchPrzychodniISwiadczenia.PRZ_DATA|d]", "tag": ")" + tag + R"("},
          {"x": 20, "width": 25, "height": 5, "text": "[RuchPrzychodniISwiadczenia.PESEL]", "tag": ")" + tag + R"("},
          {"x": 45, "width": 120, "height": 5, "text": "[RuchPrzychodniISwiadczenia.NazwImieAdres]", "tag": ")" + tag + R"("},
          {"x": 165, "width": 25, "height": 5, "text": "[RuchPrzychodniISwiadczenia.NUMER]", "tag": ")" + tag + R"("}]}}],
      "objects": [{"x": 10, "width": 10, "height": 5, "text": "[LINE]"},
        {"x": 20, "width": 25, "height": 5, "text": "[RuchPrzychodniISwiadczenia.SYMBOL]"},
        {"x": 45, "width": 100, "height": 5, "text": "[RuchPrzychodniISwiadczenia.NAZWASWIADCZENIA]"},
        {"x": 145, "width": 20, "height": 5, "align": "right", "text": "[RuchPrzychodniISwiadczenia.ILOSC|n2]"},
        {"x": 165, "width": 25, "height": 5, "align": "right", "text": "[RuchPrzychodniISwiadczenia.SumaPunktow|n2]"}]})",
                 R"({"x": 100, "width": 45, "height": 5, "text": "RAZEM"},
        {"x": 145, "width": 20, "height": 5, "align": "right", "text": "[SUM(RuchPrzychodniISwiadczenia.ILOSC)|n2]"},
        {"x": 165, "width": 25, "height": 5, "align": "right", "text": "[SUM(RuchPrzychodniISwiadczenia.SumaPunktow)|n2]"})");
}

// The sums of one kind: value column name and its caption.
std::string UkladSum(const std::string& tytul, const std::string& ds, const std::string& ilosc,
                     const std::string& wartosc, const std::string& opisWartosci)
{
    // Opens a field reference that the pieces below complete: d + "Poziom1]" becomes, for the set
    // SumyProcedur, [SumyProcedur.Poziom1].
    const std::string d = "[" + ds + ".";
    // Optional value column of the footers and of the grand total; an empty wartosc leaves it out,
    // as for SRP. Note how the raw literals split: the first ")" of "[SUM()" closes the literal,
    // so the text is "[SUM(", and the next literal begins with the closing bracket. With
    // SumyProcedur and SumaWartosci the result is [SUM(SumyProcedur.SumaWartosci)|n2].
    std::string wart = wartosc.empty() ? std::string()
                                       : R"(, {"x": 165, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds +
                                             "." + wartosc + R"()|n2]"})";
    // The same column for a detail line prints the row's own field instead of a sum. Both pieces
    // begin with a comma, because they are appended after the quantity object.
    std::string wartDet = wartosc.empty() ? std::string()
                                          : R"(, {"x": 165, "width": 25, "height": 5, "align": "right", "text": ")" + d +
                                                wartosc + R"(|n2]"})";
    // Poziom1 and Poziom2 are groups and Poziom3 is the detail line. Each group names a heading
    // variable in hideWhenEmpty, which PrzygotujSumy leaves empty for a level the user did not
    // choose. The second condition joins both levels with "|", so the same Poziom2 text under a
    // new Poziom1 still starts a new group: with A/x followed by B/x a condition on Poziom2 alone
    // would not change. The sum sets are indexed on Poziom1;Poziom2;Poziom3, which keeps equal
    // groups together.
    return Uklad(tytul, true, R"("pageHeader": {"height": 6, "objects": [
        {"width": 10, "height": 5, "text": "Lp"}, {"x": 10, "width": 40, "height": 5, "text": "[Naglowek1]"},
        {"x": 50, "width": 40, "height": 5, "text": "[Naglowek2]"}, {"x": 90, "width": 50, "height": 5, "text": "[Naglowek3]"},
        {"x": 140, "width": 25, "height": 5, "align": "right", "text": "ILOŚĆ"},
        {"x": 165, "width": 25, "height": 5, "align": "right", "text": ")" + opisWartosci + R"("}]},
      "masterData": {"dataset": ")" + ds + R"(", "height": 5,
      "groups": [
        {"condition": ")" + d + R"(Poziom1]", "hideWhenEmpty": "Naglowek1",
         "header": {"height": 5, "objects": [{"width": 190, "height": 5, "font": {"bold": true}, "text": ")" + d + R"(Poziom1]"}]},
         "footer": {"height": 5, "objects": [{"x": 10, "width": 130, "height": 5, "text": "Razem )" + d + R"(Poziom1]"},
           {"x": 140, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds + "." + ilosc + R"()|n0]"})" + wart + R"(]}},
        {"condition": ")" + d + R"(Poziom1]|)" + d + R"(Poziom2]", "hideWhenEmpty": "Naglowek2",
         "header": {"height": 5, "objects": [{"x": 5, "width": 185, "height": 5, "font": {"italic": true}, "text": ")" + d + R"(Poziom2]"}]},
         "footer": {"height": 5, "objects": [{"x": 15, "width": 125, "height": 5, "text": "Razem )" + d + R"(Poziom2]"},
           {"x": 140, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds + "." + ilosc + R"()|n0]"})" + wart + R"(]}}],
      "objects": [{"width": 10, "height": 5, "text": "[LINE]"},
        {"x": 10, "width": 130, "height": 5, "text": ")" + d + R"(Poziom3]"},
        {"x": 140, "width": 25, "height": 5, "align": "right", "text": ")" + d + ilosc + R"(|n0]"})" + wartDet + R"(]})",
                 R"({"x": 10, "width": 130, "height": 5, "font": {"bold": true}, "text": "RAZEM"},
        {"x": 140, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds + "." + ilosc + R"()|n0]"})" + wart);
}

std::string UkladPodsumowania(bool platnicy)
{
    // Builds one sub-report of the combined summary. The dataset name must be one of the three
    // registered in PrzygotujPodsumowanie, and ilosc and punkty must be fields of that set.
    auto pod = [&](const char* nazwa, const char* ds, const char* opis, const char* ilosc, const char* punkty) {
        const std::string d = std::string("[") + ds + ".";
        std::string grupy;
        // The payer variant adds a footer with a subtotal per Poziom2; PrzeliczPodsumowanie fills
        // that level with the payer and firm for PD1 and leaves it blank for PDS. Without groups
        // the member is omitted altogether.
        if (platnicy)
            grupy = R"(, "groups": [{"condition": ")" + d + R"(Poziom2]",
              "footer": {"height": 5, "objects": [{"x": 25, "width": 110, "height": 5, "text": ")" + d +
                    R"(Poziom2]"}, {"x": 135, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds + "." +
                    ilosc + R"()|n0]"}]}}])";
        // A null punkty drops the points column from both the rows and the footer. It is used for
        // visits and procedures; the services pass SumyPunktow_rozl.
        std::string pkt = punkty ? R"(, {"x": 160, "width": 30, "height": 5, "align": "right", "text": ")" + d + punkty +
                                       R"(|n2]"})"
                                 : std::string();
        std::string pktSuma = punkty ? R"(, {"x": 160, "width": 30, "height": 5, "align": "right", "text": "[SUM()" +
                                           std::string(ds) + "." + punkty + R"()|n2]"})"
                                     : std::string();
        // The objects array is closed by the "]" after pkt, before the optional groups member, so
        // grupy has to start with its own comma.
        return R"({"name": ")" + std::string(nazwa) + R"(", "dataset": ")" + ds + R"(", "height": 5,
            "header": {"height": 5, "objects": [{"x": 10, "width": 120, "height": 5, "font": {"italic": true}, "text": ")" +
               opis + R"("}]},
            "objects": [{"x": 20, "width": 115, "height": 5, "text": ")" + d + R"(Poziom3]"},
              {"x": 135, "width": 25, "height": 5, "align": "right", "text": ")" + d + ilosc + R"(|n0]"})" + pkt + "]" +
               grupy + R"(,
            "footer": {"height": 5, "objects": [{"x": 20, "width": 115, "height": 5, "text": "Razem"},
              {"x": 135, "width": 25, "height": 5, "align": "right", "text": "[SUM()" + ds + "." + ilosc + R"()|n0]"})" +
               pktSuma + "]}}";
    };
    // The master rows are pairs of unit and person. A change of unit starts a new page, which
    // works because Podsumowanie is indexed by unit name first. The three sub-reports are refilled
    // before each master row by the OnBeforeMasterRecord handler.
    return Uklad("PODSUMOWANIE WIZYT W DOZODORACH", true, R"("masterData": {"dataset": "Podsumowanie", "height": 6,
      "groups": [{"condition": "[Podsumowanie.NAZWAZAKLADU]", "newPage": true,
        "header": {"height": 7, "objects": [{"width": 190, "height": 6, "font": {"size": 11, "bold": true}, "text": "[Podsumowanie.NAZWAZAKLADU]"}]}}],
      "objects": [{"x": 5, "width": 185, "height": 5, "font": {"bold": true}, "text": "[Podsumowanie.OsobyNazwImie]"}],
      "subReports": [)" +
                                                                 pod("Wizyty", "SumyRuchuPrzych", "Wizyty w gabinecie", "Ilosc", nullptr) +
                                                                 ", " +
                                                                 pod("Procedury", "SumyProcedur", "Sumy procedur", "IloscWykonan", nullptr) +
                                                                 ", " +
                                                                 pod("Swiadczenia", "SumySwiadczen", "Świadczenia NFZ", "SumaIlosci",
                                                                     "SumyPunktow_rozl") +
                                                                 "]}");
}

std::string UkladWKN()
{
    // Uses the short title, so it prints the scope and period texts without the other conditions.
    // A call group ends with its minutes and the number of calls, the latter as a sum of the
    // column Jedynka.
    return Uklad("WYKAZ POŁĄCZEŃ TELEFONICZNYCH", false, R"("masterData": {"dataset": "Kontakty", "height": 5,
      "groups": [{"condition": "[Kontakty.OpisGrupowania]",
        "header": {"height": 5, "objects": [{"width": 190, "height": 5, "font": {"bold": true}, "text": "[Kontakty.OpisGrupowania]"}]},
        "footer": {"height": 5, "objects": [{"x": 100, "width": 90, "height": 5, "align": "right",
          "text": "[SUM(Kontakty.Minuty)|n2] min, ilość połączeń : [SUM(Kontakty.Jedynka)|n0]"}]}}],
      "objects": [{"width": 25, "height": 5, "text": "[Kontakty.Czas|dt]"}, {"x": 25, "width": 25, "height": 5, "text": "[Kontakty.PESEL]"},
        {"x": 50, "width": 60, "height": 5, "text": "[Kontakty.NazwImieAdres]"}, {"x": 110, "width": 25, "height": 5, "text": "[Kontakty.Telefon]"},
        {"x": 135, "width": 15, "height": 5, "text": "[Kontakty.Numer]"}, {"x": 150, "width": 20, "height": 5, "text": "[Kontakty.Rozmowca]"},
        {"x": 170, "width": 10, "height": 5, "text": "[Kontakty.Dlugosc]"}, {"x": 180, "width": 10, "height": 5, "text": "[Kontakty.Uwagi]"}]})");
}

std::string UkladBZB()
{
    // There is no click tag in these rows, so a preview click on them carries no visit key.
    return Uklad("PACJENCI Z BADANIAMI BEZ DEKLARACJI", false, R"("masterData": {"dataset": "ZbiorczePOZzPacjentami", "height": 5,
      "objects": [{"width": 70, "height": 5, "text": "[ZbiorczePOZzPacjentami.NazwImie]"},
        {"x": 70, "width": 30, "height": 5, "text": "[ZbiorczePOZzPacjentami.PESEL]"},
        {"x": 100, "width": 40, "height": 5, "text": "[ZbiorczePOZzPacjentami.KODBADANIANFZ]"},
        {"x": 140, "width": 30, "height": 5, "text": "[ZbiorczePOZzPacjentami.DATA|d]"}]})");
}

// The program's display date format ("dd.mm.yyyy" without a program).
std::string FormatDatyProgramu()
{
    // The date format is read from the program's settings on each call, so a change there is
    // picked up by the next report. An empty setting gives the same fallback as a missing program.
    TQelProgram* program = TQelProgram::Current();
    const std::string f = program ? program->ProgramFormats().ReadAsString("Display", "DateFormat", "") : std::string();
    return f.empty() ? std::string("dd.mm.yyyy") : f;
}

std::string UkladWPC()
{
    // Here the tag is a single value, the patient's key, unlike the three-part visit tag. The
    // constructor's click handler tells them apart by the report type, not by the shape of the
    // text.
    const char* tag = R"(, "tag": "[Pacjenci.KLUCZ]")";
    return Uklad("WYKAZ PACJENTÓW", false, std::string(R"("masterData": {"dataset": "Pacjenci", "height": 5,
      "objects": [{"width": 10, "height": 5, "text": "[LINE]"},
        {"x": 10, "width": 70, "height": 5, "text": "[Pacjenci.NazwImie]")") + tag + R"(},
        {"x": 80, "width": 30, "height": 5, "text": "[Pacjenci.PESEL]")" + tag + R"(},
        {"x": 110, "width": 80, "height": 5, "text": "[Pacjenci.Adres]")" + tag + "}]}");
}

TQelRadioGroup* Radio(QWidget* parent, const char* nazwa, const char* tytul, std::vector<std::string> pozycje, int domyslna)
{
    // The order of pozycje is part of the logic: other methods compare ItemIndex with fixed
    // numbers or use it as an array index, so new choices must not be inserted between existing
    // ones without checking those places.
    auto* r = new TQelRadioGroup(parent);
    r->setObjectName(nazwa);
    r->SetCaption(tytul);
    r->SetItems(pozycje);
    r->SetItemIndex(domyslna);
    return r;
}

TQelButtonedEdit* Wybor(QWidget* parent, const char* nazwa)
{
    // Returns a bare editor. The caller binds it to a condition object and sets the button
    // reactions; the parent widget owns it.
    auto* e = new TQelButtonedEdit(parent);
    e->setObjectName(nazwa);
    return e;
}

std::int64_t Klucz(const TQelButtonedEdit* e)
{
    // Treats an empty editor as key 0. Callers test for > 0, so "nothing chosen" and a key of zero
    // behave alike.
    return e->KeyValue().IsNull() ? 0 : e->KeyValue().AsInteger();
}

}  // namespace

TprnZestawieniaDozodoru::TprnZestawieniaDozodoru(QWidget* parent) : TqelReportForm(parent)
{
    // The object name, the definition type and the two state names below are lookup keys in the
    // surrounding framework; renaming them is more than a cosmetic change.
    setObjectName("prnZestawieniaDozodoru");
    DefinitionType = "TprnZestawieniaDozodoru";
    setWindowTitle(QString::fromUtf8("Pacjenci i zestawienia ruchu chorych w gabinecie"));
    Warunki.SetState("ZESTAWIENIADOZODORU");
    WarunkiPacjentow.SetState("DRUKWYKAZUPACJENTOW");
    // Default rights for the form. SetUserRights replaces four corresponding values in the request
    // with ones computed from the caller's arguments and the session.
    TQelParamList& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ZESTDOZODOR");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "NOT");
    // The order matters. The search for condition tabs further down needs the widgets from
    // UtworzWarunki and the descriptors from UtworzRaporty, and the descriptors take the addresses
    // of the sum sets prepared in between.
    UtworzWarunki();
    UtworzZbiorySum();
    UtworzRaporty();
    // The conditions go to the template's "Warunki ogólne" page; each kind's
    // own tab is its descriptor's condition tab.
    for (auto* tabs : findChildren<QTabWidget*>()) {
        // Finds the template's page by its visible caption, so the two texts must stay identical.
        // Adding the conditions to that page's layout also moves them from this form to the page
        // as their parent.
        if (tabs->count() == 0 || tabs->tabText(0) != QString::fromUtf8("Warunki ogólne")) continue;
        if (auto* l = tabs->widget(0)->layout()) l->addWidget(findChild<QWidget*>("tabWarunkiDozodoru"));
        break;
    }
    // Matches the tabs to report kinds by object name. The digits 0, 1 and 2 are the same index
    // that PrzygotujSumy receives for SRP, SHS and SSW.
    for (const auto& r : Reports()) {
        const std::string t = r->ReportType;
        if (t == "SRP") r->ConditionTab = findChild<QWidget*>("tabPodsumowanie0");
        if (t == "SHS") r->ConditionTab = findChild<QWidget*>("tabPodsumowanie1");
        if (t == "SSW") r->ConditionTab = findChild<QWidget*>("tabPodsumowanie2");
        if (t == "BZB") r->ConditionTab = findChild<QWidget*>("tabWarunkiPOZ");
        if (t == "WPC") r->ConditionTab = findChild<QWidget*>("tabWarunkiEWUS");
    }
    // The current report type decides how the tag is read: for WPC it is a patient key, for the
    // other kinds it goes to the visit handler, which ignores a tag that does not hold a complete
    // visit.
    OnPreviewClick = [this](TqelReportForm&, const std::string& tag) {
        if (GetReportType() == "WPC") KlikPacjenta(tag);
        else KlikWizyty(tag);
    };
}

TprnZestawieniaDozodoru::~TprnZestawieniaDozodoru()
{
    // The visit frame was opened with this form as its master, so it is released here, while this
    // object's members still exist.
    ReleaseForm(ramka_);
}

void TprnZestawieniaDozodoru::UstawSystem(TdmSystem& system)
{
    // dmRuch_ holds a raw pointer to the price source through its context, so the old module has
    // to go before ceny_ is replaced; the other way round it would briefly point to a destroyed
    // object.
    dmRuch_.reset();
    ceny_ = std::make_unique<CenyUslugZBazy>(system);
    RuchPrzychodniContext ruch;
    // The pointer is borrowed: ceny_ stays the owner and must outlive dmRuch_.
    ruch.Ceny = ceny_.get();
    dmRuch_ = std::make_unique<TdmRuchPrzychodni>(system, ruch);
    dmPOZ_ = std::make_unique<TdmZbiorczePOZ>(system);
    dmZest_ = std::make_unique<TdmZestawieniaDozodoru>(system);
    dmPac_ = std::make_unique<TdmPacjenci>(system, ProgramPacjenciContext());
    // Relies on RPR being the first row of the table in UtworzRaporty. The source sets of RPR, HST
    // and SWD live inside dmRuch_, so their descriptors can be connected only now, and must be
    // connected again whenever the module is recreated.
    if (auto* r = Reports().empty() ? nullptr : Reports()[0].get()) r->MainDataSet = &dmRuch_->WykazRuchuPrzychodni;
    for (const auto& r : Reports()) {
        if (r->ReportType == "HST") r->MainDataSet = &dmRuch_->RuchPrzychodniIProcedury;
        if (r->ReportType == "SWD") r->MainDataSet = &dmRuch_->RuchPrzychodniISwiadczenia;
    }
}

void TprnZestawieniaDozodoru::UtworzWarunki()
{
    // The page is created as a child of the form and moved into the template's tab by the
    // constructor, which finds it by the object name set below.
    auto* strona = new QWidget(this);
    strona->setObjectName("tabWarunkiDozodoru");
    auto* uklad = new QFormLayout(strona);
    edZaklad = Wybor(strona, "edZaklad");
    // An editor is bound to a pair of fields in Warunki, one for the shown text and one for the
    // key. The lists are opened with that object, so these names must match what the data modules
    // read.
    edZaklad->RegisterOpenDataObject("OpisZakladu", "Zaklad", &Warunki);
    uklad->addRow(QStringLiteral("Dozodor"), edZaklad);
    rgTypZakladu = Radio(strona, "rgTypZakladu", "Rodzaj dozodoru",
                         {"Wszystkie", "Lekarz / Pielęgn", "Diagnostyka", "Zabiegowe"}, 0);
    rgTypZakladu->RegisterOpenDataObject("OpisTypu", "TypZakladu", &Warunki);
    uklad->addRow(rgTypZakladu);
    // The period starts as the first day of the current month up to today. OpisWarunkow writes
    // both dates into Warunki once more before reading.
    edDataOd = new TQelDate(strona);
    edDataOd->setObjectName("edDataOd");
    edDataDo = new TQelDate(strona);
    edDataDo->setObjectName("edDataDo");
    edDataOd->RegisterOpenDataObject("data_pocz", &Warunki);
    edDataDo->RegisterOpenDataObject("data_kon", &Warunki);
    edDataOd->SetDate(FirstDayOfMonth(Today()));
    edDataDo->SetDate(Today());
    auto* daty = new QHBoxLayout();
    daty->addWidget(edDataOd);
    daty->addWidget(new QLabel(QStringLiteral("do"), strona));
    daty->addWidget(edDataDo);
    uklad->addRow(QStringLiteral("Za okres od"), daty);
    edOsoba = Wybor(strona, "edOsoba");
    edOsoba->RegisterOpenDataObject("OpisOsoby", "Osoba", &Warunki);
    uklad->addRow(QStringLiteral("Wykonawca"), edOsoba);
    // Makes a dictionary combo with its own label, binds both to Warunki and adds the row. The
    // label is passed to the binding as well, so it can't be left to the form layout to create.
    auto combo = [&](const char* nazwa, const char* slownik, const char* opis, const char* klucz, const char* etykieta) {
        auto* c = new TQelComboBox(strona);
        c->setObjectName(nazwa);
        c->SetDictionary(slownik);
        auto* l = new QLabel(QString::fromUtf8(etykieta), strona);
        c->RegisterOpenDataObject(opis, klucz, l, &Warunki);
        uklad->addRow(l, c);
        return c;
    };
    cbPlatnik = combo("cbPlatnik", "DokUbezp_TypPlatnika", "OpisPlatnika", "Platnik", "Płatnik");
    cbTypWizyty = combo("cbTypWizyty", "TypWizytyWGabinecie", "OpisTypuWizyty", "TypWizyty", "Typ wizyty");
    cbProgramMed = combo("cbProgramMed", "ProgramyMed", "OpisProgramu", "ProgramMed", "Program medyczny");
    edFirmaKier = Wybor(strona, "edFirmaKier");
    edFirmaKier->RegisterOpenDataObject("OpisFirmyKier", "Skr_firma", &Warunki);
    uklad->addRow(QString::fromUtf8("Firma kierująca"), edFirmaKier);
    chBezFirm = new QCheckBox(QStringLiteral("Bez firm"), strona);
    chBezFirm->setObjectName("chBezFirm");
    uklad->addRow(chBezFirm);
    edZakladKier = Wybor(strona, "edZakladKier");
    edZakladKier->RegisterOpenDataObject("OpisZakladuKier", "Skr_zaklad", &Warunki);
    uklad->addRow(QString::fromUtf8("Jednostka kierująca"), edZakladKier);
    edOsobaKier = Wybor(strona, "edOsobaKier");
    edOsobaKier->RegisterOpenDataObject("OpisOsobyKier", "Skr_osoba", &Warunki);
    uklad->addRow(QString::fromUtf8("Lekarz kierujący"), edOsobaKier);
    edProcedura = Wybor(strona, "edProcedura");
    edProcedura->RegisterOpenDataObject("OpisProcedury", "Procedura", &Warunki);
    uklad->addRow(QStringLiteral("Procedura"), edProcedura);
    chZlecone = new QCheckBox(QString::fromUtf8("Dołączaj procedury zlecone z dozodoru oraz dołączone do wizyty"), strona);
    chZlecone->setObjectName("chZlecone");
    uklad->addRow(chZlecone);
    chOkresWgWizyty = new QCheckBox(QStringLiteral("Okres wg wizyty w gabinecie"), strona);
    chOkresWgWizyty->setObjectName("chOkresWgWizyty");
    uklad->addRow(chOkresWgWizyty);
    // Starts on "Bez anulowanych", index 1, so cancelled visits are left out until the user asks
    // for them. Opis passes the index and the text on.
    rgAnulowanie = Radio(strona, "rgAnulowanie", "Anulowanie", {"Wszystko", "Bez anulowanych", "Anulowane"}, 1);
    rgAnulowanie->RegisterOpenDataObject("opisAnulowania", "WskaznikAnulowania", &Warunki);
    uklad->addRow(rgAnulowanie);
    rgKtoraWizyta = Radio(strona, "rgKtoraWizyta", "Która wizyta w gabinecie",
                          {"Wszystkie", "Pierwsza wizyta", "Następne wizyty"}, 0);
    rgKtoraWizyta->RegisterOpenDataObject("KtoraWizytaOpis", "KtoraWizyta", &Warunki);
    uklad->addRow(rgKtoraWizyta);
    chWiek = new QCheckBox(QStringLiteral("Wiek w czasie wizyty"), strona);
    chWiek->setObjectName("chWiek");
    uklad->addRow(chWiek);
    pnWiek = new QWidget(strona);
    auto* wiek = new QHBoxLayout(pnWiek);
    edWiekOd = new QSpinBox(pnWiek);
    edWiekDo = new QSpinBox(pnWiek);
    // Both ends accept 0 to 200 whatever the unit is, so ages counted in days can be given up to
    // 200 days.
    for (auto* s : {edWiekOd, edWiekDo}) s->setRange(0, 200);
    // The unit's index goes into the description, and OpisWarunkow writes the outcome back as
    // three separate flags: WiekDni, WiekMiesiace and WiekLata.
    rgWiekJednostka = Radio(pnWiek, "rgWiekJednostka", "", {"Dni", "Miesiące", "Lata"}, 0);
    wiek->addWidget(new QLabel(QStringLiteral("od"), pnWiek));
    wiek->addWidget(edWiekOd);
    wiek->addWidget(new QLabel(QStringLiteral("do"), pnWiek));
    wiek->addWidget(edWiekDo);
    wiek->addWidget(rgWiekJednostka);
    uklad->addRow(pnWiek);
    rgZdarzenia = Radio(strona, "rgZdarzenia", "Zdarzenia medyczne", {"Wszystko", "Wysłane", "Nie wysłane"}, 0);
    rgZdarzenia->RegisterOpenDataObject("Opis ZDM", "ZDM", &Warunki);
    uklad->addRow(rgZdarzenia);
    chProwizje = new QCheckBox(QString::fromUtf8("Wyliczać prowizje lekarskie i rozliczać firmy"), strona);
    chProwizje->setObjectName("chProwizje");
    uklad->addRow(chProwizje);
    // Not bound to Warunki: PrzygotujListe reads the index directly and turns "Alfabetycznie" into
    // an order text.
    rgPorzadek = Radio(strona, "rgPorzadek", "Porządek", {"Chronologicznie", "Alfabetycznie"}, 0);
    uklad->addRow(rgPorzadek);
    // The NFZ conditions.
    tabNfz = new QWidget(strona);
    tabNfz->setObjectName("tabWarunkiNFZ");
    auto* nfz = new QVBoxLayout(tabNfz);
    chNfz = new QCheckBox(QStringLiteral("NFZ"), tabNfz);
    chNfz->setObjectName("chNfz");
    nfz->addWidget(chNfz);
    pnNfz = new QWidget(tabNfz);
    auto* pn = new QFormLayout(pnNfz);
    rgStatusy = Radio(pnNfz, "rgStatusy", "Statusy wizyt dla NFZ",
                      {"Wszystko", "Do wysłania", "Błędy do poprawy (portal + komunikaty)", "Bez rozliczenia / potwierdzenia",
                       "Błędy portalu NFZ", "Błędy z komunikatów NFZ"},
                      0);
    rgStatusy->RegisterOpenDataObject("NazwaStatusuWizyty", "NumerStatusuWizyty", &Warunki);
    pn->addRow(rgStatusy);
    edIdentNfz = new QLineEdit(pnNfz);
    edIdentNfz->setObjectName("edIdentNfz");
    edIdentNfz->setToolTip(QString::fromUtf8("Wykaz identyfikatorów oddzielonych przecinkami"));
    pn->addRow(QStringLiteral("Ident.zestawu NFZ"), edIdentNfz);
    rgPobyty = Radio(pnNfz, "rgPobyty", "Pobyty", {"Wszystkie", "Ze świadczeniami", "Bez świadczeń"}, 1);
    rgPobyty->RegisterOpenDataObject("RodzajZestawu", "RodzajZestawu", &Warunki);
    pn->addRow(rgPobyty);
    nfz->addWidget(pnNfz);
    uklad->addRow(tabNfz);

    // Reactions of the conditions.
    auto stan = [this] { UstawWidocznosc(); };
    connect(chNfz, &QCheckBox::toggled, this, [this, stan](bool on) {
        Warunki.FieldByName("UwzgledniacNFZ").SetAsBoolean(on);
        stan();
    });
    connect(chZlecone, &QCheckBox::toggled, this, [this, stan](bool on) {
        Warunki.FieldByName("DolaczajProceduryZlecone").SetAsBoolean(on);
        stan();
    });
    connect(chOkresWgWizyty, &QCheckBox::toggled, this,
            [this](bool on) { Warunki.FieldByName("OkresWgWizyty").SetAsBoolean(on); });
    connect(chWiek, &QCheckBox::toggled, this, [this, stan](bool on) {
        Warunki.FieldByName("WiekWCzasieWizyty").SetAsBoolean(on);
        stan();
    });
    // "No firms" and a chosen firm exclude each other. Ticking the box clears the firm, and
    // choosing a firm unticks the box; that untick arrives here with on = false, so it doesn't
    // erase the firm just chosen.
    connect(chBezFirm, &QCheckBox::toggled, this, [this](bool on) {
        Warunki.FieldByName("BezFirmKierujacych").SetAsBoolean(on);
        if (on) edFirmaKier->SetData(Variant(), {});
    });
    connect(edWiekOd, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { Warunki.FieldByName("WiekOd").SetAsInteger(v); });
    connect(edWiekDo, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { Warunki.FieldByName("WiekDo").SetAsInteger(v); });
    connect(edIdentNfz, &QLineEdit::textChanged, this,
            [this](const QString& t) { Warunki.FieldByName("IdentyfikatoryZestawuNFZ").SetAsString(t.toStdString()); });
    // A general kind and one particular unit exclude each other, so choosing any kind but
    // "Wszystkie" clears the unit. The exception is ordered procedures: while that box is visible
    // and ticked, unit and kind may be set together.
    rgTypZakladu->OnChange = [this](TQelRadioGroup& r) {
        if (r.ItemIndex() != 0 && !(chZlecone->isVisibleTo(this) && chZlecone->isChecked()))
            edZaklad->SetData(Variant(), {});
        UstawWidocznosc();
    };
    // The right button empties the editor. The refresh afterwards lets the button disappear, since
    // its visibility depends on whether the editor holds a key.
    for (auto* e : {edZaklad, edOsoba, edFirmaKier, edZakladKier, edOsobaKier, edProcedura})
        e->OnRightButtonClick = [this](TQelButtonedEdit& ed) {
            ed.SetData(Variant(), {});
            UstawWidocznosc();
        };
    // One picker serves both the treating and the referring unit; the editor that was clicked
    // comes in as the parameter.
    auto wybierzZaklad = [this](TQelButtonedEdit& ed) {
        FormRef<TskZaklady> sk;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.args = {Arg(std::string("P"))};
        o.paramObject = &wybor;
        // Both tests are needed: the form can be accepted without a row being chosen, and then
        // KLUCZ is not above 0.
        const bool ok = ExecuteForm(sk, o) && wybor.IntOf("KLUCZ") > 0;
        // The picker is released on both paths. The choice was written to the local object wybor,
        // so it can still be read afterwards.
        ReleaseForm(sk);
        if (!ok) return;
        ed.SetData(Variant(wybor.IntOf("KLUCZ")), wybor.TextOf("NAZWA"));
        // Applies to the treating unit alone. Going back to index 0 passes the test in
        // rgTypZakladu's OnChange, so the unit just set is kept. When the group is disabled
        // UstawWidocznosc holds it at index 1, and it is left there.
        if (&ed == edZaklad && rgTypZakladu->isEnabled()) rgTypZakladu->SetItemIndex(0);
        UstawWidocznosc();
    };
    edZaklad->OnLeftButtonClick = wybierzZaklad;
    edZakladKier->OnLeftButtonClick = wybierzZaklad;
    auto wybierzOsobe = [this](TQelButtonedEdit& ed) {
        // Pairs each person editor with the unit on the same side: a referring doctor is looked up
        // with the referring unit, a performer with the treating one.
        TQelButtonedEdit* jednostka = &ed == edOsobaKier ? edZakladKier : edZaklad;
        Args a = {Arg(false), Arg(true), Arg(std::string("L"))};
        // The three extra arguments, a marker, the key and the name, are added as a set and only
        // when a unit is chosen. Their order is positional for the person picker.
        if (Klucz(jednostka) > 0) {
            a.push_back(Arg('Z'));
            a.push_back(Arg(static_cast<int>(Klucz(jednostka))));
            const std::string nazwa = jednostka->text().toStdString();
            a.emplace_back(nazwa);
        }
        FormRef<TskOsoby> sk;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.args = a;
        o.paramObject = &wybor;
        const bool ok = ExecuteForm(sk, o) && wybor.IntOf("KLUCZ") > 0;
        ReleaseForm(sk);
        if (!ok) return;
        ed.SetData(Variant(wybor.IntOf("KLUCZ")), wybor.TextOf("NAZWISKO") + " " + wybor.TextOf("IMIE"));
        UstawWidocznosc();
    };
    edOsoba->OnLeftButtonClick = wybierzOsobe;
    edOsobaKier->OnLeftButtonClick = wybierzOsobe;
    edFirmaKier->OnLeftButtonClick = [this](TQelButtonedEdit& ed) {
        FormRef<TskFirmy> sk;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.paramObject = &wybor;
        const bool ok = ExecuteForm(sk, o) && wybor.IntOf("KLUCZ") > 0;
        ReleaseForm(sk);
        if (!ok) return;
        // The firm is set before the box is unticked. The reverse order would work too, because
        // the box clears the firm only when it becomes ticked.
        ed.SetData(Variant(wybor.IntOf("KLUCZ")), wybor.TextOf("NAZWA"));
        chBezFirm->setChecked(false);
        UstawWidocznosc();
    };
    edProcedura->OnLeftButtonClick = [this](TQelButtonedEdit& ed) {
        FormRef<TskProcedury> sk;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        // The picker gets the unit from edZaklad, or key 0 with an empty text when none is chosen.
        o.args = {Arg(static_cast<int>(Klucz(edZaklad))), Arg(edZaklad->text().toStdString())};
        o.paramObject = &wybor;
        const bool ok = ExecuteForm(sk, o) && wybor.IntOf("KLUCZ") > 0;
        ReleaseForm(sk);
        if (!ok) return;
        // The trim handles a procedure without a code: an empty MKPM and the name "Badanie" give
        // "Badanie" instead of a text with three leading blanks, while the code "A1" gives "A1
        // Badanie".
        ed.SetData(Variant(wybor.IntOf("KLUCZ")), TrimLeft(wybor.TextOf("MKPM") + "   " + wybor.TextOf("NAZWA")));
        UstawWidocznosc();
    };

    // Summing levels of SRP, SHS and SSW.
    const char* rodzajePoziomow[3] = {"", "H", "S"};
    const char* poczatkowe[3] = {"Pacjent", "ProceduraHistorii", "Swiadczenie"};
    for (int r = 0; r < 3; ++r) {
        auto* tab = new QWidget(this);
        tab->setObjectName(QStringLiteral("tabPodsumowanie%1").arg(r));
        tab->setWindowTitle(QStringLiteral("Podsumowanie"));
        // The page has no place in a layout yet, so it stays hidden until the framework shows it
        // as the condition tab of its report.
        tab->hide();
        auto* f = new QFormLayout(tab);
        const char* opisy[3] = {"Nagłówek główny", "Nagłówek dodatkowy", "Dane podstawowe"};
        for (int l = 0; l < 3; ++l) {
            auto* c = new TQelComboBox(tab);
            c->setObjectName(QStringLiteral("cbPoziom%1%2").arg(r).arg(l + 1));
            c->setMaxVisibleItems(22);
            // The leading "=" is an entry with an empty key and an empty text, which means "level
            // not used". The rest are key=description lines for this kind of report.
            std::vector<std::string> linie = {"="};
            for (const auto& [k, opis] : PoziomySumowania(rodzajePoziomow[r])) linie.push_back(k + "=" + opis);
            c->SetLocalDictionary(linie);
            // Only the third level has an initial choice, so a fresh form gives a flat list:
            // patients for visits, procedures for procedures, services for services.
            c->SetValue(l == 2 ? poczatkowe[r] : "");
            cbPoziom[r][l] = c;
            f->addRow(QString::fromUtf8(opisy[l]), c);
        }
    }

    // POZ conditions.
    auto* poz = new QWidget(this);
    poz->setObjectName("tabWarunkiPOZ");
    poz->setWindowTitle(QStringLiteral("Warunki zbiorcze POZ"));
    poz->hide();
    auto* pf = new QFormLayout(poz);
    cbRok = new TQelComboBox(poz);
    cbRok->setObjectName("cbRok");
    {
        int rok, m, d;
        DecodeDate(Today(), rok, m, d);
        std::vector<std::string> lata;
        // Seven entries, from five years back to one year ahead; with 2030 as the current year
        // they run from 2025 to 2031.
        for (int r = rok - 5; r <= rok + 1; ++r) lata.push_back(std::to_string(r) + "=" + std::to_string(r));
        cbRok->SetLocalDictionary(lata);
        auto* l = new QLabel(QStringLiteral("Rok"), poz);
        cbRok->RegisterOpenDataObject("OpisRoku", "Rok", l, &WarunkiPOZ);
        cbRok->SetValue(std::to_string(rok));
        // The year is also written straight into the condition object, so the report has key and
        // text even if the user never touches the combo.
        WarunkiPOZ.FieldByName("Rok").SetAsInteger(rok);
        WarunkiPOZ.FieldByName("OpisRoku").SetAsString(std::to_string(rok));
        pf->addRow(l, cbRok);
    }
    rgOkresBadan = Radio(poz, "rgOkresBadan", "Okres badań",
                         {"I półrocze", "II półrocze", "I kwartał", "II kwartał", "III kwartał", "IV kwartał"}, 0);
    rgOkresBadan->RegisterOpenDataObject("NazwaOkresu", "NumerOkresu", &WarunkiPOZ);
    pf->addRow(rgOkresBadan);

    // Patient-list conditions.
    auto* ewus = new QWidget(this);
    ewus->setObjectName("tabWarunkiEWUS");
    ewus->setWindowTitle(QString::fromUtf8("Warunki e-WUŚ"));
    ewus->hide();
    auto* ef = new QFormLayout(ewus);
    edDataEWUS = new TQelDate(ewus);
    edDataEWUS->setObjectName("edDataEWUS");
    edDataEWUS->RegisterOpenDataObject("DataEWUS", &WarunkiPacjentow);
    edDataEWUS->SetDate(Today());
    ef->addRow(QString::fromUtf8("Sprawdzanie na dzień"), edDataEWUS);
    rgTestEWUS = Radio(ewus, "rgTestEWUS", "Rodzaj testu",
                       {"Bez sprawdzania", "Potwierdzone uprawnienia pacjenta", "Oświadczenie własne pacjenta",
                        "Oświadczenie opiekuna", "Brak uprawień w systemie e-WUŚ",
                        "Brak potwierdzenia/oświadczenia dla zapisanych na dzisiaj pacjentów przychodni",
                        "Brak potwierdzenia/oświadczenia dla przyjętych dzisiaj pacjentów przychodni",
                        "Pacjent w czasie kwarantanny"},
                       0);
    rgTestEWUS->RegisterOpenDataObject("OpisZakresuEWUS", "TrybEWUS", &WarunkiPacjentow);
    ef->addRow(rgTestEWUS);
    // The index selects a text in kKolejnosc inside PrzygotujWykazPacjentow, so the three entries
    // must stay in the same order as that array.
    rgPorzadekPacjentow = Radio(ewus, "rgPorzadekPacjentow", "Porządek", {"Alfabetycznie", "Pesel", "Identyfikatorami"}, 0);
    ef->addRow(rgPorzadekPacjentow);
}

void TprnZestawieniaDozodoru::UtworzZbiorySum()
{
    // Prepares what the sum sets have in common: three text fields for the printed labels and a
    // field for each general summing key. The keys are needed because rows are told apart by the
    // raw key, while the labels are just derived from it.
    auto pola = [](TQelClientDataSet& ds) {
        for (const char* p : {"Poziom1", "Poziom2", "Poziom3"}) ds.AddField(p, TFieldType::ftString, 100);
        for (const auto& [k, opis] : PoziomySumowania("")) ds.AddField(k, TFieldType::ftString, 100);
    };
    SumyRuchuPrzych.Name = "SumyRuchuPrzych";
    pola(SumyRuchuPrzych);
    SumyRuchuPrzych.AddField("Ilosc", TFieldType::ftInteger);
    for (const char* p : {"SumaWartosciLekarza", "SumaWartosciWizyt", "SumaWartosciFirmy", "IloscPlatne"})
        SumyRuchuPrzych.AddField(p, TFieldType::ftFloat);
    SumyProcedur.Name = "SumyProcedur";
    pola(SumyProcedur);
    // Keys that exist for procedures alone; without a field here a level chosen in that tab would
    // have nowhere to be stored. SumySwiadczen gets its own keys in the same way.
    for (const char* p : {"ProceduraHistorii", "KodBadaniaNFZ"}) SumyProcedur.AddField(p, TFieldType::ftString, 100);
    for (const char* p : {"IloscWykonan", "IloscEkspozycji", "SumaPunktow", "SumaWartosci", "SumaWartosciLekarza",
                          "SumaWartosciProcedur", "SumaWartosciFirmy"})
        SumyProcedur.AddField(p, TFieldType::ftFloat);
    SumySwiadczen.Name = "SumySwiadczen";
    pola(SumySwiadczen);
    for (const char* p : {"Swiadczenie", "Kod_prod"}) SumySwiadczen.AddField(p, TFieldType::ftString, 100);
    for (const char* p : {"SumaIlosci", "SumaIlosc_rozl", "SumyPunktow", "SumyPunktow_rozl"})
        SumySwiadczen.AddField(p, TFieldType::ftFloat);
    for (auto* s : {&SumyRuchuPrzych, &SumyProcedur, &SumySwiadczen}) {
        // Sorted by the printed labels rather than by the keys, which is what the group bands of
        // the layouts depend on.
        s->SetIndexFieldNames("Poziom1;Poziom2;Poziom3");
        // When a new sum row appears the source still stands on the record that caused it, so
        // ZapiszOpisy can build the labels from that record.
        s->OnQelSumAppend = [this](TQelDataSumDataSet& suma, TQelClientDataSet& zrodlo) { ZapiszOpisy(suma, zrodlo); };
        // Lets the user's stop request end a long summation from within the reading loop.
        s->OnQelSumRead = [this](TQelDataSumDataSet& suma, int) {
            if (StopRequested) suma.QelBreak = true;
        };
    }
    // SumujProcedury passes no list of summed columns; the totals come from this handler instead.
    // It loads the row's running totals into a structure, lets DodajProcedureDoSumy add one source
    // record, and writes all seven back.
    SumyProcedur.OnQelSumValue = [](TQelDataSumDataSet& s, TQelClientDataSet& z) {
        SumaProcedur sp;
        sp.IloscWykonan = s.FieldByName("IloscWykonan").AsFloat();
        sp.IloscEkspozycji = s.FieldByName("IloscEkspozycji").AsFloat();
        sp.SumaPunktow = s.FieldByName("SumaPunktow").AsInteger();
        sp.SumaWartosci = s.FieldByName("SumaWartosci").AsFloat();
        sp.SumaWartosciLekarza = s.FieldByName("SumaWartosciLekarza").AsFloat();
        sp.SumaWartosciProcedur = s.FieldByName("SumaWartosciProcedur").AsFloat();
        sp.SumaWartosciFirmy = s.FieldByName("SumaWartosciFirmy").AsFloat();
        // A column that the source doesn't have counts as 0.0, so optional values such as
        // commissions don't stop the summation.
        auto v = [&](const char* n) {
            auto* f = z.FindField(n);
            return f ? f->AsFloat() : 0.0;
        };
        // The braced list is positional: its order has to follow the members of the parameter
        // type, not the names of the columns.
        DodajProcedureDoSumy(sp, {v("ILOSC"), v("IL_EKSPOZYCJI"), v("Punkty"), v("Cena"), v("CenaLekarza"),
                                  v("WartoscProcedury"), v("WartoscFirmy")});
        s.Edit();
        s.FieldByName("IloscWykonan").SetAsFloat(sp.IloscWykonan);
        s.FieldByName("IloscEkspozycji").SetAsFloat(sp.IloscEkspozycji);
        s.FieldByName("SumaPunktow").SetAsFloat(static_cast<double>(sp.SumaPunktow));
        s.FieldByName("SumaWartosci").SetAsFloat(sp.SumaWartosci);
        s.FieldByName("SumaWartosciLekarza").SetAsFloat(sp.SumaWartosciLekarza);
        s.FieldByName("SumaWartosciProcedur").SetAsFloat(sp.SumaWartosciProcedur);
        s.FieldByName("SumaWartosciFirmy").SetAsFloat(sp.SumaWartosciFirmy);
        s.Post();
    };
    // Master set of the combined summary, one row for each pair of unit and person. Keys are
    // stored next to names, because PrzeliczPodsumowanie filters by keys while the sort and the
    // group use names.
    Podsumowanie.Name = "Podsumowanie";
    Podsumowanie.AddField("Zaklad", TFieldType::ftInteger);
    Podsumowanie.AddField("NAZWAZAKLADU", TFieldType::ftString, 100);
    Podsumowanie.AddField("Osoba", TFieldType::ftInteger);
    Podsumowanie.AddField("OsobyNazwImie", TFieldType::ftString, 50);
    Podsumowanie.SetIndexFieldNames("NAZWAZAKLADU;OsobyNazwImie");
}

void TprnZestawieniaDozodoru::UtworzRaporty()
{
    // One row of the report table. The field sqlTyp tells which list a report's SQL conditions
    // belong to, so the sums share the type of the list they are built from: SRP uses RPR, SHS
    // uses HST and SSW uses SWD.
    struct Opis {
        const char* typ;
        const char* nazwa;
        bool standard;
        bool sql;
        const char* sqlTyp;
    };
    // RPR must remain first, since UstawSystem connects its source set through index 0. The type
    // codes are compared as texts throughout this class.
    const Opis opisy[] = {
        {"RPR", "Ruch przychodni", true, true, "RPR"},
        {"SRP", "Sumy ruchu chorych", true, true, "RPR"},
        {"HST", "Wykonane procedury", true, true, "HST"},
        {"SHS", "Sumy procedur", true, true, "HST"},
        {"SWD", "Wykaz świadczeń NFZ", true, true, "SWD"},
        {"SSW", "Sumy świadczeń NFZ", true, true, "SWD"},
        {"PDS", "Podsumowanie zbiorcze", true, true, "PDS"},
        {"PD1", "Podsumowanie zbiorcze - według płatników", true, true, "PD1"},
        {"WPC", "Wykaz pacjentów", false, true, "WPC"},
        {"BZB", "Badania na pacjenta do sprawozdania zbiorczego POZ", false, false, ""},
        {"WKN", "Wykaz połączeń telefonicznych", false, false, ""},
    };
    for (const auto& o : opisy) {
        auto r = std::make_unique<TQelReport>();
        r->ReportType = o.typ;
        r->Caption = o.nazwa;
        r->StandardVisible = o.standard;
        r->SqlVisible = o.sql;
        r->SqlType = o.sqlTyp;
        const std::string t = o.typ;
        // The carrier is the object that holds a report's conditions. Eight kinds use the visit
        // conditions, the patient list has its own, and BZB and WKN get none here because their
        // handlers pass a condition object directly.
        if (t != "WPC" && t != "BZB" && t != "WKN") r->Carrier = &Warunki;
        if (t == "WPC") r->Carrier = &WarunkiPacjentow;
        if (t == "RPR") r->Report = UkladRPR();
        if (t == "HST") r->Report = UkladHST();
        if (t == "SWD") r->Report = UkladSWD();
        // The field names handed to UkladSum must exist in the set named beside them. Visits pass
        // no value column, so both its caption and its field are empty.
        if (t == "SRP") r->Report = UkladSum("PODSUMOWANIE WIZYT W DOZODORACH", "SumyRuchuPrzych", "Ilosc", "", "");
        if (t == "SHS") r->Report = UkladSum("SUMY WYKONANYCH PROCEDUR", "SumyProcedur", "IloscWykonan", "SumaWartosci", "WARTOŚĆ");
        if (t == "SSW") r->Report = UkladSum("SUMY ŚWIADCZEŃ NFZ", "SumySwiadczen", "SumaIlosci", "SumyPunktow_rozl", "PUNKTY");
        if (t == "PDS") r->Report = UkladPodsumowania(false);
        if (t == "PD1") r->Report = UkladPodsumowania(true);
        if (t == "BZB") r->Report = UkladBZB();
        if (t == "WKN") r->Report = UkladWKN();
        if (t == "WPC") r->Report = UkladWPC();
        // These sets are members of the form, so they can be connected right away. The ones for
        // RPR, HST and SWD belong to a module created later, in UstawSystem.
        if (t == "SRP") r->MainDataSet = &SumyRuchuPrzych;
        if (t == "SHS") r->MainDataSet = &SumyProcedur;
        if (t == "SSW") r->MainDataSet = &SumySwiadczen;
        if (t == "PDS" || t == "PD1") r->MainDataSet = &Podsumowanie;
        // The handlers run when a report starts, not now, so they may use modules that don't exist
        // yet and test for them themselves.
        if (t == "RPR" || t == "HST" || t == "SWD") r->OnBegin = [this](TQelReport& rep) { PrzygotujListe(rep); };
        if (t == "SRP") r->OnBegin = [this](TQelReport& rep) { PrzygotujSumy(rep, 0); };
        if (t == "SHS") r->OnBegin = [this](TQelReport& rep) { PrzygotujSumy(rep, 1); };
        if (t == "SSW") r->OnBegin = [this](TQelReport& rep) { PrzygotujSumy(rep, 2); };
        if (t == "PDS" || t == "PD1") r->OnBegin = [this](TQelReport& rep) { PrzygotujPodsumowanie(rep); };
        if (t == "BZB")
            r->OnBegin = [this](TQelReport&) {
                // The dereferences below depend on this call not returning; the same pattern
                // guards the other preparation methods.
                if (!dmPOZ_) FunkcjaNiedostepna("Badania na pacjenta do sprawozdania zbiorczego POZ");
                WarunekZakresu.clear();
                WarunekOkresu = WarunkiPOZ.TextOf("Rok") + ", " + rgOkresBadan->ItemText();
                dmPOZ_->ZbiorczePOZzPacjentamiOtworz(WarunkiPOZ);
                Engine().AddDataSet("ZbiorczePOZzPacjentami", &dmPOZ_->ZbiorczePOZzPacjentami);
                WlascicielDoZmiennych();
            };
        if (t == "WPC") r->OnBegin = [this](TQelReport&) { PrzygotujWykazPacjentow(); };
        if (t == "WKN")
            r->OnBegin = [this](TQelReport& rep) {
                if (!kontakty_) FunkcjaNiedostepna(rep.Caption);
                OpisWarunkow();
                kontakty_->KontaktyOtworz(WarunkiKontaktow);
                if (auto* k = kontakty_->Kontakty()) Engine().AddDataSet("Kontakty", k);
            };
        // A new report ends the visit a click opened.
        if (r->OnBegin)
            r->OnBegin = [this, begin = std::move(r->OnBegin)](TQelReport& rep) {
                ZamknijRamke();
                begin(rep);
            };
        // Ownership passes to the form's report list, so r must not be used after this line.
        AddReport(std::move(r));
    }
}

void TprnZestawieniaDozodoru::Install()
{
    // Has to precede the base Install, so that the descriptors already have their source sets when
    // the framework starts working with them.
    ModulySesji();
    TqelReportForm::Install();
    // A unit given by the caller is fixed: its picker button and the choice of kind disappear.
    // Argument 1 is the key and argument 2 the name shown.
    if (ArgsAsInteger(1) > 0) {
        edZaklad->SetData(Variant(static_cast<std::int64_t>(ArgsAsInteger(1))), ArgsAsString(2));
        edZaklad->SetLeftButtonVisible(false);
        rgTypZakladu->setVisible(false);
    }
    // Runs last, when the unit is set, because the visibility rules depend on it.
    UstawWidocznosc();
}

void TprnZestawieniaDozodoru::ModulySesji()
{
    // The parameter object may be missing or of another type; the cast then gives null and the
    // form stays without data modules. It can still be shown, and the preparation methods report
    // the missing function when printing.
    auto* sesja = dynamic_cast<TobjPrzychodni*>(ParamObject());
    // Install and SetUserRights both call this method, whichever comes first; an existing dmRuch_
    // turns the second call into a no-op.
    if (!sesja || dmRuch_) return;
    UstawSystem(sesja->SystemDanych());
    // The session's own way of opening a list with an SQL condition is taken over, so this private
    // copy of the module behaves like the session's one.
    dmRuch_->OpenWithCondition = sesja->dmRuchPrzychodni().OpenWithCondition;
    // Uses dmZest_, so it must follow UstawSystem. The group is read later by the rights
    // calculation and by both click handlers.
    GrupaZakladuProgramu = dmZest_->GrupaZakladu(sesja->Zaklad());
}

void TprnZestawieniaDozodoru::SetUserRights(const UserRightsRequest& request)
{
    // The group of the session's unit is needed below, and the framework may ask for rights before
    // Install has run.
    ModulySesji();
    std::string grupa;
    const bool sesja = dynamic_cast<TobjPrzychodni*>(ParamObject()) != nullptr;
    // The group counts only when the caller fixed a unit and there is a session; otherwise an
    // empty text goes into the rule.
    if (ArgsAsInteger(1) > 0 && sesja) grupa = GrupaZakladuProgramu;
    const PrawaZestawien p = PrawaZestawienDozodoru(ArgsAsInteger(1), sesja, grupa);
    // Works on a copy, because the request is constant. The four fields about the place and kind
    // of right are replaced, and the remaining ones pass through unchanged.
    UserRightsRequest r = request;
    r.Zakladka = p.Zakladka;
    r.Prawo = p.Prawo;
    r.TypDotyczy = p.TypDotyczy;
    r.Domyslne = p.Domyslnie;
    TqelReportForm::SetUserRights(r);
}

void TprnZestawieniaDozodoru::AfterShowReport()
{
    // The NFZ block belongs to the standard reports. For WPC, BZB and WKN, whose StandardVisible
    // is false, it is hidden, and Opis then reports NfzWidoczne as false.
    if (tabNfz && CurrentReport()) tabNfz->setVisible(CurrentReport()->StandardVisible);
}

void TprnZestawieniaDozodoru::ActionListQelTestForm()
{
    // The base class goes first, so the rules below are applied last and have the final say on
    // these controls.
    TqelReportForm::ActionListQelTestForm();
    UstawWidocznosc();
}

void TprnZestawieniaDozodoru::UstawWidocznosc()
{
    // Without the condition controls there is nothing to set; edZaklad stands for the whole group,
    // as it is the first one created.
    if (!edZaklad) return;
    // The method has three steps: collect the state of the controls, let
    // WidocznoscWarunkowZestawien decide without touching a widget, and apply the answer. A new
    // rule belongs in that function, with its input added to the structure here.
    StanWarunkowZestawien s;
    s.Rodzaj = GetReportType();
    s.ZakladArgs = ArgsAsInteger(1);
    s.WybranyZaklad = Klucz(edZaklad) > 0;
    s.Nfz = chNfz->isChecked();
    s.WiekZaznaczony = chWiek->isChecked();
    s.ZleconeZaznaczone = chZlecone->isChecked();
    s.Wykonawca = Klucz(edOsoba) > 0;
    s.FirmaKier = Klucz(edFirmaKier) > 0;
    s.ZakladKier = Klucz(edZakladKier) > 0;
    s.OsobaKier = Klucz(edOsobaKier) > 0;
    s.Procedura = Klucz(edProcedura) > 0;
    const WidocznoscWarunkow w = WidocznoscWarunkowZestawien(s);
    // The clear buttons come from the same decision as the conditions themselves, so handlers that
    // change an editor call this method afterwards.
    edZaklad->SetRightButtonVisible(w.CzyscZaklad);
    edOsoba->SetRightButtonVisible(w.CzyscWykonawca);
    edFirmaKier->SetRightButtonVisible(w.CzyscFirmaKier);
    edZakladKier->SetRightButtonVisible(w.CzyscZakladKier);
    edOsobaKier->SetRightButtonVisible(w.CzyscOsobaKier);
    edProcedura->SetRightButtonVisible(w.CzyscProcedura);
    pnNfz->setVisible(w.Umowa);
    rgPobyty->setVisible(w.Pobyty);
    rgKtoraWizyta->setVisible(w.KtoraWizyta);
    chWiek->setVisible(w.Wiek);
    pnWiek->setVisible(w.PanelWieku);
    cbTypWizyty->setVisible(w.TypWizyty);
    cbProgramMed->setVisible(w.ProgramMed);
    rgZdarzenia->setVisible(w.Zdarzenia);
    edProcedura->setVisible(w.Procedura);
    // Hiding the editor alone would leave its caption behind, because the label was created by the
    // form layout. Switching the whole row hides both.
    if (auto* uklad = qobject_cast<QFormLayout*>(edProcedura->parentWidget()->layout()))
        uklad->setRowVisible(edProcedura, w.Procedura);
    chZlecone->setVisible(w.Zlecone);
    chOkresWgWizyty->setVisible(w.OkresWgWizyty);
    rgPorzadek->setVisible(w.Porzadek);
    chProwizje->setVisible(w.Prowizje);
    // Skipped when the caller fixed the unit, since the choice of kind is hidden then.
    if (ArgsAsInteger(1) == 0) {
        rgTypZakladu->setEnabled(w.RodzajZakladuWlaczony);
        // When the report allows no choice of kind, index 1 is forced and the unit is cleared. The
        // test for index 1 also stops a repetition: SetItemIndex may lead back here through
        // OnChange, and the second pass finds nothing left to change.
        if (!w.RodzajZakladuWlaczony && rgTypZakladu->ItemIndex() != 1) {
            edZaklad->SetData(Variant(), {});
            rgTypZakladu->SetItemIndex(1);
        }
    }
}

WarunkiZestawien TprnZestawieniaDozodoru::Opis() const
{
    // Takes a snapshot of the controls as plain values, so the condition texts can be built
    // without any widgets.
    WarunkiZestawien w;
    w.Rodzaj = GetReportType();
    w.DataOd = edDataOd->GetDate();
    w.DataDo = edDataDo->GetDate();
    // Several controls are recorded with their visibility next to their value, so a hidden
    // condition can be kept out of the printed text although it still holds a choice.
    // isVisibleTo(this) is used because isVisible would be false for everything while the form
    // itself isn't on screen.
    w.RodzajZakladuWidoczny = rgTypZakladu->isVisibleTo(this);
    w.RodzajZakladu = rgTypZakladu->ItemIndex();
    w.RodzajZakladuOpis = rgTypZakladu->ItemText();
    w.Wykonawca = edOsoba->text().toStdString();
    w.Platnik = cbPlatnik->GetName();
    // For these two combos there is no separate visibility flag; a hidden one is passed as an
    // empty name instead.
    w.TypWizyty = cbTypWizyty->isVisibleTo(this) ? cbTypWizyty->GetName() : std::string();
    w.ProgramMed = cbProgramMed->isVisibleTo(this) ? cbProgramMed->GetName() : std::string();
    w.BezFirm = chBezFirm->isChecked();
    w.FirmaKier = edFirmaKier->text().toStdString();
    w.ZakladKier = edZakladKier->text().toStdString();
    w.OsobaKier = edOsobaKier->text().toStdString();
    w.Nfz = chNfz->isChecked();
    w.NfzWidoczne = tabNfz->isVisibleTo(this);
    w.StatusNfzOpis = rgStatusy->ItemText();
    w.IdentyfikatoryNfz = Trim(edIdentNfz->text().toStdString());
    w.PobytyWidoczne = rgPobyty->isVisibleTo(this);
    w.Pobyty = rgPobyty->ItemIndex();
    w.PobytyOpis = rgPobyty->ItemText();
    w.ZdarzeniaWidoczne = rgZdarzenia->isVisibleTo(this);
    w.Zdarzenia = rgZdarzenia->ItemIndex();
    w.ZdarzeniaOpis = rgZdarzenia->ItemText();
    w.ProceduraWidoczna = edProcedura->isVisibleTo(this);
    w.Procedura = edProcedura->text().toStdString();
    w.KtoraWizytaWidoczna = rgKtoraWizyta->isVisibleTo(this);
    w.KtoraWizyta = rgKtoraWizyta->ItemIndex();
    w.KtoraWizytaOpis = rgKtoraWizyta->ItemText();
    w.WiekWidoczny = chWiek->isVisibleTo(this);
    w.WiekZaznaczony = chWiek->isChecked();
    w.WiekOd = edWiekOd->value();
    w.WiekDo = edWiekDo->value();
    w.WiekJednostka = rgWiekJednostka->ItemIndex();
    w.Zlecone = chZlecone->isChecked();
    w.Anulowanie = rgAnulowanie->ItemIndex();
    w.AnulowanieOpis = rgAnulowanie->ItemText();
    return w;
}

void TprnZestawieniaDozodoru::OpisWarunkow()
{
    // The qel:: prefix is necessary: inside the class the plain name means this method, which
    // would hide the free function that builds the texts.
    const OpisWarunkowWynik r = qel::OpisWarunkow(Opis());
    WarunekZakresu = r.WarunekZakresu;
    WarunekOkresu = r.WarunekOkresu;
    WarunekInny = r.WarunekInny;
    // The printed period has a fixed format, independent of the program's date setting that the
    // patient list uses.
    SetReportVariable("data_pocz", Variant(FormatDateTime("dd.mm.yyyy", edDataOd->GetDate())));
    SetReportVariable("data_kon", Variant(FormatDateTime("dd.mm.yyyy", edDataDo->GetDate())));
    // The lists are read for the period the user sees, also when the dates
    // were set by the form and never touched.
    Warunki.FieldByName("data_pocz").SetAsDateTime(edDataOd->GetDate());
    Warunki.FieldByName("data_kon").SetAsDateTime(edDataDo->GetDate());
    // Only one control holds the age unit, but the lists read three flags, so all three are
    // written each time; otherwise a flag from an earlier choice could stay set.
    Warunki.FieldByName("WiekDni").SetAsBoolean(r.WiekDni);
    Warunki.FieldByName("WiekMiesiace").SetAsBoolean(r.WiekMiesiace);
    Warunki.FieldByName("WiekLata").SetAsBoolean(r.WiekLata);
    // Only digits and commas reach the list's condition.
    IdentyfikatoryZestawowNfz(Warunki.TextOf("IdentyfikatoryZestawuNFZ"));
    WlascicielDoZmiennych();
}

void TprnZestawieniaDozodoru::WlascicielDoZmiennych()
{
    // The owner's data are optional. With a closed or empty set, or without a field, the texts are
    // empty and the header lines print blank.
    TQelClientDataSet& w = OwnerDataSet();
    auto pole = [&](const char* n) {
        if (!w.Active() || w.IsEmpty()) return std::string();
        auto* f = w.FindField(n);
        return f ? Trim(f->AsString()) : std::string();
    };
    SetReportVariable("NAZWA1", Variant(pole("NAZWA1")));
    SetReportVariable("NAZWA2", Variant(pole("NAZWA2")));
    SetReportVariable("NAZWA3", Variant(pole("NAZWA3")));
    // Trimming after joining removes the blank that is left when one of the two parts is missing.
    std::string adres = Trim(pole("ADRKODPOCZTOWY") + " " + pole("ADRMIEJSCOWOSC"));
    const std::string ulica = Trim(pole("ADRULICA") + " " + pole("ADRDOM"));
    // The comma appears only between two existing parts: town and street give "town, street", a
    // street alone gives "street", and a town alone stays as it is.
    if (!ulica.empty()) adres += (adres.empty() ? "" : ", ") + ulica;
    SetReportVariable("ADRES", Variant(adres));
}

void TprnZestawieniaDozodoru::PrzygotujListe(TQelReport& r)
{
    if (!dmRuch_) FunkcjaNiedostepna(r.Caption);
    const std::string t = r.ReportType;
    // The period is tested before anything is opened or written, so a refused period leaves the
    // previous conditions alone.
    if (t == "SWD") SprawdzRokZestawienia(edDataOd->GetDate(), edDataDo->GetDate(), kDatyWykazuSwiadczen);
    // Writes the dates and age flags into Warunki, so it has to come before the lists are opened
    // with that object.
    OpisWarunkow();
    Warunki.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(t != "HST");
    // A hidden order control counts as chronological, even if "Alfabetycznie" was chosen for
    // another report.
    const bool alfabetycznie = rgPorzadek->isVisibleTo(this) && rgPorzadek->ItemIndex() == 1;
    TQelClientDataSet* ds = r.MainDataSet;
    TQelParamList& stan = ds->QelDataSetCustomState();
    // The set keeps this state between reports, and the Sumuj methods put "T" there on the same
    // sets. It is therefore set back to "N" before each list; a list printed after a sum would
    // otherwise be read with the sum's setting.
    stan.WriteAsString("CALCULATE", "BlokadaLiczenia", "N");
    stan.WriteAsString("CALCULATE", "WyliczanieProwizjiLekarskich", chProwizje->isChecked() ? "T" : "N");
    if (t == "RPR") dmRuch_->WykazRuchuPrzychodniOtworz(Warunki);
    // The orders are the list's own fixed choices, never text of a carrier.
    if (t == "HST")
        dmRuch_->RuchPrzychodniIProceduryOtworz(
            Warunki, alfabetycznie ? "NAZWISKO, IMIE, PACJENT, ROK_PROC, MIESIAC_PROC, DZIEN_PROC" : "");
    if (t == "SWD")
        dmRuch_->RuchPrzychodniISwiadczeniaOtworz(Warunki, alfabetycznie ? "NAZWISKO, IMIE, PRZ_DATA, NUMER" : "");
    // The name must equal the dataset name in the layout, since that is how the bands find their
    // rows.
    Engine().AddDataSet(ds->Name, ds);
}

void TprnZestawieniaDozodoru::PoziomyRaportu(const std::string& p1, const std::string& p2, const std::string& p3)
{
    // Keeps the level keys for ZapiszOpisy, which is called from inside the summation and has no
    // other way to learn them.
    poziomy_[0] = p1;
    poziomy_[1] = p2;
    poziomy_[2] = p3;
}

void TprnZestawieniaDozodoru::PrzygotujSumy(TQelReport& r, int rodzaj)
{
    if (!dmRuch_) FunkcjaNiedostepna(r.Caption);
    const char* rodzaje[3] = {"", "H", "S"};
    // The combos return keys, not descriptions; an empty key means an unused level.
    const std::string p1 = cbPoziom[rodzaj][0]->GetValue(), p2 = cbPoziom[rodzaj][1]->GetValue(),
                      p3 = cbPoziom[rodzaj][2]->GetValue();
    if (rodzaj == 2) SprawdzRokZestawienia(edDataOd->GetDate(), edDataDo->GetDate(), kDatySumSwiadczen);
    // Tests the combination before the data are read, so a bad choice is reported without waiting
    // for the lists.
    SprawdzPoziomySumowania(rodzaje[rodzaj], p1, p2, p3);
    // The empty text matters: it is the variable the layout names in hideWhenEmpty, so an unused
    // level prints neither header nor footer. The third level is always printed and needs no such
    // case.
    SetReportVariable("Naglowek1", Variant(p1.empty() ? std::string() : cbPoziom[rodzaj][0]->GetName()));
    SetReportVariable("Naglowek2", Variant(p2.empty() ? std::string() : cbPoziom[rodzaj][1]->GetName()));
    SetReportVariable("Naglowek3", Variant(cbPoziom[rodzaj][2]->GetName()));
    OpisWarunkow();
    Warunki.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(false);
    // Must precede the summation, because the labels of the very first sum row are already built
    // from these keys.
    PoziomyRaportu(p1, p2, p3);
    // The same three keys feed both the grouping and the labels. If they differed, rows would be
    // separated by one thing and described by another.
    const std::string klucze = KluczeSumowania(p1, p2, p3);
    if (rodzaj == 0) SumujWizyty(Warunki, klucze);
    if (rodzaj == 1) SumujProcedury(Warunki, klucze);
    if (rodzaj == 2) SumujSwiadczenia(Warunki, klucze);
}

void TprnZestawieniaDozodoru::SumujWizyty(TQelOpenDataObject& warunki, const std::string& klucze)
{
    // The source set belongs to the shared module and is opened again here, so its previous
    // content and position are lost. PrzygotujPodsumowanie takes this into account by keeping its
    // master rows in a set of its own.
    TQelClientDataSet& z = dmRuch_->WykazRuchuPrzychodni;
    z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
    z.QelDataSetCustomState().WriteAsString("CALCULATE", "WyliczanieProwizjiLekarskich", chProwizje->isChecked() ? "T" : "N");
    dmRuch_->WykazRuchuPrzychodniOtworz(warunki);
    std::string sumy;
    // Builds a list of source=target pairs from the columns that the source really has. If just
    // WartoscWizyty and IloscPlatne exist, the result is
    // "WartoscWizyty=SumaWartosciWizyt;IloscPlatne=IloscPlatne". The check comes after opening,
    // since the columns may depend on the conditions.
    for (const char* p : {"WartoscLekarza=SumaWartosciLekarza", "WartoscWizyty=SumaWartosciWizyt",
                          "WartoscFirmy=SumaWartosciFirmy", "IloscPlatne=IloscPlatne"})
        if (z.FindField(std::string(p).substr(0, std::string(p).find('=')))) sumy += (sumy.empty() ? "" : ";") + std::string(p);
    SumyRuchuPrzych.QelCalculateSum(true, false, klucze, "Ilosc", sumy, &z);
    // Puts the result on its first row for the printout, as the summation leaves the position
    // elsewhere.
    SumyRuchuPrzych.First();
}

void TprnZestawieniaDozodoru::SumujProcedury(TQelOpenDataObject& warunki, const std::string& klucze)
{
    TQelClientDataSet& z = dmRuch_->RuchPrzychodniIProcedury;
    z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
    z.QelDataSetCustomState().WriteAsString("CALCULATE", "WyliczanieProwizjiLekarskich", chProwizje->isChecked() ? "T" : "N");
    dmRuch_->RuchPrzychodniIProceduryOtworz(warunki, "");
    // Both the counter and the column list are empty, because the OnQelSumValue handler set in
    // UtworzZbiorySum does all the adding for this set.
    SumyProcedur.QelCalculateSum(true, false, klucze, "", "", &z);
    SumyProcedur.First();
}

void TprnZestawieniaDozodoru::SumujSwiadczenia(TQelOpenDataObject& warunki, const std::string& klucze)
{
    TQelClientDataSet& z = dmRuch_->RuchPrzychodniISwiadczenia;
    z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
    dmRuch_->RuchPrzychodniISwiadczeniaOtworz(warunki, "");
    std::string sumy;
    // Quantities and points are each summed twice, as entered and in the _rozl variant. The
    // layouts print SumaIlosci with SumyPunktow_rozl.
    for (const char* p : {"Ilosc=SumaIlosci", "Ilosc_rozl=SumaIlosc_rozl", "SumaPunktow=SumyPunktow",
                          "SumaPunktow_rozl=SumyPunktow_rozl"})
        if (z.FindField(std::string(p).substr(0, std::string(p).find('=')))) sumy += (sumy.empty() ? "" : ";") + std::string(p);
    SumySwiadczen.QelCalculateSum(true, false, klucze, "", sumy, &z);
    SumySwiadczen.First();
}

std::string TprnZestawieniaDozodoru::OpisPoziomu(TQelClientDataSet& z, const std::string& klucz)
{
    // Turns the raw value of a level into the text that is printed and sorted. The first argument
    // must stand on the record being described. An unused level gives an empty text, and so does a
    // field the source lacks.
    if (klucz.empty()) return {};
    auto tekst = [&](const char* n) {
        auto* f = z.FindField(n);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto liczba = [&](const char* n) {
        auto* f = z.FindField(n);
        return f ? f->AsInteger() : std::int64_t(0);
    };
    // Only the comparison ignores case; the field is still looked up by the key as it was given.
    const std::string k = UpperCase(klucz);
    if (k == "SWIADCZENIE") return tekst("Symbol") + "  " + tekst("NazwaSwiadczenia");
    if (k == "KOD_PROD") return tekst("Kod_prod") + "  " + tekst("Nazwa_prod");
    if (k == "PROCEDURAHISTORII") return tekst("MKPM") + "  " + tekst("NazwaHistorii");
    if (k == "PACJENT") return OpisPacjentaPoziomu(tekst("NAZWISKO"), tekst("IMIE"), tekst("Pesel"));
    // Two spellings of the key are accepted. The year starts at 0 and stays so without a birth
    // date, which gives an empty text rather than a made-up year.
    if (k == "ROKUROZENIA" || k == "ROKURODZENIA") {
        int y = 0, m, d;
        if (auto* f = z.FindField("DataUrodzenia"); f && !f->IsNull()) DecodeDate(f->AsDateTime(), y, m, d);
        return y ? "Rok urodzenia : " + std::to_string(y) : std::string();
    }
    if (k == "PRZ_OSOBA") return Trim(tekst("OSOBYNAZWISKO") + " " + tekst("OSOBYIMIE"));
    // Firms, persons and units are stored as numbers and need the module to find their names.
    // Without it the text is empty.
    if (k == "SKR_FIRMA") return dmZest_ ? dmZest_->OpisFirmy(liczba("Skr_firma")) : std::string();
    if (k == "SKR_OSOBA" || k == "KTOUTWORZYL" || k == "KTOZMIENIAL")
        return dmZest_ ? dmZest_->OpisOsoby(liczba(klucz.c_str())) : std::string();
    if (k == "SKR_ZAKLAD") return dmZest_ ? dmZest_->NazwaZakladu(liczba("Skr_zaklad")) : std::string();
    const std::string wartosc = tekst(klucz.c_str());
    // Falls back to the raw code when there is no dictionary or it has no text, so different codes
    // stay distinguishable in the printout.
    auto slownik = [&](const char* nazwa, const std::string& kod) {
        auto* src = CurrentDictionarySource();
        const std::string t = src ? src->DictionaryText(nazwa, kod) : std::string();
        return t.empty() ? kod : t;
    };
    if (k == "PLEC") return slownik("Plec", wartosc);
    if (k == "DOK_UBEZP_TYP_INSTYTUCJI") return slownik("DokUbezp_TypPlatnika", wartosc);
    if (k == "PLATNIKFIRMA") {
        if (wartosc.empty()) return {};
        // The value joins two things: the first character is the payer type, and up to nine
        // characters after it hold the firm's key. "X       42" gives the type X and, after
        // trimming, firm 42. With a single character the rest is empty, the number is 0 and just
        // the type is printed.
        std::string t = slownik("DokUbezp_TypPlatnika", wartosc.substr(0, 1));
        const std::int64_t firma = std::atoll(Trim(wartosc.substr(1, 9)).c_str());
        if (firma > 0 && dmZest_) t += ", " + dmZest_->OpisFirmy(firma);
        return t;
    }
    if (k == "PODSTAWA") return slownik("PodstawaSwiadczeniaDozodoru", wartosc);
    if (k == "TYPWIZYTY") return slownik("TypWizytyWGabinecie", wartosc);
    if (k == "PROGRAMMED") return slownik("ProgramyMed", wartosc);
    if (k == "KODSWIADCZMZ") return slownik("KodSwiadczMZ", wartosc);
    // Keys without a rule of their own are printed as stored.
    return wartosc;
}

void TprnZestawieniaDozodoru::ZapiszOpisy(TQelDataSumDataSet& suma, TQelClientDataSet& zrodlo)
{
    // Entries for unused levels remain empty, so their fields are written as blanks and the index
    // sorts such rows together.
    std::string opisy[3];
    for (int i = 0; i < 3; ++i)
        if (!poziomy_[i].empty()) opisy[i] = EtykietaPoziomu(OpisPoziomu(zrodlo, poziomy_[i]));
    // The row may already be in insert or edit mode when the summation calls this. In that case
    // the fields are just filled and the caller posts; posting here would end its edit too early.
    // Only a row in browse state is opened and posted by this method.
    const bool edycja = suma.State() == TDataSetState::dsBrowse;
    if (edycja) suma.Edit();
    suma.FieldByName("Poziom1").SetAsString(opisy[0]);
    suma.FieldByName("Poziom2").SetAsString(opisy[1]);
    suma.FieldByName("Poziom3").SetAsString(opisy[2]);
    if (edycja) suma.Post();
}

void TprnZestawieniaDozodoru::PrzygotujPodsumowanie(TQelReport& r)
{
    if (!dmRuch_) FunkcjaNiedostepna(r.Caption);
    SprawdzRokZestawienia(edDataOd->GetDate(), edDataDo->GetDate(), kDatySumSwiadczen);
    // The combined summary covers all visits and all ages. The two controls are reset before
    // OpisWarunkow runs, so neither the printed conditions nor the fields of Warunki carry the old
    // choice.
    rgKtoraWizyta->SetItemIndex(0);
    chWiek->setChecked(false);
    OpisWarunkow();
    // Blocks PrzeliczPodsumowanie while the master rows are being collected, since it would reopen
    // the very list that the loop is walking through.
    czytaniePodsumowania_ = true;
    try {
        if (!Podsumowanie.Active()) Podsumowanie.CreateDataSet();
        // The set is a scratch table filled from nothing for each report, so keeping a change log
        // would just cost memory.
        Podsumowanie.SetLogChanges(false);
        Podsumowanie.EmptyDataSet();
        Warunki.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(false);
        TQelClientDataSet& z = dmRuch_->WykazRuchuPrzychodni;
        z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
        z.QelDataSetCustomState().WriteAsString("CALCULATE", "WyliczanieProwizjiLekarskich", "N");
        dmRuch_->WykazRuchuPrzychodniOtworz(Warunki);
        for (z.First(); !z.Eof(); z.Next()) {
            const Variant zaklad = z.FieldByName("ZAKLAD").Value(), osoba = z.FieldByName("PRZ_OSOBA").Value();
            // Keeps one row per pair: visits of unit 3 by persons 7, 7 and 9 give two rows. The
            // names are taken from the first visit found.
            if (Podsumowanie.Locate("Zaklad;Osoba", {zaklad, osoba})) continue;
            Podsumowanie.Append();
            Podsumowanie.FieldByName("Zaklad").SetValue(zaklad);
            Podsumowanie.FieldByName("NAZWAZAKLADU").SetAsString(z.FieldByName("NAZWAZAKLADU").AsString());
            Podsumowanie.FieldByName("Osoba").SetValue(osoba);
            Podsumowanie.FieldByName("OsobyNazwImie")
                .SetAsString(Trim(z.FieldByName("OSOBYNAZWISKO").AsString() + " " + z.FieldByName("OSOBYIMIE").AsString()));
            Podsumowanie.Post();
        }
    } catch (...) {
        czytaniePodsumowania_ = false;
        // The flag and the copied conditions are restored on failure too; a flag left set would
        // keep later summaries empty.
        WarunkiPodsumowania.Copy(Warunki);
        throw;
    }
    czytaniePodsumowania_ = false;
    // The sums for single rows use this copy. PrzeliczPodsumowanie writes a unit and a person into
    // it, and doing so in Warunki would change the user's own conditions.
    WarunkiPodsumowania.Copy(Warunki);
    Podsumowanie.First();
    // The sub-reports need open sets before the first master row is reached, and they must not
    // show rows from an earlier sum report.
    for (auto* s : {&SumyRuchuPrzych, &SumyProcedur, &SumySwiadczen}) {
        if (!s->Active()) s->CreateDataSet();
        s->EmptyDataSet();
    }
    Engine().AddDataSet("SumyRuchuPrzych", &SumyRuchuPrzych);
    Engine().AddDataSet("SumyProcedur", &SumyProcedur);
    Engine().AddDataSet("SumySwiadczen", &SumySwiadczen);
    // Ties the sub-reports to the master: before a row is printed, the three sum sets are
    // calculated for its unit and person.
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet&) { PrzeliczPodsumowanie(); };
}

void TprnZestawieniaDozodoru::PrzeliczPodsumowanie()
{
    // With no master row there are no keys to filter by, so the sums are left as they are.
    if (czytaniePodsumowania_ || !Podsumowanie.Active() || Podsumowanie.IsEmpty()) return;
    WarunkiPodsumowania.FieldByName("Zaklad").SetValue(Podsumowanie.FieldByName("Zaklad").Value());
    WarunkiPodsumowania.FieldByName("Osoba").SetValue(Podsumowanie.FieldByName("Osoba").Value());
    // PD1 adds payer and firm as the middle level, which its layout subtotals. For PDS the level
    // is empty and the layout has no such group.
    const std::string p2 = GetReportType() == "PD1" ? "PlatnikFirma" : "";
    // Levels and sums go in pairs: poziomy_ is one array for all three sets, so it has to be set
    // again before each summation, with the same keys that are passed to KluczeSumowania.
    PoziomyRaportu("", p2, "TypWizyty");
    SumujWizyty(WarunkiPodsumowania, KluczeSumowania("", p2, "TypWizyty"));
    PoziomyRaportu("", p2, "ProceduraHistorii");
    SumujProcedury(WarunkiPodsumowania, KluczeSumowania("", p2, "ProceduraHistorii"));
    PoziomyRaportu("", p2, "Swiadczenie");
    SumujSwiadczenia(WarunkiPodsumowania, KluczeSumowania("", p2, "Swiadczenie"));
}

void TprnZestawieniaDozodoru::PrzygotujWykazPacjentow()
{
    if (!dmPac_) FunkcjaNiedostepna("Wykaz pacjentów");
    // The three fields are taken from the controls again, so the list matches what is on the
    // screen even if nothing was changed there.
    WarunkiPacjentow.FieldByName("DataEWUS").SetAsDateTime(edDataEWUS->GetDate());
    WarunkiPacjentow.FieldByName("TrybEWUS").SetAsInteger(rgTestEWUS->ItemIndex());
    WarunkiPacjentow.FieldByName("OpisZakresuEWUS").SetAsString(rgTestEWUS->ItemText());
    // The scope line is printed only when a test is chosen; index 0, "Bez sprawdzania", leaves it
    // blank.
    WarunekZakresu.clear();
    if (rgTestEWUS->ItemIndex() > 0)
        WarunekZakresu = rgTestEWUS->ItemText() + " - na dzień " + FormatDateTime(FormatDatyProgramu(), edDataEWUS->GetDate());
    // The order is one of the module's own texts, never one a carrier brings.
    static const char* const kKolejnosc[] = {"P.Nazwisko, P.Imie", "P.Pesel", "P.Numer"};
    const int porzadek = rgPorzadekPacjentow->ItemIndex();
    // An index outside 0 to 2, such as -1 for no selection, falls back to the order by name
    // instead of reading past the array.
    WarunkiPacjentow.FieldByName("Order").SetAsString(kKolejnosc[porzadek >= 0 && porzadek < 3 ? porzadek : 0]);
    // The bare default passwords are shown to the attachment's SYSDBA only,
    // as the framework knows it, whatever name was typed at login.
    FormEnvironment* env = CurrentFormEnvironment();
    dmPac_->Pacjenci.QelDataSetCustomState().WriteAsBoolean("PRAWA", "IPACJENTEXP", env && env->IsSysdba());
    // A text of blanks counts as no condition and takes the simple path.
    const std::string warunek = Trim(WarunkiPacjentow.TextOf("Sql"));
    if (warunek.empty()) {
        dmPac_->PacjenciOtworz(WarunkiPacjentow);
    } else {
        // The SQL tab's condition runs only through the saved-condition
        // runner, around the list built without it.
        WarunkiPacjentow.FieldByName("Sql").SetAsString("");
        // Declared outside the try block because the query is used after the condition text has
        // been put back.
        ZapytaniePacjentow z;
        try {
            z = BudujSzukaniePacjentow(WarunkiPacjentow, {});
        } catch (...) {
            // The text is restored on failure as well as on success; otherwise the user's
            // condition would vanish from the SQL tab and the next run would print the unfiltered
            // list.
            WarunkiPacjentow.FieldByName("Sql").SetAsString(warunek);
            throw;
        }
        WarunkiPacjentow.FieldByName("Sql").SetAsString(warunek);
        TQelProgram* program = TQelProgram::Current();
        Connection* polaczenie = program ? program->Database() : nullptr;
        if (!polaczenie) FunkcjaNiedostepna("wykaz pacjentów z warunkiem");
        // The list's own query and parameters travel separately from the user's condition and its
        // parameters, so the two sets of parameters aren't mixed up here.
        OpenListWithCondition(dmPac_->Pacjenci, *polaczenie, z.Sql, z.Params, warunek, WarunkiPacjentow.TextOf("SqlParams"),
                              SqlConditionScope{{"PACJENCI", "ODPOWIEDZI_EWUS", "ZLECENIA", "RUCHPRZYCHODNI"}});
    }
    Engine().AddDataSet("Pacjenci", &dmPac_->Pacjenci);
    WlascicielDoZmiennych();
}

void TprnZestawieniaDozodoru::ZamknijRamke()
{
    // Released without its close tests the open frame would lose what it is
    // editing: those tests refuse first.
    if (ramka_ && TqelForm::FormIsVisible(ramka_.data())) ramka_->CheckClose();
    // Called even when the frame is hidden or was never opened, so afterwards ramka_ is free for
    // the next one.
    ReleaseForm(ramka_);
}

void TprnZestawieniaDozodoru::KlikWizyty(const std::string& tag)
{
    // The keys are stored before any test, so the callback below, and whoever reads them later,
    // sees the visit that was clicked. An incomplete tag leaves partial keys and does nothing
    // more.
    const ZnacznikWizyty z = RozbierzZnacznikWizyty(tag);
    FPacjent = z.Pacjent;
    FPobyt = z.Pobyt;
    FWizyta = z.Wizyta;
    if (!z.Pelny()) return;
    // When another form waits for a choice, the click is an answer to it and no frame is opened.
    // The group "R" is the exception: there the callback is reserved for clicks on a patient, in
    // KlikPacjenta.
    if (OnNotModalOK && GrupaZakladuProgramu != "R") {
        OnNotModalOK(*this);
        return;
    }
    // The unit isn't part of the tag and has to be looked up. Without the module it is 0, which
    // ends in the error below.
    const std::int64_t zaklad = dmZest_ ? dmZest_->ZakladWizyty(z.Pacjent, z.Pobyt, z.Wizyta) : 0;
    if (zaklad <= 0) throw Error("Brak/błędne dane o wizycie");
    // Comes after the lookup, so a failed click leaves the frame that is already open untouched.
    ZamknijRamke();
    FormOptions o;
    o.masterForm = this;
    o.floating = true;
    o.unitKey = static_cast<int>(zaklad);
    // The order is unit, stay, visit, patient, which differs from the order patient, stay, visit
    // in the tag.
    o.args = {Arg(static_cast<int>(zaklad)), Arg(z.Pobyt), Arg(z.Wizyta), Arg(z.Pacjent)};
    o.paramObject = ParamObject();
    ExecuteFormByName("TfrmDozodorFrame", ramka_, o, "Dozodor lekarski");
}

void TprnZestawieniaDozodoru::KlikPacjenta(const std::string& tag)
{
    // The patient list's tag is a single key, so just the patient part is used. The stay and the
    // visit are set to 0 so that keys from an earlier click on a visit can't be mistaken for this
    // patient's.
    const ZnacznikWizyty z = RozbierzZnacznikWizyty(tag);
    FPacjent = z.Pacjent;
    FPobyt = 0;
    FWizyta = 0;
    // The mirror image of the test in KlikWizyty: a patient is handed to the waiting form only in
    // group "R". In other cases the click merely records the key.
    if (FPacjent > 0 && OnNotModalOK && GrupaZakladuProgramu == "R") OnNotModalOK(*this);
}

}  // namespace qel
