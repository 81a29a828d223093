#pragma once
// The rows of a memory dataset as text, for asserting a whole result.
#include "QelClientDataSet.h"
#include "QelDates.h"

#include <string>
#include <vector>

namespace qel::test {

// The fields of every row of the dataset, as text ("" for null), joined
// with "|".
inline std::vector<std::string> Wiersze(TQelClientDataSet& ds, const std::vector<std::string>& pola)
{
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::string w;
        for (const std::string& p : pola) {
            DataSetField& f = ds.FieldByName(p);
            std::string t;
            if (!f.IsNull())
                t = f.DataType() == TFieldType::ftDateTime || f.DataType() == TFieldType::ftDate
                        ? FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime())
                        : f.AsString();
            w += (w.empty() && &p == &pola.front() ? "" : "|") + t;
        }
        out.push_back(w);
    }
    return out;
}

} // namespace qel::test
