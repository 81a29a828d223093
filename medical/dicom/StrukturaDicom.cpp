#include "StrukturaDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <set>
#include <vector>

namespace qel {

namespace {

constexpr std::uint64_t kNieokreslona = 0xFFFFFFFFu;
const char* const kZlaStruktura = "nieprawidłowa struktura obiektu DICOM";

// The file read-only in memory; empty when it cannot be opened.
class MapaPliku {
public:
    explicit MapaPliku(const std::string& plik)
    {
        fd_ = ::open(plik.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size <= 0)
            return;
        rozmiar_ = static_cast<std::size_t>(st.st_size);
        void* p = ::mmap(nullptr, rozmiar_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (p == MAP_FAILED) {
            rozmiar_ = 0;
            return;
        }
        dane_ = static_cast<const unsigned char*>(p);
    }
    ~MapaPliku()
    {
        if (dane_ != nullptr)
            ::munmap(const_cast<unsigned char*>(dane_), rozmiar_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    MapaPliku(const MapaPliku&) = delete;
    MapaPliku& operator=(const MapaPliku&) = delete;
    const unsigned char* Dane() const { return dane_; }
    std::size_t Rozmiar() const { return dane_ != nullptr ? rozmiar_ : 0; }

private:
    int fd_ = -1;
    const unsigned char* dane_ = nullptr;
    std::size_t rozmiar_ = 0;
};

// A byte stream read forward: the bytes at hand, and moving past them.
class Zrodlo {
public:
    virtual ~Zrodlo() = default;
    // n bytes from the current position, or null when the stream ends sooner.
    virtual const unsigned char* Zapewnij(std::size_t n) = 0;
    virtual void Przesun(std::size_t n) = 0;
    bool Czytaj(unsigned char* bufor, std::size_t n)
    {
        const unsigned char* p = Zapewnij(n);
        if (p == nullptr)
            return false;
        std::memcpy(bufor, p, n);
        Przesun(n);
        return true;
    }
    bool Pomin(std::uint64_t n)
    {
        while (n > 0) {
            const std::size_t krok = static_cast<std::size_t>(std::min<std::uint64_t>(n, 1u << 16));
            if (!PominCzesc(krok))
                return false;
            n -= krok;
        }
        return true;
    }
    std::uint64_t Pozycja() const { return pozycja_; }

protected:
    virtual bool PominCzesc(std::size_t n)
    {
        if (Zapewnij(n) == nullptr)
            return false;
        Przesun(n);
        return true;
    }
    std::uint64_t pozycja_ = 0;
};

class ZrodloPamieci : public Zrodlo {
public:
    ZrodloPamieci(const unsigned char* dane, std::size_t rozmiar) : dane_(dane), rozmiar_(rozmiar) {}
    const unsigned char* Zapewnij(std::size_t n) override
    {
        return rozmiar_ - i_ >= n ? dane_ + i_ : nullptr;
    }
    void Przesun(std::size_t n) override
    {
        i_ += n;
        pozycja_ += n;
    }

private:
    const unsigned char* dane_;
    std::size_t rozmiar_;
    std::size_t i_ = 0;
};

// The deflated transfer syntaxes: the data set is one raw deflate stream.
class ZrodloDeflate : public Zrodlo {
public:
    ZrodloDeflate(const unsigned char* dane, std::size_t rozmiar)
    {
        std::memset(&z_, 0, sizeof z_);
        ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
        z_.next_in = const_cast<Bytef*>(dane);
        z_.avail_in = static_cast<uInt>(std::min<std::size_t>(rozmiar, 0x7FFFFFFF));
    }
    ~ZrodloDeflate() override
    {
        if (ok_)
            inflateEnd(&z_);
    }
    ZrodloDeflate(const ZrodloDeflate&) = delete;
    ZrodloDeflate& operator=(const ZrodloDeflate&) = delete;

    const unsigned char* Zapewnij(std::size_t n) override
    {
        if (bufor_.size() - i_ < n) {
            bufor_.erase(bufor_.begin(), bufor_.begin() + static_cast<std::ptrdiff_t>(i_));
            i_ = 0;
            while (bufor_.size() < n && ok_ && !koniec_) {
                unsigned char wyjscie[1 << 16];
                z_.next_out = wyjscie;
                z_.avail_out = sizeof wyjscie;
                const int r = inflate(&z_, Z_NO_FLUSH);
                bufor_.insert(bufor_.end(), wyjscie, wyjscie + (sizeof wyjscie - z_.avail_out));
                if (r == Z_STREAM_END || (r != Z_OK) || (z_.avail_in == 0 && z_.avail_out != 0))
                    koniec_ = true;
            }
            if (bufor_.size() < n)
                return nullptr;
        }
        return bufor_.data() + i_;
    }
    void Przesun(std::size_t n) override
    {
        i_ += n;
        pozycja_ += n;
    }

private:
    z_stream z_;
    bool ok_ = false;
    bool koniec_ = false;
    std::vector<unsigned char> bufor_;
    std::size_t i_ = 0;
};

std::uint16_t U16(const unsigned char* b, bool be)
{
    return be ? static_cast<std::uint16_t>((b[0] << 8) | b[1]) : static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t U32(const unsigned char* b, bool be)
{
    return be ? (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]
              : std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

// Value representations written with a 4-byte length after two reserved bytes.
bool DlugaDlugosc(const std::string& vr)
{
    static const std::set<std::string> vr4 = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"};
    return vr4.count(vr) > 0;
}

bool KrotkaDlugosc(const std::string& vr)
{
    static const std::set<std::string> vr2 = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO",
                                              "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};
    return vr2.count(vr) > 0;
}

// Walks the data set; the nesting lives in a vector, never on the stack.
std::string Skanuj(Zrodlo& z, bool niejawny, bool be, const LimityStrukturyDicom& limity)
{
    enum class Rodzaj { Sekwencja, Element, Fragmenty };
    struct Poziom {
        Rodzaj rodzaj;
        std::uint64_t koniec;   // kNieokreslona: up to its delimiter
        bool niejawny;
        bool be;
    };
    std::vector<Poziom> stos;
    int sekwencje = 0;
    std::uint64_t pozycje = 0;
    std::uint64_t elementy = 0;
    auto pozycja = [&]() -> std::string {
        if (++pozycje > limity.Pozycje)
            return "obiekt DICOM zawiera więcej niż " + std::to_string(limity.Pozycje) + " pozycji sekwencji";
        return {};
    };
    auto zdejmij = [&] {
        if (stos.back().rodzaj == Rodzaj::Sekwencja)
            --sekwencje;
        stos.pop_back();
    };
    for (;;) {
        while (!stos.empty() && stos.back().koniec != kNieokreslona && z.Pozycja() >= stos.back().koniec)
            zdejmij();
        const bool imp = stos.empty() ? niejawny : stos.back().niejawny;
        const bool bigEndian = stos.empty() ? be : stos.back().be;
        unsigned char t[4];
        // The end of the stream, or a cut-off one: the toolkit reports that.
        if (!z.Czytaj(t, 4))
            return {};
        const std::uint16_t grupa = U16(t, bigEndian);
        const std::uint16_t element = U16(t + 2, bigEndian);
        if (grupa == 0xFFFE) {
            unsigned char l[4];
            if (!z.Czytaj(l, 4))
                return {};
            const std::uint64_t dlugosc = U32(l, bigEndian);
            if (element == 0xE000) {
                if (stos.empty() || stos.back().rodzaj == Rodzaj::Element)
                    return kZlaStruktura;
                if (std::string powod = pozycja(); !powod.empty())
                    return powod;
                if (stos.back().rodzaj == Rodzaj::Fragmenty) {
                    if (dlugosc == kNieokreslona)
                        return kZlaStruktura;
                    if (!z.Pomin(dlugosc))
                        return {};
                    continue;
                }
                stos.push_back({Rodzaj::Element, dlugosc == kNieokreslona ? kNieokreslona : z.Pozycja() + dlugosc,
                                imp, bigEndian});
            } else if (element == 0xE00D) {
                if (!stos.empty() && stos.back().rodzaj == Rodzaj::Element)
                    zdejmij();
            } else if (element == 0xE0DD) {
                if (!stos.empty() && stos.back().rodzaj == Rodzaj::Element)
                    zdejmij();
                if (!stos.empty())
                    zdejmij();
            } else if (dlugosc != kNieokreslona && !z.Pomin(dlugosc)) {
                return {};
            }
            continue;
        }
        if (++elementy > limity.Elementy)
            return "obiekt DICOM zawiera więcej niż " + std::to_string(limity.Elementy) + " elementów danych";
        std::uint64_t dlugosc = 0;
        bool sekwencja = false;
        bool fragmenty = false;
        bool zawartoscNiejawna = imp;
        bool zawartoscBe = bigEndian;
        if (!imp) {
            unsigned char v[2];
            if (!z.Czytaj(v, 2))
                return {};
            const std::string vr(reinterpret_cast<const char*>(v), 2);
            unsigned char l[4];
            if (DlugaDlugosc(vr)) {
                if (!z.Czytaj(l, 2) || !z.Czytaj(l, 4))
                    return {};
                dlugosc = U32(l, bigEndian);
            } else if (KrotkaDlugosc(vr)) {
                if (!z.Czytaj(l, 2))
                    return {};
                dlugosc = U16(l, bigEndian);
            } else {
                return kZlaStruktura;
            }
            if (vr == "SQ") {
                sekwencja = true;
            } else if (vr == "UN" && dlugosc == kNieokreslona) {
                // The toolkit reads it as a sequence in implicit little endian.
                sekwencja = true;
                zawartoscNiejawna = true;
                zawartoscBe = false;
            } else if (dlugosc == kNieokreslona) {
                if (vr != "OB" && vr != "OW")
                    return kZlaStruktura;
                fragmenty = true;
            }
        } else {
            unsigned char l[4];
            if (!z.Czytaj(l, 4))
                return {};
            dlugosc = U32(l, bigEndian);
            if (dlugosc == kNieokreslona) {
                if (grupa == 0x7FE0 && element == 0x0010)
                    fragmenty = true;
                else
                    sekwencja = true;
            } else if (DcmTag(grupa, element).getEVR() == EVR_SQ) {
                sekwencja = true;
            } else if ((grupa & 1) != 0 && dlugosc >= 8) {
                // A private sequence the toolkit may know by its creator: its
                // value opens with an item.
                const unsigned char* p = z.Zapewnij(4);
                sekwencja = p != nullptr && U16(p, bigEndian) == 0xFFFE && U16(p + 2, bigEndian) == 0xE000;
            }
        }
        if (sekwencja) {
            if (++sekwencje > limity.Zagniezdzenie)
                return "obiekt DICOM zagnieżdżony głębiej niż " + std::to_string(limity.Zagniezdzenie) +
                       " poziomów sekwencji";
            stos.push_back({Rodzaj::Sekwencja, dlugosc == kNieokreslona ? kNieokreslona : z.Pozycja() + dlugosc,
                            zawartoscNiejawna, zawartoscBe});
        } else if (fragmenty) {
            stos.push_back({Rodzaj::Fragmenty, kNieokreslona, imp, bigEndian});
        } else if (!z.Pomin(dlugosc)) {
            return {};
        }
    }
}

std::string SkanujZbior(const unsigned char* dane, std::size_t rozmiar, const DcmXfer& skladnia,
                        const LimityStrukturyDicom& limit)
{
    const bool niejawny = !skladnia.isExplicitVR();
    const bool be = skladnia.getByteOrder() == EBO_BigEndian;
    if (skladnia.getStreamCompression() != ESC_none) {
        ZrodloDeflate z(dane, rozmiar);
        return Skanuj(z, niejawny, be, limit);
    }
    ZrodloPamieci z(dane, rozmiar);
    return Skanuj(z, niejawny, be, limit);
}

} // namespace

std::string SprawdzStruktureZbioru(const std::string& plik, const std::string& transferSyntax,
                                   const LimityStrukturyDicom& limity)
{
    MapaPliku mapa(plik);
    if (mapa.Rozmiar() == 0)
        return {};
    const DcmXfer skladnia(transferSyntax.c_str());
    if (skladnia.getXfer() == EXS_Unknown)
        return {};
    return SkanujZbior(mapa.Dane(), mapa.Rozmiar(), skladnia, limity);
}

std::string SprawdzStruktureDicom(const std::string& plik, const LimityStrukturyDicom& limity)
{
    MapaPliku mapa(plik);
    const unsigned char* d = mapa.Dane();
    const std::size_t n = mapa.Rozmiar();
    if (n < 8)
        return {};
    std::size_t start = 0;
    if (n >= 132 && std::memcmp(d + 128, "DICM", 4) == 0)
        start = 132;
    if (start > 0 || U16(d, false) == 0x0002) {
        // The meta header: explicit VR little endian, group 0002 only; it
        // names the encoding of the data set after it.
        std::string uid;
        std::size_t i = start;
        while (i + 8 <= n && U16(d + i, false) == 0x0002) {
            const std::uint16_t element = U16(d + i + 2, false);
            const std::string vr(reinterpret_cast<const char*>(d + i + 4), 2);
            std::uint64_t dlugosc = 0;
            if (DlugaDlugosc(vr)) {
                if (i + 12 > n)
                    return {};
                dlugosc = U32(d + i + 8, false);
                i += 12;
            } else {
                dlugosc = U16(d + i + 6, false);
                i += 8;
            }
            if (dlugosc == kNieokreslona)
                return kZlaStruktura;
            if (dlugosc > n - i)
                return {};
            if (element == 0x0010)
                uid.assign(reinterpret_cast<const char*>(d + i), static_cast<std::size_t>(dlugosc));
            i += static_cast<std::size_t>(dlugosc);
        }
        while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' '))
            uid.pop_back();
        DcmXfer skladnia(uid.c_str());
        if (skladnia.getXfer() == EXS_Unknown)
            skladnia = DcmXfer(EXS_LittleEndianExplicit);
        return SkanujZbior(d + i, n - i, skladnia, limity);
    }
    // A bare data set: explicit when a value representation follows the
    // first tag, big endian when its group reads so.
    const bool jawny = std::isupper(d[4]) && std::isupper(d[5]);
    const bool be = d[0] == 0 && d[1] != 0;
    const DcmXfer skladnia(jawny ? (be ? EXS_BigEndianExplicit : EXS_LittleEndianExplicit) : EXS_LittleEndianImplicit);
    return SkanujZbior(d, n, skladnia, limity);
}

} // namespace qel
