#pragma once
// The installation's settings kept in Systemu_dane: the layout of the system
// variables (ZMIENNE) and of the formats (FORMATY) every program reads at
// login, how each type is stored, the e-WUŚ keys, and the data module the
// administration program edits them with (the service passwords among the
// variables stored protected, the exclusive "SYSTEM=1" lock held meanwhile).
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSecret.h"

#include <optional>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TQelProgram;
class Transaction;

// One variable: name, section and key of the text, type (I integer, C text
// of at most `size` characters, B boolean, T time of day, U multi-line
// text), the caption of its editor and the editor's tab (empty: no editor).
struct ZmiennaUkladu {
    const char* nazwa;
    const char* sekcja;
    const char* klucz;
    char typ;
    int rozmiar;
    const char* etykieta;
    const char* zakladka;
    bool ukryta;   // its control is never shown
};

// The 91 variables of ZMIENNE and the 19 formats of FORMATY (all type C).
const std::vector<ZmiennaUkladu>& UkladZmiennych();
const std::vector<ZmiennaUkladu>& UkladFormatow();
// A variable by name (letter case ignored); null when the layout has none.
const ZmiennaUkladu* ZmiennaWgNazwy(const std::vector<ZmiennaUkladu>& uklad, const std::string& nazwa);

// The value of a variable as its editor shows it: I and C as stored, B "T"
// or "F" (read back true for TRUE, T, TAK; false for FALSE, F, N, NIE and
// anything else), T as "hh:mm" from the stored day fraction, U the lines of
// its section without their leading ".".
std::string OdczytajZmienna(const TQelParamList& tekst, const ZmiennaUkladu& z);
// Writes only the variable's own key: an empty value removes it; B as "T" or
// "F"; T "hh:mm" as the day fraction; U as the section "sekcja.klucz" of "."
// lines. A value past the C size or not a number for I and T raises
// qel::Error naming the variable's caption.
void ZapiszZmienna(TQelParamList& tekst, const ZmiennaUkladu& z, const std::string& wartosc);

// The fixed choices of a coded variable (code, text shown), in order; null
// for a variable typed freely.
using WyboryZmiennej = std::vector<std::pair<std::string, std::string>>;
const WyboryZmiennej* Wybory(const ZmiennaUkladu& z);
// The group a variable's editor stands in on its tab ("MAIL", "SMS",
// "ZNANY LEKARZ", "CALL CENTER", "Basic Authentication", "MEDYCZNE"); ""
// for one standing on the tab itself.
std::string GrupaZmiennej(const ZmiennaUkladu& z);
// The data list (a section of WYKAZYDANYCH) a variable's value is chosen
// from ("KasyChorych" for KCh, ...); "" for the others.
std::string WykazZmiennej(const ZmiennaUkladu& z);
// The entries of a data list of that text, each as its code and
// "code - description", in their order.
WyboryZmiennej PozycjeWykazu(const std::string& wykazy, const std::string& nazwa);

// The service passwords and access codes among the variables, stored
// protected under kKolumnaZmiennych.
inline constexpr const char* kKolumnaZmiennych = "SYSTEMU_DANE.ZMIENNE";
bool ZmiennaChroniona(const ZmiennaUkladu& z);

// The key of an e-WUŚ login under [Firma]: "EWUS" (installation 0) or
// "EWUS." + the installation's key, then "." and the ending (USR, PSW).
std::string KluczEwus(int instalacja, const std::string& koncowka);

// The NFZ installations used by at least one unit, by branch and provider
// code, each as its key and the caption of its e-WUŚ menu entry: branch,
// " : ", provider code, " (", the branch's name in the data list
// OddzialyNFZ of `parametry`, ")" and " - e-WUŚ, ...".
std::vector<std::pair<int, std::string>> InstalacjeEwus(Transaction& tr, TQelParamList& parametry);
std::vector<std::pair<int, std::string>> InstalacjeEwus(TQelProgram& program);

// The forced password change: every user but key 1 gets `today` less
// `days` (WymuszZmHasla) and a year of 360 days as the last change.
TDateTime DataWymuszeniaZmianyHasla(TDateTime today, int days);
void WymusZmianeHasel(Transaction& tr, int days, TDateTime today);

// The raw text of the variables as the editor's text page shows it: a
// protected value as stored, a legacy clear secret masked.
std::string TekstZmiennychDoPokazania(const TQelParamList& tekst);

// Whether a financial entity (PODMIOTY_FINANSOWE.KLUCZ) may be deleted: ""
// when it may, else the first refusal of: its units ("Do podmiotu podłączone
// są ośrodki kosztów"), account components other than its own P/S kind
// ("Do podmiotu podłączony jest plan kont"), cash and bank register
// definitions ("Do podmiotu podłączone są definicje rejestrów czynszowych").
std::string OdmowaUsunieciaPodmiotu(Transaction& tr, int podmiot);
// Deletes the entity in the caller's transaction after the checks above
// (a refusal raised as qel::Error, nothing changed): the properties of which
// it was the community become cooperative ones, its own P/S components go.
void UsunPodmiotFinansowy(Transaction& tr, int podmiot);

// A financial entity (PODMIOTY_FINANSOWE) with what hangs on it: whether a
// plan of accounts ("Plan kont jest zdefiniowany" / "Brak planu kont") and
// settlement registers ("Rejestry rozrachunkowe są zdefiniowane" / "Brak
// rejestrów rozrachunkowych") are defined for it.
struct PodmiotFinansowy {
    int klucz = 0;
    int firma = 0;
    bool jestPlanKont = false;
    std::string opisPlanKont;
    bool saRejestry = false;
    std::string opisRejestry;
};
// The entities of one firm (firma > 0) or all of them, by key.
std::vector<PodmiotFinansowy> PodmiotyFinansowe(Transaction& tr, int firma = 0);
// A new entity of the firm, its key the highest + 1 (the key and the one
// entity per firm guarded by the table's constraints); a firm that is one
// already is refused with "Firma jest już podmiotem finansowym".
int DodajPodmiotFinansowy(Transaction& tr, int firma, int uzytkownik);

// One year's row of System: its variables, data lists and formats (the
// yearly sections every program merges over Systemu_dane at login from the
// row marked current, BIEZACY "T"), the month processed and the year's logo.
struct RokSystemu {
    int rok = 0;
    int miesiac = 0;
    std::string zmienne, wykazy, formaty;
    std::string biezacy;   // "T": the current year
    std::string logo;      // the picture's bytes
    std::string typLogo;   // its content-kind code
};

// The certificate, style-sheet and password columns of Systemu_dane the
// editor keeps: name, whether it is stored protected, the longest clear text
// (0: a file's bytes, any length).
struct KolumnaSystemu {
    const char* nazwa;
    bool chroniona;
    int rozmiar;
};
const std::vector<KolumnaSystemu>& KolumnySystemu();

// The Systemu_dane row being edited: its variables and formats texts, read
// and written in the caller's transaction. Secrets are typed in clear and
// stored protected; a stored secret is never shown, only whether it is set.
class TdmZmienneSystemu {
public:
    TdmZmienneSystemu(SecretKey klucz) : klucz_(std::move(klucz)) {}

    void Otworz(Transaction& tr);
    // The same in a transaction of the program's connection of its own.
    void Otworz(TQelProgram& program);
    TQelParamList& Zmienne() { return zmienne_; }
    TQelParamList& Formaty() { return formaty_; }
    const std::string& Wykazy() const { return wykazy_; }

    std::string Wartosc(const ZmiennaUkladu& z) const;
    // Sets a variable; a protected one is stored protected (an empty value
    // keeps the stored secret: Usun removes it).
    void Ustaw(const ZmiennaUkladu& z, const std::string& wartosc);
    void UsunSekret(const ZmiennaUkladu& z);
    // Whether a secret is stored for the variable.
    bool SekretUstawiony(const ZmiennaUkladu& z) const;
    // The clear value of a stored secret (the key's problem raised).
    std::string Sekret(const ZmiennaUkladu& z) const;

    // e-WUŚ logins of an installation (0: the general one).
    void UstawEwus(int instalacja, const std::string& uzytkownik, const std::string& haslo);
    void UsunEwus(int instalacja);

    // Writes the texts back; legacy secrets are protected on the way. When
    // WymuszZmHasla went from 0 to a value every user's password age is
    // counted again from the next login. The entities deleted since are
    // deleted (a refusal raised, as UsunPodmiotFinansowy), then the ones
    // added since are added (as DodajPodmiotFinansowy, by `uzytkownik`).
    void Zapisz(Transaction& tr, int uzytkownik = 0);
    // Saved in one transaction of the program's connection, then the
    // program's system data reloaded.
    void Zapisz(TQelProgram& program);
    // WymuszZmHasla as read at opening (or at the last save).
    int ZapamietaneWymuszenie() const { return wymuszenie_; }

    // A column of KolumnySystemu: whether it holds a value (stored, or set
    // since), its clear value (a protected one revealed, the key's problem
    // raised), and a new value kept until Zapisz writes it ("" empties it; a
    // protected column is stored protected). Another name is refused.
    bool KolumnaUstawiona(const std::string& kolumna) const;
    std::string Kolumna(const std::string& kolumna) const;
    void UstawKolumne(const std::string& kolumna, const std::string& wartosc);
    bool ZmienionaKolumna(const std::string& kolumna) const { return zmianyKolumn_.count(kolumna) > 0; }

    // The financial entities as they will stand after Zapisz: those read by
    // PodmiotyOtworz less the ones deleted since, then the ones added since
    // (key 0 until saved).
    void PodmiotyOtworz(Transaction& tr);
    void PodmiotyOtworz(TQelProgram& program);
    const std::vector<PodmiotFinansowy>& Podmioty() const { return podmioty_; }
    // A firm made an entity at Zapisz; one listed already is refused with
    // "Firma jest już podmiotem finansowym".
    void DodajPodmiot(int firma);
    // The entity at `pozycja` of Podmioty() deleted at Zapisz: one added
    // since simply goes; a stored one is refused first as
    // OdmowaUsunieciaPodmiotu says (read in `tr`, nothing changed).
    void UsunPodmiot(Transaction& tr, std::size_t pozycja);
    void UsunPodmiot(TQelProgram& program, std::size_t pozycja);
    // Whether an entity was added or deleted since it was read.
    bool PodmiotyZmienione() const { return !usunietePodmioty_.empty() || !dodanePodmioty_.empty(); }

    // The System row of a year (0: none open); nullptr while none is open or
    // the year has no row. SystemZapisz writes it only when Ustaw gave it a
    // value since (a year without a row gets one), SystemAnuluj drops that.
    void SystemOtworz(Transaction& tr, int rok);
    const RokSystemu* System() const;
    void SystemUstaw(const RokSystemu& wartosc);
    bool SystemZmieniony() const { return systemZmiana_.has_value(); }
    void SystemZapisz(Transaction& tr, int uzytkownik = 0);
    void SystemAnuluj() { systemZmiana_.reset(); }

private:
    const KolumnaSystemu& Opis(const std::string& kolumna) const;

    SecretKey klucz_;
    std::map<std::string, std::string> kolumny_;       // as stored ("" for NULL)
    std::map<std::string, std::string> zmianyKolumn_;  // clear, until saved
    TQelParamList zmienne_, formaty_;
    std::string wykazy_;
    int wymuszenie_ = 0;
    std::vector<PodmiotFinansowy> podmioty_;
    std::vector<int> usunietePodmioty_;   // keys of stored entities
    std::vector<int> dodanePodmioty_;     // firms
    int rokSystemu_ = 0;
    std::optional<RokSystemu> system_, systemZmiana_;
};

} // namespace qel
