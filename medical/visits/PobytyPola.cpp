// Calculated fields of a stay and of the stay list: who and where, what the
// diagnoses mean, where the stay stands, its previous hospital stay and the
// referring firm's standing contract.
#include "OpisyMedyczne.h"
#include "JednostkiTerytorialne.h"
#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "Skierowania.h"
#include "dPobyty.h"

namespace qel {

namespace {

using calc::Set;
using calc::SetVariant;
using calc::StateKey;
using calc::OpenRow;

bool Wanted(TQelFields& f, const char* nameOrGroup)
{
    return f.CanCalculate(nameOrGroup);
}

// The text is parsed on the first call and kept for the life of the program, so the returned
// reference stays valid.
const TQelParamList& BuiltInDictionaries()
{
    static const TQelParamList list(StayDictionariesText());
    return list;
}

// The program's section when it has one, else the built-in one.
std::string Dictionary(const PobytyCalcContext& c, const char* section, const std::string& code)
{
    if (code.empty())
        return {};
    // The choice is made per section, not per code: when the program's list has the section but
    // lacks the code, the result is empty and the built-in text is not tried.
    const TQelParamList& params = c.Params && c.Params->FindSection(section) ? *c.Params : BuiltInDictionaries();
    return params.ReadAsString(section, code, "");
}

std::string DateFormat(const PobytyCalcContext& c)
{
    // The locale's format serves twice: when there is no settings list, and as the default when
    // the list has no DateFormat entry.
    return c.Formats ? c.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

std::string FormatDate(const PobytyCalcContext& c, TDateTime d)
{
    // A date of 0 stands for "no date" here; the callers turn NULL columns into 0 before they get
    // this far. It is shown as empty text instead of as the zero day of the calendar.
    return d == 0 ? std::string() : FormatDateTime(DateFormat(c), d);
}

// Opens the query on one row; false (query closed) when there is none.
std::string UnitName(TQelClientDataSet& q, std::int64_t zaklad)
{
    return NazwaPodmiotuWZapytaniu(q, "M", zaklad);
}

// Number 12, year 2024 and newborn 1 give "12/2024/N1"; with newborn 0 the text ends after the
// year.
std::string BookText(std::int64_t numer, std::int64_t rok, std::int64_t noworodek)
{
    std::string s = IntToStr(numer) + "/" + IntToStr(rok);
    if (noworodek > 0)
        s += "/N" + IntToStr(noworodek);
    return s;
}

} // namespace

// This is the fallback that Dictionary reads through BuiltInDictionaries. It holds the payer types
// alone, so the kinds of stay (RodzajPobytu) and the stay states (StanyPobytu) have a text only
// when the program's own list has those sections.
std::string StayDictionariesText()
{
    return "[DokUbezp_TypPlatnika]\r\n"
           "N=Oddział NFZ / ministerstwo\r\n"
           "G=Wójt / burmistrz gminy\r\n"
           "I=Inna instytucja\r\n"
           "P=Pełnopłatny\r\n";
}

// Describes where the stay stands, by the one-letter RODZAJ. Kinds "O" and "S" need further rows,
// which are read one after another through the single query c.Query; each row is closed before the
// next is opened. Without a positive key or a query the fields are left as they were.
void WyliczPolaStanuPobytu(TQelFields& f, const PobytyCalcContext& c)
{
    const std::int64_t klucz = f.IntOf("KLUCZ");
    if (klucz <= 0 || !c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    const std::string rodzaj = Trim(f.TextOf("RODZAJ"));
    Set(f, "OpisRodzaju", Dictionary(c, "RodzajPobytu", rodzaj));
    const std::string data = FormatDate(c, f.DateOf("ZGL_DATA"));
    std::string opis;
    std::string ksiega;
    if (rodzaj == "A") {
        opis = "W ambulatorium : " + data;
    } else if (rodzaj == "I") {
        opis = "W izbie przyjęć : " + data;
    } else if (rodzaj == "D") {
        opis = "Odmowa przyjęcia / porada : " + data;
    } else if (rodzaj == "L") {
        opis = "W laboratorium : " + data;
    } else if (rodzaj.empty()) {
        opis = "Pobyt w dniu " + data;
    } else if (rodzaj == "O") {
        if (OpenRow(q, "SELECT FIRST 1 NA_KIEDY, ZLC_ZAKLAD FROM ZLECENIA WHERE POBYT = ? AND TYP = 'C' AND STAN IN "
                       "('D', 'W')",
                    {Variant(klucz)})) {
            // Both columns are copied out before Close, because UnitName runs its own read on the
            // same query.
            const TDateTime naKiedy = q.FieldByName("NA_KIEDY").IsNull() ? 0 : q.FieldByName("NA_KIEDY").AsDateTime();
            const std::int64_t zaklad = q.FieldByName("ZLC_ZAKLAD").AsInteger();
            q.Close();
            opis = "Oczekiwanie : " + FormatDate(c, naKiedy) + " - " + UnitName(q, zaklad);
        } else {
            opis = "Oczekiwanie : ";
        }
    } else if (rodzaj == "S") {
        if (OpenRow(q, "SELECT ROK, NUMER, NOWORODEK, PRZ_DATA, STAN, WYP_DATA FROM OSTATNIRUCHSZPITALNY WHERE POBYT = ?",
                    {Variant(klucz)})) {
            auto date = [&](const char* n) { return q.FieldByName(n).IsNull() ? 0 : q.FieldByName(n).AsDateTime(); };
            const TDateTime przyjecie = date("PRZ_DATA");
            const TDateTime wypis = date("WYP_DATA");
            const std::string stan = Trim(q.FieldByName("STAN").AsString());
            // The book number is built while the row is still open; the branches below reuse q for
            // the ward or the order, after which these columns are gone.
            ksiega = BookText(q.FieldByName("NUMER").AsInteger(), q.FieldByName("ROK").AsInteger(),
                              q.FieldByName("NOWORODEK").AsInteger());
            q.Close();
            opis = "W szpitalu od  " + FormatDate(c, przyjecie);
            // State "Z" adds the discharge date, "O" the name of the ward whose movement row is
            // itself in state "O", and "P" the unit that is to carry out the "I" order of the
            // stay. Other states are looked up in the StanyPobytu dictionary.
            if (stan == "Z") {
                opis += "  do  " + FormatDate(c, wypis);
            } else if (stan == "O") {
                std::string oddzial;
                if (OpenRow(q, "SELECT FIRST 1 Z.NAZWA FROM RUCHODDZIALOWY R JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD "
                               "WHERE R.POBYT = ? AND R.STAN = 'O'",
                            {Variant(klucz)})) {
                    oddzial = Trim(q.FieldByName("NAZWA").AsString());
                    q.Close();
                }
                opis += ", " + oddzial;
            } else if (stan == "P") {
                std::string oddzial;
                if (OpenRow(q, "SELECT FIRST 1 WYK_ZAKLAD FROM ZLECENIA WHERE POBYT = ? AND TYP = 'I'",
                            {Variant(klucz)})) {
                    const std::int64_t zaklad = q.FieldByName("WYK_ZAKLAD").AsInteger();
                    q.Close();
                    oddzial = UnitName(q, zaklad);
                }
                opis += " przyjmowanie na oddział : " + oddzial;
            } else {
                opis += " - " + Dictionary(c, "StanyPobytu", stan);
            }
        }
    }
    // Set is called on each path past the first guard, with an empty description for a kind the
    // chain does not know. The book number is filled for kind "S" alone.
    Set(f, "OpisPobytu", opis);
    Set(f, "Ksiega", ksiega);
}

// Finds the patient's previous finished hospital stay: a lower key than this stay, kind "S",
// latest record in state "Z", and of those the one admitted last. The book number comes from a
// LEFT JOIN, so a stay without one is still found. When there is no such stay, none of the fields
// is touched.
void WyliczPoprzedniPobyt(TQelFields& f, const PobytyCalcContext& c)
{
    const std::int64_t klucz = f.IntOf("KLUCZ");
    const std::int64_t pacjent = f.IntOf("PACJENT");
    const std::string rodzaj = Trim(f.TextOf("RODZAJ"));
    // The length test has to stand beside the find: an empty text or a pair such as "IS" is also a
    // substring of "ISOD" and would pass without it.
    if (klucz <= 0 || pacjent <= 0 || rodzaj.size() != 1 || std::string("ISOD").find(rodzaj) == std::string::npos ||
        !c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    // The latest record of each of the patient's stays, reached from the
    // patient's stays: joined to the view of latest records the engine would
    // first build that view over every stay.
    if (!OpenRow(q, "SELECT FIRST 1 PB.KLUCZ, PB.CHOROBAZAS1, R.PRZ_DATA, R.WYP_DATA, N.ROK, N.NUMER, N.NOWORODEK "
                    "FROM POBYTY PB JOIN DANERUCHUSZPITALNEGO R ON R.POBYT = PB.KLUCZ AND R.KLUCZ = (SELECT "
                    "MAX(R2.KLUCZ) FROM DANERUCHUSZPITALNEGO R2 WHERE R2.POBYT = PB.KLUCZ) LEFT JOIN "
                    "NUMERYRUCHUSZPITALNEGO N ON N.KLUCZDANYCH = R.KLUCZ AND N.ROK = (SELECT MAX(N2.ROK) FROM "
                    "NUMERYRUCHUSZPITALNEGO N2 WHERE N2.KLUCZDANYCH = R.KLUCZ) WHERE PB.PACJENT = ? AND PB.RODZAJ = "
                    "'S' AND PB.KLUCZ < ? AND R.STAN = 'Z' ORDER BY R.PRZ_DATA DESC",
                 {Variant(pacjent), Variant(klucz)}))
        return;
    auto date = [&](const char* n) { return q.FieldByName(n).IsNull() ? 0 : q.FieldByName(n).AsDateTime(); };
    const TDateTime przyjecie = date("PRZ_DATA");
    const TDateTime wypis = date("WYP_DATA");
    // The row stays open from here to the Close below, since the fields are filled straight from
    // its columns.
    SetVariant(f, "PoprzPobyt", Variant(q.FieldByName("KLUCZ").AsInteger()));
    if (TQelField* w = f.FindField("PoprzWyp_data"))
        w->SetAsDateTime(wypis);
    Set(f, "OpisPoprzPobytu", "W szpitalu od  " + FormatDate(c, przyjecie) + " do " + FormatDate(c, wypis));
    Set(f, "PoprzKsiega", BookText(q.FieldByName("NUMER").AsInteger(), q.FieldByName("ROK").AsInteger(),
                                   q.FieldByName("NOWORODEK").AsInteger()));
    Set(f, "PoprzChZas", Trim(q.FieldByName("CHOROBAZAS1").AsString()));
    q.Close();
    // Without a discharge date the day count is left unset. Both dates lose their time of day, and
    // the added 0.5 makes the cast round to the nearest day instead of cutting off: discharge on
    // 10 March and registration on 15 March give 5.5, stored as 5.
    if (wypis != 0)
        SetVariant(f, "DniDoPoprz",
                   Variant(static_cast<std::int64_t>(DateOf(f.DateOf("ZGL_DATA")) - DateOf(wypis) + 0.5)));
}

// Fills the calculated fields of one stay in numbered steps that share the query c.Query. Each
// step must leave that query closed for the next. The blocks that ask Wanted first run their reads
// only if the field or group named there may be calculated.
void WyliczPolaPobytu(TQelFields& f, const PobytyCalcContext& c)
{
    if (!c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    // The caller's mode is put back on the last line, so a return added in between would leave the
    // shared query in the DOS852 mode. The two functions called from step 3 read through the same
    // query and therefore also run in this mode.
    const TQelTranslateMode mode = q.QelTranslateMode;
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    // 1. Diagnoses, infection, qualification.
    WyliczOpisICD10(q, f, "CHOROBASKR", "OpisChSkr");
    WyliczOpisICD10(q, f, "ZAKAZENIE", "OpisZakazenia");
    WyliczOpisyRozpoznan(q, f);
    WyliczOpisICD10(q, f, "KWALIF_PRZYCZYNA", "kwalif_opisPrzyczyny");
    WyliczOpisProcedury(q, f, "KWALIF_PROCEDURA", "kwalif_NazwaProcedury");

    // 2.
    Set(f, "OpisAnulowania", Trim(f.TextOf("ANULOWANO")) == "T" ? "Anulowano" : "");

    // 3.
    if (!StateKey(f, "CALCULATE", "PACJENCIODDZIALU")) {
        // Patient, registering person, unit, state and previous stay are all skipped under the
        // PACJENCIODDZIALU key; the diagnoses, the referral and the contract are worked out
        // regardless.
        if (const std::int64_t pacjent = f.IntOf("PACJENT"); pacjent > 0 && Wanted(f, "OpisPacjenta")) {
            if (OpenRow(q, "SELECT NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL "
                           "FROM PACJENCI WHERE KLUCZ = ?",
                        {Variant(pacjent)})) {
                WypelnijPolaObliczane(q, f);
                q.Close();
            }
            // These texts are composed from the fields of f, so they follow the block that hands
            // the patient's row to WypelnijPolaObliczane.
            Set(f, "NazwImie", NazwiskoImieZPol(f));
            Set(f, "Adres", AdresZPol(f));
            Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
        }
        if (const std::int64_t osoba = f.IntOf("ZGL_OSOBA"); osoba > 0 && Wanted(f, "OpisOsoby")) {
            // The aliases matter: the name is put together below from OSOBYNAZWISKO and OSOBYIMIE,
            // not from the table's own column names.
            if (OpenRow(q, "SELECT NAZWISKO AS OSOBYNAZWISKO, IMIE AS OSOBYIMIE, PESEL AS OSOBYPESEL, SYMBOL AS "
                           "OSOBYSYMBOL, TYP_PERSONELU AS OSOBYTYPPERSONELU, SPEC1, SPEC2, GRUPASPEC, SPECJALNOSC "
                           "FROM OSOBY WHERE KLUCZ = ?",
                        {Variant(osoba)})) {
                WypelnijPolaObliczane(q, f);
                // The specialty is worked out from the row of q, so this has to come before Close.
                Set(f, "OsobySpecjalnosc", OpisSpecjalnosciLekarza(q, c.Params));
                q.Close();
            }
            Set(f, "OsobyNazwImie", Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE")));
        }
        if (const std::int64_t zaklad = f.IntOf("ZGL_ZAKLAD"); zaklad > 0 && Wanted(f, "OpisZakladu"))
            Set(f, "NAZWAZAKLADU", UnitName(q, zaklad));
        if (Wanted(f, "OpisPobytu"))
            WyliczPolaStanuPobytu(f, c);
        if (Wanted(f, "PoprzPobyt"))
            WyliczPoprzedniPobyt(f, c);
    }

    // 4. The referral.
    ReferralContext referral;
    // The callback holds q by reference and reads through it while WyliczPolaSkierowania runs.
    // That is sound because referral is a local that ends before q does; it must not be stored for
    // later use.
    referral.OpisICD10 = [&q](const std::string& kod) { return OpisICD10(q, kod); };
    referral.OpisKoduTerytorialnego = [params = c.Params](const std::string& kod) {
        return OpisKoduTerytorialnego(kod, params);
    };
    referral.DateFormat = DateFormat(c);
    // Without program variables, or without the entry, the own firm's key is 0.
    referral.WlasnaFirma = c.Variables ? c.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
    WyliczPolaSkierowania(f, q, referral);

    // 5. The referring firm's standing contract on the registration day.
    if (const std::int64_t firma = f.IntOf("SKR_FIRMA"); firma > 0 && Wanted(f, "UmowaZFirmaKlucz")) {
        // The contract must start before the next midnight and end no earlier than this day's
        // midnight, so both its first and its last day count. For a registration on 15 March at
        // 14:30 that means a start before 16 March 0:00 and an end from 15 March 0:00 on, or no
        // end. Of several contracts the latest start wins, then the higher key, then the higher
        // version.
        const TDateTime dzien = DateOf(f.DateOf("ZGL_DATA"));
        if (OpenRow(q, "SELECT FIRST 1 KLUCZ, WERSJA FROM UMOWYSTALE WHERE FIRMA = ? AND DATA_POCZ < ? AND (DATA_KON IS "
                       "NULL OR DATA_KON >= ?) ORDER BY DATA_POCZ DESC, KLUCZ DESC, WERSJA DESC",
                    {Variant(firma), Variant::FromDateTime(dzien + 1), Variant::FromDateTime(dzien)})) {
            SetVariant(f, "UmowaZFirmaKlucz", Variant(q.FieldByName("KLUCZ").AsInteger()));
            SetVariant(f, "UmowaZFirmaWersja", Variant(q.FieldByName("WERSJA").AsInteger()));
            q.Close();
        }
    }
    q.QelTranslateMode = mode;
}

// Fills one row of the stay list, mostly from columns the row already has. A query is run just for
// hospital stays and under the HISTORIAPACJENTA key. Unlike WyliczPolaPobytu, it leaves the
// query's translate mode as the caller set it.
void WyliczPolaWykazuPobytow(TQelFields& f, const PobytyCalcContext& c)
{
    Set(f, "NazwImie", NazwiskoImieZPol(f));
    Set(f, "Adres", AdresZPol(f));
    Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    Set(f, "OsobyNazwImie", Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE")));
    Set(f, "OpisPlatnika", Dictionary(c, "DokUbezp_TypPlatnika", Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"))));
    Set(f, "OpisSkierowania", JoinStrings({FormatDate(c, f.DateOf("SKR_DATA")), Trim(f.TextOf("CHOROBAZAS1")),
                                            Trim(f.TextOf("SKR_LEK_NI")), Trim(f.TextOf("SKR_LEK_NR")), Trim(f.TextOf("SKR_FIRMA_OPIS"))},
                                           ", "));
    std::string zakladSzpital = Trim(f.TextOf("NAZWAZAKLADU"));
    if (Trim(f.TextOf("RODZAJ")) == "S" && c.Query) {
        TQelClientDataSet& q = *c.Query;
        // The record with the highest key is taken as the stay's current one, whatever its state.
        if (OpenRow(q, "SELECT FIRST 1 PRZ_DATA, WYP_DATA FROM DANERUCHUSZPITALNEGO WHERE POBYT = ? ORDER BY "
                       "KLUCZ DESC",
                    {Variant(f.IntOf("KLUCZ"))})) {
            const TDateTime przyjecie = q.FieldByName("PRZ_DATA").IsNull() ? 0 : q.FieldByName("PRZ_DATA").AsDateTime();
            const TDateTime wypis = q.FieldByName("WYP_DATA").IsNull() ? 0 : q.FieldByName("WYP_DATA").AsDateTime();
            // The query is closed before the text is built because WyliczPolaStanuPobytu below may
            // open it again.
            q.Close();
            // A stay without a discharge date ends in " -> ...", so a unit X gives "X (szp.
            // <admission> -> ...)".
            zakladSzpital += " (szp. " + FormatDate(c, przyjecie) + (wypis != 0 ? " -> " + FormatDate(c, wypis) : " -> ...") + ")";
        }
    }
    Set(f, "ZakladSzpital", zakladSzpital);
    if (StateKey(f, "STATE", "HISTORIAPACJENTA"))
        WyliczPolaStanuPobytu(f, c);
}

} // namespace qel
