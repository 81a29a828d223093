#pragma once
// Orders of patients (table Zlecenia): bookings on duties, referrals, queue
// entries, laboratory and ward orders, with the item tables of an order.
// The basic operations on one order: open by key, append, save, cancel,
// delete; the built-in texts of the order dictionaries.
#include "QelClientDataSet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

// The built-in lines ("code=text") of an order dictionary: TypZlecenia,
// StanZlecenia, StanZleceniaSkrocone, StanZleceniaLab, RodzajZlecenia,
// PilnoscZlecenia; empty for any other name.
const std::vector<std::string>& DomyslnySlownikZlecen(const std::string& slownik);
// The text of a code: the program's dictionary, else the built-in one.
std::string OpisKoduZlecenia(const std::string& slownik, const std::string& kod);

class TdmZlecenia {
public:
    explicit TdmZlecenia(TdmSystem& system);
    ~TdmZlecenia();
    TdmZlecenia(const TdmZlecenia&) = delete;
    TdmZlecenia& operator=(const TdmZlecenia&) = delete;

    TQelClientDataSet Zlecenia;
    TQelClientDataSet Procedury_zlecenia;
    TQelClientDataSet Poz_zlec_lekow;
    TQelClientDataSet PozLeczDojelit;
    TQelClientDataSet Skierowania_P1;

    // State set by the callers that bind the module to their context.
    bool TestowanieNFZiPodpisu = false;
    bool BlokadaTestuKolejki = false;
    bool BlokadaTestuKolejkiZZapisem = false;
    bool ImportZZewnatrz = false;
    bool WCzasieSynchronizacji = false;
    bool SynchronizacjaNaglowka = false;
    bool SynchronizacjaPozycji = false;
    bool WCzasiePodpisu = false;
    TDateTime PoprzedniaDataZlecenia = 0;
    bool DoKolceDilo = false;
    bool ZleceniaDoRecepty = false;
    int PL_wybrano = 0;

    std::int64_t KluczZlecenia() const;
    // A key of 0 or less: a new key and an appended row with it; otherwise
    // that order.
    void SetKluczZlecenia(std::int64_t klucz);
    void ZleceniaOtworz(std::int64_t klucz) { SetKluczZlecenia(klucz); }
    void ZleceniaAppend();
    // Posts and writes a pending edit or insert; the update finds the row
    // only as it was read, else the save is refused and the edit kept.
    void ZleceniaZapisz(bool ABezRefresh = false);
    void ZleceniaAnuluj();
    void ZleceniaUsun();
    void ZleceniaWyczysc();

    void Procedury_zleceniaZapisz() { ItemSave(Procedury_zlecenia); }
    void Procedury_zleceniaAnuluj() { ItemCancel(Procedury_zlecenia); }
    void Procedury_zleceniaUsun() { ItemDelete(Procedury_zlecenia, true); }
    void Procedury_zleceniaWyczysc() { Procedury_zlecenia.Close(); }
    void Poz_zlec_lekowZapisz() { ItemSave(Poz_zlec_lekow); }
    void Poz_zlec_lekowAnuluj() { ItemCancel(Poz_zlec_lekow); }
    void Poz_zlec_lekowUsun() { ItemDelete(Poz_zlec_lekow, true); }
    void Poz_zlec_lekowWyczysc() { Poz_zlec_lekow.Close(); }
    void PozLeczDojelitZapisz() { ItemSave(PozLeczDojelit); }
    void PozLeczDojelitAnuluj() { ItemCancel(PozLeczDojelit); }
    void PozLeczDojelitUsun() { ItemDelete(PozLeczDojelit, false); }
    void PozLeczDojelitWyczysc() { PozLeczDojelit.Close(); }
    void Skierowania_P1Zapisz() { ItemSave(Skierowania_P1); }
    void Skierowania_P1Anuluj() { ItemCancel(Skierowania_P1); }
    void Skierowania_P1Usun() { ItemDelete(Skierowania_P1, false); }
    void Skierowania_P1Wyczysc() { Skierowania_P1.Close(); }

    // Checks before edit, post and delete of an order; empty until the
    // order checks are bound (a later step fills them).
    std::function<void(TQelClientDataSet&)> PrzedEdycja;
    std::function<void(TQelClientDataSet&)> PrzedZapisem;
    std::function<void(TQelClientDataSet&)> PrzedUsunieciem;

    // Dataset state at the last save or cancel.
    TDataSetState StanPrzyZapisie() const { return zleceniaState_; }
    // The order concerns a waiting-list report already sent.
    bool ZmianaKolejkiNiedopuszczalna() const { return zmianaKolejkiNiedopuszczalna_; }

private:
    void Run(const std::function<void()>& work);
    std::int64_t NowyKlucz();
    void OpenKey(std::int64_t klucz);
    void CheckUnchangedSinceRead(std::int64_t klucz);
    void ItemSave(TQelClientDataSet& ds);
    void ItemCancel(TQelClientDataSet& ds);
    void ItemDelete(TQelClientDataSet& ds, bool dropOnFailure);

    TdmSystem& system_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TDataSetState zleceniaState_ = TDataSetState::dsInactive;
    bool zmianaKolejkiNiedopuszczalna_ = false;
    bool zmianaPodtypu_ = false;
};

} // namespace qel
