/*
 * Builds a printout form with two or three reports whose rows sit in client datasets owned by the
 * form: the result of a typed SELECT, a list of rights and a log of user actions. The constructor
 * makes a condition page for each report and hangs an OnBegin handler on it; when a report begins,
 * the handler reads the page's widgets and prepares the rows and heading texts. The layouts are
 * JSON texts that find datasets, fields and variables by name, so a name changed here must change
 * in the layout too. Install later fills the drop-down lists from the database, using widgets the
 * constructor has already made.
 */
#include "prnRaportyRozne.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelSqlCheck.h"
#include "QelSqlConditionStore.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dDzialaniaUzytkownikow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qel {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A fragment, not whole JSON: two members of the "bands" object, ending with a comma, so another
// band must follow it. The full width of 185 is A4's 210 mm less margins of 15 and 10.
const char* const kNaglowek = R"(
    "pageHeader": {"height": 12, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 140, "height": 5, "text": "[Właściciel.NAZWA]", "font": {"bold": true}},
      {"type": "text", "x": 140, "y": 0, "width": 45, "height": 5, "text": "[DATE]", "align": "right"},
      {"type": "line", "x": 0, "y": 11, "x2": 185, "y2": 11}
    ]},
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 185, "height": 5, "text": "[PAGE]/[PAGES]", "align": "center", "font": {"size": 8}}
    ]},)";

// Joins the pieces as plain text without escaping, so a quote or backslash in nazwa would break
// the JSON. zmienne goes inside the braces of "variables"; reszta follows the header's trailing
// comma and must close its own bands but leave "bands" itself open, because the last line closes
// that and the root.
std::string Uklad(const char* nazwa, const char* zmienne, const char* reszta)
{
    return std::string("{\n  \"name\": \"") + nazwa +
           "\",\n  \"page\": {\"size\": \"A4\", \"orientation\": \"portrait\", \"margins\": [15, 10, 10, 10]},\n"
           "  \"font\": {\"family\": \"DejaVu Sans\", \"size\": 8},\n  \"variables\": {" + zmienne +
           "},\n  \"bands\": {" + kNaglowek + reszta + "\n  }\n}";
}

// The columns of a typed SELECT are unknown here, so a row is one text, [WierszSql], under one
// heading, [NaglowekSql]. Neither is a declared variable; ReportGetValue supplies both. The text
// is built on the first call and the reference stays valid until the program ends.
const std::string& UkladSql()
{
    static const std::string u = Uklad("Raport dla dynamicznych zapytań SQL", R"("Sql": "", "SqlParametry": "")", R"(
    "title": {"height": 26, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 185, "height": 7, "text": "Raport dla dynamicznych zapytań SQL", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 9, "width": 185, "height": 8, "text": "[Sql]", "wrap": true, "font": {"size": 7}},
      {"type": "text", "x": 0, "y": 17, "width": 185, "height": 4, "text": "[SqlParametry]", "font": {"size": 7}},
      {"type": "text", "x": 0, "y": 21, "width": 185, "height": 5, "text": "[NaglowekSql]", "font": {"bold": true}, "fill": "#e8e8e8"}
    ]},
    "masterData": {"dataset": "ZapytanieSQL", "height": 5, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 185, "height": 5, "text": "[WierszSql]"}
    ]},
    "summary": {"height": 7, "objects": [
      {"type": "text", "x": 100, "y": 1, "width": 85, "height": 5, "text": "Wierszy: [COUNT()]", "align": "right"}
    ]})");
    return u;
}

// The holder of the rights is not repeated on the rows: UzytkownikProfil is the group condition
// and is printed in the group header, while the rows show the tab, the right, its value and what
// it concerns.
const std::string& UkladUprawnien()
{
    static const std::string u = Uklad("Wykaz uprawnień", R"("Sql": "", "SqlParametry": "", "WarunekZakresu": "")", R"(
    "title": {"height": 16, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 185, "height": 7, "text": "Wykaz uprawnień", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 9, "width": 185, "height": 5, "text": "[WarunekZakresu]", "align": "center"}
    ]},
    "masterData": {"dataset": "Uprawnienia", "height": 5, "objects": [
      {"type": "text", "x": 4, "y": 0, "width": 50, "height": 5, "text": "[Uprawnienia.NazwaZakladki]"},
      {"type": "text", "x": 55, "y": 0, "width": 70, "height": 5, "text": "[Uprawnienia.NazwaPrawa]"},
      {"type": "text", "x": 126, "y": 0, "width": 25, "height": 5, "text": "[Uprawnienia.OpisWartosci]"},
      {"type": "text", "x": 152, "y": 0, "width": 33, "height": 5, "text": "[Uprawnienia.OpisDotyczy]"}
    ],
    "groups": [
      {"condition": "[Uprawnienia.UzytkownikProfil]",
       "header": {"height": 7, "objects": [
         {"type": "text", "x": 0, "y": 1, "width": 185, "height": 6, "text": "[Uprawnienia.UzytkownikProfil]", "font": {"bold": true}, "fill": "#e8e8e8"}
       ]}}
    ]})");
    return u;
}

// The master row fills the first three columns (50 + 30 + 45 = 125), and the nested detail band
// starts at x = 125 for the remaining 60, under the fourth heading. Detail rows are joined to
// their entry by Klucz, which both datasets must therefore carry.
const std::string& UkladSladu()
{
    static const std::string u = Uklad("Historia działań użytkowników",
                                       R"("Sql": "", "SqlParametry": "", "WarunekZakresu": "", "WarunekOkresu": "")", R"(
    "title": {"height": 26, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 185, "height": 7, "text": "Historia działań użytkowników", "align": "center", "font": {"size": 12, "bold": true}},
      {"type": "text", "x": 0, "y": 8, "width": 185, "height": 5, "text": "[WarunekOkresu]", "align": "center"},
      {"type": "text", "x": 0, "y": 13, "width": 185, "height": 5, "text": "[WarunekZakresu]", "align": "center"},
      {"type": "text", "x": 0, "y": 19, "width": 50, "height": 7, "text": "Użytkownik", "font": {"bold": true}},
      {"type": "text", "x": 50, "y": 19, "width": 30, "height": 7, "text": "Czas", "font": {"bold": true}},
      {"type": "text", "x": 80, "y": 19, "width": 45, "height": 7, "text": "Działanie", "font": {"bold": true}},
      {"type": "text", "x": 125, "y": 19, "width": 60, "height": 3.5, "text": "Informacja", "font": {"bold": true}},
      {"type": "text", "x": 125, "y": 22.5, "width": 60, "height": 3.5, "text": "szczegółowa", "font": {"bold": true}}
    ]},
    "masterData": {"dataset": "Slad", "height": 5, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 50, "height": 5, "text": "[Slad.NazwiskoImie]"},
      {"type": "text", "x": 50, "y": 0, "width": 30, "height": 5, "text": "[Slad.Czas|dd-mm-yyyy hh:nn]"},
      {"type": "text", "x": 80, "y": 0, "width": 45, "height": 5, "text": "[Slad.Dzialanie] [Slad.Poprawnosc]"}
    ],
    "detail": {"dataset": "SladInfo", "masterFields": "Klucz", "detailFields": "Klucz", "height": 5, "objects": [
      {"type": "text", "x": 125, "y": 0, "width": 60, "height": 5, "text": "[SladInfo.Info]", "wrap": true}
    ]}})");
    return u;
}

// The box belongs to its Qt parent, so the form's pointers to these lists are never deleted by
// hand.
QComboBox* Lista(QWidget* parent, const char* nazwa)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(nazwa);
    return c;
}

// Reads the code stored with the item, not the text shown. A blank entry or a list with no items
// gives an empty string, which the callers take as no choice made.
std::string Kod(const QComboBox* c) { return c->currentData().toString().toStdString(); }

TQelProgram* Program() { return TQelProgram::Current(); }

// Needs a program with an open database object, as the pointer is dereferenced unchecked. The list
// fillers get here only after a tab has been chosen, and tabs are listed only when Install found a
// database.
Connection& Baza() { return *ProgramAdministratora().Database(); }

} // namespace

TprnRaportyRozne::TprnRaportyRozne(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnRaportyRozne");
    setWindowTitle(U("Raporty różne"));
    DefinitionType = kDefinitionType;
    // Ties the form to the right ROZNE of the tab RAPORTY, kind R, through the USERRIGHTS section
    // of its action list.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "RAPORTY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ROZNE");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    // These names are the "dataset" values in the layouts; a mismatch would leave a band without
    // its rows.
    wynikSql_.Name = "ZapytanieSQL";
    uprawnienia_.Name = "Uprawnienia";
    slad_.Name = "Slad";
    sladInfo_.Name = "SladInfo";

    TQelProgram* program = Program();
    // The ad-hoc SELECT only for who holds the SQL right (SYSDBA always).
    const bool prawoSql =
        program && program->Database() &&
        HasUserRight(*program, "ADMINISTRACYJNE", "SQL", 0, false, false, "SQL");
    // Without the right the page is not built, so zapytanie_, btOtworz_ and stanWyniku_ stay null.
    // OtworzWynik and PokazStanWyniku use them unchecked and are reached only through handlers set
    // up in this branch.
    if (prawoSql) {
        auto r = std::make_unique<TQelReport>();
        r->ReportType = kRaportSql;
        r->Caption = "Raport dla dynamicznych zapytań SQL";
        r->Report = UkladSql();
        r->MainDataSet = &wynikSql_;
        r->ConditionTab = StronaSql();
        r->StandardVisible = false;
        r->OnBegin = [this](TQelReport&) {
            // The page header shared by the three layouts prints [Właściciel.NAZWA], so each
            // OnBegin first sees to it that the owner's dataset has that field.
            EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA"});
            // A result already opened with the button is printed as it stands, without asking for
            // parameters again. Otherwise it is opened now, and cancelling the parameter dialog
            // ends the report through SilentAbort.
            if (!wynikSql_.Active() && !OtworzWynik(false))
                throw SilentAbort();
            // An edit of the query closes an open result, so the text and parameters printed here
            // are those the rows were read with.
            SetReportVariable("Sql", Variant(Trim(zapytanie_->toPlainText().toStdString())));
            SetReportVariable("SqlParametry", Variant(FormatSqlParamValues(parametrySql_)));
        };
        AddReport(std::move(r));
    }
    {
        auto r = std::make_unique<TQelReport>();
        r->ReportType = kRaportUprawnien;
        r->Caption = "Wykaz uprawnień";
        r->Report = UkladUprawnien();
        r->MainDataSet = &uprawnienia_;
        r->ConditionTab = StronaUprawnien();
        // Unlike the SQL report, this one reads its rows anew at each start, so changed conditions
        // need no separate refresh. The history report works the same way.
        r->OnBegin = [this](TQelReport&) {
            EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA"});
            PrzygotujUprawnienia();
        };
        AddReport(std::move(r));
    }
    {
        auto r = std::make_unique<TQelReport>();
        r->ReportType = kRaportSladu;
        r->Caption = "Historia działań użytkowników";
        r->Report = UkladSladu();
        r->MainDataSet = &slad_;
        r->ConditionTab = StronaSladu();
        r->OnBegin = [this](TQelReport&) {
            EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA"});
            PrzygotujSlad();
        };
        AddReport(std::move(r));
    }
}

// Defined here because the header only forward-declares TdmDzialaniaUzytkownikow, and unique_ptr
// needs the complete type to delete it.
TprnRaportyRozne::~TprnRaportyRozne() = default;

void TprnRaportyRozne::Install()
{
    // The lists are filled once: the form opened again keeps them.
    const bool pierwszy = !Installed();
    // With no program or database the lists stay empty and dmSladu_ stays null, which
    // PrzygotujSlad checks before it reads.
    if (TQelProgram* program = Program(); pierwszy && program && program->Database()) {
        Connection& db = *program->Database();
        katalog_ = KatalogUprawnien(db);
        dmSladu_ = std::make_unique<TdmDzialaniaUzytkownikow>(db, program->ProgramParams());
        const auto uzytkownicy = dmSladu_->Uzytkownicy();
        // The blank first entry carries 0, which PrzygotujSlad treats as no user chosen.
        uzytkownikSladu_->addItem(QString(), 0);
        for (const auto& [klucz, nazwa] : uzytkownicy)
            uzytkownikSladu_->addItem(Q(nazwa), klucz);
        // Adding the first item moves the index from -1 to 0 and so fires currentIndexChanged.
        // WypelnijPrawa then runs with an empty code, which hides the dependent lists and reads
        // nothing from the database.
        zakladka_->addItem(QString(), QString());
        // The tabs offered are those found in the saved rights, not the whole catalogue. One the
        // catalogue doesn't know is shown by its bare code; the item data is the code in both
        // cases, as the later queries need it.
        for (const std::string& z : ZapisaneZakladki(db)) {
            const RightsTab* tab = FindRightsTab(z);
            zakladka_->addItem(Q(tab ? tab->title : z), Q(z));
        }
        dotyczy_->addItem(QString(), 0);
        for (const auto& [klucz, nazwa] : Jednostki(db))
            dotyczy_->addItem(Q(nazwa), klucz);
        WypelnijSlownik(dzialanie_, program->ProgramParams(), "SladuTyp");
        WypelnijSlownik(poprawnosc_, program->ProgramParams(), "SladuKod");
    }
    // Also needed without a database: no item was added then, so no signal has hidden the lists of
    // rights and values.
    if (pierwszy)
        WypelnijPrawa();
    TqelReportForm::Install();
}

QWidget* TprnRaportyRozne::StronaSql()
{
    auto* strona = new QWidget(this);
    strona->setWindowTitle(U("Zapytanie raportu"));
    auto* u = new QVBoxLayout(strona);
    auto* f = new QFormLayout;
    zapytanie_ = new QPlainTextEdit(strona);
    zapytanie_->setObjectName("ZapytanieSQL");
    zapytanie_->setPlainText(U("SELECT *\nFROM\nWHERE"));
    f->addRow(U("Zapytanie SQL"), zapytanie_);
    u->addLayout(f);
    auto* w = new QHBoxLayout;
    btOtworz_ = new QPushButton(U("Otwórz"), strona);
    btOtworz_->setObjectName("btOtworz");
    stanWyniku_ = new QLabel(strona);
    stanWyniku_->setObjectName("StanWyniku");
    w->addWidget(btOtworz_);
    w->addWidget(stanWyniku_, 1);
    u->addLayout(w);
    // Passing true makes the button a switch: an open result is closed, a closed one is opened.
    connect(btOtworz_, &QPushButton::clicked, this, [this] { RunHandler([this] { OtworzWynik(true); }); });
    // Keeps the rows and the query in step. Any edit drops the open result, so a report started
    // afterwards has to run the new text.
    connect(zapytanie_, &QPlainTextEdit::textChanged, this, [this] {
        if (wynikSql_.Active()) {
            wynikSql_.Close();
            PokazStanWyniku();
        }
    });
    return strona;
}

QWidget* TprnRaportyRozne::StronaUprawnien()
{
    auto* strona = new QWidget(this);
    strona->setWindowTitle(U("Warunki ogólne"));
    auto* u = new QVBoxLayout(strona);
    auto* dla = new QGroupBox(U("Uprawnienia dla"), strona);
    auto* ud = new QHBoxLayout(dla);
    // Both buttons have the group box as parent, which makes them exclude each other in Qt.
    // Warunki can therefore read dlaProfili_ alone to know which of the two is set.
    dlaUzytkownikow_ = new QRadioButton(U("Użytkowników"), dla);
    dlaProfili_ = new QRadioButton(U("Profili"), dla);
    dlaUzytkownikow_->setChecked(true);
    ud->addWidget(dlaUzytkownikow_);
    ud->addWidget(dlaProfili_);
    ud->addStretch(1);
    u->addWidget(dla);
    auto* f = new QFormLayout;
    // A user chosen in the persons' look-up, cleared with the other button.
    uzytkownikUpr_ = new TQelButtonedEdit(strona);
    uzytkownikUpr_->setObjectName("UzytkownikUprawnien");
    uzytkownikUpr_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzUzytkownika(); }); };
    // A null key is the empty state of the field; Warunki turns it into 0.
    uzytkownikUpr_->OnRightButtonClick = [](TQelButtonedEdit& e) { e.SetData(Variant(), {}); };
    f->addRow(U("Użytkownik"), uzytkownikUpr_);
    domyslne_ = new QCheckBox(U("Uwzględniaj domyślne uprawnienia"), strona);
    domyslne_->setObjectName("Domyslne");
    f->addRow(QString(), domyslne_);
    auto* uwaga = new QLabel(U("UWAGA : Poniższe warunki nie uwzgledniają uprawnień domyślnych"), strona);
    f->addRow(uwaga);
    zakladka_ = Lista(strona, "Zakladka");
    prawo_ = Lista(strona, "Prawo");
    wartosc_ = Lista(strona, "Wartosc");
    dotyczy_ = Lista(strona, "Dotyczy");
    f->addRow(U("Zakładka"), zakladka_);
    f->addRow(U("Prawo"), prawo_);
    f->addRow(U("Wartość"), wartosc_);
    f->addRow(U("Dotyczy"), dotyczy_);
    u->addLayout(f);
    u->addStretch(1);
    // The field is disabled but not cleared, so the person chosen is still there after switching
    // back to users.
    connect(dlaProfili_, &QRadioButton::toggled, this, [this](bool profile) { uzytkownikUpr_->setEnabled(!profile); });
    // The three lists form a chain: a new tab refills the rights, and a new right refills the
    // values. Each step resets the choice below it, so a right can't be left over from another
    // tab.
    connect(zakladka_, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { WypelnijPrawa(); }); });
    connect(prawo_, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { WypelnijWartosci(); }); });
    return strona;
}

QWidget* TprnRaportyRozne::StronaSladu()
{
    auto* strona = new QWidget(this);
    strona->setWindowTitle(U("Warunki ogólne"));
    auto* f = new QFormLayout(strona);
    dzialanie_ = Lista(strona, "DzialanieSladu");
    poprawnosc_ = Lista(strona, "PoprawnoscSladu");
    uzytkownikSladu_ = Lista(strona, "UzytkownikSladu");
    od_ = new TQelDate(strona);
    od_->setObjectName("SladOd");
    do_ = new TQelDate(strona);
    do_->setObjectName("SladDo");
    // The period starts as the last 30 days with today included: on the 31st of a month it runs
    // from the 1st to the 31st. Dates count in days, hence the plain subtraction.
    od_->SetDate(Today() - 30);
    do_->SetDate(Today());
    f->addRow(U("Działanie"), dzialanie_);
    f->addRow(U("Poprawność"), poprawnosc_);
    f->addRow(U("Użytkownik"), uzytkownikSladu_);
    f->addRow(U("Okres od"), od_);
    f->addRow(U("do"), do_);
    return strona;
}

void TprnRaportyRozne::WybierzUzytkownika()
{
    const std::int64_t klucz = WybranyKluczRejestru("TskOsoby", this, "Wybór osoby", {Arg(true)});
    // No person was picked, so the earlier choice stays in the field.
    if (klucz <= 0)
        return;
    uzytkownikUpr_->SetData(Variant(klucz), NazwiskoIImie(Baza(), static_cast<int>(klucz)));
}

// Refills the rights for the chosen tab and then the values below them. With no tab chosen the
// list is hidden and holds just the blank entry, so Warunki reads an empty code from it.
void TprnRaportyRozne::WypelnijPrawa()
{
    // Clearing and adding items would otherwise fire currentIndexChanged and run WypelnijWartosci
    // on a half-filled list.
    const QSignalBlocker b(prawo_);
    prawo_->clear();
    const std::string z = Kod(zakladka_);
    prawo_->setVisible(!z.empty());
    if (!z.empty())
        for (const auto& [kod, nazwa] : ZapisanePrawa(Baza(), z))
            prawo_->addItem(Q(nazwa.empty() ? kod : nazwa), Q(kod));
    // The first right added became current at index 0, and inserting the blank before it pushes it
    // to index 1. Without the reset below, the list would open with that right already selected as
    // a condition.
    prawo_->insertItem(0, QString(), QString());
    prawo_->setCurrentIndex(0);
    // Called directly because the blocker has held back the signal that would do it.
    WypelnijWartosci();
}

// Offers the saved values of the chosen right. The blank goes in first and the others are
// appended, so it stays current without a reset; no handler listens to this list, so no blocker is
// needed either.
void TprnRaportyRozne::WypelnijWartosci()
{
    wartosc_->clear();
    const std::string p = Kod(prawo_);
    wartosc_->setVisible(!p.empty());
    wartosc_->addItem(QString(), QString());
    if (!p.empty())
        for (const std::string& w : ZapisaneWartosci(Baza(), Kod(zakladka_), p))
            wartosc_->addItem(Q(w), Q(w));
}

// Takes one snapshot of the page. Blank lists arrive as empty strings, and a missing person or an
// empty unit as 0.
WarunkiUprawnien TprnRaportyRozne::Warunki() const
{
    WarunkiUprawnien w;
    w.profile = dlaProfili_->isChecked();
    w.osoba = uzytkownikUpr_->KeyValue().IsNull() ? 0 : static_cast<int>(uzytkownikUpr_->KeyValue().AsInteger());
    w.dotyczy = dotyczy_->currentData().toInt();
    w.zakladka = Kod(zakladka_);
    w.prawo = Kod(prawo_);
    w.wartosc = Kod(wartosc_);
    w.domyslne = domyslne_->isChecked();
    return w;
}

// Opens the typed query after asking for its parameters. The report calls it with false and only
// when nothing is open; the button calls it with true. An SQL error leaves as an exception, so
// false means cancelled and nothing else.
bool TprnRaportyRozne::OtworzWynik(bool przelacz)
{
    if (wynikSql_.Active() && przelacz) {
        wynikSql_.Close();
        PokazStanWyniku();
        return true;
    }
    const std::string sql = Trim(zapytanie_->toPlainText().toStdString());
    // The dialog works on a copy: a cancel leaves the remembered values as they were, and an
    // accepted set is offered again at the next opening.
    std::string wartosci = parametrySql_;
    if (!SqlParamsDialog(sql, wartosci))
        return false;
    parametrySql_ = wartosci;
    const auto podane = ParseSqlParamLines(FormatSqlParamValues(wartosci));
    std::vector<Variant> parametry;
    // Values are passed by position, in the order SqlParamNames gives, while the dialog's values
    // are looked up by name. A missing or empty value becomes null: for names A and B with A = 5
    // and B left blank, the list is the text "5", then null.
    for (const std::string& n : SqlParamNames(sql)) {
        const auto it = podane.find(n);
        parametry.emplace_back(it == podane.end() || it->second.empty() ? Variant() : Variant(it->second));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local object restores the cursor on the normal return and when the query throws. The
    // override is set after the dialog, so the user doesn't answer it under a wait cursor.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    try {
        OtworzZapytanieSql(wynikSql_, Baza(), sql, parametry);
    } catch (...) {
        // The button and the row count must show the dataset's real state after a failed opening
        // too; the error then goes on to the caller.
        PokazStanWyniku();
        throw;
    }
    PokazStanWyniku();
    return true;
}

// Derives both texts from the dataset itself, so it has to be called after any opening or closing.
// The caption names what the next click will do.
void TprnRaportyRozne::PokazStanWyniku()
{
    const bool otwarty = wynikSql_.Active();
    btOtworz_->setText(otwarty ? U("Zamknij") : U("Otwórz"));
    stanWyniku_->setText(otwarty ? U("Liczba wierszy : %1").arg(wynikSql_.RecordCount()) : QString());
}

// The heading and the rows are made from the same snapshot of the conditions, so the printed scope
// describes the rows below it. katalog_ was read once, in Install.
void TprnRaportyRozne::PrzygotujUprawnienia()
{
    const WarunkiUprawnien w = Warunki();
    WarunekZakresu = ZakresUprawnien(Baza(), katalog_, w);
    WypelnijWykazUprawnien(uprawnienia_, WykazUprawnien(Baza(), katalog_, w));
}

// Reads the log by the page's filter and rebuilds the master and detail datasets, together with
// the two condition lines of the title.
void TprnRaportyRozne::PrzygotujSlad()
{
    if (!dmSladu_)
        throw Error("Brak połączenia z bazą danych");
    FiltrSladu f;
    f.dzialanie = Kod(dzialanie_);
    f.poprawnosc = Kod(poprawnosc_);
    f.uzytkownik = uzytkownikSladu_->currentData().toInt();
    f.od = od_->GetDate();
    f.do_ = do_->GetDate();
    std::string format = "dd-mm-yyyy";
    if (TQelProgram* program = Program(); program && !program->DisplayDateFormat().empty())
        format = program->DisplayDateFormat();
    // A bound that isn't set is 0 and leaves its side of the dash blank, so with just a start date
    // the line ends after the dash.
    WarunekOkresu = (f.od > 0 ? FormatDateTime(format, f.od) : std::string()) + "  -  " +
                    (f.do_ > 0 ? FormatDateTime(format, f.do_) : std::string());
    // The heading uses the texts the user saw in the lists, while the filter above uses their
    // codes. Conditions left blank are not mentioned.
    std::vector<std::string> zakres;
    if (f.uzytkownik > 0)
        zakres.push_back(uzytkownikSladu_->currentText().toStdString());
    if (!f.dzialanie.empty())
        zakres.push_back(dzialanie_->currentText().toStdString());
    if (!f.poprawnosc.empty())
        zakres.push_back(poprawnosc_->currentText().toStdString());
    WarunekZakresu.clear();
    // The separator is put in before an entry only when something is already there: "A" and "B"
    // give "A, B", and no conditions give an empty line.
    for (const std::string& z : zakres)
        WarunekZakresu += (WarunekZakresu.empty() ? "" : ", ") + z;

    // Read before the datasets are touched, so if the reading throws, they keep their earlier
    // contents.
    const auto wiersze = dmSladu_->SladOtworz(f, true, true);
    // The report can be run again on the same form. Old field definitions must go first, or a
    // second run would add the same fields twice. Klucz goes into both datasets as the link
    // between master and detail.
    for (TQelClientDataSet* ds : {&slad_, &sladInfo_}) {
        ds->Close();
        ds->ClearFieldDefs();
        ds->AddField("Klucz", TFieldType::ftInteger);
    }
    slad_.AddField("NazwiskoImie", TFieldType::ftString, 100);
    slad_.AddField("OtwarcieBazy", TFieldType::ftDateTime);
    slad_.AddField("Czas", TFieldType::ftDateTime);
    slad_.AddField("Dzialanie", TFieldType::ftString, 100);
    slad_.AddField("Poprawnosc", TFieldType::ftString, 100);
    slad_.AddField("Program", TFieldType::ftString, 20);
    slad_.AddField("Jednostka", TFieldType::ftString, 100);
    sladInfo_.AddField("Info", TFieldType::ftMemo);
    slad_.CreateDataSet();
    sladInfo_.CreateDataSet();
    for (const auto& s : wiersze) {
        slad_.Append();
        slad_.FieldByName("Klucz").SetAsInteger(s.klucz);
        slad_.FieldByName("NazwiskoImie").SetAsString(s.nazwiskoImie);
        slad_.FieldByName("OtwarcieBazy").SetAsDateTime(s.otwarcieBazy);
        slad_.FieldByName("Czas").SetAsDateTime(s.czas);
        // The dictionary description is preferred; a type or code without one is printed as
        // stored.
        slad_.FieldByName("Dzialanie").SetAsString(s.opisTypu.empty() ? s.typ : s.opisTypu);
        slad_.FieldByName("Poprawnosc").SetAsString(s.opisKodu.empty() ? s.kod : s.opisKodu);
        slad_.FieldByName("Program").SetAsString(s.programUid);
        slad_.FieldByName("Jednostka").SetAsString(s.nazwaZakladu);
        slad_.Post();
        // An entry without further information gets no detail row, so nothing is printed in the
        // fourth column for it.
        if (!s.info.empty()) {
            sladInfo_.Append();
            sladInfo_.FieldByName("Klucz").SetAsInteger(s.klucz);
            sladInfo_.FieldByName("Info").SetAsString(s.info);
            sladInfo_.Post();
        }
    }
    // Appending leaves both datasets on their last record, so they are rewound before the report
    // walks them.
    slad_.First();
    sladInfo_.First();
    // MainDataSet covers the master only; the detail is handed to the engine under the name the
    // layout's detail band uses.
    Engine().AddDataSet("SladInfo", &sladInfo_);
}

// Answers the two names the SQL layout can't get from a field and leaves handled untouched for the
// others. With columns ID and NAZWA the heading is "ID | NAZWA" and a row reads "7 | Abc". A
// closed result gives an empty text, still marked as handled.
void TprnRaportyRozne::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    if (name != "WierszSql" && name != "NaglowekSql")
        return;
    std::string tekst;
    if (wynikSql_.Active())
        for (int i = 0; i < wynikSql_.FieldCount(); ++i) {
            if (i > 0)
                tekst += " | ";
            tekst += name == "NaglowekSql" ? wynikSql_.Fields(i).FieldName() : wynikSql_.Fields(i).DisplayText();
        }
    value = Variant(tekst);
    handled = true;
}

void ZarejestrujRaportyRozne()
{
    // The check makes a repeated call harmless and leaves a factory already registered under this
    // name in place.
    if (!FormFactoryRegistered("TprnRaportyRozne"))
        RegisterFormFactory("TprnRaportyRozne", [] { return new TprnRaportyRozne(); });
}

} // namespace qel
