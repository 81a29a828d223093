// The fixed-asset module's asset list: its statement under the conditions
// object, the state filter at the module's period, and the row calculation
// (descriptions, grouping levels, values and projected write-offs).
#include "dSrodki.h"

#include "OpisySrodka.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "WarunkiSrodkow.h"

#include <cctype>
#include <cmath>
#include <set>

namespace qel {

namespace {

// I.KLUCZ is renamed because S.* brings a KLUCZ of its own. A row's plain KLUCZ is therefore the
// asset's key, which FiltrStanu and the simulation rely on.
constexpr const char* kKolumnyWykazu =
    "SELECT I.KLUCZ AS I_KLUCZ, I.TYP, I.GRUPA, I.SYMBOL, I.NAZWA, I.PRODUCENT, I.OPIS, I.VAT, I.SWW, "
    "S.*, Z.NAZWA AS Z_NAZWA, F.NAZWA AS F_NAZWA, O.NAZWISKO, O.IMIE FROM INDEKS I JOIN SRODKITRWALE S ON "
    "S.SRODEK = I.KLUCZ ";
// Both unit joins use the alias Z, so the conditions, the order and Z_NAZWA work unchanged
// whichever one is put in. Each is an inner join: an asset whose unit is not found drops out of
// the list.
constexpr const char* kZakladWykazu = "JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD ";
constexpr const char* kZakladNadrzedny = "JOIN ZAKLADY Z ON Z.KLUCZ = (SELECT N.KLUCZ FROM ZAKLADY_NADRZEDNE(S.ZAKLAD) N) ";
// Outer joins keep an asset that has no supplier or no responsible person; F_NAZWA, NAZWISKO and
// IMIE are then null.
constexpr const char* kPodmiotyWykazu =
    "LEFT JOIN FIRMY F ON F.KLUCZ = S.DOSTAWCA LEFT JOIN OSOBY O ON O.KLUCZ = S.ODPOWIEDZIALNY ";

// The columns an order of the list may name, by the alias they stand under
// ("" for the list's own names).
const std::set<std::string>& KolumnyAliasu(const std::string& alias, bool zRozliczenia)
{
    // An ORDER BY column cannot be passed as a statement parameter, so its name goes into the SQL
    // text and is first checked against these sets. A column that users should be able to sort by
    // has to be added here too.
    static const std::set<std::string> indeks{"KLUCZ", "TYP", "GRUPA", "SYMBOL", "NAZWA", "PRODUCENT", "OPIS", "VAT",
                                              "SWW"};
    static const std::set<std::string> srodek{
        "KLUCZ",         "SRODEK",        "ZAKLAD",        "NR_INWENT",      "NR_FABRYCZNY", "ROK_PRODUKCJI",
        "DOSTAWCA",      "ODPOWIEDZIALNY", "STAN",         "KSIEGOWOSC",     "ZESTAW",       "PODZIAL",
        "POLOZENIE",     "ILOSC",         "DATA_ZAK",      "DATA_P_UZYTK",   "POWIERZCHNIA", "AMORTYZACJA",
        "AMORTYZACJA1",  "BILANSOWY",     "BILANSOWY1",    "CENNOSC",        "CENNOSC1",     "SEZONOWY",
        "SEZONOWY1",     "POCZ_SEZONU",   "POCZ_SEZONU1",  "DLUGOSC_SEZONU", "DLUGOSC_SEZONU1", "TYP_AMO",
        "TYP_AMO1",      "STAWKA",        "STAWKA1",       "PRZYSPIESZENIE", "PRZYSPIESZENIE1", "PODSTAWA_AMORT",
        "PODSTAWA_AMORT1", "WART_POCZ",   "WART_POCZ1",    "WART_POCZ_ROKU", "WART_POCZ_ROKU1", "WART_BO",
        "WART_BO1",      "AMORT_BO",      "AMORT_BO1",     "WART_BIEZACA",   "WART_BIEZACA1", "AMORT_BIEZACA",
        "AMORT_BIEZACA1"};
    static const std::set<std::string> zaklad{"NAZWA"}, firma{"NAZWA"}, osoba{"NAZWISKO", "IMIE"};
    // Built once, on the first call, from the aliases of the select list plus the asset columns
    // that S.* brings. It must stay below srodek, which it copies.
    static const std::set<std::string> wlasne = [] {
        std::set<std::string> w{"I_KLUCZ", "Z_NAZWA", "F_NAZWA", "NAZWISKO", "IMIE", "TYP", "GRUPA", "SYMBOL",
                                "NAZWA", "PRODUCENT", "OPIS", "VAT", "SWW"};
        w.insert(srodek.begin(), srodek.end());
        return w;
    }();
    static const std::set<std::string> inwentaryzacja{"ROK", "MIESIAC", "NR_DOKUM", "DATA_WYST", "ZAKLAD",
                                                      "TYPSRODKOW"};
    static const std::set<std::string> pozycja{"DOKUMENT", "POZYCJA", "SRODEKWEWIDENCJI", "INNYSRODEK",
                                               "NR_INWENT", "ILOSC", "EWIDENCJA", "WARTOSC", "AMORTYZACJA"};
    static const std::set<std::string> rozliczenie = [] {
        std::set<std::string> w{"I_KLUCZ", "Z_NAZWA", "NAZWISKO", "IMIE", "GRUPA", "SYMBOL", "NAZWA", "PRODUCENT",
                                "OPIS", "SWW", "ROK", "MIESIAC", "NR_DOKUM", "DATA_WYST", "NAZWA_INW",
                                "IN_ZAKLAD", "TYPSRODKOW", "DOKUMENT", "POZYCJA", "SRODEKWEWIDENCJI", "INNYSRODEK",
                                "ILOSC_1", "WARTOSC", "AMORTYZACJA_1", "NR_INWENT_1", "EWIDENCJA"};
        w.insert(srodek.begin(), srodek.end());
        return w;
    }();
    static const std::set<std::string> brak;
    // The settlement knows the aliases ZI, INW and PI but not F. An unknown alias gets the empty
    // set, so no column passes under it. The sets are static because the function returns a
    // reference to one of them.
    if (zRozliczenia)
        return alias == "I" ? indeks
               : alias == "S" ? srodek
               : alias == "Z" || alias == "ZI" ? zaklad
               : alias == "O" ? osoba
               : alias == "INW" ? inwentaryzacja
               : alias == "PI" ? pozycja
               : alias.empty() ? rozliczenie
                               : brak;
    return alias == "I" ? indeks
           : alias == "S" ? srodek
           : alias == "Z" ? zaklad
           : alias == "F" ? firma
           : alias == "O" ? osoba
           : alias.empty() ? wlasne
                           : brak;
}

// The order as the statement takes it: columns of the list, each optionally
// descending, joined by commas; empty when the text is anything else.
std::string PorzadekWykazu(const std::string& tekst, bool zRozliczenia = false)
{
    // The result is put together from checked pieces and never copied whole from the caller's
    // text. For example "s.stawka desc, nazwa" is split at the comma, raised to upper case, and
    // comes back as "S.STAWKA DESC, NAZWA".
    std::string wynik;
    std::string reszta = tekst;
    for (;;) {
        const std::size_t przecinek = reszta.find(',');
        std::string czlon = UpperCase(Trim(reszta.substr(0, przecinek)));
        std::string kierunek;
        for (const char* k : {" DESC", " ASC"}) {
            const std::string ks = k;
            // The strict comparison requires some text before the direction. The leading space in
            // the suffix keeps a column whose name merely ends in these letters from being cut.
            if (czlon.size() > ks.size() && czlon.compare(czlon.size() - ks.size(), ks.size(), ks) == 0) {
                kierunek = ks;
                czlon = Trim(czlon.substr(0, czlon.size() - ks.size()));
                break;
            }
        }
        std::string alias, kolumna = czlon;
        // The split is at the first dot, so in "S.A.B" the column would be "A.B", which is in none
        // of the sets.
        if (const std::size_t kropka = czlon.find('.'); kropka != std::string::npos) {
            alias = czlon.substr(0, kropka);
            kolumna = czlon.substr(kropka + 1);
        }
        // One bad term voids the whole order, even if the terms before it were good. An empty term
        // fails as well, so "NAZWA," with its trailing comma gives an empty result.
        if (!srodki::NazwaKolumny(kolumna) || !KolumnyAliasu(alias, zRozliczenia).count(kolumna))
            return {};
        wynik += (wynik.empty() ? "" : ", ") + (alias.empty() ? "" : alias + ".") + kolumna + kierunek;
        if (przecinek == std::string::npos)
            return wynik;
        reszta = reszta.substr(przecinek + 1);
    }
}

// A field the data set lacks is skipped without an error, so a calculation can serve sets that
// define fewer of the calculated fields.
void Ustaw(TQelFields& pola, const std::string& nazwa, const Variant& wartosc)
{
    if (TQelField* f = pola.FindField(nazwa))
        f->SetAsVariant(wartosc);
}

} // namespace

// The order of the stocktaking settlement: its columns (and those of the
// statement's aliases), each optionally descending; empty otherwise.
std::string TdmSrodki::PorzadekRozliczenia(const std::string& tekst) { return PorzadekWykazu(tekst, true); }

SqlFragment TdmSrodki::ZapytanieWykazuSrodkow(const TQelOpenDataObject& o)
{
    std::string order = "I.NAZWA";
    // A blank order keeps the default by name. A text that is given but not accepted raises an
    // error instead of silently falling back to that default.
    if (const std::string dany = Trim(o.TextOf("SrodkiOrder")); !dany.empty()) {
        order = PorzadekWykazu(dany);
        if (order.empty())
            throw Error("Niedozwolony porządek listy : " + dany);
    }
    SqlFragment warunek = srodki::WarunkiSrodkow(o);
    // Adds a condition together with its values. The question marks are matched by position, so
    // the SQL and the parameters have to grow in the same order.
    const auto dodaj = [&](const std::string& sql, std::vector<Variant> params) {
        warunek.sql += (warunek.sql.empty() ? "" : " AND ") + sql;
        for (Variant& v : params)
            warunek.params.push_back(std::move(v));
    };
    // The unit's key takes precedence, and the symbol is looked at only without a key. Both test
    // Z, so with JednostkiNadrzedne they apply to the superior unit, not to the asset's own.
    if (const std::int64_t zaklad = o.IntOf("ZakladSrodka"); zaklad > 0)
        dodaj("Z.KLUCZ = ?", {Variant(zaklad)});
    else if (const std::string symbol = o.TextOf("SymbolZakladu"); !symbol.empty())
        dodaj("Z.IDENT LIKE ?", {Variant("%" + symbol + "%")});
    // An asset qualifies when either plan has one of these methods. The outer parentheses are
    // needed because AND binds more tightly than OR, and further conditions are joined with AND.
    if (o.BoolOf("Amortyzowane"))
        dodaj("(S.AMORTYZACJA IN ('L', 'D', 'P', 'S') OR S.AMORTYZACJA1 IN ('L', 'D', 'P', 'S'))", {});
    SqlFragment z;
    z.sql = std::string(kKolumnyWykazu) + (o.BoolOf("JednostkiNadrzedne") ? kZakladNadrzedny : kZakladWykazu) +
            kPodmiotyWykazu + (warunek.sql.empty() ? "" : "WHERE " + warunek.sql + " ") + "ORDER BY " + order;
    z.params = std::move(warunek.params);
    return z;
}

void TdmSrodki::OtworzWykaz(const SqlFragment& z, const std::string& warunek, const std::string& parametry)
{
    // The dates are read and the filter installed before the list opens, since FiltrStanu looks
    // each record up in daty_. The cached year-end data and class names are dropped, so each
    // opening starts with fresh ones.
    WykazSrodkow.Close();
    WczytajDatySrodkow();
    koncaRoku_.clear();
    rokKoncaRoku_ = -1;
    klasyfikacje_.clear();
    // The state is read from stanWykazu_ when the filter runs, not copied when the handler is set.
    WykazSrodkow.OnFilterRecord = [this](TQelClientDataSet& ds) { return FiltrStanu(ds, stanWykazu_); };
    WykazSrodkow.SetFiltered(filtrujWykaz_);
    // A saved condition needs the handler from the context, which receives the statement, its
    // parameters and the condition separately. Otherwise() the statement is opened directly.
    if (!Trim(warunek).empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista z zapisanym warunkiem");
        context_.OpenWithCondition(WykazSrodkow, z.sql, z.params, warunek, parametry);
        return;
    }
    Otworz(WykazSrodkow, z.sql, z.params);
}

void TdmSrodki::WykazSrodkowOtworz(const TQelOpenDataObject& o)
{
    // The list is closed before the statement is built, so a refused order leaves it closed rather
    // than showing the previous rows. The index is set while the list is still closed.
    WykazSrodkow.Close();
    const SqlFragment z = ZapytanieWykazuSrodkow(o);
    WykazSrodkow.SetIndexFieldNames(o.TextOf("IndexFieldNames"));
    OtworzWykaz(z, o.TextOf("Sql"), o.TextOf("SqlParams"));
}

void TdmSrodki::WykazSrodkowZestawu(std::int64_t AZestaw)
{
    // No saved condition is passed, but the state filter last set by WykazSrodkowWgStanu still
    // applies, so assets of the set can be hidden by it.
    OtworzWykaz({std::string(kKolumnyWykazu) + kZakladWykazu + kPodmiotyWykazu +
                     "WHERE S.ZESTAW = ? ORDER BY I.NAZWA",
                 {Variant(AZestaw)}},
                {}, {});
}

void TdmSrodki::WykazSrodkowSrodekTrwaly(std::int64_t AKlucz)
{
    // The state filter applies here too: with filtering on, the list can come out empty although
    // the asset exists.
    OtworzWykaz({std::string(kKolumnyWykazu) + kZakladWykazu + kPodmiotyWykazu +
                     "WHERE S.KLUCZ = ? ORDER BY I.NAZWA",
                 {Variant(AKlucz)}},
                {}, {});
}

void TdmSrodki::WykazSrodkowWgStanu(const std::string& AStan, bool AFiltrujZawsze)
{
    // This only closes the list and stores the choice; the filter is switched when OtworzWykaz
    // runs, so call it before opening. An empty state with AFiltrujZawsze set still filters, by
    // the empty-state rule in FiltrStanu.
    WykazSrodkow.Close();
    stanWykazu_ = Trim(AStan);
    filtrujWykaz_ = AFiltrujZawsze || !stanWykazu_.empty();
}

// The dates the state filter needs, of every record with such items, by one
// statement.
void TdmSrodki::WczytajDatySrodkow()
{
    daty_.clear();
    // Grouping also by SRODEKPRZENIESIONY can give several rows for one asset and type, which is
    // why the loop below merges dates instead of assigning them.
    query_.QuickExecSQL("SELECT P.TYP_NALICZENIA, P.SRODEKWEWIDENCJI, P.SRODEKPRZENIESIONY, MIN(D.DATA_WYST) AS OD, "
                        "MAX(D.DATA_WYST) AS DO FROM POZYCJEDOKSRODKOW P JOIN DOKUMENTYSRODKOW D ON D.KLUCZ = "
                        "P.DOKUMENT WHERE P.TYP_NALICZENIA IN ('P', '-', 'U') GROUP BY 1, 2, 3",
                        {}, {});
    // Keeps the earliest date, with 0 meaning none yet: 0, then 45000, then 44800 ends at 44800. A
    // new date of 0 is ignored, or it would pass for the earliest.
    const auto wczesniej = [](TDateTime& d, TDateTime nowa) {
        if (nowa > 0 && (d == 0 || nowa < d))
            d = nowa;
    };
    for (query_.First(); !query_.Eof(); query_.Next()) {
        const std::string typ = TrimmedText(query_, "TYP_NALICZENIA");
        if (typ == "P")
            wczesniej(daty_[FieldInt(query_, "SRODEKWEWIDENCJI")].przyjecie, FieldDate(query_, "OD"));
        else if (typ == "-" && FieldInt(query_, "SRODEKPRZENIESIONY") > 0)
            wczesniej(daty_[FieldInt(query_, "SRODEKPRZENIESIONY")].przeniesienie, FieldDate(query_, "OD"));
        else if (typ == "U") {
            // For liquidation the latest date counts, hence MAX in the query and max here.
            TDateTime& d = daty_[FieldInt(query_, "SRODEKWEWIDENCJI")].likwidacja;
            d = std::max(d, FieldDate(query_, "DO"));
        }
    }
    query_.Close();
}

bool TdmSrodki::FiltrStanu(TQelClientDataSet& ds, const std::string& stanFiltru)
{
    const TDateTime koniec = PeriodLastDay(rok_, miesiac_);
    const TDateTime poczatekRoku = PeriodFirstDay(rok_, 1);
    DatySrodka d;
    if (const auto it = daty_.find(FieldInt(ds, "KLUCZ")); it != daty_.end())
        d = it->second;
    // The acceptance date comes first and the transfer date stands in for it. An asset with
    // neither is not held back by the test below. The time of day is cut off so that an acceptance
    // on the period's last day still belongs to the period.
    const TDateTime przyjecie = d.przyjecie > 0 ? d.przyjecie : d.przeniesienie;
    if (przyjecie > 0 && std::floor(przyjecie) > koniec)
        return false;
    const std::string stan = TrimmedText(ds, "STAN");
    // A liquidation date counts only while the state is "L". It is 0 for other states and also for
    // an "L" asset without a liquidation item.
    const TDateTime likwidacja = stan == "L" ? std::floor(d.likwidacja) : 0;
    // Assets liquidated in the module's year or later stay listed. For a period in June 2024, one
    // liquidated on 15 March 2024 remains and one from December 2023 does not.
    if (stanFiltru.empty())
        return stan == "C" || (stan == "L" && likwidacja >= poczatekRoku);
    if (stanFiltru == "CN")
        return stan == "C" || stan == "N" || (stan == "L" && likwidacja >= poczatekRoku);
    if (stanFiltru == "N")
        return stan == "N";
    // An asset now liquidated still counts as "C" if that happened after the period's end; the
    // last return is the counterpart for "L". A date of 0 falls to that last one.
    if (stanFiltru == "C")
        return stan == "C" || likwidacja > koniec;
    // Any other filter text also ends here and is treated as a request for liquidated assets.
    return stan == "L" && likwidacja <= koniec;
}

// The class name of a list row: for kind "0" that of its group and KŚT
// symbol (read once per opening), "..." without a symbol; empty otherwise.
std::string TdmSrodki::OpisKlasyfikacjiWiersza(const std::string& rodzaj, const std::string& grupa,
                                               const std::string& sww)
{
    if (rodzaj != "0")
        return {};
    if (sww.empty())
        return "...";
    // The line break keeps the two parts apart: without it group "1" with symbol "23" and group
    // "12" with symbol "3" would share one entry.
    const std::string klucz = grupa + '\n' + sww;
    const auto it = klasyfikacje_.find(klucz);
    return it != klasyfikacje_.end() ? it->second
                                     : klasyfikacje_[klucz] = srodki::OpisKlasyfikacji(calcQuery_, rodzaj, grupa, sww);
}

void TdmSrodki::ObliczWykazSrodkow(TQelFields& pola)
{
    const TQelParamList brak;
    // Without context parameters an empty local list stands in, so the lookups below need no null
    // test.
    const TQelParamList& slowniki = context_.Params ? *context_.Params : brak;
    const std::string stan = Trim(pola.TextOf("STAN"));
    Ustaw(pola, "OpisStanu", Variant(stan.empty() ? std::string() : slowniki.ReadAsString("StanSrodka", stan)));
    // Gross value of one plan: opening value plus current value, where a missing field counts as
    // 0. The suffix picks the plan, "" or "1". Adding as amounts avoids binary rounding: 1000.10
    // and 200.20 give 1200.30.
    const auto brutto = [&](const std::string& b) {
        const TQelField* bo = pola.FindField("WART_BO" + b);
        const TQelField* bz = pola.FindField("WART_BIEZACA" + b);
        return srodki::Dodaj(srodki::Kwota(bo ? bo->AsFloat() : 0), srodki::Kwota(bz ? bz->AsFloat() : 0)).ToDouble();
    };
    Ustaw(pola, "Brutto", Variant(brutto("")));
    Ustaw(pola, "Brutto1", Variant(brutto("1")));
    Ustaw(pola, "OpisSrodka", Variant(Trim(pola.TextOf("NAZWA")) + ", nr_inwent. " + Trim(pola.TextOf("NR_INWENT"))));
    const std::string rodzaj = Trim(pola.TextOf("KSIEGOWOSC"));
    const std::string grupa = Trim(pola.TextOf("GRUPA"));
    const std::string sww = Trim(pola.TextOf("SWW"));
    const std::string opisRodzaju = srodki::OpisRodzaju(slowniki, rodzaj, grupa);
    Ustaw(pola, "OpisRodzaju", Variant(opisRodzaju));
    const std::string opisKlasyfikacji = OpisKlasyfikacjiWiersza(rodzaj, grupa, sww);
    Ustaw(pola, "OpisKlasyfikacji", Variant(opisKlasyfikacji));
    TQelParamList* stanWyliczen = pola.QelDataSetCustomState();
    const int grupowanie = stanWyliczen ? stanWyliczen->ReadAsInteger("CALCULATE", "GRUPOWANIE", 0) : 0;
    const std::string wgRodzaju = pola.TextOf("GRUPA") + " " + opisRodzaju;
    const std::string zaklad = Trim(pola.TextOf("Z_NAZWA"));
    // Rows are the grouping modes, columns the outer and inner level: 1 is unit then kind, 2 kind
    // then unit, 3 kind then classification.
    const std::string poziomy[4][2] = {{"", ""},
                                       {zaklad, wgRodzaju},
                                       {wgRodzaju, zaklad},
                                       {wgRodzaju, sww + " " + opisKlasyfikacji}};
    // A value outside 1 to 3, say 7, becomes mode 0 with empty levels, which also keeps the index
    // inside the array.
    const int g = grupowanie >= 1 && grupowanie <= 3 ? grupowanie : 0;
    Ustaw(pola, "Poziom1", Variant(poziomy[g][0]));
    Ustaw(pola, "Poziom2", Variant(poziomy[g][1]));
    // The table has to be opened before the sums, because the loop over the months writes straight
    // into its fields.
    if (LiczenieTabeli)
        TabelaDlaSrodkaOtwarcie();
    if (stanWyliczen && stanWyliczen->ReadAsBoolean("CALCULATE", "SUMY", false)) {
        const srodki::SumySrodkaWynik w = ObliczWartosci(pola, 8, true);
        for (int i = 0; i < 2; ++i) {
            const std::string b = i == 0 ? "" : "1";
            const srodki::SumyPlanu& p = w.plany[static_cast<std::size_t>(i)];
            // The value is reported only when nothing is left to write off: 5000 against 5000
            // gives 5000, while 5000 against 4999.99 gives 0.
            const bool calkowite = srodki::Odejmij(p.wartOgolem, p.amortOgolem).IsZero();
            Ustaw(pola, "Amort_calkowite" + b, Variant(calkowite ? p.wartOgolem.ToDouble() : 0.0));
            // The documented write-offs of the year's months.
            if (LiczenieTabeli)
                for (int m = 1; m <= 12; ++m)
                    Tabela.FieldByName((i == 0 ? "U" : "U1_") + std::to_string(m))
                        .SetAsFloat(p.miesiace[static_cast<std::size_t>(m - 1)].ToDouble());
        }
    }
    if (!LiczenieTabeli)
        return;
    // The row's values into the table, then the months still to come.
    for (const TQelFieldDef& def : Tabela.FieldDefs())
        if (const TQelField* f = pola.FindField(def.Name))
            Tabela.FieldByName(def.Name).SetValue(f->Value());
    // Both forecasts start at 0 for each asset and go from the simulation to the saving step, so
    // these two calls must stay in this order.
    double prognoza = 0, prognoza1 = 0;
    TabelaDlaSrodkaSymulacja(pola.IntOf("KLUCZ"), prognoza, prognoza1, static_cast<int>(pola.IntOf("mc_ost_naliczenia")),
                             static_cast<int>(pola.IntOf("mc_ost_naliczenia1")));
    TabelaDlaSrodkaZapis(prognoza, prognoza1);
}

} // namespace qel
