/*
 * Builds the form that prints two NFZ declaration reports, the patient list (WKZ) and the age
 * summary (PDS), from one shared set of conditions. The constructor makes the controls and the two
 * report definitions without touching the database; Install then creates the data modules,
 * attaches the datasets to the reports and fills the lists that need a dictionary or a query. When
 * a report starts, its Begin handler writes the controls into warunki_, sets the custom state of
 * the shared WykazDeklaracjiNFZ dataset and opens it, in that order. The summary then totals that
 * dataset into podsumowanie_. A click on a patient in the previewed list goes back to the opener
 * through OnNotModalOK.
 */
#include "prnDeklaracjeNFZ.h"

#include "QelConditionQuery.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelLanguage.h"
#include "QelPostepOkna.h"
#include "QelProgram.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "TestyNFZ.h"
#include "dDataBase.h"
#include "dDeklaracjeNFZ.h"
#include "dSystem.h"
#include "dZestawieniaDeklaracjiNFZ.h"
#include "dZmianyDeklaracjiNFZ.h"
#include "sFirmy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace qel {

namespace {

// The position in this table is the value stored as TypListyDeklaracji, so the order matters.
// Index 4, the school-medicine list, is also tested by number in Widocznosc, ZapiszWarunki and
// OpisWarunkow; inserting an entry before it would move the school conditions to another list.
const char* const kRodzajeList[] = {"Wszystkie",        "Lekarze",          "Pielęgniarki", "Położne",
                                    "Medycyna szkolna", "Op.pac.z cukrzycą", "Op.pac.z HIV"};
// Fallback month names, read as kMiesiace[m - 1]. Install replaces a name when the "Miesiace"
// dictionary has an entry for that month.
const char* const kMiesiace[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",      "Czerwiec",
                                 "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
// Sort orders that WykazBegin puts into the "Order" condition for the list. The DK prefix has to
// agree with the alias in the query that receives it. Number and version come last, so several
// declarations of one patient stay in a fixed sequence.
constexpr const char* kWgNazwiska = " DK.Nazwisko, DK.Imie, DK.Numer, DK.Wersja";
constexpr const char* kWgUrodzenia = " DK.DataUrodzenia, DK.Nazwisko, DK.Imie, DK.Numer, DK.Wersja";

// The page frame both reports share: the clinic, the title and the
// conditions above the data.
std::string Uklad(const std::string& nazwa, const std::string& tytul, const std::string& dane,
                  const std::string& podsumowanie)
{
    // The JSON is glued together from raw text with no escaping. The name and the title must
    // therefore hold no quote or backslash, while the data and summary arguments must each be a
    // complete JSON object, since they stand directly after their keys. The WarunekZakresu
    // variable starts empty; OpisWarunkow composes the text under the same name.
    return R"({
  "name": ")" + nazwa + R"(",
  "page": {"size": "A4", "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 8},
  "variables": {"WarunekZakresu": ""},
  "bands": {
    "pageHeader": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 120, "height": 5, "text": "[Właściciel.NAZWA1]"},
      {"type": "text", "x": 130, "y": 0, "width": 60, "height": 5, "text": "[DATE]", "align": "right"},
      {"type": "line", "x": 0, "y": 5.5, "x2": 190, "y2": 5.5}
    ]},
    "title": {"height": 30, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 190, "height": 4, "text": "[Właściciel.NAZWA2]"},
      {"type": "text", "x": 0, "y": 4, "width": 190, "height": 4, "text": "[Właściciel.NAZWA3]"},
      {"type": "text", "x": 0, "y": 8, "width": 190, "height": 4, "text": "[Właściciel.ADRES]"},
      {"type": "text", "x": 0, "y": 13, "width": 190, "height": 7, "text": ")" + tytul +
           R"(", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 20, "width": 190, "height": 9, "text": "[WarunekZakresu]", "align": "center", "wrap": true}
    ]},
    "masterData": )" + dane + R"(,
    "summary": )" + podsumowanie + R"(,
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 190, "height": 5, "text": "[PAGE]/[PAGES]", "align": "center"}
    ]}
  }
})";
}

// The list layout: one line per declaration, with a running number and a closing count.
std::string UkladWykazu()
{
    // The column captions sit in the header of a group whose condition is the constant "1", so it
    // never changes between rows. Captions and data cells repeat the same x and width, for example
    // 56 and 23 for PESEL, and must be moved together. The tags on the name and PESEL cells carry
    // the PACJENT key that KlikPacjenta parses. PoczatekDeklaracji and KoniecDeklaracji are not
    // dataset fields: ReportGetValue supplies them.
    return Uklad("Wykaz deklaracji NFZ", "Wykaz deklaracji pacjentów", R"({
      "dataset": "WykazDeklaracji", "height": 5, "objects": [
        {"type": "text", "x": 0, "y": 0, "width": 8, "height": 5, "text": "[LINE]", "align": "right"},
        {"type": "text", "x": 9, "y": 0, "width": 46, "height": 5, "text": "[WykazDeklaracji.NazwiskoImie]", "tag": "[WykazDeklaracji.PACJENT]"},
        {"type": "text", "x": 56, "y": 0, "width": 23, "height": 5, "text": "[WykazDeklaracji.PESEL]", "tag": "[WykazDeklaracji.PACJENT]"},
        {"type": "text", "x": 80, "y": 0, "width": 38, "height": 5, "text": "[WykazDeklaracji.OSOBYNAZWIMIE]"},
        {"type": "text", "x": 119, "y": 0, "width": 19, "height": 5, "text": "[PoczatekDeklaracji]"},
        {"type": "text", "x": 139, "y": 0, "width": 12, "height": 5, "text": "[WykazDeklaracji.NUMER]", "align": "right"},
        {"type": "text", "x": 152, "y": 0, "width": 19, "height": 5, "text": "[WykazDeklaracji.OpisListy]"},
        {"type": "text", "x": 172, "y": 0, "width": 18, "height": 5, "text": "[KoniecDeklaracji]"}
      ],
      "groups": [
        {"condition": "1", "header": {"height": 6, "objects": [
          {"type": "text", "x": 0, "y": 0, "width": 8, "height": 5, "text": "Lp", "align": "right", "font": {"bold": true}},
          {"type": "text", "x": 9, "y": 0, "width": 46, "height": 5, "text": "Nazwisko i imię", "font": {"bold": true}},
          {"type": "text", "x": 56, "y": 0, "width": 23, "height": 5, "text": "PESEL", "font": {"bold": true}},
          {"type": "text", "x": 80, "y": 0, "width": 38, "height": 5, "text": "Opiekun", "font": {"bold": true}},
          {"type": "text", "x": 119, "y": 0, "width": 19, "height": 5, "text": "Początek", "font": {"bold": true}},
          {"type": "text", "x": 139, "y": 0, "width": 12, "height": 5, "text": "Numer", "align": "right", "font": {"bold": true}},
          {"type": "text", "x": 152, "y": 0, "width": 19, "height": 5, "text": "Lista", "font": {"bold": true}},
          {"type": "text", "x": 172, "y": 0, "width": 18, "height": 5, "text": "Koniec", "font": {"bold": true}},
          {"type": "line", "x": 0, "y": 5.5, "x2": 190, "y2": 5.5}
        ]}}
      ]
    })",
                 R"({"height": 7, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 190, "y2": 1},
      {"type": "text", "x": 100, "y": 2, "width": 90, "height": 5, "text": "Razem deklaracji : [COUNT()]", "align": "right", "font": {"bold": true}}
    ]})");
}

// The summary layout: one line per age group with its count, grouped by list and then by the
// chosen object.
std::string UkladPodsumowania()
{
    // The outer group breaks on LISTA and prints a subtotal in its footer; the inner one breaks on
    // Poziom1 and has just a heading. Rows must arrive already sorted by these two fields,
    // otherwise a heading would be repeated and a subtotal split. The same SUM expression stands
    // in the LISTA footer and in the summary band, where it is captioned as the grand total.
    return Uklad("Podsumowanie deklaracji", "Podsumowanie deklaracji", R"({
      "dataset": "PodsumowanieDeklaracji", "height": 5, "objects": [
        {"type": "text", "x": 12, "y": 0, "width": 120, "height": 5, "text": "[PodsumowanieDeklaracji.GrupaWiekowa]"},
        {"type": "text", "x": 140, "y": 0, "width": 25, "height": 5, "text": "[PodsumowanieDeklaracji.Ilosc|n0]", "align": "right"}
      ],
      "groups": [
        {"condition": "[PodsumowanieDeklaracji.LISTA]",
         "header": {"height": 8, "objects": [
           {"type": "text", "x": 0, "y": 1, "width": 190, "height": 6, "text": "[PodsumowanieDeklaracji.OpisListy]", "font": {"bold": true}, "fill": "#e8e8e8"}
         ]},
         "footer": {"height": 7, "objects": [
           {"type": "line", "x": 140, "y": 0.5, "x2": 165, "y2": 0.5},
           {"type": "text", "x": 60, "y": 1, "width": 79, "height": 5, "text": "Razem [PodsumowanieDeklaracji.OpisListy] :", "align": "right", "font": {"bold": true}},
           {"type": "text", "x": 140, "y": 1, "width": 25, "height": 5, "text": "[SUM(PodsumowanieDeklaracji.Ilosc)|n0]", "align": "right", "font": {"bold": true}}
         ]}},
        {"condition": "[PodsumowanieDeklaracji.Poziom1]",
         "header": {"height": 6, "objects": [
           {"type": "text", "x": 4, "y": 0.5, "width": 186, "height": 5, "text": "[PodsumowanieDeklaracji.OpisObiektu]  [PodsumowanieDeklaracji.Szkoly_pelny_typ]", "font": {"italic": true}}
         ]}}
      ]
    })",
                 R"({"height": 8, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 190, "y2": 1},
      {"type": "text", "x": 60, "y": 2, "width": 79, "height": 5, "text": "Ogółem :", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 140, "y": 2, "width": 25, "height": 5, "text": "[SUM(PodsumowanieDeklaracji.Ilosc)|n0]", "align": "right", "font": {"bold": true}}
    ]})");
}

// Gives the date with no time part, so the condition compares whole days.
TDateTime Dzien(const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); }

// Turns a null key into 0. Widocznosc and ZapiszWarunki thus share one meaning of "nothing
// chosen", and a real key is expected to be above 0.
std::int64_t Klucz(const TQelButtonedEdit* edit)
{
    return edit->KeyValue().IsNull() ? 0 : edit->KeyValue().AsInteger();
}

// QString to UTF-8, the encoding of the std::string texts here, which hold Polish letters.
std::string Tekst(const QString& s) { return s.toStdString(); }

// Makes a tick list in which the user reads "key=text" while the bare key is kept in Qt::UserRole.
// Zaznaczone reads the key from that role, so an item added elsewhere must set it as well. The
// list belongs to the page passed in, the items to the list, and an empty vector gives an empty
// list to be filled later.
QListWidget* ListaKontrolna(QWidget* strona, const char* nazwa, const std::vector<DictionaryItem>& pozycje)
{
    auto* lista = new QListWidget(strona);
    lista->setObjectName(nazwa);
    for (const DictionaryItem& p : pozycje) {
        auto* item = new QListWidgetItem(QString::fromStdString(p.key + "=" + p.text), lista);
        item->setData(Qt::UserRole, QString::fromStdString(p.key));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return lista;
}

// The "+" and "-" buttons of a check list: all or none ticked.
QHBoxLayout* PrzyciskiListy(QWidget* strona, QListWidget* lista)
{
    // The layout has no parent yet; the caller must add it to the page's own layout, which then
    // takes ownership.
    auto* l = new QHBoxLayout;
    for (const auto& [napis, stan] : {std::pair{"+", Qt::Checked}, std::pair{"-", Qt::Unchecked}}) {
        auto* b = new QPushButton(QString::fromUtf8(napis), strona);
        b->setMaximumWidth(40);
        // The list is the connection's context object, so the handler goes away with it and cannot
        // run on a deleted list. The state is copied into the lambda because the loop variable is
        // gone by the time of the click.
        QObject::connect(b, &QPushButton::clicked, lista, [lista, stan = stan] {
            for (int i = 0; i < lista->count(); ++i)
                lista->item(i)->setCheckState(stan);
        });
        l->addWidget(b);
    }
    l->addStretch(1);
    return l;
}

// The ticked keys joined by ";" and their texts by ", ".
std::pair<std::string, std::string> Zaznaczone(const QListWidget* lista)
{
    // Both strings grow in step, with a separator put in front of each entry but the first. With
    // items "A=x" and "C=z" ticked the result is "A;C" and "A=x, C=z"; with nothing ticked both
    // are empty.
    std::string kody, opisy;
    for (int i = 0; i < lista->count(); ++i)
        if (const QListWidgetItem* item = lista->item(i); item->checkState() == Qt::Checked) {
            kody += (kody.empty() ? "" : ";") + Tekst(item->data(Qt::UserRole).toString());
            opisy += (opisy.empty() ? "" : ", ") + Tekst(item->text());
        }
    return {kody, opisy};
}

// The NFZ check codes that apply to declarations, as "code=message" lines.
std::vector<DictionaryItem> KodyBledowDeklaracji()
{
    // The check list arrives as one text with a code on each line. Blank lines, such as the one
    // after a final line break, are dropped so that they do not turn into empty items to tick.
    std::vector<std::string> linie;
    for (const std::string& linia : SplitString(WykazBledowNFZ("", "DK"), "\n"))
        if (!Trim(linia).empty())
            linie.push_back(linia);
    return ParseDictionaryLines(linie);
}

} // namespace

// Everything here works without a connection. Anything that needs dm_, wybory_ or a dictionary
// waits for Install.
TprnDeklaracjeNFZ::TprnDeklaracjeNFZ(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnDeklaracjeNFZ");
    setWindowTitle(QStringLiteral("Zestawienia deklaracji NFZ"));
    DefinitionType = kDefinitionType;
    // The parameters name the right that governs this form: tab MEDYCYNA, right PRNDEKLARACJE.
    // They are written before the form is installed or shown.
    auto& prawa = ActionList()->Params();
    prawa.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    prawa.WriteAsString("USERRIGHTS", "PRAWO", "PRNDEKLARACJE");
    prawa.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    prawa.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    prawa.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    ActionList()->Info = "DKL";
    // One carrier serves both reports. It must exist before the loop below, which hands its raw
    // pointer to each report, and it must live as long as they do.
    warunki_ = std::make_unique<TQelOpenDataObject>();
    UtworzPodsumowanieDeklaracji(podsumowanie_);
    pusty_.Name = "WykazDeklaracji";

    // The template's tabs: the general conditions first, then ours.
    for (QTabWidget* t : findChildren<QTabWidget*>())
        if (t->count() > 0 && t->tabText(0) == QStringLiteral("Warunki ogólne"))
            zakladki_ = t;
    // The conditions go onto the first tab. They are built before the other tabs are added, so
    // widget(0) still means the page that came with the template.
    UtworzWarunkiOgolne(zakladki_ ? zakladki_->widget(0) : this);
    if (zakladki_) {
        zakladki_->addTab(UtworzPodsumowanie(), QStringLiteral("Podsumowanie"));
        zakladki_->addTab(UtworzBledyNFZ(), QString::fromUtf8("Błędy w danych dla NFZ"));
        zakladki_->addTab(UtworzWeryfikacjeNFZ(), QString::fromUtf8("Błędy weryfikacji NFZ"));
    }

    // A local table pairs each report code with its caption, layout and Begin handler. The codes
    // matter elsewhere: Install picks the main dataset by "WKZ", and Widocznosc shows or hides
    // controls by it.
    struct Raport {
        const char* kod;
        const char* nazwa;
        std::string uklad;
        void (TprnDeklaracjeNFZ::*poczatek)();
    } raporty[] = {
        {"WKZ", "Wykaz deklaracji NFZ", UkladWykazu(), &TprnDeklaracjeNFZ::WykazBegin},
        {"PDS", "Podsumowanie deklaracji", UkladPodsumowania(), &TprnDeklaracjeNFZ::PodsumowanieBegin},
    };
    for (Raport& r : raporty) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = r.uklad;
        report->StandardVisible = true;
        // Both reports read the declaration list's saved conditions.
        report->SqlType = "WKZ";
        report->Carrier = warunki_.get();
        // The member pointer is copied out of the table, because the table dies with the
        // constructor while the handler is called at each run. Capturing the row by reference
        // would leave it dangling.
        report->OnBegin = [this, poczatek = r.poczatek](TQelReport&) { (this->*poczatek)(); };
        // The form takes the report over here, so its fields have to be set before this call.
        AddReport(std::move(report));
    }
    // Clicks count for the list alone; the cells of the summary layout carry no patient tag.
    OnPreviewClick = [this](TqelReportForm&, const std::string& tag) {
        if (GetReportType() == "WKZ")
            KlikPacjenta(tag);
    };
}

TprnDeklaracjeNFZ::~TprnDeklaracjeNFZ()
{
    // The handler is dropped first, so that a late click in the preview cannot reach a
    // half-destroyed form.
    OnPreviewClick = nullptr;
    // Errors of the modules going are of no use to anyone now.
    try {
        // The summary is closed before the module that fed it goes. The catch is needed because an
        // exception leaving a destructor would end the program; if Close fails, the modules are
        // still released with the form's members.
        podsumowanie_.Close();
        dm_.reset();
        wybory_.reset();
    } catch (...) {
    }
}

TQelClientDataSet& TprnDeklaracjeNFZ::WykazDeklaracji() { return dm_ ? dm_->WykazDeklaracjiNFZ : pusty_; }

// Builds the conditions panel and wires its events. The year, month, MEN and NFZ boxes stay empty
// here and are filled by Install.
void TprnDeklaracjeNFZ::UtworzWarunkiOgolne(QWidget* strona)
{
    auto* panel = new QWidget(strona);
    panel->setObjectName("pnlWarunkiDeklaracji");
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    l->addLayout(form);
    RodzajListy = new QComboBox(panel);
    RodzajListy->setObjectName("RodzajListy");
    for (const char* r : kRodzajeList)
        RodzajListy->addItem(QString::fromUtf8(r));
    form->addRow(QStringLiteral("Rodaj listy"), RodzajListy);

    Aktualnosc = new TQelRadioGroup(panel);
    Aktualnosc->setObjectName("Aktualnosc");
    Aktualnosc->SetCaption("Aktualność");
    Aktualnosc->SetItems({"Wszystko", "Aktualne"});
    Aktualnosc->SetColumns(2);
    // Current declarations are the default. Widocznosc then shows the day field and hides the
    // "latest versions only" box, which belongs to the other choice.
    Aktualnosc->SetItemIndex(1);
    l->addWidget(Aktualnosc);
    auto* stan = new QFormLayout;
    l->addLayout(stan);
    AktualneDzien = new QDateEdit(panel);
    AktualneDzien->setObjectName("AktualneDzien");
    AktualneDzien->setCalendarPopup(true);
    UseProgramDateFormat(*AktualneDzien);
    lblAktualneDzien = new QLabel(QStringLiteral("Stan na dzień"), panel);
    lblAktualneDzien->setBuddy(AktualneDzien);
    stan->addRow(lblAktualneDzien, AktualneDzien);
    OstatnieWersje = new QCheckBox(QStringLiteral("Tylko ostatnie wersje"), panel);
    OstatnieWersje->setObjectName("OstatnieWersje");
    l->addWidget(OstatnieWersje);

    auto* osoby = new QFormLayout;
    l->addLayout(osoby);
    Opiekun = new TQelButtonedEdit(panel);
    Opiekun->setObjectName("Opiekun");
    Opiekun->OnLeftButtonClick = [this](TQelButtonedEdit&) { WyborOpiekuna(); };
    // The right button clears the choice: a null key makes Klucz return 0, and the refresh then
    // hides the button itself.
    Opiekun->OnRightButtonClick = [this](TQelButtonedEdit& e) {
        e.SetData(Variant(), {});
        ShowSelectedReport();
    };
    osoby->addRow(QStringLiteral("Opiekun"), Opiekun);
    Placowka = new TQelButtonedEdit(panel);
    Placowka->setObjectName("Placowka");
    Placowka->OnRightButtonClick = [this](TQelButtonedEdit& e) {
        e.SetData(Variant(), {});
        ShowSelectedReport();
    };
    osoby->addRow(QString::fromUtf8("Placówka"), Placowka);

    // The school's conditions, for the school-medicine list only.
    szkolne_ = new QWidget(panel);
    szkolne_->setObjectName("pnlSzkola");
    auto* s = new QFormLayout(szkolne_);
    s->setContentsMargins(0, 0, 0, 0);
    Szkola = new TQelButtonedEdit(szkolne_);
    Szkola->setObjectName("Szkola");
    Szkola->OnRightButtonClick = [this](TQelButtonedEdit& e) {
        e.SetData(Variant(), {});
        // Clearing the REGON field emits textChanged at once. The flag keeps that handler from
        // treating it as typing, which would reset the school and refresh the form a second time.
        piszeRegon_ = true;
        Szkola_regon->clear();
        piszeRegon_ = false;
        ShowSelectedReport();
    };
    s->addRow(QString::fromUtf8("Szkoła"), Szkola);
    Szkola_regon = new QLineEdit(szkolne_);
    Szkola_regon->setObjectName("Szkola_regon");
    Szkola_regon->setMaxLength(14);
    // School and REGON are tied both ways: choosing a school writes its REGON, typing a REGON
    // removes the school. The flag tells the program's own writes from the user's, otherwise the
    // write after a choice would wipe the school just chosen.
    connect(Szkola_regon, &QLineEdit::textChanged, this, [this] {
        if (piszeRegon_)
            return;
        // A REGON typed by hand is a filter of its own: the school goes.
        Szkola->SetData(Variant(), {});
        ShowSelectedReport();
    });
    s->addRow(QStringLiteral("REGON szkoły"), Szkola_regon);
    TypMEN = new QComboBox(szkolne_);
    TypMEN->setObjectName("TypMEN");
    s->addRow(QStringLiteral("MEN"), TypMEN);
    TypNFZ = new QComboBox(szkolne_);
    TypNFZ->setObjectName("TypNFZ");
    s->addRow(QStringLiteral("NFZ"), TypNFZ);
    BlednyREGON = new QCheckBox(QString::fromUtf8("REGON szkoły spoza wykazu szkół"), szkolne_);
    BlednyREGON->setObjectName("BlednyREGON");
    s->addRow(BlednyREGON);
    l->addWidget(szkolne_);

    WgWeryfikacji = new TQelRadioGroup(panel);
    WgWeryfikacji->setObjectName("WgWeryfikacji");
    WgWeryfikacji->SetCaption("Weryfikacja NFZ");
    // The index is used by number: 0 means no verification filter, 1 goes with StatusPotwierdzenia
    // and 2 with StatusWeryfikacji. Widocznosc and OpisWarunkow both depend on this order.
    WgWeryfikacji->SetItems({"Wszystkie", "Według statusu potwierdzenia", "Według statusu weryfikacji"});
    WgWeryfikacji->SetItemIndex(0);
    l->addWidget(WgWeryfikacji);
    okres_ = new QWidget(panel);
    auto* o = new QHBoxLayout(okres_);
    o->setContentsMargins(0, 0, 0, 0);
    Miesiac = new QComboBox(okres_);
    Miesiac->setObjectName("Miesiac");
    Rok = new QComboBox(okres_);
    Rok->setObjectName("Rok");
    auto* lblMiesiac = new QLabel(QString::fromUtf8("Miesiąc"), okres_);
    lblMiesiac->setBuddy(Miesiac);
    auto* lblRok = new QLabel(QStringLiteral("Rok"), okres_);
    lblRok->setBuddy(Rok);
    o->addWidget(lblMiesiac);
    o->addWidget(Miesiac, 1);
    o->addWidget(lblRok);
    o->addWidget(Rok);
    l->addWidget(okres_);
    StatusPotwierdzenia = new TQelRadioGroup(panel);
    StatusPotwierdzenia->setObjectName("StatusPotwierdzenia");
    StatusPotwierdzenia->SetCaption("Status potwierdzenia");
    StatusPotwierdzenia->SetItems({"Zatwierdzone", "Odrzucone ", "Niepotwierdzone"});
    StatusPotwierdzenia->SetItemIndex(0);
    l->addWidget(StatusPotwierdzenia);
    StatusWeryfikacji = new TQelRadioGroup(panel);
    StatusWeryfikacji->setObjectName("StatusWeryfikacji");
    StatusWeryfikacji->SetCaption("Status weryfikacji");
    // ZapiszWarunki stores the index as well as the text of the status, so a reordered or inserted
    // item would change what an index means to the query.
    StatusWeryfikacji->SetItems(
        {"Zatwierdzone", "Odrzucone wszystkie", "Odrzucone zgon", "Odrzucone inne", "Niezweryfikowane"});
    StatusWeryfikacji->SetItemIndex(0);
    l->addWidget(StatusWeryfikacji);

    Problem_NFZ = new QCheckBox(QString::fromUtf8("Pobierać błędy NFZ"), panel);
    Problem_NFZ->setObjectName("Problem_NFZ");
    l->addWidget(Problem_NFZ);
    Porzadek = new TQelRadioGroup(panel);
    Porzadek->setObjectName("Porzadek");
    Porzadek->SetCaption("Porządek");
    Porzadek->SetItems({"Alfabetyczny", "Według daty urodzenia"});
    Porzadek->SetItemIndex(0);
    l->addWidget(Porzadek);
    // Position 1 places the panel right after the first item the template put on the page.
    if (auto* box = qobject_cast<QVBoxLayout*>(strona->layout()))
        box->insertWidget(1, panel);

    // These handlers are attached last on purpose. Giving the controls their first values, or
    // adding the first item to a combo box, already changes the index, and Widocznosc would then
    // touch controls that do not exist yet.
    for (TQelRadioGroup* g : {Aktualnosc, WgWeryfikacji})
        g->OnChange = [this](TQelRadioGroup&) { ShowSelectedReport(); };
    connect(RodzajListy, &QComboBox::currentIndexChanged, this, [this] { ShowSelectedReport(); });
}

// Builds the tab shown for the summary alone: what to group by and the upper bounds of the age
// groups.
QWidget* TprnDeklaracjeNFZ::UtworzPodsumowanie()
{
    tsPodsumowanie_ = new QWidget(this);
    tsPodsumowanie_->setObjectName("tsPodsumowanie");
    auto* l = new QVBoxLayout(tsPodsumowanie_);
    GrupowanieWg = new TQelRadioGroup(tsPodsumowanie_);
    GrupowanieWg->setObjectName("GrupowanieWg");
    GrupowanieWg->SetCaption("Grupowanie (nie dotyczy wieku)");
    // The index is handed unchanged to GrupowanieZestawieniaDeklaracji and SumujDeklaracje, so the
    // order of these items must match the numbering those two use.
    GrupowanieWg->SetItems({"Bez grupowania", "Wg opiekunów", "Wg placówki", "Wg szkoły"});
    GrupowanieWg->SetItemIndex(0);
    l->addWidget(GrupowanieWg);
    auto* grupy = new QGroupBox(QStringLiteral("Grupy wieku (do :)"), tsPodsumowanie_);
    grupy->setObjectName("GrupyWieku");
    auto* g = new QGridLayout(grupy);
    // Default bounds and object names run in parallel: position 0 is "6" and gr_6, position 3 is
    // "65" and gr_65. The names keep the default figures even after the user types other bounds.
    const char* const domyslne[] = {"6", "18", "40", "65"};
    const char* const nazwy[] = {"gr_6", "gr_18", "gr_40", "gr_65"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(QString::fromUtf8(domyslne[i]), grupy);
        e->setObjectName(nazwy[i]);
        e->setMaxLength(3);
        e->setMaximumWidth(60);
        auto* opis = new QLabel(QStringLiteral("Grupa %1").arg(i + 1), grupy);
        opis->setBuddy(e);
        g->addWidget(opis, i, 0);
        g->addWidget(e, i, 1);
        // The slot in gr_ is the group's position, and PodsumowanieBegin reads the four slots in
        // that order as the ascending bounds.
        gr_[static_cast<std::size_t>(i)] = e;
        // The first bound alone has a choice of unit, years or months, so 6 can mean six years or
        // six months. The item data "L" or "M" is what gets passed on, not the caption.
        if (i == 0) {
            lgr_6 = new QComboBox(grupy);
            lgr_6->setObjectName("lgr_6");
            lgr_6->addItem(QStringLiteral("Lat"), QStringLiteral("L"));
            lgr_6->addItem(QStringLiteral("M-cy"), QStringLiteral("M"));
            auto* jednostka = new QLabel(QStringLiteral("Jednostka"), grupy);
            jednostka->setBuddy(lgr_6);
            g->addWidget(jednostka, i, 2);
            g->addWidget(lgr_6, i, 3);
        } else {
            g->addWidget(new QLabel(QStringLiteral("lat"), grupy), i, 2);
        }
    }
    g->setColumnStretch(4, 1);
    l->addWidget(grupy);
    l->addStretch(1);
    return tsPodsumowanie_;
}

// Builds the tab with the NFZ data checks. Its codes come from WykazBledowNFZ and not from a
// dictionary, which is why the list can be filled already in the constructor.
QWidget* TprnDeklaracjeNFZ::UtworzBledyNFZ()
{
    tsBledyNFZ_ = new QWidget(this);
    tsBledyNFZ_->setObjectName("tsBledyNFZ");
    auto* l = new QVBoxLayout(tsBledyNFZ_);
    ListaBledowNFZ = ListaKontrolna(tsBledyNFZ_, "ListaBledowNFZ", KodyBledowDeklaracji());
    l->addLayout(PrzyciskiListy(tsBledyNFZ_, ListaBledowNFZ));
    l->addWidget(ListaBledowNFZ, 1);
    return tsBledyNFZ_;
}

QWidget* TprnDeklaracjeNFZ::UtworzWeryfikacjeNFZ()
{
    tsWeryfikacjaNFZ_ = new QWidget(this);
    tsWeryfikacjaNFZ_->setObjectName("tsWeryfikacjaNFZ");
    auto* l = new QVBoxLayout(tsWeryfikacjaNFZ_);
    l->addWidget(new QLabel(QStringLiteral("Dla warunku : Według statusu weryfikacji - Odrzucone wszystkie"),
                            tsWeryfikacjaNFZ_));
    // Left empty here: the verification codes are read from a dictionary, so Install adds them.
    ListaWeryfikacjiNFZ = ListaKontrolna(tsWeryfikacjaNFZ_, "ListaWeryfikacjiNFZ", {});
    l->addLayout(PrzyciskiListy(tsWeryfikacjaNFZ_, ListaWeryfikacjiNFZ));
    l->addWidget(ListaWeryfikacjiNFZ, 1);
    return tsWeryfikacjaNFZ_;
}

// Connects the form to the database and fills what the constructor left empty. Once Installed()
// holds, a further call skips the whole block, so the years, months and codes are not added twice;
// the base step and the refresh still run.
void TprnDeklaracjeNFZ::Install()
{
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        DeclarationProgramContext kontekst;
        // A saved condition the parameters bring runs only through the
        // read-only runner, over the declarations and their patients.
        kontekst.OpenWithCondition = [](TQelClientDataSet& dataSet, const std::string& listSql,
                                        const std::vector<Variant>& params, const std::string& condition,
                                        const std::string& paramLines) {
            // The data module is looked up when the condition runs, not captured now, so a
            // connection that has gone since gives a clear error instead of a stale pointer.
            TdmDataBase* baza = dmDataBase();
            if (!baza)
                throw Error("Brak połączenia z bazą danych");
            OpenListWithCondition(dataSet, baza->Connection(), listSql, params, condition, paramLines,
                                  SqlConditionScope{{"DEKLARACJENFZ", "PACJENCI"}});
        };
        // Without a current program the context keeps its own initial Params and Formats.
        if (TQelProgram* program = TQelProgram::Current()) {
            kontekst.Params = &program->GetParams();
            kontekst.Formats = &program->ProgramFormats();
        }
        dm_ = std::make_unique<TdmDeklaracjeNFZ>(*system, kontekst);
        wybory_ = std::make_unique<TdmZmianyDeklaracjiNFZ>(*system);
        // The reports were made in the constructor, before dm_ existed, so they get their main
        // dataset now. The pointer leads into dm_, which must therefore not be replaced while the
        // reports are in use.
        for (const auto& r : Reports())
            r->MainDataSet = r->ReportType == "WKZ" ? &dm_->WykazDeklaracjiNFZ : &podsumowanie_;

        const QDate dzis = QDate::currentDate();
        DictionaryBinding lata;
        lata.Dictionary = "Lata";
        std::vector<DictionaryItem> pozycje = lata.Load();
        // With no "Lata" dictionary the choice runs from five years back to one ahead: in 2024
        // that is 2019 to 2025.
        if (pozycje.empty())
            for (int r = dzis.year() - 5; r <= dzis.year() + 1; ++r)
                pozycje.push_back({std::to_string(r), std::to_string(r)});
        for (const DictionaryItem& p : pozycje)
            Rok->addItem(QString::fromStdString(p.text), QString::fromStdString(p.key));
        // The current year must be selectable even when the dictionary lacks it. If it is not
        // found it is appended and selected as the last item; otherwise the found position is
        // used. StanNa and ZapiszWarunki read the year from the item data, not from the caption.
        const int rok = Rok->findData(QString::number(dzis.year()));
        if (rok < 0)
            Rok->addItem(QString::number(dzis.year()), QString::number(dzis.year()));
        Rok->setCurrentIndex(rok < 0 ? Rok->count() - 1 : rok);
        DictionaryBinding miesiace;
        miesiace.Dictionary = "Miesiace";
        for (int m = 1; m <= 12; ++m) {
            std::string nazwa = kMiesiace[m - 1];
            // A dictionary name wins over the built-in one when its trimmed key equals the month
            // number without a leading zero: "3" matches March, "03" does not.
            for (const DictionaryItem& p : miesiace.Load())
                if (Trim(p.key) == std::to_string(m))
                    nazwa = p.text;
            Miesiac->addItem(QString::fromStdString(nazwa), m);
        }
        // Items run from January at index 0, so the current month sits at its number minus one.
        Miesiac->setCurrentIndex(dzis.month() - 1);
        // The day proposed is the first of the current month, not today.
        AktualneDzien->setDate(QDate(dzis.year(), dzis.month(), 1));
        SlownikZKodami(*TypMEN, "Dekl_TypSzkolyMen");
        SlownikZKodami(*TypNFZ, "Dekl_TypSzkolyNFZ");
        DictionaryBinding kody;
        kody.Dictionary = "KodyWeryfikacjiDeklaracji";
        for (const DictionaryItem& p : kody.Load()) {
            // These items are set up just as in ListaKontrolna: key in the user role, checkable,
            // unticked. Zaznaczone and the "+" and "-" buttons rely on that.
            auto* item = new QListWidgetItem(QString::fromStdString(p.key + "=" + p.text), ListaWeryfikacjiNFZ);
            item->setData(Qt::UserRole, QString::fromStdString(p.key));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }

        // Each item after the chooser's own handler has set the choice.
        Placowka->ClearDictMenu();
        // The choice comes from the menu filled below, so no left-click handler is set.
        Placowka->OnLeftButtonClick = nullptr;
        for (const auto& [klucz, nazwa] : wybory_->PlacowkiDoWyboru()) {
            Placowka->NewDictMenuItem(Variant(klucz), nazwa);
            connect(Placowka->DictMenu()->actions().back(), &QAction::triggered, this, [this] { ShowSelectedReport(); });
        }
        Szkola->ClearDictMenu();
        Szkola->OnLeftButtonClick = nullptr;
        for (const SzkolaDoWyboru& s : wybory_->SzkolyDoWyboru()) {
            Szkola->NewDictMenuItem(Variant(s.Klucz), s.Opis);
            // The REGON is copied into the handler because the school record lives only for this
            // pass of the loop. The flag around setText stops the REGON handler from clearing the
            // school that was just chosen.
            connect(Szkola->DictMenu()->actions().back(), &QAction::triggered, this, [this, regon = s.Regon] {
                piszeRegon_ = true;
                Szkola_regon->setText(QString::fromStdString(regon));
                piszeRegon_ = false;
                ShowSelectedReport();
            });
        }
    }
    // The base step comes after the block above, when the reports already have their datasets. The
    // closing refresh then sets the visibility from the filled controls.
    TqelReportForm::Install();
    ShowSelectedReport();
}

// Lets the user pick the carer in the person register. It needs wybory_, so it can work only after
// Install, and the "TskOsoby" form has to be registered.
void TprnDeklaracjeNFZ::WyborOpiekuna()
{
    const std::int64_t klucz = WybranyKluczRejestru("TskOsoby", this, "Wybór osoby",
                                                    {Arg(false), Arg(true), Arg(std::string())});
    // Closing the chooser without a choice leaves the former carer in place; removing it is the
    // job of the right button.
    if (klucz <= 0)
        return;
    Opiekun->SetData(Variant(klucz), wybory_->OpisOsoby(klucz));
    ShowSelectedReport();
}

// Refreshes the form after a change of condition. It reads no declarations: the query runs when a
// report starts.
void TprnDeklaracjeNFZ::ShowSelectedReport()
{
    UpdateFormState();
    Widocznosc();
}

void TprnDeklaracjeNFZ::ActionListQelTestForm()
{
    // The base class settles its own state first, then the visibility follows the report now
    // selected. The null test covers a refresh that arrives before the condition controls exist.
    TqelReportForm::ActionListQelTestForm();
    if (RodzajListy)
        Widocznosc();
}

// Shows just the controls that matter for the present choices. It changes visibility and never
// values, so a hidden control keeps what the user entered; ZapiszWarunki has to leave out the
// hidden school conditions itself.
void TprnDeklaracjeNFZ::Widocznosc()
{
    const bool wykaz = GetReportType() == "WKZ";
    szkolne_->setVisible(RodzajListy->currentIndex() == 4);
    Opiekun->SetRightButtonVisible(Klucz(Opiekun) > 0);
    Placowka->SetRightButtonVisible(Klucz(Placowka) > 0);
    // A REGON typed by hand has no school key, yet it filters too, so either of them brings up the
    // clear button.
    Szkola->SetRightButtonVisible(Klucz(Szkola) > 0 || !Szkola_regon->text().isEmpty());
    const bool aktualne = Aktualnosc->ItemIndex() == 1;
    lblAktualneDzien->setVisible(aktualne);
    AktualneDzien->setVisible(aktualne);
    OstatnieWersje->setVisible(!aktualne);
    const int wg = WgWeryfikacji->ItemIndex();
    // Month and year belong to both verification choices, each status group to one of them. With
    // index 2, for example, the period and StatusWeryfikacji show while StatusPotwierdzenia stays
    // hidden.
    okres_->setVisible(wg > 0);
    StatusPotwierdzenia->setVisible(wg == 1);
    StatusWeryfikacji->setVisible(wg == 2);
    Problem_NFZ->setVisible(wykaz);
    Porzadek->setVisible(wykaz);
    if (zakladki_) {
        // The verification codes go with the list and the grouping tab with the summary, so one of
        // the two tabs is shown at a time.
        zakladki_->setTabVisible(zakladki_->indexOf(tsWeryfikacjaNFZ_), wykaz);
        zakladki_->setTabVisible(zakladki_->indexOf(tsPodsumowanie_), !wykaz);
    }
}

// The reference day of the report. For current declarations it is the day picked; otherwise it is
// the first of the month chosen for verification, so year 2024 and month 3 give 2024-03-01. The
// second case needs the year and month boxes that Install fills.
TDateTime TprnDeklaracjeNFZ::StanNa() const
{
    if (Aktualnosc->ItemIndex() == 1)
        return Dzien(AktualneDzien->date());
    return EncodeDate(Rok->currentData().toInt(), Miesiac->currentData().toInt(), 1);
}

// Copies the controls into the shared carrier, codes and readable texts side by side. Every field
// is written on each run, including the empty ones, because the carrier still holds the values of
// the previous run of either report.
void TprnDeklaracjeNFZ::ZapiszWarunki()
{
    TQelOpenDataObject& w = *warunki_;
    w.FieldByName("TypListyDeklaracji").SetAsInteger(RodzajListy->currentIndex());
    w.FieldByName("OpisTypuListyDeklaracji").SetAsString(Tekst(RodzajListy->currentText()));
    w.FieldByName("AktualnoscDeklaracji").SetAsInteger(Aktualnosc->ItemIndex());
    w.FieldByName("OpisAktualnoscDeklaracji").SetAsString(Aktualnosc->ItemText());
    w.FieldByName("StanNaDeklaracji").SetAsDateTime(StanNa());
    // A tick left in the hidden box must not count, so it is honoured only when "Wszystko" is
    // chosen.
    w.FieldByName("OstatnieWersje").SetAsBoolean(Aktualnosc->ItemIndex() == 0 && OstatnieWersje->isChecked());
    w.FieldByName("Opiekun").SetAsInteger(Klucz(Opiekun));
    w.FieldByName("OpisOpiekunaDeklaracji").SetAsString(Tekst(Opiekun->text()));
    w.FieldByName("Placowka").SetAsInteger(Klucz(Placowka));
    w.FieldByName("OpisPlacowkiDeklaracji").SetAsString(Tekst(Placowka->text()));
    // For any list but the school one these conditions are written empty. Otherwise a REGON or
    // type entered earlier, and now hidden, would go on narrowing the result.
    const bool szkolna = RodzajListy->currentIndex() == 4;
    w.FieldByName("Szkola_regon").SetAsString(szkolna ? Trim(Tekst(Szkola_regon->text())) : std::string());
    w.FieldByName("Szkola_typ_MEN").SetAsString(szkolna ? Tekst(TypMEN->currentData().toString()) : std::string());
    w.FieldByName("OpisMEN").SetAsString(szkolna ? Tekst(TypMEN->currentText()) : std::string());
    w.FieldByName("Szkola_typ_NFZ").SetAsString(szkolna ? Tekst(TypNFZ->currentData().toString()) : std::string());
    w.FieldByName("OpisNFZ").SetAsString(szkolna ? Tekst(TypNFZ->currentText()) : std::string());
    w.FieldByName("Szkola_bledny_REGON").SetAsBoolean(szkolna && BlednyREGON->isChecked());
    w.FieldByName("WgWeryfikacjiDeklaracji").SetAsInteger(WgWeryfikacji->ItemIndex());
    w.FieldByName("RokWeryfikacji").SetAsInteger(Rok->currentData().toInt());
    w.FieldByName("RokWeryfikacjiDeklaracji").SetAsString(Tekst(Rok->currentText()));
    w.FieldByName("MiesiacWeryfikacji").SetAsInteger(Miesiac->currentData().toInt());
    w.FieldByName("MiesiacWeryfikacjiDeklaracji").SetAsString(Tekst(Miesiac->currentText()));
    w.FieldByName("StatusPotwierdzenia").SetAsInteger(StatusPotwierdzenia->ItemIndex());
    w.FieldByName("StatusPotwierdzeniaDeklaracji").SetAsString(StatusPotwierdzenia->ItemText());
    w.FieldByName("StatusWeryfikacji").SetAsInteger(StatusWeryfikacji->ItemIndex());
    w.FieldByName("StatusWeryfikacjiDeklaracji").SetAsString(StatusWeryfikacji->ItemText());
    // The tick lists give two strings each: codes joined by ";" for the condition and texts joined
    // by ", " for reading.
    const auto [bledy, opisBledow] = Zaznaczone(ListaBledowNFZ);
    w.FieldByName("ListaBledowNFZ").SetAsString(bledy);
    w.FieldByName("OpisListyBledowNFz").SetAsString(opisBledow);
    const auto [weryfikacje, opisWeryfikacji] = Zaznaczone(ListaWeryfikacjiNFZ);
    w.FieldByName("ListaBledowWeryfikacjiNFz").SetAsString(weryfikacje);
    w.FieldByName("OpisBledowWeryfikacjiNFz").SetAsString(opisWeryfikacji);
}

// Collects the conditions as the user reads them and has them joined into the text printed under
// the title. It works on captions, while ZapiszWarunki stores the codes, so a new condition has to
// be added in both places.
void TprnDeklaracjeNFZ::OpisWarunkow()
{
    ZakresZestawieniaDeklaracji z;
    z.RodzajListy = Tekst(RodzajListy->currentText());
    z.Aktualne = Aktualnosc->ItemIndex() == 1;
    // The day as the user reads it on the page.
    z.StanNa = Tekst(AktualneDzien->text());
    z.TylkoOstatnieWersje = OstatnieWersje->isChecked();
    z.Weryfikacja = WgWeryfikacji->ItemText();
    const int wg = WgWeryfikacji->ItemIndex();
    if (wg == 1)
        z.Status = StatusPotwierdzenia->ItemText();
    else if (wg == 2)
        z.Status = StatusWeryfikacji->ItemText();
    // The period is named on the page only when a verification filter is on; without one, year and
    // month stay empty in the description although the boxes always hold a value.
    if (wg > 0) {
        z.Miesiac = Tekst(Miesiac->currentText());
        z.Rok = Tekst(Rok->currentText());
    }
    z.Opiekun = Tekst(Opiekun->text());
    z.Placowka = Tekst(Placowka->text());
    // The school texts are passed unfiltered, together with this flag that says whether the list
    // is the school one.
    z.ListaSzkolna = RodzajListy->currentIndex() == 4;
    z.Regon = Tekst(Szkola_regon->text());
    z.Szkola = Tekst(Szkola->text());
    z.TypMEN = Tekst(TypMEN->currentText());
    z.TypNFZ = Tekst(TypNFZ->currentText());
    z.RegonSpozaWykazu = BlednyREGON->isChecked();
    WarunekZakresu = WarunekZakresuDeklaracji(z);
}

// Called by both Begin handlers before the page is drawn. The four names are those the page frame
// in Uklad prints for the owner.
void TprnDeklaracjeNFZ::DaneWlasciciela()
{
    // An installation without an owner firm prints empty lines.
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
}

// Runs at the start of the list report. The conditions and the dataset state have to be complete
// before WykazDeklaracjiNFZOtworz.
void TprnDeklaracjeNFZ::WykazBegin()
{
    if (!dm_)
        throw Error("Brak połączenia z bazą danych");
    OpisWarunkow();
    ZapiszWarunki();
    DaneWlasciciela();
    TQelOpenDataObject& w = *warunki_;
    w.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(true);
    w.FieldByName("Order").SetAsString(Porzadek->ItemIndex() == 1 ? kWgUrodzenia : kWgNazwiska);
    // The summary uses the same dataset and leaves its own bounds and PODSUMOWANIE set to true.
    // All these entries are therefore written again here, with the fixed bounds 6, 18, 40 and 65
    // in years and not the ones typed on the summary tab.
    TQelParamList& stan = dm_->WykazDeklaracjiNFZ.GetQelDataSetCustomState();
    stan.WriteAsInteger("STAN", "Wiek6", 6);
    stan.WriteAsInteger("STAN", "Wiek18", 18);
    stan.WriteAsInteger("STAN", "Wiek40", 40);
    stan.WriteAsInteger("STAN", "Wiek65", 65);
    stan.WriteAsString("STAN", "LWiek6", "L");
    stan.WriteAsBoolean("STAN", "PODSUMOWANIE", false);
    stan.WriteAsBoolean("CALCULATE", "PROBLEM_NFZ", Problem_NFZ->isChecked());
    dm_->WykazDeklaracjiNFZOtworz(w);
    // The dataset is registered under the name the list layout refers to; the two must stay the
    // same.
    Engine().AddDataSet("WykazDeklaracji", &dm_->WykazDeklaracjiNFZ);
}

// Runs at the start of the summary: it validates the age bounds, opens the declarations in the
// order the grouping needs and adds them up into podsumowanie_.
void TprnDeklaracjeNFZ::PodsumowanieBegin()
{
    if (!dm_)
        throw Error("Brak połączenia z bazą danych");
    OpisWarunkow();
    // The bounds are checked before anything is read.
    const GraniceWiekuDeklaracji granice =
        GraniceWiekuZTekstow({Tekst(gr_[0]->text()), Tekst(gr_[1]->text()), Tekst(gr_[2]->text()),
                              Tekst(gr_[3]->text())},
                             Tekst(lgr_6->currentData().toString()));
    ZapiszWarunki();
    DaneWlasciciela();
    // A radio group with nothing selected reports a negative index, which is taken as no grouping.
    const int grupowanie = GrupowanieWg->ItemIndex() < 0 ? 0 : GrupowanieWg->ItemIndex();
    TQelOpenDataObject& w = *warunki_;
    w.FieldByName("UwzgledniajBledyNFZ").SetAsBoolean(false);
    // The sort order and the later SumujDeklaracje call get the same grouping index, so the rows
    // are read in the order that belongs to the grouping being summed.
    w.FieldByName("Order").SetAsString(GrupowanieZestawieniaDeklaracji(grupowanie).Order);
    TQelParamList& stan = dm_->WykazDeklaracjiNFZ.GetQelDataSetCustomState();
    stan.WriteAsInteger("STAN", "Wiek6", granice.Wiek6);
    stan.WriteAsInteger("STAN", "Wiek18", granice.Wiek18);
    stan.WriteAsInteger("STAN", "Wiek40", granice.Wiek40);
    stan.WriteAsInteger("STAN", "Wiek65", granice.Wiek65);
    stan.WriteAsString("STAN", "LWiek6", granice.LWiek6);
    // Marks this opening as one for the summary. Problem_NFZ is switched off below whatever the
    // hidden box says, since that box is offered for the list only.
    stan.WriteAsBoolean("STAN", "PODSUMOWANIE", true);
    stan.WriteAsBoolean("CALCULATE", "PROBLEM_NFZ", false);
    dm_->WykazDeklaracjiNFZOtworz(w);
    const auto postep = PostepWPaskuStanu(this);
    // Both break flags are reset before the reading starts; a stop left over from an earlier run
    // would otherwise end this one at its first progress report.
    StopRequested = false;
    podsumowanie_.QelBreak = false;
    // The summing loop keeps the main thread busy, so pending events are processed here. That lets
    // a stop request set StopRequested, which is then passed to the dataset as QelBreak.
    podsumowanie_.OnQelSumRead = [this, postep](TQelDataSumDataSet& d, int odczytano) {
        postep("Odczytano : " + std::to_string(odczytano));
        QApplication::processEvents();
        if (StopRequested)
            d.QelBreak = true;
    };
    SumujDeklaracje(podsumowanie_, dm_->WykazDeklaracjiNFZ, grupowanie);
    // The callback holds the progress function of this run, so it is taken off as soon as the
    // reading is over.
    podsumowanie_.OnQelSumRead = nullptr;
    // A user's break ends the run silently.
    if (podsumowanie_.QelBreak)
        throw SilentAbort();
}

// Supplies the two dates the list layout asks for by names that are not dataset fields. Other
// names are left unhandled.
void TprnDeklaracjeNFZ::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    if (name != "PoczatekDeklaracji" && name != "KoniecDeklaracji")
        return;
    // Marked as handled with an empty text before any data is looked at, so an inactive or empty
    // dataset prints a blank cell.
    handled = true;
    value = Variant(std::string());
    TQelClientDataSet& w = WykazDeklaracji();
    if (!w.Active() || w.IsEmpty())
        return;
    const DataSetField& f = w.FieldByName(name == "PoczatekDeklaracji" ? "POCZATEK" : "KONIEC");
    // The zero date stands for an open end.
    if (!f.IsNull() && f.AsDateTime() >= 1)
        value = Variant(FormatDateTime("yyyy-mm-dd", f.AsDateTime()));
}

// Turns the tag of the clicked cell into a patient key and hands the form to its opener, which can
// read the key from FPacjent.
void TprnDeklaracjeNFZ::KlikPacjenta(const std::string& tag)
{
    std::int64_t pacjent = 0;
    const std::string t = Trim(tag);
    for (char c : t) {
        // Any character that is not a digit voids the whole tag: "12a" gives 0, not 12. The size
        // test runs before the multiplication, so the value can never pass 1000000000009 and stays
        // far from the 64-bit limit; keys of up to twelve digits are accepted.
        if (c < '0' || c > '9' || pacjent > 100000000000LL) {
            pacjent = 0;
            break;
        }
        pacjent = pacjent * 10 + (c - '0');
    }
    // Stored even when it is 0, so a click on a cell without a patient does not leave the previous
    // patient behind.
    FPacjent = pacjent;
    if (pacjent <= 0)
        return;
    // Without an opener that listens there is nowhere to take the patient, and the user is told so
    // instead of the click being ignored.
    if (!OnNotModalOK)
        throw Error(kPacjentTylkoZRejestracji);
    OnNotModalOK(*this);
}

// Fills a combo box from a dictionary, replacing what it held. The caption joins key and text, so
// key "2" with text "Liceum" reads "2 Liceum", while the item data holds the bare key that
// ZapiszWarunki stores.
void SlownikZKodami(QComboBox& lista, const std::string& nazwa)
{
    DictionaryBinding slownik;
    slownik.Dictionary = nazwa;
    lista.clear();
    // The blank first row means no filter: its data reads back as an empty string. It is there
    // even when the dictionary is empty.
    lista.addItem(QString(), QString());
    for (const DictionaryItem& p : slownik.Load())
        lista.addItem(QString::fromStdString(Trim(p.key + " " + p.text)), QString::fromStdString(p.key));
}

// Makes both forms available by class name. The person register is included because WyborOpiekuna
// opens it by that name.
void ZarejestrujZestawieniaDeklaracji()
{
    // A factory registered earlier is kept, so this can be called more than once or after another
    // module has registered the same form.
    if (!FormFactoryRegistered("TskOsoby"))
        RegisterFormFactory("TskOsoby", [] { return new TskOsoby(); });
    if (!FormFactoryRegistered("TprnDeklaracjeNFZ"))
        RegisterFormFactory("TprnDeklaracjeNFZ", [] { return new TprnDeklaracjeNFZ(); });
}

} // namespace qel
