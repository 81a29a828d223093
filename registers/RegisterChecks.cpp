#include "RegisterChecks.h"

#include "QelClientDataSet.h"
#include "QelText.h"

namespace qel {

namespace {

struct Reference {
    const char* kind;
    const char* table;
    const char* condition;   // fixed text; the key is its only parameter
    const char* text;
};

// Fixed list: tables and columns never come from outside input.
constexpr Reference kReferences[] = {
    {"M", "PROCEDURYZAKLADU", "ZAKLAD = ?", " posiada zarejestrowane procedury"},
    {"M", "SWIADCZENIA_ZAKLADU", "ZAKLAD = ?", " posiada zarejestrowane świadczenia NFOZ"},
    {"M", "NUMERYRUCHUSZPITALNEGO", "ZAKLAD = ?", " Występuje w księgach szpitala"},
    {"M", "RUCHODDZIALOWY", "ZAKLAD = ?", " Występuje w księgach szpitala"},
    {"M", "ZAKLADY", "NADRZEDNY = ?", " posiada podległe jednostki"},
    {"P", "ZAKLADY", "SZEF = ?", " jest kierownikiem jednostki organizacyjnej"},
    {"K", "ODDZIALY", "CENTRALA = ?", " posiada oddziały"},
    {"K", "ODDZIALY", "ODDZIAL = ?", " posiada centralę"},
};

} // namespace

bool RegisterTableExists(TQelClientDataSet& query, const std::string& table)
{
    DataSetField* f = query.QuickExecSQL("SELECT COUNT(*) AS ILE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                                         "ILE", {Variant(UpperCase(table))});
    const bool exists = f && f->AsInteger() > 0;
    query.Close();
    return exists;
}

std::string SubjectDeletionRefusal(TQelClientDataSet& query, const std::string& kind, std::int64_t key,
                                   const std::string& name)
{
    std::string out;
    for (const Reference& r : kReferences) {
        if (kind != r.kind || !RegisterTableExists(query, r.table))
            continue;
        DataSetField* f = query.QuickExecSQL(
            std::string("SELECT COUNT(*) AS ILE FROM ") + r.table + " WHERE " + r.condition, "ILE",
            {Variant(key)});
        const bool used = f && f->AsInteger() > 0;
        query.Close();
        if (used && out.find(r.text) == std::string::npos)
            out += r.text;
    }
    return out.empty() ? out : Trim(name) + out;
}

} // namespace qel
