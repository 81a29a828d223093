/*
 * Picks the diagram row that governs a date's week and remembers the choice. The week functions
 * all start from the week's Monday and use its Thursday to tell which year or month the week
 * belongs to. WyznaczTydzien searches once per week and then reuses the stored GrafikTyg until
 * another Monday arrives or Wyczysc is called, so dates should come grouped by week.
 */
#include "RegulaTygodnia.h"

#include "QelText.h"

namespace qel {

namespace {

// 1 Monday … 7 Sunday.
int DzienTygodnia(TDateTime data)
{
    // DayOfWeek counts Sunday as 1: Monday (2) gives 1 and Sunday (1) gives 7.
    return (DayOfWeek(data) + 5) % 7 + 1;
}

int Pierwszy(const std::vector<WierszDiagramu>& diagram, const char* typ)
{
    for (std::size_t i = 0; i < diagram.size(); ++i)
        if (Trim(diagram[i].Typ) == typ)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TDateTime PoniedzialekTygodnia(TDateTime data)
{
    const TDateTime dzien = DateOf(data);
    return dzien - (DzienTygodnia(dzien) - 1);
}

int TydzienISO(TDateTime data)
{
    // Monday 30 December 2024 has its Thursday on 2 January 2025, so it is week 1 of 2025.
    const TDateTime czwartek = PoniedzialekTygodnia(data) + 3;
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(czwartek, rok, miesiac, dzien);
    return static_cast<int>(czwartek - EncodeDate(rok, 1, 1)) / 7 + 1;
}

int TydzienMiesiaca(TDateTime data)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(PoniedzialekTygodnia(data) + 3, rok, miesiac, dzien);
    return (dzien - 1) / 7 + 1;
}

int RegulaTygodnia::WyznaczTydzien(const std::vector<WierszDiagramu>& diagram, TDateTime pon, TDateTime data,
                                   bool& datowany)
{
    // The row is found again by GrafikTyg, since its index may differ in the diagram passed now.
    // When this branch returns -1, datowany keeps the caller's value.
    if (pon == pon_ && pon_ != 0) {
        if (brak_)
            return -1;
        for (std::size_t i = 0; i < diagram.size(); ++i)
            if (diagram[i].GrafikTyg == grafikTyg_) {
                datowany = Trim(diagram[i].Typ) == "K";
                return static_cast<int>(i);
            }
        return -1;
    }
    ++wyszukiwania_;
    datowany = false;
    pon_ = pon;
    int znaleziony = -1;
    for (std::size_t i = 0; i < diagram.size() && znaleziony < 0; ++i)
        if (Trim(diagram[i].Typ) == "K" && DateOf(diagram[i].OdDnia) == DateOf(pon)) {
            znaleziony = static_cast<int>(i);
            datowany = true;
        }
    if (znaleziony < 0) {
        const char* parzystosc = TydzienISO(data) % 2 == 1 ? "N" : "P";
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(data, rok, miesiac, dzien);
        const int tydzien = TydzienMiesiaca(data);
        const char* miesieczny = nullptr;
        // Compared with the number of the month's first day, not with 1: 1 June 2024 is a Saturday
        // whose week counts as 5, and it is still the first week.
        if (tydzien == TydzienMiesiaca(EncodeDate(rok, miesiac, 1)))
            miesieczny = "W";
        else if (tydzien == TydzienMiesiaca(EncodeDate(rok, miesiac, DaysInMonth(rok, miesiac))))
            miesieczny = "O";
        if (miesieczny)
            znaleziony = Pierwszy(diagram, miesieczny);
        if (znaleziony < 0)
            znaleziony = Pierwszy(diagram, parzystosc);
        if (znaleziony < 0)
            znaleziony = Pierwszy(diagram, "D");
    }
    brak_ = znaleziony < 0;
    grafikTyg_ = brak_ ? 0 : diagram[static_cast<std::size_t>(znaleziony)].GrafikTyg;
    return znaleziony;
}

void RegulaTygodnia::Wyczysc()
{
    // A zero Monday means nothing is decided; the search counter keeps running.
    pon_ = 0;
    grafikTyg_ = 0;
    brak_ = false;
}

bool DajSwieto(const std::vector<TDateTime>& swieta, TDateTime data)
{
    const TDateTime dzien = DateOf(data);
    for (TDateTime s : swieta)
        if (DateOf(s) == dzien)
            return true;
    return false;
}

} // namespace qel
