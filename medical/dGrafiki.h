#pragma once
// Duties of doctors and nurses: the capacity of a duty (and of a device on
// it), the duty object of the booking screens and the search for the first
// duty that still has room.
#include "QelClientDataSet.h"
#include "QelParamList.h"

#include <cstdint>
#include <memory>
#include <string>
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

// The duty cell of the work-day diagram.
class TDutyData {
public:
    virtual ~TDutyData() = default;
    int DayOfWeek = 0;
    TDateTime StartHour = 0;
    int MinutesToEnd = 0;
    TDateTime EndHour() const { return StartHour + MinutesToEnd / 1440.0; }
    TDateTime StartDateTime = 0;
    TDateTime EndDateTime = 0;
    int Top = 0;
    int Height = 0;
    std::uint32_t Color = 0xFFFFFF;
    bool Enabled = true;
    std::string ColumnData;
};

// One slot of a duty's slot list; its contents come with the slot lists.
struct TGodzinaDyzuru {
    TDateTime Godzina = 0;
};
using TListaGodzin = std::vector<std::unique_ptr<TGodzinaDyzuru>>;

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

    // The program variables (section Wskazniki is read once, on first use).
    TQelParamList ProgramVariables;

    int RodzajNieobecnosciPrzychodni();
    int RodzajGrafikuPrzychodni();

    // The day of the first duty with room, 0 when there is none.
    TDateTime PierwszaWolna(const TQelOpenDataObject& AOpenDataObject, TDateTime minDate, bool TylkoTestIstnienia,
                            const std::vector<TOpisAparatu>* Aparaty);
    TDateTime PierwszyDyzur(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy);
    TDateTime PierwszaWolna(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy);
    static void WyczyscListeZlecen(TListaGodzin& lista) { lista.clear(); }

    // The unit's setting, else the duty's person's right; kept once known.
    bool BlokadaNadmiarowychPrzyjec(TDyzurLekPiel& dyzur);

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
    bool AparatMaMiejsce(const TOpisAparatu& aparat, std::int64_t dyzur, int minuty, TDateTime dzien);
    void ReadIndicators();

    TdmSystem& system_;
    TQelSqlProvider* providers_[2] = {nullptr, nullptr};
    TQelClientDataSet dyzury_;
    TQelClientDataSet query_;
    int rodzajNieobecnosci_ = -1;
    int rodzajGrafiku_ = -1;
};

} // namespace qel
