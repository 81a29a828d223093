#pragma once
// A dBase table read into an in-memory dataset of text columns, as the import
// forms show and read it. The text is decoded in the code page the table's
// header names by its language byte (Windows-1250, DOS 852, Mazovia) unless
// the caller names one; a table whose byte names none is read as
// Windows-1250. Deleted records are skipped; values keep no padding blanks.
#include "QelClientDataSet.h"
#include "QelCodePages.h"

#include <string>

namespace qel {

class TQelDbfDataSet : public TQelClientDataSet {
public:
    TQelDbfDataSet();

    // -1: the page of the table's language byte; else a page of QelCodePages.h.
    int CodePage = -1;

    // Reads the table; "Brak podanego pliku" when it does not exist, a
    // message naming the file when it is no dBase table. A failure leaves
    // the dataset closed without fields.
    void QelOpenDBF(const std::string& AFile);
    void QelClose();

    // The page the last opened table's language byte names (0 when none).
    int FileCodePage() const { return fileCodePage_; }

    // The page of a dBase language byte, 0 for one this reader does not know.
    static int CodePageOfLanguageByte(int languageByte);

private:
    int fileCodePage_ = 0;
};

} // namespace qel
