/*
 * Reads auxiliary record values, either entered by hand or computed by the definition's stored
 * SELECT. Ewidencja serves the single-unit and all-unit figures: it checks the period, reads the
 * definition, sums the entered values, runs the stored SELECT if Liczona allows it, and finally
 * prorates. OtworzEwidencjePomocnicza makes a similar choice but hands over the rows themselves.
 * All steps share the caller's one query, so each must take its values out and close it before the
 * next begins.
 */
#include "QelEwidencjaPomocnicza.h"
#include "QelParamList.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelReadOnlySelect.h"
#include "QelText.h"

#include <vector>

namespace qel {
namespace {

struct Definicja {
    bool jest = false;
    std::string typ;          // "S" one value, "M" a value per month, "O" always computed
    std::string pobieranie;   // "E" entered only, "/" entered or computed, "B" computed only
    std::string opis;         // the stored SELECT
};

// The definition is copied out whole because the same query runs the next statement. When no row
// is found, jest stays false and the callers stop there.
Definicja CzytajDefinicje(TQelClientDataSet& q, const std::string& ident)
{
    Definicja d;
    q.QuickExecSQL("SELECT * FROM DEFEWIDENCJIPOMOCNICZEJ WHERE ident = ?", std::string(), {Variant(ident)});
    if (q.RecordCount() > 0) {
        d.jest = true;
        d.typ = Trim(q.FieldByName("TYP").AsString());
        d.pobieranie = Trim(q.FieldByName("POBIERANIE").AsString());
        d.opis = q.FieldByName("OPIS").AsString();
    }
    q.Close();
    return d;
}

// Type "O" is never looked up among the entered values, whatever its pobieranie says, and neither
// is a record marked "B".
bool Wprowadzana(const Definicja& d)
{
    return (d.typ == "S" || d.typ == "M") && d.pobieranie != "B";
}

// The stored SELECT's values for the type.
std::vector<Variant> Argumenty(const Definicja& d, int rok, int miesiacOd, int miesiacDo, TDateTime dataOd,
                               TDateTime dataDo)
{
    // The values are bound by position, so their order here must match the order of the parameters
    // in the stored SELECT.
    if (d.typ == "S")
        return {};
    if (d.typ == "M")
        return {Variant(std::int64_t{rok}), Variant(std::int64_t{miesiacOd}), Variant(std::int64_t{miesiacDo})};
    return {Variant::FromDateTime(dataOd), Variant::FromDateTime(dataDo)};
}

void OtworzOpis(TQelClientDataSet& q, const Definicja& d, const std::vector<Variant>& argumenty)
{
    OpenStoredSelect(q, d.opis, argumenty);
    // Callers read the unit from column 0 and the value from column 1 by position, so a narrower
    // result is refused here, with the query closed before the throw.
    if (q.FieldCount() < 2) {
        q.Close();
        throw Error("Zapytanie ewidencji pomocniczej musi zwracać zakład i wartość");
    }
}

struct Okres {
    int rok = 0, miesiacOd = 0, miesiacDo = 0;
};

Okres OkresWRoku(TDateTime DataOd, TDateTime DataDo)
{
    int r1 = 0, m1 = 0, d1 = 0, r2 = 0, m2 = 0, d2 = 0;
    DecodeDate(DataOd, r1, m1, d1);
    // DataDo is the day after the period, so the last day is one earlier: 1 January to 1 January
    // of the next year ends on 31 December and passes the one-year check.
    DecodeDate(DataDo - 1, r2, m2, d2);
    if (r1 != r2)
        throw Error("Ewidencja pomocnicza tylko w ramach roku");
    return {r1, m1, m2};
}

// A monthly value over a period that does not cover whole months: its share
// of the months' days.
double Proporcja(double wartosc, const Okres& o, TDateTime DataOd, TDateTime DataDo)
{
    const TDateTime pierwszy = PeriodFirstDay(o.rok, o.miesiacOd);
    const TDateTime ostatni = PeriodLastDay(o.rok, o.miesiacDo);
    // DataDo is exclusive but ostatni is the last day itself, hence the + 1. With 310 for January
    // and a period from the 10th up to the 20th, 10 of 31 days give 310 × 10 / 31 = 100. Over
    // several months the total is spread evenly over all their days.
    if (DataOd > pierwszy || DataDo - 1 < ostatni)
        return wartosc * (DataDo - DataOd) / (ostatni - pierwszy + 1);
    return wartosc;
}

// Entered values (sum and count), of one unit or, with jedenZaklad false, of all.
double Wprowadzone(TQelClientDataSet& q, const std::string& ident, const Definicja& d, bool jedenZaklad,
                   std::int64_t zaklad, const Okres& o, std::int64_t& ile)
{
    // The count is read beside the sum because a sum of 0 is ambiguous: entered zeros are real
    // values and keep the stored SELECT from running, while no rows at all let it run.
    std::string sql = "SELECT Sum(ilosc) AS SUMA, Count(*) AS ILE FROM EwidencjaPomocnicza WHERE ident = ?";
    std::vector<Variant> wartosci{Variant(ident)};
    if (jedenZaklad) {
        sql += " AND zaklad = ?";
        wartosci.emplace_back(zaklad);
    }
    // A type "S" value has no year or month, so it is summed without a period filter. Each
    // condition appends its values at once, which keeps them in step with the question marks.
    if (d.typ == "M") {
        sql += " AND rok = ? AND miesiac BETWEEN ? AND ?";
        wartosci.insert(wartosci.end(), {Variant(std::int64_t{o.rok}), Variant(std::int64_t{o.miesiacOd}),
                                         Variant(std::int64_t{o.miesiacDo})});
    }
    q.QuickExecSQL(sql, std::string(), wartosci);
    const double suma = q.FieldByName("SUMA").AsFloat();
    ile = q.FieldByName("ILE").AsInteger();
    q.Close();
    return suma;
}

bool Liczona(const Definicja& d, std::int64_t ileWprowadzonych)
{
    // For "/" the stored SELECT is a fallback, used only when nothing was entered. For "B" the
    // entered values were not read, so the count is still 0 and the test passes. Type "O" ignores
    // both, but a blank statement is never run.
    return !Trim(d.opis).empty() && (d.typ == "O" || (d.pobieranie != "E" && ileWprowadzonych == 0));
}

double Ewidencja(TQelClientDataSet& q, const std::string& Ident, bool jedenZaklad, std::int64_t Zaklad,
                 bool Proporcjonalnie, TDateTime DataOd, TDateTime DataDo)
{
    // Checked before the definition is read, so a period crossing the year throws even for an
    // unknown Ident.
    const Okres o = OkresWRoku(DataOd, DataDo);
    const Definicja d = CzytajDefinicje(q, Ident);
    if (!d.jest)
        return 0;
    double wartosc = 0;
    std::int64_t ile = 0;
    if (Wprowadzana(d))
        wartosc = Wprowadzone(q, Ident, d, jedenZaklad, Zaklad, o, ile);
    if (Liczona(d, ile)) {
        OtworzOpis(q, d, Argumenty(d, o.rok, o.miesiacOd, o.miesiacDo, DataOd, DataDo));
        if (jedenZaklad) {
            // The first row of the unit ends the search, and a unit missing from the result keeps
            // the value 0. Rows with a null unit are passed over here, whereas the all-units
            // branch adds their values too.
            for (q.First(); !q.Eof(); q.Next())
                if (!q.Fields(0).IsNull() && q.Fields(0).AsInteger() == Zaklad) {
                    wartosc = q.Fields(1).AsFloat();
                    break;
                }
        } else {
            wartosc = 0;
            for (q.First(); !q.Eof(); q.Next())
                wartosc += q.Fields(1).AsFloat();
        }
        q.Close();
    }
    // Applies to entered and computed monthly values alike; other types are returned unprorated.
    if (d.typ == "M" && wartosc != 0 && Proporcjonalnie)
        wartosc = Proporcja(wartosc, o, DataOd, DataDo);
    return wartosc;
}

} // namespace

double WartoscEwidencjiPomocniczej(TQelClientDataSet& Zapytanie, const std::string& Ident, std::int64_t Zaklad,
                                   bool Proporcjonalnie, TDateTime DataOd, TDateTime DataDo)
{
    return Ewidencja(Zapytanie, Ident, true, Zaklad, Proporcjonalnie, DataOd, DataDo);
}

double SumaEwidencjiPomocniczej(TQelClientDataSet& Zapytanie, const std::string& Ident, TDateTime DataOd,
                                TDateTime DataDo)
{
    // The unit 0 is only a filler: with jedenZaklad false it is not used.
    return Ewidencja(Zapytanie, Ident, false, 0, true, DataOd, DataDo);
}

void OtworzEwidencjePomocnicza(TQelClientDataSet& Zapytanie, const std::string& Ident, int Rok, int MiesiacOd,
                               int MiesiacDo)
{
    Zapytanie.Close();
    const Definicja d = CzytajDefinicje(Zapytanie, Ident);
    // Ways out without opened rows leave the query closed, and WierszeEwidencjiPomocniczej relies
    // on this when it tests Active.
    if (!d.jest || !Wprowadzana(d))
        return;
    std::string sql = "SELECT zaklad, ilosc FROM EwidencjaPomocnicza WHERE ident = ?";
    std::vector<Variant> wartosci{Variant(Ident)};
    if (d.typ == "M") {
        // The rows are not summed: a range of several months can give a unit one row for each
        // month entered.
        sql += " AND rok = ? AND miesiac BETWEEN ? AND ?";
        wartosci.insert(wartosci.end(), {Variant(std::int64_t{Rok}), Variant(std::int64_t{MiesiacOd}),
                                         Variant(std::int64_t{MiesiacDo})});
    }
    Zapytanie.QuickExecSQL(sql, std::string(), wartosci);
    // One entered row of any unit is enough to keep the stored SELECT from running, so units
    // without entries are simply absent. WartoscEwidencjiPomocniczej decides this for its one unit
    // alone.
    if (Zapytanie.RecordCount() > 0)
        return;
    Zapytanie.Close();
    // Only types "S" and "M" get this far, and Argumenty uses no dates for them, so the two zeros
    // are never bound.
    if (!Trim(d.opis).empty() && d.pobieranie != "E")
        OtworzOpis(Zapytanie, d, Argumenty(d, Rok, MiesiacOd, MiesiacDo, 0, 0));
}

std::vector<std::pair<std::int64_t, Decimal>> WierszeEwidencjiPomocniczej(TQelClientDataSet& Zapytanie,
                                                                          const std::string& Ident, int Rok,
                                                                          int MiesiacOd, int MiesiacDo)
{
    std::vector<std::pair<std::int64_t, Decimal>> wiersze;
    OtworzEwidencjePomocnicza(Zapytanie, Ident, Rok, MiesiacOd, MiesiacDo);
    // A query left closed means there was nothing to read, and the list stays empty.
    if (Zapytanie.Active()) {
        for (Zapytanie.First(); !Zapytanie.Eof(); Zapytanie.Next())
            wiersze.emplace_back(Zapytanie.Fields(0).AsInteger(), Decimal::FromDouble(Zapytanie.Fields(1).AsFloat(), 6));
        Zapytanie.Close();
    }
    return wiersze;
}

std::string AuxiliaryRecordDictionariesText()
{
    TQelParamList t;
    // The codes written here are the ones compared with TYP and POBIERANIE above, so a code
    // changed in one place must change in the other.
    t.WriteAsString("RodzajeEwidencjiPomocniczej", "M", "Miesięczna");
    t.WriteAsString("RodzajeEwidencjiPomocniczej", "S", "Stała");
    t.WriteAsString("PobieranieEwidencjiPomocniczej", "E", "Z wprowadzonej ewidencji");
    t.WriteAsString("PobieranieEwidencjiPomocniczej", "B", "Z bazy danych wyrażeniem SQL");
    t.WriteAsString("PobieranieEwidencjiPomocniczej", "/", "Z ewidencji lub bazy, gdy ewidencji brak");
    return t.ParamText();
}

} // namespace qel
