/*
 * Maps file extensions to one-character content kinds and back, and makes the temporary files
 * documents are edited in. NowyPlikRoboczy asks DocumentsWorkingFolder for a folder, which is
 * checked again on each call, and creates a file there whose extension comes from the kind. The
 * chosen folder is the only shared state, guarded by one mutex.
 */
#include "QelContentKinds.h"

#include "QelErrors.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

// Not recursive: DocumentsWorkingFolder takes it itself, so it must not be called by code that
// already holds it.
std::mutex folderMutex;
std::string chosenFolder;

std::string UpperAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Makes the folder when missing; true when it is a real folder (no link) of
// this user that nobody else may enter.
bool PrivateFolder(const std::string& dir)
{
    // A folder that already exists is not yet a success; it still has to pass the checks below.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder is seen as a link and refused.
    if (::lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // The mask 077 covers the rights of group and others. Mode 0755 leaves 055 and is tightened to
    // 0700; mode 0700 leaves 0 and stays as it is.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace

std::string ContentKindExtension(const std::string& kind)
{
    // Not an exact inverse of the table in ZawartoscPliku: "2" gives ".jpg", but ".JPG" gives back
    // "G", and a ".DOCX" file becomes "W", whose working file is ".doc".
    static const std::map<std::string, std::string> kinds = {
        {"R", ".rtf"}, {"W", ".doc"}, {"O", ".odt"}, {"E", ".xls"}, {"P", ".pdf"}, {"G", ".jpg"},
        {"B", ".bmp"}, {"0", ".gif"}, {"1", ".png"}, {"2", ".jpg"}, {"3", ".jpeg"}, {"4", ".bmp"},
        {"5", ".tif"}, {"6", ".tiff"}, {"7", ".emf"}, {"8", ".wmf"}, {"D", ".dcm"}, {"A", ".avi"},
        {"V", ".wmv"}, {"M", ".mpg"}, {"N", ".mpeg"}};
    auto it = kinds.find(kind);
    return it == kinds.end() ? std::string() : it->second;
}

std::string ZawartoscPliku(const std::string& fileName)
{
    static const std::map<std::string, std::string> kinds = {
        {".BMP", "B"}, {".JPG", "G"}, {".JPEG", "G"}, {".GIF", "0"}, {".PNG", "1"}, {".TIF", "5"},
        {".TIFF", "6"}, {".EMF", "7"}, {".WMF", "8"}, {".RTF", "R"}, {".DOC", "W"}, {".DOCX", "W"},
        {".ODT", "O"}, {".XLS", "E"}, {".XLSX", "E"}, {".PDF", "P"}, {".DCM", "D"}, {".AVI", "A"},
        {".WMV", "V"}, {".MPG", "M"}, {".MPEG", "N"}};
    auto it = kinds.find(UpperFileExtension(fileName));
    return it == kinds.end() ? std::string("B") : it->second;
}

std::string UpperFileExtension(const std::string& fileName)
{
    const auto slash = fileName.find_last_of("/\\");
    const auto dot = fileName.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/c" gives "", while "a/b.docx"
    // gives ".DOCX".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return UpperAscii(fileName.substr(dot));
}

std::string DocumentsWorkingFolder()
{
    std::lock_guard<std::mutex> lock(folderMutex);
    std::string dir = chosenFolder;
    if (dir.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime && PrivateFolder(runtime)) {
            dir = std::string(runtime) + "/qel";
            if (!PrivateFolder(dir)) dir.clear();
        }
        if (dir.empty()) dir = "/tmp/qel-" + std::to_string(::geteuid());
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // A folder set by the caller has no fallback: if it fails the check, this throws.
    if (!PrivateFolder(dir)) throw Error("Nie można utworzyć prywatnego katalogu roboczego : " + dir);
    return dir + "/";
}

void SetDocumentsWorkingFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(folderMutex);
    chosenFolder = folder;
}

std::string NowyPlikRoboczy(const std::string& kind)
{
    const std::string folder = DocumentsWorkingFolder();
    const std::string suffix = "_dokument" + ContentKindExtension(kind);
    std::string pattern = folder + "qelXXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps must know how long the ending is to find the X's before it: for kind "W" that is
    // "_dokument.doc", 13 characters. It writes the final name into the buffer.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) throw Error("Nie można utworzyć pliku roboczego w " + folder);
    ::fchmod(fd, 0600);
    ::close(fd);
    return std::string(name.data());
}

void UsuwanyPlikRoboczy::Usun()
{
    if (plik_.empty())
        return;
    // The destructor comes through here, so the form of remove that reports errors without
    // throwing is used.
    std::error_code ec;
    std::filesystem::remove(plik_, ec);
    plik_.clear();
}

} // namespace qel
