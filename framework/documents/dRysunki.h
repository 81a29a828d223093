#pragma once
// The firm's logo (Systemu_dane.LOGO with its kind TYPLOGO) and the named
// pictures of Rysunki (IDENT, NAZWA, RYSUNEK, TYPRYSUNKU): bitmaps and JPEG
// pictures only. A picture row is edited in a buffer and stored by Zapisz;
// the logo is stored at once. Qt-free: the window shows what it is given.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;

inline constexpr const char* kTylkoBmpJpg = "Zapamiętywać można tylko pliki bmp i jpg";
inline constexpr const char* kBrakIdentyfikatoraLubNazwy = "Brak identyfikatora lub nazwy";
// The largest picture file read (a logo or a picture of a printout).
inline constexpr std::uint64_t kNajwiekszaGrafika = 8u * 1024u * 1024u;

// A picture file's kind and bytes.
struct Grafika {
    std::string rodzaj;  // "B" bitmap, "G" JPEG, "" none
    std::string dane;
    bool operator==(const Grafika&) const = default;
};

// The kind of picture bytes by their content: "B" for a bitmap ("BM"), "G"
// for a JPEG (FF D8 FF), "" for anything else.
std::string RodzajZZawartosci(const std::string& dane);
// A picture file read (a regular file up to kNajwiekszaGrafika bytes): its
// name's kind must be a bitmap or a JPEG and its bytes one of the two, else
// kTylkoBmpJpg, whatever the name says; the kind stored is the content's.
Grafika WczytajGrafike(const std::string& plik);
// The kind a picture is shown and saved as: none is a bitmap.
inline std::string RodzajDoPokazania(const std::string& rodzaj) { return rodzaj.empty() ? "B" : rodzaj; }

struct Rysunek {
    std::string ident;  // 15
    std::string nazwa;  // 40
    Grafika grafika;
    bool operator==(const Rysunek&) const = default;
};

class TdmRysunki {
public:
    // The rows ordered by identifier (then name) and the logo.
    void Otworz(Transaction& tr);
    void Otworz(Connection& db);
    const std::vector<Rysunek>& Rysunki() const { return rysunki_; }
    const Grafika& Logo() const { return logo_; }

    // The current row (-1: none) and moving to another (refused while
    // editing).
    int Biezacy() const { return biezacy_; }
    void Przejdz(int wiersz);
    // The row being edited or appended.
    bool Edycja() const { return edycja_; }
    bool Nowy() const { return nowy_; }
    // What the current row holds, the edit buffer while editing.
    const Rysunek* Wiersz() const;

    // A new empty row in edit; the current row put into edit (nothing when
    // none).
    void RysunkiAppend();
    void Edytuj();
    void UstawIdent(const std::string& ident);
    void UstawNazwe(const std::string& nazwa);
    // The current row's picture replaced (in edit) or removed.
    void UstawRysunek(const Grafika& g);
    void WyczyscRysunek();
    // Identifier and name required (kBrakIdentyfikatoraLubNazwy) and within
    // their columns; the row inserted or updated under its former key (a
    // second row of the same identifier and name refused by the table's key,
    // the edit kept).
    void RysunkiZapisz(Transaction& tr);
    void RysunkiZapisz(Connection& db);
    void RysunkiAnuluj();
    // The current row deleted at once.
    void RysunkiUsun(Transaction& tr);
    void RysunkiUsun(Connection& db);

    // The logo replaced (an empty kind and bytes remove it) and stored at
    // once.
    void ZapiszLogo(Transaction& tr, const Grafika& g);
    void ZapiszLogo(Connection& db, const Grafika& g);

private:
    std::vector<Rysunek> rysunki_;
    Grafika logo_;
    int biezacy_ = -1;
    bool edycja_ = false, nowy_ = false;
    Rysunek bufor_;
};

} // namespace qel
