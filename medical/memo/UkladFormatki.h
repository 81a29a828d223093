#pragma once
// The layout of a data-entry form kept in FORMATKI.OPIS: a parameter text
// with one section per control, named by the control's top and left
// ("%5d/%5d"), written from top to bottom and left to right. The designer
// writes it, the designer and the memo editor read it. Also the grid rules
// of the designer's page and which concepts fit which kind of control.
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelParamList;

enum class TRodzajKontrolki { Etykieta, PoleEdycyjne, PoleDaty, ListaWyboru, Przelacznik, Uwagi, Wskaznik };

inline constexpr TRodzajKontrolki kRodzajeKontrolek[] = {
    TRodzajKontrolki::Etykieta,    TRodzajKontrolki::PoleEdycyjne, TRodzajKontrolki::PoleDaty,
    TRodzajKontrolki::ListaWyboru, TRodzajKontrolki::Przelacznik,  TRodzajKontrolki::Uwagi,
    TRodzajKontrolki::Wskaznik};

// The name a new or unbound control of the kind shows ("Etykieta", "Pole
// edycyjne", "Pole daty", "Lista wyboru", "Przełącznik", "Uwagi", "Wskaźnik").
const char* NazwaRodzaju(TRodzajKontrolki rodzaj);
// The stored type: "TTEXT", "TDBMPOLE" (edit and date fields), "TDBMWYBOR",
// "TDBMPRZELACZNIK", "TDBMNOTES", "TDBMWSKAZNIK".
const char* TypPolaRodzaju(TRodzajKontrolki rodzaj);
// The kind of a stored type (letter case ignored); none for an unknown or
// empty one. "TDBMPOLE" is a date field when the concept's value type is "D".
std::optional<TRodzajKontrolki> RodzajTypuPola(const std::string& typPola, char typWartosci = 'C');
// Whether a concept of the value type may be shown by a control of the kind:
// date field D; edit field I, N, C, D, T; choice and radio group W; notes U
// and V (the memo's raw-lines text);
// check box B; a label shows none.
bool PasujeDoRodzaju(TRodzajKontrolki rodzaj, char typWartosci);

struct TKontrolkaUkladu {
    TRodzajKontrolki rodzaj = TRodzajKontrolki::Etykieta;
    int top = 0, left = 0, height = 0, width = 0;
    // Bound when the key is above 0 (never for a label).
    int kluczPojecia = 0;
    std::string polaZmienna;
    std::string caption;      // label, radio group, check box
    bool autoSize = false;    // label, edit field
    int alignment = 0;        // label and notes: 0 left, 1 right, 2 centred; check box: 0 text left, 1 right
    int columns = 0;          // radio group
    std::string text;         // edit field, notes: the hint
    std::string sekcja;       // the section it was read from

    bool operator==(const TKontrolkaUkladu&) const = default;
};

// "   16/    8" for top 16, left 8.
std::string NazwaSekcjiUkladu(int top, int left);

// The layout text of the controls: sections in ascending order of their
// names, keys as each kind stores them, the concept's key and identifier
// only when bound. The text as the program holds it: the datasets re-code
// it for a DOS 852 database.
std::string TekstUkladu(const std::vector<TKontrolkaUkladu>& kontrolki);

// The controls of a layout text, in text order; a section without a known
// TypPola makes no control, a number that does not read is 0. A TDBMPOLE is
// read as an edit field: the caller makes it a date field for a concept of
// type "D" (RodzajDlaPojecia).
std::vector<TKontrolkaUkladu> OdczytajUklad(const std::string& tekst);
TRodzajKontrolki RodzajDlaPojecia(TRodzajKontrolki rodzaj, char typWartosci);

// The checks of a layout that came from outside: every section a known
// TypPola and whole numbers in its number keys. Raises, naming the section:
// "Nieznany rodzaj kontrolki w sekcji [<name>]" or "Niepoprawna wartość klucza
// <key> w sekcji [<name>]".
void SprawdzSekcjeUkladu(const TQelParamList& lista, int indeks);

// ---------------------------------------------------------------- the grid

inline constexpr int kSiatka = 8;

struct TPunktSiatki {
    int x = 0, y = 0;
    bool operator==(const TPunktSiatki&) const = default;
};

// A right-click point rounded down to the grid in both directions.
TPunktSiatki PunktNaSiatce(int x, int y);
// A drag by (dx, dy): each truncated towards zero to a multiple of the grid;
// none when neither direction reaches one grid step.
std::optional<TPunktSiatki> PrzesuniecieNaSiatce(int dx, int dy);
// Where a control at (left, top) lands after the drag: never negative;
// none when it does not move.
std::optional<TPunktSiatki> PolozeniePoPrzesunieciu(int left, int top, int dx, int dy);

} // namespace qel
