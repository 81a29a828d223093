#pragma once
// The rules of the office's procedures page that need no window: the item
// list the copy operations pass around, the PACS stage states, the picture
// addresses of the PACS kinds, where the PACS and DICOM settings come from,
// the ICD-9 symbol typed on the page, the rows that may be deleted and the
// detaching of a procedure from another visit's settlement.
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelParamList;
class TdmHistoria;
class TdmZlecenia;
class TdmSystem;
class TobjPrzychodni;

// --- the item list: "key|quantity" items separated by ";"
struct PozycjaProcedury {
    std::int64_t Procedura = 0;
    double Ilosc = 1;
};
// A leading ";" and empty items are skipped; a missing, non-numeric or not
// positive quantity counts as 1; an item without a usable key is skipped.
std::vector<PozycjaProcedury> CzytajListeProcedur(const std::string& lista);
// The item of one procedure as the list holds it (";" first).
std::string PozycjaListyProcedur(std::int64_t procedura, double ilosc);

// Each item becomes a procedure of the session's current visit (made as a
// new one, then given the item's quantity) saved with the visit-day checks;
// a No to the early-date question skips that item. Runs inside the caller's
// write transaction.
void DodajProcedury(TobjPrzychodni& obiekt, const std::string& lista);

// The same, all or nothing: the list ends at the first item with an empty
// procedure part, a quantity counts as in the reading above, and an item whose
// procedure part is not a key is refused ("Nieprawidłowa pozycja wykazu
// procedur: <item>") before anything is added, so the caller's transaction
// records none of the list.
void DodajCalaListeProcedur(TobjPrzychodni& obiekt, const std::string& lista);

// --- a room's procedures and the order its visit carries out
// With exactly one PACS definition a new procedure is a study of that
// system: TYPPACS the definition's section, ETAPPACS "N".
void TypPACSNowejProcedury(TQelClientDataSet& historia, const TQelParamList& definicje);
// A procedure of the order (the order row's own PROCEDURA) already recorded
// for the stay, visit and unit.
bool ProceduraZleceniaZarejestrowana(TdmSystem& system, std::int64_t procedura, std::int64_t pobyt,
                                     std::int64_t wizyta, std::int64_t zaklad);
// Records the order's procedure for the current visit: the current item's
// when it names one (the item is then marked performed by the new record,
// its date and performer), else the order's own, refused with "Procedura
// zlecenia jest już zarejestrowana" when the visit has it already. Runs
// inside the caller's write transaction; returns the new record's key.
std::int64_t ProceduraZeZlecenia(TobjPrzychodni& obiekt, TdmZlecenia& zlecenie, const TQelParamList& definicjePACS);
// Whether the order has a procedure still to record: the current item's,
// not yet performed (no record), when the order has items; else the
// order's own.
struct PozycjaDoWykonania {
    bool SaPozycje = false;
    std::int64_t Procedura = 0;   // of the current item
    std::int64_t Historia = 0;    // the record performing it
    std::int64_t ProceduraZlecenia = 0;
};
bool ProceduraDoWykonania(const PozycjaDoWykonania& p);
// The order item performed by the record becomes not performed again.
void ZwolnijPozycjeZlecenia(TdmZlecenia& zlecenie, std::int64_t historia);

// --- the procedures of the previous stay
struct ProceduraPoprzedniegoPobytu {
    std::int64_t Procedura = 0;
    std::string Ilosc;   // as stored; empty when none
    std::string Nazwa;
    // The list item: the key, a vertical bar and the quantity.
    std::string Pozycja() const { return std::to_string(Procedura) + "|" + Ilosc; }
};
struct PoprzedniPobyt {
    std::int64_t Pobyt = 0;
    TDateTime Data = 0;   // its latest visit
    std::vector<ProceduraPoprzedniegoPobytu> Procedury;
};
// The patient's stay with a lower key whose visit in the unit is the latest,
// and its procedures in that unit; "Brak danych o poprzedniej wizycie /
// procedurach wizyty" when there is no such stay or it has none.
PoprzedniPobyt ProceduryPoprzedniegoPobytu(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                          std::int64_t zaklad);

// --- PACS
struct StanyPACS {
    bool Obslugiwane = false;   // TYPPACS names a section of the definitions
    bool Nowe = false;          // stage "N"
    bool Robocze = false;       // stage in "ZPWTD"
    bool Sadane = false;        // stage in "WTDR"
    bool Zatwierdzone = false;  // stage "R"
    bool Agfa = false;          // the section's Typ is "AGFA" (any case)
};
StanyPACS WyliczStanyPACS(const std::string& typPACS, const std::string& etapPACS, const TQelParamList& definicje);

// The PACS definitions: the whole file named in system.ini when it exists,
// else the memo section DefinicjePACS of the unit's settings.
std::string DefinicjePACS(const std::string& plik, const std::string& ustawieniaZakladu);
// The DICOM description: the whole file when it exists, else the unit's memo
// section DefinicjeDICOM (converted from DOS 852 when the database keeps it).
std::string OpisDICOM(const std::string& plik, const std::string& ustawieniaZakladu, bool dos852);
// The PACS combo's dictionary: "SECTION=NAZWA" per section, NAZWA defaulting
// to the section's name.
std::vector<std::string> SlownikPACS(const TQelParamList& definicje);

// The Pixel picture address from the record's DANE: key Link of section
// Pixel, every "\T\" made "&", the first "expacs" replaced by the kind's
// Expacs value. Empty: "Brak danych o adresie zdjęcia"; then checked as
// any picture address.
std::string AdresZdjeciaPixel(const std::string& dane, const std::string& expacs);
// The ALTRS address (section Vuvidir, key Link), checked.
std::string AdresZdjeciaAltrs(const std::string& dane);
// A picture address is opened only when it is an http or https URL with no
// space or control character; anything else raises "Nieprawidłowy adres
// zdjęcia".
std::string SprawdzAdresZdjecia(const std::string& adres);

// The PACS viewer link of the workstation (the context link of the
// imaging subsystem).
class LaczePACSAgfa {
public:
    virtual ~LaczePACSAgfa() = default;
    virtual bool Zalogowany() = 0;
    // The PACS user and password to log in with (the workstation's from
    // its protected storage, or the link's fallback); either may be empty.
    virtual std::string UzytkownikStanowiska() = 0;
    virtual std::string HasloStanowiska() = 0;
    virtual bool Zaloguj(const std::string& uzytkownik, const std::string& haslo) = 0;
    virtual void DodajBadanie(const std::string& pacjent, const std::string& numerBadania) = 0;
};
// The link installed on this computer (null: none yet).
LaczePACSAgfa*& LaczeAgfy();
// Shows the study of a record: without a link "Brak obsługi serwera PACS
// Agfy na tym komputerze"; logs in with the user and password the link
// names (an empty one is not tried), failing with "Błąd logowania do
// serwera Agfy"; then adds the study (patient key, record key).
void PokazZdjecieAgfa(LaczePACSAgfa* lacze, std::int64_t pacjent, std::int64_t klucz);

// --- the typed ICD-9 symbol
// The key of the active procedure whose ICD-9 code equals the symbol in
// any case; "Brak procedury o podanym symbolu" when there is none.
std::int64_t ProceduraWgSymbolu(TdmSystem& system, const std::string& symbol);

// --- rows of other visits
// A row joined to another visit's settlement may not be deleted: "Procedura
// rozliczona dla innej wizyty".
void SprawdzUsuwanieProcedury(TdmSystem& system, std::int64_t historia);
// The row leaves the settlement of the visit it was joined to.
void OdlaczProcedureObca(TdmSystem& system, std::int64_t historia);

// The attachments form hands back the key of the record's attachment set:
// a positive key sets or replaces GRAFIKA, 0 clears it; the row is saved.
void UstawZalacznikiHistorii(TdmHistoria& historia, std::int64_t klucz);

// --- states of the procedures page
struct DaneStanowProcedur {
    bool Obiekt = false;              // a session object is there
    bool WizytaDostepna = false;
    bool JestWiersz = false;          // the list has a current row
    bool JestPacjent = false;
    bool JestWizyta = false;
    bool Edycja = false;              // the row in edit or insert
    bool EdycjaDozodoru = false;      // the visit data being edited
    bool AnulowanaProcedura = false;
    bool AnulowanaWizyta = false;
    bool Biezaca = false;             // stay, unit and visit of the session
    bool EdycjaZewnetrzna = false;
    bool BlokadaZewnetrzna = false;
    bool DolaczoneWarunki = false;    // list condition "Bieżące + dołączone"
    bool Zaznaczone = false;          // a grid row is marked
    bool PrawoEdycji = false;         // the user state EDIT
    bool SaZalaczniki = false;        // GRAFIKA > 0
};
struct StanyProcedur {
    bool WIZYTADOSTEPNA = false, SAPROCEDURYPACJENTA = false, JESTPACJENT = false, JESTWIZYTA = false,
         EDIT = false, DOZODOREDIT = false, ANULOWANAPROCEDURA = false, ANULOWANAWIZYTA = false, BIEZACA = false,
         EDYCJAZEWNETRZNA = false, BLOKADAZEWNETRZNA = false, PROCEDURYDONFZ = false, ISDATA = false,
         ZAZNACZONOPROCEDURY = false, CANEDIT = false, ZALACZNIKI = false, DICOM = false;
    bool PrzyciskWykonawcy = false;
};
StanyProcedur WyliczStanyProcedur(const DaneStanowProcedur& d);

} // namespace qel
