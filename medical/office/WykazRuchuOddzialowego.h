#pragma once
// The ward stays of the hospital movement module as the office's hospital
// patient look-up reads them. The hospital movement module comes with the
// hospital's own program; until then the list is a stand-in that refuses
// plainly.
#include "QelClientDataSet.h"
#include "QelOpenData.h"

#include <functional>
#include <memory>
#include <string>

namespace qel {

class TobjDaneWizyty;

class WykazRuchuOddzialowego {
public:
    virtual ~WykazRuchuOddzialowego() = default;
    // The list of ward stays (pacjent, NazwImie, PESEL, KsiegaOddzialu,
    // KsiegaSzpitala, NAZWA, PRZ_DATA, OpisStanu, WYP_DATA, Adres,
    // OpisAnulowania).
    virtual TQelClientDataSet& Wykaz() = 0;
    // The look-up's search mode: the conditions of the carrier's
    // "RuchOddzialu..." fields.
    virtual void SzukanieOddzialowe(bool value) = 0;
    // The session object the stays are read for, and its patient dataset.
    virtual void UstawObiektWizyty(TobjDaneWizyty* wizyta) = 0;
    virtual void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& warunki) = 0;
};

// Makes the ward list a look-up owns: by default the stand-in, whose opening
// raises "Funkcja jeszcze niedostępna : " and what was asked.
using ZrodloWykazuRuchuOddzialowego = std::function<std::unique_ptr<WykazRuchuOddzialowego>()>;
ZrodloWykazuRuchuOddzialowego& NowyWykazRuchuOddzialowego();

// The ward stays of one patient as the patient history browser reads them.
class RuchOddzialowyPacjenta {
public:
    virtual ~RuchOddzialowyPacjenta() = default;
    // PACJENT, POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA, NAZWA,
    // OsobyNazwImie, KsiegaOddzialu, KsiegaSzpitala, WYP_TRYB,
    // DOK_UBEZP_TYP_INSTYTUCJI, CHOROBAZAS1-3, CHOROBAWSP1-3, PRZZGONU1-3,
    // PRZZGONUSEK, PROCEDURY1-5.
    virtual TQelClientDataSet& WykazRuchuOddzialowego() = 0;
    // DANE of the current ward stay as fields: RozpoznanieWypisowe.
    virtual TQelClientDataSet& RuchOddzialowyMemo() = 0;
    // The carrier's RuchOddzialuPacjentArchiwalny (the patient),
    // RuchOddzialuZakres 3 and KartaPacjenta (above 0: only the stays that
    // carried out an item of that care card).
    virtual void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& warunki) = 0;
};

// By default the stand-in, whose opening raises "Funkcja jeszcze
// niedostępna : Pobyty na oddziałach szpitalnych".
using ZrodloRuchuOddzialowegoPacjenta = std::function<std::unique_ptr<RuchOddzialowyPacjenta>()>;
ZrodloRuchuOddzialowegoPacjenta& NowyRuchOddzialowyPacjenta();
inline constexpr const char* kPobytyNaOddzialach = "Pobyty na oddziałach szpitalnych";

} // namespace qel
