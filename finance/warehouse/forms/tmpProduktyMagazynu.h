#pragma once
// The template of the product cards: one product with its group, codes and
// unit formularies and its stock batches, over a warehouse facade of its own
// made on the finance context given as parameter object. Arguments: 0 call
// mode (0 open the product of argument 3, 1 new product, 2 new product in a
// group chosen first), 3 product key. Called modally with a mode above 0 the
// card hands back the product it made or showed ("Pobierz").
#include "QelForms.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTabWidget;

namespace qel {

class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TprnStanyMagazynoweTemplate;
class TQelCustomAction;
class TQelDBGrid;
class TskIndeks;
class TskProdukty;

// What a modal call in mode 1 or 2 hands back.
struct ProduktWywolania {
    std::int64_t Klucz = 0;
    std::int64_t Grupa = 0;
    std::string OpisPelny;
};

class TfrmProduktyMagazynuTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmProduktyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmProduktyMagazynuTemplate() override;

    void Install() override;
    void CheckClose() override;

    // Hooks for the cards built on the template, in this order.
    virtual void PoOtwarciuProduktu() {}
    virtual void PoNowymProdukcie() {}
    virtual void WyczyscProdukt();

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    int TrybWywolania() const { return FTrybWywolania; }
    const ProduktWywolania& Wynik() const { return wynik_; }
    // Runs what the modal call's mode asks for (done once the window shows).
    void Wywolanie();
    // Opens the product (clearing the previous one first).
    void OtworzProdukt(std::int64_t klucz);
    // The group look-up, modal; 0 when cancelled.
    std::int64_t WybierzGrupe();

    QTabWidget* Strony = nullptr;
    QWidget* tsOpis = nullptr;
    QWidget* tsStany = nullptr;
    TQelDBGrid* grStany = nullptr;

protected:
    void ActionListQelTestForm() override;
    // The card's printout (the materials card opens the stock printout).
    virtual void Drukuj() {}
    void ZamknijWydruk();

    // The cards' kind of goods, given to the facade when it is made.
    std::string FTypMaterialu = "M";
    TobjFinanse* FobjFinanse = nullptr;
    TdmProduktyMagazynu* FProduktyMagazynu = nullptr;
    TdmStanyMagazynowe* FStanyMagazynowe = nullptr;
    FormRef<TprnStanyMagazynoweTemplate> prnStanyMagazynowe;

private:
    void ZbudujAkcje();
    void Szukaj(std::int64_t grupa, const std::string& nazwaGrupy, bool tylkoGrupa);
    void Nowy(std::int64_t grupa);
    void Koniec();
    std::string NazwaZakladuFinansow() const;

    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    FormRef<TskIndeks> FskIndeks;
    FormRef<TskProdukty> skProdukty;
    int FTrybWywolania = 0;
    std::int64_t FProduktWywolania = 0;
    int FProduktState = 0;
    bool wywolano_ = false;
    ProduktWywolania wynik_;
    std::map<std::string, TQelCustomAction*> akcje_;
};

} // namespace qel
