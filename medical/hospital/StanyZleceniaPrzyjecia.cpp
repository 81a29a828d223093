/*
 * Works out the rights, the state flags and the date display of two order forms from plain values,
 * with no window involved. The rights and date functions only return a result; the two Ustaw
 * functions write into the caller's flags and also read states from them, so those states must be
 * set beforehand. The results are stored, not live: after an input changes, the function has to be
 * called again.
 */
#include "StanyZleceniaPrzyjecia.h"

namespace qel {

PrawaZleceniaPrzyjecia PrawaFormyZleceniaPrzyjecia(const std::string& AStan, const std::string& AGrupa)
{
    // Group "O" wins over any state: "IZBAPRZYJEC" with "O" gives the ward's rights here, while
    // the laboratory rule below tests that state first and gives the admission room's.
    if (AGrupa == "O")
        return {"ODDZIALY", "O"};
    if (AStan == "DOZODORLEKARSKI")
        return {"DOZODORY", "P"};
    if (AStan == "IZBAPRZYJEC")
        return {"IZBYPRZYJEC", "I"};
    if (AStan == "ODDZIAL")
        return {"ODDZIALY", "O"};
    // The group itself becomes the object kind; one other than "D" or "Z", say "X", gives an empty
    // tab and "X".
    if (AStan == "ZABIEGOWODIAGNOSTYCZNY")
        return {AGrupa == "D" ? "DIAGNOSTYKA" : AGrupa == "Z" ? "ZUZUZED" : "", AGrupa};
    return {"REJESTRACJA", "R"};
}

void UstawStanyZleceniaPrzyjecia(const DaneZleceniaPrzyjecia& ADane, FormStateFlags& AFlags)
{
    auto form = [&AFlags](const char* name, bool value) { AFlags.Set(StateSection::Form, name, value); };
    auto jest = [&AFlags](const char* name) { return AFlags.Get(StateSection::Form, name); };
    AFlags.Set(StateSection::System, "WIZYTADOSTEPNA", true);
    form("ANULOWANAWIZYTA", ADane.AnulowanaWizyta);
    form("ANULOWANEZLECENIE", ADane.AnulowaneZlecenie);
    form("WPORTALU", ADane.WPortalu > 0);
    form("ZNANYLEKARZ", ADane.ZnanyLekarz > 0);
    form("ZGRAFIKU", ADane.Dyzur > 0 && !ADane.PozaGrafikiem);
    form("BLOKADA", ADane.Blokada);
    form("CANEDIT", !ADane.Blokada && jest("ISDATA") && jest("ZLECENIEDOREALIZACJI") && jest("ZLECENIEZDOZODORU") &&
                        AFlags.Get(StateSection::User, "EDIT") && !ADane.AnulowanaWizyta &&
                        !ADane.AnulowaneZlecenie);
}

WidokDatyZlecenia WidokDaty(bool APozaGrafikiem, bool AZGrafiku)
{
    if (APozaGrafikiem)
        return {false, true, true};
    // Exactly one of the two date views is on: a scheduled order gives {false, true, false}, an
    // unscheduled one {true, false, false}.
    return {!AZGrafiku, AZGrafiku, false};
}

PrawaZleceniaPrzyjecia PrawaFormyZleceniaLab(const std::string& AStan, const std::string& AGrupa,
                                             bool ARejestracja, const std::string& ATypInstalacji)
{
    if (AStan == "IZBAPRZYJEC")
        return {"IZBYPRZYJEC", "I"};
    if (AStan == "ODDZIAL" || AGrupa == "O")
        return {"ODDZIALY", "O"};
    if (ARejestracja || ATypInstalacji == "R")
        return {"REJESTRACJA", "R"};
    return {"DOZODORY", "P"};
}

void UstawStanyZleceniaLab(bool ABlokada, bool ASaPochodne, bool AAnulowanaWizyta, bool AAnulowaneZlecenie,
                           FormStateFlags& AFlags)
{
    auto form = [&AFlags](const char* name, bool value) { AFlags.Set(StateSection::Form, name, value); };
    auto jest = [&AFlags](const char* name) { return AFlags.Get(StateSection::Form, name); };
    AFlags.Set(StateSection::System, "WIZYTADOSTEPNA", true);
    form("SAPOCHODNE", ASaPochodne);
    form("ANULOWANAWIZYTA", AAnulowanaWizyta);
    form("ANULOWANEZLECENIE", AAnulowaneZlecenie);
    const bool stale = !ABlokada && jest("ISDATA") && jest("ZLECENIEDOREALIZACJI") && jest("ZLECENIEZDOZODORU") &&
                       AFlags.Get(StateSection::User, "EDIT") && !AAnulowanaWizyta && !AAnulowaneZlecenie;
    // Derived orders alone separate the two flags: with them present and all else met,
    // CANEDITSTALE is true and CANEDIT false.
    form("CANEDITSTALE", stale);
    form("CANEDIT", stale && !ASaPochodne);
}

} // namespace qel
