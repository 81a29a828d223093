#pragma once
// Content kinds of folder documents (one letter or digit per file type) and
// the working files documents are edited in. Working files live in a private
// folder of the user (0700) and are created exclusively, never by a name
// someone else could have prepared.
#include <string>
#include <utility>

namespace qel {

// Extension (with the dot) of a working file of a content kind; "" for an
// unknown kind.
std::string ContentKindExtension(const std::string& kind);
// Content kind of a file by its extension, compared upper-case; anything
// unknown is "B".
std::string ZawartoscPliku(const std::string& fileName);
// Extension of a file name with the dot, upper-case ASCII (".DOCX"); "" when
// the last part of the path has none.
std::string UpperFileExtension(const std::string& fileName);

// The private working folder of the documents, ending with "/": the one set
// by SetDocumentsWorkingFolder, else $XDG_RUNTIME_DIR/qel or /tmp/qel-<uid>.
// Made 0700 when missing; qel::Error when it is not a folder of this user
// closed to others.
std::string DocumentsWorkingFolder();
// Uses another folder (the program's working folder); "" returns to the
// default. The folder is checked (and made) on its next use.
void SetDocumentsWorkingFolder(const std::string& folder);

// A new, empty working file: the working folder, a unique name, "_dokument"
// and the extension of the content kind (none for an unknown kind). The file
// is created exclusively with owner-only rights.
std::string NowyPlikRoboczy(const std::string& kind);

// A working file owned by the holder: removed when the holder ends, takes
// another file or is cleared, on every path out (exceptions included).
class UsuwanyPlikRoboczy {
public:
    UsuwanyPlikRoboczy() = default;
    explicit UsuwanyPlikRoboczy(std::string plik) : plik_(std::move(plik)) {}
    ~UsuwanyPlikRoboczy() { Usun(); }
    UsuwanyPlikRoboczy(const UsuwanyPlikRoboczy&) = delete;
    UsuwanyPlikRoboczy& operator=(const UsuwanyPlikRoboczy&) = delete;
    void Ustaw(std::string plik)
    {
        Usun();
        plik_ = std::move(plik);
    }
    void Usun();
    const std::string& Plik() const { return plik_; }
    bool Pusty() const { return plik_.empty(); }

private:
    std::string plik_;
};

} // namespace qel
