/*
 * Works on the current row of the exchange's WykazDek and turns it into changes of the clinic's
 * own records. Pobierz fills that dataset one page at a time and Szczegoly completes a row; both
 * end in ZmianaWiersza, which reopens the patient's declarations and the unit list. The state
 * queries read the dataset at each call instead of keeping copies, so they follow whatever row is
 * current. Akceptuj and Odmow write the new Status into the row only after P1 has answered with
 * success, and Akceptuj also needs a unit chosen beforehand.
 */
#include "oE_deklaracje.h"

#include "QelContact.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dDeklaracjeNFZ.h"
#include "dE_deklaracje.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace {

// The length in characters of UTF-8 text.
std::size_t Znaki(const std::string& s)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a letter of two bytes
    // counts once: "ból" has four bytes and gives 3.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The characters of UTF-8 text from the one at `od` (0-based) on.
std::string OdZnaku(const std::string& s, std::size_t od)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        // The comparison uses n before the increment, so the cut falls on the first byte of
        // character `od` and never splits a letter: from 7 on, "90-001 Łódź" gives "Łódź".
        if (n++ == od)
            return s.substr(i);
    }
    // Text with no more than `od` characters has nothing left and gives an empty string.
    return {};
}

// The counterpart of OdZnaku: the first `ile` characters, cut just before the lead byte of the
// next one. With 6, "90-001 Łódź" gives "90-001"; shorter text comes back whole.
std::string DoZnaku(const std::string& s, std::size_t ile)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        if (n++ == ile)
            return s.substr(0, i);
    }
    return s;
}

} // namespace

std::string PowodOdmowyDeklaracji(const std::string& powod)
{
    const std::string t = Trim(powod);
    const std::size_t n = Znaki(t);
    // The limits count characters after trimming, not bytes: "żółć" takes eight bytes but is four
    // characters, so it is refused.
    if (n < 5 || n > 500)
        throw Error(kPowodOdmowyDeklaracji);
    return t;
}

std::string PlecZPeselu(const std::string& pesel)
{
    const std::string p = Trim(pesel);
    // The length test comes first because it keeps p[9] inside the string. A tenth digit of 4
    // gives "K" and 5 gives "M"; a short, empty or non-numeric PESEL falls through to "M" without
    // an error.
    if (p.size() >= 10 && p[9] >= '0' && p[9] <= '9' && (p[9] - '0') % 2 == 0)
        return "K";
    return "M";
}

TobjE_deklaracje::TobjE_deklaracje(TdmSystem& system, TdmE_deklaracje& wymiana, TdmDeklaracjeNFZ& deklaracje,
                                   std::function<TDateTime()> dzis)
    : system_(system), FWymiana(wymiana), FDeklaracje(deklaracje), FDzis(std::move(dzis))
{
}

// Either clock may carry a time of day; DateOf drops it, so DeklaracjeNFZOtworz gets a whole day.
TDateTime TobjE_deklaracje::Dzis() const { return DateOf(FDzis ? FDzis() : Now()); }

// --- states ------------------------------------------------------------------------------------

bool TobjE_deklaracje::JestDeklaracja() const { return FWymiana.WykazDek.Active() && !FWymiana.WykazDek.IsEmpty(); }

bool TobjE_deklaracje::Odczytano() const
{
    // JestDeklaracja goes first so that no field is read from a closed or empty dataset; the other
    // row queries rely on the same short circuit.
    return JestDeklaracja() && FWymiana.WykazDek.FieldByName("Odczytano").AsBoolean();
}

bool TobjE_deklaracje::JestPesel() const
{
    return JestDeklaracja() && !Trim(FWymiana.WykazDek.FieldByName("PacPesel").AsString()).empty();
}

std::int64_t TobjE_deklaracje::Pacjent() const
{
    // The 0 without a row lets JestSystemPac test the key alone.
    return JestDeklaracja() ? FWymiana.WykazDek.FieldByName("KluczPacjenta").AsInteger() : 0;
}

bool TobjE_deklaracje::JestSystemPac() const { return Pacjent() > 0; }

bool TobjE_deklaracje::JestPracownik() const
{
    return JestDeklaracja() && FWymiana.WykazDek.FieldByName("KluczPrac").AsInteger() > 0;
}

bool TobjE_deklaracje::Wystawiona() const
{
    return JestDeklaracja() && FWymiana.WykazDek.FieldByName("Status").AsString() == "WYSTAWIONA";
}

bool TobjE_deklaracje::JestAktualnaDeklaracja() const
{
    return FDeklaracje.DeklaracjeNFZ.Active() && !FDeklaracje.DeklaracjeNFZ.IsEmpty();
}

std::string TobjE_deklaracje::Lista() const
{
    return JestDeklaracja() ? ListaTypuDeklaracji(FWymiana.WykazDek.FieldByName("Typ").AsString()) : "L";
}

// --- the page ----------------------------------------------------------------------------------

void TobjE_deklaracje::ZmianaFiltrow()
{
    FEtykieta.clear();
    FStrona = 1;
    FMaksStron = 1;
    // Makes the next Pobierz take the counts again; until then the page range stays at 1 of 1.
    FZmienioneFiltry = true;
}

int TobjE_deklaracje::UstawStrone(int strona)
{
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross. With four pages, 9 becomes 4 and 0 becomes 1.
    FStrona = std::clamp(strona, 1, std::max(1, FMaksStron));
    return FStrona;
}

bool TobjE_deklaracje::Pobierz(TDateTime od, TDateTime doDnia, int typ, int status)
{
    // The choosers' 0 for "all" is sent as -1, and the page counted from 1 is sent counted from 0,
    // so page 3 goes out as 2. An unticked date stays 0.
    if (!FWymiana.OdczytWykazuDeklaracji(od > 0 ? DateOf(od) : 0, doDnia > 0 ? DateOf(doDnia) : 0, typ - 1, status - 1,
                                         "", "", kRozmiarStronyDeklaracji, FStrona - 1))
        throw Error(FWymiana.OstatniBlad());
    const bool wiersze = JestDeklaracja();
    if (wiersze) {
        // The counts are taken only on the first fetch after a filter change; turning pages keeps
        // the label and the maximum.
        if (FZmienioneFiltry) {
            FMaksStron = std::max(1, FWymiana.WyszukanoStron());
            FEtykieta = kWyszukanoPozycji + std::to_string(FWymiana.WyszukanoIlosc()) + kWyszukanoStron +
                        std::to_string(FWymiana.WyszukanoStron()) + ")";
        }
    } else {
        FEtykieta.clear();
    }
    // A failed fetch throws before this point, so the flag survives and the next attempt still
    // takes the counts.
    FZmienioneFiltry = false;
    ZmianaWiersza();
    return wiersze;
}

// --- the row -----------------------------------------------------------------------------------

void TobjE_deklaracje::Szczegoly()
{
    if (!FWymiana.SzczegolyDeklaracji())
        throw Error(FWymiana.OstatniBlad());
    ZmianaWiersza();
}

void TobjE_deklaracje::ZmianaWiersza()
{
    // The previous row's data goes before the early return; otherwise a row without a patient
    // could keep the unit chosen for another one.
    FDeklaracje.DeklaracjeNFZWyczysc();
    FPlacowki.clear();
    FPlacowka = 0;
    if (!Odczytano() || !JestSystemPac())
        return;
    FDeklaracje.DeklaracjeNFZOtworz(Pacjent(), Lista(), Dzis());
    FPlacowki = FDeklaracje.PlacowkiPOZ(Lista());
    // With several units FPlacowka stays 0, and Akceptuj refuses until WybierzPlacowke is called.
    if (FPlacowki.size() == 1)
        FPlacowka = FPlacowki.front().first;
}

void TobjE_deklaracje::WybranoPacjenta(std::int64_t pacjent)
{
    if (!JestDeklaracja() || pacjent <= 0)
        return;
    TQelClientDataSet& w = FWymiana.WykazDek;
    w.Edit();
    w.FieldByName("KluczPacjenta").SetAsInteger(pacjent);
    w.Post();
    ZmianaWiersza();
}

std::int64_t TobjE_deklaracje::UtworzPacjenta()
{
    if (!JestDeklaracja())
        throw Error("Brak danych");
    TQelClientDataSet& w = FWymiana.WykazDek;
    TdmPacjenci p(system_);
    p.SynchronizacjaTelefonow = true;
    std::int64_t klucz = 0;
    try {
        // Key 0 stands for a new patient; the real key is known only after PacjenciZapisz.
        p.SetKluczPacjenta(0);
        TQelClientDataSet& n = p.Pacjenci;
        const std::string pesel = Trim(w.FieldByName("PacPesel").AsString());
        const std::string kodMiejsc = w.FieldByName("PacKodMiejsc").AsString();
        n.FieldByName("NAZWISKO").SetAsString(w.FieldByName("PacNazwisko").AsString());
        n.FieldByName("IMIE").SetAsString(w.FieldByName("PacImie").AsString());
        n.FieldByName("PESEL").SetAsString(pesel);
        n.FieldByName("PLEC").SetAsString(PlecZPeselu(pesel));
        // PacKodMiejsc holds postal code and town in one text: characters 0 to 5 are the code,
        // character 6 is the separator and the town starts at 7.
        n.FieldByName("ADRKODPOCZTOWY").SetAsString(Trim(DoZnaku(kodMiejsc, 6)));
        n.FieldByName("ADRMIEJSCOWOSC").SetAsString(Trim(OdZnaku(kodMiejsc, 7)));
        n.FieldByName("ADRULICA").SetAsString(w.FieldByName("PacUlica").AsString());
        n.FieldByName("ADRDOM").SetAsString(w.FieldByName("PacDomLokal").AsString());
        n.FieldByName("ADRMAIL").SetAsString(w.FieldByName("PacMail").AsString());
        n.FieldByName("KASACHORYCH").SetAsString(w.FieldByName("NFZ").AsString());
        if (!Trim(w.FieldByName("PacRodowe").AsString()).empty()) {
            p.PacjenciMemo.Edit();
            p.PacjenciMemo.FieldByName("NazwiskoPanienskie").SetAsString(w.FieldByName("PacRodowe").AsString());
        }
        p.PacjenciZapisz();
        klucz = p.KluczPacjenta();
        const std::string telefon = Trim(w.FieldByName("PacTelefon").AsString());
        // A text that is not a phone number is left out and does not stop the registration.
        if (IsPhoneNumber(telefon)) {
            p.PodlaczTelefonyPacjenta();
            p.TelefonyPacjenta.Append();
            p.TelefonyPacjenta.FieldByName("TELEFON").SetAsString(telefon);
            p.TelefonyPacjenta.Post();
        }
    } catch (...) {
        p.PacjenciAnuluj();
        throw;
    }
    // The row gets the key only after every write has succeeded, so a failure leaves it without a
    // patient link.
    w.Edit();
    w.FieldByName("KluczPacjenta").SetAsInteger(klucz);
    w.Post();
    ZmianaWiersza();
    return klucz;
}

// --- the decision ------------------------------------------------------------------------------

std::string TobjE_deklaracje::PytanieAkceptacji() const
{
    if (FPlacowka <= 0)
        throw Error(kBrakPlacowkiDeklaracji);
    if (JestAktualnaDeklaracja())
        return "UWAGA\nPacjent posiada aktualną deklarację\nczy zaakceptować nową deklarację pacjenta ?";
    return "Czy zaakceptować deklarację pacjenta ?";
}

void TobjE_deklaracje::Akceptuj()
{
    if (FPlacowka <= 0)
        throw Error(kBrakPlacowkiDeklaracji);
    TQelClientDataSet& w = FWymiana.WykazDek;
    std::pair<std::int64_t, std::int64_t> poprzednia{0, 0};
    // The old number and version are copied now because DeklaracjeNFZNowa works on the same
    // dataset. The pair 0, 0 means there is no declaration to end.
    if (JestAktualnaDeklaracja())
        poprzednia = {FDeklaracje.DeklaracjeNFZ.FieldByName("NUMER").AsInteger(),
                      FDeklaracje.DeklaracjeNFZ.FieldByName("WERSJA").AsInteger()};
    const std::string lista = Lista();
    const int typListy = lista == "P" ? 2 : lista == "O" ? 3 : 1;
    TdmPacjenci p(system_);
    p.SetKluczPacjenta(Pacjent());
    // The module is lent the local patient dataset, which dies with this method, so the old
    // pointer is put back on both ways out.
    TQelClientDataSet* dawni = FDeklaracje.Pacjenci;
    FDeklaracje.Pacjenci = &p.Pacjenci;
    try {
        // P1 is asked inside the transaction: the new declaration and the
        // end of the previous one are kept only when P1 has accepted.
        system_.RunTransaction([&] {
            FDeklaracje.DeklaracjeNFZNowa(p.Pacjenci, typListy);
            TQelClientDataSet& d = FDeklaracje.DeklaracjeNFZ;
            d.FieldByName("LISTA").SetAsString(lista);
            d.FieldByName("OPIEKUN").SetAsInteger(w.FieldByName("KluczPrac").AsInteger());
            d.FieldByName("PLACOWKA").SetAsInteger(FPlacowka);
            d.FieldByName("EDEKLARACJA").SetAsString(w.FieldByName("Numer").AsString());
            FDeklaracje.DeklaracjeNFZZapisz(poprzednia);
            if (!FWymiana.AkceptacjaDeklaracji())
                throw Error(FWymiana.OstatniBlad());
        });
    } catch (...) {
        FDeklaracje.Pacjenci = dawni;
        // A new record that was never posted is cancelled before the dataset is opened again.
        if (FDeklaracje.DeklaracjeNFZ.State() != TDataSetState::dsBrowse && FDeklaracje.DeklaracjeNFZ.Active())
            FDeklaracje.DeklaracjeNFZ.Cancel();
        // Brings back the patient's real declarations. It also resets the unit, so with several
        // units the user has to choose again before another attempt.
        ZmianaWiersza();
        throw;
    }
    FDeklaracje.Pacjenci = dawni;
    w.Edit();
    w.FieldByName("Status").SetAsString("ZAAKCEPTOWANA");
    w.Post();
    ZmianaWiersza();
}

std::string TobjE_deklaracje::PytanieOdmowy(const std::string& powod) const
{
    // Called only for its exception; Odmow checks the text again and sends the trimmed form.
    PowodOdmowyDeklaracji(powod);
    return "Czy odmówić akceptacji deklaracji pacjenta ?";
}

void TobjE_deklaracje::Odmow(const std::string& powod)
{
    const std::string t = PowodOdmowyDeklaracji(powod);
    if (!FWymiana.OdmowaAkceptacjaDeklaracji(t))
        throw Error(FWymiana.OstatniBlad());
    TQelClientDataSet& w = FWymiana.WykazDek;
    w.Edit();
    w.FieldByName("Status").SetAsString("ANULOWANA");
    w.Post();
}

} // namespace qel
