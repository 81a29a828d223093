/*
 * Holds the system settings while they are edited and moves them between the database and memory.
 * Fixed layout tables tie each variable to a section, key, type and size of a parameter text, and
 * OdczytajZmienna and ZapiszZmienna convert by that type. TdmZmienneSystemu loads the texts and
 * columns with Otworz, collects edits in memory and writes them with Zapisz, together with the
 * queued changes of financial entities. Passwords are stored protected and shown masked or blank.
 * The yearly SYSTEM row goes its own way through SystemOtworz, SystemUstaw and SystemZapisz.
 */
#include "dZmienneSystemu.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdErrors.h"
#include "QelProgram.h"
#include "QelText.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace qel {

namespace {

// Each row gives the name, section, key, type letter, size limit, label and page of a variable.
// The types are 'I' whole number, 'C' text, 'B' yes or no, 'T' time of day and 'U' multi-line
// text; a size of 0 sets no limit. The name identifies the variable in code and may differ from
// the stored key: PharmindexKod is kept as ClientAuthCode. Changing a section or key here makes
// the program look elsewhere, so values already stored would no longer be found.
const std::vector<ZmiennaUkladu> kZmienne = {
    {"Firma", "Firma", "Klucz", 'I', 0, "Właściciel programu", "Instalacyjne", false},
    {"UrzadSkarbowy", "Firma", "UrzadSkarbowy", 'I', 0, "Urząd skarbowy", "Instalacyjne", false},
    {"OddzialNFZ", "Firma", "OddzialNFZ", 'I', 0, "Oddział NFZ", "Instalacyjne", false},
    {"BazaDokumentow", "Firma", "BazaDokumentow", 'C', 150, "Baza dokumentów", "Instalacyjne", false},
    {"BazaArchiwum", "Firma", "BazaArchiwum", 'C', 150, "Baza archiwum", "Instalacyjne", false},
    {"PowiadomZmHasla", "Domyslne", "PowiadomZmHasla", 'I', 0, "Powiadomienie zm.hasła", "Instalacyjne", false},
    {"WymuszZmHasla", "Domyslne", "WymuszZmHasla", 'I', 0, "Wymuszenie zmiany hasła", "Instalacyjne", false},
    {"MinDlHasla", "Domyslne", "MinDlHasla", 'I', 0, "Minimalna długość hasła", "Instalacyjne", false},
    {"MaxDlHasla", "Domyslne", "MaxDlHasla", 'I', 0, "Maksymalna długość hasła dla serwera", "Instalacyjne", false},
    {"BlokadaPoNieaktywnosci", "Domyslne", "BlokadaPoNieaktywnosci", 'I', 0, "Blokada po nieaktywności przez dni", "Instalacyjne", false},
    {"ZamknieciePoNieaktywnosci", "Domyslne", "ZamknieciePoNieaktywnosci", 'I', 0, "Zamknięcie po nieaktywności przez min", "Instalacyjne", false},
    {"LiteryWHasle", "Domyslne", "LiteryWHasle", 'B', 0, "Litery w haśle", "Instalacyjne", false},
    {"CyfryWHasle", "Domyslne", "CyfryWHasle", 'B', 0, "Cyfry w haśle", "Instalacyjne", false},
    {"ZnakiWHasle", "Domyslne", "ZnakiWHasle", 'B', 0, "Znaki specjalne w haśle", "Instalacyjne", false},
    {"AutomatNrPacjenta", "Domyslne", "AutomatNrPacjenta", 'B', 0, "Automatyczne numerowanie pacjentów (osób fizycznych)", "Instalacyjne", false},
    {"AutomatNrFirmy", "Domyslne", "AutomatNrFirmy", 'B', 0, "Automatyczne numerowanie firm", "Instalacyjne", false},
    {"ZewnetrznyPDF", "Domyslne", "ZewnetrznyPDF", 'B', 0, "Otwieranie plików PDF zewnętrznym programem (nie dotyczy załaczników historii choroby)", "Instalacyjne", false},
    {"RejestracjaHasla", "Firma", "RejestracjaHasla", 'B', 0, "Rejestracja haseł (migracja do Firebird 3)", "Instalacyjne", false},
    {"WyrazenieNaprawRemontow", "Domyslne", "WyrazenieNaprawRemontow", 'C', 30, "", "", true},
    {"WyrazenieModernizacji", "Domyslne", "WyrazenieModernizacji", 'C', 30, "", "", true},
    {"KCh", "Domyslne", "KCh", 'C', 5, "Oddział NFZ", "Instalacyjne", false},
    {"KontoBankowe", "Domyslne", "KontoBankowe", 'C', 60, "", "", true},
    {"InstalacjaRUM", "Firma", "InstalacjaRUM", 'C', 30, "Nr instalacji NFZ", "Instalacyjne", false},
    {"InstalacjaRUMDlugi", "Firma", "InstalacjaRUMDlugi", 'C', 50, "Długi nr instalacji NFZ", "Instalacyjne", false},
    {"EWUS_TYP", "Firma", "EWUS_TYP", 'C', 5, "Typ e-WUŚ", "Instalacyjne", false},
    {"EWUS_IDENT", "Firma", "EWUS_IDENT", 'C', 15, "Identyfikator e-WUŚ", "Instalacyjne", false},
    {"Strategie_magazynu", "Domyslne", "Strategie_magazynu", 'C', 2, "Rozchody magazynowe", "Instalacyjne", false},
    {"TypBazyLekow", "Domyslne", "TypBazyLekow", 'I', 0, "Domyślny typ bazy leków dla recept", "Wskaźniki medyczne", false},
    {"ZmianaPesela", "Wskazniki", "ZmianaPesela", 'I', 0, "Zmiana PESEL dla pacjenta jeśli są wizyty lub hospitalizacje", "Wskaźniki medyczne", false},
    {"BlokadaBledowICD", "Firma", "BlokadaBledowICD", 'B', 0, "Blokada błędów ICD", "Wskaźniki medyczne", false},
    {"KsiegaGlowna", "Firma", "KsiegaGlowna", 'C', 5, "Nr księgi głównej", "Wskaźniki medyczne", false},
    {"DoMetorgu", "Firma", "DoMetorgu", 'C', 5, "Do metorgu", "Wskaźniki medyczne", false},
    {"DniOpoznienia", "Firma", "DniOpoznienia", 'I', 0, "Do archiwum oddziału przenosić dni po wypisie", "Wskaźniki medyczne", false},
    {"DniOpoznieniaPiel", "Firma", "DniOpoznieniaPiel", 'I', 0, "Do archiwum pielęgniarki przenosić dni po wypisie", "Wskaźniki medyczne", false},
    {"TrybZgloszeniaIP", "Domyslne", "TrybZgloszeniaIP", 'C', 5, "Domyślny tryb zgłoszenia", "Wskaźniki medyczne", false},
    {"TrybHospitalizacji", "Domyslne", "TrybHospitalizacji", 'C', 5, "Domyślny tryb hospitalizacji", "Wskaźniki medyczne", false},
    {"CharakterHospitalizacji", "Domyslne", "CharakterHospitalizacji", 'C', 5, "Domyślny charakter hosp.", "Wskaźniki medyczne", false},
    {"POZ", "Firma", "POZ", 'B', 0, "POZ", "Wskaźniki medyczne", false},
    {"RodzajGrafikuPrzychodni", "Wskazniki", "RodzajGrafikuPrzychodni", 'I', 0, "Rodzaj grafiku pracy", "Wskaźniki medyczne", false},
    {"RodzajNieobecnosciPrzychodni", "Wskazniki", "RodzajNieobecnosciPrzychodni", 'I', 0, "Pobieranie nieobecnosci", "Wskaźniki medyczne", false},
    {"KsiegaPrzychodni", "Firma", "KsiegaPrzychodni", 'C', 5, "Nr księgi przychodni", "Wskaźniki medyczne", false},
    {"DniBezKolejki", "Firma", "DniBezKolejki", 'I', 0, "Domyślnie ilość dni bez kolejki do NFZ", "Wskaźniki medyczne", false},
    {"MinimalnyOdstepKolejki", "Firma", "MinimalnyOdstepKolejki", 'I', 0, "Minimalny odstęp [dni] serii wizyt w kolejce", "Wskaźniki medyczne", false},
    {"DomyslnieBezKolejki", "Firma", "DomyslnieBezKolejki", 'C', 1, "Domyślnie bez kolejki", "Wskaźniki medyczne", false},
    {"PowtorneWyliczeniaPunktow", "Wskazniki", "PowtorneWyliczeniaPunktow", 'B', 0, "Pytaj o powtórne wyliczenia punktów dla świadczeń", "Wskaźniki medyczne", false},
    {"PROWADZACYZEZLECENIA", "Wskazniki", "PROWADZACYZEZLECENIA", 'B', 0, "Lekarz prowadzący pobierany ze zlecenia przy przyjęciu na oddział", "Wskaźniki medyczne", false},
    {"NowiPacDoNFZ", "Wskazniki", "NowiPacDoNFZ", 'B', 0, "Nowi pacjenci automatycznie do NFZ", "Wskaźniki medyczne", false},
    {"NowyTelDoSMS", "Wskazniki", "NowyTelDoSMS", 'B', 0, "Nowy telefon pacjenta do SMS", "Wskaźniki medyczne", false},
    {"RozpoznaniePrzyOdmowie", "Wskazniki", "RozpoznaniePrzyOdmowie", 'B', 0, "Odmowa przyjęcia (Izba przyjęć) wymaga rozpoznania", "Wskaźniki medyczne", false},
    {"BlokadaBleduPesel", "Wskazniki", "BlokadaBleduPesel", 'B', 0, "Pełna blokada błędów PESEL", "Wskaźniki medyczne", false},
    {"TYPWIZYTYDLANFZ", "Wskazniki", "TYPWIZYTYDLANFZ", 'C', 5, "Typ wizyty dla NFZ", "Wskaźniki medyczne", false},
    {"DobaSzpitalna", "Domyslne", "DobaSzpitalna", 'T', 0, "Doba szpitalna", "Wskaźniki medyczne", false},
    {"ZwolnAdrZamieszkania", "Wskazniki", "ZwolnAdrZamieszkania", 'B', 0, "W zwolnieniu adres zamieszkania (gdy podany)", "Wskaźniki medyczne", true},
    {"CMiesiacObliczen", "CZYNSZE", "MiesiacObliczen", 'C', 5, "", "", true},
    {"CMiesiacPlatnosci", "CZYNSZE", "MiesiacPlatnosci", 'C', 5, "", "", true},
    {"PowMailHost", "Powiadomienia", "PowMailHost", 'C', 60, "Nazwa serwera", "Powiadomienia", false},
    {"PowMailPort", "Powiadomienia", "PowMailPort", 'I', 0, "Port (domyślnie 25)", "Powiadomienia", false},
    {"PowMailAdres", "Powiadomienia", "PowMailAdres", 'C', 60, "Adres e-mail", "Powiadomienia", false},
    {"PowMailHaslo", "Powiadomienia", "PowMailHaslo", 'C', 30, "Hasło", "Powiadomienia", false},
    {"PowSMSDostawca", "Powiadomienia", "PowSMSDostawca", 'C', 15, "Dostawca", "Powiadomienia", false},
    {"PowSMSServiceID", "Powiadomienia", "PowSMSServiceID", 'C', 60, "Identyfikator", "Powiadomienia", false},
    {"PowSMSSSL", "Powiadomienia", "PowSMSSSL", 'B', 0, "Szyfrowanie SSL", "Powiadomienia", false},
    {"PowSMSNazwa", "Powiadomienia", "PowSMSNazwa", 'C', 15, "Nazwa w SMS", "Powiadomienia", false},
    {"PowSMSUser", "Powiadomienia", "PowSMSUser", 'C', 60, "Użytkownik", "Powiadomienia", false},
    {"PowSMSHaslo", "Powiadomienia", "PowSMSHaslo", 'C', 30, "Hasło", "Powiadomienia", false},
    {"PowSMSCertHaslo", "Powiadomienia", "PowSMSCertHaslo", 'C', 30, "Hasło certyfikatu", "Powiadomienia", false},
    {"PowSMSPolskieZnaki", "Powiadomienia", "PowSMSPolskieZnaki", 'B', 0, "Wysyłaj polskie znaki diaktryczne", "Powiadomienia", false},
    {"SerwerZnakowaniaCzasem", "PodpisElektroniczny", "SerwerZnakowaniaCzasem", 'C', 100, "Serwer znakowania czasem", "Systemy zewnętrzne", true},
    {"ProceduryDoKolejek", "Domyslne", "ProceduryDoKolejek", 'C', 300, "Kody procedur do kolejek specjalistycznych (oddzielane średnikami)", "Wskaźniki medyczne", false},
    {"P1_TLS_NAZWA", "Domyslne", "P1_TLS_NAZWA", 'C', 200, "Nazwa certyfikatu TLS dla P1", "Systemy zewnętrzne", true},
    {"ZN_ClientId", "ZnanyLekarz", "ZN_ClientId", 'C', 200, "Identyfikator", "Systemy zewnętrzne", false},
    {"ZN_Secret", "ZnanyLekarz", "ZN_Secret", 'C', 200, "Kod dostępu", "Systemy zewnętrzne", false},
    {"PharmindexAdres", "Pharmindex", "Host", 'C', 200, "Adres usług bazy leków Pharmindex", "Systemy zewnętrzne", false},
    {"PharmindexKod", "Pharmindex", "ClientAuthCode", 'C', 36, "Kod dostępu do bazy leków Pharmindex", "Systemy zewnętrzne", false},
    {"ZN_Facility", "ZnanyLekarz", "ZN_Facility", 'C', 50, "Numer przychodni", "Systemy zewnętrzne", false},
    {"CzRozneMailAdres", "Powiadomienia", "CzRozneMailAdres", 'C', 60, "Komunikaty różne", "Adresy e-mail", false},
    {"CzAwarieMailAdres", "Powiadomienia", "CzAwarieMailAdres", 'C', 60, "Zgłoszenia awarii", "Adresy e-mail", false},
    {"CzSkargiMailAdres", "Powiadomienia", "CzSkargiMailAdres", 'C', 60, "Skargi", "Adresy e-mail", false},
    {"CzLicznikiMailAdres", "Powiadomienia", "CzLicznikiMailAdres", 'C', 60, "Stany liczników", "Adresy e-mail", false},
    {"CzOsobyMailAdres", "Powiadomienia", "CzOsobyMailAdres", 'C', 60, "Zmiany zasiedleń", "Adresy e-mail", false},
    {"CzAdminMailAdres", "Powiadomienia", "CzAdminMailAdres", 'C', 60, "Do administracji", "Adresy e-mail", false},
    {"NVMS_TLS", "NVMS", "NVMS_TLS", 'C', 30, "Nr certyfikatu TLS dla NMVS", "Systemy zewnętrzne", false},
    {"NVMS_Login", "NVMS", "NVMS_Login", 'C', 30, "Login do NMVS", "Systemy zewnętrzne", false},
    {"CC_Dostawca", "CallCenter", "CC_Dostawca", 'C', 30, "Dostawca", "Systemy zewnętrzne", false},
    {"CC_Url", "CallCenter", "CC_Url", 'C', 100, "Adres url serwera", "Systemy zewnętrzne", false},
    {"CC_Haslo", "CallCenter", "CC_haslo", 'C', 30, "Hasło", "Systemy zewnętrzne", false},
    {"CC_Grupy", "CallCenter", "CC_Grupy", 'U', 0, "", "Systemy zewnętrzne", true},
    {"CC_Telefony", "CallCenter", "CC_Telefony", 'U', 0, "Telefony", "Systemy zewnętrzne", false},
    {"CC_BALogin", "CallCenter", "CC_BALogin", 'C', 30, "Login", "Systemy zewnętrzne", false},
    {"CC_BAHaslo", "CallCenter", "CC_BAhaslo", 'C', 30, "Hasło", "Systemy zewnętrzne", false},
    {"ZSMOPL_Ujemne", "ZSMOPL", "ZSMOPL_Ujemne", 'B', 0, "Zerowanie ujemnych wartości stanów magazynowych przy wysyłce do ZSMOPL", "Systemy zewnętrzne", false},
};

// The Edit and Display sections share keys such as DateFormat, so the names carry an E or D in
// front to stay unique within the layout.
const std::vector<ZmiennaUkladu> kFormaty = {
    {"Nazwisko", "Edit", "Nazwisko", 'C', 50, "Nazwisko", "Formaty", false},
    {"Imie", "Edit", "Imie", 'C', 50, "Imię", "Formaty", false},
    {"Pesel", "Edit", "Pesel", 'C', 15, "PESEL", "Formaty", false},
    {"Dowod", "Edit", "Dowod", 'C', 15, "Dowód", "Formaty", false},
    {"Miejsce", "Edit", "Miejsce", 'C', 50, "Miejscowość", "Formaty", false},
    {"Ulica", "Edit", "Ulica", 'C', 50, "Ulica", "Formaty", false},
    {"KodPocztowy", "Edit", "KodPocztowy", 'C', 6, "Kod pocztowy", "Formaty", false},
    {"EDateFormat", "Edit", "DateFormat", 'C', 20, "Data - edycja", "Formaty", false},
    {"EDateTimeFormat", "Edit", "DateTimeFormat", 'C', 20, "Data i czas - edycja", "Formaty", false},
    {"ECzasDlaOddzialu", "Edit", "CzasDlaOddzialu", 'C', 20, "Oddziały - edycja", "Formaty", false},
    {"ECzasDlaPrzychodni", "Edit", "CzasDlaPrzychodni", 'C', 20, "Vovarevared - edycja", "Formaty", false},
    {"ECzasDlaLaboratorium", "Edit", "CzasDlaLaboratorium", 'C', 20, "Laboratorium - edycja", "Formaty", false},
    {"ECzasDlaIzbyPrzyjec", "Edit", "CzasDlaIzbyPrzyjec", 'C', 20, "Izba przyjęć - edycja", "Formaty", false},
    {"DDateFormat", "Display", "DateFormat", 'C', 20, "Data - wyświetlanie", "Formaty", false},
    {"DDateTimeFormat", "Display", "DateTimeFormat", 'C', 20, "Data i czas - wyświetlanie", "Formaty", false},
    {"DCzasDlaOddzialu", "Display", "CzasDlaOddzialu", 'C', 20, "Oddziały - wyświetlanie", "Formaty", false},
    {"DCzasDlaPrzychodni", "Display", "CzasDlaPrzychodni", 'C', 20, "Vovarevared - wyświetlanie", "Formaty", false},
    {"DCzasDlaLaboratorium", "Display", "CzasDlaLaboratorium", 'C', 20, "Laboratorium - wyświetlanie", "Formaty", false},
    {"DCzasDlaIzbyPrzyjec", "Display", "CzasDlaIzbyPrzyjec", 'C', 20, "Izba przyjęć - wyświetlanie", "Formaty", false},
};

// These are names from kZmienne, not stored keys, and the match is exact: CC_Haslo is listed
// although its key is CC_haslo. A new password variable has to be added here, or it is stored and
// shown as ordinary text.
constexpr const char* kChronione[] = {"PowMailHaslo", "PowSMSHaslo", "PowSMSCertHaslo", "CC_Haslo", "CC_BAHaslo",
                                      "ZN_Secret", "PharmindexKod"};

// Counts characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx.
// "Imię" takes 5 bytes but counts as 4, so Polish letters do not use up the size limit twice.
std::size_t Litery(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Error messages use the label; a variable without one, such as KontoBankowe, is called by its
// name.
std::string Nazwa(const ZmiennaUkladu& z) { return *z.etykieta ? z.etykieta : z.nazwa; }

// Accepts digits with an optional leading minus: "-12" passes, while "-", "+5", "1.5" and an empty
// text are refused.
bool JestLiczba(const std::string& text)
{
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The keys of a section in text order.
std::vector<std::string> Klucze(const TQelParamList& tekst, const char* sekcja)
{
    // The names are copied out first, because callers write to the same text while they walk the
    // list. A missing section gives an empty list.
    std::vector<std::string> out;
    if (const ParamSection* s = tekst.FindSection(sekcja))
        for (int i = 0; i < s->Count(); ++i)
            if (std::string n = Trim(s->Names(i)); !n.empty())
                out.push_back(n);
    return out;
}

// The passwords under [Firma] outside the layout: the e-WUŚ logins and the
// older mail login of the NFZ exchange.
bool KluczHaslaFirmy(const std::string& key)
{
    const std::string upper = UpperCase(key);
    // The length of 8 keeps the prefix and the suffix from overlapping: "EWUS.PSW" is the shortest
    // match, and "EWUS.12.PSW" matches as well. These are the forms that KluczEwus builds.
    return (upper.rfind("EWUS", 0) == 0 && upper.size() >= 8 && upper.substr(upper.size() - 4) == ".PSW") ||
           upper == "MAILNFZHOSTHASLO";
}

} // namespace

const std::vector<ZmiennaUkladu>& UkladZmiennych() { return kZmienne; }
const std::vector<ZmiennaUkladu>& UkladFormatow() { return kFormaty; }

// Compares names without regard to case and returns nullptr when none fits. The pointer leads into
// the given vector, so it must not outlive it.
const ZmiennaUkladu* ZmiennaWgNazwy(const std::vector<ZmiennaUkladu>& uklad, const std::string& nazwa)
{
    const std::string wanted = UpperCase(nazwa);
    for (const ZmiennaUkladu& z : uklad)
        if (UpperCase(z.nazwa) == wanted)
            return &z;
    return nullptr;
}

// Returns a value in the form the editor uses, which is not always the stored one: flags become
// "T" or "F" and times become "HH:MM".
std::string OdczytajZmienna(const TQelParamList& tekst, const ZmiennaUkladu& z)
{
    switch (z.typ) {
    case 'B': {
        const std::string v = UpperCase(Trim(tekst.ReadAsString(z.sekcja, z.klucz)));
        // An empty or missing flag reads as "F", like any text outside the three accepted words.
        return v == "TRUE" || v == "T" || v == "TAK" ? "T" : "F";
    }
    case 'T': {
        // Tested before the conversion, because a missing time would otherwise read as 0 and show
        // as midnight.
        if (Trim(tekst.ReadAsString(z.sekcja, z.klucz)).empty())
            return {};
        const double fraction = tekst.ReadAsFloat(z.sekcja, z.klucz, 0);
        // A time is stored as a fraction of a day. Rounding to whole minutes absorbs the inexact
        // fraction: 08:30 is stored as about 0.354167, and times 1440 that gives 510 again, not
        // 509.
        const int minutes = static_cast<int>(std::lround(fraction * 24 * 60));
        char text[8];
        // The remainder by 24 covers a fraction that rounds up to a full day: 0.9999 gives 1440
        // minutes and shows as "00:00".
        std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
        return text;
    }
    case 'U': return tekst.ReadAsMemo(z.sekcja, z.klucz);
    default: return tekst.ReadAsString(z.sekcja, z.klucz);
    }
}

// The inverse of OdczytajZmienna: checks the entered text against the type and converts it to the
// stored form. Each check comes before the write, so a refused value leaves the old one in place.
void ZapiszZmienna(TQelParamList& tekst, const ZmiennaUkladu& z, const std::string& wartosc)
{
    // Multi-line text keeps its outer blanks and line ends; the other types are trimmed.
    const std::string v = z.typ == 'U' ? wartosc : Trim(wartosc);
    if (z.typ == 'U') {
        tekst.WriteAsMemo(z.sekcja, z.klucz, v);
        return;
    }
    // A blank entry clears a variable of any remaining type without a check, so a number or a time
    // can be left unset.
    if (v.empty()) {
        tekst.WriteAsString(z.sekcja, z.klucz, "");
        return;
    }
    switch (z.typ) {
    case 'I':
        if (!JestLiczba(v))
            throw Error("Niepoprawna liczba : " + Nazwa(z));
        tekst.WriteAsString(z.sekcja, z.klucz, v);
        return;
    case 'B': tekst.WriteAsString(z.sekcja, z.klucz, UpperCase(v) == "T" || UpperCase(v) == "TAK" ? "T" : "F"); return;
    case 'T': {
        int h = 0, m = 0;
        char rest = 0;
        // The extra %c catches trailing characters: "8:30" yields two conversions and passes,
        // "8:30x" yields three and is refused. The ranges admit 00:00 to 23:59.
        if (std::sscanf(v.c_str(), "%d:%d%c", &h, &m, &rest) != 2 || h < 0 || h > 23 || m < 0 || m > 59)
            throw Error("Niepoprawna godzina : " + Nazwa(z));
        // 06:00 is 360 minutes, and 360 / 1440 is stored as 0.25.
        tekst.WriteAsFloat(z.sekcja, z.klucz, (h * 60 + m) / (24.0 * 60));
        return;
    }
    default:
        // The limit is in characters, not bytes, and applies after trimming.
        if (z.rozmiar > 0 && Litery(v) > static_cast<std::size_t>(z.rozmiar))
            throw Error("Za długa wartość (najwyżej " + std::to_string(z.rozmiar) + " znaków) : " + Nazwa(z));
        tekst.WriteAsString(z.sekcja, z.klucz, v);
    }
}

// Gives the fixed choices of a variable as pairs of stored code and shown text, or nullptr when it
// has none here. The table is static, so the pointer stays valid after the call. The codes are
// what ends up in the database, so a shown text can be reworded freely but a code cannot.
const WyboryZmiennej* Wybory(const ZmiennaUkladu& z)
{
    static const std::vector<std::pair<std::string, WyboryZmiennej>> wybory = {
        {"TypBazyLekow", {{"0", "BAZYL"}, {"1", "KS-BLOZ"}, {"2", "Tylko Pharmindex i CSIOZ"},
                          {"3", "Receptariusz, Pharmindex, CSIOZ"}}},
        {"ZmianaPesela", {{"0", "Blokada zmian"}, {"1", "Tylko pytanie"}}},
        {"RodzajGrafikuPrzychodni", {{"0", "Bez grafików"}, {"1", "Kadrowe"}, {"2", "Własne"}}},
        {"RodzajNieobecnosciPrzychodni", {{"0", "Wg grafików"}, {"1", "Kadrowe"}, {"2", "Własne"}}},
        {"EWUS_TYP", {{"LEK", "Lekarz"}, {"SWD", "Świadczeniodawca"}}},
        {"DomyslnieBezKolejki", {{"T", "T"}, {"N", "N"}}},
        {"PowSMSDostawca", {{"SMSAPI", "SMSAPI (smsapi.pl)"}, {"PLUS", "Polkomtel Multiinfo"},
                            {"PLAYSMS", "PLAYSMS (playsms.pl)"}, {"CSV", "Do pliku CSV"}}},
        {"CC_Dostawca", {{"PanaPRO", "PanaPRO"}, {"Slican", "Slican"}}},
    };
    for (const auto& [name, choices] : wybory)
        if (name == z.nazwa)
            return &choices;
    return nullptr;
}

std::string GrupaZmiennej(const ZmiennaUkladu& z)
{
    const std::string_view n(z.nazwa);
    if (n.rfind("PowMail", 0) == 0)
        return "MAIL";
    if (n.rfind("PowSMS", 0) == 0)
        return "SMS";
    if (n.rfind("ZN_", 0) == 0)
        return "ZNANY LEKARZ";
    // Tested before the general "CC_" prefix, which would otherwise take these two into the CALL
    // CENTER group.
    if (n == "CC_BALogin" || n == "CC_BAHaslo")
        return "Basic Authentication";
    if (n.rfind("CC_", 0) == 0)
        return "CALL CENTER";
    if (n == "KCh")
        return "MEDYCZNE";
    // An empty group means that the variable stands under no heading of its own on its page.
    return {};
}

// Maps a variable to the name of the list its values come from, which may differ from its own
// name: KCh uses KasyChorych. An empty result means that no list is assigned here.
std::string WykazZmiennej(const ZmiennaUkladu& z)
{
    static const std::pair<const char*, const char*> wykazy[] = {
        {"KCh", "KasyChorych"},
        {"Strategie_magazynu", "Strategie_magazynu"},
        {"TrybZgloszeniaIP", "TrybZgloszenia2002"},
        {"TrybHospitalizacji", "TrybHospitalizacjiNFZ"},
        {"CharakterHospitalizacji", "CharakterHospitalizacjiNFZ"},
        {"TYPWIZYTYDLANFZ", "TypWizytyWGabinecie"},
    };
    for (const auto& [zmienna, wykaz] : wykazy)
        if (std::string_view(zmienna) == z.nazwa)
            return wykaz;
    return {};
}

// Turns the lines of one list into pairs of code and shown text. "01=Opis" gives the code "01"
// with the text "01 - Opis", and a line "5" without a text gives "5" for both. A line with an
// empty code is dropped, and an unknown list gives no items.
WyboryZmiennej PozycjeWykazu(const std::string& wykazy, const std::string& nazwa)
{
    WyboryZmiennej out;
    const TQelParamList lists(wykazy);
    const ParamSection* section = lists.FindSection(nazwa);
    if (!section)
        return out;
    for (const std::string& line : section->Lines()) {
        // Only the first equals sign divides the line, so "A=b=c" has the code "A" and the text
        // "b=c".
        const std::size_t eq = line.find('=');
        const std::string code = Trim(eq == std::string::npos ? line : line.substr(0, eq));
        const std::string text = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        if (!code.empty())
            out.emplace_back(code, text.empty() ? code : code + " - " + text);
    }
    return out;
}

bool ZmiennaChroniona(const ZmiennaUkladu& z)
{
    for (const char* n : kChronione)
        if (std::string(n) == z.nazwa)
            return true;
    return false;
}

// Installation 3 with "PSW" gives "EWUS.3.PSW"; 0 gives the general "EWUS.PSW". KluczHaslaFirmy
// has to recognise the same pattern, or Zapisz and the masked view would pass over these
// passwords.
std::string KluczEwus(int instalacja, const std::string& koncowka)
{
    return std::string("EWUS") + (instalacja > 0 ? "." + std::to_string(instalacja) : std::string()) + "." +
           koncowka;
}

std::vector<std::pair<int, std::string>> InstalacjeEwus(Transaction& tr, TQelParamList& parametry)
{
    // The subquery keeps only installations that at least one row of ZAKLADY refers to.
    Statement st(tr, "SELECT I.KLUCZ, I.KOD_SWIADCZ, I.ODDZIAL FROM INSTALACJE_NFZ I "
                     "WHERE (SELECT COUNT(Z.KLUCZ) FROM ZAKLADY Z WHERE Z.INSTALACJA_NFZ = I.KLUCZ) > ? "
                     "ORDER BY I.ODDZIAL, I.KOD_SWIADCZ");
    st.SetParams({Variant(0)});
    std::vector<std::pair<int, std::string>> out;
    for (ResultSet rows = st.Open(); rows.Next();) {
        // NULL codes become empty texts, so an incompletely filled installation still appears in
        // the list.
        const std::string provider = rows.IsNull(1) ? std::string() : Trim(rows.Value(1).AsString());
        const std::string branch = rows.IsNull(2) ? std::string() : Trim(rows.Value(2).AsString());
        // The key goes with the label, because the label is only for display while the key is what
        // KluczEwus needs. The text in parentheses is looked up in the program's parameters by the
        // branch code.
        out.emplace_back(static_cast<int>(rows.Value(0).AsInteger()),
                         branch + " : " + provider + " (" + Trim(parametry.ReadAsString("OddzialyNFZ", branch)) +
                             ") - e-WUŚ, ...");
    }
    return out;
}

std::vector<std::pair<int, std::string>> InstalacjeEwus(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    auto out = InstalacjeEwus(tr, program.ProgramParams());
    tr.Commit();
    return out;
}

// Goes back 360 days beyond the given number: with days = 30 the result lies 390 days before
// today. DateOf drops the time of day first, so the hour of the call does not matter.
TDateTime DataWymuszeniaZmianyHasla(TDateTime today, int days) { return DateOf(today) - days - 360; }

// Backdates the last password change of the users instead of setting a flag. The condition leaves
// out persons who are not users and the row with key 1.
void WymusZmianeHasel(Transaction& tr, int days, TDateTime today)
{
    ExecuteSql(tr, "UPDATE OSOBY SET OSTATNIAZMHASLA = ? WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T'",
               {Variant::FromDateTime(DataWymuszeniaZmianyHasla(today, days))});
}

// Builds the text for viewing on a copy, so the masks never reach the values that are saved.
// Values already protected stay as they are, and clear ones are replaced by a mask.
std::string TekstZmiennychDoPokazania(const TQelParamList& tekst)
{
    TQelParamList kopia = tekst;
    // The first pass covers the passwords of the layout; those under [Firma] with built or older
    // keys are not in the layout and need the second pass.
    for (const ZmiennaUkladu& z : kZmienne) {
        if (!ZmiennaChroniona(z))
            continue;
        const std::string stored = kopia.ReadAsString(z.sekcja, z.klucz);
        if (!stored.empty() && !IsProtectedSecret(stored))
            kopia.WriteAsString(z.sekcja, z.klucz, MaskedSecretText(stored));
    }
    // The e-WUŚ passwords of every installation.
    for (const std::string& key : Klucze(kopia, "Firma")) {
        if (!KluczHaslaFirmy(key))
            continue;
        const std::string stored = kopia.ReadAsString("Firma", key);
        if (!stored.empty() && !IsProtectedSecret(stored))
            kopia.WriteAsString("Firma", key, MaskedSecretText(stored));
    }
    return kopia.GetParamText();
}

// Returns the first reason why the entity cannot be deleted, or an empty text when there is none.
// It only reads, so it can be asked before the user confirms and again at the save.
std::string OdmowaUsunieciaPodmiotu(Transaction& tr, int podmiot)
{
    const Variant p(podmiot);
    if (QueryValue(tr, "SELECT COUNT(KLUCZ) FROM ZAKLADY WHERE PODMIOT_FINANSOWY = ?", {p}).AsInteger() > 0)
        return "Do podmiotu podłączone są ośrodki kosztów";
    // Account components with type P and kind S do not block the deletion, because
    // UsunPodmiotFinansowy removes them itself. The two conditions have to stay exact opposites.
    if (QueryValue(tr, "SELECT COUNT(KLUCZ) FROM SKLADNIKIKONT WHERE PODMIOT_FINANSOWY = ? AND "
                       "(TYP <> ? OR RODZAJ <> ?)",
                   {p, Variant(std::string("P")), Variant(std::string("S"))})
            .AsInteger() > 0)
        return "Do podmiotu podłączony jest plan kont";
    if (QueryValue(tr, "SELECT COUNT(KLUCZ) FROM DEFINICJEKASYBANKU WHERE PODMIOT_FINANSOWY = ?", {p}).AsInteger() > 0)
        return "Do podmiotu podłączone są definicje rejestrów czynszowych";
    return {};
}

void UsunPodmiotFinansowy(Transaction& tr, int podmiot)
{
    // Asked again here, since cost centres, accounts or registers may have been attached after the
    // first check.
    if (const std::string refusal = OdmowaUsunieciaPodmiotu(tr, podmiot); !refusal.empty())
        throw Error(refusal);
    const Variant p(podmiot);
    // Detaches the properties and sets their ownership kind to SPD, so that no row refers to the
    // entity when it is deleted last.
    ExecuteSql(tr, "UPDATE NIERUCHOMOSCI SET WSPOLNOTA = NULL, RODZAJ_WLASNOSCI = ? WHERE WSPOLNOTA = ?",
               {Variant(std::string("SPD")), p});
    ExecuteSql(tr, "DELETE FROM SKLADNIKIKONT WHERE PODMIOT_FINANSOWY = ? AND TYP = ? AND RODZAJ = ?",
               {p, Variant(std::string("P")), Variant(std::string("S"))});
    ExecuteSql(tr, "DELETE FROM PODMIOTY_FINANSOWE WHERE KLUCZ = ?", {p});
}

// Lists the entities of one company, or of all when firma is 0 or less, and adds to each whether
// it has an account plan and registers.
std::vector<PodmiotFinansowy> PodmiotyFinansowe(Transaction& tr, int firma)
{
    std::vector<PodmiotFinansowy> out;
    {
        // The block closes the statement and its rows before the counting queries below start on
        // the same transaction.
        Statement st(tr, firma > 0 ? "SELECT KLUCZ, FIRMA FROM PODMIOTY_FINANSOWE WHERE FIRMA = ? ORDER BY KLUCZ"
                                   : "SELECT KLUCZ, FIRMA FROM PODMIOTY_FINANSOWE ORDER BY KLUCZ");
        if (firma > 0)
            st.SetParams({Variant(firma)});
        ResultSet rows = st.Open();
        while (rows.Next()) {
            PodmiotFinansowy p;
            p.klucz = static_cast<int>(rows.Value(0).AsInteger());
            p.firma = static_cast<int>(rows.Value(1).AsInteger());
            out.push_back(p);
        }
    }
    for (PodmiotFinansowy& p : out) {
        const Variant k(p.klucz);
        // Uses the same condition as the refusal in OdmowaUsunieciaPodmiotu: an entity with only
        // its P/S components counts as having no account plan.
        p.jestPlanKont = QueryValue(tr, "SELECT COUNT(KLUCZ) FROM SKLADNIKIKONT WHERE PODMIOT_FINANSOWY = ? AND "
                                        "(TYP <> ? OR RODZAJ <> ?)",
                                    {k, Variant(std::string("P")), Variant(std::string("S"))})
                             .AsInteger() > 0;
        p.opisPlanKont = p.jestPlanKont ? "Plan kont jest zdefiniowany" : "Brak planu kont";
        p.saRejestry =
            QueryValue(tr, "SELECT COUNT(KLUCZ) FROM DEFINICJEKASYBANKU WHERE PODMIOT_FINANSOWY = ?", {k}).AsInteger() >
            0;
        p.opisRejestry = p.saRejestry ? "Rejestry rozrachunkowe są zdefiniowane" : "Brak rejestrów rozrachunkowych";
    }
    return out;
}

// Adds a company as a financial entity and returns the new key. The count gives a plain message in
// the usual case; for two workstations at once the unique constraints decide, and their names are
// turned into messages below.
int DodajPodmiotFinansowy(Transaction& tr, int firma, int uzytkownik)
{
    static const char* const kJuzJest = "Firma jest już podmiotem finansowym";
    if (firma <= 0)
        throw Error("Brak firmy podmiotu finansowego");
    if (QueryValue(tr, "SELECT COUNT(KLUCZ) FROM PODMIOTY_FINANSOWE WHERE FIRMA = ?", {Variant(firma)}).AsInteger() > 0)
        throw Error(kJuzJest);
    // The next key is the highest one plus 1, and an empty table starts at 1. Two transactions can
    // compute the same number, which the primary key then refuses.
    const int klucz =
        static_cast<int>(QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM PODMIOTY_FINANSOWE").AsInteger());
    // The third value stays NULL when no user is known.
    std::vector<Variant> values{Variant(klucz), Variant(firma), Variant()};
    if (uzytkownik > 0)
        values[2] = Variant(uzytkownik);
    try {
        ExecuteSql(tr,
                   "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, "
                   "CURRENT_TIMESTAMP)",
                   values);
    } catch (const std::exception& e) {
        // Another workstation added an entity at the same moment: the keys
        // refuse the second one.
        const std::string constraint = UpperCase(ViolatedConstraint(e));
        // The constraint names must match the database schema; with a renamed constraint the user
        // would get the raw database error.
        if (constraint == "UQ_PODMIOTY_FINANSOWE_FIRMA")
            throw Error(kJuzJest);
        if (constraint == "PK_PODMIOTY_FINANSOWE")
            throw Error("Podmiot finansowy dodano w tej chwili na innym stanowisku; proszę powtórzyć");
        // Errors other than these two go on unchanged.
        throw;
    }
    return klucz;
}

// Each entry gives a column name, whether its value is stored protected, and its limit in
// characters, with 0 for no limit. The names are joined straight into SQL text, so they must
// remain constants from this list. Otworz and Zapisz both walk the list, so a column added here is
// read and saved without further changes.
const std::vector<KolumnaSystemu>& KolumnySystemu()
{
    static const std::vector<KolumnaSystemu> kolumny = {
        {"EPUAP_CERT_EPUAP", false, 0}, {"EPUAP_CERT_WLASNY", false, 0}, {"EPUAP_HASLO", true, 50},
        {"P1_CERT_P1", true, 0},        {"P1_HASLO", true, 50},          {"P1_HASLO_TLS", true, 50},
        {"P1_TLS_NUMER", false, 30},    {"P1_CERT_TLS", true, 0},        {"JPK_CERT_JPK", false, 0},
        {"SMS_CERT_WLASNY", false, 0},  {"P1_TRANSFORMATA", false, 0},   {"P1_TNAZWAPLIKU", false, 50}};
    return kolumny;
}

// Loads the settings and starts the editing afresh. Column changes not yet saved are dropped, but
// the queued entity changes and the opened year are left alone.
void TdmZmienneSystemu::Otworz(Transaction& tr)
{
    std::string sql = "SELECT FIRST 1 ZMIENNE, FORMATY, WYKAZYDANYCH";
    for (const KolumnaSystemu& k : KolumnySystemu())
        sql += std::string(", ") + k.nazwa;
    Statement st(tr, sql + " FROM SYSTEMU_DANE");
    ResultSet rows = st.Open();
    if (!rows.Next())
        throw Error("Brak danych systemowych w bazie");
    zmienne_.SetParamText(rows.IsNull(0) ? std::string() : rows.Value(0).AsString());
    formaty_.SetParamText(rows.IsNull(1) ? std::string() : rows.Value(1).AsString());
    wykazy_ = rows.IsNull(2) ? std::string() : rows.Value(2).AsString();
    kolumny_.clear();
    zmianyKolumn_.clear();
    // The listed columns follow the three fixed ones in the SELECT, so their indexes start at 3.
    // Another fixed column would have to move this start.
    int i = 3;
    for (const KolumnaSystemu& k : KolumnySystemu()) {
        kolumny_[k.nazwa] = rows.IsNull(i) ? std::string() : rows.Value(i).AsString();
        ++i;
    }
    // Remembered so that Zapisz can tell whether forced password changes were switched on during
    // the editing.
    wymuszenie_ = zmienne_.ReadAsInteger("Domyslne", "WymuszZmHasla", 0);
}

// Finds the description of a column by its exact name and throws for an unknown one, so a misspelt
// name fails at once instead of being held and never saved.
const KolumnaSystemu& TdmZmienneSystemu::Opis(const std::string& kolumna) const
{
    for (const KolumnaSystemu& k : KolumnySystemu())
        if (kolumna == k.nazwa)
            return k;
    throw Error("Nieznana kolumna danych systemowych : " + kolumna);
}

bool TdmZmienneSystemu::KolumnaUstawiona(const std::string& kolumna) const
{
    // Called only for its check of the name; the description is not needed here.
    Opis(kolumna);
    // A pending change outranks the stored value, and a pending empty text counts as not set.
    if (auto it = zmianyKolumn_.find(kolumna); it != zmianyKolumn_.end())
        return !it->second.empty();
    auto it = kolumny_.find(kolumna);
    return it != kolumny_.end() && !Trim(it->second).empty();
}

// Returns the clear value. A pending change is held in clear and returned directly; a stored value
// of a protected column is revealed first.
std::string TdmZmienneSystemu::Kolumna(const std::string& kolumna) const
{
    const KolumnaSystemu& k = Opis(kolumna);
    if (auto it = zmianyKolumn_.find(kolumna); it != zmianyKolumn_.end())
        return it->second;
    auto it = kolumny_.find(kolumna);
    const std::string stored = it == kolumny_.end() ? std::string() : it->second;
    if (!k.chroniona || stored.empty())
        return stored;
    // Columns with a size limit are trimmed before revealing, while those without one are passed
    // on untouched. The context made of the table and column name has to equal the one Zapisz
    // protects with, or the value cannot be revealed.
    return RevealSecret(k.rozmiar > 0 ? Trim(stored) : stored, std::string("SYSTEMU_DANE.") + k.nazwa, klucz_);
}

// Keeps the new value in clear in memory until Zapisz. An empty text is a real change that clears
// the column, unlike in Ustaw, where it means no change.
void TdmZmienneSystemu::UstawKolumne(const std::string& kolumna, const std::string& wartosc)
{
    const KolumnaSystemu& k = Opis(kolumna);
    if (k.rozmiar > 0 && Litery(wartosc) > static_cast<std::size_t>(k.rozmiar))
        throw Error("Za długa wartość (najwyżej " + std::to_string(k.rozmiar) + " znaków) : " + kolumna);
    zmianyKolumn_[kolumna] = wartosc;
}

void TdmZmienneSystemu::Otworz(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Otworz(tr);
    tr.Commit();
}

void TdmZmienneSystemu::Zapisz(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database());
    Zapisz(tr, program.UserKey());
    tr.Commit();
    // Follows the commit, so that the program reloads the new values and not those from before the
    // save.
    program.ReloadSystemAndEntityData();
}

// A protected variable reads as empty, so its value does not reach the form. SekretUstawiony tells
// whether one is stored.
std::string TdmZmienneSystemu::Wartosc(const ZmiennaUkladu& z) const
{
    if (ZmiennaChroniona(z))
        return {};
    return OdczytajZmienna(zmienne_, z);
}

void TdmZmienneSystemu::Ustaw(const ZmiennaUkladu& z, const std::string& wartosc)
{
    if (!ZmiennaChroniona(z)) {
        ZapiszZmienna(zmienne_, z, wartosc);
        return;
    }
    // The form receives protected values as blanks, so a blank coming back means that the user
    // left the field alone. Clearing takes UsunSekret.
    if (wartosc.empty())
        return;
    // Measured on the entered text, because the limit concerns the password itself and not its
    // protected form.
    if (z.rozmiar > 0 && Litery(wartosc) > static_cast<std::size_t>(z.rozmiar))
        throw Error("Za długa wartość (najwyżej " + std::to_string(z.rozmiar) + " znaków) : " + Nazwa(z));
    zmienne_.WriteAsString(z.sekcja, z.klucz, ProtectSecret(wartosc, kKolumnaZmiennych, klucz_));
}

// Writes past Ustaw, which ignores an empty value for protected variables.
void TdmZmienneSystemu::UsunSekret(const ZmiennaUkladu& z) { zmienne_.WriteAsString(z.sekcja, z.klucz, ""); }

// Looks only at whether something is stored, without revealing it, so it needs no key.
bool TdmZmienneSystemu::SekretUstawiony(const ZmiennaUkladu& z) const
{
    return !zmienne_.ReadAsString(z.sekcja, z.klucz).empty();
}

// Gives the clear password. The context kKolumnaZmiennych is the one used at every place here that
// protects a value in this text.
std::string TdmZmienneSystemu::Sekret(const ZmiennaUkladu& z) const
{
    return RevealSecret(zmienne_.ReadAsString(z.sekcja, z.klucz), kKolumnaZmiennych, klucz_);
}

// Stores the pair in memory under the keys of the installation. The user name is trimmed, the
// password is not, and both wait for Zapisz.
void TdmZmienneSystemu::UstawEwus(int instalacja, const std::string& uzytkownik, const std::string& haslo)
{
    zmienne_.WriteAsString("Firma", KluczEwus(instalacja, "USR"), Trim(uzytkownik));
    zmienne_.WriteAsString("Firma", KluczEwus(instalacja, "PSW"), ProtectSecret(haslo, kKolumnaZmiennych, klucz_));
}

void TdmZmienneSystemu::UsunEwus(int instalacja)
{
    zmienne_.WriteAsString("Firma", KluczEwus(instalacja, "USR"), "");
    zmienne_.WriteAsString("Firma", KluczEwus(instalacja, "PSW"), "");
}

// Reads the entities again and forgets queued additions and deletions, so the list and the queues
// start out in agreement.
void TdmZmienneSystemu::PodmiotyOtworz(Transaction& tr)
{
    podmioty_ = PodmiotyFinansowe(tr);
    usunietePodmioty_.clear();
    dodanePodmioty_.clear();
}

void TdmZmienneSystemu::PodmiotyOtworz(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    PodmiotyOtworz(tr);
    tr.Commit();
}

// Adds the company to the list in memory only. The entry has no database key yet; Zapisz looks for
// key 0 to fill it in.
void TdmZmienneSystemu::DodajPodmiot(int firma)
{
    if (firma <= 0)
        throw Error("Brak firmy podmiotu finansowego");
    // Checks the list, which also holds additions not yet saved; the database is asked again at
    // the save.
    for (const PodmiotFinansowy& p : podmioty_)
        if (p.firma == firma)
            throw Error("Firma jest już podmiotem finansowym");
    PodmiotFinansowy p;
    p.firma = firma;
    p.opisPlanKont = "Brak planu kont";
    p.opisRejestry = "Brak rejestrów rozrachunkowych";
    podmioty_.push_back(p);
    dodanePodmioty_.push_back(firma);
}

// Takes an entity off the list without deleting anything in the database yet. A position outside
// the list is ignored.
void TdmZmienneSystemu::UsunPodmiot(Transaction& tr, std::size_t pozycja)
{
    if (pozycja >= podmioty_.size())
        return;
    // Copied, because the erase at the end would leave a reference pointing at another element or
    // past the end.
    const PodmiotFinansowy p = podmioty_[pozycja];
    // A stored entity is first checked for refusal and then queued by its key. One added since the
    // last read exists only in memory, so it is enough to withdraw it from the additions.
    if (p.klucz > 0) {
        if (const std::string refusal = OdmowaUsunieciaPodmiotu(tr, p.klucz); !refusal.empty())
            throw Error(refusal);
        usunietePodmioty_.push_back(p.klucz);
    } else {
        std::erase(dodanePodmioty_, p.firma);
    }
    podmioty_.erase(podmioty_.begin() + static_cast<std::ptrdiff_t>(pozycja));
}

void TdmZmienneSystemu::UsunPodmiot(TQelProgram& program, std::size_t pozycja)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    UsunPodmiot(tr, pozycja);
    tr.Commit();
}

// Opens the row of one year for editing and drops an unsaved change of the year before it. Year 0
// closes the editing. A year without a row is still remembered, and SystemZapisz will insert it.
void TdmZmienneSystemu::SystemOtworz(Transaction& tr, int rok)
{
    rokSystemu_ = rok;
    system_.reset();
    systemZmiana_.reset();
    if (rok == 0)
        return;
    Statement st(tr, "SELECT ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, FORMATY, BIEZACY, LOGO, TYPLOGO FROM SYSTEM "
                     "WHERE ROK = ?");
    st.SetParams({Variant(rok)});
    ResultSet rows = st.Open();
    if (!rows.Next())
        return;
    // NULL columns become empty texts; SystemZapisz turns empty texts back into NULL.
    auto text = [&rows](int i) { return rows.IsNull(i) ? std::string() : rows.Value(i).AsString(); };
    RokSystemu r;
    r.rok = static_cast<int>(rows.Value(0).AsInteger());
    r.miesiac = rows.IsNull(1) ? 0 : static_cast<int>(rows.Value(1).AsInteger());
    r.zmienne = text(2);
    r.wykazy = text(3);
    r.formaty = text(4);
    r.biezacy = Trim(text(5));
    r.logo = text(6);
    r.typLogo = Trim(text(7));
    system_ = std::move(r);
}

// Shows the pending version before the stored one, and nullptr when the year has neither. The
// pointer leads into the object, so take it again after another year is opened or the row is set
// or saved.
const RokSystemu* TdmZmienneSystemu::System() const
{
    if (systemZmiana_)
        return &*systemZmiana_;
    return system_ ? &*system_ : nullptr;
}

// Replaces the whole pending row, so the caller should start from a copy of System() and change
// only the fields it means to. Nothing is written until SystemZapisz.
void TdmZmienneSystemu::SystemUstaw(const RokSystemu& wartosc)
{
    if (rokSystemu_ == 0)
        throw Error("Rok danych systemowych nie jest otwarty");
    if (wartosc.biezacy.size() > 1 || wartosc.typLogo.size() > 1)
        throw Error("Za długa wartość (najwyżej 1 znak) : " +
                    std::string(wartosc.biezacy.size() > 1 ? "BIEZACY" : "TYPLOGO"));
    systemZmiana_ = wartosc;
    // The opened year wins over the one in the given row, so a save cannot land on another year.
    systemZmiana_->rok = rokSystemu_;
}

void TdmZmienneSystemu::SystemZapisz(Transaction& tr, int uzytkownik)
{
    if (!systemZmiana_)
        return;
    const RokSystemu& r = *systemZmiana_;
    auto text = [](const std::string& v) { return v.empty() ? Variant() : Variant(v); };
    const Variant user = uzytkownik > 0 ? Variant(uzytkownik) : Variant();
    // One list serves both statements, whose markers follow the same order: seven data columns,
    // then the user, then the year. In the UPDATE the user goes to ZMIENIAL, in the INSERT to
    // UTWORZYL. A new column has to be added at the same place in all three.
    const std::vector<Variant> values{r.miesiac > 0 ? Variant(r.miesiac) : Variant(), text(r.zmienne),
                                      text(r.wykazy),  text(r.formaty), text(r.biezacy), r.logo.empty() ? Variant() : Variant::FromBlob(r.logo),
                                      text(r.typLogo), user, Variant(r.rok)};
    // system_ is set only when the year had a row at opening or has been saved since, so it
    // decides between changing and inserting.
    if (system_)
        ExecuteSql(tr,
                   "UPDATE SYSTEM SET MIESIAC = ?, ZMIENNE = ?, WYKAZYDANYCH = ?, FORMATY = ?, BIEZACY = ?, "
                   "LOGO = ?, TYPLOGO = ?, ZMIENIAL = ?, ZMIENIANO = CURRENT_TIMESTAMP WHERE ROK = ?",
                   values);
    else
        ExecuteSql(tr,
                   "INSERT INTO SYSTEM (MIESIAC, ZMIENNE, WYKAZYDANYCH, FORMATY, BIEZACY, LOGO, TYPLOGO, "
                   "UTWORZYL, ROK, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
                   values);
    system_ = std::move(systemZmiana_);
    // A moved-from optional still counts as holding a value, so without the reset System() would
    // return an emptied row and the next save would write it.
    systemZmiana_.reset();
}

// Writes everything collected since opening in the caller's transaction: first the financial
// entities, then the texts and columns in a single UPDATE, and last the effect of newly forced
// password changes. The yearly row is not included. The commit belongs to the caller.
void TdmZmienneSystemu::Zapisz(Transaction& tr, int uzytkownik)
{
    // The financial entities deleted and added since they were read: the
    // refusals checked again here, the new keys drawn here.
    for (int klucz : usunietePodmioty_)
        UsunPodmiotFinansowy(tr, klucz);
    // Follows the deletions, so that a company removed and added again in the same editing is no
    // longer found as an existing entity.
    for (int firma : dodanePodmioty_) {
        const int klucz = DodajPodmiotFinansowy(tr, firma, uzytkownik);
        // The drawn key goes back into the list, so a later UsunPodmiot treats the entry as
        // stored.
        for (PodmiotFinansowy& p : podmioty_)
            if (p.firma == firma && p.klucz == 0)
                p.klucz = klucz;
    }
    usunietePodmioty_.clear();
    dodanePodmioty_.clear();
    // Legacy secrets (plain or Base64 text) are stored protected now.
    auto chron = [this](const std::string& section, const std::string& key) {
        const std::string stored = zmienne_.ReadAsString(section, key);
        if (!stored.empty() && SecretNeedsProtection(stored))
            zmienne_.WriteAsString(section, key,
                                   ProtectSecret(RevealSecret(stored, kKolumnaZmiennych, klucz_), kKolumnaZmiennych,
                                                 klucz_));
    };
    // All passwords must be protected before the text is taken for the UPDATE below, since that
    // call fixes what is written.
    for (const ZmiennaUkladu& z : kZmienne)
        if (ZmiennaChroniona(z))
            chron(z.sekcja, z.klucz);
    for (const std::string& key : Klucze(zmienne_, "Firma"))
        if (KluczHaslaFirmy(key))
            chron("Firma", key);
    // The columns set since opening, and the legacy forms of the protected
    // ones (Base64 or plain text) stored protected; the names come from the
    // fixed list, the values are bound.
    std::string sql = "UPDATE SYSTEMU_DANE SET ZMIENNE = ?, FORMATY = ?";
    // The order of the values has to follow the question marks; the loop below extends both
    // together.
    std::vector<Variant> values{Variant(zmienne_.GetParamText()), Variant(formaty_.GetParamText())};
    std::map<std::string, std::string> zapisane;
    for (const KolumnaSystemu& k : KolumnySystemu()) {
        const std::string kontekst = std::string("SYSTEMU_DANE.") + k.nazwa;
        // Stays empty for a column that needs no write. A value inside, even an empty text, means
        // that the column goes into the UPDATE.
        std::optional<std::string> clear;
        // A change made by the user comes first. Otherwise only a protected column still stored in
        // an older form is revealed here, to be protected again below. Unchanged columns are left
        // out of the statement.
        if (auto it = zmianyKolumn_.find(k.nazwa); it != zmianyKolumn_.end())
            clear = it->second;
        else if (const std::string& stored = kolumny_[k.nazwa];
                 k.chroniona && !stored.empty() && SecretNeedsProtection(k.rozmiar > 0 ? Trim(stored) : stored))
            clear = RevealSecret(k.rozmiar > 0 ? Trim(stored) : stored, kontekst, klucz_);
        if (!clear)
            continue;
        const std::string value = k.chroniona ? ProtectSecret(*clear, kontekst, klucz_) : *clear;
        sql += std::string(", ") + k.nazwa + " = ?";
        // An empty value is bound as NULL, so a cleared column does not hold an empty text.
        values.emplace_back();
        if (!value.empty())
            values.back() = Variant(value);
        // Kept in its stored form, because kolumny_ holds what the database holds and Kolumna
        // reveals it from there.
        zapisane[k.nazwa] = value;
    }
    // Without a WHERE clause, as the table is treated as one row of settings, which Otworz reads
    // with FIRST 1.
    ExecuteSql(tr, sql, values);
    // Done after the UPDATE, so a failed statement leaves the column changes pending for another
    // attempt.
    for (auto& [name, value] : zapisane)
        kolumny_[name] = value;
    zmianyKolumn_.clear();
    const int wymuszenie = zmienne_.ReadAsInteger("Domyslne", "WymuszZmHasla", 0);
    // Acts only when the setting goes from 0 to another value: 0 to 30 clears the date of the last
    // password change for every person, while 30 to 60 and 30 to 0 leave the dates alone.
    if (wymuszenie != wymuszenie_ && wymuszenie_ == 0)
        ExecuteSql(tr, "UPDATE OSOBY SET OSTATNIAZMHASLA = NULL");
    // The new value becomes the base for the next save, so repeating the save does not clear the
    // dates again.
    wymuszenie_ = wymuszenie;
}

} // namespace qel
