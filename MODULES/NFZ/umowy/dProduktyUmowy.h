#pragma once
// What an NFZ contract buys: the catalogue of contracted products of a year
// (Produkty_kontraktu, one row per product code and distinguisher under its
// integer key), the plan of a contract annex by product, distinguisher and
// month (Produkty_umowy) and the split of a plan row among the clinic's units
// (Komorki_produktu), with their display figures and, when the custom state
// STAN/ROZLICZENIA is on, the settlement figures of a product: points and
// quantities executed and settled in a month and since January, and the
// invoiced quantities and gross amounts.
#include "QelClientDataSet.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;

struct ProduktyUmowyContext {
    // Program parameters (section Miesiace); null: the running program's.
    const TQelParamList* Params = nullptr;
};

// The ORDER BY text of an order the catalogue look-up allows: columns of
// the catalogue (with or without "PK."), each optionally "ASC"/"DESC",
// joined by ","; "PK.Kod_prod" for an empty text. Anything else raises
// "Niedozwolona kolejność sortowania: " and the text.
std::string KolejnoscProduktowKontraktu(const std::string& order);

class TdmProduktyUmowy {
public:
    explicit TdmProduktyUmowy(TdmSystem& system, ProduktyUmowyContext context = {});
    ~TdmProduktyUmowy();
    TdmProduktyUmowy(const TdmProduktyUmowy&) = delete;
    TdmProduktyUmowy& operator=(const TdmProduktyUmowy&) = delete;

    TQelClientDataSet OpisProduktowUmowy;   // products of an annex with the summed plan quantity
    TQelClientDataSet ProduktyUmowy;        // plan rows
    TQelClientDataSet KomorkiProduktu;      // unit shares, sorted by OpisZakladu
    TQelClientDataSet Produkty_kontraktu;   // catalogue rows
    TQelClientDataSet Grupy_Limitowania;    // nothing opens these three
    TQelClientDataSet SwiadczeniaProduktu;
    TQelClientDataSet SwiadczeniaZakladu;

    // Writing opens the catalogue row of that key; 0 takes a new key from
    // GET_UNIQUE_KEY_GEN and appends a row with it (unless inserting is off).
    std::int64_t KluczProdKontr() const { return FKluczProdKontr; }
    void SetKluczProdKontr(std::int64_t value);
    // The same for a plan row, keys from DAJ_PRODUKTY_UMOWY.
    std::int64_t KluczProdUmowy() const { return FKluczProdUmowy; }
    void SetKluczProdUmowy(std::int64_t value);
    // When off, an insert into the catalogue stops silently.
    bool CanInsertProdukt() const { return FCanInsertProdukt; }
    void SetCanInsertProdukt(bool value) { FCanInsertProdukt = value; }
    // The cumulative flag of the plan rows' settlement figures.
    bool WyliczNarastajaco() const { return FWyliczNarastajaco; }
    void SetWyliczNarastajaco(bool value) { FWyliczNarastajaco = value; }

    // The catalogue of one year (all years for 0 or less), by code and distinguisher.
    void ProduktyKontraktuOtworz(int ARok);
    // The catalogue (alias PK) by the look-up conditions: Order, Aktywne
    // ("T" active, "N" inactive), Nazwa and Symbol (contained, "%" any text),
    // Rok (a number above 0).
    void ProduktyKontraktuOtworz(const TQelOpenDataObject& AOpenDataObject);
    void ProdKontrZapisz();
    void ProdKontrAnuluj();
    void ProdKontrUsun();
    void ProdKontrWyczysc();

    void OpisProduktowUmowyOtworz(std::int64_t AUmowa, std::int64_t AAneks);
    void ProduktyUmowyOtworz(std::int64_t AUmowa, std::int64_t AAneks, std::int64_t AProdukt, std::int64_t AWyroznik);
    void KomorkiProduktuOtworz(std::int64_t AProduktUmowy);
    void PodlaczProduktyUmowyDoOpisu();
    void PodlaczKomorkiProduktu();
    void OpisProduktowUmowyWyczysc();
    void ProduktyUmowyWyczysc();
    void KomorkiProduktuWyczysc();

    // The calculated fields of one record of each dataset.
    void WyliczPolaOpisuProduktow(TQelFields& fields);
    void WyliczPolaProduktowUmowy(TQelFields& fields);
    void WyliczPolaKomorekProduktu(TQelFields& fields);
    // The settlement figures of the record's umowa, aneks, produkt and rok:
    // for month Miesiac (0: the whole contract), unit Zaklad (0: all).
    void WyliczRozliczeniaProduktu(TQelFields& fields, int Miesiac, std::int64_t Zaklad, bool Narastajaco,
                                   TQelClientDataSet& query);

    TDataSetState FProdKontrState = TDataSetState::dsInactive;
    // Kept for the saving of plan rows, which no operation does yet.
    TDataSetState FProdUmowyState = TDataSetState::dsInactive;

private:
    const TQelParamList& Params() const;
    std::int64_t NowyKlucz(const char* procedure);
    void Prepare(TQelClientDataSet& ds, const char* name, TQelSqlProvider*& provider);

    TdmSystem& system_;
    ProduktyUmowyContext context_;
    TQelSqlProvider* prvOpisProduktowUmowy = nullptr;
    TQelSqlProvider* prvProduktyUmowy = nullptr;
    TQelSqlProvider* prvKomorkiProduktu = nullptr;
    TQelSqlProvider* prvProduktyKontraktu = nullptr;
    TQelSqlProvider* prvGrupyLimitowania = nullptr;
    TQelSqlProvider* prvSwiadczeniaProduktu = nullptr;
    TQelSqlProvider* prvSwiadczeniaZakladu = nullptr;
    TQelSqlProvider* prvQuery_ = nullptr;
    TQelClientDataSet query_;   // keys
    std::int64_t FKluczProdKontr = 0;
    bool FCanInsertProdukt = true;
    bool FWyliczNarastajaco = false;
    std::int64_t FKluczProdUmowy = 0;
};

} // namespace qel
