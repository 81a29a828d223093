#pragma once
// The data side of the admission-basis frame: its built-in dictionaries,
// the change rules of the referral and insurance fields, the firm named by
// a contract code, the look-back of earlier referrals, taking an earlier
// referral over into the basis and insurance records, clearing a referral
// and the texts of the warnings line. The frame works on records owned by
// others (a visit, a stay, an admission order) and never posts them.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelParamList;
class TQelSqlProvider;
class TdmSystem;
class TobjDaneWizyty;

// The frame's built-in dictionaries as parameter text for
// TQelProgram::RegisterDefaultParams. The payer types come with the stay
// dictionaries, the statement kinds with the patient's statement ones.
std::string PodstawaPrzyjeciaDictionariesText();

// A change rule of one field of a basis or insurance record.
struct RegulaPolaPodstawy {
    std::string Pole;
    // The changed field (its dataset in edit) and the program variables.
    std::function<void(DataSetField&, const TQelParamList* zmienne)> Regula;
};
// Every rule, in the order they are bound.
const std::vector<RegulaPolaPodstawy>& RegulyPolPodstawy();
// Binds the rules to the dataset's same-named data fields (a rule is the
// only change handler of its field); the names of the fields bound.
std::vector<std::string> ZastosujRegulyPolPodstawy(TQelClientDataSet& ds, const TQelParamList* zmienne);

// The provider code typed as a contract code: the part after the first "/"
// up to the next one (or the end) when the text holds a "/", else the
// trimmed text.
std::string KodSwiadczeniodawcyZKontraktu(const std::string& kontrakt);

// Days an earlier referral is looked back for, from the unit's settings
// text: 7000 with [Domyslne] UwzgledniacStareSkierowania, else 365.
int DniWsteczSkierowan(const std::string& daneZakladu);

// Takes the chosen earlier referral over: every non-null data field of the
// chosen row except the payer, the NFZ branch and the entitlement period
// goes into the basis; an insurance record of its own keeps its own
// document unless it has none and the chosen row's document is neither an
// insurance check ("W") nor a statement ("O"); a lost PRZYPADEK comes back
// and CHOROBAZAS1 of both takes the chosen CHOROBA. Both records are left
// in edit. `wybrany` stands on the chosen row; the visit object's clearing
// of the insurance document is used on it (it may be left in edit).
void PrzejmijSkierowanie(TQelClientDataSet& wybrany, TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie,
                         TobjDaneWizyty& obiekt);

// Clears the referral of the basis (and of an insurance record of its own)
// with the visit object's referral clearing and nulls CHOROBAZAS1 where
// present; both are left in edit.
void UsunDaneSkierowania(TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie, TobjDaneWizyty& obiekt);

// What the warnings line is computed from at one tick.
struct StanLiniiUwag {
    std::string StanWizyty;             // the visit object's state
    bool PanelWidoczny = true;          // the bottom panel is shown
    bool Widac = false;                 // blink phase: the line shows now
    std::int64_t Pacjent = 0;
    std::function<std::string()> KompletUwag;   // the patient's warnings
    TQelClientDataSet* Podstawa = nullptr;
    TQelClientDataSet* Wizyta = nullptr;   // the clinic visit (null: no clinic module)
    TQelClientDataSet* Pobyt = nullptr;    // the stay (null: no stays module)
};
// The texts to show; an empty optional leaves that line as it is.
struct LiniaUwag {
    std::optional<std::string> Uwagi;
    std::optional<std::string> UwagiSkr;
};
LiniaUwag WyliczLinieUwag(const StanLiniiUwag& stan);

// The reads the frame needs from the database.
class TdmPodstawaPrzyjecia {
public:
    explicit TdmPodstawaPrzyjecia(TdmSystem& system);
    ~TdmPodstawaPrzyjecia();
    TdmPodstawaPrzyjecia(const TdmPodstawaPrzyjecia&) = delete;
    TdmPodstawaPrzyjecia& operator=(const TdmPodstawaPrzyjecia&) = delete;

    // The firm whose provider code is `kod`; 0 when none or the code is empty.
    std::int64_t FirmaWgKodu(const std::string& kod);
    // The look-back in days for the unit (365 for a unit of 0 or none).
    int DniWstecz(std::int64_t zaklad);

private:
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params);
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
};

} // namespace qel
