/*
 * Prints the waiting-list reports of the clinic: two lists of queue entries (SZP, PRZ) and three
 * confirmations of messages sent to the NFZ (PTW, PTO, PTT). The constructor builds the condition
 * panels and registers the reports with their JSON layouts, and Install then creates the data
 * modules and fills the choices. When a report is printed, its OnBegin handler copies the controls
 * into a condition object, opens the master dataset and hands the datasets to the engine under the
 * names that the layout uses. Both handlers also set the engine's single hook for master records,
 * which prepares the data of each record as it is reached.
 */
#include "prnKolejkiOczekujacych.h"

#include "QelConditionQuery.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelLanguage.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "WarunkiKolejek.h"
#include "dDataBase.h"
#include "dKolejkiOczekujacych.h"
#include "dKomunikacjaNFZ.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "sFirmy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace qel {

namespace {

// Fallback names, indexed by month number minus one, so May (5) is kMiesiace[4]. Install uses an
// entry here when the "Miesiace" dictionary has no name for that month.
const char* const kMiesiace[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",         "Czerwiec",
                                 "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};

// The result is UTF-8, the same encoding as the string literals here, so Polish letters from the
// controls can be joined with fixed texts.
std::string Tekst(const QString& s) { return s.toStdString(); }

TDateTime Dzien(const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); }

// The owner's header, the title and the condition texts with the saved
// condition under it; the columns of the queue list; page numbers.
std::string UkladKolejek(const std::string& nazwa, const std::string& tytul, bool szpital)
{
    // The layout is JSON pasted together from raw strings, and szpital picks the variant of each
    // optional piece. An optional piece that follows another element begins with its own comma, so
    // an empty string in its place still leaves valid JSON. This field name becomes the condition
    // of the outer group, and the heading piece below prints the same field, so the two must
    // change together.
    const std::string zaklad = szpital ? "ZLC_NAZWAZAKLADU" : "WYK_NAZWAZAKLADU";
    // A second, inner group by planned day, for the hospital list only. Its footer prints
    // IloscNaDzien, a report variable that the hook in KolejkiBegin sets, so the name must be the
    // same here, there and in the "variables" list.
    const std::string grupaSzpitala = szpital ? R"(,
        {"condition": "[KolejkiOczekujacych.NA_KIEDY|d]",
         "header": {"height": 0.1, "objects": []},
         "footer": {"height": 6, "objects": [
           {"type": "text", "x": 0, "y": 0.5, "width": 60, "height": 5, "text": "Na [KolejkiOczekujacych.NA_KIEDY|dd-mm-yyyy]", "font": {"bold": true}},
           {"type": "text", "x": 60, "y": 0.5, "width": 80, "height": 5, "text": "Pacjentów : [IloscNaDzien]", "font": {"bold": true}}
         ]}})"
                                            : "";
    // The hospital heading also prints fields of JednostkaWykonujaca, which is not joined to the
    // list: the hook in KolejkiBegin opens the right unit for each order. The three texts share
    // the full width, 150 + 57 + 70 = 277.
    const std::string naglowekZakladu = szpital
        ? R"({"type": "text", "x": 0, "y": 1, "width": 150, "height": 5, "text": "[KolejkiOczekujacych.ZLC_NAZWAZAKLADU]", "font": {"bold": true}},
           {"type": "text", "x": 150, "y": 1, "width": 57, "height": 5, "text": "MZ [JednostkaWykonujaca.NRJEDNOSTKI]"},
           {"type": "text", "x": 207, "y": 1, "width": 70, "height": 5, "text": "NFZ [JednostkaWykonujaca.KOD_ODDZ_NFZ]"})"
        : R"({"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "text": "[KolejkiOczekujacych.WYK_NAZWAZAKLADU]", "font": {"bold": true}})";
    // Two waiting-time columns that the hospital list does without. They fill the space after the
    // ICD-10 column, which ends at 255: 255 + 11 + 11 = 277, the right edge. The leading comma
    // joins them to the objects before them.
    const std::string dni = szpital ? "" : R"(,
        {"type": "text", "x": 255, "y": 0, "width": 11, "height": 5, "text": "[KolejkiOczekujacych.Dni_oczek_plan]", "align": "right"},
        {"type": "text", "x": 266, "y": 0, "width": 11, "height": 5, "text": "[KolejkiOczekujacych.Dni_oczek_realizacja]", "align": "right"})";
    // Headings of the two columns above. They repeat the same x and width, so a column that is
    // moved must be moved in both pieces.
    const std::string dniNaglowek = szpital ? "" : R"(,
          {"type": "text", "x": 255, "y": 7, "width": 11, "height": 5, "text": "Dni plan", "align": "right", "font": {"bold": true}},
          {"type": "text", "x": 266, "y": 7, "width": 11, "height": 5, "text": "Dni rzecz", "align": "right", "font": {"bold": true}})";
    // Both variants count the rows, and the non-hospital one adds the sums of the two day columns.
    // The sums are right-aligned to end at 266 and 277, exactly where the columns themselves end.
    const std::string podsumowanie = szpital ? R"({"height": 7, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 277, "y2": 1},
      {"type": "text", "x": 150, "y": 2, "width": 127, "height": 5, "text": "Razem : [COUNT()]", "align": "right", "font": {"bold": true}}
    ]})"
                                             : R"({"height": 7, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 277, "y2": 1},
      {"type": "text", "x": 150, "y": 2, "width": 100, "height": 5, "text": "Razem : [COUNT()]", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 250, "y": 2, "width": 16, "height": 5, "text": "[SUM(KolejkiOczekujacych.Dni_oczek_plan)]", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 266, "y": 2, "width": 11, "height": 5, "text": "[SUM(KolejkiOczekujacych.Dni_oczek_realizacja)]", "align": "right", "font": {"bold": true}}
    ]})";
    // An A4 landscape page of 297 mm less two margins of 10 leaves the 277 used as full width. The
    // nine fixed columns take 17 + 17 + 34 + 70 + 18 + 21 + 28 + 32 + 18 = 255, and the rest is
    // for the day columns. The name and the title go into the JSON without escaping, so neither
    // may hold a quotation mark or a backslash. The queue number is printed only on rows whose
    // W_KOLEJCE is T.
    return R"({
  "name": ")" + nazwa + R"(",
  "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 7},
  "variables": {"WarunekZakresu": "", "WarunekOkresu": "", "Sql": "", "SqlParametry": "", "IloscNaDzien": 0},
  "datasets": ["KolejkiOczekujacych", "JednostkaWykonujaca"],
  "bands": {
    "pageHeader": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 200, "height": 5, "text": "[Właściciel.NAZWA1]"},
      {"type": "text", "x": 200, "y": 0, "width": 77, "height": 5, "text": "[DATE]", "align": "right"},
      {"type": "line", "x": 0, "y": 5.5, "x2": 277, "y2": 5.5}
    ]},
    "title": {"height": 40, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 277, "height": 4, "text": "[Właściciel.NAZWA2]"},
      {"type": "text", "x": 0, "y": 4, "width": 277, "height": 4, "text": "[Właściciel.ADRES]"},
      {"type": "text", "x": 0, "y": 9, "width": 277, "height": 7, "text": ")" + tytul +
           R"(", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 16, "width": 277, "height": 5, "text": "[WarunekOkresu]", "align": "center", "wrap": true},
      {"type": "text", "x": 0, "y": 21, "width": 277, "height": 9, "text": "[WarunekZakresu]", "align": "center", "wrap": true},
      {"type": "text", "x": 0, "y": 30, "width": 277, "height": 9, "text": "[Sql] [SqlParametry]", "wrap": true}
    ]},
    "masterData": {
      "dataset": "KolejkiOczekujacych", "height": 5, "objects": [
        {"type": "text", "x": 0, "y": 0, "width": 17, "height": 5, "text": "[KolejkiOczekujacych.DATA|dd-mm-yyyy]"},
        {"type": "text", "x": 17, "y": 0, "width": 17, "height": 5, "text": "[KolejkiOczekujacych.NA_KIEDY|dd-mm-yyyy]"},
        {"type": "text", "x": 34, "y": 0, "width": 34, "height": 5, "text": "[KolejkiOczekujacych.OpisStanuSlownik] [KolejkiOczekujacych.WYK_DATA|dd-mm-yyyy]"},
        {"type": "text", "x": 68, "y": 0, "width": 70, "height": 5, "text": "[KolejkiOczekujacych.NazwImieAdres]"},
        {"type": "text", "x": 138, "y": 0, "width": 18, "height": 5, "text": "[KolejkiOczekujacych.NR_KOLEJKI]/[KolejkiOczekujacych.ROK]", "printWhen": "[KolejkiOczekujacych.W_KOLEJCE] = T"},
        {"type": "text", "x": 156, "y": 0, "width": 21, "height": 5, "text": "[KolejkiOczekujacych.PESEL]"},
        {"type": "text", "x": 177, "y": 0, "width": 28, "height": 5, "text": "[KolejkiOczekujacych.TelefonyZWykazu]"},
        {"type": "text", "x": 205, "y": 0, "width": 32, "height": 5, "text": "[KolejkiOczekujacych.Zlc_osobyNazwiskoImie]"},
        {"type": "text", "x": 237, "y": 0, "width": 18, "height": 5, "text": "[KolejkiOczekujacych.OpisChoroby]"})" +
           dni + R"(
      ],
      "groups": [
        {"condition": "[KolejkiOczekujacych.)" + zaklad + R"(]",
         "header": {"height": 13, "objects": [
           )" + naglowekZakladu + R"(,
          {"type": "text", "x": 0, "y": 7, "width": 17, "height": 5, "text": "Z dnia", "font": {"bold": true}},
          {"type": "text", "x": 17, "y": 7, "width": 17, "height": 5, "text": "Na kiedy", "font": {"bold": true}},
          {"type": "text", "x": 34, "y": 7, "width": 34, "height": 5, "text": "Stan", "font": {"bold": true}},
          {"type": "text", "x": 68, "y": 7, "width": 70, "height": 5, "text": "Nazwisko, imię, adres", "font": {"bold": true}},
          {"type": "text", "x": 138, "y": 7, "width": 18, "height": 5, "text": "Nr kol. NFZ", "font": {"bold": true}},
          {"type": "text", "x": 156, "y": 7, "width": 21, "height": 5, "text": "Pesel", "font": {"bold": true}},
          {"type": "text", "x": 177, "y": 7, "width": 28, "height": 5, "text": "Telefon", "font": {"bold": true}},
          {"type": "text", "x": 205, "y": 7, "width": 32, "height": 5, "text": "Wpisany (-a) przez", "font": {"bold": true}},
          {"type": "text", "x": 237, "y": 7, "width": 18, "height": 5, "text": "ICD-10", "font": {"bold": true}})" +
           dniNaglowek + R"(,
          {"type": "line", "x": 0, "y": 12.5, "x2": 277, "y2": 12.5}
         ]}})" + grupaSzpitala + R"(
      ]
    },
    "summary": )" + podsumowanie + R"(,
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "text": "Strona [PAGE]", "align": "center"}
    ]},
    "lastPageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "text": "Ostatnia strona [PAGE]", "align": "center"}
    ]}
  }
})";
}

// The confirmations: per message its number and month, under it the
// statistics of each list with the confirmation text; osoby adds the
// persons of each list row.
std::string UkladPotwierdzen(const std::string& nazwa, bool osoby)
{
    // The persons hang on a list row through three fields, paired by position in masterFields and
    // detailFields, so both lists need the same fields in the same order. All three are needed:
    // one procedure of one unit has a separate row for each category, and without KATEGORIA its
    // persons would repeat under every one of them.
    const std::string wykaz = osoby ? R"(,
          "detail": {"dataset": "WykazOsob", "masterFields": "KOD_ODDZ_NFZ;KODPROCEDURY;KATEGORIA",
                     "detailFields": "KOD_ODDZ_NFZ;KODPROCEDURY;KATEGORIA", "height": 4, "objects": [
            {"type": "text", "x": 10, "y": 0, "width": 50, "height": 4, "text": "[WykazOsob.NAZWISKO] [WykazOsob.IMIE]"},
            {"type": "text", "x": 60, "y": 0, "width": 22, "height": 4, "text": "[WykazOsob.PESEL]"},
            {"type": "text", "x": 82, "y": 0, "width": 22, "height": 4, "text": "[WykazOsob.DOWOD]"},
            {"type": "text", "x": 104, "y": 0, "width": 22, "height": 4, "text": "[WykazOsob.OPIEKUNPESEL]"},
            {"type": "text", "x": 126, "y": 0, "width": 22, "height": 4, "text": "[WykazOsob.OPIEKUNDOWOD]"},
            {"type": "text", "x": 148, "y": 0, "width": 20, "height": 4, "text": "[WykazOsob.DATAWPISU|dd-mm-yyyy]"},
            {"type": "text", "x": 168, "y": 0, "width": 20, "height": 4, "text": "[WykazOsob.DATASKRESLENIA|dd-mm-yyyy]"},
            {"type": "text", "x": 188, "y": 0, "width": 12, "height": 4, "text": "Dni [WykazOsob.DniOczekiwania]", "align": "right"}
          ]})"
                                    : "";
    // Three levels: the message, its lists as a sub-report, and with osoby the persons of each
    // list. The sub-report has no key to the message, because KomunikatDoDanych reloads the lists
    // for each message and they hold only that message's rows. The group header prints the unit,
    // procedure and confirmation text once above the category rows. WykazOsob is named in
    // "datasets" only when the detail uses it. Within the raw string, \n stays two characters and
    // becomes a line break when the JSON is read.
    return R"({
  "name": ")" + nazwa + R"(",
  "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 7},
  "datasets": ["KomunikatyNFZ", "Kolejki")" + std::string(osoby ? R"(, "WykazOsob")" : "") + R"(],
  "bands": {
    "title": {"height": 22, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 277, "height": 7, "text": "Wykaz kolejek oczekujących", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 7, "width": 200, "height": 4, "text": "[Właściciel.NAZWA1] [Właściciel.NAZWA2]"},
      {"type": "text", "x": 0, "y": 11, "width": 200, "height": 4, "text": "[Właściciel.ADRES]"},
      {"type": "text", "x": 200, "y": 7, "width": 77, "height": 4, "text": "[DATE]", "align": "right"}
    ]},
    "masterData": {
      "dataset": "KomunikatyNFZ", "height": 7, "objects": [
        {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "font": {"bold": true}, "fill": "#e8e8e8",
         "text": "Komunikat nr [KomunikatyNFZ.NUMER]   [KomunikatyNFZ.ROK] [KomunikatyNFZ.OpisMiesiaca]   wysłany [KomunikatyNFZ.DATA_WYSLANIA|dd-mm-yyyy]"}
      ],
      "subReports": [{
        "name": "Kolejki", "dataset": "Kolejki", "height": 5,
        "header": {"height": 9, "objects": [
          {"type": "text", "x": 0, "y": 0, "width": 16, "height": 4, "text": "Nr wysyłki", "font": {"bold": true}},
          {"type": "text", "x": 16, "y": 0, "width": 18, "height": 4, "text": "Data wysyłki", "font": {"bold": true}},
          {"type": "text", "x": 34, "y": 0, "width": 50, "height": 4, "text": "Opis zakładu", "font": {"bold": true}},
          {"type": "text", "x": 84, "y": 0, "width": 22, "height": 4, "text": "Kategoria", "font": {"bold": true}},
          {"type": "text", "x": 106, "y": 0, "width": 16, "height": 8, "text": "il.osób\noczekujących", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 122, "y": 0, "width": 16, "height": 8, "text": "Czas\noczekiwania", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 138, "y": 0, "width": 16, "height": 8, "text": "il.osób\nskreślonych", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 154, "y": 0, "width": 16, "height": 8, "text": "Wykonanie\nw miesiącu", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 170, "y": 0, "width": 16, "height": 8, "text": "Wykonanie\nw 3 m-cach", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 186, "y": 0, "width": 50, "height": 4, "text": "Opis potwierdzenia", "font": {"bold": true}},
          {"type": "text", "x": 236, "y": 0, "width": 41, "height": 4, "text": "Opis procedury", "font": {"bold": true}},
          {"type": "line", "x": 0, "y": 8.5, "x2": 277, "y2": 8.5}
        ]},
        "objects": [
          {"type": "text", "x": 16, "y": 0, "width": 18, "height": 5, "text": "[KomunikatyNFZ.DATA_WYSLANIA|dd-mm-yyyy]"},
          {"type": "text", "x": 84, "y": 0, "width": 22, "height": 5, "text": "[Kolejki.OpisKategorii]"},
          {"type": "text", "x": 106, "y": 0, "width": 16, "height": 5, "text": "[Kolejki.ILOSC_OSOB_CALK]", "align": "right"},
          {"type": "text", "x": 122, "y": 0, "width": 16, "height": 5, "text": "[Kolejki.CZAS_OCZEK_RZECZ]", "align": "right"},
          {"type": "text", "x": 138, "y": 0, "width": 16, "height": 5, "text": "[Kolejki.IL_OS_SKRESLONO_MC]", "align": "right"},
          {"type": "text", "x": 154, "y": 0, "width": 16, "height": 5, "text": "[Kolejki.IL_OS_WYKONANO_MC]", "align": "right"},
          {"type": "text", "x": 170, "y": 0, "width": 16, "height": 5, "text": "[Kolejki.OBSLUZENI]", "align": "right"}
        ],
        "groups": [
          {"condition": "[Kolejki.KOD_ODDZ_NFZ] [Kolejki.KODPROCEDURY]",
           "header": {"height": 5, "objects": [
             {"type": "text", "x": 0, "y": 0, "width": 16, "height": 5, "text": "[KomunikatyNFZ.NUMER]"},
             {"type": "text", "x": 34, "y": 0, "width": 50, "height": 5, "text": "[Kolejki.NRJEDNOSTKI] [Kolejki.NAZWA]", "font": {"bold": true}},
             {"type": "text", "x": 186, "y": 0, "width": 50, "height": 5, "text": "[Kolejki.OPISPOTWIERDZENIA]", "wrap": true},
             {"type": "text", "x": 236, "y": 0, "width": 41, "height": 5, "text": "[Kolejki.KODPROCEDURY]"}
           ]}}
        ])" + wykaz + R"(
      }]
    },
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "text": "Strona [PAGE]", "align": "center"}
    ]}
  }
})";
}

// The confirmations with the first free dates: per message, the free dates
// of each list and category with their preparation date and the
// confirmation text.
std::string UkladPotwierdzenZTerminami(const std::string& nazwa)
{
    // The same frame as UkladPotwierdzen, but the sub-report runs over WolneTerminy. Here too the
    // rows belong to the current message only because they are reloaded for each one, and the
    // group header prints the unit and confirmation text once. The columns add up to the page
    // width: 16 + 18 + 70 + 30 + 26 + 26 + 50 + 41 = 277.
    return R"({
  "name": ")" + nazwa + R"(",
  "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 7},
  "datasets": ["KomunikatyNFZ", "WolneTerminy"],
  "bands": {
    "title": {"height": 22, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 277, "height": 7, "text": "Wykaz kolejek oczekujących", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 7, "width": 200, "height": 4, "text": "[Właściciel.NAZWA1] [Właściciel.NAZWA2]"},
      {"type": "text", "x": 0, "y": 11, "width": 200, "height": 4, "text": "[Właściciel.ADRES]"},
      {"type": "text", "x": 200, "y": 7, "width": 77, "height": 4, "text": "[DATE]", "align": "right"}
    ]},
    "masterData": {
      "dataset": "KomunikatyNFZ", "height": 7, "objects": [
        {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "font": {"bold": true}, "fill": "#e8e8e8",
         "text": "Komunikat nr [KomunikatyNFZ.NUMER]   [KomunikatyNFZ.ROK] [KomunikatyNFZ.OpisMiesiaca]   wysłany [KomunikatyNFZ.DATA_WYSLANIA|dd-mm-yyyy]"}
      ],
      "subReports": [{
        "name": "WolneTerminy", "dataset": "WolneTerminy", "height": 5,
        "header": {"height": 9, "objects": [
          {"type": "text", "x": 0, "y": 0, "width": 16, "height": 4, "text": "Nr wysyłki", "font": {"bold": true}},
          {"type": "text", "x": 16, "y": 0, "width": 18, "height": 4, "text": "Data wysyłki", "font": {"bold": true}},
          {"type": "text", "x": 34, "y": 0, "width": 70, "height": 4, "text": "Opis zakładu", "font": {"bold": true}},
          {"type": "text", "x": 104, "y": 0, "width": 30, "height": 4, "text": "Kategoria", "font": {"bold": true}},
          {"type": "text", "x": 134, "y": 0, "width": 26, "height": 8, "text": "pierwszy wolny\ntermin", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 160, "y": 0, "width": 26, "height": 8, "text": "Data\nprzygotowania", "font": {"bold": true}, "wrap": true},
          {"type": "text", "x": 186, "y": 0, "width": 50, "height": 4, "text": "Opis potwierdzenia", "font": {"bold": true}},
          {"type": "text", "x": 236, "y": 0, "width": 41, "height": 4, "text": "Opis procedury", "font": {"bold": true}},
          {"type": "line", "x": 0, "y": 8.5, "x2": 277, "y2": 8.5}
        ]},
        "objects": [
          {"type": "text", "x": 16, "y": 0, "width": 18, "height": 5, "text": "[KomunikatyNFZ.DATA_WYSLANIA|dd-mm-yyyy]"},
          {"type": "text", "x": 104, "y": 0, "width": 30, "height": 5, "text": "[WolneTerminy.OpisKategorii]"},
          {"type": "text", "x": 134, "y": 0, "width": 26, "height": 5, "text": "[WolneTerminy.TERMIN|dd-mm-yyyy]"},
          {"type": "text", "x": 160, "y": 0, "width": 26, "height": 5, "text": "[WolneTerminy.DATA_OCENY|dd-mm-yyyy]"}
        ],
        "groups": [
          {"condition": "[WolneTerminy.KOD_ODDZ_NFZ] [WolneTerminy.KODPROCEDURY]",
           "header": {"height": 5, "objects": [
             {"type": "text", "x": 0, "y": 0, "width": 16, "height": 5, "text": "[KomunikatyNFZ.NUMER]"},
             {"type": "text", "x": 34, "y": 0, "width": 70, "height": 5, "text": "[WolneTerminy.NRJEDNOSTKI] [WolneTerminy.KOD_ODDZ_NFZ] [WolneTerminy.NAZWA]", "font": {"bold": true}},
             {"type": "text", "x": 186, "y": 0, "width": 50, "height": 5, "text": "[WolneTerminy.OPISPOTWIERDZENIA]", "wrap": true},
             {"type": "text", "x": 236, "y": 0, "width": 41, "height": 5, "text": "[WolneTerminy.KODPROCEDURY]"}
           ]}}
        ]
      }]
    },
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 277, "height": 5, "text": "Strona [PAGE]", "align": "center"}
    ]}
  }
})";
}

// Makes one end of a period. The parent owns the widget, and the object name is the period's stem
// with Od or Do, for example "AktualneOd".
QDateEdit* Data(QWidget* rodzic, const std::string& nazwa)
{
    auto* d = new QDateEdit(rodzic);
    d->setObjectName(QString::fromStdString(nazwa));
    d->setCalendarPopup(true);
    UseProgramDateFormat(*d);
    return d;
}

} // namespace

// The controls are built before the reports are added, since the handlers given to the reports
// work on those controls. No data is read here: the data modules and the contents of the
// drop-downs wait for Install.
TprnKolejkiOczekujacych::TprnKolejkiOczekujacych(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnKolejkiOczekujacych");
    setWindowTitle(QString::fromUtf8("Zestawienia kolejek oczekujących"));
    DefinitionType = kDefinitionType;
    auto& prawa = ActionList()->Params();
    prawa.WriteAsString("USERRIGHTS", "ZAKLADKA", "NFZ");
    prawa.WriteAsString("USERRIGHTS", "PRAWO", "PRNKOLEJKI");
    prawa.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    prawa.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    prawa.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    ActionList()->Info = "KLK";
    // The queue conditions have an object of their own. The confirmations are described in
    // FOpenDataObject, so printing one kind does not overwrite the fields of the other.
    FOpenDataKolejek.SetState("KOLEJKIOCZEKUJACYCH");

    QTabWidget* zakladki = nullptr;
    // The page for the conditions is found by the caption of its first tab, so the text here must
    // equal the one on the base form. When no tab widget matches, the panels are put on the form
    // itself.
    for (QTabWidget* t : findChildren<QTabWidget*>())
        if (t->count() > 0 && t->tabText(0) == QString::fromUtf8("Warunki ogólne"))
            zakladki = t;
    QWidget* ogolne = zakladki ? zakladki->widget(0) : this;
    // The order matters: the message panel goes into the page's layout at position 1 and the queue
    // panel at position 2, directly below it.
    UtworzWarunkiKomunikatow(ogolne);
    tsKolejki_ = UtworzWarunkiKolejek(ogolne);

    // One row per report. The code in kod becomes the report type that Widocznosc and the begin
    // handlers compare as text, so a changed code must be changed there as well. The flag kolejki
    // separates the queue lists from the message reports and decides both the saved SQL condition
    // and the handler.
    struct Raport {
        const char* kod;
        const char* nazwa;
        std::string uklad;
        bool kolejki;
    } raporty[] = {
        {"PTW", "Potwierdzenia kolejek oczekujących",
         UkladPotwierdzen("Potwierdzenia kolejek oczekujących", false), false},
        {"PTO", "Potwierdzenia kolejek oczekujących - z wykazem osób",
         UkladPotwierdzen("Potwierdzenia kolejek oczekujących - z wykazem osób", true), false},
        {"PTT", "Potwierdzenia kolejek oczekujących - z informacją o wolnych terminach",
         UkladPotwierdzenZTerminami("Potwierdzenia kolejek oczekujących - z informacją o wolnych terminach"), false},
        {"SZP", "Kolejki oczekujących do szpitala",
         UkladKolejek("Kolejki oczekujących do szpitala", "OCZEKUJĄCY DO SZPITALA", true), true},
        // The default title is kept as the clinic's layout always had it;
        // users change it through the stored definitions.
        {"PRZ", "Kolejki oczekujących do dozodorów",
         UkladKolejek("Kolejki oczekujących do dozodorów", "KOLEJKI DO DOZODORÓW", false), true},
    };
    // The handlers run long after this constructor has ended, when the table raporty no longer
    // exists. They therefore capture the code by value through typ and not through r, which refers
    // into the table.
    for (Raport& r : raporty) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = r.uklad;
        report->StandardVisible = true;
        // This flag has a second use: Install reads it back to tell a queue list from a message
        // report when it sets the main dataset.
        report->SqlVisible = r.kolejki;
        report->SqlType = r.kolejki ? "KOLEJKI" : "";
        const std::string typ = r.kod;
        if (r.kolejki)
            report->OnBegin = [this, typ](TQelReport&) { KolejkiBegin(typ); };
        else
            report->OnBegin = [this, typ](TQelReport&) { KomunikatyBegin(typ); };
        // The kind of unit that can be chosen depends on the report type, so a unit picked for one
        // report is dropped when another is selected.
        report->OnSelect = [this](TQelReport&) { WyczyscJednostke(); };
        AddReport(std::move(report));
    }
}

TprnKolejkiOczekujacych::~TprnKolejkiOczekujacych()
{
    // Errors of the modules going are of no use to anyone now.
    try {
        // The hook captures this form and reads its data modules, so it is taken off before the
        // modules are released. The catch-all below is needed because an exception that leaves a
        // destructor ends the program.
        Engine().OnBeforeMasterRecord = nullptr;
        FdmZaklady.reset();
        FdmZlecenia.reset();
        FdmKolejkiOczekujacych.reset();
    } catch (...) {
    }
}

// Builds the conditions of the confirmation reports. The month and year lists stay empty until
// Install fills them.
void TprnKolejkiOczekujacych::UtworzWarunkiKomunikatow(QWidget* strona)
{
    pnlKomunikaty_ = new QWidget(strona);
    pnlKomunikaty_->setObjectName("pnlKomunikaty");
    auto* l = new QVBoxLayout(pnlKomunikaty_);
    l->setContentsMargins(0, 0, 0, 0);
    auto* okres = new QHBoxLayout;
    l->addLayout(okres);
    Miesiac = new QComboBox(pnlKomunikaty_);
    Miesiac->setObjectName("Miesiac");
    // Room for the whole year, so the month list opens without scrolling.
    Miesiac->setMaxVisibleItems(12);
    Rok = new QComboBox(pnlKomunikaty_);
    Rok->setObjectName("Rok");
    auto* lblOkres = new QLabel(QStringLiteral("Okres"), pnlKomunikaty_);
    lblOkres->setBuddy(Miesiac);
    okres->addWidget(lblOkres);
    okres->addWidget(Miesiac, 1);
    auto* lblRok = new QLabel(QStringLiteral("Rok"), pnlKomunikaty_);
    lblRok->setBuddy(Rok);
    okres->addWidget(lblRok);
    okres->addWidget(Rok);
    cbxOstatniaWersja = new QCheckBox(QString::fromUtf8("Tylko ostatnia wersja komunikatu"), pnlKomunikaty_);
    cbxOstatniaWersja->setObjectName("cbxOstatniaWersja");
    l->addWidget(cbxOstatniaWersja);
    auto* uwaga = new QLabel(QString::fromUtf8("Uwaga: Dla kolejek oczekujących generowanych przed XI.2015  opcja ta "
                                               "nie będzie działać poprawnie"),
                             pnlKomunikaty_);
    uwaga->setWordWrap(true);
    l->addWidget(uwaga);
    // The panel is placed only when the page has a vertical box layout. With another layout it
    // stays a child of the page without a place in it.
    if (auto* box = qobject_cast<QVBoxLayout*>(strona->layout()))
        box->insertWidget(1, pnlKomunikaty_);
}

// Builds the conditions of the queue lists and returns the panel, which the constructor keeps to
// show or hide as a whole. Several groups are later read by item index and not by text, so the
// order of their items is part of the condition.
QWidget* TprnKolejkiOczekujacych::UtworzWarunkiKolejek(QWidget* strona)
{
    auto* panel = new QWidget(strona);
    panel->setObjectName("pnlKolejki");
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    l->addLayout(form);
    StanKolejki = new QComboBox(panel);
    StanKolejki->setObjectName("StanKolejki");
    form->addRow(QStringLiteral("Stan zlecenia"), StanKolejki);
    Przypadek = new TQelRadioGroup(panel);
    Przypadek->setObjectName("Przypadek");
    Przypadek->SetCaption("Przypadek");
    // The leading numbers agree with what KolejkiBegin writes, the item index plus one: index 0
    // gives "1" and index 1 gives "2". No starting choice is set here, and an index below zero is
    // taken as no condition.
    Przypadek->SetItems({"1=Stabilny", "2=Pilny"});
    Przypadek->SetColumns(2);
    l->addWidget(Przypadek);

    auto* okresy = new QGridLayout;
    l->addLayout(okresy);
    int wiersz = 0;
    // Each period gets a check box and two dates from one row of this list. The third element is
    // the stem of the names: "Wystawione" gives WystawioneWOkresie, WystawioneOd and WystawioneDo,
    // the same names that ZaznaczOkres writes as fields. The texts decay to plain pointers within
    // std::tuple, which gives all rows one type, as the braced list requires.
    for (auto [o, napis, nazwa] : {std::tuple{&Wystawione, "Wystawione w okresie", "Wystawione"},
                                   std::tuple{&Realizacja, "Do realizacji w okresie", "Realizacja"},
                                   std::tuple{&Rozliczenie, "Rozliczone w okresie", "Rozliczenie"},
                                   std::tuple{&Aktualne, "Aktualne w okresie", "Aktualne"}}) {
        o->zaznaczony = new QCheckBox(QString::fromUtf8(napis), panel);
        o->zaznaczony->setObjectName(QString::fromUtf8(nazwa) + "WOkresie");
        o->od = Data(panel, std::string(nazwa) + "Od");
        o->doDnia = Data(panel, std::string(nazwa) + "Do");
        okresy->addWidget(o->zaznaczony, wiersz, 0);
        okresy->addWidget(o->od, wiersz, 1);
        okresy->addWidget(o->doDnia, wiersz, 2);
        ++wiersz;
    }
    // The one period switched on at the start. With the dates that Install sets, an untouched form
    // asks for the entries current in the previous month.
    Aktualne.zaznaczony->setChecked(true);
    WCzasieUrlopuChoroby = new QCheckBox(QStringLiteral("Realizacja w czasie urlopu / choroby"), panel);
    WCzasieUrlopuChoroby->setObjectName("WCzasieUrlopuChoroby");
    l->addWidget(WCzasieUrlopuChoroby);
    TypDozodoru = new TQelRadioGroup(panel);
    TypDozodoru->setObjectName("TypDozodoru");
    TypDozodoru->SetCaption("Typ dozodoru");
    // The item index goes to RodzajJednostkiKolejki and TypKolejkiWydruku, so reordering these
    // items changes which units and which queue type are used.
    TypDozodoru->SetItems({"Lekarz / pielęgniarka", "Diagnostyczny", "Zabiegowy"});
    TypDozodoru->SetColumns(3);
    TypDozodoru->SetItemIndex(0);
    l->addWidget(TypDozodoru);
    KolejkiNFZ = new TQelRadioGroup(panel);
    KolejkiNFZ->setObjectName("KolejkiNFZ");
    KolejkiNFZ->SetCaption("Kolejki NFZ");
    // The index, 0 to 3, is written to the conditions as a number and also decides whether the box
    // for multiple entries is offered. Keep the order, and add new choices at the end.
    KolejkiNFZ->SetItems({"Wszystko", "Kolejki NFZ", "AP-KOLCE", "Bez kolejek"});
    KolejkiNFZ->SetColumns(4);
    KolejkiNFZ->SetItemIndex(0);
    l->addWidget(KolejkiNFZ);
    auto* jednostka = new QFormLayout;
    l->addLayout(jednostka);
    Jednostka = new TQelButtonedEdit(panel);
    Jednostka->setObjectName("Jednostka");
    // The left button picks a unit and the right one clears it. Widocznosc shows the right button
    // only while a unit is set.
    Jednostka->OnLeftButtonClick = [this](TQelButtonedEdit&) { WyborJednostki(); };
    Jednostka->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscJednostke(); };
    jednostka->addRow(QStringLiteral("Jednostka"), Jednostka);
    BrakSkierowania = new QCheckBox(QStringLiteral("Brak wymaganego skierowania "), panel);
    BrakSkierowania->setObjectName("BrakSkierowania");
    BrakSkierowania->setToolTip(QString::fromUtf8("Dotyczy dozodorów w których skierowanie jest wymagalne"));
    l->addWidget(BrakSkierowania);
    PacjenciOnkologiczni = new QCheckBox(QString::fromUtf8("Pacjenci z kartą onkologiczną"), panel);
    PacjenciOnkologiczni->setObjectName("PacjenciOnkologiczni");
    l->addWidget(PacjenciOnkologiczni);
    WielokrotneZapisy = new QCheckBox(QStringLiteral("Wielokrotne zapisy do kolejki NFZ"), panel);
    WielokrotneZapisy->setObjectName("WielokrotneZapisy");
    WielokrotneZapisy->setToolTip(QString::fromUtf8("Uwzględniane są warunki na okresy"));
    l->addWidget(WielokrotneZapisy);
    Kolejnosc = new TQelRadioGroup(panel);
    Kolejnosc->setObjectName("Kolejnosc");
    Kolejnosc->SetCaption("Kolejność wg");
    // PorzadekKolejki turns the index of the chosen item into the sort order, so the position of
    // each item matters and not its caption.
    Kolejnosc->SetItems({"Na kiedy", "Wystawienia", "Nr kolejki NFZ", "Pacjenta"});
    Kolejnosc->SetColumns(4);
    Kolejnosc->SetItemIndex(0);
    l->addWidget(Kolejnosc);
    if (auto* box = qobject_cast<QVBoxLayout*>(strona->layout()))
        box->insertWidget(2, panel);

    // The handlers are attached last on purpose. Widocznosc uses tsKolejki_, which the constructor
    // assigns only after this method returns, so a handler set off by one of the SetItemIndex
    // calls above would run on a panel that is not there yet.
    TypDozodoru->OnChange = [this](TQelRadioGroup&) { WyczyscJednostke(); };
    KolejkiNFZ->OnChange = [this](TQelRadioGroup&) { Widocznosc(); };
    connect(StanKolejki, &QComboBox::currentIndexChanged, this, [this] { Widocznosc(); });
    return panel;
}

// The modules and choice lists are made only while the form is not installed, so a repeated call
// does not fill the drop-downs twice. The base Install and the refresh of the visible panels run
// on every call.
void TprnKolejkiOczekujacych::Install()
{
    if (!Installed()) {
        // Checked before anything is created: without a database the form throws here and its
        // modules and lists stay untouched.
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        FdmKolejkiOczekujacych = std::make_unique<TdmKolejkiOczekujacych>(*system);
        // The context holds pointers into the running program, not copies of its settings. Without
        // a current program it keeps its default contents.
        ZleceniaProgramContext kontekst;
        if (TQelProgram* program = TQelProgram::Current()) {
            kontekst.Params = &program->GetParams();
            kontekst.Formats = &program->ProgramFormats();
            kontekst.Variables = &program->ProgramVariables();
        }
        FdmZlecenia = std::make_unique<TdmZlecenia>(*system, kontekst);
        // A saved condition of the template runs only through the read-only
        // runner over the list.
        FdmZlecenia->OpenWithCondition = [](TQelClientDataSet& dataSet, const std::string& listSql,
                                            const std::vector<Variant>& params, const std::string& condition,
                                            const std::string& paramLines) {
            // Looked up on every call and not captured, so the handler uses the connection in
            // force when the list is opened, and reports an error when there is none.
            TdmDataBase* baza = dmDataBase();
            if (!baza)
                throw Error("Brak połączenia z bazą danych");
            // The four table names are the scope handed over with the saved condition. The list's
            // own SQL and its parameters are passed separately from the condition and its
            // parameter lines.
            OpenListWithCondition(dataSet, baza->Connection(), listSql, params, condition, paramLines,
                                  SqlConditionScope{{"ZLECENIA", "PACJENCI", "ZAKLADY", "OSOBY"}});
        };
        FdmZlecenia->WykazZlecen.GetQelDataSetCustomState().WriteAsBoolean("PACJENT", "PELNEDANE", true);
        FdmZaklady = std::make_unique<TdmZaklady>(*system);
        // The reports receive pointers to datasets inside the modules, so all modules are created
        // before this loop and must live as long as the reports use them.
        for (const auto& r : Reports())
            r->MainDataSet = r->SqlVisible ? &FdmZlecenia->WykazZlecen
                                           : &FdmKolejkiOczekujacych->dmKomunikacjaNFZ().WykazKomunikatowNFZ;

        const QDate dzis = QDate::currentDate();
        DictionaryBinding lata;
        lata.Dictionary = "Lata";
        std::vector<DictionaryItem> pozycje = lata.Load();
        // With an empty dictionary the choice runs from five years back to next year: in 2024 that
        // is 2019 to 2025, seven entries.
        if (pozycje.empty())
            for (int r = dzis.year() - 5; r <= dzis.year() + 1; ++r)
                pozycje.push_back({std::to_string(r), std::to_string(r)});
        for (const DictionaryItem& p : pozycje)
            Rok->addItem(QString::fromStdString(p.text), QString::fromStdString(p.key));
        // The current year is looked up by key, not by the displayed text.
        int rok = Rok->findData(QString::number(dzis.year()));
        // A dictionary without the current year gets it appended at the end, so there is a valid
        // index to select in either case.
        if (rok < 0) {
            Rok->addItem(QString::number(dzis.year()), QString::number(dzis.year()));
            rok = Rok->count() - 1;
        }
        Rok->setCurrentIndex(rok);
        DictionaryBinding miesiace;
        miesiace.Dictionary = "Miesiace";
        const std::vector<DictionaryItem> nazwy = miesiace.Load();
        // A dictionary entry replaces the built-in name when its trimmed key equals the month
        // number without a leading zero: "5 " matches May, "05" does not. If several entries
        // match, the last one wins.
        for (int m = 1; m <= 12; ++m) {
            std::string nazwa = kMiesiace[m - 1];
            for (const DictionaryItem& p : nazwy)
                if (Trim(p.key) == std::to_string(m))
                    nazwa = p.text;
            // The item carries the month number, which KomunikatyBegin reads back. The twelve
            // items are added in order, so the index set below is the month minus one.
            Miesiac->addItem(QString::fromStdString(nazwa), m);
        }
        Miesiac->setCurrentIndex(dzis.month() - 1);
        DictionaryBinding stany;
        stany.Dictionary = "StanZlecenia";
        // The empty first item stands for any state, and KolejkiBegin relies on its position when
        // it tests for an index above 0. As the first item of an empty drop-down it also becomes
        // the current one.
        StanKolejki->addItem(QString(), QString());
        for (const DictionaryItem& p : stany.Load())
            StanKolejki->addItem(QString::fromStdString(p.text), QString::fromStdString(p.key));
        // Every period: the previous month.
        const QDate poprzedni = QDate(dzis.year(), dzis.month(), 1).addMonths(-1);
        // The start is computed from the first day of this month, so the month's length cannot
        // disturb the step back: any day in March 2024 gives 1 February, and adding 29 - 1 days
        // gives 29 February. In January the step leads to December of the year before.
        for (Okres* o : {&Wystawione, &Realizacja, &Rozliczenie, &Aktualne}) {
            o->od->setDate(poprzedni);
            o->doDnia->setDate(poprzedni.addDays(poprzedni.daysInMonth() - 1));
        }
    }
    TqelReportForm::Install();
    ShowSelectedReport();
}

// Visibility is set after UpdateFormState, so the panels follow the report type that is in force
// by then.
void TprnKolejkiOczekujacych::ShowSelectedReport()
{
    UpdateFormState();
    Widocznosc();
}

// The test of the form's state can come while the queue controls do not exist yet, and the
// visibility step is skipped until they do.
void TprnKolejkiOczekujacych::ActionListQelTestForm()
{
    TqelReportForm::ActionListQelTestForm();
    if (TypDozodoru)
        Widocznosc();
}

// Derives everything from the current report type and choices and changes visibility only, never a
// value. It can therefore be called again after any change, as the handlers of this form do. A
// hidden control keeps its value, which KolejkiBegin has to take into account.
void TprnKolejkiOczekujacych::Widocznosc()
{
    const std::string typ = GetReportType();
    const bool kolejki = typ == "SZP" || typ == "PRZ";
    tsKolejki_->setVisible(kolejki);
    pnlKomunikaty_->setVisible(!kolejki);
    TypDozodoru->setVisible(typ == "PRZ");
    // The null test comes first, so the key is read as a number only when there is one.
    Jednostka->SetRightButtonVisible(!Jednostka->KeyValue().IsNull() && Jednostka->KeyValue().AsInteger() > 0);
    // This depends on the key of the chosen state, not its text, and on the index of the NFZ
    // choice. Both controls therefore call this method when they change.
    WielokrotneZapisy->setVisible(
        PokazWielokrotneZapisy(Tekst(StanKolejki->currentData().toString()), KolejkiNFZ->ItemIndex()));
}

// Opens the register of units narrowed to the kind that fits the report and the chosen type, then
// keeps the key together with the name for the printed conditions.
void TprnKolejkiOczekujacych::WyborJednostki()
{
    const std::string rodzaj = RodzajJednostkiKolejki(GetReportType(), TypDozodoru->ItemIndex());
    const std::int64_t klucz =
        WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki organizacyjnej", {Arg(rodzaj), Arg(9)});
    // A key of zero or less means that nothing was chosen, and the unit set before stays as it is.
    if (klucz <= 0 || !FdmZaklady)
        return;
    // Opened here only to read the name. The same dataset serves the printout as
    // JednostkaWykonujaca, where the hook compares its key and opens another unit when needed.
    FdmZaklady->ZakladyOtworz(klucz);
    Jednostka->SetData(Variant(klucz), FdmZaklady->Zaklady.FieldByName("NAZWA").AsString());
    Widocznosc();
}

// Sets a null key and an empty text, which KolejkiBegin turns into unit 0, no unit. The visibility
// step then hides the clear button. The early return covers calls made before the control exists.
void TprnKolejkiOczekujacych::WyczyscJednostke()
{
    if (!Jednostka)
        return;
    Jednostka->SetData(Variant(), {});
    Widocznosc();
}

// Writes one period under field names built from its stem, for example AktualneWOkresie,
// AktualneOd and AktualneDo. The dates are written even when the box is not checked, so whoever
// reads them must look at the flag first.
void TprnKolejkiOczekujacych::ZaznaczOkres(Okres& o, const char* nazwa)
{
    const std::string n = nazwa;
    FOpenDataKolejek.FieldByName(n + "WOkresie").SetAsBoolean(o.zaznaczony->isChecked());
    FOpenDataKolejek.FieldByName(n + "Od").SetAsDateTime(Dzien(o.od->date()));
    FOpenDataKolejek.FieldByName(n + "Do").SetAsDateTime(Dzien(o.doDnia->date()));
}

// Prepares a queue list in a fixed order: the conditions, the texts that describe them, the queue
// type and sort order, and only then the opening of the list, which takes all its conditions from
// w. A field written after the opening would have no effect on this printout.
void TprnKolejkiOczekujacych::KolejkiBegin(const std::string& typ)
{
    // The module is missing until Install has run, and the handler stops here before changing any
    // condition.
    if (!FdmZlecenia)
        throw Error("Brak połączenia z bazą danych");
    // The layouts print these three fields of the owner, so they are made sure of before the
    // report starts.
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "ADRES"});
    TQelOpenDataObject& w = FOpenDataKolejek;
    w.FieldByName("StanKolejki").SetAsString(Tekst(StanKolejki->currentData().toString()));
    w.FieldByName("Opis stanu").SetAsString(Tekst(StanKolejki->currentText()));
    const int przypadek = Przypadek->ItemIndex();
    // No choice gives an empty text, otherwise the index is shifted to the number shown in the
    // items: index 1, "Pilny", gives "2".
    w.FieldByName("Przypadek").SetAsString(przypadek < 0 ? std::string() : std::to_string(przypadek + 1));
    w.FieldByName("Opis przypadku").SetAsString(przypadek < 0 ? std::string() : Przypadek->ItemText());
    ZaznaczOkres(Wystawione, "Wystawione");
    ZaznaczOkres(Realizacja, "Realizacja");
    ZaznaczOkres(Rozliczenie, "Rozliczenie");
    ZaznaczOkres(Aktualne, "Aktualne");
    w.FieldByName("WCzasieUrlopuChoroby").SetAsBoolean(WCzasieUrlopuChoroby->isChecked());
    // With no item selected the index is negative, and this counts it as 0, the choice "Wszystko".
    w.FieldByName("KolejkiNFZ").SetAsInteger(std::max(0, KolejkiNFZ->ItemIndex()));
    w.FieldByName("Opis NFZ").SetAsString(KolejkiNFZ->ItemText());
    const Variant jednostka = Jednostka->KeyValue();
    // Unit 0 stands for no chosen unit.
    w.FieldByName("JednostkaWykonujaca").SetAsInteger(jednostka.IsNull() ? 0 : jednostka.AsInteger());
    w.FieldByName("NazwaJednostki").SetAsString(Tekst(Jednostka->text()));
    w.FieldByName("BrakWymaganegoSkierowania").SetAsBoolean(BrakSkierowania->isChecked());
    w.FieldByName("PacjenciOnkologiczni").SetAsBoolean(PacjenciOnkologiczni->isChecked());
    // A hidden box keeps its check mark, so visibility is tested too. Otherwise a mark set earlier
    // would go on narrowing the list after the state or the NFZ choice has made the box disappear.
    const bool wielokrotne = WielokrotneZapisy->isVisible() && WielokrotneZapisy->isChecked();
    w.FieldByName("WielokrotneZapisy").SetAsBoolean(wielokrotne);
    w.FieldByName("Sql").SetAsString(SqlTekst);
    w.FieldByName("SqlParams").SetAsString(SqlParametry);

    // The dates as the period's edits show them.
    std::string formatDaty;
    if (TQelProgram* program = TQelProgram::Current())
        formatDaty = program->DisplayDateFormat();
    // Covers both the lack of a running program and a display format that is blank.
    if (Trim(formatDaty).empty())
        formatDaty = "dd-mm-yyyy";
    auto okres = [](const Okres& o) {
        return OkresKolejki{o.zaznaczony->isChecked(), Dzien(o.od->date()), Dzien(o.doDnia->date())};
    };
    // The qualified name is needed: the member of the same name hides the free function, which
    // builds the text stored in that member. The dates go in as chosen, together with the flag of
    // each period.
    WarunekOkresu = qel::WarunekOkresu(okres(Wystawione), okres(Realizacja), okres(Rozliczenie), okres(Aktualne),
                                       formatDaty);
    // This structure serves only the printed description and does not select any rows. A condition
    // added to w above has to be added here as well, or the printout will not mention it.
    ZakresKolejki z;
    z.typ = typ;
    z.typDozodoru = TypDozodoru->ItemIndex() < 0 ? std::string() : TypDozodoru->ItemText();
    // Index 0 is the empty item, so only a higher index names a state.
    z.stan = StanKolejki->currentIndex() > 0 ? Tekst(StanKolejki->currentText()) : std::string();
    z.przypadek = przypadek < 0 ? std::string() : Przypadek->ItemText();
    z.wCzasieUrlopu = WCzasieUrlopuChoroby->isChecked();
    z.kolejkiNFZ = std::max(0, KolejkiNFZ->ItemIndex());
    z.kolejkiNFZTekst = KolejkiNFZ->ItemText();
    z.brakSkierowania = BrakSkierowania->isChecked();
    z.pacjenciOnkologiczni = PacjenciOnkologiczni->isChecked();
    z.wielokrotneWidoczne = wielokrotne;
    WarunekZakresu = qel::WarunekZakresu(z);
    // The last argument is the value the conditions already hold, or an empty text when there is
    // no such field, so the result may depend on an earlier printout. The sort order below is made
    // in the same way.
    w.FieldByName("TypKolejki").SetAsString(
        TypKolejkiWydruku(typ, TypDozodoru->ItemIndex(), w.FindField("TypKolejki") ? w.TextOf("TypKolejki") : ""));
    w.FieldByName("Order").SetAsString(
        PorzadekKolejki(typ, Kolejnosc->ItemIndex(), w.FindField("Order") ? w.TextOf("Order") : ""));
    FdmZlecenia->WykazZlecenOtworz(w);
    // The names must equal those in the "datasets" list of UkladKolejek. The engine gets the
    // datasets by pointer and sees the unit change as the hook reopens it.
    Engine().AddDataSet("KolejkiOczekujacych", &FdmZlecenia->WykazZlecen);
    Engine().AddDataSet("JednostkaWykonujaca", &FdmZaklady->Zaklady);
    // The unit of each order for the group's header; the day's count.
    int naDzien = 0;
    // Together with naDzien this is the starting state of the day count. The first row counts as 1
    // whichever way the comparison goes, since the count starts at 0.
    TDateTime dzien = -1;
    // The count and the last day are captured by value, and mutable lets the hook change its own
    // copies from one record to the next. The locals are gone by then. Each printout sets a new
    // hook and so starts a new count.
    Engine().OnBeforeMasterRecord = [this, typ, naDzien, dzien](TQelClientDataSet& zlecenia) mutable {
        const std::string typZlecenia = Trim(zlecenia.FieldByName("TYP").AsString());
        // An order of type C takes the unit that issued it and any other type the unit that
        // performs it. The type is trimmed so that padding cannot spoil the comparison.
        const std::int64_t zaklad = zlecenia.FieldByName(typZlecenia != "C" ? "WYK_ZAKLAD" : "ZLC_ZAKLAD").AsInteger();
        // Without a unit the dataset is closed, so the details of the previous unit are not
        // printed for this order. Otherwise it is opened only when the key differs, which spares a
        // query for each further row of the same unit. Active is tested before the key is read.
        if (zaklad == 0)
            FdmZaklady->Zaklady.Close();
        else if (!FdmZaklady->Zaklady.Active() || FdmZaklady->Zaklady.FieldByName("KLUCZ").AsInteger() != zaklad)
            FdmZaklady->ZakladyOtworz(zaklad);
        // The time is cut off, so 8:00 and 14:30 of one day count together. Rows planned for 3, 3
        // and 4 May give the counts 1, 2 and 1. Only neighbouring rows are compared, so the count
        // relies on the list being sorted by day.
        const TDateTime naKiedy = DateOf(zlecenia.FieldByName("NA_KIEDY").AsDateTime());
        naDzien = naKiedy == dzien ? naDzien + 1 : 1;
        dzien = naKiedy;
        SetReportVariable("IloscNaDzien", Variant(static_cast<std::int64_t>(naDzien)));
    };
}

// Opens the list of messages for the chosen year and month as the master dataset. Their contents
// are not read here: the hook set at the end unpacks each message when the printout reaches it.
void TprnKolejkiOczekujacych::KomunikatyBegin(const std::string& typ)
{
    if (!FdmKolejkiOczekujacych)
        throw Error("Brak połączenia z bazą danych");
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "ADRES"});
    TQelOpenDataObject& w = FOpenDataObject;
    const int rok = Rok->currentData().toInt();
    w.FieldByName("RokNFZ").SetAsInteger(rok);
    w.FieldByName("Rok").SetAsInteger(rok);
    w.FieldByName("Miesiac").SetAsInteger(Miesiac->currentData().toInt());
    w.FieldByName("MiesiacNFZ").SetAsString(Tekst(Miesiac->currentText()));
    w.FieldByName("OstatniaWersja").SetAsBoolean(cbxOstatniaWersja->isChecked());
    w.FieldByName("Typ").SetAsString("LIOCZ");
    // The value is a ready list of quoted codes. The report with free dates asks for a different
    // first code than the other two, and A is common to both.
    w.FieldByName("RodzajDanych").SetAsString(typ == "PTT" ? "'T', 'A'" : "'M', 'A'");
    TdmKomunikacjaNFZ& komunikacja = FdmKolejkiOczekujacych->dmKomunikacjaNFZ();
    komunikacja.WykazKomunikatowNFZOtworz(w);
    TdmKolejkiOczekujacych& dm = *FdmKolejkiOczekujacych;
    dm.FWCzasieOdczytu = true;
    // The three lists are opened before the first message is loaded, so the sub-reports are given
    // open datasets from the start.
    for (TQelClientDataSet* ds : {&dm.Kolejki, &dm.KolejkiWykazOsob, &dm.KolejkiWolneTerminy})
        TdmKolejkiOczekujacych::OtworzDoDopisania(*ds);
    // All four datasets are registered for each of the three reports, and a layout uses those it
    // names. The names must match the layouts.
    Engine().AddDataSet("KomunikatyNFZ", &komunikacja.WykazKomunikatowNFZ);
    Engine().AddDataSet("Kolejki", &dm.Kolejki);
    Engine().AddDataSet("WykazOsob", &dm.KolejkiWykazOsob);
    Engine().AddDataSet("WolneTerminy", &dm.KolejkiWolneTerminy);
    // Replaces the hook of a queue list printed earlier, which would look for the fields of an
    // order in the message rows.
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet&) { KomunikatDoDanych(); };
}

// Runs before each message is printed and replaces the contents of the three lists with those of
// the current message. The confirmation is optional: without one the lists are printed as the
// message holds them.
void TprnKolejkiOczekujacych::KomunikatDoDanych()
{
    TdmKolejkiOczekujacych& dm = *FdmKolejkiOczekujacych;
    TdmKomunikacjaNFZ& komunikacja = dm.dmKomunikacjaNFZ();
    TQelClientDataSet& wykaz = komunikacja.WykazKomunikatowNFZ;
    // The lists are emptied first, so rows of the previous message cannot appear under this one,
    // even when its XML is blank and nothing is loaded below.
    dm.KolejkiZamknij();
    const std::string xml = wykaz.FieldByName("XML").AsString();
    // A message or a confirmation that does not load is shown as any error
    // is and leaves the lists empty; the printout goes on with the next one.
    try {
        if (!Trim(xml).empty())
            dm.KolejkiOtworzZXML(xml);
        // The confirmation is looked up by the bare file name, so a path is cut off after the last
        // slash of either kind: "wyslane\lio_05.xml" gives "lio_05.xml". A name without a slash is
        // used whole.
        std::string plik = wykaz.FieldByName("NAZWAPLIKU").AsString();
        if (const auto ukosnik = plik.find_last_of("\\/"); ukosnik != std::string::npos)
            plik = plik.substr(ukosnik + 1);
        // This comes after the lists are loaded, because the layouts print the confirmation text
        // from the list rows. The result goes to KomunikatNFZ and not to the master list, so the
        // printout keeps its place among the messages.
        komunikacja.KomunikatNFZOtworz("P_LIO", plik, wykaz.FieldByName("NUMER").AsString());
        TQelClientDataSet& potwierdzenie = komunikacja.KomunikatNFZ;
        if (potwierdzenie.Active() && !potwierdzenie.IsEmpty()) {
            const std::string tekst = potwierdzenie.FieldByName("XML").AsString();
            if (!Trim(tekst).empty())
                dm.PotwierdzenieWgWersjiOtworz(tekst);
        }
    } catch (const std::exception& e) {
        // The error may come halfway through the loading, so partly filled lists are dropped
        // before the message is shown.
        dm.KolejkiZamknij();
        ErrorMessage(e.what());
    }
    // The sub-reports should begin with the first row, wherever the loading has left each list.
    // Lists left closed are passed over.
    for (TQelClientDataSet* ds : {&dm.Kolejki, &dm.KolejkiWykazOsob, &dm.KolejkiWolneTerminy})
        if (ds->Active())
            ds->First();
}

// Makes both forms available by name. The register of units is included because WyborJednostki
// opens it by that name. A factory that is already registered stays, so repeated calls change
// nothing.
void ZarejestrujKolejkiOczekujacych()
{
    if (!FormFactoryRegistered("TskZaklady"))
        RegisterFormFactory("TskZaklady", [] { return new TskZaklady(); });
    if (!FormFactoryRegistered("TprnKolejkiOczekujacych"))
        RegisterFormFactory("TprnKolejkiOczekujacych", [] { return new TprnKolejkiOczekujacych(); });
}

} // namespace qel
