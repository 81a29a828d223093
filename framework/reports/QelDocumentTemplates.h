#pragma once
// Content kinds of folder documents and the filling of document templates:
// bookmarks of ODT and DOCX files named by a dataset letter, "_" and a field
// name get the field's text from the dataset registered for that letter.

#include "QelContentKinds.h"
#include "QelOpenData.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qel {

class TQelClientDataSet;

// Text for a bookmark name; nothing leaves the bookmark's text as it is.
using BookmarkLookup = std::function<std::optional<std::string>(const std::string& bookmark)>;

// Looks names "P_NAZWISKO" up in the dataset registered for "P" (its current
// record, display text); unknown letters and fields give nothing.
BookmarkLookup DataSetBookmarks(const std::map<std::string, TQelClientDataSet*>& byLetter);

// A dataset handed to a visit object under "PlikDoWorda_" + letter.
struct DocumentDataSetObject : QelObject {
    explicit DocumentDataSetObject(TQelClientDataSet* dataSet) : DataSet(dataSet) {}
    TQelClientDataSet* DataSet;
};
// Registers a dataset for the bookmarks of that letter.
void RegisterDocumentDataSet(TQelOpenDataObject& visit, const std::string& letter, DocumentDataSetObject& object);
// Looks bookmarks up in the datasets registered on the visit object.
BookmarkLookup VisitBookmarks(const TQelOpenDataObject& visit);

// Copies a template (.odt or .docx) to `outFile` with its bookmarks filled;
// returns how many were filled. A damaged template raises qel::Error.
int FillDocumentTemplate(const std::string& templateFile, const std::string& outFile, const BookmarkLookup& lookup);

}  // namespace qel
