#pragma once
// "Wybór produktu": the products of one material type through a products
// module of its own, with a unit's current stock and formulary, one group,
// and the logged-in doctor's own formulary, which the doctor also edits
// here. Arguments: 0 material type, 1 unit key (0 none), 2 unit name, 3 show
// the unit's stock, 4 group key (0 none), 5 the group's name, or without a
// group a product name to search for, 6 only the group, 7 recipe product.
// Parameter object: an object lending a persons module as "dmOsoby" (the
// visit's), the finance context while the program's unit group is "P" (the
// doctor's formulary), or a ProduktWyboru (the chosen product read into it).
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace qel {

class TdmOsoby;
class TdmProduktyMagazynu;
class TQelComboBox;
class TQelDBGrid;

// The memo of the rights text holding a doctor's own formulary (product
// keys, one a line).
inline constexpr const char* kSekcjaReceptariusza = "Receptariusz";
inline constexpr const char* kKluczReceptariusza = "produkty";

// The product keys of that memo, each once, in their order.
std::vector<std::int64_t> KluczeReceptariusza(const std::string& memo);
// Adds (dopisz) or removes the product in the person's own formulary: the
// memo read again under the person row's lock and only it rewritten (an
// empty list drops it). Returns the keys stored now.
std::vector<std::int64_t> ZmienReceptariuszOsoby(TdmOsoby& osoby, std::int64_t osoba, std::int64_t produkt,
                                                 bool dopisz);

// A caller's dataset that takes the chosen product's row of Produkty.
class ProduktWyboru : public TQelOpenDataObject {
public:
    explicit ProduktWyboru(TQelClientDataSet& produkt) : Produkt(produkt) {}
    TQelClientDataSet& Produkt;
};

class TskProdukty : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskProdukty(QWidget* parent = nullptr);
    ~TskProdukty() override;

    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override;

    TdmProduktyMagazynu* dmProduktyMagazynu() const { return FdmProduktyMagazynu.get(); }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    TQelDBGrid* DataGrid() const { return grid_; }
    // The person whose formulary is shown (0 none) and its keys.
    std::int64_t Osoba() const { return FOsoba; }
    const std::vector<std::int64_t>& ProduktyOsoby() const { return FProduktyOsoby; }
    // Enter in a seek edit.
    void Szukaj(QLineEdit* edit);

    QLineEdit* Nazwa = nullptr;
    QLineEdit* Symbol = nullptr;
    QLineEdit* KodKreskowy = nullptr;
    TQelComboBox* Grupa = nullptr;
    QCheckBox* WReceptariuszu = nullptr;
    QCheckBox* Niezerowe = nullptr;
    QCheckBox* DlaMaterialu = nullptr;
    QCheckBox* DlaOsoby = nullptr;
    TQelAction* actRecDopisz = nullptr;
    TQelAction* actRecUsun = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ActionListQelTestForm() override;

private:
    void UstawOsobe();
    void PokazKolumny();
    // The formulary changed by one product in the person's rights text.
    void ZmienReceptariusz(bool dopisz);
    void ZapiszStanReceptariusza();
    void UstawListeProduktow();
    void Ponownie();
    void PrzekazProdukt();

    std::unique_ptr<TdmProduktyMagazynu> FdmProduktyMagazynu;
    TQelOpenDataObject FOpenDataObject;
    TdmOsoby* FdmOsoby = nullptr;
    std::string FTyp;
    bool FWidokStanow = false;
    std::int64_t FOsoba = 0;
    std::string FNazwImie, FTytulKolumny;
    std::vector<std::int64_t> FProduktyOsoby;
    std::string FListaProduktow;
    std::int64_t FMaterial = 0;
    bool ukryjDane_ = false;
    TQelDBGrid* grid_ = nullptr;
    std::vector<QWidget*> przyciskiReceptariusza_;
};

} // namespace qel
