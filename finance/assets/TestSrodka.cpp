/*
 * Checks an asset record's typed values in a fixed order and returns the text of the first
 * failure. BladSrodka makes the general checks and then hands each plan to BladPlanu, while
 * TestujDaneSrodka turns a non-empty result into a raised error. Nothing is kept between calls, so
 * the order of the tests alone decides which message the user sees.
 */
#include "TestSrodka.h"

#include "QelErrors.h"
#include "QelText.h"

namespace qel::srodki {

namespace {

// The coefficient's and the season's checks of one plan; `koncowka` names it.
std::string BladPlanu(const PlanAmortyzacji& p, const std::string& koncowka)
{
    const std::string& m = p.amortyzacja;
    if ((m == "P" || m == "D") && !(p.przyspieszenie > 1))
        return "Wskaźnik przyśpieszenia musi być większy od 1 - " + koncowka;
    if (m == "S" && !(p.przyspieszenie < 1))
        return "Wskaźnik przyśpieszenia musi być mniejszy od 1 - " + koncowka;
    // An exact comparison: 1.0001 already fails for "L", while "N" or an empty method meets no
    // coefficient test at all.
    if (m == "L" && p.przyspieszenie != 1)
        return "Wskaźnik przyśpieszenia musi być równy 1 - " + koncowka;
    if (p.sezonowy == "S") {
        // The season must end within the year: start 10 with length 3 gives 13 and passes, start
        // 10 with length 4 gives 14 and fails.
        const int suma = p.poczSezonu + p.dlugoscSezonu;
        if (p.poczSezonu < 1 || p.poczSezonu > 12 || p.dlugoscSezonu < 1 || p.dlugoscSezonu > 12 || suma < 2 ||
            suma > 13)
            return "Brak/błędne określenie sezonu amortyzacji - " + koncowka;
    }
    return {};
}

} // namespace

std::string BladSrodka(const DaneTestuSrodka& d)
{
    if (Trim(d.nazwa).empty())
        return "Brak nazwy środka";
    if (d.ksiegowosc == "0" && Trim(d.grupa).empty())
        return "Brak grupy środka";
    if (Trim(d.nrInwent).empty())
        return "Brak numeru inwentarzowego";
    if (d.zestaw != 0)
        return {};
    const PlanAmortyzacji& pod = d.plany[0];
    const PlanAmortyzacji& bil = d.plany[1];
    // The balance plan is checked when it depreciates: a method other than "N" given.
    const bool bilansowyAmortyzuje = !bil.amortyzacja.empty() && bil.amortyzacja != "N";
    if (d.ksiegowosc == "0" || d.ksiegowosc == "1") {
        // An empty tax method counts as depreciating here, unlike an empty balance method.
        if (pod.amortyzacja != "N" && !(pod.stawka > 0 && pod.przyspieszenie > 0))
            return "Brak/błędna stawka/przyśpieszenie amortyzacji podatkowej";
        if (bilansowyAmortyzuje && !(bil.stawka > 0 && bil.przyspieszenie > 0))
            return "Brak/błędna stawka/przyśpieszenie amortyzacji bilansowej";
    } else if (d.ksiegowosc == "3") {
        // Exactly one of the two must be given: a rate of 20 with length 12 fails, as does
        // neither.
        if (pod.amortyzacja != "N" && (pod.stawka > 0) == (pod.dlugoscSezonu >= 1))
            return "Błędny opis amortyzacji podatkowej - stawki lub liczby miesięcy";
        if (bilansowyAmortyzuje && (bil.stawka > 0) == (bil.dlugoscSezonu >= 1))
            return "Błędny opis amortyzacji bilansowej - stawki lub liczby miesięcy";
    }
    std::string blad = BladPlanu(pod, "podatkowe");
    if (blad.empty())
        blad = BladPlanu(bil, "bilansowe");
    return blad;
}

void TestujDaneSrodka(const DaneTestuSrodka& dane)
{
    const std::string blad = BladSrodka(dane);
    if (!blad.empty())
        throw Error(blad);
}

} // namespace qel::srodki
