#pragma once
// The headless side of the invoice form template (sales and purchase
// registers): the template's actions with their captions and the FORM and
// USER states each needs, kept as one table that the form reads; the
// form's pop-up menu order; and the template's own named states of the
// current invoice line, VAT-register line and contractor; the document the
// form's arguments open, the register a year change selects, what a
// register shows, and a new invoice's defaults from its register.
#include "QelActionStates.h"
#include "QelDecimal.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TdmDokumentyKsiegowe;
class TPlanKont;
struct TOpisDefDokksiegowego;

// One action of the template with its caption on the invoice form. Forma and Uzytkownik are the FORM and USER
// state lists, names separated by blanks, "!" negating; every listed state
// must hold. Sterujaca marks the control-enabling actions (no handler, a
// linked control turns read-only while the action is inactive).
struct AkcjaSzablonuFaktur {
    const char* Nazwa;
    const char* Tekst;
    const char* Forma;
    const char* Uzytkownik;
    bool Sterujaca = false;
};

// Every action of the template, in the order of the template's table, the
// control-enabling ones last.
const std::vector<AkcjaSzablonuFaktur>& AkcjeSzablonuFaktur();
// The action of that name; nullptr when the table has none.
const AkcjaSzablonuFaktur* AkcjaSzablonuFakturWgNazwy(const std::string& nazwa);
// The state lists of the action as the framework reads them.
ActionStateLists StanyAkcjiFaktur(const AkcjaSzablonuFaktur& a);
// The names of the actions active for those states, in table order.
std::vector<std::string> AktywneAkcjeFaktur(const FormStateFlags& stany);

// The form's pop-up menu: action names in order, "-" a separator. The
// external module's events follow the last separator.
const std::vector<std::string>& MenuSzablonuFaktur();
// The contractor's pop-up menu.
const std::vector<std::string>& MenuKontrahentaFaktury();

// The template's own named states, from what the form holds now.
struct MigawkaFaktury {
    // The header and the finance context.
    std::int64_t Firma = 0, Pacjent = 0;
    std::int64_t PacjentModulu = 0;      // the accounting module's patient
    std::int64_t PacjentFinansow = 0;    // the patient open in the finance context
    std::string TypRejestru;             // "F" sales, "Z" purchases
    // The current specification line.
    bool JestSpecyfikacja = false, NowaSpecyfikacja = false;
    std::string Automat;
    std::int64_t LpOryginalu = 0;        // 0 when empty
    Decimal Netto{0, 2}, Vat{0, 2}, Brutto{0, 2};
    std::int64_t ERozliczenie = 0;
    bool JestEPlatnosc = false;          // the line has an e-payment
    std::string RodzajRozliczenia;       // of that e-payment
    std::int64_t Cennik = 0, PozycjaCennika = 0, WMagazynie = 0, Magazyn = 0;
    // The current VAT-register line.
    bool JestPozycjaRejestruVat = false;
    Decimal VatPozycjiRejestru{0, 2};
    // The form.
    bool DrukowanieParagonu = false, Kopiowanie = false;
    std::int64_t OstatniCennik = 0, OstatniaPozycjaCennika = 0;
};

// Every own named state of the template (twenty), set or not.
std::map<std::string, bool> StanyFormyFaktury(const MigawkaFaktury& m);

// ---- the form's arguments and registers
// The document the arguments 5-8 name (register, year, document, month);
// nothing unless all four are above 0.
struct DokumentZArgumentow {
    std::int64_t Definicja = 0, Dokument = 0;
    int Rok = 0, Miesiac = 0;
    friend bool operator==(const DokumentZArgumentow&, const DokumentZArgumentow&) = default;
};
std::optional<DokumentZArgumentow> DokumentZArgumentowFormy(std::int64_t definicja, std::int64_t rok,
                                                            std::int64_t dokument, std::int64_t miesiac);
// The register a year change selects: the default one when the year's
// registers hold it, else the first; 0 when the year has none.
std::int64_t RejestrPoZmianieRoku(const std::vector<std::int64_t>& rejestry, std::int64_t domyslny);

// What a register shows on the form.
struct WidokRejestruFaktur {
    bool Dekretacja = false;        // the posting view, its actions and the completeness tests
    bool Walutowe = false;          // tab "Walutowe"
    bool Celne = false;             // its customs fields
    bool Przeksiegowanie = false;   // "Przeksięgowanie VAT na kolejne miesiące"
    friend bool operator==(const WidokRejestruFaktur&, const WidokRejestruFaktur&) = default;
};
// The posting view shows unless the finance context blocks it, and only
// for a register right "SEEK", "EDIT" or "NEW"; the currency tab for a
// currency register, its customs fields for sub-kind "IMP"; the VAT
// re-posting on purchase registers (type "Z"). Without a definition only
// the posting view follows the right.
WidokRejestruFaktur WidokRejestru(const TOpisDefDokksiegowego* opis, bool blokadaDekretacji,
                                  const std::string& prawaDoRejestru);

// A new invoice (header in insert state) takes the register's defaults:
// subject kind, invoice kind, the EU fields ("U" with "EXW", "z zakładu
// ...", "11", "30" for sub-kinds "WDT" and "WNT", else "I"), UC_DATA for
// "IMP", payment term, payment type and price kinds, and on a currency
// register "PLN" at 1 dated DATA_WYST. A stored header is left alone.
void DomyslneNowejFaktury(TdmDokumentyKsiegowe& modul, const TOpisDefDokksiegowego& opis);

// The entries of the chart's dictionary of that key as lines of a key, "="
// and a name; empty without a chart or for a dictionary it does not hold.
std::vector<std::string> SlownikKlasyfikacjiFaktur(const TPlanKont* plan, std::int64_t slownik);
// The invoice kinds of the register: the lines of its memo section
// "RodzajeFaktur", the empty ones left out.
std::vector<std::string> RodzajeFakturRejestru(const TOpisDefDokksiegowego& opis);

} // namespace qel
