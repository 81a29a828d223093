#pragma once
// A DICOM file read for display: its SOP class, frames and window, each
// frame rendered to 8-bit grey or RGB pixels, the header as text and the
// document an encapsulated PDF carries.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class DicomImage;
class DcmFileFormat;

namespace qel {

extern const char* const kKlasaZakodowanegoPdf;   // "1.2.840.10008.5.1.4.1.1.104.1"

// A rendered frame is never larger than this on its longer side: more than
// any screen shows of it at once; a larger picture is scaled down.
constexpr int kMaxBokKlatki = 4096;
// A compressed frame decodes to at most this many bytes.
constexpr unsigned long long kMaxRozmiarKlatki = 256ull * 1024 * 1024;
// The header text kept for display.
constexpr std::size_t kMaxDlugoscAtrybutow = 1024 * 1024;

struct KlatkaDicom {
    int Szerokosc = 0;
    int Wysokosc = 0;
    bool Kolor = false;                  // RGB triples, else one grey byte
    std::vector<unsigned char> Piksele;  // rows top to bottom, no padding
    double Skala = 1.0;                  // rendered pixels per pixel of the image
};

class ObrazDicom {
public:
    ObrazDicom();
    ~ObrazDicom();
    ObrazDicom(const ObrazDicom&) = delete;
    ObrazDicom& operator=(const ObrazDicom&) = delete;

    // Reads the file; false with the reason in Blad() when it is no DICOM
    // file or (unless it is an encapsulated PDF) holds no displayable image.
    // Refused before anything is allocated for the picture: objects nested
    // deeper than kMaxZagniezdzenieDicom or with more items or elements than
    // kMaxPozycjiDicom and kMaxElementowDicom, and a header declaring more frames
    // or pixels than the file's pixel data holds (or, compressed, a frame
    // above kMaxRozmiarKlatki or more frames than fragments). One frame is
    // decoded at a time. Never throws.
    bool Wczytaj(const std::string& plik);
    const std::string& Blad() const { return blad_; }
    const std::string& SopClassUid() const { return klasa_; }
    bool JestPdf() const { return klasa_ == kKlasaZakodowanegoPdf; }
    bool MaObraz() const { return obraz_ != nullptr; }

    int Szerokosc() const;
    int Wysokosc() const;
    int LiczbaRamek() const;
    // The window stored in the file, else the one spanning the pixel values.
    double SzerokoscOkna() const { return szerokoscOkna_; }
    double PoziomOkna() const { return poziomOkna_; }
    // The pixel spacing in mm (rows, columns); 0 when the file has none.
    double OdstepWierszy() const { return odstepWierszy_; }
    double OdstepKolumn() const { return odstepKolumn_; }

    // Frame `ramka` (from 0) under that window (monochrome images only; a
    // width below 1 counts as 1), at most kMaxBokKlatki on its longer side.
    KlatkaDicom Renderuj(int ramka, double poziom, double szerokosc) const;
    // The header and data set as text, one element a line; cut after
    // kMaxDlugoscAtrybutow bytes with a closing line saying so.
    std::string Atrybuty() const;
    // Writes the encapsulated document to the file; false when there is none.
    bool ZapiszPdf(const std::string& plik) const;

private:
    bool Ramka(int ramka) const;

    std::unique_ptr<DcmFileFormat> plik_;
    // The frame decoded now.
    mutable std::unique_ptr<DicomImage> obraz_;
    mutable int ramkaObrazu_ = 0;
    int szerokosc_ = 0, wysokosc_ = 0, ramek_ = 0;
    std::string blad_;
    std::string klasa_;
    double szerokoscOkna_ = 0;
    double poziomOkna_ = 0;
    double odstepWierszy_ = 0;
    double odstepKolumn_ = 0;
};

} // namespace qel
