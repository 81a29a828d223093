#pragma once
// The patient's recorded events that products can be settled from: the
// proposal of products from the free events of a stay on (each event with
// every active price item that takes it and the composite items that hold
// such an item), and the free events that the current product's price item
// can take as components. Both write their ticked lines into the
// settlement module, each component through its free-event routine under
// the event's lock, inside the caller's transaction.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "dRozliczaniePacjenta.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

// The checks of the settlement of a product's events.
inline constexpr const char* kJednaWizyta = "Można zaznaczyć tylko jedną wizytę";
inline constexpr const char* kJedenPobyt = "Można zaznaczyć tylko jeden pobyt na oddziale";
// An event another workstation settled between the listing and the OK.
inline constexpr const char* kZdarzenieRozliczone =
    "Wskazane zdarzenie zostało w międzyczasie rozliczone na innym stanowisku";

// The identification text of an event, keys in decimal: the key of a
// procedure, service or visit; "stay/unit/visit" of a ward stay;
// "product/stay/unit/visit" of drugs from stock.
std::string TekstZdarzenia(const ZdarzenieRozliczenia& z);
// The event of such a text and kind; a part that is not a number reads 0.
ZdarzenieRozliczenia ZdarzenieZTekstu(const std::string& tekst, const std::string& typ);

// The package ident of a package value (ident "|" firm): the part before
// the first "|".
std::string IdentPakietu(const std::string& wartoscPakietu);

// Key and version of the first standing contract of the firm valid on the
// day with a contract price of the item for the package: the price's
// package equal to the ident or the ident between two "|" of its package
// list (an empty ident: the price's package empty). Nothing when none.
std::optional<std::pair<std::int64_t, std::int64_t>> UmowaProduktu(TQelClientDataSet& query, std::int64_t firma,
                                                                   const std::string& pakiet, std::int64_t cena,
                                                                   TDateTime dzien);

// ---------------------------------------------------------------------------
// The proposal of products

struct ArgumentyPropozycji {
    std::int64_t Pacjent = 0;
    std::int64_t Pobyt = 0;     // events from this stay on; 0 all stays
    std::int64_t Firma = 0;     // the paying firm; 0 the patient pays
    std::string Pakiet;         // package value of the form (ident "|" firm)
    TDateTime Data = 0;         // the settlement day
    std::int64_t Lekarz = 0;    // the doctor settled for; 0 any
};

struct LiniaPropozycji {
    std::string Opis;
    std::int64_t Cena = 0;          // the product's price item
    std::string RodzajCeny;         // its kind ("W" for a composite line)
    std::int64_t CenaSkladnika = 0; // the price item the component is taken under
    ZdarzenieRozliczenia Zdarzenie;
};

class TPropozycjaProduktow {
public:
    // dateFormat: the program's date display format.
    TPropozycjaProduktow(TdmRozliczaniePacjenta& rozliczanie, TdmSystem& system, std::string dateFormat);
    ~TPropozycjaProduktow();
    TPropozycjaProduktow(const TPropozycjaProduktow&) = delete;
    TPropozycjaProduktow& operator=(const TPropozycjaProduktow&) = delete;

    // Reads the lines: procedures, services, clinic visits, ward stays and
    // drugs (each source by event date and key), then the composite lines.
    void Wczytaj(const ArgumentyPropozycji& a);
    const std::vector<LiniaPropozycji>& Linie() const { return linie_; }
    const ArgumentyPropozycji& Argumenty() const { return argumenty_; }
    // The lines other than i naming the same event.
    std::vector<int> InneLinieZdarzenia(int i) const;
    // The ticked lines (indexes into Linie, in list order) as products and
    // components, inside the caller's transaction: one product a line,
    // lines of one composite or drug price sharing one. An event settled
    // meanwhile on another workstation is refused and nothing is written.
    void Zapisz(const std::vector<int>& zaznaczone);

private:
    void Zrodlo(const std::string& sql, std::vector<Variant> p, int rodzajZrodla);

    TdmRozliczaniePacjenta& rp_;
    TdmSystem& system_;
    std::string dateFormat_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    ArgumentyPropozycji argumenty_;
    std::vector<LiniaPropozycji> linie_;
};

// ---------------------------------------------------------------------------
// The settlement of the current product's events

struct LiniaRozliczenia {
    std::string Klucz;   // the event's identification text
    std::string Opis;
    std::int64_t Cena = 0;  // the price item the component is taken under
    ZdarzenieRozliczenia Zdarzenie;
};

class TRozliczenieProduktu {
public:
    TRozliczenieProduktu(TdmRozliczaniePacjenta& rozliczanie, TdmSystem& system, std::string dateFormat);
    ~TRozliczenieProduktu();
    TRozliczenieProduktu(const TRozliczenieProduktu&) = delete;
    TRozliczenieProduktu& operator=(const TRozliczenieProduktu&) = delete;

    // The free events the current product's price item can take, from the
    // product's stay on, in the units performing the price (any unit when
    // it has none).
    void Wczytaj();
    // The patient, " - rozliczanie : " and the price's description.
    std::string Tytul() const { return tytul_; }
    const std::vector<LiniaRozliczenia>& Linie() const { return linie_; }
    std::string RodzajCeny() const { return rodzaj_; }
    // Before the question: one visit for a visit price, one ward stay for
    // a stay price.
    void Sprawdz(const std::vector<int>& zaznaczone) const;
    // The ticked lines as components of the current product, inside the
    // caller's transaction.
    void Zapisz(const std::vector<int>& zaznaczone);

private:
    void Procedury(std::int64_t cena, std::int64_t procedura);
    void Uslugi(std::int64_t cena, std::int64_t usluga);
    void Wizyty(std::int64_t cena, const std::string& rodzaj);
    void Pobyty(std::int64_t cena);
    void Leki(std::int64_t cena);
    void Dodaj(const std::string& sql, std::vector<Variant> p, std::int64_t cena, const std::string& typ);
    std::string WarunekJednostek(const std::string& kolumna, std::int64_t cena, std::vector<Variant>& p) const;

    TdmRozliczaniePacjenta& rp_;
    TdmSystem& system_;
    std::string dateFormat_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::string tytul_, rodzaj_;
    std::int64_t produkt_ = 0, pacjent_ = 0, pobyt_ = 0, cena_ = 0;
    std::vector<LiniaRozliczenia> linie_;
};

} // namespace qel
