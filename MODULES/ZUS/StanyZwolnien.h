#pragma once
// The sick-leave page's rules worked out from plain values, with no window
// and no database: the states of the page from what it sees, the ZUS label,
// the filter's caption and the rights by the unit kind, the case and the
// parts of a payer's e-ZLA documents, the sizes of the requests, the status
// precedence of the rows, the lines an error of ZUS gives and the case of a
// correction.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelParamList;

// Named states, in the order of the table.
using StanyNazwane = std::vector<std::pair<std::string, bool>>;

// --- the form's states, from what the form sees --------------------------

struct WejscieStanowZwolnien {
    // The session: a visit object with a current stay, its cancelled flag,
    // the issuing doctor of the module and the session's keys.
    bool obiektWizyty = false;
    bool jestPobyt = false;
    bool wizytaAnulowana = false;
    std::int64_t lekarz = 0;
    std::int64_t pacjent = 0, pobyt = 0, zaklad = 0, wizyta = 0;
    // The form: the certificate or document in edit, the ZUS session, an
    // exchange running, the page "Wysyłki do ZUS" shown.
    bool edycja = false;
    bool zalogowany = false;
    bool wCzasieOperacji = false;
    bool stronaWysylek = false;
    struct Zwolnienie {
        bool jest = false;
        std::int64_t pacjent = 0, pobyt = 0, zaklad = 0, wizyta = 0;
        std::string tryb, obslugaBledow;
        int przypadek = 0;
        // The calculated fields SaDaneWysylki, WyslanoDoZus, SaDoWyslania, SaBledy, BrakNumeracji.
        bool saDaneWysylki = false, wyslanoDoZus = false, saDoWyslania = false, saBledy = false,
             brakNumeracji = false;
    } zwolnienie;
    // The current payer row (there is one whenever the certificate has payers).
    struct Platnik {
        bool jest = false;
        std::string status, pue;
    } platnik;
    struct Wysylka {
        bool jest = false;
        std::string status;
        bool ostatnia = false;
    } wysylka;
    // A document row and which of its texts are stored.
    struct Dokument {
        bool jest = false;
        bool kopia = false, podpisanyOryginal = false, upp = false;
    } dokument;
};

struct StanyZwolnien {
    bool wizytaDostepna = false;   // the SYSTEM state WIZYTADOSTEPNA
    StanyNazwane formy;            // the 27 FORM states
    // The FORM state of the name; false for a name not in the table.
    bool Stan(const std::string& nazwa) const;
};
StanyZwolnien StanyFormyZwolnien(const WejscieStanowZwolnien& we);

// The ZUS label: "Brak połączenia z ZUS", or the time since the session
// started and since its last activity, both "HH:nn:ss".
std::string OpisPolaczeniaZUS(bool zalogowany, TDateTime start, TDateTime ostatnia, TDateTime teraz);

// The caption of the filter's check box by the unit kind.
std::string PodpisFiltraZwolnien(const std::string& rodzaj);

// The [USERRIGHTS] of the form by the unit kind ("G", "O", "Z", "I") and the
// user's staff group ("L": the visit right).
void UprawnieniaZwolnien(TQelParamList& params, const std::string& rodzaj, const std::string& grupa);

// --- the e-ZLA preparation rules, worked out from plain values -----------

// The verification method of the ZUS login by the signature dialog's
// remembered kind: 2 (the trusted profile) logs in with "ePuap" (1), any
// other kind with "certyfikat" (0).
int MetodaLogowaniaZUS(int rodzajPodpisu);

// Back-dated: the period starts four or more days before the issue day
// (three days back is not yet back-dated).
bool ZwolnienieWsteczne(TDateTime odDnia, TDateTime dataWystawienia);

// The case and the parts of the payers' ZLA documents. Two parts only when
// the case calls for a split (4, 5, 6, 9, 12, 13), the certificate is
// back-dated and its period ends on or after the issue day: the first part
// ends on the issue day - 4, the second starts on the issue day - 3.
// Otherwise one document for the whole period. Case 0 asks for the first
// sending: 1, or 4 when the certificate is split.
struct CzescZwolnienia {
    TDateTime od = 0, doDnia = 0;
    bool operator==(const CzescZwolnienia&) const = default;
};
struct PodzialZwolnienia {
    int przypadek = 0;
    std::vector<CzescZwolnienia> czesci;
    bool operator==(const PodzialZwolnienia&) const = default;
};
PodzialZwolnienia PodzialDokumentowZwolnienia(int przypadek, TDateTime odDnia, TDateTime doDnia,
                                              TDateTime dataWystawienia);

// The sizes of the requests that carry `ilosc` items, at most `naRaz` each
// (identifiers: 7, series and numbers: 5).
std::vector<int> PorcjeZadan(int ilosc, int naRaz);
inline constexpr int kIdentyfikatorowNaRaz = 7;
inline constexpr int kPaczekNumerowNaRaz = 5;

// The status a row takes when `nowy` is applied over `obecny`; empty: the
// row keeps its status. "D", "P" and "B" always apply; "O" only over a row
// that is not "B"; anything else never.
std::string StatusPoZmianie(const std::string& obecny, const std::string& nowy);

namespace zus {
struct docTypeRef_BladWalidacji;
struct docTypeRef_BladWalidacji2;
struct docTypeRef_kmdk_RezultatWysylkiPakietu;
} // namespace zus

// An error of ZUS about some of the sent documents: the documents it
// concerns (their references), the status they take ("B" for an error or a
// refused package, "O" for a warning), the prefix of its line ("Błąd " or
// "Ostrzeżenie ") and its text.
struct BladDokumentowZUS {
    std::vector<std::string> refs;
    std::string status;
    std::string prefiks;
    std::string tekst;
    bool operator==(const BladDokumentowZUS&) const = default;
};
// A validation error: its code + " : " + its description, then ", " + its
// location when the description and the location are not blank.
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji& blad);
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji2& blad);
// A package result that is not positive (NEGATYWNY: an error, OSTRZEZENIE:
// a warning): its error's code + " : " + text, empty when it has none.
BladDokumentowZUS BladPakietuZUS(const zus::docTypeRef_kmdk_RezultatWysylkiPakietu& pakiet);

// The case of a correction from the certificate's case, whether its period
// is back-dated and, where the table needs it, the case of the current
// payer's sending before its current one: 1 or 3 not back-dated 3, 1
// back-dated 5, 4 back-dated 6; otherwise by the earlier sending: 1 gives
// 11 (12 back-dated), 4 back-dated 13. A case-4 certificate with a period
// that is not back-dated, and any other case, are refused with their messages.
int PrzypadekKorekty(int obecny, bool wsteczne, const std::function<int()>& poprzedni);

} // namespace qel
