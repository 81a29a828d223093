/*
 * Turns the current record into one flat JSON object and writes such an object back into the
 * record. Reading walks the dataset's fields, while writing walks the object's members, so a field
 * the object does not mention keeps its value. Both directions pass their name lists through
 * NameList, which makes membership a plain text search. JSONToDataSet leaves the record in edit or
 * insert; posting is up to the caller.
 */
#include "QelDataSetJson.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"

namespace qel {

namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    // Only A to Z are changed, so the bytes of UTF-8 letters outside ASCII pass through as they
    // are.
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// "a, b" or ",a,b," to ",a,b," in lower case without blanks.
std::string NameList(const std::string& list) {
    // "Id, Name" gives ",id,name,"; an empty list gives a lone ",", which lists nothing.
    std::string out = ",";
    for (char c : Lower(list))
        if (c != ' ' && c != '\t') out += c;
    if (out.back() != ',') out += ',';
    return out;
}

// The commas on both sides keep "id" from being found inside ",idx,". The name must already be in
// lower case, as the list is.
bool Listed(const std::string& list, const std::string& name) {
    return list.find("," + name + ",") != std::string::npos;
}

} // namespace

nlohmann::json DataSetToJSON(TQelClientDataSet& dataSet, const std::string& include, const std::string& exclude) {
    std::string inc = NameList(include), exc = NameList(exclude);
    bool useInclude = inc != ",";
    nlohmann::json object = nlohmann::json::object();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        DataSetField& f = dataSet.Fields(i);
        std::string name = Lower(f.FieldName());
        // Exclusion wins: a name in both lists is left out.
        if ((useInclude && !Listed(inc, name)) || Listed(exc, name)) continue;
        TFieldType t = f.DataType();
        // Memo fields are not stopped here; they go out as text through the default case.
        if (t == TFieldType::ftBlob) continue;
        const Variant& v = f.Value();
        if (v.IsNull()) {
            object[name] = nullptr;
            continue;
        }
        switch (t) {
        case TFieldType::ftBoolean:
            object[name] = v.AsBoolean();
            break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
            object[name] = v.AsFloat();
            break;
        case TFieldType::ftDateTime:
        case TFieldType::ftDate:
        case TFieldType::ftTime:
            object[name] = DateTimeToIsoUtc("+", ":", v.AsDateTime());
            break;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
            // As text, a 64-bit key keeps all its digits even in readers that hold numbers as
            // doubles.
            object[name] = std::to_string(v.AsInteger());
            break;
        default:
            object[name] = v.AsString();
        }
    }
    return object;
}

void JSONToDataSet(const nlohmann::json& object, TQelClientDataSet& dataSet, const std::string& exclude) {
    if (!object.is_object()) throw Error("Dane JSON nie są obiektem");
    std::string exc = NameList(exclude);
    // An insert or edit already in progress is continued, with the values entered so far.
    if (dataSet.State() != TDataSetState::dsEdit && dataSet.State() != TDataSetState::dsInsert) dataSet.Edit();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Listed(exc, Lower(it.key()))) continue;
        DataSetField* f = dataSet.FindField(it.key());
        if (!f || f->FieldKind() != TFieldKind::fkData || f->Def().ReadOnly) continue;
        const nlohmann::json& v = it.value();
        if (v.is_null()) {
            f->Clear();
            continue;
        }
        // A string member gives its bare content; another kind gives its JSON text, so true
        // becomes "true" and a nested object can land in a text field as JSON.
        std::string text = v.is_string() ? v.get<std::string>() : v.dump();
        switch (f->DataType()) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint: {
            long long n = 0;
            // Whole numbers are taken directly, so large ones do not lose digits by passing
            // through a double.
            if (v.is_number_integer()) n = v.get<long long>();
            else if (v.is_number()) n = static_cast<long long>(RoundValue(0, v.get<double>()));
            else if (!TryParseInteger(text, n)) n = 0;
            f->SetAsInteger(n);
            break;
        }
        case TFieldType::ftBoolean:
            if (v.is_boolean()) f->SetAsBoolean(v.get<bool>());
            else f->SetAsBoolean(Variant(text).AsBoolean());
            break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD: {
            double d = 0;
            // Unreadable text stores 0, not null; only a JSON null clears the field.
            if (v.is_number()) d = v.get<double>();
            else if (!TryParseFloat(text, d)) d = 0;
            f->SetAsFloat(d);
            break;
        }
        case TFieldType::ftDateTime:
        case TFieldType::ftDate:
        case TFieldType::ftTime:
            f->SetAsDateTime(IsoToDateTime(text, 0));
            break;
        default:
            f->SetAsString(text);
        }
    }
}

} // namespace qel
