/*
 * Holds the decision rules for sick-leave certificates as functions of their arguments, with no
 * state kept between calls. One part turns a snapshot of the form into named flags, looked up
 * later by name. Another prepares certificates: the retroactive test decides the split into
 * periods, and a correction gets its case number from the current or previous one. The rest maps
 * ZUS validation results to a status, where "O" is a warning and "B" an error.
 */
#include "StanyZwolnien.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "zus_2021.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qel {

namespace {

bool W(int przypadek, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), przypadek) != lista.end();
}

std::string CzasHHnnss(TDateTime odstep)
{
    // TDateTime counts days, so 86400 turns it into seconds, rounded to hide floating-point error.
    // A negative interval becomes 0. Hours do not wrap at 24: 1.5 days gives 36:00:00.
    long long sekundy = std::llround(std::max(0.0, odstep) * 86400.0);
    const long long h = sekundy / 3600;
    sekundy %= 3600;
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%02lld:%02lld:%02lld", h, sekundy / 60, sekundy % 60);
    return tekst;
}

} // namespace

// An unknown name reads as false, just like a flag that is off, so a misspelt name raises nothing.
bool StanyZwolnien::Stan(const std::string& nazwa) const
{
    for (const auto& [n, wartosc] : formy)
        if (n == nazwa)
            return wartosc;
    return false;
}

StanyZwolnien StanyFormyZwolnien(const WejscieStanowZwolnien& we)
{
    const auto& z = we.zwolnienie;
    const bool jest = z.jest;
    const bool alternatywny = jest && z.tryb == "A";
    const bool saPlatnicy = jest && we.platnik.jest;
    const bool wyslano = jest && z.wyslanoDoZus;
    const bool saDaneWysylki = jest && z.saDaneWysylki;
    const bool doBledow = jest && z.obslugaBledow == "T";
    // Without a certificate the case is 0, which is in none of the lists below.
    const int p = jest ? z.przypadek : 0;
    // Two separate ways in: a certificate already sent, with payer data, in case 1, 3 or 4 and
    // outside mode "A"; or one in mode "A" handed to error handling that has no sending data yet.
    // A sent certificate in case 5 does not qualify.
    const bool doAnulowania = (saPlatnicy && wyslano && W(p, {1, 3, 4}) && !alternatywny) ||
                              (jest && !saDaneWysylki && alternatywny && doBledow);
    StanyZwolnien s;
    s.wizytaDostepna = we.obiektWizyty && we.jestPobyt;
    // DONUMEROW accepts cases 8 and 9 only in mode "A" and its other cases only outside it,
    // whereas DOTESTOW ignores the mode. Cases 2 and 7 are in neither.
    s.formy = {
        {"ANULOWANAWIZYTA", we.obiektWizyty && we.wizytaAnulowana},
        {"JESTLEKARZ", we.lekarz > 0},
        {"JESTZWOLNIENIE", jest},
        {"BIEZACEZWOLNIENIE", jest && z.pacjent == we.pacjent && z.pobyt == we.pobyt && z.zaklad == we.zaklad &&
                                  z.wizyta == we.wizyta},
        {"TRYBALTERNATYWNY", alternatywny},
        {"EDIT", we.edycja},
        {"ZALOGOWANY", we.zalogowany},
        {"SADANEZUS", saPlatnicy},
        {"SADANEWYSYLKI", saDaneWysylki},
        {"WYSLANODOZUS", wyslano},
        {"SADOWYSLANIA", jest && z.saDoWyslania},
        {"SABLEDY", jest && z.saBledy},
        {"BRAKNUMERACJI", jest && z.brakNumeracji},
        {"WYSLANYDOZUS", we.wysylka.jest && (we.wysylka.status == "P" || we.wysylka.status == "O")},
        {"OSTATNIAWYSYLKA", we.wysylka.jest && we.wysylka.ostatnia},
        {"JESTDOKUMENT", we.dokument.jest},
        {"JESTKOPIA", we.dokument.jest && we.dokument.kopia},
        {"PODPISANYDOKUMENT", we.dokument.jest && we.dokument.podpisanyOryginal},
        {"JESTUPP", we.dokument.jest && we.dokument.upp},
        {"DONUMEROW", jest && ((W(p, {1, 3, 4, 5, 6, 11, 12, 13}) && !alternatywny) || (W(p, {8, 9}) && alternatywny))},
        {"DOTESTOW", jest && W(p, {1, 3, 4, 5, 6, 8, 9, 11, 12, 13})},
        {"DOANULOWANIA", doAnulowania},
        {"DOKOREKTY", doAnulowania},
        {"AKTUALNOSCPLATNIKA", saPlatnicy && we.platnik.status != "P" && we.stronaWysylek},
        {"PLATNIKWPUE", saPlatnicy && we.platnik.pue == "T" && we.stronaWysylek},
        {"PRZEKAZANEDOBLEDOW", doBledow},
        {"WCZASIEOPERACJI", we.wCzasieOperacji},
    };
    return s;
}

std::string OpisPolaczeniaZUS(bool zalogowany, TDateTime start, TDateTime ostatnia, TDateTime teraz)
{
    if (!zalogowany)
        return "Brak połączenia z ZUS";
    return "Czas połączenia : " + CzasHHnnss(teraz - start) + ", bezczynność : " + CzasHHnnss(teraz - ostatnia);
}

void UprawnieniaZwolnien(TQelParamList& params, const std::string& rodzaj, const std::string& grupa)
{
    const struct {
        const char* rodzaj;
        const char* zakladka;
        const char* typ;
    } tabela[] = {{"G", "DOZODORY", "P"}, {"O", "ODDZIALY", "O"}, {"Z", "ZUZUZED", "Z"}, {"I", "IZBYPRZYJEC", "I"}};
    // A rodzaj not in the table writes neither value; the right for grupa "L" below does not
    // depend on it.
    for (const auto& w : tabela)
        if (rodzaj == w.rodzaj) {
            params.WriteAsString("USERRIGHTS", "ZAKLADKA", w.zakladka);
            params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", w.typ);
        }
    if (grupa == "L")
        params.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
}

std::string PodpisFiltraZwolnien(const std::string& rodzaj)
{
    if (rodzaj == "G" || rodzaj == "Z")
        return "Tylko z bieżącego dozodoru";
    if (rodzaj == "O")
        return "Tylko z bieżącego oddziału";
    if (rodzaj == "I")
        return "Tylko z bieżącej izby przyjęć";
    return "Tylko z bieżącej jednostki";
}

// --- the e-ZLA preparation rules ----------------------------------------------

int MetodaLogowaniaZUS(int rodzajPodpisu) { return rodzajPodpisu == 2 ? 1 : 0; }

bool ZwolnienieWsteczne(TDateTime odDnia, TDateTime dataWystawienia)
{
    // Whole days are compared and exactly three days back is still allowed: a start on the 1st is
    // not retroactive when issued on the 4th, but is on the 5th.
    return DateOf(odDnia) + 3 < DateOf(dataWystawienia);
}

PodzialZwolnienia PodzialDokumentowZwolnienia(int przypadek, TDateTime odDnia, TDateTime doDnia,
                                              TDateTime dataWystawienia)
{
    const TDateTime start = DateOf(odDnia), koniec = DateOf(doDnia), wystawiono = DateOf(dataWystawienia);
    // A period that ended before the day of issue is not divided, even if it is retroactive.
    const bool dzielone = ZwolnienieWsteczne(start, wystawiono) && koniec >= wystawiono;
    PodzialZwolnienia p;
    // Case 0 asks for a choice: 4 for a divided period, 1 otherwise. A case given by the caller is
    // kept.
    p.przypadek = przypadek == 0 ? (dzielone ? 4 : 1) : przypadek;
    // From the 1st to the 10th, issued on the 6th, gives 1–2 and 3–10. The retroactive test
    // guarantees that the first part has at least one day.
    if (dzielone && W(p.przypadek, {4, 5, 6, 9, 12, 13}))
        p.czesci = {{start, wystawiono - 4}, {wystawiono - 3, koniec}};
    else
        p.czesci = {{start, koniec}};
    return p;
}

std::vector<int> PorcjeZadan(int ilosc, int naRaz)
{
    std::vector<int> porcje;
    // 10 in portions of 4 gives 4, 4, 2, and a count of zero or less gives none. naRaz must be
    // positive, as only subtracting it ends the loop.
    for (; ilosc > 0; ilosc -= naRaz)
        porcje.push_back(std::min(ilosc, naRaz));
    return porcje;
}

// An empty result means leave the status alone. A warning does not cover an error: "B" then "O"
// gives empty, while "P" then "O" gives "O".
std::string StatusPoZmianie(const std::string& obecny, const std::string& nowy)
{
    if (obecny == nowy)
        return {};
    if (nowy == "D" || nowy == "P" || nowy == "B")
        return nowy;
    if (nowy == "O" && obecny != "B")
        return nowy;
    return {};
}

namespace {

template <class Blad>
BladDokumentowZUS BladWalidacji(const Blad& blad)
{
    BladDokumentowZUS out;
    if (blad.NrRef.Specified())
        out.refs = *blad.NrRef;
    const bool ostrzezenie = blad.Rodzaj == zus::RodzajBleduWalidacjiEnumeracja::OSTRZEZENIE;
    out.status = ostrzezenie ? "O" : "B";
    out.prefiks = ostrzezenie ? "Ostrzeżenie " : "Błąd ";
    out.tekst = blad.KodBledu + " : " + blad.OpisBledu;
    const std::string lokalizacja = blad.Lokalizacja.Specified() ? *blad.Lokalizacja : std::string();
    // The location is added only when both it and the description hold more than white space.
    if (!Trim(blad.OpisBledu).empty() && !Trim(lokalizacja).empty())
        out.tekst += ", " + lokalizacja;
    return out;
}

} // namespace

BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji& blad) { return BladWalidacji(blad); }
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji2& blad) { return BladWalidacji(blad); }

BladDokumentowZUS BladPakietuZUS(const zus::docTypeRef_kmdk_RezultatWysylkiPakietu& pakiet)
{
    BladDokumentowZUS out;
    out.refs = pakiet.NrRef;
    const bool ostrzezenie = pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::OSTRZEZENIE;
    out.status = ostrzezenie ? "O" : "B";
    out.prefiks = ostrzezenie ? "Ostrzeżenie " : "Błąd ";
    // Blad must be both specified and non-null before it is read; otherwise the text stays empty
    // while status and prefix are still set.
    if (pakiet.Blad.Specified() && *pakiet.Blad)
        out.tekst = (*pakiet.Blad)->KodBledu + " : " + (*pakiet.Blad)->OpisBledu;
    return out;
}

int PrzypadekKorekty(int obecny, bool wsteczne, const std::function<int()>& poprzedni)
{
    static const char* kWsteczny = "Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi";
    if ((obecny == 1 || obecny == 3) && !wsteczne)
        return 3;
    if (obecny == 1)
        return 5;
    if (obecny == 4)
        return wsteczne ? 6 : throw Error(kWsteczny);
    // Asked only when the current case does not settle the answer. With current case 2, a previous
    // case 1 gives 11, or 12 if retroactive; a previous 4 gives 13 and raises when the new period
    // is not retroactive.
    const int b = poprzedni();
    if (b == 1)
        return wsteczne ? 12 : 11;
    if (b == 4)
        return wsteczne ? 13 : throw Error(kWsteczny);
    throw Error("Nieobsługiwany przypadek (nie powinien wystąpić)");
}

} // namespace qel
