/*
 * Two dialogs load a patient's procedures for a date range through their own TdmCyklLeczenia and
 * show them as checkable rows. Each keeps the loaded records in a vector parallel to its list, and
 * OK picks the records by row number to build Wynik. Changing a date reloads both, which discards
 * the user's checks. The free functions at the end run the dialogs, copy Wynik out and delete the
 * form. They pass the visit object by pointer, so it must live as long as the dialog.
 */
#include "dlgProceduryZaOkres.h"

#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "dRuchPrzychodni.h"
#include "oVovarevared.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace qel {

namespace {

QDateEdit* Data(const char* nazwa, QWidget* rodzic)
{
    auto* e = new QDateEdit(rodzic);
    e->setObjectName(nazwa);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

// Rebuilds the list with one checkable row for each pair, in the given order, since the dialogs
// find their records by row number. Signals are blocked so that itemChanged does not fire for
// every row; the caller must refresh the form state afterwards.
void Wypelnij(QListWidget& lista, const std::vector<std::pair<std::int64_t, std::string>>& linie, bool zaznaczone)
{
    const QSignalBlocker blokada(&lista);
    lista.clear();
    for (const auto& [wartosc, tekst] : linie) {
        auto* w = new QListWidgetItem(QString::fromStdString(tekst), &lista);
        w->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(wartosc));
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(zaznaczone ? Qt::Checked : Qt::Unchecked);
    }
}

// False for an empty list as well, so a period without procedures cannot be confirmed with OK.
bool CosZaznaczone(const QListWidget& lista)
{
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

// The cast gives null for a missing object as well as for one of another type; both end in the
// same error.
TobjPrzychodni& Obiekt(TQelOpenDataObject* p)
{
    auto* o = dynamic_cast<TobjPrzychodni*>(p);
    if (!o)
        throw Error("Brak danych wizyty");
    return *o;
}

} // namespace

// ---------------------------------------------------------------------------
TdlgProceduryZaOkres::TdlgProceduryZaOkres(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgProceduryZaOkres");
    setWindowTitle(QStringLiteral("Procedury w okresie"));
    QWidget* obszar = DataArea();
    auto* pola = new QFormLayout;
    edOd = Data("edOd", obszar);
    edDo = Data("edDo", obszar);
    pola->addRow(QStringLiteral("Od"), edOd);
    pola->addRow(QStringLiteral("Do"), edDo);
    DataLayout()->addLayout(pola);
    BiezacyDozodor = new QCheckBox(obszar);
    BiezacyDozodor->setObjectName("BiezacyDozodor");
    BiezacyDozodor->setChecked(true);
    DataLayout()->addWidget(BiezacyDozodor);
    lbProcedury = new QListWidget(obszar);
    lbProcedury->setObjectName("lbProcedury");
    DataLayout()->addWidget(lbProcedury, 1);
    auto* przyciski = new QHBoxLayout;
    auto* plus = new QPushButton(QStringLiteral("+"), obszar);
    plus->setObjectName("btnZaznaczWszystkie");
    auto* minus = new QPushButton(QStringLiteral("-"), obszar);
    minus->setObjectName("btnOdznaczWszystkie");
    RazemZWynikami = new QCheckBox(QStringLiteral("Razem z wynikami badań"), obszar);
    RazemZWynikami->setObjectName("RazemZWynikami");
    RazemZWynikami->setChecked(true);
    przyciski->addWidget(plus);
    przyciski->addWidget(minus);
    przyciski->addStretch(1);
    przyciski->addWidget(RazemZWynikami);
    DataLayout()->addLayout(przyciski);

    acnOK->SetActionStates("[FORM]\nISDATA");
    acnOK->OnExecute = [this](TQelAction&) {
        std::vector<ProceduraOkresu> wybrane;
        // With rows 0 and 2 checked, procedury_[0] and procedury_[2] are taken, in list order. The
        // second bound keeps the index inside the vector should the two ever differ in length.
        for (int i = 0; i < lbProcedury->count() && i < static_cast<int>(procedury_.size()); ++i)
            if (lbProcedury->item(i)->checkState() == Qt::Checked)
                wybrane.push_back(procedury_[static_cast<std::size_t>(i)]);
        Wynik = OpisProcedurZaOkres(wybrane, RazemZWynikami->isChecked());
    };
    connect(plus, &QPushButton::clicked, this, [this] { Zaznacz(true); });
    connect(minus, &QPushButton::clicked, this, [this] { Zaznacz(false); });
    connect(lbProcedury, &QListWidget::itemChanged, this, [this] { UstawStany(); });
    // The slots stay connected during Install too, which is why Install blocks these signals while
    // it presets the fields.
    for (QDateEdit* e : {edOd, edDo})
        connect(e, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { Wypelnij(); }); });
    connect(BiezacyDozodor, &QCheckBox::toggled, this, [this] { RunHandler([this] { Wypelnij(); }); });
    resize(640, 480);
}

TdlgProceduryZaOkres::~TdlgProceduryZaOkres() = default;

void TdlgProceduryZaOkres::Install()
{
    // A second call must not reset the period or the checks.
    if (Installed())
        return;
    TdlgDialogs::Install();
    obj_ = &Obiekt(ParamObject);
    dm_ = std::make_unique<TdmCyklLeczenia>(obj_->SystemDanych());
    dm_->FormatDaty = obj_->FormatDatyProgramu();
    {
        // dm_ already exists here, so each preset date would start a load of its own. With the
        // signals blocked, the single Wypelnij below loads the finished range of the last 90 days
        // up to today.
        const QSignalBlocker b1(edOd), b2(edDo), b3(BiezacyDozodor);
        edOd->setDate(ToQDate(Today() - 90));
        edDo->setDate(ToQDate(Today()));
        BiezacyDozodor->setText(QString::fromStdString("Tylko dla : " + dm_->NazwaZakladu(obj_->Zaklad())));
    }
    Wypelnij();
}

void TdlgProceduryZaOkres::Wypelnij()
{
    // The data module is created in Install; before that there is nothing to load from.
    if (!dm_)
        return;
    // With the box unchecked, 0 is passed in place of the unit's key.
    procedury_ = dm_->ProceduryWOkresie(obj_->Pacjent(), BiezacyDozodor->isChecked() ? obj_->Zaklad() : 0,
                                        FromQDate(edOd->date()), FromQDate(edDo->date()));
    std::vector<std::pair<std::int64_t, std::string>> linie;
    for (const ProceduraOkresu& p : procedury_)
        linie.emplace_back(p.Klucz, p.Tekst);
    // The qualified name is needed: inside the class, Wypelnij means the member without
    // parameters. Every row starts checked here.
    qel::Wypelnij(*lbProcedury, linie, true);
    UstawStany();
}

void TdlgProceduryZaOkres::Zaznacz(bool wszystkie)
{
    {
        // Blocking itemChanged turns one state update per row into a single one after the loop.
        const QSignalBlocker b(lbProcedury);
        for (int i = 0; i < lbProcedury->count(); ++i)
            lbProcedury->item(i)->setCheckState(wszystkie ? Qt::Checked : Qt::Unchecked);
    }
    UstawStany();
}

void TdlgProceduryZaOkres::UstawStany()
{
    SetFormState("ISDATA", CosZaznaczone(*lbProcedury));
    ActionList()->UpdateFormState(false, true);
}

// ---------------------------------------------------------------------------
TdlgProceduryFizjoterapii::TdlgProceduryFizjoterapii(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgProceduryFizjoterapii");
    setWindowTitle(QStringLiteral("Wykonane procedury fizjoterapii"));
    QWidget* obszar = DataArea();
    auto* pola = new QFormLayout;
    edOd = Data("edOd", obszar);
    edDo = Data("edDo", obszar);
    pola->addRow(QStringLiteral("Od"), edOd);
    pola->addRow(QStringLiteral("Do"), edDo);
    DataLayout()->addLayout(pola);
    lbGrupy = new QListWidget(obszar);
    lbGrupy->setObjectName("lbGrupy");
    DataLayout()->addWidget(lbGrupy, 1);
    acnOK->SetActionStates("[FORM]\nWYBRANO");
    // Only the checked groups and today's date go into the result; edOd and edDo merely limit what
    // the list offers.
    acnOK->OnExecute = [this](TQelAction&) {
        std::vector<GrupaFizjoterapii> wybrane;
        for (int i = 0; i < lbGrupy->count() && i < static_cast<int>(grupy_.size()); ++i)
            if (lbGrupy->item(i)->checkState() == Qt::Checked)
                wybrane.push_back(grupy_[static_cast<std::size_t>(i)]);
        Wynik = WyborGrupFizjoterapii(wybrane, Today());
    };
    connect(lbGrupy, &QListWidget::itemChanged, this, [this] { UstawStany(); });
    for (QDateEdit* e : {edOd, edDo})
        connect(e, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { Wypelnij(); }); });
    resize(640, 480);
}

TdlgProceduryFizjoterapii::~TdlgProceduryFizjoterapii() = default;

void TdlgProceduryFizjoterapii::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    obj_ = &Obiekt(ParamObject);
    dm_ = std::make_unique<TdmCyklLeczenia>(obj_->SystemDanych());
    TQelClientDataSet& rp = obj_->dmRuchPrzychodni().RuchPrzychodni;
    // The period is counted from the visit's own day when a visit record with a date is open,
    // otherwise from today. The record set is tested for being active and not empty before its
    // field is read.
    const TDateTime dzien = rp.Active() && !rp.IsEmpty() && !rp.FieldByName("PRZ_DATA").IsNull()
                                ? DateOf(rp.FieldByName("PRZ_DATA").AsDateTime())
                                : Today();
    {
        const QSignalBlocker b1(edOd), b2(edDo);
        // For a visit on the 20th the range starts as the 5th to the 20th; the start can be moved
        // up to the 19th and the end up to the 20th. Blocking the signals avoids a load for each
        // half-set range.
        edOd->setMaximumDate(ToQDate(dzien - 1));
        edOd->setDate(ToQDate(dzien - 15));
        edDo->setMaximumDate(ToQDate(dzien));
        edDo->setDate(ToQDate(dzien));
    }
    Wypelnij();
}

void TdlgProceduryFizjoterapii::Wypelnij()
{
    // Nothing can be loaded until Install has created the data module.
    if (!dm_)
        return;
    grupy_ = dm_->ProceduryFizjoterapii(obj_->Pacjent(), FromQDate(edOd->date()), FromQDate(edDo->date()));
    std::vector<std::pair<std::int64_t, std::string>> linie;
    for (const GrupaFizjoterapii& g : grupy_)
        linie.emplace_back(g.Klucz, g.Tekst());
    // Groups start unchecked, unlike in the other dialog, so OK needs a deliberate choice after
    // every load.
    qel::Wypelnij(*lbGrupy, linie, false);
    UstawStany();
}

void TdlgProceduryFizjoterapii::UstawStany()
{
    SetFormState("WYBRANO", CosZaznaczone(*lbGrupy));
    ActionList()->UpdateFormState(false, true);
}

// ---------------------------------------------------------------------------
std::optional<std::string> ProceduryZaOkres(TobjPrzychodni& AObj, QWidget* AMaster)
{
    // An empty optional means cancelled, which differs from an accepted dialog with an empty text.
    FormRef<TdlgProceduryZaOkres> dialog;
    DialogOptions o;
    o.masterForm = AMaster;
    o.paramObject = &AObj;
    const bool ok = ExecuteDialog(dialog, o);
    std::optional<std::string> wynik;
    if (ok && dialog)
        wynik = dialog->Wynik;
    delete dialog.data();
    return wynik;
}

std::optional<WyborFizjoterapii> ProceduryFizjoterapii(TobjPrzychodni& AObj, QWidget* AMaster)
{
    FormRef<TdlgProceduryFizjoterapii> dialog;
    DialogOptions o;
    o.masterForm = AMaster;
    o.paramObject = &AObj;
    const bool ok = ExecuteDialog(dialog, o);
    std::optional<WyborFizjoterapii> wynik;
    // Wynik is copied before the dialog that owns it is deleted.
    if (ok && dialog)
        wynik = dialog->Wynik;
    delete dialog.data();
    return wynik;
}

} // namespace qel
