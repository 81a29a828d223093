#pragma once
// What the medical-device orders form decides from plain values, kept free
// of windows so that it is tested headless: the form's states from the
// current rows, its actions with the states they need, the pages and
// controls of an order kind, the outcome messages of the exchanges, the
// look-up's statement, the entitlements an order may name, and the viewers'
// readings of the stored request, the fetched PDF and the verification.
#include "QelVariant.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

// ---- the form's states ------------------------------------------------------

// The current rows as the form sees them: the order version (its columns
// read only when there is one), the order's criteria and the list's choice,
// the exchange log.
struct WierszeWyrobowMed {
    bool jestDok = false;
    bool edycja = false;
    std::string wyslany, przyjety, pobranyDok, anulowany;   // "T" when set
    std::string anulowano;                                  // "A" while being cancelled
    bool jestPdf = false, jestWeryfikacja = false;          // PDFZIP, PDFZIPWER not null
    bool ostatniaWersja = false;
    bool jestKryteriumWykaz = false;                        // a criterion chosen in the list
    bool jestKryterium = false;                             // the order has a current criterion
    bool jestWysylka = false;                               // the log has a current row
    std::string bledy;                                      // BLEDY of the current log row
};

using StanyWyrobowMed = std::vector<std::pair<std::string, bool>>;
// JESTDOK, EDIT, WYSLANY, PRZYJETY, POBRANYDOK, ANULOWANY, JESTPDF,
// JESTWERYFIKACJA, JESTKRYTERIUMWYKAZ, JESTKRYTERIUM, OSTATNIAWERSJA,
// ANULOWANIE, DOWYSLANIA, JESTWYSYLKA, JESTBLADWYSYLKI in that order.
StanyWyrobowMed StanyFormyWyrobowMed(const WierszeWyrobowMed& w);

// One action of the form: its object name, its caption and the states it
// needs ([FORM] and, for the writing ones, the [USER] right level).
struct AkcjaWyrobowMed {
    const char* nazwa;
    const char* tytul;
    const char* stany;
};
// Every action in the order of the form's table, the three read-only and
// enabling switches of the panels and grids last.
const std::vector<AkcjaWyrobowMed>& AkcjeWyrobowMed();
const AkcjaWyrobowMed& AkcjaWyrobowMedNazwana(const std::string& nazwa);

// ---- pages and controls by the order kind -------------------------------------

// The pages of a kind: "O" spectacles, "W" the device with its
// justification and additional information, anything else the empty page.
struct StronyWyrobuMed {
    bool okulary = false, wyrob = false, uzasadnienie = false, dodatkowe = false;
    std::string wybrana;   // "tsOkulary", "tsWyrob" or "tsPusta"
    bool operator==(const StronyWyrobuMed&) const = default;
};
StronyWyrobuMed StronyRodzajuWyrobuMed(const std::string& rodzaj);

// The supply and cancellation controls shown: pieces only for supply kind
// "P"; continuation, pieces a month, months and the first month only for
// "M"; the cancellation page while ANULOWANO is "A", its partial period
// only for mode "C".
struct PolaWyrobuMed {
    bool ilosc = false, kontynuacja = false, iloscNaMiesiac = false, iloscMiesiecy = false, odMiesiaca = false;
    bool anulowanie = false, okresAnulowania = false;
    bool operator==(const PolaWyrobuMed&) const = default;
};
PolaWyrobuMed PolaWyrobuMedWidoczne(const std::string& rodzajZaopatrzenia, const std::string& anulowano,
                                    const std::string& trybAnulowania);

// ---- outcome messages ---------------------------------------------------------

enum class WymianaWyrMed { Wyslanie, Status, Weryfikacja, Dokument };
// The lines of the information box after an exchange: result 0 "Błąd
// wysyłki : " with the failure text; a send NFZ took without problems its
// acceptance, with problems the two lines, an empty one and the problem
// lines; the other exchanges their success text, or the problem lines alone.
std::vector<std::string> WynikWymianyWyrMed(WymianaWyrMed wymiana, int wynik, const std::string& blad,
                                            const std::string& wykazBledow);

// ---- the entitlements an order names --------------------------------------------

// The additional-entitlement codes of device orders, compared as whole codes.
inline constexpr const char* kUprawnieniaWyrobowMed = "47IB;47IW;47CN;47OR;47ZN;47DN;47MON;472AŻ;472AF;472ABW";
bool UprawnienieWyrobowMed(const std::string& kod);

// ---- the device look-up -----------------------------------------------------------

// The dictionary statement: the code begins with the code text as typed or
// in capitals, the name holds every blank-separated word as typed or in
// capitals, the item's criteria hold ";" + criterion + ";"; each condition
// only for a text given, every value a parameter, ordered by the item code.
struct ZapytanieWyrobowMed {
    std::vector<std::string> sql;
    std::vector<Variant> parametry;
};
ZapytanieWyrobowMed ZapytanieWyrobow(const std::string& kod, const std::string& nazwa, const std::string& kryterium);

// ---- the viewers ------------------------------------------------------------------

// The document a stored broker request carried: the request parsed under the
// outside-document rules, its "stream" (prefix "brok") decoded and unpacked
// as the one file of its zip. "Brak lub więcej niż 1 plików w archiwum" for
// a stream that is no zip of one file, "Brak wysłanego zlecenia w
// komunikacie" without a stream; a text that does not parse raises its
// parser message.
std::string ZlecenieZKomunikatu(const std::string& request);

// The verification fetched from NFZ (PDFZIPWER, a zip of one XML file):
// positive, negative with its problem lines (code, " : ", description, as
// plain text), or anything else with the whole XML to show.
struct WeryfikacjaWyrMed {
    enum class Wynik { Pozytywna, Negatywna, Inna };
    Wynik wynik = Wynik::Inna;
    std::vector<std::string> problemy;
    std::string xml;
    bool operator==(const WeryfikacjaWyrMed&) const = default;
};
WeryfikacjaWyrMed OdczytajWeryfikacje(const std::string& zip);

// The one file of a fetched archive (the order's PDF); the archive's message
// for a blob that is no zip of one file.
std::string PlikZArchiwumNFZ(const std::string& zip);

// A work file of the viewers in the program's private working directory,
// under a name made here (prefix, the process, a counter, the extension),
// created exclusively with mode 0600 and removed when it goes.
class PlikRoboczyWyrMed {
public:
    PlikRoboczyWyrMed(const std::string& katalog, const std::string& rozszerzenie, const std::string& bajty);
    ~PlikRoboczyWyrMed();
    PlikRoboczyWyrMed(const PlikRoboczyWyrMed&) = delete;
    PlikRoboczyWyrMed& operator=(const PlikRoboczyWyrMed&) = delete;
    const std::string& Sciezka() const { return sciezka_; }

private:
    std::string sciezka_;
};

} // namespace qel
