#pragma once
// A dataset's field definitions and every value of every row, for tests that
// open the same list in two ways and expect the same list.
#include "QelClientDataSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel::test {

struct DataSetSnapshot {
    std::vector<TQelFieldDef> fields;
    std::vector<std::vector<Variant>> rows;
};

// Walks the dataset from its first row; calculated fields included.
inline DataSetSnapshot Snapshot(TQelClientDataSet& ds)
{
    DataSetSnapshot s{ds.FieldDefs(), {}};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::vector<Variant>& row = s.rows.emplace_back();
        for (int i = 0; i < ds.FieldCount(); ++i)
            row.push_back(ds.Fields(i).Value());
    }
    return s;
}

// The same fields (name, type, size, kind, read-only, required, key and
// display format) and the same value of every field of every row.
inline void ExpectSameSnapshot(const DataSetSnapshot& a, const DataSetSnapshot& b, const std::string& context = {})
{
    ASSERT_EQ(a.fields.size(), b.fields.size()) << context;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const TQelFieldDef& x = a.fields[i];
        const TQelFieldDef& y = b.fields[i];
        EXPECT_TRUE(x.Name == y.Name && x.DataType == y.DataType && x.Size == y.Size && x.Kind == y.Kind &&
                    x.ReadOnly == y.ReadOnly && x.Required == y.Required && x.InKey == y.InKey &&
                    x.DisplayFormat == y.DisplayFormat)
            << context << ": field " << x.Name << " / " << y.Name;
    }
    ASSERT_EQ(a.rows.size(), b.rows.size()) << context;
    for (std::size_t r = 0; r < a.rows.size(); ++r)
        for (std::size_t i = 0; i < a.fields.size(); ++i)
            EXPECT_TRUE(a.rows[r][i] == b.rows[r][i])
                << context << ": row " << r << " field " << a.fields[i].Name << ": '" << a.rows[r][i].AsString()
                << "' / '" << b.rows[r][i].AsString() << "'";
}

} // namespace qel::test
