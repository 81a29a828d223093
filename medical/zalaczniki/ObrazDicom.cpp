/*
 * Loads a DICOM file, compares the picture its header declares with the data present, and gives
 * out rendered frames, the header text and an embedded PDF. Wczytaj comes first and fills the
 * shared state: plik_ is the parsed file, obraz_ the one frame decoded from it. Renderuj has Ramka
 * swap obraz_ for the wanted frame, then scales it, applies the window and copies the pixels.
 * Atrybuty and ZapiszPdf need only plik_, so they also work for a PDF and for a file whose picture
 * was refused after loading.
 */
#include "ObrazDicom.h"

#include "StrukturaDicom.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <streambuf>

namespace qel {

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this file and JestPdf would not link elsewhere.
const char* const kKlasaZakodowanegoPdf = "1.2.840.10008.5.1.4.1.1.104.1";

namespace {

// The decoders of compressed pixel data, registered once for the process.
void Dekodery()
{
    static std::once_flag raz;
    // The codec list is global to the toolkit, so call_once keeps several objects, also on
    // different threads, from registering twice.
    std::call_once(raz, [] {
        DJDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    });
}

// Frames decoded one at a time, read from the file when asked.
constexpr unsigned long kFlagiObrazu = CIF_UsePartialAccessToPixelData;

std::string Rozmiar(unsigned long szerokosc, unsigned long wysokosc, unsigned long long ramki)
{
    return std::to_string(szerokosc) + " x " + std::to_string(wysokosc) + ", ramek: " + std::to_string(ramki);
}

// What the header declares against what the file holds; empty when the
// picture may be decoded. `ramki` is the number of frames declared.
std::string SprawdzDeklaracje(DcmDataset& dane, unsigned long long& ramki)
{
    Uint16 wiersze = 0, kolumny = 0, probki = 1, bity = 0;
    dane.findAndGetUint16(DCM_Rows, wiersze);
    dane.findAndGetUint16(DCM_Columns, kolumny);
    // A missing or zero sample count is taken as one, which keeps the frame size below from
    // becoming zero.
    if (dane.findAndGetUint16(DCM_SamplesPerPixel, probki).bad() || probki == 0)
        probki = 1;
    dane.findAndGetUint16(DCM_BitsAllocated, bity);
    ramki = 1;
    OFString tekst;
    if (dane.findAndGetOFString(DCM_NumberOfFrames, tekst).good() && !tekst.empty()) {
        // Text that is no number, zero or a negative count gives one frame; "12" gives 12.
        const long long n = std::strtoll(tekst.c_str(), nullptr, 10);
        ramki = n > 1 ? static_cast<unsigned long long>(n) : 1;
    }
    DcmElement* element = nullptr;
    if (dane.findAndGetElement(DCM_PixelData, element).bad() || element == nullptr || wiersze == 0 || kolumny == 0)
        return {};   // no picture: the toolkit says so
    // Bytes of one frame, rounded up: 512 x 512 with 1 sample of 16 bits gives 524288, and 10 x 10
    // with 1 bit gives 13. The product of four 16-bit values still fits in 64 bits, so a
    // hostile-looking header cannot wrap it to a small number.
    const unsigned long long klatka =
        (static_cast<unsigned long long>(wiersze) * kolumny * probki * std::max<Uint16>(bity, 1) + 7) / 8;
    const std::string opis = "Obraz zadeklarowany w nagłówku (" + Rozmiar(kolumny, wiersze, ramki) + ")";
    const E_TransferSyntax skladnia = dane.getOriginalXfer();
    auto* piksele = dynamic_cast<DcmPixelData*>(element);
    if (piksele != nullptr && skladnia != EXS_Unknown && DcmXfer(skladnia).isEncapsulated()) {
        // Compressed: every frame has at least one fragment of its own, and
        // a frame decodes to a bounded size.
        DcmPixelSequence* sekwencja = nullptr;
        unsigned long fragmenty = 0;
        // The first item of the sequence is the offset table and not picture data, hence the minus
        // one: 11 items mean 10 fragments.
        if (piksele->getEncapsulatedRepresentation(skladnia, nullptr, sekwencja).good() && sekwencja != nullptr)
            fragmenty = sekwencja->card() > 0 ? sekwencja->card() - 1 : 0;
        // Checked before decoding, as the compressed length says nothing of the decoded size.
        // 20000 x 20000 with one 8-bit sample is 400000000 bytes, above the limit of 268435456.
        if (klatka > kMaxRozmiarKlatki)
            return opis + " przekracza największy obsługiwany rozmiar klatki";
        // With no fragments counted, a single frame still passes here and the decoder reports what
        // is wrong with it.
        if (ramki > std::max<unsigned long>(fragmenty, 1))
            return opis + " ma więcej ramek niż danych obrazu w pliku";
        return {};
    }
    // Native: the pixel data holds every frame, or the header lies.
    const unsigned long long dlugosc = element->getLength(skladnia == EXS_Unknown ? EXS_LittleEndianExplicit : skladnia);
    // Dividing the length avoids the overflow that multiplying frames by frame size could bring.
    // With 1048576 bytes of data and frames of 524288, two frames pass and three are refused.
    if (klatka == 0 || ramki > dlugosc / klatka)
        return opis + " przekracza dane obrazu w pliku";
    return {};
}

// An output stream that keeps at most `limit` bytes and then fails, so that
// the rest of a long print costs nothing.
class BuforZLimitem : public std::streambuf {
public:
    BuforZLimitem(std::string& cel, std::size_t limit) : cel_(cel), limit_(limit) {}
    bool Obciety() const { return obciety_; }

protected:
    // No put area is set, so each single character arrives here, while longer runs go through
    // xsputn. Returning eof makes the stream set its bad state, after which later formatted output
    // is skipped.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (cel_.size() >= limit_) {
            obciety_ = true;
            return traits_type::eof();
        }
        cel_.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        // The inner min keeps the unsigned subtraction from wrapping. With a limit of 10 and 8
        // bytes held, a write of 5 keeps 2, sets obciety_ and returns the short count, which the
        // stream treats as a failure.
        const std::size_t miejsce = limit_ - std::min(limit_, cel_.size());
        const std::size_t ile = std::min<std::size_t>(miejsce, static_cast<std::size_t>(n));
        cel_.append(s, ile);
        if (ile < static_cast<std::size_t>(n))
            obciety_ = true;
        return static_cast<std::streamsize>(ile);
    }

private:
    std::string& cel_;
    std::size_t limit_;
    bool obciety_ = false;
};

} // namespace

ObrazDicom::ObrazDicom() = default;
ObrazDicom::~ObrazDicom() = default;

bool ObrazDicom::Wczytaj(const std::string& plik)
{
    // The image goes before the file because it was built on the file's data set. The member order
    // in the class gives the same sequence on destruction.
    obraz_.reset();
    plik_.reset();
    klasa_.clear();
    blad_.clear();
    szerokosc_ = wysokosc_ = ramek_ = 0;
    ramkaObrazu_ = 0;
    szerokoscOkna_ = poziomOkna_ = odstepWierszy_ = odstepKolumn_ = 0;
    // An empty path only clears the object: the result is false and Blad() stays empty.
    if (plik.empty())
        return false;
    try {
        Dekodery();
        // Runs before loadFile, so that a file over the structure limits is turned away before the
        // toolkit builds its object tree.
        const std::string struktura = SprawdzStruktureDicom(plik);
        if (!struktura.empty()) {
            blad_ = struktura;
            return false;
        }
        plik_ = std::make_unique<DcmFileFormat>();
        OFCondition c = plik_->loadFile(plik.c_str());
        if (c.bad()) {
            blad_ = c.text();
            plik_.reset();
            return false;
        }
        DcmDataset* dane = plik_->getDataset();
        OFString klasa;
        dane->findAndGetOFString(DCM_SOPClassUID, klasa);
        klasa_ = klasa.c_str();
        Float64 odstep = 0;
        if (dane->findAndGetFloat64(DCM_PixelSpacing, odstep, 0).good())
            odstepWierszy_ = odstep;
        // The element holds two values, the row spacing at index 0 and the column spacing at index
        // 1; each one that cannot be read stays 0.
        if (dane->findAndGetFloat64(DCM_PixelSpacing, odstep, 1).good())
            odstepKolumn_ = odstep;
        // A PDF counts as loaded although obraz_ stays null, so the sizes and the frame count are
        // 0 and Renderuj returns an empty frame.
        if (JestPdf())
            return true;
        unsigned long long ramki = 1;
        blad_ = SprawdzDeklaracje(*dane, ramki);
        // plik_ is kept here and after a decoder error below, so the header can still be shown
        // beside the reason.
        if (!blad_.empty())
            return false;
        // Decodes frame 0 alone, which matches the ramkaObrazu_ set to 0 above.
        auto obraz = std::make_unique<DicomImage>(plik_.get(), dane->getOriginalXfer(), kFlagiObrazu, 0, 1);
        if (obraz->getStatus() != EIS_Normal) {
            blad_ = DicomImage::getString(obraz->getStatus());
            return false;
        }
        if (obraz->isMonochrome()) {
            double poziom = 0, szerokosc = 0;
            // The first window stored in the file wins if its width is at least 1. Otherwise the
            // window spans the values of the first frame: 0 to 255 gives width 256 and level 128.
            if (obraz->getWindowCount() > 0 && obraz->setWindow(0) && obraz->getWindow(poziom, szerokosc) &&
                szerokosc >= 1) {
                poziomOkna_ = poziom;
                szerokoscOkna_ = szerokosc;
            } else {
                double min = 0, max = 0;
                obraz->getMinMaxValues(min, max);
                szerokoscOkna_ = max - min + 1;
                poziomOkna_ = min + szerokoscOkna_ / 2;
            }
        }
        szerokosc_ = static_cast<int>(obraz->getWidth());
        wysokosc_ = static_cast<int>(obraz->getHeight());
        // At least one frame, but no more than the count checked against the pixel data, since
        // Renderuj takes this as its upper bound.
        ramek_ = static_cast<int>(std::min<unsigned long long>(std::max<unsigned long>(obraz->getNumberOfFrames(), 1),
                                                                ramki));
        // Set last, so the size getters report 0 until the whole load has succeeded.
        obraz_ = std::move(obraz);
        return true;
    } catch (const std::bad_alloc&) {
        blad_ = "Brak pamięci na obraz DICOM";
    } catch (const std::exception& e) {
        blad_ = e.what();
    }
    obraz_.reset();
    plik_.reset();
    szerokosc_ = wysokosc_ = ramek_ = 0;
    return false;
}

int ObrazDicom::Szerokosc() const { return obraz_ ? szerokosc_ : 0; }
int ObrazDicom::Wysokosc() const { return obraz_ ? wysokosc_ : 0; }
int ObrazDicom::LiczbaRamek() const { return obraz_ ? ramek_ : 0; }

// Makes obraz_ hold the given frame. Although const, it replaces mutable members, so calls on one
// object must not overlap between threads.
bool ObrazDicom::Ramka(int ramka) const
{
    if (ramka == ramkaObrazu_ && obraz_)
        return true;
    try {
        auto obraz = std::make_unique<DicomImage>(plik_.get(), plik_->getDataset()->getOriginalXfer(), kFlagiObrazu,
                                                  static_cast<unsigned long>(ramka), 1);
        if (obraz->getStatus() != EIS_Normal)
            return false;
        // The old frame is replaced only once the new one has decoded; after a failure obraz_ and
        // ramkaObrazu_ still agree.
        obraz_ = std::move(obraz);
        ramkaObrazu_ = ramka;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

KlatkaDicom ObrazDicom::Renderuj(int ramka, double poziom, double szerokosc) const
{
    KlatkaDicom k;
    if (!obraz_ || ramka < 0 || ramka >= LiczbaRamek() || !Ramka(ramka))
        return k;
    try {
        DicomImage* zrodlo = obraz_.get();
        std::unique_ptr<DicomImage> pomniejszony;
        const int bok = std::max(szerokosc_, wysokosc_);
        // The longer side is brought down to the limit: 8192 x 2048 has the scale 0.5 and becomes
        // 4096 x 1024. The lower bound of 1 matters for narrow strips, where 40960 x 3 would round
        // to a height of 0.
        if (bok > kMaxBokKlatki) {
            const double skala = static_cast<double>(kMaxBokKlatki) / bok;
            const auto w = static_cast<unsigned long>(std::max(1L, std::lround(szerokosc_ * skala)));
            const auto h = static_cast<unsigned long>(std::max(1L, std::lround(wysokosc_ * skala)));
            pomniejszony.reset(obraz_->createScaledImage(w, h, 1, 0));
            if (!pomniejszony || pomniejszony->getStatus() != EIS_Normal)
                return k;
            zrodlo = pomniejszony.get();
        }
        // The window has to be set on the image that is output, and before the pixels are fetched,
        // as it decides how values map to grey.
        if (zrodlo->isMonochrome())
            zrodlo->setWindow(poziom, szerokosc < 1 ? 1 : szerokosc);
        k.Szerokosc = static_cast<int>(zrodlo->getWidth());
        k.Wysokosc = static_cast<int>(zrodlo->getHeight());
        k.Kolor = !zrodlo->isMonochrome();
        k.Skala = szerokosc_ > 0 ? static_cast<double>(k.Szerokosc) / szerokosc_ : 1.0;
        const unsigned long rozmiar = zrodlo->getOutputDataSize(8);
        k.Piksele.resize(rozmiar);
        // The frame argument is 0 whatever `ramka` was, because the image holds just that one
        // decoded frame. The last 0 asks for interleaved colour, the RGB triples KlatkaDicom
        // promises. On failure the sizes already filled in are dropped too.
        if (rozmiar == 0 || !zrodlo->getOutputData(k.Piksele.data(), rozmiar, 8, 0, 0))
            k = KlatkaDicom{};
    } catch (const std::exception&) {
        k = KlatkaDicom{};
    }
    return k;
}

std::string ObrazDicom::Atrybuty() const
{
    if (!plik_)
        return {};
    std::string tekst;
    BuforZLimitem bufor(tekst, kMaxDlugoscAtrybutow);
    std::ostream out(&bufor);
    plik_->print(out, DCMTypes::PF_shortenLongTagValues);
    if (bufor.Obciety()) {
        // Cuts back to the last full line, so no half-printed element is shown before the closing
        // note.
        const auto koniecLinii = tekst.rfind('\n');
        if (koniecLinii != std::string::npos)
            tekst.resize(koniecLinii + 1);
        tekst += "... (nagłówek dłuższy niż " + std::to_string(kMaxDlugoscAtrybutow / 1024) + " KB obcięto)\n";
    }
    return tekst;
}

bool ObrazDicom::ZapiszPdf(const std::string& plik) const
{
    if (!plik_)
        return false;
    const Uint8* dane = nullptr;
    unsigned long dlugosc = 0;
    // The pointer refers to memory owned by the data set and must not be freed. The target is
    // opened only after the document is found, so a file without one leaves an existing target
    // untouched.
    if (plik_->getDataset()->findAndGetUint8Array(DCM_EncapsulatedDocument, dane, &dlugosc).bad() || !dane)
        return false;
    // The element is padded to an even length after the document.
    std::ofstream out(plik, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(dane), static_cast<std::streamsize>(dlugosc));
    return static_cast<bool>(out);
}

} // namespace qel
