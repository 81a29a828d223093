#pragma once
// Stock batches of the warehouse: one batch (WMagazynie) with its monthly
// turnover rows (ObrotyMiesieczne), and the stock list (WykazStanow) every
// look-up and printout shows batches through: plainly, as at a day, over a
// period with receipts and issues, or against a stocktaking. The dated
// lists take the state, turnover and counted figures of all their batches
// in a few grouped queries, with the arithmetic of StanPartiiNaDzien and
// ObrotyPartiiZaOkres.
#include "FunkcjeMagazynu.h"
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelSqlText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TdmSystem;
class TobjMagazynu;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TransactionRunner;

struct StanyProgramContext {
    // The program parameters of entity 0: the group and unit dictionaries,
    // Opakowania and TypyPobytowSzpitalnych.
    const TQelParamList* Params = nullptr;
    // The program's date format, given to the date fields of both lists.
    std::string DateFormat;
    // Where the writes run; null: the system module's transaction.
    std::shared_ptr<TransactionRunner> Runner;
    // Opens a list narrowed by a saved condition (the saved-condition
    // filter in a read-only transaction); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
};

inline constexpr const char* kNiezerowyStan = "Niezerowy stan";
inline constexpr const char* kWystepujaDokumentyObrotowe = "Występują dokumenty obrotowe";
inline constexpr const char* kBrakKoduKreskowego = "Brak kodu kreskowego";
inline constexpr const char* kBlednyKodKreskowy = "Błedny kod kreskowy";
inline constexpr const char* kSprawozdawaneDoZSMOPL = "Sprawozdawane do ZSMOPL";
inline constexpr const char* kDoChemioterapii = "Do chemioterapii";
inline constexpr const char* kDoInnegoRozliczenia = "Do innego rozliczenia";

class TdmStanyMagazynowe {
public:
    explicit TdmStanyMagazynowe(TdmSystem& system, StanyProgramContext context = {});
    ~TdmStanyMagazynowe();
    TdmStanyMagazynowe(const TdmStanyMagazynowe&) = delete;
    TdmStanyMagazynowe& operator=(const TdmStanyMagazynowe&) = delete;

    TQelClientDataSet WMagazynie;
    TQelClientDataSet ObrotyMiesieczne;
    TQelClientDataSet WykazStanow;   // read-only

    // The warehouse facade owning the module; none when it works alone.
    TobjMagazynu* objMagazynu = nullptr;
    // True while a document item rewrites the batch: its data test is not run.
    bool ZapisObrotu = false;

    const std::string& TypMaterialu() const { return typMaterialu_; }
    void SetTypMaterialu(const std::string& value);
    std::int64_t Magazyn() const { return magazyn_; }
    void SetMagazyn(std::int64_t value);
    std::int64_t KluczStanu() const { return kluczStanu_; }
    // A new key opens that batch; the same key above 0 refreshes it.
    void SetKluczStanu(std::int64_t value);

    void WMagazyniePobierz(std::int64_t wMagazynie);
    void ObrotyMiesiecznePobierz(std::int64_t wMagazynie);
    void ObrotyMiesieczneWyczysc();
    // A new batch of the current unit, its key (from DAJ_WMAGAZYNIE) fixed
    // at once as KluczStanu.
    void WMagazynieAppend();
    void WMagazynieZapisz();
    void WMagazynieAnuluj();
    // Refused with kNiezerowyStan or kWystepujaDokumentyObrotowe, checked
    // on the batch row locked inside the deleting transaction; the batch
    // goes with its monthly rows.
    void WMagazynieUsun();
    void WMagazynieWyczysc();

    // The general list; closed when nothing is set.
    void WykazStanowOtworz(const TQelOpenDataObject& warunki);
    // Batches of a product in a unit usable for a patient on a day, earliest
    // expiry first.
    void WykazStanowOtworz(std::int64_t zaklad, std::int64_t pacjent, std::int64_t produkt, TDateTime naKiedy,
                           const std::string& status, const std::string& typWizyty);
    // Batches of a product with stock in every unit, by unit name, then expiry.
    void WykazStanowOtworz(std::int64_t produkt, const std::string& status);
    // Batches of a scanned barcode (EAN-13, or GTIN-14 with or without the
    // leading zero).
    void WykazStanowOtworz(std::int64_t zaklad, std::int64_t pacjent, std::int64_t pobyt, const std::string& ean,
                           const std::string& seria, TDateTime naKiedy);
    // The statement of the general list and its values (empty sql: nothing
    // set); writes the list's mode into its custom state.
    SqlFragment ZapytanieWykazuStanow(const TQelOpenDataObject& warunki);

    // The record filter of the dated lists.
    bool FiltrWykazuStanow(std::int64_t wMagazynie);
    void ObliczWMagazynie(TQelFields& pola);
    void ObliczWykazStanow(TQelFields& pola);

private:
    struct Spis {
        Decimal Spisano{0, kCyfryIlosci}, SpisanoOpak{0, kCyfryIlosci}, Cena{0, kCyfryIlosci},
            Wartosc{0, kCyfryWartosci};
    };
    void PrzygotujZbior(TQelClientDataSet& ds, const char* name, TQelSqlProvider* provider);
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void OtworzWykaz(const std::string& sql, const std::vector<Variant>& params, const std::string& condition,
                     const std::string& paramLines);
    // The result columns a list's order names when the program may put its
    // rows in order itself (empty: the database sorts them).
    std::vector<std::string> PorzadekPoStronieProgramu(const std::string& sql);
    bool PorzadekBinarny();
    void UstawTryb(bool naDzien, bool zaOkres, bool inwentaryzacja, TDateTime d, TDateTime e,
                   const std::string& warunkiZmiany, int warunekInwentaryzacji);
    void PoliczDaty();
    void UsunPartie(std::int64_t klucz);
    StanPartii Stan(const std::unordered_map<std::int64_t, StanPartii>& stany, std::int64_t klucz) const;

    TdmSystem& system_;
    StanyProgramContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    ModuleWork work_{system_, query_, &context_.Runner};
    std::string typMaterialu_ = "M";
    std::int64_t magazyn_ = 0;
    std::int64_t kluczStanu_ = 0;
    int porzadekBinarny_ = -1;   // read once: -1 not yet, 0 no, 1 yes

    // The dated list's mode and the figures of its batches.
    bool naDzien_ = false, zaOkres_ = false, inwentaryzacja_ = false;
    TDateTime d_ = 0, e_ = 0;
    std::string warunkiZmiany_;
    int warunekInwentaryzacji_ = 0;
    std::unordered_map<std::int64_t, StanPartii> naPoczatek_, naKoniec_;
    std::unordered_map<std::int64_t, ObrotyPartii> obroty_;
    std::unordered_map<std::int64_t, Spis> spisy_;
    std::unordered_map<std::string, std::string> typyPobytow_;
};

} // namespace qel
