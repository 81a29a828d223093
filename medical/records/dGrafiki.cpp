/*
 * Turns clinic duties into numbers, hour lists and dates: how many patients a duty takes, which
 * slots of the day are taken or empty, and the first day that still has a duty or a free place.
 * The capacity rule lives in NormaPacjentow and is repeated in SQL by kNormaSql, so a change to
 * one must be made in the other. The public date searches fill a set of conditions and hand them
 * to Szukaj, which builds the query and runs it on dyzury_. The short lookups share query_, so
 * each reads its rows and closes it before another call can use it. Dates are day numbers with the
 * time as a fraction, and a search that finds nothing returns 0.
 */
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include "QelNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace qel {

// The difference in days times 1440 gives minutes, so 8:00 to 12:00 is 240. Rounding is needed
// because a clock time is seldom an exact fraction of a day, and plain truncation could lose a
// minute. The order of the two times does not matter.
int MinutyDyzuru(TDateTime od, TDateTime doKiedy)
{
    return static_cast<int>(std::lround(std::fabs(doKiedy - od) * 1440.0));
}

// The division comes first and drops a started slot: 125 minutes by 15 is 8 slots, and with 2
// patients at once and 1 unit that makes 16. Multiplying before dividing would give 250 / 15 = 16
// here but a different result for other lengths, and would no longer agree with kNormaSql.
int NormaPacjentow(int minuty, int limitW, int jednorazowo, int jednostki)
{
    // A slot length of zero or less means 10 minutes, which also keeps the division below from
    // dividing by zero.
    const int l = limitW <= 0 ? 10 : limitW;
    const int j = jednorazowo <= 0 ? 1 : jednorazowo;
    // With no units in use or no length there is no capacity, so callers get 0 and not a negative
    // number.
    if (jednostki <= 0 || minuty <= 0)
        return 0;
    return minuty / l * j * jednostki;
}

std::string TDyzurLekPiel::OpisMiejsca() const
{
    // Either part may be empty; the trim removes the joining space left over, so the comma is
    // added just when there is a building or a room to show.
    const std::string miejsce = Trim(budynek + " " + lokal);
    return miejsce.empty() ? OpisZakladu : OpisZakladu + ", " + miejsce;
}

std::string TDyzurLekPiel::desc() const
{
    std::string out = OpisMiejsca();
    if (!opisTypu.empty())
        out += " - " + opisTypu;
    out += "  " + FormatDateTime("hh:nn", StartHour) + " - " + FormatDateTime("hh:nn", EndHour());
    return out;
}

namespace {

constexpr std::int64_t kDzienMs = 86400000;
// Half a second: the tolerance of every "about" comparison of the slots.
constexpr std::int64_t kPrawie = 500;

TDateTime CzasDnia(std::int64_t ms)
{
    return static_cast<double>(ms) / static_cast<double>(kDzienMs);
}

} // namespace

// Milliseconds since midnight, with the day dropped. Whole numbers let the slot arithmetic add and
// compare without the drift that fractions of a day would build up.
std::int64_t MsDnia(TDateTime t)
{
    return std::llround(TimeOf(t) * static_cast<double>(kDzienMs));
}

// Walks the bookings once with a cursor at the first moment not yet covered, adds the empty slots
// before a new booking time, then those up to the end, and returns the free places. The bookings
// must come ordered by hour. Lines are appended to the list, which is not cleared here. With 8:00
// to 8:30, slots of 10 minutes, 2 places and one booking at 8:10, the lines are 8:00, 8:10 and
// 8:20, and the result is 2 + 1 + 2 = 5.
int UlozGodzinyDyzuru(const std::vector<TRezerwacjaGodziny>& rezerwacje, const TUkladGodzin& u, TListaGodzin& lista)
{
    const int minuty = u.LimitW <= 0 ? 10 : u.LimitW;
    const std::int64_t L = static_cast<std::int64_t>(minuty) * 60000;
    // One slot's capacity by the duty's rule (a device: times its units in use).
    const int J = NormaPacjentow(minuty, u.LimitW, u.Jednorazowo, u.Jednostki);
    const std::int64_t od = MsDnia(u.Od), doKiedy = MsDnia(u.Do);
    // The number is raised before use, so starting one below makes the first line carry Start
    // itself; without a start the numbering begins at 1.
    int lp = u.Start > 0 ? u.Start - 1 : 0;
    int wolne = 0;
    std::int64_t kursor = od;

    // The line lives on the heap and the list holds its pointer, so the returned reference, and
    // slot which keeps it, stay valid when the list grows.
    auto dopisz = [&](std::int64_t godzina, std::int64_t zlecenie, int ilosc, int numer) -> TGodzinaDyzuru& {
        auto g = std::make_unique<TGodzinaDyzuru>();
        g->aparat = u.Aparat;
        g->godzina = CzasDnia(godzina);
        g->Zlecenie = zlecenie;
        g->ilZlecen = ilosc;
        g->lp = numer;
        g->jednorazowo = J;
        g->lp_start = u.Start;
        lista.push_back(std::move(g));
        return *lista.back();
    };
    // Empty slots from the cursor up to x; none before the start hour.
    auto wypelnij = [&](std::int64_t x) {
        // A slot is added when it ends by x, give or take the tolerance. With 10-minute slots from
        // 8:00 and a booking at 8:25, the slots 8:00 and 8:10 are added, while 8:20 would run into
        // the booking and is left out.
        for (; kursor + L <= x + kPrawie; kursor += L)
            if (kursor >= od && kursor <= doKiedy) {
                dopisz(kursor, 0, 0, ++lp);
                wolne += J;
            }
    };

    TGodzinaDyzuru* slot = nullptr;   // the slot of the latest booking
    std::int64_t poczatekSlotu = 0;
    int pozostale = 0;                // its places not yet taken
    int wSlocie = 0;                  // bookings counted for the placeholder lines
    const std::size_t n = rezerwacje.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t t = MsDnia(rezerwacje[i].Godzina);
        // When summing, bookings from the end of the duty on are not shown. Leaving the loop is
        // enough, because later entries have later hours.
        if (u.Sumowanie && t >= doKiedy - kPrawie)
            break;
        TGodzinaDyzuru* linia = nullptr;
        // A booking belongs to the open slot when it starts within half a second of it. One at
        // 8:05 after a slot at 8:00 opens a slot of its own, although the 10 minutes from 8:00
        // have not passed.
        if (slot && t - poczatekSlotu <= kPrawie) {
            // Shares the slot: it takes one of the places left. Without
            // summing it still gets a line and a queue number of its own.
            if (u.Sumowanie)
                ++slot->ilZlecen;
            else
                linia = &dopisz(t, rezerwacje[i].Zlecenie, 1, ++lp);
            // Bookings above the slot's capacity still get counted or listed, but take nothing
            // from the free places, so an overfull slot cannot reduce the places of the others.
            if (pozostale > 0) {
                --pozostale;
                --wolne;
            }
        } else {
            wypelnij(t);
            slot = linia = &dopisz(t, rezerwacje[i].Zlecenie, 1, ++lp);
            poczatekSlotu = t;
            // The booking that opens the slot uses one place. The lower bound matters when the
            // capacity is 0, as with a device whose units are all out of use.
            pozostale = std::max(0, J - 1);
            wolne += pozostale;
            // The next empty slot follows this booking and not the original grid: after one at
            // 8:25 with 10-minute slots, the filling goes on from 8:35.
            kursor = t + L;
        }
        if (!u.Sumowanie) {
            ++wSlocie;
            // The group of bookings is complete when none is left or the next one starts at or
            // after the cursor. Bookings at 8:00 and 8:05 with 10-minute slots therefore count as
            // one group for the placeholders.
            const bool nastepnyDalej = i + 1 >= n || MsDnia(rezerwacje[i + 1].Godzina) >= kursor - kPrawie;
            if (nastepnyDalej) {
                if (u.Uzupelniaj)
                    for (; wSlocie < J; ++wSlocie)
                        dopisz(MsDnia(linia->godzina), 0, 0, linia->lp);
                wSlocie = 0;
            }
        }
    }
    wypelnij(doKiedy);
    return wolne;
}

TdmGrafiki::TdmGrafiki(TdmSystem& system) : system_(system)
{
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the providers
        // already taken are given back here before the error goes on.
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    // The running program's lists: the names the lists show and the
    // clinic's indicators (which duties and absences count).
    if (TQelProgram* program = TQelProgram::Current()) {
        ProgramParams = program->ProgramParams();
        ProgramVariables = program->ProgramVariables();
    }
    // Each of the four datasets gets its own provider, so a search on dyzury_ can run while query_
    // or a duty list is used.
    dyzury_.Name = "Dyzury";
    dyzury_.SetProvider(providers_[0]);
    query_.Name = "GrafikiZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[1]);
    wykaz_.Name = "WykazDyzorowZapytanie";
    wykaz_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    wykaz_.SetProvider(providers_[2]);
    GrafikiPracy.Name = "GrafikiPracy";
    GrafikiPracy.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    GrafikiPracy.SetProvider(providers_[3]);
    GrafikiPracy.AddField("NazwaDnia", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    GrafikiPracy.AddField("Godz_do", TFieldType::ftTime, 0, TFieldKind::fkCalculated);
    GrafikiPracy.AddField("OpisTypu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    // Names the weekday and the duty type from the program's lists and works out the end hour as
    // the start plus the length: 8:00 and 4:30 give 12:30. A missing length makes the end equal
    // the start; a missing start leaves the end empty.
    GrafikiPracy.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("NazwaDnia").SetAsString(ProgramParams.ReadAsString("DniTygodnia", Trim(f.TextOf("DZIEN"))));
        f.FieldByName("OpisTypu").SetAsString(ProgramParams.ReadAsString("TypyDyzurow", Trim(f.TextOf("TYP_DYZURU"))));
        const TQelField& od = f.FieldByName("GODZ_OD");
        const TQelField& ile = f.FieldByName("ILOSC_GODZ");
        if (od.IsNull())
            f.FieldByName("Godz_do").Clear();
        else
            f.FieldByName("Godz_do").SetAsVariant(Variant::FromDateTime(
                TimeOf(od.AsDateTime()) + (ile.IsNull() ? 0 : TimeOf(ile.AsDateTime()))));
    };
    GrafikiPracy.AfterOpen = [](TQelClientDataSet& ds) {
        for (const char* name : {"GODZ_OD", "Godz_do"})
            if (ds.FindField(name))
                ds.FieldDefByName(name).DisplayFormat = "hh:nn";
    };
    UtworzWykazDyzorow();
    UtworzGodzinyDyzurow();
}

TdmGrafiki::~TdmGrafiki()
{
    ReleaseModule(system_, {&dyzury_, &query_, &wykaz_, &GrafikiPracy}, providers_);
}

// The value -1 marks an indicator as not read yet. Once read it is kept in the object, so a later
// change of the program variables is not noticed here. Szukaj calls this first because it uses
// both fields directly.
void TdmGrafiki::ReadIndicators()
{
    if (rodzajNieobecnosci_ == -1)
        rodzajNieobecnosci_ = ProgramVariables.ReadAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 0);
    if (rodzajGrafiku_ == -1)
        rodzajGrafiku_ = ProgramVariables.ReadAsInteger("Wskazniki", "RodzajGrafikuPrzychodni", 0);
}

int TdmGrafiki::RodzajNieobecnosciPrzychodni()
{
    ReadIndicators();
    return rodzajNieobecnosci_;
}

int TdmGrafiki::RodzajGrafikuPrzychodni()
{
    ReadIndicators();
    return rodzajGrafiku_;
}

// Conditions absent from the object keep the defaults of Warunki, and Szukaj leaves out the
// filters for person and types when they are not set.
TDateTime TdmGrafiki::PierwszaWolna(const TQelOpenDataObject& o, TDateTime minDate, bool TylkoTestIstnienia,
                                    const std::vector<TOpisAparatu>* Aparaty)
{
    auto field = [&](const char* name) { return o.FindField(name); };
    Warunki w;
    if (const auto* f = field("ZakladGrafiku"))
        w.zaklad = f->AsInteger();
    if (const auto* f = field("OsobaGrafiku"))
        w.osoba = f->AsInteger();
    if (const auto* f = field("TypDyzuruGrafiku"))
        w.typ = Trim(f->AsString());
    if (const auto* f = field("TypDyzurowGrafiku")) {
        std::stringstream parts(f->AsString());
        std::string part;
        // Blank parts are skipped, so "A; B;;" gives A and B. An empty entry would become a type
        // that no duty is meant to match.
        while (std::getline(parts, part, ';'))
            if (!Trim(part).empty())
                w.typy.push_back(Trim(part));
    }
    if (const auto* f = field("PierwszyDostepnyDyzur"))
        w.pierwszyDostepny = f->AsBoolean();
    if (const auto* f = field("RezygnacjeDoOczekujacych"))
        w.rezygnacje = f->AsBoolean();
    return Szukaj(w, minDate, TylkoTestIstnienia, Aparaty);
}

// Asks for the existence test together with the first available duty: blocked duties and absences
// are passed over, but the number of bookings is not looked at.
TDateTime TdmGrafiki::PierwszyDyzur(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy)
{
    TQelOpenDataObject o;
    o.FieldByName("ZakladGrafiku").SetAsInteger(AZaklad);
    o.FieldByName("TypDyzurowGrafiku").SetAsString(ARodzajePracy);
    o.FieldByName("PierwszyDostepnyDyzur").SetAsBoolean(true);
    return PierwszaWolna(o, AData, true, nullptr);
}

// Unlike PierwszyDyzur, this wants a duty with room left, and places given up by patients count as
// taken.
TDateTime TdmGrafiki::PierwszaWolna(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy)
{
    TQelOpenDataObject o;
    o.FieldByName("ZakladGrafiku").SetAsInteger(AZaklad);
    o.FieldByName("TypDyzurowGrafiku").SetAsString(ARodzajePracy);
    o.FieldByName("RezygnacjeDoOczekujacych").SetAsBoolean(true);
    return PierwszaWolna(o, AData, false, nullptr);
}

namespace {

// Days of the first window of duties; each next window is twice as long.
constexpr int kPierwszeOkno = 7;

// The capacity rule of NormaPacjentow over a duty row D, in SQL: the whole
// minutes of the duty (rounded, absolute; no end is no length), by the slot
// (0 is 10 minutes), times the patients per slot (0 is 1).
constexpr const char* kNormaSql =
    "(CAST(ROUND(ABS(COALESCE(D.DATA_DO, D.DATA_OD) - D.DATA_OD) * 1440, 0) AS INTEGER) / "
    "IIF(COALESCE(D.LIMIT_W, 0) <= 0, 10, D.LIMIT_W)) * IIF(COALESCE(D.JEDNORAZOWO, 0) <= 0, 1, D.JEDNORAZOWO)";

} // namespace

// Builds the condition text and its parameters side by side. The parameters are positional, so
// each added question mark needs its value pushed at the same point. The test mode asks one query
// and ignores capacity and devices; the full mode also compares the places and searches window by
// window. The result is a day without the hour.
TDateTime TdmGrafiki::Szukaj(const Warunki& w, TDateTime minDate, bool tylkoTest,
                             const std::vector<TOpisAparatu>* aparaty)
{
    ReadIndicators();
    std::string warunki = "D.DATA_OD >= ? AND D.ZAKLAD = ? "
                          "AND EXISTS (SELECT 1 FROM SLOWNIKI_PLACOWE S WHERE S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU)";
    // The date must stay first in this list: the windows below replace element 0 with their own
    // start.
    std::vector<Variant> params = {Variant::FromDateTime(DateOf(minDate)), Variant(w.zaklad)};
    // Values above 1 choose duties with ANGAZ equal to 0, the others those with a positive one.
    warunki += rodzajGrafiku_ > 1 ? " AND D.ANGAZ = 0" : " AND D.ANGAZ > 0";
    if (w.osoba > 0) {
        warunki += " AND D.OSOBA = ?";
        params.emplace_back(w.osoba);
    }
    if (!w.typ.empty()) {
        warunki += " AND D.TYP_DYZURU = ?";
        params.emplace_back(w.typ);
    }
    if (!w.typy.empty()) {
        warunki += " AND D.TYP_DYZURU IN (";
        for (std::size_t i = 0; i < w.typy.size(); ++i) {
            warunki += i ? ", ?" : "?";
            params.emplace_back(w.typy[i]);
        }
        warunki += ")";
    }
    // A plain existence test skips this block, so it also finds blocked duties and those of absent
    // persons.
    if (!tylkoTest || w.pierwszyDostepny) {
        // An absence hides a duty when it began by the duty's start and its last day is that day
        // or later. The end is compared as a date, so an absence ending on the duty's day at
        // midnight still covers that day, while one starting at 10:00 does not hide a duty from
        // 8:00.
        warunki += " AND (D.BLOKUJREZERWACJE IS NULL OR D.BLOKUJREZERWACJE <> 'T') "
                   "AND NOT EXISTS (SELECT 1 FROM NIEOBECNOSCI N JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP "
                   "WHERE N.OSOBA = D.OSOBA AND N.POCZATEK <= D.DATA_OD "
                   "AND CAST(N.KONIEC AS DATE) >= CAST(D.DATA_OD AS DATE)";
        // Narrows which absences count by their ANGAZ; with a value outside 0 to 2 there is no
        // such limit. The bracket of the subquery is closed after the switch, so a new case has to
        // stay inside it.
        switch (rodzajNieobecnosci_) {
        case 0: warunki += " AND N.ANGAZ = D.ANGAZ"; break;
        case 1: warunki += " AND N.ANGAZ > 0"; break;
        case 2: warunki += " AND N.ANGAZ = 0"; break;
        default: break;
        }
        warunki += ")";
    }
    const char* kolejnosc = " ORDER BY D.DATA_OD, D.DATA_DO, D.KLUCZ";
    if (tylkoTest) {
        dyzury_.Close();
        dyzury_.CommandText = "SELECT FIRST 1 D.DATA_OD FROM DYZUR D WHERE " + warunki + kolejnosc;
        dyzury_.Params = params;
        dyzury_.Open();
        const TDateTime wynik = dyzury_.IsEmpty() ? 0 : DateOf(dyzury_.FieldByName("DATA_OD").AsDateTime());
        dyzury_.Close();
        return wynik;
    }
    // Only duties with room come back: the places each duty's bookings take
    // are kept on the duty by the database (ZAJETE for the bookings that
    // always hold one, ZAJETE_REZYGNACJE for those the patient gave up,
    // which hold one where cancelled places go to the waiting patients), so
    // the full duties are passed over without counting their bookings.
    const std::string zajete = w.rezygnacje ? "D.ZAJETE + D.ZAJETE_REZYGNACJE" : "D.ZAJETE";
    std::string sql = "SELECT FIRST 1 D.DATA_OD FROM DYZUR D WHERE " + warunki + " AND D.DATA_OD < ? AND " +
                      kNormaSql + " > " + zajete;
    // Each device must have room on the duty too: its reservations of the
    // duty fewer than its capacity over the duty's minutes with the units
    // in use that day (the exclusions current at the day's midnight). Only
    // the duties the bookings leave room on are counted.
    std::vector<Variant> warunkiAparatow;
    if (aparaty)
        for (const TOpisAparatu& a : *aparaty) {
            // For a duty of 240 minutes, 20-minute slots, one patient at a time and 2 units with 1
            // excluded, the right side is 12 * 1 * 1 = 12, so 11 reservations still leave room and
            // 12 do not.
            sql += " AND (SELECT COUNT(*) FROM REZERWACJE_APARATURY R WHERE R.APARAT = ? AND R.DYZUR = D.KLUCZ) < "
                   "(CAST(ROUND(ABS(COALESCE(D.DATA_DO, D.DATA_OD) - D.DATA_OD) * 1440, 0) AS INTEGER) / ?) * ? * "
                   "(? - (SELECT COALESCE(SUM(W.ILOSC), 0) FROM WYLACZENIA_UZYTKOWANIA W WHERE W.APARAT = ? "
                   "AND W.DATA_OD <= CAST(D.DATA_OD AS DATE) "
                   "AND (W.DATA_DO IS NULL OR W.DATA_DO >= CAST(D.DATA_OD AS DATE))))";
            // These five values follow the question marks of the text above in order; the device
            // key comes twice, for the reservations and for the exclusions.
            warunkiAparatow.emplace_back(a.klucz);
            warunkiAparatow.emplace_back(a.limit_w <= 0 ? 10 : a.limit_w);
            warunkiAparatow.emplace_back(a.jednorazowo <= 0 ? 1 : a.jednorazowo);
            warunkiAparatow.emplace_back(a.ilosc);
            warunkiAparatow.emplace_back(a.klucz);
        }
    sql += kolejnosc;
    // The duties are taken in windows of days that grow from a week: the
    // places of the duties after the window holding the first free one are
    // never compared. The windows split by start, so the order holds.
    DataSetField* ostatni = query_.QuickExecSQL(
        "SELECT MAX(DATA_OD) AS OSTATNI FROM DYZUR WHERE ZAKLAD = ? AND DATA_OD >= ?", "OSTATNI",
        {Variant(w.zaklad), params[0]});
    // Without any duty from the start day on, MAX is null and the end becomes -1, so the loop
    // below does not start for an ordinary date.
    const TDateTime koniec = ostatni && !ostatni->IsNull() ? ostatni->AsDateTime() : -1;
    query_.Close();
    TDateTime wynik = 0;
    TDateTime od = DateOf(minDate);
    // The step uses the current length before doubling it, so the windows cover days 0 to 6, 7 to
    // 20, 21 to 48 and so on, without gaps or overlaps. It ends at the first result or once the
    // window would start after the last duty.
    for (int dni = kPierwszeOkno; wynik == 0 && od <= koniec; od += dni, dni *= 2) {
        std::vector<Variant> okno = params;
        okno[0] = Variant::FromDateTime(od);
        // The window's end follows the general conditions and precedes the device values, as in
        // the query text. It is exclusive, so a duty at that midnight falls into the next window.
        okno.push_back(Variant::FromDateTime(od + dni));
        okno.insert(okno.end(), warunkiAparatow.begin(), warunkiAparatow.end());
        dyzury_.Close();
        dyzury_.CommandText = sql;
        dyzury_.Params = okno;
        dyzury_.Open();
        if (!dyzury_.IsEmpty())
            wynik = DateOf(dyzury_.FieldByName("DATA_OD").AsDateTime());
        dyzury_.Close();
    }
    return wynik;
}

// Adds up the units excluded at midnight of the given day. An exclusion without an end goes on,
// and one ending on that day still counts. The sum is not limited to the number of units the
// device has.
int TdmGrafiki::WylaczoneJednostki(std::int64_t aparat, TDateTime dzien)
{
    const Variant polnoc = Variant::FromDateTime(DateOf(dzien));
    const DataSetField* f = query_.QuickExecSQL("SELECT COALESCE(SUM(ILOSC), 0) AS ILE FROM WYLACZENIA_UZYTKOWANIA "
                                                "WHERE APARAT = ? AND DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?)",
                                                "ILE", {Variant(aparat), polnoc, polnoc});
    const std::int64_t wylaczone = f ? f->AsInteger() : 0;
    query_.Close();
    return static_cast<int>(wylaczone);
}

int TdmGrafiki::SwietaWOkresie(TDateTime ADzien, int ADni)
{
    const TDateTime od = DateOf(ADzien);
    // The end is exclusive: 7 days from a Monday reach through Sunday.
    const DataSetField* f = query_.QuickExecSQL(
        "SELECT COUNT(*) AS ILE FROM SWIETA WHERE TYP = 'S' AND DATA >= ? AND DATA < ?", "ILE",
        {Variant::FromDateTime(od), Variant::FromDateTime(od + ADni)});
    const std::int64_t ile = f ? f->AsInteger() : 0;
    query_.Close();
    return static_cast<int>(ile);
}

std::map<std::string, std::string> TdmGrafiki::PlatnicyRodzajowPracy()
{
    std::map<std::string, std::string> wynik;
    query_.QuickExecSQL("SELECT IDENT, PLATNIK FROM SLOWNIKI_PLACOWE WHERE TYP = 'TDZ' AND PLATNIK IS NOT NULL "
                        "AND PLATNIK <> '' ORDER BY IDENT",
                        "IDENT");
    // Types without a payer are absent from the map, so a caller has to tell a missing key from a
    // value. Should an identifier repeat, the last row read wins.
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik[Trim(query_.FieldByName("IDENT").AsString())] = Trim(query_.FieldByName("PLATNIK").AsString());
    query_.Close();
    return wynik;
}

std::vector<TdmGrafiki::PozycjaMenu> TdmGrafiki::ZakladyGrafiku(const std::string& AGrupa)
{
    std::vector<PozycjaMenu> wynik;
    // An empty AKTYWNY counts as active.
    query_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE MODULOBSLUGI = 'T' AND GRUPA = ? "
                        "AND (AKTYWNY IS NULL OR AKTYWNY = 'T') ORDER BY NAZWA",
                        "KLUCZ", {Variant(Trim(AGrupa))});
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString())});
    query_.Close();
    return wynik;
}

std::vector<TdmGrafiki::PozycjaMenu> TdmGrafiki::OsobyGrafiku(std::int64_t AZaklad, TDateTime ADzien)
{
    std::vector<PozycjaMenu> wynik;
    // EXISTS lists a person once, however many duties they have from that day on; a join would
    // repeat them.
    query_.QuickExecSQL("SELECT O.KLUCZ, O.NAZWISKO, O.IMIE FROM OSOBY O WHERE EXISTS (SELECT 1 FROM DYZUR D "
                        "JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD WHERE D.OSOBA = O.KLUCZ AND D.ZAKLAD = ? "
                        "AND D.DATA_OD >= ? AND Z.MODULOBSLUGI = 'T') ORDER BY O.NAZWISKO, O.IMIE",
                        "KLUCZ", {Variant(AZaklad), Variant::FromDateTime(DateOf(ADzien))});
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(),
                         Trim(query_.FieldByName("NAZWISKO").AsString()) + " " +
                             Trim(query_.FieldByName("IMIE").AsString())});
    query_.Close();
    return wynik;
}

// Asks the facility's settings first and the person's just when the facility does not block, so
// either one is enough. The answer is stored in the duty, and later calls do not query again.
bool TdmGrafiki::BlokadaNadmiarowychPrzyjec(TDyzurLekPiel& d)
{
    if (d.blokadaUstalona_)
        return d.blokada_;
    // This answer is not stored, so a duty that gets its facility later is still looked up
    // properly.
    if (d.zaklad <= 0)
        return false;
    // Both queries name their column T so that one helper can read them. It copies the text and
    // closes query_ before returning; no row gives an empty text.
    auto text = [&](const char* sql, std::int64_t klucz) {
        std::string out;
        if (query_.QuickExecSQL(sql, "T", {Variant(klucz)}) && !query_.IsEmpty())
            out = query_.FieldByName("T").AsString();
        query_.Close();
        return out;
    };
    bool blokada =
        TQelParamList(text("SELECT DANE AS T FROM ZAKLADY WHERE KLUCZ = ?", d.zaklad))
            .ReadAsBoolean("Domyslne", "BlokadaNadmiarowychPrzyjec", false);
    if (!blokada && d.osoba > 0)
        blokada = TQelParamList(text("SELECT PRAWA AS T FROM OSOBY WHERE KLUCZ = ?", d.osoba))
                      .ReadAsBoolean("Ogolne", "BlokadaNadmiarowychPrzyjec", false);
    d.blokada_ = blokada;
    d.blokadaUstalona_ = true;
    return blokada;
}

// Copies the current row of the list into a new duty owned by the caller and does not move the
// row. A row without a positive key gives null, which the caller must check.
std::unique_ptr<TDyzurLekPiel> DyzurZWykazu(TQelClientDataSet& w)
{
    if (FieldIntIfPresent(w, "KLUCZ") <= 0)
        return nullptr;
    auto d = std::make_unique<TDyzurLekPiel>();
    d->klucz = FieldIntIfPresent(w, "KLUCZ");
    d->osoba = FieldIntIfPresent(w, "OSOBA");
    d->NazwiskoImie = Trim(FieldTextIfPresent(w, "OPISOSOBY"));
    d->zaklad = FieldIntIfPresent(w, "KLUCZZAKLADU");
    d->OpisZakladu = Trim(FieldTextIfPresent(w, "OPISZAKLADU"));
    d->GrupaZakladu = Trim(FieldTextIfPresent(w, "GRUPAZAKLADU"));
    d->Kolejki_ocz = Trim(FieldTextIfPresent(w, "KOLEJKI_OCZ"));
    d->ModulObslugi = Trim(FieldTextIfPresent(w, "MODULOBSLUGI"));
    d->typ_dyzuru = Trim(FieldTextIfPresent(w, "TYP_DYZURU"));
    d->opisTypu = Trim(FieldTextIfPresent(w, "OPIS_TYPU_DYZURU"));
    // The start and end columns must exist in the list, unlike those read by the helpers; an empty
    // value becomes 0.
    d->data_od = w.FieldByName("DATA_OD").IsNull() ? 0 : w.FieldByName("DATA_OD").AsDateTime();
    d->data_do = w.FieldByName("DATA_DO").IsNull() ? 0 : w.FieldByName("DATA_DO").AsDateTime();
    d->limit = static_cast<int>(FieldIntIfPresent(w, "LIMIT_W"));
    d->jednorazowo = static_cast<int>(FieldIntIfPresent(w, "JEDNORAZOWO"));
    d->lp_start = static_cast<int>(FieldIntIfPresent(w, "LP_START"));
    // Lists differ in their columns. The check leaves the duty's own default in place when this
    // one is missing, and the same holds for the guarded fields below.
    if (w.FindField("NormaPacjentow"))
        d->NormaPacjentow = static_cast<int>(FieldIntIfPresent(w, "NormaPacjentow"));
    // The duty list names the booked count PacjenciOgolem.
    if (w.FindField("IloscPacjentow"))
        d->IloscPacjentow = static_cast<int>(FieldIntIfPresent(w, "IloscPacjentow"));
    else if (w.FindField("PacjenciOgolem"))
        d->IloscPacjentow = static_cast<int>(FieldIntIfPresent(w, "PacjenciOgolem"));
    if (w.FindField("Zlecenia"))
        d->Zlecenia = FieldTextIfPresent(w, "Zlecenia");
    d->KodNieobecnosci = Trim(FieldTextIfPresent(w, "KOD_NIEOBECNOSCI"));
    if (w.FindField("DNIBEZKOLEJKI"))
        d->DniBezKolejki = static_cast<int>(FieldIntIfPresent(w, "DNIBEZKOLEJKI"));
    return d;
}

} // namespace qel
