#pragma once
// The e-referral download for fulfilment, headless: the referral taken out
// of P1 by its access key, access code or PIN with PESEL, its shown values,
// the binding of its patient, guardian, doctor, firm and own unit to the
// registers, and the decision (acceptance or refusal) sent to P1 and recorded
// as an order of the patient with its stay and P1 history row. The dialog
// "Pobranie skierowania z P1" works through it.
//
// Keys of the binding: -1 not determined (no identifier to look for), 0
// looked for and not found, above 0 the key.
//
// Questions go through CurrentUserInteraction before any write; a "No" ends
// the step with SilentAbort. The access code and the PIN are held for the
// call only and never logged.
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "P1_Skierowania.h"
#include "QelDateTime.h"
#include "dFirmy.h"
#include "dPacjenci.h"
#include "dPobranieSkierowaniaZP1.h"
#include "dPobyty.h"
#include "dZlecenia.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmE_skierowania;
class TdmOsoby;
class TdmSystem;
class TobjDaneWizyty;

// Texts of the download and the decisions.
inline constexpr const char* kBrakKodowSkierowania = "Brak danych identyfikacyjnych : kod lub klucz dostępu lub PIN z Pesel";
inline constexpr const char* kCzyPobracSkierowanie = "Czy pobrać skierowanie z P1 ?";
inline constexpr const char* kBledyPobieraniaSkierowania = "Wystąpiły błędy przy pobieraniu skierowania";
inline constexpr const char* kOstrzezeniaSkierowania = "Wystąpiły ostrzeżenia";
inline constexpr const char* kBrakKluczaSkierowania = "Błąd systemowy - brak klucza skierowania";
inline constexpr const char* kSkierowanieZarejestrowane = "Wskazane skierowanie jest już zarejestrowane w systemie";
inline constexpr const char* kSkierowaniePobrane = "Skierowanie zostało pobrane";
inline constexpr const char* kPilneZlecenie = "Pierwotne zlecenie ma priorytet PILNE";
inline constexpr const char* kBrakJednostkiRealizujacej = "Nie podano jednostki realizującej";
inline constexpr const char* kPacjentNieZdefiniowany = "Pacjent nie jest zdefiniowany w systemie";
inline constexpr const char* kInnyBiezacyPacjent = "Bieżący pacjent nie jest pacjentem ze skierowania";
inline constexpr const char* kBledyWysylaniaDoP1 = "Wystąpiły błędy przy wysyłaniu do P1";
inline constexpr const char* kCzyWyslacOdmowe = "Czy wysłać odmowę realizacji skierowania ?";
inline constexpr const char* kCzyWyslacPrzyjecie = "Czy wysłać informację o przyjęciu do realizacji skierowania ?";
inline constexpr const char* kBladSystemu = "Błąd systemu";
// Texts of the binding.
inline constexpr const char* kNiezgodnoscPesel = "Niezgodność numerów pesel";
inline constexpr const char* kNiezgodnoscPaszportow = "Niezgodność numerów paszportów";
inline constexpr const char* kNiezgodnoscNpwz = "Niezgodność numeru NPWZ";
inline constexpr const char* kNiezgodnoscRegon = "Niezgodność numeru REGON";
inline constexpr const char* kBrakIdentyfikatoraPacjenta = "Brak pesela / paszportu pacjenta";
inline constexpr const char* kNieOdnalezionoPacjenta = "Nie odnaleziono pacjenta w systemie";
inline constexpr const char* kNieOdnalezionoOpiekuna = "Nie odnaleziono opiekuna pacjenta w systemie";
inline constexpr const char* kNieOdnalezionoLekarza = "Nie odnaleziono danych lekarza w systemie";
inline constexpr const char* kNieOdnalezionoFirmy = "Nie odnaleziono danych firmy w systemie";
inline constexpr const char* kPodmiotLeczniczy = "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ";
inline constexpr const char* kPraktykaLekarskaSkierowania = "PRAKTYKA LEKARSKA";

// The program around the download.
struct KontekstPobraniaSkierowania {
    P1Context p1;                      // the readers of the document; user, unit and firm
    std::string nazwaUzytkownika;      // first name, a blank and the surname
    std::int64_t firma = 0;            // the user's own firm ([Firma] Klucz)
    const TQelParamList* Params = nullptr;
    const TQelParamList* Variables = nullptr;
    const TQelParamList* Formats = nullptr;
    std::function<TDateTime()> zegar;  // null: the workstation's clock
    std::function<void(const std::string&)> log;   // the program log
};

// The agreement of a chosen record with the referral's identifier: '' when
// it agrees (or the record has no identifier), else the message.
std::string ZgodnoscIdentyfikatora(const std::string& typ, const std::string& ident, const std::string& pesel,
                                   const std::string& typDowodu, const std::string& dowod);

class TobjPobranieSkierowaniaZP1 {
public:
    using FabrykaWymiany = std::function<std::unique_ptr<TdmE_skierowania>()>;
    TobjPobranieSkierowaniaZP1(TdmSystem& system, KontekstPobraniaSkierowania kontekst, FabrykaWymiany wymiana);
    ~TobjPobranieSkierowaniaZP1();
    TobjPobranieSkierowaniaZP1(const TobjPobranieSkierowaniaZP1&) = delete;
    TobjPobranieSkierowaniaZP1& operator=(const TobjPobranieSkierowaniaZP1&) = delete;

    // The caller's visit context (may be null: no unit list, no decision).
    TobjDaneWizyty* objDaneWizyty = nullptr;
    // The master form's patient-clearing handler (registration desk).
    std::function<void()> OnNotModalCancel;

    // --- installation --------------------------------------------------------------
    std::vector<JednostkaRealizujaca> JednostkiRealizujace();
    // The context's own unit when it is a clinic, diagnostic or treatment
    // room with a code ('' otherwise).
    std::string JednostkaWstepna();
    // The context's current patient's PESEL.
    std::string PeselBiezacegoPacjenta();

    // --- download ------------------------------------------------------------------
    // Steps of the download; false when it stopped (its message shown).
    // The PIN is wiped before the call returns.
    bool Pobierz(const std::string& klucz, const std::string& kod, std::string pin, const std::string& pesel);
    // The downloaded referral forgotten, every shown value emptied.
    void Wyczysc();
    bool Odczytano() const { return FOdczytano; }
    // The shown values by the names of the dialog's controls.
    const std::string& Pokazane(const std::string& nazwa) const;
    const std::map<std::string, std::string>& WszystkiePokazane() const { return FPokazane; }
    const std::string& KluczSkierowania() const { return FKluczSkierowania; }
    const std::string& Dokument() const;
    // The form states of the dialog but SAKODY (the typed codes).
    std::map<std::string, bool> StanyFormy();

    // --- binding to the registers ------------------------------------------------------
    std::int64_t FPacjent = -1, FOpiekun = -1, FLekarz = -1, FFirma = -1, FZaklad = -1;
    void DopasujPacjentaIOpiekuna();
    void PokazPacjentaIOpiekuna();
    void DopasujLekarza();
    void PokazLekarza();
    void DopasujFirmeIJednostke();
    void PokazFirmeIJednostke();
    void Dopasuj();

    // The seek text of the patient's and the guardian's look-ups.
    std::string SzukanyPacjent() const;
    std::string SzukanyOpiekun() const;
    // A patient chosen (look-up or the context's current patient), checked
    // against the referral's identifier; false with the message shown.
    bool WybierzPacjenta(std::int64_t klucz);
    bool WybierzPacjentaZWizyty();
    bool WybierzOpiekuna(std::int64_t klucz);
    // Back to the automatic match by identifier.
    void WyczyscPacjenta();
    // After the patient form closed.
    void PoPokazaniuPacjenta();
    // Database actions: the question and the register's checks of the
    // prepared record (before), the writes (inside), the message (after
    // commit).
    void PacNowyPrzed();
    void PacNowyWewnatrz();
    void PacNowyPo();
    void OpUtworzPrzed();
    void OpUtworzWewnatrz();
    void OpUtworzPo();
    void OpPodlaczPrzed();
    void OpPodlaczWewnatrz();
    void OpPodlaczPo();
    // The chosen doctor: agreement of NPWZ, the question for a person
    // without it; its writes in one transaction of their own.
    bool WybierzLekarza(std::int64_t klucz);
    void LekUtworzPrzed();
    void LekUtworzWewnatrz();
    void LekUtworzPo();
    bool WybierzFirme(std::int64_t klucz);
    void FrmUtworzPrzed();
    void FrmUtworzWewnatrz();
    void FrmUtworzPo();

    // --- decisions -----------------------------------------------------------------
    // Before the transaction: the checks, the questions and the P1 call (not
    // repeated for a decision already sent); false when P1 reported errors
    // (shown). A "No" raises SilentAbort.
    bool PrzedDecyzja(bool przyjecie, const std::string& jednostka, bool refundacja,
                      const std::vector<std::string>& komentarz);
    // Inside the transaction: the stay, the order, the P1 history row. A
    // failure is logged with the referral key, the decision and its time and
    // raised with them; the decision stays sent and the next attempt only
    // writes.
    void ZarejestrujDecyzje();
    // After commit: an accepted referral opened as the patient's business
    // by the installation kind.
    void PoDecyzji();
    void SprawdzPacjentaDecyzji(bool przyjecie);
    // The decision sent to P1 and not yet recorded: 0 none, 1 refusal, 2 acceptance.
    int WyslanaDecyzja() const { return FWyslano; }
    std::int64_t KluczZlecenia() const { return FKluczZlecenia; }

    // --- printout -----------------------------------------------------------------
    // The shown values into DaneSkierowania of the module given.
    void DaneDoWydruku(TdmZlecenia& zlecenia);

    TdmPacjenci& dmPacjenci() { return *FdmPacjenci; }
    TdmPacjenci& dmOpiekun() { return *FdmOpiekun; }
    TdmOsoby& dmOsoby() { return *FdmOsoby; }
    TdmFirmy& dmFirmy() { return *FdmFirmy; }
    TdmZlecenia& dmZlecenia() { return *FdmZlecenia; }
    TdmPobyty& dmPobyty() { return *FdmPobyty; }
    TdmPobranieSkierowaniaZP1& dmPobranie() { return *FdmPobranie; }
    TdmE_skierowania* dmE_skierowania() { return FdmE_skierowania.get(); }
    const TP1_Zlecenie* P1_Zlecenie() const { return FP1_Zlecenie.get(); }

private:
    TDateTime Teraz() const;
    void Log(const std::string& line) const;
    void WyczyscDane();
    void ZwolnijDaneP1();
    void Pokaz();
    void Ustaw(const std::string& nazwa, const std::string& wartosc) { FPokazane[nazwa] = wartosc; }
    TdmE_skierowania& Wymiana();
    std::int64_t DopasujIdentyfikator(const std::string& typ, const std::string& ident, std::int64_t biezacy);
    std::string TrescKomentarza(const std::string& naglowek) const;
    void DodajJednostkeFirmy(bool sprawdzIstniejaca);
    void PrzypiszOpiekuna(std::int64_t opiekun);
    void ImportOsoby(bool import);
    void UstawPlatnika(TQelClientDataSet& zlecenie);

    TdmSystem& system_;
    KontekstPobraniaSkierowania kontekst_;
    FabrykaWymiany fabryka_;
    std::unique_ptr<TdmE_skierowania> FdmE_skierowania;
    std::unique_ptr<TdmPobranieSkierowaniaZP1> FdmPobranie;
    std::unique_ptr<TdmPacjenci> FdmPacjenci, FdmOpiekun;
    std::unique_ptr<TdmOsoby> FdmOsoby;
    std::unique_ptr<TdmFirmy> FdmFirmy;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmPobyty> FdmPobyty;

    std::unique_ptr<TP1_Pacjent> FP1_Pacjent;
    std::unique_ptr<TP1_Firma> FP1_Firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;
    std::unique_ptr<TP1_Zlecenie> FP1_Zlecenie;

    bool FOdczytano = false;
    std::map<std::string, std::string> FPokazane;
    std::string FKluczSkierowania, FDokument, FKomentarze;
    std::vector<std::string> FWeryfikacja;

    // The decision under way.
    bool FPrzyjecie = false;
    int FWyslano = 0;
    TDateTime FCzasWyslania = 0;
    std::string FJednostka, FKomentarz, FPlatnikTyp, FPlatnikOddzial;
    std::vector<std::string> FKomentarzLinie;
    std::int64_t FKluczZlecenia = 0;
    std::int64_t FNowyKlucz = 0;   // created by the database action under way
};

} // namespace qel
