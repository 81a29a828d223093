#pragma once
// Duties of doctors and nurses: the capacity of a duty (and of a device on
// it), the duty object of the booking screens and the search for the first
// duty that still has room.
#include "QelClientDataSet.h"
#include "QelParamList.h"
#include "QelWorkDayDiagramData.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// Length of a duty in whole minutes (absolute, rounded).
int MinutyDyzuru(TDateTime od, TDateTime doKiedy);
// Patients a duty (or a device on it) holds: floor(minutes / slot) x per
// slot x units; a slot of 0 minutes counts as 10, 0 patients per slot as 1.
// The duty list and the slot lists use the same rule.
int NormaPacjentow(int minuty, int limitW, int jednorazowo, int jednostki = 1);

// One slot of a duty's (or a device's) slot list, or one booking line of it.
struct TGodzinaDyzuru {
    std::int64_t aparat = 0;      // the device of a device list, else 0
    TDateTime godzina = 0;        // start of the slot, a time of day
    std::int64_t Zlecenie = 0;    // the booking that opened the slot, 0 empty
    int ilZlecen = 0;             // bookings in the slot
    int lp = 0;                   // queue number of the slot
    int jednorazowo = 0;          // places in the slot
    int lp_start = 0;             // the duty's first queue number
    std::string opis;
};
// The list owns its records: clearing it disposes of them.
using TListaGodzin = std::vector<std::unique_ptr<TGodzinaDyzuru>>;

// A time of day in whole milliseconds: the slots and the hour window of the
// duty list compare times so.
std::int64_t MsDnia(TDateTime t);

// A booking as the slot list reads it: the order and its time of day.
struct TRezerwacjaGodziny {
    std::int64_t Zlecenie = 0;
    TDateTime Godzina = 0;
};

// What the slots of a duty are made of.
struct TUkladGodzin {
    TDateTime Od = 0;             // times of day of the duty (or the part listed)
    TDateTime Do = 0;
    int LimitW = 0;               // minutes per slot, 0 is 10
    int Jednorazowo = 0;          // places per slot on one unit, 0 is 1
    int Jednostki = 1;            // units in use (a device), 1 for a duty
    int Start = 0;                // first queue number, 0 or less counts from 1
    std::int64_t Aparat = 0;
    bool Sumowanie = true;        // bookings of one time share one line
    bool Uzupelniaj = false;      // without summing: placeholder lines up to the places
};

// Appends to lista the slots made of the bookings (in time order): the
// booked slots and the empty ones before, between and after them. Returns
// the free places. Times compare in whole milliseconds, "about" meaning
// within half a second.
int UlozGodzinyDyzuru(const std::vector<TRezerwacjaGodziny>& rezerwacje, const TUkladGodzin& uklad,
                      TListaGodzin& lista);

class TdmGrafiki;

class TDyzurLekPiel : public TDutyData {
public:
    std::int64_t klucz = 0;
    std::string typ_dyzuru, opisTypu;
    std::int64_t osoba = 0;
    std::string NazwiskoImie;
    std::int64_t zaklad = 0;
    std::string OpisZakladu, GrupaZakladu, Kolejki_ocz, ModulObslugi;
    int DniBezKolejki = 0;
    std::string budynek, lokal;
    TDateTime data_od = 0, data_do = 0;
    int limit = 0, jednorazowo = 0, lp_start = 0, NormaPacjentow = 0, IloscPacjentow = 0;
    std::string Zlecenia, KodNieobecnosci;
    TListaGodzin lista;
    int il_wolnych = 0;

    static void WyczyscListeZlecenDuzuru(TListaGodzin& lista) { lista.clear(); }
    std::string desc() const;
    std::string OpisMiejsca() const;

private:
    friend class TdmGrafiki;
    bool blokada_ = false;
    bool blokadaUstalona_ = false;
};

// The duty of the current row of a duty list (WykazDyzorow or a copy of
// it); null on a row without a duty key (an absence of the period).
std::unique_ptr<TDyzurLekPiel> DyzurZWykazu(TQelClientDataSet& AWykaz);

// A device whose room is needed on the duty as well.
struct TOpisAparatu {
    std::int64_t klucz = 0;
    std::string nazwa;
    int ilosc = 0;
    int jednorazowo = 0;
    int limit_w = 0;
};

class TdmGrafiki {
public:
    explicit TdmGrafiki(TdmSystem& system);
    ~TdmGrafiki();
    TdmGrafiki(const TdmGrafiki&) = delete;
    TdmGrafiki& operator=(const TdmGrafiki&) = delete;

    // The program variables, the running program's at creation (section
    // Wskazniki is read once, on first use).
    TQelParamList ProgramVariables;

    int RodzajNieobecnosciPrzychodni();
    int RodzajGrafikuPrzychodni();

    // The day of the first duty with room, 0 when there is none.
    TDateTime PierwszaWolna(const TQelOpenDataObject& AOpenDataObject, TDateTime minDate, bool TylkoTestIstnienia,
                            const std::vector<TOpisAparatu>* Aparaty);
    TDateTime PierwszyDyzur(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy);
    TDateTime PierwszaWolna(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy);
    static void WyczyscListeZlecen(TListaGodzin& lista) { lista.clear(); }

    // --- Slot lists ----------------------------------------------------------
    // Slots of the duty between the two times of day; the free places.
    // Nothing and 0 for a duty key that is not positive. ADate is not used.
    int PobierzListeZlecenDyzuru(TListaGodzin& lista, TDateTime ADate, TDateTime AStartHour, TDateTime AEndHour,
                                 std::int64_t ADutyNumber, int ALimitW, int AJednorazowo, int AStart,
                                 bool SumowanieZlecen, bool uzupelniajDoKompletu);
    // The same for device AAparat of AIlosc units on the duty and day ADate.
    int PobierzListeZlecenAparatu(std::int64_t AAparat, TListaGodzin& lista, TDateTime ADate, TDateTime AStartHour,
                                  TDateTime AEndHour, std::int64_t ADutyNumber, int ALimitW, int AJednorazowo,
                                  int AIlosc, int AStart, bool SumowanieZlecen, bool uzupelniajDoKompletu);
    // Refills GodzinyDyzurow with the slots of the duty (those with room
    // only when asked); the rows written.
    int PobierzListeZlecenDyzuru(std::int64_t ADutyNumber, bool ATylkoWolne);
    TQelClientDataSet GodzinyDyzurow;

    // --- Duty list and weekly rosters ------------------------------------------
    TQelClientDataSet WykazDyzorow;
    TQelClientDataSet GrafikiPracy;
    // Program parameters: names of the days (DniTygodniaOdNiedzieli,
    // DniTygodnia) and of the duty types (TypyDyzurow).
    TQelParamList ProgramParams;
    // The program's date format ([Display] DateFormat) for the dates of the
    // duty list; empty: as the database gives them.
    std::string FormatDaty;
    void WykazGrafikowOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazGrafikowOtworz(const std::string& APocz, const std::string& AKon, const std::string& ARodzPracy,
                             const std::string& AZaklady, const std::string& AOsoby);
    void GrafikiPracyOtworz(const TQelOpenDataObject& AOpenDataObject);

    // The unit's setting, else the duty's person's right; kept once known.
    bool BlokadaNadmiarowychPrzyjec(TDyzurLekPiel& dyzur);

    // Public holidays (type "S") among the ADni days from ADzien's date.
    int SwietaWOkresie(TDateTime ADzien, int ADni);
    // Units of the device out of use on the day: the exclusions current at
    // its midnight, summed.
    int WylaczoneJednostki(std::int64_t aparat, TDateTime dzien);
    // The payer letter of each duty type that has one (payroll dictionary,
    // type "TDZ"), by the duty type's ident.
    std::map<std::string, std::string> PlatnicyRodzajowPracy();

    // An item of the booking dialog's unit and person menus.
    struct PozycjaMenu {
        std::int64_t klucz = 0;
        std::string nazwa;
        bool operator==(const PozycjaMenu&) const = default;
    };
    // The active units of the group served by the module, by name.
    std::vector<PozycjaMenu> ZakladyGrafiku(const std::string& AGrupa);
    // The persons with a duty from ADzien's date on in the unit (when the
    // module serves it), by surname and first name: "surname first-name".
    std::vector<PozycjaMenu> OsobyGrafiku(std::int64_t AZaklad, TDateTime ADzien);

    // --- The schedule board's pickers: what has duties from AOd on in the
    // unit AZaklad (when above 0), else in the units of group AGrupa whose
    // superior unit is none or ARejestracja; units the module serves only.
    std::vector<PozycjaMenu> JednostkiTablicy(const std::string& AGrupa, std::int64_t ARejestracja, TDateTime AOd);
    struct OsobaTablicy {
        std::int64_t klucz = 0;
        std::string nazwisko, imie, spec1, spec2;
        bool operator==(const OsobaTablicy&) const = default;
    };
    // Persons of groups L, P, O, T by surname and first name.
    std::vector<OsobaTablicy> OsobyTablicy(std::int64_t AZaklad, const std::string& AGrupa,
                                           std::int64_t ARejestracja, TDateTime AOd);
    struct RodzajPracyTablicy {
        std::string ident, nazwa;
        std::uint32_t kolor = 0;   // Windows RGB as kept
        bool operator==(const RodzajPracyTablicy&) const = default;
    };
    // The kinds of work of those duties by name.
    std::vector<RodzajPracyTablicy> RodzajePracyTablicy(std::int64_t AZaklad, const std::string& AGrupa,
                                                        TDateTime AOd);

private:
    struct Warunki {
        std::int64_t zaklad = 0;
        std::int64_t osoba = 0;
        std::string typ;
        std::vector<std::string> typy;
        bool pierwszyDostepny = false;
        bool rezygnacje = false;
    };
    TDateTime Szukaj(const Warunki& w, TDateTime minDate, bool tylkoTest, const std::vector<TOpisAparatu>* aparaty);
    std::vector<TRezerwacjaGodziny> Rezerwacje(const std::string& sql, const std::vector<Variant>& params);
    void ReadIndicators();
    void UtworzWykazDyzorow();
    void UtworzGodzinyDyzurow();
    void DopiszDyzur(const std::vector<std::pair<int, int>>& kolumny);
    bool WOknieGodzin(TDateTime od, TDateTime doKiedy) const;

    TdmSystem& system_;
    TQelSqlProvider* providers_[4] = {nullptr, nullptr, nullptr, nullptr};
    TQelClientDataSet dyzury_;
    TQelClientDataSet query_;
    TQelClientDataSet wykaz_;
    int rodzajNieobecnosci_ = -1;
    int rodzajGrafiku_ = -1;
    // Bookings of the listed duties: waiting, latest waiting, served, latest served.
    std::unordered_map<std::int64_t, std::array<Variant, 4>> rezerwacje_;
    // The hour window of the duty list.
    bool warunekGodzin_ = false;
    TDateTime godzinaOd_ = 0, godzinaDo_ = 0;
};

} // namespace qel
