#pragma once
// The accounting expressions of one year and financial entity: their table
// with its checks, the links to the expressions they combine, the list and
// account filters, the in-memory descriptions and their cache (shared with
// the yearly financial data unless the module keeps its own), the look-ups
// by identifier and operation, and the texts and report fields made of
// them. The yearly data creates the module and hands itself over.
#include "OpisWyrazenia.h"
#include "QelClientDataSet.h"
#include "RoczneDaneFinansowe.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TPlanKont;
class TQelFields;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;

// The messages of the checks.
namespace KomunikatyWyrazen {
inline constexpr const char* BrakIdentyfikatora = "Brak identyfikatora";
inline constexpr const char* IdentyfikatorIstnieje = "Istnieje już podany identyfikator : ";
inline constexpr const char* JednoWyrazenieTypu = "Można definiować tylko jedno wyrażenie podanego typu";
inline constexpr const char* JestArgumentem = "Wyrażenie jest argumentem innego wyrażenia";
inline constexpr const char* SiebieJakoArgument = "Dołączenie siebie jako argumentu ???";
inline constexpr const char* ArgumentJuzJest = "Argument już występuje w wykazie";
inline constexpr const char* Rekursja = "Rekursywne wywołania nie są dopuszczalne : ";
inline constexpr const char* RokPoczatkowy = "Niewłaściwy rok początkowy dla wyrażenia";
inline constexpr const char* RokKoncowy = "Niewłaściwy rok końcowy dla wyrażenia";
inline constexpr const char* ObliczenieWToku = "Obliczanie wyrażenia w trakcie innego obliczenia tego modułu";
} // namespace KomunikatyWyrazen

// A field of a report made from a listed expression.
struct TOpisWyrazeniaRaportu {
    std::int64_t klucz = 0;
    std::string ident, nazwa, Mies_Pocz, Mies_Kon, UbRok, pole;
};

// Whether the symbol matches the template: any of its ";"-separated masks,
// each compared over its own length ("?" any character, "|" only where the
// symbol has ended or has a blank); an empty template matches everything.
bool ZgodnyZSzablonem(const std::string& Symbol, const std::string& Szablon);

// The sums of one month of the VAT registers (or of the rent invoices or
// rent charges, which fill the totals, netto_bv and the letters only), for
// the selection they were made for; every amount at 2 places. The letters
// A to H are indexes 0 to 7, A to C of the deductible parts 0 to 2.
struct TDaneRejestrowWyrazenia : TWpisWykazuWyrazen {
    TDaneRejestrowWyrazenia()
    {
        nettoAH.fill(Decimal(0, 2));
        vatAH.fill(Decimal(0, 2));
    }
    int rok = 0, miesiac = 0;
    std::string rejestry, rozl_vat, rodzaj_vat, wierszVat7;
    int zatwierdzenie = 0;
    Decimal brutto{0, 2}, netto{0, 2}, vat{0, 2}, netto_bv{0, 2}, netto_prop{0, 2};
    std::array<Decimal, 3> netto_propAC{Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)};
    std::array<Decimal, 8> nettoAH, vatAH;
    Decimal nettoZ{0, 2}, nettoX{0, 2}, vatOdl{0, 2};
    std::array<Decimal, 3> vatOdlAC{Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)};
    Decimal vatKsz{0, 2};
};
using TPDaneRejestrowWyrazenia = const TDaneRejestrowWyrazenia*;

// The field a register or rent code selects ("RJNTV" the net of items with
// VAT); false for a code of these families that selects none.
bool PoleRejestruWyrazenia(const std::string& kod, const TDaneRejestrowWyrazenia& d, Decimal& wynik);

// The derived operations of tax-return calculations: code and the codes it
// reads (for the acyclicity check of the table).
std::vector<std::pair<std::string, std::vector<std::string>>> OperacjePochodneWyrazen();

// Receives the expression's name before each real computation.
using TOpisObliczeniaWyrazenia = std::function<void(const std::string& nazwa)>;

// The classification of operation codes.
bool WyrazenieDotyczyKonta(const std::string& opr);
bool WyrazenieMaSkladniki(const std::string& opr);
bool WyrazenieRejestrowe(const std::string& opr);
bool WyrazenieCzynszoweFaktur(const std::string& opr);
bool WyrazenieCzynszoweNaliczen(const std::string& opr);

// The built-in texts of the sections "FunkcjeKsiegowe",
// "StronyFunkcjiKsiegowych" and "OkresyFunkcjiKsiegowych", read where the
// installation's program parameters have none.
std::string SlownikiWyrazenTekst();

class TdmWyrazenia : public TWyrazeniaRoczne {
public:
    // Params: the program parameters the texts' sections are read from
    // (null: the built-in texts).
    explicit TdmWyrazenia(TdmSystem& system, const TQelParamList* Params = nullptr);
    ~TdmWyrazenia() override;
    TdmWyrazenia(const TdmWyrazenia&) = delete;
    TdmWyrazenia& operator=(const TdmWyrazenia&) = delete;

    TQelClientDataSet Wyrazenia, Argumenty, WyrazeniaDoOpisu;

    // Takes the chart, year and entity; with its own lists empties every
    // cache, otherwise adopts the yearly data's six lists.
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* Value);
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return roczne_; }
    TPlanKont* PlanKont() const { return plan_; }
    int Rok() const { return rok_; }
    std::int64_t Podmiot() const { return podmiot_; }
    // The computation counter, kept in the yearly data (the module's own
    // without one).
    int LicznikObliczen() const;
    void SetLicznikObliczen(int Value);

    bool WlasneWykazyDlaWyrazen() const { return wlasne_ != nullptr; }
    void SetWlasneWykazyDlaWyrazen(bool Value);
    TWykazyWyrazen& Wykazy() { return *wykazy_; }
    TWykazOpisowWyrazen& WykazWyrazen() { return wykazy_->WykazWyrazen; }

    // The description of the current row, kept when asked.
    TPOpisWyrazenia BiezaceWyrazenie = nullptr;
    bool ObslugaBiezacegoWyrazenia = false;
    int ObliczeniaVAT = 1;
    // The keys of the expressions whose arguments are being evaluated.
    std::vector<std::string> Zagniezdzenie;

    // The account filter of the expression list.
    std::string FiltrKlucze, FiltrTypDotyczy, FiltrSymbolKonta;
    std::int64_t FiltrDotyczy = 0;
    bool FiltrowanieDlaKonta = false, FiltrowanieSzablon = false;
    bool FiltrKontaAktywny() const;
    // Whether the expression concerns the filter's account, itself or
    // through its arguments (an expression met again on the path does not).
    bool WyrazenieDotyczyFiltru(std::int64_t klucz);

    // Opening.
    void WyrazeniaOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WyrazeniaOtworz(std::int64_t AKlucz);
    void WyrazeniaOtworzZaRok(int ARok);
    void ArgumentyOtworz(std::int64_t AArgument);
    void ArgumentyOtworzZaRok(int ARok);

    // Maintenance of the current row.
    void WyrazeniaAppend();
    void WyrazeniaZapisz();
    void WyrazeniaAnuluj();
    void WyrazeniaUsun();
    void WyrazeniaWyczysc();
    void UsunSkladnikiWyrazenia();

    // The argument links, each written in one transaction of its own.
    TPOpisArgumentu DolaczArgument(TPOpisWyrazenia ow, std::int64_t arg, const std::string& znak);
    void OdlaczArgument(TPOpisWyrazenia ow, std::int64_t arg);
    void ZmianaZnakuArgumentu(TPOpisWyrazenia ow, TPOpisArgumentu oa);
    void ZamienArgumenty(TPOpisWyrazenia ow, TPOpisArgumentu oa1, TPOpisArgumentu oa2);

    // Descriptions.
    static std::unique_ptr<TOpisWyrazenia> UtworzOpisWyrazenia();
    static void UsunWartosciZaOkres(TPOpisWyrazenia ow);
    static void UsunArgumenty(TPOpisWyrazenia ow);
    // Fills the description from the current row of ds (an expression
    // dataset of this module or a query with the table's columns).
    void OpiszWyrazenie(TOpisWyrazenia& ow, TQelClientDataSet& ds);
    void PobierzArgumenty(TOpisWyrazenia& ow);
    TPOpisWyrazenia WyszukajWyrazenie(std::int64_t klucz, TQelClientDataSet* AQuery = nullptr, bool AOdswiez = false);
    void UsunWyrazenieZWykazu(TPOpisWyrazenia ow);
    std::int64_t WyszukajKluczWyrazenia(const std::string& id, const std::string& opr);

    // The caches.
    void WyczyscWyrazenia() override;
    void WyczyscWykazKontWyrazen() override;
    void WyczyscWykazSaldWyrazen() override;
    void WyczyscWykazRejestrowWyrazen() override;
    void WyczyscWykazFCZ() override;
    void WyczyscWykazNCZ() override;

    // ---- the evaluator. The value of the expression over [pocz, kon) and
    // the bookkeeping months (0 opening, 13 closing), for the subject and
    // the approval filter (0 all, 1 approved, 2 not approved); 0 for a key
    // without an expression. Every value of one pass is kept until
    // NoweObliczenia. An evaluation started while one of this module runs
    // (from its callback) is refused.
    Decimal WartoscWyrazenia(std::int64_t klucz, TDateTime pocz, TDateTime kon, int OdMiesiaca, int DoMiesiaca,
                             const std::string& TypDotyczy, std::int64_t dotyczy, int Zatwierdzenie,
                             const TOpisObliczeniaWyrazenia& CalcDesc = {});
    // Starts a computation pass: the counter moves on and every value cache
    // is emptied (the descriptions stay).
    void NoweObliczenia();
    // A period code: "???" or empty keeps the caller's date (checked
    // against the module year), "SST" the processed month, otherwise the
    // month after the first character.
    void PobierzPoczatekOkresu(const std::string& okres, TDateTime& poczatek, std::uint16_t& mp);
    void PobierzKoniecOkresu(const std::string& okres, TDateTime& koniec, std::uint16_t& mk);
    // The cached balance of an account up to the day (exclusive) and month:
    // "SLD" by settlement items, "SLK" by subject with the firm group, any
    // other operation by analytic accounts.
    void SaldoKontaWyrazenia(const std::string& klucz, const std::string& TypDotyczy, std::int64_t dotyczy,
                             TDateTime dzien, int DoMiesiaca, Decimal& wn, Decimal& ma, const std::string& opr,
                             int Zatwierdzenie, const std::string& AGrupa);
    // The month's register sums of the selection, from the register items
    // (ObliczeniaVAT 1) or the documents' VAT data; kept in the pass.
    TPDaneRejestrowWyrazenia RejestrWyrazenia(int miesiac, const std::string& rejestry, const std::string& rozl_vat,
                                              const std::string& rodzaj_vat, const std::string& wierszVat7,
                                              int zatwierdzenie);
    // The month's rent invoices issued and rent charges.
    TPDaneRejestrowWyrazenia RejestrFCZ(int miesiac);
    TPDaneRejestrowWyrazenia RejestrNCZ(int miesiac);
    // The processed month for "SST" (by default the program's).
    std::function<int()> MiesiacPrzetwarzany;
    // How many statements the evaluator has run (turnovers, balances,
    // account lists, register sums) since the module was made.
    long OdczytyWyrazen() const { return odczyty_; }

    // Texts.
    void ObliczPolaWyrazenia(TQelFields& Pola);
    std::string OpisWyrazenia(TQelFields& Pola);
    std::string OpisWyrazeniaFinansowego(std::int64_t klucz, bool skrocone, bool ZNazwami);
    std::string PobierzWykazWyrazen();
    // One exact-decimal field per listed "ident;from;to;U" line in ds (a
    // dataset built here), an empty row appended.
    void UtworzWyrazeniaRaportu(TQelClientDataSet& ds, const std::string& wykaz, bool ABezNazw);
    void WyczyscWyrazeniaRaportu(TQelClientDataSet& ds);
    // The description of a report field made by UtworzWyrazeniaRaportu.
    const TOpisWyrazeniaRaportu* OpisPolaRaportu(const TQelClientDataSet& ds, const std::string& pole) const;

    // A section's text of the program parameters, the built-in one where
    // the installation has none.
    std::string TekstSlownika(const std::string& sekcja, const std::string& klucz) const;

private:
    void Przygotuj(TQelClientDataSet& ds, const char* nazwa, TQelSqlProvider* provider);
    void PolaWyliczane(TQelClientDataSet& ds);
    void PoZmianieWiersza();
    // The current description made or filled again from the row.
    void OpiszBiezace();
    void PrzedZapisem();
    void TestyWTransakcji(TQelClientDataSet& ds);
    std::string WarunekPodmiotu(const std::string& alias = {}) const;
    bool DotyczyFiltru(std::int64_t klucz, std::vector<std::int64_t>& sciezka);
    void OpisDrzewa(std::int64_t klucz, bool skrocone, bool ZNazwami, std::vector<std::int64_t>& sciezka,
                    const std::string& wciecie, bool korzen, bool ostatni, const std::string& znak,
                    std::string& wynik);
    void ZapiszArgumenty(const std::function<void()>& krok);
    // Frees the kept statements of the descriptions' look-ups.
    void ZwolnijOpisy();
    // The evaluator's steps (WartoscWyrazenia.cpp).
    struct TParametryObliczenia;
    Decimal Wartosc(std::int64_t klucz, const TParametryObliczenia& p);
    Decimal Oblicz(TOpisWyrazenia& ow, const TParametryObliczenia& p);
    Decimal WartoscOperacji(const std::string& opr, const TParametryObliczenia& p);
    // The year's grouped postings behind the account lists of a pass.
    const TWpisWykazuWyrazen& ObrotyKontRoku(const std::string& td, std::int64_t d, int Zatwierdzenie);
    void ObrotyListyKont(TOpisWyrazenia& ow, const TParametryObliczenia& p, std::uint16_t mp, std::uint16_t mk,
                         TDateTime poczatek, TDateTime koniec, bool salda, Decimal& wn, Decimal& ma);
    void WypelnijRejestr(TDaneRejestrowWyrazenia& d);
    void WypelnijCzynsze(TDaneRejestrowWyrazenia& d, bool faktury);

    TdmSystem& system_;
    const TQelParamList* params_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet opisy_;
    TRoczneDaneFinansowe* roczne_ = nullptr;
    TPlanKont* plan_ = nullptr;
    int rok_ = 0;
    std::int64_t podmiot_ = 0;
    int licznik_ = 0;
    std::unique_ptr<TWykazyWyrazen> wlasne_;
    TWykazyWyrazen wspolneZastepcze_;
    TWykazyWyrazen* wykazy_;
    std::int64_t argumentyWyrazenia_ = -1;
    std::function<void()> otworzArgumenty_;   // opens the links as last asked
    std::map<const TQelClientDataSet*, std::vector<TOpisWyrazeniaRaportu>> polaRaportow_;
    TQelClientDataSet obliczenia_, obliczeniaDok_;   // the evaluator's statements
    int MiesiacSST() const;
    long odczyty_ = 0;
    bool wObliczeniu_ = false;
    int poziomObliczenia_ = 0;
};

} // namespace qel
