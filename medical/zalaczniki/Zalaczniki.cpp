/*
 * Maps content-kind codes to a view, a save dialog and a file name, and manages one owner's
 * attachments through the shared documents data set. Adding, deleting and describing each finish
 * by reopening that set with OtworzDane, so the cursor sits on a freshly read row. FOryginal has
 * to hold the owner before such a call, because the set is opened by it. Without a current row the
 * reading methods fall back to 0 or an empty string, while deleting and unpacking raise an Error.
 */
#include "Zalaczniki.h"

#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dDataBase.h"

#include <filesystem>
#include <sstream>

namespace qel {

namespace fs = std::filesystem;

const char* const kBrakDanychZalacznika = "Brak/błędne dane graficzne/DICOM/PDF";
const char* const kFiltrGrafiki =
    "Wszystkie (*.jpg;*.jpeg;*.bmp;*.png;*tif)|*.jpg;*.jpeg;*.bmp;*.png;*tif|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|PNG Image fole (*.png)|*.png|TIF Image file (*.tif)|*.tif";
const char* const kFiltrPdf = "Pliki PDF|*.pdf|Wszystkie pliki|*.*";
const char* const kFiltrDicom = "Pliki DICOM|*.dcm|Wszystkie pliki|*.*";
const char* const kFiltrWideo =
    "Pliki video|*.avi;*.mpg;*.mpeg;*.wmv|Pliki avi|*.Avi|Pliki mpg|*.mpg;*.mpeg|Pliki wmv|*.wmv";

WidokZalacznika WidokZawartosci(const std::string& rodzaj)
{
    if (rodzaj == "B" || rodzaj == "4")
        return WidokZalacznika::Bitmapa;
    for (const char* obraz : {"G", "0", "1", "2", "3", "5", "6", "7", "8"})
        if (rodzaj == obraz)
            return WidokZalacznika::Obraz;
    if (rodzaj == "P")
        return WidokZalacznika::Pdf;
    if (rodzaj == "D")
        return WidokZalacznika::Dicom;
    if (rodzaj == "A" || rodzaj == "M" || rodzaj == "N" || rodzaj == "V")
        return WidokZalacznika::Wideo;
    return WidokZalacznika::Pusty;
}

// Kinds without a branch of their own, such as "3" or "4", reach the last return: every picture
// pattern is offered and no default extension is given.
DialogZapisu DialogZapisuZalacznika(const std::string& rodzaj)
{
    if (rodzaj == "D")
        return {kFiltrDicom, "Pliki DICOM", "dcm"};
    if (rodzaj == "P")
        return {kFiltrPdf, "Pliki PDF", "pdf"};
    if (rodzaj == "A")
        return {"Avi|*.Avi", "Avi", "avi"};
    if (rodzaj == "M")
        return {"Mpg|*.mpg", "Mpg", "mpg"};
    if (rodzaj == "N")
        return {"Mpeg|*.mpeg", "Mpeg", "mpeg"};
    if (rodzaj == "V")
        return {"Wmv|*.wmv", "Wmv", "wmv"};
    if (rodzaj == "B")
        return {kFiltrGrafiki, "Bitmaps (*.bmp)", "bmp"};
    if (rodzaj == "G")
        return {kFiltrGrafiki, "JPEG Image File (*.jpg)", "jpg"};
    return {kFiltrGrafiki, "Wszystkie (*.jpg;*.jpeg;*.bmp;*.png;*tif)", ""};
}

// With kind "A" the name "film." becomes "film.avi", and with "P" the name "opis" becomes
// "opis.pdf". An extension already typed is kept even when it differs from the kind. The test for
// an empty name must stay first, because back() on an empty string is undefined.
std::string NazwaPlikuZapisu(const std::string& nazwa, const std::string& rodzaj)
{
    if (nazwa.empty())
        return nazwa;
    const DialogZapisu d = DialogZapisuZalacznika(rodzaj);
    if (d.Rozszerzenie.empty())
        return nazwa;
    const bool wideo = WidokZawartosci(rodzaj) == WidokZalacznika::Wideo;
    if (wideo && nazwa.back() == '.')
        return nazwa + d.Rozszerzenie;
    if (UpperFileExtension(nazwa).empty())
        return nazwa + "." + d.Rozszerzenie;
    return nazwa;
}

// Both paths are made canonical, so links and ".." are resolved before comparing. Only a file
// directly in the folder matches, not one in a subfolder. A missing file or folder gives false,
// which makes DodajPlikiDicom leave the file alone.
bool PlikRoboczy(const std::string& plik)
{
    std::error_code ec;
    const fs::path folder = fs::canonical(DocumentsWorkingFolder(), ec);
    if (ec)
        return false;
    const fs::path sciezka = fs::canonical(plik, ec);
    return !ec && sciezka.parent_path() == folder;
}

std::vector<std::pair<int, std::string>> ZalacznikiRozne::Wykaz()
{
    return FdmDokumenty.WykazDanych(FOryginal);
}

void ZalacznikiRozne::OtworzDane(int lp)
{
    FdmDokumenty.OtworzDaneOryginalu(FOryginal);
    if (lp > 0)
        Dane().Locate("LP", {Variant(lp)});
}

bool ZalacznikiRozne::JestBiezacy()
{
    return Dane().Active() && !Dane().IsEmpty();
}

// The 0 for no current row fits OtworzDane, which takes 0 as "do not look for a row".
int ZalacznikiRozne::Lp()
{
    return JestBiezacy() ? static_cast<int>(Dane().FieldByName("LP").AsInteger()) : 0;
}

std::string ZalacznikiRozne::Rodzaj()
{
    return JestBiezacy() ? Trim(Dane().FieldByName("ZAWARTOSC").AsString()) : std::string();
}

// Whether the key is new must be decided before FKlucz is overwritten, and LP must be read before
// reopening moves the cursor. FOnSetResult runs last, so it sees the new key and the reopened
// data.
void ZalacznikiRozne::PoDodaniu(std::int64_t klucz)
{
    const bool nowy = FKlucz == 0;
    FKlucz = klucz;
    const int lp = static_cast<int>(Dane().FieldByName("LP").AsInteger());
    OtworzDane(lp);
    if (nowy && FOnSetResult)
        FOnSetResult(Dane());
}

void ZalacznikiRozne::Dodaj(const std::string& plik, const std::string& rodzaj, bool sciezkaWOpisie)
{
    // The error_code overload reports a bad path as false instead of throwing, so a folder or an
    // unreadable path ends in the same Error as a missing file.
    std::error_code ec;
    if (!fs::is_regular_file(plik, ec))
        throw Error("Brak pliku " + plik);
    const std::int64_t klucz =
        FdmDokumenty.UtworzDaneDokumentu(FKlucz, FOryginal, false, sciezkaWOpisie, false, plik, rodzaj);
    PoDodaniu(klucz);
}

void ZalacznikiRozne::Usun()
{
    if (!JestBiezacy())
        throw Error("Brak dokumentu w bazie danych");
    FdmDokumenty.DaneUsun();
    OtworzDane();
    // Emptiness is judged on the reopened set. The key is cleared before the callback, and a later
    // Dodaj then counts as the first attachment again.
    if (Dane().IsEmpty()) {
        FKlucz = 0;
        if (FOnSetResult)
            FOnSetResult(Dane());
    }
}

// Does nothing without a current row, unlike Usun. LP is remembered first so that the reopened set
// returns to the same attachment; a set already being edited is not switched to edit again.
void ZalacznikiRozne::ZapiszOpis(const std::string& opis)
{
    if (!JestBiezacy())
        return;
    const int lp = Lp();
    if (Dane().State() == TDataSetState::dsBrowse)
        Dane().Edit();
    Dane().FieldByName("OPIS").SetAsString(opis);
    FdmDokumenty.DaneZapisz();
    OtworzDane(lp);
}

// Files are stored one at a time and an exception from Dodaj ends the loop, so the file that
// failed and those after it stay on disk.
void ZalacznikiRozne::DodajPlikiDicom(const std::string& lista)
{
    std::istringstream in(lista);
    std::string linia;
    while (std::getline(in, linia)) {
        const std::string plik = Trim(linia);
        if (plik.empty())
            continue;
        Dodaj(plik, "D", false);
        // Only what this program wrote for the call is its to delete.
        if (PlikRoboczy(plik)) {
            std::error_code ec;
            fs::remove(plik, ec);
        }
    }
}

void ZalacznikiRozne::DodajSkany(std::vector<std::string>& pliki, const std::string& rodzaj)
{
    try {
        for (const std::string& plik : pliki) {
            Dodaj(plik, rodzaj, false);
            std::error_code ec;
            fs::remove(plik, ec);
        }
    } catch (...) {
        // Goes over the whole list again, including pages already removed; the error_code makes
        // removing a missing file harmless. Rows stored before the failure are not taken back
        // here.
        for (const std::string& plik : pliki) {
            std::error_code ec;
            fs::remove(plik, ec);
        }
        pliki.clear();
        throw;
    }
    pliki.clear();
}

void ZalacznikiRozne::Rozpakuj(const std::string& plik)
{
    if (!JestBiezacy())
        throw Error(kBrakDanychZalacznika);
    // Null and zero-length contents are both refused before SaveBlobUnpacked is given the target
    // path.
    DataSetField& dane = Dane().FieldByName("DANE");
    if (dane.IsNull() || dane.AsString().empty())
        throw Error(kBrakDanychZalacznika);
    SaveBlobUnpacked(dane.AsString(), plik);
}

std::string ZalacznikiRozne::RozpakujRoboczy()
{
    if (!JestBiezacy())
        throw Error(kBrakDanychZalacznika);
    const std::string plik = NowyPlikRoboczy(Rodzaj());
    try {
        Rozpakuj(plik);
    } catch (...) {
        // Whatever part of the file was written is removed before the error goes on, since the
        // caller never learns its name.
        std::error_code ec;
        fs::remove(plik, ec);
        throw;
    }
    return plik;
}

} // namespace qel
