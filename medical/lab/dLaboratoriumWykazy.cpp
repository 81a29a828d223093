// The order-row lists of the laboratory: rows to send to an outside
// laboratory system, rows by filter, performed tests with the ordering
// firm's contract price, the closing of a finished order and the buffer of
// copied rows.
#include "dLaboratorium.h"
#include "QelNiedostepne.h"

#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelOpenData.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qel {

namespace {

// The columns both lists share after the order row (ZP) itself.
constexpr const char* kKolumnyZlecenia =
    "ZL.ZLC_ZAKLAD, PC.NAZWISKO, PC.IMIE, PC.PESEL, PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL, "
    "PR.NAZWA AS NAZWA_PROCEDURY, ZL.KODKRESKOWY, PC.DATAURODZENIA, PC.PLEC, PC.ADRKODPOCZTOWY, ZL.PILNOSC, "
    "ZL.ZLC_OSOBA, O.NAZWISKO AS ZLC_OSOBYNAZWISKO, O.IMIE AS ZLC_OSOBYIMIE, O.PESEL AS ZLC_OSOBYPESEL, "
    "O.SYMBOL AS ZLC_OSOBYSYMBOL, ZK.IDENT AS ZLC_IDENTZAKLADU, ZK.NAZWA AS ZLC_NAZWAZAKLADU, PR.MKPM, PR.SYMBOL, "
    "PR.ZESTAW, ZL.DATA AS ZL_DATA, ZL.ZLC_FIRMA, ZL.SKR_ZAKLAD, ZL.SKR_OSOBA, PR.PUNKTY, PR.CENA";

// The patient, order and procedure joins are inner, so an order row missing one of them drops out
// of both lists. The ordering person and facility are left joins: an order without them stays and
// its O and ZK columns come back null. The leading space matters because the text is appended
// straight after the FROM clause.
constexpr const char* kZlaczeniaZlecenia =
    " JOIN PACJENCI PC ON PC.KLUCZ = ZP.PACJENT JOIN ZLECENIA ZL ON ZL.KLUCZ = ZP.ZLECENIE "
    "JOIN PROCEDURY PR ON PR.KLUCZ = ZP.PROCEDURA LEFT JOIN OSOBY O ON O.KLUCZ = ZL.ZLC_OSOBA "
    "LEFT JOIN ZAKLADY ZK ON ZK.KLUCZ = ZL.ZLC_ZAKLAD";

// The text ends inside a JOIN condition with one open parameter, PZ.ZAKLAD. That mark stands
// before those of the WHERE text, so the laboratory's key must be the first value bound;
// OtworzWykazZlecen puts it there. The inner join also limits the list to procedures that have a
// PROCEDURYZAKLADU row for this laboratory.
std::string SqlWykazuZlecen()
{
    return std::string("SELECT ZP.*, ") + kKolumnyZlecenia +
           ", ZL.MAT_LAB_POBRANO, ZL.MAT_LAB_POBRAL, ZL.WYK_ZAKLAD, PZ.UWAGI AS KONWERSJA FROM ZLECENIAPRACLAB ZP" +
           kZlaczeniaZlecenia + " JOIN PROCEDURYZAKLADU PZ ON PZ.ZAKLAD = ? AND PZ.PROCEDURA = ZP.PROCEDURA";
}

// The price under the ordering firm's standing contract valid on the day of
// the result; read with the list so that a year of results needs no query
// per row.
constexpr const char* kCenaUmowy =
    "CASE WHEN ZL.ZLC_FIRMA > 0 THEN (SELECT FIRST 1 CF.CENA FROM SKLADNIKICEN SC JOIN CENYFIRMOWE CF ON "
    "CF.CENASPRZEDAZY = SC.CENASPRZEDAZY JOIN UMOWYSTALE U ON U.KLUCZ = CF.UMOWA AND U.WERSJA = CF.WERSJA "
    "WHERE SC.SKLADNIK = H.PROCEDURA AND SC.TYP = 'R' AND U.FIRMA = ZL.ZLC_FIRMA AND "
    "U.DATA_POCZ < DATEADD(1 DAY TO CAST(H.DATA AS DATE)) AND "
    "(U.DATA_KON IS NULL OR U.DATA_KON >= CAST(H.DATA AS DATE))) END AS CENA_UMOWY";

// The text ends with an open WHERE, so the caller goes on with conditions that begin with " AND ".
// The one parameter here is H.ZAKLAD and must be bound first.
std::string SqlWykonanychBadan()
{
    // CENA_UMOWY is null when the order has no ordering firm or no contract price fits. A result
    // of 10 March 15:00 takes a contract starting at any hour of 10 March, as that is before 11
    // March, and also one whose last day is 10 March.
    return std::string("SELECT H.DATA, H.UWAGI, H.KOM_LAB, H.DOD_BAD_LAB, ZP.*, ") + kKolumnyZlecenia + ", " +
           kCenaUmowy +
           " FROM HISTORIA H JOIN POMIARYLABOR PL ON PL.HISTORIA = H.KLUCZ JOIN ZLECENIAPRACLAB ZP ON "
           "ZP.ZLECENIE = H.ZLECENIE AND ZP.PROCEDURA = H.PROCEDURA" +
           kZlaczeniaZlecenia + " WHERE H.ZAKLAD = ? AND H.TYP = 'L' AND H.RODZAJ = 'W'";
}

// Columns a caller may sort the lists by.
const std::set<std::string>& KolumnySortowaniaLab(bool wyniki)
{
    // The names carry the table aliases of the two SELECT texts and are in upper case, because
    // Porzadek converts the caller's words before looking them up. The results set is copied from
    // this one, so a column added here has to exist in both queries.
    static const std::set<std::string> zlecenia = {
        "ZP.PRZ_DATA", "ZP.WYK_DATA", "ZP.ROK",       "ZP.ZAKLAD",   "ZP.NUMER",  "ZP.ZLECENIE", "ZP.PACJENT",
        "ZP.POBYT",    "ZP.STAN",     "ZP.PROCEDURA", "PC.NAZWISKO", "PC.IMIE",   "PC.KLUCZ",    "PC.PESEL",
        "PR.NAZWA",    "PR.SYMBOL",   "PR.MKPM",      "ZL.DATA",     "ZL.PILNOSC", "ZL.KODKRESKOWY"};
    // Starts from zlecenia, which is declared above and therefore already filled. H.DATA belongs
    // to the results query alone, so the order list refuses it.
    static const std::set<std::string> badania = [] {
        std::set<std::string> s = zlecenia;
        s.insert("H.DATA");
        return s;
    }();
    return wyniki ? badania : zlecenia;
}

// The caller's ORDER BY text checked column by column; the default when empty.
std::string Porzadek(const std::string& given, bool wyniki)
{
    const std::string text = Trim(given);
    if (text.empty())
        return (wyniki ? PorzadkiWykonanychBadanLab() : PorzadkiWykazuZlecenLab()).front();
    std::string out;
    // Rebuilds the text from the accepted words: "zp.prz_data desc, pc.nazwisko" becomes
    // "ZP.PRZ_DATA DESC, PC.NAZWISKO". Repeated spaces inside an item give empty words, which are
    // skipped.
    for (const std::string& item : SplitString(text, ",")) {
        std::vector<std::string> words;
        for (const std::string& w : SplitString(Trim(item), " "))
            if (!w.empty())
                words.push_back(UpperCase(w));
        // The order goes into the SQL as text, since a parameter cannot stand for a column name,
        // so nothing but a listed column with an optional ASC or DESC may pass. The size tests
        // come first because words[0] and words[1] are read after them. Three words, as in
        // "PC.IMIE DESC X", are refused.
        const bool ok = !words.empty() && words.size() <= 2 && KolumnySortowaniaLab(wyniki).count(words[0]) &&
                        (words.size() == 1 || words[1] == "ASC" || words[1] == "DESC");
        if (!ok)
            throw Error("Niedozwolona kolejność sortowania: " + text);
        out += (out.empty() ? "" : ", ") + words[0] + (words.size() == 2 ? " " + words[1] : std::string());
    }
    return out;
}

// The condition gets its " AND " in front, so the text it joins must already hold a condition: "1
// = 1" in WykazZlecenOtworz, the end of SqlWykonanychBadan for the results.
void Dodaj(std::string& where, const std::string& c)
{
    where += " AND " + c;
}

// Date parts of the two fields, both days inclusive (zero dates: nothing).
void Okres(std::string& where, std::vector<Variant>& params, const std::string& kolumna, TDateTime od,
           TDateTime doDnia)
{
    Dodaj(where, kolumna + " >= ? AND " + kolumna + " < ?");
    // The time parts are cut off and the end day is moved on by one, to match the strict "<". From
    // 3 May 14:00 to 5 May 09:00 becomes 3 May 00:00 up to, but not including, 6 May 00:00, so a
    // row of 5 May 23:59 is still found.
    params.push_back(Variant::FromDateTime(std::floor(od)));
    params.push_back(Variant::FromDateTime(std::floor(doDnia) + 1));
}

// Values bind by position, so each "?" added to the text needs its value pushed in the same step
// and the same order. A key of zero or less means that the filter is not set.
void WarunkiWspolne(std::string& where, std::vector<Variant>& params, const TQelOpenDataObject& o, bool zZakladem)
{
    // This flag wins over Skr_firma, which is then not read at all. Null and 0 both count as no
    // referring firm.
    if (o.BoolOf("BezFirmKierujacych")) {
        Dodaj(where, "COALESCE(ZL.SKR_FIRMA, 0) = 0");
    } else if (const std::int64_t firma = o.IntOf("Skr_firma"); firma > 0) {
        Dodaj(where, "ZL.SKR_FIRMA = ?");
        params.emplace_back(firma);
    }
    const std::vector<std::pair<const char*, const char*>> klucze = {
        {"Skr_zaklad", "ZL.SKR_ZAKLAD"}, {"Zlc_zaklad", "ZL.ZLC_ZAKLAD"}, {"Skr_osoba", "ZL.SKR_OSOBA"},
        {"Procedura", "ZP.PROCEDURA"},   {"Pacjent", "ZP.PACJENT"}};
    for (const auto& [pole, kolumna] : klucze) {
        // With zZakladem false the caller's Zlc_zaklad is ignored; the order list asks for that,
        // the results list does not.
        if (!zZakladem && std::string(pole) == "Zlc_zaklad")
            continue;
        if (const std::int64_t v = o.IntOf(pole); v > 0) {
            Dodaj(where, std::string(kolumna) + " = ?");
            params.emplace_back(v);
        }
    }
}

// WykazyZlecenCalc writes to these fields by name, so a name changed here has to change there too.
void DodajPolaObliczane(TQelClientDataSet& ds)
{
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"AdrUlDomLokal", 50}, {"OpisPilnosci", 15},
             {"OpisStanu", 30}, {"OpisAnulowania", 30}})
        ds.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
}

} // namespace

// Porzadek takes the first entry as the default, so the list must not become empty. Its columns
// are all in KolumnySortowaniaLab, so a caller may also pass the text back as its own Order.
const std::vector<std::string>& PorzadkiWykazuZlecenLab()
{
    static const std::vector<std::string> p = {"ZP.PRZ_DATA, PC.NAZWISKO, PC.IMIE, PC.KLUCZ, PR.NAZWA"};
    return p;
}

const std::vector<std::string>& PorzadkiWykonanychBadanLab()
{
    static const std::vector<std::string> p = {"H.DATA, PC.NAZWISKO, PC.IMIE, PC.KLUCZ, PR.NAZWA"};
    return p;
}

void TdmLaboratorium::InitWykazyZlecen()
{
    wykazQuery_.Name = "LaboratoriumWykazy";
    WykazZlecenPracLab.Name = "WykazZlecenPracLab";
    DodajPolaObliczane(WykazZlecenPracLab);
    WykazZlecenPracLab.OnCalcFields = [this](TQelFields& f) { WykazyZlecenCalc(f, false); };

    WykonaneBadaniaLab.Name = "WykonaneBadaniaLab";
    DodajPolaObliczane(WykonaneBadaniaLab);
    // The results query is the one that selects CENA_UMOWY, so this list alone gets CenaFirmy and
    // passes true to its calculation. The field and the flag have to go together.
    WykonaneBadaniaLab.AddField("CenaFirmy", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    WykonaneBadaniaLab.OnCalcFields = [this](TQelFields& f) { WykazyZlecenCalc(f, true); };

    BuforZlecen.Name = "BuforZlecen";
}

void TdmLaboratorium::WykazyZlecenCalc(TQelFields& f, bool cenaFirmy)
{
    f.FieldByName("NazwImie").SetAsString(NazwiskoImieZPol(f));
    f.FieldByName("Adres").SetAsString(AdresZPol(f));
    f.FieldByName("NazwImieAdres").SetAsString(NazwiskoImieAdresZPol(f));
    f.FieldByName("AdrUlDomLokal").SetAsString(UlicaDomLokalZPol(f));
    const std::string pilnosc = Trim(f.TextOf("PILNOSC"));
    // A blank urgency gives an empty description without asking the dictionary.
    f.FieldByName("OpisPilnosci").SetAsString(pilnosc.empty() ? std::string() : Slownik("PilnoscZlecenia", pilnosc));
    OpisStanuZleceniaLab(f, context_.Params);
    if (cenaFirmy) {
        // A missing or null contract price becomes 0.0, so in CenaFirmy "no price" and a price of
        // zero look the same.
        TQelField* cena = f.FindField("CENA_UMOWY");
        f.FieldByName("CenaFirmy").SetAsFloat(cena && !cena->IsNull() ? cena->AsFloat() : 0.0);
    }
}

// Shared opener of the order list. The where and order texts go into the SQL as they stand: pass
// fixed text or the result of Porzadek, and put values into params in the order of their marks.
void TdmLaboratorium::OtworzWykazZlecen(const std::string& where, const std::vector<Variant>& params,
                                        const std::string& order, const std::string& condition,
                                        const std::string& paramLines)
{
    WykazZlecenPracLab.Close();
    std::vector<Variant> all = {Variant(GetLaboratorium())};
    all.insert(all.end(), params.begin(), params.end());
    const std::string sql = SqlWykazuZlecen() + " WHERE " + where + " ORDER BY " + order;
    // With an extra condition the opening is left to the OpenWithCondition callback, which gets
    // the same SQL and values; an unset callback is reported before it would be called.
    if (!condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("wykaz zleceń laboratorium z warunkiem");
        context_.OpenWithCondition(WykazZlecenPracLab, sql, all, condition, paramLines);
        return;
    }
    WykazZlecenPracLab.QuickExecSQL(sql, {}, all);
}

// A row belongs to the scheme when its order names it in EKSPORT, or when EKSPORT is blank and the
// procedure's IMPORT list holds it. The semicolons put around both sides make whole entries match:
// "LAB" is found in "ABC;LAB" but not in "LAB2".
void TdmLaboratorium::ZleceniaDoWysylki(const std::string& ASchemat, int AOpoznienieMin)
{
    const TDateTime teraz = context_.CzasSerwera ? context_.CzasSerwera()
                                                 : QueryValue("SELECT CZAS FROM CZAS_SERWERA", {}).AsDateTime();
    // Dates count in days, so the minutes are divided by 1440: a delay of 30 moves the limit back
    // by about 0.0208 of a day. With 0 the limit is the present moment.
    const Variant granica = Variant::FromDateTime(teraz - AOpoznienieMin / (24.0 * 60.0));
    // Never sent, or sent and cancelled with the cancellation not sent yet;
    // rows still being edited somewhere wait for the delay.
    const std::string where =
        "ZP.STAN = 'D' AND (ZP.WYSLANO IS NULL OR (ZP.ANULOWANE = 'T' AND ZP.AWYSLANO IS NULL)) AND "
        "(ZL.EKSPORT = ? OR (COALESCE(TRIM(ZL.EKSPORT), '') = '' AND "
        "(';' || COALESCE(PZ.IMPORT, '') || ';') CONTAINING (';' || ? || ';'))) AND "
        "(ZP.UTWORZONO IS NULL OR ZP.UTWORZONO <= ?) AND (ZP.ZMIENIANO IS NULL OR ZP.ZMIENIANO <= ?) AND "
        "(ZL.UTWORZONO IS NULL OR ZL.UTWORZONO <= ?) AND (ZL.ZMIENIANO IS NULL OR ZL.ZMIENIANO <= ?)";
    // The scheme is bound twice, for EKSPORT and for IMPORT, then the limit four times, for
    // creation and change of the row and of its order.
    OtworzWykazZlecen(where, {Variant(ASchemat), Variant(ASchemat), granica, granica, granica, granica},
                      "ZP.PACJENT, ZP.ZLECENIE, ZP.ZLEC_ZEWNETRZNE, ZP.PROCEDURA");
}

// Finds rows by their identifiers. Neither this overload nor the next looks at STAN, WYSLANO or
// the delay, so rows already sent are found too.
void TdmLaboratorium::ZleceniaDoWysylki(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZlecenie,
                                        std::int64_t AZlecZew, const std::string& ASymbolProc)
{
    OtworzWykazZlecen("ZP.PACJENT = ? AND ZP.POBYT = ? AND ZP.ZLECENIE = ? AND ZP.ZLEC_ZEWNETRZNE = ? AND "
                      "PR.SYMBOL = ?",
                      {Variant(APacjent), Variant(APobyt), Variant(AZlecenie), Variant(AZlecZew), Variant(ASymbolProc)},
                      "ZP.PACJENT, ZP.ZLECENIE, ZP.ZLEC_ZEWNETRZNE, ZP.PROCEDURA");
}

void TdmLaboratorium::ZleceniaDoWysylki(std::int64_t APacjent, std::int64_t /*APobyt*/, std::int64_t AZlecenie,
                                        std::int64_t AZlecZew, const std::string& ASymbolProc,
                                        const std::string& ASchemat)
{
    // An outside laboratory's own symbol: a line "scheme=symbol" of the
    // procedure's conversion notes, in any letter case.
    OtworzWykazZlecen("ZP.PACJENT = ? AND ZP.ZLECENIE = ? AND ZP.ZLEC_ZEWNETRZNE = ? AND "
                      "(PR.SYMBOL = ? OR PZ.UWAGI CONTAINING ?)",
                      {Variant(APacjent), Variant(AZlecenie), Variant(AZlecZew), Variant(ASymbolProc),
                       Variant(ASchemat + "=" + ASymbolProc)},
                      "ZP.PACJENT, ZP.ZLECENIE, ZP.ZLEC_ZEWNETRZNE, ZP.PROCEDURA");
}

void TdmLaboratorium::WykazZlecenOtworz(TQelOpenDataObject& AOpenDataObject)
{
    const TQelOpenDataObject& o = AOpenDataObject;
    // The order is checked before anything is closed: a refused one throws while the list opened
    // earlier is still there.
    const std::string order = Porzadek(o.TextOf("Order"), false);
    std::string where = "1 = 1";
    std::vector<Variant> params;
    Okres(where, params, o.IntOf("ZRodzajOkresu") != 0 ? "ZP.WYK_DATA" : "ZP.PRZ_DATA", o.DateTimeOf("data_pocz"),
          o.DateTimeOf("data_kon"));
    WarunkiWspolne(where, params, o, false);
    // This is the state of the whole order (ZL.STAN), not that of the single row (ZP.STAN).
    if (const std::string stan = o.TextOf("StanZlecenia"); !stan.empty()) {
        Dodaj(where, "ZL.STAN = ?");
        params.emplace_back(stan);
    }
    OtworzWykazZlecen(where, params, order, o.TextOf("Sql"), o.TextOf("SqlParams"));
}

void TdmLaboratorium::WykonaneBadaniaLabOtworz(TQelOpenDataObject& AOpenDataObject)
{
    const TQelOpenDataObject& o = AOpenDataObject;
    const std::string order = Porzadek(o.TextOf("Order"), true);
    std::string where;
    std::vector<Variant> params = {Variant(GetLaboratorium())};
    // The results drive this list: an index range on the order rows' date
    // joined for each result would read the whole period again per row.
    Okres(where, params, "(ZP.WYK_DATA + 0)", o.DateTimeOf("data_pocz"), o.DateTimeOf("data_kon"));
    // A second period that applies together with the first: one on the order row's WYK_DATA, the
    // other on the date of the result.
    Okres(where, params, "H.DATA", o.DateTimeOf("Pdata_pocz"), o.DateTimeOf("Pdata_kon"));
    WarunkiWspolne(where, params, o, true);
    // 1 keeps rows without the flag, 2 keeps flagged ones, another value adds no condition.
    // COALESCE is needed for 1, since a null compared with 'T' is neither equal nor different and
    // the row would be lost.
    auto wybor = [&](const char* pole, const std::string& kolumna) {
        const std::int64_t v = o.IntOf(pole);
        if (v == 1)
            Dodaj(where, "COALESCE(" + kolumna + ", '') <> 'T'");
        else if (v == 2)
            Dodaj(where, kolumna + " = 'T'");
    };
    wybor("Bledy", "H.KOM_LAB");
    wybor("Rozszerzone", "H.DOD_BAD_LAB");
    // Results present: 1 the result is in, 2 it is not.
    if (o.IntOf("SaWyniki") == 1)
        Dodaj(where, "H.LAB_OK = 'T'");
    else if (o.IntOf("SaWyniki") == 2)
        Dodaj(where, "COALESCE(H.LAB_OK, '') <> 'T'");
    if (const std::string schemat = o.TextOf("SchematLab"); !schemat.empty()) {
        Dodaj(where, "UPPER(PL.EKSPORT) = UPPER(?)");
        params.emplace_back(schemat);
    }
    const std::string sql = SqlWykonanychBadan() + where + " ORDER BY " + order;
    WykonaneBadaniaLab.Close();
    if (const std::string condition = o.TextOf("Sql"); !condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("wykaz badań laboratorium z warunkiem");
        context_.OpenWithCondition(WykonaneBadaniaLab, sql, params, condition, o.TextOf("SqlParams"));
        return;
    }
    WykonaneBadaniaLab.QuickExecSQL(sql, {}, params);
}

// Closes the order once none of its rows is waiting. With two rows in 'W' and one in 'D' that is
// cancelled and has AWYSLANO set, nothing waits and the order becomes 'W'; if that AWYSLANO were
// null, the order would be left unchanged.
void TdmLaboratorium::ZakonczenieZlecenia(std::int64_t AZlecenie, TDateTime AWyk_data)
{
    // A row still to do (or whose cancellation has not gone out) keeps the
    // order open.
    const std::int64_t czeka =
        QueryValue("SELECT COUNT(*) FROM ZLECENIAPRACLAB WHERE ZLECENIE = ? AND STAN IN ('D', 'O') AND "
                   "(COALESCE(ANULOWANE, '') <> 'T' OR AWYSLANO IS NULL)",
                   {Variant(AZlecenie)})
            .AsInteger();
    if (czeka > 0)
        return;
    // One row in 'W' is enough for the order to become 'W'; otherwise it becomes 'R', which also
    // covers an order with no rows at all. WYK_DATA is written in both cases.
    const std::int64_t wykonane =
        QueryValue("SELECT COUNT(*) FROM ZLECENIAPRACLAB WHERE ZLECENIE = ? AND STAN = 'W'", {Variant(AZlecenie)})
            .AsInteger();
    system_.RunTransaction([&] {
        query_.QuickExecSQL("UPDATE ZLECENIA SET STAN = ?, WYK_DATA = ? WHERE KLUCZ = ?", {},
                            {Variant(std::string(wykonane > 0 ? "W" : "R")), Variant::FromDateTime(AWyk_data),
                             Variant(AZlecenie)});
    });
}

// Empties the buffer, building it first if it is not active. The columns come from the order list;
// if that list is closed and has no ROK field yet, it is opened with "1 = 0" to get its columns
// without rows. An open list is left as it is.
void TdmLaboratorium::WyczyscBufor()
{
    if (!BuforZlecen.Active()) {
        // The buffer has the list's columns, every one as plain data.
        if (!WykazZlecenPracLab.Active() && WykazZlecenPracLab.FindField("ROK") == nullptr)
            OtworzWykazZlecen("1 = 0", {}, PorzadkiWykazuZlecenLab().front());
        BuforZlecen.ClearFieldDefs();
        // The loop variable is a copy, so changing the definition does not touch the list's own
        // fields. Calculated fields turn into data fields here, and so can hold copied values.
        for (TQelFieldDef def : WykazZlecenPracLab.FieldDefs()) {
            def.Kind = TFieldKind::fkData;
            def.ReadOnly = false;
            def.Required = false;
            def.InKey = false;
            BuforZlecen.AddFieldDef(def);
        }
        BuforZlecen.CreateDataSet();
    }
    BuforZlecen.SetLogChanges(false);
    BuforZlecen.EmptyDataSet();
}

void TdmLaboratorium::ZlecenieDoBufora()
{
    // Clearing happens just when the buffer is not active, so rows gathered by earlier calls stay.
    // To start a new collection, call WyczyscBufor first.
    if (!BuforZlecen.Active())
        WyczyscBufor();
    BuforZlecen.Append();
    // Copies from the current record of WykazZlecenPracLab, so the list must stand on the wanted
    // row.
    KopiujPolaRekordu(WykazZlecenPracLab, BuforZlecen, "", false, false, "", false, true);
    BuforZlecen.Post();
}

} // namespace qel
