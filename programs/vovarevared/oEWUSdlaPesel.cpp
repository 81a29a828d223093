/*
 * Checks a patient's insurance in e-WUŚ by PESEL and ties the answer to a patient record. Poczatek
 * resets the state and suggests a PESEL, Sprawdz asks the service and decides whether the answer
 * may be stored, and ZapiszSprawdzenie stores it. For a person not in the database, DopiszPrzed
 * asks the questions and DopiszWewnatrz then creates the patient. The steps share the kept answer,
 * the found key and the flags, so they must run in this order.
 */
#include "oEWUSdlaPesel.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

namespace qel {

namespace {

constexpr const char* kInnyPacjent = "Aktualnie obsługiwany jest inny pacjent";

} // namespace

// The system module, the visit object and its patient module are held by reference and must
// outlive this object. The clearing function may be empty, so it is tested before use.
TobjEWUSdlaPesel::TobjEWUSdlaPesel(TdmSystem& system, TobjDaneWizyty& objDaneWizyty, std::function<void()> wyczysc)
    : system_(system), FobjDaneWizyty(objDaneWizyty), FdmPacjenci(objDaneWizyty.dmPacjenci()),
      FWyczysc(std::move(wyczysc))
{
}

// The PESEL is suggested only if the loaded row really is the desk's patient; otherwise the result
// is empty.
std::string TobjEWUSdlaPesel::Poczatek()
{
    FPacjent = 0;
    FSprawdzonoEwus = false;
    FBrakPacjenta = false;
    FDoZapisu = false;
    TQelClientDataSet& p = FdmPacjenci.Pacjenci;
    if (FobjDaneWizyty.Pacjent() > 0 && p.Active() && !p.IsEmpty() &&
        p.FieldByName("KLUCZ").AsInteger() == FobjDaneWizyty.Pacjent())
        return Trim(p.FieldByName("PESEL").AsString());
    return {};
}

void TobjEWUSdlaPesel::DodajLinie(const std::string& linia)
{
    // The break goes before the line, so the text never ends in a stray one. Adding "" and then
    // "B" to "A" gives "A", a blank line and "B".
    if (!FWynik.empty())
        FWynik += "\n";
    FWynik += linia;
}

// The visit object and the patient module each keep a current patient, and both must point to the
// same one, since ZapiszEwus is given no key.
void TobjEWUSdlaPesel::UstawBiezacego(std::int64_t pacjent)
{
    FobjDaneWizyty.SetPacjent(pacjent);
    FdmPacjenci.SetKluczPacjenta(pacjent);
}

void TobjEWUSdlaPesel::Sprawdz(const std::string& wpisany, const TQelServiceLogin& konto)
{
    FWynik.clear();
    const std::string pesel = Trim(wpisany);
    if (!PoprawnyPesel(pesel, true))
        throw Error("Brak/błędny Pesel");
    std::string opis, blad;
    if (!FdmPacjenci.EWUSdlaPesel(konto.usr, konto.psw, konto.idntLek, pesel, opis, blad))
        throw Error(blad);
    // Kept for the later steps, so that saving does not depend on what the shared last answer
    // holds by then.
    FOdpowiedz = OstatniaOdpowiedzEWUS;
    // Trailing breaks are cut so that lines added by DodajLinie follow directly.
    while (!opis.empty() && (opis.back() == '\n' || opis.back() == '\r'))
        opis.pop_back();
    FWynik = opis;
    FPesel = pesel;

    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    // If several records share the PESEL, the one with the lowest key is taken.
    DataSetField* klucz = q.QuickExecSQL("SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE PESEL = ? ORDER BY KLUCZ", "KLUCZ",
                                         {Variant(pesel)});
    // Read before Close, because the field belongs to the query's dataset. 0 stands for no such
    // patient.
    FPacjent = klucz && !klucz->IsNull() ? klucz->AsInteger() : 0;
    q.Close();
    FSprawdzonoEwus = true;
    FBrakPacjenta = FPacjent == 0;

    FDoZapisu = false;
    if (FPacjent > 0) {
        const std::int64_t biezacy = FobjDaneWizyty.Pacjent();
        if (biezacy <= 0) {
            UstawBiezacego(FPacjent);
            FDoZapisu = true;
        } else if (biezacy == FPacjent) {
            if (FdmPacjenci.KluczPacjenta() != FPacjent)
                FdmPacjenci.SetKluczPacjenta(FPacjent);
            FDoZapisu = true;
        } else if (AskYesNoLines({kInnyPacjent, "Czy usunąć dane o bieżącym pacjencie aby zapamiętać komunikat e-WUŚ ?"})) {
            // The desk is cleared first; doing it after UstawBiezacego would risk wiping the
            // patient just set.
            if (FWyczysc)
                FWyczysc();
            UstawBiezacego(FPacjent);
            FDoZapisu = true;
        }
    }
}

void TobjEWUSdlaPesel::ZapiszOdpowiedz()
{
    // An answer without a check time is stored with the present time.
    FdmPacjenci.ZapiszEwus(FOdpowiedz.Status, FOdpowiedz.Ozn_rec, FOdpowiedz.Dane,
                           FOdpowiedz.CzasSprawdzenia > 0 ? FOdpowiedz.CzasSprawdzenia : Now());
}

void TobjEWUSdlaPesel::ZapiszSprawdzenie()
{
    if (FDoZapisu) {
        // Lowered before the write, so one check is stored at most once.
        FDoZapisu = false;
        ZapiszOdpowiedz();
        TQelClientDataSet& p = FdmPacjenci.Pacjenci;
        const std::string nazwisko = OdczytajKwarantanne(FOdpowiedz.Nazwisko).Nazwisko;
        // Case and outer spaces are ignored. A difference only adds a warning line, as the answer
        // is already stored by then.
        if (UpperCase(Trim(p.FieldByName("NAZWISKO").AsString())) != UpperCase(Trim(nazwisko)) ||
            UpperCase(Trim(p.FieldByName("IMIE").AsString())) != UpperCase(Trim(FOdpowiedz.Imie)))
            DodajLinie("Niezgodność imienia/nazwiska");
    } else if (FPacjent == 0) {
        DodajLinie("");
        DodajLinie("Brak danych pacjenta w systemie");
    }
}

// False means there is nothing to register or the user declined. Refusing to clear the desk, or
// having no clearing function, raises an error instead.
bool TobjEWUSdlaPesel::DopiszPrzed()
{
    if (!FSprawdzonoEwus || !FBrakPacjenta)
        return false;
    if (!AskYesNo("Czy zarejestrować pacjenta w systemie ?"))
        return false;
    if (!FWyczysc || !AskYesNoLines({kInnyPacjent, "Czy usunąć dane o bieżącym pacjencie ?"}))
        throw Error(kInnyPacjent);
    FWyczysc();
    return true;
}

// Key 0 starts a new patient row. It must be saved before the answer, which is stored for the
// module's current patient, and only then is the new key read and given to the visit.
void TobjEWUSdlaPesel::DopiszWewnatrz()
{
    FdmPacjenci.SetKluczPacjenta(0);
    TQelClientDataSet& p = FdmPacjenci.Pacjenci;
    p.FieldByName("NAZWISKO").SetAsString(OdczytajKwarantanne(FOdpowiedz.Nazwisko).Nazwisko);
    p.FieldByName("IMIE").SetAsString(FOdpowiedz.Imie);
    p.FieldByName("PESEL").SetAsString(FPesel);
    FdmPacjenci.PacjenciZapisz();
    ZapiszOdpowiedz();
    const std::int64_t klucz = FdmPacjenci.KluczPacjenta();
    FobjDaneWizyty.SetPacjent(klucz);
    FPacjent = klucz;
    // With the flag lowered, another DopiszPrzed returns false and the patient is not registered
    // twice.
    FBrakPacjenta = false;
    DodajLinie("");
    DodajLinie("Zarejestrowano pacjenta w systemie");
}

} // namespace qel
