#pragma once
// What the users are doing and have done: the open sessions (PRACUJACY),
// their resource locks (ZASOBY) and the activity trail (SLAD), with the
// administrator's clean-ups after a crashed workstation. Qt-free; every
// value reaches the database as a bound parameter.
#include "QelDateTime.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

class Connection;
class TQelParamList;

inline constexpr const char* kPytanieUsunSlad = "Czy usunąć ślad działań użytkowników do podanego dnia ?";
inline constexpr const char* kPytanieUsunPracujacego = "Czy na pewno usunąć dane o pracującym użytkowniku ?";
inline constexpr const char* kPytanieZglaszalSie =
    "Użytkownik zgłaszał się w ciągu ostatnich dwóch minut\nCzy na pewno usunąć dane o nim ?";
inline constexpr const char* kPytanieUsunZasobyUzytkownika = "Czy na pewno usunąć dane o zasobach użytkownika ?";
// The seven lines asked before every lock is deleted.
std::string PytanieWyczyscZasoby();

// A session whose last report is younger than this may still be alive.
inline constexpr int kSekundyOstatniegoZgloszenia = 180;
// The trail of the last days is never deleted.
inline constexpr int kDniChronionegoSladu = 60;

struct Pracujacy {
    int osobyKlucz = 0;
    TDateTime otwarcieBazy = 0;
    int idPolaczenia = 0;
    std::string osobyNazwa, komputer, programUid, dzialanie;
    TDateTime czas = 0, odswiezano = 0;   // 0: none
    int zakladuKlucz = 0;
    std::string zasoby;
    std::string nazwiskoImie, nazwaZakladu, opisDzialania;
    bool operator==(const Pracujacy&) const = default;
};

struct Zasob {
    std::string zasob;
    int osoba = 0;
    int idPolaczenia = 0;
    std::string tryb;   // "1": exclusive
    int ilosc = 0;
    std::string nazwiskoImie;
    std::string OpisTrybu() const { return tryb == "1" ? "Na wyłączność" : ""; }
    bool operator==(const Zasob&) const = default;
};

struct Slad {
    int klucz = 0;
    int osobyKlucz = 0;
    TDateTime otwarcieBazy = 0, czas = 0;
    std::string typ, kod, programUid;
    int zakladuKlucz = 0;
    std::string nazwiskoImie, nazwaZakladu, opisTypu, opisKodu;
    std::string info;   // only when read with the details
    bool operator==(const Slad&) const = default;
};

// The trail's filters; an empty one (a zero date, a key of 0) is dropped.
struct FiltrSladu {
    std::string dzialanie;    // SladuTyp
    std::string poprawnosc;   // SladuKod
    int uzytkownik = 0;
    TDateTime od = 0;         // OTWARCIEBAZY from this day on
    TDateTime do_ = 0;        // up to the end of this day
};

// The trail rows asked for as a SELECT with its parameters in order.
struct ZapytanieSladu {
    std::string sql;
    std::vector<std::string> nazwyParametrow;
};
// With zInfo the rows carry their INFO (the printout of the history).
ZapytanieSladu SqlSladu(const FiltrSladu& filtr, bool rosnaco, bool zInfo = false);

// Whether the session reported less than three minutes before the server's time.
bool ZglaszalSieNiedawno(const Pracujacy& p, TDateTime czasSerwera);
// The latest day the trail may be deleted up to: the day 60 days before now.
TDateTime NajpozniejszyDzienUsuniecia(TDateTime teraz);

class TdmDzialaniaUzytkownikow {
public:
    // The dictionaries' texts come from the program's parameters.
    TdmDzialaniaUzytkownikow(Connection& db, const TQelParamList& parametry);

    std::vector<Pracujacy> PracujacyOtworz();
    std::vector<Zasob> ZasobyOtworz();
    std::vector<Slad> SladOtworz(const FiltrSladu& filtr, bool rosnaco = false, bool zInfo = false);
    // INFO of the detail row of the trail row: the first one of its person
    // within a millisecond of both its times whose CZAS is not before it.
    std::string SladInfo(const Slad& wiersz);
    // The users of the user filter: key, "surname first name".
    std::vector<std::pair<int, std::string>> Uzytkownicy();
    TDateTime CzasSerwera();

    // Deletes the trail opened before the day (moved back to the latest
    // day allowed) and leaves a trail row saying who, up to which day and
    // how many rows; the rows deleted.
    struct Kto {
        int osobyKlucz = 0;
        std::string programUid;
        int zakladuKlucz = 0;
        TDateTime otwarcieBazy = 0;
    };
    int UsunSlad(TDateTime dzien, const Kto& kto);
    // "Delete from Zasoby".
    void UsunZasoby();
    // A session with its locks.
    void UsunPracujacego(int idPolaczenia);
    // A session's locks only.
    void UsunZasobyPracujacego(int idPolaczenia);

private:
    std::string Opis(const char* slownik, const std::string& kod) const;

    Connection& db_;
    const TQelParamList& parametry_;
};

} // namespace qel
