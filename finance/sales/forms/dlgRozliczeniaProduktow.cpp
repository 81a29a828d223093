/*
 * Runs two check-list dialogs that load lines through a helper object, let the user tick some and
 * write the ticked ones. Install creates the helper from the parameter object and fills the list
 * in the helper's line order, so a row's index is also the line's index when it is written. Each
 * tick refreshes the WYBRANO state that enables OK. OK runs a database action whose
 * BeforeTransaction asks the question and whose InsideTransaction passes the ticked indices to the
 * helper.
 */
#include "dlgRozliczeniaProduktow.h"

#include "ProduktDoFaktury.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "oRozliczaniePacjenta.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// The cast gives null both for a missing object and for one of another type, so either case ends
// in the same error.
TobjRozliczaniePacjenta& Obiekt(TQelOpenDataObject* p)
{
    auto* o = dynamic_cast<TobjRozliczaniePacjenta*>(p);
    if (!o)
        throw Error("Brak danych rozliczenia pacjenta");
    return *o;
}

// The check list filling the dialog's area, and the OK that writes in one
// transaction: enabled by "WYBRANO", the question before, the lines inside.
TQelCheckListBox* Lista(TdlgDialogs& d)
{
    auto* lista = new TQelCheckListBox(d.DataArea());
    lista->setObjectName("Wykaz");
    d.DataLayout()->addWidget(lista, 1);
    return lista;
}

// The dialog's own OK only starts the database action, and both carry the same WYBRANO condition.
// A false from Execute is turned into SilentAbort, so the OK handler returns normally only after a
// successful run.
TQelDBAction* Zapis(TdlgDialogs& d)
{
    auto* a = new TQelDBAction(QStringLiteral("OK"), d.ActionList());
    a->setObjectName("acnZapisz");
    a->SetActionStates("[FORM]\nWYBRANO");
    d.acnOK->SetActionStates("[FORM]\nWYBRANO");
    d.acnOK->OnExecute = [a](TQelAction&) {
        if (!a->Execute())
            throw SilentAbort();
    };
    return a;
}

void Wypelnij(TQelCheckListBox& lista, const std::vector<std::string>& linie)
{
    lista.SetLocalDictionary(linie);
    lista.LocalRefresh();
}

} // namespace

// Indices are zero-based and ascending: ticks on the first and third rows give 0 and 2. They are
// valid for the helper only while the list keeps the order in which Install filled it.
std::vector<int> ZaznaczoneLinie(const TQelCheckListBox& lista)
{
    std::vector<int> out;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.Checked(i))
            out.push_back(i);
    return out;
}

// ---------------------------------------------------------------------------
TdlgPropProdMed::TdlgPropProdMed(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgPropProdMed");
    setWindowTitle(QString::fromUtf8("Wykaz produktów medycznych do rozliczenia"));
    Wykaz = Lista(*this);
    acnZapisz = Zapis(*this);
    acnZapisz->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo(KomunikatyRozliczania::ZapamietacPropozycje))
            throw SilentAbort();
    };
    acnZapisz->InsideTransaction = [this](TQelDBAction&) {
        if (propozycja_)
            propozycja_->Zapisz(ZaznaczoneLinie(*Wykaz));
    };
    // itemChanged also comes for changes made by code, such as enabling a row, which is why
    // WykazClickCheck guards against re-entry.
    connect(Wykaz, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { WykazClickCheck(); });
    resize(900, 560);
}

TdlgPropProdMed::~TdlgPropProdMed() = default;

// The base Install runs before ParamObject and the arguments are read. The arguments are taken by
// position, so their order must match what the caller of ProponujProdukty passes. The keys shown
// run from 1, while the indices handed to Zapisz run from 0.
void TdlgPropProdMed::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    obj_ = &Obiekt(ParamObject);
    propozycja_ = std::make_unique<TPropozycjaProduktow>(obj_->Rozliczanie, obj_->System, obj_->DateFormat);
    ArgumentyPropozycji a;
    a.Pacjent = ArgsAsInteger(0);
    a.Pobyt = ArgsAsInteger(1);
    a.Firma = ArgsAsInteger(2);
    a.Pakiet = ArgsAsString(3);
    a.Data = ArgsAsInteger(4);
    a.Lekarz = ArgsAsInteger(5);
    propozycja_->Wczytaj(a);
    std::vector<std::string> linie;
    int n = 0;
    for (const LiniaPropozycji& l : propozycja_->Linie())
        linie.push_back(std::to_string(++n) + "=" + l.Opis);
    Wypelnij(*Wykaz, linie);
    ActionListQelTestForm();
}

// A ticked line takes its event: the other lines of that event rest until
// it is unticked.
void TdlgPropProdMed::WykazClickCheck()
{
    if (zaznaczanie_ || !propozycja_)
        return;
    zaznaczanie_ = true;
    {
        // Keeps SetItemEnabled from raising itemChanged for each row. If rows 0 and 1 share an
        // event, ticking 0 disables 1, and unticking 0 enables it again on the next pass.
        const QSignalBlocker b(Wykaz);
        const int n = Wykaz->count();
        for (int i = 0; i < n; ++i) {
            bool wolna = true;
            for (const int j : propozycja_->InneLinieZdarzenia(i))
                if (Wykaz->Checked(j))
                    wolna = false;
            if (!wolna && Wykaz->Checked(i))
                wolna = true;  // ticked before its twin: it stays as it is
            Wykaz->SetItemEnabled(i, wolna);
        }
    }
    zaznaczanie_ = false;
    ActionListQelTestForm();
}

void TdlgPropProdMed::ActionListQelTestForm()
{
    SetFormState("WYBRANO", !ZaznaczoneLinie(*Wykaz).empty());
    ActionList()->UpdateFormState(false, true);
}

// ---------------------------------------------------------------------------
TdlgRozlProdMed::TdlgRozlProdMed(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgRozlProdMed");
    setWindowTitle(QString::fromUtf8("Rozliczenie produktu"));
    Wykaz = Lista(*this);
    acnZapisz = Zapis(*this);
    // The check comes before the question, so an exception from Sprawdz ends the OK without asking
    // the user anything.
    acnZapisz->BeforeTransaction = [this](TQelDBAction&) {
        if (rozliczenie_)
            rozliczenie_->Sprawdz(ZaznaczoneLinie(*Wykaz));
        if (!AskYesNo(KomunikatyRozliczania::ZapisacRozliczenie))
            throw SilentAbort();
    };
    acnZapisz->InsideTransaction = [this](TQelDBAction&) {
        if (rozliczenie_)
            rozliczenie_->Zapisz(ZaznaczoneLinie(*Wykaz));
    };
    connect(Wykaz, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { ActionListQelTestForm(); });
    resize(900, 560);
}

TdlgRozlProdMed::~TdlgRozlProdMed() = default;

// Unlike the proposal dialog, it takes no arguments and uses each line's own key. The window title
// changes only if the helper supplies one.
void TdlgRozlProdMed::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    obj_ = &Obiekt(ParamObject);
    rozliczenie_ = std::make_unique<TRozliczenieProduktu>(obj_->Rozliczanie, obj_->System, obj_->DateFormat);
    rozliczenie_->Wczytaj();
    if (!rozliczenie_->Tytul().empty())
        setWindowTitle(QString::fromStdString(rozliczenie_->Tytul()));
    std::vector<std::string> linie;
    for (const LiniaRozliczenia& l : rozliczenie_->Linie())
        linie.push_back(l.Klucz + "=" + l.Opis);
    Wypelnij(*Wykaz, linie);
    ActionListQelTestForm();
}

// The state name must match the one in the action conditions set by Zapis, or OK would no longer
// follow the ticks.
void TdlgRozlProdMed::ActionListQelTestForm()
{
    SetFormState("WYBRANO", !ZaznaczoneLinie(*Wykaz).empty());
    ActionList()->UpdateFormState(false, true);
}

// ---------------------------------------------------------------------------
bool ProponujProdukty(TobjRozliczaniePacjenta& AObj, const Args& AArgs, QWidget* AMaster)
{
    FormRef<TdlgPropProdMed> dialog;
    DialogOptions o;
    o.args = AArgs;
    o.masterForm = AMaster;
    o.paramObject = &AObj;
    o.release = true;
    return ExecuteDialog(dialog, o);
}

bool RozliczWykonanie(TobjRozliczaniePacjenta& AObj, QWidget* AMaster)
{
    FormRef<TdlgRozlProdMed> dialog;
    DialogOptions o;
    o.masterForm = AMaster;
    o.paramObject = &AObj;
    o.release = true;
    return ExecuteDialog(dialog, o);
}

} // namespace qel
