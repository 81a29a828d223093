/*
 * Computes how many patients a duty can take, and searches for the first day on which a unit has a
 * suitable duty. The public searches turn their arguments into one set of conditions; Szukaj
 * builds the SQL from it and either takes the earliest match or walks the duties with room, asking
 * AparatMaMiejsce about the requested devices. Two data sets are shared by the calls: dyzury_
 * holds the duties being walked while query_ runs the small look-ups, so a nested query does not
 * disturb the walk.
 */
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <cmath>
#include <sstream>

namespace qel {

// TDateTime counts in days, hence the factor 1440. A span of 20 minutes may come out just under 20
// as a fraction, and truncating instead of rounding would give 19.
int MinutyDyzuru(TDateTime od, TDateTime doKiedy)
{
    return static_cast<int>(std::lround(std::fabs(doKiedy - od) * 1440.0));
}

// The division comes first and drops the incomplete slot: 250 minutes with 15-minute slots, 2
// patients per slot and 1 unit give 16 * 2 * 1 = 32. Multiplying first would give 500 / 15 = 33.
int NormaPacjentow(int minuty, int limitW, int jednorazowo, int jednostki)
{
    const int l = limitW <= 0 ? 10 : limitW;
    const int j = jednorazowo <= 0 ? 1 : jednorazowo;
    // The unit count can arrive negative when more devices are excluded than exist; that too means
    // no room.
    if (jednostki <= 0 || minuty <= 0)
        return 0;
    return minuty / l * j * jednostki;
}

std::string TDyzurLekPiel::OpisMiejsca() const
{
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

TdmGrafiki::TdmGrafiki(TdmSystem& system) : system_(system)
{
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    dyzury_.Name = "Dyzury";
    dyzury_.SetProvider(providers_[0]);
    query_.Name = "GrafikiZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[1]);
}

TdmGrafiki::~TdmGrafiki()
{
    // The data sets are members and outlive this body, so they are closed and detached before
    // their providers are freed.
    for (TQelClientDataSet* ds : {&dyzury_, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

void TdmGrafiki::ReadIndicators()
{
    // -1 marks a value not read yet. ProgramVariables must be filled before the first use, because
    // later changes do not reach a value already kept.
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
        // Blank parts are dropped, so "A; B;;" gives the two types A and B.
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

// Tests only that a duty exists, without counting its bookings, but PierwszyDostepnyDyzur still
// rules out blocked duties and those of absent people.
TDateTime TdmGrafiki::PierwszyDyzur(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy)
{
    TQelOpenDataObject o;
    o.FieldByName("ZakladGrafiku").SetAsInteger(AZaklad);
    o.FieldByName("TypDyzurowGrafiku").SetAsString(ARodzajePracy);
    o.FieldByName("PierwszyDostepnyDyzur").SetAsBoolean(true);
    return PierwszaWolna(o, AData, true, nullptr);
}

// Unlike PierwszyDyzur this requires room on the duty, and bookings in states R and T count as
// holding a place.
TDateTime TdmGrafiki::PierwszaWolna(std::int64_t AZaklad, TDateTime AData, const std::string& ARodzajePracy)
{
    TQelOpenDataObject o;
    o.FieldByName("ZakladGrafiku").SetAsInteger(AZaklad);
    o.FieldByName("TypDyzurowGrafiku").SetAsString(ARodzajePracy);
    o.FieldByName("RezygnacjeDoOczekujacych").SetAsBoolean(true);
    return PierwszaWolna(o, AData, false, nullptr);
}

namespace {

// Duties read per page while devices reject them.
constexpr int kStronaDyzurow = 50;
// Days of the first window of duties; each next window is twice as long.
constexpr int kPierwszeOkno = 7;

// The capacity rule of NormaPacjentow over a duty row D, in SQL: the whole
// minutes of the duty (rounded, absolute; no end is no length), by the slot
// (0 is 10 minutes), times the patients per slot (0 is 1).
constexpr const char* kNormaSql =
    "(CAST(ROUND(ABS(COALESCE(D.DATA_DO, D.DATA_OD) - D.DATA_OD) * 1440, 0) AS INTEGER) / "
    "IIF(COALESCE(D.LIMIT_W, 0) <= 0, 10, D.LIMIT_W)) * IIF(COALESCE(D.JEDNORAZOWO, 0) <= 0, 1, D.JEDNORAZOWO)";

} // namespace

TDateTime TdmGrafiki::Szukaj(const Warunki& w, TDateTime minDate, bool tylkoTest,
                             const std::vector<TOpisAparatu>* aparaty)
{
    ReadIndicators();
    // The placeholders are positional, so a condition that adds a question mark must add its value
    // to params at the same point. The start date must stay first: the MAX query reads params[0]
    // and each window replaces strona[0].
    std::string warunki = "D.DATA_OD >= ? AND D.ZAKLAD = ? "
                          "AND EXISTS (SELECT 1 FROM SLOWNIKI_PLACOWE S WHERE S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU)";
    std::vector<Variant> params = {Variant::FromDateTime(DateOf(minDate)), Variant(w.zaklad)};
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
    // A plain existence test skips these filters. The end of an absence is compared by day, so one
    // ending on the 10th at midnight still covers a duty starting on the 10th at 14:00.
    if (!tylkoTest || w.pierwszyDostepny) {
        warunki += " AND (D.BLOKUJREZERWACJE IS NULL OR D.BLOKUJREZERWACJE <> 'T') "
                   "AND NOT EXISTS (SELECT 1 FROM NIEOBECNOSCI N JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP "
                   "WHERE N.OSOBA = D.OSOBA AND N.POCZATEK <= D.DATA_OD "
                   "AND CAST(N.KONIEC AS DATE) >= CAST(D.DATA_OD AS DATE)";
        // Chooses which absences count by their ANGAZ; a value other than 0, 1 or 2 adds no limit.
        // The bracket added afterwards closes the NOT EXISTS.
        switch (rodzajNieobecnosci_) {
        case 0: warunki += " AND N.ANGAZ = D.ANGAZ"; break;
        case 1: warunki += " AND N.ANGAZ > 0"; break;
        case 2: warunki += " AND N.ANGAZ = 0"; break;
        default: break;
        }
        warunki += ")";
    }
    // KLUCZ settles the order of duties with equal times, so that successive pages neither repeat
    // nor skip a row.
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
    // Only duties with room come back: the full ones are counted by the
    // database and never fetched. Bookings the patient cancelled and those
    // outside the roster hold no place.
    const std::string stany = w.rezygnacje ? "'D', 'R', 'T', 'O', 'W'" : "'D', 'O', 'W'";
    // The capacity must exceed the bookings: a duty for 32 patients comes back with 31 booked but
    // not with 32. A duty without an end has capacity 0 and never comes back.
    const std::string sql =
        "SELECT D.KLUCZ, D.DATA_OD, D.DATA_DO FROM DYZUR D WHERE " + warunki +
        " AND D.DATA_OD < ? AND " + kNormaSql +
        " > (SELECT COUNT(*) FROM ZLECENIA Z WHERE Z.DYZUR = D.KLUCZ AND Z.POZAGRAFIKIEM IS NULL "
        "AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO <> 'T') AND Z.STAN IN (" +
        stany + "))" + kolejnosc + " ROWS ? TO ?";
    // The duties are taken in windows of days that grow from a week: the
    // bookings of the duties after the window holding the first free one
    // are never counted. The windows split by start, so the order holds.
    DataSetField* ostatni = query_.QuickExecSQL(
        "SELECT MAX(DATA_OD) AS OSTATNI FROM DYZUR WHERE ZAKLAD = ? AND DATA_OD >= ?", "OSTATNI",
        {Variant(w.zaklad), params[0]});
    // The value is read before query_ closes, as the field belongs to that data set. Without any
    // duty the limit is -1, earlier than any date in practical use, so the loop does not run.
    const TDateTime koniec = ostatni && !ostatni->IsNull() ? ostatni->AsDateTime() : -1;
    query_.Close();
    TDateTime wynik = 0;
    TDateTime od = DateOf(minDate);
    // The start moves by the old length before it doubles, so the windows cover days 0 to 6, 7 to
    // 20, 21 to 48 and so on. The unit's last duty bounds the search even when nothing matches.
    for (int dni = kPierwszeOkno; wynik == 0 && od <= koniec; od += dni, dni *= 2) {
        // Without devices the first row settles the search. Another page is read only when devices
        // rejected a full one: rows 1 to 50, then 51 to 100.
        for (int pominiete = 0; wynik == 0; pominiete += kStronaDyzurow) {
            std::vector<Variant> strona = params;
            strona[0] = Variant::FromDateTime(od);
            strona.push_back(Variant::FromDateTime(od + dni));
            strona.emplace_back(pominiete + 1);
            strona.emplace_back(pominiete + kStronaDyzurow);
            dyzury_.Close();
            dyzury_.CommandText = sql;
            dyzury_.Params = strona;
            dyzury_.Open();
            for (dyzury_.First(); !dyzury_.Eof() && wynik == 0; dyzury_.Next()) {
                const TDateTime start = dyzury_.FieldByName("DATA_OD").AsDateTime();
                const TDateTime dzien = DateOf(start);
                const TDateTime doKiedy =
                    dyzury_.FieldByName("DATA_DO").IsNull() ? start : dyzury_.FieldByName("DATA_DO").AsDateTime();
                bool wolne = true;
                if (aparaty)
                    for (const TOpisAparatu& a : *aparaty)
                        if (!AparatMaMiejsce(a, dyzury_.FieldByName("KLUCZ").AsInteger(),
                                             MinutyDyzuru(start, doKiedy), dzien)) {
                            wolne = false;
                            break;
                        }
                if (wolne)
                    wynik = dzien;
            }
            const bool ostatnia = dyzury_.RecordCount() < kStronaDyzurow;
            dyzury_.Close();
            if (ostatnia)
                break;
        }
    }
    return wynik;
}

// Excluded devices reduce the units before the capacity is worked out. With 240 minutes, 20-minute
// slots, 1 patient per slot and 3 devices less 1 excluded, the limit is 12 * 1 * 2 = 24, so 23
// bookings leave room and 24 do not.
bool TdmGrafiki::AparatMaMiejsce(const TOpisAparatu& aparat, std::int64_t dyzur, int minuty, TDateTime dzien)
{
    const DataSetField* f = query_.QuickExecSQL(
        "SELECT COUNT(*) AS ILE FROM REZERWACJE_APARATURY WHERE APARAT = ? AND DYZUR = ?", "ILE",
        {Variant(aparat.klucz), Variant(dyzur)});
    const std::int64_t zajete = f ? f->AsInteger() : 0;
    query_.Close();
    f = query_.QuickExecSQL("SELECT COALESCE(SUM(ILOSC), 0) AS ILE FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ? "
                            "AND DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?)",
                            "ILE",
                            {Variant(aparat.klucz), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien)});
    const std::int64_t wylaczone = f ? f->AsInteger() : 0;
    query_.Close();
    return zajete < NormaPacjentow(minuty, aparat.limit_w, aparat.jednorazowo,
                                   aparat.ilosc - static_cast<int>(wylaczone));
}

bool TdmGrafiki::BlokadaNadmiarowychPrzyjec(TDyzurLekPiel& d)
{
    if (d.blokadaUstalona_)
        return d.blokada_;
    // Nothing is kept while the unit is missing, so the answer can still be found once zaklad is
    // set. A kept answer does not follow later changes of unit or person.
    if (d.zaklad <= 0)
        return false;
    // The text is copied out before query_ closes, which leaves the data set free for the second
    // look-up.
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

} // namespace qel
