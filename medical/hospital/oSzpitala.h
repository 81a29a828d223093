#pragma once
// The visit context of the hospital side: the patient, the stay and the ward
// visit the admission-room and ward screens work on, the hospital movement,
// clinic visits and services modules it owns, the date of the stay by the
// server's clock and the hospital day, whether admission-room or ward data
// have pending edits, and the closing of a stay with what is pending saved.
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "oDaneWizyty.h"
#include "oPrzychodniWtyczki.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmHistoria;
class TdmRuchPrzychodni;
class TdmRuchSzpitalny;
class TdmSwiadczeniaPacjenta;
struct DocumentDataSetObject;

class TobjSzpitala : public TobjDaneWizyty {
public:
    TobjSzpitala(TdmSystem& system, KontekstWizyty kontekst = {});
    ~TobjSzpitala() override;

    TdmRuchSzpitalny& dmRuchSzpitalny() { return *FdmRuchSzpitalny; }
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *FdmRuchPrzychodni; }
    TdmSwiadczeniaPacjenta& dmSwiadczeniaPacjenta() { return *FdmSwiadczeniaPacjenta; }

    // A fixed date of the stay (0: the rule of DataPobytu).
    TDateTime FDataPobytu = 0;
    // Set and read by the hosting screens.
    bool CanEditIzbaPrzyjec = false;
    bool CanEditOddzial = false;
    bool CanEditDaneOddzialu = false;
    std::int64_t LekarzOddzialu = 0;
    // The doctor's observations and the nurse entries of the ward stay, when
    // a screen gives them (owned).
    std::unique_ptr<TdmHistoria> dmObserwacje;
    std::unique_ptr<TdmHistoria> dmPielegniarka;
    // The database server's current time; null: read from the server.
    std::function<TDateTime()> CzasSerwera;

    // The date of the stay being worked on: the fixed one; at the admission
    // room the server time on the admission's day (or the admission itself
    // when the server is less than 4 minutes before it on the day before),
    // else the hospital day's start of the admission's date; for the
    // statistics the admission; otherwise 0.
    TDateTime DataPobytu();

    bool PobytZakonczony() override;
    void PobierzBledyNFZ() override;
    TDateTime DomyslnaDataZlecenia() override;
    bool EdycjaIzbyPrzyjec() override;
    bool EdycjaOddzialu() override;

    void DaneIzbyDoModulow();
    void DaneOddzialuDoModulow();
    std::int64_t DomyslnyLekarz(const std::string& ATypy);
    void ZamknijPobyt();
    void ZamknijWszystko();

    // --- outside software: a form module under the unit's identifier
    // (null: the program offers no modules).
    ZewnetrzneOprogramowanie* Wtyczki = nullptr;
    // AProgram "O" or "I": the unit's first examination set, else its second
    // when filled.
    void PodlaczZewnetrzneOprogramowanie(void* AForm, const std::string& AProgram);
    void OdlaczZewnetrzneOprogramowanie();
    void OZ_PobraniePobytu();
    void OZ_PrzedZapisemPobytu();
    void OZ_PrzedZapisemPacjenta(TQelClientDataSet& Sender);
    // "POLEDANYCH" (object, field) and "ZAKLAD"; any other answers null.
    std::string PobranieDanychZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    // "POLEDANYCH" (object, field, value) writes the field; answers false.
    std::string WywolanieZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    const std::string& IdentZewnetrzny() const { return FIdentZewnetrzny; }
    const std::vector<std::string>& FunkcjeZewnetrzne() const { return FFunkcjeZewnetrzne; }

    // The names registered on the object at creation, in their order.
    const std::vector<std::string>& NazwyObiektow() const;
    // The stay's NFZ error codes, as last computed.
    const std::string& BledyPobytu() const { return bledyPobytu_; }

private:
    TDateTime Serwer();
    double DobaSzpitalna() const;
    void UstawLekarzaModulow(std::int64_t lekarz);

    std::unique_ptr<TdmRuchSzpitalny> FdmRuchSzpitalny;
    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    std::vector<std::unique_ptr<QelObject>> nazwy_;
    std::vector<std::string> zarejestrowane_;
    std::string bledyPobytu_;
    void Zdarzenie(const char* nazwa);
    std::string FIdentZewnetrzny;
    std::vector<std::string> FFunkcjeZewnetrzne;
    void* FFormaWywolujaca = nullptr;
};

} // namespace qel
