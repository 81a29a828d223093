#pragma once
// The rules of the queue printouts of the desk (hospital "SZP", clinic
// "PRZ"): the condition texts printed under the title, the kind of queue
// and the order of the list, which options show and which units the unit
// look-up offers. Headless.
#include "QelDateTime.h"

#include <string>

namespace qel {

struct OkresKolejki {
    bool zaznaczony = false;
    TDateTime od = 0, doDnia = 0;
};

// The ticked periods, joined by ", "; dates in the program's date format.
std::string WarunekOkresu(const OkresKolejki& wystawione, const OkresKolejki& doRealizacji,
                          const OkresKolejki& rozliczone, const OkresKolejki& aktualne, const std::string& formatDaty);

struct ZakresKolejki {
    std::string typ;          // "SZP" or "PRZ"
    std::string typDozodoru;  // the item shown by TypDozodoru, "" for none
    std::string stan;         // the name StanKolejki shows
    std::string przypadek;    // the name Przypadek shows
    bool wCzasieUrlopu = false;
    int kolejkiNFZ = 0;       // item index of KolejkiNFZ
    std::string kolejkiNFZTekst;
    bool brakSkierowania = false;
    bool pacjenciOnkologiczni = false;
    bool wielokrotneWidoczne = false;  // WielokrotneZapisy ticked and shown
};

// The range text, joined by ", ".
std::string WarunekZakresu(const ZakresKolejki& z);
// "TypKolejki": "C" for the hospital; for the clinic by TypDozodoru (0 "B",
// 1 "G", 2 "A"); no item keeps the current one.
std::string TypKolejkiWydruku(const std::string& typ, int typDozodoru, const std::string& obecny);
// "Order" by Kolejnosc; no item keeps the current one.
std::string PorzadekKolejki(const std::string& typ, int kolejnosc, const std::string& obecny);
// WielokrotneZapisy shows for state "D" with KolejkiNFZ at "Kolejki NFZ".
bool PokazWielokrotneZapisy(const std::string& stanKolejki, int kolejkiNFZ);
// The unit kind the look-up offers: "O" for the hospital, else by
// TypDozodoru (0 "P", 1 "D", 2 "Z", none " ").
std::string RodzajJednostkiKolejki(const std::string& typ, int typDozodoru);

} // namespace qel
