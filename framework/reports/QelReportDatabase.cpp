/*
 * Reads and writes report definitions, and reads the logo and pictures, each method through a
 * query of its own that lives for that call. Definitions are loaded by type and saved as an insert
 * or an update, depending on whether they already have a key. Saved conditions go through a store
 * kept by the environment, which borrows a fresh provider from the session for each operation.
 * Both kinds of writes are wrapped in RunTransaction.
 */
#include "QelReportDatabase.h"

#include "QelErrors.h"
#include "QelSqlConditionStore.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"
#include "dSystem.h"

namespace qel {

namespace {

// A missing source counts as 0, and both 0 and negative keys become a null Variant, so no made-up
// user number reaches the column.
Variant UserKeyValue(const std::function<std::int64_t()>& source)
{
    const std::int64_t key = source ? source() : 0;
    return key > 0 ? Variant(key) : Variant();
}

// The saved conditions over a provider of the session made for each call,
// so the store holds nothing of a session that may have ended; writes run
// in the session's transaction.
class SessionSqlConditionStore : public SqlConditionStore {
    // Runs work on a store that exists for this one call and returns its result. With no session
    // it throws before a provider is requested.
    template <class F>
    auto With(F work)
    {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        TQelSqlProvider* provider = system->NewProvider();
        // Gives the provider back on return and on an exception alike. It is declared before
        // store, so the store is destroyed first and never outlives its provider.
        struct Free {
            TdmSystem* system;
            TQelSqlProvider*& provider;
            ~Free() { system->FreeProvider(provider); }
        } free{system, provider};
        ProviderSqlConditionStore store(*provider, [](const std::function<void()>& w) { RunTransaction(w); });
        return work(store);
    }

public:
    std::vector<SqlConditionRecord> List(const std::string& kind, const std::string& subKind) override
    {
        return With([&](ProviderSqlConditionStore& s) { return s.List(kind, subKind); });
    }
    std::optional<SqlConditionRecord> Load(std::int64_t key) override
    {
        return With([&](ProviderSqlConditionStore& s) { return s.Load(key); });
    }
    void Save(SqlConditionRecord& record) override
    {
        With([&](ProviderSqlConditionStore& s) {
            s.Save(record);
            return 0;
        });
    }
    void Delete(std::int64_t key) override
    {
        With([&](ProviderSqlConditionStore& s) {
            s.Delete(key);
            return 0;
        });
    }
};

}  // namespace

// Created on first use and then handed out again. The environment owns the store, so the pointer
// must not be kept longer than the environment.
SqlConditionStore* DatabaseReportEnvironment::SqlConditions()
{
    if (!conditions_)
        conditions_ = std::make_unique<SessionSqlConditionStore>();
    return conditions_.get();
}

std::vector<StoredReportDefinition> DatabaseReportEnvironment::LoadDefinitions(const std::string& type)
{
    auto q = NewQuery();
    q->SetSQL("SELECT KLUCZ, TYP, PODTYP, KLUCZ_DOD, NAZWA, DEFINICJA, DANE_DOD, DOMYSLNY "
              "FROM WYDRUKI_FR WHERE TYP = :TYP ORDER BY KLUCZ");
    q->ParamByName("TYP", Variant(type));
    q->Open();
    std::vector<StoredReportDefinition> out;
    for (; !q->Eof(); q->Next()) {
        StoredReportDefinition d;
        d.Key = q->FieldByName("KLUCZ").AsInteger();
        d.Type = q->FieldByName("TYP").AsString();
        d.SubType = q->FieldByName("PODTYP").AsString();
        d.ExtraKey = q->FieldByName("KLUCZ_DOD").AsInteger();
        d.Name = q->FieldByName("NAZWA").AsString();
        d.Definition = q->FieldByName("DEFINICJA").AsString();
        d.AdditionalData = q->FieldByName("DANE_DOD").AsString();
        d.Default = q->FieldByName("DOMYSLNY").AsString() == "T";
        out.push_back(std::move(d));
    }
    return out;
}

// Key 0 means a new definition. The generated key stays in a local and reaches d.Key only after
// RunTransaction has returned, so an exception leaves d as it was and a repeated save is again an
// insert.
void DatabaseReportEnvironment::SaveDefinition(StoredReportDefinition& d)
{
    const bool insert = d.Key == 0;
    std::int64_t key = d.Key;
    RunTransaction([&] {
        if (insert) key = FetchKey("GET_UNIQUE_KEY_GEN");
        auto q = NewQuery();
        if (insert)
            q->SetSQL("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, PODTYP, KLUCZ_DOD, NAZWA, DEFINICJA, DANE_DOD, DOMYSLNY, "
                      "UTWORZYL, UTWORZONO) VALUES (:KLUCZ, :TYP, :PODTYP, :KLUCZ_DOD, :NAZWA, :DEFINICJA, :DANE_DOD, "
                      ":DOMYSLNY, :KTO, CURRENT_TIMESTAMP)");
        else
            q->SetSQL("UPDATE WYDRUKI_FR SET TYP = :TYP, PODTYP = :PODTYP, KLUCZ_DOD = :KLUCZ_DOD, NAZWA = :NAZWA, "
                      "DEFINICJA = :DEFINICJA, DANE_DOD = :DANE_DOD, DOMYSLNY = :DOMYSLNY, ZMIENIAL = :KTO, "
                      "ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = :KLUCZ");
        // Both statements use the same parameter names, so one set of bindings serves them; a
        // column added to one text needs its place in the other.
        q->ParamByName("KLUCZ", Variant(key));
        q->ParamByName("TYP", Variant(d.Type));
        q->ParamByName("PODTYP", Variant(d.SubType));
        q->ParamByName("KLUCZ_DOD", d.ExtraKey ? Variant(d.ExtraKey) : Variant());
        q->ParamByName("NAZWA", Variant(d.Name));
        q->ParamByName("DEFINICJA", Variant::FromBlob(d.Definition));
        q->ParamByName("DANE_DOD", Variant(d.AdditionalData));
        q->ParamByName("DOMYSLNY", Variant(d.Default ? "T" : "N"));
        // KTO lands in UTWORZYL on insert and in ZMIENIAL on update.
        q->ParamByName("KTO", UserKeyValue(UserKeySource));
        // An update that matches no row means the key is gone. Throwing inside the work lets
        // RunTransaction see the failure.
        if (q->ExecSQL() != 1)
            throw Error("Definicja raportu \"" + d.Name + "\" została usunięta przez innego użytkownika");
    });
    d.Key = key;
}

std::vector<std::pair<std::string, Variant>> DatabaseReportEnvironment::OwnerFirm()
{
    if (OwnerFirmSource) return OwnerFirmSource();
    return {{"NAZWA", Variant("")}};
}

std::string DatabaseReportEnvironment::Logo()
{
    auto q = NewQuery();
    q->SetSQL("SELECT FIRST 1 LOGO FROM SYSTEMU_DANE");
    q->Open();
    // The image comes back as raw bytes in a string; an empty string stands for a table without
    // rows.
    return q->IsEmpty() ? std::string() : q->FieldByName("LOGO").AsString();
}

std::vector<ReportPicture> DatabaseReportEnvironment::Pictures()
{
    auto q = NewQuery();
    q->SetSQL("SELECT IDENT, NAZWA, RYSUNEK FROM RYSUNKI ORDER BY IDENT, NAZWA");
    q->Open();
    std::vector<ReportPicture> out;
    for (; !q->Eof(); q->Next())
        out.push_back({q->FieldByName("IDENT").AsString(), q->FieldByName("NAZWA").AsString(),
                       q->FieldByName("RYSUNEK").AsString()});
    return out;
}

}  // namespace qel
