/*
 * Maintains medical procedures in three datasets: one procedure being edited, a filtered look-up
 * list, and the links between procedures and units. Saves of the first and the last go through
 * Apply, which posts and sends the changes in one work_ run and turns a broken unique key into a
 * readable message. Checks hang on dataset events, so a post runs CheckBeforePost and a deletion
 * asks DeleteRefusal without the caller doing anything. query_ is shared by the calculated link
 * fields, the key generator and the link removal, so its values must be copied out before the next
 * use.
 */
#include "dProcedury.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "dSystem.h"

#include <sstream>

namespace qel {

namespace {

// Compared with the upper-cased constraint name in Apply, so both must be written in capitals and
// match the names in the database.
constexpr const char* kSymbolIndex = "UQ_PROCEDURY_SYMBOL";
constexpr const char* kMkpmIndex = "UQ_PROCEDURY_MKPM";

// The look-up list has every column but the long notes and three flags.
constexpr const char* kWykazColumns =
    "P.KLUCZ, P.TYP, P.NAZWA, P.SYMBOL, P.MKPM, P.MKPM_NFZ, P.KODBADANIANFZ, P.STARA_MKPM, P.STARA_NAZWA, "
    "P.WERSJA, P.NFZ, P.AKTYWNA, P.NADRZEDNA, P.PUNKTY, P.CENA, P.ZESTAW, P.ZZESTAW, P.ID_TABELI_PROC, "
    "P.DATA_OD, P.DATA_DO, P.TECHNICZNE, P.INTERNET, P.HTML, P.HTMLK, P.UTWORZYL, P.ZMIENIAL, P.UTWORZONO, "
    "P.ZMIENIANO";

// The columns a caller may sort by, in capitals and without the "P." prefix. The order text is
// joined into the SQL and cannot be a parameter, so a name absent here is refused, even one the
// list selects, such as NADRZEDNA.
constexpr const char* kOrderColumns[] = {
    "KLUCZ", "TYP",    "NAZWA", "SYMBOL", "MKPM",        "MKPM_NFZ", "KODBADANIANFZ", "STARA_MKPM",
    "STARA_NAZWA", "WERSJA", "NFZ", "AKTYWNA", "PUNKTY", "CENA", "ZESTAW", "DATA_OD", "DATA_DO"};

// Conditions are joined without brackets, so one that contains OR has to bring its own, or the AND
// before it would bind to its first part only.
void AddCondition(std::string& where, const std::string& condition)
{
    if (!where.empty())
        where += " AND ";
    where += condition;
}

} // namespace

// Lines of the form "code=text", where the code is the one-letter TYP of a procedure. The list is
// built on the first call and lives until the program ends, so the reference may be kept.
const std::vector<std::string>& DomyslneTypyProcedur()
{
    static const std::vector<std::string> lines = {
        "B=Badanie lekarskie", "S=Obserwacja", "C=Pielęgniarka",      "L=Badanie laboratoryjne",
        "G=Badanie diagnostyczne", "Z=Zabieg", "E=Szczepienie",       "O=Operacja",
        "Y=Psychologiczne",    "F=Fizjoterapia", "R=Rehabilitacja",  "P=Pozostałe medyczne",
        "N=Inne niemedyczne"};
    return lines;
}

std::string OpisTypuProcedury(const std::string& typ)
{
    return DictionaryTextOr("TypyProcedur", typ, DomyslneTypyProcedur());
}

// Rebuilds a sort order from checked parts: "nazwa desc, p.klucz" gives "P.NAZWA DESC, P.KLUCZ".
// One bad part refuses the whole text, and the empty result is the sign of refusal that
// WykazProcedurOtworz turns into an error.
std::string KolejnoscWykazuProcedur(const std::string& order)
{
    std::string out;
    std::stringstream parts(order);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, ',')) {
        any = true;
        // Splitting into three words leaves anything after the direction in extra, so "NAZWA ASC
        // TYP" is refused. An empty part, as in "NAZWA,,TYP", has no column and is refused too,
        // while a comma at the very end yields no further part.
        std::stringstream words(UpperCase(Trim(part)));
        std::string column, direction, extra;
        words >> column >> direction >> extra;
        // The prefix is optional on input; it is taken off for the comparison and put back on the
        // way out.
        if (column.rfind("P.", 0) == 0)
            column = column.substr(2);
        bool known = false;
        for (const char* c : kOrderColumns)
            known = known || column == c;
        if (!known || !extra.empty() || (!direction.empty() && direction != "ASC" && direction != "DESC"))
            return {};
        if (!out.empty())
            out += ", ";
        out += "P." + column + (direction.empty() ? std::string() : " " + direction);
    }
    return any ? out : std::string();
}

TdmProcedury::TdmProcedury(TdmSystem& system, ProceduryContext context)
    : system_(system), context_(std::move(context))
{
    proceduryProvider_ = system_.NewProvider();
    try {
        wykazProvider_ = system_.NewProvider();
        zakladuProvider_ = system_.NewProvider();
        queryProvider_ = system_.NewProvider();
    } catch (...) {
        // The destructor does not run after a throw here, so providers already obtained are freed
        // by hand. queryProvider_ is not listed: it is the last one requested, and if that fails
        // there is nothing of it to free.
        for (TQelSqlProvider* p : {proceduryProvider_, wykazProvider_, zakladuProvider_})
            if (p)
                system_.FreeProvider(p);
        throw;
    }
    query_.Name = "ProceduryZapytanie";
    query_.SetProvider(queryProvider_);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    Procedury.Name = "Procedury";
    Procedury.TableName = "Procedury";
    Procedury.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Procedury.SetProvider(proceduryProvider_);
    Procedury.BeforePost = [this](TQelClientDataSet& ds) { CheckBeforePost(ds); };
    // Only deletions are tested here; posts have CheckBeforePost. An empty text from DeleteRefusal
    // lets the row go, any other becomes the message of the aborted deletion.
    Procedury.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                            std::string& message) {
        if (mode != TQelDataTestMode::qeltmBeforeDelete)
            return TQelDataTestResult::qeldtOK;
        message = DeleteRefusal(fields.FieldByName("KLUCZ").AsInteger());
        return message.empty() ? TQelDataTestResult::qeldtOK : TQelDataTestResult::qeldtAbort;
    };

    WykazProcedur.Name = "WykazProcedur";
    WykazProcedur.TableName = "Procedury";
    WykazProcedur.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    WykazProcedur.SetProvider(wykazProvider_);
    WykazProcedur.AddField("OpisAktywna", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    // Only an inactive procedure is marked; "T" and null both show as blank, in line with the
    // "Aktywna" filter, which counts null as active.
    WykazProcedur.OnCalcFields = [](TQelFields& fields) {
        if (fields.CanCalculate("OpisAktywna"))
            fields.FieldByName("OpisAktywna")
                .SetAsString(fields.FieldByName("AKTYWNA").AsString() == "N" ? "N" : "");
    };
    WykazProcedur.AfterOpen = [](TQelClientDataSet& ds) {
        if (ds.FindField("CENA"))
            ds.FieldDefByName("CENA").DisplayFormat = "### ### ##0.00";
    };

    ProceduryZakladu.Name = "ProceduryZakladu";
    ProceduryZakladu.TableName = "ProceduryZakladu";
    ProceduryZakladu.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ProceduryZakladu.SetProvider(zakladuProvider_);
    // These names are used again as text in CalculateLink and, for some, in the sort indexes, so
    // renaming one means changing it there too.
    for (const auto& [name, size] : std::vector<std::pair<const char*, int>>{{"NazwaProcedury", 250},
                                                                            {"MKPM", 15},
                                                                            {"Symbol", 30},
                                                                            {"Typ", 1},
                                                                            {"OpisTypu", 50},
                                                                            {"Aktywna", 1},
                                                                            {"NazwaZakladu", 100},
                                                                            {"IdentZakladu", 15},
                                                                            {"NazwaPracowni", 100},
                                                                            {"NazwaFirmy", 100}})
        ProceduryZakladu.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    ProceduryZakladu.AddField("Wersja", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ProceduryZakladu.AddField("Punkty", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ProceduryZakladu.AddField("Cena", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    // Each line guards the fields filled together with it.
    ProceduryZakladu.SetQelCalcDependency({"NazwaProcedury=PROCEDURA", "NazwaZakladu=ZAKLAD", "NazwaPracowni=WYK_ZAKLAD",
                                           "NazwaFirmy=WYK_FIRMA"});
    ProceduryZakladu.OnCalcFields = [this](TQelFields& fields) { CalculateLink(fields); };
}

TdmProcedury::~TdmProcedury()
{
    // The datasets close and drop their providers before any provider is freed, so none is left
    // holding a pointer to a freed one.
    for (TQelClientDataSet* ds : {&Procedury, &WykazProcedur, &ProceduryZakladu, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider* p : {proceduryProvider_, wykazProvider_, zakladuProvider_, queryProvider_})
        system_.FreeProvider(p);
}

// --- calculated fields -----------------------------------------------------------

void TdmProcedury::CalculateLink(TQelFields& fields)
{
    auto key = [&](const char* name) { return fields.FieldByName(name).AsInteger(); };
    // Each CanCalculate test covers a whole group of fields, named by its first field and tied to
    // one key column by the dependency list in the constructor. A new field filled in a group
    // belongs under the same test.
    if (fields.CanCalculate("NazwaProcedury")) {
        // A null or zero key runs no query, and a key whose procedure is gone gives an empty one;
        // in both cases found is false and the group stays blank.
        const bool found = key("PROCEDURA") > 0 &&
                           query_.QuickExecSQL("SELECT NAZWA, MKPM, SYMBOL, TYP, AKTYWNA, WERSJA, CENA, PUNKTY "
                                               "FROM PROCEDURY WHERE KLUCZ = ?",
                                               "NAZWA", {Variant(key("PROCEDURA"))}) && !query_.IsEmpty();
        // Cleared before filling, or a changed key would leave values of the former procedure
        // where the new one has null or does not exist.
        for (const char* f : {"NazwaProcedury", "MKPM", "Symbol", "Typ", "OpisTypu", "Aktywna", "Wersja", "Cena",
                              "Punkty"})
            fields.FieldByName(f).Clear();
        if (found) {
            fields.FieldByName("NazwaProcedury").SetAsString(query_.FieldByName("NAZWA").AsString());
            fields.FieldByName("MKPM").SetAsString(query_.FieldByName("MKPM").AsString());
            fields.FieldByName("Symbol").SetAsString(query_.FieldByName("SYMBOL").AsString());
            const std::string typ = query_.FieldByName("TYP").AsString();
            fields.FieldByName("Typ").SetAsString(typ);
            fields.FieldByName("OpisTypu").SetAsString(OpisTypuProcedury(typ));
            fields.FieldByName("Aktywna").SetAsString(query_.FieldByName("AKTYWNA").AsString() == "N" ? "N" : "");
            // Null is kept apart from 0: a procedure without a version, price or points shows
            // blank and not a zero.
            if (!query_.FieldByName("WERSJA").IsNull())
                fields.FieldByName("Wersja").SetAsInteger(query_.FieldByName("WERSJA").AsInteger());
            if (!query_.FieldByName("CENA").IsNull())
                fields.FieldByName("Cena").SetAsFloat(query_.FieldByName("CENA").AsFloat());
            if (!query_.FieldByName("PUNKTY").IsNull())
                fields.FieldByName("Punkty").SetAsInteger(query_.FieldByName("PUNKTY").AsInteger());
        }
        query_.Close();
    }
    // Fills one name field from query_, leaving it null when the key is not positive or has no
    // row. It closes query_ on the way out, so nothing else can be read from that result
    // afterwards.
    auto name = [&](const char* target, const char* sql, std::int64_t k) {
        fields.FieldByName(target).Clear();
        if (k > 0 && query_.QuickExecSQL(sql, "NAZWA", {Variant(k)}) && !query_.IsEmpty())
            fields.FieldByName(target).SetAsString(Trim(query_.FieldByName("NAZWA").AsString()));
        query_.Close();
    };
    if (fields.CanCalculate("NazwaZakladu")) {
        fields.FieldByName("IdentZakladu").Clear();
        name("NazwaZakladu", "SELECT NAZWA, IDENT FROM ZAKLADY WHERE KLUCZ = ?", key("ZAKLAD"));
        // The lookup by name() has already closed query_, so IDENT is fetched by a query of its
        // own.
        if (key("ZAKLAD") > 0 && query_.QuickExecSQL("SELECT IDENT FROM ZAKLADY WHERE KLUCZ = ?", "IDENT",
                                                     {Variant(key("ZAKLAD"))}) &&
            !query_.IsEmpty())
            fields.FieldByName("IdentZakladu").SetAsString(query_.FieldByName("IDENT").AsString());
        query_.Close();
    }
    // The performing unit and firm by the shared subject names; none: null.
    auto subject = [&](const char* target, const char* typ, std::int64_t k) {
        const std::string text = NazwaPodmiotuWZapytaniu(query_, typ, k);
        if (text.empty())
            fields.FieldByName(target).Clear();
        else
            fields.FieldByName(target).SetAsString(text);
    };
    if (fields.CanCalculate("NazwaPracowni"))
        subject("NazwaPracowni", "M", key("WYK_ZAKLAD"));
    if (fields.CanCalculate("NazwaFirmy"))
        subject("NazwaFirmy", "K", key("WYK_FIRMA"));
}

// --- one procedure ---------------------------------------------------------------

void TdmProcedury::ProceduryOtworz(std::int64_t klucz)
{
    // A key without a row still leaves the dataset open but empty, which ProceduryAppend relies
    // on.
    Procedury.Close();
    Procedury.CommandText = "SELECT * FROM Procedury WHERE klucz = :klucz";
    Procedury.Params = {Variant(klucz)};
    Procedury.Open();
}

void TdmProcedury::ProceduryOtworz(const TQelOpenDataObject&)
{
    Procedury.Close();
}

void TdmProcedury::ProceduryAppend()
{
    // The key is drawn before the row exists, so the new row carries it from the start and
    // CheckBeforePost can compare it with other rows. It is copied out before query_ closes; no
    // row or a value below 1 stops the append.
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_PROCEDURE", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowej procedurze");
    // Opening by the fresh key serves only to get an open dataset with the right columns; an
    // already open one is used as it stands.
    if (!Procedury.Active())
        ProceduryOtworz(klucz);
    Procedury.Append();
    Procedury.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmProcedury::CheckBeforePost(TQelClientDataSet& ds)
{
    // ImportujWykazICD9 sets the flag for the length of an import, and none of the checks or
    // corrections below then apply.
    if (WczasieImportu)
        return;
    const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
    const std::string symbol = Trim(ds.FieldByName("SYMBOL").AsString());
    const std::string mkpm = Trim(ds.FieldByName("MKPM").AsString());
    if (Trim(ds.FieldByName("NAZWA").AsString()).empty())
        throw Error("Brak nazwy procedury");
    if (symbol.empty() && mkpm.empty())
        throw Error("Brak symbolu/kodu procedury");
    // KLUCZ <> ? leaves the row itself out, so saving procedure 5 again with its own symbol
    // passes, while the same symbol in row 9 refuses it. TRIM on the column matches the trimmed
    // value, so trailing blanks do not hide a duplicate.
    if (!symbol.empty() &&
        work_.Exists("SELECT 1 AS X FROM PROCEDURY WHERE TRIM(SYMBOL) = ? AND KLUCZ <> ?", {Variant(symbol), Variant(klucz)}))
        throw Error("Istnieje już symbol : " + symbol);
    if (!mkpm.empty() &&
        work_.Exists("SELECT 1 AS X FROM PROCEDURY WHERE TRIM(MKPM) = ? AND KLUCZ <> ?", {Variant(mkpm), Variant(klucz)}))
        throw Error("Istnieje już kod ICD-9 : " + mkpm);
    // A laboratory procedure with an ICD-9 code needs 1 to 3 characters from KodBadaniaLab; one
    // that has only a symbol skips this test.
    if (ds.FieldByName("TYP").AsString() == "L" && !mkpm.empty()) {
        const std::size_t n = KodBadaniaLab(mkpm).size();
        if (n < 1 || n > 3)
            throw Error("Brak lub błędny kod próbki w kodzie procedury laboratorium");
    }
    // Empty codes are no codes: the unique keys leave nulls alone.
    for (const char* name : {"SYMBOL", "MKPM"})
        if (Trim(ds.FieldByName(name).AsString()).empty() && !ds.FieldByName(name).IsNull())
            ds.FieldByName(name).Clear();
    // A NADRZEDNA of 0 means no superior procedure and is stored as null; a field that is already
    // null is left untouched.
    if (ds.FieldByName("NADRZEDNA").AsInteger() == 0 && !ds.FieldByName("NADRZEDNA").IsNull())
        ds.FieldByName("NADRZEDNA").Clear();
}

// Returns the reason a procedure must stay, or an empty text when it may be deleted. The history
// is asked first, so a procedure used in both places reports only that; FIRST 1 ends each search
// at the first hit.
std::string TdmProcedury::DeleteRefusal(std::int64_t klucz)
{
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM HISTORIA WHERE PROCEDURA = ?", {Variant(klucz)}))
        return "Procedura jest wykorzystywana w historii chorób";
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SKLADNIKICEN WHERE TYP = 'R' AND SKLADNIK = ?", {Variant(klucz)}))
        return "Procedura jest wykorzystywana w cenniku sprzedaży";
    return {};
}

// Posts an open edit and sends all pending changes of ds in one work_ run. An error raised by
// CheckBeforePost also comes out through here.
void TdmProcedury::Apply(TQelClientDataSet& ds)
{
    try {
        work_.Run([&] {
            if (Editing(ds))
                ds.Post();
            if (ds.ChangeCount() > 0)
                ds.ApplyUpdates(0);
        });
    } catch (const std::exception& e) {
        // Another workstation saved the same symbol or code in between.
        const std::string constraint = UpperCase(ViolatedConstraint(e));
        // Filled only for the two unique keys of Procedury. Any other failure, and any failure of
        // another dataset, leaves it empty and is thrown on unchanged.
        std::string message;
        if (&ds == &Procedury && constraint == kSymbolIndex)
            message = "Istnieje już symbol : " + Trim(ds.FieldByName("SYMBOL").AsString());
        else if (&ds == &Procedury && constraint == kMkpmIndex)
            message = "Istnieje już kod ICD-9 : " + Trim(ds.FieldByName("MKPM").AsString());
        // Post may have ended the edit before the database refused the row; it is reopened so the
        // user can correct the symbol or code and save again.
        if (!message.empty() && ds.Active() && !ds.IsEmpty() && !Editing(ds))
            ds.Edit();
        if (!message.empty())
            throw Error(message);
        throw;
    }
    // Reached only after success: the sent changes become the base state, so the next save does
    // not send them again.
    ds.MergeChangeLog();
}

void TdmProcedury::ProceduryZapisz()
{
    if (Editing(Procedury) || Procedury.ChangeCount() > 0)
        Apply(Procedury);
}

void TdmProcedury::ProceduryAnuluj()
{
    if (!Editing(Procedury))
        return;
    // Read before Cancel, which ends the insert state. After a cancelled new procedure the dataset
    // is closed, while a cancelled edit keeps the row on view.
    const bool inserting = Procedury.State() == TDataSetState::dsInsert;
    Procedury.Cancel();
    if (inserting)
        Procedury.Close();
}

void TdmProcedury::ProceduryUsun()
{
    if (!Procedury.Active() || Procedury.IsEmpty())
        return;
    // Read while the row is still current; after Delete it could no longer be taken from the
    // dataset.
    const std::int64_t klucz = Procedury.FieldByName("KLUCZ").AsInteger();
    try {
        work_.Run([&] {
            // The check refuses before any link is removed.
            Procedury.Delete();
            // The links go before ApplyUpdates removes the procedure they point to. Both belong to
            // the same run, so a failure of either is handled as one.
            query_.QuickExecSQL("DELETE FROM PROCEDURYZAKLADU WHERE PROCEDURA = ?", {}, {Variant(klucz)});
            Procedury.ApplyUpdates(0);
        });
    } catch (...) {
        // Brings the row back into the dataset; without it the deletion would remain pending and
        // be sent by a later ProceduryZapisz.
        Procedury.CancelUpdates();
        throw;
    }
    Procedury.Close();
}

void TdmProcedury::ProceduryWyczysc()
{
    Procedury.Close();
}

// --- the look-up list ------------------------------------------------------------

void TdmProcedury::WykazProcedurOtworz(const TQelOpenDataObject& warunki)
{
    // A condition that is not given counts the same as a blank one, so callers pass only the
    // fields they want to filter by.
    auto text = [&](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto flag = [&](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f && f->AsBoolean();
    };
    // where and params grow together: each "?" must get its value in the same order. MKPM "89.5"
    // with Typ "G" gives "UPPER(P.MKPM) STARTING WITH ? AND P.TYP = ?" and the values "89.5", "G".
    std::string where;
    std::vector<Variant> params;
    const std::string mkpm = text("MKPM");
    const std::string symbol = text("Symbol");
    auto startsWith = [&](const char* column, const std::string& value) {
        if (value.empty())
            return;
        AddCondition(where, std::string("UPPER(") + column + ") STARTING WITH ?");
        params.emplace_back(UpperCase(value));
    };
    startsWith("P.MKPM", mkpm);
    startsWith("P.SYMBOL", symbol);
    startsWith("P.KODBADANIANFZ", text("KodBadaniaNFZ"));
    if (const std::string nazwa = text("Nazwa"); !nazwa.empty()) {
        // POSITION is case-sensitive, so the text is tried capitalised, as typed, in capitals
        // against the upper-cased name, and in capitals against the name itself. Four question
        // marks need exactly the four values inserted below, in that order.
        AddCondition(where, "(POSITION(? IN P.NAZWA) > 0 OR POSITION(? IN P.NAZWA) > 0 OR "
                            "POSITION(? IN UPPER(P.NAZWA)) > 0 OR POSITION(? IN P.NAZWA) > 0)");
        params.insert(params.end(), {Variant(CapitalizeFirst(nazwa)), Variant(nazwa), Variant(UpperCase(nazwa)),
                                     Variant(UpperCase(nazwa))});
    }
    if (const std::string typ = text("Typ"); !typ.empty()) {
        AddCondition(where, "P.TYP = ?");
        params.emplace_back(typ);
    }
    // A null AKTYWNA counts as active. Any value other than "T" or "N" sets no condition, so both
    // kinds are listed.
    const std::string aktywna = text("Aktywna");
    if (aktywna == "T")
        AddCondition(where, "(P.AKTYWNA IS NULL OR P.AKTYWNA = 'T')");
    else if (aktywna == "N")
        AddCondition(where, "P.AKTYWNA = 'N'");
    if (flag("DlaZakladu")) {
        const TQelOpenDataField* z = warunki.FindField("zaklad");
        const std::int64_t zaklad = z ? z->AsInteger() : 0;
        // Without a positive unit key the flag adds no condition. EXISTS, unlike a join, lists a
        // procedure once however many links it has to the unit.
        if (zaklad > 0) {
            AddCondition(where, "EXISTS (SELECT 1 FROM PROCEDURYZAKLADU PZ WHERE PZ.PROCEDURA = P.KLUCZ AND "
                                "PZ.ZAKLAD = ?)");
            params.emplace_back(zaklad);
        }
    }
    // The highest WERSJA is taken over the whole table, so NFZ procedures of earlier versions, or
    // with none, drop out.
    if (flag("DlaNFZ"))
        AddCondition(where, "P.NFZ = 'T' AND P.WERSJA = (SELECT MAX(W.WERSJA) FROM PROCEDURY W)");

    std::string order;
    if (const std::string given = text("Order"); !given.empty()) {
        // Checked before WykazProcedur is closed, so a refused order leaves the list shown so far
        // open.
        order = KolejnoscWykazuProcedur(given);
        if (order.empty())
            throw Error("Niedozwolona kolejność sortowania: " + given);
    } else {
        // With no order given the list follows the code being searched; with both codes given MKPM
        // wins, and with neither it goes by name.
        order = !mkpm.empty() ? "P.MKPM" : !symbol.empty() ? "P.SYMBOL" : "P.NAZWA";
    }
    const std::string sql = std::string("SELECT ") + kWykazColumns + " FROM PROCEDURY P" +
                            (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order;
    WykazProcedur.Close();
    // A stored condition hands the opening over to the context. The SQL passed already ends in
    // ORDER BY, so the condition cannot simply be appended to it, and params holds only the values
    // of the filters above.
    if (const std::string condition = text("Sql"); !condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista procedur z zapisanym warunkiem");
        context_.OpenWithCondition(WykazProcedur, sql, params, condition, text("SqlParams"));
        return;
    }
    WykazProcedur.CommandText = sql;
    WykazProcedur.Params = params;
    WykazProcedur.Open();
}

// --- procedures of units ---------------------------------------------------------

bool TdmProcedury::ZakladMaProcedury(std::int64_t zaklad)
{
    // A unit key below 1 answers false without asking the database.
    return zaklad > 0 && work_.Exists("SELECT FIRST 1 1 AS X FROM PROCEDURYZAKLADU WHERE ZAKLAD = ?", {Variant(zaklad)});
}

void TdmProcedury::OtworzProcedure(TQelClientDataSet& dataSet, std::int64_t klucz)
{
    // Works on the caller's dataset, which must already have its provider; whatever it showed
    // before is dropped.
    dataSet.Close();
    dataSet.CommandText = "SELECT * FROM Procedury WHERE klucz = :klucz";
    dataSet.Params = {Variant(klucz)};
    dataSet.Open();
}

void TdmProcedury::JednostkiProceduryOtworz(std::int64_t procedura)
{
    // The old links are closed even when the key is not positive, so the list does not go on
    // showing another procedure. Rows are sorted by NazwaZakladu, which CalculateLink fills.
    ProceduryZakladu.Close();
    if (procedura <= 0)
        return;
    ProceduryZakladu.CommandText = "SELECT * FROM ProceduryZakladu WHERE procedura = :procedura";
    ProceduryZakladu.Params = {Variant(procedura)};
    ProceduryZakladu.SetIndexFieldNames("NazwaZakladu");
    ProceduryZakladu.Open();
}

// Adds one link and saves it at once; ProceduryZakladu must be open, which both callers see to.
// juzJest is the caller's wording for a pair that already exists, used for the check beforehand
// and for a refusal by the database.
void TdmProcedury::DolaczPare(std::int64_t zaklad, std::int64_t procedura, const char* juzJest)
{
    if (work_.Exists("SELECT 1 AS X FROM PROCEDURYZAKLADU WHERE ZAKLAD = ? AND PROCEDURA = ?",
                     {Variant(zaklad), Variant(procedura)}))
        throw Error(juzJest);
    ProceduryZakladu.Append();
    ProceduryZakladu.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ProceduryZakladu.FieldByName("PROCEDURA").SetAsInteger(procedura);
    try {
        Apply(ProceduryZakladu);
    } catch (const std::exception& e) {
        // A failure in Post leaves the row in edit, a failure in ApplyUpdates leaves it among the
        // pending changes. Undoing both keeps the unsaved link out of the list and out of the next
        // save.
        if (Editing(ProceduryZakladu))
            ProceduryZakladu.Cancel();
        ProceduryZakladu.CancelUpdates();
        // Another workstation linked the same pair in between: the key refuses it.
        if (!ViolatedConstraint(e).empty())
            throw Error(juzJest);
        throw;
    }
}

void TdmProcedury::DolaczZakladWykonujacy(std::int64_t zaklad)
{
    if (!Procedury.Active() || Procedury.IsEmpty() || zaklad <= 0)
        return;
    // The procedure key comes from the row open in Procedury, so a procedure has to be open there;
    // otherwise, or without a unit, nothing is done.
    const std::int64_t procedura = Procedury.FieldByName("KLUCZ").AsInteger();
    if (!ProceduryZakladu.Active())
        JednostkiProceduryOtworz(procedura);
    DolaczPare(zaklad, procedura, "Zakład występuje w wykazie jednostek kierujących");
}

void TdmProcedury::PodlaczProcedureZakladu(std::int64_t zaklad, std::int64_t procedura, bool bezZapisu)
{
    // Unlike DolaczPare this does not look for an existing pair itself. With bezZapisu the new row
    // stays in insert state, and the caller finishes it with ProceduryZakladuZapisz or drops it
    // with ProceduryZakladuAnuluj.
    if (!ProceduryZakladu.Active()) {
        // An earlier opening may have left a sort index on a name field; this one goes without.
        ProceduryZakladu.SetIndexFieldNames("");
        ProceduryZakladu.CommandText = "SELECT * FROM ProceduryZakladu WHERE zaklad = :zaklad AND procedura = :procedura";
        ProceduryZakladu.Params = {Variant(zaklad), Variant(procedura)};
        ProceduryZakladu.Open();
    }
    ProceduryZakladu.Append();
    ProceduryZakladu.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ProceduryZakladu.FieldByName("PROCEDURA").SetAsInteger(procedura);
    if (!bezZapisu)
        Apply(ProceduryZakladu);
}

void TdmProcedury::ProceduryZakladuOtworz(std::int64_t zaklad)
{
    ProceduryZakladu.Close();
    // Remembered before the key is tested, so a call with 0 also makes DolaczProcedureWykonywana
    // do nothing until a unit is opened again.
    zakladProcedur_ = zaklad;
    if (zaklad <= 0)
        return;
    ProceduryZakladu.CommandText = "SELECT * FROM ProceduryZakladu WHERE zaklad = :zaklad";
    ProceduryZakladu.Params = {Variant(zaklad)};
    ProceduryZakladu.SetIndexFieldNames("NazwaProcedury");
    ProceduryZakladu.Open();
}

void TdmProcedury::DolaczProcedureWykonywana(std::int64_t procedura)
{
    // Links to the unit last given to ProceduryZakladuOtworz, which therefore has to be called
    // first.
    if (zakladProcedur_ <= 0 || procedura <= 0)
        return;
    if (!ProceduryZakladu.Active())
        ProceduryZakladuOtworz(zakladProcedur_);
    DolaczPare(zakladProcedur_, procedura, "Procedura występuje w wykazie wykonywanych");
}

void TdmProcedury::OdlaczProcedureZakladu()
{
    if (!ProceduryZakladu.Active() || ProceduryZakladu.IsEmpty())
        return;
    // Removes the current link only; the procedure and the unit remain. The deletion is a pending
    // change, which Apply sends because ChangeCount is above 0.
    ProceduryZakladu.Delete();
    try {
        Apply(ProceduryZakladu);
    } catch (...) {
        // Puts the link back into the list when it could not be removed from the database.
        ProceduryZakladu.CancelUpdates();
        throw;
    }
}

void TdmProcedury::ProceduryZakladuZapisz()
{
    // Without an open edit or pending changes no run is started.
    if (Editing(ProceduryZakladu) || ProceduryZakladu.ChangeCount() > 0)
        Apply(ProceduryZakladu);
}

void TdmProcedury::ProceduryZakladuAnuluj()
{
    if (Editing(ProceduryZakladu))
        ProceduryZakladu.Cancel();
}

WynikImportuICD9 TdmProcedury::ImportujWykazICD9(const std::string& plik, const ImportICD9Opcje& opcje)
{
    // Switches CheckBeforePost off for the import. Procedury is closed as well, so it does not go
    // on showing a row read before the table changed.
    WczasieImportu = true;
    ProceduryWyczysc();
    try {
        WynikImportuICD9 w = ImportujICD9(queryProvider_->GetConnection(), plik, opcje);
        WczasieImportu = false;
        return w;
    } catch (...) {
        // The flag is reset on failure too, or later posts by hand would go through unchecked.
        WczasieImportu = false;
        throw;
    }
}

} // namespace qel
