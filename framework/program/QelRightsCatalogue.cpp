/*
 * Builds the catalogue of rights that can be granted, tab by tab, with each right's kind, default
 * value and caption. Compact text tables are parsed once into a static list by FixedRightsTabs,
 * which the Find functions search without touching the database. Tabs marked with a generator
 * letter have no fixed rights; RightsCatalogue copies the static list and fills those tabs through
 * GeneratedRights, one right per database definition or firm. RightsCatalogueParams then turns the
 * full result into parameter lists, one per tab. Scales and kind codes come from QelRights, so
 * values written here must belong to the scales there.
 */
#include "QelRightsCatalogue.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"

#include <map>

namespace qel {

namespace {

// One row per tab, turned into a RightsTab by FixedRightsTabs. The two letter columns are separate
// alphabets: 'R' as a unit group marks the tab REJESTRACJA, while 'R' as a generator makes
// GeneratedRights list document definitions. No tab here has both.
struct TabRow {
    const char* code;
    const char* page;
    const char* title;
    char unitGroup;   // 0: none
    // The letter is passed to GeneratedRights, which returns an empty list for one it does not
    // know, so a new letter needs a case there as well.
    char generated;   // 0: fixed
};

// The editor's tabs in their order.
constexpr TabRow kTabs[] = {
    {"PROGRAMY", "Programy", "Uruchamianie programów", 0, 0},
    {"ADMINISTRACYJNE", "Administracyjne", "Działania administracyjne", 0, 0},
    {"KARTOTEKI", "Kartoteki", "Kartoteki i słowniki", 0, 0},
    {"FINANSOWE", "Słowniki finansowe", "Finansowe", 0, 0},
    {"REJESTRY", "Rejestry finansowe", "Rejestry finansowe", 0, 'R'},
    {"AKCEPTACJA", "Akceptacja dokumentów", "Akceptacja dokumentów", 0, 'A'},
    {"FAKTURY", "Faktury i zakupy", "Faktury sprzedaży i zakupu", 0, 'F'},
    {"MAGAZYNY", "Magazyny", "Magazyny", 'G', 0},
    {"RAPORTYFIN", "Raporty finansowe", "Raporty finansowe, ...", 0, 0},
    {"SRODKI", "Środki trwałe i wyposażenie", "Środki trwałe i wyposażenie", 0, 0},
    {"KADRYPLACE", "Kadry i płace", "Kadry i płace", 0, 0},
    {"REJESTRACJA", "Rejestracja", "Rejestracja przychodni", 'R', 0},
    {"DOZODORY", "Dozodory", "Dozodory lekarskie", 'P', 0},
    {"DIAGNOSTYKA", "Diagnostyka", "Dozodory diagnostyczne", 'D', 0},
    {"ZUZUZED", "Zuzuzed", "Dozodory zabiegowe", 'Z', 0},
    {"IZBYPRZYJEC", "Izby przyjęć", "Izby przyjęć", 'I', 0},
    {"ODDZIALY", "Oddziały", "Oddziały szpitalne", 'O', 0},
    {"BLOKOPERACYJNY", "Blok operacyjny", "Blok operacyjny", 'B', 0},
    {"NFZ", "NFZ", "Rozliczenia z NFZ", 0, 0},
    {"MEDYCYNA", "Pozostałe medyczne", "Pozostale medyczne", 0, 0},
    {"CZYNSZE", "Czynsze", "Czynszowe", 0, 0},
    {"REJCZYNSZE", "Rej.czynszowe", "Rejestry kasy, banku i inne", 0, 'C'},
    {"DEKCZYNSZE", "Dekr.rej.czynsz", "Dekretacja rejestrów kasy, banku i innych", 0, 'D'},
    {"AKCCZYNSZE", "Akc.rej.czynsze", "Akceptacja dekretacji rejestrów kasy, banku i innych", 0, 'E'},
    {"WSPOLNOTY", "Wspólnoty", "Wspólnoty mieszkaniowe", 0, 'W'},
    {"SPOLDZIELNIA", "Spółdzielnia", "Spółdzielnia mieszkaniowa", 0, 0},
    {"RAPORTYCZYNSZE", "Raporty czynszowe", "Raporty czynszowe", 0, 0},
    {"RAPORTY", "Raporty pozostałe", "Pozostałe raporty", 0, 0},
};

// The fixed rights of each tab: groups of "kind/default: codes" separated by
// "; ", a "*" after the tab's main right.
struct TabRights {
    // Must equal a code in kTabs letter for letter, since FixedRightsTabs compares the two without
    // changing case. An entry that matches no tab is silently left out.
    const char* tab;
    const char* rights;
};
// The order of codes is the order of rights in the tab, which is why a kind may come back in
// several groups, as F does around UPRAWNIENIA in ADMINISTRACYJNE. Neighbouring literals are
// joined before parsing, so a line may break inside a group as long as the comma or semicolon
// stays. ParseRights does not check that a default belongs to the kind's scale. Rows are stored
// only where a value differs from the default, so changing a default here also changes what a
// missing row means.
const TabRights kRights[] = {
    {"PROGRAMY",
     "P/N: ADMIN, FINANSE, SPRZEDAZ, TOWARY, SRODKI, KADRY, PLACE, JPK, NFZ, VOVAREVARED, DOZODOR, "
     "ZUZUZED, IZBAPRZYJEC, ODDZIAL, PIELEGNIARKA, STATYSTYKA, APTEKA, APTECZKA, LABORATORIUM, KOSZTY, "
     "CZYNSZE, DEDARERE, SPOLDZIELNIA, ZARZADCA"},
    {"ADMINISTRACYJNE",
     "L/NOT: SYSTEM; F/NOT: UZYTKOWNICY; U/NOT: UPRAWNIENIA; F/NOT: ZAKLADY; Q/NOT: SQL; L/NOT: IHASLA, "
     "SMSMAIL, IMPORTYROZNE, SCHEMATYIMPORTU, EXPORTRAPORT, EXPORTGRIDA, PODMIANAFO, MEMOPOPUP"},
    {"KARTOTEKI",
     "F/NOT: OSOBY, FIRMY, ZAKLADY, PACJENCI, CZASPRACY, PROCEDURY, ICD10, NUMERYRECEPT, BAZYLEKOW, "
     "APARATYMEDYCZNE, KARTYPACJENTA, SZKOLY_POZ, PRODUKTYMAG, ZASADYCZYNSZOWE, SLOWNIKICZYNSZ"},
    {"FINANSOWE",
     "F/NOT: PLANKONT, REJESTRY, SLOWNIKI, CENNIKI, EWIDENCJAPOM, WYRAZENIA, UMOWY, SALDAPRZELEWY, "
     "NOTYODSETKOWE, SPRAWOZDANIA; L/NOT: KONIECMIESIACA; F/NOT: PROWIZJE"},
    {"MAGAZYNY",
     "F/NOT: OBROTYMAGAZYNU*, PKMAGAZYNU; L/NOT: AKCMAGAZYNU; F/NOT: STANYMAGAZYNU; R/NOT: PRNMAGAZYN; "
     "L/NOT: ZAMMAGAZYNU"},
    {"RAPORTYFIN",
     "R/SEEK: DEFINICJE, PK, FAKTURY, DEDARERE, PRZELEWY, UMOWY, ZESTDOKOBR, ZESTROZRACH, ZESTFAKTZAK, "
     "ZESTVAT, ZESTKOSZTOW, SPRAWOZDANIA, SPRAWFIN, PRODUKTYMAG"},
    {"SRODKI",
     "F/NOT: SRODKITRWALE, WYPOSAZENIE; L/NOT: STAWKI; F/NOT: DOKSRODKOW, DOKWYPOSAZENIA, AMORTYZACJA, "
     "DEKRETACJA; L/NOT: AKCEPTACJA; R/SEEK: PRNSRODKI; L/NOT: NASTEPNYMIESIAC; F/NOT: DEFINICJEDOK"},
    {"KADRYPLACE",
     "F/NOT: PRACOWNICY; L/NOT: ADMIN; F/NOT: CZASPRACY, KARTAPRACY, DODATKIPOTRAC, WYPLATY, KZP, "
     "POZYCZKI, DEKRETACJA; L/NOT: AKCEPTACJA; F/NOT: SUMYWYPLAT; L/NOT: PRZELEWY, PLATNIK; F/NOT: "
     "DEFINICJE, SLOWNIKI; L/NOT: NASTEPNYMIESIAC; R/SEEK: DRUKPITOW, DRUKUMOW, DRUKZEST, DRUKLIST, "
     "DRUKPRACOWNIKOW, DRUKPODSUMOWAN, DRUKPPK"},
    {"REJESTRACJA",
     "F/NOT: WIZYTY*, RECEPTARIUSZ, STANYMAGAZYNU, OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, "
     "ZAMMAGAZYNU; R/NOT: PRNAPTEKA"},
    {"DOZODORY",
     "F/NOT: WIZYTY*, RECEPTY, DOKUMENTY, KARTAPAC, WYRMED; R/NOT: PRNDOZODOR; L/NOT: HISTORIACHOROBY, "
     "ZMIANYPODPISU, ZMIANYWYSYLKI, ZMIANYROZLICZ; R/NOT: ZESTDOZODOR; F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, "
     "OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU; R/NOT: PRNAPTEKA"},
    {"DIAGNOSTYKA",
     "F/NOT: WIZYTY*, KARTAPAC; R/NOT: PRNDOZODOR; L/NOT: ZMIANYPODPISU, ZMIANYWYSYLKI, ZMIANYROZLICZ; "
     "R/NOT: ZESTDOZODOR; F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: "
     "AKCMAGAZYNU, ZAMMAGAZYNU; R/NOT: PRNAPTEKA"},
    {"ZUZUZED",
     "F/NOT: WIZYTY*, RECEPTY, DOKUMENTY, KARTAPAC; R/NOT: PRNDOZODOR; L/NOT: HISTORIACHOROBY, "
     "ZMIANYPODPISU, ZMIANYWYSYLKI, ZMIANYROZLICZ; R/NOT: ZESTDOZODOR; F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, "
     "OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU; R/NOT: PRNAPTEKA"},
    {"IZBYPRZYJEC",
     "F/NOT: WIZYTY*; L/NOT: ARCHIWUM; F/NOT: RECEPTY, DOKUMENTY; R/NOT: PRNIZBA; L/NOT: HISTORIACHOROBY, "
     "ZMIANYPODPISU, ZMIANYWYSYLKI, ZMIANYROZLICZ; R/NOT: ZESTIZBA; F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, "
     "OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU; R/NOT: PRNAPTEKA"},
    {"ODDZIALY",
     "F/NOT: WIZYTY*; L/NOT: ARCHIWUM, IZBAPRZYJEC; F/NOT: ZLECLEK, RECEPTY, DOKUMENTY, WYRMED; R/NOT: "
     "PRNODDZIAL; L/NOT: HISTORIACHOROBY, ZMIANYPODPISU, ZMIANYWYSYLKI, ZMIANYROZLICZ; R/NOT: ZESTODDZIAL; "
     "F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU; "
     "R/NOT: PRNAPTEKA"},
    {"BLOKOPERACYJNY",
     "F/NOT: RECEPTARIUSZ, STANYMAGAZYNU, OBROTYMAGAZYNU*, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU; "
     "R/NOT: PRNAPTEKA"},
    {"NFZ",
     "F/NOT: INSTALACJENFZ, UMOWY; L/NOT: KOMUNIKACJA, FAKTURY, ZMIANYFAKTUR; F/NOT: SLOWNIKI; R/NOT: "
     "PRNUMOWY, PRNKOLEJKI"},
    {"MEDYCYNA",
     "F/NOT: PACJENCI, DEKLARACJE; L/NOT: EDM, ZGODYPAC; F/NOT: SZCZEPIENIA, GRAFIKI; L/NOT: "
     "ZMIANYGRAFIKU; F/NOT: DOKUMENTY; R/SEEK: PRNREJESTRACJA, PRNDEKLARACJE, PRNZGODYPAC, ZESTDOZODOR, "
     "ZESTREJESTRACJI, ZESTIZBA, PRNRECEPTY; F/NOT: STATYSTYKA; R/SEEK: ZESTODDZIAL; L/NOT: PRZENPOBYT, "
     "INWENTNOWYROK, EKSPORTMZSZP11, ROZLICZANIE, EROZLICZANIE; F/NOT: LABZLEC; R/SEEK: LABRAPORTY; F/NOT: "
     "RECEPTARIUSZ, STANYMAGAZYNU, OBROTYMAGAZYNU, PKMAGAZYNU; L/NOT: AKCMAGAZYNU, ZAMMAGAZYNU, "
     "SLOWNIKIAPTEKI; R/SEEK: PRNAPTEKA, PRNKOSZTY"},
    {"CZYNSZE",
     "F/NOT: INFRASTRUKTURA; L/NOT: POMIARYUJEMNE; F/NOT: KONTALOKATOROW; L/YES: RTYLKOSPOLDZ, "
     "RTYLKOCZYNSZ; F/NOT: DOKUMENTY; L/NOT: NALICZOKRES; F/NOT: FAKTURY; L/NOT: ROZLICZMEDIA, "
     "ROZLICZSKLADNIK, ROZLICZOKRES; F/NOT: DEKRNAL; L/NOT: AKCNAL; F/NOT: DEKRROZRACH; L/NOT: AKCROZRACH, "
     "KONIECMIESIACA; F/NOT: IKOMUNIKACJA; L/YES: GLOWNYPODMIOT"},
    {"SPOLDZIELNIA", "F/NOT: LOKALE, CZLONKOWIE, WKLADY, HISTORIA; L/NOT: UMORZENIA; F/NOT: DEKRWKL"},
    {"RAPORTYCZYNSZE",
     "R/SEEK: RAPORTWYCIAG; R/NOT: INFRASTRUKTURA, NALICZENIA, ROZRACHUNKI, ZAWIADOMIENIA, KOSZTY, MEDIA, "
     "FAKTURY, CZLONKOWIE; R/SEEK: DOKUMENTY; L/YES: WSPOLNOTY; R/NOT: WKLADYIUDZIALY"},
    {"RAPORTY", "R/NOT: ROZNE"},
};

// Captions by code; a caption of one tab's own right is keyed "TAB.CODE".
const std::map<std::string, std::string>& Captions()
{
    // Built on the first call and kept. Captions are used exactly as written, including leading or
    // trailing blanks. A key may stand only once, because a map keeps a single entry for equal
    // keys.
    static const std::map<std::string, std::string> captions{
        // Starting the programs.
        {"PROGRAMY.ADMIN", "Administrowanie systemem"},
        {"PROGRAMY.FINANSE", "Finanse i księgowość"},
        {"PROGRAMY.SPRZEDAZ", "Sprzedaż i zakupy"},
        {"PROGRAMY.TOWARY", "Gospodarka magazynowa"},
        {"PROGRAMY.SRODKI", "Środki trwałe i wyposażenie"},
        {"PROGRAMY.KADRY", "Kadry"},
        {"PROGRAMY.PLACE", "Płace"},
        {"PROGRAMY.JPK", "Jednolity plik kontrolny"},
        {"PROGRAMY.NFZ", "Rozliczenia z NFZ"},
        {"PROGRAMY.VOVAREVARED", "Rejestracja przychodni"},
        {"PROGRAMY.DOZODOR", "Dozodor lekarza / pielęgniarki"},
        {"PROGRAMY.ZUZUZED", "Dozodor zabiegowo-diagnostyczny"},
        {"PROGRAMY.IZBAPRZYJEC", "Izba przyjęć"},
        {"PROGRAMY.ODDZIAL", "Oddział szpitalny"},
        {"PROGRAMY.PIELEGNIARKA", "Pielęgniarka oddziałowa"},
        {"PROGRAMY.STATYSTYKA", "Statystyka medyczna"},
        {"PROGRAMY.APTEKA", "Apteka szpitalna"},
        {"PROGRAMY.APTECZKA", "Apteczka oddziałowa"},
        {"PROGRAMY.LABORATORIUM", "Laboratorium"},
        {"PROGRAMY.KOSZTY", "Rachunek kosztów"},
        {"PROGRAMY.CZYNSZE", "Czynsze"},
        {"PROGRAMY.DEDARERE", "Dedarere"},
        {"PROGRAMY.SPOLDZIELNIA", "Spółdzielnia mieszkaniowa"},
        {"PROGRAMY.ZARZADCA", "Zarządca nieruchomości"},
        // What the administration program checks itself.
        {"ADMINISTRACYJNE.SYSTEM", "Zmienne systemowe i słowniki systemu"},
        {"ADMINISTRACYJNE.UZYTKOWNICY", "Kartoteka użytkowników"},
        {"ADMINISTRACYJNE.UPRAWNIENIA", "Nadawanie uprawnień użytkownikom"},
        {"ADMINISTRACYJNE.ZAKLADY", "Kartoteka jednostek organizacyjnych - właściwości"},
        {"ADMINISTRACYJNE.SQL", "Tworzenie i modyfikacja warunków SQL"},
        {"ADMINISTRACYJNE.IHASLA", "Dostęp do loginu internetowego osób i firm"},
        {"ADMINISTRACYJNE.SMSMAIL", "Wysyłka SMS i maili"},
        {"ADMINISTRACYJNE.IMPORTYROZNE", " Import danych (firmy, osoby, ...)"},
        {"ADMINISTRACYJNE.SCHEMATYIMPORTU", " Edycja schematów importu danych oraz eksportu przelewów"},
        {"ADMINISTRACYJNE.EXPORTRAPORT", " Eksport do plików danych z raportów"},
        {"ADMINISTRACYJNE.EXPORTGRIDA", " Eksport do Excela i OpenOffice danych z tabel"},
        {"ADMINISTRACYJNE.PODMIANAFO", "Przeniesienie danych firm, osób "},
        {"ADMINISTRACYJNE.MEMOPOPUP", "Edycja podpowiedzi pól memo (poza własnymi)"},
        // Main rights of the unit tabs.
        {"REJESTRACJA.WIZYTY", "Rejestracja wizyt pacjentów"},
        {"DOZODORY.WIZYTY", "Rejestracja wizyt pacjentów"},
        {"DIAGNOSTYKA.WIZYTY", "Rejestracja wizyt pacjentów"},
        {"ZUZUZED.WIZYTY", "Rejestracja wizyt pacjentów"},
        {"IZBYPRZYJEC.WIZYTY", "Rejestracja przyjęć do szpitala"},
        {"ODDZIALY.WIZYTY", "Rejestracja danych o pobycie na oddziale"},
        {"MAGAZYNY.OBROTYMAGAZYNU", "Rejestracja obrotów magazynu"},
        {"BLOKOPERACYJNY.OBROTYMAGAZYNU", "Dokumenty obrotowe apteczki"},
        // Own rights of single tabs where a code means something else elsewhere.
        {"KADRYPLACE.ADMIN", "Administrowanie kadrami i płacami"},
        {"KADRYPLACE.CZASPRACY", "Czas pracy pracowników"},
        {"KADRYPLACE.DEFINICJE", "Definicje składników płacowych"},
        {"KADRYPLACE.SLOWNIKI", "Słowniki kadrowo-płacowe"},
        {"KADRYPLACE.PRZELEWY", "Przelewy wynagrodzeń"},
        {"KADRYPLACE.DEKRETACJA", "Dekretacja list płac"},
        {"KADRYPLACE.AKCEPTACJA", "Akceptacja dekretacji list płac"},
        {"KADRYPLACE.NASTEPNYMIESIAC", "Przejście do następnego miesiąca płac"},
        {"SRODKI.DEKRETACJA", "Dekretacja dokumentów środków trwałych"},
        {"SRODKI.AKCEPTACJA", "Akceptacja dekretacji środków trwałych"},
        {"SRODKI.NASTEPNYMIESIAC", "Przejście do następnego miesiąca amortyzacji"},
        {"RAPORTYFIN.DEFINICJE", "Definicje raportów finansowych"},
        {"RAPORTYFIN.FAKTURY", "Wydruki faktur"},
        {"RAPORTYFIN.UMOWY", "Wydruki umów"},
        {"RAPORTYFIN.PRZELEWY", "Wydruki przelewów"},
        {"RAPORTYFIN.SPRAWOZDANIA", "Wydruki sprawozdań"},
        {"RAPORTYFIN.DEDARERE", "Wydruki Dedarere"},
        {"RAPORTYFIN.PRODUKTYMAG", "Wydruki kartoteki produktów"},
        {"NFZ.UMOWY", "Umowy z NFZ"},
        {"NFZ.FAKTURY", "Faktury dla NFZ"},
        {"NFZ.SLOWNIKI", "Słowniki NFZ"},
        {"NFZ.KOMUNIKACJA", "Komunikacja z NFZ"},
        {"MEDYCYNA.DOKUMENTY", "Dokumenty medyczne pacjentów"},
        {"MEDYCYNA.STATYSTYKA", "Statystyka medyczna"},
        {"CZYNSZE.DOKUMENTY", "Dokumenty czynszowe"},
        {"CZYNSZE.FAKTURY", "Faktury czynszowe"},
        {"CZYNSZE.INFRASTRUKTURA", "Infrastruktura nieruchomości"},
        {"CZYNSZE.KONIECMIESIACA", "Zamknięcie miesiąca czynszów"},
        {"RAPORTYCZYNSZE.INFRASTRUKTURA", "Raporty infrastruktury"},
        {"RAPORTYCZYNSZE.FAKTURY", "Raporty faktur czynszowych"},
        {"RAPORTYCZYNSZE.DOKUMENTY", "Raporty dokumentów czynszowych"},
        {"RAPORTYCZYNSZE.KOSZTY", "Raporty kosztów"},
        {"RAPORTYCZYNSZE.CZLONKOWIE", "Raporty członków spółdzielni"},
        {"RAPORTYCZYNSZE.WSPOLNOTY", "Raporty wszystkich wspólnot"},
        {"RAPORTY.ROZNE", "Raporty różne"},
        // Codes of the same meaning wherever they stand.
        {"OSOBY", "Kartoteka osobowa"},
        {"FIRMY", "Kartoteka firm"},
        {"ZAKLADY", "Kartoteka jednostek organizacyjnych"},
        {"PACJENCI", "Kartoteka pacjentów"},
        {"CZASPRACY", "Słowniki czasu pracy"},
        {"PROCEDURY", "Procedury medyczne ICD-9"},
        {"ICD10", "Rozpoznania ICD-10"},
        {"NUMERYRECEPT", "Numery recept"},
        {"BAZYLEKOW", "Bazy leków"},
        {"APARATYMEDYCZNE", "Aparaty medyczne"},
        {"KARTYPACJENTA", "Karty pacjenta i harmonogram szczepień"},
        {"SZKOLY_POZ", "Szkoły (do deklaracji POZ)"},
        {"PRODUKTYMAG", "Kartoteka produktów magazynowych"},
        {"ZASADYCZYNSZOWE", "Zasady naliczeń czynszowych"},
        {"SLOWNIKICZYNSZ", "Słowniki czynszowe"},
        {"PLANKONT", "Plan kont"},
        {"REJESTRY", "Rejestry dokumentów księgowych"},
        {"SLOWNIKI", "Słowniki finansowe"},
        {"CENNIKI", "Cenniki"},
        {"EWIDENCJAPOM", "Ewidencja pomocnicza"},
        {"WYRAZENIA", "Wyrażenia finansowe"},
        {"UMOWY", "Umowy"},
        {"SALDAPRZELEWY", "Salda i przelewy"},
        {"NOTYODSETKOWE", "Noty odsetkowe"},
        {"SPRAWOZDANIA", "Sprawozdania finansowe"},
        {"KONIECMIESIACA", "Zamknięcie miesiąca"},
        {"PROWIZJE", "Prowizje"},
        {"PKMAGAZYNU", "Dekretacja dokumentów magazynu"},
        {"AKCMAGAZYNU", "Akceptacja dokumentów magazynu"},
        {"STANYMAGAZYNU", "Stany magazynu"},
        {"OBROTYMAGAZYNU", "Obroty magazynu"},
        {"PRNMAGAZYN", "Wydruki magazynu"},
        {"ZAMMAGAZYNU", "Zamówienia do magazynu"},
        {"PK", "Wydruki polecenia księgowania"},
        {"ZESTDOKOBR", "Zestawienia dokumentów i obrotów"},
        {"ZESTROZRACH", "Zestawienia rozrachunków"},
        {"ZESTFAKTZAK", "Zestawienia faktur i zakupów"},
        {"ZESTVAT", "Zestawienia VAT"},
        {"ZESTKOSZTOW", "Zestawienia kosztów"},
        {"SPRAWFIN", "Sprawozdania finansowe - wydruki"},
        {"SRODKITRWALE", "Kartoteka środków trwałych"},
        {"WYPOSAZENIE", "Kartoteka wyposażenia"},
        {"STAWKI", "Stawki amortyzacji"},
        {"DOKSRODKOW", "Dokumenty środków trwałych"},
        {"DOKWYPOSAZENIA", "Dokumenty wyposażenia"},
        {"AMORTYZACJA", "Amortyzacja"},
        {"PRNSRODKI", "Wydruki środków trwałych"},
        {"DEFINICJEDOK", "Definicje dokumentów środków trwałych"},
        {"PRACOWNICY", "Kartoteka pracowników"},
        {"KARTAPRACY", "Karta pracy"},
        {"DODATKIPOTRAC", "Dodatki i potrącenia"},
        {"WYPLATY", "Wypłaty"},
        {"KZP", "Kasa zapomogowo-pożyczkowa"},
        {"POZYCZKI", "Pożyczki"},
        {"SUMYWYPLAT", "Sumy wypłat"},
        {"PLATNIK", "Przekazy do programu Płatnik"},
        {"DRUKPITOW", "Wydruki PIT"},
        {"DRUKUMOW", "Wydruki umów"},
        {"DRUKZEST", "Wydruki zestawień"},
        {"DRUKLIST", "Wydruki list płac"},
        {"DRUKPRACOWNIKOW", "Wydruki kartoteki pracowników"},
        {"DRUKPODSUMOWAN", "Wydruki podsumowań"},
        {"DRUKPPK", "Wydruki PPK"},
        {"WIZYTY", "Rejestracja wizyt pacjentów"},
        {"RECEPTARIUSZ", "Receptariusz"},
        {"PRNAPTEKA", "Wydruki apteczki"},
        {"RECEPTY", "Recepty"},
        {"DOKUMENTY", "Dokumenty pacjenta"},
        {"KARTAPAC", "Karty pacjenta"},
        {"WYRMED", "Zlecenia wyrobów medycznych"},
        {"PRNDOZODOR", "Wydruki dozodoru"},
        {"HISTORIACHOROBY", "Historia choroby"},
        {"ZMIANYPODPISU", "Zmiany po podpisaniu dokumentacji"},
        {"ZMIANYWYSYLKI", "Zmiany po wysłaniu dokumentacji"},
        {"ZMIANYROZLICZ", "Zmiany po rozliczeniu świadczeń"},
        {"ZESTDOZODOR", "Zestawienia dozodoru"},
        {"ARCHIWUM", "Dane archiwalne"},
        {"PRNIZBA", "Wydruki izby przyjęć"},
        {"ZESTIZBA", "Zestawienia izby przyjęć"},
        {"IZBAPRZYJEC", "Przyjęcia z izby przyjęć"},
        {"ZLECLEK", "Zlecenia lekarskie"},
        {"PRNODDZIAL", "Wydruki oddziału"},
        {"ZESTODDZIAL", "Zestawienia oddziału"},
        {"INSTALACJENFZ", "Instalacje NFZ"},
        {"ZMIANYFAKTUR", "Zmiany faktur dla NFZ"},
        {"PRNUMOWY", "Wydruki umów z NFZ"},
        {"PRNKOLEJKI", "Wydruki kolejek oczekujących"},
        {"DEKLARACJE", "Deklaracje POZ"},
        {"EDM", "Elektroniczna dokumentacja medyczna"},
        {"ZGODYPAC", "Zgody pacjentów"},
        {"SZCZEPIENIA", "Szczepienia"},
        {"GRAFIKI", "Grafiki pracy lekarzy i pielęgniarek"},
        {"ZMIANYGRAFIKU", "Zmiany grafiku z wizytami"},
        {"PRNREJESTRACJA", "Wydruki rejestracji"},
        {"PRNDEKLARACJE", "Wydruki deklaracji"},
        {"PRNZGODYPAC", "Wydruki zgód pacjentów"},
        {"ZESTREJESTRACJI", "Zestawienia rejestracji"},
        {"PRNRECEPTY", "Wydruki recept"},
        {"PRZENPOBYT", "Przenoszenie pobytów"},
        {"INWENTNOWYROK", "Inwentaryzacja na nowy rok"},
        {"EKSPORTMZSZP11", "Eksport MZ/SZP-11"},
        {"ROZLICZANIE", "Rozliczanie świadczeń"},
        {"EROZLICZANIE", "E-rozliczenia pacjentów"},
        {"LABZLEC", "Zlecenia laboratoryjne"},
        {"LABRAPORTY", "Raporty laboratorium"},
        {"SLOWNIKIAPTEKI", "Słowniki apteczki"},
        {"PRNKOSZTY", "Wydruki kosztów"},
        {"POMIARYUJEMNE", "Ujemne pomiary mediów"},
        {"KONTALOKATOROW", "Konta lokatorów"},
        {"RTYLKOSPOLDZ", "Raporty tylko spółdzielni"},
        {"RTYLKOCZYNSZ", "Raporty tylko czynszów"},
        {"NALICZOKRES", "Naliczenie okresu"},
        {"ROZLICZMEDIA", "Rozliczenie mediów"},
        {"ROZLICZSKLADNIK", "Rozliczenie składnika"},
        {"ROZLICZOKRES", "Rozliczenie okresu"},
        {"DEKRNAL", "Dekretacja naliczeń"},
        {"AKCNAL", "Akceptacja dekretacji naliczeń"},
        {"DEKRROZRACH", "Dekretacja rozrachunków"},
        {"AKCROZRACH", "Akceptacja dekretacji rozrachunków"},
        {"IKOMUNIKACJA", "Komunikacja internetowa z lokatorami"},
        {"GLOWNYPODMIOT", "Główny podmiot finansowy"},
        {"LOKALE", "Lokale spółdzielni"},
        {"CZLONKOWIE", "Członkowie spółdzielni"},
        {"WKLADY", "Wkłady"},
        {"HISTORIA", "Historia lokali"},
        {"UMORZENIA", "Umorzenia"},
        {"DEKRWKL", "Dekretacja wkładów"},
        {"RAPORTWYCIAG", "Wyciągi z kont lokatorów"},
        {"NALICZENIA", "Raporty naliczeń"},
        {"ROZRACHUNKI", "Raporty rozrachunków"},
        {"ZAWIADOMIENIA", "Zawiadomienia"},
        {"MEDIA", "Raporty mediów"},
        {"WKLADYIUDZIALY", "Raporty wkładów i udziałów"},
    };
    return captions;
}

// Brings a code from a caller to the form used in the tables, which are in upper case without
// blanks around the code. The Find functions use it for right codes as well as tab codes.
std::string TabCode(const std::string& code) { return UpperCase(Trim(code)); }

// Expands one tab's text into definitions, keeping their order. For KADRYPLACE the group "F/NOT:
// CZASPRACY, KARTAPRACY" gives two rights of kind F with default NOT. A malformed group throws
// instead of being skipped, so a mistake in the table shows as soon as the fixed tabs are first
// built.
std::vector<RightDefinition> ParseRights(const std::string& tab, const std::string& text)
{
    std::vector<RightDefinition> rights;
    for (const std::string& group : SplitString(text, ";")) {
        const std::size_t colon = group.find(':');
        // Trimmed because groups after the first begin with the blank that follows the semicolon.
        // Without a colon the whole group becomes the head, and the test below rejects it.
        const std::string head = Trim(group.substr(0, colon));
        const std::size_t slash = head.find('/');
        const auto kind = RightKindFromCode(head.substr(0, slash));
        // This test has to come before the uses of slash and colon below: adding 1 to npos wraps
        // to 0, and the whole text would then be taken as the default or as the code list.
        if (!kind || slash == std::string::npos || colon == std::string::npos)
            throw std::logic_error("rights catalogue: bad group " + group);
        // Taken as it stands after the slash, without trimming or changing case, so the table must
        // write "F/NOT" with no blank around the slash.
        const std::string defaultValue = head.substr(slash + 1);
        for (std::string code : SplitString(group.substr(colon + 1), ",")) {
            code = Trim(code);
            RightDefinition r;
            // The code is trimmed first, so the asterisk is its last character even before a comma
            // or at the end of a group. "WIZYTY*" becomes the code WIZYTY with main set. The empty
            // test guards back(), which must not be called on an empty string.
            r.main = !code.empty() && code.back() == '*';
            if (r.main)
                code.pop_back();
            r.code = code;
            r.kind = *kind;
            r.defaultValue = defaultValue;
            const auto& captions = Captions();
            // The tab's own caption wins over the shared one. CZASPRACY in KADRYPLACE finds
            // "KADRYPLACE.CZASPRACY" and reads "Czas pracy pracowników", while in KARTOTEKI it
            // falls through to the plain key and reads "Słowniki czasu pracy".
            auto own = captions.find(tab + "." + code);
            if (own == captions.end())
                own = captions.find(code);
            // A code without a caption shows itself, so a right added only to the table still
            // appears, under its bare code.
            r.caption = own != captions.end() ? own->second : code;
            rights.push_back(std::move(r));
        }
    }
    return rights;
}

// Blanks on the right up to `width` characters (UTF-8 letters count once).
std::string PadRight(const std::string& text, std::size_t width)
{
    std::size_t letters = 0;
    // In UTF-8 the continuation bytes have the form 10xxxxxx, and the mask leaves 0x80 for exactly
    // those. "Ż" takes two bytes, of which only the first is counted, so columns stay aligned with
    // Polish letters. The loop variable is unsigned so that bytes above 127 are not taken as
    // negative.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++letters;
    // The test also keeps the subtraction from wrapping, since both sides are unsigned. "K/KP"
    // padded to 10 gets 6 blanks; longer text is returned whole, never cut.
    return letters >= width ? text : text + std::string(width - letters, ' ');
}

// Reads a text column for a caption: NULL becomes an empty string, and other values are converted
// by TranslateDOS852 before the blanks around them go. Callers can therefore test for a missing
// part with empty() alone.
std::string Text(const ResultSet& rows, unsigned column)
{
    return rows.IsNull(column) ? std::string() : Trim(TranslateDOS852(rows.Value(column).AsString(), false));
}

// Common shape of the rights made from database rows. They are never marked as a main right here.
RightDefinition Generated(const std::string& code, RightKind kind, const std::string& caption)
{
    RightDefinition r;
    r.code = code;
    r.caption = caption;
    r.kind = kind;
    // NOT is the lowest value of kinds F and L, the two kinds the generators pass, so a newly
    // added definition gives nobody access until a right is granted. Kind P has no NOT in its
    // scale and would need another default.
    r.defaultValue = "NOT";
    return r;
}

// Accounting document definitions of the given types, each once, from its
// latest year, ordered by type and name.
std::vector<RightDefinition> FromDocumentDefinitions(Transaction& tr, const std::vector<std::string>& types,
                                                     const std::string& prefix, RightKind kind)
{
    // Builds one placeholder per type so that the types go in as parameters: for F and Z the text
    // is "?, ?". The list must not be empty, because "IN ()" is not valid SQL.
    std::string marks;
    std::vector<Variant> params;
    for (const std::string& t : types) {
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(t);
    }
    // Belongs to PODMIOT_FINANSOWY = ?, which stands after the IN list in the statement.
    // Parameters are bound by position, so this one has to be added after the types.
    params.emplace_back(0);
    // The subquery compares KLUCZ alone: a row is dropped when the same key has a row with a
    // higher ROK, whatever the type or entity of that row. DISTINCT then merges rows equal in all
    // five selected columns. The loop below reads the columns by position, so a change in the
    // SELECT list must be carried over there.
    Statement st(tr, "SELECT DISTINCT D.KLUCZ, D.TYP, D.RODZAJ, D.PODRODZAJ, D.NAZWA FROM DEFINICJEDOKKSIEGOWYCH D "
                     "WHERE D.TYP IN (" + marks + ") AND D.PODMIOT_FINANSOWY = ? AND NOT EXISTS (SELECT 1 FROM "
                     "DEFINICJEDOKKSIEGOWYCH L WHERE L.KLUCZ = D.KLUCZ AND L.ROK > D.ROK) ORDER BY D.TYP, D.NAZWA");
    st.SetParams(params);
    std::vector<RightDefinition> rights;
    for (ResultSet rows = st.Open(); rows.Next();) {
        std::string codeText = Text(rows, 1) + "/" + Text(rows, 2);
        const std::string subkind = Text(rows, 3);
        // The third part is added only when it says something; "XXX" counts as no subkind. Type F,
        // kind A and subkind B give "F/A/B", while subkind "XXX" gives "F/A".
        if (!subkind.empty() && subkind != "XXX")
            codeText += "/" + subkind;
        // The right's code is the prefix plus the definition's key, so it does not change when the
        // definition is renamed or moves to a new year under the same key. Only the caption
        // follows the name. A caption looks like "F/A        -> name", with the arrows lined up as
        // long as the code text has at most 10 letters.
        rights.push_back(Generated(prefix + std::to_string(rows.Value(0).AsInteger()), kind,
                                   PadRight(codeText, 10) + " -> " + Text(rows, 4)));
    }
    return rights;
}

// Same pattern as FromDocumentDefinitions, but for cash and bank definitions: all types are taken
// and no year is compared. The prefix and kind come from GeneratedRights, which calls this for
// three tabs over the same rows.
std::vector<RightDefinition> FromCashDefinitions(Transaction& tr, const std::string& prefix, RightKind kind)
{
    // DISTINCT covers all four columns, so rows sharing a key but differing in name would each
    // give a right with the same code.
    Statement st(tr, "SELECT DISTINCT KLUCZ, TYP, ID, NAZWA FROM DEFINICJEKASYBANKU WHERE PODMIOT_FINANSOWY = ? "
                     "ORDER BY TYP, NAZWA");
    st.SetParams({Variant(0)});
    std::vector<RightDefinition> rights;
    for (ResultSet rows = st.Open(); rows.Next();)
        rights.push_back(Generated(prefix + std::to_string(rows.Value(0).AsInteger()), kind,
                                   PadRight(Text(rows, 1) + "/" + Text(rows, 2), 10) + " -> " + Text(rows, 3)));
    return rights;
}

// Firms that are the community of a property, with their one-line address.
std::vector<RightDefinition> FromCommunities(Transaction& tr)
{
    // The join yields a row per property, and DISTINCT brings a firm with several properties back
    // to one row because only columns of FIRMY are selected. N.WSPOLNOTA > 0 leaves out properties
    // without a community. The order is by name first, then town and street, which keeps firms of
    // the same name in a steady order.
    Statement st(tr, "SELECT DISTINCT F.KLUCZ, F.NAZWA, F.ADRMIEJSCOWOSC, F.ADRULICA, F.ADRKODPOCZTOWY, F.ADRDOM, "
                     "F.ADRLOKAL FROM FIRMY F JOIN NIERUCHOMOSCI N ON N.WSPOLNOTA = F.KLUCZ "
                     "WHERE N.WSPOLNOTA > ? AND N.RODZAJ_WLASNOSCI = ? "
                     "ORDER BY F.NAZWA, F.ADRMIEJSCOWOSC, F.ADRULICA");
    st.SetParams({Variant(0), Variant(std::string("WSG"))});
    std::vector<RightDefinition> rights;
    for (ResultSet rows = st.Open(); rows.Next();) {
        std::string address;
        // Joins the parts with a separator only between parts that exist, so a missing part leaves
        // neither a double blank nor a leading one.
        auto add = [&address](const std::string& part, const char* before = " ") {
            if (!part.empty())
                address += (address.empty() ? std::string() : std::string(before)) + part;
        };
        // A postcode of just "-" counts as missing. The parts are then added as postcode, town,
        // street and house number, which is not the column order of the SELECT.
        const std::string postcode = Text(rows, 4);
        add(postcode == "-" ? std::string() : postcode);
        add(Text(rows, 2));
        add(Text(rows, 3));
        add(Text(rows, 5));
        // The flat number carries its own "m. " mark, so it does not go through add. Postcode
        // 11-222, town Miasto, street Polna, house 5 and flat 3 give "11-222 Miasto Polna 5 m. 3";
        // with the flat alone the text is "m. 3", without a leading blank.
        if (const std::string flat = Text(rows, 6); !flat.empty())
            address += (address.empty() ? "m. " : " m. ") + flat;
        std::string caption = Text(rows, 1);
        if (!address.empty())
            caption += ", " + address;
        // Kind L makes this a plain yes or no per community. The key of the firm, not of the
        // property, forms the code, so one right covers all properties of that community.
        rights.push_back(Generated("WSP_" + std::to_string(rows.Value(0).AsInteger()), RightKind::L, caption));
    }
    return rights;
}

} // namespace

// Generated tabs are in this list too, with their letter set and no rights, so that the order of
// tabs is complete. Use RightsCatalogue when their rights are needed.
const std::vector<RightsTab>& FixedRightsTabs()
{
    // The lambda runs once, on the first call, and the language makes that initialisation safe
    // between threads. If ParseRights throws, the variable stays uninitialised, the exception
    // reaches the caller and the next call tries again.
    static const std::vector<RightsTab> tabs = [] {
        std::vector<RightsTab> out;
        for (const TabRow& row : kTabs) {
            RightsTab tab;
            tab.code = row.code;
            tab.page = row.page;
            tab.title = row.title;
            // A zero letter leaves the optional empty instead of holding a zero character, so
            // later code can test simply whether a value is present.
            if (row.unitGroup)
                tab.unitGroup = row.unitGroup;
            if (row.generated)
                tab.generated = row.generated;
            // Assignment replaces earlier rights, so with two kRights entries for one tab the last
            // would win. The tabs without an entry are the ones with a generator letter.
            for (const TabRights& r : kRights)
                if (tab.code == r.tab)
                    tab.rights = ParseRights(tab.code, r.rights);
            out.push_back(std::move(tab));
        }
        return out;
    }();
    return tabs;
}

// The pointer refers to the static list and stays usable after the call; the caller must not
// delete it. The code may come in any letter case and with blanks around it, so " nfz " finds NFZ.
// An unknown tab gives nullptr.
const RightsTab* FindRightsTab(const std::string& code)
{
    const std::string wanted = TabCode(code);
    for (const RightsTab& tab : FixedRightsTabs())
        if (tab.code == wanted)
            return &tab;
    return nullptr;
}

// Searches fixed rights only. A code such as "REJESTR_12" is not found even in its own tab
// REJESTRY, because generated rights exist only in the copies made by RightsCatalogue. An unknown
// tab and an unknown right both give nullptr, so the caller cannot tell them apart.
const RightDefinition* FindRight(const std::string& tab, const std::string& right)
{
    const RightsTab* t = FindRightsTab(tab);
    if (!t)
        return nullptr;
    const std::string wanted = TabCode(right);
    for (const RightDefinition& r : t->rights)
        if (r.code == wanted)
            return &r;
    return nullptr;
}

// Entries have the form "value=description". The part before the equals sign must match RightScale
// for that kind, in the same order, since ranks and stored values rely on that spelling. F and R
// share a scale but need separate descriptions, because the same value means editing data in one
// and changing report designs in the other. No kind gives an empty list.
std::vector<std::string> RightValueTexts(std::optional<RightKind> kind)
{
    if (!kind)
        return {};
    switch (*kind) {
    case RightKind::P: return {"N=Brak uprawnień", "T=Może wykonywać"};
    case RightKind::F:
        return {"NOT=Brak uprawnień", "SEEK=Może przeglądać", "EDIT=Może zmieniać", "NEW=Może dopisywać / usuwać dane"};
    case RightKind::R:
        return {"NOT=Brak uprawnień", "SEEK=Może drukować", "EDIT=Może zmieniać projekt raportu",
                "NEW=Może zapamiętywać zmiany"};
    case RightKind::Q: return {"NOT=Brak uprawnień", "SQL=Może zapamiętywać zmiany"};
    case RightKind::U: return {"NOT=Brak uprawnień", "SEEK=Może przeglądać uprawnienia", "EDIT=Może zmieniać uprawnienia"};
    case RightKind::L: return {"NOT=Brak uprawnień", "YES=Posiada uprawnienia"};
    }
    return {};
}

// Negative, zero or positive as a is lower than, equal to or higher than b. In kind F, NEW against
// SEEK gives 3 - 1 = 2. A value outside the scale ranks -1 and so stands below NOT, and two
// different unknown values compare as equal.
int CompareRightValues(RightKind kind, const std::string& a, const std::string& b)
{
    return RightValueRank(kind, a) - RightValueRank(kind, b);
}

// The reverse of RightKindFromCode. A new kind must be added to both, and to the switches in
// RightScale and RightValueTexts.
std::string RightKindCode(RightKind kind)
{
    switch (kind) {
    case RightKind::P: return "P";
    case RightKind::F: return "F";
    case RightKind::R: return "R";
    case RightKind::Q: return "Q";
    case RightKind::U: return "U";
    case RightKind::L: return "L";
    }
    return {};
}

// Writes the tab under the key ZAKLADKA and each right under its own code, in one shared list. A
// right must therefore never have the code ZAKLADKA, or its NAZWA would meet the tab's own.
TQelParamList RightsTabParams(const RightsTab& tab)
{
    TQelParamList p;
    p.WriteAsString("ZAKLADKA", "NAZWA", tab.title);
    // Written even without a unit group, as an empty text, unlike TYPSPECJALNY and GLOWNE, which
    // are left out when they do not apply. A reader should test this one for emptiness and those
    // for presence.
    p.WriteAsString("ZAKLADKA", "TYPDOTYCZY", tab.unitGroup ? std::string(1, *tab.unitGroup) : std::string());
    if (tab.generated)
        p.WriteAsString("ZAKLADKA", "TYPSPECJALNY", std::string(1, *tab.generated));
    for (const RightDefinition& r : tab.rights) {
        p.WriteAsString(r.code, "NAZWA", r.caption);
        p.WriteAsString(r.code, "RODZAJ", RightKindCode(r.kind));
        p.WriteAsString(r.code, "DOMYSLNIE", r.defaultValue);
        if (r.main)
            p.WriteAsString(r.code, "GLOWNE", "T");
    }
    return p;
}

// Runs in the caller's transaction and neither commits nor ends it. Several letters read the same
// rows, and the prefix keeps their codes apart: the document definition with key 12 becomes
// REJESTR_12 in one tab and AKCEPT_12 in another. Stored rights refer to rights by code, so
// changing a prefix would cut off the rows already saved under the old one.
std::vector<RightDefinition> GeneratedRights(Transaction& transaction, char letter)
{
    switch (letter) {
    case 'R': return FromDocumentDefinitions(transaction, {"R", "K", "B", "P", "F", "Z", "V"}, "REJESTR_", RightKind::F);
    // The type list is the same as for 'R' above and should change together with it, so that each
    // register has its matching acceptance right. Acceptance is kind L, yes or no, while the
    // register itself has the four steps of kind F.
    case 'A': return FromDocumentDefinitions(transaction, {"R", "K", "B", "P", "F", "Z", "V"}, "AKCEPT_", RightKind::L);
    // A subset of the types under 'R', so a definition of type F or Z appears in both places, as
    // REJESTR_ and FAKTURY_ with the same key, and the two are granted separately.
    case 'F': return FromDocumentDefinitions(transaction, {"F", "Z"}, "FAKTURY_", RightKind::F);
    case 'C': return FromCashDefinitions(transaction, "REJCZ_", RightKind::F);
    case 'D': return FromCashDefinitions(transaction, "DEKCZ_", RightKind::F);
    case 'E': return FromCashDefinitions(transaction, "AKCCZ_", RightKind::L);
    case 'W': return FromCommunities(transaction);
    default: return {};
    }
}

// Queries the database anew on each call, so definitions added since the last call appear. Tabs
// keep the order of kTabs.
std::vector<RightsTab> RightsCatalogue(Transaction& transaction)
{
    // A copy on purpose of the code below: the loop overwrites rights, and the static list must
    // stay as parsed because the Find functions hand out pointers into it.
    std::vector<RightsTab> tabs = FixedRightsTabs();
    for (RightsTab& tab : tabs)
        if (tab.generated)
            tab.rights = GeneratedRights(transaction, *tab.generated);
    return tabs;
}

// A vector of pairs, not a map, so the tabs keep their order instead of being sorted by code.
std::vector<std::pair<std::string, TQelParamList>> RightsCatalogueParams(Transaction& transaction)
{
    std::vector<std::pair<std::string, TQelParamList>> out;
    // The temporary list lives until the loop ends, because the range-based for binds it to a
    // reference. RightsTabParams copies what it needs into the parameter list, so nothing in the
    // result points back to it.
    for (const RightsTab& tab : RightsCatalogue(transaction))
        out.emplace_back(tab.code, RightsTabParams(tab));
    return out;
}

} // namespace qel
