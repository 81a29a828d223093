/*
 * Turns the choices made for the declaration statistics into checked age bounds, an order with its
 * sum keys, a printable condition text and the summed rows. The text and bound functions share no
 * state, and bounds that fail their check raise an Error. For the summing,
 * UtworzPodsumowanieDeklaracji has to give the dataset its fields before SumujDeklaracje fills it.
 * SumujDeklaracje takes its keys from GrupowanieZestawieniaDeklaracji and its description texts
 * from OpiszWierszPodsumowania. One grupowanie number selects all of these, so a new grouping
 * needs a case in both switches.
 */
#include "dZestawieniaDeklaracjiNFZ.h"

#include "QelDataSumDataSet.h"
#include "QelErrors.h"
#include "QelText.h"

#include <utility>
#include <vector>

namespace qel {

namespace {

// Reads one bound; 0 stands for "not filled". At most four digits are taken, so the value stays
// within 9999 and cannot overflow. "18" gives 1, then 1 * 10 + 8 = 18, while "-5" or "6 l" gives 0
// because of the character that is not a digit.
int Granica(const std::string& tekst)
{
    const std::string t = Trim(tekst);
    if (t.empty() || t.size() > 4)
        return 0;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

GraniceWiekuDeklaracji GraniceWiekuZTekstow(const std::array<std::string, 4>& teksty, const std::string& jednostka)
{
    std::array<int, 4> g{};
    for (std::size_t i = 0; i < 4; ++i)
        g[i] = Granica(teksty[i]);
    if (g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] == 0)
        throw Error(kBrakGrupyWiekowej);
    // Looks for a gap to the left of each filled bound. The texts "6", "", "40", "" give 6, 0, 40,
    // 0 and fail at i = 2, j = 1; 6, 18, 0, 0 passes because only the last groups are empty.
    for (std::size_t i = 1; i < 4; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (g[i] > 0 && g[j] == 0)
                throw Error(kGrupyOdLewej);
    GraniceWiekuDeklaracji w;
    w.Wiek6 = g[0];
    w.Wiek18 = g[1];
    w.Wiek40 = g[2];
    w.Wiek65 = g[3];
    if (Trim(jednostka) == "M")
        w.LWiek6.assign(1, 'M');
    return w;
}

// Order and Klucze name their leading fields in the same sequence, with DataUrodzenia in the order
// where the keys have GrupaWiekowa. A number outside 1 to 3 is treated as no grouping.
GrupowanieDeklaracji GrupowanieZestawieniaDeklaracji(int grupowanie)
{
    switch (grupowanie) {
    case 1:
        return {" DK.Lista, DK.Opiekun, DK.DataUrodzenia", "Lista;OsobyNazwImie;GrupaWiekowa"};
    case 2:
        return {" DK.Lista, DK.Placowka, DK.DataUrodzenia", "Lista;NazwaZakladu;GrupaWiekowa"};
    case 3:
        return {" DK.Lista, DK.Szkola_regon, DK.Szkola_typ, DK.Szkola_typ_plat, DK.DataUrodzenia",
                "Lista;Szkola_regon;Szkola_typ;Szkola_typ_plat;GrupaWiekowa"};
    default:
        return {" DK.Lista, DK.DataUrodzenia", "Lista;GrupaWiekowa"};
    }
}

std::string WarunekZakresuDeklaracji(const ZakresZestawieniaDeklaracji& z)
{
    std::vector<std::string> items;
    if (z.RodzajListy != "Wszystkie")
        items.push_back(z.RodzajListy);
    if (z.Aktualne) {
        items.emplace_back("aktualność : Aktualne");
        items.push_back("stan na: " + z.StanNa);
    } else {
        items.emplace_back(z.TylkoOstatnieWersje ? "aktualność : Tylko ostatnie wersje" : "aktualność : Wszystko");
    }
    if (z.Weryfikacja != "Wszystkie")
        items.push_back(z.Weryfikacja);
    items.push_back(z.Status);
    // The month is shown only together with a year, so an empty Rok drops both.
    if (!z.Rok.empty())
        items.push_back(z.Miesiac + " " + z.Rok);
    items.push_back(z.Opiekun);
    items.push_back(z.Placowka);
    if (z.ListaSzkolna) {
        if (!Trim(z.Regon).empty() || !Trim(z.Szkola).empty())
            items.push_back(Trim(z.Regon + " " + z.Szkola));
        items.push_back(z.TypMEN);
        items.push_back(z.TypNFZ);
        if (z.RegonSpozaWykazu)
            items.emplace_back("REGON szkoły spoza wykazu szkół");
    }
    std::string text;
    for (const std::string& item : items) {
        // Skipping blank items before the separator is added keeps the text free of a leading or
        // doubled ", ".
        if (Trim(item).empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += item;
    }
    return text;
}

OpisWierszaPodsumowania OpiszWierszPodsumowania(int grupowanie, const std::string& lista, const std::string& osoba,
                                                const std::string& zaklad, const std::string& regon,
                                                const std::string& szkola, int nrGrupyWiekowej)
{
    OpisWierszaPodsumowania w;
    switch (grupowanie) {
    case 1:
        w.OpisObiektu = osoba;
        break;
    case 2:
        w.OpisObiektu = zaklad;
        break;
    case 3:
        w.OpisObiektu = regon + " : " + szkola;
        break;
    default:
        w.OpisObiektu = "Wszyscy opiekunowie";
    }
    // Key extends Poziom1, so rows of one list and object stay together when sorted by Key. List
    // "L" without grouping and age group 3 gives "L|Wszyscy opiekunowie" and "L|Wszyscy
    // opiekunowie|3".
    w.Poziom1 = lista + "|" + w.OpisObiektu;
    w.Key = w.Poziom1 + "|" + std::to_string(nrGrupyWiekowej);
    return w;
}

void UtworzPodsumowanieDeklaracji(TQelDataSumDataSet& d)
{
    d.Name = "PodsumowanieDeklaracji";
    for (const auto& [name, size] :
         {std::pair{"Key", 200}, std::pair{"Poziom1", 200}, std::pair{"NAZWAZAKLADU", 100},
          std::pair{"SZKOLA_REGON", 14}, std::pair{"SZKOLA_TYP", 5}, std::pair{"SZKOLA_TYP_PLAT", 3},
          std::pair{"OSOBYNAZWIMIE", 50}, std::pair{"LISTA", 1}, std::pair{"OpisListy", 20},
          std::pair{"NrGrupyWiekowej", 1}, std::pair{"GrupaWiekowa", 100}, std::pair{"OpisObiektu", 200}})
        d.AddField(name, TFieldType::ftString, size);
    d.AddField("Ilosc", TFieldType::ftInteger);
    d.AddField("Szkoly_pelny_typ", TFieldType::ftString, 15);
}

void SumujDeklaracje(TQelDataSumDataSet& d, TQelClientDataSet& wykaz, int grupowanie)
{
    // A field the list does not have reads as an empty text instead of failing.
    auto text = [](TQelClientDataSet& ds, const char* name) {
        const DataSetField* f = ds.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    // The handler stays in the dataset after this function returns, so it captures grupowanie and
    // text by value. It has to be set before QelCalculateSum, which does the summing.
    d.OnQelSumAppend = [grupowanie, text](TQelDataSumDataSet& row, TQelClientDataSet& source) {
        const std::string grupa = text(source, "NrGrupyWiekowej");
        // The age group is a single character: "3" becomes 3 by subtracting '0', and an empty text
        // becomes 0.
        const OpisWierszaPodsumowania w = OpiszWierszPodsumowania(
            grupowanie, text(source, "LISTA"), text(source, "OSOBYNAZWIMIE"), text(source, "NAZWAZAKLADU"),
            text(source, "SZKOLA_REGON"), text(source, "SZKOLA_NAZWA"), grupa.empty() ? 0 : grupa[0] - '0');
        row.FieldByName("OpisObiektu").SetAsString(w.OpisObiektu);
        row.FieldByName("Poziom1").SetAsString(w.Poziom1);
        row.FieldByName("Key").SetAsString(w.Key);
        if (grupowanie == 3)
            row.FieldByName("Szkoly_pelny_typ")
                .SetAsString(text(source, "SZKOLA_TYP") + " " + text(source, "SZKOLA_TYP_PLAT"));
    };
    d.QelCalculateSum(true, false, GrupowanieZestawieniaDeklaracji(grupowanie).Klucze, "Ilosc", "", &wykaz);
    // Printed by list, object and age group.
    d.SetIndexFieldNames("Key");
    d.First();
}

} // namespace qel
