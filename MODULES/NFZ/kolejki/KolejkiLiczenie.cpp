// The monthly waiting-list report counted from the clinic's own orders: the
// statistics of each list and category with the persons served in earlier
// months, the admissions by admission category and the first free dates.
#include "dKolejkiOczekujacych.h"

#include "KolejkiWykazOsob.h"

#include "QelDates.h"
#include "QelIdentyfikatory.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dGrafiki.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// These three readers turn NULL into an empty text, 0 or date 0. A missing execution date
// therefore compares below every month bound in the tests on wykData.
std::string Tekst(const Variant& v) { return v.IsNull() ? std::string() : Trim(v.AsString()); }
std::int64_t Liczba(const Variant& v) { return v.IsNull() ? 0 : v.AsInteger(); }
TDateTime Data(const Variant& v) { return v.IsNull() ? 0 : v.AsDateTime(); }

// Accepts month numbers outside 1 to 12 and carries them into the year, so callers may subtract or
// add months freely: (2015, 13) gives 1 January 2016, (2015, 0) gives 1 December 2014 and (2015,
// -1) gives 1 November 2014.
TDateTime PierwszyDzien(int rok, int miesiac)
{
    while (miesiac < 1) {
        miesiac += 12;
        --rok;
    }
    while (miesiac > 12) {
        miesiac -= 12;
        ++rok;
    }
    return EncodeDate(rok, miesiac, 1);
}

// The whole days of waiting: from the day of entry to the day of execution,
// 1 when both fall on the same day.
int DniCzekania(TDateTime data, TDateTime wykonano)
{
    // The hours are cut from both dates before subtracting. Entry on the 10th at 15:00 and
    // execution on the 12th at 8:00 gives 2, where cutting the plain difference would give 1. An
    // execution day before the entry day comes out negative.
    const double dni = std::floor(wykonano) - std::floor(data);
    return dni == 0 ? 1 : static_cast<int>(dni);
}

// Whole days between two planned dates.
int DniMiedzy(TDateTime od, TDateTime doDaty) { return static_cast<int>(std::floor(doDaty - od)); }

// An order that is not cancelled, of a kind the lists count.
const char* kZlecenieLiczone = "COALESCE(z.anulowano, 'N') IN ('N', '') AND (z.typ IN ('B', 'L', 'G', 'A') OR "
                               "(z.typ = 'C' AND COALESCE(z.podtyp, 0) <> 1))";
// The order belongs to the unit bound (the ordering unit for a hospital order).
const char* kZlecenieJednostki = "((z.typ <> 'C' AND z.wyk_zaklad = k.klucz) OR (z.typ = 'C' AND z.zlc_zaklad = k.klucz))";
// A patient the central lists can name.
const char* kPacjentOpisany = "(COALESCE(p.pesel, '') <> '' OR (COALESCE(p.typDowodu, '') <> '' AND "
                              "COALESCE(p.Dowod, '') <> '') OR p.Ubezpieczyciel > 0)";
// The procedure reported to the central lists (joined as pr).
const char* kProceduraRaportowana = "(COALESCE(pr.typ, '') NOT IN ('L', 'G') AND COALESCE(pr.kolejki_ocz, '') IN ('T', "
                                    "'B', 'P', 'R') AND COALESCE(pr.KodBadaniaNFZ, '') <> '')";
// The installation filter on the unit; two bound values, the installation twice.
const char* kInstalacja = "(CAST(? AS INTEGER) < 1 OR k.instalacja_nfz = ? OR k.instalacja_nfz = 0 OR "
                          "k.instalacja_nfz IS NULL)";

} // namespace

// One list is a unit together with a procedure. A procedura of 0 stands for the unit's own list,
// which also takes the orders whose procedure is not reported. A minOdstep of 0 or less makes the
// counting methods use fOdstep instead.
struct TdmKolejkiOczekujacych::ListaKolejki {
    std::int64_t zaklad = 0;
    std::string symbol, nazwa, nr, kod, swiadDlaDzieci;
    int minOdstep = 0;
    std::int64_t procedura = 0;
    std::string kodBadania;
};

// One order as read for the statistics, together with the list it belongs to. The dates are 0
// where the column was NULL.
struct TdmKolejkiOczekujacych::ZlecenieKolejki {
    ListaKolejki l;
    std::int64_t pacjent = 0;
    std::string pesel, przypadek, stan;
    TDateTime data = 0, naKiedy = 0, wykData = 0;
};

namespace {

// The unit columns k.klucz .. k.swiad_dla_dzieci read into a list.
const char* kKolumnyJednostki =
    "k.klucz, k.symbol, k.nazwa, k.NrJednostki, k.kod_oddz_nfz, k.MinOdstepKolejki, k.swiad_dla_dzieci";

// Reads by position, so the order here must match kKolumnyJednostki. A query that puts those
// columns first has its own columns from index 7 on.
template <class L> void CzytajJednostke(L& l, const std::vector<Variant>& w)
{
    l.zaklad = Liczba(w[0]);
    l.symbol = Tekst(w[1]);
    l.nazwa = Tekst(w[2]);
    l.nr = Tekst(w[3]);
    l.kod = Tekst(w[4]);
    l.minOdstep = static_cast<int>(Liczba(w[5]));
    l.swiadDlaDzieci = Tekst(w[6]);
}

// Writes the unit fields shared by the statistics, the schedule and the free dates. The current
// record must already be in insert or edit state.
void UstawJednostke(TQelClientDataSet& ds, std::int64_t zaklad, const std::string& symbol, const std::string& nazwa,
                    const std::string& nr, const std::string& kod)
{
    ds.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ds.FieldByName("SYMBOL").SetAsString(symbol);
    ds.FieldByName("NAZWA").SetAsString(nazwa);
    ds.FieldByName("NRJEDNOSTKI").SetAsString(nr);
    ds.FieldByName("KOD_ODDZ_NFZ").SetAsString(kod);
}

} // namespace

// A setting of 0 or less counts as not set and gives 7 days.
int TdmKolejkiOczekujacych::MinOdstepKolejki() const
{
    const int odstep = ProgramVariables.ReadAsInteger("Firma", "MinimalnyOdstepKolejki", 7);
    return odstep > 0 ? odstep : 7;
}

// The caller owns the counter and passes the same one through all stages, so the number shown
// keeps growing over units and queries. The text is sent at every 50th position.
void TdmKolejkiOczekujacych::PostepOdczytu(int& licznik, const TStatus& AStatusBar)
{
    ++licznik;
    if (licznik % 50 == 0 && AStatusBar)
        AStatusBar("Odczytano pozycji kolejek : " + std::to_string(licznik));
}

// Looks at the current record first and searches the set only when that one does not match, which
// helps because neighbouring rows often belong to the same list. On success the set stands on the
// record found, ready for Edit. Moving the cursor means that a record being filled must be posted
// before this is called.
bool TdmKolejkiOczekujacych::Znajdz(TQelClientDataSet& ds, const char* poleKategorii, std::int64_t zaklad,
                                    std::int64_t procedura, const std::string& kategoria)
{
    if (!ds.Eof() && ds.RecNo() > 0 && ds.FieldByName("ZAKLAD").AsInteger() == zaklad &&
        ds.FieldByName("PROCEDURA").AsInteger() == procedura && Trim(ds.FieldByName(poleKategorii).AsString()) == kategoria)
        return true;
    return ds.Locate(std::string("ZAKLAD;PROCEDURA;") + poleKategorii,
                     {Variant(zaklad), Variant(procedura), Variant(kategoria)});
}

// Appends a statistics record and leaves it in insert state: the caller adds its own counts if it
// has some, and must call Post. ObsluzeniPolicz relies on this too, as it writes into the record
// still open here.
void TdmKolejkiOczekujacych::StatystykaDopisz(const ListaKolejki& l, const std::string& kategoria)
{
    TQelClientDataSet& k = Kolejki;
    k.Append();
    UstawJednostke(k, l.zaklad, l.symbol, l.nazwa, l.nr, l.kod);
    k.FieldByName("MinOdstepKolejki").SetAsInteger(l.minOdstep);
    k.FieldByName("swiad_dla_dzieci").SetAsString(l.swiadDlaDzieci);
    k.FieldByName("PROCEDURA").SetAsInteger(l.procedura);
    k.FieldByName("KodBadaniaNFZ").SetAsString(l.kodBadania);
    // fM1 is the first day of the following month, so this is the last day of the reported month.
    k.FieldByName("DATA_OCENY").SetAsDateTime(fM1 - 1);
    k.FieldByName("WERSJA").SetAsInteger(1);
    k.FieldByName("KATEGORIA").SetAsString(kategoria);
    for (const char* pole : {"OBSLUZENI", "ILOSC_OSOB_CALK", "CZAS_OCZEK_SZAC", "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC",
                             "IL_OS_SKRESLONO_MC", "Il_ZmianTerminu", "CZAS_RZECZYWISTY_MC"})
        k.FieldByName(pole).SetAsInteger(0);
    // A date-time field used as a plain number: it holds the sum of waiting days over the persons
    // served, is read back with AsFloat, and is divided by OBSLUZENI for the average.
    k.FieldByName("CZAS_RZECZYWISTY").SetAsDateTime(0);
    k.FieldByName("PROGRAMOWO").SetAsBoolean(true);
    // Those served in the earlier months: two from 2015 on, five before.
    const int miesiecy = fRok >= 2015 ? 2 : 5;
    // The reported month itself is left out, since ZleceniaPolicz adds it from the orders. The
    // month number may drop below 1: a report for January 2015 runs over -1 and 0, which
    // PierwszyDzien turns into November and December 2014.
    for (int m = fMiesiac - miesiecy; m < fMiesiac; ++m)
        ObsluzeniPolicz(l, kategoria, fRok, m);
}

// Adds the persons served in one earlier month to the current record of Kolejki, which must be the
// record of this list and category in insert or edit state. It neither looks the record up nor
// posts it.
void TdmKolejkiOczekujacych::ObsluzeniPolicz(const ListaKolejki& l, const std::string& kategoria, int rok, int miesiac)
{
    // The month is the half-open range from m0 up to but not including m1, so an execution late on
    // the last day still belongs to it.
    const TDateTime m0 = PierwszyDzien(rok, miesiac), m1 = PierwszyDzien(rok, miesiac + 1);
    std::string sql = std::string("SELECT DISTINCT z.pacjent, z.na_kiedy, z.data, z.wyk_data, p.pesel FROM Zlecenia z "
                                  "JOIN Zaklady k ON k.klucz = ? JOIN Pacjenci p ON p.klucz = z.pacjent "
                                  "LEFT JOIN Procedury pr ON pr.klucz = z.procedura WHERE ") +
                      kZlecenieJednostki + " AND " + kZlecenieLiczone + " AND " + kPacjentOpisany +
                      " AND z.W_kolejce = 'T' AND k.kolejki_ocz IN ('T', 'B', 'P', 'R') AND z.stan = 'W' AND "
                      "z.przypadek = ? AND z.data < ? AND z.wyk_data >= ? AND z.wyk_data < ? AND ";
    // The values follow the question marks in the text: the unit in the JOIN, the category, the
    // bound on the entry date, then the two bounds on the execution date. The procedure comes
    // last, and only for a list that has one.
    std::vector<Variant> p = {Variant(l.zaklad), Variant(kategoria), Variant(m1), Variant(m0), Variant(m1)};
    if (l.procedura > 0) {
        sql += "z.procedura = ?";
        p.emplace_back(l.procedura);
    } else {
        // The unit's own list takes orders with no procedure as well as those whose procedure is
        // not reported. The COALESCE calls inside kProceduraRaportowana make it false rather than
        // NULL when the joined procedure is missing, so NOT gives true for such a row.
        sql += std::string("(z.procedura IS NULL OR z.procedura = 0 OR NOT ") + kProceduraRaportowana + ")";
    }
    // The loop below compares a row only with the last one counted, so a patient's rows must stand
    // together and run by planned date.
    sql += " ORDER BY z.pacjent, z.na_kiedy";
    std::vector<std::vector<Variant>> wiersze;
    {
        ZapytanieSystemu q(system_);
        wiersze = q.Wiersze(sql, p);
    }
    TQelClientDataSet& k = Kolejki;
    // The unit's own minimum spacing goes before the general one from the settings.
    const int odstep = l.minOdstep > 0 ? l.minOdstep : fOdstep;
    std::int64_t ostatniPacjent = 0;
    TDateTime ostatniTermin = 0;
    for (const auto& w : wiersze) {
        if (!PoprawnyPesel(Tekst(w[4]), true))
            continue;
        const std::int64_t pacjent = Liczba(w[0]);
        const TDateTime naKiedy = Data(w[1]);
        // Planned dates of one patient closer than the spacing count as one service. With a
        // spacing of 7, a difference of 6 days is skipped and 7 is counted. The comparison is with
        // the last row counted, not the last row read: for days 1, 5 and 9 the second is skipped,
        // and the third is counted because it lies 8 days after the first.
        if (ostatniPacjent != 0 && pacjent == ostatniPacjent && DniMiedzy(ostatniTermin, naKiedy) <= odstep - 1)
            continue;
        ostatniPacjent = pacjent;
        ostatniTermin = naKiedy;
        const int obsluzeni = static_cast<int>(k.FieldByName("OBSLUZENI").AsInteger()) + 1;
        const double czas = k.FieldByName("CZAS_RZECZYWISTY").AsFloat() + DniCzekania(Data(w[2]), Data(w[3]));
        k.FieldByName("OBSLUZENI").SetAsInteger(obsluzeni);
        k.FieldByName("CZAS_RZECZYWISTY").SetAsDateTime(czas);
        // The average is worked out anew after each person from the running sum, so it is right
        // wherever the loop ends. Waits of 10, 4 and 5 days give 19 / 3, stored as 6. An exact
        // half goes to the even number, so 5 / 2 gives 2.
        k.FieldByName("CZAS_OCZEK_RZECZ").SetAsInteger(RoundHalfToEven(czas / obsluzeni));
    }
}

// Appends a schedule record with zero counts and leaves it in insert state. The caller may add
// counts and must call Post.
void TdmKolejkiOczekujacych::HarmonogramDopisz(const ListaKolejki& l, const std::string& kategoria)
{
    TQelClientDataSet& h = HarmonogramPrzyjec;
    h.Append();
    UstawJednostke(h, l.zaklad, l.symbol, l.nazwa, l.nr, l.kod);
    h.FieldByName("PROCEDURA").SetAsInteger(l.procedura);
    h.FieldByName("KodBadaniaNFZ").SetAsString(l.kodBadania);
    h.FieldByName("KATEGORIA_SB").SetAsString(kategoria);
    for (const char* pole : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
        h.FieldByName(pole).SetAsInteger(0);
    h.FieldByName("DATA_OCENY").SetAsDateTime(fM1 - 1);
}

// Appends the first free date of a list and category, measured from the preparation date and not
// from the reported month. The record stays in insert state until the caller posts it.
void TdmKolejkiOczekujacych::WolneTerminyDopisz(const ListaKolejki& l, const std::string& kategoria)
{
    TQelClientDataSet& t = KolejkiWolneTerminy;
    t.Append();
    UstawJednostke(t, l.zaklad, l.symbol, l.nazwa, l.nr, l.kod);
    t.FieldByName("PROCEDURA").SetAsInteger(l.procedura);
    t.FieldByName("KodBadaniaNFZ").SetAsString(l.kodBadania);
    t.FieldByName("swiad_dla_dzieci").SetAsString(l.swiadDlaDzieci);
    t.FieldByName("DATA_OCENY").SetAsDateTime(vDataPrzygotowania);
    t.FieldByName("WERSJA").SetAsInteger(1);
    t.FieldByName("KATEGORIA").SetAsString(kategoria);
    TdmGrafiki grafiki(system_);
    // The category "2" takes its date from PierwszyDyzur when the report asked for it through
    // fPilneZPierwszego; otherwise both categories use PierwszaWolna and get the same date.
    const TDateTime dyzur = kategoria == "2" && fPilneZPierwszego
                                ? grafiki.PierwszyDyzur(l.zaklad, vDataPrzygotowania, fRodzajePracy)
                                : grafiki.PierwszaWolna(l.zaklad, vDataPrzygotowania, fRodzajePracy);
    // A result of 0 or less means that no date was found, and the preparation date is written
    // instead, so TERMIN is filled in either case. A found date loses its hour.
    t.FieldByName("TERMIN").SetAsDateTime(dyzur > 0 ? std::floor(dyzur) : vDataPrzygotowania);
}

// Adds the orders of one query result to the statistics and to the schedule. The rows must come
// sorted by patient and planned date, because repeated entries are recognised only against the
// last order counted. That memory starts empty on each call, so orders of different calls are not
// compared.
void TdmKolejkiOczekujacych::ZleceniaPolicz(const std::vector<ZlecenieKolejki>& zlecenia, int& licznik,
                                            const TStatus& AStatusBar)
{
    const ZlecenieKolejki* ostatnie = nullptr;
    for (const ZlecenieKolejki& z : zlecenia) {
        if (!PoprawnyPesel(z.pesel, true))
            continue;
        const int odstep = z.l.minOdstep > 0 ? z.l.minOdstep : fOdstep;
        // The state is taken as of the end of the reported month. An order executed or removed
        // later was still waiting then: in a report for March, one executed on 4 April counts as
        // "D". An order without an execution date keeps its state, since its date is 0.
        const std::string stan = z.stan != "D" && z.wykData >= fM1 ? "D" : z.stan;
        // The same unit, patient, category and procedure within the minimum spacing is one entry,
        // so the order is skipped in the statistics and in the schedule alike, though it still
        // moves the progress counter. ostatnie stays on the order that was counted.
        if (ostatnie && ostatnie->l.zaklad == z.l.zaklad && ostatnie->pacjent == z.pacjent &&
            ostatnie->przypadek == z.przypadek && ostatnie->l.procedura == z.l.procedura &&
            DniMiedzy(ostatnie->naKiedy, z.naKiedy) <= odstep - 1) {
            PostepOdczytu(licznik, AStatusBar);
            continue;
        }
        ostatnie = &z;
        TQelClientDataSet& k = Kolejki;
        // KolejkiOtworz prepares the categories "1" and "2" of the lists it has read. An order
        // outside them gets its record here, with the earlier months already counted in. Both
        // branches leave the record open for writing, so the additions below are the same for
        // either.
        if (Znajdz(k, "KATEGORIA", z.l.zaklad, z.l.procedura, z.przypadek))
            k.Edit();
        else
            StatystykaDopisz(z.l, z.przypadek);
        auto dodaj = [&k](const char* pole, double ile = 1) {
            k.FieldByName(pole).SetAsInteger(k.FieldByName(pole).AsInteger() + static_cast<std::int64_t>(ile));
        };
        // A removal counts in the statistics only when its date falls within the reported month.
        if (stan == "R" && z.wykData >= fM0 && z.wykData < fM1) {
            dodaj("IL_OS_SKRESLONO_MC");
        } else if (stan == "D") {
            dodaj("ILOSC_OSOB_CALK");
        } else if (stan == "W") {
            // An executed order also leaves the list, so it adds to the removed as well as to the
            // executed. The orders executed after the month were turned into "D" above and do not
            // reach this branch.
            dodaj("IL_OS_WYKONANO_MC");
            dodaj("IL_OS_SKRESLONO_MC");
            dodaj("OBSLUZENI");
            const int dni = DniCzekania(z.data, z.wykData);
            dodaj("CZAS_RZECZYWISTY_MC", dni);
            // Both the sum and OBSLUZENI already hold the earlier months, while
            // CZAS_RZECZYWISTY_MC keeps the days of this month alone. With 2 persons served before
            // in 20 days together and one now after 10, the average is 30 / 3 = 10. OBSLUZENI was
            // raised first, so the divisor is at least 1.
            const double czas = k.FieldByName("CZAS_RZECZYWISTY").AsFloat() + dni;
            k.FieldByName("CZAS_RZECZYWISTY").SetAsDateTime(czas);
            k.FieldByName("CZAS_OCZEK_RZECZ")
                .SetAsInteger(RoundHalfToEven(czas / static_cast<double>(k.FieldByName("OBSLUZENI").AsInteger())));
        }
        k.Post();

        TQelClientDataSet& h = HarmonogramPrzyjec;
        // In the schedule the listed orders go under "2" whatever their own category is.
        // PrzyjeciaPolicz fills the other five categories and does not add to this one.
        if (Znajdz(h, "KATEGORIA_SB", z.l.zaklad, z.l.procedura, "2"))
            h.Edit();
        else
            HarmonogramDopisz(z.l, "2");
        auto dodajH = [&h](const char* pole) { h.FieldByName(pole).SetAsInteger(h.FieldByName(pole).AsInteger() + 1); };
        if (stan == "D") {
            dodajH("LB_WPISANYCH");
        } else if (stan == "W") {
            // LB_SKRESLONYCH holds everyone taken off the list and LB_SKRESLONYCH_WYK the part of
            // them taken off by execution, so an executed order raises both.
            dodajH("LB_SKRESLONYCH_WYK");
            dodajH("LB_SKRESLONYCH");
        } else if (stan == "R") {
            dodajH("LB_SKRESLONYCH");
        }
        h.Post();
        PostepOdczytu(licznik, AStatusBar);
    }
}

// Adds grouped admissions to the schedule. Each row carries a count for one unit, basis and
// procedure. Counts are added to what a record already holds, so the method can be called for
// several query results in turn.
void TdmKolejkiOczekujacych::PrzyjeciaPolicz(const std::vector<std::vector<Variant>>& wiersze, int& licznik,
                                             const TStatus& AStatusBar)
{
    // count, unit columns (7), basis, procedure, examination code
    TQelClientDataSet& h = HarmonogramPrzyjec;
    for (const auto& w : wiersze) {
        ListaKolejki l;
        // Cuts out the seven unit columns behind the count, so that they start at index 0 as
        // CzytajJednostke expects.
        CzytajJednostke(l, {w.begin() + 1, w.begin() + 8});
        const std::string podstawa = Tekst(w[8]);
        l.procedura = Liczba(w[9]);
        l.kodBadania = Tekst(w[10]);
        // A basis other than these four, an empty one included, falls into "1". Several groups can
        // thus meet in one record, which is why the counts are added and not set: groups of 3 and
        // 2 make 5.
        const std::string kategoria = podstawa == "D"   ? "3"
                                      : podstawa == "R" ? "4"
                                      : podstawa == "N" ? "5"
                                      : podstawa == "K" ? "6"
                                                        : "1";
        if (Znajdz(h, "KATEGORIA_SB", l.zaklad, l.procedura, kategoria))
            h.Edit();
        else
            HarmonogramDopisz(l, kategoria);
        const std::int64_t ile = Liczba(w[0]);
        // Such an admission is entered, served and taken off in one go, so the same number goes to
        // all three counts.
        for (const char* pole : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
            h.FieldByName(pole).SetAsInteger(h.FieldByName(pole).AsInteger() + ile);
        h.Post();
        // Completes the six categories of the procedure with zero records, so that a category
        // without admissions is still present. The record above had to be posted first, because
        // the search moves the cursor.
        if (l.procedura != 0)
            for (const char* kat : {"1", "2", "3", "4", "5", "6"})
                if (!Znajdz(h, "KATEGORIA_SB", l.zaklad, l.procedura, kat)) {
                    HarmonogramDopisz(l, kat);
                    h.Post();
                }
        PostepOdczytu(licznik, AStatusBar);
    }
}

// Reads the parameters, works out the bounds of the month and opens the four result sets empty for
// adding. The controls are switched off last, so an error raised earlier in this method leaves
// none of them disabled.
void TdmKolejkiOczekujacych::PoczatekLiczenia(const TQelOpenDataObject& AOpenDataObject, const TStatus& AStatusBar,
                                              const std::vector<TQelClientDataSet*>& sterowane)
{
    // Keeps the address and not a copy, so the caller's object must live as long as this pointer
    // is used.
    OpenDataObject = &AOpenDataObject;
    fRok = static_cast<int>(AOpenDataObject.IntOf("Rok"));
    fMiesiac = static_cast<int>(AOpenDataObject.IntOf("Miesiac"));
    vDataPrzygotowania = AOpenDataObject.DateTimeOf("DataPrzygotowania");
    long long instalacja = 0;
    // A text that is not a number gives 0, and the condition in kInstalacja lets every unit
    // through for a value below 1.
    fInstalacja = TryParseInteger(AOpenDataObject.TextOf("InstalacjaNFZ"), instalacja) ? static_cast<int>(instalacja) : 0;
    // Checked before the old results are closed, so a wrong month leaves them open. PierwszyDzien
    // would not catch it: it would quietly turn month 13 into January of the next year.
    if (fRok < 1900 || fMiesiac < 1 || fMiesiac > 12)
        throw Error("Niepoprawny miesiąc sprawozdania");
    // The reported month runs from fM0 up to but not including fM1. The queries and the state
    // rules compare against these two, and for December fM1 is 1 January of the next year.
    fM0 = PierwszyDzien(fRok, fMiesiac);
    fM1 = PierwszyDzien(fRok, fMiesiac + 1);

    KolejkiZamknij();
    for (TQelClientDataSet* ds : {&Kolejki, &KolejkiWykazOsob, &KolejkiWolneTerminy, &HarmonogramPrzyjec}) {
        OtworzDoDopisania(*ds);
        ds->SetLogChanges(false);
    }
    if (AStatusBar)
        AStatusBar("Otwieranie ...");
    for (TQelClientDataSet* ds : sterowane)
        ds->DisableControls();
}

// The counterpart of the end of PoczatekLiczenia. It must get the same sets, since each
// DisableControls needs its own EnableControls.
void TdmKolejkiOczekujacych::KoniecLiczenia(const std::vector<TQelClientDataSet*>& sterowane)
{
    for (TQelClientDataSet* ds : sterowane) {
        // An error between Append or Edit and Post leaves a half-filled record open; it is dropped
        // here before the cursor moves.
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
            ds->Cancel();
        ds->First();
        ds->EnableControls();
    }
}

// Builds the whole report. An ARodzajWysylki of 0 gives statistics and free dates, 1 the
// statistics alone and 2 the free dates alone. The empty records of the known lists come first,
// then the orders, the list of persons and the admissions add to them. Pesele is only cleared
// here.
void TdmKolejkiOczekujacych::KolejkiOtworz(std::string& Pesele, const TQelOpenDataObject& AOpenDataObject,
                                           const TStatus& AStatusBar, int ARodzajWysylki,
                                           const std::string& ARodzajePracy)
{
    Pesele.clear();
    // Stands outside the try block, because a failure in it happens before the controls are
    // disabled and leaves nothing to undo.
    PoczatekLiczenia(AOpenDataObject, AStatusBar, {&Kolejki, &KolejkiWykazOsob});
    fPilneZPierwszego = AOpenDataObject.BoolOf("PilneZPierwszegoTerminu");
    fRodzajePracy = ARodzajePracy;
    // These settings must be in place before the first record is added: StatystykaDopisz reaches
    // fOdstep through ObsluzeniPolicz, and WolneTerminyDopisz uses the other two.
    fOdstep = MinOdstepKolejki();
    // Called by hand on both ways out, after an error and after a normal end, so that the controls
    // come back in either case.
    auto sprzatnij = [&] { KoniecLiczenia({&Kolejki, &KolejkiWykazOsob}); };
    try {
        // The same number twice, for the two question marks in kInstalacja.
        const std::vector<Variant> inst = {Variant(fInstalacja), Variant(fInstalacja)};
        std::vector<ListaKolejki> listy;
        {
            ZapytanieSystemu q(system_);
            // The units' own lists, with procedura left at 0. Units marked 'R' are missing from
            // this query: they keep lists by procedure only and come in with the next one.
            for (const auto& w : q.Wiersze(std::string("SELECT ") + kKolumnyJednostki +
                                               " FROM Zaklady k WHERE k.kolejki_ocz IN ('T', 'B', 'P') AND "
                                               "(k.aktywny = 'T' OR k.aktywny IS NULL) AND " +
                                               kInstalacja + " ORDER BY k.symbol, k.nazwa",
                                           inst)) {
                ListaKolejki l;
                CzytajJednostke(l, w);
                listy.push_back(l);
            }
            // One list more for each reported procedure of a unit, this time with the 'R' units. A
            // unit marked 'T', 'B' or 'P' can thus have its own list and several by procedure.
            for (const auto& w : q.Wiersze(std::string("SELECT ") + kKolumnyJednostki +
                                               ", pr.klucz, pr.KodBadaniaNFZ FROM ProceduryZakladu pz "
                                               "JOIN Zaklady k ON k.klucz = pz.zaklad JOIN Procedury pr ON pr.klucz = "
                                               "pz.procedura WHERE k.kolejki_ocz IN ('T', 'B', 'P', 'R') AND "
                                               "(k.aktywny = 'T' OR k.aktywny IS NULL) AND " +
                                               kProceduraRaportowana + " AND " + kInstalacja +
                                               " ORDER BY k.symbol, k.nazwa, pr.klucz",
                                           inst)) {
                ListaKolejki l;
                CzytajJednostke(l, w);
                l.procedura = Liczba(w[7]);
                l.kodBadania = Tekst(w[8]);
                listy.push_back(l);
            }
        }
        if (AStatusBar)
            AStatusBar(ARodzajWysylki == 0   ? "Czas oczekiwania z poprzednich miesięcy i wolne terminy ..."
                       : ARodzajWysylki == 1 ? "Czas oczekiwania z poprzednich miesięcy ..."
                                             : "Wolne terminy ...");
        std::vector<std::int64_t> jednostki;
        for (const ListaKolejki& l : listy) {
            if (ARodzajWysylki <= 1) {
                // The records are made before any order is read, so that a list without orders is
                // reported too, with zeros. Each must be posted before the next Append.
                for (const char* kat : {"1", "2"}) {
                    StatystykaDopisz(l, kat);
                    Kolejki.Post();
                }
                for (const char* kat : {"1", "2", "3", "4", "5", "6"}) {
                    HarmonogramDopisz(l, kat);
                    HarmonogramPrzyjec.Post();
                }
            }
            if (ARodzajWysylki == 0 || ARodzajWysylki == 2)
                for (const char* kat : {"1", "2"}) {
                    WolneTerminyDopisz(l, kat);
                    KolejkiWolneTerminy.Post();
                }
            // Each unit is kept once. One with its own list and three procedures stands in listy
            // four times, and without this test the loops below would count its orders four times.
            if (std::find(jednostki.begin(), jednostki.end(), l.zaklad) == jednostki.end())
                jednostki.push_back(l.zaklad);
        }
        if (ARodzajWysylki <= 1) {
            int licznik = 0;
            // The conditions on the procedure stand in the JOIN and not in WHERE, so an order with
            // an unreported procedure is kept, gets procedure 0 and falls to the unit's own list.
            // The last two columns are not read below: they are selected because SELECT DISTINCT
            // needs the sort columns among its results.
            const std::string zlecenia =
                std::string("SELECT DISTINCT ") + kKolumnyJednostki +
                ", z.pacjent, p.pesel, z.data, z.na_kiedy, z.wyk_data, z.przypadek, z.stan, "
                "COALESCE(pr.klucz, 0), pr.KodBadaniaNFZ, z.wyk_zaklad, z.procedura FROM Zlecenia z "
                "JOIN Zaklady k ON k.klucz = ? JOIN Pacjenci p ON p.klucz = z.pacjent "
                "LEFT JOIN Procedury pr ON pr.klucz = z.procedura AND pr.kolejki_ocz IN ('T', 'B', 'P', 'R') AND "
                "COALESCE(pr.KodBadaniaNFZ, '') <> '' WHERE " +
                kZlecenieJednostki + " AND " + kZlecenieLiczone + " AND " + kPacjentOpisany +
                " AND z.W_kolejce = 'T' AND z.data < ? AND (k.kolejki_ocz IN ('T', 'B', 'P') OR "
                "(k.kolejki_ocz = 'R' AND z.procedura > 0)) AND ";
            // Puts a patient's orders together by planned date, as ZleceniaPolicz needs. The
            // queries for the list of persons use the same order.
            const std::string porzadek = " ORDER BY z.wyk_zaklad, z.pacjent, z.na_kiedy, z.przypadek, z.procedura";
            for (std::int64_t jednostka : jednostki) {
                for (int czesc = 0; czesc < 2; ++czesc) {
                    std::vector<std::vector<Variant>> wiersze;
                    {
                        ZapytanieSystemu q(system_);
                        // The first part takes the orders executed within the month. The second
                        // takes those executed after it, together with the waiting and removed
                        // ones planned from fM0 on and not closed before fM0. For March that means
                        // executions from 1 April, and plans from 1 March. No order fits both
                        // parts, as their conditions exclude each other.
                        wiersze = czesc == 0
                                      ? q.Wiersze(zlecenia + "z.stan = 'W' AND z.wyk_data >= ? AND z.wyk_data < ?" +
                                                      porzadek,
                                                  {Variant(jednostka), Variant(fM1), Variant(fM0), Variant(fM1)})
                                      : q.Wiersze(zlecenia +
                                                      "((z.stan = 'W' AND z.wyk_data >= ?) OR (z.stan IN ('D', 'R') "
                                                      "AND z.na_kiedy >= ? AND (z.wyk_data IS NULL OR z.wyk_data >= ?)))" +
                                                      porzadek,
                                                  {Variant(jednostka), Variant(fM1), Variant(fM1), Variant(fM0),
                                                   Variant(fM0)});
                    }
                    std::vector<ZlecenieKolejki> lista;
                    lista.reserve(wiersze.size());
                    for (const auto& w : wiersze) {
                        ZlecenieKolejki z;
                        CzytajJednostke(z.l, w);
                        z.pacjent = Liczba(w[7]);
                        z.pesel = Tekst(w[8]);
                        z.data = Data(w[9]);
                        z.naKiedy = Data(w[10]);
                        z.wykData = Data(w[11]);
                        z.przypadek = Tekst(w[12]);
                        z.stan = Tekst(w[13]);
                        // The key from the joined procedure and not z.procedura, so an unreported
                        // procedure arrives as 0.
                        z.l.procedura = Liczba(w[14]);
                        z.l.kodBadania = Tekst(w[15]);
                        lista.push_back(std::move(z));
                    }
                    ZleceniaPolicz(lista, licznik, AStatusBar);
                }
            }
            // The persons of every unit keeping a list of persons.
            const std::string osoby =
                std::string("SELECT ") + KolumnyWykazuOsob() +
                " FROM Zlecenia z JOIN Zaklady k ON k.klucz = (CASE WHEN z.typ = 'C' THEN z.zlc_zaklad ELSE "
                "z.wyk_zaklad END) JOIN Pacjenci p ON p.klucz = z.pacjent LEFT JOIN Osoby os ON os.klucz = "
                "z.utworzyl LEFT JOIN Procedury pr ON pr.klucz = z.procedura AND pr.kolejki_ocz IN ('T', 'B', 'P', "
                "'R') AND COALESCE(pr.KodBadaniaNFZ, '') <> '' WHERE " +
                kZlecenieLiczone + " AND " + kInstalacja +
                " AND z.W_kolejce = 'T' AND z.data < ? AND (k.kolejki_ocz IN ('W', 'O', 'B', 'P') OR "
                "(k.kolejki_ocz = 'R' AND z.procedura > 0)) AND ";
            // The same two parts as for the statistics, but read for all units at once, so the
            // installation filter takes the place of the unit. Its two values are bound first,
            // since kInstalacja stands before the dates in the text.
            for (int czesc = 0; czesc < 2; ++czesc) {
                std::vector<std::vector<Variant>> wiersze;
                {
                    ZapytanieSystemu q(system_);
                    wiersze = czesc == 0
                                  ? q.Wiersze(osoby + "z.stan = 'W' AND z.wyk_data >= ? AND z.wyk_data < ?" + porzadek,
                                              {Variant(fInstalacja), Variant(fInstalacja), Variant(fM1), Variant(fM0),
                                               Variant(fM1)})
                                  : q.Wiersze(osoby +
                                                  "((z.stan = 'W' AND z.wyk_data >= ?) OR (z.stan IN ('D', 'R') AND "
                                                  "z.na_kiedy >= ? AND (z.wyk_data IS NULL OR z.wyk_data >= ?)))" +
                                                  porzadek,
                                              {Variant(fInstalacja), Variant(fInstalacja), Variant(fM1), Variant(fM1),
                                               Variant(fM0), Variant(fM0)});
                }
                WykazOsobDopisz(wiersze, AStatusBar, fM1, licznik);
            }
            // A list with nobody served reports an average wait of 0.
            for (Kolejki.First(); !Kolejki.Eof(); Kolejki.Next())
                if (Kolejki.FieldByName("OBSLUZENI").AsInteger() == 0 &&
                    Kolejki.FieldByName("CZAS_OCZEK_RZECZ").AsInteger() != 0) {
                    Kolejki.Edit();
                    Kolejki.FieldByName("CZAS_OCZEK_RZECZ").SetAsInteger(0);
                    Kolejki.Post();
                }

            // Shared ending of both admission queries. It begins with AND, so it must follow a
            // complete condition, and it holds no question marks, so it does not shift the bound
            // values. An empty W_kolejce passes as well, which brings in orders that are on no
            // list.
            const std::string warunkiZlecenia = std::string(" AND z.stan = 'W' AND COALESCE(z.W_kolejce, '') <> 'K' AND "
                                                            "COALESCE(pr.KodBadaniaNFZ, '') <> '' AND ") +
                                                kZlecenieLiczone;
            for (std::int64_t jednostka : jednostki) {
                std::vector<std::vector<Variant>> przychodnia, szpital;
                {
                    ZapytanieSystemu q(system_);
                    // The clinic's admissions: the unit and the basis come from the visit, and the
                    // month is judged by prz_data. The column order of count, unit, basis,
                    // procedure and code is the one PrzyjeciaPolicz reads by position.
                    przychodnia = q.Wiersze(
                        std::string("SELECT COUNT(*), ") + kKolumnyJednostki +
                            ", r.podstawa, z.procedura, pr.KodBadaniaNFZ FROM RuchPrzychodni r JOIN Zlecenia z ON "
                            "z.klucz = r.zlecenie JOIN Procedury pr ON pr.klucz = z.procedura JOIN Zaklady k ON "
                            "k.klucz = r.zaklad WHERE r.zaklad = ? AND r.prz_data >= ? AND r.prz_data < ?" +
                            warunkiZlecenia + " GROUP BY " + kKolumnyJednostki +
                            ", r.podstawa, z.procedura, pr.KodBadaniaNFZ",
                        {Variant(jednostka), Variant(fM0), Variant(fM1)});
                    // The hospital's admissions in the same column order: the unit is the ordering
                    // one and the basis comes from the stay. The joined orders are counted, so a
                    // stay with several matching orders counts more than once.
                    szpital = q.Wiersze(
                        std::string("SELECT COUNT(*), ") + kKolumnyJednostki +
                            ", po.podstawa, z.procedura, pr.KodBadaniaNFZ FROM OstatniRuchSzpitalny o JOIN Pobyty po "
                            "ON po.klucz = o.pobyt JOIN Zlecenia z ON z.pobyt = o.pobyt JOIN Procedury pr ON "
                            "pr.klucz = z.procedura JOIN Zaklady k ON k.klucz = z.zlc_zaklad WHERE z.zlc_zaklad = ? "
                            "AND o.prz_data >= ? AND o.prz_data < ?" +
                            warunkiZlecenia + " GROUP BY " + kKolumnyJednostki +
                            ", po.podstawa, z.procedura, pr.KodBadaniaNFZ",
                        {Variant(jednostka), Variant(fM0), Variant(fM1)});
                }
                // Both results add to the same records: a category that occurs in the clinic and
                // in the hospital ends with the sum of the two.
                PrzyjeciaPolicz(przychodnia, licznik, AStatusBar);
                PrzyjeciaPolicz(szpital, licznik, AStatusBar);
                // A unit without admissions gets its six categories under procedure 0. The units
                // with their own list have them from the start, so records are added here for
                // units that keep lists by procedure only.
                if (przychodnia.empty() && szpital.empty()) {
                    ListaKolejki l;
                    {
                        ZapytanieSystemu q(system_);
                        const auto w = q.Wiersze(std::string("SELECT ") + kKolumnyJednostki +
                                                     " FROM Zaklady k WHERE k.klucz = ?",
                                                 {Variant(jednostka)});
                        if (!w.empty())
                            CzytajJednostke(l, w.front());
                    }
                    // One space, not an empty text, goes in as the examination code of these
                    // records, while procedura stays 0 and so agrees with the search below.
                    l.kodBadania = " ";
                    for (const char* kat : {"1", "2", "3", "4", "5", "6"})
                        if (!Znajdz(HarmonogramPrzyjec, "KATEGORIA_SB", jednostka, 0, kat)) {
                            HarmonogramDopisz(l, kat);
                            HarmonogramPrzyjec.Post();
                        }
                }
            }
        }
    } catch (...) {
        sprzatnij();
        throw;
    }
    sprzatnij();
    if (AStatusBar)
        AStatusBar("");
}

} // namespace qel
