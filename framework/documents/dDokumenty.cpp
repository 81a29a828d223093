/*
 * Keeps folders and documents in the main database and the packed bytes of their files in a
 * separate documents database. A content row points to its document by ORYGINAL, and the document
 * points back by KLUCZ_DOKUMENTU. TeczkiOtworz chooses the subject and fills Teczki and Dokumenty;
 * it must come before a document is created. Changes to those two wait in the datasets until
 * DokumentyZapisz applies them. Editing goes through a single working file: it is prepared, filled
 * from the contents, shown by the registered opener, and then stored as a new part or dropped by
 * EndWorking.
 */
#include "dDokumenty.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dDataBase.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace qel {

namespace {

const char* const kNoDocument = "Brak dokumentu w bazie danych";
const char* const kNotOneFile = "Brak lub więcej niż 1 plików w archiwum";
const char* const kTooLarge = "Plik jest zbyt duży do zapamiętania";
const char* const kEndEditing = "Zakończ edycję dokumentu";
// Counted in characters, not bytes. CutUtf8 applies it to the OPIS of folders, documents and
// contents.
constexpr std::size_t kDescriptionLength = 200;

std::mutex openerMutex;
std::shared_ptr<DocumentOpener> currentOpener;

// Cuts a UTF-8 text to at most that many characters.
std::string CutUtf8(const std::string& text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never
        // falls inside one. "żaba" cut to 1 skips the second byte of "ż", stops at the first "a"
        // and returns the two bytes of "ż".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == characters) return text.substr(0, i);
    }
    return text;
}

// Writes the bytes over the file with owner-only rights; a link in its
// place is refused rather than followed.
void WriteBytes(const std::string& file, const std::string& bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw Error("Nie można zapisać pliku " + file);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may write only part of the bytes, so the loop goes on from where it stopped. An
        // interrupted call is repeated; a result of zero counts as a failure, or the loop might
        // never end.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw Error("Nie można zapisać pliku " + file);
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so this result counts as well.
    if (::close(fd) != 0) throw Error("Nie można zapisać pliku " + file);
}

bool IsRegularFile(const std::string& file)
{
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// Used in the destructor and in catch blocks, so it must not throw; a file that is already gone or
// cannot be removed is passed over.
void RemoveFile(const std::string& file)
{
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

void Prepare(LoggedClientDataSet& dataSet, const std::string& name, const std::string& table,
             TQelSqlProvider* provider)
{
    dataSet.Name = name;
    dataSet.SetProvider(provider);
    dataSet.TableName = table;
    dataSet.UpdateTableName = table;
    dataSet.SaveUserDataOnChanges = true;
}

// The parameters fill the "?" marks by position, so their order must follow the text of the
// statement.
void Reopen(TQelClientDataSet& dataSet, const std::string& sql, const std::vector<Variant>& params)
{
    dataSet.Close();
    dataSet.CommandText = sql;
    dataSet.Params = params;
    dataSet.Open();
}

// Applies the dataset's changes; a failure cancels them and passes on.
void ApplyOrCancel(TQelClientDataSet& dataSet)
{
    try {
        // Rejected rows come back as a count. Turning the count into an exception lets the
        // RunTransaction around the call see the failure.
        if (dataSet.ApplyUpdates(0) > 0) throw Error("Nie zapisano zmian zbioru " + dataSet.Name);
    } catch (...) {
        dataSet.CancelUpdates();
        throw;
    }
}

const std::string kFolderSelect = "SELECT TD.* FROM Teczki_dokumentow TD";
const std::string kDocumentSelect = "SELECT D.* FROM Dokumenty_teczki D";
const std::string kDocumentOrder = " ORDER BY D.DATA, D.KLUCZ";

} // namespace

void SetDocumentOpener(std::shared_ptr<DocumentOpener> opener)
{
    std::lock_guard<std::mutex> lock(openerMutex);
    currentOpener = std::move(opener);
}

DocumentOpener* CurrentDocumentOpener()
{
    std::lock_guard<std::mutex> lock(openerMutex);
    return currentOpener.get();
}

// A destructor does not run for an object whose constructor throws, so providers already taken are
// given back in the catch block.
TdmDokumenty::TdmDokumenty(TdmSystem& system) : system_(system)
{
    try {
        mainProvider_ = system_.NewProvider();
        teczkiProvider_ = system_.NewProvider();
        dokumentyProvider_ = system_.NewProvider();
    } catch (...) {
        system_.FreeProvider(mainProvider_);
        system_.FreeProvider(teczkiProvider_);
        system_.FreeProvider(dokumentyProvider_);
        throw;
    }
    query_.Name = "Zapytanie";
    query_.SetProvider(mainProvider_);
    Prepare(Teczki, "Teczki", "TECZKI_DOKUMENTOW", teczkiProvider_);
    Prepare(Dokumenty, "Dokumenty", "DOKUMENTY_TECZKI", dokumentyProvider_);
    // Dane gets its provider only in EnsureDocuments, so a session that touches no contents asks
    // for no provider of the documents database.
    Prepare(Dane, "Dane_dokumentu", "DOKUMENTY_TECZKI", nullptr);
    docsQuery_.Name = "ZapytanieDokumenty";
}

// A working file whose editing never ended is removed unsaved. The datasets are closed before the
// providers they use are freed.
TdmDokumenty::~TdmDokumenty()
{
    if (!workingFile_.empty()) RemoveFile(workingFile_);
    Dane.Close();
    Dokumenty.Close();
    Teczki.Close();
    query_.Close();
    docsQuery_.Close();
    system_.FreeProvider(docsQueryProvider_);
    system_.FreeProvider(daneProvider_);
    system_.FreeProvider(dokumentyProvider_);
    system_.FreeProvider(teczkiProvider_);
    system_.FreeProvider(mainProvider_);
}

// Must run before docsQuery_ is used or Dane is opened. A set daneProvider_ marks the whole step
// as done, so if the second provider cannot be had, the first is given back too.
void TdmDokumenty::EnsureDocuments()
{
    if (daneProvider_) return;
    daneProvider_ = system_.NewProvider(true);
    try {
        docsQueryProvider_ = system_.NewProvider(true);
    } catch (...) {
        system_.FreeProvider(daneProvider_);
        throw;
    }
    Dane.SetProvider(daneProvider_);
    docsQuery_.SetProvider(docsQueryProvider_);
}

std::int64_t TdmDokumenty::MainKey()
{
    return query_.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ")->AsInteger();
}

// Contents are numbered by the documents database, folders and documents by the main one through
// MainKey. Equal KLUCZ values in the two databases therefore mean nothing; only ORYGINAL and
// KLUCZ_DOKUMENTU link them.
std::int64_t TdmDokumenty::DocumentsKey()
{
    EnsureDocuments();
    return docsQuery_.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ")->AsInteger();
}

std::int64_t TdmDokumenty::CurrentDocumentKey()
{
    if (!Dokumenty.Active() || Dokumenty.IsEmpty()) throw Error("Brak wybranego dokumentu");
    return Dokumenty.FieldByName("KLUCZ").AsInteger();
}

// The condition names the table by its alias D. Rows are sorted by date and key, so Last makes the
// newest document current, and that is the one CurrentDocumentKey returns.
void TdmDokumenty::OpenDocuments(const std::string& where, const std::vector<Variant>& params)
{
    Reopen(Dokumenty, kDocumentSelect + where + kDocumentOrder, params);
    Dokumenty.Last();
}

// ---------------------------------------------------------------------------
// Folders and documents

void TdmDokumenty::TeczkiOtworz(TQelOpenDataObject& warunki)
{
    const std::int64_t pacjent = warunki.FieldByName("pacjent").AsInteger();
    unit_ = warunki.FieldByName("zaklad").AsInteger();
    const std::int64_t kluczObcy = warunki.FieldByName("Klucz_obcyDokumentowPacjenta").AsInteger();
    const std::int64_t tryb = warunki.FieldByName("WarunkiDokumentowPacjenta").AsInteger();
    const bool tylkoZaklad = warunki.FieldByName("TylkoDokumentyBiezacegoZakladu").AsBoolean();
    const bool pustyDokument = warunki.FieldByName("OtwarciePustegoDokumentu").AsBoolean();
    subjectType_ = "C";
    subjectKey_ = pacjent;
    if (kluczObcy > 0) Klucz_obcy = kluczObcy;

    Reopen(Teczki,
           kFolderSelect + " WHERE TD.TYP = ? AND TD.TYPDOTYCZY = ? AND TD.DOTYCZY = ? ORDER BY TD.DATA, TD.KLUCZ",
           {Variant(FTypTeczek), Variant(subjectType_), Variant(pacjent)});
    Teczki.Last();
    // Without a folder there is nothing to list, and Dokumenty stays closed. When an empty
    // document is wanted, the query below still runs, so that Dokumenty is open for appending.
    if (Teczki.IsEmpty() && !pustyDokument) {
        Dokumenty.Close();
        return;
    }

    // Takes the documents of all the subject's folders of this type, not only of the folder that
    // is current in Teczki.
    std::string where = " WHERE D.TECZKA IN (SELECT TD.KLUCZ FROM Teczki_dokumentow TD"
                        " WHERE TD.TYP = ? AND TD.TYPDOTYCZY = ? AND TD.DOTYCZY = ?)";
    // Each condition added below appends its values in the same step, which keeps them in line
    // with the "?" marks.
    std::vector<Variant> params{Variant(FTypTeczek), Variant(subjectType_), Variant(pacjent)};
    if (tylkoZaklad) {
        where += " AND D.ZAKLAD = ?";
        params.emplace_back(unit_);
    }
    // Mode 0 keeps documents of one foreign key and mode 2 a range of dates; any other mode adds
    // no condition.
    if (tryb == 0) {
        where += " AND D.KLUCZ_OBCY = ?";
        params.emplace_back(kluczObcy);
    } else if (tryb == 2) {
        // The last day counts whole.
        where += " AND D.DATA >= ? AND D.DATA < ?";
        // Times are cut off at both ends and the upper bound moves one day on. A range from 3 to 5
        // May becomes from 3 May 0:00 to before 6 May 0:00, so a document of 5 May at 18:00 is
        // included.
        params.push_back(Variant::FromDateTime(DateOf(warunki.FieldByName("DataOdDokumentowPacjenta").AsDateTime())));
        params.push_back(
            Variant::FromDateTime(DateOf(warunki.FieldByName("DataDoDokumentowPacjenta").AsDateTime()) + 1));
    }
    OpenDocuments(where, params);
}

// Unlike the other overload, this one sets the folder type too, filters by neither unit nor date,
// and opens Dokumenty even when the subject has no folder.
void TdmDokumenty::TeczkiOtworz(const std::string& typ, const std::string& typDotyczy, std::int64_t dotyczy)
{
    FTypTeczek = typ;
    subjectType_ = typDotyczy;
    subjectKey_ = dotyczy;
    Reopen(Teczki,
           kFolderSelect + " WHERE TD.TYP = ? AND TD.TYPDOTYCZY = ? AND TD.DOTYCZY = ? ORDER BY TD.DATA, TD.KLUCZ",
           {Variant(typ), Variant(typDotyczy), Variant(dotyczy)});
    Teczki.Last();
    OpenDocuments(" WHERE D.TECZKA IN (SELECT TD.KLUCZ FROM Teczki_dokumentow TD"
                  " WHERE TD.TYP = ? AND TD.TYPDOTYCZY = ? AND TD.DOTYCZY = ?)",
                  {Variant(typ), Variant(typDotyczy), Variant(dotyczy)});
}

void TdmDokumenty::UtworzDokumentMedyczny(const std::string& opisTeczki, bool pytajORodzaj)
{
    if (subjectKey_ <= 0 || !Teczki.Active()) throw Error("Nie otwarto teczki dokumentów");
    std::string rodzaj = "INN";
    if (pytajORodzaj && WybierzRodzaj) {
        rodzaj = WybierzRodzaj();
        // An empty answer means the user gave up. It is handled before any row is appended, so the
        // datasets stay unchanged.
        if (rodzaj.empty()) throw SilentAbort();
    }
    Teczki.CheckBrowseMode();
    // A folder is made only for a subject who has none; otherwise the current one is used and
    // opisTeczki is ignored.
    if (Teczki.IsEmpty()) {
        Teczki.Append();
        Teczki.FieldByName("KLUCZ").SetAsInteger(MainKey());
        Teczki.FieldByName("DOTYCZY").SetAsInteger(subjectKey_);
        Teczki.FieldByName("TYPDOTYCZY").SetAsString(subjectType_);
        Teczki.FieldByName("TYP").SetAsString(FTypTeczek);
        Teczki.FieldByName("DATA").SetAsDateTime(Today());
        Teczki.FieldByName("OPIS").SetAsString(CutUtf8(opisTeczki, kDescriptionLength));
        Teczki.Post();
    }
    const std::int64_t teczka = Teczki.FieldByName("KLUCZ").AsInteger();
    // Dokumenty is closed here when TeczkiOtworz found no folder; it is then opened for the folder
    // just made.
    if (!Dokumenty.Active()) OpenDocuments(" WHERE D.TECZKA = ?", {Variant(teczka)});
    Dokumenty.CheckBrowseMode();
    Dokumenty.Append();
    Dokumenty.FieldByName("KLUCZ").SetAsInteger(MainKey());
    Dokumenty.FieldByName("TECZKA").SetAsInteger(teczka);
    Dokumenty.FieldByName("ZAWARTOSC").SetAsString("M");
    Dokumenty.FieldByName("DATA").SetAsDateTime(Today());
    Dokumenty.FieldByName("SKAD").SetAsString("R");
    Dokumenty.FieldByName("PODRODZAJ").SetAsString(rodzaj);
    if (Klucz_obcy > 0) Dokumenty.FieldByName("KLUCZ_OBCY").SetAsInteger(Klucz_obcy);
    if (unit_ > 0) Dokumenty.FieldByName("ZAKLAD").SetAsInteger(unit_);
    // The document exists only in the dataset for now and stays its current row, which
    // ZapiszPlikJakoDokument relies on. DokumentyZapisz stores it.
    Dokumenty.Post();
}

void TdmDokumenty::ApplyMain()
{
    auto work = [this] {
        // Folders go first, because a new document refers to its folder by TECZKA.
        if (Teczki.Active()) ApplyOrCancel(Teczki);
        if (Dokumenty.Active()) ApplyOrCancel(Dokumenty);
    };
    // In one transaction a folder is never stored without its documents.
    system_.RunTransaction(work);
}

void TdmDokumenty::DokumentyZapisz()
{
    if (Teczki.Active()) Teczki.CheckBrowseMode();
    if (Dokumenty.Active()) Dokumenty.CheckBrowseMode();
    try {
        ApplyMain();
    } catch (...) {
        DokumentyAnuluj();
        // A folder stored before the documents failed may have been rolled
        // back with them: the folders are read again as the database has them.
        if (Teczki.Active()) {
            // A failure while reading again is dropped so that the caller gets the error that
            // stopped the save.
            try {
                Teczki.Close();
                Teczki.Open();
                Teczki.Last();
            } catch (...) {
            }
        }
        throw;
    }
}

void TdmDokumenty::DokumentyAnuluj()
{
    // Cancel gives up the row being edited; CancelUpdates then undoes rows already posted but not
    // yet applied. Both are needed to return to the stored state.
    if (Dokumenty.Active()) {
        Dokumenty.Cancel();
        Dokumenty.CancelUpdates();
    }
    if (Teczki.Active()) {
        Teczki.Cancel();
        Teczki.CancelUpdates();
    }
}

void TdmDokumenty::DokumentyUsun()
{
    // Read before the delete, because afterwards another row, or none, is current.
    const std::int64_t klucz = CurrentDocumentKey();
    system_.RunTransaction([&] {
        Dokumenty.Delete();
        // Applies everything waiting in Dokumenty, not just this delete.
        ApplyOrCancel(Dokumenty);
    });
    // The contents go once the document itself is gone (another database:
    // a failure here leaves contents without a document, never the reverse).
    UsunDaneDokumentu(klucz);
}

// Removes every content and part that belongs to the document, by ORYGINAL. A key of zero or less
// does nothing.
void TdmDokumenty::UsunDaneDokumentu(std::int64_t oryginal)
{
    if (oryginal <= 0) return;
    EnsureDocuments();
    system_.RunTransaction(
        [&] { docsQuery_.QuickExecSQL("DELETE FROM Dokumenty_teczki WHERE ORYGINAL = ?", {}, {Variant(oryginal)}); },
        {}, {}, true);
    // Dane may still show rows that have just been deleted, so it is closed rather than left out
    // of date.
    if (Dane.Active()) Dane.Close();
}

// Removes only the current row of Dane, which is a single part; the other parts stay.
void TdmDokumenty::DaneUsun()
{
    if (!Dane.Active() || Dane.IsEmpty()) throw Error(kNoDocument);
    system_.RunTransaction(
        [&] {
            Dane.Delete();
            ApplyOrCancel(Dane);
        },
        {}, {}, true);
}

void TdmDokumenty::DaneZapisz()
{
    if (!Dane.Active())
        return;
    try {
        Dane.CheckBrowseMode();
        system_.RunTransaction([&] { ApplyOrCancel(Dane); }, {}, {}, true);
    } catch (...) {
        Dane.Cancel();
        Dane.CancelUpdates();
        throw;
    }
}

// ---------------------------------------------------------------------------
// Contents in the documents database

std::int64_t TdmDokumenty::UtworzDaneDokumentu(std::int64_t klucz, std::int64_t oryginal, bool bezSciezki,
                                               bool plikDoOpisu, bool otworzDane, const std::string& plik,
                                               const std::string& zawartosc)
{
    // A missing file is no error here: the result 0 means that nothing was stored, and callers
    // have to allow for it.
    if (!IsRegularFile(plik)) return 0;
    // What the reader would refuse is never stored: it could not be read back.
    const ZipLimits limits;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(plik, ec);
    // Checked before the file is loaded, so an oversized file is never read into memory.
    if (ec || size > limits.maxEntrySize) throw Error(kTooLarge);
    EnsureDocuments();
    const std::string packed = LoadBlobPacked(plik);
    // Compares the real size with the packed one. If the limit were 100, a file of 5,000,000 bytes
    // packed to 40,000 would be refused, since 5,000,000 is more than 100 times 40,000.
    if (!packed.empty() && static_cast<double>(size) > limits.maxCompressionRatio * static_cast<double>(packed.size()))
        throw Error(kTooLarge);
    int lp = 1;
    // Key 0 starts a new content with part 1. A given key adds a part after the highest one: with
    // parts 1 and 2 stored, the new row gets LP 3 and the older ones are kept.
    if (klucz == 0) {
        klucz = DocumentsKey();
    } else {
        lp = static_cast<int>(
                 docsQuery_.QuickExecSQL("SELECT MAX(LP) AS LP FROM Dokumenty_teczki WHERE KLUCZ = ?", "LP",
                                         {Variant(klucz)})
                     ->AsInteger()) +
             1;
    }
    Reopen(Dane, "SELECT * FROM Dokumenty_teczki WHERE KLUCZ = ? ORDER BY LP", {Variant(klucz)});
    try {
        Dane.Append();
        Dane.FieldByName("KLUCZ").SetAsInteger(klucz);
        Dane.FieldByName("LP").SetAsInteger(lp);
        if (oryginal > 0) Dane.FieldByName("ORYGINAL").SetAsInteger(oryginal);
        Dane.FieldByName("ZAWARTOSC").SetAsString(zawartosc.empty() ? ZawartoscPliku(plik) : zawartosc);
        Dane.FieldByName("DANE").SetValue(Variant::FromBlob(packed));
        // Tells PobierzDaneDokumentu that the bytes must be a zip holding exactly one file.
        Dane.FieldByName("ZIP").SetAsString("Z");
        if (plikDoOpisu) {
            // With bezSciezki the description of "/skany/a.pdf" is "a.pdf"; without it the whole
            // path is kept.
            const std::string opis = bezSciezki ? std::filesystem::path(plik).filename().string() : plik;
            Dane.FieldByName("OPIS").SetAsString(CutUtf8(opis, kDescriptionLength));
        }
        Dane.Post();
        // Content is stored at once in its own transaction and does not wait for DokumentyZapisz.
        system_.RunTransaction([&] { ApplyOrCancel(Dane); }, {}, {}, true);
    } catch (...) {
        Dane.Cancel();
        Dane.CancelUpdates();
        throw;
    }
    // Widens Dane from the parts of this content to all contents of the document. Otherwise Dane
    // stays on the content just stored.
    if (otworzDane && oryginal > 0)
        Reopen(Dane, "SELECT * FROM Dokumenty_teczki WHERE ORYGINAL = ? ORDER BY KLUCZ, LP", {Variant(oryginal)});
    Dane.Last();
    return klucz;
}

// Uses a dataset of its own, so listing the parts does not move or close Dane.
std::vector<std::pair<int, std::string>> TdmDokumenty::WykazDanych(std::int64_t oryginal)
{
    EnsureDocuments();
    TQelClientDataSet lista;
    lista.Name = "WykazDanych";
    lista.SetProvider(docsQueryProvider_);
    Reopen(lista, "SELECT LP, OPIS FROM Dokumenty_teczki WHERE ORYGINAL = ? ORDER BY LP", {Variant(oryginal)});
    std::vector<std::pair<int, std::string>> wynik;
    for (lista.First(); !lista.Eof(); lista.Next())
        wynik.emplace_back(static_cast<int>(lista.FieldByName("LP").AsInteger()), lista.FieldByName("OPIS").AsString());
    lista.Close();
    return wynik;
}

// Opens all contents of one document, while OtworzDaneDokumentu opens the parts of one content.
void TdmDokumenty::OtworzDaneOryginalu(std::int64_t oryginal)
{
    EnsureDocuments();
    Reopen(Dane, "SELECT * FROM Dokumenty_teczki WHERE ORYGINAL = ? ORDER BY LP", {Variant(oryginal)});
}

bool TdmDokumenty::OtworzDaneDokumentu(std::int64_t klucz, bool zWyjatkiem)
{
    EnsureDocuments();
    Reopen(Dane, "SELECT * FROM Dokumenty_teczki WHERE KLUCZ = ? ORDER BY LP", {Variant(klucz)});
    // The highest LP becomes current, so callers that name no part get the latest one.
    Dane.Last();
    if (!Dane.IsEmpty()) return true;
    if (zWyjatkiem) throw Error(kNoDocument);
    return false;
}

void TdmDokumenty::PobierzDaneDokumentu(std::int64_t klucz, int lp, const std::string& plik)
{
    OtworzDaneDokumentu(klucz, true);
    // With lp 0 the cursor stays on the last part. Of parts 1 to 3, lp 0 gives 3, lp 2 gives 2,
    // and lp 7 throws.
    if (lp > 0 && !Dane.Locate("LP", {Variant(lp)})) throw Error(kNoDocument);
    const std::string bytes = Dane.FieldByName("DANE").AsString();
    if (Dane.FieldByName("ZIP").AsString() == "Z") {
        // Zipped contents hold exactly one file, written under our name.
        std::optional<std::string> entry = UnpackSingleEntry(bytes);
        if (!entry) throw Error(kNotOneFile);
        WriteBytes(plik, *entry);
        return;
    }
    // Contents stored before zipping: a one-file zip is unpacked, anything
    // else is the file itself.
    std::optional<std::string> entry = UnpackSingleEntry(bytes);
    WriteBytes(plik, entry ? *entry : bytes);
}

// ---------------------------------------------------------------------------
// Working documents

std::string TdmDokumenty::PrzygotujDaneDokumentu(std::int64_t kluczDokumentu, const std::string& zawartosc)
{
    // There is one working file at a time: preparing another drops the previous one without
    // storing it.
    if (!workingFile_.empty()) RemoveFile(workingFile_);
    workingFile_ = NowyPlikRoboczy(zawartosc);
    workingKind_ = zawartosc;
    workingDocument_ = kluczDokumentu;
    // Zero makes the next save a new content. OpenWorking replaces it when the file comes from an
    // existing one.
    KluczRoboczegoDokumentu = 0;
    return workingFile_;
}

std::int64_t TdmDokumenty::ZapiszIUsunRoboczyDokument()
{
    if (workingFile_.empty()) return 0;
    const std::string file = workingFile_;
    std::int64_t klucz = 0;
    std::error_code ec;
    try {
        // A new working file starts empty, so if the user closes it without saving, nothing is
        // stored and the result is 0.
        if (IsRegularFile(file) && std::filesystem::file_size(file, ec) > 0 && !ec) {
            const std::string kind = workingKind_.empty() ? ZawartoscPliku(file) : workingKind_;
            // The key decides between a new content and a further part of the one being edited, as
            // UtworzDaneDokumentu describes.
            klucz = UtworzDaneDokumentu(KluczRoboczegoDokumentu, workingDocument_, true, false, false, file, kind);
            // The cursor may have moved since editing began, so the document is looked up by key.
            // If it is not among the open rows, the content is stored but the document's row is
            // not changed here.
            if (workingDocument_ > 0 && Dokumenty.Active() && Dokumenty.Locate("KLUCZ", {Variant(workingDocument_)})) {
                Dokumenty.Edit();
                Dokumenty.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(klucz);
                Dokumenty.FieldByName("ZAWARTOSC").SetAsString(kind);
                Dokumenty.Post();
                // Applies all that is waiting in Teczki and Dokumenty, not only this document.
                DokumentyZapisz();
            }
        }
    } catch (...) {
        RemoveFile(file);
        workingFile_.clear();
        throw;
    }
    RemoveFile(file);
    workingFile_.clear();
    workingKind_.clear();
    workingDocument_ = 0;
    KluczRoboczegoDokumentu = 0;
    return klucz;
}

void TdmDokumenty::OpenWorking(const std::string& plik, bool readOnly, bool prawoZapisu, std::int64_t klucz)
{
    // A file from PrzygotujDaneDokumentu keeps the kind and document set there. Any other path is
    // taken over as the working file, with its kind read from the extension and the current
    // document as its owner, and EndWorking removes it at the end.
    if (workingFile_ != plik) {
        if (!workingFile_.empty()) RemoveFile(workingFile_);
        workingFile_ = plik;
        workingKind_ = ZawartoscPliku(plik);
        workingDocument_ = Dokumenty.Active() && !Dokumenty.IsEmpty() ? Dokumenty.FieldByName("KLUCZ").AsInteger() : 0;
    }
    KluczRoboczegoDokumentu = klucz;
    DocumentOpener* opener = CurrentDocumentOpener();
    if (!opener || !opener->OpenDocument(plik, readOnly)) {
        EndWorking(false);
        throw Error("Brak programu do otwarcia dokumentu " + std::filesystem::path(plik).filename().string());
    }
    SesjaOpenOffice = true;
    // The desktop's program works apart from us: the user says when it is done.
    if (prawoZapisu) {
        // Yes stores the file and No drops it, so the question has to wait until the user has
        // finished in the other program.
        EndWorking(AskYesNo(kEndEditing));
    } else {
        InfoMessage(kEndEditing);
        EndWorking(false);
    }
}

void TdmDokumenty::EndWorking(bool store)
{
    // Cleared before storing, because storing can throw and the session is over either way.
    SesjaOpenOffice = false;
    // While OtwieranieDokumentu is set, a request to store is ignored and the file is dropped.
    if (store && !OtwieranieDokumentu) {
        ZapiszIUsunRoboczyDokument();
        return;
    }
    RemoveFile(workingFile_);
    workingFile_.clear();
    workingKind_.clear();
    workingDocument_ = 0;
    KluczRoboczegoDokumentu = 0;
}

void TdmDokumenty::NowyDokumentWorda()
{
    const std::string file = PrzygotujDaneDokumentu(CurrentDocumentKey(), "W");
    OpenWorking(file, false, true, 0);
}

void TdmDokumenty::NowyDokumentOO()
{
    const std::string file = PrzygotujDaneDokumentu(CurrentDocumentKey(), "O");
    OpenWorking(file, false, true, 0);
}

void TdmDokumenty::OtworzWorda(const std::string& plik, bool prawoZapisu, std::int64_t klucz)
{
    // The right to write decides two things: whether the program opens the file for editing, and
    // whether the user is asked about storing it.
    OpenWorking(plik, !prawoZapisu, prawoZapisu, klucz);
}

void TdmDokumenty::OtworzOO(const std::string& plik, bool prawoZapisu, std::int64_t klucz)
{
    OpenWorking(plik, !prawoZapisu, prawoZapisu, klucz);
}

void TdmDokumenty::OtworzExcela(const std::string& plik, bool prawoZapisu, std::int64_t klucz)
{
    OpenWorking(plik, !prawoZapisu, prawoZapisu, klucz);
}

void TdmDokumenty::OtworzAcrobat(const std::string& plik, std::int64_t klucz)
{
    // Opened for reading only, so the file is removed afterwards and never stored.
    OpenWorking(plik, true, false, klucz);
}

// The four closing methods act on the one working file, whichever program it was opened with.
void TdmDokumenty::ZamknijWorda(bool zapisz) { EndWorking(zapisz); }
void TdmDokumenty::ZamknijOO(bool zapisz) { EndWorking(zapisz); }
void TdmDokumenty::ZamknijExcela(bool zapisz) { EndWorking(zapisz); }
void TdmDokumenty::ZamknijAcrobat() { EndWorking(false); }

void TdmDokumenty::EdytujDokument(bool prawoZapisu)
{
    const std::int64_t dokument = CurrentDocumentKey();
    const std::int64_t klucz = Dokumenty.FieldByName("KLUCZ_DOKUMENTU").AsInteger();
    if (klucz <= 0) throw Error(kNoDocument);
    OtworzDaneDokumentu(klucz, true);
    // The kind comes from the last part, where OtworzDaneDokumentu left the cursor. Part 0 in the
    // call below picks the same row, so the extension matches the bytes.
    const std::string file = PrzygotujDaneDokumentu(dokument, Dane.FieldByName("ZAWARTOSC").AsString());
    try {
        PobierzDaneDokumentu(klucz, 0, file);
    } catch (...) {
        EndWorking(false);
        throw;
    }
    // Passing the key makes a save add a part to this content: with parts 1 and 2 stored, the
    // edited file becomes part 3.
    OpenWorking(file, !prawoZapisu, prawoZapisu, klucz);
}

// ---------------------------------------------------------------------------
// Scanned files and finished files

std::int64_t TdmDokumenty::ZapiszWykazPlikow()
{
    const std::int64_t dokument = CurrentDocumentKey();
    std::int64_t first = 0;
    // Each file becomes a content with its own key, tied to the document by ORYGINAL. The
    // document's KLUCZ_DOKUMENTU is not set here; the caller gets the first key for that.
    for (const auto& file : FWykazPlikow) {
        const std::int64_t klucz = UtworzDaneDokumentu(0, dokument, true, true, false, file, ZawartoscPliku(file));
        // A missing file gives 0 and does not take the first place: results 0, 71 and 72 return
        // 71.
        if (first == 0) first = klucz;
    }
    return first;
}

// Deletes the files themselves, not just the list, so it belongs after ZapiszWykazPlikow has
// succeeded.
void TdmDokumenty::UsunWykazPlikow()
{
    for (const auto& file : FWykazPlikow) RemoveFile(file);
    FWykazPlikow.clear();
}

std::int64_t TdmDokumenty::ZapiszPlikJakoDokument(const std::string& plik, const std::string& opis,
                                                  const std::string& opisTeczki)
{
    // Checked before a document is appended; further on, a missing file would only give the key 0
    // and a document without contents.
    if (!IsRegularFile(plik)) throw Error("Brak pliku " + plik);
    UtworzDokumentMedyczny(opisTeczki, false);
    const std::int64_t dokument = Dokumenty.FieldByName("KLUCZ").AsInteger();
    const std::string kind = ZawartoscPliku(plik);
    // Stays 0 until the content is stored, which tells the catch block whether there is anything
    // to take back.
    std::int64_t klucz = 0;
    try {
        klucz = UtworzDaneDokumentu(0, dokument, true, false, false, plik, kind);
        Dokumenty.Edit();
        Dokumenty.FieldByName("ZAWARTOSC").SetAsString(kind);
        Dokumenty.FieldByName("OPIS").SetAsString(CutUtf8(opis, kDescriptionLength));
        // The content is stored first because the document needs its key. Two databases are
        // involved, so no single transaction covers both steps.
        Dokumenty.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(klucz);
        Dokumenty.Post();
        DokumentyZapisz();
    } catch (...) {
        DokumentyAnuluj();
        // A content whose document was not stored would belong to nobody.
        if (klucz > 0) {
            // A failure of this clean-up is dropped, so the caller learns why the document itself
            // could not be stored.
            try {
                system_.RunTransaction(
                    [&] {
                        docsQuery_.QuickExecSQL("DELETE FROM Dokumenty_teczki WHERE KLUCZ = ?", {}, {Variant(klucz)});
                    },
                    {}, {}, true);
            } catch (...) {
            }
        }
        throw;
    }
    return klucz;
}

} // namespace qel
