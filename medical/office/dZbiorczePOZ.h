#pragma once
// Data of the primary-care (POZ) aggregate report: counts of services with an
// additional NFZ code, of laboratory and diagnostic tests and of
// consultations by age band, held in memory (nothing is written), and the
// per-patient list of flagged tests made for patients without a doctor's
// declaration.
#include "QelClientDataSet.h"
#include "ZbiorczePOZ.h"

#include <functional>
#include <string>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

class TdmZbiorczePOZ {
public:
    explicit TdmZbiorczePOZ(TdmSystem& system);
    ~TdmZbiorczePOZ();
    TdmZbiorczePOZ(const TdmZbiorczePOZ&) = delete;
    TdmZbiorczePOZ& operator=(const TdmZbiorczePOZ&) = delete;

    // Counted rows, kept in order of Rodzaj; every post runs the row checks.
    TQelClientDataSet ZbiorczePOZ;
    TQelClientDataSet ZbiorczePOZzPacjentami;

    // Progress of the count: "Otwieranie ..." at the start, "Odczytano
    // pozycji : N" every 50 rows, "" at the end. Answering false stops the
    // count; the rows counted so far stay.
    using Postep = std::function<bool(const std::string& tekst)>;
    // Around the count the caller's controls linked to the table are
    // disabled (false) and enabled again (true), also after a failure.
    std::function<void(bool)> OnKontrolki;

    // Fields: Rok, Miesiac, NumerOkresu, InstalacjaNFZ, Swiadczenia,
    // Badania, Porady, Lekarze, Pielegniarki, Polozne, WersjaKodMZ.
    void ZbiorczePOZOtworz(const TQelOpenDataObject& warunki, const Postep& postep = {});
    void ZbiorczePOZZamknij();
    // Fields: Rok, NumerOkresu, InstalacjaNFZ.
    void ZbiorczePOZzPacjentamiOtworz(const TQelOpenDataObject& warunki);

private:
    struct Licznik;
    void OtworzTabele();
    void DodajDoWiersza(const std::string& rodzaj, const std::string& badanie, int ilosc, const std::string& kodMZ,
                        const std::string& kodMZ3);
    void SprawdzWiersz(TQelClientDataSet& ds);

    TdmSystem& system_;
    TQelSqlProvider* listaProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
};

}  // namespace qel
