/*
 * Builds the shared part of a register look-up's WHERE clause and reads which columns of a table
 * are required. Each condition with a ? marker adds its value to params in the same step, so
 * markers and values must stay in the same order, also with what the caller added before.
 */
#include "RegisterSupport.h"

#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelOpenData.h"

namespace qel {

void AddRegisterSearchConditions(std::string& where, std::vector<Variant>& params, const RegisterSearch& search,
                                 const TQelOpenDataObject& conditions, bool nameTyped)
{
    const std::string& a = search.alias;
    const std::string rodzaj = conditions.TextOf("Rodzaj");
    const std::string pozostale = conditions.TextOf("Pozostale");
    if (!nameTyped && !rodzaj.empty() && !pozostale.empty()) {
        bool isText = false;
        // The column name becomes part of the SQL text itself, so only one found on the whitelist
        // may get through; the searched text is bound as a value.
        if (!FindSearchColumn(search.columns, rodzaj, isText))
            throw Error("Niedozwolone pole wyszukiwania: " + rodzaj);
        const std::string column = a + "." + UpperCase(rodzaj);
        if (isText) {
            std::string c = search.textMatch == NameMatch::StartsWith ? "UPPER(" + column + ") STARTING WITH ?"
                                                                       : "POSITION(? IN UPPER(" + column + ")) > 0";
            params.emplace_back(UpperCase(pozostale));
            // The second marker needs its own value right after the first: "123-45" is also looked
            // for as "12345".
            if (!search.nipDigitsColumn.empty() && UpperCase(rodzaj) == "NIP") {
                c = "(" + c + " OR " + a + "." + search.nipDigitsColumn + " STARTING WITH ?)";
                params.emplace_back(UsunKreskiISpacje(pozostale));
            }
            AddCondition(where, c);
        } else {
            AddCondition(where, column + " = ?");
            params.push_back(search.numberAsTyped ? Variant(pozostale) : Variant(StrToIntDef(pozostale, 0)));
        }
    }
    if (const std::string grupa = conditions.TextOf("Grupa"); !grupa.empty()) {
        AddCondition(where, a + ".Grupa = ?");
        params.emplace_back(grupa);
    }
    const std::string aktywnosc = conditions.TextOf(search.activeField);
    const std::string column = a + "." + search.activeField;
    // Any value other than T or N, an empty one included, adds no condition.
    if (aktywnosc == "T")
        AddCondition(where, "(" + column + " IS NULL OR " + column + " = 'T'" +
                                (search.blankIsActive ? " OR " + column + " = ''" : "") + ")");
    else if (aktywnosc == "N")
        AddCondition(where, column + " = 'N'");
}

std::set<std::string> NotNullColumns(TQelDataSetProvider& provider, const std::string& table)
{
    std::set<std::string> out;
    // The system tables pad names with blanks; TRIM and the upper case let callers look columns up
    // by plain name.
    for (const std::vector<Variant>& row :
         provider.Open("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = ? AND (RF.RDB$NULL_FLAG = 1 OR F.RDB$NULL_FLAG = 1)",
                       {Variant(UpperCase(table))})
             .Rows)
        out.insert(UpperCase(row[0].AsString()));
    return out;
}

} // namespace qel
