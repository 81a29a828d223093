#pragma once
// Warehouse documents: the header of one document (ObrotyMagazynu) with its
// numbering, default dates, checks and operations, and its items
// (PozycjaObrotu). The module's context (warehouse, material type, period,
// direction, type, sub-type) is set by its owner before documents are
// appended; the default pricing strategy follows the warehouse and the
// material type, the default dates follow the period and then the last
// saved header.
#include "FunkcjeMagazynu.h"
#include "RozchodPartii.h"
#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "QelModuleWork.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TdmStanyMagazynowe;
class TobjMagazynu;
class TQelFields;
class TQelParamList;
class TQelSqlProvider;
class TransactionRunner;

inline constexpr const char* kDataNiezgodnaZOkresem = "Data dokumentu niezgodna z okresem ewidencyjnym";
inline constexpr const char* kBrakNumeruDokumentu = "Brak numeru dokumentu";
inline constexpr const char* kIstniejeNumerDokumentu = "Istnieje już podany numer dokumentu";
inline constexpr const char* kStrategiaDomyslna = "PF";
inline constexpr const char* kSkorygowanoW = "Skorygowano w :";
inline constexpr const char* kDoWyslaniaDoNFZ = "Do wysłania do NFZ";
inline constexpr const char* kWyslanoDoNFZ = "Wysłano do NFZ";

// The accounting documents as the warehouse documents use them; the posting
// of documents into accounting fills it with the operations it calls.
class AccountingDocuments {
public:
    virtual ~AccountingDocuments() = default;
};

// The accounting expressions a posting takes; filled, like the accounting
// documents, by the posting of documents into accounting.
class AccountingExpressions {
public:
    virtual ~AccountingExpressions() = default;
};

struct DokumentyProgramContext {
    // The program variables of entity 0 (the default strategy).
    const TQelParamList* Variables = nullptr;
    // The program parameters: the group and unit dictionaries, Opakowania.
    const TQelParamList* Params = nullptr;
    // The program's date format ("DateFormat" of "Display").
    std::string DateFormat;
    // Where the writes run; null: the system module's transaction.
    std::shared_ptr<TransactionRunner> Runner;
    // Today's date; null: the clock's.
    std::function<TDateTime()> Today;
    // The symbol of an accounting document, the query standing on its row;
    // null: not available yet (the item says so).
    std::function<std::string(TQelClientDataSet& dokument)> SymbolDokumentuKsiegowego;
};

// The amounts and analytic attributes of one item for posting.
struct TRekordPozycjiObrotu {
    std::string Przych_rozch, TypVat;
    Decimal PrzychodNetto{0, kCyfryWartosci}, PrzychodVat{0, kCyfryWartosci}, PrzychodBrutto{0, kCyfryWartosci};
    Decimal RozchodNetto{0, kCyfryWartosci}, RozchodVat{0, kCyfryWartosci}, RozchodBrutto{0, kCyfryWartosci};
    std::string Grupa, OpisGrupy, TypRwZw, OpisTypuRwZw, TypWizyty, Platnik;
    std::int64_t Zaklad = 0, Firma = 0, Pracownik = 0;
    std::string Symbol;
};

class TdmDokumentyMagazynowe {
public:
    explicit TdmDokumentyMagazynowe(TdmSystem& system, DokumentyProgramContext context = {});
    ~TdmDokumentyMagazynowe();
    TdmDokumentyMagazynowe(const TdmDokumentyMagazynowe&) = delete;
    TdmDokumentyMagazynowe& operator=(const TdmDokumentyMagazynowe&) = delete;

    TQelClientDataSet ObrotyMagazynu;
    TQelClientDataSet PozycjaObrotu;
    // The working datasets of an item's stock movement: every item of its
    // stock batch (the receipt batches among them) and the links of those
    // receipt batches; their changes are written with the item's.
    TQelClientDataSet WycofanieRozchodu;
    TQelClientDataSet PrzychodyRozchodu;

    TobjMagazynu* objMagazynu = nullptr;
    TdmStanyMagazynowe* dmStanyMagazynowe = nullptr;
    AccountingDocuments* dmDokumentyKsiegowe = nullptr;
    // The expression module taken at posting; none until a posting took one.
    AccountingExpressions* dmWyrazenia() const { return wyrazenia_; }

    const std::string& TypMaterialu() const { return typMaterialu_; }
    void SetTypMaterialu(const std::string& value);
    std::int64_t Magazyn() const { return magazyn_; }
    void SetMagazyn(std::int64_t value);
    int Rok() const { return rok_; }
    void SetRok(int value);
    int Miesiac() const { return miesiac_; }
    void SetMiesiac(int value);
    std::string Przych_rozch, Typ_dokum, PodTyp_dokum;
    std::int64_t KluczDokumentu() const { return kluczDokumentu_; }
    TDateTime Data_wyst() const { return dataWyst_; }
    TDateTime Data_plat() const { return dataPlat_; }
    TRekordPozycjiObrotu& RekordPozycjiObrotu() { return rekord_; }

    bool BlokadaTestowObrotowMagazynu = false;
    bool BlokadaTestowPozycjiObrotu = false;
    bool WyliczaniePozycji = false, WyliczanieOpakPozycji = false, WyliczanieDawkiPozycji = false;
    bool TworzenieKorekty = false;
    std::function<void()> PodanieLekowBeforeEdit, PodanieLekowBeforeDelete, PodanieLekowAfterPost;

    // The default strategy of the warehouse and material type (two letters).
    void WczytajStrategieMagazynu();
    const std::string& StrategiaDomyslna() const { return strategia_; }
    // The strategy of an item of a material group: the default one.
    std::string StrategiaGrupy(const std::string& grupa) const;
    void UstawDatyDomyslne();
    // The next free number of the module's series.
    std::int64_t NumerObrotuMagazynu();

    void ObrotyMagazynuOtworz(std::int64_t klucz);
    void ObrotyMagazynuPobierz(std::int64_t klucz, bool pozycjeOtworz);
    void ObrotyMagazynuAppend(bool otwarcie);
    // Posts and writes the header in one transaction holding the lock row
    // of its number series; a refused save keeps the header in edit with
    // what was typed (and a number drawn for it).
    void ObrotyMagazynuZapisz();
    void ObrotyMagazynuAnuluj();
    void ObrotyMagazynuUsun();
    void ObrotyMagazynuWyczysc();
    void PozycjaObrotuOtworz(std::int64_t dokument);
    void PozycjaObrotuWyczysc();

    // The tests before an item is saved (or deleted): its content, then the
    // stock of its batch now and at the end of the document's issue day.
    void PozycjaObrotuTesty(bool usuwanie);
    // The receipt and issue value of the current item, and their changes
    // since it went into edit.
    Decimal PrzychodPozycji();
    Decimal RozchodPozycji();
    Decimal ZmianaPrzychoduPozycji();
    Decimal ZmianaRozchoduPozycji();
    // Saves (or deletes) the current item with its stock movement in one
    // transaction: the item, the receipt batches and links it moves, the
    // stock batch, its month and the header's sums. A refused save rolls
    // all of it back, reads the stock batch and header again and keeps the
    // item in edit as typed (a refused delete keeps the item).
    void PozycjaObrotuZapiszZObrotem();
    void PozycjaObrotuUsunZObrotem();
    // The posting record of the current item.
    void PozycjaObrotuDoRekordu(TRekordPozycjiObrotu& rekord);

    // The header's calculated fields.
    void ObliczPolaObrotu(TQelFields& pola);
    // The item's calculated fields; its calculation state carries
    // "TypMaterialu", "TYP_DOKUM" (the open header's) and the stand-ins
    // "Material" and "Produkt" of a new item.
    void ObliczPolaPozycjiObrotu(TQelFields& pola);

private:
    void PrzygotujZbior(TQelClientDataSet& ds, const char* name);
    // The item's events and field cascades.
    void PolaczPozycje();
    void ZapamietajKwotyPozycji();
    void PrzedZapisemPozycji();
    void PrzedUsunieciemPozycji();
    // Moves the stock of the current item by the value and quantity change;
    // the value moved. The working datasets, the stock batch, its month and
    // the header hold the changes until ZapiszZmianyObrotu.
    Decimal ObrotPozycji(const std::string& kierunek, const Decimal& v, const Decimal& q, bool usuwanie);
    void ZapiszZmianyObrotu();
    void AnulujZmianyObrotu();
    void OdczytajPoOdmowie(std::int64_t wMagazynie, bool naglowekPrzegladany);
    void DodajPrzychodDokumentu(const Decimal& kwota);
    void DodajRozchodDokumentu(const Decimal& kwota);
    void PrzeliczWartoscPozycji();
    void PrzeliczIloscZZuzycia();
    void UstawPole(const char* pole, const Decimal& wartosc);
    Decimal Kwota(const char* pole, int cyfry);
    TdmStanyMagazynowe& Stany();
    void FormatyPozycji(TQelClientDataSet& ds);
    void OtworzRoboczy(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void Otworz(TQelClientDataSet& ds, int provider, const std::string& sql, const std::vector<Variant>& params);
    void TestNaglowka();
    void BlokadaSerii();
    std::int64_t Numer(std::int64_t zaklad, int rok, int miesiac, const std::string& pr, const std::string& td,
                       const std::string& typ, const std::string& podtyp);

    TdmSystem& system_;
    DokumentyProgramContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    ModuleWork work_{system_, query_, &context_.Runner};
    std::string typMaterialu_;
    std::int64_t magazyn_ = 0;
    int rok_ = 0, miesiac_ = 0;
    std::int64_t kluczDokumentu_ = 0;
    TDateTime dataWyst_ = 0, dataPlat_ = 0;
    std::string strategia_;
    TRekordPozycjiObrotu rekord_;
    AccountingExpressions* wyrazenia_ = nullptr;
    // The current item as it was when its edit began.
    Decimal wartoscPozycji_{0, kCyfryWartosci}, iloscPozycji_{0, kCyfryIlosci};
    Decimal przychodPozycji_{0, kCyfryWartosci}, rozchodPozycji_{0, kCyfryWartosci};
    // The movement put the header into edit for its sums.
    bool naglowekObrotu_ = false;
    bool wZapisie_ = false;
    std::string wygenerowany_;
};

} // namespace qel
