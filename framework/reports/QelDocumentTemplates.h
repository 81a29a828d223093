#pragma once
// Content kinds of folder documents and the filling of document templates:
// bookmarks of ODT and DOCX files named by a dataset letter, "_" and a field
// name get the field's text from the dataset registered for that letter.
// RTF templates mark them {\*\bkmkstart name} ... {\*\bkmkend name}.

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

// UTF-8 text as RTF text: \ { } escaped, tabs and line breaks as control
// words, every non-ASCII character as \uN? (in a {\uc1 ...} group, so the
// document's own \uc setting does not matter).
std::string RtfEscape(const std::string& utf8);
// Replaces the text of the bookmarks of an RTF document the lookup knows,
// keeping the formatting in the range; a range over paragraphs, or one with
// no end, stays. Returns how many were filled.
int FillRtfBookmarks(std::string& rtf, const BookmarkLookup& lookup);

// Copies a template (.odt, .docx or .rtf) to `outFile` with its bookmarks
// filled; returns how many were filled. A damaged template raises qel::Error.
int FillDocumentTemplate(const std::string& templateFile, const std::string& outFile, const BookmarkLookup& lookup);

}  // namespace qel
