/*
 * Builds the stock card and takes one stock batch, with its product and monthly turnover, through
 * opening, editing, saving and deleting. Install makes the facade from the finance context and
 * binds the turnover grid; the actions then call the facade, and UpdateFormState recomputes the
 * states that govern them. Batch and product are edited together, so the edit state and the
 * closing test cover both. A batch passed as an argument sets FStanZParametru, which shuts off
 * searching and clearing.
 */
#include "tmpStanyMagazynu.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"
#include "sStanyMagazynowe.h"
#include "tmpDokumentyMagazynowe.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

TfrmStanyMagazynuTemplate::TfrmStanyMagazynuTemplate(QWidget* parent) : TqelEditForm(parent)
{
    Strony = new QTabWidget(Client());
    Strony->setObjectName("Strony");
    tsOpis = new QWidget(Strony);
    tsOpis->setObjectName("tsOpis");
    tsObroty = new QWidget(Strony);
    tsObroty->setObjectName("tsObroty");
    Strony->addTab(tsOpis, QStringLiteral("Opis produktu i stanu"));
    Strony->addTab(tsObroty, QStringLiteral("Obroty miesięczne"));
    Strony->setCurrentWidget(tsOpis);
    auto* obroty = new QVBoxLayout(tsObroty);
    grObroty = new TQelDBGrid(tsObroty);
    grObroty->setObjectName("grObroty");
    // The turnover is for reading only, so the grid opens no cell editor.
    grObroty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grObroty->SetColumns({{"ROK", "Rok"},
                          {"MIESIAC", "M-c"},
                          {"PRZYCHOD", "Przychód"},
                          {"WPRZYCHOD", "Wartość przychodu"},
                          {"ROZCHOD", "Rozchód"},
                          {"WROZCHOD", "Wartość rozchodu"}});
    obroty->addWidget(grObroty);
    ClientLayout()->addWidget(Strony, 1);
    ZbudujAkcje();
}

// The grid outlives the facade, because child widgets go with the base class, so it is detached
// first. The look-up was given the facade as its parameter object and must be released while the
// facade still exists.
TfrmStanyMagazynuTemplate::~TfrmStanyMagazynuTemplate()
{
    grObroty->SetDataSet(nullptr);
    ReleaseForm(prnStanyMagazynowe);
    ReleaseForm(skStany);
    if (FobjFinanse)
        FobjFinanse->WyRejestrujForme(this);
}

TQelCustomAction* TfrmStanyMagazynuTemplate::Akcja(const std::string& nazwa) const
{
    const auto it = akcje_.find(nazwa);
    return it == akcje_.end() ? nullptr : it->second;
}

// The handlers use the facade and modules only when run, so they may be set up before Install
// fills those pointers.
void TfrmStanyMagazynuTemplate::ZbudujAkcje()
{
    auto dodaj = [this](TQelCustomAction* a, const char* nazwa, const char* stany) {
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        akcje_[nazwa] = a;
    };
    auto zwykla = [&](const char* nazwa, const char* tekst, const char* stany, std::function<void()> krok) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        dodaj(a, nazwa, stany);
        // Without a step, as for actCanEdit, the action only carries its states.
        if (krok)
            a->OnExecute = [krok](TQelAction&) { krok(); };
        return a;
    };
    auto bazy = [&](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        dodaj(a, nazwa, stany);
        return a;
    };

    // The look-up works on this card's facade, passed as parameter object, with the card's type
    // and unit as its filter arguments.
    zwykla("actSzukaj", "&Szukaj", "[FORM]\n!EDIT\n!STANZPARAMETRU", [this] {
        ArgumentyStanow a;
        a.TypMaterialu = FobjMagazynu->TypMaterialu();
        a.Magazyn = FobjFinanse->Zaklad();
        FormOptions o;
        o.masterForm = this;
        o.args = ArgumentyWyboruStanu(a);
        o.paramObject = FobjMagazynu.get();
        o.onSetResult = [this](TqelForm& f) {
            // Several batches may come back, but the card shows one, so the first is opened. An
            // empty choice leaves the card as it is.
            const std::vector<WybranyStan>& w = static_cast<TskStanyMagazynowe&>(f).Wybrane();
            if (!w.empty())
                OtworzStan(w.front().Klucz);
        };
        ExecuteForm(skStany, o);
    });
    zwykla("actWyczysc", "Wyczyść", "[FORM]\nJESTSTAN\n!EDIT\n!STANZPARAMETRU", [this] {
        FobjMagazynu->ZamknijStanMagazynu();
        ZamknijWydruk();
        UpdateFormState();
    });
    auto* zapisz = bazy("actZapisz", "&Zapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    zapisz->BeforeTransaction = [this](TQelDBAction&) {
        // The question appears only when the group itself is being edited, because its fields are
        // shared by the products of that group. Refusing ends the action before the transaction.
        if (Editing(FProduktyMagazynu->Indeks) &&
            !AskYesNoLines({"UWAGA", "Wprowadzone zmiany mogą dotyczyć całej grupy produktów", "Czy kontynuować zapis ?"}))
            throw SilentAbort();
    };
    zapisz->InsideTransaction = [this](TQelDBAction&) { FobjMagazynu->ZapiszStanMagazynu(); };
    zapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    zwykla("actAnuluj", "&Anuluj", "[FORM]\nEDIT", [this] {
        FobjMagazynu->AnulujStanMagazynu();
        UpdateFormState();
    });
    auto* usun = bazy("actUsun", "Usuń", "[FORM]\nJESTSTAN\n!EDIT\n!SADOKUMENTY\n[USER]\nNEW");
    usun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć stan magazynowy ?"))
            throw SilentAbort();
    };
    // The test and the deletion run in the same transaction, the test first, so a refusal throws
    // before the batch is touched.
    usun->InsideTransaction = [this](TQelDBAction&) {
        FobjMagazynu->TestUsunieciaStanuMagazynu();
        FStanyMagazynowe->WMagazynieUsun();
    };
    // The card is emptied only once the deletion is committed; the product shown with the batch is
    // closed too, though its row is not deleted.
    usun->AfterCommit = [this](TQelDBAction&) {
        FobjMagazynu->ZamknijStanMagazynu();
        FProduktyMagazynu->ProduktZamknij();
        ZamknijWydruk();
        UpdateFormState();
    };
    zwykla("actDrukuj", "&Drukuj", "[FORM]\nJESTSTAN\n!EDIT", [this] { Drukuj(); });
    zwykla("actCanEdit", "", "[FORM]\nJESTSTAN\n[USER]\nEDIT", {});

    int pozycja = 0;
    // Skipping three characters turns "actUsun" into "btnUsun", and the listed order gives the
    // button positions.
    for (const char* n : {"actSzukaj", "actWyczysc", "actZapisz", "actAnuluj", "actUsun", "actDrukuj"})
        DodajPrzycisk(akcje_.at(n), (std::string("btn") + (n + 3)).c_str(), pozycja++);
}

// Facade, binding and registration are made on the first call only; the batch argument is read
// again on each one.
void TfrmStanyMagazynuTemplate::Install()
{
    if (!Installed()) {
        FobjFinanse = dynamic_cast<TobjFinanse*>(ParamObject());
        if (!FobjFinanse)
            throw Error("Brak obiektu finansowego");
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemowego");
        FobjMagazynu = std::make_unique<TobjMagazynu>(*system, FobjFinanse, ProgramMagazynContext());
        FProduktyMagazynu = &FobjMagazynu->dmProduktyMagazynu();
        FStanyMagazynowe = &FobjMagazynu->dmStanyMagazynowe();
        // Replaces the type that the facade's constructor derived from the unit's group, so it
        // must follow construction.
        FobjMagazynu->SetTypMaterialu(FTypMaterialu);
        FobjMagazynu->SetMagazyn(FobjFinanse->Zaklad());
        FMagazyn = FobjMagazynu->Magazyn();
        grObroty->SetDataSet(&FStanyMagazynowe->ObrotyMiesieczne);
        // Product edits count as well as batch edits, since both are changed from this card.
        FobjFinanse->RejestrujForme(this, [this] {
            return FobjMagazynu && (FobjMagazynu->StanMagazynuEdit() || FobjMagazynu->ProduktMagazynuEdit());
        });
    }
    TqelEditForm::Install();
    // Reset first, so a card called again without a batch gets its search and clear actions back.
    FStanZParametru = false;
    FBiezacyStan = ArgsAsInteger(0);
    if (FBiezacyStan > 0) {
        OtworzStan(FBiezacyStan);
        // Set only after the batch has opened: if OtworzStan throws, searching stays possible.
        FStanZParametru = true;
    }
    UpdateFormState();
}

// The printout belongs to the previous batch and is closed before the change. The facade ignores a
// key of 0 or less and keeps what was open.
void TfrmStanyMagazynuTemplate::OtworzStan(std::int64_t stan)
{
    ZamknijWydruk();
    FobjMagazynu->OtworzStanMagazynu(stan);
    UpdateFormState();
}

void TfrmStanyMagazynuTemplate::ZamknijWydruk() { TqelForm::CloseExternally(prnStanyMagazynowe); }

// Unlike on the product card, a Cancel result does not lift this test: edits must be saved or
// cancelled first.
void TfrmStanyMagazynuTemplate::CheckClose()
{
    if (FobjMagazynu && (FobjMagazynu->StanMagazynuEdit() || FobjMagazynu->ProduktMagazynuEdit()))
        throw Error("Zapisz lub anuluj zmiany stanu magazynowego");
    TqelEditForm::CheckClose();
}

// Copes with modules not made yet, which then read as no batch and no edit.
void TfrmStanyMagazynuTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet* w = FStanyMagazynowe ? &FStanyMagazynowe->WMagazynie : nullptr;
    const bool jest = w && w->Active() && !w->IsEmpty();
    SetFormState("EDIT", FobjMagazynu && (FobjMagazynu->StanMagazynuEdit() || FobjMagazynu->ProduktMagazynuEdit()));
    SetFormState("JESTSTAN", jest);
    // The field is looked up before it is read; a dataset without it counts as having no
    // documents.
    SetFormState("SADOKUMENTY", jest && w->FindField("SaDokumenty") && w->FieldByName("SaDokumenty").AsBoolean());
    SetFormState("STANZPARAMETRU", FStanZParametru);
}

} // namespace qel
