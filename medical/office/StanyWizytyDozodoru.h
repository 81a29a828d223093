#pragma once
// The rules of the office visit form that do not need a window: its named
// states and the visibility of its controls computed from the states of
// its datasets only, the side lines, the referring-doctor preset and the
// ICF menu taken from the office's settings text.
#include <string>
#include <vector>

namespace qel {

enum class StanZbioru { Zamkniety, Przegladanie, Edycja, Wstawianie };

inline bool Edytowany(StanZbioru s) { return s == StanZbioru::Edycja || s == StanZbioru::Wstawianie; }

// What the visit form reads from its datasets and settings.
struct DaneStanowWizyty {
    bool jestPacjent = false;            // the session's patient has a current row
    bool jestWizyta = false;             // RuchPrzychodni has a current row
    bool jestZakres = false;             // ZakresyPorad has a current row
    StanZbioru wizyta = StanZbioru::Zamkniety;
    StanZbioru badanie = StanZbioru::Zamkniety;
    StanZbioru pobyt = StanZbioru::Zamkniety;
    StanZbioru pacjent = StanZbioru::Zamkniety;
    StanZbioru pacjentMemo = StanZbioru::Zamkniety;
    StanZbioru zakres = StanZbioru::Zamkniety;
    bool pacjentMemoMaPola = false;
    bool edycjaZewnetrzna = false;
    long long osobaPrzyjmujaca = 0;
    bool anulowano = false;              // ANULOWANO of the visit
    bool tylkoZRejestracji = false;      // office setting
    bool tylkoWlasniPacjenci = false;    // the user's right
    bool wizytaDostepna = false;
    bool userEdit = false;               // user state EDIT
    bool jestBadanie = false;            // the examination record exists
    long long grafika = 0;               // GRAFIKA of the examination record
    long long sesjaLeczenia = 0;         // SESJA_LECZENIA
    bool dokUbezpTypDokumPusty = true;   // DOK_UBEZP_TYP_DOKUM is null
    std::string dokUbezpTypInstytucji;   // DOK_UBEZP_TYP_INSTYTUCJI
    bool saProceduryReh = false;         // physiotherapy procedures have a current row
    // For the controls.
    std::string kodSwiadczMZ, kodSwiadczMZ3;
    int rok = 0;                         // ROK of the visit
    bool informacjaDlaKierujacego = false;
    bool rehabilitacja = false;          // the office is a rehabilitation office
    bool zakladkaRehabilitacji = false;
    bool saUwagiZlecenia = false;
};

struct StanyWizyty {
    // The form states.
    bool JESTPACJENT = false, JESTWIZYTA = false, JESTZAKRES = false, EDITZAKRES = false, EDIT = false,
         EDYCJAZEWNETRZNA = false, JESTLEKARZPIEL = false, ANULOWANA = false, TYLKOZREJESTRACJI = false,
         ZALACZNIKI = false, JESTCYKL = false, BRAKUBEZPIECZENIA = false, SAPROCREH = false, CANEDIT = false;
    // The system state.
    bool WIZYTADOSTEPNA = false;
    // The controls.
    bool transportWidoczny = false;          // "Cel transportu", "Dopłata pacjenta"
    bool kodSwiadczMZWidoczny = false;       // the KODSWIADCZMZ list
    bool stronaDlaKierujacego = false;       // "Dla lek.kierujacego"
    bool stronaRehDlaKierujacego = false;    // "Dla lek.Kierujacego"
    bool stronaRehabilitacji = false;        // "Rehabilitacja"
    bool przyciskUwag = false;               // "?"
};

StanyWizyty WyliczStanyWizyty(const DaneStanowWizyty& d);

// Diagnosis codes joined by ", " with the empty ones and "." left out.
std::string ListaKodow(const std::vector<std::string>& kody);
// The two side lines of the form.
std::string LiniaRozpoznan(const std::string& lista);
std::string LiniaProcedur(const std::string& lista);

// LK_skier_spec preset from the continuation code: "4" gives "2", "2" or
// "3" give "1", any other code "0".
std::string SkierowanieSpecZKontynuacji(const std::string& kod);

// The ICF menu items: the non-empty trimmed lines of section ICF of the
// office's settings text (none without the section).
std::vector<std::string> PozycjeICF(const std::string& ustawienia);
// The code an ICF menu caption puts into ICF: accelerator marks removed,
// cut at the first "-", trimmed.
std::string KodICFZPozycji(const std::string& opis);
// The lines of a section of the office's settings text (the leading dots of
// a multi-line setting removed).
std::vector<std::string> LinieSekcji(const std::string& ustawienia, const std::string& sekcja);

// The rights tab of a unit group ("" leaves the form's own).
std::string ZakladkaGrupy(const std::string& grupa);

} // namespace qel
