// The visit form's actions over the patient's procedures of a period: the
// period summary into the description for the referring doctor and the
// physiotherapy procedures of the rehabilitation page. The dialogs hand
// their result back as the value of the call; the physiotherapy rows are
// written field by field, never re-read from a joined text.
#include "fDozodor.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "dCyklLeczenia.h"
#include "dRuchPrzychodni.h"
#include "dlgProceduryZaOkres.h"
#include "oVovarevared.h"

#include <QPushButton>

#include <memory>
#include <optional>

namespace qel {

namespace {

// The visit into edit, a pending memo change posted, the memo into edit
// again: the memo fields may then be written.
void UsunProceduryFizjoterapii(TdmRuchPrzychodni& dm)
{
    TQelClientDataSet& lista = dm.ProceduryFizjoterapii;
    if (!lista.Active())
        return;
    lista.First();
    while (!lista.IsEmpty())
        lista.Delete();
}

} // namespace

void TfrmDozodor::UtworzAkcjeProcedurOkresu()
{
    TQelActionList* lista = ActionList();
    const char* kStany = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT";

    actLK_badania = new TQelAction("Wykonane procedury laboratoryjne, diagnostyczne, psychologiczne", lista);
    actLK_badania->setObjectName("actLK_badania");
    actLK_badania->SetActionStates(kStany);
    actLK_badania->OnExecute = [this](TQelAction&) {
        const std::optional<std::string> tekst = ProceduryZaOkres(*FobjPrzychodni, this);
        if (!tekst)
            throw SilentAbort();
        DopiszDoOpisu(*tekst, "LK_opis");
    };
    // Offered first in the description's own menu.
    if (auto* opis = findChild<QWidget*>("mmLK_opis"))
        opis->insertAction(opis->actions().value(0, nullptr), actLK_badania);

    const char* kStanyReh = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n!EDIT\n[USER]\nEDIT";
    auto wybor = std::make_shared<std::optional<WyborFizjoterapii>>();
    actDolaczProcReh = new TQelDBAction("Dołącz wykonane procedury", lista);
    actDolaczProcReh->setObjectName("actDolaczProcReh");
    actDolaczProcReh->SetActionStates(kStanyReh);
    actDolaczProcReh->BeforeTransaction = [this, wybor](TQelDBAction&) {
        *wybor = ProceduryFizjoterapii(*FobjPrzychodni, this);
        if (!*wybor)
            throw SilentAbort();
    };
    actDolaczProcReh->InsideTransaction = [this, wybor](TQelDBAction&) {
        const WyborFizjoterapii w = std::move(**wybor);
        wybor->reset();
        TdmRuchPrzychodni& dm = *FdmRuchPrzychodni;
        MemoWizytyDoZapisu();
        // The new list replaces the earlier one.
        UsunProceduryFizjoterapii(dm);
        TQelClientDataSet& reh = dm.ProceduryFizjoterapii;
        for (const GrupaFizjoterapii& g : w.Grupy) {
            reh.Append();
            reh.FieldByName("Klucz").SetAsInteger(g.Klucz);
            reh.FieldByName("ICD9").SetAsString(g.MKPM);
            reh.FieldByName("Nazwa").SetAsString(g.Nazwa);
            reh.FieldByName("Ilosc").SetAsInteger(g.Ilosc);
            reh.Post();
        }
        // The list writes itself back into the memo, which leaves edit.
        TQelClientDataSet& memo = dm.RuchPrzychodniMemo;
        if (!Editing(memo))
            memo.Edit();
        memo.FieldByName("RehPoczatek").SetAsDateTime(w.Poczatek);
        memo.FieldByName("RehKoniec").SetAsDateTime(w.Koniec);
        FobjPrzychodni->ZapiszPobytDozodoru(false);
    };
    actDolaczProcReh->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    actOdlaczProcReh = new TQelDBAction("Odłącz wykonane procedury", lista);
    actOdlaczProcReh->setObjectName("actOdlaczProcReh");
    actOdlaczProcReh->SetActionStates(
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n!EDIT\nSAPROCREH\n[USER]\nEDIT");
    actOdlaczProcReh->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy odłączyć wykaz wykonanych procedur ?"))
            throw SilentAbort();
    };
    actOdlaczProcReh->InsideTransaction = [this](TQelDBAction&) {
        TdmRuchPrzychodni& dm = *FdmRuchPrzychodni;
        MemoWizytyDoZapisu();
        UsunProceduryFizjoterapii(dm);
        if (!Editing(dm.RuchPrzychodniMemo))
            dm.RuchPrzychodniMemo.Edit();
        dm.RuchPrzychodniMemo.FieldByName("RehPoczatek").Clear();
        dm.RuchPrzychodniMemo.FieldByName("RehKoniec").Clear();
        FobjPrzychodni->ZapiszPobytDozodoru(false);
    };
    actOdlaczProcReh->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    for (const auto& [przycisk, akcja] : {std::pair<const char*, TQelCustomAction*>{"btnDolaczProcReh", actDolaczProcReh},
                                          std::pair<const char*, TQelCustomAction*>{"btnOdlaczProcReh", actOdlaczProcReh}})
        if (auto* b = findChild<QPushButton*>(przycisk)) {
            connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
            akcja->LinkControl(b);
        }
}

} // namespace qel
