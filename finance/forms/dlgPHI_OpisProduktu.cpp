/*
 * Builds the read-only windows that describe one drug package. PokazOpisProduktuPharmindex hands
 * the package key to the main dialog as argument 0. The constructor creates the widgets and the
 * data module once, and Install then opens the list for that key and fills the header, the shared
 * pages and the reimbursement panels. Install also sets one form state per text section, which
 * decides which section buttons can be pressed. A pressed button reads its text from PHI_Drugs at
 * that moment and shows it in a second dialog that stays in browser_ for the next section.
 */
#include "dlgPHI_OpisProduktu.h"
#include "QelFieldValues.h"

#include "QelSystemIni.h"
#include "QelText.h"
#include "QelProg.h"
#include "dPharmindex.h"
#include "dSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The edit is made without a parent. It gets one from the widget that carries the form layout, so
// callers keep a plain pointer and must not delete it.
QLineEdit* Pole(QFormLayout* form, const char* label, const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

// Qt's check box has no read-only mode, so the box is disabled instead; setChecked from code still
// works on it.
QCheckBox* Znacznik(const char* caption, const char* name)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(name);
    box->setEnabled(false);
    return box;
}

// setText leaves the cursor at the end of the text, which would show a long value scrolled to its
// tail. Moving the cursor to 0 shows its beginning.
void Ustaw(QLineEdit* edit, const std::string& text)
{
    edit->setText(Q(text));
    edit->setCursorPosition(0);
}

} // namespace

// ---- the safe text view --------------------------------------------------------

TekstZObcegoZrodla::TekstZObcegoZrodla(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant TekstZObcegoZrodla::loadResource(int, const QUrl&) { return {}; }

const std::array<SekcjaOpisuLeku, 10>& SekcjeOpisuLeku()
{
    // The table is built on the first call and shared after that. Its order is the order of the
    // buttons and of AkcjeSekcji. Each action name must start with a three-letter prefix, because
    // the dialog cuts three characters off to form the button name.
    static const std::array<SekcjaOpisuLeku, 10> sekcje{{
        {"actDzialanie", "Działanie", "DRUGDESCACTIVITY", "DZIALANIE"},
        {"actWskazania", "Wskazania", "DRUGDESCINDICATION", "WSKAZANIA"},
        {"actPrzeciwwskazania", "Przeciwwskazania", "DRUGDESCCONTRIND", "PRZECIWWSKAZANIA"},
        {"actOstroznosc", "Środki ostrożności", "DRUGDESCWARNING", "OSTROZNOSC"},
        {"actCiaza", "Ciąża i laktacja", "DRUGDESCPREGN", "CIAZA"},
        {"actNiepozadane", "Działania niepożądane", "DRUGDESCSIDEEFF", "NIEPOZADANE"},
        {"actInterakcje", "Interakcje", "DRUGDESCINTER", "INTERAKCJE"},
        {"actDawkowanie", "Dawkowanie", "DRUGDESCDOSAGE", "DAWKOWANIE"},
        {"actUwagi", "Uwagi", "DRUGDESCNOTES", "UWAGI"},
        {"actZawartosc", "Zawartość", "DRUGDESCCOMPOSITION", "ZAWIERA"},
    }};
    return sekcje;
}

int ZmianaCzcionkiProgramu()
{
    if (!qApp)
        return 0;
    // The first main window with a non-empty ini path decides. Without an application object,
    // without such a window or without the key the shift is 0. The value is asked for on each
    // call, not kept here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* prog = qobject_cast<TqelProg*>(w))
            if (!prog->IniPath().empty())
                return LoadSystemIni(prog->IniPath()).ReadAsInteger("PROGRAM", "ZMIANAWIELKOSCICZCIONKI", 0);
    return 0;
}

// ---- one section -----------------------------------------------------------------

TdlgPHI_browser::TdlgPHI_browser(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPHI_browser");
    resize(700, 500);
    WebBrowser = new TekstZObcegoZrodla(DataArea());
    WebBrowser->setObjectName("WebBrowser");
    DataLayout()->addWidget(WebBrowser, 1);
    btnCancel->hide();
    acnCancel->setVisible(false);
}

void TdlgPHI_browser::Install()
{
    // Title and text are both replaced from the arguments, so a reused window shows nothing of the
    // section it held before. The base Install comes last, when the contents are in place.
    setWindowTitle(Q(ArgsAsString(0)));
    WebBrowser->setHtml(Q(StronaOpisuHTML(ArgsAsString(1), ZmianaCzcionkiProgramu())));
    TdlgDialogs::Install();
}

void PokazSekcjeLeku(FormRef<TdlgPHI_browser>& dialog, const std::string& caption, const std::string& text,
                     QWidget* master)
{
    // The release option is left alone here, unlike in PokazOpisProduktuPharmindex, because the
    // caller's FormRef is meant to keep the window between sections.
    DialogOptions o;
    o.args = {Arg(caption), Arg(text)};
    o.masterForm = master;
    ExecuteDialog(dialog, o);
}

// ---- the shared pages --------------------------------------------------------------

void StronyLekuPharmindex::Utworz(QTabWidget* pages, QWidget* extra)
{
    // Utworz has to run before Pokaz, which uses the widget pointers without testing them for
    // null. It adds its three tabs at the end of the tab widget, and the description dialog relies
    // on that order when it later inserts its own tabs by index.
    auto* podstawowe = new QWidget;
    podstawowe->setObjectName("tsDanePodstawowe");
    auto* pv = new QVBoxLayout(podstawowe);
    auto* pf = new QFormLayout;
    Skladniki = new QListWidget;
    Skladniki->setObjectName("Skladniki");
    Skladniki->setMaximumHeight(90);
    pf->addRow(QStringLiteral("Składniki"), Skladniki);
    KlasaTerapeutyczna = Pole(pf, "Klasa terapeutyczna", "DRUGTHERCLASS");
    Recepta = Pole(pf, "Recepta", "OpisTypuRecepty");
    Dostepnosc = Pole(pf, "Dostępność", "OpisDostepnosci");
    ATC = new QPlainTextEdit;
    ATC->setObjectName("OpisATC");
    ATC->setReadOnly(true);
    ATC->setMaximumHeight(80);
    pf->addRow(QStringLiteral("ATC"), ATC);
    DawkaDobowa = Pole(pf, "Dopuszczalna dawka dobowa", "DopDawkaDob");
    pv->addLayout(pf);
    auto* boxes = new QHBoxLayout;
    HonorowiDawcy = Znacznik("Ref. dla honor.dawców krwi/przeszczepów", "blooddonor");
    Azbestoza = Znacznik("Refundacja w azbestozie", "asbestosis");
    boxes->addWidget(HonorowiDawcy);
    boxes->addWidget(Azbestoza);
    boxes->addStretch(1);
    pv->addLayout(boxes);
    // The extra widget goes in before the stretch, so it stays directly under the fields when the
    // page is taller than its contents. The page becomes its parent.
    if (extra)
        pv->addWidget(extra);
    pv->addStretch(1);
    pages->addTab(podstawowe, QStringLiteral("Dane podstawowe"));

    auto* ryzyko = new QWidget;
    ryzyko->setObjectName("tsRyzyko");
    auto* rf = new QFormLayout(ryzyko);
    Pojazdy = Pole(rf, "Sprawność psychomotoryczna", "OpisPojazdu");
    Narkotyk = Pole(rf, "Centr. ośr. układu nerwowego", "OpisNarkotyku");
    Laktacja = Pole(rf, "Okres laktacji", "OpisLaktacji");
    Ciaza = Pole(rf, "Cały okres ciąży", "OpisCiazy");
    Trymestr1 = Pole(rf, "I trymestr ciąży", "OpisTrymestr1");
    Trymestr2 = Pole(rf, "II trymestr ciąży", "OpisTrymestr2");
    Trymestr3 = Pole(rf, "III trymestr ciąży", "OpisTrymestr3");
    pages->addTab(ryzyko, QStringLiteral("Ryzyko stosowania"));

    auto* producent = new QWidget;
    producent->setObjectName("tsProducent");
    auto* cf = new QFormLayout(producent);
    ProducentNazwa = Pole(cf, "Producent", "DRUGPRODNAME");
    Odpowiedzialny = Pole(cf, "Odpowiedzialny w Polsce", "COMPANYNAME");
    Ulica = Pole(cf, "Ulica i nr domu", "COMPANYSTREET");
    // The object name is that of one column, but Pokaz fills the field with postcode and city
    // joined; the telephone field below likewise takes the fax number too.
    KodMiasto = Pole(cf, "Kod pocztowy i miasto", "COMPANYCITY");
    TelefonFax = Pole(cf, "Telefon i fax", "COMPANYTEL");
    Email = Pole(cf, "E-mail", "COMPANYEMAIL");
    Www = Pole(cf, "Strona www", "COMPANYWWW");
    pages->addTab(producent, QStringLiteral("Producent"));
}

void StronyLekuPharmindex::Pokaz(TdmPharmindex& dm)
{
    TQelClientDataSet& w = dm.WykazLekow;
    // The list is the one widget here that is appended to, so it must be emptied first; the others
    // have their value replaced. Both WykazLekow and PHI_Drugs must already stand on the wanted
    // package.
    Skladniki->clear();
    for (const std::string& line : SplitString(DisplayTextIfPresent(w, "Skladniki"), "\n")) {
        // A line has the form key=name and is split at the first equals sign. "12=Abc" shows Abc
        // and keeps 12 under Qt::UserRole, and "7=a=b" shows a=b. A line without the sign is shown
        // whole with an empty key. Passing the list to the item's constructor both inserts the
        // item and hands over its ownership.
        const std::size_t eq = line.find('=');
        auto* item = new QListWidgetItem(Q(eq == std::string::npos ? line : line.substr(eq + 1)), Skladniki);
        item->setData(Qt::UserRole, Q(eq == std::string::npos ? std::string() : line.substr(0, eq)));
    }
    Ustaw(KlasaTerapeutyczna, DisplayTextIfPresent(dm.PHI_Drugs, "DRUGTHERCLASS"));
    Ustaw(Recepta, DisplayTextIfPresent(w, "OpisTypuRecepty"));
    Ustaw(Dostepnosc, DisplayTextIfPresent(w, "OpisDostepnosci"));
    ATC->setPlainText(Q(DisplayTextIfPresent(w, "OpisATC")));
    Ustaw(DawkaDobowa, DisplayTextIfPresent(w, "DopDawkaDob"));
    HonorowiDawcy->setChecked(DisplayTextIfPresent(w, "BLOODDONOR") == "1");
    Azbestoza->setChecked(DisplayTextIfPresent(w, "ASBESTOSIS") == "1");
    Ustaw(Pojazdy, DisplayTextIfPresent(w, "OpisPojazdu"));
    Ustaw(Narkotyk, DisplayTextIfPresent(w, "OpisNarkotyku"));
    Ustaw(Laktacja, DisplayTextIfPresent(w, "OpisLaktacji"));
    Ustaw(Ciaza, DisplayTextIfPresent(w, "OpisCiazy"));
    Ustaw(Trymestr1, DisplayTextIfPresent(w, "OpisTrymestr1"));
    Ustaw(Trymestr2, DisplayTextIfPresent(w, "OpisTrymestr2"));
    Ustaw(Trymestr3, DisplayTextIfPresent(w, "OpisTrymestr3"));
    Ustaw(ProducentNazwa, DisplayTextIfPresent(dm.PHI_Drugs, "DRUGPRODNAME"));
    Ustaw(Odpowiedzialny, DisplayTextIfPresent(w, "COMPANYNAME"));
    Ustaw(Ulica, DisplayTextIfPresent(w, "COMPANYSTREET"));
    // Trim removes the joining space when one of the two parts is empty, so a postcode without a
    // city is shown without a trailing blank.
    Ustaw(KodMiasto, Trim(DisplayTextIfPresent(w, "COMPANYZIP") + " " + DisplayTextIfPresent(w, "COMPANYCITY")));
    Ustaw(TelefonFax, Trim(DisplayTextIfPresent(w, "COMPANYTEL") + " " + DisplayTextIfPresent(w, "COMPANYFAX")));
    Ustaw(Email, DisplayTextIfPresent(w, "COMPANYEMAIL"));
    Ustaw(Www, DisplayTextIfPresent(w, "COMPANYWWW"));
}

// ---- the description dialog ------------------------------------------------------------

TdlgPHI_OpisProduktu::TdlgPHI_OpisProduktu(QWidget* parent)
    : TdlgDialogs(parent), refundacja_(std::make_unique<TQelClientDataSet>())
{
    setObjectName("dlgPHI_OpisProduktu");
    setWindowTitle(QStringLiteral("Opis produktu farmaceutycznego z bazy Pharmindex"));
    resize(820, 640);
    TdmSystem* system = dmSystem();
    // The data module takes the system module by reference, so the dialog cannot be built without
    // one and the constructor gives up before any widget is made.
    if (!system)
        throw std::logic_error("Pharmindex description opened before the system data module");
    dm_ = std::make_unique<TdmPharmindex>(*system);
    dm_->OdczytSlownikow();
    refundacja_->Name = "Refundacja";
    // The dataset is prepared once, here. Install relies on that, since it only empties the
    // dataset and fills it again for each package.
    TdmPharmindex::DefiniujRefundacje(*refundacja_);

    auto* header = new QFormLayout;
    Nazwa = Pole(header, "Nazwa", "DRUGFULLNAME_txt");
    Postac = Pole(header, "Postać", "DRUGFORM");
    Dawka = Pole(header, "Dawka", "DRUGDOSAGE");
    Opakowanie = Pole(header, "Opakowanie", "DRUGPACKAGE");
    Producent = Pole(header, "Producent", "Producent");
    Cena = Pole(header, "Cena", "PRICE");
    LimitCeny = Pole(header, "Limit ceny", "PRICELIMIT");
    Wskazniki = Pole(header, "Wskaźniki", "WskaznikiRazem");
    DataLayout()->addLayout(header);
    auto* boxes = new QHBoxLayout;
    DlaSeniora = Znacznik("Dla seniora", "cbDlaSeniora");
    DlaKobietWCiazy = Znacznik("Dla kobiet w ciąży", "cbDlaKobietWCiazy");
    boxes->addWidget(DlaSeniora);
    boxes->addWidget(DlaKobietWCiazy);
    boxes->addStretch(1);
    DataLayout()->addLayout(boxes);

    Strony = new QTabWidget(DataArea());
    Strony->setObjectName("PageControl");
    DataLayout()->addWidget(Strony, 1);

    // The section actions: "Zawartość" on the first page, the other nine on
    // "Dane szczegółowe".
    auto* szczegolowe = new QWidget;
    szczegolowe->setObjectName("tsDaneSzczegolowe");
    auto* sv = new QVBoxLayout(szczegolowe);
    QPushButton* zawartosc = nullptr;
    // This loop must run before Dane.Utworz, because it finds the button that goes on the first
    // page as the extra widget.
    for (const SekcjaOpisuLeku& s : SekcjeOpisuLeku()) {
        auto* action = new TQelAction(QString::fromUtf8(s.caption), ActionList());
        action->setObjectName(s.action);
        // The action is tied to its state by name, for example "[FORM]" followed by DZIALANIE.
        // Install sets a state under the same name from the table, so both sides must keep using
        // s.state.
        action->SetActionStates(std::string("[FORM]\n") + s.state);
        const std::string caption = s.caption, field = s.field;
        // The text is looked up when the action runs, not when it is made. The action therefore
        // follows whatever drug Install opened last and needs no update of its own.
        action->OnExecute = [this, caption, field](TQelAction&) {
            PokazSekcjeLeku(browser_, caption, DisplayTextIfPresent(dm_->PHI_Drugs, field.c_str()), this);
        };
        auto* button = new QPushButton(QString::fromUtf8(s.caption));
        // The first three characters are replaced: actDzialanie gives btnDzialanie.
        button->setObjectName(QString("btn") + QString(s.action).mid(3));
        action->LinkControl(button);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // The state is a plain character pointer, so it is turned into a string to compare the
        // text and not the address.
        if (std::string(s.state) == "ZAWIERA")
            zawartosc = button;
        else
            sv->addWidget(button);
        AkcjeSekcji.push_back(action);
    }
    sv->addStretch(1);
    Dane.Utworz(Strony, zawartosc);
    // After Utworz the tabs are basic data, risk, producer. Inserting at 1 puts the detailed data
    // second, and the later insert at 3 puts reimbursement between risk and producer. Swapping the
    // two inserts would change the order.
    Strony->insertTab(1, szczegolowe, QStringLiteral("Dane szczegółowe"));

    auto* refundacja = new QScrollArea;
    refundacja->setObjectName("tsRefundacja");
    // Lets the panel follow the width of the scroll area and grow as PokazRefundacje adds groups
    // to it.
    refundacja->setWidgetResizable(true);
    PanelRefundacji = new QWidget;
    refundacjaLayout_ = new QVBoxLayout(PanelRefundacji);
    refundacja->setWidget(PanelRefundacji);
    Strony->insertTab(3, refundacja, QStringLiteral("Refundacja"));
    Strony->setCurrentIndex(0);
    btnCancel->hide();
}

// Defined here and not in the header, where the data module and the dataset are only declared;
// unique_ptr needs the complete types to delete them.
TdlgPHI_OpisProduktu::~TdlgPHI_OpisProduktu() = default;

void TdlgPHI_OpisProduktu::Install()
{
    // The old rows go first, so if opening the list throws, the reimbursement of the previous
    // package is not left in the dataset. The fields below all read the row that WykazLekowOtworz
    // leaves current, so nothing may be shown before that call.
    refundacja_->EmptyDataSet();
    dm_->WykazLekowOtworz(ArgsAsString(0));
    TQelClientDataSet& w = dm_->WykazLekow;
    Ustaw(Nazwa, DisplayTextIfPresent(w, "DRUGFULLNAME_txt"));
    Ustaw(Postac, DisplayTextIfPresent(w, "DRUGFORM"));
    Ustaw(Dawka, DisplayTextIfPresent(w, "DRUGDOSAGE"));
    Ustaw(Opakowanie, DisplayTextIfPresent(w, "DRUGPACKAGE"));
    Ustaw(Producent, DisplayTextIfPresent(w, "COMPANYNAME"));
    Ustaw(Cena, DisplayTextIfPresent(w, "PRICE"));
    Ustaw(LimitCeny, DisplayTextIfPresent(w, "PRICELIMIT"));
    Ustaw(Wskazniki, DisplayTextIfPresent(w, "WskaznikiRazem"));
    // These two indicators are letters, S and C, and not the "1" that Pokaz tests for its boxes.
    // Any other text leaves the box clear.
    DlaSeniora->setChecked(DisplayTextIfPresent(w, "WskaznikSeniora") == "S");
    DlaKobietWCiazy->setChecked(DisplayTextIfPresent(w, "WskaznikCiazy") == "C");
    Dane.Pokaz(*dm_);
    TdmPharmindex::WypelnijRefundacje(*refundacja_, dm_->RefundacjaPakietu());
    PokazRefundacje();
    // A section whose text is empty or only blanks gets its state switched off. UpdateFormState
    // follows the loop so that it works on the new states of all sections.
    for (const SekcjaOpisuLeku& s : SekcjeOpisuLeku())
        SetFormState(s.state, !Trim(DisplayTextIfPresent(dm_->PHI_Drugs, s.field)).empty());
    ActionList()->UpdateFormState(false, true);
    Strony->setCurrentIndex(0);
    TdlgDialogs::Install();
}

void TdlgPHI_OpisProduktu::PokazRefundacje()
{
    // Takes out everything the previous call added, including the stretch at the end, which has no
    // widget and for which the first delete does nothing. Without this, panels and stretches would
    // pile up with each package.
    while (QLayoutItem* item = refundacjaLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TQelClientDataSet& r = *refundacja_;
    for (r.First(); !r.Eof(); r.Next()) {
        auto* panel = new QGroupBox(Q(r.FieldByName("DiseaseTypeOpis").AsString()));
        panel->setObjectName(QStringLiteral("pnRefundacja%1").arg(r.RecNo()));
        auto* form = new QFormLayout(panel);
        auto* kod = new QLineEdit(Q(r.FieldByName("KodOdplatnosci").AsString()));
        kod->setReadOnly(true);
        form->addRow(QStringLiteral("Odpłatność"), kod);
        auto* cena = new QLineEdit(Q(r.FieldByName("CenaPac").DisplayText()));
        cena->setReadOnly(true);
        form->addRow(QStringLiteral("Cena pacjenta"), cena);
        auto* opis = new TekstZObcegoZrodla;
        opis->setObjectName("DiseaseDesc");
        // The name of the indication is the first line and its description follows. Plain text is
        // set, so markup in either part is shown as characters.
        opis->setPlainText(Q(r.FieldByName("Disease").AsString() + "\n" + r.FieldByName("DiseaseDesc").AsString()));
        opis->setMaximumHeight(120);
        form->addRow(opis);
        auto* wiek = Znacznik("Ref. zależna od wieku", "cbAge");
        wiek->setChecked(r.FieldByName("Age").AsInteger() == 1);
        form->addRow(wiek);
        refundacjaLayout_->addWidget(panel);
    }
    refundacjaLayout_->addStretch(1);
    // The loop ends behind the last row. Going back to the first one gives users of Refundacja() a
    // current row again.
    if (!r.IsEmpty())
        r.First();
}

void PokazOpisProduktuPharmindex(const std::string& packageId, QWidget* master)
{
    // The reference lives only for this call, so the window is marked for release and is not kept
    // for reuse.
    FormRef<TdlgPHI_OpisProduktu> dialog;
    DialogOptions o;
    o.args = {Arg(packageId)};
    o.masterForm = master;
    o.release = true;
    ExecuteDialog(dialog, o);
}

} // namespace qel
