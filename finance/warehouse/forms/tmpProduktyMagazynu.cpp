/*
 * Builds the product card and takes one product through opening, creating, editing, saving and
 * deleting, leaving the data work to a warehouse facade that the card owns. Install has to run
 * first, because it makes that facade and the handlers work on it. Actions carry lists of state
 * names, and ActionListQelTestForm derives the product's states from the facade's datasets, so a
 * step that changes the datasets ends with UpdateFormState. In a modal call with a mode above 0,
 * control goes from Install to Wywolanie and at last to Koniec, which fills the result.
 */
#include "tmpProduktyMagazynu.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"
#include "sIndeks.h"
#include "sProdukty.h"
#include "tmpDokumentyMagazynowe.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

// The destructor restores the cursor even when the guarded work throws. Qt stacks override
// cursors, so one set without its restore would stay on screen.
struct KursorOczekiwania {
    KursorOczekiwania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorOczekiwania() { QApplication::restoreOverrideCursor(); }
};

// Reads a key from the current row and turns a closed or empty dataset, a missing field and NULL
// alike into 0. Callers rely on real keys being above 0 and take 0 as "nothing there".
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// Only widgets and actions are made here. The grid gets its dataset in Install, once the facade
// exists.
TfrmProduktyMagazynuTemplate::TfrmProduktyMagazynuTemplate(QWidget* parent) : TqelEditForm(parent)
{
    Strony = new QTabWidget(Client());
    Strony->setObjectName("Strony");
    tsOpis = new QWidget(Strony);
    tsOpis->setObjectName("tsOpis");
    tsStany = new QWidget(Strony);
    tsStany->setObjectName("tsStany");
    Strony->addTab(tsOpis, QStringLiteral("Opis produktu"));
    Strony->addTab(tsStany, QStringLiteral("Stany magazynowe"));
    Strony->setCurrentWidget(tsOpis);
    auto* stany = new QVBoxLayout(tsStany);
    grStany = new TQelDBGrid(tsStany);
    grStany->setObjectName("grStany");
    grStany->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stany->addWidget(grStany);
    ClientLayout()->addWidget(Strony, 1);
    ZbudujAkcje();
}

// The grid is a child widget, deleted by the QWidget base after this class's members are gone, so
// it must let go of the facade's dataset here. The finance context holds a callback that captures
// this form, hence the unregistering; the pointer is null when Install never got a finance object.
TfrmProduktyMagazynuTemplate::~TfrmProduktyMagazynuTemplate()
{
    grStany->SetDataSet(nullptr);
    ReleaseForm(prnStanyMagazynowe);
    ReleaseForm(skProdukty);
    ReleaseForm(FskIndeks);
    if (FobjFinanse)
        FobjFinanse->WyRejestrujForme(this);
}

// Looks an action up by its object name, such as "actZapisz", and returns null for an unknown
// name.
TQelCustomAction* TfrmProduktyMagazynuTemplate::Akcja(const std::string& nazwa) const
{
    const auto it = akcje_.find(nazwa);
    return it == akcje_.end() ? nullptr : it->second;
}

// Handlers read the facade through this at the moment they run, which lets the actions be built
// before Install makes it.
void TfrmProduktyMagazynuTemplate::ZbudujAkcje()
{
    // The name is the key in akcje_, so it must be unique: a second action under one name would
    // replace the first in the map.
    auto dodaj = [this](TQelCustomAction* a, const char* nazwa, const char* stany) {
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        akcje_[nazwa] = a;
    };
    // An empty step leaves OnExecute unset, for an action that only carries states.
    auto zwykla = [&](const char* nazwa, const char* tekst, const char* stany, std::function<void()> krok) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        dodaj(a, nazwa, stany);
        if (krok)
            a->OnExecute = [krok](TQelAction&) { krok(); };
        return a;
    };
    // The caller fills the hooks of the returned action: questions and tests go before the
    // transaction, facade writes inside it, and refreshing after the commit.
    auto bazy = [&](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        dodaj(a, nazwa, stany);
        return a;
    };

    // For type "L" the search starts from the open group, or from 0 and an empty name when none is
    // open. For other types Szukaj leaves the group arguments out.
    zwykla("actSzukaj", "&Szukaj",
           "[FORM]\n!EDIT\n!ISDOCKEDFORM\n!SEEKFORMVISIBLE\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nSEEK", [this] {
               TQelClientDataSet& indeks = FProduktyMagazynu->Indeks;
               if (objMagazynu()->TypMaterialu() == "L")
                   Szukaj(Klucz(indeks, "KLUCZ"), indeks.Active() && !indeks.IsEmpty()
                                                      ? Trim(indeks.FieldByName("NAZWA").AsString())
                                                      : std::string(),
                          false);
               else
                   Szukaj(0, {}, false);
           });
    zwykla("actSzukajDlaRodzaju", "Wyszukaj produkt ze wskazanej grupy",
           "[FORM]\n!EDIT\n!SEEKFORMVISIBLE\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nSEEK", [this] {
               const std::int64_t grupa = WybierzGrupe();
               if (grupa <= 0)
                   return;
               // FskIndeks still holds the look-up form after it closes, so the group's name can
               // be read from that form's own products module.
               TQelClientDataSet& lista = FskIndeks->dmProduktyMagazynu()->Indeks;
               Szukaj(grupa, Trim(lista.FieldByName("NAZWA").AsString()), true);
           });
    zwykla("actWyczysc", "Wyczyść", "[FORM]\n!EDIT\n!SEEKFORMVISIBLE\nJESTPRODUKT\n!MODAL\n!WYWOLANIEDLAPRODUKTU",
           [this] { WyczyscProdukt(); });

    // ZapiszProduktMagazynu throws without an open write transaction, so it belongs in
    // InsideTransaction, while the product test runs beforehand.
    auto* zapisz = bazy("actZapisz", "&Zapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    zapisz->BeforeTransaction = [this](TQelDBAction&) { FProduktyMagazynu->TestProduktuIndeksu(); };
    zapisz->InsideTransaction = [this](TQelDBAction&) { objMagazynu()->ZapiszProduktMagazynu(); };
    zapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    zwykla("actAnuluj", "&Anuluj", "[FORM]\nEDIT", [this] {
        // The state must be taken before cancelling: cancelling a new product also clears it, and
        // dsInsert could no longer be recognised below.
        FProduktState = static_cast<int>(FProduktyMagazynu->Produkty.State());
        objMagazynu()->AnulujProduktMagazynu();
        UpdateFormState();
        // A new product of a modal call dropped before its first save ends the call.
        if (IsModalForm() && FTrybWywolania > 0 && FProduktState == static_cast<int>(TDataSetState::dsInsert))
            SetModalResult(ModalResult::Cancel);
    });
    zwykla("actCanEdit", "", "[FORM]\nJESTPRODUKT\n[USER]\nEDIT", {});

    auto* usun = bazy("actUsun", "Usuń",
                      "[FORM]\nJESTPRODUKT\n!SADOKUMENTY\n!EDIT\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nNEW");
    usun->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć produkt z systemu ?"))
            throw SilentAbort();
        // This test refuses early, before a transaction is opened. UsuniecieProduktuMagazynu
        // repeats it under the product's row lock, since a batch may be added in between.
        objMagazynu()->TestUsunieciaProduktuMagazynu();
    };
    usun->InsideTransaction = [this](TQelDBAction&) { objMagazynu()->UsuniecieProduktuMagazynu(); };
    usun->AfterCommit = [this](TQelDBAction&) {
        ZamknijWydruk();
        UpdateFormState();
    };

    auto* grupa = bazy("actZmianaRodzajuProduktu", "Zmiana grupy produktu", "[FORM]\nJESTPRODUKT\n!EDIT\n[USER]\nNEW");
    // Carries the chosen group from BeforeTransaction to InsideTransaction. Both lambdas outlive
    // this method and must see the same number, so they share it on the heap.
    auto nowaGrupa = std::make_shared<std::int64_t>(0);
    grupa->BeforeTransaction = [this, nowaGrupa](TQelDBAction&) {
        if (!AskYesNoLines({"UWAGA", "Przeniesienie do innej grupy produktów", "może zmienić przeliczenia jednostek miary",
                            "Czy na pewno zmienić grupę produktu ?"}))
            throw SilentAbort();
        *nowaGrupa = WybierzGrupe();
        // A cancelled look-up gives 0 and ends the action without an error.
        if (*nowaGrupa <= 0)
            throw SilentAbort();
        // A product whose MATERIAL is 7 is refused when group 7 is picked again, which spares the
        // locking and updating of its rows.
        if (*nowaGrupa == Klucz(FProduktyMagazynu->Produkty, "MATERIAL"))
            throw Error("Wybrano aktualny rodzaj produktu");
    };
    grupa->InsideTransaction = [this, nowaGrupa](TQelDBAction&) {
        // The change locks the product's batches and updates eight tables besides the product's
        // own row, so it may take a while.
        KursorOczekiwania kursor;
        objMagazynu()->NowyIndeksProduktu(*nowaGrupa);
    };
    grupa->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    // Group 0 makes the facade append a new group together with the product; a key above 0 puts
    // the product into that existing group.
    zwykla("actNowy", "&Nowy", "[FORM]\n!EDIT\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nNEW", [this] { Nowy(0); });
    zwykla("actNowyBiezacejGrupy", "Nowy produkt dla bieżącej grupy",
           "[FORM]\n!EDIT\nJESTPRODUKT\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nNEW",
           [this] { Nowy(Klucz(FProduktyMagazynu->Produkty, "MATERIAL")); });
    zwykla("actNowyDlaWybranejGrupy", "Nowy produkt dla wybranej grupy",
           "[FORM]\n!EDIT\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n[USER]\nNEW", [this] {
               if (const std::int64_t g = WybierzGrupe(); g > 0)
                   Nowy(g);
           });
    zwykla("actDrukuj", "&Drukuj", "[FORM]\nJESTPRODUKT\n!EDIT\n!MODAL\n!WYWOLANIEDLAPRODUKTU", [this] { Drukuj(); });

    int pozycja = 0;
    // n + 3 skips the "act" prefix, so "actZapisz" gets the button "btnZapisz". The list order is
    // the button order, and at() throws if a name here was not registered above.
    for (const char* n : {"actSzukaj", "actWyczysc", "actNowy", "actZapisz", "actAnuluj", "actUsun", "actDrukuj"})
        DodajPrzycisk(akcje_.at(n), (std::string("btn") + (n + 3)).c_str(), pozycja++);
    actKoniec->OnExecute = [this](TQelAction&) { Koniec(); };
}

// The facade, the grid binding and the registration are made once per form. The arguments,
// captions and result are set again on each call, because an installed form can be called with new
// arguments.
void TfrmProduktyMagazynuTemplate::Install()
{
    if (!Installed()) {
        // The cast gives null both for an absent parameter object and for one of another type.
        FobjFinanse = dynamic_cast<TobjFinanse*>(ParamObject());
        if (!FobjFinanse)
            throw Error("Brak obiektu finansowego");
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemowego");
        FobjMagazynu = std::make_unique<TobjMagazynu>(*system, FobjFinanse, ProgramMagazynContext());
        FProduktyMagazynu = &FobjMagazynu->dmProduktyMagazynu();
        FStanyMagazynowe = &FobjMagazynu->dmStanyMagazynowe();
        // The facade's constructor derived a type from the unit's group; the card's own type
        // replaces it, so this has to come after construction.
        FobjMagazynu->SetTypMaterialu(FTypMaterialu);
        FobjMagazynu->SetMagazyn(FobjFinanse->Zaklad());
        grStany->SetDataSet(&FStanyMagazynowe->WykazStanow);
        // Lets the finance context ask whether a product is being edited here.
        FobjFinanse->RejestrujForme(this, [this] { return FobjMagazynu && FobjMagazynu->ProduktMagazynuEdit(); });
    }
    TqelEditForm::Install();
    FTrybWywolania = ArgsAsInteger(0);
    FProduktWywolania = ArgsAsInteger(3);
    const bool pobierz = IsModalForm() && FTrybWywolania > 0;
    actKoniec->setText(pobierz ? QStringLiteral("Pobierz") : QStringLiteral("Zamknij"));
    CloseButton()->setText(actKoniec->text());
    // Clears what an earlier call left, so that an old product is not handed back and Wywolanie
    // can run again.
    wynik_ = {};
    wywolano_ = false;
    if (!IsModalForm() && FProduktWywolania > 0)
        OtworzProdukt(FProduktWywolania);
    // The zero timer runs Wywolanie once control is back in the event loop, so the group look-up
    // of mode 2 does not open from within Install. Passing this as context drops the call if the
    // form is destroyed first.
    if (IsModalForm())
        QTimer::singleShot(0, this, [this] { Wywolanie(); });
    UpdateFormState();
}

void TfrmProduktyMagazynuTemplate::Wywolanie()
{
    // The method is public and also started by the timer, so the flag lets it act once per
    // Install. It is set before the work, so a failed attempt is not repeated.
    if (wywolano_)
        return;
    wywolano_ = true;
    try {
        // With product 15, mode 0 opens 15. Mode 2 with a cancelled look-up leaves the card empty,
        // and an unknown mode does nothing.
        switch (FTrybWywolania) {
        case 0:
            if (FProduktWywolania > 0)
                OtworzProdukt(FProduktWywolania);
            break;
        case 1:
            Nowy(0);
            break;
        case 2:
            if (const std::int64_t g = WybierzGrupe(); g > 0)
                Nowy(g);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // This runs from a timer, outside an action, and an exception must not escape into Qt's
        // event loop.
        ShowActionError(e);
    }
    UpdateFormState();
}

// The previous product is cleared before the new one is loaded, and the hook runs last, so an
// override finds the new product's datasets open.
void TfrmProduktyMagazynuTemplate::OtworzProdukt(std::int64_t klucz)
{
    WyczyscProdukt();
    objMagazynu()->OtworzProduktMagazynu(klucz);
    PoOtwarciuProduktu();
    UpdateFormState();
}

// The true argument also opens the related data, such as the stock list, under the new product's
// key.
void TfrmProduktyMagazynuTemplate::Nowy(std::int64_t grupa)
{
    WyczyscProdukt();
    objMagazynu()->NowyProduktMagazynu(grupa, true);
    PoNowymProdukcie();
    UpdateFormState();
}

// An override has to keep calling this body: it empties the facade's product datasets and closes
// the printout, which would otherwise go on showing the previous product.
void TfrmProduktyMagazynuTemplate::WyczyscProdukt()
{
    objMagazynu()->WyczyscProduktMagazynu();
    ZamknijWydruk();
    UpdateFormState();
}

void TfrmProduktyMagazynuTemplate::ZamknijWydruk() { TqelForm::CloseExternally(prnStanyMagazynowe); }

std::int64_t TfrmProduktyMagazynuTemplate::WybierzGrupe()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {objMagazynu()->TypMaterialu()};
    std::int64_t wybrana = 0;
    // Capturing the local by reference is sound because the look-up is modal: ExecuteForm returns
    // only after it has closed.
    o.onSetResult = [&wybrana](TqelForm& f) {
        TQelClientDataSet* ds = static_cast<TskIndeks&>(f).DataSet();
        wybrana = ds ? Klucz(*ds, "KLUCZ") : 0;
    };
    if (!ExecuteForm(FskIndeks, o))
        return 0;
    return wybrana;
}

// The look-up reads its arguments by position, so their order is fixed. Type "M" from actSzukaj
// sends four; type "L" adds the group's key and name, making six; a search limited to one group
// sends seven for either type.
void TfrmProduktyMagazynuTemplate::Szukaj(std::int64_t grupa, const std::string& nazwaGrupy, bool tylkoGrupa)
{
    const std::string typ = objMagazynu()->TypMaterialu();
    FormOptions o;
    o.masterForm = this;
    Args a;
    a.reserve(7);
    a.emplace_back(typ);
    a.emplace_back(static_cast<int>(FobjFinanse->Zaklad()));
    a.emplace_back(NazwaZakladuFinansow());
    a.emplace_back(false);
    if (typ == "L" || tylkoGrupa) {
        a.emplace_back(static_cast<int>(grupa));
        a.emplace_back(nazwaGrupy);
        if (tylkoGrupa)
            a.emplace_back(true);
    }
    o.args = std::move(a);
    if (typ == "L")
        o.paramObject = FobjFinanse;
    // The look-up is not asked to be modal, so this may run after Szukaj has returned. It
    // therefore captures only this and no local. Without a chosen key the card keeps its product.
    o.onSetResult = [this](TqelForm& f) {
        TQelClientDataSet* ds = static_cast<TskProdukty&>(f).DataSet();
        if (const std::int64_t k = ds ? Klucz(*ds, "KLUCZ") : 0; k > 0)
            OtworzProdukt(k);
    };
    ExecuteForm(skProdukty, o);
}

std::string TfrmProduktyMagazynuTemplate::NazwaZakladuFinansow() const
{
    return FZakladOrg > 0 && !FNazwaZakladuOrg.empty() ? FNazwaZakladuOrg : std::string();
}

// The result is filled only for modes above 0; without an open product it holds zero keys and an
// empty description.
void TfrmProduktyMagazynuTemplate::Koniec()
{
    if (IsModalForm() && FTrybWywolania > 0) {
        TQelClientDataSet& p = FProduktyMagazynu->Produkty;
        wynik_.Klucz = Klucz(p, "KLUCZ");
        wynik_.Grupa = Klucz(p, "MATERIAL");
        wynik_.OpisPelny = p.Active() && !p.IsEmpty() ? Trim(p.FieldByName("OpisPelny").AsString()) : std::string();
        // The pointer leads into this card's facade, so it is usable only while the card exists.
        LastSeek().key = wynik_.Klucz;
        LastSeek().dataSet = &p;
        SetModalResult(ModalResult::OK);
        return;
    }
    if (IsModalForm())
        SetModalResult(ModalResult::OK);
    else
        close();
}

// Unsaved edits block closing unless the result is Cancel. The facade is null if Install did not
// get that far.
void TfrmProduktyMagazynuTemplate::CheckClose()
{
    if (FobjMagazynu && FobjMagazynu->ProduktMagazynuEdit() && Result() != ModalResult::Cancel)
        throw Error("Zapisz lub anuluj zmiany produktu");
    TqelEditForm::CheckClose();
}

// May run before Install has made the facade, so the missing modules count as "no product" and
// "not editing".
void TfrmProduktyMagazynuTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet* p = FProduktyMagazynu ? &FProduktyMagazynu->Produkty : nullptr;
    const bool jest = p && p->Active() && !p->IsEmpty();
    SetFormState("EDIT", FobjMagazynu && FobjMagazynu->ProduktMagazynuEdit());
    SetFormState("JESTPRODUKT", jest);
    SetFormState("SADOKUMENTY", jest && p->FieldByName("SaDokumenty").AsBoolean());
    SetFormState("WYWOLANIEDLAPRODUKTU", FProduktWywolania > 0);
    SetFormState("MODAL", IsModalForm());
}

} // namespace qel
