// The slot lists of a duty and of a device, the duty list with its fill
// level and the weekly roster patterns.
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelText.h"

#include <cstdio>
#include <iterator>

namespace qel {

namespace {

// Items of a separated list, trimmed, empty ones dropped.
std::vector<std::string> Pozycje(const std::string& lista, const char* separator)
{
    // A text such as "A; ;B" gives A and B. A blank text gives no items, which the duty list takes
    // as a condition not asked for.
    std::vector<std::string> out;
    for (const std::string& p : SplitString(lista, separator))
        if (!Trim(p).empty())
            out.push_back(Trim(p));
    return out;
}

// "(?, ?, ...)" for the items, each bound as a parameter.
std::string Lista(const std::vector<Variant>& wartosci, std::vector<Variant>& params)
{
    // Two items give "(?, ?)". The values join params at the moment of the call, so call it just
    // where its text is appended to the statement. An empty list would give "()", which is not
    // valid SQL; the callers test for that first.
    std::string sql = "(";
    for (std::size_t i = 0; i < wartosci.size(); ++i) {
        sql += i ? ", ?" : "?";
        params.push_back(wartosci[i]);
    }
    return sql + ")";
}

// A list of numbers (keys, weekdays): an item that is not a whole number is
// refused, so the list can never change the statement.
std::vector<Variant> Liczby(const std::string& lista)
{
    std::vector<Variant> out;
    for (const std::string& p : Pozycje(lista, ",")) {
        long long v = 0;
        if (!TryParseInteger(p, v))
            throw Error("Niepoprawna pozycja listy : " + p);
        out.emplace_back(static_cast<std::int64_t>(v));
    }
    return out;
}

// A list of duty types: an item longer than a type is refused.
std::vector<Variant> Typy(const std::string& lista)
{
    std::vector<Variant> out;
    // Types are separated by semicolons, while the number lists use commas.
    for (const std::string& p : Pozycje(lista, ";")) {
        // The limit counts bytes and equals the width of TYP_DYZURU in the duty list.
        if (p.size() > 5)
            throw Error("Niepoprawna pozycja listy : " + p);
        out.emplace_back(p);
    }
    return out;
}

// The covering absence of the duty's person (the rule of the first-free
// search), the latest of them when several cover it.
std::string NieobecnoscSql(int rodzaj)
{
    // The subquery refers to the outer D row and yields at most one key, so the LEFT JOIN on it
    // never repeats a duty. The start compares with its time, the end by date alone: an absence
    // ending on the 10th at 00:00 still covers a duty at 14:00 that day, but one starting at noon
    // does not cover a duty from 8:00.
    std::string sql = "(SELECT FIRST 1 N.KLUCZ FROM NIEOBECNOSCI N JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP "
                      "WHERE N.OSOBA = D.OSOBA AND N.POCZATEK <= D.DATA_OD "
                      "AND CAST(N.KONIEC AS DATE) >= CAST(D.DATA_OD AS DATE)";
    // The indicator decides which ANGAZ the absence must carry: the duty's own, one above 0, or 0.
    // Any other value accepts them all.
    switch (rodzaj) {
    case 0: sql += " AND N.ANGAZ = D.ANGAZ"; break;
    case 1: sql += " AND N.ANGAZ > 0"; break;
    case 2: sql += " AND N.ANGAZ = 0"; break;
    default: break;
    }
    // The key settles ties between absences with the same start, so repeated runs pick the same
    // one.
    return sql + " ORDER BY N.POCZATEK DESC, N.KLUCZ DESC)";
}

// The bookings of the duties of the period counted in one pass, grouped by
// duty: waiting ones (not cancelled) and served ones, each with the latest
// booked time. The period condition over DP comes in.
std::string RezerwacjeSql(const std::string& okres)
{
    // An empty ANULOWANO counts as not cancelled. A cancelled order in state D adds 0 to both
    // counts: three orders in D, one of them cancelled, and one in O give 2 waiting and 1 served.
    const char* czeka = "Z.STAN = 'D' AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO <> 'T')";
    const char* obsluzony = "Z.STAN IN ('O', 'W')";
    // Each order is one row here (a duty joins its own orders only), so
    // counting rows counts distinct orders. "+ 0" keeps the duties of the
    // period leading, each reaching its orders through the duty index.
    return std::string("SELECT Z.DYZUR, SUM(IIF(") + czeka + ", 1, 0)) AS PACJENCIOCZEKUJACY, " +
           "MAX(IIF(" + czeka + ", Z.NA_KIEDY, NULL)) AS OSTATNIOCZEKUJACY, SUM(IIF(" + obsluzony +
           ", 1, 0)) AS PACJENCIOBSLUZENI, MAX(IIF(" + obsluzony + ", Z.NA_KIEDY, NULL)) AS OSTATNIOBSLUZONY " +
           "FROM DYZUR DP JOIN ZLECENIA Z ON Z.DYZUR = DP.KLUCZ + 0 WHERE Z.STAN IN ('D', 'O', 'W')" + okres +
           " GROUP BY Z.DYZUR";
}

// The order is relied on: DopiszDyzur treats even positions as counts and odd ones as times, and
// the arrays in rezerwacje_ hold the values in the same sequence.
const char* const kPolaRezerwacji[] = {"PACJENCIOCZEKUJACY", "OSTATNIOCZEKUJACY", "PACJENCIOBSLUZENI",
                                       "OSTATNIOBSLUZONY"};

// Orders a roster printout may be sorted by.
const char* const kPorzadkiGrafikow[] = {"OS.NAZWISKO", "OS.IMIE", "TT.NAZWA", "GR.NAZWA", "ZK.NAZWA",
                                         "DD.DZIEN", "DD.GODZ_OD", "DD.TYP_DYZURU", "DD.ZAKLAD", "OG.OSOBA"};

// Column names cannot be bound as parameters, so this text goes into the statement itself.
// Therefore it is rebuilt from words that match the permitted list: "os.nazwisko desc, dd.dzien"
// becomes "OS.NAZWISKO DESC, DD.DZIEN", and anything else raises an error.
std::string PorzadekGrafikow(const std::string& zadany)
{
    if (Trim(zadany).empty())
        return "OS.Nazwisko, OS.Imie, TT.Nazwa, DD.Dzien, DD.Godz_od";
    std::string out;
    for (const std::string& p : SplitString(zadany, ",")) {
        std::vector<std::string> slowa = Pozycje(UpperCase(p), " ");
        // One column with an optional direction. The size tests come first because slowa[1] exists
        // only with two words; an item with no words is refused as well.
        bool dobre = !slowa.empty() && slowa.size() <= 2 &&
                     (slowa.size() == 1 || slowa[1] == "ASC" || slowa[1] == "DESC");
        if (dobre) {
            dobre = false;
            for (const char* k : kPorzadkiGrafikow)
                dobre = dobre || slowa[0] == k;
        }
        if (!dobre)
            throw Error("Niedozwolony porządek grafików : " + Trim(p));
        out += (out.empty() ? "" : ", ") + slowa[0] + (slowa.size() == 2 ? " " + slowa[1] : "");
    }
    return out;
}

} // namespace

// --- Slot lists ------------------------------------------------------------------

std::vector<TRezerwacjaGodziny> TdmGrafiki::Rezerwacje(const std::string& sql, const std::vector<Variant>& params)
{
    // The statement must name its columns ZLECENIE and CZAS and sort by time, since
    // UlozGodzinyDyzuru expects the bookings in time order. It runs on the shared query_, so a
    // caller must have finished reading any earlier result there.
    std::vector<TRezerwacjaGodziny> out;
    query_.Close();
    query_.CommandText = sql;
    query_.Params = params;
    query_.Open();
    DataSetField& zlecenie = query_.FieldByName("ZLECENIE");
    DataSetField& czas = query_.FieldByName("CZAS");
    // A booking without a time is kept and gets time 0, which is midnight.
    for (query_.First(); !query_.Eof(); query_.Next())
        out.push_back({zlecenie.AsInteger(), czas.IsNull() ? 0 : czas.AsDateTime()});
    query_.Close();
    return out;
}

int TdmGrafiki::PobierzListeZlecenDyzuru(TListaGodzin& lista, TDateTime /*ADate*/, TDateTime AStartHour,
                                         TDateTime AEndHour, std::int64_t ADutyNumber, int ALimitW, int AJednorazowo,
                                         int AStart, bool SumowanieZlecen, bool uzupelniajDoKompletu)
{
    if (ADutyNumber <= 0)
        return 0;
    // Orders in state D or W take places here, while one in state O does not. The duty list counts
    // state O as well, so its total can differ from the bookings in these slots. Orders with
    // POZAGRAFIKIEM set are left out.
    const auto rezerwacje = Rezerwacje(
        "SELECT KLUCZ AS ZLECENIE, NA_KIEDY AS CZAS FROM ZLECENIA WHERE DYZUR = ? AND STAN IN ('D', 'W') "
        "AND POZAGRAFIKIEM IS NULL AND (ANULOWANO IS NULL OR ANULOWANO = 'N') ORDER BY NA_KIEDY, KLUCZ",
        {Variant(ADutyNumber)});
    // Jednostki and Aparat keep their defaults of 1 and 0, which mark the list as a duty's and not
    // a device's.
    TUkladGodzin u;
    u.Od = AStartHour;
    u.Do = AEndHour;
    u.LimitW = ALimitW;
    u.Jednorazowo = AJednorazowo;
    u.Start = AStart;
    u.Sumowanie = SumowanieZlecen;
    u.Uzupelniaj = uzupelniajDoKompletu;
    return UlozGodzinyDyzuru(rezerwacje, u, lista);
}

int TdmGrafiki::PobierzListeZlecenAparatu(std::int64_t AAparat, TListaGodzin& lista, TDateTime ADate,
                                          TDateTime AStartHour, TDateTime AEndHour, std::int64_t ADutyNumber,
                                          int ALimitW, int AJednorazowo, int AIlosc, int AStart, bool SumowanieZlecen,
                                          bool uzupelniajDoKompletu)
{
    if (ADutyNumber <= 0)
        return 0;
    // The times come from the device's own reservation (DATA_OD), not from NA_KIEDY of the order.
    // The order is joined to check its state and cancellation.
    const auto rezerwacje = Rezerwacje(
        "SELECT R.ZLECENIE, R.DATA_OD AS CZAS FROM REZERWACJE_APARATURY R JOIN ZLECENIA Z ON Z.KLUCZ = R.ZLECENIE "
        "WHERE R.APARAT = ? AND R.DYZUR = ? AND Z.STAN IN ('D', 'W') "
        "AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO = 'N') ORDER BY R.DATA_OD, R.KLUCZ",
        {Variant(AAparat), Variant(ADutyNumber)});
    // The device's units are those it has less those excluded on ADate: 3 units with 1 excluded
    // leave 2. This is why ADate matters here, although the duty's method ignores it.
    TUkladGodzin u;
    u.Od = AStartHour;
    u.Do = AEndHour;
    u.LimitW = ALimitW;
    u.Jednorazowo = AJednorazowo;
    // The units in use that day, by the capacity rule never below none.
    u.Jednostki = AIlosc - WylaczoneJednostki(AAparat, ADate);
    u.Start = AStart;
    u.Aparat = AAparat;
    u.Sumowanie = SumowanieZlecen;
    u.Uzupelniaj = uzupelniajDoKompletu;
    return UlozGodzinyDyzuru(rezerwacje, u, lista);
}

void TdmGrafiki::UtworzGodzinyDyzurow()
{
    // Defines the fields alone; the dataset itself is created by the first refill, so the fields
    // have to be defined before that.
    GodzinyDyzurow.Name = "GodzinyDyzurow";
    GodzinyDyzurow.AddField("Godzina", TFieldType::ftString, 5);
    for (const char* name : {"Zlecenie", "ilZlecen", "Lp", "Jednorazowo", "lp_start"})
        GodzinyDyzurow.AddField(name, TFieldType::ftInteger);
}

int TdmGrafiki::PobierzListeZlecenDyzuru(std::int64_t ADutyNumber, bool ATylkoWolne)
{
    if (!GodzinyDyzurow.Active())
        GodzinyDyzurow.CreateDataSet();
    GodzinyDyzurow.SetLogChanges(false);
    // Emptied before the duty is looked up, so an unknown key leaves an empty list and not the
    // slots of the previous duty.
    GodzinyDyzurow.EmptyDataSet();
    query_.Close();
    query_.CommandText = "SELECT DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, LP_START FROM DYZUR WHERE KLUCZ = ?";
    query_.Params = {Variant(ADutyNumber)};
    query_.Open();
    if (query_.IsEmpty()) {
        query_.Close();
        return 0;
    }
    const TDateTime od = query_.FieldByName("DATA_OD").AsDateTime();
    // A duty without an end is taken as ending when it starts.
    const TDateTime doKiedy = query_.FieldByName("DATA_DO").IsNull() ? od : query_.FieldByName("DATA_DO").AsDateTime();
    const int limit = static_cast<int>(query_.FieldByName("LIMIT_W").AsInteger());
    const int jednorazowo = static_cast<int>(query_.FieldByName("JEDNORAZOWO").AsInteger());
    const int start = static_cast<int>(query_.FieldByName("LP_START").AsInteger());
    // The values are copied out before this point because the call below reads the bookings
    // through the same query_.
    query_.Close();
    TListaGodzin lista;
    // Summing puts bookings of one time on one line, so the line's count can be compared with its
    // places below. The free places it returns are not needed; this method reports rows written.
    PobierzListeZlecenDyzuru(lista, DateOf(od), TimeOf(od), TimeOf(doKiedy), ADutyNumber, limit, jednorazowo, start,
                             true, false);
    int wiersze = 0;
    for (const auto& g : lista) {
        // With 2 places, a slot holding 2 bookings, or 3 when overbooked, is skipped, and one
        // holding 1 stays.
        if (ATylkoWolne && g->ilZlecen >= g->jednorazowo)
            continue;
        GodzinyDyzurow.Append();
        GodzinyDyzurow.FieldByName("Godzina").SetAsString(FormatDateTime("HH:nn", g->godzina));
        GodzinyDyzurow.FieldByName("Zlecenie").SetAsInteger(g->Zlecenie);
        GodzinyDyzurow.FieldByName("ilZlecen").SetAsInteger(g->ilZlecen);
        GodzinyDyzurow.FieldByName("Lp").SetAsInteger(g->lp);
        GodzinyDyzurow.FieldByName("Jednorazowo").SetAsInteger(g->jednorazowo);
        GodzinyDyzurow.FieldByName("lp_start").SetAsInteger(g->lp_start);
        GodzinyDyzurow.Post();
        ++wiersze;
    }
    GodzinyDyzurow.First();
    return wiersze;
}

// --- Duty list ---------------------------------------------------------------------

void TdmGrafiki::UtworzWykazDyzorow()
{
    WykazDyzorow.Name = "WykazDyzorow";
    // The fill text is aligned with leading blanks.
    WykazDyzorow.DisableStringTrim = true;
    // Fields are not required, have no size and no display format unless the call says otherwise.
    auto pole = [this](const char* name, TFieldType type, int size = 0, bool required = false,
                       const char* format = "") {
        TQelFieldDef def;
        def.Name = name;
        def.DataType = type;
        def.Size = size;
        def.Required = required;
        def.DisplayFormat = format;
        WykazDyzorow.AddFieldDef(def);
    };
    using F = TFieldType;
    // The fields down to WPortalu, apart from the four booking fields, take the columns of the
    // same name from the query in WykazGrafikowOtworz. A name that differs between the two is
    // skipped without an error and the field stays empty.
    pole("KLUCZ", F::ftInteger);
    pole("OSOBA", F::ftInteger);
    pole("ANGAZ", F::ftInteger, 0, true);
    pole("ZAKLAD", F::ftInteger);
    pole("BUDYNEK", F::ftString, 5);
    pole("LOKAL", F::ftString, 5);
    pole("BLOKUJREZERWACJE", F::ftString, 1);
    pole("TYP_DYZURU", F::ftString, 5);
    pole("DATA_OD", F::ftDateTime, 0, true);
    pole("DATA_DO", F::ftDateTime);
    pole("LIMIT_W", F::ftInteger);
    pole("JEDNORAZOWO", F::ftInteger);
    pole("LP_START", F::ftInteger);
    pole("KLUCZZAKLADU", F::ftInteger, 0, true);
    pole("OPISZAKLADU", F::ftString, 100);
    pole("GRUPAZAKLADU", F::ftString, 1);
    pole("KOLEJKI_OCZ", F::ftString, 1);
    pole("MODULOBSLUGI", F::ftString, 1);
    pole("OPISOSOBY", F::ftString, 71);
    // Required, so the query turns a missing type name into an empty text with COALESCE.
    pole("OPIS_TYPU_DYZURU", F::ftString, 40, true);
    pole("KOD_PRACY", F::ftString, 5);
    pole("KOLOR", F::ftInteger);
    pole("KLUCZ_NIEOBECNOSCI", F::ftInteger);
    pole("TYP_NIEOBECNOSCI", F::ftString, 5);
    pole("OPIS_TYPU_NIEOBECNOSCI", F::ftString, 40);
    pole("KOD_NIEOBECNOSCI", F::ftString, 5);
    pole("TYP_SWIETA", F::ftString, 1);
    pole("NAZWA_SWIETA", F::ftString, 40);
    // These four must keep the names in kPolaRezerwacji, through which they are read from the
    // counting query and written to the list.
    pole("PACJENCIOCZEKUJACY", F::ftInteger);
    pole("OSTATNIOCZEKUJACY", F::ftDateTime);
    pole("PACJENCIOBSLUZENI", F::ftInteger);
    pole("OSTATNIOBSLUZONY", F::ftDateTime);
    pole("DNIBEZKOLEJKI", F::ftInteger);
    pole("ZnanyLekarz", F::ftInteger);
    pole("WPortalu", F::ftInteger);
    // From here on the fields have no column in the query; DopiszDyzur works them out for each
    // row.
    pole("Data", F::ftDate);
    pole("Godz", F::ftTime, 0, false, "HH:nn");
    pole("Godz_do", F::ftTime, 0, false, "HH:nn");
    pole("Godz_od_do", F::ftString, 15);
    // A length held as a time, that is, as a fraction of a day: 8:00 to 14:30 shows as 06:30.
    pole("Ilosc_godz", F::ftTime, 0, false, "HH:nn");
    pole("Dzien_miesiaca", F::ftInteger);
    pole("Dzien_tygodnia", F::ftInteger);
    pole("Nazwa_dnia", F::ftString, 15);
    pole("Opis_dnia", F::ftString, 30);
    pole("PacjenciOgolem", F::ftInteger);
    pole("NormaPacjentow", F::ftInteger);
    pole("Zlecenia", F::ftString, 15);
    pole("Opis_dyzuru", F::ftString, 30);
    pole("Komplet", F::ftString, 1);
    pole("Uwagi", F::ftString, 50);
}

bool TdmGrafiki::WOknieGodzin(TDateTime od, TDateTime doKiedy) const
{
    if (!warunekGodzin_)
        return true;
    // The duty must overlap the window by more than a touch, and the 1 ms margin absorbs rounding
    // of the times. For a window of 8:00 to 12:00, a duty of 11:00 to 13:00 is listed, while 7:00
    // to 8:00 and 12:00 to 16:00 are not.
    return MsDnia(doKiedy) > MsDnia(godzinaOd_) + 1 && MsDnia(od) < MsDnia(godzinaDo_) - 1;
}

// Builds the conditions and their values side by side, counts the bookings of the period into
// rezerwacje_, then runs the list query and lets DopiszDyzur add the rows that pass the hour
// window. Conditions given together all apply. Parameters are positional, so each condition with a
// question mark must push its value before the next one is added.
void TdmGrafiki::WykazGrafikowOtworz(const TQelOpenDataObject& o)
{
    // Has to come before the SQL is built, which depends on rodzajGrafiku_ and
    // rodzajNieobecnosci_; both start at -1.
    ReadIndicators();
    if (!WykazDyzorow.Active()) {
        WykazDyzorow.CreateDataSet();
        qel::UstawFormatDaty(WykazDyzorow, FormatDaty);
    }
    WykazDyzorow.SetLogChanges(false);
    WykazDyzorow.EmptyDataSet();
    // Kept in members because WOknieGodzin tests them for every row read further down.
    warunekGodzin_ = o.BoolOf("WarunekGodzinGrafiku");
    godzinaOd_ = o.DateTimeOf("GodzinaOdGrafiku");
    godzinaDo_ = o.DateTimeOf("GodzinaDoGrafiku");

    std::vector<Variant> params;
    std::string w = "(OS.AKTYWNA IS NULL OR TRIM(OS.AKTYWNA) IN ('', 'T'))";
    // The period bounds the duties and, before them, their bookings' count.
    std::string okresRezerwacji;
    std::vector<Variant> paramsRezerwacji;
    // Adds the same bounds to both statements, so the counts cover the listed duties. The upper
    // bound is the midnight after the last day: an end of 10 May becomes "before 11 May 00:00",
    // which keeps a duty at 14:00 on the 10th. A date of 0 leaves that side open.
    auto okres = [&](TDateTime od, TDateTime doKiedy) {
        if (od != 0) {
            w += " AND D.DATA_OD >= ?";
            okresRezerwacji += " AND DP.DATA_OD >= ?";
            params.push_back(Variant::FromDateTime(DateOf(od)));
            paramsRezerwacji.push_back(params.back());
        }
        if (doKiedy != 0) {
            w += " AND D.DATA_OD < ?";
            okresRezerwacji += " AND DP.DATA_OD < ?";
            params.push_back(Variant::FromDateTime(DateOf(doKiedy) + 1));
            paramsRezerwacji.push_back(params.back());
        }
    };
    // The printout carries its period in fields of its own. Its kind 0, 1 or 2 selects unit group
    // P, D or Z; another value sets no group here.
    if (o.BoolOf("WydrukGrafikowLekarzy")) {
        okres(o.DateTimeOf("data_pocz"), o.DateTimeOf("data_kon"));
        static const char* const kGrupy[] = {"P", "D", "Z"};
        const std::int64_t rodzaj = o.IntOf("RodzajDozodoruGafiku");
        if (rodzaj >= 0 && rodzaj <= 2) {
            w += " AND ZK.GRUPA = ?";
            params.emplace_back(std::string(kGrupy[rodzaj]));
        }
        // 1 lists duties without a covering absence, 2 those with one, and other values list both.
        const std::int64_t obecnosc = o.IntOf("ObecnoscNaDyzurze");
        if (obecnosc == 1)
            w += " AND N.KLUCZ IS NULL";
        else if (obecnosc == 2)
            w += " AND N.KLUCZ IS NOT NULL";
    } else
        okres(o.DateTimeOf("PoczTygodniaGrafiku"), o.DateTimeOf("KonTygodniaGrafiku"));
    if (const std::string typ = o.TextOf("TypDyzuruGrafiku"); !typ.empty()) {
        w += " AND D.TYP_DYZURU = ?";
        params.emplace_back(typ);
    }
    if (const auto typy = Typy(o.TextOf("WykazTypowDyzuru")); !typy.empty())
        w += " AND D.TYP_DYZURU IN " + Lista(typy, params);
    if (const std::string spec = o.TextOf("SpecjalnoscLekarza"); !spec.empty()) {
        w += " AND (OS.SPEC1 = ? OR OS.SPEC2 = ?)";
        params.emplace_back(spec);
        params.emplace_back(spec);
    }
    // The indicator decides which duties exist for the list at all: above 1 those with ANGAZ 0,
    // otherwise those with ANGAZ above 0.
    w += rodzajGrafiku_ > 1 ? " AND D.ANGAZ = 0" : " AND D.ANGAZ > 0";
    const std::int64_t zaklad = o.IntOf("ZakladGrafiku");
    const std::int64_t rejestracja = o.IntOf("Rejestracja");
    // The registration unit matters only when no single unit is chosen.
    if (zaklad > 0) {
        w += " AND D.ZAKLAD = ?";
        params.emplace_back(zaklad);
    } else if (rejestracja > 0) {
        w += " AND (ZK.NADRZEDNY IS NULL OR ZK.NADRZEDNY = 0 OR ZK.NADRZEDNY = ?)";
        params.emplace_back(rejestracja);
    }
    // The default unit conditions apply when there is neither a list of units nor a single unit. A
    // negative ZakladGrafiku gets none of them, so it lifts the restriction on service module and
    // group.
    if (const auto zaklady = Liczby(o.TextOf("WykazZakladowGrafiku")); !zaklady.empty())
        w += " AND D.ZAKLAD IN " + Lista(zaklady, params);
    else if (zaklad == 0) {
        w += " AND (ZK.MODULOBSLUGI = 'T' OR ZK.KOLEJKI_OCZ IN ('T', 'W', 'O', 'B', 'P'))";
        if (const std::string grupa = o.TextOf("GrupaZakladowGrafiku"); !grupa.empty()) {
            w += " AND ZK.GRUPA = ?";
            params.emplace_back(grupa);
        } else
            w += " AND ZK.GRUPA IN ('A', 'P', 'D', 'Z')";
    }
    const std::int64_t osoba = o.IntOf("OsobaGrafiku");
    if (osoba > 0) {
        w += " AND D.OSOBA = ?";
        params.emplace_back(osoba);
    }
    // Works like the units: the default person groups apply when no person and no list is given,
    // and a negative OsobaGrafiku leaves them out.
    if (const auto osoby = Liczby(o.TextOf("WykazOsobGrafiku")); !osoby.empty())
        w += " AND D.OSOBA IN " + Lista(osoby, params);
    else if (osoba == 0)
        w += " AND OS.GRUPA IN ('L', 'P', 'O', 'T', 'F')";
    if (o.BoolOf("BezNieobecnosciBlokad"))
        w += " AND (D.BLOKUJREZERWACJE IS NULL OR D.BLOKUJREZERWACJE <> 'T') AND N.KLUCZ IS NULL";
    // Firebird numbers the weekdays from 0 for Sunday to 6 for Saturday, so "1,3" lists Mondays
    // and Wednesdays.
    if (const auto dni = Liczby(o.TextOf("DniTygodniaGrafiku")); !dni.empty())
        w += " AND EXTRACT(WEEKDAY FROM D.DATA_OD) IN " + Lista(dni, params);

    // The inner joins drop a duty whose person, unit or type entry is missing; absence and holiday
    // are optional. No question mark stands before the WHERE, so params starts with the first
    // value of w. D.DATA_OD is cut to midnight to meet the holiday's date.
    const std::string sql =
        "SELECT D.KLUCZ, D.OSOBA, D.ANGAZ, D.ZAKLAD, D.BUDYNEK, D.LOKAL, D.BLOKUJREZERWACJE, D.TYP_DYZURU, "
        "D.DATA_OD, D.DATA_DO, D.LIMIT_W, D.JEDNORAZOWO, D.LP_START, ZK.KLUCZ AS KLUCZZAKLADU, "
        "ZK.NAZWA AS OPISZAKLADU, ZK.GRUPA AS GRUPAZAKLADU, ZK.KOLEJKI_OCZ, ZK.MODULOBSLUGI, "
        "TRIM(COALESCE(OS.NAZWISKO, '') || ' ' || COALESCE(OS.IMIE, '')) AS OPISOSOBY, "
        "COALESCE(S.NAZWA, '') AS OPIS_TYPU_DYZURU, S.INNY AS KOD_PRACY, S.KOLOR, "
        "N.KLUCZ AS KLUCZ_NIEOBECNOSCI, N.TYP AS TYP_NIEOBECNOSCI, RN.NAZWA AS OPIS_TYPU_NIEOBECNOSCI, "
        "RN.RODZAJ AS KOD_NIEOBECNOSCI, SW.TYP AS TYP_SWIETA, SW.NAZWA AS NAZWA_SWIETA, "
        "ZK.DNIBEZKOLEJKI, D.ZNANYLEKARZ, D.WPORTALU "
        "FROM DYZUR D JOIN OSOBY OS ON OS.KLUCZ = D.OSOBA JOIN ZAKLADY ZK ON ZK.KLUCZ = D.ZAKLAD "
        "JOIN SLOWNIKI_PLACOWE S ON S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU "
        "LEFT JOIN NIEOBECNOSCI N ON N.KLUCZ = " +
        NieobecnoscSql(rodzajNieobecnosci_) +
        " LEFT JOIN RODZAJE_NIEOBECNOSCI RN ON RN.IDENT = N.TYP "
        "LEFT JOIN SWIETA SW ON SW.DATA = CAST(CAST(D.DATA_OD AS DATE) AS TIMESTAMP) WHERE " +
        w +
        (o.BoolOf("PorzadekWgDaty") ? " ORDER BY D.DATA_OD, OS.NAZWISKO, OS.IMIE, D.OSOBA"
                                    : " ORDER BY OS.NAZWISKO, OS.IMIE, D.OSOBA, D.DATA_OD");
    wykaz_.Close();
    wykaz_.CommandText = sql;
    // The bookings are counted apart, in one grouped pass over the period's
    // duties: a count per listed duty would cost a look-up each.
    rezerwacje_.clear();
    wykaz_.Close();
    // Only the period limits this count, so it may include duties the list leaves out; they are
    // simply never looked up. A duty without orders in these states gets no entry, which
    // DopiszDyzur handles.
    wykaz_.CommandText = RezerwacjeSql(okresRezerwacji);
    wykaz_.Params = paramsRezerwacji;
    wykaz_.Open();
    for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next()) {
        auto& r = rezerwacje_[wykaz_.FieldByName("DYZUR").AsInteger()];
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = wykaz_.FieldByName(kPolaRezerwacji[i]).Value();
    }
    wykaz_.Close();
    wykaz_.CommandText = sql;
    wykaz_.Params = params;
    wykaz_.Open();
    // The query's columns go to the list's fields of the same names.
    std::vector<std::pair<int, int>> kolumny;
    // The positions are matched once, so the row loop needs no search by name for the copied
    // columns.
    for (int i = 0; i < wykaz_.FieldCount(); ++i)
        if (const int j = WykazDyzorow.FieldIndex(wykaz_.Fields(i).FieldName()); j >= 0)
            kolumny.emplace_back(i, j);
    // Attached controls stay still during the fill. The handler below must switch them on again
    // and close the query before passing the error on, or the screen would remain frozen. Rows
    // added up to then stay in the list.
    WykazDyzorow.DisableControls();
    try {
        for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next()) {
            const TDateTime od = wykaz_.FieldByName("DATA_OD").AsDateTime();
            const DataSetField& koniec = wykaz_.FieldByName("DATA_DO");
            if (WOknieGodzin(od, koniec.IsNull() ? od : koniec.AsDateTime()))
                DopiszDyzur(kolumny);
        }
    } catch (...) {
        wykaz_.Close();
        WykazDyzorow.EnableControls();
        throw;
    }
    wykaz_.Close();
    // The cursor goes to the first row while controls are still off, so they come back showing the
    // start of the list.
    WykazDyzorow.First();
    WykazDyzorow.EnableControls();
}

// Works on the current row of wykaz_ and needs rezerwacje_ and the column pairs to be ready.
// Copied columns come first, then the values derived from them.
void TdmGrafiki::DopiszDyzur(const std::vector<std::pair<int, int>>& kolumny)
{
    TQelClientDataSet& L = WykazDyzorow;
    L.Append();
    for (const auto& [i, j] : kolumny)
        L.Fields(j).SetValue(wykaz_.Fields(i).Value());
    const TDateTime od = wykaz_.FieldByName("DATA_OD").AsDateTime();
    // Without an end the start stands in for calculations, but the list shows the gap: Godz_do and
    // Ilosc_godz stay null and the range reads "08:00 - ".
    const bool bezKonca = wykaz_.FieldByName("DATA_DO").IsNull();
    const TDateTime doKiedy = bezKonca ? od : wykaz_.FieldByName("DATA_DO").AsDateTime();
    auto czas = [](TDateTime t) { return Variant::FromDateTime(TimeOf(t)); };
    L.FieldByName("Data").SetAsDateTime(DateOf(od));
    L.FieldByName("Godz").SetValue(czas(od));
    L.FieldByName("Godz_do").SetValue(bezKonca ? Variant() : czas(doKiedy));
    L.FieldByName("Ilosc_godz").SetValue(bezKonca ? Variant() : Variant::FromDateTime(doKiedy - od));
    L.FieldByName("Godz_od_do").SetAsString(FormatDateTime("HH:nn", od) + " - " +
                                            (bezKonca ? std::string() : FormatDateTime("HH:nn", doKiedy)));
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(od, rok, miesiac, dzien);
    const int dzienTygodnia = DayOfWeek(od);
    const std::string nazwaDnia = ProgramParams.ReadAsString("DniTygodniaOdNiedzieli", std::to_string(dzienTygodnia));
    const std::string swieto = Trim(wykaz_.FieldByName("NAZWA_SWIETA").AsString());
    L.FieldByName("Dzien_miesiaca").SetAsInteger(dzien);
    L.FieldByName("Dzien_tygodnia").SetAsInteger(dzienTygodnia);
    L.FieldByName("Nazwa_dnia").SetAsString(nazwaDnia);
    // On a holiday its name replaces the name of the weekday; Nazwa_dnia keeps the weekday.
    L.FieldByName("Opis_dnia").SetAsString(swieto.empty() ? nazwaDnia : swieto);
    L.FieldByName("Opis_dyzuru")
        .SetAsString(ProgramParams.ReadAsString("TypyDyzurow", Trim(wykaz_.FieldByName("TYP_DYZURU").AsString())));
    int ogolem = 0;
    const auto r = rezerwacje_.find(wykaz_.FieldByName("KLUCZ").AsInteger());
    for (std::size_t i = 0; i < std::size(kPolaRezerwacji); ++i) {
        // A duty with no counted orders gets zeros at the even positions and nulls at the odd
        // ones, which hold times.
        const Variant v = r != rezerwacje_.end() ? r->second[i] : (i % 2 ? Variant() : Variant(std::int64_t{0}));
        L.FieldByName(kPolaRezerwacji[i]).SetValue(v);
        // Waiting and served patients together make the total: 5 waiting and 3 served give 8.
        if (i % 2 == 0)
            ogolem += static_cast<int>(v.IsNull() ? 0 : v.AsInteger());
    }
    // By the capacity rule, 8:00 to 14:00 with 15 minutes per slot and 2 patients per slot gives
    // 24 slots and 48 patients.
    const int norma = NormaPacjentow(MinutyDyzuru(od, doKiedy),
                                     static_cast<int>(wykaz_.FieldByName("LIMIT_W").AsInteger()),
                                     static_cast<int>(wykaz_.FieldByName("JEDNORAZOWO").AsInteger()));
    char zlecenia[32];
    // Two-character padding keeps the column aligned: 5 of 48 reads "  5 / 48". The buffer has
    // room for two int values of full length.
    std::snprintf(zlecenia, sizeof zlecenia, " %2d / %2d", ogolem, norma);
    L.FieldByName("PacjenciOgolem").SetAsInteger(ogolem);
    L.FieldByName("NormaPacjentow").SetAsInteger(norma);
    L.FieldByName("Zlecenia").SetAsString(zlecenia);
    // Overbooked duties are full too. A duty without an end has 0 minutes and so a capacity of 0,
    // which marks it full even with no bookings.
    L.FieldByName("Komplet").SetAsString(ogolem >= norma ? "K" : "");
    const std::string kod = Trim(wykaz_.FieldByName("KOD_NIEOBECNOSCI").AsString());
    std::string uwagi;
    // An absence takes precedence over a reservation block. An absence code beginning with "C." is
    // shown as sickness, and any other, including an empty one, as leave.
    if (!wykaz_.FieldByName("KLUCZ_NIEOBECNOSCI").IsNull())
        uwagi = kod.rfind("C.", 0) == 0 ? "CHOROBA" : "URLOP";
    else if (Trim(wykaz_.FieldByName("BLOKUJREZERWACJE").AsString()) == "T")
        uwagi = "NIEDOSTĘPNY";
    L.FieldByName("Uwagi").SetAsString(uwagi);
    L.Post();
}

// Turns plain texts into the object the main method reads. The dates are year, month, day; duty
// types are separated by semicolons, units and persons by commas. The result is sorted by date and
// not by person.
void TdmGrafiki::WykazGrafikowOtworz(const std::string& APocz, const std::string& AKon, const std::string& ARodzPracy,
                                     const std::string& AZaklady, const std::string& AOsoby)
{
    const TDateTime pocz = Trim(APocz).empty() ? 0 : TextToDateYMD(Trim(APocz), true);
    const TDateTime kon = Trim(AKon).empty() ? 0 : TextToDateYMD(Trim(AKon), true);
    // Both ends are demanded here because the main method drops a bound of 0 and would list duties
    // without limit on that side. A period of a single day is accepted.
    if (pocz == 0 || kon == 0)
        throw Error("Brak daty początku i/lub końca okresu");
    if (pocz > kon)
        throw Error("Data końcowa wcześniejsza od początkowej");
    TQelOpenDataObject o;
    o.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(pocz);
    o.FieldByName("KonTygodniaGrafiku").SetAsDateTime(kon);
    o.FieldByName("WykazTypowDyzuru").SetAsString(ARodzPracy);
    o.FieldByName("WykazZakladowGrafiku").SetAsString(AZaklady);
    o.FieldByName("WykazOsobGrafiku").SetAsString(AOsoby);
    o.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    WykazGrafikowOtworz(o);
}

// --- Weekly rosters ------------------------------------------------------------------

void TdmGrafiki::GrafikiPracyOtworz(const TQelOpenDataObject& o)
{
    ReadIndicators();
    // Closed before anything else, so when no condition is given and the method returns early, the
    // dataset stays closed and does not show the previous rosters.
    GrafikiPracy.Close();
    std::vector<Variant> params;
    std::string w;
    // Puts AND between conditions but not before the first. A value for a question mark is pushed
    // straight after its condition, to keep the order.
    auto dodaj = [&](const std::string& warunek) { w += (w.empty() ? "" : " AND ") + warunek; };
    // This flag alone is enough to open the rosters, since it adds a condition on ANGAZ whatever
    // kind is asked for.
    if (o.BoolOf("GrafikiPrzychodni")) {
        dodaj(rodzajGrafiku_ > 1 ? "OG.ANGAZ = 0" : "OG.ANGAZ > 0");
        static const char* const kGrupy[] = {"P", "D", "Z"};
        const std::int64_t rodzaj = o.IntOf("RodzajDozodoruGafiku");
        if (rodzaj >= 0 && rodzaj <= 2) {
            dodaj("ZK.GRUPA = ?");
            params.emplace_back(std::string(kGrupy[rodzaj]));
        }
    }
    const struct {
        const char* pole;
        const char* warunek;
    } klucze[] = {{"ZakladGrafiku", "DD.ZAKLAD = ?"},
                  {"OsobaGrafiku", "OG.OSOBA = ?"},
                  {"TypTygodniaGrafiku", "GT.TYP_TYGODNIA = ?"}};
    // A key of 0 or below means not chosen and adds nothing.
    for (const auto& k : klucze)
        if (const std::int64_t v = o.IntOf(k.pole); v > 0) {
            dodaj(k.warunek);
            params.emplace_back(v);
        }
    if (const std::string typ = o.TextOf("TypDyzuruGrafiku"); !typ.empty()) {
        dodaj("DD.TYP_DYZURU = ?");
        params.emplace_back(typ);
    }
    // Every pattern of every roster is never what a screen asks for.
    if (w.empty())
        return;
    // A pattern comes back once for each person assigned to its roster. The names of week type,
    // roster and unit are all NAZWA in their tables, hence the aliases. The LEFT JOIN keeps
    // patterns that have no unit. A refused sort order raises its error before the dataset is
    // opened.
    GrafikiPracy.CommandText =
        "SELECT OG.OSOBA, DD.GRAFIK_TYG, DD.DZIEN, DD.GODZ_OD, DD.ILOSC_GODZ, DD.BUDYNEK, DD.LOKAL, DD.OPIS, "
        "DD.LIMIT_W, DD.TYP_DYZURU, DD.ZAKLAD, DD.JEDNORAZOWO, DD.ZAOKRAGLENIEMINUT, DD.LP_START, DD.ZNANYLEKARZ, "
        "TT.NAZWA AS TT_NAZWA, GR.NAZWA AS GR_NAZWA, OS.NAZWISKO, OS.IMIE, ZK.NAZWA AS ZK_NAZWA "
        "FROM DEF_DYZURU DD JOIN GRAFIK_TYGODNIOWY GT ON GT.KLUCZ = DD.GRAFIK_TYG "
        "JOIN TYPY_TYGODNIA TT ON TT.KLUCZ = GT.TYP_TYGODNIA JOIN GRAFIK GR ON GR.KLUCZ = GT.GRAFIK "
        "JOIN OSOBA_GRAF OG ON OG.GRAFIK = GR.KLUCZ JOIN OSOBY OS ON OS.KLUCZ = OG.OSOBA "
        "LEFT JOIN ZAKLADY ZK ON ZK.KLUCZ = DD.ZAKLAD WHERE " +
        w + " ORDER BY " + PorzadekGrafikow(o.TextOf("OrderGrafiku"));
    GrafikiPracy.Params = params;
    GrafikiPracy.Open();
}

} // namespace qel
