// The monthly pay bases of an absence in the working-time module: the rows
// of the averaging period, each month's base from the payroll lists and the
// month's working time, and the daily rate of the absence from them.
#include "KwotyNieobecnosci.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dAngaze.h"
#include "dCzasPracy.h"
#include "dCzasPracyPomoc.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qel {

namespace {

// Drops the time of day, so 45000.75 becomes day 45000 and days can be compared and kept in sets
// as integers.
std::int64_t Dzien(TDateTime t) { return static_cast<std::int64_t>(std::floor(t)); }

void RokMiesiac(TDateTime t, int& rok, int& miesiac)
{
    int d = 0;
    DecodeDate(t, rok, miesiac, d);
}

// The match is exact and case-sensitive, so callers pass text that is already upper-cased.
template <std::size_t N>
bool NaLiscie(const char* const (&lista)[N], const std::string& wartosc)
{
    return std::any_of(std::begin(lista), std::end(lista), [&](const char* k) { return wartosc == k; });
}

// Such components stay out of the monthly base; SrednieZasUrlWylicz sums them into KWARTALNE and
// ROCZNE instead.
bool Pominieta(const std::string& definicja)
{
    return NaLiscie(kPremieKwartalne, definicja) || NaLiscie(kPremieRoczne, definicja);
}

bool Choroba(const std::string& kod) { return kod.rfind("C.", 0) == 0; }

// Sums keep six decimals, and amounts are rounded to two only when they are stored in the row.
Decimal Suma(const Decimal& a, const Decimal& b) { return Decimal::Sum(a, b, 6); }

// x ÷ w − x for a coefficient w (the part that brings x up to a full month).
Decimal Uzupelnienie(const Decimal& x, double w)
{
    // For x = 300 and w = 0.75 this is 400 − 300 = 100. The coefficient must not be zero;
    // SrednieZasUrlWylicz makes sure of that before calling.
    return Decimal::Difference(Decimal::Quotient(x, Decimal::FromDouble(w, 6), 6), x, 6);
}

// One payroll component of the employment's list.
struct Skladnik {
    std::int64_t Element = 0;
    Decimal Kwota{0, 6};
    // DoSrednich is a semicolon-separated list of kinds of absence. DotUbMca "T" marks a component
    // that belongs to the month before its list. UzupDoMca tells how a sickness base is brought up
    // to a full month: "T" or empty by working days, "K" by calendar days, anything else not at
    // all.
    std::string DoSrednich, DotUbMca, UzupDoMca, Definicja;
};

} // namespace

// The Nal values describe the whole month as scheduled, the Rz values what remains of it, or was
// recorded, within the employment. Kal counts calendar days, Rob distinct days with work and Godz
// hours.
struct TdmCzasPracy::CzasMiesiaca {
    std::int64_t KalNal = 0, KalRz = 0, RobNal = 0, RobRz = 0;
    double GodzNal = 0, GodzRz = 0;
};

void TdmCzasPracy::DodajKolumnySrednich()
{
    TQelClientDataSet& ds = SrednieZasUrl;
    ds.AddField("OpisOkresu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    ds.AddField("OpisLiczenia", TFieldType::ftString, 3, TFieldKind::fkCalculated);
    ds.AddField("Typ_dni", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    ds.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("OpisOkresu")
            .SetAsString(NazwaMiesiaca(static_cast<int>(f.IntOf("MIESIAC"))) + " " + IntToStr(f.IntOf("ROK")));
        f.FieldByName("OpisLiczenia").SetAsString(ProgramParams.ReadAsString("TakNie", Trim(f.TextOf("DO_LICZENIA"))));
        // A kind missing from the dictionary gives an empty day type rather than an error.
        const RodzajNieobecnosci* r = Rodzaj(Trim(f.TextOf("RODZAJ_NB")));
        f.FieldByName("Typ_dni").SetAsString(r ? r->TypDni : std::string());
    };
    for (const char* pole : {"PODSTAWA_WYL", "PODSTAWA_ZU", "PODSTAWA_NN_KR", "PODSTAWA_NM_WYL", "PODSTAWA_NM_ZU",
                             "ROCZNE", "KWARTALNE"})
        ds.SetOnGetText(pole, TekstKwoty);
}

// Sets okres_ along with the rows. Appending, creating the missing months and computing the rate
// all read okres_ later, so this has to come before them.
void TdmCzasPracy::SrednieZasUrlOtworz(std::int64_t angaz, int ilMcy, const std::string& rodzaj, TDateTime data,
                                       bool biezacyMiesiac)
{
    SrednieZasUrl.Close();
    OkresSredniej o;
    RokMiesiac(data, o.RokKon, o.MiesKon);
    // The averaging period ends with the month before the date unless the current month is asked
    // for.
    if (!biezacyMiesiac)
        SubtractPeriodMonths(o.RokKon, o.MiesKon, 1);
    o.RokPocz = o.RokKon;
    o.MiesPocz = o.MiesKon;
    // The end month is itself counted: 12 months ending in May 2024 go back 11, to June 2023. A
    // count of zero or less is treated as one month.
    SubtractPeriodMonths(o.RokPocz, o.MiesPocz, std::max(ilMcy, 1) - 1);
    const TDateTime poczatekPracy = PoczatekPracy(query_, angaz);
    // A start month that ended before the employment began is moved to the month of the beginning.
    // With work starting on 10 June, a start in May moves to June, while a start in June stays.
    if (poczatekPracy > 0 && PeriodLastDay(o.RokPocz, o.MiesPocz) < DateOf(poczatekPracy))
        RokMiesiac(poczatekPracy, o.RokPocz, o.MiesPocz);
    o.Miesiecy = MonthsBetweenPeriods(o.RokPocz, o.MiesPocz, o.RokKon, o.MiesKon) + 1;
    o.Angaz = angaz;
    o.Osoba = Biezacy(Nieobecnosci) ? FieldInt(Nieobecnosci, "OSOBA") : osoba_;
    o.Rodzaj = Trim(rodzaj);
    okres_ = o;
    rodzajeWczytane_ = false;
    // ROK * 100 + MIESIAC turns a month into one ordered number, such as 202305, so the range can
    // cross a year's end.
    SrednieZasUrl.CommandText = "SELECT * FROM SREDNIE_ZAS_URL WHERE ANGAZ = ? AND ROK * 100 + MIESIAC BETWEEN ? AND ? "
                                "AND RODZAJ_NB = ? ORDER BY ROK, MIESIAC";
    SrednieZasUrl.Params = {Variant(angaz), Variant(static_cast<std::int64_t>(o.RokPocz * 100 + o.MiesPocz)),
                            Variant(static_cast<std::int64_t>(o.RokKon * 100 + o.MiesKon)), Variant(o.Rodzaj)};
    SrednieZasUrl.Open();
}

void TdmCzasPracy::SrednieZasUrlAppend()
{
    // The person, employment and kind come from okres_, which is filled only when a period is
    // opened. ROK and MIESIAC are left for the caller to set.
    if (!SrednieZasUrl.Active())
        throw Error("Nie wskazano okresu średniej");
    SrednieZasUrl.Append();
    SrednieZasUrl.FieldByName("OSOBA").SetAsInteger(okres_.Osoba);
    SrednieZasUrl.FieldByName("ANGAZ").SetAsInteger(okres_.Angaz);
    SrednieZasUrl.FieldByName("RODZAJ_NB").SetAsString(okres_.Rodzaj);
}

void TdmCzasPracy::SrednieZasUrlZapisz()
{
    if (SrednieZasUrl.Active() && Editing(SrednieZasUrl))
        work_.SaveRow(SrednieZasUrl, "PK_SREDNIE_ZAS_URL", "Istnieje już podstawa za ten miesiąc");
}

void TdmCzasPracy::SrednieZasUrlAnuluj()
{
    if (SrednieZasUrl.Active() && Editing(SrednieZasUrl))
        SrednieZasUrl.Cancel();
}

void TdmCzasPracy::SrednieZasUrlUsun()
{
    if (Biezacy(SrednieZasUrl))
        work_.DeleteRow(SrednieZasUrl);
}

void TdmCzasPracy::SrednieZasUrlWyczysc()
{
    if (SrednieZasUrl.Active())
        SrednieZasUrl.Close();
}

// Adds a row for each month of the period that has none. Months already present are neither
// recomputed nor overwritten, so values corrected by hand survive.
void TdmCzasPracy::SrednieZasUrlUtworz()
{
    const DaneNieobecnosci n = BiezacaNieobecnosc();
    if (n.Kod.rfind("C.", 0) != 0 && n.Kod.rfind("U.", 0) != 0)
        return;
    if (!SrednieZasUrl.Active())
        throw Error("Nie wskazano okresu średniej");
    std::set<int> sa;
    for (SrednieZasUrl.First(); !SrednieZasUrl.Eof(); SrednieZasUrl.Next())
        sa.insert(static_cast<int>(FieldInt(SrednieZasUrl, "ROK") * 100 + FieldInt(SrednieZasUrl, "MIESIAC")));
    try {
        int rok = okres_.RokPocz, miesiac = okres_.MiesPocz;
        // The month advances in the loop header, so it moves on even when an existing month is
        // skipped by continue.
        for (int i = 0; i < okres_.Miesiecy; ++i, AddPeriodMonths(rok, miesiac, 1)) {
            if (sa.count(rok * 100 + miesiac))
                continue;
            SrednieZasUrlAppend();
            SrednieZasUrl.FieldByName("ROK").SetAsInteger(rok);
            SrednieZasUrl.FieldByName("MIESIAC").SetAsInteger(miesiac);
            // The calculation reads ROK and MIESIAC from the current row, so both must be set
            // before it. Its result is ignored: a month without components is stored too, marked
            // "N".
            SrednieZasUrlWylicz();
            SrednieZasUrl.Post();
        }
        // The rows are sent together after the loop, so a failure in a later month leaves none of
        // the earlier ones in the database.
        if (SrednieZasUrl.ChangeCount() > 0)
            work_.Run([&] { SrednieZasUrl.ApplyUpdates(0); });
    } catch (...) {
        WycofajZmiany(SrednieZasUrl);
        throw;
    }
    SrednieZasUrl.Refresh();
}

// Measures the month from the duties and absences, limited to the days of the employment. Every
// query runs on the shared query_, so each result is read out and closed before the next one
// starts.
TdmCzasPracy::CzasMiesiaca TdmCzasPracy::CzasPracyMiesiaca(const DaneNieobecnosci& n, int rok, int miesiac)
{
    const bool choroba = Choroba(n.Kod);
    const TDateTime f = EncodeDate(rok, miesiac, 1);
    const TDateTime l = f + DaysInMonth(rok, miesiac) - 1;
    TDateTime eOd = f, eDo = l;
    if (!OkresAngazuWMiesiacu(query_, n.Angaz, 0, rok, miesiac, eOd, eDo)) {
        // Without employment in the month the range is deliberately reversed: for June it runs
        // from 1 July to 31 May. The later subtractions then go below zero and are cut to zero
        // days.
        eOd = f + DaysInMonth(rok, miesiac);
        eDo = f - 1;
    }
    eOd = DateOf(eOd);
    eDo = DateOf(eDo);
    // The upper bound is the first day of the next month, exclusive, so a duty starting late on
    // the last day is still included.
    const std::vector<Variant> miesiacParam = {Variant(n.Osoba), Variant(n.Angaz), Variant::FromDateTime(f),
                                               Variant::FromDateTime(l + 1)};
    struct Blok {
        std::int64_t Dzien;
        double Godziny;
    };
    const auto bloki = [&](const char* tabela) {
        std::vector<Blok> wynik;
        query_.Close();
        query_.CommandText = std::string("SELECT D.DATA_OD, D.DATA_DO FROM ") + tabela +
                             " D JOIN SLOWNIKI_PLACOWE S ON S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU AND "
                             "TRIM(S.INNY) = 'E' WHERE D.OSOBA = ? AND D.ANGAZ = ? AND D.DATA_OD >= ? AND D.DATA_OD < ?";
        query_.Params = miesiacParam;
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next()) {
            const TDateTime od = FieldDate(query_, "DATA_OD");
            // A block without an end counts as a day of work with zero hours.
            const TDateTime doCzasu = query_.FieldByName("DATA_DO").IsNull() ? od : FieldDate(query_, "DATA_DO");
            // The whole block belongs to the day it starts: a duty from 22:00 on the 31st to 6:00
            // gives that day 8 hours and the next month none. Date values are in days, hence the
            // factor 24.
            wynik.push_back({Dzien(od), std::fabs(doCzasu - od) * 24});
        }
        query_.Close();
        return wynik;
    };
    // Days of the month covered by absences that take the person away.
    std::set<std::int64_t> nieobecny;
    query_.Close();
    query_.CommandText = "SELECT N.POCZATEK, N.KONIEC, R.RODZAJ FROM NIEOBECNOSCI N LEFT JOIN RODZAJE_NIEOBECNOSCI R "
                         "ON R.IDENT = N.TYP WHERE N.ANGAZ = ? AND N.POCZATEK < ? AND N.KONIEC >= ?";
    // Selects every absence that overlaps the month, including those that began earlier or end
    // later.
    query_.Params = {Variant(n.Angaz), Variant::FromDateTime(l + 1), Variant::FromDateTime(f)};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next()) {
        const std::string kod = UpperCase(TrimmedText(query_, "RODZAJ"));
        // Kinds listed as present do not remove a day. For a sickness, the listed kinds of leave
        // also count as presence, so the same month can have more days present than for other
        // absences.
        if (NaLiscie(kNieobecnosciObecne, kod) || (choroba && NaLiscie(kUrlopyWPodstawieChorobowej, kod)))
            continue;
        // The absence is cut to the month, and the set keeps a day covered by two absences from
        // being counted twice.
        for (std::int64_t d = std::max(Dzien(FieldDate(query_, "POCZATEK")), Dzien(f));
             d <= std::min(Dzien(FieldDate(query_, "KONIEC")), Dzien(l)); ++d)
            nieobecny.insert(d);
    }
    query_.Close();

    const auto dniIGodziny = [](const std::vector<Blok>& b, const std::function<bool(std::int64_t)>& liczony,
                                std::int64_t& dni, double& godziny) {
        // Two blocks on one day make one day but add their hours: 8–12 and 14–18 give 1 day and 8
        // hours.
        std::set<std::int64_t> dniPracy;
        double suma = 0;
        for (const Blok& x : b)
            if (liczony(x.Dzien)) {
                dniPracy.insert(x.Dzien);
                suma += x.Godziny;
            }
        dni = static_cast<std::int64_t>(dniPracy.size());
        godziny = RoundValue(4, suma);
    };
    const auto nieobecneW = [&](std::int64_t od, std::int64_t doDnia) {
        return static_cast<std::int64_t>(std::count_if(nieobecny.begin(), nieobecny.end(),
                                                       [&](std::int64_t d) { return d >= od && d <= doDnia; }));
    };
    CzasMiesiaca c;
    const std::vector<Blok> dyzury = bloki("DYZUR");
    c.KalNal = Dzien(l) - Dzien(f) + 1;
    dniIGodziny(dyzury, [](std::int64_t) { return true; }, c.RobNal, c.GodzNal);
    // When working hours are recorded for the month, they replace the schedule as the time worked.
    // A sickness does not take this path and is reckoned from the duties.
    if (!choroba && SaGodzinyPracy(query_, n.Osoba, n.Angaz, rok, miesiac)) {
        dniIGodziny(bloki("GODZ_PRACY"), [](std::int64_t) { return true; }, c.RobRz, c.GodzRz);
        // Days of the month outside the employment: a start on 11 June gives 10 days before it.
        // They are subtracted separately because nieobecneW counts absences inside the employment
        // only, so no day is taken off twice.
        const std::int64_t poza = std::max<std::int64_t>(0, Dzien(eOd) - Dzien(f)) +
                                  std::max<std::int64_t>(0, Dzien(l) - Dzien(eDo));
        c.KalRz = std::max<std::int64_t>(0, c.KalNal - nieobecneW(Dzien(eOd), Dzien(eDo)) - poza);
        return c;
    }
    std::int64_t od = Dzien(f), doDnia = Dzien(l);
    if (eOd > f || eDo < l) {
        od = Dzien(eOd);
        doDnia = Dzien(eDo);
    }
    c.KalRz = std::max<std::int64_t>(0, doDnia - od + 1 - nieobecneW(od, doDnia));
    // A scheduled duty counts as worked when its starting day lies in the employment and no
    // absence covers it.
    dniIGodziny(
        dyzury, [&](std::int64_t d) { return d >= od && d <= doDnia && !nieobecny.count(d); }, c.RobRz, c.GodzRz);
    return c;
}

// Computes the current row and leaves it in edit state; posting is up to the caller. The result
// tells whether any component was found for the month.
bool TdmCzasPracy::SrednieZasUrlWylicz()
{
    if (!Biezacy(SrednieZasUrl))
        throw Error("Brak podstawy do wyliczenia");
    const DaneNieobecnosci n = BiezacaNieobecnosc();
    const bool choroba = Choroba(n.Kod);
    TQelClientDataSet& ds = SrednieZasUrl;
    if (!Editing(ds))
        ds.Edit();
    const int rok = static_cast<int>(FieldInt(ds, "ROK")), miesiac = static_cast<int>(FieldInt(ds, "MIESIAC"));
    const std::string rodzaj = Trim(FieldText(ds, "RODZAJ_NB"));
    // With "Z" the lists are chosen by tax month, otherwise by list month. Column names cannot be
    // bound as parameters, so one of these two fixed pairs is put into the query text.
    const bool podatkowy = n.TypMiesiecy == "Z";
    const std::string kolumnaRoku = podatkowy ? "N.ROK_PODATKOWY" : "N.ROK_LISTY";
    const std::string kolumnaMiesiaca = podatkowy ? "N.MIESIAC_PODATKOWY" : "N.MIESIAC_LISTY";

    // The working-time month: by tax month, the earliest list month of the
    // employment's own list definition.
    int rokCzasu = rok, miesiacCzasu = miesiac;
    if (podatkowy) {
        const Variant v = work_.Value(
            "SELECT MIN(N.ROK_LISTY * 100 + N.MIESIAC_LISTY) FROM LISTY_PLAC L JOIN NAGLOWKI_LIST_PLAC N ON N.KLUCZ = "
            "L.NAGLOWEK_LISTY_PLAC WHERE L.ANGAZ = ? AND N.ROK_PODATKOWY = ? AND N.MIESIAC_PODATKOWY = ? AND "
            "N.DEF_LIST_PLAC IN (SELECT A.LISTA FROM ANGAZE A WHERE A.KLUCZ = ?)",
            {Variant(n.Angaz), Variant(static_cast<std::int64_t>(rok)), Variant(static_cast<std::int64_t>(miesiac)),
             Variant(n.Angaz)});
        // The value 202404 splits into 2024 and 4. Null means no such list exists, and the row's
        // own month is kept for the working time.
        if (!v.IsNull() && v.AsInteger() / 100 > 0 && v.AsInteger() % 100 > 0) {
            rokCzasu = static_cast<int>(v.AsInteger() / 100);
            miesiacCzasu = static_cast<int>(v.AsInteger() % 100);
        }
    }

    // The components of the employment's lists of a month whose element
    // counts for this kind of absence, net of the employee's contributions
    // for a sickness.
    const auto skladniki = [&](int r, int m) {
        std::vector<Skladnik> wynik;
        query_.Close();
        query_.CommandText =
            "SELECT S.ELEM_DEF_LISTY_PLAC, S.KWOTA, E.DO_SREDNICH, E.DOT_UB_MCA, E.UZUP_DO_MCA, E.DEFINICJA, "
            "L.ZUS_PODST_PRAC_RENT, L.ZUS_PODST_PRAC_EMERYT, L.ZUS_PODST_PRAC_CHOROB, L.ZUS_PRAC_RENT, "
            "L.ZUS_PRAC_EMERYT, L.ZUS_PRAC_CHOROB FROM SKLADNIKI_LISTY_PLAC S JOIN LISTY_PLAC L ON L.KLUCZ = "
            "S.LISTA_PLAC JOIN NAGLOWKI_LIST_PLAC N ON N.KLUCZ = L.NAGLOWEK_LISTY_PLAC LEFT JOIN ELEM_DEF_LISTY_PLAC E "
            "ON E.KLUCZ = S.ELEM_DEF_LISTY_PLAC WHERE L.ANGAZ = ? AND " +
            kolumnaRoku + " = ? AND " + kolumnaMiesiaca + " = ?";
        query_.Params = {Variant(n.Angaz), Variant(static_cast<std::int64_t>(r)),
                         Variant(static_cast<std::int64_t>(m))};
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next()) {
            Skladnik s;
            s.Element = FieldInt(query_, "ELEM_DEF_LISTY_PLAC");
            s.Kwota = FieldDecimal(query_, "KWOTA").Rescaled(6);
            s.DoSrednich = FieldText(query_, "DO_SREDNICH");
            s.DotUbMca = UpperCase(TrimmedText(query_, "DOT_UB_MCA"));
            s.UzupDoMca = UpperCase(TrimmedText(query_, "UZUP_DO_MCA"));
            s.Definicja = UpperCase(TrimmedText(query_, "DEFINICJA"));
            if (choroba) {
                // The first non-zero base of the three is used. With a base of 5000 and
                // contributions of 685.50 the share is 0.1371, so a component of 1000 enters the
                // average as 862.90.
                Decimal podstawa(0, 2);
                for (const char* p : {"ZUS_PODST_PRAC_RENT", "ZUS_PODST_PRAC_EMERYT", "ZUS_PODST_PRAC_CHOROB"})
                    if (podstawa.IsZero())
                        podstawa = FieldDecimal(query_, p);
                // Without a contribution base the contributions are divided by 1.
                if (podstawa.IsZero())
                    podstawa = Decimal(1, 0);
                Decimal skladki(0, 2);
                for (const char* p : {"ZUS_PRAC_RENT", "ZUS_PRAC_EMERYT", "ZUS_PRAC_CHOROB"})
                    skladki = Decimal::Sum(skladki, FieldDecimal(query_, p), 2);
                const Decimal udzial = Decimal::Quotient(skladki, podstawa, 10);
                s.Kwota = Decimal::Product(s.Kwota, Decimal::Difference(Decimal(1, 0), udzial, 10), 6);
            }
            // Separators are put round both the list and the kind, so that a kind matches only as
            // a whole entry and not as the beginning of a longer one.
            const std::string lista = ";" + Trim(s.DoSrednich) + ";";
            if (lista.find(";" + rodzaj + ";") != std::string::npos)
                wynik.push_back(s);
        }
        query_.Close();
        return wynik;
    };
    // The following month is read as well, because its components with DotUbMca "T" belong to this
    // month.
    int rokNast = rok, miesNast = miesiac;
    AddPeriodMonths(rokNast, miesNast, 1);
    const std::vector<Skladnik> biezace = skladniki(rok, miesiac);
    const std::vector<Skladnik> nastepne = skladniki(rokNast, miesNast);
    std::set<std::int64_t> wNastepnym;
    for (const Skladnik& s : nastepne)
        wNastepnym.insert(s.Element);

    // razem already contains czasowe and kalendarzowe; those two are kept apart only to work out
    // their supplements. zalegle and zalegleCzasowe stand in the same relation.
    Decimal razem(0, 6), czasowe(0, 6), kalendarzowe(0, 6), zalegle(0, 6), zalegleCzasowe(0, 6);
    Decimal kwartalne(0, 6), roczne(0, 6);
    bool znalezione = false;
    const auto dodaj = [&](const Skladnik& s) {
        // The flag is set even for a zero amount, so it tells that a component exists, not that it
        // was paid.
        znalezione = true;
        razem = Suma(razem, s.Kwota);
        if (s.UzupDoMca == "T" || s.UzupDoMca.empty())
            czasowe = Suma(czasowe, s.Kwota);
        else if (s.UzupDoMca == "K")
            kalendarzowe = Suma(kalendarzowe, s.Kwota);
    };
    for (const Skladnik& s : biezace) {
        if (NaLiscie(kPremieKwartalne, s.Definicja))
            kwartalne = Suma(kwartalne, s.Kwota);
        if (NaLiscie(kPremieRoczne, s.Definicja))
            roczne = Suma(roczne, s.Kwota);
        if (Pominieta(s.Definicja))
            continue;
        // An empty mark or "N" means the component belongs to this month. One marked "T" is really
        // the previous month's; it is set aside in zalegle as a substitute only while the next
        // month's list lacks the same element.
        if (s.DotUbMca.empty() || s.DotUbMca == "N")
            dodaj(s);
        else if (s.DotUbMca == "T" && !wNastepnym.count(s.Element)) {
            znalezione = true;
            zalegle = Suma(zalegle, s.Kwota);
            if (s.UzupDoMca == "T" || s.UzupDoMca.empty())
                zalegleCzasowe = Suma(zalegleCzasowe, s.Kwota);
        }
    }
    // Once the next list exists, its "T" components give this month's real amounts, and the
    // substitutes for the same elements were not collected above.
    for (const Skladnik& s : nastepne)
        if (s.DotUbMca == "T" && !Pominieta(s.Definicja))
            dodaj(s);
    const auto ustaw = [&ds](const char* pole, const Decimal& kwota) {
        ds.FieldByName(pole).SetValue(Variant(ZaokraglijKwote(kwota, 2)));
    };
    ustaw("KWARTALNE", kwartalne);
    ustaw("ROCZNE", roczne);
    ustaw("PODSTAWA_WYL", razem);
    ustaw("PODSTAWA_NM_WYL", zalegle);

    const CzasMiesiaca c = CzasPracyMiesiaca(n, rokCzasu, miesiacCzasu);
    ds.FieldByName("DNI_KAL_NAL").SetAsInteger(c.KalNal);
    ds.FieldByName("DNI_KAL_RZ").SetAsInteger(c.KalRz);
    ds.FieldByName("DNI_ROB_NAL").SetAsInteger(c.RobNal);
    ds.FieldByName("DNI_ROB_RZ").SetAsInteger(c.RobRz);
    ds.FieldByName("GODZ_ROB_NAL").SetAsFloat(c.GodzNal);
    ds.FieldByName("GODZ_ROB_RZ").SetAsFloat(c.GodzRz);

    const RodzajNieobecnosci* r = Rodzaj(rodzaj);
    // The row's own kind decides the day type; the absence's type is used only when that kind is
    // not in the dictionary.
    const std::string typDni = r ? UpperCase(r->TypDni) : n.TypDni;
    double wsp = 0, wspKal = 0;
    std::int64_t dniSredniej = 0;
    // Outside calendar-day kinds the divisor is the time actually worked, so nothing has to be
    // supplemented and the coefficient is just 1 or 0.
    if (typDni != "K") {
        dniSredniej = c.RobRz;
        wsp = c.RobRz > 0 ? 1 : 0;
        wspKal = wsp;
    } else {
        // Calendar-day kinds count every month as 30 days. Working 15 of 20 scheduled days gives
        // 0.75, and 6 days of calendar absence give 1 − 6/30 = 0.8. A full working coefficient
        // makes the calendar one full too, and max() keeps 31 days of absence from turning it
        // negative.
        dniSredniej = 30;
        wsp = c.RobNal > 0 ? RoundValue(2, static_cast<double>(c.RobRz) / static_cast<double>(c.RobNal)) : 0;
        wspKal = wsp == 1 ? 1 : std::max(0.0, 1 - static_cast<double>(c.KalNal - c.KalRz) / 30);
    }
    double dniGodz = static_cast<double>(dniSredniej);
    // Kinds measured neither in "K" nor in "R" days are averaged by hours. Where the kind asks for
    // it, hours from the work card are added to those of the month.
    if (typDni != "K" && typDni != "R") {
        dniGodz = c.GodzRz;
        if (r && UpperCase(r->GodzZKarty) == "T") {
            const Variant v = work_.Value(
                "SELECT SUM(S.WARTOSC) FROM KARTA_PRACY K JOIN POZYCJE_KARTY_PRACY P ON P.KARTA_PRACY = K.KLUCZ "
                "JOIN SKLADNIKI_KART_PRACY S ON S.POZYCJA_KARTY_PRACY = P.KLUCZ JOIN ELEM_KART_PRACY E ON E.IDENT = "
                "S.ELEM_KART_PRACY WHERE K.ANGAZ = ? AND K.ROK = ? AND K.MIESIAC = ? AND TRIM(COALESCE(E.CZASPRACY, "
                "'')) <> ''",
                {Variant(n.Angaz), Variant(static_cast<std::int64_t>(rokCzasu)),
                 Variant(static_cast<std::int64_t>(miesiacCzasu))});
            // The sum is null when the card has no matching items, and the hours then stay as they
            // are.
            if (!v.IsNull())
                dniGodz += RoundValue(1, v.AsFloat());
        }
    }
    ds.FieldByName("DNI_SREDNIEJ").SetAsInteger(dniSredniej);
    ds.FieldByName("DNI_GODZ_SREDNIEJ").SetAsFloat(dniGodz);
    ds.FieldByName("WSPOLCZYNNIK").SetAsFloat(wsp);

    // A sickness month with calendar-supplemented parts and no calendar day
    // present cannot be brought up to a full month: it stays out.
    const bool bezDniKalendarzowych = choroba && wspKal == 0 && !kalendarzowe.IsZero();
    // At least half of the month must be worked: 10 of 20 days give 0.5 and count, 9 of 20 give
    // 0.45 and do not.
    if (wsp >= 0.5 && dniGodz > 0 && znalezione && !bezDniKalendarzowych) {
        ds.FieldByName("DO_LICZENIA").SetAsString("T");
        if (choroba) {
            // Only the missing part is added, since razem already holds the paid amounts. With
            // razem 1300, of which czasowe 300, and a coefficient of 0.75, the base becomes 1300 +
            // 100 = 1400.
            Decimal zu = Suma(razem, Uzupelnienie(czasowe, wsp));
            if (!kalendarzowe.IsZero())
                zu = Suma(zu, Uzupelnienie(kalendarzowe, wspKal));
            ustaw("PODSTAWA_ZU", zu);
            ustaw("PODSTAWA_NM_ZU", Suma(Uzupelnienie(zalegleCzasowe, wsp), zalegle));
        } else {
            // Outside a sickness the whole base is divided by the coefficient, whatever UzupDoMca
            // says: 1500 at 0.75 becomes 2000.
            ustaw("PODSTAWA_ZU", Decimal::Quotient(razem, Decimal::FromDouble(wsp, 6), 6));
            ustaw("PODSTAWA_NM_ZU", Decimal::Quotient(zalegle, Decimal::FromDouble(wsp, 6), 6));
        }
    } else {
        // The supplemented bases are zeroed, but PODSTAWA_WYL and WSPOLCZYNNIK keep their values,
        // which WyliczStawke needs to name the months left out.
        ds.FieldByName("DO_LICZENIA").SetAsString("N");
        ustaw("PODSTAWA_ZU", Decimal(0, 2));
        ustaw("PODSTAWA_NM_ZU", Decimal(0, 2));
    }
    return znalezione;
}

// Computes the daily or hourly rate of the current absence into kwota. err does not mean failure:
// it gathers remarks for the user beside a valid rate, while real failures are thrown. nnKr tops
// up sickness months up to and including the year rokNnKr; a value not above zero turns that off.
void TdmCzasPracy::WyliczStawke(Decimal& kwota, std::string& err, const Decimal& nnKr, int rokNnKr)
{
    err.clear();
    kwota = Decimal(0, 2);
    const DaneNieobecnosci n = BiezacaNieobecnosc();
    const bool choroba = Choroba(n.Kod);
    int rokStartu = 0, miesStartu = 0;
    RokMiesiac(n.Od, rokStartu, miesStartu);
    if (choroba) {
        // Looks for the latest sickness of this employment that ended before the current one
        // starts, as its rate may be carried over.
        query_.Close();
        query_.CommandText = "SELECT FIRST 1 N.KONIEC, N.STAWKA FROM NIEOBECNOSCI N JOIN RODZAJE_NIEOBECNOSCI R ON "
                             "R.IDENT = N.TYP WHERE N.ANGAZ = ? AND N.KLUCZ <> ? AND N.KONIEC < ? AND "
                             "UPPER(TRIM(R.RODZAJ)) STARTING WITH 'C.' ORDER BY N.KONIEC DESC";
        query_.Params = {Variant(n.Angaz), Variant(n.Klucz), Variant::FromDateTime(n.Od)};
        query_.Open();
        const bool jest = !query_.IsEmpty();
        const TDateTime koniec = jest ? DateOf(FieldDate(query_, "KONIEC")) : 0;
        const Decimal poprzednia = jest ? FieldDecimal(query_, "STAWKA") : Decimal(0, 2);
        query_.Close();
        if (jest) {
            std::string przerwa;
            if (rokStartu > kOstatniRokRegulyTrzechMiesiecy) {
                // Counted from the last day of one absence to the first day of the next, so
                // absences that adjoin give 1.
                if (Dzien(n.Od) - Dzien(koniec) < kDniPrzerwyPoprzedniejStawki)
                    przerwa = "Przerwa od poprzedniej nieobecności krótsza od 30 dni";
            } else {
                int rokKonca = 0, miesKonca = 0;
                RokMiesiac(koniec, rokKonca, miesKonca);
                if (MonthsBetweenPeriods(rokKonca, miesKonca, rokStartu, miesStartu) <=
                    kMiesiacePrzerwyPoprzedniejStawki)
                    przerwa = "Przerwa od poprzedniej nieobecności krótsza od 3 miesięcy";
            }
            // The question appears only when the break is short enough. On a yes the earlier rate
            // is returned as stored, without reading the monthly bases or rounding.
            if (!przerwa.empty() &&
                AskYesNoLines({przerwa, "Czy pobrać z niej średnią ?", "(nie będzie wtedy sprawdzania najniższej krajowej)"})) {
                kwota = poprzednia;
                return;
            }
        }
    }
    // The number of decimals depends on the year of the current settlement row, or on the year the
    // absence starts when there is no usable one.
    const int rokRozliczenia =
        Biezacy(RozliczenieNieobecnosci) ? static_cast<int>(FieldInt(RozliczenieNieobecnosci, "ROK")) : rokStartu;
    const int cyfry = Cyfry(rokRozliczenia > 0 ? rokRozliczenia : rokStartu, choroba);
    // Both sides of the comparison in the loop are rounded to two decimals, so a tiny difference
    // in the stored fraction does not look like a change.
    const double etat = RoundValue(2, EtatAngazu(query_, n.Angaz, false, n.Od));
    const bool kalendarzowe = n.TypDni == "K";
    if (!SrednieZasUrl.Active())
        throw Error("Nie wskazano okresu średniej");

    Decimal suma(0, 6), premie(0, 6);
    double dzielnik = 0;
    int miesiecy = 0;
    bool zmianaEtatu = false;
    std::string niekompletne, pominiete;
    try {
        TQelClientDataSet& ds = SrednieZasUrl;
        // The months are read from the latest back, because the first one with a different
        // working-time fraction ends the average: it and everything before it are left out.
        for (int nr = ds.RecordCount(); nr >= 1; --nr) {
            ds.SetRecNo(nr);
            const int rok = static_cast<int>(FieldInt(ds, "ROK")), miesiac = static_cast<int>(FieldInt(ds, "MIESIAC"));
            if (RoundValue(2, EtatAngazu(query_, n.Angaz, true, PeriodFirstDay(rok, miesiac))) != etat) {
                zmianaEtatu = true;
                break;
            }
            const double dniGodz = FieldNumber(ds, "DNI_GODZ_SREDNIEJ");
            if (TrimmedText(ds, "DO_LICZENIA") != "T" || dniGodz <= 0) {
                // A month marked "N" despite a sufficient coefficient, time and paid base was
                // dropped for lack of calendar days present, so it is named to the user.
                if (choroba && FieldNumber(ds, "WSPOLCZYNNIK") >= 0.5 && dniGodz > 0 &&
                    Decimal(0, 2) < FieldDecimal(ds, "PODSTAWA_WYL"))
                    pominiete += "\r\n" + NazwaMiesiaca(miesiac) + " " + IntToStr(rok);
                continue;
            }
            const Decimal zu = FieldDecimal(ds, "PODSTAWA_ZU");
            suma = Suma(suma, zu);
            // Quarterly and yearly bonuses enter the rate only for kinds counted in calendar days.
            if (kalendarzowe)
                premie = Suma(premie, Suma(FieldDecimal(ds, "KWARTALNE"), FieldDecimal(ds, "ROCZNE")));
            const Decimal nm = FieldDecimal(ds, "PODSTAWA_NM_ZU");
            // Substitute amounts are accepted only in the last month of the period, whose
            // following list may not exist yet. In an earlier month they show that the row was
            // computed before the next list was there, so they are not added and a recalculation
            // is advised.
            if (rok == okres_.RokKon && miesiac == okres_.MiesKon)
                suma = Suma(suma, nm);
            else if (Decimal(0, 2) < nm)
                niekompletne = "W wykazie podstaw miesięcznych występują pozycje\r\nwyliczane przy braku kompletu "
                               "danych płacowych\r\nWskazane jest ponowne przeliczenie podstaw";
            dzielnik += dniGodz;
            ++miesiecy;
            if (choroba && Decimal(0, 2) < nnKr && rok <= rokNnKr) {
                // The supplement is worked out once and stored, and a value already in the field
                // is used as it is. With nnKr 4000, half-time work and a base of 1800, the minimum
                // is 2000 and the supplement 200.
                if (ds.FieldByName("PODSTAWA_NN_KR").IsNull()) {
                    const Decimal minimalna = Decimal::Product(
                        nnKr, Decimal::FromDouble(EtatAngazu(query_, n.Angaz, false, PeriodLastDay(rok, miesiac)), 6),
                        2);
                    const Decimal brak = Decimal::Difference(minimalna, zu, 2);
                    ds.Edit();
                    // A base above the minimum stores zero rather than null, so the month is not
                    // worked out again next time.
                    ds.FieldByName("PODSTAWA_NN_KR").SetValue(Variant(Decimal(0, 2) < brak ? brak : Decimal(0, 2)));
                    ds.Post();
                }
                suma = Suma(suma, FieldDecimal(ds, "PODSTAWA_NN_KR"));
            }
        }
        // The loop writes only supplements, so when none was missing no transaction is started.
        if (SrednieZasUrl.ChangeCount() > 0)
            work_.Run([&] { SrednieZasUrl.ApplyUpdates(0); });
    } catch (...) {
        WycofajZmiany(SrednieZasUrl);
        throw;
    }
    err = niekompletne;
    const auto dopisz = [&err](const std::string& tekst) { err += (err.empty() ? "" : "\r\n\r\n") + tekst; };
    if (!pominiete.empty())
        dopisz("Miesiące bez dni kalendarzowych obecności pominięte w średniej :" + pominiete);
    // Months skipped, cut off by a changed fraction or absent from the rows all make the count
    // fall short, and the remark shows it, for instance as 7/12.
    if (miesiecy < okres_.Miesiecy)
        dopisz("Średnia została wyliczona z niepełnej liczby m-cy : " + IntToStr(miesiecy) + "/" +
               IntToStr(okres_.Miesiecy) + (zmianaEtatu ? "\r\n(w okresie liczenia średniej wystąpiła zmiana etatu)" : ""));
    // With no month counted the rate stays zero and err explains why; this also avoids dividing by
    // zero below.
    if (dzielnik <= 0)
        return;
    // Bonuses are always spread over 360 days, even when fewer months are averaged. Twelve months
    // with bases of 36000 and bonuses of 3600 give 36000/360 + 3600/360 = 110.
    const Decimal dokladna =
        Decimal::Sum(Decimal::Quotient(suma, Decimal::FromDouble(dzielnik, 6), 10),
                     Decimal::Quotient(premie, Decimal(360, 0), 10), 10);
    // Rounding to the final number of decimals happens once, here, after ten decimals were kept in
    // the quotients.
    kwota = ZaokraglijStawke(dokladna, cyfry);
}

} // namespace qel
