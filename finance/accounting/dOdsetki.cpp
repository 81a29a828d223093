/*
 * Turns settlement rows into dated events and walks them in date order, charging each stretch
 * between two events on the balance and rate held before the later one. The calls build on each
 * other: opening a rate table also loads the holidays, UtworzDaneSalda then fills DaneSalda, and
 * KwotaOdsetek reads both. KwotaOdsetek clears only its own results, so it can be repeated for
 * other days on the same input. Without loaded holidays due dates move past weekends only, and
 * without an open rate table the interest is zero.
 */
#include "dOdsetki.h"

#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Whole days: a time of day never changes a count.
TDateTime Dzien(TDateTime d) { return std::floor(d); }
// The integer form serves day counts and lookups in the holiday set, where a fraction would spoil
// the match.
std::int64_t NumerDnia(TDateTime d) { return static_cast<std::int64_t>(std::floor(d)); }

const Decimal kZero2{0, 2};

// Strictly positive: zero and negative amounts both answer false.
bool Dodatnia(const Decimal& d) { return Decimal(0, d.Scale()) < d; }

} // namespace

TdmOdsetki::TdmOdsetki(TdmSystem& system, const TQelParamList* Zmienne) : system_(system)
{
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(2);
    providers_[0] = p[0];
    providers_[1] = p[1];
    Odsetki.Name = "Odsetki";
    Odsetki.SaveUserDataOnChanges = true;
    Odsetki.SetProvider(providers_[0]);
    Swieta.Name = "Swieta";
    Swieta.SetProvider(providers_[1]);

    if (!Zmienne)
        if (TQelProgram* program = TQelProgram::Current())
            Zmienne = &program->ProgramVariables(0);
    const std::int64_t z = Zmienne ? Zmienne->ReadAsInteger("WINDYKACJE", "ZAOKRAGLENIEODSETEK", 2) : 2;
    // A value out of range falls back to 2 and is not moved to the nearest limit, so -1 gives 2,
    // not 0.
    zaokraglenie_ = z < 0 || z > 2 ? 2 : static_cast<int>(z);

    // A new rate row belongs to the open table; each post is written.
    Odsetki.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("TYPDOTYCZY").SetAsString(typ_);
        ds.FieldByName("DTYP").SetAsString(dTyp_);
        ds.FieldByName("DOTYCZY").SetAsInteger(dotyczy_);
    };
    Odsetki.AfterPost = [this](TQelClientDataSet& ds) {
        if (ds.ChangeCount() > 0)
            system_.RunTransaction([&] { ds.ApplyUpdates(0); });
    };
}

TdmOdsetki::~TdmOdsetki()
{
    ReleaseModule(system_, {&Odsetki, &Swieta}, std::span<TQelSqlProvider*>(providers_));
}

bool TdmOdsetki::Otworz(const std::string& sql, const std::string& ATyp, const std::string& ADTyp,
                        std::int64_t ADotyczy)
{
    bool wynik = true;
    // The SQL text is part of the remembered key, because the same three values can be opened from
    // the table or from the procedure. Rates written elsewhere are not seen while the key stays
    // the same; closing Odsetki forces a new read.
    if (!otwarty_ || !Odsetki.Active() || sql != sql_ || ATyp != typ_ || ADTyp != dTyp_ || ADotyczy != dotyczy_) {
        typ_ = ATyp;
        dTyp_ = ADTyp;
        dotyczy_ = ADotyczy;
        sql_ = sql;
        Odsetki.Close();
        Odsetki.QuickExecSQL(sql, {}, {Variant(ATyp), Variant(ADTyp), Variant(ADotyczy)});
        otwarty_ = true;
        wynik = !Odsetki.IsEmpty();
    }
    OtworzSwieta();
    return wynik;
}

bool TdmOdsetki::OdsetkiOtwarcieDoLiczenia(const std::string& ATyp, const std::string& ADTyp, std::int64_t ADotyczy)
{
    return Otworz("SELECT * FROM Odsetki WHERE TypDotyczy = ? AND DTyp = ? AND Dotyczy = ? ORDER BY DATA", ATyp,
                  ADTyp, ADotyczy);
}

bool TdmOdsetki::OdsetkiOtwarcieIndywidualne(const std::string& ATyp, const std::string& ADTyp, std::int64_t ADotyczy)
{
    return Otworz("SELECT DATA, PROCENT FROM TabelaOdsetkowa(?, ?, ?) ORDER BY DATA", ATyp, ADTyp, ADotyczy);
}

void TdmOdsetki::OtworzSwieta()
{
    // Holidays are read once in the module's life, so a later change to the table is not noticed.
    if (swietaOtwarte_)
        return;
    Swieta.QuickExecSQL("SELECT DATA FROM Swieta WHERE typ = 'S' ORDER BY Data", {}, {});
    for (Swieta.First(); !Swieta.Eof(); Swieta.Next())
        swieta_.insert(NumerDnia(FieldDate(Swieta, "DATA")));
    swietaOtwarte_ = true;
}

bool TdmOdsetki::DzienRoboczy(TDateTime dzien)
{
    // DayOfWeek counts from Sunday as 1, so 7 is Saturday.
    const int d = DayOfWeek(dzien);
    return d != 1 && d != 7 && !swieta_.contains(NumerDnia(dzien));
}

void TdmOdsetki::WyczyscDaneSalda() { DaneSalda.clear(); }

void TdmOdsetki::WyczyscWynikiObliczen()
{
    OdsetkiSalda.clear();
    DaneOdsetek.clear();
}

TDateTime TdmOdsetki::UtworzDaneSalda(TQelClientDataSet& ds, const std::string& AData, const std::string& APlatne,
                                      const std::string& ANaleznosc, const std::string& AZaplata,
                                      const std::string& AZaplacono, const std::string& AData_plat_sadu,
                                      const TOpisPozycjiDoSalda& AOpisPozycjiDoSalda)
{
    WyczyscDaneSalda();
    // A field named but missing is an error; one not named reads as empty.
    for (const std::string* pole : {&AData, &APlatne, &ANaleznosc, &AZaplata, &AZaplacono, &AData_plat_sadu})
        if (!pole->empty())
            ds.FieldByName(*pole);
    TDateTime najwczesniejszy = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TDanaSalda r;
        const TDateTime zaplacono = Dzien(FieldDateIfPresent(ds, AZaplacono));
        r.Data = zaplacono > 0 ? zaplacono : Dzien(FieldDateIfPresent(ds, AData));
        r.Zaplacono = zaplacono;
        const TDateTime sadu = Dzien(FieldDateIfPresent(ds, AData_plat_sadu));
        r.Platne = sadu > 0 ? sadu : Dzien(FieldDateIfPresent(ds, APlatne));
        // A due date on a Saturday moves to Monday, or to Tuesday when that Monday is a holiday. A
        // missing date stays 0 and is not moved.
        while (r.Platne > 0 && !DzienRoboczy(r.Platne))
            r.Platne += 1;
        r.Naleznosc = FieldDecimalIfPresent(ds, ANaleznosc, 2);
        r.Zaplata = FieldDecimalIfPresent(ds, AZaplata, 2);
        if (Dodatnia(r.Naleznosc)) {
            // A receivable takes effect on its due date, whatever date was read above, because
            // interest runs only from then.
            r.Data = r.Platne;
            if (najwczesniejszy == 0 || r.Platne < najwczesniejszy)
                najwczesniejszy = r.Platne;
        }
        r.Wystawiono = Dzien(FieldDateIfPresent(ds, AData));
        if (AOpisPozycjiDoSalda)
            r.Opis = AOpisPozycjiDoSalda(ds);
        DaneSalda.push_back(std::move(r));
    }
    // KwotaOdsetek stops at the first row after its day and so relies on this order. Rows of the
    // same day keep the order of the source.
    std::stable_sort(DaneSalda.begin(), DaneSalda.end(),
                     [](const TDanaSalda& a, const TDanaSalda& b) { return a.Data < b.Data; });
    return najwczesniejszy;
}

// Charges the days after S up to and including E: S = 100 and E = 130 give 30 days, shown as 101
// to 130. An interval that ends by StartOd is dropped, and one that straddles it is cut, so
// StartOd = 110 leaves 20 days.
void TdmOdsetki::Odcinek(TDateTime S, TDateTime E, const Decimal& saldo, const Decimal& procent,
                         const TDanaOdsetek* koniec, TDateTime StanNa, TDateTime StartOd, Decimal& wynik)
{
    if (StartOd >= E)
        return;
    if (S < StartOd)
        S = StartOd;
    const std::int64_t dni = NumerDnia(E) - NumerDnia(S);
    if (S > StanNa || E > StanNa)
        return;
    Decimal kwota = kZero2;
    if (dni > 0 && Dodatnia(procent) && Dodatnia(saldo)) {
        const Decimal podstawa = Decimal::Product(Decimal(dni, 0), saldo, 2);
        // The division comes last, so the amount is rounded once. For 30 days, 1000.00 and 12 per
        // cent, 30000.00 x 12 / 36500 gives 9.86.
        kwota = Decimal::Quotient(Decimal::Product(podstawa, procent, 6), Decimal(36500, 0), 2);
    }
    if (!PelneDaneOdsetek && !Dodatnia(kwota))
        return;
    TOdsetkiSalda r;
    r.DataOd = S + 1;
    r.DataDo = E;
    r.Dni = static_cast<int>(dni);
    r.Podstawa = saldo;
    r.Procent = procent.Rescaled(2);
    if (Dodatnia(kwota))
        r.Odsetki = kwota;
    // The row also shows the receivable or payment that closed the interval. Those events carry no
    // rate, which tells them apart from a change to a positive rate.
    if (koniec && koniec->Procent.IsZero()) {
        if (!koniec->Naleznosc.IsZero())
            r.Naleznosc = koniec->Naleznosc;
        if (!koniec->Zaplata.IsZero())
            r.Zaplata = koniec->Zaplata;
        r.Wystawiono = koniec->Wystawiono;
        r.Platnosc = koniec->Platnosc;
        r.Opis = koniec->Opis;
    }
    OdsetkiSalda.push_back(std::move(r));
    // Adds amounts already rounded to two places, so the result rows sum to the total before its
    // final rounding.
    wynik = Decimal::Sum(wynik, kwota, 2);
}

Decimal TdmOdsetki::KwotaOdsetek(TDateTime StanNa, int TrybLiczeniaOdsetek, TDateTime StartOd)
{
    WyczyscWynikiObliczen();
    StanNa = Dzien(StanNa);
    StartOd = Dzien(StartOd);
    Decimal wynik = kZero2;

    // The receivables and payments up to the day.
    Decimal naleznosci = kZero2, zaplaty = kZero2;
    TDateTime najwczesniejsza = 0;
    bool jest = false;
    for (const TDanaSalda& r : DaneSalda) {
        // Ends the loop rather than skipping the row, which is right only while DaneSalda is
        // sorted by Data.
        if (r.Data > StanNa)
            break;
        if (r.Naleznosc.IsZero() && r.Zaplata.IsZero())
            continue;
        // DaneSalda is public and may be filled without UtworzDaneSalda, so the later of the two
        // dates is taken here. That date can pass StanNa even when Data does not, hence the second
        // test.
        const TDateTime data = Dodatnia(r.Naleznosc) ? std::max(r.Platne, r.Data) : r.Data;
        if (data > StanNa)
            continue;
        TDanaOdsetek z;
        z.Data = data;
        if (!r.Naleznosc.IsZero()) {
            z.Naleznosc = r.Naleznosc;
            z.Platnosc = r.Platne > 0 ? r.Platne : r.Data;
        } else {
            z.Zaplata = r.Zaplata;
        }
        z.Wystawiono = r.Wystawiono;
        z.Opis = r.Opis;
        naleznosci = Decimal::Sum(naleznosci, z.Naleznosc, 2);
        zaplaty = Decimal::Sum(zaplaty, z.Zaplata, 2);
        if (!jest || data < najwczesniejsza)
            najwczesniejsza = data;
        jest = true;
        DaneOdsetek.push_back(std::move(z));
    }
    // An overpaid balance counts as paid, and so does one without events. Only amounts up to
    // StanNa are weighed.
    const bool zaplacone = !Dodatnia(Decimal::Difference(naleznosci, zaplaty, 2));

    // The rate changes: each the day before it is in force, and the rate in
    // force at the first event.
    TDanaOdsetek poczatkowa;
    bool jestPoczatkowa = false;
    if (Odsetki.Active())
        for (Odsetki.First(); !Odsetki.Eof(); Odsetki.Next()) {
            const TDateTime data = Dzien(FieldDate(Odsetki, "DATA"));
            if (data > StanNa)
                break;
            const Decimal procent = FieldDecimal(Odsetki, "PROCENT", 4);
            if (data >= najwczesniejsza) {
                TDanaOdsetek z;
                // An interval includes its last day, so a rate in force from day 101 becomes an
                // event of day 100, and day 101 is the first one charged at it.
                z.Data = data - 1;
                z.Procent = procent;
                DaneOdsetek.push_back(std::move(z));
            } else {
                // Each earlier rate overwrites the one before, so the latest one preceding the
                // first event remains. This needs the table in date order.
                poczatkowa.Data = data - 1;
                poczatkowa.Procent = procent;
                jestPoczatkowa = true;
            }
        }
    // With no earlier rate the walk starts at zero per cent, and no interest arises until the
    // first rate change.
    if (!jestPoczatkowa)
        poczatkowa.Data = najwczesniejsza - 1;
    DaneOdsetek.push_back(std::move(poczatkowa));
    std::stable_sort(DaneOdsetek.begin(), DaneOdsetek.end(),
                     [](const TDanaOdsetek& a, const TDanaOdsetek& b) { return a.Data < b.Data; });

    // The walk over the events.
    Decimal saldo = kZero2, procent{0, 4};
    // No interval has begun yet, and a start after StanNa makes Odcinek drop the call for the
    // first event.
    TDateTime koniec = StanNa + 1;
    const bool liczyc = TrybLiczeniaOdsetek == 1 || (TrybLiczeniaOdsetek == 2 && zaplacone) ||
                        (TrybLiczeniaOdsetek == 3 && !zaplacone);
    if (liczyc)
        for (const TDanaOdsetek& z : DaneOdsetek) {
            if (z.Data > StanNa)
                break;
            // The interval is charged before the event is applied, since the event changes the
            // balance or the rate only for the days after it.
            Odcinek(koniec, z.Data, saldo, procent, &z, StanNa, StartOd, wynik);
            koniec = z.Data;
            // Receivables and payments carry a zero rate and must not wipe out the one in force.
            if (Dodatnia(z.Procent))
                procent = z.Procent;
            saldo = Decimal::Difference(Decimal::Sum(saldo, z.Naleznosc, 2), z.Zaplata, 2);
        }
    // Charges the tail from the last event to StanNa. If the walk was skipped, koniec is still
    // StanNa + 1 and nothing is added.
    if (TrybLiczeniaOdsetek != 2)
        Odcinek(koniec, StanNa, saldo, procent, nullptr, StanNa, StartOd, wynik);
    if (TrybLiczeniaOdsetek < 1 || TrybLiczeniaOdsetek > 3)
        return Decimal(0, zaokraglenie_);
    return wynik.Rescaled(zaokraglenie_);
}

void TdmOdsetki::UstawDateStawki(const std::string& tekst)
{
    const TDateTime data = TextToDate(tekst, 0);
    // Sets only the field, so the row must already be in edit or insert state. It is written when
    // posted, through AfterPost.
    Odsetki.FieldByName("DATA").SetAsDateTime(data);
}

} // namespace qel
