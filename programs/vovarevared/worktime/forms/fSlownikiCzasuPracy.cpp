/*
 * Edits four working-time dictionaries on four tabs, each a list above its fields, with one shared
 * set of New, Save, Cancel and Delete actions. The current tab decides which data set an action
 * works on, so the tabs are locked while anything is being edited. Install opens the data and
 * connects grids, observers and fields; the observers feed UpdateFormState, whose states in turn
 * enable actions and fields. The colour of a kind of work bypasses the field binding and is
 * painted and stored by its own methods. Once the form has closed, the program reloads its system
 * data.
 */
#include "fSlownikiCzasuPracy.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWeekCalendarGrid.h"
#include "SlownikiCzasuPracyReguly.h"
#include "dSlownikiCzasuPracy.h"
#include "dSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <tuple>

namespace qel {

namespace {

// These numbers are at once tab indexes, positions in grids_ and positions in the data set arrays
// of Install and the destructor. Tabs are appended in the order of the strona calls in Zbuduj, so
// all of these orders must change together: kRodzajePracy = 2 is the third tab, grids_[2] and the
// third data set.
enum Strona { kSwieta = 0, kTypyTygodnia = 1, kRodzajePracy = 2, kRodzajeNieobecnosci = 3 };

// Tells whether there is a current row; a closed data set gives false rather than being asked for
// its rows.
bool Jest(const TQelClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// A row not yet saved. Fields such as identifiers can be changed in this state and are fixed
// afterwards.
bool Nowy(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert;
}

int BiezacyRok()
{
    return QDate::currentDate().year();
}

// The years of the system: the keys of the section "Lata".
std::vector<std::string> LataSystemu()
{
    std::vector<std::string> lata;
    TQelProgram* program = TQelProgram::Current();
    // Without a running program or without the section the list is empty; Install passes it on to
    // LataGeneratora together with the current year.
    if (!program)
        return lata;
    if (const ParamSection* s = program->ProgramParams().FindSection("Lata")) {
        for (const std::string& linia : s->Lines()) {
            // The part before "=" is the year: " 2024 = x" gives "2024". A line without "=" is
            // taken whole, then trimmed as well.
            const std::size_t rowne = linia.find('=');
            lata.push_back(Trim(rowne == std::string::npos ? linia : linia.substr(0, rowne)));
        }
    }
    return lata;
}

} // namespace

TfrmSlownikiCzasuPracy::TfrmSlownikiCzasuPracy(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmSlownikiCzasuPracy");
    setWindowTitle(QStringLiteral("Słowniki czasu pracy"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "CZASPRACY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmSlownikiCzasuPracy>(*system);
    // Without a running program the module keeps its own date format and parameters.
    if (TQelProgram* program = TQelProgram::Current()) {
        dm_->FormatDaty = program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd.mm.yyyy");
        dm_->ProgramParams = program->ProgramParams();
    }
    Zbuduj();
    ZbudujAkcje();
    // Held in a replaceable function, so the colour can come from elsewhere than the dialog. A
    // cancelled dialog yields an invalid colour, passed on as nullopt, and ZmienKolor then leaves
    // the record untouched.
    WybierzKolor = [this](const QColor& biezacy) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(biezacy, this, QStringLiteral("Kolor w grafiku"));
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
}

TfrmSlownikiCzasuPracy::~TfrmSlownikiCzasuPracy()
{
    TQelClientDataSet* zbiory[] = {&dm_->Swieta, &dm_->TypyTygodnia, &dm_->RodzajePracy, &dm_->RodzajeNieobecnosci};
    // The ids were stored in the order of this array. The bound on the vector's size matters for a
    // form destroyed before its first Install, when no observer was added.
    for (std::size_t i = 0; i < obserwatorzy_.size() && i < 4; ++i)
        zbiory[i]->RemoveDataObserver(obserwatorzy_[i]);
    // Fields and grids outlive this body as child widgets, so they are cut off from the data sets
    // before dm_ is released.
    wiazania_(false);
    for (TQelDBGrid* g : grids_)
        g->SetDataSet(nullptr);
    dm_.reset();
}

void TfrmSlownikiCzasuPracy::Zbuduj()
{
    strony_ = new QTabWidget(Client());
    strony_->setObjectName("pcSlowniki");
    ClientLayout()->addWidget(strony_, 1);

    // A page: the list above, the fields below.
    auto strona = [this](const char* tytul, int i, std::vector<TQelGridColumn> kolumny) {
        // The splitter is created without a parent; addTab below gives it to the tab widget, which
        // then owns it.
        auto* podzial = new QSplitter(Qt::Vertical);
        grids_[i] = new TQelDBGrid(podzial);
        grids_[i]->setObjectName(QStringLiteral("grdSlownik%1").arg(i));
        grids_[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grids_[i]->SetColumns(std::move(kolumny));
        auto* pola = new QWidget(podzial);
        pola->setObjectName(QStringLiteral("pnlEdycja%1").arg(i));
        podzial->addWidget(grids_[i]);
        podzial->addWidget(pola);
        // Extra height goes to the list, while the field panel keeps the size it needs.
        podzial->setStretchFactor(0, 1);
        strony_->addTab(podzial, QString::fromUtf8(tytul));
        auto* uklad = new QFormLayout(pola);
        uklad->setContentsMargins(4, 4, 4, 4);
        // The caller gets the form layout, and reaches the panel on which to create its fields
        // through parentWidget().
        return uklad;
    };
    auto edycja = [](QWidget* rodzic, const char* nazwa, int dlugosc) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        // A length of 0 means no limit of our own; the number fields of the settlement use it.
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        return e;
    };

    // Holidays and days off, with the generator of a year beside the list.
    QFormLayout* sw = strona("Święta i dni wolne", kSwieta, {{"DATA", "Data"}, {"NAZWA", "Nazwa"}});
    QWidget* psw = sw->parentWidget();
    auto* data = new TQelDBDate(psw);
    data->setObjectName("edDataSwieta");
    sw->addRow(QStringLiteral("Data święta"), data);
    auto* nazwaSw = edycja(psw, "edNazwaSwieta", 40);
    sw->addRow(QStringLiteral("Nazwa"), nazwaSw);
    auto* generator = new QHBoxLayout;
    generuj_ = new QPushButton(QStringLiteral("Generuj za"), psw);
    generuj_->setObjectName("btGenerujZaRok");
    lata_ = new QComboBox(psw);
    lata_->setObjectName("cbRok");
    auto* rok = new QLabel(QStringLiteral("Rok"), psw);
    rok->setBuddy(lata_);
    generator->addWidget(generuj_);
    generator->addWidget(rok);
    generator->addWidget(lata_);
    generator->addStretch(1);
    sw->addRow(generator);

    // Week types.
    QFormLayout* tt = strona("Typy tygodnia", kTypyTygodnia, {{"NAZWA", "Nazwa"}});
    QWidget* ptt = tt->parentWidget();
    auto* nazwaTt = edycja(ptt, "edNazwaTygodnia", 40);
    tt->addRow(QStringLiteral("Nazwa"), nazwaTt);
    auto* typTt = new TQelDBComboBox(ptt);
    typTt->setObjectName("cbTypTygodnia");
    typTt->SetDictionary("TypyTygodnia");
    tt->addRow(QStringLiteral("Rodzaj"), typTt);
    // Kept as a member, like the start date below, because ActionListQelTestForm shows or hides
    // these rows depending on the current week type.
    rodzajTygodnia_ = typTt;
    auto* odDnia = new TQelDBDate(ptt);
    odDnia->setObjectName("edOdDnia");
    tt->addRow(QStringLiteral("Początek tygodnia"), odDnia);
    poczatekTygodnia_ = odDnia;

    // Kinds of work: identifier, payer, name, work code and the colour.
    QFormLayout* rp = strona("Rodzaje pracy", kRodzajePracy,
                             {{"IDENT", "Ident"}, {"PLATNIK", "Płatność"}, {"NAZWA", "Nazwa"}, {"OpisRodzaju", "Typ pracy"}});
    QWidget* prp = rp->parentWidget();
    auto* identRp = edycja(prp, "edIdentPracy", 5);
    rp->addRow(QStringLiteral("Identyfikator"), identRp);
    auto* nazwaRp = edycja(prp, "edNazwaPracy", 40);
    rp->addRow(QStringLiteral("Nazwa"), nazwaRp);
    auto* innyRp = new TQelDBComboBox(prp);
    innyRp->setObjectName("cbKodPracy");
    innyRp->SetDictionary("KodPracy");
    rp->addRow(QStringLiteral("Typ pracy"), innyRp);
    kolor_ = new QFrame(prp);
    kolor_->setObjectName("pnlKolor");
    kolor_->setFrameShape(QFrame::Panel);
    kolor_->setFrameShadow(QFrame::Sunken);
    // A plain frame would not paint its background; with auto-fill it shows the palette's Window
    // colour, the one PokazKolor sets.
    kolor_->setAutoFillBackground(true);
    kolor_->setMinimumSize(120, 22);
    // A frame has no double-click signal, so eventFilter watches for the event.
    kolor_->installEventFilter(this);
    rp->addRow(QStringLiteral("Kolor w grafiku"), kolor_);
    auto* platnik = new TQelDBComboBox(prp);
    platnik->setObjectName("cbPlatnik");
    // The entries are "stored code=caption": choosing "NFZ" writes N to PLATNIK.
    platnik->SetLocalDictionary({"N=NFZ", "P=Pełnopłatne"});
    rp->addRow(QStringLiteral("Płatność"), platnik);
    platnosc_ = platnik;

    // Kinds of absence; the settlement fields take the defaults of RODZAJ.
    QFormLayout* rn = strona("Rodzaje nieobecności", kRodzajeNieobecnosci, {{"IDENT", "Ident"}, {"NAZWA", "Nazwa"}});
    QWidget* prn = rn->parentWidget();
    edycjaNieobecnosci_ = prn;
    auto* identRn = edycja(prn, "edIdentNieobecnosci", 5);
    rn->addRow(QStringLiteral("Identyfikator"), identRn);
    auto* nazwaRn = edycja(prn, "edNazwaNieobecnosci", 40);
    rn->addRow(QStringLiteral("Nazwa"), nazwaRn);
    auto* rodzajRn = new TQelDBComboBox(prn);
    rodzajRn->setObjectName("cbKodNieobecnosci");
    rodzajRn->SetDictionary("KodNieobecnosci");
    rodzajRn->setMaxVisibleItems(20);
    rn->addRow(QStringLiteral("Rodzaj"), rodzajRn);
    // The settlement fields stay hidden: a payroll code fills them.
    rozliczenie_ = new QWidget(prn);
    rozliczenie_->setObjectName("pnlRozliczenie");
    auto* ur = new QFormLayout(rozliczenie_);
    ur->setContentsMargins(0, 0, 0, 0);
    auto* typDni = new TQelDBComboBox(rozliczenie_);
    typDni->setObjectName("cbTypDni");
    typDni->SetDictionary("DniNieobecnosci");
    ur->addRow(QStringLiteral("Rozliczać"), typDni);
    auto* procent = edycja(rozliczenie_, "edProcent", 0);
    ur->addRow(QStringLiteral("% zasiłku"), procent);
    auto* miesiace = edycja(rozliczenie_, "edMiesiace", 0);
    auto* typMiesiecy = new TQelDBComboBox(rozliczenie_);
    typMiesiecy->setObjectName("cbTypMiesiecy");
    typMiesiecy->SetLocalDictionary({"L=Wg m-ca listy (domyślnie)", "Z=Wg m-ca ZUS"});
    auto* wierszMiesiecy = new QHBoxLayout;
    wierszMiesiecy->addWidget(miesiace);
    wierszMiesiecy->addWidget(typMiesiecy, 1);
    ur->addRow(QStringLiteral("M-ce do średniej"), wierszMiesiecy);
    // Two numbers on a row, the second with its own label.
    auto para = [&](const char* tytul, const char* nazwa, const char* drugi, const char* nazwaDrugiego) {
        // Builds one row such as "Dni niepłatne [ ] do dni [ ]" and returns both editors, which
        // are needed later for binding.
        auto* pierwsze = edycja(rozliczenie_, nazwa, 0);
        auto* drugie = edycja(rozliczenie_, nazwaDrugiego, 0);
        auto* wiersz = new QHBoxLayout;
        wiersz->addWidget(pierwsze);
        auto* etykieta = new QLabel(QString::fromUtf8(drugi), rozliczenie_);
        etykieta->setBuddy(drugie);
        wiersz->addWidget(etykieta);
        wiersz->addWidget(drugie);
        ur->addRow(QString::fromUtf8(tytul), wiersz);
        return std::pair{pierwsze, drugie};
    };
    TQelDBEdit *dniNieplatne = nullptr, *doDni = nullptr, *dniFirma = nullptr, *dniFirma50 = nullptr;
    std::tie(dniNieplatne, doDni) = para("Dni niepłatne", "edDniNieplatne", "do dni", "edDniNieplatneDo");
    std::tie(dniFirma, dniFirma50) = para("Dni opł.przez pracodawcę", "edDniFirma", "powyżej 50 lat", "edDniFirma50");
    auto* biezacy = new TQelDBCheckBox(rozliczenie_);
    biezacy->setObjectName("chkBiezacyMiesiac");
    biezacy->setText(QStringLiteral("Uwzględniać bieżący m-c do średnich"));
    ur->addRow(biezacy);
    auto* zKarty = new TQelDBCheckBox(rozliczenie_);
    zKarty->setObjectName("chkGodzZKarty");
    zKarty->setText(QStringLiteral("Uwzględniać godz. z karty pracy do średnich"));
    ur->addRow(zKarty);
    rn->addRow(rozliczenie_);
    rozliczenie_->hide();

    // One function both binds and releases the fields, so the two lists cannot drift apart: true
    // attaches the data sets, false passes null and an empty field name. The controls are local
    // variables of Zbuduj and are captured by value, as the function is called long after Zbuduj
    // has returned. A new field belongs here, or it stays unbound. KOLOR is missing on purpose of
    // its own handling in PokazKolor and ZmienKolor.
    wiazania_ = [=, this](bool wlacz) {
        TQelClientDataSet* s = wlacz ? &dm_->Swieta : nullptr;
        data->SetDataSource(s, s ? "DATA" : "");
        nazwaSw->SetDataSource(s, s ? "NAZWA" : "");
        TQelClientDataSet* t = wlacz ? &dm_->TypyTygodnia : nullptr;
        nazwaTt->SetDataSource(t, t ? "NAZWA" : "");
        typTt->SetDataSource(t, t ? "TYP" : "");
        odDnia->SetDataSource(t, t ? "OD_DNIA" : "");
        TQelClientDataSet* r = wlacz ? &dm_->RodzajePracy : nullptr;
        identRp->SetDataSource(r, r ? "IDENT" : "");
        nazwaRp->SetDataSource(r, r ? "NAZWA" : "");
        innyRp->SetDataSource(r, r ? "INNY" : "");
        platnik->SetDataSource(r, r ? "PLATNIK" : "");
        TQelClientDataSet* n = wlacz ? &dm_->RodzajeNieobecnosci : nullptr;
        identRn->SetDataSource(n, n ? "IDENT" : "");
        nazwaRn->SetDataSource(n, n ? "NAZWA" : "");
        rodzajRn->SetDataSource(n, n ? "RODZAJ" : "");
        typDni->SetDataSource(n, n ? "TYP_DNI" : "");
        procent->SetDataSource(n, n ? "PROCENT" : "");
        miesiace->SetDataSource(n, n ? "MIESIACE" : "");
        typMiesiecy->SetDataSource(n, n ? "TYP_MIESIECY" : "");
        dniNieplatne->SetDataSource(n, n ? "DNI_NIEPLATNE" : "");
        doDni->SetDataSource(n, n ? "DNI_NIEPLATNE_DO" : "");
        dniFirma->SetDataSource(n, n ? "DNI_FIRMA" : "");
        dniFirma50->SetDataSource(n, n ? "DNI_FIRMA_50" : "");
        biezacy->SetDataSource(n, n ? "BIEZACY_MIESIAC" : "");
        zKarty->SetDataSource(n, n ? "GODZ_Z_KARTY" : "");
    };

    // Which fields may be changed: read-only, not disabled, otherwise.
    auto pola = [this](const char* nazwa, const char* stany, std::vector<QWidget*> kontrolki) {
        // Actions without caption or handler, used to apply a set of states to a group of fields.
        auto* a = new TQelAction(QString(), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->SetAlterReadOnly(true);
        for (QWidget* k : kontrolki)
            a->LinkControl(k);
    };
    pola("actEdycjaSwieta", "[FORM]\nJESTSWT\n[USER]\nEDIT", {nazwaSw});
    // The date can be entered for a new holiday alone; for a saved one just the name may be
    // changed. The identifiers of the other pages follow the same pattern.
    pola("actEdycjaDatySwieta", "[FORM]\nNOWESWT\n[USER]\nEDIT", {data});
    // The standard week is closed to changes altogether: STANDARDTT makes all three of its fields
    // read-only.
    pola("actEdycjaTypu", "[FORM]\nJESTTT\n!STANDARDTT\n[USER]\nEDIT", {nazwaTt, typTt, odDnia});
    pola("actEdycjaPracy", "[FORM]\nJESTRP\n[USER]\nEDIT", {nazwaRp, innyRp, platnik});
    pola("actEdycjaIdentPracy", "[FORM]\nNOWYRP\n[USER]\nEDIT", {identRp});
    pola("actEdycjaNieobecnosci", "[FORM]\nJESTRN\n[USER]\nEDIT",
         {nazwaRn, typDni, procent, miesiace, typMiesiecy, dniNieplatne, doDni, dniFirma, dniFirma50});
    pola("actEdycjaIdentNieobecnosci", "[FORM]\nNOWYRN\n[USER]\nEDIT", {identRn, rodzajRn});
    // The lists and the pages only outside an edit.
    auto* listy = new TQelAction(QString(), ActionList());
    listy->setObjectName("actListy");
    listy->SetActionStates("[FORM]\n!EDIT");
    for (TQelDBGrid* g : grids_)
        listy->LinkControl(g);
    // The tab bar is linked, not the whole tab widget, which would lock the fields being edited as
    // well. The lock is essential: Save and Cancel pick the data set by the current tab, so
    // switching tabs in mid-edit would send them to the wrong dictionary.
    listy->LinkControl(strony_->tabBar());

    // DELETE depends on the page shown, so a change of tab has to recompute the states. The
    // connection is made last because adding the first tab already emits this signal.
    connect(strony_, &QTabWidget::currentChanged, this, [this](int) { UpdateFormState(); });
}

void TfrmSlownikiCzasuPracy::ZbudujAkcje()
{
    actNowaPozycja = new TQelAction(QStringLiteral("&Nowa"), ActionList());
    actNowaPozycja->setObjectName("actNowaPozycja");
    actNowaPozycja->SetActionStates("[FORM]\n!EDIT\n[USER]\nNEW");
    actNowaPozycja->OnExecute = [this](TQelAction&) {
        // The last branch of this and the following switches serves the page of absence kinds,
        // index 3.
        switch (strony_->currentIndex()) {
        case kSwieta: dm_->SwietaAppend(); break;
        case kTypyTygodnia: dm_->TypyTygodniaAppend(); break;
        case kRodzajePracy: dm_->RodzajePracyAppend(); break;
        default: dm_->RodzajeNieobecnosciAppend(); break;
        }
        UpdateFormState();
    };

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    // EDIT appears twice with different meanings: under [FORM] it says that some record is being
    // edited, under [USER] that the user has the right to do so.
    actZapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        switch (strony_->currentIndex()) {
        case kSwieta: dm_->SwietaZapisz(); break;
        case kTypyTygodnia: dm_->TypyTygodniaZapisz(); break;
        case kRodzajePracy: dm_->RodzajePracyZapisz(); break;
        default: dm_->RodzajeNieobecnosciZapisz(); break;
        }
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        switch (strony_->currentIndex()) {
        case kSwieta: dm_->SwietaAnuluj(); break;
        case kTypyTygodnia: dm_->TypyTygodniaAnuluj(); break;
        case kRodzajePracy: dm_->RodzajePracyAnuluj(); break;
        default: dm_->RodzajeNieobecnosciAnuluj(); break;
        }
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\nDELETE\n!EDIT\n[USER]\nNEW");
    // Refusing the question leaves by exception before a transaction is begun, so nothing has to
    // be undone.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć pozycję słownika ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        switch (strony_->currentIndex()) {
        case kSwieta: dm_->SwietaUsun(); break;
        case kTypyTygodnia: dm_->TypyTygodniaUsun(); break;
        case kRodzajePracy: dm_->RodzajePracyUsun(); break;
        default: dm_->RodzajeNieobecnosciUsun(); break;
        }
    };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // A refused delete leaves the row: the page is read again.
    actUsun->AfterRollback = [this](TQelDBAction&) {
        switch (strony_->currentIndex()) {
        case kSwieta: dm_->SwietaOtwarcie(); break;
        case kTypyTygodnia: dm_->TypyTygodniaOtwarcie(); break;
        case kRodzajePracy: dm_->RodzajePracyOtwarcie(); break;
        default: dm_->RodzajeNieobecnosciOtwarcie(); break;
        }
        UpdateFormState();
    };

    actGenerujZaRok = new TQelDBAction(QStringLiteral("Generuj za"), ActionList());
    actGenerujZaRok->setObjectName("actGenerujZaRok");
    actGenerujZaRok->SetActionStates("[FORM]\n!EDIT\n[USER]\nNEW");
    actGenerujZaRok->BeforeTransaction = [this](TQelDBAction&) {
        // The year is checked before the user is asked. Text that does not start with a number
        // gives 0, and so does an empty list; that 0 goes to the check like any other year.
        const int rok = std::atoi(lata_->currentText().toStdString().c_str());
        dm_->SprawdzRokDoGenerowania(rok);
        if (!AskYesNo("Czy generować dane o świętach za wskazany rok ?"))
            throw SilentAbort();
    };
    actGenerujZaRok->InsideTransaction = [this](TQelDBAction&) {
        const int rok = std::atoi(lata_->currentText().toStdString().c_str());
        // Override cursors are stacked in Qt, so this one must be taken off on both ways out;
        // otherwise the wait cursor would remain after an error. The exception is passed on so
        // that the action still learns of the failure.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            dm_->GenerujSwieta(rok);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    };
    actGenerujZaRok->AfterCommit = [this](TQelDBAction&) {
        // Moves on to the next year, ready for another run. With three years and index 1 chosen, 2
        // < 3 selects index 2; from there 3 < 3 fails and the last year stays selected.
        if (lata_->currentIndex() + 1 < lata_->count())
            lata_->setCurrentIndex(lata_->currentIndex() + 1);
        UpdateFormState();
        InfoMessage("Święta wygenerowano");
    };
    actGenerujZaRok->AfterRollback = [this](TQelDBAction&) {
        // The list is read again so that it does not go on showing rows of a generation that was
        // rolled back.
        dm_->SwietaOtwarcie();
        UpdateFormState();
    };
    // The button beside the list follows the action's states through this link; the connection
    // below makes it start the action.
    actGenerujZaRok->LinkControl(generuj_);
    connect(generuj_, &QPushButton::clicked, actGenerujZaRok, &QAction::trigger);

    DodajPrzycisk(actNowaPozycja, "btNowa", 0);
    DodajPrzycisk(actZapisz, "btZapisz", 1);
    DodajPrzycisk(actAnuluj, "btAnuluj", 2);
    DodajPrzycisk(actUsun, "btUsun", 3);

    auto* menu = new QMenu(this);
    menu->setObjectName("pmSlowniki");
    AddActionMenuItem(menu, actNowaPozycja, QStringLiteral("&Nowa pozycja słownika"));
    AddActionMenuItem(menu, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(menu, actAnuluj, QStringLiteral("&Anuluj zmiany"));
    AddActionMenuItem(menu, actUsun, QStringLiteral("Usuń pozycję słownika"));
    for (TQelDBGrid* g : grids_) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // The four grids share one menu. For a scrolling view Qt gives the position in viewport
        // coordinates, hence the mapping through viewport() and not through the grid itself.
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint& at) { menu->popup(g->viewport()->mapToGlobal(at)); });
    }
}

void TfrmSlownikiCzasuPracy::Install()
{
    // Everything in this block happens once; repeated, it would add the observers and the years a
    // second time.
    if (!Installed()) {
        const std::string wariant = ArgsAsChar(0);
        // Argument 0 selects the variant: "P" shows the payer of a kind of work, "A" reduces the
        // form to the holidays page by hiding the tabs. With other values all four pages appear,
        // without the payer.
        platnik_ = wariant == "P";
        if (wariant == "A") {
            strony_->setCurrentIndex(kSwieta);
            strony_->tabBar()->hide();
            setWindowTitle(QStringLiteral("Święta i dni wolne"));
        }
        if (auto* uklad = qobject_cast<QFormLayout*>(platnosc_->parentWidget()->layout()))
            uklad->setRowVisible(platnosc_, platnik_);
        if (platnik_)
            edycjaNieobecnosci_->setFixedHeight(80);

        dm_->SwietaOtwarcie();
        dm_->TypyTygodniaOtwarcie();
        dm_->RodzajePracyOtwarcie();
        dm_->RodzajeNieobecnosciOtwarcie();
        TQelClientDataSet* zbiory[] = {&dm_->Swieta, &dm_->TypyTygodnia, &dm_->RodzajePracy,
                                       &dm_->RodzajeNieobecnosci};
        for (int i = 0; i < 4; ++i) {
            grids_[i]->SetDataSet(zbiory[i]);
            // The ids are stored in array order, which the destructor relies on when it takes them
            // off again.
            obserwatorzy_.push_back(zbiory[i]->AddDataObserver([this] { UpdateFormState(); }));
        }
        wiazania_(true);
        grids_[kRodzajePracy]->setColumnHidden(grids_[kRodzajePracy]->ColumnByFieldName("PLATNIK"), !platnik_);
        // The colour panel is not a data control, so it is repainted whenever another kind of work
        // becomes current. The data set was opened before this handler was set, which is why the
        // first painting is called directly below.
        dm_->RodzajePracy.AfterScroll = [this](TQelClientDataSet&) { PokazKolor(); };
        PokazKolor();

        const int rok = BiezacyRok();
        for (const std::string& r : LataGeneratora(LataSystemu(), rok))
            lata_->addItem(QString::fromStdString(r));
        const int wybrany = RokGeneratora(dm_->RokOstatniegoSwieta(), rok);
        // Falls back in steps: the proposed year, then the current one, then the first entry. If
        // neither year is listed, findText returns -1 both times and max(-1, 0) selects index 0;
        // with an empty list nothing gets selected.
        int i = lata_->findText(QString::number(wybrany));
        if (i < 0)
            i = lata_->findText(QString::number(rok));
        lata_->setCurrentIndex(std::max(i, 0));
        // Placed over the active window only when it is a window itself; embedded in another form,
        // its position is the parent's concern.
        if (isWindow())
            PlaceOverOwner(this, QApplication::activeWindow());
    }
    TqelEditForm::Install();
}

TQelClientDataSet& TfrmSlownikiCzasuPracy::BiezacyZbior() const
{
    // Uses the same tab-to-data-set mapping as the action switches, so DELETE is judged on the
    // very set that Delete will act on.
    switch (strony_->currentIndex()) {
    case kSwieta: return dm_->Swieta;
    case kTypyTygodnia: return dm_->TypyTygodnia;
    case kRodzajePracy: return dm_->RodzajePracy;
    default: return dm_->RodzajeNieobecnosci;
    }
}

bool TfrmSlownikiCzasuPracy::Edycja() const
{
    // Looks at all four dictionaries, not just the visible one, because the tab lock has to hold
    // wherever the edit is.
    return dm_ && (Editing(dm_->Swieta) || Editing(dm_->TypyTygodnia) || Editing(dm_->RodzajePracy) ||
                   Editing(dm_->RodzajeNieobecnosci));
}

void TfrmSlownikiCzasuPracy::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // The base class may ask for the states before the module is created or after it is released.
    if (!dm_)
        return;
    struct Stany {
        TQelClientDataSet& ds;
        const char *jest, *nowy, *edycja;
    };
    // A row ties a data set to its three state names. These must match the names in the
    // SetActionStates strings letter for letter, as nothing but the text connects them.
    const Stany stany[] = {{dm_->Swieta, "JESTSWT", "NOWESWT", "EDITSWT"},
                           {dm_->TypyTygodnia, "JESTTT", "NOWYTT", "EDITTT"},
                           {dm_->RodzajePracy, "JESTRP", "NOWYRP", "EDITRP"},
                           {dm_->RodzajeNieobecnosci, "JESTRN", "NOWYRN", "EDITRN"}};
    for (const Stany& s : stany) {
        SetFormState(s.jest, Jest(s.ds));
        SetFormState(s.nowy, Nowy(s.ds));
        SetFormState(s.edycja, Editing(s.ds));
    }
    const bool jestTt = Jest(dm_->TypyTygodnia);
    // The module is asked about the standard week only when there is a current week type.
    const bool standardowy = jestTt && dm_->TydzienStandardowy();
    SetFormState("STANDARDTT", standardowy);
    SetFormState("EDIT", Edycja());
    TQelClientDataSet& biezacy = BiezacyZbior();
    // The standard week blocks deletion on its own page alone. If it is current there while the
    // holidays tab is shown, a holiday can still be deleted.
    SetFormState("DELETE", Jest(biezacy) && !(strony_->currentIndex() == kTypyTygodnia && standardowy));
    auto* uklad = qobject_cast<QFormLayout*>(rodzajTygodnia_->parentWidget()->layout());
    if (uklad) {
        uklad->setRowVisible(rodzajTygodnia_, !standardowy);
        // The start date is offered just for week type "K"; for other types, or without a row, the
        // field and its label are hidden. The check runs on each state update, so it follows a
        // change of TYP when the data observer reports it.
        uklad->setRowVisible(poczatekTygodnia_, jestTt && TrimmedText(dm_->TypyTygodnia, "TYP") == "K");
    }
}

void TfrmSlownikiCzasuPracy::PokazKolor()
{
    TQelClientDataSet& r = dm_->RodzajePracy;
    QColor c = palette().color(QPalette::Base);
    // Without a row, or with KOLOR null, the panel takes the ordinary background colour of input
    // fields, so "no colour" looks like an empty field.
    if (Jest(r) && !r.FieldByName("KOLOR").IsNull())
        c = QelColorToQColor(static_cast<TQelColor>(r.FieldByName("KOLOR").AsInteger()));
    QPalette p = kolor_->palette();
    p.setColor(QPalette::Window, c);
    kolor_->setPalette(p);
}

void TfrmSlownikiCzasuPracy::ZmienKolor()
{
    // The rights are refreshed first, since the double click arrives outside the action mechanism
    // and GetUserState is asked right after. The panel is not linked to an action, so this method
    // has to check the row and the EDIT right itself.
    UpdateFormState();
    TQelClientDataSet& r = dm_->RodzajePracy;
    if (!Jest(r) || !GetUserState("EDIT") || !WybierzKolor)
        return;
    // The dialog starts from the colour on display, read back from the palette role that
    // PokazKolor writes.
    const std::optional<QColor> c = WybierzKolor(kolor_->palette().color(QPalette::Window));
    if (!c)
        return;
    // Edit is called after a colour has been chosen, so cancelling does not leave the record in
    // edit. A record already being edited or newly added keeps its state.
    if (!Editing(r))
        r.Edit();
    r.FieldByName("KOLOR").SetAsInteger(static_cast<std::int64_t>(QColorToQelColor(*c)));
    // Writing the field does not move the record, so AfterScroll cannot be relied on to repaint
    // the panel.
    PokazKolor();
    UpdateFormState();
}

bool TfrmSlownikiCzasuPracy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kolor_ && event->type() == QEvent::MouseButtonDblClick) {
        ZmienKolor();
        // The double click counts as handled and goes no further; other events take the base
        // class's way.
        return true;
    }
    return TqelEditForm::eventFilter(watched, event);
}

void TfrmSlownikiCzasuPracy::closeEvent(QCloseEvent* event)
{
    TqelEditForm::closeEvent(event);
    // The base class may refuse to close; the form then stays open and the reload waits for the
    // close that succeeds. The reload does not depend on whether anything was changed.
    if (!event->isAccepted())
        return;
    // The programs read these dictionaries into their system data.
    if (TQelProgram* program = TQelProgram::Current())
        program->ReloadSystemAndEntityData();
}

void ZarejestrujSlownikiCzasuPracy()
{
    // A second call leaves the existing registration alone. The factory returns a form without a
    // parent, so whoever requests it has to take ownership.
    if (!FormFactoryRegistered("TfrmSlownikiCzasuPracy"))
        RegisterFormFactory("TfrmSlownikiCzasuPracy", [] { return new TfrmSlownikiCzasuPracy(); });
}

} // namespace qel
