#include "QelZrzuty.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace qel {

bool KatalogZrzutowUzywalny(const std::string& katalog)
{
    struct stat s {};
    return !katalog.empty() && lstat(katalog.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid() &&
           (s.st_mode & 0777) == 0700;
}

bool ZapiszZrzut(const std::string& katalog, const std::string& nazwa, const std::string& tresc)
{
    if (katalog.empty() || nazwa.empty() || nazwa == "." || nazwa == ".." ||
        nazwa.find_first_of("/\\") != std::string::npos || nazwa.find('\0') != std::string::npos)
        return false;
    if (!KatalogZrzutowUzywalny(katalog))
        return false;
    const std::string sciezka = katalog + (katalog.back() == '/' ? "" : "/") + nazwa;
    // A new file beside the old one, then put in its place: a reader never
    // sees half a dump, and a link planted under the name is replaced, not
    // followed.
    const std::string tymczasowy = sciezka + ".tmp";
    unlink(tymczasowy.c_str());
    const int fd = open(tymczasowy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t zapisane = 0;
    bool ok = true;
    while (ok && zapisane < tresc.size()) {
        const ssize_t n = write(fd, tresc.data() + zapisane, tresc.size() - zapisane);
        ok = n > 0;
        if (ok)
            zapisane += static_cast<std::size_t>(n);
    }
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tymczasowy.c_str(), sciezka.c_str()) != 0) {
        unlink(tymczasowy.c_str());
        return false;
    }
    return true;
}

} // namespace qel
