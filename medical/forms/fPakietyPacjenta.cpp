/*
 * Shows and edits one patient's medical packages above a read-only view of the prices belonging to
 * the selected package. The form owns its price-list module, and the grids and edit fields work
 * directly on that module's data sets. After Install an observer on the package list calls
 * ZaPakietem, which compares the current row with the remembered firm and package and reloads what
 * differs. New, save, cancel and delete go through actions whose availability depends on the
 * states set in ActionListQelTestForm, so a change of data is followed by UpdateFormState.
 */
#include "fPakietyPacjenta.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "SlownikiFinansowe.h"
#include "dCennikiSprzedazy.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace qel {

namespace {

// The lines of a dictionary text, without their line ends.
std::vector<std::string> Linie(const std::string& tekst)
{
    // Accepts both kinds of line end and drops blank lines: "A=Alfa\r\n\r\nB=Beta" splits into
    // "A=Alfa\r", "\r" and "B=Beta", and comes out as "A=Alfa" and "B=Beta". The loop variable is
    // a copy, so shortening it leaves the split text alone.
    std::vector<std::string> out;
    for (std::string linia : SplitString(tekst, "\n")) {
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        if (!linia.empty())
            out.push_back(linia);
    }
    return out;
}

// Gives an empty list when no program object is running, so the price-list module can still be
// built.
TQelParamList ParametryProgramu()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? program->ProgramParams() : TQelParamList();
}

} // namespace

// Builds the whole window but reads no data. The price-list module has to exist before the edit
// fields, because they are bound to its package data set right here; the two grids get their data
// sets later, in Install. Throws when there is no database connection.
TfrmPakietyPacjenta::TfrmPakietyPacjenta(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmPakietyPacjenta");
    setWindowTitle(QStringLiteral("Pakiety medyczne pacjenta"));
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PACJENCI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    // The module belongs to this window alone, so a half-edited package lives and dies with the
    // form.
    FdmCennikiSprzedazy = std::make_unique<TdmCennikiSprzedazy>(*system, ParametryProgramu());
    TQelClientDataSet& pakiety = FdmCennikiSprzedazy->PakietyPacjentow;

    lbPacjent = new QLabel(Client());
    lbPacjent->setObjectName("lbPacjent");
    QFont f = lbPacjent->font();
    f.setBold(true);
    lbPacjent->setFont(f);
    ClientLayout()->addWidget(lbPacjent);

    auto* rzad = new QHBoxLayout;
    ClientLayout()->addLayout(rzad, 1);
    auto* podzial = new QSplitter(Qt::Vertical, Client());
    rzad->addWidget(podzial, 1);

    auto* gora = new QGroupBox(QStringLiteral("  Pakiety medyczne"), podzial);
    gora->setObjectName("pnPakiety");
    auto* gl = new QVBoxLayout(gora);
    WykazPakietow = new TQelDBGrid(gora);
    WykazPakietow->setObjectName("WykazPakietow");
    WykazPakietow->SetColumns({{"OpisFirmy", "Firma", 330},
                               {"PAKIET", "Pakiet", 110},
                               {"OpisStatusu", "Status", 110},
                               {"DATA_OD", "Od dnia", 90},
                               {"DATA_DO", "Do dnia", 90}});
    gl->addWidget(WykazPakietow, 1);

    pnEdycja = new QWidget(gora);
    pnEdycja->setObjectName("pnEdycja");
    auto* fe = new QGridLayout(pnEdycja);
    fe->setContentsMargins(0, 0, 0, 0);
    // Bound to the row's PAKIET here, while the list it offers depends on the firm and is filled
    // by WypelnijPakiety.
    Pakiet = new TQelDBComboBox(pnEdycja);
    Pakiet->setObjectName("Pakiet");
    Pakiet->SetDataSource(&pakiety, "PAKIET");
    auto* lbPakiet = new QLabel(QStringLiteral("Pakiet"), pnEdycja);
    lbPakiet->setBuddy(Pakiet);
    fe->addWidget(lbPakiet, 0, 0);
    fe->addWidget(Pakiet, 0, 1, 1, 3);
    edDataOd = new TQelDBDate(pnEdycja);
    edDataOd->setObjectName("edDataOd");
    edDataOd->DialogTitle = "Wybierz datę";
    edDataOd->SetDataSource(&pakiety, "DATA_OD");
    auto* lbOd = new QLabel(QStringLiteral("Od dnia"), pnEdycja);
    lbOd->setBuddy(edDataOd);
    edDataDo = new TQelDBDate(pnEdycja);
    edDataDo->setObjectName("edDataDo");
    edDataDo->DialogTitle = "Wybierz datę";
    edDataDo->SetDataSource(&pakiety, "DATA_DO");
    auto* lbDo = new QLabel(QStringLiteral("do"), pnEdycja);
    lbDo->setBuddy(edDataDo);
    fe->addWidget(lbOd, 1, 0);
    fe->addWidget(edDataOd, 1, 1);
    fe->addWidget(lbDo, 1, 2);
    fe->addWidget(edDataDo, 1, 3);
    edKarta = new TQelDBEdit(pnEdycja);
    edKarta->setObjectName("edKarta");
    edKarta->SetDataSource(&pakiety, "KARTA");
    auto* lbKarta = new QLabel(QStringLiteral("Nr karty"), pnEdycja);
    lbKarta->setBuddy(edKarta);
    fe->addWidget(lbKarta, 2, 0);
    fe->addWidget(edKarta, 2, 1, 1, 3);
    fe->setColumnStretch(1, 1);
    fe->setColumnStretch(3, 1);
    gl->addWidget(pnEdycja);

    auto* dol = new QGroupBox(QStringLiteral("  Cennik dla bieżącego pakietu"), podzial);
    dol->setObjectName("pnCennik");
    auto* dl = new QVBoxLayout(dol);
    WykazCen = new TQelDBGrid(dol);
    WykazCen->setObjectName("WykazCen");
    WykazCen->SetColumns({{"OpisAktualne", " ", 24},
                          {"CN_NAZWA", "Cennik", 220},
                          {"CS_NAZWA", "Nazwa", 380},
                          {"OpisJM", "JM", 60}});
    dl->addWidget(WykazCen, 1);
    podzial->addWidget(gora);
    podzial->addWidget(dol);

    actNowy = new TQelAction(QStringLiteral("&Nowy"), ActionList());
    actNowy->setObjectName("actNowy");
    // An action is enabled when the listed states hold, "!" asking for the opposite. Adding and
    // deleting need a form that is not being edited, saving and cancelling need one that is, so
    // the two pairs are never offered together.
    actNowy->SetActionStates("[FORM]\n!EDIT\n[USER]\nNEW");
    actNowy->OnExecute = [this](TQelAction&) {
        NowyPakiet();
        UpdateFormState();
    };
    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    // The write runs in the action's transaction, and the patient is re-read only after the
    // commit, when the stored package can be seen by other data sets.
    actZapisz->InsideTransaction = [this](TQelDBAction&) { FdmCennikiSprzedazy->PakietyZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        OdswiezPacjenta();
        UpdateFormState();
    };
    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmCennikiSprzedazy->PakietyAnuluj();
        UpdateFormState();
    };
    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!EDIT\nISDATA\n[USER]\nNEW");
    // The question comes before the transaction starts, so a "no" leaves through SilentAbort with
    // nothing to roll back.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć opis pakietu pacjenta ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmCennikiSprzedazy->PakietyUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        OdswiezPacjenta();
        UpdateFormState();
    };
    // A failed deletion may leave the local list different from the database, so the list is
    // opened again for the same patient.
    actUsun->AfterRollback = [this](TQelDBAction&) { FdmCennikiSprzedazy->PakietyPacjentowOtworz(FPacjent); };

    auto* bok = new QGroupBox(QStringLiteral("Pakiet"), Client());
    bok->setObjectName("pnKomendy");
    auto* bl = new QVBoxLayout(bok);
    using Przycisk = std::pair<TQelCustomAction*, const char*>;
    for (auto [a, name] : std::initializer_list<Przycisk>{
             {actNowy, "btNowy"}, {actZapisz, "btZapisz"}, {actAnuluj, "btAnuluj"}, {actUsun, "btUsun"}})
        bl->addWidget(ActionButton(a, name, bok));
    bl->addStretch(1);
    rzad->addWidget(bok);

    auto* menu = new QMenu(this);
    menu->setObjectName("pmPakiety");
    // The menu has entries of its own, with longer captions than the buttons. Each one forwards
    // its click to the shared action and copies that action's enabled state.
    for (auto [a, caption] : std::initializer_list<Przycisk>{{actNowy, "&Nowy pakiet"},
                                                            {actZapisz, "&Zapisz zmiany"},
                                                            {actAnuluj, "&Anuluj zmiany"},
                                                            {actUsun, "Usuń pakiet"}}) {
        QAction* m = menu->addAction(QString::fromUtf8(caption));
        TQelCustomAction* akcja = a;
        connect(m, &QAction::triggered, akcja, &QAction::trigger);
        connect(akcja, &QAction::changed, m, [akcja, m] { m->setEnabled(akcja->isEnabled()); });
        // The changed signal reports only later changes, so the starting state is copied once by
        // hand.
        m->setEnabled(akcja->isEnabled());
    }
    WykazPakietow->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the grid's viewport, not of the grid with its
    // header, and is therefore mapped from the viewport.
    connect(WykazPakietow, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& pt) { menu->popup(WykazPakietow->viewport()->mapToGlobal(pt)); });
    resize(900, 640);
}

// The module is a member and is destroyed right after this body, while the child widgets live on
// until the base class destructor. Everything that points into the module's data sets must be
// detached here, or the widgets would hold dangling pointers. An observer number of 0 means that
// Install never attached one.
TfrmPakietyPacjenta::~TfrmPakietyPacjenta()
{
    if (observer_)
        FdmCennikiSprzedazy->PakietyPacjentow.RemoveDataObserver(observer_);
    WykazPakietow->SetDataSet(nullptr);
    WykazCen->SetDataSet(nullptr);
    Pakiet->SetDataSource(nullptr, "");
    edDataOd->SetDataSource(nullptr, "");
    edDataDo->SetDataSource(nullptr, "");
    edKarta->SetDataSource(nullptr, "");
}

// The first call links the form to the visit and the data sets; a repeated call only reads the
// package list again for the same patient.
void TfrmPakietyPacjenta::Install()
{
    if (!Installed()) {
        obj_ = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        WykazPakietow->SetDataSet(&FdmCennikiSprzedazy->PakietyPacjentow);
        WykazCen->SetDataSet(&FdmCennikiSprzedazy->WykazCenFirmowych);
        // Opened without a visit context, the form works with patient key 0 and shows no name.
        FPacjent = obj_ ? obj_->Pacjent() : 0;
        FFirma = 0;
        FPakiet.clear();
        observer_ = FdmCennikiSprzedazy->PakietyPacjentow.AddDataObserver([this] {
            ZaPakietem();
            UpdateFormState();
        });
    }
    // ZaPakietem does nothing before the form counts as installed, so the base call has to come
    // before the list is opened and followed.
    TqelEditForm::Install();
    FdmCennikiSprzedazy->PakietyPacjentowOtworz(FPacjent);
    // Called directly so that the first row gets its prices in any case; if the observer has
    // already handled that row, the comparison with the remembered keys ends the call at once.
    ZaPakietem();
    UpdateFormState();
}

// Refuses to close while a package is being edited, so unsaved input must first be saved or
// cancelled.
void TfrmPakietyPacjenta::CheckClose()
{
    if (Editing(FdmCennikiSprzedazy->PakietyPacjentow))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

void TfrmPakietyPacjenta::ZaPakietem()
{
    TQelClientDataSet& ds = FdmCennikiSprzedazy->PakietyPacjentow;
    // During an edit the row's firm and package may be half entered, so prices and package list
    // stay as they are until the edit ends.
    if (!Installed() || !ds.Active() || Editing(ds))
        return;
    // An empty list counts as firm 0 with no package, which clears the prices left from the row
    // shown before.
    const bool jest = !ds.IsEmpty();
    const std::int64_t firma = jest ? FieldInt(ds, "FIRMA") : 0;
    const std::string pakiet = jest ? TrimmedText(ds, "PAKIET") : std::string();
    if (firma == FFirma && pakiet == FPakiet)
        return;
    FdmCennikiSprzedazy->WykazCenFirmowychWyczysc();
    if (firma < 1) {
        // Without a firm there is nothing to choose from, and the packages of the previous firm
        // must not stay on offer.
        Pakiet->SetLocalDictionary({});
        Pakiet->LocalRefresh();
    } else {
        // A package with no end date passes 0 as the end of its period.
        FdmCennikiSprzedazy->WykazCenFirmowychOtworz(firma, pakiet, ds.FieldByName("DATA_OD").AsDateTime(),
                                                     ds.FieldByName("DATA_DO").IsNull()
                                                         ? 0
                                                         : ds.FieldByName("DATA_DO").AsDateTime());
        if (firma != FFirma)
            WypelnijPakiety(firma);
    }
    // Remembered last: the test above still needs the previous firm, and if a load throws, the old
    // keys remain and the next call tries again.
    FFirma = firma;
    FPakiet = pakiet;
}

// Takes the packages valid today, whatever period the row itself has. The combo's value is set
// again after its list is replaced, so that it shows the package of the current row, or nothing
// when there is no row.
void TfrmPakietyPacjenta::WypelnijPakiety(std::int64_t firma)
{
    const std::string slownik =
        PakietyFirmy ? PakietyFirmy(firma, Today()) : SlownikPakietowFirmy(firma, false, Today());
    Pakiet->SetLocalDictionary(Linie(slownik));
    Pakiet->LocalRefresh();
    TQelClientDataSet& ds = FdmCennikiSprzedazy->PakietyPacjentow;
    Pakiet->SetValue(Biezacy(ds) ? TrimmedText(ds, "PAKIET") : std::string());
}

// WyborFirmy, when set, replaces the look-up window; in both cases a result of 0 or less is
// treated by NowyPakiet as a cancelled choice.
std::int64_t TfrmPakietyPacjenta::WybierzFirme()
{
    if (WyborFirmy)
        return WyborFirmy();
    return WybranyKluczRejestru("TskFirmy", this, "Wybór firmy");
}

// Asks for the firm first, so that cancelling leaves the list untouched. The new row starts today,
// with the package still to be chosen.
void TfrmPakietyPacjenta::NowyPakiet()
{
    const std::int64_t firma = WybierzFirme();
    if (firma <= 0)
        return;
    TQelClientDataSet& ds = FdmCennikiSprzedazy->PakietyPacjentow;
    if (!ds.Active())
        FdmCennikiSprzedazy->PakietyPacjentowOtworz(FPacjent);
    ds.Append();
    ds.FieldByName("PACJENT").SetAsInteger(FPacjent);
    ds.FieldByName("FIRMA").SetAsInteger(firma);
    ds.FieldByName("DATA_OD").SetAsDateTime(Today());
    // Append puts the data set into editing, where ZaPakietem does not act, so the firm's package
    // list is switched here. With firm 7 remembered and firm 9 chosen, the prices are cleared and
    // the keys become 9 and "". Once package "B" is saved, ZaPakietem sees a new package but the
    // same firm, and loads only the prices.
    if (firma != FFirma) {
        FdmCennikiSprzedazy->WykazCenFirmowychWyczysc();
        WypelnijPakiety(firma);
        FFirma = firma;
        FPakiet.clear();
    }
    UpdateFormState();
    Pakiet->setFocus();
}

// The patient row belongs to the visit's own patients module, which learns nothing of changes made
// through this form's module; without a visit there is nothing to refresh.
void TfrmPakietyPacjenta::OdswiezPacjenta()
{
    if (obj_)
        obj_->dmPacjenci().Pacjenci.Refresh();
}

void TfrmPakietyPacjenta::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // States may be asked for before Install has linked the data, and then only the base class's
    // states are set.
    if (!FdmCennikiSprzedazy || !Installed())
        return;
    TQelClientDataSet& ds = FdmCennikiSprzedazy->PakietyPacjentow;
    const bool jest = Biezacy(ds), edycja = Editing(ds);
    SetFormState("ISDATA", jest);
    SetFormState("EDIT", edycja);
    // The edit panel takes typing only with the right to change packages;
    // the list is left while a package is edited.
    pnEdycja->setEnabled(jest && GetUserState("EDIT"));
    WykazPakietow->setEnabled(!edycja);
    std::string pacjent;
    if (obj_) {
        // The name is read on each pass, so the heading follows the visit's current patient row
        // and turns empty when there is none.
        TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
        if (Biezacy(p))
            pacjent = Trim(FieldTextIfPresent(p, "NazwImieAdres"));
    }
    lbPacjent->setText(QString::fromStdString(pacjent));
}

// Makes the form available by name. The check lets this be called repeatedly and leaves a factory
// registered earlier in place.
void ZarejestrujPakietyPacjenta()
{
    if (!FormFactoryRegistered("TfrmPakietyPacjenta"))
        RegisterFormFactory("TfrmPakietyPacjenta", [] { return new TfrmPakietyPacjenta(); });
}

} // namespace qel
