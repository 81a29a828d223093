#pragma once
// Rules of the office statistics printout and of the office frame that need
// no window and no database: rights by unit group, which conditions a report
// kind shows, the printed description of the conditions, the summing levels
// and their checks, the procedure sums, the click tags of printed visits and
// the frame's status line.
#include "QelDateTime.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

// ---------------------------------------------------------------------------
// Rights
struct PrawaZestawien {
    std::string Zakladka = "DOZODORY";
    std::string Prawo = "ZESTDOZODOR";
    std::string Rodzaj = "R";
    std::string TypDotyczy = "P";
    std::string Domyslnie = "NOT";
};

// The rights tab of a unit group: "DOZODORY" (P), "DIAGNOSTYKA" (D),
// "ZUZUZED" (Z), "ODDZIALY" (O); any other group keeps `inna`.
std::string ZakladkaGrupy(const std::string& grupa, const std::string& inna);

// The printout's rights: with a fixed unit (Args[1] > 0) opened on the
// session object, those of the unit's group; otherwise tab "MEDYCYNA", no
// group and the form opens without an explicit right.
PrawaZestawien PrawaZestawienDozodoru(int zakladArgs, bool parametremSesja, const std::string& grupaZakladu);

// ---------------------------------------------------------------------------
// Visibility of the conditions
struct StanWarunkowZestawien {
    std::string Rodzaj;              // current kind, empty when none
    int ZakladArgs = 0;              // Args[1]
    bool WybranyZaklad = false;
    bool Nfz = false;
    bool WiekZaznaczony = false;
    bool ZleconeZaznaczone = false;  // "Dołączaj procedury zlecone ..."
    bool Wykonawca = false, FirmaKier = false, ZakladKier = false, OsobaKier = false, Procedura = false;
};

struct WidocznoscWarunkow {
    bool CzyscZaklad = false, CzyscWykonawca = false, CzyscFirmaKier = false, CzyscZakladKier = false,
         CzyscOsobaKier = false, CzyscProcedura = false;
    bool Umowa = false, StatusyNfz = false, IdentNfz = false, Pobyty = false;
    bool KtoraWizyta = false, Wiek = false, PanelWieku = false;
    bool TypWizyty = false, ProgramMed = false, Zdarzenia = false;
    bool Procedura = false, Zlecone = false, OkresWgWizyty = false;
    bool Porzadek = false, Prowizje = false;
    bool RodzajZakladuWlaczony = true;
};

WidocznoscWarunkow WidocznoscWarunkowZestawien(const StanWarunkowZestawien& s);

// ---------------------------------------------------------------------------
// Printed description of the conditions
struct WarunkiZestawien {
    std::string Rodzaj;
    TDateTime DataOd = 0, DataDo = 0;
    std::string FormatDaty = "dd.mm.yyyy";
    // Texts of the controls ("" = not chosen); items of the radios as shown.
    bool RodzajZakladuWidoczny = false;
    int RodzajZakladu = 0;
    std::string RodzajZakladuOpis;
    std::string Wykonawca, Platnik, TypWizyty, ProgramMed;
    bool BezFirm = false;
    std::string FirmaKier, ZakladKier, OsobaKier;
    bool Nfz = false, NfzWidoczne = true;
    std::string Umowa, StatusNfzOpis, IdentyfikatoryNfz;
    bool PobytyWidoczne = false;
    int Pobyty = 1;
    std::string PobytyOpis;
    bool ZdarzeniaWidoczne = false;
    int Zdarzenia = 0;
    std::string ZdarzeniaOpis;
    bool ProceduraWidoczna = false;
    std::string Procedura;
    bool KtoraWizytaWidoczna = false;
    int KtoraWizyta = 0;
    std::string KtoraWizytaOpis;
    bool WiekWidoczny = false, WiekZaznaczony = false;
    int WiekOd = 0, WiekDo = 0;
    int WiekJednostka = 0;           // 0 days, 1 months, 2 years
    std::string BledyNfz;            // checked NFZ error codes, ", "-joined
    bool Zlecone = false;
    int Anulowanie = 1;
    std::string AnulowanieOpis;
    // Call list
    std::string Pacjent, Rozmowca, Grupa, Kierunek, NumerWewnetrzny;
};

struct OpisWarunkowWynik {
    std::string WarunekZakresu, WarunekOkresu, WarunekInny;
    bool WiekDni = false, WiekMiesiace = false, WiekLata = false;
};

OpisWarunkowWynik OpisWarunkow(const WarunkiZestawien& w);

// "Ident.zestawu NFZ": digits and commas only; the numbers, empty for an
// empty text. Anything else raises "Identyfikatory zestawów NFZ należy podać
// jako liczby oddzielone przecinkami".
std::vector<long long> IdentyfikatoryZestawowNfz(const std::string& tekst);

// Years must be equal for the service list and the sums of services.
void SprawdzRokZestawienia(TDateTime od, TDateTime do_, const char* komunikat);
inline constexpr const char* kDatyWykazuSwiadczen = "Dla wykazu świadczeń daty muszą być z jednego roku";
inline constexpr const char* kDatySumSwiadczen = "Dla sum świadczeń daty muszą być z jednego roku";

// ---------------------------------------------------------------------------
// Summing levels
using PoziomSumowania = std::pair<std::string, std::string>;   // key, caption
// The choices of a level combo: the kind's two levels ("H" procedures, "S"
// services, "" visits none) followed by the 28 common ones.
std::vector<PoziomSumowania> PoziomySumowania(const std::string& rodzaj);
std::string OpisPoziomuSumowania(const std::string& klucz);   // caption of a key, "" when unknown
// Checks of SRP ("" kind), SHS ("H") and SSW ("S"); raises the message.
void SprawdzPoziomySumowania(const std::string& rodzaj, const std::string& p1, const std::string& p2,
                             const std::string& p3);
// The key fields of the sum: non-empty levels joined with ";".
std::string KluczeSumowania(const std::string& p1, const std::string& p2, const std::string& p3);

// Procedure sums: one procedure record joins its group.
struct SumaProcedur {
    double IloscWykonan = 0, IloscEkspozycji = 0;
    long long SumaPunktow = 0;
    double SumaWartosci = 0, SumaWartosciLekarza = 0, SumaWartosciProcedur = 0, SumaWartosciFirmy = 0;
};
struct ProceduraDoSumy {
    double Ilosc = 0, IlEkspozycji = 0, Punkty = 0, Cena = 0, CenaLekarza = 0, WartoscProcedury = 0,
           WartoscFirmy = 0;
};
void DodajProcedureDoSumy(SumaProcedur& s, const ProceduraDoSumy& p);

// Label texts of the levels that need no look-up.
std::string OpisPacjentaPoziomu(const std::string& nazwisko, const std::string& imie, const std::string& pesel);
std::string OpisFirmyPoziomu(const std::string& nazwa, const std::string& miasto, const std::string& ulica,
                             const std::string& dom, const std::string& lokal);
inline std::string EtykietaPoziomu(const std::string& t) { return t.empty() ? std::string("...") : t; }

// ---------------------------------------------------------------------------
// Click-through: "patient;stay;visit", a part that is not a number gives 0.
struct ZnacznikWizyty {
    int Pacjent = 0, Pobyt = 0, Wizyta = 0;
    bool Pelny() const { return Pacjent > 0 && Pobyt > 0 && Wizyta > 0; }
};
ZnacznikWizyty RozbierzZnacznikWizyty(const std::string& tag);

// ---------------------------------------------------------------------------
// Status line of the office frame.
struct StanWizytyRamki {
    bool Podpisana = false;
    std::string CzasPodpisu;          // already formatted
    bool ZmienianaPoPodpisie = false;
    std::string CzasZmiany;
    std::string StatusNfz;            // text of the status, "" when none
    bool DaneNfzPoprawne = true;
    std::vector<std::string> BledyWizyty, BledyPacjenta;   // error codes
    bool Zablokowana = false;
    std::string Blokujacy;
};
std::string LiniaStatusuRamki(const StanWizytyRamki& s);

}  // namespace qel
