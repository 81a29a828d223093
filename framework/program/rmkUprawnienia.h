#pragma once
// The rights editor's logic without widgets: a holder's rights (a person,
// KTO "O", or a profile, KTO "P") as values per tab, right and unit, the
// value changes the editor allows, the raise-only merge of a profile or of
// another user, and the save that writes only the rows differing from the
// defaults.
#include "QelRights.h"
#include "QelRightsCatalogue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qel {

class Transaction;

struct KluczPrawa {
    std::string zakladka;   // upper-cased tab code
    std::string prawo;      // upper-cased right code
    int dotyczy = 0;        // the unit of a unit-group tab, else 0
    auto operator<=>(const KluczPrawa&) const = default;
};

// Who edits: SYSDBA is unrestricted; anyone else never edits his own rows
// and never sets a value above the one he holds himself.
struct EdytujacyUprawnienia {
    bool sysdba = false;
    int osoba = 0;
    std::map<KluczPrawa, std::string> wlasne;   // the editor's own values
};

// The highest value of the kind the editor may give for the key (empty: none).
std::string NajwyzszaDozwolona(const EdytujacyUprawnienia& kto, const RightDefinition& prawo, const KluczPrawa& klucz);
// The kind's value texts ("CODE=Text") the editor may choose for the key.
std::vector<std::string> DozwoloneWartosci(const EdytujacyUprawnienia& kto, const RightDefinition& prawo,
                                           const KluczPrawa& klucz);

class TrmkUprawnienia {
public:
    TrmkUprawnienia(std::vector<RightsTab> katalog, EdytujacyUprawnienia kto);

    // Reads the holder's rows (kto 'O' or 'P'); the changes are forgotten.
    void Wczytaj(Transaction& tr, char kto, int osoba);
    char Kto() const { return kto_; }
    int Osoba() const { return osoba_; }
    // False where the editor may not change this holder (his own rows).
    bool Edytowalne() const;

    // The value in force: the stored or changed one, else the default.
    std::string Wartosc(const KluczPrawa& klucz) const;
    // Sets a value (its code); refused with qel::Error above the allowed one,
    // for an unknown right or for a holder that is read-only.
    void UstawWartosc(const KluczPrawa& klucz, const std::string& wartosc);
    // The value texts the editor may choose for the key (none for a holder
    // he may not change).
    std::vector<std::string> Dozwolone(const KluczPrawa& klucz) const;
    // Every right back to its default.
    void Wyczysc();
    // Raises each right to the other's value where that stands higher (never
    // lowers, never above the allowed value). Rights of unit-group tabs are
    // taken only for the given units; other tabs regardless.
    void PodniesZ(const std::map<KluczPrawa, std::string>& inne, const std::vector<int>& jednostki, bool wszystkieJednostki);
    // The values stored for another holder.
    static std::map<KluczPrawa, std::string> WartosciZapisane(Transaction& tr, char kto, int osoba);

    // "Z osoby": the stored values of another person, refused with
    // kNieJestUzytkownikiem when that person has no login.
    static std::map<KluczPrawa, std::string> WartosciUzytkownika(Transaction& tr, int osoba);

    bool Zmienione() const;
    // The value the save compares with: the stored one, else the default.
    std::string WartoscPoczatkowa(const KluczPrawa& klucz) const;
    // Every right stands at its default (nothing for "Wyczyść" to reset).
    bool WszystkieDomyslne() const;
    // Writes the changes in the caller's transaction: a row equal to its
    // default is deleted, a changed one updated, a new one inserted.
    void Zapisz(Transaction& tr, int zmienial);

private:
    const RightDefinition* Definicja(const KluczPrawa& klucz) const;
    std::vector<RightsTab> katalog_;
    EdytujacyUprawnienia kto_edytuje_;
    char kto_ = 'O';
    int osoba_ = 0;
    std::map<KluczPrawa, std::string> zapisane_;
    std::map<KluczPrawa, std::string> biezace_;
};

inline constexpr const char* kNieJestUzytkownikiem = "Wybrana osoba nie jest użytkownikiem";
inline constexpr const char* kBrakNazwyProfilu = "Brak nazwy profilu";

struct ProfilUprawnien {
    int klucz = 0;
    std::string nazwa;
    bool operator==(const ProfilUprawnien&) const = default;
};

// The rights profiles by name.
std::vector<ProfilUprawnien> ProfileUprawnien(Transaction& tr);
// A new profile keyed from the database's unique key generator; a blank name
// is refused with kBrakNazwyProfilu. Returns the key.
int DodajProfilUprawnien(Transaction& tr, const std::string& nazwa, int utworzyl);
// Deletes the profile with its rights.
void UsunProfilUprawnien(Transaction& tr, int klucz);

// The text shown for a value of the kind ("Przeglądanie" for SEEK, ...);
// the code itself when the kind does not know it.
std::string OpisWartosciPrawa(RightKind rodzaj, const std::string& wartosc);

struct JednostkaUprawnien {
    int klucz = 0;
    std::string nazwa;
    bool operator==(const JednostkaUprawnien&) const = default;
};

// The active served units of a unit group, by name.
std::vector<JednostkaUprawnien> JednostkiGrupy(Transaction& tr, char grupa);

// A profile's values handed to a user: the rights of a unit-group tab go to
// each chosen unit of its group, the other tabs' rights as they are.
std::map<KluczPrawa, std::string> WartosciProfiluDlaJednostek(const std::map<KluczPrawa, std::string>& profil,
                                                              const std::map<char, std::vector<int>>& jednostki);

class TQelProgram;

// The rights editor's data for one window over the program's connection:
// the catalogue, the served units of the unit-group tabs (for a person), the
// holder's values and the profiles; each step in a transaction of its own.
class TdmUprawnienia {
public:
    explicit TdmUprawnienia(TQelProgram& program);

    // Reads the catalogue and the editor's own values (once), the units for
    // a person, and the holder's values.
    void Otworz(char kto, int osoba);
    const std::vector<RightsTab>& Katalog() const { return katalog_; }
    const std::vector<JednostkaUprawnien>& Jednostki(char grupa) const;
    TrmkUprawnienia& Model() { return *model_; }
    const TrmkUprawnienia& Model() const { return *model_; }
    // Writes the changes in one transaction; on failure the changes stay.
    void Zapisz();

    std::vector<ProfilUprawnien> Profile();
    int DodajProfil(const std::string& nazwa);
    void UsunProfil(int klucz);
    // The profiles holding at least one stored right, with their values.
    std::vector<std::pair<ProfilUprawnien, std::map<KluczPrawa, std::string>>> ProfileZUprawnieniami();
    // "Z profilu": the profile's values raised into the holder's for the
    // chosen units.
    void ZProfilu(int profil, const std::map<char, std::vector<int>>& jednostki);
    // "Z osoby": another user's values raised into the holder's.
    void ZOsoby(int osoba);

private:
    TQelProgram& program_;
    std::vector<RightsTab> katalog_;
    std::map<char, std::vector<JednostkaUprawnien>> jednostki_;
    std::unique_ptr<TrmkUprawnienia> model_;
};

} // namespace qel
