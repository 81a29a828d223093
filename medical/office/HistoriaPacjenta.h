#pragma once
// What the patient history browser reads: the patient's stays, procedures,
// clinic visits and ward stays, each list in its patient-history variant,
// with the examination records of the current visit and ward stay. Nothing
// here writes.
#include "QelMemoDataSets.h"
#include "QelOpenData.h"
#include "dHistoria.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qel {

class RuchOddzialowyPacjenta;
class TQelParamList;

struct KontekstHistoriiPacjenta {
    const TQelParamList* Params = nullptr;
    const TQelParamList* Formats = nullptr;
    const TQelParamList* Variables = nullptr;
};

// The lists the stays list keeps in step with.
enum class ListaHistorii { Procedury = 1, Wizyty = 2, Oddzialy = 3 };

class DaneHistoriiPacjenta {
public:
    DaneHistoriiPacjenta(TdmSystem& system, KontekstHistoriiPacjenta kontekst = {});
    ~DaneHistoriiPacjenta();
    DaneHistoriiPacjenta(const DaneHistoriiPacjenta&) = delete;
    DaneHistoriiPacjenta& operator=(const DaneHistoriiPacjenta&) = delete;

    // The six modules: stays; procedures; visits; the visit's examination;
    // ward stays; the ward stay's examination.
    TdmPobyty& dmPobyty() { return *pobyty_; }
    TdmHistoria& dmHistoria() { return *historia_; }
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *ruch_; }
    TdmHistoria& dmBadanie() { return *badanie_; }
    RuchOddzialowyPacjenta& dmRuchSzpitalny() { return *oddzialy_; }
    TdmHistoria& dmBadanieOddzialu() { return *badanieOddzialu_; }

    // The filter of every list (state HISTORIAPACJENTA): pacjent,
    // RuchOddzialuPacjentArchiwalny, RuchOddzialuZakres, WarunkiHistorii,
    // OpisWarunkow, KartaPacjenta, zaklad.
    TQelOpenDataObject Warunki;
    // The DANE text of the current visit as fields.
    TQelMemoRecordDataSet WizytaMemo;

    // The patient, the care card (0: the whole history) and the unit the
    // visits are limited to (0: every unit).
    void Ustaw(std::int64_t pacjent, std::int64_t karta, std::int64_t zaklad);
    void UstawZaklad(std::int64_t zaklad);

    // Every list, each on its last row. The ward stays come from another
    // subsystem: a failure there is kept in BladOddzialow and leaves the
    // other lists open.
    void OtworzListy();
    void OtworzPobyty();
    void OtworzProcedury();
    void OtworzWizyty();
    void OtworzOddzialy();
    const std::string& BladOddzialow() const { return bladOddzialow_; }

    // The stays list on the stay of the leading list's current row.
    void PobytWgListy(ListaHistorii lista);

    // The examination record of the current visit (its BADANIE, else the
    // entry found by patient, stay, visit and unit) and of the current ward
    // stay (always found); the key opened, 0 when the record was closed.
    std::int64_t OtworzBadanieWizyty();
    std::int64_t OtworzBadanieOddzialu();

    // The current visit's unit is a rehabilitation unit; the visit carries
    // the information for the referring doctor.
    bool WizytaRehabilitacyjna();
    bool WizytaDlaKierujacego();

private:
    static std::int64_t Klucz(TQelClientDataSet& ds, const char* pole);
    std::int64_t OtworzBadanie(TdmHistoria& modul, std::int64_t klucz);

    TdmSystem& system_;
    std::unique_ptr<TdmPobyty> pobyty_;
    std::unique_ptr<TdmHistoria> historia_;
    std::unique_ptr<TdmRuchPrzychodni> ruch_;
    std::unique_ptr<TdmHistoria> badanie_;
    std::unique_ptr<RuchOddzialowyPacjenta> oddzialy_;
    std::unique_ptr<TdmHistoria> badanieOddzialu_;
    std::string bladOddzialow_;
    // The unit kinds read so far (a step through the visits asks again
    // only for a unit not seen yet).
    std::map<std::int64_t, std::string> typyZakladow_;
};

} // namespace qel
