/*
 * Reads employment versions from the table ANGAZE and builds SQL conditions that callers put into
 * their own statements. The look-ups run on a query object lent by the caller and replace whatever
 * it held. The condition builders touch no database: they return text with positional question
 * marks and a parameter list in the same order. Periods are computed by reading versions in
 * ascending order, taking the start from the first and the end from the last. A date of 0 stands
 * for an empty database field throughout.
 */
#include "dAngaze.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"

#include <cctype>

namespace qel {

namespace {

// An alias of the caller's own list: a plain name, nothing that could change
// the statement.
const std::string& Alias(const std::string& alias)
{
    // The alias is pasted into the SQL text and cannot be bound as a parameter, so it has to begin
    // with a letter or underscore and go on with letters, digits or underscores. "A1" passes;
    // "1A", "A.B" and an empty alias throw.
    bool poprawny = !alias.empty() && (std::isalpha(static_cast<unsigned char>(alias[0])) || alias[0] == '_');
    for (char z : alias)
        poprawny = poprawny && (std::isalnum(static_cast<unsigned char>(z)) || z == '_');
    if (!poprawny)
        throw Error("Nieprawidłowy alias tabeli: " + alias);
    return alias;
}

// Turns a null date into 0 and drops the time of day, so that dates can be compared as whole days.
TDateTime DataPola(TQelClientDataSet& q, const char* pole)
{
    DataSetField& f = q.FieldByName(pole);
    return f.IsNull() ? 0 : DateOf(f.AsDateTime());
}

// Title prefixes: 1 employment contracts, 2 civil contracts, 3 any other.
std::string Tytul(int rodzaj, const std::string& a)
{
    // Without COALESCE a null title would make both tests null, and NOT null is still not true, so
    // such an employment would drop out of kind 3.
    const std::string kod = "COALESCE(" + a + ".KOD_TYT_UBEZP, '')";
    const std::string umowa = "(" + kod + " STARTING WITH '01' OR " + kod + " STARTING WITH '12')";
    const std::string cywilna = "(" + kod + " STARTING WITH '04')";
    if (rodzaj == 1)
        return umowa;
    if (rodzaj == 2)
        return cywilna;
    return "(NOT " + umowa + " AND NOT " + cywilna + ")";
}

// Of each person the current employment of the titles, or, without one, the
// one that ended last.
std::string Biezacy(int rodzaj, const std::string& a)
{
    // The inner selects use the alias X and repeat the title test on it, so an open civil contract
    // does not hide an ended employment contract of the same person. If several employments end on
    // the same latest day, they are all selected.
    return "(" + Tytul(rodzaj, a) + " AND (" + a + ".KON_ANGAZU IS NULL OR (NOT EXISTS (SELECT 1 FROM ANGAZE X WHERE "
           "X.OSOBA = " + a + ".OSOBA AND X.KON_ANGAZU IS NULL AND " + Tytul(rodzaj, "X") + ") AND " + a +
           ".KON_ANGAZU = (SELECT MAX(X.KON_ANGAZU) FROM ANGAZE X WHERE X.OSOBA = " + a + ".OSOBA AND " +
           Tytul(rodzaj, "X") + "))))";
}

// Not ended before the day: no end and no fixed-term end, or no end and a
// fixed-term end on or after the day, or an end on or after the day.
void NieZakonczony(const std::string& a, TDateTime dzien, WarunekAngazy& w)
{
    // Adds two question marks to the text and two values to the list. The marks are bound by
    // position, so a caller must have stored the parameters of its earlier text before calling
    // this.
    w.Tekst += "((" + a + ".KON_ANGAZU IS NULL AND " + a + ".DO_DNIA IS NULL) OR (" + a + ".KON_ANGAZU IS NULL AND " +
               a + ".DO_DNIA >= ?) OR " + a + ".KON_ANGAZU >= ?)";
    w.Parametry.push_back(Variant::FromDateTime(DateOf(dzien)));
    w.Parametry.push_back(Variant::FromDateTime(DateOf(dzien)));
}

// The dates of one employment version, with 0 for a null field.
struct Wersja {
    TDateTime PoczAngazu = 0, KonAngazu = 0, DoDnia = 0;
    std::string NaCzas;
};

// Loads the versions into memory and closes the query, so the caller can use it again at once. The
// SQL must select the columns of kKolumny; numery, when given, receives the version numbers at the
// same indexes as the result.
std::vector<Wersja> Wersje(TQelClientDataSet& q, const std::string& sql, const std::vector<Variant>& parametry,
                           std::vector<int>* numery = nullptr)
{
    std::vector<Wersja> w;
    q.Close();
    q.CommandText = sql;
    q.Params = parametry;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        w.push_back({DataPola(q, "POCZ_ANGAZU"), DataPola(q, "KON_ANGAZU"), DataPola(q, "DO_DNIA"),
                     TrimmedText(q, "NA_CZAS")});
        if (numery)
            numery->push_back(static_cast<int>(q.FieldByName("WERSJA").AsInteger()));
    }
    q.Close();
    return w;
}

// The end of the period by the last version: its end, or its fixed-term end.
void PrzytnijKoniec(const Wersja& ostatnia, TDateTime& do_)
{
    // Only ever shortens the period. A real end takes precedence, and the fixed-term day counts
    // only when there is no real end and the kind of term is a fixed one. With do_ = 31 March, no
    // end and a fixed-term day of 20 March, do_ becomes 20 March.
    const bool naCzas = NaCzasOkreslony(ostatnia.NaCzas);
    if (ostatnia.KonAngazu != 0 && ostatnia.KonAngazu < do_)
        do_ = ostatnia.KonAngazu;
    else if (ostatnia.KonAngazu == 0 && naCzas && ostatnia.DoDnia != 0 && ostatnia.DoDnia < do_)
        do_ = ostatnia.DoDnia;
}

constexpr const char* kKolumny = "SELECT WERSJA, POCZ_ANGAZU, KON_ANGAZU, DO_DNIA, NA_CZAS FROM ANGAZE WHERE KLUCZ = ?";

} // namespace

bool NaCzasOkreslony(const std::string& naCzas)
{
    const std::string n = Trim(naCzas);
    // The search accepts "O", "P" and "OP" but not "PO". The empty text needs its own test because
    // find reports it at position 0.
    return !n.empty() && std::string("OP").find(n) != std::string::npos;
}

TDateTime PoczatekPracy(TQelClientDataSet& query, std::int64_t angaz)
{
    const Variant v = FirstValue(query, "SELECT POCZ_PRACY FROM ANGAZE WHERE KLUCZ = ? AND WERSJA = 1", {Variant(angaz)});
    return v.IsNull() ? 0 : DateOf(v.AsDateTime());
}

// The first alias is checked for every status, even when the text does not use it; the second only
// for status 6. Statuses 6 and 8 ignore the dates, and an unknown status returns an empty text,
// which a caller must not join with AND.
WarunekAngazy WarunekStatusuAngazu(int status, const std::string& aliasAngaze, const std::string& aliasOsoby,
                                   TDateTime od, TDateTime do_)
{
    const std::string& a = Alias(aliasAngaze);
    WarunekAngazy w;
    const Variant pierwszy = Variant::FromDateTime(DateOf(od)), ostatni = Variant::FromDateTime(DateOf(do_));
    switch (status) {
    case 1:
        // Started by the first day and not over before it. The parameter for the start goes in
        // first because its question mark comes first in the text.
        w.Tekst = "(" + a + ".POCZ_ANGAZU <= ? AND ";
        w.Parametry = {pierwszy};
        NieZakonczony(a, od, w);
        w.Tekst += ")";
        break;
    case 2:
        w.Tekst = "(" + a + ".WERSJA = 1 AND " + a + ".POCZ_ANGAZU BETWEEN ? AND ?)";
        w.Parametry = {pierwszy, ostatni};
        break;
    case 3:
        // The first branch takes a version whose end is also the end of work, so a version that
        // was merely replaced by the next one does not count as leaving. The second takes an open
        // version by its fixed-term day.
        w.Tekst = "((" + a + ".KON_ANGAZU = " + a + ".KON_PRACY AND " + a + ".KON_ANGAZU BETWEEN ? AND ?) OR (" + a +
                  ".KON_ANGAZU IS NULL AND " + a + ".DO_DNIA BETWEEN ? AND ?))";
        w.Parametry = {pierwszy, ostatni, pierwszy, ostatni};
        break;
    case 4:
    case 5:
    case 7:
        // Two periods overlap when one starts by the last day of the other and does not end before
        // its first day. Hence the start is compared with ostatni and the end with od.
        w.Tekst = "(" + a + ".POCZ_ANGAZU <= ? AND ";
        w.Parametry = {ostatni};
        NieZakonczony(a, od, w);
        // Status 5 narrows the overlap to title kind 1 and status 7 to kind 2. Biezacy adds no
        // question marks, so the parameter list stays as it is.
        if (status != 4)
            w.Tekst += " AND " + Biezacy(status == 5 ? 1 : 2, a);
        w.Tekst += ")";
        break;
    case 6: {
        const std::string& o = Alias(aliasOsoby);
        w.Tekst = "(COALESCE(" + o + ".CZYUZYTKOWNIK, '') <> 'T' OR EXISTS (SELECT 1 FROM ANGAZE X WHERE X.OSOBA = " +
                  o + ".KLUCZ))";
        break;
    }
    case 8:
        w.Tekst = Biezacy(3, a);
        break;
    default:
        break;
    }
    return w;
}

WarunekAngazy WarunekRodzajuUmowy(int rodzaj, const std::string& aliasAngaze)
{
    const std::string& a = Alias(aliasAngaze);
    if (rodzaj < 1 || rodzaj > 3)
        return {};
    return {Biezacy(rodzaj, a), {}};
}

// With a first version from 11 March and a last one ending on 20 March, the result for March is 11
// to 20 March. Gaps between versions are not looked at. The output dates are set in every case
// that returns, also with false.
bool OkresAngazuWMiesiacu(TQelClientDataSet& query, std::int64_t angaz, int wersja, int rok, int miesiac,
                          TDateTime& od, TDateTime& do_)
{
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    const TDateTime ostatni = pierwszy + DaysInMonth(rok, miesiac) - 1;
    od = pierwszy;
    do_ = ostatni;
    std::string sql = std::string(kKolumny) + " AND POCZ_ANGAZU <= ? AND (KON_ANGAZU IS NULL OR KON_ANGAZU >= ?)";
    std::vector<Variant> parametry;
    parametry.reserve(4);
    parametry.emplace_back(angaz);
    parametry.push_back(Variant::FromDateTime(ostatni));
    parametry.push_back(Variant::FromDateTime(pierwszy));
    if (wersja > 0) {
        sql += " AND WERSJA = ?";
        parametry.emplace_back(static_cast<std::int64_t>(wersja));
    }
    const std::vector<Wersja> w = Wersje(query, sql + " ORDER BY WERSJA", parametry);
    if (w.empty())
        return false;
    if (w.front().PoczAngazu > od)
        od = w.front().PoczAngazu;
    PrzytnijKoniec(w.back(), do_);
    // The SQL tests only KON_ANGAZU, so an open version whose fixed-term day passed earlier still
    // comes back. A term that ended on 31 January, asked about for March, gives an end before the
    // start and is reported as not covered.
    if (od > do_) {
        od = pierwszy;
        do_ = ostatni;
        return false;
    }
    return true;
}

// Both dates go in as the wanted period and come out narrowed. They stay unchanged when the
// employment has no versions, and unlike the monthly look-up nothing signals an end that falls
// before the start.
void OkresAngazu(TQelClientDataSet& query, std::int64_t angaz, TDateTime& od, TDateTime& do_)
{
    std::vector<int> numery;
    const std::vector<Wersja> w = Wersje(query, std::string(kKolumny) + " ORDER BY WERSJA", {Variant(angaz)}, &numery);
    if (w.empty())
        return;
    // Only version 1 marks the start of the employment. If the lowest stored number is higher, its
    // date is just that of a change and must not cut the period.
    if (numery.front() == 1 && w.front().PoczAngazu > od)
        od = w.front().PoczAngazu;
    PrzytnijKoniec(w.back(), do_);
}

double EtatAngazu(TQelClientDataSet& query, std::int64_t angaz, bool najwczesniejsza, TDateTime data)
{
    // Besides the fraction it reports whether a row was found, since 0 alone could also come from
    // a zero denominator. A row with 3 and 4 gives 0.75.
    auto etat = [&](const std::string& sql, TDateTime dzien, bool& jest) {
        query.Close();
        query.CommandText = sql;
        query.Params = {Variant(angaz), Variant::FromDateTime(DateOf(dzien))};
        query.Open();
        jest = !query.IsEmpty();
        double wynik = 0;
        if (jest) {
            const std::int64_t mianownik = query.FieldByName("ETAT_MIAN").AsInteger();
            wynik = mianownik > 0 ? static_cast<double>(query.FieldByName("ETAT_LICZ").AsInteger()) / mianownik : 0;
        }
        query.Close();
        return wynik;
    };
    bool jest = false;
    const double wynik = etat("SELECT FIRST 1 ETAT_LICZ, ETAT_MIAN FROM ANGAZE WHERE KLUCZ = ? AND POCZ_ANGAZU <= ? "
                              "ORDER BY WERSJA DESC",
                              data, jest);
    if (jest || !najwczesniejsza)
        return wynik;
    int r = 0, m = 0, d = 0;
    DecodeDate(data, r, m, d);
    // Looks up to the last day of the month in ascending order. For the 1st, an employment
    // starting on the 10th has no version yet, and this finds the one from the 10th.
    return etat("SELECT FIRST 1 ETAT_LICZ, ETAT_MIAN FROM ANGAZE WHERE KLUCZ = ? AND POCZ_ANGAZU <= ? ORDER BY WERSJA",
                EncodeDate(r, m, DaysInMonth(r, m)), jest);
}

// The upper bound is the first day of the next month and is excluded, so work starting late on the
// last day still counts.
bool SaGodzinyPracy(TQelClientDataSet& query, std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    return RowExists(query, "SELECT FIRST 1 1 FROM GODZ_PRACY WHERE OSOBA = ? AND ANGAZ = ? AND DATA_OD >= ? "
                            "AND DATA_OD < ?",
                     {Variant(osoba), Variant(angaz), Variant::FromDateTime(pierwszy),
                      Variant::FromDateTime(pierwszy + DaysInMonth(rok, miesiac))});
}

// The definition is joined with LEFT JOIN, so a list without one keeps its number and date with a
// blank name. A key without a row gives an empty text.
std::string OpisListyPlac(TQelClientDataSet& query, std::int64_t lista)
{
    if (lista <= 0)
        return {};
    query.Close();
    query.CommandText = "SELECT D.NAZWA, N.NUMER, N.DATA_LISTY FROM LISTY_PLAC L "
                        "JOIN NAGLOWKI_LIST_PLAC N ON N.KLUCZ = L.NAGLOWEK_LISTY_PLAC "
                        "LEFT JOIN DEF_LIST_PLAC D ON D.KLUCZ = N.DEF_LIST_PLAC AND D.WERSJA = N.WERSJA "
                        "WHERE L.KLUCZ = ?";
    query.Params = {Variant(lista)};
    query.Open();
    std::string opis;
    if (!query.IsEmpty())
        opis = TrimmedText(query, "NAZWA") + " nr " + TrimmedText(query, "NUMER") + " z " +
               (query.FieldByName("DATA_LISTY").IsNull()
                    ? std::string()
                    : FormatDateTime("yyyy-mm-dd", query.FieldByName("DATA_LISTY").AsDateTime()));
    query.Close();
    return opis;
}

} // namespace qel
