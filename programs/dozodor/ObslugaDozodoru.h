#pragma once
// What the office main window decides without any window: the user states
// of the login and of the chosen office, the form states of its state
// handler, the texts of its status bar and the end of a patient's service
// with its questions and the e-referral completion. The window gathers the
// inputs and applies the results.
#include "QelDateTime.h"
#include "ZapytanieSystemu.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelProgram;
class TdmSystem;

using StanyNazwane = std::vector<std::pair<std::string, bool>>;

// --- user states -----------------------------------------------------------

// The login step's user states (EDM, ZGODYPAC, ROZLICZANIE, SMSMAIL,
// ZESTREJESTRACJI, PACJENCI, DOZODOR) from the user's rights; `pacjenci`
// is any of PACJENCISEEK, PACJENCIEDIT, PACJENCINEW, `saDozodory` whether
// the menu of offices has an office.
StanyNazwane StanyUzytkownikaPoZalogowaniu(TQelProgram& program, bool pacjenci, bool saDozodory);
// ADMINISTRACYJNE/IHASLA = YES: the patient's internet password may be handled.
bool PrawoIHasla(TQelProgram& program);

// Rights of the chosen office, by the tab of the menu's unit group.
struct PrawaZakladu {
    StanyNazwane stany;   // HISTORIACHOROBY, PRNDOZODOR, RECEPTY, DOKUMENTY, RECEPTARIUSZ, ZESTDOZODOR
    bool ZmianyPoPodpisie = false;
    bool ZmianyPoWysylceNFZ = false;
    bool ZmianyPoRozliczeniuNFZ = false;
};
PrawaZakladu PrawaDlaZakladu(TQelProgram& program, const std::string& zakladka, int zaklad);

// The rights tab and unit group of the offices menu: wards, procedure rooms
// or offices by the workstation's settings.
std::pair<std::string, std::string> GrupaIZakladkaMenu(bool dlaOddzialu, bool dlaZabiegowego);

// A doctor: the user's group "L", or the attachment's server user is SYSDBA
// (never the typed login name).
bool JestLekarzem(const std::string& grupaUzytkownika, bool attachmentSysdba);

// --- form states of the state handler -------------------------------------

struct WejscieStanow {
    bool polaczony = false;
    bool jestObiekt = false;   // the office session object exists
    bool saPacjenci = false, drukowanie = false, zestawienia = false;
    std::int64_t dozodor = 0;
    std::int64_t osobaPrzyjmujaca = 0;
    bool jestPacjent = false, jestPobyt = false;
    bool telemedycyna = false;
    bool pacjentEdycja = false, pobytEdycja = false;
    bool tylkoZRejestracji = false;
    bool lekarz = false;
    bool edycjaInna = false;          // any of the shared datasets in edit or insert
    bool edycjaDozodoru = false;      // the session object's own editing
};

// The 14 form states; without a session object or connection the office
// states are false and TELEMEDYCYNA, PACJENTEDIT, POBYTEDIT keep `poprzednie`.
StanyNazwane StanyFormyDozodoru(const WejscieStanow& we, const StanyNazwane& poprzednie);
bool StanNazwany(const StanyNazwane& stany, const std::string& nazwa);

// --- status bar ------------------------------------------------------------

struct DanePaskaStanu {
    bool jestPobyt = false;
    bool saPodpisyWizyt = false;
    TDateTime podpisano = 0, zmienionoDane = 0;
    std::string formatCzasu = "yyyy-mm-dd hh:nn";
    bool jestNFZ = false;
    bool jestStatusNFZ = false;
    std::string opisStatusuNFZ;   // the text of the status key
    bool poprawnoscNFZ = true;
    std::string bledyPacjenta, bledyWizyty;   // NFZ codes, ";" separated
    bool wizytaDostepna = true;
    std::string blokujacy;
};

struct PasekStanu {
    std::string panel1, panel2, panel3;
    bool saBledyNFZ = false;
    bool brakPodpisu = false;
};

inline constexpr int kSzerokosciPaskaStanu[3] = {400, 300, 400};

PasekStanu ObliczPasekStanu(const DanePaskaStanu& d);
// What a click on "Błędy NFZ w danych wizyty" lists: each code of the
// patient's and the visit's NFZ errors (";" lists) once, in that order,
// with its text.
std::string WykazBledowNFZWizyty(const std::string& bledyPacjenta, const std::string& bledyWizyty);

// --- end of a patient's service --------------------------------------------

// The office's settings the end of service asks.
struct UstawieniaZakonczenia {
    std::int64_t BlokadaPrzyBledachNFZ = 0;
    bool TestIstnieniaPodpisu = false;
    bool WymaganaKontynuacja = false;
};

struct StanWizytyDoZakonczenia {
    bool saBledyNFZ = false, jestNFZ = false;
    std::string bledyPacjenta, bledyWizyty;
    bool brakPodpisu = false;
    std::int64_t pacjent = 0;   // RuchPrzychodni.PACJENT
    std::string kodKontynuacji, skrRoot, skrExtension, informacjaDlaKierujacego;
};

// The P1 completion of an e-referral; the error text, empty when it went
// through.
class RealizacjaESkierowania {
public:
    virtual ~RealizacjaESkierowania() = default;
    virtual std::string ZakonczenieRealizacji(const std::string& ARoot, const std::string& AExtension,
                                              const std::vector<std::string>& AOpis) = 0;
};

struct KontekstZakonczenia {
    TdmSystem* system = nullptr;
    RealizacjaESkierowania* p1 = nullptr;
    std::string nazwaUzytkownika;     // NAZWIMIE_WYSTAWCY of the P1 row
    std::int64_t uzytkownik = 0;      // whose Osoby.symbol goes into the comments
    std::string grupaUzytkownika;     // the user's group: the prefix of the symbol
    std::function<TDateTime()> teraz; // null: the workstation's clock
    std::function<void(const std::string&)> log;
};

// The four checks before a service ends, questions through the user
// interaction. False: the user declined (abort silently). The NFZ block
// setting 2 raises "Występują błędy dla NFZ". A completed e-referral is
// written (order and its P1 row) in one transaction; a failure of that
// write is logged and shown, and the service still ends.
bool TestyZakonczeniaObslugi(const KontekstZakonczenia& k, const UstawieniaZakonczenia& u,
                             const StanWizytyDoZakonczenia& s);

} // namespace qel
