#include "dZestawieniaDeklaracjiNFZ.h"

#include "QelErrors.h"
#include "QelText.h"

#include <vector>

namespace qel {

namespace {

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
    w.Poziom1 = lista + "|" + w.OpisObiektu;
    w.Key = w.Poziom1 + "|" + std::to_string(nrGrupyWiekowej);
    return w;
}

} // namespace qel
