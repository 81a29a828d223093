/*
 * Loads a dBase file through shapelib into in-memory rows, each column becoming a text field.
 * Opening first drops the previous table, then settles the code page, since both column names and
 * values are decoded with it, and only then defines the fields and appends the rows.
 */
#include "QelDbfDataSet.h"

#include "QelErrors.h"
#include "QelText.h"

#include <shapefil.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace qel {

namespace {

// Lets unique_ptr close the file on every way out, exceptions included.
struct DbfCloser {
    void operator()(DBFInfo* dbf) const { DBFClose(dbf); }
};

} // namespace

TQelDbfDataSet::TQelDbfDataSet()
{
    DisableStringTrim = true;
}

int TQelDbfDataSet::CodePageOfLanguageByte(int languageByte)
{
    switch (languageByte) {
    case 0xC8: return kCodePageWindows1250;
    case 0x64: return kCodePageDos852;
    case 0x69: return kCodePageMazovia;
    default: return kCodePageNone;
    }
}

void TQelDbfDataSet::QelClose()
{
    if (Active()) Close();
    // The definitions go too, as the next table adds its own from scratch.
    ClearFieldDefs();
}

void TQelDbfDataSet::QelOpenDBF(const std::string& AFile)
{
    QelClose();
    std::error_code ec;
    // The error_code form reports a failed file check as false instead of throwing; a directory is
    // refused as well.
    if (AFile.empty() || !std::filesystem::is_regular_file(AFile, ec)) throw Error("Brak podanego pliku");
    std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFOpen(AFile.c_str(), "rb"));
    if (!dbf) throw Error("Plik " + AFile + " nie jest tabelą dBase");
    fileCodePage_ = CodePageOfLanguageByte(dbf->iLanguageDriver);
    // With CodePage at -1, language byte 0x64 gives DOS 852 and an unknown byte Windows-1250.
    const int page = CodePage >= 0 ? CodePage : fileCodePage_ != kCodePageNone ? fileCodePage_ : kCodePageWindows1250;
    const int fields = DBFGetFieldCount(dbf.get());
    if (fields <= 0) throw Error("Brak danych w pliku");
    try {
        for (int i = 0; i < fields; ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0;
            int decimals = 0;
            DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals);
            TQelFieldDef def;
            def.Name = UpperCase(ToUtf8(name, page));
            def.DataType = TFieldType::ftString;
            def.Size = std::max(1, width);
            def.DisplayLabel = def.Name;
            AddFieldDef(def);
        }
        CreateDataSet();
        // Turned off before the first Append, so the loaded rows are not logged as inserts.
        SetLogChanges(false);
        DisableControls();
        const int records = DBFGetRecordCount(dbf.get());
        for (int r = 0; r < records; ++r) {
            if (DBFIsRecordDeleted(dbf.get(), r)) continue;
            Append();
            for (int i = 0; i < fields; ++i) {
                if (DBFIsAttributeNULL(dbf.get(), r, i)) continue;
                const char* raw = DBFReadStringAttribute(dbf.get(), r, i);
                if (!raw) throw Error("Błąd odczytu rekordu " + std::to_string(r + 1) + " pliku " + AFile);
                // Converted at once, because shapelib reuses the returned buffer on later reads. A
                // blank value is not assigned at all.
                const std::string value = Trim(ToUtf8(raw, page));
                if (!value.empty()) Fields(i).SetAsString(value);
            }
            Post();
        }
        EnableControls();
        First();
    } catch (...) {
        // The failure may have come before DisableControls, hence the check.
        if (ControlsDisabled()) EnableControls();
        QelClose();
        throw;
    }
}

} // namespace qel
