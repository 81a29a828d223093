#pragma once
// A DICOM file read for display: its SOP class, frames and window, each
// frame rendered to 8-bit grey or RGB pixels, the header as text and the
// document an encapsulated PDF carries.
#include <memory>
#include <string>
#include <vector>

class DicomImage;
class DcmFileFormat;

namespace qel {

extern const char* const kKlasaZakodowanegoPdf;   // "1.2.840.10008.5.1.4.1.1.104.1"

struct KlatkaDicom {
    int Szerokosc = 0;
    int Wysokosc = 0;
    bool Kolor = false;                  // RGB triples, else one grey byte
    std::vector<unsigned char> Piksele;  // rows top to bottom, no padding
};

class ObrazDicom {
public:
    ObrazDicom();
    ~ObrazDicom();
    ObrazDicom(const ObrazDicom&) = delete;
    ObrazDicom& operator=(const ObrazDicom&) = delete;

    // Reads the file; false with the reason in Blad() when it is no DICOM
    // file or (unless it is an encapsulated PDF) holds no displayable image.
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
    // width below 1 counts as 1).
    KlatkaDicom Renderuj(int ramka, double poziom, double szerokosc) const;
    // The header and data set as text, one element a line.
    std::string Atrybuty() const;
    // Writes the encapsulated document to the file; false when there is none.
    bool ZapiszPdf(const std::string& plik) const;

private:
    std::unique_ptr<DcmFileFormat> plik_;
    std::unique_ptr<DicomImage> obraz_;
    std::string blad_;
    std::string klasa_;
    double szerokoscOkna_ = 0;
    double poziomOkna_ = 0;
    double odstepWierszy_ = 0;
    double odstepKolumn_ = 0;
};

} // namespace qel
