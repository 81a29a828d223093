/*
 * Opens and saves a product catalogue, the products planned under a contract and its annex, and
 * the organisational units assigned to them, and computes execution, settlement and invoice
 * figures for the rows shown. Control runs downwards: a row of OpisProduktowUmowy opens the months
 * of ProduktyUmowy, and a month opens its KomorkiProduktu. The calculated-field handlers of those
 * three datasets first fill the simple fields, then, if the dataset's custom state asks for
 * settlements, all end in WyliczRozliczeniaProduktu. That routine takes its keys from the row's
 * own fields, so a handler has to fill them before calling it.
 */
#include "dProduktyUmowy.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelSqlText.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace qel {

namespace {

using Lines = std::vector<std::string>;

const TQelParamList& EmptyList()
{
    // A static object, so the reference handed out stays valid after the call.
    static const TQelParamList empty;
    return empty;
}

// The catalogue columns a look-up may be ordered by.
constexpr const char* kKolumnyKatalogu[] = {
    "KLUCZ",          "KOD_PROD",         "NAZWA_PROD", "ROK",       "STATUS_AKT",   "ZAKLAD",
    "OKRES_ROZL",     "OKRES_SPRAW",      "SCHEMAT_ROZL", "TRYB_REALIZACJI", "JEDN_ROZLICZ",
    "KALKULACJA_KOSZT", "RYCZALT",        "TRYB_HOSP",  "KOD_PLATNIKA", "ID_TABELI_PROD", "DATA_MOD", "WYROZNIK"};

// The calculated fields every dataset of settlement figures has.
constexpr const char* kNarastajaco[] = {"WykonanieIloscNarastajaco", "RozliczonoIloscNarastajaco",
                                        "WykonaniePunktyNarastajaco", "RozliczonoPunktyNarastajaco"};
constexpr const char* kFaktury[] = {"FakturyOgolem", "FakturyBezSzablonu", "FakturyIloscOgolem",
                                    "FakturyIloscBezSzablonu"};
constexpr const char* kMiesieczne[] = {"WykonanieIlosc", "RozliczonoIlosc", "WykonaniePunkty", "RozliczonoPunkty"};

// Adds a field that has no database column behind it; its value comes from the dataset's
// OnCalcFields handler.
void Pole(TQelClientDataSet& ds, const char* name, TFieldType type, int size = 0)
{
    ds.AddField(name, type, size, TFieldKind::fkCalculated);
}

// The monthly fields exist only in datasets whose rows belong to one month. A product summary
// passes false and gets just the cumulative four.
void PolaRozliczen(TQelClientDataSet& ds, bool miesieczne)
{
    if (miesieczne)
        for (const char* n : kMiesieczne)
            Pole(ds, n, TFieldType::ftFloat);
    for (const char* n : kNarastajaco)
        Pole(ds, n, TFieldType::ftFloat);
}

void PolaFaktur(TQelClientDataSet& ds)
{
    for (const char* n : kFaktury)
        Pole(ds, n, TFieldType::ftFloat);
}

// An absent field reads as 0, so one routine can serve datasets with different columns, such as
// the product summary, which has no MIESIAC.
std::int64_t Liczba(TQelFields& f, const char* name)
{
    TQelField* p = f.FindField(name);
    return p ? p->GetAsInteger() : 0;
}

// A field the dataset lacks is skipped without an error. WyliczRozliczeniaProduktu relies on this
// to write the same set of names for all three datasets.
void Ustaw(TQelFields& f, const char* name, double value)
{
    if (TQelField* p = f.FindField(name))
        p->SetAsFloat(value);
}

// SUM over no rows yields one row holding NULL, not an empty result, so NULL has to be turned into
// 0 here as well as a missing column.
double Wartosc(DataSetField* f) { return f && !f->IsNull() ? f->AsFloat() : 0.0; }

// The rows of a statement as (punkty, ilosc, miesiac).
struct Wiersz {
    double punkty = 0, ilosc = 0;
    std::int64_t miesiac = 0;
};

// Copies the whole result into memory and closes the query before returning, so the caller may run
// its next statement on the same q. A MIESIAC that is missing or NULL becomes 0.
std::vector<Wiersz> Wiersze(TQelClientDataSet& q, const Lines& sql, const std::vector<Variant>& params)
{
    q.QuickExecSQL(sql, std::string(), params);
    std::vector<Wiersz> out;
    for (q.First(); !q.Eof(); q.Next())
        out.push_back({Wartosc(q.FindField("PUNKTY")), Wartosc(q.FindField("ILOSC")),
                       q.FindField("MIESIAC") && !q.FieldByName("MIESIAC").IsNull()
                           ? q.FieldByName("MIESIAC").AsInteger()
                           : 0});
    q.Close();
    return out;
}

// Returns the first column of the first row, or a default-constructed Variant when there is no
// row. Callers test IsNull, which also covers a Max taken over no rows.
Variant Pierwsza(TQelClientDataSet& q, const Lines& sql, const std::vector<Variant>& params)
{
    q.QuickExecSQL(sql, std::string(), params);
    Variant v;
    if (!q.IsEmpty())
        v = q.Fields(0).Value();
    q.Close();
    return v;
}

// Both an empty result and a NULL sum give 0.0; the query is closed again before the value is
// returned.
double Suma(TQelClientDataSet& q, const Lines& sql, const std::vector<Variant>& params, const char* kolumna)
{
    q.QuickExecSQL(sql, std::string(), params);
    const double v = q.IsEmpty() ? 0.0 : Wartosc(q.FindField(kolumna));
    q.Close();
    return v;
}

} // namespace

// Turns a caller's sort text into an ORDER BY list. Column names cannot be bound as parameters, so
// each one is matched against kKolumnyKatalogu and the clause is rebuilt from the checked words.
// For example "pk.rok desc, kod_prod" becomes "PK.ROK DESC, PK.KOD_PROD", while an unknown column
// raises an error.
std::string KolejnoscProduktowKontraktu(const std::string& order)
{
    if (Trim(order).empty())
        return "PK.Kod_prod";
    std::string out;
    std::stringstream parts(order);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // Upper-casing makes the match independent of case, and the third word exists to catch
        // surplus text: "ROK DESC X" is refused because extra is not empty.
        std::stringstream words(UpperCase(Trim(part)));
        std::string column, direction, extra;
        words >> column >> direction >> extra;
        // The alias is optional on input; it is cut off for the comparison and put back on output,
        // so "PK.ROK" and "ROK" give the same result.
        if (column.rfind("PK.", 0) == 0)
            column = column.substr(3);
        const bool known = std::find_if(std::begin(kKolumnyKatalogu), std::end(kKolumnyKatalogu), [&](const char* k) {
                               return column == k;
                           }) != std::end(kKolumnyKatalogu);
        // An empty item, as in "ROK,,KLUCZ", leaves column empty and is refused here too, since
        // the empty name is not in the list.
        if (!known || !extra.empty() || (!direction.empty() && direction != "ASC" && direction != "DESC"))
            throw Error("Niedozwolona kolejność sortowania: " + order);
        if (!out.empty())
            out += ", ";
        out += "PK." + column + (direction.empty() ? std::string() : " " + direction);
    }
    if (out.empty())
        throw Error("Niedozwolona kolejność sortowania: " + order);
    return out;
}

TdmProduktyUmowy::TdmProduktyUmowy(TdmSystem& system, ProduktyUmowyContext context)
    : system_(system), context_(context)
{
    // The providers must be assigned before the Prepare calls below, because Prepare attaches the
    // pointer it is given. The number asked for has to match the indices used, 0 to 7.
    std::vector<TQelSqlProvider*> p = system_.NewProviders(8);
    prvOpisProduktowUmowy = p[0];
    prvProduktyUmowy = p[1];
    prvKomorkiProduktu = p[2];
    prvProduktyKontraktu = p[3];
    prvGrupyLimitowania = p[4];
    prvSwiadczeniaProduktu = p[5];
    prvSwiadczeniaZakladu = p[6];
    prvQuery_ = p[7];
    // The module's own query, used for fetching new keys. It bypasses Prepare, so it has neither
    // the audit field names nor the BeforeOpen handler of the other datasets.
    query_.Name = "ProduktyUmowyZapytanie";
    query_.SetProvider(prvQuery_);

    Prepare(OpisProduktowUmowy, "OpisProduktowUmowy", prvOpisProduktowUmowy);
    // Rows here sum all months of a product, hence no monthly fields.
    PolaRozliczen(OpisProduktowUmowy, false);
    PolaFaktur(OpisProduktowUmowy);
    // Calculated values are kept under these key fields while the set is browsed, so the key must
    // tell apart rows whose figures differ. The months of one product, for instance, need
    // "miesiac" in the key of ProduktyUmowy.
    OpisProduktowUmowy.SetQelKeyCalcFields("kod_prod;wyroznik");
    OpisProduktowUmowy.SetQelCalcDependency(
        {"WykonaniePunktyNarastajaco=KOD_PROD", "RozliczonoPunktyNarastajaco=KOD_PROD"});
    // The handlers capture this, so the module must stay at one address for as long as its
    // datasets can fire events.
    OpisProduktowUmowy.OnCalcFields = [this](TQelFields& f) { WyliczPolaOpisuProduktow(f); };

    Prepare(ProduktyUmowy, "ProduktyUmowy", prvProduktyUmowy);
    ProduktyUmowy.TableName = "Produkty_umowy";
    Pole(ProduktyUmowy, "OpisMiesiaca", TFieldType::ftString, 15);
    Pole(ProduktyUmowy, "WartoscUmowy", TFieldType::ftCurrency);
    Pole(ProduktyUmowy, "Rok", TFieldType::ftInteger);
    PolaRozliczen(ProduktyUmowy, true);
    Pole(ProduktyUmowy, "IloscNarastajaco", TFieldType::ftFloat);
    PolaFaktur(ProduktyUmowy);
    ProduktyUmowy.SetQelKeyCalcFields("umowa;aneks;produkt;wyroznik;miesiac");
    ProduktyUmowy.SetQelCalcDependency({"OpisMiesiaca=MIESIAC", "Rok=UMOWA", "WykonaniePunktyNarastajaco=MIESIAC",
                                        "RozliczonoPunktyNarastajaco=MIESIAC", "IloscNarastajaco=MIESIAC"});
    ProduktyUmowy.OnCalcFields = [this](TQelFields& f) { WyliczPolaProduktowUmowy(f); };

    Prepare(KomorkiProduktu, "KomorkiProduktu", prvKomorkiProduktu);
    KomorkiProduktu.TableName = "Komorki_produktu";
    Pole(KomorkiProduktu, "OpisZakladu", TFieldType::ftString, 100);
    Pole(KomorkiProduktu, "Cena", TFieldType::ftCurrency);
    Pole(KomorkiProduktu, "WartoscUmowy", TFieldType::ftCurrency);
    Pole(KomorkiProduktu, "MZ_VII", TFieldType::ftString, 10);
    Pole(KomorkiProduktu, "MZ_VIII", TFieldType::ftString, 10);
    // These five belong to the parent Produkty_umowy row and its contract. They are declared here
    // so that WyliczRozliczeniaProduktu can read its keys from a unit's row in the same way as
    // from a product's row.
    for (const char* n : {"Produkt", "Umowa", "Aneks", "Rok", "Miesiac"})
        Pole(KomorkiProduktu, n, TFieldType::ftInteger);
    PolaRozliczen(KomorkiProduktu, true);
    Pole(KomorkiProduktu, "IloscNarastajaco", TFieldType::ftFloat);
    KomorkiProduktu.SetQelKeyCalcFields("Produkt_umowy;zaklad");
    KomorkiProduktu.SetQelCalcDependency({"OpisZakladu=Zaklad", "WykonaniePunktyNarastajaco=Zaklad",
                                          "RozliczonoPunktyNarastajaco=PRODUKT_UMOWY",
                                          "IloscNarastajaco=PRODUKT_UMOWY"});
    KomorkiProduktu.OnCalcFields = [this](TQelFields& f) { WyliczPolaKomorekProduktu(f); };
    // Runs at each opening, since the date format depends on the program current at that moment;
    // with no program the fixed format is used. Rows are then indexed by the calculated
    // OpisZakladu, not by the unit's key.
    KomorkiProduktu.AfterOpen = [](TQelClientDataSet& d) {
        const TQelProgram* program = TQelProgram::Current();
        UstawFormatDaty(d, program ? program->DisplayDateFormat() : std::string("yyyy-mm-dd"));
        d.SetIndexFieldNames("OpisZakladu");
    };

    Prepare(Produkty_kontraktu, "Produkty_kontraktu", prvProduktyKontraktu);
    Produkty_kontraktu.TableName = "Produkty_kontraktu";
    // Refuses new catalogue rows unless FCanInsertProdukt is set. The exception stops the Append
    // itself, and SetKluczProdKontr catches it as a quiet refusal.
    Produkty_kontraktu.BeforeInsert = [this](TQelClientDataSet&) {
        if (!FCanInsertProdukt)
            throw SilentAbort();
    };
    Prepare(Grupy_Limitowania, "Grupy_Limitowania", prvGrupyLimitowania);
    Prepare(SwiadczeniaProduktu, "SwiadczeniaProduktu", prvSwiadczeniaProduktu);
    Prepare(SwiadczeniaZakladu, "SwiadczeniaZakladu", prvSwiadczeniaZakladu);
}

TdmProduktyUmowy::~TdmProduktyUmowy()
{
    // Both lists mirror the constructor: seven datasets plus query_, and the eight providers. A
    // dataset or provider added there belongs in these lists too. The providers are passed by the
    // address of their pointers.
    ReleaseModule(system_,
                  {&OpisProduktowUmowy, &ProduktyUmowy, &KomorkiProduktu, &Produkty_kontraktu, &Grupy_Limitowania,
                   &SwiadczeniaProduktu, &SwiadczeniaZakladu, &query_},
                  {&prvOpisProduktowUmowy, &prvProduktyUmowy, &prvKomorkiProduktu, &prvProduktyKontraktu,
                   &prvGrupyLimitowania, &prvSwiadczeniaProduktu, &prvSwiadczeniaZakladu, &prvQuery_});
}

// Common setup of the module's datasets. The provider parameter is a reference to the member
// pointer, and the BeforeOpen lambda captures that member, not a local copy: it reads the
// pointer's current value at each opening. Passing a temporary or local pointer here would leave
// the lambda with a dangling reference.
void TdmProduktyUmowy::Prepare(TQelClientDataSet& ds, const char* name, TQelSqlProvider*& provider)
{
    ds.Name = name;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    ds.QelRemoteCalcCount = 20;
    ds.WhoCreatedFieldName = "UTWORZYL";
    ds.WhoModifiedFieldName = "ZMIENIAL";
    ds.WhenCreatedFieldName = "UTWORZONO";
    ds.WhenModifiedFieldName = "ZMIENIANO";
    ds.SaveUserDataOnChanges = true;
    // Every opening shows the figures as the database has them now: the
    // values kept by the key fields serve the browsing of one opening.
    ds.BeforeOpen = [&provider](TQelClientDataSet& d) {
        d.SetProvider(provider);
        d.ClearCalcData();
    };
    ds.SetProvider(provider);
}

// Looks in three places in order: the list given in the context, list 0 of the running program,
// then a shared empty list. Callers can therefore read from the result without testing for a
// missing program.
const TQelParamList& TdmProduktyUmowy::Params() const
{
    if (context_.Params)
        return *context_.Params;
    if (TQelProgram* program = TQelProgram::Current())
        return program->ProgramParams(0);
    return EmptyList();
}

// Selects a fresh key from a stored procedure. The procedure name is joined into the SQL text, so
// callers pass constants. Zero or a negative result raises an error, which keeps a row from being
// created under key 0, the value the setters use for "new".
std::int64_t TdmProduktyUmowy::NowyKlucz(const char* procedure)
{
    const std::int64_t klucz = FirstValue(query_, std::string("SELECT KLUCZ FROM ") + procedure).AsInteger();
    if (klucz <= 0)
        throw Error(std::string("Nie można pobrać nowego klucza z ") + procedure);
    return klucz;
}

// ---- the catalogue ---------------------------------------------------------------

void TdmProduktyUmowy::SetKluczProdKontr(std::int64_t value)
{
    // Zero means a new record: a key is generated first and the table is then queried with it,
    // which opens the set with its columns ready for Append. Any other value opens the existing
    // row with that key.
    FKluczProdKontr = value == 0 ? NowyKlucz("GET_UNIQUE_KEY_GEN") : value;
    Produkty_kontraktu.QuickExecSQL(Lines{"SELECT * FROM Produkty_kontraktu WHERE klucz = :klucz"}, std::string(),
                                    {Variant(FKluczProdKontr)});
    if (value != 0)
        return;
    // When the BeforeInsert handler refuses the row, the setter returns normally. The set stays
    // open without a new row, while FKluczProdKontr already holds the generated key.
    try {
        Produkty_kontraktu.Append();
    } catch (const SilentAbort&) {
        return;
    }
    Produkty_kontraktu.FieldByName("KLUCZ").SetAsInteger(FKluczProdKontr);
}

void TdmProduktyUmowy::SetKluczProdUmowy(std::int64_t value)
{
    // Follows the same pattern as SetKluczProdKontr, with a different key procedure. ProduktyUmowy
    // is given no BeforeInsert handler in the constructor, so there is no refusal to catch. On a
    // new row this method fills only KLUCZ.
    FKluczProdUmowy = value == 0 ? NowyKlucz("DAJ_PRODUKTY_UMOWY") : value;
    ProduktyUmowy.QuickExecSQL(Lines{"SELECT * FROM Produkty_Umowy WHERE klucz = :klucz"}, std::string(),
                               {Variant(FKluczProdUmowy)});
    if (value != 0)
        return;
    ProduktyUmowy.Append();
    ProduktyUmowy.FieldByName("KLUCZ").SetAsInteger(FKluczProdUmowy);
}

void TdmProduktyUmowy::ProduktyKontraktuOtworz(int ARok)
{
    Lines sql{"SELECT * FROM Produkty_kontraktu "};
    // Zero or a negative year means no year filter, so the whole catalogue is listed.
    if (ARok > 0)
        sql.push_back(" WHERE rok = " + IntToStr(ARok));
    sql.push_back("ORDER BY kod_prod, wyroznik");
    Produkty_kontraktu.QuickExecSQL(sql);
}

void TdmProduktyUmowy::ProduktyKontraktuOtworz(const TQelOpenDataObject& o)
{
    // The ordering comes only from the catalogue's own columns.
    const std::string order = KolejnoscProduktowKontraktu(o.TextOf("Order"));
    // Conditions and values grow side by side: a condition with a marker adds its value in the
    // same step, which keeps the values in the order of the markers. The Aktywne conditions have
    // no marker and add none.
    std::vector<std::string> warunki;
    std::vector<Variant> params;
    const std::string aktywne = o.TextOf("Aktywne");
    // A missing or blank status counts as active. Any setting other than "T" or "N" adds no
    // condition, so both kinds are listed.
    if (aktywne == "T")
        warunki.push_back("(PK.Status_akt IS NULL OR PK.Status_akt = '' OR PK.Status_akt = 'A')");
    else if (aktywne == "N")
        warunki.push_back("PK.Status_akt = 'N'");
    if (const std::string nazwa = o.TextOf("Nazwa"); !nazwa.empty()) {
        // The search text goes through the DOS 852 translation because the dataset works in that
        // code page, and is upper-cased to pair with UPPER on the column. The symbol filter below
        // does not change case on either side.
        warunki.push_back("UPPER(PK.Nazwa_prod) LIKE :nazwa");
        params.emplace_back("%" + UpperCase(TranslateDOS852(nazwa, true)) + "%");
    }
    if (const std::string symbol = o.TextOf("Symbol"); !symbol.empty()) {
        warunki.push_back("PK.Kod_prod LIKE :symbol");
        params.emplace_back("%" + symbol + "%");
    }
    // Text that is not a number falls back to 0, which, like a negative year, leaves the filter
    // out.
    if (const std::int64_t rok = StrToIntDef(o.TextOf("Rok"), 0); rok > 0) {
        warunki.push_back("PK.Rok = :rok");
        params.emplace_back(rok);
    }
    Lines sql{"SELECT PK.* FROM Produkty_kontraktu PK"};
    if (!warunki.empty())
        sql.push_back("WHERE " + JoinStrings(warunki, " AND "));
    sql.push_back("ORDER BY " + order);
    Produkty_kontraktu.QuickExecSQL(sql, std::string(), params);
}

void TdmProduktyUmowy::ProdKontrZapisz()
{
    // The state is recorded before posting, because Post ends the editing state and the dataset
    // could no longer tell an insert from an edit. It is recorded even when there is nothing to
    // save.
    FProdKontrState = Produkty_kontraktu.State();
    if (!Editing(Produkty_kontraktu))
        return;
    // Post and the database update run as one step, with the update inside a transaction, so a
    // failure in either is handled by SaveOrKeepEditing.
    Produkty_kontraktu.SaveOrKeepEditing([this] {
        Produkty_kontraktu.Post();
        system_.RunTransaction([this] { Produkty_kontraktu.ApplyUpdates(0); });
    });
}

void TdmProduktyUmowy::ProdKontrAnuluj()
{
    // Cancel resets the dataset's state, so it has to be read first. A cancelled insert then
    // closes the set, as there is no stored row to show; a cancelled edit leaves it open on the
    // old values.
    FProdKontrState = Produkty_kontraktu.State();
    if (!Editing(Produkty_kontraktu))
        return;
    Produkty_kontraktu.Cancel();
    if (FProdKontrState == TDataSetState::dsInsert)
        Produkty_kontraktu.Close();
}

void TdmProduktyUmowy::ProdKontrUsun()
{
    if (!Produkty_kontraktu.Active() || Produkty_kontraktu.IsEmpty())
        return;
    // The row is first removed in the client dataset and only then in the database, inside a
    // transaction. The set is closed only after the update has succeeded.
    Produkty_kontraktu.Delete();
    try {
        system_.RunTransaction([this] { Produkty_kontraktu.ApplyUpdates(0); });
    } catch (...) {
        // The row comes back and the catalogue stays open on it.
        Produkty_kontraktu.CancelUpdates();
        throw;
    }
    Produkty_kontraktu.Close();
}

void TdmProduktyUmowy::ProdKontrWyczysc()
{
    if (Produkty_kontraktu.Active())
        Produkty_kontraktu.Close();
}

// ---- the plan --------------------------------------------------------------------

void TdmProduktyUmowy::OpisProduktowUmowyOtworz(std::int64_t AUmowa, std::int64_t AAneks)
{
    // Gives one row per product and distinguishing mark, with the monthly quantities added up:
    // twelve months of 10 make one row with 120. The catalogue is joined on both key and mark. No
    // month or year is selected, so this dataset's figures cover the whole contract.
    OpisProduktowUmowy.QuickExecSQL(
        Lines{"SELECT", "  PK.Kod_prod, PK.Nazwa_prod, PK.Schemat_rozl,",
              "  PU.umowa, PU.aneks, PU.produkt, PU.wyroznik, SUM(PU.ilosc) as ilosc",
              "FROM Produkty_umowy PU, Produkty_kontraktu PK", "WHERE",
              "  PU.Umowa = :Umowa AND PU.Aneks = :aneks AND", "  PU.Produkt = PK.Klucz AND PU.Wyroznik = PK.Wyroznik",
              "GROUP BY PU.umowa, PU.aneks, PK.Kod_prod, PU.wyroznik, PK.Nazwa_prod, PK.Schemat_rozl, PU.produkt"},
        std::string(), {Variant(AUmowa), Variant(AAneks)});
}

void TdmProduktyUmowy::ProduktyUmowyOtworz(std::int64_t AUmowa, std::int64_t AAneks, std::int64_t AProdukt,
                                           std::int64_t AWyroznik)
{
    // The four values together pick one product of one annex; its rows come back in month order,
    // ready to be read as the plan through the year.
    ProduktyUmowy.QuickExecSQL(Lines{"SELECT *", "FROM Produkty_umowy PU", "WHERE",
                                     "  PU.Umowa = :Umowa AND PU.Aneks = :aneks AND",
                                     "  PU.Produkt = :Produkt AND PU.Wyroznik = :wyroznik", "ORDER BY PU.miesiac"},
                               std::string(), {Variant(AUmowa), Variant(AAneks), Variant(AProdukt), Variant(AWyroznik)});
}

void TdmProduktyUmowy::KomorkiProduktuOtworz(std::int64_t AProduktUmowy)
{
    KomorkiProduktu.QuickExecSQL(
        Lines{"SELECT *", "FROM Komorki_produktu KP", "WHERE KP.Produkt_umowy = :pu", "ORDER BY KP.zaklad, KP.Data_od"},
        std::string(), {Variant(AProduktUmowy)});
}

// Moves the monthly rows to the summary's current row. With no summary row, the detail set is
// closed, so months of a previously chosen product do not stay on display.
void TdmProduktyUmowy::PodlaczProduktyUmowyDoOpisu()
{
    if (!OpisProduktowUmowy.Active() || OpisProduktowUmowy.IsEmpty()) {
        ProduktyUmowyWyczysc();
        return;
    }
    ProduktyUmowyOtworz(OpisProduktowUmowy.FieldByName("UMOWA").AsInteger(),
                        OpisProduktowUmowy.FieldByName("ANEKS").AsInteger(),
                        OpisProduktowUmowy.FieldByName("PRODUKT").AsInteger(),
                        OpisProduktowUmowy.FieldByName("WYROZNIK").AsInteger());
}

// Does the same one level down, from the current month to its units. Call it after
// PodlaczProduktyUmowyDoOpisu when the product changes, since it reads the key of the month that
// is current then.
void TdmProduktyUmowy::PodlaczKomorkiProduktu()
{
    if (!ProduktyUmowy.Active() || ProduktyUmowy.IsEmpty()) {
        KomorkiProduktuWyczysc();
        return;
    }
    KomorkiProduktuOtworz(ProduktyUmowy.FieldByName("KLUCZ").AsInteger());
}

void TdmProduktyUmowy::OpisProduktowUmowyWyczysc()
{
    if (OpisProduktowUmowy.Active())
        OpisProduktowUmowy.Close();
}

void TdmProduktyUmowy::ProduktyUmowyWyczysc()
{
    if (ProduktyUmowy.Active())
        ProduktyUmowy.Close();
}

void TdmProduktyUmowy::KomorkiProduktuWyczysc()
{
    if (KomorkiProduktu.Active())
        KomorkiProduktu.Close();
}

// ---- calculated fields ------------------------------------------------------------

namespace {

// Settlement figures take several queries per row, so they are computed only when the dataset's
// custom state switches them on. No state list, or no such entry, means off.
bool Rozliczenia(TQelFields& f)
{
    const TQelParamList* stan = f.QelDataSetCustomState();
    return stan && stan->ReadAsBoolean("STAN", "ROZLICZENIA", false);
}

// A query of the routine's own, freed on every path.
class Zapytanie {
public:
    // The handlers may run while other datasets of the module are in use, so each call works on a
    // query and provider of its own rather than on query_.
    explicit Zapytanie(TdmSystem& system) : provider_(system) { q.SetProvider(&*provider_); }
    // The members are destroyed in reverse order, provider_ before q. The query therefore has to
    // be closed and detached here, while the provider still exists.
    ~Zapytanie()
    {
        q.Close();
        q.SetProvider(nullptr);
    }
    TQelClientDataSet q;

private:
    ScopedProvider provider_;
};

} // namespace

void TdmProduktyUmowy::WyliczPolaOpisuProduktow(TQelFields& fields)
{
    if (!Rozliczenia(fields))
        return;
    // Month 0 and unit 0 mean the whole contract and all units.
    Zapytanie z(system_);
    WyliczRozliczeniaProduktu(fields, 0, 0, false, z.q);
}

void TdmProduktyUmowy::WyliczPolaProduktowUmowy(TQelFields& fields)
{
    const std::int64_t miesiac = Liczba(fields, "MIESIAC");
    // The month's name is looked up by its number in the "Miesiace" section of the parameters; an
    // unknown number gives an empty text.
    fields.FieldByName("OpisMiesiaca").SetAsString(Params().ReadAsString("Miesiace", IntToStr(miesiac), ""));
    const double ilosc = fields.FieldByName("ILOSC").GetAsFloat();
    const double cena = fields.FieldByName("CENA").GetAsFloat();
    // Rounded to whole hundredths: a quantity of 2.5 at 10.333 is 25.8325 and is stored as 25.83.
    fields.FieldByName("WartoscUmowy").SetAsFloat(RoundValue(2, ilosc * cena));
    Zapytanie z(system_);
    // The year is held by the contract, not by the product row. It must be set before the
    // settlement call below, which reads ROK from these same fields to build its date ranges.
    if (fields.CanCalculate("Rok")) {
        const Variant rok = Pierwsza(z.q, Lines{"SELECT rok FROM Umowy_nfz WHERE klucz = :kl"},
                                     {Variant(Liczba(fields, "UMOWA"))});
        fields.FieldByName("Rok").SetAsInteger(rok.IsNull() ? 0 : rok.AsInteger());
    }
    if (Rozliczenia(fields))
        WyliczRozliczeniaProduktu(fields, static_cast<int>(miesiac), 0, FWyliczNarastajaco, z.q);
}

void TdmProduktyUmowy::WyliczPolaKomorekProduktu(TQelFields& fields)
{
    Zapytanie z(system_);
    const std::int64_t zaklad = Liczba(fields, "ZAKLAD");
    // The one test on OpisZakladu also governs MZ_VII and MZ_VIII, since all three come from the
    // same unit record. If the unit cannot be opened, they are left untouched.
    if (fields.CanCalculate("OpisZakladu") && OtworzZaklad(z.q, zaklad)) {
        fields.FieldByName("OpisZakladu").SetAsString(z.q.FieldByName("NAZWA").AsString());
        fields.FieldByName("MZ_VII").SetAsString(z.q.FieldByName("NRJEDNOSTKI").AsString());
        fields.FieldByName("MZ_VIII").SetAsString(z.q.FieldByName("SYMBOL").AsString());
    }
    // OtworzZaklad leaves its row open on z.q, so it is closed before the same query is used for
    // the parent product.
    z.q.Close();
    z.q.QuickExecSQL(Lines{"SELECT P.*, U.rok From Produkty_umowy P, Umowy_nfz U",
                           "WHERE P.klucz = :klucz AND U.klucz = P.umowa"},
                     std::string(), {Variant(Liczba(fields, "PRODUKT_UMOWY"))});
    // If the parent row is not found, the lambda and the price both give 0, and the fields below
    // are still written. All values are copied out before the query is closed.
    const bool jest = !z.q.IsEmpty();
    auto liczba = [&](const char* n) { return jest && !z.q.FieldByName(n).IsNull() ? z.q.FieldByName(n).AsInteger() : 0; };
    const double cena = jest ? Wartosc(z.q.FindField("CENA")) : 0.0;
    const std::int64_t produkt = liczba("PRODUKT"), umowa = liczba("UMOWA"), aneks = liczba("ANEKS"),
                       rok = liczba("ROK"), miesiac = liczba("MIESIAC");
    z.q.Close();
    fields.FieldByName("Cena").SetAsFloat(cena);
    fields.FieldByName("WartoscUmowy").SetAsFloat(RoundValue(2, fields.FieldByName("ILOSC").GetAsFloat() * cena));
    // These are more than display values: WyliczRozliczeniaProduktu reads Produkt, Umowa, Aneks
    // and Rok back from the row, so they have to be set before it is called.
    fields.FieldByName("Produkt").SetAsInteger(produkt);
    fields.FieldByName("Umowa").SetAsInteger(umowa);
    fields.FieldByName("Aneks").SetAsInteger(aneks);
    fields.FieldByName("Rok").SetAsInteger(rok);
    fields.FieldByName("Miesiac").SetAsInteger(miesiac);
    if (Rozliczenia(fields))
        WyliczRozliczeniaProduktu(fields, static_cast<int>(miesiac), zaklad, false, z.q);
}

// Computes the figures of one row. Miesiac below 1 means the whole contract, and Zaklad 0 all
// units. Narastajaco lets cumulative sums appear in months that have no figures of their own. The
// caller's q serves all the statements in turn, each closed before the next. A CanCalculate test
// on one points field decides for its whole group of execution or settlement fields.
void TdmProduktyUmowy::WyliczRozliczeniaProduktu(TQelFields& fields, int Miesiac, std::int64_t Zaklad,
                                                 bool Narastajaco, TQelClientDataSet& q)
{
    const std::int64_t umowa = Liczba(fields, "UMOWA");
    const std::int64_t aneks = Liczba(fields, "ANEKS");
    const std::int64_t produkt = Liczba(fields, "PRODUKT");
    const bool zMiesiacem = Miesiac >= 1;

    // 1. Filters.
    std::string zakresSum, zakresOstatniej, limitSwiadczen, limitRozliczen, filtrSzablonu;
    std::string kolumnaMiesiaca = ", 1 AS miesiac ";
    std::string grupowanie;
    if (zMiesiacem) {
        const int rok = static_cast<int>(Liczba(fields, "ROK"));
        const std::string poczatekRoku = SqlDateText(EncodeDate(rok, 1, 1));
        const std::string poczatekMiesiaca = SqlDateText(EncodeDate(rok, Miesiac, 1));
        // The day after the last of the month serves as an exclusive upper bound, so services at
        // any hour of the last day are included. For February 2023 the last day is the 28th and
        // the test reads "before 1 March".
        const std::string koniecMiesiaca = SqlDateText(PeriodLastDay(rok, Miesiac) + 1);
        const std::string poczatekGrudnia = SqlDateText(EncodeDate(rok, 12, 1));
        zakresSum = " AND S.data_do >= '" + poczatekRoku + "' AND S.data_do < '" + koniecMiesiaca + "'";
        // This range does not stop at the chosen month: it runs from January to the end of
        // November, so the last executed month found with it can lie later than Miesiac.
        zakresOstatniej = " AND S.data_do >= '" + poczatekRoku + "' AND S.data_do < '" + poczatekGrudnia + "'";
        limitSwiadczen = limitRozliczen = " AND R.miesiac <= " + IntToStr(Miesiac);
        // Splits the services of the year so far in two: 1 for the chosen month, 2 for the months
        // before it. With Miesiac 3, a service of 10 March gets 1 and one of 5 February gets 2.
        // The GROUP BY has to repeat the same expression.
        kolumnaMiesiaca = ", (CASE WHEN S.data_do >= '" + poczatekMiesiaca + "' THEN 1 ELSE 2 END) AS miesiac ";
        grupowanie = "GROUP BY CASE WHEN S.data_do >= '" + poczatekMiesiaca + "' THEN 1 ELSE 2 END";
        for (const char* n : kMiesieczne)
            Ustaw(fields, n, 0);
    }
    // Without a month the services give one row of their sums (the engine
    // groups no constant column, so the sums stand alone).
    if (Zaklad > 0) {
        // The unit is stored on the patient's service (S) in one branch and on the product's unit
        // (KP) in the other, so each filter gets the alias its statement uses. The date ranges are
        // extended, not replaced.
        const std::string z = " AND S.zaklad = " + IntToStr(Zaklad);
        zakresSum += z;
        zakresOstatniej += z;
        limitSwiadczen += z;
        filtrSzablonu += z;
        limitRozliczen += " AND KP.zaklad = " + IntToStr(Zaklad);
    }
    // Shared by the three statements on Rozliczenia_SIMP. The text ends without AND, so
    // limitRozliczen can follow it, and its :aneks is the last marker, which is why the annex
    // comes last in each list of values.
    const Lines zlaczeniaSIMP{"  P.klucz = R.produkt AND KP.produkt_umowy = U.klucz AND ",
                              "  U.produkt = R.produkt AND U.miesiac = R.miesiac AND",
                              "  U.wyroznik = R.wyroznik AND U.umowa = R.umowa_nfz AND U.aneks = :aneks"};
    const char* zSIMP = "FROM Rozliczenia_SIMP R, Produkty_kontraktu P, Produkty_umowy U, Komorki_produktu KP ";
    auto dolacz = [](Lines& a, const Lines& b) { a.insert(a.end(), b.begin(), b.end()); };
    auto miesiacZDaty = [](const Variant& v) -> int {
        if (v.IsNull())
            return 0;
        int r = 0, m = 0, d = 0;
        DecodeDate(v.AsDateTime(), r, m, d);
        return m;
    };

    // 2. The last settled month of the simplified settlement (for the
    // cumulative flag only).
    int ostatniRozliczony = 0;
    // Only settlements with a bill template count. The search has no upper month limit, and 0
    // stands for "nothing settled yet".
    if (Narastajaco) {
        Lines sql{"SELECT Max(R.miesiac) ", zSIMP, "WHERE ",
                  "  R.umowa_nfz = :u AND R.produkt = :pr AND R.szablon_rachunku IS NOT NULL  AND"};
        dolacz(sql, zlaczeniaSIMP);
        const Variant v = Pierwsza(q, sql, {Variant(umowa), Variant(produkt), Variant(aneks)});
        ostatniRozliczony = v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
    }

    // 3. Execution.
    if (fields.CanCalculate("WykonaniePunktyNarastajaco")) {
        // Services not tied to a contract are counted along with those of this contract. An empty
        // or NULL flag means not cancelled and not blocked, so old rows without the flags are
        // kept.
        const Lines warunkiSwiadczen{" S.produkt = :pr AND (S.umowa_nfz = :um OR S.umowa_nfz IS NULL) AND S.DoKasy = 'T' AND ",
                                     " (S.Anulowano = 'N' OR S.Anulowano = '' OR S.Anulowano IS NULL) AND ",
                                     " (S.blokadanfz = 'N' OR S.blokadanfz = '' OR S.blokadanfz IS NULL) "};
        Lines ostatnia{"SELECT Max(S.data_do) ", "FROM Swiadczenia_pacjenta S ", "WHERE "};
        dolacz(ostatnia, warunkiSwiadczen);
        ostatnia.push_back(zakresOstatniej);
        const Variant data = Pierwsza(q, ostatnia, {Variant(produkt), Variant(umowa)});
        // When no service is found, 12 is taken. The comparison with Miesiac further down then
        // holds for months up to December.
        const int ostatniMiesiac = data.IsNull() ? 12 : miesiacZDaty(data);

        Lines sql{"SELECT ", "  SUM(S.ilosc_rozl * punkty) as punkty, SUM(S.ilosc_rozl) as ilosc ", kolumnaMiesiaca,
                  "FROM Swiadczenia_pacjenta S ", "WHERE "};
        dolacz(sql, warunkiSwiadczen);
        sql.push_back(zakresSum);
        sql.push_back(grupowanie);
        for (const char* l : {"UNION", "SELECT ", "  SUM(R.punkty_rozl) as punkty, SUM(R.ilosc_rozl) as ilosc, R.miesiac "})
            sql.emplace_back(l);
        sql.emplace_back(zSIMP);
        sql.emplace_back("WHERE ");
        sql.emplace_back("  R.produkt = :pr AND R.umowa_nfz = :um AND ");
        dolacz(sql, zlaczeniaSIMP);
        sql.push_back(limitRozliczen);
        sql.emplace_back("GROUP BY R.miesiac");
        double punkty = 0, ilosc = 0, wPunkty = 0, wIlosc = 0;
        // Values are matched to markers by position, so product and contract are given once for
        // each half of the UNION, followed by the annex. Reordering the conditions means
        // reordering this list.
        for (const Wiersz& w : Wiersze(q, sql, {Variant(produkt), Variant(umowa), Variant(produkt), Variant(umowa),
                                                Variant(aneks)})) {
            // Rounding after each addition keeps binary remainders from building up: 0.1 + 0.2 is
            // stored as 0.3.
            punkty = RoundValue(4, punkty + w.punkty);
            ilosc = RoundValue(4, ilosc + w.ilosc);
            if (zMiesiacem && w.miesiac == 1) {
                wPunkty = w.punkty;
                wIlosc = w.ilosc;
            }
        }
        if (zMiesiacem) {
            Ustaw(fields, "WykonaniePunkty", wPunkty);
            Ustaw(fields, "WykonanieIlosc", wIlosc);
        }
        // Decides whether the running total is shown or 0. It is shown for a whole contract, for a
        // month with a quantity, or, with the flag, up to the last active month. If the last
        // execution was in May and the last settlement in March, an empty April still shows the
        // total, while an empty June shows 0.
        const bool sumy = !zMiesiacem || wIlosc > 0 ||
                          (Narastajaco && std::max(ostatniMiesiac, ostatniRozliczony) >= Miesiac);
        Ustaw(fields, "WykonaniePunktyNarastajaco", sumy ? punkty : 0);
        Ustaw(fields, "WykonanieIloscNarastajaco", sumy ? ilosc : 0);
    }

    // 4. Settlement.
    if (fields.CanCalculate("RozliczonoPunktyNarastajaco")) {
        // The settlement row names the patient's service by its SWIADCZENIE.
        const Lines warunki{" R.umowa_nfz = :u AND S.produkt = :pr AND ",
                            " R.swiadczenie = S.klucz AND R.szablon_rachunku IS NOT NULL "};
        // The last month settled with a template, searched without regard to Miesiac, because the
        // test below has to know about later months as well. Only the unit filter is added.
        Lines ostatni{"SELECT Max(R.miesiac) ", "FROM Swiadczenia_pacjenta S, Rozliczenia_swiadczen R ", "WHERE "};
        dolacz(ostatni, warunki);
        ostatni.push_back(filtrSzablonu);
        const Variant v = Pierwsza(q, ostatni, {Variant(umowa), Variant(produkt)});
        const int ostatniSzablon = v.IsNull() ? 0 : static_cast<int>(v.AsInteger());

        const char* wybor = "SELECT SUM(R.punkty_rozl) as punkty, SUM(R.ilosc_rozl) as ilosc, R.miesiac ";
        Lines sql{wybor, "FROM Swiadczenia_pacjenta S, Rozliczenia_swiadczen R ", "WHERE "};
        dolacz(sql, warunki);
        sql.push_back(limitSwiadczen);
        for (const char* l : {"GROUP BY R.miesiac ", "UNION"})
            sql.emplace_back(l);
        sql.emplace_back(wybor);
        sql.emplace_back(zSIMP);
        sql.emplace_back("WHERE ");
        sql.emplace_back("  R.umowa_nfz = :u AND R.produkt = :pr AND R.szablon_rachunku IS NOT NULL  AND");
        dolacz(sql, zlaczeniaSIMP);
        sql.push_back(limitRozliczen);
        sql.emplace_back("GROUP BY R.miesiac ");
        double punkty = 0, ilosc = 0, rPunkty = 0, rIlosc = 0;
        // The order here is contract, then product, the reverse of the execution query, because
        // the conditions of this statement name them in that order.
        for (const Wiersz& w : Wiersze(q, sql, {Variant(umowa), Variant(produkt), Variant(umowa), Variant(produkt),
                                                Variant(aneks)})) {
            punkty = RoundValue(4, punkty + w.punkty);
            ilosc = RoundValue(4, ilosc + w.ilosc);
            if (zMiesiacem && w.miesiac == Miesiac) {
                rPunkty = w.punkty;
                rIlosc = w.ilosc;
            }
        }
        if (zMiesiacem) {
            Ustaw(fields, "RozliczonoPunkty", rPunkty);
            Ustaw(fields, "RozliczonoIlosc", rIlosc);
        }
        // The same rule as for execution, with the last months of both kinds of settlement: if
        // they are 4 and 6, the total is carried through empty months up to June.
        const bool sumy = !zMiesiacem || rIlosc > 0 ||
                          (Narastajaco && std::max(ostatniRozliczony, ostatniSzablon) >= Miesiac);
        Ustaw(fields, "RozliczonoPunktyNarastajaco", sumy ? punkty : 0);
        Ustaw(fields, "RozliczonoIloscNarastajaco", sumy ? ilosc : 0);
    }

    // 5. The planned quantity since January.
    if (fields.FindField("IloscNarastajaco") && fields.CanCalculate("IloscNarastajaco")) {
        // Adds the planned quantities of the units for months up to and including the row's own.
        // With 10 planned in each month, March gives 30. There is no filter on Zaklad, so a unit's
        // row receives the total over all units of the product.
        const double plan = Suma(q,
                                 Lines{"SELECT SUM(K.ilosc) AS ilosc FROM Produkty_Umowy P, Komorki_produktu K ",
                                       "WHERE P.umowa = :u AND P.aneks = :a AND P.produkt = :kl AND ",
                                       " P.miesiac <= :m AND K.produkt_umowy = P.klucz"},
                                 {Variant(umowa), Variant(aneks), Variant(produkt), Variant(Liczba(fields, "MIESIAC"))},
                                 "ILOSC");
        Ustaw(fields, "IloscNarastajaco", RoundValue(4, plan));
    }

    // 6. Invoiced: plain lines less correction lines, all and without a template.
    if (fields.FindField("FakturyOgolem")) {
        // The filter is an empty string for a whole contract, which leaves just a blank line in
        // the SQL. Datasets without the invoice fields, such as KomorkiProduktu, do not get this
        // far.
        const std::string filtrMiesiaca =
            zMiesiacem ? " DK.Miesiac_rozl_NFZ = " + IntToStr(Miesiac) + " AND " : std::string();
        // Runs one of four variants and returns its sums through the reference arguments. A line
        // pointing to an original line number above 0 is a correction; NULL or 0 marks a plain
        // line. No matching lines give 0 for both sums.
        auto sumy = [&](bool bezSzablonu, bool korekty, double& ilosc, double& brutto) {
            Lines sql{"SELECT SUM(SF.Ilosc) as ilosc, SUM(SF.brutto) as brutto ",
                      "FROM SpecyfikacjaFaktury SF, DokumentyKsiegowe DK ", "WHERE ", filtrMiesiaca};
            if (bezSzablonu)
                sql.emplace_back(" DK.Szablon_rach_NFZ IS NULL AND");
            sql.emplace_back(" DK.umowa_nfz = :u AND SF.dokument = DK.klucz and SF.Produkt_umowy = :pr AND ");
            sql.emplace_back(korekty ? "  SF.LpOryginalu IS NOT NULL AND SF.LpOryginalu > 0"
                                     : "  (SF.LpOryginalu IS NULL OR SF.LpOryginalu = 0)");
            q.QuickExecSQL(sql, std::string(), {Variant(umowa), Variant(produkt)});
            ilosc = q.IsEmpty() ? 0 : RoundValue(4, Wartosc(q.FindField("ILOSC")));
            brutto = q.IsEmpty() ? 0 : RoundValue(2, Wartosc(q.FindField("BRUTTO")));
            q.Close();
        };
        double iloscP = 0, bruttoP = 0, iloscK = 0, bruttoK = 0;
        sumy(false, false, iloscP, bruttoP);
        sumy(false, true, iloscK, bruttoK);
        // Corrections are subtracted from plain lines: 10 pieces for 500.00 less 2 for 100.00
        // leave 8 and 400.00.
        Ustaw(fields, "FakturyIloscOgolem", RoundValue(4, iloscP - iloscK));
        Ustaw(fields, "FakturyOgolem", RoundValue(2, bruttoP - bruttoK));
        // The four variables are reused for invoices without a template, so the overall figures
        // must already have been written to the row.
        sumy(true, false, iloscP, bruttoP);
        sumy(true, true, iloscK, bruttoK);
        Ustaw(fields, "FakturyIloscBezSzablonu", RoundValue(4, iloscP - iloscK));
        Ustaw(fields, "FakturyBezSzablonu", RoundValue(2, bruttoP - bruttoK));
    }
}

} // namespace qel
