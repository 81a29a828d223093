#pragma once
// Treatment cycles of the office: a cycle (table Sesje_leczenia) groups the
// visits of one patient in one unit; a visit belongs to it through
// RuchPrzychodni.SESJA_LECZENIA. Also the patient's procedures of a period
// as the visit's copy dialogs list them. No Qt here: the dialogs only show
// what this module reads and hand back what the user checked.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TdmRuchPrzychodni;
class TQelSqlProvider;

// One line of a list or combo: its value and its text.
struct PozycjaWykazu {
    std::int64_t Wartosc = 0;
    std::string Tekst;
};

// A procedure of a period with its examination result text.
struct ProceduraOkresu {
    std::int64_t Klucz = 0;   // the Historia row
    std::string Tekst;        // date " : " name
    std::string Uwagi;        // the result text, empty when none
};

// One group of the physiotherapy list: a procedure, how often and when.
struct GrupaFizjoterapii {
    std::int64_t Klucz = 0;
    std::string MKPM;
    std::string Nazwa;
    int Ilosc = 0;
    TDateTime Pierwszy = 0;   // days without time
    TDateTime Ostatni = 0;
    // MKPM " : " name " (" count ")".
    std::string Tekst() const;
};

// What the physiotherapy dialog hands back: the checked groups whole and
// the period they cover.
struct WyborFizjoterapii {
    std::vector<GrupaFizjoterapii> Grupy;
    TDateTime Poczatek = 0;
    TDateTime Koniec = 0;
};

// The summary text of the checked procedures: each line, and with the
// results its non-empty result text under it followed by one empty line.
std::string OpisProcedurZaOkres(const std::vector<ProceduraOkresu>& zaznaczone, bool zWynikami);
// The checked groups in their order and the period from the earliest first
// day (never after `dzis`) to the latest last day.
WyborFizjoterapii WyborGrupFizjoterapii(const std::vector<GrupaFizjoterapii>& zaznaczone, TDateTime dzis);

class TdmCyklLeczenia {
public:
    explicit TdmCyklLeczenia(TdmSystem& system);
    ~TdmCyklLeczenia();
    TdmCyklLeczenia(const TdmCyklLeczenia&) = delete;
    TdmCyklLeczenia& operator=(const TdmCyklLeczenia&) = delete;

    TQelClientDataSet Sesje_leczenia;
    // The program's [Display] DateFormat for the texts of the lists.
    std::string FormatDaty = "dd.mm.yyyy";

    // The patient's cycles in the unit that cover the day, by start.
    std::vector<PozycjaWykazu> CykleWDniu(std::int64_t APacjent, std::int64_t AZaklad, TDateTime ADzien);
    // Drops pending edits of the cycle row and opens the cycle.
    void CyklOtworz(std::int64_t AKlucz);
    // A new cycle row (key from DAJ_POBYT) appended, not yet saved.
    void NowyCykl(TDateTime APoczatek, const std::string& ATyp, const std::string& AOpis);
    std::int64_t KluczCyklu() const;
    TDateTime PoczatekCyklu() const;
    bool CyklEdytowany() const;
    bool JestCykl() const;

    // The other visits of the cycle.
    std::vector<PozycjaWykazu> WizytyDoOdlaczenia(std::int64_t APacjent, std::int64_t AZaklad, std::int64_t ASesja,
                                                 std::int64_t AIdNfz);
    // The patient's visits in the unit from the start up to 30 days after
    // it that belong to no cycle, never the current one.
    std::vector<PozycjaWykazu> WizytyDoDolaczenia(std::int64_t APacjent, std::int64_t AZaklad, TDateTime APoczatek,
                                                 std::int64_t AIdNfz);

    // One transaction: the cycle row saved; the current visit (when given
    // and still without a cycle) joined; the checked visits attached when
    // they have no cycle and detached when they still belong to this one.
    void Zapamietaj(TdmRuchPrzychodni* AWizyta, const std::vector<std::int64_t>& ADolacz,
                    const std::vector<std::int64_t>& AOdlacz);

    // The patient's procedures of dictionary types L, G, Y, P from the
    // start of the first day to the end of the last (AZaklad > 0: only that
    // unit's), by date.
    std::vector<ProceduraOkresu> ProceduryWOkresie(std::int64_t APacjent, std::int64_t AZaklad, TDateTime AOd,
                                                   TDateTime ADo);
    // The patient's active procedures from the first day to the end of the
    // last, grouped by procedure.
    std::vector<GrupaFizjoterapii> ProceduryFizjoterapii(std::int64_t APacjent, TDateTime AOd, TDateTime ADo);

    // The unit's name for the dialogs' captions.
    std::string NazwaZakladu(std::int64_t AZaklad);

private:
    std::vector<PozycjaWykazu> Wizyty(const std::string& warunek, const std::vector<Variant>& params);
    std::string Tekst(const char* pole);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelSqlProvider* providerZapytan_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel
