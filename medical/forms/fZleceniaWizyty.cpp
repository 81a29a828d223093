/*
 * Lists the orders of one visit in a grid and opens the form of a single order modally, for a new
 * referral or for the current row. The rows live in the orders module of the visit object given as
 * ParamObject, and new ones are appended there before a form opens. Install binds the grid and
 * loads the orders. Both commands first refuse while the visit is being edited, then go through
 * OtworzForme, which reloads the list after the form and returns to the order that was current.
 */
#include "fZleceniaWizyty.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "dRuchPrzychodni.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";

} // namespace

TfrmZleceniaWizyty::TfrmZleceniaWizyty(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZleceniaDozodoru");
    setWindowTitle(QStringLiteral("Zlecenia"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    auto* naglowek = new QLabel(QString::fromUtf8(kZleceniaSkierowaniaStrona), Client());
    naglowek->setObjectName("lbNaglowek");
    ClientLayout()->addWidget(naglowek);
    Grid = new TQelDBGrid(Client());
    Grid->setObjectName("grdZlecenia");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->SetColumns({{"DATA", "Z dnia"}, {"OpisTypu", "Rodzaj"}, {"OpisStanu", "Stan"}, {"OpisP1", "P1"},
                      {"OpisStatusuP1", "Status w P1"}});
    ClientLayout()->addWidget(Grid, 1);

    actSkierowanie = new TQelAction(QStringLiteral("Skierowanie"), ActionList());
    actSkierowanie->setObjectName("actSkierowanie");
    actSkierowanie->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTPOBYT\n!ANULOWANAWIZYTA\n"
                                    "[USER]\nEDIT");
    actSkierowanie->OnExecute = [this](TQelAction&) { NoweSkierowanie(); };

    actOpisZlecenia = new TQelAction(QStringLiteral("Dane zlecenia"), ActionList());
    actOpisZlecenia->setObjectName("actOpisZlecenia");
    actOpisZlecenia->SetActionStates("[FORM]\nJESTWYKAZZLECENPACJENTA");
    actOpisZlecenia->OnExecute = [this](TQelAction&) { OtworzZlecenie(); };
    // A double click runs the same action as the button; OtworzZlecenie itself returns when no row
    // is current.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { actOpisZlecenia->trigger(); });

    DodajPrzycisk(actSkierowanie, "btSkierowanie", 0);
    DodajPrzycisk(actOpisZlecenia, "btOpisZlecenia", 1);
}

TfrmZleceniaWizyty::~TfrmZleceniaWizyty()
{
    // The grid is a child widget and is destroyed only after this body, so it lets go of the
    // visit's dataset here.
    if (Grid)
        Grid->SetDataSet(nullptr);
}

// Compares the exact text, so the caller trims the type first. Any type other than the two below
// gives an empty name, which OtworzZlecenie reports as unavailable.
std::string TfrmZleceniaWizyty::FormaZlecenia(const std::string& typ)
{
    if (typ == "S")
        return "TfrmSkierowanie";
    if (typ == "T")
        return "TfrmSkierowaniaZP1";
    return {};
}

void TfrmZleceniaWizyty::Install()
{
    // The visit object is taken on the first install only. A missing object or one of another
    // class stops the install before the base class runs.
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak danych wizyty");
        Grid->SetDataSet(&FobjPrzychodni->dmZlecenia().Zlecenia);
    }
    TqelEditForm::Install();
    Odswiez();
}

void TfrmZleceniaWizyty::Odswiez()
{
    TdmZlecenia& dm = FobjPrzychodni->dmZlecenia();
    // Without both a patient and a stay key the orders are not reopened and the dataset stays as
    // it is.
    if (FobjPrzychodni->Pacjent() > 0 && FobjPrzychodni->Pobyt() > 0) {
        dm.ZleceniaOtworz(*FobjPrzychodni, false);
        if (dm.Zlecenia.Active() && !dm.Zlecenia.IsEmpty())
            dm.Zlecenia.Last();
    }
    Grid->SetDataSet(&dm.Zlecenia);
    UpdateFormState();
}

void TfrmZleceniaWizyty::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // The pointer is null until Install has run; every state below is then false.
    TobjPrzychodni* o = FobjPrzychodni;
    SetSystemState("WIZYTADOSTEPNA", o && o->Wizyta() > 0);
    SetFormState("ANULOWANAWIZYTA", o && o->WizytaAnulowana);
    SetFormState("JESTPACJENT", o && o->Pacjent() > 0);
    SetFormState("JESTPOBYT", o && o->Pobyt() > 0);
    SetFormState("DOZODOREDIT", o && o->EdycjaDozodoru());
    SetFormState("JESTWYKAZZLECENPACJENTA", o && Biezacy(o->dmZlecenia().Zlecenia));
}

void TfrmZleceniaWizyty::SprawdzEdycjeWizyty()
{
    if (FobjPrzychodni && FobjPrzychodni->EdycjaDozodoru())
        throw Error(kNajpierwZakonczEdycje);
}

void TfrmZleceniaWizyty::OtworzForme(const std::string& nazwa)
{
    FormOptions opcje;
    opcje.modal = true;
    opcje.releaseAfterClose = true;
    opcje.masterForm = this;
    opcje.paramObject = FobjPrzychodni;
    opcje.unitKey = static_cast<int>(FobjPrzychodni->Zaklad());
    opcje.unitName = FNazwaZakladuOrg;
    opcje.args = {false, true};
    // The key is read before the form opens, because the reload afterwards moves to the last
    // order. With keys 5, 7 and 9 and 7 current, Odswiez ends on 9 and Locate goes back to 7.
    const std::int64_t klucz = FieldIntIfPresent(FobjPrzychodni->dmZlecenia().Zlecenia, "KLUCZ");
    // Each order gets a form of its own, released when it closes.
    forma_ = nullptr;
    try {
        ExecuteFormByName(nazwa, forma_, opcje);
    } catch (...) {
        // A row appended by NoweSkierowanie can still be in edit when the form fails, so it is
        // cancelled before the list is reopened; the error then goes on to the caller.
        TdmZlecenia& dm = FobjPrzychodni->dmZlecenia();
        if (Editing(dm.Zlecenia))
            dm.ZleceniaAnuluj();
        Odswiez();
        throw;
    }
    Odswiez();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (klucz > 0 && z.Active())
        z.Locate("KLUCZ", {Variant(klucz)});
}

void TfrmZleceniaWizyty::NoweSkierowanie()
{
    SprawdzEdycjeWizyty();
    TobjPrzychodni& o = *FobjPrzychodni;
    TdmZlecenia& dm = o.dmZlecenia();
    TQelClientDataSet& wizyta = o.dmRuchPrzychodni().RuchPrzychodni;
    // Tested before the append, so a refusal by exception leaves no half-made row behind.
    dm.ZleceniaTestNFZiPodpisuBeforeInsert(o.Pacjent(), o.Pobyt(), o.Wizyta());
    dm.ZleceniaAppend();
    TQelClientDataSet& z = dm.Zlecenia;
    z.FieldByName("PACJENT").SetAsInteger(o.Pacjent());
    z.FieldByName("POBYT").SetAsInteger(o.Pobyt());
    z.FieldByName("ZAKLAD").SetAsInteger(o.Zaklad());
    z.FieldByName("WIZYTA").SetAsInteger(o.Wizyta());
    z.FieldByName("DATA").SetAsDateTime(o.Teraz());
    // The visit row supplies further values; its person and unit are written as the ordering ones
    // only when their keys are positive.
    if (Biezacy(wizyta)) {
        o.ZlecenieZDozodoru(wizyta, z);
        if (FieldIntIfPresent(wizyta, "PRZ_OSOBA") > 0)
            z.FieldByName("ZLC_OSOBA").SetAsInteger(FieldInt(wizyta, "PRZ_OSOBA"));
        if (FieldIntIfPresent(wizyta, "ZAKLAD") > 0)
            z.FieldByName("ZLC_ZAKLAD").SetAsInteger(FieldInt(wizyta, "ZAKLAD"));
    }
    // Set after the copy from the visit, so these values stand whatever was copied. "S" has to
    // agree with FormaZlecenia, which reopens the saved order in the same form.
    z.FieldByName("TYP").SetAsString("S");
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    // The row is not posted here: the form receives it still being edited.
    OtworzForme("TfrmSkierowanie");
}

void TfrmZleceniaWizyty::OtworzZlecenie()
{
    SprawdzEdycjeWizyty();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!Biezacy(z))
        return;
    const std::string typ = TrimmedText(z, "TYP");
    const std::string forma = FormaZlecenia(typ);
    // Has to leave by exception, or OtworzForme would be called with an empty form name.
    if (forma.empty())
        FunkcjaNiedostepna("Dane zlecenia");
    OtworzForme(forma);
}

} // namespace qel
