#pragma once
// Document folders of a subject (a patient's medical folder "M"), their
// documents in the main database, and the documents' contents in the
// documents database, each content a file packed as a one-file zip.
// Working files are edited in the desktop's own programs: the windows give
// the way to open them (DocumentOpener) and the user ends the editing by
// answering "Zakończ edycję dokumentu".
#include "QelContentKinds.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelOpenDataObject;

// Opens a working file in the program the desktop has for its type.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Starts the program on the file; false when none could be started.
    virtual bool OpenDocument(const std::string& file, bool readOnly) = 0;
};
// The opener of this process (the windows layer installs one); null: none.
void SetDocumentOpener(std::shared_ptr<DocumentOpener> opener);
DocumentOpener* CurrentDocumentOpener();

class TdmDokumenty {
public:
    // Takes its providers from the system module (the documents one on first
    // use of the documents database) and returns them at destruction.
    explicit TdmDokumenty(TdmSystem& system);
    ~TdmDokumenty();
    TdmDokumenty(const TdmDokumenty&) = delete;
    TdmDokumenty& operator=(const TdmDokumenty&) = delete;

    // Folders (Teczki_dokumentow), their documents (Dokumenty_teczki of the
    // main database) and contents (Dokumenty_teczki of the documents database).
    LoggedClientDataSet Teczki;
    LoggedClientDataSet Dokumenty;
    LoggedClientDataSet Dane;

    // Kind of the folders handled ("M" medical).
    std::string FTypTeczek = "M";
    const std::string& TypTeczek() const { return FTypTeczek; }
    void SetTypTeczek(const std::string& kind) { FTypTeczek = kind; }
    // The visit object whose datasets fill document templates.
    TQelOpenDataObject* FobjDaneWizyty = nullptr;
    // Put on new documents when above 0.
    std::int64_t Klucz_obcy = 0;
    // While set the working document is not stored.
    bool OtwieranieDokumentu = false;
    bool TworzenieDokumentu = false;
    // Whether a document is open in an office program.
    bool SesjaOpenOffice = false;
    // The content record the working document replaces (0: a new one).
    std::int64_t KluczRoboczegoDokumentu = 0;
    std::string FormatSkanu;
    // Scanned files waiting to be stored.
    std::vector<std::string> FWykazPlikow;

    // Subject and unit of the folders last opened.
    const std::string& TypDotyczy() const { return subjectType_; }
    std::int64_t Dotyczy() const { return subjectKey_; }
    std::int64_t Zaklad() const { return unit_; }

    // Opens the patient's folders of the module's kind and their documents
    // (ordered by date and key, the last one current) by the conditions
    // pacjent, zaklad, Klucz_obcyDokumentowPacjenta, WarunkiDokumentowPacjenta
    // (0 the foreign key, 1 all, 2 the period DataOd..DataDoDokumentowPacjenta),
    // TylkoDokumentyBiezacegoZakladu and OtwarciePustegoDokumentu (without a
    // folder the documents open empty).
    void TeczkiOtworz(TQelOpenDataObject& warunki);
    // The subject's folders of that kind, with all their documents.
    void TeczkiOtworz(const std::string& typ, const std::string& typDotyczy, std::int64_t dotyczy);

    // Makes the subject's folder when it has none, then appends a document
    // dated today (content "M", origin "R", kind "INN", the foreign key and
    // the unit); it is stored by DokumentyZapisz. The kind is asked through
    // WybierzRodzaj when asked for and set.
    void UtworzDokumentMedyczny(const std::string& opisTeczki, bool pytajORodzaj);
    std::function<std::string()> WybierzRodzaj;

    // Posts and stores folders and documents; a failed store cancels them.
    void DokumentyZapisz();
    void DokumentyAnuluj();
    // Deletes the current document with its contents in the documents database.
    void DokumentyUsun();
    // Deletes the current content record.
    void DaneUsun();
    // Deletes every content record owned by the document (a document whose
    // storing failed leaves none behind).
    void UsunDaneDokumentu(std::int64_t oryginal);
    // Posts and stores the changes of the content records; a failure cancels them.
    void DaneZapisz();

    // Stores an existing file as a new content record (a new key from the
    // documents database when klucz is 0, else the next item of that key)
    // owned by the document `oryginal`; OPIS the file name (without its
    // folder when asked) when plikDoOpisu is set. Then the contents of the
    // owner (otworzDane) or of the key are open. 0 for a missing file. A
    // file that could never be unpacked again (above the unpacking limits)
    // is refused with "Plik jest zbyt duży do zapamiętania".
    std::int64_t UtworzDaneDokumentu(std::int64_t klucz, std::int64_t oryginal, bool bezSciezki, bool plikDoOpisu,
                                     bool otworzDane, const std::string& plik, const std::string& zawartosc);
    // The contents owned by `oryginal` as their LP and description, by LP;
    // the contents themselves are not read.
    std::vector<std::pair<int, std::string>> WykazDanych(std::int64_t oryginal);
    // Opens the content records owned by `oryginal`, by LP.
    void OtworzDaneOryginalu(std::int64_t oryginal);
    // Opens the content records of the key; without any, false or
    // "Brak dokumentu w bazie danych" when asked to raise.
    bool OtworzDaneDokumentu(std::int64_t klucz, bool zWyjatkiem = true);
    // Writes the content of item lp (0: the last) of the key to the file, unpacked.
    void PobierzDaneDokumentu(std::int64_t klucz, int lp, const std::string& plik);

    // The working file for the current document's content of that kind,
    // stored when the editing ends.
    std::string PrzygotujDaneDokumentu(std::int64_t kluczDokumentu, const std::string& zawartosc);
    // Stores the working document (when there is one and it is not empty)
    // as the document's content and deletes the working file.
    std::int64_t ZapiszIUsunRoboczyDokument();
    const std::string& PlikRoboczy() const { return workingFile_; }

    // New or existing documents edited in the desktop's program; with the
    // save right the edited file is stored when the user ends the editing.
    void NowyDokumentWorda();
    void NowyDokumentOO();
    void OtworzWorda(const std::string& plik, bool prawoZapisu, std::int64_t klucz);
    void OtworzOO(const std::string& plik, bool prawoZapisu, std::int64_t klucz);
    void OtworzExcela(const std::string& plik, bool prawoZapisu, std::int64_t klucz);
    void OtworzAcrobat(const std::string& plik, std::int64_t klucz);
    // Ends the editing: stores the working document or drops it.
    void ZamknijWorda(bool zapisz);
    void ZamknijOO(bool zapisz);
    void ZamknijExcela(bool zapisz);
    void ZamknijAcrobat();
    bool CanCloseOpenOffice() const { return !SesjaOpenOffice; }
    // Opens the current document's content for editing (read-only without the save right).
    void EdytujDokument(bool prawoZapisu);

    // Stores the scanned files as contents of the current document; the first key.
    std::int64_t ZapiszWykazPlikow();
    // Deletes the scanned files and empties the list.
    void UsunWykazPlikow();

    // Stores a finished file (a printout's PDF) as a new document of the
    // subject's folder, making the folder when missing.
    std::int64_t ZapiszPlikJakoDokument(const std::string& plik, const std::string& opis,
                                        const std::string& opisTeczki);

private:
    void EnsureDocuments();
    std::int64_t CurrentDocumentKey();
    std::int64_t MainKey();
    std::int64_t DocumentsKey();
    void OpenDocuments(const std::string& where, const std::vector<Variant>& params);
    void OpenWorking(const std::string& plik, bool readOnly, bool prawoZapisu, std::int64_t klucz);
    void EndWorking(bool store);
    void ApplyMain();

    TdmSystem& system_;
    TQelSqlProvider* mainProvider_ = nullptr;
    TQelSqlProvider* teczkiProvider_ = nullptr;
    TQelSqlProvider* dokumentyProvider_ = nullptr;
    TQelSqlProvider* daneProvider_ = nullptr;
    TQelSqlProvider* docsQueryProvider_ = nullptr;
    TQelClientDataSet query_;
    TQelClientDataSet docsQuery_;

    std::string subjectType_;
    std::int64_t subjectKey_ = 0;
    std::int64_t unit_ = 0;
    std::string workingFile_;
    std::string workingKind_;
    std::int64_t workingDocument_ = 0;
};

} // namespace qel
