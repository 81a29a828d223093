/*
 * Drives the invoice form from the choice of year, register and month through to the current
 * document, its saving, posting and deletion. The constructor wires the action handlers before the
 * data modules exist; UstawStanyModulu then creates the modules, binds the controls and makes the
 * first choice. The year has to be settled before the register, because ZmianaRoku refills the
 * register combo, and PoZmianieDokumentu comes last because its reservation reads all the choices.
 * FZmianyRokuMiesiaca is the shared flag that makes ZmianaRoku and ZmianaMiesiaca return at once
 * while code is setting the combos. ActionListQelTestForm turns the state of header, line and VAT
 * register into named form states.
 */
#include "tmpFakturyZakupy.h"

#include "KontrahentFaktury.h"
#include "OpisyDefinicji.h"
#include "QelControls.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFormExt.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "QelText.h"
#include "QelWaitCursor.h"
#include "SzablonFakturZakupow.h"
#include "dCennikiSprzedazy.h"
#include "dRejestryVAT.h"
#include "gPrzeksiegowanieVat.h"
#include "dDokumentyKsiegowe.h"
#include "dFirmy.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "dUmowyStale.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "rPolecenieKsiegowania.h"
#include "sSymbolSalda.h"
#include "tmpDokumentyMagazynowe.h"
#include "wRejestrSprzedazyZakupu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <set>

namespace qel {

namespace {

// Returns 0 for a null combo or one with nothing selected, so callers treat 0 as "no choice"; with
// an empty register combo ZmianaRejestru therefore sets definition 0.
int WartoscCombo(const QComboBox* c)
{
    return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

// A value missing from the list leaves the present selection alone and reports nothing. A caller
// that must know whether the choice took effect has to read the combo back. The value is compared
// as int, the type under which ZmianaRoku stores the register keys.
void WybierzWCombo(QComboBox* c, std::int64_t wartosc)
{
    const int i = c->findData(QVariant::fromValue(static_cast<int>(wartosc)));
    if (i >= 0)
        c->setCurrentIndex(i);
}

// Sets the re-entrancy guard of the year and month change for its scope,
// cleared also when an exception passes.
struct Straznik {
    // The destructor sets the flag to false rather than to its earlier value, so guards on one
    // flag must not be nested: the inner one would lift the outer one's protection. ZmianaRoku and
    // ZmianaMiesiaca keep to this by testing the flag before they create a guard.
    explicit Straznik(bool& f) : flaga(f) { flaga = true; }
    ~Straznik() { flaga = false; }
    bool& flaga;
};

} // namespace

TfrmFakturyZakupyTemplate::TfrmFakturyZakupyTemplate(QWidget* parent) : TfrmDokumentyKsiegoweTemplate(parent)
{
    // The sales module does not exist yet at this point, so the handlers wired here capture the
    // form and reach FdmSprzedazZakupy when they run.
    Akcje();
    AkcjeSpecyfikacji();
    Kontrolki();
}

TfrmFakturyZakupyTemplate::~TfrmFakturyZakupyTemplate()
{
    // A module may have taken the form without events of its own.
    FormExtUnInstall(this);
    // A freeze the module left behind goes with it.
    ZwolnijBlokadySpecyfikacji();
    ObserwujSpecyfikacje(false);
    // The controls outlive the modules they show; the posting order frame,
    // bound to the accounting module's lines, goes while they are there.
    PowiazDane(false);
    delete polecenie_;
    polecenie_ = nullptr;
    polecenieZainstalowane_ = false;
    // The sales module was given a raw pointer to the warehouse facade, so it goes first. Left to
    // the members' reverse declaration order, the facade would be destroyed before the module that
    // points to it.
    FdmSprzedazZakupy.reset();
    FobjMagazynu.reset();
}

TQelCustomAction* TfrmFakturyZakupyTemplate::Akcja(const std::string& nazwa) const
{
    // Finds the action by the object name that Akcje() assigns, or that the base template gave it;
    // the result is null when there is no such action.
    return findChild<TQelCustomAction*>(QString::fromStdString(nazwa));
}

// Works in two passes: the template's table first supplies the actions with captions and states,
// then handlers are attached. Where a base action is extended, its present handler is copied into
// the new lambda before being replaced, so the base step still runs inside the new one.
void TfrmFakturyZakupyTemplate::Akcje()
{
    // The base template's actions take the invoice captions and lists; the
    // template's own are made here.
    static const char* kBazowe[] = {"actDokZapisz", "actDokUsun", "actPKUsun", "actPKUsunAutomat",
                                    "actUsunBezAutomatu", "actPozDokZapisz", "actPozDokUsun",
                                    "actPrzenumerowaniePozycji", "actUzgodnienieObrotow", "actOdblokowanie",
                                    "actAkceptacja", "act4_5"};
    const std::set<std::string> bazowe(std::begin(kBazowe), std::end(kBazowe));
    const std::set<std::string> wBazie{"actDokNowy", "actDokKorekta", "actDokWybor", "actDokModalWybor",
                                       "actDokAnuluj", "actPozDokNowa", "actPozDokAnuluj", "actWyczysc",
                                       "actDrukuj", "actDrukujPK", "actUtworzKorekte", "actDefinicjaDekretacji",
                                       "actWykazKorekt", "actSterowanieDostepne", "actWykazyDostepne",
                                       "actEdycjaDokumentuDostepna", "actEdycjaNowegoDokumentuDostepna",
                                       "actEdycjaPozycjiDostepna", "actEdycjaPozycjiAutomatuDostepna",
                                       "actEdycjaNowejPozycjiDostepna", "actEdycjaDanychKorekty"};
    // These three need the transaction steps of TQelDBAction. The static_casts further down rely
    // on their being created with that type here.
    const std::set<std::string> bazodanowe{"actDekretacjaDokumentu", "actAktualizacjaRejestruVAT",
                                           "actPrzeksiegowanieVat"};
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = nullptr;
        const std::string nazwa = a.Nazwa;
        if (nazwa == "actKoniec")
            akcja = actKoniec;
        else if (bazowe.count(nazwa) || wBazie.count(nazwa))
            akcja = Akcja(nazwa);
        else if (bazodanowe.count(nazwa))
            akcja = new TQelDBAction(QString::fromUtf8(a.Tekst), ActionList());
        else
            akcja = new TQelAction(QString::fromUtf8(a.Tekst), ActionList());
        // A table entry naming a base action that this form lacks is passed over, with no
        // substitute created.
        if (!akcja)
            continue;
        akcja->setObjectName(QString::fromStdString(nazwa));
        // An empty caption in the table keeps the text the base action already has.
        if (*a.Tekst)
            akcja->setText(QString::fromUtf8(a.Tekst));
        akcja->SetActionStates(StanyAkcjiFaktur(a));
        if (a.Sterujaca)
            akcja->SetAlterReadOnly(true);
    }
    // The register month's batch work and the contractor's balances.
    const auto obsluga = [this](const char* nazwa, std::function<void()> praca) {
        // The handler is attached just when the name is found and the action is a plain
        // TQelAction; otherwise the call does nothing.
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)))
            a->OnExecute = [praca](TQelAction&) { praca(); };
    };
    obsluga("actAktualizacjaCalegoRejestruVAT", [this] { PracaRejestru(false); });
    obsluga("actDekretacjaCalegoRejestru", [this] { PracaRejestru(true); });
    obsluga("actSaldaKontrahenta", [this] { SaldaKontrahenta(); });
    // The handlers not built yet fail plainly.
    AkcjeKontrahenta();
    AkcjeKorekt();
    // Has to run after the handlers above are attached, since it fills in just those actions whose
    // OnExecute is still empty. The caption is copied into the lambda, which outlives the loop.
    for (const char* nazwa : {"actSaldaKontrahenta", "actAktualizacjaCalegoRejestruVAT", "actDekretacjaCalegoRejestru"})
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)); a && !a->OnExecute) {
            const std::string tekst = a->text().toStdString();
            a->OnExecute = [tekst](TQelAction&) { FunkcjaNiedostepna(tekst); };
        }

    // Answering no throws SilentAbort before the InsideTransaction step is reached. The lambda
    // keeps the bare pointer to the question, so callers must pass text that lives as long as the
    // action, such as a string literal.
    auto pytanie = [](TQelDBAction* a, const char* tekst) {
        a->BeforeTransaction = [tekst](TQelDBAction&) {
            if (!AskYesNo(tekst))
                throw SilentAbort();
        };
    };
    // Save: the base save, then the whole invoice posted again.
    auto zapiszBazy = actDokZapisz->InsideTransaction;
    // Both steps share the action's transaction, and the base save goes first so that posting
    // works on the header just saved. An exception from posting passes out of this step to the
    // action.
    actDokZapisz->InsideTransaction = [this, zapiszBazy](TQelDBAction& a) {
        zapiszBazy(a);
        DekretacjaDokumentu();
    };
    auto poZapisie = actDokZapisz->AfterCommit;
    // The header copy is renewed after the commit, so FRekordNaglowka does not pick up values from
    // a save that failed. It is emptied first so that nothing of the previous header can remain in
    // it.
    actDokZapisz->AfterCommit = [this, poZapisie](TQelDBAction& a) {
        poZapisie(a);
        PodlaczDaneKontrahenta();
        FRekordNaglowka = {};
        FdmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    };
    auto anulujBazy = actDokAnuluj->OnExecute;
    // Cancelling may change which contractor the header holds, so the finance context takes its
    // firm and patient from the header again.
    actDokAnuluj->OnExecute = [this, anulujBazy](TQelAction& a) {
        anulujBazy(a);
        PodlaczDaneKontrahenta();
    };
    // Delete: the base questions, then every line first and the header.
    // The base step then finds the document gone and forgets it.
    auto usunBazy = actDokUsun->InsideTransaction;
    actDokUsun->InsideTransaction = [this, usunBazy](TQelDBAction& a) {
        TQelWaitCursor klepsydra;
        Przetwarzanie = true;
        // Przetwarzanie has to be lowered on success and on failure alike. The exception is thrown
        // on, so the action still learns that the deletion failed.
        try {
            FdmSprzedazZakupy->FakturaUsun([this] { PrzedUsunieciemPozycji(); });
            usunBazy(a);
        } catch (...) {
            Przetwarzanie = false;
            throw;
        }
        Przetwarzanie = false;
    };
    auto* dekretacja = static_cast<TQelDBAction*>(Akcja("actDekretacjaDokumentu"));
    pytanie(dekretacja, "Czy ponownie dekretować dokument ?");
    dekretacja->InsideTransaction = [this](TQelDBAction&) { DekretacjaDokumentu(); };
    auto* vat = static_cast<TQelDBAction*>(Akcja("actAktualizacjaRejestruVAT"));
    pytanie(vat, "Czy aktualizować dane rejestru VAT ?");
    vat->InsideTransaction = [this](TQelDBAction&) { FdmSprzedazZakupy->AktualizacjaRejestruVAT(); };
    // The VAT of the current VAT-register line moved to the months the
    // dialog gives; its cancel changes nothing.
    auto* przeksiegowanie = static_cast<TQelDBAction*>(Akcja("actPrzeksiegowanieVat"));
    // The dialog starts from the VAT year and month of the current register line and is shown
    // before the transaction step, so no transaction work waits on the user's answer.
    przeksiegowanie->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& v = dmDokumentyKsiegowe()->RejestryVAT().PozycjeRejestruVAT;
        if (!OknoPrzeksiegowaniaVat(static_cast<int>(FieldInt(v, "VATROK")),
                                    static_cast<int>(FieldInt(v, "VATMIESIAC"))))
            throw SilentAbort();
    };
    przeksiegowanie->InsideTransaction = [this](TQelDBAction&) {
        dmDokumentyKsiegowe()->RejestryVAT().PrzeksiegujVatDoPrzodu();
    };
}

void TfrmFakturyZakupyTemplate::Install()
{
    TfrmDokumentyKsiegoweTemplate::Install();
    // The arguments come as register, year, document and month. For example 12, 2024, 345, 3 opens
    // document 345 of register 12 in March 2024; if one of them is 0, the form stays on the choice
    // it already has.
    if (const auto d = DokumentZArgumentowFormy(ArgsAsInteger(5), ArgsAsInteger(6), ArgsAsInteger(7),
                                                ArgsAsInteger(8)))
        OtwarcieDokumentu(d->Definicja, d->Rok, d->Dokument, d->Miesiac);
}

// The order matters: modules are created first, then linked to one another, then bound to the
// controls, and after that the first year, register and month are applied, since ZmianaRejestru
// and the steps after it use those modules.
void TfrmFakturyZakupyTemplate::UstawStanyModulu()
{
    TfrmDokumentyKsiegoweTemplate::UstawStanyModulu();
    // Without a running program Parametry stays null, and the price-list module below is then
    // built by its shorter constructor.
    KontekstSprzedazy k;
    if (TQelProgram* program = TQelProgram::Current()) {
        k.Parametry = &program->ProgramParams();
        k.DateFormat = program->DisplayDateFormat();
    }
    FdmSprzedazZakupy = std::make_unique<TdmSprzedazZakupy>(*dmSystem(), k);
    FdmSprzedazZakupy->SetdmDokumentyKsiegowe(dmDokumentyKsiegowe());
    FdmSprzedazZakupy->SetPodmiot(Podmiot());
    // The warehouse facade over the finance context, bound to the sales module.
    FobjMagazynu = std::make_unique<TobjMagazynu>(*dmSystem(), objFinanse(), ProgramMagazynContext());
    // The sales module gets a plain pointer; ownership stays with the form, which therefore has to
    // keep the facade alive as long as the module.
    FdmSprzedazZakupy->SetobjMagazynu(FobjMagazynu.get());
    // The financial entity's sales price lists.
    FdmCennikiSprzedazy = k.Parametry ? std::make_unique<TdmCennikiSprzedazy>(*dmSystem(), *k.Parametry, k.DateFormat)
                                      : std::make_unique<TdmCennikiSprzedazy>(*dmSystem());
    FdmCennikiSprzedazy->CennikiOtworz(Podmiot());
    FdmUmowyStale = std::make_unique<TdmUmowyStale>(*dmSystem());
    FBlokadaDekretacji = objFinanse() && objFinanse()->BlokadaWidokuDekretacji;
    PowiazDane();
    ObserwujSpecyfikacje();
    PodlaczModulZewnetrzny();
    dokument_->setCurrentWidget(tabOgolne_);
    // The classification tab is shown just when its check list has at least one entry.
    PokazZakladke(dokument_, tabKlasyfikacja_,
                  dokument_->findChild<TQelDBCheckListBox*>("KLASYFIKACJA")->count() > 0);
    dane_->setCurrentWidget(tabSpecyfikacja_);
    Akcja("actPrzeksiegowanieVat")->SetHidden(Typ != "Z");
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Now(), rok, miesiac, dzien);
    // Both combos are set under the flag, so a change handler cannot act on the new year while the
    // month is still the old one. The changes are then applied once, by the explicit calls below;
    // their argument 0 means "take what the combo shows".
    FZmianyRokuMiesiaca = true;
    WybierzWCombo(ORok_, rok);
    WybierzWCombo(OMiesiac_, miesiac);
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    ZmianaRejestru();
    ZmianaMiesiaca(0);
    PoZmianieDokumentu();
}

// Moves the form to the given document by setting year, month and register before the document
// key. Arguments that do not make up a full document reference are ignored and the form is left as
// it was.
void TfrmFakturyZakupyTemplate::OtwarcieDokumentu(std::int64_t ADef, int ARok, std::int64_t ADok, int AMiesiac)
{
    if (!DokumentZArgumentowFormy(ADef, ARok, ADok, AMiesiac))
        return;
    FZmianyRokuMiesiaca = true;
    WybierzWCombo(ORok_, ARok);
    WybierzWCombo(OMiesiac_, AMiesiac);
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    ZmianaMiesiaca(0);
    // Both tests are needed. ZmianaRoku can select a register in the combo without making it the
    // form's: the combo may already show 7 while the form's definition is still 3, and
    // ZmianaRejestru must then run although the combo looks right.
    if (WartoscCombo(Rejestr_) != ADef || DefinicjaDokKsiegowego() != ADef) {
        FZmianyRokuMiesiaca = true;
        WybierzWCombo(Rejestr_, ADef);
        FZmianyRokuMiesiaca = false;
        ZmianaRejestru();
    }
    SetBiezacyDokument(ADok);
    PoZmianieDokumentu();
}

// Refills the register combo for the chosen year and selects an entry in it, but does not call
// ZmianaRejestru; making that register the form's is left to the caller. A year of 0 or less keeps
// the combo's own choice.
void TfrmFakturyZakupyTemplate::ZmianaRoku(int ARok)
{
    if (FZmianyRokuMiesiaca)
        return;
    const Straznik straznik(FZmianyRokuMiesiaca);
    if (ARok > 0)
        WybierzWCombo(ORok_, ARok);
    const int rok = WartoscCombo(ORok_);
    // For an unchanged year the register list and its selection are left alone, which spares the
    // user's choice of register.
    if (rok == Rok())
        return;
    PobierzWykazDefinicji(rok, Typ);
    Rejestr_->clear();
    std::vector<std::int64_t> klucze;
    for (const DefinicjaZPrawami& d : WykazDefinicji()) {
        Rejestr_->addItem(QString::fromStdString(d.Nazwa), static_cast<int>(d.Klucz));
        klucze.push_back(d.Klucz);
    }
    // The register to select is worked out from the new year's keys and the default register. If
    // the result is not in the list, the combo keeps the selection it got while being filled.
    WybierzWCombo(Rejestr_, RejestrPoZmianieRoku(klucze, DomyslnyRejestr()));
}

// Unlike ZmianaRoku it has no early return for an unchanged value: SetMiesiac is called even for
// the same month, which is what PracaRejestru relies on after a batch run.
void TfrmFakturyZakupyTemplate::ZmianaMiesiaca(int AMiesiac)
{
    if (FZmianyRokuMiesiaca)
        return;
    const Straznik straznik(FZmianyRokuMiesiaca);
    if (AMiesiac > 0)
        WybierzWCombo(OMiesiac_, AMiesiac);
    SetMiesiac(WartoscCombo(OMiesiac_));
}

void TfrmFakturyZakupyTemplate::PokazZakladke(QTabWidget* strona, QWidget* zakladka, bool widoczna)
{
    const int i = strona->indexOf(zakladka);
    // A tab about to be hidden while it is current first gives way to the first tab, so the page
    // shown does not depend on how Qt would choose a replacement.
    if (!widoczna && strona->currentIndex() == i)
        strona->setCurrentIndex(0);
    strona->setTabVisible(i, widoczna);
}

// Runs the batch dialog over the registers in the combo: true posts the documents again, false
// updates the VAT register. The posting dialog gets DekretacjaDokumentu as a callback, and as that
// method is virtual, a derived form's override is the one used.
void TfrmFakturyZakupyTemplate::PracaRejestru(bool dekretacja)
{
    if (!FdmSprzedazZakupy)
        throw Error("Brak połączenia z bazą danych");
    std::string rejestry;
    // Builds one "key=name" line per register, with a line break between entries and none at the
    // end: registers 12 "Krajowe" and 15 "Import" give 12=Krajowe and 15=Import on two lines.
    for (int i = 0; i < Rejestr_->count(); ++i)
        rejestry += (rejestry.empty() ? "" : "\n") + std::to_string(Rejestr_->itemData(i).toLongLong()) + "=" +
                    Rejestr_->itemText(i).toStdString();
    if (dekretacja)
        OtworzDekretacjeRejestru(*FdmSprzedazZakupy, rejestry, [this] { DekretacjaDokumentu(); }, this);
    else
        OtworzAktualizacjeVatRejestru(*FdmSprzedazZakupy, rejestry, this);
    // The run leaves the module without a current document: the month's
    // list is read again.
    ZmianaMiesiaca(0);
    PoZmianieDokumentu();
}

void TfrmFakturyZakupyTemplate::SaldaKontrahenta()
{
    TQelClientDataSet& h = Naglowek();
    // A firm takes precedence over a patient. With FIRMA 0 and PACJENT 77 the look-up gets type
    // "C" and key 77; with FIRMA 5 it gets "K" and 5, whatever PACJENT holds.
    const bool firma = FieldInt(h, "FIRMA") >= 1;
    const std::int64_t kto = firma ? FieldInt(h, "FIRMA") : FieldInt(h, "PACJENT");
    const std::string opis = h.FindField("OpisKontrahenta") ? h.FieldByName("OpisKontrahenta").AsString() : std::string();
    // Only shown: nothing is taken.
    WybierzSymbolSalda(*dmDokumentyKsiegowe(),
                       {Arg(std::string()), Arg(std::string(firma ? "K" : "C")), Arg(static_cast<int>(kto)), Arg(opis),
                        Arg(true), Arg(true)},
                       this);
}

// Makes the register shown in the combo the form's own and refits dictionaries, actions and tabs
// to it. The register description may be null, in which case the classification keys are 0 and the
// kinds and default VAT rate are empty.
void TfrmFakturyZakupyTemplate::ZmianaRejestru()
{
    SetDefinicjaDokKsiegowego(WartoscCombo(Rejestr_));
    if (FdmSprzedazZakupy)
        FdmSprzedazZakupy->SetOpisDefDokksiegowego(const_cast<TOpisDefDokksiegowego*>(OpisDefDokksiegowego));
    // The classification, kind and VAT-rate dictionaries of the register.
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    const std::int64_t slowniki[3] = {d ? d->Klasyfikacja1 : 0, d ? d->Klasyfikacja2 : 0, d ? d->Klasyfikacja3 : 0};
    for (int i = 0; i < 3; ++i) {
        // The same lines go to the header's combo and to the line's combo, and a copy is kept in
        // FSlownikiKlasyfikacji.
        const std::vector<std::string> linie = SlownikKlasyfikacjiFaktur(PlanKont(), slowniki[i]);
        FSlownikiKlasyfikacji[i] = linie;
        klasyfikacja_[i]->SetLocalDictionary(linie);
        klasyfikacjaLinii_[i]->SetLocalDictionary(linie);
    }
    rodzajDok_->SetLocalDictionary(d ? RodzajeFakturRejestru(*d) : std::vector<std::string>{});
    stawkaLinii_->SetDictionary("ProcentyVat");
    // The VAT rates are grouped by year, so Rok() must already be the new year here; this is one
    // reason why ZmianaRoku precedes this method.
    stawkaLinii_->SetGroup(std::to_string(Rok()));
    stawkaLinii_->SetInit(d ? d->DomyslnaStawkaVAT : std::string());
    // The register's own price lists (tmpFakturyZakupySpecyfikacja.cpp).
    std::vector<std::string> cenniki;
    // Lines are trimmed and blank ones dropped, so a trailing line break in the source text adds
    // no empty entry to the combo.
    for (std::string l : SplitString(SlownikCennikow(false), "\n"))
        if (!(l = Trim(l)).empty())
            cenniki.push_back(l);
    cennikLinii_->SetLocalDictionary(cenniki);
    FSlownikCennikow = cenniki;
    const WidokRejestruFaktur w = WidokRejestru(OpisDefDokksiegowego, FBlokadaDekretacji, PrawaDoRejestru);
    // The posting actions and the posting tab follow the same flag, so they appear and disappear
    // together.
    for (const char* nazwa : {"actPKUsun", "actPozDokNowa", "actPozDokZapisz", "actPozDokAnuluj", "actPozDokUsun",
                              "actPrzenumerowaniePozycji", "actUzgodnienieObrotow", "actDekretacjaDokumentu",
                              "actDrukujPK"})
        Akcja(nazwa)->SetHidden(!w.Dekretacja);
    WidokDekretacji = w.Dekretacja;
    PokazZakladke(dane_, tabDekretacja_, w.Dekretacja);
    grPozycjePK_->setVisible(w.Dekretacja);
    PokazZakladke(dokument_, tabWalutowe_, w.Walutowe);
    celne_->setVisible(w.Celne);
    // The remembered price list and price-list item belong to the previous register, so they are
    // forgotten on the change.
    FOstatniCennik = FOstatniaPozycjaCennika = 0;
}

// The null test lets the form be asked before UstawStanyModulu has created the sales module.
bool TfrmFakturyZakupyTemplate::EdycjaWModule() const
{
    return FdmSprzedazZakupy && Editing(FdmSprzedazZakupy->SpecyfikacjaFaktury);
}

// Keeps the reservation in step with the form's current choice. It reads year, month, unit and
// document from the form, so it has to be called after all of them are set; without a year or a
// kind the reservation is released instead.
void TfrmFakturyZakupyTemplate::PoZmianieDokumentu()
{
    if (Rok() > 0 && !Rodzaj.empty())
        RezerwacjaZasobow(Rok(), Miesiac(), Rodzaj, Podrodzaj, Zaklad(), BiezacyDokument());
    else
        ZwolnienieZasobow();
}

// Follows the record in DataSet to its year, register and month, changing just what differs, and
// then makes it the current document. The year goes first because its change can alter the
// register selection; the key goes in last, just before the reservation that uses it.
void TfrmFakturyZakupyTemplate::ZmianaDokumentu(TQelClientDataSet& DataSet)
{
    TfrmDokumentyKsiegoweTemplate::ZmianaDokumentu(DataSet);
    // Clears the data of the document that was current until now, before its key is replaced
    // below.
    if (BiezacyDokument() > 0)
        WyczyscDane();
    const std::int64_t klucz = FieldInt(DataSet, "KLUCZ");
    // A record without a positive key is no document: the form is cleared, and year, register and
    // month stay as they are.
    if (klucz <= 0) {
        WyczyscDane();
        return;
    }
    const int rok = static_cast<int>(FieldInt(DataSet, "ROK"));
    const std::int64_t definicja = FieldInt(DataSet, "DEFINICJA");
    if (rok != Rok()) {
        ZmianaRoku(rok);
    }
    if (definicja != DefinicjaDokKsiegowego()) {
        FZmianyRokuMiesiaca = true;
        WybierzWCombo(Rejestr_, definicja);
        FZmianyRokuMiesiaca = false;
        ZmianaRejestru();
    }
    const int miesiac = static_cast<int>(FieldInt(DataSet, "MIESIAC"));
    if (miesiac != Miesiac())
        ZmianaMiesiaca(miesiac);
    SetBiezacyDokument(klucz);
    PoZmianieDokumentu();
}

void TfrmFakturyZakupyTemplate::PoOtwarciuDokumentu()
{
    if (!FdmSprzedazZakupy)
        return;
    FdmSprzedazZakupy->SpecyfikacjaFakturyOtworz(BiezacyDokument(), true);
    PodlaczDaneKontrahenta();
    // The header is copied before the register's defaults are applied, so FRekordNaglowka holds
    // the header as opened, without them.
    FRekordNaglowka = {};
    FdmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    if (OpisDefDokksiegowego)
        DomyslneNowejFaktury(*dmDokumentyKsiegowe(), *OpisDefDokksiegowego);
}

// The base closes its part first. PodlaczDaneKontrahenta then reads the header as the base left
// it, and a closed or empty header sets the finance context's firm and patient to 0.
void TfrmFakturyZakupyTemplate::ZamknijPodgladPK()
{
    TfrmDokumentyKsiegoweTemplate::ZamknijPodgladPK();
    if (FdmSprzedazZakupy)
        FdmSprzedazZakupy->SpecyfikacjaFakturyWyczysc();
    PodlaczDaneKontrahenta();
    if (FModulZewnetrzny)
        FormExtCall(this, "WYCZYSC", {});
    ZwolnijBlokadySpecyfikacji();
}

// Copies the header's firm and patient into the finance context. PobierzDaneKontrahenta takes the
// firm from that context and not from the header, so this has to run first when the contractor
// changes.
void TfrmFakturyZakupyTemplate::PodlaczDaneKontrahenta()
{
    TobjFinanse* f = objFinanse();
    if (!f || BezCzyszczeniaPacjentaFirmy() || !dmDokumentyKsiegowe())
        return;
    TQelClientDataSet& h = dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // With no open document both keys become 0, so the previous document's contractor does not
    // linger in the finance context.
    const bool jest = h.Active() && !h.IsEmpty();
    f->SetFirma(jest ? FieldInt(h, "FIRMA") : 0);
    f->SetPacjent(jest ? FieldInt(h, "PACJENT") : 0);
}

// Does nothing unless the finance context holds a firm, so an invoice for a patient alone gets no
// data here. The firm's record is opened first because DaneZFirmy reads it from that module.
void TfrmFakturyZakupyTemplate::PobierzDaneKontrahenta()
{
    TobjFinanse* f = objFinanse();
    if (!f || f->Firma() <= 0 || !dmDokumentyKsiegowe())
        return;
    f->dmFirmy().FirmyOtworz(f->Firma());
    UstawDaneKontrahenta(*dmDokumentyKsiegowe(),
                         DaneZFirmy(f->dmFirmy(), *FdmUmowyStale, Typ == "Z", Rok(), Miesiac()));
}

// Shared by the save action, the action that posts the document again and the register batch run.
// It starts no transaction of its own.
void TfrmFakturyZakupyTemplate::DekretacjaDokumentu()
{
    TQelWaitCursor klepsydra;
    FdmSprzedazZakupy->DekretacjaDokumentu({});
}

// Gathers a snapshot of header, current line, VAT-register line and form flags, and lets
// StanyFormyFaktury derive the named states from it. Until the form is installed and both modules
// exist, just the base's states are set.
void TfrmFakturyZakupyTemplate::ActionListQelTestForm()
{
    TfrmDokumentyKsiegoweTemplate::ActionListQelTestForm();
    if (!Installed() || !FdmSprzedazZakupy || !dmDokumentyKsiegowe())
        return;
    MigawkaFaktury m;
    TQelClientDataSet& h = dmDokumentyKsiegowe()->DokumentyKsiegowe;
    if (h.Active() && !h.IsEmpty()) {
        m.Firma = FieldInt(h, "FIRMA");
        m.Pacjent = FieldInt(h, "PACJENT");
    }
    m.TypRejestru = Typ;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    // A new line is current while it is being inserted.
    m.JestSpecyfikacja = s.Active() && (!s.IsEmpty() || s.State() == TDataSetState::dsInsert);
    m.NowaSpecyfikacja = s.Active() && s.State() == TDataSetState::dsInsert;
    if (m.JestSpecyfikacja) {
        m.Automat = TrimmedText(s, "AUTOMAT");
        m.LpOryginalu = FieldInt(s, "LPORYGINALU");
        m.Netto = FieldDecimal(s, "NETTO");
        m.Vat = FieldDecimal(s, "VAT");
        m.Brutto = FieldDecimal(s, "BRUTTO");
        m.ERozliczenie = FieldInt(s, "EROZLICZENIE");
        m.Cennik = FieldInt(s, "CENNIK");
        m.PozycjaCennika = FieldInt(s, "POZYCJACENNIKA");
        m.WMagazynie = FieldInt(s, "WMAGAZYNIE");
        // MAGAZYN and RodzajRozliczenia may be absent from the dataset, so they are looked up
        // before being read; without them the snapshot keeps its defaults.
        if (s.FindField("MAGAZYN"))
            m.Magazyn = FieldInt(s, "MAGAZYN");
        if (s.FindField("RodzajRozliczenia")) {
            m.RodzajRozliczenia = TrimmedText(s, "RodzajRozliczenia");
            // Counts as an e-payment just when the line also has the RodzajRozliczenia field:
            // EROZLICZENIE 3 then gives true and 0 gives false.
            m.JestEPlatnosc = m.ERozliczenie > 0;
        }
    }
    // The accounting module's patient and the finance context's patient are recorded separately,
    // since the two can differ.
    m.PacjentModulu = dmDokumentyKsiegowe()->Pacjent;
    m.PacjentFinansow = objFinanse() ? objFinanse()->Pacjent() : 0;
    TQelClientDataSet& v = dmDokumentyKsiegowe()->RejestryVAT().PozycjeRejestruVAT;
    m.JestPozycjaRejestruVat = v.Active() && !v.IsEmpty();
    if (m.JestPozycjaRejestruVat)
        m.VatPozycjiRejestru = FieldDecimal(v, "VAT");
    m.DrukowanieParagonu = FDrukowanieParagonu;
    m.Kopiowanie = FKopiowanie;
    m.OstatniCennik = FOstatniCennik;
    m.OstatniaPozycjaCennika = FOstatniaPozycjaCennika;
    for (const auto& [stan, wartosc] : StanyFormyFaktury(m))
        SetFormState(stan, wartosc);
    // These steps come after the loop, so they run with the form states already brought up to
    // date.
    UstawDaneCennika();
    UstawRokStawekVat();
    StanyKontrolek();
}

// Dereferences the accounting module without a test, so it may be called only once that module
// exists.
TQelClientDataSet& TfrmFakturyZakupyTemplate::Naglowek() const { return dmDokumentyKsiegowe()->DokumentyKsiegowe; }

// Called before a header field is written, because a dataset accepts field values just in an
// editing state. A header already being edited is left alone, so changes in progress are kept.
void TfrmFakturyZakupyTemplate::DoEdycji()
{
    TQelClientDataSet& h = Naglowek();
    if (!Editing(h))
        h.Edit();
}

} // namespace qel
