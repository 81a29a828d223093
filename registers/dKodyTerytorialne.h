#pragma once
// The territorial dictionaries: counties, communes, city codes and the
// foreign (EU) health insurers, with the searches their look-ups run.
// Territorial (TERYT) code: voivodeship (1-2), county (3-4), commune (5-6)
// and kind of commune (7); kind "3" is never offered.
#include "QelClientDataSet.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;
class TQelSqlProvider;

// One commune row of the territorial-code tree.
struct TerritorialTreeRow {
    std::string Wojewodztwo;   // voivodeship code
    std::string Key1;          // county code
    std::string Key2;          // commune code and kind
    std::string Result;        // the whole 7-character code
    std::string Name1;         // county name
    std::string Name2;         // commune name
    std::string Opis;          // "voivodeship, county, commune"
};

// Name of a voivodeship: section `Wojewodztwa` of the program parameters;
// without that section (or without parameters) the built-in names.
std::string VoivodeshipName(const TQelParamList* programParams, const std::string& code);
// Codes and names of the voivodeships that have a name, in code order.
std::vector<std::pair<std::string, std::string>> Voivodeships(const TQelParamList* programParams);

// Whether a tree row passes the look-up's filter: only the chosen
// voivodeship (when one is chosen), and every blank-separated word of the
// name found in the description, ignoring letter case.
bool TerritorialRowPasses(const TerritorialTreeRow& row, const std::string& wojewodztwo, const std::string& name);

class TdmKodyTerytorialne {
public:
    // Takes one provider per dataset from the system module and returns them
    // at destruction. programParams (kept, may be null) names voivodeships.
    explicit TdmKodyTerytorialne(TdmSystem& system, const TQelParamList* programParams = nullptr);
    ~TdmKodyTerytorialne();
    TdmKodyTerytorialne(const TdmKodyTerytorialne&) = delete;
    TdmKodyTerytorialne& operator=(const TdmKodyTerytorialne&) = delete;

    TQelClientDataSet Gminy;
    TQelClientDataSet Powiaty;
    TQelClientDataSet KodyMiast;   // calculated OpisKoduTer
    TQelClientDataSet Ubezp_UE;

    // "voivodeship, county, commune" of a code; the county and the commune
    // come from one joined look-up, so a missing commune leaves both empty.
    // Empty for an empty code.
    std::string OpisKoduTer(const std::string& kod);

    // The tree look-up's rows: every commune but those of kind 3, in code order.
    std::vector<TerritorialTreeRow> TerritorialTree();

    // Opens KodyMiast on the cities whose name holds the text (typed, with a
    // capital first letter, or upper-cased); an empty text opens all.
    void SearchCities(const std::string& miasto);

    // Opens Ubezp_UE on the insurers of the country (exact), whose upper-cased
    // name holds the upper-cased name and whose institution code holds the
    // code; each empty part is left out.
    void SearchEuInsurers(const std::string& kraj, const std::string& nazwa, const std::string& kodInst);

    // The import of city codes replaces them all: every row deleted and
    // KodyMiast opened empty, inside the caller's transaction.
    void KodyMiastUsunWszystkie();
    // The appended row of KodyMiast posted and written at once (inside the
    // caller's transaction); on an error the row is cancelled and the error
    // raised.
    void KodyMiastZapiszBiezacy();

private:
    void Prepare(TQelClientDataSet& dataSet, const std::string& name, const std::string& table,
                 TQelSqlProvider*& provider);
    void Reopen(TQelClientDataSet& dataSet, const std::string& sql, const std::vector<Variant>& params);

    TdmSystem& system_;
    const TQelParamList* params_;
    TQelSqlProvider* gminyProvider_ = nullptr;
    TQelSqlProvider* powiatyProvider_ = nullptr;
    TQelSqlProvider* kodyMiastProvider_ = nullptr;
    TQelSqlProvider* ubezpProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    // Look-ups of names and tree rows, re-coded like the datasets.
    TQelClientDataSet query_;
    std::map<std::string, std::string> opisCache_;
};

} // namespace qel
