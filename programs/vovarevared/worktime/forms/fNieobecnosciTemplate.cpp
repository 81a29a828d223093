/*
 * Builds the absence page's widgets and actions in the constructor, binds them to the page's own
 * data module on the first Install, and from then on lets form states decide what can be used.
 * Data changes reach UpdateFormState through observers; ActionListQelTestForm then turns the data
 * sets' condition into named states, and the state strings given to the actions refer to those
 * names. Saving and deleting run inside a database action's transaction, and the settlement rows
 * are synchronised after the commit. The destructor must detach observers and controls before it
 * drops the module.
 */
#include "fNieobecnosciTemplate.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCzasPracy.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// True when there is a current row to work on; a closed data set counts as having none.
bool Jest(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// Covers changing an existing row as well as entering a new one, for the Save and Cancel states
// must hold in both cases.
bool Edytowany(const TQelClientDataSet& ds) { return ds.Active() && Editing(ds); }

} // namespace

TfrmNieobecnosciTemplate::TfrmNieobecnosciTemplate(QWidget* parent, const std::string& stanyEdytora)
    : TqelEditForm(parent)
{
    setObjectName("frmNieobecnosciTemplate");
    setWindowTitle(QStringLiteral("Nieobecności"));
    TdmSystem* system = dmSystem();
    // Throwing here, before dm_ exists, is harmless to the destructor: it does not run for a form
    // whose constructor failed, so its use of dm_ needs no null test.
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmCzasPracy>(*system);
    Zbuduj();
    ZbudujAkcje(stanyEdytora);
}

TfrmNieobecnosciTemplate::~TfrmNieobecnosciTemplate()
{
    // The ids of both data sets lie in one vector without a note of their origin, so each id is
    // removed from both.
    for (int id : obserwatorzy_) {
        dm_->Nieobecnosci.RemoveDataObserver(id);
        dm_->RozliczenieNieobecnosci.RemoveDataObserver(id);
    }
    // The grids and editors are child widgets, which Qt destroys after this body has ended. They
    // must let go of the data sets now, or they would hold pointers into a module that dm_.reset()
    // has already freed.
    lista_->SetDataSet(nullptr);
    rozliczenie_->SetDataSet(nullptr);
    od_->SetDataSource(nullptr, "");
    do_->SetDataSource(nullptr, "");
    dni_->SetDataSource(nullptr, "");
    rodzaj_->SetDataSource(nullptr, "");
    dm_.reset();
}

void TfrmNieobecnosciTemplate::Zbuduj()
{
    auto* uklad = new QHBoxLayout;
    ClientLayout()->addLayout(uklad, 1);
    menuBoczne_ = new QWidget(Client());
    menuBoczne_->setObjectName("pnlMenuBoczne");
    przyciski_ = new QVBoxLayout(menuBoczne_);
    przyciski_->setContentsMargins(0, 0, 0, 0);
    // Wide enough for the captions of the portal commands.
    menuBoczne_->setFixedWidth(300);
    uklad->addWidget(menuBoczne_);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 1);
    lista_ = new TQelDBGrid(Client());
    lista_->setObjectName("grdNieobecnosci");
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->SetColumns({{"OpisWPortalu", "P", 24},
                        {"OpisZL", "Z", 24},
                        {"POCZATEK", "Od dnia", 90},
                        {"KONIEC", "Do dnia", 90},
                        {"OPIS_TYPU", "Rodzaj nieobecności", 220},
                        {"DNI_KAL", "Dni", 50}});
    prawa->addWidget(lista_, 2);

    edytor_ = new QWidget(Client());
    edytor_->setObjectName("pnlEdytor");
    auto* pola = new QFormLayout(edytor_);
    pola->setContentsMargins(0, 0, 0, 0);
    od_ = new TQelDBDate(edytor_);
    od_->setObjectName("edOdDnia");
    do_ = new TQelDBDate(edytor_);
    do_->setObjectName("edDoDnia");
    dni_ = new TQelDBEdit(edytor_);
    dni_->setObjectName("edDni");
    dni_->setMaximumWidth(80);
    rodzaj_ = new TQelDBComboBox(edytor_);
    rodzaj_->setObjectName("cbRodzaj");
    rodzaj_->setMinimumWidth(260);
    auto* daty = new QHBoxLayout;
    daty->addWidget(od_);
    auto* etDo = new QLabel(QStringLiteral("Do dnia"), edytor_);
    etDo->setBuddy(do_);
    daty->addWidget(etDo);
    daty->addWidget(do_);
    auto* etDni = new QLabel(QStringLiteral("Dni"), edytor_);
    etDni->setBuddy(dni_);
    daty->addWidget(etDni);
    daty->addWidget(dni_);
    daty->addStretch(1);
    auto* etOd = new QLabel(QStringLiteral("Od dnia"), edytor_);
    etOd->setBuddy(od_);
    pola->addRow(etOd, daty);
    auto* etRodzaj = new QLabel(QStringLiteral("Rodzaj nieobecności"), edytor_);
    etRodzaj->setBuddy(rodzaj_);
    pola->addRow(etRodzaj, rodzaj_);
    prawa->addWidget(edytor_);

    // The absence's settlement by month, below it.
    auto* etRozliczenia = new QLabel(QStringLiteral("Rozliczenie nieobecności"), Client());
    prawa->addWidget(etRozliczenia);
    rozliczenie_ = new TQelDBGrid(Client());
    rozliczenie_->setObjectName("grdRozliczenieNieobecnosci");
    rozliczenie_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rozliczenie_->SetColumns({{"OpisOkresu", "Okres", 120},
                              {"POCZATEK", "Od", 90},
                              {"KONIEC", "Do", 90},
                              {"DNI_KAL", "Dni kal.", 60},
                              {"DNI_ROB", "Dni rob.", 60},
                              {"DNI_NIEPLATNE", "Niepłatne", 70},
                              {"DNI_FIRMA", "Dni firma", 70},
                              {"DNI_ZUS", "Dni ZUS", 60},
                              {"STAWKA", "Stawka", 80},
                              {"WYPL_FIRMA", "Firma", 90},
                              {"WYPL_ZUS", "ZUS", 90}});
    etRozliczenia->setBuddy(rozliczenie_);
    prawa->addWidget(rozliczenie_, 1);
}

// Puts an action on the side menu, below the buttons added before. Caption and tooltip are read
// from the action here, so set them on it before this call.
void TfrmNieobecnosciTemplate::Przycisk(TQelCustomAction* akcja, const char* nazwa)
{
    auto* b = new QPushButton(akcja->text(), menuBoczne_);
    b->setObjectName(nazwa);
    b->setToolTip(akcja->toolTip());
    connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
    akcja->LinkControl(b);
    przyciski_->addWidget(b);
}

void TfrmNieobecnosciTemplate::ZbudujAkcje(const std::string& stanyEdytora)
{
    TQelActionList* lista = ActionList();
    actNowa = new TQelAction(QStringLiteral("&Nowa"), lista);
    actNowa->setObjectName("actNowa");
    actNowa->setToolTip(QStringLiteral("&Nowa nieobecność"));
    // Names under [FORM] are the form states set in ActionListQelTestForm, those under [USER] the
    // user's rights; "!" asks for the state to be off. New thus needs a person, no edit under way,
    // no settlement running and the NEW right.
    actNowa->SetActionStates("[FORM]\n!EDIT\nJESTOSOBA\n!WORKING\n[USER]\nNEW");
    actNowa->OnExecute = [this](TQelAction&) {
        dm_->NieobecnosciAppend();
        UpdateFormState();
    };
    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), lista);
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates(
        "[FORM]\nEDYCJANIEOBECNOSCI\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n[USER]\nEDIT");
    // The day count is handed from its editor to the record before the transaction starts, so that
    // NieobecnosciZapisz finds it there.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) { dni_->UpdateRecord(); };
    actZapisz->InsideTransaction = [this](TQelDBAction&) { dm_->NieobecnosciZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        dm_->SynchronizujNieobecnosc();
        UpdateFormState();
    };
    // After a failed save the settlement is not synchronised; the states alone are recomputed, and
    // Save stays available as long as the record is still in edit.
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), lista);
    actAnuluj->setObjectName("actAnuluj");
    // Cancel asks for no user right, so an edit that was begun can be left in any case.
    actAnuluj->SetActionStates("[FORM]\nEDYCJANIEOBECNOSCI\n!WORKING");
    actAnuluj->OnExecute = [this](TQelAction&) {
        dm_->NieobecnosciAnuluj();
        // Cancelling a new absence makes another row current, or none, so the settlement rows have
        // to follow it.
        dm_->SynchronizujNieobecnosc();
        UpdateFormState();
    };
    actUsun = new TQelDBAction(QStringLiteral("Usuń"), lista);
    actUsun->setObjectName("actUsun");
    actUsun->setToolTip(QStringLiteral("Usuń nieobecność"));
    // An absence that has settlement rows cannot be deleted: a single row sets JESTROZLICZENIE and
    // so switches this action off.
    actUsun->SetActionStates(
        "[FORM]\n!EDIT\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n!JESTROZLICZENIE\n[USER]\nNEW");
    // Asked before the transaction opens. A "no" leaves by exception, so InsideTransaction and its
    // delete are not reached.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć nieobecność ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->NieobecnosciUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        dm_->SynchronizujNieobecnosc();
        UpdateFormState();
    };
    actUsun->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    Przycisk(actNowa, "btNowa");
    Przycisk(actZapisz, "btZapisz");
    Przycisk(actAnuluj, "btAnuluj");
    Przycisk(actUsun, "btUsun");

    // The editor while the absence may be changed.
    auto* edycja = new TQelAction(QString(), lista);
    edycja->setObjectName("actEdycjaNieobecnosci");
    edycja->SetActionStates(stanyEdytora);
    // Outside the permitted states the fields turn read-only instead of disabled, so their values
    // stay readable.
    edycja->SetAlterReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{od_, do_, dni_, rodzaj_})
        edycja->LinkControl(w);
    // The list outside editing.
    auto* wybor = new TQelAction(QString(), lista);
    wybor->setObjectName("actListaNieobecnosci");
    wybor->SetActionStates("[FORM]\n!EDIT");
    // Locking the list during an edit keeps the user from moving to another row while the current
    // one has unsaved changes.
    wybor->LinkControl(lista_);
}

void TfrmNieobecnosciTemplate::Install()
{
    // Remembered before the base Install is called, because the block after that call must still
    // know that this was the first time.
    const bool pierwsza = !Installed();
    if (pierwsza) {
        // The arguments count on the first call alone; a later Install does not put back the
        // original person over one chosen with SetKluczOsoby.
        rodzajDanych_ = ArgsAsChar(0);
        kluczOsoby_ = ArgsAsInteger(1);
        angazOsoby_ = ArgsAsInteger(2);
        dm_->SynchronizacjaNieobecnosci = true;
        lista_->SetDataSet(&dm_->Nieobecnosci);
        rozliczenie_->SetDataSet(&dm_->RozliczenieNieobecnosci);
        od_->SetDataSource(&dm_->Nieobecnosci, "POCZATEK");
        do_->SetDataSource(&dm_->Nieobecnosci, "KONIEC");
        dni_->SetDataSource(&dm_->Nieobecnosci, "DNI_KAL");
        rodzaj_->SetLocalDictionary(dm_->RodzajeNieobecnosciSlownik());
        rodzaj_->SetDataSource(&dm_->Nieobecnosci, "TYP");
        // Opening, scrolling or editing the data must switch the actions without the page's help,
        // hence an observer on both sets.
        obserwatorzy_.push_back(dm_->Nieobecnosci.AddDataObserver([this] { UpdateFormState(); }));
        obserwatorzy_.push_back(dm_->RozliczenieNieobecnosci.AddDataObserver([this] { UpdateFormState(); }));
        InstalacjaWariantu();
    }
    TqelEditForm::Install();
    if (pierwsza) {
        OtworzDane();
        UpdateFormState();
    }
}

void TfrmNieobecnosciTemplate::OtworzDane(std::int64_t biezaca)
{
    if (kluczOsoby_ > 0) {
        dm_->NieobecnosciOtworz(kluczOsoby_, angazOsoby_);
        // The row is sought before the synchronisation below, so that the settlement belongs to
        // the absence finally shown. A key that is not found raises nothing here.
        if (biezaca > 0)
            dm_->Nieobecnosci.Locate("KLUCZ", {Variant(biezaca)});
        dm_->SynchronizujNieobecnosc();
    } else {
        // Taken for key 0 and for negative keys: the lists are emptied, JESTOSOBA goes off and New
        // is disabled.
        dm_->NieobecnosciWyczysc();
    }
    UpdateFormState();
}

std::int64_t TfrmNieobecnosciTemplate::BiezacaNieobecnosc() const
{
    // Zero stands for "no absence", which OtworzDane also takes as "seek nothing".
    // OtworzDane(BiezacaNieobecnosc()) therefore reopens the list on the same row, even when it
    // was empty.
    return Jest(dm_->Nieobecnosci) ? dm_->Nieobecnosci.FieldByName("KLUCZ").AsInteger() : 0;
}

void TfrmNieobecnosciTemplate::SetKluczOsoby(std::int64_t klucz)
{
    kluczOsoby_ = klucz;
    // Before the first Install the controls are not bound yet, so the key is just stored.
    if (Installed())
        OtworzDane();
}

void TfrmNieobecnosciTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // States may be asked for while dm_ is still missing early in the constructor, or already
    // released in the destructor.
    if (!dm_)
        return;
    TQelClientDataSet& ds = dm_->Nieobecnosci;
    const bool edycja = Edytowany(ds);
    SetFormState("JESTOSOBA", kluczOsoby_ > 0);
    SetFormState("JESTNIEOBECNOSC", Jest(ds));
    SetFormState("NOWANIEOBECNOSC", ds.Active() && ds.State() == TDataSetState::dsInsert);
    SetFormState("EDYCJANIEOBECNOSCI", edycja);
    SetFormState("JESTROZLICZENIE", Jest(dm_->RozliczenieNieobecnosci));
    // EDIT is wider than EDYCJANIEOBECNOSCI. With a settlement row in edit and the absence merely
    // shown, EDIT is on and EDYCJANIEOBECNOSCI off: New, Delete and the list are locked, yet Save
    // and Cancel of the absence stay off too.
    SetFormState("EDIT", edycja || Edytowany(dm_->RozliczenieNieobecnosci) || Edytowany(dm_->SrednieZasUrl));
    SetFormState("WORKING", dm_->RozliczanieNieobecnosci());
    // Runs after the common states, so a variant can build on them or replace them.
    StanyWariantu();
    // Comes last, so that the window holding the page sees the finished states.
    if (PoZmianieStanu)
        PoZmianieStanu();
}

} // namespace qel
