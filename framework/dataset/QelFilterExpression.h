#pragma once
// Filter expressions typed by the user over an input table, as in
//     pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5)
// Comparisons (=, <>, !=, <, >, <=, >=, like, not like) of columns, quoted
// literals ('' inside a literal is one apostrophe) and numbers, joined by
// and / or / not and parentheses. Column names are matched without regard
// to case; a name with blanks is written in brackets ([NR KARTY]). Two
// values that both read as numbers are compared as numbers, others as text;
// like takes % for any run of characters and _ for one character.
//
// The expression is evaluated here, over the dataset's records; it never
// reaches a database. An expression that does not parse, or names a column
// the dataset lacks, is refused with a message.
#include "QelClientDataSet.h"

#include <memory>
#include <string>

namespace qel {

class TQelFilterExpression {
public:
    // Parses `text` against the columns of `dataSet`; raises qel::Error when
    // the expression is refused.
    TQelFilterExpression(const std::string& text, const TQelClientDataSet& dataSet);
    ~TQelFilterExpression();
    TQelFilterExpression(TQelFilterExpression&&) noexcept;
    TQelFilterExpression& operator=(TQelFilterExpression&&) noexcept;

    // Whether the record the dataset stands on (or filters) passes.
    bool Matches(TQelClientDataSet& dataSet) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

// Filters the dataset by the expression and stands on its first record. A
// refused expression raises qel::Error and leaves the dataset unfiltered.
void QelSetFilterExpression(TQelClientDataSet& dataSet, const std::string& text);
// Switches the filter off and stands on the first record.
void QelClearFilterExpression(TQelClientDataSet& dataSet);

} // namespace qel
