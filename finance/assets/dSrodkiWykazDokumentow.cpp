// The lists of asset documents: one row per document with its first asset
// (WykazDokSrodkow), and one row per item and asset with the item turned
// into movements of that asset (WykazPozDokSrodkow; a transfer is listed for
// the asset it leaves and for the one it enters).
#include "dSrodki.h"

#include "OpisySrodka.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SumySrodka.h"
#include "SymboleDokumentow.h"
#include "WarunkiSrodkow.h"

#include <cctype>
#include <cmath>
#include <map>

namespace qel {

namespace {

// An inner join on year, kind and subkind: a document without a matching definition of type 'T'
// does not appear in either list. The alias DK also serves the filter by definition and the order.
constexpr const char* kDefinicja = "JOIN DefinicjeDokKsiegowych DK ON DK.Rok = D.Rok AND DK.Typ = 'T' AND "
                                   "DK.Rodzaj = D.Typ_naliczenia AND DK.PodRodzaj = D.Typ_dokum ";
// The document's own unit is required, while the source unit and the firm are optional. The same
// table ZAKLADY appears twice, so the names need the aliases ZK and ZP.
constexpr const char* kZakladyDokumentu =
    "JOIN Zaklady ZK ON ZK.Klucz = D.Zaklad LEFT JOIN Zaklady ZP ON ZP.Klucz = D.Zaklad_poch "
    "LEFT JOIN Firmy F ON F.Klucz = D.Firma ";

// Adds a condition with its values in one step, since the question marks are matched to the
// parameters by position. The vector is taken by value so its elements can be moved.
void Dodaj(SqlFragment& w, const std::string& sql, std::vector<Variant> params = {})
{
    w.sql += (w.sql.empty() ? "" : " AND ") + sql;
    for (Variant& v : params)
        w.params.push_back(std::move(v));
}

// A field the data set does not have is passed over silently, so a misspelt name here shows up as
// an empty column, not as an error.
void Ustaw(TQelFields& pola, const std::string& nazwa, const Variant& wartosc)
{
    if (TQelField* f = pola.FindField(nazwa))
        f->SetAsVariant(wartosc);
}

} // namespace

SqlFragment TdmSrodki::WarunkiDokSrodkow(const TQelOpenDataObject& o, bool ATestTypu)
{
    // The conditions use the aliases D and DK alone, which both document lists define. An empty
    // text or a number not above 0 means no restriction on that point.
    SqlFragment w;
    // The document list shows either equipment or fixed assets. The item list passes false and
    // takes both.
    if (ATestTypu)
        Dodaj(w, o.BoolOf("DokWyposazenie") ? "D.TypSrodkow = 'W'" : "D.TypSrodkow = 'S'");
    if (const std::string typ = o.TextOf("DokSrodkowTypNal"); !typ.empty())
        Dodaj(w, "D.Typ_naliczenia = ?", {Variant(typ)});
    if (const std::string numer = o.TextOf("DokSrodkowNrDokum"); !numer.empty())
        Dodaj(w, "D.Nr_dokum LIKE ?", {Variant("%" + numer + "%")});
    if (const std::int64_t definicja = o.IntOf("DokSrodkowDefinicja"); definicja > 0)
        Dodaj(w, "DK.Klucz = ?", {Variant(definicja)});
    if (const std::int64_t rok = o.IntOf("DokSrodkowRok"); rok > 0)
        Dodaj(w, "D.Rok = ?", {Variant(rok)});
    if (const std::int64_t miesiac = o.IntOf("DokSrodkowMiesiac"); miesiac > 0)
        Dodaj(w, "D.Miesiac = ?", {Variant(miesiac)});
    // The range needs the flag and both dates. Its upper bound is the start of the next day, so
    // documents with a time on the last day are included: 45444 to 45473.75 becomes from 45444 to
    // below 45474.
    const TDateTime od = o.DateTimeOf("DokSrodkowDataOd"), do_ = o.DateTimeOf("DokSrodkowDataDo");
    if (o.BoolOf("OkresSrodkow") && od > 0 && do_ > 0)
        Dodaj(w, "D.Data_wyst >= ? AND D.Data_wyst < ?",
              {Variant::FromDateTime(std::floor(od)), Variant::FromDateTime(std::floor(do_) + 1)});
    return w;
}

// The stored columns of a table in their order, read once per module.
const std::vector<std::string>& TdmSrodki::KolumnyTabeli(const std::string& tabela)
{
    // The name must be in upper case, as Firebird stores unquoted names that way. An unknown table
    // gives an empty list, which is cached as well. The reading uses query_, so do not call this
    // while stepping through another result of query_.
    auto it = kolumnyTabel_.find(tabela);
    if (it != kolumnyTabel_.end())
        return it->second;
    std::vector<std::string> kolumny;
    // The system tables pad names with blanks, so they are trimmed before being compared or put
    // into a statement.
    query_.QuickExecSQL("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                        "ORDER BY RDB$FIELD_POSITION",
                        {}, {Variant(tabela)});
    for (query_.First(); !query_.Eof(); query_.Next())
        kolumny.push_back(Trim(query_.Fields(0).AsString()));
    query_.Close();
    return kolumnyTabel_[tabela] = std::move(kolumny);
}

// An order of a document list: columns of the statement's tables under
// their aliases, each optionally descending, joined by commas. Anything else
// is refused.
std::string TdmSrodki::PorzadekDokumentow(const std::string& tekst, const std::map<std::string, std::string>& aliasy)
{
    // The order is rebuilt from checked terms, so nothing else in the caller's text reaches the
    // SQL. With D standing for DOKUMENTYSRODKOW and ZK for ZAKLADY, "d.rok desc, zk.nazwa" becomes
    // "D.ROK DESC, ZK.NAZWA".
    std::string wynik, reszta = tekst;
    for (;;) {
        const std::size_t przecinek = reszta.find(',');
        std::string czlon = UpperCase(Trim(reszta.substr(0, przecinek)));
        std::string kierunek;
        for (const std::string k : {" DESC", " ASC"})
            if (czlon.size() > k.size() && czlon.compare(czlon.size() - k.size(), k.size(), k) == 0) {
                kierunek = k;
                czlon = Trim(czlon.substr(0, czlon.size() - k.size()));
                break;
            }
        // A term without a dot has an empty alias, which neither caller's map contains, so a bare
        // column name is refused.
        const std::size_t kropka = czlon.find('.');
        const std::string alias = kropka == std::string::npos ? "" : czlon.substr(0, kropka);
        const std::string kolumna = czlon.substr(kropka == std::string::npos ? 0 : kropka + 1);
        const auto tabela = aliasy.find(alias);
        bool jest = false;
        // The alias must be known before the column is sought among the real columns of its table.
        // Columns later added to the database thus become sortable without a change here.
        if (tabela != aliasy.end() && srodki::NazwaKolumny(kolumna))
            for (const std::string& k : KolumnyTabeli(tabela->second))
                jest = jest || k == kolumna;
        if (!jest)
            throw Error("Niedozwolony porządek listy : " + tekst);
        wynik += (wynik.empty() ? "" : ", ") + alias + "." + kolumna + kierunek;
        if (przecinek == std::string::npos)
            return wynik;
        reszta = reszta.substr(przecinek + 1);
    }
}

// Opens a list on its statement, narrowed by the caller's saved condition
// ("Sql", "SqlParams") when one is given.
void TdmSrodki::OtworzZWarunkiem(TQelClientDataSet& ds, const SqlFragment& z, const TQelOpenDataObject& o)
{
    // A condition of blanks alone counts as none. With a real one, the context's handler opens the
    // list from the statement, its parameters and the condition's own parameters.
    if (const std::string warunek = o.TextOf("Sql"); !Trim(warunek).empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista z zapisanym warunkiem");
        context_.OpenWithCondition(ds, z.sql, z.params, warunek, o.TextOf("SqlParams"));
        return;
    }
    Otworz(ds, z.sql, z.params);
}

void TdmSrodki::WykazDokSrodkowOtworz(const TQelOpenDataObject& o)
{
    WykazDokSrodkow.Close();
    const std::string dany = Trim(o.TextOf("DokSrodkowOrder"));
    // By default the key follows the date, so that documents of one day keep a fixed order. The
    // aliases in the map have to match those in the statement below.
    const std::string order =
        dany.empty() ? "D.Data_wyst, D.Klucz"
                     : PorzadekDokumentow(dany, {{"D", "DOKUMENTYSRODKOW"}, {"ZK", "ZAKLADY"}, {"ZP", "ZAKLADY"},
                                                 {"F", "FIRMY"}, {"DK", "DEFINICJEDOKKSIEGOWYCH"}});
    SqlFragment w = WarunkiDokSrodkow(o, true);
    if (const std::int64_t zaklad = o.IntOf("DokSrodkowZaklad"); zaklad > 0)
        Dodaj(w, "D.Zaklad = ?", {Variant(zaklad)});
    SqlFragment z;
    // D.* supplies KLUCZ, by which the calculated fields find the document's items. The three
    // names are aliased because each source column is called Nazwa.
    z.sql = std::string("SELECT DK.Klucz AS Definicja, D.*, ZK.Nazwa AS ZK_Nazwa, ZP.Nazwa AS ZP_Nazwa, "
                        "F.Nazwa AS F_Nazwa FROM DokumentySrodkow D ") +
            kDefinicja + kZakladyDokumentu + (w.sql.empty() ? "" : "WHERE " + w.sql + " ") + "ORDER BY " + order;
    z.params = std::move(w.params);
    OtworzZWarunkiem(WykazDokSrodkow, z, o);
}

void TdmSrodki::WykazPozDokSrodkowOtworz(const TQelOpenDataObject& o)
{
    WykazPozDokSrodkow.Close();
    // Each alias of the statement below is mapped to its table in upper case, the form
    // KolumnyTabeli looks up. A join added to the statement must be added here before it can be
    // used for sorting.
    const std::map<std::string, std::string> aliasy{
        {"P", "POZYCJEDOKSRODKOW"}, {"D", "DOKUMENTYSRODKOW"}, {"S", "SRODKITRWALE"}, {"I", "INDEKS"},
        {"ZS", "ZAKLADY"},          {"ZK", "ZAKLADY"},         {"ZP", "ZAKLADY"},     {"F", "FIRMY"},
        {"DK", "DEFINICJEDOKKSIEGOWYCH"}};
    const std::string dany = Trim(o.TextOf("DokSrodkowOrder"));
    const std::string order = dany.empty() ? "D.Data_wyst, D.Klucz, P.Pozycja" : PorzadekDokumentow(dany, aliasy);
    SqlFragment w = WarunkiDokSrodkow(o, false);
    // The asset conditions are appended with their parameters after the document conditions. They
    // are the same ones the asset list uses.
    const SqlFragment srodka = srodki::WarunkiSrodkow(o);
    if (!srodka.sql.empty())
        Dodaj(w, srodka.sql, srodka.params);
    if (const std::int64_t srodek = o.IntOf("SrodekTrwaly"); srodek > 0)
        Dodaj(w, "S.Klucz = ?", {Variant(srodek)});
    // Two different units can be asked for: DokSrodkowZaklad is the document's, ZakladSrodka the
    // asset's. For the latter the key wins over the symbol.
    if (const std::int64_t zaklad = o.IntOf("DokSrodkowZaklad"); zaklad > 0)
        Dodaj(w, "D.Zaklad = ?", {Variant(zaklad)});
    if (const std::int64_t zaklad = o.IntOf("ZakladSrodka"); zaklad > 0)
        Dodaj(w, "ZS.Klucz = ?", {Variant(zaklad)});
    else if (const std::string symbol = o.TextOf("SymbolZakladu"); !symbol.empty())
        Dodaj(w, "ZS.Ident LIKE ?", {Variant("%" + symbol + "%")});
    // The columns of the four tables in order; a repeated name gets "_1",
    // "_2", "_3" by how often it came before.
    std::string kolumny;
    // P and D both have TYP_NALICZENIA: the item's keeps the plain name and the document's becomes
    // TYP_NALICZENIA_1. ObliczWykazPozDokSrodkow reads fields by these names, including KLUCZ_1
    // for the asset, so changing the order of the tables changes what it reads.
    std::map<std::string, int> uzyte;
    for (const auto& [alias, tabela] : {std::pair{"P", "POZYCJEDOKSRODKOW"}, std::pair{"D", "DOKUMENTYSRODKOW"},
                                        std::pair{"S", "SRODKITRWALE"}, std::pair{"I", "INDEKS"}})
        for (const std::string& k : KolumnyTabeli(tabela)) {
            const int n = uzyte[k]++;
            kolumny += std::string(kolumny.empty() ? "" : ", ") + alias + "." + k +
                       (n > 0 ? " AS " + k + "_" + std::to_string(n) : "");
        }
    SqlFragment z;
    // The OR in the item join yields two rows for a transfer, one for each asset it names, and S
    // tells them apart. Both variants of the ZS join keep the same alias, so the conditions and
    // ZS_Nazwa fit either.
    z.sql = "SELECT " + kolumny +
            ", DK.Klucz AS Definicja, ZS.Nazwa AS ZS_Nazwa, ZK.Nazwa AS ZK_Nazwa, ZP.Nazwa AS ZP_Nazwa, "
            "F.Nazwa AS F_Nazwa FROM SrodkiTrwale S JOIN Indeks I ON I.Klucz = S.Srodek "
            "JOIN PozycjeDokSrodkow P ON P.SrodekWEwidencji = S.Klucz OR P.SrodekPrzeniesiony = S.Klucz "
            "JOIN DokumentySrodkow D ON D.Klucz = P.Dokument " +
            kDefinicja +
            (o.BoolOf("JednostkiNadrzedne")
                 ? "JOIN Zaklady ZS ON ZS.Klucz = (SELECT N.Klucz FROM ZAKLADY_NADRZEDNE(S.Zaklad) N) "
                 : "JOIN Zaklady ZS ON ZS.Klucz = S.Zaklad ") +
            kZakladyDokumentu + (w.sql.empty() ? "" : "WHERE " + w.sql + " ") + "ORDER BY " + order;
    z.params = std::move(w.params);
    // The cache of class names is shared with the asset list; clearing it makes this opening read
    // them again.
    klasyfikacje_.clear();
    OtworzZWarunkiem(WykazPozDokSrodkow, z, o);
}

void TdmSrodki::PrzygotujWykazyDokumentow()
{
    // Defines the calculated fields and their handlers for both lists. It has to run before they
    // are used, because Ustaw skips fields that do not exist.
    TQelClientDataSet& d = WykazDokSrodkow;
    for (const auto& [pole, rozmiar] :
         {std::pair{"OpisDokumentu", 30}, std::pair{"Nr_inwent", 30}, std::pair{"NazwaSrodka", 100}})
        d.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    d.OnCalcFields = [this](TQelFields& pola) {
        // A handler set on the module takes precedence over the general function of the same name.
        // The qel:: prefix is needed because the member hides that function inside the class.
        Ustaw(pola, "OpisDokumentu",
              Variant(SymbolDokumentuSrodka ? SymbolDokumentuSrodka(pola) : qel::SymbolDokumentuSrodka(pola)));
        // Runs for each document row and uses calcQuery_, leaving query_ untouched. Ordering by
        // position makes the first record the document's first item.
        calcQuery_.QuickExecSQL("SELECT S.Nr_inwent, I.Nazwa FROM SrodkiTrwale S, Indeks I, PozycjeDokSrodkow P "
                                "WHERE P.Dokument = ? AND S.Klucz = P.SrodekWEwidencji AND I.Klucz = P.Srodek "
                                "ORDER BY P.Pozycja",
                                {}, {Variant(pola.IntOf("KLUCZ"))});
        std::string numer, nazwa;
        // Only the first item is shown and the second is merely tested for: items A-1 and A-2 give
        // "A-1, ...", a single A-1 stays as it is, and a document without items gets empty texts.
        if (!calcQuery_.Eof()) {
            numer = Trim(calcQuery_.Fields(0).AsString());
            nazwa = Trim(calcQuery_.Fields(1).AsString());
            calcQuery_.Next();
            if (!calcQuery_.Eof()) {
                numer += ", ...";
                nazwa += ", ...";
            }
        }
        calcQuery_.Close();
        Ustaw(pola, "Nr_inwent", Variant(numer));
        Ustaw(pola, "NazwaSrodka", Variant(nazwa));
    };

    TQelClientDataSet& p = WykazPozDokSrodkow;
    for (const auto& [pole, rozmiar] :
         {std::pair{"OpisDokumentu", 30}, std::pair{"OpisTypu", 30}, std::pair{"OpisPodTypu", 60},
          std::pair{"OpisRodzaju", 60}, std::pair{"OpisKlasyfikacji", 100}, std::pair{"Uwagi", 4000}})
        p.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    p.AddField("ZmianyIlosci", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    // Each amount exists twice, without a suffix for the first plan and with "1" for the second,
    // matching the suffixes used in the calculation.
    for (const std::string b : {"", "1"})
        for (const char* pole : {"WartoscPozycji", "AmortyzacjaPozycji", "WPrzychodPozycji", "WRozchodPozycji",
                                 "APrzychodPozycji", "ARozchodPozycji"})
            p.AddField(pole + b, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    p.OnCalcFields = [this](TQelFields& pola) { ObliczWykazPozDokSrodkow(pola); };
}

void TdmSrodki::ObliczWykazPozDokSrodkow(TQelFields& pola)
{
    const TQelParamList brak;
    const TQelParamList& slowniki = context_.Params ? *context_.Params : brak;
    Ustaw(pola, "OpisDokumentu",
          Variant(SymbolDokumentuSrodka ? SymbolDokumentuSrodka(pola) : qel::SymbolDokumentuSrodka(pola)));
    const std::string typ = Trim(pola.TextOf("TYP_NALICZENIA"));
    Ustaw(pola, "OpisTypu", Variant(slowniki.ReadAsString("NaliczeniaSrodkow", typ)));
    calcQuery_.QuickExecSQL("SELECT Nazwa FROM DefinicjeDokKsiegowych WHERE typ = 'T' AND rok = ? AND rodzaj = ? "
                            "AND PodRodzaj = ?",
                            {}, {Variant(std::int64_t{rok_}), Variant(typ), Variant(Trim(pola.TextOf("TYP_DOKUM")))});
    // Without a matching definition the text is empty. The query is closed before
    // OpisKlasyfikacjiWiersza, which hands the same calcQuery_ on for its own reading.
    Ustaw(pola, "OpisPodTypu", Variant(calcQuery_.Eof() ? std::string() : Trim(calcQuery_.Fields(0).AsString())));
    calcQuery_.Close();
    const std::string rodzaj = Trim(pola.TextOf("KSIEGOWOSC")), grupa = Trim(pola.TextOf("GRUPA")),
                      sww = Trim(pola.TextOf("SWW"));
    Ustaw(pola, "OpisRodzaju", Variant(srodki::OpisRodzaju(slowniki, rodzaj, grupa)));
    const std::string opisKlasyfikacji = OpisKlasyfikacjiWiersza(rodzaj, grupa, sww);
    Ustaw(pola, "OpisKlasyfikacji", Variant(opisKlasyfikacji));
    // The remarks are not a column of their own but an entry in the parameter text held in DANE.
    TQelParamList dane;
    dane.SetParamText(pola.TextOf("DANE"));
    Ustaw(pola, "Uwagi", Variant(dane.ReadAsMemo("Uwagi", "Uwagi")));

    // The item as movements of the row's asset, in both plans.
    srodki::PozycjaSrodka poz;
    poz.typNaliczenia = typ;
    poz.srodekWEwidencji = static_cast<int>(pola.IntOf("SRODEKWEWIDENCJI"));
    poz.srodekPrzeniesiony = static_cast<int>(pola.IntOf("SRODEKPRZENIESIONY"));
    poz.ilosc = static_cast<int>(pola.IntOf("ILOSC"));
    // Index 0 takes the columns without a suffix and index 1 those ending in "1". The loop further
    // down pairs the same indexes with kPodatkowy and kBilansowy, so the two must agree.
    for (int i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        srodki::KwotyPozycji& k = poz.plany[static_cast<std::size_t>(i)];
        k.wprzychod = FieldDecimal(pola, "WPRZYCHOD" + b);
        k.wrozchod = FieldDecimal(pola, "WROZCHOD" + b);
        k.aprzychod = FieldDecimal(pola, "APRZYCHOD" + b);
        k.arozchod = FieldDecimal(pola, "AROZCHOD" + b);
        k.wkorekta = FieldDecimal(pola, "WKOREKTA" + b);
        k.akorekta = FieldDecimal(pola, "AKOREKTA" + b);
    }
    // The key of the asset this row stands for. A transfer item has the same data in both of its
    // rows, so this key is what lets WartosciPozycji tell the asset left from the one entered.
    const int srodek = static_cast<int>(pola.IntOf("KLUCZ_1"));
    for (int i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        const srodki::WartosciPozycjiWynik w =
            srodki::WartosciPozycji(poz, srodek, i == 0 ? srodki::kPodatkowy : srodki::kBilansowy);
        const Decimal wbo = FieldDecimal(pola, "WBO" + b), abo = FieldDecimal(pola, "ABO" + b);
        // The change in quantity does not depend on the plan, so it is set once, as quantity in
        // less quantity out.
        if (i == 0)
            Ustaw(pola, "ZmianyIlosci", Variant(std::int64_t{w.iloscPrzychod - w.iloscRozchod}));
        const auto kwota = [&](const char* pole, const Decimal& v) { Ustaw(pola, pole + b, Variant(v.ToDouble())); };
        // The opening amount counts as an increase. With 200 at opening, 1000 in and 250 out,
        // WPrzychodPozycji is 1200, WRozchodPozycji 250 and WartoscPozycji 950, so the value
        // equals increase less decrease. Write-offs follow the same rule from ABO.
        kwota("WartoscPozycji", srodki::Odejmij(srodki::Dodaj(wbo, w.wPrzychod), w.wRozchod));
        kwota("AmortyzacjaPozycji", srodki::Odejmij(srodki::Dodaj(abo, w.aPrzychod), w.aRozchod));
        kwota("WPrzychodPozycji", srodki::Dodaj(wbo, w.wPrzychod));
        kwota("WRozchodPozycji", w.wRozchod);
        kwota("APrzychodPozycji", srodki::Dodaj(abo, w.aPrzychod));
        kwota("ARozchodPozycji", w.aRozchod);
    }
}

} // namespace qel
