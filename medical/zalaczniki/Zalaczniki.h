#pragma once
// The files attached to one owner record (a medical-history entry): stored
// as contents of one document key in the documents database, listed by
// their owner, added, described, deleted, unpacked to working files, and
// the rules by which they are shown and saved back to disk.
#include "dDokumenty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// How a content kind is shown.
enum class WidokZalacznika { Pusty, Obraz, Bitmapa, Pdf, Dicom, Wideo };
// Pictures include "2", "3" and "4" (the scanner's JPEG pages are "3");
// "B" and "4" are loaded as bitmaps; unknown kinds have no view.
WidokZalacznika WidokZawartosci(const std::string& rodzaj);

// The save dialog of "Do pliku" for a kind: its filter (the "name|patterns"
// pairs joined by "|"), the filter chosen first and the default extension
// (without the dot, empty for none).
struct DialogZapisu {
    std::string Filtr;
    std::string WybranyFiltr;
    std::string Rozszerzenie;
};
DialogZapisu DialogZapisuZalacznika(const std::string& rodzaj);
// The open dialog filters of the four kinds of "Nowy".
extern const char* const kFiltrGrafiki;
extern const char* const kFiltrPdf;
extern const char* const kFiltrDicom;
extern const char* const kFiltrWideo;
// The name a chosen file is saved under: a video name without extension or
// ending in "." gets the kind's; another name without extension gets the
// dialog's default extension.
std::string NazwaPlikuZapisu(const std::string& nazwa, const std::string& rodzaj);

// Whether the file lies in the program's private working folder (where
// received and scanned files are written), by its real path.
bool PlikRoboczy(const std::string& plik);

class ZalacznikiRozne {
public:
    explicit ZalacznikiRozne(TdmDokumenty& dokumenty) : FdmDokumenty(dokumenty) {}

    TdmDokumenty& FdmDokumenty;
    std::int64_t FKlucz = 0;     // document key, 0 while the owner has none
    std::int64_t FOryginal = 0;  // owner key
    // Called with the contents when the first attachment made the key and
    // when the last one was deleted (the key then reads 0).
    std::function<void(TQelClientDataSet&)> FOnSetResult;

    TQelClientDataSet& Dane() { return FdmDokumenty.Dane; }
    // The owner's attachments as LP and description, by LP.
    std::vector<std::pair<int, std::string>> Wykaz();
    // Opens the owner's contents anew, on the LP given when it is there.
    void OtworzDane(int lp = 0);
    bool JestBiezacy();
    int Lp();
    std::string Rodzaj();

    // Stores the file as a new attachment of that kind, described by its
    // full path when asked, and makes it current; the first one takes a new
    // key and reports it.
    void Dodaj(const std::string& plik, const std::string& rodzaj, bool sciezkaWOpisie);
    // Deletes the current attachment; with none left the key becomes 0 and
    // is reported.
    void Usun();
    // Stores the description of the current attachment.
    void ZapiszOpis(const std::string& opis);
    // The DICOM files handed in, one per line, stored as "D" without
    // description; a file of the working folder is deleted once stored.
    void DodajPlikiDicom(const std::string& lista);
    // Scanned pages stored in order as that kind without description; every
    // working file is deleted (also after a failure) and the list emptied.
    void DodajSkany(std::vector<std::string>& pliki, const std::string& rodzaj);
    // The current attachment unpacked to a file; an empty one raises
    // "Brak/błędne dane graficzne/DICOM/PDF".
    void Rozpakuj(const std::string& plik);
    // Unpacked to a new working file of its kind; its name.
    std::string RozpakujRoboczy();

private:
    void PoDodaniu(std::int64_t klucz);
};

extern const char* const kBrakDanychZalacznika;

} // namespace qel
