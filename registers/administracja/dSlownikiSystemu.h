#pragma once
// The short code lists kept as sections of Systemu_dane.WYKAZYDANYCH (NFZ
// branches, visit types, specialities, … banks, units of measure): one
// memo-file dataset per section over an in-memory copy of the system data
// row; an entry change is written into its section at once, the row reaches
// the database only at Zapisz. Qt-free.
#include "QelMemoDataSets.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;

inline constexpr const char* kSlownikiNiedostepne = "Słowniki są niedostępne z powodu pracy innych";
inline constexpr const char* kBrakIdentyfikatoraNazwy = "Brak identyfikatora/nazwy";
inline constexpr const char* kBrakKontaNazwy = "Brak konta/nazwy";
inline constexpr const char* kBlednaStrukturaKonta = "Błędna struktura konta";

// The entry check of a dictionary: none, identifier and name required, or
// account and name required with the Polish account test.
enum class KontrolaSlownika { Brak, Standardowa, Bank };

struct PoleSlownika {
    const char* nazwa;
    const char* tytul;  // the grid column's caption
    int rozmiar;        // 0: an integer
};

struct SlownikSystemu {
    const char* zakladka;
    const char* panel;   // "" when the list fills its tab
    const char* sekcja;
    std::vector<PoleSlownika> pola;
    char separator;
    bool wgKlucza;       // shown ordered by the key field
    KontrolaSlownika kontrola;
};

// "Pozostałe słowniki medyczne" and "Słowniki różne", in their tab order.
const std::vector<SlownikSystemu>& SlownikiMedyczne();
const std::vector<SlownikSystemu>& SlownikiRozne();

// Whether deleting an entry asks "Czy usunąć pozycję słownika" first.
inline bool PytanieOUsuniecie(const SlownikSystemu& s) { return s.kontrola != KontrolaSlownika::Brak; }

class TdmSlownikiSystemu {
public:
    explicit TdmSlownikiSystemu(const std::vector<SlownikSystemu>& uklad);
    ~TdmSlownikiSystemu();
    TdmSlownikiSystemu(const TdmSlownikiSystemu&) = delete;
    TdmSlownikiSystemu& operator=(const TdmSlownikiSystemu&) = delete;

    // WYKAZYDANYCH and ZMIENNE of the system data row.
    void Otworz(Transaction& tr);
    void Otworz(Connection& db);
    const std::vector<SlownikSystemu>& Uklad() const { return uklad_; }
    TQelMemoFileDataSet& Slownik(const std::string& sekcja);
    // The row edited: an entry or the default account changed since the
    // last save.
    bool Edycja() const;
    // The whole data-list text as it stands (changes included).
    std::string Wykazy() const;

    // The variable KontoBankowe (the default bank account).
    std::string KontoBankowe() const;
    void UstawKontoBankowe(const std::string& konto);

    // Posts an entry still being typed, then writes the row in the caller's
    // transaction; a failure leaves the changes in edit.
    void Zapisz(Transaction& tr);
    // In a transaction of its own; the caller reloads the program's data.
    void Zapisz(Connection& db);
    // Discards every change since the last save.
    void Anuluj();

private:
    void Sprawdz(const SlownikSystemu& s, TQelClientDataSet& ds) const;
    void Edytuj();

    std::vector<SlownikSystemu> uklad_;
    TQelClientDataSet wiersz_;
    std::vector<std::unique_ptr<TQelMemoFileDataSet>> slowniki_;
    // The lists being read again from the row: stored entries are not
    // checked (an older entry that fails a check still opens).
    bool wczytywanie_ = false;
};

} // namespace qel
