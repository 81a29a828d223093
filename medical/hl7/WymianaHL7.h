#pragma once
// What the three imaging exchanges share: installation from a PACS
// definition section, error and log lines, the writer's guard, the output
// file name and the reading loop over the input folder. The exchanges give
// their own codes, their message contents and the steps that collect and
// apply a read message.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QelDateTime.h"
#include "fHL7.h"

namespace qel {
class ProgramLog;
class TQelParamList;
}

namespace qel::hl7 {

// The codes an exchange installs its messages with.
struct KodyWymianyHL7 {
    std::string stronaKodowa;          // MSH-18
    std::string kodZewnetrzny;
    std::string kodSystemu;
    std::string aplikacjaZewnetrzna;
    // A peer of the RIS kind: no acknowledgement fields in the header.
    bool bezPotwierdzen = false;
};

// The definition key naming this program towards its peer (MSH-3 or MSH-4).
inline constexpr const char* kKluczNazwyAplikacji = "NazwaAplikacji";

// What a read message gave the exchange's collecting step.
struct DaneKomunikatuHL7 {
    std::string pacjent;
    std::string pesel;
    std::string badanie;
    std::string status;
    std::string opis;
    std::string link;
};

// The studies shown in the procedures form, as the reading loop needs them.
class WidokBadanHL7 {
public:
    virtual ~WidokBadanHL7() = default;
    // The key of the current row; false when there is none.
    virtual bool BiezacyKlucz(std::int64_t& klucz) const = 0;
    // Moves to the row of that key; false when it is not shown.
    virtual bool Znajdz(std::int64_t klucz) = 0;
    // The module's PACS-handling flag, set for the time of a change.
    virtual void UstawObslugePACS(bool wlaczona) = 0;
};

class WymianaHL7 {
public:
    explicit WymianaHL7(ProgramLog* log);
    virtual ~WymianaHL7() = default;

    std::unique_ptr<TfrmHL7> frmHL7;
    std::vector<std::string>* FErrorBuf = nullptr;
    std::vector<std::string>* FLogBuf = nullptr;
    std::string HL7_Katalog_wej, HL7_Katalog_wyj, HL7_Katalog_arch, HL7_Plik_wyj, FKodUrzadzenia;
    KodyWymianyHL7 FKody;
    // Set by the first installation.
    bool FZainstalowana = false;

    void SetErrorBuf(std::vector<std::string>* value);
    void Log(const std::string& tekst);
    void Blad(const std::string& tekst);

    // Folders, prefix and device code from section `id`; the toolkit's
    // definition keys, our application name, then the wrapper's installation
    // with `kody`.
    void InstalacjaHL7(const TQelParamList& twPACS, const std::string& id, const KodyWymianyHL7& kody);

    // NowyKomunikatHL7 with the exchange's character set, MSH-7 = teraz,
    // MSH-9 and MSH-10 = klucz.
    bool Naglowek(std::string& blad, const std::string& kod, const std::string& zdarzenie,
                  const std::string& struktura, std::int64_t klucz, TDateTime teraz);

    // "<Katalog_wyj><Plik_wyj>_<login letters and digits>_<yyyymmddhhnnss>.HL7";
    // a name taken already gets "_1", "_2"... before ".HL7".
    std::string NazwaPlikuWyj(const std::string& login, TDateTime teraz) const;

    // The writer's guard: runs the steps until one returns false (or
    // throws); the first failure is logged "Błąd HL7 : <blad>" and then
    // gives false when the exchange has an error list, else is raised.
    bool Zapisz(const std::function<bool(std::string& blad)>& kroki);

    // The reading loop. `zbierz` walks the segments of the current message
    // into the values; `zastosuj` applies them (with the view when the study
    // is shown there, else null) and tells whether anything changed.
    using Zbierz = std::function<void(TfrmHL7& hl7, DaneKomunikatuHL7& dane)>;
    using Zastosuj = std::function<bool(const DaneKomunikatuHL7& dane, std::int64_t pacjent, std::int64_t badanie,
                                        WidokBadanHL7* widok)>;
    void Czytaj(WidokBadanHL7* widok, const Zbierz& zbierz, const Zastosuj& zastosuj);

private:
    ProgramLog* log_;
    void Odloz(const std::string& folder, const std::string& nazwa);
};

// Names of the regular files of the folder ending ".HL7" (any letter
// case), sorted; links and other entries are left out.
std::vector<std::string> ListaPlikowHL7(const std::string& folder);

// Moves `from` to `folder` + `name`, never over an existing file: a name
// taken gets "_1", "_2"... before its extension `ext` (which must end it).
// Gives the name used, empty when the move failed (error in `blad`).
std::string PrzeniesBezNadpisania(const std::string& from, const std::string& folder, const std::string& name,
                                  const std::string& ext, std::string& blad);

// An exchange kept as one global instance, created on demand.
class WymianaNaZadanie {
public:
    using Fabryka = std::function<std::unique_ptr<WymianaHL7>()>;
    explicit WymianaNaZadanie(Fabryka fabryka) : fabryka_(std::move(fabryka)) {}

    // Made on demand unless there is one (made at the program's start, which
    // is then used with the lists given and not released on demand).
    bool UtworzWymianeHL7(std::vector<std::string>* logi, std::vector<std::string>* bledy);
    // The program's own instance, made at its start; it lives until
    // Zwolnij (the program's end).
    void UtworzNaStale();
    void Zwolnij();
    bool JestWymianaHL7() const { return instancja_ && instancja_->frmHL7; }
    void ZwolnijWymianeHL7();
    WymianaHL7* Wymiana() const { return instancja_.get(); }

private:
    Fabryka fabryka_;
    std::unique_ptr<WymianaHL7> instancja_;
    bool naZadanie_ = false;
};

} // namespace qel::hl7
