/*
 * Builds in-memory datasets of a single posted row for the referral tests: an order, and a visit
 * with its diagnoses. Each starts from default values, lets the caller's changes override them,
 * and creates a field per entry.
 */
#include "support/ZlecenieSkierowania.h"

namespace qel::test {

std::unique_ptr<TQelClientDataSet> Zlecenie(const Pola& changes, std::int64_t klucz, TDateTime data)
{
    Pola p = {{"CHOROBA", "J45.0"},
              {"OpisChoroby", "Astma z przewagą alergii"},
              {"WEWNETRZNE", "N"},
              {"MKPM", ""},
              {"OpisProcedury", ""},
              {"DOK_UBEZP_TYP_INSTYTUCJI", ""},
              {"DANE", ""}};
    // A name not among the defaults is added and becomes a field of its own. KLUCZ and DATA are
    // set from the arguments instead.
    for (const auto& [k, v] : changes)
        p[k] = v;
    auto ds = std::make_unique<TQelClientDataSet>();
    ds->AddField("KLUCZ", TFieldType::ftLargeint);
    ds->AddField("DATA", TFieldType::ftDateTime);
    for (const auto& [k, v] : p)
        ds->AddField(k, k == "DANE" ? TFieldType::ftMemo : TFieldType::ftString, 2000);
    // The fields must be defined before the dataset is created.
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName("KLUCZ").SetAsInteger(klucz);
    ds->FieldByName("DATA").SetAsDateTime(data);
    for (const auto& [k, v] : p)
        ds->FieldByName(k).SetAsString(v);
    ds->Post();
    return ds;
}

std::unique_ptr<TQelClientDataSet> Wizyta(const Pola& changes)
{
    Pola p = {{"CHOROBAZAS1", "J45.0"}, {"OpisChZas1", "Astma z przewagą alergii"}};
    // Adds five empty pairs, CHOROBAWSP1 to CHOROBAWSP5 with their descriptions.
    for (int i = 1; i <= 5; ++i) {
        p["CHOROBAWSP" + std::to_string(i)] = "";
        p["OpisChWsp" + std::to_string(i)] = "";
    }
    for (const auto& [k, v] : changes)
        p[k] = v;
    auto ds = std::make_unique<TQelClientDataSet>();
    for (const auto& [k, v] : p)
        ds->AddField(k, TFieldType::ftString, 200);
    ds->CreateDataSet();
    ds->Append();
    for (const auto& [k, v] : p)
        ds->FieldByName(k).SetAsString(v);
    ds->Post();
    return ds;
}

} // namespace qel::test
