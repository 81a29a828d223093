#pragma once
// Late-payment interest on a subject's settlement balance. A caller hands
// the receivables and payments as rows of any dataset (UtworzDaneSalda); the
// module turns them into dated events, merges the dates at which the
// yearly rate changes, and adds up the interest of every interval between
// two events (days x balance x rate / 36500, at two places), optionally one
// result row per interval. Rate tables live per key in Odsetki or come from
// the procedure TabelaOdsetkowa; due dates on Saturdays, Sundays and
// holidays move to the next working day. Dates count as whole days.
// Headless; the finance context owns one.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;
class TQelSqlProvider;

// The description of the source dataset's current row.
using TOpisPozycjiDoSalda = std::function<std::string(TQelClientDataSet&)>;

// One row of the input, in date order.
struct TDanaSalda {
    TDateTime Data = 0, Platne = 0;
    Decimal Naleznosc{0, 2}, Zaplata{0, 2};
    TDateTime Zaplacono = 0, Wystawiono = 0;
    std::string Opis;
};
// One event of the computation: a receivable, a payment or a rate change.
struct TDanaOdsetek {
    TDateTime Data = 0;
    Decimal Procent{0, 4};
    Decimal Naleznosc{0, 2}, Zaplata{0, 2};
    TDateTime Wystawiono = 0, Platnosc = 0;
    std::string Opis;
};
// One interval of the result.
struct TOdsetkiSalda {
    TDateTime DataOd = 0, DataDo = 0;
    int Dni = 0;
    Decimal Podstawa{0, 2}, Procent{0, 2}, Odsetki{0, 2}, Naleznosc{0, 2}, Zaplata{0, 2};
    TDateTime Wystawiono = 0, Platnosc = 0;
    std::string Opis;
};

class TdmOdsetki {
public:
    // Zmienne: the main entity's program variables, where [WINDYKACJE]
    // ZAOKRAGLENIEODSETEK gives the decimals of the result (0 to 2, else 2);
    // null: the running program's, 2 without one.
    explicit TdmOdsetki(TdmSystem& system, const TQelParamList* Zmienne = nullptr);
    ~TdmOdsetki();
    TdmOdsetki(const TdmOdsetki&) = delete;
    TdmOdsetki& operator=(const TdmOdsetki&) = delete;

    // The open rate table (DATA, PROCENT, ordered by DATA); over Odsetki it
    // is edited: a new row takes the remembered key, each post is written.
    TQelClientDataSet Odsetki;
    // The holidays (DATA of kind "S").
    TQelClientDataSet Swieta;
    std::vector<TDanaSalda> DaneSalda;
    std::vector<TDanaOdsetek> DaneOdsetek;
    std::vector<TOdsetkiSalda> OdsetkiSalda;

    // Write a result row for every interval, not only those with interest.
    bool PelneDaneOdsetek = false;
    int ZaokraglenieOdsetek() const { return zaokraglenie_; }

    // Opens the key's rows of Odsetki / of TabelaOdsetkowa unless that key
    // is open already; true when the reopened table has a row, and true
    // when nothing was reopened. Both open the holidays.
    bool OdsetkiOtwarcieDoLiczenia(const std::string& ATyp, const std::string& ADTyp, std::int64_t ADotyczy);
    bool OdsetkiOtwarcieIndywidualne(const std::string& ATyp, const std::string& ADTyp, std::int64_t ADotyczy);
    void OtworzSwieta();
    bool DzienRoboczy(TDateTime dzien);

    void WyczyscDaneSalda();
    void WyczyscWynikiObliczen();
    // Fills DaneSalda from every row of ds; the field names given (empty:
    // not given) are those of the date, the due date, the receivable, the
    // payment, the date paid and the court-set payment date. Answers the
    // earliest due date of the receivables, 0 when there is none.
    TDateTime UtworzDaneSalda(TQelClientDataSet& ds, const std::string& AData, const std::string& APlatne,
                              const std::string& ANaleznosc, const std::string& AZaplata,
                              const std::string& AZaplacono, const std::string& AData_plat_sadu,
                              const TOpisPozycjiDoSalda& AOpisPozycjiDoSalda = {});
    // The interest owed at the day StanNa, counted from StartOd (0: no
    // limit). Mode 1 the whole history; 2 only when the debt is paid in
    // full, up to the last event; 3 only when it is not; any other 0.
    // Fills DaneOdsetek and OdsetkiSalda.
    Decimal KwotaOdsetek(TDateTime StanNa, int TrybLiczeniaOdsetek, TDateTime StartOd);

    // The rate row's date from text typed into it (the framework's date
    // reading; blank text empties it).
    void UstawDateStawki(const std::string& tekst);

private:
    bool Otworz(const std::string& sql, const std::string& ATyp, const std::string& ADTyp, std::int64_t ADotyczy);
    void Odcinek(TDateTime S, TDateTime E, const Decimal& saldo, const Decimal& procent, const TDanaOdsetek* koniec,
                 TDateTime StanNa, TDateTime StartOd, Decimal& wynik);

    TdmSystem& system_;
    TQelSqlProvider* providers_[2] = {};
    int zaokraglenie_ = 2;
    bool otwarty_ = false;
    std::string typ_, dTyp_, sql_;
    std::int64_t dotyczy_ = 0;
    bool swietaOtwarte_ = false;
    std::set<std::int64_t> swieta_;
};

} // namespace qel
