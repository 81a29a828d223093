/*
 * Builds the SQL that picks orders from ZLECENIA for a scope and period, runs it and hands the
 * selection to TdmAP_KOLCE, reporting each order through callbacks. The same WarunkiGrupowegoKolce
 * goes through every step: ZapytanieGrupowegoKolce turns it into SQL, Wykonaj runs that and
 * chooses the call for the scope, and Wynik words the outcome. Wykonaj does not call
 * SprawdzGrupoweKolce, so a caller that wants those checks runs it first. The patient and order
 * datasets are shared with kolce_, and Wynik reads whichever rows they stand on.
 */
#include "GrupoweKolce.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dAP_KOLCE.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <cmath>

namespace qel {

namespace {

// The date column each scope's period applies to.
const char* KolumnaDaty(int zakres)
{
    switch (zakres) {
    case kWykonane:
    case kRezygnacje:
        return "WYK_DATA";
    case kZmianyTerminu:
        return "DATA";
    default:
        return "NA_KIEDY";
    }
}

// Reported to one of the lists with a state other than the order's own.
constexpr const char* kZgloszonyInaczej =
    "((W_AP_KOLCE IS NOT NULL AND TRIM(W_AP_KOLCE) <> '' AND W_AP_KOLCE <> STAN) OR "
    "(W_AP_DILO IS NOT NULL AND TRIM(W_AP_DILO) <> '' AND W_AP_DILO <> STAN))";
// COALESCE keeps orders with no payer type: a bare NULL <> 'P' is unknown in SQL and would drop
// them.
constexpr const char* kPlatnikNieP = "COALESCE(DOK_UBEZP_TYP_INSTYTUCJI, '') <> 'P'";
constexpr const char* kNieZgloszony = "W_AP_KOLCE IS NULL AND W_AP_DILO IS NULL";

} // namespace

const std::vector<std::string>& ZakresyGrupowegoKolce()
{
    static const std::vector<std::string> zakresy = {
        "Wykonane wizyty w okresie",
        "Niewykonane wizyty w okresie",
        "Rezygnacje i skreślenia",
        "Zmiany terminu",
        "Wcześniejsze rezerwacje kolejki NFZ na podany okres",
        "Synchronizacja z AP-KOLCE",
    };
    return zakresy;
}

std::string WedlugDatyZakresu(int zakres)
{
    // These texts must stay in step with KolumnaDaty, which picks the column actually filtered;
    // resignations, for instance, go by WYK_DATA.
    switch (zakres) {
    case kWykonane:
        return "według daty wykonania";
    case kRezygnacje:
        return "według daty rezygnacji/skreślenia";
    case kZmianyTerminu:
        return "według daty zmiany terminu";
    default:
        return "według planowanej daty wykonania";
    }
}

std::string PrzyciskZakresu(int zakres)
{
    return zakres == kSynchronizacja ? "&Pobierz dane z kolejek centralnych" : "&Wyślij dane do kolejek centralnych";
}

bool PokazSerie(const WarunkiGrupowegoKolce& w)
{
    // Times are cut off before comparing, so 08:00 and 17:00 of one day still count as a
    // single-day period.
    return ZakresRezerwacji(w.Zakres) && DateOf(w.DataOd) == DateOf(w.DataDo) && w.BezKolejek &&
           w.RodzajObiektu == "P";
}

void SprawdzGrupoweKolce(const WarunkiGrupowegoKolce& w, TDateTime dzis)
{
    if (ZakresRezerwacji(w.Zakres) && (w.Procedura <= 0 || Trim(w.KodProcedury).empty()))
        throw Error("Brak domyślnej procedury lub kodu NFZ dla procedury");
    const TDateTime dzien = DateOf(dzis);
    // One end on or after today is enough to refuse: a period of 1 to 10 May is rejected on 10 May
    // and accepted from 11 May.
    if (w.Zakres == kNiewykonane && (DateOf(w.DataOd) >= dzien || DateOf(w.DataDo) >= dzien))
        throw Error("Wizyty nie wykonane w przyszłości ?");
}

std::string ZapytanieGrupowegoKolce(const WarunkiGrupowegoKolce& w, std::vector<Variant>& params)
{
    // Values are bound by position, so each condition added below must push its parameter in the
    // order its question mark appears in the text.
    params.clear();
    const bool rezerwacje = ZakresRezerwacji(w.Zakres);
    std::string sql = rezerwacje ? "SELECT KLUCZ, NA_KIEDY, KONTYNUACJA, PACJENT FROM ZLECENIA WHERE "
                                 : "SELECT * FROM ZLECENIA WHERE ";
    const std::string data = KolumnaDaty(w.Zakres);
    // The upper bound is the midnight after the last day, exclusive: for 1 to 31 March it is 1
    // April 00:00, so a visit on 31 March at 16:30 is still found.
    sql += data + " >= ? AND " + data + " < ?";
    params.push_back(Variant::FromDateTime(DateOf(w.DataOd)));
    params.push_back(Variant::FromDateTime(DateOf(w.DataDo) + 1));
    if (w.RodzajObiektu == "P") {
        sql += " AND TYP IN ('B', 'G', 'A')";
        if (w.Zaklad > 0) {
            sql += " AND WYK_ZAKLAD = ?";
            params.emplace_back(w.Zaklad);
        }
    } else {
        // The NULL test is needed because PODTYP <> 1 alone would lose orders without a subtype.
        sql += " AND TYP = 'C' AND (PODTYP IS NULL OR PODTYP <> 1)";
        if (w.Zaklad > 0) {
            sql += " AND ZLC_ZAKLAD = ?";
            params.emplace_back(w.Zaklad);
        }
    }
    // The reservation scopes skip this and set their own queue condition in the default branch
    // below.
    if (!rezerwacje)
        sql += " AND (ANULOWANO IS NULL OR ANULOWANO IN ('N', '')) AND W_KOLEJCE = 'K'";
    switch (w.Zakres) {
    case kWykonane:
        // An order in state W last reported as D is picked; one whose filled marks are all W, or
        // that has no mark, is not.
        sql += std::string(" AND STAN = 'W' AND ") + kZgloszonyInaczej;
        break;
    case kNiewykonane:
        sql += " AND STAN = 'D' AND (W_AP_KOLCE = STAN OR W_AP_DILO = STAN)";
        break;
    case kRezygnacje:
        sql += std::string(" AND STAN = 'R' AND ") + kZgloszonyInaczej;
        break;
    case kZmianyTerminu:
        // The order itself is unreported, but the one its PRZENIESIENIE points to was reported.
        // The alias P keeps the inner row apart from the outer ZLECENIA row.
        sql += std::string(" AND STAN = 'D' AND PRZENIESIENIE > 0 AND ") + kPlatnikNieP + " AND " + kNieZgloszony +
               " AND EXISTS (SELECT 1 FROM ZLECENIA P WHERE P.KLUCZ = ZLECENIA.PRZENIESIENIE AND "
               "((P.W_AP_KOLCE IS NOT NULL AND TRIM(P.W_AP_KOLCE) <> '') OR "
               "(P.W_AP_DILO IS NOT NULL AND TRIM(P.W_AP_DILO) <> '')))";
        break;
    default:
        sql += std::string(" AND STAN = 'D' AND ") + kPlatnikNieP + " AND " + kNieZgloszony;
        // With a series requested and allowed by PokazSerie, no queue condition is set, so
        // continuations outside the queue come through too. UwzgledniacSerie alone has no effect.
        if (!(PokazSerie(w) && w.UwzgledniacSerie)) {
            if (w.BezKolejek)
                sql += " AND (W_KOLEJCE IN ('T', 'K') OR KONTYNUACJA IS NULL)";
            else
                sql += " AND W_KOLEJCE IN ('T', 'K')";
        }
        sql += " ORDER BY PACJENT, KONTYNUACJA, NA_KIEDY";
        break;
    }
    return sql;
}

TdmGrupoweKolce::TdmGrupoweKolce(TdmSystem& system, TdmAP_KOLCE& kolce) : system_(system), kolce_(kolce)
{
    Zapytanie.Name = "Zapytanie";
    Zapytanie.SetProvider(&system_.GeneralProvider());
}

TdmGrupoweKolce::~TdmGrupoweKolce()
{
    // The dataset is closed while its provider is still attached; the provider belongs to system_,
    // which must outlive this object.
    Zapytanie.Close();
    Zapytanie.SetProvider(nullptr);
}

std::string TdmGrupoweKolce::NazwaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0)
        return {};
    ZapytanieSystemu q(system_);
    const Variant v = q.Wartosc("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)});
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

std::pair<std::string, std::string> TdmGrupoweKolce::Procedura(std::int64_t procedura)
{
    if (procedura <= 0)
        return {};
    ZapytanieSystemu q(system_);
    const auto rows = q.Wiersze("SELECT NAZWA, KODBADANIANFZ FROM PROCEDURY WHERE KLUCZ = ?", {Variant(procedura)});
    // An unknown procedure gives two empty texts, and SprawdzGrupoweKolce refuses an empty code
    // for the reservation scopes.
    if (rows.empty())
        return {};
    auto text = [](const Variant& v) { return v.IsNull() ? std::string() : Trim(v.AsString()); };
    return {text(rows[0][0]), text(rows[0][1])};
}

std::string TdmGrupoweKolce::Wynik(const WarunkiGrupowegoKolce& w)
{
    std::string prefiks;
    // An error takes precedence over the scope's wording and is repeated after the arrow at the
    // end of the line.
    if (!kolce_.KOLCE_error.empty())
        prefiks = kBladKolce;
    else if (w.Zakres == kSynchronizacja)
        prefiks = kolce_.Synchronizacja() ? kPobranoKolce : kBrakDanychKolce;
    else
        prefiks = kWyslanoKolce;
    TQelClientDataSet& p = kolce_.dmPacjenci->Pacjenci;
    TQelClientDataSet& z = kolce_.dmZlecenia->Zlecenia;
    const std::int64_t zaklad =
        FieldIntIfPresent(z, w.RodzajObiektu == "P" ? "WYK_ZAKLAD" : "ZLC_ZAKLAD");
    const TDateTime data = FieldDateIfPresent(z, w.Zakres == kWykonane ? "WYK_DATA" : "NA_KIEDY");
    std::string tekst = prefiks + TrimmedTextIfPresent(p, "NAZWISKO") + " " + TrimmedTextIfPresent(p, "IMIE") +
                        "(" + TrimmedTextIfPresent(p, "PESEL") + "), " + NazwaZakladu(zaklad) + ", " +
                        (data == 0 ? std::string() : FormatDateTime("dd-mm-yyyy", data));
    if (!kolce_.KOLCE_error.empty())
        tekst += " ---> " + kolce_.KOLCE_error;
    return tekst;
}

void TdmGrupoweKolce::Wykonaj(const WarunkiGrupowegoKolce& w, const std::function<void(const std::string&)>& uwaga,
                              const std::function<void()>& licznik)
{
    // Wynik dereferences both modules without a check, so they are verified before any order is
    // processed.
    if (!kolce_.dmPacjenci || !kolce_.dmZlecenia)
        throw Error("Brak danych pacjenta");
    TdmZlecenia& zlecenia = *kolce_.dmZlecenia;
    TQelClientDataSet& z = zlecenia.Zlecenia;
    std::vector<Variant> params;
    const std::string sql = ZapytanieGrupowegoKolce(w, params);
    const bool rezerwacje = ZakresRezerwacji(w.Zakres);
    if (rezerwacje) {
        // Reservation scopes keep their selection in Zapytanie, passed on explicitly below; the
        // others replace whatever the shared Zlecenia dataset had open.
        Zapytanie.QuickExecSQL(sql, {}, params);
    } else {
        z.Close();
        z.CommandText = sql;
        z.Params = params;
        z.Open();
    }
    TQelClientDataSet& wybor = rezerwacje ? Zapytanie : static_cast<TQelClientDataSet&>(z);
    // An empty selection ends here, before the try block, so nothing is sent and uwaga gets no
    // message.
    if (!wybor.Active() || wybor.IsEmpty())
        throw Error("Brak danych");
    wybor.First();

    int obsluzone = 0;
    auto poZleceniu = [&](TdmAP_KOLCE&) {
        // Failed orders count as well, and licznik advances even when TylkoBledy suppresses the
        // text.
        ++obsluzone;
        if (!w.TylkoBledy || !kolce_.KOLCE_error.empty())
            uwaga(Wynik(w));
        licznik();
    };
    // Pending changes of the orders list are dropped whatever the outcome.
    auto anuluj = [&] {
        if (!z.Active())
            return;
        // The row being edited is cancelled first, then the changes already posted to the dataset
        // but not applied.
        if (z.State() == TDataSetState::dsEdit || z.State() == TDataSetState::dsInsert)
            z.Cancel();
        if (z.ChangeCount() > 0)
            z.CancelUpdates();
    };
    try {
        switch (w.Zakres) {
        case kWykonane:
            kolce_.WyslijWykonania(poZleceniu);
            break;
        case kNiewykonane:
            kolce_.WyslijWykreslenia(poZleceniu);
            break;
        case kRezygnacje:
            kolce_.WyslijRezygnacje(poZleceniu);
            break;
        case kZmianyTerminu:
            kolce_.WyslijZmianyTerminu(poZleceniu);
            break;
        case kRezerwacje:
            kolce_.WyslijRezerwacje(poZleceniu, Zapytanie, w.Procedura, w.KodProcedury, w.Uzasadnienie);
            break;
        default:
            kolce_.PobierzRezerwacje(poZleceniu, Zapytanie, w.Procedura, w.KodProcedury, w.Uzasadnienie);
            break;
        }
    } catch (const std::exception& e) {
        anuluj();
        // If the run breaks after three reported orders, the message says 3; the exception then
        // goes on to the caller with its original type.
        uwaga(std::string(kBladKolce) + "Przerwano po " + std::to_string(obsluzone) +
              " pozycjach (to, co przyjęły kolejki centralne, zostało zapisane): " + e.what());
        throw;
    }
    anuluj();
}

} // namespace qel
