// The monthly settlement of an absence in the working-time module: its rows
// by payroll period with their calculated columns, the re-pricing of a row
// whose days are typed, and the split of an absence into one row per month
// with the employer's and the social insurer's days and amounts.
#include "KwotyNieobecnosci.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dAngaze.h"
#include "dCzasPracy.h"
#include "dCzasPracyPomoc.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace qel {

namespace {

// Line break inside the question texts, line feed first and then carriage return.
constexpr const char* kLinia = "\n\r";

// The payroll code of a kind, trimmed and in capitals.
std::string Kod(const std::string& rodzaj) { return UpperCase(Trim(rodzaj)); }
// rfind with position 0 looks at the first character only, so an empty code gives false. The test
// is for a capital letter and expects a code that has passed through Kod.
bool Choroba(const std::string& kod) { return kod.rfind('C', 0) == 0; }
bool Urlop(const std::string& kod) { return kod.rfind('U', 0) == 0; }

// Drops the time of day and gives a whole day number, so that days can be compared, subtracted and
// used as keys: 45000.75 gives 45000.
std::int64_t Dzien(TDateTime t) { return static_cast<std::int64_t>(std::floor(t)); }

int RokDaty(TDateTime t)
{
    int r = 0, m = 0, d = 0;
    DecodeDate(t, r, m, d);
    return r;
}
int MiesiacDaty(TDateTime t)
{
    int r = 0, m = 0, d = 0;
    DecodeDate(t, r, m, d);
    return m;
}

// Hours as "h:mm", the minutes rounded whole.
std::string GodzinyMinuty(double godziny)
{
    // Rounding the total before it is split keeps the minutes below 60: 7.5 hours are 450 minutes,
    // "7:30", and 1.999 hours round to 120 minutes, "2:00" and not "1:60".
    const long long minuty = std::llround(godziny * 60);
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%lld:%02lld", minuty / 60, minuty % 60);
    return tekst;
}

} // namespace

// One month's part of an absence, kept in memory until all parts are counted. PoliczMiesiac fills
// the dates, the calendar and working days, the hours and the payroll period;
// PodzielCzasNieobecnosci adds the days and amounts of the employer and of ZUS. Rok and Miesiac
// are the payroll period and can be later than the month of Od.
struct TdmCzasPracy::WierszRozliczenia {
    TDateTime Od = 0, Do = 0;
    int Rok = 0, Miesiac = 0;
    std::int64_t DniKal = 0, DniRob = 0, DniFirma = 0, DniZus = 0;
    double GodzRob = 0;
    Decimal WyplFirma{0, 2}, WyplZus{0, 2};
};

std::string TdmCzasPracy::NazwaMiesiaca(int miesiac) const
{
    return ProgramParams.ReadAsString("Miesiace", IntToStr(miesiac), AccountingMonthName(miesiac));
}

// Digits to which a day-based amount is rounded, asked for the given year through the callback
// CyfryRoku; 2 when no callback is set.
int TdmCzasPracy::Cyfry(int rok, bool choroba)
{
    const char* klucz = choroba ? "ZaokraglenieSrZasilku" : "ZaokraglenieSrUrlopu";
    return CyfryRoku ? CyfryRoku(rok, klucz) : 2;
}

// Reads the absence with the settings of its kind. The LEFT JOIN still finds an absence whose kind
// is not in the dictionary. It runs on the shared query_, so it must not be called while another
// loop walks that query.
TdmCzasPracy::DaneNieobecnosci TdmCzasPracy::CzytajNieobecnosc(std::int64_t klucz)
{
    DaneNieobecnosci n;
    query_.Close();
    query_.CommandText = "SELECT N.KLUCZ, N.OSOBA, N.ANGAZ, N.TYP, N.POCZATEK, N.KONIEC, N.PROCENT, N.STAWKA, "
                         "R.RODZAJ, R.TYP_DNI, R.TYP_MIESIECY, R.GODZ_Z_KARTY, R.DNI_FIRMA, R.DNI_FIRMA_50 "
                         "FROM NIEOBECNOSCI N LEFT JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP WHERE N.KLUCZ = ?";
    query_.Params = {Variant(klucz)};
    query_.Open();
    if (query_.IsEmpty()) {
        query_.Close();
        throw Error("Brak nieobecności");
    }
    n.Klucz = klucz;
    n.Osoba = FieldInt(query_, "OSOBA");
    n.Angaz = FieldInt(query_, "ANGAZ");
    n.Typ = TrimmedText(query_, "TYP");
    // The codes are trimmed and put in capitals here, so the later tests against "R", "G", "K" and
    // the first letter of Kod need not care how the dictionary was typed.
    n.Kod = Kod(FieldText(query_, "RODZAJ"));
    n.TypDni = UpperCase(TrimmedText(query_, "TYP_DNI"));
    n.TypMiesiecy = UpperCase(TrimmedText(query_, "TYP_MIESIECY"));
    n.GodzZKarty = UpperCase(TrimmedText(query_, "GODZ_Z_KARTY"));
    // Both ends lose their time of day, because the split by months steps over whole days and
    // treats the last day as included.
    n.Od = DateOf(FieldDate(query_, "POCZATEK"));
    n.Do = DateOf(FieldDate(query_, "KONIEC"));
    n.Procent = FieldNumber(query_, "PROCENT");
    n.Stawka = FieldDecimal(query_, "STAWKA");
    n.DniFirma = FieldInt(query_, "DNI_FIRMA");
    n.DniFirma50 = FieldInt(query_, "DNI_FIRMA_50");
    query_.Close();
    return n;
}

// The absence is read from the database and not from the row on the screen, so a row still being
// edited is refused: its typed changes would be missing from the settlement.
TdmCzasPracy::DaneNieobecnosci TdmCzasPracy::BiezacaNieobecnosc()
{
    if (!Biezacy(Nieobecnosci) || FieldInt(Nieobecnosci, "KLUCZ") < 1)
        throw Error("Brak nieobecności");
    if (Editing(Nieobecnosci))
        throw Error("Nieobecność nie została zapisana");
    return CzytajNieobecnosc(FieldInt(Nieobecnosci, "KLUCZ"));
}

// Adds the columns that LiczRozliczenie fills for display; being calculated, they are not stored
// in the table.
void TdmCzasPracy::DodajKolumnyRozliczenia()
{
    TQelClientDataSet& ds = RozliczenieNieobecnosci;
    ds.AddField("OstatniaKorekta", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    ds.AddField("STAWKA_efektywna", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    ds.AddField("OpisOkresu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    ds.AddField("FIRMA_OPIS_LISTY", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("ZUS_OPIS_LISTY", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("OpisKorekty", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    ds.AddField("GodzRobText", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    ds.AddField("Listy_plac", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.OnCalcFields = [this](TQelFields& f) { LiczRozliczenie(f); };
    for (const char* pole : {"WYPL_FIRMA", "WYPL_ZUS", "STAWKA", "STAWKA_efektywna"})
        ds.SetOnGetText(pole, TekstKwoty);
}

// Fills the calculated columns of one row from its stored fields and from rozliczana_,
// ostatnieKorekty_ and opisyList_, which have to belong to the absence now open.
void TdmCzasPracy::LiczRozliczenie(TQelFields& f)
{
    const std::int64_t korekta = f.IntOf("KOREKTA");
    const auto ostatnia = ostatnieKorekty_.find(Dzien(f.DateOf("POCZATEK")));
    // With 2 as the highest correction for a start day, the row with 1 is not the last and the row
    // with 2 is. A start day not yet in the map, as in a new row, counts as the last.
    f.FieldByName("OstatniaKorekta").SetAsBoolean(ostatnia == ostatnieKorekty_.end() || ostatnia->second <= korekta);
    const Decimal stawka = FieldDecimal(f, "STAWKA");
    // The row's own rate applies when it is above zero, otherwise the rate of the absence.
    // ZmianaRozliczenia chooses by the same rule, so the rate shown is the one used for pricing.
    f.FieldByName("STAWKA_efektywna")
        .SetAsVariant(Variant(Decimal(0, 2) < stawka ? stawka : rozliczana_.Stawka));
    f.FieldByName("OpisOkresu")
        .SetAsString(f.FieldByName("MIESIAC").IsNull() ? std::string()
                                                       : NazwaMiesiaca(static_cast<int>(f.IntOf("MIESIAC"))) + " " +
                                                             IntToStr(f.IntOf("ROK")));
    // Payroll list descriptions are remembered by key, so rows sharing a list, and repeated
    // calculation of one row, do not look it up again. A key of zero or less means no list and
    // gives an empty text.
    const auto opis = [this](std::int64_t lista) {
        if (lista <= 0)
            return std::string();
        auto i = opisyList_.find(lista);
        if (i == opisyList_.end())
            i = opisyList_.emplace(lista, OpisListyPlac(query_, lista)).first;
        return i->second;
    };
    const std::string firma = opis(f.IntOf("FIRMA_LISTA_PLAC"));
    const std::string zus = opis(f.IntOf("ZUS_LISTA_PLAC"));
    f.FieldByName("FIRMA_OPIS_LISTY").SetAsString(firma);
    f.FieldByName("ZUS_OPIS_LISTY").SetAsString(zus);
    f.FieldByName("OpisKorekty").SetAsString(korekta > 0 ? "Korekta nr " + IntToStr(korekta) : std::string());
    const double godziny = f.FieldByName("GODZ_ROB").AsFloat();
    f.FieldByName("GodzRobText").SetAsString(godziny > 0 ? GodzinyMinuty(godziny) : std::string());
    // A list that serves both payers is named once: "A" and "A" give "A", while "A" and "B" give
    // "A; B".
    f.FieldByName("Listy_plac").SetAsString(zus != firma && !zus.empty() ? firma + "; " + zus : firma);
}

// Rebuilds the highest correction number for each start day. It has to follow each saved or
// deleted row, or OstatniaKorekta would be worked out from old numbers.
void TdmCzasPracy::OdswiezKorekty()
{
    ostatnieKorekty_.clear();
    query_.Close();
    query_.CommandText = "SELECT POCZATEK, MAX(KOREKTA) AS KOREKTA FROM ROZLICZENIE_NIEOBECNOSCI "
                         "WHERE NIEOBECNOSC = ? GROUP BY POCZATEK";
    query_.Params = {Variant(rozliczana_.Klucz)};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        ostatnieKorekty_[Dzien(FieldDate(query_, "POCZATEK"))] = static_cast<int>(FieldInt(query_, "KOREKTA"));
    query_.Close();
}

// Loads the absence and the correction numbers before the rows are opened, because LiczRozliczenie
// needs both as soon as a row is calculated. Forgetting the list descriptions makes them be read
// afresh.
void TdmCzasPracy::RozliczenieNieobecnosciOtworz(std::int64_t nieobecnosc)
{
    RozliczenieNieobecnosci.Close();
    rozliczana_ = CzytajNieobecnosc(nieobecnosc);
    opisyList_.clear();
    OdswiezKorekty();
    RozliczenieNieobecnosci.CommandText =
        "SELECT * FROM ROZLICZENIE_NIEOBECNOSCI WHERE NIEOBECNOSC = ? ORDER BY ROK, MIESIAC, POCZATEK, KOREKTA";
    RozliczenieNieobecnosci.Params = {Variant(nieobecnosc)};
    RozliczenieNieobecnosci.Open();
    // These four fields re-price the row when they change. The handler keeps its own copy of the
    // name, since it outlives the loop variable.
    for (const char* pole : {"DNI_ROB", "DNI_FIRMA", "DNI_ZUS", "GODZ_ROB"})
        RozliczenieNieobecnosci.FieldByName(pole).SetOnChange(
            [this, nazwa = std::string(pole)](DataSetField&) { ZmianaRozliczenia(nazwa); });
}

// Recalculates what depends on the field just changed. Sickness uses the percentage of the
// absence, leave the full rate (factor 1); combinations not listed below leave the amounts as they
// are.
void TdmCzasPracy::ZmianaRozliczenia(const std::string& pole)
{
    // The split writes its own finished days and amounts; without this stop the handlers would
    // overwrite them field by field.
    if (rozliczanie_)
        return;
    TQelClientDataSet& ds = RozliczenieNieobecnosci;
    const std::string& kod = rozliczana_.Kod;
    const int cyfry = Cyfry(static_cast<int>(FieldInt(ds, "ROK")), true);
    const Decimal stawkaWiersza = FieldDecimal(ds, "STAWKA");
    const Decimal stawka = Decimal(0, 2) < stawkaWiersza ? stawkaWiersza : rozliczana_.Stawka;
    // A percentage of 80 becomes the factor 0.8.
    const double procent = rozliczana_.Procent / 100;
    const auto ustaw = [&ds](const char* nazwa, const Decimal& kwota) {
        ds.FieldByName(nazwa).SetValue(Variant(kwota));
    };
    if (pole == "DNI_ROB" && Urlop(kod)) {
        // For leave the employer takes all the working days. DNI_FIRMA is itself a watched field,
        // so this assignment leads on to the pricing by days below when TYP_DNI is "R".
        ds.FieldByName("DNI_FIRMA").SetAsInteger(FieldInt(ds, "DNI_ROB"));
    } else if (pole == "DNI_FIRMA" && Choroba(kod)) {
        ustaw("WYPL_FIRMA", KwotaDni(FieldInt(ds, "DNI_FIRMA"), stawka, procent, cyfry));
    } else if (pole == "DNI_FIRMA" && Urlop(kod) && rozliczana_.TypDni == "R") {
        ustaw("WYPL_FIRMA", KwotaDni(FieldInt(ds, "DNI_FIRMA"), stawka, 1, 2));
    } else if (pole == "DNI_ZUS" && Choroba(kod)) {
        ustaw("WYPL_ZUS", KwotaDni(FieldInt(ds, "DNI_ZUS"), stawka, procent, cyfry));
    } else if (pole == "GODZ_ROB" && Urlop(kod) && rozliczana_.TypDni == "G") {
        // Leave counted in hours is priced from GODZ_ROB; a change of its days does not touch the
        // amount.
        ustaw("WYPL_FIRMA", KwotaGodzin(FieldNumber(ds, "GODZ_ROB"), stawka, 1));
    }
}

// Starts a new row without saving it; RozliczenieNieobecnosciZapisz does that. When no settlement
// is open, the one of the current absence is opened first, which raises if that absence is
// unsaved.
void TdmCzasPracy::RozliczenieNieobecnosciAppend()
{
    if (!RozliczenieNieobecnosci.Active()) {
        const DaneNieobecnosci n = BiezacaNieobecnosc();
        RozliczenieNieobecnosciOtworz(n.Klucz);
    }
    RozliczenieNieobecnosci.Append();
    RozliczenieNieobecnosci.FieldByName("NIEOBECNOSC").SetAsInteger(rozliczana_.Klucz);
    RozliczenieNieobecnosci.FieldByName("KOREKTA").SetAsInteger(0);
}

// Does nothing unless a row is being edited. The correction numbers are read again afterwards,
// since the saved row may now be the last correction of its start day.
void TdmCzasPracy::RozliczenieNieobecnosciZapisz()
{
    if (!RozliczenieNieobecnosci.Active() || !Editing(RozliczenieNieobecnosci))
        return;
    work_.SaveRow(RozliczenieNieobecnosci, "PK_ROZLICZENIE_NIEOBECNOSCI",
                  "Istnieje już rozliczenie tej części nieobecności z tym numerem korekty");
    OdswiezKorekty();
}

void TdmCzasPracy::RozliczenieNieobecnosciAnuluj()
{
    if (RozliczenieNieobecnosci.Active() && Editing(RozliczenieNieobecnosci))
        RozliczenieNieobecnosci.Cancel();
}

void TdmCzasPracy::RozliczenieNieobecnosciUsun()
{
    if (!Biezacy(RozliczenieNieobecnosci))
        return;
    work_.DeleteRow(RozliczenieNieobecnosci);
    // With the highest correction gone, a lower one becomes the last for that start day.
    OdswiezKorekty();
}

// Once closed, the next RozliczenieNieobecnosciAppend loads the current absence anew.
void TdmCzasPracy::RozliczenieNieobecnosciWyczysc()
{
    if (RozliczenieNieobecnosci.Active())
        RozliczenieNieobecnosci.Close();
}

// Counts one part of the absence. Both days are included and must lie in the same month, because
// the month of od alone decides which duties are checked and regenerated. It can ask the user
// questions and write duties or worked hours.
TdmCzasPracy::WierszRozliczenia TdmCzasPracy::PoliczMiesiac(const DaneNieobecnosci& n, TDateTime od, TDateTime doDnia)
{
    WierszRozliczenia w;
    w.Od = od;
    w.Do = doDnia;
    // Both ends count: from the 10th to the 12th is 3 days.
    w.DniKal = Dzien(doDnia) - Dzien(od) + 1;
    const int rok = RokDaty(od), miesiac = MiesiacDaty(od);
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    // The range covers the whole month, not just the absent days, and ends before the first day of
    // the next month.
    const std::vector<Variant> miesiacDyzurow = {Variant(n.Osoba), Variant(n.Angaz), Variant::FromDateTime(pierwszy),
                                                 Variant::FromDateTime(pierwszy + DaysInMonth(rok, miesiac))};
    // Missing duties and stale worked hours are offered before anything of
    // the split is written; each regeneration commits on its own.
    if (!work_.Exists("SELECT FIRST 1 1 FROM DYZUR WHERE OSOBA = ? AND ANGAZ = ? AND DATA_OD >= ? AND DATA_OD < ?",
                      miesiacDyzurow)) {
        const std::string pytanie = std::string("Brak harmonogramu pracy za okres nieobecnosci") + kLinia +
                                    "przypadający na miesiąc " + NazwaMiesiaca(miesiac) + kLinia +
                                    "koniecznego do obliczenia dni roboczych" + kLinia + kLinia +
                                    "Czy wygenerować harmonogram na podstawie kalendarza ?";
        // The duties have to be there before the query below counts them. After a No the month
        // stays without duties and the part gets no working days.
        if (AskYesNo(pytanie))
            CzasPracyDlaAngazu(n.Osoba, n.Angaz, rok, miesiac);
    }
    if (SaGodzinyPracy(query_, n.Osoba, n.Angaz, rok, miesiac)) {
        const std::string pytanie = "Istnieje już rozliczenie rzeczywistego czasu pracy za miesiąc " +
                                    NazwaMiesiaca(miesiac) + kLinia + "Czy zaktualizować to rozliczenie ?";
        if (AskYesNo(pytanie)) {
            // The old hours are removed before new ones are created, and the month is calculated
            // last, from the renewed rows.
            Godz_pracyUsunMiesiac(n.Osoba, n.Angaz, rok, miesiac);
            Godz_pracyUtworzMiesiac(n.Osoba, n.Angaz, rok, miesiac);
            ObliczCzas_pracy(n.Osoba, n.Angaz, rok, miesiac);
        }
    }
    // Working days and hours: the duties of kinds counted as work starting
    // inside the part.
    query_.Close();
    query_.CommandText = "SELECT D.DATA_OD, D.DATA_DO FROM DYZUR D JOIN SLOWNIKI_PLACOWE S ON S.TYP = 'TDZ' "
                         "AND S.IDENT = D.TYP_DYZURU AND TRIM(S.INNY) = 'E' "
                         "WHERE D.OSOBA = ? AND D.ANGAZ = ? AND D.DATA_OD >= ? AND D.DATA_OD < ?";
    // The upper bound is the day after the last one, exclusive, so a duty starting at 22:00 on the
    // last day still counts.
    query_.Params = {Variant(n.Osoba), Variant(n.Angaz), Variant::FromDateTime(DateOf(od)),
                     Variant::FromDateTime(DateOf(doDnia) + 1)};
    query_.Open();
    // A set of days, so several duties starting on one day make one working day while their hours
    // add up: 8:00-12:00 and 14:00-18:00 give 1 day and 8 hours.
    std::set<std::int64_t> dni;
    double godziny = 0;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        const TDateTime start = FieldDate(query_, "DATA_OD");
        dni.insert(Dzien(start));
        // The difference is in days, hence the 24. A duty without an end counts as a working day
        // but adds no hours.
        if (!query_.FieldByName("DATA_DO").IsNull())
            godziny += std::fabs(FieldDate(query_, "DATA_DO") - start) * 24;
    }
    query_.Close();
    w.DniRob = static_cast<std::int64_t>(dni.size());
    w.GodzRob = RoundValue(2, godziny);

    // The payroll period: never before the processed payroll month.
    w.Rok = rok;
    w.Miesiac = miesiac;
    // With May 2024 as the processed month, a part from March 2024 or December 2023 goes to May
    // 2024, and one from July 2024 stays in July. Without a processed year the part's own month is
    // used.
    if (PlaceRok > 0) {
        if (rok == PlaceRok && miesiac < PlaceMiesiac)
            w.Miesiac = PlaceMiesiac;
        else if (rok < PlaceRok) {
            w.Rok = PlaceRok;
            w.Miesiac = PlaceMiesiac;
        }
    }
    return w;
}

// Splits the current absence at the ends of months and stores one row for each part. The months
// are taken in order, because the employer's days used and the ZUS days of one month decide how
// the next is divided.
void TdmCzasPracy::PodzielCzasNieobecnosci()
{
    const DaneNieobecnosci n = BiezacaNieobecnosc();
    const bool choroba = Choroba(n.Kod);
    const int rokNieobecnosci = RokDaty(n.Od);
    // The same code of absences of the employment other than this one.
    const std::string tenSamKod = "FROM ROZLICZENIE_NIEOBECNOSCI R JOIN NIEOBECNOSCI N ON N.KLUCZ = R.NIEOBECNOSC "
                                  "JOIN RODZAJE_NIEOBECNOSCI K ON K.IDENT = N.TYP WHERE N.ANGAZ = ? AND N.KLUCZ <> ? "
                                  "AND UPPER(TRIM(K.RODZAJ)) = ?";
    const std::vector<Variant> kodParametry = {Variant(n.Angaz), Variant(n.Klucz), Variant(n.Kod)};
    // Sums a column over the other absences' settlements. The values in dalsze must follow the
    // order of the question marks in warunek, after the three common ones. No matching rows give
    // NULL, returned as 0.
    const auto suma = [&](const std::string& kolumna, const std::string& warunek, std::vector<Variant> dalsze) {
        std::vector<Variant> p = kodParametry;
        p.insert(p.end(), dalsze.begin(), dalsze.end());
        const Variant v = work_.Value("SELECT SUM(R." + kolumna + ") " + tenSamKod + " AND " + warunek, p);
        return v.IsNull() ? std::int64_t(0) : v.AsInteger();
    };
    TDateTime urodzenie = 0;
    std::int64_t wykorzystane = 0;
    if (choroba) {
        const Variant v = work_.Value("SELECT DATAURODZENIA FROM OSOBY WHERE KLUCZ = ?", {Variant(n.Osoba)});
        if (!v.IsNull())
            urodzenie = v.AsDateTime();
        // Employer's days already used up by earlier absences of the same code, in parts starting
        // in the year this absence began.
        wykorzystane = suma("DNI_FIRMA", "N.KONIEC < ? AND EXTRACT(YEAR FROM R.POCZATEK) = ?",
                            {Variant::FromDateTime(n.Od), Variant(static_cast<std::int64_t>(rokNieobecnosci))});
    }

    // First every month is counted (the questions come here, before any
    // row is written), then all rows go in one transaction.
    std::vector<WierszRozliczenia> wiersze;
    // Days this split has so far assigned to ZUS; they grow for sickness only.
    std::int64_t zusDotad = 0;
    {
        Flaga flaga(rozliczanie_);
        // An absence from 20 January to 10 March gives three parts: 20-31 January, the whole of
        // February and 1-10 March. An end before the start gives none.
        for (TDateTime od = n.Od; od <= n.Do;) {
            const TDateTime koniecMiesiaca = LastDayOfMonth(od);
            const TDateTime doDnia = n.Do <= koniecMiesiaca ? n.Do : koniecMiesiaca;
            WierszRozliczenia w = PoliczMiesiac(n, od, doDnia);
            const int rokWiersza = RokDaty(od);

            // Age is the difference of calendar years: in 2024 a person born in 1973 has 51 and
            // gets DniFirma50, one born in 1974 has 50 and gets DniFirma. An unknown birth date,
            // which is also how kinds other than sickness arrive here, gives DniFirma.
            std::int64_t limit = urodzenie != 0 && rokWiersza - RokDaty(urodzenie) > 50 ? n.DniFirma50 : n.DniFirma;
            // The continuation of an absence paid by ZUS.
            bool wczesniejszyRok = rokNieobecnosci < rokWiersza;
            std::int64_t zus = 0;
            if (wczesniejszyRok) {
                zus = zusDotad;
            } else if (MiesiacDaty(od) == 1 && Dzien(od) == Dzien(EncodeDate(rokWiersza, 1, 1))) {
                // Here the absence itself starts on 1 January, so the current year has no earlier
                // days to look at. ZUS days are sought in a settled part that ended on the day
                // just before.
                zus = suma("DNI_ZUS", "R.KONIEC >= ? AND R.KONIEC < ?",
                           {Variant::FromDateTime(n.Od - 1), Variant::FromDateTime(n.Od)});
            } else {
                zus = suma("DNI_ZUS", "R.ROK = ? AND R.KONIEC < ?",
                           {Variant(static_cast<std::int64_t>(rokWiersza)), Variant::FromDateTime(n.Od)});
                // Earlier ZUS days count only if they fill the year up to the start of the
                // absence. For a start on 11 January that is 10 days: 10 are kept, 9 become 0.
                if (zus < Dzien(n.Od) - Dzien(EncodeDate(rokWiersza, 1, 1)))
                    zus = 0;
            }
            if (wczesniejszyRok || zus > 0) {
                // After days paid by ZUS the employer's limit is 0 for the continuation. If the
                // absence crossed into a new year with none, January starts the used days again
                // from 0, provided they had not exceeded the limit: 12 used of 33 in December
                // leave the full 33.
                if (zus > 0)
                    limit = 0;
                else if (limit >= wykorzystane && MiesiacDaty(od) == 1)
                    wykorzystane = 0;
            }

            // Only "K" counts calendar days; any other TYP_DNI, hours included, counts working
            // days.
            const std::int64_t dni = n.TypDni == "K" ? w.DniKal : w.DniRob;
            w.DniFirma = DniFirmy(dni, limit, wykorzystane, choroba);
            // ZUS takes the remainder, so the two always add up to the days of the part: 20 days
            // with 13 for the employer leave 7.
            w.DniZus = dni - w.DniFirma;
            const double czynnik = choroba ? n.Procent / 100 : 1;
            const int cyfry = Cyfry(w.Rok, true);
            w.WyplFirma = n.TypDni == "G" ? KwotaGodzin(w.GodzRob, n.Stawka, czynnik)
                                          : KwotaDni(w.DniFirma, n.Stawka, czynnik, cyfry);
            w.WyplZus = KwotaDni(w.DniZus, n.Stawka, czynnik, cyfry);
            // Carried into the next month, so one limit serves the whole absence and not each
            // part.
            if (choroba) {
                wykorzystane += w.DniFirma;
                zusDotad += w.DniZus;
            }
            wiersze.push_back(w);
            od = koniecMiesiaca + 1;
        }
    }

    // The rows are appended to the open dataset, which must therefore show this very absence.
    if (!RozliczenieNieobecnosci.Active() || rozliczana_.Klucz != n.Klucz)
        RozliczenieNieobecnosciOtworz(n.Klucz);
    // A row the user left half typed is dropped, so that it is not saved along with the split.
    RozliczenieNieobecnosciAnuluj();
    try {
        // The flag of the counting loop has ended with its block, and it is needed again while the
        // fields are assigned.
        Flaga flaga(rozliczanie_);
        work_.Run([&] {
            WylaczoneKontrolki wylaczone(RozliczenieNieobecnosci);
            for (const WierszRozliczenia& w : wiersze) {
                TQelClientDataSet& ds = RozliczenieNieobecnosci;
                ds.Append();
                ds.FieldByName("NIEOBECNOSC").SetAsInteger(n.Klucz);
                ds.FieldByName("POCZATEK").SetAsDateTime(w.Od);
                ds.FieldByName("KONIEC").SetAsDateTime(w.Do);
                // The parts go in as the base settlement, number 0; higher numbers are
                // corrections.
                ds.FieldByName("KOREKTA").SetAsInteger(0);
                ds.FieldByName("ROK").SetAsInteger(w.Rok);
                ds.FieldByName("MIESIAC").SetAsInteger(w.Miesiac);
                ds.FieldByName("DNI_KAL").SetAsInteger(w.DniKal);
                ds.FieldByName("DNI_ROB").SetAsInteger(w.DniRob);
                ds.FieldByName("GODZ_ROB").SetAsFloat(w.GodzRob);
                ds.FieldByName("DNI_NIEPLATNE").SetAsInteger(0);
                ds.FieldByName("DNI_FIRMA").SetAsInteger(w.DniFirma);
                ds.FieldByName("DNI_ZUS").SetAsInteger(w.DniZus);
                ds.FieldByName("WYPL_FIRMA").SetValue(Variant(w.WyplFirma));
                ds.FieldByName("WYPL_ZUS").SetValue(Variant(w.WyplZus));
                ds.Post();
            }
            // Post only collects the rows in the dataset; this sends them together inside the
            // transaction, with no error tolerated.
            if (RozliczenieNieobecnosci.ChangeCount() > 0)
                RozliczenieNieobecnosci.ApplyUpdates(0);
        });
    } catch (...) {
        // Undoing the transaction does not remove the rows already appended to the dataset, so
        // they are discarded here and the stored state is read again before the error goes on to
        // the caller. Duties and hours regenerated while counting stay.
        WycofajZmiany(RozliczenieNieobecnosci);
        RozliczenieNieobecnosciOtworz(n.Klucz);
        throw;
    }
    // Opened again so that the grid shows the stored rows and the last corrections take the new
    // ones into account.
    RozliczenieNieobecnosciOtworz(n.Klucz);
}

} // namespace qel
