/*
 * Builds the SQL text and positional parameters of the clinic's visit, procedure and service lists
 * from a filter object; no statement is run here. A list builder works out the period, lets small
 * helpers add their conditions to a Warunki, and joins the result to fixed column and table texts.
 * The helpers name table aliases outright (RP, PA, Z, H, S, ZL), so a condition fits only a
 * statement that defines its alias. Where the server is not asked to sort, kolejnoscKlienta names
 * the order for the client.
 */
#include "RuchPrzychodniWykazy.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "RegisterSupport.h"

#include <cmath>
#include <map>

namespace qel {

namespace {

// Drops the time of day, so a period bound falls on midnight whatever time the filter carried.
Variant Dzien(TDateTime t) { return Variant::FromDateTime(std::floor(t)); }

std::int64_t Klucz(const std::string& tekst, const std::string& co) { return KluczZListy(tekst, co); }

// Collects the WHERE text and its values side by side. The values are matched to the question
// marks by position, so a condition must be added together with its own values, in the order its
// marks appear. This holds because the fixed select, join and order texts contain no question
// marks. Conditions whose outermost operator is OR bring their own brackets.
struct Warunki {
    std::string where;
    std::vector<Variant> params;
    void Add(const std::string& condition, std::vector<Variant> values = {})
    {
        AddCondition(where, condition);
        params.insert(params.end(), values.begin(), values.end());
    }
    // Half-open range: the start day belongs to it, the end day does not, so records made late on
    // the last day still count. A bound of 0 leaves that side open.
    void Okres(const std::string& kolumna, const OkresWykazu& o)
    {
        if (o.od != 0)
            Add(kolumna + " >= ?", {Dzien(o.od)});
        if (o.doWylacznie != 0)
            Add(kolumna + " < ?", {Dzien(o.doWylacznie)});
    }
};

// The patient's BLEDY_NFZ is renamed because the visit has a column of the same name and both go
// into one row.
const char* const kPacjent =
    "PA.NAZWISKO, PA.IMIE, PA.PESEL, PA.DRUGIEIMIE, PA.PLEC, PA.DATAURODZENIA, PA.DOWOD, PA.TYPDOWODU, "
    "PA.UBEZPIECZYCIEL, PA.MSZKODTERYT, PA.ADRKODTERYT, PA.KASACHORYCH, PA.ADRMIEJSCOWOSC, PA.ADRULICA, PA.ADRDOM, "
    "PA.ADRLOKAL, PA.UPRAWNIENIE_PO, PA.DOK_PO_NAZWA, PA.DOK_PO_NUMER, PA.DOK_PO_DATA_WYST, PA.DOK_PO_DATA_DO, "
    "PA.BLEDY_NFZ AS PAC_BLEDY_NFZ";
// NRJEDNOSTKI and KOD_ODDZ_NFZ are read twice, under their own names and again under the ZKOD_
// names.
const char* const kZaklad =
    "Z.NAZWA AS NAZWAZAKLADU, Z.NRJEDNOSTKI, Z.KOD_ODDZ_NFZ, Z.JEDNOSTKA AS ZKOD_V, Z.NRJEDNOSTKI AS ZKOD_VII, "
    "Z.SYMBOL AS ZKOD_VIII, Z.KOD_ODDZ_NFZ AS ZKOD_NFZ, Z.ZESTAW, Z.ZESTAWPAC, Z.POZ, Z.KOLEJKI_OCZ";
const char* const kLekarz =
    "O.NAZWISKO AS OSOBYNAZWISKO, O.IMIE AS OSOBYIMIE, O.PESEL AS OSOBYPESEL, O.SYMBOL AS OSOBYSYMBOL";
// The stay's CHOROBAZAS1 takes another name, as the visit brings its own CHOROBAZAS1 into the row.
const char* const kPobyt = "PB.CHOROBAZAS1 AS ROZP_WSTEPNE, PB.UTWORZONO AS PBUTWORZONO, PB.ZMIENIANO AS PBZMIENIANO";

// The visit's columns where another record gives the row its keys and audit.
const char* const kKolumnyWizyty =
    "RP.ID_NFZ, RP.ROK, RP.NUMER, RP.NUMER_NFZ, RP.PRZ_DATA, RP.PRZ_OSOBA, RP.ANULOWANO, RP.INSTALACJA, "
    "RP.TYPWIZYTY, RP.PROGRAMMED, RP.KODSWIADCZMZ, RP.KODSWIADCZMZ3, RP.GLOWNE_UPRAW, RP.CHOROBAZAS1, "
    "RP.CHOROBAZAS2, RP.CHOROBAZAS3, RP.CHOROBAWSP1, RP.CHOROBAWSP2, RP.CHOROBAWSP3, RP.CHOROBAWSP4, "
    "RP.CHOROBAWSP5, RP.PODSTAWA, RP.SKR_FIRMA, RP.SKR_ZAKLAD, RP.SKR_OSOBA, RP.SKR_LEK_NI, RP.SKR_LEK_NR, "
    "RP.SKR_LEK_TP, RP.SKR_KONTRAKT, RP.SKR_JEDN, RP.SKR_JEDN_VIII, RP.SKR_RUM, RP.SKR_DATA, RP.SKR_NUMERZGL, "
    "RP.INFORMACJADLAKIERUJACEGO, RP.DOK_UBEZP_TYP_INSTYTUCJI, RP.DOK_UBEZP_PANSTWO, RP.DOK_UBEZP_ODDZIAL_NFZ, "
    "RP.DOK_UBEZP_GMINA, RP.DOK_UBEZP_NUMER, RP.DOK_UBEZP_TYP_DOKUM, RP.BLEDNE, RP.WYSLANE, RP.BLEDY_NFZ, "
    "RP.SPRAWDZONO_NFZ, RP.ZLECENIE AS ZLECENIEWIZYTY, RP.BADANIE, RP.UWAGI";

// The inner joins drop a visit whose patient or unit record is gone; a visit without a person or a
// stay stays on the list with nulls in those columns.
const char* const kRuch =
    " FROM RUCHPRZYCHODNI RP JOIN PACJENCI PA ON PA.KLUCZ = RP.PACJENT JOIN ZAKLADY Z ON Z.KLUCZ = RP.ZAKLAD "
    "LEFT JOIN OSOBY O ON O.KLUCZ = RP.PRZ_OSOBA LEFT JOIN POBYTY PB ON PB.KLUCZ = RP.POBYT";

// The NFZ report items of the visit (the report module's procedure).
const char* const kWysylki = "WYSYLKI_XML(RP.PACJENT, RP.POBYT, RP.WIZYTA, 'A') W";
const char* const kBledyPortalu =
    "EXISTS (SELECT 1 FROM BLEDY_PORTALU BP WHERE BP.POBYT = RP.POBYT AND BP.WIZYTA = RP.WIZYTA)";
// Incorrect items count here only with a non-zero HISTORIAXML; status 1 of StatusWizyty takes the
// items where it is 0 or null.
const char* const kBlednaPozycja =
    "EXISTS (SELECT 1 FROM WYSYLKI_XML(RP.PACJENT, RP.POBYT, RP.WIZYTA, 'A') W WHERE COALESCE(W.HISTORIAXML, 0) "
    "<> 0 AND W.POPRAWNOSC = 'N')";
// Also true for a visit with no settlement rows at all, since it only asks that no settled service
// of the visit has a bill template.
const char* const kBezRachunku =
    "NOT EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN RS JOIN SWIADCZENIA_PACJENTA SR ON SR.KLUCZ = RS.SWIADCZENIE "
    "WHERE SR.PACJENT = RP.PACJENT AND SR.POBYT = RP.POBYT AND SR.WIZYTA = RP.WIZYTA AND SR.ZAKLAD = RP.ZAKLAD AND "
    "RS.SZABLON_RACHUNKU IS NOT NULL)";
const char* const kWyslana = "EXISTS (SELECT 1 FROM WYSYLKI_XML(RP.PACJENT, RP.POBYT, RP.WIZYTA, 'A') W WHERE "
                             "W.STATUS_NFZ = 'WS')";

// The report-status filter of the visit list.
void StatusWizyty(Warunki& w, std::int64_t numer)
{
    // Status 2 joins the tests of 4 and 5, and status 3 those of 7 and 6. Number 0 and unknown
    // numbers add no condition, so the list is not narrowed.
    switch (numer) {
    case 1:
        w.Add(std::string("EXISTS (SELECT 1 FROM ") + kWysylki +
              " WHERE W.POPRAWNOSC = 'N' OR W.OSTATNIA_ZMIANA > W.OSTATNIA_WYSYLKA OR W.OSTATNIA_ZMIANA_ROZL > "
              "W.OSTATNIA_WYSYLKA OR COALESCE(W.HISTORIAXML, 0) = 0)");
        break;
    case 2: w.Add(std::string("(") + kBledyPortalu + " OR " + kBlednaPozycja + ")"); break;
    case 3: w.Add(std::string("(") + kWyslana + " OR " + kBezRachunku + ")"); break;
    case 4: w.Add(kBledyPortalu); break;
    case 5: w.Add(kBlednaPozycja); break;
    case 6: w.Add(kBezRachunku); break;
    case 7: w.Add(kWyslana); break;
    default: break;
    }
}

// The report-status filter of one service S (procedures and services lists).
void StatusSwiadczenia(Warunki& w, std::int64_t numer)
{
    // These conditions read the alias S, so they belong either inside an EXISTS over
    // SWIADCZENIA_PACJENTA S, as in the procedures list, or in a statement that selects from it,
    // as in the services list.
    const std::string wysylki = "WYSYLKI_XML(S.PACJENT, S.POBYT, S.WIZYTA, 'A') W";
    const std::string portal =
        "EXISTS (SELECT 1 FROM BLEDY_PORTALU BP WHERE BP.POBYT = S.POBYT AND BP.WIZYTA = S.WIZYTA)";
    const std::string bledna = "EXISTS (SELECT 1 FROM " + wysylki + " WHERE W.POPRAWNOSC = 'N')";
    const std::string potwierdzona = "COALESCE(S.STATUS_NFZ, '') IN ('PS', 'PR')";
    switch (numer) {
    // Takes a service with no status yet, or one whose visit has an item with a status that was
    // changed after its last sending.
    case 1:
        w.Add("(COALESCE(S.STATUS_NFZ, '') = '' OR EXISTS (SELECT 1 FROM " + wysylki +
              " WHERE COALESCE(W.STATUS_NFZ, '') <> '' AND (W.OSTATNIA_ZMIANA > W.OSTATNIA_WYSYLKA OR "
              "W.OSTATNIA_ZMIANA_ROZL > W.OSTATNIA_WYSYLKA)))");
        break;
    // Unites the tests of 4 and 5: an error from the portal counts whatever the service's own
    // status is, an incorrect item only with status PS or PR.
    case 2: w.Add("((" + potwierdzona + " AND " + bledna + ") OR " + portal + ")"); break;
    // Status WS or WR is enough by itself; with PS or PR the service must also have no incorrect
    // item and no settlement row carrying a bill template.
    case 3:
        w.Add("(COALESCE(S.STATUS_NFZ, '') IN ('WS', 'WR') OR (" + potwierdzona + " AND NOT " + bledna +
              " AND NOT EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN RS WHERE RS.SWIADCZENIE = S.KLUCZ AND "
              "RS.SZABLON_RACHUNKU IS NOT NULL)))");
        break;
    case 4: w.Add(portal); break;
    case 5: w.Add("(" + potwierdzona + " AND " + bledna + ")"); break;
    default: break;
    }
}

SqlFragment UmowaSwiadczenia(const TQelOpenDataObject& f) { return UmowaSwiadczeniaNFZ(f); }

void NfzFinansowana(Warunki& w, bool zUprawnieniami)
{
    // With zUprawnieniami a visit whose own payer type is empty or 'P' still passes when one of
    // its UPRAWNIENIA rows names another type. The visit list asks for this, the procedures and
    // services lists look at the visit alone.
    if (zUprawnieniami)
        w.Add("(COALESCE(RP.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P') OR EXISTS (SELECT 1 FROM UPRAWNIENIA U "
              "WHERE U.POBYT = RP.POBYT AND U.WIZYTA = RP.WIZYTA AND COALESCE(U.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN "
              "('', 'P')))");
    else
        w.Add("COALESCE(RP.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P')");
}

void Identyfikatory(Warunki& w, const TQelOpenDataObject& f)
{
    const std::string lista = f.TextOf("IdentyfikatoryZestawuNFZ");
    if (lista.empty())
        return;
    // One question mark is written per key, so the list "12, 15" gives IN (?, ?) with the values
    // 12 and 15. Blank items are skipped, and an item that is not a plain number makes Klucz
    // throw.
    std::string znaki;
    std::vector<Variant> klucze;
    for (const std::string& k : SplitString(lista, ",")) {
        if (Trim(k).empty())
            continue;
        klucze.push_back(Variant(Klucz(k, "identyfikator zestawu NFZ")));
        znaki += znaki.empty() ? "?" : ", ?";
    }
    // A list of nothing but commas and blanks adds no condition, as an empty IN () would not be
    // valid SQL.
    if (!klucze.empty())
        w.Add("RP.ID_NFZ IN (" + znaki + ")", klucze);
}

// Own or the patient's stored NFZ codes containing any of the listed ones.
void BledyNfz(Warunki& w, const TQelOpenDataObject& f)
{
    if (!f.BoolOf("UwzgledniajBledyNFZ"))
        return;
    // Both the stored list and the searched code are wrapped in semicolons, so only whole codes
    // match: ";12;" is found in ";7;12;" but not in ";7;123;".
    std::string warunek;
    std::vector<Variant> kody;
    for (const std::string& k : SplitString(f.TextOf("ListaBledowNFZ"), ";")) {
        const std::string kod = Trim(k);
        if (kod.empty())
            continue;
        warunek += std::string(warunek.empty() ? "" : " OR ") +
                   "(';' || COALESCE(RP.BLEDY_NFZ, '') || ';') CONTAINING (';' || CAST(? AS VARCHAR(40)) || ';') OR "
                   "(';' || COALESCE(PA.BLEDY_NFZ, '') || ';') CONTAINING (';' || CAST(? AS VARCHAR(40)) || ';')";
        // The code is added twice because the text above has two question marks for it, one for
        // the visit's codes and one for the patient's.
        kody.push_back(Variant(kod));
        kody.push_back(Variant(kod));
    }
    // With the option on but no code listed there is no condition, so the list is not limited by
    // errors.
    if (!kody.empty())
        w.Add("(" + warunek + ")", kody);
}

// Age at the visit in completed days, months or years.
void Wiek(Warunki& w, const TQelOpenDataObject& f, const std::string& dataWizyty)
{
    if (!f.BoolOf("WiekWCzasieWizyty"))
        return;
    // A limit of 0 means no limit on that side. Both limits are inclusive.
    const std::int64_t od = f.IntOf("WiekOd"), doWieku = f.IntOf("WiekDo");
    const std::string urodzenie = "CAST(PA.DATAURODZENIA AS DATE)";
    const std::string dzien = "CAST(" + dataWizyty + " AS DATE)";
    // WiekDni is tested first and wins over WiekMiesiace; with neither set the limits are in
    // years.
    if (f.BoolOf("WiekDni")) {
        if (od > 0)
            w.Add("DATEDIFF(DAY, " + urodzenie + ", " + dzien + ") >= ?", {Variant(od)});
        if (doWieku > 0)
            w.Add("DATEDIFF(DAY, " + urodzenie + ", " + dzien + ") <= ?", {Variant(doWieku)});
        return;
    }
    const std::string jednostka = f.BoolOf("WiekMiesiace") ? "MONTH" : "YEAR";
    // Shifts the birth date and does not subtract dates, because DATEDIFF by year or month counts
    // calendar boundaries and not completed ones. Someone born on 10 May 2000 reaches 18 on 10 May
    // 2018: the shifted date equals the visit's day and passes.
    if (od > 0)
        w.Add("DATEADD(" + jednostka + ", CAST(? AS INTEGER), " + urodzenie + ") <= " + dzien, {Variant(od)});
    // The upper limit is tested against the next birthday, hence the added 1: with WiekDo 18 the
    // person above passes until 9 May 2019, the day before turning 19.
    if (doWieku > 0)
        w.Add("DATEADD(" + jednostka + ", CAST(? AS INTEGER), " + urodzenie + ") > " + dzien,
              {Variant(doWieku + 1)});
}

void KtoraWizyta(Warunki& w, const TQelOpenDataObject& f)
{
    const std::int64_t k = f.IntOf("KtoraWizyta");
    // 1 keeps visits with no earlier one of the same patient in the same unit, 2 keeps visits that
    // have one; other values do not filter.
    if (k != 1 && k != 2)
        return;
    // The comparison is with the start of the visit's day, so two visits on one day do not count
    // as earlier for each other. The "+ 0" makes the column an expression, which keeps an index on
    // it from being used.
    w.Add(std::string(k == 1 ? "NOT " : "") +
          "EXISTS (SELECT 1 FROM RUCHPRZYCHODNI R2 WHERE R2.PACJENT = RP.PACJENT AND R2.ZAKLAD = RP.ZAKLAD AND "
          "R2.PRZ_DATA + 0 < CAST(RP.PRZ_DATA AS DATE))");
}

void GrupaZakladu(Warunki& w, const TQelOpenDataObject& f)
{
    // A single chosen unit already settles the group, so the type is looked at only when the list
    // covers all units.
    if (f.IntOf("zaklad") > 0)
        return;
    switch (f.IntOf("TypZakladu")) {
    case 1: w.Add("Z.GRUPA = 'P'"); break;
    case 2: w.Add("Z.GRUPA = 'D'"); break;
    case 3: w.Add("Z.GRUPA = 'Z'"); break;
    default: break;
    }
}

// Payer, visit type and programme of the visit.
void Wizyta(Warunki& w, const TQelOpenDataObject& f)
{
    // The CAST gives the parameter a text type of its own, up to 40 characters, so that it is not
    // taken from the column it is compared with.
    if (const std::string p = f.TextOf("platnik"); !p.empty())
        w.Add("RP.DOK_UBEZP_TYP_INSTYTUCJI = CAST(? AS VARCHAR(40))", {Variant(p)});
    if (const std::string t = f.TextOf("TypWizyty"); !t.empty())
        w.Add("RP.TYPWIZYTY = CAST(? AS VARCHAR(40))", {Variant(t)});
    if (const std::string p = f.TextOf("ProgramMed"); !p.empty())
        w.Add("RP.PROGRAMMED = CAST(? AS VARCHAR(40))", {Variant(p)});
}

void KierujacyWizyty(Warunki& w, const TQelOpenDataObject& f)
{
    // Asking for visits without a referring firm takes precedence over a chosen firm; the unit and
    // person filters below still apply in both cases.
    if (f.BoolOf("BezFirmKierujacych"))
        w.Add("COALESCE(RP.SKR_FIRMA, 0) = 0");
    else if (const std::int64_t k = f.IntOf("Skr_firma"); k > 0)
        w.Add("RP.SKR_FIRMA = ?", {Variant(k)});
    if (const std::int64_t k = f.IntOf("Skr_zaklad"); k > 0)
        w.Add("RP.SKR_ZAKLAD = ?", {Variant(k)});
    if (const std::int64_t k = f.IntOf("Skr_osoba"); k > 0)
        w.Add("RP.SKR_OSOBA = ?", {Variant(k)});
}

void Anulowanie(Warunki& w, const TQelOpenDataObject& f, const std::string& drugi)
{
    // COALESCE makes a null flag count as not cancelled. It also covers a visit missing from an
    // outer join, whose columns are all null.
    const std::string wizyta = "COALESCE(RP.ANULOWANO, '') = 'T'";
    const std::string rekord = drugi.empty() ? std::string() : "COALESCE(" + drugi + ".ANULOWANO, '') = 'T'";
    switch (f.IntOf("WskaznikAnulowania")) {
    // 1 requires that neither the visit nor the second record is cancelled, 2 that at least one of
    // them is. Without a second alias only the visit is tested.
    case 1: w.Add("NOT " + wizyta + (rekord.empty() ? "" : " AND NOT " + rekord)); break;
    case 2: w.Add(rekord.empty() ? wizyta : "(" + wizyta + " OR " + rekord + ")"); break;
    default: break;
    }
}

void Zdarzenia(Warunki& w, const TQelOpenDataObject& f, const OpcjeWykazowRuchu& o)
{
    // With this option the ZDARZENIA_MEDYCZNE table is not named in the statement at all, whatever
    // the filter asks for.
    if (o.Vovarevared)
        return;
    const std::int64_t zdm = f.IntOf("ZDM");
    if (zdm != 1 && zdm != 2)
        return;
    // The event keeps the key of its source record as text, so the visit's ID_NFZ is cast before
    // comparing. 1 asks for an event of the visit, 2 for none.
    w.Add(std::string(zdm == 1 ? "" : "NOT ") +
          "EXISTS (SELECT 1 FROM ZDARZENIA_MEDYCZNE ZM WHERE ZM.ORYG_TYP = 'RPR' AND ZM.ORYG_KLUCZ = CAST(RP.ID_NFZ AS VARCHAR(25)))");
}

// False only when the filter gave exactly one of its two dates, since a period taken from year and
// month has both ends.
bool ObaKonce(const OkresWykazu& o) { return o.od != 0 && o.doWylacznie != 0; }

bool BledyZNfz(std::int64_t status) { return status == 2 || status >= 4; }

// The columns a visit list may be ordered by.
const std::map<std::string, std::string>& KolumnyKolejnosci()
{
    // The keys are upper case, as KolejnoscWykazuRuchu raises the requested name before looking it
    // up. Mapping to a qualified name also settles columns that several joined tables share, such
    // as PESEL.
    static const std::map<std::string, std::string> kolumny = {
        {"PRZ_DATA", "RP.PRZ_DATA"},   {"RP.PRZ_DATA", "RP.PRZ_DATA"}, {"NUMER", "RP.NUMER"},
        {"RP.NUMER", "RP.NUMER"},       {"ROK", "RP.ROK"},               {"ID_NFZ", "RP.ID_NFZ"},
        {"NAZWISKO", "PA.NAZWISKO"},   {"IMIE", "PA.IMIE"},             {"PESEL", "PA.PESEL"},
        {"PACJENT", "RP.PACJENT"},     {"ZAKLAD", "RP.ZAKLAD"},         {"NAZWAZAKLADU", "Z.NAZWA"},
        {"OSOBYNAZWISKO", "O.NAZWISKO"}, {"OSOBYIMIE", "O.IMIE"},       {"TYPWIZYTY", "RP.TYPWIZYTY"},
        {"DOK_UBEZP_TYP_INSTYTUCJI", "RP.DOK_UBEZP_TYP_INSTYTUCJI"}, {"CHOROBAZAS1", "RP.CHOROBAZAS1"}};
    return kolumny;
}

std::string Sklej(const std::string& select, const Warunki& w, const std::string& order)
{
    // Empty parts leave out their keyword, so a list without conditions or order is still a valid
    // statement.
    return select + (w.where.empty() ? std::string() : " WHERE " + w.where) +
           (order.empty() ? std::string() : " ORDER BY " + order);
}

std::string SelectWykazu(const OpcjeWykazowRuchu& o)
{
    // RP.* already brings all the visit's columns, so columns of the joined tables that share a
    // name with them need an alias. Vovarevared leaves out the ZMIENIAL column.
    return std::string("SELECT RP.*, ") + kPacjent + ", " + kZaklad + ", " + kLekarz + ", " + kPobyt +
           ", RP.UTWORZYL AS KTOUTWORZYL" + (o.Vovarevared ? "" : ", RP.ZMIENIAL AS KTOZMIENIAL") + kRuch;
}

void Zapisz(ZapytanieWykazuRuchu& z, const TQelOpenDataObject& f)
{
    // The filter's own Sql and SqlParams travel beside the statement and are not merged into z.sql
    // or z.params.
    z.warunek = f.TextOf("Sql");
    // SqlParams may be absent from the filter object, hence the check before reading it.
    z.parametry = f.FindField("SqlParams") ? f.FindField("SqlParams")->AsString() : std::string();
}

} // namespace

SqlFragment UmowaSwiadczeniaNFZ(const TQelOpenDataObject& f)
{
    const std::string umowa = f.TextOf("UmowaNFZ");
    if (umowa.empty())
        return {};
    // Only the part before the first semicolon is the contract's key: "123;abc" gives 123. An
    // empty field has already returned an empty fragment, which callers must test before adding
    // it.
    const std::int64_t k = Klucz(SplitString(umowa, ";").front(), "umowa NFZ");
    // A service counts when it names the contract, or when it names none (0 or null) and its
    // product, with the same WYROZNIK, is among the contract's products. A service tied to another
    // contract does not pass through its product. The key is given twice, once for each question
    // mark.
    return {"(S.UMOWA_NFZ = ? OR (COALESCE(S.UMOWA_NFZ, 0) = 0 AND EXISTS (SELECT 1 FROM PRODUKTY_UMOWY PU JOIN "
            "PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = PU.PRODUKT AND PK.WYROZNIK = PU.WYROZNIK WHERE PU.UMOWA = ? AND "
            "PU.PRODUKT = S.PRODUKT AND PU.WYROZNIK = S.WYROZNIK)))",
            {Variant(k), Variant(k)}};
}

std::int64_t KluczZListy(const std::string& tekst, const std::string& co)
{
    const std::string t = Trim(tekst);
    // Only digits are accepted, so a sign, a decimal point or an inner blank is refused, and so is
    // an empty text.
    bool ok = !t.empty();
    for (char c : t)
        ok = ok && c >= '0' && c <= '9';
    // Any 18-digit number fits in 64 bits, so with this limit stoll cannot overflow.
    if (!ok || t.size() > 18)
        throw Error("Niepoprawny klucz (" + co + ") : " + t);
    return std::stoll(t);
}

OkresWykazu OkresFiltraWykazu(const TQelOpenDataObject& w, TDateTime dzis)
{
    OkresWykazu o;
    const TDateTime pocz = w.DateTimeOf("data_pocz"), kon = w.DateTimeOf("data_kon");
    // Explicit dates win over year and month. One of them alone gives a period open on the other
    // side.
    if (pocz != 0 || kon != 0) {
        o.od = pocz != 0 ? std::floor(pocz) : 0;
        // The end date is inclusive in the filter and exclusive here: 31 March at 14:30 becomes 1
        // April at 0:00, so all of 31 March is covered.
        o.doWylacznie = kon != 0 ? std::floor(kon) + 1 : 0;
        return o;
    }
    int rok = static_cast<int>(w.IntOf("rok"));
    int miesiac = static_cast<int>(w.IntOf("miesiac"));
    // Without a year the whole current year is taken; a month given alone is ignored.
    if (rok == 0) {
        int m = 0, d = 0;
        DecodeDate(dzis, rok, m, d);
        miesiac = 0;
    }
    // Any month outside 1 to 12, 0 included, means the whole year.
    if (miesiac < 1 || miesiac > 12) {
        o.od = EncodeDate(rok, 1, 1);
        o.doWylacznie = EncodeDate(rok + 1, 1, 1);
    } else {
        o.od = EncodeDate(rok, miesiac, 1);
        // December has to roll over to January of the next year, as there is no month 13 to
        // encode.
        o.doWylacznie = miesiac == 12 ? EncodeDate(rok + 1, 1, 1) : EncodeDate(rok, miesiac + 1, 1);
    }
    return o;
}

std::string KolejnoscWykazuRuchu(const std::string& order, const std::string& domyslna,
                                 const std::map<std::string, std::string>& wlasne)
{
    // The default is returned as it stands, without the lookup below, so it must already be valid
    // ORDER BY text or empty.
    if (Trim(order).empty())
        return domyslna;
    std::string out;
    // A column name cannot be passed as a parameter, so each item is looked up and only the mapped
    // text reaches the statement. For example "numer desc, pesel" becomes "RP.NUMER DESC,
    // PA.PESEL"; one unknown name refuses the whole order.
    for (const std::string& part : SplitString(order, ",")) {
        std::string item = UpperCase(Trim(part));
        std::string kierunek;
        for (const char* k : {" DESC", " ASC"}) {
            const std::string suffix = k;
            if (item.size() > suffix.size() && item.compare(item.size() - suffix.size(), suffix.size(), suffix) == 0) {
                // The direction keeps its leading blank, so it can be appended to the column as it
                // is.
                kierunek = suffix;
                item = Trim(item.substr(0, item.size() - suffix.size()));
                break;
            }
        }
        // The caller's own names are tried first, so they can add to the common columns or
        // override them.
        auto found = wlasne.find(item);
        if (found == wlasne.end()) {
            found = KolumnyKolejnosci().find(item);
            if (found == KolumnyKolejnosci().end())
                throw Error("Niedozwolona kolejność sortowania: " + order);
        }
        out += (out.empty() ? "" : ", ") + found->second + kierunek;
    }
    return out;
}

ZapytanieWykazuRuchu WykazRuchuPrzychodniSQL(const TQelOpenDataObject& f, const OpcjeWykazowRuchu& o)
{
    ZapytanieWykazuRuchu z;
    Warunki w;
    const std::string stan = f.State();
    const OkresWykazu okres = OkresFiltraWykazu(f, o.Dzis);
    // Each state sets its own main conditions; the unit, installation and cancellation filters
    // further down apply to all of them.
    if (stan == "POBYTYDOZODORU") {
        // A registration date narrows the list to that single day and replaces the period; with a
        // date of 15 June the range is from 15 June up to, but not including, 16 June.
        if (const TDateTime dzien = f.DateTimeOf("DataRejestracji"); dzien != 0)
            w.Okres("RP.PRZ_DATA", {std::floor(dzien), std::floor(dzien) + 1});
        else
            w.Okres("RP.PRZ_DATA", okres);
        if (const std::int64_t osoba = f.IntOf("osoba"); osoba > 0)
            w.Add("RP.PRZ_OSOBA = ?", {Variant(osoba)});
    } else if (stan == "ZESTAWIENIADOZODORU") {
        w.Okres("RP.PRZ_DATA", okres);
        BledyNfz(w, f);
        if (const std::int64_t osoba = f.IntOf("osoba"); osoba > 0)
            w.Add("RP.PRZ_OSOBA = ?", {Variant(osoba)});
        Wizyta(w, f);
        KierujacyWizyty(w, f);
        GrupaZakladu(w, f);
        KtoraWizyta(w, f);
        Wiek(w, f, "RP.PRZ_DATA");
        Zdarzenia(w, f, o);
    } else if (stan == "POBYTYPACJENTA") {
        // The period is not used for this state or for the patient's history, so visits of every
        // year are listed.
        if (const std::int64_t p = f.IntOf("pacjent"); p > 0)
            w.Add("RP.PACJENT = ?", {Variant(p)});
        // The movements of one stay of the patient.
        if (const std::int64_t pobyt = f.IntOf("pobyt"); pobyt > 0)
            w.Add("RP.POBYT = ?", {Variant(pobyt)});
    } else if (stan == "HISTORIAPACJENTA") {
        // Added even when the patient is 0, unlike in the branch above, so a missing patient does
        // not open the list to everybody's visits.
        w.Add("RP.PACJENT = ?", {Variant(f.IntOf("pacjent"))});
        if (const std::int64_t karta = f.IntOf("KartaPacjenta"); karta > 0)
            // A laboratory item's WYKONANIE names the stay of its result.
            w.Add("EXISTS (SELECT 1 FROM SKLADNIKI_KARTYPAC SK WHERE SK.KARTA = ? AND SK.WYKONANIE > 0 AND "
                  "SK.TYP <> 'DL' AND SK.WYKONANIE = RP.ID_NFZ)",
                  {Variant(karta)});
    } else if (ObaKonce(okres)) {
        w.Okres("RP.PRZ_DATA", okres);
    }
    if (const std::int64_t zaklad = f.IntOf("zaklad"); zaklad > 0)
        w.Add("RP.ZAKLAD = ?", {Variant(zaklad)});
    // Units with no installation of their own (0 or null) are kept along with those of the chosen
    // one.
    if (const std::string inst = f.TextOf("InstalacjaNFZ"); !inst.empty()) {
        if (const std::int64_t k = Klucz(inst, "instalacja NFZ"); k > 0)
            w.Add("COALESCE(Z.INSTALACJA_NFZ, 0) IN (0, ?)", {Variant(k)});
    }
    // The export applies this group regardless of UwzgledniacNFZ; the statement does so only when
    // that option is on.
    if (stan == "EKSPORTNFZ" || (stan == "ZESTAWIENIADOZODORU" && f.BoolOf("UwzgledniacNFZ"))) {
        NfzFinansowana(w, true);
        Identyfikatory(w, f);
        const std::int64_t status = f.IntOf("NumerStatusuWizyty");
        StatusWizyty(w, status);
        z.bledyZNFZ = BledyZNfz(status);
        const SqlFragment umowa = UmowaSwiadczenia(f);
        std::int64_t rodzaj = f.IntOf("RodzajZestawu");
        // A chosen contract only makes sense for visits that have services, so with no kind given
        // it implies kind 1.
        if (rodzaj == 0 && !umowa.sql.empty())
            rodzaj = 1;
        // Services to be reported: DOKASY is 'T' and BLOKADANFZ is not. Kind 1 wants at least one
        // such service of the visit, kind 2 none.
        const std::string doRozliczenia =
            "SELECT 1 FROM SWIADCZENIA_PACJENTA S WHERE S.PACJENT = RP.PACJENT AND S.POBYT = RP.POBYT AND S.ZAKLAD = "
            "RP.ZAKLAD AND S.WIZYTA = RP.WIZYTA AND S.DOKASY = 'T' AND COALESCE(S.BLOKADANFZ, '') <> 'T'";
        // The contract is tested inside the same EXISTS, so one service must be both reportable
        // and under the contract. Kind 2 ignores the contract, and its values are then not added
        // either.
        if (rodzaj == 1)
            w.Add("EXISTS (" + doRozliczenia + (umowa.sql.empty() ? "" : " AND " + umowa.sql) + ")", umowa.params);
        else if (rodzaj == 2)
            w.Add("NOT EXISTS (" + doRozliczenia + ")");
    }
    Anulowanie(w, f, "");
    // The usual order is kept on the client: the server would sort the
    // list's wide rows whole.
    const std::string order = KolejnoscWykazuRuchu(f.TextOf("Order"), "");
    z.sql = Sklej(SelectWykazu(o), w, order);
    // Set only when the filter asked for no order; a requested one is already in the statement and
    // must not be overruled by the client.
    if (order.empty())
        z.kolejnoscKlienta = "PRZ_DATA;NUMER";
    z.params = w.params;
    Zapisz(z, f);
    return z;
}

ZapytanieWykazuRuchu WykazRuchuPrzychodniWizytySQL(std::int64_t AZaklad, std::int64_t AIdNfz,
                                                   const std::string& AOrder, const OpcjeWykazowRuchu& o)
{
    ZapytanieWykazuRuchu z;
    Warunki w;
    // Finds the visit by unit and ID_NFZ alone: no period, state or cancellation filter applies,
    // and warunek and parametry are left unset.
    w.Add("RP.ZAKLAD = ?", {Variant(AZaklad)});
    w.Add("RP.ID_NFZ = ?", {Variant(AIdNfz)});
    z.sql = Sklej(SelectWykazu(o), w, KolejnoscWykazuRuchu(AOrder, "RP.PRZ_DATA, RP.NUMER"));
    z.params = w.params;
    return z;
}

ZapytanieWykazuRuchu RuchPrzychodniIProcedurySQL(const TQelOpenDataObject& f, const std::string& AOrder,
                                                 const OpcjeWykazowRuchu& o)
{
    ZapytanieWykazuRuchu z;
    const std::string stan = f.State();
    const bool zestawienie = stan == "ZESTAWIENIADOZODORU";
    // Chooses between two statements: the records as such with the visit attached, or the visits'
    // records including those made elsewhere on their orders. Many conditions below depend on it,
    // because the tables joined differ.
    const bool zlecone = f.BoolOf("DolaczajProceduryZlecone");
    const OkresWykazu okres = OkresFiltraWykazu(f, o.Dzis);
    Warunki w;

    // Period.
    if (zestawienie && zlecone) {
        if (f.BoolOf("OkresWgWizyty")) {
            w.Okres("RP.PRZ_DATA", okres);
        } else {
            // The records of the period lead; the wide visit window only
            // filters (an index walk over it would read four months).
            w.Okres("H.DATA", okres);
            // A record may be made well before or after its visit, so the visit's day may lie 50
            // days outside the period on either side. For March that runs from 10 January to 20
            // May. An open end stays open.
            w.Okres("RP.PRZ_DATA + 0", {okres.od != 0 ? okres.od - 50 : 0,
                                    okres.doWylacznie != 0 ? okres.doWylacznie + 50 : 0});
        }
    } else if (zestawienie || ObaKonce(okres)) {
        w.Okres("H.DATA", okres);
    }
    // The statement filters.
    if (zestawienie) {
        BledyNfz(w, f);
        // With ordered procedures the person is the one of the visit, otherwise the one who made
        // the record.
        if (const std::int64_t osoba = f.IntOf("osoba"); osoba > 0)
            w.Add(zlecone ? "RP.PRZ_OSOBA = ?" : "H.OSOBA = ?", {Variant(osoba)});
        Wizyta(w, f);
        // The alias ZL exists in only two of the four parts built below, so with ordered
        // procedures the referral is tested on the visit alone. The unit's group is left out too,
        // as each part fixes it itself.
        if (zlecone) {
            KierujacyWizyty(w, f);
        } else {
            if (f.BoolOf("BezFirmKierujacych"))
                w.Add("COALESCE(RP.SKR_FIRMA, 0) = 0 AND COALESCE(ZL.SKR_FIRMA, 0) = 0");
            else if (const std::int64_t k = f.IntOf("Skr_firma"); k > 0)
                w.Add("COALESCE(NULLIF(RP.SKR_FIRMA, 0), ZL.SKR_FIRMA) = ?", {Variant(k)});
            // Unlike the firm, the referring unit and person match when either the visit or the
            // order names them. Each value is therefore given twice.
            if (const std::int64_t k = f.IntOf("Skr_zaklad"); k > 0)
                w.Add("(RP.SKR_ZAKLAD = ? OR ZL.SKR_ZAKLAD = ?)", {Variant(k), Variant(k)});
            if (const std::int64_t k = f.IntOf("Skr_osoba"); k > 0)
                w.Add("(RP.SKR_OSOBA = ? OR ZL.SKR_OSOBA = ?)", {Variant(k), Variant(k)});
            GrupaZakladu(w, f);
        }
        KtoraWizyta(w, f);
        Wiek(w, f, "RP.PRZ_DATA");
    }
    // Records of orders are made in another unit, so with them included the chosen unit has to be
    // the visit's; testing H.ZAKLAD would drop them.
    if (const std::int64_t zaklad = f.IntOf("zaklad"); zaklad > 0)
        w.Add(zlecone ? "RP.ZAKLAD = ?" : "H.ZAKLAD = ?", {Variant(zaklad)});
    if (const std::int64_t p = f.IntOf("Procedura"); p > 0)
        w.Add("H.PROCEDURA = ?", {Variant(p)});
    if (zestawienie && f.BoolOf("UwzgledniacNFZ")) {
        NfzFinansowana(w, false);
        Identyfikatory(w, f);
        // A separate set gathers the conditions on S, so that contract and status are required of
        // one and the same service. Added to the main set one by one, they would name an alias the
        // outer statement does not have.
        Warunki s;
        s.Add("S.PACJENT = RP.PACJENT AND S.POBYT = RP.POBYT AND S.ZAKLAD = RP.ZAKLAD AND S.WIZYTA = RP.WIZYTA AND "
              "S.DOKASY = 'T' AND COALESCE(S.BLOKADANFZ, '') <> 'T'");
        const SqlFragment umowa = UmowaSwiadczenia(f);
        if (!umowa.sql.empty())
            s.Add(umowa.sql, umowa.params);
        const std::int64_t status = f.IntOf("NumerStatusuWizyty");
        StatusSwiadczenia(s, status);
        z.bledyZNFZ = BledyZNfz(status);
        // The values move over together with the text, which keeps them in the order of the
        // question marks.
        w.Add("EXISTS (SELECT 1 FROM SWIADCZENIA_PACJENTA S WHERE " + s.where + ")", s.params);
    }
    // Both the visit and the record H can be cancelled, so both flags are examined.
    Anulowanie(w, f, "H");

    // The same column list serves the plain statement and all four parts of the union, which need
    // matching columns. The aliases it uses must therefore be joined in each of them.
    const std::string kolumny = std::string(kPacjent) + ", " + kZaklad + ", " + kLekarz + ", " + kPobyt +
                                ", H.KLUCZ AS KLUCZHISTORII, H.PACJENT, H.POBYT, H.WIZYTA, H.ZAKLAD, H.OSOBA AS H_OSOBA, H.DATA, "
                                "H.PROCEDURA AS PROCEDURAHISTORII, H.ILOSC, H.ZESTAW AS ZESTAWHISTORII, "
                                "H.DANE AS DANEHISTORII, H.UWAGI AS UWAGIHISTORII, H.IL_EKSPOZYCJI, "
                                "H.OPIS_EKSPOZYCJI, H.UTWORZYL AS KTOUTWORZYL, H.ZMIENIAL AS KTOZMIENIAL, "
                                "H.SZCZ_NAZWA, H.SZCZ_SERIA, H.SZCZ_WAZNOSC, " +
                                kKolumnyWizyty +
                                ", PR.MKPM, PR.SYMBOL AS SYMBOLHISTORII, PR.NAZWA AS NAZWAHISTORII, PR.PUNKTY, "
                                "PR.CENA, PR.KODBADANIANFZ";
    if (!zlecone) {
        // The visit is joined from the left, so a record without a visit can appear unless a
        // condition on RP rules it out. OSOBY gives the person of the record here, while in the
        // other branch it gives the person of the visit.
        const std::string zrodla =
            " FROM HISTORIA H JOIN PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA JOIN PACJENCI PA ON PA.KLUCZ = H.PACJENT "
            "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = H.ZAKLAD LEFT JOIN POBYTY PB ON PB.KLUCZ = H.POBYT LEFT JOIN "
            "RUCHPRZYCHODNI RP ON RP.POBYT = H.POBYT AND RP.WIZYTA = H.WIZYTA AND RP.ZAKLAD = H.ZAKLAD LEFT JOIN "
            "OSOBY O ON O.KLUCZ = H.OSOBA LEFT JOIN ZLECENIA ZL ON ZL.KLUCZ = H.ZLECENIE";
        // The caller's order goes before the one in the filter.
        const std::string order = Trim(AOrder).empty() ? f.TextOf("Order") : AOrder;
        if (Trim(order).empty()) {
            // The usual order (the record's day, the patient's name, the
            // visit) is kept on the client: the server would sort the wide
            // rows whole, past its memory onto disk.
            z.sql = Sklej("SELECT " + kolumny + ", CAST(H.DATA AS DATE) AS DZIENHISTORII" + zrodla, w, "");
            z.kolejnoscKlienta = "DZIENHISTORII;NAZWISKO;IMIE;PACJENT;POBYT;WIZYTA;KLUCZHISTORII";
        } else {
            // The record's own day parts, which the statement printout's
            // alphabetical order ends with.
            static const std::map<std::string, std::string> kDzienZabiegu = {
                {"ROK_PROC", "EXTRACT(YEAR FROM H.DATA)"},
                {"MIESIAC_PROC", "EXTRACT(MONTH FROM H.DATA)"},
                {"DZIEN_PROC", "EXTRACT(DAY FROM H.DATA)"}};
            z.sql = Sklej("SELECT " + kolumny + zrodla, w, KolejnoscWykazuRuchu(order, "", kDzienZabiegu));
        }
        z.params = w.params;
    } else {
        // Four parts over the office's visits: the visit's own records not
        // assigned elsewhere, the records assigned to it, and the records of
        // orders issued at the visit or of their continuations, carried out
        // in another unit.
        // Each part starts from the rows that carry its period (the records,
        // or the assignments) and reaches the visit by its keys.
        const std::string reszta =
            " LEFT JOIN ZAKLADY Z ON Z.KLUCZ = RP.ZAKLAD LEFT JOIN PACJENCI PA ON PA.KLUCZ = RP.PACJENT LEFT JOIN "
            "POBYTY PB ON PB.KLUCZ = RP.POBYT LEFT JOIN OSOBY O ON O.KLUCZ = RP.PRZ_OSOBA";
        // Only orders carried out (STAN 'W') in a unit other than the visit's, for a procedure or
        // of type L, G or A.
        const std::string wykonaneGdzieIndziej =
            "ZL.STAN = 'W' AND ZL.WYK_ZAKLAD <> RP.ZAKLAD AND (COALESCE(ZL.PROCEDURA, 0) > 0 OR ZL.TYP IN ('L', 'G', "
            "'A'))";
        // The parts exclude each other, so their rows are joined without a
        // sort (a distinct union would compare the memo columns).
        const std::string wlasny = "(H.POBYT = RP.POBYT AND H.WIZYTA = RP.WIZYTA AND H.ZAKLAD = RP.ZAKLAD)";
        // The record is assigned to this very visit. The second part starts from these
        // assignments, so the two parts that follow orders exclude them.
        const std::string przypisany = "EXISTS (SELECT 1 FROM JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = H.KLUCZ AND "
                                       "J.PACJENT = RP.PACJENT AND J.POBYT = RP.POBYT AND J.WIZYTA = RP.WIZYTA AND "
                                       "J.ZAKLAD = RP.ZAKLAD)";
        // A record made at the visit leaves the first part when it is assigned to another visit,
        // and then comes out of the second part under that visit. The last part also excludes
        // orders issued at the visit with RODZAJ 'J', which the third part covers.
        const std::string czesci[] = {
            " FROM HISTORIA H JOIN RUCHPRZYCHODNI RP ON RP.POBYT = H.POBYT AND RP.WIZYTA = H.WIZYTA AND RP.ZAKLAD = "
            "H.ZAKLAD JOIN PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA" +
                reszta +
                " WHERE NOT EXISTS (SELECT 1 FROM JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = H.KLUCZ AND NOT "
                "(J.POBYT = RP.POBYT AND J.WIZYTA = RP.WIZYTA AND J.ZAKLAD = RP.ZAKLAD))",
            " FROM JGP_AOS_OBCE_PROCEDURY J JOIN RUCHPRZYCHODNI RP ON RP.PACJENT = J.PACJENT AND RP.POBYT = J.POBYT "
            "AND RP.WIZYTA = J.WIZYTA AND RP.ZAKLAD = J.ZAKLAD JOIN HISTORIA H ON H.KLUCZ = J.HISTORIA JOIN "
            "PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA" +
                reszta + " WHERE NOT " + wlasny,
            " FROM HISTORIA H JOIN ZLECENIA ZL ON ZL.KLUCZ = H.ZLECENIE JOIN RUCHPRZYCHODNI RP ON RP.POBYT = "
            "ZL.POBYT AND RP.WIZYTA = ZL.WIZYTA AND RP.ZAKLAD = ZL.ZAKLAD JOIN PROCEDURY PR ON PR.KLUCZ = "
            "H.PROCEDURA" +
                reszta + " WHERE ZL.RODZAJ = 'J' AND " + wykonaneGdzieIndziej + " AND NOT " + wlasny + " AND NOT " +
                przypisany,
            " FROM HISTORIA H JOIN ZLECENIA ZL ON ZL.KLUCZ = H.ZLECENIE JOIN ZLECENIA Z1 ON Z1.KLUCZ = "
            "ZL.KONTYNUACJA JOIN RUCHPRZYCHODNI RP ON RP.POBYT = Z1.POBYT AND RP.WIZYTA = Z1.WIZYTA AND RP.ZAKLAD = "
            "Z1.ZAKLAD AND RP.PACJENT = ZL.PACJENT JOIN PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA" +
                reszta + " WHERE (Z1.STAN = 'W' OR Z1.RODZAJ = 'S') AND " + wykonaneGdzieIndziej + " AND NOT " +
                wlasny + " AND NOT " + przypisany +
                " AND NOT (ZL.POBYT = RP.POBYT AND ZL.WIZYTA = RP.WIZYTA AND ZL.ZAKLAD = RP.ZAKLAD AND ZL.RODZAJ = "
                "'J')",
        };
        std::string sql;
        for (const std::string& c : czesci) {
            // The common conditions are repeated in every part, so they may name only aliases all
            // four parts join. The test of Z.GRUPA also drops visits whose unit was not found by
            // the outer join.
            sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT ") + kolumny + c +
                   " AND Z.GRUPA = 'P'" + (w.where.empty() ? "" : " AND " + w.where);
            // Four copies of the conditions need four copies of the values, in the same order.
            // With 3 values the statement takes 12.
            z.params.insert(z.params.end(), w.params.begin(), w.params.end());
        }
        z.sql = sql;
        // An ORDER BY would sort the whole union on the server, so the order is left to the client
        // here as well.
        z.kolejnoscKlienta = "PRZ_DATA;NAZWISKO;IMIE;ID_NFZ";
    }
    Zapisz(z, f);
    return z;
}

ZapytanieWykazuRuchu RuchPrzychodniISwiadczeniaSQL(const TQelOpenDataObject& f, const std::string& AOrder,
                                                   const OpcjeWykazowRuchu& o)
{
    ZapytanieWykazuRuchu z;
    const std::string stan = f.State();
    const OkresWykazu okres = OkresFiltraWykazu(f, o.Dzis);
    Warunki w;
    // The period, person and referral are all those of the visit here; only the contract and
    // status conditions look at the service.
    if (stan == "ZESTAWIENIADOZODORU") {
        w.Okres("RP.PRZ_DATA", okres);
        BledyNfz(w, f);
        if (const std::int64_t osoba = f.IntOf("osoba"); osoba > 0)
            w.Add("RP.PRZ_OSOBA = ?", {Variant(osoba)});
        Wizyta(w, f);
        KierujacyWizyty(w, f);
        GrupaZakladu(w, f);
        KtoraWizyta(w, f);
        Wiek(w, f, "RP.PRZ_DATA");
        if (f.BoolOf("UwzgledniacNFZ")) {
            NfzFinansowana(w, false);
            Identyfikatory(w, f);
            const SqlFragment umowa = UmowaSwiadczenia(f);
            // The statement selects from S directly, so contract and status go straight into the
            // main conditions and no EXISTS is needed: each listed service has to meet them
            // itself.
            if (!umowa.sql.empty())
                w.Add(umowa.sql, umowa.params);
            const std::int64_t status = f.IntOf("NumerStatusuWizyty");
            StatusSwiadczenia(w, status);
            z.bledyZNFZ = BledyZNfz(status);
        }
    } else if (ObaKonce(okres)) {
        w.Okres("RP.PRZ_DATA", okres);
    }
    if (const std::int64_t zaklad = f.IntOf("zaklad"); zaklad > 0)
        w.Add("RP.ZAKLAD = ?", {Variant(zaklad)});
    Anulowanie(w, f, "S");
    // One row per service. The name is a subselect limited to the active entry of the year of
    // DATA_DO with the highest ID_PAKIETU, so several matching entries do not multiply the
    // service's rows; if there is none, the name is null.
    const std::string select =
        std::string("SELECT ") + kPacjent + ", " + kZaklad + ", " + kLekarz + ", " + kPobyt +
        ", RP.PACJENT, RP.POBYT, RP.WIZYTA, RP.ZAKLAD, " + kKolumnyWizyty +
        ", SW.SYMBOL, (SELECT FIRST 1 PS.NAZWA FROM PUNKTY_SWIADCZEN PS WHERE PS.SWIADCZENIE = S.SWIADCZENIE AND "
        "PS.ROK = EXTRACT(YEAR FROM S.DATA_DO) AND PS.AKTYWNY = 'T' ORDER BY PS.ID_PAKIETU DESC) AS "
        "NAZWASWIADCZENIA, PK.KOD_PROD, PK.NAZWA AS NAZWA_PROD, S.KLUCZ AS KLUCZSWIADCZENIA, "
        "S.SWIADCZENIE, S.PUNKTY, S.ILOSC, S.ILOSC_ROZL, S.WSPOLCZYNNIK, S.PUNKTY * S.ILOSC AS SUMAPUNKTOW, "
        "S.PUNKTY * S.ILOSC_ROZL AS SUMAPUNKTOW_ROZL, S.UTWORZYL AS KTOUTWORZYL" +
        (o.Vovarevared ? "" : ", S.ZMIENIAL AS KTOZMIENIAL") +
        " FROM SWIADCZENIA_PACJENTA S JOIN RUCHPRZYCHODNI RP ON RP.POBYT = S.POBYT AND RP.PACJENT = S.PACJENT AND "
        "RP.WIZYTA = S.WIZYTA AND RP.ZAKLAD = S.ZAKLAD JOIN PACJENCI PA ON PA.KLUCZ = RP.PACJENT JOIN ZAKLADY Z ON "
        "Z.KLUCZ = RP.ZAKLAD LEFT JOIN OSOBY O ON O.KLUCZ = RP.PRZ_OSOBA LEFT JOIN POBYTY PB ON PB.KLUCZ = RP.POBYT "
        "LEFT JOIN SWIADCZENIA SW ON SW.KLUCZ = S.SWIADCZENIE LEFT JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = "
        "S.PRODUKT AND PK.WYROZNIK = S.WYROZNIK";
    // The caller's order goes first, then the filter's, and with neither the server sorts by the
    // visit's date and number; kolejnoscKlienta is not set for this list.
    const std::string order = Trim(AOrder).empty() ? f.TextOf("Order") : AOrder;
    z.sql = Sklej(select, w, KolejnoscWykazuRuchu(order, "RP.PRZ_DATA, RP.NUMER"));
    z.params = w.params;
    Zapisz(z, f);
    return z;
}

} // namespace qel
