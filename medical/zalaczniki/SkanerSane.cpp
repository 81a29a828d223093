/*
 * Scans pages through the SANE library and turns them into unpadded 8-bit grey or RGB rows. Zrodla
 * starts the library on first use and remembers the device names; Skanuj takes an index into that
 * list, so Zrodla has to be called first. For each page Skanuj starts a frame, CzytajStrone reads
 * and converts it, and the callback receives it before the next sheet is started. The stop flag is
 * polled between pages and between reads, and a page cut short by it is dropped.
 */
#include "Skaner.h"

#include "QelErrors.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <mutex>

namespace qel {

namespace {

const char* const kBladBiblioteki = "Błąd ładowania biblioteki obsługi skanowania";

std::string Powod(SANE_Status status) { return sane_strstatus(status); }

// One device open for a scan, closed on every way out.
class Urzadzenie {
public:
    explicit Urzadzenie(const std::string& nazwa)
    {
        // If opening fails the constructor throws and the destructor does not run, so an unopened
        // handle is never closed.
        const SANE_Status s = sane_open(nazwa.c_str(), &uchwyt_);
        if (s != SANE_STATUS_GOOD)
            throw Error("Błąd skanera " + nazwa + " : " + Powod(s));
    }
    ~Urzadzenie()
    {
        // Ends a scan still in progress, for instance after a stop or an exception from the page
        // callback, before the handle is closed.
        sane_cancel(uchwyt_);
        sane_close(uchwyt_);
    }
    Urzadzenie(const Urzadzenie&) = delete;
    Urzadzenie& operator=(const Urzadzenie&) = delete;
    SANE_Handle Uchwyt() const { return uchwyt_; }

private:
    SANE_Handle uchwyt_ = nullptr;
};

// A single-pass page of 8-bit grey or RGB samples; 1-bit line art is
// spread to grey, 16-bit samples keep their high byte.
bool CzytajStrone(SANE_Handle h, StronaSkanu& strona, const std::atomic<bool>& przerwij)
{
    SANE_Parameters p{};
    SANE_Status s = sane_get_parameters(h, &p);
    if (s != SANE_STATUS_GOOD)
        throw Error("Błąd skanera : " + Powod(s));
    // Devices that send red, green and blue as separate passes are refused, as one read loop here
    // yields one whole page.
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB)
        throw Error("Skaner przekazuje obraz w nieobsługiwanym układzie");
    std::vector<unsigned char> surowe;
    // The line count can be unknown before the scan, given as -1, so it only reserves memory; the
    // real height comes from the bytes read.
    if (p.lines > 0)
        surowe.reserve(static_cast<std::size_t>(p.bytes_per_line) * static_cast<std::size_t>(p.lines));
    std::vector<unsigned char> bufor(64 * 1024);
    for (;;) {
        // Looked at once per block, so a stop takes effect after the current sane_read returns.
        if (przerwij)
            return false;
        SANE_Int n = 0;
        s = sane_read(h, bufor.data(), static_cast<SANE_Int>(bufor.size()), &n);
        if (s == SANE_STATUS_EOF)
            break;
        if (s == SANE_STATUS_CANCELLED)
            return false;
        if (s != SANE_STATUS_GOOD)
            throw Error("Błąd skanera : " + Powod(s));
        // A read may deliver fewer bytes than the buffer holds, so only the first n are taken.
        surowe.insert(surowe.end(), bufor.begin(), bufor.begin() + n);
    }
    const int kanaly = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Only complete rows count: 1050 bytes at 100 per line give 10 rows, and the last 50 bytes are
    // left out.
    const int wiersze = static_cast<int>(surowe.size() / static_cast<std::size_t>(p.bytes_per_line));
    strona.Szerokosc = p.pixels_per_line;
    strona.Wysokosc = wiersze;
    strona.Kolor = kanaly == 3;
    strona.Piksele.resize(static_cast<std::size_t>(wiersze) * p.pixels_per_line * kanaly);
    for (int y = 0; y < wiersze; ++y) {
        // Source rows step by bytes_per_line, which may include padding, while target rows step by
        // the pixel width alone. Using one step for both would slant the picture.
        const unsigned char* wiersz = surowe.data() + static_cast<std::size_t>(y) * p.bytes_per_line;
        unsigned char* cel = strona.Piksele.data() + static_cast<std::size_t>(y) * p.pixels_per_line * kanaly;
        for (int x = 0; x < p.pixels_per_line * kanaly; ++x) {
            // In line art the leftmost pixel is the highest bit: x = 10 reads byte 1 with the mask
            // 0x20, and a set bit becomes 0, a clear one 255.
            if (p.depth == 8)
                cel[x] = wiersz[x];
            else if (p.depth == 16)
                cel[x] = wiersz[2 * x + 1];
            else   // 1 bit: set is black
                cel[x] = (wiersz[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
        }
    }
    return true;
}

class SkanerSane : public Skaner {
public:
    ~SkanerSane() override
    {
        // sane_exit is called only after a successful sane_init. Devices are closed by then, as
        // each lives only inside Skanuj.
        if (zaladowany_)
            sane_exit();
    }

    std::vector<std::string> Zrodla() override
    {
        Zaladuj();
        const SANE_Device** lista = nullptr;
        // SANE_TRUE asks for devices attached to this machine only. The list belongs to the
        // library, so the names are copied.
        const SANE_Status s = sane_get_devices(&lista, SANE_TRUE);
        if (s != SANE_STATUS_GOOD)
            throw Error(std::string(kBladBiblioteki) + " : " + Powod(s));
        nazwy_.clear();
        std::vector<std::string> opisy;
        for (int i = 0; lista && lista[i]; ++i) {
            nazwy_.emplace_back(lista[i]->name);
            std::string opis = lista[i]->vendor ? lista[i]->vendor : "";
            if (lista[i]->model && *lista[i]->model)
                opis += (opis.empty() ? "" : " ") + std::string(lista[i]->model);
            // The shown text and nazwy_ grow together, so a position in the returned list is the
            // index Skanuj expects. Maker "A", model "B" and name "test:0" give "A B (test:0)";
            // with neither maker nor model the bare name is shown.
            opisy.push_back(opis.empty() ? nazwy_.back() : opis + " (" + nazwy_.back() + ")");
        }
        return opisy;
    }

    void Skanuj(int zrodlo, const std::function<void(StronaSkanu&&)>& strona,
                const std::atomic<bool>& przerwij) override
    {
        // Also raised when Zrodla has not been called yet, since the list is then empty.
        if (zrodlo < 0 || zrodlo >= static_cast<int>(nazwy_.size()))
            throw Error("Brak wybranego urządzenia skanującego");
        Urzadzenie u(nazwy_[static_cast<std::size_t>(zrodlo)]);
        for (;;) {
            if (przerwij)
                return;
            const SANE_Status s = sane_start(u.Uchwyt());
            // A feeder without sheets ends the scan; a flatbed gives one page.
            if (s == SANE_STATUS_NO_DOCS || s == SANE_STATUS_CANCELLED)
                return;
            if (s != SANE_STATUS_GOOD)
                throw Error("Błąd skanera : " + Powod(s));
            StronaSkanu st;
            if (!CzytajStrone(u.Uchwyt(), st, przerwij))
                return;
            strona(std::move(st));
            // Without this test a flatbed would scan the same sheet again and again, as it does
            // not run out of documents.
            if (!Podajnik(u.Uchwyt()))
                return;
        }
    }

private:
    void Zaladuj()
    {
        if (zaladowany_)
            return;
        SANE_Int wersja = 0;
        const SANE_Status s = sane_init(&wersja, nullptr);
        if (s != SANE_STATUS_GOOD)
            throw Error(kBladBiblioteki);
        // Set only on success, so after a failed start the next call tries again.
        zaladowany_ = true;
    }

    // Whether the device's source option names a document feeder.
    static bool Podajnik(SANE_Handle h)
    {
        // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks
        // the end.
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
            if (!d)
                return false;
            if (!d->name || std::strcmp(d->name, SANE_NAME_SCAN_SOURCE) != 0 || d->type != SANE_TYPE_STRING)
                continue;
            // One byte more than the option's size keeps the text terminated even if the device
            // fills the whole field.
            std::vector<char> wartosc(static_cast<std::size_t>(d->size) + 1, '\0');
            // An unreadable source counts as no feeder, so the scan ends after one page.
            if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, wartosc.data(), nullptr) != SANE_STATUS_GOOD)
                return false;
            const std::string zrodlo(wartosc.data());
            return zrodlo.find("ADF") != std::string::npos || zrodlo.find("Feeder") != std::string::npos ||
                   zrodlo.find("feeder") != std::string::npos;
        }
    }

    bool zaladowany_ = false;
    std::vector<std::string> nazwy_;
};

} // namespace

std::unique_ptr<Skaner> NowySkanerSane() { return std::make_unique<SkanerSane>(); }

std::function<std::unique_ptr<Skaner>()>& FabrykaSkanera()
{
    // Returned by reference, so assigning to the result changes the factory for the whole process;
    // scanners already created are not affected.
    static std::function<std::unique_ptr<Skaner>()> fabryka = &NowySkanerSane;
    return fabryka;
}

} // namespace qel
