/*
 * Turns the options chosen for a queue printout into texts and codes. The two condition functions
 * gather their parts through Dopisz, while the others map a kind of queue or an item index to a
 * fixed code or sort order. Nothing is stored between calls: the caller passes the current value
 * in where an unknown index has to keep it.
 */
#include "WarunkiKolejek.h"

#include "QelDates.h"

#include <vector>

namespace qel {

namespace {

void Dopisz(std::string& tekst, const std::string& czesc)
{
    // The separator goes in front of a part and only after earlier text, so skipped options leave
    // no stray commas.
    if (!tekst.empty())
        tekst += ", ";
    tekst += czesc;
}

} // namespace

std::string WarunekOkresu(const OkresKolejki& wystawione, const OkresKolejki& doRealizacji,
                          const OkresKolejki& rozliczone, const OkresKolejki& aktualne, const std::string& formatDaty)
{
    std::string tekst;
    // The order of this table is the order in print. With the first and last period ticked the
    // text reads "Wystawione w okresie od ... do ..., Aktualne w okresie od ... do ...".
    const std::vector<std::pair<const OkresKolejki*, const char*>> okresy = {
        {&wystawione, "Wystawione w okresie od "},
        {&doRealizacji, "Do realizacji w okresie od "},
        {&rozliczone, "Rozliczone w okresie od "},
        {&aktualne, "Aktualne w okresie od "},
    };
    for (const auto& [okres, opis] : okresy)
        if (okres->zaznaczony)
            Dopisz(tekst, opis + FormatDateTime(formatDaty, okres->od) + " do " +
                              FormatDateTime(formatDaty, okres->doDnia));
    return tekst;
}

std::string WarunekZakresu(const ZakresKolejki& z)
{
    std::string tekst;
    // The item of TypDozodoru counts for the clinic alone; for "SZP" it is ignored even when
    // filled.
    if (z.typ == "PRZ" && !z.typDozodoru.empty())
        Dopisz(tekst, z.typDozodoru);
    if (!z.stan.empty())
        Dopisz(tekst, z.stan);
    if (!z.przypadek.empty())
        Dopisz(tekst, z.przypadek);
    if (z.wCzasieUrlopu)
        Dopisz(tekst, "W czasie urlopu / choroby");
    if (z.kolejkiNFZ > 0)
        Dopisz(tekst, z.kolejkiNFZTekst);
    if (z.brakSkierowania)
        Dopisz(tekst, "Brak wymaganego skierowania ");
    if (z.pacjenciOnkologiczni)
        Dopisz(tekst, "Pacjenci z kartą onkologiczną");
    if (z.wielokrotneWidoczne)
        Dopisz(tekst, "Wielokrotne zapisy do kolejki NFZ");
    return tekst;
}

std::string TypKolejkiWydruku(const std::string& typ, int typDozodoru, const std::string& obecny)
{
    if (typ == "SZP")
        return "C";
    // The hospital has returned by now, so the index matters for the clinic only; -1 or 3 gives
    // obecny back unchanged.
    switch (typDozodoru) {
    case 0: return "B";
    case 1: return "G";
    case 2: return "A";
    default: return obecny;
    }
}

std::string PorzadekKolejki(const std::string& typ, int kolejnosc, const std::string& obecny)
{
    const std::string zaklad = typ == "SZP" ? "ZL.zlc_zaklad" : "ZL.wyk_zaklad";
    // The names ZL and P are table aliases that the query using this text has to declare.
    switch (kolejnosc) {
    case 0: return zaklad + ", ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki";
    case 1: return zaklad + ", ZL.Data, ZL.Rok, ZL.Nr_kolejki";
    case 2: return zaklad + ", ZL.Rok, ZL.Nr_kolejki, ZL.Na_kiedy";
    case 3: return "ZL.wyk_zaklad, P.Nazwisko, P.Imie, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki";
    default: return obecny;
    }
}

bool PokazWielokrotneZapisy(const std::string& stanKolejki, int kolejkiNFZ)
{
    return stanKolejki == "D" && kolejkiNFZ == 1;
}

std::string RodzajJednostkiKolejki(const std::string& typ, int typDozodoru)
{
    if (typ == "SZP")
        return "O";
    switch (typDozodoru) {
    case 0: return "P";
    case 1: return "D";
    case 2: return "Z";
    default: return " ";
    }
}

} // namespace qel
