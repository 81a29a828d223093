#pragma once
// The warehouse object every form and subsystem works through: it owns the
// documents, products and stock modules, keeps the warehouse unit, the
// period, the material type and the document kind the same across them,
// tells whether a month is still open, and offers the operations that touch
// several tables at once (a new product, a product described from a drug
// row, saving, testing and deleting a product, moving it to another group,
// saving a stock batch with its product).
#include "QelOpenData.h"
#include "dDokumentyMagazynowe.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TobjFinanse;
class TQelClientDataSet;

// Messages of the product's deletion test and of a batch saved with its
// product.
inline constexpr const char* kIstniejaStanyProduktu = "Istnieją stany magazynowe produktu";
inline constexpr const char* kProduktWReceptariuszuInnych = "Produkt jest w receptariuszu innych jednostek";
inline constexpr const char* kNiezgodnoscKodowKreskowych = "Niezgodność kodów kreskowych produktu i stanu";
inline constexpr const char* kKodKreskowyDotyczyInnego = "Podany kod kreskowy dotyczy innego produktu";
// A batch saved for a product another workstation has deleted meanwhile.
inline constexpr const char* kProduktUsuniety = "Produkt stanu magazynowego został usunięty";
// The multi-table writes run only inside the caller's transaction.
inline constexpr const char* kPotrzebnaTransakcja = "Operacja magazynu wymaga otwartej transakcji";

// The program around the facade; every member may stay empty.
struct MagazynProgramContext {
    DokumentyProgramContext Dokumenty;
    ProduktyProgramContext Produkty;
    StanyProgramContext Stany;
    // The logged-in user's organisational unit and its group (the unit
    // used when no finance context gives one).
    std::int64_t JednostkaUzytkownika = 0;
    std::string GrupaJednostkiUzytkownika;
    // The program's period test (month, year, section, entity); null: the
    // question is refused as not available.
    std::function<bool(int, int, const std::string&, int)> IsPeriodOpen;
    // Lets go of a look-up window kept on the facade's behalf; null: the
    // references are only dropped.
    std::function<void(QelObject*)> ReleaseForm;
};

// The material type of a unit group: "L" for the drug groups R, I, O, B, P,
// D, Z, T; for group "G" the ward type; "M" when that gives nothing.
std::string TypMaterialuGrupy(const std::string& grupa, const std::string& typOddzialu);

class TobjMagazynu : public TQelOpenDataObject {
public:
    // Create(AObj): the three modules linked, the finance context applied.
    TobjMagazynu(TdmSystem& system, TobjFinanse* objFinanse, MagazynProgramContext context = {});
    // Destroy: the modules freed, the three look-up windows let go.
    ~TobjMagazynu() override;
    TobjMagazynu(const TobjMagazynu&) = delete;
    TobjMagazynu& operator=(const TobjMagazynu&) = delete;

    TdmDokumentyMagazynowe& dmDokumentyMagazynowe() { return *FdmDokumentyMagazynowe; }
    TdmProduktyMagazynu& dmProduktyMagazynu() { return *FdmProduktyMagazynu; }
    TdmStanyMagazynowe& dmStanyMagazynowe() { return *FdmStanyMagazynowe; }
    TobjFinanse* objFinanse() const { return FobjFinanse; }
    void SetobjFinanse(TobjFinanse* value);
    const std::string& TypMaterialu() const { return FTypMaterialu; }
    void SetTypMaterialu(const std::string& value);
    std::string CTypMaterialu() const { return GetCTypMaterialu(); }
    std::string GetCTypMaterialu() const;
    const std::string& Przych_rozch() const { return FPrzych_rozch; }
    void SetPrzych_rozch(const std::string& value);
    const std::string& Typ_dokum() const { return FTyp_dokum; }
    void SetTyp_dokum(const std::string& value);
    const std::string& PodTyp_dokum() const { return FPodTyp_dokum; }
    void SetPodTyp_dokum(const std::string& value);
    std::int64_t Magazyn() const { return FMagazyn; }
    void SetMagazyn(std::int64_t value);
    bool ApteczkaWgTypuWizyty() const { return FApteczkaWgTypuWizyty; }
    int Rok() const { return FRok; }
    void SetRok(int value);
    int Miesiac() const { return FMiesiac; }
    void SetMiesiac(int value);

    // A new warehouse (its group and ward type read), then the period.
    void UstawDaneMagazynu(std::int64_t magazyn, int rok, int miesiac);
    // Whether (Miesiac, Rok) is still open for the warehouse.
    bool MagazynOtwarty();

    bool ProduktMagazynuEdit() const;
    bool StanMagazynuEdit() const;
    bool DokumentMagazynuEdit() const;

    void OtworzDokumentObrotu(std::int64_t klucz);
    void ZamknijDokumentObrotu();

    void OtworzProduktMagazynu(std::int64_t klucz);
    void DaneProduktuMagazynu(std::int64_t klucz);
    void NowyProduktMagazynu(std::int64_t indeks, bool otworzDane);
    // The current row of a drug register's list (Nazwa, NAZWA_MN, NAZWA,
    // POSTAC, PRODUCENT, Dawka, Opakowanie); only empty fields are filled.
    void OpiszProduktZBazyLekow(TQelClientDataSet& ds);
    // The current row of the Pharmindex drug list; a given payment level
    // overwrites the product's.
    void OpiszProduktZPharmindex(TQelClientDataSet& ds, const std::string& odplatnosc);
    void ZapiszProduktMagazynu();
    void AnulujProduktMagazynu();
    void TestUsunieciaProduktuMagazynu();
    void UsuniecieProduktuMagazynu();
    void WyczyscProduktMagazynu();
    // Moves the current product to the group, with every row that carries
    // its group.
    void NowyIndeksProduktu(std::int64_t indeks);

    void OtworzStanMagazynu(std::int64_t stan);
    void ZamknijStanMagazynu();
    void ZapiszStanMagazynu();
    void AnulujStanMagazynu();
    void TestUsunieciaStanuMagazynu() {}
    void UsuniecieStanuMagazynu() {}

    // The look-up windows the stock printouts keep on the facade's behalf:
    // filled by the window layer, let go with the facade.
    QelObject* skOsoby = nullptr;
    QelObject* skFirmy = nullptr;
    QelObject* skZaklady = nullptr;

private:
    void WymagajTransakcji() const;
    void UstawTyp(const std::string& grupa, const std::string& typOddzialu);
    // Holds the product's row in the open transaction; false when it is gone.
    bool ZablokujProdukt(std::int64_t produkt);

    TdmSystem& system_;
    MagazynProgramContext context_;
    std::unique_ptr<TdmDokumentyMagazynowe> FdmDokumentyMagazynowe;
    std::unique_ptr<TdmProduktyMagazynu> FdmProduktyMagazynu;
    std::unique_ptr<TdmStanyMagazynowe> FdmStanyMagazynowe;
    TobjFinanse* FobjFinanse = nullptr;
    std::string FTypMaterialu;
    std::string FPrzych_rozch;
    std::string FTyp_dokum;
    std::string FPodTyp_dokum;
    std::int64_t FMagazyn = 0;
    bool FApteczkaWgTypuWizyty = false;
    int FRok = 0;
    int FMiesiac = 0;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel
