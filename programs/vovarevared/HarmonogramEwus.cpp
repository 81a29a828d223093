/*
 * Keeps the daily rows ordered by hour and, on each tick, runs the due ones through the callback
 * handed in, then passes the page's remarks to the log file. Whether a row is due rests on its
 * last-run stamp alone, which is set when the row is added and again just before its run. Errors
 * from a run or from the log become timed remarks, so one failing row does not keep later ones
 * from their turn. Two flags guard against nested runs, one held by the tick itself and one set
 * from outside.
 */
#include "HarmonogramEwus.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

[[noreturn]] void BladPliku(const std::string& sciezka, int blad)
{
    throw Error("Nie można zapisać pliku " + sciezka + " : " + std::strerror(blad));
}

void Zapisz(int fd, const std::string& sciezka, const std::string& tekst)
{
    std::size_t zapisano = 0;
    // write may take only part of the text, so the loop goes on from the first byte not yet
    // written; empty text writes nothing.
    while (zapisano < tekst.size()) {
        const ssize_t n = ::write(fd, tekst.data() + zapisano, tekst.size() - zapisano);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first, because close may change errno. The descriptor is closed here before
            // the throw, so callers must not close it again.
            const int blad = errno;
            ::close(fd);
            BladPliku(sciezka, blad);
        }
        zapisano += static_cast<std::size_t>(n);
    }
}

// The rows stay ordered by their hour, a row of the same hour after those before it.
bool WczesniejszaGodzina(const WierszHarmonogramu& a, const WierszHarmonogramu& b)
{
    return TimeOf(a.Godzina) < TimeOf(b.Godzina);
}

} // namespace

std::string UwagaCzasowa(TDateTime czas, const std::string& tekst)
{
    return FormatDateTime("dd-mm-yyyy HH:nn", czas) + " > " + tekst;
}

std::string PeselDoWeryfikacji(const std::string& pesel, std::int64_t ubezpieczyciel, TDateTime dataUrodzenia,
                               TDateTime dzis, const std::string& peselUbezpieczyciela)
{
    const std::string wlasny = Trim(pesel);
    if (!wlasny.empty())
        return wlasny;
    // Dates count in days: an age of 180.4 rounds to 180 and passes, 180.5 rounds to 181 and does
    // not.
    if (ubezpieczyciel > 0 && dataUrodzenia > 0 && std::round(dzis - dataUrodzenia) <= 180)
        return Trim(peselUbezpieczyciela);
    return {};
}

void UwagiDoLogu(const std::string& sciezka, const std::string& uwagi)
{
    std::string tekst = uwagi;
    if (!tekst.empty() && tekst.back() != '\n')
        tekst += '\n';
    // A new file is made for its owner alone; O_EXCL and O_NOFOLLOW never
    // write through a link put in its place.
    int fd = ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        Zapisz(fd, sciezka, tekst);
        if (::close(fd) != 0)
            BladPliku(sciezka, errno);
        return;
    }
    // Only an existing path goes on to the append below; any other failure ends here.
    if (errno != EEXIST)
        BladPliku(sciezka, errno);
    // Read access is needed for the look at the last byte; O_APPEND puts each write at the end of
    // the file.
    fd = ::open(sciezka.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        BladPliku(sciezka, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        BladPliku(sciezka, EINVAL);
    }
    std::string poczatek;
    if (st.st_size > 0) {
        char ostatni = '\n';
        if (::pread(fd, &ostatni, 1, st.st_size - 1) == 1 && ostatni != '\n')
            poczatek = "\n";
    }
    Zapisz(fd, sciezka, poczatek + std::string(62, '-') + "\n" + tekst);
    if (::close(fd) != 0)
        BladPliku(sciezka, errno);
}

bool WierszNalezny(const WierszHarmonogramu& w, TDateTime teraz)
{
    const TDateTime dzis = DateOf(teraz);
    const bool przedDzisiaj = w.OstatnioWykonano <= 0 || DateOf(w.OstatnioWykonano) < dzis;
    return przedDzisiaj && teraz >= dzis + TimeOf(w.Godzina);
}

void HarmonogramEwus::Dodaj(std::optional<int> dzialanie, std::optional<TDateTime> godzina, TDateTime teraz)
{
    if (!dzialanie || *dzialanie < 0 || !godzina)
        throw Error("Brak kompletu danych");
    WierszHarmonogramu w;
    w.Dzialanie = *dzialanie;
    w.Godzina = TimeOf(*godzina);
    // Added at 14:00, a row for 15:00 gets 0 and is due today; one for 13:00 or for 14:00 sharp
    // counts as already run today.
    w.OstatnioWykonano = TimeOf(*godzina) > TimeOf(teraz) ? 0 : teraz;
    wiersze_.insert(std::upper_bound(wiersze_.begin(), wiersze_.end(), w, WczesniejszaGodzina), w);
}

int HarmonogramEwus::Tick(TDateTime teraz, bool niszczenie)
{
    if (niszczenie || !FHRStarted || FHRWorked || FWorking)
        return 0;
    int wykonane = 0;
    for (std::size_t i = 0; i < wiersze_.size(); ++i) {
        if (!WierszNalezny(wiersze_[i], teraz))
            continue;
        // Set before anything that lets window events run; cleared on every path.
        FHRWorked = true;
        struct Koniec {
            bool& flaga;
            ~Koniec() { flaga = false; }
        } koniec{FHRWorked};
        // Stamped before the run, so a row that fails is not tried again on the next tick but
        // waits for tomorrow.
        wiersze_[i].OstatnioWykonano = teraz;
        const int dzialanie = wiersze_[i].Dzialanie;
        try {
            if (!Przebieg)
                throw Error("Funkcja jeszcze niedostępna");
            Przebieg(dzialanie);
        } catch (const std::exception& e) {
            if (DodajUwage)
                DodajUwage(UwagaCzasowa(teraz, e.what()));
        }
        ++wykonane;
        // Read after the run, so the text can include the error remark just added; the running
        // flag stays set until the log is written.
        const std::string uwagi = Uwagi ? Uwagi() : std::string();
        if (!Trim(Log).empty() && !uwagi.empty()) {
            try {
                UwagiDoLogu(Trim(Log), uwagi);
            } catch (const std::exception& e) {
                // The remarks stay on the page with the reason.
                if (DodajUwage)
                    DodajUwage(UwagaCzasowa(teraz, e.what()));
            }
        }
    }
    return wykonane;
}

} // namespace qel
