#pragma once
// The publication of a person's duties and absences outside the system: to
// the maker's online portal (duties with their booking blocks, the visits
// booked on them, removal; absences) and to the booking portal (booked
// visits as bookings, removal of a duty's, a month's or an absence's slots,
// an absence as whole-day breaks). Headless: the monthly page and the
// absence page only ask for a command and show what it answers.
//
// No outside call runs inside an open write transaction: each confirmed
// step is written at once in a short transaction of its own, so a failure
// part-way leaves the duties, orders and absences telling exactly what the
// portals hold and the command can be run again for the rest. Two
// workstations never publish one person's month at once: each command on
// duties holds the session lock of that person and month, and each duty is
// read again under it before it is sent.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelVariant.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TdmCzasPracy;
class TQelClientDataSet;
class TQelSqlProvider;
class TdmSystem;
class TdmTeleSerwer;
class TdmZnanyLekarz;

// A duty as the commands read it from the database.
struct DyzurPublikacji {
    std::int64_t Klucz = 0, Osoba = 0, Angaz = 0, Zaklad = 0;
    TDateTime Od = 0, Do = 0;
    std::int64_t WPortalu = 0, ZnanyLekarz = 0, LimitW = 0, LpStart = 0;
    std::string DoPortalu, BlokujRezerwacje, TypDyzuru, VideoLivi;
};

class TdmPublikacjaPortali {
public:
    // dm: the page's working-time module (its dictionaries; its
    // ObslugaPortalu is set while keys are written); may be null.
    TdmPublikacjaPortali(TdmSystem& system, TdmCzasPracy* dm = nullptr);
    ~TdmPublikacjaPortali();
    TdmPublikacjaPortali(const TdmPublikacjaPortali&) = delete;
    TdmPublikacjaPortali& operator=(const TdmPublikacjaPortali&) = delete;

    // The online-service module, made for each command and freed at its
    // end; empty: the stand-in that answers the function is not available.
    std::function<std::unique_ptr<TdmTeleSerwer>()> NowyTeleSerwer;
    // The booking-portal link, lent by the window; null: its stand-in.
    TdmZnanyLekarz* ZnanyLekarz = nullptr;
    // The installation works with the online portal.
    bool WPortalu = false;
    // The session of the session locks and the connection they are taken
    // on (the running program's by default).
    Connection* Blokady = nullptr;
    int Uzytkownik = 0, IdPolaczenia = 0;
    // Today (0: the workstation's date).
    TDateTime Dzis = 0;
    // The dictionary "TypyDyzurow" (from dm or the running program).
    TQelParamList Parametry;

    // --- the online portal, duties of the monthly page
    // Each asks its question first (No: nothing, false), then works and
    // tells the outcome; refusals raise with their text.
    bool DoPortaluBiezacy(std::int64_t dyzur);
    // Without the question (right after the user blocked or unblocked,
    // inside that action's transaction) blokada gives the value just
    // written, not yet committed; a failure raises so that it rolls back.
    bool BlokadaWPortaluBiezacy(std::int64_t dyzur, bool pytanie = true, const std::string* blokada = nullptr);
    bool ZPortaluBiezacy(std::int64_t dyzur);
    bool DoPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    bool BlokadaWPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac, bool pytanie = true,
                                const std::string* blokada = nullptr);
    bool ZPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    // --- the booking portal
    // The lines of the bookings sent (also those refused), shown in the
    // window "Rezerwacje i błędy"; ok false after a No.
    std::vector<std::string> RezerwacjeDoZL(std::int64_t dyzur, bool& ok);
    bool UsunZNL(std::int64_t dyzur);
    // The month's duties, or only those on a day of absence.
    bool UsunMiesiacZNL(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac, bool nieobecnosci);
    // The errors of the slots sent again after a removal.
    std::vector<std::string> BledyZnanegoLekarza;

    // --- an absence
    bool NieobecnoscDoPortalu(std::int64_t nieobecnosc);
    bool NieobecnoscZPortalu(std::int64_t nieobecnosc);
    bool NieobecnoscDoZNL(std::int64_t nieobecnosc, const std::string& opisTypu);
    bool NieobecnoscZZNL(std::int64_t nieobecnosc);

    // Reads a duty by key (false when there is none).
    bool CzytajDyzur(std::int64_t klucz, DyzurPublikacji& d);

private:
    struct Nieobecnosc {
        std::int64_t Klucz = 0, Osoba = 0, Angaz = 0, WPortalu = 0;
        std::string Typ, Przerwy;
        TDateTime Od = 0, Do = 0;
    };
    Nieobecnosc CzytajNieobecnosc(std::int64_t klucz);
    static void CzytajWiersz(TQelClientDataSet& rs, DyzurPublikacji& d);
    class Zasob;
    struct Osoba {
        bool WPortalu = false;
        std::string Symbol;
    };
    Osoba CzytajOsobe(std::int64_t osoba);
    bool ZakladWPortalu(std::int64_t zaklad);
    TDateTime Dzisiaj() const;
    std::vector<DyzurPublikacji> DyzuryMiesiaca(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    std::string ZasobMiesiaca(std::int64_t osoba, TDateTime dzien) const;
    std::string ZasobMiesiaca(std::int64_t osoba, int rok, int miesiac) const;
    std::string TekstTypu(const std::string& typ) const;
    TdmTeleSerwer& Portal(std::unique_ptr<TdmTeleSerwer>& wlasny);
    TdmZnanyLekarz& Znl();
    // Executes a writing statement (its values in the order of their
    // names), committed at once, or inside the caller's open transaction.
    void Zapisz(const std::string& sql, const std::vector<Variant>& wartosci);
    // Walks the rows the statement selects.
    void Czytaj(const std::string& sql, const std::vector<Variant>& wartosci,
                const std::function<void(TQelClientDataSet&)>& wiersz);
    // Sends the reservations; the orders the portal confirmed are marked,
    // the errors come back (LF CR between them).
    std::string WyslijRezerwacje(TdmTeleSerwer& portal, nlohmann::json& rezerwacje);
    void RezerwacjeDyzuru(const DyzurPublikacji& d, std::int64_t kluczWPortalu, nlohmann::json& rezerwacje);
    std::string AdresZNL(std::int64_t zaklad);

    TdmSystem& system_;
    TdmCzasPracy* dm_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
};

} // namespace qel
