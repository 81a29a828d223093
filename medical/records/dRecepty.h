#pragma once
// Prescriptions: the header with its numbered paper form, up to five items,
// blank numbered forms, and the doctors' pools of prescription numbers with
// the take of the next free number, its warnings and its give-back.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;
struct ReceptyCalcContext;
class TQelParamList;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;

// What prescriptions read of the visit data object besides the NFZ guard:
// its kind ("S": a hospital stay) and its current organisational unit.
class RodzajIZakladWizyty {
public:
    virtual ~RodzajIZakladWizyty() = default;
    virtual std::string RodzajWizyty() = 0;
    virtual std::int64_t ZakladWizyty() = 0;
};

struct ReceptyContext {
    // [Display] DateFormat: the format of date fields that have none.
    const TQelParamList* Formats = nullptr;
    // [Domyslne] KCh: the installation's default NFZ branch.
    const TQelParamList* Variables = nullptr;
    // One activity-trail row (type, text, code) for the current connection
    // and user; null: none is written.
    std::function<void(const std::string& type, const std::string& info, const std::string& code)> Trace;
    // A line of the program log; null: the line is dropped.
    std::function<void(const std::string& line)> Log;
    // Today's date; 0: the workstation's clock.
    TDateTime Today = 0;
    // The program parameters ([WykazSpecjalnosci]).
    const TQelParamList* Params = nullptr;
    // The program's current organisational unit (the firm of blank forms).
    std::int64_t Zaklad = 0;
};

// The 22-character prescription number: leading digits (the pool's two, else
// "01"), the NFZ branch, the pool number padded to 16 digits (its last 16 when
// longer), the form type ("8" when empty) and the 7-9-1-3 check digit.
std::string TekstNumeruRecepty(const std::string& poczatek, const std::string& kasa, std::int64_t numer,
                               const std::string& typRecepty);

class TdmRecepty {
public:
    explicit TdmRecepty(TdmSystem& system, ReceptyContext context = {});
    ~TdmRecepty();
    const ReceptyContext& Kontekst() const { return context_; }
    TdmRecepty(const TdmRecepty&) = delete;
    TdmRecepty& operator=(const TdmRecepty&) = delete;

    LoggedClientDataSet NumeryRecept;
    LoggedClientDataSet NaglowekRecepty;
    LoggedClientDataSet Recepty;
    LoggedClientDataSet PusteRecepty;
    TQelClientDataSet NaglowekZRecepta;   // read-only list of items with their header

    // Set by the owner before prescriptions are added.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    RodzajIZakladWizyty* Wizyta = nullptr;
    TQelClientDataSet* Pacjenci = nullptr;
    TQelClientDataSet* Ubezpieczenie = nullptr;
    std::int64_t Lekarz = 0;
    // Leading digits and NFZ branch of the pool of the last number taken.
    std::string CyfryPoczatkoweRecepty;
    std::string KasaRecepty;
    bool SynchronizacjaNaglowka = false;
    bool SynchronizacjaPozycji = false;
    bool WCzasieSynchronizacji = false;

    // The next free number of the doctor's pools (unit pools first); 0 when
    // none is left. The kasa argument does not restrict the choice.
    std::int64_t NumerRecepty(std::int64_t lek, const std::string& kasa, const std::string& ATyp);
    void PobierzNumerRecepty();
    void UsunNumerRecepty();
    // Gives the number back when it is the last one taken from its pool.
    void ZwrocNumerRecepty(const std::string& kasa, std::int64_t lek, std::int64_t numer);

    void NaglowekAppend(const TQelOpenDataObject& dane, TQelClientDataSet* pacjenci, TQelClientDataSet* ubezpieczenie,
                        const std::string& typ);
    void NaglowekZapisz();
    void NaglowekAnuluj();
    void NaglowekUsun();
    void ReceptyAppend();
    void ReceptyZapisz();
    void ReceptyAnuluj();
    void ReceptyUsun();
    void ReceptyTestNFZiPodpisuBeforeInsert(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta);
    // Opens the header and its items.
    void NaglowekOtworz(std::int64_t klucz);
    // A patient's prescriptions by the condition (headers when asked, and
    // their items), then Synchronizuj(ASynchro).
    void ReceptyPacjentaOtworz(const TQelOpenDataObject& warunki, bool ANaKoniec, const std::string& ASynchro,
                               bool AZNaglowkiem, bool ATylkoNiedrukowane, bool ABezAnulowanych);
    // Items only: the patient's prescriptions of the unit.
    void ReceptyPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                               std::int64_t AWizyta, bool ABezAnulowanych);
    // One prescription, headers driving items.
    void ReceptyPacjentaOtworz(std::int64_t klucz);
    void NaglowekZReceptaOtworz(const TQelOpenDataObject& warunki);
    void ReceptyPacjentaWyczysc();
    void Synchronizuj(const std::string& kod);
    void WyczyscPsychotropy(TQelClientDataSet& ds);
    void PHI_Psychotropy(TQelClientDataSet& ds);

    // The printed mark of a run: every loaded header neither printed nor
    // cancelled gets "T", all in one transaction (all or none); true when
    // any was marked.
    bool OznaczWydrukowane();

    // Blank numbered forms. The list opened empty, ready for new blanks.
    void PusteReceptyOtworzPuste();
    // One blank of the doctor's pools taken and stored in a transaction of
    // its own: the key, the doctor, the type and today, the next free
    // number ("Brak numeru recepty" when none) with its text and the
    // branch of the pool it came from. Blanks stored before a failure stay.
    void PustaReceptaGeneruj(std::int64_t lekarz, const std::string& kasa, const std::string& typ);
    // The blanks of the doctor and type issued from the first day to the
    // last one included, by date and number.
    void PusteReceptyOtworz(std::int64_t lekarz, const std::string& typ, TDateTime od, TDateTime doDnia);

    // The list read again with its statement, on the same row when it is
    // still there (the counters of the pools after numbers were taken; the
    // headers after a printout marked them).
    void NumeryReceptOdswiez();
    void NaglowekReceptyOdswiez();

    void NumeryReceptOtworz(int ATryb, std::int64_t ALekarz);
    void NumeryReceptDoEdycji();
    void NumeryReceptZapisz();
    void NumeryReceptAnuluj();
    void NumeryReceptUsun();
    void NumeryReceptWyczysc();

private:
    std::string DomyslnaKasa() const;
    TDateTime Dzis() const;
    std::int64_t NowyKlucz();
    void Ostrzezenie(const std::string& tekst);
    void PytanieWizyty(bool wykonajAfterPost);
    void PoZapisie();
    void Save(LoggedClientDataSet& ds);
    void Remove(LoggedClientDataSet& ds);
    void HeaderBeforePost();
    void ItemBeforePost();
    void BindItemRules(TQelClientDataSet& ds);
    void ApplyFormats(TQelClientDataSet& ds);
    void OpenItems(std::int64_t recepta);
    void OpenList(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void Reopen(TQelClientDataSet& ds, const char* klucz);
    ReceptyCalcContext CalcContext();

    TdmSystem& system_;
    ReceptyContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet pule_;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    TQelClientDataSet calcQuery_;
    bool afterPostPending_ = false;
    std::int64_t givenBackPending_ = 0;
};

} // namespace qel
