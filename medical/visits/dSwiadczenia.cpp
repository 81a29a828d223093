/*
 * Keeps the dictionary of medical services with its points, unit and diagnosis rows, and builds
 * the list of services joined with contract products. An opening turns a filter object into SQL
 * text and a vector of values bound by position, so an added marker needs its value pushed at the
 * same point. Edits are posted and sent by Apply inside one work_.Run, while dataset events hold
 * the rules: posting checks name and symbol, deleting asks for a refusal and then removes the
 * details. The shared query_ serves keys, detail deletion and calculated fields, so its results
 * are copied out before the next statement.
 */
#include "dSwiadczenia.h"

#include "JgpAOS.h"
#include "OpisyMedyczne.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "dSystem.h"

#include <algorithm>
#include <sstream>

namespace qel {

namespace {

// Orders the lists accept, by the name the callers use.
constexpr std::pair<const char*, const char*> kOrders[] = {
    {"SW.SYMBOL", "SW.SYMBOL"},   {"SW.NAZWA", "SW.NAZWA"},     {"SW.KLUCZ", "SW.KLUCZ"},
    {"SYMBOLSWIADCZENIA", "SW.SYMBOL"}, {"NAZWASWIADCZENIA", "SW.NAZWA"}, {"KLUCZSWIADCZENIA", "SW.KLUCZ"},
    {"PS.PUNKTY", "PS.PUNKTY"},   {"PUNKTY", "PS.PUNKTY"},      {"PK.KOD_PROD", "PK.KOD_PROD"},
    {"KOD_PROD", "PK.KOD_PROD"},  {"PU.WYROZNIK", "PU.WYROZNIK"}, {"WYROZNIK", "PU.WYROZNIK"}};

// The list's rows, one per joined row, with the narrow columns they are
// told apart by: the names (up to 2000 letters each) count by their hashes.
// A product with its month row is one contract product (its key is the
// product and the distinction), so its name counts only for a product
// without one.
constexpr const char* kWierszeWykazu =
    "SELECT SW.KLUCZ AS KLUCZSWIADCZENIA, SW.SYMBOL AS SYMBOLSWIADCZENIA, SW.POZ_TYP, SW.AKTYWNE, SW.KOD_DOD_NFZ, "
    "SW.DO_RAPORTU, SW.SCHEM_LECZ, SW.SCHEM_KROTN, SW.SCHEM_ROZL_MIES, SW.SPRAWDZANIEDEKLARACJI, SW.ROZL_OSOBODNI, "
    "PS.PUNKTY, PK.KLUCZ AS KLUCZPRODUKTU, PK.KOD_PROD, PU.UMOWA, PU.WYROZNIK, PS.KLUCZ AS KLUCZPUNKTU, PK.WYROZNIK "
    "AS WYROZNIKPRODUKTU, HASH(PS.NAZWA) AS HASZNAZWY, IIF(PU.WYROZNIK IS NULL, HASH(CAST(PK.NAZWA_PROD AS "
    "VARCHAR(1000))), NULL) AS HASZPRODUKTU";
// The empty second part of the rows' union: the engine evaluates a
// grouping's expressions over its sorted records, so a hash written in the
// GROUP BY itself carries the points name (8 KB) into every sorted record;
// over the union's rows the grouping sorts the hashes alone.
constexpr const char* kPustaCzescWierszy =
    " UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0";
// The grouped columns, in the order they are sorted in after the columns of
// the list's order.
constexpr const char* kGrupyWykazu[] = {
    "X.KLUCZSWIADCZENIA", "X.SYMBOLSWIADCZENIA", "X.POZ_TYP", "X.AKTYWNE", "X.KOD_DOD_NFZ", "X.DO_RAPORTU",
    "X.SCHEM_LECZ", "X.SCHEM_KROTN", "X.SCHEM_ROZL_MIES", "X.SPRAWDZANIEDEKLARACJI", "X.ROZL_OSOBODNI", "X.PUNKTY",
    "X.KLUCZPRODUKTU", "X.KOD_PROD", "X.UMOWA", "X.WYROZNIK", "X.HASZNAZWY", "X.HASZPRODUKTU"};

// The list over its joined rows `wiersze` (their FROM and WHERE): grouped
// and ordered by the narrow columns in one sort (the group led by the
// order's columns), the names read for each row that comes out. Only an
// order by the service's name sorts the rows with their names.
std::string KolumnyWykazuSwiadczen(const std::string& wiersze, const std::string& order)
{
    static const std::pair<const char*, const char*> kKolumny[] = {
        {"SW.SYMBOL", "X.SYMBOLSWIADCZENIA"}, {"SW.KLUCZ", "X.KLUCZSWIADCZENIA"}, {"PS.PUNKTY", "X.PUNKTY"},
        {"PK.KOD_PROD", "X.KOD_PROD"},        {"PU.WYROZNIK", "X.WYROZNIK"},      {"SW.NAZWA", "NAZWASWIADCZENIA"}};
    std::vector<std::string> grupy;
    std::string kolejnosc;
    bool wedlugNazwy = false;
    std::stringstream czesci(order);
    std::string czesc;
    // Worked example: "SW.SYMBOL DESC, PS.PUNKTY" gives the order "X.SYMBOLSWIADCZENIA DESC,
    // X.PUNKTY" and a grouping that begins with those two columns, followed by the other 16 of
    // kGrupyWykazu. The directions stay out of the grouping, and a column named twice is grouped
    // once.
    while (std::getline(czesci, czesc, ',')) {
        std::stringstream slowa(czesc);
        std::string kolumna, kierunek;
        slowa >> kolumna >> kierunek;
        for (const auto& [nazwa, wiersza] : kKolumny)
            if (kolumna == nazwa)
                kolumna = wiersza;
        wedlugNazwy = wedlugNazwy || kolumna == "NAZWASWIADCZENIA";
        if (std::find(grupy.begin(), grupy.end(), kolumna) == grupy.end())
            grupy.push_back(kolumna);
        kolejnosc += (kolejnosc.empty() ? "" : ", ") + kolumna + (kierunek.empty() ? "" : " " + kierunek);
    }
    // An order by name cannot lead the grouping, since NAZWASWIADCZENIA does not exist inside X.
    // The list is emptied, the grouping takes the fixed columns as they stand, and the sort is
    // added outside.
    if (wedlugNazwy)
        grupy.clear();
    for (const char* kolumna : kGrupyWykazu)
        if (std::find(grupy.begin(), grupy.end(), kolumna) == grupy.end())
            grupy.push_back(kolumna);
    // KLUCZPUNKTU and WYROZNIKPRODUKTU are not grouped: MIN picks one value of the group, and the
    // outer SELECT reads the names with it. One is enough because the hash of the points name is
    // among the grouped columns, which keeps differently named points rows apart. A column added
    // to the rows must also get a NULL in the empty union part; both sides have 20 now.
    std::string grupowane =
        "SELECT X.KLUCZSWIADCZENIA, X.SYMBOLSWIADCZENIA, X.POZ_TYP, X.AKTYWNE, X.KOD_DOD_NFZ, X.DO_RAPORTU, "
        "X.SCHEM_LECZ, X.SCHEM_KROTN, X.SCHEM_ROZL_MIES, X.SPRAWDZANIEDEKLARACJI, X.ROZL_OSOBODNI, X.PUNKTY, "
        "X.KLUCZPRODUKTU, X.KOD_PROD, X.UMOWA, X.WYROZNIK, MIN(X.KLUCZPUNKTU) AS KLUCZPUNKTU, "
        "MIN(X.WYROZNIKPRODUKTU) AS WYROZNIKPRODUKTU FROM (" +
        std::string(kWierszeWykazu) + wiersze + kPustaCzescWierszy + ") X GROUP BY " + JoinStrings(grupy, ", ");
    if (!wedlugNazwy)
        grupowane += " ORDER BY " + kolejnosc;
    // The names are read by subqueries of the one grouped stream, which
    // keeps its order.
    std::string sql =
        "SELECT L.KLUCZSWIADCZENIA, L.SYMBOLSWIADCZENIA, (SELECT SW.NAZWA FROM SWIADCZENIA SW WHERE SW.KLUCZ = "
        "L.KLUCZSWIADCZENIA) AS NAZWASWIADCZENIA, L.POZ_TYP, L.AKTYWNE, L.KOD_DOD_NFZ, L.DO_RAPORTU, L.SCHEM_LECZ, "
        "L.SCHEM_KROTN, L.SCHEM_ROZL_MIES, L.SPRAWDZANIEDEKLARACJI, L.ROZL_OSOBODNI, (SELECT PS.NAZWA FROM "
        "PUNKTY_SWIADCZEN PS WHERE PS.KLUCZ = L.KLUCZPUNKTU) AS NAZWAPUNKTU, L.PUNKTY, L.KLUCZPRODUKTU, L.KOD_PROD, "
        "(SELECT FIRST 1 CAST(PK.NAZWA_PROD AS VARCHAR(1000)) FROM PRODUKTY_KONTRAKTU PK WHERE PK.KLUCZ = "
        "L.KLUCZPRODUKTU AND PK.WYROZNIK = L.WYROZNIKPRODUKTU) AS NAZWA_PROD, L.UMOWA, L.WYROZNIK FROM (" +
        grupowane + ") L";
    if (wedlugNazwy) {
        // The order was written for the alias X, which is out of reach here, so its prefixes
        // become L: "NAZWASWIADCZENIA, X.KLUCZSWIADCZENIA DESC" ends as "NAZWASWIADCZENIA,
        // L.KLUCZSWIADCZENIA DESC". The name needs no prefix, being an alias of this SELECT.
        std::string zewnetrzna = kolejnosc;
        for (std::size_t at = zewnetrzna.find("X."); at != std::string::npos; at = zewnetrzna.find("X.", at))
            zewnetrzna.replace(at, 2, "L.");
        sql += " ORDER BY " + zewnetrzna;
    }
    return sql;
}

// Columns of the list other than those of the dictionary itself, which only
// the list has.
constexpr const char* kListOnly[] = {"PS.", "PK.", "PU."};

// Conditions are joined as given, so one that contains OR has to bring its own parentheses, or a
// neighbouring AND would bind to only half of it.
void AddCondition(std::string& where, const std::string& condition)
{
    if (!where.empty())
        where += " AND ";
    where += condition;
}

// A field that is absent, empty or only blanks gives missing, while a typed 0 comes back as 0. The
// JGP filter relies on the difference: -1 means no filter, 0 excludes the JGP services.
std::int64_t Number(const TQelOpenDataObject& w, const char* name, std::int64_t missing = 0)
{
    const TQelOpenDataField* f = w.FindField(name);
    if (!f || f->IsEmpty() || Trim(f->AsString()).empty())
        return missing;
    return f->AsInteger();
}

// The typed text as the database stores it (DOS 852 letters when the
// program's coding is DOS).
std::string TekstBazy(const std::string& text)
{
    return TranslateDOS852(text, true);
}

// Turns the filter's Order into checked SQL or throws. A missing Order is no error, because
// KolejnoscWykazuSwiadczen answers it with SW.SYMBOL; an empty answer from it stands only for a
// refused order.
std::string Order(const TQelOpenDataObject& w, bool list)
{
    const std::string given = w.TextOf("Order");
    const std::string order = KolejnoscWykazuSwiadczen(given);
    if (order.empty())
        throw Error("Niedozwolona kolejność sortowania: " + given);
    // The dictionary's own statement has just the alias SW, so an order by points, product or
    // contract columns, valid for the list, is refused here instead of failing in the database.
    if (!list)
        for (const char* prefix : kListOnly)
            if (order.find(prefix) != std::string::npos)
                throw Error("Niedozwolona kolejność sortowania: " + given);
    return order;
}

} // namespace

// The order ends up inside the SQL text, where no parameter can stand, so the caller's words are
// only compared; what goes out comes from kOrders or is ASC or DESC. For example
// "symbolswiadczenia desc, punkty" becomes "SW.SYMBOL DESC, PS.PUNKTY". One unknown column, a
// wrong direction or a third word empties the whole answer, not just that part.
std::string KolejnoscWykazuSwiadczen(const std::string& order)
{
    if (Trim(order).empty())
        return "SW.SYMBOL";
    std::string out;
    std::stringstream parts(order);
    std::string part;
    // An empty part between two commas yields no column and refuses the order; a comma at the very
    // end is accepted, since getline finds no further part after it.
    while (std::getline(parts, part, ',')) {
        std::stringstream words(UpperCase(Trim(part)));
        std::string column, direction, extra;
        words >> column >> direction >> extra;
        const char* known = nullptr;
        for (const auto& [name, sql] : kOrders)
            if (column == name)
                known = sql;
        if (!known || !extra.empty() || (!direction.empty() && direction != "ASC" && direction != "DESC"))
            return {};
        if (!out.empty())
            out += ", ";
        out += std::string(known) + (direction.empty() ? std::string() : " " + direction);
    }
    return out;
}

TdmSwiadczenia::TdmSwiadczenia(TdmSystem& system, SwiadczeniaContext context)
    : system_(system), context_(std::move(context))
{
    std::vector<TQelSqlProvider*> p = system_.NewProviders(6);
    prvSwiadczenia = p[0];
    prvPunkty_swiadczen = p[1];
    prvWykazSwiadczen = p[2];
    prvSwiadczeniaZakladu = p[3];
    prvSwiadczenia_ICD10 = p[4];
    queryProvider_ = p[5];

    query_.Name = "SwiadczeniaZapytanie";
    query_.SetProvider(queryProvider_);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    Swiadczenia.Name = "Swiadczenia";
    Swiadczenia.TableName = "Swiadczenia";
    Swiadczenia.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Swiadczenia.SetProvider(prvSwiadczenia);
    Swiadczenia.SaveUserDataOnChanges = true;
    Swiadczenia.BeforePost = [this](TQelClientDataSet& ds) { CheckBeforePost(ds); };
    Swiadczenia.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                              std::string& message) {
        // Of the tests the dataset asks for, only the one before a delete is answered. A reason
        // from DeleteRefusal becomes the message and stops the delete; no reason lets it go on to
        // BeforeDelete.
        if (mode != TQelDataTestMode::qeltmBeforeDelete)
            return TQelDataTestResult::qeldtOK;
        message = DeleteRefusal(fields.FieldByName("KLUCZ").AsInteger());
        return message.empty() ? TQelDataTestResult::qeldtOK : TQelDataTestResult::qeldtAbort;
    };
    // Runs only once the delete is allowed: the details go first.
    Swiadczenia.BeforeDelete = [this](TQelClientDataSet& ds) { DeleteDetails(ds.FieldByName("KLUCZ").AsInteger()); };
    // With FSynchronizacja on, a move to another service reopens the three detail datasets for it.
    // With it off they are left alone, which spares three queries per row when a list is scrolled.
    Swiadczenia.AfterScroll = [this](TQelClientDataSet&) {
        if (FSynchronizacja)
            OpenDetails();
    };
    Swiadczenia.AfterClose = [this](TQelClientDataSet&) { CloseDetails(); };

    Punkty_swiadczen.Name = "Punkty_swiadczen";
    Punkty_swiadczen.TableName = "Punkty_swiadczen";
    Punkty_swiadczen.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Punkty_swiadczen.SetProvider(prvPunkty_swiadczen);
    Punkty_swiadczen.SaveUserDataOnChanges = true;
    // The rows have a key of their own, drawn from the shared generator.
    Punkty_swiadczen.OnNewRecord = [this](TQelClientDataSet& ds) {
        if (DataSetField* k = ds.FindField("KLUCZ"); k && k->IsNull())
            k->SetAsInteger(NowyKlucz("GET_UNIQUE_KEY_GEN"));
    };

    SwiadczeniaZakladu.Name = "SwiadczeniaZakladu";
    SwiadczeniaZakladu.TableName = "Swiadczenia_Zakladu";
    SwiadczeniaZakladu.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    SwiadczeniaZakladu.SetProvider(prvSwiadczeniaZakladu);

    Swiadczenia_ICD10.Name = "Swiadczenia_ICD10";
    Swiadczenia_ICD10.TableName = "Swiadczenia_ICD_10";
    Swiadczenia_ICD10.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Swiadczenia_ICD10.SetProvider(prvSwiadczenia_ICD10);
    Swiadczenia_ICD10.AddField("Nazwa", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    Swiadczenia_ICD10.SetQelCalcDependency({"Nazwa=ROZPOZNANIE"});
    Swiadczenia_ICD10.OnCalcFields = [this](TQelFields& fields) {
        WyliczOpisICD10(query_, fields, "ROZPOZNANIE", "Nazwa");
    };

    WykazSwiadczen.Name = "WykazSwiadczen";
    WykazSwiadczen.TableName = "Swiadczenia";
    WykazSwiadczen.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    WykazSwiadczen.SetProvider(prvWykazSwiadczen);
    for (const auto& [name, size] : std::vector<std::pair<const char*, int>>{{"Nazwa", 2000},
                                                                            {"OpisProduktu", 220},
                                                                            {"Grupa", 5},
                                                                            {"NazwaGrupy", 250},
                                                                            {"AOS_param", 1000},
                                                                            {"AOS_listy", 1000},
                                                                            {"AOS_opis", 4000}})
        WykazSwiadczen.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    WykazSwiadczen.AddField("PunktyGrupy", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    WykazSwiadczen.SetQelKeyCalcFields("KluczSwiadczenia;KluczProduktu;Wyroznik");
    // NazwaGrupy, PunktyGrupy and the AOS fields have no entry of their own:
    // WyliczPolaWykazuSwiadczen fills them along with Grupa, under the one test for that field.
    WykazSwiadczen.SetQelCalcDependency(
        {"Nazwa=KluczSwiadczenia", "OpisProduktu=KluczSwiadczenia;KluczProduktu", "Grupa=SymbolSwiadczenia"});
    WykazSwiadczen.OnCalcFields = [this](TQelFields& fields) { WyliczPolaWykazuSwiadczen(fields); };
}

TdmSwiadczenia::~TdmSwiadczenia()
{
    // The handler is removed first, so closing Swiadczenia in the loop below does not call back
    // into CloseDetails while the object is being torn down.
    Swiadczenia.AfterClose = nullptr;
    for (TQelClientDataSet* ds :
         {&Swiadczenia, &Punkty_swiadczen, &SwiadczeniaZakladu, &Swiadczenia_ICD10, &WykazSwiadczen, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider* p : {prvSwiadczenia, prvPunkty_swiadczen, prvWykazSwiadczen, prvSwiadczeniaZakladu,
                               prvSwiadczenia_ICD10, queryProvider_})
        system_.FreeProvider(p);
}

// Draws a key by selecting from a stored procedure. The procedure's name is put straight into the
// statement, so it has to be a constant of the program, as in the calls here: DAJ_PROCEDURE for
// services, GET_UNIQUE_KEY_GEN for points rows.
std::int64_t TdmSwiadczenia::NowyKlucz(const char* procedure)
{
    DataSetField* f = query_.QuickExecSQL(std::string("SELECT KLUCZ FROM ") + procedure, "KLUCZ");
    // The value is copied before Close, because f points at a field of query_. No row counts as 0,
    // and 0 or less is an error: an AKlucz of 0 already means a new service.
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu świadczeniu");
    return klucz;
}

// --- rules of the dictionary ----------------------------------------------------

void TdmSwiadczenia::CheckBeforePost(TQelClientDataSet& ds)
{
    if (Trim(ds.FieldByName("NAZWA").AsString()).empty())
        throw Error("Brak nazwy świadczenia");
    const std::string symbol = Trim(ds.FieldByName("SYMBOL").AsString());
    if (symbol.empty())
        throw Error("Brak symbolu świadczenia");
    // The row's own key is left out of the search, or an edited service would clash with itself. A
    // new row already carries its drawn key at this point. Both sides are trimmed and the symbol
    // is put in the database's letters, as symbols equal to the user could otherwise be taken for
    // different ones.
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SWIADCZENIA WHERE TRIM(SYMBOL) = ? AND KLUCZ <> ?",
               {Variant(TekstBazy(symbol)), Variant(ds.FieldByName("KLUCZ").AsInteger())}))
        throw Error("Istnieje już symbol : " + symbol);
}

// An empty answer means the service may be deleted. Use in patient data is asked first, so a
// service that is also in a contract is refused with the patient message.
std::string TdmSwiadczenia::DeleteRefusal(std::int64_t klucz)
{
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SWIADCZENIA_PACJENTA WHERE SWIADCZENIE = ?", {Variant(klucz)}))
        return "Świadczenie jest wykorzystywane w danych pacjentów";
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SWIADCZENIA_PRODUKTU WHERE SWIADCZENIE = ?", {Variant(klucz)}))
        return "Świadczenie jest elementem umowy NFZ";
    return {};
}

void TdmSwiadczenia::DeleteDetails(std::int64_t klucz)
{
    // These are the tables OpenDetails reads. The rows are deleted straight in the database, not
    // through the detail datasets, and in SwiadczeniaUsun this happens within the same work_.Run
    // as the delete of the service.
    for (const char* table : {"PUNKTY_SWIADCZEN", "SWIADCZENIA_ZAKLADU", "SWIADCZENIA_ICD_10"})
        query_.QuickExecSQL(std::string("DELETE FROM ") + table + " WHERE SWIADCZENIE = ?", {}, {Variant(klucz)});
}

void TdmSwiadczenia::OpenDetails()
{
    // Closing comes before the test, so a closed or empty dictionary leaves no detail rows of the
    // previous service showing.
    CloseDetails();
    if (!Swiadczenia.Active() || Swiadczenia.IsEmpty())
        return;
    const Variant klucz(Swiadczenia.FieldByName("KLUCZ").AsInteger());
    Punkty_swiadczen.CommandText = "SELECT * FROM Punkty_swiadczen WHERE swiadczenie = ? ORDER BY ROK";
    Punkty_swiadczen.Params = {klucz};
    Punkty_swiadczen.Open();
    SwiadczeniaZakladu.CommandText = "SELECT SZ.*, Z.NAZWA, Z.IDENT FROM Swiadczenia_Zakladu SZ LEFT JOIN ZAKLADY Z "
                                     "ON Z.KLUCZ = SZ.ZAKLAD WHERE SZ.SWIADCZENIE = ? ORDER BY Z.NAZWA";
    SwiadczeniaZakladu.Params = {klucz};
    SwiadczeniaZakladu.Open();
    Swiadczenia_ICD10.CommandText = "SELECT * FROM Swiadczenia_ICD_10 WHERE swiadczenie = ? ORDER BY ROZPOZNANIE";
    Swiadczenia_ICD10.Params = {klucz};
    Swiadczenia_ICD10.Open();
}

void TdmSwiadczenia::CloseDetails()
{
    Punkty_swiadczen.Close();
    SwiadczeniaZakladu.Close();
    Swiadczenia_ICD10.Close();
}

// --- opening ----------------------------------------------------------------------

void TdmSwiadczenia::SwiadczeniaOtworz()
{
    Swiadczenia.Close();
    Swiadczenia.CommandText = "SELECT * FROM Swiadczenia";
    Swiadczenia.Params.clear();
    Swiadczenia.Open();
}

void TdmSwiadczenia::SwiadczeniaOtworz(std::int64_t AKlucz)
{
    const bool nowe = AKlucz == 0;
    // For a new service the key is drawn first and the statement is opened with it: no stored row
    // is expected under that key, so the dataset comes back empty but with its fields, ready for
    // the append below.
    FKluczSwiadczenia = nowe ? NowyKlucz("DAJ_PROCEDURE") : AKlucz;
    const bool sync = FSynchronizacja;
    // The details of one service are opened here, not by the scroll.
    FSynchronizacja = false;
    Swiadczenia.Close();
    FSynchronizacja = sync;
    Swiadczenia.CommandText = "SELECT * FROM Swiadczenia WHERE klucz = ?";
    Swiadczenia.Params = {Variant(FKluczSwiadczenia)};
    Swiadczenia.Open();
    PunktyOtworz(FKluczSwiadczenia, 0);
    // A new service gets its own row and a first points row tied to it by SWIADCZENIE; the points
    // row's own key comes from OnNewRecord. The saving of both is left to the caller.
    if (nowe) {
        Swiadczenia.Append();
        Swiadczenia.FieldByName("KLUCZ").SetAsInteger(FKluczSwiadczenia);
        Punkty_swiadczen.Append();
        Punkty_swiadczen.FieldByName("SWIADCZENIE").SetAsInteger(FKluczSwiadczenia);
    }
}

void TdmSwiadczenia::SwiadczeniaOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    const TQelOpenDataObject& w = AOpenDataObject;
    std::string where;
    std::vector<Variant> params;
    const std::string aktywne = w.TextOf("Aktywne");
    // A service with no AKTYWNE value counts as active: T takes T and NULL, N takes just N, and
    // another text adds no condition.
    if (aktywne == "T")
        AddCondition(where, "(SW.AKTYWNE IS NULL OR SW.AKTYWNE = 'T')");
    else if (aktywne == "N")
        AddCondition(where, "SW.AKTYWNE = 'N'");
    // Typed texts are searched literally: "%" and "_" match themselves.
    if (const std::string nazwa = w.TextOf("Nazwa"); !nazwa.empty()) {
        AddCondition(where, "POSITION(? IN UPPER(SW.NAZWA)) > 0");
        params.emplace_back(UpperCase(TekstBazy(nazwa)));
    }
    if (const std::string symbol = w.TextOf("Symbol"); !symbol.empty()) {
        AddCondition(where, "POSITION(? IN SW.SYMBOL) > 0");
        params.emplace_back(TekstBazy(symbol));
    }
    // EXISTS rather than a join keeps one row per service even when the year has several points
    // rows, for instance one for each half of it.
    if (const std::int64_t rok = Number(w, "Rok"); rok > 0) {
        AddCondition(where, "EXISTS (SELECT 1 FROM PUNKTY_SWIADCZEN PS WHERE PS.SWIADCZENIE = SW.KLUCZ AND PS.ROK = ?)");
        params.emplace_back(rok);
    }
    // The order is checked before the close, so a refused one throws with the present rows still
    // open.
    const std::string order = Order(w, false);
    Swiadczenia.Close();
    Swiadczenia.CommandText =
        "SELECT SW.* FROM Swiadczenia SW" + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order;
    Swiadczenia.Params = params;
    Swiadczenia.Open();
}

// A year of 0 or less stands for all years, which is what the editing methods ask for.
void TdmSwiadczenia::PunktyOtworz(std::int64_t ASwiadczenie, int ARok)
{
    Punkty_swiadczen.Close();
    if (ARok > 0) {
        Punkty_swiadczen.CommandText = "SELECT * FROM Punkty_swiadczen WHERE swiadczenie = ? AND rok = ? ORDER BY ROK";
        Punkty_swiadczen.Params = {Variant(ASwiadczenie), Variant(ARok)};
    } else {
        Punkty_swiadczen.CommandText = "SELECT * FROM Punkty_swiadczen WHERE swiadczenie = ? ORDER BY ROK";
        Punkty_swiadczen.Params = {Variant(ASwiadczenie)};
    }
    Punkty_swiadczen.Open();
}

// Builds one of three statements. With AQuery the distinct contract products go into the caller's
// dataset; without it WykazSwiadczen is opened, from inner joins when TylkoPunkty or
// TylkoProduktyKontraktu is set and from outer joins otherwise. The path is the same for each:
// read the filter, build the joins with their values, add the WHERE conditions with theirs, wrap
// the text, open.
void TdmSwiadczenia::WykazSwiadczenOtworz(const TQelOpenDataObject& AOpenDataObject, TQelClientDataSet* AQuery)
{
    const TQelOpenDataObject& w = AOpenDataObject;
    const bool lista = AQuery == nullptr;
    TDateTime stanNa = 0;
    // The time of day is cut off, since validity is judged by whole days. A missing or zero date
    // becomes today; the year and month of the chosen day then pick the points, products and month
    // rows.
    if (const TQelOpenDataField* f = w.FindField("StanNa"); f && !f->IsEmpty())
        stanNa = DateOf(f->AsDateTime());
    if (stanNa <= 0)
        stanNa = Today();
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(stanNa, rok, miesiac, dzien);
    // The unit counts only when DlaZakladu is set; otherwise 0 switches off the unit conditions
    // below, even if the filter names a unit.
    const std::int64_t zaklad = w.BoolOf("DlaZakladu") ? Number(w, "zaklad") : 0;
    const bool tylkoPunkty = w.BoolOf("TylkoPunkty");
    const bool tylkoProdukty = w.BoolOf("TylkoProduktyKontraktu");
    const bool wewnetrzne = lista ? (tylkoPunkty || tylkoProdukty) : true;
    const std::int64_t typJGP = Number(w, "TypJGP", -1);
    const std::int64_t wersjaJGP = Number(w, "WersjaJGP");
    const std::string order = lista ? Order(w, true) : std::string();

    // The values are bound in the order their markers appear in the text.
    std::vector<Variant> params;
    const Variant dataStanu = Variant::FromDateTime(stanNa);
    // Both unit fragments hold one marker, so wherever one is placed in the text the unit's key
    // must be pushed at the same place. The product names its unit by SYMBOL or SYMBOL1, hence the
    // look-up in ZAKLADY, while KOMORKI_PRODUKTU is compared with the key itself.
    const std::string warunekZakladuProduktu =
        zaklad > 0 ? " AND EXISTS (SELECT 1 FROM ZAKLADY ZP WHERE ZP.KLUCZ = ? AND (PK.ZAKLAD = ZP.SYMBOL OR "
                     "PK.ZAKLAD = ZP.SYMBOL1))"
                   : "";
    const std::string warunekKomorki =
        zaklad > 0 ? " AND EXISTS (SELECT 1 FROM KOMORKI_PRODUKTU KP WHERE KP.PRODUKT_UMOWY = PU.KLUCZ AND KP.ZAKLAD = ?)"
                   : "";

    // Where the rows must have points, a product and its month row (inner
    // joins), the unit's, JGP's and package's conditions are joins the
    // engine evaluates along the rows, not a subquery per row: the grouping
    // takes the rows a join repeats together again.
    const bool zlaczenia = lista && wewnetrzne;
    std::string sql;
    std::string where;
    // Values of this form in order, with a unit: unit; year, day, day, year; unit; month, month,
    // year, day, day; unit. That is 12, or 9 without a unit. A marker inserted between them shifts
    // the binding of all that follow, so its value has to go in at the same place.
    if (zlaczenia) {
        const std::string ps = "PS.ROK = ? AND (PS.DATA_OD IS NULL OR PS.DATA_OD <= ?) AND (PS.DATA_DO IS NULL OR "
                               "PS.DATA_DO >= ?)";
        sql = " FROM SWIADCZENIA SW";
        if (zaklad > 0) {
            sql += " JOIN SWIADCZENIA_ZAKLADU SZ ON SZ.SWIADCZENIE = SW.KLUCZ AND SZ.ZAKLAD = ?";
            params.emplace_back(zaklad);
        }
        // The valid products' month rows lead and their services follow
        // (the points rows are looked up by the service, "+ 0" keeps the
        // engine from walking every year's points rows first).
        sql += " JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = SW.KLUCZ + 0 AND " + ps +
               " JOIN SWIADCZENIA_PRODUKTU SPR ON SPR.SWIADCZENIE = SW.KLUCZ JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = "
               "SPR.PRODUKT AND PK.ROK = ? AND PK.STATUS_AKT = 'A'";
        params.insert(params.end(), {Variant(rok), dataStanu, dataStanu, Variant(rok)});
        if (zaklad > 0) {
            sql += " JOIN ZAKLADY ZP ON ZP.KLUCZ = ? AND (PK.ZAKLAD = ZP.SYMBOL OR PK.ZAKLAD = ZP.SYMBOL1)";
            params.emplace_back(zaklad);
        }
        // The month row of the highest package valid on the day which the
        // product has a month row for: no valid points row of the service
        // has a higher package with one.
        std::string ps2 = ps;
        for (std::size_t at = ps2.find("PS."); at != std::string::npos; at = ps2.find("PS.", at + 4))
            ps2.replace(at, 3, "PS2.");
        // Example: packages 3, 5 and 7 are valid and the product has month rows for 3 and 5.
        // Package 3 finds 5 above it and is dropped by the IS NULL test, 7 has no month row to
        // join, and 5 stays, since 7, the only higher one, has none either.
        sql += " JOIN PRODUKTY_UMOWY PU ON PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = ? "
               "AND PU.ID_PAKIETU = PS.ID_PAKIETU LEFT JOIN (PUNKTY_SWIADCZEN PS2 JOIN PRODUKTY_UMOWY PU2 ON "
               "PU2.ID_PAKIETU = PS2.ID_PAKIETU AND PU2.MIESIAC = ?) ON PS2.SWIADCZENIE = SW.KLUCZ AND " +
               ps2 + " AND PS2.ID_PAKIETU > PS.ID_PAKIETU AND PU2.PRODUKT = PK.KLUCZ";
        params.insert(params.end(), {Variant(miesiac), Variant(miesiac), Variant(rok), dataStanu, dataStanu});
        AddCondition(where, "PS2.KLUCZ IS NULL");
        if (zaklad > 0) {
            sql += " JOIN KOMORKI_PRODUKTU KP ON KP.PRODUKT_UMOWY = PU.KLUCZ AND KP.ZAKLAD = ?";
            params.emplace_back(zaklad);
        }
        // For JGP type 0 the services found in either group table are dropped: the outer joins
        // leave the other services with empty JG and JA columns, and the condition takes only
        // those. The joins hold no markers, so nothing is pushed.
        if (typJGP == 0) {
            sql += " LEFT JOIN JGP_GRUPY JG ON JG.KOD_PROD = SW.SYMBOL LEFT JOIN JGP_AOS_GRUPY JA ON JA.KOD_PROD = "
                   "SW.SYMBOL";
            AddCondition(where, "JG.KOD_PROD IS NULL AND JA.KOD_PROD IS NULL");
        }
    } else if (lista) {
        // Services without points or products are listed too.
        sql = " FROM SWIADCZENIA SW"
              " LEFT JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = SW.KLUCZ AND PS.ROK = ? AND (PS.DATA_OD IS NULL OR "
              "PS.DATA_OD <= ?) AND (PS.DATA_DO IS NULL OR PS.DATA_DO >= ?)"
              " LEFT JOIN SWIADCZENIA_PRODUKTU SPR ON SPR.SWIADCZENIE = SW.KLUCZ"
              " LEFT JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = SPR.PRODUKT AND PK.ROK = ? AND PK.STATUS_AKT = 'A'" +
              warunekZakladuProduktu +
              // The month row of the highest package valid on the day which
              // the product has a month row for (the service is in the
              // product by the row's own SPR).
              " LEFT JOIN PRODUKTY_UMOWY PU ON PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = "
              "? AND PU.ID_PAKIETU = PS.ID_PAKIETU AND PS.ID_PAKIETU = (SELECT MAX(PS2.ID_PAKIETU) FROM "
              "PUNKTY_SWIADCZEN PS2 WHERE PS2.SWIADCZENIE = SW.KLUCZ AND PS2.ROK = ? AND (PS2.DATA_OD IS NULL OR "
              "PS2.DATA_OD <= ?) AND (PS2.DATA_DO IS NULL OR PS2.DATA_DO >= ?) AND EXISTS (SELECT 1 FROM "
              "PRODUKTY_UMOWY PU2 WHERE PU2.PRODUKT = PK.KLUCZ AND PU2.MIESIAC = ? AND PU2.ID_PAKIETU = "
              "PS2.ID_PAKIETU))" +
              warunekKomorki;
        // Values of the outer-join form: year, day, day, year, unit, month, year, day, day, month,
        // unit; 11 with a unit, 9 without. The tests on points and products stand in ON, so a
        // service that fails them stays in the list with empty columns; moved to WHERE they would
        // remove it.
        params = {Variant(rok), dataStanu, dataStanu, Variant(rok)};
        if (zaklad > 0)
            params.emplace_back(zaklad);
        params.insert(params.end(), {Variant(miesiac), Variant(rok), dataStanu, dataStanu, Variant(miesiac)});
        if (zaklad > 0)
            params.emplace_back(zaklad);
    } else {
        // The contract's products lead; the services' conditions ask only
        // whether one service of the product meets them.
        sql = "SELECT DISTINCT PK.KOD_PROD, PK.KLUCZ AS PRODUKT, PK.WYROZNIK FROM PRODUKTY_KONTRAKTU PK JOIN PRODUKTY_UMOWY "
              "PU ON PK.ROK = ? AND PK.STATUS_AKT = 'A'" +
              warunekZakladuProduktu +
              " AND PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = ? "
              "AND PU.ANEKS = (SELECT MAX(PU2.ANEKS) FROM PRODUKTY_UMOWY PU2 WHERE PU2.PRODUKT = PU.PRODUKT AND "
              "PU2.MIESIAC = PU.MIESIAC AND PU2.UMOWA = PU.UMOWA)" +
              warunekKomorki;
        // Year, unit, month, unit. This form takes the month row with the highest ANEKS per
        // product, month and contract and looks at no package. The service conditions added below
        // land in an EXISTS after all of this text, so their values are pushed after these.
        params = {Variant(rok)};
        if (zaklad > 0)
            params.emplace_back(zaklad);
        params.emplace_back(miesiac);
        if (zaklad > 0)
            params.emplace_back(zaklad);
    }

    const std::string aktywne = w.TextOf("Aktywne");
    if (aktywne == "T")
        AddCondition(where, "(SW.AKTYWNE IS NULL OR SW.AKTYWNE = 'T')");
    else if (aktywne == "N")
        AddCondition(where, "SW.AKTYWNE = 'N'");
    if (zaklad > 0 && !zlaczenia) {
        AddCondition(where, "EXISTS (SELECT 1 FROM SWIADCZENIA_ZAKLADU SZ WHERE SZ.SWIADCZENIE = SW.KLUCZ AND "
                            "SZ.ZAKLAD = ?)");
        params.emplace_back(zaklad);
    }
    if (lista && tylkoProdukty)
        AddCondition(where, "PK.KLUCZ IS NOT NULL");
    if (const std::string symbol = w.TextOf("Symbol"); !symbol.empty()) {
        AddCondition(where, "POSITION(? IN SW.SYMBOL) > 0");
        params.emplace_back(TekstBazy(symbol));
    }
    if (typJGP == 0 && !zlaczenia) {
        AddCondition(where, "NOT EXISTS (SELECT 1 FROM JGP_GRUPY JG WHERE JG.KOD_PROD = SW.SYMBOL) AND NOT EXISTS "
                            "(SELECT 1 FROM JGP_AOS_GRUPY JA WHERE JA.KOD_PROD = SW.SYMBOL)");
    } else if (typJGP == 1) {
        AddCondition(where, "EXISTS (SELECT 1 FROM JGP_AOS_GRUPY JA WHERE JA.KOD_PROD = SW.SYMBOL AND "
                            "CAST(JA.WERSJA AS INTEGER) = ?)");
        params.emplace_back(wersjaJGP);
    }
    // These conditions belong to the list alone. In the AQuery form the condition text moves into
    // a subquery that has no points table, so one naming PS would not run there.
    if (lista) {
        if (const std::string nazwa = w.TextOf("Nazwa"); !nazwa.empty()) {
            // The name may match the service or its points row, so the same text is bound twice.
            // For a service without points the second test is NULL and the first alone decides.
            AddCondition(where, "(POSITION(? IN UPPER(SW.NAZWA)) > 0 OR POSITION(? IN UPPER(PS.NAZWA)) > 0)");
            const std::string szukana = UpperCase(TekstBazy(nazwa));
            params.emplace_back(szukana);
            params.emplace_back(szukana);
        }
        if (tylkoPunkty)
            AddCondition(where, "PS.PUNKTY > 0");
        if (const std::int64_t umowa = Number(w, "UmowaNFZ"); umowa > 0) {
            AddCondition(where, "PU.UMOWA = ?");
            params.emplace_back(umowa);
        }
        if (const std::string produkt = w.TextOf("ProduktKontraktu"); !produkt.empty()) {
            AddCondition(where, "PK.KOD_PROD = ?");
            params.emplace_back(TekstBazy(produkt));
        }
    }
    // The list's text so far is FROM and joins without a SELECT, which KolumnyWykazuSwiadczen
    // supplies; the product form is already a SELECT and becomes the inner part of another.
    if (lista)
        sql = KolumnyWykazuSwiadczen(sql + (where.empty() ? std::string() : " WHERE " + where), order);
    else
        // The products are told apart by their keys over the services and
        // their names read for the few that come out: the name is a memo.
        sql = "SELECT DISTINCT P.KOD_PROD, (SELECT CAST(PK.NAZWA_PROD AS VARCHAR(1000)) FROM PRODUKTY_KONTRAKTU PK "
              "WHERE PK.KLUCZ = P.PRODUKT AND PK.WYROZNIK = P.WYROZNIK) AS NAZWA_PROD FROM (" +
              sql + " WHERE EXISTS (SELECT 1 FROM SWIADCZENIA_PRODUKTU SPR JOIN SWIADCZENIA SW ON SW.KLUCZ = "
              "SPR.SWIADCZENIE WHERE SPR.PRODUKT = PK.KLUCZ" + (where.empty() ? std::string() : " AND " + where) +
              ")) P ORDER BY P.KOD_PROD";

    if (!lista) {
        AQuery->Close();
        AQuery->CommandText = sql;
        AQuery->Params = params;
        AQuery->Open();
        return;
    }
    // The JGP choice is stored with the dataset before it opens, because WyliczPolaWykazuSwiadczen
    // reads it from there and has no access to the filter object.
    TQelParamList& stan = WykazSwiadczen.QelDataSetCustomState();
    stan.WriteAsInteger("JGP", "TYP", typJGP);
    stan.WriteAsInteger("JGP", "WERSJA", wersjaJGP);
    stan.WriteAsString("JGP", "SPECKOM", w.TextOf("SpecKom"));
    WykazSwiadczen.Close();
    WykazSwiadczen.CommandText = sql;
    WykazSwiadczen.Params = params;
    WykazSwiadczen.Open();
}

// --- calculated fields of the list ----------------------------------------------

void TdmSwiadczenia::WyliczPolaWykazuSwiadczen(TQelFields& fields)
{
    auto set = [&](const char* name, const std::string& value) {
        if (value.empty())
            fields.FieldByName(name).Clear();
        else
            fields.FieldByName(name).SetAsString(value);
    };
    if (fields.CanCalculate("Nazwa")) {
        // The name of the points row wins over the service's own, which is used only when the
        // first is blank or there are no points.
        std::string nazwa = fields.TextOf("NAZWAPUNKTU");
        if (Trim(nazwa).empty())
            nazwa = fields.TextOf("NAZWASWIADCZENIA");
        set("Nazwa", Trim(JoinTextLines(nazwa, " ")));
    }
    if (fields.CanCalculate("OpisProduktu")) {
        const std::string kod = fields.TextOf("KOD_PROD");
        const std::string nazwa = fields.TextOf("NAZWA_PROD");
        set("OpisProduktu", kod.empty() && nazwa.empty() ? std::string() : kod + "  " + nazwa);
    }
    const TQelParamList* stan = fields.QelDataSetCustomState();
    // The group fields are worked out for JGP type 1 alone; with the -1 or 0 of other openings the
    // method ends here. The test for Grupa stands for all six of them.
    if (!stan || stan->ReadAsInteger("JGP", "TYP", 0) != 1 || !fields.CanCalculate("Grupa"))
        return;
    const int wersja = stan->ReadAsInteger("JGP", "WERSJA", 0);
    const std::string specKom = Trim(stan->ReadAsString("JGP", "SPECKOM"));
    // The six are cleared first, so a service without a group, or a group without points, keeps no
    // earlier value.
    for (const char* f : {"Grupa", "NazwaGrupy", "PunktyGrupy", "AOS_param", "AOS_listy", "AOS_opis"})
        fields.FieldByName(f).Clear();
    std::string grupa;
    if (query_.QuickExecSQL("SELECT FIRST 1 GRUPA, NAZWA, PUNKTY FROM JGP_AOS_GRUPY WHERE KOD_PROD = ? AND "
                            "CAST(WERSJA AS INTEGER) = ?",
                            "GRUPA", {Variant(fields.TextOf("SYMBOLSWIADCZENIA")), Variant(wersja)}) &&
        !query_.IsEmpty()) {
        grupa = Trim(query_.FieldByName("GRUPA").AsString());
        set("Grupa", grupa);
        set("NazwaGrupy", Trim(query_.FieldByName("NAZWA").AsString()));
        if (!query_.FieldByName("PUNKTY").IsNull())
            fields.FieldByName("PunktyGrupy").SetAsFloat(query_.FieldByName("PUNKTY").AsFloat());
    }
    query_.Close();
    if (grupa.empty())
        return;
    // The conditions are read into memory in full, because the loop after them runs new statements
    // on the same query_ and would lose the rows still unread.
    std::vector<WarunekJGP> warunki;
    std::string sql = "SELECT LP, TYP_LISTY, KOD_LISTY, ILOSC FROM JGP_AOS_PARAM WHERE GRUPA = ? AND WERSJA = ?";
    std::vector<Variant> params = {Variant(grupa), Variant(wersja)};
    // A given SpecKom keeps the conditions that name no SPEC_KOM and those whose text contains it;
    // without it none is filtered out. Its marker comes last in the text, and so does its value.
    if (!specKom.empty()) {
        sql += " AND (SPEC_KOM IS NULL OR TRIM(SPEC_KOM) = '' OR POSITION(? IN SPEC_KOM) > 0)";
        params.emplace_back(specKom);
    }
    sql += " ORDER BY GRUPA, LP, KOD_LISTY";
    if (query_.QuickExecSQL(sql, "LP", params))
        for (query_.First(); !query_.Eof(); query_.Next())
            warunki.push_back({Trim(query_.FieldByName("LP").AsString()), Trim(query_.FieldByName("TYP_LISTY").AsString()),
                               Trim(query_.FieldByName("KOD_LISTY").AsString()),
                               Trim(query_.FieldByName("ILOSC").AsString())});
    query_.Close();

    std::vector<std::pair<std::string, std::string>> opisy;
    std::vector<std::string> param, listy, kody;
    for (const WarunekJGP& r : warunki) {
        std::string opis;
        // A condition of a type other than ICD9 is described by its diagnosis codes, such as "K1
        // (A, B)", and an ICD9 one by list and amount: list K1 with amount 2 gives "Lista K1
        // procedur 2".
        if (r.TypListy != "ICD9") {
            std::vector<std::string> rozp;
            if (query_.QuickExecSQL("SELECT KOD_ICD10 FROM JGP_AOS_LROZP WHERE KOD_LISTY = ? AND WERSJA = ? ORDER BY "
                                    "KOD_ICD10",
                                    "KOD_ICD10", {Variant(r.KodListy), Variant(wersja)}))
                for (query_.First(); !query_.Eof(); query_.Next())
                    rozp.push_back(Trim(query_.FieldByName("KOD_ICD10").AsString()));
            query_.Close();
            opis = r.KodListy + " (" + JoinStrings(rozp, ", ") + ")";
        } else {
            opis = "Lista " + r.KodListy + "  procedur " + r.Ilosc;
        }
        opisy.emplace_back(r.Lp, opis);
        param.push_back(LiniaWarunkuJGP(r));
        // Each condition adds a line to AOS_param, yet a list is written to AOS_listy once, at its
        // first use: two conditions on K1 give two lines there and a single "K1= Lista K1" here.
        bool znany = false;
        for (const std::string& k : kody)
            znany = znany || k == r.KodListy;
        if (!znany) {
            kody.push_back(r.KodListy);
            listy.push_back(r.KodListy + "= Lista " + r.KodListy);
        }
    }
    set("AOS_param", JoinStrings(param, "\n"));
    set("AOS_listy", JoinStrings(listy, "\n"));
    set("AOS_opis", OpisWarunkowJGP(opisy));
}

// --- maintenance ------------------------------------------------------------------

void TdmSwiadczenia::Apply(TQelClientDataSet& ds)
{
    // An unfinished edit is posted first, which for services runs CheckBeforePost, and then the
    // change log is sent. Both are inside one Run, so an error that leaves it also skips
    // MergeChangeLog. The log is therefore folded into the data only after a successful save, and
    // the merge must stay outside and last.
    work_.Run([&] {
        if (Editing(ds))
            ds.Post();
        if (ds.ChangeCount() > 0)
            ds.ApplyUpdates(0);
    });
    ds.MergeChangeLog();
}

void TdmSwiadczenia::SwiadczeniaNowe()
{
    // The key is drawn before the dataset is touched, so a failure leaves it as it was. A closed
    // dataset is opened with the new key just to have fields for the append; an open one takes the
    // row among those it shows.
    FKluczSwiadczenia = NowyKlucz("DAJ_PROCEDURE");
    if (!Swiadczenia.Active()) {
        Swiadczenia.CommandText = "SELECT * FROM Swiadczenia WHERE klucz = ?";
        Swiadczenia.Params = {Variant(FKluczSwiadczenia)};
        Swiadczenia.Open();
    }
    Swiadczenia.Append();
    Swiadczenia.FieldByName("KLUCZ").SetAsInteger(FKluczSwiadczenia);
}

void TdmSwiadczenia::SwiadczeniaZapisz()
{
    if (!Editing(Swiadczenia) && Swiadczenia.ChangeCount() == 0)
        return;
    // Taken before Apply, since posting ends the insert or edit state; it tells afterwards which
    // of them was saved. A call with nothing to save returns above and leaves the earlier value.
    FSwiadczeniaState = Swiadczenia.State();
    Apply(Swiadczenia);
}

void TdmSwiadczenia::SwiadczeniaAnuluj()
{
    FSwiadczeniaState = Swiadczenia.State();
    if (!Editing(Swiadczenia))
        return;
    // Read before Cancel, which ends the insert state. After a cancelled insert the dataset is
    // closed, even when the row had been added to an open list; after a cancelled edit it stays
    // open.
    const bool inserting = Swiadczenia.State() == TDataSetState::dsInsert;
    Swiadczenia.Cancel();
    if (inserting)
        Swiadczenia.Close();
}

void TdmSwiadczenia::SwiadczeniaUsun()
{
    if (!Swiadczenia.Active() || Swiadczenia.IsEmpty())
        return;
    // Delete brings in the refusal test and the removal of details before the row goes, and
    // ApplyUpdates sends it, all in one Run. On an error CancelUpdates brings the row back in
    // memory, discarding other unsent changes of this dataset too, and the error goes on to the
    // caller.
    try {
        work_.Run([&] {
            Swiadczenia.Delete();
            Swiadczenia.ApplyUpdates(0);
        });
    } catch (...) {
        Swiadczenia.CancelUpdates();
        throw;
    }
    // The dataset is closed even if it held a whole list, so a caller that wants to show the
    // remaining services opens it again. AfterClose shuts the details with it.
    Swiadczenia.Close();
}

void TdmSwiadczenia::SwiadczeniaWyczysc()
{
    Swiadczenia.Close();
}

void TdmSwiadczenia::PunktySwiadczenNowe()
{
    // The new points row belongs to the service on the current row; with the dictionary closed or
    // empty it takes FKluczSwiadczenia, the key last opened or drawn.
    const std::int64_t klucz =
        Swiadczenia.Active() && !Swiadczenia.IsEmpty() ? Swiadczenia.FieldByName("KLUCZ").AsInteger() : FKluczSwiadczenia;
    if (!Punkty_swiadczen.Active())
        PunktyOtworz(klucz, 0);
    Punkty_swiadczen.Append();
    Punkty_swiadczen.FieldByName("SWIADCZENIE").SetAsInteger(klucz);
    Punkty_swiadczen.FieldByName("STATUS_AKT").SetAsString("A");
}

// Points rows are saved apart from their service: SwiadczeniaZapisz does not send them, so a
// caller who edited both has to call both.
void TdmSwiadczenia::PunktySwiadczenZapisz()
{
    if (!Editing(Punkty_swiadczen) && Punkty_swiadczen.ChangeCount() == 0)
        return;
    FPunktyState = Punkty_swiadczen.State();
    Apply(Punkty_swiadczen);
}

} // namespace qel
