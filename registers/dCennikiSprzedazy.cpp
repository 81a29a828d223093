/*
 * Opens, edits and saves price lists, their items and components, firm prices, patient packages
 * and commission or promotion rules. The constructor gives each database dataset its own provider
 * and hangs checks and calculated fields on its events; a save normally goes through Zapisz, where
 * Post runs the check and the update is then applied in a transaction. Scrolling a master dataset
 * reopens its details. query_ serves direct statements and counts, calcQuery_ the calculated
 * fields, so neither may be held open across a call that uses it. Promotion rules and contracts
 * are cached by day until ZapomnijPromocje drops them.
 */
#include "dCennikiSprzedazy.h"

#include "CenyUslug.h"
#include "PodmiotyNazwy.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelPodmioty.h"
#include "QelPolaRekordu.h"
#include "QelSalda.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterSupport.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace {

constexpr const char* kCennikiSql = "SELECT * FROM CennikiSprzedazy";
constexpr const char* kCenySql = "SELECT CS.* FROM CenySprzedazy CS";

// The price item rows the module lists and the orders they may take.
const std::vector<std::string> kPorzadkiCen = {"CS.Ident, CS.Nazwa", "CS.Nazwa, CS.Ident", "CS.Nazwa", "CS.Ident",
                                               "CS.Klucz", "CS.Cena, CS.Nazwa"};

// A date of 0 becomes an empty parameter. In SQL a comparison with NULL is not true, so a validity
// test such as DATA_POCZ <= ? then matches no row instead of matching day zero.
Variant DzienSql(TDateTime d) { return d == 0 ? Variant() : Variant::FromDateTime(DateOf(d)); }

// A field that is missing from the request and one that is null both read as 0, so callers may
// leave conditions out. Dzien below treats dates in the same way and also cuts off the time.
double Rzeczywista(const TQelOpenDataObject& o, const char* pole)
{
    const TQelOpenDataField* f = o.FindField(pole);
    return f && !f->Value().IsNull() ? f->AsFloat() : 0;
}
TDateTime Dzien(const TQelOpenDataObject& o, const char* pole)
{
    const TQelOpenDataField* f = o.FindField(pole);
    return f && !f->Value().IsNull() ? DateOf(f->AsDateTime()) : 0;
}

// Brings the amount to the common price scale; NULL becomes a zero of that scale, so a caller that
// must tell "no price" from 0 has to test for the row or for NULL itself.
Decimal Kwota(const DataSetField& f) { return f.IsNull() ? Decimal(0, kSkalaCeny) : f.Value().AsDecimal(kSkalaCeny); }

} // namespace

bool TdmCennikiSprzedazy::SaCennikiTypu(TdmSystem& system, const std::string& typ)
{
    // Asks for one key only, since the answer depends on whether a row exists and not on how many
    // there are.
    ScopedProvider q(system);
    const auto wynik = q->Open("SELECT FIRST 1 KLUCZ FROM CENNIKISPRZEDAZY WHERE TYP = ?", {Variant(typ)});
    return !wynik.Rows.empty();
}

// Puts a backslash before the LIKE wildcards and before the backslash itself: "A_1" becomes "A\_1"
// and matches only that text. The statement using the pattern must declare ESCAPE '\'.
std::string EscapeLike(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

// Reads a package list such as "|AB|;|C|" into AB and C. The first and the last character of each
// trimmed item are cut off whatever they are, so "|AB|" gives the two characters from position 1.
// An item of one character, or "||", leaves nothing and is skipped.
std::vector<std::string> IdentyfikatoryPakietow(const std::string& pakiety)
{
    std::vector<std::string> out;
    for (const std::string& item : SplitString(pakiety, ";")) {
        std::string t = Trim(item);
        if (t.size() >= 2)
            t = t.substr(1, t.size() - 2);
        else
            t.clear();
        t = Trim(t);
        if (!t.empty())
            out.push_back(t);
    }
    return out;
}

const std::vector<std::string>& TdmCennikiSprzedazy::PorzadkiCen() { return kPorzadkiCen; }

// The look-ups of the current price and of the promotion rule, answered by
// the module's calculation query.
class TdmCennikiSprzedazy::Zrodlo : public ZrodloBiezacejCeny, public ZrodloPromocji {
public:
    // Holds references only and is made on the stack for one calculation. The query dataset passed
    // in is filled and closed by the methods below, so the caller must not be reading from it
    // meanwhile.
    Zrodlo(TdmCennikiSprzedazy& dm, TQelClientDataSet& q) : dm_(dm), q_(q) {}

    std::string ProcentVatTekst(int Rok, const std::string& Vat) override
    {
        std::string tekst;
        qel::ProcentVatTekst(dm_.ProgramParams, Rok, Vat, tekst);
        return tekst;
    }
    std::optional<Decimal> CenaFirmowa(std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data,
                                       const std::string& Pakiet) override
    {
        return dm_.CenaFirmowaNaDzien(q_, CenaSprzedazy, Firma, Data, Pakiet);
    }
    std::optional<Decimal> CenaProcedury(std::int64_t CenaSprzedazy) override
    {
        // Takes the price of the procedure with the lowest component key when an item has several
        // of type 'R'. No such component, or a procedure whose price is NULL, gives no value,
        // which differs from a price of 0.
        const Variant v = dm_.Wartosc(q_,
                                      "SELECT FIRST 1 P.CENA AS WYNIK FROM SKLADNIKICEN SC JOIN PROCEDURY P ON "
                                      "P.KLUCZ = SC.SKLADNIK WHERE SC.CENASPRZEDAZY = ? AND SC.TYP = 'R' "
                                      "ORDER BY SC.SKLADNIK",
                                      {Variant(CenaSprzedazy)});
        if (v.IsNull())
            return std::nullopt;
        return v.AsDecimal(kSkalaCeny);
    }
    Decimal Promocja(std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data, const Decimal& Cena) override
    {
        // The qel:: prefix is needed to reach the free function, and this object goes in as the
        // source of rules, contracts and prices that the function asks for.
        return qel::CenaPromocyjna(*this, CenaSprzedazy, Firma, Data, Cena);
    }

    std::vector<RegulaPromocji> RegulyPromocji(TDateTime Data) override
    {
        // The price list asks for the rules once per calculated row, so the rules of a day are
        // read once and kept in the module. An empty result is kept too, which spares a query per
        // row on days without promotions.
        auto znane = dm_.regulyDnia_.find(Data);
        if (znane != dm_.regulyDnia_.end())
            return znane->second;
        std::vector<RegulaPromocji> out;
        // Both ends of the validity period count, and a NULL DATA_DO means no end. The order puts
        // "1" before "2" in DLAZAKLADU and SADNI; PrzedZapisemProwizji writes "1" where a unit or
        // weekdays are given, so the narrower rules come first within one DOTYCZY.
        q_.QuickExecSQL("SELECT P.KLUCZ, P.DOTYCZY, P.FIRMA, P.DLAZAKLADU, P.SADNI, P.DNITYGODNIA, P.PROCENT "
                        "FROM PROWIZJE P JOIN GRUPYPROWIZYJNE G ON G.KLUCZ = P.GRUPA "
                        "WHERE G.TYP = 'P' AND P.DATA_OD <= ? AND (P.DATA_DO IS NULL OR P.DATA_DO >= ?) "
                        "ORDER BY P.DOTYCZY, P.DLAZAKLADU, P.SADNI, P.KLUCZ",
                        {}, {DzienSql(Data), DzienSql(Data)});
        for (q_.First(); !q_.Eof(); q_.Next()) {
            RegulaPromocji r;
            r.Klucz = q_.FieldByName("KLUCZ").AsInteger();
            r.Dotyczy = TrimmedText(q_, "DOTYCZY");
            r.Firma = q_.FieldByName("FIRMA").AsInteger();
            r.DlaZakladu = TrimmedText(q_, "DLAZAKLADU");
            r.SaDni = TrimmedText(q_, "SADNI");
            r.DniTygodnia = TrimmedText(q_, "DNITYGODNIA");
            r.Procent = Kwota(q_.FieldByName("PROCENT"));
            out.push_back(std::move(r));
        }
        q_.Close();
        dm_.regulyDnia_[Data] = out;
        return out;
    }
    // Returns whether the firm has a contract on the day. Umowa and Wersja are set only when it
    // does, so a caller must look at the result before using them.
    bool UmowaFirmy(std::int64_t Firma, TDateTime Data, std::int64_t& Umowa, std::int64_t& Wersja) override
    {
        auto znana = dm_.umowyDnia_.find({Firma, Data});
        if (znana != dm_.umowyDnia_.end()) {
            if (znana->second)
                std::tie(Umowa, Wersja) = *znana->second;
            return znana->second.has_value();
        }
        // The contract the visit prices take too (CenyUslug.h).
        ZapytaniaCen z(static_cast<TQelSqlProvider*>(q_.Provider()));
        // Without a date no contract is looked for. "No contract" is stored in the cache as an
        // empty optional just like a found one, so firms without contracts are not asked about
        // again for each row.
        const auto umowa = Data == 0 ? std::nullopt : UmowaFirmyNaDzien(Firma, Data, &z);
        const bool jest = umowa.has_value();
        if (jest)
            std::tie(Umowa, Wersja) = *umowa;
        dm_.umowyDnia_[{Firma, Data}] =
            jest ? std::optional<std::pair<std::int64_t, std::int64_t>>({Umowa, Wersja}) : std::nullopt;
        return jest;
    }
    std::optional<Decimal> CenaPozycjiPromocji(std::int64_t Regula, std::int64_t CenaSprzedazy) override
    {
        // A row that exists with a NULL price gives 0 through Kwota, while a missing row gives no
        // value; the promotion calculation receives these as two different answers.
        q_.QuickExecSQL("SELECT CENA FROM POZYCJEPROWIZJI WHERE PROWIZJA = ? AND CENASPRZEDAZY = ?", {},
                        {Variant(Regula), Variant(CenaSprzedazy)});
        std::optional<Decimal> out;
        if (!q_.IsEmpty())
            out = Kwota(q_.FieldByName("CENA"));
        q_.Close();
        return out;
    }
    std::optional<Decimal> CenaWUmowie(std::int64_t Umowa, std::int64_t Wersja, std::int64_t CenaSprzedazy) override
    {
        // An item may have several prices in one contract version, one per package; ordering by
        // PAKIET makes the choice repeatable.
        const Variant v = dm_.Wartosc(q_,
                                      "SELECT FIRST 1 CENA AS WYNIK FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ? "
                                      "AND CENASPRZEDAZY = ? ORDER BY PAKIET",
                                      {Variant(Umowa), Variant(Wersja), Variant(CenaSprzedazy)});
        if (v.IsNull())
            return std::nullopt;
        return v.AsDecimal(kSkalaCeny);
    }

private:
    TdmCennikiSprzedazy& dm_;
    TQelClientDataSet& q_;
};

// Prepares the datasets without opening a database table: providers first, then names and tables,
// calculated fields and event handlers. The in-memory list of price kinds is the one dataset that
// is filled here.
TdmCennikiSprzedazy::TdmCennikiSprzedazy(TdmSystem& system, const TQelParamList& programParams,
                                         const std::string& dateFormat)
    : ProgramParams(programParams), system_(system), dateFormat_(dateFormat)
{
    ProwizjeNaDzien = Today();
    TQelClientDataSet* all[] = {&CennikiSprzedazy, &CenySprzedazy,   &SkladnikiCen,    &JednostkiWykonujace,
                                &OsobyWykonujace,  &PakietyPacjentow, &WykazCenFirmowych, &CenyFirmowe,
                                &GrupyProwizyjne,  &Prowizje,        &PozycjeProwizji, &query_,
                                &calcQuery_};
    // An exception leaving a constructor does not run the class's destructor, so the providers
    // taken so far are detached from the datasets and handed back here.
    try {
        for (TQelClientDataSet* ds : all) {
            // The providers are kept in the order of the array, so the last one belongs to
            // calcQuery_. NowaWersjaCenFirmowych borrows it through providers_.back(); a dataset
            // added at the end of the array would break that.
            providers_.push_back(system_.NewProvider());
            ds->SetProvider(providers_.back());
            ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        }
    } catch (...) {
        for (TQelClientDataSet* ds : all)
            ds->SetProvider(nullptr);
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    query_.Name = "CennikiZapytanie";
    calcQuery_.Name = "CennikiObliczenia";
    // Common settings of the table datasets. The two query datasets are left out, since they are
    // only read from or used to run statements.
    auto nazwij = [](TQelClientDataSet& ds, const char* nazwa, const char* tabela) {
        ds.Name = nazwa;
        ds.TableName = tabela;
        ds.SaveUserDataOnChanges = true;
        ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    };
    nazwij(CennikiSprzedazy, "CennikiSprzedazy", "CennikiSprzedazy");
    // Must follow the call above, because nazwij sets the other calculation mode.
    CennikiSprzedazy.QelCalcMode = TQelCalcMode::qelcmOnDataSet;
    nazwij(CenySprzedazy, "CenySprzedazy", "CenySprzedazy");
    nazwij(SkladnikiCen, "SkladnikiCen", "SkladnikiCen");
    nazwij(JednostkiWykonujace, "JednostkiWykonujace", "JednostkiWykonujace");
    nazwij(OsobyWykonujace, "OsobyWykonujace", "OsobyWykonujace");
    nazwij(PakietyPacjentow, "PakietyPacjentow", "PakietyPacjentow");
    nazwij(WykazCenFirmowych, "WykazCenFirmowych", "CenyFirmowe");
    nazwij(CenyFirmowe, "CenyFirmowe", "CenyFirmowe");
    nazwij(GrupyProwizyjne, "GrupyProwizyjne", "GrupyProwizyjne");
    nazwij(Prowizje, "Prowizje", "Prowizje");
    nazwij(PozycjeProwizji, "PozycjeProwizji", "PozycjeProwizji");
    // Blanks of the package columns are meaningful (" " is no package).
    CenyFirmowe.DisableStringTrim = true;

    // Price lists.
    CennikiSprzedazy.AddField("OpisRodzaju", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    CennikiSprzedazy.AddField("OpisZakladu", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    CennikiSprzedazy.SetQelCalcDependency({"OpisRodzaju=TYP", "OpisZakladu=ZAKLAD"});
    // Calculated fields ask through calcQuery_, here and in the handlers below. They can run while
    // a method is still reading rows from query_, and sharing it would replace that result
    // halfway.
    CennikiSprzedazy.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("OpisRodzaju").SetAsString(Slownik("TypyCennikow", Trim(f.TextOf("TYP"))));
        f.FieldByName("OpisZakladu").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "M", f.IntOf("ZAKLAD")));
    };
    CennikiSprzedazy.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemCennika(ds); };
    // Runs before the row leaves the dataset, so a price list that still has items stays where it
    // is and nothing reaches the database.
    CennikiSprzedazy.BeforeDelete = [this](TQelClientDataSet& ds) {
        if (Licznik("SELECT COUNT(*) AS WYNIK FROM CENYSPRZEDAZY WHERE CENNIK = ?",
                    {Variant(ds.FieldByName("KLUCZ").AsInteger())}) > 0)
            throw Error("Cennik nie jest pusty");
    };

    // Price items.
    CenySprzedazy.AddField("OpisVat", TFieldType::ftString, 5, TFieldKind::fkCalculated);
    CenySprzedazy.AddField("BiezacaCena", TFieldType::ftBCD, kSkalaCeny, TFieldKind::fkCalculated);
    CenySprzedazy.AddField("Firmowe", TFieldType::ftString, 3, TFieldKind::fkCalculated);
    CenySprzedazy.AddField("DlaUrzeduOpis", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    CenySprzedazy.FieldDefByName("BiezacaCena").DisplayFormat = "### ### ##0.00###";
    CenySprzedazy.SetQelCalcDependency({"OpisVat=VAT", "BiezacaCena=CENA"});
    CenySprzedazy.OnCalcFields = [this](TQelFields& f) { ObliczCene(f); };
    // The name is upper-cased on this side and the searched words by FiltrujCene; FNazwaFiltruCeny
    // must therefore be set in capitals or lower-case input would find nothing.
    CenySprzedazy.OnFilterRecord = [this](TQelClientDataSet& ds) {
        return ContainsAllWords(FNazwaFiltruCeny, UpperCase(ds.FieldByName("NAZWA").AsString()));
    };
    // RODZAJ and TELEDZIALANIE come from the query and not from AddField, so their change handlers
    // are attached each time the dataset has been opened.
    CenySprzedazy.AfterOpen = [this](TQelClientDataSet& ds) {
        if (DataSetField* f = ds.FindField("CENA"))
            ds.FieldDefByName(f->FieldName()).DisplayFormat = "### ### ##0.00###";
        ds.FieldByName("RODZAJ").SetOnChange([this](DataSetField& f) { ZmianaRodzaju(f); });
        ds.FieldByName("TELEDZIALANIE").SetOnChange([this](DataSetField& f) { ZmianaTeledzialania(f); });
    };
    CenySprzedazy.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemCeny(ds); };
    CenySprzedazy.BeforeDelete = [this](TQelClientDataSet& ds) { PrzedUsunieciemCeny(ds); };

    // Price kinds, in memory from the program parameters.
    RodzajeCen.Name = "RodzajeCen";
    RodzajeCen.AddField("Ident", TFieldType::ftString, 3);
    RodzajeCen.AddField("Nazwa", TFieldType::ftString, 25);
    RodzajeCen.AddField("Marza", TFieldType::ftFloat);
    RodzajeCen.CreateDataSet();
    {
        // Blank parameter lines are dropped so that they do not become nameless price kinds.
        // Merging the change log makes the loaded rows the starting state rather than pending
        // insertions.
        std::vector<std::string> linie;
        if (const ParamSection* s = ProgramParams.FindSection("RodzajeCen"))
            for (const std::string& l : s->Lines())
                if (!Trim(l).empty())
                    linie.push_back(l);
        RodzajeCen.LoadFromStrings(linie);
        RodzajeCen.MergeChangeLog();
    }

    // Components.
    SkladnikiCen.AddField("NazwaSkladnika", TFieldType::ftString, 100, TFieldKind::fkInternalCalc);
    SkladnikiCen.AddField("SymbolProc", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    SkladnikiCen.OnCalcFields = [this](TQelFields& f) { ObliczSkladnik(f); };

    // Firm prices.
    WykazCenFirmowych.AddField("OpisJM", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    WykazCenFirmowych.AddField("OpisAktualne", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    WykazCenFirmowych.AddField("OpisPakietow", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    WykazCenFirmowych.SetQelCalcDependency(
        {"OpisJM=JM", "OpisPakietow=PAKIET;PAKIETY", "OpisAktualne=AKTUALNE"});
    WykazCenFirmowych.OnCalcFields = [this](TQelFields& f) { ObliczCeneFirmowa(f); };
    // Keeps CenyFirmowe on the single stored row behind the current line of the joined list. With
    // SynchronizacjaCenyFirmowej off the list can be walked without a query per line, and
    // CenyFirmowe is left alone.
    auto podlacz = [this](TQelClientDataSet&) {
        if (SynchronizacjaCenyFirmowej)
            PodlaczCeneFirmowa();
    };
    WykazCenFirmowych.AfterOpen = podlacz;
    WykazCenFirmowych.AfterScroll = podlacz;
    WykazCenFirmowych.AfterClose = [this](TQelClientDataSet&) {
        if (SynchronizacjaCenyFirmowej && CenyFirmowe.Active())
            CenyFirmowe.Close();
    };
    // Attached at each opening, as for the price items; the two handlers keep the single package
    // and the package list from being filled together.
    CenyFirmowe.AfterOpen = [this](TQelClientDataSet& ds) {
        ds.FieldByName("PAKIET").SetOnChange([this](DataSetField& f) { ZmianaPakietu(f); });
        ds.FieldByName("PAKIETY").SetOnChange([this](DataSetField& f) { ZmianaPakietow(f); });
    };
    CenyFirmowe.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemCenyFirmowej(ds); };

    // Patient packages.
    PakietyPacjentow.AddField("OpisFirmy", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    PakietyPacjentow.AddField("Status", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    PakietyPacjentow.AddField("OpisStatusu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    PakietyPacjentow.OnCalcFields = [this](TQelFields& f) { ObliczPakiet(f); };
    // Stands for "no stored start date". The overlap check in PrzedZapisemPakietu leaves out the
    // row that starts on FDataPakietu, and a new package has no such row to leave out.
    PakietyPacjentow.AfterInsert = [this](TQelClientDataSet&) { FDataPakietu = 1.0; };
    // The stored start date is noted before the user can change it, because PrzedZapisemPakietu
    // later recognises the edited row in the database by that old date.
    PakietyPacjentow.BeforeEdit = [this](TQelClientDataSet& ds) {
        FDataPakietu = ds.FieldByName("DATA_OD").AsDateTime();
    };
    PakietyPacjentow.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPakietu(ds); };

    // Groups, rules and their items.
    GrupyProwizyjne.AddField("OpisGrupy", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    GrupyProwizyjne.AddField("OpisOsoby", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    GrupyProwizyjne.OnCalcFields = [this](TQelFields& f) { ObliczGrupe(f); };
    // Moving to another group changes the persons and the rules shown; the rules in turn bring
    // their items through PodlaczProwizje.
    GrupyProwizyjne.AfterScroll = [this](TQelClientDataSet&) {
        PodlaczOsobyGrupy();
        PodlaczProwizje();
    };
    GrupyProwizyjne.BeforePost = [](TQelClientDataSet& ds) {
        if (TrimmedText(ds, "NAZWA").empty())
            throw Error("Brak nazwy");
    };
    for (const char* name : {"OpisProwizji", "OpisTypuWizyty"})
        Prowizje.AddField(name, TFieldType::ftString, 30, TFieldKind::fkCalculated);
    Prowizje.AddField("OpisDniTygodnia", TFieldType::ftString, 25, TFieldKind::fkCalculated);
    Prowizje.AddField("OpisZakladu", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Prowizje.AddField("OpisFirmy", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    Prowizje.OnCalcFields = [this](TQelFields& f) { ObliczProwizje(f); };
    Prowizje.AfterScroll = [this](TQelClientDataSet&) { PodlaczPozycjeProwizji(); };
    Prowizje.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemProwizji(ds); };
    PozycjeProwizji.AddField("NazwaCennika", TFieldType::ftString, 50, TFieldKind::fkInternalCalc);
    PozycjeProwizji.AddField("NazwaCeny", TFieldType::ftString, 100, TFieldKind::fkInternalCalc);
    PozycjeProwizji.AddField("CenaCennika", TFieldType::ftBCD, kSkalaCeny, TFieldKind::fkInternalCalc);
    PozycjeProwizji.OnCalcFields = [this](TQelFields& f) { ObliczPozycjeProwizji(f); };
    // Refuses insertions that the program has not switched on, for instance a blank row started
    // from a grid. PozycjeProwizjiDolacz also passes here, so WstawianiePozycjiProwizji must be
    // true before it is called.
    PozycjeProwizji.BeforeInsert = [this](TQelClientDataSet&) {
        if (!WstawianiePozycjiProwizji)
            throw SilentAbort();
    };

    // These two datasets have the date columns that users see and edit, so they get the date
    // format passed to the constructor.
    for (TQelClientDataSet* ds : {&PakietyPacjentow, &Prowizje})
        UstawFormatDaty(*ds, dateFormat_);
}

TdmCennikiSprzedazy::~TdmCennikiSprzedazy()
{
    TQelClientDataSet* all[] = {&PozycjeProwizji, &Prowizje,        &GrupyProwizyjne, &CenyFirmowe,
                                &WykazCenFirmowych, &PakietyPacjentow, &OsobyWykonujace, &JednostkiWykonujace,
                                &SkladnikiCen,    &CenySprzedazy,   &CennikiSprzedazy, &query_,
                                &calcQuery_};
    // The handlers of every dataset go before the first Close, because some of them open or close
    // other datasets: closing a list with its handler still in place would act on details that are
    // already being taken down.
    for (TQelClientDataSet* ds : all) {
        ds->AfterScroll = nullptr;
        ds->AfterClose = nullptr;
        ds->AfterOpen = nullptr;
    }
    // Details are closed before their masters and the query datasets last. Each dataset lets go of
    // its provider before the providers are freed below.
    for (TQelClientDataSet* ds : all) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

// ---------------------------------------------------------------------------
// Helpers

Variant TdmCennikiSprzedazy::Wartosc(TQelClientDataSet& query, const std::string& sql,
                                     const std::vector<Variant>& params)
{
    // The statement must name its result column WYNIK. The value is copied before Close, as the
    // field belongs to the open result; no row gives an empty Variant, so callers test IsNull.
    DataSetField* f = query.QuickExecSQL(sql, "WYNIK", params);
    Variant out = f && !query.IsEmpty() ? f->Value() : Variant();
    query.Close();
    return out;
}

Variant TdmCennikiSprzedazy::Wartosc(const std::string& sql, const std::vector<Variant>& params)
{
    return Wartosc(query_, sql, params);
}

std::int64_t TdmCennikiSprzedazy::Licznik(const std::string& sql, const std::vector<Variant>& params)
{
    // Uses query_, so it must not be called while rows are still being read from there. The
    // BeforePost and BeforeDelete checks come through here, which means that any Post may
    // overwrite the content of query_.
    return Wartosc(sql, params).AsInteger();
}

std::int64_t TdmCennikiSprzedazy::NowyKlucz(const char* procedura)
{
    // A procedure name cannot be a parameter and is joined into the text, so callers pass constant
    // names. A result of 0 or less counts as a failure, since the rest of the module treats such
    // keys as "none".
    const std::int64_t klucz = Wartosc(std::string("SELECT KLUCZ AS WYNIK FROM ") + procedura).AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza");
    return klucz;
}

void TdmCennikiSprzedazy::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    // The statement and its parameters stay in the dataset after opening. The attach and detach
    // methods use this to refresh a list by passing the dataset's own CommandText and Params back
    // in.
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Does nothing when no record is being edited, so it may be called without asking first.
void TdmCennikiSprzedazy::Zapisz(TdmSystem& system, TQelClientDataSet& ds)
{
    if (!Editing(ds))
        return;
    // Posting stands outside the try block: when a BeforePost check throws, the record stays in
    // edit with the user's input and can be corrected.
    ds.Post();
    try {
        system.RunTransaction([&] { ds.ApplyUpdates(0); });
    } catch (...) {
        // Once posted, a change the database refuses is dropped from the dataset, so the list does
        // not show a row that was not stored.
        ds.CancelUpdates();
        throw;
    }
}

void TdmCennikiSprzedazy::Anuluj(TQelClientDataSet& ds)
{
    if (Editing(ds))
        ds.Cancel();
}

// Deletes the current row and saves the deletion at once. The optional step runs in the same
// transaction and before the row's own deletion, so related rows are released first and come back
// if the deletion fails.
void TdmCennikiSprzedazy::UsunIZapisz(TQelClientDataSet& ds, const std::function<void()>& przed)
{
    ds.Delete();
    try {
        system_.RunTransaction([&] {
            if (przed)
                przed();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        // Brings the deleted row back into the dataset, since it is still in the database after
        // the rollback.
        ds.CancelUpdates();
        throw;
    }
}

std::string TdmCennikiSprzedazy::Slownik(const std::string& sekcja, const std::string& kod) const
{
    // An empty code is answered without a look-up, so an unset column is described by empty text.
    return kod.empty() ? std::string() : ProgramParams.ReadAsString(sekcja, kod);
}

// ---------------------------------------------------------------------------
// Price lists

void TdmCennikiSprzedazy::CennikiOtworz(std::int64_t APodmiot)
{
    Reopen(CennikiSprzedazy,
           std::string(kCennikiSql) + " WHERE " + WarunekPodmiotuFinansowego(APodmiot) + " ORDER BY Nazwa", {});
}

void TdmCennikiSprzedazy::CennikiAppend()
{
    if (!CennikiSprzedazy.Active())
        CennikiOtworz(Podmiot);
    // The key is fetched before Append, so a failure to get one leaves no half-made record in the
    // dataset. CennikiUsun and the checks rely on KLUCZ being filled from the start.
    const std::int64_t klucz = NowyKlucz("DAJ_CENNIKISPRZEDAZY");
    CennikiSprzedazy.Append();
    CennikiSprzedazy.FieldByName("KLUCZ").SetAsInteger(klucz);
    CennikiSprzedazy.FieldByName("TYP").SetAsString("O");
    CennikiSprzedazy.FieldByName("TYPCENY").SetAsString("N");
    if (Podmiot > 0)
        CennikiSprzedazy.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(Podmiot);
}

void TdmCennikiSprzedazy::CennikiZapisz() { Zapisz(system_, CennikiSprzedazy); }
void TdmCennikiSprzedazy::CennikiAnuluj() { Anuluj(CennikiSprzedazy); }
void TdmCennikiSprzedazy::CennikiUsun() { UsunIZapisz(CennikiSprzedazy); }

// Gives one "KLUCZ=NAZWA" line for each price list of the wanted types. With ATypy "O;P" the types
// are O and P; an empty argument, or one of separators only, means no restriction. A closed
// dataset gives empty text.
std::string TdmCennikiSprzedazy::SlownikCennikow(const std::string& ATypy)
{
    std::vector<std::string> typy;
    for (const std::string& t : SplitString(ATypy, ";"))
        if (!Trim(t).empty())
            typy.push_back(Trim(t));
    std::string out;
    if (!CennikiSprzedazy.Active())
        return out;
    // The walk uses the same dataset the user sees, so the controls are switched off meanwhile and
    // the position is put back afterwards, provided that the bookmark still holds.
    const TBookmark bm = CennikiSprzedazy.GetBookmark();
    CennikiSprzedazy.DisableControls();
    for (CennikiSprzedazy.First(); !CennikiSprzedazy.Eof(); CennikiSprzedazy.Next()) {
        const std::string typ = TrimmedText(CennikiSprzedazy, "TYP");
        if (!typy.empty() && std::find(typy.begin(), typy.end(), typ) == typy.end())
            continue;
        out += CennikiSprzedazy.FieldByName("KLUCZ").AsString() + "=" + TrimmedText(CennikiSprzedazy, "NAZWA") + "\n";
    }
    if (CennikiSprzedazy.BookmarkValid(bm))
        CennikiSprzedazy.GotoBookmark(bm);
    CennikiSprzedazy.EnableControls();
    return out;
}

void TdmCennikiSprzedazy::PrzedZapisemCennika(TQelClientDataSet& ds)
{
    // Checks run from the cheapest to the one that needs the database, and the first failure ends
    // the save with the record still in edit.
    const std::string ident = TrimmedText(ds, "IDENT");
    const std::string typ = TrimmedText(ds, "TYP");
    if (ident.empty() || TrimmedText(ds, "NAZWA").empty() || typ.empty())
        throw Error("Niekompletny opis cennika");
    // KLUCZ <> ? keeps the record from colliding with its own stored row when it is edited. The
    // identifier has to be unique only among the lists selected by the same condition on Podmiot.
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM CENNIKISPRZEDAZY WHERE IDENT = ? AND KLUCZ <> ? AND " +
                    WarunekPodmiotuFinansowego(Podmiot),
                {Variant(ident), Variant(ds.FieldByName("KLUCZ").AsInteger())}) > 0)
        throw Error("Istnieje już podany identyfikator");
    // Types "P" and "M" belong to a unit. For the other types a unit left from an earlier choice
    // of type is cleared, so the stored row does not keep a link that its type does not use.
    if (typ == "P" || typ == "M") {
        if (ds.FieldByName("ZAKLAD").AsInteger() == 0)
            throw Error("Brak jednostki");
    } else if (!ds.FieldByName("ZAKLAD").IsNull()) {
        ds.FieldByName("ZAKLAD").Clear();
    }
}

// ---------------------------------------------------------------------------
// Price items

void TdmCennikiSprzedazy::ZapomnijPromocje()
{
    // Rules and contracts are forgotten together, because a promotion price is made from both;
    // keeping one of them could mix the state before and after a change.
    regulyDnia_.clear();
    umowyDnia_.clear();
}

void TdmCennikiSprzedazy::CenyOtworz(std::int64_t AKlucz)
{
    ZapomnijPromocje();
    // The name filter is lifted before opening, otherwise a filter left from the list could hide
    // the one item asked for. A key that has no row yet opens an empty dataset, which is what
    // CenyAppend needs.
    ZamknijFiltrCeny();
    Reopen(CenySprzedazy, std::string(kCenySql) + " WHERE CS.KLUCZ = ?", {Variant(AKlucz)});
}

void TdmCennikiSprzedazy::CenyOtworz(const TQelOpenDataObject& o)
{
    ZapomnijPromocje();
    // Closed first, so that a request refused below, or one without a condition, does not leave
    // the previous list on view as if it were the answer.
    CenySprzedazy.Close();
    ZamknijFiltrCeny();
    const std::string porzadek = Trim(o.TextOf("ORDER")).empty() ? kPorzadkiCen.front() : Trim(o.TextOf("ORDER"));
    // The order is joined into the SQL as text, so only the values from kPorzadkiCen are accepted;
    // an empty one takes the first of them, by identifier and then name.
    if (std::find(kPorzadkiCen.begin(), kPorzadkiCen.end(), porzadek) == kPorzadkiCen.end())
        throw Error("Niedozwolony porządek listy cen : " + porzadek);
    const std::string pakiet = Trim(o.TextOf("CSPakiet"));
    const std::int64_t firma = o.IntOf("CSFirma");
    const TDateTime data = Dzien(o, "CSData");
    // Leaves the pricing settings in the dataset's own state, where ObliczCene reads them for each
    // row. They must be written before Reopen, since the calculated price of the rows depends on
    // them. The margin travels as decimal text at the price scale, which ObliczCene parses back
    // without a float in between.
    TQelParamList& stan = CenySprzedazy.GetQelDataSetCustomState();
    stan.WriteAsString("CALCULATE", "Pakiet", pakiet);
    stan.WriteAsInteger("CALCULATE", "RokVAT", o.IntOf("CSRokVAT"));
    stan.WriteAsInteger("CALCULATE", "Firma", firma);
    stan.WriteAsDate("CALCULATE", "Data", data);
    stan.WriteAsString("CALCULATE", "Marza", Decimal::FromDouble(Rzeczywista(o, "CSMarza"), kSkalaCeny).ToString());

    // Conditions and parameters grow side by side: placeholders are bound by position, so each
    // condition added must push its values in the same step and in the order of its question
    // marks.
    std::string where;
    std::vector<Variant> params;
    if (const std::int64_t cennik = o.IntOf("CSCennik"); cennik > 0) {
        AddCondition(where, "CS.CENNIK = ?");
        params.emplace_back(cennik);
    }
    if (const std::int64_t cena = o.IntOf("CSCena"); cena > 0) {
        AddCondition(where, "CS.KLUCZ = ?");
        params.emplace_back(cena);
    }
    if (const std::string rodzaj = Trim(o.TextOf("CSRodzaj")); !rodzaj.empty()) {
        AddCondition(where, "CS.RODZAJ = ?");
        params.emplace_back(rodzaj);
    }
    // "T" also accepts NULL and empty text, so items that were never marked count as current. "N"
    // takes the explicitly withdrawn ones, and another value adds no condition.
    const std::string aktualne = Trim(o.TextOf("CSAktualne"));
    if (aktualne == "T")
        AddCondition(where, "(CS.AKTUALNE IS NULL OR CS.AKTUALNE = '' OR CS.AKTUALNE = 'T')");
    else if (aktualne == "N")
        AddCondition(where, "CS.AKTUALNE = 'N'");
    // Keeps the items that have a price for the package in a contract of the firm valid on the
    // day. The bars make the search match whole identifiers: for A1 the pattern "%|A1|%" finds
    // "|A1|;|B|" but not "|A10|". Without CSData the date parameters are empty and no item
    // qualifies.
    if (firma > 0 && !pakiet.empty()) {
        AddCondition(where, "EXISTS (SELECT 1 FROM CENYFIRMOWE CF JOIN UMOWYSTALE U ON U.KLUCZ = CF.UMOWA AND "
                            "U.WERSJA = CF.WERSJA WHERE CF.CENASPRZEDAZY = CS.KLUCZ AND U.FIRMA = ? AND "
                            "U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR U.DATA_KON >= ?) AND "
                            "(CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\'))");
        params.insert(params.end(), {Variant(firma), DzienSql(data), DzienSql(data), Variant(pakiet),
                                     Variant("%|" + EscapeLike(pakiet) + "|%")});
    }
    // Leaves out the items that the rule already holds, so the list offers only what can still be
    // added to it.
    if (const std::int64_t prowizja = o.IntOf("CSBezPozycjiDlaProwizji"); prowizja > 0) {
        AddCondition(where, "NOT EXISTS (SELECT 1 FROM POZYCJEPROWIZJI PP WHERE PP.PROWIZJA = ? AND "
                            "PP.CENASPRZEDAZY = CS.KLUCZ)");
        params.emplace_back(prowizja);
    }
    // A request without a condition would read every price item; the dataset stays closed instead,
    // and callers should not expect it to be active.
    if (where.empty())
        return;
    Reopen(CenySprzedazy, std::string(kCenySql) + " WHERE " + where + " ORDER BY " + porzadek, params);
}

void TdmCennikiSprzedazy::CenyAppend()
{
    // Items take their keys from the same procedure as the price lists, so one sequence of numbers
    // serves both tables.
    const std::int64_t klucz = NowyKlucz("DAJ_CENNIKISPRZEDAZY");
    // The new item goes to the price list that is current in CennikiSprzedazy. With no list open
    // CENNIK is left unset and the type stays empty, which takes the "A" branch of the tax rate
    // below.
    const std::int64_t cennik = CennikiSprzedazy.Active() && !CennikiSprzedazy.IsEmpty()
                                    ? CennikiSprzedazy.FieldByName("KLUCZ").AsInteger()
                                    : 0;
    const std::string typ = cennik > 0 ? TrimmedText(CennikiSprzedazy, "TYP") : std::string();
    // Opening on the new key gives an empty dataset with the table's columns, so the new item
    // stands alone and not among the rows of the list shown before.
    CenyOtworz(klucz);
    CenySprzedazy.Append();
    CenySprzedazy.FieldByName("KLUCZ").SetAsInteger(klucz);
    if (cennik > 0)
        CenySprzedazy.FieldByName("CENNIK").SetAsInteger(cennik);
    CenySprzedazy.FieldByName("TYP").SetAsString(typ);
    if (typ != "D" && typ != "P") {
        CenySprzedazy.FieldByName("VAT").SetAsString("A");
    } else {
        int rok = 0, m = 0, d = 0;
        DecodeDate(Today(), rok, m, d);
        // The rates are kept by year: in 2024 the section read is "2024:ProcentyVat". An "E" entry
        // of "0" parses to zero and gives the rate "E"; "8", an empty entry or text that is not a
        // number all give "Z".
        const std::string e =
            Trim(ProgramParams.ReadAsString(std::to_string(rok) + ":ProcentyVat", "E"));
        const auto liczba = Decimal::Parse(e);
        // An "E" rate of 0 makes the services exempt; none, or another
        // rate, leaves them outside the tax ("Z").
        CenySprzedazy.FieldByName("VAT").SetAsString(!e.empty() && liczba && liczba->IsZero() ? "E" : "Z");
        CenySprzedazy.FieldByName("SWW").SetAsString("86");
    }
    // ROZLICZENIE is set explicitly because the change handler started by RODZAJ = "R" leaves both
    // of its dependent columns alone.
    if (typ == "D") {
        CenySprzedazy.FieldByName("RODZAJ").SetAsString("R");
        CenySprzedazy.FieldByName("ROZLICZENIE").SetAsString("W");
    }
}

void TdmCennikiSprzedazy::CenyZapisz() { Zapisz(system_, CenySprzedazy); }
void TdmCennikiSprzedazy::CenyAnuluj() { Anuluj(CenySprzedazy); }
void TdmCennikiSprzedazy::CenyUsun() { UsunIZapisz(CenySprzedazy); }

void TdmCennikiSprzedazy::CenyWyczysc()
{
    if (CenySprzedazy.Active())
        CenySprzedazy.Close();
}

void TdmCennikiSprzedazy::FiltrujCene(const std::string& ANazwa)
{
    // Switching the filter off and on again makes the dataset test its rows against the new words;
    // the cursor then goes to the first match.
    FNazwaFiltruCeny = UpperCase(ANazwa);
    CenySprzedazy.SetFiltered(false);
    CenySprzedazy.SetFiltered(true);
    if (CenySprzedazy.Active())
        CenySprzedazy.First();
}

void TdmCennikiSprzedazy::ZamknijFiltrCeny()
{
    // The words are cleared before the filter is switched off, so a filter switched on later does
    // not start with old words.
    FNazwaFiltruCeny.clear();
    CenySprzedazy.SetFiltered(false);
    if (CenySprzedazy.Active())
        CenySprzedazy.First();
}

// Sets the columns that follow from the kind. "S" gives PUNKTY_ZL "P" and ROZLICZENIE "S"; "O" and
// "L" give "Z" and "S"; "W" gives "Z" and leaves ROZLICZENIE as it is; "R" changes neither; the
// rest give "Z" and "W".
void TdmCennikiSprzedazy::ZmianaRodzaju(DataSetField& pole)
{
    const std::string r = Trim(pole.AsString());
    TQelClientDataSet& ds = pole.DataSet();
    if (r == "S")
        ds.FieldByName("PUNKTY_ZL").SetAsString("P");
    else if (r != "R")
        ds.FieldByName("PUNKTY_ZL").SetAsString("Z");
    if (r == "O" || r == "L" || r == "S")
        ds.FieldByName("ROZLICZENIE").SetAsString("S");
    else if (r != "W" && r != "R")
        ds.FieldByName("ROZLICZENIE").SetAsString("W");
}

void TdmCennikiSprzedazy::ZmianaTeledzialania(DataSetField& pole)
{
    TQelClientDataSet& ds = pole.DataSet();
    // Only a new item is filled in from the code. When an existing item is edited its identifier
    // and name stay, even if they are empty.
    if (ds.State() != TDataSetState::dsInsert)
        return;
    const std::string kod = Trim(pole.AsString());
    // Values typed by the user win: the code and its dictionary name go only into columns that are
    // still empty.
    if (TrimmedText(ds, "IDENT").empty())
        ds.FieldByName("IDENT").SetAsString(kod);
    if (TrimmedText(ds, "NAZWA").empty())
        ds.FieldByName("NAZWA").SetAsString(Slownik("Teledzialania", kod));
}

void TdmCennikiSprzedazy::PrzedZapisemCeny(TQelClientDataSet& ds)
{
    if (TrimmedText(ds, "NAZWA").empty())
        throw Error("Brak nazwy");
    const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
    const std::string ident = TrimmedText(ds, "IDENT");
    // An empty identifier is allowed and may repeat. A filled one must be unique within its price
    // list, not over the whole table, and the item's own row is left out by its key.
    if (!ident.empty() &&
        Licznik("SELECT COUNT(*) AS WYNIK FROM CENYSPRZEDAZY WHERE CENNIK = ? AND IDENT = ? AND KLUCZ <> ?",
                {Variant(ds.FieldByName("CENNIK").AsInteger()), Variant(ident), Variant(klucz)}) > 0) {
        // The message is shown here and the save is then ended by SilentAbort, which still stops
        // Post, so the record remains in edit.
        InfoMessage("istnieje już podany identyfikator w cenniku");
        throw SilentAbort();
    }
    // The code is unique over all items: checked whenever it is filled.
    const std::string tele = TrimmedText(ds, "TELEDZIALANIE");
    if (!tele.empty() && Licznik("SELECT COUNT(*) AS WYNIK FROM CENYSPRZEDAZY WHERE TELEDZIALANIE = ? AND KLUCZ <> ?",
                                 {Variant(tele), Variant(klucz)}) > 0) {
        InfoMessage("Istnieje już pozycja cennika dla podanego teledziałania");
        throw SilentAbort();
    }
}

void TdmCennikiSprzedazy::PrzedUsunieciemCeny(TQelClientDataSet& ds)
{
    // Looks for uses of the item elsewhere, as a component of another item (type 'I'), in contract
    // specifications, in firm prices and in invoices, and stops at the first one found. Each check
    // is a separate query, so the message can name the place.
    const Variant klucz(ds.FieldByName("KLUCZ").AsInteger());
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM SKLADNIKICEN WHERE TYP = 'I' AND SKLADNIK = ?", {klucz}) > 0)
        throw Error("Cena jest elementem innej ceny");
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM SPECYFIKACJAUMOWY WHERE POZYCJACENNIKA = ?", {klucz}) > 0)
        throw Error("Cena jest wykorzystana w umowach");
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM CENYFIRMOWE WHERE CENASPRZEDAZY = ?", {klucz}) > 0)
        throw Error("Cena jest wykorzystana w umowach");
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM SPECYFIKACJAFAKTURY WHERE POZYCJACENNIKA = ?", {klucz}) > 0)
        throw Error("Cena jest wykorzystana w fakturach");
}

// Finds the firm's price of an item on a day. The newest contract wins (highest key, then version)
// and the package decides only inside it: if contracts 7 and 9 are both valid, 9 is used even when
// only 7 has a row for the package. The package is a preference and not a condition, so without a
// matching row the first one by PAKIET is taken.
std::optional<Decimal> TdmCennikiSprzedazy::CenaFirmowaNaDzien(TQelClientDataSet& query, std::int64_t cena,
                                                               std::int64_t firma, TDateTime data,
                                                               const std::string& pakiet)
{
    const std::string p = Trim(pakiet);
    std::vector<Variant> params = {Variant(cena), Variant(firma), DzienSql(data), DzienSql(data)};
    std::string porzadek = "U.KLUCZ DESC, U.WERSJA DESC, ";
    if (!p.empty()) {
        porzadek += "CASE WHEN CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\' THEN 0 ELSE 1 END, ";
        // The placeholders of the CASE stand in ORDER BY, after the four of WHERE, so their values
        // must be appended behind the dates.
        params.insert(params.end(), {Variant(p), Variant("%|" + EscapeLike(p) + "|%")});
    }
    const Variant v = Wartosc(query,
                              "SELECT FIRST 1 CF.CENA AS WYNIK FROM CENYFIRMOWE CF JOIN UMOWYSTALE U ON "
                              "U.KLUCZ = CF.UMOWA AND U.WERSJA = CF.WERSJA WHERE CF.CENASPRZEDAZY = ? AND "
                              "U.FIRMA = ? AND U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR U.DATA_KON >= ?) "
                              "ORDER BY " + porzadek + "CF.PAKIET",
                              params);
    if (v.IsNull())
        return std::nullopt;
    return v.AsDecimal(kSkalaCeny);
}

void TdmCennikiSprzedazy::ObliczCene(TQelFields& f)
{
    // Reads back what CenyOtworz left for the list, so the price shown depends on the firm, day,
    // package and margin chosen there and not only on the row.
    const TQelParamList& s = CenySprzedazy.GetQelDataSetCustomState();
    StanBiezacejCeny stan;
    stan.RokVAT = s.ReadAsInteger("CALCULATE", "RokVAT");
    stan.Firma = s.ReadAsInteger("CALCULATE", "Firma");
    stan.Data = s.ReadAsDate("CALCULATE", "Data");
    stan.Pakiet = s.ReadAsString("CALCULATE", "Pakiet");
    const auto marza = Decimal::Parse(Trim(s.ReadAsString("CALCULATE", "Marza")));
    // Margin text that is missing or cannot be parsed counts as no margin.
    stan.Marza = marza ? *marza : Decimal(0, 0);
    stan.BezPromocji = s.ReadAsBoolean("CALCULATE", "BEZPROMOCJI");
    // A new source for each row costs little, as it holds two references; the rules and contracts
    // it finds are kept in the module and outlive it.
    Zrodlo zrodlo(*this, calcQuery_);
    BiezacaCenaSprzedazy(f, stan, zrodlo);
}

Decimal TdmCennikiSprzedazy::CenaPromocyjna(std::int64_t ACenaSprzedazy, std::int64_t AFirma, TDateTime AData,
                                            const Decimal& ACena)
{
    // Called on its own: the rules as they are now.
    ZapomnijPromocje();
    // Runs on query_ and not on the calculation query, so the caller must have finished reading
    // from query_. The caches filled here remain until the next ZapomnijPromocje.
    Zrodlo zrodlo(*this, query_);
    return qel::CenaPromocyjna(zrodlo, ACenaSprzedazy, AFirma, AData, ACena);
}

// ---------------------------------------------------------------------------
// Units, persons, components

void TdmCennikiSprzedazy::JednostkiWykonujaceOtworz(std::int64_t ACena)
{
    // Closed before the key is tested, so an item without a key ends with a closed list and not
    // with the units of the item shown before. JednostkiWykonujacePodlacz refreshes only a list
    // that is open.
    JednostkiWykonujace.Close();
    if (ACena > 0)
        Reopen(JednostkiWykonujace,
               "SELECT JW.CENASPRZEDAZY, JW.ZAKLAD, Z.NAZWA FROM JEDNOSTKIWYKONUJACE JW LEFT JOIN ZAKLADY Z ON "
               "Z.KLUCZ = JW.ZAKLAD WHERE JW.CENASPRZEDAZY = ? ORDER BY Z.NAZWA, JW.ZAKLAD",
               {Variant(ACena)});
}

void TdmCennikiSprzedazy::JednostkiWykonujacePodlacz(std::int64_t ACena, std::int64_t AZaklad)
{
    // The link is written straight to the table and not through the dataset, whose rows come from
    // a join.
    system_.RunTransaction([&] {
        query_.QuickExecSQL("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)", {},
                            {Variant(ACena), Variant(AZaklad)});
    });
    // Reads the list again with the parameters it was opened with, so it goes on showing its own
    // item even when the link was added to another one.
    if (JednostkiWykonujace.Active())
        Reopen(JednostkiWykonujace, JednostkiWykonujace.CommandText, JednostkiWykonujace.Params);
}

void TdmCennikiSprzedazy::JednostkiWykonujaceOdlacz(std::int64_t ACena, std::int64_t AZaklad)
{
    system_.RunTransaction([&] {
        query_.QuickExecSQL("DELETE FROM JEDNOSTKIWYKONUJACE WHERE CENASPRZEDAZY = ? AND ZAKLAD = ?", {},
                            {Variant(ACena), Variant(AZaklad)});
    });
    if (JednostkiWykonujace.Active())
        Reopen(JednostkiWykonujace, JednostkiWykonujace.CommandText, JednostkiWykonujace.Params);
}

void TdmCennikiSprzedazy::JednostkiWykonujaceWyczysc() { JednostkiWykonujace.Close(); }

void TdmCennikiSprzedazy::OsobyWykonujaceOtworz(std::int64_t ACena)
{
    // Works like the list of units. The outer join keeps a link visible even if its person cannot
    // be found, so it can still be removed.
    OsobyWykonujace.Close();
    if (ACena > 0)
        Reopen(OsobyWykonujace,
               "SELECT OW.CENASPRZEDAZY, OW.OSOBA, O.NAZWISKO, O.IMIE FROM OSOBYWYKONUJACE OW LEFT JOIN OSOBY O ON "
               "O.KLUCZ = OW.OSOBA WHERE OW.CENASPRZEDAZY = ? ORDER BY O.NAZWISKO, O.IMIE, OW.OSOBA",
               {Variant(ACena)});
}

void TdmCennikiSprzedazy::OsobyWykonujacePodlacz(std::int64_t ACena, std::int64_t AOsoba)
{
    // Stored at once in a transaction of its own, or as part of the one the caller has already
    // started through RunTransaction; the list is refreshed only after that.
    system_.RunTransaction([&] {
        query_.QuickExecSQL("INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (?, ?)", {},
                            {Variant(ACena), Variant(AOsoba)});
    });
    if (OsobyWykonujace.Active())
        Reopen(OsobyWykonujace, OsobyWykonujace.CommandText, OsobyWykonujace.Params);
}

void TdmCennikiSprzedazy::OsobyWykonujaceOdlacz(std::int64_t ACena, std::int64_t AOsoba)
{
    system_.RunTransaction([&] {
        query_.QuickExecSQL("DELETE FROM OSOBYWYKONUJACE WHERE CENASPRZEDAZY = ? AND OSOBA = ?", {},
                            {Variant(ACena), Variant(AOsoba)});
    });
    if (OsobyWykonujace.Active())
        Reopen(OsobyWykonujace, OsobyWykonujace.CommandText, OsobyWykonujace.Params);
}

void TdmCennikiSprzedazy::OsobyWykonujaceWyczysc() { OsobyWykonujace.Close(); }

void TdmCennikiSprzedazy::SkladnikiCenOtworz(std::int64_t ACena)
{
    SkladnikiCen.Close();
    if (ACena <= 0)
        return;
    // The index is taken off before the dataset is opened again and put back once the rows are
    // there, since it sorts by NazwaSkladnika, a field worked out for each row by ObliczSkladnik
    // and not a column of the query.
    SkladnikiCen.SetIndexFieldNames("");
    // SKLADNIK holds the key of a procedure or of a price item depending on TYP. The type is
    // therefore part of each join: without it a component 15 of type 'R' would also pick up price
    // item 15.
    Reopen(SkladnikiCen,
           "SELECT SC.CENASPRZEDAZY, SC.SKLADNIK, SC.TYP, P.NAZWA AS NAZWAPROCEDURY, P.SYMBOL, P.MKPM, P.CENA, "
           "CS.NAZWA AS NAZWACENY, CS.IDENT FROM SKLADNIKICEN SC "
           "LEFT JOIN PROCEDURY P ON SC.TYP = 'R' AND P.KLUCZ = SC.SKLADNIK "
           "LEFT JOIN CENYSPRZEDAZY CS ON SC.TYP = 'I' AND CS.KLUCZ = SC.SKLADNIK WHERE SC.CENASPRZEDAZY = ?",
           {Variant(ACena)});
    SkladnikiCen.SetIndexFieldNames("NazwaSkladnika");
}

void TdmCennikiSprzedazy::SkladnikiCenDolacz(std::int64_t ACena, std::int64_t ASkladnik, const std::string& ATyp)
{
    system_.RunTransaction([&] {
        query_.QuickExecSQL("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, ?)", {},
                            {Variant(ACena), Variant(ASkladnik), Variant(ATyp)});
    });
    // Refreshes through SkladnikiCenOtworz and not Reopen, because the sort index must be taken
    // off and put back. The first parameter is the item on display, which may differ from the one
    // just changed.
    if (SkladnikiCen.Active())
        SkladnikiCenOtworz(SkladnikiCen.Params.empty() ? ACena : SkladnikiCen.Params.front().AsInteger());
}

void TdmCennikiSprzedazy::SkladnikiCenOdlacz(std::int64_t ACena, std::int64_t ASkladnik, const std::string& ATyp)
{
    system_.RunTransaction([&] {
        // The type belongs to the condition because a procedure and a price item may carry the
        // same key within one item.
        query_.QuickExecSQL("DELETE FROM SKLADNIKICEN WHERE CENASPRZEDAZY = ? AND SKLADNIK = ? AND TYP = ?", {},
                            {Variant(ACena), Variant(ASkladnik), Variant(ATyp)});
    });
    if (SkladnikiCen.Active())
        SkladnikiCenOtworz(SkladnikiCen.Params.empty() ? ACena : SkladnikiCen.Params.front().AsInteger());
}

void TdmCennikiSprzedazy::SkladnikiCenWyczysc() { SkladnikiCen.Close(); }

void TdmCennikiSprzedazy::ObliczSkladnik(TQelFields& f)
{
    const std::string typ = Trim(f.TextOf("TYP"));
    std::string nazwa, symbol;
    // For a procedure MKPM is preferred as the symbol, with SYMBOL as the fallback; a price item
    // is shown by its identifier. A component of another type gets an empty name and symbol.
    if (typ == "R") {
        nazwa = Trim(f.TextOf("NAZWAPROCEDURY"));
        symbol = Trim(f.TextOf("MKPM"));
        if (symbol.empty())
            symbol = Trim(f.TextOf("SYMBOL"));
    } else if (typ == "I") {
        nazwa = Trim(f.TextOf("NAZWACENY"));
        symbol = Trim(f.TextOf("IDENT"));
    }
    f.FieldByName("NazwaSkladnika").SetAsString(nazwa);
    f.FieldByName("SymbolProc").SetAsString(symbol);
}

// ---------------------------------------------------------------------------
// Price kinds

std::string TdmCennikiSprzedazy::SlownikRodzajowCen()
{
    std::string out;
    // Walks the dataset itself and leaves the cursor at its end; a caller that depends on the
    // current price kind must move back to it.
    for (RodzajeCen.First(); !RodzajeCen.Eof(); RodzajeCen.Next())
        out += TrimmedText(RodzajeCen, "Ident") + "=" + TrimmedText(RodzajeCen, "Nazwa") + "\n";
    return out;
}

Decimal TdmCennikiSprzedazy::MarzaCeny(const std::string& ARodzajCeny)
{
    // The comparison is made on trimmed text, and the cursor stops on the kind that was found. An
    // unknown kind gives a margin of 0, the same as a kind without a margin.
    for (RodzajeCen.First(); !RodzajeCen.Eof(); RodzajeCen.Next())
        if (TrimmedText(RodzajeCen, "Ident") == Trim(ARodzajCeny))
            // Margins are written with at most 4 decimals: the float holds them exactly at that scale.
            return Decimal::FromDouble(RodzajeCen.FieldByName("Marza").AsFloat(), kSkalaCeny);
    return Decimal(0, kSkalaCeny);
}

// ---------------------------------------------------------------------------
// Firm prices and patient packages

namespace {

// Common start of both firm price lists. Its two placeholders come first, so callers put contract
// and version at the head of their parameters, and it ends inside WHERE, so further conditions
// start with AND. CF.* brings the key columns that PodlaczCeneFirmowa needs.
constexpr const char* kWykazSql =
    "SELECT CN.IDENT AS CN_IDENT, CN.NAZWA AS CN_NAZWA, CS.IDENT AS CS_IDENT, CS.NAZWA AS CS_NAZWA, CS.JM, "
    "CS.AKTUALNE, CS.CENNIK, CF.* FROM CENYFIRMOWE CF JOIN CENYSPRZEDAZY CS ON CS.KLUCZ = CF.CENASPRZEDAZY "
    "LEFT JOIN CENNIKISPRZEDAZY CN ON CN.KLUCZ = CS.CENNIK WHERE CF.UMOWA = ? AND CF.WERSJA = ?";

} // namespace

// Works in two steps: it first picks the firm's newest contract version that has the package and
// is valid on the first day or, if an end is given, on the last day, and then lists the prices of
// that version for the package.
void TdmCennikiSprzedazy::WykazCenFirmowychOtworz(std::int64_t AFirma, const std::string& APakiet,
                                                  TDateTime AData_od, TDateTime AData_do)
{
    WykazCenFirmowychWyczysc();
    if (AFirma <= 0)
        return;
    const std::string pakiet = Trim(APakiet);
    std::string waznosc = "(U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR U.DATA_KON >= ?))";
    // The values follow the question marks of the statement below: firm, package, then the day
    // twice. The optional end day adds its pair last, matching the place of the OR branch in the
    // text.
    std::vector<Variant> params = {Variant(AFirma), Variant(pakiet), DzienSql(AData_od), DzienSql(AData_od)};
    if (AData_do > 0) {
        waznosc = "(" + waznosc + " OR (U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR U.DATA_KON >= ?)))";
        params.insert(params.end(), {DzienSql(AData_do), DzienSql(AData_do)});
    }
    query_.QuickExecSQL("SELECT FIRST 1 U.KLUCZ, U.WERSJA FROM UMOWYSTALE U WHERE U.FIRMA = ? AND EXISTS "
                        "(SELECT 1 FROM PAKIETYUMOWY P WHERE P.UMOWA = U.KLUCZ AND P.WERSJA = U.WERSJA AND "
                        "P.IDENT = ?) AND " +
                            waznosc + " ORDER BY U.KLUCZ DESC, U.WERSJA DESC",
                        {}, params);
    // No suitable contract leaves the list closed, which differs from an open list without rows: a
    // contract was found but has no price for the package.
    if (query_.IsEmpty()) {
        query_.Close();
        return;
    }
    const std::int64_t umowa = query_.FieldByName("KLUCZ").AsInteger();
    const std::int64_t wersja = query_.FieldByName("WERSJA").AsInteger();
    query_.Close();
    Reopen(WykazCenFirmowych,
           std::string(kWykazSql) +
               " AND (CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\') ORDER BY CN.NAZWA, CS.IDENT, CF.PAKIET",
           {Variant(umowa), Variant(wersja), Variant(pakiet), Variant("%|" + EscapeLike(pakiet) + "|%")});
}

void TdmCennikiSprzedazy::WykazCenFirmowychOtworz(std::int64_t AUmowa, std::int64_t AWersja,
                                                  const std::string& APakiety)
{
    // The old list is closed before the keys are tested, so an unsaved contract shows no prices
    // instead of those of the previous one.
    WykazCenFirmowychWyczysc();
    if (AUmowa <= 0 || AWersja <= 0)
        return;
    std::vector<Variant> params = {Variant(AUmowa), Variant(AWersja)};
    std::string lub;
    // Each package adds one alternative and two values: "A;B" gives two bracketed conditions
    // joined by OR and four parameters after contract and version. An empty text adds nothing and
    // lists the prices of the whole contract version.
    for (const std::string& item : SplitString(APakiety, ";")) {
        const std::string p = Trim(item);
        if (p.empty())
            continue;
        AppendWithSeparator(lub, " OR ", "(CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\')");
        params.insert(params.end(), {Variant(p), Variant("%|" + EscapeLike(p) + "|%")});
    }
    Reopen(WykazCenFirmowych,
           std::string(kWykazSql) + (lub.empty() ? "" : " AND (" + lub + ")") +
               " ORDER BY CN.NAZWA, CS.NAZWA, CF.PAKIET",
           params);
}

void TdmCennikiSprzedazy::WykazCenFirmowychWyczysc()
{
    if (WykazCenFirmowych.Active())
        WykazCenFirmowych.Close();
}

void TdmCennikiSprzedazy::ObliczCeneFirmowa(TQelFields& f)
{
    const std::string jm = Trim(f.TextOf("JM"));
    f.FieldByName("OpisJM").SetAsString(Slownik("JednostkiMiaryMaterialow", jm));
    // Only "N" is shown; current items, including those with an empty mark, stay blank in the
    // column.
    f.FieldByName("OpisAktualne").SetAsString(Trim(f.TextOf("AKTUALNE")) == "N" ? "N" : "");
    // The single package and the package list end in one text: a blank PAKIET with PAKIETY
    // "|A|;|B|" gives "A, B".
    std::string opis = Trim(f.TextOf("PAKIET"));
    for (const std::string& p : IdentyfikatoryPakietow(f.TextOf("PAKIETY")))
        AppendWithSeparator(opis, ", ", p);
    f.FieldByName("OpisPakietow").SetAsString(opis);
}

void TdmCennikiSprzedazy::PodlaczCeneFirmowa()
{
    // Closed first, so an empty or closed list leaves no editable price behind. The four values
    // below together point at the row of the current line.
    CenyFirmowe.Close();
    if (!WykazCenFirmowych.Active() || WykazCenFirmowych.IsEmpty())
        return;
    Reopen(CenyFirmowe,
           "SELECT * FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ? AND PAKIET = ? AND CENASPRZEDAZY = ?",
           {Variant(WykazCenFirmowych.FieldByName("UMOWA").AsInteger()),
            Variant(WykazCenFirmowych.FieldByName("WERSJA").AsInteger()),
            Variant(WykazCenFirmowych.FieldByName("PAKIET").AsString()),
            Variant(WykazCenFirmowych.FieldByName("CENASPRZEDAZY").AsInteger())});
}

void TdmCennikiSprzedazy::CenyFirmoweAppend(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t ACenaSprzedazy)
{
    // The existing prices of the item in this contract version are opened together with the new
    // row, which then takes its keys from the arguments and not from the current line of the list.
    Reopen(CenyFirmowe, "SELECT * FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ? AND CENASPRZEDAZY = ?",
           {Variant(AUmowa), Variant(AWersja), Variant(ACenaSprzedazy)});
    CenyFirmowe.Append();
    CenyFirmowe.FieldByName("UMOWA").SetAsInteger(AUmowa);
    CenyFirmowe.FieldByName("WERSJA").SetAsInteger(AWersja);
    CenyFirmowe.FieldByName("CENASPRZEDAZY").SetAsInteger(ACenaSprzedazy);
    FObslugaPakietow = true;
    CenyFirmowe.FieldByName("PAKIET").SetAsString("");
    CenyFirmowe.FieldByName("PAKIETY").SetAsString("");
    FObslugaPakietow = false;
}

void TdmCennikiSprzedazy::CenyFirmoweZapisz() { Zapisz(system_, CenyFirmowe); }
void TdmCennikiSprzedazy::CenyFirmoweAnuluj() { Anuluj(CenyFirmowe); }
void TdmCennikiSprzedazy::CenyFirmoweUsun() { UsunIZapisz(CenyFirmowe); }

// A price belongs to one package or to a list of packages. Filling PAKIET blanks PAKIETY, and
// ZmianaPakietow does the reverse; an emptied field does not touch the other one. The flag keeps
// the handlers quiet while the program itself sets the columns.
void TdmCennikiSprzedazy::ZmianaPakietu(DataSetField& pole)
{
    if (FObslugaPakietow || Trim(pole.AsString()).empty())
        return;
    FObslugaPakietow = true;
    pole.DataSet().FieldByName("PAKIETY").SetAsString(" ");
    FObslugaPakietow = false;
}

void TdmCennikiSprzedazy::ZmianaPakietow(DataSetField& pole)
{
    if (FObslugaPakietow || Trim(pole.AsString()).empty())
        return;
    FObslugaPakietow = true;
    pole.DataSet().FieldByName("PAKIET").SetAsString(" ");
    FObslugaPakietow = false;
}

// First brings the package columns to their stored form, then refuses a second price for the same
// package in this contract version, and last a price of the same item in another contract of the
// firm with a shared period.
void TdmCennikiSprzedazy::PrzedZapisemCenyFirmowej(TQelClientDataSet& ds)
{
    FObslugaPakietow = true;
    // Setting the columns would start the change handlers, so they are held off by the flag. It is
    // lowered on both ways out; left raised after an error, it would stop PAKIET and PAKIETY from
    // excluding each other.
    try {
        if (Trim(ds.FieldByName("PAKIET").AsString()).empty())
            ds.FieldByName("PAKIET").SetAsString(" ");
        const std::string listy = Trim(ds.FieldByName("PAKIETY").AsString());
        // A list that holds nothing but its separator counts as empty and is stored as a blank.
        if (listy.empty() || listy == ";")
            ds.FieldByName("PAKIETY").SetAsString(" ");
    } catch (...) {
        FObslugaPakietow = false;
        throw;
    }
    FObslugaPakietow = false;
    const std::string pakiet = ds.FieldByName("PAKIET").AsString();
    const std::string pakietT = Trim(pakiet);
    const std::vector<std::string> ids = IdentyfikatoryPakietow(ds.FieldByName("PAKIETY").AsString());
    const Variant umowa(ds.FieldByName("UMOWA").AsInteger());
    const Variant wersja(ds.FieldByName("WERSJA").AsInteger());
    const Variant cena(ds.FieldByName("CENASPRZEDAZY").AsInteger());
    std::string wLiscie;
    std::vector<Variant> idParams;
    // One placeholder is made for each identifier, so the IN list and the values appended later
    // have the same length.
    for (const std::string& id : ids) {
        AppendWithSeparator(wLiscie, ", ", "?");
        idParams.emplace_back(id);
    }
    const std::string zawiera = "CF.PAKIETY LIKE ? ESCAPE '\\'";
    // For a blank PAKIET the pattern becomes "%||%". It finds nothing in a list such as "|A|;|B|",
    // where a separator always stands between two bars.
    const Variant wzor("%|" + EscapeLike(pakietT) + "|%");
    const bool nowy = ds.State() == TDataSetState::dsInsert;
    // For a new row with a blank PAKIET and the list "|A|;|B|" the condition becomes PAKIET = ? OR
    // PAKIETY LIKE ? OR PAKIET IN (?, ?), with seven values in all: contract, version, item, the
    // blank, "%||%", A and B. Since rows with a list keep PAKIET blank, a new one also collides
    // with an existing blank row of the item.
    std::string sql = "SELECT COUNT(*) AS WYNIK FROM CENYFIRMOWE CF WHERE CF.UMOWA = ? AND CF.WERSJA = ? AND "
                      "CF.CENASPRZEDAZY = ? AND ";
    std::vector<Variant> params = {umowa, wersja, cena};
    if (nowy) {
        sql += "(CF.PAKIET = ? OR " + zawiera;
        params.insert(params.end(), {Variant(pakiet), wzor});
    } else {
        // An edited row is told from the others by its PAKIET, so rows with the same value are
        // left out and the remaining ones are searched for its package and its list.
        sql += "CF.PAKIET <> ? AND (" + zawiera;
        params.insert(params.end(), {Variant(pakiet), wzor});
    }
    if (!wLiscie.empty()) {
        sql += " OR CF.PAKIET IN (" + wLiscie + ")";
        params.insert(params.end(), idParams.begin(), idParams.end());
    }
    sql += ")";
    if (Licznik(sql, params) > 0)
        throw Error("Istnieje już dla pakietu pozycja cennika");
    // T is the contract of this price, U another contract or another version of the same one. Two
    // periods overlap when each starts no later than the other ends: with T ending on 30 June, U
    // starting that day is refused and U starting on 1 July is not. A NULL end is open.
    if (Licznik("SELECT COUNT(*) AS WYNIK FROM CENYFIRMOWE CF "
                "JOIN UMOWYSTALE U ON U.KLUCZ = CF.UMOWA AND U.WERSJA = CF.WERSJA "
                "JOIN UMOWYSTALE T ON T.KLUCZ = ? AND T.WERSJA = ? "
                "WHERE CF.CENASPRZEDAZY = ? AND U.FIRMA = T.FIRMA AND NOT (CF.UMOWA = T.KLUCZ AND CF.WERSJA = "
                "T.WERSJA) AND (T.DATA_KON IS NULL OR U.DATA_POCZ <= T.DATA_KON) AND "
                "(U.DATA_KON IS NULL OR T.DATA_POCZ <= U.DATA_KON)",
                {umowa, wersja, cena}) > 0)
        throw Error("Pozycja cennika występuje w innej umowie dla tej samej firmy");
}

void TdmCennikiSprzedazy::NowaWersjaCenFirmowych(std::int64_t AUmowa, std::int64_t AWersja)
{
    const std::int64_t nowa = AWersja + 1;
    // CenyFirmowe is opened on the new version, so the copied rows are added where they will be
    // stored; the old version is only read.
    Reopen(CenyFirmowe, "SELECT * FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ?",
           {Variant(AUmowa), Variant(nowa)});
    // The source needs a dataset of its own: each saved row runs PrzedZapisemCenyFirmowej, whose
    // counts go through query_ and would overwrite the rows being copied.
    TQelClientDataSet zrodlo;
    zrodlo.SetProvider(providers_.back());   // the calculation query's provider, idle here
    zrodlo.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    try {
        // All or nothing: a row the checks refuse leaves the new version empty.
        system_.RunTransaction([&] {
            zrodlo.QuickExecSQL("SELECT * FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ? ORDER BY "
                                "CENASPRZEDAZY, PAKIET",
                                {}, {Variant(AUmowa), Variant(AWersja)});
            for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
                CenyFirmowe.Append();
                CenyFirmowe.FieldByName("UMOWA").SetAsInteger(AUmowa);
                CenyFirmowe.FieldByName("WERSJA").SetAsInteger(nowa);
                // Held up while the columns are copied, otherwise setting a package would blank
                // the list beside it, or the other way round, and the copy could differ from its
                // source.
                FObslugaPakietow = true;
                // The contract and version were set above and must not be overwritten with the old
                // ones; the columns that tell who created or changed the row, and when, are not
                // carried over either.
                KopiujPolaRekordu(zrodlo, CenyFirmowe, "", false, false,
                                  ",UMOWA,WERSJA,UTWORZYL,UTWORZONO,ZMIENIAL,ZMIENIANO,");
                FObslugaPakietow = false;
                // Each row is saved on its own and so passes the same checks as a price entered by
                // hand. The overlap check covers versions of one contract too, so the old version
                // must end before the new one starts.
                CenyFirmoweZapisz();
            }
            zrodlo.Close();
        });
    } catch (...) {
        // The rollback has removed rows that CenyFirmowe already took as saved, so the dataset is
        // closed and not merely cancelled. The borrowed provider is released before the local
        // dataset goes out of scope.
        FObslugaPakietow = false;
        zrodlo.Close();
        zrodlo.SetProvider(nullptr);
        Anuluj(CenyFirmowe);
        CenyFirmowe.Close();
        throw;
    }
    // Gives the provider back to the calculation query before the local dataset is destroyed.
    zrodlo.SetProvider(nullptr);
}

std::string TdmCennikiSprzedazy::SlownikPakietowUmowy(std::int64_t AUmowa, std::int64_t AWersja)
{
    // Gives one "IDENT=NAZWA" line for each package of the contract version, ordered by name; a
    // version without packages gives empty text.
    std::string out;
    query_.QuickExecSQL("SELECT IDENT, NAZWA FROM PAKIETYUMOWY WHERE UMOWA = ? AND WERSJA = ? ORDER BY NAZWA, IDENT",
                        {}, {Variant(AUmowa), Variant(AWersja)});
    for (query_.First(); !query_.Eof(); query_.Next())
        out += TrimmedText(query_, "IDENT") + "=" + TrimmedText(query_, "NAZWA") + "\n";
    query_.Close();
    return out;
}

void TdmCennikiSprzedazy::PakietyPacjentowOtworz(std::int64_t APacjent)
{
    // A patient without a key, such as one not saved yet, ends with a closed list.
    PakietyPacjentow.Close();
    if (APacjent > 0)
        Reopen(PakietyPacjentow, "SELECT * FROM PAKIETYPACJENTOW WHERE PACJENT = ? ORDER BY FIRMA, PAKIET, DATA_OD",
               {Variant(APacjent)});
}

void TdmCennikiSprzedazy::PakietyZapisz() { Zapisz(system_, PakietyPacjentow); }
void TdmCennikiSprzedazy::PakietyAnuluj() { Anuluj(PakietyPacjentow); }
void TdmCennikiSprzedazy::PakietyUsun() { UsunIZapisz(PakietyPacjentow); }

void TdmCennikiSprzedazy::PrzedZapisemPakietu(TQelClientDataSet& ds)
{
    const std::string pakiet = TrimmedText(ds, "PAKIET");
    if (pakiet.empty())
        throw Error("Brak pakietu");
    const TDateTime od = ds.FieldByName("DATA_OD").AsDateTime();
    if (ds.FieldByName("DATA_OD").IsNull() || od == 0)
        throw Error("Brak daty początku");
    // 0 stands for "no end" from here on, whether the column is NULL or holds a zero date.
    const TDateTime doDnia = ds.FieldByName("DATA_DO").IsNull() ? 0 : ds.FieldByName("DATA_DO").AsDateTime();
    // The row being edited is left out by its stored start date, kept in FDataPakietu, because the
    // date in the record may already be a new one.
    std::string sql = "SELECT COUNT(*) AS WYNIK FROM PAKIETYPACJENTOW WHERE PACJENT = ? AND FIRMA = ? AND "
                      "PAKIET = ? AND DATA_OD <> ? AND ";
    std::vector<Variant> params = {Variant(ds.FieldByName("PACJENT").AsInteger()),
                                   Variant(ds.FieldByName("FIRMA").AsInteger()), Variant(pakiet),
                                   Variant::FromDateTime(FDataPakietu)};
    // Periods include both end days: against a stored package from 1 January to 31 March a new one
    // starting on 31 March is refused, and one starting on 1 April passes. Without an end the
    // first half of the test drops out, as every later period then overlaps as well.
    if (doDnia > 0) {
        sql += "DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?)";
        params.insert(params.end(), {Variant::FromDateTime(doDnia), Variant::FromDateTime(od)});
    } else {
        sql += "(DATA_DO IS NULL OR DATA_DO >= ?)";
        params.emplace_back(Variant::FromDateTime(od));
    }
    if (Licznik(sql, params) > 0)
        throw Error("Istnieje już wybrany pakiet dla firmy");
}

void TdmCennikiSprzedazy::ObliczPakiet(TQelFields& f)
{
    const std::int64_t firma = f.IntOf("FIRMA");
    std::string opis;
    if (firma > 0)
        NazwaIAdresPodmiotuWZapytaniu(calcQuery_, "K", firma, opis);
    f.FieldByName("OpisFirmy").SetAsString(opis);
    std::string status, opisStatusu = "Aktualny";
    const TDateTime dzis = Today();
    const TDateTime doDnia = f.DateOf("DATA_DO");
    const std::string pakiet = Trim(f.TextOf("PAKIET"));
    // The last day still counts as current; the package is ended from the day after DATA_DO.
    if (doDnia > 0 && dzis > DateOf(doDnia)) {
        status = "Z";
        opisStatusu = "Zakończony";
    } else if (firma > 0 && !pakiet.empty() &&
               Wartosc(calcQuery_,
                       "SELECT COUNT(*) AS WYNIK FROM UMOWYSTALE U WHERE U.FIRMA = ? AND U.DATA_POCZ <= ? AND "
                       "(U.DATA_KON IS NULL OR U.DATA_KON >= ?) AND EXISTS (SELECT 1 FROM PAKIETYUMOWY P WHERE "
                       "P.UMOWA = U.KLUCZ AND P.WERSJA = U.WERSJA AND P.IDENT = ?)",
                       {Variant(firma), DzienSql(dzis), DzienSql(dzis), Variant(pakiet)})
                       .AsInteger() == 0) {
        status = "N";
        opisStatusu = "Koniec umowy";
    }
    f.FieldByName("Status").SetAsString(status);
    f.FieldByName("OpisStatusu").SetAsString(opisStatusu);
}

// ---------------------------------------------------------------------------
// Commission and promotion groups

void TdmCennikiSprzedazy::GrupyProwizyjneOtworz(const std::string& ATyp)
{
    // Persons, items and rules are closed before the groups are read again, so no details of a
    // group of the former type stay on view.
    GrupyProwizyjne.Close();
    if (dmOsoby)
        dmOsoby->OsobyWyczysc();
    PozycjeProwizji.Close();
    Prowizje.Close();
    // Remembered because GrupyProwizyjneAppend opens the list by this type when needed and writes
    // it into new groups.
    FTypGrupyProwizyjnej = ATyp;
    Reopen(GrupyProwizyjne, "SELECT * FROM GRUPYPROWIZYJNE WHERE TYP = ? ORDER BY NAZWA, KLUCZ", {Variant(ATyp)});
    PodlaczOsobyGrupy();
    PodlaczProwizje();
}

void TdmCennikiSprzedazy::PodlaczOsobyGrupy()
{
    // The persons module may be absent; the groups and their rules work without it.
    if (!dmOsoby)
        return;
    dmOsoby->OsobyWyczysc();
    if (!GrupyProwizyjne.Active() || GrupyProwizyjne.IsEmpty())
        return;
    const std::int64_t klucz = GrupyProwizyjne.FieldByName("KLUCZ").AsInteger();
    // Groups of type "P" hold promotions and have no persons assigned, so the list of persons
    // stays cleared for them.
    if (TrimmedText(GrupyProwizyjne, "TYP") != "P" && klucz > 0)
        dmOsoby->OsobyDlaGrupyProwizyjnej(klucz);
}

void TdmCennikiSprzedazy::GrupyProwizyjneAppend(std::int64_t AOsoba)
{
    if (!GrupyProwizyjne.Active())
        GrupyProwizyjneOtworz(FTypGrupyProwizyjnej);
    const std::int64_t klucz = NowyKlucz("GET_UNIQUE_KEY_GEN");
    GrupyProwizyjne.Append();
    GrupyProwizyjne.FieldByName("KLUCZ").SetAsInteger(klucz);
    GrupyProwizyjne.FieldByName("TYP").SetAsString(FTypGrupyProwizyjnej);
    // Only a group of type "I" that is created for a given person goes on and is saved at once.
    // The others remain in insertion, waiting for a name and for GrupyProwizyjneZapisz.
    if (FTypGrupyProwizyjnej != "I" || AOsoba <= 0)
        return;
    try {
        // The person and the group it is named after: both or neither.
        system_.RunTransaction([&] {
            // DolaczDoGrupy supplies the name that the BeforePost check of the group requires, so
            // it has to run before the save.
            GrupyProwizyjne.FieldByName("NAZWA").SetAsString(DolaczDoGrupy(AOsoba));
            GrupyProwizyjneZapisz();
        });
    } catch (...) {
        // The rollback takes the person's link back; what remains is the new record, which is
        // cancelled if it is still being edited.
        Anuluj(GrupyProwizyjne);
        throw;
    }
}

// Links the person to the current group and returns "surname first name" as the group's name. A
// person belongs to one group at a time, so one who already has a group is refused with that
// group's name in the message.
std::string TdmCennikiSprzedazy::DolaczDoGrupy(std::int64_t AOsoba)
{
    query_.QuickExecSQL("SELECT O.NAZWISKO, O.IMIE, O.GRUPAPROWIZYJNA, G.NAZWA FROM OSOBY O LEFT JOIN "
                        "GRUPYPROWIZYJNE G ON G.KLUCZ = O.GRUPAPROWIZYJNA WHERE O.KLUCZ = ?",
                        {}, {Variant(AOsoba)});
    if (query_.IsEmpty()) {
        query_.Close();
        throw Error("Brak osoby");
    }
    // The values are copied out before query_ is closed, because the same dataset runs the UPDATE
    // below.
    const std::string nazwa = TrimmedText(query_, "NAZWISKO") + " " + TrimmedText(query_, "IMIE");
    const bool wGrupie = query_.FieldByName("GRUPAPROWIZYJNA").AsInteger() > 0;
    const std::string grupa = TrimmedText(query_, "NAZWA");
    query_.Close();
    if (wGrupie)
        throw Error("Osoba jest już podłączona do grupy : " + grupa);
    const std::int64_t klucz = GrupyProwizyjne.FieldByName("KLUCZ").AsInteger();
    system_.RunTransaction([&] {
        query_.QuickExecSQL("UPDATE OSOBY SET GRUPAPROWIZYJNA = ? WHERE KLUCZ = ?", {},
                            {Variant(klucz), Variant(AOsoba)});
    });
    return nazwa;
}

void TdmCennikiSprzedazy::OdlaczOdGrupy(std::int64_t AOsoba)
{
    system_.RunTransaction([&] {
        query_.QuickExecSQL("UPDATE OSOBY SET GRUPAPROWIZYJNA = NULL WHERE KLUCZ = ?", {}, {Variant(AOsoba)});
    });
}

void TdmCennikiSprzedazy::GrupyProwizyjneZapisz() { Zapisz(system_, GrupyProwizyjne); }
void TdmCennikiSprzedazy::GrupyProwizyjneAnuluj() { Anuluj(GrupyProwizyjne); }

void TdmCennikiSprzedazy::GrupyProwizyjneUsun()
{
    // The key is copied before the deletion, since afterwards the dataset stands on another group
    // or on none.
    const Variant klucz(GrupyProwizyjne.FieldByName("KLUCZ").AsInteger());
    // The persons are let go together with the group's removal.
    UsunIZapisz(GrupyProwizyjne, [&] {
        query_.QuickExecSQL("UPDATE OSOBY SET GRUPAPROWIZYJNA = NULL WHERE GRUPAPROWIZYJNA = ?", {}, {klucz});
    });
    // Shows the persons and rules of the group that has become current, or clears them if none is
    // left.
    PodlaczOsobyGrupy();
    PodlaczProwizje();
}

void TdmCennikiSprzedazy::PodlaczProwizje()
{
    PozycjeProwizji.Close();
    Prowizje.Close();
    // A group that is still being inserted has no stored rules, so the list stays closed;
    // ProwizjeAppend reads that as "no group".
    if (!GrupyProwizyjne.Active() || GrupyProwizyjne.IsEmpty() ||
        GrupyProwizyjne.State() == TDataSetState::dsInsert)
        return;
    const std::int64_t grupa = GrupyProwizyjne.FieldByName("KLUCZ").AsInteger();
    if (grupa <= 0)
        return;
    std::string sql = "SELECT * FROM PROWIZJE WHERE GRUPA = ?";
    std::vector<Variant> params = {Variant(grupa)};
    const Variant dzien = DzienSql(ProwizjeNaDzien);
    // 1 takes the rules valid on the day, 2 those that ended before it, 3 those that start on it
    // or later, and other values all of them. With ProwizjeNaDzien on 10 May a rule starting that
    // day appears under both 1 and 3, and one ending on 10 May under 1 and not yet under 2.
    switch (AktualnoscProwizji) {
    case 1:
        sql += " AND DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?)";
        params.insert(params.end(), {dzien, dzien});
        break;
    case 2:
        sql += " AND DATA_DO IS NOT NULL AND DATA_DO < ?";
        params.push_back(dzien);
        break;
    case 3:
        sql += " AND DATA_OD >= ?";
        params.push_back(dzien);
        break;
    default:
        break;
    }
    Reopen(Prowizje, sql + " ORDER BY DATA_OD, DOTYCZY, DLAZAKLADU, SADNI, KLUCZ", params);
    PodlaczPozycjeProwizji();
}

void TdmCennikiSprzedazy::ProwizjeAppend()
{
    // A closed list gets one attempt to open. If it is still closed, there is no group or the
    // group has not been saved, and a rule would have no key to point to.
    if (!Prowizje.Active())
        PodlaczProwizje();
    if (!Prowizje.Active())
        throw Error("Brak grupy");
    const std::int64_t klucz = NowyKlucz("GET_UNIQUE_KEY_GEN");
    Prowizje.Append();
    Prowizje.FieldByName("KLUCZ").SetAsInteger(klucz);
    Prowizje.FieldByName("GRUPA").SetAsInteger(GrupyProwizyjne.FieldByName("KLUCZ").AsInteger());
    Prowizje.FieldByName("DATA_OD").SetAsDateTime(DateOf(ProwizjeNaDzien));
    Prowizje.FieldByName("DOTYCZY").SetAsString("5");
    Prowizje.FieldByName("PROCENT").SetValue(Variant(Decimal(100, 0)));
}

void TdmCennikiSprzedazy::ProwizjeZapisz()
{
    // The cached rules are dropped, so that prices calculated after the save read the changed rule
    // instead of the one remembered for the day.
    ZapomnijPromocje();
    Zapisz(system_, Prowizje);
}
void TdmCennikiSprzedazy::ProwizjeAnuluj() { Anuluj(Prowizje); }

void TdmCennikiSprzedazy::ProwizjeUsun()
{
    ZapomnijPromocje();
    // Read before the deletion, as the handler below runs when the rule is no longer the current
    // row.
    const Variant klucz(Prowizje.FieldByName("KLUCZ").AsInteger());
    // The rule's items go with it, in the same transaction.
    UsunIZapisz(Prowizje, [&] {
        query_.QuickExecSQL("DELETE FROM POZYCJEPROWIZJI WHERE PROWIZJA = ?", {}, {klucz});
    });
    PodlaczPozycjeProwizji();
}

void TdmCennikiSprzedazy::PrzedZapisemProwizji(TQelClientDataSet& ds)
{
    const std::string dotyczy = TrimmedText(ds, "DOTYCZY");
    // A firm belongs only to rules with DOTYCZY "2", where it is required. For the others it is
    // cleared, so a firm left from an earlier choice does not narrow the overlap check below.
    if (dotyczy != "2") {
        if (!ds.FieldByName("FIRMA").IsNull())
            ds.FieldByName("FIRMA").Clear();
    } else if (ds.FieldByName("FIRMA").AsInteger() <= 0) {
        throw Error("Brak firmy");
    }
    const TDateTime od = ds.FieldByName("DATA_OD").AsDateTime();
    TDateTime doDnia = ds.FieldByName("DATA_DO").IsNull() ? 0 : ds.FieldByName("DATA_DO").AsDateTime();
    if (doDnia != 0 && doDnia < od)
        throw Error("Data końca wcześniejsza od początku");
    // A zero date is turned into NULL, because the SQL conditions recognise a rule without an end
    // by DATA_DO IS NULL.
    if (doDnia == 0 && !ds.FieldByName("DATA_DO").IsNull())
        ds.FieldByName("DATA_DO").Clear();
    // Both marks are worked out from the entered data at each save. "1" means that weekdays, or a
    // unit, are given and "2" that they are not; RegulyPromocji sorts by these marks, so a rule
    // for unit 4 comes before one without a unit.
    ds.FieldByName("SADNI").SetAsString(TrimmedText(ds, "DNITYGODNIA").empty() ? "2" : "1");
    ds.FieldByName("DLAZAKLADU").SetAsString(ds.FieldByName("ZAKLAD").AsInteger() < 1 ? "2" : "1");
    const std::int64_t firma = ds.FieldByName("FIRMA").AsInteger();
    // Counts other rules of the group with the same DOTYCZY and, if set, the same firm whose
    // period shares a day with this one. COALESCE lets rules with a NULL in DOTYCZY be compared as
    // empty text.
    std::string sql = "SELECT COUNT(*) AS WYNIK FROM PROWIZJE WHERE GRUPA = ? AND KLUCZ <> ? AND "
                      "COALESCE(DOTYCZY, '') = ?";
    std::vector<Variant> params = {Variant(ds.FieldByName("GRUPA").AsInteger()),
                                   Variant(ds.FieldByName("KLUCZ").AsInteger()), Variant(dotyczy)};
    if (firma > 0) {
        sql += " AND FIRMA = ?";
        params.emplace_back(firma);
    }
    if (doDnia != 0) {
        sql += " AND DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?)";
        params.insert(params.end(), {Variant::FromDateTime(doDnia), Variant::FromDateTime(od)});
    } else {
        sql += " AND (DATA_DO IS NULL OR DATA_DO >= ?)";
        params.emplace_back(Variant::FromDateTime(od));
    }
    // The question is put only when an overlap was found. Answering no ends the save silently and
    // leaves the rule in edit, while yes stores it beside the other one.
    if (Licznik(sql, params) > 0 &&
        !AskYesNoLines({"UWAGA", "Okres wazności opisu prowizji pokrywa się z innym opisem,",
                        "co może spowodować niejednoznaczność i błędy w rozliczeniach", "",
                        "Czy kontynuować zapis ?"}))
        throw SilentAbort();
}

void TdmCennikiSprzedazy::PodlaczPozycjeProwizji()
{
    PozycjeProwizji.Close();
    // An unsaved rule has no items yet, so the list stays closed until the rule is stored and
    // attached again.
    if (!Prowizje.Active() || Prowizje.IsEmpty() || Prowizje.State() == TDataSetState::dsInsert)
        return;
    const std::int64_t prowizja = Prowizje.FieldByName("KLUCZ").AsInteger();
    if (prowizja <= 0)
        return;
    std::string sql = "SELECT * FROM POZYCJEPROWIZJI WHERE PROWIZJA = ?";
    std::vector<Variant> params = {Variant(prowizja)};
    // A chosen price list narrows the items shown; 0 shows the items from all price lists.
    if (CennikProwizji > 0) {
        sql += " AND CENNIK = ?";
        params.emplace_back(CennikProwizji);
    }
    // The sort uses names calculated in ObliczPozycjeProwizji, so, as with the components, the
    // index is set only when the rows are loaded.
    PozycjeProwizji.SetIndexFieldNames("");
    Reopen(PozycjeProwizji, sql, params);
    PozycjeProwizji.SetIndexFieldNames("NazwaCennika;NazwaCeny");
}

// Adds one item to the current rule. With AApply false the row is posted only in the dataset and
// waits there, so a caller adding many items has to see to the ApplyUpdates that stores them.
void TdmCennikiSprzedazy::PozycjeProwizjiDolacz(std::int64_t ACennik, std::int64_t ACenaSprzedazy,
                                                const Decimal& ACena, bool AApply)
{
    if (!PozycjeProwizji.Active())
        PodlaczPozycjeProwizji();
    if (!PozycjeProwizji.Active())
        throw Error("Brak opisu prowizji");
    PozycjeProwizji.Append();
    PozycjeProwizji.FieldByName("PROWIZJA").SetAsInteger(Prowizje.FieldByName("KLUCZ").AsInteger());
    PozycjeProwizji.FieldByName("CENNIK").SetAsInteger(ACennik);
    PozycjeProwizji.FieldByName("CENASPRZEDAZY").SetAsInteger(ACenaSprzedazy);
    PozycjeProwizji.FieldByName("CENA").SetValue(Variant(ACena));
    PozycjeProwizji.Post();
    if (AApply) {
        try {
            system_.RunTransaction([&] { PozycjeProwizji.ApplyUpdates(0); });
        } catch (...) {
            // Drops the pending changes of the dataset, which includes items added earlier with
            // AApply false and not stored yet.
            PozycjeProwizji.CancelUpdates();
            throw;
        }
    }
}

void TdmCennikiSprzedazy::PozycjeProwizjiUsun() { UsunIZapisz(PozycjeProwizji); }

void TdmCennikiSprzedazy::ObliczGrupe(TQelFields& f)
{
    const std::int64_t klucz = f.IntOf("KLUCZ");
    std::string opisGrupy = Trim(f.TextOf("NAZWA")), opisOsoby;
    // A group of type "I" is shown under its person's present name, not the one stored in NAZWA at
    // creation. If several persons point to it the lowest key is used, and with none the
    // description is empty.
    if (Trim(f.TextOf("TYP")) == "I" && klucz > 0) {
        calcQuery_.QuickExecSQL("SELECT FIRST 1 NAZWISKO, IMIE FROM OSOBY WHERE GRUPAPROWIZYJNA = ? ORDER BY KLUCZ",
                                {}, {Variant(klucz)});
        opisOsoby = calcQuery_.IsEmpty() ? std::string() : NazwiskoImie(calcQuery_);
        calcQuery_.Close();
        opisGrupy = opisOsoby;
    }
    f.FieldByName("OpisGrupy").SetAsString(opisGrupy);
    f.FieldByName("OpisOsoby").SetAsString(opisOsoby);
}

void TdmCennikiSprzedazy::ObliczProwizje(TQelFields& f)
{
    // Codes are turned into words from the program parameters, units and firms through calcQuery_;
    // the two name look-ups run one after the other, so sharing that query does no harm.
    f.FieldByName("OpisProwizji").SetAsString(Slownik("RodzajeProwizji", Trim(f.TextOf("DOTYCZY"))));
    f.FieldByName("OpisDniTygodnia").SetAsString(NazwyDniTygodnia(Trim(f.TextOf("DNITYGODNIA"))));
    f.FieldByName("OpisTypuWizyty").SetAsString(Slownik("TypWizytyWGabinecie", Trim(f.TextOf("TYPWIZYTY"))));
    f.FieldByName("OpisZakladu").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "M", f.IntOf("ZAKLAD")));
    f.FieldByName("OpisFirmy").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "K", f.IntOf("FIRMA")));
}

void TdmCennikiSprzedazy::ObliczPozycjeProwizji(TQelFields& f)
{
    const std::int64_t cennik = f.IntOf("CENNIK");
    const std::int64_t cena = f.IntOf("CENASPRZEDAZY");
    if (cennik <= 0 || cena < 1)
        return;
    // The price shown beside the item is chosen in this order: the firm's price when the rule
    // names a firm, then the item's own price, then the price of its procedure.
    std::optional<Decimal> firmowa;
    const std::int64_t firma =
        Prowizje.Active() && !Prowizje.IsEmpty() ? Prowizje.FieldByName("FIRMA").AsInteger() : 0;
    // Must come before the query below, since both use calcQuery_ and the second result has to
    // stay open while it is read. The empty package asks for no particular one, so the first row
    // by PAKIET in the newest contract valid today decides.
    if (firma > 0)
        firmowa = CenaFirmowaNaDzien(calcQuery_, cena, firma, Today(), "");
    calcQuery_.QuickExecSQL("SELECT FIRST 1 CS.NAZWA, CS.CENA, CN.NAZWA AS NAZWACENNIKA, P.NAZWA AS NAZWAPROCEDURY, "
                            "P.CENA AS CENAPROCEDURY FROM CENYSPRZEDAZY CS LEFT JOIN CENNIKISPRZEDAZY CN ON "
                            "CN.KLUCZ = CS.CENNIK LEFT JOIN SKLADNIKICEN SC ON SC.CENASPRZEDAZY = CS.KLUCZ AND "
                            "SC.TYP = 'R' LEFT JOIN PROCEDURY P ON P.KLUCZ = SC.SKLADNIK WHERE CS.KLUCZ = ? "
                            "ORDER BY SC.SKLADNIK",
                            {}, {Variant(cena)});
    if (!calcQuery_.IsEmpty()) {
        // An item without a name of its own takes the name of its procedure; the outer joins keep
        // the row even when the price list or the procedure is missing.
        std::string nazwa = TrimmedText(calcQuery_, "NAZWA");
        if (nazwa.empty())
            nazwa = TrimmedText(calcQuery_, "NAZWAPROCEDURY");
        f.FieldByName("NazwaCeny").SetAsString(nazwa);
        f.FieldByName("NazwaCennika").SetAsString(TrimmedText(calcQuery_, "NAZWACENNIKA"));
        if (!firmowa) {
            // A price of 0 counts as not set: with CENA 0.00 and a procedure priced 35.00 the
            // field shows 35.00. If the procedure has no price either, the result is 0.
            Decimal c = Kwota(calcQuery_.FieldByName("CENA"));
            if (c.IsZero())
                c = Kwota(calcQuery_.FieldByName("CENAPROCEDURY"));
            firmowa = c;
        }
    }
    calcQuery_.Close();
    // A firm price is shown even when the item itself was not found; with neither, the field stays
    // empty instead of showing 0.
    if (firmowa)
        f.FieldByName("CenaCennika").SetAsVariant(Variant(*firmowa));
}

} // namespace qel
