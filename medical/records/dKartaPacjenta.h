#pragma once
// What the care-card windows read besides the patient module's cards and
// actions: the card definitions offered, the delete guard, the questions
// before an action is deleted, the datasets of the card's printout (the
// visit, procedures, examination and laboratory results of each printed
// action) and the examination record of an earlier visit.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelSqlProvider;
class TdmSystem;

// A field of the current row of a care-card dataset: 0 or empty when the
// dataset is closed or empty, the field missing or null.
std::int64_t LiczbaPolaKarty(TQelClientDataSet& ds, const char* pole);
std::string TekstPolaKarty(TQelClientDataSet& ds, const char* pole);
// The dataset is open and its row being edited or inserted.
bool EdycjaKarty(const TQelClientDataSet& ds);

// The questions asked, in order, before an action of a card is deleted:
// each is a list of lines; any No ends the deletion.
std::vector<std::vector<std::string>> PytaniaUsunieciaDzialania(std::int64_t AZlecenie, std::int64_t AWykonanie);

class TdmKartaPacjenta {
public:
    explicit TdmKartaPacjenta(TdmSystem& system);
    ~TdmKartaPacjenta();
    TdmKartaPacjenta(const TdmKartaPacjenta&) = delete;
    TdmKartaPacjenta& operator=(const TdmKartaPacjenta&) = delete;

    // "key=name" lines of the care-card definitions (type "P") by name; for
    // the registration desk only those marked for it.
    std::vector<std::string> RodzajeKart(bool ARejestracja);
    // Refuses a card that has booked or carried-out actions.
    void SprawdzUsuniecieKarty(std::int64_t AKarta);
    // The form sets of the office units with their own handling, each list
    // joined by ";": the units' ZESTAW and ZESTAWPAC.
    std::pair<std::string, std::string> ZestawyGabinetow();

    // --- the printout: the current card only, with its definition's name
    TQelClientDataSet KartaPac;
    TQelMemoRecordDataSet KartaMemo;
    void KartaPacOtworz(std::int64_t AKarta);

    // --- the printout's per-action datasets
    TQelClientDataSet RuchPrzychodni;           // the visit that carried out the action
    TQelMemoRecordDataSet RuchPrzychodniMemo;
    TQelClientDataSet Historia;                 // that visit's procedures
    TQelClientDataSet BadaniePacjenta;          // the examination record named by the visit's BADANIE
    TQelMemoRecordDataSet BadaniePacjentaMemo;
    TQelClientDataSet Laboratorium;             // laboratory results of the action's order
    TQelMemoRecordDataSet LaboratoriumMemo;
    // Opens the datasets above for one action: for any kind but "DL" the
    // visit whose Id_NFZ is AWykonanie with its procedures and no laboratory
    // results; for "DL" no visit and the laboratory results of AZlecenie.
    void NowaLinia(const std::string& ATyp, std::int64_t AWykonanie, std::int64_t AZlecenie);

    // The unit's own form set (Zaklady.ZESTAW).
    std::string ZestawZakladu(std::int64_t AZaklad);

    // --- an earlier visit's examination record, read-only
    TQelClientDataSet BadanieHistorii;
    void BadanieHistoriiOtworz(std::int64_t AKlucz);

private:
    TdmSystem& system_;
    std::vector<TQelSqlProvider*> providery_;
    TQelClientDataSet zapytanie_;
};

} // namespace qel
