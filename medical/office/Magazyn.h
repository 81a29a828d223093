#pragma once
// What the office asks of the warehouse: its documents and items, stock,
// products, the stock look-up and the drug-database description. The
// warehouse implements these; until it is built the program installs the
// stand-in, which shows empty lists and refuses every write and look-up.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TobjFinanse;

// Warehouse documents (ObrotyMagazynu) and their items (PozycjaObrotu).
class TdmDokumentyMagazynowe {
public:
    virtual ~TdmDokumentyMagazynowe() = default;

    virtual TQelClientDataSet& ObrotyMagazynu() = 0;
    virtual TQelClientDataSet& PozycjaObrotu() = 0;

    std::int64_t Magazyn() const { return magazyn_; }
    void SetMagazyn(std::int64_t value) { magazyn_ = value; }
    const std::string& TypMaterialu() const { return typMaterialu_; }
    // Writing it reloads the pricing strategies of the material type.
    void SetTypMaterialu(const std::string& value)
    {
        typMaterialu_ = value;
        ZmianaTypuMaterialu();
    }
    int Rok() const { return rok_; }
    void SetRok(int value) { rok_ = value; }
    int Miesiac() const { return miesiac_; }
    void SetMiesiac(int value) { miesiac_ = value; }
    // Document kind: direction ("+" receipt, "-" issue), type and subtype.
    std::string Przych_rozch, Typ_dokum, PodTyp_dokum;

    // A new document (key from DAJ_OBROTYMAGAZYNU) of the warehouse, kind,
    // year and month above, appended and not yet saved.
    virtual void ObrotyMagazynuAppend() = 0;
    virtual void ObrotyMagazynuZapisz() = 0;
    virtual void ObrotyMagazynuAnuluj() = 0;
    // State "FARMAKOTERAPIA": the items of HistoriaFarmakoterapii by
    // position, or the patient's items joined with their Historia rows
    // under the conditions of the history list.
    virtual void PozycjaObrotuOtworz(const TQelOpenDataObject& warunki) = 0;
    // A new item (key from DAJ_POZYCJAOBROTU) of the current document.
    virtual void PozycjaObrotuAppend(std::int64_t pacjent, std::int64_t pobyt, std::int64_t historia) = 0;
    // The item tests, the stock-batch lock ("Dane zajęte, proszę spróbować
    // ponownie za chwilę"), post, unlock, apply; with the document too.
    virtual void PozycjaObrotuZapisz(bool zDokumentem) = 0;
    virtual void PozycjaObrotuAnuluj() = 0;
    virtual void PozycjaObrotuUsun(bool zDokumentem) = 0;
    // The issue value of the current item, two decimals.
    virtual double RozchodPozycji() = 0;
    // Its change since editing began.
    virtual double ZmianaRozchoduPozycji() = 0;

    // Hooks of the item's editing, deleting and posting; the drug
    // administration forms set them.
    std::function<void()> BeforeItemEdit, BeforeItemDelete, AfterItemPost;

protected:
    virtual void ZmianaTypuMaterialu() {}

private:
    std::int64_t magazyn_ = 0;
    std::string typMaterialu_;
    int rok_ = 0, miesiac_ = 0;
};

// Products of the warehouse: nothing of them is used by the office yet.
class TdmProduktyMagazynu {
public:
    virtual ~TdmProduktyMagazynu() = default;
};

// Stock: the list of batches (WykazStanow, with klucz and material) and
// the batch rows (WMagazynie).
class TdmStanyMagazynowe {
public:
    virtual ~TdmStanyMagazynowe() = default;
    virtual TQelClientDataSet& WykazStanow() = 0;
    virtual TQelClientDataSet& WMagazynie() = 0;
    // The warehouse's batches with the bar code (and the batch when given),
    // free or bound to this patient and stay, not expired on the date,
    // quantity above 0.00001, active, earliest expiry first; raises for a
    // missing or wrong bar code.
    virtual void WykazStanowOtworz(std::int64_t magazyn, std::int64_t pacjent, TDateTime data,
                                   const std::string& seria, const std::string& kodKreskowy,
                                   std::int64_t pobyt) = 0;
};

// Arguments of the stock look-up "Wybór stanu", in their order.
struct ArgumentyStanow {
    std::string TypMaterialu;          // 0: "L" drugs, "M" materials
    std::int64_t Magazyn = 0;          // 1
    bool TylkoNiezerowe = true;        // 2
    std::int64_t Pacjent = 0;          // 3
    std::int64_t Pobyt = 0;            // 4
    bool WielePozycji = false;         // 5
    bool NiezeroweDoZmiany = true;     // 6: the only-non-zero choice may be unchecked
    std::string TypWizyty;             // 7: when the kit keeps stock per visit type
};

// The stock look-up, shown modally; its result event gets the stock list
// positioned on the chosen batch.
class TskStanyMagazynowe {
public:
    virtual ~TskStanyMagazynowe() = default;
    std::function<void(TQelClientDataSet& stan)> OnResult;
    // With several rows allowed and more than one row marked: called instead
    // of OnResult with a list of the marked batches, in the list's order.
    std::function<void(TQelClientDataSet& zaznaczone)> OnResultZaznaczone;
    // True when a batch was chosen (the result event has run).
    virtual bool Wybierz(const ArgumentyStanow& argumenty) = 0;
};

// The warehouse object of a warehouse-document form: its modules, the stock
// look-up and the drug-database description.
class TobjMagazynu {
public:
    virtual ~TobjMagazynu() = default;
    virtual TdmDokumentyMagazynowe& dmDokumentyMagazynowe() = 0;
    virtual TdmProduktyMagazynu& dmProduktyMagazynu() = 0;
    virtual TdmStanyMagazynowe& dmStanyMagazynowe() = 0;
    virtual TskStanyMagazynowe& skStanyMagazynowe() = 0;
    // The dialog "Opis produktu farmaceutycznego z bazy Pharmindex".
    virtual void PokazOpisProduktuPharmindex(const std::string& kod) = 0;
    TobjFinanse* objFinanse = nullptr;
};

// The warehouse the program uses: the installed maker, else the stand-in.
using WarehouseMaker = std::function<std::unique_ptr<TobjMagazynu>(TdmSystem&)>;
WarehouseMaker SetWarehouseMaker(WarehouseMaker maker);
std::unique_ptr<TobjMagazynu> UtworzMagazyn(TdmSystem& system);

// The stand-in until the warehouse is built: empty lists; every write and
// the stock look-up refuse with "Funkcja jeszcze niedostępna : Podanie
// leków". A package's description is shown by the routine the program
// installs (the drug base's dialog), and refused the same way without one.
std::unique_ptr<TobjMagazynu> MagazynNiedostepny();
using OpisProduktuPharmindex = std::function<void(const std::string& packageId)>;
OpisProduktuPharmindex SetOpisProduktuPharmindex(OpisProduktuPharmindex show);

} // namespace qel
