// The built-in layouts of the hospital stay's order printouts: the referral
// to the laboratory with the tests of each order, the order with its
// procedures, the referrals (one layout, each with its title) and the
// enteral-feeding plan of one order.
#include "UkladySzpitalnejHistorii.h"

#include "UkladySzpitalaElementy.h"

#include <map>

namespace qel {

namespace {

using namespace uklady_szpitala;

// The titles of the referrals, one layout for all.
const std::map<std::string, std::string>& TytulySkierowan()
{
    static const std::map<std::string, std::string> tytuly = {
        {"SKS", "SKIEROWANIE DO SPECJALISTY"},
        {"KS1", "e-SKIEROWANIE DO SPECJALISTY"},
        {"SKD", "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ"},
        {"KD1", "e-SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ"},
        {"SKH", "SKIEROWANIE DO SZPITALA"},
        {"KH1", "e-SKIEROWANIE DO SZPITALA"},
        {"DRH", "SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM"},
    };
    return tytuly;
}

// The frame of every order printout: the owner, the title, the patient and
// the orders chosen ([WarunekOkresu], empty for one given order).
json SzkieletZlecen(const std::string& nazwa, const std::string& tytul, std::vector<std::string> zbiory, json& tytulowe)
{
    zbiory.insert(zbiory.begin(), {"Pacjent", "Zlecenia", "Właściciel"});
    json j = Szkielet(nazwa, std::move(zbiory));
    j["variables"] = {{"WarunekOkresu", ""}};
    tytulowe = json::array();
    tytulowe.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    tytulowe.push_back(Srodek(tytul, 6, 12));
    Pacjent(tytulowe, 16);
    tytulowe.push_back(Tekst("Zlecenia : [WarunekOkresu]", 0, 27, 190, 5));
    return j;
}

// The head of each order: when, where it was issued and who carries it out.
json GlowaZlecenia()
{
    return json::array({Pogrubiony("Zlecenie z dnia [Zlecenia.DATA|dt]   [Zlecenia.OpisTypu]", 0, 2, 190),
                        Tekst("Wystawiono w : [Zlecenia.NazwaZakladu]", 0, 7, 95, 5),
                        Tekst("Wykonuje : [Zlecenia.wyk_NazwaZakladu]", 95, 7, 95, 5)});
}

json Podpis(double y)
{
    return Tekst("podpis lekarza", 120, y, 70, 5, {{"align", "center"}});
}

// An order printout whose orders each list their rows: the head of the
// order, `przed` below it, then the sub-report `podraport` over `zbior` (its
// `wiersz` objects, `naglowek` above them when given).
std::string UkladZWierszami(const std::string& nazwa, const std::string& tytul, const std::string& zbior,
                            const std::string& podraport, json wiersz, json przed, double wysokosc,
                            json naglowek = nullptr)
{
    json o;
    json j = SzkieletZlecen(nazwa, tytul, {zbior}, o);
    j["bands"]["title"] = Pasmo(34, o);
    json wiersze = {{"name", podraport}, {"dataset", zbior}, {"height", 5}, {"objects", std::move(wiersz)}};
    if (!naglowek.is_null())
        wiersze["header"] = std::move(naglowek);
    json glowa = GlowaZlecenia();
    for (json& p : przed)
        glowa.push_back(std::move(p));
    j["bands"]["masterData"] = {{"dataset", "Zlecenia"}, {"height", wysokosc}, {"objects", std::move(glowa)},
                                {"subReports", json::array({std::move(wiersze)})}};
    j["bands"]["summary"] = Pasmo(20, json::array({Podpis(12)}));
    return j.dump(1);
}

std::string UkladWLB()
{
    return UkladZWierszami("Skierowanie do laboratorium", "SKIEROWANIE DO LABORATORIUM", "SkladnikiZlecLabor",
                           "Skladniki",
                           json::array({Tekst("[LINE]. [SkladnikiZlecLabor.IdentProc] [SkladnikiZlecLabor.NazwaProc]",
                                              4, 0, 186, 5)}),
                           json::array({Tekst("Proszę o wykonanie badań :", 0, 12, 190, 5)}), 18);
}

std::string UkladWZL()
{
    return UkladZWierszami("Wydruk zlecenia / skierowania", "ZLECENIE", "ProceduryZlecenia", "Procedury",
                           json::array({Tekst("[LINE]. [ProceduryZlecenia.MKPM] [ProceduryZlecenia.OpisProcedury]",
                                              4, 0, 186, 5)}),
                           json::array({Opis("Uwagi : [Zlecenia.UWAGI]", 12, 5)}), 18);
}

std::string UkladSkierowania(const std::string& kod, const std::string& tytul)
{
    json o;
    std::string nazwa;
    for (const RodzajWydrukuSzpitala& r : RodzajeWydrukuSzpitala())
        if (r.Kod == kod)
            nazwa = r.Nazwa;
    json j = SzkieletZlecen(nazwa, tytul, {"ZleceniaMemo"}, o);
    j["bands"]["title"] = Pasmo(34, o);
    json glowa = GlowaZlecenia();
    glowa.push_back(Tekst("Rozpoznanie : [Zlecenia.CHOROBA] [Zlecenia.OpisChoroby]", 0, 12, 190, 5));
    glowa.push_back(Opis("Uwagi : [Zlecenia.UWAGI]", 17, 5));
    glowa.push_back(Podpis(26));
    j["bands"]["masterData"] = {{"dataset", "Zlecenia"}, {"height", 34}, {"objects", glowa}};
    return j.dump(1);
}

std::string UkladLDJ()
{
    const char* kol[] = {"Doba", "Czas", "Preparat", "Szybkość", "Objętość", "Uwagi"};
    const char* pola[] = {"DOBA", "CZAS", "PREPARAT", "SZYBKOSC", "OBJETOSC", "UWAGI"};
    const double x[] = {0, 15, 40, 95, 120, 140}, szer[] = {15, 25, 55, 25, 20, 50};
    json naglowek = json::array(), wiersz = json::array();
    for (int i = 0; i < 6; ++i) {
        naglowek.push_back(Pogrubiony(kol[i], x[i], 0, szer[i]));
        wiersz.push_back(Tekst(std::string("[LeczDojelit.") + pola[i] + "]", x[i], 0, szer[i], 5));
    }
    return UkladZWierszami("Plan dojelitowego leczenia żywieniowego", "PLAN DOJELITOWEGO LECZENIA ŻYWIENIOWEGO",
                           "LeczDojelit", "LeczDojelit", std::move(wiersz), json::array(), 12,
                           Pasmo(6, std::move(naglowek)));
}

} // namespace

bool WydrukZlecenSzpitala(const std::string& kod)
{
    return kod == "WLB" || kod == "WZL" || kod == "LDJ" || TytulySkierowan().count(kod) > 0;
}

std::string UkladZlecenSzpitala(const std::string& kod)
{
    if (kod == "WLB")
        return UkladWLB();
    if (kod == "WZL")
        return UkladWZL();
    if (kod == "LDJ")
        return UkladLDJ();
    const auto t = TytulySkierowan().find(kod);
    return t == TytulySkierowan().end() ? std::string() : UkladSkierowania(kod, t->second);
}

} // namespace qel
