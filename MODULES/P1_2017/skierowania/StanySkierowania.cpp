/*
 * Derives form flags and access rights from plain values, with no window involved. The order row
 * is first copied into DaneStanuSkierowania, the caller adds what it knows of the visit and the
 * document, and the flags are then computed from that copy. The rights functions map the visit's
 * state text and unit group to a rights entry by the first matching branch.
 */
#include "StanySkierowania.h"

#include "QelFieldValues.h"

namespace qel {

// Fills the five order texts and leaves the four bool members alone, so the caller sets those
// separately.
void DaneStanuSkierowania::ZZlecenia(TQelClientDataSet* zlecenia)
{
    auto tekst = [zlecenia](const char* pole) { return TrimmedTextIfPresent(zlecenia, pole); };
    Anulowano = tekst("ANULOWANO");
    P1Klucz = tekst("P1_KLUCZ");
    P1IdZadania = tekst("P1_ID_ZADANIA");
    P1Status = tekst("P1_STATUS");
    P1Rodzaj = tekst("P1_RODZAJ");
}

void UstawStanySkierowania(const DaneStanuSkierowania& d, FormStateFlags& flags)
{
    auto set = [&flags](const char* name, bool value) { flags.Set(StateSection::Form, name, value); };
    auto get = [&flags](const char* name) { return flags.Get(StateSection::Form, name); };
    flags.Set(StateSection::System, "WIZYTADOSTEPNA", d.WizytaDostepna);
    set("P1", true);
    set("BLOKADA", d.Blokada);
    set("ANULOWANAWIZYTA", d.WizytaAnulowana);
    set("ANULOWANEZLECENIE", d.Anulowano == "T");
    set("WYSLANEDOP1", !d.P1Klucz.empty() || !d.P1IdZadania.empty());
    set("OCZEKUJACEWP1", !d.P1IdZadania.empty());
    set("ZREALIZOWANEWP1", d.P1Status == "ZREALIZOWANE");
    set("U_REALIZATORA", d.P1Status == "U_REALIZATORA");
    set("P1_ERROR", d.P1Status == kBladWysylkiSkierowania);
    set("P1_ANULOWANE", d.P1Status == "ANULOWANE");
    set("P1_SPC", d.P1Rodzaj == "SPC");
    set("P1_DGN", d.P1Rodzaj == "DGN");
    set("P1_SZP", d.P1Rodzaj == "SZP");
    set("P1_JEST", d.JestDokument);
    // Reads back flags set just above, so it has to stay below them. An order with a P1IdZadania
    // but no P1Klucz already counts as WYSLANEDOP1: CANEDIT goes off while CANEDIT_SWIAD can stay
    // on.
    const bool swiad = !d.Blokada && get("ISDATA") && flags.Get(StateSection::User, "EDIT") &&
                       get("ZLECENIEZDOZODORU") && d.WizytaDostepna && !get("ANULOWANAWIZYTA") &&
                       !get("ANULOWANEZLECENIE");
    set("CANEDIT_SWIAD", swiad);
    set("CANEDIT", swiad && !get("WYSLANEDOP1") && !get("P1_ERROR"));
}

void UstawStanySkierowaniaZP1(bool jestDokument, const std::string& p1Rodzaj, const std::string& stan,
                              FormStateFlags& flags)
{
    flags.Set(StateSection::Form, "P1_JEST", jestDokument);
    flags.Set(StateSection::Form, "REALIZACJA", p1Rodzaj == "P1_RL");
    flags.Set(StateSection::Form, "OBSLUGIWANE", stan == "O");
}

// The order of the tests matters: "IZBAPRZYJEC" with group "O" gives IZBYPRZYJEC and type "I", not
// the ward's rights. With odebrane false, "REJESTRACJAPRZYCHODNI" in group "P" keeps the DOZODORY
// default.
PrawaFormy PrawaFormySkierowania(const std::string& stan, const std::string& grupa, bool odebrane)
{
    PrawaFormy p{"DOZODORY", "WIZYTY", "P", ""};
    if (stan == "IZBAPRZYJEC")
        p = {"IZBYPRZYJEC", "WIZYTY", "I", ""};
    else if (stan == "ODDZIAL" || grupa == "O")
        p = {"ODDZIALY", "WIZYTY", "O", ""};
    else if (odebrane && stan == "REJESTRACJAPRZYCHODNI")
        p = {"REJESTRACJA", "WIZYTY", "R", ""};
    else if (odebrane && stan == "ZABIEGOWODIAGNOSTYCZNY")
        p = {grupa == "D" ? "DIAGNOSTYKA" : grupa == "Z" ? "ZUZUZED" : "", "WIZYTY", grupa, ""};
    return p;
}

PrawaFormy PrawaWydrukuP1(bool zObiektem, const std::string& stan, const std::string& grupa)
{
    PrawaFormy p{"DOZODORY", "PRNDOZODOR", "P", "NOT"};
    if (!zObiektem)
        return p;
    // Matters for states that match no branch; the branches replace the whole of p and bring their
    // own "SEEK".
    p.Domyslne = "SEEK";
    if (stan == "IZBAPRZYJEC")
        p = {"IZBYPRZYJEC", "PRNIZBA", "I", "SEEK"};
    else if (stan == "ODDZIAL" || grupa == "O")
        p = {"ODDZIALY", "PRNODDZIAL", "O", "SEEK"};
    else if (stan == "REJESTRACJAPRZYCHODNI")
        p = {"MEDYCYNA", "PRNREJESTRACJA", "R", "SEEK"};
    else if (stan == "ZABIEGOWODIAGNOSTYCZNY")
        p = {grupa == "D" ? "DIAGNOSTYKA" : grupa == "Z" ? "ZUZUZED" : "", "PRNDOZODOR", grupa, "SEEK"};
    return p;
}

} // namespace qel
