/*
 * Turns the services form into the office variant for an outpatient visit, adding rights chosen by
 * the unit's group, the JGP dialog, the accommodation record and the copying of services from the
 * previous visit. Control mostly starts in the actions wired in the constructor; they take the
 * visit from Przychodnia(), change data through its modules, then reload the list with
 * OtwarcieSwiadczen and announce the change with Powiadom. Copying passes through
 * TdlgPoprzednieSwiadczenia, whose ticked rows travel as one semicolon-separated string into
 * DodajPoprzednieSwiadczenia.
 */
#include "fSwiadczeniaDozodoru.h"

#include "Chemioterapia.h"
#include "QelActions.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SwiadczeniaDozodoru.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "jgpAOS.h"
#include "oVovarevared.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

} // namespace

TfrmSwiadczeniaDozodoru::TfrmSwiadczeniaDozodoru(QWidget* parent) : TfrmSwiadczeniaTemplate(parent)
{
    setObjectName("frmSwiadczeniaDozodoru");
    setWindowTitle(QStringLiteral("Świadczenia pacjenta"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    actPoprzednieSwiadczenia = new TQelDBAction(QStringLiteral("Świadczenia z poprzedniego pobytu"), ActionList());
    actPoprzednieSwiadczenia->setObjectName("actPoprzednieSwiadczenia");
    actPoprzednieSwiadczenia->SetActionStates(
        "[FORM]\n!JGP\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT");
    // Both handlers hold this same string, which carries the choice made in BeforeTransaction over
    // to InsideTransaction and outlives the constructor.
    auto wybrane = std::make_shared<std::string>();
    actPoprzednieSwiadczenia->BeforeTransaction = [this, wybrane](TQelDBAction&) {
        // The string survives from one run to the next, so it is emptied first; otherwise an
        // earlier choice could count as the current one.
        wybrane->clear();
        TobjPrzychodni* o = Przychodnia();
        if (!o || !WybierzPoprzednieSwiadczenia(*o, this, *wybrane))
            throw SilentAbort();
    };
    // The visit is used here without a null check because BeforeTransaction has already aborted
    // when there is none.
    actPoprzednieSwiadczenia->InsideTransaction = [this, wybrane](TQelDBAction&) {
        TobjPrzychodni* o = Przychodnia();
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        DataSetField* f = rp.Active() && !rp.IsEmpty() ? rp.FindField("PRZ_DATA") : nullptr;
        // The copied services get the visit's own date; the form's current date stands in when no
        // visit row is open or its date is null.
        const TDateTime data = f && !f->IsNull() ? f->AsDateTime() : FBiezacaData;
        DodajPoprzednieSwiadczenia(*dmSystem(), *FdmSwiadczeniaPacjenta, *o, *wybrane, data);
    };
    actPoprzednieSwiadczenia->AfterCommit = [this](TQelDBAction&) {
        OtwarcieSwiadczen();
        Powiadom();
    };
    // The list is reloaded after a failure too, but Powiadom is left to the commit, since nothing
    // was changed.
    actPoprzednieSwiadczenia->AfterRollback = [this](TQelDBAction&) { OtwarcieSwiadczen(); };
    grdSwiadczenia->addAction(actPoprzednieSwiadczenia);

    actJGP->BeforeExecute = [this](TQelAction&) { SprawdzPlatnika(); };
    actJGP->OnExecute = [this](TQelAction&) { OtworzJGP(false); };
    // The question comes before the payer check, and answering no ends the action silently before
    // OnExecute opens the dialog.
    actPodmienJGP->BeforeExecute = [this](TQelAction&) {
        if (!AskYesNoLines({"Czy na pewno PODMIENIĆ jednorodną grupę pacjentów ?", "",
                            "to działanie można wykonać tylko wtedy, gdy nie można",
                            "anulować i wprowadzić nowego świadczenia z powodu blokady NFZ"}))
            throw SilentAbort();
        SprawdzPlatnika();
    };
    actPodmienJGP->OnExecute = [this](TQelAction&) { OtworzJGP(true); };
}

// Gives null when no visit object is set or it is of another kind, so callers test the result
// before using it.
TobjPrzychodni* TfrmSwiadczeniaDozodoru::Przychodnia() const { return dynamic_cast<TobjPrzychodni*>(FOpenDataObject); }

void TfrmSwiadczeniaDozodoru::Install()
{
    TfrmSwiadczeniaTemplate::Install();
    // Has to follow the template's Install, because the rights are worked out from the form's unit
    // and current date.
    UprawnieniaJGP();
}

void TfrmSwiadczeniaDozodoru::SetUserRights(const UserRightsRequest& request)
{
    // Rights can be requested before the form is installed; the unit key then comes from argument
    // 1 instead of the field.
    const int zaklad = Installed() ? FZakladOrg : ArgsAsInteger(1);
    if (zaklad == 0)
        throw Error("Błąd systemu - brak dozodoru dla rozliczania świadczeń NFZ");
    std::string grupa = "P";
    if (auto* o = dynamic_cast<TobjDaneWizyty*>(ParamObject())) {
        if (TdmZaklady* z = o->dmZaklady()) {
            // The units module is moved to this unit only if it stands on another one, so that
            // GRUPA below is read for the right unit.
            if (z->KluczZakladu() != zaklad)
                z->SetKluczZakladu(zaklad);
            grupa = TrimmedTextIfPresent(z->Zaklady, "GRUPA");
        }
    }
    UserRightsRequest r = request;
    // The group picks the rights tab: "D" gives DIAGNOSTYKA, "O" gives ODDZIALY, and the default
    // "P", like any group not listed, ends in DOZODORY. The tab, right, kind and unit in the
    // caller's request are overwritten in the copy.
    r.Zakladka = grupa == "D" ? "DIAGNOSTYKA" : grupa == "Z" ? "ZUZUZED" : grupa == "O" ? "ODDZIALY" : "DOZODORY";
    r.Prawo = "WIZYTY";
    r.Rodzaj = "F";
    r.Dotyczy = zaklad;
    r.TypDotyczy.clear();
    TfrmSwiadczeniaTemplate::SetUserRights(r);
}

void TfrmSwiadczeniaDozodoru::UprawnieniaJGP()
{
    // The qel:: prefix is needed because this method hides the free function of the same name.
    // Without a system module the JGP right is false.
    FJGP = dmSystem() && qel::UprawnieniaJGP(*dmSystem(), FZaklad, FBiezacaData);
    UpdateFormState();
}

void TfrmSwiadczeniaDozodoru::SprawdzPlatnika()
{
    TobjPrzychodni* o = Przychodnia();
    SprawdzPlatnikaNFZ(o ? TrimmedTextIfPresent(o->dmRuchPrzychodni().RuchPrzychodni, "DOK_UBEZP_TYP_INSTYTUCJI") : std::string());
}

// One dialog serves both actions: with podmiana it receives a single true argument, otherwise the
// current services are set first and no argument is passed. The list is reloaded whatever the
// dialog's result.
void TfrmSwiadczeniaDozodoru::OtworzJGP(bool podmiana)
{
    if (!podmiana)
        UstawBiezaceSwiadczenia();
    FormRef<TjgpAOS> dlg;
    DialogOptions o;
    o.masterForm = this;
    o.release = true;
    o.paramObject = FOpenDataObject;
    if (podmiana)
        o.args = {Arg(true)};
    ExecuteDialog(dlg, o);
    OtwarcieSwiadczen();
    Powiadom();
}

std::string TfrmSwiadczeniaDozodoru::OpisPacjenta()
{
    std::string opis = TfrmSwiadczeniaTemplate::OpisPacjenta();
    if (FOpenDataObject) {
        const std::string pesel = TrimmedTextIfPresent(FOpenDataObject->dmPacjenci().Pacjenci, "PESEL");
        // The label is added only with a number to show, so a patient without one keeps the
        // template's text unchanged.
        if (!pesel.empty())
            opis += "   PESEL: " + pesel;
    }
    return opis;
}

// Returns the fitness rating and, as a side effect, fills FListaZakwaterowan with the periods
// parsed from the memo. The list is cleared first, so it stays empty when there is no visit or no
// open memo.
std::string TfrmSwiadczeniaDozodoru::WczytajZakwaterowanie()
{
    FListaZakwaterowan.clear();
    TobjPrzychodni* o = Przychodnia();
    if (!o)
        return {};
    TdmRuchPrzychodni& rp = o->dmRuchPrzychodni();
    if (DataSetField* f = rp.RuchPrzychodniMemo.Active() ? rp.RuchPrzychodniMemo.FindField("Zakwaterowanie") : nullptr)
        FListaZakwaterowan = OkresyZakwaterowania(f->IsNull() ? std::string() : f->AsString());
    return TrimmedTextIfPresent(rp.RuchPrzychodni, "OCENASPRAWNOSCI");
}

void TfrmSwiadczeniaDozodoru::ZapiszZakwaterowanie(const std::string& ocena)
{
    TobjPrzychodni* o = Przychodnia();
    if (!o)
        return;
    TdmRuchPrzychodni& rp = o->dmRuchPrzychodni();
    TQelClientDataSet& wizyta = rp.RuchPrzychodni;
    if (!wizyta.Active() || wizyta.IsEmpty())
        throw Error("Brak wizyty");
    // The visit is written as any other database action: one transaction,
    // the pending change given up when it fails.
    try {
        dmSystem()->RunTransaction([&] {
            // A visit already being edited or inserted keeps its state, so changes pending in it
            // are written together with the rating.
            if (wizyta.State() != TDataSetState::dsEdit && wizyta.State() != TDataSetState::dsInsert)
                wizyta.Edit();
            // An empty rating is stored as null, not as empty text.
            if (ocena.empty())
                wizyta.FieldByName("OCENASPRAWNOSCI").Clear();
            else
                wizyta.FieldByName("OCENASPRAWNOSCI").SetAsString(ocena);
            TQelClientDataSet& memo = rp.RuchPrzychodniMemo;
            if (memo.State() != TDataSetState::dsEdit)
                memo.Edit();
            memo.FieldByName("Zakwaterowanie").SetAsString(TekstZakwaterowania(FListaZakwaterowan));
            // The memo is posted before RuchPrzychodniZapisz, which writes the visit within the
            // same transaction.
            memo.Post();
            rp.RuchPrzychodniZapisz();
        });
    } catch (...) {
        rp.RuchVovarevareDnuluj();
        // Rethrowing keeps the error visible to the caller and skips Powiadom, which is reached
        // only after a successful write.
        throw;
    }
    Powiadom();
}

// --- TdlgPoprzednieSwiadczenia

TdlgPoprzednieSwiadczenia::TdlgPoprzednieSwiadczenia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPoprzednieSwiadczenia");
    setWindowTitle(QStringLiteral("Świadczenia z poprzedniego pobytu"));
    lblPacjent = new QLabel(DataArea());
    lblPacjent->setObjectName("lblPacjent");
    DataLayout()->addWidget(lblPacjent);
    lblWizyta = new QLabel(DataArea());
    lblWizyta->setObjectName("lblWizyta");
    DataLayout()->addWidget(lblWizyta);
    clbSwiadczenia = new QListWidget(DataArea());
    clbSwiadczenia->setObjectName("clbSwiadczenia");
    DataLayout()->addWidget(clbSwiadczenia, 1);
    acnOK->SetActionStates("[FORM]\nISDATA");
    // Ticking or unticking a row recomputes ISDATA, the state acnOK depends on, so the choice can
    // be confirmed only with at least one row ticked.
    connect(clbSwiadczenia, &QListWidget::itemChanged, this, [this] {
        SetFormState("ISDATA", !Wybrane().empty());
        ActionList()->UpdateFormState(false, false);
    });
}

void TdlgPoprzednieSwiadczenia::Install()
{
    FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!FobjPrzychodni)
        throw Error("Brak danych o poprzedniej wizycie / świadczeniach wizyty");
    TQelClientDataSet& p = FobjPrzychodni->dmPacjenci().Pacjenci;
    std::string opis = TrimmedTextIfPresent(p, "NazwImieAdres");
    if (opis.empty())
        opis = Trim(TrimmedTextIfPresent(p, "NAZWISKO") + " " + TrimmedTextIfPresent(p, "IMIE"));
    lblPacjent->setText(QString::fromStdString(opis));
    const PoprzedniaWizyta w = PoprzedniaWizytaPacjenta(*dmSystem(), FobjPrzychodni->Pacjent(),
                                                        FobjPrzychodni->Zaklad(), FobjPrzychodni->Pobyt());
    lblWizyta->setText(QString::fromStdString("Poprzednia wizyta z dnia : " +
                                              FormatDateTime(FobjPrzychodni->FormatDatyProgramu(), w.Data)));
    clbSwiadczenia->clear();
    for (const PoprzednieSwiadczenie& s : w.Swiadczenia) {
        auto* item = new QListWidgetItem(QString::fromStdString(s.Symbol + " " + s.Nazwa), clbSwiadczenia);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The row shows symbol and name, while the value handed back by Wybrane is kept separately
        // under UserRole.
        item->setData(Qt::UserRole, QString::fromStdString(s.Wartosc()));
    }
    // An empty list sends no itemChanged, so the state has to be set here as well.
    SetFormState("ISDATA", !Wybrane().empty());
    TdlgDialogs::Install();
}

// Joins the values of the ticked rows in list order: with rows A, B and C and B unticked the
// result is "A;C". Nothing ticked gives an empty string.
std::string TdlgPoprzednieSwiadczenia::Wybrane() const
{
    std::string out;
    for (int i = 0; i < clbSwiadczenia->count(); ++i) {
        const QListWidgetItem* item = clbSwiadczenia->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        if (!out.empty())
            out += ";";
        out += item->data(Qt::UserRole).toString().toStdString();
    }
    return out;
}

// Returns true only for a confirmed dialog with a non-empty choice; on cancel, wybrane is left as
// it was.
bool WybierzPoprzednieSwiadczenia(TobjPrzychodni& obiekt, QWidget* master, std::string& wybrane)
{
    FormRef<TdlgPoprzednieSwiadczenia> dlg;
    DialogOptions o;
    o.masterForm = master;
    o.paramObject = &obiekt;
    const bool ok = ExecuteDialog(dlg, o);
    if (ok && dlg)
        wybrane = dlg->Wybrane();
    // The choice is copied out above before the dialog is deleted, as Wybrane reads the list
    // widget itself.
    if (dlg)
        delete dlg.data();
    return ok && !wybrane.empty();
}

} // namespace qel
