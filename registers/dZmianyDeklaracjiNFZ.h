#pragma once
// Group changes of NFZ declarations: moving all open declarations of one
// carer to another from a day, and the school-year change of the school
// medicine declarations (promotion to the next class as a new version from
// 1 September, withdrawal after the last class). Each run is one
// transaction: a cancel or an error leaves every declaration as it was.
#include "QelClientDataSet.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// ---- the carer change ------------------------------------------------------

// "Rodaj listy": the captions of the list kinds, indexes 0-6.
const std::vector<std::string>& RodzajeListOpiekuna();
// The list letter of a kind ("" for "Wszystkie" and out of range).
std::string ListaRodzajuOpiekuna(int rodzaj);
// The person group the carer look-up offers for a kind: "P", "O" or "L".
std::string GrupaOsobRodzajuOpiekuna(int rodzaj);
// Both carers chosen and different.
bool ZmianaOpiekunaGotowa(std::int64_t stary, std::int64_t nowy);
// The question asked before the change.
std::string PytanieZmianyOpiekuna(const std::string& stary, const std::string& nowy, const std::string& dzien);

inline constexpr const char* kBrakDeklaracjiOpiekuna =
    "Brak aktywnych deklaracji dla podanego opiekuna\n\r(lub początek ich ważności jest późniejszy od podanej daty "
    "zamiany)";

struct ZmianaOpiekuna {
    int RodzajListy = 0;
    std::int64_t StaryOpiekun = 0;
    std::int64_t NowyOpiekun = 0;
    TDateTime DataZmiany = 0;
};

// ---- the school-year change ------------------------------------------------

// The last class of a school type by its code; 0 when not known.
int OstatniaKlasaTypuSzkoly(const std::string& typ);
// The type is one of those whose last class is not known.
bool TypSzkolyBezKlasyKoncowej(const std::string& typ);
// The questions of the last-class checks: no filter, a type, a school.
std::string PytanieTypowBezKlasyKoncowej();
std::string PytanieTypuBezKlasyKoncowej(const std::string& typ);
std::string PytanieSzkolyBezKlasyKoncowej(const std::string& szkola);
inline constexpr const char* kPytanieZmianyRoku = "Czy dokonać zamiany roku szkolnego dla deklaracji medycyny szkolnej ?";
inline constexpr const char* kBrakDeklaracjiSzkolnych = "Brak deklaracji medycyny szkolnej dla podanych warunków";

// A school year typed by hand: digits only, 1900-9999; false otherwise.
bool RokSzkolnyZTekstu(const std::string& tekst, int& rok);
inline constexpr const char* kRokSzkolnyBledny = "Rok szkolny należy podać jako liczbę (np. 2026) !";

// Fluoride prophylaxis of the new versions ("Profilaktyka fluorkowa").
enum class FluorNowychWersji { BezZmian = 0, Zaznacz = 1, Odznacz = 2 };

struct ZmianaRokuSzkolnego {
    int NowyRok1 = 0;              // the new version starts on 1 September of it
    TDateTime DataWycofania = 0;   // the end of withdrawn declarations
    std::string SzkolaRegon;       // optional filters
    std::string TypSzkoly;
    std::string Klasa;             // ignored unless a number above 0
    int OstatniaKlasa = 0;         // given by hand (0: none or not shown)
    FluorNowychWersji Fluor = FluorNowychWersji::BezZmian;
};

// An active school of the school menu.
struct SzkolaDoWyboru {
    std::int64_t Klucz = 0;
    std::string Opis;   // name, town, street house
    std::string Regon;
    std::string Typ;
    int OstatniaKlasa = 0;
};

// ---- the runs --------------------------------------------------------------

struct WynikZmianyDeklaracji {
    int Licznik = 0;
    std::vector<std::string> Obsluzone;        // "Dekl.nr N wer. W (Surname Name)"
    std::vector<std::string> DoRecznejZmiany;
    std::string Komunikat;                     // the no-rows message; nothing written then
};

class TdmZmianyDeklaracjiNFZ {
public:
    explicit TdmZmianyDeklaracjiNFZ(TdmSystem& system);
    ~TdmZmianyDeklaracjiNFZ();
    TdmZmianyDeklaracjiNFZ(const TdmZmianyDeklaracjiNFZ&) = delete;
    TdmZmianyDeklaracjiNFZ& operator=(const TdmZmianyDeklaracjiNFZ&) = delete;

    // Asked before each row: true ends the run with SilentAbort and the
    // whole transaction rolled back.
    std::function<bool()> Przerwano;
    // Told after each handled row (the window's counter).
    std::function<void(const WynikZmianyDeklaracji&)> PoWierszu;

    // "Surname First-name" of a person chosen as carer ("" when none).
    std::string OpisOsoby(std::int64_t osoba);

    // The active schools (Aktywna empty or "T") by name.
    std::vector<SzkolaDoWyboru> SzkolyDoWyboru();
    // The primary-care units (POZ "T" with a POZ kind) by name: key, name.
    std::vector<std::pair<std::int64_t, std::string>> PlacowkiDoWyboru();

    WynikZmianyDeklaracji ZmienOpiekuna(const ZmianaOpiekuna& zmiana);
    WynikZmianyDeklaracji ZmienRokSzkolny(const ZmianaRokuSzkolnego& zmiana);

private:
    struct Wiersz {
        std::int64_t Numer = 0, Wersja = 0;
        std::string Opis;
        std::string Typ;
        int Klasa = 0;
        bool KlasaPusta = true;
        int OstatniaSzkoly = 0;
    };
    std::vector<Wiersz> Wybierz(const std::string& sql, const std::vector<Variant>& params, bool szkolne);
    void Zakoncz(const Wiersz& w, TDateTime koniec);
    void DopiszNowa(const Wiersz& w, std::int64_t numer, std::int64_t wersja, const std::string& zmiany,
                    const std::vector<Variant>& wartosci);
    void Krok(WynikZmianyDeklaracji& wynik);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel
