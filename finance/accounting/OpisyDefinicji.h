#pragma once
// Accounting document definitions and posting automata in memory: read-only
// snapshots of DefinicjeDokKsiegowych (a register: own account, VAT and
// exchange-difference accounts, numbering, locks, classifications and the
// parameter text), of its lines in PozDefinicjiDokKsiegowych (how the
// document is posted, their [Dekretacja] parameters) and of AutomatyPK (the
// definitions posted together at period end), with the booking data a
// posting fills. Money here is exact: amounts of the booking data are
// decimals at 2 places, rounded half away from zero; a line's sums and the
// split weights keep more places.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelParamList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelClientDataSet;

struct TOpisDefDokksiegowego;
struct TOpisPozDefDokksiegowego;

// The places line sums and weights keep.
inline constexpr int kSkalaPozycji = 6;

// The section and keys of a definition line's parameter text.
namespace Dekretacja {
inline constexpr const char* Sekcja = "Dekretacja";
inline constexpr const char* EwidencjaPomocnicza = "EwidencjaPomocnicza";
inline constexpr const char* SzablonKonta = "SzablonKonta";
inline constexpr const char* StronaSzablonu = "StronaSzablonu";
inline constexpr const char* Znak = "Znak";
inline constexpr const char* Kwota = "Kwota";
inline constexpr const char* MiesiacVat = "MiesiacVat";
inline constexpr const char* DlaUrzedu = "DlaUrzedu";
inline constexpr const char* WierszVat7 = "WierszVat7";
inline constexpr const char* DotyczyVat = "DotyczyVat";
inline constexpr const char* TypRejestruVat = "TypRejestruVat";
inline constexpr const char* RejestrVat = "RejestrVat";
inline constexpr const char* DzialanieRejestruVAT = "DzialanieRejestruVAT";
inline constexpr const char* PozycjaCennika = "PozycjaCennika";
inline constexpr const char* Korekta = "Korekta";
inline constexpr const char* KorektaVat = "KorektaVat";
inline constexpr const char* GrupyFirm = "GrupyFirm";
inline constexpr const char* TypPlatnosci = "TypPlatnosci";
inline constexpr const char* RodzajeFaktur = "RodzajeFaktur";
inline constexpr const char* Procent = "Procent";
inline constexpr const char* VatKoszty = "VatKoszty";
inline constexpr const char* GrupaMaterialow = "GrupaMaterialow";
inline constexpr const char* PodtypyRwZw = "PodtypyRwZw";
inline constexpr const char* TypWizyty = "TypWizyty";
inline constexpr const char* Platnik = "Platnik";
inline constexpr const char* ProcZWyr = "ProcZWyr";
// Read by the fixed-asset posting from the line's Dane.
inline constexpr const char* GrupaSrodkow = "GrupaSrodkow";
inline constexpr const char* KST = "KST";
inline constexpr const char* PodzialSrodkow = "PodzialSrodkow";
inline constexpr const char* PodzialSrodkowKsiegowosc = "PodzialSrodkowKsiegowosc";
inline constexpr const char* Bilansowy = "Bilansowy";
inline constexpr const char* TypAmo = "TypAmo";
inline constexpr const char* Srodek = "Srodek";
inline constexpr const char* AmoBilansowe = "AmoBilansowe";
inline constexpr const char* Procent_kup = "Procent_kup";
} // namespace Dekretacja

// One accumulated booking line.
struct TPozycjaKsiegowania {
    std::string TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Klucze;
    std::int64_t Klasyfikacja1 = 0, Klasyfikacja2 = 0, Klasyfikacja3 = 0;
    bool JestKonto = false;           // unpacked into an account (set by the posting)
    Decimal Wspolczynnik{0, kSkalaPozycji};   // weight in a proportional split
    Decimal Kwota{0, kSkalaPozycji};
    Decimal WltKwota{0, kSkalaPozycji};
    std::string WltKraj, Symbol, Opis, Strona;
    TDateTime Data = 0;
};
using TPPozycjaKsiegowania = TPozycjaKsiegowania*;

// What is to be booked for one definition (own side, automaton step) or one
// definition line while a document is posted.
struct TDaneDoKsiegowania {
    explicit TDaneDoKsiegowania(const TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    explicit TDaneDoKsiegowania(const TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);

    std::int64_t Definicja = 0, Automat = 0;
    int LpAutomatu = 0, Lp = 0;   // Lp: written as LPDEFINICJI
    std::string Operacja;
    std::string Klucze, TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Szablon;          // may be rewritten during an automaton run
    std::string SzablonAnalityk;  // the line's own template as loaded
    std::int64_t Klasyfikacja1 = 0, Klasyfikacja2 = 0, Klasyfikacja3 = 0;
    std::int64_t SrodekTrwaly = 0;
    bool BezWyksiegowania = false;
    Decimal Kwota{0, 2};          // the rounded sum of the added lines
    std::string Strona;
    Decimal WltKwota{0, 2};
    std::string WltKraj;
    std::string Symbol, Opis, TypPozycji;
    TDateTime Data = 0;           // 0: the document's dates stay
    std::vector<std::unique_ptr<TPozycjaKsiegowania>> Pozycje;
    const TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
    const TOpisPozDefDokksiegowego* OpisPozDefDokksiegowego = nullptr;

    // Find-or-create: with keys by subject, keys and side; without keys by
    // subject, side and classifications among the lines without keys.
    TPozycjaKsiegowania& PozycjaKsiegowania(const std::string& ATypDotyczy, std::int64_t ADotyczy,
                                            const std::string& AKlucze, std::int64_t AKlas1, std::int64_t AKlas2,
                                            std::int64_t AKlas3, const std::string& AStrona);
    // Found or made, then added to: weight and amounts summed on the line,
    // non-empty texts and a positive date overwrite; the data's own amounts
    // become the rounded sums.
    TPozycjaKsiegowania& PozycjaKsiegowania(const std::string& ATypDotyczy, std::int64_t ADotyczy,
                                            const std::string& AKlucze, std::int64_t AKlas1, std::int64_t AKlas2,
                                            std::int64_t AKlas3, const Decimal& AWsp, const Decimal& AKwota,
                                            const std::string& ASymbol, const std::string& AOpis, TDateTime AData,
                                            const Decimal& AWltKwota, const std::string& AWltKraj,
                                            const std::string& AStrona);
    // The same without keys, classifications 0.
    TPozycjaKsiegowania& PozycjaKsiegowania(const std::string& ATypDotyczy, std::int64_t ADotyczy,
                                            const Decimal& AWsp, const Decimal& AKwota, const std::string& ASymbol,
                                            const std::string& AOpis, TDateTime AData, const Decimal& AWltKwota,
                                            const std::string& AWltKraj, const std::string& AStrona);
    std::int64_t SumaKlasyfikacji() const { return Klasyfikacja1 + 10 * Klasyfikacja2 + 100 * Klasyfikacja3; }
    // Frees the lines; zeroes classifications, asset, amounts and date and
    // empties the currency; symbol, description, templates, account and side stay.
    void Wyczysc();
};

// One definition line.
struct TOpisPozDefDokksiegowego {
    // From the current row of the query.
    explicit TOpisPozDefDokksiegowego(TQelClientDataSet& AQuery);
    // From a line's columns and parameter text (what the query form reads).
    TOpisPozDefDokksiegowego() = default;
    void UstawDane(const std::string& ADane);

    std::int64_t Definicja = 0;
    int Rok = 0;
    std::int64_t Zaklad = 0;
    int Lp = 0;
    std::int64_t Podmiot = 0;
    std::string Ident, TypPozycji, Operacja;
    std::string Klucze, TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Szablon, Strona;
    std::string Ewidencja, SzablonKonta, StronaKonta, Znak, TypKwoty, TypVatu;
    std::string DlaUrzedu, WierszVat7, DotyczyVat, TypRejestruVat;
    std::int64_t RejestrVat = 0;
    std::string DzialanieRejestruVat;
    std::int64_t PozCennika = 0;
    std::string Korekta, GrupyFirm, TypPlatnosci, RodzajFaktury;
    double Procent = 0;
    std::string VatKoszty, GrupaMaterialow, PodtypyRwZw, TypWizyty, Platnik, ProcZWyr;
    TQelParamList Dane;
    bool DoKsiegowania = true;
    const TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
};

// How a definition reaches the database and the program variables ([Firma]
// Klucz of the own books decides the VAT settlement).
struct TZrodloDefinicji {
    TdmSystem& System;
    const TQelParamList* ProgramVariables = nullptr;
};

// One accounting document definition.
struct TOpisDefDokksiegowego {
    // An empty description (key 0, no lines, no flags).
    TOpisDefDokksiegowego() = default;
    // The definition of that key and year; none: an empty description (key
    // 0, no lines, no flags).
    TOpisDefDokksiegowego(const TZrodloDefinicji& AZrodlo, std::int64_t AKlucz, int ARok,
                          const std::string& APodTypZewnetrzny = {});
    // From the current row of a query of SELECT * FROM DefinicjeDokKsiegowych.
    // APodTypZewnetrzny "K" or "B": a cash or bank module opens a type "C"
    // definition for one kind of register.
    TOpisDefDokksiegowego(const TZrodloDefinicji& AZrodlo, TQelClientDataSet& AQuery,
                          const std::string& APodTypZewnetrzny);
    TOpisDefDokksiegowego(const TOpisDefDokksiegowego&) = delete;
    TOpisDefDokksiegowego& operator=(const TOpisDefDokksiegowego&) = delete;

    std::int64_t Klucz = 0;
    int Rok = 0;
    std::int64_t Zaklad = 0;
    std::int64_t Podmiot = 0;
    std::int64_t Automat = 0;
    int Lp = 0;
    std::string Typ, Rodzaj, PodRodzaj;
    std::string Nazwa;
    bool BezWyksiegowania = false, ZmianaZnaku = false, WgAnalityk = false, WgSzablonu = false;
    bool Waluta = false;
    std::string DomyslneTypDotyczy;
    std::string Klucze, TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Szablon, Strona;
    std::string Klucze_VAT, TypDotyczy_VAT;
    std::int64_t Dotyczy_VAT = 0;
    bool Odejmowac_VAT = false, Czerwony_VAT = false;
    std::string Klucze_DRK, TypDotyczy_DRK;
    std::int64_t Dotyczy_DRK = 0;
    std::string Klucze_URK, TypDotyczy_URK;
    std::int64_t Dotyczy_URK = 0;
    std::int64_t Klasyfikacja1 = 0, Klasyfikacja2 = 0, Klasyfikacja3 = 0;
    bool Wymagane1 = false, Wymagane2 = false, Wymagane3 = false;
    std::string TypParagonu, PortParagonu, ParamParagonu;
    std::string RozliczenieVAT;       // "B" or "O"
    std::string DomyslnaStawkaVAT;    // "E" for "B", else "A"
    std::string RodzajFaktury;
    int TerminPlatnosci = 0;
    std::string TypPlatnosci, RodzajeCen;
    std::string WartoscPZ;
    std::string SymbolDowodu;
    std::string KorektyNumeracja, KorektySymbol;
    bool BlokadaPoDrukowaniu = false;
    bool BlokadaPoprzedniegoKB = false;
    bool NumeracjaRoczna = false;
    bool NumeracjaKpKw = false;
    std::string Zaliczki;
    bool Wielodostep = false;
    bool BlokadaBledowDekretacji = false;
    TQelParamList Dane;
    std::vector<std::unique_ptr<TOpisPozDefDokksiegowego>> Skladniki;
    std::vector<std::unique_ptr<TDaneDoKsiegowania>> DoKsiegowania;

    // Find-or-create by source line.
    TDaneDoKsiegowania& DaneDoKsiegowania(const TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);
    // Always new definition-level booking data, appended.
    TDaneDoKsiegowania& DaneDoKsiegowania(const TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    // Usuwanie: frees every booking data; else clears each.
    void WyczyscKsiegowania(bool Usuwanie);
    bool DotyczyRejestruVat() const;
    bool DotyczySprzedazy() const;
    bool DotyczyZakupu() const;

    // Parameter texts the document forms read from Dane.
    bool CennikDozwolony(const std::string& Cennik) const { return Dane.ReadAsBoolean("Cenniki", Cennik, false); }
    std::string RodzajeFaktur() const { return Dane.ReadAsMemo("RodzajeFaktur"); }
    std::string ProcentWyksiegowania() const { return Dane.ReadAsString("Wyksiegowanie", "Procent"); }
    std::string LikwidacjaWyksiegowanie() const { return Dane.ReadAsString("Likwidacja", "Wyksiegowanie"); }
    std::string PrzeniesienieWartosc() const { return Dane.ReadAsString("Przeniesienie", "Wartosc"); }

    // The decoding of column BezWyksiegowania (any letter case).
    void UstawBezWyksiegowania(const std::string& Litera);
    // The parameter keys and rules over Dane and the columns already set;
    // the firm's VAT mode is read only when [Domyslne] RozliczenieVat is empty.
    void CzytajParametry(const TZrodloDefinicji& AZrodlo);

private:
    void Zbuduj(const TZrodloDefinicji& AZrodlo, TQelClientDataSet& AQuery, const std::string& APodTypZewnetrzny);
    void WczytajPozycje(const TZrodloDefinicji& AZrodlo, const std::string& APodTypZewnetrzny);
};

// One posting automaton with its definitions of the year in Lp order.
struct TOpisAutomatu {
    TOpisAutomatu(const TZrodloDefinicji& AZrodlo, std::int64_t AKlucz, int ARok);
    TOpisAutomatu(const TOpisAutomatu&) = delete;
    TOpisAutomatu& operator=(const TOpisAutomatu&) = delete;

    std::int64_t Klucz = 0;
    int Rok = 0;
    std::int64_t Podmiot = 0;
    std::string Nazwa;
    std::vector<std::unique_ptr<TOpisDefDokksiegowego>> Skladniki;
    std::vector<std::unique_ptr<TDaneDoKsiegowania>> DoKsiegowania;

    // Find-or-create by source definition (line).
    TDaneDoKsiegowania& DaneDoKsiegowania(const TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    TDaneDoKsiegowania& DaneDoKsiegowania(const TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);
    void WyczyscKsiegowania(bool Usuwanie);
};

} // namespace qel
