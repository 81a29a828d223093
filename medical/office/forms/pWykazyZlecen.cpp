/*
 * Offers six printouts of orders, enrolled patients, work schedules and duties, with one panel of
 * conditions for them. The constructor composes the page layouts as JSON text and registers the
 * reports; starting one calls Przygotuj, which copies the controls into the condition objects and
 * opens the data through the modules. While a report walks the order list, Sledz keeps patient,
 * company and equipment data on the current row, and ReportGetValue supplies the computed texts
 * the layouts name in brackets. Group headers of the order and schedule layouts rely on the sort
 * order set in Przygotuj, so the two must be changed together.
 */
#include "pWykazyZlecen.h"
#include "QelLanguage.h"

#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dAparaturaMedyczna.h"
#include "dFirmy.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "sFirmy.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The position is the radio button's id, the number stored as StanZlecenia and the index of the
// printed text, so the entries must keep their order. 0 stands for no restriction in the printed
// conditions. A new entry also needs the count 9 in the call of Radio raised.
const char* const kStany[] = {"Wszystko",
                              "Do realizacji",
                              "Wykonane",
                              "Rezygnacja z wykonania",
                              "Zmiana terminu",
                              "Rezerwa",
                              "Rezygnacja z rezerwacji",
                              "Przeniesienie z rezerwy",
                              "Do realizacji + wykonane"};
const char* const kRodzaje[] = {"Lekarz/pielęgniarka", "Diagnostyka", "Zabiegowy"};
const char* const kObecnosci[] = {"Wszystko", "Obecny", "Nieobecny"};
const char* const kPorzadki[] = {"Chronologicznie", "Alfabetycznie"};
// The empty first entry lets day numbers 1 to 7 index directly: 3 gives Środa.
const char* const kDni[] = {"", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};

bool Jest(const std::string& kind, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (kind == k)
            return true;
    return false;
}

// The page frame every layout shares; the caller gives the title band and
// the data bands.
std::string Uklad(const std::string& name, const std::string& title, const std::string& data,
                  const std::string& summary = R"({"height": 1, "objects": []})")
{
    // The arguments are pasted in as they are, without JSON escaping: the name must hold no quote
    // or backslash, and the bands must be complete JSON objects. A4 is 210 mm wide, and side
    // margins of 12 and 10 leave 188, the right edge of the line and of the date (120 + 68). The
    // variables give empty starting values to names the titles print.
    return R"({
  "name": ")" + name + R"(",
  "page": {"size": "A4", "orientation": "portrait", "margins": [12, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 9},
  "variables": {"WarunekZakresu": "", "WarunekOkresu": "", "OpisZakladu": "", "OpisTypuDyzuru": ""},
  "bands": {
    "pageHeader": {"height": 7, "objects": [
      {"type": "text", "x": 120, "y": 0, "width": 68, "height": 5, "text": "[DATE]", "align": "right"},
      {"type": "line", "x": 0, "y": 6, "x2": 188, "y2": 6}
    ]},
    "title": )" + title + R"(,
    "masterData": )" + data + R"(,
    "summary": )" + summary + R"(,
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 188, "height": 5, "text": "[PAGE]/[PAGES]", "align": "center", "font": {"size": 8}}
    ]}
  }
})";
}

std::string Tytul(const std::string& text, const std::string& under)
{
    return R"({"height": 20, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 188, "height": 8, "text": ")" + text +
           R"(", "align": "center", "font": {"size": 13, "bold": true}},
      {"type": "text", "x": 0, "y": 10, "width": 188, "height": 9, "text": ")" + under +
           R"(", "align": "center", "wrap": true}
    ]})";
}

// One layout serves two reports. The equipment variant adds a detail band that prints, under each
// order, the reservations whose ZLECENIE equals the order's KLUCZ. A new group starts when person
// or duty changes, so two duties of one doctor get separate headers; this needs rows sorted by
// person and then duty.
std::string UkladZlecen(bool aparatura)
{
    // The text begins with a comma because it is appended after the groups array; when empty, it
    // leaves the band valid JSON.
    const std::string detail = aparatura ? R"(,
      "detail": {"dataset": "RezerwacjeAparatury", "masterFields": "KLUCZ", "detailFields": "ZLECENIE", "height": 5, "objects": [
        {"type": "text", "x": 40, "y": 0, "width": 15, "height": 5, "text": "[GodzRezerwacji]"},
        {"type": "text", "x": 56, "y": 0, "width": 130, "height": 5, "text": "[RezerwacjeAparatury.NAZWA]"}
      ]})"
                                         : "";
    return Uklad(aparatura ? "Wykaz zleceń z wykazem aparatury" : "Wykaz zleceń lekarzy / pielęgniarek",
                 Tytul(aparatura ? "PACJENCI DO ZABIEGÓW" : "PACJENCI LEKARZY / PIELĘGNIAREK",
                       "[OpisZakladu] [OpisTypuDyzuru] [WarunekZakresu]"),
                 R"({
      "dataset": "WykazZlecen", "height": 5, "objects": [
        {"type": "text", "x": 0, "y": 0, "width": 10, "height": 5, "text": "[LpWiersza]", "align": "right"},
        {"type": "text", "x": 12, "y": 0, "width": 10, "height": 5, "text": "[WykazZlecen.LP_DYZURU]", "align": "right"},
        {"type": "text", "x": 24, "y": 0, "width": 14, "height": 5, "text": "[GodzZlecenia]"},
        {"type": "text", "x": 40, "y": 0, "width": 100, "height": 5, "text": "[WykazZlecen.NazwImie]"},
        {"type": "text", "x": 142, "y": 0, "width": 46, "height": 5, "text": "[WykazZlecen.OpisStanu]"}
      ],
      "groups": [
        {"condition": "[WykazZlecen.DO_KOGO]/[WykazZlecen.DYZUR]",
         "header": {"height": 13, "objects": [
           {"type": "text", "x": 0, "y": 1, "width": 188, "height": 6, "text": "[DataZlecenia]  [WykazZlecen.Do_osobyNazwImie]", "font": {"bold": true}, "fill": "#e8e8e8"},
           {"type": "text", "x": 0, "y": 7, "width": 10, "height": 5, "text": "Lp", "align": "right"},
           {"type": "text", "x": 12, "y": 7, "width": 10, "height": 5, "text": "Nr", "align": "right"},
           {"type": "text", "x": 40, "y": 7, "width": 100, "height": 5, "text": "Nazwisko i imię pacjenta"},
           {"type": "text", "x": 24, "y": 7, "width": 14, "height": 5, "text": "Godz"}
         ]}}
      ])" + detail + R"(
    })");
}

// The constant condition 1 never changes, so the whole list is one group and its header serves as
// the row of column titles. The rows can therefore be sorted in any of the ways Przygotuj offers
// without splitting the list.
std::string UkladZapisanych()
{
    return Uklad("Wykaz zapisanych pacjentów", Tytul("WYKAZ ZAPISANYCH PACJENTÓW", "[WarunekOkresu] [WarunekZakresu]"),
                 R"({
      "dataset": "WykazZlecen", "height": 5, "objects": [
        {"type": "text", "x": 0, "y": 0, "width": 10, "height": 5, "text": "[LpWiersza]", "align": "right"},
        {"type": "text", "x": 12, "y": 0, "width": 30, "height": 5, "text": "[TerminZlecenia]"},
        {"type": "text", "x": 44, "y": 0, "width": 90, "height": 5, "text": "[WykazZlecen.NazwImieAdres]"},
        {"type": "text", "x": 135, "y": 0, "width": 20, "height": 5, "text": "[WykazZlecen.OpisStanu]"},
        {"type": "text", "x": 156, "y": 0, "width": 32, "height": 5, "text": "[WykazZlecen.Do_osobyNazwImie]"}
      ],
      "groups": [
        {"condition": "1",
         "header": {"height": 6, "objects": [
           {"type": "text", "x": 0, "y": 0, "width": 10, "height": 5, "text": "Lp", "align": "right"},
           {"type": "text", "x": 12, "y": 0, "width": 30, "height": 5, "text": "Na kiedy"},
           {"type": "text", "x": 44, "y": 0, "width": 90, "height": 5, "text": "Nazwisko i imię pacjenta"},
           {"type": "text", "x": 156, "y": 0, "width": 32, "height": 5, "text": "Do kogo"}
         ]}}
      ]
    })");
}

// The same page seen from two sides: by person with the unit as column, or by unit with the person
// as column. kto fills the group heading, kolumna the row and klucz the group condition. The inner
// conditions repeat the outer key, so the same TT_NAZWA under the next person or unit still starts
// a new group. The last group, per day, is an empty band of height 1 that separates the days.
std::string UkladGrafikow(bool osobowy)
{
    const std::string kto = osobowy ? "[GrafikiPracy.NAZWISKO] [GrafikiPracy.IMIE]" : "[GrafikiPracy.ZK_NAZWA]";
    const std::string kolumna = osobowy ? "[GrafikiPracy.ZK_NAZWA]" : "[GrafikiPracy.NAZWISKO] [GrafikiPracy.IMIE]";
    const std::string klucz = osobowy ? "[GrafikiPracy.OSOBA]" : "[GrafikiPracy.ZAKLAD]";
    return Uklad(osobowy ? "Grafiki pracy w układzie osobowym" : "Grafiki pracy w układzie dozodorów",
                 Tytul("GRAFIKI PRACY", "[WarunekZakresu]"), R"({
      "dataset": "GrafikiPracy", "height": 5, "objects": [
        {"type": "text", "x": 4, "y": 0, "width": 28, "height": 5, "text": "[DzienGrafiku]"},
        {"type": "text", "x": 33, "y": 0, "width": 12, "height": 5, "text": "[OdGrafiku]"},
        {"type": "text", "x": 46, "y": 0, "width": 12, "height": 5, "text": "[DoGrafiku]"},
        {"type": "text", "x": 60, "y": 0, "width": 80, "height": 5, "text": ")" + kolumna + R"("},
        {"type": "text", "x": 142, "y": 0, "width": 46, "height": 5, "text": "[GrafikiPracy.TYP_DYZURU]"}
      ],
      "groups": [
        {"condition": ")" + klucz + R"(", "header": {"height": 7, "objects": [
           {"type": "text", "x": 0, "y": 1, "width": 188, "height": 6, "text": ")" + kto + R"(", "font": {"bold": true}, "fill": "#e8e8e8"}
         ]}},
        {"condition": ")" + klucz + R"(/[GrafikiPracy.TT_NAZWA]", "header": {"height": 12, "objects": [
           {"type": "text", "x": 2, "y": 0, "width": 186, "height": 5, "text": "[GrafikiPracy.TT_NAZWA]", "font": {"italic": true}},
           {"type": "text", "x": 4, "y": 6, "width": 28, "height": 5, "text": "Dzień"},
           {"type": "text", "x": 33, "y": 6, "width": 12, "height": 5, "text": "Od"},
           {"type": "text", "x": 46, "y": 6, "width": 12, "height": 5, "text": "Do"},
           {"type": "text", "x": 60, "y": 6, "width": 80, "height": 5, "text": ")" +
                     std::string(osobowy ? "Dozodor" : "Osoba") + R"("},
           {"type": "text", "x": 142, "y": 6, "width": 46, "height": 5, "text": "Typ dyżuru"}
         ]}},
        {"condition": ")" + klucz + R"(/[GrafikiPracy.TT_NAZWA]/[GrafikiPracy.DZIEN]", "header": {"height": 1, "objects": []}}
      ]
    })");
}

// Prints one row per duty, with a header and a footer for each person. The same three SUM
// expressions stand in the footer, for one person's total, and in the summary, for the total of
// the list. They share x 150, 163 and 176 with the columns above, so moving a column means moving
// it in four bands. The second group has only an empty header of height 1, as space between days.
std::string UkladDyzurow()
{
    return Uklad("Dyżury pracy w układzie osobowym",
                 Tytul("DYŻURY LEKARZY/PIELĘGNIAREK", "[WarunekZakresu]  [WarunekOkresu]"), R"({
      "dataset": "WykazDyzorow", "height": 5, "objects": [
        {"type": "text", "x": 0, "y": 0, "width": 20, "height": 5, "text": "[DzienDyzuru]"},
        {"type": "text", "x": 21, "y": 0, "width": 11, "height": 5, "text": "[OdDyzuru]"},
        {"type": "text", "x": 33, "y": 0, "width": 11, "height": 5, "text": "[DoDyzuru]"},
        {"type": "text", "x": 45, "y": 0, "width": 50, "height": 5, "text": "[WykazDyzorow.OPISZAKLADU]"},
        {"type": "text", "x": 96, "y": 0, "width": 28, "height": 5, "text": "[WykazDyzorow.OPIS_TYPU_DYZURU]"},
        {"type": "text", "x": 125, "y": 0, "width": 24, "height": 5, "text": "[WykazDyzorow.OPIS_TYPU_NIEOBECNOSCI]"},
        {"type": "text", "x": 150, "y": 0, "width": 12, "height": 5, "text": "[WykazDyzorow.NormaPacjentow]", "align": "right"},
        {"type": "text", "x": 163, "y": 0, "width": 12, "height": 5, "text": "[WykazDyzorow.PacjenciOgolem]", "align": "right"},
        {"type": "text", "x": 176, "y": 0, "width": 12, "height": 5, "text": "[WykazDyzorow.PACJENCIOBSLUZENI]", "align": "right"}
      ],
      "groups": [
        {"condition": "[WykazDyzorow.OSOBA]",
         "header": {"height": 13, "objects": [
           {"type": "text", "x": 0, "y": 1, "width": 188, "height": 6, "text": "[WykazDyzorow.OPISOSOBY]", "font": {"bold": true}, "fill": "#e8e8e8"},
           {"type": "text", "x": 0, "y": 7, "width": 20, "height": 5, "text": "Dzień"},
           {"type": "text", "x": 21, "y": 7, "width": 11, "height": 5, "text": "Od"},
           {"type": "text", "x": 33, "y": 7, "width": 11, "height": 5, "text": "Do"},
           {"type": "text", "x": 45, "y": 7, "width": 50, "height": 5, "text": "Dozodor"},
           {"type": "text", "x": 96, "y": 7, "width": 28, "height": 5, "text": "Typ dyżuru"},
           {"type": "text", "x": 125, "y": 7, "width": 24, "height": 5, "text": "Nieobecność"},
           {"type": "text", "x": 150, "y": 7, "width": 12, "height": 5, "text": "Norma", "align": "right"},
           {"type": "text", "x": 163, "y": 7, "width": 12, "height": 5, "text": "Zapisani", "align": "right"},
           {"type": "text", "x": 176, "y": 7, "width": 12, "height": 5, "text": "Przyjęci", "align": "right"}
         ]},
         "footer": {"height": 7, "objects": [
           {"type": "line", "x": 150, "y": 0.5, "x2": 188, "y2": 0.5},
           {"type": "text", "x": 100, "y": 1, "width": 49, "height": 5, "text": "Razem :", "align": "right"},
           {"type": "text", "x": 150, "y": 1, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.NormaPacjentow)|n0]", "align": "right"},
           {"type": "text", "x": 163, "y": 1, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.PacjenciOgolem)|n0]", "align": "right"},
           {"type": "text", "x": 176, "y": 1, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.PACJENCIOBSLUZENI)|n0]", "align": "right"}
         ]}},
        {"condition": "[WykazDyzorow.OSOBA]/[DzienDyzuru]", "header": {"height": 1, "objects": []}}
      ]
    })",
                 R"({"height": 8, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 188, "y2": 1},
      {"type": "text", "x": 100, "y": 2, "width": 49, "height": 5, "text": "Ogółem :", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 150, "y": 2, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.NormaPacjentow)|n0]", "align": "right"},
      {"type": "text", "x": 163, "y": 2, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.PacjenciOgolem)|n0]", "align": "right"},
      {"type": "text", "x": 176, "y": 2, "width": 12, "height": 5, "text": "[SUM(WykazDyzorow.PACJENCIOBSLUZENI)|n0]", "align": "right"}
    ]})");
}

// Builds a boxed set of radio buttons whose ids are the positions in items, so checkedId() can
// index the same array later. checked must be below count. One button is checked from the start
// and the group is exclusive, so checkedId() does not give -1 and the text lookups stay in range.
// The box owns buttons and group; the caller gets the group through the reference.
QGroupBox* Radio(QWidget* parent, const char* title, const char* name, QButtonGroup*& group, const char* const* items,
                 int count, int checked)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(checked)->setChecked(true);
    return box;
}

std::string Tekst(const QString& s) { return s.toStdString(); }

} // namespace

// Builds the conditions and registers the reports without opening data. Without the system data
// module the window is still built, on empty datasets, and Przygotuj refuses the printout.
TprnWykazyZlecen::TprnWykazyZlecen(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnWykazyZlecen");
    setWindowTitle(QStringLiteral("Zlecenia i grafiki pracy lekarzy"));
    DefinitionType = kDefinitionType;
    auto& rights = ActionList()->Params();
    rights.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    rights.WriteAsString("USERRIGHTS", "PRAWO", "ZESTREJESTRACJI");
    rights.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    rights.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    rights.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");

    // Empty datasets under the names the layouts use; the accessors return them while a module is
    // absent, so the report registration below has valid addresses in either case.
    puste_[0].Name = "WykazZlecen";
    puste_[1].Name = "Pacjenci";
    puste_[2].Name = "Firmy";
    puste_[3].Name = "RezerwacjeAparatury";
    puste_[4].Name = "GrafikiPracy";
    puste_[5].Name = "WykazDyzorow";
    if (TdmSystem* system = dmSystem()) {
        system_ = system;
        zlecenia_ = std::make_unique<TdmZlecenia>(*system);
        pacjenci_ = std::make_unique<TdmPacjenci>(*system);
        firmy_ = std::make_unique<TdmFirmy>(*system);
        aparatura_ = std::make_unique<TdmAparaturaMedyczna>(*system);
        grafiki_ = std::make_unique<TdmGrafiki>(*system);
        if (TQelProgram* program = TQelProgram::Current())
            grafiki_->ProgramParams.SetParamText(program->ProgramParams().GetParamText());
        WykazZlecen().AfterScroll = [this](TQelClientDataSet&) { Sledz(); };
    }

    // The conditions, on the template's general page.
    auto* tabs = findChild<QTabWidget*>();
    QWidget* page = tabs ? tabs->widget(0) : this;
    auto* panel = new QWidget(page);
    auto* grid = new QGridLayout(panel);
    int row = 0;
    lblOd = new QLabel(QStringLiteral("Za okres od"), panel);
    deOd = new QDateEdit(QDate::currentDate(), panel);
    deOd->setObjectName("deOd");
    deOd->setCalendarPopup(true);
    UseProgramDateFormat(*deOd);
    lblDo = new QLabel(QStringLiteral("do"), panel);
    deDo = new QDateEdit(QDate::currentDate(), panel);
    deDo->setObjectName("deDo");
    deDo->setCalendarPopup(true);
    UseProgramDateFormat(*deDo);
    grid->addWidget(lblOd, row, 0);
    grid->addWidget(deOd, row, 1);
    grid->addWidget(lblDo, row, 2);
    grid->addWidget(deDo, row++, 3);
    // Adds one line of caption, edit, choose and clear button and moves row on. The edit is
    // read-only because its text merely describes a key held in zaklad_ or osoba_; UstawZaklad and
    // UstawOsobe change key and text together.
    auto edycja = [&](const QString& label, const char* name, QLineEdit*& edit, QToolButton*& choose,
                      QToolButton*& clear, QLabel*& caption) {
        caption = new QLabel(label, panel);
        edit = new QLineEdit(panel);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        choose = new QToolButton(panel);
        choose->setText(QStringLiteral("..."));
        clear = new QToolButton(panel);
        clear->setText(QStringLiteral("X"));
        auto* line = new QHBoxLayout;
        line->addWidget(edit, 1);
        line->addWidget(choose);
        line->addWidget(clear);
        grid->addWidget(caption, row, 0);
        grid->addLayout(line, row++, 1, 1, 3);
    };
    edycja(QStringLiteral("Dozodor"), "edDozodor", edDozodor, btnDozodor, btnDozodorClear, lblDozodor);
    edycja(QStringLiteral("Lekarz/pielęgniarka"), "edOsoba", edOsoba, btnOsoba, btnOsobaClear, lblOsoba);
    connect(btnDozodor, &QToolButton::clicked, this, [this] { RunHandler([this] { WyborZakladu(); }); });
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunHandler([this] { WyborOsoby(); }); });
    connect(btnDozodorClear, &QToolButton::clicked, this, [this] { UstawZaklad(0, {}); });
    connect(btnOsobaClear, &QToolButton::clicked, this, [this] { UstawOsobe(0, {}); });

    // The duty types, as a combo or (duty list) a check list in its place.
    lblTypDyzuru = new QLabel(QStringLiteral("Typ dyżuru"), panel);
    cbTypDyzuru = new QComboBox(panel);
    cbTypDyzuru->setObjectName("cbTypDyzuru");
    // The blank first entry carries an empty code and means that no duty type is chosen.
    cbTypDyzuru->addItem(QString(), QString());
    clbTypyDyzuru = new QListWidget(panel);
    clbTypyDyzuru->setObjectName("clbTypyDyzuru");
    if (TQelProgram* program = TQelProgram::Current()) {
        const ParamSection* typy = program->ProgramParams().FindSection("TypyDyzurow");
        // Both controls are filled from the same section, where the name of a line is the code and
        // its value the shown text; the code travels as item data. A missing section leaves the
        // combo with its blank entry and the check list empty, and lines without a code are
        // skipped.
        for (int i = 0; typy && i < typy->Count(); ++i) {
            const std::string code = Trim(typy->Names(i));
            if (code.empty())
                continue;
            const QString name = QString::fromStdString(typy->ValueFromIndex(i));
            cbTypDyzuru->addItem(name, QString::fromStdString(code));
            auto* item = new QListWidgetItem(name, clbTypyDyzuru);
            item->setData(Qt::UserRole, QString::fromStdString(code));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    grid->addWidget(lblTypDyzuru, row, 0);
    auto* typy = new QVBoxLayout;
    typy->addWidget(cbTypDyzuru);
    typy->addWidget(clbTypyDyzuru);
    grid->addLayout(typy, row++, 1, 1, 3);

    rgStanZlecenia = Radio(panel, "Stan zlecenia", "rgStanZlecenia", stan_, kStany, 9, 1);
    grid->addWidget(rgStanZlecenia, row, 0, 1, 2);
    auto* right = new QVBoxLayout;
    rgPorzadek = Radio(panel, "Porządek", "rgPorzadek", porzadek_, kPorzadki, 2, 0);
    rgRodzajDozodoru = Radio(panel, "Rodzaj dozodoru", "rgRodzajDozodoru", rodzaj_, kRodzaje, 3, 0);
    rgObecnosc = Radio(panel, "Obecność", "rgObecnosc", obecnosc_, kObecnosci, 3, 0);
    right->addWidget(rgPorzadek);
    right->addWidget(rgRodzajDozodoru);
    right->addWidget(rgObecnosc);
    right->addStretch(1);
    grid->addLayout(right, row++, 2, 1, 2);
    chkBrakSkierowania = new QCheckBox(QStringLiteral("Brak / nie dostarczono skierowania"), panel);
    chkBrakSkierowania->setObjectName("chkBrakSkierowania");
    chkDodatkoweDane = new QCheckBox(QStringLiteral("Podłącz dodatkowe dane (pacjent, firma kierująca)"), panel);
    chkDodatkoweDane->setObjectName("chkDodatkoweDane");
    chkDodatkoweDane->setChecked(true);
    chkWgLekarzy = new QCheckBox(QStringLiteral("Według lekarzy"), panel);
    chkWgLekarzy->setObjectName("chkWgLekarzy");
    grid->addWidget(chkBrakSkierowania, row++, 0, 1, 4);
    grid->addWidget(chkDodatkoweDane, row++, 0, 1, 4);
    grid->addWidget(chkWgLekarzy, row++, 0, 1, 4);
    if (auto* box = qobject_cast<QVBoxLayout*>(page->layout()))
        box->insertWidget(1, panel);

    // Person, unit and duty type only for a general printout; the dates and
    // the combo also depend on the kind and follow the state handler.
    actWidocznoscWarunkow = new TQelAction(QString(), ActionList());
    actWidocznoscWarunkow->setObjectName("actWidocznoscWarunkow");
    actWidocznoscWarunkow->SetActionStates("[FORM]\nWYDRUKOGOLNY");
    actWidocznoscWarunkow->SetAlterVisible(true);
    actWidocznoscWarunkow->SetAlterEnabled(false);
    // btnDozodor is not linked, because it also depends on a fixed unit and is set in Install.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDozodor, edDozodor, lblOsoba, edOsoba, btnOsoba, lblTypDyzuru})
        actWidocznoscWarunkow->LinkControl(w);

    // One row per printout: code, caption, layout, the dataset that drives the rows and the object
    // with its conditions, if any. The three order lists share one dataset, and so do the two
    // schedules, so a printout has to reopen it with its own sort order; Przygotuj does this.
    struct Rodzaj {
        const char* kind;
        const char* caption;
        std::string layout;
        TQelClientDataSet* data;
        TQelOpenDataObject* carrier;
    } rodzaje[] = {
        {"WZL", "Wykaz zleceń lekarzy / pielęgniarek", UkladZlecen(false), &WykazZlecen(), &Warunki},
        {"WZP", "Wykaz zapisanych pacjentów", UkladZapisanych(), &WykazZlecen(), nullptr},
        {"APR", "Wykaz zleceń z wykazem aparatury", UkladZlecen(true), &WykazZlecen(), &Warunki},
        {"GRO", "Grafiki pracy w układzie osobowym", UkladGrafikow(true), &GrafikiPracy(), &WarunkiGrafiku},
        {"GRZ", "Grafiki pracy w układzie dozodorów", UkladGrafikow(false), &GrafikiPracy(), nullptr},
        {"DZO", "Dyżury pracy w układzie osobowym", UkladDyzurow(), &WykazDyzorow(), &Warunki},
    };
    for (Rodzaj& r : rodzaje) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kind;
        report->Caption = r.caption;
        report->Report = r.layout;
        report->MainDataSet = r.data;
        report->Carrier = r.carrier;
        report->StandardVisible = true;
        report->SqlVisible = false;
        // A copy for the handler, which runs after the local table is gone.
        const std::string kind = r.kind;
        report->OnBegin = [this, kind](TQelReport&) { Przygotuj(kind); };
        AddReport(std::move(report));
    }
    for (QAbstractButton* b : porzadek_->buttons())
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateFormState(); });
    connect(chkWgLekarzy, &QCheckBox::toggled, this, [this] { UpdateFormState(); });
}

// The picker forms go first, then the scroll handler is removed so that nothing in the teardown
// can reach Sledz while its modules disappear. The modules are freed in the reverse of the order
// they were made in.
TprnWykazyZlecen::~TprnWykazyZlecen()
{
    ReleaseForm(skZaklady);
    ReleaseForm(skOsoby);
    // Errors of the modules going are of no use to anyone now.
    try {
        WykazZlecen().AfterScroll = nullptr;
        grafiki_.reset();
        aparatura_.reset();
        firmy_.reset();
        pacjenci_.reset();
        zlecenia_.reset();
    } catch (...) {
    }
}

// These accessors give the module's own dataset or the empty one kept for it, so callers get a
// valid reference and test Active() instead of a pointer.
TQelClientDataSet& TprnWykazyZlecen::WykazZlecen() { return zlecenia_ ? zlecenia_->WykazZlecen : puste_[0]; }
TQelClientDataSet& TprnWykazyZlecen::Pacjenci() { return pacjenci_ ? pacjenci_->Pacjenci : puste_[1]; }
TQelClientDataSet& TprnWykazyZlecen::Firmy() { return firmy_ ? static_cast<TQelClientDataSet&>(firmy_->Firmy) : puste_[2]; }
TQelClientDataSet& TprnWykazyZlecen::RezerwacjeAparatury()
{
    return aparatura_ ? aparatura_->RezerwacjeAparatury : puste_[3];
}
TQelClientDataSet& TprnWykazyZlecen::GrafikiPracy() { return grafiki_ ? grafiki_->GrafikiPracy : puste_[4]; }
TQelClientDataSet& TprnWykazyZlecen::WykazDyzorow() { return grafiki_ ? grafiki_->WykazDyzorow : puste_[5]; }

// The ids are positions in the text arrays above: 0 to 8 for the state, 0 to 2 for kind and
// presence, 0 or 1 for the order.
int TprnWykazyZlecen::StanZlecenia() const { return stan_->checkedId(); }
int TprnWykazyZlecen::RodzajDozodoru() const { return rodzaj_->checkedId(); }
int TprnWykazyZlecen::Obecnosc() const { return obecnosc_->checkedId(); }
int TprnWykazyZlecen::Porzadek() const { return porzadek_->checkedId(); }
// The setters need an id from that range; for another one button() returns null.
void TprnWykazyZlecen::UstawStanZlecenia(int i) { stan_->button(i)->setChecked(true); }
void TprnWykazyZlecen::UstawRodzajDozodoru(int i) { rodzaj_->button(i)->setChecked(true); }
void TprnWykazyZlecen::UstawObecnosc(int i) { obecnosc_->button(i)->setChecked(true); }
void TprnWykazyZlecen::UstawPorzadek(int i) { porzadek_->button(i)->setChecked(true); }

// Sets the key and its text together and refreshes the form state, which shows or hides the clear
// button. A key of 0 or less clears both: -5 with a name gives key 0 and an empty edit.
void TprnWykazyZlecen::UstawZaklad(std::int64_t klucz, const std::string& nazwa)
{
    zaklad_ = klucz > 0 ? klucz : 0;
    edDozodor->setText(zaklad_ > 0 ? QString::fromStdString(nazwa) : QString());
    UpdateFormState();
}

void TprnWykazyZlecen::UstawOsobe(std::int64_t klucz, const std::string& opis)
{
    osoba_ = klucz > 0 ? klucz : 0;
    edOsoba->setText(osoba_ > 0 ? QString::fromStdString(opis) : QString());
    UpdateFormState();
}

// Opens the unit picker modally; it answers through the fields of wybor. A cancelled dialog or a
// key not above 0 leaves the present choice as it was. The form is held in skZaklady and released
// in the destructor.
void TprnWykazyZlecen::WyborZakladu()
{
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.args = {Arg(std::string("P"))};
    options.paramObject = &wybor;
    if (ExecuteForm(skZaklady, options) && wybor.IntOf("KLUCZ") > 0)
        UstawZaklad(wybor.IntOf("klucz"), wybor.TextOf("nazwa"));
}

void TprnWykazyZlecen::WyborOsoby()
{
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.args = {Arg(false), Arg(true), Arg(std::string("L"))};
    options.paramObject = &wybor;
    if (ExecuteForm(skOsoby, options) && wybor.IntOf("KLUCZ") > 0)
        UstawOsobe(wybor.IntOf("klucz"), wybor.TextOf("nazwisko") + " " + wybor.TextOf("imie"));
}

// Reads the arguments: 0 the offered kinds, 1 a duty, 2 a unit, 3 the unit's name. With duty 0 the
// printout is general and the conditions are open to the user; otherwise it belongs to that duty.
// The dataset states are set once, before a printout opens the data.
void TprnWykazyZlecen::Install()
{
    const bool first = !Installed();
    if (first) {
        Warunki.SetState("DRUKZLECENLEKARZY");
        Warunki.FieldByName("WydrukGrafikowLekarzy").SetAsBoolean(true);
        WarunkiGrafiku.FieldByName("GrafikiPrzychodni").SetAsBoolean(true);
        WykazZlecen().GetQelDataSetCustomState().WriteAsBoolean("PACJENT", "PELNEDANE", true);
        Pacjenci().GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        Pacjenci().GetQelDataSetCustomState().WriteAsBoolean("DODSTAN", "VOVAREVARED", true);
    }
    dyzur_ = ArgsAsInteger(1);
    Warunki.FieldByName("DyzurGrafiku").SetAsInteger(dyzur_);
    SetFormState("WYDRUKOGOLNY", dyzur_ == 0);
    // The template reads arguments 1 and 2 as its extra key; here they are a
    // duty and a unit, so it sees the offered kinds only.
    const Args own = Arguments();
    // The arguments are swapped only for the base call and put back on both ways out, since the
    // lines below still read the unit and its name from them.
    SetArguments({Arg(ArgsAsString(0))});
    try {
        TqelReportForm::Install();
    } catch (...) {
        SetArguments(own);
        throw;
    }
    SetArguments(own);
    // A unit given by the caller is fixed: its choose and clear buttons are hidden, and
    // ZapiszWarunki sends -1 in place of the unit kind. A value of 0 or less counts as no fixed
    // unit.
    zakladStaly_ = ArgsAsInteger(2) > 0 ? ArgsAsInteger(2) : 0;
    if (zakladStaly_ > 0)
        UstawZaklad(zakladStaly_, ArgsAsString(3));
    btnDozodor->setVisible(zakladStaly_ == 0 && dyzur_ == 0);
    sledzenie_ = false;
    UpdateFormState();
}

// Following the order list stops here until Przygotuj has opened the data for the selected
// printout.
void TprnWykazyZlecen::ShowSelectedReport()
{
    sledzenie_ = false;
    UpdateFormState();
}

void TprnWykazyZlecen::ActionListQelTestForm()
{
    TqelReportForm::ActionListQelTestForm();
    SetFormState("WYDRUKOGOLNY", dyzur_ == 0);
    if (Installed())
        Widocznosc();
}

// Shows the conditions that matter for the selected kind. Some hidden controls also drop out of
// the printed text and the sorting, since OpisWarunkow and Przygotuj ask whether they are visible.
// For instance GRO in a general printout without a fixed unit shows the unit kind and the duty
// type combo but no dates and no order state, while DZO shows the dates, the check list and the
// presence.
void TprnWykazyZlecen::Widocznosc()
{
    const std::string k = GetReportType();
    const bool ogolny = dyzur_ == 0;
    btnDozodorClear->setVisible(zaklad_ > 0 && zakladStaly_ == 0 && ogolny);
    btnOsobaClear->setVisible(osoba_ > 0 && ogolny);
    const bool zlecenia = Jest(k, {"WZL", "WZP", "APR"});
    rgPorzadek->setVisible(zlecenia);
    rgStanZlecenia->setVisible(zlecenia);
    chkDodatkoweDane->setVisible(zlecenia);
    chkBrakSkierowania->setVisible(zlecenia);
    chkWgLekarzy->setVisible(k == "WZP");
    const bool okres = ogolny && Jest(k, {"WZL", "WZP", "APR", "DZO"});
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, deOd, lblDo, deDo})
        w->setVisible(okres);
    rgRodzajDozodoru->setVisible(Jest(k, {"GRO", "GRZ", "DZO"}) && zakladStaly_ == 0);
    cbTypDyzuru->setVisible(ogolny && k != "DZO");
    clbTypyDyzuru->setVisible(k == "DZO");
    rgObecnosc->setVisible(k == "DZO");
}

// Copies the conditions into Warunki and WarunkiGrafiku, whether or not the controls are visible;
// the two objects name several of the same things differently. Przygotuj calls it before opening
// data, so the modules see the current choice.
void TprnWykazyZlecen::ZapiszWarunki()
{
    auto dzien = [](const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); };
    Warunki.FieldByName("data_pocz").SetAsDateTime(dzien(deOd->date()));
    Warunki.FieldByName("data_kon").SetAsDateTime(dzien(deDo->date()));
    const std::string zaklad = Tekst(edDozodor->text()), osoba = Tekst(edOsoba->text());
    const std::string typ = Tekst(cbTypDyzuru->currentData().toString());
    const std::string opisTypu = Tekst(cbTypDyzuru->currentText());
    const std::string rodzaj = kRodzaje[RodzajDozodoru()];
    for (TQelOpenDataObject* o : {&Warunki, &WarunkiGrafiku}) {
        o->FieldByName("ZakladGrafiku").SetAsInteger(zaklad_);
        o->FieldByName("OsobaGrafiku").SetAsInteger(osoba_);
        o->FieldByName("OpisRodzGab").SetAsString(rodzaj);
        // -1 replaces the kind when the unit is fixed, as the radio box is hidden then and the
        // user cannot set it.
        o->FieldByName("RodzajDozodoruGafiku").SetAsInteger(zakladStaly_ > 0 ? -1 : RodzajDozodoru());
    }
    Warunki.FieldByName("OpisZakladu").SetAsString(zaklad);
    WarunkiGrafiku.FieldByName("OpisZakladuGrafiku").SetAsString(zaklad);
    Warunki.FieldByName("OpisOsoby").SetAsString(osoba);
    WarunkiGrafiku.FieldByName("OpisOsobyGrafiku").SetAsString(osoba);
    Warunki.FieldByName("TypDyzuru").SetAsString(typ);
    Warunki.FieldByName("OpisTypuDyzuru").SetAsString(opisTypu);
    WarunkiGrafiku.FieldByName("TypDyzuruGrafiku").SetAsString(typ);
    WarunkiGrafiku.FieldByName("OpisTypuDyzuruGrafiku").SetAsString(opisTypu);
    Warunki.FieldByName("StanZlecenia").SetAsInteger(StanZlecenia());
    Warunki.FieldByName("OpisStanuZlecenia").SetAsString(kStany[StanZlecenia()]);
    Warunki.FieldByName("BrakSkierowania").SetAsBoolean(chkBrakSkierowania->isChecked());
    // Builds two parallel lists of the ticked types: codes joined with a semicolon for the
    // condition, texts joined with a comma for people to read. With codes A and B ticked typy is
    // A;B; with none ticked both strings are empty.
    std::string typy, opisTypow;
    for (int i = 0; i < clbTypyDyzuru->count(); ++i)
        if (QListWidgetItem* item = clbTypyDyzuru->item(i); item->checkState() == Qt::Checked) {
            typy += (typy.empty() ? "" : ";") + Tekst(item->data(Qt::UserRole).toString());
            opisTypow += (opisTypow.empty() ? "" : ", ") + Tekst(item->text());
        }
    Warunki.FieldByName("WykazTypowDyzuru").SetAsString(typy);
    Warunki.FieldByName("OpisTypow").SetAsString(opisTypow);
    Warunki.FieldByName("ObecnoscNaDyzurze").SetAsInteger(Obecnosc());
    Warunki.FieldByName("OpisObecnosci").SetAsString(kObecnosci[Obecnosc()]);
    Warunki.FieldByName("DyzurGrafiku").SetAsInteger(dyzur_);
}

// Composes the two printed lines of conditions. WarunekOkresu is written for the kinds with dates
// and stays untouched for GRO and GRZ, whose title does not print it. WarunekZakresu is replaced
// as a whole, so Przygotuj adds the order state after this call.
void TprnWykazyZlecen::OpisWarunkow()
{
    const std::string k = GetReportType();
    const std::string format = TQelProgram::Current() ? TQelProgram::Current()->DisplayDateFormat() : "yyyy-mm-dd";
    auto dzien = [](const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); };
    if (Jest(k, {"WZL", "WZP", "APR", "DZO"}))
        WarunekOkresu = "od " + FormatDateTime(format, dzien(deOd->date())) + "  -  do " +
                        FormatDateTime(format, dzien(deDo->date()));
    std::string z = rgRodzajDozodoru->isVisible() ? kRodzaje[RodzajDozodoru()] : "";
    // Skips empty parts and puts a comma only where something stands before: Diagnostyka, an empty
    // unit and a person X give "Diagnostyka, X".
    auto dodaj = [&z](const std::string& text) {
        if (!text.empty())
            z += (z.empty() ? "" : ", ") + text;
    };
    dodaj(Tekst(edDozodor->text()));
    dodaj(Tekst(edOsoba->text()));
    if (chkBrakSkierowania->isVisible() && chkBrakSkierowania->isChecked())
        dodaj("Brak / nie dostarczono skierowania");
    // The duty list has its own check list of types, so it prints the ticked ones, and the
    // presence unless that is Wszystko (0); the other kinds print the single type of the combo.
    if (k != "DZO") {
        dodaj(Tekst(cbTypDyzuru->currentText()));
    } else {
        for (int i = 0; i < clbTypyDyzuru->count(); ++i)
            if (clbTypyDyzuru->item(i)->checkState() == Qt::Checked)
                dodaj(Tekst(clbTypyDyzuru->item(i)->text()));
        if (Obecnosc() != 0)
            dodaj(kObecnosci[Obecnosc()]);
    }
    WarunekZakresu = z;
}

// Runs as OnBegin of each report: stores the conditions, describes them, opens the data for the
// kind and, for the order lists, turns on the following of the current row.
void TprnWykazyZlecen::Przygotuj(const std::string& kind)
{
    // The modules are created together, so this one pointer answers for all of them.
    if (!zlecenia_)
        throw Error("Brak połączenia z bazą danych");
    ZapiszWarunki();
    // Following is off while the list is closed, sorted and opened, so that scrolling in between
    // loads no details. Setting firma_ to -1 keeps a company remembered from an earlier run from
    // being taken as loaded.
    sledzenie_ = false;
    firma_ = -1;
    const bool alfabetycznie = Porzadek() == 1;
    const std::string stan = StanZlecenia() != 0 ? kStany[StanZlecenia()] : "";
    if (kind == "WZL" || kind == "APR") {
        // Only the state goes into this line, since the layout prints unit and duty type itself
        // from OpisZakladu and OpisTypuDyzuru.
        WarunekZakresu = stan;
        WykazZlecen().Close();
        // The sort begins with the addressee and the duty because the layout groups by them. The
        // alphabetic choice therefore orders patients only inside one duty.
        WykazZlecen().SetIndexFieldNames(alfabetycznie ? "DO_OSOBYNAZWISKO;DO_OSOBYIMIE;DYZUR;NAZWISKO;IMIE;NA_KIEDY"
                                                       : "DO_OSOBYNAZWISKO;DO_OSOBYIMIE;DYZUR;NA_KIEDY");
        zlecenia_->WykazZlecenOtworz(Warunki);
    } else if (kind == "WZP") {
        OpisWarunkow();
        if (!stan.empty())
            WarunekZakresu += ", " + stan;
        // Sorting by doctor comes before the chosen order: ticked and alphabetic gives
        // DO_OSOBYNAZWISKO;DO_OSOBYIMIE;NAZWISKO;IMIE;NA_KIEDY. No group header depends on it.
        const bool wgLekarzy = chkWgLekarzy->isVisible() && chkWgLekarzy->isChecked();
        const std::string czas = alfabetycznie ? "NAZWISKO;IMIE;NA_KIEDY" : "NA_KIEDY;NAZWISKO;IMIE";
        WykazZlecen().Close();
        WykazZlecen().SetIndexFieldNames(wgLekarzy ? "DO_OSOBYNAZWISKO;DO_OSOBYIMIE;" + czas : czas);
        zlecenia_->WykazZlecenOtworz(Warunki);
    } else if (kind == "GRO" || kind == "GRZ") {
        OpisWarunkow();
        const bool osobowy = kind == "GRO";
        // The query order and the local index follow the same sequence, and both start with what
        // the layout groups by: person, TT_NAZWA, day, or unit, TT_NAZWA, day. Change them
        // together with the conditions in UkladGrafikow.
        WarunkiGrafiku.FieldByName("OrderGrafiku")
            .SetAsString(osobowy ? "OS.Nazwisko, OS.Imie, TT.Nazwa, DD.Dzien, DD.Godz_od"
                                 : "ZK.Nazwa, TT.Nazwa, DD.Dzien, DD.Godz_od, OS.Nazwisko, OS.Imie");
        GrafikiPracy().Close();
        GrafikiPracy().SetIndexFieldNames(osobowy ? "NAZWISKO;IMIE;TT_NAZWA;DZIEN;GODZ_OD"
                                                  : "ZK_NAZWA;TT_NAZWA;DZIEN;GODZ_OD;NAZWISKO;IMIE");
        grafiki_->GrafikiPracyOtworz(WarunkiGrafiku);
    } else if (kind == "DZO") {
        OpisWarunkow();
        // No index is set here, so the grouping by person depends on the order in which the module
        // delivers the rows.
        grafiki_->WykazGrafikowOtworz(Warunki);
    }
    if (Jest(kind, {"WZL", "WZP", "APR"})) {
        // The detail data a layout may print beside the list.
        Engine().AddDataSet("Pacjenci", &Pacjenci());
        Engine().AddDataSet("Firmy", &Firmy());
        Engine().AddDataSet("RezerwacjeAparatury", &RezerwacjeAparatury());
        // Following starts only after the data is open. Sledz is also called directly, so the
        // details of the first row are there whether or not First() caused a scroll event.
        sledzenie_ = true;
        if (WykazZlecen().Active() && !WykazZlecen().IsEmpty()) {
            WykazZlecen().First();
            Sledz();
        }
    }
}

// Loads the data that belongs to the current order. It hangs on AfterScroll, so it can be called
// at any move; without following, install or a current row it does nothing.
void TprnWykazyZlecen::Sledz()
{
    if (!sledzenie_ || !Installed() || !WykazZlecen().Active() || WykazZlecen().IsEmpty())
        return;
    const std::string k = GetReportType();
    if (chkDodatkoweDane->isChecked()) {
        const std::int64_t pacjent = WykazZlecen().FieldByName("PACJENT").AsInteger();
        // An order without a patient closes the patients, otherwise the previous row's patient
        // would stay beside it.
        if (pacjent > 0)
            pacjenci_->SetKluczPacjenta(pacjent);
        else
            Pacjenci().Close();
        if (k == "WZL" || k == "WZP") {
            const std::int64_t firma = WykazZlecen().FieldByName("SKR_FIRMA").AsInteger();
            // Consecutive rows of the same company need one load: keys 7, 7, 9 cause two calls.
            // firma_ is set after the call, so a load that throws is not remembered as done.
            if (firma != firma_ || !Firmy().Active()) {
                firmy_->SetKluczFirmy(firma);
                firma_ = firma;
            }
        }
    }
    // The detail band of this layout needs the reservations of the current order even when the
    // additional data is switched off.
    if (k == "APR")
        aparatura_->RezerwacjeAparaturyOtworz(0, 0, WykazZlecen().FieldByName("KLUCZ").AsInteger());
}

// Answers for the computed names in the layouts. A known name sets handled even when there is no
// value, so the field prints empty; an unknown name leaves both outputs alone.
void TprnWykazyZlecen::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    auto czas = [&](TQelClientDataSet& ds, const char* field, const char* format) {
        handled = true;
        value = ds.Active() && !ds.IsEmpty() && !ds.FieldByName(field).IsNull()
                    ? Variant(FormatDateTime(format, ds.FieldByName(field).AsDateTime()))
                    : Variant(std::string());
    };
    if (name == "LpWiersza") {
        handled = true;
        value = Variant(static_cast<std::int64_t>(WykazZlecen().RecNo()));
    } else if (name == "DataZlecenia") {
        czas(WykazZlecen(), "NA_KIEDY", "dd mmmm yyyy");
    } else if (name == "GodzZlecenia") {
        czas(WykazZlecen(), "NA_KIEDY", "hh:mm");
    } else if (name == "TerminZlecenia") {
        czas(WykazZlecen(), "NA_KIEDY", "dd.mm.yyyy HH:nn");
    } else if (name == "GodzRezerwacji") {
        czas(RezerwacjeAparatury(), "DATA_OD", "hh:mm");
    } else if (name == "DzienDyzuru") {
        czas(WykazDyzorow(), "DATA_OD", "dd-mm-yyyy");
    } else if (name == "OdDyzuru") {
        czas(WykazDyzorow(), "DATA_OD", "hh:mm");
    } else if (name == "DoDyzuru") {
        czas(WykazDyzorow(), "DATA_DO", "hh:mm");
    } else if (name == "DzienGrafiku") {
        handled = true;
        // A closed dataset counts as day 0, and a day outside 1 to 7 prints as empty.
        const std::int64_t d = GrafikiPracy().Active() ? GrafikiPracy().FieldByName("DZIEN").AsInteger() : 0;
        value = Variant(std::string(d >= 1 && d <= 7 ? kDni[d] : ""));
    } else if (name == "OdGrafiku") {
        czas(GrafikiPracy(), "GODZ_OD", "hh:mm");
    } else if (name == "DoGrafiku") {
        handled = true;
        TQelClientDataSet& g = GrafikiPracy();
        // The end is added up from start and length, both as fractions of a day: 08:00 and 07:30
        // are 0.3333 + 0.3125 = 0.6458, printed as 15:30. A span over midnight, 22:00 and 08:00,
        // gives 1.25 and prints as 06:00, with no sign of the next day.
        value = g.Active() && !g.IsEmpty()
                    ? Variant(FormatDateTime("hh:mm", g.FieldByName("GODZ_OD").AsDateTime() +
                                                          g.FieldByName("ILOSC_GODZ").AsDateTime()))
                    : Variant(std::string());
    }
}

} // namespace qel
