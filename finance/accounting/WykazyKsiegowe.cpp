// The accounting module's lists by the filter panel's fields: documents,
// booking lines with their sums row, turnovers and balance items. Every
// value of the panel is bound; only the program's own texts (the entity
// condition, the chart's key patterns, the cost-circle condition) are
// written into the statements. A saved condition never joins the
// statement's text: it narrows the list through the saved-condition
// filter, checked first, in a read-only transaction.
#include "dDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "PolaDokumentowKsiegowych.h"
#include "PolaWykazowKsiegowych.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelSalda.h"
#include "QelSqlCheck.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dWyrazenia.h"

#include <cctype>
#include <map>
#include <tuple>

namespace qel {

namespace {

// The providers of the lists, in the order the module makes them
// (dDokumentyKsiegowe.cpp).
enum DostawcaWykazu { pWykazDokumentow = 2, pWykazKsiegowan, pWykazSald, pWykazPozycjiSald, pWykazObrotow };

namespace S = StanLiczenia;

// Conditions joined with " AND ", their values in order.
struct Warunki {
    SqlFragment w;
    // Text and values are added together, so the n-th "?" keeps matching the n-th value. An empty
    // condition returns before its values are taken, since they would shift the later ones. The
    // texts are joined with a bare AND, so a condition containing OR must bring its own
    // parentheses.
    void Dodaj(const std::string& sql, const std::vector<Variant>& wartosci = {})
    {
        if (sql.empty())
            return;
        AppendWithSeparator(w.sql, " AND ", sql);
        w.params.insert(w.params.end(), wartosci.begin(), wartosci.end());
    }
    void Dodaj(const SqlFragment& f) { Dodaj(f.sql, f.params); }
    // Judged by the text alone. The callers use it to decide whether " AND " is needed after the
    // entity condition and whether the panel asked for anything at all.
    bool Puste() const { return Trim(w.sql).empty(); }
};

// A whole number the panel holds as a number or as text; a text that is
// not one reads as 0.
std::int64_t Liczba(const TQelOpenDataObject& o, const char* pole)
{
    // A missing or empty field reads as 0, the same as a typed 0. Callers therefore test for ">
    // 0", and where 0 has a meaning of its own they need a second field to tell the two apart.
    const TQelOpenDataField* f = o.FindField(pole);
    if (!f || f->IsEmpty())
        return 0;
    if (f->Value().Kind() != VariantKind::Text)
        return f->AsInteger();
    const std::string t = Trim(f->AsString());
    std::size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Refuses an empty text or a lone sign. With at most 18 characters the number fits in 64 bits,
    // so stoll below cannot overflow: "+12" gives 12, while "12a" and a 19-digit text give 0.
    if (i == t.size() || t.size() > 18)
        return 0;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j])))
            return 0;
    return std::stoll(t);
}

// An amount typed in the panel ("100", "100,50", "-100.5"); 0 when it is
// not one.
Decimal KwotaFiltra(const TQelOpenDataObject& o, const char* pole)
{
    std::string t = o.TextOf(pole);
    for (char& c : t)
        if (c == ',')
            c = '.';
    const auto d = Decimal::Parse(t);
    // Adding a zero of two places brings the amount to the same two places as the fallback value.
    return d ? Decimal::Sum(*d, Decimal(0, 2), 2) : Decimal(0, 2);
}

// "%text%" of the text (upper-cased when asked), its own "%", "_" and "\"
// escaped.
Variant Zawiera(const std::string& tekst, bool wielkie = true)
{
    // Upper-casing comes first and escaping second: "a_5%" becomes "%A\_5\%%". The pattern needs
    // ESCAPE '\' in the statement, and the upper-cased form must be compared with UPPER(column).
    std::string w = "%";
    for (char c : wielkie ? UpperCase(tekst) : tekst) {
        if (c == '%' || c == '_' || c == '\\')
            w += '\\';
        w += c;
    }
    return Variant(w + "%");
}

// "order" of the panel: a list of columns, each an optional alias, a name
// and ASC or DESC. Anything else is refused.
std::string Porzadek(const TQelOpenDataObject& o, const char* pole, const std::string& domyslny)
{
    // Column names cannot be bound, so this text ends up in the statement itself and every piece
    // has to pass the checks below. The default comes from the calling code and is returned as it
    // is.
    const std::string dany = o.TextOf(pole);
    if (dany.empty())
        return domyslny;
    const auto nazwa = [](const std::string& s) { return IsValidSqlIdentifier(s); };
    std::string reszta = dany;
    while (!reszta.empty()) {
        // CutToken takes the piece off reszta, which is what ends the loop. "DK.Rok desc" is split
        // into alias "DK", column "Rok" and direction "DESC".
        std::string kolumna = Trim(CutToken(reszta, ","));
        std::string kierunek;
        if (const std::size_t sp = kolumna.find(' '); sp != std::string::npos) {
            // Everything after the first space counts as the direction, so "Rok DESC X" yields
            // "DESC X" and is refused below.
            kierunek = UpperCase(Trim(kolumna.substr(sp + 1)));
            kolumna = kolumna.substr(0, sp);
        }
        std::string alias;
        if (const std::size_t kropka = kolumna.find('.'); kropka != std::string::npos) {
            alias = kolumna.substr(0, kropka);
            kolumna = kolumna.substr(kropka + 1);
        }
        if (!nazwa(kolumna) || (!alias.empty() && !nazwa(alias)) ||
            !(kierunek.empty() || kierunek == "ASC" || kierunek == "DESC"))
            throw Error("Niedozwolony porządek listy : " + dany);
    }
    // The text goes back as it was typed, not rebuilt from the pieces; the loop only decides
    // whether it may pass.
    return dany;
}

// The year plays no part. Together with OstatniGrudnia it tells whether a period touches the edge
// of a year, where the opening and closing documents have to be considered.
bool PierwszyStycznia(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return m == 1 && dz == 1;
}

bool OstatniGrudnia(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return m == 12 && dz == 31;
}

// The period of the panel (whole days).
struct Okres {
    // 0 means that the bound was not given.
    TDateTime od = 0, doDnia = 0;
    bool bo = false, bz = false;
    // A TDateTime counts days, with the time of day as the fraction. The cast to a whole number
    // drops the time: 45292.75 becomes 45292.
    explicit Okres(const TQelOpenDataObject& o)
        : od(static_cast<double>(static_cast<std::int64_t>(o.DateTimeOf("WykazDokumentowKsiegowychDataPocz")))),
          doDnia(static_cast<double>(static_cast<std::int64_t>(o.DateTimeOf("WykazDokumentowKsiegowychDataKon")))),
          bo(o.BoolOf("WykazDokumentowUwzgledniajBO")), bz(o.BoolOf("WykazDokumentowUwzgledniajBZ"))
    {
    }
    // A period open at one end does not count as a period for the opening and closing rules.
    bool Oba() const { return od > 0 && doDnia > 0; }
};

// The year and the month of the panel, and the opening and closing
// documents kept out of a period that starts on 1 January or ends on
// 31 December.
void RokMiesiacOkres(Warunki& w, const TQelOpenDataObject& o, const Okres& okres, bool okresWgTrybu0)
{
    // The conditions name the alias DK, so they fit only a statement that joins DokumentyKsiegowe
    // under it.
    if (const std::int64_t rok = Liczba(o, "WykazDokumentowKsiegowychRok"); rok > 0)
        w.Dodaj("DK.Rok = ?", {Variant(rok)});
    const std::int64_t miesiac = Liczba(o, "WykazDokumentowKsiegowychMiesiac");
    // Month 0 is also what an empty field reads as, so it is taken as a choice only when its own
    // flag is set. A chosen month takes precedence over the period rules below.
    if (miesiac > 0 || (miesiac == 0 && o.BoolOf("WykazDokumentowUwzgledniajMiesiacBO"))) {
        w.Dodaj("DK.Miesiac = ?", {Variant(miesiac)});
    } else if (okresWgTrybu0 && okres.Oba()) {
        // For 1 January to 31 December with neither flag set, both conditions are added and months
        // 1 to 12 remain. A period starting on 2 January gets no lower condition here. Callers
        // that pass false for okresWgTrybu0 set the months themselves.
        if (PierwszyStycznia(okres.od) && !okres.bo)
            w.Dodaj("DK.Miesiac > 0");
        if (OstatniGrudnia(okres.doDnia) && !okres.bz)
            w.Dodaj("DK.Miesiac < 13");
    }
}

// Accounting type 1: the line's synthetic account (its key in characters 2
// to 7 of the key string) is on the balance sheet; 2: it is off-balance.
std::string WarunekTypuKsiegowego(const TQelOpenDataObject& o)
{
    const std::int64_t typ = Liczba(o, "WykazDokumentowKsiegowychTypKsiegowy");
    // Any other value, an empty field included, sets no condition.
    if (typ != 1 && typ != 2)
        return {};
    // COALESCE turns a missing account or an empty Bilans into '', which differs from 'Z', so such
    // a line counts as type 1. Without it the comparison would be unknown and the line would fall
    // out of both types. Example: characters "000123" are cast to 123 and looked up as the key in
    // the document's year.
    return std::string("COALESCE((SELECT SK.Bilans FROM SkladnikiKont SK WHERE SK.Rok = DK.Rok AND SK.Klucz = "
                       "CAST(SUBSTRING(PK.Klucze FROM 2 FOR 6) AS INTEGER)), '') ") +
           (typ == 1 ? "<> 'Z'" : "= 'Z'");
}

// Nazwa comes from three of the joined tables, so each gets a prefixed name of its own. The
// aliases DF, ZK, FR and PC are set in kZlaczeniaDokumentu, so the two texts must be used together
// and changed together.
constexpr const char* kKolumnyDokumentu =
    "DK.*, TRIM(DK.Nr_dokum) AS Nr_dokum_trim, DF.Typ AS DF_TYP, DF.Rodzaj AS DF_RODZAJ, "
    "DF.Podrodzaj AS DF_PODRODZAJ, DF.Nazwa AS DF_NAZWA, ZK.Ident AS ZK_IDENT, ZK.Nazwa AS ZK_NAZWA, "
    "FR.Nazwa AS FR_NAZWA, FR.Grupa AS FR_GRUPA, FR.Nip AS FR_NIP, FR.UE_kraj AS FR_UE_KRAJ, FR.UE_nip AS FR_UE_NIP, "
    "PC.Nazwisko AS PC_NAZWISKO, PC.Imie AS PC_IMIE, PC.Pesel AS PC_PESEL";

// The definition is an inner join on key and year: a document without a definition in its own year
// is not listed. The facility, company and patient are optional, and a document lacking them stays
// in the list with empty columns.
constexpr const char* kZlaczeniaDokumentu =
    "JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok "
    "LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma "
    "LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent";

// Begins with a comma because it continues kKolumnyDokumentu. KLUCZE, PK_TYP_DOTYCZY and
// PK_DOTYCZY are read back by name in the template filter and in the sums, PK_WINIEN and PK_MA in
// the sums.
constexpr const char* kKolumnyPozycji =
    ", PK.Lp, PK.Dziennik, PK.Srodek, PK.DedaRere, PK.TypDotyczy AS PK_TYP_DOTYCZY, PK.Dotyczy AS PK_DOTYCZY, "
    "PK.Symbol AS PK_SYMBOL, PK.Klucze, PK.Winien AS PK_WINIEN, PK.Ma AS PK_MA, PK.Wlt_kraj AS PK_WLT_KRAJ, "
    "PK.Wlt_winien AS PK_WLT_WINIEN, PK.Wlt_ma AS PK_WLT_MA, PK.OpisPK, PK.Utworzyl AS PK_UTWORZYL, "
    "PK.Utworzono AS PK_UTWORZONO, PK.Zmienial AS PK_ZMIENIAL, PK.Zmieniano AS PK_ZMIENIANO";

// Starts from the booking lines, so a document without lines yields no row. It supplies the alias
// DK, which kZlaczeniaDokumentu needs and which therefore has to follow it.
constexpr const char* kZlaczeniaPozycji =
    "FROM PozDokumentowKsiegowych PK JOIN DokumentyKsiegowe DK ON DK.Klucz = PK.Dokument ";

// The condition saved with the panel. When it is present, a list may open even though no other
// field of the panel is set.
std::string Saved(const TQelOpenDataObject& o) { return o.TextOf("Sql"); }

using Pola = std::vector<std::tuple<const char*, TFieldType, int>>;

// Calculated fields are not expected from the statement; the list's OnCalcFields handler fills
// them row by row.
void DodajPola(TQelClientDataSet& ds, const Pola& pola)
{
    for (const auto& [pole, typ, rozmiar] : pola)
        ds.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
}

constexpr TFieldType tS = TFieldType::ftString, tF = TFieldType::ftFloat, tI = TFieldType::ftInteger,
                     tD = TFieldType::ftDateTime;

} // namespace

// Makes the check of Porzadek, which is local to this source file, callable from outside.
std::string PorzadekWykazu(const TQelOpenDataObject& o, const char* pole, const std::string& domyslny)
{
    return Porzadek(o, pole, domyslny);
}

// The lists' shown values and the sums row, made with the module.
void TdmDokumentyKsiegowe::UstawWykazy()
{
    // These five describe a single document or its partner and go to the documents and the booking
    // lines alike. The turnovers below get their own set without OpisDokumentu, because one of
    // their rows may gather several documents.
    const Pola opisyDokumentu = {{"OpisDokumentu", tS, 40},  {"OpisKontrahenta", tS, 100}, {"OpisMiesiaca", tS, 25},
                                 {"GrupaDokumentow", tS, 30}, {"OpisDotyczy", tS, 100}};
    DodajPola(WykazDokumentow, opisyDokumentu);
    DodajPola(WykazDokumentow, {{"NiezgodnoscStron", tS, 1}, {"DS_Winien", tF, 0},       {"DS_Ma", tF, 0},
                                {"DS_Rozliczone", tS, 1},    {"Ilosc_sald", tI, 0},      {"OpisSalda", tS, 30},
                                {"OpisMiesiacaVAT", tS, 25}, {"BZ", tF, 0},              {"PoprzednieBZ", tF, 0},
                                {"BladBO", tS, 1},           {"BZ_VAT", tF, 0},          {"PoprzednieBZ_VAT", tF, 0},
                                {"BladBO_VAT", tS, 1},       {"BO_netto", tF, 0},        {"BZ_netto", tF, 0}});
    // The context is dereferenced when a row is calculated, not here, so it has to exist by the
    // time a list is opened. The same holds for the handlers below, which also ask for PlanKont()
    // anew on each call.
    WykazDokumentow.OnCalcFields = [this](TQelFields& pola) { ObliczPolaWykazuDokumentow(pola, *kontekstWykazow_); };
    const Pola konto = {{"SymbolKonta", tS, 40},  {"NazwaKonta", tS, 100},          {"NazwaSyntetyki", tS, 60},
                        {"NazwaAnalityki", tS, 100}, {"Bilans", tS, 1},             {"Zespol", tS, 1},
                        {"Syntetyka", tS, 7},     {"Szablon", tS, 40},              {"DotyczyKonta", tS, 100},
                        {"NazwaKontaBezDotyczy", tS, 100}, {"NazwaAnalitykiBezDotyczy", tS, 100}};
    DodajPola(WykazKsiegowan, opisyDokumentu);
    DodajPola(WykazKsiegowan, konto);
    DodajPola(WykazKsiegowan, {{"OpisDokumentuKB", tS, 50}, {"PODZIAL", tS, 5},  {"OpisRodzaju", tS, 60},
                               {"OpisKlasyfikacji", tS, 100}, {"GRUPA", tS, 3}, {"SWW", tS, 15},
                               {"OpisSrodka", tS, 100}});
    WykazKsiegowan.OnCalcFields = [this](TQelFields& pola) {
        ObliczPolaWykazuKsiegowan(pola, *kontekstWykazow_, PlanKont());
    };
    // Has an effect only while the list is switched to filtered, which WykazuKsiegowanSzablon does
    // for a non-empty template.
    WykazKsiegowan.OnFilterRecord = [this](TQelClientDataSet& ds) {
        return PasujeDoSzablonu(TrimmedText(ds, "KLUCZE"), TrimmedText(ds, "PK_TYP_DOTYCZY"),
                                FieldInt(ds, "PK_DOTYCZY"));
    };
    DodajPola(WykazObrotow, {{"OpisKontrahenta", tS, 100}, {"OpisMiesiaca", tS, 25}, {"GrupaDokumentow", tS, 30},
                             {"OpisDotyczy", tS, 100}});
    DodajPola(WykazObrotow, konto);
    WykazObrotow.OnCalcFields = [this](TQelFields& pola) {
        ObliczPolaWykazuObrotow(pola, *kontekstWykazow_, PlanKont());
    };
    DodajPola(WykazPozycjiSald,
              {{"OWINIEN", tF, 0},      {"OMA", tF, 0},          {"SWINIEN", tF, 0},      {"SMA", tF, 0},
               {"OWLT_WINIEN", tF, 0},  {"OWLT_MA", tF, 0},      {"SWLT_WINIEN", tF, 0},  {"SWLT_MA", tF, 0},
               {"Nazwa", tS, 100},      {"Adres", tS, 100},      {"Identyfikator", tS, 15}, {"OpisDokumentu", tS, 40},
               {"SymbolKonta", tS, 40}, {"Przelew", tF, 0},      {"TypPlatnosci", tS, 1}, {"SData_plat", tD, 0},
               {"Zalegle", tI, 0},      {"OpisPozycji", tS, 200}, {"Nal_zob", tS, 1}});
    WykazPozycjiSald.OnCalcFields = [this](TQelFields& pola) {
        ObliczPolaWykazuPozycjiSald(pola, *kontekstWykazow_, PlanKont(), ZrodlaWykazuSald);
    };
    TQelClientDataSet& s = SumyWykazuKsiegowan;
    s.Name = "SumyWykazuKsiegowan";
    // Sixteen fields, from BO_Wn to Rz_SMa. SumyWykazuKsiegowanOtworz puts the same names together
    // from the same parts, so a change here must be repeated there.
    for (const char* para : {"BO", "Ub", "Bz", "Rz"})
        for (const char* pole : {"_Wn", "_Ma", "_SWn", "_SMa"})
            s.AddField(std::string(para) + pole, tF, 0);
    // The row is kept in memory without a provider, so the fields must be defined before the data
    // set is created.
    s.CreateDataSet();
}

// A list narrowed by a saved condition goes through the checker first: a
// condition it refuses leaves the list closed with its message.
void TdmDokumentyKsiegowe::OtworzWykaz(TQelClientDataSet& ds, int provider, const std::string& sql,
                                       const std::vector<Variant>& params, const std::string& warunek,
                                       const std::string& parametry)
{
    // Closed before anything can fail, so an error further on does not leave the former rows on
    // view under the new filter.
    ds.Close();
    // One context serves the calculations of all these lists, so what it holds from an earlier
    // opening is dropped before new rows are calculated.
    kontekstWykazow_->WyczyscPamiec();
    // provider is a DostawcaWykazu value used directly as an index; the enum has to follow the
    // order of providers_.
    ds.SetProvider(providers_[static_cast<std::size_t>(provider)]);
    if (Trim(warunek).empty()) {
        ds.CommandText = sql;
        ds.Params = params;
        ds.Open();
        return;
    }
    CheckSqlCondition(warunek);
    // When the hook is not set, the list is reported as unavailable; it is not opened without the
    // narrowing the user asked for.
    if (!kontekst_.OpenWithCondition)
        FunkcjaNiedostepna("lista dokumentów księgowych z zapisanym warunkiem");
    // The statement and the saved condition are handed over as separate arguments, each with its
    // own parameters.
    kontekst_.OpenWithCondition(ds, sql, params, warunek, parametry);
}

// A template list that denotes no account (or a year without a chart)
// selects nothing rather than every line.
SqlFragment TdmDokumentyKsiegowe::WarunekSzablonu(const std::string& szablon)
{
    // No template means no restriction, which is different from a template that fits no account.
    if (Trim(szablon).empty())
        return {};
    TPlanKont* plan = PlanKont();
    bool niePasuje = false;
    const std::string w = plan ? plan->ListaSzablonowDoKluczy("PK.Klucze", szablon, "", 0, &niePasuje) : "";
    // An empty text must not be passed on here: Warunki::Dodaj would skip it and the list would
    // show every line. "1 = 0" is kept as a condition, so Puste() is false and the statement runs
    // but returns no rows.
    if (w.empty() || niePasuje)
        return {"1 = 0", {}};
    return {w, {}};
}

// Turns the line's keys into the account symbol and compares that with the standing template. Both
// the filter of WykazKsiegowan and the sums call it, so the two agree on which lines belong.
// Without a standing template every line passes; with one but without a chart, none does.
bool TdmDokumentyKsiegowe::PasujeDoSzablonu(const std::string& klucze, const std::string& typDotyczy,
                                            std::int64_t dotyczy)
{
    if (szablonKsiegowan_.empty())
        return true;
    TPlanKont* plan = PlanKont();
    return plan && ZgodnyZSzablonem(plan->SymbolKontaZKluczy(klucze, typDotyczy, dotyczy), szablonKsiegowan_);
}

void TdmDokumentyKsiegowe::WykazDokumentowOtworz(TQelOpenDataObject& o)
{
    // Closed first, so a refused order or a panel without conditions leaves an empty, closed list.
    WykazDokumentow.Close();
    const std::string order = Porzadek(o, "order", "DK.Rok, DK.Miesiac, DK.Nr_dokum");
    Warunki w;
    // A given document key replaces the other fields of the panel; the entity condition and a
    // saved condition still apply.
    if (const std::int64_t klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        w.Dodaj("DK.Klucz = ?", {Variant(klucz)});
    } else {
        const Okres okres(o);
        w.Dodaj(WarunekWykazuDokumentowKsiegowych(o, 0));
        const std::int64_t firmaOsoba = Liczba(o, "WykazDokumentowKsiegowychFirmaOsoba");
        const std::int64_t mail = Liczba(o, "AdrMail");
        if (firmaOsoba == 1) {
            w.Dodaj(" DK.Firma > 0 ");
            // 1 asks for an address containing "@", 2 for its absence. COALESCE makes a missing
            // address count as '' so that it is found under 2; NOT applied to a null comparison
            // would drop the row. The mail choice has no effect unless companies or persons were
            // chosen.
            if (mail == 1 || mail == 2)
                w.Dodaj(std::string(mail == 1 ? "" : "NOT ") + "COALESCE(FR.KorMail, '') LIKE '%@%'");
        } else if (firmaOsoba == 2) {
            w.Dodaj(" DK.Pacjent > 0 ");
            if (mail == 1 || mail == 2)
                w.Dodaj(std::string(mail == 1 ? "" : "NOT ") + "COALESCE(PC.AdrMail, '') LIKE '%@%'");
        }
        RokMiesiacOkres(w, o, okres, true);
        // Without the yearly data object the cost-circle choice adds no condition.
        if (o.BoolOf("WykazDokumentowKsiegowychKragKosztow") && roczne_)
            w.Dodaj(roczne_->WarunekBleduKosztow("DK.Klucz"));
    }
    // With nothing asked for, the list stays closed and does not load every document of the
    // entity.
    if (w.Puste() && Saved(o).empty())
        return;
    // Set before the opening, as the rows are calculated from then on.
    WykazDokumentow.GetQelDataSetCustomState().WriteAsBoolean(S::Sekcja, S::Dedarere, true);
    // The entity condition always follows WHERE directly, so the panel's conditions need " AND "
    // only when there are some. It brings no values of its own; the bound values are those of w,
    // in the order they were added.
    OtworzWykaz(WykazDokumentow, pWykazDokumentow,
                std::string("SELECT ") + kKolumnyDokumentu + " FROM DokumentyKsiegowe DK " + kZlaczeniaDokumentu +
                    " WHERE " + WarunekPodmiotuFinansowego(podmiot_, "DK") + (w.Puste() ? "" : " AND " + w.w.sql) +
                    " ORDER BY " + order,
                w.w.params, Saved(o), o.TextOf("SqlParams"));
}

// tryb picks the part of the books: 0 the period itself, 1 the opening documents, 2 the months 1
// to 12. WykazKsiegowanOtworz uses 0, and SumyWykazuKsiegowanOtworz goes through them one at a
// time, so list and sums share the same panel conditions.
SqlFragment TdmDokumentyKsiegowe::WarunekWykazKsiegowan(TQelOpenDataObject& o, int tryb)
{
    Warunki w;
    const std::string szablon = o.TextOf("DlaSzablonuKonta");
    // For a single document only the account template narrows the lines further.
    if (const std::int64_t klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        w.Dodaj("DK.Klucz = ?", {Variant(klucz)});
        w.Dodaj(WarunekSzablonu(szablon));
        return w.w;
    }
    const Okres okres(o);
    w.Dodaj(WarunekWykazuDokumentowKsiegowych(o, tryb));
    // Outside mode 0 the period rules of RokMiesiacOkres are switched off, because the branches
    // below set the months.
    RokMiesiacOkres(w, o, okres, tryb == 0);
    if (okres.Oba() && tryb == 1) {
        int r = 0, m = 0, d = 0;
        DecodeDate(okres.od, r, m, d);
        // A start on 15 January with the opening flag set asks for month -1; a start on 1 March,
        // or on 1 January, asks for month 0.
        w.Dodaj(m == 1 && d > 1 && okres.bo ? "DK.Miesiac = -1" : "DK.Miesiac = 0");
    } else if (okres.Oba() && tryb == 2) {
        w.Dodaj("DK.Miesiac > 0 AND DK.Miesiac < 13");
    }
    if (const std::string symbol = o.TextOf("WykazDokumentowKsiegowychSymbol"); !symbol.empty())
        w.Dodaj("UPPER(PK.Symbol) LIKE ? ESCAPE '\\'", {Zawiera(symbol)});
    // The line's description is tried as typed and in upper case, the document's description in
    // upper case only. Three "?" need three values in that order, and the parentheses keep the ORs
    // together once the text is joined with AND.
    if (const std::string opis = o.TextOf("WykazDokumentowKsiegowychOpis"); !opis.empty())
        w.Dodaj("(PK.OpisPK LIKE ? ESCAPE '\\' OR UPPER(PK.OpisPK) LIKE ? ESCAPE '\\' OR UPPER(DK.Opis) LIKE ? "
                "ESCAPE '\\')",
                {Zawiera(opis, false), Zawiera(opis), Zawiera(opis)});
    const std::string strona = UpperCase(o.TextOf("WykazDokumentowKsiegowychStrona"));
    // 0 stands for no amount, whether the field is empty or cannot be read as one.
    const Decimal kwota = KwotaFiltra(o, "WykazDokumentowKsiegowychKwota");
    // The amount is looked for with both signs, so "100,50" also finds a line booked as -100.50.
    const Variant a(kwota), minusA(kwota.Negated());
    if (strona == "W" || strona == "M") {
        const std::string kolumna = strona == "W" ? "PK.Winien" : "PK.Ma";
        // A side without an amount means any line with something booked on that side.
        if (kwota.IsZero())
            w.Dodaj(kolumna + " <> 0");
        else
            w.Dodaj("(" + kolumna + " = ? OR " + kolumna + " = ?)", {a, minusA});
    } else if (!kwota.IsZero()) {
        // Without a side the amount may stand in either column, so both signs are bound twice, in
        // the order of the text.
        w.Dodaj("(PK.Winien = ? OR PK.Winien = ? OR PK.Ma = ? OR PK.Ma = ?)", {a, minusA, a, minusA});
    }
    if (o.BoolOf("WykazDokumentowKsiegowychKragKosztow") && roczne_)
        w.Dodaj(roczne_->WarunekBleduKosztow("DK.Klucz"));
    w.Dodaj(WarunekTypuKsiegowego(o));
    w.Dodaj(WarunekSzablonu(szablon));
    return w.w;
}

void TdmDokumentyKsiegowe::WykazKsiegowanOtworz(TQelOpenDataObject& o, const SqlFragment& dodWar)
{
    WykazKsiegowan.Close();
    const std::string order =
        Porzadek(o, "order", "DK.Rok, DK.Miesiac, PK.Dziennik, DK.Data_rej, DK.Klucz, PK.DedaRere, PK.Lp");
    Warunki w;
    w.Dodaj(WarunekWykazKsiegowan(o, 0));
    // The caller's extra condition brings its own values; adding the fragment as a whole keeps
    // them in step with the "?" marks.
    w.Dodaj(dodWar);
    if (const std::int64_t srodek = Liczba(o, "SrodekTrwaly"); srodek > 0)
        w.Dodaj("PK.Srodek = ?", {Variant(srodek)});
    if (w.Puste() && Saved(o).empty())
        return;
    TQelParamList& stan = WykazKsiegowan.GetQelDataSetCustomState();
    // The standing template takes precedence over the panel's. It is copied because CutToken
    // shortens its argument; of a list such as "A;B" only "A" goes into the state.
    std::string szablony = szablonKsiegowan_.empty() ? o.TextOf("DlaSzablonuKonta") : szablonKsiegowan_;
    stan.WriteAsString(S::Sekcja, S::Szablon, Trim(CutToken(szablony, ";")));
    stan.WriteAsBoolean(S::Sekcja, S::Srodek, true);
    // No document has key -1: the cached symbol is forgotten.
    stan.WriteAsInteger(S::Sekcja, S::KluczDokumentu, -1);
    // The column texts can be joined directly because kKolumnyPozycji starts with a comma, and
    // kZlaczeniaPozycji must come before kZlaczeniaDokumentu as it introduces DK.
    OtworzWykaz(WykazKsiegowan, pWykazKsiegowan,
                std::string("SELECT ") + kKolumnyDokumentu + kKolumnyPozycji + " " + kZlaczeniaPozycji +
                    kZlaczeniaDokumentu + " WHERE " + WarunekPodmiotuFinansowego(podmiot_, "DK") +
                    (w.Puste() ? "" : " AND " + w.w.sql) + " ORDER BY " + order,
                w.w.params, Saved(o), o.TextOf("SqlParams"));
}

// Changes the standing template and leaves the list closed, so the caller has to open it again.
// Rows are then sifted one by one through PasujeDoSzablonu. The sums use the template too but are
// not recalculated here.
void TdmDokumentyKsiegowe::WykazuKsiegowanSzablon(const std::string& szablon)
{
    szablonKsiegowan_ = Trim(szablon);
    WykazKsiegowan.Close();
    WykazKsiegowan.SetFiltered(!szablonKsiegowan_.empty());
}

void TdmDokumentyKsiegowe::SumyWykazuKsiegowanOtworz(TQelOpenDataObject& o)
{
    TQelClientDataSet& s = SumyWykazuKsiegowan;
    // Emptied at the start, so a failure below does not leave the sums of an earlier filter on
    // view.
    s.EmptyDataSet();
    const Okres okres(o);
    const bool odStycznia = okres.od > 0 && PierwszyStycznia(okres.od);
    // From 1 January with the opening flag set, mode 0 already contains the opening documents, and
    // counting them again would double them. In every other case they are added separately.
    const bool liczBO = okres.od <= 0 || !(odStycznia && okres.bo);
    // Nothing of the year comes before 1 January, so the earlier turnover is skipped then. For a
    // start on 1 March it is counted; for 1 January with the opening flag both extra parts are
    // zero and Rz equals Bz.
    const bool liczUb = okres.od <= 0 || !odStycznia;
    const std::string saved = Saved(o);
    // Checked once, before the first mode reads anything.
    if (!Trim(saved).empty())
        CheckSqlCondition(saved);
    // One grouped statement per mode; the template list counts a group by
    // its account symbol. With a saved condition the rows go through the
    // condition's filter and are added up here.
    std::map<std::string, std::string> symbole;
    const auto sumy = [&](int tryb) {
        Decimal wn(0, 2), ma(0, 2);
        const SqlFragment w = WarunekWykazKsiegowan(o, tryb);
        const std::string gdzie = " WHERE " + WarunekPodmiotuFinansowego(podmiot_, "DK") +
                                  (Trim(w.sql).empty() ? "" : " AND " + w.sql);
        // The module's one shared query serves each mode in turn, so it is closed before use and
        // again once its rows have been added up.
        TQelClientDataSet& q = query_;
        q.Close();
        // The key holds exactly the three values PasujeDoSzablonu needs, so the template is tested
        // once per group and not once per line.
        std::map<std::tuple<std::string, std::string, std::int64_t>, std::pair<Decimal, Decimal>> grupy;
        const auto dodaj = [&](const std::string& k, const std::string& t, std::int64_t d, const Decimal& a,
                               const Decimal& b) {
            auto& g = grupy[{k, t, d}];
            g.first = Decimal::Sum(g.first, a, 2);
            g.second = Decimal::Sum(g.second, b, 2);
        };
        const auto kwota = [&](const char* pole) {
            // An empty sum counts as 0. The database value arrives as a floating-point number and
            // is brought to two places before adding, so that small binary errors do not pile up.
            const DataSetField& f = q.FieldByName(pole);
            return f.IsNull() ? Decimal(0, 2) : Decimal::FromDouble(f.AsFloat(), 2);
        };
        if (Trim(saved).empty()) {
            // Here the database does the grouping. The result carries the same column names as the
            // line list, so one loop can read either statement.
            q.QuickExecSQL(std::string("SELECT PK.Klucze, PK.TypDotyczy AS PK_TYP_DOTYCZY, PK.Dotyczy AS PK_DOTYCZY, "
                                       "SUM(PK.Winien) AS PK_WINIEN, SUM(PK.Ma) AS PK_MA ") +
                               kZlaczeniaPozycji + kZlaczeniaDokumentu + gdzie +
                               " GROUP BY PK.Klucze, PK.TypDotyczy, PK.Dotyczy",
                           {}, w.params);
        } else {
            if (!kontekst_.OpenWithCondition)
                FunkcjaNiedostepna("lista dokumentów księgowych z zapisanym warunkiem");
            // Here single lines come back, ungrouped, and dodaj gathers them into the same groups.
            kontekst_.OpenWithCondition(q,
                                        std::string("SELECT ") + kKolumnyDokumentu + kKolumnyPozycji + " " +
                                            kZlaczeniaPozycji + kZlaczeniaDokumentu + gdzie,
                                        w.params, saved, o.TextOf("SqlParams"));
        }
        for (q.First(); !q.Eof(); q.Next())
            dodaj(TrimmedText(q, "KLUCZE"), TrimmedText(q, "PK_TYP_DOTYCZY"), FieldInt(q, "PK_DOTYCZY"),
                  kwota("PK_WINIEN"), kwota("PK_MA"));
        q.Close();
        for (const auto& [klucz, para] : grupy) {
            // Groups outside the standing template are left out, as they are in the filtered list.
            if (!PasujeDoSzablonu(std::get<0>(klucz), std::get<1>(klucz), std::get<2>(klucz)))
                continue;
            wn = Decimal::Sum(wn, para.first, 2);
            ma = Decimal::Sum(ma, para.second, 2);
        }
        return std::pair{wn, ma};
    };
    const Decimal zero(0, 2);
    // A part that is not counted enters as zero and still gets its columns filled.
    const auto bo = liczBO ? sumy(1) : std::pair{zero, zero};
    const auto ub = liczUb ? sumy(2) : std::pair{zero, zero};
    const auto bz = sumy(0);
    // The total of the three parts, each side on its own.
    const std::pair rz{Decimal::Sum(Decimal::Sum(bo.first, ub.first, 2), bz.first, 2),
                       Decimal::Sum(Decimal::Sum(bo.second, ub.second, 2), bz.second, 2)};
    s.Append();
    for (const auto& [para, v] : {std::pair{"BO", bo}, std::pair{"Ub", ub}, std::pair{"Bz", bz}, std::pair{"Rz", rz}}) {
        const std::string p = para;
        s.FieldByName(p + "_Wn").SetAsFloat(v.first.ToDouble());
        s.FieldByName(p + "_Ma").SetAsFloat(v.second.ToDouble());
        // Also true when the sides are equal, and then both balances are 0. Otherwise only the
        // larger side shows the difference: 150 against 100 gives _SWn 50 and _SMa 0, while 100
        // against 150 gives 0 and 50.
        const bool maWiecej = !(v.second < v.first);
        s.FieldByName(p + "_SWn").SetAsFloat(maWiecej ? 0 : Decimal::Difference(v.first, v.second, 2).ToDouble());
        s.FieldByName(p + "_SMa").SetAsFloat(maWiecej ? Decimal::Difference(v.second, v.first, 2).ToDouble() : 0);
    }
    // The sums data set ends up with exactly this one row.
    s.Post();
}

void TdmDokumentyKsiegowe::WykazObrotowOtworz(TQelOpenDataObject& o)
{
    WykazObrotow.Close();
    Warunki w;
    const Okres okres(o);
    w.Dodaj(WarunekWykazuDokumentowKsiegowych(o, 0));
    const std::int64_t rokSum = Liczba(o, "WykazDokumentowKsiegowychRokSumMiesiecy");
    const std::int64_t rokObrotow = Liczba(o, "WykazDokumentowKsiegowychRokObrotowISald");
    // The first choice that applies wins: the monthly sums of a year, then a full period, then a
    // year up to a given month.
    if (o.BoolOf("WykazDokumentowKsiegowychSumyMiesiecy") && rokSum > 0) {
        w.Dodaj("PK.Rok = ?", {Variant(rokSum)});
    } else if (okres.Oba()) {
        // The same rule for opening and closing documents as in RokMiesiacOkres.
        if (PierwszyStycznia(okres.od) && !okres.bo)
            w.Dodaj("DK.Miesiac > 0");
        if (OstatniGrudnia(okres.doDnia) && !okres.bz)
            w.Dodaj("DK.Miesiac < 13");
    } else if (rokObrotow > 0) {
        // Cumulative: 2024 with month 3 takes months up to 3, month 0 included. An empty month
        // reads as 0.
        w.Dodaj("PK.Rok = ? AND PK.Miesiac <= ?",
                {Variant(rokObrotow), Variant(Liczba(o, "WykazDokumentowKsiegowychMiesiacObrotowISald"))});
    }
    w.Dodaj(WarunekTypuKsiegowego(o));
    w.Dodaj(WarunekSzablonu(o.TextOf("DlaSzablonuKonta")));
    if (w.Puste() && Saved(o).empty())
        return;
    TQelParamList& stan = WykazObrotow.GetQelDataSetCustomState();
    std::string szablony = o.TextOf("DlaSzablonuKonta");
    stan.WriteAsString(S::Sekcja, S::Szablon, Trim(CutToken(szablony, ";")));
    stan.WriteAsString(S::Sekcja, "KONTOOBROTOW", "");
    // Each selected column that is not summed must also stand here, so a column added to the
    // statement below has to be added in both places. PK.Wlt_kraj is among them, so the Wlt sums
    // are not mixed across its values.
    const char* grupy = "PK.Klucze, PK.Rok, PK.Miesiac, DK.Definicja, DF.Typ, DF.Rodzaj, DF.Podrodzaj, DF.Nazwa, "
                        "DK.Zaklad, ZK.Ident, ZK.Nazwa, DK.Firma, FR.Nazwa, FR.Grupa, FR.Nip, FR.UE_kraj, FR.UE_nip, "
                        "DK.Pacjent, PC.Nazwisko, PC.Imie, PC.Pesel, PK.TypDotyczy, PK.Dotyczy, PK.Wlt_kraj";
    // The order is fixed by account keys, year and month; the panel's "order" is not read for this
    // list.
    OtworzWykaz(WykazObrotow, pWykazObrotow,
                std::string("SELECT PK.Klucze, PK.Rok, PK.Miesiac, DK.Definicja, DF.Typ AS DF_TYP, DF.Rodzaj AS "
                            "DF_RODZAJ, DF.Podrodzaj AS DF_PODRODZAJ, DF.Nazwa AS DF_NAZWA, DK.Zaklad, ZK.Ident AS "
                            "ZK_IDENT, ZK.Nazwa AS ZK_NAZWA, DK.Firma, FR.Nazwa AS FR_NAZWA, FR.Grupa AS FR_GRUPA, "
                            "FR.Nip AS FR_NIP, FR.UE_kraj AS FR_UE_KRAJ, FR.UE_nip AS FR_UE_NIP, DK.Pacjent, "
                            "PC.Nazwisko AS PC_NAZWISKO, PC.Imie AS PC_IMIE, PC.Pesel AS PC_PESEL, PK.TypDotyczy AS "
                            "PK_TYP_DOTYCZY, PK.Dotyczy AS PK_DOTYCZY, PK.Wlt_kraj AS PK_WLT_KRAJ, SUM(PK.Winien) AS "
                            "PK_WINIEN, SUM(PK.Ma) AS PK_MA, SUM(PK.Wlt_winien) AS PK_WLT_WINIEN, SUM(PK.Wlt_ma) AS "
                            "PK_WLT_MA ") +
                    kZlaczeniaPozycji + kZlaczeniaDokumentu + " WHERE " + WarunekPodmiotuFinansowego(podmiot_, "DK") +
                    (w.Puste() ? "" : " AND " + w.w.sql) + " GROUP BY " + grupy + " ORDER BY PK.Klucze, PK.Rok, "
                    "PK.Miesiac",
                w.w.params, Saved(o), o.TextOf("SqlParams"));
}

void TdmDokumentyKsiegowe::WykazPozycjiSaldOtworz(TQelOpenDataObject& o)
{
    WykazPozycjiSald.Close();
    TQelParamList& stan = WykazPozycjiSald.GetQelDataSetCustomState();
    // Starting values for the state, so nothing kept from the rows of an earlier opening carries
    // over.
    stan.WriteAsString(S::Sekcja, "KLUCZE", "???");
    stan.WriteAsString(S::Sekcja, "SALDO", "0");
    const std::string typ = UpperCase(o.TextOf("WykazPozycjiSaldTypDotyczy"));
    // The panel's order is checked even if the type replaces it below, so a forbidden text is
    // refused for every type.
    std::string order = Porzadek(o, "OrderPozycjiSald", "PS.Dotyczy, PS.TypDotyczy, PS.Data_wyst, PS.Symbol, PS.Saldo");
    // With a partner type chosen, the rows are sorted by the partner's name, then by its key,
    // which keeps partners of the same name apart.
    if (typ == "K")
        order = "FR_Nazwa, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst";
    else if (typ == "C")
        order = "P.Nazwisko, P.Imie, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst";
    else if (typ == "P")
        order = "OsobyNazwisko, OsobyImie, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst";
    // Without a date the state is taken as of today; a given date loses its time of day.
    const TDateTime stanNa = o.DateTimeOf("WykazPozycjiSaldStanNa") > 0
                                 ? static_cast<double>(static_cast<std::int64_t>(o.DateTimeOf("WykazPozycjiSaldStanNa")))
                                 : Dzis();
    stan.WriteAsDate(S::Sekcja, S::StanNa, stanNa);
    // The day after, used with "<", takes in the whole last day: for 31 March everything
    // registered before 1 April counts, whatever the hour.
    const Variant poStanie = Variant::FromDateTime(stanNa + 1);
    Warunki w;
    if (const std::int64_t rok = Liczba(o, "WykazPozycjiSaldRok"); rok > 0)
        w.Dodaj("SD.Rok = ?", {Variant(rok)});
    // This condition is always present, so w is never empty. That is why this list has no test for
    // an empty panel and the statement below writes " AND " without asking.
    w.Dodaj("DK.Data_rej < ?", {poStanie});
    if (!typ.empty())
        w.Dodaj("PS.TypDotyczy = ?", {Variant(typ)});
    // The company group is considered only for type K, the type that joins Firmy.
    if (const std::string grupa = o.TextOf("WykazPozycjiSaldGrupaFirm"); typ == "K" && !grupa.empty())
        w.Dodaj("FR.Grupa = ?", {Variant(grupa)});
    if (const std::int64_t dotyczy = Liczba(o, "WykazPozycjiSaldDotyczy"); dotyczy > 0)
        w.Dodaj("PS.Dotyczy = ?", {Variant(dotyczy)});
    if (const std::string klucze = o.TextOf("WykazPozycjiSaldKlucze"); !klucze.empty())
        w.Dodaj("PS.Klucze LIKE ?", {Variant(klucze + "%")});
    // CONTAINING is Firebird's search for a text anywhere in the column, without regard to case;
    // the value is looked for together with its name, as "TypPlatnosci=" and the chosen type.
    if (const std::string platnosc = o.TextOf("WykazPozycjiSaldPlatnosc"); !platnosc.empty())
        w.Dodaj("DK.Dane CONTAINING ?", {Variant("TypPlatnosci=" + platnosc)});
    // What remains of the whole balance on the chosen day: the sum over all its items, not just
    // the current one. It holds one "?", so each use of the text needs the date bound once more.
    const std::string reszta = "(SELECT SUM(P2.Winien - P2.Ma) FROM Pozycje_sald P2 JOIN DokumentyKsiegowe D2 ON "
                               "D2.Klucz = P2.Dokument WHERE P2.Saldo = PS.Saldo AND D2.Data_rej < ?)";
    const std::int64_t rozliczenie = Liczba(o, "WykazPozycjiSaldRozliczenie");
    // Amounts within 0.001 of zero count as settled, so a remainder of 0.01 is still open. Since
    // the test concerns the balance, an open one is listed with its payments too. The confirmation
    // choice asks for open balances even when rozliczenie is 2.
    if (rozliczenie == 1 || Liczba(o, "WykazPozycjiSaldPotwierdzenia") == 1)
        w.Dodaj("(" + reszta + " < -0.001 OR " + reszta + " > 0.001)", {poStanie, poStanie});
    else if (rozliczenie == 2)
        w.Dodaj("(" + reszta + " > -0.001 AND " + reszta + " < 0.001)", {poStanie, poStanie});
    if (o.BoolOf("WykazPozycjiSaldZatwierdzone"))
        w.Dodaj("DK.Zatwierdzil > 0");
    // One matching item is enough to list the items of the balance. The LEFT JOIN keeps an item
    // without a document in play, as it may still match through BZ_Definicja; the definition is
    // bound once for each test.
    if (const std::int64_t definicja = Liczba(o, "WykazPozycjiSaldDotyczyRejestru"); definicja > 0)
        w.Dodaj("EXISTS (SELECT 1 FROM Pozycje_sald P3 LEFT JOIN DokumentyKsiegowe D3 ON D3.Klucz = P3.Dokument "
                "WHERE P3.Saldo = PS.Saldo AND (D3.Definicja = ? OR (P3.BZ_Definicja > 0 AND P3.BZ_Definicja = ?)))",
                {Variant(definicja), Variant(definicja)});
    // Judges a balance by its earliest date, so its items are listed or left out together. With
    // items of 5 March and 20 April, a range from 1 April excludes both. kolumna goes into the
    // text and comes from the two calls below, not from the panel.
    const auto najwczesniej = [&](const char* kolumna, const char* od, const char* doDnia) {
        const TDateTime a = o.DateTimeOf(od), b = o.DateTimeOf(doDnia);
        const std::string wyraz = std::string("(SELECT MIN(P4.") + kolumna +
                                  ") FROM Pozycje_sald P4 WHERE P4.Saldo = PS.Saldo AND P4." + kolumna +
                                  " IS NOT NULL)";
        // Each bound works on its own, so a range may be open at either end.
        if (a > 0)
            w.Dodaj(wyraz + " >= ?", {Variant::FromDateTime(static_cast<double>(static_cast<std::int64_t>(a)))});
        // One day is added so that the last day counts in full.
        if (b > 0)
            w.Dodaj(wyraz + " < ?", {Variant::FromDateTime(static_cast<double>(static_cast<std::int64_t>(b)) + 1)});
    };
    najwczesniej("Data_wyst", "WykazPozycjiSaldWystawioneOd", "WykazPozycjiSaldWystawioneDo");
    najwczesniej("Utworzono", "WykazPozycjiSaldUtworzoneOd", "WykazPozycjiSaldUtworzoneDo");
    // Looks through the lines of every document the balance's items belong to and is met by one
    // whose keys start with the given text.
    if (const std::string przeciw = o.TextOf("WykazPozycjiSaldPrzeciwstawneKlucze"); !przeciw.empty())
        w.Dodaj("EXISTS (SELECT 1 FROM Pozycje_sald P5 JOIN PozDokumentowKsiegowych L5 ON L5.Dokument = P5.Dokument "
                "WHERE P5.Saldo = PS.Saldo AND L5.Klucze LIKE ?)",
                {Variant(przeciw + "%")});
    // Met when at least one document of the balance belongs to the facility, which need not be the
    // document of the listed item.
    if (const std::int64_t zaklad = Liczba(o, "WykazPozycjiSaldZaklad"); zaklad > 0)
        w.Dodaj("EXISTS (SELECT 1 FROM Pozycje_sald P6 JOIN DokumentyKsiegowe D6 ON D6.Klucz = P6.Dokument "
                "WHERE P6.Saldo = PS.Saldo AND D6.Zaklad = ?)",
                {Variant(zaklad)});
    // An inner join for the chosen type drops items whose partner is not found. The others must
    // stay LEFT JOINs: their ON clauses demand a different TypDotyczy, so an inner join would
    // remove every row. Without a type all three are LEFT JOINs.
    const auto zlaczenie = [&](const char* rodzaj) { return typ == rodzaj ? " JOIN " : " LEFT JOIN "; };
    // Pacjenci and Osoby share column names, so those of Osoby get aliases, and the order for type
    // P relies on them. The entity condition is set on PS, the balance item, and not on the
    // document as in the other lists.
    OtworzWykaz(
        WykazPozycjiSald, pWykazPozycjiSald,
        std::string("SELECT PS.*, SD.Nota, SD.Symbol AS SymbolSalda, SD.Rozliczone, SD.Wlt_rozliczone, SD.Odsetki, "
                    "DK.Definicja, DK.Zaklad, DK.Oryginal, DK.Typ, DK.Typ_dokum, DK.Nr_dokum, DK.Opis, DK.Dane, "
                    "P.Nazwisko, P.Imie, P.Pesel, P.AdrKodPocztowy, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, "
                    "P.AdrLokal, O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol "
                    "AS OsobySymbol, FR.Nazwa AS FR_Nazwa, FR.Grupa AS FR_Grupa, FR.Nip AS FR_Nip, FR.UE_kraj AS "
                    "FR_UE_Kraj, FR.UE_nip AS FR_UE_Nip, FR.AdrKodPocztowy AS FR_AdrKodPocztowy, FR.AdrMiejscowosc "
                    "AS FR_AdrMiejscowosc, FR.AdrUlica AS FR_AdrUlica, FR.AdrDom AS FR_AdrDom, FR.AdrLokal AS "
                    "FR_AdrLokal FROM Pozycje_sald PS JOIN Salda SD ON SD.Klucz = PS.Saldo JOIN DokumentyKsiegowe DK "
                    "ON DK.Klucz = PS.Dokument") +
            zlaczenie("K") + "Firmy FR ON PS.TypDotyczy = 'K' AND FR.Klucz = PS.Dotyczy" + zlaczenie("C") +
            "Pacjenci P ON PS.TypDotyczy = 'C' AND P.Klucz = PS.Dotyczy" + zlaczenie("P") +
            "Osoby O ON PS.TypDotyczy = 'P' AND O.Klucz = PS.Dotyczy WHERE " +
            WarunekPodmiotuFinansowego(podmiot_, "PS") + " AND " + w.w.sql + " ORDER BY " + order,
        w.w.params, Saved(o), o.TextOf("SqlParams"));
}

} // namespace qel
