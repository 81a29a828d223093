#pragma once
// Orders of patients (table Zlecenia): bookings on duties, referrals, queue
// entries, laboratory and ward orders, with the item tables of an order.
// The basic operations on one order: open by key, append, save, cancel,
// delete; the built-in texts of the order dictionaries.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "dSystem.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;
class TdmLaboratorium;

// The program around the module; every pointer may be null.
struct ZleceniaProgramContext {
    // Dictionaries of the referral memo: [PoradnieSpecjalistyczne],
    // [PracownieDiagnostyczneZabiegowe], [OddzialySzpitalne].
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat and CzasRejestracji, [Edit] CzasRejestracji.
    const TQelParamList* Formats = nullptr;
    // [Domyslne] KCh: the NFZ branch of an insurance document without one.
    const TQelParamList* Variables = nullptr;
};

// The maker's booking portal, as far as orders use it.
class TdmTeleSerwer {
public:
    virtual ~TdmTeleSerwer() = default;
    // Removes one reservation; true when the portal confirms it, false when
    // there are no portal credentials or any other answer; raises when the
    // login or the request fails.
    virtual bool UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek) = 0;
    // Books the order's time on the duty published in the portal under
    // AWPortalu; the portal's reservation id, 0 when refused; raises when
    // the login or the request fails.
    virtual std::int64_t NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime APoczatek,
                                        std::int64_t AWPortalu) = 0;

    // The patient's payments for the firm, JSON as the service gives it:
    // the array "cenniki_pacjenta" of the branch (0: the firm itself), the
    // number "rabat" for a payment description, the object "opis_zaplaty"
    // of the payments a description created (keyed by payment key), and the
    // cancellation of one payment. Each raises the client's last error, or
    // "Brak danych logowania portalu" without the portal login. The office
    // program's portal link gives them; a link without payments answers
    // that the function is not available.
    virtual std::string CennikiPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AFilia);
    virtual double RabatPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty);
    virtual std::string ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty);
    virtual void AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz);
    // A payment of the patient ordered in the portal for the current line
    // of an invoice's lines (its price list, price item, item name, quantity
    // and gross), for the branch AFilia (0: the firm), and recorded in
    // ERozliczenia once the portal holds it; raises as the calls above.
    virtual bool UtworzeniePlatnosciPacjenta(int AFilia, std::int64_t APacjent,
                                             TQelClientDataSet& ASpecyfikacjaFaktury);
    // The branch a payment is for: 0 (the firm) without asking when the
    // portal has no active branch, else the user's choice under the caption;
    // a cancel raises SilentAbort.
    virtual std::int64_t WybierzFilieDlaPortalu(const std::string& ACaption);

    // Duties, their blocks, the visits booked on them and staff absences in
    // the portal. Each answers false (and sends nothing) without the firm's
    // portal credentials and raises the client's last error text (kept in
    // OstatniBlad as well) when the login or the operation fails.
    // ADane: duty key -> duty record; AOdpowiedz: duty key -> portal key.
    virtual bool RejestracjaDyzurow(nlohmann::json& ADane, nlohmann::json& AOdpowiedz);
    // ADane: duty key -> block value "T" / "N".
    virtual bool AktualizacjaDyzurow(nlohmann::json& ADane);
    // ADane: duty key -> the duty's portal key.
    virtual bool UsuniecieDyzurow(nlohmann::json& ADane);
    // ADane: order key -> reservation record; AOdpowiedz: order key ->
    // {"poprawnosc", "rezerwacja", "opis_bledu"}.
    virtual bool DopisanieRezerwacji(nlohmann::json& ADane, nlohmann::json& AOdpowiedz);
    // Stores an absence record; its key in the portal in AKlucz.
    virtual bool PamietajNieobecnosc(nlohmann::json& ADane, std::int64_t& AKlucz);
    // ADane: {"nieobecnoscwfirmie", "klucznieobecnosci"}.
    virtual bool UsunNieobecnosc(nlohmann::json& ADane);
    std::string OstatniBlad;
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
    // Books the slot at ANaKiedy on the doctor's address service AUsluga for
    // the patient of APacjent (the portal receives a placeholder patient);
    // the booking id, 0 when refused (kept in ResponseCode and
    // ResponseText); raises as DeleteDoctorBook.
    virtual std::int64_t NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga,
                                       TDateTime ANaKiedy, TQelClientDataSet& APacjent,
                                       const std::string& APrawa) = 0;
    int ResponseCode = 0;
    std::string ResponseText;

    // Free slots of a doctor: a pending batch (created, filled, sent under an
    // office's name, freed), or one slot sent at once; false when the portal
    // refused, with its text in ErrorText. A link without the portal's client
    // (the base) fails each call but the freeing plainly.
    virtual void CreateDoctorSlots();
    virtual void AddDoctorSlot(const std::string& AService, int ADuration, TDateTime AStart, TDateTime AEnd);
    virtual bool SendDoctorSlots(const std::string& AAddress);
    virtual void FreeDoctorSlots() {}
    virtual bool NewDoctorSlot(const std::string& AAddress, const std::string& AService, TDateTime AStart,
                               TDateTime AEnd, int ADuration);
    std::string ErrorText;
    // Deletes every slot of the day at the office's address; false when the
    // portal refused (ErrorText).
    virtual bool DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate);
    // A whole-day break (00:01-23:59) in the office's calendar described so;
    // the break's location URL; raises on failure.
    virtual std::string AddCalendarBreak(const std::string& AAddress, const std::string& AOpis, TDateTime ADate);
    // Deletes a break by its location URL; true when done.
    virtual bool DeleteCalendarBreak(const std::string& AUrl);
    // The offices in the portal, lines "<office name>=<unit key>".
    std::string Dozodory;
    // The portal's own settings and the doctor's data are loaded.
    bool SaDaneZNL = false;
    bool SaDaneDoktora = false;

    // The doctor's services per booking-portal address: sections named by
    // unit key, lines "<service id>=<name>"; empty without the portal.
    std::string SpecjalnosciDoktora;
    // Who is told (Powiadom) whenever the module's portal data change, by
    // sender; a sender registered again replaces its listener.
    void RejestrujPowiadamianie(const void* nadawca, std::function<void()> powiadom);
    void WyrejestrujPowiadamianie(const void* nadawca);
    void Powiadom();

private:
    std::vector<std::pair<const void*, std::function<void()>>> sluchacze_;
};

// Stand-ins until the online clients are built: each call fails plainly.
class TdmTeleSerwerNiedostepny : public TdmTeleSerwer {
public:
    bool UsunRezerwacje(std::int64_t, std::int64_t, TDateTime) override;
    std::int64_t NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t) override;
};
class TdmZnanyLekarzNiedostepny : public TdmZnanyLekarz {
public:
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override;
    std::int64_t NewDoctorBook(std::int64_t, std::int64_t, std::int64_t, TDateTime, TQelClientDataSet&,
                               const std::string&) override;
};

// The built-in lines ("code=text") of an order dictionary: TypZlecenia,
// StanZlecenia, StanZleceniaSkrocone, StanZleceniaLab, RodzajZlecenia,
// PilnoscZlecenia, DrogaPodaniaLeku, PoraPodaniaLeku, DobaDojelit; empty
// for any other name.
const std::vector<std::string>& DomyslnySlownikZlecen(const std::string& slownik);
// The text of a code: the program's dictionary, else the built-in one.
std::string OpisKoduZlecenia(const std::string& slownik, const std::string& kod);

// The P1 e-referral order of a visit: the order of the patient with that
// referral id, and its P1 state ("" when the order has none).
struct ZlecenieESkierowania {
    std::int64_t Klucz = 0;   // 0: no such order
    std::string StatusP1;
};

// The author of a notice sent to P1 as its comments name him, by the user's
// group: "lek. " for a doctor ("L"), "piel./poł. " for a nurse or midwife
// ("P", "O"), nothing for anyone else.
std::string PrefiksAutoraP1(const std::string& grupaUzytkownika);

// The text stored with a notice sent to P1: when and by whom (prefixed by
// the user's group), the lines sent, and the earlier comments below.
std::string KomentarzeRealizacji(TDateTime teraz, const std::string& grupaUzytkownika, const std::string& symbol,
                                 const std::vector<std::string>& opis, const std::string& poprzednie);

class TdmZlecenia {
public:
    explicit TdmZlecenia(TdmSystem& system, ZleceniaProgramContext context = {});
    virtual ~TdmZlecenia();
    TdmZlecenia(const TdmZlecenia&) = delete;
    TdmZlecenia& operator=(const TdmZlecenia&) = delete;

    LoggedClientDataSet Zlecenia;   // posted changes and deletions go to the change history
    TQelClientDataSet Procedury_zlecenia;
    TQelClientDataSet Poz_zlec_lekow;
    LoggedClientDataSet PozLeczDojelit;
    TQelClientDataSet Skierowania_P1;
    // In memory: the drug items with stock and needs for prescriptions.
    TQelClientDataSet WykazPoz_zlec_lekow;
    // The ward's drug items of a day with stock, price and consumption.
    TQelClientDataSet WykazZlecLekow;
    // In memory: the printable data of one e-referral.
    TQelClientDataSet DaneSkierowania;
    // Orders across patients with the joined names (the lists and searches).
    TQelClientDataSet WykazZlecen;
    // DANE of the current order as fields: the referral texts and the
    // rehabilitation procedures.
    TQelMemoRecordDataSet ZleceniaMemo;

    // Opens an order list narrowed by the form's own condition (the
    // saved-condition filter of the controls, in a read-only transaction);
    // null: lists with a condition are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // Today's date of the views; 0: the workstation's clock.
    TDateTime DataDzisiejsza = 0;

    // The visit context: asked for the NFZ, settlement and signature locks
    // before orders are changed; its unit group "R" (registration) brings
    // the queue rules in.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;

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
    // The orders a place of work sees (State of the context object); an
    // unknown place or a missing patient leaves the dataset closed. The
    // e-referral identifier, when both parts are given, brings in the orders
    // that carry it.
    void ZleceniaOtworz(const TQelOpenDataObject& AOpenDataObject, bool AUwzgledniajNaDzisiaj,
                        const std::string& ASkrRoot = {}, const std::string& ASkrExtension = {});
    // An order list named by the object's State, narrowed by the form's own
    // condition (fields Sql and SqlParams); nothing to select: closed.
    void WykazZlecenOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazZlecenWyczysc() { WykazZlecen.Close(); }
    // The doctor's orders of a stay with their drug items.
    void ZleceniaLekarskieOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad, bool ABiezacy,
                                 bool ANaKoniec, const std::string& ASynchro);
    // Those valid on a day; the drug items of the last one.
    void ZleceniaLekarskieOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad, TDateTime ANaKiedy);
    // One doctor's order and its drug items.
    void ZleceniaLekarskieOtworz(std::int64_t AKlucz);
    // The doctor's orders of a stay issued by a unit that carry drug items,
    // by date and key, and all their drug items in the same order (by order,
    // then start and position): read once for a record of the whole stay.
    void ZleceniaLekarskieZLekamiOtworz(std::int64_t APobyt, std::int64_t AZlc_zaklad);
    // "N": the drug items follow the order; "P": the order follows the drug
    // item; anything else: neither.
    void Synchronizuj(const std::string& AKod);

    // --- Procedures of an order ------------------------------------------
    // The items of the current order; unless ABezAparatury, the procedures
    // of its reserved devices that are not items yet are added and saved
    // (in the caller's transaction when there is one).
    void OtwarcieProcedurZlecenia(bool ABezAparatury);
    // Appends procedure AProc to the current order and saves it.
    void NowaProceduraZlecenia(std::int64_t AProc);
    // Items of order AZlec from the rows of ADataSet (fields procedura,
    // uwagi), numbered after the last stored position, written at once.
    void UtworzProcedury(std::int64_t AZlec, TQelClientDataSet& ADataSet);
    // The items of order AZlec appended to ADataSet (procedura,
    // OpisProcedury, MKPM, Symbol, Uwagi).
    void PrzepiszProcedury(std::int64_t AZlec, TQelClientDataSet& ADataSet);
    void ZleceniaAppend();
    // Posts and writes a pending edit or insert; the update finds the row
    // only as it was read, else the save is refused and the edit kept.
    void ZleceniaZapisz(bool ABezRefresh = false);
    void ZleceniaAnuluj();
    void ZleceniaUsun();
    // The checks of deleting the current order, with their questions and the
    // booking portals' deletions, before a write of the caller's own.
    void ZleceniaSprawdzUsuniecie() { CheckDelete(); }
    // The checks of editing the current order, with their questions, without
    // editing it: for a change the caller writes itself after them.
    void ZleceniaSprawdzEdycje();
    void ZleceniaWyczysc();
    // Called by forms before they add an order for a patient: the context's
    // locks, with the question where the installation allows changes.
    void ZleceniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta);

    void Procedury_zleceniaZapisz() { ItemSave(Procedury_zlecenia); }
    void Procedury_zleceniaAnuluj() { ItemCancel(Procedury_zlecenia); }
    void Procedury_zleceniaUsun() { ItemDelete(Procedury_zlecenia, true); }
    void Procedury_zleceniaWyczysc() { Procedury_zlecenia.Close(); }
    // --- Drug items, drug lists (dZleceniaLeki.cpp) ------------------------
    // Appends a drug item to the current order, numbered after the last
    // stored item of the order.
    // The current order's drug items, by their start and position.
    void Poz_zlec_lekowOtworz();
    void Poz_zlec_lekowAppend();
    // The drug-needs list from the open drug items (current row to the end):
    // stock of unit AZaklad, needs until AData; ATypWizyty limits the stock
    // when needs are not computed ("---": batches without a visit type).
    void Poz_zlec_lekow_DoWykazu(std::int64_t APacjent, std::int64_t AZaklad, TDateTime AData,
                                 const std::string& ATypWizyty);
    // Sets (AFiltr) or removes the list's filter; recounts PL_wybrano.
    void FiltrujWykazPoz_zlec_lekow(bool AFiltr, const std::string& AGrupaLekow, const std::string& APoraPodania,
                                    const std::string& AGodz_podania);
    // The ward drug list for the object's ZlecLekow... fields.
    void WykazZlecLekowOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazZlecLekowWyczysc() { WykazZlecLekow.Close(); }

    // --- Enteral nutrition and e-referral log (dZleceniaPozycje.cpp) -----
    void PozLeczDojelitOpenZlec(std::int64_t AZlec, bool AHist, bool ABezBlokad);
    // A planned item of order AZlec on the next day of the plan.
    void PozLeczDojelitAppend(std::int64_t AZlec);
    // The operation log of the current stored order (read once per order).
    void Skierowania_P1Otwarcie();
    // A new operation numbered after the last stored one of the order.
    void Skierowania_P1Append();

    void Poz_zlec_lekowZapisz();
    void Poz_zlec_lekowAnuluj() { ItemCancel(Poz_zlec_lekow); }
    void Poz_zlec_lekowUsun() { ItemDelete(Poz_zlec_lekow, true); }
    void Poz_zlec_lekowWyczysc() { Poz_zlec_lekow.Close(); }
    void PozLeczDojelitZapisz();
    void PozLeczDojelitAnuluj() { ItemCancel(PozLeczDojelit); }
    void PozLeczDojelitUsun() { ItemDelete(PozLeczDojelit, false); }
    void PozLeczDojelitWyczysc() { PozLeczDojelit.Close(); }
    void Skierowania_P1Zapisz();
    void Skierowania_P1Anuluj() { ItemCancel(Skierowania_P1); }
    void Skierowania_P1Usun() { ItemDelete(Skierowania_P1, false); }
    void Skierowania_P1Wyczysc() { Skierowania_P1.Close(); }

    // The firm works with the maker's booking portal.
    bool WPortalu = false;
    // The online services; null: the stand-ins that refuse.
    TdmTeleSerwer* TeleSerwer = nullptr;
    TdmZnanyLekarz* ZnanyLekarz = nullptr;
    // The service in use: the one set or its stand-in.
    TdmTeleSerwer& Portal();
    TdmZnanyLekarz& Znl();
    // Remembered by the before-edit hook.
    std::string PoprzednieW_kolejce() const { return w_kolejce_; }
    std::string PoprzedniPrzypadek() const { return przypadek_; }

    // Dataset state at the last save or cancel.
    TDataSetState StanPrzyZapisie() const { return zleceniaState_; }
    // The order concerns a waiting-list report already sent.
    bool ZmianaKolejkiNiedopuszczalna() const { return FZmianaKolejkiNiedopuszczalna; }

    // --- Waiting-list queue numbers (dZleceniaKolejki.cpp) ---------------
    // The queue step of saving, called while the order posts: works by name
    // on the fields of the order being saved (in edit or insert state). A
    // new number is drawn under the lock of its queue unit and year, held
    // until the write transaction ends: inside a caller's write transaction
    // at once, otherwise by ZleceniaZapisz inside its own write, which
    // stores the number with the order.
    virtual void NrKolejki(TQelClientDataSet& ds);
    // Whether the patient, or for a baby of at most 365 days the insured
    // person it is registered under, has a PESEL or a document type and
    // number: a queue needs one.
    bool PacjentRozpoznanyDlaKolejki(std::int64_t APacjent);
    // The reported-queue test for an order written at AData (before edit:
    // only remembers; before delete: refuses or asks).
    virtual void TestWysylkiKolejek(TDateTime AData, bool ABeforeEdit);
    // The queue-change rule of saving an edited order; grupaZakladow is the
    // unit group of the context object ("R": registration desk).
    virtual void TestZmianyKolejki(TQelClientDataSet& ds, const std::string& grupaZakladow);
    // The user may change orders of reported periods (asked, not refused);
    // null: nobody may.
    std::function<bool()> PrawoZmianyKolejek;

    // --- Vaccination schedule and patient-card definitions
    // (dZleceniaPlany.cpp) -------------------------------------------------
    TQelClientDataSet HarmonogramSzczepien;
    TQelClientDataSet DefinicjeKartPacjenta;
    TQelClientDataSet SklDefinicjiKartPacjenta;
    // Describes the laboratory selections of "DL" actions; null: no text.
    TdmLaboratorium* dmLaboratorium = nullptr;
    // Only the active rows when AAktualne; by age.
    void HarmonogramSzczepienOtworz(bool AAktualne);
    void HarmonogramSzczepienAppend();
    void HarmonogramSzczepienZapisz();
    void HarmonogramSzczepienAnuluj();
    void HarmonogramSzczepienUsun();
    void DefinicjeKartPacjentaOtworz(const std::string& ATyp);
    void DefinicjeKartPacjentaAppend(const std::string& ATyp);
    void DefinicjeKartPacjentaZapisz();
    void DefinicjeKartPacjentaAnuluj();
    void DefinicjeKartPacjentaUsun();
    void SklDefinicjiKartPacjentaOtworz(std::int64_t ADefinicja, bool ATylkoAktywne);
    // Numbered 10 after the definition's last stored action.
    void SklDefinicjiKartPacjentaAppend();
    // A position stored first by another workstation is refused; the typed
    // action is kept in edit under the next number, to be saved again.
    void SklDefinicjiKartPacjentaZapisz();
    void SklDefinicjiKartPacjentaAnuluj();
    void SklDefinicjiKartPacjentaUsun();
    // The actions follow the current definition.
    void SynchronizujDefKartyPac();

    // --- orders written by the office without an order module of their own
    // Binds a booking of the booking portal to the register's patient, in
    // one transaction; only while the order has no patient, else raises
    // "Zlecenie jest już przypisane do pacjenta" and writes nothing.
    static void PrzypiszPacjentaRezerwacji(TdmSystem& system, std::int64_t zlecenie, std::int64_t pacjent);
    // The visit carried the order out (inside the visit's transaction): state
    // "W", the performer and the date; a queued order of another day keeps
    // its queue place, one of the visit's day leaves the queue.
    static void ZrealizujZlecenieWizyta(TdmSystem& system, std::int64_t zlecenie, std::int64_t wykonawca,
                                        TDateTime przyjecie);
    static ZlecenieESkierowania ZlecenieESkierowaniaPacjenta(TdmSystem& system, std::int64_t pacjent,
                                                             const std::string& root, const std::string& extension);
    // The order of the e-referral marked completed and its P1 row added (the
    // user's symbol and the earlier comments in the text), together or not
    // at all.
    static void ZapiszRealizacjeESkierowania(TdmSystem& system, std::int64_t zlecenie, TDateTime teraz,
                                             std::int64_t uzytkownik, const std::string& grupaUzytkownika,
                                             const std::string& nazwaUzytkownika,
                                             const std::string& bladP1, const std::vector<std::string>& opis);

protected:
    // Procedure items are being built: no checks on them, no calculation.
    bool FTworzenieWykazuProcedur = false;
    bool FZmianaKolejkiNiedopuszczalna = false;

private:
    void CreateViews();
    void SynchronizujNaglowek();
    void SynchronizujPozycje();
    void OpenProcedures(std::int64_t zlecenie);
    // Appends and posts one item of an order (not yet written).
    void DopiszProcedure(std::int64_t zlecenie, std::int64_t pozycja, std::int64_t procedura,
                         const Variant& uwagi = Variant());
    std::vector<std::int64_t> ZakladyWymagajaceSkierowania();
    TDateTime Dzis() const;
    std::int64_t NowyKlucz();
    void OpenKey(std::int64_t klucz);
    void CheckUnchangedSinceRead(std::int64_t klucz);
    void BeforeEditOrder(TQelClientDataSet& ds);
    void EditChecks(TQelClientDataSet& ds);
    void TidyBeforePost(TQelClientDataSet& ds);
    void RemoveFromPortal();
    void CheckDelete();
    void CreateMemo();
    void MemoChanged(DataSetField& field);
    void ApplyFormats(TQelClientDataSet& ds);
    void TidyInsuranceDocument(TQelClientDataSet& ds);
    std::int64_t OrderWizyta();
    bool QueueRulesApply();
    Variant OrderValue(const char* name) const;
    void GuardBeforeEdit(bool pytanie, bool wykonajAfterPost, std::int64_t dotyczyPE, const std::string& typDanychPE,
                         std::int64_t pobyt = 0);
    void AfterPostOrder();
    void ItemGuard(TQelClientDataSet& item, bool wstawianie, bool usuwanie);
    std::int64_t ItemOrderKey(TQelClientDataSet& item, bool wstawianie);
    std::string DateFormat() const;
    void ItemSave(TQelClientDataSet& ds);
    void ItemCancel(TQelClientDataSet& ds);
    void ItemDelete(TQelClientDataSet& ds, bool dropOnFailure);
    // Saves an item numbered as highest + 1: when another workstation stored
    // that number first, nothing is written, the pending change is dropped
    // and a clear message raised.
    void ItemSaveNumbered(TQelClientDataSet& ds);

    // Drug items, enteral nutrition and the e-referral log.
    void CreateItemViews();
    void CloseItemViews();
    std::string Slownik(const std::string& section, const std::string& code) const;
    std::vector<std::string> LinieSlownika(const std::string& section) const;
    void DrugItemBeforePost(TQelClientDataSet& ds);
    // ILOSC and ZUZYCIE of a row converted into each other.
    void PrzeliczDawke(DataSetField& changed, double iloscJMiary);
    double IloscJMiaryProduktu(std::int64_t produkt);
    struct Produkt {
        Variant dawka, iloscJMiary, iloscWOpak, jmOpak, phi;
    };
    Produkt DaneProduktu(std::int64_t produkt);
    void WyliczPozycjeLekow(TQelFields& f);
    void WyliczWykazPozLekow(TQelFields& f);
    void WyliczWykazZlecLekow(TQelFields& f);
    // The schedule lines of an item given every `coDni` days.
    std::vector<std::string> OpisPodawania(std::int64_t coDni, std::int64_t pobyt, std::int64_t produkt);
    void CreateWykazPozLekow();
    void WyliczPozLeczDojelit(TQelFields& f);
    void CreateDaneSkierowania();
    bool FWyliczanieDawkiZlecenia = false;
    bool FFiltr_Poz_lekow = false;
    std::string FFiltr_PL_grupa_lekow;
    std::string FFiltr_PL_pora_podania;
    std::string FFiltr_PL_godz_podania;
    bool FPoz_zlec_lekow_DoWykazu = false;
    std::int64_t skierowaniaZlecenie_ = 0;
    // Look-ups of the item operations and of the items' calculated fields.
    TQelClientDataSet itemQuery_;
    TQelClientDataSet itemCalc_;
    // Stock and value of a product in the ward list's unit, read once per
    // open of the list.
    std::map<std::int64_t, std::pair<double, double>> stanyOddzialu_;

    TdmSystem& system_;
    ZleceniaProgramContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    // Look-ups of the calculated fields.
    TQelClientDataSet calcQuery_;
    TDataSetState zleceniaState_ = TDataSetState::dsInactive;
    bool zmianaPodtypu_ = false;
    std::string w_kolejce_;
    std::string przypadek_;
    // A queue number NrKolejki left for the write of ZleceniaZapisz.
    struct KolejkaDoNadania {
        std::int64_t zaklad = 0;
        int rok = 0;
        std::string kolumna;
    };
    std::optional<KolejkaDoNadania> kolejkaDoNadania_;
    std::int64_t NadajNumerKolejki(const KolejkaDoNadania& kolejka);
    // The post and write of ZleceniaZapisz; a failure leaves the order as typed.
    void SaveOrder(std::int64_t klucz, bool wstawiane);
    // The save under way removed the order's portal booking.
    bool usunietoZPortalu_ = false;
    void CreatePlans();
    void ClosePlans();
    void PlanSave(TQelClientDataSet& ds);
    void PlanDelete(TQelClientDataSet& ds);
    void WyliczPolaHarmonogramu(TQelFields& f);
    void WyliczPolaDzialania(TQelFields& f);
    std::int64_t DefinicjaBiezaca();
    std::vector<TQelSqlProvider*> planProviders_;
    TQelClientDataSet planQuery_;
    TQelClientDataSet planCalc_;
    bool czyszczenieTypu_ = false;
    TdmTeleSerwerNiedostepny portalStandIn_;
    TdmZnanyLekarzNiedostepny znlStandIn_;
};

} // namespace qel
