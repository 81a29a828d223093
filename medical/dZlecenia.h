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

// The maker's booking portal, as far as orders use it.
class TdmTeleSerwer {
public:
    virtual ~TdmTeleSerwer() = default;
    // Removes one reservation; true when the portal confirms it, false when
    // there are no portal credentials or any other answer; raises when the
    // login or the request fails.
    virtual bool UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek) = 0;
};

// The outside booking service ZnanyLekarz, as far as orders use it.
class TdmZnanyLekarz {
public:
    virtual ~TdmZnanyLekarz() = default;
    // Deletes a booking; true when done, false on any other answer (kept in
    // ResponseCode and ResponseText); raises when the doctor or the address
    // is not mapped or the request fails.
    virtual bool DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                                  const std::string& APrawa) = 0;
    int ResponseCode = 0;
    std::string ResponseText;
};

// Stand-ins until the online clients are built: each call fails plainly.
class TdmTeleSerwerNiedostepny : public TdmTeleSerwer {
public:
    bool UsunRezerwacje(std::int64_t, std::int64_t, TDateTime) override;
};
class TdmZnanyLekarzNiedostepny : public TdmZnanyLekarz {
public:
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override;
};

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

    // The firm works with the maker's booking portal.
    bool WPortalu = false;
    // The online services; null: the stand-ins that refuse.
    TdmTeleSerwer* TeleSerwer = nullptr;
    TdmZnanyLekarz* ZnanyLekarz = nullptr;
    // Remembered by the before-edit hook.
    std::string PoprzednieW_kolejce() const { return w_kolejce_; }
    std::string PoprzedniPrzypadek() const { return przypadek_; }

    // Dataset state at the last save or cancel.
    TDataSetState StanPrzyZapisie() const { return zleceniaState_; }
    // The order concerns a waiting-list report already sent.
    bool ZmianaKolejkiNiedopuszczalna() const { return zmianaKolejkiNiedopuszczalna_; }

    // --- Waiting-list queue numbers (dZleceniaKolejki.cpp) ---------------
    // The queue step of saving: works by name on the fields of the order
    // being saved (in edit or insert state). The number is drawn under the
    // lock of its queue unit and year, held until the caller's write
    // transaction ends, so call it inside that transaction.
    void NrKolejki(TQelClientDataSet& ds);
    // The reported-queue test for an order written at AData (before edit:
    // only remembers; before delete: refuses or asks).
    void TestWysylkiKolejek(TDateTime AData, bool ABeforeEdit);
    // The queue-change rule of saving an edited order; grupaZakladow is the
    // unit group of the context object ("R": registration desk).
    void TestZmianyKolejki(TQelClientDataSet& ds, const std::string& grupaZakladow);
    // The user may change orders of reported periods (asked, not refused);
    // null: nobody may.
    std::function<bool()> PrawoZmianyKolejek;

private:
    void Run(const std::function<void()>& work);
    std::int64_t NowyKlucz();
    void OpenKey(std::int64_t klucz);
    void CheckUnchangedSinceRead(std::int64_t klucz);
    void BeforeEditOrder(TQelClientDataSet& ds);
    void TidyBeforePost(TQelClientDataSet& ds);
    void RemoveFromPortal();
    void CheckDelete();
    bool Exists(const std::string& sql, const std::vector<Variant>& params);
    TdmTeleSerwer& Portal();
    TdmZnanyLekarz& Znl();
    void ItemSave(TQelClientDataSet& ds);
    void ItemCancel(TQelClientDataSet& ds);
    void ItemDelete(TQelClientDataSet& ds, bool dropOnFailure);

    TdmSystem& system_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TDataSetState zleceniaState_ = TDataSetState::dsInactive;
    bool zmianaKolejkiNiedopuszczalna_ = false;
    bool zmianaPodtypu_ = false;
    std::string w_kolejce_;
    std::string przypadek_;
    TdmTeleSerwerNiedostepny portalStandIn_;
    TdmZnanyLekarzNiedostepny znlStandIn_;
};

} // namespace qel
