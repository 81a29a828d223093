// The phone numbers an import takes from one text of a file, with a
// two-character area code.
#include "dImport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

using namespace qel;

// Runs two functions against tables of cases: NumeryTelefonow on plain strings,
// PlikiDokumentowPacjenta on a folder tree that the second test builds on disk. Each row holds the
// arguments and the whole expected result, so the order and the number of results are checked
// along with their content. The tree has to be complete before the rows run, since every row reads
// the same folders. It is removed at the start as well as at the end.
TEST(NumeryTelefonow, TheTextsOfAFileGiveTheirNineDigitNumbers)
{
    struct Case {
        const char* text;
        const char* kierunkowy;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"12 6543210", "12", {"126543210"}},            // area code, a blank and 7 digits
        {"6543210", "12", {"126543210"}},               // 7 digits alone
        {"6543210", "123", {}},                         // no two-character area code: dropped
        {"0601234567", "12", {"601234567"}},            // 10 digits with a leading 0
        {"601 234 567", "12", {"601234567"}},           // groups of three
        {"+48 601 234 567", "12", {"601234567"}},       // the country code removed first
        {"+48601234567", "12", {"601234567"}},
        {"601234567, 602345678", "12", {"601234567", "602345678"}},
        {"601234567/602345678;126543210", "12", {"601234567", "602345678", "126543210"}},
        {"tel. 601-234-567 (dom)", "12", {"601234567"}},
        {"601234567, 601234567", "12", {"601234567"}},
        {"12345", "12", {}},
        {"1234567890123", "12", {}},
        {"", "12", {}},
    };
    // Whole vectors are compared, so numbers must come in the order of the text:
    // "601234567/602345678;126543210" has to give its three in just that order.
    for (const Case& c : cases)
        EXPECT_EQ(NumeryTelefonow(c.text, c.kierunkowy), c.numbers) << c.text;
}

// The documents of a patient record: only PDF files of a folder under the
// chosen root, a folder that leaves it refused after ".." and links.
TEST(DokumentyImportu, OnlyPdfFilesOfAFolderUnderTheRootAreTaken)
{
    namespace fs = std::filesystem;
    // TMPDIR that is unset or empty falls back to /tmp; the null test has to come before the
    // dereference.
    const char* tmp = std::getenv("TMPDIR");
    const fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") / "dokumenty-importu";
    // The folder has a fixed name, so what an interrupted run left there must go first; an
    // existing link would make the creation of the links below throw.
    fs::remove_all(base);
    const fs::path root = base / "import";
    fs::create_directories(root / "dok" / "pusty");
    fs::create_directories(root / "P" / "SHARED" / "DOCUMENTS");
    fs::create_directories(base / "obcy");
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next step.
    const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
    write(root / "dok" / "b.pdf", "%PDF-1.4 b");
    write(root / "dok" / "A.PDF", "%PDF-1.7 a");
    // The extension fits but the content does not start with "%PDF-"; opis.txt below is the
    // reverse. Neither is in an expected list, so a file needs both.
    write(root / "dok" / "udaje.pdf", "<html>nie PDF</html>");
    write(root / "dok" / "opis.txt", "%PDF-1.4 nie to rozszerzenie");
    // The five bytes of "%PDF-" and the filler make the file 5 bytes larger than
    // kNajwiekszyDokumentImportu, and the expected lists for dok leave it out.
    write(root / "dok" / "duzy.pdf", "%PDF-" + std::string(kNajwiekszyDokumentImportu, 'x'));
    write(root / "P" / "SHARED" / "DOCUMENTS" / "wynik_P-17.pdf", "%PDF-1.4 17");
    write(root / "P" / "SHARED" / "DOCUMENTS" / "wynik_P-18.pdf", "%PDF-1.4 18");
    write(base / "obcy" / "tajny.pdf", "%PDF-1.4 obcy");
    fs::create_directory_symlink(base / "obcy", root / "dowiazanie");
    fs::create_symlink(base / "obcy" / "tajny.pdf", root / "dok" / "pusty" / "link.pdf");
    // A directory whose name ends in .pdf must not be taken for a document.
    fs::create_directory(root / "dok" / "katalog.pdf");

    const std::string dok = (root / "dok").string();
    const std::string shared = (root / "P" / "SHARED" / "DOCUMENTS").string();
    // A number narrows the list: "P-17" gives only wynik_P-17.pdf. Without one, dok gives all its
    // PDF files while P\SHARED\DOCUMENTS gives none. The lower-case address p/shared/documents
    // finds the same folder, and the paths returned carry the names as they are on disk. Remarks
    // quote the address as it was given, backslashes included.
    const struct {
        const char* adres;
        const char* numer;
        std::vector<std::string> pliki;
        std::string uwaga;
    } cases[] = {
        {"dok", "", {dok + "/A.PDF", dok + "/b.pdf"}, ""},
        {"dok\\", "", {dok + "/A.PDF", dok + "/b.pdf"}, ""},
        {"./dok/../dok", "", {dok + "/A.PDF", dok + "/b.pdf"}, ""},
        {"dok/pusty", "", {}, "w katalogu - dok/pusty brak dokumentów pdf"},   // a link leaving the root
        {"brak", "", {}, "nie znaleziono katalogu - brak"},
        {"../obcy", "", {}, "katalog poza katalogiem dokumentów importu - ../obcy"},
        {"dok/../../obcy", "", {}, "katalog poza katalogiem dokumentów importu - dok/../../obcy"},
        {"dowiazanie", "", {}, "katalog poza katalogiem dokumentów importu - dowiazanie"},
        {"P\\SHARED\\DOCUMENTS\\", "P-17", {shared + "/wynik_P-17.pdf"}, ""},
        {"p/shared/documents", "P-18", {shared + "/wynik_P-18.pdf"}, ""},
        {"P\\SHARED\\DOCUMENTS", "", {}, "w katalogu - P\\SHARED\\DOCUMENTS brak dokumentów pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adres);
        const DokumentyImportu d = PlikiDokumentowPacjenta(root.string(), c.adres, c.numer);
        EXPECT_EQ(d.pliki, c.pliki);
        EXPECT_EQ(d.uwaga, c.uwaga);
    }
    // An absolute path is under the same rule.
    EXPECT_EQ(PlikiDokumentowPacjenta(root.string(), dok, "").pliki,
              (std::vector<std::string>{dok + "/A.PDF", dok + "/b.pdf"}));
    // The full path of an existing folder outside the root is refused too, and the remark repeats
    // that path.
    EXPECT_EQ(PlikiDokumentowPacjenta(root.string(), (base / "obcy").string(), "").uwaga,
              "katalog poza katalogiem dokumentów importu - " + (base / "obcy").string());
    fs::remove_all(base);
}
