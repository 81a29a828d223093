// The sales invoice form's receipts, prepayment deductions and e-payments:
// "Drukuj paragon" with its checks and the receipt window,
// "Wycofanie błędnego paragonu", "Z faktury zaliczkowej" and the line box's
// e-payment actions. The work is the sales module's (ParagonFaktury.h,
// RozliczenieZaliczki.h, EPlatnosciFaktury.h); this part only asks and
// wires.
#include "fFaktury.h"

#include "EPlatnosciFaktury.h"
#include "ERozliczenia.h"
#include "ParagonFaktury.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDBGrid.h"
#include "QelDrukarkaFiskalna.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RozliczenieZaliczki.h"
#include "WyborDokumentu.h"
#include "dCennikiSprzedazy.h"
#include "dDokumentyKsiegowe.h"
#include "dPacjenci.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDrukParagonu.h"
#include "oFinanse.h"

#include <QApplication>
#include <QCursor>

namespace qel {

namespace {

// Without a current program the result is null, so a caller must be able to pass on or accept a
// null parameter list.
const TQelParamList* ParametryProgramu()
{
    TQelProgram* p = TQelProgram::Current();
    return p ? &p->ProgramParams() : nullptr;
}

// Turns a missing system module into an error at the point of use, so callers can bind the result
// as a reference without testing it.
TdmSystem& System()
{
    TdmSystem* s = dmSystem();
    if (!s)
        throw Error("Brak połączenia z bazą danych");
    return *s;
}

} // namespace

void TfrmFaktury::AkcjeParagonuIZaliczek()
{
    // Each action is looked up by name and checked with qobject_cast, so an action that is absent
    // or of another class is left unwired and the rest are still set up.
    if (auto* a = qobject_cast<TQelAction*>(Akcja("actDrukParagonu")))
        a->OnExecute = [this](TQelAction&) { DrukujParagon(); };

    // The mark withdrawn: the question and the header before, then as the
    // header save.
    if (auto* wycofanie = qobject_cast<TQelDBAction*>(Akcja("actParagonWycofanie"))) {
        wycofanie->BeforeTransaction = [this](TQelDBAction&) {
            if (!AskYesNo(KomunikatyParagonu::CzyWycofac))
                throw SilentAbort();
            // The question comes first, so a refusal leaves the header untouched. The cleared
            // PARAGON is only a pending edit here; it reaches the database through the header
            // save's own handler in the next step.
            EdycjaNaglowka();
            Naglowek().FieldByName("PARAGON").Clear();
        };
        wycofanie->InsideTransaction = [this](TQelDBAction&) {
            // The handlers of actDokZapisz are read when this action runs, not when it is wired,
            // so whatever they are by then is used. The test is needed because calling an empty
            // std::function throws.
            if (actDokZapisz->InsideTransaction)
                actDokZapisz->InsideTransaction(*actDokZapisz);
        };
        wycofanie->AfterCommit = [this](TQelDBAction&) {
            if (actDokZapisz->AfterCommit)
                actDokZapisz->AfterCommit(*actDokZapisz);
        };
        wycofanie->AfterRollback = [this](TQelDBAction&) {
            if (Editing(Naglowek()))
                Naglowek().Cancel();
        };
    }

    if (auto* zaliczki = qobject_cast<TQelDBAction*>(Akcja("AkcZaliczki"))) {
        // WyborZaliczki leaves its choice in FFra_zal and FFry_zal_symbol, which the step inside
        // the transaction reads. When nothing is chosen it throws SilentAbort, so the deduction
        // never runs on the key of an earlier choice.
        zaliczki->BeforeTransaction = [this](TQelDBAction&) { WyborZaliczki(); };
        zaliczki->InsideTransaction = [this](TQelDBAction&) {
            // The deduction and the posting of the document share one transaction, and the posting
            // comes second so that it works on the lines the deduction has changed.
            RozliczenieZaliczki(System(), *dmSprzedazZakupy(), FFra_zal, FFry_zal_symbol);
            DekretacjaDokumentu();
        };
        zaliczki->AfterCommit = [this](TQelDBAction&) { OpisStatusu(); };
        zaliczki->AfterRollback = [this](TQelDBAction&) {
            // The lines and totals as the database holds them again.
            if (Editing(dmSprzedazZakupy()->SpecyfikacjaFaktury))
                dmSprzedazZakupy()->SpecyfikacjaFaktury.Cancel();
            if (Editing(Naglowek()))
                Naglowek().Cancel();
            dmDokumentyKsiegowe()->OdswiezNaglowek();
            dmSprzedazZakupy()->SpecyfikacjaFakturyOtworz(BiezacyDokument(), false);
        };
    }

    // The step is captured by copy because the action keeps its handler long after this function
    // returns. If a step throws, for example on a refused question, the state update after it is
    // skipped.
    auto wykonaj = [this](const char* nazwa, std::function<void()> krok) {
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)))
            a->OnExecute = [this, krok](TQelAction&) {
                krok();
                UpdateFormState();
            };
    };
    wykonaj("actENowe", [this] { NowaEPlatnoscLinii(); });
    wykonaj("actEPobranie", [this] { PobranieEPlatnosci(); });
    wykonaj("actEUsun", [this] { UsunEPlatnosc(dmSprzedazZakupy()->SpecyfikacjaFaktury); });
    wykonaj("actERozliczenie", [this] { OknoEPlatnosci(false); });
}

// ---- the receipt

void TfrmFaktury::DrukujParagon()
{
    TdmDokumentyKsiegowe* dk = dmDokumentyKsiegowe();
    if (!dk || !dmSprzedazZakupy() || !Fiskal)
        return;
    // Gathers the date, period, printer state and completeness test that SprawdzPrzedParagonem
    // judges. The receipt window is opened only when that call returns without an exception.
    KontrolaParagonu k;
    k.DataRejestracji = FieldDate(Naglowek(), "DATA_REJ");
    k.Dzisiaj = Now();
    k.Rok = Rok();
    k.Miesiac = Miesiac();
    k.DrukarkaOtwarta = Fiskal->Otwarta();
    k.BladDrukarki = Fiskal->OstatniBlad();
    k.TestKompletnosci = [dk] { dk->TestPoprawnosciDlaSprzedazy(true); };
    SprawdzPrzedParagonem(k);

    TQelOpenDataObject parametr;
    // The form hands itself over as the DrukujacyParagon interface. The cast matters because a
    // base subobject may lie at another address than the form itself. The parameter object is
    // local, which suffices since the window is modal and ends before this method does.
    parametr.SetQelObject(TfrmDrukParagonu::kFaktury, static_cast<DrukujacyParagon*>(this));
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &parametr;
    FormRef<TfrmDrukParagonu> okno;
    ExecuteForm(okno, o);
    UpdateFormState();
}

void TfrmFaktury::DrukParagonu(TfrmDrukParagonu& AForm)
{
    // The invoice and printer adapters live only for this one print, and their hooks call back
    // into the form. The hooks capture nothing but the form, so they hold no reference to a local.
    FakturaParagonuModulu faktura(System(), *dmSprzedazZakupy(), ParametryProgramu());
    faktura.PrzyDrukowaniu = [this](bool trwa) {
        SetDrukowanieParagonu(trwa);
        UpdateFormState();
        // Events are processed after the state update so that the form can repaint before printing
        // occupies the thread. Qt stacks override cursors, so every call with true needs one with
        // false, or the wait cursor stays.
        if (trwa) {
            QApplication::processEvents();
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
    faktura.PrzyBlokadzieSpecyfikacji = [this](bool blokada) {
        GridSpecyfikacji()->setEnabled(!blokada);
        ZakladkaDanychLinii()->setEnabled(!blokada);
        UpdateFormState();
    };
    DrukarkaFiskalna drukarka(*Fiskal);
    // The qel:: prefix is required: inside the class the plain name finds this method and hides
    // the free function that does the printing.
    qel::DrukParagonu(faktura, drukarka, [&AForm](const std::string& s) { AForm.Komunikat(s); });
}

// ---- the prepayment deduction

void TfrmFaktury::WyborZaliczki()
{
    // A firm on the document takes precedence over the patient as the contractor. With FIRMA 0 and
    // PACJENT 731 the look-up is opened for 731; with FIRMA 15 it is opened for 15, whatever
    // PACJENT holds.
    TQelClientDataSet& h = Naglowek();
    const std::int64_t firma = FieldInt(h, "FIRMA");
    const std::int64_t kontrahent = firma >= 1 ? firma : FieldInt(h, "PACJENT");
    // The look-up works on a copy of the accounting module of its own,
    // which goes with it on every path.
    std::unique_ptr<TdmDokumentyKsiegowe> kopia = KopiadmDokumentyKsiegowe();
    TObiektDokumentowKsiegowych obiekt(*kopia);
    bool wybrano = false;
    std::int64_t klucz = 0;
    std::string symbol;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &obiekt;
    o.args = {static_cast<int>(Podmiot()),
              Typ,
              Rok(),
              Miesiac(),
              static_cast<int>(DefinicjaDokKsiegowego()),
              false,
              false,
              TrimmedText(h, "TYPDOTYCZY"),
              static_cast<int>(kontrahent),
              true};
    // Copies the chosen row into locals while the look-up is still open. Capturing by reference is
    // valid because the modal window runs within this method. Without a current row wybrano stays
    // false and the choice counts as cancelled.
    o.onSetResult = [&](TqelForm&) {
        TQelClientDataSet& w = kopia->WykazDokumentow;
        if (!Biezacy(w))
            return;
        wybrano = true;
        klucz = FieldInt(w, "KLUCZ");
        symbol = TrimmedText(w, "OpisDokumentu");
    };
    FormRef<TqelForm> okno;
    // The form is released on both paths before the local copy of the module is destroyed, since
    // the form works on that copy.
    try {
        ExecuteFormByName("TskDokumentyKsiegowe", okno, o, KomunikatyZaliczki::WyborDokumentu);
    } catch (...) {
        ReleaseForm(okno);
        throw;
    }
    ReleaseForm(okno);
    // The members are assigned only after this test, so a cancelled look-up does not overwrite
    // them with an empty choice.
    if (!wybrano || klucz <= 0)
        throw SilentAbort();
    FFra_zal = klucz;
    FFry_zal_symbol = symbol;
}

// ---- e-payments

void TfrmFaktury::NowaEPlatnoscLinii()
{
    if (!AskYesNo(KomunikatyEPlatnosci::CzyUtworzyc))
        throw SilentAbort();
    if (!objFinanse())
        return;
    const std::int64_t pacjent = objFinanse()->dmPacjenci().KluczPacjenta();
    // The second pair of parentheses calls the factory that UtworzTeleSerwer returns. The server
    // object is owned here and outlives both callbacks, which use it by reference during
    // NowaEPlatnosc.
    std::unique_ptr<TdmTeleSerwer> serwer = UtworzTeleSerwer()();
    TQelClientDataSet& linia = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    NowaEPlatnosc([&](const std::string& tytul) { return serwer->WybierzFilieDlaPortalu(tytul); },
                  [&](std::int64_t filia) {
                      return serwer->UtworzeniePlatnosciPacjenta(static_cast<int>(filia), pacjent, linia);
                  });
}

bool TfrmFaktury::OknoEPlatnosci(bool wybor)
{
    if (!objFinanse())
        return false;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = objFinanse();
    o.args = {wybor};
    FormRef<TqelForm> okno;
    return ExecuteFormByName("TdlgERozliczenia", okno, o, "Płatności internetowe");
}

void TfrmFaktury::PobranieEPlatnosci()
{
    // The window is opened in its selecting mode and must be accepted. The payment is then read
    // from the current row of the patients module, so with no such row nothing is taken over.
    if (!OknoEPlatnosci(true))
        return;
    TQelClientDataSet& e = objFinanse()->dmPacjenci().ERozliczenia;
    if (!Biezacy(e))
        return;
    std::vector<std::int64_t> cenniki;
    if (dmCennikiSprzedazy())
        for (const std::string& l : SplitString(dmCennikiSprzedazy()->SlownikCennikow(), "\n")) {
            // The key is the text before "=", so "12=Basic" gives 12 and a line without "=" is
            // read whole. Lines whose key is blank or not a number are skipped, and without the
            // price list module the list stays empty.
            const std::string klucz = Trim(l.substr(0, l.find('=')));
            long long k = 0;
            if (!klucz.empty() && TryParseInteger(klucz, k))
                cenniki.push_back(k);
        }
    PobierzEPlatnosc(System(), dmSprzedazZakupy()->SpecyfikacjaFaktury, ERozliczenieZWiersza(e), cenniki);
}

} // namespace qel
