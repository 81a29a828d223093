#pragma once
// Products of the warehouse: the material groups (Indeks), the products
// under them (Produkty), their codes from drug databases and suppliers
// (Kody_produktow), the unit formularies (Zaklady_produktow), the NFZ
// tariffs (Taryfy_produktow) and the read-only product list with the
// current stock of a unit (WykazProduktow). The module works on one group,
// one product, its codes and one formulary row at a time; the Zapisz and
// Usun verbs write, inside the caller's transaction (or one of their own).
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelSqlText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TobjMagazynu;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TransactionRunner;

// The program around the module; every member may stay empty.
struct ProduktyProgramContext {
    // The program parameters of entity 0: the dictionaries GrupyLeku,
    // GrupyMaterialow, JednostkiMiaryLekow, JednostkiMiaryMaterialow and
    // Opakowania.
    const TQelParamList* Params = nullptr;
    // The program's date format, given to the date fields of the product list.
    std::string DateFormat;
    // Where the writes run; null: the system module's transaction.
    std::shared_ptr<TransactionRunner> Runner;
    // Opens a list narrowed by a saved condition (the saved-condition
    // filter in a read-only transaction); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // Reloads the program's system data (its dictionary lists) once the
    // chemotherapy import has changed them and committed; null: nothing.
    std::function<void()> ReloadSystemData;
    // Today's date for the chemotherapy tariffs; null: the computer's clock.
    std::function<double()> Today;
};

// Messages and texts of the chemotherapy import.
inline constexpr const char* kNieSlownikChemioterapii = "To nie jest plik słownikowy dla leków chemioterapii - ";
inline constexpr const char* kNieListaChemioterapii = "To nie jest plik z lekami chemioterapii - ";
inline constexpr const char* kOdczytPliku = "Odczyt pliku";
inline constexpr const char* kPostepProduktow = "Produktów : ";
inline constexpr const char* kPostepTaryf = "Taryfy produktów : ";
// Outside files of the import: the dictionary is small; a full published
// drug list (some 5 000 drugs with their catalogues and tariffs) takes a few
// megabytes, well below the drug list's limit.
inline constexpr std::size_t kLimitSlownikaChemioterapii = 4u * 1024u * 1024u;
inline constexpr std::size_t kLimitListyChemioterapii = 32u * 1024u * 1024u;

// Messages of the product's save and of the group's data test.
inline constexpr const char* kBrakNazwyProduktu = "Brak nazwy produktu";
inline constexpr const char* kBrakJednostkiEwidencyjnej = "Brak jednostki ewidencyjnej";
inline constexpr const char* kNiekompletnyOpisOpakowania = "Niekompletny opis opakowania";
inline constexpr const char* kBrakOpisuDawki = "Brak opisu dawki";
inline constexpr const char* kBrakPrzeliczeniaJednostek = "Brak przeliczenia jednostek miary";
inline constexpr const char* kKodKreskowyInnegoProduktu =
    "Podany kod kreskowy / EAN występuje już dla innego produktu";
inline constexpr const char* kBrakSymboluMaterialu = "Brak symbolu materiału";
inline constexpr const char* kBrakRodzajuJmNazwy = "Brak rodzaju, jednostki miary lub nazwy";
inline constexpr const char* kIstniejeIndeksOSymbolu = "Istnieje indeks o podanym symbolu i rodzaju";
inline constexpr const char* kKodWykorzystany = "Pobrany kod jest już wykorzystany dla innego produktu";
inline constexpr const char* kInnyProduktOKodzieKreskowym = "Istnieje inny produkt o tym samym kodzie kreskowym";
inline constexpr const char* kDotyczyInnegoKoduNFZ = " (dotyczy innego kodu NFZ)";

// The question asked before the package of a product with documents changes.
std::vector<std::string> PytanieOZmianieOpakowania();

// Reads the product of the key into a caller's dataset (its provider the
// caller's), as the product look-up hands its choice over.
void OtworzProduktWedlugKlucza(TQelClientDataSet& ds, std::int64_t klucz);

class TdmProduktyMagazynu {
public:
    explicit TdmProduktyMagazynu(TdmSystem& system, ProduktyProgramContext context = {});
    ~TdmProduktyMagazynu();
    TdmProduktyMagazynu(const TdmProduktyMagazynu&) = delete;
    TdmProduktyMagazynu& operator=(const TdmProduktyMagazynu&) = delete;

    TQelClientDataSet Indeks;
    TQelClientDataSet Produkty;
    TQelClientDataSet KodyProduktow;
    TQelClientDataSet ZakladyProduktow;
    TQelClientDataSet TaryfyProduktow;
    TQelClientDataSet WykazProduktow;   // read-only

    // The warehouse facade owning the module; none when it works alone.
    TobjMagazynu* objMagazynu = nullptr;
    // True while the chemotherapy import runs: the group's data test and the
    // product's save checks (all but the net mass) are skipped.
    bool WCzasieImportu = false;

    const std::string& TypMaterialu() const { return typMaterialu_; }
    // Also written as CALCULATE/TYPMATERIALU into the custom states of
    // Indeks, Produkty and WykazProduktow.
    void SetTypMaterialu(const std::string& value);

    // The group of the key, unless it is the current row already.
    void IndeksOtworz(std::int64_t klucz);
    // Group search: typ, grupa, Nazwa_indeksu (in the name or the
    // international name), order; closed when nothing is set.
    void IndeksOtworz(const TQelOpenDataObject& warunki);
    // The product of the key and then its group.
    void ProduktOtworz(std::int64_t klucz);
    void ProduktZamknij();
    void KodyProduktowOtworz(std::int64_t produkt);
    void ZakladyProduktowOtworz(std::int64_t produkt, std::int64_t magazyn);
    void TaryfyProduktowOtworz(std::int64_t produkt);

    void WykazProduktowOtworz(std::int64_t klucz);
    // By barcode; a 14-character code beginning with "0" that finds nothing
    // is tried once more without the zero.
    void WykazProduktowOtworz(const std::string& kodKreskowy);
    void WykazProduktowOtworz(const TQelOpenDataObject& warunki);
    // The statement of the product search and its values (empty sql: no
    // condition is set); refuses a list key that is not a number and an
    // order outside the list's columns. Sets CALCULATE/Receptariusz.
    SqlFragment ZapytanieWykazuProduktow(const TQelOpenDataObject& warunki);

    // The group's data test and the product's save checks of the datasets
    // being edited, before the saving transaction.
    void TestProduktuIndeksu();

    void IndeksAppend(std::int64_t klucz);
    void ProduktyAppend(std::int64_t klucz);
    void ZakladyProduktowAppend(std::int64_t zaklad, std::int64_t produkt);
    // A code row of the product, refused with kKodWykorzystany when any
    // product already holds the type and code.
    void KodProduktuUtworz(const std::string& typ, const std::string& kod, const std::string& bloz7,
                           std::int64_t produkt, std::int64_t dostawca);

    void IndeksZapisz();
    void ProduktyZapisz();
    void ZakladyProduktowZapisz();
    void KodProduktuZapisz();
    void IndeksAnuluj();
    void ProduktyAnuluj();
    void ZakladyProduktowAnuluj();
    void KodProduktuAnuluj();
    void IndeksUsun();
    void ProduktyUsun();
    void ZakladyProduktowUsun();
    void KodProduktuUsun();
    void IndeksWyczysc();
    void ProduktyWyczysc();
    void ZakladyProduktowWyczysc();
    void KodProduktuWyczysc();

    // The calculation routines of the datasets, over their field sets.
    void ObliczIndeks(TQelFields& pola);
    void ObliczProdukty(TQelFields& pola);
    void ObliczWykazProduktow(TQelFields& pola);
    void ObliczZakladyProduktow(TQelFields& pola);
    void ObliczKodyProduktow(TQelFields& pola);

    // Reads the NFZ chemotherapy catalogue (the dictionary file and the drug
    // list, each plain or as a one-file zip) into the products, material
    // groups, tariffs and the dictionary lists, in the caller's transaction
    // (or one of its own). Both files are recognised before anything is
    // written; every refusal and failure is raised. The progress text goes
    // to postep (cleared at the end).
    void OdczytChemioterapii(const std::string& ASlownik, const std::string& APlik,
                             const std::function<void(const std::string&)>& postep = {});

    // The import's work tables, kept until the next import.
    TQelClientDataSet GrupySubstancji;
    TQelClientDataSet Chemia;

private:
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void PrzygotujZbior(TQelClientDataSet& ds, const char* name, TQelSqlProvider* provider);
    TQelDataTestResult TestIndeksu(TQelFields& pola, std::string& message, bool wTransakcji);
    void TestZapisuProduktu(bool wTransakcji);
    void Blokada(const char* rodzaj);
    std::int64_t NowyKlucz(const char* procedura);
    void ZapiszZbior(TQelClientDataSet& ds);
    void PodlaczPolaIndeksu();
    void PodlaczPolaProduktu();
    void ZmianaDawki(const char* pole);
    std::string Slownik(const char* sekcja, const std::string& kod) const;
    std::string BladEAN(std::int64_t klucz, const std::string& kod, std::int64_t kodNfz);

    TdmSystem& system_;
    ProduktyProgramContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    ModuleWork work_{system_, query_, &context_.Runner};
    std::string typMaterialu_ = "M";
    bool wKaskadzie_ = false;        // a dose handler is setting the other fields
    bool wZapisie_ = false;          // a Zapisz verb posts inside its transaction
    bool cofanieOpakowania_ = false; // the refused package is being put back
    Variant opakowanie_;             // the package before the change being asked about
};

} // namespace qel
