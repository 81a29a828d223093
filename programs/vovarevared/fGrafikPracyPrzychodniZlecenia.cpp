// The schedule board's database actions on the patient's orders: the
// withdrawal (a resignation, or a waiting referral closed), the deletion,
// the real patient of a booking portal's order and the prepayment. The
// questions and the booking portal come before the write transaction; each
// write refuses rows another desk changed after the board read them, and
// the orders and the week are read again afterwards in every case.
#include "fGrafikPracyPrzychodni.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "ZleceniaGrafiku.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgPrzyczynaSkreslenia.h"
#include "fPacjenci.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "rGrafikPracyPrzychodni.h"

namespace qel {

namespace {

// Turns a missing system module into an exception, so callers can take the result as a reference
// without testing it. In the withdrawal and the deletion it is called inside the try block, so a
// missing connection also ends in the reload.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// The primary-care declarations of the patient bound at the desk read again
// in the desk's declarations module, which the controller lends by name;
// only where the clinic does primary care.
void OtworzDeklaracjePacjenta(TobjPrzychodni& AObj)
{
    // Either the named holder or the module inside it may be null; then, as with no patient bound
    // (key 0), nothing is opened.
    auto* modul = AObj.GetQelObjectAs<ModulNazwany<TdmDeklaracjeNFZ>>("dmDeklaracjeNFZ");
    if (AObj.POZ() && AObj.Pacjent() > 0 && modul && modul->modul)
        modul->modul->DeklaracjeNFZOtworz(AObj, "DK.Pacjent, DK.Numer, DK.Wersja");
}

} // namespace

std::vector<WierszZlecenia> TfrmGrafikPracyPrzychodni::ZleceniaAkcji(bool ASeria)
{
    // WierszeZbioru receives biezacy before WierszeAkcji uses it as the current position, so the
    // two calls must stay in this order.
    std::size_t biezacy = 0;
    const std::vector<WierszZlecenia> wiersze = WierszeZbioru(FobjPrzychodni->dmZlecenia().Zlecenia, biezacy);
    std::vector<WierszZlecenia> wybrane;
    for (std::size_t i : WierszeAkcji(wiersze, biezacy, ASeria))
        wybrane.push_back(wiersze[i]);
    return wybrane;
}

// Takes the order's key, not its position, because the set is opened again here. Callers read the
// key before they write.
void TfrmGrafikPracyPrzychodni::PoZapisieZlecen(std::int64_t AKlucz)
{
    TdmZlecenia& zlecenia = FobjPrzychodni->dmZlecenia();
    zlecenia.Zlecenia.CancelUpdates();
    zlecenia.ZleceniaOtworz(*FobjPrzychodni, false);
    // When the order is no longer in the set, the cursor goes to the last row: with keys 11, 12,
    // 13 and 12 deleted, it ends on 13. A closed or empty set is left alone.
    if (zlecenia.Zlecenia.Active() && !zlecenia.Zlecenia.Locate("KLUCZ", {Variant(AKlucz)}) &&
        !zlecenia.Zlecenia.IsEmpty())
        zlecenia.Zlecenia.Last();
    PrzeladujPoDialogu(true);
}

void TfrmGrafikPracyPrzychodni::WycofajZlecenie()
{
    SprawdzEdycje();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!z.Active() || z.IsEmpty())
        return;
    // The reason "2" with empty texts goes to the write unchanged unless STAN is "D", where the
    // dialog fills in all three fields.
    PrzyczynaSkreslenia przyczyna{"2", "", ""};
    // In state "D" a cancelled dialog and an empty Przyczyna both end the action before anything
    // is written.
    if (z.FieldByName("STAN").AsString() == "D") {
        if (!PobierzPrzyczyneSkreslenia(przyczyna.Inna, przyczyna.Opis, przyczyna.Przyczyna) ||
            przyczyna.Przyczyna.empty())
            return;
    } else if (!AskYesNo("Czy zamknąć nie zrealizowane skierowanie ?")) {
        return;
    }
    // The second question appears only when KONTYNUACJA is above 0. Answering no does not cancel
    // the action, it narrows it to the current order.
    const bool seria = z.FieldByName("KONTYNUACJA").AsInteger() > 0 &&
                       AskYesNo("Zlecenie jest częścią serii, czy wycofać całą serię ?");
    const std::int64_t klucz = z.FieldByName("KLUCZ").AsInteger();
    const std::vector<WierszZlecenia> wybrane = ZleceniaAkcji(seria);
    // The local checks and their questions first, then the booking portal.
    SprawdzWycofanieZlecen(FobjPrzychodni->dmZlecenia(), wybrane);
    // The bookings removed from the portal are handed to WycofajZlecenia, so this call has to come
    // before the write.
    const std::vector<UsunietaRezerwacja> usuniete =
        UsunRezerwacjeZnanegoLekarza(FobjPrzychodni->dmZlecenia().Znl(), wybrane);
    try {
        // The wait cursor lives only inside the try block, so it is destroyed before either
        // reload, on failure too.
        TQelWaitCursor czekaj;
        WycofajZlecenia(System(), wybrane, przyczyna, usuniete);
    } catch (...) {
        PoZapisieZlecen(klucz);
        throw;
    }
    PoZapisieZlecen(klucz);
}

void TfrmGrafikPracyPrzychodni::UsunZlecenie()
{
    SprawdzEdycje();
    TdmZlecenia& dm = FobjPrzychodni->dmZlecenia();
    TQelClientDataSet& z = dm.Zlecenia;
    if (!z.Active() || z.IsEmpty())
        return;
    // The result is not used, so only an exception can stop the deletion here, before the user is
    // asked anything. The whole selection is checked again below, once the series answer is known.
    SprawdzUsuniecieZlecenia(WierszZbioru(z));
    if (!AskYesNo("Czy usunąć skierowanie ?"))
        return;
    const bool seria = z.FieldByName("KONTYNUACJA").AsInteger() > 0 &&
                       AskYesNo("Zlecenie jest częścią serii, czy usunąć całą serię ?");
    const std::int64_t klucz = z.FieldByName("KLUCZ").AsInteger();
    const std::vector<WierszZlecenia> wybrane = ZleceniaAkcji(seria);
    SprawdzUsuniecieZlecen(dm, wybrane);
    try {
        TQelWaitCursor czekaj;
        UsunZlecenia(System(), wybrane);
    } catch (...) {
        PoZapisieZlecen(klucz);
        // Rethrown after the reload, so the caller still gets the original error.
        throw;
    }
    PoZapisieZlecen(klucz);
}

// ANowy chooses between entering a new patient from the portal's data and searching for an
// existing one. ABezPobierania assigns the patient to the order without making them the desk's
// current patient.
void TfrmGrafikPracyPrzychodni::PacjentZnanegoLekarza(bool ANowy, bool ABezPobierania)
{
    SprawdzEdycje();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!z.Active() || z.IsEmpty())
        return;
    const WierszZlecenia w = WierszZbioru(z);
    std::int64_t pacjent = 0;
    if (ANowy) {
        pacjent = NowyPacjentPortalu(this, w.Tekst("ZNL_NAZWISKO"), w.Tekst("ZNL_IMIE"), w.Tekst("ZNL_MAIL"),
                                     w.Tekst("ZNL_TELEFON"));
    } else {
        // Without the ZNL_NazwImie field the search text is put together as surname, space, first
        // name.
        const std::string nazwImie = z.FindField("ZNL_NazwImie") ? z.FieldByName("ZNL_NazwImie").AsString()
                                                                 : w.Tekst("ZNL_NAZWISKO") + " " + w.Tekst("ZNL_IMIE");
        if (FobjPrzychodni->skPacjenci && FobjPrzychodni->skPacjenci->Szukaj("", "", false, nazwImie, 0))
            pacjent = FobjPrzychodni->dmPacjenci().KluczPacjenta();
    }
    // The key stays 0 when the search is unavailable or finds nobody, and then nothing is written.
    if (pacjent <= 0)
        return;
    const std::int64_t klucz = w.Liczba("KLUCZ");
    TdmZlecenia::PrzypiszPacjentaRezerwacji(System(), klucz, pacjent);
    if (ABezPobierania) {
        PoZapisieZlecen(klucz);
        return;
    }
    // OtworzDeklaracjePacjenta takes the patient from the controller, so it must follow this call.
    FobjPrzychodni->PacjentRejestracji(pacjent, w.Liczba("POBYT"), false, true, 0);
    OtworzDeklaracjePacjenta(*FobjPrzychodni);
    PoZapisieZlecen(klucz);
}

void TfrmGrafikPracyPrzychodni::PrzedplataZaWizyte()
{
    SprawdzEdycje();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!z.Active() || z.IsEmpty())
        return;
    // Read before the dialog opens, so the reload can return to the same order.
    const std::int64_t klucz = z.FieldByName("KLUCZ").AsInteger();
    DialogOptions o;
    o.masterForm = this;
    o.paramObject = FobjPrzychodni;
    o.release = true;
    // The board is read again only when the dialog reports success; this method itself writes
    // nothing.
    if (ExecuteDialogByName("TdlgPrzedplataZaWizyte", o, "Przedpłata za wizytę"))
        PoZapisieZlecen(klucz);
}

} // namespace qel
