/*
 * Serves territorial dictionaries through client datasets whose SQL the searches rewrite and
 * reopen. The constructor gives each dataset its own provider and the destructor hands them back.
 * One extra dataset, query_, is shared by the tree, the code descriptions and the delete, so a
 * result must be read out before the next of these runs. An import calls KodyMiastUsunWszystkie
 * first and then KodyMiastZapiszBiezacy for each appended city, all within a transaction the
 * caller holds.
 */
#include "dKodyTerytorialne.h"

#include "JednostkiTerytorialne.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "dSystem.h"

#include <utility>

namespace qel {

namespace {

std::string JoinDescription(const std::string& a, const std::string& b, const std::string& c)
{
    return a + ", " + b + ", " + c;
}

} // namespace

std::string VoivodeshipName(const TQelParamList* programParams, const std::string& code)
{
    return NazwaWojewodztwa(programParams, code);
}

std::vector<std::pair<std::string, std::string>> Voivodeships(const TQelParamList* programParams)
{
    return Wojewodztwa(programParams);
}

// An empty voivodeship or a blank name switches off its own half of the filter. Trim serves only
// the blank test, so a name of spaces passes every row of the chosen voivodeship.
bool TerritorialRowPasses(const TerritorialTreeRow& row, const std::string& wojewodztwo, const std::string& name)
{
    if (!wojewodztwo.empty() && row.Wojewodztwo != wojewodztwo)
        return false;
    if (Trim(name).empty())
        return true;
    return ContainsAllWords(UpperCase(name), UpperCase(row.Opis));
}

TdmKodyTerytorialne::TdmKodyTerytorialne(TdmSystem& system, const TQelParamList* programParams)
    : system_(system), params_(programParams)
{
    // A constructor that throws gets no destructor call, so the providers taken so far are
    // returned here. Pointers that Prepare did not reach still hold null from their initialisers.
    try {
        Prepare(Gminy, "Gminy", "Gminy", gminyProvider_);
        Prepare(Powiaty, "Powiaty", "Powiaty", powiatyProvider_);
        Prepare(KodyMiast, "KodyMiast", "Kody_miast", kodyMiastProvider_);
        Prepare(Ubezp_UE, "Ubezp_UE", "UBEZPIECZYCIELE_UE", ubezpProvider_);
        // The empty table name leaves this dataset without a standing query; each use supplies its
        // own SQL.
        Prepare(query_, "Zapytanie", "", queryProvider_);
    } catch (...) {
        system_.FreeProvider(gminyProvider_);
        system_.FreeProvider(powiatyProvider_);
        system_.FreeProvider(kodyMiastProvider_);
        system_.FreeProvider(ubezpProvider_);
        system_.FreeProvider(queryProvider_);
        throw;
    }

    KodyMiast.AddField("OpisKoduTer", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    // Many cities share a commune: each description is read once per opening.
    KodyMiast.BeforeOpen = [this](TQelClientDataSet&) { opisCache_.clear(); };
    // The calculation runs row by row, so the cache saves a look-up: three cities with the same
    // KOD_GMINY cost one call of OpisKoduTer. An empty description is cached too and is not asked
    // for again.
    KodyMiast.OnCalcFields = [this](TQelFields& fields) {
        const std::string kod = fields.FieldByName("KOD_GMINY").AsString();
        auto it = opisCache_.find(kod);
        if (it == opisCache_.end())
            it = opisCache_.emplace(kod, OpisKoduTer(kod)).first;
        fields.FieldByName("OpisKoduTer").SetAsString(it->second);
    };
}

TdmKodyTerytorialne::~TdmKodyTerytorialne()
{
    // The datasets are closed and detached before the providers go back, so none is left pointing
    // at a provider that was returned.
    for (TQelClientDataSet* ds : {&Gminy, &Powiaty, &KodyMiast, &Ubezp_UE, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    system_.FreeProvider(gminyProvider_);
    system_.FreeProvider(powiatyProvider_);
    system_.FreeProvider(kodyMiastProvider_);
    system_.FreeProvider(ubezpProvider_);
    system_.FreeProvider(queryProvider_);
}

void TdmKodyTerytorialne::Prepare(TQelClientDataSet& dataSet, const std::string& name, const std::string& table,
                                  TQelSqlProvider*& provider)
{
    // The provider is stored in the caller's member at once, through the reference, so the
    // constructor's catch block can return it if a later step throws.
    provider = system_.NewProvider();
    dataSet.Name = name;
    dataSet.SetProvider(provider);
    dataSet.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    if (!table.empty()) {
        dataSet.CommandText = "SELECT * FROM " + table;
        dataSet.TableName = table;
    }
}

// The parameters are matched to the question marks by position, so their order must follow the
// SQL. Rows of the previous opening are dropped.
void TdmKodyTerytorialne::Reopen(TQelClientDataSet& dataSet, const std::string& sql,
                                 const std::vector<Variant>& params)
{
    dataSet.Close();
    dataSet.CommandText = sql;
    dataSet.Params = params;
    dataSet.Open();
}

// The look-up is given query_, so it must not be called while rows of query_ are still being
// walked.
std::string TdmKodyTerytorialne::OpisKoduTer(const std::string& kod)
{
    return OpisKoduTerytorialnego(kod, params_, &query_);
}

std::vector<TerritorialTreeRow> TdmKodyTerytorialne::TerritorialTree()
{
    // The inner join leaves out a county without communes and a commune whose county is missing.
    query_.QuickExecSQL({"SELECT",
                         " P.Wojewodztwo, P.Powiat, P.Nazwa AS NazwaPowiatu,",
                         " G.Gmina, G.RodzajGminy, G.Nazwa AS NazwaGminy",
                         "FROM Powiaty P, Gminy G",
                         "WHERE",
                         "  G.Wojewodztwo = P.Wojewodztwo AND G.Powiat = P.Powiat AND",
                         "  G.RodzajGminy <> '3' ",
                         "ORDER BY G.Wojewodztwo, G.Powiat, G.Gmina, G.RodzajGminy"});
    std::vector<TerritorialTreeRow> rows;
    rows.reserve(static_cast<std::size_t>(query_.RecordCount()));
    for (query_.First(); !query_.Eof(); query_.Next()) {
        TerritorialTreeRow row;
        row.Wojewodztwo = query_.FieldByName("WOJEWODZTWO").AsString();
        row.Key1 = query_.FieldByName("POWIAT").AsString();
        // Commune and kind are joined without a separator: voivodeship "12", county "06", commune
        // "01" and kind "1" give Key2 "011" and Result "1206011".
        row.Key2 = query_.FieldByName("GMINA").AsString() + query_.FieldByName("RODZAJGMINY").AsString();
        row.Result = row.Wojewodztwo + row.Key1 + row.Key2;
        row.Name1 = query_.FieldByName("NAZWAPOWIATU").AsString();
        row.Name2 = query_.FieldByName("NAZWAGMINY").AsString();
        // The voivodeship's name comes from the program parameters, not from the query, and goes
        // into Opis because TerritorialRowPasses searches that text.
        row.Opis = JoinDescription(VoivodeshipName(params_, row.Wojewodztwo), row.Name1, row.Name2);
        rows.push_back(std::move(row));
    }
    query_.Close();
    return rows;
}

void TdmKodyTerytorialne::SearchCities(const std::string& miasto)
{
    if (miasto.empty()) {
        Reopen(KodyMiast, "SELECT * FROM Kody_miast ORDER BY Miasto", {});
        return;
    }
    // A town is found by any part of its name, not only its start.
    std::string where;
    std::vector<Variant> params;
    // The condition and its parameters are filled by the same call, which keeps their numbers
    // equal.
    AddContains(where, params, {"Miasto"}, miasto);
    Reopen(KodyMiast, "SELECT * FROM Kody_miast WHERE " + where + " ORDER BY Miasto", params);
}

// Each condition is added together with its parameter, so positions stay in step: country "DE" and
// code "12" without a name give "Kraj = ? AND POSITION(? IN Kod_inst) > 0" with DE, 12. The name
// is compared in upper case on both sides, the institution code exactly as typed.
void TdmKodyTerytorialne::SearchEuInsurers(const std::string& kraj, const std::string& nazwa,
                                           const std::string& kodInst)
{
    std::string where;
    std::vector<Variant> params;
    if (!kraj.empty()) {
        AppendWithSeparator(where, " AND ", "Kraj = ?");
        params.emplace_back(kraj);
    }
    if (!nazwa.empty()) {
        AppendWithSeparator(where, " AND ", "POSITION(? IN UPPER(Nazwa)) > 0");
        params.emplace_back(UpperCase(nazwa));
    }
    if (!kodInst.empty()) {
        AppendWithSeparator(where, " AND ", "POSITION(? IN Kod_inst) > 0");
        params.emplace_back(kodInst);
    }
    Reopen(Ubezp_UE,
           "SELECT * FROM UBEZPIECZYCIELE_UE" + (where.empty() ? std::string() : " WHERE " + where) +
               " ORDER BY Kraj, Nazwa, Miasto",
           params);
}

void TdmKodyTerytorialne::KodyMiastUsunWszystkie()
{
    query_.QuickExecSQL("DELETE FROM KODY_MIAST");
    // The condition that is never true brings the columns without rows, ready for the import to
    // append to.
    Reopen(KodyMiast, "SELECT * FROM Kody_miast WHERE 1 = 0", {});
}

void TdmKodyTerytorialne::KodyMiastZapiszBiezacy()
{
    try {
        KodyMiast.Post();
        // Written in the run's open transaction: a refused row must not doom
        // the rows written before it.
        if (KodyMiast.ApplyUpdates(0) > 0)
            throw Error("Nie zapisano kodu miasta");
    } catch (...) {
        // A failing Post can leave the row in insert or edit, which Cancel ends. After a failing
        // write the row is already posted, and only CancelUpdates removes it from the pending
        // changes; otherwise the next city would send it again.
        if (KodyMiast.State() != TDataSetState::dsBrowse)
            KodyMiast.Cancel();
        KodyMiast.CancelUpdates();
        throw;
    }
}

} // namespace qel
