#pragma once
// The data side of the JGP dialogs of specialist care: the grouper version of
// a visit, its procedures counted per procedure list, the JGP products of the
// unit marked when the visit qualifies, taking a group as the visit's NFZ
// service, and the procedures done earlier or in other units attached to the
// visit's settlement (JGP_AOS_OBCE_PROCEDURY).
#include "JgpAOS.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSwiadczenia;
class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// A scratch module: one dataset whose provider lives as long as the module.
class TdmWork {
public:
    explicit TdmWork(TdmSystem& system);
    ~TdmWork();
    TdmWork(const TdmWork&) = delete;
    TdmWork& operator=(const TdmWork&) = delete;

    TQelClientDataSet QelDataSet;

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
};

// The visit the groups are worked out for.
struct WizytaJGP {
    std::int64_t Pacjent = 0;
    std::int64_t Pobyt = 0;
    std::int64_t Zaklad = 0;
    std::int64_t Wizyta = 0;
    TDateTime DataPrzyjecia = 0;   // whole day
    std::string Rozpoznanie;       // main diagnosis, trimmed
    std::string SpecKom;           // the unit's SYMBOL
};
// Reads the visit's admission day and main diagnosis and the unit's symbol.
WizytaJGP CzytajWizyteJGP(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                          std::int64_t wizyta);

// The grouper version that applies on a day: the highest version of the
// groups among those with no validity row, or with exactly one whose date is
// set and not after the day; 0 when none.
int WersjaGruperaJGP(TdmSystem& system, TDateTime dzien);

// Checks run before a procedure of another visit is marked for settlement
// (the visit guard's change test of that visit: patient, stay, visit).
using StrazZmianyWizyty = std::function<void(std::int64_t, std::int64_t, std::int64_t)>;

// Attaches the chosen Historia entries (a ";"-list, one leading ";"
// dropped) to the visit's settlement; unless `wszystkie` (the list offered
// every procedure), also marks each entry for settlement (DOKASY "T") after
// the guard allowed the change of its visit. Runs in the caller's
// transaction or its own.
void DolaczObceProcedury(TdmSystem& system, const WizytaJGP& wizyta, const std::string& klucze, bool wszystkie,
                         const StrazZmianyWizyty& straz = {});

// One entry offered by the dialog of earlier procedures.
struct ObcaProcedura {
    std::int64_t Klucz = 0;   // Historia key
    std::string Tekst;
};
// The patient's procedures of this or any unit not of group "P", done from
// `od` to the end of the day `do_`, not of this visit, not of a visit that
// has a service, not attached anywhere; NFZ procedures only unless
// `wszystkie`. Ordered by ICD-9 code; the date in `formatDaty`.
std::vector<ObcaProcedura> ObceProcedury(TdmSystem& system, const WizytaJGP& wizyta, TDateTime od, TDateTime do_,
                                         bool wszystkie, const std::string& formatDaty);
// The earliest the "Od" box may start: the admission day minus 30.
TDateTime NajpozniejszyPoczatekObcych(TDateTime dataPrzyjecia);

class TdmJgpAOS {
public:
    explicit TdmJgpAOS(TdmSystem& system);
    ~TdmJgpAOS();
    TdmJgpAOS(const TdmJgpAOS&) = delete;
    TdmJgpAOS& operator=(const TdmJgpAOS&) = delete;

    TQelClientDataSet WykazProcedur;    // the visit's procedures (in memory)
    TQelClientDataSet WykazGrup;        // the unit's JGP products (in memory)
    TQelClientDataSet ProceduryZListy;  // procedures of the chosen list

    // Version, procedures and counts, groups and their marks.
    void Otworz(const WizytaJGP& wizyta);
    const WizytaJGP& Wizyta() const { return wizyta_; }
    int Wersja() const { return FWersja; }
    const IlosciListJGP& IlosciList() const { return FIlosciList; }
    std::string OpisIlosciList() const { return OpisIlosciListJGP(FIlosciList); }
    const ListyRozpoznanJGP& ListyRozp() const { return listyRozp_; }

    // The visit's procedures and the counts per list again, then the marks.
    void CzytajProcedury();
    // Marks every copied group anew from its condition lines and the counts;
    // no query. The current group stays current.
    void OznaczGrupy();
    // The current group qualifies.
    bool GrupaDoPobrania();
    // Only groups marked "+" are shown.
    void TylkoDoPobrania(bool tylko);

    // The procedures of a list: the active NFZ procedures whose code equals
    // the list's (or, laboratory ones, begins with it); with `tylkoZakladu`
    // only those assigned to the unit.
    void ProceduryZListyOtworz(const std::string& kodListy, bool tylkoZakladu);

    // Before taking a group in add mode: a listed service with a grouper
    // version, neither cancelled nor blocked, refuses it.
    static void SprawdzJGPZarejestrowane(TdmSwiadczeniaPacjenta& swiadczenia);
    // Inside the transaction: the current group becomes the visit's service
    // (add mode) or replaces the current service's contract data (replace
    // mode: the service stays in edit for the form to save).
    void PobierzGrupe(TdmSwiadczeniaPacjenta& swiadczenia, const TQelOpenDataObject& obiekt, bool nadpisanie);
    // Inside the transaction: the attached procedure leaves the visit.
    void OdlaczObca(std::int64_t historia);

private:
    void CzytajGrupy();

    TdmSystem& system_;
    std::unique_ptr<TdmSwiadczenia> FdmSwiadczenia;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelSqlProvider* listyProvider_ = nullptr;
    TQelClientDataSet query_;
    WizytaJGP wizyta_;
    int FWersja = 0;
    IlosciListJGP FIlosciList;
    ListyRozpoznanJGP listyRozp_;
    bool FWczasieTestowania = false;
    bool tylkoDoPobrania_ = false;
};

} // namespace qel
