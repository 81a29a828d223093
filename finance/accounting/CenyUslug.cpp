/*
 * Answers what a visit costs and what commission a person earns on it, for procedures and for
 * consultations, out of contracts, price lists and commission rules in the database. The free
 * functions build a statement, narrow it by unit, person and visit type, and take the first row,
 * so the ORDER BY texts decide which price wins. They share one ZapytaniaCen, which runs the
 * statements and can remember their rows; a caller who passes none gets a set that lives for the
 * one call. CenyUslugZBazy keeps a remembering set across a whole visit list, so NowyWykaz has to
 * be called before fresh data can be seen. Bad keys and missing prices come back as zero rather
 * than as errors.
 */
#include "CenyUslug.h"

#include "QelCenySprzedazy.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "dSystem.h"

#include <functional>
#include <tuple>

namespace qel {

// ------------------------------------------------------------ statements

ZapytaniaCen::ZapytaniaCen(TQelSqlProvider* Provider, bool Pamietaj) : provider_(Provider), pamietaj_(Pamietaj)
{
    // A provider handed in remains the caller's property: the ownership flag is raised only
    // further down, for a provider taken from the data module.
    if (provider_)
        return;
    system_ = dmSystem();
    if (!system_)
        throw Error("Brak połączenia z bazą danych");
    provider_ = system_->NewProvider();
    wlasny_ = true;
}

// Gives back only a provider this object took itself; a borrowed one is left for its owner to
// free.
ZapytaniaCen::~ZapytaniaCen()
{
    if (wlasny_ && system_)
        system_->FreeProvider(provider_);
}

// The returned reference points into this object. Without remembering it is good only until the
// next call, which overwrites the same vector; with remembering it lasts until Zapomnij. Callers
// therefore copy what they need before running another statement.
const std::vector<ZapytaniaCen::Wiersz>& ZapytaniaCen::Wiersze(const std::string& Sql,
                                                               const std::vector<Variant>& Parametry)
{
    std::string klucz;
    if (pamietaj_) {
        klucz = Sql;
        for (const Variant& p : Parametry) {
            // The key is the statement text followed by separator, kind, colon and value for each
            // parameter. The kind keeps a number 1 and a text "1" apart, and the separator keeps
            // neighbouring values from running together.
            klucz += '\x1f';
            klucz += std::to_string(static_cast<int>(p.Kind()));
            klucz += ':';
            klucz += p.AsString();
        }
        if (auto it = pamiec_.find(klucz); it != pamiec_.end())
            return it->second;
    }
    TQelProviderResult wynik = provider_->Open(Sql, Parametry);
    if (!pamietaj_) {
        // Replaces the rows of the previous call, so a reference still held from it now shows
        // these rows instead.
        ostatnie_ = std::move(wynik.Rows);
        return ostatnie_;
    }
    // An empty result is stored too, so a question that found nothing is not sent to the database
    // again.
    return pamiec_.emplace(std::move(klucz), std::move(wynik.Rows)).first->second;
}

// Every reference returned earlier from the remembered rows is invalid after this.
void ZapytaniaCen::Zapomnij() { pamiec_.clear(); }

namespace {

constexpr int kSkala = kSkalaCeny;
const Decimal kZero(0, kSkala);
const Decimal kSto(100, 0);

// The caller's statements, or a set of the routine's own for its duration.
class Zrodlo {
public:
    explicit Zrodlo(ZapytaniaCen* z)
    {
        // The set made here dies with the Zrodlo, so rows read through it must be copied out
        // before the routine returns.
        if (!z)
            wlasne_ = std::make_unique<ZapytaniaCen>();
        z_ = z ? z : wlasne_.get();
    }
    ZapytaniaCen& operator*() const { return *z_; }
    ZapytaniaCen* get() const { return z_; }

private:
    std::unique_ptr<ZapytaniaCen> wlasne_;
    ZapytaniaCen* z_ = nullptr;
};

// A statement grown condition by condition, its values in order.
struct Zapytanie {
    std::string sql;
    std::vector<Variant> p;
    // Adds the condition and its values together, which keeps the question marks and the values in
    // step. The statement must already have a WHERE, and any ORDER BY has to be appended after the
    // last call.
    Zapytanie& I(const std::string& warunek, std::initializer_list<Variant> wartosci = {})
    {
        sql += " AND " + warunek;
        p.insert(p.end(), wartosci.begin(), wartosci.end());
        return *this;
    }
};

// Drops the time of day. A rule whose last day is stored as midnight would otherwise fail "end >=
// ?" for a visit at 14:30 on that day; it also lets all visits of one day share remembered rows.
Variant Dzien(TDateTime Data) { return Variant::FromDateTime(DateOf(Data)); }

// A NULL amount counts as zero, so an item that exists without a price differs from an item that
// was not found.
Decimal Kwota(const Variant& v) { return v.IsNull() ? kZero : v.AsDecimal(kSkala); }

// The first row's first column as an amount; nothing without a row.
std::optional<Decimal> Pierwsza(ZapytaniaCen& z, const Zapytanie& q, std::size_t kolumna = 0)
{
    // Only the first row is looked at, so a statement that can match several items needs an ORDER
    // BY to give a stable answer.
    const auto& wiersze = z.Wiersze(q.sql, q.p);
    if (wiersze.empty())
        return std::nullopt;
    // A row with a NULL price yields a zero amount, not an empty result; callers that fall back
    // only on an empty result will stop at that zero.
    return Kwota(wiersze.front().at(kolumna));
}

// Multiplies at twice the price scale so that nothing is lost before the single rounding to 2
// places. For example 150.00 at 12.5 percent is 1875 / 100 = 18.75.
Decimal Procentem(const Decimal& Cena, const Decimal& Procent)
{
    return Decimal::Quotient(Decimal::Product(Cena, Procent, kSkala * 2), kSto, 2);
}

// A procedure item (SC) may be given in the unit (no unit rows, or one for
// it) by the person (one row for the person, or no person rows).
void WykonujacyProcedure(Zapytanie& q, std::int64_t Osoba, std::int64_t Zaklad)
{
    // Without a unit neither condition is added, so the person does not narrow the items either.
    if (Zaklad <= 0)
        return;
    q.I("(NOT EXISTS (SELECT 1 FROM JEDNOSTKIWYKONUJACE JW WHERE JW.CENASPRZEDAZY = SC.CENASPRZEDAZY) OR "
        "EXISTS (SELECT 1 FROM JEDNOSTKIWYKONUJACE JW WHERE JW.CENASPRZEDAZY = SC.CENASPRZEDAZY AND JW.ZAKLAD = ?))",
        {Variant(Zaklad)});
    q.I("(EXISTS (SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = SC.CENASPRZEDAZY AND OW.OSOBA = ?) OR "
        "NOT EXISTS (SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = SC.CENASPRZEDAZY))",
        {Variant(Osoba)});
}

// A consultation item (CS) must name the unit; the person as above; and
// the visit type when one is given.
void WykonujacyPorade(Zapytanie& q, std::int64_t Osoba, std::int64_t Zaklad, const std::string& TypWizyty)
{
    // Unlike a procedure item, a consultation item without unit rows never matches, which is why
    // the consultation routines reject a unit of zero at the start.
    q.I("EXISTS (SELECT 1 FROM JEDNOSTKIWYKONUJACE JW WHERE JW.CENASPRZEDAZY = CS.KLUCZ AND JW.ZAKLAD = ?)",
        {Variant(Zaklad)});
    q.I("(EXISTS (SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = CS.KLUCZ AND OW.OSOBA = ?) OR "
        "NOT EXISTS (SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = CS.KLUCZ))",
        {Variant(Osoba)});
    // Items with no visit type of their own serve every type; with an empty argument the type is
    // not checked at all.
    if (!TypWizyty.empty())
        q.I("(CS.TYPWIZYTY IS NULL OR CS.TYPWIZYTY = '' OR CS.TYPWIZYTY = ?)", {Variant(TypWizyty)});
}

// Leaves the statement open at its last condition so that callers can add the unit and person
// limits; the values must stay in the order procedure, contract, version.
Zapytanie CenaUmownaProcedury(std::int64_t Procedura, std::int64_t Umowa, std::int64_t Wersja)
{
    return {"SELECT CF.CENA FROM SKLADNIKICEN SC, CENYFIRMOWE CF WHERE SC.TYP = 'R' AND SC.SKLADNIK = ? "
            "AND CF.CENASPRZEDAZY = SC.CENASPRZEDAZY AND CF.UMOWA = ? AND CF.WERSJA = ?",
            {Variant(Procedura), Variant(Umowa), Variant(Wersja)}};
}
// Kept apart from the statement because further conditions go in between. The lowest item key
// wins, then the lowest package.
constexpr const char* kPorzadekUmownej = " ORDER BY SC.CENASPRZEDAZY, CF.PAKIET";

// Reads the list price and the procedure's own price in one row, so falling back from one to the
// other needs no second statement.
Zapytanie CennikProcedury(std::int64_t Procedura)
{
    return {"SELECT CS.CENA AS CENACENNIKA, PR.CENA AS CENAPROCEDURY FROM SKLADNIKICEN SC, CENYSPRZEDAZY CS, "
            "PROCEDURY PR WHERE PR.KLUCZ = ? AND SC.TYP = 'R' AND SC.SKLADNIK = PR.KLUCZ "
            "AND CS.KLUCZ = SC.CENASPRZEDAZY",
            {Variant(Procedura)}};
}
constexpr const char* kPorzadekCennika = " ORDER BY CS.KLUCZ";

Zapytanie CenaUmownaPorady(std::int64_t Umowa, std::int64_t Wersja)
{
    return {"SELECT CF.CENA FROM CENYSPRZEDAZY CS, CENYFIRMOWE CF WHERE CF.CENASPRZEDAZY = CS.KLUCZ "
            "AND CS.RODZAJ IN ('P', 'Z', 'D') AND CF.UMOWA = ? AND CF.WERSJA = ?",
            {Variant(Umowa), Variant(Wersja)}};
}
constexpr const char* kPorzadekUmownejPorady = " ORDER BY CS.KLUCZ, CF.PAKIET";

// The fixed RODZAJ condition also supplies the WHERE that later conditions attach to with AND.
Zapytanie CennikPorady()
{
    return {"SELECT CS.CENA AS CENACENNIKA FROM CENYSPRZEDAZY CS WHERE CS.RODZAJ IN ('P', 'Z', 'D')", {}};
}

// The firm's contract, looked up once per routine or rule.
class UmowaFirmy {
public:
    UmowaFirmy(std::int64_t Firma, TDateTime Data, ZapytaniaCen& z) : firma_(Firma), data_(Data), z_(z) {}
    // Asks on the first call only and remembers a missing contract as well, through znana_; an
    // empty umowa_ alone could not tell "not asked yet" from "none".
    const std::optional<std::pair<std::int64_t, std::int64_t>>& operator()()
    {
        if (!znana_) {
            umowa_ = UmowaFirmyNaDzien(firma_, data_, &z_);
            znana_ = true;
        }
        return umowa_;
    }
    void Zapomnij() { znana_ = false; }

private:
    std::int64_t firma_;
    TDateTime data_;
    ZapytaniaCen& z_;
    bool znana_ = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> umowa_;
};

// One commission rule copied out of its row, with the code trimmed for comparison and a NULL
// percent turned into zero.
struct Regula {
    std::int64_t Klucz = 0;
    std::string Dotyczy;
    Decimal Procent;
};

// The rules of the person's commission group that may serve the service,
// in the order Dotyczy, DlaZakladu, SaDni (then key).
std::vector<Regula> RegulyProwizji(ZapytaniaCen& z, std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma,
                                   const std::string& Platnosc, const std::string& TypWizyty, TDateTime Data)
{
    Zapytanie q{"SELECT PR.KLUCZ, PR.DOTYCZY, PR.PROCENT FROM PROWIZJE PR, GRUPYPROWIZYJNE GR, OSOBY O "
                "WHERE O.KLUCZ = ? AND GR.KLUCZ = O.GRUPAPROWIZYJNA AND PR.GRUPA = GR.KLUCZ AND PR.DATA_OD <= ? "
                "AND (PR.DATA_DO IS NULL OR PR.DATA_DO >= ?)",
                {Variant(Osoba), Dzien(Data), Dzien(Data)}};
    // Any payment other than "P" uses code "1" rules alone. An empty payment goes the other way,
    // to the same rules as "P", although WedlugRegul will not use the contract price for it.
    if (!Platnosc.empty() && Platnosc != "P") {
        q.I("PR.DOTYCZY = '1'");
    } else {
        q.I("PR.DOTYCZY <> '1'");
        // Without a firm only codes "4" and "5" remain. With one, a rule naming that firm passes
        // whatever its code other than "1", while a rule naming no firm passes only with code "3"
        // or "5".
        if (Firma <= 0)
            q.I("PR.DOTYCZY IN ('4', '5')");
        else
            q.I("(((PR.FIRMA IS NULL OR PR.FIRMA = 0) AND PR.DOTYCZY IN ('3', '5')) OR PR.FIRMA = ?)",
                {Variant(Firma)});
    }
    if (Zaklad > 0)
        q.I("(PR.ZAKLAD IS NULL OR PR.ZAKLAD = ?)", {Variant(Zaklad)});
    // DNITYGODNIA is searched as text for the ISO day number: on a Wednesday the pattern is "%3%",
    // which finds "135" but not "67". A rule with no days applies on all of them.
    q.I("(PR.DNITYGODNIA IS NULL OR PR.DNITYGODNIA = '' OR PR.DNITYGODNIA LIKE ?)",
        {Variant("%" + std::to_string(DzienTygodniaIso(Data)) + "%")});
    if (!TypWizyty.empty())
        q.I("(PR.TYPWIZYTY IS NULL OR PR.TYPWIZYTY = '' OR PR.TYPWIZYTY = ?)", {Variant(TypWizyty)});
    // This order matters twice in WedlugRegul: the first rule able to give an amount wins, and the
    // last applicable one sets the percent of the list price. The key settles ties.
    q.sql += " ORDER BY PR.DOTYCZY, PR.DLAZAKLADU, PR.SADNI, PR.KLUCZ";
    std::vector<Regula> out;
    // The rules are copied because the walk over them runs more statements on the same set, which
    // may overwrite these rows.
    for (const auto& w : z.Wiersze(q.sql, q.p))
        out.push_back({w.at(0).AsInteger(), Trim(w.at(1).AsString()), Kwota(w.at(2))});
    return out;
}

// A code-"3" rule serves only a firm with a contract on the day.
bool RegulaStosuje(const Regula& r, std::int64_t Firma, UmowaFirmy& umowa)
{
    // The contract is looked up only when a code "3" rule turns up with a firm; the other codes
    // pass without touching the database.
    return r.Dotyczy != "3" || (Firma > 0 && umowa().has_value());
}

// Promotion rules and prices as the sales price list's promotion reads them.
class PromocjeZBazy : public ZrodloPromocji {
public:
    explicit PromocjeZBazy(ZapytaniaCen& z) : z_(z) {}
    // Only the promotion group type and the dates are filtered here; firm, unit and weekday travel
    // with each rule for the receiver to judge.
    std::vector<RegulaPromocji> RegulyPromocji(TDateTime Data) override
    {
        std::vector<RegulaPromocji> out;
        // The parameter lists are temporaries, but the rows belong to z_, so looping over the
        // returned reference is valid as long as the body runs no other statement.
        for (const auto& w : z_.Wiersze("SELECT PR.KLUCZ, PR.DOTYCZY, PR.FIRMA, PR.DLAZAKLADU, PR.SADNI, "
                                        "PR.DNITYGODNIA, PR.PROCENT FROM PROWIZJE PR, GRUPYPROWIZYJNE GR "
                                        "WHERE GR.TYP = 'P' AND PR.GRUPA = GR.KLUCZ AND PR.DATA_OD <= ? AND "
                                        "(PR.DATA_DO IS NULL OR PR.DATA_DO >= ?) "
                                        "ORDER BY PR.DOTYCZY, PR.DLAZAKLADU, PR.SADNI, PR.KLUCZ",
                                        {Dzien(Data), Dzien(Data)})) {
            RegulaPromocji r;
            r.Klucz = w.at(0).AsInteger();
            r.Dotyczy = Trim(w.at(1).AsString());
            r.Firma = w.at(2).IsNull() ? 0 : w.at(2).AsInteger();
            r.DlaZakladu = Trim(w.at(3).AsString());
            r.SaDni = Trim(w.at(4).AsString());
            r.DniTygodnia = Trim(w.at(5).AsString());
            r.Procent = Kwota(w.at(6));
            out.push_back(std::move(r));
        }
        return out;
    }
    // Umowa and Wersja are written only when a contract is found; on false they keep the caller's
    // values. Inside this class the method name hides the helper class of the same name.
    bool UmowaFirmy(std::int64_t Firma, TDateTime Data, std::int64_t& Umowa, std::int64_t& Wersja) override
    {
        const auto u = UmowaFirmyNaDzien(Firma, Data, &z_);
        if (u)
            std::tie(Umowa, Wersja) = *u;
        return u.has_value();
    }
    std::optional<Decimal> CenaPozycjiPromocji(std::int64_t Regula, std::int64_t CenaSprzedazy) override
    {
        return Pierwsza(z_, {"SELECT PP.CENA FROM POZYCJEPROWIZJI PP WHERE PP.PROWIZJA = ? AND PP.CENASPRZEDAZY = ?",
                             {Variant(Regula), Variant(CenaSprzedazy)}});
    }
    std::optional<Decimal> CenaWUmowie(std::int64_t Umowa, std::int64_t Wersja, std::int64_t CenaSprzedazy) override
    {
        // No package is asked for, so an item priced in several packages gives the price of the
        // lowest one.
        return Pierwsza(z_, {"SELECT CF.CENA FROM CENYFIRMOWE CF WHERE CF.CENASPRZEDAZY = ? AND CF.UMOWA = ? "
                             "AND CF.WERSJA = ? ORDER BY CF.PAKIET",
                             {Variant(CenaSprzedazy), Variant(Umowa), Variant(Wersja)}});
    }

private:
    ZapytaniaCen& z_;
};

// Puts a backslash before the LIKE wildcards and before the backslash itself, so "A_1%" becomes
// "A\_1\%". It works only in a statement that declares the backslash with ESCAPE.
std::string BezZnakowLike(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// ------------------------------------------------------------ prices

std::optional<std::pair<std::int64_t, std::int64_t>> UmowaFirmyNaDzien(std::int64_t Firma, TDateTime Data,
                                                                       ZapytaniaCen* Z)
{
    if (Firma <= 0)
        return std::nullopt;
    Zrodlo z(Z);
    // Of the contracts valid on the day the one that started latest wins, then the highest key and
    // version. A NULL end date means the contract is open-ended.
    const auto& w = (*z).Wiersze("SELECT FIRST 1 KLUCZ, WERSJA FROM UMOWYSTALE WHERE FIRMA = ? AND DATA_POCZ <= ? "
                                 "AND (DATA_KON IS NULL OR DATA_KON >= ?) "
                                 "ORDER BY DATA_POCZ DESC, KLUCZ DESC, WERSJA DESC",
                                 {Variant(Firma), Dzien(Data), Dzien(Data)});
    if (w.empty())
        return std::nullopt;
    // The pair is a copy, which matters when z owns the rows and frees them on return.
    return std::make_pair(w.front().at(0).AsInteger(), w.front().at(1).AsInteger());
}

// Tries three sources in turn: contract price, list price, then the price of the item's procedure.
// Each later one is read only if the result so far is zero, and an item key of zero or less gives
// zero straight away.
Decimal CenaWgUmowy(std::int64_t Umowa, std::int64_t Wersja, std::int64_t CenaSprzedazy, const std::string& Pakiet,
                    ZapytaniaCen* Z)
{
    Zrodlo z(Z);
    Decimal wynik = kZero;
    if (Umowa > 0 && Wersja > 0 && CenaSprzedazy > 0) {
        // The package matches either as the row's own PAKIET or as one entry within the PAKIETY
        // text; its name is escaped so that "%" or "_" in it is taken literally.
        if (const auto c = Pierwsza(*z, {"SELECT CF.CENA FROM CENYFIRMOWE CF WHERE CF.UMOWA = ? AND CF.WERSJA = ? "
                                         "AND CF.CENASPRZEDAZY = ? AND (CF.PAKIET = ? OR CF.PAKIETY LIKE ? "
                                         "ESCAPE '\\') ORDER BY CF.PAKIET",
                                         {Variant(Umowa), Variant(Wersja), Variant(CenaSprzedazy),
                                          Variant(Trim(Pakiet)),
                                          Variant("%" + BezZnakowLike(IdentWKreskach(Pakiet)) + "%")}}))
            wynik = c->Rescaled(4);
    }
    // A contract price of zero is treated like a missing one here, unlike in CenaProcedury, where
    // a contract row with zero ends the search.
    if (CenaSprzedazy > 0 && wynik.IsZero()) {
        const auto& w = (*z).Wiersze("SELECT CS.CENA, CS.RODZAJ FROM CENYSPRZEDAZY CS WHERE CS.KLUCZ = ?",
                                     {Variant(CenaSprzedazy)});
        if (!w.empty()) {
            wynik = Kwota(w.front().at(0)).Rescaled(2);
            // Only items of kind "R" have a procedure to fall back on. The kind is read before the
            // next statement runs, since that may replace the rows behind w.
            if (wynik.IsZero() && Trim(w.front().at(1).AsString()) == "R") {
                if (const auto p = Pierwsza(*z, {"SELECT P.CENA FROM PROCEDURY P, SKLADNIKICEN SC WHERE SC.TYP = 'R' "
                                                 "AND SC.CENASPRZEDAZY = ? AND P.KLUCZ = SC.SKLADNIK "
                                                 "ORDER BY SC.SKLADNIK",
                                                 {Variant(CenaSprzedazy)}}))
                    wynik = p->Rescaled(4);
            }
        }
    }
    return wynik;
}

// Looks at the contract alone, with no limit by unit or person; a missing contract and a missing
// price both give zero.
Decimal CenaProceduryWgUmowyFirmy(std::int64_t Firma, std::int64_t Procedura, TDateTime Data, ZapytaniaCen* Z)
{
    if (Firma <= 0 || Procedura <= 0)
        return kZero;
    Zrodlo z(Z);
    const auto umowa = UmowaFirmyNaDzien(Firma, Data, z.get());
    if (!umowa)
        return kZero;
    Zapytanie q = CenaUmownaProcedury(Procedura, umowa->first, umowa->second);
    q.sql += kPorzadekUmownej;
    return Pierwsza(*z, q).value_or(kZero);
}

namespace {

// The contract price of a procedure for a paid visit of a firm with a
// contract (the item given in the unit by the person); nothing otherwise.
std::optional<Decimal> UmownaProcedury(ZapytaniaCen& z, std::int64_t Osoba, std::int64_t Procedura,
                                       std::int64_t Zaklad, UmowaFirmy& umowa)
{
    // An empty result means no contract or no matching item, which lets CenaProcedury go on to the
    // price list; a row priced zero is still a result.
    if (!umowa())
        return std::nullopt;
    Zapytanie q = CenaUmownaProcedury(Procedura, umowa()->first, umowa()->second);
    WykonujacyProcedure(q, Osoba, Zaklad);
    q.sql += kPorzadekUmownej;
    return Pierwsza(z, q);
}

std::optional<Decimal> UmownaPorady(ZapytaniaCen& z, std::int64_t Osoba, std::int64_t Zaklad,
                                    const std::string& TypWizyty, UmowaFirmy& umowa)
{
    if (!umowa())
        return std::nullopt;
    Zapytanie q = CenaUmownaPorady(umowa()->first, umowa()->second);
    WykonujacyPorade(q, Osoba, Zaklad, TypWizyty);
    q.sql += kPorzadekUmownejPorady;
    return Pierwsza(z, q);
}

// List price and the procedure's own price of the first item.
std::optional<std::pair<Decimal, Decimal>> CennikowaProcedury(ZapytaniaCen& z, std::int64_t Osoba,
                                                              std::int64_t Procedura, std::int64_t Zaklad)
{
    // Only the first matching item counts: if its list price is zero, the caller turns to the
    // procedure's own price and not to the next item.
    Zapytanie q = CennikProcedury(Procedura);
    WykonujacyProcedure(q, Osoba, Zaklad);
    q.sql += kPorzadekCennika;
    const auto& w = z.Wiersze(q.sql, q.p);
    if (w.empty())
        return std::nullopt;
    return std::make_pair(Kwota(w.front().at(0)), Kwota(w.front().at(1)));
}

std::optional<Decimal> CennikowaPorady(ZapytaniaCen& z, std::int64_t Osoba, std::int64_t Zaklad,
                                       const std::string& TypWizyty)
{
    Zapytanie q = CennikPorady();
    WykonujacyPorade(q, Osoba, Zaklad, TypWizyty);
    q.sql += kPorzadekCennika;
    return Pierwsza(z, q);
}

} // namespace

// The visit type is accepted but not used, because procedure items are not limited by it.
Decimal CenaProcedury(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                      const std::string& Platnosc, const std::string&, TDateTime Data, ZapytaniaCen* Z)
{
    if (Osoba <= 0 || Procedura <= 0 || Platnosc != "P")
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    // A contract row settles the price even when it holds zero; the list is reached only when
    // there is no such row.
    if (Firma > 0)
        if (const auto c = UmownaProcedury(*z, Osoba, Procedura, Zaklad, umowa))
            return *c;
    const auto c = CennikowaProcedury(*z, Osoba, Procedura, Zaklad);
    if (!c)
        return kZero;
    // With a list price of 0 and a procedure price of 80.00 the answer is 80.00; a list price of
    // 95.00 would hide the 80.00.
    return c->first.IsZero() ? c->second : c->first;
}

// Applies the same contract search as CenaProcedury but stops there, so zero means the contract
// gives no price or a price of zero.
Decimal CenaProceduryDlaFirmy(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                              const std::string& Platnosc, const std::string&, TDateTime Data, ZapytaniaCen* Z)
{
    if (Firma <= 0 || Osoba <= 0 || Procedura <= 0 || Platnosc != "P")
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    return UmownaProcedury(*z, Osoba, Procedura, Zaklad, umowa).value_or(kZero);
}

// Unlike procedures, a consultation has a list price under any payment; "P" together with a firm
// only puts the contract price ahead of it.
Decimal CenaPorady(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                   const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z)
{
    if (Osoba <= 0 || Zaklad <= 0)
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    if (Platnosc == "P" && Firma > 0)
        if (const auto c = UmownaPorady(*z, Osoba, Zaklad, TypWizyty, umowa))
            return *c;
    return CennikowaPorady(*z, Osoba, Zaklad, TypWizyty).value_or(kZero);
}

// The contract half of CenaPorady, without its fall back to the price list.
Decimal CenaPoradyDlaFirmy(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                           const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z)
{
    if (Firma <= 0 || Osoba <= 0 || Zaklad <= 0 || Platnosc != "P")
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    return UmownaPorady(*z, Osoba, Zaklad, TypWizyty, umowa).value_or(kZero);
}

// ------------------------------------------------------------ commissions

namespace {

// The walk of a person's commission rules: the first applicable rule that
// names a fixed amount for the item gives it; else, with a percent, a paid
// visit of a firm with a contract gives that share of the contract price;
// else the next rule. When none gave a value, the last applicable rule's
// percent of the list price.
Decimal WedlugRegul(const std::vector<Regula>& reguly, std::int64_t Firma, const std::string& Platnosc,
                    UmowaFirmy& umowa, const std::function<std::optional<Decimal>(const Regula&)>& stala,
                    const std::function<std::optional<Decimal>()>& umowna,
                    const std::function<Decimal(const Decimal&)>& cennikowa)
{
    // Tells "no rule applied" from "the rule's percent is zero"; both end in zero, but only an
    // applicable rule may set procent.
    bool byla = false;
    Decimal procent = kZero;
    for (const Regula& r : reguly) {
        if (!RegulaStosuje(r, Firma, umowa))
            continue;
        byla = true;
        // Overwritten by each applicable rule. With rules of 10 and then 20 percent, no fixed
        // amounts and no contract price, the result is 20 percent of the list price; if the last
        // rule has 0 percent, the result is zero.
        procent = r.Procent;
        // A fixed amount wins even when it is zero, and it is checked before the percent, so a
        // rule with no percent can still pay.
        if (const auto c = stala(r))
            return *c;
        // The contract price does not depend on the rule, so the first applicable rule with a
        // percent above zero takes it if there is one.
        if (kZero < procent && Platnosc == "P" && Firma > 0)
            if (const auto c = umowna())
                return Procentem(*c, procent);
    }
    return byla && kZero < procent ? cennikowa(procent) : kZero;
}

} // namespace

// Supplies the procedure's three price sources to WedlugRegul. The same umowa object serves the
// code "3" check and the contract price, so the contract is looked up at most once per call.
Decimal ProwizjaZaProcedure(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                            const std::string& Platnosc, const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z)
{
    if (Osoba <= 0 || Procedura <= 0)
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    return WedlugRegul(
        RegulyProwizji(*z, Osoba, Zaklad, Firma, Platnosc, TypWizyty, Data), Firma, Platnosc, umowa,
        [&](const Regula& r) {
            // The rule's fixed amount for any item containing this procedure that the person may
            // perform in the unit; the lowest item key wins.
            Zapytanie stala{"SELECT PP.CENA FROM POZYCJEPROWIZJI PP, SKLADNIKICEN SC WHERE PP.PROWIZJA = ? "
                            "AND PP.CENASPRZEDAZY = SC.CENASPRZEDAZY AND SC.TYP = 'R' AND SC.SKLADNIK = ?",
                            {Variant(r.Klucz), Variant(Procedura)}};
            WykonujacyProcedure(stala, Osoba, Zaklad);
            stala.sql += " ORDER BY PP.CENASPRZEDAZY";
            return Pierwsza(*z, stala);
        },
        [&] { return UmownaProcedury(*z, Osoba, Procedura, Zaklad, umowa); },
        [&](const Decimal& procent) {
            const auto c = CennikowaProcedury(*z, Osoba, Procedura, Zaklad);
            if (!c)
                return kZero;
            // The test is on the rounded commission, not on the price. List price 0 and own price
            // 80.00 at 15 percent give 12.00; a list price so small that its share rounds to 0.00
            // also moves on to the own price.
            const Decimal zCennika = Procentem(c->first, procent);
            return zCennika.IsZero() ? Procentem(c->second, procent) : zCennika;
        });
}

// Follows the same walk as procedures, but needs a unit, and its list step has no second price to
// fall back on.
Decimal ProwizjaZaPorade(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                         const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z)
{
    if (Osoba <= 0 || Zaklad <= 0)
        return kZero;
    Zrodlo z(Z);
    UmowaFirmy umowa(Firma, Data, *z);
    return WedlugRegul(
        RegulyProwizji(*z, Osoba, Zaklad, Firma, Platnosc, TypWizyty, Data), Firma, Platnosc, umowa,
        [&](const Regula& r) {
            // Items assigned to this person first, then items of no one.
            Zapytanie osoby{"SELECT PP.CENA FROM POZYCJEPROWIZJI PP, CENYSPRZEDAZY CS, OSOBYWYKONUJACE OW "
                            "WHERE PP.PROWIZJA = ? AND PP.CENASPRZEDAZY = CS.KLUCZ AND OW.CENASPRZEDAZY = CS.KLUCZ "
                            "AND OW.OSOBA = ? AND CS.RODZAJ IN ('P', 'Z', 'D')",
                            {Variant(r.Klucz), Variant(Osoba)}};
            Zapytanie niczyje{"SELECT PP.CENA FROM POZYCJEPROWIZJI PP, CENYSPRZEDAZY CS WHERE PP.PROWIZJA = ? "
                              "AND PP.CENASPRZEDAZY = CS.KLUCZ AND CS.RODZAJ IN ('P', 'Z', 'D') AND NOT EXISTS "
                              "(SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = CS.KLUCZ)",
                              {Variant(r.Klucz)}};
            // Both statements get the same unit and visit type limits before their order. The
            // second runs only if the first has no row, so an amount for the person's own items
            // beats one for items open to everybody.
            for (Zapytanie* q : {&osoby, &niczyje}) {
                WykonujacyPorade(*q, Osoba, Zaklad, TypWizyty);
                q->sql += kPorzadekCennika;
                if (const auto c = Pierwsza(*z, *q))
                    return c;
            }
            // The type is spelled out because all returns of a lambda without a declared return
            // type must agree.
            return std::optional<Decimal>();
        },
        [&] { return UmownaPorady(*z, Osoba, Zaklad, TypWizyty, umowa); },
        [&](const Decimal& procent) {
            const auto c = CennikowaPorady(*z, Osoba, Zaklad, TypWizyty);
            return c ? Procentem(*c, procent) : kZero;
        });
}

// Wraps the statements in PromocjeZBazy and passes them to the overload that takes a rule source,
// which works out the price; both locals outlive that call.
Decimal CenaPromocyjna(std::int64_t CenaSprzedazy, std::int64_t Firma, const Decimal& Cena, TDateTime Data,
                       ZapytaniaCen* Z)
{
    Zrodlo z(Z);
    PromocjeZBazy promocje(*z);
    return CenaPromocyjna(promocje, CenaSprzedazy, Firma, Data, Cena);
}

// ------------------------------------------------------------ the visit lists' interface

double CenyIProwizjeWizyt::ProwizjaZaPorade(std::int64_t, std::int64_t, std::int64_t, const std::string&,
                                            const std::string&, TDateTime)
{
    // The methods of CenyIProwizjeWizyt read nothing and answer 0 whatever the arguments;
    // CenyUslugZBazy answers the same seven questions from the database.
    return 0;
}
double CenyIProwizjeWizyt::CenaPorady(std::int64_t, std::int64_t, std::int64_t, const std::string&,
                                      const std::string&, TDateTime)
{
    return 0;
}
double CenyIProwizjeWizyt::CenaPoradyDlaFirmy(std::int64_t, std::int64_t, std::int64_t, const std::string&,
                                              const std::string&, TDateTime)
{
    return 0;
}
double CenyIProwizjeWizyt::ProwizjaZaProcedure(std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                               const std::string&, const std::string&, TDateTime)
{
    return 0;
}
double CenyIProwizjeWizyt::CenaProcedury(std::int64_t, std::int64_t, std::int64_t, std::int64_t, const std::string&,
                                         const std::string&, TDateTime)
{
    return 0;
}
double CenyIProwizjeWizyt::CenaProceduryDlaFirmy(std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                                 const std::string&, const std::string&, TDateTime)
{
    return 0;
}
double CenyIProwizjeWizyt::CenaProceduryWgUmowyFirmy(std::int64_t, std::int64_t, TDateTime) { return 0; }

CenyUslugZBazy::CenyUslugZBazy(TdmSystem& System) : system_(System)
{
    provider_ = system_.NewProvider();
    // A visit list repeats the same few statements with different values, so keeping them prepared
    // saves preparing each one for every visit.
    provider_->KeepPrepared(true);
    // The provider is lent, not given: this object frees it, and the statement set only uses it.
    // The second argument turns remembering on.
    z_ = std::make_unique<ZapytaniaCen>(provider_, true);
}

CenyUslugZBazy::~CenyUslugZBazy()
{
    // The statement set holds a pointer to the provider, so it has to go before the provider is
    // freed.
    z_.reset();
    system_.FreeProvider(provider_);
}

// Call this before filling a new list. Until then, repeated questions are answered from remembered
// rows, and a price changed in the meantime does not show.
void CenyUslugZBazy::NowyWykaz()
{
    z_->Zapomnij();
    provider_->ReleasePrepared();
}

double CenyUslugZBazy::ProwizjaZaPorade(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                                        const std::string& platnosc, const std::string& typWizyty, TDateTime data)
{
    // The qel:: prefix is needed: inside the class the plain name finds this method and hides the
    // free function. The amount stays decimal through all the arithmetic and becomes a double only
    // here.
    return qel::ProwizjaZaPorade(osoba, zaklad, firma, platnosc, typWizyty, data, z_.get()).ToDouble();
}
double CenyUslugZBazy::CenaPorady(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                                  const std::string& platnosc, const std::string& typWizyty, TDateTime data)
{
    return qel::CenaPorady(osoba, zaklad, firma, platnosc, typWizyty, data, z_.get()).ToDouble();
}
double CenyUslugZBazy::CenaPoradyDlaFirmy(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                                          const std::string& platnosc, const std::string& typWizyty, TDateTime data)
{
    return qel::CenaPoradyDlaFirmy(osoba, zaklad, firma, platnosc, typWizyty, data, z_.get()).ToDouble();
}
// The four keys share one integer type, so swapping two of them still compiles; the order is
// person, procedure, unit, firm.
double CenyUslugZBazy::ProwizjaZaProcedure(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad,
                                           std::int64_t firma, const std::string& platnosc,
                                           const std::string& typWizyty, TDateTime data)
{
    return qel::ProwizjaZaProcedure(osoba, procedura, zaklad, firma, platnosc, typWizyty, data, z_.get()).ToDouble();
}
double CenyUslugZBazy::CenaProcedury(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad,
                                     std::int64_t firma, const std::string& platnosc, const std::string& typWizyty,
                                     TDateTime data)
{
    return qel::CenaProcedury(osoba, procedura, zaklad, firma, platnosc, typWizyty, data, z_.get()).ToDouble();
}
// The caller cannot tell from a 0 whether the firm has no contract, the item is not priced in it,
// or the agreed price is zero.
double CenyUslugZBazy::CenaProceduryDlaFirmy(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad,
                                             std::int64_t firma, const std::string& platnosc,
                                             const std::string& typWizyty, TDateTime data)
{
    return qel::CenaProceduryDlaFirmy(osoba, procedura, zaklad, firma, platnosc, typWizyty, data, z_.get())
        .ToDouble();
}
// Takes the firm first and the procedure second, unlike the other procedure methods, which begin
// with the person.
double CenyUslugZBazy::CenaProceduryWgUmowyFirmy(std::int64_t firma, std::int64_t procedura, TDateTime data)
{
    return qel::CenaProceduryWgUmowyFirmy(firma, procedura, data, z_.get()).ToDouble();
}

} // namespace qel
