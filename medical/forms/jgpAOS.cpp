/*
 * Runs two dialogs over one visit: one picks procedures from elsewhere to attach, the other shows
 * the visit's procedures and the groups they lead to, and takes a group as its service. In the
 * groups dialog data flows in a chain: procedures, groups, the lists of the current group, the
 * procedures of the current list. Grids are plain copies of datasets, tied to them by row number,
 * so selecting a row moves the dataset to the same record. While a grid is being filled,
 * pokazywanie_ keeps the selection handlers quiet. After procedures are registered, attached or
 * detached, PoZmianieProcedur rereads them and rebuilds the chain.
 */
#include "jgpAOS.h"

#include "QelActions.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oTestyNFZiPodpisu.h"
#include "oVovarevared.h"
#include "sSwiadczenia.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Gives callers a reference they need not test; opening a dialog without the data module is
// treated as a programming error, hence logic_error.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("JGP dialog opened before the system data module");
    return *system;
}

// Kept for the program's run: the box of the groups dialog.
bool& TylkoDoPobraniaPamietane()
{
    static bool value = false;
    return value;
}

std::string FormatDaty()
{
    // Both a missing program object and an empty format lead to the fallback: the first is turned
    // into an empty string.
    TQelProgram* program = TQelProgram::Current();
    const std::string format = program ? program->DisplayDateFormat() : std::string();
    return format.empty() ? "yyyy-mm-dd" : format;
}

// Cells are read-only and one whole row is selected at a time, because the handlers translate the
// current row into one dataset record.
QTableWidget* Siatka(QWidget* parent, const char* name, const QStringList& naglowki)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setColumnCount(naglowki.size());
    g->setHorizontalHeaderLabels(naglowki);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Copies the dataset from its first record on, so grid row 0 holds record 1, row 1 record 2 and so
// on; the selection handlers depend on this with SetRecNo(row + 1). Column c shows field pola[c],
// so the field list must follow the order of the headings given to Siatka. An inactive dataset
// leaves the grid empty.
void Wypelnij(QTableWidget* grid, TQelClientDataSet& ds, const std::vector<const char*>& pola)
{
    grid->setRowCount(0);
    if (!ds.Active())
        return;
    // The loop runs to the end of the dataset, so the current record is remembered and restored;
    // PokazGrupy reads RecNo right after the fill to select the matching row.
    const TBookmark bm = ds.GetBookmark();
    int row = 0;
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        grid->insertRow(row);
        for (std::size_t c = 0; c < pola.size(); ++c)
            grid->setItem(row, static_cast<int>(c), new QTableWidgetItem(Q(Trim(ds.FieldByName(pola[c]).AsString()))));
        ++row;
    }
    if (ds.BookmarkValid(bm))
        ds.GotoBookmark(bm);
    ds.EnableControls();
}

// Used by the signal handlers: Qt does not support exceptions leaving a slot, so an error is shown
// here instead of travelling into the event loop.
void Uruchom(const std::function<void()>& praca)
{
    try {
        praca();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

} // namespace

WizytaJGP WizytaZObiektu(const TQelOpenDataObject& obiekt)
{
    return CzytajWizyteJGP(System(), obiekt.IntOf("pacjent"), obiekt.IntOf("pobyt"), obiekt.IntOf("zaklad"),
                           obiekt.IntOf("wizyta"));
}

StrazZmianyWizyty StrazWizyty(TobjTestyNFZiPodpisu* obiekt)
{
    // Without an object the result is an empty function, so whoever receives it must test it
    // before calling.
    if (!obiekt)
        return {};
    // Holds the bare pointer, so the function must not be used after the visit object is gone.
    return [obiekt](std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta) {
        obiekt->AkcjaBeforeEdit(pacjent, pobyt, wizyta, true, false, 0, true, false, true, "", false);
    };
}

// --- procedures of other visits ------------------------------------------------------------

TjgpAOS_OP::TjgpAOS_OP(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("jgpAOS_OP");
    setWindowTitle(QStringLiteral("Procedury wcześniejsze lub z innych jednostek"));
    auto* daty = new QHBoxLayout;
    deOd = new QDateEdit(DataArea());
    deOd->setObjectName("deOd");
    deOd->setCalendarPopup(true);
    deDo = new QDateEdit(DataArea());
    deDo->setObjectName("deDo");
    deDo->setCalendarPopup(true);
    daty->addWidget(new QLabel(QStringLiteral("Od"), DataArea()));
    daty->addWidget(deOd);
    daty->addWidget(new QLabel(QStringLiteral("Do"), DataArea()));
    daty->addWidget(deDo);
    daty->addStretch(1);
    DataLayout()->addLayout(daty);
    lbProcedury = new QListWidget(DataArea());
    lbProcedury->setObjectName("lbProcedury");
    DataLayout()->addWidget(lbProcedury, 1);
    btnOK->setText(QStringLiteral("Pobierz"));
    acnOK->SetActionStates("[FORM]\nWYBRANO");
    // A change of either date reloads the list, but not before Install has read the visit, since
    // Odswiez needs wizyta_.
    for (QDateEdit* d : {deOd, deDo})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (Installed())
                Uruchom([this] { Odswiez(); });
        });
    // Ticking a box arrives here as an item change; the state is worked out from all ticks, so
    // unticking the last one switches OK off again.
    connect(lbProcedury, &QListWidget::itemChanged, this, [this] {
        SetFormState("WYBRANO", !Wybrane().empty());
        ActionList()->UpdateFormState(false, true);
    });
    resize(760, 420);
}

void TjgpAOS_OP::Install()
{
    if (!ParamObject)
        FunkcjaNiedostepna("procedury bez wizyty");
    wizyta_ = WizytaZObiektu(*ParamObject);
    wszystkie_ = ArgsAsBoolean(0);
    // The two boxes have different upper limits: "Do" reaches up to the admission date, "Od" only
    // up to the latest start computed from that date. Both start at their limits.
    const QDate przyjecie = ToQDate(wizyta_.DataPrzyjecia);
    const QDate od = ToQDate(NajpozniejszyPoczatekObcych(wizyta_.DataPrzyjecia));
    // Signals are held back while limits and dates are set, otherwise a repeated install would
    // reload the list for each change. The single Odswiez at the end does the loading.
    for (QDateEdit* d : {deOd, deDo})
        d->blockSignals(true);
    // The box keeps its value within its limits.
    deOd->setMaximumDate(od);
    deOd->setDate(od);
    deDo->setMaximumDate(przyjecie);
    deDo->setDate(przyjecie);
    for (QDateEdit* d : {deOd, deDo})
        d->blockSignals(false);
    TdlgDialogs::Install();
    Odswiez();
}

void TjgpAOS_OP::Odswiez()
{
    // Setting the data, flags and tick of an item would each report a change, so signals are
    // blocked for the whole fill.
    lbProcedury->blockSignals(true);
    lbProcedury->clear();
    for (const ObcaProcedura& p :
         ObceProcedury(System(), wizyta_, FromQDate(deOd->date()), FromQDate(deDo->date()), wszystkie_, FormatDaty())) {
        auto* item = new QListWidgetItem(Q(p.Tekst), lbProcedury);
        // The key travels with the item, and Wybrane reads it from the same role.
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(p.Klucz));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lbProcedury->blockSignals(false);
    // The rebuilt list has no ticks, whatever was chosen before, and the blocked signals reported
    // nothing, so the state is reset by hand.
    SetFormState("WYBRANO", false);
    ActionList()->UpdateFormState(false, true);
}

// Collects keys in list order with a separator only between them: ticked keys 12 and 15 give
// "12;15", a single 12 gives "12", and no tick gives an empty string.
std::string TjgpAOS_OP::Wybrane() const
{
    std::string out;
    for (int i = 0; i < lbProcedury->count(); ++i)
        if (lbProcedury->item(i)->checkState() == Qt::Checked)
            out += (out.empty() ? "" : ";") + IntToStr(lbProcedury->item(i)->data(Qt::UserRole).toLongLong());
    return out;
}

bool WybierzObceProcedury(TQelOpenDataObject& obiekt, bool wszystkie, std::string& klucze)
{
    FormRef<TjgpAOS_OP> dialog;
    DialogOptions options;
    options.paramObject = &obiekt;
    if (wszystkie)
        options.args = {Arg(true)};
    const bool ok = ExecuteDialog(dialog, options);
    // The keys must be read before the dialog is deleted. The output is overwritten in any case,
    // so after a cancel the caller finds it empty and not with its old content.
    klucze = ok && dialog ? dialog->Wybrane() : std::string();
    delete dialog.data();
    return ok && !klucze.empty();
}

// --- groups ----------------------------------------------------------------------------------

TjgpAOS::TjgpAOS(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("jgpAOS");
    setWindowTitle(QStringLiteral("Jednorodne grupy pacjentów"));
    auto* gora = new QGridLayout;
    edChoroba = new QLineEdit(DataArea());
    edChoroba->setObjectName("edChoroba");
    edChoroba->setReadOnly(true);
    gora->addWidget(new QLabel(QStringLiteral("Choroba zasadnicza"), DataArea()), 0, 0);
    gora->addWidget(edChoroba, 0, 1);
    cbTylkoDoPobrania = new QCheckBox(QStringLiteral("Wyświetlaj tylko grupy do pobrania"), DataArea());
    cbTylkoDoPobrania->setObjectName("cbTylkoDoPobrania");
    gora->addWidget(cbTylkoDoPobrania, 0, 2);
    DataLayout()->addLayout(gora);

    auto* srodek = new QHBoxLayout;
    grdProcedury = Siatka(DataArea(), "grdProcedury", {"", "Data", "ICD 9", "Nazwa", "Ilość", "Jednostka"});
    mmIlosci = new QPlainTextEdit(DataArea());
    mmIlosci->setObjectName("mmIlosci");
    mmIlosci->setReadOnly(true);
    mmIlosci->setPlaceholderText(QStringLiteral("Wykonane procedury wg list"));
    srodek->addWidget(grdProcedury, 3);
    srodek->addWidget(mmIlosci, 1);
    DataLayout()->addLayout(srodek, 1);

    grdGrupy = Siatka(DataArea(), "grdGrupy", {"", "Grupa", "Nazwa grupy", "Punkty", "Produkt"});
    DataLayout()->addWidget(grdGrupy, 2);

    auto* dol = new QHBoxLayout;
    lbListy = new QListWidget(DataArea());
    lbListy->setObjectName("lbListy");
    lbListy->setToolTip(QStringLiteral("Wymagane procedury dla wskazanej grupy"));
    grdProceduryListy = Siatka(DataArea(), "grdProceduryListy", {"ICD 9", "Nazwa procedury", "Ranga"});
    mmWarunki = new QPlainTextEdit(DataArea());
    mmWarunki->setObjectName("mmWarunki");
    mmWarunki->setReadOnly(true);
    mmWarunki->setToolTip(QStringLiteral("Warunki wyboru grupy"));
    dol->addWidget(lbListy, 1);
    dol->addWidget(grdProceduryListy, 2);
    dol->addWidget(mmWarunki, 2);
    DataLayout()->addLayout(dol, 2);

    btnOK->setText(QStringLiteral("Pobierz"));
    acnOK->SetActionStates("[FORM]\nDOPOBRANIA");
    // The group is taken before the OK action does its own work.
    acnOK->BeforeExecute = [this](TQelAction&) { Pobierz(); };
    // A double click goes through the OK button, and only while it is enabled, so a group that
    // cannot be taken does not respond.
    connect(grdGrupy, &QTableWidget::cellDoubleClicked, this, [this] {
        if (acnOK->isEnabled())
            btnOK->click();
    });

    const double ilosci[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        actProcedura[i] = new TQelAction(
            QStringLiteral("Zarejestruj wykonanie procedury - ilosc %1").arg(i + 1), ActionList());
        // UstawStany sets RANGA2 for any non-empty rank and RANGA4 only for rank "4". With rank
        // "2" just the quantity 1 is offered, with rank "4" all four quantities, and without a
        // rank none.
        actProcedura[i]->SetActionStates(i == 0 ? "[FORM]\nRANGA2" : "[FORM]\nRANGA4");
        // Copied into the handler by value, since the local table no longer exists when the action
        // runs.
        const double ilosc = ilosci[i];
        actProcedura[i]->OnExecute = [this, ilosc](TQelAction&) { ZarejestrujProcedure(ilosc); };
        grdProceduryListy->addAction(actProcedura[i]);
    }
    grdProceduryListy->setContextMenuPolicy(Qt::ActionsContextMenu);
    actDolaczObca = new TQelAction(QStringLiteral("Dołącz procedury wcześniejsze lub z innych jednostek"), ActionList());
    actDolaczObca->OnExecute = [this](TQelAction&) { DolaczObca(); };
    actOdlaczObca = new TQelAction(QStringLiteral("Odłącz procedurę wcześniejszą lub z innej jednostki"), ActionList());
    actOdlaczObca->SetActionStates("[FORM]\n!WLASNAPROCEDURA");
    actOdlaczObca->OnExecute = [this](TQelAction&) { OdlaczObca(); };
    grdProcedury->addAction(actDolaczObca);
    grdProcedury->addAction(actOdlaczObca);
    grdProcedury->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The choice is remembered even before the module exists; Install applies it later.
    connect(cbTylkoDoPobrania, &QCheckBox::toggled, this, [this](bool on) {
        TylkoDoPobraniaPamietane() = on;
        if (dm_) {
            dm_->TylkoDoPobrania(on);
            PokazGrupy();
        }
    });
    // Clearing a grid reports row -1, and rows can briefly differ from the dataset, hence the
    // range test. Rows count from 0 and records from 1, so row 2 selects record 3. The lists below
    // depend on the current group and are rebuilt.
    connect(grdGrupy, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!dm_ || pokazywanie_ || row < 0 || row >= dm_->WykazGrup.RecordCount())
            return;
        dm_->WykazGrup.SetRecNo(row + 1);
        Uruchom([this] { PokazListy(); });
    });
    // A row of -1 is let through on purpose: WybierzListe then closes the procedures of the list.
    connect(lbListy, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!pokazywanie_)
            Uruchom([this, row] { WybierzListe(row); });
    });
    connect(grdProcedury, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!dm_ || pokazywanie_ || row < 0 || row >= dm_->WykazProcedur.RecordCount())
            return;
        dm_->WykazProcedur.SetRecNo(row + 1);
        UstawStany();
    });
    connect(grdProceduryListy, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!dm_ || pokazywanie_ || row < 0 || row >= dm_->ProceduryZListy.RecordCount())
            return;
        dm_->ProceduryZListy.SetRecNo(row + 1);
        UstawStany();
    });
    resize(1000, 700);
}

TjgpAOS::~TjgpAOS() = default;

void TjgpAOS::Install()
{
    TQelOpenDataObject* obiekt = ParamObject;
    auto* modul = obiekt ? obiekt->GetQelObjectAs<SwiadczeniaPacjentaObiekt>("dmSwiadczeniaPacjenta") : nullptr;
    if (!modul)
        FunkcjaNiedostepna("świadczenia pacjenta wizyty");
    FdmSwiadczeniaPacjenta = modul->modul;
    FNadpisanie = ArgsAsBoolean(0);
    // The module is created once and opened again for the visit on later installs.
    if (!dm_)
        dm_ = std::make_unique<TdmJgpAOS>(System());
    dm_->Otworz(WizytaZObiektu(*obiekt));
    edChoroba->setText(Q(dm_->Wizyta().Rozpoznanie));
    mmIlosci->setPlainText(Q(dm_->OpisIlosciList()));
    // Ticking the box by code must not run the toggled handler, which would show groups before the
    // base install; the filter is therefore applied directly below.
    cbTylkoDoPobrania->blockSignals(true);
    cbTylkoDoPobrania->setChecked(TylkoDoPobraniaPamietane());
    cbTylkoDoPobrania->blockSignals(false);
    dm_->TylkoDoPobrania(TylkoDoPobraniaPamietane());
    TdlgDialogs::Install();
    PokazProcedury();
    PokazGrupy();
}

// Derives the action states from the current records of three datasets, so it has to run after
// every move of a record or reload. It does nothing until Install has created the module.
void TjgpAOS::UstawStany()
{
    if (!dm_)
        return;
    auto& l = dm_->ProceduryZListy;
    const std::string ranga = l.Active() && !l.IsEmpty() ? Trim(l.FieldByName("RANGA_ICD9").AsString()) : "";
    SetFormState("RANGA2", !ranga.empty());
    SetFormState("RANGA4", ranga == "4");
    auto& p = dm_->WykazProcedur;
    // An empty list counts as an own procedure, which keeps the detach action off when there is
    // nothing to detach.
    SetFormState("WLASNAPROCEDURA", p.IsEmpty() || p.FieldByName("Wlasna").AsBoolean());
    auto& g = dm_->WykazGrup;
    // A group can be taken only if its mark is exactly "+".
    SetFormState("DOPOBRANIA", !g.IsEmpty() && g.FieldByName("DoPobrania").AsString() == "+");
    ActionList()->UpdateFormState(false, true);
}

void TjgpAOS::PokazProcedury()
{
    // Filling the grid can change its current cell, and the handler would then move the dataset in
    // the middle of the loop.
    pokazywanie_ = true;
    Wypelnij(grdProcedury, dm_->WykazProcedur, {"OpisWlasna", "Data", "OpisMKPM", "Nazwa", "Ilosc", "NazwaZakladu"});
    pokazywanie_ = false;
    // The counts per list depend on the procedures, so their text is renewed together with the
    // grid.
    mmIlosci->setPlainText(Q(dm_->OpisIlosciList()));
    UstawStany();
}

void TjgpAOS::PokazGrupy()
{
    pokazywanie_ = true;
    auto& g = dm_->WykazGrup;
    Wypelnij(grdGrupy, g, {"DoPobrania", "Grupa", "NazwaGrupy", "PunktyGrupy", "OpisProduktu"});
    // The dataset's current record becomes the selected row; record 3 is row 2. The handlers are
    // still silenced here, so PokazListy is called once below, also when there are no groups.
    if (g.RecordCount() > 0)
        grdGrupy->setCurrentCell(g.RecNo() - 1, 1);
    pokazywanie_ = false;
    PokazListy();
}

void TjgpAOS::PokazListy()
{
    pokazywanie_ = true;
    lbListy->clear();
    auto& g = dm_->WykazGrup;
    std::vector<std::string> kody;
    if (!g.IsEmpty()) {
        // One line describes one list as code=name. "L1=Nazwa" shows "Nazwa" and keeps "L1" as the
        // item's data. Only the first "=" divides, so a name may contain another, and a line
        // without one is skipped.
        for (const std::string& linia : SplitString(g.FieldByName("AOS_listy").AsString(), "\n")) {
            const std::size_t eq = linia.find('=');
            if (eq == std::string::npos)
                continue;
            auto* item = new QListWidgetItem(Q(Trim(linia.substr(eq + 1))), lbListy);
            item->setData(Qt::UserRole, Q(Trim(linia.substr(0, eq))));
        }
        mmWarunki->setPlainText(Q(g.FieldByName("AOS_opis").AsString()));
    } else {
        mmWarunki->clear();
    }
    pokazywanie_ = false;
    // The handlers are active again, so selecting the first row loads its procedures through the
    // signal. With no lists there is no such signal, and WybierzListe is called directly to clear
    // the grid below.
    if (lbListy->count() > 0)
        lbListy->setCurrentRow(0);
    else
        WybierzListe(-1);
    UstawStany();
}

void TjgpAOS::WybierzListe(int indeks)
{
    grdProceduryListy->setRowCount(0);
    // Without a list the dataset is closed too, so UstawStany finds no rank and the registering
    // actions go off.
    if (indeks < 0 || indeks >= lbListy->count()) {
        dm_->ProceduryZListy.Close();
        UstawStany();
        return;
    }
    // Stays false unless the visit object offers its units module, that dataset is open with a
    // row, has the field DANE, and the parameter there is set.
    bool tylkoZakladu = false;
    if (ParamObject)
        if (auto* wizyta = dynamic_cast<DaneWizytyPrzychodni*>(ParamObject))
            if (TdmZaklady* zaklady = wizyta->dmZaklady(); zaklady && zaklady->Zaklady.Active() &&
                                                           !zaklady->Zaklady.IsEmpty() &&
                                                           zaklady->Zaklady.FindField("DANE"))
                tylkoZakladu = TQelParamList(zaklady->Zaklady.FieldByName("DANE").AsString())
                                   .ReadAsBoolean("Domyslne", "JGPProceduryZakladu");
    // The list is opened by the code stored in the item, not by the name it shows.
    dm_->ProceduryZListyOtworz(lbListy->item(indeks)->data(Qt::UserRole).toString().toStdString(), tylkoZakladu);
    pokazywanie_ = true;
    Wypelnij(grdProceduryListy, dm_->ProceduryZListy, {"KOD_ICD9", "NAZWA", "RANGA_ICD9"});
    pokazywanie_ = false;
    // The dataset is put on its first record to agree with row 0, which is selected next.
    dm_->ProceduryZListy.First();
    if (grdProceduryListy->rowCount() > 0)
        grdProceduryListy->setCurrentCell(0, 0);
    UstawStany();
}

void TjgpAOS::PoZmianieProcedur()
{
    // The reread has to come first, since both views below only display what the module holds. The
    // groups are shown again because their marks depend on the procedures.
    dm_->CzytajProcedury();
    PokazProcedury();
    PokazGrupy();
}

void TjgpAOS::Pobierz()
{
    // The check for an already registered group is left out when the current service is to be
    // replaced. It runs before the transaction, so a refusal has nothing to undo.
    if (!FNadpisanie)
        TdmJgpAOS::SprawdzJGPZarejestrowane(*FdmSwiadczeniaPacjenta);
    System().RunTransaction([&] { dm_->PobierzGrupe(*FdmSwiadczeniaPacjenta, *ParamObject, FNadpisanie); });
}

void TjgpAOS::ZarejestrujProcedure(double ilosc)
{
    auto& l = dm_->ProceduryZListy;
    if (!l.Active() || l.IsEmpty())
        return;
    // The procedure is written by the visit object itself, so this works only with the office's
    // visit class, although the dialog opens for others too.
    auto* wizyta = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!wizyta)
        FunkcjaNiedostepna("rejestracja procedury poza wizytą w gabinecie");
    if (!AskYesNo("Czy zarejestrować wykonanie procedury ?"))
        return;
    // Read after the question, from the record current at that moment, and handed to the
    // transaction as a plain value.
    const std::int64_t procedura = l.FieldByName("KLUCZ").AsInteger();
    // Creating and saving belong to one transaction. The lists are reread only after it has ended,
    // so an exception from it skips the refresh.
    System().RunTransaction([&] {
        wizyta->UtworzProcedureDozodoru(procedura, ilosc);
        wizyta->ZapiszProcedureDozodoru();
    });
    PoZmianieProcedur();
}

void TjgpAOS::DolaczObca()
{
    std::string klucze;
    // The answer is false after a cancel and also when OK brought no keys, so what follows has at
    // least one procedure to attach.
    if (!ParamObject || !WybierzObceProcedury(*ParamObject, false, klucze))
        return;
    // A visit object that is not of the tested class makes the cast null, and StrazWizyty then
    // passes on an empty guard.
    DolaczObceProcedury(System(), dm_->Wizyta(), klucze, false,
                        StrazWizyty(dynamic_cast<TobjTestyNFZiPodpisu*>(ParamObject)));
    PoZmianieProcedur();
}

void TjgpAOS::OdlaczObca()
{
    auto& p = dm_->WykazProcedur;
    // Repeats the condition of the action's state, because the method is public and can be called
    // without the action. The visit's own procedures are never detached here.
    if (p.IsEmpty() || p.FieldByName("Wlasna").AsBoolean())
        return;
    dm_->OdlaczObca(p.FieldByName("Klucz").AsInteger());
    PoZmianieProcedur();
}

} // namespace qel
