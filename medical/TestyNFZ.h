#pragma once
// The NFZ data checks: the fixed table of check codes with their scopes and
// messages, the routines that list, filter, thin out and describe code
// lists, and the checks of a patient, a POZ declaration, an entitlement, an
// insurance document, a referral, a service, an outpatient visit and a
// hospital stay. A check only returns the ";"-separated codes of what
// failed: bad data never raises and nothing is written. A field the record
// lacks is a programming error and raises "Brak pola " + its name.
#include "QelDateTime.h"
#include "SprawdzeniaNFZ.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"

#include <array>
#include <functional>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

struct TBladNFZ {
    const char* Kod;
    const char* Zakres;   // "" everywhere, else scopes joined by ";" ("RP", "SZ", "DK")
    const char* Opis;
};

inline constexpr std::size_t kLiczbaBledowNFZ = 126;
extern const std::array<TBladNFZ, kLiczbaBledowNFZ> TabelaBledowNFZ;

// "code=message" lines (joined by LF) of the codes beginning with Prefiks
// that apply in Zakres (every row for an empty Zakres).
std::string WykazBledowNFZ(const std::string& Prefiks, const std::string& Zakres);
std::string ZakresBleduNFZ(const std::string& Kod);
std::string OpisBleduNFZ(const std::string& Kod);
// The codes whose scope list is empty or holds Zakres.
std::string FiltrujBledyNFZ(const std::string& Kody, const std::string& Zakres);
// The codes that do not occur in Pomin.
std::string PominBledyNFZ(const std::string& Kody, const std::string& Pomin);
std::string OpisyBledowNFZ(const std::string& Kody, const std::string& Zakres, const std::string& Separator);
// The part of an ICF code before its last "." (empty when there is none).
std::string KategoriaICF(const std::string& Kod);

// The checks over the main database, through the query handed in. "Today"
// comes from the clock (the workstation's by default) so that the reference
// days can be fixed in tests.
class TestyNFZ : public SprawdzeniaNFZ {
public:
    using Zegar = std::function<TDateTime()>;
    explicit TestyNFZ(TQelClientDataSet& query, Zegar dzisiaj = Zegar());

    // The registration program's variant: codes 4022 and 5006 are reported.
    bool WariantRejestracji = false;
    // The [Firma] KsiegaGlowna default of the unit's book number (5009).
    const TQelParamList* ProgramVariables = nullptr;

    std::string TestNFZPacjenta(TQelFields& Pacjent);
    std::string TestNFZDeklaracji(TQelFields& Pacjent, TQelFields& Deklaracja, TDateTime DataSprawdzenia);
    std::string TestNFZUprawnien(TQelFields& Pacjent, TQelFields& Uprawnienie);
    std::string TestNFZDokumentuUbezpieczenia(TQelFields& Pacjent, TQelFields& Uprawnienie);
    std::string TestNFZSkierowania(TQelFields& Rekord, bool Szpital) override;
    std::string TestNFZSwiadczenia(TQelFields& Swiadczenie, const std::string& Rozpoznanie, TDateTime Poczatek,
                                   TDateTime Koniec) override;
    std::string TestNFZWizyty(TQelFields& Pacjent, TQelFields& Wizyta) override;
    std::string TestNFZPobytu(TQelFields& Pacjent, TQelFields& Pobyt, TQelFields& RuchOddzialowy,
                              TQelFields& RuchSzpitalny) override;
    std::string OpisyBledowNFZ(const std::string& Kody, const std::string& Zakres,
                               const std::string& Separator) override;

    TDateTime Dzisiaj() const;

private:
    // Codes of the services of a visit (Wizyta > 0) or a stay, new codes only.
    void TestSwiadczen(std::string& wynik, std::int64_t Pobyt, std::int64_t Wizyta, bool TylkoWizyta,
                       const std::string& Rozpoznanie, TDateTime Poczatek, TDateTime Koniec, const char* brak);
    bool MaProcedureNFZ(std::int64_t Pobyt, std::int64_t Wizyta, std::int64_t Zaklad, bool Wizytowe);

    TQelClientDataSet& q_;
    Zegar dzisiaj_;
};

// The patient register's NFZ check, handed to every patients module a
// program or visit object makes: the check of this folder on its own query.
class UslugiPacjentaNFZ : public PatientNeighbourServices {
public:
    explicit UslugiPacjentaNFZ(TQelClientDataSet& query, TestyNFZ::Zegar dzisiaj = TestyNFZ::Zegar())
        : testy_(query, std::move(dzisiaj))
    {
        SetQuery(&query);
    }
    std::string TestNFZPacjenta(TQelFields& fields) override { return testy_.TestNFZPacjenta(fields); }

private:
    TestyNFZ testy_;
};

// The declarations' NFZ checks: the check of this folder against the
// current patient row, and the check messages.
class SprawdzeniaDeklaracjiNFZ : public DeclarationChecks {
public:
    explicit SprawdzeniaDeklaracjiNFZ(TQelClientDataSet& query, TestyNFZ::Zegar dzisiaj = TestyNFZ::Zegar())
        : testy_(query, std::move(dzisiaj))
    {
    }
    std::string TestNFZDeklaracji(TQelClientDataSet& pacjenci, TQelFields& deklaracja, TDateTime data) override;
    std::string TestNFZPacjenta(TQelClientDataSet& pacjenci) override;
    std::string OpisyBledowNFZ(const std::string& kody, const std::string& zakres,
                               const std::string& separator) override
    {
        return qel::OpisyBledowNFZ(kody, zakres, separator);
    }

private:
    TestyNFZ testy_;
};

} // namespace qel
