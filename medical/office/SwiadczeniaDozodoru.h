#pragma once
// The NFZ life of a patient's services as the services forms drive it: the
// states of the current service, registering one from the services list,
// cancelling and holding it back from NFZ, adding a special settlement; and
// the office's own part: whether the unit may take JGP groups on a day, the
// payer check, and copying the services of the patient's previous visit.
// Every change goes through the patient-services module; the callers run
// the writing steps inside one database transaction.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TQelOpenDataObject;

// The current service seen from the visit that shows it.
struct StanySwiadczenia {
    bool JestSwiadczenie = false;
    bool JestUbezpieczenie = false;
    // Already known to NFZ: an XML history, a registration, or status "WS".
    bool WNFZ = false;
    bool Anulowane = false;
    bool Zablokowane = false;
    // Of the visit's patient, stay and unit and (outside an admission room)
    // of the visit itself.
    bool BiezaceSwiadczenie = false;
};
struct KluczeWizyty {
    std::int64_t Pacjent = 0, Pobyt = 0, Zaklad = 0, Wizyta = 0;
    // The unit's GRUPA is "I": every service of the stay in the unit counts.
    bool IzbaPrzyjec = false;
};
StanySwiadczenia StanyBiezacegoSwiadczenia(TQelClientDataSet& swiadczenia, const KluczeWizyty& wizyta);

// A row of the services look-up as a new patient service takes it.
struct WierszWykazuSwiadczen {
    std::int64_t Swiadczenie = 0;
    std::int64_t Produkt = 0;
    std::int64_t Umowa = 0;
    std::int64_t Wyroznik = 0;
    double Punkty = 0;
    std::string SchemKrotn;
};
WierszWykazuSwiadczen WierszWykazu(TQelClientDataSet& wykaz);

// Asked before the write: when the list already holds the same service and
// product, "Wybrane świadczenie jest już zarejestrowane"; false on No.
bool PotwierdzRejestracje(TdmSwiadczeniaPacjenta& modul, const WierszWykazuSwiadczen& wiersz);
// Creates and saves the row as a new service of the visit (in the caller's
// transaction); the new service's key. On an error the pending service is
// cancelled and the error raised again.
std::int64_t UtworzSwiadczenieZWykazu(TdmSwiadczeniaPacjenta& modul, const TQelOpenDataObject& wizyta,
                                      const WierszWykazuSwiadczen& wiersz);
// Puts the row's service, product, contract and points into the current
// service (left in edit, the grouper version cleared).
void PodmienDaneSwiadczenia(TdmSwiadczeniaPacjenta& modul, const WierszWykazuSwiadczen& wiersz);

// The current service cancelled ("T") or its cancellation withdrawn (empty),
// held back from sending ("T") or released (empty); saved.
void UstawAnulowanieSwiadczenia(TdmSwiadczeniaPacjenta& modul, bool anulowane);
void UstawBlokadeWysylki(TdmSwiadczeniaPacjenta& modul, bool zablokowane);
// The service's purchase-invoice links, then the service itself.
void UsunSwiadczenie(TdmSwiadczeniaPacjenta& modul);

// A special settlement of the current service: the coefficient 0 counts as
// 1; false (with the information shown) when the code is on the list already.
bool DodajSpecjalneRozliczenie(TdmSwiadczeniaPacjenta& modul, const std::string& kod, double wspolczynnik,
                               const std::string& sposob);

// The unit may take a JGP group on the day: an active service whose symbol
// is a group's product code has an active contract product of the year of
// the unit (its Symbol or Symbol1), a contract-month row of the month and a
// cell row of that month row for the unit.
bool UprawnieniaJGP(TdmSystem& system, std::int64_t zaklad, TDateTime dzien);
// Refuses a visit whose payer is not NFZ (payer type empty or "P").
void SprawdzPlatnikaNFZ(const std::string& typInstytucji);

// The patient's previous visit in the unit (the latest by admission date
// among those of a smaller stay key) and its services there.
struct PoprzednieSwiadczenie {
    std::int64_t Swiadczenie = 0;
    std::int64_t Produkt = 0;
    std::string Ilosc;
    std::string Symbol;
    std::string Nazwa;
    // "swiadczenie|produkt|ilosc" as the dialog returns it.
    std::string Wartosc() const;
};
struct PoprzedniaWizyta {
    std::int64_t Pobyt = 0;
    TDateTime Data = 0;
    std::vector<PoprzednieSwiadczenie> Swiadczenia;
};
// "Brak danych o poprzedniej wizycie / świadczeniach wizyty" when there is
// no such visit or it has no service.
PoprzedniaWizyta PoprzedniaWizytaPacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t zaklad,
                                          std::int64_t pobyt);
// The quantity copied: the whole number the text holds, 1 for anything else.
int IloscKopiowana(const std::string& tekst);
// Copies the ";"-list of "swiadczenie|produkt|ilosc" items as new services of
// the visit, each with its contract data valid on the admission day; an item
// without them refuses the whole copy ("Brak danych umowy NFZ dla
// świadczenia : " and its symbol). Runs in the caller's transaction.
void DodajPoprzednieSwiadczenia(TdmSystem& system, TdmSwiadczeniaPacjenta& modul, const TQelOpenDataObject& wizyta,
                                const std::string& lista, TDateTime dataPrzyjecia);

} // namespace qel
