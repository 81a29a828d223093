#include "fWydanieDokumentacji.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace qel {

namespace {

} // namespace

TfrmWydanieDokumentacji::TfrmWydanieDokumentacji(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmWydanieDokumentacji");
    setWindowTitle(QStringLiteral("Wydanie dokumentacji medycznej"));

    lblPacjent = new QLabel(Client());
    lblPacjent->setObjectName("lblPacjent");
    lblPacjent->setWordWrap(true);
    ClientLayout()->addWidget(lblPacjent);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    Grid = new TQelDBGrid(podzial);
    Grid->setObjectName("grdWydanieDok");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->SetColumns({{"LP", "Lp"}, {"DATA", "Wydano"}, {"OKRES_OD", "Za okres od"}, {"OKRES_DO", "do"},
                      {"DARMOWE", "Darmowe"}});
    PanelEdycji = new QWidget(podzial);
    PanelEdycji->setObjectName("pnlEdycja");
    podzial->addWidget(Grid);
    podzial->addWidget(PanelEdycji);
    ClientLayout()->addWidget(podzial, 1);
    auto* pola = new QFormLayout(PanelEdycji);
    pola->setContentsMargins(0, 0, 0, 0);
    auto poleDaty = [this, pola](const char* name, const QString& label) {
        auto* d = new TQelDBDate(PanelEdycji);
        d->setObjectName(name);
        pola->addRow(label, d);
        return d;
    };
    auto poleMemo = [this, pola](const char* name, const QString& label) {
        auto* m = new TQelDBMemo(PanelEdycji);
        m->setObjectName(name);
        m->setMaximumHeight(60);
        pola->addRow(label, m);
        return m;
    };
    auto* lp = new TQelDBEdit(PanelEdycji);
    lp->setObjectName("edLp");
    lp->setReadOnly(true);
    lp->SetLockable(false);
    pola->addRow(QStringLiteral("Lp"), lp);
    auto* data = poleDaty("edData", QStringLiteral("Wydano"));
    auto* sposob = new TQelDBComboBox(PanelEdycji);
    sposob->setObjectName("cbSposob");
    sposob->SetLocalDictionary({"W=Wydruk", "K=Kserokopia", "E=Plik elektroniczny"});
    pola->addRow(QStringLiteral("Sposób"), sposob);
    auto* okres = new QHBoxLayout;
    auto* od = new TQelDBDate(PanelEdycji);
    od->setObjectName("edOkresOd");
    auto* doDnia = new TQelDBDate(PanelEdycji);
    doDnia->setObjectName("edOkresDo");
    okres->addWidget(od);
    okres->addWidget(new QLabel(QStringLiteral("do"), PanelEdycji));
    okres->addWidget(doDnia);
    okres->addStretch(1);
    pola->addRow(QStringLiteral("Za okres"), okres);
    auto* zakres = poleMemo("mmZakres", QStringLiteral("Zakres"));
    auto* komu = poleMemo("mmKomu", QStringLiteral("Komu wydano"));
    auto* kto = poleMemo("mmKto", QStringLiteral("Kto wydał"));
    auto* zwrot = poleDaty("edZwrotOryg", QStringLiteral("Zwrócono oryginał"));
    auto* podstawa = new TQelDBEdit(PanelEdycji);
    podstawa->setObjectName("edPodstawa");
    podstawa->setMaxLength(50);
    pola->addRow(QStringLiteral("Podstawa"), podstawa);
    auto* darmowe = new TQelDBCheckBox(PanelEdycji);
    darmowe->setObjectName("chDarmowe");
    darmowe->SetCaption("Za darmo");
    pola->addRow(QString(), darmowe);

    // The bindings are made once the patient module is known.
    wiazania_ = [=](TQelClientDataSet* ds) {
        lp->SetDataSource(ds, ds ? "LP" : "");
        data->SetDataSource(ds, ds ? "DATA" : "");
        sposob->SetDataSource(ds, ds ? "SPOSOB" : "");
        od->SetDataSource(ds, ds ? "OKRES_OD" : "");
        doDnia->SetDataSource(ds, ds ? "OKRES_DO" : "");
        zakres->SetDataSource(ds, ds ? "ZAKRES" : "");
        komu->SetDataSource(ds, ds ? "KOMU" : "");
        kto->SetDataSource(ds, ds ? "KTO" : "");
        zwrot->SetDataSource(ds, ds ? "ZWROT_ORYG" : "");
        podstawa->SetDataSource(ds, ds ? "PODSTAWA" : "");
        darmowe->SetDataSource(ds, ds ? "DARMOWE" : "");
    };

    actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates("[FORM]\nJESTDOK");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(PanelEdycji);

    actGridEnabled = new TQelAction(QString(), ActionList());
    actGridEnabled->setObjectName("actGridEnabled");
    actGridEnabled->SetActionStates("[FORM]\n!EDIT");
    actGridEnabled->LinkControl(Grid);

    actNowe = new TQelAction(QStringLiteral("&Nowe"), ActionList());
    actNowe->setObjectName("actNowe");
    actNowe->SetActionStates("[FORM]\n!EDIT");
    actNowe->OnExecute = [this](TQelAction&) {
        FdmPacjenci->WydanieDokAppend();
        UpdateFormState();
    };

    actZapisz = new TQelAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates("[FORM]\nEDIT");
    actZapisz->OnExecute = [this](TQelAction&) {
        FdmPacjenci->WydanieDokZapisz();
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmPacjenci->WydanieDokAnuluj();
        UpdateFormState();
    };

    actUsun = new TQelAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!EDIT\nJESTDOK");
    actUsun->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy usunąć informację o wydaniu dokumentacji ?"))
            return;
        FdmPacjenci->WydanieDokUsun();
        UpdateFormState();
    };

    DodajPrzycisk(actNowe, "btNowe", 0);
    DodajPrzycisk(actZapisz, "btZapisz", 1);
    DodajPrzycisk(actAnuluj, "btAnuluj", 2);
    DodajPrzycisk(actUsun, "btUsun", 3);

    // The grid's pop-up menu carries the longer captions of the same actions.
    MenuWydania = new QMenu(this);
    MenuWydania->setObjectName("pmWydanie");
    AddActionMenuItem(MenuWydania, actNowe, QStringLiteral("&Nowe wydanie"));
    AddActionMenuItem(MenuWydania, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(MenuWydania, actAnuluj, QStringLiteral("&Anuluj zmiany"));
    AddActionMenuItem(MenuWydania, actUsun, QStringLiteral("Usuń wydanie"));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuWydania->popup(Grid->viewport()->mapToGlobal(at)); });
}

TfrmWydanieDokumentacji::~TfrmWydanieDokumentacji()
{
    Odlacz();
}

void TfrmWydanieDokumentacji::Install()
{
    if (!FdmPacjenci) {
        TQelOpenDataObject* param = ParamObject();
        auto* lent = param ? param->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
        FdmPacjenci = lent ? lent->modul : nullptr;
    }
    if (!FdmPacjenci)
        throw Error("Brak danych pacjenta");
    if (!Installed())
        Podlacz();
    TqelEditForm::Install();
}

void TfrmWydanieDokumentacji::Podlacz()
{
    TdmPacjenci& m = *FdmPacjenci;
    if (m.Pacjenci.Active() && !m.Pacjenci.IsEmpty())
        lblPacjent->setText(QString::fromStdString(m.Pacjenci.FieldByName("NazwImieAdres").AsString()));
    m.WydanieDokOtworz();
    Grid->SetDataSet(&m.WydanieDok);
    wiazania_(&m.WydanieDok);
    observer_ = m.WydanieDok.AddDataObserver([this] { UpdateFormState(); });
    podlaczony_ = true;
}

void TfrmWydanieDokumentacji::Odlacz()
{
    if (!podlaczony_ || !FdmPacjenci)
        return;
    podlaczony_ = false;
    FdmPacjenci->WydanieDok.RemoveDataObserver(observer_);
    observer_ = 0;
    wiazania_(nullptr);
    Grid->SetDataSet(nullptr);
}

bool TfrmWydanieDokumentacji::Edycja() const
{
    return podlaczony_ && Editing(FdmPacjenci->WydanieDok);
}

void TfrmWydanieDokumentacji::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("EDIT", Edycja());
    SetFormState("JESTDOK", podlaczony_ && FdmPacjenci->WydanieDok.Active() && !FdmPacjenci->WydanieDok.IsEmpty());
}

void TfrmWydanieDokumentacji::CheckClose()
{
    UpdateFormState();
    TqelEditForm::CheckClose();
}

void TfrmWydanieDokumentacji::closeEvent(QCloseEvent* event)
{
    TqelEditForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The register belongs to the patient module: closing the form closes it.
    if (podlaczony_) {
        TdmPacjenci* m = FdmPacjenci;
        Odlacz();
        m->WydanieDokWyczysc();
    }
}

} // namespace qel
