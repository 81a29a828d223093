#pragma once
// A patient's performed medical products (WYKONANIA_PROD_MED) and the events
// that make them up (SKL_WYK_PROD_MED): opening for a patient's stay or for
// a sales listing, new orders, their closing, the compensating correction
// of a performed product, the free-event test with the writing of a
// component under the event's lock, and the valuation of products and
// components in their calculated fields.
//
// An event is settled while an odd number of component rows name it: each
// settlement adds one row and each correction copies it once more.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelModuleWork.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;
class ZapytaniaCen;

// State of the open-data object that selects the listing mode.
inline constexpr const char* kStanZestawieniaSprzedazy = "ZESTAWIENIASPRZEDAZYZAKUPU";
inline constexpr const char* kOpisZlecenia = "Zlecenie";
inline constexpr const char* kOpisRozliczone = "Rozliczone";
inline constexpr const char* kOpisPobytuNaOddziale = "Pobyt na oddziale : ";
inline constexpr const char* kOpisLekuZOddzialu = " --> ";

// One recorded event a component names: its kind (TYP) and key (SKLADNIK),
// for a ward stay ("O") and drugs from stock ("L") also its stay, unit and
// visit.
struct ZdarzenieRozliczenia {
    std::string Typ;
    std::int64_t Skladnik = 0;
    std::int64_t Pobyt = 0;
    std::int64_t Wizyta = 0;
    std::int64_t Zaklad = 0;
};

// Ward days of a product or component by the price item's limits: 0 when
// not discharged; 0 days count 1; above Max_dni (when positive) Max_dni;
// Min_dni (when positive) taken off, never below 0.
int DniPobytuWgLimitow(TDateTime przyjecie, TDateTime wypis, int minDni, int maxDni);

class TdmRozliczaniePacjenta {
public:
    // dateFormat: the program's date display format.
    explicit TdmRozliczaniePacjenta(TdmSystem& system, const std::string& dateFormat = "yyyy-mm-dd");
    ~TdmRozliczaniePacjenta();
    TdmRozliczaniePacjenta(const TdmRozliczaniePacjenta&) = delete;
    TdmRozliczaniePacjenta& operator=(const TdmRozliczaniePacjenta&) = delete;

    TQelClientDataSet WykonaniaProdMed;
    TQelClientDataSet SklWykProdMed;

    // When true, moving in the product list reopens its components.
    bool ObslugaAfterScroll() const { return FObslugaAfterScroll; }
    void SetObslugaAfterScroll(bool v) { FObslugaAfterScroll = v; }

    // A patient's products (by WykonaniaProdMedPacjent and
    // WykonaniaProdMedPobyt), or with the state kStanZestawieniaSprzedazy
    // the listing by days, firm, unit, price list or item and corrections.
    void WykonaniaProdMedOtworz(const TQelOpenDataObject& AOpenDataObject);
    // The products of a contract version and price item; AWar: a further
    // condition of the caller's with its values as parameters.
    void WykonaniaProdMedOtworz(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t ACena,
                                const std::string& AWar = {}, const std::vector<Variant>& AWarParametry = {});
    void SklWykProdMedOtworz(std::int64_t AWykProdMed);

    void NoweWykonaniaProdMed();
    void WykonaniaProdMedZapisz();
    void WykonaniaProdMedAnuluj();
    void WykonaniaProdMedUsun();
    void WykonaniaProdMedWyczysc();
    // Closes the current order ("Z"): stage "W", the closing stay and day.
    // A product in another stage is left as it is.
    void ZamkniecieWykProdMed(std::int64_t APobyt, TDateTime AData);
    // The compensating correction of the current performed product with
    // copies of its components, in the caller's transaction (or one of its
    // own). Nothing for an open order or without a current product.
    void KorektaWykProdMed(std::int64_t pobyt, TDateTime data, std::int64_t fakturaKor);

    void NowySklWykProdMed();
    void SklWykProdMedZapisz();
    void SklWykProdMedAnuluj();
    void SklWykProdMedUsun();
    void SklWykProdMedWyczysc();

    // The number of component rows that name the event; it is free while
    // that number is even.
    int LiczbaSkladnikowZdarzenia(const ZdarzenieRozliczenia& z);
    bool ZdarzenieWolne(const ZdarzenieRozliczenia& z) { return LiczbaSkladnikowZdarzenia(z) % 2 == 0; }
    // Writes a component of the event for the product under the event's
    // lock in the writing transaction, after counting again under it: false
    // (nothing written) when the event is settled meanwhile. The components
    // of that product are reopened when they are open.
    bool DodajSkladnikZdarzenia(std::int64_t AWykProdMed, const ZdarzenieRozliczenia& z,
                                std::int64_t ACenaSprzedazy);

    // Forgets what the calculated fields have read (prices, contracts,
    // documents, events); each opening does so.
    void NowePrzeliczenie();

private:
    using Wiersz = std::vector<Variant>;
    const Wiersz* Pierwszy(const std::string& sql, const std::vector<Variant>& p);
    const std::vector<Wiersz>& Wiersze(const std::string& sql, const std::vector<Variant>& p);
    std::string NazwaPodmiotu(const std::string& typ, std::int64_t klucz);
    // After a write: the reads forgotten and both lists calculated again.
    void PoZapisie();

    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& p);
    void ObliczWykonanie(TQelFields& f);
    void ObliczSkladnik(TQelFields& f);
    double WartoscZlozona(std::int64_t produkt, std::int64_t cena, std::int64_t umowa, std::int64_t wersja,
                          const std::string& pakiet, const std::string& punktyZl);

    TdmSystem& system_;
    std::string dateFormat_;
    TQelSqlProvider* providers_[4] = {};
    TQelClientDataSet query_;      // operations
    TQelClientDataSet calcQuery_;  // calculated fields
    ModuleWork work_;
    std::unique_ptr<ZapytaniaCen> odczyty_;
    std::unordered_map<std::string, std::string> nazwy_;
    bool FObslugaAfterScroll = false;
    std::int64_t sklProdukt_ = -1;  // the product whose components are open
};

} // namespace qel
