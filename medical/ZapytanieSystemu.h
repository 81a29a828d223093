#pragma once
// A read query on a provider of its own from the system data module, freed
// with it: for the short look-ups of a routine that is not a data module.
#include "QelClientDataSet.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelVariant.h"
#include "dSystem.h"

#include <string>
#include <vector>

namespace qel {

struct ZapytanieSystemu {
    explicit ZapytanieSystemu(TdmSystem& s) : system(s), provider(s.NewProvider())
    {
        q.SetProvider(provider);
        q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    ~ZapytanieSystemu()
    {
        q.Close();
        q.SetProvider(nullptr);
        system.FreeProvider(provider);
    }
    ZapytanieSystemu(const ZapytanieSystemu&) = delete;
    ZapytanieSystemu& operator=(const ZapytanieSystemu&) = delete;

    // Every row of a statement, each as its values.
    std::vector<std::vector<Variant>> Wiersze(const std::string& sql, const std::vector<Variant>& params)
    {
        std::vector<std::vector<Variant>> out;
        q.QuickExecSQL(sql, {}, params);
        if (q.Active())
            for (q.First(); !q.Eof(); q.Next()) {
                std::vector<Variant> row;
                for (int i = 0; i < q.FieldCount(); ++i)
                    row.push_back(q.Fields(i).Value());
                out.push_back(std::move(row));
            }
        q.Close();
        return out;
    }
    // The first value of the first row; null when there is none.
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params)
    {
        const auto rows = Wiersze(sql, params);
        return rows.empty() || rows.front().empty() ? Variant() : rows.front().front();
    }

    TdmSystem& system;
    TQelSqlProvider* provider;
    TQelClientDataSet q;
};

// The kind of a unit (Zaklady.TypOddzialu: "R" rehabilitation, "D"
// dental ...); empty for a unit without one or no unit.
inline std::string TypOddzialuZakladu(TdmSystem& system, std::int64_t zaklad)
{
    if (zaklad <= 0)
        return {};
    ZapytanieSystemu z(system);
    const Variant v = z.Wartosc("SELECT TypOddzialu FROM Zaklady WHERE klucz = ?", {Variant(zaklad)});
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

} // namespace qel
